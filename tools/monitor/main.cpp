// ZQMonitor: shows and writes the live variables of a running panel.
// Command line: project directory, panel IP address, scan period in
// milliseconds (all three or none).
#include "monitorwindow.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQMonitor"));
    const QStringList arguments = QApplication::arguments().mid(1);
    MonitorWindow window;
    QTimer::singleShot(0, &window, [&] { window.openWith(arguments); });
    window.exec();
    // A worker still waiting on a stalled panel ends with the process.
    if (!window.finishWork(3000)) {
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
