// Omron FINS driver "omron_fins": FINS memory-area read (01 01) and write
// (01 02) commands carried in Host Link "FA" frames on a serial line. The
// module also exports its frame functions and its area table FINS_ids.
#include "driver_codec.h"
#include "driver_elements.h"
#include "driver_module.h"
#include "hostlink_frame.h"

#include <cstring>

enum FinsType {
    CioBit = 1, WBit, HBit, DBit, ABit, TBit, CBit,
    TWord, HWord, DWord, AWord, WWord, CWord, CioWord,
    Em0, EmC = Em0 + 12,
    DLong, DFloat
};

DRIVER_EXPORT const drv_area FINS_ids[29] = {
    {"CIO_Bit", CioBit}, {"W_Bit", WBit}, {"H_Bit", HBit}, {"D_Bit", DBit}, {"A_Bit", ABit},
    {"T_Bit", TBit},     {"C_Bit", CBit}, {"T", TWord},    {"H", HWord},    {"D", DWord},
    {"A", AWord},        {"W", WWord},    {"C", CWord},    {"CIO", CioWord},
    {"EM0", Em0},        {"EM1", Em0 + 1}, {"EM2", Em0 + 2}, {"EM3", Em0 + 3}, {"EM4", Em0 + 4},
    {"EM5", Em0 + 5},    {"EM6", Em0 + 6}, {"EM7", Em0 + 7}, {"EM8", Em0 + 8}, {"EM9", Em0 + 9},
    {"EMA", Em0 + 10},   {"EMB", Em0 + 11}, {"EMC", EmC},
    {"D_LONG", DLong},   {"D_FLOAT", DFloat},
};

namespace {

constexpr size_t kAreaCount = sizeof FINS_ids / sizeof FINS_ids[0];

enum {
    MaxAddressText = 6,
    MaxReadWords = (HOSTLINK_FRAME_SIZE - 39) / 4,      // 54: the reply must fit its buffer
    MaxWriteWords = (HOSTLINK_FRAME_SIZE - 1 - 46) / 4, // 52: the request must be shorter than 256
    MaxWriteBits = (HOSTLINK_FRAME_SIZE - 1 - 34) / 2,  // 110
    CounterWords = 0x8000                               // counters follow the timers in area 89
};

// The area codes of each type: read, and write (null: not writable).
struct Codes {
    const char *read;
    const char *write;
};

const Codes kCodes[kAreaCount] = {
    {"B0", "30"}, {"B1", "31"}, {"B2", "32"}, {"82", "02"}, {"B3", "B3"}, {"89", "89"}, {"89", "89"},
    {"89", "89"}, {"B2", "B2"}, {"82", "82"}, {"B3", "B3"}, {"B1", "B1"}, {"89", "89"}, {"B0", "B0"},
    {"B0", nullptr}, {"B1", nullptr}, {"B2", nullptr}, {"B3", nullptr}, {"B4", nullptr}, {"B5", nullptr},
    {"B6", nullptr}, {"B7", nullptr}, {"B8", nullptr}, {"B9", nullptr}, {"BA", nullptr}, {"BB", nullptr},
    {"BC", nullptr}, {"82", "82"}, {"82", "82"},
};

// Lower-case hexadecimal digits, as the FINS fields of the frames have them.
void hexLower(drv_writer &w, unsigned long value, int digits)
{
    if (value >> (4 * digits)) {
        w.fail();
        return;
    }
    for (int i = digits - 1; i >= 0; --i)
        w.byte(static_cast<unsigned char>("0123456789abcdef"[value >> (4 * i) & 0xF]));
}

const Codes *codesOf(int type)
{
    return type >= 1 && type <= static_cast<int>(kAreaCount) ? &kCodes[type - 1] : nullptr;
}

bool isBitType(int type)
{
    return type >= CioBit && type <= CBit;
}

// The words a type can address: timers below the counters, counters from
// 0x8000 on, everything else the 16 bits of the wire.
void wordRange(int type, long *first, long *last)
{
    *first = type == CBit || type == CWord ? CounterWords : 0;
    *last = type == TBit || type == TWord ? CounterWords - 1 : 0xFFFF;
}

bool wordsFit(int type, long first, long count)
{
    long low = 0, high = 0;
    wordRange(type, &low, &high);
    return count >= 1 && first >= low && first + count - 1 <= high;
}

// The end code's flags of CPU unit errors and network relay errors
// accompany a normal completion; any other bit is an error.
bool isError(long endCode)
{
    return endCode > 0 && (endCode & 0x7F3F) != 0;
}

// Sends a request and checks the reply's envelope and command. *end is
// the reply's end code once the envelope passed, else -1.
int transact(int fd, int timeout, unsigned station, const drv_writer &request, bool shortHeader, uint8_t *reply,
             int *length, long *end)
{
    *end = -1;
    int rc = hostlink_exchange(fd, timeout, request, reply, length);
    if (rc != DRV_OK)
        return rc;
    rc = hostlink_check(reply, *length, station, "FA", 26, DRV_LINK);
    if (rc != DRV_OK)
        return rc;
    // The command code stands before the end code; requests put it at the
    // same place.
    const int at = shortHeader ? 15 : 27;
    if (*length < at + 8 + 4 || std::memcmp(reply + at, request.data() + (shortHeader ? 14 : 26), 4) != 0)
        return DRV_FRAME;
    unsigned code = 0;
    if (!drv_read_hex(reply + at + 4, 4, &code))
        return DRV_FRAME;
    *end = static_cast<long>(code);
    return DRV_OK;
}

// Full-header request: read (01 01) or write (01 02) of count words.
void fullHeader(drv_writer &w, unsigned station, bool write, const char *code, unsigned address, unsigned count)
{
    hostlink_begin(w, station, "FA");
    w.text(write ? "08000020000000000FC000102" : "08000020000000000FC000101");
    w.text(code);
    hexLower(w, address, 4);
    w.text("00");
    hexLower(w, count, 4);
}

int readWords(int fd, int timeout, unsigned station, const char *code, unsigned address, unsigned count,
              uint16_t *out, long *end)
{
    *end = -1;
    if (count > MaxReadWords)
        return DRV_FRAME;
    uint8_t request[HOSTLINK_FRAME_SIZE];
    drv_writer w(request, HOSTLINK_FRAME_SIZE);
    fullHeader(w, station, false, code, address, count);
    hostlink_finish(w);
    uint8_t reply[HOSTLINK_FRAME_SIZE];
    int length = 0;
    int rc = transact(fd, timeout, station, w, false, reply, &length, end);
    if (rc != DRV_OK)
        return rc;
    if (length != static_cast<int>(4 * count + 39))
        return DRV_FRAME;
    for (unsigned i = 0; i < count; ++i) {
        unsigned value = 0;
        if (!drv_read_hex(reply + 35 + 4 * i, 4, &value))
            return DRV_FRAME;
        out[i] = static_cast<uint16_t>(value);
    }
    return DRV_OK;
}

int writeWords(int fd, int timeout, unsigned station, const char *code, unsigned address, unsigned count,
               const uint16_t *values, long *end)
{
    *end = -1;
    if (count > MaxWriteWords)
        return DRV_NOT_OPEN;
    uint8_t request[HOSTLINK_FRAME_SIZE];
    drv_writer w(request, HOSTLINK_FRAME_SIZE);
    fullHeader(w, station, true, code, address, count);
    for (unsigned i = 0; i < count; ++i)
        w.hex(values[i], 4);
    hostlink_finish(w);
    uint8_t reply[HOSTLINK_FRAME_SIZE];
    int length = 0;
    return transact(fd, timeout, station, w, false, reply, &length, end);
}

// Short-header bit write (01 02): count bits from a bit of a word; the low
// byte of each value is the bit's value.
int writeBits(int fd, int timeout, unsigned station, const char *code, unsigned address, unsigned bit,
              unsigned count, const uint16_t *values, long *end)
{
    *end = -1;
    if (count > MaxWriteBits)
        return DRV_NOT_OPEN;
    uint8_t request[HOSTLINK_FRAME_SIZE];
    drv_writer w(request, HOSTLINK_FRAME_SIZE);
    hostlink_begin(w, station, "FA");
    w.text("0000000000102");
    w.text(code);
    hexLower(w, address, 4);
    hexLower(w, bit, 2);
    hexLower(w, count, 4);
    for (unsigned i = 0; i < count; ++i)
        hexLower(w, values[i] & 0xFFu, 2);
    hostlink_finish(w);
    uint8_t reply[HOSTLINK_FRAME_SIZE];
    int length = 0;
    return transact(fd, timeout, station, w, true, reply, &length, end);
}

void storeEnd(long end, uint8_t *out)
{
    if (out && end >= 0)
        *out = static_cast<uint8_t>(end & 0xFF);
}

// The exported word reads and writes of the types lowest .. highest.
int exportedRead(int type, int lowest, int highest, int fd, int timeout, uint8_t station, uint16_t address,
                 uint16_t count, uint16_t *words, uint8_t *end_code)
{
    if (type < lowest || type > highest || (count && !words))
        return DRV_NOT_OPEN;
    long end = -1;
    int rc = readWords(fd, timeout, station, kCodes[type - 1].read, address, count, words, &end);
    storeEnd(end, end_code);
    return rc;
}

int exportedWrite(int type, int lowest, int highest, int fd, int timeout, uint8_t station, uint16_t address,
                  uint16_t count, const uint16_t *words, uint8_t *end_code)
{
    if (type < lowest || type > highest || (count && !words))
        return DRV_NOT_OPEN;
    long end = -1;
    int rc = writeWords(fd, timeout, station, kCodes[type - 1].write, address, count, words, &end);
    storeEnd(end, end_code);
    return rc;
}

} // namespace

// ---------------------------------------------------------------------------
// The frame functions other code may call directly. The last argument
// receives the low 8 bits of the reply's end code; it is not evaluated.

DRIVER_EXPORT int FINS_read_bits(int type, int fd, int timeout, uint8_t station, uint16_t address, uint16_t count,
                                 uint16_t *words, uint8_t *end_code)
{
    return exportedRead(type, CioBit, CBit, fd, timeout, station, address, count, words, end_code);
}

DRIVER_EXPORT int FINS_read_word(int type, int fd, int timeout, uint8_t station, uint16_t address, uint16_t count,
                                 uint16_t *words, uint8_t *end_code)
{
    return exportedRead(type, TWord, EmC, fd, timeout, station, address, count, words, end_code);
}

DRIVER_EXPORT int FINS_write_bits(int type, int fd, int timeout, uint8_t station, uint16_t address, uint16_t bit,
                                  uint16_t count, const uint16_t *values, uint8_t *end_code)
{
    // A bit position above 15 would name a bit of another word.
    if (type < CioBit || type > DBit || bit > 15 || (count && !values))
        return DRV_NOT_OPEN;
    long end = -1;
    int rc = writeBits(fd, timeout, station, kCodes[type - 1].write, address, bit, count, values, &end);
    storeEnd(end, end_code);
    return rc;
}

DRIVER_EXPORT int FINS_write_espical_bits(int type, int fd, int timeout, uint8_t station, uint16_t address,
                                          uint16_t count, const uint16_t *words, uint8_t *end_code)
{
    return exportedWrite(type, ABit, CBit, fd, timeout, station, address, count, words, end_code);
}

DRIVER_EXPORT int FINS_write_word(int type, int fd, int timeout, uint8_t station, uint16_t address, uint16_t count,
                                  const uint16_t *words, uint8_t *end_code)
{
    return exportedWrite(type, TWord, CioWord, fd, timeout, station, address, count, words, end_code);
}

// ---------------------------------------------------------------------------

namespace {

// A frame's result as the record's operations report it: an error end
// code is a refusal, whatever else the reply lacks.
int judged(int rc, long end)
{
    return isError(end) ? DRV_REFUSED : rc;
}

int finsParseAddress(const char *area, const char *address, int *type, int *element);

int finsCheckArea(const char *area, const char *address, const char *, int)
{
    return drv_check_area(FINS_ids, kAreaCount, area, address, finsParseAddress);
}

// Bit areas: the last two digits are the bit (0 to 15), those before them
// the word; every other area the decimal word. One to six characters.
int finsParseAddress(const char *area, const char *address, int *type, int *element)
{
    const drv_area *entry = drv_parse_start(FINS_ids, kAreaCount, area, address, MaxAddressText, type);
    if (!entry || !element)
        return 0;
    long first = 0, last = 0;
    wordRange(entry->type, &first, &last);
    if (isBitType(entry->type)) {
        unsigned long word = 0;
        unsigned bit = 0;
        if (!hostlink_parse_bit(address, static_cast<unsigned long>(last - first), &word, &bit))
            return 0;
        *element = static_cast<int>((word + static_cast<unsigned long>(first)) * 16 + bit);
        return 1;
    }
    unsigned long word = 0;
    const long words = entry->type == DLong || entry->type == DFloat ? 2 : 1;
    if (!drv_parse_number(address, 10, static_cast<unsigned long>(last - first - (words - 1)), &word))
        return 0;
    *element = static_cast<int>(word + static_cast<unsigned long>(first));
    return 1;
}

int finsTypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    static const int bit[4] = {1, 1, 1, 1}, word[4] = {5, 2, 1, 1}, dword[4] = {7, 4, 1, 1},
                     real[4] = {9, 4, 1, 1};
    const int *row = isBitType(type)                       ? bit
                     : type >= TWord && type <= CioWord   ? word
                     : type == DLong                       ? dword
                     : type == DFloat                      ? real
                                                           : nullptr;
    return row ? drv_store_type_info(row, data_type, size, flag_a, flag_b) : 0;
}

int finsRead(io_device_t *device, int type, int address, int count, void *buffer)
{
    device_priv *p = nullptr;
    int start = drv_begin_transfer(device, codesOf(type) != nullptr, count, buffer, &p);
    if (start != DRV_PROCEED)
        return start;
    long end = -1;
    uint16_t words[MaxReadWords + 1];
    if (isBitType(type)) {
        const long words16 = drv_bit_words(address, count);
        if (address < 0 || !wordsFit(type, address / 16, words16) || words16 > MaxReadWords)
            return DRV_FRAME;
        int rc = readWords(p->fd, p->timeout, p->station, kCodes[type - 1].read, static_cast<unsigned>(address / 16),
                           static_cast<unsigned>(words16), words, &end);
        if (rc == DRV_OK && !isError(end))
            drv_unpack_bits(words, address, count, static_cast<uint8_t *>(buffer));
        return judged(rc, end);
    }
    if (type == DLong || type == DFloat) {
        // Element i is word i (low half) and word i + 1 (high half).
        if (!wordsFit(DWord, address, static_cast<long>(count) + 1) || count + 1L > MaxReadWords)
            return DRV_FRAME;
        int rc = readWords(p->fd, p->timeout, p->station, kCodes[DWord - 1].read, static_cast<unsigned>(address),
                           static_cast<unsigned>(count) + 1, words, &end);
        if (rc == DRV_OK && !isError(end))
            drv_join32(words, count, false, buffer);
        return judged(rc, end);
    }
    if (!wordsFit(type, address, count) || count > MaxReadWords)
        return DRV_FRAME;
    int rc = readWords(p->fd, p->timeout, p->station, kCodes[type - 1].read, static_cast<unsigned>(address),
                       static_cast<unsigned>(count), words, &end);
    if (rc == DRV_OK && !isError(end))
        std::memcpy(buffer, words, 2 * static_cast<size_t>(count));
    return judged(rc, end);
}

// A write frame's result: -2 for any failure of the frame, -10 for an
// error end code.
int written(int rc, long end)
{
    if (rc < 0)
        return DRV_LINK;
    return isError(end) ? DRV_REFUSED : DRV_OK;
}

// Bits of areas without a bit write: the words that hold bits
// first .. first + count - 1 are read, changed and written back.
int modifyBits(const device_priv *p, int type, long first, long count, const uint8_t *data)
{
    const long word = first / 16, words = drv_bit_words(first, count);
    uint16_t values[MaxWriteWords];
    long end = -1;
    int rc = readWords(p->fd, p->timeout, p->station, kCodes[type - 1].read, static_cast<unsigned>(word),
                       static_cast<unsigned>(words), values, &end);
    if (isError(end))
        return DRV_REFUSED;
    if (rc != DRV_OK)
        return DRV_LINK;
    for (long i = 0; i < count; ++i) {
        const long bit = first + i;
        uint16_t &w = values[bit / 16 - word];
        const auto mask = static_cast<uint16_t>(1u << (bit % 16));
        w = data[i] ? static_cast<uint16_t>(w | mask) : static_cast<uint16_t>(w & ~mask);
    }
    rc = writeWords(p->fd, p->timeout, p->station, kCodes[type - 1].write, static_cast<unsigned>(word),
                    static_cast<unsigned>(words), values, &end);
    return written(rc, end);
}

int finsWrite(io_device_t *device, int type, int address, int count, const void *data)
{
    // A type outside the table is a request that does not fit (below).
    device_priv *p = nullptr;
    int start = drv_begin_transfer(device, true, count, data, &p);
    if (start != DRV_PROCEED)
        return start;
    const auto *in = static_cast<const uint8_t *>(data);
    long end = -1;
    if (type >= TWord && type <= EmC) {
        // The extended memory banks are read-only here; a frame holds at
        // most MaxWriteWords words.
        if (!wordsFit(type, address, count))
            return DRV_FRAME;
        if (!kCodes[type - 1].write || count > MaxWriteWords)
            return DRV_LINK;
        int rc = writeWords(p->fd, p->timeout, p->station, kCodes[type - 1].write, static_cast<unsigned>(address),
                            static_cast<unsigned>(count), static_cast<const uint16_t *>(data), &end);
        return written(rc, end);
    }
    if (type == DLong || type == DFloat) {
        // Element i holds words address + i (low half) and address + i + 1.
        if (!wordsFit(DWord, address, static_cast<long>(count) + 1))
            return DRV_FRAME;
        for (long i = 0; i < count; ++i) {
            uint16_t pair[2];
            drv_split32(data, i, false, pair);
            int rc = writeWords(p->fd, p->timeout, p->station, kCodes[DWord - 1].write,
                                static_cast<unsigned>(address + i), 2, pair, &end);
            if (written(rc, end) != DRV_OK)
                return written(rc, end);
        }
        return DRV_OK;
    }
    if (!isBitType(type))
        return DRV_FRAME;
    if (address < 0 || !wordsFit(type, address / 16, drv_bit_words(address, count)))
        return DRV_FRAME;
    if (type <= DBit) {
        // One bit write frame per bit, in address order.
        for (long i = 0; i < count; ++i) {
            const long bit = static_cast<long>(address) + i;
            const uint16_t value = in[i] ? 1 : 0;
            int rc = writeBits(p->fd, p->timeout, p->station, kCodes[type - 1].write, static_cast<unsigned>(bit / 16),
                               static_cast<unsigned>(bit % 16), 1, &value, &end);
            if (written(rc, end) != DRV_OK)
                return written(rc, end);
        }
        return DRV_OK;
    }
    // Read-modify-write: the rest of the first word, the whole words that
    // follow, then the rest; fewer than 16 bits in one step.
    const long startBit = address % 16;
    if (count >= 16 && (count - (startBit ? 16 - startBit : 0)) / 16 > MaxWriteWords)
        return DRV_FRAME;
    long next = address, left = count;
    auto step = [&](long bits) {
        int rc = modifyBits(p, type, next, bits, in + (next - address));
        next += bits;
        left -= bits;
        return rc;
    };
    if (count < 16)
        return step(count);
    if (startBit != 0) {
        int rc = step(16 - startBit);
        if (rc != DRV_OK)
            return rc;
    }
    if (left >= 16) {
        int rc = step(left / 16 * 16);
        if (rc != DRV_OK)
            return rc;
    }
    return left > 0 ? step(left) : DRV_OK;
}

const io_device_driver kDriver = {
    IO_DEVICE_DRIVER_KIND, IO_DEVICE_DRIVER_VERSION, "omron_fins", drv_open_plain, drv_close_device, drv_reserved_op,
    finsCheckArea, finsParseAddress, finsTypeInfo, finsRead, finsWrite,
};
const io_device_driver *const kDriverList[2] = {&kDriver, nullptr};

} // namespace

DRV_MODULE_EXPORTS(kDriver, kDriverList)
