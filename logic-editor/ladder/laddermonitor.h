// Online monitoring of the shown rung and forcing of contact variables on a
// running panel (monitor protocol, TCP port 8200). One worker thread per
// monitoring run polls the rung once per scan period; its replies land in
// the buffer that the drawing side is not reading.
#ifndef LADDERMONITOR_H
#define LADDERMONITOR_H

#include "monitorlink.h"
#include "plcelement.h"

#include <QObject>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class CZQPLCDevDoc;

// Process-wide link settings: the panel address (at most 15 characters,
// zero-filled) and the pause after each polling cycle.
struct MonitorSettings {
    char address[16] = {};
    int32_t scanPeriod = monitor::kDefaultScanPeriod;
};
MonitorSettings &MonitorConfig();
// Stores the first 15 characters of the address.
void SetPanelAddress(const std::string &address);
std::string PanelAddress();

// What the window hands to the monitor thread, copied whole under its lock.
struct MonitorRequest {
    uint8_t active = 0;
    char section[200] = {};
    char rung[200] = {};
    int32_t rows = 0;
    int32_t columns = 0;
};

class LadderMonitor : public QObject
{
    Q_OBJECT

public:
    explicit LadderMonitor(CZQPLCDevDoc *doc);
    ~LadderMonitor() override;

    // Asks for the current rung; false without a current section and rung.
    bool PostMonitorRequest();
    MonitorRequest Request() const;
    // Starts the monitor thread (after the previous one has ended).
    void Start();
    // Stores an all-zero request; the thread ends after its current cycle.
    void Stop();
    // Stores an all-zero request and ends the thread's waits, and a force's,
    // at once (the exchanges in progress fail); nothing is reported.
    void Abort();
    // Waits for the monitor thread to end.
    void Wait();

    // The state of a cell of the current rung, while the last reply belongs
    // to it. A vertical link is live when a cell left of its chain passes
    // power out.
    std::optional<CellMonitorState> GetCellMonitorState(int row, int column, bool verticalLink) const;

    // One rung-state exchange on the connection: result code 0 to 5.
    int PollRung(monitor::Connection &connection, const MonitorRequest &request);

    // The set-variable exchange on the monitor thread's connection.
    bool ForceVariable(const std::string &name, const void *value, size_t size, int type);
    // Forces a bit variable on a thread of its own, one force at a time;
    // forceFinished follows once the panel has answered, or once the force
    // is left. A force waits as long as the panel may take to answer.
    void ForceBit(const std::string &name, uint8_t value);
    // While a force waits: ends its waits at once (it fails unless the
    // panel has just taken it) and reports it with forceFinished before
    // answering, so that a result is never left for later. Stopping,
    // starting and closing do this; the window's thread does not wait on
    // the panel here.
    void LeaveForce();
    // From ForceBit until the force is reported.
    bool IsForcing() const { return m_forcing; }

    // Replaces the last reply (tests draw from it).
    void SetSnapshot(const std::string &section, const std::string &rung, const std::vector<uint8_t> &cells);

    // Port of the panel, connect wait and the longest wait of one receive
    // of a rung poll and of a force, in seconds.
    int port = monitor::kPort;
    int connectTimeout = 5;
    int rungTimeout = monitor::kRungTimeout;
    int forceTimeout = monitor::kSetVariableTimeout;

signals:
    // After every polling cycle, with its result code.
    void cycleFinished(int result);
    // When the monitor thread has ended.
    void monitorEnded();
    void forceFinished(bool ok);

private:
    std::optional<CellMonitorState> plainState(int row, int column) const;
    void joinForce();
    // The force of that number is over: its thread is joined and its result
    // reported. A late notice of a force already reported is ignored.
    void forceDone(unsigned serial);

    CZQPLCDevDoc *m_doc;
    monitor::Link m_link;

    mutable std::mutex m_requestLock;
    MonitorRequest m_request;

    // The last good reply: its names, size and which buffer holds it.
    mutable std::mutex m_snapshotLock;
    std::string m_snapSection;
    std::string m_snapRung;
    size_t m_snapSize = 0;
    int m_current = -1;
    std::vector<uint8_t> m_buffers[2];

    // The force's thread, and what the window's thread keeps of it.
    std::thread m_forceThread;
    bool m_forcing = false;
    unsigned m_forceSerial = 0;
    // Set by the force's thread before it ends; read once it is joined.
    bool m_forceOk = false;
};

#endif
