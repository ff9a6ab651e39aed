// The object inspector over screens of 2,000 and 8,000 rectangles: prints
// the milliseconds of the first walk (a rebuild), 100 refreshes of an
// unchanged screen, 100 refreshes each after one rename that keeps the
// order, 20 refreshes each after one widget added (a walk each), the
// take-over of a selection of every widget (the best of five), and 20 rounds of an event sent
// to every widget of the screen without and with the inspector watching it;
// then the cost of the watching, the growth of a refresh after a widget
// added, and one line per goal with "met" or "missed": the time of one
// refresh and one rename (1 ms each at 2,000 widgets) and the growth from
// 2,000 to 8,000 widgets of the rebuild, the refresh, the rename and the
// take-over of a selection (4.5 x each). Ends with 1 when a goal was missed
// or a screen could not be made. Run under the offscreen platform; the
// plug-ins come from the build's modules folder (PF_BIN_DIR, else the "bin"
// folder beside this program's folder).

#include "benchfigures.h"
#include "formwindow.h"
#include "objectinspector.h"
#include "objectinspectormodel.h"
#include "pluginmanager.h"
#include "qdesigner_components.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerwidgetfactoryinterface.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

using qdesigner_internal::FormWindow;
using qdesigner_internal::ObjectInspector;

namespace {

double elapsedMs(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

struct Figures
{
    double rebuild = 0;
    double refresh = 0;
    double renamed = 0;
    double added = 0;
    double selection = 0;
    double eventsBare = 0;
    double eventsWatched = 0;
    bool ok = false;   // the screen held every widget, and the inspector selected all of them
};

// 20 rounds of an event no widget handles, sent to each widget: what the
// widgets' event filters cost.
double sendToAll(const QList<QWidget *> &widgets)
{
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < 20; ++round) {
        for (QWidget *w : widgets) {
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(w, &event);
        }
    }
    return elapsedMs(timer);
}

Figures run(QDesignerFormEditorInterface *core, int count)
{
    auto *fw = static_cast<FormWindow *>(core->formWindowManager()->createFormWindow(nullptr));
    fw->setContents(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n"
                                   " <widget name=\"window\" class=\"window\"><properties/></widget>\n"
                                   "</hmiwidget>\n"));
    fw->resize(1024, 768);
    // A managed rectangle named after its number, or null.
    const auto addRectangle = [core, fw](QChar prefix, int number) {
        QWidget *w = core->widgetFactory()->createWidget(QStringLiteral("rectangle"), fw->mainContainer());
        if (w) {
            w->setObjectName(prefix + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')));
            fw->manageWidget(w);
        }
        return w;
    };
    QList<QWidget *> widgets;
    for (int i = 0; i < count; ++i) {
        QWidget *w = addRectangle(QLatin1Char('r'), i);
        if (!w)
            break;
        widgets.append(w);
    }

    sendToAll(widgets); // warms the caches: the first round pays for them
    const double eventsBare = sendToAll(widgets);
    ObjectInspector inspector(core);
    QElapsedTimer timer;
    timer.start();
    inspector.setFormWindow(fw);
    const double rebuild = elapsedMs(timer);

    timer.restart();
    for (int i = 0; i < 100; ++i)
        inspector.setFormWindow(fw);
    const double refresh = elapsedMs(timer);

    // A rename that keeps the order: the same rows, one text rewritten.
    timer.restart();
    for (int i = 0; i < 100 && !widgets.isEmpty(); ++i) {
        widgets.first()->setObjectName(QStringLiteral("a%1").arg(i, 3, 10, QLatin1Char('0')));
        inspector.setFormWindow(fw);
    }
    const double renamed = elapsedMs(timer);

    const double eventsWatched = sendToAll(widgets);

    // A widget added: each refresh walks the screen (and rebuilds the tree).
    timer.restart();
    for (int i = 0; i < 20 && addRectangle(QLatin1Char('s'), i); ++i)
        inspector.setFormWindow(fw);
    const double added = elapsedMs(timer);

    fw->clearSelection(false);
    for (QWidget *w : std::as_const(widgets))
        fw->selectWidget(w, true);
    // The best of 25 take-overs (each one the same work): a take-over of
    // 2,000 rows is a tenth of a millisecond, which a busy machine can
    // double in a few of them.
    double selection = 0;
    for (int i = 0; i < 25; ++i) {
        timer.restart();
        inspector.setFormWindow(fw);
        const double once = elapsedMs(timer);
        selection = i == 0 ? once : std::min(selection, once);
    }
    const qsizetype selectedRows = inspector.treeView()->selectionModel()->selectedRows(0).size();

    std::printf("%5d widgets: rebuild %8.1f ms, 100 refreshes %8.1f ms, 100 renames %8.1f ms, "
                "20 widgets added %8.1f ms, select all %8.1f ms (%lld rows), events to all x20 %7.1f ms bare, "
                "%7.1f ms watched\n",
                int(widgets.size()), rebuild, refresh, renamed, added, selection,
                static_cast<long long>(selectedRows), eventsBare, eventsWatched);
    inspector.setFormWindow(nullptr);
    delete fw;
    const bool ok = widgets.size() == count && selectedRows == count;
    if (!ok)
        std::fprintf(stderr, "bench_objectinspector: %lld of %d widgets made, %lld rows selected\n",
                     static_cast<long long>(widgets.size()), count, static_cast<long long>(selectedRows));
    return { rebuild, refresh, renamed, added, selection, eventsBare, eventsWatched, ok };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString binDir = qEnvironmentVariable("PF_BIN_DIR");
    if (binDir.isEmpty())
        binDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");

    QDesignerComponents::initializeResources();
    QDesignerFormEditorInterface *core = QDesignerComponents::createFormEditor(nullptr);
    core->pluginManager()->setPluginPaths(QStringList() << binDir + QStringLiteral("/modules"));
    QDesignerComponents::initializePlugins(core);
    const Figures small = run(core, 2000);
    const Figures large = run(core, 8000);
    delete core;
    if (!small.ok || !large.ok)
        return 1;
    std::printf("events sent to every widget, watched / bare: %.2f at 2000, %.2f at 8000\n",
                small.eventsWatched / small.eventsBare, large.eventsWatched / large.eventsBare);
    std::printf("growth 2000 -> 8000 of a refresh after a widget added (a walk and a new tree each): %.2f\n",
                large.added / small.added);
    benchfigures::Goals goals;
    std::printf("goals\n");
    for (const auto &[what, figure] : { std::pair<const char *, double>("one refresh", small.refresh / 100),
                                        std::pair<const char *, double>("one rename", small.renamed / 100) })
        std::printf("  %-36s %8.3f ms (goal 1 ms: %s)\n", (std::string(what) + " at 2000 widgets").c_str(), figure,
                    goals.atMost(figure, 1));
    for (const auto &[what, growth] :
         { std::pair<const char *, double>("rebuild", large.rebuild / small.rebuild),
           std::pair<const char *, double>("refresh", large.refresh / small.refresh),
           std::pair<const char *, double>("rename", large.renamed / small.renamed),
           std::pair<const char *, double>("select all", large.selection / small.selection) })
        std::printf("  %-36s %8.2f x  (goal 4.5 x: %s)\n", (std::string("growth 2000 -> 8000, ") + what).c_str(),
                    growth, goals.atMost(growth, 4.5));
    return goals.exitCode();
}
