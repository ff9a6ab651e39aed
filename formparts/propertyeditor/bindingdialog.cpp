/*
 * Shared behaviour of a dialog where the user binds an expression or a script. Picked variables
 * and functions go into whichever field scriptChosen() selects, using the edits given to
 * setPickTargets. startBinding and acceptBareReferences are steps for accepting the dialog, and
 * both return true when the caller may carry on.
 */
#include "bindingdialog.h"

#include "hmipickers.h"
#include "propertyeditordialogs.h"
#include "qhmidynproperty.h"
#include "qhmiproject.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

namespace qdesigner_internal {

BindingDialog::BindingDialog(QWidget *parent) : QDialog(parent) { }

// Either edit may be null: insertText then drops text meant for it, and startBinding reads it as
// empty.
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
    // Picking a variable named Level inserts "$Level". If the pick returns false, nothing is
    // inserted.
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
    // The old binding is freed first, so *binding must be null or own a heap object. Clearing it
    // keeps the caller from holding a dangling pointer if no new binding is made.
    delete *binding;
    *binding = nullptr;
    const QString text = m_expressionEdit ? m_expressionEdit->text() : QString();
    const QString script = m_scriptEdit ? m_scriptEdit->toPlainText() : QString();
    switch (startNewBinding(metaObject()->className(), title, scriptChosen(), text, script, binding)) {
    case NewBindingStep::StayOpen:
        return false;
    case NewBindingStep::Close:
        // The qualified call skips any accept() override in a derived dialog, which might
        // otherwise run its own accept steps again. The dialog is already closed when false is
        // returned here.
        QDialog::accept();
        return false;
    case NewBindingStep::BuildExpression:
        break;
    }
    return true;
}

bool BindingDialog::acceptBareReferences(const char *title, const QString &expression)
{
    // Without a variable manager there is nothing to check names against, so the expression
    // passes.
    QHmiRtdbManager *rtdb = QHmiProject::m_rtdbManager;
    if (!rtdb || expression.isEmpty())
        return true;
    QStringList missing;
    QStringList held;
    // Sorts each name once into held or missing. If Level exists and Foo does not, the names
    // Level, Foo, Level give held = Level and missing = Foo.
    for (const QString &name : rtdb->bareReferences(expression)) {
        QStringList &names = rtdb->hasData(name) ? held : missing;
        if (!names.contains(name))
            names.append(name);
    }
    if (missing.isEmpty() && held.isEmpty())
        return true;
    // metaObject() is virtual, so the translation context is the class name of the actual dialog,
    // and title has to be translated under that name.
    const QString caption = QCoreApplication::translate(metaObject()->className(), title);
    const auto quoted = [](const QStringList &names) {
        return QLatin1Char('"') + names.join(QLatin1String("\", \"")) + QLatin1Char('"');
    };
    // Missing names are dealt with first and always refuse the expression, so the question about
    // held names is asked only when none are missing.
    if (!missing.isEmpty()) {
        PropertyEditorDialogs::warning(this, caption,
                                       tr("The expression names %1 without \"$\", and the project holds no such "
                                          "variable. A variable is written \"$\" and its name, as in \"$%2\".")
                                           .arg(quoted(missing), missing.constFirst()));
        if (m_expressionEdit)
            m_expressionEdit->setFocus();
        return false;
    }
    // Any answer other than Yes returns false, and No is passed as the default button.
    return PropertyEditorDialogs::question(this, caption,
                                           tr("The expression names %1 without \"$\": only \"$\" and its name "
                                              "reach a variable, as in \"$%2\". Keep the expression as it is?")
                                               .arg(quoted(held), held.constFirst()),
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace qdesigner_internal
