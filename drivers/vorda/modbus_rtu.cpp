// "rtu": binary frames with a CRC-16. The receiver finds frame boundaries
// by predicting each frame's length from its function code and confirming
// it with the CRC; when no prediction fits it waits for a quiet line.
#include "modbus_driver.h"

#include <cstring>

namespace {

enum {
    RTU_CAPACITY = 526,
    RTU_THRESHOLD = 266,
};

struct rtu_state {
    int fd;
    uint8_t *buffer;
    int capacity;
    int read_pos;
    int end_pos;
    int threshold;
    int idle;           // the line went quiet while bytes were pending
    int flags;          // recognizer: bit 0 request reading failed, bit 1 response reading failed
    int echo_filter;
};

// Frame lengths by function code, for requests and responses. A value of 0
// or more is a frame of value + 2 bytes; the negative values take the
// length from the frame's own bytes; NONE: the function has no length.
enum { NONE = -1000, BYTE2 = -3, BYTE6 = -7, BYTE10 = -11, WORD2 = -34 };

const int kRequestLength[25] = {
    NONE, 6, 6, 6, 6, 6, 6, 2, 4, NONE, NONE, 2, 2, NONE, NONE, BYTE6, BYTE6, 2, NONE, NONE, BYTE2, BYTE2, 8,
    BYTE10, 4,
};
const int kResponseLength[25] = {
    NONE, BYTE2, BYTE2, BYTE2, BYTE2, 6, 6, 3, 6, NONE, NONE, 6, BYTE2, NONE, NONE, 6, 6, BYTE2, NONE, NONE, BYTE2,
    BYTE2, 8, BYTE2, WORD2,
};

// The length a table value gives for the pending bytes, or -1 when it
// gives none (yet).
int lengthOf(int value, const uint8_t *p, int n)
{
    switch (value) {
    case NONE:
        return -1;
    case BYTE2:
        return n >= 3 ? p[2] + 5 : -1;
    case BYTE6:
        return n >= 7 ? p[6] + 9 : -1;
    case BYTE10:
        return n >= 11 ? p[10] + 13 : -1;
    case WORD2:
        return n >= 4 ? (p[2] << 8 | p[3]) + 6 : -1;
    default:
        return value + 2;
    }
}

int responseLength(const uint8_t *p, int n)
{
    if (p[1] == 8) {
        // Diagnostics, sub-function 0x15 with 0x0003: the reply carries its own count.
        if (n < 4)
            return -1;
        if (p[2] == 0x00 && p[3] == 0x15) {
            if (n < 6)
                return -1;
            if (p[4] == 0x00 && p[5] == 0x03) {
                if (n < 8)
                    return -1;
                return (p[6] << 8 | p[7]) + 8;
            }
        }
    }
    return lengthOf(kResponseLength[p[1]], p, n);
}

rtu_state *stateOf(modbus_context *context)
{
    return context ? static_cast<rtu_state *>(context->transport_state) : nullptr;
}

int pending(const rtu_state *s)
{
    return s->end_pos - s->read_pos;
}

void emptyBuffer(rtu_state *s)
{
    s->read_pos = 0;
    s->end_pos = 0;
}

void consume(rtu_state *s, int k)
{
    s->read_pos += k;
    if (s->read_pos > s->end_pos)
        s->read_pos = s->end_pos;
    if (s->end_pos >= s->capacity - 1 || s->read_pos >= s->threshold) {
        int left = pending(s);
        if (left > 0 && s->read_pos > 0)
            std::memmove(s->buffer, s->buffer + s->read_pos, static_cast<size_t>(left));
        s->read_pos = 0;
        s->end_pos = left;
    }
}

// Hands out the k pending bytes at the read position as a frame.
int handOut(rtu_state *s, int k, const uint8_t **frame)
{
    // No compaction here: the frame stays in place until the next read.
    *frame = s->buffer + s->read_pos;
    s->read_pos += k;
    s->flags = 0;
    if (pending(s) == 0) {
        s->idle = 0;
        s->read_pos = 0;
        s->end_pos = 0;
    }
    return k - 2;
}

// Makes room at the end of the buffer for the next read.
void compactForRead(rtu_state *s)
{
    if (s->end_pos >= s->capacity - 1 || s->read_pos >= s->threshold) {
        int left = pending(s);
        if (left > 0 && s->read_pos > 0)
            std::memmove(s->buffer, s->buffer + s->read_pos, static_cast<size_t>(left));
        s->read_pos = 0;
        s->end_pos = left;
    }
}

int readFrame(rtu_state *s, const uint8_t **frame, int expected_first, int timeout)
{
    int length = modbus_rtu_recognize(s->buffer + s->read_pos, pending(s), &s->flags);
    if (length > 0)
        return handOut(s, length, frame);
    if (s->idle) {
        s->idle = 0;
        s->flags = 0;
        emptyBuffer(s);
    }
    int ready = serial_poll(s->fd, timeout);
    if (ready < 0)
        return -1;
    if (ready == 0)
        return -2;
    bool resync = false;
    for (;;) {
        compactForRead(s);
        // Room is left: the bytes kept pending stay below the capacity.
        int room = s->capacity - 1 - s->end_pos;
        if (!s->idle && room > 0) {
            int n = serial_read(s->fd, s->buffer + s->end_pos, room);
            if (n <= 0)
                return -1;
            s->end_pos += n;
            if (s->end_pos > s->capacity - 1)
                s->end_pos = s->capacity - 1;
        }
        length = modbus_rtu_recognize(s->buffer + s->read_pos, pending(s), &s->flags);
        if (length > 0)
            return handOut(s, length, frame);
        if (pending(s) >= MB_RTU_MAX_FRAME)
            resync = true;
        if (resync) {
            s->flags = 0;
            consume(s, 1);
            if (expected_first >= 0)
                while (pending(s) > 0 && s->buffer[s->read_pos] != expected_first)
                    consume(s, 1);
        }
        if (!s->idle) {
            ready = serial_poll(s->fd, timeout);
            if (ready < 0)
                return -1;
            if (ready == 0) {
                s->idle = 1;
                int n = pending(s);
                if (n >= 3 && n <= MB_RTU_MAX_FRAME && modbus_crc_matches(s->buffer + s->read_pos, n - 2))
                    return handOut(s, n, frame);
                consume(s, 1);
                resync = true;
                s->flags = 0;
            }
        }
        if (pending(s) < 3 && s->idle) {
            s->idle = 0;
            s->flags = 0;
            emptyBuffer(s);
            return -2;
        }
    }
}

int readFrameOf(void *state, const uint8_t **frame, int expected_first, int timeout)
{
    return readFrame(static_cast<rtu_state *>(state), frame, expected_first, timeout);
}

int rtuCreate(modbus_context *context)
{
    context->checksum_length = 2;
    if (context->fd < 0)
        return 0;
    auto *s = static_cast<rtu_state *>(sys_calloc(1, sizeof(rtu_state)));
    if (!s)
        return 0;
    s->fd = context->fd;
    context->transport_state = s;
    return 1;
}

int rtuOpen(modbus_context *context)
{
    rtu_state *s = stateOf(context);
    if (!s)
        return 0;
    s->echo_filter = 1;
    s->idle = 0;
    s->flags = 0;
    s->capacity = RTU_CAPACITY;
    s->read_pos = 0;
    s->end_pos = 0;
    s->threshold = RTU_THRESHOLD;
    if (!s->buffer)
        s->buffer = static_cast<uint8_t *>(sys_malloc(RTU_CAPACITY));
    if (!s->buffer) {
        debug_output("Out of memory: error initializing receive buffer");
        s->fd = -1;
        return 0;
    }
    return 1;
}

int rtuSend(modbus_context *context, const uint8_t *frame, int length, uint16_t)
{
    rtu_state *s = stateOf(context);
    if (!s || s->fd < 0 || length < 0 || length > MB_FRAME_SIZE)
        return -1;
    uint8_t out[MB_FRAME_SIZE + 2];
    std::memcpy(out, frame, static_cast<size_t>(length));
    uint16_t crc = modbus_crc(frame, static_cast<size_t>(length));
    out[length] = static_cast<uint8_t>(crc & 0xFF);
    out[length + 1] = static_cast<uint8_t>(crc >> 8);
    (void)serial_flush(s->fd, 3);
    emptyBuffer(s);
    s->idle = 0;
    s->flags = 0;
    if (serial_write(s->fd, out, length + 2) != length + 2)
        return -1;
    return length;
}

int rtuReceive(modbus_context *context, const uint8_t **reply, uint16_t *, const uint8_t *request,
               int request_length, int timeout)
{
    rtu_state *s = stateOf(context);
    if (!s || (!request && request_length != 0) || s->fd < 0 || !s->buffer)
        return -1;
    return modbus_receive_filtered(s, s->echo_filter, readFrameOf, reply, request, request_length, timeout);
}

void rtuClose(modbus_context *context)
{
    rtu_state *s = stateOf(context);
    if (!s)
        return;
    if (s->fd >= 0) {
        s->flags = 0;
        s->fd = -1;
    }
    // The port belongs to the link: it stays open.
    sys_free(s->buffer);
    sys_free(s);
    context->transport_state = nullptr;
}

int rtuReopen(modbus_context *context)
{
    return rtuOpen(context);
}

int rtuSpare(void)
{
    return 0;
}

} // namespace

int modbus_rtu_recognize(const uint8_t *p, int n, int *flags)
{
    if (*flags == 3 || n < 3 || n > MB_RTU_MAX_FRAME)
        return 0;
    uint8_t function = p[1];
    if (function & 0x80) {
        if (n >= 5 && modbus_crc_matches(p, 3))
            return 5;
        *flags = 3;
        return 0;
    }
    if (function == 0 || function > 24) {
        *flags = 3;
        return 0;
    }
    int request = (*flags & 1) ? -1 : lengthOf(kRequestLength[function], p, n);
    int response = (*flags & 2) ? -1 : responseLength(p, n);
    if (n == request || n == response) {
        if (modbus_crc_matches(p, static_cast<size_t>(n - 2)))
            return n;
        if (n == request)
            *flags |= 1;
        if (n == response)
            *flags |= 2;
    }
    if (!(*flags & 1) && request >= 3 && request <= n) {
        if (modbus_crc_matches(p, static_cast<size_t>(request - 2)))
            return request;
        *flags |= 1;
    }
    if (!(*flags & 2) && response >= 3 && response <= n) {
        if (modbus_crc_matches(p, static_cast<size_t>(response - 2)))
            return response;
        *flags |= 2;
    }
    return 0;
}

modbus_transport modbus_rtu_transport = {
    nullptr, "rtu", rtuSend, rtuReceive, rtuCreate, rtuOpen, rtuReopen, rtuClose, rtuSpare,
};
