// zud2ozi: history files to CSV files on the panel.
#include "hisfixture.h"
#include "hiscsv.h"
#include "zud2ozi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using namespace hisfixture;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray golden(const char *name)
{
    return readAll(qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/tests/tools/history/data/") + QLatin1String(name));
}

} // namespace

class TestZud2ozi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(!golden("mixed-panel.csv").isEmpty());
    }

    void convertsToGoldenFiles_data()
    {
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<QByteArray>("csv");
        QTest::newRow("version 1.2, change records") << mixedFile() << golden("mixed-panel.csv");
        QTest::newRow("version 1.1, cut file") << plainFile() << golden("plain-panel.csv");
        QTest::newRow("header only") << header("ZQHisdat1.1", { { "a", 4, 2, {} } })
                                     << QByteArray("HisTime,HisTimeUsec,a\n") + HIS_CSV_SECOND_HEADING_PANEL + ",\n";
    }

    void convertsToGoldenFiles()
    {
        QFETCH(QByteArray, dat);
        QFETCH(QByteArray, csv);
        QTemporaryDir dir;
        const QString datPath = dir.filePath("h.dat");
        QVERIFY(writeFile(datPath, dat));
        const QString csvPath = dir.filePath("out.csv");
        QCOMPARE(zud2ozi(csvPath.toLocal8Bit().constData(), datPath.toLocal8Bit().constData()), 1);
        QCOMPARE(readAll(csvPath), csv);
        // Nothing else is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void derivedOutputPath_data()
    {
        QTest::addColumn<QString>("dat");
        QTest::addColumn<QString>("csv"); // empty: refused
        QTest::newRow("plain") << "rec.dat" << "rec.csv";
        QTest::newRow("rest dropped") << "a.dat.bak" << "a.csv";
        QTest::newRow("first .dat") << "x.dat.dat" << "x.csv";
        QTest::newRow("folder named .dat") << "old.dat/h.dat" << "old.dat/h.csv";
        QTest::newRow("no .dat") << "rec.txt" << "";
        QTest::newRow("only the folder has .dat") << "old.dat/rec" << "";
    }

    void derivedOutputPath()
    {
        QFETCH(QString, dat);
        QFETCH(QString, csv);
        char *out = zud2ozi_csv_path(dat.toLocal8Bit().constData());
        QCOMPARE(out ? QString::fromLocal8Bit(out) : QString(), csv);
        std::free(out);
    }

    void convertsBesideTheHistoryFile()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.dat.bak"), plainFile()));
        QCOMPARE(zud2ozi(nullptr, dir.filePath("a.dat.bak").toLocal8Bit().constData()), 1);
        QCOMPARE(readAll(dir.filePath("a.csv")), golden("plain-panel.csv"));
        QCOMPARE(zud2ozi(nullptr, dir.filePath("a.txt").toLocal8Bit().constData()), 0);
        QCOMPARE(zud2ozi(nullptr, nullptr), 0);
    }

    // A failed conversion leaves an earlier CSV file as it was and no new
    // file behind.
    void failureKeepsEarlierOutput_data()
    {
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<bool>("outputDirMissing");
        QTest::newRow("bad header") << QByteArray("not a history file") << false;
        QTest::newRow("output folder missing") << plainFile() << true;
    }

    void failureKeepsEarlierOutput()
    {
        QFETCH(QByteArray, dat);
        QFETCH(bool, outputDirMissing);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("h.dat"), dat));
        QVERIFY(writeFile(dir.filePath("h.csv"), "earlier\n"));
        const QString csv = outputDirMissing ? dir.filePath("none/h.csv") : dir.filePath("h.csv");
        QCOMPARE(zud2ozi(csv.toLocal8Bit().constData(), dir.filePath("h.dat").toLocal8Bit().constData()), 0);
        QCOMPARE(readAll(dir.filePath("h.csv")), QByteArray("earlier\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    void replacesAnEarlierOutput()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("h.dat"), mixedFile()));
        QVERIFY(writeFile(dir.filePath("h.csv"), QByteArray(100000, 'x')));
        QCOMPARE(zud2ozi(nullptr, dir.filePath("h.dat").toLocal8Bit().constData()), 1);
        QCOMPARE(readAll(dir.filePath("h.csv")), golden("mixed-panel.csv"));
    }
};

QTEST_GUILESS_MAIN(TestZud2ozi)
#include "tst_zud2ozi.moc"
