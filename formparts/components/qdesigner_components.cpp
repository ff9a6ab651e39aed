/*
 * Builds the concrete components of the library behind static functions that return interface
 * pointers, so callers need none of the concrete headers. Each create function makes a new object
 * on every call and keeps no reference to it. The widget box alone needs a further step, loading
 * its catalogue, before it is handed out.
 */
#include "qdesigner_components.h"

#include "formeditor.h"
#include "objectinspector.h"
#include "propertyeditor.h"
#include "qdesigner_integration.h"
#include "qdesignerwidgetboxinterface.h"
#include "taskmenu_component.h"
#include "widgetbox.h"

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function has to stay at global scope.
static void registerComponentResources()
{
    Q_INIT_RESOURCE(formeditor_images);
    Q_INIT_RESOURCE(formeditor_widgetbox);
    Q_INIT_RESOURCE(formeditor_fontmapping);
}

void QDesignerComponents::initializeResources()
{
    registerComponentResources();
}

void QDesignerComponents::initializePlugins(QDesignerFormEditorInterface *core)
{
    qdesigner_internal::QDesignerIntegration::initializePlugins(core);
}

QDesignerFormEditorInterface *QDesignerComponents::createFormEditor(QObject *parent)
{
    return new qdesigner_internal::FormEditor(parent);
}

QObject *QDesignerComponents::createTaskMenu(QDesignerFormEditorInterface *core, QObject *parent)
{
    return new qdesigner_internal::TaskMenuComponent(core, parent);
}

QDesignerWidgetBoxInterface *QDesignerComponents::createWidgetBox(QDesignerFormEditorInterface *core, QWidget *parent)
{
    auto *widgetBox = new qdesigner_internal::WidgetBox(core, parent, Qt::WindowFlags());
    // The ":/" prefix names a compiled-in resource, so the resources must be registered by now.
    // The name is set before load() is called.
    widgetBox->setFileName(QStringLiteral(":/quillsoft/widgetbox/widgetbox.xml"));
    widgetBox->load();
    return widgetBox;
}

QDesignerPropertyEditorInterface *QDesignerComponents::createPropertyEditor(QDesignerFormEditorInterface *core,
                                                                            QWidget *parent)
{
    return new qdesigner_internal::PropertyEditor(core, parent, Qt::WindowFlags());
}

QDesignerObjectInspectorInterface *QDesignerComponents::createObjectInspector(QDesignerFormEditorInterface *core,
                                                                              QWidget *parent)
{
    return new qdesigner_internal::ObjectInspector(core, parent);
}
