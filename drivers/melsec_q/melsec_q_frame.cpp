// Area table, framing and exchange of the Mitsubishi Q binary drivers.
#include "melsec_q.h"

#include <climits>

namespace {

// Turns area names and addresses into type numbers and offsets, and carries a finished request
// image to the controller and back. The two tables are joined by type number: row type - 1 of
// kInfo describes the kAreas entry with that type, so both must change together. An image goes
// through q_send_image, which seals it, and q_transact, which exchanges the line and has
// q_check_frame collapse the reply's doubled DLEs in place. What the caller gets back is plain
// data with the trailer still behind it.
const drv_area kAreas[Q_AREA_COUNT] = {
    {"X", 1},   {"Y", 2},   {"M", 3},   {"L", 4},   {"F", 5},   {"V", 6},   {"B", 7},
    {"TC", 8},  {"SS", 9},  {"SC", 10}, {"CS", 11}, {"CC", 12}, {"SB", 13}, {"S", 14},
    {"DX", 15}, {"DY", 16}, {"TS", 17}, {"W", 18},  {"TN", 19}, {"SN", 20}, {"CN", 21},
    {"R", 22},  {"SW", 23}, {"Z", 24},  {"ZR", 25}, {"D", 26},
};

// By area type - 1.
const q_area kInfo[Q_AREA_COUNT] = {
    {0x9C, 16, true},  {0x9D, 16, true},  {0x90, 10, true},  {0x92, 10, true},  {0x93, 10, true},
    {0x94, 10, true},  {0xA0, 16, true},  {0xC0, 10, true},  {0xC7, 10, true},  {0xC6, 10, true},
    {0xC4, 10, true},  {0xC3, 10, true},  {0xA1, 16, true},  {0x98, 10, true},  {0xA2, 16, true},
    {0xA3, 16, true},  {0xC1, 10, true},  {0xB4, 16, false}, {0xC2, 10, false}, {0xC8, 10, false},
    {0xC5, 10, false}, {0xAF, 10, false}, {0xB5, 16, false}, {0xCC, 10, false}, {0xB0, 16, false},
    {0xA8, 10, false},
};

} // namespace

const q_area *q_area_of(int type)
{
    return type >= 1 && type <= Q_AREA_COUNT ? &kInfo[type - 1] : nullptr;
}

int q_check_area(const char *area, const char *address, const char *, int)
{
    return drv_check_area(kAreas, Q_AREA_COUNT, area, address, q_parse_address);
}

// The whole text must be digits of the area's radix.
int q_parse_address(const char *area, const char *address, int *type, int *element)
{
    const drv_area *entry = drv_find_area(kAreas, Q_AREA_COUNT, area);
    if (!entry || !type || !element)
        return 0;
    *type = entry->type;
    unsigned long value = 0;
    // By now *type is stored, so a caller must go by the return value. INT_MAX keeps the cast
    // below lossless; area X has radix 16, so "1F" gives element 31.
    if (!drv_parse_number(address, kInfo[entry->type - 1].radix, INT_MAX, &value))
        return 0;
    *element = static_cast<int>(value);
    return 1;
}

int q_type_info(int type, int bit_flag_b, int *data_type, int *size, int *flag_a, int *flag_b)
{
    const q_area *area = q_area_of(type);
    if (!area)
        return 0;
    const int bitRow[4] = {1, 1, 1, bit_flag_b}, wordRow[4] = {5, 2, 1, 1};
    return drv_store_type_info(area->bit ? bitRow : wordRow, data_type, size, flag_a, flag_b);
}

int q_begin_transfer(io_device_t *device, int type, int address, int count, const void *buffer, device_priv **p,
                     const q_area **area)
{
    *area = q_area_of(type);
    // A type outside the table leaves *area null, so the caller has to look at the result before
    // using it.
    return drv_begin_transfer(device, *area && address >= 0, count, buffer, p);
}

int q_seal(const uint8_t *image, int length, uint8_t *line)
{
    if (length < 4)
        return -1;
    drv_writer w(line, Q_FRAME_SIZE);
    for (int i = 0; i < length; ++i) {
        w.byte(image[i]);
        if (i >= 4 && image[i] == Q_DLE)
            w.byte(Q_DLE);
    }
    w.byte(Q_DLE);
    w.byte(Q_ETX);
    // Summed over the image, not the line, so a doubled DLE counts once; q_check_frame collapses
    // the pairs before it sums.
    w.hex(drv_sum8(image + 2, length - 2), 2);
    return w.ok() ? w.length() : -1;
}

bool q_frame_end(const uint8_t *reply, int length, void *)
{
    if (length < 4 || reply[length - 4] != Q_DLE || reply[length - 3] != Q_ETX)
        return false;
    int run = 0;
    // A doubled DLE in the data may be followed by a data byte equal to ETX. Pairs add an even
    // number to the run, so an odd run means its last DLE opens the trailer: 3 is one data pair
    // plus the trailer, 2 is data alone.
    for (int i = length - 4; i >= 0 && reply[i] == Q_DLE; --i)
        ++run;
    return run % 2 == 1;
}

int q_check_frame(uint8_t *reply, int *length)
{
    int n = *length;
    if (n < 8 || reply[0] != Q_DLE || reply[1] != Q_STX || reply[n - 4] != Q_DLE || reply[n - 3] != Q_ETX)
        return DRV_FRAME;
    // Data run from byte 2 to byte n - 5; a DLE there comes doubled.
    int out = 2;
    for (int i = 2; i <= n - 5; ++i) {
        if (reply[i] == Q_DLE) {
            // A DLE in the last data byte, n - 5, has no partner left, as the next DLE belongs to
            // the trailer.
            if (i > n - 6 || reply[i + 1] != Q_DLE)
                return DRV_FRAME;
            ++i;
        }
        reply[out++] = reply[i];
    }
    // The trailer moves down behind the shortened data: 10 bytes with one pair become 9, and the
    // sum then covers 9 - 6 = 3 data bytes.
    for (int i = n - 4; i < n; ++i)
        reply[out++] = reply[i];
    n = out;
    *length = n;
    unsigned sum = 0;
    if (!drv_read_hex(reply + n - 2, 2, &sum) || sum != drv_sum8(reply + 2, n - 6))
        return DRV_FRAME;
    return DRV_OK;
}

int q_transact(int fd, int timeout, const uint8_t *line, int line_length, uint8_t *reply, int *reply_length)
{
    int rc = drv_exchange(fd, timeout, line, line_length, reply, Q_FRAME_SIZE, q_frame_end, nullptr,
                          reply_length);
    if (rc != DRV_OK)
        return rc;
    return q_check_frame(reply, reply_length);
}

int q_send_image(const device_priv *p, const drv_writer &image, uint8_t *reply, int *reply_length)
{
    if (!image.ok())
        return DRV_FRAME;
    uint8_t line[Q_FRAME_SIZE];
    int length = q_seal(image.data(), image.length(), line);
    if (length < 0)
        return DRV_FRAME;
    return q_transact(p->fd, p->timeout, line, length, reply, reply_length);
}
