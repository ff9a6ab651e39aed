// The frame every controller driver module shares.
//
// A driver module exports module_init, module_exit and io_device_get_driver
// (DRIVER_EXPORT), describes itself with one constant io_device_driver
// record followed by its null-terminated driver list, and keeps the state
// of each opened device in a private block stored with io_device_set_priv.
#ifndef DRIVER_FRAME_H
#define DRIVER_FRAME_H

#include "zqrun.h"

#include <stddef.h>
#include <stdint.h>

#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

// Result codes of read_data and write_data.
enum {
    DRV_OK = 0,
    DRV_NOT_OPEN = -1,      // no private block; also an area, address or count not served
    DRV_LINK = -2,          // no descriptor, flush or write failed, read gave nothing
    DRV_TIMEOUT = -3,       // nothing arrived within the link time-out
    DRV_FRAME = -4,         // request or reply does not fit, or the reply fails its checks
    DRV_REFUSED = -10       // the controller sent an error reply
};

// One entry of a driver's area table.
struct drv_area {
    const char *name;
    int type;
};

// The private block of an opened device. Drivers with more state put this
// first in their own block.
struct device_priv {
    uint8_t station;
    int fd;             // serial descriptor, taken once at open
    int timeout;        // link time-out, passed to every serial_poll
    int line_speed;     // line-speed state of drivers that negotiate it, 0 at open
};

// The entry of the table whose name equals name exactly, or null.
const drv_area *drv_find_area(const drv_area *table, size_t count, const char *name);

// Opens a device with a private block of block_size bytes (at least
// sizeof(device_priv)) that starts with a device_priv: the link must have
// a serial descriptor and the station text must read 0 to 254. Returns 1,
// or 0 with nothing allocated or stored.
int drv_open_device(io_device_t *device, size_t block_size);
// Frees the private block and stores null.
void drv_close_device(io_device_t *device);

// True when the bytes received so far make a whole reply.
typedef bool (*drv_frame_end)(const uint8_t *reply, int length, void *context);

// One request-reply exchange on a serial descriptor: flush, write the
// request, then read until end() says the reply is complete. The time-out
// applies to each wait for more data. Returns DRV_OK with *reply_length
// set, or DRV_LINK, DRV_TIMEOUT, or DRV_FRAME when the reply would not fit
// into capacity bytes.
int drv_exchange(int fd, int timeout, const uint8_t *request, int length, uint8_t *reply, int capacity,
                 drv_frame_end end, void *context, int *reply_length);

#endif
