#include "textedit_taskmenu.h"

#include <QtGui/QAction>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>

namespace qdesigner_internal {

TextEditTaskMenu::TextEditTaskMenu(QTextEdit *edit, QObject *parent)
    : QDesignerTaskMenu(edit, parent), m_format(Qt::RichText), m_property(QStringLiteral("html")),
      m_windowTitle(tr("Edit HTML")), m_editTextAction(new QAction(tr("Change HTML..."), this))
{
    initialize();
}

TextEditTaskMenu::TextEditTaskMenu(QPlainTextEdit *edit, QObject *parent)
    : QDesignerTaskMenu(edit, parent), m_format(Qt::PlainText), m_property(QStringLiteral("plainText")),
      m_windowTitle(tr("Edit Text")), m_editTextAction(new QAction(tr("Change Plain Text..."), this))
{
    initialize();
}

TextEditTaskMenu::~TextEditTaskMenu() = default;

void TextEditTaskMenu::initialize()
{
    connect(m_editTextAction, &QAction::triggered, this, &TextEditTaskMenu::editText);
    m_taskActions.append(m_editTextAction);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_taskActions.append(separator);
}

QAction *TextEditTaskMenu::preferredEditAction() const
{
    return m_editTextAction;
}

QList<QAction *> TextEditTaskMenu::taskActions() const
{
    return m_taskActions + QDesignerTaskMenu::taskActions();
}

void TextEditTaskMenu::editText()
{
    changeTextProperty(m_property, m_windowTitle, MultiSelectionMode, m_format);
}

} // namespace qdesigner_internal
