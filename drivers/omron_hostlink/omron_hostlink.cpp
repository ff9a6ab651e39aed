// Omron Host Link C-mode driver "drv_omron_hostlink": "@", unit, a
// two-letter command, decimal word addresses and counts, hexadecimal (or,
// for timer and counter values, decimal) data, FCS, "*" and CR. A write
// refused in RUN mode puts the controller into MONITOR mode ("SC") and is
// sent once more.
#include "driver_codec.h"
#include "driver_elements.h"
#include "driver_module.h"
#include "hostlink_frame.h"

#include <cstring>

namespace {

enum AreaType { IR = 1, HR, AR, LR, TC, DM, TCS, DmBit, DmLong1, DmLong, DmFloat1, DmFloat };

const drv_area kAreas[] = {
    {"IR", IR},       {"HR", HR},           {"AR", AR},           {"LR", LR},
    {"TC", TC},       {"DM", DM},           {"TCS", TCS},         {"DM_BIT", DmBit},
    {"DM_LONG1", DmLong1}, {"DM_LONG", DmLong}, {"DM_FLOAT1", DmFloat1}, {"DM_FLOAT", DmFloat},
};
constexpr size_t kAreaCount = sizeof kAreas / sizeof kAreas[0];

struct Layout {
    const char *read;
    const char *write;  // null: not writable
    int info[4];        // data type, size, flag_a, flag_b
};

const Layout kLayout[kAreaCount] = {
    {"RR", "WR", {1, 1, 1, 1}}, {"RH", "WH", {1, 1, 1, 1}}, {"RJ", "WJ", {1, 1, 1, 1}},
    {"RL", "WL", {1, 1, 1, 1}}, {"RC", "WC", {5, 2, 1, 1}}, {"RD", "WD", {5, 2, 1, 1}},
    {"RG", nullptr, {1, 1, 1, 1}}, {"RD", "WD", {1, 1, 1, 1}}, {"RD", "WD", {7, 4, 1, 1}},
    {"RD", "WD", {7, 4, 1, 1}}, {"RD", "WD", {9, 4, 1, 1}}, {"RD", "WD", {9, 4, 1, 1}},
};

enum {
    MaxWord = 9999,                                     // four decimal digits
    MaxReadWords = (HOSTLINK_FRAME_SIZE - 11) / 4,      // 61: the reply must fit its buffer
    MaxReadFlags = HOSTLINK_FRAME_SIZE - 11,
    MaxWriteWords = (HOSTLINK_FRAME_SIZE - 1 - 13) / 4, // 60: the request must be shorter than 256
    EndNormal = 0x00,
    EndRunMode = 0x01   // not executable in RUN mode
};

const Layout *layoutOf(int type)
{
    return type >= 1 && type <= static_cast<int>(kAreaCount) ? &kLayout[type - 1] : nullptr;
}

bool isWordBits(int type)
{
    return type >= IR && type <= LR;
}

bool wordsFit(long first, long count)
{
    return first >= 0 && count >= 1 && first + count - 1 <= MaxWord;
}

// Sends a request and checks its reply; *end is the end code once the
// reply passed its checks.
int transact(const device_priv *p, const drv_writer &request, const char *command, uint8_t *reply, int *length,
             unsigned *end)
{
    int rc = hostlink_exchange(p->fd, p->timeout, request, reply, length);
    if (rc != DRV_OK)
        return rc;
    rc = hostlink_check(reply, *length, p->station, command, 10, DRV_FRAME);
    if (rc != DRV_OK)
        return rc;
    return drv_read_hex(reply + 5, 2, end) ? DRV_OK : DRV_FRAME;
}

// Reads count words (or, with RG, count flags) from word into out; RC
// values are decimal. A reply with an error end code is a refusal.
int readWords(const device_priv *p, const char *command, long word, long count, uint16_t *out)
{
    const bool flags = std::strcmp(command, "RG") == 0, decimal = std::strcmp(command, "RC") == 0;
    if (!wordsFit(word, count) || count > (flags ? MaxReadFlags : MaxReadWords))
        return DRV_FRAME;
    uint8_t request[HOSTLINK_FRAME_SIZE];
    drv_writer w(request, HOSTLINK_FRAME_SIZE);
    hostlink_begin(w, p->station, command);
    w.dec(static_cast<unsigned long>(word), 4);
    w.dec(static_cast<unsigned long>(count), 4);
    hostlink_finish(w);
    uint8_t reply[HOSTLINK_FRAME_SIZE];
    int length = 0;
    unsigned end = 0;
    int rc = transact(p, w, command, reply, &length, &end);
    if (rc != DRV_OK)
        return rc;
    if (end != EndNormal)
        return DRV_REFUSED;
    if (length != (flags ? count : 4 * count) + 11)
        return DRV_FRAME;
    for (long i = 0; i < count; ++i) {
        if (flags) {
            out[i] = reply[7 + i] == '1';
            continue;
        }
        unsigned long value = 0;
        char digits[5] = {};
        std::memcpy(digits, reply + 7 + 4 * i, 4);
        if (!drv_parse_number(digits, decimal ? 10 : 16, 0xFFFF, &value))
            return DRV_FRAME;
        out[i] = static_cast<uint16_t>(value);
    }
    return DRV_OK;
}

// One write frame; its reply's end code goes to *end.
int sendWrite(const device_priv *p, const char *command, long word, long count, const uint16_t *values,
              unsigned *end)
{
    uint8_t request[HOSTLINK_FRAME_SIZE];
    drv_writer w(request, HOSTLINK_FRAME_SIZE);
    hostlink_begin(w, p->station, command);
    w.dec(static_cast<unsigned long>(word), 4);
    const bool decimal = std::strcmp(command, "WC") == 0;
    for (long i = 0; i < count; ++i) {
        if (decimal)
            w.dec(values[i], 4);
        else
            w.hex(values[i], 4);
    }
    hostlink_finish(w);
    uint8_t reply[HOSTLINK_FRAME_SIZE];
    int length = 0;
    return transact(p, w, command, reply, &length, end);
}

// Writes count words from word. When the controller refuses the write in
// RUN mode, it is put into MONITOR mode and the write is sent once more.
int writeWords(const device_priv *p, const char *command, long word, long count, const uint16_t *values)
{
    if (count > MaxWriteWords)
        return DRV_NOT_OPEN;
    if (!wordsFit(word, count))
        return DRV_FRAME;
    unsigned end = 0;
    int rc = sendWrite(p, command, word, count, values, &end);
    if (rc == DRV_OK && end == EndRunMode) {
        uint8_t request[HOSTLINK_FRAME_SIZE];
        drv_writer w(request, HOSTLINK_FRAME_SIZE);
        hostlink_begin(w, p->station, "SC");
        w.hex(0x02, 2);
        hostlink_finish(w);
        uint8_t reply[HOSTLINK_FRAME_SIZE];
        int length = 0;
        unsigned modeEnd = 0;
        if (transact(p, w, "SC", reply, &length, &modeEnd) == DRV_OK && modeEnd == EndNormal)
            rc = sendWrite(p, command, word, count, values, &end);
    }
    if (rc != DRV_OK)
        return rc;
    return end == EndNormal ? DRV_OK : DRV_REFUSED;
}

// ---------------------------------------------------------------------------

int hlParseAddress(const char *area, const char *address, int *type, int *element);

int hlCheckArea(const char *area, const char *address, const char *, int)
{
    return drv_check_area(kAreas, kAreaCount, area, address, hlParseAddress);
}

// IR, HR, AR, LR: a decimal number whose last two digits are the bit.
// DM_BIT: word "." bit (no "." is bit 0). Every other area: the decimal
// word. Words go on the wire as four digits; bits above 15 are refused.
int hlParseAddress(const char *area, const char *address, int *type, int *element)
{
    const drv_area *entry = drv_parse_start(kAreas, kAreaCount, area, address, 16, type);
    if (!entry || !element)
        return 0;
    unsigned long word = 0, bit = 0;
    if (isWordBits(entry->type)) {
        unsigned b = 0;
        if (!hostlink_parse_bit(address, MaxWord, &word, &b))
            return 0;
        bit = b;
    } else if (entry->type == DmBit) {
        char digits[17] = {};
        std::strncpy(digits, address, sizeof digits - 1);
        char *dot = std::strchr(digits, '.');
        if (dot)
            *dot = 0;
        if (!drv_parse_number(digits, 10, MaxWord, &word) || (dot && !drv_parse_number(dot + 1, 10, 15, &bit)))
            return 0;
    } else {
        const bool pair = entry->type >= DmLong1;
        if (!drv_parse_number(address, 10, pair ? MaxWord - 1 : MaxWord, &word))
            return 0;
        *element = static_cast<int>(word);
        return 1;
    }
    *element = static_cast<int>(word * 16 + bit);
    return 1;
}

int hlTypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    const Layout *layout = layoutOf(type);
    return layout ? drv_store_type_info(layout->info, data_type, size, flag_a, flag_b) : 0;
}

int hlRead(io_device_t *device, int type, int address, int count, void *buffer)
{
    device_priv *p = nullptr;
    const Layout *area = layoutOf(type);
    int start = drv_begin_transfer(device, area != nullptr, count, buffer, &p);
    if (start != DRV_PROCEED)
        return start;
    uint16_t words[MaxReadFlags];
    if (isWordBits(type) || type == DmBit) {
        if (address < 0)
            return DRV_FRAME;
        int rc = readWords(p, area->read, address / 16, drv_bit_words(address, count), words);
        if (rc == DRV_OK)
            drv_unpack_bits(words, address, count, static_cast<uint8_t *>(buffer));
        return rc;
    }
    if (type >= DmLong1) {
        // Element i combines words i and i + 1.
        int rc = readWords(p, area->read, address, static_cast<long>(count) + 1, words);
        if (rc == DRV_OK)
            drv_join32(words, count, type == DmLong1 || type == DmFloat1, buffer);
        return rc;
    }
    int rc = readWords(p, area->read, address, count, words);
    if (rc != DRV_OK)
        return rc;
    if (type == TCS) {
        auto *out = static_cast<uint8_t *>(buffer);
        for (long i = 0; i < count; ++i)
            out[i] = static_cast<uint8_t>(words[i]);
    } else {
        std::memcpy(buffer, words, 2 * static_cast<size_t>(count));
    }
    return DRV_OK;
}

// Sets (on) or clears bit of a word.
uint16_t withBit(uint16_t word, long bit, bool on)
{
    const auto mask = static_cast<uint16_t>(1u << bit);
    return on ? static_cast<uint16_t>(word | mask) : static_cast<uint16_t>(word & ~mask);
}

int hlWrite(io_device_t *device, int type, int address, int count, const void *data)
{
    device_priv *p = nullptr;
    const Layout *area = layoutOf(type);
    int start = drv_begin_transfer(device, area != nullptr && area->write != nullptr, count, data, &p);
    if (start != DRV_PROCEED)
        return start;
    const auto *in = static_cast<const uint8_t *>(data);
    if (isWordBits(type)) {
        // The words that hold the bits are read, changed and written back.
        const long first = address / 16, words16 = drv_bit_words(address, count);
        if (address < 0)
            return DRV_FRAME;
        if (words16 > MaxWriteWords)
            return DRV_NOT_OPEN;
        uint16_t words[MaxWriteWords];
        int rc = readWords(p, area->read, first, words16, words);
        if (rc != DRV_OK)
            return rc;
        for (long i = 0; i < count; ++i)
            words[(address + i) / 16 - first] = withBit(words[(address + i) / 16 - first], (address + i) % 16, in[i]);
        return writeWords(p, area->write, first, words16, words);
    }
    if (type == TC || type == DM)
        return writeWords(p, area->write, address, count, static_cast<const uint16_t *>(data));
    drv_first_failure result;
    if (type == DmBit) {
        // Bit by bit: read its word, change the bit, write the word.
        if (address < 0 || !wordsFit(address / 16, drv_bit_words(address, count)))
            return DRV_FRAME;
        for (long i = 0; i < count; ++i) {
            const long bit = static_cast<long>(address) + i;
            uint16_t word = 0;
            int rc = readWords(p, area->read, bit / 16, 1, &word);
            if (rc == DRV_OK) {
                word = withBit(word, bit % 16, in[i] != 0);
                rc = writeWords(p, area->write, bit / 16, 1, &word);
            }
            result.keep(rc);
        }
        return result.result;
    }
    // 32-bit elements: two words at address + i each.
    if (!wordsFit(address, static_cast<long>(count) + 1))
        return DRV_FRAME;
    for (long i = 0; i < count; ++i) {
        uint16_t pair[2];
        drv_split32(data, i, type == DmLong1 || type == DmFloat1, pair);
        result.keep(writeWords(p, area->write, address + i, 2, pair));
    }
    return result.result;
}

const io_device_driver kDriver = {
    IO_DEVICE_DRIVER_KIND, IO_DEVICE_DRIVER_VERSION, "drv_omron_hostlink", drv_open_plain, drv_close_device,
    drv_reserved_op, hlCheckArea, hlParseAddress, hlTypeInfo, hlRead, hlWrite,
};
const io_device_driver *const kDriverList[2] = {&kDriver, nullptr};

} // namespace

DRV_MODULE_EXPORTS(kDriver, kDriverList)
