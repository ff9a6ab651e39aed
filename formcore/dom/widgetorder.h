#ifndef WIDGETORDER_H
#define WIDGETORDER_H

#include "panelforge4_global.h"

#include <QtWidgets/QWidget>

// Container widgets keep the order of their children in two object
// properties, each a QWidgetList in a variant of the meta-type "QWidgetList":
// "_q_widgetOrder" (the children in the order added) and "_q_zOrder" (the
// children bottom-most first).

// The list stored under `name`; an empty list when the property is missing
// or holds anything else.
PANELFORGE4_EXPORT QWidgetList widgetListProperty(const QObject *object, const char *name);
PANELFORGE4_EXPORT void setWidgetListProperty(QObject *object, const char *name,
                                              const QWidgetList &list);

#endif
