#ifndef QDESIGNERFORMEDITORINTERFACE_H
#define QDESIGNERFORMEDITORINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class QDesignerDialogGuiInterface;
class QDesignerFormEditorInterfacePrivate;
class QDesignerFormWindowManagerInterface;
class QDesignerIntegrationInterface;
class QDesignerIntrospectionInterface;
class QDesignerMetaDataBaseInterface;
class QDesignerObjectInspectorInterface;
class QDesignerOptionsPageInterface;
class QDesignerPluginManager;
class QDesignerPropertyEditorInterface;
class QDesignerSettingsInterface;
class QDesignerWidgetBoxInterface;
class QDesignerWidgetDataBaseInterface;
class QDesignerWidgetFactoryInterface;
class QExtensionManager;
class QHmiProject;
class QtGradientManager;
class QWidget;

// The hub of the form editor: one per designer process. It holds a pointer
// to every component and to the open project; the components reach one
// another only through it. It creates none of them.
//
// Owned and deleted by the core: the form window manager, the settings
// object, the introspection object, the dialog object, the options pages
// and the project. Everything else is held through guarded pointers (which
// read null once the object is gone) or plainly (the plug-in manager), and
// normally lives as a child of the core.
class PANELFORGE4_EXPORT QDesignerFormEditorInterface : public QObject
{
    Q_OBJECT
public:
    explicit QDesignerFormEditorInterface(QObject *parent = nullptr);
    ~QDesignerFormEditorInterface() override;

    QWidget *topLevel() const;
    QDesignerWidgetBoxInterface *widgetBox() const;
    QDesignerPropertyEditorInterface *propertyEditor() const;
    QDesignerFormWindowManagerInterface *formWindowManager() const;
    QExtensionManager *extensionManager() const;
    QDesignerMetaDataBaseInterface *metaDataBase() const;
    QDesignerWidgetDataBaseInterface *widgetDataBase() const;
    QDesignerWidgetFactoryInterface *widgetFactory() const;
    QDesignerObjectInspectorInterface *objectInspector() const;
    QDesignerIntegrationInterface *integration() const;
    QDesignerSettingsInterface *settingsManager() const;
    QDesignerPluginManager *pluginManager() const;
    QDesignerIntrospectionInterface *introspection() const;
    QDesignerDialogGuiInterface *dialogGui() const;
    QtGradientManager *gradientManager() const;
    // A copy of the list.
    QList<QDesignerOptionsPageInterface *> optionsPages() const;
    // The open project; null while no project is open.
    QHmiProject *hmiProject() const;

    // The resource directory of the editor's icons.
    QString resourceLocation() const;

    void setTopLevel(QWidget *topLevel);
    void setWidgetBox(QDesignerWidgetBoxInterface *widgetBox);
    void setPropertyEditor(QDesignerPropertyEditorInterface *propertyEditor);
    void setFormManager(QDesignerFormWindowManagerInterface *formWindowManager);
    void setExtensionManager(QExtensionManager *extensionManager);
    void setMetaDataBase(QDesignerMetaDataBaseInterface *metaDataBase);
    void setWidgetDataBase(QDesignerWidgetDataBaseInterface *widgetDataBase);
    void setWidgetFactory(QDesignerWidgetFactoryInterface *widgetFactory);
    void setObjectInspector(QDesignerObjectInspectorInterface *objectInspector);
    void setIntegration(QDesignerIntegrationInterface *integration);
    // Deletes the settings object held before, then installs the shared
    // settings' default grid as the default grid of new form windows.
    void setSettingsManager(QDesignerSettingsInterface *settingsManager);
    void setPluginManager(QDesignerPluginManager *pluginManager);
    // Each deletes the object held before.
    void setIntrospection(QDesignerIntrospectionInterface *introspection);
    void setDialogGui(QDesignerDialogGuiInterface *dialogGui);
    void setGradientManager(QtGradientManager *gradientManager);
    // Replaces the list; the pages of the old list are neither deleted nor told.
    void setOptionsPages(const QList<QDesignerOptionsPageInterface *> &optionsPages);
    // Deletes the project held before (unless it is `project`).
    void setHmiProject(QHmiProject *project);

private:
    Q_DISABLE_COPY(QDesignerFormEditorInterface)
    QDesignerFormEditorInterfacePrivate *d;
};

#endif
