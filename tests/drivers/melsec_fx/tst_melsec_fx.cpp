// The FX driver modules "drv_melsec_fx2n" and "drv_melsec_fx1n" against a
// simulated FX controller on a pseudo-terminal pair.
#include "controller_fixture.h"
#include "fx_plc.h"

#include <QTest>

#include <cstring>
#include <memory>

using testkit::Bytes;

// Lets the fault travel through a QTest data column. It has to stand at global scope and before
// the first addColumn or QFETCH with this type.
Q_DECLARE_METATYPE(FxPlc::Fault)

namespace {

// The type numbers of the driver interface, starting at 1. X to C are bit areas, TV to D word
// areas. The order is also that of the tables in byteBase(), so both must change together.
enum Area { X = 1, Y, M, S, T, C, TV, CV, D };

const char *keyword(bool fx1n)
{
    return fx1n ? "drv_melsec_fx1n" : "drv_melsec_fx2n";
}

// Byte bases of the memory map.
unsigned byteBase(bool fx1n, int area)
{
    // Indexed by Area minus 1. Word areas take two bytes per element, so D100 of the FX2N lies at
    // 0x4000 + 200 = 0x40C8; bit areas take eight elements per byte.
    static const unsigned extended[] = {0x0240, 0x0180, 0x0000, 0x0280, 0x0200, 0x01E0, 0x1000, 0x0A00, 0x4000};
    static const unsigned basic[] = {0x0080, 0x00A0, 0x0100, 0x0000, 0x00C0, 0x01C0, 0x0800, 0x0A00, 0x1000};
    return (fx1n ? basic : extended)[area - 1];
}

// Ties the simulated controller to the driver chosen by fx1n. The tests make a new one for each
// data row, so memory, log and request count start afresh, and check ok() before they use it. A
// short timeoutMs keeps the tests with missing replies quick.
struct Rig : controller::Rig<FxPlc> {
    explicit Rig(bool fx1n, int timeoutMs = 1000) : controller::Rig<FxPlc>(keyword(fx1n), "0", timeoutMs, 9600, fx1n)
    {
    }
};

// STX, the text, ETX and the given sum.
Bytes frame(const char *body, const char *sum)
{
    // The sum is given by hand and not computed, so a wrong sum routine cannot confirm itself.
    // Exactly two characters of it are taken.
    Bytes out{0x02};
    out.insert(out.end(), body, body + std::strlen(body));
    out.push_back(0x03);
    out.insert(out.end(), sum, sum + 2);
    return out;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, and each test once per row of the
// _data slot of the same name. Both driver modules are loaded once and shared by all tests, while
// the rigs belong to single test runs.
class TestMelsecFx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void records();
    void parseAddress_data();
    void parseAddress();
    void typeInfoAndCheck();
    void goldenFrames_data();
    void goldenFrames();
    void wordsRoundTrip_data();
    void wordsRoundTrip();
    void bits_data();
    void bits();
    void replyFaults_data();
    void replyFaults();
    void failedForceFailsTheWrite();
    void limits_data();
    void limits();
    void closedDevice();

private:
    // Usable only after initTestCase() has loaded the modules.
    const io_device_driver *driver(bool fx1n) const { return fx1n ? m_fx1n.record : m_fx2n.record; }

    controller::Driver m_fx2n, m_fx1n;
};

// Runs before all tests; if it fails, Qt Test skips them, so no test works on a missing driver.
void TestMelsecFx::initTestCase()
{
    CONTROLLER_LOAD_DRIVER(m_fx2n, "drv_melsec_fx2n.so", "drv_melsec_fx2n");
    CONTROLLER_LOAD_DRIVER(m_fx1n, "drv_melsec_fx1n.so", "drv_melsec_fx1n");
}

// Runs after the last test, when every rig, being a local variable of its test, is gone and no
// longer uses the modules.
void TestMelsecFx::cleanupTestCase()
{
    CONTROLLER_UNLOAD_DRIVER(m_fx2n, "drv_melsec_fx2n");
    CONTROLLER_UNLOAD_DRIVER(m_fx1n, "drv_melsec_fx1n");
}

void TestMelsecFx::records()
{
    controller::verifyRecord(m_fx2n, "drv_melsec_fx2n");
    controller::verifyRecord(m_fx1n, "drv_melsec_fx1n");
}

// The numbers after the text are the expected result, type and element number. When only the
// number is bad the type is still reported and the number is -1; an unknown area leaves both at
// -1.
void TestMelsecFx::parseAddress_data()
{
    using controller::addAddress;
    controller::addressColumns();
    // X and Y count in octal, so "17" is 1 * 8 + 7 = 15 and "377" is 255; the other areas count in
    // decimal.
    addAddress("X octal 17", "X", "17", 1, int(X), 15);
    addAddress("Y octal 377", "Y", "377", 1, int(Y), 255);
    addAddress("M decimal", "M", "8000", 1, int(M), 8000);
    addAddress("D decimal", "D", "100", 1, int(D), 100);
    addAddress("TV", "TV", "12", 1, int(TV), 12);
    // A digit outside the radix would address another element: refused.
    addAddress("Y 8 is no octal number", "Y", "8", 0, int(Y), -1);
    addAddress("X 19", "X", "19", 0, int(X), -1);
    addAddress("hex in D", "D", "1A", 0, int(D), -1);
    addAddress("empty", "D", "", 0, int(D), -1);
    // The value exceeds a 32-bit int, so it must be refused and not wrapped to some valid element.
    addAddress("too large", "D", "99999999999", 0, int(D), -1);
    addAddress("unknown area", "W", "1", 0, -1, -1);
    addAddress("case differs", "tv", "1", 0, -1, -1);
}

void TestMelsecFx::parseAddress()
{
    // Both builds share the address syntax.
    controller::verifyAddress(m_fx2n.record);
    controller::verifyAddress(m_fx1n.record);
}

// Types 1 to 6 are the bit areas and 7 to 9 the word areas; the four values reported must agree
// within each group and for both modules.
void TestMelsecFx::typeInfoAndCheck()
{
    for (bool fx1n : {false, true}) {
        const io_device_driver *d = driver(fx1n);
        for (int type = 1; type <= 9; ++type) {
            int got[4] = {};
            QCOMPARE(d->get_type_info(type, &got[0], &got[1], &got[2], &got[3]), 1);
            bool bit = type <= 6;
            QCOMPARE(got[0], bit ? 1 : 5);
            QCOMPARE(got[1], bit ? 1 : 2);
            QCOMPARE(got[2], 1);
            QCOMPARE(got[3], bit ? 0 : 1);
        }
        // One variable stands for all four outputs, so a write through any of them shows up: an
        // unknown type must return 0 and leave them alone.
        int untouched = 77;
        QCOMPARE(d->get_type_info(10, &untouched, &untouched, &untouched, &untouched), 0);
        QCOMPARE(untouched, 77);
        QCOMPARE(d->check_area("CV", "5", "db.v", 2), 1);
        QCOMPARE(d->check_area("CV", nullptr, "db.v", 2), 0);
        QCOMPARE(d->check_area("CV", "-5", "db.v", 2), 0);
        QCOMPARE(d->check_area("cv", "5", "db.v", 2), 0);
    }
}

// Whole request frames written out by hand, so that the driver is measured against fixed bytes and
// not only against the simulator.
void TestMelsecFx::goldenFrames_data()
{
    QTest::addColumn<bool>("fx1n");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Bytes>("request");

    // D10 lies at 0x4000 + 2 * 10 = 0x4014, sent as five digits "04014", and two words are "04"
    // bytes.
    QTest::newRow("FX2N read 2 words D10") << false << false << int(D) << 10 << QByteArray(4, 0)
                                           << frame("E00401404", "D5");
    // Y starts at force page 0x05 in the basic set, so Y3 is 0x0503 and goes out as "0305".
    QTest::newRow("FX1N force Y3 on") << true << true << int(Y) << 3 << QByteArray(1, 1) << frame("70305", "02");
    // X5 is force address 0x1205. The data value 9 shows that any nonzero element means on.
    QTest::newRow("FX2N force X5 on, low byte first") << false << true << int(X) << 5 << QByteArray(1, 9)
                                                      << frame("E70512", "47");
    QTest::newRow("FX2N force Y0 off") << false << true << int(Y) << 0 << QByteArray(1, 0) << frame("E8000C", "53");
    // M6 and M7 are in byte 0 and M8 is in byte 1, hence a count of 2 for three bits.
    QTest::newRow("FX2N 3 bits from M6 read 2 bytes") << false << false << int(M) << 6 << QByteArray(3, 0)
                                                      << frame("E00000002", "CA");
    // The bytes of the buffer go out in the order in which they lie in memory.
    QTest::newRow("FX2N write 2 words D10") << false << true << int(D) << 10 << QByteArray("\x00\x12\x00\x34", 4)
                                            << frame("E1040140400120034", "60");
    // The basic set has a one-character command and four address digits: "1", "1000", "02" and the
    // data.
    QTest::newRow("FX1N write word D0") << true << true << int(D) << 0 << QByteArray("\x34\x12", 2)
                                        << frame("11000023412", "21");
}

void TestMelsecFx::goldenFrames()
{
    QFETCH(bool, fx1n);
    QFETCH(bool, write);
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(QByteArray, data);
    QFETCH(Bytes, request);

    Rig rig(fx1n);
    QVERIFY(rig.ok());
    controller::verifyGoldenFrame(rig, driver(fx1n), write, type, address, data, request);
}

// The counts 124 and 125 are the longest writes that limits_data() expects to be accepted for FX2N
// and FX1N.
void TestMelsecFx::wordsRoundTrip_data()
{
    QTest::addColumn<bool>("fx1n");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");

    QTest::newRow("FX2N D") << false << int(D) << 500 << 124;
    QTest::newRow("FX2N TV") << false << int(TV) << 3 << 5;
    QTest::newRow("FX1N D") << true << int(D) << 7999 << 1;
    QTest::newRow("FX1N CV") << true << int(CV) << 0 << 125;
}

// Looks into the simulated memory between write and read. A driver that swapped bytes or missed
// the address in the same way in both directions would pass a plain round trip.
void TestMelsecFx::wordsRoundTrip()
{
    QFETCH(bool, fx1n);
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(int, count);

    Rig rig(fx1n);
    QVERIFY(rig.ok());
    std::vector<uint16_t> values(static_cast<size_t>(count));
    // Each step changes both bytes, and the two bytes of a word always differ, so a shifted
    // element or a swapped byte pair cannot go unnoticed: 0xA5C3 is followed by 0xA6C4.
    for (int i = 0; i < count; ++i)
        values[size_t(i)] = uint16_t(0xA5C3 + 0x0101 * i);
    QCOMPARE(rig.device->write(type, address, count, values.data()), 0);
    // For TV3 of the FX2N this is 0x1000 + 6 = 0x1006, the low byte of the word, with the high
    // byte after it.
    unsigned first = byteBase(fx1n, type) + 2 * unsigned(address);
    for (int i = 0; i < count; ++i) {
        QCOMPARE(rig.plc.byte(first + 2 * unsigned(i)), uint8_t(values[size_t(i)]));
        QCOMPARE(rig.plc.byte(first + 2 * unsigned(i) + 1), uint8_t(values[size_t(i)] >> 8));
    }
    std::vector<uint16_t> back(static_cast<size_t>(count));
    QCOMPARE(rig.device->read(type, address, count, back.data()), 0);
    QCOMPARE(back, values);
    QCOMPARE(rig.plc.malformed(), 0);
}

// bytesRead is the number of bytes the bits touch, not count / 8 rounded up: X bits 7 to 16 lie in
// bytes 0, 1 and 2, though ten bits would fit into two.
void TestMelsecFx::bits_data()
{
    QTest::addColumn<bool>("fx1n");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("bytesRead");

    QTest::newRow("FX2N M 6..8") << false << int(M) << 6 << 3 << 2;
    QTest::newRow("FX2N X across three bytes") << false << int(X) << 7 << 10 << 3;
    QTest::newRow("FX2N S") << false << int(S) << 990 << 10 << 2;
    QTest::newRow("FX1N Y") << true << int(Y) << 0 << 16 << 2;
    QTest::newRow("FX1N C") << true << int(C) << 250 << 6 << 1;
    QTest::newRow("FX1N M") << true << int(M) << 1000 << 20 << 3;
}

// Writes bits by force commands, compares them and their neighbours in the simulated memory, then
// reads them back and inspects the last read request.
void TestMelsecFx::bits()
{
    QFETCH(bool, fx1n);
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(int, bytesRead);

    Rig rig(fx1n);
    QVERIFY(rig.ok());
    unsigned base = byteBase(fx1n, type);
    // Forcing changes exactly the bits written.
    for (unsigned i = 0; i < 8; ++i)
        rig.plc.setByte(base + unsigned(address) / 8 + i, 0x5A);
    std::vector<uint8_t> written(static_cast<size_t>(count));
    // Every third element is off and the others are 2, as any nonzero value has to switch a bit
    // on.
    for (int i = 0; i < count; ++i)
        written[size_t(i)] = uint8_t(i % 3 == 0 ? 0 : 2);
    // Keeps the state of eight bits on either side as well. Bits below 0 are stored as false so
    // that the index k stays in step in the loop after the write.
    std::vector<bool> before;
    for (int b = address - 8; b < address + count + 8; ++b)
        before.push_back(b >= 0 && rig.plc.bit(base, b));
    QCOMPARE(rig.device->write(type, address, count, written.data()), 0);
    // A force command carries a single bit, so the write must have taken one request per element.
    QCOMPARE(rig.requests().size(), size_t(count));
    for (int b = address - 8, k = 0; b < address + count + 8; ++b, ++k) {
        if (b < 0)
            continue;
        bool inside = b >= address && b < address + count;
        bool expected = inside ? written[size_t(b - address)] != 0 : bool(before[size_t(k)]);
        QVERIFY2(rig.plc.bit(base, b) == expected, qPrintable(QString("bit %1").arg(b)));
    }
    // Filled with 0xEE so that an element the driver leaves out fails the comparison with 0 or 1.
    std::vector<uint8_t> back(static_cast<size_t>(count), 0xEE);
    QCOMPARE(rig.device->read(type, address, count, back.data()), 0);
    for (int i = 0; i < count; ++i)
        QCOMPARE(int(back[size_t(i)]), written[size_t(i)] ? 1 : 0);
    const std::string last = rig.plc.commands().back();
    QCOMPARE(last.substr(0, 5), std::string("read "));
    // The read must start at the byte that holds the first bit: for S990 this is 0x0280 + 123 =
    // 0x02FB.
    QCOMPARE(std::strtoul(last.substr(5).c_str(), nullptr, 16), base + unsigned(address) / 8);
    const Bytes read = rig.requests().back();
    // The request ends with two count digits, ETX and two sum characters, so the count stands five
    // to three characters before the end.
    QCOMPARE(std::strtol(std::string(read.end() - 5, read.end() - 3).c_str(), nullptr, 16), long(bytesRead));
    QCOMPARE(rig.plc.malformed(), 0);
}

// A reply that never becomes complete must give -3, and a complete but wrong one -4. The slow
// reply and the bare ACK to a write are valid and give 0.
void TestMelsecFx::replyFaults_data()
{
    QTest::addColumn<FxPlc::Fault>("fault");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("code");

    QTest::newRow("read, silence") << FxPlc::Silence << false << -3;
    QTest::newRow("read, frame never ends") << FxPlc::NoEtx << false << -3;
    QTest::newRow("read, NAK") << FxPlc::Nak << false << -4;
    QTest::newRow("read, bad sum") << FxPlc::BadSum << false << -4;
    QTest::newRow("read, no STX") << FxPlc::NoStx << false << -4;
    QTest::newRow("read, byte missing") << FxPlc::ByteMissing << false << -4;
    QTest::newRow("read, byte extra") << FxPlc::ByteExtra << false << -4;
    QTest::newRow("read, not hex") << FxPlc::NotHex << false << -4;
    QTest::newRow("read, bare ACK") << FxPlc::AckOnly << false << -4;
    QTest::newRow("read, trickled") << FxPlc::Trickle << false << 0;
    QTest::newRow("write, silence") << FxPlc::Silence << true << -3;
    QTest::newRow("write, NAK") << FxPlc::Nak << true << -4;
    QTest::newRow("write, data frame for an ACK") << FxPlc::DataForWrite << true << -4;
    QTest::newRow("write, bare ACK") << FxPlc::AckOnly << true << 0;
}

void TestMelsecFx::replyFaults()
{
    QFETCH(FxPlc::Fault, fault);
    QFETCH(bool, write);
    QFETCH(int, code);

    // Short timeout, since some rows wait for a reply that never comes. The trickled reply has
    // eight bytes 20 ms apart, so it takes at least 140 ms and must still be accepted.
    Rig rig(false, 150);
    QVERIFY(rig.ok());
    // D20 lies 40 bytes into its area. The low byte comes first, so these two bytes read as
    // 0x1234.
    rig.plc.setByte(0x4000 + 40, 0x34);
    rig.plc.setByte(0x4000 + 41, 0x12);
    uint16_t word = 0xEEEE;
    uint16_t value = 0x0102;
    PF_CONTROLLER_CHECK(controller::verifyFaultedTransfer(rig, fault, write, D, 20, 1, write ? &value : &word, code));
    if (!write && code == 0)
        QCOMPARE(word, uint16_t(0x1234));
    controller::verifyRecovery(rig, D, 20);
}

void TestMelsecFx::failedForceFailsTheWrite()
{
    Rig rig(true);
    QVERIFY(rig.ok());
    // Request indices start at 0, so only the second of the three force commands gets a NAK.
    rig.plc.setFault(FxPlc::Nak, 1);
    const uint8_t on[3] = {1, 1, 1};
    QCOMPARE(rig.device->write(M, 10, 3, on), -4);
    // The driver must go on after the refused command: all three requests are sent and M12 is on,
    // yet the write as a whole reports -4.
    QCOMPARE(rig.requests().size(), size_t(3));
    QVERIFY(rig.plc.bit(0x0100, 12));
}

// The last column is the number of requests expected on the line. A transfer refused for its range
// must be refused before anything is sent, hence 0 frames.
void TestMelsecFx::limits_data()
{
    QTest::addColumn<bool>("fx1n");
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("address");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("frames");

    // 127 words are 254 bytes, while 128 words would need 256, more than the two-digit count can
    // express.
    QTest::newRow("read 127 words") << false << false << int(D) << 0 << 127 << 0 << 1;
    QTest::newRow("read 128 words") << false << false << int(D) << 0 << 128 << -4 << 0;
    // 2032 bits fill exactly 254 bytes; one bit more needs a 255th byte and is refused.
    QTest::newRow("read bits over 254 bytes") << false << false << int(M) << 0 << 2032 << 0 << 1;
    QTest::newRow("read bits over 255 bytes") << false << false << int(M) << 0 << 2033 << -4 << 0;
    // The write limits differ between the modules because the FX1N has a shorter command and
    // address: 124 words make a frame of 509 characters for FX2N, 125 words one of 511 for FX1N.
    QTest::newRow("FX2N write 124 words") << false << true << int(D) << 0 << 124 << 0 << 1;
    QTest::newRow("FX2N write 125 words") << false << true << int(D) << 0 << 125 << -4 << 0;
    QTest::newRow("FX1N write 125 words") << true << true << int(D) << 0 << 125 << 0 << 1;
    QTest::newRow("FX1N write 126 words") << true << true << int(D) << 0 << 126 << -4 << 0;
    // Addresses stay inside their area of the memory map.
    QTest::newRow("FX2N M3071") << false << false << int(M) << 3071 << 1 << 0 << 1;
    // 3072 / 8 = 0x0180, which is the byte base of Y.
    QTest::newRow("FX2N M3072 lies in Y") << false << false << int(M) << 3072 << 1 << -4 << 0;
    QTest::newRow("FX2N force X511") << false << true << int(X) << 511 << 1 << 0 << 1;
    // X512 would be two pages after 0x12, that is 0x14, where S begins; X511 is the last bit
    // before it.
    QTest::newRow("FX2N force X512 would be S0") << false << true << int(X) << 512 << 1 << -4 << 0;
    QTest::newRow("FX1N force Y256 would be T0") << true << true << int(Y) << 256 << 1 << -4 << 0;
    QTest::newRow("FX2N D past the address field") << false << false << int(D) << 516095 << 1 << -4 << 0;
    QTest::newRow("FX2N D at the field's end") << false << false << int(D) << 516094 << 1 << 0 << 1;
    // 0x1000 + 2 * 30720 is 0x10000, which needs a fifth digit. D30719 at 0xFFFE is the last word
    // that fits.
    QTest::newRow("FX1N D past four digits") << true << true << int(D) << 30720 << 1 << -4 << 0;
    QTest::newRow("FX1N last D word") << true << false << int(D) << 30719 << 1 << 0 << 1;
    QTest::newRow("unknown area") << false << false << 10 << 0 << 1 << -1 << 0;
    // A count of zero or less counts as success without any traffic.
    QTest::newRow("write of no elements") << false << true << int(Y) << 0 << 0 << 0 << 0;
    QTest::newRow("negative count") << true << false << int(D) << 0 << -2 << 0 << 0;
}

void TestMelsecFx::limits()
{
    QFETCH(bool, fx1n);
    QFETCH(bool, write);
    QFETCH(int, type);
    QFETCH(int, address);
    QFETCH(int, count);
    QFETCH(int, code);
    QFETCH(int, frames);

    Rig rig(fx1n);
    QVERIFY(rig.ok());
    // Large enough for each row: bits take one byte per element, so the longest case needs 2033
    // bytes.
    std::vector<uint8_t> buffer(4096, 1);
    controller::verifyTransfer(rig, write, type, address, count, buffer.data(), code, frames);
}

void TestMelsecFx::closedDevice()
{
    Rig rig(false);
    QVERIFY(rig.ok());
    // Closes only the device underneath; the driver's own object remains, and calls on it must be
    // refused.
    zq_device_close(rig.device->device);
    controller::verifyClosedDeviceRefused(rig, m_fx2n.record, D);
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included after it because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMelsecFx)
#include "tst_melsec_fx.moc"
