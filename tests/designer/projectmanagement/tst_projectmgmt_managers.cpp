/*
 * Tests the designer's real managers, its handling of project files that end too early, and the
 * companion programs it starts. The first two classes register the managers under the fixture's
 * host and then send broadcasts or commands through QHmiProject and ProjectActions. The third puts
 * small shell scripts in a temporary installation directory and reads back the files they leave.
 * The manager list, the installation directory and the program starter are shared within the
 * process, so a test that changes the last two has to put them back. Main runs the three classes
 * one after another.
 */
#include "projectfixture.h"

#include "compileproject.h"
#include "installationdirectory.h"
#include "projectactions.h"
#include "projectmanagers.h"

#include <QtCore/QProcess>
#include <QtCore/QTextStream>

class tst_ProjectManagers : public QObject
{
    Q_OBJECT

private slots:
    void registersTwelveInOrder()
    {
        // The comparison expects exactly twelve names, so the static manager list has to be free
        // of entries from an earlier test when this one registers its own.
        ProjectFixture f;
        QVERIFY(registerProjectManagers(&f.host.parent, &f.host));
        QStringList names;
        for (QHmiProjectManager *manager : std::as_const(QHmiProject::m_managers))
            names.append(manager->name());
        // The order is part of the contract, because broadcasts reach the managers in the order of
        // registration.
        QCOMPARE(names, QStringList({ "rtdb_manager", "screen_manager", "realtime_manager",
                                      "historyrecord_manager", "alarm_manager", "equipment_manager",
                                      "expansionmodule_manager", "paramer_manager", "printer_manager",
                                      "functional_manager", "redundancy_manager", "compileproject_manager" }));
        QCOMPARE(QHmiProject::getManager(QStringLiteral("screen_manager")), QHmiProject::m_managers.at(1));
        // Both sides are brought to the base class pointer so that they can be compared. The check
        // makes sure that the direct pointer and the list entry are one object, not two managers
        // of the same kind.
        QCOMPARE(static_cast<QHmiProjectManager *>(QHmiProject::m_screenManager), QHmiProject::m_managers.at(1));
        QCOMPARE(static_cast<QHmiProjectManager *>(QHmiProject::m_rtdbManager), QHmiProject::m_managers.at(0));
        // The managers are windows as well, so a dynamic cast leads from the manager interface to
        // the widget. Being children of the host's parent widget, they are deleted with it.
        for (QHmiProjectManager *manager : std::as_const(QHmiProject::m_managers))
            QCOMPARE(dynamic_cast<QWidget *>(manager)->parentWidget(), &f.host.parent);
    }

    void showCommandsNeedProject()
    {
        ProjectFixture f;
        QVERIFY(registerProjectManagers(&f.host.parent, &f.host));
        ProjectActions actions(&f.host);
        using Command = void (ProjectActions::*)();
        // Pairs each command with the class name of the window it should open. A new manager needs
        // a line here as well as one in the list of names above.
        const QList<QPair<Command, const char *>> commands = {
            { &ProjectActions::showRtdbManager, "RtdbManager" },
            { &ProjectActions::hmiScreenMgr, "QHmiScreenMgr" },
            { &ProjectActions::showRealManager, "RealTimeDataRecordDialog" },
            { &ProjectActions::showHistoryManager, "HistoryDialog" },
            { &ProjectActions::showAlarmManager, "AlarmManagerDialog" },
            { &ProjectActions::showEquipmentManager, "DeviceDialog" },
            { &ProjectActions::showExpansionManager, "ExpansionModule" },
            { &ProjectActions::showParamManager, "paramer" },
            { &ProjectActions::showPrinterManager, "Printer" },
            { &ProjectActions::showFunctionalManager, "blockDialog" },
            { &ProjectActions::showRedundancyManager, "Redundancy" },
            { &ProjectActions::showCompileManager, "CompileProject" },
        };
        // The first pass runs without a project. The list of opened windows is checked once after
        // all the commands, since a single entry from any of them is enough to fail.
        for (const auto &command : commands)
            (actions.*command.first)();
        QVERIFY(f.dialogClasses.isEmpty());

        f.openProject();
        for (const auto &command : commands) {
            // Cleared before each command so that the comparison also catches a command that opens
            // a second window or the window of another manager.
            f.dialogClasses.clear();
            (actions.*command.first)();
            // The runner closes each window as the user would.
            QCOMPARE(f.dialogClasses, QStringList{ QString::fromLatin1(command.second) });
        }
    }

    void compileSavesOpenScreensFirst()
    {
        ProjectFixture f;
        QVERIFY(registerProjectManagers(&f.host.parent, &f.host));
        ProjectActions actions(&f.host);
        f.openProject()->setModified(true);
        // The file does not exist yet, so finding the screen's text in it later proves that
        // compiling wrote it.
        const QString screen = f.filePath(QStringLiteral("s.xml"));
        f.host.windows << new FakeScreenWindow(&f.core, screen, QStringLiteral("<hmiwidget/>"));
        // The lookup returns the general manager interface, which does not offer compile, hence
        // the cast and the check for null after it.
        auto *compile = dynamic_cast<CompileProject *>(QHmiProject::getManager(QStringLiteral("compileproject_manager")));
        QVERIFY(compile);
        compile->compile();
        QCOMPARE(f.readFile(screen), QByteArray("<hmiwidget/>"));
        // The open screens are not the only thing stored: the project itself was saved too, or its
        // mark would still be set.
        QVERIFY(!f.core.hmiProject()->isModified());
    }

    void clearToolNeedsProject()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        // Works without registered managers, because the clear tool is opened directly and is not
        // one of the twelve. Like them it stays closed until a project is open.
        actions.showclearproManager();
        QVERIFY(f.dialogClasses.isEmpty());
        f.openProject();
        actions.showclearproManager();
        QCOMPARE(f.dialogClasses, QStringList{ QStringLiteral("clearproject") });
    }

    void broadcastsReachEveryManager()
    {
        ProjectFixture f;
        QVERIFY(registerProjectManagers(&f.host.parent, &f.host));
        QHmiProject *project = f.openProject();
        // The order matters: the save writes the files that the load at the end reads back, with a
        // close in between. The test would otherwise show only that the managers can write.
        project->createNewProject();
        project->saveProject();
        QVERIFY(QFileInfo::exists(f.filePath(QStringLiteral("hmiwindow.xml"))));
        QVERIFY(QFileInfo::exists(f.filePath(QStringLiteral("rtdb.xml"))));
        // A project without screens still gets a complete file with an empty root, so that the
        // later load finds valid XML.
        QCOMPARE(f.readFile(QStringLiteral("hmiwindow.xml")),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow/>\n"));
        project->closeProject();
        project->loadProject();
        // The screen list was read back without a complaint.
        for (const QString &text : f.gui->texts())
            QVERIFY2(!text.contains(QStringLiteral("hmiwindow")), qPrintable(text));
    }
};

// Every file of a project that the designer reads, cut short: opening the
// project says so, naming the file and where its reading stopped, and a
// project save (the question answered No, as its default is) leaves the
// file byte for byte as it was, while the other files are saved.
class tst_ProjectFilesNotReadWhole : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useInstalledCatalogues(); }

    void cutFileKeepsItsBytes_data()
    {
        QTest::addColumn<QString>("file");
        // The file cut short; empty: the demo project's file, cut inside the
        // content of its root.
        QTest::addColumn<QByteArray>("cut");
        // Prefix for the handwritten cuts below. The datalog, modules and param texts hold one
        // complete record and then break off inside the next start tag; the fbd and redundancy
        // texts break off inside their first element.
        const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        // These rows leave the content empty, which tells the test to shorten the demo project's
        // own file.
        for (const char *name : { "zqrun.xml", "rtdb.xml", "hmiwindow.xml", "history.xml", "alarm.xml",
                                  "device.xml", "printer.xml" })
            QTest::newRow(name) << QString::fromLatin1(name) << QByteArray();
        QTest::newRow("datalog.xml")
            << "datalog.xml"
            << declaration + "<datalog>\n    <log name=\"level\" period=\"1000\" period_var=\"\" control_var=\"\" "
                             "size=\"100\" source=\"rtdb\" dbname=\"plant\"/>\n    <log name=\"fl";
        QTest::newRow("modules.xml")
            << "modules.xml"
            << declaration + "<modules>\n    <module name=\"m1\" defines=\"\" srcfiles=\"\" params=\"\" enable=\"1\"/>\n"
                             "    <module na";
        QTest::newRow("param.xml")
            << "param.xml"
            << declaration + "<params autosave=\"1\" period=\"500\">\n    <data dbname=\"plant\" dataname=\"level\" "
                             "value=\"1\"/>\n    <data db";
        QTest::newRow("fbd.xml") << "fbd.xml" << declaration + "<fblocks>\n    <fbl";
        QTest::newRow("redundancy.xml")
            << "redundancy.xml" << declaration + "<redundancy>\n    <config type=\"Master\" period=\"10";
    }

    void cutFileKeepsItsBytes()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, cut);
        ProjectFixture f;
        QVERIFY(registerProjectManagers(&f.host.parent, &f.host));
        ProjectActions actions(&f.host);
        const QString demo = qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/samples/demo");
        // The demo project is copied file by file into the temporary directory, so neither the cut
        // nor the save can change the samples. Only plain files are taken; subdirectories are left
        // out.
        for (const QString &name : QDir(demo).entryList(QDir::Files))
            QVERIFY(QFile::copy(demo + QLatin1Char('/') + name, f.filePath(name)));
        if (cut.isEmpty()) {
            const QByteArray whole = f.readFile(file);
            // Skips the XML declaration, finds the '>' that ends the next tag and keeps it with
            // the 19 bytes after it. With a declaration of 38 characters, "?>" is at 36 and the
            // search starts at 38; if the tag ends at index 45, the first 65 bytes remain.
            cut = whole.left(whole.indexOf('>', whole.indexOf("?>") + 2) + 20);
            // If the file were too short to lose anything, the rest of the test would pass without
            // having tested a damaged file.
            QVERIFY(cut.size() < whole.size());
        }
        QVERIFY(f.writeFile(file, cut));
        const QString path = f.filePath(file);

        QString directory = f.dir.path();
        QVERIFY(actions.openHmiProject(directory));
        // Kept aside because the list is cleared before the save, while the message shown at
        // opening is judged only at the end.
        const QStringList atOpen = f.gui->texts();

        f.core.hmiProject()->setModified(true);
        f.gui->shown.clear();
        // No answer is queued, so the question is settled by its default button, which is No. The
        // cut file must then keep its bytes.
        actions.saveProject();
        QCOMPARE(f.readFile(file), cut);
        // Whatever asked or told of the file named it.
        for (const QString &text : f.gui->texts())
            QVERIFY2(text.contains(path), qPrintable(text));
        // The path is escaped because its dots would otherwise match other characters. Exactly one
        // message is allowed at opening, so a file reported by two readers fails here.
        const QRegularExpression named(QRegularExpression::escape(path) + QStringLiteral(" at line \\d+, column \\d+: "));
        QVERIFY2(atOpen.size() == 1 && named.match(atOpen.first()).hasMatch(), qPrintable(atOpen.join('|')));
    }
};

class tst_ProjectCompanions : public QObject
{
    Q_OBJECT

private:
    // A stand-in program that writes its arguments, one per line, and its
    // working directory.
    static void standIn(const QString &directory, const QString &name)
    {
        // The scripts name their output after $0, so it lands beside them in the installation
        // directory. The working directory is written first, and the arguments go to a temporary
        // file that is then renamed. Once the .args file exists, both results are complete, and a
        // waiting test cannot read half of them.
        QFile script(directory + QLatin1Char('/') + name);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\npwd > \"$0.cwd\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                     "mv \"$0.tmp\" \"$0.args\"\n");
        script.close();
        // A newly written file is not executable, and the designer treats such a file as a missing
        // program.
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    static QStringList argsOf(const QString &directory, const QString &name)
    {
        QFile file(directory + QLatin1Char('/') + name + QStringLiteral(".args"));
        // A program that was not started gives this marker, while one started without arguments
        // gives an empty list. Empty parts are skipped to drop the one after the last line break,
        // which also means that an empty argument would not show up.
        if (!file.open(QIODevice::ReadOnly))
            return { QStringLiteral("<not run>") };
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    // Runs after each test function and each data row. The directory set by a test is temporary
    // and gone by then, so it must not stay in force for the next one.
    void cleanup() { installation::setDirectory(QString()); }

    void programsGetTheirArguments()
    {
        ProjectFixture f;
        QTemporaryDir install;
        // All five programs are present, so a program that does not start was held back for want
        // of a project and not because its file was missing.
        for (const char *name : { "ZQRun", "ZQPLCDEV", "ZQDebug", "ZQMonitor", "ZqZud2Ozi" })
            standIn(install.path(), QLatin1String(name));
        installation::setDirectory(install.path());
        ProjectActions actions(&f.host);

        // Without a project only the three tools start.
        actions.showOfflineSim();
        actions.showLadderManager();
        actions.showDebugManager();
        actions.showZqmonitorManager();
        actions.showZud2OziManager();
        // The programs run on their own after the call returns, so the test polls for their files.
        // The two that need a project were requested first and are checked last, which gives a
        // wrong start time to show itself.
        QTRY_VERIFY(QFileInfo::exists(install.filePath(QStringLiteral("ZqZud2Ozi.args"))));
        QTRY_VERIFY(QFileInfo::exists(install.filePath(QStringLiteral("ZQDebug.args"))));
        QTRY_VERIFY(QFileInfo::exists(install.filePath(QStringLiteral("ZQMonitor.args"))));
        QCOMPARE(argsOf(install.path(), QStringLiteral("ZQDebug")), QStringList());
        QVERIFY(!QFileInfo::exists(install.filePath(QStringLiteral("ZQRun.args"))));
        QVERIFY(!QFileInfo::exists(install.filePath(QStringLiteral("ZQPLCDEV.args"))));

        // A directory with blanks and a quote stays one argument.
        const QString directory = f.filePath(QStringLiteral("my \"plant\" one"));
        QDir().mkpath(directory);
        f.openProject(directory);
        actions.showOfflineSim();
        actions.showLadderManager();
        QTRY_VERIFY(QFileInfo::exists(install.filePath(QStringLiteral("ZQRun.args"))));
        QTRY_VERIFY(QFileInfo::exists(install.filePath(QStringLiteral("ZQPLCDEV.args"))));
        QCOMPARE(argsOf(install.path(), QStringLiteral("ZQRun")), QStringList{ directory });
        QCOMPARE(argsOf(install.path(), QStringLiteral("ZQPLCDEV")),
                 QStringList{ QLatin1Char('*') + directory + QStringLiteral("*ladder.xml") });
        QFile cwd(install.filePath(QStringLiteral("ZQRun.cwd")));
        QVERIFY(cwd.open(QIODevice::ReadOnly));
        // The programs run in the installation directory, not in the project's. The canonical path
        // is used because the shell may report the directory with symbolic links resolved, and
        // trimming removes the line break written by pwd.
        QCOMPARE(QString::fromUtf8(cwd.readAll()).trimmed(), QFileInfo(install.path()).canonicalFilePath());
    }

    // A program that is not there is said so, naming where it was looked
    // for; nothing else happens.
    void missingProgramsAreSaidSo()
    {
        ProjectFixture f;
        QTemporaryDir install;
        // An empty temporary directory, so none of the five programs can be found. A project is
        // open as well, otherwise the first two commands would stop before looking for their
        // program.
        installation::setDirectory(install.path());
        f.openProject();
        ProjectActions actions(&f.host);
        using Command = void (ProjectActions::*)();
        const QList<QPair<Command, QString>> commands = {
            { &ProjectActions::showOfflineSim, QStringLiteral("ZQRun") },
            { &ProjectActions::showLadderManager, QStringLiteral("ZQPLCDEV") },
            { &ProjectActions::showDebugManager, QStringLiteral("ZQDebug") },
            { &ProjectActions::showZqmonitorManager, QStringLiteral("ZQMonitor") },
            { &ProjectActions::showZud2OziManager, QStringLiteral("ZqZud2Ozi") },
        };
        for (const auto &command : commands) {
            f.gui->shown.clear();
            (actions.*command.first)();
            QCOMPARE(f.gui->texts(), QStringList{ QStringLiteral("The program %1 is not installed: it was looked for at %2.")
                                                          .arg(command.second, install.filePath(command.second)) });
            QCOMPARE(f.gui->shown.first().title, QStringLiteral("Warning"));
        }
        // A file that cannot be run is not a program either.
        QVERIFY(f.writeFile(install.filePath(QStringLiteral("ZQDebug")), "#!/bin/sh\n"));
        f.gui->shown.clear();
        actions.showDebugManager();
        QCOMPARE(f.gui->shown.size(), 1);
    }

    // The simulation's launcher says when there is no panel runtime behind
    // it; the designer shows its reason once it has ended, and nothing when
    // it ran.
    void simulationWithoutRuntimeIsSaidSo_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("message");
        // Exit code 3 is what makes the designer speak: it shows the script's error output without
        // the line break, or its own sentence if there was none. Code 0 and code 1 stay silent
        // even with error output. Those two scripts also leave a .ran file, as the test has no
        // message to wait for.
        QTest::newRow("no runtime") << QByteArray("#!/bin/sh\necho \"ZQRun: no runtime at /opt/x\" >&2\nexit 3\n")
                                    << "ZQRun: no runtime at /opt/x";
        QTest::newRow("silent") << QByteArray("#!/bin/sh\nexit 3\n") << "The panel runtime is not installed.";
        QTest::newRow("ran") << QByteArray("#!/bin/sh\necho chatter >&2\ntouch \"$0.ran\"\n") << "";
        QTest::newRow("other failure") << QByteArray("#!/bin/sh\necho bad >&2\ntouch \"$0.ran\"\nexit 1\n") << "";
    }

    void simulationWithoutRuntimeIsSaidSo()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, message);
        ProjectFixture f;
        QTemporaryDir install;
        installation::setDirectory(install.path());
        const QString launcher = install.filePath(QStringLiteral("ZQRun"));
        QVERIFY(f.writeFile(launcher, script));
        // The permissions are set after writing; without the execute bit the designer would report
        // a missing program and the row would test the wrong message.
        QFile(launcher).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        f.openProject();
        ProjectActions actions(&f.host);
        actions.showOfflineSim();
        if (message.isEmpty()) {
            QTRY_VERIFY(QFileInfo::exists(launcher + QStringLiteral(".ran")));
            // Its end has been seen when the watching process is gone.
            QTRY_VERIFY(qApp->findChildren<QProcess *>().isEmpty());
            QVERIFY(f.gui->shown.isEmpty());
        } else {
            // The reason appears only once the script has ended and its output has been read, so
            // the test waits for it.
            QTRY_COMPARE(f.gui->texts(), QStringList{ message });
            QCOMPARE(f.gui->shown.first().title, QStringLiteral("Warning"));
        }
    }

    // The launcher that is built is the stand-in's: offline simulation says
    // that the panel runtime is not installed.
    void builtLauncherSaysRuntimeIsMissing()
    {
        const QString bin = QString::fromLocal8Bit(qgetenv("PF_BIN_DIR"));
        // The launcher comes from the build's output directory and may be absent, in which case
        // the test is skipped and not failed.
        if (!QFileInfo(bin + QStringLiteral("/ZQRun")).isExecutable())
            QSKIP("the launchers are not built");
        ProjectFixture f;
        installation::setDirectory(bin);
        f.openProject();
        ProjectActions actions(&f.host);
        actions.showOfflineSim();
        // A built program is started here instead of a short script, so it gets 30 seconds where
        // the plain waiting macros allow five.
        QTRY_COMPARE_WITH_TIMEOUT(f.gui->shown.size(), 1, 30000);
        QVERIFY2(f.gui->texts().first().startsWith(QStringLiteral("ZQRun: The panel runtime is not installed.")),
                 qPrintable(f.gui->texts().first()));
        QVERIFY(f.gui->texts().first().contains(QStringLiteral("libZqRun.so")));
    }

    void ladderFileCreatedOnce()
    {
        ProjectFixture f;
        f.openProject();
        QStringList started;
        // Replaces the real start with a function that notes the program's file name and reports
        // success, so no process runs. It holds a reference to the local list and stays set beyond
        // this object, which is why it is taken out again before the list goes away.
        ProjectActions::setProgramStarter([&started](const QString &program, const QStringList &, const QString &) {
            started.append(QFileInfo(program).fileName());
            return true;
        });
        ProjectActions actions(&f.host);
        actions.showLadderManager();
        const QByteArray empty = f.readFile(QStringLiteral("ladder.xml"));
        QCOMPARE(empty, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ladder/>\n"));
        // Stands for a ladder the user has drawn. The second start must find the file and leave it
        // alone; creating it anew would wipe out that work.
        QVERIFY(f.writeFile(QStringLiteral("ladder.xml"), "<ladder>rungs</ladder>"));
        actions.showLadderManager();
        QCOMPARE(f.readFile(QStringLiteral("ladder.xml")), QByteArray("<ladder>rungs</ladder>"));
        QCOMPARE(started, QStringList({ "ZQPLCDEV", "ZQPLCDEV" }));

        // A star in the directory could not be told from the separators.
        const QString starred = f.filePath(QStringLiteral("a*b"));
        QDir().mkpath(starred);
        f.openProject(starred);
        actions.showLadderManager();
        // The count stays at two from the earlier starts: the editor is not started at all for
        // this directory, since "*a*b*ladder.xml" could be split in more than one way.
        QCOMPARE(started.size(), 2);
        ProjectActions::setProgramStarter({});
    }

    void helpAndAbout()
    {
        ProjectFixture f;
        ProjectActions actions(&f.host);
        actions.helpRequested(QStringLiteral("designer"), QStringLiteral("page.html"));
        // The two arguments become the namespace and the page of a single help address, with a
        // fixed folder between them.
        QCOMPARE(f.host.helpUrls, QStringList{ QStringLiteral("qthelp://designer/doc/page.html") });
        QVERIFY(f.gui->shown.isEmpty());
        // Makes the host report a failure, which has to reach the user under the viewer's title;
        // the successful request before it showed nothing.
        f.host.helpError = QStringLiteral("viewer missing");
        actions.showHelpPage(QStringLiteral("x"));
        QCOMPARE(f.gui->shown.size(), 1);
        QCOMPARE(f.gui->shown.first().title, QStringLiteral("Assistant"));
        QCOMPARE(f.gui->shown.first().text, QStringLiteral("viewer missing"));

        f.gui->shown.clear();
        actions.aboutDesigner();
        QVERIFY(f.gui->shown.isEmpty());
        // The box appears both times, but the extra message follows only when it was accepted, so
        // one text stands against two titles.
        f.host.aboutAccepted = true;
        actions.aboutDesigner();
        QCOMPARE(f.host.aboutTitles, QStringList({ "About", "About" }));
        QCOMPARE(f.gui->texts(), QStringList{ QStringLiteral("Easter Egg") });
    }
};

// QTEST_MAIN serves a single test class, so the three are handed to a helper that runs them in
// this order and whose result becomes the exit code.
int main(int argc, char **argv)
{
    return runTestCases<tst_ProjectManagers, tst_ProjectFilesNotReadWhole, tst_ProjectCompanions>(argc, argv);
}

#include "tst_projectmgmt_managers.moc"
