// The variable monitor's window against a loopback fake panel: command
// line, live values, status texts, writes, the settings dialog and the
// folder chooser.
#include "fakepanel.h"
#include "monitorwindow.h"
#include "rtdbfixture.h"
#include "settingsdialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <atomic>
#include <cstring>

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

// db1: s 0+2, d 4+8 (alias e), b byte 12 bit 7, t 13+4, c 17; db2: l 0+4.
const QByteArray kDatabases =
    R"(<rtdb name="db1"><data name="s" type="short" init="1"/><data name="d" type="double"/>)"
    R"(<datalias name="d" aliasname="e"/><data name="b" type="bit" length="1"/>)"
    R"(<data name="t" type="string" length="4" init="ab"/><data name="c" type="uchar"/></rtdb>)"
    R"(<rtdb name="db2"><data name="l" type="long"/></rtdb>)";

QByteArray block1()
{
    return QByteArray("\x34\x12\0\0", 4) + panelDouble(1234.5) + QByteArray(1, char(0x80)) + QByteArray("xyz\0", 4)
        + QByteArray(1, char(7));
}

FakeReply serveBlocks(const FakeRequest &r)
{
    if (r.type == 1 && r.payload == QByteArray("db1", 4))
        return { FakePanel::frame(1, block1()) };
    if (r.type == 1 && r.payload == QByteArray("db2", 4))
        return { FakePanel::frame(1, le32(quint32(-7))) };
    if (r.type == 3)
        return { FakePanel::frame(3, QByteArray(1, '\1')) };
    return { QByteArray(), true };
}

QList<FakeRequest> writes(const FakePanel &panel)
{
    QList<FakeRequest> out;
    for (const FakeRequest &r : panel.requests())
        if (r.type == 3)
            out << r;
    return out;
}

// The rows of the list as "database/variable=value".
QStringList rows(const MonitorWindow &w)
{
    QStringList out;
    const VariableTableModel *m = w.model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString() + "/" + m->index(r, 1).data().toString() + "="
                + m->index(r, 2).data().toString();
    return out;
}

// Records messages and answers dialogs without showing them.
struct Answers {
    QStringList messages;
    std::function<int(QDialog &)> dialog = [](QDialog &) { return int(QDialog::Rejected); };

    MonitorServices services()
    {
        MonitorServices s;
        s.message = [this](QWidget *, const QString &text) { messages << text; };
        s.run = [this](QDialog &d) { return dialog(d); };
        return s;
    }
};

template <typename T>
T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QString::fromLatin1(name));
}

// Types into the window's three fields, as before "Setting".
void fillFields(QWidget &w, const QString &database, const QString &variable, const QString &value)
{
    child<QLineEdit>(w, "databaseEdit")->setText(database);
    child<QLineEdit>(w, "variableEdit")->setText(variable);
    child<QLineEdit>(w, "valueEdit")->setText(value);
}

} // namespace

class TestZqMonitor : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;
    QString m_project;

    // A window that monitors the fake panel from the command line, with
    // the databases of the project folder (the test's project by default),
    // and has finished one cycle.
    void startOn(MonitorWindow &w, FakePanel &panel, const QString &project = QString())
    {
        w.link().port = panel.port();
        w.setReceiveTimeout(5);
        QSignalSpy cycles(&w, &MonitorWindow::cycleFinished);
        w.openWith({ project.isEmpty() ? m_project : project, "127.0.0.1", "20" });
        QVERIFY(w.isMonitoring());
        QVERIFY(cycles.wait(10000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir::setCurrent(m_work.path()));
        m_project = m_work.filePath("project");
        QVERIFY(writeFile(m_project + "/rtdb.xml", rtdbXml(kDatabases)));
        QVERIFY(QDir().mkpath(m_work.filePath("empty")));
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("monitoring");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("rowCount");
        const QString dir = m_work.filePath("project");
        QTest::newRow("none") << QStringList() << false << QStringList() << 0;
        QTest::newRow("two") << QStringList { dir, "127.0.0.1" } << false << QStringList() << 0;
        QTest::newRow("four") << QStringList { dir, "127.0.0.1", "0", "x" } << false << QStringList() << 0;
        QTest::newRow("no rtdb.xml") << QStringList { m_work.filePath("empty"), "127.0.0.1", "0" } << false
                                     << QStringList { "Open Real Database file failed!" } << 0;
        QTest::newRow("three") << QStringList { dir, "127.0.0.1", "250" } << true << QStringList() << 7;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, monitoring);
        QFETCH(QStringList, messages);
        QFETCH(int, rowCount);
        FakePanel panel(serveBlocks);
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        w.link().port = panel.port();
        w.openWith(arguments);
        QCOMPARE(answers.messages, messages);
        QCOMPARE(w.isMonitoring(), monitoring);
        QCOMPARE(w.model()->rowCount(), rowCount);
        QCOMPARE(child<QPushButton>(w, "beginButton")->isEnabled(), !monitoring);
        QCOMPARE(child<QPushButton>(w, "settingsButton")->isEnabled(), !monitoring);
        QCOMPARE(child<QPushButton>(w, "stopButton")->isEnabled(), monitoring);
        if (monitoring) {
            QCOMPARE(w.scanPeriod(), 250);
            QCOMPARE(QByteArray(w.link().settings().address), QByteArray("127.0.0.1"));
            QVERIFY(panel.waitUntil([&] { return panel.connections() == 1; }));
        }
    }

    // Rows in load order with the image's texts, then the panel's values
    // once the timer has shown them; stopping ends the worker and closes
    // the connection.
    void showsThePanelsValues()
    {
        FakePanel panel(serveBlocks);
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        w.link().port = panel.port();
        w.setReceiveTimeout(5);
        QSignalSpy cycles(&w, &MonitorWindow::cycleFinished);
        w.openWith({ m_project, "127.0.0.1", "0" });
        QCOMPARE(rows(w), (QStringList { "db1/s=1", "db1/d=0.00", "db1/e=0.00", "db1/b=0", "db1/t=ab",
                                         "db1/c=0", "db2/l=0" }));
        QVERIFY(cycles.wait(10000));
        QCOMPARE(cycles.first().first().toInt(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(rows(w),
                                  (QStringList { "db1/s=4660", "db1/d=1234.50", "db1/e=1234.50", "db1/b=1",
                                                 "db1/t=xyz", "db1/c=7", "db2/l=-7" }),
                                  5000);
        QCOMPARE(w.statusText(), QString());

        QSignalSpy ended(&w, &MonitorWindow::loopEnded);
        QTest::mouseClick(child<QPushButton>(w, "stopButton"), Qt::LeftButton);
        QVERIFY(!w.isMonitoring());
        QVERIFY(ended.count() == 1 || ended.wait(10000));
        QCOMPARE(w.link().socket(), -1);
        QVERIFY(child<QPushButton>(w, "beginButton")->isEnabled());
        QVERIFY(child<QPushButton>(w, "settingsButton")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "stopButton")->isEnabled());
        QVERIFY(answers.messages.isEmpty());
    }

    void statusFollowsTheCycles_data()
    {
        QTest::addColumn<QByteArray>("firstReply");
        QTest::addColumn<bool>("panelListens");
        QTest::addColumn<QString>("status");
        QTest::newRow("unreachable") << QByteArray() << false << "Can't connect to HMI!";
        QTest::newRow("block one byte short") << FakePanel::frame(1, block1().left(17)) << true
                                              << "communication error!";
        QTest::newRow("wrong reply type") << FakePanel::frame(2, block1()) << true << "communication error!";
    }

    // A failed cycle shows its text; once the panel answers again, the
    // connection is rebuilt and the text goes away.
    void statusFollowsTheCycles()
    {
        QFETCH(QByteArray, firstReply);
        QFETCH(bool, panelListens);
        QFETCH(QString, status);
        std::atomic<bool> failed { false };
        FakePanel panel([&](const FakeRequest &r) -> FakeReply {
            if (r.type == 1 && !failed.exchange(true))
                return { firstReply, false };
            return serveBlocks(r);
        });
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        w.setReceiveTimeout(5);
        int port = panel.port();
        if (!panelListens) {
            FakePanel gone([](const FakeRequest &) { return FakeReply(); });
            port = gone.port();
        }
        w.link().port = port;
        // The status as each cycle's result is shown.
        QList<QPair<int, QString>> shown;
        connect(&w, &MonitorWindow::cycleFinished, this, [&](int r) { shown << qMakePair(r, w.statusText()); });
        w.openWith({ m_project, "127.0.0.1", "0" });
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() && (!panelListens || shown.last().first == 0), 15000);
        QCOMPARE(shown.first().second, status);
        if (panelListens) {
            QCOMPARE(shown.first().first, int(monitor::CommunicationError));
            QCOMPARE(shown.last().second, QString());
            QVERIFY(panel.waitUntil([&] { return panel.connections() == 2; }));
        } else {
            QCOMPARE(shown.first().first, int(monitor::NoConnection));
        }
        w.stopMonitoring();
    }

    void beginNeedsPathAndAddress_data()
    {
        QTest::addColumn<bool>("withPath");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("no path") << false << "127.0.0.1" << "Please set project path!";
        QTest::newRow("no address") << true << "" << "Please set slave IP address!";
    }

    void beginNeedsPathAndAddress()
    {
        QFETCH(bool, withPath);
        QFETCH(QString, address);
        QFETCH(QString, message);
        Answers answers;
        const QString path = withPath ? m_project : QString();
        answers.dialog = [&](QDialog &d) {
            qobject_cast<MonitorSettingsDialog *>(&d)->setValues(path, address, 100);
            return int(QDialog::Accepted);
        };
        MonitorWindow w(nullptr, answers.services());
        QTest::mouseClick(child<QPushButton>(w, "settingsButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w, "beginButton"), Qt::LeftButton);
        QCOMPARE(answers.messages, QStringList { message });
        QVERIFY(!w.isMonitoring());
        QVERIFY(child<QPushButton>(w, "beginButton")->isEnabled());
    }

    void writesTheVariable_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("message");
        QTest::newRow("short, hexadecimal") << "db1" << "s" << "0x10" << QByteArray("db1.s\0\x10\0", 8) << "";
        QTest::newRow("short, negative") << "db1" << "s" << "-2" << QByteArray("db1.s\0\xfe\xff", 8) << "";
        QTest::newRow("double in panel order") << "db1" << "d" << "2.5" << QByteArray("db1.d\0", 6) + panelDouble(2.5)
                                               << "";
        QTest::newRow("alias by its own name") << "db1" << "e" << "-1" << QByteArray("db1.e\0", 6) + panelDouble(-1)
                                               << "";
        QTest::newRow("bit as one byte") << "db1" << "b" << "0" << QByteArray("db1.b\0\0", 7) << "";
        QTest::newRow("string keeps its length") << "db1" << "t" << "hi" << QByteArray("db1.t\0hi\0\0", 10) << "";
        QTest::newRow("uchar at its top") << "db1" << "c" << "255" << QByteArray("db1.c\0\xff", 7) << "";
        QTest::newRow("long") << "db2" << "l" << "100000" << QByteArray("db2.l\0\xa0\x86\x01\0", 10) << "";
        QTest::newRow("uchar too large") << "db1" << "c" << "256" << QByteArray()
                                         << "value out of range, must be from 0 to 255!";
        QTest::newRow("bit too large") << "db1" << "b" << "2" << QByteArray() << "value out of range, must be from 0 to 1!";
        QTest::newRow("short too small") << "db1" << "s" << "-32769" << QByteArray()
                                         << "value out of range, must be from -32768 to 32767!";
        QTest::newRow("string as long as the variable") << "db1" << "t" << "abcd" << QByteArray() << "string too long!";
        // Text that is not a value of the type is refused with a message and
        // nothing is sent: the image would have read it in part.
        const QString integer = "value is not an integer!", number = "value is not a number!";
        QTest::newRow("short, letters") << "db1" << "s" << "abc" << QByteArray() << integer;
        QTest::newRow("short, empty") << "db1" << "s" << "" << QByteArray() << integer;
        QTest::newRow("short, trailing garbage") << "db1" << "s" << "12abc" << QByteArray() << integer;
        QTest::newRow("short, a fraction") << "db1" << "s" << "1.5" << QByteArray() << integer;
        QTest::newRow("short, hexadecimal without 0x") << "db1" << "s" << "1F" << QByteArray() << integer;
        QTest::newRow("short, blanks around") << "db1" << "s" << " 12 " << QByteArray("db1.s\0\x0c\0", 8) << "";
        QTest::newRow("bit, letters") << "db1" << "b" << "on" << QByteArray() << integer;
        QTest::newRow("bit, negative") << "db1" << "b" << "-1" << QByteArray() << "value out of range, must be from 0 to 1!";
        QTest::newRow("uchar, a sign alone") << "db1" << "c" << "-" << QByteArray() << integer;
        QTest::newRow("long, too large") << "db2" << "l" << "4294967296" << QByteArray()
                                         << "value out of range, must be from -2147483648 to 2147483647!";
        QTest::newRow("long, hexadecimal") << "db2" << "l" << "0x7FFFFFFF" << QByteArray("db2.l\0\xff\xff\xff\x7f", 10) << "";
        QTest::newRow("double, trailing garbage") << "db1" << "d" << "2.5x" << QByteArray() << number;
        QTest::newRow("double, empty") << "db1" << "d" << "" << QByteArray() << number;
        QTest::newRow("double, hexadecimal") << "db1" << "d" << "0x10" << QByteArray() << number;
        QTest::newRow("double, infinity") << "db1" << "d" << "inf" << QByteArray() << number;
        QTest::newRow("double, too large") << "db1" << "d" << "1e400" << QByteArray() << "value out of range!";
        QTest::newRow("double, exponent") << "db1" << "d" << "1e3" << QByteArray("db1.d\0", 6) + panelDouble(1000) << "";
        QTest::newRow("string, empty") << "db1" << "t" << "" << QByteArray("db1.t\0\0yz\0", 10) << "";
        QTest::newRow("no such variable") << "db1" << "nothing" << "1" << QByteArray() << "";
        QTest::newRow("no such database") << "db9" << "s" << "1" << QByteArray() << "";
    }

    void writesTheVariable()
    {
        QFETCH(QString, database);
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QByteArray, payload);
        QFETCH(QString, message);
        FakePanel panel(serveBlocks);
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        startOn(w, panel);
        fillFields(w, database, variable, value);
        QSignalSpy written(&w, &MonitorWindow::writeFinished);
        QTest::mouseClick(child<QPushButton>(w, "settingButton"), Qt::LeftButton);
        if (!payload.isEmpty()) {
            QVERIFY(written.wait(10000));
            QCOMPARE(written.first().first().toBool(), true);
            const QList<FakeRequest> sent = writes(panel);
            QCOMPARE(sent.size(), 1);
            QCOMPARE(sent.first().payload, payload);
        } else {
            QCOMPARE(written.count(), 0);
            QVERIFY(writes(panel).isEmpty());
        }
        QCOMPARE(answers.messages, message.isEmpty() ? QStringList() : QStringList { message });
        w.stopMonitoring();
    }

    // Every integer type takes the whole numbers of its own range, typed
    // in decimal or in hexadecimal ("0x" or "0X"); a number outside it is
    // refused with a message that names the range, and nothing is sent.
    void integerRangesOfEveryType_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("sent"); // the value bytes, hexadecimal
        QTest::addColumn<QString>("message");
        const struct {
            const char *variable, *value, *sent, *range;
        } rows[] = {
            { "b", "1", "01", nullptr },          { "b", "2", nullptr, "0 to 1" },
            { "b", "-1", nullptr, "0 to 1" },     { "b3", "0X7", "07", nullptr },
            { "b3", "8", nullptr, "0 to 7" },     { "c", "-128", "80", nullptr },
            { "c", "127", "7f", nullptr },        { "c", "128", nullptr, "-128 to 127" },
            { "c", "255", nullptr, "-128 to 127" }, { "c", "-129", nullptr, "-128 to 127" },
            { "uc", "255", "ff", nullptr },       { "uc", "0X10", "10", nullptr },
            { "uc", "-1", nullptr, "0 to 255" },  { "uc", "256", nullptr, "0 to 255" },
            { "s", "-32768", "0080", nullptr },   { "s", "32767", "ff7f", nullptr },
            { "s", "0X10", "1000", nullptr },     { "s", "-0x10", "f0ff", nullptr },
            { "s", "65535", nullptr, "-32768 to 32767" }, { "s", "32768", nullptr, "-32768 to 32767" },
            { "us", "65535", "ffff", nullptr },   { "us", "0XFFFF", "ffff", nullptr },
            { "us", "-1", nullptr, "0 to 65535" }, { "us", "65536", nullptr, "0 to 65535" },
            { "l", "-2147483648", "00000080", nullptr }, { "l", "2147483647", "ffffff7f", nullptr },
            { "l", "-0X10", "f0ffffff", nullptr }, { "l", "4294967295", nullptr, "-2147483648 to 2147483647" },
            { "l", "0xFFFFFFFF", nullptr, "-2147483648 to 2147483647" },
            { "l", "-2147483649", nullptr, "-2147483648 to 2147483647" },
            { "ul", "4294967295", "ffffffff", nullptr }, { "ul", "0X10", "10000000", nullptr },
            { "ul", "-1", nullptr, "0 to 4294967295" }, { "ul", "4294967296", nullptr, "0 to 4294967295" },
        };
        for (const auto &r : rows)
            QTest::addRow("%s \"%s\"", r.variable, r.value)
                << QString::fromLatin1(r.variable) << QString::fromLatin1(r.value)
                << (r.sent ? QByteArray::fromHex(r.sent) : QByteArray())
                << (r.range ? QStringLiteral("value out of range, must be from %1!").arg(QLatin1String(r.range))
                            : QString());
    }

    void integerRangesOfEveryType()
    {
        QFETCH(QString, variable);
        QFETCH(QString, value);
        QFETCH(QByteArray, sent);
        QFETCH(QString, message);
        const QString dir = m_work.filePath("integers");
        QVERIFY(writeFile(dir + "/rtdb.xml",
                          rtdbXml(R"(<rtdb name="n"><data name="b" type="bit" length="1"/>)"
                                  R"(<data name="b3" type="bit" length="3"/><data name="c" type="char"/>)"
                                  R"(<data name="uc" type="uchar"/><data name="s" type="short"/>)"
                                  R"(<data name="us" type="ushort"/><data name="l" type="long"/>)"
                                  R"(<data name="ul" type="ulong"/></rtdb>)")));
        FakePanel panel([](const FakeRequest &r) -> FakeReply {
            if (r.type == 1)
                return { FakePanel::frame(1, QByteArray(16, '\0')) };
            return serveBlocks(r);
        });
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        startOn(w, panel, dir);
        fillFields(w, "n", variable, value);
        QSignalSpy written(&w, &MonitorWindow::writeFinished);
        QTest::mouseClick(child<QPushButton>(w, "settingButton"), Qt::LeftButton);
        if (message.isEmpty()) {
            QVERIFY(written.wait(10000));
            QCOMPARE(written.first().first().toBool(), true);
            QCOMPARE(writes(panel).size(), 1);
            QCOMPARE(writes(panel).first().payload, "n." + variable.toLatin1() + '\0' + sent);
            QCOMPARE(answers.messages, QStringList());
        } else {
            QCOMPARE(answers.messages, QStringList { message });
            QCOMPARE(written.count(), 0);
            QVERIFY(writes(panel).isEmpty());
        }
        w.stopMonitoring();
    }

    // While a write waits for a panel that does not answer, no cycle runs:
    // the window says that the values are not current until the write
    // ends, and shows the cycles' status again after.
    void writeWaitingIsShown_data()
    {
        QTest::addColumn<bool>("answers");
        QTest::newRow("panel answers late") << true;
        QTest::newRow("panel never answers") << false;
    }

    void writeWaitingIsShown()
    {
        QFETCH(bool, answers);
        Gate gate;
        std::atomic<bool> arrived { false };
        FakePanel panel([&](const FakeRequest &r) -> FakeReply {
            if (r.type != 3)
                return serveBlocks(r);
            arrived = true;
            if (!answers)
                return {};
            gate.wait();
            return { FakePanel::frame(3, QByteArray(1, '\1')) };
        });
        Answers messages;
        MonitorWindow w(nullptr, messages.services());
        w.link().setVariableTimeout = 2;
        startOn(w, panel);
        QCOMPARE(w.statusText(), QString());
        fillFields(w, "db1", "c", "9");
        QSignalSpy written(&w, &MonitorWindow::writeFinished);
        QSignalSpy cycles(&w, &MonitorWindow::cycleFinished);
        QTest::mouseClick(child<QPushButton>(w, "settingButton"), Qt::LeftButton);
        const QString waiting = QStringLiteral("Write waiting, values are not current!");
        QCOMPARE(w.statusText(), waiting);
        QVERIFY(panel.waitUntil([&] { return arrived.load(); }));
        // A cycle that ended before the write took the connection does not
        // hide the text.
        QCoreApplication::processEvents();
        QCOMPARE(w.statusText(), waiting);
        if (answers)
            gate.open();
        QVERIFY(written.wait(10000));
        QCOMPARE(written.first().first().toBool(), answers);
        QCOMPARE(messages.messages, answers ? QStringList() : QStringList { "set variable failed!" });
        QVERIFY(w.statusText() != waiting);
        // Live again: the next cycles succeed, the text goes and the list
        // shows the panel's values.
        cycles.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!cycles.isEmpty() && cycles.last().first().toInt() == 0, 10000);
        QCOMPARE(w.statusText(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(rows(w).contains("db1/c=7"), 5000);
        w.stopMonitoring();
    }

    // The scan period with which monitoring starts bounds the requests: by
    // default (no arguments, the settings left as they open) one round of
    // the databases a second; a period passed below the shortest pause is
    // taken as the shortest.
    void scanPeriodBoundsTheRequests_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("period");
        QTest::newRow("no arguments") << QStringList() << 1000;
        QTest::newRow("passed 0") << QStringList { "0" } << 100;
        QTest::newRow("passed below the shortest") << QStringList { "99" } << 100;
        QTest::newRow("passed negative") << QStringList { "-50" } << 100;
    }

    void scanPeriodBoundsTheRequests()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, period);
        FakePanel panel(serveBlocks);
        // When each round of the databases began.
        const auto rounds = [&panel] {
            QList<qint64> at;
            for (const FakeRequest &r : panel.requests())
                if (r.payload == QByteArray("db1", 4))
                    at << r.at;
            return at;
        };
        Answers answers;
        QString shownPeriod;
        answers.dialog = [&](QDialog &d) {
            shownPeriod = child<QLineEdit>(d, "scanPeriodEdit")->text();
            child<QLineEdit>(d, "projectPathEdit")->setText(m_project);
            child<QLineEdit>(d, "addressEdit")->setText("127.0.0.1");
            QTest::mouseClick(child<QPushButton>(d, "okButton"), Qt::LeftButton);
            return d.result();
        };
        MonitorWindow w(nullptr, answers.services());
        w.link().port = panel.port();
        w.setReceiveTimeout(5);
        if (arguments.isEmpty()) {
            w.openWith(arguments);
            w.editSettings();
            QCOMPARE(shownPeriod, QString::number(period));
            QTest::mouseClick(child<QPushButton>(w, "beginButton"), Qt::LeftButton);
        } else {
            w.openWith({ m_project, "127.0.0.1", arguments.first() });
        }
        QCOMPARE(w.scanPeriod(), period);
        QVERIFY(w.isMonitoring());
        QVERIFY(panel.waitUntil([&] { return rounds().size() >= 3; }));
        w.stopMonitoring();
        QVERIFY(w.finishWork(10000));
        const QList<qint64> asked = rounds();
        for (qsizetype i = 1; i < asked.size(); ++i)
            QVERIFY2(asked[i] - asked[i - 1] >= period, qPrintable(QString::number(asked[i] - asked[i - 1])));
        // The settings show the period in use.
        w.editSettings();
        QCOMPARE(shownPeriod, QString::number(period));
        QCOMPARE(answers.messages, QStringList());
    }

    // The period typed into the settings, key by key: the field shows
    // every character as typed; a whole number of at least the shortest
    // pause is taken on "OK", anything else keeps the dialog open with a
    // message.
    void settingsPeriod_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("taken"); // -1: refused
        QTest::addColumn<QString>("message");
        const QString tooShort = "Scanning period is too short, must be at least 100 ms!";
        const QString notAnInteger = "Please enter an integer.";
        QTest::newRow("shortest") << "100" << 100 << QString();
        QTest::newRow("long") << "60000" << 60000 << QString();
        QTest::newRow("blanks around") << " 150 " << 150 << QString();
        QTest::newRow("one below the shortest") << "99" << -1 << tooShort;
        QTest::newRow("zero") << "0" << -1 << tooShort;
        QTest::newRow("negative") << "-5" << -1 << tooShort;
        QTest::newRow("negative, as long as the shortest") << "-100" << -1 << tooShort;
        QTest::newRow("a sign alone") << "-" << -1 << notAnInteger;
        QTest::newRow("empty") << "" << -1 << notAnInteger;
        QTest::newRow("letters") << "abc" << -1 << notAnInteger;
        QTest::newRow("trailing letters") << "150ms" << -1 << notAnInteger;
        QTest::newRow("a fraction") << "150.5" << -1 << notAnInteger;
        QTest::newRow("beyond 32 bits") << "4294967396" << -1 << notAnInteger;
    }

    void settingsPeriod()
    {
        QFETCH(QString, typed);
        QFETCH(int, taken);
        QFETCH(QString, message);
        Answers answers;
        QString shown;
        answers.dialog = [&](QDialog &d) {
            auto *edit = child<QLineEdit>(d, "scanPeriodEdit");
            edit->clear();
            QTest::keyClicks(edit, typed);
            shown = edit->text();
            QTest::mouseClick(child<QPushButton>(d, "okButton"), Qt::LeftButton);
            return d.result();
        };
        MonitorWindow w(nullptr, answers.services());
        w.editSettings();
        QCOMPARE(shown, typed);
        QCOMPARE(w.scanPeriod(), taken < 0 ? 1000 : taken);
        QCOMPARE(w.link().settings().scanPeriod, taken < 0 ? 1000 : taken);
        QCOMPARE(answers.messages, message.isEmpty() ? QStringList() : QStringList { message });
    }

    // Closing the window while the poll waits on a panel that never answers
    // (the database read waits 500 seconds), and while a write waits for
    // its turn: the window goes at once, the worker and the writer end
    // with it; the write left behind is reported failed.
    void closesAtOnceWithASilentPanel_data()
    {
        QTest::addColumn<bool>("writing");
        QTest::newRow("poll waiting") << false;
        QTest::newRow("poll and a write waiting") << true;
    }

    void closesAtOnceWithASilentPanel()
    {
        QFETCH(bool, writing);
        FakePanel panel([](const FakeRequest &) { return FakeReply(); });
        Answers answers;
        auto w = std::make_unique<MonitorWindow>(nullptr, answers.services());
        QCOMPARE(w->link().settings().receiveTimeout, monitor::kDatabaseTimeout);
        w->link().port = panel.port();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->openWith({ m_project, "127.0.0.1", "0" });
        QVERIFY(panel.waitUntil([&] { return !panel.requests().isEmpty(); }));
        if (writing) {
            fillFields(*w, "db1", "s", "5");
            w->writeVariable();
            QVERIFY(!child<QPushButton>(*w, "settingButton")->isEnabled());
        }
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(child<QPushButton>(*w, "closeButton"), Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QVERIFY(!w->isMonitoring());
        QVERIFY(clock.elapsed() < 5000);
        QCoreApplication::processEvents();
        w.reset();
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(answers.messages, writing ? QStringList { "set variable failed!" } : QStringList());
        QCOMPARE(panel.requests().size(), 1);
    }

    // A panel that takes a write and never answers it. Whatever the user
    // does next, each button answers at once and the window's thread never
    // stalls; the write left behind ends as failed and says so, and is not
    // sent again. Monitoring starts again on a new connection, other
    // databases load.
    void leavesAWaitingWriteBehind_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("Monitor Stop, Monitor Begin") << QStringList { "stopButton", "beginButton" };
        QTest::newRow("Monitor Stop, Monitor Settings with another project")
            << QStringList { "stopButton", "settingsButton" };
        QTest::newRow("Close") << QStringList { "closeButton" };
    }

    void leavesAWaitingWriteBehind()
    {
        QFETCH(QStringList, buttons);
        const QString other = m_work.filePath("another project");
        QVERIFY(writeFile(other + "/rtdb.xml", rtdbXml(R"(<rtdb name="x"><data name="v" type="char"/></rtdb>)")));
        std::atomic<int> written { 0 };
        FakePanel panel([&](const FakeRequest &r) -> FakeReply {
            if (r.type != 3)
                return serveBlocks(r);
            ++written;
            return {};
        });
        Answers answers;
        answers.dialog = [&](QDialog &d) {
            child<QLineEdit>(d, "projectPathEdit")->setText(other);
            QTest::mouseClick(child<QPushButton>(d, "okButton"), Qt::LeftButton);
            return d.result();
        };
        MonitorWindow w(nullptr, answers.services());
        // A window that waited for the write would stall this long.
        w.link().setVariableTimeout = 30;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        startOn(w, panel);
        fillFields(w, "db1", "c", "9");
        QSignalSpy finished(&w, &MonitorWindow::writeFinished);
        QSignalSpy cycles(&w, &MonitorWindow::cycleFinished);

        // The longest time the window's thread handled no timer event.
        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        QTimer ticker;
        ticker.setInterval(20);
        connect(&ticker, &QTimer::timeout, this, [&] { longestGap = std::max(longestGap, sinceTick.restart()); });
        sinceTick.start();
        ticker.start();
        const auto click = [&](const QString &name) {
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(child<QPushButton>(w, name.toLatin1().constData()), Qt::LeftButton);
            return clock.elapsed();
        };

        QVERIFY(click("settingButton") < 1000);
        QTRY_COMPARE_WITH_TIMEOUT(written.load(), 1, 10000);
        QCOMPARE(w.statusText(), QString("Write waiting, values are not current!"));
        cycles.clear();
        for (const QString &name : buttons) {
            const qint64 took = click(name);
            QVERIFY2(took < 1000, qPrintable(QStringLiteral("%1 took %2 ms").arg(name).arg(took)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 5000);
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(answers.messages, QStringList { "set variable failed!" });
        QVERIFY(w.statusText() != "Write waiting, values are not current!");
        QVERIFY(child<QPushButton>(w, "settingButton")->isEnabled());

        if (buttons.contains("beginButton")) {
            QVERIFY(w.isMonitoring());
            QTRY_VERIFY_WITH_TIMEOUT(!cycles.isEmpty() && cycles.last().first().toInt() == monitor::Success, 10000);
            QCOMPARE(w.statusText(), QString());
            QCOMPARE(panel.connections(), 2);
            w.stopMonitoring();
        } else if (buttons.contains("settingsButton")) {
            QCOMPARE(w.projectDirectory(), other);
            QCOMPARE(rows(w), QStringList { "x/v=0" });
        } else {
            QVERIFY(!w.isVisible());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!panel.serving(), 5000);
        longestGap = std::max(longestGap, sinceTick.elapsed());
        QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap)));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(answers.messages.size(), 1);
        QCOMPARE(written.load(), 1);
    }

    // Names show as text whatever the database file's encoding, and a
    // write names the variable in the bytes the panel knows it by.
    void namesInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("fileName");
        QTest::addColumn<QByteArray>("panelName");
        const QByteArray gb("\xCE\xC2\xB6\xC8"); // the name in GB2312
        const QByteArray utf8 = QString::fromUtf8("\xE6\xB8\xA9\xE5\xBA\xA6").toUtf8();
        QTest::newRow("GB2312") << QByteArray("GB2312") << gb << gb;
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << utf8 << utf8;
    }

    void namesInEitherEncoding()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, fileName);
        QFETCH(QByteArray, panelName);
        const QString dir = m_work.filePath("named-" + QString::fromLatin1(encoding));
        QVERIFY(writeFile(dir + "/rtdb.xml",
                          rtdbXml(R"(<rtdb name="db"><data name=")" + fileName + R"(" type="char"/></rtdb>)",
                                  encoding.constData())));
        FakePanel panel([](const FakeRequest &r) -> FakeReply {
            if (r.type == 1)
                return { FakePanel::frame(1, QByteArray(1, '\5')) };
            return serveBlocks(r);
        });
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        startOn(w, panel, dir);
        const QString name = QString::fromUtf8("\xE6\xB8\xA9\xE5\xBA\xA6");
        QCOMPARE(rows(w), QStringList { "db/" + name + "=0" });
        fillFields(w, "db", name, "-3");
        QSignalSpy written(&w, &MonitorWindow::writeFinished);
        w.writeVariable();
        QVERIFY(written.wait(10000));
        QCOMPARE(writes(panel).first().payload, "db." + panelName + '\0' + '\xfd');
        w.stopMonitoring();
    }

    // Without a connection, or when the panel refuses, the write fails
    // with a message.
    void failedWrites_data()
    {
        QTest::addColumn<bool>("monitoring");
        QTest::newRow("not monitoring") << false;
        QTest::newRow("refused by the panel") << true;
    }

    void failedWrites()
    {
        QFETCH(bool, monitoring);
        FakePanel panel([](const FakeRequest &r) -> FakeReply {
            if (r.type == 3)
                return { FakePanel::frame(3, QByteArray(1, '\0')) };
            return serveBlocks(r);
        });
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        if (monitoring) {
            startOn(w, panel);
        } else {
            w.link().port = panel.port();
            w.openWith({ m_project, "127.0.0.1", "0" });
            QVERIFY(w.finishWork(10000));
        }
        fillFields(w, "db1", "s", "5");
        QSignalSpy written(&w, &MonitorWindow::writeFinished);
        w.writeVariable();
        QVERIFY(written.wait(10000));
        QCOMPARE(written.first().first().toBool(), false);
        QCOMPARE(answers.messages, QStringList { "set variable failed!" });
        QCOMPARE(writes(panel).size(), monitoring ? 1 : 0);
        w.stopMonitoring();
    }

    // Escape neither writes nor closes; the Setting button still does.
    void escapeDoesNotWrite()
    {
        FakePanel panel(serveBlocks);
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        startOn(w, panel);
        fillFields(w, "db1", "c", "9");
        QTest::keyClick(child<QLineEdit>(w, "valueEdit"), Qt::Key_Escape);
        QVERIFY(w.isVisible());
        QSignalSpy written(&w, &MonitorWindow::writeFinished);
        QTest::mouseClick(child<QPushButton>(w, "settingButton"), Qt::LeftButton);
        QVERIFY(written.wait(10000));
        QCOMPARE(writes(panel).size(), 1);
        w.stopMonitoring();
    }

    void clickOnTheListFillsTheFields()
    {
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        FakePanel panel(serveBlocks);
        startOn(w, panel);
        w.stopMonitoring();
        w.refreshValues();
        auto *list = child<QTreeView>(w, "rtdbList");
        const QRect row = list->visualRect(w.model()->index(4, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(child<QLineEdit>(w, "databaseEdit")->text(), QString("db1"));
        QCOMPARE(child<QLineEdit>(w, "variableEdit")->text(), QString("t"));
        QCOMPARE(child<QLineEdit>(w, "valueEdit")->text(), QString("xyz"));
    }

    // OK applies address and period; the list is loaded again only for
    // another project folder. Cancel changes nothing.
    void settingsDialog()
    {
        const QString other = m_work.filePath("other");
        QVERIFY(writeFile(other + "/rtdb.xml", rtdbXml(R"(<rtdb name="x"><data name="v" type="char"/></rtdb>)")));
        Answers answers;
        QString path = m_project, address = "10.0.0.12345678901", period = "400";
        int result = QDialog::Accepted;
        QStringList shown;
        answers.dialog = [&](QDialog &d) {
            auto *s = qobject_cast<MonitorSettingsDialog *>(&d);
            shown << s->projectDirectory() + "|" + s->address() + "|" + QString::number(s->scanPeriod());
            s->setValues(path, address, 0);
            child<QLineEdit>(d, "scanPeriodEdit")->setText(period);
            if (result == QDialog::Accepted)
                s->accept();
            return result == QDialog::Accepted ? s->result() : result;
        };
        MonitorWindow w(nullptr, answers.services());
        QSignalSpy resets(w.model(), &QAbstractItemModel::modelReset);

        w.editSettings();
        QCOMPARE(w.model()->rowCount(), 7);
        QCOMPARE(w.address(), QString("10.0.0.12345678901"));
        QCOMPARE(QByteArray(w.link().settings().address), QByteArray("10.0.0.12345678"));
        QCOMPARE(w.link().settings().scanPeriod, 400);
        QCOMPARE(w.link().settings().receiveTimeout, 500);
        QCOMPARE(w.link().settings().running, quint8(0));
        resets.clear();

        address = "127.0.0.1";
        period = "150";
        w.editSettings();
        QCOMPARE(resets.count(), 0);
        QCOMPARE(w.scanPeriod(), 150);

        path = other;
        result = QDialog::Rejected;
        w.editSettings();
        QCOMPARE(w.projectDirectory(), m_project);
        QCOMPARE(w.scanPeriod(), 150);
        QCOMPARE(resets.count(), 0);

        result = QDialog::Accepted;
        w.editSettings();
        QCOMPARE(rows(w), QStringList { "x/v=0" });

        // A period that is no integer keeps the dialog open.
        period = "";
        w.editSettings();
        QCOMPARE(w.scanPeriod(), 150);
        QCOMPARE(answers.messages, QStringList { "Please enter an integer." });
        // Started without arguments, the period is the logic editor's.
        QCOMPARE(shown.first(), QString("||1000"));
        QCOMPARE(shown.last(), other + "|127.0.0.1|150");

        // A folder without databases empties the list.
        path = m_work.filePath("empty");
        period = "150";
        answers.messages.clear();
        w.editSettings();
        QCOMPARE(answers.messages, QStringList { "Open Real Database file failed!" });
        QCOMPARE(w.model()->rowCount(), 0);
    }

    // A path typed into the settings is kept: the list is loaded from it,
    // the dialog shows it again and "Monitor Begin" starts with it.
    void typedProjectPath()
    {
        FakePanel panel(serveBlocks);
        Answers answers;
        QStringList shown;
        answers.dialog = [&](QDialog &d) {
            auto *edit = child<QLineEdit>(d, "projectPathEdit");
            shown << edit->text();
            if (edit->text().isEmpty()) {
                QTest::keyClicks(edit, m_project);
                child<QLineEdit>(d, "addressEdit")->setText("127.0.0.1");
            }
            QTest::mouseClick(child<QPushButton>(d, "okButton"), Qt::LeftButton);
            return d.result();
        };
        MonitorWindow w(nullptr, answers.services());
        w.link().port = panel.port();
        w.setReceiveTimeout(5);
        w.editSettings();
        QCOMPARE(w.projectDirectory(), m_project);
        QCOMPARE(w.model()->rowCount(), 7);
        w.editSettings();
        QCOMPARE(shown, (QStringList { QString(), m_project }));
        QSignalSpy cycles(&w, &MonitorWindow::cycleFinished);
        QTest::mouseClick(child<QPushButton>(w, "beginButton"), Qt::LeftButton);
        QVERIFY(w.isMonitoring());
        QVERIFY(cycles.wait(10000));
        QCOMPARE(answers.messages, QStringList());
        w.stopMonitoring();
    }

    // Groups, and aliases of groups, have no rows: only variables are
    // listed; their members are, with the panel's values.
    void groupsAreNoVariables()
    {
        const QString dir = m_work.filePath("groups");
        QVERIFY(writeFile(dir + "/rtdb.xml",
                          rtdbXml(R"(<rtdb name="g"><datagroup name="pumps"><data name="p1" type="uchar" init="3"/>)"
                                  R"(<datagroup name="inner"><data name="p2" type="uchar"/></datagroup></datagroup>)"
                                  R"(<datalias name="pumps" aliasname="allpumps"/><data name="x" type="bit" length="1"/></rtdb>)")));
        FakePanel panel([](const FakeRequest &r) {
            if (r.type == 1)
                return FakeReply { FakePanel::frame(1, QByteArray("", 3)) };
            return FakeReply { QByteArray(), true };
        });
        Answers answers;
        MonitorWindow w(nullptr, answers.services());
        w.link().port = panel.port();
        w.setReceiveTimeout(5);
        w.openWith({ dir, "127.0.0.1", "0" });
        QCOMPARE(rows(w), (QStringList { "g/p1=3", "g/p2=0", "g/x=0" }));
        QTRY_COMPARE_WITH_TIMEOUT(rows(w), (QStringList { "g/p1=5", "g/p2=6", "g/x=1" }), 5000);
        QVERIFY(answers.messages.isEmpty());
        w.stopMonitoring();
    }

    // "..." writes the chosen folder and a separator into the path field and
    // starts the next time on that folder; Cancel changes nothing.
    void folderChooser()
    {
        const QString folder = m_work.filePath("a folder with a name longer than thirty-five characters");
        QVERIFY(QDir().mkpath(folder));
        Answers answers;
        QString startedOn, status;
        bool accept = true;
        answers.dialog = [&](QDialog &d) {
            auto *chooser = qobject_cast<FolderChooser *>(&d);
            startedOn = chooser->currentFolder();
            chooser->setCurrentFolder(folder);
            status = chooser->statusText();
            return int(accept ? QDialog::Accepted : QDialog::Rejected);
        };
        MonitorSettingsDialog dialog(answers.services());
        dialog.setValues("old", "1.2.3.4", 5);
        dialog.browse();
        QCOMPARE(dialog.projectDirectory(), folder + "/");
        QCOMPARE(status, folder.left(35) + "...");
        QCOMPARE(MonitorSettingsDialog::lastChosenFolder(), folder);
        accept = false;
        dialog.setValues("old", "1.2.3.4", 5);
        dialog.browse();
        QCOMPARE(startedOn, folder);
        QCOMPARE(dialog.projectDirectory(), QString("old"));
        QCOMPARE(FolderChooser::statusTextOf("/short"), QString("/short"));
    }
};

QTEST_MAIN(TestZqMonitor)
#include "tst_zqmonitor.moc"
