#ifndef QDESIGNER_COMPONENTS_H
#define QDESIGNER_COMPONENTS_H

#include "panelforgecomponents4_global.h"

class QDesignerFormEditorInterface;
class QDesignerObjectInspectorInterface;
class QDesignerPropertyEditorInterface;
class QDesignerWidgetBoxInterface;
class QObject;
class QWidget;

// The entry points of the components library. The designer calls them
// while it starts: initializeResources() while the application object is
// built; then createFormEditor() with the workbench as parent,
// createTaskMenu(), its own form-editor plug-ins and initializePlugins();
// the tool windows then call createWidgetBox(), createObjectInspector()
// and createPropertyEditor() with a null parent and embed the result.
// The objects returned belong to the parent given, or to the caller when
// the parent is null.
class PANELFORGECOMPONENTS4_EXPORT QDesignerComponents
{
public:
    // Registers the form-editor, widget-catalogue and property-editor
    // resources again; registering what is registered changes nothing.
    static void initializeResources();
    // The plug-ins of the core's plug-in manager go into the widget
    // database and the widget factory, and the default property values of
    // every class are recorded.
    static void initializePlugins(QDesignerFormEditorInterface *core);

    static QDesignerFormEditorInterface *createFormEditor(QObject *parent);
    static QObject *createTaskMenu(QDesignerFormEditorInterface *core, QObject *parent);
    // The widget box, its catalogue read from the built-in catalogue.
    static QDesignerWidgetBoxInterface *createWidgetBox(QDesignerFormEditorInterface *core, QWidget *parent);
    static QDesignerPropertyEditorInterface *createPropertyEditor(QDesignerFormEditorInterface *core,
                                                                  QWidget *parent);
    static QDesignerObjectInspectorInterface *createObjectInspector(QDesignerFormEditorInterface *core,
                                                                    QWidget *parent);
};

#endif
