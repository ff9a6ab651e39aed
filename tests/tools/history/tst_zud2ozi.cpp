// zud2ozi: history files to CSV files on the panel.
#include "hisfixture.h"
#include "hiscsv.h"
#include "zud2ozi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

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

// A history file of every value type with its CSV form worked out record by
// record as the layout describes it, independently of the exporter: full
// and change records, records that set values but are not exported, values
// kept from earlier records, strings to be quoted and strings around 32
// bytes, times in steps of 0 to a year and one second at a time across the
// clock changes and the leap second of the zones below.
struct GeneratedFile {
    QByteArray dat;
    QByteArray records; // the CSV lines of the exported records
};

struct LongColumn {
    const char *name;
    quint8 type;
    quint32 size;
    bool wide; // reals: also values beyond what fits in 32 bits and beyond the exact range
};

const LongColumn kLongColumns[] = {
    { "b", 1, 1, false },     { "c", 2, 1, false },  { "uc", 3, 1, false }, { "s", 4, 2, false },
    { "us", 5, 2, false },    { "l", 6, 4, false },  { "ul", 7, 4, false }, { "f", 9, 4, false },
    { "d", 10, 8, false },    { "t", 11, 40, false }, { "a", 12, 2, false }, { "t2", 11, 3, false },
    { "big", 10, 8, true },   { "l2", 6, 4, false },
};
constexpr int kLongColumnCount = int(sizeof kLongColumns / sizeof kLongColumns[0]);

// 2010-03-28 01:00 UTC and 2010-10-31 01:00 UTC: the clock changes of
// Central Europe and, 30 s later, those of the zone with second-exact
// changes below; 1483228826 is the leap second ending 2016 counted as the
// zones of the "right" family count it.
const quint32 kAnchors[] = { 1269738000u, 1269738030u, 1288486800u, 1288486830u, 1483228826u };

struct Rng {
    quint64 state = 0x2545F4914F6CDD1Dull;
    quint32 next()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return quint32(state >> 33);
    }
};

QByteArray csvField(const QByteArray &text)
{
    if (!text.contains(',') && !text.contains('"') && !text.contains('\r') && !text.contains('\n'))
        return text;
    QByteArray quoted = text;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

// One value of the column: its bytes in a record and its text (null for a
// column without one).
QByteArray columnValue(const LongColumn &c, Rng &rng, QByteArray *text)
{
    const quint32 r = rng.next();
    char buf[400];
    switch (c.type) {
    case 1:
    case 3:
        *text = QByteArray::number(r & 0xFF);
        return QByteArray(1, char(r & 0xFF));
    case 2:
        *text = QByteArray::number(int(qint8(r & 0xFF)));
        return QByteArray(1, char(r & 0xFF));
    case 4:
        *text = QByteArray::number(int(qint16(r & 0xFFFF)));
        return le16(quint16(r));
    case 5:
        *text = QByteArray::number(r & 0xFFFF);
        return le16(quint16(r));
    case 6: {
        const qint32 v = r % 5 == 0 ? qint32(0x80000000u) : qint32(r);
        *text = QByteArray::number(v);
        return le32(quint32(v));
    }
    case 7:
        *text = QByteArray::number(r);
        return le32(r);
    case 9: {
        const float f = float(qint32(r % 2000001) - 1000000) / 16.0f;
        std::snprintf(buf, sizeof buf, "%.2f", double(f));
        *text = buf;
        return leFloat(f);
    }
    case 10: {
        static const double scales[] = { 1e-3, 1.0, 1e3, 1e8, 1e12, 1e14, 1e20 };
        const double d = double(qint32(r) % 1000001) / 7.0 * scales[c.wide ? r % 7 : r % 3];
        std::snprintf(buf, sizeof buf, "%.2f", d);
        *text = buf;
        return leDouble(d);
    }
    case 11: {
        static const QByteArray pieces[] = { "a", "b,c", "\"q\"", "line\nbreak", "cr\r", "0123456789", "x" };
        QByteArray s;
        const int length = int(r % (c.size + 3)); // may fill the column without its end
        while (s.size() < length)
            s += pieces[rng.next() % 7];
        s.truncate(qMin<qsizetype>(length, c.size));
        *text = s;
        QByteArray bytes = s;
        bytes.resize(c.size, '\0');
        return bytes;
    }
    default:
        *text = QByteArray();
        return QByteArray(int(c.size), char(r));
    }
}

GeneratedFile generatedFile()
{
    QList<Column> columns;
    for (const LongColumn &c : kLongColumns)
        columns.append({ c.name, c.type, c.size, QByteArray("caption ") + c.name });
    GeneratedFile file;
    file.dat = header("ZQHisdat1.2", columns);

    Rng rng;
    QByteArray texts[kLongColumnCount];
    bool set[kLongColumnCount] = {};
    auto exported = [&](quint32 time, quint32 usec) {
        const time_t t = time_t(time);
        struct tm local;
        QVERIFY(localtime_r(&t, &local));
        char stamp[96];
        std::snprintf(stamp, sizeof stamp, "%d-%d-%d %d:%d:%d,%d,", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, int(usec));
        file.records += stamp;
        for (int i = 0; i < kLongColumnCount; ++i) {
            if (i)
                file.records += ',';
            if (set[i] && kLongColumns[i].type != 12)
                file.records += csvField(texts[i]);
        }
        file.records += '\n';
    };

    // The times: steps of every size, then each anchor second by second
    // (with a repeated second and a step back).
    QList<quint32> times;
    static const quint32 steps[] = { 0, 1, 1, 1, 2, 59, 60, 61, 3599, 3600, 86399, 86400 };
    quint32 t = kT0 - 3;
    for (int i = 0; i < 16000; ++i) {
        t += steps[rng.next() % 12] + (i % 500 == 499 ? 31536000u : 0u);
        times.append(t);
    }
    for (quint32 anchor : kAnchors) {
        for (quint32 u = anchor - 100; u <= anchor + 100; ++u) {
            times.append(u);
            if (u % 37 == 0)
                times.append(u);
            if (u % 53 == 0)
                times.append(u - 61);
        }
    }

    for (int k = 0; k < times.size(); ++k) {
        const quint32 usec = quint32(k) * 7919u % 1000000u;
        const int form = k == 0 ? 1 : int(rng.next() % 10);
        QByteArray payload;
        quint16 kind = 0;
        bool complete = true;
        if (form == 0) {
            // Full: every value.
            kind = 1;
            for (int i = 0; i < kLongColumnCount; ++i) {
                payload += columnValue(kLongColumns[i], rng, &texts[i]);
                set[i] = true;
            }
        } else if (form <= 5) {
            // Changes of a few columns, a column perhaps twice.
            const int n = 1 + int(rng.next() % 4);
            for (int e = 0; e < n; ++e) {
                const int i = int(rng.next() % kLongColumnCount);
                payload += change(quint16(i), columnValue(kLongColumns[i], rng, &texts[i]));
                set[i] = true;
            }
        } else if (form == 6) {
            // No change: the values as they were.
        } else if (form == 7) {
            // A change read before an entry out of range: kept, not exported.
            const int i = int(rng.next() % kLongColumnCount);
            payload += change(quint16(i), columnValue(kLongColumns[i], rng, &texts[i]));
            set[i] = true;
            payload += change(quint16(kLongColumnCount + 1), QByteArray(4, '\0'));
            complete = false;
        } else if (form == 8) {
            // A full record cut short: the values that fit are read.
            kind = 1;
            const int keep = int(rng.next() % kLongColumnCount);
            for (int i = 0; i < keep; ++i) {
                payload += columnValue(kLongColumns[i], rng, &texts[i]);
                set[i] = true;
            }
            complete = false;
        } else {
            // A kind the reader does not know.
            kind = 7;
            payload = le16(0) + le16(5);
            complete = false;
        }
        file.dat += record(times.at(k), usec, kind, payload);
        if (complete)
            exported(times.at(k), usec);
    }
    return file;
}

// The first line where the two texts differ, for a readable failure.
QByteArray firstDifference(const QByteArray &actual, const QByteArray &expected)
{
    const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
    for (qsizetype i = 0; i < qMax(a.size(), e.size()); ++i) {
        const QByteArray al = a.value(i), el = e.value(i);
        if (al != el)
            return "line " + QByteArray::number(i + 1) + ":\n  written  " + al + "\n  expected " + el;
    }
    return QByteArray();
}

// Sets the time zone for the guard's lifetime.
class ZoneGuard
{
public:
    explicit ZoneGuard(const QByteArray &zone) : m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ZoneGuard()
    {
        qputenv("TZ", m_previous);
        tzset();
    }

private:
    QByteArray m_previous;
};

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

    // Every exported record of a long file, in zones with clock changes,
    // with changes at odd seconds and with a leap second.
    void convertsEveryRecordAsItReads_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("clock changes") << QByteArray("Europe/Berlin");
        QTest::newRow("changes at second 30") << QByteArray("XST-1XDT,M3.5.0/2:00:30,M10.5.0/3:00:30");
        QTest::newRow("leap seconds") << QByteArray("right/UTC");
    }

    void convertsEveryRecordAsItReads()
    {
        QFETCH(QByteArray, zone);
        if (!zone.contains(',') && !QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QString::fromLatin1(zone)))
            QSKIP("time zone not installed");
        const ZoneGuard guard(zone);
        const GeneratedFile file = generatedFile();
        if (QTest::currentTestFailed())
            return;
        QByteArray expected = "HisTime,HisTimeUsec";
        QByteArray captions = HIS_CSV_SECOND_HEADING_PANEL;
        for (const LongColumn &c : kLongColumns) {
            expected += QByteArray(",") + c.name;
            captions += QByteArray(",caption ") + c.name;
        }
        expected += '\n' + captions + '\n' + file.records;

        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("h.dat"), file.dat));
        const QString csv = dir.filePath("h.csv");
        QCOMPARE(zud2ozi(csv.toLocal8Bit().constData(), dir.filePath("h.dat").toLocal8Bit().constData()), 1);
        const QByteArray written = readAll(csv);
        QVERIFY2(written == expected, firstDifference(written, expected).constData());
    }

    // Number texts where their digit count changes and where the exporter's
    // arithmetic changes width: integers of every digit count and at the
    // ends of their types, reals around powers of ten, around 2^32
    // hundredths and 2^32 units, and at the end of the exactly rounded range.
    void numberTextsAtDigitBoundaries()
    {
        QList<qint64> integers;
        QList<double> reals;
        for (qint64 p = 1; p <= 1000000000; p *= 10)
            integers << p - 1 << p << -p << -(p - 1);
        integers << 2147483647 << -2147483647 - 1 << 4294967295ll << 4294967294ll;
        for (double p = 1; p <= 1e13; p *= 10)
            reals << p << p - 0.005 << p - 0.01 << -(p - 0.005) << p + 0.005;
        reals << 42949672.95 << 42949672.96 << 42949672.955 << 4294967295.99 << 4294967296.0 << 4294967296.005
              << 9999999999.995 << 9999999999.99 << 10000000000.0 << 44999999999999.99 << 45000000000000.0
              << -0.004 << 0.005 << 0.015 << 1e-320;

        const QList<Column> columns = { { "l", 6, 4, "long" }, { "ul", 7, 4, "ulong" }, { "d", 10, 8, "double" },
                                        { "f", 9, 4, "float" } };
        QByteArray dat = header("ZQHisdat1.2", columns);
        QByteArray expected = "HisTime,HisTimeUsec,l,ul,d,f\n" HIS_CSV_SECOND_HEADING_PANEL ",long,ulong,double,float\n";
        const qsizetype rows = qMax(integers.size(), reals.size());
        for (qsizetype i = 0; i < rows; ++i) {
            const qint64 n = integers.value(i % integers.size());
            const double d = reals.value(i % reals.size());
            dat += record(kT0 + quint32(i), 0, 1,
                          le32(quint32(qint32(n))) + le32(quint32(n)) + leDouble(d) + leFloat(float(d)));
            char line[400];
            std::snprintf(line, sizeof line, "2010-1-1 0:%d:%d,0,%d,%u,%.2f,%.2f\n", int(i / 60), int(i % 60),
                          qint32(n), quint32(n), d, double(float(d)));
            expected += line;
        }
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("h.dat"), dat));
        const QString csv = dir.filePath("h.csv");
        QCOMPARE(zud2ozi(csv.toLocal8Bit().constData(), dir.filePath("h.dat").toLocal8Bit().constData()), 1);
        const QByteArray written = readAll(csv);
        QVERIFY2(written == expected, firstDifference(written, expected).constData());
    }

    // Records up to the largest a file can hold, the file read in blocks:
    // records of every size end and start at every place of a block.
    void largeRecordsReadAcross()
    {
        const QList<Column> columns = { { "s", 11, 65531, "text" }, { "n", 6, 4, "count" } };
        QByteArray dat = header("ZQHisdat1.2", columns);
        QByteArray expected = "HisTime,HisTimeUsec,s,n\n" HIS_CSV_SECOND_HEADING_PANEL ",text,count\n";
        QByteArray text;
        for (int i = 0; i < 40; ++i) {
            // A full record of the largest payload, a change of the text, a
            // change of the number: the file's blocks are cut everywhere.
            text = QByteArray((i * 7919) % 65532, char('a' + i % 26));
            if (i % 3 == 0 && !text.isEmpty())
                text[text.size() / 2] = ',';
            QByteArray value = text;
            value.resize(65531, '\0');
            const quint32 t = kT0 + quint32(i) * 3;
            dat += record(t, 0, 1, value + le32(quint32(i)));
            dat += record(t + 1, 1, 0, change(0, QByteArray(65531, 'z')));
            dat += record(t + 2, 2, 0, change(1, le32(quint32(-i))));
            const QByteArray field = text.contains(',') ? '"' + text + '"' : text;
            const QByteArray zs(65531, 'z');
            auto stamp = [](quint32 s, int usec) {
                return "2010-1-1 0:" + QByteArray::number(s / 60) + ':' + QByteArray::number(s % 60) + ','
                    + QByteArray::number(usec) + ',';
            };
            expected += stamp(quint32(i) * 3, 0) + field + ',' + QByteArray::number(i) + '\n';
            expected += stamp(quint32(i) * 3 + 1, 1) + zs + ',' + QByteArray::number(i) + '\n';
            expected += stamp(quint32(i) * 3 + 2, 2) + zs + ',' + QByteArray::number(-i) + '\n';
        }
        // The file ends inside a record: that record is not exported.
        dat += record(kT0 + 200, 0, 1, QByteArray(65535, 'x')).left(40000);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("h.dat"), dat));
        const QString csv = dir.filePath("h.csv");
        QCOMPARE(zud2ozi(csv.toLocal8Bit().constData(), dir.filePath("h.dat").toLocal8Bit().constData()), 1);
        const QByteArray written = readAll(csv);
        QVERIFY2(written == expected, firstDifference(written, expected).left(400).constData());
    }

    // A write that fails is reported, whether it is one in the middle of
    // the conversion (the long file) or the last, which may wait in the
    // writer until the commit; nothing stands under the final name then.
    void writeFailureIsReported_data()
    {
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<bool>("failsInConversion");
        QTest::newRow("short file") << mixedFile() << false;
        QTest::newRow("long file") << generatedFile().dat << true;
    }

    void writeFailureIsReported()
    {
        QFETCH(QByteArray, dat);
        QFETCH(bool, failsInConversion);
        QTemporaryDir dir;
        const QByteArray path = dir.filePath("h.dat").toLocal8Bit();
        const QByteArray csvPath = dir.filePath("h.csv").toLocal8Bit();
        QVERIFY(writeFile(QString::fromLocal8Bit(path), dat));
        history_file_header_t *header = zqhis_read_history_file_header(path.constData());
        QVERIFY(header);
        FILE *in = std::fopen(path.constData(), "rb");
        QVERIFY(in && std::fseek(in, long(header->data_start), SEEK_SET) == 0);
        save_file_t out = {};
        QVERIFY(save_file_open(&out, csvPath.constData()));
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0) {
            save_file_cancel(&out);
            std::fclose(in);
            zqhis_release_history_file_header(header);
            QSKIP("no /dev/full");
        }
        QVERIFY(::dup2(full, out.fd) == out.fd);
        ::close(full);
        const int result = his_csv_convert_records(header, in, &out, "\n", nullptr, nullptr);
        int committed = 0;
        if (result == HIS_CSV_WRITE_ERROR)
            save_file_cancel(&out);
        else
            committed = save_file_commit(&out);
        std::fclose(in);
        zqhis_release_history_file_header(header);
        if (failsInConversion)
            QCOMPARE(result, HIS_CSV_WRITE_ERROR);
        QVERIFY(result == HIS_CSV_WRITE_ERROR || !committed);
        QVERIFY(!QFile::exists(QString::fromLocal8Bit(csvPath)));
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
