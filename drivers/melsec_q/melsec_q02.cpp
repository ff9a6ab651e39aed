// Mitsubishi Q binary driver "drv_melsec_q02": the fixed request layout,
// bits written one at a time, and the line-speed negotiation that runs
// before the first transfer of an opened device.
#include "driver_module.h"
#include "melsec_q.h"

#include <cstring>

namespace {

enum {
    CommandRead = 0x0104,       // on the line 0x04 0x01
    CommandWrite = 0x0114,      // 0x14 0x01
    RequestOverhead = 50,       // a read; a write adds two bytes a word
    ReplyOverhead = 10,         // from the command echo to the end
    MaxReadWords = (Q_FRAME_SIZE - ReplyOverhead) / 2,
    SpeedReplySize = 64
};

// Everything up to the length field, and from it to the payload.
const uint8_t kHead[18] = {0x10, 0x02, 0x00, 0x00, 0xFC, 0x00, 0x00, 0x00, 0x11,
                           0x11, 0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x00};
const uint8_t kRoute[12] = {0x1C, 0x08, 0x0A, 0x08, 0, 0, 0, 0, 0, 0, 0, 0};

// Starts a frame image whose payload has payload_length bytes; the length
// field counts the bytes from byte 20 to the end of the payload.
void begin(drv_writer &w, int payload_length)
{
    w.bytes(kHead, sizeof kHead);
    w.le(static_cast<unsigned long>(sizeof kRoute + payload_length), 2);
    w.bytes(kRoute, sizeof kRoute);
}

void transferHead(drv_writer &w, unsigned command, const q_area *area, int address, int count)
{
    w.le(command, 2);
    w.le(0, 4);
    w.byte(area->code);
    w.byte(0);
    w.le(static_cast<unsigned long>(address), 4);
    w.le(static_cast<unsigned long>(count), 2);
}

// Reads `words` words; count_field is what the request asks for.
int readWords(const device_priv *p, const q_area *area, int address, int count_field, int words, uint16_t *out)
{
    if (words > MaxReadWords)
        return DRV_FRAME;
    uint8_t image[Q_FRAME_SIZE];
    drv_writer w(image, Q_FRAME_SIZE);
    begin(w, 14);
    transferHead(w, CommandRead, area, address, count_field);
    uint8_t reply[Q_FRAME_SIZE];
    int n = 0;
    int rc = q_send_image(p, w, reply, &n);
    if (rc != DRV_OK)
        return rc;
    int echo = -1;
    for (int i = 0; i + 1 < n; ++i) {
        if (reply[i] == 0x04 && reply[i + 1] == 0x01) {
            echo = i;
            break;
        }
    }
    if (echo < 0 || n - echo != 2 * words + ReplyOverhead)
        return DRV_FRAME;
    for (int i = 0; i < words; ++i)
        out[i] = static_cast<uint16_t>(reply[echo + 6 + 2 * i] | reply[echo + 7 + 2 * i] << 8);
    return DRV_OK;
}

int writeWords(const device_priv *p, const q_area *area, int address, int count, const uint8_t *data)
{
    if (2L * count + RequestOverhead > Q_FRAME_SIZE)
        return DRV_FRAME;
    uint8_t image[Q_FRAME_SIZE];
    drv_writer w(image, Q_FRAME_SIZE);
    begin(w, 14 + 2 * count);
    transferHead(w, CommandWrite, area, address, count);
    for (int i = 0; i < count; ++i) {
        uint16_t value = 0;
        std::memcpy(&value, data + 2 * i, 2);
        w.le(value, 2);
    }
    uint8_t reply[Q_FRAME_SIZE];
    int n = 0;
    return q_send_image(p, w, reply, &n);
}

// ---------------------------------------------------------------------------
// Line-speed negotiation

int speedCode(int baud)
{
    switch (baud) {
    case 9600:
        return 1;
    case 19200:
        return 2;
    case 38400:
        return 3;
    case 57600:
        return 4;
    case 115200:
        return 5;
    default:
        return 0;
    }
}

bool anyDleEtx(const uint8_t *reply, int length, void *)
{
    for (int i = 1; i < length; ++i)
        if (reply[i - 1] == Q_DLE && reply[i] == Q_ETX)
            return true;
    return false;
}

// Reopens the link's port at baud. The new descriptor goes into the link
// settings and into the private block, so that every later frame uses the
// port that is open now.
bool reopen(io_serial_link_info *link, int baud, device_priv *p)
{
    serial_close(link->fd);
    int fd = serial_open(link->port, baud, link->line[1], link->line[0], link->line[2], p->timeout);
    link->fd = fd < 0 ? -1 : fd;
    p->fd = link->fd;
    return fd >= 0;
}

int sendSetup(const device_priv *p, const uint8_t *payload, int length)
{
    uint8_t image[Q_FRAME_SIZE];
    drv_writer w(image, Q_FRAME_SIZE);
    begin(w, length);
    w.bytes(payload, length);
    uint8_t reply[Q_FRAME_SIZE];
    int n = 0;
    return q_send_image(p, w, reply, &n);
}

int negotiate(io_device_t *device, device_priv *p)
{
    io_serial_link_info *link = io_device_get_serial_link_info(device);
    if (!link)
        return DRV_NOT_OPEN;
    if (link->baud != 9600 && !reopen(link, 9600, p))
        return DRV_NOT_OPEN;
    int code = speedCode(link->baud);
    if (code == 0)
        return DRV_NOT_OPEN;
    const uint8_t speed[9] = {0x00, Q_DLE, Q_STX, 0xFF, 0xFF, 0xFC, static_cast<uint8_t>(code), Q_DLE, Q_ETX};
    uint8_t reply[SpeedReplySize];
    int n = 0;
    int rc = drv_exchange(link->fd, p->timeout, speed, 9, reply, SpeedReplySize, anyDleEtx, nullptr, &n);
    if (rc == DRV_TIMEOUT)
        rc = drv_exchange(link->fd, p->timeout, speed, 9, reply, SpeedReplySize, anyDleEtx, nullptr, &n);
    if (rc != DRV_OK)
        return rc;
    if (link->baud != 9600 && !reopen(link, link->baud, p))
        return DRV_NOT_OPEN;
    static const uint8_t setup1[8] = {0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    static const uint8_t setup2[14] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x00, 'M', 'E', 'L', 'S', 'E', 'C', 'F', 0xFF};
    rc = sendSetup(p, setup1, sizeof setup1);
    if (rc != DRV_OK)
        return rc;
    rc = sendSetup(p, setup2, sizeof setup2);
    if (rc != DRV_OK)
        return rc;
    p->line_speed = 1;
    return DRV_OK;
}

// Negotiates when still needed, then starts the transfer as
// q_begin_transfer does.
int prepare(io_device_t *device, int type, int address, int count, const void *buffer, device_priv **p,
            const q_area **area)
{
    device_priv *block = drv_priv(device);
    // The negotiation reopens the link's port; every frame goes to the
    // descriptor that is open now.
    io_serial_link_info *link = io_device_get_serial_link_info(device);
    if (block && link)
        block->fd = link->fd;
    if (block && block->line_speed == 0) {
        int rc = negotiate(device, block);
        if (rc != DRV_OK)
            return rc;
    }
    return q_begin_transfer(device, type, address, count, buffer, p, area);
}

// ---------------------------------------------------------------------------

int q02TypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    return q_type_info(type, 0, data_type, size, flag_a, flag_b);
}

int q02Read(io_device_t *device, int type, int address, int count, void *buffer)
{
    device_priv *p = nullptr;
    const q_area *area = nullptr;
    int rc = prepare(device, type, address, count, buffer, &p, &area);
    if (rc != DRV_PROCEED)
        return rc;
    uint16_t words[MaxReadWords];
    if (!area->bit) {
        rc = readWords(p, area, address, count, count, words);
        if (rc == DRV_OK)
            std::memcpy(buffer, words, 2 * static_cast<size_t>(count));
        return rc;
    }
    int wordCount = count / 16 + 1;
    if (wordCount > MaxReadWords)
        return DRV_FRAME;
    rc = readWords(p, area, address, wordCount * 16, wordCount, words);
    if (rc == DRV_OK)
        drv_unpack_bits(words, 0, count, static_cast<uint8_t *>(buffer));
    return rc;
}

int q02Write(io_device_t *device, int type, int address, int count, const void *data)
{
    device_priv *p = nullptr;
    const q_area *area = nullptr;
    int rc = prepare(device, type, address, count, data, &p, &area);
    if (rc != DRV_PROCEED)
        return rc;
    const auto *in = static_cast<const uint8_t *>(data);
    if (!area->bit)
        return writeWords(p, area, address, count, in);
    // One frame a bit, all of them sent; the first failure is the result.
    drv_first_failure result;
    for (int i = 0; i < count; ++i) {
        const uint16_t word = in[i] ? 1 : 0;
        result.keep(address > INT32_MAX - i
                        ? DRV_FRAME
                        : writeWords(p, area, address + i, 1, reinterpret_cast<const uint8_t *>(&word)));
    }
    return result.result;
}

const io_device_driver kDriver = {
    IO_DEVICE_DRIVER_KIND,
    IO_DEVICE_DRIVER_VERSION,
    "drv_melsec_q02",
    drv_open_plain,
    drv_close_device,
    drv_reserved_op,
    q_check_area,
    q_parse_address,
    q02TypeInfo,
    q02Read,
    q02Write,
};
const io_device_driver *const kDriverList[2] = {&kDriver, nullptr};

} // namespace

DRV_MODULE_EXPORTS(kDriver, kDriverList)
