#include "fuzz_qt.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

namespace fuzz {

void startQuietApplication(int *argc, char ***argv, bool widgets)
{
    // Kept to the end of the program: destroyed at exit it would outlive
    // the toolkit's own globals.
    static QCoreApplication *app = nullptr;
    if (app)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (widgets)
        app = new QApplication(*argc, *argv);
    else
        app = new QCoreApplication(*argc, *argv);
}

} // namespace fuzz
