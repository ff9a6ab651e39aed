// Shared fixture of the components tests: the components library entered
// the way the designer's workbench enters it (core, task menus, plug-ins of
// the build's modules folder, widget box, object inspector, property editor
// and integration), screens opened through the form window manager, and
// clicks delivered as the window system would.
#ifndef COMPONENTSTEST_H
#define COMPONENTSTEST_H

#include "formwindow.h"
#include "formwindowmanager.h"
#include "pluginmanager.h"
#include "qdesigner_components.h"
#include "qdesigner_integration.h"
#include "qdesigner_objectinspector.h"
#include "qdesigner_widgetbox.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignerwidgetboxinterface.h"
#include "widgetbox_dnditem.h"

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <memory>

namespace cotest {

using qdesigner_internal::FormWindow;
using qdesigner_internal::QDesignerIntegration;
using qdesigner_internal::QDesignerObjectInspector;
using qdesigner_internal::Selection;

// One widget of a screen text, at a place given as the file keeps it: the
// right and bottom edges inclusive.
inline QString widgetXml(const QString &className, const QString &name, const QRect &place)
{
    return QStringLiteral(" <widget name=\"%1\" class=\"%2\">\n  <properties>\n"
                          "   <property name=\"left\" type=\"short\" value=\"%3\"/>\n"
                          "   <property name=\"top\" type=\"short\" value=\"%4\"/>\n"
                          "   <property name=\"right\" type=\"short\" value=\"%5\"/>\n"
                          "   <property name=\"bottom\" type=\"short\" value=\"%6\"/>\n"
                          "  </properties>\n </widget>\n")
        .arg(name, className)
        .arg(place.left())
        .arg(place.top())
        .arg(place.right())
        .arg(place.bottom());
}

// A screen text: the widgets, then the screen window of the given size.
inline QString screenXml(const QString &widgets, const QSize &size)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n") + widgets
        + widgetXml(QStringLiteral("window"), QStringLiteral("window"), QRect(QPoint(0, 0), size))
        + QStringLiteral("</hmiwidget>\n");
}

// A click at a place of the screen, delivered to the widget there as the
// window system would.
inline void click(QWidget *screen, const QPoint &screenPos)
{
    QWidget *w = screen->childAt(screenPos);
    if (!w)
        w = screen;
    const QPoint pos = w->mapFrom(screen, screenPos);
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

inline QList<QWidget *> inspectorSelection(QDesignerFormEditorInterface *core)
{
    Selection s;
    if (auto *inspector = qobject_cast<QDesignerObjectInspector *>(core->objectInspector()))
        inspector->getSelection(s);
    return s.managedWidgets;
}

// What the designer's workbench builds, in its order.
struct Designer
{
    Designer()
    {
        QDesignerComponents::initializeResources();
        core = QDesignerComponents::createFormEditor(&workbench);
        core->setTopLevel(&mainWindow);
        taskMenu = QDesignerComponents::createTaskMenu(core, &workbench);
        core->pluginManager()->setPluginPaths(
            QStringList() << qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/modules"));
        QDesignerComponents::initializePlugins(core);

        widgetBox.reset(QDesignerComponents::createWidgetBox(core, nullptr));
        core->setWidgetBox(widgetBox.get());
        objectInspector.reset(QDesignerComponents::createObjectInspector(core, nullptr));
        core->setObjectInspector(objectInspector.get());
        propertyEditor.reset(QDesignerComponents::createPropertyEditor(core, nullptr));
        core->setPropertyEditor(propertyEditor.get());
        integration = new QDesignerIntegration(core, &workbench);
    }
    ~Designer()
    {
        // The screens go first, then the tool windows while the core they
        // serve still exists.
        auto *manager = core->formWindowManager();
        while (manager->formWindowCount() > 0)
            delete manager->formWindow(0);
        propertyEditor.reset();
        objectInspector.reset();
        widgetBox.reset();
    }

    FormWindow *openScreen(const QString &contents, const QSize &size = QSize(400, 300))
    {
        auto *fw = static_cast<FormWindow *>(core->formWindowManager()->createFormWindow(nullptr));
        fw->setContents(contents);
        fw->resize(size);
        fw->show();
        if (!QTest::qWaitForWindowExposed(fw))
            qWarning("form window not exposed");
        core->formWindowManager()->setActiveFormWindow(fw);
        return fw;
    }

    QObject workbench;
    QWidget mainWindow;
    QDesignerFormEditorInterface *core = nullptr;
    QObject *taskMenu = nullptr;
    QDesignerIntegration *integration = nullptr;
    std::unique_ptr<QDesignerWidgetBoxInterface> widgetBox;
    std::unique_ptr<QDesignerObjectInspectorInterface> objectInspector;
    std::unique_ptr<QDesignerPropertyEditorInterface> propertyEditor;
};

// The plug-ins of the core, by class name.
inline QList<QDesignerCustomWidgetInterface *> plugins(QDesignerFormEditorInterface *core)
{
    QList<QDesignerCustomWidgetInterface *> list = core->pluginManager()->registeredCustomWidgets();
    std::sort(list.begin(), list.end(),
              [](QDesignerCustomWidgetInterface *a, QDesignerCustomWidgetInterface *b) { return a->name() < b->name(); });
    return list;
}

// The widget box's drop of a plug-in's entry at a place of the screen; the
// dropped widget, which the drop selects.
inline QWidget *drop(FormWindow *fw, QDesignerCustomWidgetInterface *plugin, const QPoint &screenPos)
{
    DomUI *ui = qdesigner_internal::QDesignerWidgetBox::xmlToUi(plugin->name(), plugin->domXml(), true);
    if (!ui)
        return nullptr;
    const QPoint globalPos = fw->mainContainer()->mapToGlobal(screenPos);
    qdesigner_internal::WidgetBoxDnDItem item(fw->core(), ui, globalPos);
    const int before = fw->widgetCount();
    if (!fw->dropWidgets(QList<QDesignerDnDItemInterface *>() << &item, fw->mainContainer(), globalPos))
        return nullptr;
    const QList<QWidget *> selection = fw->selectedWidgetList();
    return fw->widgetCount() == before + 1 && selection.size() == 1 ? selection.first() : nullptr;
}

inline QWidget *managedNamed(FormWindow *fw, const char *name)
{
    const QList<QWidget *> widgets = fw->widgets();
    for (QWidget *w : widgets) {
        if (w->objectName() == QLatin1String(name))
            return w;
    }
    return nullptr;
}

} // namespace cotest

#endif
