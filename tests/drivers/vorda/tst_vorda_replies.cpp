// Replies a real server would rarely send, from a scripted peer: pieces,
// echoes, foreign stations, noise, broken frames, and the point exchange of
// function 90; over RTU on a pseudo-terminal pair and over TCP.
#include "vorda_fixture.h"

using namespace vorda;
using testkit::Bytes;
using testkit::Chunk;
using testkit::withCrc;

namespace {

using Chunks = std::vector<Chunk>;

// In milliseconds. The pauses inside the split replies (30, 25 and 20 ms) stay well below it, so a
// reply that trickles in is not taken for silence.
const int kTimeout = 100;

// The request for 4 registers at 0 of station 1 and the good reply to it.
const Bytes kRequest = withCrc({0x01, 0x03, 0x00, 0x00, 0x00, 0x04});
// Byte 2 is the data length, 0x08 for 4 registers of 2 bytes, high byte first: 0x01 0x00 is 256.
// With 3 bytes in front and 2 of CRC the frame has 13 bytes, on which the cuts below rely.
const Bytes kReply = withCrc({0x01, 0x03, 0x08, 0x00, 0x0A, 0x00, 0x0B, 0x01, 0x00, 0xFF, 0xFF});
const std::vector<uint16_t> kValues = {10, 11, 256, 65535};

// Joins frames so that they leave in one chunk with no pause between them; the reader then has to
// find the frame border itself.
Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Gives every piece the same pause; the last one may be shorter: 13 bytes cut by 5 make pieces of
// 5, 5 and 3. size must not be 0, or i would never advance.
Chunks piecesOf(const Bytes &data, size_t size, int pauseMs)
{
    Chunks out;
    for (size_t i = 0; i < data.size(); i += size)
        out.push_back({Bytes(data.begin() + long(i), data.begin() + long(std::min(data.size(), i + size))), pauseMs});
    return out;
}

// Puts the six-byte Modbus TCP header before pdu. The pdu passed here starts with the unit id, so
// its size is just what the length field has to count: 11 bytes of kReply without its CRC give 00
// 0B and a frame of 17 bytes.
Bytes mbap(uint16_t id, uint16_t protocol, const Bytes &pdu)
{
    // Built in place: GCC 12 at -O3 takes an insert after a list of six
    // bytes for a copy past them (-Warray-bounds).
    Bytes out(6 + pdu.size());
    out[0] = uint8_t(id >> 8);
    out[1] = uint8_t(id);
    out[2] = uint8_t(protocol >> 8);
    out[3] = uint8_t(protocol);
    out[4] = uint8_t(pdu.size() >> 8);
    out[5] = uint8_t(pdu.size());
    std::copy(pdu.begin(), pdu.end(), out.begin() + 6);
    return out;
}

} // namespace

class TestVordaReplies : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rtuReplies_data();
    void rtuReplies();
    void points_data();
    void points();
    void pointsNeedSerialLine();
    void tcpReplies_data();
    void tcpReplies();
    void tcpReconnects_data();
    void tcpReconnects();

private:
    std::unique_ptr<testkit::LoadedModule> m_module;
};

void TestVordaReplies::initTestCase()
{
    // The macro expands to QTest checks that return from the calling function, so it has to stand
    // in the slot itself. If one fails here, QTest does not run the test functions.
    VORDA_LOAD_MODULE(m_module);
}

void TestVordaReplies::cleanupTestCase()
{
    // By now no device is left that could use the module: each one is a local of its test
    // function.
    m_module.reset();
}

// The expected results fall into four groups: 0 for good values, a positive number for the
// exception code the station sent, -3 when no intact frame of station 1 arrived in time, and -4
// when one arrived but does not answer the request.
void TestVordaReplies::rtuReplies_data()
{
    QTest::addColumn<Chunks>("reply");
    QTest::addColumn<int>("result");

    QTest::newRow("whole") << Chunks{{kReply, 0}} << 0;
    QTest::newRow("in three pieces") << piecesOf(kReply, 5, 30) << 0;
    // 13 bytes 25 ms apart: the whole reply takes longer than the time-out.
    QTest::newRow("byte by byte") << piecesOf(kReply, 1, 25) << 0;
    // The echo carries station 1, function 3 and a good CRC, just as a reply does, so these do not
    // suffice to tell the two apart.
    QTest::newRow("echo, then reply") << Chunks{{kRequest, 10}, {kReply, 0}} << 0;
    QTest::newRow("echo and reply together") << Chunks{{cat({kRequest, kReply}), 0}} << 0;
    QTest::newRow("another station first")
        << Chunks{{withCrc({0x02, 0x03, 0x02, 0x12, 0x34}), 10}, {kReply, 0}} << 0;
    QTest::newRow("noise before the reply") << Chunks{{cat({Bytes{0x00, 0x55, 0xAA, 0x13}, kReply}), 0}} << 0;
    // The byte count 8 puts the end of the frame at 3 + 8 + 2 = 13 bytes; what follows must not
    // spoil the CRC check.
    QTest::newRow("reply followed by noise") << Chunks{{cat({kReply, Bytes{0xFF, 0x00}}), 0}} << 0;
    Bytes badCrc = kReply;
    badCrc.back() ^= 0x01;
    QTest::newRow("bad CRC") << Chunks{{badCrc, 0}} << -3;
    QTest::newRow("short") << Chunks{{Bytes(kReply.begin(), kReply.begin() + 6), 0}} << -3;
    QTest::newRow("silence") << Chunks{} << -3;
    // As long as the awaited reply and with a good CRC, but from station 2: it is passed over, and
    // the result is that of silence.
    QTest::newRow("only another station") << Chunks{{withCrc({0x02, 0x03, 0x08, 0, 0, 0, 0, 0, 0, 0, 0}), 0}} << -3;
    QTest::newRow("wrong function") << Chunks{{withCrc({0x01, 0x04, 0x08, 0, 1, 0, 2, 0, 3, 0, 4}), 0}} << -4;
    QTest::newRow("too few registers") << Chunks{{withCrc({0x01, 0x03, 0x06, 0, 1, 0, 2, 0, 3}), 0}} << -4;
    // Its own byte count does not fit, yet the CRC of the whole checks once
    // the line is quiet: it is taken as a frame and refused by the length check.
    QTest::newRow("unpredicted length") << Chunks{{withCrc({0x01, 0x03, 0x08, 0, 1, 0, 2, 0, 3, 0, 4, 9}), 0}}
                                        << -4;
    QTest::newRow("exception 2") << Chunks{{withCrc({0x01, 0x83, 0x02}), 0}} << 2;
    // The code has to be widened as unsigned: as a signed byte 0xFF would be -1 and look like a
    // driver error.
    QTest::newRow("exception 0xFF") << Chunks{{withCrc({0x01, 0x83, 0xFF}), 0}} << 255;
    // Handed on as it is, code 0 would be read as success with nothing stored.
    QTest::newRow("exception code 0") << Chunks{{withCrc({0x01, 0x83, 0x00}), 0}} << -4;
    // 0x81 is function 1 with the exception bit set; an exception to function 3 has 0x83.
    QTest::newRow("exception of another function") << Chunks{{withCrc({0x01, 0x81, 0x02}), 0}} << -4;
}

// Plays one row: the peer on the master side answers with the scripted chunks while the device
// reads from the slave side. The peer's lambda refers to reply, and the device uses the pty, so
// the order of the locals matters: they are destroyed in reverse, device first.
void TestVordaReplies::rtuReplies()
{
    QFETCH(Chunks, reply);
    QFETCH(int, result);

    testkit::PtyPair pty;
    QVERIFY(pty.open());
    testkit::Responder peer(pty.master, testkit::Responder::rtuRequestEnd, [&](const Bytes &) { return reply; });
    auto d = serialDevice(pty, kTimeout);
    QCOMPARE(d->opened, 1);

    // The fill is none of the expected values, so a read that reports success without storing
    // shows up.
    std::vector<uint16_t> values(4, 0x7777);
    QCOMPARE(d->read(Registers, 0, 4, values.data()), result);
    // One request in the failing rows too: a bad or absent reply does not make the driver ask
    // again.
    QCOMPARE(peer.requests().size(), size_t(1));
    QCOMPARE(qba(peer.requests().front()), qba(kRequest));
    if (result == 0)
        QCOMPARE(values, kValues);
}

// A value of -1 means that the byte is not compared, which is so for writes and for failed reads.
void TestVordaReplies::points_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<int>("area");
    QTest::addColumn<Bytes>("request");
    QTest::addColumn<Chunks>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("value");

    // The three requests differ in few places: 0x81 for the input against 0x82 for the output, and
    // 0x74 for reading against 0x75 for writing, which also adds the written value at the end.
    // 0x01, 0x02, 0x03 in the middle are the address 1.2.3.
    const Bytes readI = withCrc({0x01, 0x5A, 0x00, 0x74, 0x01, 0x81, 0x01, 0x02, 0x03, 0x01});
    const Bytes readQ = withCrc({0x01, 0x5A, 0x00, 0x74, 0x01, 0x82, 0x01, 0x02, 0x03, 0x01});
    const Bytes writeQ = withCrc({0x01, 0x5A, 0x00, 0x75, 0x01, 0x82, 0x01, 0x02, 0x03, 0x01, 0x01});
    // The data byte is 3 while the rows expect 1: a point is delivered as 0 or 1, not as the byte
    // that came.
    const Bytes on = withCrc({0x01, 0x5A, 0x00, 0x74, 0x01, 0x81, 0x03});
    const Bytes written = withCrc({0x01, 0x5A, 0x00, 0x75, 0x01, 0x82});
    const Bytes refused = withCrc({0x01, 0x5A, 0x00, 0x74, 0x01, 0x86});
    Bytes badCrc = on;
    // Index 7 is the first CRC byte, after the seven bytes of the frame.
    badCrc[7] ^= 0x10;

    QTest::newRow("read input") << false << int(Input) << readI << Chunks{{on, 0}} << 0 << 1;
    // 9 bytes 20 ms apart take longer than the time-out as a whole. The frame is the one with
    // 0x81, although the request has 0x82.
    QTest::newRow("read output, trickled") << false << int(Output) << readQ << piecesOf(on, 1, 20) << 0 << 1;
    QTest::newRow("write output") << true << int(Output) << writeQ << Chunks{{written, 0}} << 0 << -1;
    QTest::newRow("error reply") << false << int(Input) << readI << Chunks{{refused, 0}} << -4 << -1;
    // Here damaged and foreign frames give -4, where the register read gives -3; only silence is
    // -3 in both.
    QTest::newRow("bad CRC") << false << int(Input) << readI << Chunks{{badCrc, 0}} << -4 << -1;
    QTest::newRow("other station") << false << int(Input) << readI
                                   << Chunks{{withCrc({0x02, 0x5A, 0x00, 0x74, 0x01, 0x81, 0x01}), 0}} << -4 << -1;
    QTest::newRow("silence") << false << int(Input) << readI << Chunks{} << -3 << -1;
    // 600 bytes with no frame among them: the read has to give up by itself instead of collecting
    // for as long as bytes come.
    QTest::newRow("runs on") << false << int(Input) << readI << Chunks{{Bytes(600, 0x01), 0}} << -4 << -1;
}

void TestVordaReplies::points()
{
    QFETCH(bool, write);
    QFETCH(int, area);
    QFETCH(Bytes, request);
    QFETCH(Chunks, reply);
    QFETCH(int, result);
    QFETCH(int, value);

    testkit::PtyPair pty;
    QVERIFY(pty.open());
    testkit::Responder peer(pty.master, testkit::Responder::rtuRequestEnd, [&](const Bytes &) { return reply; });
    auto d = serialDevice(pty, kTimeout);
    QCOMPARE(d->opened, 1);
    int element = 0;
    // The row's area picks the letter and is then overwritten by the parser, so the call below
    // uses what the driver made of the text.
    QCOMPARE(zq_driver_find("vorda")->parse_address(area == Input ? "I" : "Q", "1.2.3", &area, &element), 1);

    // 0xEE is neither 0 nor 1, so a read that leaves the byte alone cannot pass for a good one.
    uint8_t byte = write ? 1 : 0xEE;
    QCOMPARE(write ? d->write(area, element, 1, &byte) : d->read(area, element, 1, &byte), result);
    QCOMPARE(peer.requests().size(), size_t(1));
    QCOMPARE(qba(peer.requests().front()), qba(request));
    if (value >= 0)
        QCOMPARE(int(byte), value);
}

// Points are refused with -1 before anything is sent. The connection count of 0 also shows that
// opening the device does not connect yet.
void TestVordaReplies::pointsNeedSerialLine()
{
    testkit::TcpResponder peer([](const Bytes &) { return Chunks{}; });
    auto d = tcpDevice(peer.port(), kTimeout);
    QCOMPARE(d->opened, 1);
    uint8_t byte = 1;
    QCOMPARE(d->read(Input, 0x010203, 1, &byte), -1);
    QCOMPARE(d->write(Output, 0x010203, 1, &byte), -1);
    QCOMPARE(peer.connections(), 0);
}

// -3 stands for a header that cannot be trusted to mark the next frame (protocol, length) and for
// silence, -4 for a well-formed frame that belongs to another request or unit.
void TestVordaReplies::tcpReplies_data()
{
    QTest::addColumn<int>("shape");      // 0 good, 1 other id, 2 other protocol, 3 too long, 4 other unit, 5 silence
    QTest::addColumn<int>("result");

    QTest::newRow("good") << 0 << 0;
    QTest::newRow("other transaction id") << 1 << -4;
    QTest::newRow("protocol id not 0") << 2 << -3;
    QTest::newRow("length above a frame") << 3 << -3;
    QTest::newRow("other unit") << 4 << -4;
    QTest::newRow("silence") << 5 << -3;
}

void TestVordaReplies::tcpReplies()
{
    QFETCH(int, shape);
    QFETCH(int, result);

    // Without the two CRC bytes, which TCP frames do not have; the station byte stays in front as
    // the unit id.
    const Bytes pdu(kReply.begin(), kReply.end() - 2);
    testkit::TcpResponder peer([&](const Bytes &request) {
        uint16_t id = uint16_t(request[0] << 8 | request[1]);
        switch (shape) {
        case 1:
            return Chunks{{mbap(uint16_t(id + 1), 0, pdu), 0}};
        case 2:
            return Chunks{{mbap(id, 1, pdu), 0}};
        case 3: {
            Bytes header = mbap(id, 0, {});
            header[4] = 0x01, header[5] = 0x07;         // 263 bytes announced
            return Chunks{{header, 0}, {Bytes(263, 0), 0}};
        }
        case 4: {
            Bytes other = pdu;
            other[0] = 9;
            return Chunks{{mbap(id, 0, other), 0}};
        }
        case 5:
            return Chunks{};
        default:
            return Chunks{{mbap(id, 0, pdu), 0}};
        }
    });
    auto d = tcpDevice(peer.port(), kTimeout);
    QCOMPARE(d->opened, 1);
    std::vector<uint16_t> values(4, 0x7777);
    QCOMPARE(d->read(Registers, 0, 4, values.data()), result);
    const std::vector<Bytes> requests = peer.requests();
    QCOMPARE(requests.size(), size_t(1));
    const Bytes &r = requests.front();
    QCOMPARE(r.size(), size_t(12));
    // Compared from byte 2 on, since the test does not fix the transaction id. The length 6 counts
    // unit, function, address and register count.
    QCOMPARE(qba(Bytes(r.begin() + 2, r.end())), qba(Bytes{0x00, 0x00, 0x00, 0x06, 0x01, 0x03, 0, 0, 0, 4}));
    if (result == 0)
        QCOMPARE(values, kValues);
}

void TestVordaReplies::tcpReconnects_data()
{
    QTest::addColumn<bool>("staleId");
    QTest::addColumn<int>("firstResult");
    QTest::newRow("protocol id not 0") << false << -3;
    // Left on the connection, every later reply would belong to the
    // request before it.
    QTest::newRow("reply of another transaction") << true << -4;
}

void TestVordaReplies::tcpReconnects()
{
    QFETCH(bool, staleId);
    QFETCH(int, firstResult);
    const Bytes pdu(kReply.begin(), kReply.end() - 2);
    // Atomic, so that the count holds even if the peer calls the lambda on a thread of its own.
    std::atomic<int> served{0};
    testkit::TcpResponder peer([&](const Bytes &request) {
        uint16_t id = uint16_t(request[0] << 8 | request[1]);
        if (served++ > 0)
            return Chunks{{mbap(id, 0, pdu), 0}};
        // Both replies leave together. For request 5 they are 4 and 5; if the connection were
        // kept, request 6 would find reply 5 waiting.
        if (staleId)
            return Chunks{{cat({mbap(uint16_t(id - 1), 0, pdu), mbap(id, 0, pdu)}), 0}};
        return Chunks{{mbap(id, 0x1234, pdu), 0}};
    });
    auto d = tcpDevice(peer.port(), kTimeout);
    std::vector<uint16_t> values(4);
    QCOMPARE(d->read(Registers, 0, 4, values.data()), firstResult);
    // Succeeds without the test reopening anything: the driver has dropped the first connection
    // and makes a new one by itself.
    QCOMPARE(d->read(Registers, 0, 4, values.data()), 0);
    QCOMPARE(values, kValues);
    QCOMPARE(d->read(Registers, 0, 4, values.data()), 0);
    // Three reads on two connections: the third shares the second one, so a good reply does not
    // cost a reconnect.
    QCOMPARE(peer.connections(), 2);
    // Transaction ids go on counting on the new connection.
    const std::vector<Bytes> requests = peer.requests();
    QCOMPARE(requests.size(), size_t(3));
    // Both sides are cut to 16 bits so that the step from 65535 to 0 counts as the next id as
    // well.
    QCOMPARE(uint16_t(requests[1][0] << 8 | requests[1][1]), uint16_t((requests[0][0] << 8 | requests[0][1]) + 1));
}

QTEST_GUILESS_MAIN(TestVordaReplies)
#include "tst_vorda_replies.moc"
