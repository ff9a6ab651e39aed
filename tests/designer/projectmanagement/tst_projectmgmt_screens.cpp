/*
 * Exercises opening, saving, importing and backing up screen files through ProjectActions, with a
 * ProjectFixture standing in for the user and the host. Tests queue chooser paths, message answers
 * and dialog clicks on the fixture before the call that consumes them, because the dialogs come up
 * inside that call. Results are then read from two sides: the files on disk, and the counters and
 * lists that the fake host and gui record. The backup tests also share a directory below the home
 * directory, which is wiped before each test.
 */
#include "projectfixture.h"

#include "importdialog.h"
#include "projectactions.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

// Qt Test runs the private slots as test cases, so a helper that is not a test must stay out of
// that section. Tests declare the fixture before ProjectActions, which is given the address of
// f.host; reverse destruction order then keeps the host alive for as long as the actions object.
class tst_ProjectScreens : public QObject
{
    Q_OBJECT

private:
    QString backupRoot() const { return QDir::homePath() + QStringLiteral("/.zqdev"); }

private slots:
    // Runs before every test and every data row. It deletes the whole directory tree, so a backup
    // left by an earlier test cannot satisfy or break a later check, such as the one that nothing
    // is created when no window is open.
    void init() { QDir(backupRoot()).removeRecursively(); }

    void openActivatesOpenWindow()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        const QString path = f.filePath(QStringLiteral("main.xml"));
        QVERIFY(f.writeFile(path, "<hmiwidget/>"));
        QVERIFY(actions.openScreenFile(path));
        QCOMPARE(f.host.windows.size(), 1);
        QCOMPARE(actions.screenOpenDirectory(), f.dir.path());
        // Opening the same path again must only activate the existing window: the window count and
        // the opened list stay at 1 while activations goes up to 1.
        QVERIFY(actions.openScreenFile(path));
        QCOMPARE(f.host.windows.size(), 1);
        QCOMPARE(f.host.activations, 1);
        QCOMPARE(f.host.opened.size(), 1);
    }

    // Walks through the answers to the read error in turn: cancel, update with the chooser
    // cancelled, update with a usable file, and new window. Only the third returns true, since it
    // alone ends with a screen file opened.
    void readErrorChoices()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        const QString missing = f.filePath(QStringLiteral("missing.xml"));
        const QString other = f.filePath(QStringLiteral("sub/other.xml"));
        QDir().mkpath(f.filePath(QStringLiteral("sub")));
        QVERIFY(f.writeFile(other, "<hmiwidget/>"));

        f.clickNext(QStringLiteral("Cancel"));
        QVERIFY(!actions.openScreenFile(missing));

        // No path is queued here, so the chooser that follows Update comes back empty and the open
        // fails.
        f.onNextDialog([](QDialog *box) {
            QVERIFY(static_cast<QMessageBox *>(box)->text().contains(QStringLiteral("could not be opened")));
            clickButton(box, QStringLiteral("&Update"));
        });
        QVERIFY(!actions.openScreenFile(missing)); // chooser cancelled
        QCOMPARE(f.gui->chooserCaptions, QStringList{ QStringLiteral("Open window") });

        f.clickNext(QStringLiteral("&Update"));
        f.gui->paths.enqueue(other);
        QVERIFY(actions.openScreenFile(missing));
        QCOMPARE(f.host.windows.size(), 1);
        // The remembered directory follows the file that was really opened, sub/other.xml, not the
        // missing one that was asked for.
        QCOMPARE(actions.screenOpenDirectory(), f.filePath(QStringLiteral("sub")));

        f.clickNext(QStringLiteral("&New Window"));
        QVERIFY(!actions.openScreenFile(missing));
        QCOMPARE(f.host.newFormDialogs, 1);
        // An empty queue proves that each prepared click met a dialog.
        QVERIFY(f.actions.isEmpty());
    }

    void saveAsNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "Main" << "Main.xml";
        QTest::newRow("trailing dot") << "Main." << "Main.";
        // Only a name without any dot gains .xml; a trailing dot or a different suffix leaves the
        // typed name as it is.
        QTest::newRow("other suffix") << "Main.txt" << "Main.txt";
    }

    void saveAsNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        ProjectFixture f;
        ProjectActions actions(&f.host);
        // An empty file name makes the plain save go through the chooser, which is where the typed
        // name comes in.
        FakeScreenWindow window(&f.core, QString(), QStringLiteral("<hmiwidget/>"));
        f.gui->paths.enqueue(f.filePath(typed));
        QVERIFY(actions.saveFormWindow(&window));
        QCOMPARE(window.fileName(), f.filePath(written));
        QCOMPARE(f.readFile(written), QByteArray("<hmiwidget/>"));
        QCOMPARE(actions.screenSaveDirectory(), f.dir.path());
        QVERIFY(!window.isDirty());
        QCOMPARE(f.host.savedMarks, 1);
        QCOMPARE(f.host.backupRemovals.size(), 1);
    }

    void saveAsAsksBeforeReplacing()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        QVERIFY(f.writeFile(QStringLiteral("taken.xml"), "old"));
        FakeScreenWindow window(&f.core, QString(), QStringLiteral("new"));
        // Two paths for one save: answering No to replacing the first brings the chooser back for
        // the second. The existence check uses the completed name, so typing "taken" already
        // collides with taken.xml.
        f.gui->paths << f.filePath(QStringLiteral("taken")) << f.filePath(QStringLiteral("free"));
        f.gui->answers.enqueue(QMessageBox::No);
        QVERIFY(actions.saveFormWindowAs(&window));
        QCOMPARE(f.gui->texts(), QStringList{ QStringLiteral("taken.xml already exists.\nDo you want to replace it?") });
        QCOMPARE(f.readFile(QStringLiteral("taken.xml")), QByteArray("old"));
        QCOMPARE(f.readFile(QStringLiteral("free.xml")), QByteArray("new"));

        f.gui->paths << f.filePath(QStringLiteral("taken.xml"));
        f.gui->answers.enqueue(QMessageBox::Yes);
        QVERIFY(actions.saveFormWindowAs(&window));
        QCOMPARE(f.readFile(QStringLiteral("taken.xml")), QByteArray("new"));

        // With no path left the chooser counts as cancelled, and the save reports false.
        f.gui->paths.clear();
        QVERIFY(!actions.saveFormWindowAs(&window));
    }

    void overwriteKeepsNoBackupCopy()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        const QString path = f.filePath(QStringLiteral("screen.xml"));
        QVERIFY(f.writeFile(path, "before"));
        // Occupies the first backup name, so the copy made during the overwrite has to move on to
        // .bak1. That copy is gone after a successful write, while the existing .bak keeps its
        // content.
        QVERIFY(f.writeFile(path + QStringLiteral(".bak"), "someone's"));
        FakeScreenWindow window(&f.core, path, QStringLiteral("line1\nline2\n"));
        window.setLineTerminatorMode(qdesigner_internal::FormWindowBase::CRLFLineTerminator);
        QVERIFY(actions.writeFormFile(&window, path));
        QCOMPARE(f.readFile(path), QByteArray("line1\r\nline2\r\n"));
        QCOMPARE(f.host.backupCopies, QStringList{ path + QStringLiteral(".bak1") });
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".bak1")));
        QCOMPARE(f.readFile(path + QStringLiteral(".bak")), QByteArray("someone's"));
    }

    void unopenableFileChoices()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        // The parent directory nodir is never created, so opening this file for writing fails.
        const QString bad = f.filePath(QStringLiteral("nodir/screen.xml"));
        FakeScreenWindow window(&f.core, bad, QStringLiteral("<hmiwidget/>"));

        f.onNextDialog([](QDialog *box) {
            QCOMPARE(static_cast<QMessageBox *>(box)->text(), QStringLiteral("Could not open file"));
            clickButton(box, QStringLiteral("Cancel"));
        });
        QVERIFY(!actions.saveFormWindow(&window));

        const QString good = f.filePath(QStringLiteral("elsewhere.xml"));
        f.clickNext(QStringLiteral("Select New File"));
        f.gui->paths.enqueue(good);
        QVERIFY(actions.saveFormWindow(&window));
        QCOMPARE(window.fileName(), good);
        QCOMPARE(f.readFile(good), QByteArray("<hmiwidget/>"));
        QCOMPARE(f.gui->chooserCaptions.last(), QStringLiteral("Save Form As"));
    }

    void statusMessages()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        const QString path = f.filePath(QStringLiteral("a.xml"));
        QVERIFY(f.writeFile(path, "<x/>"));
        QVERIFY(actions.openScreenFile(path));
        actions.saveForm();
        f.gui->paths.enqueue(f.filePath(QStringLiteral("b.xml")));
        actions.saveFormAs();
        // A plain save reports the bare file name, whereas Save As reports the full path.
        QCOMPARE(f.host.statusMessages,
                 QStringList({ QStringLiteral("Saved a.xml."),
                               QStringLiteral("Saved %1.").arg(f.filePath(QStringLiteral("b.xml"))) }));
    }

    void importOpensChosenFile()
    {
        ProjectFixture f;
        f.openProject();
        ProjectActions actions(&f.host);
        const QString outside = f.filePath(QStringLiteral("lying.xml"));
        QVERIFY(f.writeFile(outside, "<hmiwidget/>"));
        f.onNext<import>([&f, outside](import *dialog) {
            field<QCheckBox>(dialog, "importDisplayOnStart")->setChecked(false);
            // The path must be queued before fileview(), which takes it from the chooser; Accept()
            // then lets slotOpenForm() go on to open it.
            f.gui->paths.enqueue(outside);
            dialog->fileview();
            dialog->Accept();
        });
        actions.slotOpenForm();
        QCOMPARE(f.host.opened, QStringList{ outside });
    }

    void backupWritesEveryOpenScreen()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        // 180000 ms is three minutes between automatic backups.
        QCOMPARE(actions.backupTimer()->interval(), 180000);
        QVERIFY(actions.backupTimer()->isActive());

        actions.backupForms();
        QVERIFY(!QFileInfo::exists(backupRoot())); // nothing open, nothing created

        auto *saved = new FakeScreenWindow(&f.core, f.filePath(QStringLiteral("one.xml")),
                                           QStringLiteral("not xml < at all"));
        auto *unsaved = new FakeScreenWindow(&f.core, QString(), QStringLiteral("<hmiwidget/>"));
        unsaved->title = QStringLiteral("untitled 2");
        f.host.windows << saved << unsaved;

        // The tick comes from the timer itself.
        actions.backupTimer()->setInterval(0);
        QTRY_COMPARE(f.host.backupListWrites, 1);
        actions.backupTimer()->stop();

        const QString backup = actions.backupDirectory();
        QCOMPARE(backup, QDir::homePath() + QStringLiteral("/.zqdev/backup"));
        QCOMPARE(QDir(backup).entryList(QDir::Files),
                 QStringList({ QStringLiteral("backup0.bak"), QStringLiteral("backup1.bak") }));
        QVERIFY(QDir(actions.backupTempDirectory()).entryList(QDir::Files).isEmpty());
        QCOMPARE(f.readFile(backup + QStringLiteral("/backup0.bak")), QByteArray("not xml < at all"));
        // The list maps a window to its backup file, keyed by file name, or by title when the
        // window has none. The numbers follow window order, so "untitled 2", second in the list,
        // gets backup1.bak.
        QCOMPARE(f.host.backupList.value(f.filePath(QStringLiteral("one.xml"))),
                 backup + QStringLiteral("/backup0.bak"));
        QCOMPARE(f.host.backupList.value(QStringLiteral("untitled 2")), backup + QStringLiteral("/backup1.bak"));

        // With one window left, the next backup must also remove the now stale backup1.bak.
        f.host.closeScreenWindow(unsaved);
        actions.backupForms();
        QCOMPARE(QDir(backup).entryList(QDir::Files), QStringList{ QStringLiteral("backup0.bak") });
        QCOMPARE(f.host.backupList.size(), 1);
    }

    void backupDirectoryThatCannotBeMade()
    {
        ProjectFixture f;
        const QByteArray home = qgetenv("HOME");
        const QString blocker = f.filePath(QStringLiteral("home-is-a-file"));
        QVERIFY(f.writeFile(blocker, "x"));
        // On Unix QDir::homePath() follows HOME. Pointing it at a regular file means no directory
        // can be created beneath it, so the backup must warn and write no list.
        qputenv("HOME", blocker.toLocal8Bit());
        ProjectActions actions(&f.host);
        f.host.windows << new FakeScreenWindow(&f.core, f.filePath(QStringLiteral("a.xml")), QStringLiteral("<a/>"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("The backup directory .* could not be created.")));
        actions.backupForms();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the later tests with the altered home.
        qputenv("HOME", home);
        QCOMPARE(f.host.backupListWrites, 0);
    }

    void backupRewritesResourceLocations()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        QVERIFY(actions.ensureBackupDirectories());
        FakeScreenWindow window(&f.core, f.filePath(QStringLiteral("s.xml")),
                                QStringLiteral("<hmiwidget><resources><include location=\"img/a.qrc\"/>"
                                               "</resources></hmiwidget>"));
        const QString text = actions.fixBackupResourcePaths(&window, actions.backupDirectory());
        // The location is relative to the screen's own directory, so it has to be re-expressed
        // from the backup directory. With home /h and the screen in /t, img/a.qrc becomes
        // ../../../t/img/a.qrc as seen from /h/.zqdev/backup.
        const QString expected = QDir(actions.backupDirectory()).relativeFilePath(f.filePath(QStringLiteral("img/a.qrc")));
        QVERIFY2(text.contains(QStringLiteral("location=\"%1\"").arg(expected)), qPrintable(text));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file
// rather than in a header.
QTEST_MAIN(tst_ProjectScreens)
#include "tst_projectmgmt_screens.moc"
