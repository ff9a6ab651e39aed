#include "monitorlink.h"

#include "lebytes.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <new>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace monitor {

namespace {

void putLE32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(v >> shift));
}

uint32_t getBE32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A frame of the given type around the payload.
std::vector<uint8_t> frame(uint8_t type, const std::vector<uint8_t> &payload)
{
    const uint32_t n = uint32_t(payload.size());
    std::vector<uint8_t> out(payload.size() + 5);
    out[0] = type;
    out[1] = uint8_t(n >> 24);
    out[2] = uint8_t(n >> 16);
    out[3] = uint8_t(n >> 8);
    out[4] = uint8_t(n);
    std::copy(payload.begin(), payload.end(), out.begin() + 5);
    return out;
}

void appendName(std::vector<uint8_t> &out, const std::string &name)
{
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
}

// Waits until the socket is ready for the events, at most timeoutMs (below 0
// without limit); false at the time-out, a failure or once cancel is
// readable.
bool waitFor(int sock, short events, int timeoutMs, int cancel)
{
    pollfd p[2] = { { sock, events, 0 }, { cancel, POLLIN, 0 } };
    const nfds_t n = cancel >= 0 ? 2 : 1;
    for (;;) {
        const int r = ::poll(p, n, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0 && p[1].revents == 0 && p[0].revents != 0;
    }
}

// Receives into buffer until count bytes came or a wait failed; answers how
// many came.
size_t receiveSome(int sock, uint8_t *buffer, size_t count, int timeout, int cancel)
{
    size_t got = 0;
    while (got < count) {
        if (!waitFor(sock, POLLIN, timeout * 1000, cancel))
            break;
        const ssize_t n = ::recv(sock, buffer + got, count - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return got;
}

// Receives, without waiting, at most count bytes that have arrived (into
// buffer, or dropped when it is null); answers how many.
size_t takeArrived(int sock, uint8_t *buffer, size_t count)
{
    uint8_t scrap[512];
    size_t got = 0;
    while (got < count) {
        uint8_t *to = buffer ? buffer + got : scrap;
        const size_t want = buffer ? count - got : std::min(count - got, sizeof scrap);
        const ssize_t n = ::recv(sock, to, want, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return got;
}

bool hasArrived(int sock)
{
    uint8_t byte;
    ssize_t n;
    do
        n = ::recv(sock, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    while (n < 0 && errno == EINTR);
    return n > 0;
}

// The length of the space character that the text has at `at` (forwards)
// or that ends before `at` (backwards); 0 for none. Spaces are those of the
// Unicode separator classes, the C control blanks and U+0085.
size_t spaceAt(const std::string &text, size_t at, bool backwards)
{
    static const char *const kSpaces[] = {
        " ", "\t", "\n", "\v", "\f", "\r", "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\x80",
        "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86",
        "\xE2\x80\x87", "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9",
        "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80",
    };
    for (const char *space : kSpaces) {
        const size_t n = std::strlen(space);
        if (backwards ? at >= n && text.compare(at - n, n, space) == 0 : text.compare(at, n, space) == 0)
            return n;
    }
    return 0;
}

} // namespace

ScanPeriodText readScanPeriod(const std::string &text)
{
    size_t begin = 0, end = text.size();
    for (size_t n; begin < end && (n = spaceAt(text, begin, false)) > 0;)
        begin += n;
    for (size_t n; end > begin && (n = spaceAt(text, end, true)) > 0;)
        end -= n;
    size_t at = begin;
    const bool negative = at < end && text[at] == '-';
    if (at < end && (text[at] == '-' || text[at] == '+'))
        ++at;
    ScanPeriodText read;
    if (at == end) {
        read.refusal = kNotAnInteger;
        return read;
    }
    // Counted as a negative number, so that the lowest one fits as well.
    int64_t value = 0;
    for (; at < end; ++at) {
        const char c = text[at];
        if (c < '0' || c > '9' || value < int64_t(INT32_MIN)) {
            read.refusal = kNotAnInteger;
            return read;
        }
        value = value * 10 - (c - '0');
    }
    if (!negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX) {
        read.refusal = kNotAnInteger;
        return read;
    }
    read.period = int32_t(value);
    if (read.period < kMinScanPeriod)
        read.refusal = kScanPeriodTooShort;
    return read;
}

int connectTo(const char *address, int port, int connectTimeout, int cancel)
{
    int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        std::fputs("create sock error!\n", stderr);
        return -1;
    }
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    bool ok = address && inet_pton(AF_INET, address, &addr.sin_addr) == 1;
    if (ok) {
        // Connect without blocking, so that an absent panel is given up
        // after the connect time-out.
        int flags = fcntl(sock, F_GETFL);
        fcntl(sock, F_SETFL, flags | O_NONBLOCK);
        int r = ::connect(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        if (r != 0 && errno == EINPROGRESS) {
            int err = 0;
            socklen_t len = sizeof err;
            ok = waitFor(sock, POLLOUT, connectTimeout * 1000, cancel)
                && getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
        } else {
            ok = r == 0;
        }
        fcntl(sock, F_SETFL, flags);
    }
    if (!ok) {
        std::fputs("can't connect to server!\n", stderr);
        ::close(sock);
        return -1;
    }
    return sock;
}

void closeSocket(int sock)
{
    if (sock >= 0)
        ::close(sock);
}

bool sendAll(int sock, const void *data, size_t count, int cancel)
{
    // With a canceller the send itself never blocks: room in a full queue
    // is waited for together with the canceller.
    const int flags = MSG_NOSIGNAL | (cancel >= 0 ? MSG_DONTWAIT : 0);
    const char *p = static_cast<const char *>(data);
    while (count > 0) {
        ssize_t n = ::send(sock, p, count, flags);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (cancel >= 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(sock, POLLOUT, -1, cancel))
                continue;
            return false;
        }
        p += n;
        count -= size_t(n);
    }
    return true;
}

bool receiveExactly(int sock, void *buffer, size_t count, int timeout, int cancel)
{
    return receiveSome(sock, static_cast<uint8_t *>(buffer), count, timeout, cancel) == count;
}

size_t receiveUpTo(int sock, void *buffer, size_t count, int timeout, int cancel)
{
    return receiveSome(sock, static_cast<uint8_t *>(buffer), count, timeout, cancel);
}

void swapDoubleWords(uint8_t *p)
{
    uint8_t low[4];
    std::memcpy(low, p, 4);
    std::memmove(p, p + 4, 4);
    std::memcpy(p + 4, low, 4);
}

RungCell rungCell(const std::vector<uint8_t> &cells, int rows, int row, int column)
{
    const size_t at = (size_t(column) * size_t(rows) + size_t(row)) * 6;
    RungCell c {};
    if (at + 6 <= cells.size()) {
        c.value = int32_t(le32(&cells[at]));
        c.powerIn = cells[at + 4];
        c.powerOut = cells[at + 5];
    }
    return c;
}

// ---------------------------------------------------------------------------

// The head a request expects: the reply's type and length; a rung state may
// instead come as a status reply of its own length.
struct Connection::Expected {
    uint8_t type;
    uint64_t length;
    bool statusReplies;
};

void Connection::adopt(int sock)
{
    close();
    m_sock = sock;
}

void Connection::close()
{
    closeSocket(m_sock);
    m_sock = -1;
    m_owed = 0;
    m_lost = false;
    m_ahead.clear();
}

bool Connection::cancelled() const
{
    pollfd p { m_cancel, POLLIN, 0 };
    return m_cancel >= 0 && ::poll(&p, 1, 0) > 0;
}

// Before a request: nothing goes out once the canceller is readable. What
// has arrived since the last reply is dropped, as far as that reply owed
// it; more than it owed puts the connection out of step. Then the request
// goes out whole.
bool Connection::begin(const std::vector<uint8_t> &request)
{
    if (m_sock < 0 || m_lost || cancelled())
        return false;
    m_ahead.clear();
    m_owed -= takeArrived(m_sock, nullptr, m_owed);
    if (hasArrived(m_sock) || !sendAll(m_sock, request.data(), request.size(), m_cancel)) {
        lose();
        return false;
    }
    return true;
}

// Receives the head of the reply. The bytes the last reply still owes may
// come first, all of them, some or none. The places where they may end are
// tried nearest first, each with only the bytes it needs: a head there must
// have the type and length expected or, for a rung state, be read as the
// client reads one, the status before the length: a status other than 0
// makes a status reply whatever its length, and a 0 with a length of 1 a
// reply that ends with its status. Such a head counts no more than the
// connection can owe, so that bytes that only look like a head are not
// taken for one. After the last owed byte the head is taken as it comes.
// So the bytes waited for are always bytes the panel sends: those in front
// of the true head, and the head with its status.
bool Connection::receiveHead(int timeout, const Expected &expected, uint8_t &type, uint32_t &length)
{
    const size_t late = m_owed;
    m_owed = 0;
    std::vector<uint8_t> w;
    const auto fill = [&](size_t n) {
        const size_t had = w.size();
        if (had >= n)
            return true;
        w.resize(n);
        const size_t got = receiveSome(m_sock, w.data() + had, n - had, timeout, m_cancel);
        w.resize(had + got);
        return w.size() == n;
    };
    for (size_t at = 0;; ++at) {
        if (!fill(at + 5))
            return false;
        const uint8_t t = w[at];
        const uint32_t n = getBE32(&w[at + 1]);
        bool head = at == late;
        if (!head && t == expected.type) {
            if (n == expected.length) {
                head = true;
            } else if (expected.statusReplies && n >= 1 && n - 1 <= kOwedMax) {
                if (!fill(at + 6))
                    return false;
                head = w[at + 5] != 0 || n == 1;
            }
        }
        if (head) {
            type = t;
            length = n;
            m_ahead.assign(w.begin() + long(at) + 5, w.end());
            return true;
        }
    }
}

bool Connection::receive(uint8_t *buffer, size_t count, int timeout, size_t *got)
{
    const size_t ahead = std::min(count, m_ahead.size());
    if (ahead > 0) {
        std::memcpy(buffer, m_ahead.data(), ahead);
        m_ahead.erase(m_ahead.begin(), m_ahead.begin() + long(ahead));
    }
    const size_t n = ahead + receiveSome(m_sock, buffer + ahead, count - ahead, timeout, m_cancel);
    if (got)
        *got = n;
    return n == count;
}

void Connection::finish(size_t left)
{
    m_owed = left - takeArrived(m_sock, nullptr, left);
    if (m_owed > kOwedMax)
        lose();
}

void Connection::brokeOff(size_t left)
{
    // A wait cut short by the canceller says nothing of the panel.
    if (left > kOwedMax || cancelled())
        lose();
    else
        m_owed = left;
}

int Connection::readDatabaseBlock(int timeout, rtdb_database_t &db)
{
    if (!db.receiveAllocated || db.receive.size() != db.blockSize())
        return SystemError;
    std::vector<uint8_t> payload;
    appendName(payload, db.name);
    if (!begin(frame(1, payload)))
        return CommunicationError;
    uint8_t type;
    uint32_t length;
    if (!receiveHead(timeout, { 1, db.blockSize(), false }, type, length) || type != 1 || length != db.blockSize()) {
        lose();
        return CommunicationError;
    }
    size_t got = 0;
    if (!receive(db.receive.data(), db.receive.size(), timeout, &got)) {
        brokeOff(length - got);
        return CommunicationError;
    }
    return Success;
}

int Connection::readRungState(const RungRequest &request, std::vector<uint8_t> &cells, int timeout)
{
    if (request.rows < 0 || request.columns < 0)
        return SystemError;
    const uint64_t cellBytes = 6ull * uint64_t(request.rows) * uint64_t(request.columns);
    std::vector<uint8_t> payload;
    appendName(payload, request.section.substr(0, kRungNameMax));
    appendName(payload, request.rung.substr(0, kRungNameMax));
    putLE32(payload, uint32_t(request.rows));
    putLE32(payload, uint32_t(request.columns));
    if (!begin(frame(9, payload)))
        return CommunicationError;
    uint8_t type, status;
    uint32_t length;
    if (!receiveHead(timeout, { 9, cellBytes + 6, true }, type, length) || type != 9) {
        lose();
        return CommunicationError;
    }
    if (length == 0 || !receive(&status, 1, timeout)) {
        length == 0 ? lose() : brokeOff(length);
        return CommunicationError;
    }
    // A status reply ends with its status: what else its length counts is
    // never waited for.
    if (status != 0) {
        finish(length - 1);
        return status == 1 ? RungMissing : status == 2 ? RungNotRunning : SystemError;
    }
    if (uint64_t(length) != cellBytes + 6) {
        // No rung state of the size asked for. A reply that ends with its
        // status leaves the stream in step; the rest of a longer one cannot
        // be trusted.
        if (length > 1)
            lose();
        return CommunicationError;
    }
    bool allocated = cellBytes <= kRungCellsMax;
    if (allocated) {
        try {
            cells.resize(size_t(cellBytes));
        } catch (const std::bad_alloc &) {
            allocated = false;
        }
    }
    if (!allocated) {
        brokeOff(length - 1);
        return SystemError;
    }
    size_t got = 0;
    if (!receive(cells.data(), cells.size(), timeout, &got)) {
        brokeOff(length - 1 - got);
        return CommunicationError;
    }
    // The length counts five bytes beyond the status and the cells. Some
    // panels send them, others stop after the cells: they are never waited
    // for.
    finish(length - 1 - size_t(cellBytes));
    return Success;
}

int Connection::setVariable(const char *qualifiedName, const void *value, size_t size, int type, int timeout)
{
    if (!qualifiedName || (size && !value))
        return 0;
    std::vector<uint8_t> work(static_cast<const uint8_t *>(value), static_cast<const uint8_t *>(value) + size);
    if (type == RTDB_DOUBLE && work.size() >= 8)
        swapDoubleWords(work.data());
    std::vector<uint8_t> payload;
    appendName(payload, qualifiedName);
    payload.insert(payload.end(), work.begin(), work.end());
    if (!begin(frame(3, payload)))
        return 0;
    uint8_t replyType, status;
    uint32_t length;
    if (!receiveHead(timeout, { 3, 1, false }, replyType, length) || replyType != 3 || length != 1) {
        lose();
        return 0;
    }
    if (!receive(&status, 1, timeout)) {
        brokeOff(1);
        return 0;
    }
    return status == 1 ? 1 : 0;
}

// ---------------------------------------------------------------------------

Link::Link()
{
    if (::pipe2(m_cancel, O_CLOEXEC | O_NONBLOCK) != 0)
        m_cancel[0] = m_cancel[1] = -1;
    m_connection.setCancel(m_cancel[0]);
}

Link::~Link()
{
    abort();
    wait();
    m_connection.close();
    closeSocket(m_cancel[0]);
    closeSocket(m_cancel[1]);
}

void Link::setSettings(const LinkSettings &settings)
{
    std::lock_guard<std::mutex> g(m_settingsLock);
    m_settings = settings;
    m_settings.address[sizeof m_settings.address - 1] = '\0';
    m_wake.notify_all();
}

LinkSettings Link::settings() const
{
    std::lock_guard<std::mutex> g(m_settingsLock);
    return m_settings;
}

int Link::socket() const
{
    std::lock_guard<std::mutex> g(m_socketLock);
    return m_socket;
}

bool Link::isRunning() const
{
    return settings().running != 0;
}

void Link::start(Cycle cycle, CycleFinished finished, LoopEnded ended)
{
    abort();
    wait();
    // The waits of the new run are not cut short. The canceller is emptied
    // only once no exchange is in progress: one that the abort has not yet
    // reached sees it still, and fails, however late it comes to wait.
    {
        std::lock_guard<std::mutex> g(m_exchange);
        uint8_t scrap[64];
        while (m_cancel[0] >= 0 && ::read(m_cancel[0], scrap, sizeof scrap) > 0) {
        }
    }
    {
        std::lock_guard<std::mutex> g(m_settingsLock);
        m_settings.running = 1;
    }
    m_thread = std::thread(&Link::loop, this, std::move(cycle), std::move(finished), std::move(ended));
}

void Link::stop()
{
    std::lock_guard<std::mutex> g(m_settingsLock);
    m_settings.running = 0;
    m_wake.notify_all();
}

void Link::abort()
{
    stop();
    if (m_cancel[1] >= 0) {
        const uint8_t byte = 1;
        ssize_t n;
        do
            n = ::write(m_cancel[1], &byte, 1);
        while (n < 0 && errno == EINTR);
    }
}

void Link::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void Link::pause(int32_t scanPeriod)
{
    // However short the period in the settings, the panel gets a rest
    // between two cycles.
    std::unique_lock<std::mutex> g(m_settingsLock);
    m_wake.wait_for(g, std::chrono::milliseconds(scanPause(scanPeriod)), [this] { return m_settings.running == 0; });
}

int Link::exchange(const std::function<int(Connection &)> &f, int none)
{
    std::lock_guard<std::mutex> g(m_exchange);
    return m_connection.isOpen() ? f(m_connection) : none;
}

void Link::setConnection(int sock)
{
    {
        std::lock_guard<std::mutex> g(m_exchange);
        if (sock >= 0)
            m_connection.adopt(sock);
        else
            m_connection.close();
    }
    std::lock_guard<std::mutex> g(m_socketLock);
    m_socket = sock;
}

void Link::adopt(int sock)
{
    setConnection(sock);
}

void Link::loop(Cycle cycle, CycleFinished finished, LoopEnded ended)
{
    bool connected = false;
    for (;;) {
        const LinkSettings s = settings();
        if (!s.running)
            break;
        if (!connected) {
            const int sock = connectTo(s.address, port, connectTimeout, m_cancel[0]);
            setConnection(sock);
            connected = sock >= 0;
            if (!connected) {
                if (finished)
                    finished(NoConnection);
                pause(s.scanPeriod);
                continue;
            }
        }
        const int result = cycle(*this);
        if (result != Success) {
            setConnection(-1);
            connected = false;
        }
        if (finished)
            finished(result);
        pause(s.scanPeriod);
    }
    setConnection(-1);
    if (ended)
        ended();
}

int Link::setVariable(const char *qualifiedName, const void *value, size_t size, int type)
{
    const int timeout = setVariableTimeout;
    return exchange([&](Connection &c) { return c.setVariable(qualifiedName, value, size, type, timeout); }, 0);
}

int pollDatabases(Link &link)
{
    const int timeout = link.settings().receiveTimeout;
    rtdb_list_t &list = rtdb_databases();
    for (auto &db : list) {
        if (db->blockSize() == 0)
            continue;
        const int r = link.exchange([&](Connection &c) { return c.readDatabaseBlock(timeout, *db); });
        if (r != Success)
            return r;
    }
    for (auto &db : list) {
        if (db->blockSize() == 0)
            continue;
        // Aliases and groups share the bytes of a double: each double is
        // swapped once, at the first variable of its offset.
        int64_t lastSwapped = -1;
        for (auto &v : db->variables) {
            if (v->type != RTDB_DOUBLE || !v->addr || int64_t(v->addr->offset) <= lastSwapped)
                continue;
            if (uint64_t(v->addr->offset) + 8 <= db->receive.size())
                swapDoubleWords(db->receive.data() + v->addr->offset);
            lastSwapped = v->addr->offset;
        }
        std::lock_guard<std::mutex> g(db->lock);
        std::memcpy(db->block.data(), db->receive.data(), db->block.size());
    }
    return Success;
}

int setDataValue(Link &link, const rtdb_data_t &data)
{
    std::vector<uint8_t> value;
    if (!data.db || !rtdb_read_value(data, value))
        return 0;
    const std::string name = data.db->name + "." + data.name;
    return link.setVariable(name.c_str(), value.data(), value.size(), data.type);
}

} // namespace monitor
