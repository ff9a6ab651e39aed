#include "bindingdialog.h"

#include "hmipickers.h"

namespace qdesigner_internal {

BindingDialog::BindingDialog(QWidget *parent) : QDialog(parent) { }

void BindingDialog::setPickTargets(QLineEdit *expression, QPlainTextEdit *script)
{
    m_expressionEdit = expression;
    m_scriptEdit = script;
}

void BindingDialog::insertText(const QString &text)
{
    if (scriptChosen()) {
        if (m_scriptEdit)
            insertAtCursor(m_scriptEdit, text);
    } else if (m_expressionEdit) {
        insertAtCursor(m_expressionEdit, text);
    }
}

void BindingDialog::slotSelectVar()
{
    QString name;
    if (pickVariable(&name))
        insertText(QLatin1Char('$') + name);
}

void BindingDialog::slotSelectFunc()
{
    QString text;
    if (pickFunction(this, &text))
        insertText(text);
}

} // namespace qdesigner_internal
