#ifndef BINDINGDIALOG_H
#define BINDINGDIALOG_H

// What the number, text and colour binding dialogs share: the variable and
// function buttons, which insert the picked text where the binding is being
// typed (the script while a script is chosen, else the expression line).

#include "panelforgecomponents4_global.h"

#include <QtWidgets/QDialog>

class QHmiDynProperty;
class QLineEdit;
class QPlainTextEdit;

namespace qdesigner_internal {

class PANELFORGECOMPONENTS4_EXPORT BindingDialog : public QDialog
{
    Q_OBJECT
public Q_SLOTS:
    // Inserts "$" and the qualified name of a picked variable.
    void slotSelectVar();
    // Inserts the text of a chosen script function.
    void slotSelectFunc();

protected:
    explicit BindingDialog(QWidget *parent);

    // The edits the picked texts go into, and that a new binding is built from.
    void setPickTargets(QLineEdit *expression, QPlainTextEdit *script);
    virtual bool scriptChosen() const = 0;

    // The first steps of OK for a dialog that builds a new binding into
    // *binding (the result of an earlier OK that did not close the dialog
    // is dropped): a script, or none once an empty text is confirmed, closes
    // the dialog; an empty text kept leaves it open. True when the dialog
    // goes on to build the binding of its expression kind. The questions
    // are asked under the title, translated in the dialog's context.
    bool startBinding(const char *title, QHmiDynProperty **binding);
    // The names of variables the expression writes without "$" (a typing
    // slip, QHmiRtdbManager::bareReferences()), at OK: a name of no
    // variable of the project is refused with a message, and for a
    // variable's name so written the user is asked whether the expression
    // stays as it is. True when OK may go on; messages under the title, as
    // in startBinding().
    bool acceptBareReferences(const char *title, const QString &expression);

private:
    void insertText(const QString &text);

    QLineEdit *m_expressionEdit = nullptr;
    QPlainTextEdit *m_scriptEdit = nullptr;
};

} // namespace qdesigner_internal

#endif
