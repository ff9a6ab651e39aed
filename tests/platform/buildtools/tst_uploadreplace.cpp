// How the upload unpacking tool puts a project in place of the one in its
// directory: the archive's files replace the directory's files of the same
// names, everything else the directory holds stays, nothing is written
// through a link, and every failure (a damaged archive, a disk that fills
// part way, a move that fails, an entry that cannot take its place, an
// archive without its project file at the top) leaves
// the directory byte for byte as it was, with nothing unpacked left behind.
#include "uploadsupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using namespace uploadsupport;

namespace {

QString tool()
{
    return qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/buildtools/upload");
}

// The project the panel sends back.
void makeUploadedProject(const QString &source)
{
    writeFile(source + QStringLiteral("/zqrun.xml"), "<zqrun name=\"uploaded\"/>");
    QByteArray main;
    for (int i = 0; main.size() < 61440; ++i)
        main += "<!-- line " + QByteArray::number(i) + " -->\n";
    writeFile(source + QStringLiteral("/main.xml"), main);
    writeFile(source + QStringLiteral("/screens/new.xml"), "<hmiwidget/>");
    writeFile(source + QStringLiteral("/download/modules/pm_lights.so"), QByteArray(5000, 'm'));
    QDir().mkpath(source + QStringLiteral("/hisdata"));
}

// The project of the directory before the upload, with the user's own
// files beside it and a link to a file outside it.
void makeEarlierProject(const QString &target, const QString &outside)
{
    writeFile(target + QStringLiteral("/zqrun.xml"), "<zqrun name=\"earlier\"/>");
    writeFile(target + QStringLiteral("/main.xml"), QByteArray(1000, 'o'));
    writeFile(target + QStringLiteral("/screens/old.xml"), "<hmiwidget>old</hmiwidget>");
    writeFile(target + QStringLiteral("/notes.txt"), "the user's notes");
    writeFile(target + QStringLiteral("/download/zqupdate.zqp"), "earlier package");
    writeFile(outside, "outside the project");
    QFile::link(outside, target + QStringLiteral("/link.xml"));
}

bool pack(const QString &source, const QString &archive)
{
    QDir().mkpath(QFileInfo(archive).path());
    return QProcess::execute(QStringLiteral("tar"), { QStringLiteral("-czf"), archive, QStringLiteral("-C"), source,
                                                     QStringLiteral(".") })
            == 0;
}

// A work folder with the directory "project" holding an earlier project,
// a file outside it, and the uploaded project in "source".
struct Scene {
    QTemporaryDir work;
    QString target = work.filePath(QStringLiteral("project"));
    QString outside = work.filePath(QStringLiteral("outside.txt"));
    QString source = work.filePath(QStringLiteral("source"));
    QString archive = target + QStringLiteral("/upload/zqupdate.tar.gz");

    Scene()
    {
        makeEarlierProject(target, outside);
        makeUploadedProject(source);
    }
};

struct Run {
    int exitCode = -1;
    QString errors;
};

Run runTool(const QString &directory, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(tool(), { directory });
    Run run;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = p.exitCode();
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

} // namespace

class TestUploadReplace : public QObject
{
    Q_OBJECT

private slots:
    void replacesTheProjectAndKeepsTheRest()
    {
        Scene scene;
        const QString &target = scene.target;
        // The archive holds a file where the directory holds a link.
        writeFile(scene.source + QStringLiteral("/link.xml"), "a file in the link's place");
        QVERIFY(pack(scene.source, scene.archive));
        const QByteArray archive = tree(target).value(QStringLiteral("upload/zqupdate.tar.gz"));

        const Run run = runTool(target, QProcessEnvironment::systemEnvironment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));

        QMap<QString, QByteArray> expected = tree(scene.source);
        // What the archive does not hold stays as it was.
        expected.insert(QStringLiteral("screens/old.xml"), "file:<hmiwidget>old</hmiwidget>");
        expected.insert(QStringLiteral("notes.txt"), "file:the user's notes");
        expected.insert(QStringLiteral("download/zqupdate.zqp"), "file:earlier package");
        expected.insert(QStringLiteral("upload"), "dir");
        expected.insert(QStringLiteral("upload/zqupdate.tar.gz"), archive);
        QCOMPARE(tree(target), expected);
        QCOMPARE(readFile(scene.outside), QByteArray("outside the project"));
        QCOMPARE(leftovers(scene.work.path(), QStringLiteral("project")), QStringList());
    }

    // An upload directory whose name ends in a line end, beside a folder
    // of the name without it that holds another project: the upload goes
    // into its own directory, and the other project is untouched.
    void directoryEndingInALineEnd()
    {
        Scene scene;
        const QString target = scene.target + QLatin1Char('\n');
        QVERIFY(QDir(scene.work.path()).rename(QStringLiteral("project"), QStringLiteral("project\n")));
        makeEarlierProject(scene.target, scene.outside);
        QVERIFY(pack(scene.source, target + QStringLiteral("/upload/zqupdate.tar.gz")));
        const QMap<QString, QByteArray> other = tree(scene.target);

        const Run run = runTool(target, QProcessEnvironment::systemEnvironment());
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QCOMPARE(readFile(target + QStringLiteral("/zqrun.xml")), QByteArray("<zqrun name=\"uploaded\"/>"));
        QCOMPARE(tree(scene.target), other);
        QCOMPARE(leftovers(scene.work.path(), QStringLiteral("project\n")), QStringList());
        QCOMPARE(leftovers(scene.work.path(), QStringLiteral("project")), QStringList());
    }

    void failureLeavesTheProject_data()
    {
        QTest::addColumn<QString>("arrange");   // what is done to the directory or the archive
        // Bytes the disk takes while unpacking: -1 no limit, -2 all the files
        // but their last byte.
        QTest::addColumn<qint64>("diskBytes");
        QTest::addColumn<int>("failingMove");   // the mv call that fails; 0: none
        QTest::addColumn<QString>("reason");

        QTest::newRow("truncated archive") << "truncate" << qint64(-1) << 0 << "is not a readable archive";
        QTest::newRow("disk full from the start") << "" << qint64(0) << 0 << "No space left on device";
        // The write that meets the full disk is cut short.
        QTest::newRow("disk fills in the largest file") << "" << qint64(30000) << 0 << "Wrote only";
        QTest::newRow("disk fills at the last byte") << "" << qint64(-2) << 0 << "Wrote only";
        QTest::newRow("the first move fails") << "" << qint64(-1) << 1 << "Input/output error";
        // Of the four files, the three moved before it replaced at least one.
        QTest::newRow("the last move fails") << "" << qint64(-1) << 4 << "Input/output error";
        QTest::newRow("a file of the archive over a folder")
                << "folder in place of a file" << qint64(-1) << 0
                << "the archive has a file screens/new.xml where the directory has a folder";
        QTest::newRow("a folder of the archive over a file")
                << "file in place of a folder" << qint64(-1) << 0
                << "the archive has a folder hisdata where the directory has a file or a link";
        QTest::newRow("a folder of the archive over a link")
                << "link in place of a folder" << qint64(-1) << 0
                << "the archive has a folder screens where the directory has a file or a link";
        // What would be moved in is no project: nothing is.
        const QString noProject = QStringLiteral("holds no project file zqrun.xml at its top");
        QTest::newRow("no project file") << "no project file" << qint64(-1) << 0 << noProject;
        QTest::newRow("the project file only in a folder") << "project file in a folder" << qint64(-1) << 0 << noProject;
        QTest::newRow("a folder of the project file's name")
                << "project file is a folder" << qint64(-1) << 0 << noProject;
    }

    void failureLeavesTheProject()
    {
        QFETCH(QString, arrange);
        QFETCH(qint64, diskBytes);
        QFETCH(int, failingMove);
        QFETCH(QString, reason);

        Scene scene;
        const QString &target = scene.target;
        const QString &archive = scene.archive;
        const QTemporaryDir &work = scene.work;
        const QString projectFile = scene.source + QStringLiteral("/zqrun.xml");
        if (arrange == QLatin1String("no project file")) {
            QVERIFY(QFile::remove(projectFile));
        } else if (arrange == QLatin1String("project file in a folder")) {
            QVERIFY(QFile::rename(projectFile, scene.source + QStringLiteral("/screens/zqrun.xml")));
        } else if (arrange == QLatin1String("project file is a folder")) {
            QVERIFY(QFile::remove(projectFile));
            QVERIFY(writeFile(projectFile + QStringLiteral("/inside.xml"), "<zqrun/>"));
        }
        QVERIFY(pack(scene.source, archive));
        if (arrange == QLatin1String("truncate")) {
            QFile file(archive);
            QVERIFY(file.resize(file.size() / 2));
        } else if (arrange == QLatin1String("folder in place of a file")) {
            QVERIFY(QDir().mkpath(target + QStringLiteral("/screens/new.xml/inside")));
        } else if (arrange == QLatin1String("file in place of a folder")) {
            QVERIFY(writeFile(target + QStringLiteral("/hisdata"), "a file"));
        } else if (arrange == QLatin1String("link in place of a folder")) {
            QVERIFY(QDir(target + QStringLiteral("/screens")).removeRecursively());
            QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("elsewhere"))));
            QVERIFY(QFile::link(work.filePath(QStringLiteral("elsewhere")), target + QStringLiteral("/screens")));
        }
        const QMap<QString, QByteArray> before = tree(target);
        const QMap<QString, QByteArray> around = tree(work.path());

        Trouble trouble;
        trouble.diskBytes = diskBytes == -2 ? fileBytes(scene.source) - 1 : diskBytes;
        trouble.failingMove = failingMove;
        QTemporaryDir wrappers;
        const Run run = runTool(target, troubledEnvironment(wrappers.path(), work.path(), trouble));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(reason), qPrintable(run.errors));
        if (arrange != QLatin1String("truncate"))
            QVERIFY2(run.errors.contains(QStringLiteral("the directory %1 is left as it was").arg(QDir(target).canonicalPath())),
                     qPrintable(run.errors));

        QCOMPARE(tree(target), before);
        QCOMPARE(tree(work.path()), around);
        QCOMPARE(leftovers(work.path(), QStringLiteral("project")), QStringList());
        QCOMPARE(readFile(scene.outside), QByteArray("outside the project"));
    }
};

QTEST_GUILESS_MAIN(TestUploadReplace)
#include "tst_uploadreplace.moc"
