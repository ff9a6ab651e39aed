// The Q binary driver modules "drv_melsec_q02" and "drv_melsec_q01"
// against a simulated Q controller on a pseudo-terminal pair.
#include "controller_fixture.h"
#include "q_plc.h"

#include <QTest>

#include <termios.h>

#include <memory>

using testkit::Bytes;

// Runs both driver modules against a simulated controller and checks the return code of a
// transfer, the bytes on the line and the controller's memory and log. Transfer tests build a
// fresh Rig, and most call ready() first, so that the Q02 negotiation is over before frames are
// counted or replies spoiled. The modules are loaded once and shared by the tests. Rows come from
// the _data slots, which is why the two enums are declared as meta types. The codes expected are 0
// for success, -1 for a refused call, -3 for a time-out, -4 for a bad reply or a transfer that
// does not fit, and -10 for an end code from the controller.
Q_DECLARE_METATYPE(QPlc::Fault)
Q_DECLARE_METATYPE(QPlc::Model)

namespace {

// Area types and device codes used below.
enum Area { X = 1, M = 3, B = 7, W = 18, ZR = 25, D = 26 };
// The driver is called with the Area numbers, while the frames, the simulator and its log use
// these bytes: D is type 26 in a call but A8 in a request and in "read A8 100 2".
const uint8_t CodeX = 0x9C, CodeM = 0x90, CodeB = 0xA0, CodeW = 0xB4, CodeZR = 0xB0, CodeD = 0xA8;

const char *keyword(QPlc::Model model)
{
    return model == QPlc::Q02 ? "drv_melsec_q02" : "drv_melsec_q01";
}

// Joins the simulated controller, the terminal pair and an opened device for one test. Tests that
// expect silence pass a short time-out such as 150 ms, since the driver waits it out in full.
struct Rig : controller::Rig<QPlc> {
    explicit Rig(QPlc::Model model, int baud = 9600, int timeoutMs = 1000)
        : controller::Rig<QPlc>(keyword(model), "3", timeoutMs, baud, model)
    {
        // Without this descriptor the log has no baud rate, and the comparisons with "@9600" and
        // the like could not match.
        plc.setLine(pty.holder);
    }
    // The Q02 model negotiates on its first transfer; this gets it done.
    bool ready()
    {
        // The value read does not matter, only that the transfer succeeds. On a Q02 this leaves
        // four log entries, the speed frame, two set-ups and this read, so the request of the next
        // transfer has index 4.
        uint16_t word = 0;
        return ok() && device->read(D, 0, 1, &word) == 0;
    }
    std::vector<std::string> log() { return plc.log(); }
};

// fromHex() skips characters that are not hex digits, so the frames can be written with spaces
// between the bytes.
Bytes hexBytes(const char *text)
{
    return controller::bytesOf(QByteArray::fromHex(text));
}

// Gives -1 if the descriptor cannot be queried and 0 for a rate outside the four listed. Neither
// equals a real baud rate, so a comparison with one fails in both cases.
int speedOf(int fd)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return -1;
    speed_t s = cfgetospeed(&tio);
    return s == B9600 ? 9600 : s == B19200 ? 19200 : s == B115200 ? 115200 : s == B4800 ? 4800 : 0;
}

// The last two bytes are the low byte of the sum as ASCII hex digits. The bytes between DLE STX
// and DLE ETX add up to 0x36C, which gives "6C", or 36 43. The 14 00 counts the 20 bytes that
// follow it up to DLE ETX.
const char kSetup1[] = "10 02 00 00 FC 00 00 00 11 11 00 FF FF 03 00 00 00 00 14 00 1C 08 0A 08 00 00 00 00 00 00 00 00"
                       " 01 01 00 00 00 00 00 01 10 03 36 43";
// Here 26 bytes follow the length 1A 00, and the sum 0x671 is cut to "71", or 37 31.
const char kSetup2[] = "10 02 00 00 FC 00 00 00 11 11 00 FF FF 03 00 00 00 00 1A 00 1C 08 0A 08 00 00 00 00 00 00 00 00"
                       " 01 03 00 00 00 00 4D 45 4C 53 45 43 46 FF 10 03 37 31";

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot ending in _data
// before the test it is named after, to fill the table that QFETCH reads.
class TestMelsecQ : public QObject
{
    Q_OBJECT

private slots:
    // Runs before the tests and must succeed for them, because they use the records it loads;
    // cleanupTestCase() runs after the last one.
    void initTestCase();
    void cleanupTestCase();

    void records();
    void parseAddress_data();
    void parseAddress();
    void typeInfoAndCheck();
    void goldenFrames_data();
    void goldenFrames();
    void negotiation_data();
    void negotiation();
    void unsupportedRate();
    void speedFrameTimeOut();
    void failedSetupIsRetried();
    void wordsRoundTrip_data();
    void wordsRoundTrip();
    void bits_data();
    void bits();
    void replyFaults_data();
    void replyFaults();
    void failedBitFailsTheWrite();
    void limits_data();
    void limits();
    void closedDevice();

private:
    // For calls made straight on the driver record, without going through a device.
    const io_device_driver *driver(QPlc::Model model) const
    {
        return model == QPlc::Q02 ? m_q02.record : m_q01.record;
    }

    controller::Driver m_q02, m_q01;
};

void TestMelsecQ::initTestCase()
{
    CONTROLLER_LOAD_DRIVER(m_q02, "drv_melsec_q02.so", "drv_melsec_q02");
    CONTROLLER_LOAD_DRIVER(m_q01, "drv_melsec_q01.so", "drv_melsec_q01");
}

void TestMelsecQ::cleanupTestCase()
{
    CONTROLLER_UNLOAD_DRIVER(m_q02, "drv_melsec_q02");
    CONTROLLER_UNLOAD_DRIVER(m_q01, "drv_melsec_q01");
}

void TestMelsecQ::records()
{
    controller::verifyRecord(m_q02, "drv_melsec_q02");
    controller::verifyRecord(m_q01, "drv_melsec_q01");
}

void TestMelsecQ::parseAddress_data()
{
    using controller::addAddress;
    // The last three values of a row are the expected result, area type and address. A known area
    // keeps its type even when the address is bad, while an unknown area gives -1 for both.
    controller::addressColumns();
    addAddress("X hexadecimal 1F", "X", "1F", 1, int(X), 31);
    addAddress("D decimal 100", "D", "100", 1, int(D), 100);
    addAddress("ZR hexadecimal 10", "ZR", "10", 1, int(ZR), 16);
    addAddress("W lower-case", "W", "1a", 1, int(W), 26);
    // In hexadecimal areas the text is read in base 16, so "10" is 16 in ZR while "100" is 100 in
    // D.
    addAddress("B FFFF", "B", "FFFF", 1, int(B), 0xFFFF);
    // A character outside the radix would address another element.
    addAddress("hex digit in a decimal area", "M", "1A", 0, int(M), -1);
    addAddress("not a digit", "X", "G", 0, int(X), -1);
    addAddress("empty", "D", "", 0, int(D), -1);
    // 0x80000000 is 2147483648, one more than a 32-bit int can hold, so it has to be refused
    // rather than wrap to a negative address.
    addAddress("beyond an int", "ZR", "80000000", 0, int(ZR), -1);
    addAddress("unknown area", "T", "1", 0, -1, -1);
    addAddress("case differs", "zr", "1", 0, -1, -1);
}

void TestMelsecQ::parseAddress()
{
    controller::verifyAddress(m_q02.record);
    controller::verifyAddress(m_q01.record);
}

void TestMelsecQ::typeInfoAndCheck()
{
    for (QPlc::Model model : {QPlc::Q02, QPlc::Q01}) {
        const io_device_driver *d = driver(model);
        // The valid types run from 1 to 26 without a gap: 1 to 17 are bit areas and 18 to 26 word
        // areas.
        for (int type = 1; type <= 26; ++type) {
            int got[4] = {};
            QCOMPARE(d->get_type_info(type, &got[0], &got[1], &got[2], &got[3]), 1);
            bool bit = type <= 17;
            QCOMPARE(got[0], bit ? 1 : 5);
            QCOMPARE(got[1], bit ? 1 : 2);
            QCOMPARE(got[2], 1);
            // The only value in which the two models differ: bit areas give 0 on the Q02 and 1 on
            // the Q01, and word areas give 1 on both.
            QCOMPARE(got[3], bit && model == QPlc::Q02 ? 0 : 1);
        }
        // The same variable is passed for all four outputs, so a write to any one of them by a
        // refused call would show as a value other than 5. Types 27 and 0 lie just outside the
        // valid range.
        int untouched = 5;
        QCOMPARE(d->get_type_info(27, &untouched, &untouched, &untouched, &untouched), 0);
        QCOMPARE(d->get_type_info(0, &untouched, &untouched, &untouched, &untouched), 0);
        QCOMPARE(untouched, 5);
        QCOMPARE(d->check_area("SW", "10", "db.v", 1), 1);
        QCOMPARE(d->check_area("SW", nullptr, "db.v", 1), 0);
        QCOMPARE(d->check_area("SW", "-3", "db.v", 1), 0);
        QCOMPARE(d->check_area("sw", "10", "db.v", 1), 0);
        QCOMPARE(d->check_area("X", "1F", "db.v", 1), 1);   // X is addressed in hexadecimal
        QCOMPARE(d->check_area("X", "F0", "db.v", 1), 1);
        QCOMPARE(d->check_area("X", "G0", "db.v", 1), 0);
    }
}

void TestMelsecQ::goldenFrames_data()
{
    QTest::addColumn<QPlc::Model>("model");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Bytes>("request");

    // Here 1A 00 is the length of the 26 bytes after it. The bytes add up to 0x481, so the frame
    // ends in "81", 38 31.
    QTest::newRow("Q02 read D100") << QPlc::Q02 << false << int(D) << 100 << QByteArray(2, 0)
                                   << hexBytes("10 02 00 00 FC 00 00 00 11 11 00 FF FF 03 00 00 00 00 1A 00 1C 08 0A"
                                               " 08 00 00 00 00 00 00 00 00 04 01 00 00 00 00 A8 00 64 00 00 00 01 00"
                                               " 10 03 38 31");
    // The address byte 0x10 equals DLE and goes out twice, but length and sum count it once: the
    // length stays 1A, and the sum 0x42D gives "2D", 32 44.
    QTest::newRow("Q02 address 16 doubled, sum over one byte")
        << QPlc::Q02 << false << int(D) << 16 << QByteArray(2, 0)
        << hexBytes("10 02 00 00 FC 00 00 00 11 11 00 FF FF 03 00 00 00 00 1A 00 1C 08 0A 08 00 00 00 00 00 00 00"
                    " 00 04 01 00 00 00 00 A8 00 10 10 00 00 00 01 00 10 03 32 44");
    // The data byte 9 shows that any non-zero value sets the point: it goes out as the word 01 00.
    QTest::newRow("Q02 set M5") << QPlc::Q02 << true << int(M) << 5 << QByteArray(1, 9)
                                << hexBytes("10 02 00 00 FC 00 00 00 11 11 00 FF FF 03 00 00 00 00 1C 00 1C 08 0A 08"
                                            " 00 00 00 00 00 00 00 00 14 01 00 00 00 00 90 00 05 00 00 00 01 00 01 00"
                                            " 10 03 31 44");
    // In this frame the sum covers the length bytes too: 0x41E gives "1E". The address takes three
    // bytes, 64 00 00, and comes before the device code.
    QTest::newRow("Q01 read D100, 2 words")
        << QPlc::Q01 << false << int(D) << 100 << QByteArray(4, 0)
        << hexBytes("10 02 12 00 F8 00 00 FF FF 03 00 00 01 04 00 00 64 00 00 A8 02 00 10 03 31 45");
    // Two points share a byte, the first in the high half. The points 1, 0 give 0x10, and the last
    // 1 with an empty low half gives 0x10 again. Both equal DLE, so two data bytes become four on
    // the line, while the length 14 still counts two.
    QTest::newRow("Q01 bits 1, 0, 1: data 10 10 doubled")
        << QPlc::Q01 << true << int(M) << 0 << QByteArray("\x01\x00\x01", 3)
        << hexBytes("10 02 14 00 F8 00 00 FF FF 03 00 00 01 14 01 00 00 00 00 90 03 00 10 10 10 10 10 03 44 36");
    QTest::newRow("Q01 write W10, address doubled")
        << QPlc::Q01 << true << int(W) << 16 << QByteArray("\x34\x12", 2)
        << hexBytes("10 02 14 00 F8 00 00 FF FF 03 00 00 01 14 00 00 10 10 00 00 B4 01 00 34 12 10 03 32 44");
}

void TestMelsecQ::goldenFrames()
{
    QFETCH(QPlc::Model, model);
    QFETCH(bool, write);
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(QByteArray, data);
    QFETCH(Bytes, request);

    Rig rig(model);
    // The negotiation must be over, or the first request after this would be the speed frame
    // instead of the one compared.
    QVERIFY(rig.ready());
    controller::verifyGoldenFrame(rig, driver(model), write, type, address, data, request);
}

void TestMelsecQ::negotiation_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("code");

    // The code is the byte in the speed frame that names the rate wanted.
    QTest::newRow("9600") << 9600 << 1;
    QTest::newRow("19200") << 19200 << 2;
    QTest::newRow("115200") << 115200 << 5;
}

void TestMelsecQ::negotiation()
{
    QFETCH(int, baud);
    QFETCH(int, code);

    Rig rig(QPlc::Q02, baud);
    QVERIFY(rig.ok());
    rig.plc.setWord(CodeD, 7, 0xBEEF);
    uint16_t word = 0;
    QCOMPARE(rig.device->read(D, 7, 1, &word), 0);
    QCOMPARE(word, uint16_t(0xBEEF));
    const std::string at = "@" + std::to_string(baud);
    // The speed frame goes out at 9600 whatever the rate configured; the line changes over before
    // the first set-up frame. With 19200 the log reads "speed 2@9600", then "setup 1@19200".
    const std::vector<std::string> expected = {"speed " + std::to_string(code) + "@9600", "setup 1" + at,
                                               "setup 2" + at, "read A8 7 1" + at};
    QCOMPARE(rig.log(), expected);
    const std::vector<Bytes> requests = rig.requests();
    // The speed frame has its own form: a zero byte before DLE STX, and no sum after DLE ETX.
    QCOMPARE(controller::qba(requests[0]), controller::qba(testkit::bytes({0x00, 0x10, 0x02, 0xFF, 0xFF, 0xFC, code, 0x10, 0x03})));
    QCOMPARE(controller::qba(requests[1]), controller::qba(hexBytes(kSetup1)));
    QCOMPARE(controller::qba(requests[2]), controller::qba(hexBytes(kSetup2)));
    // The link's port is open at its own rate again.
    io_serial_link_info *link = io_device_get_serial_link_info(rig.device->device);
    QVERIFY(link && link->fd >= 0);
    QCOMPARE(speedOf(link->fd), baud);

    // Negotiated once: later transfers go straight to their request.
    QCOMPARE(rig.device->write(D, 7, 1, &word), 0);
    QCOMPARE(rig.device->read(D, 7, 1, &word), 0);
    // Four entries from the first read, plus one write and one read. A repeated negotiation would
    // add three for each transfer.
    QCOMPARE(rig.log().size(), size_t(6));

    // Closing and opening the device negotiates again.
    zq_device_close(rig.device->device);
    QCOMPARE(zq_device_open(rig.device->device), 1);
    QCOMPARE(rig.device->read(D, 7, 1, &word), 0);
    // Six entries so far, then a full negotiation of three frames and the read; index 6 is
    // therefore the new speed frame.
    QCOMPARE(rig.log().size(), size_t(10));
    QCOMPARE(rig.log()[6], "speed " + std::to_string(code) + "@9600");
}

void TestMelsecQ::unsupportedRate()
{
    Rig rig(QPlc::Q02, 4800);
    QVERIFY(rig.ok());
    uint16_t word = 0;
    QCOMPARE(rig.device->read(D, 0, 1, &word), -1);
    QCOMPARE(rig.device->write(D, 0, 1, &word), -1);
    // Even an unknown area type is answered by the negotiation first.
    QCOMPARE(rig.device->read(99, 0, 1, &word), -1);
    // There is no speed frame for 4800, so the calls must fail before a byte is sent.
    QVERIFY(rig.requests().empty());
    io_serial_link_info *link = io_device_get_serial_link_info(rig.device->device);
    QVERIFY(link && link->fd >= 0);
    // The port stays open at the 9600 of the speed frame, not at the configured 4800.
    QCOMPARE(speedOf(link->fd), 9600);
}

void TestMelsecQ::speedFrameTimeOut()
{
    // The first speed frame goes unanswered and is sent once more.
    Rig once(QPlc::Q02, 9600, 150);
    QVERIFY(once.ok());
    // Only request 0, the first speed frame, goes unanswered. The log then holds two speed frames,
    // two set-ups and the read, five in all, as the simulator also logs requests it does not
    // answer.
    once.plc.setFault(QPlc::Silence, 0);
    uint16_t word = 0;
    QCOMPARE(once.device->read(D, 0, 1, &word), 0);
    QCOMPARE(once.log().size(), size_t(5));
    QCOMPARE(once.log()[1], std::string("speed 1@9600"));

    // Silence twice fails with the time-out; the next call starts over.
    Rig never(QPlc::Q02, 9600, 150);
    QVERIFY(never.ok());
    never.plc.setFault(QPlc::Silence);
    QCOMPARE(never.device->read(D, 0, 1, &word), -3);
    QCOMPARE(never.log(), (std::vector<std::string>{"speed 1@9600", "speed 1@9600"}));
    never.plc.setFault(QPlc::NoFault);
    QCOMPARE(never.device->read(D, 0, 1, &word), 0);
    // Two unanswered speed frames, then a complete negotiation and the read: 2 + 4.
    QCOMPARE(never.log().size(), size_t(6));
}

void TestMelsecQ::failedSetupIsRetried()
{
    Rig rig(QPlc::Q02, 19200);
    QVERIFY(rig.ok());
    // Requests count from 0 with the speed frame, so index 2 is the second set-up frame.
    rig.plc.setFault(QPlc::BadSum, 2);      // the second set-up frame
    uint16_t word = 0;
    QCOMPARE(rig.device->read(D, 0, 1, &word), -4);
    QCOMPARE(rig.log().size(), size_t(3));
    QCOMPARE(rig.device->read(D, 0, 1, &word), 0);
    const std::vector<std::string> log = rig.log();
    QCOMPARE(log.size(), size_t(7));
    // A failure late in the negotiation discards all of it. By then the line was at 19200, so the
    // driver has to go back to 9600 before it sends the speed frame again.
    QCOMPARE(log[3], std::string("speed 2@9600"));
    QCOMPARE(log[6], std::string("read A8 0 1@19200"));
}

void TestMelsecQ::wordsRoundTrip_data()
{
    QTest::addColumn<QPlc::Model>("model");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");

    QTest::newRow("Q02 D") << QPlc::Q02 << int(D) << int(CodeD) << 1000 << 150;
    QTest::newRow("Q02 ZR") << QPlc::Q02 << int(ZR) << int(CodeZR) << 0x10 << 3;
    // The 160 words start at 0x1FF0 and run past 0x2000, so the address carries into its higher
    // digits within one transfer.
    QTest::newRow("Q01 W") << QPlc::Q01 << int(W) << int(CodeW) << 0x1FF0 << 160;
    QTest::newRow("Q01 D") << QPlc::Q01 << int(D) << int(CodeD) << 16 << 1;
}

void TestMelsecQ::wordsRoundTrip()
{
    QFETCH(QPlc::Model, model);
    QFETCH(int, type);
    QFETCH(int, code);
    QFETCH(int, address);
    QFETCH(int, count);

    Rig rig(model);
    QVERIFY(rig.ready());
    // Values full of DLE bytes go doubled both ways.
    std::vector<uint16_t> values(static_cast<size_t>(count));
    // Every third word is 0x1010, two DLE bytes that take four on the line; the others differ from
    // word to word, 0x0311 for i = 1, so a shifted or swapped word shows.
    for (int i = 0; i < count; ++i)
        values[size_t(i)] = uint16_t(i % 3 == 0 ? 0x1010 : 0x0210 + 0x0101 * i);
    QCOMPARE(rig.device->write(type, address, count, values.data()), 0);
    // Checks the simulator's memory before reading back, since a mistake made alike in writing and
    // reading would cancel out in a round trip alone.
    for (int i = 0; i < count; ++i)
        QCOMPARE(rig.plc.word(uint8_t(code), address + i), values[size_t(i)]);
    std::vector<uint16_t> back(static_cast<size_t>(count));
    QCOMPARE(rig.device->read(type, address, count, back.data()), 0);
    QCOMPARE(back, values);
    QCOMPARE(rig.plc.malformed(), 0);
}

void TestMelsecQ::bits_data()
{
    QTest::addColumn<QPlc::Model>("model");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("writeFrames");

    // Reads ask for count / 16 + 1 words: points of the Q02 count field,
    // words of the Q01 one.
    QTest::newRow("Q02 16 points") << QPlc::Q02 << 16 << "read 9C 32 32" << 16;
    QTest::newRow("Q02 15 points") << QPlc::Q02 << 15 << "read 9C 32 16" << 15;
    QTest::newRow("Q02 3 points") << QPlc::Q02 << 3 << "read 9C 32 16" << 3;
    QTest::newRow("Q01 16 points") << QPlc::Q01 << 16 << "read 9C 32 2" << 1;
    QTest::newRow("Q01 15 points") << QPlc::Q01 << 15 << "read 9C 32 1" << 1;
    // 600 / 16 is 37, and one more makes 38 words. The write still takes a single frame, where the
    // Q02 sends one for each point.
    QTest::newRow("Q01 600 points") << QPlc::Q01 << 600 << "read 9C 32 38" << 1;
}

void TestMelsecQ::bits()
{
    QFETCH(QPlc::Model, model);
    QFETCH(int, count);
    QFETCH(QString, read);
    QFETCH(int, writeFrames);

    Rig rig(model);
    QVERIFY(rig.ready());
    // The points just before and after the range are set, so a write that strays past either end
    // would clear them.
    rig.plc.setBit(CodeX, 31, true);
    rig.plc.setBit(CodeX, 32 + count, true);
    std::vector<uint8_t> bits(static_cast<size_t>(count));
    // The value 4 checks that any non-zero byte turns a point on; the read below must give exactly
    // 1 for it.
    for (int i = 0; i < count; ++i)
        bits[size_t(i)] = uint8_t(i % 3 == 1 ? 4 : 0);
    size_t before = rig.log().size();
    QCOMPARE(rig.device->write(X, 32, count, bits.data()), 0);
    QCOMPARE(rig.log().size() - before, size_t(writeFrames));
    for (int i = 0; i < count; ++i)
        QCOMPARE(rig.plc.bit(CodeX, 32 + i), bits[size_t(i)] != 0);
    QVERIFY(rig.plc.bit(CodeX, 31));
    QVERIFY(rig.plc.bit(CodeX, 32 + count));

    // One byte more than asked for. The driver fetches whole words, 32 points for a count of 16,
    // and must not store the surplus in the caller's buffer.
    std::vector<uint8_t> back(static_cast<size_t>(count) + 1, 0xEE);
    QCOMPARE(rig.device->read(X, 32, count, back.data()), 0);
    for (int i = 0; i < count; ++i)
        QCOMPARE(int(back[size_t(i)]), bits[size_t(i)] ? 1 : 0);
    QCOMPARE(back.back(), uint8_t(0xEE));
    QCOMPARE(QString::fromStdString(rig.log().back()), read + "@9600");
    QCOMPARE(rig.plc.malformed(), 0);
}

void TestMelsecQ::replyFaults_data()
{
    QTest::addColumn<QPlc::Model>("model");
    QTest::addColumn<QPlc::Fault>("fault");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("code");

    for (QPlc::Model model : {QPlc::Q02, QPlc::Q01}) {
        const QByteArray m = model == QPlc::Q02 ? "Q02" : "Q01";
        auto row = [&](const char *name, QPlc::Fault fault, bool write, int code) {
            QTest::newRow((m + ", " + name).constData()) << model << fault << write << code;
        };
        row("read, silence", QPlc::Silence, false, -3);
        // A reply without its end cannot be told from one still on its way, so it runs into the
        // time-out, -3, whereas a complete but wrong reply gives -4.
        row("read, DLE ETX never comes", QPlc::NoEnd, false, -3);
        row("read, bad sum", QPlc::BadSum, false, -4);
        row("read, no DLE STX", QPlc::WrongStart, false, -4);
        row("read, DLE not doubled", QPlc::LoneDle, false, -4);
        row("read, word missing", QPlc::WordMissing, false, -4);
        row("read, word extra", QPlc::WordExtra, false, -4);
        // A reply that comes in pieces is still a good one, and the driver has to put it together.
        row("read, trickled", QPlc::Trickle, false, 0);
        row("write, silence", QPlc::Silence, true, -3);
        row("write, bad sum", QPlc::BadSum, true, -4);
    }
    QTest::newRow("Q02, read, no command echo") << QPlc::Q02 << QPlc::NoEcho << false << -4;
    // An end code is a well-formed refusal by the controller and has its own result, -10, apart
    // from the -4 of a damaged reply.
    QTest::newRow("Q01, read, end code") << QPlc::Q01 << QPlc::EndCode << false << -10;
    QTest::newRow("Q01, write, end code") << QPlc::Q01 << QPlc::EndCode << true << -10;
    QTest::newRow("Q01, read, response code") << QPlc::Q01 << QPlc::WrongResponse << false << -4;
    QTest::newRow("Q01, read, another station") << QPlc::Q01 << QPlc::WrongRoute << false << -4;
    QTest::newRow("Q01, write, another station") << QPlc::Q01 << QPlc::WrongRoute << true << -4;
    // The reply to a write carries no data, so an extra word makes it invalid.
    QTest::newRow("Q01, write, data in the reply") << QPlc::Q01 << QPlc::WordExtra << true << -4;
}

void TestMelsecQ::replyFaults()
{
    QFETCH(QPlc::Model, model);
    QFETCH(QPlc::Fault, fault);
    QFETCH(bool, write);
    QFETCH(int, code);

    Rig rig(model, 9600, 150);
    QVERIFY(rig.ready());
    rig.plc.setWord(CodeD, 20, 0x1010);
    // Low byte first, the two words are 10 10 10 03, which holds the DLE ETX pair inside the data.
    // Doubled, it travels as 10 10 10 10 10 10 03, so a reader that looks for 10 03 without
    // pairing the DLE bytes would stop too early. These DLE bytes also give the LoneDle fault
    // something to leave undoubled.
    rig.plc.setWord(CodeD, 21, 0x0310);
    uint16_t words[2] = {0xEEEE, 0xEEEE};
    PF_CONTROLLER_CHECK(controller::verifyFaultedTransfer(rig, fault, write, D, 20, 2, words, code));
    // The values are compared only where the read is expected to succeed, which is the trickled
    // reply.
    if (!write && code == 0) {
        QCOMPARE(words[0], uint16_t(0x1010));
        QCOMPARE(words[1], uint16_t(0x0310));
    }
    controller::verifyRecovery(rig, D, 20);
}

void TestMelsecQ::failedBitFailsTheWrite()
{
    Rig rig(QPlc::Q02);
    QVERIFY(rig.ready());
    rig.plc.setFault(QPlc::BadSum, 5);      // after 3 negotiation frames, 1 read: the second bit
    const uint8_t on[3] = {1, 1, 1};
    // The Q02 writes one frame for each point. The second reply is spoiled, yet the third point is
    // still sent, and its success must not hide the earlier -4.
    QCOMPARE(rig.device->write(M, 10, 3, on), -4);
    // Four requests from ready() and three bit writes, so the driver did not stop at the failure.
    QCOMPARE(rig.log().size(), size_t(7));
    QVERIFY(rig.plc.bit(CodeM, 12));
}

void TestMelsecQ::limits_data()
{
    QTest::addColumn<QPlc::Model>("model");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("frames");

    // With 231 words the request is exactly 512 bytes: 46 up to the data, 462 of data and 4 at the
    // end. One word more makes 514 and is refused without a frame.
    QTest::newRow("Q02 write 231 words") << QPlc::Q02 << true << int(D) << 0 << 231 << 0x0102 << 0 << 1;
    QTest::newRow("Q02 write 232 words") << QPlc::Q02 << true << int(D) << 0 << 232 << 0x0102 << -4 << 0;
    // 200 words would fit undoubled at 450 bytes, but each word of 0x1010 takes four bytes, which
    // makes 850. The limit applies to the doubled frame.
    QTest::newRow("Q02 doubled past the buffer") << QPlc::Q02 << true << int(D) << 0 << 200 << 0x1010 << -4 << 0;
    // The Q01 has 22 bytes before the data, so 243 words, or 972 points at two a byte, again fill
    // 512 bytes.
    QTest::newRow("Q01 write 243 words") << QPlc::Q01 << true << int(D) << 0 << 243 << 0x0102 << 0 << 1;
    QTest::newRow("Q01 write 972 bits") << QPlc::Q01 << true << int(M) << 0 << 972 << 1 << 0 << 1;
    QTest::newRow("Q01 write 244 words") << QPlc::Q01 << true << int(D) << 0 << 244 << 0x0102 << -4 << 0;
    QTest::newRow("Q01 write 973 bits") << QPlc::Q01 << true << int(M) << 0 << 973 << 1 << -4 << 0;
    QTest::newRow("Q01 read 246 words") << QPlc::Q01 << false << int(D) << 0 << 246 << 0 << 0 << 1;
    QTest::newRow("Q01 read 247 words") << QPlc::Q01 << false << int(D) << 0 << 247 << 0 << -4 << 0;
    // The Q01 frame has three bytes for the address, so 0xFFFFFF is the last it can carry.
    QTest::newRow("Q01 head address beyond 24 bits") << QPlc::Q01 << false << int(ZR) << 0x1000000 << 1 << 0 << -4 << 0;
    QTest::newRow("Q02 read past any reply") << QPlc::Q02 << false << int(D) << 0 << 300 << 0 << -4 << 0;
    for (QPlc::Model model : {QPlc::Q02, QPlc::Q01}) {
        const QByteArray m = model == QPlc::Q02 ? "Q02 " : "Q01 ";
        QTest::newRow(m + "unknown area") << model << false << 27 << 0 << 1 << 0 << -1 << 0;
        QTest::newRow(m + "negative address") << model << true << int(D) << -1 << 1 << 0 << -1 << 0;
        // A negative count is taken as nothing to do and succeeds, unlike a negative address,
        // which is refused.
        QTest::newRow(m + "negative count") << model << false << int(D) << 0 << -1 << 0 << 0 << 0;
        QTest::newRow(m + "bit write of no points") << model << true << int(M) << 0 << 0 << 0 << 0 << 0;
    }
}

void TestMelsecQ::limits()
{
    QFETCH(QPlc::Model, model);
    QFETCH(bool, write);
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(int, value);
    QFETCH(int, code);
    QFETCH(int, frames);

    Rig rig(model);
    QVERIFY(rig.ready());
    std::vector<uint16_t> buffer(2048, uint16_t(value));
    // Bit areas take one byte a point, so both halves of each word must hold the value. With
    // 0x0001 the points would alternate 1, 0 and pack to 0x10 on the Q01; each such byte is
    // doubled, and the 972-point row would no longer fit. With 0x0101 they pack to 0x11.
    if (type <= 17)
        for (uint16_t &v : buffer)
            v = uint16_t(value | value << 8);
    controller::verifyTransfer(rig, write, type, address, count, buffer.data(), code, frames);
}

void TestMelsecQ::closedDevice()
{
    for (QPlc::Model model : {QPlc::Q02, QPlc::Q01}) {
        Rig rig(model);
        // ok() is enough here: the device only has to be open before it is closed, so no transfer
        // is made first.
        QVERIFY(rig.ok());
        zq_device_close(rig.device->device);
        PF_CONTROLLER_CHECK(controller::verifyClosedDeviceRefused(rig, driver(model), D));
    }
}

// Starts the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestMelsecQ)
#include "tst_melsec_q.moc"
