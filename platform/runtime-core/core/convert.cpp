// Number and date conversions of the runtime core.
#include "zqrun.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// Turns text into numbers, numbers and times into text, and typed raw memory into floats. Parsing
// relies on one digit lookup that also marks where the digits end. The text results live in a
// buffer per function and thread, so a result must be used or copied before the same function is
// called again on that thread.
int digitValue(char c, int base)
{
    int v;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    else
        return -1;
    return v < base ? v : -1;
}

// A value of type T from memory that need not be aligned.
template <class T>
T readAs(const void *value)
{
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

} // namespace

extern "C" {

// Accepts surrounding blanks, a sign and a 0x prefix, and rejects anything else with -1. The text
// "-1" gives the same result, so callers cannot tell the two apart.
long str2long(const char *text)
{
    if (!text)
        return -1;
    const char *p = text;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int base = 10;
    // The prefix counts only if a hex digit follows. A bare "0x" is read as decimal 0 and then
    // rejected at the x.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(p[2], 16) >= 0) {
        base = 16;
        p += 2;
    }
    if (digitValue(*p, base) < 0)
        return -1;
    unsigned long magnitude = 0;
    const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
    for (int d; (d = digitValue(*p, base)) >= 0; ++p) {
        // Tests before multiplying, so magnitude cannot wrap. With a limit of 127 and magnitude
        // 12, digit 7 passes as 120 / 10 is 12, while digit 8 fails as 119 / 10 is 11.
        if (magnitude > (limit - static_cast<unsigned long>(d)) / static_cast<unsigned long>(base))
            return -1;
        magnitude = magnitude * static_cast<unsigned long>(base) + static_cast<unsigned long>(d);
    }
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p != '\0')
        return -1;
    // The magnitude of LONG_MIN does not fit in a long, so it cannot be cast and negated like the
    // others.
    if (negative)
        return magnitude == static_cast<unsigned long>(LONG_MAX) + 1 ? LONG_MIN : -static_cast<long>(magnitude);
    return static_cast<long>(magnitude);
}

const char *long2str(long value)
{
    thread_local char buf[32];
    std::snprintf(buf, sizeof buf, "%ld", value);
    return buf;
}

const char *float2str(float value)
{
    thread_local char buf[48];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    return buf;
}

// Counts seconds from 1970 in UTC, whatever the local time zone: 86399 gives "1970-01-01
// 23:59:59".
const char *datetime2str(uint32_t count)
{
    thread_local char buf[80];   // room for any year the fields can hold
    std::time_t t = static_cast<std::time_t>(count);
    std::tm parts{};
    gmtime_r(&t, &parts);
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return buf;
}

// Clears *out first, so it holds 0 when a null value or an unknown type makes the call return 0.
int data_convert_to_float(int type, const void *value, float *out)
{
    if (!out)
        return 0;
    *out = 0.0f;
    if (!value)
        return 0;
    switch (type) {
    case HMIDB_BIT:
        *out = readAs<uint8_t>(value) ? 1.0f : 0.0f;
        return 1;
    case HMIDB_CHAR:
        *out = readAs<int8_t>(value);
        return 1;
    case HMIDB_UCHAR:
        *out = readAs<uint8_t>(value);
        return 1;
    case HMIDB_SHORT:
        *out = readAs<int16_t>(value);
        return 1;
    case HMIDB_USHORT:
        *out = readAs<uint16_t>(value);
        return 1;
    case HMIDB_LONG:
        *out = static_cast<float>(readAs<int32_t>(value));
        return 1;
    case HMIDB_ULONG:
        *out = static_cast<float>(readAs<uint32_t>(value));
        return 1;
    case HMIDB_FLOAT:
        *out = readAs<float>(value);
        return 1;
    case HMIDB_DOUBLE:
        *out = static_cast<float>(readAs<double>(value));
        return 1;
    // Takes the leading number and ignores the rest: "12abc" gives 12, and text without a number
    // gives 0, still reported as success.
    case HMIDB_STRING:
        *out = std::strtof(static_cast<const char *>(value), nullptr);
        return 1;
    default:
        return 0;
    }
}

} // extern "C"
