// The frame shared by the drivers: generic open and close of a device and
// the request-reply exchange on a serial line.
#include "driver_frame.h"
#include "driver_testkit.h"

#include <QTest>

#include <cstring>
#include <memory>

#include <unistd.h>

using testkit::Bytes;
using testkit::Chunk;

// The reply column travels through QTest's test data as a QVariant, so its type has to be a
// declared metatype, and the macro has to stand at global scope.
Q_DECLARE_METATYPE(std::vector<Chunk>)

namespace {

// Tells drv_exchange when a reply is complete: only the last byte received counts. The length
// check comes first, because with nothing received reply[length - 1] would lie before the buffer.
bool endsAtNewline(const uint8_t *reply, int length, void *)
{
    return length > 0 && reply[length - 1] == '\n';
}

// Leaves out the terminating zero, so "PING" gives exactly four bytes.
Bytes text(const char *s)
{
    return Bytes(s, s + std::strlen(s));
}

} // namespace

class TestDriverFrame : public QObject
{
    Q_OBJECT

private slots:
    void exchange_data();
    void exchange();
    void exchangeWithoutDescriptor();
    void exchangeOnHungUpLine();
    void openDevice_data();
    void openDevice();
    void openNeedsSerialDescriptor();
    void findArea();
};

void TestDriverFrame::exchange_data()
{
    QTest::addColumn<std::vector<Chunk>>("reply");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("received");

    QTest::newRow("whole") << std::vector<Chunk>{{text("OK 12\n"), 0}} << 64 << int(DRV_OK) << QByteArray("OK 12\n");
    // Ten bytes 40 ms apart take longer than the 150 ms time-out as a whole.
    QTest::newRow("trickled byte by byte") << testkit::trickle(text("TRICKLED\r\n"), 40) << 64 << int(DRV_OK) << QByteArray("TRICKLED\r\n");
    QTest::newRow("silence") << std::vector<Chunk>{} << 64 << int(DRV_TIMEOUT) << QByteArray();
    // Bytes that came before the time-out are still handed back: the code is DRV_TIMEOUT, yet
    // length must be 4.
    QTest::newRow("stops midway") << std::vector<Chunk>{{text("HALF"), 0}} << 64 << int(DRV_TIMEOUT)
                                  << QByteArray("HALF");
    // The first ten bytes fill the capacity of 10 without a newline, so the exchange ends in
    // DRV_FRAME with those ten kept, and the newline of the second chunk cannot complete the
    // reply.
    QTest::newRow("overflows the reply buffer")
        << std::vector<Chunk>{{text("0123456789"), 20}, {text("ABCDEF\n"), 0}} << 10 << int(DRV_FRAME)
        << QByteArray("0123456789");
}

void TestDriverFrame::exchange()
{
    QFETCH(std::vector<Chunk>, reply);
    QFETCH(int, capacity);
    QFETCH(int, code);
    QFETCH(QByteArray, received);

    testkit::PtyPair pty;
    QVERIFY(pty.open());
    int fd = serial_open(pty.slavePath.c_str(), 9600, IO_PARITY_NONE, 8, 1, 150);
    QVERIFY(fd >= 0);
    // The request size function returns 0 until the four bytes of the request are there.
    testkit::Responder peer(pty.master, [](const Bytes &p) { return p.size() >= 4 ? size_t(4) : size_t(0); },
                            [&](const Bytes &) { return reply; });

    const uint8_t request[4] = {'P', 'I', 'N', 'G'};
    // Sixteen guard bytes follow the capacity told to drv_exchange. With a capacity of 10 the
    // buffer has 26 bytes, and a write one too far changes buffer[10].
    std::vector<uint8_t> buffer(size_t(capacity) + 16, 0xEE);
    int length = -1;
    QCOMPARE(drv_exchange(fd, 150, request, 4, buffer.data(), capacity, endsAtNewline, nullptr, &length), code);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(buffer.data()), length), received);
    QCOMPARE(buffer[size_t(capacity)], uint8_t(0xEE));   // nothing past the capacity
    // Must precede requests().front(), which needs at least one recorded request.
    QVERIFY(peer.waitForRequests(1, 1000));
    QCOMPARE(peer.requests().front(), text("PING"));
    serial_close(fd);
}

void TestDriverFrame::exchangeWithoutDescriptor()
{
    uint8_t reply[8];
    // Starts nonzero so that the check below proves the failing call sets the length to 0 itself.
    int length = 5;
    const uint8_t request[1] = {1};
    QCOMPARE(drv_exchange(-1, 100, request, 1, reply, 8, endsAtNewline, nullptr, &length), int(DRV_LINK));
    QCOMPARE(length, 0);
}

void TestDriverFrame::exchangeOnHungUpLine()
{
    testkit::PtyPair pty;
    QVERIFY(pty.open());
    // Opened while the master still exists, so the descriptor is valid and DRV_LINK has to come
    // from the hang-up, unlike in exchangeWithoutDescriptor().
    int fd = serial_open(pty.slavePath.c_str(), 9600, IO_PARITY_NONE, 8, 1, 100);
    QVERIFY(fd >= 0);
    ::close(pty.master);
    // The number is closed and the system may give it out again, so pty must not keep it.
    pty.master = -1;
    uint8_t reply[8];
    int length = 0;
    const uint8_t request[2] = {'H', 'I'};
    QCOMPARE(drv_exchange(fd, 100, request, 2, reply, 8, endsAtNewline, nullptr, &length), int(DRV_LINK));
    serial_close(fd);
}

void TestDriverFrame::openDevice_data()
{
    QTest::addColumn<QByteArray>("station");
    QTest::addColumn<int>("opened");

    // Stations 0 and 254 are the edges of the accepted range; -1 and 255 lie just outside it.
    QTest::newRow("0") << QByteArray("0") << 1;
    QTest::newRow("254") << QByteArray("254") << 1;
    QTest::newRow("hex 0x10") << QByteArray("0x10") << 1;
    QTest::newRow("255") << QByteArray("255") << 0;
    QTest::newRow("-1") << QByteArray("-1") << 0;
    QTest::newRow("not a number") << QByteArray("one") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
}

void TestDriverFrame::openDevice()
{
    QFETCH(QByteArray, station);
    QFETCH(int, opened);

    testkit::PtyPair pty;
    QVERIFY(pty.open());
    long before = zq_mem_outstanding();
    io_link_t *link = zq_link_new_serial_fd("COM1", pty.master, 321);
    io_device_t *device = zq_device_new(link, "plc", "test", station.constData(), "", "");

    // The block asked for may be larger than device_priv but has to begin with one, as the cast
    // below relies on.
    QCOMPARE(drv_open_device(device, sizeof(device_priv) + 8), opened);
    auto *block = static_cast<device_priv *>(io_device_get_priv(device));
    if (opened) {
        QVERIFY(block);
        QCOMPARE(long(block->station), str2long(station.constData()));
        QCOMPARE(block->fd, pty.master);
        QCOMPARE(block->timeout, 321);
        QCOMPARE(block->line_speed, 0);
        // Frees the private block and clears the device's pointer, so block must not be used after
        // this.
        drv_close_device(device);
        QVERIFY(!io_device_get_priv(device));
    } else {
        QVERIFY(!block);
    }
    // Compared while the link still exists: the count has to return to its start through
    // drv_close_device() alone, or, for a refused station, without any close.
    QCOMPARE(zq_mem_outstanding(), before);
    zq_link_free(link);
}

void TestDriverFrame::openNeedsSerialDescriptor()
{
    long before = zq_mem_outstanding();
    io_link_t *tcp = zq_link_new_tcp("eth", "127.0.0.1", 502, 100);
    // Station "1" is valid, so the refusal can only come from the link having no serial
    // descriptor.
    io_device_t *device = zq_device_new(tcp, "plc", "test", "1", "", "");
    QCOMPARE(drv_open_device(device, sizeof(device_priv)), 0);
    QVERIFY(!io_device_get_priv(device));
    QCOMPARE(zq_mem_outstanding(), before);
    // Closing a device that never opened is harmless.
    drv_close_device(device);
    zq_link_free(tcp);
}

void TestDriverFrame::findArea()
{
    // "D" comes first and is a prefix of "DT", so a lookup that matched prefixes would return type
    // 1 instead of 2. Names must match in full and in case, and a null name finds nothing.
    static const drv_area table[] = {{"D", 1}, {"DT", 2}};
    QCOMPARE(drv_find_area(table, 2, "DT")->type, 2);
    QVERIFY(!drv_find_area(table, 2, "dt"));
    QVERIFY(!drv_find_area(table, 2, "DTX"));
    QVERIFY(!drv_find_area(table, 2, nullptr));
}

QTEST_GUILESS_MAIN(TestDriverFrame)
#include "tst_driver_frame.moc"
