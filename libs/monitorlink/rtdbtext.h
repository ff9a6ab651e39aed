// Numbers in the texts of the monitor's database image ("init" values of
// "rtdb.xml" and what the user types), read the same whatever the locale of
// the process: a toolkit application takes the user's, in which strtod may
// want a decimal comma.
#ifndef RTDBTEXT_H
#define RTDBTEXT_H

#include <cctype>
#include <charconv>
#include <cstddef>
#include <cstring>

namespace rtdbtext {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

enum class Scan { Value, NotANumber, OutOfRange };

// A decimal real with nothing else but blanks around it: an optional sign,
// digits with at most one decimal point, an optional exponent. Read in the
// same way whatever the locale of the process.
template <typename T>
Scan decimalReal(const char *text, T &value)
{
    const char *b = text, *e = text + std::strlen(text);
    while (b < e && isBlank(*b))
        ++b;
    while (e > b && isBlank(e[-1]))
        --e;
    const auto digitsFrom = [e](const char *&p) {
        const char *start = p;
        while (p < e && std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        return size_t(p - start);
    };
    const char *p = b;
    if (p < e && (*p == '+' || *p == '-'))
        ++p;
    size_t digits = digitsFrom(p);
    if (p < e && *p == '.')
        digits += digitsFrom(++p);
    if (digits == 0)
        return Scan::NotANumber;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < e && (*p == '+' || *p == '-'))
            ++p;
        if (digitsFrom(p) == 0)
            return Scan::NotANumber;
    }
    if (p != e)
        return Scan::NotANumber;
    const char *from = *b == '+' ? b + 1 : b;
    const std::from_chars_result r = std::from_chars(from, e, value, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range)
        return Scan::OutOfRange;
    return r.ec == std::errc() && r.ptr == e ? Scan::Value : Scan::NotANumber;
}

// A real as the image stores it from any text: the decimal number at its
// start (after blanks and a sign), 0 when there is none.
template <typename T>
T realText(const char *text)
{
    T value = 0;
    if (decimalReal(text, value) == Scan::Value)
        return value;
    while (isBlank(*text))
        ++text;
    if (*text == '+')
        ++text;
    value = 0;
    std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    return value;
}

} // namespace rtdbtext

#endif
