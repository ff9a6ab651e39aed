// The LG Cnet driver as the runtime loads it: record, address syntax,
// request frames byte for byte, transfers against a simulated controller,
// and the replies it must refuse.
#include "cnet_sim.h"
#include "driver_test.h"
#include "serial_bench.h"

#include <QTest>

#include <atomic>

using testkit::Bytes;
using testkit::Chunk;
using testkit::qba;
using testkit::text;
using testkit::operator+;
using Chunks = std::vector<Chunk>;


namespace {

// The numbers are the driver's type codes, counted from P = 1 to TV = 11, so the order must stay.
// The 0 and 12 used in the tables below lie just outside the range.
enum Area { P = 1, M, L, K, C, T, D, S, F, CV, TV };

const char *const kKeyword = "cnet";
const int kTimeout = 150;

// ENQ, body, EOT, then the two sum digits.
Bytes request(const char *body, const char *sum)
{
    // The sum is passed in as text, not computed, so a wrong sum cannot hide behind the
    // simulator's own arithmetic. It covers ENQ through EOT: for "01rSB07%DW010001" the bytes add
    // up to 0x3BA, hence "BA".
    return Bytes{0x05} + text(body) + Bytes{0x04} + text(sum);
}

// first byte, body, ETX and the sum over all of it.
Bytes reply(uint8_t first, const char *body)
{
    // ETX goes in before the sum is taken, since the sum covers it. Even a deliberately bad body
    // thus carries a right sum, and the driver has to refuse it for the body alone.
    Bytes r = Bytes{first} + text(body) + Bytes{0x03};
    simtext::append(r, simtext::hex(simtext::sum8(r, 0, r.size()), 2));
    return r;
}

// The station goes in twice, as text for the driver and as a number for the controller. They must
// agree, because the controller gives no answer to another station's request.
struct Bench : testkit::SimulatedBench<cnetsim::Controller> {
    explicit Bench(const char *station = "1", testkit::Script script = nullptr)
        : SimulatedBench(kKeyword, station, kTimeout, std::move(script), std::atoi(station))
    {
    }
};

} // namespace

class TestLgCnet : public testkit::DriverTest
{
    Q_OBJECT

public:
    // D 100 holding 0x1234 is the same transfer as in the "read D 100" frame and the good reply of
    // replyRows; change them together.
    TestLgCnet()
        : DriverTest("drv_lg_cnet.so", kKeyword, cnetsim::Controller::requestEnd, {D, 100, 0x1234})
    {
    }

    // The macro has to declare the row functions and freshController, which are defined below but
    // declared nowhere else in the class.
    DRIVER_TEST_TABLES;

private slots:
    void wordsAndBits();
    void contactsGoOnAfterAFailure();
    void limits();
};

void TestLgCnet::typeInfoRows()
{
    // The expected list depends on the kind of area: bits inside words (K), contacts (T) or words
    // (S, CV). A number that is no type gives an empty list.
    QTest::newRow("K") << int(K) << QList<int>{1, 1, 1, 0};
    QTest::newRow("T") << int(T) << QList<int>{1, 1, 0, 0};
    QTest::newRow("S") << int(S) << QList<int>{5, 2, 1, 1};
    QTest::newRow("CV") << int(CV) << QList<int>{5, 2, 1, 1};
    QTest::newRow("0") << 0 << QList<int>{};
    QTest::newRow("12") << 12 << QList<int>{};
}

void TestLgCnet::parseRows()
{
    // A bit address is a decimal word followed by one hex digit: 012A is 12 * 16 + 10 = 202. A
    // refused address still yields the type of a known area, with -7 as the address.
    QTest::newRow("M word and hex bit") << "M" << "012A" << 1 << int(M) << 202;
    // A single character is the bit digit, with word 0 implied.
    QTest::newRow("F bit alone") << "F" << "B" << 1 << int(F) << 11;
    QTest::newRow("last P bit") << "P" << "999F" << 1 << int(P) << 15999;
    QTest::newRow("D") << "D" << "9999" << 1 << int(D) << 9999;
    QTest::newRow("C") << "C" << "999" << 1 << int(C) << 999;
    QTest::newRow("T past its digits") << "T" << "1000" << 0 << int(T) << -7;
    QTest::newRow("TV past its digits") << "TV" << "1000" << 0 << int(TV) << -7;
    // The length is what counts here: the value 1 would fit, but five characters do not.
    QTest::newRow("five characters") << "D" << "00001" << 0 << int(D) << -7;
    QTest::newRow("empty") << "S" << "" << 0 << int(S) << -7;
    QTest::newRow("hex in a word") << "D" << "A" << 0 << int(D) << -7;
    QTest::newRow("lower-case area") << "d" << "1" << 0 << -7 << -7;
}

void TestLgCnet::checkAreaRows()
{
    QTest::newRow("known") << "CV" << "1" << 5 << 1;
    // "DW" is how D is spelled inside a request; it is not an area name.
    QTest::newRow("unknown") << "DW" << "1" << 5 << 0;
    QTest::newRow("no address") << "M" << QString() << 5 << 0;
    QTest::newRow("negative") << "M" << "-1" << 5 << 0;
}

testkit::Script TestLgCnet::freshController(const char *station)
{
    return testkit::controllerScript<cnetsim::Controller>(std::atoi(station));
}

void TestLgCnet::frameRows()
{
    // For a read the buffer only sets the size. The body splits into station 01, command rSB,
    // device length 07, device %DW0100 and word count 01.
    QTest::newRow("read D 100") << false << int(D) << 100 << Bytes(2)
                                << std::vector<Bytes>{request("01rSB07%DW010001", "BA")};
    // The buffer holds words low byte first, while the line carries them high digit first: 34 12
    // becomes "1234".
    QTest::newRow("write D 100, 101") << true << int(D) << 100 << Bytes{0x34, 0x12, 0xCD, 0xAB}
                                      << std::vector<Bytes>{request("01wSB07%DW0100021234ABCD", "94")};
    // Present values take three digits, so the device length drops to 06.
    QTest::newRow("read CV 12, 13") << false << int(CV) << 12 << Bytes(4)
                                    << std::vector<Bytes>{request("01rSB06%CW01202", "8B")};
    // A bit write uses the single-device command: 01 device, length 07, %MX012A, then 01 for on.
    // The element 202 turns back into word 012 and digit A.
    QTest::newRow("set M 012A") << true << int(M) << 202 << Bytes{1}
                                << std::vector<Bytes>{request("01wSS0107%MX012A01", "4E")};
    // A contact takes four decimal digits on the line, although its address stops at 999.
    QTest::newRow("read C 5") << false << int(C) << 5 << Bytes(1)
                              << std::vector<Bytes>{request("01rSS0107%CX0005", "CF")};
    // Bits 15 to 17: words 0 and 1 in one block.
    QTest::newRow("3 bits of P from 15") << false << int(P) << 15 << Bytes(3)
                                         << std::vector<Bytes>{request("01rSB07%PW000002", "C6")};
}

void TestLgCnet::wordsAndBits()
{
    Bench b("12");
    QCOMPARE(b.bench.opened(), 1);

    const uint16_t words[3] = {0x0102, 0xFFFF, 0x8000};
    QCOMPARE(b.bench.write(S, 9997, 3, words), 0);
    QCOMPARE(b.plc.word('S', 9997), uint16_t(0x0102));
    QCOMPARE(b.plc.word('S', 9999), uint16_t(0x8000));
    // The controller keeps CV and TV words under the letters C and T, apart from the contacts of
    // the same letters. That is why TV is checked through word('T').
    QCOMPARE(b.bench.write(TV, 998, 2, words), 0);
    QCOMPARE(b.plc.word('T', 999), uint16_t(0xFFFF));
    uint16_t back[3] = {};
    QCOMPARE(b.bench.read(S, 9997, 3, back), 0);
    QCOMPARE(QList<uint16_t>(back, back + 3), QList<uint16_t>(words, words + 3));

    // Bits one by one, across a word boundary; read back in one block.
    b.plc.setWord('K', 4, 0xFFFF);
    // The five bits are 14 and 15 of word 4, then 0 to 2 of word 5. Clearing bit 14 turns 0xFFFF
    // into 0xBFFF. The 2 stands for any non-zero value: it has to go out as 01, since the
    // controller refuses other values, and it reads back as 1.
    const uint8_t bits[5] = {0, 2, 0, 1, 0};
    QCOMPARE(b.bench.write(K, 4 * 16 + 14, 5, bits), 0);
    QCOMPARE(b.plc.word('K', 4), uint16_t(0xBFFF));
    QCOMPARE(b.plc.word('K', 5), uint16_t(0x0002));
    uint8_t read[5] = {};
    QCOMPARE(b.bench.read(K, 4 * 16 + 14, 5, read), 0);
    QCOMPARE(QList<int>(read, read + 5), QList<int>({0, 1, 0, 1, 0}));

    // Timer contacts, each through its own request; an upper-case echo
    // is as good as the command sent.
    b.plc.setUpperCaseEcho(true);
    const uint8_t on[2] = {1, 1};
    QCOMPARE(b.bench.write(T, 998, 2, on), 0);
    QVERIFY(b.plc.contact('T', 998) && b.plc.contact('T', 999));
    b.plc.setContact('T', 999, false);
    uint8_t contacts[2] = {7, 7};
    QCOMPARE(b.bench.read(T, 998, 2, contacts), 0);
    QCOMPARE(QList<int>(contacts, contacts + 2), QList<int>({1, 0}));
    // Word transfers and the bit read take one request each, bit and contact writes one per
    // element: 1 + 1 + 1 for the words, 5 + 1 for K, 2 + 2 for T.
    QCOMPARE(b.bench.requests().size(), size_t(13));
}

void TestLgCnet::replyRows()
{
    // After station and command come the block count 01, the byte count 02 and the data. The rows
    // below each spoil one of these parts.
    const Bytes good = reply(0x06, "01rSB01021234");
    // The sum is the last byte; ETX and the sum missing leave a reply
    // that never ends.
    addMalformedReplyRows({good, kTimeout / 3, good.size() - 1, -4, 3, 600, '1'});
    QTest::newRow("upper-case echo") << Chunks{{reply(0x06, "01RSB01021234"), 0}} << 0;
    QTest::newRow("NAK") << Chunks{{reply(0x15, "01rSB1132"), 0}} << -10;
    // A refusal counts as one even without the four-digit error code.
    QTest::newRow("bare NAK") << Chunks{{reply(0x15, "01rSB"), 0}} << -10;
    // Nine bytes is the shortest whole reply: first byte, two of station, three of command, ETX
    // and two of sum. Below that even a NAK is a malformed reply, -4 and not -10.
    QTest::newRow("eight bytes") << Chunks{{reply(0x15, "01rS"), 0}} << -4;
    QTest::newRow("neither ACK nor NAK") << Chunks{{reply(0x02, "01rSB01021234"), 0}} << -4;
    QTest::newRow("other station") << Chunks{{reply(0x06, "02rSB01021234"), 0}} << -4;
    QTest::newRow("station not decimal") << Chunks{{reply(0x06, "0ArSB01021234"), 0}} << -4;
    QTest::newRow("other command") << Chunks{{reply(0x06, "01rSS01021234"), 0}} << -4;
    // The echo must be either exactly as sent or all in upper case.
    QTest::newRow("mixed-case echo") << Chunks{{reply(0x06, "01rsB01021234"), 0}} << -4;
    QTest::newRow("two blocks") << Chunks{{reply(0x06, "01rSB02021234"), 0}} << -4;
    QTest::newRow("byte count off") << Chunks{{reply(0x06, "01rSB01041234"), 0}} << -4;
    QTest::newRow("one byte short") << Chunks{{reply(0x06, "01rSB010212"), 0}} << -4;
    QTest::newRow("data not hex") << Chunks{{reply(0x06, "01rSB0102123Z"), 0}} << -4;
}

void TestLgCnet::contactsGoOnAfterAFailure()
{
    // The second contact's request goes unanswered: the third still runs.
    std::atomic<int> n{0};
    // The lambda captures b inside b's own initializer, so it must not run before b.plc is
    // constructed.
    Bench b("1", [&](const Bytes &q) { return ++n == 2 ? Chunks{} : b.plc.answer(q); });
    b.plc.setContact('C', 0, true);
    b.plc.setContact('C', 2, true);
    uint8_t contacts[3] = {7, 7, 7};
    QCOMPARE(b.bench.read(C, 0, 3, contacts), -3);
    QCOMPARE(b.bench.requests().size(), size_t(3));
    // The 7 is the preset value: a contact that got no answer leaves its element untouched.
    QCOMPARE(QList<int>(contacts, contacts + 3), QList<int>({1, 7, 1}));
}

void TestLgCnet::refusedRows()
{
    QTest::newRow("read of 65 words") << "1" << false << int(D) << 0 << 65 << -4;
    QTest::newRow("write of 65 words") << "1" << true << int(D) << 0 << 65 << -4;
    // The limit is on words, not bits: 1025 bits from bit 0 reach into a 65th word.
    QTest::newRow("bits of 65 words") << "1" << false << int(M) << 0 << 64 * 16 + 1 << -4;
    QTest::newRow("T 1000") << "1" << false << int(T) << 1000 << 1 << -4;
    // The first contact is valid, but the range is checked as a whole.
    QTest::newRow("T 999 and 1000") << "1" << true << int(T) << 999 << 2 << -4;
    QTest::newRow("D past 9999") << "1" << false << int(D) << 9999 << 2 << -4;
    QTest::newRow("CV past 999") << "1" << true << int(CV) << 999 << 2 << -4;
    QTest::newRow("P bit 16000") << "1" << true << int(P) << 16000 << 1 << -4;
    // -16 is exactly one word below zero, so no remainder gives it away.
    QTest::newRow("negative address") << "1" << false << int(M) << -16 << 1 << -4;
    QTest::newRow("station of three digits") << "100" << false << int(D) << 0 << 1 << -4;
    // An unknown type has a result of its own, -1, apart from the -4 for a bad range or station.
    QTest::newRow("unknown type") << "1" << false << 12 << 0 << 1 << -1;
    QTest::newRow("unknown type, write") << "1" << true << -1 << 0 << 1 << -1;
    QTest::newRow("nothing to read") << "1" << false << int(D) << 0 << 0 << 0;
}

void TestLgCnet::limits()
{
    Bench b;
    std::vector<uint16_t> words(64, 0x0102);
    QCOMPARE(b.bench.read(D, 0, 64, words.data()), 0);
    QCOMPARE(b.bench.write(D, 0, 64, words.data()), 0);
    std::vector<uint8_t> bits(64 * 16);
    QCOMPARE(b.bench.read(M, 0, 64 * 16, bits.data()), 0);
    // One request for each call shows that 64 words, or the 1024 bits in them, are not split.
    QCOMPARE(b.bench.requests().size(), size_t(3));
}

QTEST_GUILESS_MAIN(TestLgCnet)
#include "tst_lg_cnet.moc"
