// Writer of history data files: the bytes of a file from its columns and
// records, laid out as the panel writes them (every integer little-endian,
// whatever the machine). Free of Qt, so that the panel-side tests use it too;
// hisfixture.h gives the Qt tests the same files as byte arrays.
#ifndef HISWRITER_H
#define HISWRITER_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace hiswriter {

using Bytes = std::string;

inline Bytes le16(uint16_t v)
{
    return Bytes{char(v & 0xFF), char(v >> 8)};
}

inline Bytes le32(uint32_t v)
{
    return le16(uint16_t(v & 0xFFFF)) + le16(uint16_t(v >> 16));
}

inline Bytes leFloat(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return le32(bits);
}

inline Bytes leDouble(double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    return le32(uint32_t(bits)) + le32(uint32_t(bits >> 32));
}

inline Bytes text(const Bytes &t)
{
    return le32(uint32_t(t.size())) + t;
}

inline Bytes padded(Bytes b, size_t n)
{
    b.resize(n, '\0');
    return b;
}

struct Column {
    Bytes name;
    uint8_t type;
    uint32_t size;
    Bytes caption; // written only in version 1.2 files
};

inline Bytes header(const char *tag, const std::vector<Column> &columns)
{
    const bool captions = std::strcmp(tag, "ZQHisdat1.2") == 0;
    Bytes out = padded(tag, 16) + le32(uint32_t(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i)
        out += le32(uint32_t(i));
    for (const Column &c : columns) {
        out += text("rec." + c.name) + text(c.name) + char(c.type) + le32(c.size);
        if (captions)
            out += text(c.caption);
    }
    return out;
}

inline Bytes record(uint32_t time, uint32_t usec, uint16_t kind, const Bytes &payload)
{
    return le32(time) + le32(usec) + le16(kind) + le16(uint16_t(payload.size())) + payload;
}

inline Bytes change(uint16_t column, const Bytes &value)
{
    return le16(column) + value;
}

// 2010-01-01 00:00:00 UTC.
constexpr uint32_t kT0 = 1262304000u;

// The two files whose CSV forms the history tests keep in
// tests/tools/history/data: version 1.2 with change records, and a
// version 1.1 file cut in its last record.
inline Bytes mixedFile()
{
    const std::vector<Column> cols = {
        {"Temp", 4, 2, "Temperature, inner"}, {"Press", 10, 8, "Pressure"}, {"Run", 1, 1, "Running"},
        {"Batch", 11, 8, "Batch \"id\""},     {"Raw", 12, 3, "Raw"},
    };
    const Bytes batch = padded("AB", 8);
    const Bytes full = le16(uint16_t(-12)) + leDouble(1234.5) + char(1) + batch + Bytes("\x01\x02\x03", 3);
    const Bytes comma = padded("x,y", 8);
    Bytes out = header("ZQHisdat1.2", cols);
    out += record(kT0, 5, 1, full);
    out += record(kT0 + 61, 250000, 0, change(0, le16(7)));
    out += record(kT0 + 3600, 0, 0, Bytes());
    out += record(kT0 + 3601, 1, 0, change(2, Bytes(1, '\0')) + change(9, le16(1)));
    out += record(kT0 + 3602, 2, 5, change(0, le16(99)));
    out += record(kT0 + 86399, 999999, 0, change(3, comma) + change(1, leDouble(-0.004)));
    out += record(kT0 + 86400, 3, 1, full.substr(0, 5));
    out += record(kT0 + 86401, 4, 0,
                  change(0, le16(uint16_t(-32768))) + change(1, leDouble(2.0)) + change(2, Bytes(1, '\1')) +
                      change(3, batch));
    out += Bytes(24, '\0');
    out += record(kT0 + 90000, 0, 0, Bytes());
    return out;
}

inline Bytes plainFile()
{
    const std::vector<Column> cols = {
        {"c", 2, 1, {}}, {"uc", 3, 1, {}}, {"us", 5, 2, {}}, {"l", 6, 4, {}}, {"ul", 7, 4, {}}, {"f", 9, 4, {}},
    };
    auto full = [](char c, char uc, uint16_t us, int32_t l, uint32_t ul, float f) {
        return Bytes(1, c) + Bytes(1, uc) + le16(us) + le32(uint32_t(l)) + le32(ul) + leFloat(f);
    };
    Bytes out = header("ZQHisdat1.1", cols);
    out += record(kT0 + 43200, 0, 1, full(char(0xFF), char(0xFF), 65535, -2, 4294967295u, 2.5f));
    out += record(kT0 + 43201, 10, 1, full(127, 0, 0, 2147483647, 0, -1.0f / 3));
    out += record(kT0 + 43202, 20, 1, full(1, 2, 3, 4, 5, 6.0f)).substr(0, 20);
    return out;
}

// A file the panel writes over the years: every type, values at the ends
// of their ranges, and times past 2038 (beyond a signed 32-bit second
// count) up to the last one the file can hold.
inline Bytes wideFile()
{
    const std::vector<Column> cols = {
        {"b", 1, 1, "bit"},   {"c", 2, 1, "char"},    {"uc", 3, 1, "uchar"}, {"s", 4, 2, "short"},
        {"us", 5, 2, "ushort"}, {"l", 6, 4, "long"},  {"ul", 7, 4, "ulong"}, {"f", 9, 4, "float"},
        {"d", 10, 8, "double"}, {"t", 11, 12, "text"}, {"a", 12, 2, "array"},
    };
    auto full = [](int k) {
        return Bytes(1, char(k & 1)) + Bytes(1, char(-k)) + Bytes(1, char(250 + k)) + le16(uint16_t(-32768 + k)) +
               le16(uint16_t(65535 - k)) + le32(uint32_t(int32_t(-2147483647 - 1 + k))) + le32(4294967295u - uint32_t(k)) +
               leFloat(3.4e38f / float(k + 1)) + leDouble(-1.0e15 / double(k + 1)) + padded("v" + std::to_string(k), 12) +
               Bytes("\xFE\xFF", 2);
    };
    Bytes out = header("ZQHisdat1.2", cols);
    const uint32_t times[] = {kT0, 2147483647u, 2147483648u, 3000000000u, 4102444799u, 4294967295u};
    int k = 0;
    for (uint32_t t : times) {
        out += record(t, 999999u - uint32_t(k), 1, full(k));
        out += record(t, 1, 0, change(3, le16(uint16_t(k))) + change(8, leDouble(0.125 * k)));
        ++k;
    }
    return out;
}

} // namespace hiswriter

#endif
