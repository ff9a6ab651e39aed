/*
 * Drives the project commands of ProjectActions through creating, opening, saving, reloading and
 * editing a project, and checks the outcome in memory, on disk and in what the user was shown.
 * Each test builds its own ProjectFixture, whose host and gui objects record titles, messages and
 * command states. Answers, paths and dialog handlers are queued before the command that consumes
 * them is called, because the command runs its dialogs before it returns. Logging managers show
 * which broadcasts went out and in what order. The panel catalogue is shared by the tests and
 * filled once before them.
 */
#include "projectfixture.h"

#include "panelmodelcatalog.h"
#include "projectactions.h"
#include "projectfile.h"
#include "qhmiprojectdlg.h"

#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTextEdit>

// A manager that logs every broadcast it receives.
class LoggingManager : public QHmiProjectManager
{
public:
    // The log is borrowed, not owned, so the list must be declared before the managers that write
    // to it. Several managers can share one list; each entry starts with the manager's name, which
    // makes the order between them visible, as in "first:create" followed by "second:create".
    LoggingManager(const QString &name, QStringList *log) : m_name(name), m_log(log) { }
    QString name() override { return m_name; }
    void createNewProject(QHmiProject *) override { m_log->append(m_name + QStringLiteral(":create")); }
    // Puts the project's name into the entry, so that a load entry also proves the name had
    // already been read when the managers were told.
    void loadProject(QHmiProject *p) override
    {
        m_log->append(m_name + QStringLiteral(":load:") + p->projectName());
    }
    void saveProject(QHmiProject *) override { m_log->append(m_name + QStringLiteral(":save")); }
    void closeProject(QHmiProject *) override { m_log->append(m_name + QStringLiteral(":close")); }
    int show(int mode) override
    {
        m_log->append(m_name + QStringLiteral(":show:") + QString::number(mode));
        return 1;
    }

private:
    QString m_name;
    QStringList *m_log;
};

// The tests rely on the catalogue order set up in initTestCase: entry 0 is the panel without
// ladder and redundancy, entry 1 the panel with both.
class tst_ProjectLifecycle : public QObject
{
    Q_OBJECT

private:
    // A project directory on disk with its project file.
    QString makeProject(ProjectFixture &f, const QString &name, const QString &model = QString())
    {
        // The QHmiProject here lives only until the return; what remains is the directory with its
        // written project file. Building it does not replace the project open in the core, which
        // lets a test prepare a second directory while another project is open. The model is empty
        // unless the caller gives one.
        const QString directory = f.filePath(name);
        QDir().mkpath(directory);
        QHmiProject project(&f.core);
        project.setProjectPath(directory);
        project.setProjectName(name);
        project.setHmiType(model);
        writeProjectFile(&project);
        return directory;
    }

private slots:
    void initTestCase()
    {
        // Clearing first fixes the positions that tests later select by index in the dialog's
        // machine type box.
        panelModelCatalog.clear();
        PanelModelInfo plain;
        plain.name = QStringLiteral("PlainPanel");
        plain.screen_width = 800;
        plain.screen_height = 480;
        // Starts as a copy, so the two panels differ only in name and in the two capability flags
        // that switch the ladder and redundancy commands.
        PanelModelInfo full = plain;
        full.name = QStringLiteral("FullPanel");
        full.ladder = true;
        full.redundancy = true;
        panelModelCatalog << plain << full;
    }

    void createWritesProjectAndBroadcastsInOrder()
    {
        ProjectFixture f;
        QStringList log;
        // Two managers are registered because one could not show the order of a broadcast. They
        // are stack objects registered by address, so they have to outlive the commands called
        // below.
        LoggingManager first(QStringLiteral("first"), &log), second(QStringLiteral("second"), &log);
        QHmiProject::addManager(&first);
        QHmiProject::addManager(&second);
        ProjectActions actions(&f.host);

        // The handler is installed before createHmiProject, which opens the dialog and runs it to
        // its end. It fills in the fields as a user would and accepts.
        f.onNext<QHmiProjectDlg>([&f](QHmiProjectDlg *dialog) {
            field<QLineEdit>(dialog, "txtProjectName")->setText(QStringLiteral("Plant"));
            field<QTextEdit>(dialog, "txtProjectDesp")->setPlainText(QStringLiteral("Line 1"));
            field<QComboBox>(dialog, "cmbMachType")->setCurrentIndex(0);
            field<QLineEdit>(dialog, "txtIPAddr")->setText(QStringLiteral("10.0.0.7"));
            field<QComboBox>(dialog, "cmbDisplayMode")->setCurrentIndex(1);
            // The path has to be in the queue before selectProjectPath asks for one. The chosen
            // directory is the parent: with the name "Plant" the project ends up in the
            // subdirectory Plant of the fixture's directory.
            f.gui->paths.enqueue(f.dir.path());
            dialog->selectProjectPath();
            dialog->accept();
        });
        actions.createHmiProject();

        QHmiProject *project = f.core.hmiProject();
        QVERIFY(project);
        const QString directory = f.filePath(QStringLiteral("Plant"));
        QCOMPARE(project->projectPath(), directory);
        QCOMPARE(project->hmiType(), QStringLiteral("PlainPanel"));
        QCOMPARE(project->displayMode(), 1);
        // A new project counts as modified although its file has already been written; only the
        // save further down clears the mark.
        QVERIFY(project->isModified());
        QVERIFY(QFileInfo(directory + QStringLiteral("/hisdata")).isDir());
        QVERIFY(QFileInfo(directory + QStringLiteral("/data")).isDir());
        QVERIFY(QFileInfo::exists(directory + QStringLiteral("/zqrun.xml")));
        // The 1 is the index picked in the display mode box, which is kept in this separate file
        // next to the project file.
        QCOMPARE(f.readFile(directory + QStringLiteral("/displaymode.ini")), QByteArray("[display]\nmode=1"));
        QCOMPARE(log, QStringList({ QStringLiteral("first:create"), QStringLiteral("second:create") }));
        QCOMPARE(f.host.recent, QStringList{ directory });
        QCOMPARE(f.host.windowTitle, QStringLiteral("Designer - Plant"));
        QVERIFY(f.host.commandsEnabled);
        // PlainPanel was chosen, and its catalogue entry sets neither flag, so both commands are
        // off while the general project commands are on.
        QVERIFY(!f.host.ladderEnabled);
        QVERIFY(!f.host.redundancyEnabled);

        // The project file reads back what was created.
        QHmiProject reread(&f.core);
        // A second object that knows nothing but the path: the values compared below can only have
        // come from the file.
        reread.setProjectPath(directory);
        QVERIFY(readProjectFile(&reread));
        QCOMPARE(reread.projectName(), QStringLiteral("Plant"));
        QCOMPARE(reread.projectDesp(), QStringLiteral("Line 1"));
        QCOMPARE(reread.defaultIPAddr(), QStringLiteral("10.0.0.7"));

        // Saving broadcasts in registration order and clears the flag.
        log.clear();
        // The create entries were cleared from the log first, so the comparison sees this save's
        // broadcast alone.
        actions.saveProject();
        QCOMPARE(log, QStringList({ QStringLiteral("first:save"), QStringLiteral("second:save") }));
        QVERIFY(!project->isModified());
    }

    void cancelledCreateChangesNothing()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        // Opened beforehand so that the test can tell a cancelled dialog from one that closes the
        // current project first and asks afterwards.
        QHmiProject *open = f.openProject();
        actions.createHmiProject(); // the runner cancels the dialog
        QCOMPARE(f.core.hmiProject(), open);
        QCOMPARE(f.host.projectCloses, 0);
    }

    void openLoadsAndClearsModified()
    {
        ProjectFixture f;
        QStringList log;
        LoggingManager manager(QStringLiteral("m"), &log);
        QHmiProject::addManager(&manager);
        ProjectActions actions(&f.host);
        QString directory = makeProject(f, QStringLiteral("Boiler"), QStringLiteral("FullPanel"));

        // No project is open at this point, so there are no changes to ask about; that is why the
        // list of shown messages has to be empty at the end.
        QVERIFY(actions.openHmiProject(directory));
        QHmiProject *project = f.core.hmiProject();
        QVERIFY(project);
        QCOMPARE(project->projectName(), QStringLiteral("Boiler"));
        QVERIFY(!project->isModified());
        QCOMPARE(log, QStringList{ QStringLiteral("m:load:Boiler") });
        QCOMPARE(f.host.windowTitle, QStringLiteral("Designer - Boiler"));
        // FullPanel carries both flags in the catalogue, the opposite case to the creation test,
        // so opening must have looked the model up.
        QVERIFY(f.host.ladderEnabled);
        QVERIFY(f.host.redundancyEnabled);
        QVERIFY(f.gui->shown.isEmpty());
    }

    void askToSaveAnswers_data()
    {
        // The saved column tells whether the managers received the save broadcast, not whether the
        // files reached the disk. That is why the last row has saved true and opened false.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << true << false << false;
        QTest::newRow("no") << int(QMessageBox::No) << true << true << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true << true << true;
        // A save that could not write the project's files keeps the project
        // open, its changes and its unsaved mark with it.
        QTest::newRow("yes, not written") << int(QMessageBox::Yes) << false << false << true;
    }

    void askToSaveAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, writable);
        QFETCH(bool, opened);
        QFETCH(bool, saved);
        ProjectFixture f;
        QStringList log;
        LoggingManager manager(QStringLiteral("m"), &log);
        QHmiProject::addManager(&manager);
        ProjectActions actions(&f.host);
        QHmiProject *old = f.openProject(makeProject(f, QStringLiteral("Old")));
        if (!writable) {
            // The project is pointed at a directory that is not created, so writing zqrun.xml
            // there fails while the old project stays open in memory.
            old->setProjectPath(f.filePath(QStringLiteral("gone")));
            // Qt Test also fails a test whose expected message does not arrive, so this line
            // checks that the failed write is logged as well as keeping the output quiet.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("zqrun.xml could not be written")));
        }
        // Without the modified mark there would be no question to answer.
        old->setModified(true);
        QString directory = makeProject(f, QStringLiteral("New"));

        // Queued before the call because openHmiProject asks its question and reads the answer
        // before it returns.
        f.gui->answers.enqueue(QMessageBox::StandardButton(answer));
        // Cancel still reports success to the caller.
        QVERIFY(actions.openHmiProject(directory));
        // One message is the save question. In the row that cannot write, the report of the failed
        // save follows it, at index 1.
        QCOMPARE(f.gui->shown.size(), writable ? 1 : 2);
        if (!writable) {
            QCOMPARE(f.gui->shown.at(1).title, QStringLiteral("Project"));
            QVERIFY2(f.gui->shown.at(1).text.contains(f.filePath(QStringLiteral("gone/zqrun.xml"))),
                     qPrintable(f.gui->shown.at(1).text));
            QVERIFY(old->isModified());
        }
        QCOMPARE(f.gui->shown.first().text, QStringLiteral("Are you sure to save current project?"));
        QCOMPARE(f.gui->shown.first().buttons,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (opened)
            QCOMPARE(f.core.hmiProject()->projectName(), QStringLiteral("New"));
        else
            QCOMPARE(f.core.hmiProject(), old);
        // The broadcast goes out even when the project file cannot be written, whereas the close
        // broadcast goes out only if the new project really takes over. For "yes, not written" the
        // log therefore holds m:save but not m:close.
        QCOMPARE(log.contains(QStringLiteral("m:save")), saved);
        QCOMPARE(log.contains(QStringLiteral("m:close")), opened);
    }

    void openWithoutProjectFileKeepsOpenProject()
    {
        ProjectFixture f;
        QStringList log;
        LoggingManager manager(QStringLiteral("m"), &log);
        QHmiProject::addManager(&manager);
        ProjectActions actions(&f.host);
        // The fixture's own openProject sends no broadcast; the log is expected to be empty at the
        // end although the manager is already registered here.
        QHmiProject *old = f.openProject(makeProject(f, QStringLiteral("Old")));
        QString empty = f.filePath(QStringLiteral("empty"));
        // The directory exists and only the project file is absent, so the failure comes from
        // opening the file and not from a wrong path.
        QDir().mkpath(empty);

        QVERIFY(!actions.openHmiProject(empty));
        // The message names the project file and the system's reason.
        QCOMPARE(f.gui->texts(), QStringList{ QStringLiteral("Can't open project!\nCan't open file: %1/zqrun.xml: "
                                                             "No such file or directory").arg(empty) });
        // The open project was neither closed nor replaced.
        QCOMPARE(f.core.hmiProject(), old);
        // Neither a load nor a close was broadcast, which means the new project's file is tried
        // before the current project is touched.
        QVERIFY(log.isEmpty());
    }

    // A project file cut short opens with what was read, says so naming the
    // file and the place, and is not written over by a save unless the user
    // says so; the display-mode file is left with it.
    void truncatedProjectFileOpensWhatWasRead()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        QString directory = f.filePath(QStringLiteral("cut"));
        QDir().mkpath(directory);
        // The text breaks off in the middle of an attribute name on its fourth line. The root's
        // attributes and the slaveip element before it are complete, so the name and the address
        // can still be read.
        const QByteArray cut = "<?xml version=\"1.0\"?>\n<zqrun name=\"Cut\" description=\"d\" devicename=\"FullPanel\">\n"
                               "    <slaveip addr=\"10.0.0.5\"/>\n    <compile defines=\"-DX\" li";
        QVERIFY(f.writeFile(directory + QStringLiteral("/zqrun.xml"), cut));
        QVERIFY(f.writeFile(directory + QStringLiteral("/displaymode.ini"), "[display]\nmode=1"));
        QVERIFY(actions.openHmiProject(directory));
        QCOMPARE(f.core.hmiProject()->projectPath(), directory);
        QCOMPARE(f.core.hmiProject()->projectName(), QStringLiteral("Cut"));
        QCOMPARE(f.core.hmiProject()->defaultIPAddr(), QStringLiteral("10.0.0.5"));
        // The column is the length of the unfinished line: four blanks, the 22 characters up to
        // the end of the defines value, one blank and "li" make 29.
        const QString place = QStringLiteral("%1/zqrun.xml at line 4, column 29: Premature end of document.").arg(directory);
        QCOMPARE(f.gui->shown.size(), 1);
        QVERIFY2(f.gui->shown.first().text.contains(place), qPrintable(f.gui->shown.first().text));

        // Gives the save something that differs from the file, so that writing it would be noticed
        // both in the refused save and in the confirmed one.
        f.core.hmiProject()->setProjectDesp(QStringLiteral("changed"));
        f.gui->shown.clear();
        f.gui->answers.enqueue(QMessageBox::No);
        // Answering No makes the save report failure. Both files must keep their bytes and the
        // project its modified mark, otherwise the user would believe the change was stored.
        QVERIFY(!actions.saveProject());
        QCOMPARE(f.gui->shown.size(), 2); // the question, then the save's report
        QVERIFY2(f.gui->shown.first().text.contains(directory + QStringLiteral("/zqrun.xml")),
                 qPrintable(f.gui->shown.first().text));
        QCOMPARE(f.readFile(directory + QStringLiteral("/zqrun.xml")), cut);
        QCOMPARE(f.readFile(directory + QStringLiteral("/displaymode.ini")), QByteArray("[display]\nmode=1"));
        QVERIFY(f.core.hmiProject()->isModified());

        f.gui->shown.clear();
        // With the user's consent the file is replaced by what is in memory, including the new
        // description; the part that could not be read is not brought back.
        f.gui->answers.enqueue(QMessageBox::Yes);
        QVERIFY(actions.saveProject());
        QVERIFY(f.readFile(directory + QStringLiteral("/zqrun.xml")).contains("description=\"changed\""));
    }

    void passwordSurvivesProjectFile()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        QString directory = makeProject(f, QStringLiteral("Locked"));
        QVERIFY(actions.openHmiProject(directory));
        f.core.hmiProject()->setProjectPassword(QStringLiteral("s3cret"));
        actions.saveProject();
        // The file must not hold the password in plain text, yet reading it has to return the same
        // password. The stored form therefore has to be reversible; a one-way hash would fail the
        // last comparison.
        QVERIFY(!f.readFile(directory + QStringLiteral("/zqrun.xml")).contains("s3cret"));
        QHmiProject reread(&f.core);
        reread.setProjectPath(directory);
        QVERIFY(readProjectFile(&reread));
        QCOMPARE(reread.projectPassword(), QStringLiteral("s3cret"));
    }

    void recentEntryOfMissingProjectRefreshesMenu()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        QAction entry;
        // The directory travels in the action's icon text, so the test triggers the action as the
        // menu would instead of calling the slot itself.
        entry.setIconText(f.filePath(QStringLiteral("gone")));
        connect(&entry, &QAction::triggered, &actions, &ProjectActions::openRecentProject);
        entry.trigger();
        QCOMPARE(f.host.recentRefreshes, 1);

        const QString directory = makeProject(f, QStringLiteral("Kept"));
        entry.setIconText(directory);
        entry.trigger();
        // The counter adds up over the test. Still 1 here means that the successful opening caused
        // no refresh and only the missing project did.
        QCOMPARE(f.host.recentRefreshes, 1);
        QCOMPARE(f.core.hmiProject()->projectName(), QStringLiteral("Kept"));
    }

    void openProjectWithChooserAsksOnce()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        f.openProject(makeProject(f, QStringLiteral("Old")))->setModified(true);
        const QString directory = makeProject(f, QStringLiteral("Chosen"));
        // One answer and one path are queued. The chooser does not count as a shown message, so a
        // size of 1 below proves that the question about unsaved changes was not repeated when the
        // chosen project was opened.
        f.gui->answers.enqueue(QMessageBox::No);
        f.gui->paths.enqueue(directory);
        actions.openProject();
        QCOMPARE(f.gui->shown.size(), 1);
        QCOMPARE(f.core.hmiProject()->projectName(), QStringLiteral("Chosen"));
    }

    void reloadDiscardsOrKeepsChanges()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        QString directory = makeProject(f, QStringLiteral("Reloaded"));
        QVERIFY(actions.openHmiProject(directory));
        QHmiProject *project = f.core.hmiProject();
        // Changes the name in memory only; the file still says "Reloaded", which tells a real
        // reload from one that did nothing.
        project->setProjectName(QStringLiteral("Changed"));

        f.gui->answers.enqueue(QMessageBox::Cancel);
        actions.reloadProject();
        // Comparing the pointers shows that a cancelled reload keeps the very same object and not
        // just an equal one.
        QCOMPARE(f.core.hmiProject(), project);
        QCOMPARE(project->projectName(), QStringLiteral("Changed"));

        f.gui->answers.enqueue(QMessageBox::Ok);
        actions.reloadProject();
        // The project is fetched from the core again because a reload may put a new object in
        // place; the earlier pointer is not used after this point.
        QCOMPARE(f.core.hmiProject()->projectName(), QStringLiteral("Reloaded"));
        QVERIFY(!f.core.hmiProject()->isModified());
        QCOMPARE(f.gui->texts().last(),
                 QStringLiteral("Are you sure to reload current project,your changes will be lost?"));
        // One question for each of the two reloads. The usual offer to save would have added a
        // third.
        QCOMPARE(f.gui->shown.size(), 2);
    }

    void uploadIntoOwnDirectoryAsksNothing()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        QString directory = makeProject(f, QStringLiteral("Panel"));
        QVERIFY(actions.openHmiProject(directory));
        // The project has unsaved changes, yet loading into its own directory asks nothing and
        // drops them: the mark is gone afterwards because the project was read again from disk.
        f.core.hmiProject()->setModified(true);
        actions.loadUpdateProject(directory);
        QVERIFY(f.gui->shown.isEmpty());
        QVERIFY(!f.core.hmiProject()->isModified());

        QString other = makeProject(f, QStringLiteral("Other"));
        f.core.hmiProject()->setModified(true);
        f.gui->answers.enqueue(QMessageBox::No);
        actions.loadUpdateProject(other);
        QCOMPARE(f.gui->shown.size(), 1);
        // There is no Cancel button, unlike the question asked when a project is opened, so the
        // user can choose whether to save but cannot stop the load.
        QCOMPARE(f.gui->shown.first().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(f.core.hmiProject()->projectName(), QStringLiteral("Other"));
    }

    void modifyAppliesValuesOnly()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        QString directory = makeProject(f, QStringLiteral("Mod"), QStringLiteral("PlainPanel"));
        QVERIFY(actions.openHmiProject(directory));
        const QByteArray fileBefore = f.readFile(directory + QStringLiteral("/zqrun.xml"));
        // A failed check inside the handler returns from the handler alone, before accept, and so
        // leaves the dialog unaccepted. The path button is disabled because an existing project
        // cannot be moved here.
        f.onNext<QHmiProjectDlg>([](QHmiProjectDlg *dialog) {
            QCOMPARE(field<QLineEdit>(dialog, "txtProjectName")->text(), QStringLiteral("Mod"));
            QVERIFY(!field<QWidget>(dialog, "btnSelectPath")->isEnabled());
            field<QLineEdit>(dialog, "txtProjectName")->setText(QStringLiteral("Renamed"));
            field<QComboBox>(dialog, "cmbMachType")->setCurrentIndex(1);
            dialog->accept();
        });
        actions.modifyHmiProject();
        QHmiProject *project = f.core.hmiProject();
        QCOMPARE(project->projectName(), QStringLiteral("Renamed"));
        QCOMPARE(project->hmiType(), QStringLiteral("FullPanel"));
        QCOMPARE(project->projectPath(), directory);
        QVERIFY(project->isModified());
        // No file written, commands and title not refreshed.
        QCOMPARE(f.readFile(directory + QStringLiteral("/zqrun.xml")), fileBefore);
        // The model is now FullPanel, which has the ladder flag, but the command still shows the
        // state of PlainPanel from the opening.
        QVERIFY(!f.host.ladderEnabled);
        QCOMPARE(f.host.windowTitle, QStringLiteral("Designer - Mod"));
    }

    void saveStopsAtCancelledScreen()
    {
        ProjectFixture f;
        QStringList log;
        LoggingManager manager(QStringLiteral("m"), &log);
        QHmiProject::addManager(&manager);
        ProjectActions actions(&f.host);
        QString directory = makeProject(f, QStringLiteral("Three"));
        QVERIFY(actions.openHmiProject(directory));
        f.core.hmiProject()->setModified(true);
        // The middle window has no file name, which forces a name dialog between two windows that
        // could be saved without one. The order of the list decides which of them are written:
        // a.xml before the cancel, c.xml not after it.
        f.host.windows << new FakeScreenWindow(&f.core, directory + QStringLiteral("/a.xml"), QStringLiteral("<a/>"))
                       << new FakeScreenWindow(&f.core, QString(), QStringLiteral("<b/>"))
                       << new FakeScreenWindow(&f.core, directory + QStringLiteral("/c.xml"), QStringLiteral("<c/>"));
        // The unsaved second screen asks for a name: cancelled.
        actions.saveProject();
        QCOMPARE(f.readFile(directory + QStringLiteral("/a.xml")), QByteArray("<a/>"));
        QVERIFY(!QFileInfo::exists(directory + QStringLiteral("/c.xml")));
        QCOMPARE(f.host.statusMessages, QStringList{ QStringLiteral("Saved a.xml.") });
        // Cancelling the name dialog stops only the remaining screens. The managers were still
        // told to save and the project's mark is cleared.
        QVERIFY(log.contains(QStringLiteral("m:save")));
        QVERIFY(!f.core.hmiProject()->isModified());
    }

    void projectCommandsFollowProject()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        actions.hmiProjectChanged();
        QVERIFY(!f.host.commandsEnabled);
        // A model missing from the catalogue gets both commands, whereas a catalogued model
        // without the flags, such as PlainPanel, gets neither.
        f.openProject()->setHmiType(QStringLiteral("NotCatalogued"));
        actions.hmiProjectChanged();
        QVERIFY(f.host.commandsEnabled);
        QVERIFY(f.host.ladderEnabled);
        QVERIFY(f.host.redundancyEnabled);
    }
};

// Creates the application object that the widgets need and runs the tests. The class with Q_OBJECT
// is defined in a source file, so its moc output has to be included below.
QTEST_MAIN(tst_ProjectLifecycle)
#include "tst_projectmgmt_lifecycle.moc"
