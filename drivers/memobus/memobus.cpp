// Yaskawa Memobus driver "drv_memobus-cp316" for CP-316 controllers:
// binary frames of a 28-byte header, register data low byte first and the
// Modbus CRC-16. Reads of bit, 16-bit and 32-bit registers (0x14), writes
// of registers (0x15) and mask writes of single bits (0x16).
//
// Built twice: the panel module (MEMOBUS_PANEL) also exports its CRC and
// frame functions and its area table; the other exports only the module
// functions and keeps the same functions inside.
#include "driver_codec.h"
#include "driver_elements.h"
#include "driver_module.h"

#include <cstring>

#ifdef MEMOBUS_PANEL
#define MEMOBUS_API DRIVER_EXPORT
#else
#define MEMOBUS_API extern "C"
#endif

// One area: name, type, register file (0 S, 1 I, 2 O, 3 M) and width (0
// bits, 16 or 32).
struct memobus_area {
    const char *name;
    int type;
    int code;
    int width;
};

MEMOBUS_API const memobus_area drv_memobus_ids[12] = {
    {"SB", 1, 0, 0},   {"MB", 2, 3, 0},   {"IB", 3, 1, 0},   {"OB", 4, 2, 0},
    {"SW", 5, 0, 16},  {"MW", 6, 3, 16},  {"IW", 7, 1, 16},  {"OW", 8, 2, 16},
    {"SL", 9, 0, 32},  {"ML", 10, 3, 32}, {"IL", 11, 1, 32}, {"OL", 12, 2, 32},
};

namespace {

constexpr size_t kAreaCount = sizeof drv_memobus_ids / sizeof drv_memobus_ids[0];

// The names and types again, in the form the shared look-ups take.
const drv_area kAreas[kAreaCount] = {
    {"SB", 1}, {"MB", 2}, {"IB", 3}, {"OB", 4},  {"SW", 5},  {"MW", 6},
    {"IW", 7}, {"OW", 8}, {"SL", 9}, {"ML", 10}, {"IL", 11}, {"OL", 12},
};

enum {
    FrameSize = 512,
    HeaderSize = 28,
    // The length byte and the end of a reply tell frames apart exactly up
    // to 2 * 114 + 26 = 254 bytes.
    MaxRegisters = 114,
    CmdRead = 0x14,
    CmdWrite = 0x15,
    CmdMask = 0x16
};

const uint8_t kHeader[HeaderSize] = {
    0x01, 0x7F, 0x00, 0x1A, 0x14, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

// CRC-16 of Modbus (reflected polynomial 0xA001, start 0xFFFF), bit by bit.
uint16_t crcBitwise(const uint8_t *bytes, int length)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? static_cast<uint16_t>(crc >> 1 ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

// The table: 256 entries of two bytes, low byte first. Built once when
// the module is initialised and freed when it is unloaded.
uint8_t *g_crcTable = nullptr;

// Table-driven; without a table (its allocation failed) it computes bit by
// bit, with the same result.
uint16_t crcTable(const uint8_t *bytes, int length)
{
    const uint8_t *table = g_crcTable;
    if (!table)
        return crcBitwise(bytes, length);
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        const uint8_t *entry = table + 2 * ((crc ^ bytes[i]) & 0xFF);
        crc = static_cast<uint16_t>(crc >> 8 ^ (entry[0] | entry[1] << 8));
    }
    return crc;
}

uint16_t (*g_crc)(const uint8_t *, int) = crcTable;

const memobus_area *areaOf(int type)
{
    for (const memobus_area &area : drv_memobus_ids)
        if (area.type == type)
            return &area;
    return nullptr;
}

// A request of the header with command, register file, width (or bit),
// first register and the operands that follow.
drv_writer begin(uint8_t *frame, uint8_t command, uint8_t code, uint8_t width, uint16_t first)
{
    drv_writer w(frame, FrameSize);
    w.bytes(kHeader, HeaderSize);
    frame[4] = command;
    if (command == CmdMask)
        frame[7] = 0x02;
    frame[20] = code;
    frame[21] = width;
    frame[22] = static_cast<uint8_t>(first & 0xFF);
    frame[23] = static_cast<uint8_t>(first >> 8);
    return w;
}

bool replyComplete(const uint8_t *reply, int length, void *)
{
    return length > 6 && reply[3] == length - 6;
}

// Sets the length byte and the CRC, sends the request and checks the
// reply: start, length and CRC.
int transact(int fd, int timeout, drv_writer &w, uint8_t *reply, int *length)
{
    if (!w.ok())
        return DRV_FRAME;
    uint8_t *frame = w.data();
    const int n = w.length();
    frame[3] = static_cast<uint8_t>(n - 4);
    w.le(g_crc(frame, n), 2);
    if (!w.ok() || w.length() >= FrameSize)
        return DRV_FRAME;
    int rc = drv_exchange(fd, timeout, frame, w.length(), reply, FrameSize, replyComplete, nullptr, length);
    if (rc != DRV_OK)
        return rc;
    const int got = *length;
    if (got < 8 || reply[0] != 0x01 || reply[1] != 0x7F || got != reply[3] + 6)
        return DRV_FRAME;
    const uint16_t check = g_crc(reply, got - 2);
    if (reply[got - 2] != (check & 0xFF) || reply[got - 1] != check >> 8)
        return DRV_FRAME;
    return DRV_OK;
}

// Reads registers first .. first + count - 1.
int readRegisters(int fd, int timeout, uint8_t code, uint8_t width, long first, long count, uint16_t *out)
{
    if (count < 1 || count > MaxRegisters || first < 0 || first + count - 1 > 0xFFFF)
        return DRV_FRAME;
    uint8_t frame[FrameSize];
    drv_writer w = begin(frame, CmdRead, code, width, static_cast<uint16_t>(first));
    w.le(static_cast<unsigned long>(count), 2);
    uint8_t reply[FrameSize];
    int length = 0;
    int rc = transact(fd, timeout, w, reply, &length);
    if (rc != DRV_OK)
        return rc;
    if (length != 2 * count + 32)
        return DRV_FRAME;
    for (long i = 0; i < count; ++i)
        out[i] = static_cast<uint16_t>(reply[30 + 2 * i] | reply[31 + 2 * i] << 8);
    return DRV_OK;
}

int writeRegisters(int fd, int timeout, uint8_t code, uint8_t width, long first, long count, const uint16_t *values)
{
    if (count < 1 || count > MaxRegisters || first < 0 || first + count - 1 > 0xFFFF)
        return DRV_FRAME;
    uint8_t frame[FrameSize];
    drv_writer w = begin(frame, CmdWrite, code, width, static_cast<uint16_t>(first));
    w.le(static_cast<unsigned long>(count), 2);
    for (long i = 0; i < count; ++i)
        w.le(values[i], 2);
    uint8_t reply[FrameSize];
    int length = 0;
    return transact(fd, timeout, w, reply, &length);
}

} // namespace

// ---------------------------------------------------------------------------

MEMOBUS_API int modbus_crc_init(void)
{
    if (!g_crcTable) {
        auto *table = static_cast<uint8_t *>(sys_malloc(512));
        if (!table)
            return -1;
        for (int i = 0; i < 256; ++i) {
            const uint8_t seed[2] = {0xFF, static_cast<uint8_t>(~i)};
            const uint16_t crc = crcBitwise(seed, 2);
            table[2 * i] = static_cast<uint8_t>(crc & 0xFF);
            table[2 * i + 1] = static_cast<uint8_t>(crc >> 8);
        }
        g_crcTable = table;
    }
    g_crc = crcTable;
    return 0;
}

MEMOBUS_API int modbus_crc_done(void)
{
    uint8_t *table = g_crcTable;
    g_crcTable = nullptr;
    sys_free(table);
    return 0;
}

MEMOBUS_API unsigned short modbus_crc_write(unsigned char *bytes, int length)
{
    const uint16_t crc = g_crc(bytes, length);
    bytes[length] = static_cast<uint8_t>(crc & 0xFF);
    bytes[length + 1] = static_cast<uint8_t>(crc >> 8);
    return crc;
}

MEMOBUS_API int modbus_check_crc(const unsigned char *bytes, int length)
{
    const uint16_t crc = g_crc(bytes, length);
    return bytes[length] == (crc & 0xFF) && bytes[length + 1] == crc >> 8 ? 1 : 0;
}

// Bit b of the range first .. last becomes bits[b - first], 0 or 1.
MEMOBUS_API int cp316h_read_bit_data(int fd, int timeout, uint8_t code, uint16_t first, uint16_t last, uint8_t *bits)
{
    if (last < first)
        return DRV_FRAME;
    const long words = last / 16 - first / 16 + 1;
    uint16_t registers[MaxRegisters];
    if (words > MaxRegisters)
        return DRV_FRAME;
    int rc = readRegisters(fd, timeout, code, 0, first / 16, words, registers);
    if (rc == DRV_OK)
        drv_unpack_bits(registers, first, static_cast<long>(last) - first + 1, bits);
    return rc;
}

MEMOBUS_API int cp316h_read_u16_data(int fd, int timeout, uint8_t code, uint16_t first, uint16_t last,
                                     uint16_t *values)
{
    return readRegisters(fd, timeout, code, 16, first, static_cast<long>(last) - first + 1, values);
}

MEMOBUS_API int cp316h_read_u32_data(int fd, int timeout, uint8_t code, uint16_t first, uint16_t last,
                                     uint16_t *registers)
{
    return readRegisters(fd, timeout, code, 32, first, 2 * (static_cast<long>(last) - first + 1), registers);
}

MEMOBUS_API int cp316h_write_bit_data(int fd, int timeout, uint8_t code, uint16_t bit, int value)
{
    const unsigned mask = 1u << (bit % 16);
    uint8_t frame[FrameSize];
    drv_writer w = begin(frame, CmdMask, code, static_cast<uint8_t>(bit % 16), static_cast<uint16_t>(bit / 16));
    w.le(value ? 0xFFFF : ~mask & 0xFFFF, 2);
    w.le(value ? mask : 0, 2);
    uint8_t reply[FrameSize];
    int length = 0;
    return transact(fd, timeout, w, reply, &length);
}

MEMOBUS_API int cp316h_write_u16_data(int fd, int timeout, uint8_t code, uint16_t first, uint16_t last,
                                      const uint16_t *values)
{
    return writeRegisters(fd, timeout, code, 16, first, static_cast<long>(last) - first + 1, values);
}

MEMOBUS_API int cp316h_write_u32_data(int fd, int timeout, uint8_t code, uint16_t first, uint16_t last,
                                      const uint16_t *values)
{
    return writeRegisters(fd, timeout, code, 32, first, 2 * (static_cast<long>(last) - first + 1), values);
}

// ---------------------------------------------------------------------------

namespace {

int memobusParseAddress(const char *area, const char *address, int *type, int *element);

int memobusCheckArea(const char *area, const char *address, const char *, int)
{
    return drv_check_area(kAreas, kAreaCount, area, address, memobusParseAddress);
}

// Bit areas: decimal register and one hexadecimal bit digit, within the
// 16-bit bit addresses of the frames; register areas: the decimal
// register, the pair of a 32-bit area within 16 bits.
int memobusParseAddress(const char *area, const char *address, int *type, int *element)
{
    const drv_area *entry = drv_parse_start(kAreas, kAreaCount, area, address, 16, type);
    if (!entry || !element)
        return 0;
    const memobus_area *layout = areaOf(entry->type);
    unsigned long value = 0;
    bool ok = layout->width == 0 ? drv_parse_word_hexbit(address, 0xFFF, &value)
                                 : drv_parse_number(address, 10, layout->width == 32 ? 0xFFFE : 0xFFFF, &value);
    if (!ok)
        return 0;
    *element = static_cast<int>(value);
    return 1;
}

int memobusTypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    static const int bits[4] = {1, 1, 1, 0}, u16[4] = {5, 2, 1, 1}, u32[4] = {7, 4, 1, 0};
    const memobus_area *area = areaOf(type);
    if (!area)
        return 0;
    return drv_store_type_info(area->width == 0 ? bits : area->width == 16 ? u16 : u32, data_type, size, flag_a,
                               flag_b);
}

int memobusRead(io_device_t *device, int type, int address, int count, void *buffer)
{
    device_priv *p = nullptr;
    const memobus_area *area = areaOf(type);
    int start = drv_begin_transfer(device, area != nullptr, count, buffer, &p);
    if (start != DRV_PROCEED)
        return start;
    const long last = static_cast<long>(address) + count - 1;
    const auto code = static_cast<uint8_t>(area->code);
    if (area->width == 0) {
        if (address < 0 || last > 0xFFFF)
            return DRV_FRAME;
        return cp316h_read_bit_data(p->fd, p->timeout, code, static_cast<uint16_t>(address),
                                    static_cast<uint16_t>(last), static_cast<uint8_t *>(buffer));
    }
    if (area->width == 16) {
        if (address < 0 || last > 0xFFFF)
            return DRV_FRAME;
        return cp316h_read_u16_data(p->fd, p->timeout, code, static_cast<uint16_t>(address),
                                    static_cast<uint16_t>(last), static_cast<uint16_t *>(buffer));
    }
    // 2 * count registers from address; element i is registers i (low)
    // and i + 1 (high).
    if (address < 0 || address + 2L * count - 1 > 0xFFFF || 2L * count > MaxRegisters)
        return DRV_FRAME;
    uint16_t registers[MaxRegisters];
    int rc = cp316h_read_u32_data(p->fd, p->timeout, code, static_cast<uint16_t>(address),
                                  static_cast<uint16_t>(last), registers);
    if (rc == DRV_OK)
        drv_join32(registers, count, false, buffer);
    return rc;
}

int memobusWrite(io_device_t *device, int type, int address, int count, const void *data)
{
    device_priv *p = nullptr;
    const memobus_area *area = areaOf(type);
    int start = drv_begin_transfer(device, area != nullptr, count, data, &p);
    if (start != DRV_PROCEED)
        return start;
    const long last = static_cast<long>(address) + count - 1;
    const auto code = static_cast<uint8_t>(area->code);
    if (area->width == 16) {
        if (address < 0 || last > 0xFFFF)
            return DRV_FRAME;
        return cp316h_write_u16_data(p->fd, p->timeout, code, static_cast<uint16_t>(address),
                                     static_cast<uint16_t>(last), static_cast<const uint16_t *>(data));
    }
    // Bits and 32-bit elements one by one; every frame runs.
    if (address < 0 || last + (area->width == 32 ? 1 : 0) > 0xFFFF)
        return DRV_FRAME;
    drv_first_failure result;
    for (long i = 0; i < count; ++i) {
        const auto at = static_cast<uint16_t>(address + i);
        if (area->width == 0) {
            result.keep(cp316h_write_bit_data(p->fd, p->timeout, code, at, static_cast<const uint8_t *>(data)[i]));
        } else {
            uint16_t pair[2];
            drv_split32(data, i, false, pair);
            result.keep(cp316h_write_u32_data(p->fd, p->timeout, code, at, at, pair));
        }
    }
    return result.result;
}

const io_device_driver kDriver = {
    IO_DEVICE_DRIVER_KIND, IO_DEVICE_DRIVER_VERSION, "drv_memobus-cp316", drv_open_plain, drv_close_device,
    drv_reserved_op, memobusCheckArea, memobusParseAddress, memobusTypeInfo, memobusRead, memobusWrite,
};
const io_device_driver *const kDriverList[2] = {&kDriver, nullptr};

} // namespace

DRIVER_EXPORT int module_init(void)
{
    (void)modbus_crc_init();
    (void)io_device_register_driver(&kDriver, static_cast<int>(sizeof kDriver));
    return 1;
}

DRIVER_EXPORT void module_exit(void)
{
    modbus_crc_done();
}

DRIVER_EXPORT const io_device_driver *const *io_device_get_driver(void)
{
    return kDriverList;
}
