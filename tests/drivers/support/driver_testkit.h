// Peers for the driver tests: pseudo-terminal pairs, a scripted responder,
// libmodbus servers (RTU on a descriptor, TCP on 127.0.0.1) and the loading
// of driver modules as the runtime core loads them.
#ifndef DRIVER_TESTKIT_H
#define DRIVER_TESTKIT_H

#include "zqrun.h"

#include <modbus.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testkit {

using Bytes = std::vector<uint8_t>;

Bytes bytes(std::initializer_list<int> values);
// The frame with its Modbus CRC appended (computed here, bit by bit).
Bytes withCrc(Bytes frame);
std::string hex(const Bytes &data);

// A pseudo-terminal pair in raw mode. The master end is for the peer; the
// slave path is a tty path for the side under test. A second descriptor
// on the slave keeps the pair alive while nobody else has it open.
struct PtyPair {
    int master = -1;
    int holder = -1;
    std::string slavePath;

    bool open();
    void close();
    ~PtyPair() { close(); }
};

// Wakes a thread blocked in poll.
struct Waker {
    int fds[2] = {-1, -1};
    Waker();
    ~Waker();
    void wake();
};

// One piece of a scripted reply: bytes, then a pause before the next piece.
struct Chunk {
    Bytes data;
    int pauseMs = 0;
};
using Script = std::function<std::vector<Chunk>(const Bytes &request)>;

// Every byte on its own, pauseMs apart.
inline std::vector<Chunk> trickle(const Bytes &bytes, int pauseMs)
{
    std::vector<Chunk> chunks;
    for (uint8_t b : bytes)
        chunks.push_back({Bytes{b}, pauseMs});
    return chunks;
}

// Reads requests from a descriptor and answers each with the chunks the
// script returns for it. How a request ends is told by frameEnd: the
// length of the whole request once enough of it is known, else 0.
class Responder
{
public:
    using FrameEnd = std::function<size_t(const Bytes &pending)>;

    Responder(int fd, FrameEnd end, Script script);
    ~Responder();

    std::vector<Bytes> requests();
    // Waits up to timeoutMs until at least n requests arrived.
    bool waitForRequests(size_t n, int timeoutMs);

    // RTU requests of functions 1, 3, 15, 16 and 90; TCP requests with
    // their MBAP header; ASCII requests up to CR LF.
    static size_t rtuRequestEnd(const Bytes &pending);
    static size_t tcpRequestEnd(const Bytes &pending);
    static size_t asciiRequestEnd(const Bytes &pending);

private:
    void run();

    int m_fd;
    FrameEnd m_end;
    Script m_script;
    Waker m_waker;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Bytes> m_requests;
    std::thread m_thread;
};

// A TCP listener on 127.0.0.1 with a port the system picks; each accepted
// connection is served by a Responder with the TCP request end.
class TcpResponder
{
public:
    explicit TcpResponder(Script script);
    ~TcpResponder();
    int port() const { return m_port; }
    int connections();
    std::vector<Bytes> requests();

private:
    void run();

    int m_listener = -1;
    int m_port = 0;
    Script m_script;
    Waker m_waker;
    std::mutex m_mutex;
    std::vector<int> m_sockets;
    std::vector<std::unique_ptr<Responder>> m_responders;
    std::thread m_thread;
};

// A libmodbus server with station 1: 3000 coils and 300 holding registers
// from address 0, register i starting at 1000 + i and coil i at i % 3 == 0.
// Other stations and addresses are libmodbus's to answer.
class LibmodbusServer
{
public:
    enum Kind { Rtu, Tcp };

    // Rtu: served on the descriptor fd (a pty master). Tcp: fd unused.
    LibmodbusServer(Kind kind, int fd = -1);
    ~LibmodbusServer();
    bool ok() const { return m_ok; }
    int port() const { return m_port; }
    int requests() const { return m_requests.load(); }

    uint16_t reg(int address);
    uint8_t coil(int address);
    void setReg(int address, uint16_t value);

private:
    void run();
    void serve(int fd);

    Kind m_kind;
    bool m_ok = false;
    int m_port = 0;
    int m_listener = -1;
    modbus_t *m_ctx = nullptr;
    modbus_mapping_t *m_map = nullptr;
    std::mutex m_mutex;
    std::atomic<int> m_requests{0};
    std::vector<int> m_clients;
    Waker m_waker;
    std::thread m_thread;
};

// A device of a driver on a link of its own, opened; the link, and the
// device with it, are freed with the object.
struct LinkDevice {
    io_link_t *link = nullptr;
    io_device_t *device = nullptr;
    int opened = 0;

    LinkDevice(io_link_t *l, const char *driver, const char *station, const char *kind = "", const char *params = "")
        : link(l)
    {
        if (link) {
            device = zq_device_new(link, "plc", driver, station, kind, params);
            opened = zq_device_open(device);
        }
    }
    ~LinkDevice() { zq_link_free(link); }
    LinkDevice(const LinkDevice &) = delete;
    LinkDevice &operator=(const LinkDevice &) = delete;

    int read(int type, int address, int count, void *buffer)
    {
        return zq_device_read(device, type, address, count, buffer);
    }
    int write(int type, int address, int count, const void *data)
    {
        return zq_device_write(device, type, address, count, data);
    }
};

// Loads a module of bin/modules through the stand-in, as the runtime core
// loads it (module_init), and keeps it until destroyed (module_exit).
class LoadedModule
{
public:
    explicit LoadedModule(const char *fileName);
    ~LoadedModule();
    bool ok() const { return m_handle != nullptr; }
    int initResult() const { return m_init; }
    std::string error() const { return m_error; }
    void *symbol(const char *name) const;

private:
    void *m_handle = nullptr;
    int m_init = -1;
    std::string m_error;
};

} // namespace testkit

#endif
