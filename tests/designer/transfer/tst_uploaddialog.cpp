// The project upload: fetching from a fake panel, unwrapping with the
// password typed, unpacking through the stand-in tool.

#include "diskfull.h"
#include "transferfixture.h"
#include "uploaddialog.h"
#include "uploadsupport.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>

#include <optional>

namespace {

// Upper limit in milliseconds for an upload to report its result; the waits end earlier when the
// result is there.
const int Slow = 30000;

// A package of a small project (with the given password) on the panel,
// and its saved parameters.
void putProjectOnPanel(TransferFixture &fixture, const QByteArray &password, bool withLink = false)
{
    // The source folder is deleted on return, so the package has to be built and handed to the
    // panel before that.
    QTemporaryDir source;
    TransferFixture::writeFile(source.filePath(QStringLiteral("zqrun.xml")), "<project name=\"uploaded\"/>");
    TransferFixture::writeFile(source.filePath(QStringLiteral("screens/main.xml")), "<hmiwidget/>");
    // The link leads out of the project folder, for the test that such an archive is refused.
    if (withLink)
        QFile::link(QStringLiteral("/etc"), source.filePath(QStringLiteral("escape")));
    // QVERIFY returns from this helper alone. The test is then marked as failed, but the calling
    // test goes on.
    QVERIFY(fixture.putUploadOnPanel(source.path(), password));
}

// Starts an upload into `directory` and waits for the first message; true
// when the dialog announced the directory as uploaded meanwhile.
bool uploadUntilMessage(TransferFixture &fixture, UploadDialog &dialog, const QString &directory)
{
    // The field is read-only for the user, but setText() still works, which spares the directory
    // chooser.
    child<QLineEdit>(&dialog, "pathlineEdit")->setText(directory);
    bool announced = false;
    // The connection has to exist before the click, so that no announcement is missed.
    const QMetaObject::Connection connection = QObject::connect(
            &dialog, &UploadDialog::uploadFinished, &dialog, [&announced](QString &) { announced = true; });
    click(&dialog, "uploadButton");
    // Without a message in time the caller's check of the messages fails.
    const bool shown = QTest::qWaitFor([&fixture]() { return !fixture.gui->shown.isEmpty(); }, Slow);
    Q_UNUSED(shown);
    // The lambda holds a reference to the local variable, so it must be disconnected before this
    // function returns; a later upload from the same dialog would otherwise write to a variable
    // that is gone.
    QObject::disconnect(connection);
    return announced;
}

} // namespace

// Each test builds its own fixture with a fake panel and a recorded message box, then drives the
// dialog through its named widgets. The failing uploads are judged by three things: the message
// shown, the requests the panel has logged, and the content of the folder before and after. Tests
// with several cases take their rows from the slot of the same name ending in "_data".
class TestUploadDialog : public QObject
{
    Q_OBJECT

private slots:
    void pathAndDirectoryChooser();
    void emptyAddressStartsNothing();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void uploadUnpacksAndAnnouncesDirectory();
    void failures_data();
    void failures();
    void dialogDestroyedMidUploadLeavesFolderAsFound();
    void unsafeArchiveIsRefused();
    void unpackerThatCannotRun_data();
    void unpackerThatCannotRun();
    void successNeedsUnpackedProject_data();
    void successNeedsUnpackedProject();
    void uploadTwiceFromOneDialog();
    void successTellsWhatItCouldNotDrop();
};

void TestUploadDialog::pathAndDirectoryChooser()
{
    TransferFixture fixture;
    UploadDialog dialog(fixture.project);
    QLineEdit *path = child<QLineEdit>(&dialog, "pathlineEdit");
    // The dialog starts with the directory of the open project, which is why an upload without
    // another choice asks before overwriting.
    QCOMPARE(path->text(), fixture.projectDir.path());
    QVERIFY(path->isReadOnly());
    QCOMPARE(child<QLineEdit>(&dialog, "passwordlineEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(child<QLineEdit>(&dialog, "iplineEdit")->text(), QStringLiteral("127.0.0.1"));

    // One answer is queued for two clicks. The first click takes it; the second finds the queue
    // empty, which counts as a cancelled chooser and must leave the path alone.
    fixture.gui->directories.enqueue(QStringLiteral("/target/dir"));
    click(&dialog, "viewButton");
    QCOMPARE(path->text(), QStringLiteral("/target/dir"));
    QCOMPARE(fixture.gui->choosers[0].caption, QStringLiteral("Open Directory"));
    // The chooser opens at the root, although the path field shows the project directory at that
    // time.
    QCOMPARE(fixture.gui->choosers[0].directory, QStringLiteral("/"));
    QCOMPARE(fixture.gui->choosers[0].options,
             QFileDialog::Options(QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks));
    click(&dialog, "viewButton");
    QCOMPARE(path->text(), QStringLiteral("/target/dir"));
}

void TestUploadDialog::emptyAddressStartsNothing()
{
    TransferFixture fixture;
    UploadDialog dialog(fixture.project);
    child<QLineEdit>(&dialog, "iplineEdit")->clear();
    // The warning is recorded during the click itself, so no wait is needed. The button that is
    // still enabled shows that no upload has begun.
    click(&dialog, "uploadButton");
    QCOMPARE(fixture.gui->texts(), QStringList { "Please input the HMI IP address!" });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    QVERIFY(enabled(&dialog, "uploadButton"));
}

void TestUploadDialog::overwriteQuestion_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("asked");

    // The first three rows name the same directory in different ways, so comparing the path texts
    // alone would miss the second and the third.
    QTest::newRow("the project's directory") << "project" << true;
    QTest::newRow("the same, with a trailing slash") << "project/" << true;
    QTest::newRow("the same, through a link") << "link" << true;
    QTest::newRow("another directory") << "other" << false;
}

void TestUploadDialog::overwriteQuestion()
{
    QFETCH(QString, target);
    QFETCH(bool, asked);

    TransferFixture fixture;
    QTemporaryDir other;
    QString directory = other.path();
    if (target == QLatin1String("project"))
        directory = fixture.projectDir.path();
    else if (target == QLatin1String("project/"))
        directory = fixture.projectDir.path() + QLatin1Char('/');
    else if (target == QLatin1String("link")) {
        // The link lies in the other temporary folder and points to the project directory; its own
        // path has nothing in common with the project's.
        directory = other.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(fixture.projectDir.path(), directory));
    }
    // The answer is set before the click, because the question is answered from it while the click
    // is being handled.
    fixture.gui->answer = QMessageBox::No;
    UploadDialog dialog(fixture.project);
    child<QLineEdit>(&dialog, "pathlineEdit")->setText(directory);
    click(&dialog, "uploadButton");
    if (asked) {
        QCOMPARE(fixture.gui->texts(), QStringList { "Are you sure to overwrite current project?" });
        QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Upload"));
        QCOMPARE(fixture.gui->shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No));
        // No starts nothing.
        QVERIFY(enabled(&dialog, "uploadButton"));
        // One turn of the event loop lets anything that was queued by the click run, so that an
        // upload started by mistake has a chance to show.
        QTest::qWait(0);
        QVERIFY(fixture.panel.events().empty());
    } else {
        // Without a question the upload starts at once, and the disabled button is the sign of it.
        QVERIFY(fixture.gui->shown.isEmpty());
        QVERIFY(!enabled(&dialog, "uploadButton"));
        // The upload has to end before the fixture and the temporary folders are destroyed. How it
        // ends does not matter here: no package was put on the panel.
        QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "uploadButton"), Slow);
    }
}

void TestUploadDialog::uploadUnpacksAndAnnouncesDirectory()
{
    TransferFixture fixture;
    putProjectOnPanel(fixture, "pw");
    // The target differs from the project directory, so no question comes up and the first
    // recorded message is the result.
    QTemporaryDir target;
    UploadDialog dialog(fixture.project);
    child<QLineEdit>(&dialog, "passwordlineEdit")->setText(QStringLiteral("pw"));
    child<QLineEdit>(&dialog, "pathlineEdit")->setText(target.path());
    QStringList announced;
    // The signal passes its directory by non-const reference, and the lambda takes it the same
    // way. It runs before the success message, which the check inside relies on: the list of
    // messages must still be empty.
    connect(&dialog, &UploadDialog::uploadFinished, this, [&](QString &directory) {
        announced.append(directory);
        // The project opens while the upload is still shown as running.
        QVERIFY(fixture.gui->shown.isEmpty());
    });
    click(&dialog, "uploadButton");
    // The buttons are locked as soon as the click returns, before the event loop has run again.
    QVERIFY(!enabled(&dialog, "uploadButton") && !enabled(&dialog, "cancleButton") && !enabled(&dialog, "viewButton"));
    // A running upload also refuses to close its dialog; close() returns false then.
    QVERIFY(!dialog.close());
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);

    QCOMPARE(fixture.gui->texts(), QStringList { "Upload project successful!" });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Information);
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Upload Project"));
    QCOMPARE(announced, QStringList { target.path() });
    QVERIFY(enabled(&dialog, "uploadButton") && enabled(&dialog, "cancleButton") && enabled(&dialog, "viewButton"));
    // The package is fetched first and the parameters second. The rows of failures() with one or
    // two requests build on this order.
    QCOMPARE(fixture.panel.events(),
             (std::vector<std::string> { "get /home/app/zqupdate.zqp", "get /home/app/datafile/rtdbparams.bin" }));
    QCOMPARE(TransferFixture::readFile(target.filePath(QStringLiteral("zqrun.xml"))),
             QByteArray("<project name=\"uploaded\"/>"));
    QCOMPARE(TransferFixture::readFile(target.filePath(QStringLiteral("screens/main.xml"))), QByteArray("<hmiwidget/>"));
    // The parameters stay in the "upload" folder below the target, while the project files are
    // unpacked into the target itself.
    QCOMPARE(TransferFixture::readFile(target.filePath(QStringLiteral("upload/rtdbparams.bin"))), QByteArray("params"));
}

void TestUploadDialog::failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("text");
    // The reason below the text; "%1" stands for the upload directory.
    QTest::addColumn<QString>("reason");
    // The number of requests the panel has logged when the upload gives up: 0 when it fails before
    // reaching the panel, 1 when it fails at the package, 2 when it fails at the parameters or
    // after both files were fetched.
    QTest::addColumn<int>("fetches");
    // The upload folder before: none, or the files of an earlier upload
    // (which the failing one replaces part way) beside a file of the user.
    QTest::addColumn<bool>("earlier");

    // Plain C strings keep the table short; they become QStrings when the rows are added.
    struct Failure {
        const char *name;
        const char *failure;
        const char *text;
        const char *reason;
        int fetches;
    };
    const Failure failures[] = {
        { "no package on the panel", "no package", "Upload project failed,communication error!",
          "The panel holds no file /home/app/zqupdate.zqp.", 1 },
        { "no parameters on the panel", "no parameters", "Upload project failed,the HMI holds no saved parameter file!",
          "The panel holds no file /home/app/datafile/rtdbparams.bin.", 2 },
        { "panel stops part way", "cut", "Upload project failed,communication error!",
          "The panel stopped sending /home/app/zqupdate.zqp after 1034 of 3000 bytes.", 1 },
        { "disk full while fetching", "disk full", "Upload project failed,system error!",
          "The file %1/upload/zqupdate.zqp could not be written: No space left on device", 1 },
        { "disk full while unwrapping", "disk full after fetching", "Decompress HMI project file failed!",
          "The file %1/upload/zqupdate.tar.gz could not be written: No space left on device", 2 },
        // The package unwraps, but not into an archive.
        { "wrong password", "wrong password", "Decompress HMI project file failed!",
          "The package holds no project archive: the project password may be wrong.", 2 },
        { "unpacking fails", "unpacking fails", "Decompress HMI project file failed!",
          "The program upload.bat ended with exit code 1.\nupload: No space left on device", 2 },
        { "unpacking leaves no project", "no project unpacked", "Decompress HMI project file failed!",
          "No project file %1/zqrun.xml was unpacked.", 2 },
        { "no panel", "no panel", "Upload project failed,can't connect to HMI!", "", 0 },
        { "no project", "no project", "Upload project failed,system error!", "No project is open.", 0 },
        { "unusable directory", "no directory", "Upload project failed,system error!",
          "The upload directory relative/dir is not a folder.", 0 },
    };
    // Each of the 11 failures runs twice, with and without the files of an earlier upload, which
    // gives 22 rows. The two added below fit one starting state each, for 24 in all. A row is
    // named, for example, "no panel, over an earlier upload".
    for (const Failure &f : failures) {
        for (const bool earlier : { false, true }) {
            QTest::addRow("%s, %s", f.name, earlier ? "over an earlier upload" : "no upload folder")
                    << QString::fromLatin1(f.failure) << QString::fromLatin1(f.text) << QString::fromLatin1(f.reason)
                    << f.fetches << earlier;
        }
    }
    // The folder is not made, with the system's reason: the upload
    // directory lies on a read-only file system. (A link in the folder's
    // place is refused by the path rule: tst_writeplaces.)
    QTest::newRow("the upload folder cannot be made")
            << "read-only directory" << "Upload project failed,system error!"
            << "The folder %1/upload cannot be made: Read-only file system" << 0 << false;
    // Nothing can be kept aside under the package's name: nothing starts.
    QTest::newRow("a folder where the package goes")
            << "folder in the way" << "Upload project failed,system error!"
            << "The file %1/upload/zqupdate.zqp cannot be kept aside while the upload runs: Is a directory" << 0
            << true;
}

void TestUploadDialog::failures()
{
    QFETCH(QString, failure);
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QFETCH(int, fetches);
    QFETCH(bool, earlier);

    TransferFixture fixture;
    // Just the "wrong password" row gets a package with a password. The disk full rows replace
    // this package by a larger one further down.
    putProjectOnPanel(fixture, failure == QLatin1String("wrong password") ? "right" : QByteArray());
    QTemporaryDir target;
    QString directory = target.path();
    const QString folder = target.filePath(QStringLiteral("upload"));
    if (earlier) {
        TransferFixture::writeFile(folder + QStringLiteral("/zqupdate.zqp"), "the package of an earlier upload");
        TransferFixture::writeFile(folder + QStringLiteral("/rtdbparams.bin"), "its parameters");
        // The second escape ends at the "i", which is no hexadecimal digit. The file therefore
        // begins with the bytes 1f 8b, the gzip signature, followed by "its archive".
        TransferFixture::writeFile(folder + QStringLiteral("/zqupdate.tar.gz"), "\x1f\x8bits archive");
        // The upload does not use this file itself, so it shows whether foreign files in the
        // folder are left alone.
        TransferFixture::writeFile(folder + QStringLiteral("/notes.txt"), "the user's notes");
    }
    if (failure == QLatin1String("read-only directory"))
        diskfull::armReadOnly(target.path());
    // The guard runs on each way out, including the early return of a failed check. It is declared
    // after the temporary folder, so it is run before that folder is deleted, which a read-only
    // state would prevent.
    const auto writable = qScopeGuard([] { diskfull::disarm(); });
    if (failure == QLatin1String("folder in the way")) {
        // This row has "earlier" set, so the file exists. It must go first, because a folder
        // cannot be made under the name of a file.
        QVERIFY(QFile::remove(folder + QStringLiteral("/zqupdate.zqp")));
        TransferFixture::writeFile(folder + QStringLiteral("/zqupdate.zqp/inside"), "a file of the user");
    }
    // Taken after all files of the starting state are written and before the upload starts; the
    // comparison at the end depends on this moment.
    const QMap<QString, QByteArray> before = uploadsupport::tree(folder);
    QHmiProject *project = fixture.project;
    // Optional, because just two of the rows limit the disk, and because the limit must be lifted
    // before the end of the test.
    std::optional<diskfull::Scope> fullDisk;
    if (failure == QLatin1String("no package")) {
        fixture.panel.removePanelFile("/home/app/zqupdate.zqp");
    } else if (failure == QLatin1String("no parameters")) {
        fixture.panel.removePanelFile("/home/app/datafile/rtdbparams.bin");
    } else if (failure == QLatin1String("cut")) {
        // The length 10 is given because the header holds zero bytes, at the first of which a
        // string made from the bare literal would end. Its last two bytes, 0b b8, are 3000 and
        // announce the size. Then 1024 + 10 = 1034 bytes follow, which gives the "1034 of 3000
        // bytes" of the expected reason.
        fixture.panel.script(FakePanel::FileService, std::string("\x03\0\0\0\x01\x01\0\0\x0b\xb8", 10)
                                                             + std::string(1024, 'p') + "0123456789");
    } else if (failure == QLatin1String("no panel")) {
        PanelServiceSettings settings = fixture.panel.settings();
        // Just the file service moves to a port without a listener; the other settings stay those
        // of the fake panel.
        settings.filePort = FakePanel::unusedPort();
        setPanelServiceSettings(settings);
    } else if (failure == QLatin1String("no project")) {
        project = nullptr;
    } else if (failure == QLatin1String("no directory")) {
        directory = QStringLiteral("relative/dir");
    } else if (failure == QLatin1String("unpacking fails")) {
        // The expected reason joins both results of this script: the exit code 1 and, on the next
        // line, the text from its error output.
        fixture.replaceTool(QStringLiteral("upload"), "echo 'upload: No space left on device' >&2\nexit 1\n");
    } else if (failure == QLatin1String("no project unpacked")) {
        // The tool ends well but unpacks nothing, so the exit code alone must not count as
        // success.
        fixture.replaceTool(QStringLiteral("upload"), "exit 0\n");
    }
    // The prefix matches both disk full rows; they differ in the limit chosen at the end of this
    // block.
    if (failure.startsWith(QLatin1String("disk full"))) {
        // A package larger than the room a full disk leaves for it, or
        // room for the package and the parameters but not for the archive.
        QTemporaryDir source;
        TransferFixture::writeFile(source.filePath(QStringLiteral("zqrun.xml")), "<project name=\"uploaded\"/>");
        // Random bytes hardly compress, so the package stays about as large as its content and
        // well above the smaller limit. The fixed seed makes every run use the same bytes.
        QByteArray noise(60000, '\0');
        QRandomGenerator random(33);
        for (char &byte : noise)
            byte = char(random.bounded(256));
        TransferFixture::writeFile(source.filePath(QStringLiteral("main.xml")), noise);
        QVERIFY(fixture.putUploadOnPanel(source.path()));
        // The size of both files as the panel holds them, which is what the upload writes while
        // fetching.
        const qint64 fetched = qint64(fixture.panel.panelFile("/home/app/zqupdate.zqp").size()
                                      + fixture.panel.panelFile("/home/app/datafile/rtdbparams.bin").size());
        // With a package and parameters no larger than the limit, the first row would not run out
        // of room and would test nothing.
        QVERIFY(fetched > 20480);
        // With 20480 bytes the package itself does not fit, so the upload fails after one request.
        // With exactly the fetched size both files fit and the unwrapped archive does not, so it
        // fails after two. The limit starts here, after the package has been prepared.
        fullDisk.emplace(target.path(), failure == QLatin1String("disk full") ? 20480 : fetched);
    }
    UploadDialog dialog(project);
    // The address is typed in for each row, because one row has no project to take it from. An
    // empty address would stop the upload with a different message.
    child<QLineEdit>(&dialog, "iplineEdit")->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>(&dialog, "pathlineEdit")->setText(directory);
    if (failure == QLatin1String("wrong password"))
        child<QLineEdit>(&dialog, "passwordlineEdit")->setText(QStringLiteral("wrong"));
    bool announced = false;
    connect(&dialog, &UploadDialog::uploadFinished, this, [&](QString &) { announced = true; });
    click(&dialog, "uploadButton");
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    // The limit is lifted as soon as the result is known, so the checks and the cleanup work on a
    // normal disk.
    fullDisk.reset();
    QCOMPARE(fixture.gui->texts(), QStringList { text });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Upload Project"));
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    // arg() is called just for reasons with a place marker, because Qt prints a warning when there
    // is none to replace.
    QCOMPARE(fixture.gui->shown[0].informative, reason.contains(QLatin1String("%1")) ? reason.arg(target.path()) : reason);
    // The message may be recorded shortly before the buttons are enabled again, so this check
    // waits as well.
    QTRY_VERIFY(enabled(&dialog, "uploadButton") && enabled(&dialog, "cancleButton") && enabled(&dialog, "viewButton"));
    QCOMPARE(int(fixture.panel.events().size()), fetches);
    QVERIFY(!announced);
    // None of the rows starts with a project file in the target, so one found here would come from
    // the failed upload.
    QVERIFY(!QFile::exists(target.filePath(QStringLiteral("zqrun.xml"))));
    // The upload folder is as the upload found it: what the upload fetched
    // or unwrapped is gone, what it replaced is back, byte for byte under
    // its name, and nothing else is left (no part of a file, no file kept
    // aside).
    QCOMPARE(uploadsupport::tree(folder), before);
    // The map of files may not tell an empty folder from none, so the folder itself is checked
    // too: one made by the failed upload has to be gone.
    QCOMPARE(QFileInfo::exists(folder), earlier);
}

// The dialog goes while the panel holds back the parameters, after the
// package of an earlier upload was replaced: the upload ends at once, and
// as one that failed.
void TestUploadDialog::dialogDestroyedMidUploadLeavesFolderAsFound()
{
    TransferFixture fixture;
    putProjectOnPanel(fixture, QByteArray());
    PanelServiceSettings settings = fixture.panel.settings();
    // The timeout is raised so that the silent panel does not end the upload by itself. What ends
    // it must be the destruction of the dialog.
    settings.receiveTimeout = 60;
    setPanelServiceSettings(settings);
    QTemporaryDir target;
    const QString folder = target.filePath(QStringLiteral("upload"));
    TransferFixture::writeFile(folder + QStringLiteral("/zqupdate.zqp"), "the package of an earlier upload");
    TransferFixture::writeFile(folder + QStringLiteral("/rtdbparams.bin"), "its parameters");
    const QMap<QString, QByteArray> before = uploadsupport::tree(folder);

    // The dialog is made with new so that the test can destroy it in the middle of the upload.
    auto *dialog = new UploadDialog(fixture.project);
    child<QLineEdit>(dialog, "pathlineEdit")->setText(target.path());
    click(dialog, "uploadButton");
    // The first event is the request for the package. The silence is scripted after it, so the
    // package is still answered normally and the silence meets the request for the parameters.
    QVERIFY(fixture.panel.waitForEvents(1));
    fixture.panel.script(FakePanel::FileService, std::string(), FakePanel::SilentAfter);
    QVERIFY(fixture.panel.waitForEvents(2));
    // The files of the earlier upload are replaced one by one. The new package is in place once
    // the file begins with "ZQP", so from here on there is something to put back.
    QTRY_VERIFY(TransferFixture::readFile(folder + QStringLiteral("/zqupdate.zqp")).startsWith("ZQP"));
    QElapsedTimer timer;
    timer.start();
    // The destructor has to end the transfer and restore the folder before it returns, because the
    // folder is compared right after it.
    delete dialog;
    // Five seconds leave room for a slow machine but would not be met by a destructor that waits
    // for the panel.
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(fixture.gui->shown.isEmpty());
    QCOMPARE(uploadsupport::tree(folder), before);
}

void TestUploadDialog::unsafeArchiveIsRefused()
{
    // A package from the network whose archive holds a link out of the
    // directory: nothing is unpacked and the failure is shown.
    TransferFixture fixture;
    // No password is set; the last argument adds the link to the archive.
    putProjectOnPanel(fixture, QByteArray(), true);
    QTemporaryDir target;
    UploadDialog dialog(fixture.project);
    const bool announced = uploadUntilMessage(fixture, dialog, target.path());
    QCOMPARE(fixture.gui->texts(), QStringList { "Decompress HMI project file failed!" });
    QVERIFY(!announced);
    QVERIFY(enabled(&dialog, "uploadButton"));
    // isSymLink() looks at the entry itself. exists() would follow the link and so report on its
    // target.
    QVERIFY(!QFileInfo(target.filePath(QStringLiteral("escape"))).isSymLink());
    // The ordinary project file in the same archive must be absent too: the archive is refused as
    // a whole, not just the link.
    QVERIFY(!QFile::exists(target.filePath(QStringLiteral("zqrun.xml"))));
}

void TestUploadDialog::unpackerThatCannotRun_data()
{
    // False removes the tool, true keeps it without the right to execute it. Both rows expect the
    // same kind of message.
    QTest::addColumn<bool>("present");

    QTest::newRow("missing") << false;
    QTest::newRow("not executable") << true;
}

void TestUploadDialog::unpackerThatCannotRun()
{
    // The failure names the tool and where it was looked for; nothing is
    // announced as uploaded.
    QFETCH(bool, present);

    TransferFixture fixture;
    putProjectOnPanel(fixture, QByteArray());
    if (present)
        fixture.makeNotExecutable(QStringLiteral("upload"));
    else
        QFile::remove(fixture.toolPath(QStringLiteral("upload")));
    QTemporaryDir target;
    UploadDialog dialog(fixture.project);
    const bool announced = uploadUntilMessage(fixture, dialog, target.path());
    QCOMPARE(fixture.gui->texts(), QStringList { "Decompress HMI project file failed!" });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    // The fixture builds the expected text. The message speaks of "upload.bat", while the file in
    // the installation folder that was changed above is found under "upload".
    QCOMPARE(fixture.gui->shown[0].informative, fixture.notInstalled(QStringLiteral("upload.bat")));
    QVERIFY(!announced);
    QVERIFY(enabled(&dialog, "uploadButton") && enabled(&dialog, "cancleButton"));
    QVERIFY(!QFile::exists(target.filePath(QStringLiteral("zqrun.xml"))));
}

void TestUploadDialog::successNeedsUnpackedProject_data()
{
    // The unpacking tool's body; empty for the installation's own tool.
    QTest::addColumn<QByteArray>("tool");
    // A project already in the upload directory.
    QTest::addColumn<bool>("earlier");
    // Whether the upload may count as done: the announcement and the message have to agree with
    // it.
    QTest::addColumn<bool>("uploaded");

    QTest::newRow("ends well, unpacks nothing") << QByteArray("exit 0\n") << false << false;
    // A project file that was there before must not be taken for the result of this upload.
    QTest::newRow("ends well, unpacks nothing over a project") << QByteArray("exit 0\n") << true << false;
    // In these scripts "$1" is the directory to unpack into. Files arrive in this row, but the
    // project file is not among them.
    QTest::newRow("unpacks no project file")
            << QByteArray("mkdir -p \"$1/screens\" && echo x > \"$1/screens/main.xml\"\n") << false << false;
    // A check that merely asks whether the name exists would accept this folder as the project
    // file.
    QTest::newRow("a directory of the project file's name")
            << QByteArray("mkdir -p \"$1/zqrun.xml\"\n") << false << false;
    QTest::newRow("unpacks over a project") << QByteArray() << true << true;
}

void TestUploadDialog::successNeedsUnpackedProject()
{
    QFETCH(QByteArray, tool);
    QFETCH(bool, earlier);
    QFETCH(bool, uploaded);

    TransferFixture fixture;
    putProjectOnPanel(fixture, QByteArray());
    // The row without a script keeps the fixture's tool, which really unpacks.
    if (!tool.isEmpty())
        fixture.replaceTool(QStringLiteral("upload"), tool);
    QTemporaryDir target;
    const QString projectFile = target.filePath(QStringLiteral("zqrun.xml"));
    // The content differs from that of the uploaded project, so the later checks can tell which of
    // the two is there.
    if (earlier)
        TransferFixture::writeFile(projectFile, "<project name=\"earlier\"/>");
    UploadDialog dialog(fixture.project);
    const bool announced = uploadUntilMessage(fixture, dialog, target.path());
    // The announcement opens the project in the workbench, so it must come exactly when the upload
    // succeeded.
    QCOMPARE(announced, uploaded);
    QVERIFY(enabled(&dialog, "uploadButton") && enabled(&dialog, "cancleButton") && enabled(&dialog, "viewButton"));
    if (uploaded) {
        QCOMPARE(fixture.gui->texts(), QStringList { "Upload project successful!" });
        QCOMPARE(TransferFixture::readFile(projectFile), QByteArray("<project name=\"uploaded\"/>"));
        return;
    }
    QCOMPARE(fixture.gui->texts(), QStringList { "Decompress HMI project file failed!" });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    QCOMPARE(fixture.gui->shown[0].informative, QStringLiteral("No project file %1 was unpacked.").arg(projectFile));
    // A failed upload leaves the project that was there readable and unchanged.
    if (earlier)
        QCOMPARE(TransferFixture::readFile(projectFile), QByteArray("<project name=\"earlier\"/>"));
}

// The workbench opens each uploaded project in place of the open one, which
// it destroys; the dialog goes on with the project open now. The first
// upload goes to another folder, the second over the project the first one
// opened.
void TestUploadDialog::uploadTwiceFromOneDialog()
{
    TransferFixture fixture;
    putProjectOnPanel(fixture, QByteArray());
    // The guarded pointer becomes null when the project is destroyed, so the test can see that
    // without touching a deleted object.
    QPointer<QHmiProject> first = fixture.project;
    QStringList opened;
    UploadDialog dialog(fixture.project);
    // This handler plays the part of the workbench while the dialog is still in the middle of its
    // upload. The dialog must not use its old project pointer after the signal returns.
    connect(&dialog, &UploadDialog::uploadFinished, this, [&](QString &directory) {
        auto *uploaded = new QHmiProject(&fixture.core);
        uploaded->setProjectPath(directory);
        uploaded->setDefaultIPAddr(QStringLiteral("127.0.0.1"));
        fixture.core.setHmiProject(uploaded);
        // The fixture's pointer follows the change, since the project it named before is
        // destroyed.
        fixture.project = uploaded;
        opened.append(directory);
    });
    QTemporaryDir target;
    // The answer is used by the second upload alone: the first goes to a folder that is not yet
    // the open project.
    fixture.gui->answer = QMessageBox::Yes;
    for (int upload = 0; upload < 2; ++upload) {
        // The list is cleared for each upload, so the comparison after the loop sees the messages
        // of the second one only.
        fixture.gui->shown.clear();
        child<QLineEdit>(&dialog, "pathlineEdit")->setText(target.path());
        click(&dialog, "uploadButton");
        // The wait asks for the success text and not for a first message, because in the second
        // round the question is recorded first.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.gui->texts().contains(QStringLiteral("Upload project successful!")), Slow);
        QVERIFY(enabled(&dialog, "uploadButton"));
        QCOMPARE(dialog.project(), fixture.project);
        // The first project is gone after the first round already, and the second upload runs
        // without it.
        QVERIFY(!first);
    }
    // Only the second went over the open project and asked first.
    QCOMPARE(fixture.gui->texts(),
             (QStringList { "Are you sure to overwrite current project?", "Upload project successful!" }));
    QCOMPARE(opened, (QStringList { target.path(), target.path() }));
    // Two uploads with two requests each, package and parameters, make four.
    QCOMPARE(fixture.panel.events().size(), size_t(4));
}

// An upload that succeeds over an earlier one drops what it kept of it; a
// kept file that cannot be removed is named below the success, with where
// it lies.
void TestUploadDialog::successTellsWhatItCouldNotDrop()
{
    TransferFixture fixture;
    putProjectOnPanel(fixture, QByteArray());
    QTemporaryDir target;
    const QString folder = target.filePath(QStringLiteral("upload"));
    TransferFixture::writeFile(folder + QStringLiteral("/zqupdate.zqp"), "the package of an earlier upload");
    TransferFixture::writeFile(folder + QStringLiteral("/rtdbparams.bin"), "its parameters");
    // The guard is set up before the removal is blocked, so the block is lifted even when a check
    // ends the test early.
    const auto disarm = qScopeGuard([] { diskfull::disarm(); });
    // The pattern matches the name under which the earlier package is kept, not the package
    // itself. Just the removal of that kept file fails, with the error that reads "Permission
    // denied".
    diskfull::armRemove(folder + QStringLiteral("/zqupdate.zqp.*"), EACCES);

    UploadDialog dialog(fixture.project);
    child<QLineEdit>(&dialog, "pathlineEdit")->setText(target.path());
    click(&dialog, "uploadButton");
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    // Lifted right after the result, so that the temporary folder can be deleted with the kept
    // file in it.
    diskfull::disarm();
    QCOMPARE(fixture.gui->texts(), QStringList { "Upload project successful!" });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Information);
    // The path is escaped because its dots would otherwise match any character, and arg() puts it
    // in both places marked "%1". The kept name adds two numbers that are not known beforehand,
    // for example "zqupdate.zqp.12.3.old". The group captures that whole path, so the file can be
    // read below.
    const QRegularExpressionMatch said =
            QRegularExpression(QStringLiteral("^The earlier content of %1, kept aside while the upload ran, could not "
                                              "be removed \\(Permission denied\\): it is left in (%1\\.\\d+\\.\\d+\\.old)\\.$")
                                       .arg(QRegularExpression::escape(folder + QStringLiteral("/zqupdate.zqp"))))
                    .match(fixture.gui->shown[0].informative);
    QVERIFY2(said.hasMatch(), qPrintable(fixture.gui->shown[0].informative));
    // The message must lead to the real file: what lies at the named path is the earlier package,
    // unchanged.
    QCOMPARE(TransferFixture::readFile(said.captured(1)), QByteArray("the package of an earlier upload"));
    // The other kept file went.
    QCOMPARE(QDir(folder).entryList({ QStringLiteral("rtdbparams.bin.*") }, QDir::Files | QDir::Hidden), QStringList());
    // The new parameters took the place of the earlier ones, so the leftover file did not hinder
    // the upload.
    QCOMPARE(TransferFixture::readFile(folder + QStringLiteral("/rtdbparams.bin")), QByteArray("params"));
}

// The macro supplies main() with the application object for the dialogs and runs the test slots in
// the order of their declaration.
QTEST_MAIN(TestUploadDialog)
#include "tst_uploaddialog.moc"
