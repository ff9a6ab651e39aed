// The upload unpacking tool against archives a hostile panel could send:
// the size limit holds whatever the headers say (owner names with blanks
// included), links are refused, and a refused archive unpacks nothing.
// Every archive holds a project file, so that nothing else refuses it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Packs small folders with tar, runs the upload tool on the directory holding the archive, and
// checks its exit status, its error text and which files appear. Both tests build a fresh
// temporary folder with the input in src and the archive at dir/upload/zqupdate.tar.gz, then start
// tar and the tool through the same helper. The size test is driven by a table of member sizes and
// owner names, the link test by one fixed archive. The tool's path comes from PF_BIN_DIR, which
// must be set before the run.
class TestUploadTool : public QObject
{
    Q_OBJECT

    static QString tool() { return qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/buildtools/upload"); }

    // True only if the program ends normally with code 0 within 60 seconds. On a timeout or a
    // failed start `errors` keeps its old content. An empty `limit` leaves the child with the
    // inherited environment, including a PF_UPLOAD_LIMIT already set there.
    static bool run(const QString &program, const QStringList &arguments, const QString &limit = QString(),
                    QByteArray *errors = nullptr)
    {
        QProcess p;
        if (!limit.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PF_UPLOAD_LIMIT"), limit);
            p.setProcessEnvironment(env);
        }
        p.start(program, arguments);
        if (!p.waitForFinished(60000))
            return false;
        if (errors)
            *errors = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private slots:
    void sizeLimit_data()
    {
        QTest::addColumn<QList<int>>("sizes"); // bytes of the members f0, f1, ...
        QTest::addColumn<QString>("owner");    // empty: the tar default
        QTest::addColumn<bool>("unpacked");
        // The limit is 100000 bytes beyond the project file in every row.
        QTest::newRow("within") << QList<int> { 60000, 40000 } << QString() << true;
        // With the 24 bytes of the project file this makes 100025 against a limit of 100024; the
        // row above meets the limit exactly and must pass.
        QTest::newRow("one byte beyond") << QList<int> { 60000, 40001 } << QString() << false;
        // The part after the colon is the numeric id, so the stored name is "a b c 1", whose
        // blanks add columns to a verbose tar listing. The zero bytes compress to a tiny archive,
        // so its size on disk tells nothing of the 3000000 bytes inside.
        QTest::newRow("owner with blanks hides the size")
            << QList<int> { 3000000 } << QStringLiteral("a b c 1:1000") << false;
        QTest::newRow("owner with blanks, many members")
            << QList<int> { 50000, 50000, 50000 } << QStringLiteral("x 99999999 y:7") << false;
        QTest::newRow("owner with blanks, small archive")
            << QList<int> { 100000 } << QStringLiteral("a b:1") << true;
    }

    void sizeLimit()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(QString, owner);
        QFETCH(bool, unpacked);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        QDir root(work.path());
        QVERIFY(root.mkpath(QStringLiteral("src")) && root.mkpath(QStringLiteral("dir/upload")));
        const QByteArray project("<zqrun name=\"uploaded\"/>");
        QFile projectFile(root.filePath(QStringLiteral("src/zqrun.xml")));
        QVERIFY(projectFile.open(QIODevice::WriteOnly) && projectFile.write(project) == project.size());
        // Writes are buffered, so the file must be closed before tar reads it; the files in the
        // loop close when `f` leaves scope.
        projectFile.close();
        QStringList members { QStringLiteral("zqrun.xml") };
        for (int i = 0; i < sizes.size(); ++i) {
            QFile f(root.filePath(QStringLiteral("src/f%1").arg(i)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(QByteArray(sizes[i], '\0')), qint64(sizes[i]));
            // fileName() gives the whole path, but tar needs the name relative to src, such as
            // "f0".
            members << f.fileName().section(QLatin1Char('/'), -1);
        }
        QStringList args { QStringLiteral("-czf"), root.filePath(QStringLiteral("dir/upload/zqupdate.tar.gz")),
                           QStringLiteral("-C"), root.filePath(QStringLiteral("src")) };
        if (!owner.isEmpty())
            args << QStringLiteral("--owner=") + owner << QStringLiteral("--group=g h:7");
        QVERIFY(run(QStringLiteral("tar"), args + members));

        QByteArray errors;
        const QByteArray limit = QByteArray::number(100000 + project.size());
        QCOMPARE(run(tool(), { root.filePath(QStringLiteral("dir")) }, QString::fromLatin1(limit), &errors), unpacked);
        // Checked both ways: a refusal must leave none of the members behind, not just the one
        // that crosses the limit.
        for (int i = 0; i < sizes.size(); ++i)
            QCOMPARE(QFile::exists(root.filePath(QStringLiteral("dir/f%1").arg(i))), unpacked);
        QCOMPARE(QFile::exists(root.filePath(QStringLiteral("dir/zqrun.xml"))), unpacked);
        if (!unpacked)
            QVERIFY2(errors.contains("unpacks to more than " + limit + " bytes"), errors.constData());
    }

    void linksAreRefused()
    {
        QTemporaryDir work;
        QDir root(work.path());
        QVERIFY(root.mkpath(QStringLiteral("src")) && root.mkpath(QStringLiteral("dir/upload")));
        QVERIFY(QFile::link(QStringLiteral("/etc"), root.filePath(QStringLiteral("src/escape"))));
        QFile plain(root.filePath(QStringLiteral("src/plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("x") == 1);
        plain.close();
        QFile project(root.filePath(QStringLiteral("src/zqrun.xml")));
        QVERIFY(project.open(QIODevice::WriteOnly) && project.write("<zqrun/>") == 8);
        project.close();
        // The link is packed last, so the checks below also catch ordinary members unpacked before
        // the link was met.
        QVERIFY(run(QStringLiteral("tar"), { QStringLiteral("-czf"), root.filePath(QStringLiteral("dir/upload/zqupdate.tar.gz")),
                                              QStringLiteral("-C"), root.filePath(QStringLiteral("src")),
                                              QStringLiteral("--owner=a b c 1:1"), QStringLiteral("zqrun.xml"),
                                              QStringLiteral("plain"), QStringLiteral("escape") }));
        QByteArray errors;
        QVERIFY(!run(tool(), { root.filePath(QStringLiteral("dir")) }, QString(), &errors));
        QVERIFY2(errors.contains("holds links or devices"), errors.constData());
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("dir/plain"))));
        QVERIFY(!QFile::exists(root.filePath(QStringLiteral("dir/zqrun.xml"))));
        // exists() follows a link and would report on its target, so the link itself is asked for.
        QVERIFY(!QFileInfo(root.filePath(QStringLiteral("dir/escape"))).isSymLink());
    }
};

QTEST_GUILESS_MAIN(TestUploadTool)
#include "tst_uploadtool.moc"
