#include "qdesignerformwindowinterface.h"

#include <QtCore/QVariant>

namespace {

// Objects that the form editor made for a form window carry this dynamic
// property, whatever its value.
bool isFormEditorObject(const QObject *object)
{
    return object->property("_q_formEditorObject").isValid();
}

} // namespace

QDesignerFormWindowInterface *QDesignerFormWindowInterface::findFormWindow(QWidget *widget)
{
    return findFormWindow(static_cast<QObject *>(widget));
}

QDesignerFormWindowInterface *QDesignerFormWindowInterface::findFormWindow(QObject *object)
{
    while (object) {
        if (auto *formWindow = qobject_cast<QDesignerFormWindowInterface *>(object))
            return formWindow;
        if (object->isWidgetType()) {
            const auto *widget = static_cast<const QWidget *>(object);
            if (widget->isWindow() && !isFormEditorObject(widget))
                return nullptr;
        }
        object = object->parent();
    }
    return nullptr;
}
