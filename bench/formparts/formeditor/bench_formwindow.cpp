// Screens of 500 and 2000 rectangles in a form window made through the
// components library: prints the milliseconds of loading the screen,
// writing it back, selecting all and clearing, a rubber band over the whole
// screen, and pasting 200 copied widgets. Run under the offscreen platform;
// the plug-ins come from the build's modules folder (PF_BIN_DIR, else the
// "bin" folder beside this program's folder).

#include "formwindow.h"
#include "formwindowmanager.h"
#include "pluginmanager.h"
#include "qdesigner_components.h"
#include "qdesignerformeditorinterface.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QClipboard>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

#include <cstdio>

using qdesigner_internal::FormWindow;

namespace {

double elapsedMs(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

QString screenXml(int count)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n");
    for (int i = count - 1; i >= 0; --i) {
        const int left = (i % 50) * 20;
        const int top = (i / 50) * 15;
        xml += QStringLiteral(" <widget name=\"r%1\" class=\"rectangle\">\n  <properties>\n"
                              "   <property name=\"left\" type=\"short\" value=\"%2\"/>\n"
                              "   <property name=\"top\" type=\"short\" value=\"%3\"/>\n"
                              "   <property name=\"right\" type=\"short\" value=\"%4\"/>\n"
                              "   <property name=\"bottom\" type=\"short\" value=\"%5\"/>\n"
                              "  </properties>\n </widget>\n")
                   .arg(i)
                   .arg(left)
                   .arg(top)
                   .arg(left + 15)
                   .arg(top + 10);
    }
    xml += QStringLiteral(" <widget name=\"window\" class=\"window\">\n  <properties>\n"
                          "   <property name=\"left\" type=\"short\" value=\"0\"/>\n"
                          "   <property name=\"top\" type=\"short\" value=\"0\"/>\n"
                          "   <property name=\"right\" type=\"short\" value=\"1023\"/>\n"
                          "   <property name=\"bottom\" type=\"short\" value=\"767\"/>\n"
                          "  </properties>\n </widget>\n</hmiwidget>\n");
    return xml;
}

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void run(QDesignerFormEditorInterface *core, int count)
{
    auto *fw = static_cast<FormWindow *>(core->formWindowManager()->createFormWindow(nullptr));
    fw->resize(1024, 768);
    fw->show();
    core->formWindowManager()->setActiveFormWindow(fw);
    const QString xml = screenXml(count);

    QElapsedTimer timer;
    timer.start();
    fw->setContents(xml);
    const double load = elapsedMs(timer);

    timer.restart();
    const QString written = fw->contents();
    const double save = elapsedMs(timer);

    timer.restart();
    fw->selectAll();
    const double selectAll = elapsedMs(timer);
    timer.restart();
    fw->clearSelection(false);
    const double clear = elapsedMs(timer);

    // A band from the screen's corner across everything: the widgets are
    // children of the main container, which receives the press.
    QWidget *screen = fw->mainContainer();
    timer.restart();
    sendMouse(screen, QEvent::MouseButtonPress, QPoint(1020, 765), Qt::LeftButton);
    sendMouse(screen, QEvent::MouseMove, QPoint(1, 1), Qt::LeftButton);
    sendMouse(screen, QEvent::MouseButtonRelease, QPoint(1, 1), Qt::NoButton);
    const double band = elapsedMs(timer);
    const int banded = int(fw->selectedWidgetList().size());

    // 200 of them copied and pasted back.
    fw->clearSelection(false);
    const QList<QWidget *> widgets = fw->widgets();
    for (int i = 1; i <= 200 && i < widgets.size(); ++i)
        fw->selectWidget(widgets.at(i), true);
    fw->copy();
    timer.restart();
    fw->paste();
    const double paste = elapsedMs(timer);

    std::printf("%5d widgets: load %8.1f ms, write %7.1f ms (%lld bytes), select all %7.1f ms, clear %6.1f ms, "
                "band %7.1f ms (%d selected), paste 200 %7.1f ms\n",
                count, load, save, static_cast<long long>(written.size()), selectAll, clear, band, banded, paste);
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
    QWidget topLevel;
    core->setTopLevel(&topLevel);

    for (int count : { 500, 2000 })
        run(core, count);
    delete core;
    return 0;
}
