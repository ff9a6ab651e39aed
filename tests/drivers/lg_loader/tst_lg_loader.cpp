// The LG loader-port driver as the runtime loads it: its record, address
// syntax, request frames byte for byte, transfers against a simulated
// controller, and the replies it must refuse.
#include "lg_loader_sim.h"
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

// Each area is a stretch of one byte-addressed memory. The tests rely on D at 0, TV at 0x5000, P
// at 0x5C00, M at 0x5D00, L at 0x5F00, K at 0x6000, and the contacts of T at 0x6100 and C at
// 0x6200.
enum Area { P = 1, M, L, K, C, T, D, S, F, CV, TV };

const char *const kKeyword = "drv_lg_loader";
const int kTimeout = 150;

Bytes frame(const char *body)
{
    // The body already ends in its two sum digits, written out by hand. They cover what follows
    // STX up to the digits themselves; STX and ETX stay out.
    return Bytes{0x02} + text(body) + Bytes{0x03};
}

// ACK, letter, data, sum over letter and data, EOT.
Bytes ack(char letter, const char *data)
{
    // The sum starts at index 1 because ACK is not part of it, and EOT is added only after the sum
    // is taken.
    Bytes reply = Bytes{0x06, uint8_t(letter)} + text(data);
    simtext::append(reply, simtext::hex(simtext::sum8(reply, 1, reply.size()), 2));
    return reply + Bytes{0x04};
}

struct Bench : testkit::SimulatedBench<lgsim::Controller> {
    explicit Bench(testkit::Script script = nullptr) : SimulatedBench(kKeyword, "1", kTimeout, std::move(script)) {}
};

} // namespace

class TestLgLoader : public testkit::DriverTest
{
    Q_OBJECT

public:
    // A request is complete at its ETX, since the sum comes before it.
    TestLgLoader()
        : DriverTest("drv_lg_loader.so", kKeyword, lgsim::Controller::requestEnd, {D, 100, 0x1234})
    {
    }

    DRIVER_TEST_TABLES;

private slots:
    void wordsAndBits();
    void contactsGoOnAfterAFailure();
    void limits();
};

void TestLgLoader::typeInfoRows()
{
    QTest::newRow("P") << int(P) << QList<int>{1, 1, 1, 0};
    QTest::newRow("C") << int(C) << QList<int>{1, 1, 0, 0};
    QTest::newRow("T") << int(T) << QList<int>{1, 1, 0, 0};
    QTest::newRow("D") << int(D) << QList<int>{5, 2, 1, 1};
    QTest::newRow("F") << int(F) << QList<int>{1, 1, 1, 0};
    QTest::newRow("TV") << int(TV) << QList<int>{5, 2, 1, 1};
    QTest::newRow("0") << 0 << QList<int>{};
    QTest::newRow("12") << 12 << QList<int>{};
}

void TestLgLoader::parseRows()
{
    // The last digit is the bit in hex, the rest the word in decimal: 12A is 12 * 16 + 10 = 202.
    QTest::newRow("M word and hex bit") << "M" << "12A" << 1 << int(M) << 202;
    QTest::newRow("P bit alone") << "P" << "F" << 1 << int(P) << 15;
    QTest::newRow("D word") << "D" << "100" << 1 << int(D) << 100;
    QTest::newRow("T contact") << "T" << "35" << 1 << int(T) << 35;
    QTest::newRow("CV") << "CV" << "12" << 1 << int(CV) << 12;
    // Word 10000 exists in D, which runs to 10239, but the text form stops at four characters.
    QTest::newRow("five characters") << "D" << "10000" << 0 << int(D) << -7;
    QTest::newRow("empty") << "D" << "" << 0 << int(D) << -7;
    QTest::newRow("not a hex bit") << "M" << "12G" << 0 << int(M) << -7;
    QTest::newRow("hex in a word") << "D" << "1A" << 0 << int(D) << -7;
    QTest::newRow("sign") << "D" << "-1" << 0 << int(D) << -7;
    // P ends where M begins: 128 words.
    QTest::newRow("last P word") << "P" << "127F" << 1 << int(P) << 127 * 16 + 15;
    // 1280 is word 128, bit 0. Its byte address would be 0x5C00 + 256 = 0x5D00, the first word of
    // M.
    QTest::newRow("P word of M") << "P" << "1280" << 0 << int(P) << -7;
    QTest::newRow("last T contact") << "T" << "2047" << 1 << int(T) << 2047;
    // Contact 2048 would be bit 0 of word 128, at 0x6100 + 256 = 0x6200, where the contacts of C
    // begin.
    QTest::newRow("T contact of C") << "T" << "2048" << 0 << int(T) << -7;
    QTest::newRow("unknown area") << "X" << "1" << 0 << -7 << -7;
    QTest::newRow("other case") << "cv" << "1" << 0 << -7 << -7;
}

void TestLgLoader::checkAreaRows()
{
    QTest::newRow("known") << "TV" << "10" << 1 << 1;
    QTest::newRow("unknown") << "TW" << "10" << 1 << 0;
    QTest::newRow("no address") << "D" << QString() << 1 << 0;
    QTest::newRow("negative") << "D" << "-3" << 1 << 0;
}

testkit::Script TestLgLoader::freshController(const char *)
{
    // The station is ignored, as no request of this protocol carries one.
    return testkit::controllerScript<lgsim::Controller>();
}

void TestLgLoader::frameRows()
{
    // Bit 202 is bit 10 of word 12, at 0x5D00 + 24 = 0x5D18. Address and mask go low byte first:
    // "185D", a fixed "00", then 0x0400 as "0004". The last two digits are the sum.
    QTest::newRow("set M 12A") << true << int(M) << 202 << Bytes{1}
                               << std::vector<Bytes>{frame("oM185D000004C2")};
    // Clearing ANDs with the complement, 0xFBFF, sent as "FFFB". Since the controller applies the
    // mask itself, the other 15 bits of the word need not be read first.
    QTest::newRow("clear M 12A") << true << int(M) << 202 << Bytes{0}
                                 << std::vector<Bytes>{frame("nM185D00FFFB11")};
    QTest::newRow("set bit 3") << true << int(M) << 3 << Bytes{1} << std::vector<Bytes>{frame("oM005D000800BD")};
    QTest::newRow("clear bit 3") << true << int(M) << 3 << Bytes{0} << std::vector<Bytes>{frame("nM005D00F7FFFD")};
    // Addresses and counts are in bytes: word 100 is at 0x00C8 and one word is a count of 2.
    QTest::newRow("read D 100") << false << int(D) << 100 << Bytes(2)
                                << std::vector<Bytes>{frame("rMC80002005C")};
    // The data goes out in memory order, so the buffer's bytes appear unswapped.
    QTest::newRow("write D 100, 101") << true << int(D) << 100 << Bytes{0x34, 0x12, 0xCD, 0xAB}
                                      << std::vector<Bytes>{frame("wMC80004003412CDAB37")};
    // Bits 10 to 29: words 0 and 1 in one request.
    QTest::newRow("20 bits of P from 10") << false << int(P) << 10 << Bytes(20)
                                          << std::vector<Bytes>{frame("rM005C04005B")};
    // T 15 is in the word at 0x6100, T 16 and 17 are both in the one at 0x6102. The same frame is
    // expected twice because contacts are not grouped, even within a word.
    QTest::newRow("3 contacts of T") << false << int(T) << 15 << Bytes(3)
                                     << std::vector<Bytes>{frame("rM0061020048"), frame("rM026102004A"),
                                                           frame("rM026102004A")};
}

void TestLgLoader::wordsAndBits()
{
    Bench b;
    QCOMPARE(b.bench.opened(), 1);

    // Words of D and TV land at their byte addresses, low byte first.
    const uint16_t words[3] = {0x0102, 0xFFFF, 0x8000};
    QCOMPARE(b.bench.write(D, 9000, 3, words), 0);
    QCOMPARE(b.plc.word(2 * 9000), uint16_t(0x0102));
    QCOMPARE(b.plc.word(2 * 9002), uint16_t(0x8000));
    // TV 255 is the last word of its area, at 0x51FE. The check of 0x5200 shows that nothing
    // spilled into the area behind it.
    QCOMPARE(b.bench.write(TV, 255, 1, words), 0);
    QCOMPARE(b.plc.word(0x5000 + 2 * 255), uint16_t(0x0102));
    QCOMPARE(b.plc.word(0x5200), uint16_t(0));
    uint16_t back[3] = {};
    QCOMPARE(b.bench.read(D, 9000, 3, back), 0);
    QCOMPARE(QList<uint16_t>(back, back + 3), QList<uint16_t>(words, words + 3));

    // Bits across a word boundary, set and cleared one by one.
    b.plc.setWord(0x5F00 + 2 * 4, 0xFFFF);
    // Word 4 starts with all bits on, so a wrong clear shows there; word 5 starts at zero, so a
    // wrong set shows there.
    const uint8_t bits[6] = {1, 0, 1, 0, 0, 1};
    QCOMPARE(b.bench.write(L, 4 * 16 + 13, 6, bits), 0);
    QCOMPARE(b.plc.word(0x5F00 + 2 * 4), uint16_t(0xBFFF));   // bits 13, 15 set, 14 cleared
    QCOMPARE(b.plc.word(0x5F00 + 2 * 5), uint16_t(0x0004));   // bits 0, 1 cleared, 2 set
    uint8_t read[6] = {};
    QCOMPARE(b.bench.read(L, 4 * 16 + 13, 6, read), 0);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(read), 6), QByteArray(reinterpret_cast<const char *>(bits), 6));

    // Counter contacts go word by word, each through its own request.
    b.plc.setWord(0x6200 + 2, 0x8000);
    b.plc.setWord(0x6200 + 4, 0x0001);
    // C 31 is bit 15 of word 1, C 32 and 33 are bits 0 and 1 of word 2, which gives 1, 1, 0. The
    // preset 7 would reveal an element left unfilled.
    uint8_t contacts[3] = {7, 7, 7};
    QCOMPARE(b.bench.read(C, 31, 3, contacts), 0);
    QCOMPARE(QList<int>({contacts[0], contacts[1], contacts[2]}), QList<int>({1, 1, 0}));
    // The controller counts what it cannot parse, so zero means that each request above was well
    // formed.
    QCOMPARE(b.plc.rejected(), 0);
}

void TestLgLoader::replyRows()
{
    // "3412" is 0x1234 low byte first.
    const Bytes good = ack('r', "3412");
    // Trickled, the reply is slower than the time-out in all; the sum
    // ends before EOT.
    addMalformedReplyRows({good, kTimeout / 3, good.size() - 2, -4, 1, 600, '0'});
    QTest::newRow("NAK") << Chunks{{Bytes{0x15, 'r', '0', '1', 0x04}, 0}} << -10;
    QTest::newRow("NAK, whatever follows") << Chunks{{Bytes{0x15, 0x00, 0xFF, 0x33, 0x04}, 0}} << -10;
    // A NAK needs all five bytes to count as a refusal; a shorter one is malformed.
    QTest::newRow("four bytes") << Chunks{{Bytes{0x15, 'r', '0', 0x04}, 0}} << -4;
    // The sum stays right, as it leaves out the first byte, so only that byte can cause the
    // refusal.
    QTest::newRow("neither ACK nor NAK") << Chunks{{Bytes{0x07} + Bytes(good.begin() + 1, good.end()), 0}} << -4;
    QTest::newRow("other letter") << Chunks{{ack('w', "3412"), 0}} << -4;
    QTest::newRow("sum not hex") << Chunks{{Bytes{0x06, 'r', '3', '4', '1', '2', 'x', 'y', 0x04}, 0}} << -4;
    // The sum is computed over the bad digit and matches, which leaves the digit itself as the
    // fault.
    QTest::newRow("data not hex") << Chunks{{ack('r', "34G2"), 0}} << -4;
    // One word was asked for, so the reply must hold exactly two data bytes: this row has one, the
    // next has three.
    QTest::newRow("one byte short") << Chunks{{ack('r', "34"), 0}} << -4;
    QTest::newRow("one byte long") << Chunks{{ack('r', "341200"), 0}} << -4;
    QTest::newRow("bytes after EOT") << Chunks{{good + Bytes{'0'}, 0}} << -4;
}

void TestLgLoader::contactsGoOnAfterAFailure()
{
    // The second of three requests is refused: the others still run and
    // fill their elements, and the read reports the refusal.
    std::atomic<int> n{0};
    // b is captured in its own initializer, so the script must not run before b.plc is
    // constructed. The counter is atomic so that it may be stepped from another thread than the
    // test's.
    Bench b([&](const Bytes &q) {
        return ++n == 2 ? Chunks{{Bytes{0x15, 'r', '0', '3', 0x04}, 0}} : b.plc.answer(q);
    });
    // Contacts 0 and 2 are on. Contact 1 is off, so a 7 in its place means that it was left alone,
    // not read.
    b.plc.setWord(0x6100, 0x0005);
    uint8_t contacts[3] = {7, 7, 7};
    QCOMPARE(b.bench.read(T, 0, 3, contacts), -10);
    QCOMPARE(b.bench.requests().size(), size_t(3));
    QCOMPARE(QList<int>({contacts[0], contacts[1], contacts[2]}), QList<int>({1, 7, 1}));

    // Bit writes likewise: all are sent, the first failure is the result.
    n = 0;
    const uint8_t on[3] = {1, 1, 1};
    QCOMPARE(b.bench.write(K, 0, 3, on), -10);
    // The bench counts requests from its start: three reads and three writes.
    QCOMPARE(b.bench.requests().size(), size_t(6));
    // The refused write never reached the controller, so bit 1 stays off: 1 + 4 = 5.
    QCOMPARE(b.plc.word(0x6000), uint16_t(0x0005));
}

void TestLgLoader::refusedRows()
{
    // Reads and writes have different limits, 126 and 124 words; these two rows sit one above
    // each.
    QTest::newRow("read of 127 words") << "1" << false << int(D) << 0 << 127 << -4;
    QTest::newRow("write of 125 words") << "1" << true << int(D) << 0 << 125 << -4;
    QTest::newRow("bits of 127 words") << "1" << false << int(M) << 0 << 127 * 16 << -4;
    QTest::newRow("TV into CV") << "1" << true << int(TV) << 255 << 2 << -4;
    // D 10239 is at 0x4FFE, so a second word would be the first of TV.
    QTest::newRow("D into TV") << "1" << false << int(D) << 10239 << 2 << -4;
    QTest::newRow("F bits into S") << "1" << true << int(F) << 127 * 16 + 15 << 2 << -4;
    QTest::newRow("negative address") << "1" << false << int(S) << -1 << 1 << -4;
    QTest::newRow("unknown type, read") << "1" << false << 12 << 0 << 1 << -1;
    QTest::newRow("unknown type, write") << "1" << true << 0 << 0 << 1 << -1;
    QTest::newRow("no elements") << "1" << false << int(D) << 0 << 0 << 0;
    // A count of zero or below is a success with nothing to do, not an error.
    QTest::newRow("no bits") << "1" << true << int(M) << 0 << -1 << 0;
}

void TestLgLoader::limits()
{
    Bench b;
    std::vector<uint16_t> words(126, 0x0102);
    QCOMPARE(b.bench.read(D, 0, 126, words.data()), 0);
    QCOMPARE(b.bench.write(D, 0, 124, words.data()), 0);
    std::vector<uint8_t> bits(126 * 16);
    // The bits start on a word boundary and fill words 1 to 126. Started in mid-word, the same
    // number would touch 127 words and exceed the limit.
    QCOMPARE(b.bench.read(M, 16, 126 * 16, bits.data()), 0);
    QCOMPARE(b.bench.requests().size(), size_t(3));
    QCOMPARE(b.plc.rejected(), 0);
}

QTEST_GUILESS_MAIN(TestLgLoader)
#include "tst_lg_loader.moc"
