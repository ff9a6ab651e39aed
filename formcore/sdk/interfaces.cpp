// Out-of-line members of the form-editor interfaces: destructors (so that
// each interface has one home for its virtual table) and the operations
// the interfaces implement themselves.

#include "qdesignercontainerextension.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerdnditeminterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformeditorplugininterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerformwindowtoolinterface.h"
#include "qdesignerintegrationinterface.h"
#include "qdesignerintrospectioninterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignernewformwidgetinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesigneroptionspageinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qdesignersettingsinterface.h"
#include "qdesignertaskmenuextension.h"
#include "qdesignerwidgetboxinterface.h"
#include "qdesignerwidgetfactoryinterface.h"

// The form editor core deletes its settings object through a pointer to this type, so an
// implementation's own cleanup is reached by way of this destructor.
QDesignerSettingsInterface::~QDesignerSettingsInterface() = default;
// The core deletes the pages in its list through this type when it is destroyed itself.
QDesignerOptionsPageInterface::~QDesignerOptionsPageInterface() = default;
QDesignerFormEditorPluginInterface::~QDesignerFormEditorPluginInterface() = default;
QDesignerDnDItemInterface::~QDesignerDnDItemInterface() = default;
QDesignerPropertySheetExtension::~QDesignerPropertySheetExtension() = default;
QDesignerContainerExtension::~QDesignerContainerExtension() = default;

QDesignerTaskMenuExtension::~QDesignerTaskMenuExtension() = default;

// By default an extension names no preferred action, so a caller has to test the result before
// triggering it.
QAction *QDesignerTaskMenuExtension::preferredEditAction() const
{
    return nullptr;
}

// ---------------------------------------------------------------- form window

QDesignerFormWindowInterface::QDesignerFormWindowInterface(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

QDesignerFormWindowInterface::~QDesignerFormWindowInterface() = default;

// The base knows no core. A form window that belongs to an editor has to override this, and code
// that holds only the interface must allow for null.
QDesignerFormEditorInterface *QDesignerFormWindowInterface::core() const
{
    return nullptr;
}

QDesignerFormWindowCursorInterface::~QDesignerFormWindowCursorInterface() = default;

// Looks for the widget by pointer identity in the cursor's selection, using only
// selectedWidgetCount() and selectedWidget(), so an implementation of those two gets this test for
// free. An empty selection gives false. With three selected widgets and a match at index 1, the
// loop asks for indexes 0 and 1 and stops.
bool QDesignerFormWindowCursorInterface::isWidgetSelected(QWidget *widget) const
{
    for (int index = 0; index < selectedWidgetCount(); ++index) {
        if (selectedWidget(index) == widget)
            return true;
    }
    return false;
}

QDesignerFormWindowToolInterface::QDesignerFormWindowToolInterface(QObject *parent)
    : QObject(parent)
{
}

QDesignerFormWindowToolInterface::~QDesignerFormWindowToolInterface() = default;

// Saving and loading do nothing by default, so a tool that keeps no data in the form document need
// not override either. A tool that does should override both, or what it writes is not read back.
void QDesignerFormWindowToolInterface::saveToDom(DomUI *, QWidget *)
{
}

void QDesignerFormWindowToolInterface::loadFromDom(DomUI *, QWidget *)
{
}

// ---------------------------------------------------------------- form window manager

QDesignerFormWindowManagerInterface::QDesignerFormWindowManagerInterface(QObject *parent)
    : QObject(parent)
{
}

// The core deletes the manager it holds through this type, before it deletes the introspection and
// dialog objects.
QDesignerFormWindowManagerInterface::~QDesignerFormWindowManagerInterface() = default;

// The base manager offers no actions: each accessor from here to actionLock() returns null until a
// subclass overrides it. Code that puts these actions into menus or toolbars through the interface
// must check each pointer.
QAction *QDesignerFormWindowManagerInterface::actionCut() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionCopy() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionPaste() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionDelete() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionSelectAll() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionLower() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionRaise() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionUndo() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionRedo() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionAlignLeft() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionAlignRight() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionAlignTop() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionAlignBottom() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionAlignHCenter() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionAlignVCenter() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionSameWidth() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionSameHeight() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionSameWidthHeight() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionSpaceAcross() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionSpaceDown() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionZoomWidgets() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionAdjustSize() const { return nullptr; }
QAction *QDesignerFormWindowManagerInterface::actionLock() const { return nullptr; }

// The three defaults here agree with one another: no active window, a count of 0, and null for
// whatever index is passed. A loop bounded by formWindowCount() therefore runs zero times on the
// base. A subclass that overrides one of them should override the others to match.
QDesignerFormWindowInterface *QDesignerFormWindowManagerInterface::activeFormWindow() const { return nullptr; }
int QDesignerFormWindowManagerInterface::formWindowCount() const { return 0; }
QDesignerFormWindowInterface *QDesignerFormWindowManagerInterface::formWindow(int) const { return nullptr; }

// Creates nothing and ignores both the parent and the flags, so a caller must test for null before
// using the window.
QDesignerFormWindowInterface *QDesignerFormWindowManagerInterface::createFormWindow(QWidget *, Qt::WindowFlags)
{
    return nullptr;
}

QDesignerFormEditorInterface *QDesignerFormWindowManagerInterface::core() const { return nullptr; }

// The base keeps no list of windows, so adding, removing and activating have no effect, and
// activeFormWindow() stays null after setActiveFormWindow().
void QDesignerFormWindowManagerInterface::addFormWindow(QDesignerFormWindowInterface *) { }
void QDesignerFormWindowManagerInterface::removeFormWindow(QDesignerFormWindowInterface *) { }
void QDesignerFormWindowManagerInterface::setActiveFormWindow(QDesignerFormWindowInterface *) { }

// ---------------------------------------------------------------- tool windows

QDesignerWidgetBoxInterface::QDesignerWidgetBoxInterface(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

QDesignerWidgetBoxInterface::~QDesignerWidgetBoxInterface() = default;

// Returns the index of the category with this name, adding an empty-handed new one only when none
// matches. The comparison is exact and case-sensitive, so "Buttons" and "buttons" are two
// categories. If a name occurs twice, the first index wins.
int QDesignerWidgetBoxInterface::findOrInsertCategory(const QString &categoryName)
{
    // The count is taken before the insertion because it doubles as the new category's index. With
    // three categories at 0 to 2 and no match, one is added and 3 is returned. This relies on
    // addCategory() appending at the end; an implementation that sorts or inserts elsewhere has to
    // override this method as well.
    const int count = categoryCount();
    for (int index = 0; index < count; ++index) {
        if (category(index).name() == categoryName)
            return index;
    }
    addCategory(Category(categoryName));
    return count;
}

QDesignerPropertyEditorInterface::QDesignerPropertyEditorInterface(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

QDesignerPropertyEditorInterface::~QDesignerPropertyEditorInterface() = default;

// Null unless a subclass supplies its core, as with the form window above.
QDesignerFormEditorInterface *QDesignerPropertyEditorInterface::core() const
{
    return nullptr;
}

QDesignerObjectInspectorInterface::QDesignerObjectInspectorInterface(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

QDesignerObjectInspectorInterface::~QDesignerObjectInspectorInterface() = default;

QDesignerFormEditorInterface *QDesignerObjectInspectorInterface::core() const
{
    return nullptr;
}

// Creating an integration also registers it: the object announces itself to the core, so no
// separate setIntegration() call is needed. With a null core it is left unregistered. The parent
// alone decides who deletes it, since the core does not own its integration.
QDesignerIntegrationInterface::QDesignerIntegrationInterface(QDesignerFormEditorInterface *core, QObject *parent)
    : QObject(parent), m_core(core)
{
    // This runs before the constructor of a derived class, so the core may only store the pointer
    // here and must not call virtual methods on it. A second integration on the same core takes
    // the place of the first, which is not deleted.
    if (core)
        core->setIntegration(this);
}

// There is no need to unregister: the core holds the integration through a QPointer, which becomes
// null when the object is destroyed.
QDesignerIntegrationInterface::~QDesignerIntegrationInterface() = default;

// ---------------------------------------------------------------- dialogs

QDesignerDialogGuiInterface::QDesignerDialogGuiInterface() = default;

// The core deletes its dialog object through this type, both when another one is installed and
// when the core itself goes away.
QDesignerDialogGuiInterface::~QDesignerDialogGuiInterface() = default;

// Calls the virtual getOpenFileName(), so an implementation that overrides only the general dialog
// changes the image dialog too. Override this one only to treat images differently, for example
// with previews.
QString QDesignerDialogGuiInterface::getOpenImageFileName(QWidget *parent, const QString &caption,
                                                          const QString &dir, const QString &filter,
                                                          QString *selectedFilter,
                                                          QFileDialog::Options options)
{
    return getOpenFileName(parent, caption, dir, filter, selectedFilter, options);
}

// The same arrangement for several files: the result is whatever the implementation's
// getOpenFileNames() returns, with no check that the files are images.
QStringList QDesignerDialogGuiInterface::getOpenImageFileNames(QWidget *parent, const QString &caption,
                                                               const QString &dir, const QString &filter,
                                                               QString *selectedFilter,
                                                               QFileDialog::Options options)
{
    return getOpenFileNames(parent, caption, dir, filter, selectedFilter, options);
}

QDesignerNewFormWidgetInterface::QDesignerNewFormWidgetInterface(QWidget *parent)
    : QWidget(parent)
{
}

QDesignerNewFormWidgetInterface::~QDesignerNewFormWidgetInterface() = default;

// ---------------------------------------------------------------- databases and factory

QDesignerMetaDataBaseItemInterface::~QDesignerMetaDataBaseItemInterface() = default;

QDesignerMetaDataBaseInterface::QDesignerMetaDataBaseInterface(QObject *parent)
    : QObject(parent)
{
}

// The core refers to the meta database and to the widget factory below through guarded pointers,
// so after either is destroyed its accessor on the core returns null.
QDesignerMetaDataBaseInterface::~QDesignerMetaDataBaseInterface() = default;

QDesignerWidgetFactoryInterface::QDesignerWidgetFactoryInterface(QObject *parent)
    : QObject(parent)
{
}

QDesignerWidgetFactoryInterface::~QDesignerWidgetFactoryInterface() = default;

QDesignerMetaEnumInterface::QDesignerMetaEnumInterface() = default;
QDesignerMetaEnumInterface::~QDesignerMetaEnumInterface() = default;
QDesignerMetaPropertyInterface::QDesignerMetaPropertyInterface() = default;
QDesignerMetaPropertyInterface::~QDesignerMetaPropertyInterface() = default;
QDesignerMetaMethodInterface::QDesignerMetaMethodInterface() = default;
QDesignerMetaMethodInterface::~QDesignerMetaMethodInterface() = default;
QDesignerMetaObjectInterface::QDesignerMetaObjectInterface() = default;
QDesignerMetaObjectInterface::~QDesignerMetaObjectInterface() = default;
QDesignerIntrospectionInterface::QDesignerIntrospectionInterface() = default;
// The core owns its introspection object and deletes it through this type, on replacement as well
// as at shutdown, so it must be allocated with new and not be deleted by anyone else.
QDesignerIntrospectionInterface::~QDesignerIntrospectionInterface() = default;
