/*
 * Receives UDP datagrams on a thread of its own and passes each non-empty one to a callback.
 * start() sets up the socket and a wake pipe, then launches run(), which sleeps in poll() on both.
 * stop() clears the shared run flag, writes to the pipe, joins the thread and only then closes the
 * descriptors.
 */
#include "debuglistener.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace debugwindow {

Listener::Listener(Deliver deliver, int port) : m_deliver(std::move(deliver)), m_port(port) {}

Listener::~Listener()
{
    stop();
}

bool Listener::start()
{
    // Ends an earlier run first: assigning to a std::thread that is still joinable would terminate
    // the program.
    stop();
    int sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        std::fputs("create udp sock error!\n", stderr);
        return false;
    }
    sockaddr_in addr {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(uint16_t(m_port));
    if (::bind(sock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        std::fputs("bind failed!\n", stderr);
        ::close(sock);
        return false;
    }
    // With port 0, bind() picks the number, so it is read back here for port() and later starts.
    socklen_t len = sizeof addr;
    if (getsockname(sock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        m_port = ntohs(addr.sin_port);
    // Stop wakes the thread through this pipe, so that it ends at once and
    // a new start can bind the port again.
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        std::fputs("create udp sock error!\n", stderr);
        ::close(sock);
        m_wake[0] = m_wake[1] = -1;
        return false;
    }
    m_sock = sock;
    {
        // Set before the thread exists, since run() quits at once if it finds the flag false.
        std::lock_guard<std::mutex> g(m_runLock);
        m_run = true;
    }
    m_thread = std::thread(&Listener::run, this, m_sock, m_wake[0]);
    return true;
}

void Listener::stop()
{
    {
        std::lock_guard<std::mutex> g(m_runLock);
        m_run = false;
    }
    if (m_wake[1] >= 0) {
        const char byte = 0;
        ssize_t n;
        do
            n = ::write(m_wake[1], &byte, 1);
        while (n < 0 && errno == EINTR);
    }
    // Waits for a callback in progress, so stop() must not be called from the callback itself.
    if (m_thread.joinable())
        m_thread.join();
    closeAll();
}

bool Listener::isListening() const
{
    std::lock_guard<std::mutex> g(m_runLock);
    return m_run;
}

void Listener::closeAll()
{
    for (int *fd : { &m_sock, &m_wake[0], &m_wake[1] }) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void Listener::run(int sock, int wake)
{
    char buffer[kDatagramMax];
    for (;;) {
        if (!isListening())
            break;
        pollfd p[2] = { { sock, POLLIN, 0 }, { wake, POLLIN, 0 } };
        const int r = ::poll(p, 2, -1);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Checked before the socket, so a stop wins over datagrams still queued.
        if (p[1].revents)
            break;
        if (!(p[0].revents & POLLIN))
            continue;
        // A longer datagram is cut to the buffer; the rest is dropped.
        const ssize_t n = ::recv(sock, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n <= 0)
            continue;
        if (isListening() && m_deliver)
            m_deliver(buffer, size_t(n));
    }
}

} // namespace debugwindow
