// Online monitoring against a loopback fake panel: the rung-state request,
// the cell states and the banner of each result, reconnecting, changing
// rung, stopping, the power of vertical-link chains, forcing (a force the
// panel answers late, and one left waiting by the editor's commands), and
// the start of the variable monitor with its settings.
#include "fakepanel.h"
#include "ladderapp.h"
#include "ladderdialogs.h"
#include "laddermonitor.h"
#include "laddertestkit.h"
#include "ladderview.h"
#include "mainframe.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

using namespace laddertest;

namespace {

// Writes the value low byte first whatever the host's byte order; le32(6) is 06 00 00 00. The
// length of 4 is given to QByteArray so that zero bytes do not end the copy early.
QByteArray le32(quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// The cells of a rung-state reply: every cell zero but those given.
QByteArray cellData(int rows, int columns, const QList<std::tuple<int, int, qint32, char, char>> &states)
{
    // Six bytes per cell: four for the value, one for power in, one for power out. The fill byte
    // is named because a QByteArray made from a size alone is uninitialised.
    QByteArray cells(6 * rows * columns, '\0');
    for (const auto &[c, r, value, in, out] : states) {
        // Cells run down a column before moving to the next, so a column takes 6 * rows bytes. In
        // a rung of 6 rows by 10 columns, column 9, row 5 starts at 6 * (9 * 6 + 5) = 354, the
        // last cell of 360 bytes.
        const int at = 6 * (c * rows + r);
        // Replacing four bytes by four keeps every later offset valid. A negative value travels as
        // two's complement: -5 becomes FB FF FF FF.
        cells.replace(at, 4, le32(quint32(value)));
        cells[at + 4] = in;
        cells[at + 5] = out;
    }
    return cells;
}

// A rung-state reply: the length counts five bytes more than the status
// byte and the cells that follow it, and the panel sends them.
QByteArray rungReply(char status, const QByteArray &cells, int type = 9)
{
    // The last argument is the length written into the frame: status byte, cells and the five
    // closing bytes. For 360 cell bytes that is 366, which here equals what is sent. Cells that
    // are cut short shrink the length with them.
    return FakePanel::frame(quint8(type), QByteArray(1, status) + cells + QByteArray(5, '\0'), int(cells.size()) + 6);
}

// Rows and columns at the end of a rung-state request.
QPair<int, int> requestSize(const QByteArray &payload)
{
    // Read from the end because the section and rung names in front vary in length. The payload
    // must hold at least eight bytes; a force request such as "db.X\0\0" has six, so handlers that
    // also serve type 3 return before calling this.
    const int n = payload.size();
    return { int(qFromLittleEndian<quint32>(payload.constData() + n - 8)),
             int(qFromLittleEndian<quint32>(payload.constData() + n - 4)) };
}

// A document with one 6 by 10 rung "R" in section "S", shown in a view and pointed at a local
// port. Monitoring is not started, so a test can still adjust timeouts, elements and the rung's
// size. The view holds a pointer to the document, so doc must stay declared before it: members are
// destroyed in reverse order.
struct Monitored {
    CZQPLCDevDoc doc;
    CZQPLCDevView view { &doc };
    CLadderRung *rung;

    explicit Monitored(int port)
    {
        rung = addRung(doc, 6, 10, "S", "R");
        SetPanelAddress("127.0.0.1");
        // Below the shortest pause, so cycles follow each other as fast as the monitor allows. The
        // settings are global, so a test that needs another period must set it after constructing
        // this.
        MonitorConfig().scanPeriod = 10;
        doc.Monitor()->port = port;
        // In seconds. Short, so that tests with a silent or incomplete reply end soon; tests that
        // must prove nothing waited for a timeout raise it instead.
        doc.Monitor()->rungTimeout = 2;
        view.SetActive(true);
    }
    ~Monitored()
    {
        // Ask for the stop first, then wait for it, while the document and view still exist. Tests
        // declare their panel before this object, so the panel is still there to talk to until the
        // wait is over.
        doc.OnStopMonitor();
        doc.Monitor()->Wait();
    }
};

// The editor started on a project whose rung "R" holds the contact of
// "db.X" at (0, 0), with the panel on this machine at the port given.
struct MonitoredEditor {
    // Declared before app so that the project folder outlives the editor that was started on it.
    QTemporaryDir dir;
    CZQPLCDevApp app;

    explicit MonitoredEditor(int port)
    {
        // A fresh UUID in each name keeps one editor instance from sharing a server name with
        // another, whether in this run or in one running beside it.
        app.serverName = QStringLiteral("ladder-monitor-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        writeFile(dir.filePath("ladder.xml"),
                  "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ladder><section name=\"S\" enable_var=\"\">"
                  "<rung name=\"R\"><row><col type=\"input\" var_name=\"db.X\"/><col type=\"output\" var_name=\"db.Y\"/>"
                  "</row></rung></section></ladder>\n");
        // The panel address comes from the project here; unlike Monitored, this constructor does
        // not call SetPanelAddress.
        writeFile(dir.filePath("zqrun.xml"), "<zqrun><slaveip addr=\"127.0.0.1\"/></zqrun>");
        // The single argument carries the folder and the file name, each with an asterisk in
        // front. QVERIFY leaves by return, so after a failed start the lines below, which need a
        // document, are not run.
        QVERIFY(app.InitInstance({ "ZQPLCDEV", QLatin1Char('*') + dir.path() + QStringLiteral("*ladder.xml") }));
        MonitorConfig().scanPeriod = monitor::kMinScanPeriod;
        doc()->Monitor()->port = port;
        // Far above the one second that leavingAWaitingForce allows a command, so a command that
        // sat out a poll's timeout would be noticed.
        doc()->Monitor()->rungTimeout = 20;
        // The rung must be shown before the next line, which takes the element from currentRung.
        // Element 0 is the contact, the kind of element that can be forced.
        doc()->ShowRung(ProgramItem::of(doc()->Sections()[0]->rungs[0]));
        frame()->View()->SelectElement(doc()->currentRung->elements[0], false);
    }
    ~MonitoredEditor()
    {
        // Guards against an editor that holds no document. Otherwise the order is as in Monitored:
        // stop, then wait.
        if (app.Document()) {
            app.Document()->SetModifiedFlag(false);
            app.Document()->OnStopMonitor();
            app.Document()->Monitor()->Wait();
        }
    }
    CMainFrame *frame() const { return app.Frame(); }
    CZQPLCDevDoc *doc() const { return app.Document(); }
};

// Records messages, and whether the editor's window was still shown when
// each error came.
class WindowMessages : public RecordingMessages
{
public:
    void error(const QString &text) override
    {
        // One entry is added to each list per error, so errors and shownAtError match index by
        // index. Until a test sets window, the entry is false.
        RecordingMessages::error(text);
        shownAtError << (window && window->isVisible());
    }
    QWidget *window = nullptr;
    QList<bool> shownAtError;
};

// A port nobody listens on.
int closedPort()
{
    // The probe takes a port, and its number is read before the probe is destroyed on return.
    // Callers thus get a port that could be bound a moment ago but has no panel behind it.
    FakePanel probe([](const FakeRequest &) { return FakeReply(); });
    return probe.port();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table, and the slot of
// the same name without the suffix runs once per row and reads it with QFETCH. The panel address
// and MonitorConfig() are global and keep their values from one test to the next, so a test sets
// those it depends on.
class TestLadderMonitor : public QObject
{
    Q_OBJECT

private slots:
    // An editor that ends frees the element types.
    void init() { registerTypes(); }

    // With no rung in the document, starting must leave no trace: no flag, no signal, and a
    // request that is still inactive.
    void startNeedsARung()
    {
        CZQPLCDevDoc doc;
        QSignalSpy changed(&doc, &CZQPLCDevDoc::monitoringChanged);
        doc.OnStartMonitor();
        QVERIFY(!doc.isMonitoring);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(doc.Monitor()->Request().active, uint8_t(0));
    }

    void pollsTheShownRung()
    {
        // Atomic because the panel's handler counts on another thread while the test reads. Tests
        // here that share a value with a handler use an atomic, a mutex or a Gate for the same
        // reason.
        std::atomic<int> replies { 0 };
        FakePanel panel([&](const FakeRequest &r) {
            if (r.type != 9)
                return FakeReply { QByteArray(), true };
            ++replies;
            const QPair<int, int> size = requestSize(r.payload);
            // cellData takes column, then row, while GetCellMonitorState below takes row, then
            // column: { 2, 1 } is asked for as (1, 2). The second cell is the last one of the
            // rung, so a mix-up of rows and columns or a wrong size would show.
            const QByteArray cells = cellData(size.first, size.second, { { 2, 1, -5, 1, 0 }, { 9, 5, 42, 0, 1 } });
            return FakeReply { rungReply('\0', cells) };
        });
        Monitored m(panel.port());
        QSignalSpy cycles(m.doc.Monitor(), &LadderMonitor::cycleFinished);
        m.doc.OnStartMonitor();
        QVERIFY(m.doc.isMonitoring);
        QVERIFY(cycles.wait(5000));
        QCOMPARE(cycles.at(0).at(0).toInt(), 0);
        const FakeRequest first = panel.requests().at(0);
        QCOMPARE(first.type, quint8(9));
        // Section name and rung name, each ended by a zero byte, then rows and columns as four
        // bytes each: 12 bytes in total. The explicit 4 keeps the zero bytes inside the literal.
        QCOMPARE(first.payload, QByteArray("S\0R\0", 4) + le32(6) + le32(10));
        // Cell (column 2, row 1) stood at byte 78 of the 360 cell bytes.
        const std::optional<CellMonitorState> s = m.doc.GetCellMonitorState(1, 2, false);
        QVERIFY(s);
        QCOMPARE(s->value, -5);
        QCOMPARE(int(s->powerIn), 1);
        QCOMPARE(int(s->powerOut), 0);
        QCOMPARE(m.doc.GetCellMonitorState(5, 9, false)->value, 42);
        // Positions outside the rung must give no state instead of a neighbour's. Without a check,
        // row 6 of column 0 would land on byte 36, which is column 1, row 0; column 10 would start
        // at byte 360, just past the end.
        QVERIFY(!m.doc.GetCellMonitorState(6, 0, false));
        QVERIFY(!m.doc.GetCellMonitorState(0, 10, false));
        QVERIFY(!m.doc.GetCellMonitorState(-1, 0, false));
        QCOMPARE(m.view.MonitorStatus(), 0);
        // One connection serves every cycle.
        QTRY_VERIFY(replies >= 3);
        QCOMPARE(panel.connections(), 1);
    }

    // A panel that stops after the cells and one that sends the five more
    // bytes its length counts, also in front of its next reply: every cycle
    // succeeds at once and shows the state of its own reply, and forcing
    // between the cycles gets its own answer.
    void everyPanelShowsTheRung_data()
    {
        QTest::addColumn<int>("kind"); // 0 status and cells only, 1 five more bytes,
                                       // 2 the five bytes in front of the next reply
        QTest::newRow("status and cells only") << 0;
        QTest::newRow("five more bytes") << 1;
        QTest::newRow("five more bytes late") << 2;
    }

    void everyPanelShowsTheRung()
    {
        QFETCH(int, kind);
        RecordingMessages messages;
        // The handler keeps replies and owing from one request to the next, so each request is
        // handled whole under the lock.
        std::mutex lock;
        int replies = 0;
        bool owing = false;
        FakePanel panel([&](const FakeRequest &r) {
            std::lock_guard<std::mutex> g(lock);
            // The five bytes held back from the last rung reply go out in front of this one, even
            // if this one answers a force. Their value 9 is also the type byte a rung reply starts
            // with, so the monitor cannot find the next reply just by looking for a 9.
            QByteArray bytes = owing ? QByteArray(5, '\x09') : QByteArray();
            // Only a rung reply leaves bytes owing. A force reply clears the flag, so the bytes
            // are delivered once.
            owing = kind == 2 && r.type == 9;
            if (r.type == 3)
                return FakeReply { bytes + FakePanel::frame(3, "\x01") };
            const QPair<int, int> size = requestSize(r.payload);
            // The cell's value is the number of the rung reply, which tells later whether the
            // state shown is from a recent reply or an old one. Forces have returned above and do
            // not count.
            const QByteArray cells = cellData(size.first, size.second, { { 2, 1, ++replies, 1, 0 } });
            const QByteArray five = kind == 1 ? QByteArray(5, '\x09') : QByteArray();
            // The length is 366 for the 6 by 10 rung in all three kinds, but only kind 1 sends
            // that many bytes in one go; the other two stop after 361.
            return FakeReply { bytes + FakePanel::frame(9, QByteArray(1, '\0') + cells + five, int(cells.size()) + 6) };
        });
        Monitored m(panel.port());
        // Both timeouts exceed the 15 seconds the whole run may take, so a single wait for bytes
        // that do not come fails the elapsed-time check below.
        m.doc.Monitor()->rungTimeout = 20;
        m.doc.Monitor()->forceTimeout = 20;
        auto *contact = static_cast<CPLCElementInput *>(place(m.doc, 0, 0, "input"));
        contact->variable = "db.X";
        m.view.SelectElement(contact, false);
        QSignalSpy cycles(m.doc.Monitor(), &LadderMonitor::cycleFinished);
        QSignalSpy forced(m.doc.Monitor(), &LadderMonitor::forceFinished);
        QElapsedTimer clock;
        clock.start();
        m.doc.OnStartMonitor();
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 2, 10000);
        m.view.OnForce(1);
        QVERIFY(forced.wait(10000));
        QVERIFY(forced.last().at(0).toBool());
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 5, 10000);
        // Each reply's own state is shown, the latest one.
        const std::optional<CellMonitorState> s = m.doc.GetCellMonitorState(1, 2, false);
        QVERIFY(s);
        // At least five cycles have finished, so the value is 5 or more; it can be higher if
        // another cycle ended meanwhile.
        QVERIFY(s->value >= 5);
        QCOMPARE(int(s->powerIn), 1);
        m.doc.OnStopMonitor();
        m.doc.Monitor()->Wait();
        QVERIFY(clock.elapsed() < 15000);
        for (const QList<QVariant> &c : cycles)
            QCOMPARE(c.at(0).toInt(), 0);
        QCOMPARE(panel.connections(), 1);
        QVERIFY(messages.errors.isEmpty());
    }

    void results_data()
    {
        // Kinds from 1 to 7 are sent as the status byte: 1 gives result 4, 2 gives 5, and a status
        // with no meaning of its own gives 3. Kinds 100, 101 and -1 are not statuses but pick a
        // malformed reply or a port without a panel.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("result");
        QTest::newRow("no such rung") << 1 << 4;
        QTest::newRow("rung not running") << 2 << 5;
        QTest::newRow("other status") << 7 << 3;
        QTest::newRow("short reply") << 100 << 2;
        QTest::newRow("other reply type") << 101 << 2;
        QTest::newRow("no panel") << -1 << 1;
    }

    void results()
    {
        QFETCH(int, kind);
        QFETCH(int, result);
        FakePanel panel([kind](const FakeRequest &r) {
            const QPair<int, int> size = requestSize(r.payload);
            const QByteArray cells(6 * size.first * size.second, '\0');
            // The length in the frame shrinks too, to 365, so the frame is consistent in itself.
            // It is refused because a 6 by 10 rung needs one cell byte more.
            if (kind == 100)
                return FakeReply { rungReply('\0', cells.left(cells.size() - 1)) };
            if (kind == 101)
                return FakeReply { rungReply('\0', cells, 1) };
            return FakeReply { rungReply(char(kind), cells) };
        });
        // With kind -1 the panel above still runs but is not used; the monitor is sent to a closed
        // port.
        Monitored m(kind < 0 ? closedPort() : panel.port());
        QSignalSpy cycles(m.doc.Monitor(), &LadderMonitor::cycleFinished);
        m.doc.OnStartMonitor();
        // Two cycles, to show that the failure is reported again and that one failed cycle does
        // not end the polling.
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 2, 10000);
        QCOMPARE(cycles.at(0).at(0).toInt(), result);
        QCOMPARE(cycles.at(1).at(0).toInt(), result);
        QCOMPARE(m.view.MonitorStatus(), result);
        QVERIFY(!m.doc.GetCellMonitorState(0, 0, false));
        // A failed cycle drops the connection; the next one reconnects.
        if (kind >= 0)
            QTRY_VERIFY(panel.connections() >= 2);
    }

    // A rung that goes missing on a panel that says so with a length above
    // the cells' (09 00000064 01), after a good reply with the five more
    // bytes its length counts and after one that stops after the cells:
    // the banner shows it at once, cycle after cycle.
    void missingRungShownAtOnce_data()
    {
        QTest::addColumn<bool>("withTail");
        QTest::newRow("five more bytes sent") << true;
        QTest::newRow("status and cells only") << false;
    }

    void missingRungShownAtOnce()
    {
        QFETCH(bool, withTail);
        std::atomic<int> replies { 0 };
        FakePanel panel([&](const FakeRequest &r) {
            // The first request gets a good reply, the later ones a status of 1 whose length
            // claims 0x64, that is 100 bytes, though just the status byte is sent.
            if (++replies > 1)
                return FakeReply { FakePanel::frame(9, QByteArray(1, '\1'), 0x64) };
            const QPair<int, int> size = requestSize(r.payload);
            const QByteArray cells = cellData(size.first, size.second, {});
            const QByteArray five = withTail ? QByteArray(5, '\0') : QByteArray();
            return FakeReply { FakePanel::frame(9, QByteArray(1, '\0') + cells + five, int(cells.size()) + 6) };
        });
        Monitored m(panel.port());
        // Its cells count 36 bytes, fewer than the status reply's length.
        m.rung->rows = 2;
        m.rung->columns = 3;
        // Longer than the 15 seconds allowed below for three cycles. A monitor that waited for the
        // 100 bytes claimed would time out too late, so the status byte has to be enough.
        m.doc.Monitor()->rungTimeout = 20;
        QSignalSpy cycles(m.doc.Monitor(), &LadderMonitor::cycleFinished);
        m.doc.OnStartMonitor();
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 3, 15000);
        QCOMPARE(cycles.at(0).at(0).toInt(), int(monitor::Success));
        QCOMPARE(cycles.at(1).at(0).toInt(), int(monitor::RungMissing));
        QCOMPARE(cycles.at(2).at(0).toInt(), int(monitor::RungMissing));
        QCOMPARE(m.view.MonitorStatus(), int(monitor::RungMissing));
    }

    // However short the stored period, the rung is asked for no more than
    // once per shortest pause; by default once a second.
    void scanPeriodBoundsTheRequests_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("pause");
        // Taken from a fresh MonitorSettings, because MonitorConfig() may hold what an earlier
        // test stored.
        QTest::newRow("default") << int(MonitorSettings().scanPeriod) << 1000;
        QTest::newRow("below the shortest") << 10 << 100;
        QTest::newRow("zero") << 0 << 100;
        QTest::newRow("negative") << -5 << 100;
    }

    void scanPeriodBoundsTheRequests()
    {
        QFETCH(int, stored);
        QFETCH(int, pause);
        FakePanel panel([](const FakeRequest &r) {
            const QPair<int, int> size = requestSize(r.payload);
            return FakeReply { rungReply('\0', cellData(size.first, size.second, {})) };
        });
        Monitored m(panel.port());
        // Has to follow the construction of Monitored, which stores a period of 10.
        MonitorConfig().scanPeriod = stored;
        m.doc.OnStartMonitor();
        QVERIFY(panel.waitUntil([&] { return panel.requests().size() >= 3; }));
        m.doc.OnStopMonitor();
        const QList<FakeRequest> asked = panel.requests();
        // Three requests give at least two gaps. Times are compared as the panel saw them, in
        // milliseconds, and a failure prints the gap that was too short.
        for (qsizetype i = 1; i < asked.size(); ++i)
            QVERIFY2(asked[i].at - asked[i - 1].at >= pause, qPrintable(QString::number(asked[i].at - asked[i - 1].at)));
    }

    // While a force waits for a panel that does not answer, the rung is
    // not polled: the banner says so until the force ends, and shows the
    // monitor's status again after.
    void forceWaitingIsShown_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("panel answers late") << true;
        QTest::newRow("panel never answers") << false;
    }

    void forceWaitingIsShown()
    {
        QFETCH(bool, answers);
        RecordingMessages messages;
        Gate gate;
        std::atomic<bool> arrived { false };
        FakePanel panel([&](const FakeRequest &r) {
            if (r.type == 3) {
                arrived = true;
                if (!answers)
                    return FakeReply();
                // Holds the panel's answer back until the test opens the gate, so the waiting
                // banner can be examined without depending on timing.
                gate.wait();
                return FakeReply { FakePanel::frame(3, "\x01") };
            }
            const QPair<int, int> size = requestSize(r.payload);
            return FakeReply { rungReply('\0', cellData(size.first, size.second, { { 0, 0, 1, 1, 1 } })) };
        });
        // True when the strip where the banner is drawn, x 0 to 309 and y 10 to 39, holds no pure
        // red pixel. A single red pixel is enough to count as a banner.
        const auto freeBanner = [](const QImage &img) {
            for (int y = 10; y < 40; ++y)
                for (int x = 0; x < 310; ++x)
                    if (img.pixelColor(x, y) == QColor(255, 0, 0))
                        return false;
            return true;
        };
        Monitored m(panel.port());
        m.doc.Monitor()->rungTimeout = 20;
        // Lets the row without an answer end in about two seconds. In the other row the checks up
        // to gate.open() have to fit into the same time.
        m.doc.Monitor()->forceTimeout = 2;
        auto *contact = static_cast<CPLCElementInput *>(place(m.doc, 0, 0, "input"));
        contact->variable = "db.X";
        m.view.SelectElement(contact, false);
        QSignalSpy cycles(m.doc.Monitor(), &LadderMonitor::cycleFinished);
        QSignalSpy forced(m.doc.Monitor(), &LadderMonitor::forceFinished);
        m.doc.OnStartMonitor();
        QVERIFY(cycles.wait(5000));
        QCOMPARE(m.view.BannerText(), QString());
        QVERIFY(freeBanner(m.view.RenderViewport()));

        m.view.OnForce(1);
        const QString waiting = QStringLiteral("Write waiting, values are not current!");
        // Checked straight after OnForce, before events are processed: the banner must not depend
        // on a signal from the monitor. It is checked again once the panel holds the request.
        QCOMPARE(m.view.BannerText(), waiting);
        QVERIFY(panel.waitUntil([&] { return arrived.load(); }));
        QCoreApplication::processEvents();
        QCOMPARE(m.view.BannerText(), waiting);
        QVERIFY(!freeBanner(m.view.RenderViewport()));
        // The whole text fits the banner.
        QVERIFY(QFontMetrics(PlcDC::DefaultGuiFont()).horizontalAdvance(waiting) <= 300);
        if (answers)
            gate.open();
        QVERIFY(forced.wait(10000));
        QCOMPARE(forced.last().at(0).toBool(), answers);
        QCOMPARE(messages.errors, answers ? QStringList() : QStringList { "force variable failed!" });
        QVERIFY(m.view.BannerText() != waiting);
        // Live again: the next cycles succeed and the banner goes.
        const qsizetype ended = cycles.count();
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() > ended && cycles.last().at(0).toInt() == 0, 10000);
        QCOMPARE(m.view.BannerText(), QString());
        QVERIFY(freeBanner(m.view.RenderViewport()));
        QVERIFY(m.doc.GetCellMonitorState(0, 0, false).has_value());
    }

    // A panel that takes (or refuses) a force after longer than a rung poll
    // may wait: the force waits as the panel does, and is reported by what
    // the panel answered; once taken, the rung shows the variable set.
    void forceAnsweredLate_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << true;
        QTest::newRow("refused") << false;
    }

    void forceAnsweredLate()
    {
        QFETCH(bool, taken);
        RecordingMessages messages;
        std::atomic<bool> answered { false };
        std::atomic<bool> set { false };
        FakePanel panel([&](const FakeRequest &r) {
            if (r.type == 3) {
                // Two seconds longer than the default rung timeout, and longer still than the two
                // seconds set by Monitored. A force cut off by either limit would be reported
                // before the panel has answered.
                std::this_thread::sleep_for(std::chrono::seconds(monitor::kRungTimeout + 2));
                // Later polls report cell (0, 0) as 1 once this is set. It is set before the
                // answer goes out, so a poll after the force already sees the new value.
                set = taken;
                answered = true;
                return FakeReply { FakePanel::frame(3, QByteArray(1, taken ? '\1' : '\0')) };
            }
            const QPair<int, int> size = requestSize(r.payload);
            return FakeReply { rungReply('\0', cellData(size.first, size.second, { { 0, 0, set ? 1 : 0, 1, 1 } })) };
        });
        Monitored m(panel.port());
        auto *contact = static_cast<CPLCElementInput *>(place(m.doc, 0, 0, "input"));
        contact->variable = "db.X";
        m.view.SelectElement(contact, false);
        QSignalSpy cycles(m.doc.Monitor(), &LadderMonitor::cycleFinished);
        QSignalSpy forced(m.doc.Monitor(), &LadderMonitor::forceFinished);
        bool answeredFirst = false;
        // Samples the flag at the moment forceFinished arrives. It stays false if the monitor gave
        // up on the force before the panel answered.
        connect(m.doc.Monitor(), &LadderMonitor::forceFinished, this, [&] { answeredFirst = answered; });
        m.doc.OnStartMonitor();
        QVERIFY(cycles.wait(5000));
        m.view.OnForce(1);
        QTRY_COMPARE_WITH_TIMEOUT(forced.count(), 1, (monitor::kRungTimeout + 20) * 1000);
        QVERIFY(answeredFirst);
        QCOMPARE(forced.first().first().toBool(), taken);
        QCOMPARE(messages.errors, taken ? QStringList() : QStringList { "force variable failed!" });
        const qsizetype before = cycles.count();
        QTRY_VERIFY_WITH_TIMEOUT(cycles.count() > before && cycles.last().first().toInt() == 0, 10000);
        // A missing state is replaced by -1, which matches neither expected value, so the wait
        // goes on until a real state with 1 or 0 is there.
        QTRY_COMPARE_WITH_TIMEOUT(m.doc.GetCellMonitorState(0, 0, false).value_or(CellMonitorState { -1, 0, 0 }).value,
                                  taken ? 1 : 0, 10000);
        // The slow answer must not lead to a second attempt: the panel has seen exactly one
        // request of type 3.
        int sets = 0;
        for (const FakeRequest &r : panel.requests())
            sets += r.type == 3;
        QCOMPARE(sets, 1);
    }

    // A force left waiting on a panel that never answers it, by Stop
    // Monitor, by Stop then Start, and by closing the editor: each ends it
    // at once and reports it failed there, once, before the window goes;
    // it is never sent again, and the window's thread answers throughout.
    void leavingAWaitingForce_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("Stop Monitor") << QStringList { "stop" };
        QTest::newRow("Stop Monitor, Start Monitor") << QStringList { "stop", "start" };
        QTest::newRow("close") << QStringList { "close" };
    }

    void leavingAWaitingForce()
    {
        QFETCH(QStringList, commands);
        WindowMessages messages;
        std::atomic<int> written { 0 };
        FakePanel panel([&](const FakeRequest &r) {
            if (r.type == 3) {
                ++written;
                return FakeReply();
            }
            const QPair<int, int> size = requestSize(r.payload);
            return FakeReply { rungReply('\0', cellData(size.first, size.second, {})) };
        });
        MonitoredEditor e(panel.port());
        CMainFrame *f = e.frame();
        messages.window = f;
        QVERIFY(QTest::qWaitForWindowExposed(f));
        QSignalSpy cycles(e.doc()->Monitor(), &LadderMonitor::cycleFinished);
        QSignalSpy forced(e.doc()->Monitor(), &LadderMonitor::forceFinished);
        f->Action(cmd::StartMonitor)->trigger();
        QVERIFY(cycles.wait(5000));
        QVERIFY(f->Action(cmd::SetTo1)->isEnabled());
        f->Action(cmd::SetTo1)->trigger();
        // Waits until the panel has the request, so the commands below meet a force that is
        // already sent and not one still queued.
        QTRY_COMPARE_WITH_TIMEOUT(written.load(), 1, 10000);
        QVERIFY(e.doc()->Monitor()->IsForcing());

        // The longest time the window's thread handled no timer event.
        QElapsedTimer sinceTick;
        // The ticker fires every 20 ms and restart() returns the time since the last tick. If the
        // window's thread blocks, the next tick comes late and the gap grows by that time, so the
        // largest gap shows the longest block.
        qint64 longestGap = 0;
        QTimer ticker;
        ticker.setInterval(20);
        connect(&ticker, &QTimer::timeout, this, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        sinceTick.start();
        ticker.start();
        for (const QString &command : commands) {
            QElapsedTimer clock;
            clock.start();
            if (command == "stop")
                f->Action(cmd::StopMonitor)->trigger();
            else if (command == "start")
                f->Action(cmd::StartMonitor)->trigger();
            else
                QVERIFY(f->close());
            const qint64 took = clock.elapsed();
            QVERIFY2(took < 1000, qPrintable(QStringLiteral("%1 took %2 ms").arg(command).arg(took)));
            // Reported there and then, while the window is shown.
            QCOMPARE(messages.errors, QStringList { "force variable failed!" });
            QCOMPARE(messages.shownAtError, QList<bool> { true });
        }
        QCOMPARE(forced.count(), 1);
        QCOMPARE(forced.first().first().toBool(), false);
        QVERIFY(!e.doc()->Monitor()->IsForcing());
        if (commands.contains("start")) {
            // Polling follows the start, and the force is not sent again.
            cycles.clear();
            QTRY_VERIFY_WITH_TIMEOUT(cycles.count() >= 2 && cycles.last().first().toInt() == 0, 10000);
            QCOMPARE(f->View()->BannerText(), QString());
            // One connection carried the force that was abandoned, the second serves the restarted
            // polling.
            QTRY_COMPARE_WITH_TIMEOUT(panel.connections(), 2, 5000);
            QVERIFY(f->Action(cmd::SetTo1)->isEnabled());
            e.doc()->OnStopMonitor();
        } else if (commands.contains("close")) {
            QVERIFY(!f->isVisible());
        } else {
            QVERIFY(f->Action(cmd::StartMonitor)->isEnabled());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!panel.serving(), 5000);
        QCoreApplication::processEvents();
        // The time since the last tick has not been recorded by the ticker yet, so a block at the
        // very end is added here.
        longestGap = std::max(longestGap, sinceTick.elapsed());
        QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
        // Repeated after the panel has finished serving and events were processed, to catch a
        // second report or a second write that comes late.
        QCOMPARE(forced.count(), 1);
        QCOMPARE(messages.errors.size(), 1);
        QCOMPARE(written.load(), 1);
    }

    void stoppingEndsWithTheSecondMessage()
    {
        Monitored m(closedPort());
        QSignalSpy cycles(m.doc.Monitor(), &LadderMonitor::cycleFinished);
        QSignalSpy ended(m.doc.Monitor(), &LadderMonitor::monitorEnded);
        m.doc.OnStartMonitor();
        // Status 1 is the result for a panel that cannot be reached, so there is something on the
        // banner that the stop has to clear.
        QTRY_VERIFY(m.view.MonitorStatus() == 1);
        m.doc.OnStopMonitor();
        QVERIFY(!m.doc.isMonitoring);
        QCOMPARE(m.doc.Monitor()->Request().active, uint8_t(0));
        // The stop takes effect in two steps. OnStopMonitor ends the request at once but leaves
        // the last status standing; the status returns to 0 only when monitorEnded has arrived.
        QCOMPARE(m.view.MonitorStatus(), 1);
        QVERIFY(ended.wait(5000));
        QCOMPARE(m.view.MonitorStatus(), 0);
        // Starting again waits for nothing and works alike.
        m.doc.OnStartMonitor();
        QTRY_VERIFY(cycles.count() >= 2);
    }

    // Closing the editor while the poll waits on a panel that never
    // answers, and while a force waits for its turn: monitoring stops as
    // the frame stops it, and the document goes at once, with both.
    void closingWithASilentPanel()
    {
        FakePanel panel([](const FakeRequest &) { return FakeReply(); });
        // On the heap so that reset() can destroy the document inside the measured time, with the
        // poll and the force still pending.
        auto doc = std::make_unique<CZQPLCDevDoc>();
        addRung(*doc, 6, 10, "S", "R");
        SetPanelAddress("127.0.0.1");
        MonitorConfig().scanPeriod = 10;
        doc->Monitor()->port = panel.port();
        // 500 seconds: the close can only stay below the 5 seconds allowed if the waiting poll is
        // broken off.
        doc->Monitor()->rungTimeout = 500;
        doc->Monitor()->forceTimeout = monitor::kSetVariableTimeout;
        doc->OnStartMonitor();
        QVERIFY(panel.waitUntil([&] { return !panel.requests().isEmpty(); }));
        // The panel already has the poll and does not answer it, so this force has to queue behind
        // it. The single request counted at the end shows that it was dropped and not sent during
        // the close.
        doc->Monitor()->ForceBit("db.x", 1);
        QElapsedTimer clock;
        clock.start();
        doc->OnStopMonitor();
        doc.reset();
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(panel.requests().size(), 1);
    }

    void changingRung()
    {
        FakePanel panel([](const FakeRequest &r) {
            const QPair<int, int> size = requestSize(r.payload);
            return FakeReply { rungReply('\0', cellData(size.first, size.second, {})) };
        });
        Monitored m(panel.port());
        m.doc.AddRung("Other", false);
        // AddRung has made the new rung current, so these lines size "Other" and not "R". Sizes
        // different from 6 by 10 let the request below prove that name and size both follow the
        // rung shown.
        m.doc.currentRung->rows = 2;
        m.doc.currentRung->columns = 3;
        CLadderRung *other = m.doc.currentRung;
        m.doc.ShowRung(ProgramItem::of(m.rung));
        QSignalSpy cycles(m.doc.Monitor(), &LadderMonitor::cycleFinished);
        m.doc.OnStartMonitor();
        QVERIFY(cycles.wait(5000));
        QVERIFY(m.doc.GetCellMonitorState(0, 0, false));
        m.doc.ShowRung(ProgramItem::of(other));
        // The last reply belongs to the other rung: it is not used.
        QVERIFY(!m.doc.GetCellMonitorState(0, 0, false));
        // "S" and "Other" with their zero bytes are 2 + 6 = 8 bytes, then come the new rung's own
        // 2 rows and 3 columns.
        QTRY_VERIFY(panel.requests().last().payload == QByteArray("S\0Other\0", 8) + le32(2) + le32(3));
        QTRY_VERIFY(m.doc.GetCellMonitorState(0, 0, false).has_value());
    }

    void verticalLinks_data()
    {
        // Links are written as "column,row", and the points hold the column in x and the row in y.
        // A link joins its own row to the row above, so the chain 4,3 to 4,5 reaches rows 2 to 5
        // of column 3. Power leaving a cell of column 3 in one of those rows feeds every link of
        // the chain; a cell in row 6 or in column 2 does not.
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QPoint>("asked");
        // Cells left of the chain: column, row, power out.
        QTest::addColumn<QList<QPoint>>("powered");
        QTest::addColumn<bool>("sameRung");
        QTest::addColumn<bool>("live");
        QTest::newRow("power from the row above")
            << QStringList { "4,3" } << QPoint(4, 3) << QList<QPoint> { { 3, 2 } } << true << true;
        QTest::newRow("power from its own row")
            << QStringList { "4,3" } << QPoint(4, 3) << QList<QPoint> { { 3, 3 } } << true << true;
        QTest::newRow("power from further down the chain")
            << QStringList { "4,3", "4,4", "4,5" } << QPoint(4, 3) << QList<QPoint> { { 3, 5 } } << true << true;
        QTest::newRow("power from further up the chain")
            << QStringList { "4,2", "4,3", "4,4" } << QPoint(4, 4) << QList<QPoint> { { 3, 1 } } << true << true;
        QTest::newRow("no power beside the chain")
            << QStringList { "4,3" } << QPoint(4, 3) << QList<QPoint> { { 3, 5 }, { 2, 3 } } << true << false;
        QTest::newRow("first column has no state")
            << QStringList { "0,3" } << QPoint(0, 3) << QList<QPoint>() << true << false;
        QTest::newRow("no link in the cell")
            << QStringList { "4,3" } << QPoint(4, 4) << QList<QPoint> { { 3, 4 } } << true << false;
        QTest::newRow("reply of another rung")
            << QStringList { "4,3" } << QPoint(4, 3) << QList<QPoint> { { 3, 3 } } << false << false;
    }

    void verticalLinks()
    {
        QFETCH(QStringList, links);
        QFETCH(QPoint, asked);
        QFETCH(QList<QPoint>, powered);
        QFETCH(bool, sameRung);
        QFETCH(bool, live);
        CZQPLCDevDoc doc;
        addRung(doc);
        for (const QString &l : links)
            place(doc, l.section(',', 0, 0).toInt(), l.section(',', 1, 1).toInt(), "connect_to_top");
        QList<std::tuple<int, int, qint32, char, char>> states;
        for (const QPoint &p : powered)
            states << std::make_tuple(p.x(), p.y(), 0, char(0), char(1));
        const QByteArray cells = cellData(6, 10, states);
        // The snapshot is handed to the monitor directly, so no panel or polling is involved. With
        // the name "R0" the bytes are the same but belong to another rung, and must not be used.
        doc.Monitor()->SetSnapshot("S", sameRung ? "R" : "R0", std::vector<uint8_t>(cells.begin(), cells.end()));
        const std::optional<CellMonitorState> s = doc.GetCellMonitorState(asked.y(), asked.x(), true);
        QCOMPARE(s.has_value(), live);
        // The snapshot sets only power out, and only in cells left of the chain. The power in
        // found here is therefore worked out from those neighbours and not read from the link's
        // own cell.
        if (s)
            QCOMPARE(int(s->powerIn), 1);
        // The link draws green only while monitoring.
        CPLCElement *link = doc.FindElementInRung(asked.x(), asked.y(), nullptr, true);
        if (link && live) {
            // Set by hand because monitoring was not started. The pixel tested lies on the link's
            // left edge at half its height, where the vertical line runs.
            doc.isMonitoring = true;
            const QImage img = drawElement(link, &doc);
            QCOMPARE(at(img, link->bounds.left, (link->bounds.top + link->bounds.bottom) / 2), kGreen);
        }
    }

    void forcing()
    {
        RecordingMessages messages;
        // Status byte for the next force: 1 means taken, 0 refused. The test changes it while the
        // panel is running.
        std::atomic<char> answer { 1 };
        FakePanel panel([&answer](const FakeRequest &r) {
            if (r.type == 3)
                return FakeReply { FakePanel::frame(3, QByteArray(1, answer.load())) };
            const QPair<int, int> size = requestSize(r.payload);
            return FakeReply { rungReply('\0', cellData(size.first, size.second, {})) };
        });
        Monitored m(panel.port());
        auto *contact = static_cast<CPLCElementInput *>(place(m.doc, 0, 0, "input_rising"));
        contact->variable = "db.X";
        // Placed after the contact, so it is elements[1], which is selected further down as the
        // coil.
        place(m.doc, 9, 0, "output");
        QSignalSpy forced(m.doc.Monitor(), &LadderMonitor::forceFinished);
        // Without a connection the force fails.
        m.view.SelectElement(contact, false);
        QVERIFY(m.view.CanForce());
        m.view.OnForce(1);
        QVERIFY(forced.wait(5000));
        QCOMPARE(messages.errors, QStringList { "force variable failed!" });
        // A coil cannot be forced.
        m.view.SelectElement(m.rung->elements[1], false);
        QVERIFY(!m.view.CanForce());
        m.view.SelectElement(contact, false);
        QSignalSpy cycles(m.doc.Monitor(), &LadderMonitor::cycleFinished);
        m.doc.OnStartMonitor();
        QVERIFY(cycles.wait(5000));
        m.view.OnForce(0);
        QVERIFY(forced.wait(5000));
        QCOMPARE(forced.last().at(0).toBool(), true);
        QCOMPARE(messages.errors.size(), 1);
        FakeRequest set;
        // Keeps the last request of type 3. The force tried before the start has failed without a
        // connection, so the one kept is from OnForce(0).
        for (const FakeRequest &r : panel.requests())
            if (r.type == 3)
                set = r;
        // The variable's name, its closing zero byte, then the value as one byte, here 0: six
        // bytes for "db.X".
        QCOMPARE(set.payload, QByteArray("db.X\0\0", 6));
        answer = 0;
        m.view.OnForce(1);
        QVERIFY(forced.wait(5000));
        QCOMPARE(forced.last().at(0).toBool(), false);
        QCOMPARE(messages.errors, QStringList({ "force variable failed!", "force variable failed!" }));
    }

    void variableMonitorStart_data()
    {
        // The arguments are the folder of ladder.xml, the panel address and the scan period. If
        // the address is empty, the file has another name or no file was read, the program is
        // still started, but with an empty list.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("project file") << "/p/q/ladder.xml" << "192.168.1.5" << QStringList { "/p/q", "192.168.1.5", "500" };
        QTest::newRow("windows path") << "C:\\p\\ladder.xml" << "192.168.1.5" << QStringList { "C:\\p", "192.168.1.5", "500" };
        QTest::newRow("no address") << "/p/ladder.xml" << "" << QStringList();
        QTest::newRow("other file name") << "/p/main.xml" << "10.0.0.1" << QStringList();
        QTest::newRow("nothing read") << "" << "10.0.0.1" << QStringList();
    }

    void variableMonitorStart()
    {
        QFETCH(QString, path);
        QFETCH(QString, address);
        QFETCH(QStringList, arguments);
        QString program;
        // A value the document does not pass, so that an empty argument list can be told from a
        // launcher that was not called.
        QStringList given { "unset" };
        // Stands in for starting a process and records what would be started. It refers to local
        // variables, so it has to be taken out again before the test returns, which the call with
        // nullptr does.
        SetProcessLauncher([&](const QString &p, const QStringList &a) {
            program = p;
            given = a;
            return false;
        });
        CZQPLCDevDoc doc;
        doc.ladderPath = path;
        SetPanelAddress(address.toStdString());
        MonitorConfig().scanPeriod = 500;
        doc.OnRtdbMonitor();
        SetProcessLauncher(nullptr);
        QVERIFY(program.endsWith("/ZQMonitor"));
        QCOMPARE(given, arguments);
    }

    void monitorSetting()
    {
        RecordingMessages messages;
        DialogScript script;
        CZQPLCDevDoc doc;
        SetPanelAddress("10.1.1.1");
        MonitorConfig().scanPeriod = 1000;
        QString shownAddress, shownPeriod;
        auto answer = [&](const QString &address, const QString &period) {
            // Address and period are captured by value because the script runs later, when the
            // dialog opens and the parameters of answer() are gone. The other variables live as
            // long as the test and are captured by reference.
            script.on("Monitor Setting", [&, address, period](QDialog &d) {
                // Read before the new text is set, so these are the values the dialog itself had
                // filled in.
                shownAddress = d.findChild<QLineEdit *>("ctl_1022")->text();
                shownPeriod = d.findChild<QLineEdit *>("ctl_1023")->text();
                d.findChild<QLineEdit *>("ctl_1022")->setText(address);
                d.findChild<QLineEdit *>("ctl_1023")->setText(period);
                d.accept();
            });
        };
        answer("192.168.100.200.99", "250");
        doc.OnMonitorSetting();
        QCOMPARE(shownAddress, QStringLiteral("10.1.1.1"));
        QCOMPARE(shownPeriod, QStringLiteral("1000"));
        // Only the first 15 characters are kept, the length of the longest dotted IPv4 address, so
        // the trailing ".99" is lost.
        QCOMPARE(PanelAddress(), std::string("192.168.100.200"));
        QCOMPARE(MonitorConfig().scanPeriod, 250);
        answer("10.0.0.2", "fast");
        doc.OnMonitorSetting();
        QCOMPARE(messages.errors, QStringList { "Please enter an integer." });
        // The address typed was valid, but the period was refused, and then neither of the two is
        // stored.
        QCOMPARE(PanelAddress(), std::string("192.168.100.200"));
    }

    // The period typed into "Monitor Setting": a whole number of at least
    // the shortest pause is taken; anything else is refused with a message
    // and changes nothing.
    void monitorSettingPeriod_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("taken"); // -1: refused
        QTest::addColumn<QString>("message");
        const QString tooShort = "Scanning period is too short, must be at least 100 ms!";
        QTest::newRow("shortest") << "100" << 100 << QString();
        QTest::newRow("blanks around") << " 250 " << 250 << QString();
        QTest::newRow("one below the shortest") << "99" << -1 << tooShort;
        QTest::newRow("zero") << "0" << -1 << tooShort;
        QTest::newRow("negative") << "-1000" << -1 << tooShort;
        // 1e3 would be 1000 as a floating-point number, but only plain whole numbers are accepted,
        // so it gets the message for text and not the one for a short period.
        QTest::newRow("no number") << "1e3" << -1 << "Please enter an integer.";
    }

    void monitorSettingPeriod()
    {
        QFETCH(QString, typed);
        QFETCH(int, taken);
        QFETCH(QString, message);
        RecordingMessages messages;
        DialogScript script;
        CZQPLCDevDoc doc;
        // Differs from every number typed in the table, so an unchanged 700 proves that a refused
        // period was not stored.
        MonitorConfig().scanPeriod = 700;
        script.on("Monitor Setting", [&](QDialog &d) {
            d.findChild<QLineEdit *>("ctl_1023")->setText(typed);
            d.accept();
        });
        doc.OnMonitorSetting();
        QCOMPARE(MonitorConfig().scanPeriod, taken < 0 ? 700 : taken);
        QCOMPARE(messages.errors, message.isEmpty() ? QStringList() : QStringList { message });
    }
};

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLadderMonitor)
#include "tst_laddermonitor.moc"
