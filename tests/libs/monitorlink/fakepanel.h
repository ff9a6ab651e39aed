// A loopback stand-in for the panel's monitor server: accepts connections on
// a port the system picks, reads request frames and answers each through a
// handler. Runs on its own thread; every request is recorded.
#ifndef FAKEPANEL_H
#define FAKEPANEL_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

struct FakeRequest {
    quint8 type;
    QByteArray payload;
    // When it had come whole: milliseconds since the panel started.
    qint64 at;
};

// What the handler answers: bytes to send, then whether to close. Bytes
// in before go out in a send of their own ahead of the reply; parts, when
// given, go out after them, each in a send of its own once the client has
// taken what came before (see setDelivered).
struct FakeReply {
    QByteArray bytes;
    bool close = false;
    QByteArray before = QByteArray();
    QList<QByteArray> parts = QList<QByteArray>();
};

// Where a handler holds its reply back until the test opens the gate (or
// ten seconds pass, so that a failed test does not hang the panel).
class Gate
{
public:
    void open()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_open = true;
        }
        m_changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> g(m_lock);
        m_changed.wait_for(g, std::chrono::seconds(10), [this] { return m_open; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
};

class FakePanel
{
public:
    using Handler = std::function<FakeReply(const FakeRequest &)>;

    explicit FakePanel(Handler handler) : m_handler(std::move(handler))
    {
        m_clock.start();
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a);
        ::listen(m_listen, 4);
        socklen_t len = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }

    ~FakePanel()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }

    int port() const { return m_port; }

    // A copy that shares no data with the panel's own list, which its
    // thread goes on filling.
    QList<FakeRequest> requests() const
    {
        std::lock_guard<std::mutex> g(m_lock);
        QList<FakeRequest> out;
        for (const FakeRequest &r : m_requests)
            out.append({ r.type, QByteArray(r.payload.constData(), r.payload.size()), r.at });
        return out;
    }

    int connections() const { return m_connections; }
    // Whether a connection is being served.
    bool serving() const { return m_fd >= 0; }

    // How the panel learns that the client has taken all it was sent (for
    // instance: nothing waits in the client's receive queue); a reply's
    // parts wait for it, at most five seconds each.
    void setDelivered(std::function<bool()> delivered) { m_delivered = std::move(delivered); }

    // While off, the panel reads nothing of the connection it serves (it
    // still takes connections): its receive queue fills up, and a client
    // that sends more than the queues hold waits in its send.
    void setReading(bool reading) { m_reading = reading; }

    // Sends bytes on the connection being served, outside any reply; false
    // when there is none or the send fails.
    bool push(const QByteArray &bytes)
    {
        std::lock_guard<std::mutex> g(m_fdLock);
        const int fd = m_fd;
        return fd >= 0 && ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    }

    // Waits until pred() holds or ten seconds pass.
    bool waitUntil(const std::function<bool()> &pred)
    {
        for (int i = 0; i < 1000; ++i) {
            if (pred())
                return true;
            std::unique_lock<std::mutex> g(m_lock);
            m_changed.wait_for(g, std::chrono::milliseconds(10));
        }
        return pred();
    }

    // A frame: type, big-endian length, payload.
    static QByteArray frame(quint8 type, const QByteArray &payload, int length = -1)
    {
        const quint32 n = length < 0 ? quint32(payload.size()) : quint32(length);
        QByteArray out(1, char(type));
        out += char(n >> 24);
        out += char(n >> 16);
        out += char(n >> 8);
        out += char(n);
        return out + payload;
    }

private:
    bool readable(int fd)
    {
        pollfd p { fd, POLLIN, 0 };
        const bool connection = fd != m_listen;
        while (!m_stop) {
            if (connection && !m_reading) {
                ::poll(nullptr, 0, 20);
                continue;
            }
            if (::poll(&p, 1, 20) > 0)
                return true;
        }
        return false;
    }

    bool readExactly(int fd, char *out, size_t n)
    {
        while (n > 0) {
            if (!readable(fd))
                return false;
            ssize_t r = ::recv(fd, out, n, 0);
            if (r <= 0)
                return false;
            out += r;
            n -= size_t(r);
        }
        return true;
    }

    void serve(int fd)
    {
        for (;;) {
            char head[5];
            if (!readExactly(fd, head, 5))
                return;
            const quint32 n = (quint32(quint8(head[1])) << 24) | (quint32(quint8(head[2])) << 16)
                | (quint32(quint8(head[3])) << 8) | quint8(head[4]);
            QByteArray payload(int(n), '\0');
            if (n > 1 << 20 || !readExactly(fd, payload.data(), n))
                return;
            FakeRequest req { quint8(head[0]), payload, m_clock.elapsed() };
            FakeReply reply = m_handler(req);
            {
                std::lock_guard<std::mutex> g(m_lock);
                m_requests << req;
            }
            m_changed.notify_all();
            if (!reply.before.isEmpty())
                ::send(fd, reply.before.constData(), size_t(reply.before.size()), MSG_NOSIGNAL);
            if (!reply.bytes.isEmpty())
                ::send(fd, reply.bytes.constData(), size_t(reply.bytes.size()), MSG_NOSIGNAL);
            for (int i = 0; i < reply.parts.size(); ++i) {
                if (i > 0 && m_delivered)
                    taken(fd);
                ::send(fd, reply.parts[i].constData(), size_t(reply.parts[i].size()), MSG_NOSIGNAL);
            }
            if (reply.close)
                return;
        }
    }

    // Waits until the client has taken what was sent, or five seconds pass.
    void taken(int fd)
    {
        for (int i = 0; i < 5000 && !m_stop && !m_delivered(); ++i) {
            pollfd p { fd, POLLRDHUP, 0 };
            ::poll(&p, 1, 1);
        }
    }

    void run()
    {
        while (!m_stop) {
            if (!readable(m_listen))
                break;
            int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            // Each send goes out at once, so that the parts of a reply
            // reach the client apart.
            int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            ++m_connections;
            m_fd = fd;
            m_changed.notify_all();
            serve(fd);
            {
                std::lock_guard<std::mutex> g(m_fdLock);
                m_fd = -1;
                ::close(fd);
            }
            m_changed.notify_all();
        }
    }

    Handler m_handler;
    QElapsedTimer m_clock;
    std::function<bool()> m_delivered;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_reading { true };
    std::atomic<int> m_connections { 0 };
    std::atomic<int> m_fd { -1 };
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::mutex m_fdLock; // the connection is not closed while push() sends
    std::condition_variable m_changed;
    QList<FakeRequest> m_requests;
};

#endif
