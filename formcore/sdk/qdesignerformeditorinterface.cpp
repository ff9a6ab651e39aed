/*
 * Stores the editor's components in one private record and hands them out through plain accessors.
 * The setters follow two main patterns: storeGuarded() for objects the core merely refers to, and
 * replaceOwned() for those it deletes when another takes their place. The project and the options
 * pages have rules of their own. An accessor returns null until its setter has run, so components
 * must be installed before others ask for them, and installing settings also updates the default
 * grid of form windows. The destructor releases the owned objects in a deliberate order.
 */
#include "qdesignerformeditorinterface.h"

#include "formwindowbase.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerintegrationinterface.h"
#include "qdesignerintrospectioninterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesigneroptionspageinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignersettingsinterface.h"
#include "qdesignersharedsettings.h"
#include "qdesignerwidgetboxinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qdesignerwidgetfactoryinterface.h"
#include "qextensionmanager.h"
#include "qhmiproject.h"
#include "qtgradientmanager.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

// Q_INIT_RESOURCE declares a function and must be used outside any namespace, hence this
// file-level helper. The call makes sure the resources are registered even when the library is
// linked statically, where the linker might otherwise drop them.
static void initFormcoreResources()
{
    Q_INIT_RESOURCE(formcore);
}

class QDesignerFormEditorInterfacePrivate
{
public:
    // Guarded pointers become null by themselves when the QObject is destroyed, so a component
    // deleted by its parent leaves no stale address here.
    QPointer<QWidget> topLevel;
    QPointer<QDesignerWidgetBoxInterface> widgetBox;
    QPointer<QDesignerPropertyEditorInterface> propertyEditor;
    QPointer<QDesignerFormWindowManagerInterface> formWindowManager;
    QPointer<QExtensionManager> extensionManager;
    QPointer<QDesignerMetaDataBaseInterface> metaDataBase;
    QPointer<QDesignerWidgetDataBaseInterface> widgetDataBase;
    QPointer<QDesignerWidgetFactoryInterface> widgetFactory;
    QPointer<QDesignerObjectInspectorInterface> objectInspector;
    QPointer<QDesignerIntegrationInterface> integration;
    // These four are plain pointers and do not notice a deletion elsewhere. The core deletes the
    // settings, introspection and dialog objects itself; the plug-in manager it only refers to.
    QDesignerSettingsInterface *settingsManager = nullptr;
    QDesignerPluginManager *pluginManager = nullptr;
    QDesignerIntrospectionInterface *introspection = nullptr;
    QDesignerDialogGuiInterface *dialogGui = nullptr;
    QPointer<QtGradientManager> gradientManager;
    QList<QDesignerOptionsPageInterface *> optionsPages;
    QPointer<QHmiProject> hmiProject;
};

QDesignerFormEditorInterface::QDesignerFormEditorInterface(QObject *parent)
    : QObject(parent), d(new QDesignerFormEditorInterfacePrivate)
{
    initFormcoreResources();
}

QDesignerFormEditorInterface::~QDesignerFormEditorInterface()
{
    // The settings go first and their field is cleared, so anything that asks for
    // settingsManager() during the later deletions gets null. The form window manager follows
    // while introspection and dialogs are still there for it to use.
    delete d->settingsManager;
    d->settingsManager = nullptr;
    // If the manager has already been destroyed, the guarded pointer is null and the delete does
    // nothing.
    delete d->formWindowManager.data();
    delete d->introspection;
    d->introspection = nullptr;
    delete d->dialogGui;
    d->dialogGui = nullptr;
    delete d->hmiProject.data();
    // A page listed twice is still deleted once.
    QSet<QDesignerOptionsPageInterface *> deleted;
    // Null entries are skipped. For the list A, B, A the set lets A and then B be deleted and
    // passes over the second A.
    for (QDesignerOptionsPageInterface *page : std::as_const(d->optionsPages)) {
        if (page && !deleted.contains(page)) {
            deleted.insert(page);
            delete page;
        }
    }
    // QObject's destructor deletes the remaining children only after this line, so a child's
    // destructor must not call the core's accessors, which all read d.
    delete d;
}

QWidget *QDesignerFormEditorInterface::topLevel() const { return d->topLevel; }
QDesignerWidgetBoxInterface *QDesignerFormEditorInterface::widgetBox() const { return d->widgetBox; }
QDesignerPropertyEditorInterface *QDesignerFormEditorInterface::propertyEditor() const { return d->propertyEditor; }
QDesignerFormWindowManagerInterface *QDesignerFormEditorInterface::formWindowManager() const { return d->formWindowManager; }
QExtensionManager *QDesignerFormEditorInterface::extensionManager() const { return d->extensionManager; }
QDesignerMetaDataBaseInterface *QDesignerFormEditorInterface::metaDataBase() const { return d->metaDataBase; }
QDesignerWidgetDataBaseInterface *QDesignerFormEditorInterface::widgetDataBase() const { return d->widgetDataBase; }
QDesignerWidgetFactoryInterface *QDesignerFormEditorInterface::widgetFactory() const { return d->widgetFactory; }
QDesignerObjectInspectorInterface *QDesignerFormEditorInterface::objectInspector() const { return d->objectInspector; }
QDesignerIntegrationInterface *QDesignerFormEditorInterface::integration() const { return d->integration; }
QDesignerSettingsInterface *QDesignerFormEditorInterface::settingsManager() const { return d->settingsManager; }
QDesignerPluginManager *QDesignerFormEditorInterface::pluginManager() const { return d->pluginManager; }
QDesignerIntrospectionInterface *QDesignerFormEditorInterface::introspection() const { return d->introspection; }
QDesignerDialogGuiInterface *QDesignerFormEditorInterface::dialogGui() const { return d->dialogGui; }
QtGradientManager *QDesignerFormEditorInterface::gradientManager() const { return d->gradientManager; }
QList<QDesignerOptionsPageInterface *> QDesignerFormEditorInterface::optionsPages() const { return d->optionsPages; }
QHmiProject *QDesignerFormEditorInterface::hmiProject() const { return d->hmiProject; }

QString QDesignerFormEditorInterface::resourceLocation() const
{
    return QStringLiteral(":/quillsoft/formeditor/images/win");
}

namespace {

// Replaces the reference without deleting the former object, which stays with its parent or
// creator. Passing null just clears the field.
template <class T>
void storeGuarded(QPointer<T> &field, T *value)
{
    if (field.data() != value)
        field = value;
}

// Takes ownership of the value, which must therefore come from new. Passing null deletes the held
// object and leaves the field empty.
template <class T>
void replaceOwned(T *&field, T *value)
{
    // Without the comparison, setting the same object again would delete it and then store its
    // dead address.
    if (field && field != value)
        delete field;
    field = value;
}

} // namespace

void QDesignerFormEditorInterface::setTopLevel(QWidget *topLevel) { storeGuarded(d->topLevel, topLevel); }
void QDesignerFormEditorInterface::setWidgetBox(QDesignerWidgetBoxInterface *widgetBox) { storeGuarded(d->widgetBox, widgetBox); }
void QDesignerFormEditorInterface::setPropertyEditor(QDesignerPropertyEditorInterface *propertyEditor) { storeGuarded(d->propertyEditor, propertyEditor); }
// The former manager is not deleted on replacement; the destructor deletes only the one held at
// the end.
void QDesignerFormEditorInterface::setFormManager(QDesignerFormWindowManagerInterface *formWindowManager) { storeGuarded(d->formWindowManager, formWindowManager); }
void QDesignerFormEditorInterface::setExtensionManager(QExtensionManager *extensionManager) { storeGuarded(d->extensionManager, extensionManager); }
void QDesignerFormEditorInterface::setMetaDataBase(QDesignerMetaDataBaseInterface *metaDataBase) { storeGuarded(d->metaDataBase, metaDataBase); }
void QDesignerFormEditorInterface::setWidgetDataBase(QDesignerWidgetDataBaseInterface *widgetDataBase) { storeGuarded(d->widgetDataBase, widgetDataBase); }
void QDesignerFormEditorInterface::setWidgetFactory(QDesignerWidgetFactoryInterface *widgetFactory) { storeGuarded(d->widgetFactory, widgetFactory); }
void QDesignerFormEditorInterface::setObjectInspector(QDesignerObjectInspectorInterface *objectInspector) { storeGuarded(d->objectInspector, objectInspector); }
void QDesignerFormEditorInterface::setIntegration(QDesignerIntegrationInterface *integration) { storeGuarded(d->integration, integration); }
void QDesignerFormEditorInterface::setGradientManager(QtGradientManager *gradientManager) { storeGuarded(d->gradientManager, gradientManager); }

void QDesignerFormEditorInterface::setSettingsManager(QDesignerSettingsInterface *settingsManager)
{
    replaceOwned(d->settingsManager, settingsManager);
    // The helper is built from the core, so the new settings object must already be stored:
    // whatever it reads through the core then comes from the new one. The grid is set again even
    // when the same object or null is passed.
    const qdesigner_internal::QDesignerSharedSettings settings(this);
    qdesigner_internal::FormWindowBase::setDefaultDesignerGrid(settings.defaultGrid());
}

void QDesignerFormEditorInterface::setPluginManager(QDesignerPluginManager *pluginManager)
{
    d->pluginManager = pluginManager;
}

void QDesignerFormEditorInterface::setIntrospection(QDesignerIntrospectionInterface *introspection)
{
    replaceOwned(d->introspection, introspection);
}

void QDesignerFormEditorInterface::setDialogGui(QDesignerDialogGuiInterface *dialogGui)
{
    replaceOwned(d->dialogGui, dialogGui);
}

// The destructor walks only the current list, so pages that drop out become the caller's to
// delete. After A, B is replaced by B, C, the core will delete B and C but not A.
void QDesignerFormEditorInterface::setOptionsPages(const QList<QDesignerOptionsPageInterface *> &optionsPages)
{
    d->optionsPages = optionsPages;
}

void QDesignerFormEditorInterface::setHmiProject(QHmiProject *project)
{
    // Passing the open project again keeps it, and passing null closes it. Between the delete and
    // the assignment below, hmiProject() returns null, because the guarded pointer has been
    // cleared.
    if (d->hmiProject && d->hmiProject.data() != project)
        delete d->hmiProject.data();
    d->hmiProject = project;
}
