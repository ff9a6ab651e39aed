// Text helpers of the simulated controllers in the driver tests: digits,
// sums and block checks, written here apart from the drivers' own code.
#ifndef SIM_TEXT_H
#define SIM_TEXT_H

#include "driver_testkit.h"

#include <cstdio>
#include <string>

namespace simtext {

using testkit::Bytes;

// value as digits hexadecimal digits, upper case unless lower is set.
inline std::string hex(unsigned long value, int digits, bool lower = false)
{
    char s[20];
    std::snprintf(s, sizeof s, lower ? "%0*lx" : "%0*lX", digits, value);
    return s;
}

// Two upper-case hexadecimal digits of the low byte of value.
inline std::string hex2(unsigned value)
{
    return hex(value & 0xFF, 2);
}

inline std::string dec(unsigned long value, int digits)
{
    char s[24];
    std::snprintf(s, sizeof s, "%0*lu", digits, value);
    return s;
}

// n digits of radix at b[at]; -1 when there are fewer or one is not a
// digit. Letters count in upper case, and in lower case too when lower
// is set.
inline long number(const Bytes &b, size_t at, int n, int radix, bool lower = false)
{
    if (n < 1 || at + size_t(n) > b.size())
        return -1;
    long v = 0;
    for (int i = 0; i < n; ++i) {
        int c = b[at + size_t(i)], d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (lower && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        if (d < 0 || d >= radix)
            return -1;
        v = v * radix + d;
    }
    return v;
}

// Low 8 bits of the sum, and the exclusive-or, of b[from] .. b[to - 1].
inline unsigned sum8(const Bytes &b, size_t from, size_t to)
{
    unsigned s = 0;
    for (size_t i = from; i < to; ++i)
        s += b[i];
    return s & 0xFF;
}

inline unsigned xor8(const Bytes &b, size_t from, size_t to)
{
    unsigned x = 0;
    for (size_t i = from; i < to; ++i)
        x ^= b[i];
    return x;
}

inline void append(Bytes &b, const std::string &s)
{
    b.insert(b.end(), s.begin(), s.end());
}

// The length of a request that ends with its first CR, or 0 while none
// has come.
inline size_t throughCr(const Bytes &pending)
{
    for (size_t i = 0; i < pending.size(); ++i)
        if (pending[i] == '\r')
            return i + 1;
    return 0;
}

// Omron's Host Link envelope: "@", body, FCS (the exclusive-or of
// everything from "@" on, two digits), "*" and CR.
inline Bytes hostLinkFrame(const std::string &body)
{
    Bytes b;
    append(b, "@" + body);
    append(b, hex(xor8(b, 0, b.size()), 2) + "*\r");
    return b;
}

} // namespace simtext

#endif
