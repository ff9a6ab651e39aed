// The editor's start-up and main window: the star form of the command line,
// the project address, the window title, the bars and menus with their
// enabling while monitoring, the toolbox, the hand-over of a file from a
// second start over a local socket, the recent files, the About box,
// printing, and the question before closing.
#include "ladderapp.h"
#include "ladderdialogs.h"
#include "laddermonitor.h"
#include "laddertestkit.h"
#include "ladderview.h"
#include "mainframe.h"
#include "projectfiles.h"
#include "savedgeometry.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QLocalSocket>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUuid>
#include <QtTest>

#include <functional>

using namespace laddertest;

namespace {

// The tests lean on this shape: section S holds R1 with a contact and an output, and R2 without
// elements. R2 comes last, so reading the file leaves it current, and a test that needs the
// contact must show R1 first.
const QByteArray kLadder = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ladder>"
                           "<section name=\"S\" enable_var=\"\"><rung name=\"R1\"><row><col type=\"input\" var_name=\"X\"/>"
                           "<col type=\"output\" var_name=\"Y\"/></row></rung><rung name=\"R2\"/></section></ladder>\n";

// A fresh name per editor keeps InitInstance from finding another editor already listening under
// it. It would then hand its file over and return false instead of opening a window.
QString uniqueServer()
{
    return QStringLiteral("ladder-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Hidden actions are left out and separators become "-", so the expected lists describe the menu
// as the user sees it, in order.
QStringList menuTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// An editor started on a project folder holding ladder.xml and zqrun.xml.
struct Editor {
    // The folder is declared before app and so is destroyed after it: the project files exist for
    // as long as the editor does.
    QTemporaryDir dir;
    CZQPLCDevApp app;
    // Built before the constructor body runs InitInstance, so messages raised during start-up are
    // recorded as well.
    RecordingMessages messages;

    explicit Editor(bool start = true)
    {
        // Must be set before InitInstance, which looks for a running editor under this name.
        app.serverName = uniqueServer();
        writeFile(dir.filePath("ladder.xml"), kLadder);
        // Two slaveip entries on purpose: startUp() checks that the later one gives the panel
        // address.
        writeFile(dir.filePath("zqrun.xml"),
                  "<zqrun><slaveip addr=\"10.0.0.1\"/><name>p</name><slaveip addr=\"192.168.1.5\"/></zqrun>");
        // The star form gives the folder and the name separately, which makes this folder the
        // project directory.
        if (start)
            QVERIFY(app.InitInstance({ "ZQPLCDEV", QLatin1Char('*') + dir.path() + QStringLiteral("*ladder.xml") }));
    }
    // Runs before the members are destroyed and drops pending edits, because closing a modified
    // document asks whether to save it. The document can be null when start-up did not get as far
    // as making one.
    ~Editor()
    {
        if (app.Document())
            app.Document()->SetModifiedFlag(false);
    }
    CMainFrame *frame() const { return app.Frame(); }
    CZQPLCDevDoc *doc() const { return app.Document(); }
};

// The program tree as lines: each item indented by its depth, "+" when
// expanded, "*" when it is the current item.
QStringList treeLines(CProgTree *tree)
{
    QStringList out;
    // A std::function rather than auto, because the lambda has to call itself for the children. A
    // rung is at depth 2, so a current R2 comes out as four spaces, "R2" and " *".
    std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
        out << QString(2 * depth, QLatin1Char(' ')) + item->text(0) + (item->isExpanded() ? QStringLiteral(" +") : QString())
                + (item == tree->currentItem() ? QStringLiteral(" *") : QString());
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    walk(tree->RootItem(), 0);
    return out;
}

// Gives the text the document would save, so two documents can be compared by content although
// their sections and rungs are different objects.
QByteArray documentText(const CZQPLCDevDoc &doc)
{
    std::string out;
    doc.WriteLadderFile(out);
    return QByteArray::fromStdString(out);
}

// Needs PF_SOURCE_DIR to point at the source tree. A file that cannot be opened gives an empty
// array, which then fails in the test that reads it as a program.
QByteArray goldenProgram()
{
    QFile f(qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/tests/logic-editor/data/program.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The tree item at the path of labels below the root ("A/rungB").
QTreeWidgetItem *treeItem(CProgTree *tree, const QString &path)
{
    // The root's own label is not part of the path; the first label is already a section.
    QTreeWidgetItem *item = tree->RootItem();
    for (const QString &label : path.split(QLatin1Char('/'))) {
        QTreeWidgetItem *found = nullptr;
        // Once a label is not found, item is null and stays null for the remaining labels, so the
        // result is null rather than a partial match. Among siblings with equal labels the last
        // one wins.
        for (int i = 0; item && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == label)
                found = item->child(i);
        item = found;
    }
    return item;
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every start in these tests is a first start of the window, whatever an
// earlier run saved.
static void forgetWindowGeometry()
{
    // The caller owns the settings object. Destroying it at the end of the function writes the
    // removal out, so an editor started afterwards no longer finds the keys.
    std::unique_ptr<QSettings> settings(LadderSettings());
    settings->remove(QStringLiteral("ProfUIS-Bars/ZQPLCDev/Geometry"));
    settings->remove(QStringLiteral("ProfUIS-Bars/ZQPLCDev/State"));
}

// Tests that need a running editor build their own, so no document passes from one to the next.
// Some state does outlive an editor: the saved settings, the panel address, the current tool, the
// file chooser and the key state reader. A test that relies on one of these has to set it itself.
class TestLadderFrame : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. startUp() expects a maximised window, which a size saved by
    // an earlier run could prevent.
    void initTestCase() { forgetWindowGeometry(); }
    void starForm_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        // The argument is split at its second star, and a separator is put between folder and
        // name.
        QTest::newRow("directory and name") << "*/p/q*ladder.xml" << "/p/q/ladder.xml" << "/p/q/";
        // The directory does not gain a second separator, but the file path does: "/p/" plus "/"
        // plus the name gives "/p//ladder.xml".
        QTest::newRow("directory with separator") << "*/p/*ladder.xml" << "/p//ladder.xml" << "/p/";
        // An empty folder part means the current folder: the file keeps its bare name and the
        // directory reads "./".
        QTest::newRow("two stars") << "**ladder.xml" << "ladder.xml" << "./";
        QTest::newRow("plain path") << "ladder.xml" << "ladder.xml" << "";
        // The form needs two stars. With one, the argument passes through unchanged, star
        // included, and no directory is given.
        QTest::newRow("one star only") << "*ladder.xml" << "*ladder.xml" << "";
    }

    void starForm()
    {
        QFETCH(QString, argument);
        QFETCH(QString, file);
        QFETCH(QString, directory);
        QString dir;
        // The file is the return value and the directory comes back through the pointer. dir
        // starts empty, so the rows without a directory also hold if it is left untouched.
        QCOMPARE(CZQPLCDevApp::ConvertArgument(argument, &dir), file);
        QCOMPARE(dir, directory);
    }

    void version()
    {
        QCOMPARE(CZQPLCDevApp::VersionText(), QStringLiteral("1.4.0.0"));
        QCOMPARE(CZQPLCDevApp::FormatVersion({ "1, 4, 0, 0", " 2,0" }), QStringLiteral("1.4.0.02.0"));
        DialogScript script;
        QString text;
        // The handler runs while the dialog is open, so it has to copy the label's text out and
        // close the dialog itself. It must be registered before OnAppAbout() is called.
        script.on("About", [&text](QDialog &d) {
            text = d.findChild<QLabel *>("aboutText")->text();
            d.accept();
        });
        Editor e;
        e.app.OnAppAbout();
        QCOMPARE(text, QStringLiteral("Kestrol Ladder Editor\nVersion: 1.4.0.0"));
    }

    void startUp()
    {
        Editor e;
        CMainFrame *f = e.frame();
        // The project directory carries a trailing separator, which the folder's own path lacks.
        QCOMPARE(e.app.projectDirectory, e.dir.path() + QLatin1Char('/'));
        // The free function must agree with the application's field.
        QCOMPARE(ProjectDirectory(), e.app.projectDirectory);
        // The second "slaveip" counts.
        QCOMPARE(PanelAddress(), std::string("192.168.1.5"));
        QCOMPARE(e.doc()->ladderPath, e.dir.filePath("ladder.xml"));
        // After opening, the title shows only the file name. Picking a rung changes it to the full
        // path and the rung's name, as programTree() checks.
        QCOMPARE(f->windowTitle(), QStringLiteral("ladder.xml - Kestrol Ladder Editor"));
        QVERIFY(f->isMaximized());
        // The last rung read is shown.
        QCOMPARE(e.doc()->currentRung->name, std::string("R2"));
        QVERIFY(e.messages.errors.isEmpty());
        QVERIFY(!e.doc()->IsModified());
        // Program bar on the left, toolbox on the right.
        auto *program = f->findChild<QDockWidget *>("bar_103");
        auto *toolbox = f->findChild<QDockWidget *>("bar_102");
        // The docks are looked up by object name. Qt's saved window state identifies docks by
        // these names too, so renaming one would lose its saved place.
        QCOMPARE(program->windowTitle(), QStringLiteral("PLC Program"));
        QCOMPARE(f->dockWidgetArea(program), Qt::LeftDockWidgetArea);
        QCOMPARE(f->dockWidgetArea(toolbox), Qt::RightDockWidgetArea);
        QCOMPARE(f->Pane(0)->objectName(), QStringLiteral("pane_CUR"));
        QCOMPARE(f->objectName(), QStringLiteral("ZQPLCDev_Class"));
    }

    // Without the star form there is no project directory, and zqrun.xml is read from the current
    // working folder.
    void plainArgumentReadsTheWorkingFolder()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("zqrun.xml"), "<zqrun><slaveip addr=\"172.16.0.9\"/></zqrun>");
        writeFile(dir.filePath("ladder.xml"), "<ladder/>");
        // The working folder belongs to the whole process, so it is kept here and put back at the
        // end for the tests that follow.
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // Clears an address left by an earlier test, so the one checked below can only come from
        // this folder's zqrun.xml.
        SetPanelAddress(std::string());
        {
            // The block ends the application before the working folder changes back under it.
            CZQPLCDevApp app;
            app.serverName = uniqueServer();
            QVERIFY(app.InitInstance({ "ZQPLCDEV", "ladder.xml" }));
            QCOMPARE(app.projectDirectory, QString());
            QCOMPARE(PanelAddress(), std::string("172.16.0.9"));
            // A relative argument ends up as a full path in the document.
            QCOMPARE(app.Document()->ladderPath, dir.filePath("ladder.xml"));
        }
        QDir::setCurrent(before);
    }

    void menus()
    {
        Editor e;
        const QList<QAction *> bar = e.frame()->menuBar()->actions();
        QStringList titles;
        for (QAction *a : bar)
            titles << a->text();
        // The letter in brackets after "&" is the access key, and it is part of the text compared.
        QCOMPARE(titles, QStringList({ "File(&F)", "Edit(&E)", "View(&V)", "Monitor(&M)", "Help(&H)" }));
        // The part after the tab is the shortcut as the menu displays it, in the right-hand
        // column.
        QCOMPARE(menuTexts(bar[1]->menu()), QStringList({ "Undo(&U)\tCtrl+Z", "-", "Cut(&T)\tCtrl+X", "Copy(&C)\tCtrl+C",
                                                          "Paste(&P)\tCtrl+V", "-", "Grid Setting..." }));
        QCOMPARE(menuTexts(bar[3]->menu()), QStringList({ "Start Monitor", "Stop Monitor", "RTDB Monitor", "Monitor Setting..." }));
        QCOMPARE(menuTexts(e.frame()->PopupMenu(137)),
                 QStringList({ "Delete(&D)", "Property(&P)", "Insert Row(&N)", "Delete Row(&D)", "Insert Column(&I)",
                               "Delete Column(&C)", "Append New Column(&A)" }));
        QCOMPARE(menuTexts(e.frame()->PopupMenu(143)),
                 QStringList({ "Insert Section", "Insert Rung", "-", "Delete Section", "Delete Rung", "-", "Move to End",
                               "Move to Forefront", "Move to Front", "Move to Offside", "-", "Property..." }));
        QCOMPARE(e.frame()->Action(cmd::AppendRow)->statusTip(), QStringLiteral("Append New Row"));
        // The blank at the end belongs to the expected text.
        QCOMPARE(e.frame()->Action(cmd::StopMonitor)->statusTip(), QStringLiteral("Stop Monitor "));
        // The popup text for this command names no key, so the shortcut is checked on the action
        // itself.
        QCOMPARE(e.frame()->Action(cmd::DeleteElement)->shortcut(), QKeySequence(Qt::Key_Delete));
    }

    void enablingWhileMonitoring()
    {
        Editor e;
        // Start-up has set the address from zqrun.xml. Replacing it afterwards keeps the monitor
        // on this machine instead of reaching for an address on the network.
        SetPanelAddress("127.0.0.1");
        e.doc()->Monitor()->port = 1;
        CMainFrame *f = e.frame();
        // The enabling is worked out by UpdateCommands(), so it is called before the actions are
        // looked at.
        f->UpdateCommands();
        QVERIFY(f->Action(cmd::StartMonitor)->isEnabled());
        QVERIFY(!f->Action(cmd::StopMonitor)->isEnabled());
        QVERIFY(!f->Action(cmd::EditUndo)->isEnabled());
        // trigger() does nothing on a disabled action, so the check above that Start Monitor is
        // enabled also guards this step.
        f->Action(cmd::StartMonitor)->trigger();
        QVERIFY(e.doc()->isMonitoring);
        // The commands that change the program or the monitor's settings are locked while
        // monitoring, and so is a second start.
        const int locked[] = { cmd::StartMonitor, cmd::MonitorSetting, cmd::InsertSection, cmd::InsertRung,
                               cmd::DeleteSection, cmd::DeleteRung, cmd::MoveToEnd, cmd::MoveToFirst, cmd::MoveUp,
                               cmd::MoveDown, cmd::ItemProperty, cmd::DeleteElement, cmd::Property, cmd::InsertRow,
                               cmd::DeleteRow, cmd::InsertColumn, cmd::DeleteColumn };
        for (int id : locked)
            QVERIFY2(!f->Action(id)->isEnabled(), qPrintable(QString::number(id)));
        // AppendRow is the one row or column command here that stays enabled while monitoring.
        for (int id : { int(cmd::StopMonitor), int(cmd::RtdbMonitor), int(cmd::AppendRow) })
            QVERIFY(f->Action(id)->isEnabled());
        // Forcing needs a contact selected.
        QVERIFY(!f->Action(cmd::SetTo1)->isEnabled());
        // The contact is in R1 but R2 is shown after start-up. So the selection is cleared, R1 is
        // shown, its first element is selected, and only then is the enabling worked out again.
        f->View()->SelectElement(nullptr, false);
        e.doc()->ShowRung(ProgramItem::of(e.doc()->Sections()[0]->rungs[0]));
        f->View()->SelectElement(e.doc()->currentRung->elements[0], false);
        f->UpdateCommands();
        QVERIFY(f->Action(cmd::SetTo1)->isEnabled());
        // The spy has to exist before the stop is triggered, or it could miss the signal.
        QSignalSpy ended(e.doc()->Monitor(), &LadderMonitor::monitorEnded);
        f->Action(cmd::StopMonitor)->trigger();
        // Start Monitor is enabled again as soon as the stop returns, while the end of the monitor
        // is signalled later from the event loop. The wait below needs a signal that arrives after
        // this point and keeps the editor alive until then.
        QVERIFY(f->Action(cmd::StartMonitor)->isEnabled());
        QVERIFY(ended.wait(5000));
    }

    void programTree()
    {
        Editor e;
        CProgTree *tree = e.frame()->Tree();
        QTreeWidgetItem *root = tree->RootItem();
        QCOMPARE(root->text(0), QStringLiteral("Program"));
        QCOMPARE(root->child(0)->text(0), QStringLiteral("S"));
        QCOMPARE(root->child(0)->child(1)->text(0), QStringLiteral("R2"));
        const QString title = e.frame()->windowTitle();
        // A section or the root changes neither the rung nor the title.
        tree->OnDoubleClick(root->child(0));
        // Double-clicking opens rungs only; the title kept above must survive both calls.
        tree->OnDoubleClick(root);
        QCOMPARE(e.frame()->windowTitle(), title);
        QCOMPARE(e.doc()->currentRung->name, std::string("R2"));
        tree->OnDoubleClick(root->child(0)->child(0));
        QCOMPARE(e.doc()->currentRung->name, std::string("R1"));
        // The title now holds the full path followed by the rung's name.
        QCOMPARE(e.frame()->windowTitle(), e.dir.filePath("ladder.xml") + QStringLiteral("-R1"));
        // The tree's selection is the document's.
        tree->setCurrentItem(root->child(0)->child(1));
        QVERIFY(e.doc()->SelectedItem() == ProgramItem::of(e.doc()->Sections()[0]->rungs[1]));
        // Acts on the selected rung, R2, which the line above made current through the tree.
        // Afterwards the current item must have followed R2 to its new place at index 0.
        e.doc()->MoveRungToFirst();
        QCOMPARE(root->child(0)->child(0)->text(0), QStringLiteral("R2"));
        QCOMPARE(tree->currentItem(), root->child(0)->child(0));
        // Deleting asks for confirmation; this is the answer it will get.
        e.messages.answers = { true };
        e.doc()->DeleteRung();
        // Only R1 is left in the section.
        QCOMPARE(root->child(0)->childCount(), 1);
    }


    // A rung's title names the document's file: "Untitled" before the
    // program has one, the file saved under once it has.
    void titleNamesTheFileOfTheRung()
    {
        Editor e;
        CMainFrame *f = e.frame();
        // A new program has no path yet, which is what makes the title say "Untitled".
        e.app.OnFileNew();
        CZQPLCDevDoc *doc = e.doc();
        // The new program has no section, and a rung needs one to go into, so the section comes
        // first.
        QVERIFY(doc->AddSection("S1", std::string(), true));
        QVERIFY(doc->AddRung("rung1", true));
        QCOMPARE(f->windowTitle(), QStringLiteral("Untitled-rung1"));
        const QString path = e.dir.filePath("saved.xml");
        // Takes the place of the file dialog: a request to save gets the path, a request to open
        // gets an empty string.
        SetFileChooser([path](bool save, const QString &) { return save ? path : QString(); });
        f->Action(cmd::FileSaveAs)->trigger();
        // The chooser is set for the whole process, so it is removed as soon as the save is done.
        SetFileChooser(nullptr);
        QCOMPARE(doc->PathName(), path);
        // Saving under a name must refresh the title of the rung already shown, without the rung
        // being picked again.
        QCOMPARE(f->windowTitle(), path + QStringLiteral("-rung1"));
        e.frame()->Tree()->OnDoubleClick(e.frame()->Tree()->RootItem()->child(0)->child(0));
        QCOMPARE(f->windowTitle(), path + QStringLiteral("-rung1"));
        // A file opened shows the platform's title until a rung is picked.
        QVERIFY(e.app.OpenDocumentFile(e.dir.filePath("ladder.xml")));
        QCOMPARE(f->windowTitle(), QStringLiteral("ladder.xml - Kestrol Ladder Editor"));
    }

    // Each Ctrl+Z takes back exactly the last edit, whatever its kind, and
    // shows where it was: after every undo the saved file is, byte for
    // byte, the file saved before that edit, and the tree is as it was.
    void undoTakesBackTheLastEdit()
    {
        Editor e;
        DialogScript script;
        CMainFrame *f = e.frame();
        CProgTree *tree = f->Tree();
        CZQPLCDevDoc *doc = e.doc();
        const QString path = e.dir.filePath("undo.xml");
        // Each part serves one of the edits below: rungB has free cells for a contact, rungC has a
        // function block to configure that reaches over two rows, and section B has a run variable
        // to change.
        writeFile(path,
                  "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ladder>"
                  "<section name=\"A\" enable_var=\"\">"
                  "<rung name=\"rungA\"><row><col type=\"input\" var_name=\"X0\"/><col type=\"free\"/>"
                  "<col type=\"output\" var_name=\"Y0\"/></row></rung>"
                  "<rung name=\"rungB\"><row><col type=\"free\"/><col type=\"free\"/>"
                  "<col type=\"output\" var_name=\"Y1\"/></row></rung></section>"
                  "<section name=\"B\" enable_var=\"db.run\"><rung name=\"rungC\">"
                  "<row><col type=\"free\"/><col type=\"free\"/><col type=\"arithm\" TYPE=\"system.Arithm_Add\"/></row>"
                  "<row><col type=\"free\"/><col type=\"free\"/><col type=\"unusable\"/></row>"
                  "</rung></section></ladder>\n");
        QVERIFY(e.app.OpenDocumentFile(path));
        // Opening a file is not an edit and leaves nothing to undo.
        QVERIFY(!doc->CanUndo());
        // Two ways to use the tree: show() double-clicks and so opens the rung for editing, while
        // select() only makes the item current for commands that act on the tree's selection.
        const auto show = [&](const QString &rung) { tree->OnDoubleClick(treeItem(tree, rung)); };
        const auto select = [&](const QString &item) { tree->setCurrentItem(treeItem(tree, item)); };
        // Registers the answer before the command opens its dialog. The inner lambda takes edit
        // and text by value because it runs after answerName() has returned.
        const auto answerName = [&](const char *caption, int edit, const QString &text) {
            script.on(caption, [edit, text](QDialog &d) {
                d.findChild<QLineEdit *>(ControlName(edit))->setText(text);
                d.accept();
            });
        };
        // Each entry pairs a label for failure messages with an edit. The order matters, since
        // later edits build on earlier ones: rungA2 exists only after the renaming, and r3 needs
        // section S3.
        const std::vector<std::pair<const char *, std::function<void()>>> edits = {
            { "a contact placed in rungB", [&] {
                 show("A/rungB");
                 SetCurrentTool("input", std::string());
                 f->View()->OnLButtonDown(QPoint(10 + 40, 25));
                 // The tool is shared by the whole process; back on "free", it cannot place
                 // another contact in a later step.
                 SetCurrentTool("free", std::string());
             } },
            { "Insert Rung new1", [&] {
                 select("A");
                 answerName("Setting Rung", 1014, "new1");
                 f->Action(cmd::InsertRung)->trigger();
             } },
            { "the Add block's parameters", [&] {
                 show("B/rungC");
                 // Column 2 of row 0 is the Add block in rungC.
                 f->View()->SelectElement(doc->FindElementInRung(2, 0, nullptr, false), false);
                 script.on("Function Block Configuration", [](QDialog &d) {
                     auto *list = d.findChild<QTreeWidget *>(ControlName(1026));
                     // For each parameter the handler enters the name taken from the list and a
                     // value, then clicks the button that stores the pair. The values are db.v0,
                     // db.v1 and so on, so each parameter gets a different one.
                     for (int i = 0; i < list->topLevelItemCount(); ++i) {
                         d.findChild<QLineEdit *>(ControlName(1027))->setText(list->topLevelItem(i)->text(0));
                         d.findChild<QLineEdit *>(ControlName(1028))->setText("db.v" + QString::number(i));
                         d.findChild<QPushButton *>(ControlName(1030))->click();
                     }
                     d.accept();
                 });
                 f->Action(cmd::Property)->trigger();
             } },
            { "Insert Section S3", [&] {
                 answerName("Section Parameter", 1013, "S3");
                 f->Action(cmd::InsertSection)->trigger();
             } },
            { "Insert Rung into S3", [&] {
                 // Nothing is selected first: this step relies on Insert Section having left S3 as
                 // the current item.
                 answerName("Setting Rung", 1014, "r3");
                 f->Action(cmd::InsertRung)->trigger();
             } },
            { "rungA renamed", [&] {
                 select("A/rungA");
                 answerName("Setting Rung", 1014, "rungA2");
                 f->Action(cmd::ItemProperty)->trigger();
             } },
            { "section B's run variable", [&] {
                 select("B");
                 script.on("Section Parameter", [](QDialog &d) {
                     // Control numbers belong to their dialog. Here 1014 is the run variable and
                     // 1013 the section's name, while in "Setting Rung" 1014 is the rung's name.
                     // The variable goes from db.run to db.other.
                     d.findChild<QLineEdit *>(ControlName(1014))->setText("db.other");
                     d.accept();
                 });
                 f->Action(cmd::ItemProperty)->trigger();
             } },
            { "rungA2 moved to the end", [&] {
                 select("A/rungA2");
                 f->Action(cmd::MoveToEnd)->trigger();
             } },
            { "a row inserted in rungC", [&] {
                 show("B/rungC");
                 // Calls the document directly instead of going through a menu command; the edit
                 // must be undoable all the same.
                 doc->InsertRow(0, 0);
             } },
            { "Delete Rung rungB", [&] {
                 select("A/rungB");
                 e.messages.answers = { true };
                 f->Action(cmd::DeleteRung)->trigger();
             } },
            { "Delete Section S3", [&] {
                 select("S3");
                 e.messages.answers = { true };
                 f->Action(cmd::DeleteSection)->trigger();
             } },
        };
        // Saved with Ctrl+S.
        const auto save = [&] {
            // If saving leaves the document modified, a marker text is returned instead of the old
            // bytes on disk, so a failed save cannot pass for an unchanged file.
            f->Action(cmd::FileSave)->trigger();
            return doc->IsModified() ? QByteArray("not saved") : fileBytes(path);
        };
        // files[k] and trees[k] hold the state before edit k, so both start with the untouched
        // program and end one entry longer than the list of edits.
        std::vector<QByteArray> files { save() };
        std::vector<QStringList> trees { treeLines(tree) };
        for (const auto &edit : edits) {
            edit.second();
            files.push_back(save());
            trees.push_back(treeLines(tree));
            // Each edit has to change the saved file; otherwise finding the old bytes again after
            // the undo would prove nothing.
            QVERIFY2(files.back() != files[files.size() - 2], edit.first);
        }
        // Counts down from the last edit to 0. The test comes before the decrement, so the
        // unsigned k does not wrap round inside the body.
        for (size_t k = edits.size(); k-- > 0;) {
            QVERIFY2(f->Action(cmd::EditUndo)->isEnabled(), edits[k].first);
            f->Action(cmd::EditUndo)->trigger();
            // An undo counts as a change although it brings back content that was saved before.
            // Saving between the edits does not empty the history either.
            QVERIFY2(doc->IsModified(), edits[k].first);
            QVERIFY2(save() == files[k], edits[k].first);
            // The tree shows the items, whichever is current.
            QStringList lines = treeLines(tree), before = trees[k];
            // Only the mark of the current item is taken out. The "+" marks stay, so the undo also
            // has to leave the same items expanded.
            lines.replaceInStrings(" *", QString());
            before.replaceInStrings(" *", QString());
            QVERIFY2(lines == before, qPrintable(QString::fromLatin1(edits[k].first) + ": " + lines.join('|')));
        }
        // One undo for each edit uses the history up exactly; an edit recorded as two steps would
        // leave some over.
        QVERIFY(!f->Action(cmd::EditUndo)->isEnabled());
        QVERIFY(e.messages.errors.isEmpty());
    }

    // An edit whose undo would keep more than the undo history holds cannot
    // be undone: it clears the steps before it, and Ctrl+Z then changes
    // nothing.
    void anEditBeyondTheHistoryClearsIt()
    {
        Editor e;
        CZQPLCDevDoc *doc = e.doc();
        CMainFrame *f = e.frame();
        f->Action(cmd::FileNew)->trigger();
        // These first steps are small and can be undone. They are what the large deletion must
        // clear away later.
        doc->AddSection("keep", std::string(), false);
        doc->AddRung("r", false);
        doc->AddSection("big", std::string(), false);
        // Fourteen rungs of the largest size, their lines filling every
        // column but the last: some 215,000 elements.
        for (int k = 0; k < 14; ++k) {
            // A new rung becomes the current one, which is why the next line can take it from the
            // document.
            QVERIFY(doc->AddRung("r" + std::to_string(k), false));
            CLadderRung *rung = doc->currentRung;
            // The size is set directly, before the elements are made, because CreateElementAt() is
            // given the rung's rows and columns.
            rung->rows = kMaxRungRows;
            rung->columns = kMaxRungColumns;
            for (int y = 0; y < rung->rows; ++y)
                for (int x = 0; x + 1 < rung->columns; ++x)
                    doc->AddElement(CreateElementAt(x, y, rung->rows, rung->columns, "connection", std::string()));
        }
        const QString path = e.dir.filePath("big.xml");
        QVERIFY(doc->OnSaveDocument(path));
        // Building the program has left steps that can be undone, so their loss further down is
        // the work of the deletion alone.
        QVERIFY(f->Action(cmd::EditUndo)->isEnabled());
        // Index 1 is "big"; "keep" is at index 0.
        doc->SelectItem(ProgramItem::of(doc->Sections()[1]));
        e.messages.answers = { true };
        f->Action(cmd::DeleteSection)->trigger();
        QCOMPARE(doc->Sections().size(), size_t(1));
        QVERIFY(!f->Action(cmd::EditUndo)->isEnabled());
        // Triggering the disabled action must do nothing. The file saved next shows it: "big"
        // stays deleted and "keep" is still there.
        f->Action(cmd::EditUndo)->trigger();
        QVERIFY(doc->OnSaveDocument(path));
        QVERIFY(!fileBytes(path).contains("big"));
        QVERIFY(fileBytes(path).contains("keep"));
    }

    // A file opened while a program is open, and a file handed to the
    // running editor by a second start, leave the tree, its selection and
    // the document as reading the file item by item left them; an
    // unreadable file leaves an empty program.
    void openingShowsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("rung");    // the current rung ("-": none)
        QTest::addColumn<QString>("section"); // the current section ("-": none)
        QTest::addColumn<QStringList>("errors"); // "@" stands for the file's path
        // The names are written as GB2312 bytes, as the file's first line declares. The row
        // "GB2312 names" expects the same characters in Unicode, so it passes only if the reader
        // follows that declaration.
        const QByteArray gb("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ladder><section name=\"\xD6\xF7\">"
                            "<rung name=\"\xD6\xD0\xCE\xC4\"/></section></ladder>");
        QTest::newRow("two rungs") << kLadder << QStringList { "Program +", "  S +", "    R1", "    R2 *" } << "R2"
                                   << "S" << QStringList();
        // The last section has no rungs, so it becomes current itself and no rung is, although the
        // section before it has two.
        QTest::newRow("a section without rungs last")
            << goldenProgram() << QStringList { "Program +", "  Main +", "    R1", "    R2", "  Empty *" } << "-"
            << "Empty" << QStringList();
        // The section and the rung without a name are dropped silently, "lost" along with its
        // section. The second R and the second A each report an error, and X goes with the second
        // A. The element "other" is passed over. What remains is A with one rung, R.
        QTest::newRow("names refused while reading")
            << QByteArray("<ladder><section name=\"\"><rung name=\"lost\"/></section>"
                          "<section name=\"A\"><rung name=\"\"><row/></rung><rung name=\"R\"/><rung name=\"R\"/></section>"
                          "<section name=\"A\"><rung name=\"X\"/></section><other name=\"B\"/></ladder>")
            << QStringList { "Program +", "  A +", "    R *" } << "R" << "A"
            << QStringList { "This rung is exist!", "This section is exist!" };
        // B's only rung has no name and is dropped, so B ends up current without a rung; the
        // reader does not fall back to R1.
        QTest::newRow("last section's rungs all refused")
            << QByteArray("<ladder><section name=\"A\"><rung name=\"R1\"/></section>"
                          "<section name=\"B\"><rung name=\"\"/></section></ladder>")
            << QStringList { "Program +", "  A +", "    R1", "  B *" } << "-" << "B" << QStringList();
        QTest::newRow("only a section") << QByteArray("<ladder><section name=\"Only\"/></ladder>")
                                        << QStringList { "Program +", "  Only *" } << "-" << "Only" << QStringList();
        QTest::newRow("older layout")
            << QByteArray("<ladder><section name=\"S\"><rung name=\"R\"><row><col type=\"unusable\"/>"
                          "<col type=\"unusable\"/><col type=\"compare\" expression=\"a&lt;b\"/></row>"
                          "<row><col type=\"free\"/><col type=\"output\" var_name=\"X\"/></row></rung></section></ladder>")
            << QStringList { "Program +", "  S +", "    R *" } << "R" << "S" << QStringList();
        QTest::newRow("GB2312 names") << gb
                                      << QStringList { "Program +", QString::fromUtf8("  \xE4\xB8\xBB +"),
                                                       QString::fromUtf8("    \xE4\xB8\xAD\xE6\x96\x87 *") }
                                      << QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87")
                                      << QString::fromUtf8("\xE4\xB8\xBB") << QStringList();
        // Readable but empty: no error, and no item is current, not even the root.
        QTest::newRow("empty program") << QByteArray("<ladder/>") << QStringList { "Program +" } << "-" << "-"
                                       << QStringList();
        // An unknown root element makes the file unreadable, which differs from the empty program
        // above only by the error and by the path, which is not taken over.
        QTest::newRow("other root") << QByteArray("<ladders/>") << QStringList { "Program +" } << "-" << "-"
                                    << QStringList { "Cannot read the ladder program @!" };
        QByteArray tall = "<ladder><section name=\"S\"><rung name=\"R\">";
        // The loop includes the limit, so the rung gets one row more than is allowed.
        for (int i = 0; i <= kMaxRungRows; ++i)
            tall += "<row><col/></row>";
        // A single rung that is too tall makes the whole file unreadable; no section and no other
        // part of it is kept.
        QTest::newRow("rung beyond the limits")
            << tall + "</rung></section></ladder>" << QStringList { "Program +" } << "-" << "-"
            << QStringList { QStringLiteral("Cannot read the ladder program @: The rung \"R\" has %1 rows and 1 "
                                            "columns; a rung has at most %2 rows and %3 columns.")
                                 .arg(kMaxRungRows + 1)
                                 .arg(kMaxRungRows)
                                 .arg(kMaxRungColumns) };
    }

    void openingShowsTheProgram()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, tree);
        QFETCH(QString, rung);
        QFETCH(QString, section);
        QFETCH(QStringList, errors);
        // The bare document below reads its file before an editor has been started in this
        // function, so the types are registered by hand.
        registerTypes();
        // A document without a window serves as the reference: what it reads is what the editor
        // must hold by either way in.
        CZQPLCDevDoc bare;
        bool readable;
        {
            // Catches the errors of the reference reading, and ends before the editor sets up the
            // recorder whose errors are checked.
            RecordingMessages quiet;
            readable = bare.ReadLadderData(file);
        }
        // The same file goes in twice, each time into a new editor: once opened directly and once
        // handed over by a second start.
        for (const bool handOver : { false, true }) {
            Editor e;
            e.frame()->show();
            QVERIFY(QTest::qWaitForWindowExposed(e.frame()));
            QTemporaryDir other;
            const QString path = other.filePath("ladder.xml");
            writeFile(path, file);
            if (handOver) {
                CZQPLCDevApp second;
                second.serverName = e.app.serverName;
                // False is the expected result: the second start found the first under the shared
                // name, passed its path on and did not open a window.
                QVERIFY(!second.InitInstance({ "ZQPLCDEV", path }));
                // The file arrives through the event loop, so the test has to wait. An unreadable
                // file never becomes the document's path, so an error also ends the wait.
                QTRY_VERIFY(e.doc()->PathName() == path || !e.messages.errors.isEmpty());
            } else {
                QCOMPARE(e.app.OpenDocumentFile(path), readable);
            }
            const QString road = handOver ? QStringLiteral("hand-over") : QStringLiteral("open");
            CProgTree *t = e.frame()->Tree();
            QVERIFY2(treeLines(t) == tree, qPrintable(road + QStringLiteral(": ") + treeLines(t).join(QLatin1Char('|'))));
            // The tree's selection is the document's, and only the current item is selected.
            QVERIFY(t->ProgramItemOf(t->currentItem()) == e.doc()->SelectedItem());
            // An empty program has no current item, and then nothing may be selected either.
            QCOMPARE(t->selectedItems(), t->currentItem() ? QList<QTreeWidgetItem *> { t->currentItem() }
                                                         : QList<QTreeWidgetItem *>());
            QCOMPARE(e.doc()->currentRung ? ProgramText(e.doc()->currentRung->name) : QStringLiteral("-"), rung);
            QCOMPARE(e.doc()->currentSection ? ProgramText(e.doc()->currentSection->name) : QStringLiteral("-"), section);
            QStringList expected;
            // m is a copy because replace() changes the string in place, and the row's own list
            // has to stay as it is for the second round.
            for (QString m : errors)
                expected << m.replace(QLatin1Char('@'), path);
            QCOMPARE(e.messages.errors, expected);
            QCOMPARE(documentText(*e.doc()), documentText(bare));
            // A file that could not be read must not lend its path to the empty program, or a
            // later save would go to that file.
            QCOMPARE(e.doc()->PathName(), readable ? path : QString());
            QVERIFY(!e.doc()->IsModified());
            // Every rung read can be shown from the tree.
            for (QTreeWidgetItem *s = t->RootItem()->child(0); s; s = t->itemBelow(s)) {
                const ProgramItem p = t->ProgramItemOf(s);
                if (p.kind != ProgramItem::Rung)
                    continue;
                t->OnDoubleClick(s);
                QVERIFY(e.doc()->currentRung == p.rung);
            }
        }
    }

    // A program taller than the tree opens with its last rung current and
    // scrolled into view, and the tree paints again afterwards, whether or
    // not the window's updates were off while it was read.
    void largeProgramShowsItsLastRung()
    {
        // The rungs are R0 to R299, more than the tree can show at once.
        QByteArray text = "<ladder><section name=\"S\">";
        for (int k = 0; k < 300; ++k)
            text += "<rung name=\"R" + QByteArray::number(k) + "\"/>";
        text += "</section></ladder>";
        for (const bool windowUpdates : { true, false }) {
            Editor e;
            e.frame()->show();
            QVERIFY(QTest::qWaitForWindowExposed(e.frame()));
            const QString path = e.dir.filePath("large.xml");
            writeFile(path, text);
            // Switching updates off on the window switches them off for its children too, so in
            // the second round the tree is already off when the file is read.
            e.frame()->setUpdatesEnabled(windowUpdates);
            QVERIFY(e.app.OpenDocumentFile(path));
            e.frame()->setUpdatesEnabled(true);
            CProgTree *t = e.frame()->Tree();
            // Qt keeps a child off when the child itself was switched off, even after its parent
            // is switched on again. This fails if reading the file leaves such a mark on the tree.
            QVERIFY(t->updatesEnabled());
            QVERIFY(t->viewport()->updatesEnabled());
            QCOMPARE(t->currentItem()->text(0), QStringLiteral("R299"));
            QVERIFY(t->verticalScrollBar()->value() > 0);
            // The whole row of the last rung has to be visible, not just a part of it.
            QVERIFY(t->viewport()->rect().contains(t->visualItemRect(t->currentItem())));
        }
    }

    void toolbox()
    {
        DialogScript script;
        Editor e;
        CToolBarDlg *box = e.frame()->Toolbox();
        // A click sets the tool that the drawing code uses, which is shared by the whole process.
        box->Button(24015)->click();
        QCOMPARE(currentToolType, std::string("output_operate"));
        QVERIFY(box->Button(24015)->isChecked());
        // Only one button stays checked: choosing another tool releases the one before.
        box->Button(24001)->click();
        QCOMPARE(currentToolType, std::string("free"));
        QVERIFY(!box->Button(24015)->isChecked());
        QCOMPARE(box->Button(24007)->toolTip(), QStringLiteral("connection to top"));
        QVERIFY(box->Button(24016)->toolTip().isEmpty());
        // Chooses the tool by its number, without a mouse click on the button.
        box->Press(24016);
        QCOMPARE(currentToolType, std::string("connect_full"));
        box->findChild<QAbstractButton *>("ctl_1010")->click();
        // No handler was registered for this dialog; the script still notes its caption, which
        // shows that the button opened it.
        QCOMPARE(script.shown, QStringList { "Function Block List" });
    }

    void copyData()
    {
        Editor e;
        QTemporaryDir other;
        writeFile(other.filePath("ladder.xml"), "<ladder><section name=\"Only\"/></ladder>");
        // The message is the path in UTF-8 with a terminating zero byte.
        QByteArray data = other.filePath("ladder.xml").toUtf8();
        data.append('\0');
        // A message of kind 2 is refused with a beep and leaves the program alone; kind 1 below is
        // the one that opens the file.
        e.frame()->OnCopyData(2, data);
        QCOMPARE(e.messages.beeps, 1);
        QCOMPARE(e.doc()->Sections()[0]->name, std::string("S"));
        e.frame()->OnCopyData(1, data);
        QCOMPARE(e.doc()->Sections()[0]->name, std::string("Only"));
        // The entry must equal the plain path, so the zero byte has not become part of the name.
        QCOMPARE(e.app.RecentFiles().first(), other.filePath("ladder.xml"));
    }

    void secondStartHandsOver()
    {
        Editor first;
        QTemporaryDir other;
        writeFile(other.filePath("ladder.xml"), "<ladder><section name=\"Second\"/></ladder>");
        {
            CZQPLCDevApp second;
            second.serverName = first.app.serverName;
            // The second start ends at once; the first editor shows its file.
            QVERIFY(!second.InitInstance({ "ZQPLCDEV", QLatin1Char('*') + other.path() + QStringLiteral("*ladder.xml") }));
            QVERIFY(!second.Frame());
        }
        // The start above has only sent the path. The first editor opens the file when its event
        // loop runs, so the check has to be repeated until then.
        QTRY_COMPARE(first.doc()->Sections()[0]->name, std::string("Second"));
        // Without a file the running editor only comes to the front.
        CZQPLCDevApp third;
        third.serverName = first.app.serverName;
        // An empty name still counts as handed over, because an editor answered.
        QVERIFY(third.HandOver(QString()));
        // Lets the event loop run, so that an unwanted change of the program would have time to
        // appear.
        QTest::qWait(50);
        QCOMPARE(first.doc()->Sections()[0]->name, std::string("Second"));
        // Nobody listening: a normal start.
        CZQPLCDevApp lone;
        lone.serverName = uniqueServer();
        // With nobody listening under the name, HandOver() returns false.
        QVERIFY(!lone.HandOver(QStringLiteral("x")));
    }

    void deepRuntimeFolderStillHandsOver()
    {
        // A runtime folder so deep that a socket in it would not fit a Unix
        // socket address.
        QTemporaryDir base;
        // The added folder name has 90 characters and the server name 48 (12 for the prefix, 36
        // for the UUID). With the separator that is 139 bytes before the base path is counted,
        // while Linux allows 108 for a socket address.
        QString deep = base.path() + QStringLiteral("/") + QString(90, QLatin1Char('r'));
        QVERIFY(QDir().mkpath(deep));
        // Only the owner may use the folder, as is required of an XDG runtime directory.
        QFile::setPermissions(deep, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The variable applies to the whole process, so its value is kept here and put back after
        // the block.
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", deep.toUtf8());
        {
            // The editors live inside the block, so they are gone before the variable changes
            // back.
            Editor first;
            // The editor has to choose another, shorter path. The second start has to arrive at
            // the same path on its own, or the hand-over below would fail.
            QVERIFY(first.app.ServerPath().toUtf8().size() <= 100);
            QTemporaryDir other;
            writeFile(other.filePath("ladder.xml"), "<ladder><section name=\"Deep\"/></ladder>");
            CZQPLCDevApp second;
            second.serverName = first.app.serverName;
            QVERIFY(!second.InitInstance({ "ZQPLCDEV", QLatin1Char('*') + other.path() + QStringLiteral("*ladder.xml") }));
            QTRY_COMPARE(first.doc()->Sections()[0]->name, std::string("Deep"));
        }
        qputenv("XDG_RUNTIME_DIR", saved);
    }

    void malformedHandOverIsIgnored()
    {
        Editor first;
        QLocalSocket s;
        s.connectToServer(first.app.ServerPath());
        QVERIFY(s.waitForConnected(5000));
        // The size is given because the literal contains zero bytes, and a plain C string would
        // end at the first of them.
        s.write(QByteArray("\x01\0\0\0\xff\xff\xff\x7f/x", 10));
        s.waitForBytesWritten(5000);
        s.disconnectFromServer();
        // Gives the editor time to read what was sent and see the connection close; only then do
        // the checks below mean anything.
        QTest::qWait(50);
        QCOMPARE(first.doc()->Sections()[0]->name, std::string("S"));
        QVERIFY(first.messages.errors.isEmpty());
    }

    void recentFiles()
    {
        Editor e;
        QTemporaryDir more;
        QStringList paths;
        // The files do not exist; the list keeps paths without asking for the files.
        for (int i = 0; i < 5; ++i) {
            paths << more.filePath(QStringLiteral("f%1.xml").arg(i));
            e.app.AddToRecentFileList(paths.last());
        }
        // Newest first and at most four, so f0, the oldest, has dropped out.
        QCOMPARE(e.app.RecentFiles(), QStringList({ paths[4], paths[3], paths[2], paths[1] }));
        // Adding a path that is already listed moves it to the front instead of entering it twice:
        // f2, f4, f3, f1.
        e.app.AddToRecentFileList(paths[2]);
        QCOMPARE(e.app.RecentFiles().first(), paths[2]);
        QCOMPARE(e.app.RecentFiles().size(), 4);
        QStringList entries;
        // The entries in the File menu are told apart by a property. An action without it reads as
        // false and is skipped.
        for (QAction *a : e.frame()->menuBar()->actions().first()->menu()->actions())
            if (a->property("recent").toBool())
                entries << a->text();
        QCOMPARE(entries.size(), 4);
        // Each entry starts with its number, which is also its access key.
        QCOMPARE(entries.first(), QStringLiteral("&1 ") + paths[2]);
    }

    void closingAsksWhenModified()
    {
        Editor e;
        e.frame()->show();
        // The answer would keep the window open, so the close below succeeds only if no question
        // is asked for an unmodified document.
        e.messages.saveAnswer = LadderMessages::Cancel;
        QVERIFY(e.frame()->close());
        QVERIFY(e.messages.saves.isEmpty());
        // The successful close has hidden the window, so it is shown again before the next one.
        e.frame()->show();
        e.doc()->AppendRow();
        // Cancel keeps the window open and the edit unsaved.
        QVERIFY(!e.frame()->close());
        QCOMPARE(e.messages.saves, QStringList { QStringLiteral("Save changes to %1?").arg(e.dir.filePath("ladder.xml")) });
        e.messages.saveAnswer = LadderMessages::Save;
        QVERIFY(e.frame()->close());
        // The appended row makes the saved file longer than the text it was read from, which shows
        // that closing wrote the document out.
        QVERIFY(QFile(e.dir.filePath("ladder.xml")).size() > kLadder.size());
        QVERIFY(!e.doc()->IsModified());
    }

    void printing()
    {
        Editor e;
        // R1 is shown because R2, the rung after start-up, has nothing to print. The contact is
        // selected so that its marks would be seen if they reached the page.
        e.doc()->ShowRung(ProgramItem::of(e.doc()->Sections()[0]->rungs[0]));
        e.frame()->View()->SelectElement(e.doc()->currentRung->elements[0], false);
        const QImage page = e.frame()->RenderPage(QSize(800, 400));
        // The contact at (0, 0) is on the page, the grid and the selection
        // marks are not.
        QCOMPARE(at(page, 35, 30), kBlack);
        QVERIFY(isWhite(page, 400, 50));
        QVERIFY(isWhite(page, 10, 0));
        // At 300 dots per inch the rung is printed at its size on screen.
        QImage fine(2400, 1200, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so it is filled before the white areas can be
        // checked.
        fine.fill(Qt::white);
        {
            // The block ends the painter before the pixels are read.
            QPainter p(&fine);
            e.frame()->PrintPage(p, fine.size(), 300);
        }
        // The screen positions are scaled from 96 to 300 dots per inch in whole numbers: (35, 30)
        // becomes (109, 93), and (400, 50) becomes (1250, 156).
        QCOMPARE(at(fine, 35 * 300 / 96, 30 * 300 / 96), kBlack);
        QVERIFY(isWhite(fine, 400 * 300 / 96, 50 * 300 / 96));

        // Print goes through the print dialog; here it is answered with a
        // PDF file, one of its choices.
        const QString pdf = e.dir.filePath("out.pdf");
        DialogScript script;
        int pageSize = -1;
        bool accept = false;
        // One handler serves both print runs. It reads accept by reference, so changing that
        // variable turns the cancelled dialog into an accepted one.
        script.on("Print", [&](QDialog &d) {
            auto *dialog = qobject_cast<QPrintDialog *>(&d);
            QVERIFY(dialog);
            QPrinter *printer = dialog->printer();
            pageSize = int(printer->pageLayout().pageSize().id());
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            // Sets the result without running the dialog's own accept step.
            d.setResult(accept ? QDialog::Accepted : QDialog::Rejected);
        });
        e.frame()->OnFilePrint();
        // Cancelled: nothing printed.
        QCOMPARE(pageSize, int(PrintPageLayout().pageSize().id()));
        QVERIFY(!QFile::exists(pdf));
        accept = true;
        e.frame()->OnFilePrint();
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // The line feed in the search text keeps "/Type /Pages", the page tree of the PDF, from
        // being counted as a page.
        QCOMPARE(bytes.count("/Type /Page\n"), 1);
        // A printer that cannot be written says so.
        const QString nowhere = e.dir.filePath("missing/out.pdf");
        // This handler takes over for the next Print dialog. The folder "missing" was never
        // created, so the PDF cannot be written.
        script.on("Print", [&](QDialog &d) {
            auto *dialog = qobject_cast<QPrintDialog *>(&d);
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(nowhere);
            d.setResult(QDialog::Accepted);
        });
        e.frame()->OnFilePrint();
        // The list holds this one message, so neither the cancelled nor the successful print
        // reported an error.
        QCOMPARE(e.messages.errors, QStringList { QStringLiteral("Cannot print on %1!").arg(nowhere) });

        // The preview draws the same page.
        int pages = -1;
        script.on("Kestrol Ladder Editor", [&pages](QDialog &d) {
            auto *widget = d.findChild<QPrintPreviewWidget *>();
            QVERIFY(widget);
            // The pages are drawn by updatePreview(), so it has to run before they are counted.
            widget->updatePreview();
            pages = widget->pageCount();
        });
        e.frame()->OnFilePrintPreview();
        // Three prints and one preview, in this order; the preview dialog carries the program's
        // name as its caption.
        QCOMPARE(script.shown, QStringList({ "Print", "Print", "Print", "Kestrol Ladder Editor" }));
        QCOMPARE(pages, 1);
    }

    void lockKeyPanes_data()
    {
        QTest::addColumn<bool>("caps");
        QTest::addColumn<bool>("num");
        QTest::addColumn<bool>("scroll");
        QTest::addColumn<QStringList>("panes");
        QTest::newRow("all off") << false << false << false << QStringList { "", "", "" };
        QTest::newRow("caps lock") << true << false << false << QStringList { "CAP", "", "" };
        QTest::newRow("num lock") << false << true << false << QStringList { "", "NUM", "" };
        QTest::newRow("scroll lock") << false << false << true << QStringList { "", "", "SCRL" };
        QTest::newRow("all on") << true << true << true << QStringList { "CAP", "NUM", "SCRL" };
    }

    void lockKeyPanes()
    {
        QFETCH(bool, caps);
        QFETCH(bool, num);
        QFETCH(bool, scroll);
        // The panes are listed in the order caps, num, scroll, and a lock that is off leaves its
        // pane empty.
        QFETCH(QStringList, panes);
        // Without an X server (the offscreen platform) every lock reads off.
        CMainFrame::SetKeyStateReader(nullptr);
        QCOMPARE(CMainFrame::ReadLockKeys(), LockKeys());
        Editor e;
        auto paneTexts = [&e] {
            return QStringList { e.frame()->Pane(1)->text(), e.frame()->Pane(2)->text(), e.frame()->Pane(3)->text() };
        };
        QCOMPARE(paneTexts(), QStringList({ "", "", "" }));
        // The panes follow the keyboard while the window is shown.
        LockKeys keys;
        keys.caps = caps;
        keys.num = num;
        keys.scroll = scroll;
        // The reader looks at keys by reference, so changing the variable acts like pressing or
        // releasing a lock key.
        CMainFrame::SetKeyStateReader([&keys] { return keys; });
        // The panes are brought up to date from the event loop, not by the line above, hence the
        // repeated check.
        QTRY_COMPARE(paneTexts(), panes);
        keys = LockKeys();
        QTRY_COMPARE(paneTexts(), QStringList({ "", "", "" }));
        // The reader refers to a local variable and must not outlive this function.
        CMainFrame::SetKeyStateReader(nullptr);
    }

    void defaultWindowSize_data()
    {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("size");
        // Four fifths of the available area: 1920 gives 1536 and 1040 gives 832.
        QTest::newRow("large screen") << QSize(1920, 1040) << QSize(1536, 832);
        // The width is rounded down from 1092.8 to 1092. The height would be 582, which is below
        // the least height and is raised to 720.
        QTest::newRow("laptop screen") << QSize(1366, 728) << QSize(1092, 720);
        // The least size does not fit on this screen, so the window takes the available area and
        // no more.
        QTest::newRow("small screen") << QSize(800, 600) << QSize(800, 600);
    }

    void defaultWindowSize()
    {
        QFETCH(QSize, available);
        QFETCH(QSize, size);
        QCOMPARE(CMainFrame::DefaultWindowSize(available), size);
    }

    void opensAtAUsableSize()
    {
        // An earlier test's editor may have saved its window, and this test begins with a first
        // start.
        forgetWindowGeometry();
        {
            // A first start: most of the screen, maximised.
            Editor e;
            const QSize available = e.frame()->screen()->availableGeometry().size();
            QVERIFY(e.frame()->isVisible());
            QVERIFY(e.frame()->isMaximized());
            // While the window is maximised, its normal geometry is the size it will return to.
            QCOMPARE(e.frame()->normalGeometry().size(), CMainFrame::DefaultWindowSize(available));
            // The window must leave the maximised state first, since the size given next is meant
            // for the normal state.
            e.frame()->showNormal();
            e.frame()->setGeometry(40, 30, 700, 500);
            QTRY_COMPARE(e.frame()->size(), QSize(700, 500));
        }
        {
            // The next start takes the size of the last.
            Editor again;
            // The size was saved when the first editor ended with its block and is read back by
            // this start.
            QTRY_COMPARE(again.frame()->size(), QSize(700, 500));
            QVERIFY(!again.frame()->isMaximized());
        }
        forgetWindowGeometry();
    }

    void restoredWithinTheScreen_data()
    {
        QTest::addColumn<QSize>("savedScreen");
        QTest::addColumn<qreal>("savedScale");
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<bool>("maximised");

        QTest::newRow("larger than the screen") << QSize(2560, 1600) << 1.0 << QRect(100, 80, 2200, 1400) << false;
        // The window ends at 2500 by 1550, inside the screen it was saved on but outside a smaller
        // one.
        QTest::newRow("past the right and bottom edges") << QSize(2560, 1600) << 1.0 << QRect(1900, 1100, 600, 450)
                                                         << false;
        QTest::newRow("maximised") << QSize(2560, 1600) << 1.0 << QRect(100, 80, 2200, 1400) << true;
        // Here it is the scale that differs: the saved screen measures 1600 by 1000 at a factor of
        // 2.
        QTest::newRow("saved at 200 %") << QSize(1600, 1000) << 2.0 << QRect(40, 30, 700, 440) << false;
    }

    // The window and its floating toolbox, saved on another screen, larger
    // or at another scale, come back within the available area of this
    // screen; a window saved maximised comes back maximised.
    void restoredWithinTheScreen()
    {
        QFETCH(QSize, savedScreen);
        QFETCH(qreal, savedScale);
        QFETCH(QRect, saved);
        QFETCH(bool, maximised);
        // The toolbox starts about 100 pixels inside the window's lower right corner and reaches
        // beyond it. In the first row it is at (2199, 1379), 400 by 300 in size.
        const SavedWindow window = savedWindow(savedScreen, savedScale, saved, maximised, QStringLiteral("bar_102"),
                                               QRect(saved.right() - 100, saved.bottom() - 100, 400, 300));
        // Without saved data the editor would make a first start, and the checks below would not
        // be about restoring.
        QVERIFY(!window.geometry.isEmpty() && !window.state.isEmpty());
        {
            // The block destroys the settings object, and with it writes the values out, before
            // the editor reads them.
            std::unique_ptr<QSettings> settings(LadderSettings());
            settings->setValue(QStringLiteral("ProfUIS-Bars/ZQPLCDev/Geometry"), window.geometry);
            settings->setValue(QStringLiteral("ProfUIS-Bars/ZQPLCDev/State"), window.state);
        }
        // Runs even when a failed check returns early. It is declared before the editor and so
        // runs after the editor is gone, which also removes what the editor saves when it ends.
        const auto forget = qScopeGuard([] { forgetWindowGeometry(); });
        Editor e;
        QVERIFY(QTest::qWaitForWindowExposed(e.frame()));
        const QRect area = e.frame()->screen()->availableGeometry();
        QCOMPARE(e.frame()->isMaximized(), maximised);
        // A maximised window is judged by the size it would return to, any other by its frame, so
        // that the title bar has to be on the screen as well.
        const QRect shown = maximised ? e.frame()->normalGeometry() : e.frame()->frameGeometry();
        QVERIFY2(area.contains(shown), qPrintable(frameInArea(shown, area)));
        auto *toolbox = e.frame()->findChild<QDockWidget *>(QStringLiteral("bar_102"));
        QVERIFY(toolbox);
        // The toolbox must still float; docked in the window, it would pass the next check without
        // having been moved.
        QVERIFY(toolbox->isFloating());
        QVERIFY(QTest::qWaitForWindowExposed(toolbox));
        QVERIFY2(area.contains(toolbox->frameGeometry()), qPrintable(frameInArea(toolbox->frameGeometry(), area)));
    }
};

// Supplies main() with an application object and runs the private slots. The class with Q_OBJECT
// stands in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestLadderFrame)
#include "tst_ladderframe.moc"
