// The object inspector over screens of 500 and 2000 rectangles: prints the
// milliseconds of the first walk (a rebuild), 100 refreshes of an unchanged
// screen (the in-place path), 100 refreshes each after one rename, and the
// take-over of a selection of every widget. Run under the offscreen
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

void run(QDesignerFormEditorInterface *core, int count)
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
    for (int count : { 500, 2000 })
        run(core, count);
    delete core;
    return 0;
}
