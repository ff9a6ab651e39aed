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

#include <cstring>
#include <memory>
#include <type_traits>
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
struct SerialDevice : testkit::LinkDevice {
    SerialDevice(const std::string &port, const char *driver, const char *station, int timeoutMs, int baud = 9600)
        : LinkDevice(zq_link_new_serial("COM1", port.c_str(), baud, 8, IO_PARITY_NONE, 1, timeoutMs), driver, station)
    {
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


// One read or write of `count` elements through the rig's device.
template <class RigT>
int transfer(RigT &rig, bool write, int type, int address, int count, void *buffer)
{
    return write ? rig.device->write(type, address, count, buffer) : rig.device->read(type, address, count, buffer);
}

// The elements that `bytes` bytes of the type hold.
inline int elementsIn(const io_device_driver *driver, int type, int bytes)
{
    int size = 0, unused = 0;
    driver->get_type_info(type, &unused, &size, &unused, &unused);
    return size > 0 ? bytes / size : 0;
}

// The runner of a request -> reply -> result row: one transfer gives
// `result` after exactly `frames` new requests, none of them malformed.
template <class RigT>
void verifyTransfer(RigT &rig, bool write, int type, int address, int count, void *buffer, int result, int frames)
{
    const size_t before = rig.requests().size();
    QCOMPARE(transfer(rig, write, type, address, count, buffer), result);
    if (frames > 0)
        QVERIFY(rig.peer->waitForRequests(before + size_t(frames), 1000));
    QCOMPARE(rig.requests().size() - before, size_t(frames));
    QCOMPARE(rig.plc.malformed(), 0);
}

// A golden frame: the transfer of `data` (its elements of the type)
// succeeds with one request, exactly `request`.
template <class RigT>
void verifyGoldenFrame(RigT &rig, const io_device_driver *driver, bool write, int type, int address, QByteArray data,
                       const testkit::Bytes &request)
{
    verifyTransfer(rig, write, type, address, elementsIn(driver, type, int(data.size())), data.data(), 0, 1);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(qba(rig.requests().back()), qba(request));
}

// A reply fault of the simulated controller: the transfer gives `result`.
// verifyRecovery() then checks that the next one starts afresh.
template <class RigT, class Fault>
void verifyFaultedTransfer(RigT &rig, Fault fault, bool write, int type, int address, int count, void *buffer,
                           int result)
{
    rig.plc.setFault(fault);
    QCOMPARE(transfer(rig, write, type, address, count, buffer), result);
}

// With the fault gone, a read of one element at address succeeds.
template <class RigT>
void verifyRecovery(RigT &rig, int type, int address)
{
    using Controller = std::remove_reference_t<decltype(rig.plc)>;
    rig.plc.setFault(Controller::NoFault);
    uint32_t element = 0;
    QCOMPARE(rig.device->read(type, address, 1, &element), 0);
}

// A closed device: the driver's own read and write refuse it, called
// directly as the core would, and send nothing.
template <class RigT>
void verifyClosedDeviceRefused(RigT &rig, const io_device_driver *driver, int type)
{
    uint16_t word = 0;
    QCOMPARE(driver->read_data(rig.device->device, type, 0, 1, &word), -1);
    QCOMPARE(driver->write_data(rig.device->device, type, 0, 1, &word), -1);
    QVERIFY(rig.requests().empty());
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

// Leaves the calling test function when a check in a helper has failed.
#define PF_CONTROLLER_CHECK(call)                                                                              \
    do {                                                                                                     \
        call;                                                                                                \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)

// Unloads it again; its record is no longer registered.
#define CONTROLLER_UNLOAD_DRIVER(driver, keyword)                                                             \
    (driver).module.reset();                                                                                 \
    QVERIFY(!zq_driver_find(keyword))

#endif
