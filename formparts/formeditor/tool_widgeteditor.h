#ifndef TOOL_WIDGETEDITOR_H
#define TOOL_WIDGETEDITOR_H

#include "panelforgecomponents4_global.h"
#include "qdesignerformwindowtoolinterface.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

class QAction;
class QDesignerDnDItemInterface;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMainWindow;

namespace qdesigner_internal {

class FormWindow;

// Tool 0 of every form window: it turns the mouse, key, focus, wheel and
// drag events of the screen's widgets into the form window's selection,
// move, resize, insert and context-menu operations, so that the widgets
// themselves never react to the designer's input.
class PANELFORGECOMPONENTS4_EXPORT WidgetEditorTool : public QDesignerFormWindowToolInterface
{
    Q_OBJECT
public:
    explicit WidgetEditorTool(FormWindow *formWindow);
    ~WidgetEditorTool() override;

    QDesignerFormEditorInterface *core() const override;
    QDesignerFormWindowInterface *formWindow() const override;
    // The form's main container.
    QWidget *editor() const override;
    QAction *action() const override { return m_action; }

    void activated() override;
    void deactivated() override;

    bool handleEvent(QWidget *widget, QWidget *managedWidget, QEvent *event) override;

private:
    bool handleDragEnterMoveEvent(QWidget *widget, QWidget *managedWidget, QDragMoveEvent *e, bool isEnter);
    bool handleDragLeaveEvent(QWidget *widget, QWidget *managedWidget, QDragLeaveEvent *e);
    bool handleDropEvent(QWidget *widget, QWidget *managedWidget, QDropEvent *e);
    bool mainWindowSeparatorEvent(QWidget *widget, QEvent *event);
    bool keepsOwnMouse(QWidget *widget, QWidget *managedWidget, QEvent *event);
    void detectDockDrag(const QList<QDesignerDnDItemInterface *> &items);

    FormWindow *m_formWindow;
    QAction *m_action;
    QPointer<QMainWindow> m_separator_drag_mw;
    QPointer<QWidget> m_lastDropTarget;
    // The widget whose press the form editor took although it keeps its
    // own mouse handling otherwise; its moves and release come here too.
    QPointer<QWidget> m_editorPress;
    bool m_specialDockDrag = false;
};

} // namespace qdesigner_internal

#endif
