// The download and the run monitor from the installation the build makes:
// its packing tool, its stop package and its monitor package, sent to a
// fake panel on 127.0.0.1; and what the user is told when an installation
// file is missing or cannot be read.

#include "downloaddialog.h"
#include "installationdirectory.h"
#include "monitoringdialog.h"
#include "transferfixture.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtTest/QSignalSpy>

#include <memory>

namespace {

// Upper limit in milliseconds for waits on real processes and on the fake panel. A wait ends as
// soon as its condition holds, so only a failing test takes this long.
const int Slow = 30000;

// The folder comes from the environment, so the caller of the test program has to set it. When the
// variable is unset the string is empty, and the package paths below then start at the file system
// root.
QString builtInstallation()
{
    return qEnvironmentVariable("PF_BIN_DIR");
}

// The "update.ini" of an update package (a gzip compressed tar archive),
// as key=value lines of its [update] section; empty when it has none.
QStringList updateDescription(const QByteArray &package)
{
    // tar needs a file to read, so the bytes go through a temporary folder that disappears again
    // on return.
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("package.zqp"));
    TransferFixture::writeFile(path, package);
    QProcess tar;
    // -O writes the member to standard output, so nothing is unpacked to disk. The f has to stand
    // last in the option group because the next argument is its archive path.
    tar.start(QStringLiteral("tar"), { QStringLiteral("-xzOf"), path, QStringLiteral("update.ini") });
    // waitForFinished() is also false when tar could not be started, and the exit code is nonzero
    // when the archive is damaged or holds no such member. Both cases give an empty list.
    if (!tar.waitForFinished(Slow) || tar.exitCode() != 0)
        return {};
    QStringList entries;
    bool inSection = false;
    for (QString line : QString::fromUtf8(tar.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        // Each header line switches the state, so a later section ends the collecting: of
        // "[update]", "type=stop", "[other]", "x=1" only "type=stop" is returned. Spaces around
        // "=" are kept, so "type = stop" would not equal "type=stop".
        if (line.startsWith(QLatin1Char('[')))
            inSection = line == QLatin1String("[update]");
        else if (inSection)
            entries.append(line);
    }
    return entries;
}

QStringList received(const FakePanel &panel)
{
    // The conversion to QStringList lets QCOMPARE show the events that differ when a test fails.
    QStringList events;
    for (const std::string &event : panel.events())
        events.append(QString::fromStdString(event));
    return events;
}

} // namespace

// The tests for working transfers and for the unreachable panel point the installation at the
// built folder. The tests for missing files and for the working folder use the fixture's own
// installation folder instead, where they can remove or replace files without touching the build.
class TestTransferInstallation : public QObject
{
    Q_OBJECT

private slots:
    void installedPackagesSayWhatTheyAsk_data();
    void installedPackagesSayWhatTheyAsk();
    void downloadReachesPanel();
    void runMonitorReachesPanel();
    void noPanelOnTheAddress();
    void missingInstallationFile_data();
    void missingInstallationFile();
    void toolsRunInTheProjectFolder_data();
    void toolsRunInTheProjectFolder();
};

void TestTransferInstallation::installedPackagesSayWhatTheyAsk_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("asks");

    // The "asks" column lists lines that must be present; a package may describe more than these.
    QTest::newRow("stop package") << "killprog.zqp" << QStringList { "type=stop", "target=runtime" };
    QTest::newRow("monitor package") << "zqmon.zqp" << QStringList { "type=start", "target=monitor", "port=8103" };
}

void TestTransferInstallation::installedPackagesSayWhatTheyAsk()
{
    QFETCH(QString, package);
    QFETCH(QStringList, asks);

    const QStringList description
            = updateDescription(TransferFixture::readFile(builtInstallation() + QLatin1Char('/') + package));
    // Entries are compared as whole lines, so "port=8103" does not match "port=81030". The message
    // shows the complete description found.
    for (const QString &entry : asks)
        QVERIFY2(description.contains(entry), qPrintable(entry + QStringLiteral(" in ") + description.join(' ')));
    // The pattern wants at least one character after the "=", so an empty description fails as
    // well.
    QVERIFY(!description.filter(QRegularExpression(QStringLiteral("^description=.+"))).isEmpty());
}

// Packing with the installed tool and downloading with the installed stop
// package: the panel receives the stop package, then the project package.
void TestTransferInstallation::downloadReachesPanel()
{
    TransferFixture fixture;
    installation::setDirectory(builtInstallation());
    // The project gets a library and a project file as input for the packing tool, which runs for
    // real here.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("libhmiuserfun.so")), "library");
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("zqrun.xml")), "<project/>");
    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    // Packing goes on while the event loop runs; this macro keeps the loop going until the dialog
    // reports a result, good or bad. The text is compared afterwards, so a failure shows up at
    // once and not as a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Create package successful!" });
    // The next wait ends at the first recorded message. With the packing message still in the list
    // it would end at once, before the download has done anything.
    fixture.gui->shown.clear();

    click(&dialog, "downloadButton");
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Download project successful!" });
    // The order matters: the stop package has to arrive first, and the panel is probed before the
    // project package follows.
    QCOMPARE(received(fixture.panel),
             (QStringList { "model", "put /tmp/killprog.zqp", "probe", "put /tmp/zqupdate.zqp" }));
    // The packages are in order of arrival: index 0 is the stop package, index 1 the project
    // package. The event list checked above proves that both exist.
    const std::vector<FakePanel::Put> puts = fixture.panel.puts();
    QCOMPARE(QByteArray::fromStdString(puts[0].content),
             TransferFixture::readFile(builtInstallation() + QStringLiteral("/killprog.zqp")));
    QVERIFY(updateDescription(QByteArray::fromStdString(puts[0].content)).contains(QStringLiteral("type=stop")));
    // The reference is the package that the packing step left in the project's download folder.
    QCOMPARE(QByteArray::fromStdString(puts[1].content),
             TransferFixture::readFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp"))));
}

void TestTransferInstallation::runMonitorReachesPanel()
{
    TransferFixture fixture;
    installation::setDirectory(builtInstallation());
    MonitoringDialog dialog(fixture.project);
    dialog.show();
    click(&dialog, "startMonButton");
    QLineEdit *total = child<QLineEdit>(&dialog, "totalMemEdit");
    // The total can only be shown once the monitor has been sent and the panel has answered, so
    // this one wait covers the whole way from the button to the display.
    QTRY_COMPARE_WITH_TIMEOUT(total->text(), QStringLiteral("65536K"), Slow);
    // Polling goes on while the dialog runs, so the number of later events is not fixed; just the
    // first two are compared.
    QCOMPARE(received(fixture.panel).mid(0, 2), (QStringList { "put /tmp/zqupdate.zqp", "poll" }));
    const QByteArray sent = QByteArray::fromStdString(fixture.panel.puts()[0].content);
    QCOMPARE(sent, TransferFixture::readFile(builtInstallation() + QStringLiteral("/zqmon.zqp")));
    QVERIFY(updateDescription(sent).contains(QStringLiteral("target=monitor")));
    QVERIFY(fixture.gui->shown.isEmpty());
    click(&dialog, "cancelButton");
}

void TestTransferInstallation::noPanelOnTheAddress()
{
    TransferFixture fixture;
    installation::setDirectory(builtInstallation());
    PanelServiceSettings settings = fixture.panel.settings();
    // All three services share one port on which nothing listens, so it does not matter which of
    // them a dialog contacts first.
    settings.filePort = settings.probePort = settings.monitorPort = FakePanel::unusedPort();
    setPanelServiceSettings(settings);
    // Nothing is packed in this test; the file gives the download a package to send, so that the
    // connection is what fails.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp")), "package");

    DownloadDialog download(fixture.project);
    click(&download, "downloadButton");
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Download project failed,can't connect to HMI!" });
    // A failed connection is told by the main text alone, without a further reason below it.
    QCOMPARE(fixture.gui->shown[0].informative, QString());
    fixture.gui->shown.clear();

    MonitoringDialog monitor(fixture.project);
    click(&monitor, "startMonButton");
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Download monitor package failed,can't connect to HMI!" });
    QCOMPARE(fixture.gui->shown[0].informative, QString());
}

void TestTransferInstallation::missingInstallationFile_data()
{
    // In the reasons "%1" stands for the bare file name and "%2" for the absolute path; the test
    // fills in both.
    QTest::addColumn<QString>("file");
    // "missing", "folder" (a folder of that name) or "empty".
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("reason");

    QTest::newRow("stop package missing") << "killprog.zqp" << "missing" << "The file %1 is missing: it was looked for at %2.";
    QTest::newRow("stop package unreadable") << "killprog.zqp" << "folder"
                                             << "The file %1 cannot be read: it was looked for at %2.";
    QTest::newRow("stop package empty") << "killprog.zqp" << "empty" << "The file %1 is empty: it was looked for at %2.";
    QTest::newRow("monitor package missing") << "zqmon.zqp" << "missing" << "The file %1 is missing: it was looked for at %2.";
    QTest::newRow("monitor package unreadable") << "zqmon.zqp" << "folder"
                                                << "The file %1 cannot be read: it was looked for at %2.";
}

// The file is named with the path it was looked for at, below the system
// error of the transfer, and the panel is never contacted.
void TestTransferInstallation::missingInstallationFile()
{
    QFETCH(QString, file);
    QFETCH(QString, state);
    QFETCH(QString, reason);

    TransferFixture fixture;
    const QString path = fixture.installation.filePath(file);
    // The file is removed for every state, so that a folder can take its name or an empty file is
    // written anew. For "missing" nothing more is done.
    QFile::remove(path);
    // A folder of that name exists but cannot be read as a file, which gives a different reason
    // from a missing one.
    if (state == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (state == QLatin1String("empty"))
        TransferFixture::writeFile(path, QByteArray());
    // The project package is in place, so that the installation file is the one thing that can
    // stop the download.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp")), "package");

    // The pointer lives outside the branches because the dialog must still exist while the message
    // is awaited below.
    std::unique_ptr<TransferDialog> dialog;
    QString expected;
    if (file == QLatin1String("killprog.zqp")) {
        dialog.reset(new DownloadDialog(fixture.project));
        click(dialog.get(), "downloadButton");
        expected = QStringLiteral("Download project failed,system error!");
    } else {
        dialog.reset(new MonitoringDialog(fixture.project));
        click(dialog.get(), "startMonButton");
        expected = QStringLiteral("Download monitor package failed,system error!");
    }
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { expected });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    // arg() with two strings fills both places in one pass, so a "%" sequence in the file name or
    // path is not replaced a second time.
    QCOMPARE(fixture.gui->shown[0].informative, reason.arg(file, QFileInfo(path).absoluteFilePath()));
    // An empty event list shows that the file is checked before any connection is made.
    QVERIFY(fixture.panel.events().empty());
}

void TestTransferInstallation::toolsRunInTheProjectFolder_data()
{
    QTest::addColumn<QString>("folder"); // "project", "none" (not given), "missing"
    QTest::newRow("the project folder given") << "project";
    QTest::newRow("none given") << "none";
    QTest::newRow("a folder that is none") << "missing";
}

// A tool of the installation runs in the project folder it is given, so
// that what it resolves from its working folder (/proc/self/cwd too) is
// the project's; without one, in the designer's own; a folder that is
// none fails the start, naming it, and the tool does not run.
void TestTransferInstallation::toolsRunInTheProjectFolder()
{
    QFETCH(QString, folder);
    TransferFixture fixture;
    // The tool creates this file as its first act, so its absence proves that the tool did not
    // run.
    const QString marker = fixture.installation.filePath(QStringLiteral("ran"));
    // The script prints its working folder twice: pwd -P gives the path with links resolved, and
    // readlink asks the kernel. The marker path is quoted for the shell and encoded as a file
    // name.
    fixture.replaceTool(QStringLiteral("upload"), "touch '" + QFile::encodeName(marker)
                                                          + "'\npwd -P\nreadlink /proc/self/cwd\n");
    transfer::ToolProcess tool;
    QSignalSpy finished(&tool, &transfer::ToolProcess::finished);
    const QString missing = fixture.projectFile(QStringLiteral("no such folder"));
    if (folder == QLatin1String("project"))
        tool.setProjectDirectory(fixture.projectDir.path());
    else if (folder == QLatin1String("missing"))
        tool.setProjectDirectory(missing);
    tool.start(QString::fromLatin1(transfer::UnpackUploadTool), {});
    // wait() sees only signals sent after it begins. finished therefore has to come through the
    // event loop even when the start fails, as it does in the "missing" row.
    QVERIFY(finished.wait(Slow));
    if (folder == QLatin1String("missing")) {
        QVERIFY(!tool.succeeded());
        QCOMPARE(tool.startError(),
                 QStringLiteral("The program upload.bat cannot run in the project folder %1: it is not a folder.").arg(missing));
        QVERIFY(!QFile::exists(marker));
        return;
    }
    QVERIFY2(tool.succeeded(), qPrintable(tool.failureReason()));
    // Both printed paths have links resolved, so the expected one is made canonical too; a
    // temporary folder reached through a link would otherwise not match.
    const QString expected = folder == QLatin1String("project") ? QDir(fixture.projectDir.path()).canonicalPath()
                                                                : QDir::current().canonicalPath();
    QCOMPARE(tool.outputText().split(QLatin1Char('\n'), Qt::SkipEmptyParts), (QStringList { expected, expected }));
}

// The macro supplies main() with the application object that the dialogs need. The moc output is
// included after it because the class is declared in this source file.
QTEST_MAIN(TestTransferInstallation)
#include "tst_transferinstallation.moc"
