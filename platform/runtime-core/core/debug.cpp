// Debug output: one UDP datagram per text to the debug window.
#include "zqrun.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace {

constexpr size_t kMaxDatagram = 2047;   // what the debug window shows of one datagram

std::mutex g_mutex;
std::deque<std::string> g_kept;
int g_port_override = -1;
int g_socket = -1;

int envPort()
{
    const char *text = std::getenv("ZQRUN_DEBUG_PORT");
    if (!text || !*text)
        return ZQRUN_DEBUG_PORT;
    char *end = nullptr;
    long port = std::strtol(text, &end, 10);
    if (*end != '\0' || port < 0 || port > 65535)
        return ZQRUN_DEBUG_PORT;
    return static_cast<int>(port);
}

int currentPort()
{
    return g_port_override >= 0 ? g_port_override : envPort();
}

struct SocketCloser {
    ~SocketCloser()
    {
        if (g_socket >= 0)
            ::close(g_socket);
    }
} g_closer;

} // namespace

extern "C" {

void debug_output(const char *text)
{
    if (!text)
        return;
    size_t length = std::strlen(text);
    if (length > kMaxDatagram)
        length = kMaxDatagram;

    std::lock_guard<std::mutex> lock(g_mutex);
    g_kept.emplace_back(text, length);
    while (g_kept.size() > ZQ_DEBUG_KEEP)
        g_kept.pop_front();

    int port = currentPort();
    if (port <= 0)
        return;
    if (g_socket < 0) {
        g_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (g_socket < 0)
            return;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Nobody listening is not an error of the caller: the result is dropped.
    (void)::sendto(g_socket, text, length, MSG_DONTWAIT, reinterpret_cast<sockaddr *>(&to), sizeof to);
}

void zq_debug_set_port(int port)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_port_override = port < 0 ? -1 : (port > 65535 ? 0 : port);
}

int zq_debug_port(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return currentPort();
}

int zq_debug_count(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_kept.size());
}

int zq_debug_get(int i, char *buf, size_t size)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (i < 0 || static_cast<size_t>(i) >= g_kept.size())
        return -1;
    const std::string &text = g_kept[static_cast<size_t>(i)];
    if (buf && size > 0) {
        size_t n = text.size() < size - 1 ? text.size() : size - 1;
        std::memcpy(buf, text.data(), n);
        buf[n] = '\0';
    }
    return static_cast<int>(text.size());
}

void zq_debug_clear(void)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_kept.clear();
}

} // extern "C"
