// The Yaskawa Memobus driver as the runtime loads it, in both of its
// builds (MEMOBUS_MODULE names the module): record, address syntax, frames
// byte for byte, transfers against a simulated CP-316, refused replies,
// and the CRC and frame functions that only the panel module exports.
#include "driver_test.h"
#include "memobus_sim.h"
#include "serial_bench.h"

#include <QTest>

#include <atomic>
#include <cstring>

using testkit::Bytes;
using testkit::Chunk;
using testkit::withCrc;
using Chunks = std::vector<Chunk>;

namespace {

// Checks a Memobus driver module from both ends of the line. The *Rows() methods fill tables for
// the DriverTest base, while transfers() and panelExports() drive a device through a Bench and
// compare return codes, buffers and the simulated controller's registers. Expected frames are
// built by header() and then finished(), which adds the operands, the length byte and last the
// CRC, because the CRC covers the length. MEMOBUS_PANEL_EXPORTS decides whether the extra symbols
// must be present or absent.
enum Area { SB = 1, MB, IB, OB, SW, MW, IW, OW, SL, ML, IL, OL };
enum Code { S = 0, I = 1, O = 2, M = 3 };

const char *const kKeyword = "drv_memobus-cp316";
const int kTimeout = 150;

// The request header with command, register file, width (or bit) and
// register; byte 3 is counted when the request is finished.
Bytes header(uint8_t command, uint8_t code, uint8_t width, uint16_t reg)
{
    // Byte 20 is the register file, 21 the width and 22 to 23 the register, low byte first.
    // Command 0x14 reads, 0x15 writes registers and 0x16 changes one bit; for 0x16 byte 21 holds
    // the bit number instead of a width, and a bit read has width 0.
    Bytes h{0x01, 0x7F, 0x00, 0x00, command, 0x00, 0x03, uint8_t(command == 0x16 ? 0x02 : 0x00),
            0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, code, width, uint8_t(reg), uint8_t(reg >> 8), 0, 0, 0, 0};
    return h;
}

Bytes finished(Bytes request, const Bytes &operands)
{
    request.insert(request.end(), operands.begin(), operands.end());
    // The length counts what follows the first six bytes, including the two CRC bytes still to
    // come. A write of n registers has 28 header bytes, 2 for the count and 2n of data, so it
    // gives 26 + 2n: 254 for 114 registers, but 256 for 115, which no longer fits the byte.
    request[3] = uint8_t(request.size() + 2 - 6);
    return withCrc(request);
}

struct Bench : testkit::SimulatedBench<memosim::Controller> {
    explicit Bench(testkit::Script script = nullptr) : SimulatedBench(kKeyword, "1", kTimeout, std::move(script)) {}
};

} // namespace

class TestMemobus : public testkit::DriverTest
{
    Q_OBJECT

public:
    // Register 200 and value 0x1234 are also those of the request and the good reply in
    // replyRows(); keep the two in step.
    TestMemobus() : DriverTest(MEMOBUS_MODULE, kKeyword, memosim::Controller::requestEnd, {MW, 200, 0x1234}) {}

    DRIVER_TEST_TABLES;

private slots:
    void transfers();
    void panelExports();
};

void TestMemobus::typeInfoRows()
{
    // The second number is the element size in bytes, which is the stride of the buffers in
    // transfers().
    QTest::newRow("SB") << int(SB) << QList<int>{1, 1, 1, 0};
    QTest::newRow("OB") << int(OB) << QList<int>{1, 1, 1, 0};
    QTest::newRow("MW") << int(MW) << QList<int>{5, 2, 1, 1};
    QTest::newRow("ML") << int(ML) << QList<int>{7, 4, 1, 0};
    QTest::newRow("OL") << int(OL) << QList<int>{7, 4, 1, 0};
    QTest::newRow("0") << 0 << QList<int>{};
    QTest::newRow("13") << 13 << QList<int>{};
}

void TestMemobus::parseRows()
{
    // The last character is the bit in hexadecimal, the digits before it the decimal register: 100
    // * 16 + 10 = 1610. A single character leaves register 0, so "F" is 15.
    QTest::newRow("MB register and hex bit") << "MB" << "00100A" << 1 << int(MB) << 1610;
    QTest::newRow("SB bit alone") << "SB" << "F" << 1 << int(SB) << 15;
    QTest::newRow("last bit of 16-bit bit addresses") << "IB" << "4095F" << 1 << int(IB) << 0xFFFF;
    // 4096 * 16 = 65536 is one past the highest bit address. A failed row still expects the area's
    // type once the area is known, with -7 for the element.
    QTest::newRow("bit past 16-bit bit addresses") << "IB" << "40960" << 0 << int(IB) << -7;
    QTest::newRow("MW") << "MW" << "65535" << 1 << int(MW) << 65535;
    QTest::newRow("MW past 16 bits") << "MW" << "65536" << 0 << int(MW) << -7;
    // An ML element also takes the following register, so the address that MW still accepts fails
    // here.
    QTest::newRow("ML pair past 16 bits") << "ML" << "65535" << 0 << int(ML) << -7;
    QTest::newRow("hex register") << "SW" << "1A" << 0 << int(SW) << -7;
    QTest::newRow("empty") << "MB" << "" << 0 << int(MB) << -7;
    QTest::newRow("lower case") << "mw" << "1" << 0 << -7 << -7;
}

void TestMemobus::checkAreaRows()
{
    QTest::newRow("known") << "OL" << "3" << 5 << 1;
    QTest::newRow("unknown") << "XW" << "3" << 5 << 0;
    QTest::newRow("no address") << "OL" << QString() << 5 << 0;
    QTest::newRow("negative") << "OL" << "-3" << 5 << 0;
}

testkit::Script TestMemobus::freshController(const char *)
{
    // The argument is ignored: the script is the same whatever is passed in.
    return testkit::controllerScript<memosim::Controller>();
}

void TestMemobus::frameRows()
{
    // Bit 1610 is bit 10 of register 100. The operands are an AND mask and an OR mask, low byte
    // first: 0xFFFF keeps the register and 1 << 10 = 0x0400 adds the bit. Clearing it, in the next
    // row, takes 0xFBFF and 0.
    QTest::newRow("set MB 1610") << true << int(MB) << 1610 << Bytes{1}
                                 << std::vector<Bytes>{finished(header(0x16, M, 10, 100), {0xFF, 0xFF, 0x00, 0x04})};
    QTest::newRow("clear MB 1610") << true << int(MB) << 1610 << Bytes{0}
                                   << std::vector<Bytes>{finished(header(0x16, M, 10, 100), {0xFF, 0xFB, 0, 0})};
    QTest::newRow("read 10 MW from 200") << false << int(MW) << 200 << Bytes(20)
                                         << std::vector<Bytes>{finished(header(0x14, M, 16, 200), {0x0A, 0x00})};
    QTest::newRow("write 2 OW at 5") << true << int(OW) << 5 << Bytes{0x34, 0x12, 0xCD, 0xAB}
                                     << std::vector<Bytes>{
                                            finished(header(0x15, O, 16, 5), {0x02, 0x00, 0x34, 0x12, 0xCD, 0xAB})};
    // The count is in registers, not elements, so one 32-bit element asks for 2.
    QTest::newRow("read one ML at 7") << false << int(ML) << 7 << Bytes(4)
                                      << std::vector<Bytes>{finished(header(0x14, M, 32, 7), {0x02, 0x00})};
    // Bits 10 to 29: registers 0 and 1.
    QTest::newRow("read 20 IB from 10") << false << int(IB) << 10 << Bytes(20)
                                        << std::vector<Bytes>{finished(header(0x14, I, 0, 0), {0x02, 0x00})};
    // One frame per element, and they overlap: the first writes registers 3 and 4, the second 4
    // and 5. Register 4 ends as 0x0001, not 0x1234, so the order of the frames matters.
    QTest::newRow("write 2 SL at 3")
        << true << int(SL) << 3 << Bytes{0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x02, 0x00}
        << std::vector<Bytes>{finished(header(0x15, S, 32, 3), {0x02, 0x00, 0x78, 0x56, 0x34, 0x12}),
                              finished(header(0x15, S, 32, 4), {0x02, 0x00, 0x01, 0x00, 0x02, 0x00})};
}

void TestMemobus::replyRows()
{
    const Bytes request = finished(header(0x14, M, 16, 200), {0x01, 0x00});
    const Bytes good = memosim::reply(request, {0x34, 0x12});
    // The CRC ends the reply; no reply runs on past its length byte.
    addMalformedReplyRows({good, kTimeout / 3, good.size() - 1, -4, 1, 0, 0});
    // Starts from a fresh copy of the good reply. With recrc the old CRC is dropped and a new one
    // added, so that the changed byte itself is the reason for a refusal and not a stale CRC.
    auto changed = [&](size_t at, uint8_t value, bool recrc) {
        Bytes b = good;
        b[at] = value;
        return recrc ? withCrc(Bytes(b.begin(), b.end() - 2)) : b;
    };
    QTest::newRow("first byte") << Chunks{{changed(0, 0x02, true), 0}} << -4;
    QTest::newRow("second byte") << Chunks{{changed(1, 0x7E, true), 0}} << -4;
    // A length byte that does not match what came never ends the reply;
    // one that matches a part of it leaves that part to fail its CRC.
    QTest::newRow("length byte short") << Chunks{{changed(3, uint8_t(good[3] - 2), true), 0}} << -3;
    const Bytes early = changed(3, uint8_t(good[3] - 2), true);
    QTest::newRow("length byte short, in two chunks")
        << Chunks{{Bytes(early.begin(), early.end() - 2), kTimeout / 3}, {Bytes(early.end() - 2, early.end()), 0}}
        << -4;
    QTest::newRow("length byte long") << Chunks{{changed(3, uint8_t(good[3] + 2), true), 0}} << -3;
    // One register needs two data bytes; this reply has none and the next has four.
    QTest::newRow("no register") << Chunks{{memosim::reply(request, {}), 0}} << -4;
    QTest::newRow("two registers") << Chunks{{memosim::reply(request, {1, 2, 3, 4}), 0}} << -4;
}

void TestMemobus::refusedRows()
{
    QTest::newRow("read of 115 registers") << "1" << false << int(MW) << 0 << 115 << -4;
    QTest::newRow("write of 115 registers") << "1" << true << int(MW) << 0 << 115 << -4;
    // The length would be 26 + 480 = 506. Cut to a byte that is 250, a plausible value, so the
    // count has to be judged before the byte is stored.
    QTest::newRow("write of 240 registers") << "1" << true << int(IW) << 0 << 240 << -4;
    QTest::newRow("58 ML elements") << "1" << false << int(ML) << 0 << 58 << -4;
    // 1825 bits from bit 0 end in bit 0 of register 114, which makes 115 registers.
    QTest::newRow("bits of 115 registers") << "1" << false << int(SB) << 0 << 114 * 16 + 1 << -4;
    QTest::newRow("bits past 16 bits") << "1" << false << int(MB) << 0xFFFF << 2 << -4;
    QTest::newRow("bit write past 16 bits") << "1" << true << int(OB) << 0x10000 << 1 << -4;
    QTest::newRow("registers past 16 bits") << "1" << true << int(SW) << 0xFFFF << 2 << -4;
    QTest::newRow("ML pair past 16 bits") << "1" << false << int(ML) << 0xFFFF << 1 << -4;
    QTest::newRow("OL pair past 16 bits") << "1" << true << int(OL) << 0xFFFF << 1 << -4;
    QTest::newRow("unknown type") << "1" << false << 13 << 0 << 1 << -1;
    QTest::newRow("unknown type, write") << "1" << true << 0 << 0 << 1 << -1;
    QTest::newRow("nothing to write") << "1" << true << int(MB) << 0 << 0 << 0;
}

void TestMemobus::transfers()
{
    Bench b;
    QCOMPARE(b.bench.opened(), 1);

    // 32-bit elements: element i is registers address + i (low) and + 1.
    b.plc.setReg(M, 10, 0x1111);
    b.plc.setReg(M, 11, 0x2222);
    b.plc.setReg(M, 12, 0x3333);
    uint32_t values[2] = {};
    // Neighbouring elements share a register: 0x2222 is the high half of values[0] and the low
    // half of values[1].
    QCOMPARE(b.bench.read(ML, 10, 2, values), 0);
    QCOMPARE(values[0], 0x22221111u);
    QCOMPARE(values[1], 0x33332222u);
    QCOMPARE(b.bench.read(ML, 10, 1, values), 0);
    QCOMPARE(values[0], 0x22221111u);
    const uint32_t written[2] = {0xAABBCCDD, 0x01020304};
    QCOMPARE(b.bench.write(OL, 100, 2, written), 0);
    QCOMPARE(b.plc.reg(O, 100), uint16_t(0xCCDD));
    // The second element starts at register 101 and replaces the first one's high half, 0xAABB.
    QCOMPARE(b.plc.reg(O, 101), uint16_t(0x0304));
    QCOMPARE(b.plc.reg(O, 102), uint16_t(0x0102));

    // The largest single frames.
    std::vector<uint16_t> words(114);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = uint16_t(i * 3);
    QCOMPARE(b.bench.write(SW, 1000, 114, words.data()), 0);
    std::vector<uint16_t> back(114);
    QCOMPARE(b.bench.read(SW, 1000, 114, back.data()), 0);
    QCOMPARE(back, words);

    // Bits, one mask write each, the rest of each register kept.
    b.plc.setReg(I, 3, 0xF0F0);
    // These go to bits 14 and 15 of register 3 and bits 0 and 1 of register 4. A nonzero byte such
    // as 0xFF means set, but reads back as 1.
    const uint8_t bits[4] = {1, 0, 0xFF, 0};
    QCOMPARE(b.bench.write(IB, 3 * 16 + 14, 4, bits), 0);
    QCOMPARE(b.plc.reg(I, 3), uint16_t(0x70F0));   // bit 14 stays set, 15 is cleared
    QCOMPARE(b.plc.reg(I, 4), uint16_t(0x0001));
    uint8_t read[4] = {};
    QCOMPARE(b.bench.read(IB, 3 * 16 + 14, 4, read), 0);
    QCOMPARE(QList<int>(read, read + 4), QList<int>({1, 0, 1, 0}));
    QCOMPARE(b.plc.rejected(), 0);

    // A failed element does not stop the others; the first failure counts.
    std::atomic<int> n{0};
    // The lambda refers to flaky before its construction is finished, which works because it runs
    // when a request arrives. The first request gets no reply and times out, the next reaches the
    // controller.
    Bench flaky([&](const Bytes &q) { return ++n == 1 ? Chunks{} : flaky.plc.answer(q); });
    const uint8_t on[2] = {1, 1};
    QCOMPARE(flaky.bench.write(MB, 0, 2, on), -3);
    // Two requests for two bits: the unanswered one is not repeated.
    QCOMPARE(flaky.bench.requests().size(), size_t(2));
    QCOMPARE(flaky.plc.reg(M, 0), uint16_t(0x0002));
}

void TestMemobus::panelExports()
{
    const char *const names[] = {"modbus_crc_init",      "modbus_crc_done",      "modbus_crc_write",
                                 "modbus_check_crc",     "cp316h_read_bit_data", "cp316h_read_u16_data",
                                 "cp316h_read_u32_data", "cp316h_write_bit_data", "cp316h_write_u16_data",
                                 "cp316h_write_u32_data", "drv_memobus_ids"};
#ifndef MEMOBUS_PANEL_EXPORTS
    for (const char *name : names)
        QVERIFY2(!module().symbol(name), name);
#else
    for (const char *name : names)
        QVERIFY2(module().symbol(name), name);

    using CrcWrite = unsigned short (*)(unsigned char *, int);
    using CrcCheck = int (*)(const unsigned char *, int);
    using Step = int (*)();
    // A symbol carries no type, so these aliases must match the exported signatures; the compiler
    // cannot notice a mismatch.
    auto crcWrite = reinterpret_cast<CrcWrite>(module().symbol("modbus_crc_write"));
    auto crcCheck = reinterpret_cast<CrcCheck>(module().symbol("modbus_check_crc"));
    auto init = reinterpret_cast<Step>(module().symbol("modbus_crc_init"));
    auto done = reinterpret_cast<Step>(module().symbol("modbus_crc_done"));
    unsigned char frame[8] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x0A, 0, 0};
    // The count leaves out the CRC, which is stored behind the message, low byte first, so the
    // buffer needs count + 2 bytes.
    QCOMPARE(crcWrite(frame, 6), static_cast<unsigned short>(0xCDC5));
    QCOMPARE(frame[6], static_cast<unsigned char>(0xC5));
    QCOMPARE(frame[7], static_cast<unsigned char>(0xCD));
    QCOMPARE(crcCheck(frame, 6), 1);
    frame[2] ^= 0x40;
    QCOMPARE(crcCheck(frame, 6), 0);
    // Without its table the CRC is still right, and the table comes back.
    QCOMPARE(done(), 0);
    frame[2] ^= 0x40;
    QCOMPARE(crcCheck(frame, 6), 1);
    QCOMPARE(init(), 0);
    QCOMPARE(init(), 0);
    QCOMPARE(crcCheck(frame, 6), 1);

    // Mirrors the memory layout of the module's table; the order and types of the fields have to
    // agree with it.
    struct Entry {
        const char *name;
        int type, code, width;
    };
    auto table = static_cast<const Entry *>(module().symbol("drv_memobus_ids"));
    QCOMPARE(table[0].name, "SB");
    // Type t of Area is entry t - 1: IW is 7 and stands at 6.
    QCOMPARE(table[6].name, "IW");
    QCOMPARE(table[6].code, 1);
    QCOMPARE(table[11].name, "OL");
    QCOMPARE(table[11].width, 32);

    // The frame functions on the device's own line.
    using ReadU16 = int (*)(int, int, uint8_t, uint16_t, uint16_t, uint16_t *);
    using WriteBit = int (*)(int, int, uint8_t, uint16_t, int);
    auto readU16 = reinterpret_cast<ReadU16>(module().symbol("cp316h_read_u16_data"));
    auto readBits = reinterpret_cast<int (*)(int, int, uint8_t, uint16_t, uint16_t, uint8_t *)>(
        module().symbol("cp316h_read_bit_data"));
    auto writeBit = reinterpret_cast<WriteBit>(module().symbol("cp316h_write_bit_data"));
    Bench b;
    const int fd = b.bench.serialFd();
    b.plc.setReg(S, 40, 0xBEEF);
    uint16_t value = 0;
    // First and last register are both inclusive, so 40 to 40 reads one.
    QCOMPARE(readU16(fd, kTimeout, S, 40, 40, &value), 0);
    QCOMPARE(value, uint16_t(0xBEEF));
    QCOMPARE(writeBit(fd, kTimeout, O, 7 * 16 + 3, 1), 0);
    QCOMPARE(b.plc.reg(O, 7), uint16_t(0x0008));
    uint8_t bits[3] = {};
    QCOMPARE(readBits(fd, kTimeout, O, 7 * 16 + 2, 7 * 16 + 4, bits), 0);
    QCOMPARE(QList<int>(bits, bits + 3), QList<int>({0, 1, 0}));
    // A count that the frame cannot carry exactly is refused, not cut.
    std::vector<uint16_t> many(300);
    // The buffer has room for 300 values, so it is the frame that sets the limit. In the next call
    // the last register lies before the first.
    QCOMPARE(readU16(fd, kTimeout, S, 0, 299, many.data()), -4);
    QCOMPARE(readU16(fd, kTimeout, S, 5, 4, many.data()), -4);
    // The three successful calls sent one request each, the two refused ones none.
    QCOMPARE(b.bench.requests().size(), size_t(3));
#endif
}

QTEST_GUILESS_MAIN(TestMemobus)
#include "tst_memobus.moc"
