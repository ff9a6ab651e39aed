// The object inspector over screens of 2,000 and 8,000 rectangles: prints
// the milliseconds of the first walk (a rebuild), 100 refreshes of an
// unchanged screen, 100 refreshes each after one rename that keeps the
// order, 20 refreshes each after one widget added (a walk each), 20 rounds
// of an event sent to every widget of the screen without and with the
// inspector watching it, and the take-over of a selection of every widget;
// then the cost of the watching, the growth of a refresh after a widget
// added, and one line per goal with "met" or "missed": the time of one
// refresh and one rename (1 ms each at 2,000 widgets) and the growth from
// 2,000 to 8,000 widgets of the rebuild, the refresh, the rename and the
// take-over of a selection (4.5 x each), each with the figures it comes
// from. A take-over is a twentieth of a millisecond at 2,000 widgets: it
// is timed in batches of 20, the two screens in turn, and the best batch
// of each counts, so that a busy machine weighs on both alike. Ends with 1
// when a goal was missed or a screen could not be made. Run under the
// offscreen platform; the plug-ins come from the build's modules folder
// (PF_BIN_DIR, else the "bin" folder beside this program's folder).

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
#include <memory>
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
    double selection = 0;   // one take-over, the best batch's mean
    double eventsBare = 0;
    double eventsWatched = 0;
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

// A screen of rectangles with an inspector on it, every widget selected
// once the figures of the refreshes are taken.
class Screen
{
public:
    Screen(QDesignerFormEditorInterface *core, int count) : m_core(core), m_count(count) { }
    ~Screen()
    {
        if (m_inspector)
            m_inspector->setFormWindow(nullptr);
        m_inspector.reset();
        delete m_fw;
    }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    // The figures of everything but the take-over; false when the screen
    // could not be made whole.
    bool measure(Figures *figures);
    // The mean of a batch of take-overs of the selection.
    double takeOvers(int batch);
    // The screen held every widget, and the inspector selected all of them.
    bool complete() const;
    int widgetCount() const { return int(m_widgets.size()); }
    qsizetype selectedRows() const;

private:
    QWidget *addRectangle(QChar prefix, int number);

    QDesignerFormEditorInterface *m_core;
    int m_count;
    FormWindow *m_fw = nullptr;
    std::unique_ptr<ObjectInspector> m_inspector;
    QList<QWidget *> m_widgets;
};

// A managed rectangle named after its number, or null.
QWidget *Screen::addRectangle(QChar prefix, int number)
{
    QWidget *w = m_core->widgetFactory()->createWidget(QStringLiteral("rectangle"), m_fw->mainContainer());
    if (w) {
        w->setObjectName(prefix + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0')));
        m_fw->manageWidget(w);
    }
    return w;
}

bool Screen::measure(Figures *figures)
{
    m_fw = static_cast<FormWindow *>(m_core->formWindowManager()->createFormWindow(nullptr));
    m_fw->setContents(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n"
                                     " <widget name=\"window\" class=\"window\"><properties/></widget>\n"
                                     "</hmiwidget>\n"));
    m_fw->resize(1024, 768);
    for (int i = 0; i < m_count; ++i) {
        QWidget *w = addRectangle(QLatin1Char('r'), i);
        if (!w)
            return false;
        m_widgets.append(w);
    }

    sendToAll(m_widgets); // warms the caches: the first round pays for them
    figures->eventsBare = sendToAll(m_widgets);
    m_inspector = std::make_unique<ObjectInspector>(m_core);
    ObjectInspector &inspector = *m_inspector;
    QElapsedTimer timer;
    timer.start();
    inspector.setFormWindow(m_fw);
    figures->rebuild = elapsedMs(timer);

    timer.restart();
    for (int i = 0; i < 100; ++i)
        inspector.setFormWindow(m_fw);
    figures->refresh = elapsedMs(timer);

    // A rename that keeps the order: the same rows, one text rewritten.
    timer.restart();
    for (int i = 0; i < 100; ++i) {
        m_widgets.first()->setObjectName(QStringLiteral("a%1").arg(i, 3, 10, QLatin1Char('0')));
        inspector.setFormWindow(m_fw);
    }
    figures->renamed = elapsedMs(timer);

    figures->eventsWatched = sendToAll(m_widgets);

    // A widget added: each refresh walks the screen (and rebuilds the tree).
    timer.restart();
    for (int i = 0; i < 20 && addRectangle(QLatin1Char('s'), i); ++i)
        inspector.setFormWindow(m_fw);
    figures->added = elapsedMs(timer);

    m_fw->clearSelection(false);
    for (QWidget *w : std::as_const(m_widgets))
        m_fw->selectWidget(w, true);
    return true;
}

double Screen::takeOvers(int batch)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < batch; ++i)
        m_inspector->setFormWindow(m_fw);
    return elapsedMs(timer) / batch;
}

qsizetype Screen::selectedRows() const
{
    return m_inspector ? m_inspector->treeView()->selectionModel()->selectedRows(0).size() : 0;
}

bool Screen::complete() const
{
    return m_widgets.size() == m_count && selectedRows() == m_count;
}

void print(const Screen &screen, const Figures &f)
{
    std::printf("%5d widgets: rebuild %8.1f ms, 100 refreshes %8.1f ms, 100 renames %8.1f ms, "
                "20 widgets added %8.1f ms, select all %8.3f ms (%lld rows), events to all x20 %7.1f ms bare, "
                "%7.1f ms watched\n",
                screen.widgetCount(), f.rebuild, f.refresh, f.renamed, f.added, f.selection,
                static_cast<long long>(screen.selectedRows()), f.eventsBare, f.eventsWatched);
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
    Figures small, large;
    bool ok = false;
    {
        Screen smallScreen(core, 2000), largeScreen(core, 8000);
        if (smallScreen.measure(&small) && largeScreen.measure(&large)) {
            // The take-overs of the two screens in turn: 40 batches of 20
            // each (a fifth of a second in all), the first of each batch on
            // caches the other screen left.
            small.selection = smallScreen.takeOvers(20);
            large.selection = largeScreen.takeOvers(20);
            for (int round = 1; round < 40; ++round) {
                small.selection = std::min(small.selection, smallScreen.takeOvers(20));
                large.selection = std::min(large.selection, largeScreen.takeOvers(20));
            }
        }
        print(smallScreen, small);
        print(largeScreen, large);
        ok = smallScreen.complete() && largeScreen.complete();
        for (const Screen *screen : { &smallScreen, &largeScreen }) {
            if (!screen->complete())
                std::fprintf(stderr, "bench_objectinspector: %d widgets made, %lld rows selected\n",
                             screen->widgetCount(), static_cast<long long>(screen->selectedRows()));
        }
    }
    delete core;
    if (!ok)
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
    const struct {
        const char *what;
        double small;
        double large;
    } growths[] = { { "rebuild", small.rebuild, large.rebuild },
                    { "100 refreshes", small.refresh, large.refresh },
                    { "100 renames", small.renamed, large.renamed },
                    { "select all", small.selection, large.selection } };
    for (const auto &g : growths) {
        const double growth = g.large / g.small;
        std::printf("  %-36s %8.3f ms -> %8.3f ms %6.2f x  (goal 4.5 x: %s)\n",
                    (std::string("growth 2000 -> 8000, ") + g.what).c_str(), g.small, g.large, growth,
                    goals.atMost(growth, 4.5));
    }
    return goals.exitCode();
}
