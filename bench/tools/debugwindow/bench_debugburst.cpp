// A burst of long texts to the debug output window as a running panel may
// send it: 10,000 texts of 2,000 bytes to the window's port on 127.0.0.1,
// as fast as the system takes them (about a third of a second). The window
// is shown and its event loop runs; a timer on its thread notes every turn.
// Three runs, each printing:
//   - how long the burst took to send;
//   - the longest time the window's thread did not turn its event loop,
//     from the start of the burst until the window shows a last text sent
//     after it;
//   - how long a click on Stop, posted halfway through the burst, waited
//     before it acted (in a run of its own);
//   - how long after the burst the last text was shown.
// Then the medians with the goals: the window answers within 100 ms.
// Run under the offscreen platform (set when no platform is chosen).
#include "benchfigures.h"
#include "debugwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kTexts = 10000;
constexpr int kTextBytes = 2000;

DebugServices quietServices()
{
    DebugServices s;
    s.message = [](QWidget *, const QString &) {};
    s.chooseSaveFile = [](QWidget *) { return QString(); };
    s.run = [](QDialog &) { return int(QDialog::Rejected); };
    return s;
}

void sendText(int sock, int port, const QByteArray &text)
{
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(uint16_t(port));
    ::sendto(sock, text.constData(), size_t(text.size()), 0, reinterpret_cast<sockaddr *>(&to), sizeof to);
}

struct Run {
    double sendMs = 0;
    double longestTurnMs = 0;
    double stopMs = -1;
    double lastShownMs = 0;
};

void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// One burst to a new window; with `stop`, Stop is clicked halfway.
Run burst(bool stop)
{
    Run run;
    DebugWindow window(nullptr, quietServices(), 0);
    window.show();
    settle();
    const int port = window.listener().port();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(5);

    std::atomic<int> sent { 0 };
    std::atomic<bool> done { false };
    double sendMs = 0;
    std::thread sender([&] {
        const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
        QByteArray text(kTextBytes, 't');
        text[kTextBytes - 1] = '\n';
        QElapsedTimer sending;
        sending.start();
        for (int i = 0; i < kTexts; ++i) {
            const QByteArray number = QByteArray::number(i);
            std::copy(number.begin(), number.end(), text.begin());
            sendText(sock, port, text);
            ++sent;
        }
        sendMs = double(sending.nsecsElapsed()) / 1e6;
        ::close(sock);
        done = true;
    });

    QPushButton *stopButton = window.findChild<QPushButton *>(QStringLiteral("stopButton"));
    bool clicked = false;
    QElapsedTimer clickClock;
    QObject::connect(stopButton, &QPushButton::clicked, [&] {
        clicked = true;
        run.stopMs = double(clickClock.nsecsElapsed()) / 1e6;
    });
    bool posted = false;
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (stop && !posted && sent >= kTexts / 2) {
            posted = true;
            const QPointF at = QRectF(stopButton->rect()).center();
            const QPointF global = stopButton->mapToGlobal(at);
            clickClock.start();
            QCoreApplication::postEvent(stopButton, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QCoreApplication::postEvent(stopButton, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
    }
    sender.join();
    const qint64 burstEnd = clock.elapsed();
    QElapsedTimer waited;
    waited.start();
    if (stop) {
        while (!clicked && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        settle();
    } else {
        // Texts of the burst may be lost on the way; a last one is sent
        // until it is shown.
        const int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
        QElapsedTimer again;
        again.start();
        sendText(sock, port, "end\n");
        while (!window.shownText().endsWith(QStringLiteral("end\n")) && waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (again.elapsed() >= 20) {
                sendText(sock, port, "end\n");
                again.restart();
            }
        }
        ::close(sock);
    }
    run.lastShownMs = double(clock.elapsed() - burstEnd);
    run.longestTurnMs = double(std::max(longest, clock.elapsed() - last));
    run.sendMs = sendMs;
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<double> turns, stops, shown;
    for (int i = 0; i < 3; ++i) {
        const Run showing = burst(false);
        const Run stopping = burst(true);
        std::printf("run %d: burst of %d texts of %d bytes sent in %7.1f ms; longest turn %7.1f ms; "
                    "last text shown %7.1f ms after the burst; Stop acted after %7.1f ms "
                    "(longest turn %7.1f ms)\n",
                    i + 1, kTexts, kTextBytes, showing.sendMs, showing.longestTurnMs, showing.lastShownMs,
                    stopping.stopMs, stopping.longestTurnMs);
        turns.push_back(std::max(showing.longestTurnMs, stopping.longestTurnMs));
        stops.push_back(stopping.stopMs < 0 ? 1e9 : stopping.stopMs);
        shown.push_back(showing.lastShownMs);
    }
    benchfigures::Goals goals;
    const double turn = benchfigures::median(turns);
    const double stopped = benchfigures::median(stops);
    std::printf("goals\n");
    std::printf("  %-52s %9.1f ms (goal <= 100 ms: %s)\n", "longest turn of the window's event loop", turn,
                goals.atMost(turn, 100));
    std::printf("  %-52s %9.1f ms (goal <= 100 ms: %s)\n", "Stop clicked during the burst acts after", stopped,
                goals.atMost(stopped, 100));
    std::printf("  %-52s %9.1f ms\n", "last text shown after the burst", benchfigures::median(shown));
    return goals.exitCode();
}
