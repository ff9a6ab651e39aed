#include "widgetorder.h"

#include <QtCore/QMetaType>
#include <QtCore/QVariant>

namespace {

const int s_widgetListTypeId = qRegisterMetaType<QWidgetList>("QWidgetList");

} // namespace

QWidgetList widgetListProperty(const QObject *object, const char *name)
{
    const QVariant value = object->property(name);
    if (value.typeId() != s_widgetListTypeId)
        return QWidgetList();
    return value.value<QWidgetList>();
}

void setWidgetListProperty(QObject *object, const char *name, const QWidgetList &list)
{
    object->setProperty(name, QVariant::fromValue(list));
}
