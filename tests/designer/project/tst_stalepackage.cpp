// The mark of a download package that a failed packing left in place: it
// refuses that package only, and every package when it cannot tell which.

#include "stalepackage.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/stat.h>

namespace {

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(fileName).path());
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestStalePackage : public QObject
{
    Q_OBJECT

private slots:
    void markNamesItsPackage_data();
    void markNamesItsPackage();
    void clearingDropsTheMark();
    void markIsNotWrittenThroughALink_data();
    void markIsNotWrittenThroughALink();
    void packageAndLibraryMarksStayApart_data();
    void packageAndLibraryMarksStayApart();
};

void TestStalePackage::markNamesItsPackage_data()
{
    // The package when it is marked ("none" for a link that leads nowhere,
    // which cannot be read), the mark file written by hand instead of by
    // marking ("" for none), and the package afterwards ("none" for none).
    QTest::addColumn<QByteArray>("marked");
    QTest::addColumn<QByteArray>("markFile");
    QTest::addColumn<QByteArray>("package");
    QTest::addColumn<bool>("stale");

    QTest::newRow("the package marked") << QByteArray("older") << QByteArray() << QByteArray("older") << true;
    QTest::newRow("a package made since") << QByteArray("older") << QByteArray() << QByteArray("newer one") << false;
    QTest::newRow("the same size, other bytes") << QByteArray("older") << QByteArray() << QByteArray("olDer") << false;
    QTest::newRow("no package any more") << QByteArray("older") << QByteArray() << QByteArray("none") << false;
    QTest::newRow("no mark") << QByteArray() << QByteArray() << QByteArray("older") << false;
    // Not told which package: every one is refused.
    QTest::newRow("a package that could not be read") << QByteArray("none") << QByteArray() << QByteArray("any")
                                                      << true;
    QTest::newRow("a mark that does not read as one")
            << QByteArray() << QByteArray("size=5\nsha256=not a digest\n") << QByteArray("older") << true;
    QTest::newRow("a mark of another run") << QByteArray()
            << QByteArray("size=5\nsha256=" + QCryptographicHash::hash("older", QCryptographicHash::Sha256).toHex()
                          + '\n')
            << QByteArray("older") << true;
    QTest::newRow("a mark of another run, another package")
            << QByteArray()
            << QByteArray("size=5\nsha256=" + QCryptographicHash::hash("other", QCryptographicHash::Sha256).toHex()
                          + '\n')
            << QByteArray("older") << false;
}

void TestStalePackage::markNamesItsPackage()
{
    QFETCH(QByteArray, marked);
    QFETCH(QByteArray, markFile);
    QFETCH(QByteArray, package);
    QFETCH(bool, stale);

    QTemporaryDir project;
    const QString path = project.filePath(QStringLiteral("download/zqupdate.zqp"));
    QVERIFY(QDir().mkpath(project.filePath(QStringLiteral("download"))));
    if (marked == "none") {
        QVERIFY(QFile::link(project.filePath(QStringLiteral("nowhere")), path));
    } else if (!marked.isEmpty()) {
        QVERIFY(writeFile(path, marked));
    }
    if (!marked.isEmpty()) {
        QString error;
        QVERIFY2(markStalePackage(project.path(), path, &error), qPrintable(error));
        QVERIFY(QFileInfo(project.filePath(QStringLiteral("zqupdate.stale"))).isFile());
    }
    if (!markFile.isEmpty())
        QVERIFY(writeFile(project.filePath(QStringLiteral("zqupdate.stale")), markFile));

    QFile::remove(path);
    if (package != "none")
        QVERIFY(writeFile(path, package));
    QCOMPARE(isStalePackage(project.path(), path), stale);
    QVERIFY(clearStalePackage(project.path()));
}

void TestStalePackage::clearingDropsTheMark()
{
    QTemporaryDir project;
    const QString path = project.filePath(QStringLiteral("download/zqupdate.zqp"));
    QVERIFY(writeFile(path, "older"));
    QVERIFY(markStalePackage(project.path(), path));
    // The same project through another spelling of its path.
    QVERIFY(isStalePackage(project.path() + QStringLiteral("/download/.."), path));
    QString error;
    QVERIFY(clearStalePackage(project.path(), &error));
    QVERIFY(!QFileInfo::exists(project.filePath(QStringLiteral("zqupdate.stale"))));
    QVERIFY(!isStalePackage(project.path(), path));
    // Nothing to clear is no failure.
    QVERIFY(clearStalePackage(project.path(), &error));

    // A folder in the mark's place is a mark that cannot be read, and stays.
    QVERIFY(QDir().mkpath(project.filePath(QStringLiteral("zqupdate.stale/inside"))));
    QVERIFY(isStalePackage(project.path(), path));
    QVERIFY(!clearStalePackage(project.path(), &error));
    QCOMPARE(error, QStringLiteral("%1 is a folder").arg(project.filePath(QStringLiteral("zqupdate.stale"))));
}

void TestStalePackage::markIsNotWrittenThroughALink_data()
{
    // Where the link of the mark's name leads: "outside" the project, to a
    // file "inside" it, or to nothing; and what is marked then.
    QTest::addColumn<QString>("lead");
    QTest::addColumn<QString>("kind");
    for (const char *lead : { "outside", "inside", "nowhere" }) {
        for (const char *kind : { "package", "library" })
            QTest::addRow("%s, %s", lead, kind) << QString::fromLatin1(lead) << QString::fromLatin1(kind);
    }
}

// A link of the mark's name, wherever it leads, is never written through:
// the mark is refused with the reason every tool of the project gives, the
// file the link leads to keeps its bytes and time (nothing is made where
// it leads to nothing), and this run refuses the package all the same.
void TestStalePackage::markIsNotWrittenThroughALink()
{
    QFETCH(QString, lead);
    QFETCH(QString, kind);

    QTemporaryDir project;
    QTemporaryDir elsewhere;
    const QString root = QDir(project.path()).canonicalPath();
    const QString path = root + (kind == QLatin1String("package") ? QStringLiteral("/download/zqupdate.zqp")
                                                                   : QStringLiteral("/libhmiuserfun.so"));
    QVERIFY(writeFile(path, "older"));
    QString text, reason;
    if (lead == QLatin1String("outside")) {
        text = QDir(elsewhere.path()).canonicalPath() + QStringLiteral("/victim");
        reason = QStringLiteral("zqupdate.stale is a link that leads outside the project, to %1").arg(text);
    } else if (lead == QLatin1String("inside")) {
        text = QStringLiteral("main.xml");
        reason = QStringLiteral("zqupdate.stale is a link to main.xml, and the tools never write through a link");
    } else {
        text = QStringLiteral("nowhere");
        reason = QStringLiteral("zqupdate.stale is a link that leads to nothing (nowhere does not exist)");
    }
    const QString target = QFileInfo(text).isAbsolute() ? text : root + QLatin1Char('/') + text;
    if (lead != QLatin1String("nowhere"))
        QVERIFY(writeFile(target, "kept"));
    const QString mark = root + QStringLiteral("/zqupdate.stale");
    QVERIFY(QFile::link(text, mark));
    struct stat before;
    const bool there = ::stat(QFile::encodeName(target).constData(), &before) == 0;
    // The file the link leads to is as it was, its time too, or still none.
    const auto untouched = [&] {
        struct stat after;
        QFile victim(target);
        return (::stat(QFile::encodeName(target).constData(), &after) == 0) == there
            && (!there
                || (victim.open(QIODevice::ReadOnly) && victim.readAll() == "kept"
                    && after.st_mtim.tv_sec == before.st_mtim.tv_sec && after.st_mtim.tv_nsec == before.st_mtim.tv_nsec));
    };

    QString error;
    if (kind == QLatin1String("package"))
        QVERIFY(!markStalePackage(root, path, &error));
    else
        QVERIFY(!markStaleLibrary(root, path, &error));
    QCOMPARE(error, reason);
    QVERIFY(untouched());
    QCOMPARE(QFileInfo(mark).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    // This run refuses the package all the same.
    QVERIFY(kind == QLatin1String("package") ? isStalePackage(root, path) : isStaleLibrary(root, path));
    // A clear removes the link itself once no mark is left. What the link
    // leads to reads as no mark (or cannot be read): a package's mark that
    // names every package, which stays after the library's is cleared,
    // and every mark where it leads to nothing. That one is not written
    // through the link either.
    QString clearError;
    const bool cleared = kind == QLatin1String("package") ? clearStalePackage(root, &clearError)
                                                          : clearStaleLibrary(root, &clearError);
    const bool left = kind == QLatin1String("library") || lead == QLatin1String("nowhere");
    QCOMPARE(cleared, !left);
    QCOMPARE(QFileInfo(mark).isSymLink(), left);
    if (left)
        QCOMPARE(clearError, reason);
    QVERIFY(untouched());
}

void TestStalePackage::packageAndLibraryMarksStayApart_data()
{
    // What is marked ("package", "library"; "file:" and a mark file written
    // by hand), what is cleared then, and what is refused afterwards.
    QTest::addColumn<QStringList>("marked");
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<bool>("packageStale");
    QTest::addColumn<bool>("libraryStale");
    QTest::addColumn<bool>("markLeft");

    QTest::newRow("the package alone") << QStringList { "package" } << QString() << true << false << true;
    QTest::newRow("the library alone") << QStringList { "library" } << QString() << false << true << true;
    QTest::newRow("both") << QStringList { "package", "library" } << QString() << true << true << true;
    QTest::newRow("both, the library cleared") << QStringList { "package", "library" } << "library" << true << false
                                               << true;
    QTest::newRow("both, the package cleared") << QStringList { "library", "package" } << "package" << false << true
                                               << true;
    QTest::newRow("the library, cleared") << QStringList { "library" } << "library" << false << false << false;
    // A mark file of the package's alone, as the designer wrote it before
    // it marked libraries.
    QTest::newRow("a package's mark of an earlier designer")
            << QStringList { "file:package=download/zqupdate.zqp\nsize=5\nsha256="
                             + QCryptographicHash::hash("older", QCryptographicHash::Sha256).toHex() + '\n' }
            << QString() << true << false << true;
    // Not told which: every package is refused, and the library is not.
    QTest::newRow("a mark that does not read as one") << QStringList { "file:no mark here\n" } << QString() << true
                                                      << false << true;
    QTest::newRow("the library's mark of another library")
            << QStringList { "file:library=libhmiuserfun.so\nlibrary-size=5\nlibrary-sha256="
                             + QCryptographicHash::hash("other", QCryptographicHash::Sha256).toHex() + '\n' }
            << QString() << false << false << true;
    // A mark file that cannot be read refuses both; clearing one leaves
    // the other naming whatever stands there.
    QTest::newRow("a mark that cannot be read") << QStringList { "unreadable" } << QString() << true << true << true;
    QTest::newRow("a mark that cannot be read, the library cleared") << QStringList { "unreadable" } << "library"
                                                                     << true << false << true;
}

void TestStalePackage::packageAndLibraryMarksStayApart()
{
    QFETCH(QStringList, marked);
    QFETCH(QString, cleared);
    QFETCH(bool, packageStale);
    QFETCH(bool, libraryStale);
    QFETCH(bool, markLeft);

    QTemporaryDir project;
    const QString package = project.filePath(QStringLiteral("download/zqupdate.zqp"));
    const QString library = userFunctionLibraryPath(project.path());
    QCOMPARE(library, project.filePath(QStringLiteral("libhmiuserfun.so")));
    const QString markFile = project.filePath(QStringLiteral("zqupdate.stale"));
    QVERIFY(writeFile(package, "older"));
    QVERIFY(writeFile(library, "older"));
    for (const QString &what : std::as_const(marked)) {
        QString error;
        if (what == QLatin1String("package")) {
            QVERIFY2(markStalePackage(project.path(), package, &error), qPrintable(error));
        } else if (what == QLatin1String("library")) {
            QVERIFY2(markStaleLibrary(project.path(), library, &error), qPrintable(error));
        } else if (what == QLatin1String("unreadable")) {
            // No file to read (nor one that a read would wait on).
            QCOMPARE(::mkfifo(QFile::encodeName(markFile).constData(), 0600), 0);
        } else {
            QVERIFY(writeFile(markFile, what.mid(5).toUtf8()));
        }
    }
    if (!cleared.isEmpty()) {
        QString error;
        QVERIFY2(cleared == QLatin1String("package") ? clearStalePackage(project.path(), &error)
                                                     : clearStaleLibrary(project.path(), &error),
                 qPrintable(error));
    }
    QCOMPARE(isStalePackage(project.path(), package), packageStale);
    QCOMPARE(isStaleLibrary(project.path(), library), libraryStale);
    QCOMPARE(QFileInfo::exists(markFile), markLeft);
    // The other file of the same name is neither.
    QVERIFY(writeFile(package, "newer one"));
    QVERIFY(writeFile(library, "newer one"));
    if (!marked.contains(QStringLiteral("unreadable")) && !marked.first().startsWith(QLatin1String("file:no mark"))) {
        QVERIFY(!isStalePackage(project.path(), package));
        QVERIFY(!isStaleLibrary(project.path(), library));
    }
    QVERIFY(clearStalePackage(project.path()));
    QVERIFY(clearStaleLibrary(project.path()));
    QVERIFY(!QFileInfo::exists(markFile));
}

QTEST_GUILESS_MAIN(TestStalePackage)
#include "tst_stalepackage.moc"
