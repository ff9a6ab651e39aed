// Reader of history data files: header checks, value texts and record kinds.
#include "hisfixture.h"
#include "historyfile.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>

using namespace hisfixture;

// Writes small history data files into a temporary directory and checks what the zqhis reader
// makes of them. A test builds the bytes with header() and record(), stores them through write()
// and has the reader parse the header from the path. Tests that go on to records open the same
// path themselves, seek to data_start and read one record per call. The header struct carries
// state between those calls: a column keeps its last value text until a later record replaces it.
// The caller frees each payload and releases the header at the end.
Q_DECLARE_METATYPE(QList<hisfixture::Column>)

class TestHistoryFile : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    QString write(const QByteArray &bytes)
    {
        // Shared by all tests of the run, so each call gets a name of its own (f1.dat, f2.dat and
        // so on) and no test overwrites a file that another still has open.
        static int n = 0;
        QString path = m_dir.filePath(QStringLiteral("f%1.dat").arg(++n));
        if (!writeFile(path, bytes))
            qFatal("cannot write fixture");
        return path;
    }

private slots:
    void headerOfBothVersions()
    {
        const QList<Column> cols = { { "a", 4, 2, "Alpha" }, { "b", 11, 20, "Beta" } };
        for (const char *t : { "ZQHisdat1.1", "ZQHisdat1.2" }) {
            QByteArray bytes = header(t, cols);
            // The temporary path lives until the end of the full expression, so the pointer holds
            // for the whole call. Tests that need the path again for fopen keep it in a named
            // QByteArray instead.
            history_file_header_t *h = zqhis_read_history_file_header(write(bytes).toLocal8Bit().constData());
            QVERIFY2(h, t);
            QCOMPARE(QByteArray(h->tag), QByteArray(t));
            QCOMPARE(h->column_count, 2);
            // Nothing follows the header here, so the records would start at the file's length: 66
            // bytes for version 1.1 (16 tag, 4 count, 8 index table, 19 per column), and 83 for
            // 1.2, whose captions add 9 and 8.
            QCOMPARE(h->data_start, int64_t(bytes.size()));
            QCOMPARE(QByteArray(h->columns[0].first_text), QByteArray("rec.a"));
            QCOMPARE(QByteArray(h->columns[1].name), QByteArray("b"));
            QCOMPARE(h->columns[0].value_class, (unsigned char)HISTORY_CLASS_INTEGER);
            QCOMPARE(h->columns[1].value_class, (unsigned char)0);
            QCOMPARE(h->columns[1].size, 20u);
            if (qstrcmp(t, "ZQHisdat1.1") == 0)
                QVERIFY(!h->columns[0].caption);
            else
                QCOMPARE(QByteArray(h->columns[0].caption), QByteArray("Alpha"));
            zqhis_release_history_file_header(h);
        }
        // Releasing a null header has to be harmless.
        zqhis_release_history_file_header(nullptr);
    }

    void refusedHeaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = header("ZQHisdat1.2", { { "a", 4, 2, "A" } });
        QTest::newRow("other tag") << header("ZQHisdat1.3", { { "a", 4, 2, "A" } });
        // Fills the whole 16-byte tag field, leaving no terminator inside it; the rest of the
        // header is intact.
        QTest::newRow("tag without NUL") << QByteArray(16, 'Z') + good.mid(16);
        QTest::newRow("no columns") << tag("ZQHisdat1.1") + le32(0);
        // As a signed 32-bit number this count is -1.
        QTest::newRow("negative count") << tag("ZQHisdat1.1") + le32(0xFFFFFFFFu);
        // 268435456 columns would need a 1 GiB index table, while only 64 bytes follow.
        QTest::newRow("count beyond the file") << tag("ZQHisdat1.1") + le32(0x10000000u) + QByteArray(64, 'x');
        // Two columns need 8 bytes of index table; only 4 are there.
        QTest::newRow("short index table") << tag("ZQHisdat1.1") + le32(2) + le32(0);
        // The column is whole up to its size, so the zero caption length alone is what gets the
        // header refused.
        QTest::newRow("caption of length 0")
            << tag("ZQHisdat1.2") + le32(1) + le32(0) + text("r") + text("a") + char(4) + le32(2) + le32(0);
        QTest::newRow("text longer than the file")
            << tag("ZQHisdat1.1") + le32(1) + le32(0) + le32(0xFFFFFFFFu) + QByteArray(40, 'x');
        // The header ends with a 4-byte size, a 4-byte caption length and the one-byte caption
        // "A". Dropping 7 bytes takes the 5 caption bytes and half of the size.
        QTest::newRow("cut in the size") << good.left(good.size() - 7);
        QTest::newRow("cut in the caption") << good.left(good.size() - 1);
        // This header and the next are complete; they are refused because the declared size is too
        // small for the column's type.
        QTest::newRow("double narrower than 8 bytes") << header("ZQHisdat1.1", { { "d", 10, 4, {} } });
        QTest::newRow("short of one byte") << header("ZQHisdat1.1", { { "s", 4, 1, {} } });
    }

    void refusedHeaders()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!zqhis_read_history_file_header(write(bytes).toLocal8Bit().constData()));
    }

    void refusedPaths()
    {
        QVERIFY(!zqhis_read_history_file_header(nullptr));
        QVERIFY(!zqhis_read_history_file_header(""));
        QVERIFY(!zqhis_read_history_file_header(m_dir.filePath("missing.dat").toLocal8Bit().constData()));
    }

    // One full record with a single column of the given type and bytes.
    void valueTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected"); // null: no text
        QTest::newRow("bit") << 1 << QByteArray("\x01", 1) << QByteArray("1");
        // The same byte is read as signed here and as unsigned in the next row, which catches a
        // mixed-up sign extension. The 0x8000 and 0x80000000 rows do the same for the wider
        // integers.
        QTest::newRow("char 0xFF") << 2 << QByteArray("\xFF", 1) << QByteArray("-1");
        QTest::newRow("uchar 0xFF") << 3 << QByteArray("\xFF", 1) << QByteArray("255");
        QTest::newRow("short") << 4 << le16(0x8000) << QByteArray("-32768");
        QTest::newRow("ushort") << 5 << le16(0x8000) << QByteArray("32768");
        QTest::newRow("long") << 6 << le32(0x80000000u) << QByteArray("-2147483648");
        QTest::newRow("ulong") << 7 << le32(0x80000000u) << QByteArray("2147483648");
        QTest::newRow("float") << 9 << leFloat(-1.5f) << QByteArray("-1.50");
        QTest::newRow("double low word first") << 10 << leDouble(3.14159) << QByteArray("3.14");
        // The longest finite text: 309 digits and two decimals, 312 characters before the
        // terminator.
        QTest::newRow("largest double")
            << 10 << leDouble(1.7976931348623157e308)
            << QByteArray("179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.00");
        // The explicit length keeps the bytes after the NUL in the value; the text still has to
        // stop at "ab".
        QTest::newRow("string up to NUL") << 11 << QByteArray("ab\0cd", 5) << QByteArray("ab");
        // No NUL in the value, so the column's size must bound the text.
        QTest::newRow("string filling its size") << 11 << QByteArray("abcde") << QByteArray("abcde");
        // Types from here on yield no text, yet valueTexts() still expects their record to be read
        // whole and marked complete.
        QTest::newRow("fword") << 8 << QByteArray(8, '\1') << QByteArray();
        QTest::newRow("array") << 12 << QByteArray("xyz") << QByteArray();
        QTest::newRow("date") << 13 << QByteArray(4, '\1') << QByteArray();
        QTest::newRow("unknown type") << 99 << QByteArray(2, '\1') << QByteArray();
    }

    void valueTexts()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        QByteArray bytes = header("ZQHisdat1.1", { { "v", quint8(type), quint32(value.size()), {} } });
        bytes += record(kT0, 0, 1, value);
        QByteArray path = write(bytes).toLocal8Bit();
        history_file_header_t *h = zqhis_read_history_file_header(path.constData());
        QVERIFY(h);
        FILE *f = std::fopen(path.constData(), "rb");
        QVERIFY(f);
        QVERIFY(std::fseek(f, long(h->data_start), SEEK_SET) == 0);
        unsigned char *payload = nullptr;
        // The result counts the 12-byte record head (time, microseconds, kind, payload length) as
        // well as the payload: a short gives 14.
        QCOMPARE(zqhis_read_history_file_rec(h, f, &payload), 12 + int(value.size()));
        QVERIFY(payload);
        QCOMPARE(QByteArray(reinterpret_cast<char *>(payload), value.size()), value);
        std::free(payload);
        QCOMPARE(h->complete, 1);
        QCOMPARE(QByteArray(h->columns[0].value_text), expected);
        std::fclose(f);
        zqhis_release_history_file_header(h);
    }

    // Real values printed with two decimals, rounded as printf rounds them.
    void realTextsRoundAsPrintf()
    {
        QList<double> values = { 0.0, -0.0, 0.005, -0.005, 0.015, 0.125, 0.375, -0.625, 1.005, 2.675, 0.994999999,
                                 0.995, 1e-310, -1e-300, 99.995, 12345678.125, 1e13 + 0.125, 4.4999e13 + 0.375,
                                 4.5e13 + 0.5, 1e15, 1e300, -1e300, qInf(), -qInf(), qQNaN() };
        // A fixed seed with unsigned wraparound gives the same values on every run, so a failure
        // can be repeated.
        quint64 seed = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < 4000; ++i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            // The top six bits give 0 to 63, hence scales from 2^-20 to 2^43.
            const double scale = std::ldexp(1.0, int(seed >> 58) - 20);
            // The upper 53 bits, shifted down by 2^52 and divided by it, give a fraction from -1
            // up to but not including 1, exact in a double.
            values << (double(qint64(seed >> 11) - (qint64(1) << 52)) / double(qint64(1) << 52)) * scale;
            // Multiples of 0.125 between -125000 and 125000. The odd ones, such as 0.375, lie
            // exactly halfway between two hundredths.
            values << double(qint64(seed % 2000001) - 1000000) / 8.0; // many exact ties
        }
        QByteArray bytes = header("ZQHisdat1.1", { { "d", 10, 8, {} }, { "f", 9, 4, {} } });
        for (double v : values)
            bytes += record(kT0, 0, 1, leDouble(v) + leFloat(float(v)));
        QByteArray path = write(bytes).toLocal8Bit();
        history_file_header_t *h = zqhis_read_history_file_header(path.constData());
        QVERIFY(h);
        FILE *f = std::fopen(path.constData(), "rb");
        QVERIFY(std::fseek(f, long(h->data_start), SEEK_SET) == 0);
        unsigned char *payload;
        char want[400];
        // Records were written in the order of this list, so each read lines up with its value.
        for (double v : values) {
            QVERIFY(zqhis_read_history_file_rec(h, f, &payload) > 0);
            std::free(payload);
            std::snprintf(want, sizeof want, "%.2f", v);
            QCOMPARE(QByteArray(h->columns[0].value_text), QByteArray(want));
            // The expected text must start from the value narrowed to float, which can round
            // differently: 0.005 prints as 0.01 from the double but as 0.00 from the float.
            std::snprintf(want, sizeof want, "%.2f", double(float(v)));
            QCOMPARE(QByteArray(h->columns[1].value_text), QByteArray(want));
        }
        std::fclose(f);
        zqhis_release_history_file_header(h);
    }

    // Walks the records of a file; per record the result, complete flag and
    // the texts of all columns ("-" for none).
    void recordKinds()
    {
        const QList<Column> cols = { { "s", 4, 2, {} }, { "d", 10, 8, {} }, { "b", 1, 1, {} }, { "t", 11, 4, {} } };
        const QByteArray full = le16(5) + leDouble(0.5) + char(1) + QByteArray("wxyz");
        QByteArray bytes = header("ZQHisdat1.1", cols);
        bytes += record(kT0, 1, 1, full);                                         
        bytes += record(kT0 + 1, 2, 0, change(3, QByteArray("q\0\0\0", 4)));      // complete
        bytes += record(kT0 + 2, 3, 0, change(0, le16(6)) + change(4, le16(1)));  // index out of range
        bytes += record(kT0 + 3, 4, 0, QByteArray());                             // repeat
        bytes += record(kT0 + 4, 5, 7, change(0, le16(9)));                       // other kind
        bytes += record(kT0 + 5, 6, 0, change(1, le16(1)));                       // value beyond the payload
        bytes += record(kT0 + 6, 7, 1, full.left(10));                            // short full record
        bytes += record(kT0 + 7, 8, 0, change(0, le16(1)) + QByteArray(1, '\0')); // stray byte
        bytes += record(HISTORY_TIME_MIN, 0, 0, QByteArray());                    // ends the file
        // Must not show up in the result, although it is well formed: reading stops at the record
        // before it.
        bytes += record(kT0 + 9, 0, 0, QByteArray());

        QByteArray path = write(bytes).toLocal8Bit();
        history_file_header_t *h = zqhis_read_history_file_header(path.constData());
        QVERIFY(h);
        FILE *f = std::fopen(path.constData(), "rb");
        QVERIFY(std::fseek(f, long(h->data_start), SEEK_SET) == 0);
        QStringList seen;
        unsigned char *payload;
        int n;
        while ((n = zqhis_read_history_file_rec(h, f, &payload)) > 0) {
            std::free(payload);
            QStringList texts;
            for (int i = 0; i < h->column_count; ++i)
                texts << (h->columns[i].value_text ? QString::fromLatin1(h->columns[i].value_text) : QStringLiteral("-"));
            // Each record has its own microsecond value, which serves as its number in the
            // expected list.
            seen << QStringLiteral("%1 %2 %3 %4").arg(h->record_usec).arg(n).arg(h->complete).arg(texts.join(u'/'));
        }
        // The call that ends the loop leaves the payload null, so there is nothing more to free.
        QVERIFY(!payload);
        std::fclose(f);
        zqhis_release_history_file_header(h);
        // Intact leading entries count even when a record is incomplete: record 3 sets the short
        // to 6 before its bad index, and record 7 restores 5 and 0.50 from its 10 bytes while the
        // last two columns keep their texts. Record 5, of another kind, changes nothing, and
        // neither does record 6, whose 2 bytes cannot fill a double.
        const QStringList expected = {
            "1 27 1 5/0.50/1/wxyz",
            "2 18 1 5/0.50/1/q",
            "3 20 0 6/0.50/1/q",
            "4 12 1 6/0.50/1/q",
            "5 16 0 6/0.50/1/q",
            "6 16 0 6/0.50/1/q",
            "7 22 0 5/0.50/1/q",
            "8 17 0 1/0.50/1/q",
        };
        QCOMPARE(seen, expected);
    }

    void truncatedRecordsEndTheFile()
    {
        QByteArray bytes = header("ZQHisdat1.1", { { "s", 4, 2, {} } });
        const int start = bytes.size();
        bytes += record(kT0, 0, 1, le16(1));
        // The whole record takes 14 bytes. The cuts leave nothing, part of the head, the head
        // alone, and the head with one of two payload bytes.
        for (int cut : { 0, 5, 12, 13 }) {
            QByteArray path = write(bytes.left(start + cut)).toLocal8Bit();
            history_file_header_t *h = zqhis_read_history_file_header(path.constData());
            QVERIFY(h);
            FILE *f = std::fopen(path.constData(), "rb");
            QVERIFY(std::fseek(f, long(h->data_start), SEEK_SET) == 0);
            // Starts as a non-null pointer, so the check below proves that the reader itself
            // cleared it.
            unsigned char *payload = reinterpret_cast<unsigned char *>(&cut);
            QCOMPARE(zqhis_read_history_file_rec(h, f, &payload), 0);
            QVERIFY(!payload);
            std::fclose(f);
            zqhis_release_history_file_header(h);
        }
    }
};

// Runs the private slots under a QCoreApplication, so no display is needed; a slot with a matching
// _data slot runs once per row.
QTEST_GUILESS_MAIN(TestHistoryFile)
#include "tst_historyfile.moc"
