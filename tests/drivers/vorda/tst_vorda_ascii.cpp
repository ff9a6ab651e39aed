// Modbus ASCII: the "vorda" driver against pymodbus's ASCII slave on a
// pseudo-terminal pair, and against a scripted peer for the frames a slave
// might garble.
#include "vorda_fixture.h"

#include <QProcess>

using namespace vorda;
using testkit::Bytes;
using testkit::Chunk;

namespace {

using Chunks = std::vector<Chunk>;

// strlen ends the copy at the first zero byte, so a text with an embedded \0 would be cut short.
Bytes text(const char *s)
{
    return Bytes(s, s + std::strlen(s));
}

// pymodbus serving the slave end of a pty pair.
struct AsciiPeer {
    QProcess process;

    // True once the script has printed "ready". PF_SOURCE_DIR must name the source tree, because
    // the script's path is built from it.
    bool start(const std::string &port)
    {
        const QString script = qEnvironmentVariable("PF_SOURCE_DIR") + "/tests/drivers/vorda/ascii_peer.py";
        // The script's error output goes to the test's own, which leaves standard output for the
        // "ready" line.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start("/usr/bin/python3", {script, QString::fromStdString(port)});
        if (!process.waitForStarted(10000))
            return false;
        // One wait may bring just part of a line, so the loop goes on until a whole one is there.
        // The 20 seconds apply to each wait, not to the sum.
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(20000))
                return false;
        }
        return process.readLine().trimmed() == "ready";
    }
    // A peer that does not end by itself within 10 seconds is killed, so that no process outlives
    // the test.
    ~AsciiPeer()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.closeWriteChannel();    // the peer ends when its input closes
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

class TestVordaAscii : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void againstPymodbus();
    void scriptedReplies_data();
    void scriptedReplies();

private:
    std::unique_ptr<testkit::LoadedModule> m_module;
};

void TestVordaAscii::initTestCase()
{
    VORDA_LOAD_MODULE(m_module);
}

void TestVordaAscii::cleanupTestCase()
{
    m_module.reset();
}

void TestVordaAscii::againstPymodbus()
{
    // Declared before the peer and the device, so it is destroyed after both and the pair stays
    // open while they shut down.
    testkit::PtyPair pty;
    QVERIFY(pty.open());
    AsciiPeer peer;
    QVERIFY2(peer.start(pty.slavePath), "pymodbus (python3-pymodbus, python3-serial-asyncio) did not start");
    Device d(zq_link_new_serial_fd("COM1", pty.master, 1000), "1", "mode=ascii");
    QCOMPARE(d.opened, 1);

    std::vector<uint16_t> values(10);
    // The slave's registers start out as address + 1000, so register 20 reads 1020.
    QCOMPARE(d.read(Registers, 20, 10, values.data()), 0);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(values[size_t(i)], uint16_t(1020 + i));

    const std::vector<uint16_t> out = {0x1234, 0xFFFF, 0, 42};
    QCOMPARE(d.write(Registers, 50, 4, out.data()), 0);
    QCOMPARE(d.read(Registers, 50, 4, values.data()), 0);
    // The vector still has ten elements; those after the fourth are left from the first read and
    // are not compared.
    QCOMPARE(std::vector<uint16_t>(values.begin(), values.begin() + 4), out);

    // The buffer takes one byte per coil, while the protocol packs eight into a byte: 30 coils
    // travel in 4 bytes, the last one partly used.
    std::vector<uint8_t> bits(30);
    QCOMPARE(d.read(Coils, 0, 30, bits.data()), 0);
    for (int i = 0; i < 30; ++i)
        QCOMPARE(bits[size_t(i)], uint8_t(i % 2));
    // Twelve coils fill one packed byte and half of a second, so the write has to get the byte
    // boundary right.
    const std::vector<uint8_t> pattern = {1, 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1};
    QCOMPARE(d.write(Coils, 40, int(pattern.size()), pattern.data()), 0);
    QCOMPARE(d.read(Coils, 40, int(pattern.size()), bits.data()), 0);
    QCOMPARE(std::vector<uint8_t>(bits.begin(), bits.begin() + long(pattern.size())), pattern);

    // The slave has 100 registers: beyond them, exception 2.
    QCOMPARE(d.read(Registers, 95, 10, values.data()), 2);
    // An exception must not upset the link: the next request has to be answered as usual.
    QCOMPARE(d.read(Registers, 0, 1, values.data()), 0);
    QCOMPARE(values[0], uint16_t(1000));
}

// Each row is a peer's whole answer to one request for registers 0 to 3, with the driver's result.
// 0 means the values arrived, a positive result is the slave's exception code, -3 means no usable
// frame came, and -4 a sound frame of the wrong size.
void TestVordaAscii::scriptedReplies_data()
{
    QTest::addColumn<Chunks>("reply");
    QTest::addColumn<int>("result");

    const Bytes good = text(":01030803E803E903EA03EB42\r\n");
    QTest::newRow("upper-case") << Chunks{{good, 0}} << 0;
    QTest::newRow("lower-case") << Chunks{{text(":01030803e803e903ea03eb42\r\n"), 0}} << 0;
    // The cuts fall inside the frame and between CR and LF, so the driver has to carry a partly
    // decoded frame from one read to the next.
    QTest::newRow("in pieces") << Chunks{{text(":010308"), 30}, {text("03E803E903"), 30}, {text("EA03EB42\r"), 30},
                                         {text("\n"), 0}}
                               << 0;
    QTest::newRow("echo, then reply") << Chunks{{text(":010300000004F8\r\n"), 10}, {good, 0}} << 0;
    QTest::newRow("wrong LRC, then good") << Chunks{{text(":01030803E803E903EA03EB43\r\n"), 10}, {good, 0}} << 0;
    QTest::newRow("noise first") << Chunks{{text("\x7F\x01zz\r\n"), 0}, {good, 0}} << 0;
    // The LRC is right here (02+03+02+00+01 is 08, and F8 completes it to 100), so the frame can
    // be passed over for its station alone.
    QTest::newRow("another station first") << Chunks{{text(":0203020001F8\r\n"), 0}, {good, 0}} << 0;
    QTest::newRow("wrong LRC only") << Chunks{{text(":01030803E803E903EA03EB43\r\n"), 0}} << -3;
    QTest::newRow("no end") << Chunks{{text(":01030803E803E903EA03EB42"), 0}} << -3;
    // Six data bytes where four registers need eight. The LRC 32 is correct, which is why the
    // result differs from that of a damaged frame.
    QTest::newRow("too few registers") << Chunks{{text(":01030603E803E903EA32\r\n"), 0}} << -4;
    QTest::newRow("exception") << Chunks{{text(":0183027A\r\n"), 0}} << 2;
}

void TestVordaAscii::scriptedReplies()
{
    QFETCH(Chunks, reply);
    QFETCH(int, result);

    testkit::PtyPair pty;
    QVERIFY(pty.open());
    // The same script answers any request, so a repeated request would show up in the peer's count
    // below.
    testkit::Responder peer(pty.master, testkit::Responder::asciiRequestEnd, [&](const Bytes &) { return reply; });
    auto d = serialDevice(pty, 100, "1", "asc");
    QCOMPARE(d->opened, 1);
    // 0x7777 is none of the expected values, so a read that returns 0 without storing anything
    // fails the last comparison.
    std::vector<uint16_t> values(4, 0x7777);
    QCOMPARE(d->read(Registers, 0, 4, values.data()), result);
    // Even after a bad frame the driver sends nothing again; it goes on listening for the reply to
    // its one request.
    QCOMPARE(peer.requests().size(), size_t(1));
    QCOMPARE(qba(peer.requests().front()), QByteArray(":010300000004F8\r\n"));
    if (result == 0)
        QCOMPARE(values, (std::vector<uint16_t>{1000, 1001, 1002, 1003}));
}

QTEST_GUILESS_MAIN(TestVordaAscii)
#include "tst_vorda_ascii.moc"
