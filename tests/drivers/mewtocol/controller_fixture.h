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
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// A simulated controller on the master end of a pty pair, and a device
// of the driver on the slave end. Controller has requestEnd (the length
// of the request once it is whole, else 0) and answer (the reply chunks).
template <class Controller>
struct Rig {
    testkit::PtyPair pty;
    Controller plc;
    std::unique_ptr<testkit::Responder> peer;
    std::unique_ptr<SerialDevice> device;

    template <class... Args>
    Rig(const char *driver, const char *station, int timeoutMs, int baud, Args &&...args)
        : plc(std::forward<Args>(args)...)
    {
        if (!pty.open())
            return;
        peer = std::make_unique<testkit::Responder>(pty.master, Controller::requestEnd,
                                                    [this](const testkit::Bytes &r) { return plc.answer(r); });
        device = std::make_unique<SerialDevice>(pty.slavePath, driver, station, timeoutMs, baud);
    }
    bool ok() const { return device && device->opened == 1; }
    std::vector<testkit::Bytes> requests() { return peer->requests(); }
};

// Every byte on its own, pauseMs apart.
inline std::vector<testkit::Chunk> trickle(const testkit::Bytes &bytes, int pauseMs)
{
    std::vector<testkit::Chunk> chunks;
    for (uint8_t b : bytes)
        chunks.push_back({testkit::Bytes{b}, pauseMs});
    return chunks;
}

// Two upper-case hexadecimal digits of the low byte of value.
inline std::string hex2(unsigned value)
{
    char s[3];
    std::snprintf(s, sizeof s, "%02X", value & 0xFF);
    return s;
}

// A driver module loaded for the whole test program, and its record.
struct Driver {
    std::unique_ptr<testkit::LoadedModule> module;
    const io_device_driver *record = nullptr;
    const io_device_driver *operator->() const { return record; }
};

// The exports and the record of a driver module.
inline void verifyRecord(const Driver &driver, const char *keyword)
{
    auto list = reinterpret_cast<ListFunction>(driver.module->symbol("io_device_get_driver"));
    QVERIFY(list);
    QVERIFY(driver.module->symbol("module_exit"));
    const io_device_driver *const *first = list();
    QCOMPARE(list(), first);
    QVERIFY(first[0]);
    QVERIFY(!first[1]);
    QCOMPARE(first[0]->kind, 10);
    QCOMPARE(first[0]->version, 1);
    QCOMPARE(first[0]->name, keyword);
    QCOMPARE(first[0]->reserved_op(), 0);
    QCOMPARE(zq_driver_find(keyword), first[0]);
}

// A table of address texts: area, address, the result of parse_address
// and the type and element it stores (-1: left untouched).
inline void addressColumns()
{
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("element");
}

inline void addAddress(const char *row, const char *area, const char *address, int result, int type, int element)
{
    QTest::newRow(row) << QByteArray(area) << QByteArray(address) << result << type << element;
}

// Checks the current row of an address table against the driver.
inline void verifyAddress(const io_device_driver *driver)
{
    QFETCH(QByteArray, area);
    QFETCH(QByteArray, address);
    QFETCH(int, result);
    QFETCH(int, type);
    QFETCH(int, element);

    int gotType = -1, gotElement = -1;
    QCOMPARE(driver->parse_address(area.constData(), address.constData(), &gotType, &gotElement), result);
    QCOMPARE(gotType, type);
    QCOMPARE(gotElement, element);
}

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

// Loads a driver module as the runtime core does and takes its record,
// which module_init must have registered under keyword.
#define CONTROLLER_LOAD_DRIVER(driver, file, keyword)                                                         \
    (driver).module = std::make_unique<testkit::LoadedModule>(file);                                         \
    QVERIFY2((driver).module->ok(), (driver).module->error().c_str());                                       \
    QCOMPARE((driver).module->initResult(), 1);                                                              \
    (driver).record = controller::record(*(driver).module);                                                  \
    QVERIFY((driver).record);                                                                                \
    QCOMPARE(zq_driver_find(keyword), (driver).record)

// Unloads it again; its record is no longer registered.
#define CONTROLLER_UNLOAD_DRIVER(driver, keyword)                                                             \
    (driver).module.reset();                                                                                 \
    QVERIFY(!zq_driver_find(keyword))

#endif
