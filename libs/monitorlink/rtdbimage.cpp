/*
 * Keeps the process-wide list of databases and converts between the bytes of a variable and its
 * text. rtdb_load_project fills the list from "rtdb.xml" and then from "rtdb.bin", and
 * rtdb_find_data hands out pointers into it. Reading and writing a value hold the lock of its
 * database and go straight to the variable's bit or byte address, so they depend on the loaders
 * having placed it inside the block. rtdb_check_value_text judges a typed text, while
 * rtdb_write_value_from_text converts it and cuts it to the width of the type. Receive buffers
 * take their size from the blocks and therefore come after loading.
 */
#include "rtdbimage.h"

#include "lebytes.h"
#include "rtdbtext.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

using namespace rtdbtext;

namespace {

// A size of 0 means that the type has no fixed size and the variable brings its own length.
struct TypeInfo {
    const char *keyword;
    uint32_t size;
    uint32_t alignment;
};

// Indexed by type code.
const TypeInfo kTypes[] = {
    { "", 0, 1 },         { "bit", 0, 1 },    { "char", 1, 1 },  { "uchar", 1, 1 },  { "short", 2, 2 },
    { "ushort", 2, 2 },   { "long", 4, 4 },   { "ulong", 4, 4 }, { "fword", 8, 4 },  { "float", 4, 4 },
    { "double", 8, 4 },   { "string", 0, 1 }, { "array", 0, 1 }, { "date", 0, 1 },   { "var", 0, 1 },
};
constexpr uint8_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

// Writes the lowest byte first whatever the byte order of the machine: 0x12345678 becomes 78 56 34
// 12. The caller provides four bytes at p.
void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// Keeps the messages of several threads from mixing on the error stream and in the log file.
std::mutex g_logLock;

// "%.2f" of the value, with a full stop whatever the locale of the process.
std::string fixed2(double value)
{
    // Large enough for the longest double in fixed form: a sign, 309 digits, the point and two
    // decimals.
    char buf[400];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

} // namespace

uint8_t rtdb_type_of_keyword(const char *keyword)
{
    if (!keyword)
        return RTDB_NONE;
    for (uint8_t t = 1; t < kTypeCount; ++t)
        if (std::strcmp(kTypes[t].keyword, keyword) == 0)
            return t;
    return RTDB_NONE;
}

uint32_t rtdb_type_size(uint8_t type)
{
    return type < kTypeCount ? kTypes[type].size : 0;
}

uint32_t rtdb_type_alignment(uint8_t type)
{
    return type < kTypeCount ? kTypes[type].alignment : 1;
}

rtdb_list_t &rtdb_databases()
{
    // Created on the first call, so it can be used whatever the order in which static objects are
    // set up.
    static rtdb_list_t list;
    return list;
}

bool rtdb_load_project(const std::string &projectDir)
{
    const std::string path = projectDir + "/rtdb.xml";
    if (path.size() + 1 > 260)
        return false;
    if (!rtdb_load_xml(path))
        return false;
    const std::string bin = "conffile/rtdb.bin";
    // The binary file is optional. Trying to open it first keeps rtdb_load_bin from logging an
    // absent file as an error; the result of the load is not used, as only the list decides below.
    if (std::FILE *f = std::fopen(bin.c_str(), "rb")) {
        std::fclose(f);
        rtdb_load_bin(bin);
    }
    return !rtdb_databases().empty();
}

rtdb_data_t *rtdb_find_data(const std::string &database, const std::string &name)
{
    for (auto &db : rtdb_databases()) {
        if (db->name != database)
            continue;
        for (auto &v : db->variables)
            if (v->name == name)
                return v.get();
        // Only the first database of that name is searched, even if a later one has the same name.
        break;
    }
    rtdb_log("no such rtdb data:%s.%s!\n", database.c_str(), name.c_str());
    return nullptr;
}

std::optional<std::string> rtdb_value_text(const rtdb_data_t &data)
{
    if (!data.hasAddress() || !data.db)
        return std::nullopt;
    std::lock_guard<std::mutex> guard(data.db->lock);
    const std::vector<uint8_t> &block = data.db->block;
    char buf[400];
    if (data.bitAddr) {
        const rtdb_bit_data_addr_t &a = *data.bitAddr;
        // With mask 0x38 and shift 3, a byte of 0x2A gives 0x28 after masking and 5 after the
        // shift.
        std::snprintf(buf, sizeof buf, "%d", (block[a.offset] & a.mask) >> a.shift);
        return std::string(buf);
    }
    const uint8_t *p = block.data() + data.addr->offset;
    const uint32_t length = data.addr->length;
    switch (data.type) {
    case RTDB_CHAR:
        // The step through int8_t brings the sign back: a byte of 0xFF shows as -1, not 255.
        std::snprintf(buf, sizeof buf, "%d", int(int8_t(p[0])));
        break;
    case RTDB_UCHAR:
        std::snprintf(buf, sizeof buf, "%d", int(p[0]));
        break;
    case RTDB_SHORT:
        std::snprintf(buf, sizeof buf, "%d", int(int16_t(le16(p))));
        break;
    case RTDB_USHORT:
        std::snprintf(buf, sizeof buf, "%u", unsigned(le16(p)));
        break;
    case RTDB_LONG:
        std::snprintf(buf, sizeof buf, "%ld", long(int32_t(le32(p))));
        break;
    case RTDB_ULONG:
        std::snprintf(buf, sizeof buf, "%lu", static_cast<unsigned long>(le32(p)));
        break;
    case RTDB_FLOAT: {
        float f;
        // The value is put together from its bytes and copied bit by bit, so p needs no alignment
        // for a float.
        uint32_t bits = le32(p);
        std::memcpy(&f, &bits, 4);
        return fixed2(double(f));
    }
    case RTDB_DOUBLE: {
        double d;
        uint64_t bits = uint64_t(le32(p)) | (uint64_t(le32(p + 4)) << 32);
        std::memcpy(&d, &bits, 8);
        return fixed2(d);
    }
    case RTDB_STRING: {
        if (length == 0)
            return std::string();
        // A string that fills its whole place has no NUL; the search and the copy then end at the
        // length.
        const void *nul = std::memchr(p, '\0', length);
        return std::string(reinterpret_cast<const char *>(p), nul ? size_t(static_cast<const uint8_t *>(nul) - p) : length);
    }
    case RTDB_ARRAY: {
        std::string text;
        // Shows at most 60 bytes, three characters each; the dots below mark a longer array.
        const uint32_t n = length < 60 ? length : 60;
        for (uint32_t i = 0; i < n; ++i) {
            std::snprintf(buf, sizeof buf, "x%02X", p[i]);
            text += buf;
        }
        if (length > 60)
            text += "...";
        return text;
    }
    default:
        return std::nullopt;
    }
    return std::string(buf);
}

// Copies the bytes while the lock is held, so the caller gets one consistent value and can use it
// after the block has changed.
bool rtdb_read_value(const rtdb_data_t &data, std::vector<uint8_t> &out)
{
    if (!data.hasAddress() || !data.db)
        return false;
    std::lock_guard<std::mutex> guard(data.db->lock);
    const std::vector<uint8_t> &block = data.db->block;
    if (data.bitAddr) {
        const rtdb_bit_data_addr_t &a = *data.bitAddr;
        out.assign(1, uint8_t((block[a.offset] & a.mask) >> a.shift));
    } else {
        out.assign(block.begin() + data.addr->offset, block.begin() + data.addr->offset + data.addr->length);
    }
    return true;
}

namespace {

// An integer text: hexadecimal when it holds "0x" (or "0X") anywhere, else
// decimal.
int integerBase(const char *text)
{
    return std::strstr(text, "0x") || std::strstr(text, "0X") ? 16 : 10;
}

long long integerText(const char *text)
{
    return std::strtoll(text, nullptr, integerBase(text));
}

// A whole number with nothing else but blanks around it, read as the image
// reads it, within [low, high].
Scan wholeNumber(const char *text, long long low, long long high)
{
    const char *b = text, *e = text + std::strlen(text);
    while (b < e && isBlank(*b))
        ++b;
    while (e > b && isBlank(e[-1]))
        --e;
    const std::string digits(b, e);
    if (digits.empty())
        return Scan::NotANumber;
    char *end = nullptr;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise make a
    // good number look out of range.
    errno = 0;
    const long long v = std::strtoll(digits.c_str(), &end, integerBase(text));
    // Characters left over after the digits, as in "12a", make the text no number at all.
    if (*end != '\0')
        return Scan::NotANumber;
    return errno == ERANGE || v < low || v > high ? Scan::OutOfRange : Scan::Value;
}

} // namespace

bool rtdb_integer_range(const rtdb_data_t &data, long long &low, long long &high)
{
    low = 0;
    if (data.bitAddr) {
        // The address of a group can count more than 8 bits, but its value lives in one byte,
        // hence the cap. Three bits give 0 to 7.
        high = (1ll << std::min<uint32_t>(data.bitAddr->bits, 8)) - 1;
        return true;
    }
    switch (data.type) {
    case RTDB_CHAR:
        low = INT8_MIN;
        high = INT8_MAX;
        return true;
    case RTDB_UCHAR:
        high = UINT8_MAX;
        return true;
    case RTDB_SHORT:
        low = INT16_MIN;
        high = INT16_MAX;
        return true;
    case RTDB_USHORT:
        high = UINT16_MAX;
        return true;
    case RTDB_LONG:
        low = INT32_MIN;
        high = INT32_MAX;
        return true;
    case RTDB_ULONG:
        high = UINT32_MAX;
        return true;
    default:
        return false;
    }
}

// Looks only at the variable's description, never at the block, and therefore takes no lock.
rtdb_text_verdict rtdb_check_value_text(const rtdb_data_t &data, const char *text)
{
    if (!text || !data.hasAddress() || !data.db)
        return RTDB_TEXT_NOT_WRITABLE;
    const auto verdict = [](Scan scan) {
        return scan == Scan::Value ? RTDB_TEXT_VALUE
            : scan == Scan::OutOfRange ? RTDB_TEXT_OUT_OF_RANGE : RTDB_TEXT_NOT_A_NUMBER;
    };
    long long low, high;
    if (rtdb_integer_range(data, low, high))
        return verdict(wholeNumber(text, low, high));
    switch (data.type) {
    case RTDB_FLOAT: {
        float f;
        return verdict(decimalReal(text, f));
    }
    case RTDB_DOUBLE: {
        double d;
        return verdict(decimalReal(text, d));
    }
    case RTDB_STRING:
        // The length must also hold the closing NUL: a variable of 8 bytes takes up to 7
        // characters.
        return std::strlen(text) < data.addr->length ? RTDB_TEXT_VALUE : RTDB_TEXT_TOO_LONG;
    case RTDB_ARRAY: {
        const size_t n = std::strlen(text);
        // Each byte takes three characters, so "x41x42" has 6 and stands for two bytes.
        if (n == 0 || n % 3 != 0)
            return RTDB_TEXT_NOT_BYTES;
        for (size_t i = 0; i < n; i += 3)
            if (text[i] != 'x' || !std::isxdigit(static_cast<unsigned char>(text[i + 1]))
                || !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
                return RTDB_TEXT_NOT_BYTES;
        return n / 3 <= data.addr->length ? RTDB_TEXT_VALUE : RTDB_TEXT_TOO_LONG;
    }
    default:
        return RTDB_TEXT_NOT_WRITABLE;
    }
}

// Does not judge the number: 300 written to a "uchar" keeps its low byte, 44.
// rtdb_check_value_text tells beforehand whether a text fits.
bool rtdb_write_value_from_text(rtdb_data_t &data, const char *text)
{
    if (!text || !data.hasAddress() || !data.db)
        return false;
    std::lock_guard<std::mutex> guard(data.db->lock);
    std::vector<uint8_t> &block = data.db->block;
    if (data.bitAddr) {
        const rtdb_bit_data_addr_t &a = *data.bitAddr;
        uint8_t &byte = block[a.offset];
        // Only the bits under the mask change, since neighbours share the byte. Writing 5 with
        // mask 0x38 and shift 3 into 0xC7 gives 0xEF. The unsigned type lets a negative number be
        // shifted as a plain bit pattern.
        byte = uint8_t((byte & ~a.mask) | ((uint64_t(integerText(text)) << a.shift) & a.mask));
        return true;
    }
    uint8_t *p = block.data() + data.addr->offset;
    const uint32_t length = data.addr->length;
    switch (data.type) {
    case RTDB_CHAR:
    case RTDB_UCHAR:
        p[0] = uint8_t(integerText(text));
        return true;
    case RTDB_SHORT:
    case RTDB_USHORT: {
        uint16_t v = uint16_t(integerText(text));
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        return true;
    }
    case RTDB_LONG:
    case RTDB_ULONG:
        put32(p, uint32_t(integerText(text)));
        return true;
    case RTDB_FLOAT: {
        float f = realText<float>(text);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        put32(p, bits);
        return true;
    }
    case RTDB_DOUBLE: {
        double d = realText<double>(text);
        uint64_t bits;
        std::memcpy(&bits, &d, 8);
        // The low half goes first, matching the order in which rtdb_value_text puts a double
        // together.
        put32(p, uint32_t(bits));
        put32(p + 4, uint32_t(bits >> 32));
        return true;
    }
    case RTDB_STRING: {
        size_t n = std::strlen(text);
        if (n >= length)
            return false;
        // Copies the NUL too; bytes behind it keep their old contents, which the text form does
        // not show.
        std::memcpy(p, text, n + 1);
        return true;
    }
    case RTDB_ARRAY: {
        // Groups of three characters, "x41" for the byte 0x41.
        uint32_t i = 0;
        // Ends at the variable's length or at an incomplete group: "x41x4" writes only 0x41.
        // Testing the characters in order keeps the loop from looking past the NUL. Bytes after
        // the last group stay unchanged.
        for (const char *g = text; i < length && g[0] && g[1] && g[2]; g += 3, ++i) {
            char digits[3] = { g[1], g[2], '\0' };
            p[i] = uint8_t(std::strtoul(digits, nullptr, 16));
        }
        return i > 0;
    }
    default:
        return false;
    }
}

void rtdb_alloc_receive_buffers()
{
    for (auto &db : rtdb_databases()) {
        // The size is taken from the block as it is now, so call this after the databases are
        // loaded. A second call resets the buffers to zeros.
        db->receive.assign(db->blockSize(), 0);
        db->receiveAllocated = true;
    }
}

uint64_t rtdb_total_block_size()
{
    uint64_t total = 0;
    for (const auto &db : rtdb_databases())
        total += db->blockSize();
    return total;
}

void rtdb_free_all()
{
    // Destroys the variables as well, so pointers obtained from rtdb_find_data must not be used
    // afterwards.
    rtdb_databases().clear();
}

void rtdb_log(const char *format, ...)
{
    char message[4096];
    va_list args;
    va_start(args, format);
    // A message longer than the buffer is cut to 4095 characters.
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);

    std::lock_guard<std::mutex> guard(g_logLock);
    std::fputs(message, stderr);
    std::time_t now = std::time(nullptr);
    std::tm t;
    localtime_r(&now, &t);
    // An existing folder is the normal case; after any other error the message has gone to the
    // error stream only.
    if (mkdir("log", 0777) != 0 && errno != EEXIST)
        return;
    if (std::FILE *f = std::fopen("log/zqrun.log", "a")) {
        std::fprintf(f, "%d-%d-%d %d:%d:%d : %s", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                     t.tm_sec, message);
        std::fclose(f);
    }
}
