#include "bindingdialog.h"

#include "hmipickers.h"
#include "qhmidynproperty.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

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

bool BindingDialog::startBinding(const char *title, QHmiDynProperty **binding)
{
    delete *binding;
    *binding = nullptr;
    const QString text = m_expressionEdit ? m_expressionEdit->text() : QString();
    const QString script = m_scriptEdit ? m_scriptEdit->toPlainText() : QString();
    switch (startNewBinding(metaObject()->className(), title, scriptChosen(), text, script, binding)) {
    case NewBindingStep::StayOpen:
        return false;
    case NewBindingStep::Close:
        QDialog::accept();
        return false;
    case NewBindingStep::BuildExpression:
        break;
    }
    return true;
}

} // namespace qdesigner_internal
