// A driver module's device on one end of a pseudo-terminal pair and a
// scripted controller on the other, for the tests of the serial drivers.
#ifndef SERIAL_BENCH_H
#define SERIAL_BENCH_H

#include "driver_testkit.h"
#include "zqrun.h"

#include <QByteArray>

#include <cstring>
#include <memory>
#include <string>

namespace testkit {

inline Bytes text(const char *s)
{
    return Bytes(s, s + std::strlen(s));
}

inline Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// For QCOMPARE, which prints a QByteArray that differs.
inline QByteArray qba(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<int>(b.size()));
}

// A device of the driver with that keyword on its own serial link, served
// by a Responder on the pty's master end. Construct it after the driver's
// module was loaded.
class SerialBench
{
public:
    SerialBench(const char *driver, const char *station, int timeoutMs, Responder::FrameEnd end, Script script)
    {
        if (!m_pty.open())
            return;
        m_peer = std::make_unique<Responder>(m_pty.master, std::move(end), std::move(script));
        m_link = zq_link_new_serial("COM1", m_pty.slavePath.c_str(), 19200, 8, IO_PARITY_NONE, 1, timeoutMs);
        if (!m_link)
            return;
        m_device = zq_device_new(m_link, "plc", driver, station, "", "");
        m_opened = zq_device_open(m_device);
    }
    ~SerialBench()
    {
        zq_link_free(m_link);   // closes the device and the port before the peer goes
        m_peer.reset();
    }
    SerialBench(const SerialBench &) = delete;
    SerialBench &operator=(const SerialBench &) = delete;

    int opened() const { return m_opened; }
    io_device_t *device() const { return m_device; }
    int serialFd() const { return io_device_get_serial_fd(m_device); }

    int read(int type, int address, int count, void *buffer)
    {
        return zq_device_read(m_device, type, address, count, buffer);
    }
    int write(int type, int address, int count, const void *data)
    {
        return zq_device_write(m_device, type, address, count, data);
    }
    void close() { zq_device_close(m_device); }

    std::vector<Bytes> requests() const { return m_peer ? m_peer->requests() : std::vector<Bytes>(); }

private:
    PtyPair m_pty;
    std::unique_ptr<Responder> m_peer;
    io_link_t *m_link = nullptr;
    io_device_t *m_device = nullptr;
    int m_opened = 0;
};

// A simulated controller (plc) and a device of the driver on its line.
// The controller answers, unless a script is given to answer in its place.
template <class Controller>
struct SimulatedBench {
    Controller plc;
    SerialBench bench;

    template <class... Args>
    SimulatedBench(const char *driver, const char *station, int timeoutMs, Script script, Args &&...controllerArgs)
        : plc(std::forward<Args>(controllerArgs)...),
          bench(driver, station, timeoutMs, Controller::requestEnd,
                script ? std::move(script) : Script([this](const Bytes &q) { return plc.answer(q); }))
    {
    }
};

} // namespace testkit

#endif
