// Drag and drop of the form window: the drag item of a form widget, the
// start of a drag, the drop of widget-box entries and form widgets, and
// the highlight of the container under a drag.

#include "formwindow.h"

#include "domui.h"
#include "formeditorhooks.h"
#include "formwindow_dnditem.h"
#include "formwindowcursor.h"
#include "formwindowmanager.h"
#include "qabstractextension.h"
#include "qdesigner_command.h"
#include "qdesigner_propertycommand.h"
#include "qdesigner_resource.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionmanager.h"
#include "qhmiwidget.h"
#include "shared_utils.h"
#include "widgetfactory.h"
#include "widgetselection.h"

#include <QtCore/QSet>
#include <QtGui/QMouseEvent>
#include <QtGui/QUndoStack>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>

#include <vector>

namespace qdesigner_internal {

// ---------------------------------------------------------------- drag item

QLabel *widgetSnapshotLabel(QWidget *widget)
{
    auto *label = new QLabel(nullptr, Qt::ToolTip);
    const QPixmap pixmap = widget->grab(QRect(QPoint(0, 0), widget->size()));
    label->setPixmap(pixmap);
    // dropWidgets() later reads the decoration's geometry as the rectangle of the dropped widget,
    // so the label needs a real size here; setting a pixmap alone does not resize it.
    label->resize(pixmap.size());
    return label;
}

// Hands a null picture to the other constructor, which then takes the snapshot from the widget
// itself.
FormWindowDnDItem::FormWindowDnDItem(QDesignerDnDItemInterface::DropType type, FormWindow *form, QWidget *widget,
                                     const QPoint &global_mouse_pos)
    : FormWindowDnDItem(type, form, widget, global_mouse_pos, QPixmap())
{
}

FormWindowDnDItem::FormWindowDnDItem(QDesignerDnDItemInterface::DropType type, FormWindow *form, QWidget *widget,
                                     const QPoint &global_mouse_pos, const QPixmap &picture)
    : QDesignerDnDItem(type, form)
{
    QLabel *decoration = nullptr;
    if (picture.isNull()) {
        decoration = widgetSnapshotLabel(widget);
    } else {
        decoration = new QLabel(nullptr, Qt::ToolTip);
        decoration->setPixmap(picture);
        decoration->resize(picture.size());
    }
    // The picture starts exactly over the widget on the screen. A drop maps its top-left corner
    // back into a container, so a wrong start would shift the dropped widget by the same amount.
    decoration->move(widget->mapToGlobal(QPoint(0, 0)));
    init(nullptr, widget, decoration, global_mouse_pos);
}

FormWindowDnDItem::~FormWindowDnDItem() = default;

// Builds the document on the first request and stores it in the base class, so later calls return
// at the first check. The result is null when the dragged widget is gone or the source is not a
// FormWindow, and createWidgetFromDom() treats a null document as a failed drop.
DomUI *FormWindowDnDItem::domUi() const
{
    if (DomUI *ui = QDesignerDnDItem::domUi())
        return ui;
    auto *form = qobject_cast<FormWindow *>(source());
    if (!widget() || !form)
        return nullptr;
    QDesignerResource resource(form);
    DomUI *ui = resource.copy(FormBuilderClipboard(widget()));
    // The method is const for its callers, yet it has to store the document it made; the cast is
    // there for that alone.
    const_cast<FormWindowDnDItem *>(this)->setDomUi(ui);
    return ui;
}

// ---------------------------------------------------------------- starting a drag

namespace {

// Above this many widgets a drag takes their pictures from one picture of
// the screen.
constexpr qsizetype ScreenPictureDragSize = 16;

} // namespace

void FormWindow::useHitIndex(bool use)
{
    // Switching the index on builds nothing yet: indexedChildAt() makes it on first use. Switching
    // it off frees it at once.
    m_hitIndexWanted = use;
    if (!use)
        m_hitIndex.reset();
}

// childAt(pos) of this window, with the main container's children looked up
// in the index: the way down from this window to the main container is the
// toolkit's at this point, or the toolkit looks the whole way.
QWidget *FormWindow::indexedChildAt(const QPoint &pos)
{
    QWidget *main = m_mainContainer;
    if (!main || !main->isVisible())
        return childAt(pos);
    // Collects the main container and its ancestors up to, but not including, this window. The
    // list runs from the inside out, which is why the loop below reads it in reverse, starting
    // with the direct child of this window.
    std::vector<QWidget *> chain;
    QWidget *w = main;
    for (; w && w != this; w = w->parentWidget())
        chain.push_back(w);
    // The climb ended without meeting this window, so the main container is not inside it and the
    // positions below would have no common origin.
    if (w != this)
        return childAt(pos);
    // The point is moved into the coordinates of each level on the way down. With pos (50, 40), a
    // child at (10, 10) and the main container at (5, 5) inside that child, p ends as (35, 25).
    QPoint p = pos;
    const QWidget *level = this;
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        // Some other widget lies on top at this point, so the answer is not inside the main
        // container and the index can't give it.
        if (ChildHitIndex::topChildAt(level, p) != *it)
            return childAt(pos);
        p -= (*it)->pos();
        level = *it;
    }
    // An index serves one container in one state: it is built again when there is none, when the
    // main container was exchanged, or when it reports itself out of date.
    if (!m_hitIndex || m_hitIndex->parent() != main || !m_hitIndex->isCurrent())
        m_hitIndex = std::make_unique<ChildHitIndex>(main);
    QWidget *hit = m_hitIndex->childAt(p);
    // The point is known to be in the main container, so finding no child there means the
    // container itself was hit.
    return hit ? hit : main;
}

void FormWindow::startDrag(QMouseEvent *e)
{
    // Turns the selection into a list of drag items and runs the drag from here. The widgets of a
    // move are hidden while their pictures follow the pointer, and the steps after execDrag() must
    // allow for widgets, or this window, having been deleted in the meantime.
    m_mouseState = MouseDrag;
    const bool blocked = blockSelectionChanged(true);

    QList<QWidget *> selection = selectedWidgetList();
    simplifySelection(&selection);

    QList<QWidget *> widgets;
    QSet<QWidget *> seen;
    // Each selected widget is replaced by its nearest managed ancestor, or by itself when managed.
    // The main container can't be dragged, and two widgets that lead to the same ancestor give one
    // item, not two.
    for (QWidget *w : std::as_const(selection)) {
        QWidget *top = w;
        while (top && top != m_mainContainer && !isManaged(top))
            top = top->parentWidget();
        if (!top || top == m_mainContainer || seen.contains(top))
            continue;
        seen.insert(top);
        widgets.append(top);
    }
    // The current widget goes to the front because dropWidgets() uses the first item as its grid
    // reference when it finds no current widget among the items.
    if (QWidget *current = m_cursor ? m_cursor->current() : nullptr) {
        if (widgets.removeOne(current))
            widgets.prepend(current);
    }

    // The comparison is exact: Ctrl alone copies, while Ctrl together with Shift, like no modifier
    // at all, moves.
    const QDesignerDnDItemInterface::DropType type = e->modifiers() == Qt::ControlModifier
        ? QDesignerDnDItemInterface::CopyDrop
        : QDesignerDnDItemInterface::MoveDrop;
    const QPoint globalPressPos = mapToGlobal(m_startPos.value_or(QPoint()));

    // Each widget's own picture for a few; for many, one picture of the
    // screen (without the handles) cut into theirs: a picture of a single
    // widget costs a walk over the whole screen.
    QDesignerDnDItems items;
    QPixmap screenPicture;
    // With 16 widgets each one is grabbed on its own; from 17 on they share one picture.
    if (widgets.size() > ScreenPictureDragSize && m_mainContainer) {
        for (QWidget *w : std::as_const(widgets))
            m_selection->hideWidget(w);
        screenPicture = m_mainContainer->grab();
    }
    for (QWidget *w : std::as_const(widgets)) {
        QPixmap picture;
        if (!screenPicture.isNull()) {
            // The shared picture has the main container's origin, so the widget's place is mapped
            // to that container, not to its direct parent.
            const QRect place(w->mapTo(m_mainContainer, QPoint(0, 0)), w->size());
            picture = screenPicture.copy(place);
        }
        items.append(new FormWindowDnDItem(type, this, w, globalPressPos, picture));
        // Hiding comes after the item is made, because the item's constructor may still have to
        // take the picture and read the widget's place on the screen.
        if (type == QDesignerDnDItemInterface::MoveDrop) {
            m_selection->hideWidget(w);
            w->hide();
        }
    }
    // A copy leaves the originals where they are, so the handles hidden for the shared picture
    // return. In a move they stay hidden together with their widgets.
    if (!screenPicture.isNull() && type != QDesignerDnDItemInterface::MoveDrop) {
        for (QWidget *w : std::as_const(widgets))
            m_selection->showWidget(w);
    }

    blockSelectionChanged(blocked);

    if (!items.isEmpty()) {
        // Guarded pointers, because a widget can be deleted while the drag runs: a move into
        // another form ends with the source deleting its widget.
        const QList<QPointer<QWidget>> dragged(widgets.cbegin(), widgets.cend());
        QPointer<FormWindow> self(this);
        const Qt::DropAction action = FormEditorHooks::execDrag(items, m_core->topLevel());
        if (self && action == Qt::IgnoreAction && type == QDesignerDnDItemInterface::MoveDrop) {
            for (const QPointer<QWidget> &w : dragged) {
                if (w)
                    m_selection->showWidget(w);
            }
        }
        // The window itself was destroyed during the drag; touching a member from here on would be
        // an access to freed memory.
        if (!self)
            return;
    }
    m_startPos.reset();
}

// ---------------------------------------------------------------- dropping

bool FormWindow::dropWidgets(const QList<QDesignerDnDItemInterface *> &item_list, QWidget *target,
                             const QPoint &global_mouse_pos)
{
    // A drop without a target goes to the main container. The checks down to findContainer() come
    // before beginCommand(), so a drop refused by them leaves neither a change nor an undo step.
    QWidget *parent = target ? target : m_mainContainer;
    if (auto *mw = qobject_cast<QMainWindow *>(parent)) {
        if (!mw->centralWidget()) {
            designerWarning(tr("A QMainWindow-based form does not contain a central widget."));
            return false;
        }
        // In a main window only the area of the central widget takes drops; a point over a menu
        // bar, tool bar or status bar is refused.
        const QPoint pos = mw->mapFromGlobal(global_mouse_pos);
        if (!mw->centralWidget()->geometry().contains(pos))
            return false;
    }

    QWidget *container = findContainer(parent, false);
    if (!container)
        return false;

    // One macro holds the whole drop, so a single undo takes it back. Each return below this line
    // has to call endCommand() first, or later commands would land inside the open macro.
    beginCommand(tr("Drop widget"));
    clearSelection(false);
    highlightWidget(target, target ? target->mapFromGlobal(global_mouse_pos) : QPoint(), Restore);

    // The reference widget lands on the grid; the others keep their
    // distances to it.
    QPoint offset;
    if (!item_list.isEmpty()) {
        QDesignerDnDItemInterface *reference = item_list.constFirst();
        QWidget *current = m_cursor ? m_cursor->current() : nullptr;
        for (QDesignerDnDItemInterface *item : item_list) {
            if (current && item->widget() == current) {
                reference = item;
                break;
            }
        }
        if (QWidget *decoration = reference->decoration()) {
            // If snapPoint() turns the reference's corner (23, 47) into (20, 50), the offset is
            // (-3, 3). An item at (58, 47) then lands at (55, 50): off the grid, but still 35
            // pixels from the reference.
            const QPoint topLeft = container->mapFromGlobal(decoration->geometry().topLeft());
            offset = designerGrid().snapPoint(topLeft) - topLeft;
        }
    }

    for (QDesignerDnDItemInterface *item : item_list) {
        DomUI *ui = item->domUi();
        QRect geometry;
        if (QWidget *decoration = item->decoration()) {
            geometry = decoration->geometry();
            geometry.moveTopLeft(container->mapFromGlobal(geometry.topLeft()) + offset);
        }

        FormWindow *source = qobject_cast<FormWindow *>(item->source());
        // A copy is built from the document, a move inside this form keeps the widget object and
        // only changes its parent and place, and a move from elsewhere is built here and then
        // removed at the source.
        const bool move = item->type() == QDesignerDnDItemInterface::MoveDrop;
        if (!move) {
            QWidget *widget = createWidgetFromDom(ui, geometry, parent);
            if (!widget) {
                endCommand();
                return false;
            }
            selectWidget(widget, true);
            if (m_mainContainer)
                m_mainContainer->setFocus(Qt::MouseFocusReason);
        } else if (item->widget() && formWindowOf(item->widget()) == this) {
            relocateWidget(item->widget(), geometry, container);
        } else {
            // Made here first: the source keeps its widget unless the copy
            // could be built.
            QWidget *widget = createWidgetFromDom(ui, geometry, parent);
            if (!widget) {
                endCommand();
                return false;
            }
            selectWidget(widget, true);
            if (source && item->widget())
                source->deleteWidgetList(QList<QWidget *>() << item->widget());
        }
    }

    if (QDesignerFormWindowManagerInterface *manager = m_core->formWindowManager())
        manager->setActiveFormWindow(this);
    if (m_mainContainer)
        m_mainContainer->activateWindow();
    endCommand();
    return true;
}

// Takes no dock drops: the answer is false whatever the item and position.
bool FormWindow::dropOntoMainWindowDock(QDesignerDnDItemInterface *, const QPoint &)
{
    return false;
}

// Builds the widget of a document inside the container found for target and inserts it through the
// undo stack. Returns null without a container or a document, or when the document doesn't yield
// exactly one widget.
QWidget *FormWindow::createWidgetFromDom(DomUI *ui, const QRect &rect, QWidget *target)
{
    QWidget *container = findContainer(target, false);
    if (!container || !ui)
        return nullptr;
    QDesignerResource resource(this);
    const FormBuilderClipboard clipboard = resource.paste(ui, container, this);
    if (clipboard.m_widgets.size() != 1)
        return nullptr;
    QWidget *widget = clipboard.m_widgets.constFirst();
    insertNewWidget(widget, rect, container, false);
    return widget;
}

// Pushes the change of parent, the geometry and the insertion as one macro, which nests in the
// macro of dropWidgets(). QUndoStack::push() runs a command at once, so the order here is the
// order of execution, and undo walks it backwards.
void FormWindow::insertNewWidget(QWidget *w, const QRect &rect, QWidget *container, bool alreadyInForm)
{
    clearSelection(false);
    beginCommand(tr("Insert widget '%1'").arg(WidgetFactory::classNameOf(m_core, w)));

    // Made before any reparenting: its old value is the place the widget
    // has now, in its present parent.
    auto *geometryCmd = new SetPropertyCommand(this);
    const bool geometryOk = geometryCmd->init(w, QStringLiteral("geometry"), rect);

    if (w->parentWidget() != container) {
        auto *reparent = new ReparentWidgetCommand(this);
        reparent->init(w, container);
        m_undoStack->push(reparent);
    }
    // Pushed after the reparenting, since rect is in the container's coordinates. The stack owns
    // what is pushed; a command that failed to initialise was never handed over and must be
    // deleted here.
    if (geometryOk)
        m_undoStack->push(geometryCmd);
    else
        delete geometryCmd;

    auto *insert = new InsertWidgetCommand(this);
    insert->init(w, alreadyInForm, -1, -1);
    m_undoStack->push(insert);

    endCommand();
    // Qt hides a widget when its parent changes, so it has to be shown again.
    w->show();
}

// Opens no macro of its own: dropWidgets() has one open around the call, which joins these
// commands into one undo step.
void FormWindow::relocateWidget(QWidget *w, const QRect &rect, QWidget *container)
{
    if (w->parentWidget() != container) {
        auto *reparent = new ReparentWidgetCommand(this);
        reparent->init(w, container);
        m_undoStack->push(reparent);
    }
    pushGeometryChange(w, rect);
    selectWidget(w, true);
    // startDrag() hid the widget for the move, and a change of parent hides it as well.
    w->show();
}

void FormWindow::pushGeometryChange(QWidget *w, const QRect &rect)
{
    auto *cmd = new SetPropertyCommand(this);
    // When the geometry property can't be set, nothing reaches the stack and the widget stays
    // where it is.
    if (!cmd->init(w, QStringLiteral("geometry"), rect)) {
        delete cmd;
        return;
    }
    cmd->setText(tr("Resize"));
    m_undoStack->push(cmd);
}

void FormWindow::setGeometryProperty(QDesignerFormEditorInterface *core, QWidget *w, const QRect &rect)
{
    // Only HMI widgets keep position values.
    QExtensionManager *manager = core && qobject_cast<QHmiWidget *>(w) ? core->extensionManager() : nullptr;
    auto *sheet = manager ? qt_extension<QDesignerPropertySheetExtension *>(manager, w) : nullptr;
    // The index is -1 for a missing core, a widget that is no HMI widget, a missing sheet and a
    // sheet without this property; each of these cases falls back to plain setGeometry(). Neither
    // way makes an undo command.
    const int index = sheet ? sheet->indexOf(QStringLiteral("geometry")) : -1;
    if (index == -1) {
        w->setGeometry(rect);
        return;
    }
    sheet->setProperty(index, rect);
}

// ---------------------------------------------------------------- highlight

void FormWindow::highlightWidget(QWidget *widget, const QPoint &, HighlightMode mode)
{
    // Highlight and Restore both resolve the widget to its container first, so they meet at the
    // same map key. The main container and containers unknown to the meta database are left alone.
    QWidget *container = findContainer(widget, false);
    QDesignerMetaDataBaseInterface *mdb = m_core->metaDataBase();
    if (!container || !mdb || !mdb->item(container) || container == m_mainContainer)
        return;

    if (mode == Restore) {
        // Restore without an earlier highlight does nothing, so a drop may ask for it without
        // knowing whether one took place.
        const auto it = m_palettesBeforeHighlight.find(container);
        if (it == m_palettesBeforeHighlight.end())
            return;
        container->setPalette(it.value().first);
        container->setAutoFillBackground(it.value().second);
        // The entry must go, or the next highlight would keep this old palette instead of saving
        // the one then in use.
        m_palettesBeforeHighlight.erase(it);
        return;
    }

    QPalette palette = container->palette();
    // A drag may highlight the same container many times. Only the first call saves, because later
    // ones would store the highlight colour as the original.
    if (!m_palettesBeforeHighlight.contains(container)) {
        // A container without a palette of its own gets an empty one saved: setting that back lets
        // it inherit from its parent again, where a saved copy of the inherited colours would pin
        // them.
        const QPalette saved = container->testAttribute(Qt::WA_SetPalette) ? palette : QPalette();
        m_palettesBeforeHighlight.insert(container, qMakePair(saved, container->autoFillBackground()));
    }
    const QColor midlight = palette.midlight().color();
    for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
        palette.setBrush(group, backgroundRole(), QBrush(midlight));
    container->setPalette(palette);
    // A child widget normally lets its parent show through; without this flag the new background
    // brush would not be painted.
    container->setAutoFillBackground(true);
}

} // namespace qdesigner_internal
