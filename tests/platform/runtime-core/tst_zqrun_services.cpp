// Memory, debug output and conversions of the runtime-core stand-in.
#include "zqrun.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include <climits>
#include <cstring>

// Exercises the C functions of the runtime core: text and number conversions, typed values turned
// into floats, counted memory blocks and the debug channel. The two conversion tests with a _data
// slot get one row at a time from it, while the others state their cases inline. The debug port,
// the kept messages and the count of outstanding blocks belong to the process, not to a test. So
// the memory test measures against a starting count, and the debug tests put the port back to -1
// when they finish.
class TestZqRunServices : public QObject
{
    Q_OBJECT

private slots:
    void str2long_data();
    void str2long();
    void textsOfNumbersAndDates();
    void convertToFloat_data();
    void convertToFloat();
    void memoryBlocks();
    void debugOutputReachesListener();
    void debugOutputIsBoundedAndKept();
};

void TestZqRunServices::str2long_data()
{
    QTest::addColumn<QByteArray>("text");
    // A flag is needed because constData() of a null QByteArray still points to an empty string,
    // so the text column alone cannot pass a null pointer.
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<long>("expected");

    QTest::newRow("decimal") << QByteArray("40001") << false << 40001L;
    QTest::newRow("blanks around") << QByteArray("  12 ") << false << 12L;
    // Reading this as octal would give 8.
    QTest::newRow("leading zero stays decimal") << QByteArray("010") << false << 10L;
    QTest::newRow("hex") << QByteArray("0x1F") << false << 31L;
    QTest::newRow("negative") << QByteArray("-7") << false << -7L;
    QTest::newRow("plus") << QByteArray("+7") << false << 7L;
    // From here on, -1 is the result for text that is not a number. It is an ordinary long, so a
    // caller cannot tell it from a parsed minus one.
    QTest::newRow("empty") << QByteArray("") << false << -1L;
    QTest::newRow("blank") << QByteArray("   ") << false << -1L;
    QTest::newRow("trailing letters") << QByteArray("12ab") << false << -1L;
    QTest::newRow("sign alone") << QByteArray("-") << false << -1L;
    QTest::newRow("0x without digits") << QByteArray("0x") << false << -1L;
    QTest::newRow("inner blank") << QByteArray("1 2") << false << -1L;
    // The text is built from LONG_MAX because long has 32 or 64 bits depending on the platform.
    QTest::newRow("largest") << QByteArray::number(qlonglong(LONG_MAX)) << false << long(LONG_MAX);
    // Twenty digits exceed even a 64-bit long, and the result must be -1, not a value clamped to
    // LONG_MAX.
    QTest::newRow("overflow") << QByteArray("99999999999999999999") << false << -1L;
    QTest::newRow("null") << QByteArray() << true << -1L;
}

void TestZqRunServices::str2long()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, isNull);
    QFETCH(long, expected);
    // The :: is required: inside the class, the slot of the same name hides the global function.
    QCOMPARE(::str2long(isNull ? nullptr : text.constData()), expected);
}

void TestZqRunServices::textsOfNumbersAndDates()
{
    // Wrapping the result in QByteArray compares characters, not pointers.
    QCOMPARE(QByteArray(long2str(-2024)), QByteArray("-2024"));
    QCOMPARE(QByteArray(float2str(20.0f)), QByteArray("20"));
    QCOMPARE(QByteArray(float2str(0.5f)), QByteArray("0.5"));
    // 2024-03-01 09:05:07 UTC
    QCOMPARE(QByteArray(datetime2str(1709283907u)), QByteArray("2024-03-01 09:05:07"));
    QCOMPARE(QByteArray(datetime2str(0)), QByteArray("1970-01-01 00:00:00"));
}

void TestZqRunServices::convertToFloat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<float>("expected");
    QTest::addColumn<int>("result");

    // Copies the value's bytes in the machine's own order, so each row must pass a type of exactly
    // the width its type code reads.
    auto raw = [](const auto &v) { return QByteArray(reinterpret_cast<const char *>(&v), sizeof v); };
    QTest::newRow("bit") << int(HMIDB_BIT) << QByteArray("\x05", 1) << 1.0f << 1;
    // The same byte 0xff gives -1 here and 255 in the next row, which tells signed from unsigned
    // reading.
    QTest::newRow("char") << int(HMIDB_CHAR) << QByteArray("\xff", 1) << -1.0f << 1;
    QTest::newRow("uchar") << int(HMIDB_UCHAR) << QByteArray("\xff", 1) << 255.0f << 1;
    QTest::newRow("short") << int(HMIDB_SHORT) << raw(int16_t(-300)) << -300.0f << 1;
    QTest::newRow("ushort") << int(HMIDB_USHORT) << raw(uint16_t(65535)) << 65535.0f << 1;
    QTest::newRow("long") << int(HMIDB_LONG) << raw(int32_t(-70000)) << -70000.0f << 1;
    QTest::newRow("ulong") << int(HMIDB_ULONG) << raw(uint32_t(70000)) << 70000.0f << 1;
    QTest::newRow("float") << int(HMIDB_FLOAT) << raw(2.5f) << 2.5f << 1;
    QTest::newRow("double") << int(HMIDB_DOUBLE) << raw(-1.25) << -1.25f << 1;
    // Length 5 takes in the terminating zero after the four characters.
    QTest::newRow("string") << int(HMIDB_STRING) << QByteArray("3.75", 5) << 3.75f << 1;
    // An unknown type returns 0 and also sets the output to 0.
    QTest::newRow("unknown type") << 8 << raw(int32_t(5)) << 0.0f << 0;
}

void TestZqRunServices::convertToFloat()
{
    QFETCH(int, type);
    QFETCH(QByteArray, bytes);
    QFETCH(float, expected);
    QFETCH(int, result);
    // No row expects 99, so an output left unwritten fails the comparison.
    float out = 99.0f;
    QCOMPARE(data_convert_to_float(type, bytes.constData(), &out), result);
    QCOMPARE(out, expected);
    QCOMPARE(data_convert_to_float(type, nullptr, &out), 0);
}

void TestZqRunServices::memoryBlocks()
{
    long before = zq_mem_outstanding();
    auto *zeroed = static_cast<unsigned char *>(sys_calloc(16, 4));
    QVERIFY(zeroed);
    for (int i = 0; i < 64; ++i)
        QCOMPARE(int(zeroed[i]), 0);
    void *plain = sys_malloc(10);
    QVERIFY(plain);
    QCOMPARE(zq_mem_outstanding(), before + 2);
    // The refused request must not be counted, or the final comparison with the starting count
    // would fail.
    QVERIFY(!sys_calloc(SIZE_MAX / 2, 4));   // count * size overflows
    sys_free(zeroed);
    sys_free(plain);
    sys_free(nullptr);
    QCOMPARE(zq_mem_outstanding(), before);
}

void TestZqRunServices::debugOutputReachesListener()
{
    QUdpSocket listener;
    // Port 0 lets the system pick a free port, so the number can only be read after binding.
    QVERIFY(listener.bind(QHostAddress::LocalHost, 0));
    zq_debug_set_port(listener.localPort());
    QCOMPARE(zq_debug_port(), int(listener.localPort()));

    // The spy exists before the message is sent, so the signal cannot be missed. A datagram that
    // is already waiting skips the wait.
    QSignalSpy spy(&listener, &QUdpSocket::readyRead);
    debug_output("link COM2: time-out\n");
    QVERIFY(listener.hasPendingDatagrams() || spy.wait(5000));
    QNetworkDatagram datagram = listener.receiveDatagram();
    QCOMPARE(datagram.data(), QByteArray("link COM2: time-out\n"));

    // With -1 the port is taken from the environment variable, and text that is not a number falls
    // back to ZQRUN_DEBUG_PORT.
    zq_debug_set_port(-1);
    qputenv("ZQRUN_DEBUG_PORT", "0");
    QCOMPARE(zq_debug_port(), 0);
    qputenv("ZQRUN_DEBUG_PORT", "not a port");
    QCOMPARE(zq_debug_port(), ZQRUN_DEBUG_PORT);
    qunsetenv("ZQRUN_DEBUG_PORT");
}

void TestZqRunServices::debugOutputIsBoundedAndKept()
{
    zq_debug_set_port(0);
    zq_debug_clear();
    QByteArray longText(5000, 'x');
    debug_output(longText.constData());
    debug_output("second");
    debug_output(nullptr);
    QCOMPARE(zq_debug_count(), 2);
    char buf[8];
    // The 5000 characters are cut to 2047 when kept. The return value is that kept length,
    // although only seven characters and the terminator fit in buf.
    QCOMPARE(zq_debug_get(0, buf, sizeof buf), 2047);
    QCOMPARE(QByteArray(buf), QByteArray("xxxxxxx"));
    QCOMPARE(zq_debug_get(1, buf, sizeof buf), 6);
    QCOMPARE(QByteArray(buf), QByteArray("second"));
    QCOMPARE(zq_debug_get(2, buf, sizeof buf), -1);

    zq_debug_clear();
    // Messages 0 to ZQ_DEBUG_KEEP + 2 are sent, three more than are kept, so index 0 now holds
    // "3".
    for (int i = 0; i < ZQ_DEBUG_KEEP + 3; ++i)
        debug_output(long2str(i));
    QCOMPARE(zq_debug_count(), ZQ_DEBUG_KEEP);
    zq_debug_get(0, buf, sizeof buf);
    QCOMPARE(QByteArray(buf), QByteArray("3"));   // the oldest ones were dropped
    zq_debug_clear();
    zq_debug_set_port(-1);
}

// A core application without a GUI is enough, but the socket and the spy's wait do need its event
// loop.
QTEST_GUILESS_MAIN(TestZqRunServices)
#include "tst_zqrun_services.moc"
