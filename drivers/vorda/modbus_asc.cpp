// "asc": ASCII frames between ':' and CR LF with an LRC.
#include "modbus_driver.h"

#include "driver_codec.h"

#include <cstring>

namespace {

// Sends request frames as hexadecimal text over a serial descriptor and turns the incoming
// characters back into checked binary frames. ascCreate allocates the state, ascOpen adds the
// buffers, and both must succeed before ascSend and ascReceive do any work. ascSend drops old
// input, encodes the frame and writes it out; ascReceive lets modbus_receive_filtered pull frames
// through readFrame, which alternates between decoding buffered characters and reading more from
// the port. Both directions share one asc_state, so a device handles one exchange at a time.
enum {
    ASC_CAPACITY = 529,
    ASC_THRESHOLD = 527,
    ASC_MAX_DECODED = 263,
};

// One per device, hung on context->transport_state. It owns both buffers, while the descriptor is
// only borrowed from the context; a descriptor of -1 makes send and receive refuse to work.
struct asc_state {
    int fd;
    uint8_t *receive;
    int receive_capacity;
    // Undecoded characters are receive[read_pos..end_pos): the decoder advances read_pos, serial
    // reads advance end_pos.
    int read_pos;
    int end_pos;
    int receive_threshold;
    modbus_asc_decoder decoder;
    uint8_t *send;
    int send_capacity;
    int sent_pos;
    int filled;
    int send_threshold;
    int send_sum;
    int echo_filter;
};

const char kHex[] = "0123456789ABCDEF";

asc_state *stateOf(modbus_context *context)
{
    return context ? static_cast<asc_state *>(context->transport_state) : nullptr;
}

// Moves the undecoded rest to the front once the buffer is full or nearly all consumed. With
// read_pos 527 and end_pos 528, one character moves to index 0 and end_pos becomes 1. It must run
// after decoding, since it rewrites both positions.
void compact(asc_state *s)
{
    if (s->end_pos >= s->receive_capacity - 1 || s->read_pos >= s->receive_threshold) {
        int left = s->end_pos - s->read_pos;
        if (left > 0 && s->read_pos > 0)
            std::memmove(s->receive, s->receive + s->read_pos, static_cast<size_t>(left));
        s->read_pos = 0;
        s->end_pos = left;
    }
}

int readFrame(asc_state *s, const uint8_t **frame, int timeout)
{
    // The previous frame stays in the decoder until this call, because the caller still holds a
    // pointer into it. Only now may the decoder start over; left at COMPLETE, it would report the
    // same frame again.
    if (s->decoder.state == MB_ASC_COMPLETE) {
        s->decoder.state = MB_ASC_OUTSIDE;
        s->decoder.length = 0;
    }
    for (;;) {
        // Buffered characters are decoded before polling, as one serial read may have brought the
        // end of one frame and the start of the next.
        bool complete = modbus_asc_decode(&s->decoder, s->receive, &s->read_pos, s->end_pos);
        compact(s);
        if (complete) {
            *frame = s->decoder.frame;
            // The last decoded byte is the LRC, so it is not counted. A frame made of an LRC alone
            // gives 0.
            return s->decoder.length - 1;
        }
        // The time-out applies to each wait, not to the whole frame, so a reply that arrives in
        // pieces can take longer in total.
        int ready = serial_poll(s->fd, timeout);
        if (ready < 0)
            return -1;
        if (ready == 0)
            return -2;
        int room = s->receive_capacity - 1 - s->end_pos;
        if (room <= 0) {
            // Only a lone character can be left pending here; drop it.
            s->read_pos = s->end_pos = 0;
            room = s->receive_capacity - 1;
        }
        int n = serial_read(s->fd, s->receive + s->end_pos, room);
        if (n <= 0)
            return -1;
        s->end_pos += n;
        if (s->end_pos > s->receive_capacity - 1)
            s->end_pos = s->receive_capacity - 1;
    }
}

int readFrameOf(void *state, const uint8_t **frame, int, int timeout)
{
    return readFrame(static_cast<asc_state *>(state), frame, timeout);
}

int ascCreate(modbus_context *context)
{
    context->checksum_length = 0;
    // Zeroed memory leaves both buffer pointers null, which is how ascOpen knows that it has to
    // allocate them.
    auto *s = static_cast<asc_state *>(sys_calloc(1, sizeof(asc_state)));
    if (!s)
        return 0;
    s->fd = context->fd;
    context->transport_state = s;
    return 1;
}

int ascOpen(modbus_context *context)
{
    asc_state *s = stateOf(context);
    if (!s)
        return 0;
    s->echo_filter = 1;
    s->send_sum = 0;
    s->send_capacity = ASC_CAPACITY;
    s->sent_pos = 0;
    s->filled = 0;
    s->send_threshold = ASC_THRESHOLD;
    // Allocated only when missing, so that opening again reuses the buffer.
    if (!s->send)
        s->send = static_cast<uint8_t *>(sys_malloc(ASC_CAPACITY));
    if (!s->send) {
        debug_output("Out of memory: error initializing send buffer");
        s->fd = -1;
        return 0;
    }
    modbus_asc_reset(&s->decoder);
    s->receive_capacity = ASC_CAPACITY;
    s->read_pos = 0;
    s->end_pos = 0;
    s->receive_threshold = ASC_THRESHOLD;
    if (!s->receive)
        s->receive = static_cast<uint8_t *>(sys_malloc(ASC_CAPACITY));
    if (!s->receive) {
        debug_output("Out of memory: error initializing receive buffer");
        sys_free(s->send);
        // Cleared because the state lives on after a failed open and ascClose frees this pointer
        // again.
        s->send = nullptr;
        s->fd = -1;
        return 0;
    }
    return 1;
}

int ascSend(modbus_context *context, const uint8_t *frame, int length, uint16_t)
{
    asc_state *s = stateOf(context);
    // The encoded text takes 2 * length + 5 characters, so a capacity of 529 admits frames of up
    // to 262 bytes.
    if (!s || s->fd < 0 || !s->send || length < 0 || 2 * length + 5 > s->send_capacity)
        return -1;
    (void)serial_flush(s->fd, 3);
    // Buffered characters and a half-decoded frame from an earlier exchange are dropped, or a late
    // reply could be taken for the answer to this request.
    modbus_asc_reset(&s->decoder);
    s->read_pos = 0;
    s->end_pos = 0;
    s->sent_pos = 0;
    s->send_sum = 0;
    s->filled = modbus_asc_encode(frame, length, s->send);
    // A write may accept only part of the text; sent_pos remembers where to go on.
    while (s->sent_pos < s->filled) {
        int n = serial_write(s->fd, s->send + s->sent_pos, s->filled - s->sent_pos);
        if (n <= 0)
            return -1;
        s->sent_pos += n;
    }
    return length;
}

int ascReceive(modbus_context *context, const uint8_t **reply, uint16_t *, const uint8_t *request,
               int request_length, int timeout)
{
    asc_state *s = stateOf(context);
    // A null request is accepted only with length 0, which makes the filter hand back the first
    // frame from any station. The transaction id is left untouched, so the caller's comparison
    // with its own id holds.
    if (!s || (!request && request_length != 0) || s->fd < 0 || !s->receive)
        return -1;
    return modbus_receive_filtered(s, s->echo_filter, readFrameOf, reply, request, request_length, timeout);
}

void ascClose(modbus_context *context)
{
    asc_state *s = stateOf(context);
    if (!s)
        return;
    // The port belongs to the link: it is not closed here.
    sys_free(s->send);
    sys_free(s->receive);
    s->fd = -1;
    sys_free(s);
    context->transport_state = nullptr;
}

int ascReopen(modbus_context *context)
{
    // Positions and decoder start afresh, while buffers that already exist are kept.
    return ascOpen(context);
}

int ascSpare(void)
{
    return 0;
}

} // namespace

void modbus_asc_reset(modbus_asc_decoder *d)
{
    d->state = MB_ASC_OUTSIDE;
    d->length = 0;
    d->sum = 0;
    d->sum_before = 0;
}

// Works on pairs of characters, since both a byte and the CR LF end take two; a single character
// left over stays pending for the next call. A ':' restarts the frame even in the middle of one,
// so a cut-off frame does not spoil the one after it.
bool modbus_asc_decode(modbus_asc_decoder *d, const uint8_t *text, int *position, int end)
{
    int pos = *position;
    while (end - pos >= 2 && d->state != MB_ASC_COMPLETE) {
        uint8_t c = text[pos];
        if (c == ':') {
            d->state = MB_ASC_INSIDE;
            d->length = 0;
            d->sum = 0;
            ++pos;
        } else if (c == '\r' && text[pos + 1] == '\n') {
            pos += 2;
            // Which byte is the LRC is known only when CR LF arrives, so the sum without the
            // newest byte is kept in sum_before. For 01 03 00 00 00 01 FB it is 05, and -05 is FB
            // in eight bits, which matches the last byte.
            if (d->length >= 1 && static_cast<uint8_t>(-d->sum_before) == d->frame[d->length - 1]) {
                d->state = MB_ASC_COMPLETE;
            } else {
                d->state = MB_ASC_OUTSIDE;
                d->length = 0;
                d->sum = 0;
            }
        } else if (d->state == MB_ASC_OUTSIDE) {
            ++pos;
        } else {
            int high = drv_hex_digit(c);
            int low = drv_hex_digit(text[pos + 1]);
            if (high < 0 || low < 0) {
                d->state = MB_ASC_OUTSIDE;
                d->length = 0;
                d->sum = 0;
                continue;       // look at this character again, outside a frame
            }
            uint8_t byte = static_cast<uint8_t>(high << 4 | low);
            d->frame[d->length++] = byte;
            d->sum_before = d->sum;
            d->sum = static_cast<uint8_t>(d->sum + byte);
            pos += 2;
            // Reaching 263 bytes discards the frame, which keeps the index inside the 264-byte
            // array. The longest accepted frame has 262 bytes with its LRC.
            if (d->length >= ASC_MAX_DECODED) {
                d->state = MB_ASC_OUTSIDE;
                d->length = 0;
                d->sum = 0;
            }
        }
    }
    *position = pos;
    return d->state == MB_ASC_COMPLETE;
}

// For 01 03 00 00 00 01 the sum is 05 and the LRC FB, so out receives ":010300000001FB" and CR LF,
// 17 characters. No terminating zero is written.
int modbus_asc_encode(const uint8_t *frame, int length, uint8_t *out)
{
    int n = 0;
    uint8_t sum = 0;
    out[n++] = ':';
    for (int i = 0; i < length; ++i) {
        out[n++] = static_cast<uint8_t>(kHex[frame[i] >> 4]);
        out[n++] = static_cast<uint8_t>(kHex[frame[i] & 0x0F]);
        sum = static_cast<uint8_t>(sum + frame[i]);
    }
    uint8_t lrc = static_cast<uint8_t>(-sum);
    out[n++] = static_cast<uint8_t>(kHex[lrc >> 4]);
    out[n++] = static_cast<uint8_t>(kHex[lrc & 0x0F]);
    out[n++] = '\r';
    out[n++] = '\n';
    return n;
}

modbus_transport modbus_asc_transport = {
    nullptr, "asc", ascSend, ascReceive, ascCreate, ascOpen, ascReopen, ascClose, ascSpare,
};
