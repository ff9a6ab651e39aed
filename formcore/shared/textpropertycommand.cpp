/*
 * Picks the undo command by whether the text is empty and initialises it for the object; nothing
 * is pushed here.
 */
#include "textpropertycommand.h"
#include "qdesigner_propertycommand.h"

#include <QtCore/QVariant>

namespace qdesigner_internal {

QUndoCommand *createTextPropertyCommand(const QString &propertyName, const QString &text, QObject *object,
                                        QDesignerFormWindowInterface *fw)
{
    // A text of blanks is not empty and is set as typed.
    if (text.isEmpty()) {
        auto *reset = new ResetPropertyCommand(fw);
        reset->init(object, propertyName);
        return reset;
    }
    auto *set = new SetPropertyCommand(fw);
    set->init(object, propertyName, QVariant(text));
    return set;
}

} // namespace qdesigner_internal
