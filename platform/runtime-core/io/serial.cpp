// Serial lines on any tty path.
#include "zqrun_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Opens a terminal as a raw serial line and moves bytes through its plain descriptor, which is the
// only state the calls share. serial_open turns the caller's numbers into termios settings, and
// the other calls take the descriptor it returns. Both serial_poll and a stalled serial_write wait
// through waitFor. serial_flush also accepts descriptors that are not terminals.
bool baudConstant(int baud, speed_t *out)
{
    static const struct {
        int baud;
        speed_t constant;
    } rates[] = {
        {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
        {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
        {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
    };
    for (const auto &rate : rates) {
        if (rate.baud == baud) {
            *out = rate.constant;
            return true;
        }
    }
    return false;
}

long long nowMs()
{
    // The monotonic clock keeps deadlines right when the system time is set.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Waits for the events on fd: >0 ready, 0 time-out, <0 error.
int waitFor(int fd, short events, int timeout)
{
    if (fd < 0)
        return -1;
    // The deadline is fixed once, so a wait restarted after a signal gets only the time left. A
    // zero or negative timeout polls once without blocking.
    long long deadline = nowMs() + (timeout > 0 ? timeout : 0);
    for (;;) {
        pollfd p{fd, events, 0};
        long long left = deadline - nowMs();
        int r = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            return 0;
        // The wanted event is tested first, so data still pending on a line that has hung up
        // counts as ready.
        if (p.revents & events)
            return 1;
        return -1;      // hang-up or error without data
    }
}

} // namespace

extern "C" {

int serial_open(const char *port, int baud, int parity, int data_bits, int stop_bits, int timeout)
{
    (void)timeout;
    speed_t speed;
    if (!port || !baudConstant(baud, &speed) || data_bits < 5 || data_bits > 8 || stop_bits < 1 || stop_bits > 2 ||
        parity < IO_PARITY_NONE || parity > IO_PARITY_EVEN)
        return -1;
    // Without O_NOCTTY the port could become the controlling terminal of the process.
    int fd = ::open(port, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    termios tio{};
    if (!isatty(fd) || tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return -1;
    }
    cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB);
    static const tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    // The range check above keeps the index within 0 to 3; 8 data bits give index 3, CS8.
    tio.c_cflag |= sizes[data_bits - 5];
    // PARENB alone means even parity; PARODD turns it into odd.
    if (parity != IO_PARITY_NONE)
        tio.c_cflag |= PARENB | (parity == IO_PARITY_ODD ? PARODD : 0);
    if (stop_bits == 2)
        tio.c_cflag |= CSTOPB;
    // With these two values a read blocks until at least one byte is there, then returns without
    // waiting for the buffer to fill.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, speed) != 0 || cfsetospeed(&tio, speed) != 0 || tcsetattr(fd, TCSANOW, &tio) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int serial_close(int fd)
{
    if (fd < 0)
        return 0;
    return ::close(fd) == 0 ? 1 : 0;
}

int serial_flush(int fd, int queue)
{
    if (fd < 0)
        return 0;
    // 3 clears both directions and 2 only the output; a value without bit 2 clears the input.
    int which = (queue & 3) == 3 ? TCIOFLUSH : (queue & 2) ? TCOFLUSH : TCIFLUSH;
    if (tcflush(fd, which) == 0)
        return 1;
    if (errno != ENOTTY && errno != EINVAL)
        return 0;
    // Not a terminal: throw away what is waiting to be read.
    if (queue & 1) {
        char scrap[512];
        for (;;) {
            ssize_t n = ::recv(fd, scrap, sizeof scrap, MSG_DONTWAIT);
            if (n > 0)
                continue;
            // recv works only on sockets. Other descriptors are polled with no wait before each
            // read, so that draining an empty one does not block.
            if (n < 0 && errno == ENOTSOCK) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) && ::read(fd, scrap, sizeof scrap) > 0)
                    continue;
            }
            break;
        }
    }
    return 1;
}

int serial_write(int fd, const void *data, int length)
{
    if (fd < 0 || length < 0 || (!data && length > 0))
        return -1;
    const char *p = static_cast<const char *>(data);
    int written = 0;
    while (written < length) {
        ssize_t n = ::write(fd, p + written, static_cast<size_t>(length - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // Each stall gets up to a second of its own. If the line stays busy, the bytes
                // already written are reported, or -1 when there are none.
                if (waitFor(fd, POLLOUT, 1000) > 0)
                    continue;
            }
            return written > 0 ? written : -1;
        }
        written += static_cast<int>(n);
    }
    return written;
}

int serial_poll(int fd, int timeout)
{
    return waitFor(fd, POLLIN, timeout);
}

int serial_read(int fd, void *buffer, int size)
{
    if (fd < 0 || !buffer || size <= 0)
        return -1;
    for (;;) {
        ssize_t n = ::read(fd, buffer, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        return n < 0 ? -1 : static_cast<int>(n);
    }
}

} // extern "C"
