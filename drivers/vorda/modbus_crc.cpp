// CRC-16 of Modbus (reflected polynomial 0xA001, start 0xFFFF).
#include "modbus_driver.h"

#include <atomic>

namespace {

// 256 entries of two bytes, low byte then high byte.
std::atomic<uint8_t *> g_table{nullptr};

} // namespace

// Needs no table, so it can both build the table and stand in for it. The bytes 01 03 00 00 00 01
// give 0x0A84, sent as 84 0A.
uint16_t modbus_crc_bitwise(const uint8_t *data, size_t length)
{
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

int modbus_crc_init(void)
{
    if (g_table.load())
        return 1;
    auto *table = static_cast<uint8_t *>(sys_malloc(512));
    if (!table)
        return 0;
    for (int i = 0; i < 256; ++i) {
        // Eight shift steps starting from i: the CRC of 0xFF, NOT i.
        const uint8_t bytes[2] = {0xFF, static_cast<uint8_t>(~i)};
        // The byte 0xFF turns the start value 0xFFFF into 0x00FF, and XOR with ~i then leaves
        // exactly i to be shifted. For i = 1 the entry is 0xC0C1, stored as C1 C0.
        uint16_t entry = modbus_crc_bitwise(bytes, 2);
        table[2 * i] = static_cast<uint8_t>(entry & 0xFF);
        table[2 * i + 1] = static_cast<uint8_t>(entry >> 8);
    }
    uint8_t *expected = nullptr;
    // The table is published only when filled. If another thread was first, its table stays and
    // this one is freed; both calls succeed.
    if (!g_table.compare_exchange_strong(expected, table))
        sys_free(table);
    return 1;
}

void modbus_crc_release(void)
{
    // No modbus_crc call may still be running here, as it would read freed memory. Later calls use
    // the bitwise form.
    sys_free(g_table.exchange(nullptr));
}

uint16_t modbus_crc(const uint8_t *data, size_t length)
{
    const uint8_t *table = g_table.load(std::memory_order_acquire);
    if (!table)
        return modbus_crc_bitwise(data, length);
    uint8_t low = 0xFF;
    uint8_t high = 0xFF;
    for (size_t i = 0; i < length; ++i) {
        unsigned index = static_cast<uint8_t>(data[i] ^ low);
        // This is (crc >> 8) ^ entry done by halves; low must be computed first, because it needs
        // the old high.
        low = static_cast<uint8_t>(table[2 * index] ^ high);
        high = table[2 * index + 1];
    }
    return static_cast<uint16_t>(high << 8 | low);
}

bool modbus_crc_matches(const uint8_t *data, size_t length)
{
    uint16_t crc = modbus_crc(data, length);
    // Reads data[length] and data[length + 1], so the buffer must hold two bytes more than length.
    return data[length] == (crc & 0xFF) && data[length + 1] == (crc >> 8);
}
