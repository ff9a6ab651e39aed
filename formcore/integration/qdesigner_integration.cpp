/*
 * Routes edits from the property editor to the undo stack of the active form window, and selection
 * changes from the form windows back to the property editor and the object inspector. The
 * connections are made once, during construction; form windows are hooked up later, as the manager
 * announces them. Setting and resetting a property share one path: commandTarget finds the form
 * window and the selection, a command is initialised with them, and pushing it applies it. The
 * named gradients live as long as the integration, and its destructor writes them back. Plug-in
 * loading goes through the core's database, factory and widget box.
 */
#include "qdesigner_integration.h"

#include "pluginmanager.h"
#include "qabstractextension.h"
#include "qdesigner_objectinspector.h"
#include "qdesigner_propertycommand.h"
#include "qdesigner_propertyeditor.h"
#include "qdesigner_widgetbox.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionmanager.h"
#include "qtgradientmanager.h"
#include "qtgradientutils.h"
#include "widgetdatabase.h"
#include "widgetfactory.h"

#include <QtCore/QtDebug>
#include <QtGui/QUndoStack>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

class QDesignerIntegrationPrivate
{
public:
    // Set by initialize and used again by the destructor, so the gradients go back to the path
    // they were read from.
    QString gradientsPath;
    // A child of the integration, so QObject deletes it. It stays null when there is no core, and
    // the destructor then saves nothing.
    QtGradientManager *gradientManager = nullptr;
    // False when the user's gradient file could not be read as gradients:
    // it is then left as it is at exit.
    bool saveGradients = true;
    QDesignerIntegration::ResourceFileWatcherBehaviour resourceFileWatcherBehaviour =
        QDesignerIntegration::PromptToReloadResourceFile;
    bool resourceEditingEnabled = true;
    bool slotNavigationEnabled = false;
};

// The core's property editor, form window manager and widget database must be in place by now:
// initialize runs only here, so one that is set later is not connected.
QDesignerIntegration::QDesignerIntegration(QDesignerFormEditorInterface *core, QObject *parent)
    : QDesignerIntegrationInterface(core, parent), m_d(new QDesignerIntegrationPrivate)
{
    initialize();
}

// Saving has to come first: it needs the path and the flag held in m_d. The gradient manager is
// still alive here, since QObject deletes its children only after this body has finished.
QDesignerIntegration::~QDesignerIntegration()
{
    // The gradients are written whole or not at all; a file that cannot be
    // written is skipped.
    if (m_d->saveGradients && m_d->gradientManager)
        QtGradientUtils::saveGradientsToFile(m_d->gradientManager, m_d->gradientsPath);
    delete m_d;
}

void QDesignerIntegration::initialize()
{
    QDesignerFormEditorInterface *c = core();
    if (!c)
        return;

    // Exactly one of the two branches may connect. QDesignerPropertyEditor re-emits its
    // propertyChanged as propertyValueChanged, so listening to both signals would apply each edit
    // twice.
    if (auto *designerPropertyEditor = qobject_cast<QDesignerPropertyEditor *>(c->propertyEditor())) {
        connect(designerPropertyEditor, &QDesignerPropertyEditor::propertyValueChanged, this,
                &QDesignerIntegration::updateProperty);
        connect(designerPropertyEditor, &QDesignerPropertyEditor::resetProperty, this,
                &QDesignerIntegration::resetProperty);
        connect(designerPropertyEditor, &QDesignerPropertyEditor::addDynamicProperty, this,
                &QDesignerIntegration::addDynamicProperty);
        connect(designerPropertyEditor, &QDesignerPropertyEditor::removeDynamicProperty, this,
                &QDesignerIntegration::removeDynamicProperty);
    } else if (QDesignerPropertyEditorInterface *propertyEditor = c->propertyEditor()) {
        // This signal has no sub-property flag, so the edit goes through updatePropertyPrivate,
        // which supplies it.
        connect(propertyEditor, &QDesignerPropertyEditorInterface::propertyChanged, this,
                &QDesignerIntegration::updatePropertyPrivate);
    }

    if (QDesignerFormWindowManagerInterface *manager = c->formWindowManager()) {
        // Form windows that the manager already holds at this point are not announced again and so
        // are not set up here.
        connect(manager, &QDesignerFormWindowManagerInterface::formWindowAdded, this,
                &QDesignerIntegration::setupFormWindow);
        connect(manager, &QDesignerFormWindowManagerInterface::activeFormWindowChanged, this,
                &QDesignerIntegration::updateActiveFormWindow);
    }

    m_d->gradientManager = new QtGradientManager(this);
    c->setGradientManager(m_d->gradientManager);
    m_d->gradientsPath = QtGradientUtils::userGradientsPath();
    // The user's gradients, read as UTF-8; the built-in set when there are
    // none.
    m_d->saveGradients = QtGradientUtils::restoreGradientsFromFile(m_d->gradientManager, m_d->gradientsPath);

    if (auto *widgetDataBase = qobject_cast<WidgetDataBase *>(c->widgetDataBase()))
        widgetDataBase->grabStandardWidgetBoxIcons();
}

// Climbs from the widget itself, which can be the answer, to the first real window or MDI
// subwindow. A subwindow is embedded in its area, so isWindow() alone would pass it by and return
// the main window. The class name must match exactly, so a subclass of QMdiSubWindow with its own
// meta-object is not recognised. A null widget gives null.
QWidget *QDesignerIntegration::containerWindow(QWidget *widget) const
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() || qstrcmp(w->metaObject()->className(), "QMdiSubWindow") == 0)
            return w;
    }
    return nullptr;
}

QDesignerResourceBrowserInterface *QDesignerIntegration::createResourceBrowser(QWidget *)
{
    return nullptr;
}

QObject *QDesignerIntegration::propertyEditorObject()
{
    QDesignerPropertyEditorInterface *propertyEditor = core() ? core()->propertyEditor() : nullptr;
    return propertyEditor ? propertyEditor->object() : nullptr;
}

// Prefers the object inspector, which can report several objects. Without an inspector of that
// type the selection is at most the one object shown in the property editor.
void QDesignerIntegration::getSelection(Selection &s)
{
    QDesignerFormEditorInterface *c = core();
    if (auto *objectInspector = qobject_cast<QDesignerObjectInspector *>(c ? c->objectInspector() : nullptr)) {
        objectInspector->getSelection(s);
        // With nothing selected in the inspector, the property editor's object stands in. It goes
        // into the object list even if it is a widget, which is enough for selection(), where the
        // three lists are joined.
        if (s.empty()) {
            if (QObject *object = propertyEditorObject())
                s.objects.append(object);
        }
        return;
    }

    s.clear();
    QDesignerFormWindowManagerInterface *manager = c ? c->formWindowManager() : nullptr;
    QDesignerFormWindowInterface *formWindow = manager ? manager->activeFormWindow() : nullptr;
    // Without an active form window the object is not even asked for, so the selection stays
    // empty.
    QObject *object = formWindow ? propertyEditorObject() : nullptr;
    if (!object)
        return;
    if (object->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(object);
        const QDesignerFormWindowCursorInterface *cursor = formWindow->cursor();
        // The cursor decides the list: a widget it does not hold as selected, or any widget when
        // there is no cursor, counts as unmanaged.
        if (cursor && cursor->isWidgetSelected(widget))
            s.managedWidgets.append(widget);
        else
            s.unmanagedWidgets.append(widget);
    } else {
        s.objects.append(object);
    }
}

namespace {

QDesignerFormWindowInterface *activeFormWindowOf(QDesignerFormEditorInterface *core)
{
    QDesignerFormWindowManagerInterface *manager = core ? core->formWindowManager() : nullptr;
    return manager ? manager->activeFormWindow() : nullptr;
}

} // namespace

// The form window is checked first, so the selection is left untouched when none is active. A null
// result tells the callers to stop before they create a command.
QDesignerFormWindowInterface *QDesignerIntegration::commandTarget(Selection &selection)
{
    QDesignerFormWindowInterface *formWindow = activeFormWindowOf(core());
    if (!formWindow)
        return nullptr;
    getSelection(selection);
    return selection.empty() ? nullptr : formWindow;
}

// Turns one edit into one undo step for the whole selection. Nothing happens, and no signal is
// sent, without an active form window or a selection.
void QDesignerIntegration::updateProperty(const QString &name, const QVariant &value, bool enableSubPropertyHandling)
{
    Selection selection;
    QDesignerFormWindowInterface *formWindow = commandTarget(selection);
    if (!formWindow)
        return;

    auto *cmd = new SetPropertyCommand(formWindow);
    // The command must be initialised before it is pushed, because QUndoStack::push calls redo()
    // at once. The push also hands the command over to the stack; one that fails to initialise
    // never gets there and has to be deleted here.
    if (cmd->init(selection.selection(), name, value, propertyEditorObject(), enableSubPropertyHandling)) {
        formWindow->commandHistory()->push(cmd);
    } else {
        delete cmd;
        qDebug().noquote() << QStringLiteral("Unable to set  property \"%1\".").arg(name);
    }
    // Sent after either branch, so listeners learn which edit was requested, not that a command
    // was pushed.
    emit propertyChanged(formWindow, name, value);
}

// Adapts the two-argument signal of a plain property editor interface. It passes the same flag,
// true, that QDesignerPropertyEditor sends with its own edits.
void QDesignerIntegration::updatePropertyPrivate(const QString &name, const QVariant &value)
{
    updateProperty(name, value, true);
}

// Follows the path of updateProperty, with the same ownership of the command, but emits no
// propertyChanged.
void QDesignerIntegration::resetProperty(const QString &name)
{
    Selection selection;
    QDesignerFormWindowInterface *formWindow = commandTarget(selection);
    if (!formWindow)
        return;

    auto *cmd = new ResetPropertyCommand(formWindow);
    if (cmd->init(selection.selection(), name, propertyEditorObject())) {
        formWindow->commandHistory()->push(cmd);
    } else {
        delete cmd;
        qDebug().noquote() << QStringLiteral("** WARNING Unable to reset property \"%1\".").arg(name);
    }
}

void QDesignerIntegration::addDynamicProperty(const QString &, const QVariant &)
{
}

void QDesignerIntegration::removeDynamicProperty(const QString &)
{
}

void QDesignerIntegration::updateActiveFormWindow(QDesignerFormWindowInterface *)
{
    updateSelection();
}

// Must run once for each form window: a second call would connect the signals again, and each
// selection change would then be handled twice.
void QDesignerIntegration::setupFormWindow(QDesignerFormWindowInterface *formWindow)
{
    connect(formWindow, &QDesignerFormWindowInterface::selectionChanged, this,
            &QDesignerIntegration::updateSelection);
    connect(formWindow, &QDesignerFormWindowInterface::activated, this, &QDesignerIntegration::activateWidget);
}

// Reads the active form window rather than the sender, so a selection change in an inactive one
// merely refreshes the display of the active one. With no form window or no cursor, the property
// editor is given null, and the inspector is given a null form window when none is active.
void QDesignerIntegration::updateSelection()
{
    QDesignerFormEditorInterface *c = core();
    QDesignerFormWindowInterface *formWindow = activeFormWindowOf(c);
    QWidget *current = nullptr;
    if (formWindow && formWindow->cursor())
        current = formWindow->cursor()->current();
    if (QDesignerPropertyEditorInterface *propertyEditor = c ? c->propertyEditor() : nullptr)
        propertyEditor->setObject(current);
    if (QDesignerObjectInspectorInterface *objectInspector = c ? c->objectInspector() : nullptr)
        objectInspector->setFormWindow(formWindow);
}

void QDesignerIntegration::updateGeometry()
{
}

void QDesignerIntegration::activateWidget(QWidget *)
{
}

// The order matters for the last step: the default values are recorded only after both the
// database and the factory have loaded their plug-ins. A database or factory of another type is
// skipped.
void QDesignerIntegration::initializePlugins(QDesignerFormEditorInterface *core)
{
    if (!core)
        return;
    auto *widgetDataBase = qobject_cast<WidgetDataBase *>(core->widgetDataBase());
    if (widgetDataBase)
        widgetDataBase->loadPlugins();
    if (auto *widgetFactory = qobject_cast<WidgetFactory *>(core->widgetFactory()))
        widgetFactory->loadPlugins();
    if (widgetDataBase)
        widgetDataBase->grabDefaultPropertyValues();
}

void QDesignerIntegration::updateCustomWidgetPlugins()
{
    QDesignerFormEditorInterface *c = core();
    if (!c)
        return;
    // New plug-ins are registered before initializePlugins runs, so that the database and the
    // factory load with them already known to the manager.
    if (QDesignerPluginManager *pluginManager = c->pluginManager())
        pluginManager->registerNewPlugins();
    initializePlugins(c);
    if (auto *widgetBox = qobject_cast<QDesignerWidgetBox *>(c->widgetBox())) {
        // The mode is narrowed for this one load and then put back, so that later loads of the
        // widget box work as they did before.
        const QDesignerWidgetBox::LoadMode oldLoadMode = widgetBox->loadMode();
        widgetBox->setLoadMode(QDesignerWidgetBox::LoadCustomWidgetsOnly);
        widgetBox->load();
        widgetBox->setLoadMode(oldLoadMode);
    }
}

// For example, a push button with "geometry" current, whose sheet puts that property in the group
// "QWidget", gives "QWidget::geometry". With no current property it gives just the object's class
// name.
QString QDesignerIntegration::contextHelpId() const
{
    QDesignerFormEditorInterface *c = core();
    QDesignerPropertyEditorInterface *propertyEditor = c ? c->propertyEditor() : nullptr;
    QObject *object = propertyEditor ? propertyEditor->object() : nullptr;
    if (!object)
        return QString();

    QString className;
    QString propertyName = propertyEditor->currentPropertyName();
    if (!propertyName.isEmpty()) {
        // The group serves as the class name, so an inherited property points to the class it is
        // grouped under and not to the object's own class. The core cannot be null here, since the
        // object was reached through it.
        auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(c->extensionManager(), object);
        const int index = sheet ? sheet->indexOf(propertyName) : -1;
        if (index != -1)
            className = sheet->propertyGroup(index);
    }
    // Reached with no current property, one the sheet does not know, or one with an empty group.
    // The property name is dropped as well, because it could not be tied to a class.
    if (className.isEmpty()) {
        propertyName.clear();
        className = WidgetFactory::classNameOf(c, object);
    }
    // "Line" and "Spacer" are designer names, not Qt classes, so they are replaced by the Qt
    // classes behind them. This follows both lookups and so covers a group name as well as a class
    // name.
    if (className == QLatin1String("Line"))
        className = QStringLiteral("QFrame");
    else if (className == QLatin1String("Spacer"))
        className = QStringLiteral("QSpacerItem");

    QString helpId = className;
    if (!propertyName.isEmpty())
        helpId += QStringLiteral("::") + propertyName;
    return helpId;
}

QDesignerIntegration::ResourceFileWatcherBehaviour QDesignerIntegration::resourceFileWatcherBehaviour() const
{
    return m_d->resourceFileWatcherBehaviour;
}

void QDesignerIntegration::setResourceFileWatcherBehaviour(ResourceFileWatcherBehaviour behaviour)
{
    m_d->resourceFileWatcherBehaviour = behaviour;
}

bool QDesignerIntegration::isResourceEditingEnabled() const
{
    return m_d->resourceEditingEnabled;
}

void QDesignerIntegration::setResourceEditingEnabled(bool enable)
{
    m_d->resourceEditingEnabled = enable;
}

bool QDesignerIntegration::isSlotNavigationEnabled() const
{
    return m_d->slotNavigationEnabled;
}

void QDesignerIntegration::setSlotNavigationEnabled(bool enable)
{
    m_d->slotNavigationEnabled = enable;
}

// Static, so a caller needs only the core; the signal comes from the integration set there. With a
// null core or an integration of another type the request is dropped silently.
void QDesignerIntegration::requestHelp(const QDesignerFormEditorInterface *core, const QString &manual,
                                       const QString &document)
{
    if (auto *integration = qobject_cast<QDesignerIntegration *>(core ? core->integration() : nullptr))
        emit integration->helpRequested(manual, document);
}

void QDesignerIntegration::emitObjectNameChanged(QDesignerFormWindowInterface *formWindow, QObject *object,
                                                 const QString &newName, const QString &oldName)
{
    emit objectNameChanged(formWindow, object, newName, oldName);
}

void QDesignerIntegration::emitNavigateToSlot(const QString &objectName, const QString &signalSignature,
                                              const QStringList &parameterNames)
{
    emit navigateToSlot(objectName, signalSignature, parameterNames);
}

void QDesignerIntegration::emitNavigateToSlot(const QString &slotSignature)
{
    emit navigateToSlot(slotSignature);
}

} // namespace qdesigner_internal
