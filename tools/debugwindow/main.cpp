// ZQDebug: shows the debug output that the runtime sends to UDP port 8100.
#include "debugwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZQDebug"));
    DebugWindow window;
    window.exec();
    return 0;
}
