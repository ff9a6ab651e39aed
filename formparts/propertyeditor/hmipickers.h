#ifndef HMIPICKERS_H
#define HMIPICKERS_H

// The pickers that the script, expression and name editors share: the
// variable picker of the real-time database, the screen picker and the
// script-function dialog, and the insertion of a picked text at a cursor.

#include <QtCore/QString>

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

} // namespace qdesigner_internal

#endif
