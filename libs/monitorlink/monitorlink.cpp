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

bool waitFor(int sock, short events, int timeoutMs);

// Most bytes dropped before one request, so that a peer that keeps sending
// cannot hold the exchange.
constexpr size_t kPendingMax = 64 * 1024;

// Receives, without waiting, at most count bytes that have arrived; with
// peek they stay on the connection. Answers how many.
size_t takeArrived(int sock, uint8_t *buffer, size_t count, bool peek)
{
    size_t got = 0;
    while (got < count) {
        const ssize_t n = ::recv(sock, buffer + got, count - got, MSG_DONTWAIT | (peek ? MSG_PEEK : 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || peek)
            return got + size_t(std::max<ssize_t>(n, 0));
        got += size_t(n);
    }
    return got;
}

// Drops what the connection holds before a request: bytes that a reply's
// length counted and that arrived only after the reply was taken. Never
// waits; what is dropped is no longer owed.
void dropPending(int sock, size_t *owed)
{
    uint8_t scrap[512];
    size_t dropped = 0;
    while (dropped < kPendingMax) {
        const size_t n = takeArrived(sock, scrap, sizeof scrap, false);
        if (n == 0)
            break;
        dropped += n;
    }
    if (owed)
        *owed -= std::min(*owed, dropped);
}

// Receives the type byte and the length of the reply expected as (type,
// length). Bytes still owed by the previous reply may come first: while the
// five bytes at hand are not that head, the first of them is taken as one
// of them and dropped, at most as many as are owed. A rung-state reply with
// the status 1 or 2 may declare another length (its cells are never read):
// it is taken as it comes unless the head expected is found among the bytes
// that have arrived. Afterwards nothing is owed.
bool receiveReplyHead(int sock, int timeout, uint8_t expectedType, uint64_t expectedLength, size_t *owed,
                      bool statusReplies, uint8_t &type, uint32_t &length)
{
    uint8_t w[5 + 5 + 1];
    if (!receiveExactly(sock, w, 5, timeout))
        return false;
    size_t late = owed ? std::min<size_t>(*owed, 5) : 0;
    if (owed)
        *owed = 0;
    const auto headAt = [&](size_t k) { return w[k] == expectedType && getBE32(w + k + 1) == expectedLength; };
    if (late > 0 && !headAt(0)) {
        // What has arrived behind the five bytes: the head may be there.
        const size_t seen = takeArrived(sock, w + 5, late + 1, true);
        size_t found = 0;
        for (size_t k = 1; k <= late && k <= seen && !found; ++k)
            if (headAt(k))
                found = k;
        if (found) {
            uint8_t scrap[5];
            if (takeArrived(sock, scrap, found, false) != found)
                return false;
            std::memmove(w, w + found, 5);
            late = 0;
        } else if (statusReplies && w[0] == expectedType && seen > 0 && (w[5] == 1 || w[5] == 2)) {
            late = 0;
        }
    }
    for (; late > 0 && !headAt(0); --late) {
        std::memmove(w, w + 1, 4);
        if (!receiveExactly(sock, w + 4, 1, timeout))
            return false;
    }
    type = w[0];
    length = getBE32(w + 1);
    return true;
}

bool waitFor(int sock, short events, int timeoutMs)
{
    pollfd p { sock, events, 0 };
    for (;;) {
        int r = ::poll(&p, 1, timeoutMs);
        if (r < 0 && errno == EINTR)
            continue;
        return r > 0;
    }
}

} // namespace

int connectTo(const char *address, int port, int connectTimeout)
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
            ok = waitFor(sock, POLLOUT, connectTimeout * 1000)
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

bool sendAll(int sock, const void *data, size_t count)
{
    const char *p = static_cast<const char *>(data);
    while (count > 0) {
        ssize_t n = ::send(sock, p, count, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        count -= size_t(n);
    }
    return true;
}

bool receiveExactly(int sock, void *buffer, size_t count, int timeout)
{
    char *p = static_cast<char *>(buffer);
    while (count > 0) {
        if (!waitFor(sock, POLLIN, timeout * 1000))
            return false;
        ssize_t n = ::recv(sock, p, count, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        count -= size_t(n);
    }
    return true;
}

void swapDoubleWords(uint8_t *p)
{
    uint8_t low[4];
    std::memcpy(low, p, 4);
    std::memmove(p, p + 4, 4);
    std::memcpy(p + 4, low, 4);
}

int readDatabaseBlock(int sock, int timeout, rtdb_database_t &db, size_t *owed)
{
    if (!db.receiveAllocated || db.receive.size() != db.blockSize())
        return SystemError;
    std::vector<uint8_t> payload;
    appendName(payload, db.name);
    const std::vector<uint8_t> request = frame(1, payload);
    dropPending(sock, owed);
    sendAll(sock, request.data(), request.size());
    uint8_t type;
    uint32_t length;
    if (!receiveReplyHead(sock, timeout, 1, db.blockSize(), owed, false, type, length) || type != 1
        || length != db.blockSize())
        return CommunicationError;
    if (!receiveExactly(sock, db.receive.data(), db.receive.size(), timeout))
        return CommunicationError;
    return Success;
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

int readRungState(int sock, const RungRequest &request, std::vector<uint8_t> &cells, int timeout, size_t *owed)
{
    if (request.rows < 0 || request.columns < 0)
        return SystemError;
    const uint64_t cellBytes = 6ull * uint64_t(request.rows) * uint64_t(request.columns);
    std::vector<uint8_t> payload;
    appendName(payload, request.section.substr(0, kRungNameMax));
    appendName(payload, request.rung.substr(0, kRungNameMax));
    putLE32(payload, uint32_t(request.rows));
    putLE32(payload, uint32_t(request.columns));
    const std::vector<uint8_t> message = frame(9, payload);
    dropPending(sock, owed);
    if (!sendAll(sock, message.data(), message.size()))
        return CommunicationError;
    uint8_t type, status;
    uint32_t length;
    if (!receiveReplyHead(sock, timeout, 9, cellBytes + 6, owed, true, type, length) || type != 9)
        return CommunicationError;
    if (!receiveExactly(sock, &status, 1, timeout))
        return CommunicationError;
    if (status == 1)
        return RungMissing;
    if (status == 2)
        return RungNotRunning;
    if (status != 0)
        return SystemError;
    if (uint64_t(length) != cellBytes + 6)
        return CommunicationError;
    if (cellBytes > kRungCellsMax)
        return SystemError;
    try {
        cells.resize(size_t(cellBytes));
    } catch (const std::bad_alloc &) {
        return SystemError;
    }
    if (!receiveExactly(sock, cells.data(), cells.size(), timeout))
        return CommunicationError;
    // The length counts five bytes beyond the status and the cells. Some
    // panels send them, others stop after the cells: those that have arrived
    // are dropped, the others are never waited for but owed, and dropped
    // before or in front of the next reply.
    uint8_t scrap[5];
    const size_t extra = size_t(length) - 1 - size_t(cellBytes);
    const size_t arrived = takeArrived(sock, scrap, extra, false);
    if (owed)
        *owed = extra - arrived;
    return Success;
}

Link::~Link()
{
    stop();
    wait();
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

void Link::setSocket(int sock)
{
    std::lock_guard<std::mutex> g(m_socketLock);
    m_socket = sock;
}

bool Link::isRunning() const
{
    return settings().running != 0;
}

void Link::start(Cycle cycle, CycleFinished finished, LoopEnded ended)
{
    stop();
    wait();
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

void Link::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void Link::pause(int32_t milliseconds)
{
    if (milliseconds <= 0)
        return;
    std::unique_lock<std::mutex> g(m_settingsLock);
    m_wake.wait_for(g, std::chrono::milliseconds(milliseconds), [this] { return m_settings.running == 0; });
}

void Link::loop(Cycle cycle, CycleFinished finished, LoopEnded ended)
{
    int sock = -1;
    for (;;) {
        const LinkSettings s = settings();
        if (!s.running)
            break;
        if (sock < 0) {
            sock = connectTo(s.address, port, connectTimeout);
            {
                auto ex = exchange();
                m_owed = 0;
            }
            setSocket(sock);
            if (sock < 0) {
                if (finished)
                    finished(NoConnection);
                pause(s.scanPeriod);
                continue;
            }
        }
        int result = cycle(*this, sock);
        if (result != Success) {
            auto ex = exchange();
            closeSocket(sock);
            sock = -1;
            setSocket(-1);
        }
        if (finished)
            finished(result);
        pause(s.scanPeriod);
    }
    if (sock >= 0) {
        auto ex = exchange();
        closeSocket(sock);
        setSocket(-1);
    }
    if (ended)
        ended();
}

int Link::setVariable(const char *qualifiedName, const void *value, size_t size, int type)
{
    if (!qualifiedName || (size && !value))
        return 0;
    std::vector<uint8_t> work(static_cast<const uint8_t *>(value), static_cast<const uint8_t *>(value) + size);
    if (type == RTDB_DOUBLE && work.size() >= 8)
        swapDoubleWords(work.data());
    auto ex = exchange();
    const int sock = socket();
    if (sock < 0)
        return 0;
    std::vector<uint8_t> payload;
    appendName(payload, qualifiedName);
    payload.insert(payload.end(), work.begin(), work.end());
    const std::vector<uint8_t> message = frame(3, payload);
    uint8_t replyType, status;
    uint32_t length;
    dropPending(sock, &m_owed);
    if (!sendAll(sock, message.data(), message.size())
        || !receiveReplyHead(sock, setVariableTimeout, 3, 1, &m_owed, false, replyType, length) || replyType != 3
        || length != 1
        || !receiveExactly(sock, &status, 1, setVariableTimeout) || status != 1)
        return 0;
    return 1;
}

int pollDatabases(Link &link, int sock)
{
    const int timeout = link.settings().receiveTimeout;
    rtdb_list_t &list = rtdb_databases();
    for (auto &db : list) {
        if (db->blockSize() == 0)
            continue;
        auto ex = link.exchange();
        int r = readDatabaseBlock(sock, timeout, *db, &link.owed());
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
