/*
 * Stacks the editors of a form window's tools in one layout and switches between them. A tool's
 * position in m_tools is also its position in m_layout, so addTool must extend both together. A
 * tool without an editor of its own is represented by the form container, which holds the main
 * container. A triggered tool action is traced back to its tool and ends in setCurrentTool(int),
 * which switches the layout and tells the old and new tools.
 */
#include "formwindow_widgetstack.h"

#include "qdesignerformwindowtoolinterface.h"

#include <QtCore/QDebug>
#include <QtGui/QAction>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QWidget>

namespace qdesigner_internal {

FormWindowWidgetStack::FormWindowWidgetStack(QObject *parent)
    : QObject(parent),
      m_formContainer(new QWidget),
      m_formContainerLayout(new QStackedLayout),
      m_layout(new QStackedLayout)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // StackAll keeps lower widgets showing beneath the current one, so setCurrentTool has to hide
    // the unwanted editors itself.
    m_layout->setStackingMode(QStackedLayout::StackAll);

    m_formContainerLayout->setContentsMargins(0, 0, 0, 0);
    m_formContainerLayout->setStackingMode(QStackedLayout::StackAll);

    m_formContainer->setObjectName(QStringLiteral("formContainer"));
    m_formContainer->setLayout(m_formContainerLayout);
    m_formContainer->setAutoFillBackground(true);
}

// The layout and the form container belong to the form window once it has
// taken the layout over; until then they are the stack's own.
FormWindowWidgetStack::~FormWindowWidgetStack()
{
    // Deleting the container also deletes m_formContainerLayout, which setLayout gave to it.
    if (m_formContainer && !m_formContainer->parent())
        delete m_formContainer.data();
    if (m_layout && !m_layout->parent())
        delete m_layout.data();
}

// An index out of range gives null, so currentTool() is null while the layout is empty and its
// index is -1.
QDesignerFormWindowToolInterface *FormWindowWidgetStack::tool(int index) const
{
    return index >= 0 && index < m_tools.size() ? m_tools.at(index) : nullptr;
}

int FormWindowWidgetStack::currentIndex() const
{
    return m_layout->currentIndex();
}

QDesignerFormWindowToolInterface *FormWindowWidgetStack::currentTool() const
{
    return tool(currentIndex());
}

int FormWindowWidgetStack::indexOf(QDesignerFormWindowToolInterface *tool) const
{
    return int(m_tools.indexOf(tool));
}

void FormWindowWidgetStack::setMainContainer(QWidget *w)
{
    QLayoutItem *first = m_formContainerLayout->itemAt(0);
    if (first && first->widget() == w)
        return;
    // takeAt hands over only the layout item, so this delete leaves the old main container alive.
    // A null w just empties the layout.
    if (m_formContainerLayout->count() > 0)
        delete m_formContainerLayout->takeAt(0);
    if (w)
        m_formContainerLayout->addWidget(w);
}

void FormWindowWidgetStack::addTool(QDesignerFormWindowToolInterface *tool)
{
    if (QWidget *editor = tool->editor()) {
        // Only an editor added to the empty stack starts out visible; later ones wait for
        // setCurrentTool.
        editor->setVisible(m_layout->count() == 0);
        m_layout->addWidget(editor);
    } else {
        m_layout->addWidget(m_formContainer);
    }
    m_tools.append(tool);
    connect(tool->action(), &QAction::triggered, this, &FormWindowWidgetStack::setSenderAsCurrentTool);
}

void FormWindowWidgetStack::setCurrentTool(int index)
{
    const int count = int(m_tools.size());
    if (index < 0 || index >= count) {
        qDebug("FormWindowWidgetStack::setCurrentTool(): invalid index: %d", index);
        return;
    }
    const int current = m_layout->currentIndex();
    if (index == current)
        return;
    // The old tool is told before the layout changes, the new one after it, and the signal comes
    // last, when the switch is complete.
    if (current != -1)
        m_tools.at(current)->deactivated();

    m_layout->setCurrentIndex(index);
    for (int i = 0; i < count; ++i) {
        // The first tool's editor stays visible beneath the current one: with four tools and index
        // 2, editors 0 and 2 show while 1 and 3 are hidden.
        if (QWidget *editor = m_tools.at(i)->editor())
            editor->setVisible(i == 0 || i == index);
    }
    m_tools.at(index)->activated();
    emit currentToolChanged(index);
}

void FormWindowWidgetStack::setCurrentTool(QDesignerFormWindowToolInterface *tool)
{
    const int index = indexOf(tool);
    if (index == -1) {
        qDebug("FormWindowWidgetStack::setCurrentTool(): unknown tool");
        return;
    }
    setCurrentTool(index);
}

void FormWindowWidgetStack::setSenderAsCurrentTool()
{
    // sender() is set only while a signal is being delivered, so a direct call ends with the
    // message below.
    auto *action = qobject_cast<QAction *>(sender());
    if (!action) {
        qDebug("FormWindowWidgetStack::setSenderAsCurrentTool(): sender is not a QAction");
        return;
    }
    for (QDesignerFormWindowToolInterface *tool : std::as_const(m_tools)) {
        if (tool->action() == action) {
            setCurrentTool(tool);
            return;
        }
    }
    qDebug("FormWindowWidgetStack::setSenderAsCurrentTool(): unknown tool");
}

} // namespace qdesigner_internal
