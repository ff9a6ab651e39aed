// What the controller drivers share to build requests and to read
// replies: a bounded frame writer, hexadecimal and decimal fields, sums,
// strict address numbers, and the plain address check of the drivers that
// look only at the area name and the address text.
#ifndef DRIVER_CODEC_H
#define DRIVER_CODEC_H

#include "driver_frame.h"

#include <stddef.h>
#include <stdint.h>

// Appends to a fixed buffer. Anything that does not fit, and any field
// whose value needs more digits or bytes than the field has, marks the
// frame failed; the buffer is never written past its capacity.
class drv_writer
{
public:
    drv_writer(uint8_t *data, int capacity) : m_data(data), m_capacity(capacity) {}

    void byte(unsigned value);
    void bytes(const uint8_t *data, int length);
    void text(const char *text);
    // Upper-case hexadecimal, zero-padded to digits.
    void hex(unsigned long value, int digits);
    // Decimal, zero-padded to digits.
    void dec(unsigned long value, int digits);
    // Little-endian binary of width bytes (1 to 4).
    void le(unsigned long value, int width);
    // Marks the frame failed (a field the caller found out of range).
    void fail() { m_ok = false; }

    bool ok() const { return m_ok; }
    int length() const { return m_length; }
    uint8_t *data() const { return m_data; }

private:
    bool room(int n);

    uint8_t *m_data;
    int m_capacity;
    int m_length = 0;
    bool m_ok = true;
};

// The value of a hexadecimal digit (either case), or -1.
int drv_hex_digit(int c);
// Reads digits hexadecimal characters; false when one is not a digit.
bool drv_read_hex(const uint8_t *text, int digits, unsigned *value);

uint8_t drv_sum8(const uint8_t *data, int length);
uint8_t drv_xor8(const uint8_t *data, int length);

// Converts a whole address text in radix (2 to 16, either case): false for
// an empty text, any character that is not a digit of the radix, or a
// value above limit.
bool drv_parse_number(const char *text, int radix, unsigned long limit, unsigned long *value);

// Sends a request built with a drv_writer on the device's serial line and
// reads the reply until end holds (drv_exchange); DRV_FRAME, with nothing
// sent, when the request failed to build.
int drv_send(const device_priv *p, const drv_writer &request, uint8_t *reply, int capacity, drv_frame_end end,
             int *reply_length);

// A driver's parse_address operation.
typedef int (*drv_parse_address_fn)(const char *area, const char *address, int *type, int *element);

// check_area of the drivers that read only the area name and the address
// text: 1 exactly when the area is one of the table's names and the driver's
// own parse_address accepts the text, so that the designer accepts a binding
// exactly when the driver can address it (a hexadecimal address such as "1F"
// included, and a negative or malformed one refused).
int drv_check_area(const drv_area *table, size_t count, const char *area, const char *address,
                   drv_parse_address_fn parse);

#endif
