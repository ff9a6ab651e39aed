// The debug output window fed with UDP datagrams on a port the system
// picks: text cut and line ends, stop and restart, the field's limit,
// saving, bursts that must not hold the window, and the runtime's own
// sender.
#include "debugwindow.h"
#include "zqrun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

struct Answers {
    QStringList messages;
    QString saveAs;

    DebugServices services()
    {
        DebugServices s;
        s.message = [this](QWidget *, const QString &text) { messages << text; };
        s.chooseSaveFile = [this](QWidget *) { return saveAs; };
        s.run = [](QDialog &) { return int(QDialog::Rejected); };
        return s;
    }
};

void send(int port, const QByteArray &datagram)
{
    QUdpSocket sock;
    QCOMPARE(sock.writeDatagram(datagram, QHostAddress::LocalHost, quint16(port)), qint64(datagram.size()));
}

// Sends the datagram and waits until the window has shown it.
void sendAndWait(DebugWindow &w, const QByteArray &datagram)
{
    QSignalSpy shown(&w, &DebugWindow::datagramShown);
    send(w.listener().port(), datagram);
    QVERIFY(shown.wait(10000));
}

QPushButton *button(DebugWindow &w, const char *name)
{
    return w.findChild<QPushButton *>(QString::fromLatin1(name));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Sends `count` texts of `size` bytes (each ending in a line feed) to the
// port on 127.0.0.1 as fast as the socket takes them, on a thread of its
// own; the UDP socket of the system, so that nothing of the toolkit runs
// off the window's thread.
class BurstSender
{
public:
    BurstSender(int port, int count, int size)
        : m_thread([this, port, count, size] {
              const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
              sockaddr_in to {};
              to.sin_family = AF_INET;
              to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
              to.sin_port = htons(uint16_t(port));
              QByteArray text(size, 'b');
              text[size - 1] = '\n';
              for (int i = 0; i < count; ++i) {
                  const QByteArray number = QByteArray::number(i);
                  std::copy(number.begin(), number.end(), text.begin());
                  ::sendto(sock, text.constData(), size_t(size), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
                  ++m_sent;
              }
              ::close(sock);
              m_done = true;
          })
    {
    }
    ~BurstSender() { m_thread.join(); }
    bool done() const { return m_done; }
    int sent() const { return m_sent; }

private:
    std::atomic<int> m_sent { 0 };
    std::atomic<bool> m_done { false };
    std::thread m_thread;
};

// The longest time between two turns of the event loop of the window's
// thread, while it lives: a timer on that thread that should fire every
// 5 ms notes the longest gap between two of its ticks.
class TurnWatch
{
public:
    TurnWatch()
    {
        m_clock.start();
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_tick.start(5);
    }
    qint64 longestGap() const { return std::max(m_longest, m_clock.elapsed() - m_last); }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// A click on the button as the user's would come: through the event loop,
// behind whatever waits there.
void postClick(QPushButton *button)
{
    const QPointF at = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(at);
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

// The window's thread must turn its event loop within this time however
// many texts arrive. The window answers within 100 ms (bench_debugburst
// measures it); five times that leaves room for a loaded machine.
constexpr qint64 kLongestTurnMs = 500;

} // namespace

class TestZqDebug : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void datagramsAreShownAndSaved_data()
    {
        QTest::addColumn<QByteArrayList>("datagrams");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray x2047(2047, 'x');
        QTest::newRow("two lines") << QByteArrayList { "a\nb" } << "a\nb" << QByteArray("a\r\nb");
        QTest::newRow("texts without a line end run on")
            << QByteArrayList { "level=", "5\n" } << "level=5\n" << QByteArray("level=5\r\n");
        QTest::newRow("ends at a NUL") << QByteArrayList { QByteArray("ab\0cd", 5), "next" } << "abnext"
                                       << QByteArray("abnext");
        QTest::newRow("a line ended by a NUL")
            << QByteArrayList { QByteArray("ab\n\0", 4), "next" } << "ab\nnext" << QByteArray("ab\r\nnext");
        // What the cut drops held the line end: the next text starts a line.
        QTest::newRow("a NUL before the line end")
            << QByteArrayList { QByteArray("ab\0cd\n", 6), "next" } << "ab\nnext" << QByteArray("ab\r\nnext");
        QTest::newRow("3000 bytes") << QByteArrayList { QByteArray(3000, 'x'), "next" }
                                    << QString(x2047) + "\nnext" << x2047 + "\r\nnext";
        QTest::newRow("2047 bytes and a line feed")
            << QByteArrayList { x2047 + '\n', "next" } << QString(x2047) + "\nnext" << x2047 + "\r\nnext";
        QTest::newRow("2047 bytes and a NUL")
            << QByteArrayList { x2047 + '\0', "next" } << QString(x2047) + "next" << x2047 + "next";
        QTest::newRow("2046 bytes and a line feed")
            << QByteArrayList { QByteArray(2046, 'y') + '\n', "next" } << QString(2046, 'y') + "\nnext"
            << QByteArray(2046, 'y') + "\r\nnext";
        // A sender's own line ends are kept as they came.
        QTest::newRow("carriage return and line feed")
            << QByteArrayList { "a\r\nb\r\n" } << "a\nb\n" << QByteArray("a\r\nb\r\n");
        QTest::newRow("carriage return and line feed in two texts")
            << QByteArrayList { "a\r", "\nb" } << "a\nb" << QByteArray("a\r\nb");
        QTest::newRow("empty line between line ends")
            << QByteArrayList { "a\n\r\n\n" } << "a\n\n\n" << QByteArray("a\r\n\r\n\r\n");
    }

    // What arrives is shown; saving writes the text with carriage returns,
    // byte for byte.
    void datagramsAreShownAndSaved()
    {
        QFETCH(QByteArrayList, datagrams);
        QFETCH(QString, shown);
        QFETCH(QByteArray, saved);
        Answers answers;
        answers.saveAs = m_dir.filePath(QString("saved-%1.txt").arg(QTest::currentDataTag()));
        DebugWindow w(nullptr, answers.services(), 0);
        QVERIFY(w.listener().isListening());
        QVERIFY(!button(w, "saveButton")->isEnabled());
        sendAndWait(w, "first\n");
        for (const QByteArray &datagram : datagrams)
            sendAndWait(w, datagram);
        QCOMPARE(w.shownText(), "first\n" + shown);
        QTest::mouseClick(button(w, "stopButton"), Qt::LeftButton);
        QVERIFY(button(w, "saveButton")->isEnabled());
        QTest::mouseClick(button(w, "saveButton"), Qt::LeftButton);
        QCOMPARE(readFile(answers.saveAs), "first\r\n" + saved);
        QVERIFY(answers.messages.isEmpty());
    }

    // While stopped nothing is kept: after Restart only later datagrams
    // appear, on the same port.
    void stopDropsRestartResumes()
    {
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        const int port = w.listener().port();
        sendAndWait(w, "one\n");
        QTest::mouseClick(button(w, "stopButton"), Qt::LeftButton);
        QVERIFY(w.isStopped());
        QVERIFY(!w.listener().isListening());
        QCOMPARE(button(w, "stopButton")->text(), QString("Restart"));
        send(port, "two\n");
        // A datagram already on its way to the window is ignored too.
        w.appendDatagram("late\n");
        QTest::mouseClick(button(w, "stopButton"), Qt::LeftButton);
        QVERIFY(!w.isStopped());
        QCOMPARE(button(w, "stopButton")->text(), QString("Stop"));
        QVERIFY(!button(w, "saveButton")->isEnabled());
        QCOMPARE(w.listener().port(), port);
        sendAndWait(w, "three\n");
        QCOMPARE(w.shownText(), QString("one\nthree\n"));
    }

    void burstKeepsTheWindowAnswering_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("showing the texts") << QString();
        QTest::newRow("Stop during the burst") << "stopButton";
        QTest::newRow("OK during the burst") << "okButton";
    }

    // 10,000 texts of 2,000 bytes, sent as fast as the system takes them:
    // the window's thread goes on turning its event loop all the while, a
    // button clicked during the burst acts at once, and after the burst the
    // field shows the last text that came.
    void burstKeepsTheWindowAnswering()
    {
        QFETCH(QString, press);
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int port = w.listener().port();
        const TurnWatch watch;
        QSignalSpy shown(&w, &DebugWindow::datagramShown);
        BurstSender sender(port, 10000, 2000);
        QVERIFY(shown.wait(10000));
        if (!press.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(sender.sent() >= 5000, 60000);
            QPushButton *pressed = button(w, qPrintable(press));
            QSignalSpy clicked(pressed, &QPushButton::clicked);
            QElapsedTimer clock;
            clock.start();
            postClick(pressed);
            QVERIFY(clicked.wait(10000));
            QVERIFY2(clock.elapsed() < kLongestTurnMs, qPrintable(QString::number(clock.elapsed())));
            if (press == "stopButton") {
                QVERIFY(w.isStopped());
                const QString stoppedAt = w.shownText();
                QTRY_VERIFY_WITH_TIMEOUT(sender.done(), 60000);
                QCoreApplication::processEvents();
                QCOMPARE(w.shownText(), stoppedAt);
            } else {
                QVERIFY(!w.isVisible());
                QCOMPARE(w.result(), int(QDialog::Accepted));
            }
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(sender.done(), 60000);
            // Texts of the burst may have been lost on the way, as UDP
            // loses them; one more is sent until it comes.
            const auto lastShown = [&] {
                send(port, "end\n");
                return w.shownText().endsWith("end\n");
            };
            QTRY_VERIFY_WITH_TIMEOUT(lastShown(), 60000);
            QVERIFY(w.text().endsWith("end\r\n"));
        }
        QVERIFY2(watch.longestGap() < kLongestTurnMs, qPrintable(QString::number(watch.longestGap())));
    }

    void backlogOfABusySpell_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::newRow("shown") << false;
        QTest::newRow("Stop") << true;
    }

    // While the window's thread is busy elsewhere a burst comes: the window
    // then shows what it kept in turns, answering between them, or drops it
    // at once on Stop (the listener, held while too much waits, ends too).
    void backlogOfABusySpell()
    {
        QFETCH(bool, stop);
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int port = w.listener().port();
        {
            // Ends when the burst is sent; the window's thread takes no
            // event meanwhile. Short texts, so that more come than may
            // wait.
            BurstSender sender(port, 4 * DebugWindow::kWaitingMax, 200);
        }
        const TurnWatch watch;
        if (stop) {
            QElapsedTimer clock;
            clock.start();
            QTest::mouseClick(button(w, "stopButton"), Qt::LeftButton);
            QVERIFY2(clock.elapsed() < kLongestTurnMs, qPrintable(QString::number(clock.elapsed())));
            QVERIFY(!w.listener().isListening());
            QCoreApplication::processEvents();
            QCOMPARE(w.shownText(), QString());
        } else {
            const auto lastShown = [&] {
                send(port, "end\n");
                return w.shownText().endsWith("end\n");
            };
            QTRY_VERIFY_WITH_TIMEOUT(lastShown(), 60000);
        }
        QVERIFY2(watch.longestGap() < kLongestTurnMs, qPrintable(QString::number(watch.longestGap())));
    }

    // A datagram that would reach the field's limit is shown alone.
    void fullFieldIsClearedFirst()
    {
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        // 16 datagrams of 2000 bytes fit (32000); the 17th would reach the
        // limit of 32767.
        for (int i = 0; i < 16; ++i)
            sendAndWait(w, QByteArray(2000, char('a' + i)));
        QCOMPARE(w.text().size(), 32000);
        sendAndWait(w, QByteArray(2000, 'z'));
        QCOMPARE(w.text(), QByteArray(2000, 'z'));
        QCOMPARE(w.shownText(), QString(2000, 'z'));
    }

    void cancelEmptiesTheField()
    {
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        sendAndWait(w, "text\n");
        QTest::mouseClick(button(w, "clearButton"), Qt::LeftButton);
        QCOMPARE(w.shownText(), QString());
        QCOMPARE(w.text(), QByteArray());
        sendAndWait(w, "again");
        QCOMPARE(w.text(), QByteArray("again"));
    }

    void saveFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancelled") << QString() << QStringList();
        QTest::newRow("folder missing") << m_dir.filePath("missing/out.txt") << QStringList { "Can't create file!" };
    }

    void saveFailures()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, messages);
        Answers answers;
        answers.saveAs = path;
        DebugWindow w(nullptr, answers.services(), 0);
        w.toggleStopped();
        w.save();
        QCOMPARE(answers.messages, messages);
    }

    // A port in use leaves the window empty and silent.
    void portInUse()
    {
        int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        QCOMPARE(::bind(sock, reinterpret_cast<sockaddr *>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        getsockname(sock, reinterpret_cast<sockaddr *>(&a), &len);
        Answers answers;
        {
            DebugWindow w(nullptr, answers.services(), ntohs(a.sin_port));
            QVERIFY(!w.listener().isListening());
            QCOMPARE(w.shownText(), QString());
        }
        ::close(sock);
        QVERIFY(answers.messages.isEmpty());
    }

    // The runtime's debug output reaches the window.
    void runtimeDebugOutput()
    {
        Answers answers;
        DebugWindow w(nullptr, answers.services(), 0);
        QSignalSpy shown(&w, &DebugWindow::datagramShown);
        zq_debug_set_port(w.listener().port());
        debug_output("driver: link up\n");
        zq_debug_set_port(-1);
        QVERIFY(shown.wait(10000));
        QCOMPARE(w.shownText(), QString("driver: link up\n"));
    }
};

QTEST_MAIN(TestZqDebug)
#include "tst_zqdebug.moc"
