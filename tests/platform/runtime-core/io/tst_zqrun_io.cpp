// Driver services of the runtime-core stand-in: serial lines on tty paths,
// TCP client connections, links, devices and registered driver records.
#include "zqrun.h"

#include <QTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace {

// A pseudo-terminal: the master for the test, the slave path for serial_open.
struct Pty {
    // -1 means there is no open master; the destructor relies on it.
    int master = -1;
    // Stays empty when a step of the constructor fails, so a test can check it before use.
    QByteArray slave;
    Pty()
    {
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        // The slave can't be opened until grantpt and unlockpt have succeeded. ptsname returns a
        // buffer that its next call overwrites, so the name is copied.
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0)
            slave = ptsname(master);
    }
    ~Pty()
    {
        if (master >= 0)
            ::close(master);
    }
};

// Listens on the loopback interface at a port the system picks and stores that port in host byte
// order. Returns the socket, which the caller closes, or -1 with the port left as it was.
int listeningSocket(int *port)
{
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address was zeroed, so bind sees port 0 and the system picks a free one; getsockname can
    // tell its number only after that.
    if (::bind(s, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(s, 4) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        ::close(s);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return s;
}

int fakeOpen(io_device_t *) { return 1; }
void fakeClose(io_device_t *device) { io_device_set_priv(device, nullptr); }
// Returns the type negated, so a test can see that the call got through with its argument: type 7
// gives -7, which can't be mistaken for the -1 of a refused read.
int fakeRead(io_device_t *, int type, int, int, void *) { return -type; }

} // namespace

// Each test makes its own terminals, sockets, links and devices. The driver registry is shared by
// the whole process, so driverRegistry compares counts with the one it found and takes its driver
// out again.
class TestZqRunIo : public QObject
{
    Q_OBJECT

private slots:
    void serialOpenAppliesLineSettings_data();
    void serialOpenAppliesLineSettings();
    void serialOpenRefuses_data();
    void serialOpenRefuses();
    void serialReadWritePoll();
    void serialFlushDropsPendingInput();
    void serialPollSeesHangUp();
    void tcpClientConnects();
    void tcpClientFails();
    void devicesAndLinks();
    void driverRegistry();
};

void TestZqRunIo::serialOpenAppliesLineSettings_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("parity");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");
    // Holds the termios constant, since tcgetattr reports speeds as B codes, which need not equal
    // the number of bauds.
    QTest::addColumn<uint>("speed");

    QTest::newRow("9600 8N1") << 9600 << int(IO_PARITY_NONE) << 8 << 1 << uint(B9600);
    QTest::newRow("19200 7E2") << 19200 << int(IO_PARITY_EVEN) << 7 << 2 << uint(B19200);
    QTest::newRow("115200 8O1") << 115200 << int(IO_PARITY_ODD) << 8 << 1 << uint(B115200);
}

void TestZqRunIo::serialOpenAppliesLineSettings()
{
    QFETCH(int, baud);
    QFETCH(int, parity);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);
    QFETCH(uint, speed);

    Pty pty;
    QVERIFY(!pty.slave.isEmpty());
    int fd = serial_open(pty.slave.constData(), baud, parity, dataBits, stopBits, 100);
    QVERIFY(fd >= 0);
    termios tio{};
    // The settings are read back through the descriptor serial_open returned, so they are what the
    // terminal took and not what was asked for.
    QCOMPARE(tcgetattr(fd, &tio), 0);
    QCOMPARE(uint(cfgetospeed(&tio)), speed);
    QCOMPARE(uint(cfgetispeed(&tio)), speed);
    QCOMPARE(bool(tio.c_cflag & CSTOPB), stopBits == 2);
    // A pseudo-terminal always reads back 8 data bits without parity.
    QCOMPARE(uint(tio.c_cflag & CSIZE), uint(CS8));
    QVERIFY(!(tio.c_cflag & PARENB));
    QCOMPARE(tio.c_lflag & (ICANON | ECHO), tcflag_t(0));      // raw: no line editing, no echo
    QCOMPARE(serial_close(fd), 1);
}

void TestZqRunIo::serialOpenRefuses_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("dataBits");

    QTest::newRow("missing path") << QByteArray("/nonexistent/ttyX") << 9600 << 8;
    // This path can be opened, so the refusal has to come from its not being a terminal.
    QTest::newRow("not a terminal") << QByteArray("/dev/null") << 9600 << 8;
    // An empty path stands for the test's own pseudo-terminal, a good port, so only the odd value
    // in the row can cause the refusal.
    QTest::newRow("unknown baud") << QByteArray() << 9601 << 8;
    QTest::newRow("nine data bits") << QByteArray() << 9600 << 9;
}

void TestZqRunIo::serialOpenRefuses()
{
    QFETCH(QByteArray, path);
    QFETCH(int, baud);
    QFETCH(int, dataBits);

    Pty pty;
    const QByteArray port = path.isEmpty() ? pty.slave : path;
    QCOMPARE(serial_open(port.constData(), baud, IO_PARITY_NONE, dataBits, 1, 100), -1);
    QCOMPARE(serial_open(nullptr, 9600, IO_PARITY_NONE, 8, 1, 100), -1);
}

void TestZqRunIo::serialReadWritePoll()
{
    Pty pty;
    int fd = serial_open(pty.slave.constData(), 9600, IO_PARITY_NONE, 8, 1, 100);
    QVERIFY(fd >= 0);

    // 0 is the time-out, a positive result means input is waiting, and -1 is an error, as for the
    // bad descriptor below.
    QCOMPARE(serial_poll(fd, 50), 0);                       // nothing yet
    // What is written to the master arrives as input on the line under test.
    QCOMPARE(::write(pty.master, "\x01\x02\x03\x04\x05", 5), ssize_t(5));
    QVERIFY(serial_poll(fd, 1000) > 0);
    uint8_t buffer[16] = {};
    QCOMPARE(serial_read(fd, buffer, 3), 3);                // never more than the room
    QCOMPARE(buffer[2], uint8_t(3));
    // The two bytes left over from the first read come at once; the read doesn't wait for the 16
    // there is room for.
    QCOMPARE(serial_read(fd, buffer, 16), 2);
    QCOMPARE(buffer[1], uint8_t(5));

    // The zero byte in the middle shows that the length, not a terminator, decides how much is
    // sent.
    QCOMPARE(serial_write(fd, "\x10\x00\x11", 3), 3);
    char echo[3];
    pollfd p{pty.master, POLLIN, 0};
    // Waits at most a second, so a write that never arrives fails the test instead of blocking the
    // read that follows.
    QCOMPARE(::poll(&p, 1, 1000), 1);
    QCOMPARE(::read(pty.master, echo, 3), ssize_t(3));
    QCOMPARE(QByteArray(echo, 3), QByteArray("\x10\x00\x11", 3));   // raw: bytes pass unchanged

    // No room is an error and not an empty read.
    QCOMPARE(serial_read(fd, buffer, 0), -1);
    QCOMPARE(serial_write(-1, "x", 1), -1);
    QCOMPARE(serial_poll(-1, 10), -1);
    serial_close(fd);
}

void TestZqRunIo::serialFlushDropsPendingInput()
{
    Pty pty;
    int fd = serial_open(pty.slave.constData(), 9600, IO_PARITY_NONE, 8, 1, 100);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(pty.master, "stale", 5), ssize_t(5));
    // Waits until the bytes are in the input queue; a flush before that would find nothing to
    // drop, and they could turn up in the poll after it.
    QVERIFY(serial_poll(fd, 1000) > 0);
    QCOMPARE(serial_flush(fd, 3), 1);
    QCOMPARE(serial_poll(fd, 50), 0);
    QCOMPARE(serial_flush(-1, 3), 0);
    serial_close(fd);

    // On a socket the flush reads away what is waiting.
    int pair[2];
    // A socket has no terminal queue for tcflush to clear, so the flush needs another way here.
    QCOMPARE(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    QCOMPARE(::write(pair[1], "late reply", 10), ssize_t(10));
    QCOMPARE(serial_flush(pair[0], 3), 1);
    QCOMPARE(serial_poll(pair[0], 20), 0);
    ::close(pair[0]);
    ::close(pair[1]);
}

void TestZqRunIo::serialPollSeesHangUp()
{
    Pty pty;
    int fd = serial_open(pty.slave.constData(), 9600, IO_PARITY_NONE, 8, 1, 100);
    QVERIFY(fd >= 0);
    ::close(pty.master);
    // Keeps the destructor from closing the number a second time, when it might already belong to
    // another descriptor.
    pty.master = -1;
    // Never a time-out: either the poll fails or the read that follows does.
    int ready = serial_poll(fd, 1000);
    QVERIFY(ready != 0);
    // A hang-up may be reported as a failed poll or as readiness; in the second case the read has
    // to return 0 or an error.
    if (ready > 0) {
        uint8_t byte;
        QVERIFY(serial_read(fd, &byte, 1) <= 0);
    }
    serial_close(fd);
}

void TestZqRunIo::tcpClientConnects()
{
    int port = 0;
    int listener = listeningSocket(&port);
    QVERIFY(listener >= 0);
    // The address is given in host byte order, the port as a plain number; it is the loopback
    // address listeningSocket binds.
    int s = tcplink_client_sock_init(0x7F000001, port, 1000);
    QVERIFY(s > 0);
    // The system completes the connection while it waits in the listen queue, so the client can
    // connect before accept is called and one thread is enough.
    int accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    QVERIFY(accepted >= 0);
    // MSG_NOSIGNAL turns a closed peer into an error result instead of a SIGPIPE that would end
    // the test.
    QCOMPARE(::send(s, "ab", 2, MSG_NOSIGNAL), ssize_t(2));
    char got[2];
    // MSG_WAITALL waits for both bytes even if they arrive apart.
    QCOMPARE(::recv(accepted, got, 2, MSG_WAITALL), ssize_t(2));
    ::close(accepted);
    ::close(s);
    ::close(listener);
}

void TestZqRunIo::tcpClientFails()
{
    // A port nobody listens on: take one from the system, then close it.
    int port = 0;
    int listener = listeningSocket(&port);
    QVERIFY(listener >= 0);
    ::close(listener);
    QVERIFY(tcplink_client_sock_init(0x7F000001, port, 1000) <= 0);
    QVERIFY(tcplink_client_sock_init(0x7F000001, 0, 1000) <= 0);
    // Ports end at 65535. Cut to 16 bits, 70000 would become 4464 and the call would try a wrong
    // port instead of failing.
    QVERIFY(tcplink_client_sock_init(0x7F000001, 70000, 1000) <= 0);
}

void TestZqRunIo::devicesAndLinks()
{
    Pty pty;
    // Data bits come before parity here, while serial_open takes parity first. Both are ints or
    // convert to them, so a mix-up would compile.
    io_link_t *serial = zq_link_new_serial("COM1", pty.slave.constData(), 19200, 7, IO_PARITY_EVEN, 2, 250);
    QVERIFY(serial);
    io_device_t *plc = zq_device_new(serial, "plc1", "vorda", "17", "Modbus", "asc");

    char *info[IO_INFO_COUNT] = {};
    QCOMPARE(io_device_get_device_info(plc, info), 1);
    QCOMPARE(QByteArray(info[IO_INFO_NAME]), QByteArray("plc1"));
    QCOMPARE(QByteArray(info[IO_INFO_STATION]), QByteArray("17"));
    QCOMPARE(QByteArray(info[IO_INFO_DRIVER]), QByteArray("vorda"));
    QCOMPARE(QByteArray(info[IO_INFO_PRODUCT]), QByteArray("Modbus"));
    QCOMPARE(QByteArray(info[IO_INFO_PARAMS]), QByteArray("asc"));
    QCOMPARE(io_device_get_device_info(plc, nullptr), 0);
    QCOMPARE(io_device_get_device_info(nullptr, info), 0);

    QCOMPARE(io_device_get_link_type(plc), int(IO_LINK_SERIAL));
    QCOMPARE(io_device_get_link_timeout(plc), 250);
    io_serial_link_info *settings = io_device_get_serial_link_info(plc);
    QVERIFY(settings);
    QCOMPARE(QByteArray(settings->port), pty.slave);
    QCOMPARE(settings->baud, 19200);
    // The line bytes hold data bits, parity and stop bits, in that order.
    QCOMPARE(int(settings->line[0]), 7);
    QCOMPARE(int(settings->line[1]), int(IO_PARITY_EVEN));
    QCOMPARE(int(settings->line[2]), 2);
    QVERIFY(settings->fd >= 0);
    // The link already holds an open port, and the device hands out that same descriptor.
    QCOMPARE(io_device_get_serial_fd(plc), settings->fd);
    QVERIFY(!io_device_get_tcp_link_info(plc));

    QVERIFY(!io_device_get_priv(plc));
    int block = 0;
    // The device stores just the pointer. The block is a local variable here, so it is taken out
    // again before the device is freed.
    io_device_set_priv(plc, &block);
    QCOMPARE(io_device_get_priv(plc), static_cast<void *>(&block));
    io_device_set_priv(plc, nullptr);
    QVERIFY(!io_device_get_priv(plc));

    io_link_t *tcp = zq_link_new_tcp("eth0", "192.168.1.20", 502, 300);
    QVERIFY(tcp);
    io_device_t *remote = zq_device_new(tcp, "remote", "vorda", "1", nullptr, nullptr);
    QCOMPARE(io_device_get_link_type(remote), int(IO_LINK_TCP_CLIENT));
    QCOMPARE(io_device_get_serial_fd(remote), -1);
    QVERIFY(!io_device_get_serial_link_info(remote));
    const io_tcp_link_info *server = io_device_get_tcp_link_info(remote);
    QVERIFY(server);
    // The text is turned into a number in host byte order: 192 is C0, 168 is A8, 1 is 01 and 20 is
    // 14.
    QCOMPARE(server->server_address, uint32_t(0xC0A80114));
    QCOMPARE(int(server->server_port), 502);
    QCOMPARE(io_device_get_device_info(remote, info), 1);
    QCOMPARE(QByteArray(info[IO_INFO_PARAMS]), QByteArray(""));

    // Three parts are refused, although inet_aton would accept such a short form.
    QVERIFY(!zq_link_new_tcp("bad", "192.168.1", 502, 300));
    QVERIFY(!zq_link_new_serial("COM9", "/nonexistent/ttyX", 9600, 8, IO_PARITY_NONE, 1, 100));

    // A device whose driver is not registered does not open.
    QCOMPARE(zq_device_open(remote), 0);
    QCOMPARE(zq_device_read(remote, 1, 0, 1, &block), -1);

    // A device freed by hand has to go before its link, since freeing a link frees the devices on
    // it.
    zq_device_free(remote);
    zq_link_free(tcp);
    zq_link_free(serial);       // frees plc too
    QCOMPARE(io_device_get_serial_fd(nullptr), -1);
    QVERIFY(!io_device_get_priv(nullptr));
}

void TestZqRunIo::driverRegistry()
{
    // Static because the registry keeps the pointer and makes no copy: the lookup below returns
    // this very address, so a record must outlive its registration.
    static const io_device_driver first = {IO_DEVICE_DRIVER_KIND, 1, "zq_test_drv", fakeOpen, fakeClose, nullptr,
                                           nullptr, nullptr, nullptr, fakeRead, nullptr};
    // The same keyword but no read function, so the two records differ in address and content.
    static const io_device_driver second = {IO_DEVICE_DRIVER_KIND, 1, "zq_test_drv", fakeOpen, fakeClose, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr};
    static const io_device_driver oldKind = {9, 1, "zq_old", nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr};
    // Other drivers may be registered already, so the later counts are compared with this one.
    int count = zq_driver_count();
    QCOMPARE(io_device_register_driver(&first, sizeof first), 1);
    QCOMPARE(zq_driver_find("zq_test_drv"), &first);
    QCOMPARE(io_device_register_driver(&oldKind, sizeof oldKind), 0);
    QCOMPARE(io_device_register_driver(&first, 44), 0);         // shorter than the record
    QCOMPARE(io_device_register_driver(nullptr, sizeof first), 0);
    QVERIFY(!zq_driver_find("zq_old"));
    // Only the first record was added; the three refused calls left the table as it was.
    QCOMPARE(zq_driver_count(), count + 1);

    // The runtime's way through a device: open, read under the link, close.
    Pty pty;
    // This link is built on a descriptor the caller opened and still owns, unlike one made from a
    // path.
    io_link_t *link = zq_link_new_serial_fd("COM2", pty.master, 100);
    io_device_t *device = zq_device_new(link, "d", "zq_test_drv", "1", "", "");
    QCOMPARE(zq_device_open(device), 1);
    QCOMPARE(zq_device_open(device), 0);                        // already open
    QCOMPARE(zq_device_read(device, 7, 0, 1, nullptr), -7);
    QCOMPARE(zq_device_write(device, 1, 0, 1, nullptr), -1);    // the driver has no write
    zq_device_close(device);
    // After closing, the read is refused before it reaches fakeRead, which would have given -7.
    QCOMPARE(zq_device_read(device, 7, 0, 1, nullptr), -1);

    // A record with a known keyword replaces the earlier one, so the count stays the same.
    QCOMPARE(io_device_register_driver(&second, sizeof second), 1);   // the same keyword again
    QCOMPARE(zq_driver_find("zq_test_drv"), &second);
    QCOMPARE(zq_driver_count(), count + 1);
    // The record is matched by address and not by keyword: the first one was replaced, so it can't
    // remove its successor.
    QCOMPARE(zq_driver_unregister(&first), 0);
    QCOMPARE(zq_driver_unregister(&second), 1);
    QVERIFY(!zq_driver_find("zq_test_drv"));
    // Frees the device too, so it has no call of its own.
    zq_link_free(link);
    QVERIFY(pty.master >= 0 && fcntl(pty.master, F_GETFD) >= 0);   // the caller's descriptor stays open
}

// No widgets are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestZqRunIo)
#include "tst_zqrun_io.moc"
