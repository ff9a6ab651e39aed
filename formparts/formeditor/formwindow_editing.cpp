// Editing commands of the form window: clipboard, delete, stacking order,
// lock, edit contents, keys with the step-wise move and resize of the
// selection, and the context menu.

#include "formwindow.h"

#include "domui.h"
#include "formeditorhooks.h"
#include "formwindowcursor.h"
#include "qabstractextension.h"
#include "qdesigner_command.h"
#include "qdesigner_objectinspector.h"
#include "qdesigner_propertycommand.h"
#include "qdesigner_resource.h"
#include "qdesignercontainerextension.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerwidgetdatabaseinterface.h"
#include "qdesignerwidgetfactoryinterface.h"
#include "qextensionmanager.h"
#include "qsimpleresource.h"
#include "shared_utils.h"

#include <QtCore/QBuffer>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QUndoStack>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <memory>

namespace qdesigner_internal {

namespace {

// The first multiple of `step` strictly beyond `value` in the direction.
int snapBeyond(int value, int step, bool forward)
{
    // The remainder takes the sign of value in C++, so negative positions need their own branches.
    // With step 10, forward turns 23 into 30, 30 into 40 and -7 into 0; backward turns 23 into 20,
    // 20 into 10 and -7 into -10. The step must not be 0.
    const int remainder = value % step;
    if (forward)
        return remainder >= 0 ? value - remainder + step : value - remainder;
    return remainder > 0 ? value - remainder : value - remainder - step;
}

// Places for a pasted group of a given size inside a container: the
// group's top-left runs from 0 to the container's size less the group's,
// so the whole group is inside whenever it fits. A place is taken when a
// widget of the container, other than the pasted ones, lies under the
// group's bottom-right point (the form's own marks and handles are no
// widgets of it).
class PastePlaces
{
public:
    PastePlaces(const FormWindow *form, const QWidget *container, const QList<QWidget *> &pasted, QSize group,
                QPoint step)
        : m_size(group), m_step(step), m_last(std::max(0, container->width() - group.width()),
                                               std::max(0, container->height() - group.height()))
    {
        // Only direct children count, since their geometry is already in the container's
        // coordinates. The list is taken once, so an object of this class describes the container
        // as it was when constructed. A 200 x 100 container and a 60 x 30 group give m_last (140,
        // 70); a group larger than the container gives 0.
        for (QObject *o : container->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            if (w && w->isVisible() && form->isManaged(w) && !pasted.contains(w))
                m_occupied.append(w->geometry());
        }
    }

    QPoint inside(QPoint p) const
    {
        // Clamping to m_last keeps the group's far edges inside; a group too large for the
        // container is put at 0 on that axis.
        return QPoint(std::clamp(p.x(), 0, m_last.x()), std::clamp(p.y(), 0, m_last.y()));
    }

    // The place for a group meant for `wanted`: there, or down and to the
    // right by grid steps while the place is taken; once that walk would
    // leave the container, the first free place on the grid, row by row
    // from the top; `wanted` again when no place is free.
    QPoint choose(QPoint wanted) const
    {
        QPoint p = inside(wanted);
        // Each round moves p by a full step until the place is free or a limit is passed, so the
        // walk ends only because both parts of the step are positive.
        while (occupant(p)) {
            const QPoint next = p + m_step;
            if (next.x() > m_last.x() || next.y() > m_last.y())
                return firstFree(inside(wanted));
            p = next;
        }
        return p;
    }

private:
    const QRect *occupant(QPoint p) const
    {
        // QRect counts its right and bottom pixels as inside, hence the -1: a 60 x 30 group at
        // (10, 10) is tested at (69, 39). The pointer returned refers into m_occupied, which
        // doesn't change after construction.
        const QPoint corner = p + QPoint(m_size.width() - 1, m_size.height() - 1);
        for (const QRect &r : m_occupied)
            if (r.contains(corner))
                return &r;
        return nullptr;
    }

    QPoint firstFree(QPoint fallback) const
    {
        // Tries the rows from the top and each row from the left, at multiples of the step, and
        // takes the first place without an occupant.
        for (int y = 0; y <= m_last.y(); y += m_step.y()) {
            for (int x = 0; x <= m_last.x();) {
                const QRect *r = occupant(QPoint(x, y));
                if (!r)
                    return QPoint(x, y);
                // Past the widget found there at once, on the grid.
                const int beyond = r->right() + 1 - (m_size.width() - 1);
                // Rounds up to the next grid column that clears the widget. For a widget whose
                // right edge is 99, a group width of 60 and a step of 10, beyond is 41 and x
                // becomes 50, where the tested corner is at 109; at 40 it would still be at 99.
                // The max keeps the advance to at least one step.
                x = std::max(x + m_step.x(), (beyond + m_step.x() - 1) / m_step.x() * m_step.x());
            }
        }
        return fallback;
    }

    const QSize m_size;
    const QPoint m_step;
    const QPoint m_last;
    QList<QRect> m_occupied;
};

} // namespace

// ---------------------------------------------------------------- clipboard

void FormWindow::copy()
{
    // The document is written to a buffer first, and the clipboard is set only after that worked,
    // so a failed copy leaves the old clipboard text in place.
    QBuffer buffer;
    if (!buffer.open(QIODevice::WriteOnly))
        return;
    FormBuilderClipboard clipboard;
    clipboard.m_widgets = selectedWidgetList();
    simplifySelection(&clipboard.m_widgets);

    QDesignerResource resource(this);
    if (!resource.copy(&buffer, clipboard))
        return;
    QApplication::clipboard()->setText(QString::fromUtf8(buffer.buffer()), QClipboard::Clipboard);
}

void FormWindow::cut()
{
    // Copying has to come first, as it reads the selected widgets that deleteWidgets() removes.
    copy();
    deleteWidgets();
}

void FormWindow::paste()
{
    paste(PasteAll);
}

void FormWindow::paste(PasteMode pasteMode)
{
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    // A quick test that spares the parser: text without a '<' can't be an XML document.
    if (text.isEmpty() || !text.contains(QLatin1Char('<')))
        return;

    QXmlStreamReader reader(text);
    const std::unique_ptr<DomUI> ui = QDesignerResource::readPasteDocument(reader, "FormWindow");
    if (!ui || !ui->elementWidget() || ui->elementWidget()->elementWidget().isEmpty())
        return;
    // The number of top-level widgets in the document, not of all nested ones; it fills the %n in
    // the name of the undo step.
    const int widgetCount = int(ui->elementWidget()->elementWidget().size());
    if (pasteMode == PasteActionsOnly)
        return;

    QWidget *container = pasteTargetContainer();
    // Checked before any widget is built and before the macro is opened, so giving up here changes
    // nothing in the form.
    if (!container) {
        if (QDesignerDialogGuiInterface *gui = m_core->dialogGui()) {
            gui->message(this, QDesignerDialogGuiInterface::FormEditorMessage, QMessageBox::Information,
                         tr("Paste error"),
                         tr("Cannot paste widgets. Designer could not find a container without a layout "
                            "to paste into."),
                         tr("Break the layout of the container you want to paste into, select this "
                            "container and then paste again."),
                         QMessageBox::Ok);
        }
        return;
    }

    QDesignerResource resource(this);
    const FormBuilderClipboard clipboard = resource.paste(ui.get(), container, this);
    const QList<QWidget *> widgets = clipboard.m_widgets;

    // The old selection is dropped so that the pasted widgets alone are selected at the end.
    clearSelection(false);
    beginCommand(tr("Paste %n widget(s)", nullptr, widgetCount));

    if (!widgets.isEmpty()) {
        // Where the group goes: the click of an open context menu, else the
        // mouse pointer; the container's origin when that lies outside.
        QPoint pos = m_contextMenuPosition.x() >= 0 ? container->mapFrom(this, m_contextMenuPosition)
                                                    : container->mapFromGlobal(QCursor::pos());
        const Grid &grid = designerGrid();
        // Snapping comes before the test for inside, because a point just within the edge may snap
        // to one outside it.
        pos = grid.snapPoint(pos);
        if (!QRect(0, 0, container->width(), container->height()).contains(pos))
            pos = grid.snapPoint(QPoint(0, 0));

        // The bounding rectangle of the group: widgets at (10, 10) and (50, 30), each 20 x 20,
        // give an area of 60 x 40 at (10, 10). Starting from the first widget avoids uniting with
        // an empty rectangle.
        QRect area = widgets.constFirst()->geometry();
        for (QWidget *w : widgets)
            area = area.united(w->geometry());

        // Cascade while the spot is taken, keeping the group inside the
        // container; the steps are at least a pixel.
        const QPoint step(std::max(1, grid.deltaX), std::max(1, grid.deltaY));
        pos = PastePlaces(this, container, widgets, area.size(), step).choose(pos);

        // One offset for the whole group keeps the distances within it: with the area at (10, 10)
        // and pos (100, 100), widgets at (10, 10) and (50, 30) go to (100, 100) and (140, 120).
        const QPoint offset = pos - area.topLeft();
        for (QWidget *w : widgets)
            setGeometryProperty(m_core, w, w->geometry().translated(offset));
    }

    if (!widgets.isEmpty()) {
        // The widgets are already in their final places when the insertion is recorded, so the
        // moves above need no undo commands of their own.
        auto *cmd = new InsertWidgetsCommand(this);
        cmd->init(widgets);
        m_undoStack->push(cmd);
        for (QWidget *w : widgets)
            selectWidget(w, true);
    }
    endCommand();
}

// The main container is the default. A selection inside another container leads to that
// container's current page instead, provided the widget database knows the page as a container.
// Null means there is nowhere to paste.
QWidget *FormWindow::pasteTargetContainer() const
{
    if (!m_mainContainer)
        return nullptr;
    QWidget *target = m_mainContainer;
    QList<QWidget *> selection = selectedWidgetList();
    if (!selection.isEmpty()) {
        simplifySelection(&selection);
        QWidget *container = findContainer(selection.constFirst(), true);
        if (container && container != m_mainContainer) {
            QWidget *page = currentPageOf(container);
            QDesignerWidgetDataBaseInterface *wdb = m_core->widgetDataBase();
            if (page && wdb && wdb->isContainer(page, true))
                target = page;
        }
    }
    QDesignerWidgetFactoryInterface *factory = m_core->widgetFactory();
    return factory ? factory->containerOfWidget(currentPageOf(target)) : currentPageOf(target);
}

// For a container with several pages this is the page now in front, taken from the container
// extension; for other widgets, and for containers without the extension, it is the widget itself.
QWidget *FormWindow::currentPageOf(QWidget *w) const
{
    QDesignerWidgetDataBaseInterface *wdb = m_core->widgetDataBase();
    if (wdb && wdb->isContainer(w, true)) {
        if (auto *container = qt_extension<QDesignerContainerExtension *>(m_core->extensionManager(), w))
            return container->widget(container->currentIndex());
    }
    return w;
}

// ---------------------------------------------------------------- delete, stacking order, lock

void FormWindow::deleteWidgets()
{
    QList<QWidget *> selection = selectedWidgetList();
    simplifySelection(&selection);
    deleteWidgetList(selection);
}

void FormWindow::raiseWidgets()
{
    QList<QWidget *> selection = selectedWidgetList();
    simplifySelection(&selection);
    // Leaving before beginCommand() matters: an opened and closed macro without commands would
    // still show up as an undo step.
    if (selection.isEmpty())
        return;
    beginCommand(tr("Raise widgets"));
    for (QWidget *w : std::as_const(selection)) {
        auto *cmd = new RaiseWidgetCommand(this);
        cmd->init(w);
        m_undoStack->push(cmd);
    }
    endCommand();
}

void FormWindow::lowerWidgets()
{
    QList<QWidget *> selection = selectedWidgetList();
    simplifySelection(&selection);
    // As in raiseWidgets(), no macro is opened for an empty selection.
    if (selection.isEmpty())
        return;
    beginCommand(tr("Lower widgets"));
    for (QWidget *w : std::as_const(selection)) {
        auto *cmd = new LowerWidgetCommand(this);
        cmd->init(w);
        m_undoStack->push(cmd);
    }
    endCommand();
}

void FormWindow::lockAllWidgets(bool lock)
{
    Feature f = features();
    // Only the edit flag changes and the other features are kept. moveOrResizeByKey() reads this
    // flag, so arrow keys stop moving widgets while it is off.
    f.setFlag(EditFeature, !lock);
    setFeatures(f);
}

void FormWindow::editContents()
{
    const QList<QWidget *> selection = selectedWidgetList();
    // Editing contents makes sense for one widget at a time, so an empty or a multiple selection
    // is ignored.
    if (selection.size() != 1)
        return;
    if (QAction *action = preferredEditAction(m_core, selection.constFirst()))
        action->trigger();
}

// ---------------------------------------------------------------- keys

bool FormWindow::onKeyPress(QWidget *w, QWidget *, QKeyEvent *e)
{
    // The form window itself and open menus handle their own keys. For other widgets the event is
    // accepted here, even when no case below acts on it, so typing doesn't reach the widgets being
    // designed.
    if (qobject_cast<QDesignerFormWindowInterface *>(w) || qobject_cast<QMenu *>(w))
        return false;
    e->accept();

    const Qt::KeyboardModifiers modifiers = e->modifiers();
    switch (e->key()) {
    case Qt::Key_Tab:
        if (modifiers == Qt::NoModifier)
            m_cursor->movePosition(QDesignerFormWindowCursorInterface::Next,
                                   QDesignerFormWindowCursorInterface::MoveAnchor);
        break;
    case Qt::Key_Backtab:
        if (modifiers == Qt::NoModifier)
            m_cursor->movePosition(QDesignerFormWindowCursorInterface::Prev,
                                   QDesignerFormWindowCursorInterface::MoveAnchor);
        break;
    case Qt::Key_Backspace:
    // Both keys fall through to the same deletion, which runs only without modifiers; Shift+Delete
    // is swallowed and deletes nothing.
    case Qt::Key_Delete:
        if (modifiers == Qt::NoModifier)
            deleteWidgets();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // The modifiers are passed on rather than tested here, because they choose between moving
        // and resizing and between grid steps and single pixels.
        moveOrResizeByKey(e->key(), modifiers);
        break;
    default:
        break;
    }
    return true;
}

bool FormWindow::onKeyRelease(QWidget *, QWidget *, QKeyEvent *e)
{
    // Releases are consumed like the presses.
    e->accept();
    return true;
}

void FormWindow::moveOrResizeByKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The selection test also guarantees that constFirst() below has an element to return.
    if (!m_cursor->hasSelection() || !hasFeature(EditFeature))
        return;

    QList<QWidget *> selection;
    const int count = m_cursor->selectedWidgetCount();
    for (int i = 0; i < count; ++i)
        selection.append(m_cursor->selectedWidget(i));
    QWidget *reference = m_cursor->current();
    if (!reference)
        reference = selection.constFirst();

    // Shift resizes instead of moving, and Ctrl leaves the grid for steps of one pixel; both can
    // be held together.
    const bool resize = modifiers & Qt::ShiftModifier;
    const bool snap = !(modifiers & Qt::ControlModifier);
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;

    const Grid &grid = designerGrid();
    // An axis without snapping keeps step 1, with which snapBeyond() moves by exactly one pixel.
    // The lower limit of 1 also keeps it from dividing by zero.
    int step = 1;
    if (horizontal && grid.snapX)
        step = std::max(1, grid.deltaX);
    else if (!horizontal && grid.snapY)
        step = std::max(1, grid.deltaY);

    auto valueOf = [&](const QWidget *w) {
        const QRect g = w->geometry();
        if (resize)
            return horizontal ? g.width() : g.height();
        return horizontal ? g.x() : g.y();
    };

    // Only the reference is snapped and the others get its offset. With step 10 and the reference
    // at x 23, Right leads to 30, an offset of 7; a second widget at 48 goes to 55, so the
    // distance of 25 remains.
    const int oldValue = valueOf(reference);
    const int newValue = snap ? snapBeyond(oldValue, step, forward) : oldValue + (forward ? 1 : -1);
    const int offset = newValue - oldValue;

    // A series of presses with one selection and no other command between
    // them changes the commands it pushed before. A save ends the series:
    // the saved state holds the series' last place, and a change in place
    // of it would leave the stack clean, the screen marked saved and the
    // new place unwritten.
    bool reuse = m_moveSelection.size() == selection.size() && m_undoStack->index() == m_lastUndoIndex
        && !m_undoStack->isClean();
    // The same widgets must also come in the same order, since command i is given the geometry of
    // widget i below.
    for (qsizetype i = 0; reuse && i < selection.size(); ++i) {
        if (m_moveSelection.at(i)->object(0) != selection.at(i))
            reuse = false;
    }
    if (!reuse) {
        m_moveSelection.clear();
        beginCommand(tr("Key Move"));
    }

    for (qsizetype i = 0; i < selection.size(); ++i) {
        QWidget *w = selection.at(i);
        QRect geometry = w->geometry();
        const int value = valueOf(w) + offset;
        if (resize) {
            if (horizontal)
                geometry.setWidth(value);
            else
                geometry.setHeight(value);
        } else if (horizontal) {
            geometry.moveLeft(value);
        } else {
            geometry.moveTop(value);
        }
        // In a continued series the command already on the stack gets the new geometry and runs
        // again. No undo step is added, so five presses are undone at once, back to the place
        // before the first.
        if (i < m_moveSelection.size()) {
            m_moveSelection.at(i)->setNewValue(geometry);
            m_moveSelection.at(i)->redo();
        } else {
            auto *cmd = new SetPropertyCommand(this);
            if (!cmd->init(w, QStringLiteral("geometry"), geometry)) {
                // A widget skipped here leaves fewer commands than selected widgets; the size test
                // then fails on the next press and a new series begins.
                delete cmd;
                continue;
            }
            cmd->setText(tr("Key Move"));
            m_undoStack->push(cmd);
            m_moveSelection.append(cmd);
        }
    }

    if (!reuse) {
        // Closing the macro steps the index once; that step is the series'.
        m_lastUndoIndex = m_undoStack->index() + 1;
        endCommand();
        // The next press compares the stack's index with this value: a further command or an undo
        // changes the index and so ends the series.
        m_lastUndoIndex = m_undoStack->index();
    }
}

// ---------------------------------------------------------------- context menu

bool FormWindow::onContextMenu(QWidget *, QWidget *managedWidget, QContextMenuEvent *e)
{
    // Without a menu the event isn't accepted and the caller learns from false that nothing was
    // shown.
    QMenu *menu = initializePopupMenu(managedWidget);
    if (!menu)
        return false;
    const QPoint globalPos = e->globalPos();
    // Kept while the menu is open so that paste() can use the place of the click; by the time an
    // entry is chosen, the pointer has moved away to the menu.
    m_contextMenuPosition = mapFromGlobal(globalPos);
    FormEditorHooks::execMenu(menu, globalPos);
    delete menu;
    e->accept();
    // The value (-1, -1) stands for no open menu: paste() tests for x >= 0 and otherwise uses the
    // mouse pointer.
    m_contextMenuPosition = QPoint(-1, -1);
    return true;
}

QMenu *FormWindow::initializePopupMenu(QWidget *managedWidget)
{
    // No menu for widgets the form doesn't manage, nor while a tool other than tool 0 is active.
    if (!isManaged(managedWidget) || currentTool() != 0)
        return nullptr;

    bool changed = false;
    // A click on a selected widget keeps the selection and only makes that widget current, so the
    // menu can act on all selected widgets. A click elsewhere replaces the selection with the
    // clicked widget.
    if (isWidgetSelected(managedWidget)) {
        changed = makeCurrentWidget(managedWidget);
    } else {
        if (auto *inspector = qobject_cast<QDesignerObjectInspector *>(m_core->objectInspector()))
            inspector->clearSelection();
        clearSelection(false);
        changed = applyWidgetSelection(managedWidget, true);
        raiseDescendantHandles(managedWidget);
    }
    // Listeners and the manager's actions are brought up to date before the menu is built, since
    // the menu shows those same actions.
    if (changed) {
        emitSelectionChanged();
        if (QDesignerFormWindowManagerInterface *manager = m_core->formWindowManager())
            QMetaObject::invokeMethod(manager, "slotUpdateActions");
    }

    QWidget *contextMenuWidget = isMainContainer(managedWidget) ? m_mainContainer : managedWidget;
    QMenu *menu = createPopupMenu(contextMenuWidget);
    // Receivers of the signal can add their entries before the menu appears. The menu then belongs
    // to the caller, and onContextMenu() deletes it.
    if (menu)
        emit contextMenuRequested(menu, contextMenuWidget);
    return menu;
}

QMenu *FormWindow::createPopupMenu(QWidget *w)
{
    // Starts from the widget's own task menu when it has one, so its entries come first, and from
    // an empty menu otherwise.
    QMenu *popup = createExtensionTaskMenu(this, w, true);
    if (!popup)
        popup = new QMenu;

    QDesignerFormWindowManagerInterface *manager = m_core->formWindowManager();
    if (!manager)
        return popup;
    // The manager's actions are shared: adding them to a menu passes no ownership, so they outlive
    // the popup.
    popup->addAction(manager->actionCut());
    popup->addAction(manager->actionCopy());
    popup->addAction(manager->actionPaste());
    if (QAction *selectAncestor = ancestorSelectionAction(w)) {
        // The action is created without a parent and addAction() doesn't adopt it; making it a
        // child of the popup has it deleted along with the menu.
        selectAncestor->setParent(popup);
        popup->addAction(selectAncestor);
    }
    popup->addAction(manager->actionSelectAll());
    popup->addAction(manager->actionDelete());

    popup->addSeparator();
    QMenu *layoutMenu = popup->addMenu(tr("Lay out"));
    layoutMenu->addAction(manager->actionAlignLeft());
    layoutMenu->addAction(manager->actionAlignRight());
    layoutMenu->addAction(manager->actionAlignTop());
    layoutMenu->addAction(manager->actionAlignBottom());
    layoutMenu->addAction(manager->actionAlignHCenter());
    layoutMenu->addAction(manager->actionAlignVCenter());
    layoutMenu->addAction(manager->actionSameWidth());
    layoutMenu->addAction(manager->actionSameHeight());
    layoutMenu->addAction(manager->actionSameWidthHeight());
    layoutMenu->addAction(manager->actionSpaceAcross());
    layoutMenu->addAction(manager->actionSpaceDown());
    layoutMenu->addAction(manager->actionZoomWidgets());
    return popup;
}

QAction *FormWindow::ancestorSelectionAction(QWidget *w)
{
    // Walks from the direct parent outwards, so the nearest ancestor is listed first. Ancestors
    // already selected are left out, as is the main container, where the walk stops.
    QList<QWidget *> ancestors;
    for (QWidget *p = w ? w->parentWidget() : nullptr; p && p != m_mainContainer; p = p->parentWidget()) {
        if (isManaged(p) && !isWidgetSelected(p))
            ancestors.append(p);
    }
    // With nothing to offer the result is null, and createPopupMenu() leaves the entry out.
    if (ancestors.isEmpty())
        return nullptr;

    auto *menu = new QMenu;
    auto *group = new QActionGroup(menu);
    connect(group, &QActionGroup::triggered, this, &FormWindow::slotSelectWidget);
    for (QWidget *ancestor : std::as_const(ancestors)) {
        auto *action = new QAction(ancestor->objectName(), group);
        // The entry carries its widget as data, so the one slot connected to the group can tell
        // which ancestor was picked even when object names are equal.
        action->setData(QVariant::fromValue(ancestor));
        menu->addAction(action);
    }
    auto *action = new QAction(tr("Select Ancestor"), nullptr);
    // setMenu() doesn't take ownership, so the submenu needs the connection below. Deleting the
    // popup thus deletes the action, then the submenu, and with it the group and the entries it
    // owns.
    action->setMenu(menu);
    // The submenu goes with its entry.
    connect(action, &QObject::destroyed, menu, [menu] { delete menu; });
    return action;
}

} // namespace qdesigner_internal
