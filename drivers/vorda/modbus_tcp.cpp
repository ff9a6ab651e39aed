// "tcp": frames behind an MBAP header over a TCP connection to the server
// of the device's link. The connection is made on the first send and again
// after any failure.
#include "modbus_driver.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The state of one link, from tcpCreate to tcpClose. A socket of -1 means there is no connection,
// and connectIfNeeded tests for exactly that value.
struct tcp_state {
    int socket;
    uint32_t server_address;
    uint16_t server_port;
    int timeout;
    uint8_t *receive;       // MB_FRAME_SIZE bytes
};

tcp_state *stateOf(modbus_context *context)
{
    return context ? static_cast<tcp_state *>(context->transport_state) : nullptr;
}

void disconnect(tcp_state *s)
{
    if (s->socket >= 0)
        ::close(s->socket);
    // The reset to -1 is what makes the next tcpSend connect again.
    s->socket = -1;
}

bool connectIfNeeded(tcp_state *s)
{
    if (s->socket != -1)
        return true;
    int socket = tcplink_client_sock_init(static_cast<int>(s->server_address), s->server_port, s->timeout);
    // A result of 0 counts as a failure too. The state keeps its -1, so the next send tries again.
    if (socket <= 0)
        return false;
    s->socket = socket;
    return true;
}

// Receives exactly n bytes: n, 0 when the peer closed, -1 on error, -2 on time-out.
int receiveExactly(tcp_state *s, uint8_t *buffer, int n, int timeout)
{
    int got = 0;
    while (got < n) {
        pollfd p{s->socket, POLLIN, 0};
        // A negative timeout would make poll wait forever, so it becomes 0. The limit holds for
        // each wait, not for the whole message.
        int ready = ::poll(&p, 1, timeout > 0 ? timeout : 0);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (ready == 0)
            return -2;
        ssize_t r = ::recv(s->socket, buffer + got, static_cast<size_t>(n - got), 0);
        if (r == 0)
            return 0;
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // TCP may deliver a message in pieces: with 6 bytes wanted and 4 read, the next round asks
        // for 2 at buffer + 4.
        got += static_cast<int>(r);
    }
    return n;
}

int tcpCreate(modbus_context *context)
{
    context->checksum_length = 0;
    auto *s = static_cast<tcp_state *>(sys_calloc(1, sizeof(tcp_state)));
    if (!s)
        return 0;
    // The zero left by sys_calloc would pass for an open connection in connectIfNeeded.
    s->socket = -1;
    s->receive = static_cast<uint8_t *>(sys_malloc(MB_FRAME_SIZE));
    if (!s->receive) {
        sys_free(s);
        return 0;
    }
    context->transport_state = s;
    return 1;
}

// Copies the link settings, so they must be in the context by now; connecting waits for tcpSend.
// Fails when tcpCreate left no state.
int tcpOpen(modbus_context *context)
{
    tcp_state *s = stateOf(context);
    if (!s)
        return 0;
    s->server_address = context->server_address;
    s->server_port = context->server_port;
    s->timeout = context->link_timeout;
    return 1;
}

int tcpReopen(modbus_context *)
{
    return 1;
}

int tcpSend(modbus_context *context, const uint8_t *frame, int length, uint16_t transaction_id)
{
    tcp_state *s = stateOf(context);
    if (!s || length < 0 || length > MB_FRAME_SIZE)
        return -1;
    if (!connectIfNeeded(s))
        return -1;
    uint8_t out[6 + MB_FRAME_SIZE];
    // The header is big-endian: transaction id, two zero bytes, then the length of the frame. Id
    // 0x0102 with a 5-byte frame gives 01 02 00 00 00 05 and a total of 11.
    out[0] = static_cast<uint8_t>(transaction_id >> 8);
    out[1] = static_cast<uint8_t>(transaction_id & 0xFF);
    out[2] = 0;
    out[3] = 0;
    out[4] = static_cast<uint8_t>(length >> 8);
    out[5] = static_cast<uint8_t>(length & 0xFF);
    std::memcpy(out + 6, frame, static_cast<size_t>(length));
    int total = 6 + length;
    int sent = 0;
    while (sent < total) {
        // Without MSG_NOSIGNAL, sending on a connection the peer has closed would raise SIGPIPE,
        // which ends the process by default.
        ssize_t n = ::send(s->socket, out + sent, static_cast<size_t>(total - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            disconnect(s);
            return -1;
        }
        sent += static_cast<int>(n);
    }
    return 0;
}

// On entry transaction_id holds the expected id, on success the received one. The reply points
// into the state's own buffer, so it lasts only until the next receive or tcpClose.
int tcpReceive(modbus_context *context, const uint8_t **reply, uint16_t *transaction_id, const uint8_t *,
               int, int timeout)
{
    tcp_state *s = stateOf(context);
    if (!s || s->socket < 0)
        return -1;
    uint8_t header[6];
    if (receiveExactly(s, header, 6, timeout) != 6 || header[2] != 0 || header[3] != 0) {
        disconnect(s);
        return -2;
    }
    uint16_t answered = static_cast<uint16_t>(header[0] << 8 | header[1]);
    int length = header[4] << 8 | header[5];
    // The length is checked before reading because the buffer holds MB_FRAME_SIZE bytes. After a
    // failure the position in the stream is unknown, so the connection is dropped.
    if (length > MB_FRAME_SIZE || (length > 0 && receiveExactly(s, s->receive, length, timeout) != length)) {
        disconnect(s);
        return -2;
    }
    if (answered != *transaction_id) {
        // The reply of an earlier request: what follows it would be off by
        // one, so the next request starts on a new connection.
        disconnect(s);
    }
    *transaction_id = answered;
    *reply = s->receive;
    return length;
}

void tcpClose(modbus_context *context)
{
    tcp_state *s = stateOf(context);
    if (!s)
        return;
    disconnect(s);
    sys_free(s->receive);
    sys_free(s);
    context->transport_state = nullptr;
}

int tcpSpare(void)
{
    return 0;
}

} // namespace

modbus_transport modbus_tcp_transport = {
    nullptr, "tcp", tcpSend, tcpReceive, tcpCreate, tcpOpen, tcpReopen, tcpClose, tcpSpare,
};
