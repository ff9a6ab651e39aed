/*
 * Finds the form window around an object by climbing its parent links.
 */
#include "qdesignerformwindowinterface.h"

#include "shared_utils.h"

QDesignerFormWindowInterface *QDesignerFormWindowInterface::findFormWindow(QWidget *widget)
{
    // The cast selects the QObject overload; without it this function would call itself forever.
    return findFormWindow(static_cast<QObject *>(widget));
}

QDesignerFormWindowInterface *QDesignerFormWindowInterface::findFormWindow(QObject *object)
{
    while (object) {
        // Tested before the window check, so a form window that is itself top-level is still
        // returned.
        if (auto *formWindow = qobject_cast<QDesignerFormWindowInterface *>(object))
            return formWindow;
        if (object->isWidgetType()) {
            const auto *widget = static_cast<const QWidget *>(object);
            if (widget->isWindow() && !qdesigner_internal::isFormEditorObject(widget))
                return nullptr;
        }
        object = object->parent();
    }
    return nullptr;
}
