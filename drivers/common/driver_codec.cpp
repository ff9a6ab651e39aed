// Request building and reply reading shared by the controller drivers.
#include "driver_codec.h"

#include <climits>
#include <cstring>

// Builds request frames in a caller's buffer and turns reply and address text back into numbers.
// Each append reserves its bytes through room(), and once m_ok is false nothing more is written,
// so a driver can chain appends and leave the test of ok() to the end. drv_send() makes that test
// before it touches the serial line. The sums run over any byte range, so they serve both for
// closing a request and for checking a reply.
bool drv_writer::room(int n)
{
    // Comparing n with the space left, instead of adding it to m_length, keeps a huge n from
    // overflowing the int.
    if (!m_ok || n < 0 || n > m_capacity - m_length) {
        m_ok = false;
        return false;
    }
    return true;
}

void drv_writer::byte(unsigned value)
{
    if (value > 0xFF) {
        m_ok = false;
        return;
    }
    if (room(1))
        m_data[m_length++] = static_cast<uint8_t>(value);
}

void drv_writer::bytes(const uint8_t *data, int length)
{
    // A length of 0 succeeds without reading data, while a negative one fails the frame in room().
    if (room(length) && length > 0) {
        std::memcpy(m_data + m_length, data, static_cast<size_t>(length));
        m_length += length;
    }
}

void drv_writer::text(const char *text)
{
    bytes(reinterpret_cast<const uint8_t *>(text), static_cast<int>(std::strlen(text)));
}

void drv_writer::hex(unsigned long value, int digits)
{
    static const char digitChars[] = "0123456789ABCDEF";
    // The shift is tried only below 8 digits, because shifting a 32-bit unsigned long by 32 is
    // undefined; the last test covers 8 digits where the type is wider. For example, 0x1F in 1
    // digit leaves 1 after the shift and fails.
    if (digits < 1 || digits > 8 || (digits < 8 && value >> (4 * digits)) || value > 0xFFFFFFFFul) {
        m_ok = false;
        return;
    }
    if (!room(digits))
        return;
    // Filled from the last digit backwards, so leading zeros appear by themselves: 7 in 2 digits
    // becomes "07".
    for (int i = digits - 1; i >= 0; --i) {
        m_data[m_length + i] = static_cast<uint8_t>(digitChars[value & 0xF]);
        value >>= 4;
    }
    m_length += digits;
}

void drv_writer::dec(unsigned long value, int digits)
{
    // Nine digits is the most for which limit, 1000000000, still fits a 32-bit unsigned long.
    if (digits < 1 || digits > 9) {
        m_ok = false;
        return;
    }
    unsigned long limit = 1;
    for (int i = 0; i < digits; ++i)
        limit *= 10;
    if (value >= limit) {
        m_ok = false;
        return;
    }
    if (!room(digits))
        return;
    for (int i = digits - 1; i >= 0; --i) {
        m_data[m_length + i] = static_cast<uint8_t>('0' + value % 10);
        value /= 10;
    }
    m_length += digits;
}

void drv_writer::le(unsigned long value, int width)
{
    if (width < 1 || width > 4 || (width < 4 && value >> (8 * width)) || value > 0xFFFFFFFFul) {
        m_ok = false;
        return;
    }
    if (!room(width))
        return;
    for (int i = 0; i < width; ++i) {
        m_data[m_length++] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
}

int drv_hex_digit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool drv_read_hex(const uint8_t *text, int digits, unsigned *value)
{
    // Collected locally so that *value stays unchanged when a later character is bad.
    unsigned result = 0;
    for (int i = 0; i < digits; ++i) {
        int d = drv_hex_digit(text[i]);
        if (d < 0)
            return false;
        result = result << 4 | static_cast<unsigned>(d);
    }
    *value = result;
    return true;
}

uint8_t drv_sum8(const uint8_t *data, int length)
{
    unsigned sum = 0;
    for (int i = 0; i < length; ++i)
        sum += data[i];
    // Keeps the sum modulo 256: 0xFF + 0x02 gives 0x01.
    return static_cast<uint8_t>(sum);
}

uint8_t drv_xor8(const uint8_t *data, int length)
{
    uint8_t x = 0;
    for (int i = 0; i < length; ++i)
        x ^= data[i];
    return x;
}

bool drv_parse_number(const char *text, int radix, unsigned long limit, unsigned long *value)
{
    if (!text || !*text || radix < 2 || radix > 16)
        return false;
    unsigned long result = 0;
    for (const char *p = text; *p; ++p) {
        int d = drv_hex_digit(static_cast<unsigned char>(*p));
        // The digit helper also knows A to F, so this test is what refuses "1F" in radix 10. Signs
        // and spaces fail as non-digits.
        if (d < 0 || d >= radix)
            return false;
        if (result > (limit - static_cast<unsigned long>(d)) / static_cast<unsigned long>(radix))
            return false;
        result = result * static_cast<unsigned long>(radix) + static_cast<unsigned long>(d);
    }
    *value = result;
    return true;
}

int drv_send(const device_priv *p, const drv_writer &request, uint8_t *reply, int capacity, drv_frame_end end,
             int *reply_length)
{
    // Cleared before the request is tested, so the caller reads 0 even when nothing was sent.
    if (reply_length)
        *reply_length = 0;
    if (!request.ok())
        return DRV_FRAME;
    // The end test gets a null context on this path, so it must decide from the bytes and their
    // count alone.
    return drv_exchange(p->fd, p->timeout, request.data(), request.length(), reply, capacity, end, nullptr,
                        reply_length);
}

int drv_check_area(const drv_area *table, size_t count, const char *area, const char *address,
                   drv_parse_address_fn parse)
{
    if (!address || !drv_find_area(table, count, area))
        return 0;
    int type = 0;
    int element = 0;
    return parse(area, address, &type, &element) == 1 ? 1 : 0;
}
