// Peers for the driver tests.
#include "driver_testkit.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testkit {

Bytes bytes(std::initializer_list<int> values)
{
    Bytes out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

// Starts from 0xFFFF and shifts each byte out low bit first, folding in 0xA001 whenever a set bit
// drops off. The low byte of the result is appended first, as Modbus RTU sends it: 01 03 00 00 00
// 01 gives 0x0A84, so 84 0A follows. The frame is taken by value, so the caller's copy stays
// without a check.
Bytes withCrc(Bytes frame)
{
    uint16_t crc = 0xFFFF;
    for (uint8_t b : frame) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

std::string hex(const Bytes &data)
{
    std::string out;
    // Two digits, a space and the terminating zero.
    char part[4];
    for (uint8_t b : data) {
        std::snprintf(part, sizeof part, "%02X ", b);
        out += part;
    }
    // Drops the space after the last byte; empty data has none to drop.
    if (!out.empty())
        out.pop_back();
    return out;
}

// A false return may leave descriptors open in the members; close(), also run by the destructor,
// releases them.
bool PtyPair::open()
{
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return false;
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0)
        return false;
    slavePath = name;
    holder = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (holder < 0)
        return false;
    termios tio{};
    if (tcgetattr(holder, &tio) != 0)
        return false;
    // Raw mode turns off echo, line buffering and CR/LF translation, which would alter binary
    // frames or send them back to the peer. The setting belongs to the terminal, so making it
    // through the holder also covers whoever opens the slave path later.
    cfmakeraw(&tio);
    return tcsetattr(holder, TCSANOW, &tio) == 0;
}

void PtyPair::close()
{
    if (holder >= 0)
        ::close(holder);
    if (master >= 0)
        ::close(master);
    // Resetting both lets close() run again, as it does when the destructor follows an explicit
    // call.
    holder = master = -1;
}

Waker::Waker()
{
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        fds[0] = fds[1] = -1;
}

Waker::~Waker()
{
    for (int fd : fds)
        if (fd >= 0)
            ::close(fd);
}

// The byte is never read back, so the pipe stays readable and a thread that is busy now still sees
// the wake at its next poll.
void Waker::wake()
{
    char c = 1;
    (void)!::write(fds[1], &c, 1);
}

// ---------------------------------------------------------------------------

Responder::Responder(int fd, FrameEnd end, Script script)
    : m_fd(fd), m_end(std::move(end)), m_script(std::move(script)), m_thread([this] { run(); })
{
}

// The wake is noticed only in poll, so a reply under way, pauses included, is finished before the
// join returns. The descriptor is not closed here; it belongs to the creator.
Responder::~Responder()
{
    m_waker.wake();
    m_thread.join();
}

std::vector<Bytes> Responder::requests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Requests are never removed, so the count is a total since construction, and the call returns
// true at once if n have already arrived. False means the time ran out.
bool Responder::waitForRequests(size_t n, int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_requests.size() >= n; });
}

void Responder::run()
{
    // Holds bytes of a request not yet complete, across reads.
    Bytes pending;
    for (;;) {
        pollfd p[2] = {{m_fd, POLLIN, 0}, {m_waker.fds[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Tested before the data, so a stop wins over requests still waiting to be read.
        if (p[1].revents)
            return;
        if (!(p[0].revents & POLLIN))
            return;
        uint8_t buffer[1024];
        ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n <= 0)
            return;
        pending.insert(pending.end(), buffer, buffer + n);
        // One read may bring several requests or part of one. If an 8-byte request arrives as 5
        // and 3 bytes, the first pass has end 8 but only 5 bytes and leaves the loop; the next
        // read completes it.
        for (;;) {
            size_t end = m_end(pending);
            if (end == 0 || pending.size() < end)
                break;
            Bytes request(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(end));
            pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(end));
            std::vector<Chunk> reply = m_script(request);
            {
                // Recorded before the first reply byte is written, so a client that has its answer
                // also finds its request in requests(). The script has run by now, outside the
                // lock.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_requests.push_back(request);
            }
            m_changed.notify_all();
            for (const Chunk &chunk : reply) {
                size_t done = 0;
                // A write may take only part of the chunk, so the rest is offered again.
                while (done < chunk.data.size()) {
                    ssize_t w = ::write(m_fd, chunk.data.data() + done, chunk.data.size() - done);
                    if (w <= 0)
                        return;
                    done += static_cast<size_t>(w);
                }
                if (chunk.pauseMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(chunk.pauseMs));
            }
        }
    }
}

size_t Responder::rtuRequestEnd(const Bytes &p)
{
    if (p.size() < 2)
        return 0;
    switch (p[1]) {
    case 0x01:
    case 0x03:
        // Station, function, two bytes of address, two of quantity and two of CRC.
        return 8;
    case 0x0F:
    case 0x10:
        // Byte 6 counts the data bytes; seven bytes stand before the data and two of CRC after it.
        // Two registers make a count of 4 and a request of 13 bytes.
        return p.size() >= 7 ? 9u + p[6] : 0;
    case 0x5A:
        if (p.size() < 4)
            return 0;
        return p[3] == 0x75 ? 13 : 12;
    default:
        return p.size();    // anything else: hand over what came
    }
}

size_t Responder::tcpRequestEnd(const Bytes &p)
{
    if (p.size() < 6)
        return 0;
    // Bytes 4 and 5 hold, high byte first, the number of bytes that follow them: 00 06 means 12 in
    // all.
    return 6u + (static_cast<size_t>(p[4]) << 8 | p[5]);
}

size_t Responder::asciiRequestEnd(const Bytes &p)
{
    for (size_t i = 1; i < p.size(); ++i)
        if (p[i - 1] == '\r' && p[i] == '\n')
            return i + 1;
    return 0;
}

// ---------------------------------------------------------------------------

TcpResponder::TcpResponder(Script script) : m_script(std::move(script))
{
    // The zeroed address leaves port 0, for which the system picks a free one; getsockname then
    // tells which. If any step fails, port() stays 0.
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener >= 0 && ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 &&
        ::listen(m_listener, 8) == 0 &&
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

// The accepting thread is joined first, so the lists can no longer grow. The responders go next,
// which joins their threads, and only then are the sockets they poll closed.
TcpResponder::~TcpResponder()
{
    m_waker.wake();
    m_thread.join();
    m_responders.clear();
    for (int s : m_sockets)
        ::close(s);
    if (m_listener >= 0)
        ::close(m_listener);
}

// Counts every connection accepted so far, including those the client has closed, because sockets
// are kept until destruction.
int TcpResponder::connections()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_sockets.size());
}

// Grouped by connection in the order of acceptance, so requests of different connections are not
// in order of arrival.
std::vector<Bytes> TcpResponder::requests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Bytes> all;
    for (auto &responder : m_responders)
        for (Bytes &request : responder->requests())
            all.push_back(request);
    return all;
}

void TcpResponder::run()
{
    for (;;) {
        pollfd p[2] = {{m_listener, POLLIN, 0}, {m_waker.fds[0], POLLIN, 0}};
        // An interrupted poll falls through with no events set and is simply repeated.
        if (::poll(p, 2, -1) < 0 && errno != EINTR)
            return;
        if (p[1].revents)
            return;
        if (p[0].revents & POLLIN) {
            int s = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (s < 0)
                continue;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sockets.push_back(s);
            m_responders.push_back(std::make_unique<Responder>(s, Responder::tcpRequestEnd, m_script));
        }
    }
}

// ---------------------------------------------------------------------------

LibmodbusServer::LibmodbusServer(Kind kind, int fd) : m_kind(kind)
{
    // Coils, discrete inputs, holding registers and input registers, in that order; the second and
    // last tables are empty.
    m_map = modbus_mapping_new(3000, 0, 300, 0);
    if (!m_map)
        return;
    for (int i = 0; i < 300; ++i)
        m_map->tab_registers[i] = static_cast<uint16_t>(1000 + i);
    for (int i = 0; i < 3000; ++i)
        m_map->tab_bits[i] = i % 3 == 0;
    if (kind == Rtu) {
        // The device name is never opened, because no connect is made; the context works on the
        // descriptor set next.
        m_ctx = modbus_new_rtu("/dev/null", 115200, 'N', 8, 1);
        if (!m_ctx || modbus_set_socket(m_ctx, fd) != 0)
            return;
    } else {
        m_ctx = modbus_new_tcp("127.0.0.1", 0);
        if (!m_ctx)
            return;
        m_listener = modbus_tcp_listen(m_ctx, 8);
        if (m_listener < 0)
            return;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    modbus_set_slave(m_ctx, 1);
    // Reached only when every step succeeded. An earlier return leaves ok() false and no thread
    // started, which is why the destructor asks whether it is joinable.
    m_ok = true;
    m_thread = std::thread([this, fd] {
        if (m_kind == Rtu)
            serve(fd);
        else
            run();
    });
}

LibmodbusServer::~LibmodbusServer()
{
    m_waker.wake();
    if (m_thread.joinable())
        m_thread.join();
    for (int c : m_clients)
        ::close(c);
    if (m_listener >= 0)
        ::close(m_listener);
    if (m_ctx) {
        // The descriptors are closed above or belong to the pty pair.
        modbus_set_socket(m_ctx, -1);
        modbus_free(m_ctx);
    }
    if (m_map)
        modbus_mapping_free(m_map);
}

// The address indexes the table directly, so it must lie within 0 to 299. The lock keeps the read
// apart from a reply that is changing the map.
uint16_t LibmodbusServer::reg(int address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_map->tab_registers[address];
}

// As with reg(), an unchecked index, here within 0 to 2999; libmodbus keeps each coil in a byte of
// its own.
uint8_t LibmodbusServer::coil(int address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_map->tab_bits[address];
}

void LibmodbusServer::setReg(int address, uint16_t value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_map->tab_registers[address] = value;
}

void LibmodbusServer::serve(int fd)
{
    uint8_t query[MODBUS_RTU_MAX_ADU_LENGTH];
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {m_waker.fds[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (p[1].revents || !(p[0].revents & POLLIN))
            return;
        int rc = modbus_receive(m_ctx, query);
        // Zero, for a request to another station, and errors are both passed over without a reply,
        // and the loop goes on listening.
        if (rc > 0) {
            // modbus_reply reads the map and also carries out writes to it, so it shares the lock
            // with reg(), coil() and setReg().
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_requests;
            modbus_reply(m_ctx, query, rc, m_map);
        }
    }
}

void LibmodbusServer::run()
{
    uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
    for (;;) {
        // Rebuilt each round because clients come and go: the waker is at 0, the listener at 1 and
        // the clients from 2.
        std::vector<pollfd> p;
        p.push_back({m_waker.fds[0], POLLIN, 0});
        p.push_back({m_listener, POLLIN, 0});
        for (int c : m_clients)
            p.push_back({c, POLLIN, 0});
        if (::poll(p.data(), p.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (p[0].revents)
            return;
        if (p[1].revents & POLLIN) {
            int c = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (c >= 0)
                m_clients.push_back(c);
        }
        // Walks the set that was polled, so a client accepted just above waits for the next round,
        // and erasing from m_clients below does not disturb the loop.
        for (size_t i = 2; i < p.size(); ++i) {
            if (!p[i].revents)
                continue;
            int c = p[i].fd;
            // One context serves all clients, so it must point at this one before both the receive
            // and the reply.
            modbus_set_socket(m_ctx, c);
            int rc = modbus_receive(m_ctx, query);
            if (rc > 0) {
                std::lock_guard<std::mutex> lock(m_mutex);
                ++m_requests;
                modbus_reply(m_ctx, query, rc, m_map);
            } else if (rc < 0) {
                ::close(c);
                // Forgetting the descriptor keeps it out of the next poll and stops the destructor
                // from closing it a second time.
                for (size_t k = 0; k < m_clients.size(); ++k)
                    if (m_clients[k] == c)
                        m_clients.erase(m_clients.begin() + static_cast<std::ptrdiff_t>(k));
            }
        }
    }
}

// ---------------------------------------------------------------------------

LoadedModule::LoadedModule(const char *fileName)
{
    // Without the variable the module is looked for under ./modules.
    const char *bin = std::getenv("PF_BIN_DIR");
    std::string path = std::string(bin ? bin : ".") + "/modules/" + fileName;
    m_handle = zq_module_load(path.c_str(), &m_init);
    if (!m_handle)
        m_error = zq_module_error();
}

LoadedModule::~LoadedModule()
{
    if (!m_handle)
        return;
    // The core must not keep records of a module that goes away.
    using ListFn = const io_device_driver *const *(*)(void);
    // The list and its records live in the module, so they are walked, up to the closing null,
    // before the unload.
    if (auto list = reinterpret_cast<ListFn>(dlsym(m_handle, "io_device_get_driver")))
        for (const io_device_driver *const *p = list(); p && *p; ++p)
            zq_driver_unregister(*p);
    zq_module_unload(m_handle);
}

void *LoadedModule::symbol(const char *name) const
{
    // With a null handle dlsym would search the whole program, and could find a symbol of that
    // name outside the module.
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace testkit
