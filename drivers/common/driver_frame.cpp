// Generic open, close and request-reply exchange of the controller drivers.
#include "driver_frame.h"

#include <cstring>

// Opens a device into a private block, releases it, and runs single request-reply rounds on the
// serial line. The descriptor, time-out and station are read once at open and kept in the block,
// from which drv_send() passes the first two to drv_exchange(). The exchange itself keeps no state
// between calls.
const drv_area *drv_find_area(const drv_area *table, size_t count, const char *name)
{
    if (!table || !name)
        return nullptr;
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(table[i].name, name) == 0)
            return &table[i];
    return nullptr;
}

int drv_open_device(io_device_t *device, size_t block_size)
{
    if (block_size < sizeof(device_priv))
        return 0;
    int fd = io_device_get_serial_fd(device);
    if (fd < 0)
        return 0;
    char *info[IO_INFO_COUNT] = {};
    if (io_device_get_device_info(device, info) == 0)
        return 0;
    long station = str2long(info[IO_INFO_STATION]);
    if (station < 0 || station >= 255)
        return 0;
    // Allocated after the last check that can fail, so no earlier return has anything to free;
    // zeroing also covers a driver's own fields behind the device_priv.
    auto *block = static_cast<device_priv *>(sys_calloc(1, block_size));
    if (!block)
        return 0;
    block->station = static_cast<uint8_t>(station);
    block->fd = fd;
    block->timeout = io_device_get_link_timeout(device);
    block->line_speed = 0;
    io_device_set_priv(device, block);
    return 1;
}

void drv_close_device(io_device_t *device)
{
    sys_free(io_device_get_priv(device));
    // With null stored, later transfers stop with DRV_NOT_OPEN instead of using the freed block.
    io_device_set_priv(device, nullptr);
}

int drv_exchange(int fd, int timeout, const uint8_t *request, int length, uint8_t *reply, int capacity,
                 drv_frame_end end, void *context, int *reply_length)
{
    if (reply_length)
        *reply_length = 0;
    if (fd == -1)
        return DRV_LINK;
    if (serial_flush(fd, 3) == 0)
        return DRV_LINK;
    if (serial_write(fd, request, length) != length)
        return DRV_LINK;
    int received = 0;
    for (;;) {
        int ready = serial_poll(fd, timeout);
        if (ready < 0)
            return DRV_LINK;
        if (ready == 0)
            return DRV_TIMEOUT;
        // Reached only when more data waits, so a reply that exactly fills the buffer still
        // succeeds if end accepts it.
        if (received >= capacity)
            return DRV_FRAME;
        int n = serial_read(fd, reply + received, capacity - received);
        if (n <= 0)
            return DRV_LINK;
        received += n;
        if (reply_length)
            *reply_length = received;
        // Tests all bytes so far after each read, since a reply may arrive in pieces.
        if (end && end(reply, received, context))
            return DRV_OK;
    }
}
