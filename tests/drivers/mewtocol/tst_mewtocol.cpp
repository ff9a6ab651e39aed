// The "mewtocol" driver module against a simulated MEWTOCOL-COM controller
// on a pseudo-terminal pair.
#include "controller_fixture.h"
#include "mewtocol_plc.h"

#include <QTest>

#include <cstring>
#include <memory>

using controller::text;
using testkit::Bytes;

// Runs the driver module as the master against MewtocolPlc and judges it by its return codes, the
// bytes of its requests and the simulator's memory. initTestCase() loads the module once and keeps
// its record in m_driver, which the tests use until cleanupTestCase() unloads it. A test that
// transfers data builds its own Rig and so starts with zeroed memory, an empty log and request
// index 0. The _data() methods hold the cases, and the method of the same name runs once per row.
Q_DECLARE_METATYPE(MewtocolPlc::Fault)

namespace {

// The driver's type numbers. Their order matters: typeInfo() and bitRead() use type - 1 as an
// index, and 0 and 12 serve as unknown types.
enum Area { X = 1, Y, R, L, T, C, SV, EV, DT, DtFloat, DtLong };

// The station goes to the device as text and to the simulator as a number. They have to be the
// same, because the simulator does not answer requests for another station.
struct Rig : controller::Rig<MewtocolPlc> {
    explicit Rig(int station = 1, int timeoutMs = 1000)
        : controller::Rig<MewtocolPlc>("mewtocol", std::to_string(station).c_str(), timeoutMs, 9600, station)
    {
    }
};

// The block check is given as text and not computed, so a golden frame does not depend on the code
// that it checks.
Bytes frame(const char *body, const char *check)
{
    return text((std::string(body) + check + "\r").c_str());
}

} // namespace

class TestMewtocol : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot before the tests and cleanupTestCase() after them; a slot ending in
    // _data fills the table for the test it is named after.
    void initTestCase();
    void cleanupTestCase();

    void record();
    void parseAddress_data();
    void parseAddress();
    void checkArea();
    void typeInfo();
    void goldenFrames_data();
    void goldenFrames();
    void wordsRoundTrip_data();
    void wordsRoundTrip();
    void bitRead_data();
    void bitRead();
    void bitWriteSplit_data();
    void bitWriteSplit();
    void doubleWords();
    void replyFaults_data();
    void replyFaults();
    void failedStepFailsTheWrite();
    void limits_data();
    void limits();
    void closedDeviceAndUnknownArea();

private:
    // The record belongs to the loaded module, so its pointer is good until cleanupTestCase()
    // resets the module.
    controller::Driver m_driver;
};

void TestMewtocol::initTestCase()
{
    // The checks inside the macro return from this method on failure, and Qt Test then skips the
    // tests, so these can use the record without testing it.
    CONTROLLER_LOAD_DRIVER(m_driver, "drv_mewtocol.so", "mewtocol");
}

void TestMewtocol::cleanupTestCase()
{
    CONTROLLER_UNLOAD_DRIVER(m_driver, "mewtocol");
}

void TestMewtocol::record()
{
    controller::verifyRecord(m_driver, "mewtocol");
}

void TestMewtocol::parseAddress_data()
{
    using controller::addAddress;
    controller::addressColumns();
    addAddress("X 0", "X", "0", 1, int(X), 0);
    addAddress("X 1F", "X", "1F", 1, int(X), 31);
    // The last character is the bit in hexadecimal, the rest the decimal word: 10 * 16 + 15 = 175.
    addAddress("Y 10F", "Y", "10F", 1, int(Y), 175);
    addAddress("L 9999F", "L", "9999F", 1, int(L), 9999 * 16 + 15);
    addAddress("R lower-case bit digit", "R", "2a", 1, int(R), 42);
    addAddress("T contact 5", "T", "5", 1, int(T), 5);
    addAddress("DT 12345", "DT", "12345", 1, int(DT), 12345);
    addAddress("DT_LONG", "DT_LONG", "100", 1, int(DtLong), 100);
    addAddress("SV", "SV", "7", 1, int(SV), 7);
    // Failures after the area was found still report its type.
    addAddress("six characters", "DT", "123456", 0, int(DT), -1);
    addAddress("empty", "DT", "", 0, int(DT), -1);
    addAddress("hex digit in a word area", "DT", "1A", 0, int(DT), -1);
    addAddress("letter inside the word", "X", "1O5", 0, int(X), -1);
    addAddress("bit digit not hex", "X", "1G", 0, int(X), -1);
    // With no area found the type is left untouched too, hence -1 twice.
    addAddress("unknown area", "D", "1", 0, -1, -1);
    addAddress("case differs", "dt", "1", 0, -1, -1);
}

void TestMewtocol::parseAddress()
{
    controller::verifyAddress(m_driver.record);
}

void TestMewtocol::checkArea()
{
    QCOMPARE(m_driver->check_area("DT", "100", "db.v", 1), 1);
    QCOMPARE(m_driver->check_area("DT_FLOAT", "0", nullptr, 0), 1);
    QCOMPARE(m_driver->check_area("DT", nullptr, "db.v", 1), 0);
    QCOMPARE(m_driver->check_area("DT", "-1", "db.v", 1), 0);
    QCOMPARE(m_driver->check_area("Dt", "100", "db.v", 1), 0);
    QCOMPARE(m_driver->check_area("WR", "100", "db.v", 1), 0);
    // The designer accepts a binding exactly when the driver can address it:
    // a bit address ending in a hexadecimal digit passes, a malformed one fails.
    QCOMPARE(m_driver->check_area("X", "1F", "db.v", 1), 1);
    QCOMPARE(m_driver->check_area("X", "1G", "db.v", 1), 0);
    QCOMPARE(m_driver->check_area("DT", "12x", "db.v", 1), 0);
}

void TestMewtocol::typeInfo()
{
    // One row per type in the order of Area. The second number is the element size in bytes: 1 for
    // a bit, 2 for a word, 4 for a double word.
    const int expected[11][4] = {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0},
                                 {5, 2, 1, 1}, {5, 2, 1, 1}, {5, 2, 1, 1}, {9, 4, 1, 1}, {7, 4, 1, 1}};
    for (int type = 1; type <= 11; ++type) {
        int got[4] = {-1, -1, -1, -1};
        QCOMPARE(m_driver->get_type_info(type, &got[0], &got[1], &got[2], &got[3]), 1);
        QCOMPARE(std::memcmp(got, expected[type - 1], sizeof got), 0);
    }
    for (int type : {0, 12, -1}) {
        // Four times -7 is -28, so the sum below shows that a refused type leaves the outputs as
        // they were.
        int got[4] = {-7, -7, -7, -7};
        QCOMPARE(m_driver->get_type_info(type, &got[0], &got[1], &got[2], &got[3]), 0);
        QCOMPARE(got[0] + got[1] + got[2] + got[3], -28);
    }
}

void TestMewtocol::goldenFrames_data()
{
    QTest::addColumn<int>("station");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Bytes>("request");

    // For a read the data gives the size alone: 4 bytes are two words, 100 and 101.
    QTest::newRow("RD DT100-101") << 1 << false << int(DT) << 100 << QByteArray(4, 0)
                                  << frame("%01#RDD0010000101", "54");
    // Bits 16 to 31 all lie in word 1, yet word 2 is requested as well, because the last word is
    // (16 + 16) / 16 = 2.
    QTest::newRow("RCC X words 1-2") << 1 << false << int(X) << 16 << QByteArray(16, 0)
                                     << frame("%01#RCCX00010002", "0E");
    // Any nonzero byte switches the bit on; the 7 is sent as "1".
    QTest::newRow("WCS Y3 on") << 1 << true << int(Y) << 3 << QByteArray(1, 7) << frame("%01#WCSY00031", "2B");
    QTest::newRow("WD 0x1234 low byte first")
        << 1 << true << int(DT) << 5 << QByteArray("\x34\x12", 2) << frame("%01#WDD00005000053412", "54");
    // The station is sent as two hexadecimal digits, so 254 becomes "FE".
    QTest::newRow("station 254, RS") << 254 << false << int(SV) << 0 << QByteArray(2, 0)
                                     << frame("%FE#RS00000000", "04");
    // Bits 0-7 of each word in its low byte: 0x1234 and 0xABCD.
    QByteArray bits;
    // One byte per bit, lowest bit first. These 32 bits fill words 1 and 2 exactly and so go out
    // as one block.
    for (uint16_t word : {0x1234, 0xABCD})
        for (int k = 0; k < 16; ++k)
            bits.append(char((word >> k) & 1));
    QTest::newRow("station 10, WCC R words 1-2")
        << 10 << true << int(R) << 16 << bits << frame("%0A#WCCR000100023412CDAB", "71");
}

void TestMewtocol::goldenFrames()
{
    QFETCH(int, station);
    QFETCH(bool, write);
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(QByteArray, data);
    QFETCH(Bytes, request);

    Rig rig(station);
    QVERIFY(rig.ok());
    int size = 0, unused = 0;
    QVERIFY(m_driver->get_type_info(type, &unused, &size, &unused, &unused));
    controller::verifyGoldenFrame(rig, m_driver.record, write, type, address, data, request);
}

void TestMewtocol::wordsRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<char>("area");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("command");

    // 122 words are the most that one write takes, and the five-digit addresses end at 99121.
    QTest::newRow("DT") << int(DT) << 'D' << 99000 << 122 << QByteArray("WD");
    QTest::newRow("SV") << int(SV) << 'S' << 3 << 10 << QByteArray("WS");
    // Ends at 9999, the last word that four digits can name.
    QTest::newRow("EV") << int(EV) << 'K' << 9990 << 10 << QByteArray("WK");
}

void TestMewtocol::wordsRoundTrip()
{
    QFETCH(int, type);
    QFETCH(char, area);
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(QByteArray, command);

    Rig rig;
    QVERIFY(rig.ok());
    std::vector<uint16_t> values(static_cast<size_t>(count));
    // The multiplier is odd, so no two of these 16-bit values are equal and a shifted or swapped
    // word shows up.
    for (int i = 0; i < count; ++i)
        values[size_t(i)] = uint16_t(0x1357 * (i + 1) + 0x0F0F);
    QCOMPARE(rig.device->write(type, address, count, values.data()), 0);
    // Looks into the simulator before reading back; a byte order that is wrong in both directions
    // would cancel out in the round trip.
    for (int i = 0; i < count; ++i)
        QCOMPARE(rig.plc.word(area, address + i), values[size_t(i)]);
    // One word more than is read: the 0xEEEE at the end shows that the driver stops at count.
    std::vector<uint16_t> back(size_t(count) + 1, 0xEEEE);
    QCOMPARE(rig.device->read(type, address, count, back.data()), 0);
    QCOMPARE(back.back(), uint16_t(0xEEEE));
    back.pop_back();
    QCOMPARE(back, values);
    QCOMPARE(QByteArray::fromStdString(rig.plc.commands().front()), command);
    QCOMPARE(rig.plc.malformed(), 0);
}

void TestMewtocol::bitRead_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("request");

    // The last word read is (address + count) / 16.
    QTest::newRow("16 bits from 16 read words 1 and 2") << int(X) << 16 << 16 << QByteArray("RCCX00010002");
    QTest::newRow("15 bits from 16 read word 1") << int(X) << 16 << 15 << QByteArray("RCCX00010001");
    // Contacts 30 to 34: the first word is 30 / 16 = 1 and the last (30 + 5) / 16 = 2.
    QTest::newRow("timer contacts across words") << int(T) << 30 << 5 << QByteArray("RCCT00010002");
    // 161 / 16 = 10 and (161 + 40) / 16 = 12.
    QTest::newRow("link relays") << int(L) << 161 << 40 << QByteArray("RCCL00100012");
}

void TestMewtocol::bitRead()
{
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(QByteArray, request);

    Rig rig;
    QVERIFY(rig.ok());
    const char area = "XYRLTC"[type - 1];
    // Twenty words reach past word 12, the highest that the rows read.
    for (int w = 0; w < 20; ++w)
        rig.plc.setWord(area, w, uint16_t(0x9B3D * (w + 3)));
    // 0xEE is neither 0 nor 1, so a bit that the driver fails to store is noticed.
    std::vector<uint8_t> bits(size_t(count), 0xEE);
    QCOMPARE(rig.device->read(type, address, count, bits.data()), 0);
    for (int i = 0; i < count; ++i)
        QCOMPARE(int(bits[size_t(i)]), int(rig.plc.bit(area, address + i)));
    // Skips "%01#", the header of station 1.
    QCOMPARE(controller::qba(rig.requests()[0]).mid(4, request.size()), request);
}

void TestMewtocol::bitWriteSplit_data()
{
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("commands");

    auto repeat = [](const char *c, int n) {
        QStringList list;
        for (int i = 0; i < n; ++i)
            list << c;
        return list;
    };
    // Whole words go out as a WCC block and the bits around them one by one. Bits 4 to 43 are 12
    // bits up to bit 15, the whole word 1, and 12 bits from 32 to 43.
    QTest::newRow("40 bits from 4") << 4 << 40 << repeat("WCS", 12) + QStringList{"WCC"} + repeat("WCS", 12);
    QTest::newRow("15 bits from 0") << 0 << 15 << repeat("WCS", 15);
    QTest::newRow("48 bits from 32") << 32 << 48 << QStringList{"WCC"};
    QTest::newRow("20 bits from 15") << 15 << 20 << repeat("WCS", 1) + QStringList{"WCC"} + repeat("WCS", 3);
    // Bits 1 to 17 touch two words but fill neither, so there is no block although the count is
    // above 16.
    QTest::newRow("17 bits from 1") << 1 << 17 << repeat("WCS", 17);
}

void TestMewtocol::bitWriteSplit()
{
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(QStringList, commands);

    Rig rig;
    QVERIFY(rig.ok());
    rig.plc.setWord('R', 0, 0xFFFF);        // bits around the range stay as they are
    rig.plc.setWord('R', 6, 0xFFFF);
    std::vector<uint8_t> bits(static_cast<size_t>(count));
    // Gives 5, 0, 5, 5, 0 and so on; the 5 checks that a nonzero value other than 1 sets the bit.
    for (int i = 0; i < count; ++i)
        bits[size_t(i)] = uint8_t((i * 7 + 3) % 5 < 2 ? 0 : 5);
    QCOMPARE(rig.device->write(R, address, count, bits.data()), 0);
    QStringList served;
    for (const std::string &c : rig.plc.commands())
        served << QString::fromStdString(c);
    QCOMPARE(served, commands);
    // Seven words, 0 to 6. Outside the written range, words 0 and 6 must still be ones and the
    // words between them zeros.
    for (int b = 0; b < 112; ++b) {
        bool inside = b >= address && b < address + count;
        bool expected = inside ? bits[size_t(b - address)] != 0 : (b < 16 || b >= 96);
        QVERIFY2(rig.plc.bit('R', b) == expected, qPrintable(QString("bit %1").arg(b)));
    }
    QCOMPARE(rig.plc.malformed(), 0);
}

void TestMewtocol::doubleWords()
{
    Rig rig;
    QVERIFY(rig.ok());
    for (int w = 100; w < 104; ++w)
        rig.plc.setWord('D', w, uint16_t(0x1111 * (w - 99)));
    // Three elements need four words, 100 to 103, because each starts one word after the one
    // before and shares a word with it.
    uint32_t values[3] = {};
    QCOMPARE(rig.device->read(DtLong, 100, 3, values), 0);
    QCOMPARE(controller::qba(rig.requests()[0]).mid(4, 13), QByteArray("RDD0010000103"));
    // Element i is word 100 + i (low half) and word 101 + i (high half).
    QCOMPARE(values[0], 0x22221111u);
    QCOMPARE(values[1], 0x33332222u);
    QCOMPARE(values[2], 0x44443333u);

    float f = 0;
    const float pi = 3.14159274f;
    uint32_t pattern = 0;
    // Copies the bits of the float unchanged: 0x40490FDB, so word 200 gets 0x0FDB and word 201
    // gets 0x4049.
    std::memcpy(&pattern, &pi, 4);
    rig.plc.setWord('D', 200, uint16_t(pattern));
    rig.plc.setWord('D', 201, uint16_t(pattern >> 16));
    QCOMPARE(rig.device->read(DtFloat, 200, 1, &f), 0);
    QCOMPARE(f, pi);

    // Two elements at 300 write three words: the second's low half
    // overwrites the first's high half.
    const uint32_t written[2] = {0xAAAABBBB, 0xCCCCDDDD};
    QCOMPARE(rig.device->write(DtLong, 300, 2, written), 0);
    QCOMPARE(controller::qba(rig.requests().back()).mid(4, 13), QByteArray("WDD0030000302"));
    QCOMPARE(rig.plc.word('D', 300), uint16_t(0xBBBB));
    QCOMPARE(rig.plc.word('D', 301), uint16_t(0xDDDD));
    QCOMPARE(rig.plc.word('D', 302), uint16_t(0xCCCC));
    // The third word was the last one written; a separate pair of words per element would have
    // reached 303.
    QCOMPARE(rig.plc.word('D', 303), uint16_t(0));
}

void TestMewtocol::replyFaults_data()
{
    // A table column of this type needs the Q_DECLARE_METATYPE above.
    QTest::addColumn<MewtocolPlc::Fault>("fault");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("code");

    // -3 means that no complete reply came in time, -4 that a complete one was not acceptable, -10
    // that the controller answered with an error.
    QTest::newRow("read, silence") << MewtocolPlc::Silence << false << -3;
    QTest::newRow("read, no CR") << MewtocolPlc::NoTerminator << false << -3;
    QTest::newRow("read, bad block check") << MewtocolPlc::BadCheck << false << -4;
    QTest::newRow("read, wrong station") << MewtocolPlc::WrongStation << false << -4;
    QTest::newRow("read, error reply") << MewtocolPlc::ErrorReply << false << -10;
    // Still -10 and not -4, so the "!" has to be recognised before the block check is judged.
    QTest::newRow("read, error reply with bad check") << MewtocolPlc::ErrorReplyBadCheck << false << -10;
    QTest::newRow("read, too short") << MewtocolPlc::TooShort << false << -4;
    QTest::newRow("read, wrong echo") << MewtocolPlc::WrongEcho << false << -4;
    QTest::newRow("read, wrong start") << MewtocolPlc::WrongStart << false << -4;
    QTest::newRow("read, not hex") << MewtocolPlc::NotHex << false << -4;
    QTest::newRow("read, word missing") << MewtocolPlc::WordMissing << false << -4;
    QTest::newRow("read, word extra") << MewtocolPlc::WordExtra << false << -4;
    QTest::newRow("read, trickled") << MewtocolPlc::Trickle << false << 0;
    // NotHex and WordMissing have no write row, as they leave a reply without data unchanged.
    QTest::newRow("write, silence") << MewtocolPlc::Silence << true << -3;
    QTest::newRow("write, error reply") << MewtocolPlc::ErrorReply << true << -10;
    QTest::newRow("write, bad block check") << MewtocolPlc::BadCheck << true << -4;
    QTest::newRow("write, wrong echo") << MewtocolPlc::WrongEcho << true << -4;
    QTest::newRow("write, data in the reply") << MewtocolPlc::WordExtra << true << -4;
}

void TestMewtocol::replyFaults()
{
    QFETCH(MewtocolPlc::Fault, fault);
    QFETCH(bool, write);
    QFETCH(int, code);

    // The short timeout keeps the silent rows quick. The trickled reply has 17 bytes 20 ms apart,
    // over 300 ms in all, and must still succeed, so the 150 ms cannot be a limit for the whole
    // reply.
    Rig rig(1, 150);
    QVERIFY(rig.ok());
    rig.plc.setWord('D', 10, 0x4321);
    rig.plc.setWord('D', 11, 0x8765);
    // Differs from the registers set above, so a read that reports success but stores nothing
    // fails.
    uint16_t words[2] = {0xEEEE, 0xEEEE};
    uint16_t values[2] = {1, 2};
    PF_CONTROLLER_CHECK(controller::verifyFaultedTransfer(rig, fault, write, DT, 10, 2, write ? values : words, code));
    if (!write && code == 0) {
        QCOMPARE(words[0], uint16_t(0x4321));
        QCOMPARE(words[1], uint16_t(0x8765));
    }
    // The next operation on the same device starts afresh.
    controller::verifyRecovery(rig, DT, 10);
}

void TestMewtocol::failedStepFailsTheWrite()
{
    // 40 bits from 4: 12 single bits, one block, 12 single bits. The
    // block's controller refuses; the steps after it still run.
    Rig rig;
    QVERIFY(rig.ok());
    // Indexes count from 0: the 12 single bits are requests 0 to 11, which makes the block number
    // 12.
    rig.plc.setFault(MewtocolPlc::ErrorReply, 12);
    std::vector<uint8_t> bits(40, 1);
    QCOMPARE(rig.device->write(Y, 4, 40, bits.data()), -10);
    QCOMPARE(rig.requests().size(), size_t(25));
    // Bit 43 is the last of the 40, written after the failed block.
    QVERIFY(rig.plc.bit('Y', 43));

    // A single bit whose word needs more than three digits is not sent;
    // the block before it still goes.
    Rig second;
    QVERIFY(second.ok());
    std::vector<uint8_t> ones(17, 1);
    // Word 999 is filled whole and goes as a block with four-digit numbers. The 17th bit is 16000,
    // bit 0 of word 1000, which the three digits of WCS cannot hold, hence -4 and a single
    // request.
    QCOMPARE(second.device->write(Y, 999 * 16, 17, ones.data()), -4);
    QCOMPARE(second.requests().size(), size_t(1));
    QVERIFY(second.plc.bit('Y', 999 * 16 + 15));
}

void TestMewtocol::limits_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("code");
    // The number of requests that reach the simulator: a refused transfer must send nothing.
    QTest::addColumn<int>("frames");

    QTest::newRow("read 125 words") << false << int(DT) << 0 << 125 << 0 << 1;
    QTest::newRow("read 126 words") << false << int(DT) << 0 << 126 << -4 << 0;
    // n double words span n + 1 words, so 124 make the 125 that a read allows and 125 make 126.
    // Writes follow the same sum: 121 make 122.
    QTest::newRow("read 124 double words") << false << int(DtLong) << 0 << 124 << 0 << 1;
    QTest::newRow("read 125 double words") << false << int(DtFloat) << 0 << 125 << -4 << 0;
    QTest::newRow("write 122 words") << true << int(SV) << 0 << 122 << 0 << 1;
    QTest::newRow("write 123 words") << true << int(DT) << 0 << 123 << -4 << 0;
    QTest::newRow("write 121 double words") << true << int(DtLong) << 0 << 121 << 0 << 1;
    QTest::newRow("write 122 double words") << true << int(DtLong) << 0 << 122 << -4 << 0;
    // Operands have fixed widths: the last word must fit them.
    QTest::newRow("DT past five digits") << false << int(DT) << 99999 << 2 << -4 << 0;
    QTest::newRow("DT last word") << true << int(DT) << 99999 << 1 << 0 << 1;
    // The second word would be 10000, one digit too many.
    QTest::newRow("EV past four digits") << true << int(EV) << 9999 << 2 << -4 << 0;
    // The bits lie within word 9999, but the last word requested is (9999 * 16 + 16) / 16 = 10000.
    QTest::newRow("bit words past four digits") << false << int(R) << 9999 * 16 << 16 << -4 << 0;
    // 1968 bits are 123 words, one more than a register write may carry.
    QTest::newRow("block of 123 words") << true << int(R) << 0 << 1968 << 0 << 1;
    // 1984 bits are 124 words; here the code is -1, not the -4 of the register limits.
    QTest::newRow("block above 1975 bits") << true << int(R) << 0 << 1984 << -1 << 0;
    // Zero and negative counts succeed without sending anything, while a negative address fails.
    QTest::newRow("read count 0") << false << int(DT) << 0 << 0 << 0 << 0;
    QTest::newRow("negative count") << false << int(DT) << 0 << -1 << 0 << 0;
    QTest::newRow("negative address") << true << int(DT) << -1 << 1 << -1 << 0;
}

void TestMewtocol::limits()
{
    QFETCH(bool, write);
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(int, code);
    QFETCH(int, frames);

    Rig rig;
    QVERIFY(rig.ok());
    // Large enough for the biggest row, 1984 bits at one byte each, including the rows that are to
    // be refused.
    std::vector<uint8_t> buffer(4 * 2048 + 16, 0);
    controller::verifyTransfer(rig, write, type, address, count, buffer.data(), code, frames);
}

void TestMewtocol::closedDeviceAndUnknownArea()
{
    Rig rig;
    QVERIFY(rig.ok());
    uint16_t word = 0;
    // 12 and 0 lie just outside the types 1 to 11.
    QCOMPARE(rig.device->read(12, 0, 1, &word), -1);
    QCOMPARE(rig.device->write(0, 0, 1, &word), -1);
    // Taken right before the close, so that the difference is what closing alone gives back:
    // exactly one block. The device's private pointer has to be null afterwards.
    long blocks = zq_mem_outstanding();
    zq_device_close(rig.device->device);
    QCOMPARE(zq_mem_outstanding(), blocks - 1);
    QVERIFY(!io_device_get_priv(rig.device->device));
    // Called directly, as the core would after the close.
    controller::verifyClosedDeviceRefused(rig, m_driver.record, DT);
}

QTEST_GUILESS_MAIN(TestMewtocol)
#include "tst_mewtocol.moc"
