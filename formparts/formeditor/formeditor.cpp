/*
 * Assembles the editor core in a single constructor: it creates the services, passes each to an
 * inherited setter and connects the form window manager to the widget factory. The options pages
 * and the other services get the core itself and can ask it for the rest.
 */
#include "formeditor.h"

#include "dialoggui.h"
#include "formeditor_optionspage.h"
#include "formwindowmanager.h"
#include "metadatabase.h"
#include "pluginmanager.h"
#include "qabstractextension.h"
#include "qdesigner_introspection.h"
#include "qdesigner_propertysheet.h"
#include "qdesigner_propertysheetfactory.h"
#include "qdesigner_taskmenu.h"
#include "qdesignerqsettings.h"
#include "qdesignertaskmenuextension.h"
#include "qextensionmanager.h"
#include "taskmenu_component.h"
#include "templateoptionspage.h"
#include "widgetdatabase.h"
#include "widgetfactory.h"

namespace qdesigner_internal {

FormEditor::FormEditor(QObject *parent) : QDesignerFormEditorInterface(parent)
{
    setIntrospection(new QDesignerIntrospection);
    setDialogGui(new DialogGui);
    setPluginManager(new QDesignerPluginManager(this));
    setWidgetDataBase(new WidgetDataBase(this, this));
    setMetaDataBase(new MetaDataBase(this, this));

    // Kept in a local variable because the connections below need the factory as receiver, so it
    // has to exist before they are made.
    auto *widgetFactory = new WidgetFactory(this, this);
    setWidgetFactory(widgetFactory);

    auto *formWindowManager = new FormWindowManager(this, this);
    setFormManager(formWindowManager);
    // The factory's slots are its own business; they are reached by name.
    connect(formWindowManager, SIGNAL(formWindowAdded(QDesignerFormWindowInterface*)), widgetFactory,
            SLOT(formWindowAdded(QDesignerFormWindowInterface*)));
    // Signal and slot are matched as text at run time: after renaming either one the code still
    // compiles, but the connection fails with a warning.
    connect(formWindowManager, SIGNAL(activeFormWindowChanged(QDesignerFormWindowInterface*)), widgetFactory,
            SLOT(activeFormWindowChanged(QDesignerFormWindowInterface*)));

    // The factories are registered before the manager is installed, so whoever fetches it from the
    // core finds them in place.
    auto *extensionManager = new QExtensionManager(this);
    extensionManager->registerExtensions(
        new QDesignerPropertySheetFactory<QObject, QDesignerPropertySheet>(extensionManager),
        QStringLiteral(PF_IID_PROPERTYSHEET));
    // Any widget gets the core's task menu under the form editor's own
    // identifier.
    ExtensionFactory<QDesignerTaskMenuExtension, QWidget, QDesignerTaskMenu>::registerExtension(
        extensionManager, QStringLiteral(PF_IID_INTERNAL_TASKMENU));
    setExtensionManager(extensionManager);

    // This page's constructor only stores the core and its settings are first read in
    // createPage(), so it can be made before the settings manager is set.
    auto *formEditorOptionsPage = new FormEditorOptionsPage(this);
    auto *templateOptionsPage = new TemplateOptionsPage(this);
    setOptionsPages(QList<QDesignerOptionsPageInterface *>() << templateOptionsPage << formEditorOptionsPage);

    setSettingsManager(new QDesignerQSettings);
}

FormEditor::~FormEditor() = default;

} // namespace qdesigner_internal
