/*
 * Wraps one form editor in a window frame and keeps the frame's title, icon, modified mark and
 * menu action in step with it. Undo stack signals lead to updateChanged(), which copies the dirty
 * state and rebuilds the title; the resulting change events then update the action. Closing asks
 * about unsaved changes and lets the workbench save. The title connection is made once, by
 * whichever of showFirstTime() and updateWindowTitle() runs first.
 */
#include "qdesigner_formwindow.h"

#include "formwindowbase.h"
#include "qdesigner_workbench.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignerpropertysheetextension.h"
#include "qextensionmanager.h"

#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QUndoStack>
#include <QtWidgets/QVBoxLayout>

// Accepts an existing editor or, when given null, has the form window manager create one. Either
// way the frame becomes its parent and so deletes it.
QDesignerFormWindow::QDesignerFormWindow(QDesignerFormWindowInterface *editor, QDesignerWorkbench *workbench,
                                         QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
    , m_editor(editor)
    , m_workbench(workbench)
    , m_action(new QAction(this))
{
    // 0xFFF limits the frame to 4095 pixels in each direction.
    setMaximumSize(0xFFF, 0xFFF);
    if (m_editor)
        m_editor->setParent(this);
    else
        m_editor = workbench->core()->formWindowManager()->createFormWindow(this, Qt::WindowFlags());

    auto *layout = new QVBoxLayout(this);
    // Without margins the editor fills the whole frame, so frame and form sizes correspond.
    layout->setContentsMargins(QMargins());
    layout->addWidget(m_editor);

    m_action->setCheckable(true);

    // The unsaved mark follows the undo stack: its steps and its clean
    // state, which a save sets and a change outside the stack drops.
    connect(m_editor->commandHistory(), &QUndoStack::indexChanged, this, &QDesignerFormWindow::updateChanged);
    connect(m_editor->commandHistory(), &QUndoStack::cleanChanged, this, &QDesignerFormWindow::updateChanged);
    connect(m_editor.data(), &QDesignerFormWindowInterface::geometryChanged, this,
            &QDesignerFormWindow::geometryChanged);
    qdesigner_internal::FormWindowBase::setupDefaultAction(m_editor);
}

QDesignerFormWindow::~QDesignerFormWindow()
{
    // The editor goes with the children of the base: its undo stack, cleared
    // on the way, must not reach this half-destroyed frame.
    if (m_editor) {
        // Both senders are cut off, since the undo stack and the editor each have connections to
        // this frame.
        m_editor->commandHistory()->disconnect(this);
        m_editor->disconnect(this);
    }
    if (m_workbench)
        m_workbench->removeFormWindow(this);
}

QDesignerFormWindowInterface *QDesignerFormWindow::editor() const
{
    return m_editor;
}

QDesignerWorkbench *QDesignerFormWindow::workbench() const
{
    return m_workbench;
}

// The position is always (0, 0); only the size carries information. It comes from the form's main
// container, or from the size hint when there is none.
QRect QDesignerFormWindow::defaultGeometry() const
{
    if (m_editor) {
        if (QWidget *container = m_editor->mainContainer())
            return QRect(QPoint(0, 0), container->size());
    }
    return QRect(QPoint(0, 0), sizeHint());
}

void QDesignerFormWindow::connectTitle()
{
    // Set before connecting, so the connection is made only once. A second one would rebuild the
    // title twice for each file name change.
    m_windowTitleInitialized = true;
    if (m_editor)
        connect(m_editor.data(), &QDesignerFormWindowInterface::fileNameChanged, this,
                &QDesignerFormWindow::updateWindowTitle);
}

void QDesignerFormWindow::showFirstTime()
{
    if (!m_windowTitleInitialized) {
        connectTitle();
        if (m_editor)
            updateWindowTitle(m_editor->fileName());
    }
    show();
}

// Returns the highest number in use among the other frames' untitled titles, or 0 if none is
// untitled. With "Main - untitled[*]" and "Pump - untitled 3[*]" open it returns 3, so the next
// form becomes "untitled 4".
int QDesignerFormWindow::highestUntitledNumber() const
{
    if (!m_workbench || m_workbench->formWindowCount() == 0)
        return 0;
    static const QRegularExpression untitled(QStringLiteral("untitled( (\\d+))?\\[\\*\\]"));
    int highest = 0;
    const int count = m_workbench->formWindowCount();
    for (int i = 0; i < count; ++i) {
        QDesignerFormWindow *other = m_workbench->formWindow(i);
        // Its own title must not count, or each refresh would raise this frame's number.
        if (other == this)
            continue;
        const QRegularExpressionMatch match = untitled.match(other->windowTitle());
        if (!match.hasMatch())
            continue;
        // A title without digits stands for number 1, so the second untitled form gets 2.
        highest = qMax(highest, 1);
        const QString digits = match.captured(2);
        if (!digits.isEmpty())
            highest = qMax(highest, digits.toInt());
    }
    return highest;
}

void QDesignerFormWindow::updateWindowTitle(const QString &fileName)
{
    if (!m_windowTitleInitialized)
        connectTitle();

    QString fileTitle;
    if (fileName.isEmpty()) {
        fileTitle = QStringLiteral("untitled");
        // With 0 the name stays a plain "untitled", without a number.
        if (const int n = highestUntitledNumber())
            fileTitle += QLatin1Char(' ') + QString::number(n + 1);
    } else {
        fileTitle = QFileInfo(fileName).fileName();
    }

    QWidget *container = m_editor ? m_editor->mainContainer() : nullptr;
    if (container) {
        setWindowIcon(container->windowIcon());
        // Qt shows the [*] placeholder as the modified mark while windowModified is set. Passing
        // both texts to one arg() call keeps a "%2" inside the form's title from being replaced.
        setWindowTitle(tr("%1 - %2[*]").arg(container->windowTitle(), fileTitle));
    } else {
        setWindowTitle(fileTitle);
    }
}

void QDesignerFormWindow::updateChanged()
{
    if (!m_editor)
        return;
    setWindowModified(m_editor->isDirty());
    updateWindowTitle(m_editor->fileName());
}

// Copies the geometry of the object shown in the property editor from its property sheet into that
// editor, so the displayed values follow a move or resize. Objects that are not widgets are
// skipped.
void QDesignerFormWindow::geometryChanged()
{
    if (!m_editor)
        return;
    QDesignerFormEditorInterface *core = m_editor->core();
    QDesignerPropertyEditorInterface *propertyEditor = core ? core->propertyEditor() : nullptr;
    if (!propertyEditor)
        return;
    QObject *object = propertyEditor->object();
    if (!object || !object->isWidgetType())
        return;
    static const QString geometryProperty = QStringLiteral("geometry");
    auto *sheet = qt_extension<QDesignerPropertySheetExtension *>(core->extensionManager(), object);
    if (!sheet)
        return;
    const int index = sheet->indexOf(geometryProperty);
    if (index == -1)
        return;
    propertyEditor->setPropertyValue(geometryProperty, sheet->property(index), true);
}

void QDesignerFormWindow::resizeEvent(QResizeEvent *event)
{
    // The first resize event comes from the initial layout and only sets the flag. From the second
    // on, a resize counts as a change to the form.
    if (m_initialized) {
        if (m_editor)
            m_editor->setDirty(true);
        setWindowModified(true);
    }
    m_initialized = true;
    QWidget::resizeEvent(event);
}

void QDesignerFormWindow::closeEvent(QCloseEvent *event)
{
    // Qt delivers close events already accepted, so returning here lets the window close without a
    // question.
    if (!m_editor || !m_editor->isDirty())
        return;
    raise();
    QDesignerDialogGuiInterface *gui = m_editor->core()->dialogGui();
    const QMessageBox::StandardButton answer = gui->message(
        m_editor, QDesignerDialogGuiInterface::FormEditorMessage, QMessageBox::Information, tr("Save?"),
        tr("Do you want to save the changes to this project before closing?"),
        tr("If you don't save, your changes will be lost."),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    switch (answer) {
    case QMessageBox::Save: {
        // A failed save, or no workbench, gives false: the close is refused and the form stays
        // dirty.
        const bool saved = m_workbench && m_workbench->saveFormWindow(m_editor);
        event->setAccepted(saved);
        m_editor->setDirty(!saved);
        break;
    }
    case QMessageBox::Discard:
        // Clearing the dirty state keeps a later close from asking again about changes already
        // given up.
        m_editor->setDirty(false);
        event->accept();
        break;
    // Cancel, which also covers dismissing the box with Escape, keeps the window open and the form
    // dirty.
    default:
        event->ignore();
        break;
    }
}

void QDesignerFormWindow::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowTitleChange:
        // An action does not interpret the placeholder, so it would appear literally in the menu.
        m_action->setText(windowTitle().remove(QStringLiteral("[*]")));
        break;
    case QEvent::WindowIconChange:
        m_action->setIcon(windowIcon());
        break;
    case QEvent::WindowStateChange: {
        const auto *stateEvent = static_cast<const QWindowStateChangeEvent *>(event);
        const bool wasMinimized = stateEvent->oldState() & Qt::WindowMinimized;
        const bool minimized = isMinimized();
        // Emitted only when the minimized state really flips. Going from maximized to normal
        // leaves both values false and sends nothing.
        if (wasMinimized != minimized)
            emit minimizationStateChanged(m_editor, minimized);
        break;
    }
    default:
        break;
    }
    QWidget::changeEvent(event);
}
