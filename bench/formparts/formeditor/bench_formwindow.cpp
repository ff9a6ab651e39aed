// Screens of 2,000 and 8,000 rectangles in a form window of a designer set
// up as the workbench sets it up (core, plug-ins, object inspector, property
// editor, integration), every step timed until the event loop is idle again,
// so that the tool windows' reaction to each change is part of its figure.
//
// Prints, for each size: opening the screen in the designer window until it
// is shown and idle, and a bare read and build of the same text (the toolkit's
// XML reader into the document, the builder making the widgets, as
// bench_screenfile measures it), each the best of three; writing the screen; select all, clear, a
// rubber band over the whole screen, pasting 200 copied widgets; dragging a
// selection of 2,000 widgets (the start of the drag, each mouse-move step, the
// drop), undo and redo of that move; deleting 2,000 selected widgets and
// undoing it. Then the growth from 2,000 to 8,000 widgets of every figure and
// the ratio of opening to the bare read and build at 8,000 widgets, with the
// goals. Run under the offscreen platform; the plug-ins come from the build's
// modules folder (PF_BIN_DIR, else the "bin" folder beside this program's
// folder). With "--open-only SIZE [TIMES]" only the first two figures are
// taken, at one size, TIMES times over.

#include "domui.h"
#include "formeditorhooks.h"
#include "formwindow.h"
#include "formwindowmanager.h"
#include "formbuilder.h"
#include "pluginmanager.h"
#include "qdesigner_components.h"
#include "qdesigner_dnditem.h"
#include "qdesigner_integration.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qhmiwindow.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtGui/QUndoStack>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace qdesigner_internal;

namespace {

constexpr int Columns = 100;
constexpr int CellWidth = 10;
constexpr int CellHeight = 9;
constexpr int DragSelection = 2000;
constexpr int DragSteps = 20;

double elapsedMs(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

// Whatever the last step left for the event loop: the coalesced selection
// signal, the tool windows' refresh, painting, deferred deletes.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The screen closed: what an event loop carries out once control returns
// to it, the deferred deletes of the closed screen's objects included
// (which this program, running no loop of its own, has to ask for).
void closeScreen(FormWindow *fw)
{
    delete fw;
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <typename F>
double timedUntilIdle(F step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    settle();
    return elapsedMs(timer);
}

QString screenXml(int count)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n");
    for (int i = count - 1; i >= 0; --i) {
        const int left = (i % Columns) * CellWidth;
        const int top = (i / Columns) * CellHeight;
        xml += QStringLiteral(" <widget name=\"r%1\" class=\"rectangle\">\n  <properties>\n"
                              "   <property name=\"left\" type=\"short\" value=\"%2\"/>\n"
                              "   <property name=\"top\" type=\"short\" value=\"%3\"/>\n"
                              "   <property name=\"right\" type=\"short\" value=\"%4\"/>\n"
                              "   <property name=\"bottom\" type=\"short\" value=\"%5\"/>\n"
                              "  </properties>\n </widget>\n")
                   .arg(i)
                   .arg(left)
                   .arg(top)
                   .arg(left + CellWidth - 3)
                   .arg(top + CellHeight - 3);
    }
    xml += QStringLiteral(" <widget name=\"window\" class=\"window\">\n  <properties>\n"
                          "   <property name=\"left\" type=\"short\" value=\"0\"/>\n"
                          "   <property name=\"top\" type=\"short\" value=\"0\"/>\n"
                          "   <property name=\"right\" type=\"short\" value=\"1023\"/>\n"
                          "   <property name=\"bottom\" type=\"short\" value=\"767\"/>\n"
                          "  </properties>\n </widget>\n</hmiwidget>\n");
    return xml;
}

// The builder of the bare pass: plug-in widgets and the screen window.
class BareBuilder : public QFormBuilder
{
public:
    using QAbstractFormBuilder::create;

protected:
    QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
    {
        if (className == QLatin1String("window")) {
            auto *window = new QHmiWindow(nullptr, parent);
            window->setObjectName(name);
            return window;
        }
        return QFormBuilder::createWidget(className, parent, name);
    }
};

// Read and build of the text, as bench_screenfile times it; best of three.
double bareReadAndBuild(const QString &text, const QString &modules, int count)
{
    const QByteArray bytes = text.toUtf8();
    BareBuilder builder;
    builder.setPluginPath(QStringList() << modules);
    builder.customWidgets();
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
        auto document = std::make_unique<DomUI>();
        document->read(reader);
        std::unique_ptr<QWidget> screen(builder.create(document.get(), nullptr));
        const double ms = elapsedMs(timer);
        if (!screen || screen->findChildren<QWidget *>().size() < count)
            std::printf("bare build failed\n");
        best = std::min(best, ms);
    }
    return best;
}

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The designer's tool windows around the core, as the workbench makes them.
struct Designer
{
    explicit Designer(const QString &modules)
    {
        QDesignerComponents::initializeResources();
        core = QDesignerComponents::createFormEditor(nullptr);
        core->setTopLevel(&topLevel);
        core->pluginManager()->setPluginPaths(QStringList() << modules);
        QDesignerComponents::initializePlugins(core);
        objectInspector.reset(QDesignerComponents::createObjectInspector(core, nullptr));
        core->setObjectInspector(objectInspector.get());
        propertyEditor.reset(QDesignerComponents::createPropertyEditor(core, nullptr));
        core->setPropertyEditor(propertyEditor.get());
        integration = new QDesignerIntegration(core, core);
        objectInspector->resize(300, 600);
        objectInspector->show();
        propertyEditor->resize(300, 600);
        propertyEditor->show();
    }
    ~Designer()
    {
        auto *manager = core->formWindowManager();
        while (manager->formWindowCount() > 0)
            delete manager->formWindow(0);
        propertyEditor.reset();
        objectInspector.reset();
        delete core;
    }

    QWidget topLevel;
    QDesignerFormEditorInterface *core = nullptr;
    QDesignerIntegration *integration = nullptr;
    std::unique_ptr<QDesignerObjectInspectorInterface> objectInspector;
    std::unique_ptr<QDesignerPropertyEditorInterface> propertyEditor;
};

using Figures = std::vector<std::pair<std::string, double>>;

// The first `count` widgets of the screen (not its window) selected.
void selectFirst(FormWindow *fw, int count)
{
    fw->clearSelection(false);
    const QList<QWidget *> widgets = fw->widgets();
    int selected = 0;
    for (int i = 0; i < widgets.size() && selected < count; ++i) {
        if (fw->isMainContainer(widgets.at(i)))
            continue;
        fw->selectWidget(widgets.at(i), true);
        ++selected;
    }
    settle();
}

// Each figure is printed as soon as it is measured.
struct Report
{
    void add(const std::string &name, double ms)
    {
        figures.emplace_back(name, ms);
        std::printf("  %-20s %9.2f ms\n", name.c_str(), ms);
        std::fflush(stdout);
    }
    Figures figures;
};

Figures run(Designer &d, const QString &modules, int count, bool openOnly = false)
{
    std::printf("%5d widgets\n", count);
    Report figures;
    const QString xml = screenXml(count);
    figures.add("bare read + build", bareReadAndBuild(xml, modules, count));

    // Best of three, as the bare pass; the screen of the last stays open for
    // the steps below.
    FormWindow *fw = nullptr;
    double open = 1e300;
    for (int round = 0; round < 3; ++round) {
        if (fw)
            closeScreen(fw);
        open = std::min(open, timedUntilIdle([&]() {
                            fw = static_cast<FormWindow *>(d.core->formWindowManager()->createFormWindow(nullptr));
                            fw->setContents(xml);
                            fw->resize(1024, 768);
                            fw->show();
                            d.core->formWindowManager()->setActiveFormWindow(fw);
                        }));
    }
    figures.add("open until idle", open);

    if (openOnly) {
        closeScreen(fw);
        return figures.figures;
    }

    QString written;
    figures.add("write", timedUntilIdle([&]() { written = fw->contents(); }));
    figures.add("select all", timedUntilIdle([&]() { fw->selectAll(); }));
    const int all = int(fw->selectedWidgetList().size());
    figures.add("clear", timedUntilIdle([&]() { fw->clearSelection(true); }));

    // A band from the screen's corner across everything: the widgets are
    // children of the main container, which receives the press.
    QWidget *screen = fw->mainContainer();
    figures.add("rubber band", timedUntilIdle([&]() {
                             sendMouse(screen, QEvent::MouseButtonPress, QPoint(1020, 765), Qt::LeftButton);
                             sendMouse(screen, QEvent::MouseMove, QPoint(1, 1), Qt::LeftButton);
                             sendMouse(screen, QEvent::MouseButtonRelease, QPoint(1, 1), Qt::NoButton);
                         }));
    const int banded = int(fw->selectedWidgetList().size());

    // 200 of them copied and pasted back.
    selectFirst(fw, 200);
    fw->copy();
    figures.add("paste 200", timedUntilIdle([&]() { fw->paste(); }));

    // A selection of 2,000 dragged across the screen: the press on one of
    // them, the moves of a real drag (the platform sends them to the screen
    // while the drag runs) and the drop.
    selectFirst(fw, DragSelection);
    QWidget *grabbed = fw->selectedWidgetList().constFirst();
    const QPoint grabPos = grabbed->mapTo(screen, QPoint(2, 2));
    double dragStart = 0;
    double stepTotal = 0;
    double stepMax = 0;
    double dropTime = 0;
    QElapsedTimer timer;
    FormEditorHooks::setDragRunner([&](const QDesignerDnDItems &items, QWidget *source) {
        dragStart = elapsedMs(timer);
        QDesignerMimeData::execDrag(items, source);
        const QList<QDrag *> drags = source->findChildren<QDrag *>();
        const QMimeData *data = drags.isEmpty() ? nullptr : drags.last()->mimeData();
        if (!data)
            return Qt::IgnoreAction;
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(grabPos, actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen, &enter);
        // The screen without the dragged widgets is drawn while the drag
        // starts, before the first move.
        settle();
        dragStart = elapsedMs(timer);
        QPoint pos = grabPos;
        for (int step = 1; step <= DragSteps; ++step) {
            pos = grabPos + QPoint(step, step / 2);
            QElapsedTimer stepTimer;
            stepTimer.start();
            QDragMoveEvent move(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(screen, &move);
            settle();
            const double ms = elapsedMs(stepTimer);
            stepTotal += ms;
            stepMax = std::max(stepMax, ms);
        }
        QElapsedTimer dropTimer;
        dropTimer.start();
        QDropEvent drop(QPointF(pos), actions, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen, &drop);
        settle();
        dropTime = elapsedMs(dropTimer);
        return drop.isAccepted() ? Qt::MoveAction : Qt::IgnoreAction;
    });
    const int stepsBefore = fw->commandHistory()->index();
    timer.start();
    sendMouse(grabbed, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
    sendMouse(grabbed, QEvent::MouseMove, QPoint(2 + QApplication::startDragDistance() + 2, 2), Qt::LeftButton);
    FormEditorHooks::setDragRunner(nullptr);
    sendMouse(grabbed, QEvent::MouseButtonRelease, QPoint(2, 2), Qt::NoButton);
    settle();
    const bool moved = fw->commandHistory()->index() == stepsBefore + 1;
    figures.add("drag start", dragStart);
    figures.add("drag step (mean)", stepTotal / DragSteps);
    figures.add("drag step (max)", stepMax);
    figures.add("drop", dropTime);
    figures.add("undo move", timedUntilIdle([&]() { fw->commandHistory()->undo(); }));
    figures.add("redo move", timedUntilIdle([&]() { fw->commandHistory()->redo(); }));

    selectFirst(fw, DragSelection);
    const int widgetsBefore = fw->widgetCount();
    figures.add("delete 2000", timedUntilIdle([&]() { fw->deleteWidgets(); }));
    const int deleted = widgetsBefore - fw->widgetCount();
    figures.add("undo delete", timedUntilIdle([&]() { fw->commandHistory()->undo(); }));
    const bool restored = fw->widgetCount() == widgetsBefore;

    std::printf("  (%lld bytes written; %d selected by select all, %d by the band; move %s; "
                "%d deleted, %s by undo)\n",
                static_cast<long long>(written.size()), all, banded, moved ? "recorded" : "NOT recorded", deleted,
                restored ? "restored" : "NOT restored");
    std::fflush(stdout);
    closeScreen(fw);
    return figures.figures;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QString binDir = qEnvironmentVariable("PF_BIN_DIR");
    if (binDir.isEmpty())
        binDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    const QString modules = binDir + QStringLiteral("/modules");

    Designer designer(modules);
    // "--open-only SIZE [TIMES]": only the bare read and build and the
    // opening, at one size, TIMES times over (for profiling the opening).
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype openOnly = arguments.indexOf(QStringLiteral("--open-only"));
    if (openOnly != -1) {
        const int count = qMax(1, arguments.value(openOnly + 1).toInt());
        const int times = qMax(1, arguments.value(openOnly + 2, QStringLiteral("1")).toInt());
        for (int i = 0; i < times; ++i)
            run(designer, modules, count, true);
        return 0;
    }
    const Figures small = run(designer, modules, 2000);
    const Figures large = run(designer, modules, 8000);

    // Goals at 2,000 widgets, in milliseconds (0: none).
    const std::map<std::string, double> goals = { { "select all", 60 },       { "clear", 60 },
                                                   { "rubber band", 60 },      { "paste 200", 200 },
                                                   { "drag step (mean)", 16 }, { "drag step (max)", 16 },
                                                   { "undo move", 100 },       { "redo move", 100 } };
    std::printf("goals at 2000 widgets and growth 2000 -> 8000 (goal 4.5 x)\n");
    for (size_t i = 0; i < small.size() && i < large.size(); ++i) {
        const std::string &name = small[i].first;
        const auto goal = goals.find(name);
        char goalText[64] = "";
        if (goal != goals.end())
            std::snprintf(goalText, sizeof goalText, "(goal %.0f ms: %s)", goal->second,
                          small[i].second <= goal->second ? "met" : "MISSED");
        const double growth = large[i].second / std::max(small[i].second, 1e-3);
        std::printf("  %-20s %9.2f ms %-22s growth %6.2f x %s\n", name.c_str(), small[i].second, goalText, growth,
                    growth <= 4.5 ? "" : "(over 4.5)");
    }
    const double open = large[1].second;
    const double bare = large[0].second;
    std::printf("open 8000 until idle / bare read + build of 8000: %.2f (goal 3)\n", open / bare);
    return 0;
}
