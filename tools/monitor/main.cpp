// ZQMonitor: shows and writes the live variables of a running panel.
// Command line: project directory, panel IP address, scan period in
// milliseconds (all three or none).
#include "monitorwindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQMonitor"));
    const QStringList arguments = QApplication::arguments().mid(1);
    MonitorWindow window;
    QTimer::singleShot(0, &window, [&] { window.openWith(arguments); });
    // Closing the window ends the worker and a write in progress at once.
    window.exec();
    return 0;
}
