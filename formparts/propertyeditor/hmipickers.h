#ifndef HMIPICKERS_H
#define HMIPICKERS_H

// The pickers that the script, expression and name editors share: the
// variable picker of the real-time database, the screen picker and the
// script-function dialog, and the insertion of a picked text at a cursor;
// and the first steps of OK in the dialogs that build a new binding.

#include <QtCore/QString>

class QHmiDynProperty;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace qdesigner_internal {

// The qualified name ("database.variable") of a variable picked in the
// real-time database's picker; false when no database manager is
// registered or no pick was accepted.
bool pickVariable(QString *name);
// The name of a screen picked in the screen manager; false as above.
bool pickScreen(QString *name);
// The text of a script function chosen in the function dialog.
bool pickFunction(QWidget *parent, QString *text);

// The text goes in at the cursor, replacing a selection.
void insertAtCursor(QLineEdit *edit, const QString &text);
void insertAtCursor(QPlainTextEdit *edit, const QString &text);
void insertAtCursor(QTextEdit *edit, const QString &text);

// How OK of a dialog that builds a new binding goes on.
enum class NewBindingStep {
    Close,          // the result is set: a script binding, or none
    StayOpen,       // the user kept the empty text
    BuildExpression // the expression is not empty: the dialog builds its kind
};

// A script kind gives a script binding, or none once the user confirmed
// that the empty script removes the binding; an empty expression gives none
// once confirmed. The questions are asked under the title, and translated,
// in the dialog's context.
NewBindingStep startNewBinding(const char *context, const char *title, bool scriptKind,
                               const QString &expression, const QString &script, QHmiDynProperty **binding);

} // namespace qdesigner_internal

#endif
