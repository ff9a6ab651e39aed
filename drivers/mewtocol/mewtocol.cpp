// Panasonic MEWTOCOL-COM driver "mewtocol": ASCII command frames
// "%" station "#" command operands, block check (exclusive-or) and CR.
#include "driver_codec.h"
#include "driver_elements.h"
#include "driver_module.h"

#include <cstring>

namespace {

// Serves bit, word and 32-bit areas by building one text frame per request and checking the answer
// against it. A read or write first passes servedType and drv_begin_transfer, then goes to
// readWords, writeWords or writeBits according to its area type. These compose the frame with
// header or rangeHeader, close it with finish and hand it to transact, whose checkReply ties the
// reply to station and command. The order of the area types matters: they index tables and
// letters, and range tests split bit areas from word areas.
enum AreaType {
    AreaX = 1,
    AreaY,
    AreaR,
    AreaL,
    AreaT,
    AreaC,
    AreaSV,
    AreaEV,
    AreaDT,
    AreaDtFloat,
    AreaDtLong
};

const drv_area kAreas[] = {
    {"X", AreaX},   {"Y", AreaY},   {"R", AreaR},   {"L", AreaL},
    {"T", AreaT},   {"C", AreaC},   {"SV", AreaSV}, {"EV", AreaEV},
    {"DT", AreaDT}, {"DT_FLOAT", AreaDtFloat}, {"DT_LONG", AreaDtLong},
};
// Doubles as the highest valid type, which holds as long as the types run from 1 without gaps.
constexpr size_t kAreaCount = sizeof kAreas / sizeof kAreas[0];

// Data type, element size, flag_a and flag_b of each area type.
const int kTypeInfo[kAreaCount][4] = {
    {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0},
    {5, 2, 1, 1}, {5, 2, 1, 1}, {5, 2, 1, 1}, {9, 4, 1, 1}, {7, 4, 1, 1},
};

// Each value indexes kCommands, so the two lists must keep the same order.
enum Command { CmdRCC, CmdRD, CmdRS, CmdRK, CmdWCS, CmdWD, CmdWS, CmdWK, CmdWCC };
const char *const kCommands[] = {"RCC", "RD", "RS", "RK", "WCS", "WD", "WS", "WK", "WCC"};

enum {
    FrameSize = 512,                    // request and reply buffers
    ReplyOverhead = 9,                  // "%" station "$" echo(2) BCC(2) CR
    // Four hex digits per word: (512 - 9) / 4 = 125 words, a reply of 509 bytes.
    MaxReadWords = (FrameSize - ReplyOverhead) / 4,
    MaxWriteWords = 128,
    // Blocks are whole words, so the largest that passes is 1968 bits, or 123 words. Its WCC frame
    // takes 16 + 4 * 123 + 3 = 511 bytes and still fits FrameSize.
    MaxBlockBits = 1975,
    MaxSingleBitWord = 999              // three digits in "WCS"
};

bool isBitArea(int type)
{
    return type >= AreaX && type <= AreaC;
}

char bitLetter(int type)
{
    // Valid for bit areas alone; the letters stand in the order of AreaX to AreaC.
    return "XYRLTC"[type - AreaX];
}

// How a word area is addressed: commands, area letter, operand digits.
struct WordArea {
    Command read;
    Command write;
    const char *letter;
    int digits;
};

WordArea wordArea(int type)
{
    switch (type) {
    case AreaSV:
        // The command itself names the area here, so no letter is sent.
        return {CmdRS, CmdWS, "", 4};
    case AreaEV:
        return {CmdRK, CmdWK, "", 4};
    default:
        // Reached by DT and both of its 32-bit views, which differ in how the words are combined,
        // not in how they are addressed.
        return {CmdRD, CmdWD, "D", 5};
    }
}

bool endsWithCr(const uint8_t *reply, int length, void *)
{
    // The rest of a frame is printable text, so a CR can serve as the end mark.
    return length > 0 && reply[length - 1] == '\r';
}

void header(drv_writer &w, uint8_t station, Command command)
{
    w.byte('%');
    w.hex(station, 2);
    w.byte('#');
    w.text(kCommands[command]);
}

// Header, area letter and the range first .. first + words - 1.
void rangeHeader(drv_writer &w, uint8_t station, Command command, const char *letter, int digits, long first,
                 long words)
{
    header(w, station, command);
    w.text(letter);
    w.dec(static_cast<unsigned long>(first), digits);
    // The frame carries the last word, not a count: first 100 and 3 words with 5 digits give 00100
    // and 00102.
    w.dec(static_cast<unsigned long>(first + words - 1), digits);
}

void finish(drv_writer &w)
{
    if (!w.ok())
        return;
    // The check covers everything from "%" on, so it has to be computed before its own digits are
    // appended.
    w.hex(drv_xor8(w.data(), w.length()), 2);
    w.byte('\r');
}

int checkReply(const uint8_t *r, int n, uint8_t station, Command command)
{
    if (n < ReplyOverhead || r[0] != '%')
        return DRV_FRAME;
    unsigned value = 0;
    if (!drv_read_hex(r + 1, 2, &value) || value != station)
        return DRV_FRAME;
    // A refusal is reported before the block check is looked at, so it counts even if its check
    // digits are damaged.
    if (r[3] == '!')
        return DRV_REFUSED;
    if (r[3] != '$' || r[n - 1] != '\r')
        return DRV_FRAME;
    // The last three bytes are the two check digits and CR; the exclusive-or runs over the n - 3
    // bytes before them.
    if (!drv_read_hex(r + n - 3, 2, &value) || value != drv_xor8(r, n - 3))
        return DRV_FRAME;
    const char *text = kCommands[command];
    // The reply echoes two letters, so three-letter commands match by their first two: WCS and WCC
    // both expect "WC".
    if (r[4] != text[0] || r[5] != text[1])
        return DRV_FRAME;
    return DRV_OK;
}

// Sends a finished request and checks the reply; *length is its length.
int transact(const device_priv *p, const drv_writer &request, Command command, uint8_t *reply, int *length)
{
    int rc = drv_send(p, request, reply, FrameSize, endsWithCr, length);
    if (rc != DRV_OK)
        return rc;
    return checkReply(reply, *length, p->station, command);
}

// A write is acknowledged by the bare header and block check.
int transactWrite(const device_priv *p, const drv_writer &request, Command command)
{
    uint8_t reply[FrameSize];
    int length = 0;
    int rc = transact(p, request, command, reply, &length);
    // Surplus bytes make an acknowledgement invalid even when its block check is right.
    if (rc == DRV_OK && length != ReplyOverhead)
        return DRV_FRAME;
    return rc;
}

// Reads words first .. first + words - 1 with one frame.
int readWords(const device_priv *p, Command command, const char *letter, int digits, long first, long words,
              uint16_t *out)
{
    // Checked before anything is sent; it also keeps the loop below within the callers' arrays of
    // MaxReadWords entries.
    if (words < 1 || words > MaxReadWords)
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    rangeHeader(w, p->station, command, letter, digits, first, words);
    finish(w);
    uint8_t reply[FrameSize];
    int length = 0;
    int rc = transact(p, w, command, reply, &length);
    if (rc != DRV_OK)
        return rc;
    // The exact length guarantees that every digit read below lies inside the reply: 2 words need
    // 17 bytes.
    if (length != 4 * words + ReplyOverhead)
        return DRV_FRAME;
    for (long i = 0; i < words; ++i) {
        unsigned low = 0, high = 0;
        // Data start at byte 6, after "%", station, "$" and echo. The low byte comes first, so
        // "3412" is 0x1234. On a bad digit the words before it are already in out, so out counts
        // only with DRV_OK.
        if (!drv_read_hex(reply + 6 + 4 * i, 2, &low) || !drv_read_hex(reply + 8 + 4 * i, 2, &high))
            return DRV_FRAME;
        out[i] = static_cast<uint16_t>(low | high << 8);
    }
    return DRV_OK;
}

// Each word goes as its low byte, then its high byte.
void putWord(drv_writer &w, unsigned value)
{
    w.hex(value & 0xFF, 2);
    w.hex(value >> 8 & 0xFF, 2);
}

int writeWords(const device_priv *p, Command command, const char *letter, int digits, long first, long words,
               const uint16_t *values)
{
    // The buffer is the tighter limit: 122 words give 4 * 122 + 21 = 509, while 123 give 513 and
    // are refused. Long writes are not split.
    if (words < 1 || words > MaxWriteWords || 4 * words + 21 > FrameSize)
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    rangeHeader(w, p->station, command, letter, digits, first, words);
    for (long i = 0; i < words; ++i)
        putWord(w, values[i]);
    finish(w);
    return transactWrite(p, w, command);
}

int writeSingleBit(const device_priv *p, int type, long bit, bool on)
{
    // Word numbers above 999 do not fit the three digits of WCS, though a block write takes four.
    if (bit / 16 > MaxSingleBitWord)
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    header(w, p->station, CmdWCS);
    w.byte(static_cast<unsigned char>(bitLetter(type)));
    // Bit 207 is word 12, bit 15, sent as 012 and F.
    w.dec(static_cast<unsigned long>(bit / 16), 3);
    w.hex(static_cast<unsigned long>(bit % 16), 1);
    w.byte(on ? '1' : '0');
    finish(w);
    return transactWrite(p, w, CmdWCS);
}

// Whole words of bits: bit k of a word is data[16 * word + k].
int writeBitBlock(const device_priv *p, int type, long first, long count, const uint8_t *data)
{
    // WCC addresses whole words, so both ends must lie on a word boundary; writeBits cuts its
    // blocks to suit.
    if (count % 16 != 0 || first % 16 != 0 || count > MaxBlockBits)
        return DRV_NOT_OPEN;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    const char letter[2] = {bitLetter(type), 0};
    rangeHeader(w, p->station, CmdWCC, letter, 4, first / 16, count / 16);
    for (long word = 0; word < count / 16; ++word) {
        unsigned value = 0;
        for (int k = 0; k < 16; ++k)
            if (data[16 * word + k])
                value |= 1u << k;
        putWord(w, value);
    }
    finish(w);
    return transactWrite(p, w, CmdWCC);
}

// Bits go singly up to a word boundary, then in whole words, then singly.
// Every step runs; the result is the first failure.
int writeBits(const device_priv *p, int type, long address, long count, const uint8_t *data)
{
    drv_first_failure result;
    long next = address;
    long left = count;
    auto singles = [&](long n) {
        // The three counters move together, so next - address stays the index into data across
        // single bits and blocks.
        for (long k = 0; k < n; ++k, ++next, --left)
            result.keep(writeSingleBit(p, type, next, data[next - address] != 0));
    };
    // Fewer than 16 bits go singly even if they would fill up to a boundary.
    if (count < 16) {
        singles(count);
        return result.result;
    }
    // At most 15 bits go here and count is at least 16, so left stays positive. Address 5 with
    // count 30 sends bits 5 to 15 singly, 16 to 31 as a block and 32 to 34 singly.
    if (next % 16 != 0)
        singles(16 - next % 16);
    if (left >= 16) {
        long block = left / 16 * 16;
        result.keep(writeBitBlock(p, type, next, block, data + (next - address)));
        next += block;
        left -= block;
    }
    singles(left);
    return result.result;
}

// ---------------------------------------------------------------------------

int mewtocolParseAddress(const char *area, const char *address, int *type, int *element);

int mewtocolCheckArea(const char *area, const char *address, const char *, int)
{
    return drv_check_area(kAreas, kAreaCount, area, address, mewtocolParseAddress);
}

// Bit areas X, Y, R and L: decimal word number and one hexadecimal bit
// digit; every other area: a decimal element number. One to five
// characters, all of them digits.
int mewtocolParseAddress(const char *area, const char *address, int *type, int *element)
{
    const drv_area *entry = drv_parse_start(kAreas, kAreaCount, area, address, 5, type);
    if (!entry || !element)
        return 0;
    unsigned long value = 0;
    // T and C are bit areas too but take a plain decimal number, hence the split at AreaL rather
    // than AreaC. In area X, "12F" gives 12 * 16 + 15 = 207.
    bool ok = entry->type <= AreaL ? drv_parse_word_hexbit(address, 9999, &value)
                                   : drv_parse_number(address, 10, 99999, &value);
    if (!ok)
        return 0;
    *element = static_cast<int>(value);
    return 1;
}

int mewtocolTypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    if (type < 1 || type > static_cast<int>(kAreaCount))
        return 0;
    return drv_store_type_info(kTypeInfo[type - 1], data_type, size, flag_a, flag_b);
}

bool servedType(int type, int address)
{
    // Negative addresses must stop here, because rangeHeader converts the word number to unsigned.
    return type >= 1 && type <= static_cast<int>(kAreaCount) && address >= 0;
}

int mewtocolRead(io_device_t *device, int type, int address, int count, void *buffer)
{
    device_priv *p = nullptr;
    int rc = drv_begin_transfer(device, servedType(type, address), count, buffer, &p);
    if (rc != DRV_PROCEED)
        return rc;
    // Replies are decoded into this array first, so a failed read leaves the caller's buffer
    // untouched. Its size matches the limit in readWords.
    uint16_t words[MaxReadWords];
    if (isBitArea(type)) {
        long first = address / 16;
        long last = (static_cast<long>(address) + count) / 16;
        char letter[2] = {bitLetter(type), 0};
        rc = readWords(p, CmdRCC, letter, 4, first, last - first + 1, words);
        if (rc == DRV_OK)
            drv_unpack_bits(words, address, count, static_cast<uint8_t *>(buffer));
        return rc;
    }
    WordArea area = wordArea(type);
    if (type == AreaDtFloat || type == AreaDtLong) {
        // Element i is word i (low half) and word i + 1 (high half).
        rc = readWords(p, area.read, area.letter, area.digits, address, static_cast<long>(count) + 1, words);
        if (rc == DRV_OK)
            drv_join32(words, count, false, buffer);
        return rc;
    }
    rc = readWords(p, area.read, area.letter, area.digits, address, count, words);
    if (rc == DRV_OK)
        std::memcpy(buffer, words, 2 * static_cast<size_t>(count));
    return rc;
}

int mewtocolWrite(io_device_t *device, int type, int address, int count, const void *data)
{
    device_priv *p = nullptr;
    int rc = drv_begin_transfer(device, servedType(type, address), count, data, &p);
    if (rc != DRV_PROCEED)
        return rc;
    if (isBitArea(type))
        return writeBits(p, type, address, count, static_cast<const uint8_t *>(data));
    WordArea area = wordArea(type);
    uint16_t words[MaxWriteWords + 1];
    if (type == AreaDtFloat || type == AreaDtLong) {
        // Each element's high half is overwritten by the next one's low half.
        long total = static_cast<long>(count) + 1;
        // Must precede the loop, which fills words[0] to words[count].
        if (total > MaxWriteWords)
            return DRV_FRAME;
        for (int i = 0; i < count; ++i)
            drv_split32(data, i, false, words + i);
        return writeWords(p, area.write, area.letter, area.digits, address, total, words);
    }
    // Guards the copy into words; writeWords applies its own tighter limit afterwards.
    if (count > MaxWriteWords)
        return DRV_FRAME;
    std::memcpy(words, data, 2 * static_cast<size_t>(count));
    return writeWords(p, area.write, area.letter, area.digits, address, count, words);
}

// The entries are matched by position, so their order must follow io_device_driver. The functions
// are local to this unit and are reached from outside through these pointers.
const io_device_driver kDriver = {
    IO_DEVICE_DRIVER_KIND,
    IO_DEVICE_DRIVER_VERSION,
    "mewtocol",
    drv_open_plain,
    drv_close_device,
    drv_reserved_op,
    mewtocolCheckArea,
    mewtocolParseAddress,
    mewtocolTypeInfo,
    mewtocolRead,
    mewtocolWrite,
};
// The null entry marks the end of the list, so it has to stay last.
const io_device_driver *const kDriverList[2] = {&kDriver, nullptr};

} // namespace

DRV_MODULE_EXPORTS(kDriver, kDriverList)
