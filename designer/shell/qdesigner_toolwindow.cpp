/*
 * Wraps the widget box, object inspector and property editor in windows of their own and ties each
 * to a checkable menu entry. Constructing one of the three kinds first creates its component and
 * registers it with the core, then hands it to the base class as central widget. From there the
 * entry and the window drive each other: triggering the entry shows or hides the window, and show
 * and hide events set the check mark. Which widget is shown or hidden depends on the workbench's
 * current UI mode.
 */
#include "qdesigner_toolwindow.h"

#include "qdesigner_components.h"
#include "qdesigner_workbench.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignerwidgetboxinterface.h"

#include <QtGui/QAction>
#include <QtGui/QShowEvent>

QDesignerToolWindow::QDesignerToolWindow(QDesignerWorkbench *workbench, QWidget *centralWidget,
                                         const QString &objectName, const QString &title,
                                         const QString &actionObjectName, Qt::DockWidgetArea dockAreaHint,
                                         QWidget *parent, Qt::WindowFlags flags)
    : MainWindowBase(parent, flags)
    , m_dockAreaHint(dockAreaHint)
    , m_workbench(workbench)
    , m_action(new QAction(this))
{
    setObjectName(objectName);
    setCentralWidget(centralWidget);
    setWindowTitle(title);

    m_action->setObjectName(actionObjectName);
    // The shortcut works from whichever window of the application has the focus, also while this
    // tool window is hidden.
    m_action->setShortcutContext(Qt::ApplicationShortcut);
    m_action->setText(title);
    m_action->setCheckable(true);
    // triggered comes from the user or trigger(), not from setChecked(), so a check mark set by
    // code does not lead back into showMe().
    connect(m_action, &QAction::triggered, this, &QDesignerToolWindow::showMe);
}

QDesignerToolWindow *QDesignerToolWindow::createToolWindow(int kind, QDesignerWorkbench *workbench)
{
    switch (kind) {
    case WidgetBox:
        return new WidgetBoxToolWindow(workbench);
    case ObjectInspector:
        return new ObjectInspectorToolWindow(workbench);
    case PropertyEditor:
        return new PropertyEditorToolWindow(workbench);
    default:
        return nullptr;
    }
}

QRect QDesignerToolWindow::defaultGeometry() const
{
    return QRect();
}

QRect QDesignerToolWindow::availableToolWindowArea() const
{
    return m_workbench->availableArea();
}

int QDesignerToolWindow::margin() const
{
    return QDesignerWorkbench::toolWindowMargin();
}

void QDesignerToolWindow::showMe(bool visible)
{
    // In docked mode the surrounding parent has to appear or vanish with its content; without a
    // parent there is nothing to show yet. In the other modes the tool window is a window itself.
    QWidget *target = m_workbench->uiMode() == DockedMode ? parentWidget() : this;
    if (!target)
        return;
    // setVisible() alone would leave a minimised window minimised.
    if (visible)
        target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
    target->setVisible(visible);
}

void QDesignerToolWindow::syncAction(bool checked)
{
    // The earlier blocking state is put back afterwards, so a caller that had already blocked the
    // action's signals keeps them blocked.
    const bool blocked = m_action->blockSignals(true);
    m_action->setChecked(checked);
    m_action->blockSignals(blocked);
}

void QDesignerToolWindow::showEvent(QShowEvent *event)
{
    syncAction(true);
    MainWindowBase::showEvent(event);
}

void QDesignerToolWindow::hideEvent(QHideEvent *event)
{
    syncAction(false);
    MainWindowBase::hideEvent(event);
}

void QDesignerToolWindow::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowTitleChange:
        // The entry takes over whatever title the window gets. In top-level mode the widget box
        // carries the main window's title, and the workbench hides its entry for that time.
        m_action->setText(windowTitle());
        break;
    case QEvent::WindowIconChange:
        m_action->setIcon(windowIcon());
        break;
    default:
        break;
    }
    MainWindowBase::changeEvent(event);
}

// ---------------------------------------------------------------- default rectangles

QRect widgetBoxDefaultGeometry(const QRect &area, int margin)
{
    // Left edge, a quarter of the width and five sixths of the height. An area of 1920 x 1040 at
    // (0, 0) with margin 20 gives (20, 20) and 480 x 866, as integer division drops the fraction.
    return QRect(area.left() + margin, area.top() + margin, area.width() / 4, (5 * area.height()) / 6);
}

QRect objectInspectorDefaultGeometry(const QRect &area, int margin)
{
    const int width = area.width() / 4;
    // QRect::right() is left + width - 1, hence the + 1. The same area gives x = 1920 - 480 - 20 =
    // 1420, y = 20 and 480 x 173.
    return QRect(area.right() + 1 - width - margin, area.top() + margin, width, area.height() / 6);
}

QRect propertyEditorDefaultGeometry(const QRect &area, int margin)
{
    const int width = area.width() / 4;
    // Starts 40 pixels below the object inspector: with the same area the inspector ends at 20 +
    // 173 = 193 and this one begins at 173 + 40 + 20 = 233, 693 high.
    return QRect(area.right() + 1 - width - margin, area.top() + area.height() / 6 + 40 + margin, width,
                 (4 * area.height()) / 6);
}

// ---------------------------------------------------------------- the three kinds

static QWidget *registeredWidgetBox(QDesignerFormEditorInterface *core)
{
    // Runs while the arguments of the base constructor are evaluated, so the core knows the
    // component before the window around it exists. The component has no parent until
    // setCentralWidget() takes it over.
    QDesignerWidgetBoxInterface *widgetBox = QDesignerComponents::createWidgetBox(core, nullptr);
    core->setWidgetBox(widgetBox);
    return widgetBox;
}

static QWidget *registeredObjectInspector(QDesignerFormEditorInterface *core)
{
    QDesignerObjectInspectorInterface *inspector = QDesignerComponents::createObjectInspector(core, nullptr);
    core->setObjectInspector(inspector);
    return inspector;
}

static QWidget *registeredPropertyEditor(QDesignerFormEditorInterface *core)
{
    QDesignerPropertyEditorInterface *editor = QDesignerComponents::createPropertyEditor(core, nullptr);
    core->setPropertyEditor(editor);
    return editor;
}

WidgetBoxToolWindow::WidgetBoxToolWindow(QDesignerWorkbench *workbench)
    : QDesignerToolWindow(workbench, registeredWidgetBox(workbench->core()),
                          QStringLiteral("qt_designer_widgetbox"), tr("Widget Box"),
                          QStringLiteral("__qt_widget_box_tool_action"), Qt::LeftDockWidgetArea)
{
}

QRect WidgetBoxToolWindow::defaultGeometry() const
{
    return widgetBoxDefaultGeometry(availableToolWindowArea(), margin());
}

ObjectInspectorToolWindow::ObjectInspectorToolWindow(QDesignerWorkbench *workbench)
    : QDesignerToolWindow(workbench, registeredObjectInspector(workbench->core()),
                          QStringLiteral("qt_designer_objectinspector"), tr("Object Inspector"),
                          QStringLiteral("__qt_object_inspector_tool_action"), Qt::RightDockWidgetArea)
{
}

QRect ObjectInspectorToolWindow::defaultGeometry() const
{
    return objectInspectorDefaultGeometry(availableToolWindowArea(), margin());
}

PropertyEditorToolWindow::PropertyEditorToolWindow(QDesignerWorkbench *workbench)
    : QDesignerToolWindow(workbench, registeredPropertyEditor(workbench->core()),
                          QStringLiteral("qt_designer_propertyeditor"), tr("Property Editor"),
                          QStringLiteral("__qt_property_editor_action"), Qt::RightDockWidgetArea)
{
    // The action already exists here, because the base constructor has finished.
    action()->setShortcut(Qt::CTRL | Qt::Key_I);
}

QRect PropertyEditorToolWindow::defaultGeometry() const
{
    return propertyEditorDefaultGeometry(availableToolWindowArea(), margin());
}

void PropertyEditorToolWindow::showEvent(QShowEvent *event)
{
    if (QDesignerPropertyEditorInterface *editor = workbench()->core()->propertyEditor())
        editor->setObject(editor->object());
    QDesignerToolWindow::showEvent(event);
}
