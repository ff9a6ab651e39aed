// Screens of 2,000 and 8,000 rectangles in a form window of a designer set
// up as the workbench sets it up (core, plug-ins, object inspector, property
// editor, integration), every step timed until the event loop is idle again,
// so that the tool windows' reaction to each change is part of its figure.
//
// Prints, for each size: opening the screen in the designer window until it
// is shown and idle, and a bare read and build of the same text (the toolkit's
// XML reader into the document, the builder making the widgets, as
// bench_screenfile measures it), each the best of three; then, each the
// median of three rounds: select all, clear, a rubber band over the whole
// screen; pasting 200 copied widgets (undone after each round); dragging a
// selection of 2,000 widgets (the start of the drag, each mouse-move step,
// the drop), undo and redo of that move; deleting 2,000 selected widgets and
// undoing it. Then writing the screens of both sizes, open together, in
// turns, each the median of three. Then one line per goal with its figure
// and "met" or "missed", and the growth from 2,000 to 8,000 widgets of every
// figure. Run under the offscreen platform; the plug-ins come from the
// build's modules folder (PF_BIN_DIR, else the "bin" folder beside this
// program's folder). For profiling one step: "--open-only SIZE [TIMES]" takes
// only the first two figures, at one size, TIMES times over; "--write-only
// SIZE [TIMES]" opens the screen once and writes it TIMES times.

#include "benchfigures.h"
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

constexpr int Rounds = 3;

// The samples of every figure, in the order first taken; each figure is
// printed with its samples once all rounds are done.
struct Report
{
    void add(const std::string &name, double ms)
    {
        for (auto &entry : samples) {
            if (entry.first == name) {
                entry.second.push_back(ms);
                return;
            }
        }
        samples.emplace_back(name, std::vector<double>{ ms });
    }
    void addBest(const std::string &name, double ms)
    {
        add(name, ms);
        best.push_back(name);
    }
    Figures figures() const
    {
        Figures result;
        for (const auto &entry : samples) {
            const bool isBest = std::find(best.begin(), best.end(), entry.first) != best.end();
            const double figure = isBest ? entry.second.front() : benchfigures::median(entry.second);
            std::printf("  %-20s %9.2f ms  (%s", entry.first.c_str(), figure, isBest ? "best of three" : "median of");
            if (!isBest) {
                for (double ms : entry.second)
                    std::printf(" %.2f", ms);
            }
            std::printf(")\n");
            result.emplace_back(entry.first, figure);
        }
        std::fflush(stdout);
        return result;
    }
    std::vector<std::pair<std::string, std::vector<double>>> samples;
    std::vector<std::string> best;
};

FormWindow *openScreen(Designer &d, const QString &xml)
{
    auto *fw = static_cast<FormWindow *>(d.core->formWindowManager()->createFormWindow(nullptr));
    fw->setContents(xml);
    fw->resize(1024, 768);
    fw->show();
    d.core->formWindowManager()->setActiveFormWindow(fw);
    return fw;
}

// A drag of the selection across the screen as the platform runs it: the
// press on one of the widgets, the moves of a real drag (sent to the screen
// while the drag runs) and the drop. Returns whether the move was recorded.
bool dragSelection(FormWindow *fw, Report &figures)
{
    QWidget *screen = fw->mainContainer();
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
    figures.add("drag start", dragStart);
    figures.add("drag step (mean)", stepTotal / DragSteps);
    figures.add("drag step (max)", stepMax);
    figures.add("drop", dropTime);
    return fw->commandHistory()->index() == stepsBefore + 1;
}

enum class Steps { All, OpenOnly, WriteOnly };

Figures run(Designer &d, const QString &modules, int count, Steps steps = Steps::All, int times = Rounds)
{
    std::printf("%5d widgets\n", count);
    std::fflush(stdout);
    Report figures;
    const QString xml = screenXml(count);

    if (steps == Steps::WriteOnly) {
        FormWindow *fw = openScreen(d, xml);
        settle();
        for (int round = 0; round < times; ++round) {
            QString written;
            figures.add("write", timedUntilIdle([&]() { written = fw->contents(); }));
        }
        closeScreen(fw);
        return figures.figures();
    }

    figures.addBest("bare read + build", bareReadAndBuild(xml, modules, count));

    // Best of three, as the bare pass; the screen of the last stays open for
    // the steps below.
    FormWindow *fw = nullptr;
    double open = 1e300;
    for (int round = 0; round < 3; ++round) {
        if (fw)
            closeScreen(fw);
        open = std::min(open, timedUntilIdle([&]() { fw = openScreen(d, xml); }));
    }
    figures.addBest("open until idle", open);

    if (steps == Steps::OpenOnly) {
        closeScreen(fw);
        return figures.figures();
    }

    // The write is timed at the end, side by side with the other size.
    const qsizetype written = fw->contents().size();

    // A band from the screen's corner across everything: the widgets are
    // children of the main container, which receives the press.
    QWidget *screen = fw->mainContainer();
    int all = 0;
    int banded = 0;
    for (int round = 0; round < times; ++round) {
        fw->clearSelection(true);
        settle();
        figures.add("select all", timedUntilIdle([&]() { fw->selectAll(); }));
        all = int(fw->selectedWidgetList().size());
        figures.add("clear", timedUntilIdle([&]() { fw->clearSelection(true); }));
        figures.add("rubber band", timedUntilIdle([&]() {
                        sendMouse(screen, QEvent::MouseButtonPress, QPoint(1020, 765), Qt::LeftButton);
                        sendMouse(screen, QEvent::MouseMove, QPoint(1, 1), Qt::LeftButton);
                        sendMouse(screen, QEvent::MouseButtonRelease, QPoint(1, 1), Qt::NoButton);
                    }));
        banded = int(fw->selectedWidgetList().size());
    }

    // 200 of them copied and pasted back, the paste undone after each round.
    selectFirst(fw, 200);
    fw->copy();
    const int widgetsBeforePaste = fw->widgetCount();
    int pasted = 0;
    for (int round = 0; round < times; ++round) {
        figures.add("paste 200", timedUntilIdle([&]() { fw->paste(); }));
        pasted = fw->widgetCount() - widgetsBeforePaste;
        fw->commandHistory()->undo();
        settle();
    }

    // A selection of 2,000 dragged across the screen, its move undone and
    // redone, then undone once more so that the next round starts from the
    // same places.
    bool moved = true;
    for (int round = 0; round < times; ++round) {
        selectFirst(fw, DragSelection);
        moved = dragSelection(fw, figures) && moved;
        figures.add("undo move", timedUntilIdle([&]() { fw->commandHistory()->undo(); }));
        figures.add("redo move", timedUntilIdle([&]() { fw->commandHistory()->redo(); }));
        fw->commandHistory()->undo();
        settle();
    }

    int deleted = 0;
    bool restored = true;
    for (int round = 0; round < times; ++round) {
        selectFirst(fw, DragSelection);
        const int widgetsBefore = fw->widgetCount();
        figures.add("delete 2000", timedUntilIdle([&]() { fw->deleteWidgets(); }));
        deleted = widgetsBefore - fw->widgetCount();
        figures.add("undo delete", timedUntilIdle([&]() { fw->commandHistory()->undo(); }));
        restored = restored && fw->widgetCount() == widgetsBefore;
    }

    const Figures result = figures.figures();
    std::printf("  (%lld bytes written; %d selected by select all, %d by the band; %d pasted; move %s; "
                "%d deleted, %s by undo)\n",
                static_cast<long long>(written), all, banded, pasted, moved ? "recorded" : "NOT recorded",
                deleted, restored ? "restored" : "NOT restored");
    std::fflush(stdout);
    closeScreen(fw);
    return result;
}

// Writing both screens, open together, in turns: the growth of writing
// compares samples taken under the same load of the machine.
void writeSideBySide(Designer &d, Figures &small, Figures &large)
{
    std::printf("writing 2000 and 8000 widgets in turns\n");
    Report smallWrites, largeWrites;
    FormWindow *fwSmall = openScreen(d, screenXml(2000));
    FormWindow *fwLarge = openScreen(d, screenXml(8000));
    settle();
    for (int round = 0; round < Rounds; ++round) {
        QString written;
        smallWrites.add("write", timedUntilIdle([&]() { written = fwSmall->contents(); }));
        largeWrites.add("write", timedUntilIdle([&]() { written = fwLarge->contents(); }));
    }
    std::printf(" 2000 widgets\n");
    const Figures smallWrite = smallWrites.figures();
    std::printf(" 8000 widgets\n");
    const Figures largeWrite = largeWrites.figures();
    small.insert(small.begin() + 2, smallWrite.front());
    large.insert(large.begin() + 2, largeWrite.front());
    closeScreen(fwLarge);
    closeScreen(fwSmall);
}

double figure(const Figures &figures, const std::string &name)
{
    for (const auto &entry : figures) {
        if (entry.first == name)
            return entry.second;
    }
    return 0;
}

benchfigures::Goals goals;

// One line per goal: what is measured, its figure, the goal, the verdict.
void goal(const std::string &what, double value, double limit, const char *unit)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.2f %s", value, unit);
    char goalText[32];
    std::snprintf(goalText, sizeof goalText, "<= %g %s", limit, unit);
    std::printf("  %-44s %12s  %-10s %s\n", what.c_str(), text, goalText, goals.atMost(value, limit));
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
    // "--open-only SIZE [TIMES]", "--write-only SIZE [TIMES]": one step at
    // one size, TIMES times over (for profiling it).
    const QStringList arguments = QCoreApplication::arguments();
    for (const auto &[option, steps] :
         { std::pair<QString, Steps>(QStringLiteral("--open-only"), Steps::OpenOnly),
           std::pair<QString, Steps>(QStringLiteral("--write-only"), Steps::WriteOnly) }) {
        const qsizetype at = arguments.indexOf(option);
        if (at == -1)
            continue;
        const int count = qMax(1, arguments.value(at + 1).toInt());
        const int times = qMax(1, arguments.value(at + 2, QStringLiteral("1")).toInt());
        if (steps == Steps::OpenOnly) {
            for (int i = 0; i < times; ++i)
                run(designer, modules, count, steps);
        } else {
            run(designer, modules, count, steps, times);
        }
        return 0;
    }
    Figures small = run(designer, modules, 2000);
    Figures large = run(designer, modules, 8000);
    writeSideBySide(designer, small, large);

    auto growth = [&](const std::string &name) {
        return figure(large, name) / std::max(figure(small, name), 1e-3);
    };
    std::printf("goals\n");
    for (const char *name : { "select all", "clear", "rubber band" })
        goal(std::string(name) + " at 2000 widgets", figure(small, name), 60, "ms");
    goal("paste 200 at 2000 widgets", figure(small, "paste 200"), 200, "ms");
    for (const char *name : { "drag step (mean)", "drag step (max)" })
        goal(std::string(name) + " of 2000 widgets", figure(small, name), 16, "ms");
    for (const char *name : { "undo move", "redo move" })
        goal(std::string(name) + " of 2000 widgets", figure(small, name), 100, "ms");
    goal("open 8000 until idle / bare read + build", figure(large, "open until idle")
             / std::max(figure(large, "bare read + build"), 1e-3), 3, "x");
    goal("open until idle, growth 2000 -> 8000", growth("open until idle"), 4.5, "x");
    goal("write, growth 2000 -> 8000", growth("write"), 4.5, "x");

    std::printf("growth 2000 -> 8000 of every figure\n");
    for (const auto &entry : small) {
        const double g = growth(entry.first);
        std::printf("  %-20s %9.2f ms -> %9.2f ms  %6.2f x%s\n", entry.first.c_str(), entry.second,
                    figure(large, entry.first), g, g <= 4.5 ? "" : " (over 4.5)");
    }
    return goals.exitCode();
}
