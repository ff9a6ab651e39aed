/*
 * Plays the panel's side of four TCP services on the loopback address. The acceptor thread polls
 * the listening sockets and a wake pipe, and gives each accepted socket to a new thread, where
 * serve takes any pending script and runs the service's handler. The handler reads the request,
 * records it and replies through finish, or through sendBytes while a monitor connection goes on.
 * m_lock guards the configured answers, the records and the lists of threads and sockets, and
 * handlers let go of it before they send or receive. The listeners, ports and pipe are set before
 * the acceptor starts, so they are read without it.
 */
#include "fakepanel.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int ServerWait = 10000; // ms a connection of the panel waits for data

// Returns the listening socket and stores its port in *port; on failure it returns -1 and leaves
// *port as it was.
int listenLocal(int *port)
{
    int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
    addr.sin_port = 0;
    if (sock < 0 || ::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(sock, 16) != 0) {
        if (sock >= 0)
            ::close(sock);
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(sock, reinterpret_cast<sockaddr *>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return sock;
}

// Reads exactly count bytes, looping because TCP may deliver them in pieces. False on an error, a
// closed connection or a wait of ServerWait ms; that wait starts anew with each piece, so it
// limits silence and not the whole transfer.
bool receive(int sock, void *buffer, size_t count)
{
    char *p = static_cast<char *>(buffer);
    while (count > 0) {
        pollfd fd { sock, POLLIN, 0 };
        const int ready = ::poll(&fd, 1, ServerWait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::recv(sock, p, count, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        count -= size_t(n);
    }
    return true;
}

// A count of 0 succeeds without touching the socket, so a request with no payload does not wait
// for data.
bool receiveBytes(int sock, std::string &out, size_t count)
{
    out.assign(count, '\0');
    return count == 0 || receive(sock, &out[0], count);
}

// Gives up quietly when the peer is gone. MSG_NOSIGNAL turns a write to a closed connection into
// an error; without it SIGPIPE would end the test process.
void sendBytes(int sock, const std::string &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(sock, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += size_t(n);
    }
}

uint32_t be32(const unsigned char *p)
{
    // The bytes are widened before the shift, since a first byte of 0x80 or more would not fit a
    // signed int when shifted by 24. Example: 00 00 01 02 gives 258.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

std::string beBytes(uint32_t v)
{
    return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
}

// Least significant byte first, unlike the lengths and counts: 258 becomes 02 01 00 00. Just the
// monitor values are sent this way.
std::string leBytes(uint32_t v)
{
    return { char(v), char(v >> 8), char(v >> 16), char(v >> 24) };
}

// The start of each unscripted reply: one type byte, then the length, most significant byte first.
std::string head(int type, uint32_t length)
{
    return std::string(1, char(type)) + beBytes(length);
}

bool receiveHead(int sock, int *command, uint32_t *length)
{
    unsigned char bytes[5];
    if (!receive(sock, bytes, 5))
        return false;
    *command = bytes[0];
    *length = be32(bytes + 1);
    return true;
}

// A counted string at `offset` of `payload`; advances offset.
bool countedString(const std::string &payload, size_t &offset, std::string &text)
{
    if (payload.size() < offset + 4)
        return false;
    const uint32_t n = be32(reinterpret_cast<const unsigned char *>(payload.data() + offset));
    // The count includes a closing byte, so 0 is malformed. Example: the count 3 with "ab" and a
    // NUL gives "ab" and moves offset on by 7.
    if (n == 0 || payload.size() < offset + 4 + n)
        return false;
    text = payload.substr(offset + 4, n - 1);
    offset += 4 + n;
    return true;
}

// Same layout as in countedString, but read straight from the socket. The limit of 4096 is checked
// before the buffer is allocated.
bool receiveCounted(int sock, std::string &text)
{
    unsigned char count[4];
    if (!receive(sock, count, 4))
        return false;
    const uint32_t n = be32(count);
    if (n == 0 || n > 4096 || !receiveBytes(sock, text, n))
        return false;
    text.resize(n - 1);
    return true;
}

} // namespace

FakePanel::FakePanel()
{
    // The index is the Service value: m_listen, m_ports and m_scripts and the cast in acceptLoop
    // all rely on the order of that enum.
    for (int i = 0; i < 4; ++i)
        m_listen[size_t(i)] = listenLocal(&m_ports[size_t(i)]);
    if (::pipe2(m_wake, O_CLOEXEC) != 0)
        m_wake[0] = m_wake[1] = -1;
    // Started last, because acceptLoop reads the listeners and the pipe at once, and it uses
    // members declared after m_acceptor.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

FakePanel::~FakePanel()
{
    {
        // Flag and shutdowns share one lock: a socket is either listed already and shut down here,
        // which ends a handler's wait for data, or acceptLoop sees m_stopping and closes it.
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        for (int sock : m_openSockets)
            ::shutdown(sock, SHUT_RDWR);
    }
    const char stop = 1;
    if (::write(m_wake[1], &stop, 1) < 0) {
        // The acceptor also ends when its poll fails.
    }
    // After this join no connection thread can be added, so the list taken below is complete.
    m_acceptor.join();
    std::vector<std::thread> connections;
    {
        // The threads are moved out and joined without the lock, because serve needs it to finish;
        // joining while holding it would deadlock.
        std::lock_guard<std::mutex> guard(m_lock);
        connections.swap(m_connections);
    }
    for (std::thread &connection : connections)
        connection.join();
    for (int sock : m_listen) {
        if (sock >= 0)
            ::close(sock);
    }
    ::close(m_wake[0]);
    ::close(m_wake[1]);
}

PanelServiceSettings FakePanel::settings() const
{
    PanelServiceSettings s;
    s.filePort = m_ports[FileService];
    s.probePort = m_ports[ProbeService];
    s.monitorPort = m_ports[MonitorService];
    s.clockPort = m_ports[ClockService];
    s.receiveTimeout = 1;
    s.connectTimeout = 2;
    s.probeInterval = 5;
    s.panelProbes = 21;
    s.flashProbes = 31;
    s.flashDelay = 5;
    return s;
}

void FakePanel::setModel(const std::string &model)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_model = model;
}

void FakePanel::setPutStatus(int status)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_putStatus = status;
}

void FakePanel::setPanelFile(const std::string &path, const std::string &content)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_files[path] = content;
}

void FakePanel::removePanelFile(const std::string &path)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_files.erase(path);
}

std::string FakePanel::panelFile(const std::string &path) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_files.find(path);
    return it == m_files.end() ? std::string() : it->second;
}

// Replaces what is left of an earlier pattern: 3 gives "nnn", and 0 or a negative number gives an
// empty pattern, so that probes are answered.
void FakePanel::refuseProbes(int n)
{
    setProbePattern(std::string(size_t(std::max(0, n)), 'n'));
}

void FakePanel::setProbePattern(const std::string &pattern)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_probePattern = pattern;
}

void FakePanel::setMonitorReply(uint8_t status, const std::array<uint32_t, 6> &values)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_monitorStatus = status;
    m_monitorValues = values;
}

void FakePanel::setClockStatus(int status)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_clockStatus = status;
}

// Holds one script per service; a second call before the next connection replaces the first.
void FakePanel::script(Service service, const std::string &reply, After after)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_scripts[service] = { true, reply, after };
}

std::vector<std::string> FakePanel::events() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_events;
}

std::vector<FakePanel::Put> FakePanel::puts() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_puts;
}

std::vector<std::vector<uint8_t>> FakePanel::clockFrames() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_clockFrames;
}

int FakePanel::monitorConnections() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_monitorConnections;
}

// Leaves the monitor connection count, the configured answers and pending scripts alone.
// waitForEvents counts from zero again afterwards.
void FakePanel::clearEvents()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.clear();
    m_puts.clear();
    m_clockFrames.clear();
}

bool FakePanel::waitForEvents(size_t count, int ms) const
{
    std::unique_lock<std::mutex> guard(m_lock);
    // The condition is tested before the first wait, so events recorded before the call count too.
    // The lock is released while waiting, which lets record add more.
    return m_changed.wait_for(guard, std::chrono::milliseconds(ms), [&] { return m_events.size() >= count; });
}

int FakePanel::unusedPort()
{
    int port = 0;
    const int sock = listenLocal(&port);
    ::close(sock);
    return port;
}

void FakePanel::record(const std::string &event)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_events.push_back(event);
    m_changed.notify_all();
}

// Copies and clears under one lock, so that two connections arriving together cannot both get the
// same script.
FakePanel::Script FakePanel::takeScript(Service service)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Script script = m_scripts[service];
    m_scripts[service] = Script();
    return script;
}

void FakePanel::acceptLoop()
{
    for (;;) {
        pollfd fds[5];
        for (int i = 0; i < 4; ++i)
            fds[i] = { m_listen[size_t(i)], POLLIN, 0 };
        fds[4] = { m_wake[0], POLLIN, 0 };
        const int ready = ::poll(fds, 5, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        // Anything on the pipe means stop; the byte is not read.
        if (ready < 0 || fds[4].revents)
            return;
        for (int i = 0; i < 4; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            // Close-on-exec keeps programs started by a test from inheriting the socket, which
            // would hold the connection open after it is closed here.
            const int sock = ::accept4(m_listen[size_t(i)], nullptr, nullptr, SOCK_CLOEXEC);
            if (sock < 0)
                continue;
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_stopping) {
                ::close(sock);
                continue;
            }
            // Listed before its thread starts, so serve finds the entry to remove. The thread
            // itself stays in m_connections until the destructor joins it.
            m_openSockets.push_back(sock);
            m_connections.emplace_back([this, i, sock] { serve(Service(i), sock); });
        }
    }
}

void FakePanel::serve(Service service, int sock)
{
    // Taken before the request is read, so a connection that sends a malformed request or nothing
    // uses up the script as well.
    const Script script = takeScript(service);
    switch (service) {
    case FileService:
        serveFile(sock, script);
        break;
    case ProbeService:
        serveProbe(sock, script);
        break;
    case MonitorService:
        serveMonitor(sock, script);
        break;
    case ClockService:
        serveClock(sock, script);
        break;
    }
    // Removal and close share the lock: once closed, the number may be given to another
    // descriptor, which the destructor must not shut down by mistake.
    std::lock_guard<std::mutex> guard(m_lock);
    m_openSockets.erase(std::remove(m_openSockets.begin(), m_openSockets.end(), sock), m_openSockets.end());
    ::close(sock);
}

void FakePanel::finish(int sock, const Script &script, const std::string &reply)
{
    sendBytes(sock, script.set ? script.reply : reply);
    if (script.set && script.after == SilentAfter) {
        // Stay connected without a word until the designer gives up.
        char byte;
        // Discards what arrives; it also ends after ServerWait ms of silence or when the
        // destructor shuts the socket down.
        while (receive(sock, &byte, 1)) {
        }
    }
}

// Serves one request per connection. A malformed or oversized one, or an unknown command, ends it
// with no reply and no event.
void FakePanel::serveFile(int sock, Script script)
{
    int command = 0;
    uint32_t length = 0;
    std::string payload;
    if (!receiveHead(sock, &command, &length) || length > 4096 || !receiveBytes(sock, payload, length))
        return;
    if (command == 1) {
        record("model");
        std::string model;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            model = m_model;
        }
        // Counts the closing NUL: "PF-T7" gives 6, and the head's length is 4 + 6 = 10.
        const uint32_t n = uint32_t(model.size() + 1);
        finish(sock, script, head(1, 4 + n) + beBytes(n) + model + std::string(1, '\0'));
    } else if (command == 2) {
        Put put;
        size_t offset = 0;
        unsigned char flag = 0;
        unsigned char size[4];
        // The head's length covers just name and folder, which must fill the payload exactly.
        // Flag, password, size and content follow it and are read in that order.
        if (!countedString(payload, offset, put.name) || !countedString(payload, offset, put.folder)
            || offset != payload.size() || !receive(sock, &flag, 1) || !receiveCounted(sock, put.password)
            || !receive(sock, size, 4) || !receiveBytes(sock, put.content, be32(size)))
            return;
        put.flag = flag;
        int status;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Stored before the event is recorded, so a test woken by waitForEvents finds the
            // entry in puts(). The content does not go into m_files, so a later get does not
            // return it.
            m_puts.push_back(put);
            status = m_putStatus;
        }
        record("put " + put.folder + "/" + put.name);
        finish(sock, script, head(2, 1) + std::string(1, char(status)));
    } else if (command == 3) {
        size_t offset = 0;
        std::string path;
        if (!countedString(payload, offset, path))
            return;
        bool found;
        std::string content;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            auto it = m_files.find(path);
            found = it != m_files.end();
            if (found)
                content = it->second;
        }
        // Recorded before the reply goes out, so a client that has its answer can rely on the
        // event being there. The reply's head counts just the status byte; for a file that exists,
        // size and content come after it.
        record("get " + path);
        if (found)
            finish(sock, script, head(3, 1) + std::string(1, '\1') + beBytes(uint32_t(content.size())) + content);
        else
            finish(sock, script, head(3, 1) + std::string(1, '\0'));
    }
}

void FakePanel::serveProbe(int sock, Script script)
{
    int command = 0;
    uint32_t length = 0;
    if (!receiveHead(sock, &command, &length))
        return;
    bool refuse;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // A script takes precedence and leaves the pattern untouched. With "ny" the first probe is
        // refused and leaves "y", the second is answered and leaves the pattern empty.
        refuse = !script.set && !m_probePattern.empty() && m_probePattern[0] == 'n';
        if (!script.set && !m_probePattern.empty())
            m_probePattern.erase(0, 1);
    }
    record("probe");
    // A refused probe is recorded too, but gets no bytes: returning lets serve close the
    // connection.
    if (!refuse)
        finish(sock, script, head(2, 1) + std::string(1, '\0'));
}

void FakePanel::serveMonitor(int sock, Script script)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_monitorConnections;
    }
    // One connection carries many polls. It ends on command 2, a malformed request, a closed
    // connection or ServerWait ms of silence; other commands count as a poll.
    for (;;) {
        int command = 0;
        uint32_t length = 0;
        std::string payload;
        if (!receiveHead(sock, &command, &length) || length > 4096 || !receiveBytes(sock, payload, length))
            return;
        if (command == 2) {
            record("close monitor");
            return;
        }
        record("poll");
        std::string reply;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // 25 is the status byte plus six values of 4 bytes. The reply is built under the lock,
            // so status and values come from the same setMonitorReply call.
            reply = head(1, 25) + std::string(1, char(m_monitorStatus));
            for (uint32_t value : m_monitorValues)
                reply += leBytes(value);
        }
        // A script answers the first poll and then ends the connection, instead of going on with
        // the configured values.
        if (script.set) {
            finish(sock, script, reply);
            return;
        }
        sendBytes(sock, reply);
    }
}

void FakePanel::serveClock(int sock, Script script)
{
    int command = 0;
    uint32_t length = 0;
    std::string payload;
    if (!receiveHead(sock, &command, &length) || length > 4096 || !receiveBytes(sock, payload, length))
        return;
    // Rebuilds the request as it came over the wire, head included: a payload of 7 bytes gives a
    // frame of 1 + 4 + 7 = 12.
    std::vector<uint8_t> frame { uint8_t(command) };
    for (char c : beBytes(length) + payload)
        frame.push_back(uint8_t(c));
    int status;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_clockFrames.push_back(frame);
        status = m_clockStatus;
    }
    record("clock");
    finish(sock, script, head(1, 1) + std::string(1, char(status)));
}
