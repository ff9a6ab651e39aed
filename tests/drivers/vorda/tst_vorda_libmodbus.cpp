// The "vorda" driver against libmodbus as the server: RTU over a
// pseudo-terminal pair and TCP on 127.0.0.1, reading and writing coils and
// holding registers, long transfers split into frames, exception replies,
// and two links served at the same time.
#include "vorda_fixture.h"

#include <atomic>
#include <thread>

using namespace vorda;

namespace {

// A libmodbus server with a device of the driver talking to it.
struct Bench {
    // Used for "rtu" alone and left unopened for TCP. As a member it outlives the destructor's
    // body, in which the device and the server go.
    testkit::PtyPair pty;
    std::unique_ptr<testkit::LibmodbusServer> server;
    std::unique_ptr<Device> device;

    // Any transport other than "rtu" gives TCP. The server is made before the device, since a TCP
    // device needs the port the server reports. False means that the pair, the server or the
    // device failed to open.
    bool start(const QByteArray &transport, const char *station = "1", int timeout = 500)
    {
        if (transport == "rtu") {
            if (!pty.open())
                return false;
            server = std::make_unique<testkit::LibmodbusServer>(testkit::LibmodbusServer::Rtu, pty.master);
            device = serialDevice(pty, timeout, station);
        } else {
            server = std::make_unique<testkit::LibmodbusServer>(testkit::LibmodbusServer::Tcp);
            device = tcpDevice(server->port(), timeout, station);
        }
        return server->ok() && device->opened == 1;
    }
    // The device goes first, while the server at the other end still exists. The order is spelled
    // out because it must not hang on the order of the members.
    ~Bench()
    {
        device.reset();
        server.reset();
    }
};

// Gives a test one row per transport, so its body runs once over RTU and once over TCP, each time
// with a fresh Bench.
void addTransports()
{
    QTest::addColumn<QByteArray>("transport");
    QTest::newRow("rtu") << QByteArray("rtu");
    QTest::newRow("tcp") << QByteArray("tcp");
}

} // namespace

class TestVordaLibmodbus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void registers_data() { addTransports(); }
    void registers();
    void coils_data() { addTransports(); }
    void coils();
    void exceptionReplies_data() { addTransports(); }
    void exceptionReplies();
    void otherStationIsNotAnswered();
    void twoLinksAtOnce();

private:
    std::unique_ptr<testkit::LoadedModule> m_module;
};

void TestVordaLibmodbus::initTestCase()
{
    VORDA_LOAD_MODULE(m_module);
}

void TestVordaLibmodbus::cleanupTestCase()
{
    m_module.reset();
}

// The server's registers start out as address + 1000, so each value tells which register it came
// from and a shifted or repeated block shows at once.
void TestVordaLibmodbus::registers()
{
    QFETCH(QByteArray, transport);
    Bench b;
    QVERIFY(b.start(transport));

    std::vector<uint16_t> values(10);
    QCOMPARE(b.device->read(Registers, 5, 10, values.data()), 0);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(values[size_t(i)], uint16_t(1005 + i));

    // 150 registers take two frames, and all of them arrive.
    values.assign(150, 0);
    // The server's count runs on from the earlier read, so the difference is what matters. A
    // Modbus read carries at most 125 registers, hence two requests for 150.
    int before = b.server->requests();
    QCOMPARE(b.device->read(Registers, 100, 150, values.data()), 0);
    QCOMPARE(b.server->requests() - before, 2);
    for (int i = 0; i < 150; ++i)
        QCOMPARE(values[size_t(i)], uint16_t(1100 + i));

    std::vector<uint16_t> out(120);
    for (int i = 0; i < 120; ++i)
        out[size_t(i)] = uint16_t(0xA000 + i * 3);
    QCOMPARE(b.device->write(Registers, 10, 120, out.data()), 0);
    for (int i = 0; i < 120; ++i)
        QCOMPARE(b.server->reg(10 + i), out[size_t(i)]);
    // The write covered registers 10 to 129; its neighbours on both sides must still hold their
    // first values.
    QCOMPARE(b.server->reg(9), uint16_t(1009));
    QCOMPARE(b.server->reg(130), uint16_t(1130));

    // Register 299 is the last of the server's 300, so this tries the upper edge that is still
    // valid.
    const uint16_t one = 0xFFFF;
    QCOMPARE(b.device->write(Registers, 299, 1, &one), 0);
    uint16_t back = 0;
    QCOMPARE(b.device->read(Registers, 299, 1, &back), 0);
    QCOMPARE(back, uint16_t(0xFFFF));
}

// The server's coils start out set where the address divides by 3: a read from address 3 begins 1,
// 0, 0, 1.
void TestVordaLibmodbus::coils()
{
    QFETCH(QByteArray, transport);
    Bench b;
    QVERIFY(b.start(transport));

    std::vector<uint8_t> bits(2500, 0xEE);
    QCOMPARE(b.device->read(Coils, 3, 20, bits.data()), 0);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(bits[size_t(i)], uint8_t((3 + i) % 3 == 0));
    // 20 coils arrive in 3 packed bytes, which hold 24 bits. The four spare bits must not be
    // stored, so the byte after the twentieth keeps its filling.
    QCOMPARE(bits[20], uint8_t(0xEE));

    // A Modbus read carries at most 2000 coils, so 2500 need a second request.
    int before = b.server->requests();
    QCOMPARE(b.device->read(Coils, 0, 2500, bits.data()), 0);      // two frames
    QCOMPARE(b.server->requests() - before, 2);
    for (int i = 0; i < 2500; ++i)
        QCOMPARE(bits[size_t(i)], uint8_t(i % 3 == 0));

    // Any byte other than 0 sets its coil.
    std::vector<uint8_t> out(900);
    // Every five coils get 0x80, 1, 0, 0, 0. The 0x80 would be lost if the driver looked at the
    // lowest bit instead of the whole byte.
    for (int i = 0; i < 900; ++i)
        out[size_t(i)] = i % 5 == 0 ? uint8_t(0x80) : (i % 5 == 1 ? 1 : 0);
    QCOMPARE(b.device->write(Coils, 100, 900, out.data()), 0);
    for (int i = 0; i < 900; ++i)
        QCOMPARE(b.server->coil(100 + i), uint8_t(out[size_t(i)] != 0));
    // The write covered coils 100 to 999. Coil 99 divides by 3 and stays set, while coil 1000 does
    // not and stays clear.
    QCOMPARE(b.server->coil(99), uint8_t(1));
    QCOMPARE(b.server->coil(1000), uint8_t(0));
}

void TestVordaLibmodbus::exceptionReplies()
{
    QFETCH(QByteArray, transport);
    Bench b;
    QVERIFY(b.start(transport));

    // The server has 300 registers and 3000 coils: beyond them it answers
    // with exception 2, illegal data address.
    std::vector<uint16_t> values(20, 0x5555);
    // Each range starts inside the server's area and runs out of it, here from 290 to 309, so a
    // valid start address is not enough.
    QCOMPARE(b.device->read(Registers, 290, 20, values.data()), 2);
    QCOMPARE(b.device->write(Registers, 295, 10, values.data()), 2);
    std::vector<uint8_t> bits(20);
    QCOMPARE(b.device->read(Coils, 2990, 20, bits.data()), 2);
    QCOMPARE(b.device->write(Coils, 2999, 2, bits.data()), 2);
    // The link goes on working.
    QCOMPARE(b.device->read(Registers, 0, 2, values.data()), 0);
    QCOMPARE(values[1], uint16_t(1001));
}

// The server answers as station 1 and the device asks for station 7. Silence must end in -3 once
// the timeout has passed, and 150 keeps that wait short.
void TestVordaLibmodbus::otherStationIsNotAnswered()
{
    Bench b;
    QVERIFY(b.start("rtu", "7", 150));
    uint16_t value = 0;
    QCOMPARE(b.device->read(Registers, 0, 1, &value), -3);
}

void TestVordaLibmodbus::twoLinksAtOnce()
{
    Bench rtu, tcp;
    QVERIFY(rtu.start("rtu"));
    QVERIFY(tcp.start("tcp"));
    std::atomic<int> failures{0};
    // Runs in both threads, each with its own device and buffer; the atomic counter is all they
    // share. Failures are counted rather than checked with QCOMPARE, which belongs in the test's
    // own thread.
    auto run = [&failures](Device *d, int base) {
        std::vector<uint16_t> values(50);
        for (int round = 0; round < 150; ++round) {
            // Addresses stay below 200, so 50 registers end at 248 at most, within the server's
            // 300. Round 30 gives 210 % 200 = 10, and its last value must be 1000 + 10 + 49 =
            // 1059.
            int address = (round * 7) % 200;
            if (d->read(Registers, address, 50, values.data()) != 0 || values[49] != uint16_t(base + address + 49))
                ++failures;
        }
    };
    std::thread first(run, rtu.device.get(), 1000);
    std::thread second(run, tcp.device.get(), 1000);
    // Both threads must have ended before the counter is read and before the benches, whose
    // devices they use, are destroyed.
    first.join();
    second.join();
    QCOMPARE(failures.load(), 0);
}

QTEST_GUILESS_MAIN(TestVordaLibmodbus)
#include "tst_vorda_libmodbus.moc"
