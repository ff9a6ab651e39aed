/*
 * Drives the template-saving dialog, the about dialog and the help viewer client as a user would
 * and checks what they leave behind: files on disk, stored settings, recorded questions, dialog
 * results and bytes sent to a child process. The template tests share a fixture that joins a core
 * with scripted answers, a temporary folder, a form and the dialog; a test queues its answers
 * first, then clicks OK. The about tests feed synthetic mouse strokes to the picture label. The
 * help tests run a small shell script as the viewer and read back the files it writes. The
 * settings store is redirected once, before the first test, and emptied before each one.
 */
#include "dialogs/assistantclient.h"
#include "dialogs/saveformastemplate.h"
#include "dialogs/versiondialog.h"
#include "shellpartstest.h"

#include "../../formcore/common/testformwindow.h"
#include "diskfull.h"
#include "qdesignersharedsettings.h"

#include <QtTest/QtTest>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainterPath>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <csignal>
#include <sys/types.h>

namespace {

// A form window whose screen text names the file it is saved under.
class TemplateFormWindow : public TestFormWindow
{
public:
    using TestFormWindow::TestFormWindow;
    // The text depends on the file name at the moment of the call, so a saved template shows which
    // name the form had while it was written.
    QString contents() const override { return QStringLiteral("<hmiwidget file=\"%1\"/>").arg(fileName()); }
    void setFileName(const QString &name) override
    {
        // Recorded before it is forwarded, so the list keeps each rename in order, including a
        // temporary one that is undone later.
        fileNames.append(name);
        TestFormWindow::setFileName(name);
    }
    QStringList fileNames;
};

// The overwrite question answered by the test.
class TemplateDialog : public SaveFormAsTemplate
{
public:
    using SaveFormAsTemplate::SaveFormAsTemplate;
    // False refuses the replacement, so a test that expects an existing template to be replaced
    // must set this first.
    bool overwrite = false;
    QStringList asked;

protected:
    bool confirmOverwrite(const QString &name) override
    {
        asked.append(name);
        return overwrite;
    }
};

// The bytes of a literal, inner NUL characters included.
template <int N>
QByteArray wire(const char (&text)[N])
{
    // N counts the terminating NUL, which is dropped: for "a\0\n" N is 4 and the result has 3
    // bytes. Building the array from the pointer alone would stop at the first inner NUL.
    return QByteArray(text, N - 1);
}

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened reads as empty, so the polling checks below can start before
    // the viewer script has created its files.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    // The event is delivered synchronously, so it can live on the stack and its effects are
    // visible as soon as this returns.
    QMouseEvent event(type, QPointF(pos), widget->mapToGlobal(QPointF(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A stroke along the points with the given button held.
void stroke(QWidget *widget, const QList<QPoint> &points, Qt::MouseButton button = Qt::LeftButton)
{
    // The list must not be empty. The first point is the press and the last the release; only
    // points between them become moves, so a list of two points gives a plain click without any
    // move.
    sendMouse(widget, QEvent::MouseButtonPress, points.front(), button, button);
    for (int i = 1; i + 1 < points.size(); ++i)
        sendMouse(widget, QEvent::MouseMove, points.at(i), Qt::NoButton, button);
    sendMouse(widget, QEvent::MouseButtonRelease, points.back(), button, Qt::NoButton);
}

// Points lie 10 degrees apart. The loop includes the end step, so one turn gives 37 points and the
// last falls on the first, closing the outline; two turns give 73. With centre (56, 56) and radius
// 45 the stroke starts at (101, 56).
QList<QPoint> circle(const QPoint &centre, int radius, int turns)
{
    QList<QPoint> points;
    const int steps = 36 * turns;
    for (int i = 0; i <= steps; ++i) {
        const double angle = 2 * M_PI * i / 36.0;
        points.append(centre + QPoint(qRound(radius * std::cos(angle)), qRound(radius * std::sin(angle))));
    }
    return points;
}

} // namespace

class tst_ShellPartsDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test function and each data row, so a template folder list stored by one
    // test cannot show up in the next.
    void init() { shellparts::clearSettings(); }

    void templateWrittenWhole();
    void templateNameAndFolders();
    void templateOverwrite();
    void templateNameLeavingFolderRefused_data();
    void templateNameLeavingFolderRefused();
    void templateWriteFailure();
    void templateOnFullDiskKeepsTheOldOne();

    void aboutTexts();
    void aboutGesture_data();
    void aboutGesture();
    void aboutSecondStage();

    void helpAddresses_data();
    void helpAddresses();
    void helpMissingViewer();
    void helpCommands();

private:
    // Members are destroyed in reverse order: dialog, form and container go before the core they
    // were built on. The core must therefore stay declared first. The gui pointer is only
    // borrowed, as the core owns that object.
    struct Template {
        QScopedPointer<QDesignerFormEditorInterface> core;
        shellparts::ScriptedDialogGui *gui = nullptr;
        QTemporaryDir folder;
        QScopedPointer<QWidget> container;
        QScopedPointer<TemplateFormWindow> form;
        QScopedPointer<TemplateDialog> dialog;

        Template()
        {
            core.reset(shellparts::createCore(&gui));
            // The folder list is stored before the dialog is made, because the tests expect the
            // folder box to hold this folder from the start.
            qdesigner_internal::QDesignerSharedSettings(core.data()).setFormTemplatePaths({ folder.path() });
            form.reset(new TemplateFormWindow(core.data()));
            container.reset(new QWidget);
            container->setObjectName(QStringLiteral("mainScreen"));
            form->setMainContainer(container.data());
            // The qualified call bypasses the recording override, so fileNames starts empty and
            // later holds only the renames made by the dialog.
            form->TestFormWindow::setFileName(QStringLiteral("/somewhere/screen.xml"));
            dialog.reset(new TemplateDialog(core.data(), form.data()));
        }
        QLineEdit *nameEdit() const { return dialog->findChild<QLineEdit *>(QStringLiteral("templateNameEdit")); }
        QComboBox *folders() const { return dialog->findChild<QComboBox *>(QStringLiteral("categoryCombo")); }
        QPushButton *ok() const
        {
            return dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        }
    };
};

void tst_ShellPartsDialogs::initTestCase()
{
    // This has to come before init() runs for the first time: init() clears the settings, and
    // without the redirection it would clear the user's own store.
    shellparts::usePrivateSettingsStore();
    Q_INIT_RESOURCE(designer);
}

void tst_ShellPartsDialogs::templateWrittenWhole()
{
    Template t;
    // The proposed name is the object name of the form's main container, set in the fixture.
    QCOMPARE(t.nameEdit()->text(), QStringLiteral("mainScreen"));
    QVERIFY(t.ok()->isEnabled());
    t.dialog->show();
    t.ok()->click();
    QCOMPARE(t.dialog->result(), int(QDialog::Accepted));
    const QString path = t.folder.filePath(QStringLiteral("mainScreen.ui"));
    // The text is the one the form writes under the template's name.
    QCOMPARE(readAll(path), QStringLiteral("<hmiwidget file=\"%1\"/>").arg(path).toUtf8());
    // The form is renamed to the template's path while its text is produced, then gets its old
    // name back. Saving a template must not change which file the form belongs to.
    QCOMPARE(t.form->fileNames, (QStringList{ path, "/somewhere/screen.xml" }));
    QCOMPARE(t.form->fileName(), QStringLiteral("/somewhere/screen.xml"));
    // Exactly one file may remain, so a leftover temporary file would fail here.
    QCOMPARE(QDir(t.folder.path()).entryList(QDir::Files), QStringList{ "mainScreen.ui" });
}

void tst_ShellPartsDialogs::templateNameAndFolders()
{
    Template t;
    QTemporaryDir added;
    QComboBox *folders = t.folders();
    QCOMPARE(folders->count(), 2);
    QCOMPARE(folders->itemText(1), QStringLiteral("Add path..."));

    // Cancelling the chooser selects the first folder.
    emit folders->activated(1);
    // The queue of directories is empty, so the chooser returned an empty string, which stands for
    // a cancelled choice.
    QCOMPARE(t.gui->directoryCaptions, QStringList{ "Pick a directory to save templates in" });
    QCOMPARE(folders->currentIndex(), 0);
    // A chosen folder comes in before "Add path...", without a trailing separator.
    t.gui->directories = QStringList{ added.path() + QLatin1Char('/') };
    // Setting the index does not emit activated(), which is for user choices only, so the signal
    // is emitted by hand after it.
    folders->setCurrentIndex(1);
    emit folders->activated(1);
    QCOMPARE(folders->count(), 3);
    QCOMPARE(folders->itemText(1), added.path());
    QCOMPARE(folders->currentIndex(), 1);

    t.nameEdit()->clear();
    QVERIFY(!t.ok()->isEnabled());
    // The suffix test is case-sensitive: "Upper.UI" still gets ".ui" appended and becomes
    // "Upper.UI.ui", while "plain.ui" further down is kept as it is.
    t.nameEdit()->setText(QStringLiteral("Upper.UI"));
    QVERIFY(t.ok()->isEnabled());
    t.ok()->click();
    QVERIFY(QFile::exists(added.filePath(QStringLiteral("Upper.UI.ui"))));
    // A successful save also stores the folder list, with the added folder behind the first one.
    QCOMPARE(qdesigner_internal::QDesignerSharedSettings(t.core.data()).formTemplatePaths(),
             (QStringList{ t.folder.path(), added.path() }));

    Template again;
    again.nameEdit()->setText(QStringLiteral("plain.ui"));
    again.ok()->click();
    QVERIFY(QFile::exists(again.folder.filePath(QStringLiteral("plain.ui"))));
}

void tst_ShellPartsDialogs::templateOverwrite()
{
    Template t;
    const QString path = t.folder.filePath(QStringLiteral("mainScreen.ui"));
    {
        // The inner block closes the file, so its content is on disk before the dialog looks at
        // the path.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old template");
    }
    t.dialog->show();
    t.ok()->click();
    // The question carries the template name as typed, without the ".ui" suffix.
    QCOMPARE(t.dialog->asked, QStringList{ "mainScreen" });
    QVERIFY(t.dialog->isVisible()); // refused: the dialog stays
    QCOMPARE(readAll(path), QByteArray("old template"));
    t.dialog->overwrite = true;
    t.ok()->click();
    QVERIFY(!t.dialog->isVisible());
    QVERIFY(readAll(path).startsWith("<hmiwidget"));
}

void tst_ShellPartsDialogs::templateNameLeavingFolderRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "../escaped";
    QTest::newRow("sub-folder") << "sub/name";
    QTest::newRow("absolute") << "/tmp/escaped";
    // On Unix a backslash is an ordinary file name character, yet the name is refused there as
    // well.
    QTest::newRow("backslash") << "..\\escaped";
}

void tst_ShellPartsDialogs::templateNameLeavingFolderRefused()
{
    QFETCH(QString, name);
    Template t;
    t.dialog->show();
    t.nameEdit()->setText(name);
    t.ok()->click();
    QVERIFY(t.dialog->isVisible());
    QCOMPARE(t.gui->questions.size(), 1);
    QCOMPARE(t.gui->questions.front().title, QStringLiteral("Invalid Template Name"));
    // Directories are listed too, so a "sub" folder created on the way to a refused name would be
    // noticed.
    QVERIFY(QDir(t.folder.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(!QFile::exists(t.folder.path() + QStringLiteral("/../escaped.ui")));
}

void tst_ShellPartsDialogs::templateWriteFailure()
{
    Template t;
    // A folder that cannot be written to: the open fails, Retry asks again,
    // Cancel leaves the dialog open and stores no folder list.
    const QString missing = t.folder.filePath(QStringLiteral("missing"));
    // The chooser returns a folder that was never created; activating "Add path..." adds and
    // selects it, so the save goes there and cannot open its file.
    t.gui->directories = QStringList{ missing };
    emit t.folders()->activated(1);
    t.gui->answers = { QMessageBox::Retry, QMessageBox::Cancel };
    t.dialog->show();
    t.ok()->click();
    // Two questions mean two attempts: Retry led to a second failing open, and Cancel ended the
    // loop.
    QCOMPARE(t.gui->questions.size(), 2);
    QCOMPARE(t.gui->questions.front().title, QStringLiteral("Open Error"));
    QVERIFY(t.gui->questions.front().text.startsWith(
        QStringLiteral("There was an error opening template mainScreen for writing. Reason: ")));
    QCOMPARE(t.gui->questions.front().buttons, QMessageBox::Retry | QMessageBox::Cancel);
    QCOMPARE(t.gui->questions.front().defaultButton, QMessageBox::Cancel);
    QVERIFY(t.dialog->isVisible());
    QCOMPARE(qdesigner_internal::QDesignerSharedSettings(t.core.data()).formTemplatePaths(),
             QStringList{ t.folder.path() });
    QCOMPARE(t.form->fileNames, QStringList()); // the form was not touched
}

// Replacing a template on a full disk: the "Write Error" box names the
// system's reason, Cancel keeps the dialog open and the old template as it
// was, with nothing left beside it.
void tst_ShellPartsDialogs::templateOnFullDiskKeepsTheOldOne()
{
    Template t;
    const QString path = t.folder.filePath(QStringLiteral("mainScreen.ui"));
    QFile old(path);
    // The text is 11 bytes long, so a short write of the old template stops the test here rather
    // than confusing the comparison at the end.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("<previous/>") == 11);
    old.close();
    t.dialog->overwrite = true;
    t.gui->answers = { QMessageBox::Cancel };
    t.dialog->show();
    {
        // The scope covers the click only; the old template is written and closed before it, and
        // the checks run after it.
        diskfull::Scope full(t.folder.path(), 4);
        t.ok()->click();
    }
    QCOMPARE(t.gui->questions.size(), 1);
    QCOMPARE(t.gui->questions.front().title, QStringLiteral("Write Error"));
    QCOMPARE(t.gui->questions.front().text,
             QStringLiteral("There was an error writing the template mainScreen to disk. Reason: No space left on device"));
    QVERIFY(t.dialog->isVisible());
    QCOMPARE(readAll(path), QByteArray("<previous/>"));
    // Hidden files are included because a temporary file may have a name that starts with a dot.
    QCOMPARE(QDir(t.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{ "mainScreen.ui" });
}

void tst_ShellPartsDialogs::aboutTexts()
{
    VersionDialog dialog;
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QVERIFY(dialog.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    QLabel *text = dialog.findChild<QLabel *>(QStringLiteral("versionText"));
    QVERIFY(text);
    QVERIFY(text->text().startsWith(
        QStringLiteral("<h3>Quorivant industrial control software.</h3><br/>Version 2.1.0<br/>")));
    QVERIFY(text->text().contains(QStringLiteral("Copyright")));
    QVERIFY(text->wordWrap());
    QVERIFY(text->openExternalLinks());
    VersionLabel *picture = dialog.findChild<VersionLabel *>();
    QVERIFY(picture);
    QVERIFY(!picture->pixmap().isNull());

    dialog.show();
    // Close counts as a rejection, whereas a click on the picture in its second stage accepts the
    // dialog; the result tells the two ways out apart.
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void tst_ShellPartsDialogs::aboutGesture_data()
{
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("counts");
    const QPoint centre(56, 56);
    QTest::newRow("one loop") << circle(centre, 45, 1) << int(Qt::LeftButton) << true;
    // Under the odd-even rule a point enclosed by one loop is inside, but one enclosed by two is
    // outside again, so the second turn cancels the first.
    QTest::newRow("two loops (odd-even)") << circle(centre, 45, 2) << int(Qt::LeftButton) << false;
    QTest::newRow("right button") << circle(centre, 45, 1) << int(Qt::RightButton) << false;
    QTest::newRow("too small") << circle(centre, 15, 1) << int(Qt::LeftButton) << false;
    QTest::newRow("a click") << QList<QPoint>{ centre, centre } << int(Qt::LeftButton) << false;
}

void tst_ShellPartsDialogs::aboutGesture()
{
    QFETCH(QList<QPoint>, points);
    QFETCH(int, button);
    QFETCH(bool, counts);
    VersionLabel label;
    // Large enough for the widest stroke: radius 45 around 56 runs from 11 to 101.
    label.resize(120, 120);
    QSignalSpy triggered(&label, &VersionLabel::triggered);
    stroke(&label, points, Qt::MouseButton(button));
    QCOMPARE(label.isSecondStage(), counts);
    // The gesture only switches the label to its second stage; the signal is not part of it.
    QCOMPARE(triggered.count(), 0);
}

void tst_ShellPartsDialogs::aboutSecondStage()
{
    VersionDialog dialog;
    VersionLabel *label = dialog.findChild<VersionLabel *>();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Grabbed before the stroke, as the reference that shows the picture changed afterwards.
    const QImage before = label->grab().toImage();
    stroke(label, circle(QPoint(56, 56), 45, 1));
    QVERIFY(label->isSecondStage());
    // Moves draw nothing now; a click is the button's.
    sendMouse(label, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(label->grab().toImage() == before, false); // the bevel is drawn
    sendMouse(label, QEvent::MouseButtonPress, QPoint(10, 10), Qt::LeftButton, Qt::LeftButton);
    const QImage sunken = label->grab().toImage();
    // The release both redraws the label and accepts the dialog, which hides it.
    sendMouse(label, QEvent::MouseButtonRelease, QPoint(10, 10), Qt::LeftButton, Qt::NoButton);
    QVERIFY(label->grab().toImage() != sunken);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void tst_ShellPartsDialogs::helpAddresses_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("designer");
    QTest::newRow("0") << 0 << "qthelp://com.quillsoft.designer.460/qdoc/";
    QTest::newRow("4.6.0") << ((4 << 16) | (6 << 8)) << "qthelp://com.quillsoft.designer.460/qdoc/";
    // The version packs major, minor and patch as 0xMMmmpp, and the address joins their decimal
    // digits without padding: 0x040701 gives 471, and 4.10.0 gives 4100. Version 0 gives the same
    // address as 4.6.0.
    QTest::newRow("4.7.1") << ((4 << 16) | (7 << 8) | 1) << "qthelp://com.quillsoft.designer.471/qdoc/";
    QTest::newRow("4.10.0") << ((4 << 16) | (10 << 8)) << "qthelp://com.quillsoft.designer.4100/qdoc/";
}

void tst_ShellPartsDialogs::helpAddresses()
{
    QFETCH(int, version);
    QFETCH(QString, designer);
    QCOMPARE(AssistantClient::designerDocumentationUrl(version), designer);
    QCOMPARE(AssistantClient::qtDocumentationUrl(version),
             QString(designer).replace(QStringLiteral("designer."), QStringLiteral("qt.")));
    QCOMPARE(AssistantClient::documentationUrl(QStringLiteral("x"), version),
             QString(designer).replace(QStringLiteral("designer."), QStringLiteral("x.")));
}

void tst_ShellPartsDialogs::helpMissingViewer()
{
    QTemporaryDir dir;
    AssistantClient client;
    const QString missing = dir.filePath(QStringLiteral("assistant"));
    client.setViewerExecutable(missing);
    QString error;
    QVERIFY(!client.setSource(QStringLiteral("qthelp://x/"), &error));
    QCOMPARE(error, QStringLiteral("The binary '%1' does not exist.").arg(missing));
}

void tst_ShellPartsDialogs::helpCommands()
{
    // A stand-in viewer: it notes its arguments and copies its input.
    QTemporaryDir dir;
    const QString viewer = dir.filePath(QStringLiteral("assistant"));
    {
        QFile script(viewer);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Each start writes the arguments, one per line, then the process id, and then truncates
        // the input file. The exec makes cat take over the shell's process, so the noted id is
        // that of the process reading the commands.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\necho $$ > \"$0.pid\"\n"
                     "exec cat > \"$0.input\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QString input = viewer + QStringLiteral(".input");
    QString error;
    {
        AssistantClient client;
        client.setViewerExecutable(viewer);
        QVERIFY2(client.setSource(QStringLiteral("qthelp://a/page.html"), &error), qPrintable(error));
        // The first command is still on its way: the next one is refused.
        QVERIFY(!client.activateKeyword(QStringLiteral("k"), &error));
        QCOMPARE(error, QStringLiteral("Unable to send request: Assistant is not responding."));
        // A command ends with a NUL and a line feed. The comparison polls, because the viewer
        // starts and copies its input asynchronously.
        QTRY_COMPARE(readAll(input), wire("SetSource qthelp://a/page.html\0\n"));
        // No polling is needed: the script finishes this file before it opens the input file,
        // which has already been matched.
        QCOMPARE(readAll(viewer + QStringLiteral(".args")), QByteArray("-enableRemoteControl\n"));
        // A line end inside an argument cannot start a second command.
        QVERIFY(client.activateIdentifier(QStringLiteral("QHmiButton\nSetSource evil"), &error));
        // The line feed is dropped, which joins the two parts into one argument. Only the end is
        // compared, since the same process still has the first command in its file.
        QTRY_VERIFY(readAll(input).endsWith(wire("ActivateIdentifier QHmiButtonSetSource evil\0\n")));
    }
    // The client ended the viewer with itself; a new one starts it again.
    AssistantClient client;
    client.setViewerExecutable(viewer);
    QVERIFY(client.activateKeyword(QStringLiteral("grid"), &error));
    // The whole file is compared: the new process truncated it, so nothing from the earlier viewer
    // may remain.
    QTRY_COMPARE(readAll(input), wire("ActivateKeyword grid\0\n"));

    // The user closes the viewer: the next command starts it once more.
    bool ok = false;
    const pid_t pid = readAll(viewer + QStringLiteral(".pid")).trimmed().toInt(&ok);
    // The check on the id matters beyond parsing, as kill() with 0 or a negative number would
    // signal a whole group of processes.
    QVERIFY(ok && pid > 0);
    QCOMPARE(::kill(pid, SIGTERM), 0);
    // Signal 0 delivers nothing and only tests whether the process exists. A process that has
    // ended but is not yet reaped still counts, so the polling has to let the event loop run.
    QTRY_VERIFY(::kill(pid, 0) != 0); // gone, and reaped by the client's process object
    QVERIFY(client.activateKeyword(QStringLiteral("zoom"), &error));
    QTRY_COMPARE(readAll(input), wire("ActivateKeyword zoom\0\n"));
    // A different id shows that a new process was started for this command.
    QVERIFY(readAll(viewer + QStringLiteral(".pid")).trimmed().toInt() != pid);
}

QTEST_MAIN(tst_ShellPartsDialogs)
#include "tst_shellparts_dialogs.moc"
