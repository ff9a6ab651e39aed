// Building blocks of the Modbus driver: the CRC, the RTU frame recognizer,
// the ASCII decoder and encoder, the transport list.
#include "modbus_driver.h"
#include "driver_testkit.h"

#include <QRandomGenerator>
#include <QTest>

using testkit::Bytes;
using testkit::withCrc;

// Lets QTest::addColumn and QFETCH carry Bytes as a column type.
Q_DECLARE_METATYPE(Bytes)

namespace {

// QCOMPARE prints a QByteArray's content when a comparison fails, which it cannot do for a plain
// vector.
QByteArray qba(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

Bytes text(const char *s)
{
    return Bytes(s, s + std::strlen(s));
}

// The first argument is taken by value and extended, so the caller's frame stays as it was and can
// serve further rows.
Bytes concat(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A reply of station 1 to a read of n registers: three bytes of head, 2 * n of data counting up
// from 0, and the CRC. Ten registers make 3 + 20 + 2 = 25 bytes. n must stay below 128, or the
// byte count no longer fits its byte.
Bytes registersReply(int n)
{
    Bytes f{0x01, 0x03, uint8_t(2 * n)};
    for (int i = 0; i < 2 * n; ++i)
        f.push_back(uint8_t(i));
    return withCrc(f);
}

} // namespace

class TestVordaProtocol : public QObject
{
    Q_OBJECT

private slots:
    void crc();
    void recognize_data();
    void recognize();
    void asciiDecode_data();
    void asciiDecode();
    void asciiEncode();
    void transportList();
};

// The order matters: the CRC is taken once before modbus_crc_init and again after it, and both
// must agree with the bitwise version.
void TestVordaProtocol::crc()
{
    const uint8_t request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A};
    QCOMPARE(modbus_crc_bitwise(request, 6), uint16_t(0xCDC5));     // C5 CD on the wire
    QCOMPARE(modbus_crc(request, 6), uint16_t(0xCDC5));             // before the table exists
    QCOMPARE(modbus_crc_init(), 1);
    QCOMPARE(modbus_crc_init(), 1);                                 // built once
    QCOMPARE(modbus_crc(request, 6), uint16_t(0xCDC5));
    const uint8_t framed[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD};
    // The length leaves out the CRC: the function is given 6 and compares with the two bytes
    // behind them, low byte first, so the buffer has to hold 8.
    QVERIFY(modbus_crc_matches(framed, 6));

    // The fixed seed gives the same data in every run, so a failure can be repeated. The lengths
    // run from 1 to 299 bytes.
    QRandomGenerator random(7);
    for (int round = 0; round < 200; ++round) {
        Bytes data(size_t(random.bounded(1, 300)));
        for (uint8_t &b : data)
            b = uint8_t(random.bounded(256));
        QCOMPARE(modbus_crc(data.data(), data.size()), modbus_crc_bitwise(data.data(), data.size()));
    }
    modbus_crc_release();
}

// length is the size of the frame found at the start of the pending bytes, 0 if there is none. The
// flags record which readings have been ruled out: 1 for the bytes as a request, 2 for them as a
// reply, 3 for both.
void TestVordaProtocol::recognize_data()
{
    QTest::addColumn<Bytes>("pending");
    QTest::addColumn<int>("flagsBefore");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("flagsAfter");

    const Bytes reply10 = registersReply(10);
    QTest::newRow("read reply") << reply10 << 0 << 25 << 0;
    QTest::newRow("read reply, more pending") << concat(reply10, {0x01, 0x03, 0x02}) << 0 << 25 << 1;
    // Ten bytes are more than the 8 of a read request, and the CRC does not fit there, so that
    // reading is ruled out. As a reply the frame needs 25 bytes and may still be completed.
    QTest::newRow("read reply, incomplete") << Bytes(reply10.begin(), reply10.begin() + 10) << 0 << 0 << 1;
    QTest::newRow("read request (echo)") << Bytes{0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0xC5, 0xCD} << 0 << 8 << 0;
    QTest::newRow("largest read reply") << registersReply(125) << 0 << 255 << 0;
    // The byte count 04 sets the length: 7 bytes of head, 4 of data and 2 of CRC make 13. The
    // reply in the next row has no data and ends after 8.
    QTest::newRow("write registers request")
        << withCrc({0x01, 0x10, 0x00, 0x01, 0x00, 0x02, 0x04, 0x00, 0x0A, 0x01, 0x02}) << 0 << 13 << 0;
    QTest::newRow("write registers reply") << withCrc({0x01, 0x10, 0x00, 0x01, 0x00, 0x02}) << 0 << 8 << 0;
    QTest::newRow("write coils reply") << withCrc({0x01, 0x0F, 0x00, 0x13, 0x00, 0x0A}) << 0 << 8 << 0;
    QTest::newRow("exception") << withCrc({0x01, 0x83, 0x02}) << 0 << 5 << 0;
    QTest::newRow("exception, bad CRC") << Bytes{0x01, 0x83, 0x02, 0x00, 0x00} << 0 << 0 << 3;
    QTest::newRow("function 0") << withCrc({0x01, 0x00, 0x02}) << 0 << 0 << 3;
    QTest::newRow("function 25") << withCrc({0x01, 0x19, 0x02}) << 0 << 0 << 3;
    // The CRC is correct, yet no length can be predicted for this function, so nothing is
    // recognized and neither reading is ruled out.
    QTest::newRow("function 9 has no length") << withCrc({0x01, 0x09, 0x02, 0x03}) << 0 << 0 << 0;
    QTest::newRow("diagnostics 0x15/0x0003")
        << withCrc({0x01, 0x08, 0x00, 0x15, 0x00, 0x03, 0x00, 0x02}) << 0 << 10 << 0;
    QTest::newRow("diagnostics echo") << withCrc({0x01, 0x08, 0x00, 0x00, 0x12, 0x34}) << 0 << 8 << 0;
    // The byte count takes two bytes here, 0x0006: 4 bytes of head, 6 counted and 2 of CRC make
    // 12.
    QTest::newRow("FIFO queue reply")
        << withCrc({0x01, 0x18, 0x00, 0x06, 0x00, 0x02, 0x00, 0x05, 0x00, 0x06}) << 0 << 12 << 0;
    QTest::newRow("read/write request")
        << withCrc({0x01, 0x17, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x12, 0x34}) << 0 << 15 << 0;
    Bytes corrupt = reply10;
    // Index 5 lies in the data, so the byte count and with it the predicted length of 25 stay
    // right and the CRC alone is wrong.
    corrupt[5] ^= 0xFF;
    QTest::newRow("bad CRC at the predicted length") << corrupt << 0 << 0 << 3;
    QTest::newRow("readings already failed") << reply10 << 3 << 0 << 3;
    // With flag 2 set on entry the bytes may no longer be taken as a reply, though they form a
    // sound one. The request reading fails too, which gives 3.
    QTest::newRow("only the request reading left") << reply10 << 2 << 0 << 3;
    QTest::newRow("fewer than 3 bytes") << Bytes{0x01, 0x03} << 0 << 0 << 0;
    QTest::newRow("more than 264 pending") << concat(reply10, Bytes(250, 0x00)) << 0 << 0 << 0;
}

void TestVordaProtocol::recognize()
{
    QFETCH(Bytes, pending);
    QFETCH(int, flagsBefore);
    QFETCH(int, length);
    QFETCH(int, flagsAfter);

    // The recognizer reads and updates the flags through the pointer, so it works on a copy and
    // both states can be checked.
    int flags = flagsBefore;
    QCOMPARE(modbus_rtu_recognize(pending.data(), int(pending.size()), &flags), length);
    QCOMPARE(flags, flagsAfter);
}

// The expected frames are binary and include the LRC as their last byte, such as 0x42 or 0x7A.
// Rows that start with a damaged or foreign part check that the decoder finds the next good frame
// in the same call.
void TestVordaProtocol::asciiDecode_data()
{
    QTest::addColumn<Bytes>("text");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<Bytes>("frame");

    const Bytes reply = {0x01, 0x03, 0x08, 0x03, 0xE8, 0x03, 0xE9, 0x03, 0xEA, 0x03, 0xEB, 0x42};
    QTest::newRow("frame") << text(":01030803E803E903EA03EB42\r\n") << true << reply;
    QTest::newRow("lower-case digits") << text(":01030803e803e903ea03eb42\r\n") << true << reply;
    QTest::newRow("wrong LRC, then a good frame") << text(":01030803E803E903EA03EB43\r\n:0183027A\r\n") << true
                                                  << Bytes{0x01, 0x83, 0x02, 0x7A};
    QTest::newRow("noise before the colon") << text("\x7Fzz\r\n:0183027A\r\n") << true
                                            << Bytes{0x01, 0x83, 0x02, 0x7A};
    QTest::newRow("colon restarts a frame") << text(":0103:0183027A\r\n") << true << Bytes{0x01, 0x83, 0x02, 0x7A};
    QTest::newRow("bad digit drops the frame") << text(":01G3000000\r\n:0183027A\r\n") << true
                                               << Bytes{0x01, 0x83, 0x02, 0x7A};
    QTest::newRow("no end yet") << text(":0183027A") << false << Bytes{};
    QTest::newRow("empty frame") << text(":\r\n") << false << Bytes{};
    Bytes tooLong = text(":");
    // 263 zero bytes have a correct LRC, since their sum is 0, so the length is the reason for the
    // refusal. The encoder test below shows 262 bytes still accepted.
    for (int i = 0; i < 263; ++i)
        tooLong.insert(tooLong.end(), {'0', '0'});
    QTest::newRow("longer than a frame") << concat(tooLong, text("\r\n")) << false << Bytes{};
}

void TestVordaProtocol::asciiDecode()
{
    QFETCH(Bytes, text);
    QFETCH(bool, complete);
    QFETCH(Bytes, frame);

    // A decoder has to be reset before its first use; the struct is not initialized here.
    modbus_asc_decoder decoder;
    modbus_asc_reset(&decoder);
    int position = 0;
    QCOMPARE(modbus_asc_decode(&decoder, text.data(), &position, int(text.size())), complete);
    QVERIFY(position <= int(text.size()));
    // Without a complete frame the decoder's content is not specified by this table, so it is not
    // compared.
    if (complete)
        QCOMPARE(qba(Bytes(decoder.frame, decoder.frame + decoder.length)), qba(frame));
}

void TestVordaProtocol::asciiEncode()
{
    const uint8_t frame[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x04};
    uint8_t out[32];
    int n = modbus_asc_encode(frame, 6, out);
    // Six bytes become 2 * 6 + 5 = 17 characters: the colon, 12 digits, two digits of LRC, CR and
    // LF.
    QCOMPARE(QByteArray(reinterpret_cast<char *>(out), n), QByteArray(":010300000004F8\r\n"));

    // What one side encodes, the other decodes.
    uint8_t big[262];
    // The bytes step by 7 and wrap at 256, which takes them through all byte values.
    for (int i = 0; i < 262; ++i)
        big[i] = uint8_t(i * 7);
    std::vector<uint8_t> line(2 * 261 + 5);
    n = modbus_asc_encode(big, 261, line.data());
    QCOMPARE(n, 2 * 261 + 5);
    modbus_asc_decoder decoder;
    modbus_asc_reset(&decoder);
    int position = 0;
    QVERIFY(modbus_asc_decode(&decoder, line.data(), &position, n));
    // The decoded length counts the LRC: 261 bytes went in and 262 come out. The comparison below
    // therefore stops before the last one.
    QCOMPARE(decoder.length, 262);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(decoder.frame), 261), QByteArray(reinterpret_cast<char *>(big), 261));
}

// Must start with an empty list, which the first check confirms. The set-up fills it, and one
// teardown empties it again even after two set-ups.
void TestVordaProtocol::transportList()
{
    auto names = [] {
        QList<QByteArray> out;
        for (const modbus_transport *t = modbus_first_transport(); t; t = t->next)
            out << QByteArray(t->name);
        return out;
    };
    QVERIFY(!modbus_find_transport("rtu"));
    QCOMPARE(modbus_module_setup(), 1);
    QCOMPARE(names(), (QList<QByteArray>{"tcp", "asc", "rtu"}));
    QCOMPARE(modbus_module_setup(), 1);        // a second set-up lists nothing twice
    QCOMPARE(names(), (QList<QByteArray>{"tcp", "asc", "rtu"}));
    // The search returns the transport's own record, not a copy, and tells upper from lower case.
    QCOMPARE(modbus_find_transport("asc"), &modbus_asc_transport);
    QVERIFY(!modbus_find_transport("ASC"));
    modbus_module_teardown();
    QVERIFY(!modbus_first_transport());
}

QTEST_GUILESS_MAIN(TestVordaProtocol)
#include "tst_vorda_protocol.moc"
