// The echo and station filter of the serial transports.
#include "modbus_driver.h"

#include <cstring>

// Reads frames until one comes from the station addressed by the request, passing over an echo of
// that request. Errors and time-outs of the reader end the loop at once. The reply points into the
// reader's own storage, and every read gets the full time-out anew.
int modbus_receive_filtered(void *state, int echo_filter, modbus_frame_reader read, const uint8_t **reply,
                            const uint8_t *request, int request_length, int timeout)
{
    int expected = request_length >= 1 ? request[0] : -1;
    bool first = true;
    for (;;) {
        const uint8_t *frame = nullptr;
        int n = read(state, &frame, expected, timeout);
        if (n < 0)
            return n;
        if (request_length < 1 || !echo_filter) {
            *reply = frame;
            return n;
        }
        // On a two-wire line the request comes back first.
        bool echo = first && request_length >= 2 && n == request_length &&
                    std::memcmp(frame, request, static_cast<size_t>(n)) == 0;
        // Only the first frame can be the echo; a later identical frame counts as a reply.
        first = false;
        if (echo)
            continue;
        // An empty frame has no station byte and is skipped like one from another station.
        if (n > 0 && frame[0] == request[0]) {
            *reply = frame;
            return n;
        }
    }
}
