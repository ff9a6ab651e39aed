/*
 * Keeps a selection in three lists, which count as empty only together and can be joined into one
 * list for the property commands.
 */
#include "qdesigner_objectinspector.h"

namespace qdesigner_internal {

bool Selection::empty() const
{
    return managedWidgets.isEmpty() && unmanagedWidgets.isEmpty() && objects.isEmpty();
}

void Selection::clear()
{
    managedWidgets.clear();
    unmanagedWidgets.clear();
    objects.clear();
}

QList<QObject *> Selection::selection() const
{
    // Works on a copy, so appending the widgets leaves the stored objects list unchanged.
    QList<QObject *> rc(objects);
    for (QWidget *w : managedWidgets)
        rc.append(w);
    for (QWidget *w : unmanagedWidgets)
        rc.append(w);
    return rc;
}

QDesignerObjectInspector::QDesignerObjectInspector(QWidget *parent, Qt::WindowFlags flags)
    : QDesignerObjectInspectorInterface(parent, flags)
{
}

void QDesignerObjectInspector::mainContainerChanged()
{
}

} // namespace qdesigner_internal
