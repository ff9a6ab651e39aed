// Every dialog of the editor as the user meets it: the editor is started on
// a project whose program holds an element of each kind, and every command
// of its menus, tool bar, toolbox and pop-ups (with each element selected
// for "Property") is walked, with every button of the dialogs they open.
// Each dialog with a text field opens with the focus on its first one, so
// that what is typed first goes there; every table heading of each dialog
// fits its text at three fonts, and every text of the dialogs and of the
// editor's window is whole (this test also runs at a large font and at
// twice the size). No dialog class of the editor is left out of the walk.
#include "dialogwalk.h"
#include "headingcheck.h"
#include "imagebutton.h"
#include "ladderapp.h"
#include "ladderdialogs.h"
#include "laddertestkit.h"
#include "ladderview.h"
#include "mainframe.h"
#include "projectfiles.h"
#include "textcheck.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <memory>

using namespace laddertest;
using dialogwalk::DialogWalk;

namespace {

QByteArray program()
{
    QFile f(qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/tests/logic-editor/data/program.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The editor started on a project folder: the program with an element of
// each kind, the panel on this machine, a database for the picker. Files
// are chosen as none, and no program is started.
struct Editor {
    QTemporaryDir dir;
    CZQPLCDevApp app;
    RecordingMessages messages;

    Editor()
    {
        app.serverName = QStringLiteral("ladder-walk-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        writeFile(dir.filePath("ladder.xml"), program());
        writeFile(dir.filePath("zqrun.xml"), "<zqrun><slaveip addr=\"127.0.0.1\"/></zqrun>");
        writeFile(dir.filePath("rtdb.xml"), "<rtdbs><rtdb name=\"db1\"><data name=\"X1\" type=\"bit\"/>"
                                            "<data name=\"T\" type=\"long\" init=\"5\"/></rtdb></rtdbs>");
        SetFileChooser([](bool, const QString &) { return QString(); });
        SetProcessLauncher([](const QString &, const QStringList &) { return false; });
        QVERIFY(app.InitInstance({ "ZQPLCDEV", QLatin1Char('*') + dir.path() + QStringLiteral("*ladder.xml") }));
    }
    ~Editor()
    {
        if (app.Document())
            app.Document()->SetModifiedFlag(false);
        SetFileChooser(nullptr);
        SetProcessLauncher(nullptr);
    }
    CMainFrame *frame() const { return app.Frame(); }
    CZQPLCDevDoc *doc() const { return app.Document(); }
};

// Walks the whole editor: first "Property" of every element of every rung
// (the commands after it may change the program), then every command and
// the toolbox. "Exit" is left out: it would end the editor under the walk.
void walkEditor(Editor &e, DialogWalk &walk)
{
    walk.leaveAlone = [](const QString &key) { return key == QStringLiteral("cmd_%1").arg(cmd::AppExit); };
    QAction *property = e.frame()->Action(cmd::Property);
    for (CLadderSection *section : e.doc()->Sections()) {
        for (CLadderRung *rung : section->rungs) {
            e.doc()->SelectItem(ProgramItem::of(rung));
            for (CPLCElement *element : ElementList(rung->elements)) {
                e.frame()->View()->SelectElement(element, false);
                walk.walk(QStringLiteral("Property of %1").arg(QString::fromStdString(element->type)),
                          [property] { property->trigger(); });
            }
        }
    }
    walk.walkWindow(e.frame());
}

// Every text of the window that its room cuts: those textcheck finds, and
// the captions of the image buttons, centred right of their icons with
// three pixels kept from each side (the button's frame on the right).
QStringList cutTexts(QWidget *window)
{
    QStringList cuts = textcheck::cutTexts(window);
    for (CImageButton *button : window->findChildren<CImageButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        const QRect room = button->CaptionRect(button->rect());
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()) + QSize(6, 0);
        if (room.width() < needed.width() || room.height() < needed.height())
            cuts.append(textcheck::cut(window, button, button->text(), room.width(), needed.width()));
    }
    return cuts;
}

} // namespace

class TestLadderDialogWalk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

private slots:
    void initTestCase()
    {
        std::unique_ptr<QSettings>(LadderSettings())->clear();
        // The system's databases in the working folder, the installed
        // catalogue of function blocks.
        writeFile(m_work.filePath("conffile/rtdb.xml"),
                  "<rtdbs><rtdb name=\"sys\"><data name=\"clock\" type=\"ulong\"/></rtdb></rtdbs>");
        QDir::setCurrent(m_work.path());
        BlockListDialog::SetCataloguePath(qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/config/fbdtree.xml"));
        QVERIFY(!program().isEmpty());
    }

    // Each dialog that has a text field opens with the focus on the first
    // one in focus order, and what is typed first goes there. Every dialog
    // class of the editor is among those the walk reached.
    void everyDialogTakesTheFirstTypedText()
    {
        DialogWalk walk;
        {
            Editor e;
            walkEditor(e, walk);
        }
        qInfo("checked: %s; of the toolkit: %s", qPrintable(walk.checked.join(QStringLiteral(", "))),
              qPrintable(walk.toolkitDialogs.join(QStringLiteral(", "))));
        QVERIFY(!walk.checked.isEmpty());
        QVERIFY(dialogwalk::noFaults(walk));
    }

    void headingsFitTheirText_data() { headingcheck::addFontRows(); }

    // Each dialog the walk meets is measured when it is first shown and
    // again with each item of its trees current (the variable picker's
    // table is filled so): no heading is cut, at any of the three fonts.
    void headingsFitTheirText()
    {
        const headingcheck::FontRow font;
        QStringList cuts;
        QStringList withHeadings;
        DialogWalk walk;
        walk.inspect = [&](QDialog *dialog) {
            font.enlarge(dialog);
            cuts.append(headingcheck::cutHeadingsOfEveryItem(dialog));
            if (headingcheck::hasHeadings(dialog))
                withHeadings.append(dialogwalk::dialogName(dialog));
        };
        {
            Editor e;
            walkEditor(e, walk);
        }
        // The block configuration and the variable picker have headings.
        QVERIFY2(withHeadings.size() >= 2, qPrintable(withHeadings.join(", ")));
        cuts.removeDuplicates();
        QVERIFY2(cuts.isEmpty(), qPrintable(QLatin1Char('\n') + cuts.join(QLatin1Char('\n'))));
    }

    // Every text of the editor's window and of each dialog the walk meets
    // (again with each item of its trees current, which fills the
    // picker's table) is whole.
    void textsAreWhole()
    {
        QStringList cuts;
        DialogWalk walk;
        int dialogs = 0;
        walk.inspect = [&](QDialog *dialog) {
            ++dialogs;
            cuts.append(headingcheck::measureAtEveryItem(dialog, cutTexts));
        };
        {
            Editor e;
            QVERIFY(QTest::qWaitForWindowExposed(e.frame()));
            cuts.append(cutTexts(e.frame()));
            walkEditor(e, walk);
        }
        qInfo("font: %d pixels, scale %g", QFontMetrics(QApplication::font()).height(),
              qApp->devicePixelRatio());
        QVERIFY(dialogs >= 10);
        cuts.removeDuplicates();
        // A failure message would cut a long list: each on a line of its own.
        for (const QString &c : cuts)
            qWarning("cut: %s", qPrintable(c));
        QVERIFY(cuts.isEmpty());
    }
};

QTEST_MAIN(TestLadderDialogWalk)
#include "tst_ladderdialogwalk.moc"
