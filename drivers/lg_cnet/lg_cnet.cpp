// LG Cnet driver "cnet": ASCII requests ENQ, station, command, device
// string, data, EOT and a sum, answered by ACK (or NAK) ... ETX and a sum.
// Devices are named "%", device letter, kind ("X" bit, "W" word), digits.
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

// How the elements of an area are named on the wire.
enum Kind {
    WordBits,   // bits of words: word (3 digits) and hex bit as "X", whole words (4 digits) as "W"
    Contacts,   // bits of their own: 4 digits as "X", below 1000
    Words,      // words: 4 digits as "W"
    Values      // present values: 3 digits as "W", below 1000
};

struct Layout {
    char letter;
    Kind kind;
    int info[4];    // data type, size, flag_a, flag_b
};

const Layout kLayout[kAreaCount] = {
    {'P', WordBits, {1, 1, 1, 0}}, {'M', WordBits, {1, 1, 1, 0}}, {'L', WordBits, {1, 1, 1, 0}},
    {'K', WordBits, {1, 1, 1, 0}}, {'C', Contacts, {1, 1, 0, 0}}, {'T', Contacts, {1, 1, 0, 0}},
    {'D', Words, {5, 2, 1, 1}},    {'S', Words, {5, 2, 1, 1}},    {'F', WordBits, {1, 1, 1, 0}},
    {'C', Values, {5, 2, 1, 1}},   {'T', Values, {5, 2, 1, 1}},
};

enum : uint8_t { ENQ = 0x05, EOT = 0x04, ETX = 0x03, ACK = 0x06, NAK = 0x15 };

enum {
    FrameSize = 512,
    MaxBlockWords = 64,
    MaxAddressText = 4,
    MinReply = 9,       // ACK, station, command, ETX, sum
    WordLimit = 10000,  // "W" with four digits
    BitLimit = 16000,   // "X" with a three-digit word and a hex bit
    SmallLimit = 1000   // contacts and present values
};

const Layout *layoutOf(int type)
{
    return type >= 1 && type <= static_cast<int>(kAreaCount) ? &kLayout[type - 1] : nullptr;
}

// Elements first .. first + count - 1 of the area named as kind "W".
bool wordsFit(const Layout &area, long first, long count)
{
    long limit = area.kind == Values ? SmallLimit : WordLimit;
    return first >= 0 && count >= 1 && count <= MaxBlockWords && first + count <= limit;
}

// Bits first .. first + count - 1 of a bit area named as kind "X".
bool bitsFit(const Layout &area, long first, long count)
{
    return first >= 0 && count >= 1 && first + count <= (area.kind == Contacts ? SmallLimit : BitLimit);
}

// Names a bit of a bit area as kind "X"; the frame fails when the device
// string cannot name it.
void putBitDevice(drv_writer &w, const Layout &area, long element)
{
    if (!bitsFit(area, element, 1)) {
        w.fail();
        return;
    }
    w.hex(7, 2);    // "%", letter, kind and four characters
    w.byte('%');
    w.byte(static_cast<unsigned char>(area.letter));
    w.byte('X');
    if (area.kind == Contacts) {
        w.dec(static_cast<unsigned long>(element), 4);
    } else {
        w.dec(static_cast<unsigned long>(element / 16), 3);
        w.hex(static_cast<unsigned long>(element % 16), 1);
    }
}

void putWordDevice(drv_writer &w, const Layout &area, long word)
{
    const int digits = area.kind == Values ? 3 : 4;
    w.hex(static_cast<unsigned long>(3 + digits), 2);
    w.byte('%');
    w.byte(static_cast<unsigned char>(area.letter));
    w.byte('W');
    if (word < 0)
        w.fail();
    else
        w.dec(static_cast<unsigned long>(word), digits);
}

void begin(drv_writer &w, uint8_t station, const char *command)
{
    w.byte(ENQ);
    w.dec(station, 2);
    w.text(command);
}

// EOT, then the sum of everything from ENQ through EOT.
void finish(drv_writer &w)
{
    w.byte(EOT);
    if (w.ok())
        w.hex(drv_sum8(w.data(), w.length()), 2);
}

bool endsAfterEtx(const uint8_t *reply, int length, void *)
{
    return length >= 3 && reply[length - 3] == ETX;
}

int checkReply(const uint8_t *r, int n, uint8_t station, const char *command)
{
    if (n < MinReply)
        return DRV_FRAME;
    if (r[0] == NAK)
        return DRV_REFUSED;
    if (r[0] != ACK)
        return DRV_FRAME;
    unsigned value = 0;
    if (r[1] < '0' || r[1] > '9' || r[2] < '0' || r[2] > '9' || (r[1] - '0') * 10 + (r[2] - '0') != station)
        return DRV_FRAME;
    for (int i = 0; i < 3; ++i) {
        const char sent = command[i];
        const char upper = sent >= 'a' && sent <= 'z' ? static_cast<char>(sent - 'a' + 'A') : sent;
        if (r[3 + i] != sent && r[3 + i] != upper)
            return DRV_FRAME;
    }
    if (r[n - 3] != ETX || !drv_read_hex(r + n - 2, 2, &value) || value != drv_sum8(r, n - 2))
        return DRV_FRAME;
    return DRV_OK;
}

int transact(const device_priv *p, const drv_writer &request, const char *command, uint8_t *reply, int *length)
{
    int rc = drv_send(p, request, reply, FrameSize, endsAfterEtx, length);
    if (rc != DRV_OK)
        return rc;
    return checkReply(reply, *length, p->station, command);
}

// Sends a read and takes n data bytes from its reply.
int readData(const device_priv *p, const drv_writer &request, const char *command, long n, uint8_t *out)
{
    uint8_t reply[FrameSize];
    int length = 0;
    int rc = transact(p, request, command, reply, &length);
    if (rc != DRV_OK)
        return rc;
    unsigned value = 0;
    if (length != 2 * n + 13 || reply[6] != '0' || reply[7] != '1' || !drv_read_hex(reply + 8, 2, &value) ||
        value != static_cast<unsigned long>(n))
        return DRV_FRAME;
    for (long i = 0; i < n; ++i) {
        if (!drv_read_hex(reply + 10 + 2 * i, 2, &value))
            return DRV_FRAME;
        out[i] = static_cast<uint8_t>(value);
    }
    return DRV_OK;
}

// "rSB" of count words from word, high byte first.
int readWords(const device_priv *p, const Layout &area, long word, long count, uint16_t *out)
{
    if (!wordsFit(area, word, count))
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    begin(w, p->station, "rSB");
    putWordDevice(w, area, word);
    w.hex(static_cast<unsigned long>(count), 2);
    finish(w);
    uint8_t data[2 * MaxBlockWords];
    int rc = readData(p, w, "rSB", 2 * count, data);
    if (rc == DRV_OK)
        for (long i = 0; i < count; ++i)
            out[i] = static_cast<uint16_t>(data[2 * i] << 8 | data[2 * i + 1]);
    return rc;
}

int readBit(const device_priv *p, const Layout &area, long element, uint8_t *out)
{
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    begin(w, p->station, "rSS");
    w.text("01");
    putBitDevice(w, area, element);
    finish(w);
    return readData(p, w, "rSS", 1, out);
}

int writeWords(const device_priv *p, const Layout &area, long word, long count, const uint16_t *values)
{
    if (!wordsFit(area, word, count))
        return DRV_FRAME;
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    begin(w, p->station, "wSB");
    putWordDevice(w, area, word);
    w.hex(static_cast<unsigned long>(count), 2);
    for (long i = 0; i < count; ++i)
        w.hex(values[i], 4);
    finish(w);
    uint8_t reply[FrameSize];
    int length = 0;
    return transact(p, w, "wSB", reply, &length);
}

int writeBit(const device_priv *p, const Layout &area, long element, bool on)
{
    uint8_t request[FrameSize];
    drv_writer w(request, FrameSize);
    begin(w, p->station, "wSS");
    w.text("01");
    putBitDevice(w, area, element);
    w.hex(on ? 1 : 0, 2);
    finish(w);
    uint8_t reply[FrameSize];
    int length = 0;
    return transact(p, w, "wSS", reply, &length);
}

// ---------------------------------------------------------------------------

int cnetParseAddress(const char *area, const char *address, int *type, int *element);

int cnetCheckArea(const char *area, const char *address, const char *, int)
{
    return drv_check_area(kAreas, kAreaCount, area, address, cnetParseAddress);
}

// P, M, L, K and F: decimal word and one hexadecimal bit digit; every
// other area a decimal number. One to four characters, and an element the
// device string can name.
int cnetParseAddress(const char *area, const char *address, int *type, int *element)
{
    const drv_area *entry = drv_parse_start(kAreas, kAreaCount, area, address, MaxAddressText, type);
    if (!entry || !element)
        return 0;
    const Layout &layout = kLayout[entry->type - 1];
    unsigned long value = 0;
    bool ok = false;
    switch (layout.kind) {
    case WordBits:
        ok = drv_parse_word_hexbit(address, BitLimit / 16 - 1, &value);
        break;
    case Words:
        ok = drv_parse_number(address, 10, WordLimit - 1, &value);
        break;
    case Contacts:
    case Values:
        ok = drv_parse_number(address, 10, SmallLimit - 1, &value);
        break;
    }
    if (!ok)
        return 0;
    *element = static_cast<int>(value);
    return 1;
}

int cnetTypeInfo(int type, int *data_type, int *size, int *flag_a, int *flag_b)
{
    const Layout *layout = layoutOf(type);
    return layout ? drv_store_type_info(layout->info, data_type, size, flag_a, flag_b) : 0;
}

int cnetRead(io_device_t *device, int type, int address, int count, void *buffer)
{
    device_priv *p = nullptr;
    const Layout *area = layoutOf(type);
    int start = drv_begin_transfer(device, area != nullptr, count, buffer, &p);
    if (start != DRV_PROCEED)
        return start;
    uint16_t words[MaxBlockWords];
    auto *out = static_cast<uint8_t *>(buffer);
    switch (area->kind) {
    case Words:
    case Values: {
        int rc = readWords(p, *area, address, count, words);
        if (rc == DRV_OK)
            std::memcpy(buffer, words, 2 * static_cast<size_t>(count));
        return rc;
    }
    case WordBits: {
        if (address < 0)
            return DRV_FRAME;
        int rc = readWords(p, *area, address / 16, drv_bit_words(address, count), words);
        if (rc == DRV_OK)
            drv_unpack_bits(words, address, count, out);
        return rc;
    }
    case Contacts:
        break;
    }
    // Contacts one by one, after a check that all of them can be named;
    // every request runs.
    if (!bitsFit(*area, address, count))
        return DRV_FRAME;
    drv_first_failure result;
    for (long i = 0; i < count; ++i) {
        uint8_t value = 0;
        int rc = readBit(p, *area, static_cast<long>(address) + i, &value);
        if (rc == DRV_OK)
            out[i] = value != 0;
        result.keep(rc);
    }
    return result.result;
}

int cnetWrite(io_device_t *device, int type, int address, int count, const void *data)
{
    device_priv *p = nullptr;
    const Layout *area = layoutOf(type);
    int start = drv_begin_transfer(device, area != nullptr, count, data, &p);
    if (start != DRV_PROCEED)
        return start;
    if (area->kind == Words || area->kind == Values) {
        if (count > MaxBlockWords)
            return DRV_FRAME;
        uint16_t words[MaxBlockWords];
        std::memcpy(words, data, 2 * static_cast<size_t>(count));
        return writeWords(p, *area, address, count, words);
    }
    // Bits one by one, after a check that all of them can be named.
    if (!bitsFit(*area, address, count))
        return DRV_FRAME;
    const auto *in = static_cast<const uint8_t *>(data);
    drv_first_failure result;
    for (long i = 0; i < count; ++i)
        result.keep(writeBit(p, *area, address + i, in[i] != 0));
    return result.result;
}

const io_device_driver kDriver = {
    IO_DEVICE_DRIVER_KIND, IO_DEVICE_DRIVER_VERSION, "cnet", drv_open_plain, drv_close_device, drv_reserved_op,
    cnetCheckArea, cnetParseAddress, cnetTypeInfo, cnetRead, cnetWrite,
};
const io_device_driver *const kDriverList[2] = {&kDriver, nullptr};

} // namespace

DRV_MODULE_EXPORTS(kDriver, kDriverList)
