// What the tests of the loaded "vorda" module share: the module, loaded
// as the runtime core loads it, and devices on serial and TCP links.
#ifndef VORDA_FIXTURE_H
#define VORDA_FIXTURE_H

#include "driver_testkit.h"
#include "zqrun.h"

#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(testkit::Bytes)
Q_DECLARE_METATYPE(std::vector<testkit::Chunk>)

namespace vorda {

enum Area { Coils = 1, Input = 2, Output = 3, Registers = 4 };

// A device of the driver on its own link; the link goes with it.
struct Device : testkit::LinkDevice {
    Device(io_link_t *l, const char *station, const char *params = "")
        : LinkDevice(l, "vorda", station, "Modbus", params)
    {
    }
};

// A device on the tty path of a pty pair (the peer serves the master).
inline std::unique_ptr<Device> serialDevice(const testkit::PtyPair &pty, int timeout, const char *station = "1",
                                            const char *params = "")
{
    return std::make_unique<Device>(
        zq_link_new_serial("COM1", pty.slavePath.c_str(), 115200, 8, IO_PARITY_NONE, 1, timeout), station, params);
}

inline std::unique_ptr<Device> tcpDevice(int port, int timeout, const char *station = "1")
{
    return std::make_unique<Device>(zq_link_new_tcp("eth0", "127.0.0.1", port, timeout), station);
}

inline QByteArray qba(const testkit::Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

} // namespace vorda

// Loads the module once per test program.
#define VORDA_LOAD_MODULE(member)                                                                             \
    member = std::make_unique<testkit::LoadedModule>("vorda.so");                                            \
    QVERIFY2(member->ok(), member->error().c_str());                                                         \
    QCOMPARE(member->initResult(), 1);                                                                       \
    QVERIFY(zq_driver_find("vorda"))

#endif
