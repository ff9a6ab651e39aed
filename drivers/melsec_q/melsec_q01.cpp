// Mitsubishi Q binary driver "drv_melsec_q01": the 4C frame in binary
// (frame ID 0xF8) with response and end codes; bits are written in bulk.
#include "driver_module.h"
#include "melsec_q.h"

#include <cstring>

namespace {

enum {
    CommandRead = 0x0401,
    CommandWrite = 0x1401,
    SubWords = 0x0000,
    SubBits = 0x0001,
    HeaderSize = 22,            // up to the write data
    ReplyHeader = 16,           // up to the read data
    ReplyOverhead = 20,         // reply header, DLE ETX and the sum
    MaxReadWords = (Q_FRAME_SIZE - ReplyOverhead) / 2
};

// Frame ID, station, network, PC number, module I/O number, module station
// and self station: the route of every request, echoed by the reply.
const uint8_t kRoute[8] = {0xF8, 0x00, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00};

// A frame image with its header; the data follows.
void begin(drv_writer &w, int data_length, unsigned command, unsigned subcommand, const q_area *area,
           int address, int points)
{
    w.byte(Q_DLE);
    w.byte(Q_STX);
    w.le(static_cast<unsigned long>(HeaderSize - 4 + data_length), 2);
    w.bytes(kRoute, sizeof kRoute);
    w.le(command, 2);
    w.le(subcommand, 2);
    w.le(static_cast<unsigned long>(address), 3);     // refuses addresses beyond 24 bits
    w.byte(area->code);
    w.le(static_cast<unsigned long>(points), 2);
}

// The reply must carry the route, the response code 0xFFFF and the end
// code 0; its length is ReplyOverhead + data_length.
int exchange(const device_priv *p, const drv_writer &image, int data_length, uint8_t *reply)
{
    int n = 0;
    int rc = q_send_image(p, image, reply, &n);
    if (rc != DRV_OK)
        return rc;
    if (n < ReplyOverhead || std::memcmp(reply + 4, kRoute, sizeof kRoute) != 0 || reply[12] != 0xFF ||
        reply[13] != 0xFF)
        return DRV_FRAME;
    if (reply[14] != 0 || reply[15] != 0)
        return DRV_REFUSED;
    return n == ReplyOverhead + data_length ? DRV_OK : DRV_FRAME;
}

int readWords(const device_priv *p, const q_area *area, int address, int words, uint16_t *out)
{
    if (words > MaxReadWords)
        return DRV_FRAME;
    uint8_t image[Q_FRAME_SIZE];
    drv_writer w(image, Q_FRAME_SIZE);
    begin(w, 0, CommandRead, SubWords, area, address, words);
    uint8_t reply[Q_FRAME_SIZE];
    int rc = exchange(p, w, 2 * words, reply);
    if (rc != DRV_OK)
        return rc;
    for (int i = 0; i < words; ++i)
        out[i] = static_cast<uint16_t>(reply[ReplyHeader + 2 * i] | reply[ReplyHeader + 1 + 2 * i] << 8);
    return DRV_OK;
}

// ---------------------------------------------------------------------------

int q01TypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    return q_type_info(type, 1, data_type, size, flag_a, flag_b);
}

int q01Read(io_device_t *device, int type, int address, int count, void *buffer)
{
    device_priv *p = nullptr;
    const q_area *area = nullptr;
    int rc = q_begin_transfer(device, type, address, count, buffer, &p, &area);
    if (rc != DRV_PROCEED)
        return rc;
    uint16_t words[MaxReadWords];
    if (!area->bit) {
        rc = readWords(p, area, address, count, words);
        if (rc == DRV_OK)
            std::memcpy(buffer, words, 2 * static_cast<size_t>(count));
        return rc;
    }
    rc = readWords(p, area, address, count / 16 + 1, words);
    if (rc == DRV_OK)
        drv_unpack_bits(words, 0, count, static_cast<uint8_t *>(buffer));
    return rc;
}

int q01Write(io_device_t *device, int type, int address, int count, const void *data)
{
    device_priv *p = nullptr;
    const q_area *area = nullptr;
    int rc = q_begin_transfer(device, type, address, count, data, &p, &area);
    if (rc != DRV_PROCEED)
        return rc;
    const auto *in = static_cast<const uint8_t *>(data);
    uint8_t image[Q_FRAME_SIZE];
    drv_writer w(image, Q_FRAME_SIZE);
    if (area->bit) {
        // Two points a byte, the first in the high nibble.
        long bytes = (static_cast<long>(count) + 1) / 2;
        if (bytes + HeaderSize + 3 >= Q_FRAME_SIZE)
            return DRV_FRAME;
        begin(w, static_cast<int>(bytes), CommandWrite, SubBits, area, address, count);
        for (long i = 0; i < bytes; ++i) {
            unsigned high = in[2 * i] ? 1 : 0;
            unsigned low = 2 * i + 1 < count && in[2 * i + 1] ? 1 : 0;
            w.byte(high << 4 | low);
        }
    } else {
        if (2L * count + HeaderSize + 3 >= Q_FRAME_SIZE)
            return DRV_FRAME;
        begin(w, 2 * count, CommandWrite, SubWords, area, address, count);
        for (int i = 0; i < count; ++i) {
            uint16_t value = 0;
            std::memcpy(&value, in + 2 * i, 2);
            w.le(value, 2);
        }
    }
    uint8_t reply[Q_FRAME_SIZE];
    return exchange(p, w, 0, reply);
}

const io_device_driver kDriver = {
    IO_DEVICE_DRIVER_KIND,
    IO_DEVICE_DRIVER_VERSION,
    "drv_melsec_q01",
    drv_open_plain,
    drv_close_device,
    drv_reserved_op,
    q_check_area,
    q_parse_address,
    q01TypeInfo,
    q01Read,
    q01Write,
};
const io_device_driver *const kDriverList[2] = {&kDriver, nullptr};

} // namespace

DRV_MODULE_EXPORTS(kDriver, kDriverList)
