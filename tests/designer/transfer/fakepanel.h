#ifndef FAKEPANEL_H
#define FAKEPANEL_H

// A panel on 127.0.0.1 for the transfer tests: its file service, status
// probe, run monitor and clock service listen on ports the system picks and
// answer on a thread of their own, one more thread per connection. Each
// service parses the designer's request fully, records it, and answers as
// configured; a scripted reply replaces the answer of the next connection
// of a service with raw bytes, after which the connection is closed or
// left silent.

#include "panelservice.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakePanel
{
public:
    enum Service { FileService, ProbeService, MonitorService, ClockService };
    enum After { CloseAfter, SilentAfter };

    struct Put {
        std::string name;
        std::string folder;
        int flag = 0;
        std::string password;
        std::string content;
    };

    FakePanel();
    ~FakePanel();
    FakePanel(const FakePanel &) = delete;
    FakePanel &operator=(const FakePanel &) = delete;

    int port(Service service) const { return m_ports[service]; }
    // The client settings that reach this panel, with short waits.
    PanelServiceSettings settings() const;

    // Behaviour; may be changed at any time.
    void setModel(const std::string &model);
    void setPutStatus(int status);
    void setPanelFile(const std::string &path, const std::string &content);
    void removePanelFile(const std::string &path);
    // What the panel delivers for the path (empty when it holds none).
    std::string panelFile(const std::string &path) const;
    // The next n probes are answered by closing the connection.
    void refuseProbes(int n);
    // The next probes are answered ('y') or refused ('n') in this order;
    // the probes after them are answered.
    void setProbePattern(const std::string &pattern);
    void setMonitorReply(uint8_t status, const std::array<uint32_t, 6> &values);
    void setClockStatus(int status);
    void script(Service service, const std::string &reply, After after = CloseAfter);

    // What the panel received, in order: "model", "put <folder>/<name>",
    // "get <path>", "probe", "poll", "close monitor", "clock".
    std::vector<std::string> events() const;
    std::vector<Put> puts() const;
    std::vector<std::vector<uint8_t>> clockFrames() const;
    int monitorConnections() const;
    void clearEvents();

    // Waits until `count` events were recorded; false after `ms`.
    bool waitForEvents(size_t count, int ms = 10000) const;

    // A port on 127.0.0.1 where nothing listens.
    static int unusedPort();

private:
    struct Script {
        bool set = false;
        std::string reply;
        After after = CloseAfter;
    };

    void acceptLoop();
    void serve(Service service, int sock);
    void serveFile(int sock, Script script);
    void serveProbe(int sock, Script script);
    void serveMonitor(int sock, Script script);
    void serveClock(int sock, Script script);
    void finish(int sock, const Script &script, const std::string &reply);
    void record(const std::string &event);
    Script takeScript(Service service);

    std::array<int, 4> m_listen {};
    std::array<int, 4> m_ports {};
    int m_wake[2] = { -1, -1 };
    std::thread m_acceptor;

    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<std::thread> m_connections;
    std::vector<int> m_openSockets;
    bool m_stopping = false;

    std::string m_model = "PF-T7";
    int m_putStatus = 1;
    std::map<std::string, std::string> m_files;
    std::string m_probePattern;
    uint8_t m_monitorStatus = 1;
    std::array<uint32_t, 6> m_monitorValues { { 65536, 32768, 32768, 2048, 123, 5 } };
    int m_clockStatus = 1;
    std::array<Script, 4> m_scripts;

    std::vector<std::string> m_events;
    std::vector<Put> m_puts;
    std::vector<std::vector<uint8_t>> m_clockFrames;
    int m_monitorConnections = 0;
};

#endif // FAKEPANEL_H
