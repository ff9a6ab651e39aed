/*
 * Plays the scripted side of a socket exchange and keeps temporary files for the harnesses. An
 * input is cut into replies, start() moves them into a worker thread, and there serveReplies()
 * answers one request with one reply. The position in the replies belongs to that worker, so it
 * carries over from one connection of a listener to the next. Waits poll in steps of kStep and
 * test the stop flag, which keeps the join in stop() short. A scratch folder, scratch file or
 * listener that cannot be set up aborts the program, while a failure on a connection ends just
 * that connection.
 */
#include "fuzz_support.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fuzz {

namespace {

// Milliseconds a peer waits for a request before it gives up and ends the
// data: a reader that waits for more of a reply than it got sees the end
// soon instead of its own time-out.
constexpr int kRequestWait = 100;
// Step of the waits, so that stop() is seen soon.
constexpr int kStep = 5;

void removeScratch()
{
    const std::string &dir = scratchDir();
    std::string command = "rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "cannot remove %s\n", dir.c_str());
}

// Waits for fd to become readable; false at a time-out or on stop.
bool readable(int fd, const std::atomic<bool> &stop, int waitMs)
{
    pollfd p{fd, POLLIN, 0};
    // Counts steps, not elapsed time: a wait of 100 with a step of 5 makes at most 20 polls, and
    // an interrupted poll uses up a step.
    for (int waited = 0; waited < waitMs && !stop; waited += kStep) {
        int r = ::poll(&p, 1, kStep);
        // A hang-up or error also lands here, so the caller's recv must tell data from an end.
        if (r > 0)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
    }
    return false;
}

// True means every byte was handed to the socket; an empty reply succeeds without sending. There
// is no time limit of its own: a peer that stops reading holds the loop until stop is set.
bool writeAll(int fd, const Bytes &bytes, const std::atomic<bool> &stop)
{
    size_t done = 0;
    while (done < bytes.size() && !stop) {
        pollfd p{fd, POLLOUT, 0};
        int r = ::poll(&p, 1, kStep);
        if (r < 0 && errno != EINTR)
            return false;
        if (r <= 0)
            continue;
        // Without MSG_NOSIGNAL a closed peer would kill the process by SIGPIPE; MSG_DONTWAIT keeps
        // a full buffer from blocking past a stop.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return done == bytes.size();
}

} // namespace

const std::string &scratchDir()
{
    static const std::string dir = [] {
        const char *base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/pf-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated copy.
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (!mkdtemp(buffer.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return std::string(buffer.data());
    }();
    // Registered after dir is constructed: exit work runs in reverse order, so the string still
    // exists when removeScratch() reads it.
    static const bool registered = [] { return std::atexit(removeScratch) == 0; }();
    (void)registered;
    return dir;
}

std::string writeScratch(const std::string &name, const uint8_t *data, size_t size)
{
    const std::string path = scratchDir() + "/" + name;
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size && std::fwrite(data, 1, size, f) != size) {
        std::perror(path.c_str());
        std::abort();
    }
    std::fclose(f);
    return path;
}

// Empty parts are kept, so n separators give n + 1 parts and an empty input gives one empty part.
// For "a#~next~#b" (10 bytes) the match at 1 yields "a", start becomes 9, and the tail yields "b".
std::vector<Bytes> splitReplies(const uint8_t *data, size_t size)
{
    std::vector<Bytes> out;
    const size_t sep = sizeof kNextReply - 1;
    size_t start = 0;
    for (size_t i = 0; i + sep <= size;) {
        if (std::memcmp(data + i, kNextReply, sep) == 0) {
            out.emplace_back(data + start, data + i);
            i += sep;
            start = i;
        } else {
            ++i;
        }
    }
    out.emplace_back(data + start, data + size);
    return out;
}

uint8_t takeByte(const uint8_t *&data, size_t &size)
{
    if (size == 0)
        return 0;
    uint8_t b = data[0];
    ++data;
    --size;
    return b;
}

uint16_t takeU16(const uint8_t *&data, size_t &size)
{
    // Read in its own statement to fix the order: bytes 34 12 (hex) give 0x1234, a lone 34 gives
    // 0x0034.
    uint16_t low = takeByte(data, size);
    return uint16_t(low | (uint16_t(takeByte(data, size)) << 8));
}

void serveReplies(int fd, std::vector<Bytes> &replies, size_t &next, const std::atomic<bool> &stop)
{
    uint8_t request[4096];
    while (next < replies.size() && !stop) {
        if (!readable(fd, stop, kRequestWait))
            return;
        ssize_t n = ::recv(fd, request, sizeof request, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return;
        if (n < 0)
            continue;
        // The rest of a request that came in pieces is taken as well.
        while (::recv(fd, request, sizeof request, MSG_DONTWAIT) > 0) {
        }
        // next advances before the write, so a reply that fails midway is not offered to a later
        // connection.
        if (!writeAll(fd, replies[next++], stop))
            return;
    }
    ::shutdown(fd, SHUT_WR);
    // Reads away what still comes until the other side closes.
    while (readable(fd, stop, kRequestWait)) {
        // Closing a TCP socket with unread data can reset the connection and cost the reader
        // replies still under way.
        ssize_t n = ::recv(fd, request, sizeof request, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return;
    }
}

void PeerThread::stop()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void ReplyPeer::start(int fd, std::vector<Bytes> replies)
{
    run([this, fd, replies = std::move(replies)]() mutable {
        size_t next = 0;
        serveReplies(fd, replies, next, m_stop);
        ::close(fd);
    });
}

ListenerPeer::ListenerPeer()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listener, 16) != 0) {
        std::perror("listener");
        std::abort();
    }
    socklen_t len = sizeof a;
    // The port was left 0 for bind, so the chosen one has to be asked for.
    getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &len);
    m_port = ntohs(a.sin_port);
}

ListenerPeer::~ListenerPeer()
{
    // The worker uses m_listener, so it must be joined before the descriptor is closed.
    finish();
    ::close(m_listener);
}

void ListenerPeer::start(std::vector<Bytes> replies)
{
    run([this, replies = std::move(replies)]() mutable {
        size_t next = 0;
        while (!m_stop) {
            pollfd p{m_listener, POLLIN, 0};
            if (::poll(&p, 1, kStep) <= 0)
                continue;
            int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            serveReplies(fd, replies, next, m_stop);
            ::close(fd);
        }
    });
}

void ListenerPeer::finish()
{
    // With the worker joined, nobody else accepts. The queue is then emptied without waiting, so
    // that a later start() does not spend its replies on old connections.
    stop();
    for (;;) {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0)
            break;
        int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            break;
        ::close(fd);
    }
}

} // namespace fuzz
