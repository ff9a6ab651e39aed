// Start-up of the plug-in manager: a "modules" folder holding copies of the
// test widget plug-in is registered (each library loaded) and its custom
// widgets are collected (each root object made, each description parsed).
// Prints the times for 25, 50 and 100 copies and the cost per plug-in.

#include "pluginmanager.h"
#include "qdesignerformeditorinterface.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>

#include <cstdio>

namespace {

struct Timing
{
    double registration = 0;
    double collection = 0;
    int widgets = 0;
};

// Fresh copies every round: a library once loaded stays loaded.
bool fillModules(const QString &folder, int copies)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < copies; ++i) {
        const QString target = QDir(folder).filePath(QStringLiteral("testgauge_%1.so").arg(i, 3, 10, QLatin1Char('0')));
        if (!QFile::copy(QStringLiteral(TESTGAUGE_PLUGIN), target))
            return false;
    }
    return true;
}

Timing measure(const QString &folder)
{
    QDesignerFormEditorInterface core;
    QDesignerPluginManager manager(&core);
    Timing t;
    QElapsedTimer timer;
    timer.start();
    manager.setPluginPaths({ folder });
    t.registration = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    t.widgets = int(manager.registeredCustomWidgets().size());
    t.collection = double(timer.nsecsElapsed()) / 1e6;
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    // The manager writes its settings on exit: keep them in the folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());

    std::printf("%8s %16s %16s %14s %16s\n", "plug-ins", "register (ms)", "collect (ms)", "start-up (ms)",
                "per plug-in (ms)");
    for (int copies : { 25, 50, 100 }) {
        const QString folder = dir.filePath(QStringLiteral("round%1/modules").arg(copies));
        if (!fillModules(folder, copies)) {
            std::fprintf(stderr, "cannot copy the plug-in into %s\n", qPrintable(folder));
            return 1;
        }
        const Timing t = measure(folder);
        if (t.widgets != copies) {
            std::fprintf(stderr, "%d widgets collected from %d plug-ins\n", t.widgets, copies);
            return 1;
        }
        const double total = t.registration + t.collection;
        std::printf("%8d %16.2f %16.2f %14.2f %16.3f\n", copies, t.registration, t.collection, total,
                    total / copies);
    }
    return 0;
}
