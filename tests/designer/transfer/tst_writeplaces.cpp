// The designer writes the files it makes itself (the panel's version file
// fetched before an upgrade, what an upload fetches and unwraps, the
// header of a Compile, the start-up screen of a logo, the download
// package) in their own places only: a link that stands at such a name,
// or in its way, leading outside, inside the project or to nothing, is
// refused with the words every tool of the project gives, nothing is
// reported as done, and every file at the link's target keeps its bytes
// and modification time. Where the designer only removes or moves aside
// what an earlier run left under a name, a link there goes itself.

#include "compileproject.h"
#include "downloaddialog.h"
#include "pathcases.h"
#include "splashdialog.h"
#include "transferfixture.h"
#include "uploaddialog.h"

#include <QtTest/QTest>

#include <unistd.h>

namespace {

const int Slow = 30000;

// The files of the user that a link may lead to: the same names in the
// folder "sub" of the project and in a folder outside it.
const char *const UserFiles[] = { "zqupdate.zqp", "version", "rtdbparams.bin", "zqupdate.tar.gz",
                                  "userfunc.h",   "logo",    "logo.gz" };

// A 24-bit bitmap of the fixture's panel size (4 by 3).
QByteArray bitmap()
{
    QByteArray bytes("BM");
    auto put16 = [&](int v) { bytes.append(char(v)).append(char(v >> 8)); };
    auto put32 = [&](qint64 v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char(v >> (8 * i)));
    };
    const int stride = 12;
    put32(54 + stride * 3);
    put32(0);
    put32(54);
    put32(40);
    put32(4);
    put32(3);
    put16(1);
    put16(24);
    put32(0);
    put32(stride * 3);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    bytes.append(QByteArray(stride * 3, '\x40'));
    return bytes;
}

} // namespace

class TestWritePlaces : public QObject
{
    Q_OBJECT

private slots:
    void linksInTheWay_data();
    void linksInTheWay();
};

void TestWritePlaces::linksInTheWay_data()
{
    // What is run: "download" (a download that fetches the panel's version
    // before an upgrade), "upload", "compile", "logo", or "package" (a
    // Create Package whose packing tool leaves the link in place of the
    // package after its own checks).
    QTest::addColumn<QString>("run");
    // The name, below the folder written in, that is a link.
    QTest::addColumn<QString>("link");
    // Where it leads: "outside", "inside" or "nowhere".
    QTest::addColumn<QString>("lead");
    // The link's text when it leads inside.
    QTest::addColumn<QString>("inside");
    // The message's text; empty where the run succeeds.
    QTest::addColumn<QString>("text");
    // The reason below it; empty for the rule's reason for the link.
    QTest::addColumn<QString>("said");

    struct Place {
        const char *run;
        const char *link;
        const char *inside;
        const char *text;
        bool nowhere; // a row for a link that leads to nothing
    };
    const Place places[] = {
        { "download", "download/version", "../main.xml", "Download project failed,system error!", true },
        // A download folder of no link holds no package to send.
        { "download", "download", "sub", "Download project failed,system error!", false },
        { "upload", "upload", "sub", "Upload project failed,system error!", true },
        { "upload", "upload/zqupdate.zqp", "../main.xml", "Upload project failed,system error!", true },
        { "upload", "upload/rtdbparams.bin", "../main.xml", "Upload project failed,system error!", true },
        { "upload", "upload/zqupdate.tar.gz", "../main.xml", "Upload project failed,system error!", true },
        { "compile", "compile", "sub", "Can't create compile directory!", true },
        { "compile", "compile/userfunc.h", "../main.xml", "Can't write compile/userfunc.h!", true },
        { "logo", "logo", "sub", "Can't write screen file:@/logo/logo!", true },
        { "logo", "logo/logo", "../main.xml", "Can't write screen file:@/logo/logo!", true },
        // Outputs of an earlier run, removed before the tools make them
        // anew: the link itself goes.
        { "logo", "logo/logo.gz", "../main.xml", "", true },
        { "logo", "logo/zqupdate.zqp", "../main.xml", "", true },
        // The packing tool's own file beside the screen, from an earlier
        // packing.
        { "logo", "logo/update.ini", "../main.xml", "", true },
        { "package", "download/zqupdate.zqp", "../main.xml", "Create package failed!", true },
        // A refused Create Package sets the earlier package aside: a link
        // in place of it, or of the name it is moved to, is moved or
        // removed itself.
        { "aside", "download/zqupdate.zqp", "../main.xml", "Please compile project first!", true },
        { "aside", "download/zqupdate.zqp.bak", "../main.xml", "Please compile project first!", true },
    };
    const QString aside = QStringLiteral("The package made before, download/zqupdate.zqp, is now "
                                         "download/zqupdate.zqp.bak: Download sends no package until one is made "
                                         "again.");
    for (const Place &place : places) {
        for (const char *lead : { "outside", "inside", "nowhere" }) {
            if (!place.nowhere && QByteArray(lead) == "nowhere")
                continue;
            QTest::addRow("%s: %s to %s", place.run, place.link, lead)
                    << QString::fromLatin1(place.run) << QString::fromLatin1(place.link) << QString::fromLatin1(lead)
                    << QString::fromLatin1(place.inside) << QString::fromLatin1(place.text)
                    << (QByteArray(place.run) == "aside" ? aside : QString());
        }
    }
}

void TestWritePlaces::linksInTheWay()
{
    QFETCH(QString, run);
    QFETCH(QString, link);
    QFETCH(QString, lead);
    QFETCH(QString, inside);
    QFETCH(QString, text);
    QFETCH(QString, said);

    TransferFixture fixture;
    QTemporaryDir outsideDir, uploadDir;
    const QString outside = QDir(outsideDir.path()).canonicalPath();
    // The folder written in: the project's, or the upload directory.
    const QString root = QDir(run == QLatin1String("upload") ? uploadDir.path() : fixture.projectDir.path())
                                 .canonicalPath();
    TransferFixture::writeFile(root + QStringLiteral("/main.xml"), "the user's screen");
    for (const char *name : UserFiles) {
        TransferFixture::writeFile(root + QStringLiteral("/sub/") + QLatin1String(name),
                                   QByteArray("the user's ") + name + " in sub");
        TransferFixture::writeFile(outside + QLatin1Char('/') + QLatin1String(name),
                                   QByteArray("the user's ") + name + " outside");
    }
    if (run == QLatin1String("package")) {
        TransferFixture::writeFile(fixture.projectFile(QStringLiteral("libhmiuserfun.so")), "library");
        TransferFixture::writeFile(fixture.projectFile(QStringLiteral("zqrun.xml")), "<project/>");
    }
    const QString package = fixture.projectFile(QStringLiteral("download/zqupdate.zqp"));
    if ((run == QLatin1String("download") || run == QLatin1String("aside")) && !link.endsWith(QLatin1String(".zqp"))
        && link != QLatin1String("download"))
        TransferFixture::writeFile(package, "package");

    // The link, and what the rule says of it.
    const QString leaf = link.section(QLatin1Char('/'), -1);
    const QString folder = link.contains(QLatin1Char('/')) ? link.section(QLatin1Char('/'), 0, -2) : QString();
    const bool folderLink = inside == QLatin1String("sub");
    QString target, reason;
    if (lead == QLatin1String("outside")) {
        target = folderLink ? outside : outside + QLatin1Char('/') + leaf;
        reason = QStringLiteral("%1 is a link that leads outside the project, to %2").arg(link, target);
    } else if (lead == QLatin1String("inside")) {
        target = inside;
        reason = QStringLiteral("%1 is a link to %2, and the tools never write through a link").arg(link, inside);
    } else {
        target = QStringLiteral("nowhere");
        reason = QStringLiteral("%1 is a link that leads to nothing (%2 does not exist)")
                         .arg(link, folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
    }
    const QString linkPath = root + QLatin1Char('/') + link;
    const QString dangling = QFileInfo(linkPath).path() + QStringLiteral("/nowhere");
    if (run == QLatin1String("package")) {
        // The packing tool makes its archive, then the link appears in the
        // package's place.
        fixture.replaceTool(QStringLiteral("makepkg"),
                            "mkdir -p \"$1/download\" && printf '\\037\\213archive' > \"$1/download/zqupdate.tar.gz\" "
                            "&& ln -s '"
                                    + QFile::encodeName(target) + "' \"$1/download/zqupdate.zqp\"\n");
    } else {
        QDir().mkpath(QFileInfo(linkPath).path());
        QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(linkPath).constData()) == 0);
    }
    // What the user's files hold, with their times; what the designer
    // writes of its own stays out of it.
    const auto userFiles = [&] {
        auto files = pathcases::treeBelow(outside, true);
        const auto sub = pathcases::treeBelow(root + QStringLiteral("/sub"), true);
        for (auto it = sub.cbegin(); it != sub.cend(); ++it)
            files.insert(QStringLiteral("sub/") + it.key(), it.value());
        files.insert(QStringLiteral("main.xml"),
                     pathcases::treeBelow(root, true).value(QStringLiteral("main.xml")));
        files.insert(QStringLiteral("nowhere"), QFileInfo::exists(dangling) ? "made" : "none");
        return files;
    };
    const auto before = userFiles();

    if (run == QLatin1String("download")) {
        QDir(fixture.installation.path()).mkpath(QStringLiteral("upgrade"));
        TransferFixture::writeFile(fixture.installation.filePath(QStringLiteral("upgrade/zqupdate20240315.zqp")),
                                   "upgrade package");
        fixture.panel.setPanelFile("/home/app/version", "OrVane V1.0\n20230101\n");
        DownloadDialog dialog(fixture.project);
        click(&dialog, "downloadButton");
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
        QTRY_VERIFY(enabled(&dialog, "downloadButton"));
        // Refused before the panel is stopped.
        QCOMPARE(fixture.panel.events(), std::vector<std::string>());
    } else if (run == QLatin1String("upload")) {
        QTemporaryDir source;
        TransferFixture::writeFile(source.filePath(QStringLiteral("zqrun.xml")), "<project name=\"uploaded\"/>");
        QVERIFY(fixture.putUploadOnPanel(source.path()));
        UploadDialog dialog(fixture.project);
        child<QLineEdit>(&dialog, "pathlineEdit")->setText(root);
        bool announced = false;
        connect(&dialog, &UploadDialog::uploadFinished, this, [&](QString &) { announced = true; });
        click(&dialog, "uploadButton");
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
        QTRY_VERIFY(enabled(&dialog, "uploadButton"));
        QVERIFY(!announced);
        QCOMPARE(fixture.panel.events(), std::vector<std::string>());
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("/zqrun.xml")));
    } else if (run == QLatin1String("compile")) {
        fixture.replaceTool(QStringLiteral("ZqGenDll"), "touch \"$0.ran\"\n");
        CompileProject manager;
        click(&manager, "compileButton");
        QTRY_VERIFY_WITH_TIMEOUT(enabled(&manager, "compileButton"), Slow);
        QVERIFY(!QFile::exists(fixture.toolPath(QStringLiteral("ZqGenDll.ran"))));
    } else if (run == QLatin1String("logo")) {
        const QString picture = fixture.installation.filePath(QStringLiteral("logo.bmp"));
        TransferFixture::writeFile(picture, bitmap());
        fixture.gui->files.enqueue(picture);
        SplashDialog dialog(fixture.project);
        click(&dialog, "viewButton");
        child<QLineEdit>(&dialog, "iplineEdit")->setText(QStringLiteral("127.0.0.1"));
        click(&dialog, "DownButton");
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
        QTRY_VERIFY(enabled(&dialog, "DownButton"));
        QCOMPARE(fixture.panel.puts().size(), size_t(text.isEmpty() ? 1 : 0));
    } else if (run == QLatin1String("package")) {
        DownloadDialog dialog(fixture.project);
        click(&dialog, "packageButton");
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty() && enabled(&dialog, "packageButton"), Slow);
    } else {
        DownloadDialog dialog(fixture.project);
        click(&dialog, "packageButton");
        // The package, or the link in its place, now under the name aside.
        const QFileInfo moved(package + QStringLiteral(".bak"));
        if (link.endsWith(QLatin1String(".zqp")))
            QCOMPARE(QDir::cleanPath(moved.symLinkTarget()),
                     QDir::cleanPath(QFileInfo(QFileInfo(linkPath).path(), target).absoluteFilePath()));
        else
            QCOMPARE(TransferFixture::readFile(moved.filePath()), QByteArray("package"));
        QVERIFY(!QFileInfo::exists(package) && !QFileInfo(package).isSymLink());
    }

    if (text.isEmpty()) {
        QCOMPARE(fixture.gui->texts(), QStringList { "Download startup screen successful!" });
        QVERIFY(!QFileInfo(linkPath).isSymLink());
    } else {
        QCOMPARE(fixture.gui->texts(), QStringList { QString(text).replace(QLatin1Char('@'), root) });
        QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
        const QString details = fixture.gui->shown[0].informative;
        if (!said.isEmpty())
            QCOMPARE(details, said);
        else if (run == QLatin1String("package"))
            QVERIFY2(details.startsWith(reason + QLatin1Char('\n')), qPrintable(details));
        else
            QCOMPARE(details, reason);
    }
    QCOMPARE(userFiles(), before);
}

QTEST_MAIN(TestWritePlaces)
#include "tst_writeplaces.moc"
