/*
 * Keeps the per-form state of the editing surface and implements the operations that need only
 * that state, the undo stack and the extension manager. A form starts with a copy of the
 * process-wide default grid, which form data, setDesignerGrid() or setFeatures() can later change.
 * The grid and the GridFeature bit are linked in both directions: setFeatures() drives the grid
 * from the bit, while syncGridFeature() derives the bit from the grid. Property sheets register
 * the properties that depend on resources, and resourceSetActivated() applies those again when
 * this form's resource set has changed.
 */
#include "formwindowbase.h"

#include "qabstractextension.h"
#include "qdesigner_command.h"
#include "qdesigner_propertyeditor.h"
#include "qdesigner_propertysheet.h"
#include "qdesignercontainerextension.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignertaskmenuextension.h"
#include "qextensionmanager.h"
#include "qsimpleresource.h"
#include "shared_utils.h"

#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QUndoStack>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

#include <algorithm>

namespace qdesigner_internal {

class FormWindowBasePrivate
{
public:
    explicit FormWindowBasePrivate(const Grid &grid) : m_grid(grid) { }

    QDesignerFormWindowInterface::Feature m_feature = QDesignerFormWindowInterface::DefaultFeature;
    Grid m_grid;
    // Decides whether the grid is written with the form; formData() gives an empty map while it is
    // false.
    bool m_hasFormGrid = false;
    QtResourceSet *m_resourceSet = nullptr;
    FormWindowBase::LineTerminatorMode m_lineTerminatorMode = FormWindowBase::CRLFLineTerminator;
    FormWindowBase::SaveResourcesBehaviour m_saveResourcesBehaviour = FormWindowBase::SaveAll;
    // Property indexes to set again, by sheet. The sheets are not owned but reloadProperties()
    // calls them, so a sheet's entries must be removed before it is destroyed.
    QMap<QDesignerPropertySheet *, QSet<int>> m_reloadableResources;
    QMap<QDesignerPropertySheet *, QObject *> m_reloadablePropertySheets;
};

namespace {

// A function-local static is built on first use, so the default grid is ready even for code that
// runs during static initialization.
Grid &defaultGridStorage()
{
    static Grid grid;
    return grid;
}

} // namespace

FormWindowBase::FormWindowBase(QDesignerFormEditorInterface *, QWidget *parent, Qt::WindowFlags flags)
    : QDesignerFormWindowInterface(parent, flags), m_d(new FormWindowBasePrivate(defaultDesignerGrid()))
{
    syncGridFeature();
}

FormWindowBase::~FormWindowBase()
{
    delete m_d;
}

// All keys are forced out because fromVariantMap() recognises a stored grid by its gridDeltaY key.
// Without forcing, a form grid with the default spacing would be read back as having no grid of
// its own.
QVariantMap FormWindowBase::formData()
{
    QVariantMap rc;
    if (m_d->m_hasFormGrid)
        m_d->m_grid.addToVariantMap(rc, true);
    return rc;
}

void FormWindowBase::setFormData(const QVariantMap &vm)
{
    // Parsed into a temporary so that data without a form grid leaves the current grid untouched.
    Grid formGrid;
    m_d->m_hasFormGrid = formGrid.fromVariantMap(vm);
    if (m_d->m_hasFormGrid)
        m_d->m_grid = formGrid;
}

QDesignerFormWindowInterface::Feature FormWindowBase::features() const
{
    return m_d->m_feature;
}

// True when at least one bit of f is set; for a combination this does not mean that all of them
// are.
bool FormWindowBase::hasFeature(Feature f) const
{
    return (m_d->m_feature & f) != 0;
}

// Visibility and both snap directions follow the GridFeature bit together, while the spacings
// stay. Turning the feature off and on again therefore enables both directions even if only one
// was snapping before.
void FormWindowBase::setFeatures(Feature f)
{
    m_d->m_feature = f;
    const bool enableGrid = f.testFlag(GridFeature);
    m_d->m_grid.visible = enableGrid;
    m_d->m_grid.snapX = enableGrid;
    m_d->m_grid.snapY = enableGrid;
    // Emitted after the grid is updated, so directly connected slots already see the new state.
    emit featureChanged(f);
    updateWidgets();
}

const Grid &FormWindowBase::designerGrid() const
{
    return m_d->m_grid;
}

void FormWindowBase::setDesignerGrid(const Grid &grid)
{
    m_d->m_grid = grid;
    syncGridFeature();
    updateWidgets();
}

bool FormWindowBase::hasFormGrid() const
{
    return m_d->m_hasFormGrid;
}

void FormWindowBase::setHasFormGrid(bool b)
{
    m_d->m_hasFormGrid = b;
}

bool FormWindowBase::gridVisible() const
{
    return m_d->m_grid.visible && currentTool() == 0;
}

const Grid &FormWindowBase::defaultDesignerGrid()
{
    return defaultGridStorage();
}

void FormWindowBase::setDefaultDesignerGrid(const Grid &grid)
{
    defaultGridStorage() = grid;
}

QPoint FormWindowBase::grid() const
{
    return QPoint(m_d->m_grid.deltaX, m_d->m_grid.deltaY);
}

// Stores the spacings unchecked; Grid raises values below 1 to 1 when it snaps or paints.
void FormWindowBase::setGrid(const QPoint &grid)
{
    m_d->m_grid.deltaX = grid.x();
    m_d->m_grid.deltaY = grid.y();
}

FormWindowBase::LineTerminatorMode FormWindowBase::lineTerminatorMode() const
{
    return m_d->m_lineTerminatorMode;
}

void FormWindowBase::setLineTerminatorMode(LineTerminatorMode mode)
{
    m_d->m_lineTerminatorMode = mode;
}

FormWindowBase::SaveResourcesBehaviour FormWindowBase::saveResourcesBehaviour() const
{
    return m_d->m_saveResourcesBehaviour;
}

void FormWindowBase::setSaveResourcesBehaviour(SaveResourcesBehaviour behaviour)
{
    m_d->m_saveResourcesBehaviour = behaviour;
}

QtResourceSet *FormWindowBase::resourceSet() const
{
    return m_d->m_resourceSet;
}

void FormWindowBase::setResourceSet(QtResourceSet *resourceSet)
{
    m_d->m_resourceSet = resourceSet;
}

QString FormWindowBase::styleName() const
{
    return QString();
}

void FormWindowBase::emitWidgetRemoved(QWidget *w)
{
    emit widgetRemoved(w);
}

void FormWindowBase::emitObjectRemoved(QObject *o)
{
    emit objectRemoved(o);
}

QMenu *FormWindowBase::initializePopupMenu(QWidget *)
{
    return nullptr;
}

void FormWindowBase::noteWidgetChanges(int)
{
}

QString FormWindowBase::fileContents() const
{
    // The previous setting is kept and put back, not simply switched on, so a caller that had
    // already turned warnings off finds them still off.
    const bool warningsEnabled = QSimpleResource::setWarningsEnabled(false);
    const QString rc = contents();
    QSimpleResource::setWarningsEnabled(warningsEnabled);
    return rc;
}

// Each widget gets its own command inside one macro, so a single undo brings the whole list back.
// A single widget is named in the undo text; several share the plain "Delete".
void FormWindowBase::deleteWidgetList(const QList<QWidget *> &widget_list)
{
    const QString description = widget_list.size() == 1
        ? tr("Delete '%1'").arg(widget_list.front()->objectName())
        : tr("Delete");
    QUndoStack *stack = commandHistory();
    stack->beginMacro(description);
    for (QWidget *w : widget_list) {
        // Announced before the push, because QUndoStack::push() runs the command's redo() at once.
        // For the same reason init() has to come first. The stack owns the command afterwards.
        emit widgetRemoved(w);
        auto *cmd = new DeleteWidgetCommand(this);
        cmd->init(w);
        stack->push(cmd);
    }
    stack->endMacro();
}

// Returns the widget itself unless its nearest container has a container extension; then the
// answer is the container's current page or null.
QWidget *FormWindowBase::widgetUnderMouse(const QPoint &formPos, WidgetUnderMouseMode)
{
    QWidget *rc = widgetAt(formPos);
    QDesignerFormEditorInterface *c = core();
    QExtensionManager *manager = c ? c->extensionManager() : nullptr;
    if (!rc)
        return nullptr;
    // A main container that is itself a multi-page container is no target.
    if (rc == mainContainer())
        return qt_extension<QDesignerContainerExtension *>(manager, rc) ? nullptr : rc;

    QWidget *container = findContainer(rc, false);
    auto *extension = container ? qt_extension<QDesignerContainerExtension *>(manager, container) : nullptr;
    if (!extension)
        return rc;
    // A negative index means that no page is current, so there is nothing to hit.
    const int currentIndex = extension->currentIndex();
    if (currentIndex < 0)
        return nullptr;
    QWidget *page = extension->widget(currentIndex);
    if (!page)
        return nullptr;
    // geometry() is relative to the page's parent, while formPos is relative to this window.
    // Moving the rectangle to the mapped origin makes them comparable. A position on the container
    // but off the page, such as on a tab bar, gives null.
    QRect pageGeometry = page->geometry();
    pageGeometry.moveTopLeft(page->mapTo(this, QPoint(0, 0)));
    return pageGeometry.contains(formPos) ? page : nullptr;
}

void FormWindowBase::addReloadableProperty(QDesignerPropertySheet *sheet, int index)
{
    m_d->m_reloadableResources[sheet].insert(index);
}

// Dropping the sheet's entry with its last index keeps no pointer to a sheet that has nothing left
// to reload.
void FormWindowBase::removeReloadableProperty(QDesignerPropertySheet *sheet, int index)
{
    const auto it = m_d->m_reloadableResources.find(sheet);
    if (it == m_d->m_reloadableResources.end())
        return;
    it.value().remove(index);
    if (it.value().isEmpty())
        m_d->m_reloadableResources.erase(it);
}

// Only item-based widgets (tree, table, list and combo box) are recorded; other objects are
// ignored without notice.
void FormWindowBase::addReloadablePropertySheet(QDesignerPropertySheet *sheet, QObject *object)
{
    if (qobject_cast<QTreeWidget *>(object) || qobject_cast<QTableWidget *>(object)
        || qobject_cast<QListWidget *>(object) || qobject_cast<QComboBox *>(object)) {
        m_d->m_reloadablePropertySheets[sheet] = object;
    }
}

void FormWindowBase::removeReloadablePropertySheet(QDesignerPropertySheet *sheet)
{
    m_d->m_reloadablePropertySheets.remove(sheet);
}

void FormWindowBase::reloadProperties()
{
    for (auto it = m_d->m_reloadableResources.cbegin(); it != m_d->m_reloadableResources.cend(); ++it) {
        QDesignerPropertySheet *sheet = it.key();
        // QSet has no defined order, so the indexes are copied and sorted to apply properties in
        // ascending order within each sheet.
        QList<int> indexes(it.value().cbegin(), it.value().cend());
        std::sort(indexes.begin(), indexes.end());
        for (int index : std::as_const(indexes))
            sheet->setProperty(index, sheet->property(index));
    }
}

// Ignores other forms' resource sets and activations without a change. The sheets are reloaded
// before the property editor is asked to refresh.
void FormWindowBase::resourceSetActivated(QtResourceSet *resource, bool resourceSetChanged)
{
    if (resource != resourceSet() || !resourceSetChanged)
        return;
    reloadProperties();
    QDesignerFormEditorInterface *c = core();
    if (auto *propertyEditor = qobject_cast<QDesignerPropertyEditor *>(c ? c->propertyEditor() : nullptr))
        propertyEditor->reloadResourceProperties();
}

// Public task-menu actions come first, then the internal ones, with a separator between them only
// when both extensions take part. QMenu::addActions() takes no ownership, so deleting the menu
// leaves the actions alive.
QMenu *FormWindowBase::createExtensionTaskMenu(QDesignerFormWindowInterface *fw, QObject *o,
                                               bool trailingSeparator)
{
    QExtensionManager *manager = fw && fw->core() ? fw->core()->extensionManager() : nullptr;
    if (!manager)
        return nullptr;

    QList<QAction *> actions;
    if (auto *taskMenu = qt_extension<QDesignerTaskMenuExtension *>(manager, o))
        actions += taskMenu->taskActions();
    if (auto *internalMenu = qt_extension<QDesignerTaskMenuExtension *>(
            manager, o, QStringLiteral(PF_IID_INTERNAL_TASKMENU))) {
        if (!actions.isEmpty()) {
            auto *separator = new QAction(fw);
            separator->setSeparator(true);
            actions.append(separator);
        }
        actions += internalMenu->taskActions();
    }
    if (actions.isEmpty())
        return nullptr;

    // Skipped when the last action is already a separator, which avoids two in a row.
    if (trailingSeparator && !actions.constLast()->isSeparator()) {
        auto *separator = new QAction(fw);
        separator->setSeparator(true);
        actions.append(separator);
    }
    auto *menu = new QMenu;
    menu->addActions(actions);
    return menu;
}

void FormWindowBase::setupDefaultAction(QDesignerFormWindowInterface *fw)
{
    // The string-based connection looks the slot up by name at run time, so fw must be an object
    // that has triggerDefaultAction(QWidget*), as FormWindowBase does.
    QObject::connect(fw, SIGNAL(activated(QWidget*)), fw, SLOT(triggerDefaultAction(QWidget*)));
}

void FormWindowBase::triggerDefaultAction(QWidget *w)
{
    // The action is the timer's context: if it goes first, nothing fires.
    if (QAction *action = preferredEditAction(core(), w))
        QTimer::singleShot(0, action, [action] { emit action->triggered(); });
}

// Snapping in either direction sets the bit. Visibility does not count: a grid that is drawn but
// snaps in neither direction clears it.
void FormWindowBase::syncGridFeature()
{
    m_d->m_feature.setFlag(GridFeature, m_d->m_grid.snapX || m_d->m_grid.snapY);
}

void FormWindowBase::updateWidgets()
{
    update();
    // The search is recursive, so deeply nested widgets are repainted too. update() only schedules
    // painting, so several calls in a row can be merged.
    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *child : children)
        child->update();
}

} // namespace qdesigner_internal
