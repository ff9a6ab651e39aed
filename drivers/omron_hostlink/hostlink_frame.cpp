// Omron Host Link framing.
#include "hostlink_frame.h"

#include <cstring>

// Wraps a command's text in its envelope and checks the envelope of the reply. A caller runs
// hostlink_begin, appends its text to the same writer, then runs hostlink_finish. A build failure
// stays in the writer until hostlink_exchange tests it, and hostlink_check then vets the reply.
void hostlink_begin(drv_writer &w, unsigned unit, const char *command)
{
    w.byte('@');
    w.dec(unit, 2);
    w.text(command);
}

void hostlink_finish(drv_writer &w)
{
    if (!w.ok())
        return;
    // Taken before its own digits are appended, so it covers "@" up to the last text character.
    w.hex(drv_xor8(w.data(), w.length()), 2);
    w.byte('*');
    w.byte('\r');
    if (w.length() >= HOSTLINK_FRAME_SIZE)
        w.fail();
}

namespace {

bool hasCr(const uint8_t *reply, int length, void *)
{
    return std::memchr(reply, '\r', static_cast<size_t>(length)) != nullptr;
}

} // namespace

int hostlink_exchange(int fd, int timeout, const drv_writer &request, uint8_t *reply, int *length)
{
    *length = 0;
    if (!request.ok())
        return DRV_FRAME;
    int received = 0;
    int rc = drv_exchange(fd, timeout, request.data(), request.length(), reply, HOSTLINK_FRAME_SIZE, hasCr, nullptr,
                          &received);
    if (rc != DRV_OK)
        return rc;
    // DRV_OK is taken to mean hasCr found a CR; bytes after the first one are not counted.
    const auto *cr = static_cast<const uint8_t *>(std::memchr(reply, '\r', static_cast<size_t>(received)));
    *length = static_cast<int>(cr - reply) + 1;
    return DRV_OK;
}

int hostlink_check(const uint8_t *r, int n, unsigned unit, const char *command, int min_length, int fcs_failure)
{
    // The 7 keeps r[4] and r[n - 4] in bounds when min_length is small.
    if (n <= min_length || n < 7 || r[0] != '@' || r[n - 1] != '\r' || r[n - 2] != '*')
        return DRV_FRAME;
    unsigned value = 0;
    if (r[1] < '0' || r[1] > '9' || r[2] < '0' || r[2] > '9' ||
        static_cast<unsigned>((r[1] - '0') * 10 + (r[2] - '0')) != unit)
        return DRV_FRAME;
    if (r[3] != command[0] || r[4] != command[1])
        return DRV_FRAME;
    // With n = 40, the FCS is r[36] and r[37], over r[0] to r[35].
    if (!drv_read_hex(r + n - 4, 2, &value) || value != drv_xor8(r, n - 4))
        return fcs_failure;
    return DRV_OK;
}

bool hostlink_parse_bit(const char *text, unsigned long max_word, unsigned long *word, unsigned *bit)
{
    unsigned long value = 0;
    // 1215 gives word 12, bit 15; 1216 is refused.
    if (!drv_parse_number(text, 10, max_word * 100 + 99, &value) || value % 100 > 15)
        return false;
    *word = value / 100;
    *bit = static_cast<unsigned>(value % 100);
    return true;
}
