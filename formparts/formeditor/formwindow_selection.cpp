// Selection and mouse handling of the form window: the current widget, the
// click rules, the rubber band, select all and the coalesced notification.

#include "formwindow.h"

#include "qdesigner_objectinspector.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "widgetselection.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRubberBand>

namespace qdesigner_internal {

namespace {

// Blocks the form's selection signal for the guard's lifetime and puts the
// previous state back, unless the form has gone meanwhile.
class BlockSelection
{
public:
    // Guards may nest: an inner one saves the state "blocked" and restores it, so the outer block
    // holds until its own end. Notifications asked for meanwhile are dropped, not postponed.
    explicit BlockSelection(FormWindow *fw) : m_formWindow(fw), m_blocked(fw->blockSelectionChanged(true)) { }
    ~BlockSelection()
    {
        if (m_formWindow)
            m_formWindow->blockSelectionChanged(m_blocked);
    }

private:
    // A copy would restore the saved state a second time, possibly while another guard still needs
    // the block.
    Q_DISABLE_COPY(BlockSelection)
    QPointer<FormWindow> m_formWindow;
    const bool m_blocked;
};

void clearInspectorSelection(QDesignerFormEditorInterface *core)
{
    if (auto *inspector = qobject_cast<QDesignerObjectInspector *>(core->objectInspector()))
        inspector->clearSelection();
}

} // namespace

// Returns the previous state so that the caller can restore it instead of simply unblocking.
bool FormWindow::blockSelectionChanged(bool blocked)
{
    const bool previous = m_blockSelectionChanged;
    m_blockSelectionChanged = blocked;
    return previous;
}

void FormWindow::emitSelectionChanged()
{
    if (m_blockSelectionChanged)
        return;
    // Starting a running timer restarts it, so several changes within one event share one timeout,
    // and listeners run after the change is complete.
    m_selectionChangedTimer->start(0);
}

void FormWindow::selectionChangedTimerDone()
{
    emit selectionChanged();
}

QList<QWidget *> FormWindow::selectedWidgetList() const
{
    return m_selection->selectedWidgets();
}

bool FormWindow::isWidgetSelected(QWidget *w) const
{
    return m_selection->isWidgetSelected(w);
}

// Returns false if w was current already. Both the old and the new widget are repainted, except
// the main container, which is skipped; w may be null.
bool FormWindow::makeCurrentWidget(QWidget *w)
{
    if (w == m_currentWidget)
        return false;
    if (m_currentWidget && m_currentWidget != m_mainContainer)
        m_selection->repaintWidget(m_currentWidget);
    m_currentWidget = w;
    if (m_currentWidget && m_currentWidget != m_mainContainer)
        m_selection->repaintWidget(m_currentWidget);
    return true;
}

// Changes the selection without notifying, so that selectAll and selectInRubberBand can handle
// many widgets and notify once. The result says whether a notification is due; selecting a widget
// that is already selected also gives true.
bool FormWindow::applyWidgetSelection(QWidget *w, bool select)
{
    if (!isManaged(w))
        return false;
    if (!select && !isWidgetSelected(w))
        return false;
    if (!m_mainContainer)
        return false;

    // The main container becomes current but is not added to m_selection, and the other selected
    // widgets stay as they are.
    if (isMainContainer(w)) {
        makeCurrentWidget(m_mainContainer);
        return true;
    }

    if (select) {
        makeCurrentWidget(w);
        m_selection->addWidget(this, w);
        return true;
    }

    // When removeWidget offers no successor, the main container becomes current.
    QWidget *newCurrent = m_selection->removeWidget(w);
    makeCurrentWidget(newCurrent ? newCurrent : m_mainContainer);
    return true;
}

void FormWindow::selectWidget(QWidget *w, bool select)
{
    if (applyWidgetSelection(w, select))
        emitSelectionChanged();
}

// With false the caller takes over the notification, as selectOnly does through the selectWidget
// call that follows.
void FormWindow::clearSelection(bool changePropertyDisplay)
{
    m_selection->clear();
    makeCurrentWidget(m_mainContainer);
    if (changePropertyDisplay)
        emitSelectionChanged();
}

void FormWindow::selectAll()
{
    bool changed = false;
    const QList<QWidget *> managed = m_widgets;
    for (QWidget *w : managed) {
        // isVisibleTo ignores whether the form itself is shown, but leaves out widgets inside
        // hidden parents, such as those on a covered page.
        if (w->isVisibleTo(this) && applyWidgetSelection(w, true))
            changed = true;
    }
    if (changed)
        emitSelectionChanged();
}

// Reduces the list to its topmost widgets, so that an operation on a parent is not repeated on its
// children. The main container encloses the rest and therefore replaces the whole list.
void FormWindow::simplifySelection(QList<QWidget *> *sel) const
{
    if (sel->size() < 2)
        return;
    if (m_mainContainer && sel->contains(m_mainContainer)) {
        sel->clear();
        sel->append(m_mainContainer);
        return;
    }
    // Every widget that has an ancestor in the list goes.
    QList<QWidget *> marked;
    // Removal waits until the marking is done, since it would disturb the iteration. For a button
    // in a box in a frame, all three listed, box and button are marked and the frame remains.
    for (QWidget *w : std::as_const(*sel)) {
        for (QWidget *p = w->parentWidget(); p && p != m_mainContainer; p = p->parentWidget()) {
            if (sel->contains(p)) {
                marked.append(w);
                break;
            }
        }
    }
    for (QWidget *w : std::as_const(marked))
        sel->removeAll(w);
}

// w must not be null, because its children are looked up. Their handles are raised after w is
// selected.
void FormWindow::selectOnly(QWidget *w)
{
    clearSelection(false);
    selectWidget(w, true);
    raiseDescendantHandles(w);
}

void FormWindow::raiseDescendantHandles(QWidget *w)
{
    const QList<QWidget *> children = w->findChildren<QWidget *>();
    if (!children.isEmpty())
        m_selection->raiseList(children);
}

void FormWindow::raiseWidgetHandles(QWidget *w)
{
    m_selection->raiseWidget(w);
}

// Deselects a widget that is no longer visible, and puts the handles of a selected one back in
// place. A visible, unselected widget is left alone.
void FormWindow::refreshWidgetSelection(QWidget *w)
{
    if (!w->isVisibleTo(this))
        selectWidget(w, false);
    else if (isWidgetSelected(w))
        m_selection->placeWidget(w);
}

void FormWindow::repaintSelectionHandles()
{
    m_selection->repaint();
}

void FormWindow::noteWidgetChanges(int count)
{
    if (m_mainContainer && m_mainContainer->isVisible())
        m_selection->noteWidgetChanges(this, count);
}

void FormWindow::checkSelection()
{
    m_checkSelectionTimer->start(0);
}

// Stopping the timer keeps a pending check from repeating this one. The loop runs over a list of
// its own, because refreshWidgetSelection may deselect widgets on the way.
void FormWindow::checkSelectionNow()
{
    m_checkSelectionTimer->stop();
    const QList<QWidget *> selection = selectedWidgetList();
    for (QWidget *w : selection)
        refreshWidgetSelection(w);
}

void FormWindow::slotSelectWidget(QAction *action)
{
    if (QWidget *w = qvariant_cast<QWidget *>(action->data()))
        selectOnly(w);
}

// ---------------------------------------------------------------- clicks

int FormWindow::clickFlags(Qt::KeyboardModifiers modifiers)
{
    // Both tests compare the whole modifier set, so Shift and Ctrl together count as a plain
    // click.
    if (modifiers == Qt::ShiftModifier)
        return CycleParentModifier;
    if (modifiers == Qt::ControlModifier)
        return ToggleSelectionModifier | CopyDragModifier;
    return 0;
}

// Finds the nearest managed ancestor in the wanted state. Neither w itself nor the main container
// is ever the result.
QWidget *FormWindow::ancestorBySelectionState(QWidget *w, bool selected) const
{
    if (!w || w == m_mainContainer)
        return nullptr;
    for (QWidget *p = w->parentWidget(); p && p != m_mainContainer; p = p->parentWidget()) {
        if (isManaged(p) && isWidgetSelected(p) == selected)
            return p;
    }
    return nullptr;
}

void FormWindow::applyClickSelection(QWidget *managedWidget, int flags)
{
    // Must be compared before the next line overwrites the remembered widget.
    const bool sameClick = managedWidget == m_lastClickedWidget;
    m_lastClickedWidget = managedWidget;

    const bool selected = isWidgetSelected(managedWidget);
    if (flags & ToggleSelectionModifier) {
        selectWidget(managedWidget, !selected);
        return;
    }
    // Repeated Shift clicks climb the parents. For a button in a box in a frame, the selection
    // goes from button to box to frame; the clicked widget stays the button, so the climb starts
    // from its nearest selected ancestor. With no unselected ancestor left, the code below selects
    // the button again.
    if (sameClick && (flags & CycleParentModifier)) {
        QWidget *start = selected ? managedWidget : ancestorBySelectionState(managedWidget, true);
        if (start) {
            if (QWidget *unselected = ancestorBySelectionState(start, false)) {
                selectOnly(unselected);
                return;
            }
        }
    }
    if (selected || !managedWidget)
        return;
    selectOnly(managedWidget);
}

bool FormWindow::onMousePress(QWidget *, QWidget *managedWidget, QMouseEvent *e)
{
    m_mouseState = NoMouseState;
    m_startPos.reset();
    e->accept();

    // Selection changes made by the press are not announced; onMouseRelease notifies once for the
    // whole click.
    BlockSelection blocker(this);

    if (QDesignerFormWindowManagerInterface *manager = m_core->formWindowManager()) {
        if (manager->activeFormWindow() != this)
            manager->setActiveFormWindow(this);
    }

    const Qt::MouseButtons buttons = e->buttons();
    // Other buttons and combinations leave the selection alone. As m_startPos stays unset, the
    // moves that follow are ignored too.
    if (buttons != Qt::LeftButton && buttons != Qt::MiddleButton)
        return true;

    m_startPos = mapFromGlobal(e->globalPosition().toPoint());

    if (buttons == Qt::MiddleButton || isMainContainer(managedWidget)) {
        clearInspectorSelection(m_core);
        clearSelection(false);
        m_mouseState = MouseRubberBand;
        m_currRect = QRect();
        beginRubberBand(*m_startPos, true);
        return true;
    }

    const int flags = clickFlags(e->modifiers());
    // Such a press may begin a drag of the current selection, so the click rules wait for the
    // release. Applied now, a press on a child of a selected frame would swap the frame for the
    // child before the drag.
    if (isWidgetSelected(managedWidget) || ancestorBySelectionState(managedWidget, true)) {
        m_mouseState = MouseDeferredSelection;
        return true;
    }
    applyClickSelection(managedWidget, (flags & ToggleSelectionModifier) ? flags : int(CycleParentModifier));
    return true;
}

bool FormWindow::onMouseRelease(QWidget *, QWidget *managedWidget, QMouseEvent *e)
{
    const int state = m_mouseState;
    m_mouseState = NoMouseState;
    // A double click arrives as press, release, double click, release. This last release must not
    // apply the click rules again.
    if (state == MouseDoubleClicked)
        return true;
    e->accept();

    switch (state) {
    case MouseRubberBand: {
        endRubberBand();
        // The guard ends with this block, so the notification below gets through and stands for
        // the whole band.
        BlockSelection blocker(this);
        selectInRubberBand();
        break;
    }
    case MouseDeferredSelection:
        applyClickSelection(managedWidget, clickFlags(e->modifiers()));
        break;
    default:
        break;
    }

    m_startPos.reset();
    const Qt::MouseButton button = e->button();
    if (button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton)
        emitSelectionChanged();
    return true;
}

bool FormWindow::onMouseDoubleClick(QWidget *, QWidget *managedWidget, QMouseEvent *e)
{
    e->accept();
    if (isWidgetSelected(managedWidget))
        emit activated(managedWidget);
    m_mouseState = MouseDoubleClicked;
    return true;
}

bool FormWindow::onMouseMove(QWidget *, QWidget *, QMouseEvent *e)
{
    e->accept();
    // No start position means no tracked press, so there is nothing to drag or stretch.
    if (!m_startPos)
        return true;
    const QPoint pos = mapFromGlobal(e->globalPosition().toPoint());
    if (m_mouseState == MouseRubberBand) {
        extendRubberBand(pos, true);
        return true;
    }
    // The distance is horizontal plus vertical travel and must exceed the limit: with a limit of
    // 10, a move by 6 and 4 is still a click, and one by 6 and 5 starts the drag.
    if (m_mouseState != MouseDrag && e->buttons() == Qt::LeftButton
        && (pos - *m_startPos).manhattanLength() > QApplication::startDragDistance()) {
        startDrag(e);
    }
    return true;
}

// ---------------------------------------------------------------- rubber band

void FormWindow::beginRubberBand(const QPoint &pos, bool noSnap)
{
    m_rectAnchor = noSnap ? pos : designerGrid().snapPoint(pos);
    // The empty rectangle matters for a click without movement: it intersects nothing, so
    // selectInRubberBand then selects no widget.
    m_currRect = QRect(m_rectAnchor, QSize(0, 0));
    if (!m_rubberBand)
        m_rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    m_rubberBand->setGeometry(m_currRect);
    m_rubberBand->show();
}

void FormWindow::extendRubberBand(const QPoint &pos, bool noSnap)
{
    const QPoint corner = noSnap ? pos : designerGrid().snapPoint(pos);
    // normalized() allows dragging up or left of the anchor. Both corners belong to the rectangle,
    // so a pointer still on the anchor gives 1 by 1, which the next test ignores.
    const QRect r = QRect(m_rectAnchor, corner).normalized();
    if (r == m_currRect || (r.width() <= 1 && r.height() <= 1))
        return;
    m_currRect = r;
    if (m_rubberBand)
        m_rubberBand->setGeometry(m_currRect);
}

void FormWindow::endRubberBand()
{
    delete m_rubberBand;
    // The null pointer makes the next beginRubberBand create a new band.
    m_rubberBand = nullptr;
}

void FormWindow::selectInRubberBand()
{
    if (!m_mainContainer)
        return;
    // Global coordinates are used because the widgets tested have different parents.
    const QRect band(mapToGlobal(m_currRect.topLeft()), m_currRect.size());
    bool changed = false;
    const QList<QWidget *> children = m_mainContainer->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!w->isVisibleTo(this) || !isManaged(w))
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        // A widget that encloses the whole band is skipped, so a band drawn inside a group box
        // picks the children it touches and not the box. Partial overlap is enough.
        if (r.intersects(band) && !r.contains(band) && applyWidgetSelection(w, true))
            changed = true;
    }
    if (changed)
        emitSelectionChanged();
}

} // namespace qdesigner_internal
