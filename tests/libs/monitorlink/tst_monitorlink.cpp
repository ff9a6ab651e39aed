// Monitor protocol client against a loopback fake panel: database blocks
// with their doubles, set-variable requests, rung states and the connection
// loop.
#include "fakepanel.h"
#include "monitorlink.h"
#include "rtdbfixture.h"

#include <QTest>

#include <cstring>
#include <deque>
#include <memory>
#include <sys/ioctl.h>

using namespace rtdbfixture;

namespace {

QByteArray le32(quint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    return QByteArray(x, 4);
}

// A double in the panel's order: the word with sign and exponent first.
QByteArray panelDouble(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    return le32(quint32(bits >> 32)) + le32(quint32(bits));
}

const QByteArray kDatabases = R"(<rtdb name="db1"><data name="s" type="short" init="1"/><data name="d" type="double"/>)"
                              R"(<datalias name="d" aliasname="e"/><data name="b" type="bit" length="1"/></rtdb>)"
                              R"(<rtdb name="empty"/><rtdb name="db2"><data name="l" type="long"/></rtdb>)";

// The blocks the fake panel sends: db1 13 bytes, db2 4 bytes.
QByteArray block1()
{
    return QByteArray("\x34\x12\0\0", 4) + panelDouble(1234.5) + QByteArray(1, char(0x80));
}
QByteArray block2()
{
    return le32(quint32(-7));
}

// Results reported by the connection loop, from its thread.
struct Recorder {
    std::mutex lock;
    std::condition_variable changed;
    QList<int> results;
    bool ended = false;

    void cycle(int r)
    {
        std::lock_guard<std::mutex> g(lock);
        results << r;
        changed.notify_all();
    }
    void end()
    {
        std::lock_guard<std::mutex> g(lock);
        ended = true;
        changed.notify_all();
    }
    bool waitFor(const std::function<bool()> &pred)
    {
        std::unique_lock<std::mutex> g(lock);
        return changed.wait_for(g, std::chrono::seconds(10), pred);
    }
    void start(monitor::Link &link, monitor::Link::Cycle cycle)
    {
        link.start(std::move(cycle), [this](int r) { this->cycle(r); }, [this] { end(); });
    }
};

monitor::LinkSettings localSettings(int scanPeriod, int receiveTimeout = 5)
{
    monitor::LinkSettings s;
    std::strcpy(s.address, "127.0.0.1");
    s.scanPeriod = scanPeriod;
    s.receiveTimeout = receiveTimeout;
    return s;
}

// A link polling rung "R" of section "S" (2 rows, 3 columns) every 5 ms
// on the panel's port, as the logic editor polls: the first cell's value of
// every good reply in turn; afterEachReply runs inside each cycle's
// exchange, once the reply is taken.
struct RungPoller {
    monitor::RungRequest req;
    Recorder rec;
    std::vector<int> values;
    // Last, so that its thread ends before what it fills goes.
    monitor::Link link;

    void start(int port, std::function<void()> afterEachReply = nullptr)
    {
        link.port = port;
        link.setVariableTimeout = 20;
        link.setSettings(localSettings(5));
        req.section = "S";
        req.rung = "R";
        req.rows = 2;
        req.columns = 3;
        rec.start(link, [this, afterEachReply](monitor::Link &l) {
            return l.exchange([&](monitor::Connection &c) {
                std::vector<uint8_t> got;
                const int r = c.readRungState(req, got, 20);
                if (r == monitor::Success)
                    values.push_back(monitor::rungCell(got, 2, 0, 0).value);
                if (afterEachReply)
                    afterEachReply();
                return r;
            });
        });
    }
    void stop()
    {
        link.stop();
        link.wait();
    }
};

// Bytes waiting in the receive queue of a socket.
int unread(int sock)
{
    int n = 0;
    return ::ioctl(sock, FIONREAD, &n) == 0 ? n : -1;
}

// Bytes sent on a socket that the peer has not yet acknowledged.
int unsent(int sock)
{
    int n = 0;
    return ::ioctl(sock, TIOCOUTQ, &n) == 0 ? n : -1;
}

// The five bytes a rung state's length counts beyond its status and cells,
// here bytes that look like the type of a rung state.
const QByteArray kTail(5, '\x09');

// A good rung state of 2 rows and 3 columns whose first cell holds value,
// with or without the five more bytes its length counts.
QByteArray rungReply(quint32 value, bool withTail)
{
    QByteArray cells(36, '\0');
    cells.replace(0, 4, le32(value));
    return FakePanel::frame(9, QByteArray(1, '\0') + cells + (withTail ? kTail : QByteArray()), 42);
}

monitor::RungRequest rungRequest()
{
    monitor::RungRequest req;
    req.section = "S";
    req.rung = "R";
    req.rows = 2;
    req.columns = 3;
    return req;
}

// Replies handed out in order, one per request; none when they run out.
struct Script {
    std::mutex lock;
    std::deque<FakeReply> replies;

    void push(FakeReply reply)
    {
        std::lock_guard<std::mutex> g(lock);
        replies.push_back(std::move(reply));
    }
    FakeReply next()
    {
        std::lock_guard<std::mutex> g(lock);
        if (replies.empty())
            return FakeReply();
        FakeReply r = replies.front();
        replies.pop_front();
        return r;
    }
};

} // namespace

class TestMonitorLink : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;

    // Loads the two databases and allocates their receive buffers.
    void loadDatabases()
    {
        rtdb_free_all();
        QVERIFY(writeFile(m_work.filePath("rtdb.xml"), rtdbXml(kDatabases)));
        QVERIFY(rtdb_load_xml(QFile::encodeName(m_work.filePath("rtdb.xml")).toStdString()));
        rtdb_alloc_receive_buffers();
    }

    static FakeReply blocks(const FakeRequest &r)
    {
        if (r.type == 1 && r.payload == QByteArray("db1", 4))
            return { FakePanel::frame(1, block1()) };
        if (r.type == 1 && r.payload == QByteArray("db2", 4))
            return { FakePanel::frame(1, block2()) };
        if (r.type == 3)
            return { FakePanel::frame(3, QByteArray(1, '\1')) };
        return { QByteArray(), true };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(m_work.path()));
    }

    void cleanup() { rtdb_free_all(); }

    void readsBlocksAndSwapsDoublesOnce()
    {
        loadDatabases();
        FakePanel panel(blocks);
        monitor::Link link;
        link.setSettings(localSettings(0));
        int sock = monitor::connectTo("127.0.0.1", panel.port());
        QVERIFY(sock >= 0);
        link.adopt(sock);
        for (int cycle = 0; cycle < 2; ++cycle) {
            QCOMPARE(monitor::pollDatabases(link), int(monitor::Success));
            QCOMPARE(text(rtdb_find_data("db1", "s")), QByteArray("4660"));
            QCOMPARE(text(rtdb_find_data("db1", "d")), QByteArray("1234.50"));
            QCOMPARE(text(rtdb_find_data("db1", "e")), QByteArray("1234.50"));
            QCOMPARE(text(rtdb_find_data("db1", "b")), QByteArray("1"));
            QCOMPARE(text(rtdb_find_data("db2", "l")), QByteArray("-7"));
        }
        link.adopt(-1);
        // The empty database is never asked for.
        const QList<FakeRequest> req = panel.requests();
        QCOMPARE(req.size(), 4);
        for (const FakeRequest &r : req)
            QCOMPARE(r.type, quint8(1));
        QCOMPARE(req[0].payload, QByteArray("db1", 4));
        QCOMPARE(req[1].payload, QByteArray("db2", 4));
    }

    // A failed read leaves every block as it was, also the one that had
    // arrived whole; nothing waits for the time-out.
    void failedReadsChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("reply2");
        QTest::addColumn<bool>("close");
        QTest::newRow("one byte short") << FakePanel::frame(1, block2().left(3)) << false;
        QTest::newRow("one byte long") << FakePanel::frame(1, block2() + 'x') << false;
        QTest::newRow("wrong type") << FakePanel::frame(2, block2()) << false;
        QTest::newRow("huge length") << FakePanel::frame(1, QByteArray(), 0x7fffffff) << false;
        QTest::newRow("closes inside the block") << FakePanel::frame(1, block2()).left(7) << true;
        QTest::newRow("closes inside the length") << FakePanel::frame(1, block2()).left(3) << true;
        QTest::newRow("closes without a reply") << QByteArray() << true;
    }

    void failedReadsChangeNothing()
    {
        QFETCH(QByteArray, reply2);
        QFETCH(bool, close);
        loadDatabases();
        FakePanel panel([&](const FakeRequest &r) -> FakeReply {
            if (r.payload == QByteArray("db2", 4))
                return { reply2, close };
            return blocks(r);
        });
        monitor::Link link;
        link.setSettings(localSettings(0, 60));
        int sock = monitor::connectTo("127.0.0.1", panel.port());
        QVERIFY(sock >= 0);
        link.adopt(sock);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(monitor::pollDatabases(link), int(monitor::CommunicationError));
        QVERIFY(clock.elapsed() < 30000);
        link.adopt(-1);
        QCOMPARE(text(rtdb_find_data("db1", "s")), QByteArray("1"));
        QCOMPARE(text(rtdb_find_data("db1", "d")), QByteArray("0.00"));
        QCOMPARE(text(rtdb_find_data("db2", "l")), QByteArray("0"));
    }

    void missingReceiveBuffer()
    {
        rtdb_free_all();
        QVERIFY(writeFile(m_work.filePath("rtdb.xml"), rtdbXml(kDatabases)));
        QVERIFY(rtdb_load_xml(QFile::encodeName(m_work.filePath("rtdb.xml")).toStdString()));
        FakePanel panel(blocks);
        monitor::Link link;
        link.adopt(monitor::connectTo("127.0.0.1", panel.port()));
        QCOMPARE(monitor::pollDatabases(link), int(monitor::SystemError));
        link.adopt(-1);
        QVERIFY(panel.requests().isEmpty());
    }

    void rungState_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QByteArray cells(360, '\0');
        cells.replace(78, 6, le32(0x01020304) + QByteArray("\x01\x00", 2));
        // The length counts five bytes beyond the status and the cells: a
        // panel sends them, or some of them, or stops after the cells. The
        // reply is complete with its cells either way.
        const QByteArray tail("\x11\x22\x33\x44\x55", 5);
        QTest::newRow("cells") << FakePanel::frame(9, QByteArray(1, '\0') + cells + tail) << int(monitor::Success);
        QTest::newRow("bytes after the cells cut short")
            << FakePanel::frame(9, QByteArray(1, '\0') + cells + tail.left(2), 366) << int(monitor::Success);
        QTest::newRow("status and cells only")
            << FakePanel::frame(9, QByteArray(1, '\0') + cells, 366) << int(monitor::Success);
        QTest::newRow("no such rung") << FakePanel::frame(9, QByteArray(1, '\1'), 366) << int(monitor::RungMissing);
        QTest::newRow("not running, cells never read") << FakePanel::frame(9, QByteArray(1, '\2'), 366) << int(monitor::RungNotRunning);
        QTest::newRow("other status") << FakePanel::frame(9, QByteArray(1, '\7'), 366) << int(monitor::SystemError);
        QTest::newRow("wrong type") << FakePanel::frame(8, QByteArray(1, '\0') + cells, 366) << int(monitor::CommunicationError);
        QTest::newRow("wrong length") << FakePanel::frame(9, QByteArray(1, '\0') + cells, 365) << int(monitor::CommunicationError);
        QTest::newRow("cells cut short") << FakePanel::frame(9, QByteArray(1, '\0') + cells.left(100), 366) << int(monitor::CommunicationError);
    }

    void rungState()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        // The fake closes after its reply, so a short reply ends at once.
        FakePanel panel([&](const FakeRequest &) { return FakeReply { reply, result != monitor::RungNotRunning }; });
        monitor::Connection connection;
        connection.adopt(monitor::connectTo("127.0.0.1", panel.port()));
        QVERIFY(connection.isOpen());
        monitor::RungRequest req;
        req.section = std::string(250, 'S');
        req.rung = "R1";
        req.rows = 6;
        req.columns = 10;
        std::vector<uint8_t> cells;
        QCOMPARE(connection.readRungState(req, cells, 20), result);
        connection.close();
        const QList<FakeRequest> sent = panel.requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].type, quint8(9));
        QCOMPARE(sent[0].payload, QByteArray(199, 'S') + '\0' + QByteArray("R1", 3) + le32(6) + le32(10));
        if (result == monitor::Success) {
            QCOMPARE(int(cells.size()), 360);
            monitor::RungCell c = monitor::rungCell(cells, 6, 1, 2);
            QCOMPARE(c.value, 0x01020304);
            QCOMPARE(int(c.powerIn), 1);
            QCOMPARE(int(c.powerOut), 0);
        }
    }

    // Replies read by their declared length keep the client in step: a
    // second rung state and a set-variable exchange on the same connection
    // get their own replies, not the bytes left over from the first one.
    void rungStatesInStep()
    {
        loadDatabases();
        QByteArray cells(6 * 2 * 3, '\0');
        int n = 0;
        FakePanel panel([&](const FakeRequest &r) {
            if (r.type == 3)
                return FakeReply { FakePanel::frame(3, "\x01") };
            QByteArray c = cells;
            c.replace(0, 4, le32(quint32(++n)));
            return FakeReply { FakePanel::frame(9, QByteArray(1, '\0') + c + QByteArray("\x09\x09\x09\x09\x09", 5)) };
        });
        RungPoller p;
        p.start(panel.port());
        QVERIFY(p.rec.waitFor([&] { return p.rec.results.size() >= 3; }));
        QCOMPARE(monitor::setDataValue(p.link, *rtdb_find_data("db1", "s")), 1);
        QVERIFY(p.rec.waitFor([&] { return p.rec.results.size() >= 5; }));
        p.stop();
        for (int r : p.rec.results)
            QCOMPARE(r, int(monitor::Success));
        QCOMPARE(panel.connections(), 1);
        for (size_t i = 0; i < p.values.size(); ++i)
            QCOMPARE(p.values[i], int(i + 1));
    }

    // Panels that send the five bytes the length counts beyond the status
    // and the cells, and panels that stop after the cells, over several
    // cycles on one connection with a set-variable exchange among them:
    // each reply is taken without waiting, and each exchange gets its own
    // reply, also when the five bytes (here bytes that look like a reply's
    // type) come late: after their reply was taken, in front of the next
    // reply, or split around it.
    void rungStatesOfEveryPanelStayInStep_data()
    {
        QTest::addColumn<int>("withReply"); // of the five bytes, sent with their reply
        QTest::addColumn<int>("late");      // how the others come: 0 never, 1 pushed once
                                            // the reply is taken, 2 in a send of their own
                                            // ahead of the next reply, 3 in front of it
        QTest::newRow("status and cells only") << 0 << 0;
        QTest::newRow("five more bytes with the reply") << 5 << 0;
        QTest::newRow("after the reply was taken") << 0 << 1;
        QTest::newRow("just before the next reply") << 0 << 2;
        QTest::newRow("in front of the next reply") << 0 << 3;
        QTest::newRow("two with the reply, three in front of the next") << 2 << 3;
    }

    void rungStatesOfEveryPanelStayInStep()
    {
        QFETCH(int, withReply);
        QFETCH(int, late);
        loadDatabases();
        const QByteArray tail(5, '\x09');
        std::mutex lock;
        QByteArray owedByPanel; // what the panel sends ahead of its next reply
        int n = 0;
        FakePanel panel([&](const FakeRequest &r) {
            std::lock_guard<std::mutex> g(lock);
            FakeReply reply;
            if (r.type == 3) {
                reply.bytes = FakePanel::frame(3, "\x01");
            } else {
                QByteArray c(6 * 2 * 3, '\0');
                c.replace(0, 4, le32(quint32(++n)));
                reply.bytes = FakePanel::frame(9, QByteArray(1, '\0') + c + tail.left(withReply), int(c.size()) + 6);
            }
            if (late == 2)
                reply.before = owedByPanel;
            else if (late == 3)
                reply.bytes.prepend(owedByPanel);
            owedByPanel = r.type == 9 && late >= 2 ? tail.mid(withReply) : QByteArray();
            return reply;
        });
        RungPoller p;
        QElapsedTimer clock;
        clock.start();
        p.start(panel.port(), [&] {
            if (late == 1)
                panel.push(tail);
        });
        QVERIFY(p.rec.waitFor([&] { return p.rec.results.size() >= 3; }));
        QCOMPARE(monitor::setDataValue(p.link, *rtdb_find_data("db1", "s")), 1);
        QVERIFY(p.rec.waitFor([&] { return p.rec.results.size() >= 6; }));
        p.stop();
        // No cycle waited for bytes that never came.
        QVERIFY(clock.elapsed() < 10000);
        for (int r : p.rec.results)
            QCOMPARE(r, int(monitor::Success));
        QCOMPARE(panel.connections(), 1);
        QVERIFY(p.values.size() >= 6);
        for (size_t i = 0; i < p.values.size(); ++i)
            QCOMPARE(p.values[i], int(i + 1));
        int sets = 0;
        for (const FakeRequest &r : panel.requests())
            sets += r.type == 3;
        QCOMPARE(sets, 1);
    }

    // A status reply is read as the client reads any rung state, its status
    // before its length: after a good reply of a panel that sends the five
    // more bytes its length counts, and of one that stops after the cells
    // (so that five bytes are owed), a status other than 0 gives its result
    // at once whatever the length counts, and a reply that ends with its
    // status gives its result at once as well. Either way the connection
    // stays in step: the next exchange gets its own reply.
    void statusRepliesAtOnce_data()
    {
        QTest::addColumn<bool>("withTail"); // the good reply before: five more bytes sent
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("rows");      // of the rung asked for, columns alike
        QTest::addColumn<int>("result");
        const struct {
            const char *name;
            QByteArray reply;
            int rows, result;
        } rows[] = {
            { "no such rung, length 1", FakePanel::frame(9, QByteArray(1, '\1')), 2, monitor::RungMissing },
            { "no such rung, length above the cells'", FakePanel::frame(9, QByteArray(1, '\1'), 0x64), 2,
              monitor::RungMissing },
            { "not running, length of another rung", FakePanel::frame(9, QByteArray(1, '\2'), 366), 2,
              monitor::RungNotRunning },
            { "other status, length 2", FakePanel::frame(9, QByteArray(1, '\7'), 2), 2, monitor::SystemError },
            { "0x0 rung, status 0 and length 1", FakePanel::frame(9, QByteArray(1, '\0')), 0,
              monitor::CommunicationError },
        };
        for (const auto &r : rows)
            for (bool withTail : { true, false })
                QTest::addRow("%s, %s", r.name, withTail ? "after five more bytes" : "after owed bytes")
                    << withTail << r.reply << r.rows << r.result;
    }

    void statusRepliesAtOnce()
    {
        QFETCH(bool, withTail);
        QFETCH(QByteArray, reply);
        QFETCH(int, rows);
        QFETCH(int, result);
        Script script;
        FakePanel panel([&](const FakeRequest &) { return script.next(); });
        monitor::Connection connection;
        connection.adopt(monitor::connectTo("127.0.0.1", panel.port()));
        QVERIFY(connection.isOpen());
        const monitor::RungRequest good = rungRequest();
        monitor::RungRequest asked = good;
        asked.rows = asked.columns = rows;
        std::vector<uint8_t> cells;
        script.push({ rungReply(1, withTail) });
        QCOMPARE(connection.readRungState(good, cells, 20), int(monitor::Success));
        QCOMPARE(connection.owed(), size_t(withTail ? 0 : 5));
        QElapsedTimer clock;
        clock.start();
        script.push({ reply });
        QCOMPARE(connection.readRungState(asked, cells, 20), result);
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY(connection.inStep());
        script.push({ rungReply(2, withTail) });
        QCOMPARE(connection.readRungState(good, cells, 20), int(monitor::Success));
        QCOMPARE(monitor::rungCell(cells, 2, 0, 0).value, 2);
        QVERIFY(clock.elapsed() < 10000);
    }

    // Every reply split in two at each of its byte boundaries, the second
    // part sent once the client has taken the first: after a reply that
    // left nothing owed, after one whose five more bytes never come, and
    // with those bytes coming in front of the reply (split as well). Each
    // exchange gets its own reply, a status reply included, and nothing
    // waits for bytes that are not sent.
    void splitRepliesAtEveryByte_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("owed"); // 0 nothing, 1 never sent, 2 sent in front
        for (const char *kind : { "cells and the five more bytes", "cells only", "no such rung, length 1",
                                  "no such rung, length above the cells'", "not running, full length",
                                  "other status, length 6", "status only of a 0x0 rung", "set variable",
                                  "database block" })
            for (int owed : { 0, 1, 2 }) {
                static const char *const owedBytes[] = { "nothing owed", "owed bytes never sent",
                                                         "owed bytes in front" };
                const QByteArray row = QByteArray(kind) + ", " + owedBytes[owed];
                QTest::newRow(row.constData()) << QString::fromLatin1(kind) << owed;
            }
    }

    void splitRepliesAtEveryByte()
    {
        QFETCH(QString, kind);
        QFETCH(int, owed);
        Script script;
        FakePanel panel([&](const FakeRequest &) { return script.next(); });
        monitor::Connection c;
        c.adopt(monitor::connectTo("127.0.0.1", panel.port()));
        QVERIFY(c.isOpen());
        panel.setDelivered([&] { return unread(c.socket()) == 0; });
        const monitor::RungRequest req = rungRequest();
        monitor::RungRequest empty = req;
        empty.rows = empty.columns = 0;
        rtdb_database_t db;
        db.name = "db1";
        db.block.assign(4, 0);
        db.receive.assign(4, 0);
        db.receiveAllocated = true;
        QElapsedTimer clock;
        clock.start();
        for (int split = 1;; ++split) {
            const quint32 value = 1000 + quint32(split);
            // The reply before: its five more bytes come with it, never, or
            // in front of the reply under test.
            script.push({ rungReply(value - 500, owed == 0) });
            std::vector<uint8_t> cells;
            QCOMPARE(c.readRungState(req, cells, 20), int(monitor::Success));
            QCOMPARE(monitor::rungCell(cells, 2, 0, 0).value, int(value - 500));
            QCOMPARE(c.owed(), size_t(owed == 0 ? 0 : 5));

            QByteArray reply;
            int expected = monitor::Success;
            if (kind.startsWith("cells")) {
                reply = rungReply(value, kind.contains("five"));
            } else if (kind == "no such rung, length 1") {
                reply = FakePanel::frame(9, QByteArray(1, '\1'));
                expected = monitor::RungMissing;
            } else if (kind.startsWith("no such rung")) {
                // The status comes before the length: what the length
                // counts beyond the cells is never waited for.
                reply = FakePanel::frame(9, QByteArray(1, '\1'), 0x64);
                expected = monitor::RungMissing;
            } else if (kind.startsWith("status only")) {
                // Of a 0x0 rung the length must count six bytes: a reply
                // that ends with its status is no rung state.
                reply = FakePanel::frame(9, QByteArray(1, '\0'));
                expected = monitor::CommunicationError;
            } else if (kind.startsWith("not running")) {
                reply = FakePanel::frame(9, QByteArray(1, '\2'), 42);
                expected = monitor::RungNotRunning;
            } else if (kind.startsWith("other status")) {
                reply = FakePanel::frame(9, QByteArray(1, '\7'), 6);
                expected = monitor::SystemError;
            } else if (kind == "set variable") {
                reply = FakePanel::frame(3, QByteArray(1, '\1'));
                expected = 1;
            } else {
                reply = FakePanel::frame(1, le32(value));
            }
            if (owed == 2)
                reply.prepend(kTail);
            if (split >= reply.size())
                break;
            script.push({ QByteArray(), false, QByteArray(), { reply.left(split), reply.mid(split) } });
            int result;
            if (kind == "set variable") {
                result = c.setVariable("db1.s", "\x05\x00", 2, RTDB_SHORT, 20);
            } else if (kind == "database block") {
                result = c.readDatabaseBlock(20, db);
                QCOMPARE(db.receive, std::vector<uint8_t>(reply.end() - 4, reply.end()));
            } else if (kind.startsWith("status only")) {
                result = c.readRungState(empty, cells, 20);
            } else {
                cells.clear();
                result = c.readRungState(req, cells, 20);
                if (result == monitor::Success)
                    QCOMPARE(monitor::rungCell(cells, 2, 0, 0).value, int(value));
            }
            QVERIFY2(result == expected, qPrintable(QStringLiteral("split after %1 bytes: %2").arg(split).arg(result)));
            QVERIFY(c.inStep());
        }
        QVERIFY(clock.elapsed() < 15000);
    }

    // A reply that had not come whole when its request timed out is owed;
    // when the rest comes late, in front of the next reply, the next
    // exchange drops it and reads its own reply.
    void lateRestOfATimedOutReply_data()
    {
        QTest::addColumn<bool>("withTail");
        QTest::newRow("rest of the cells and the five more bytes") << true;
        QTest::newRow("rest of the cells only") << false;
    }

    void lateRestOfATimedOutReply()
    {
        QFETCH(bool, withTail);
        Script script;
        FakePanel panel([&](const FakeRequest &) { return script.next(); });
        monitor::Connection c;
        c.adopt(monitor::connectTo("127.0.0.1", panel.port()));
        const monitor::RungRequest req = rungRequest();
        const QByteArray first = rungReply(1, withTail);
        script.push({ first.left(16) });
        std::vector<uint8_t> cells;
        QCOMPARE(c.readRungState(req, cells, 1), int(monitor::CommunicationError));
        QVERIFY(c.inStep());
        QCOMPARE(c.owed(), size_t(42 - 1 - 10));
        script.push({ QByteArray(), false, first.mid(16), { rungReply(2, true) } });
        QCOMPARE(c.readRungState(req, cells, 20), int(monitor::Success));
        QCOMPARE(monitor::rungCell(cells, 2, 0, 0).value, 2);
        // In step for the next one as well.
        script.push({ rungReply(3, false) });
        QCOMPARE(c.readRungState(req, cells, 20), int(monitor::Success));
        QCOMPARE(monitor::rungCell(cells, 2, 0, 0).value, 3);
        QCOMPARE(panel.requests().size(), 3);
    }

    // Where the place in the stream is lost, every later exchange fails at
    // once and sends nothing, so that no reply is taken for another's.
    void outOfStepSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("unasked"); // pushed after a good reply
        QTest::newRow("head of another type") << FakePanel::frame(1, QByteArray(42, '\0')) << QByteArray();
        QTest::newRow("length of no reply") << FakePanel::frame(9, QByteArray(50, '\0')) << QByteArray();
        QTest::newRow("bytes nobody asked for") << rungReply(1, true) << QByteArray("\x09\x00\x00\x00\x2a\x00", 6);
    }

    void outOfStepSendsNothing()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, unasked);
        loadDatabases();
        Script script;
        FakePanel panel([&](const FakeRequest &) { return script.next(); });
        monitor::Connection c;
        c.adopt(monitor::connectTo("127.0.0.1", panel.port()));
        const monitor::RungRequest req = rungRequest();
        script.push({ reply });
        std::vector<uint8_t> cells;
        const int first = c.readRungState(req, cells, 20);
        if (!unasked.isEmpty()) {
            QCOMPARE(first, int(monitor::Success));
            QVERIFY(panel.push(unasked));
            QVERIFY(panel.waitUntil([&] { return unread(c.socket()) == unasked.size(); }));
        } else {
            QCOMPARE(first, int(monitor::CommunicationError));
        }
        script.push({ rungReply(2, true) });
        QCOMPARE(c.readRungState(req, cells, 20), int(monitor::CommunicationError));
        QVERIFY(!c.inStep());
        QCOMPARE(c.setVariable("db1.s", "\x01\x00", 2, RTDB_SHORT, 20), 0);
        QCOMPARE(c.readDatabaseBlock(20, *rtdb_databases().front()), int(monitor::CommunicationError));
        c.close();
        QVERIFY(panel.waitUntil([&] { return !panel.serving(); }));
        QCOMPARE(panel.requests().size(), 1);
    }

    // Aborting ends at once a poll waiting on a panel that never answers
    // and a set-variable request waiting for its turn; the loop ends.
    void abortEndsEveryWait()
    {
        loadDatabases();
        FakePanel panel([](const FakeRequest &) { return FakeReply(); });
        monitor::Link link;
        link.port = panel.port();
        link.setSettings(localSettings(0, monitor::kDatabaseTimeout));
        Recorder rec;
        rec.start(link, monitor::pollDatabases);
        QVERIFY(panel.waitUntil([&] { return !panel.requests().isEmpty(); }));
        std::atomic<int> set { -1 };
        std::thread writer([&] { set = monitor::setDataValue(link, *rtdb_find_data("db1", "s")); });
        QElapsedTimer clock;
        clock.start();
        link.abort();
        link.wait();
        writer.join();
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(rec.ended);
        QCOMPARE(rec.results, QList<int> { monitor::CommunicationError });
        QCOMPARE(int(set), 0);
        QCOMPARE(link.socket(), -1);
        // A new run is not cut short.
        FakePanel answering(blocks);
        link.port = answering.port();
        Recorder again;
        again.start(link, monitor::pollDatabases);
        QVERIFY(again.waitFor([&] { return !again.results.isEmpty(); }));
        link.abort();
        link.wait();
        QCOMPARE(again.results.first(), int(monitor::Success));
    }

    // A panel that stops reading: a write larger than the socket queues
    // can hold waits in its send, and aborting ends that wait as well.
    void abortEndsAWaitingSend()
    {
        FakePanel panel([](const FakeRequest &) { return FakeReply(); });
        panel.setReading(false);
        monitor::Link link;
        link.adopt(monitor::connectTo("127.0.0.1", panel.port()));
        QVERIFY(link.socket() >= 0);
        const std::vector<uint8_t> value(32u << 20, 'v');
        std::mutex lock;
        std::condition_variable changed;
        int result = -1;
        std::thread writer([&] {
            const int r = link.setVariable("db.text", value.data(), value.size(), RTDB_STRING);
            std::lock_guard<std::mutex> g(lock);
            result = r;
            changed.notify_all();
        });
        // Sending has begun.
        QTRY_VERIFY_WITH_TIMEOUT(unsent(link.socket()) > 0, 10000);
        QElapsedTimer clock;
        clock.start();
        link.abort();
        bool ended;
        {
            std::unique_lock<std::mutex> g(lock);
            ended = changed.wait_for(g, std::chrono::seconds(5), [&] { return result >= 0; });
        }
        const qint64 took = clock.elapsed();
        // A send that did not end goes on once the panel reads again (and
        // closes on the oversized request), so that the writer can be joined.
        panel.setReading(true);
        writer.join();
        QVERIFY(ended);
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
        QCOMPARE(result, 0);
    }

    // Once aborted, the link sends nothing more until it starts again: a
    // write that comes late fails without reaching the panel.
    void abortedLinkSendsNothing()
    {
        FakePanel panel(blocks);
        monitor::Link link;
        link.adopt(monitor::connectTo("127.0.0.1", panel.port()));
        QVERIFY(panel.waitUntil([&] { return panel.connections() == 1; }));
        link.abort();
        QCOMPARE(link.setVariable("db1.s", "\x01\x00", 2, RTDB_SHORT), 0);
        // Closed, the connection has delivered all it carried.
        link.adopt(-1);
        QVERIFY(panel.waitUntil([&] { return !panel.serving(); }));
        QCOMPARE(panel.requests().size(), 0);
    }

    void setVariableReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("result");
        QTest::newRow("success") << FakePanel::frame(3, "\x01") << 1;
        QTest::newRow("refused") << FakePanel::frame(3, QByteArray(1, '\0')) << 0;
        QTest::newRow("wrong type") << FakePanel::frame(4, "\x01") << 0;
        QTest::newRow("wrong length") << FakePanel::frame(3, "\x01\x01") << 0;
        QTest::newRow("closed") << QByteArray() << 0;
    }

    // Runs the loop with an idle cycle so that the link holds a connection,
    // then sets variables over it.
    void setVariableReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, result);
        loadDatabases();
        FakePanel panel([&](const FakeRequest &) { return FakeReply { reply, reply.isEmpty() }; });
        monitor::Link link;
        link.port = panel.port();
        link.setVariableTimeout = 20;
        link.setSettings(localSettings(5));
        Recorder rec;
        rec.start(link, [](monitor::Link &) { return 0; });
        QVERIFY(rec.waitFor([&] { return !rec.results.isEmpty(); }));

        rtdb_data_t *d = rtdb_find_data("db1", "d");
        QVERIFY(rtdb_write_value_from_text(*d, "2.5"));
        QCOMPARE(monitor::setDataValue(link, *d), result);
        link.stop();
        link.wait();
        QVERIFY(rec.ended);
        QCOMPARE(link.socket(), -1);
        const QList<FakeRequest> sent = panel.requests();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].type, quint8(3));
        QCOMPARE(sent[0].payload, QByteArray("db1.d", 6) + panelDouble(2.5));
    }

    void setVariableOfABit()
    {
        loadDatabases();
        FakePanel panel(blocks);
        monitor::Link link;
        link.port = panel.port();
        link.setSettings(localSettings(5));
        // Without a connection nothing is sent.
        QCOMPARE(monitor::setDataValue(link, *rtdb_find_data("db1", "b")), 0);
        Recorder rec;
        rec.start(link, [](monitor::Link &) { return 0; });
        QVERIFY(rec.waitFor([&] { return !rec.results.isEmpty(); }));
        QVERIFY(rtdb_write_value_from_text(*rtdb_find_data("db1", "b"), "1"));
        QCOMPARE(monitor::setDataValue(link, *rtdb_find_data("db1", "b")), 1);
        QCOMPARE(monitor::setDataValue(link, *rtdb_find_data("db1", "s")), 1);
        link.stop();
        link.wait();
        const QList<FakeRequest> sent = panel.requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].payload, QByteArray("db1.b\0\x01", 7));
        QCOMPARE(sent[1].payload, QByteArray("db1.s\0\x01\0", 8));
    }

    void loopWithoutPanel()
    {
        int freePort;
        {
            FakePanel probe([](const FakeRequest &) { return FakeReply(); });
            freePort = probe.port();
        }
        monitor::Link link;
        link.port = freePort;
        link.setSettings(localSettings(0));
        Recorder rec;
        int cycles = 0;
        rec.start(link, [&](monitor::Link &) { ++cycles; return 0; });
        QVERIFY(rec.waitFor([&] { return rec.results.size() >= 3; }));
        link.stop();
        link.wait();
        QVERIFY(rec.ended);
        QCOMPARE(cycles, 0);
        for (int r : rec.results)
            QCOMPARE(r, int(monitor::NoConnection));
    }

    // The connection stays open across good cycles and is rebuilt after a
    // failed one.
    void loopKeepsAndRebuildsTheConnection()
    {
        loadDatabases();
        FakePanel panel(blocks);
        monitor::Link link;
        link.port = panel.port();
        link.setSettings(localSettings(0));
        Recorder rec;
        std::atomic<int> calls { 0 };
        rec.start(link, [&](monitor::Link &l) {
            int n = ++calls;
            return n == 3 ? int(monitor::CommunicationError) : monitor::pollDatabases(l);
        });
        QVERIFY(rec.waitFor([&] { return rec.results.size() >= 6; }));
        link.stop();
        link.wait();
        QVERIFY(rec.ended);
        QCOMPARE(rec.results.mid(0, 4), (QList<int> { 0, 0, 2, 0 }));
        QVERIFY(panel.waitUntil([&] { return panel.connections() == 2; }));
        QCOMPARE(text(rtdb_find_data("db1", "d")), QByteArray("1234.50"));
        QCOMPARE(link.socket(), -1);
    }

    // Set-variable requests from another thread never break into a poll
    // exchange on the shared connection.
    void setVariableDuringPolling()
    {
        loadDatabases();
        FakePanel panel(blocks);
        monitor::Link link;
        link.port = panel.port();
        link.setSettings(localSettings(0));
        Recorder rec;
        rec.start(link, monitor::pollDatabases);
        QVERIFY(rec.waitFor([&] { return !rec.results.isEmpty(); }));
        rtdb_data_t *d = rtdb_find_data("db1", "d");
        int ok = 0;
        for (int i = 0; i < 50; ++i)
            ok += monitor::setDataValue(link, *d);
        link.stop();
        link.wait();
        QCOMPARE(ok, 50);
        for (int r : rec.results)
            QCOMPARE(r, 0);
        QCOMPARE(panel.connections(), 1);
        int sets = 0;
        for (const FakeRequest &r : panel.requests()) {
            QVERIFY(r.type == 1 || r.type == 3);
            if (r.type == 3) {
                ++sets;
                QCOMPARE(r.payload, QByteArray("db1.d", 6) + panelDouble(1234.5));
            }
        }
        QCOMPARE(sets, 50);
    }

    // A start while an exchange of the run before is in progress: the
    // abort it makes reaches that exchange, however late it comes to wait
    // on the connection, so that it fails without sending.
    void startCutsShortAnExchangeInProgress()
    {
        FakePanel panel([](const FakeRequest &) { return FakeReply(); });
        monitor::Link link;
        link.port = panel.port();
        link.setVariableTimeout = 30;
        monitor::LinkSettings s = localSettings(5);
        s.running = 1;
        link.setSettings(s);
        link.adopt(monitor::connectTo("127.0.0.1", panel.port()));
        QVERIFY(link.socket() >= 0);
        std::atomic<bool> entered { false };
        std::atomic<int> result { -1 };
        QElapsedTimer clock;
        std::atomic<qint64> took { -1 };
        std::thread writer([&] {
            result = link.exchange([&](monitor::Connection &c) {
                entered = true;
                // Comes to its wait once the start has stopped the run.
                while (link.isRunning())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return c.setVariable("db1.s", "\x01\x00", 2, RTDB_SHORT, link.setVariableTimeout);
            }, 0);
            took = clock.elapsed();
        });
        Recorder rec;
        const auto end = [&] {
            link.abort();
            writer.join();
            link.wait();
        };
        const std::unique_ptr<void, std::function<void(void *)>> ending(&link, [&](void *) {
            if (writer.joinable())
                end();
        });
        QTRY_VERIFY(entered.load());
        clock.start();
        rec.start(link, [](monitor::Link &) { return 0; });
        QTRY_VERIFY_WITH_TIMEOUT(took >= 0, 5000);
        end();
        QCOMPARE(result.load(), 0);
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
        for (const FakeRequest &r : panel.requests())
            QVERIFY(r.type != 3);
    }

    // The scan period as typed into either tool's settings.
    void scanPeriodText_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("period");
        QTest::addColumn<QByteArray>("refusal"); // empty: taken
        const QByteArray tooShort = monitor::kScanPeriodTooShort;
        const QByteArray notAnInteger = monitor::kNotAnInteger;
        QTest::newRow("shortest") << QByteArray("100") << 100 << QByteArray();
        QTest::newRow("default") << QByteArray("1000") << 1000 << QByteArray();
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647 << QByteArray();
        QTest::newRow("plus sign") << QByteArray("+150") << 150 << QByteArray();
        QTest::newRow("leading zeros") << QByteArray("000250") << 250 << QByteArray();
        QTest::newRow("blanks around") << QByteArray(" \t250 \r\n") << 250 << QByteArray();
        QTest::newRow("full-width and no-break spaces") << QByteArray("\xE3\x80\x80" "150\xC2\xA0") << 150 << QByteArray();
        QTest::newRow("one below the shortest") << QByteArray("99") << 99 << tooShort;
        QTest::newRow("zero") << QByteArray("0") << 0 << tooShort;
        QTest::newRow("negative zero") << QByteArray("-0") << 0 << tooShort;
        QTest::newRow("negative") << QByteArray("-1000") << -1000 << tooShort;
        QTest::newRow("lowest") << QByteArray("-2147483648") << int(INT32_MIN) << tooShort;
        QTest::newRow("beyond the largest") << QByteArray("2147483648") << 0 << notAnInteger;
        QTest::newRow("beyond the lowest") << QByteArray("-2147483649") << 0 << notAnInteger;
        QTest::newRow("far beyond") << QByteArray("99999999999999999999999") << 0 << notAnInteger;
        QTest::newRow("empty") << QByteArray() << 0 << notAnInteger;
        QTest::newRow("blanks only") << QByteArray("  ") << 0 << notAnInteger;
        QTest::newRow("a sign alone") << QByteArray(" - ") << 0 << notAnInteger;
        QTest::newRow("two signs") << QByteArray("+-150") << 0 << notAnInteger;
        QTest::newRow("blank inside") << QByteArray("1 50") << 0 << notAnInteger;
        QTest::newRow("blank after the sign") << QByteArray("- 150") << 0 << notAnInteger;
        QTest::newRow("unit") << QByteArray("150ms") << 0 << notAnInteger;
        QTest::newRow("fraction") << QByteArray("150.5") << 0 << notAnInteger;
        QTest::newRow("exponent") << QByteArray("1e3") << 0 << notAnInteger;
        QTest::newRow("hexadecimal") << QByteArray("0x100") << 0 << notAnInteger;
        QTest::newRow("full-width digits") << QByteArray("\xEF\xBC\x91\xEF\xBC\x95\xEF\xBC\x90") << 0 << notAnInteger;
        QTest::newRow("zero byte inside") << QByteArray("15\0" "0", 4) << 0 << notAnInteger;
    }

    void scanPeriodText()
    {
        QFETCH(QByteArray, typed);
        QFETCH(int, period);
        QFETCH(QByteArray, refusal);
        const monitor::ScanPeriodText read = monitor::readScanPeriod(typed.toStdString());
        QCOMPARE(read.period, period);
        QCOMPARE(QByteArray(read.refusal), refusal);
    }

    void stopEndsALongPause()
    {
        monitor::Link link;
        link.port = 1; // nothing listens there
        link.setSettings(localSettings(600000));
        Recorder rec;
        rec.start(link, [](monitor::Link &) { return 0; });
        QVERIFY(rec.waitFor([&] { return !rec.results.isEmpty(); }));
        QElapsedTimer clock;
        clock.start();
        link.stop();
        link.wait();
        QVERIFY(rec.ended);
        QVERIFY(clock.elapsed() < 30000);
    }
};

QTEST_GUILESS_MAIN(TestMonitorLink)
#include "tst_monitorlink.moc"
