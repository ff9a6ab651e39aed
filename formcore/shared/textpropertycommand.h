#ifndef TEXTPROPERTYCOMMAND_H
#define TEXTPROPERTYCOMMAND_H

#include "panelforge4_global.h"

#include <QtCore/QString>

class QObject;
class QUndoCommand;
class QDesignerFormWindowInterface;

namespace qdesigner_internal {

// The undo command for a text typed into a property of an object: a set
// command with the text, or a reset command when the text is empty. The
// caller owns the command and pushes it on the form window's undo stack.
PANELFORGE4_EXPORT QUndoCommand *createTextPropertyCommand(const QString &propertyName, const QString &text,
                                                           QObject *object, QDesignerFormWindowInterface *fw);

} // namespace qdesigner_internal

#endif
