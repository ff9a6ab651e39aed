// Driver records, links and devices of the runtime core.
#include "zqrun_io.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Keeps the registered drivers, the links and the devices on each link, and passes open, read,
// write and close to the driver a device names. A device joins a link when it is made, finds its
// driver by name when opened and uses that one until it is closed. The link's operation mutex lets
// one driver call run at a time, while g_mutex guards the driver and device lists. Where both are
// held, operation is taken first. The io_device getters take neither, so a driver can call them
// from inside an operation.
struct io_link {
    std::string name;
    int type = IO_LINK_NONE;
    int timeout = 0;
    std::string port;
    io_serial_link_info serial{};
    // True only when the link opened the port itself; a descriptor handed in by the caller is not
    // closed with the link.
    bool ownsPort = false;
    io_tcp_link_info tcp{};
    std::mutex operation;                   // one driver operation at a time
    std::vector<io_device_t *> devices;
};

struct io_device {
    io_link_t *link = nullptr;
    std::string name;
    std::string station;
    std::string driverName;
    std::string product;
    std::string params;
    // These point into the strings above, so the strings must not be changed once zq_device_new
    // has set them.
    char *info[IO_INFO_COUNT] = {};
    void *priv = nullptr;
    const io_device_driver *driver = nullptr;   // set while open
};

namespace {

std::mutex g_mutex;                          // drivers and the device lists
std::vector<const io_device_driver *> g_drivers;

// The caller holds g_mutex, which is not recursive.
const io_device_driver *findDriverLocked(const char *name)
{
    if (!name)
        return nullptr;
    for (const io_device_driver *driver : g_drivers)
        if (driver->name && std::strcmp(driver->name, name) == 0)
            return driver;
    return nullptr;
}

io_link_t *newLink(const char *name, int type, int timeout)
{
    auto *link = new io_link;
    link->name = name ? name : "";
    link->type = type;
    link->timeout = timeout;
    // Marks the link as having no port, since 0 would be a valid descriptor.
    link->serial.fd = -1;
    return link;
}

// The caller holds the link's operation mutex. Clearing driver makes a second call do nothing, so
// close_device runs once for each successful open.
void closeLocked(io_device_t *device)
{
    if (device->driver) {
        if (device->driver->close_device)
            device->driver->close_device(device);
        device->driver = nullptr;
    }
}

} // namespace

extern "C" {

int io_device_register_driver(const io_device_driver *driver, int size)
{
    // The size is tested before any field is read, so a driver built with a shorter structure is
    // refused without reading past its end. A longer one is accepted.
    if (!driver || size < static_cast<int>(sizeof(io_device_driver)) || driver->kind < IO_DEVICE_DRIVER_KIND ||
        !driver->name)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    // Taken by reference so that a driver of the same name is replaced in its place and keeps its
    // index. Devices already open go on with the old one.
    for (const io_device_driver *&known : g_drivers) {
        if (std::strcmp(known->name, driver->name) == 0) {
            known = driver;
            return 1;
        }
    }
    g_drivers.push_back(driver);
    return 1;
}

const io_device_driver *zq_driver_find(const char *name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return findDriverLocked(name);
}

int zq_driver_unregister(const io_device_driver *driver)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    // Matches by address and not by name. Open devices still hold the pointer, so the driver must
    // stay in memory until they are closed.
    auto it = std::find(g_drivers.begin(), g_drivers.end(), driver);
    if (it == g_drivers.end())
        return 0;
    g_drivers.erase(it);
    return 1;
}

int zq_driver_count(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_drivers.size());
}

const io_device_driver *zq_driver_at(int i)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return i >= 0 && i < static_cast<int>(g_drivers.size()) ? g_drivers[static_cast<size_t>(i)] : nullptr;
}

int io_device_get_serial_fd(io_device_t *device)
{
    if (!device || device->link->type != IO_LINK_SERIAL)
        return -1;
    return device->link->serial.fd < 0 ? -1 : device->link->serial.fd;
}

int io_device_get_device_info(io_device_t *device, char *info[IO_INFO_COUNT])
{
    if (!device || !info)
        return 0;
    // Hands out the device's own pointers and not copies, so they end with the device.
    for (int i = 0; i < IO_INFO_COUNT; ++i)
        info[i] = device->info[i];
    return 1;
}

int io_device_get_link_timeout(io_device_t *device)
{
    return device ? device->link->timeout : 0;
}

void io_device_set_priv(io_device_t *device, void *priv)
{
    if (device)
        device->priv = priv;
}

void *io_device_get_priv(io_device_t *device)
{
    return device ? device->priv : nullptr;
}

io_serial_link_info *io_device_get_serial_link_info(io_device_t *device)
{
    if (!device || device->link->type != IO_LINK_SERIAL)
        return nullptr;
    // This is the link's live record: a descriptor that a driver stores here is the one later
    // calls see.
    return &device->link->serial;
}

int io_device_get_link_type(io_device_t *device)
{
    return device ? device->link->type : IO_LINK_NONE;
}

const io_tcp_link_info *io_device_get_tcp_link_info(io_device_t *device)
{
    if (!device || device->link->type != IO_LINK_TCP_CLIENT)
        return nullptr;
    return &device->link->tcp;
}

io_link_t *zq_link_new_serial(const char *name, const char *port, int baud, int data_bits, int parity,
                              int stop_bits, int timeout)
{
    // Opened before the link is made, so a failure leaves nothing to free. Note the order:
    // serial_open takes parity before the data bits, while line holds the data bits first.
    int fd = serial_open(port, baud, parity, data_bits, stop_bits, timeout);
    if (fd < 0)
        return nullptr;
    io_link_t *link = newLink(name, IO_LINK_SERIAL, timeout);
    link->port = port;
    // Points at the link's own copy, as the caller's string may be gone later.
    link->serial.port = link->port.c_str();
    link->serial.baud = baud;
    link->serial.line[0] = static_cast<unsigned char>(data_bits);
    link->serial.line[1] = static_cast<unsigned char>(parity);
    link->serial.line[2] = static_cast<unsigned char>(stop_bits);
    link->serial.fd = fd;
    link->ownsPort = true;
    return link;
}

io_link_t *zq_link_new_serial_fd(const char *name, int fd, int timeout)
{
    io_link_t *link = newLink(name, IO_LINK_SERIAL, timeout);
    // An empty text instead of null, as no port name is known. The line settings below are only
    // noted down and not applied to the descriptor, and baud stays 0.
    link->serial.port = link->port.c_str();
    link->serial.line[0] = 8;
    link->serial.line[1] = IO_PARITY_NONE;
    link->serial.line[2] = 1;
    link->serial.fd = fd;
    return link;
}

io_link_t *zq_link_new_tcp(const char *name, const char *server_ip, int port, int timeout)
{
    in_addr address{};
    // inet_pton takes only the dotted form, so host names are refused. The range test has to come
    // before the narrowing to 16 bits, which would turn 65536 into 0.
    if (!server_ip || inet_pton(AF_INET, server_ip, &address) != 1 || port < 0 || port > 65535)
        return nullptr;
    io_link_t *link = newLink(name, IO_LINK_TCP_CLIENT, timeout);
    // Stored in host byte order, with the first number of the dotted form in the top byte. No
    // connection is made here.
    link->tcp.server_address = ntohl(address.s_addr);
    link->tcp.server_port = static_cast<uint16_t>(port);
    return link;
}

void zq_link_free(io_link_t *link)
{
    if (!link)
        return;
    // The list is taken over under g_mutex and worked through without it. Closing under g_mutex
    // would reverse the lock order of zq_device_open, which holds operation while it looks up the
    // driver.
    std::vector<io_device_t *> devices;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        devices.swap(link->devices);
    }
    for (io_device_t *device : devices) {
        {
            // Waits for a running operation to end. The block ends before the deletes, because the
            // mutex lies in the link that is deleted last.
            std::lock_guard<std::mutex> op(link->operation);
            closeLocked(device);
        }
        delete device;
    }
    // A driver that reopened the port left its descriptor here.
    if (link->ownsPort && link->serial.fd >= 0)
        serial_close(link->serial.fd);
    delete link;
}

io_device_t *zq_device_new(io_link_t *link, const char *name, const char *driver, const char *station,
                           const char *product, const char *params)
{
    if (!link)
        return nullptr;
    auto *device = new io_device;
    device->link = link;
    device->name = name ? name : "";
    device->station = station ? station : "";
    device->driverName = driver ? driver : "";
    device->product = product ? product : "";
    device->params = params ? params : "";
    device->info[IO_INFO_NAME] = &device->name[0];
    device->info[IO_INFO_STATION] = &device->station[0];
    device->info[IO_INFO_DRIVER] = &device->driverName[0];
    device->info[IO_INFO_PRODUCT] = &device->product[0];
    device->info[IO_INFO_PARAMS] = &device->params[0];
    std::lock_guard<std::mutex> lock(g_mutex);
    link->devices.push_back(device);
    return device;
}

void zq_device_free(io_device_t *device)
{
    if (!device)
        return;
    io_link_t *link = device->link;
    {
        // The two locks are taken one after the other and not nested. The device must be off the
        // list before it is deleted, or zq_link_free would delete it again.
        std::lock_guard<std::mutex> op(link->operation);
        closeLocked(device);
    }
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto &list = link->devices;
        list.erase(std::remove(list.begin(), list.end(), device), list.end());
    }
    delete device;
}

int zq_device_open(io_device_t *device)
{
    if (!device)
        return 0;
    std::lock_guard<std::mutex> op(device->link->operation);
    // Opening an open device returns 0 without calling the driver again.
    if (device->driver)
        return 0;
    // Looked up at each open, so a driver may be registered after the device was made.
    const io_device_driver *driver = zq_driver_find(device->driverName.c_str());
    if (!driver || !driver->open_device)
        return 0;
    // Runs with the operation mutex held, so open_device must not open, read, write or close a
    // device on the same link.
    int result = driver->open_device(device);
    // Only 1 counts as open. Other results go back to the caller, the device stays closed and
    // close_device will not be called for it.
    if (result == 1)
        device->driver = driver;
    return result;
}

void zq_device_close(io_device_t *device)
{
    if (!device)
        return;
    std::lock_guard<std::mutex> op(device->link->operation);
    closeLocked(device);
}

int zq_device_read(io_device_t *device, int type, int element_address, int count, void *buffer)
{
    if (!device)
        return -1;
    std::lock_guard<std::mutex> op(device->link->operation);
    // -1 stands for a null or closed device or a driver without this routine; otherwise the
    // driver's own result is passed on unchanged.
    if (!device->driver || !device->driver->read_data)
        return -1;
    return device->driver->read_data(device, type, element_address, count, buffer);
}

int zq_device_write(io_device_t *device, int type, int element_address, int count, const void *data)
{
    if (!device)
        return -1;
    std::lock_guard<std::mutex> op(device->link->operation);
    // A driver may leave out write_data; writing then fails while reading still works.
    if (!device->driver || !device->driver->write_data)
        return -1;
    return device->driver->write_data(device, type, element_address, count, data);
}

} // extern "C"
