// Element packing, address syntax and type rows shared by the drivers.
#include "driver_elements.h"
#include "driver_codec.h"

#include <cstring>

// Holds the steps that driver operations share around their own protocol. A read or write starts
// with drv_begin_transfer() and goes on only for DRV_PROCEED. A bit read then sizes its word block
// with drv_bit_words() and spreads the words with drv_unpack_bits(); both must get the same first
// bit and count. Address parsing picks the area with drv_parse_start() before a number parser sees
// the text.
device_priv *drv_priv(io_device_t *device)
{
    return static_cast<device_priv *>(io_device_get_priv(device));
}

int drv_open_plain(io_device_t *device)
{
    return drv_open_device(device, sizeof(device_priv));
}

const drv_area *drv_parse_start(const drv_area *table, size_t count, const char *area, const char *address,
                                size_t max_length, int *type)
{
    const drv_area *entry = drv_find_area(table, count, area);
    if (!entry || !type)
        return nullptr;
    *type = entry->type;
    // The type is already stored here, so a missing or badly sized address still leaves *type
    // changed.
    if (!address)
        return nullptr;
    size_t length = std::strlen(address);
    return length >= 1 && length <= max_length ? entry : nullptr;
}

int drv_begin_transfer(io_device_t *device, bool known_type, int count, const void *buffer, device_priv **p)
{
    *p = drv_priv(device);
    if (!*p || !known_type)
        return DRV_NOT_OPEN;
    // Tested before the buffer, so an empty transfer succeeds even with a null buffer.
    if (count <= 0)
        return DRV_OK;
    return buffer ? int(DRV_PROCEED) : int(DRV_NOT_OPEN);
}

int drv_store_type_info(const int row[4], int *data_type, int *size, int *flag_a, int *flag_b)
{
    if (!data_type || !size || !flag_a || !flag_b)
        return 0;
    *data_type = row[0];
    *size = row[1];
    *flag_a = row[2];
    *flag_b = row[3];
    return 1;
}

long drv_bit_words(long first_bit, long count)
{
    if (count <= 0)
        return 0;
    // Last word index minus first, plus one: 4 bits from bit 14 end at bit 17 and need 2 words.
    return (first_bit + count - 1) / 16 - first_bit / 16 + 1;
}

void drv_unpack_bits(const uint16_t *words, long first_bit, long count, uint8_t *out)
{
    // Word indexes count from the word with the first bit: for first_bit 35 the base is 2, and bit
    // 35 is bit 3 of words[0].
    const long base = first_bit / 16;
    for (long i = 0; i < count; ++i) {
        long bit = first_bit + i;
        out[i] = static_cast<uint8_t>(words[bit / 16 - base] >> (bit % 16) & 1);
    }
}

void drv_join32(const uint16_t *words, long count, bool high_first, void *out)
{
    auto *bytes = static_cast<uint8_t *>(out);
    // Neighbouring elements share a word, so words must hold count + 1 entries. Words 0x1234 and
    // 0x5678 give 0x12345678 with high_first, else 0x56781234.
    for (long i = 0; i < count; ++i) {
        uint32_t first = words[i], second = words[i + 1];
        uint32_t value = high_first ? (first << 16 | second) : (first | second << 16);
        std::memcpy(bytes + 4 * i, &value, 4);
    }
}

void drv_split32(const void *data, long i, bool high_first, uint16_t out[2])
{
    uint32_t value = 0;
    // Copied bytewise, so data needs no 32-bit alignment.
    std::memcpy(&value, static_cast<const uint8_t *>(data) + 4 * i, 4);
    uint16_t low = static_cast<uint16_t>(value & 0xFFFF), high = static_cast<uint16_t>(value >> 16);
    out[0] = high_first ? high : low;
    out[1] = high_first ? low : high;
}

bool drv_parse_word_hexbit(const char *text, unsigned long word_limit, unsigned long *element)
{
    if (!text || !*text)
        return false;
    size_t length = std::strlen(text);
    int bit = drv_hex_digit(static_cast<unsigned char>(text[length - 1]));
    // At most 15 characters remain for the word part, which leaves digits its terminating zero.
    if (bit < 0 || length > 16)
        return false;
    unsigned long word = 0;
    if (length > 1) {
        char digits[16] = {};
        std::memcpy(digits, text, length - 1);
        if (!drv_parse_number(digits, 10, word_limit, &word))
            return false;
    }
    *element = word * 16 + static_cast<unsigned long>(bit);
    return true;
}
