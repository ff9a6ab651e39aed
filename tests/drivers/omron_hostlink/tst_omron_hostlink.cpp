// The Omron Host Link driver as the runtime loads it: record, address
// syntax, frames byte for byte, the RUN-mode retry through MONITOR mode,
// transfers against a simulated controller, and refused replies.
#include "driver_test.h"
#include "hostlink_sim.h"
#include "serial_bench.h"

#include <QTest>

#include <cstring>

using testkit::Bytes;
using testkit::Chunk;
using testkit::qba;
using testkit::text;
using testkit::operator+;
using Chunks = std::vector<Chunk>;


namespace {

// Numbered from 1, in the order the driver numbers its types, so DmFloat is 12. The rows below use
// 0 and 13 as the first values outside that range.
enum Area { IR = 1, HR, AR, LR, TC, DM, TCS, DmBit, DmLong1, DmLong, DmFloat1, DmFloat };

const char *const kKeyword = "drv_omron_hostlink";
const int kTimeout = 150;

// Ends a frame written as text with the CR that closes a Host Link command. The FCS stays spelled
// out in the literal, so a test doesn't rely on the simulator's own checksum code.
Bytes line(const char *s)
{
    return text(s) + Bytes{'\r'};
}

// One unit text goes to the driver as its station and, through atoi, to the simulated controller
// as its number. The two have to agree, because the controller leaves requests to other units
// unanswered.
struct Bench : testkit::SimulatedBench<hlsim::Controller> {
    explicit Bench(const char *unit = "0", testkit::Script script = nullptr)
        : SimulatedBench(kKeyword, unit, kTimeout, std::move(script), std::atoi(unit))
    {
    }
    std::vector<std::string> commands() const
    {
        std::vector<std::string> out;
        // Skips "@" and the two unit digits; the next two characters are the command. Each
        // recorded request must therefore hold at least five bytes.
        for (const Bytes &q : bench.requests())
            out.emplace_back(q.begin() + 3, q.begin() + 5);
        return out;
    }
};

// Copies the representation instead of casting the pointer, which would break the aliasing rules.
uint32_t bits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

} // namespace

class TestOmronHostLink : public testkit::DriverTest
{
    Q_OBJECT

public:
    TestOmronHostLink()
        : DriverTest("drv_omron_hostlink.so", kKeyword, hlsim::Controller::requestEnd, {DM, 100, 0x1234}, "0")
    {
    }

    // Also supplies the declarations of the row functions and freshController() defined below; the
    // class body declares none of them itself.
    DRIVER_TEST_TABLES;

private slots:
    void runModeRetry_data();
    void runModeRetry();
    void transfers();
};

void TestOmronHostLink::typeInfoRows()
{
    // The second number of each list is the element size in bytes: 1 for a bit or flag, 2 for a
    // word, 4 for a long or float. An empty list stands for a type that doesn't exist.
    QTest::newRow("IR") << int(IR) << QList<int>{1, 1, 1, 1};
    QTest::newRow("TC") << int(TC) << QList<int>{5, 2, 1, 1};
    QTest::newRow("TCS") << int(TCS) << QList<int>{1, 1, 1, 1};
    QTest::newRow("DM_LONG1") << int(DmLong1) << QList<int>{7, 4, 1, 1};
    QTest::newRow("DM_FLOAT") << int(DmFloat) << QList<int>{9, 4, 1, 1};
    QTest::newRow("0") << 0 << QList<int>{};
    QTest::newRow("13") << 13 << QList<int>{};
}

void TestOmronHostLink::parseRows()
{
    // Word areas take the last two digits as the bit and the rest as the word: "10015" is word
    // 100, bit 15, so element 100 * 16 + 15 = 1615. In rows that fail, -7 stands in the element
    // column while the type is still expected; only an unknown area has -7 for both.
    QTest::newRow("IR word and bit") << "IR" << "10015" << 1 << int(IR) << 1615;
    QTest::newRow("LR bit of word 0") << "LR" << "7" << 1 << int(LR) << 7;
    QTest::newRow("IR bit above 15") << "IR" << "10016" << 0 << int(IR) << -7;
    QTest::newRow("HR last word") << "HR" << "999915" << 1 << int(HR) << 9999 * 16 + 15;
    QTest::newRow("HR word of five digits") << "HR" << "1000000" << 0 << int(HR) << -7;
    // DM_BIT separates word and bit with a dot instead, and a missing bit part means bit 0, but a
    // dot with nothing after it is an error.
    QTest::newRow("DM_BIT") << "DM_BIT" << "100.15" << 1 << int(DmBit) << 1615;
    QTest::newRow("DM_BIT without bit") << "DM_BIT" << "100" << 1 << int(DmBit) << 1600;
    QTest::newRow("DM_BIT bit above 15") << "DM_BIT" << "100.20" << 0 << int(DmBit) << -7;
    QTest::newRow("DM_BIT empty bit") << "DM_BIT" << "100." << 0 << int(DmBit) << -7;
    QTest::newRow("DM") << "DM" << "9999" << 1 << int(DM) << 9999;
    QTest::newRow("DM of five digits") << "DM" << "10000" << 0 << int(DM) << -7;
    // A 32-bit element also needs the following word, and 10000 no longer fits the four address
    // digits.
    QTest::newRow("DM_LONG at the end") << "DM_LONG" << "9999" << 0 << int(DmLong) << -7;
    QTest::newRow("not a number") << "DM" << "1x" << 0 << int(DM) << -7;
    QTest::newRow("empty") << "TC" << "" << 0 << int(TC) << -7;
    QTest::newRow("unknown area") << "EM" << "1" << 0 << -7 << -7;
}

void TestOmronHostLink::checkAreaRows()
{
    QTest::newRow("known") << "DM_FLOAT1" << "5" << 2 << 1;
    // Area names are case-sensitive.
    QTest::newRow("unknown") << "dm" << "5" << 2 << 0;
    QTest::newRow("no address") << "TC" << QString() << 2 << 0;
    QTest::newRow("negative") << "TC" << "-5" << 2 << 0;
}

testkit::Script TestOmronHostLink::freshController(const char *station)
{
    return testkit::controllerScript<hlsim::Controller>(std::atoi(station));
}

void TestOmronHostLink::frameRows()
{
    // After "@" come unit 00, RD, first word 0100 and count 0002. 55 is the XOR of all characters
    // from "@" up to the FCS, in hexadecimal.
    QTest::newRow("read DM 100, 101") << false << int(DM) << 100 << Bytes(4)
                                      << std::vector<Bytes>{line("@00RD0100000255*")};
    // The buffer holds little-endian words, so 34 12 goes out as the digits 1234.
    QTest::newRow("write DM 100, 101") << true << int(DM) << 100 << Bytes{0x34, 0x12, 0xCD, 0xAB}
                                       << std::vector<Bytes>{line("@00WD01001234ABCD52*")};
    // 123 as four decimal digits.
    QTest::newRow("write TC 5") << true << int(TC) << 5 << Bytes{123, 0}
                                << std::vector<Bytes>{line("@00WC0005012351*")};
    // Element 1615 lies in word 100, so a single bit is fetched by reading that whole word.
    QTest::newRow("read IR 10015") << false << int(IR) << 1615 << Bytes(1)
                                   << std::vector<Bytes>{line("@00RR0100000140*")};
    QTest::newRow("read 3 TCS flags") << false << int(TCS) << 10 << Bytes(3)
                                      << std::vector<Bytes>{line("@00RG0010000357*")};
}

void TestOmronHostLink::runModeRetry_data()
{
    QTest::addColumn<bool>("run");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("writeEnd");      // -1: the controller's own answer
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("written");

    QTest::newRow("MONITOR mode") << false << false << -1 << QStringList{"WD"} << 0 << true;
    // The first WD gets end code 01, SC takes the controller out of RUN mode, and the second WD
    // succeeds.
    QTest::newRow("RUN mode") << true << false << -1 << QStringList{"WD", "SC", "WD"} << 0 << true;
    QTest::newRow("mode change refused") << true << true << -1 << QStringList{"WD", "SC"} << -10 << false;
    // The forced end code refuses the second WD too, although SC succeeded. The driver must stop
    // after one retry rather than loop.
    QTest::newRow("refused again after the change") << false << false << 0x01 << QStringList{"WD", "SC", "WD"}
                                                    << -10 << false;
    // Only end code 01 leads to a mode change; any other refusal is reported at once.
    QTest::newRow("other end code") << false << false << 0x13 << QStringList{"WD"} << -10 << false;
}

void TestOmronHostLink::runModeRetry()
{
    QFETCH(bool, run);
    QFETCH(bool, locked);
    QFETCH(int, writeEnd);
    QFETCH(QStringList, commands);
    QFETCH(int, result);
    QFETCH(bool, written);

    Bench b("7");
    b.plc.setRunMode(run);
    b.plc.setModeLocked(locked);
    b.plc.setWriteEnd(writeEnd);
    const uint16_t value = 0x1234;
    QCOMPARE(b.bench.write(DM, 100, 1, &value), result);
    QStringList sent;
    for (const std::string &c : b.commands())
        sent << QString::fromStdString(c);
    QCOMPARE(sent, commands);
    // A word never written reads as 0 in the simulator, which shows that a refused write stored
    // nothing.
    QCOMPARE(b.plc.word('D', 100), written ? value : uint16_t(0));
    // The comparison of the command lists above has already shown that three requests exist, so
    // these indexes are valid. SC carries mode 02, and the retry must repeat the first frame byte
    // for byte.
    if (commands.size() == 3) {
        QCOMPARE(qba(b.bench.requests()[1]), qba(line("@07SC0255*")));
        QCOMPARE(qba(b.bench.requests()[2]), qba(b.bench.requests()[0]));
        QCOMPARE(qba(b.bench.requests()[0]), qba(line("@07WD0100123451*")));
    }
}

void TestOmronHostLink::transfers()
{
    Bench b("12");
    QCOMPARE(b.bench.opened(), 1);

    // 32-bit elements over DM 100 .. 102: element i starts at word 100 + i.
    b.plc.setWord('D', 100, 0x1111);
    b.plc.setWord('D', 101, 0x2222);
    b.plc.setWord('D', 102, 0x3333);
    uint32_t pair[2] = {};
    // Neighbouring elements overlap by a word, so two of them need three words, not four. DmLong
    // takes the low word from the lower address, DmLong1 the high word.
    QCOMPARE(b.bench.read(DmLong, 100, 2, pair), 0);
    QCOMPARE(pair[0], 0x22221111u);
    QCOMPARE(pair[1], 0x33332222u);
    QCOMPARE(b.bench.read(DmLong1, 100, 2, pair), 0);
    QCOMPARE(pair[0], 0x11112222u);
    QCOMPARE(pair[1], 0x22223333u);
    QCOMPARE(qba(b.bench.requests().back()).mid(3, 10), QByteArray("RD01000003"));

    const float f = -2.5f;
    QCOMPARE(b.bench.write(DmFloat1, 200, 1, &f), 0);
    // -2.5f is 0xC0200000: DmFloat1 puts C020 in word 200 and 0000 in word 201, while DmFloat
    // stores the halves the other way round.
    QCOMPARE(uint32_t(b.plc.word('D', 200)) << 16 | b.plc.word('D', 201), bits(f));
    QCOMPARE(b.bench.write(DmFloat, 300, 1, &f), 0);
    QCOMPARE(uint32_t(b.plc.word('D', 301)) << 16 | b.plc.word('D', 300), bits(f));
    float back = 0;
    QCOMPARE(b.bench.read(DmFloat, 300, 1, &back), 0);
    QCOMPARE(back, f);

    // Bits of HR words: read, changed, written back in one frame; any
    // non-zero byte sets a bit.
    b.plc.setWord('H', 3, 0x8001);
    b.plc.setWord('H', 4, 0x00FF);
    const uint8_t set[4] = {1, 0, 0xFF, 0};
    // The four bits are 14 and 15 of word 3, then 0 and 1 of word 4. Setting 14 and clearing 15
    // turns 0x8001 into 0x4001; clearing bit 1 turns 0x00FF into 0x00FD. The other bits must
    // survive.
    QCOMPARE(b.bench.write(HR, 3 * 16 + 14, 4, set), 0);
    QCOMPARE(b.plc.word('H', 3), uint16_t(0x4001));
    QCOMPARE(b.plc.word('H', 4), uint16_t(0x00FD));
    uint8_t read[4] = {};
    QCOMPARE(b.bench.read(HR, 3 * 16 + 14, 4, read), 0);
    QCOMPARE(QList<int>(read, read + 4), QList<int>({1, 0, 1, 0}));

    // DM_BIT: one read and one write per bit.
    const size_t before = b.bench.requests().size();
    const uint8_t two[2] = {1, 1};
    // The two bits straddle words 500 and 501, which makes four requests. They are counted from a
    // saved size because the bench keeps the earlier ones.
    QCOMPARE(b.bench.write(DmBit, 500 * 16 + 15, 2, two), 0);
    QCOMPARE(b.plc.word('D', 500), uint16_t(0x8000));
    QCOMPARE(b.plc.word('D', 501), uint16_t(0x0001));
    QCOMPARE(b.bench.requests().size() - before, size_t(4));

    // Timer values in decimal digits, completion flags as characters.
    const uint16_t values[2] = {9999, 42};
    QCOMPARE(b.bench.write(TC, 0, 2, values), 0);
    QCOMPARE(b.plc.word('C', 0), uint16_t(9999));
    uint16_t pv[2] = {};
    QCOMPARE(b.bench.read(TC, 0, 2, pv), 0);
    QCOMPARE(QList<uint16_t>(pv, pv + 2), QList<uint16_t>(values, values + 2));
    b.plc.setWord('G', 8, 1);
    // Filled with 7 so that an element the driver fails to store can't pass for a cleared flag.
    uint8_t flags[3] = {7, 7, 7};
    QCOMPARE(b.bench.read(TCS, 7, 3, flags), 0);
    QCOMPARE(QList<int>(flags, flags + 3), QList<int>({0, 1, 0}));
}

void TestOmronHostLink::replyRows()
{
    const Bytes good = simtext::hostLinkFrame("00RD001234");
    // The FCS stands before "*" and CR; without CR the reply never ends.
    addMalformedReplyRows({good, kTimeout / 3, good.size() - 3, -4, 1, 300, '0'});
    // Whatever follows the CR is ignored. In the rows below, a reply that is badly formed or
    // doesn't match the request gives -4, while a well-formed one with a non-zero end code gives
    // -10.
    QTest::newRow("bytes after CR") << Chunks{{good + text("@0"), 0}} << 0;
    QTest::newRow("other unit") << Chunks{{simtext::hostLinkFrame("01RD001234"), 0}} << -4;
    QTest::newRow("other command") << Chunks{{simtext::hostLinkFrame("00RR001234"), 0}} << -4;
    QTest::newRow("no star") << Chunks{{text("@00RD0012340000\r"), 0}} << -4;
    QTest::newRow("error end code") << Chunks{{simtext::hostLinkFrame("00RD15"), 0}} << -10;
    QTest::newRow("end code not hex") << Chunks{{simtext::hostLinkFrame("00RDX01234"), 0}} << -4;
    // "@00RD0" plus FCS, "*" and CR is ten characters, one too few for a two-digit end code.
    QTest::newRow("ten characters") << Chunks{{simtext::hostLinkFrame("00RD0"), 0}} << -4;
    QTest::newRow("one word short") << Chunks{{simtext::hostLinkFrame("00RD00"), 0}} << -4;
    QTest::newRow("data not hex") << Chunks{{simtext::hostLinkFrame("00RD0012G4"), 0}} << -4;
}

void TestOmronHostLink::refusedRows()
{
    // A write carries at most 60 words and a read at most 61. Bits count by the words they touch:
    // 60 * 16 + 1 bits from bit 0 reach into a 61st word.
    QTest::newRow("write of 61 words") << "0" << true << int(DM) << 0 << 61 << -1;
    QTest::newRow("bits of 61 words") << "0" << true << int(IR) << 0 << 60 * 16 + 1 << -1;
    QTest::newRow("read of 62 words") << "0" << false << int(DM) << 0 << 62 << -4;
    // 61 overlapping elements span 62 words, one above the read limit.
    QTest::newRow("DM_LONG of 61 elements") << "0" << false << int(DmLong) << 0 << 61 << -4;
    QTest::newRow("past word 9999") << "0" << false << int(DM) << 9999 << 2 << -4;
    QTest::newRow("DM_LONG at word 9999") << "0" << true << int(DmLong) << 9999 << 1 << -4;
    QTest::newRow("TC value of five digits") << "0" << true << int(TC) << 0 << 1 << -4;
    QTest::newRow("unit of three digits") << "100" << false << int(DM) << 0 << 1 << -4;
    QTest::newRow("write TCS") << "0" << true << int(TCS) << 0 << 1 << -1;
    QTest::newRow("unknown type") << "0" << false << 13 << 0 << 1 << -1;
    QTest::newRow("nothing to write") << "0" << true << int(DM) << 0 << 0 << 0;
}

// Runs the private slots without needing a display. The moc output is included after it because
// the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestOmronHostLink)
#include "tst_omron_hostlink.moc"
