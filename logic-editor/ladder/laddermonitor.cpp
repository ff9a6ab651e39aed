/*
 * Polls the state of the current rung through a monitor link, answers cell queries from the last
 * good reply, and writes single bits to the panel. PostMonitorRequest stores what to poll, Start
 * hands the link a callback that reads that request anew each cycle, and PollRung publishes the
 * reply under the snapshot lock for GetCellMonitorState. The request has to be posted before
 * polling does anything, since an inactive one makes a cycle succeed without an exchange. Results
 * come back to this object's thread as queued calls, where the signals are emitted.
 */
#include "laddermonitor.h"

#include "ladderdoc.h"

#include <QMetaObject>

#include <algorithm>
#include <cstring>

namespace {

MonitorSettings g_settings;

// Names longer than 199 bytes are cut, and the zero fill guarantees a terminator, so strnlen in
// PollRung recovers the length.
void copyName(char (&to)[200], const std::string &from)
{
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from.data(), std::min(from.size(), sizeof to - 1));
}

} // namespace

MonitorSettings &MonitorConfig()
{
    return g_settings;
}

void SetPanelAddress(const std::string &address)
{
    std::memset(g_settings.address, 0, sizeof g_settings.address);
    std::memcpy(g_settings.address, address.data(), std::min(address.size(), sizeof g_settings.address - 1));
}

std::string PanelAddress()
{
    return std::string(g_settings.address, strnlen(g_settings.address, sizeof g_settings.address));
}

LadderMonitor::LadderMonitor(CZQPLCDevDoc *doc) : m_doc(doc) {}

// Both threads use this object's members, so they must have ended before those are destroyed.
// Aborting first keeps the waits short, and destroying a std::thread that is still joinable would
// terminate the process.
LadderMonitor::~LadderMonitor()
{
    Abort();
    Wait();
    joinForce();
}

bool LadderMonitor::PostMonitorRequest()
{
    if (!m_doc->currentSection || !m_doc->currentRung)
        return false;
    // The request is built before the lock is taken, so the monitor thread is held up only for one
    // copy. When there is no rung, the earlier request stays in place.
    MonitorRequest q;
    q.active = 1;
    copyName(q.section, m_doc->currentSection->name);
    copyName(q.rung, m_doc->currentRung->name);
    q.rows = m_doc->currentRung->rows;
    q.columns = m_doc->currentRung->columns;
    std::lock_guard<std::mutex> g(m_requestLock);
    m_request = q;
    return true;
}

MonitorRequest LadderMonitor::Request() const
{
    std::lock_guard<std::mutex> g(m_requestLock);
    return m_request;
}

// Calls the link's own abort rather than Abort(), which would also wipe the request posted for
// this run. The link's fields are changed only after both threads have ended, as either may be
// using them.
void LadderMonitor::Start()
{
    monitor::LinkSettings s;
    std::memcpy(s.address, g_settings.address, sizeof s.address);
    s.address[sizeof s.address - 1] = '\0';
    s.scanPeriod = g_settings.scanPeriod;
    // A previous run still finishing, and a force exchange, end first.
    m_link.abort();
    m_link.wait();
    joinForce();
    m_link.port = port;
    m_link.connectTimeout = connectTimeout;
    m_link.setVariableTimeout = forceTimeout;
    {
        std::lock_guard<std::mutex> g(m_snapshotLock);
        m_snapSection.clear();
        m_snapRung.clear();
        m_snapSize = 0;
        // With -1 no buffer is current, so cells have no state until the first good reply of this
        // run.
        m_current = -1;
    }
    m_link.setSettings(s);
    m_link.start(
        [this](monitor::Link &link) {
            const MonitorRequest q = Request();
            if (!q.active)
                return int(monitor::Success);
            return link.exchange([&](monitor::Connection &c) { return PollRung(c, q); });
        },
        [this](int result) {
            QMetaObject::invokeMethod(this, [this, result] { emit cycleFinished(result); }, Qt::QueuedConnection);
        },
        [this] {
            {
                std::lock_guard<std::mutex> g(m_snapshotLock);
                m_snapSection.clear();
                m_snapRung.clear();
                m_snapSize = 0;
                m_current = -1;
                // Assigning a new vector lets the old storage go, whereas clear() would keep its
                // capacity.
                m_buffers[0] = std::vector<uint8_t>();
                m_buffers[1] = std::vector<uint8_t>();
            }
            QMetaObject::invokeMethod(this, [this] { emit monitorEnded(); }, Qt::QueuedConnection);
        });
}

void LadderMonitor::Stop()
{
    {
        std::lock_guard<std::mutex> g(m_requestLock);
        m_request = MonitorRequest();
    }
    m_link.stop();
}

void LadderMonitor::Abort()
{
    {
        std::lock_guard<std::mutex> g(m_requestLock);
        m_request = MonitorRequest();
    }
    m_link.abort();
}

void LadderMonitor::Wait()
{
    m_link.wait();
}

int LadderMonitor::PollRung(monitor::Connection &connection, const MonitorRequest &q)
{
    monitor::RungRequest request;
    request.section.assign(q.section, strnlen(q.section, sizeof q.section));
    request.rung.assign(q.rung, strnlen(q.rung, sizeof q.rung));
    request.rows = q.rows;
    request.columns = q.columns;
    // The reply goes to the buffer the drawing side is not reading; only the
    // monitor thread changes which one is current.
    int target;
    {
        // The lock covers only the choice of buffer, not the network read, so drawing is not
        // blocked while the panel answers. With buffer 0 current the reply goes to 1; with buffer
        // 1 or none current it goes to 0.
        std::lock_guard<std::mutex> g(m_snapshotLock);
        target = m_current == 0 ? 1 : 0;
    }
    const int r = connection.readRungState(request, m_buffers[target], rungTimeout);
    // A failed read returns before anything is published, so the previous reply remains the
    // current one.
    if (r != monitor::Success)
        return r;
    std::lock_guard<std::mutex> g(m_snapshotLock);
    m_snapSection = request.section;
    m_snapRung = request.rung;
    m_snapSize = m_buffers[target].size();
    m_current = target;
    return r;
}

void LadderMonitor::SetSnapshot(const std::string &section, const std::string &rung, const std::vector<uint8_t> &cells)
{
    std::lock_guard<std::mutex> g(m_snapshotLock);
    m_snapSection = section;
    m_snapRung = rung;
    m_buffers[0] = cells;
    m_snapSize = cells.size();
    m_current = 0;
}

std::optional<CellMonitorState> LadderMonitor::plainState(int row, int column) const
{
    const CLadderRung *rung = m_doc->currentRung;
    if (!m_doc->currentSection || !rung)
        return std::nullopt;
    if (row < 0 || column < 0 || row >= rung->rows || column >= rung->columns)
        return std::nullopt;
    std::lock_guard<std::mutex> g(m_snapshotLock);
    // After the user moves to another rung, the last reply still describes the old one, so its
    // names must match before its cells are used.
    if (m_current < 0 || m_snapSection != m_doc->currentSection->name || m_snapRung != rung->name)
        return std::nullopt;
    // Cells are stored column by column, six bytes each. With 4 rows, row 1 of column 2 has index
    // 2 * 4 + 1 = 9, so the reply must hold at least 60 bytes. The 64-bit arithmetic keeps the
    // product from overflowing.
    const uint64_t index = uint64_t(column) * uint64_t(rung->rows) + uint64_t(row);
    if (6 * index + 6 > m_snapSize)
        return std::nullopt;
    const monitor::RungCell c = monitor::rungCell(m_buffers[m_current], rung->rows, row, column);
    return CellMonitorState { c.value, c.powerIn, c.powerOut };
}

std::optional<CellMonitorState> LadderMonitor::GetCellMonitorState(int row, int column, bool verticalLink) const
{
    if (!verticalLink)
        return plainState(row, column);
    auto linkAt = [this, column](int k) { return m_doc->FindElementInRung(column, k, nullptr, true) != nullptr; };
    if (!m_doc->currentRung || !linkAt(row))
        return std::nullopt;
    // Power reaches the chain from a cell on its left, in any row it joins.
    for (int pass = 0; pass < 2; ++pass) {
        const int step = pass == 0 ? 1 : -1;
        for (int k = row; linkAt(k); k += step) {
            // A link at row k joins rows k - 1 and k. The downward pass looks at row k and the
            // upward pass at the row above, so links at rows 3 and 4, asked from 3, check left
            // cells 3, 4 and then 2. A left cell without a state ends the search with none, as
            // happens for column 0.
            const std::optional<CellMonitorState> s = plainState(pass == 0 ? k : k - 1, column - 1);
            if (!s)
                return std::nullopt;
            if (s->powerOut == 1) {
                CellMonitorState live = *s;
                live.powerIn = 1;
                return live;
            }
        }
    }
    return std::nullopt;
}

bool LadderMonitor::ForceVariable(const std::string &name, const void *value, size_t size, int type)
{
    return m_link.setVariable(name.c_str(), value, size, type) == 1;
}

void LadderMonitor::joinForce()
{
    if (m_forceThread.joinable())
        m_forceThread.join();
}

// Ignored while another force is pending. The join collects a thread that has already been
// reported, because assigning to a joinable std::thread would terminate the process.
void LadderMonitor::ForceBit(const std::string &name, uint8_t value)
{
    if (m_forcing)
        return;
    joinForce();
    m_link.setVariableTimeout = forceTimeout;
    m_forcing = true;
    // The number ties the queued notice to its force. If force 1 is left early and force 2 begins,
    // the late notice of 1 no longer matches and cannot end 2.
    const unsigned serial = ++m_forceSerial;
    m_forceThread = std::thread([this, name, value, serial] {
        m_forceOk = ForceVariable(name, &value, 1, 1);
        QMetaObject::invokeMethod(this, [this, serial] { forceDone(serial); }, Qt::QueuedConnection);
    });
}

void LadderMonitor::LeaveForce()
{
    if (!m_forcing)
        return;
    // Cut short, every wait of the force ends at once, and so does its
    // thread; a poll waiting for its turn or for the panel ends with it.
    m_link.abort();
    forceDone(m_forceSerial);
}

void LadderMonitor::forceDone(unsigned serial)
{
    if (!m_forcing || serial != m_forceSerial)
        return;
    // Joining first makes m_forceOk safe to read here. The flag is cleared before the signal, so a
    // slot connected directly may start the next force.
    joinForce();
    m_forcing = false;
    emit forceFinished(m_forceOk);
}
