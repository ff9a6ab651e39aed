/*
 * Routes the events of a form's widgets to the form window while widgets are being edited.
 * handleEvent() first finds out whether the widget keeps the event for itself; if not, the
 * matching form window handler decides, and a false result leaves the event to the widget. Drags
 * take a separate path: enter and move choose and highlight a drop target, which leave restores
 * and drop uses. The state kept between events is the widget whose press went to the form editor,
 * the main window with a separator drag, the last drop target and the dock drag flag.
 */
#include "tool_widgeteditor.h"

#include "formwindow.h"
#include "qdesigner_dnditem.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerwidgetboxinterface.h"
#include "widgetfactory.h"

#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMainWindow>

namespace qdesigner_internal {

WidgetEditorTool::WidgetEditorTool(FormWindow *formWindow)
    : QDesignerFormWindowToolInterface(formWindow),
      m_formWindow(formWindow),
      m_action(new QAction(tr("Edit Widgets"), this))
{
}

WidgetEditorTool::~WidgetEditorTool() = default;

QDesignerFormEditorInterface *WidgetEditorTool::core() const
{
    return m_formWindow->core();
}

QDesignerFormWindowInterface *WidgetEditorTool::formWindow() const
{
    return m_formWindow;
}

QWidget *WidgetEditorTool::editor() const
{
    return m_formWindow->mainContainer();
}

// A press on the gap between a main window's dock areas starts a separator
// drag, whose events the main window keeps. Screens hold no main window.
bool WidgetEditorTool::mainWindowSeparatorEvent(QWidget *widget, QEvent *event)
{
    auto *mw = qobject_cast<QMainWindow *>(widget);
    if (!mw)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        // The gap is a point inside the window that has no child under it and lies outside the
        // central widget. Without a central widget no separator drag is recognised.
        if (mw->rect().contains(pos) && !mw->childAt(pos) && mw->centralWidget()
            && !mw->centralWidget()->geometry().contains(pos)) {
            m_separator_drag_mw = mw;
            return true;
        }
        return false;
    }
    case QEvent::MouseMove:
        // Moves belong to the main window only between a press on its gap and the release that
        // follows.
        return m_separator_drag_mw == mw;
    case QEvent::MouseButtonRelease:
        if (m_separator_drag_mw == mw) {
            m_separator_drag_mw = nullptr;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Whether a widget inside a screen widget keeps its own mouse handling:
// passive interactors (scroll bars of a scroll area, tab bars, in-place
// editors) and header views do - but only once the screen widget that holds
// them is selected. A press on a widget that is not selected always reaches
// the form editor first and selects it, whatever the widget holds, and the
// moves and the release of that press follow it.
bool WidgetEditorTool::keepsOwnMouse(QWidget *widget, QWidget *managedWidget, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    // This test comes before the selection test because the press itself may select the screen
    // widget. For example, a press on the tab bar of an unselected widget is remembered and goes
    // to the form editor; the next move would find the widget selected and go to the tab bar, but
    // is caught here. The release ends this, so the next press reaches the tab bar.
    if (mouse && m_editorPress && widget == m_editorPress) {
        if (type == QEvent::MouseButtonRelease)
            m_editorPress = nullptr;
        return false;
    }
    auto *factory = qobject_cast<WidgetFactory *>(core() ? core()->widgetFactory() : nullptr);
    // Mouse events of a header view arrive at its viewport, a child of the header, so the parent
    // is tested as well.
    const bool header = widget != managedWidget
        && (qobject_cast<QHeaderView *>(widget) || qobject_cast<QHeaderView *>(widget->parentWidget()));
    // Without a factory only header views count as passive.
    const bool passive = header || (factory && factory->isPassiveInteractor(widget));
    // The form window and main containers are exempt: a passive widget managed directly by one of
    // them keeps its mouse events without any selection.
    if (passive && mouse && widget != managedWidget && managedWidget != m_formWindow
        && !m_formWindow->isMainContainer(managedWidget) && !m_formWindow->isWidgetSelected(managedWidget)) {
        // Only a press or double click starts the redirection. A move with no such press before it
        // falls through and stays with the passive widget.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            m_editorPress = widget;
            return false;
        }
    }
    return passive;
}

bool WidgetEditorTool::handleEvent(QWidget *widget, QWidget *managedWidget, QEvent *event)
{
    // keepsOwnMouse() records and clears the remembered press, so it must run once per event,
    // before the switch. When it answers true, the separator test is skipped.
    const bool passive = keepsOwnMouse(widget, managedWidget, event) || mainWindowSeparatorEvent(widget, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return !passive && m_formWindow->onMousePress(widget, managedWidget, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
        return !passive && m_formWindow->onMouseRelease(widget, managedWidget, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
        return !passive
            && m_formWindow->onMouseDoubleClick(widget, managedWidget, static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
        return !passive && m_formWindow->onMouseMove(widget, managedWidget, static_cast<QMouseEvent *>(event));
    case QEvent::KeyPress:
        return !passive && m_formWindow->onKeyPress(widget, managedWidget, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        return !passive && m_formWindow->onKeyRelease(widget, managedWidget, static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // Focus changes are withheld from the widgets on the form, but still reach the form window
        // and its main container.
        return !passive && widget != m_formWindow && widget != m_formWindow->mainContainer();
    case QEvent::Move:
    case QEvent::Resize:
        // The selection follows the new geometry, and the widget still gets the event.
        m_formWindow->refreshWidgetSelection(widget);
        return false;
    case QEvent::Wheel:
        // The wheel is consumed without any action, so a widget being edited does not react to it.
        return !passive;
    case QEvent::DragEnter:
        // Drag and drop ignores the passive result, so a passive widget cannot keep a drag from
        // the form.
        return handleDragEnterMoveEvent(widget, managedWidget, static_cast<QDragEnterEvent *>(event), true);
    case QEvent::DragMove:
        return handleDragEnterMoveEvent(widget, managedWidget, static_cast<QDragMoveEvent *>(event), false);
    case QEvent::DragLeave:
        return handleDragLeaveEvent(widget, managedWidget, static_cast<QDragLeaveEvent *>(event));
    case QEvent::Drop:
        return handleDropEvent(widget, managedWidget, static_cast<QDropEvent *>(event));
    case QEvent::ContextMenu:
        return !passive
            && m_formWindow->onContextMenu(widget, managedWidget, static_cast<QContextMenuEvent *>(event));
    default:
        return false;
    }
}

void WidgetEditorTool::detectDockDrag(const QList<QDesignerDnDItemInterface *> &items)
{
    // The flag is worked out anew on each enter, so that a previous drag leaves nothing behind.
    // One item whose decoration carries the property is enough, and only a form whose main
    // container is a main window qualifies.
    m_specialDockDrag = false;
    if (!qobject_cast<QMainWindow *>(m_formWindow->mainContainer()))
        return;
    for (const QDesignerDnDItemInterface *item : items) {
        const QWidget *decoration = item->decoration();
        if (decoration && decoration->property("_q_dockDrag").toBool()) {
            m_specialDockDrag = true;
            return;
        }
    }
}

bool WidgetEditorTool::handleDragEnterMoveEvent(QWidget *widget, QWidget *, QDragMoveEvent *e, bool isEnter)
{
    const auto *mimeData = qobject_cast<const QDesignerMimeData *>(e->mimeData());
    if (!mimeData)
        return false;
    // On a form that cannot be edited, the drag is refused but still counts as handled, so the
    // widget below does not see it.
    if (!m_formWindow->hasFeature(QDesignerFormWindowInterface::EditFeature)) {
        e->ignore();
        return true;
    }
    if (isEnter) {
        detectDockDrag(mimeData->items());
        // Switched on for the length of the drag; both leave and drop switch it off again.
        m_formWindow->useHitIndex(true);
    }

    QPoint globalPos(0, 0);
    if (m_specialDockDrag) {
        // A dock drag has the central widget as its target wherever the cursor is, or none if the
        // main window has no central widget.
        m_lastDropTarget = nullptr;
        if (auto *mw = qobject_cast<QMainWindow *>(m_formWindow->mainContainer()))
            m_lastDropTarget = mw->centralWidget();
    } else {
        const QPoint pos = e->position().toPoint();
        // The position is relative to the widget that got the event, so it is converted to the
        // form window's coordinates. For a widget at (40, 30) directly in the form window, (5, 5)
        // becomes (45, 35).
        const QPoint formPos = widget == m_formWindow ? pos : widget->mapTo(m_formWindow, pos);
        globalPos = m_formWindow->mapToGlobal(formPos);
        const FormWindowBase::WidgetUnderMouseMode mode = mimeData->items().size() == 1
            ? FormWindowBase::FindSingleSelectionDropTarget
            : FormWindowBase::FindMultiSelectionDropTarget;
        QWidget *dropTarget = m_formWindow->widgetUnderMouse(formPos, mode);
        // The old target loses its highlight before the new one is stored, as nothing would refer
        // to it afterwards.
        if (m_lastDropTarget && m_lastDropTarget != dropTarget) {
            m_formWindow->highlightWidget(m_lastDropTarget, m_lastDropTarget->mapFromGlobal(globalPos),
                                          FormWindowBase::Restore);
        }
        m_lastDropTarget = dropTarget;
    }

    if (m_lastDropTarget) {
        m_formWindow->highlightWidget(m_lastDropTarget, m_lastDropTarget->mapFromGlobal(globalPos),
                                      FormWindowBase::Highlight);
    }

    // Qt sends no moves to a widget that refused the enter event, so an enter is accepted even
    // without a target. Later moves are accepted only over one.
    if (isEnter || m_lastDropTarget)
        mimeData->acceptEvent(e);
    else
        e->ignore();
    return true;
}

bool WidgetEditorTool::handleDragLeaveEvent(QWidget *, QWidget *, QDragLeaveEvent *e)
{
    // Done before the early return, so that it also happens when the drag had no target.
    m_formWindow->useHitIndex(false);
    if (!m_lastDropTarget)
        return false;
    // A leave event carries no position, so the cursor's is used.
    m_formWindow->highlightWidget(m_lastDropTarget, m_lastDropTarget->mapFromGlobal(QCursor::pos()),
                                  FormWindowBase::Restore);
    m_lastDropTarget = nullptr;
    e->accept();
    return true;
}

bool WidgetEditorTool::handleDropEvent(QWidget *widget, QWidget *, QDropEvent *e)
{
    const auto *mimeData = qobject_cast<const QDesignerMimeData *>(e->mimeData());
    m_formWindow->useHitIndex(false);
    if (!mimeData)
        return false;
    // A drop needs the target found by an earlier enter or move; it does not look for one itself.
    if (!m_lastDropTarget || !m_formWindow->hasFeature(QDesignerFormWindowInterface::EditFeature)) {
        e->ignore();
        return true;
    }
    const QPoint globalPos = widget->mapToGlobal(e->position().toPoint());
    mimeData->moveDecoration(globalPos);
    // A dock drop uses the first item only. The list cannot be empty there, because the flag is
    // set only when one of the drag's items matched.
    const bool dropped = m_specialDockDrag
        ? m_formWindow->dropOntoMainWindowDock(mimeData->items().constFirst(), globalPos)
        : m_formWindow->dropWidgets(mimeData->items(), m_lastDropTarget, globalPos);
    // The drag's source learns whether the form took the widgets, while the event counts as
    // handled either way.
    if (dropped)
        mimeData->acceptEvent(e);
    else
        e->ignore();
    return true;
}

void WidgetEditorTool::activated()
{
    if (QDesignerFormEditorInterface *c = core()) {
        if (QDesignerWidgetBoxInterface *box = c->widgetBox())
            box->setEnabled(true);
    }
    if (m_formWindow) {
        const QList<QWidget *> selection = m_formWindow->selectedWidgetList();
        // Brings the handles of the widgets still selected to the front again when the tool takes
        // over.
        for (QWidget *w : selection)
            m_formWindow->raiseWidgetHandles(w);
    }
}

void WidgetEditorTool::deactivated()
{
    // The reverse of activated(): the widget box is usable only while this tool is active, and no
    // selection stays behind for the next tool.
    if (QDesignerFormEditorInterface *c = core()) {
        if (QDesignerWidgetBoxInterface *box = c->widgetBox())
            box->setEnabled(false);
    }
    if (m_formWindow)
        m_formWindow->clearSelection(true);
}

} // namespace qdesigner_internal
