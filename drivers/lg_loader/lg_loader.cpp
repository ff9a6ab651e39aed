// LG loader-port driver "drv_lg_loader": ASCII frames STX, command, byte
// address, operands, sum, ETX, answered by ACK (or NAK) ... sum EOT. Memory
// is read and written by byte address; single bits are set and cleared
// with an OR or AND mask on the word that holds them.
#include "driver_codec.h"
#include "driver_elements.h"
#include "driver_module.h"

#include <cstring>

namespace {

enum AreaType { AreaP = 1, AreaM, AreaL, AreaK, AreaC, AreaT, AreaD, AreaS, AreaF, AreaCV, AreaTV };

const drv_area kAreas[] = {
    {"P", AreaP}, {"M", AreaM}, {"L", AreaL}, {"K", AreaK},   {"C", AreaC},   {"T", AreaT},
    {"D", AreaD}, {"S", AreaS}, {"F", AreaF}, {"CV", AreaCV}, {"TV", AreaTV},
};
constexpr size_t kAreaCount = sizeof kAreas / sizeof kAreas[0];

enum Kind { WordBits, Contacts, Words };

// Where each area lies in the controller's memory: its first byte and the
// byte where the next area of the map begins, so that no address of one
// area reaches into another.
struct Layout {
    Kind kind;
    unsigned base;
    unsigned end;
    int info[4];    // data type, size, flag_a, flag_b
};

const Layout kLayout[kAreaCount] = {
    {WordBits, 0x5C00, 0x5D00, {1, 1, 1, 0}},   // P
    {WordBits, 0x5D00, 0x5F00, {1, 1, 1, 0}},   // M
    {WordBits, 0x5F00, 0x6000, {1, 1, 1, 0}},   // L
    {WordBits, 0x6000, 0x6100, {1, 1, 1, 0}},   // K
    {Contacts, 0x6200, 0x6300, {1, 1, 0, 0}},   // C
    {Contacts, 0x6100, 0x6200, {1, 1, 0, 0}},   // T
    {Words, 0x0000, 0x5000, {5, 2, 1, 1}},      // D
    {Words, 0x6400, 0x10000, {5, 2, 1, 1}},     // S
    {WordBits, 0x6300, 0x6400, {1, 1, 1, 0}},   // F
    {Words, 0x5200, 0x5C00, {5, 2, 1, 1}},      // CV
    {Words, 0x5000, 0x5200, {5, 2, 1, 1}},      // TV
};

enum : uint8_t { STX = 0x02, ETX = 0x03, EOT = 0x04, ACK = 0x06, NAK = 0x15 };

enum {
    FrameSize = 512,
    MaxAddressText = 4,
    MaxReadBytes = (FrameSize - 5) / 2 / 2 * 2,     // ACK, letter, data, sum, EOT: 126 words
    MaxWriteBytes = (FrameSize - 14) / 2 / 2 * 2    // 124 words
};

const Layout *layoutOf(int type)
{
    return type >= 1 && type <= static_cast<int>(kAreaCount) ? &kLayout[type - 1] : nullptr;
}

long wordsOf(const Layout &area)
{
    return static_cast<long>(area.end - area.base) / 2;
}

// True when words first .. first + count - 1 lie inside the area.
bool inArea(const Layout &area, long first, long count)
{
    return first >= 0 && count >= 1 && first + count <= wordsOf(area);
}

bool endsAtEot(const uint8_t *reply, int length, void *)
{
    return std::memchr(reply, EOT, static_cast<size_t>(length)) != nullptr;
}

// 16-bit values go as their low byte, then their high byte.
void putLowFirst(drv_writer &w, unsigned value)
{
    w.hex(value & 0xFF, 2);
    w.hex(value >> 8 & 0xFF, 2);
}

void begin(drv_writer &w, const char *command, unsigned byteAddress)
{
    w.byte(STX);
    w.text(command);
    if (byteAddress > 0xFFFF)
        w.fail();
    putLowFirst(w, byteAddress);
}

// The sum covers the command up to the last operand.
void finish(drv_writer &w)
{
    if (!w.ok())
        return;
    w.hex(drv_sum8(w.data() + 1, w.length() - 1), 2);
    w.byte(ETX);
}

int checkReply(const uint8_t *r, int n, char letter)
{
    if (n <= 4)
        return DRV_FRAME;
    if (r[0] == NAK)
        return DRV_REFUSED;
    if (r[0] != ACK || r[1] != letter || r[n - 1] != EOT)
        return DRV_FRAME;
    unsigned sum = 0;
    if (!drv_read_hex(r + n - 3, 2, &sum) || sum != drv_sum8(r + 1, n - 4))
        return DRV_FRAME;
    return DRV_OK;
}

int transact(const device_priv *p, const drv_writer &request, uint8_t *reply, int *length)
{
    int rc = drv_send(p, request, reply, FrameSize, endsAtEot, length);
    if (rc != DRV_OK)
        return rc;
    return checkReply(reply, *length, static_cast<char>(request.data()[1]));
}

// Reads 2 * words bytes from byteAddress into words, low byte first.
int readWords(const device_priv *p, unsigned byteAddress, long words, uint16_t *out)
{
    const long bytes = 2 * words;
    if (words < 1 || bytes > MaxReadBytes)
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    begin(w, "rM", byteAddress);
    putLowFirst(w, static_cast<unsigned>(bytes));
    finish(w);
    uint8_t reply[FrameSize];
    int length = 0;
    int rc = transact(p, w, reply, &length);
    if (rc != DRV_OK)
        return rc;
    if (length != 2 * bytes + 5)
        return DRV_FRAME;
    for (long i = 0; i < words; ++i) {
        unsigned low = 0, high = 0;
        if (!drv_read_hex(reply + 2 + 4 * i, 2, &low) || !drv_read_hex(reply + 4 + 4 * i, 2, &high))
            return DRV_FRAME;
        out[i] = static_cast<uint16_t>(low | high << 8);
    }
    return DRV_OK;
}

int writeWords(const device_priv *p, unsigned byteAddress, long words, const uint16_t *values)
{
    const long bytes = 2 * words;
    if (words < 1 || bytes > MaxWriteBytes)
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    begin(w, "wM", byteAddress);
    putLowFirst(w, static_cast<unsigned>(bytes));
    for (long i = 0; i < words; ++i)
        putLowFirst(w, values[i]);
    finish(w);
    uint8_t reply[FrameSize];
    int length = 0;
    return transact(p, w, reply, &length);
}

// Sets ("oM", OR mask) or clears ("nM", AND mask) one bit of a word.
int writeBit(const device_priv *p, unsigned byteAddress, int bit, bool on)
{
    unsigned mask = 1u << bit;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    begin(w, on ? "oM" : "nM", byteAddress);
    w.text("00");
    putLowFirst(w, on ? mask : ~mask & 0xFFFF);
    finish(w);
    uint8_t reply[FrameSize];
    int length = 0;
    return transact(p, w, reply, &length);
}

// ---------------------------------------------------------------------------

int lgParseAddress(const char *area, const char *address, int *type, int *element);

int lgCheckArea(const char *area, const char *address, const char *, int)
{
    return drv_check_area(kAreas, kAreaCount, area, address, lgParseAddress);
}

// P, M, L, K and F: decimal word and one hexadecimal bit digit; every
// other area a decimal number (the bit of C and T, the word of the word
// areas). One to four characters, inside the area.
int lgParseAddress(const char *area, const char *address, int *type, int *element)
{
    const drv_area *entry = drv_parse_start(kAreas, kAreaCount, area, address, MaxAddressText, type);
    if (!entry || !element)
        return 0;
    const Layout &layout = kLayout[entry->type - 1];
    unsigned long value = 0;
    bool ok = layout.kind == WordBits ? drv_parse_word_hexbit(address, 999, &value)
                                      : drv_parse_number(address, 10, 9999, &value);
    if (!ok)
        return 0;
    long word = layout.kind == Words ? static_cast<long>(value) : static_cast<long>(value / 16);
    if (!inArea(layout, word, 1))
        return 0;
    *element = static_cast<int>(value);
    return 1;
}

int lgTypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    const Layout *layout = layoutOf(type);
    return layout ? drv_store_type_info(layout->info, data_type, size, flag_a, flag_b) : 0;
}

int lgRead(io_device_t *device, int type, int address, int count, void *buffer)
{
    device_priv *p = nullptr;
    const Layout *area = layoutOf(type);
    int start = drv_begin_transfer(device, area != nullptr, count, buffer, &p);
    if (start != DRV_PROCEED)
        return start;
    uint16_t words[MaxReadBytes / 2];
    if (area->kind == Words) {
        if (!inArea(*area, address, count))
            return DRV_FRAME;
        int rc = readWords(p, area->base + 2u * static_cast<unsigned>(address), count, words);
        if (rc == DRV_OK)
            std::memcpy(buffer, words, 2 * static_cast<size_t>(count));
        return rc;
    }
    if (address < 0 || !inArea(*area, address / 16, drv_bit_words(address, count)))
        return DRV_FRAME;
    auto *out = static_cast<uint8_t *>(buffer);
    if (area->kind == WordBits) {
        int rc = readWords(p, area->base + 2u * static_cast<unsigned>(address / 16), drv_bit_words(address, count),
                           words);
        if (rc == DRV_OK)
            drv_unpack_bits(words, address, count, out);
        return rc;
    }
    // Counter and timer contacts: one word per element.
    drv_first_failure result;
    for (long i = 0; i < count; ++i) {
        long bit = address + i;
        uint16_t word = 0;
        int rc = readWords(p, area->base + 2u * static_cast<unsigned>(bit / 16), 1, &word);
        if (rc == DRV_OK)
            out[i] = static_cast<uint8_t>(word >> (bit % 16) & 1);
        result.keep(rc);
    }
    return result.result;
}

int lgWrite(io_device_t *device, int type, int address, int count, const void *data)
{
    device_priv *p = nullptr;
    const Layout *area = layoutOf(type);
    int start = drv_begin_transfer(device, area != nullptr, count, data, &p);
    if (start != DRV_PROCEED)
        return start;
    if (area->kind == Words) {
        if (!inArea(*area, address, count))
            return DRV_FRAME;
        if (2L * count > MaxWriteBytes)
            return DRV_FRAME;
        uint16_t words[MaxWriteBytes / 2];
        std::memcpy(words, data, 2 * static_cast<size_t>(count));
        return writeWords(p, area->base + 2u * static_cast<unsigned>(address), count, words);
    }
    if (address < 0 || !inArea(*area, address / 16, drv_bit_words(address, count)))
        return DRV_FRAME;
    const auto *in = static_cast<const uint8_t *>(data);
    drv_first_failure result;
    for (long i = 0; i < count; ++i) {
        long bit = address + i;
        result.keep(writeBit(p, area->base + 2u * static_cast<unsigned>(bit / 16), static_cast<int>(bit % 16),
                             in[i] != 0));
    }
    return result.result;
}

const io_device_driver kDriver = {
    IO_DEVICE_DRIVER_KIND, IO_DEVICE_DRIVER_VERSION, "drv_lg_loader", drv_open_plain, drv_close_device, drv_reserved_op,
    lgCheckArea, lgParseAddress, lgTypeInfo, lgRead, lgWrite,
};
const io_device_driver *const kDriverList[2] = {&kDriver, nullptr};

} // namespace

DRV_MODULE_EXPORTS(kDriver, kDriverList)
