// The listener of ZQDebug: receives the runtime's debug datagrams on a UDP
// port (8100) of every local address, on a thread of its own, and hands
// each datagram to a callback.
#ifndef DEBUGLISTENER_H
#define DEBUGLISTENER_H

#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

namespace debugwindow {

constexpr int kPort = 8100;
// Bytes taken of one datagram.
constexpr size_t kDatagramMax = 2048;

class Listener
{
public:
    // Called on the listener thread with the bytes of one datagram.
    using Deliver = std::function<void(const char *data, size_t count)>;

    explicit Listener(Deliver deliver, int port = kPort);
    ~Listener();
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    // Binds the port and starts the thread. False (with "create udp sock
    // error!" or "bind failed!" on the standard error stream) when the
    // socket cannot be set up. With port 0 the system picks a port, which
    // later starts use again.
    bool start();
    // Ends the listener at once; datagrams that arrive later are lost.
    void stop();
    bool isListening() const;
    // The bound port (0 before the first successful start).
    int port() const { return m_port; }

private:
    void run(int sock, int wake);
    void closeAll();

    Deliver m_deliver;
    int m_port;
    mutable std::mutex m_runLock;
    bool m_run = false;
    int m_sock = -1;
    int m_wake[2] = { -1, -1 };
    std::thread m_thread;
};

} // namespace debugwindow

#endif
