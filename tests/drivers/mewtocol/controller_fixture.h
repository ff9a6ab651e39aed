// What the tests of the controller drivers share: the driver module loaded
// as the runtime core loads it, its record, and a device of it on the
// slave end of a pseudo-terminal pair whose master end a simulated
// controller serves.
#ifndef CONTROLLER_FIXTURE_H
#define CONTROLLER_FIXTURE_H

#include "driver_testkit.h"
#include "zqrun.h"

#include <QByteArray>
#include <QMetaType>

#include <cstring>
#include <memory>
#include <string>

Q_DECLARE_METATYPE(testkit::Bytes)

namespace controller {

using ListFunction = const io_device_driver *const *(*)(void);

// The first record of the module's list, or null.
inline const io_device_driver *record(const testkit::LoadedModule &module)
{
    auto list = reinterpret_cast<ListFunction>(module.symbol("io_device_get_driver"));
    return list && list() ? list()[0] : nullptr;
}

// A device of driver on its own serial link, opened on the tty path.
struct SerialDevice {
    io_link_t *link = nullptr;
    io_device_t *device = nullptr;
    int opened = 0;

    SerialDevice(const std::string &port, const char *driver, const char *station, int timeoutMs, int baud = 9600)
        : link(zq_link_new_serial("COM1", port.c_str(), baud, 8, IO_PARITY_NONE, 1, timeoutMs))
    {
        if (link) {
            device = zq_device_new(link, "plc", driver, station, "", "");
            opened = zq_device_open(device);
        }
    }
    ~SerialDevice() { zq_link_free(link); }
    SerialDevice(const SerialDevice &) = delete;
    SerialDevice &operator=(const SerialDevice &) = delete;

    int read(int type, int address, int count, void *buffer)
    {
        return zq_device_read(device, type, address, count, buffer);
    }
    int write(int type, int address, int count, const void *data)
    {
        return zq_device_write(device, type, address, count, data);
    }
};

inline testkit::Bytes text(const char *s)
{
    return testkit::Bytes(s, s + std::strlen(s));
}

inline QByteArray qba(const testkit::Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), int(b.size()));
}

inline testkit::Bytes bytesOf(const QByteArray &a)
{
    return testkit::Bytes(a.begin(), a.end());
}

} // namespace controller

// Loads the module once per test program and checks its record.
#define CONTROLLER_LOAD_MODULE(member, file, keyword)                                                         \
    member = std::make_unique<testkit::LoadedModule>(file);                                                  \
    QVERIFY2(member->ok(), member->error().c_str());                                                         \
    QCOMPARE(member->initResult(), 1);                                                                       \
    QVERIFY(zq_driver_find(keyword))

#endif
