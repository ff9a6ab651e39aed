// TCP client connections of the links.
#include "zqrun_io.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

extern "C" {

// Makes a TCP connection with a bounded wait by connecting in non-blocking mode and polling for
// the result. The descriptor's original flags are put back before it is returned, so the caller
// gets a blocking socket. Each failure after the socket exists closes it first.
int tcplink_client_sock_init(int server_address, int port, int timeout)
{
    if (port <= 0 || port > 65535)
        return -1;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (fd == 0) {
        // 0 reads as failure to callers: move the socket elsewhere.
        int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
        ::close(fd);
        if (moved < 0)
            return -1;
        fd = moved;
    }
    int flags = fcntl(fd, F_GETFL);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(static_cast<uint32_t>(server_address));
    bool connected = false;
    if (flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
        int r = ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to);
        if (r == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int ready;
            do
                ready = ::poll(&p, 1, timeout > 0 ? timeout : 0);
            while (ready < 0 && errno == EINTR);
            int error = 0;
            socklen_t length = sizeof error;
            // A refused connection also ends the poll, so SO_ERROR must be 0 before the socket
            // counts as connected.
            if (ready == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                connected = true;
        }
    }
    if (!connected || fcntl(fd, F_SETFL, flags) != 0) {
        ::close(fd);
        return -1;
    }
    int one = 1;
    // Sends small requests at once instead of letting Nagle's algorithm hold them back.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // extern "C"
