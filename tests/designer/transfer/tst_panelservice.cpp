// The panel service client against a fake panel on 127.0.0.1.

#include "fakepanel.h"
#include "panelservice.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

// The size is given explicitly so zero bytes survive: bytes("ABC\0", 4) keeps all four, where a
// string built from the bare literal would end at the first zero.
std::string bytes(const char *data, size_t size)
{
    return std::string(data, size);
}

// Most significant byte first, as the sizes and counts in the panel's replies are written: 204
// becomes 00 00 00 CC.
std::string be32(uint32_t v)
{
    return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
}

} // namespace

// Calls the client's blocking functions against a fresh FakePanel for each data row. Without a
// script the fake answers by itself; script() makes it send exact bytes and then close or fall
// silent. The expected results follow one scheme: 0 for success, 1 when no connection is made, 2
// when the exchange is refused or breaks off, 3 when the local file cannot be used. What the fake
// recorded (events, uploads, clock frames) shows the other side of a call.
class TestPanelService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void packString_data();
    void packString();

    void modelQuery_data();
    void modelQuery();

    void putFile_data();
    void putFile();
    void putSendsNameFolderFlagPasswordAndContent();
    void putOfEmptyOrMissingFileMakesNoConnection();

    void getFile_data();
    void getFile();
    void getIntoUnwritablePlaceIsSystemError();

    void probe_data();
    void probe();

    void monitorKeepsConnectionWhilePollsSucceed();
    void monitorFailureClosesAndNextPollReconnects_data();
    void monitorFailureClosesAndNextPollReconnects();

    void setTimeSendsLittleEndianSeconds();
    void setTimeRefusal_data();
    void setTimeRefusal();

    void noListenerIsNoConnection();
    void silentPanelEndsAfterReceiveLimit();
    void cancelEndsWaitAtOnce();

private:
    QString writeFile(const QString &name, const QByteArray &content);

    FakePanel *m_panel = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

// Qt Test runs this before every test function and every data row, so a script or event log never
// carries over. The client functions take an address but no port; the ports and time limits come
// from these process-wide settings, so the panel has to exist before they are set.
void TestPanelService::init()
{
    m_panel = new FakePanel;
    m_dir = new QTemporaryDir;
    setPanelServiceSettings(m_panel->settings());
}

// Runs after a failed row too. The settings go back to their defaults because they would otherwise
// still hold the ports of the panel just deleted.
void TestPanelService::cleanup()
{
    delete m_panel;
    m_panel = nullptr;
    delete m_dir;
    m_dir = nullptr;
    setPanelServiceSettings(PanelServiceSettings());
}

// Puts a file into the test's temporary folder and returns its full path. QFile closes on return,
// so the content is on disk before a caller passes the path on. A failure ends the program through
// qFatal, since QVERIFY cannot be used in a function that returns a value.
QString TestPanelService::writeFile(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A packed string is a four-byte big-endian count, the text and a zero byte. The count includes
// the zero, so "abc" has count 4 and takes 8 bytes in all, five more than its length.
void TestPanelService::packString_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("packed");

    QTest::newRow("text") << 64 << QByteArray("abc") << 8 << QByteArray("\0\0\0\4abc\0", 8);
    QTest::newRow("empty") << 64 << QByteArray("") << 5 << QByteArray("\0\0\0\1\0", 5);
    // Capacity 8 leaves 8 - 5 = 3 characters, so "abcdef" is packed just as "abc" would be, with
    // the count matching the shortened text.
    QTest::newRow("cut to capacity - 5") << 8 << QByteArray("abcdef") << 8 << QByteArray("\0\0\0\4abc\0", 8);
    QTest::newRow("room for the zero only") << 5 << QByteArray("abc") << 5 << QByteArray("\0\0\0\1\0", 5);
    // Four bytes could hold the count but not the zero, so the result is 0 and the buffer stays
    // untouched.
    QTest::newRow("capacity 4") << 4 << QByteArray("abc") << 0 << QByteArray();
}

void TestPanelService::packString()
{
    QFETCH(int, capacity);
    QFETCH(QByteArray, text);
    QFETCH(int, size);
    QFETCH(QByteArray, packed);

    // Four guard bytes follow the stated capacity. A write past the limit changes a 0x55 there and
    // is seen by the last comparison, while still landing inside the allocation.
    QByteArray buffer(capacity + 4, '\x55');
    QCOMPARE(net_pack_string(buffer.data(), capacity, text.constData()), size);
    QCOMPARE(buffer.left(size), packed);
    // Nothing is written past the string (nor anything at all for 0).
    QCOMPARE(buffer.mid(size), QByteArray(buffer.size() - size, '\x55'));
}

// A reply is a type byte, a four-byte length, then a four-byte count and the name with its zero.
// `scripted` is a column of its own because an empty reply is also a script: in the "silence" row
// the fake must send nothing rather than its usual answer.
void TestPanelService::modelQuery_data()
{
    QTest::addColumn<bool>("scripted");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("model");

    QTest::newRow("model") << false << QByteArray() << 0 << 128 << 0 << QByteArray("PF-T7");
    // The type and length of the reply header are not examined.
    const std::string odd = std::string("\x09", 1) + be32(0) + be32(4) + bytes("ABC\0", 4);
    QTest::newRow("any header") << true << QByteArray::fromStdString(odd) << 0 << 128 << 0 << QByteArray("ABC");
    // The name of 200 bytes does not fit the buffer of 128, which fails the query instead of
    // cutting the name. The length 204 is the count's 4 bytes plus the 200.
    const std::string large = std::string("\x01", 1) + be32(204) + be32(200) + std::string(200, 'x');
    QTest::newRow("longer than the buffer") << true << QByteArray::fromStdString(large) << 0 << 128 << 2
                                            << QByteArray();
    // Ten bytes are announced and three arrive before the connection closes.
    const std::string truncated = std::string("\x01", 1) + be32(14) + be32(10) + "abc";
    QTest::newRow("closed mid-name") << true << QByteArray::fromStdString(truncated) << 0 << 128 << 2
                                     << QByteArray();
    QTest::newRow("closed mid-header") << true << QByteArray("\x01\x00", 2) << 0 << 128 << 2 << QByteArray();
    // The connection stays open here, so only the receive limit can end the wait. The enum value
    // travels as int and is cast back in modelQuery().
    QTest::newRow("silence") << true << QByteArray() << int(FakePanel::SilentAfter) << 128 << 2 << QByteArray();
}

void TestPanelService::modelQuery()
{
    QFETCH(bool, scripted);
    QFETCH(QByteArray, reply);
    QFETCH(int, after);
    QFETCH(int, capacity);
    QFETCH(int, result);
    QFETCH(QByteArray, model);

    if (scripted)
        m_panel->script(FakePanel::FileService, reply.toStdString(), FakePanel::After(after));
    QByteArray buffer(capacity, '\0');
    QCOMPARE(net_query_hmi_type("127.0.0.1", buffer.data(), capacity), result);
    // The buffer is compared on success only; what a failed query leaves in it is not laid down
    // here.
    if (result == 0)
        QCOMPARE(QByteArray(buffer.constData()), model);
}

// The reply is a type byte, a four-byte big-endian length and the status. Success needs both
// length 1 and status 1: the row "length 2" carries a 1 as its first status byte and still fails.
void TestPanelService::putFile_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("result");

    QTest::newRow("status 1") << QByteArray("\x02\0\0\0\x01\x01", 6) << 0 << 0;
    QTest::newRow("refused") << QByteArray("\x02\0\0\0\x01\x00", 6) << 0 << 2;
    QTest::newRow("length 2") << QByteArray("\x02\0\0\0\x02\x01\x01", 7) << 0 << 2;
    QTest::newRow("closed without reply") << QByteArray() << 0 << 2;
    QTest::newRow("closed mid-header") << QByteArray("\x02\0\0", 3) << 0 << 2;
    QTest::newRow("closed before the status") << QByteArray("\x02\0\0\0\x01", 5) << 0 << 2;
    QTest::newRow("silence") << QByteArray() << int(FakePanel::SilentAfter) << 2;
}

void TestPanelService::putFile()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, after);
    QFETCH(int, result);

    // The file must not be empty, or the call would return 3 before it connects and the scripted
    // reply would never be used.
    const QString path = writeFile(QStringLiteral("package.zqp"), QByteArray("package"));
    m_panel->script(FakePanel::FileService, reply.toStdString(), FakePanel::After(after));
    QCOMPARE(net_put_file(path.toUtf8().constData(), "zqupdate.zqp", "/tmp", "127.0.0.1", 2, ""), result);
    // The fake records one upload in every row, so the rows differ by the answer alone and not by
    // what was sent.
    QCOMPARE(m_panel->puts().size(), size_t(1));
}

void TestPanelService::putSendsNameFolderFlagPasswordAndContent()
{
    // Three pieces of 1024 bytes and a short one.
    QByteArray content;
    // 3500 is 3 * 1024 + 428. The very first byte is zero and more zeros follow, so content
    // handled as a C string would arrive cut short.
    for (int i = 0; i < 3500; ++i)
        content.append(char(i * 7));
    const QString path = writeFile(QStringLiteral("big.bin"), content);

    // No script is set, so the fake accepts both uploads and keeps what it received for the checks
    // below.
    QCOMPARE(net_put_file(path.toUtf8().constData(), "zqupdate.zqp", "/tmp", "127.0.0.1", 2, "s3cret"), 0);
    QCOMPARE(net_put_file(path.toUtf8().constData(), "killprog.zqp", "/tmp", "127.0.0.1", 2, ""), 0);

    const std::vector<FakePanel::Put> puts = m_panel->puts();
    QCOMPARE(puts.size(), size_t(2));
    QCOMPARE(puts[0].name, std::string("zqupdate.zqp"));
    QCOMPARE(puts[0].folder, std::string("/tmp"));
    QCOMPARE(puts[0].flag, 2);
    QCOMPARE(puts[0].password, std::string("s3cret"));
    QCOMPARE(QByteArray::fromStdString(puts[0].content), content);
    // An empty password still travels: count 1 and the zero byte.
    QCOMPARE(puts[1].name, std::string("killprog.zqp"));
    QCOMPARE(puts[1].password, std::string());
}

// Both cases give 3, the result for a local file that cannot be used, and it is decided before the
// panel is contacted.
void TestPanelService::putOfEmptyOrMissingFileMakesNoConnection()
{
    const QString empty = writeFile(QStringLiteral("empty.zqp"), QByteArray());
    QCOMPARE(net_put_file(empty.toUtf8().constData(), "zqupdate.zqp", "/tmp", "127.0.0.1", 2, ""), 3);
    const QString missing = m_dir->filePath(QStringLiteral("missing.zqp"));
    QCOMPARE(net_put_file(missing.toUtf8().constData(), "zqupdate.zqp", "/tmp", "127.0.0.1", 2, ""), 3);
    // A connection would have shown as an event after the probe below.
    QCOMPARE(net_probe_status("127.0.0.1"), 0);
    QCOMPARE(m_panel->events(), std::vector<std::string> { "probe" });
}

// Most rows either let the fake serve `content` or replace its answer with `reply`, which holds
// the five-byte header, a status byte, a four-byte big-endian size and then the content.
void TestPanelService::getFile_data()
{
    QTest::addColumn<bool>("onPanel");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    // What the local file holds afterwards; "<missing>" for none. A file
    // "earlier" stands under the name before the fetch when `earlier`.
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<QByteArray>("local");
    // What the failure says: refused, bytes received of those announced.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("received");
    QTest::addColumn<int>("expected");

    QByteArray large;
    for (int i = 0; i < 2500; ++i)
        large.append(char(i));
    const QByteArray none("<missing>");
    QTest::newRow("file") << true << large << QByteArray() << 0 << false << large << false << 2500 << 2500;
    QTest::newRow("file over an earlier one") << true << large << QByteArray() << 0 << true << large << false << 2500
                                              << 2500;
    // An empty file on the panel is a success and leaves an empty local file, which the test tells
    // apart from no file at all.
    QTest::newRow("size 0") << true << QByteArray() << QByteArray() << 0 << false << QByteArray() << false << 0 << 0;
    // Nothing is stored on the fake under the requested name, so it refuses by itself. This is the
    // one row where `refused` is set; broken or malformed replies also give 2 but leave it false.
    QTest::newRow("refused") << false << QByteArray() << QByteArray() << 2 << false << none << true << 0 << 0;
    // A fetch that breaks off leaves no part of the file, and the file
    // that stood under the name as it was. Every byte that came is counted,
    // wherever in a piece of the content the panel stops.
    const std::string partial = std::string("\x03\0\0\0\x01\x01", 6) + be32(3000) + std::string(1034, 'p');
    QTest::newRow("closed mid-content") << true << QByteArray() << QByteArray::fromStdString(partial) << 2 << false
                                        << none << false << 1034 << 3000;
    QTest::newRow("closed mid-content over an earlier one")
            << true << QByteArray() << QByteArray::fromStdString(partial) << 2 << true << QByteArray("earlier")
            << false << 1034 << 3000;
    // The stops lie on both sides of 1024, just short of 2048, far into the content and one byte
    // before its end. `received` must equal the bytes sent each time, not a multiple of some piece
    // size.
    for (const int sent : { 1, 1023, 1024, 1025, 2047, 20000, 56207 }) {
        const std::string stops = std::string("\x03\0\0\0\x01\x01", 6) + be32(56208) + std::string(size_t(sent), 's');
        QTest::addRow("stops after %d of 56208 bytes", sent)
                << true << QByteArray() << QByteArray::fromStdString(stops) << 2 << false << none << false << sent
                << 56208;
    }
    // The size arrived, so `expected` is known although no content byte came. In the next row only
    // one of the four size bytes arrives and `expected` stays 0.
    QTest::newRow("stops before the content")
            << true << QByteArray() << QByteArray::fromStdString(std::string("\x03\0\0\0\x01\x01", 6) + be32(56208))
            << 2 << false << none << false << 0 << 56208;
    QTest::newRow("closed before the size") << true << QByteArray() << QByteArray("\x03\0\0\0\x01\x01\0", 7) << 2
                                            << false << none << false << 0 << 0;
    QTest::newRow("length 2") << true << QByteArray() << QByteArray("\x03\0\0\0\x02\x01\x01", 7) << 2 << false
                              << none << false << 0 << 0;
}

void TestPanelService::getFile()
{
    QFETCH(bool, onPanel);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    QFETCH(bool, earlier);
    QFETCH(QByteArray, local);
    QFETCH(bool, refused);
    QFETCH(int, received);
    QFETCH(int, expected);

    if (onPanel)
        m_panel->setPanelFile("/home/app/version", content.toStdString());
    // Here an empty reply means no script: the fake then serves its stored file or refuses.
    if (!reply.isEmpty())
        m_panel->script(FakePanel::FileService, reply.toStdString());
    const QString path = m_dir->filePath(QStringLiteral("version"));
    if (earlier) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("earlier") == 7);
    }
    TransferFailure failure;
    // Preset to a value the call must replace; the comparison with 0 below proves that the field
    // is written even when nothing failed locally.
    failure.localError = -1;
    QCOMPARE(net_get_file("/home/app/version", path.toUtf8().constData(), "127.0.0.1", &failure), result);
    QCOMPARE(m_panel->events(), std::vector<std::string> { "get /home/app/version" });
    QFile file(path);
    // A file that cannot be opened is turned into the marker text, so one comparison covers
    // content, an empty file and absence.
    QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>"), local);
    QCOMPARE(failure.refused, refused);
    QCOMPARE(failure.localError, 0);
    QCOMPARE(int(failure.received), received);
    QCOMPARE(int(failure.expected), expected);
    // Nothing but the file itself is left in the folder.
    const QStringList names = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed as well, so a leftover under a dot name would fail the row too. The
    // names found become the failure message.
    QVERIFY2(names.size() == (local == "<missing>" ? 0 : 1), qPrintable(names.join(QLatin1Char(' '))));
}

// The folder in the path does not exist, so creating the local file fails for any user, root
// included. The cause is handed back as an errno value in localError.
void TestPanelService::getIntoUnwritablePlaceIsSystemError()
{
    m_panel->setPanelFile("/home/app/version", "OrVane V1.0\n20240101\n");
    const QString path = m_dir->filePath(QStringLiteral("no/such/folder/version"));
    TransferFailure failure;
    QCOMPARE(net_get_file("/home/app/version", path.toUtf8().constData(), "127.0.0.1", &failure), 3);
    QCOMPARE(failure.localError, ENOENT);
    // The failure argument may be left out; the result is the same.
    QCOMPARE(net_get_file("/home/app/version", path.toUtf8().constData(), "127.0.0.1"), 3);
}

// Only the type byte decides. The row with length 7 and no payload succeeds, so the client does
// not wait for anything after the five-byte header.
void TestPanelService::probe_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");

    QTest::newRow("type 2") << QByteArray("\x02\0\0\0\x01\0", 6) << 0;
    QTest::newRow("type 2, any length, no payload") << QByteArray("\x02\0\0\0\x07", 5) << 0;
    QTest::newRow("type 3") << QByteArray("\x03\0\0\0\x01\0", 6) << 2;
    // The connection was made and closed without an answer, which gives 2 and not 1.
    QTest::newRow("no reply") << QByteArray() << 2;
    QTest::newRow("half a header") << QByteArray("\x02\0", 2) << 2;
}

void TestPanelService::probe()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, result);

    m_panel->script(FakePanel::ProbeService, reply.toStdString());
    QCOMPARE(net_probe_status("127.0.0.1"), result);
}

void TestPanelService::monitorKeepsConnectionWhilePollsSucceed()
{
    // Zero stands for no connection. The first poll connects and stores the connection here, and
    // later polls reuse it until a failure or net_monitor_close() sets it back to zero.
    int connection = 0;
    uint32_t values[6] = {};
    QCOMPARE(net_monitor_poll("127.0.0.1", &connection, values), 0);
    QVERIFY(connection > 0);
    // The values the fake reports when no other monitor reply is set.
    const uint32_t expected[6] = { 65536, 32768, 32768, 2048, 123, 5 };
    QVERIFY(std::memcmp(values, expected, sizeof values) == 0);

    m_panel->setMonitorReply(1, { { 0x01020304u, 2, 3, 4, 0, 1000 } });
    const int first = connection;
    QCOMPARE(net_monitor_poll("127.0.0.1", &connection, values), 0);
    QCOMPARE(connection, first);
    // All four bytes differ, so a value read in the wrong byte order could not pass.
    QCOMPARE(values[0], 0x01020304u);
    QCOMPARE(values[5], 1000u);
    QCOMPARE(m_panel->monitorConnections(), 1);

    net_monitor_close(&connection);
    QCOMPARE(connection, 0);
    // The close reaches the fake in its own time, so the event log is compared only after the
    // third event has arrived.
    QVERIFY(m_panel->waitForEvents(3));
    QCOMPARE(m_panel->events(), (std::vector<std::string> { "poll", "poll", "close monitor" }));
    // Closing twice does nothing.
    net_monitor_close(&connection);
}

// A good reply has length 25 (0x19): one status byte and six four-byte values. Each row breaks one
// part of that: no values, a zero status, a length one short, or an end after two value bytes.
void TestPanelService::monitorFailureClosesAndNextPollReconnects_data()
{
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("length 1") << QByteArray("\x01\0\0\0\x01\x01", 6);
    std::string invalid = std::string("\x01\0\0\0\x19", 5) + std::string(25, '\0');
    QTest::newRow("status 0") << QByteArray::fromStdString(invalid);
    QTest::newRow("length 24") << QByteArray("\x01\0\0\0\x18", 5);
    QTest::newRow("closed mid-values") << QByteArray("\x01\0\0\0\x19\x01\x00\x00", 8);
}

void TestPanelService::monitorFailureClosesAndNextPollReconnects()
{
    QFETCH(QByteArray, reply);

    int connection = 0;
    // The nines show that a failed poll leaves the caller's value alone: values[0] is still 9
    // after it.
    uint32_t values[6] = { 9, 9, 9, 9, 9, 9 };
    m_panel->script(FakePanel::MonitorService, reply.toStdString());
    QCOMPARE(net_monitor_poll("127.0.0.1", &connection, values), 2);
    QCOMPARE(connection, 0);
    QCOMPARE(values[0], 9u);

    // The script served one exchange only, so this poll gets the fake's normal answer. It has to
    // connect anew because the failed poll set the connection to zero, hence two connections in
    // the count.
    QCOMPARE(net_monitor_poll("127.0.0.1", &connection, values), 0);
    QVERIFY(connection > 0);
    QCOMPARE(values[0], 65536u);
    QCOMPARE(m_panel->monitorConnections(), 2);
    net_monitor_close(&connection);
}

void TestPanelService::setTimeSendsLittleEndianSeconds()
{
    // Read before and after the call, so the time sent can be bounded without knowing the exact
    // moment.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    QCOMPARE(net_set_time("127.0.0.1"), 0);
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    const std::vector<std::vector<uint8_t>> frames = m_panel->clockFrames();
    QCOMPARE(frames.size(), size_t(1));
    const std::vector<uint8_t> &frame = frames[0];
    QCOMPARE(frame.size(), size_t(9));
    // Type 7 and the length 4, which is big-endian like other headers, while the seconds after it
    // are little-endian: 0x01020304 would travel as 04 03 02 01.
    QCOMPARE(std::vector<uint8_t>(frame.begin(), frame.begin() + 5), (std::vector<uint8_t> { 7, 0, 0, 0, 4 }));
    // Each byte is widened before the shift; as int, a top byte of 0x80 or more would turn the sum
    // negative.
    const qint64 sent = qint64(frame[5]) | (qint64(frame[6]) << 8) | (qint64(frame[7]) << 16)
            | (qint64(frame[8]) << 24);
    // The client reads the clock with time(), which glibc serves from the
    // coarse clock: at a second's turn it may still give the one before.
    QVERIFY(sent >= before - 1 && sent <= after);
}

// As with uploads, both the length and the status must be 1; "length 2" fails although its status
// byte is 1.
void TestPanelService::setTimeRefusal_data()
{
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("status 0") << QByteArray("\x01\0\0\0\x01\x00", 6);
    QTest::newRow("length 2") << QByteArray("\x01\0\0\0\x02\x01\x01", 7);
    QTest::newRow("no reply") << QByteArray();
}

void TestPanelService::setTimeRefusal()
{
    QFETCH(QByteArray, reply);
    m_panel->script(FakePanel::ClockService, reply.toStdString());
    QCOMPARE(net_set_time("127.0.0.1"), 2);
}

void TestPanelService::noListenerIsNoConnection()
{
    PanelServiceSettings settings = m_panel->settings();
    const int closed = FakePanel::unusedPort();
    // All four services point at one port where nothing listens, so each client function meets the
    // same refused connection.
    settings.filePort = settings.probePort = settings.monitorPort = settings.clockPort = closed;
    setPanelServiceSettings(settings);

    // An empty file would give 3 before any attempt to connect, so this one holds a byte.
    const QString path = writeFile(QStringLiteral("p.zqp"), QByteArray("p"));
    char buffer[128];
    int connection = 0;
    uint32_t values[6];
    QCOMPARE(net_query_hmi_type("127.0.0.1", buffer, 128), 1);
    QCOMPARE(net_put_file(path.toUtf8().constData(), "zqupdate.zqp", "/tmp", "127.0.0.1", 2, ""), 1);
    QCOMPARE(net_get_file("/home/app/version", m_dir->filePath(QStringLiteral("v")).toUtf8().constData(),
                          "127.0.0.1"), 1);
    // A fetch that never connects must not leave an empty local file behind.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("v"))));
    QCOMPARE(net_probe_status("127.0.0.1"), 1);
    QCOMPARE(net_monitor_poll("127.0.0.1", &connection, values), 1);
    QCOMPARE(connection, 0);
    QCOMPARE(net_set_time("127.0.0.1"), 1);
    // Not an address at all.
    QCOMPARE(net_probe_status("panel"), 1);
}

void TestPanelService::silentPanelEndsAfterReceiveLimit()
{
    // Each wait lasts the receive limit (1 s here): a panel that sends a
    // part of its reply and then nothing ends the exchange.
    m_panel->script(FakePanel::ProbeService, std::string("\x02\0", 2), FakePanel::SilentAfter);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(net_probe_status("127.0.0.1"), 2);
    // The lower bound proves the client really waited and leaves a little slack below the 1 s
    // limit; the upper one leaves room for a slow machine.
    QVERIFY2(timer.elapsed() >= 900 && timer.elapsed() < 4000, qPrintable(QString::number(timer.elapsed())));
}

// One thread blocks in a probe while another cancels it. The interrupted exchange gives 2, as for
// a broken one, and a call started after the cancel gives 1.
void TestPanelService::cancelEndsWaitAtOnce()
{
    PanelServiceSettings settings = m_panel->settings();
    // With a limit of a minute, a return within five seconds can only come from the cancel.
    settings.receiveTimeout = 60;
    setPanelServiceSettings(settings);
    m_panel->script(FakePanel::ProbeService, std::string(), FakePanel::SilentAfter);

    TransferCancel cancel;
    std::atomic<int> result { -1 };
    std::thread worker([&] {
        // The probe takes no cancel argument. The scope ties `cancel` to the calls made while it
        // lives, so it is created inside the worker, around both probes.
        TransferCancel::Scope scope(&cancel);
        result = net_probe_status("127.0.0.1");
        // Once cancelled, no new connection is made.
        if (net_probe_status("127.0.0.1") != 1)
            result = -2;
    });
    // The first probe must have reached the panel before the cancel. Cancelled earlier, it would
    // make no connection and return 1 instead of 2.
    QVERIFY(m_panel->waitForEvents(1));
    QElapsedTimer timer;
    timer.start();
    cancel.cancel();
    // The result is read only after the join, because the worker may still replace it with -2
    // after its second probe.
    worker.join();
    QCOMPARE(result.load(), 2);
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(m_panel->events().size(), size_t(1));
    // After the cancel a sleep reports false, so a loop that waits between attempts can stop.
    QVERIFY(!cancel.sleep(1000));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPanelService)
#include "tst_panelservice.moc"
