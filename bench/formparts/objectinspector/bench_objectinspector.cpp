// The object inspector over screens of 2,000 and 8,000 rectangles: prints
// the milliseconds of the first walk (a rebuild), 100 refreshes of an
// unchanged screen (the in-place path), 100 refreshes each after one rename,
// and the take-over of a selection of every widget; then the time of one
// refresh and one rename (goal 1 ms at 2,000 widgets) and the growth of every
// figure from 2,000 to 8,000 widgets (goal 4.5 x). Run under the offscreen
// platform; the plug-ins come from the build's modules folder (PF_BIN_DIR,
// else the "bin" folder beside this program's folder).

#include "formwindow.h"
#include "objectinspector.h"
#include "objectinspectormodel.h"
#include "pluginmanager.h"
#include "qdesigner_components.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerwidgetfactoryinterface.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

#include <cstdio>

using qdesigner_internal::FormWindow;
using qdesigner_internal::ObjectInspector;

namespace {

double elapsedMs(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

struct Figures
{
    double rebuild = 0;
    double refresh = 0;
    double renamed = 0;
    double selection = 0;
};

Figures run(QDesignerFormEditorInterface *core, int count)
{
    auto *fw = static_cast<FormWindow *>(core->formWindowManager()->createFormWindow(nullptr));
    fw->setContents(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n"
                                   " <widget name=\"window\" class=\"window\"><properties/></widget>\n"
                                   "</hmiwidget>\n"));
    fw->resize(1024, 768);
    QList<QWidget *> widgets;
    for (int i = 0; i < count; ++i) {
        QWidget *w = core->widgetFactory()->createWidget(QStringLiteral("rectangle"), fw->mainContainer());
        if (!w)
            break;
        w->setObjectName(QStringLiteral("r%1").arg(i, 5, 10, QLatin1Char('0')));
        fw->manageWidget(w);
        widgets.append(w);
    }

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

    fw->clearSelection(false);
    for (QWidget *w : std::as_const(widgets))
        fw->selectWidget(w, true);
    timer.restart();
    inspector.setFormWindow(fw);
    const double selection = elapsedMs(timer);
    const qsizetype selectedRows = inspector.treeView()->selectionModel()->selectedRows(0).size();

    std::printf("%5d widgets: rebuild %8.1f ms, 100 refreshes %8.1f ms, 100 renames %8.1f ms, "
                "select all %8.1f ms (%lld rows)\n",
                int(widgets.size()), rebuild, refresh, renamed, selection, static_cast<long long>(selectedRows));
    inspector.setFormWindow(nullptr);
    delete fw;
    return { rebuild, refresh, renamed, selection };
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
    std::printf("at 2000 widgets: one refresh %.3f ms, one rename %.3f ms (goal 1 ms each)\n", small.refresh / 100,
                small.renamed / 100);
    std::printf("growth 2000 -> 8000 (goal 4.5 x): rebuild %.2f, refresh %.2f, rename %.2f, select all %.2f\n",
                large.rebuild / small.rebuild, large.refresh / small.refresh, large.renamed / small.renamed,
                large.selection / small.selection);
    return 0;
}
