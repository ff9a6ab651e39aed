// Mitsubishi FX driver for the programming port: STX, command, hexadecimal
// operands, ETX and a two-character sum; writes are answered by ACK or
// NAK. Built as "drv_melsec_fx2n" and, with MELSEC_FX1N defined, as
// "drv_melsec_fx1n"; the builds differ in their commands and memory map.
#include "driver_codec.h"
#include "driver_elements.h"
#include "driver_module.h"

#include <climits>
#include <cstring>

namespace {

// Reads and writes controller memory in framed ASCII requests, turning an area and element number
// into a byte address or, for single bits, a force address. The parser yields the type and element
// that fxRead and fxWrite later take. Both pass drv_begin_transfer first, then find the area's row
// in kMap with type - 1, so the enum, kAreas and kMap must keep the same order. Reads go through
// readBytes, bit writes through forceBit, and word writes build their frame in fxWrite. All of
// them end in transact, which sends the frame and checks the reply.
enum AreaType { AreaX = 1, AreaY, AreaM, AreaS, AreaT, AreaC, AreaTV, AreaCV, AreaD };

enum {
    STX = 0x02,
    ETX = 0x03,
    ACK = 0x06,
    NAK = 0x15,
    FrameSize = 512,            // request and reply buffers
    // A read reply spends four bytes on STX, ETX and the sum and two hex digits on each data byte,
    // so 512 gives 254 bytes, or 127 words.
    MaxReadBytes = (FrameSize - 4) / 2
};

const drv_area kAreas[] = {
    {"X", AreaX}, {"Y", AreaY},   {"M", AreaM},   {"S", AreaS}, {"T", AreaT},
    {"C", AreaC}, {"TV", AreaTV}, {"CV", AreaCV}, {"D", AreaD},
};
constexpr int kAreaCount = static_cast<int>(sizeof kAreas / sizeof kAreas[0]);

// Byte base of each area in the controller's memory and, for bit areas,
// the force base (the high byte of the force address).
struct MapEntry {
    unsigned long byteBase;
    int forceBase;              // -1: a word area
};

#ifdef MELSEC_FX1N
// The frame code below takes command text and address width from these constants, so both builds
// share it unchanged.
const char kKeyword[] = "drv_melsec_fx1n";
const char kRead[] = "0";
const char kWrite[] = "1";
const char kForceOn[] = "7";
const char kForceOff[] = "8";
const int kAddressDigits = 4;
const unsigned long kMaxByteAddress = 0xFFFF;
const MapEntry kMap[kAreaCount] = {
    {0x0080, 0x04}, {0x00A0, 0x05}, {0x0100, 0x08}, {0x0000, 0x00}, {0x00C0, 0x06},
    {0x01C0, 0x0E}, {0x0800, -1},   {0x0A00, -1},   {0x1000, -1},
};
#else
const char kKeyword[] = "drv_melsec_fx2n";
const char kRead[] = "E0";
const char kWrite[] = "E1";
const char kForceOn[] = "E7";
const char kForceOff[] = "E8";
const int kAddressDigits = 5;
const unsigned long kMaxByteAddress = 0xFFFFE;
// Rows follow kAreas: X, Y, M, S, T, C, TV, CV, D. The bases are not ascending, which is why the
// limits are searched for and not taken from the next row.
const MapEntry kMap[kAreaCount] = {
    {0x0240, 0x12}, {0x0180, 0x0C}, {0x0000, 0x00}, {0x0280, 0x14}, {0x0200, 0x10},
    {0x01E0, 0x0F}, {0x1000, -1},   {0x0A00, -1},   {0x4000, -1},
};
#endif

// Relies on the enum keeping X to C together, ahead of the word areas.
bool isBitArea(int type)
{
    return type >= AreaX && type <= AreaC;
}

// The first byte address past an area: the next area's base in the map,
// or the end of the address field. Nothing of one area is ever reached
// through another one's address.
unsigned long byteLimit(int type)
{
    unsigned long base = kMap[type - 1].byteBase;
    unsigned long limit = kMaxByteAddress + 1;
    // For Y in the FX2N map, base 0x0180 finds 0x01E0 as the nearest higher base: 96 bytes, or 768
    // bits. D has no higher base and keeps the end of the address field.
    for (const MapEntry &entry : kMap)
        if (entry.byteBase > base && entry.byteBase < limit)
            limit = entry.byteBase;
    return limit;
}

// The same for force addresses of a bit area.
unsigned long forceLimit(int type)
{
    unsigned long base = static_cast<unsigned long>(kMap[type - 1].forceBase) << 8;
    unsigned long limit = 0x10000;
    for (const MapEntry &entry : kMap) {
        // Word areas have no force address and so cannot bound one.
        if (entry.forceBase < 0)
            continue;
        unsigned long other = static_cast<unsigned long>(entry.forceBase) << 8;
        if (other > base && other < limit)
            limit = other;
    }
    return limit;
}

bool frameEnd(const uint8_t *reply, int length, void *)
{
    if (length >= 1 && (reply[0] == ACK || reply[0] == NAK))
        return true;
    // Two sum characters follow ETX, so it stands third from the end; hex digits never equal 0x03,
    // so data cannot be mistaken for it.
    return length >= 3 && reply[length - 3] == ETX;
}

void finish(drv_writer &w)
{
    // ETX goes in before the sum is taken because the sum covers it; only STX is left out.
    w.byte(ETX);
    if (w.ok())
        w.hex(drv_sum8(w.data() + 1, w.length() - 1), 2);
}

int checkReply(const uint8_t *r, int n)
{
    if (r[0] == ACK)
        return DRV_OK;
    if (r[0] == NAK)
        return DRV_FRAME;
    // Four bytes is the shortest framed reply: STX, ETX and the sum, with no data.
    if (n < 4 || r[0] != STX || r[n - 3] != ETX)
        return DRV_FRAME;
    unsigned sum = 0;
    // With two data bytes n is 8, and the sum runs over n - 3 = 5 bytes: four digits and ETX.
    if (!drv_read_hex(r + n - 2, 2, &sum) || sum != drv_sum8(r + 1, n - 3))
        return DRV_FRAME;
    return DRV_OK;
}

int transact(const device_priv *p, const drv_writer &request, uint8_t *reply, int *length)
{
    int rc = drv_send(p, request, reply, FrameSize, frameEnd, length);
    if (rc != DRV_OK)
        return rc;
    return checkReply(reply, *length);
}

// Writes and forces are answered by a bare ACK.
int transactWrite(const device_priv *p, const drv_writer &request)
{
    uint8_t reply[FrameSize];
    int length = 0;
    int rc = transact(p, request, reply, &length);
    // checkReply also accepts a framed data reply, which does not confirm a write, so it is
    // rejected here.
    if (rc == DRV_OK && (length != 1 || reply[0] != ACK))
        return DRV_FRAME;
    return rc;
}

int readBytes(const device_priv *p, int type, unsigned long first, long count, uint8_t *out)
{
    // The limit of 254 also keeps the count within its two-digit field and within the caller's
    // buffer.
    if (count < 1 || count > MaxReadBytes || first + static_cast<unsigned long>(count) > byteLimit(type))
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    w.byte(STX);
    w.text(kRead);
    w.hex(first, kAddressDigits);
    w.hex(static_cast<unsigned long>(count), 2);
    finish(w);
    uint8_t reply[FrameSize];
    int length = 0;
    int rc = transact(p, w, reply, &length);
    if (rc != DRV_OK)
        return rc;
    // A bare ACK passes checkReply but carries no data; the exact length ensures that every digit
    // pair read below is present.
    if (reply[0] != STX || length != 2 * count + 4)
        return DRV_FRAME;
    for (long i = 0; i < count; ++i) {
        unsigned value = 0;
        if (!drv_read_hex(reply + 1 + 2 * i, 2, &value))
            return DRV_FRAME;
        out[i] = static_cast<uint8_t>(value);
    }
    return DRV_OK;
}

int forceBit(const device_priv *p, int type, long bit, bool on)
{
    // Bit 5 of Y in the FX2N build becomes 0x0C00 + 5 = 0x0C05 and is sent as "05", "0C".
    unsigned long force = (static_cast<unsigned long>(kMap[type - 1].forceBase) << 8) + static_cast<unsigned long>(bit);
    if (force >= forceLimit(type))
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    w.byte(STX);
    w.text(on ? kForceOn : kForceOff);
    w.hex(force & 0xFF, 2);      // low byte first
    w.hex(force >> 8, 2);
    finish(w);
    return transactWrite(p, w);
}

// ---------------------------------------------------------------------------

int fxParseAddress(const char *area, const char *address, int *type, int *element);

int fxCheckArea(const char *area, const char *address, const char *, int)
{
    return drv_check_area(kAreas, static_cast<size_t>(kAreaCount), area, address, fxParseAddress);
}

// "X" and "Y" take octal numbers, the other areas decimal ones; the whole
// text must be digits of that radix.
int fxParseAddress(const char *area, const char *address, int *type, int *element)
{
    const drv_area *entry = drv_find_area(kAreas, static_cast<size_t>(kAreaCount), area);
    if (!entry || !type || !element)
        return 0;
    *type = entry->type;
    // X "17" becomes element 15. The area's upper end is not tested here but when a transfer is
    // made.
    int radix = entry->type == AreaX || entry->type == AreaY ? 8 : 10;
    unsigned long value = 0;
    if (!drv_parse_number(address, radix, INT_MAX, &value))
        return 0;
    *element = static_cast<int>(value);
    return 1;
}

int fxTypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    // The sizes match the transfer buffers: one byte for a bit, two for a word.
    static const int bitRow[4] = {1, 1, 1, 0}, wordRow[4] = {5, 2, 1, 1};
    if (type < 1 || type > kAreaCount)
        return 0;
    return drv_store_type_info(isBitArea(type) ? bitRow : wordRow, data_type, size, flag_a, flag_b);
}

// Keeps kMap[type - 1] in range and the address non-negative before it is cast to unsigned.
bool servedType(int type, int address)
{
    return type >= 1 && type <= kAreaCount && address >= 0;
}

int fxRead(io_device_t *device, int type, int address, int count, void *buffer)
{
    device_priv *p = nullptr;
    int rc = drv_begin_transfer(device, servedType(type, address), count, buffer, &p);
    if (rc != DRV_PROCEED)
        return rc;
    uint8_t bytes[MaxReadBytes];
    auto *out = static_cast<uint8_t *>(buffer);
    unsigned long base = kMap[type - 1].byteBase;
    if (isBitArea(type)) {
        long last = static_cast<long>(address) + count - 1;
        long firstByte = address / 8;
        // Bits 10 to 19 lie in bytes 1 and 2, so two bytes are read; bit 10 is then bit 2 of
        // bytes[0].
        rc = readBytes(p, type, base + static_cast<unsigned long>(firstByte), last / 8 - firstByte + 1, bytes);
        if (rc != DRV_OK)
            return rc;
        for (int i = 0; i < count; ++i) {
            long bit = static_cast<long>(address) + i;
            out[i] = static_cast<uint8_t>(bytes[bit / 8 - firstByte] >> (bit % 8) & 1);
        }
        return DRV_OK;
    }
    // D100 in the FX2N build is read from 0x4000 + 200 = 0x40C8.
    rc = readBytes(p, type, base + 2 * static_cast<unsigned long>(address), 2L * count, bytes);
    if (rc != DRV_OK)
        return rc;
    for (int i = 0; i < count; ++i) {
        // The low byte comes first on the line; memcpy puts no alignment demand on the caller's
        // buffer.
        uint16_t value = static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        std::memcpy(out + 2 * i, &value, 2);
    }
    return DRV_OK;
}

int fxWrite(io_device_t *device, int type, int address, int count, const void *data)
{
    device_priv *p = nullptr;
    int rc = drv_begin_transfer(device, servedType(type, address), count, data, &p);
    if (rc != DRV_PROCEED)
        return rc;
    const auto *in = static_cast<const uint8_t *>(data);
    if (isBitArea(type)) {
        // One force frame a bit, all of them sent; the first failure is the result.
        drv_first_failure result;
        for (int i = 0; i < count; ++i)
            result.keep(forceBit(p, type, static_cast<long>(address) + i, in[i] != 0));
        return result.result;
    }
    unsigned long first = kMap[type - 1].byteBase + 2 * static_cast<unsigned long>(address);
    long bytes = 2L * count;
    // The count field has two hex digits. FrameSize is the tighter bound: 13 characters surround
    // the data in the FX2N build, so 124 words fill 509 of 512 bytes.
    if (bytes > 255 || first + static_cast<unsigned long>(bytes) > byteLimit(type))
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    w.byte(STX);
    w.text(kWrite);
    w.hex(first, kAddressDigits);
    w.hex(static_cast<unsigned long>(bytes), 2);
    for (int i = 0; i < count; ++i) {
        uint16_t value = 0;
        std::memcpy(&value, in + 2 * i, 2);
        // 0x1234 is sent as "34", "12", the order in which fxRead reassembles it.
        w.hex(value & 0xFF, 2);
        w.hex(value >> 8, 2);
    }
    finish(w);
    return transactWrite(p, w);
}

const io_device_driver kDriver = {
    IO_DEVICE_DRIVER_KIND,
    IO_DEVICE_DRIVER_VERSION,
    kKeyword,
    drv_open_plain,
    drv_close_device,
    drv_reserved_op,
    fxCheckArea,
    fxParseAddress,
    fxTypeInfo,
    fxRead,
    fxWrite,
};
// The null entry ends the list.
const io_device_driver *const kDriverList[2] = {&kDriver, nullptr};

} // namespace

DRV_MODULE_EXPORTS(kDriver, kDriverList)
