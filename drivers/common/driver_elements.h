// Moving elements between the words a controller exchanges and the element
// buffers of read_data and write_data, and the address and type helpers that
// several drivers share.
#ifndef DRIVER_ELEMENTS_H
#define DRIVER_ELEMENTS_H

#include "driver_frame.h"

#include <stddef.h>
#include <stdint.h>

// The private block of an opened device, or null.
device_priv *drv_priv(io_device_t *device);

// open_device of the drivers whose private block is a bare device_priv.
int drv_open_plain(io_device_t *device);

// The first steps of parse_address: finds the area in the table and
// stores its type; returns the entry when the address text has 1 to
// max_length characters, otherwise (and for an unknown area, with *type
// untouched) null.
const drv_area *drv_parse_start(const drv_area *table, size_t count, const char *area, const char *address,
                                size_t max_length, int *type);

// The first steps of read_data and write_data: DRV_NOT_OPEN without a
// private block, for a type the driver does not serve or for a missing
// buffer; DRV_OK when there are no elements (count 0 or less); otherwise
// DRV_PROCEED with *p set to the private block.
enum { DRV_PROCEED = 1 };
int drv_begin_transfer(io_device_t *device, bool known_type, int count, const void *buffer, device_priv **p);

// Stores one row {data type, size, flag_a, flag_b} of a driver's type
// table into the outputs of get_type_info; 0 (nothing stored) when an
// output is null.
int drv_store_type_info(const int row[4], int *data_type, int *size, int *flag_a, int *flag_b);

// The number of 16-bit words that hold count bits from first_bit on.
long drv_bit_words(long first_bit, long count);

// out[i] = bit (first_bit + i) as 0 or 1, where words[0] is the word that
// holds first_bit and bit 0 of a word is its least significant bit.
void drv_unpack_bits(const uint16_t *words, long first_bit, long count, uint8_t *out);

// Element i of a 32-bit area combines words i and i + 1; high_first says
// that word i is the high half. out receives count 32-bit values in host
// order (floats as their bit patterns).
void drv_join32(const uint16_t *words, long count, bool high_first, void *out);
// The 32-bit element i of data as two words in wire order.
void drv_split32(const void *data, long i, bool high_first, uint16_t out[2]);

// "Decimal word, then one hexadecimal bit digit": the element address
// word * 16 + bit. An empty word part is word 0. False for an empty text,
// any other character, or a word above word_limit.
bool drv_parse_word_hexbit(const char *text, unsigned long word_limit, unsigned long *element);

// Keeps the first failure of a series of frames that all run.
struct drv_first_failure {
    int result = DRV_OK;
    void keep(int rc)
    {
        if (result == DRV_OK)
            result = rc;
    }
};

#endif
