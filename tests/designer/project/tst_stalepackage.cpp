// The mark of a download package that a failed packing left in place: it
// refuses that package only, and every package when it cannot tell which.

#include "stalepackage.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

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
    void markIsNotWrittenThroughALink();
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

void TestStalePackage::markIsNotWrittenThroughALink()
{
    QTemporaryDir project;
    QTemporaryDir elsewhere;
    const QString path = project.filePath(QStringLiteral("download/zqupdate.zqp"));
    QVERIFY(writeFile(path, "older"));
    const QString target = elsewhere.filePath(QStringLiteral("victim"));
    QVERIFY(writeFile(target, "kept"));
    const QString mark = project.filePath(QStringLiteral("zqupdate.stale"));
    QVERIFY(QFile::link(target, mark));
    QString error;
    QVERIFY(!markStalePackage(project.path(), path, &error));
    QCOMPARE(error, QStringLiteral("%1 is a link, which the mark is not written through").arg(mark));
    QFile victim(target);
    QVERIFY(victim.open(QIODevice::ReadOnly));
    QCOMPARE(victim.readAll(), QByteArray("kept"));
    // This run refuses the package all the same.
    QVERIFY(isStalePackage(project.path(), path));
    QVERIFY(clearStalePackage(project.path()));
}

QTEST_GUILESS_MAIN(TestStalePackage)
#include "tst_stalepackage.moc"
