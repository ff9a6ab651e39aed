// The Omron FINS panel module as the runtime loads it: record, area table
// and frame functions it exports, address syntax, frames byte for byte,
// bit writes and read-modify-write against a simulated controller, end
// codes, and refused replies.
#include "driver_test.h"
#include "fins_sim.h"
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

// The numbers must equal those in the module's own area table, which areaTable() checks. Counting
// on from CioBit = 1 gives T = 8, D = 10 and Em0 = 15. The thirteen EM banks take 15 to 27 and are
// written as Em0 + bank, so EM5 is 20; DLong therefore restarts at 28.
enum Type {
    CioBit = 1, WBit, HBit, DBit, ABit, TBit, CBit,
    T, H, D, A, W, C, CIO,
    Em0, DLong = 28, DFloat
};

const char *const kKeyword = "omron_fins";
const int kTimeout = 150;

// Full-header requests up to and including the command code, 30 characters, so area, address, bit
// position, count, data and FCS follow directly. The '8' at index 6 is what the simulator looks at
// to find the command at index 26 instead of 14.
const char *const kRead = "@00FA08000020000000000FC000101";
const char *const kWrite = "@00FA08000020000000000FC000102";

// Completes a frame written out with its FCS and '*'; the frames are compared byte for byte, so
// the closing CR has to be there too.
Bytes line(const std::string &s)
{
    return text(s.c_str()) + Bytes{'\r'};
}

// The same unit text goes to the driver and, as a number, to the controller. They must agree,
// because the controller gives no answer to a frame for another unit. A script can be passed in,
// as failuresStopTheWrite() does to get a line without replies.
struct Bench : testkit::SimulatedBench<finssim::Controller> {
    explicit Bench(const char *unit = "0", testkit::Script script = nullptr)
        : SimulatedBench(kKeyword, unit, kTimeout, std::move(script), std::atoi(unit))
    {
    }
    // The command code and area code of each request.
    QStringList requests() const
    {
        QStringList out;
        for (const Bytes &q : bench.requests()) {
            // Six characters cover the four of the command and the two of the area, which stand
            // together in both forms: from index 26 with the full header and from 14 with the
            // short one. A read of D thus becomes "010182".
            const bool full = q[6] == '8';
            out << QString::fromLatin1(reinterpret_cast<const char *>(q.data()) + (full ? 26 : 14), 6);
        }
        return out;
    }
};

using ReadFn = int (*)(int, int, int, uint8_t, uint16_t, uint16_t, uint16_t *, uint8_t *);
using WriteFn = int (*)(int, int, int, uint8_t, uint16_t, uint16_t, const uint16_t *, uint8_t *);
using BitsFn = int (*)(int, int, int, uint8_t, uint16_t, uint16_t, uint16_t, const uint16_t *, uint8_t *);

} // namespace

class TestOmronFins : public testkit::DriverTest
{
    Q_OBJECT

public:
    // requestEnd cuts the incoming bytes into requests at the CR. The value 0x1234 is also the
    // data word that the good reply in replyRows() carries.
    TestOmronFins()
        : DriverTest("pm_drv_fins.so", kKeyword, finssim::Controller::requestEnd, {D, 100, 0x1234}, "0")
    {
    }

    // Declares the member functions that are defined below but not listed in this class, such as
    // parseRows() and frameRows().
    DRIVER_TEST_TABLES;

private slots:
    void areaTable();
    void frameFunctions();
    void words();
    void bitWrites();
    // Qt Test pairs this with readModifyWrite() by the _data suffix and runs that test once for
    // each row, so the two names must change together.
    void readModifyWrite_data();
    void readModifyWrite();
    void failuresStopTheWrite();
};

void TestOmronFins::typeInfoRows()
{
    QTest::newRow("CIO_Bit") << int(CioBit) << QList<int>{1, 1, 1, 1};
    QTest::newRow("C_Bit") << int(CBit) << QList<int>{1, 1, 1, 1};
    QTest::newRow("T") << int(T) << QList<int>{5, 2, 1, 1};
    QTest::newRow("CIO") << int(CIO) << QList<int>{5, 2, 1, 1};
    QTest::newRow("D_LONG") << int(DLong) << QList<int>{7, 4, 1, 1};
    QTest::newRow("D_FLOAT") << int(DFloat) << QList<int>{9, 4, 1, 1};
    // The EM banks expect an empty list although they are in the area table, just like 30, the
    // first number after the last type. Code 27 is Em0 + 12, the bank named EMC.
    QTest::newRow("EM0") << int(Em0) << QList<int>{};
    QTest::newRow("EMC") << 27 << QList<int>{};
    QTest::newRow("30") << 30 << QList<int>{};
}

void TestOmronFins::parseRows()
{
    // In a bit address the last two digits are the bit and those before them the word: "1015" is
    // word 10, bit 15, so 10 * 16 + 15 = 175. Bit 99 is refused for that reason, and a lone "5" is
    // bit 5 of word 0.
    QTest::newRow("W_Bit") << "W_Bit" << "1015" << 1 << int(WBit) << 175;
    QTest::newRow("W_Bit, bit 99") << "W_Bit" << "1099" << 0 << int(WBit) << -7;
    QTest::newRow("H_Bit, bit alone") << "H_Bit" << "5" << 1 << int(HBit) << 5;
    // Timers and counters share area 89, with the counters from word 0x8000 up. C 5 becomes
    // 0x8005, and a counter bit is moved by 0x8000 * 16 = 0x80000. T has to end at 32767, as 32768
    // would already be the first counter.
    QTest::newRow("C") << "C" << "5" << 1 << int(C) << 0x8005;
    QTest::newRow("C_Bit") << "C_Bit" << "1003" << 1 << int(CBit) << (10 * 16 + 3) + 0x80000;
    QTest::newRow("last T") << "T" << "32767" << 1 << int(T) << 32767;
    QTest::newRow("T among the counters") << "T" << "32768" << 0 << int(T) << -7;
    QTest::newRow("C past the area") << "C" << "32768" << 0 << int(C) << -7;
    QTest::newRow("last D") << "D" << "65535" << 1 << int(D) << 65535;
    QTest::newRow("D past 16 bits") << "D" << "65536" << 0 << int(D) << -7;
    // A 32-bit element takes two words, and the second one would be 65536, beyond the four
    // hexadecimal digits of a frame address.
    QTest::newRow("D_LONG at the last word") << "D_LONG" << "65535" << 0 << int(DLong) << -7;
    QTest::newRow("EM5") << "EM5" << "100" << 1 << Em0 + 5 << 100;
    // The value would be a valid 1; the length alone gets it refused.
    QTest::newRow("seven characters") << "CIO" << "0000001" << 0 << int(CIO) << -7;
    QTest::newRow("empty") << "CIO" << "" << 0 << int(CIO) << -7;
    QTest::newRow("not decimal") << "A" << "1F" << 0 << int(A) << -7;
    // With no such area there is no type either, so both expected results are -7.
    QTest::newRow("unknown area") << "E" << "1" << 0 << -7 << -7;
}

void TestOmronFins::checkAreaRows()
{
    QTest::newRow("known") << "EMC" << "1" << 1 << 1;
    // Names are matched with their case: D_LONG is in the table, D_long is not.
    QTest::newRow("other case") << "D_long" << "1" << 1 << 0;
    QTest::newRow("no address") << "D" << QString() << 1 << 0;
    QTest::newRow("negative") << "D" << "-1" << 1 << 0;
}

// The station text is turned into the unit number the controller answers to. Its memory starts
// without any words set, which read as 0; the read-modify-write row of frameRows() counts on that.
testkit::Script TestOmronFins::freshController(const char *station)
{
    return testkit::controllerScript<finssim::Controller>(std::atoi(station));
}

void TestOmronFins::frameRows()
{
    // After these prefixes come the area (2 characters), word address (4), bit position (2), count
    // (4), data, FCS and '*'. In the first row that is 82, 0064, 00, 0002 and the FCS 72.
    const std::string r = kRead, w = kWrite, s = "@00FA0000000000102";
    QTest::newRow("read D 100, 101") << false << int(D) << 100 << Bytes(4)
                                     << std::vector<Bytes>{line(r + "82006400000272*")};
    // The caller's buffer holds words low byte first, the frame high digit first: bytes 34 12 CD
    // AB go out as 1234ABCD.
    QTest::newRow("write D 100, 101") << true << int(D) << 100 << Bytes{0x34, 0x12, 0xCD, 0xAB}
                                      << std::vector<Bytes>{line(w + "8200640000021234ABCD71*")};
    // One frame for each bit. Both end in FCS 73 because the FCS is an exclusive or: position 4 to
    // 5 and value 1 to 0 each flip the lowest bit, and the two flips cancel out.
    QTest::newRow("write CIO bits 4, 5")
        << true << int(CioBit) << 4 << Bytes{1, 0}
        << std::vector<Bytes>{line(s + "3000000400010173*"), line(s + "3000000500010073*")};
    QTest::newRow("read C 5") << false << int(C) << 0x8005 << Bytes(2)
                              << std::vector<Bytes>{line(r + "89800500000175*")};
    // Bits are read as whole words: 0x80000 + 163 divided by 16 is word 0x800a, and the bit
    // position in the frame stays 00.
    QTest::newRow("read C_Bit 1003") << false << int(CBit) << 0x80000 + 163 << Bytes(1)
                                     << std::vector<Bytes>{line(r + "89800a00000121*")};
    // Bits 175 to 177: words 10 and 11 in one frame.
    QTest::newRow("read 3 bits of W from 175") << false << int(WBit) << 175 << Bytes(3)
                                               << std::vector<Bytes>{line(r + "B1000a00000258*")};
    QTest::newRow("read EM3 16") << false << Em0 + 3 << 16 << Bytes(2)
                                 << std::vector<Bytes>{line(r + "B3001000000109*")};
    // Bit 18 is bit 2 of word 1. The A area is changed by reading the word and writing it back,
    // here 0 with bit 2 set, which gives 0004.
    QTest::newRow("set A bit 18") << true << int(ABit) << 18 << Bytes{1}
                                  << std::vector<Bytes>{line(r + "B3000100000109*"),
                                                        line(w + "B300010000010004" + "0E*")};
    // The low half goes to the lower address: 0x12345678 is sent as 5678, then 1234.
    QTest::newRow("write D_LONG 100") << true << int(DLong) << 100 << Bytes{0x78, 0x56, 0x34, 0x12}
                                      << std::vector<Bytes>{line(w + "82006400000256781234" + "79*")};
}

void TestOmronFins::replyRows()
{
    using finssim::response;
    // The reply ends in two FCS digits, '*' and CR, so good.size() - 3 below is the second FCS
    // digit.
    const Bytes good = response(0, "0101", 0, "1234");
    // A bad FCS is a frame error of its own.
    addMalformedReplyRows({good, kTimeout / 3, good.size() - 3, -2, 0, 300, '0'});
    Bytes notFa = good;
    notFa[4] = 'B';
    QTest::newRow("bytes after CR") << Chunks{{good + text("@00"), 0}} << 0;
    // 0x0080, 0x0040 and 0x8000 are flag bits on top of a normal completion, so the data still
    // count. An end code is an error only if a bit within 0x7F3F is set.
    QTest::newRow("non-fatal CPU error flag") << Chunks{{response(0, "0101", 0x0080, "1234"), 0}} << 0;
    QTest::newRow("fatal CPU error flag") << Chunks{{response(0, "0101", 0x0040, "1234"), 0}} << 0;
    QTest::newRow("relay error flag") << Chunks{{response(0, "0101", 0x8000, "1234"), 0}} << 0;
    QTest::newRow("address range error") << Chunks{{response(0, "0101", 0x1103), 0}} << -10;
    // The low byte alone would look like success; the high byte must be judged as well.
    QTest::newRow("error with a low byte of 0") << Chunks{{response(0, "0101", 0x0100), 0}} << -10;
    QTest::newRow("error, yet with data") << Chunks{{response(0, "0101", 0x2108, "1234"), 0}} << -10;
    QTest::newRow("other unit") << Chunks{{response(1, "0101", 0, "1234"), 0}} << -4;
    // The contents are framed again without the old '@', FCS, '*' and CR, so that the FCS is right
    // and only the header differs.
    QTest::newRow("not FA") << Chunks{{simtext::hostLinkFrame(std::string(notFa.begin() + 1, notFa.end() - 4)), 0}} << -4;
    QTest::newRow("other command") << Chunks{{response(0, "0102", 0, "1234"), 0}} << -4;
    // 21 characters of contents plus '@', two FCS digits, '*' and CR make 26. The FCS is right, so
    // the reply is refused for being too short.
    QTest::newRow("26 characters") << Chunks{{simtext::hostLinkFrame("00FA00C0000200FC00000"), 0}} << -4;
    QTest::newRow("no data") << Chunks{{response(0, "0101", 0), 0}} << -4;
    QTest::newRow("data not hex") << Chunks{{response(0, "0101", 0, "12X4"), 0}} << -4;
}

void TestOmronFins::refusedRows()
{
    QTest::newRow("read of 55 words") << "0" << false << int(D) << 0 << 55 << -4;
    // Elements overlap, each starting one word after the one before, so 54 of them reach over 54 +
    // 1 = 55 words. The next row gets to 55 words with 54 * 16 + 1 bits.
    QTest::newRow("D_LONG of 54 elements") << "0" << false << int(DLong) << 0 << 54 << -4;
    QTest::newRow("bits of 55 words") << "0" << false << int(HBit) << 0 << 54 * 16 + 1 << -4;
    QTest::newRow("write of 53 words") << "0" << true << int(D) << 0 << 53 << -2;
    QTest::newRow("write of an EM bank") << "0" << true << Em0 + 2 << 0 << 1 << -2;
    // The second word would be 0x8000, the first counter. The row after it is the opposite case: a
    // C address has to include the 0x8000.
    QTest::newRow("T into the counters") << "0" << false << int(T) << 0x7FFF << 2 << -4;
    QTest::newRow("C below the counters") << "0" << true << int(C) << 5 << 1 << -4;
    QTest::newRow("D past 16 bits") << "0" << false << int(D) << 0xFFFF << 2 << -4;
    QTest::newRow("D_FLOAT past 16 bits") << "0" << true << int(DFloat) << 0xFFFF << 1 << -4;
    // The result differs from that of a plain write of 53 words, -4 here against -2 there.
    QTest::newRow("read-modify-write of 53 words") << "0" << true << int(ABit) << 0 << 53 * 16 << -4;
    // The unit has just two digits in a Host Link frame.
    QTest::newRow("unit of three digits") << "100" << false << int(D) << 0 << 1 << -4;
    QTest::newRow("unknown type") << "0" << false << 30 << 0 << 1 << -1;
    // An unknown type gives -1 on a read but -4 on a write.
    QTest::newRow("unknown type, write") << "0" << true << 30 << 0 << 1 << -4;
    QTest::newRow("nothing to read") << "0" << false << int(D) << 0 << 0 << 0;
}

void TestOmronFins::areaTable()
{
    // Read straight from the module's memory, so the order and types of the members must match the
    // layout of the exported table.
    struct Entry {
        const char *name;
        int type;
    };
    auto table = static_cast<const Entry *>(module().symbol("FINS_ids"));
    QVERIFY(table);
    const char *const names[29] = {"CIO_Bit", "W_Bit", "H_Bit", "D_Bit", "A_Bit", "T_Bit", "C_Bit", "T",
                                   "H",       "D",     "A",     "W",     "C",     "CIO",   "EM0",   "EM1",
                                   "EM2",     "EM3",   "EM4",   "EM5",   "EM6",   "EM7",   "EM8",   "EM9",
                                   "EMA",     "EMB",   "EMC",   "D_LONG", "D_FLOAT"};
    for (int i = 0; i < 29; ++i) {
        // QCOMPARE compares the text of two C strings, not their addresses, which differ between
        // module and test.
        QCOMPARE(table[i].name, names[i]);
        QCOMPARE(table[i].type, i + 1);
    }
}

void TestOmronFins::frameFunctions()
{
    // The symbols are cast without any check of their signature; ReadFn, WriteFn and BitsFn must
    // match the exported functions exactly, or the calls pass wrong arguments.
    auto readWord = reinterpret_cast<ReadFn>(module().symbol("FINS_read_word"));
    auto readBits = reinterpret_cast<ReadFn>(module().symbol("FINS_read_bits"));
    auto writeWord = reinterpret_cast<WriteFn>(module().symbol("FINS_write_word"));
    auto writeSpecial = reinterpret_cast<WriteFn>(module().symbol("FINS_write_espical_bits"));
    auto writeBits = reinterpret_cast<BitsFn>(module().symbol("FINS_write_bits"));
    QVERIFY(readWord && readBits && writeWord && writeSpecial && writeBits);

    Bench b("3");
    const int fd = b.bench.serialFd(), unit = 3;
    b.plc.setWord("B4", 7, 0xBEEF);
    uint16_t words[2] = {};
    // Starts at a value the call must overwrite, so that the 0 checked below is known to come from
    // the reply.
    uint8_t end = 0x77;
    QCOMPARE(readWord(Em0 + 4, fd, kTimeout, unit, 7, 1, words, &end), 0);
    QCOMPARE(words[0], uint16_t(0xBEEF));
    QCOMPARE(end, uint8_t(0));
    const uint16_t values[2] = {0x0102, 0x0304};
    // Here the address counts words, not bits: the two values go to words 0x10 and 0x11 of area
    // 89.
    QCOMPARE(writeSpecial(TBit, fd, kTimeout, unit, 0x10, 2, values, &end), 0);
    QCOMPARE(b.plc.word("89", 0x11), uint16_t(0x0304));
    const uint16_t on = 0x0001;
    // Word and bit are separate arguments here: bit 15 of word 2. The frame names bit area 02,
    // which the simulator keeps as bits of 82, so word 2 becomes 1 << 15 = 0x8000.
    QCOMPARE(writeBits(DBit, fd, kTimeout, unit, 2, 15, 1, &on, &end), 0);
    QCOMPARE(b.plc.word("82", 2), uint16_t(0x8000));

    // The end code is handed out, low byte only, and not judged.
    b.plc.setEndCode(0x1103);
    end = 0;
    QCOMPARE(writeWord(D, fd, kTimeout, unit, 0, 1, values, &end), 0);
    QCOMPARE(end, uint8_t(0x03));
    // Unlike the write, the read fails by itself: the simulator leaves out the data when the end
    // code is an error, and the word asked for is not there.
    QCOMPARE(readBits(CioBit, fd, kTimeout, unit, 0, 1, words, &end), -4);
    QCOMPARE(end, uint8_t(0x03));

    // A type outside a function's range sends nothing.
    const size_t sent = b.bench.requests().size();
    QCOMPARE(readBits(T, fd, kTimeout, unit, 0, 1, words, &end), -1);
    QCOMPARE(readWord(ABit, fd, kTimeout, unit, 0, 1, words, &end), -1);
    QCOMPARE(readWord(DLong, fd, kTimeout, unit, 0, 1, words, &end), -1);
    QCOMPARE(writeWord(Em0, fd, kTimeout, unit, 0, 1, values, &end), -1);
    QCOMPARE(writeSpecial(DBit, fd, kTimeout, unit, 0, 1, values, &end), -1);
    QCOMPARE(writeBits(ABit, fd, kTimeout, unit, 0, 0, 1, &on, &end), -1);
    // A bit position of 16 and a write of 53 words are refused in the same way as a wrong type,
    // with -1 and without a frame.
    QCOMPARE(writeBits(CioBit, fd, kTimeout, unit, 0, 16, 1, &on, &end), -1);
    QCOMPARE(writeWord(D, fd, kTimeout, unit, 0, 53, std::vector<uint16_t>(53).data(), &end), -1);
    QCOMPARE(b.bench.requests().size(), sent);
}

void TestOmronFins::words()
{
    Bench b;
    // 32-bit elements over D 100 .. 102 read in one frame: element i
    // starts at word 100 + i, low half first.
    b.plc.setWord("82", 100, 0x1111);
    b.plc.setWord("82", 101, 0x2222);
    b.plc.setWord("82", 102, 0x3333);
    uint32_t pair[2] = {};
    QCOMPARE(b.bench.read(DLong, 100, 2, pair), 0);
    // Word 101 belongs to both elements: it is the high half of the first and the low half of the
    // second.
    QCOMPARE(pair[0], 0x22221111u);
    QCOMPARE(pair[1], 0x33332222u);
    QCOMPARE(b.requests(), QStringList{"010182"});

    // Each element is written at its own word, so the last one's low half
    // lands on word address + count - 1.
    const float f[2] = {1.5f, -3.25f};
    // Element 0 covers words 200 and 201, element 1 words 201 and 202, so the order of writing
    // matters. The high half of 1.5, 0x3FC0, must give way in word 201 to the low half of -3.25,
    // which is 0.
    QCOMPARE(b.bench.write(DFloat, 200, 2, f), 0);
    uint32_t second = 0;
    std::memcpy(&second, &f[1], 4);
    QCOMPARE(b.plc.word("82", 201), uint16_t(second & 0xFFFF));
    QCOMPARE(b.plc.word("82", 202), uint16_t(second >> 16));
    float back = 0;
    QCOMPARE(b.bench.read(DFloat, 201, 1, &back), 0);
    QCOMPARE(back, f[1]);

    // Counters lie above the timers in area 89.
    const uint16_t count = 42;
    QCOMPARE(b.bench.write(C, 0x8000 + 7, 1, &count), 0);
    QCOMPARE(b.plc.word("89", 0x8007), count);
    // Timer 7 has the same number as the counter just written and must stay untouched.
    QCOMPARE(b.plc.word("89", 7), uint16_t(0));
}

void TestOmronFins::bitWrites()
{
    // 20 bits from bit 4: 20 one-bit frames, bits 4 to 15 of the first
    // word, then 0 to 7 of the next.
    Bench b;
    std::vector<uint8_t> bits(20);
    // 0xFF checks that any value other than 0 is sent as 01; the simulator refuses a bit value
    // other than 0 or 1.
    for (size_t i = 0; i < bits.size(); ++i)
        bits[i] = i % 3 == 0 ? 0xFF : 0;
    // All bits are set beforehand so that the zeros written can be seen to clear something.
    b.plc.setWord("B0", 0, 0xFFFF);
    QCOMPARE(b.bench.write(CioBit, 4, 20, bits.data()), 0);
    // Copied before the read below, which sends a request of its own.
    const std::vector<Bytes> sent = b.bench.requests();
    QCOMPARE(sent.size(), size_t(20));
    for (size_t i = 0; i < sent.size(); ++i) {
        const int bit = 4 + int(i);
        // From index 20 of a short-header frame stand the word (4), bit (2), count (4) and value
        // (2). For i = 12 the bit is 16, which gives "0001", "00", "0001" and "01".
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(sent[i].data()) + 20, 12),
                 QByteArray(simtext::hex(unsigned(bit / 16), 4, true).c_str()) +
                     simtext::hex(unsigned(bit % 16), 2, true).c_str() + "0001" + (bits[i] ? "01" : "00"));
    }
    std::vector<uint8_t> back(20);
    QCOMPARE(b.bench.read(CioBit, 4, 20, back.data()), 0);
    // A read gives 0 or 1 for each bit, so the 0xFF values are brought to 1 before comparing.
    for (auto &v : bits)
        v = v != 0;
    QCOMPARE(back, bits);
    QCOMPARE(b.plc.word("B0", 0) & 0x000F, 0x000F);   // bits below the first one stay
}

void TestOmronFins::readModifyWrite_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("frames");

    // Fewer than 16 bits: one step over the words they touch.
    QTest::newRow("3 A bits across a word") << int(ABit) << 16 + 14 << 3 << QStringList{"0101B3", "0102B3"};
    QTest::newRow("14 T bits in one word") << int(TBit) << 2 << 14 << QStringList{"010189", "010289"};
    // The rest of the first word, then the rest in the next.
    QTest::newRow("20 T bits from bit 4") << int(TBit) << 4 << 20
                                          << QStringList{"010189", "010289", "010189", "010289"};
    // Whole words in one step, then the rest.
    QTest::newRow("40 C bits from a word start") << int(CBit) << 0x80000 + 32 << 40
                                                 << QStringList{"010189", "010289", "010189", "010289"};
    // Bits 8 to 15 complete word 0, 32 bits fill words 1 and 2, and 5 remain in word 3. Each step
    // is a read followed by a write, the whole words included.
    QTest::newRow("the first word's rest, words, rest")
        << int(ABit) << 8 << 8 + 32 + 5 << QStringList{"0101B3", "0102B3", "0101B3", "0102B3", "0101B3", "0102B3"};
}

void TestOmronFins::readModifyWrite()
{
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(QStringList, frames);

    Bench b;
    const std::string area = type == ABit ? "B3" : "89";
    // For 3 bits from 30 the first word is 1 and the last (30 + 3 - 1) / 16 = 2, so words is 2.
    const int firstWord = address / 16, words = (address + count - 1) / 16 - firstWord + 1;
    // Also fills one word on either side, to show that nothing spills over. With a first word of 0
    // the lower one is key -1 of the simulator's map, which no frame can address. The pattern
    // 0x5A5A mixes ones and zeros, so both kinds of kept bit are checked.
    for (int i = -1; i <= words; ++i)
        b.plc.setWord(area, firstWord + i, 0x5A5A);
    std::vector<uint8_t> bits(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        bits[size_t(i)] = i % 2 ? 1 : 0;
    QCOMPARE(b.bench.write(type, address, count, bits.data()), 0);
    QCOMPARE(b.requests(), frames);

    // The bits are changed, every other bit of the words kept.
    for (int i = -1; i <= words; ++i) {
        uint16_t expected = 0x5A5A;
        for (int k = 0; k < 16; ++k) {
            // Index into the written bits for bit k of this word; outside 0 to count - 1 the old
            // bit is expected. With address 30, bit 14 of word 1 gives 16 + 14 - 30 = 0, the first
            // one written.
            const int bit = (firstWord + i) * 16 + k - address;
            if (bit >= 0 && bit < count)
                expected = bits[size_t(bit)] ? uint16_t(expected | 1 << k) : uint16_t(expected & ~(1 << k));
        }
        QCOMPARE(b.plc.word(area, firstWord + i), expected);
    }
}

void TestOmronFins::failuresStopTheWrite()
{
    // A refused bit frame ends the write.
    Bench refused;
    refused.plc.setEndCode(0x2205);
    const uint8_t on[3] = {1, 1, 1};
    QCOMPARE(refused.bench.write(HBit, 0, 3, on), -10);
    // Three bits would take three frames; only the first was sent.
    QCOMPARE(refused.bench.requests().size(), size_t(1));
    // So does a read of read-modify-write that fails: nothing is written.
    QCOMPARE(refused.bench.write(ABit, 0, 3, on), -10);
    QCOMPARE(refused.bench.requests().size(), size_t(2));

    // The script returns no chunks, so each call gets no reply and ends in -2. The single request
    // counted below shows that the driver neither repeats the read nor goes on to the write.
    Bench silent("0", [](const Bytes &) { return Chunks{}; });
    QCOMPARE(silent.bench.write(TBit, 0, 3, on), -2);
    QCOMPARE(silent.bench.requests().size(), size_t(1));
    QCOMPARE(silent.bench.write(W, 0, 1, on), -2);
}

// Creates main() with a QCoreApplication, so the test needs no display. The include after it
// brings in the moc output that a Q_OBJECT class defined in a .cpp file needs.
QTEST_GUILESS_MAIN(TestOmronFins)
#include "tst_omron_fins.moc"
