/*
 * Reads a form window's widgets and selection by index and turns property changes into undo
 * commands. The cursor keeps no position of its own: each query asks the form window, and a move
 * reselects a widget there. With nothing selected, the main container stands in for the selection,
 * so setProperty has a target either way. Changes go through the form's command history, which
 * owns a command once it is pushed.
 */
#include "formwindowcursor.h"

#include "formwindow.h"
#include "qdesigner_propertycommand.h"

#include <QtCore/QDebug>
#include <QtGui/QUndoStack>

namespace qdesigner_internal {

FormWindowCursor::FormWindowCursor(FormWindow *fw, QObject *parent)
    : QObject(parent), m_formWindow(fw)
{
    connect(fw, &QDesignerFormWindowInterface::changed, this, &FormWindowCursor::update);
}

FormWindowCursor::~FormWindowCursor() = default;

QDesignerFormWindowInterface *FormWindowCursor::formWindow() const
{
    return m_formWindow;
}

bool FormWindowCursor::movePosition(MoveOperation op, MoveMode mode)
{
    // An empty form is ruled out first, because the wrap below would otherwise give index 0 or -1
    // with no widget behind it.
    const int count = widgetCount();
    if (count == 0)
        return false;
    // Taken before the selection is cleared, so the step counts from the widget current at the
    // call. With three widgets, Next from 2 gives 3 and wraps to 0, and Prev from 0 gives -1 and
    // wraps to 2.
    int index = position();
    if (mode == MoveAnchor)
        m_formWindow->clearSelection(false);

    switch (op) {
    case Next:
        ++index;
        if (index >= count)
            index = 0;
        break;
    case Prev:
        --index;
        if (index < 0)
            index = count - 1;
        break;
    default:
        return false;
    }
    m_formWindow->selectWidget(m_formWindow->widgetAt(index), true);
    return true;
}

int FormWindowCursor::position() const
{
    // A current widget that is not in the list counts as position 0, so a following Next selects
    // index 1 if there is one.
    const int index = int(m_formWindow->widgets().indexOf(current()));
    return index == -1 ? 0 : index;
}

void FormWindowCursor::setPosition(int pos, MoveMode mode)
{
    const int count = widgetCount();
    if (count == 0)
        return;
    if (mode == MoveAnchor)
        m_formWindow->clearSelection(false);
    // An index outside the widgets means the first one.
    if (pos < 0 || pos >= count)
        pos = 0;
    m_formWindow->selectWidget(m_formWindow->widgetAt(pos), true);
}

QWidget *FormWindowCursor::current() const
{
    return m_formWindow->currentEditWidget();
}

int FormWindowCursor::widgetCount() const
{
    return m_formWindow->widgetCount();
}

QWidget *FormWindowCursor::widget(int index) const
{
    return m_formWindow->widgetAt(index);
}

bool FormWindowCursor::hasSelection() const
{
    return !m_formWindow->selectedWidgetList().isEmpty();
}

int FormWindowCursor::selectedWidgetCount() const
{
    const int count = int(m_formWindow->selectedWidgetList().size());
    return count == 0 ? 1 : count;
}

QWidget *FormWindowCursor::selectedWidget(int index) const
{
    const QList<QWidget *> selection = m_formWindow->selectedWidgetList();
    if (selection.isEmpty())
        return m_formWindow->mainContainer();
    return selection.value(index);
}

void FormWindowCursor::setProperty(const QString &name, const QVariant &value)
{
    QList<QObject *> selection;
    const int count = selectedWidgetCount();
    for (int i = 0; i < count; ++i)
        selection.append(selectedWidget(i));

    auto *cmd = new SetPropertyCommand(m_formWindow);
    // Pushing runs the command's redo, which applies the change; a command whose init fails
    // belongs to nobody and is deleted here.
    if (cmd->init(selection, name, value, current(), true)) {
        m_formWindow->commandHistory()->push(cmd);
    } else {
        delete cmd;
        qDebug() << "Unable to set property " << name << '.';
    }
}

void FormWindowCursor::setWidgetProperty(QWidget *widget, const QString &name, const QVariant &value)
{
    auto *cmd = new SetPropertyCommand(m_formWindow);
    if (cmd->init(widget, name, value)) {
        m_formWindow->commandHistory()->push(cmd);
    } else {
        delete cmd;
        qDebug() << "Unable to set property " << name << '.';
    }
}

void FormWindowCursor::resetWidgetProperty(QWidget *widget, const QString &name)
{
    auto *cmd = new ResetPropertyCommand(m_formWindow);
    if (cmd->init(widget, name)) {
        m_formWindow->commandHistory()->push(cmd);
    } else {
        delete cmd;
        qDebug() << "Unable to reset property " << name << '.';
    }
}

void FormWindowCursor::update()
{
}

} // namespace qdesigner_internal
