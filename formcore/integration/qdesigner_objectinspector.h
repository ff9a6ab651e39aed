#ifndef QDESIGNER_OBJECTINSPECTOR_H
#define QDESIGNER_OBJECTINSPECTOR_H

#include "panelforge4_global.h"
#include "qdesignerobjectinspectorinterface.h"

#include <QtCore/QList>

namespace qdesigner_internal {

// What is selected in a form window. It owns none of the objects.
struct PANELFORGE4_EXPORT Selection
{
    bool empty() const;
    void clear();
    // The objects first, then the managed and the unmanaged widgets.
    QList<QObject *> selection() const;

    // Widgets selected in the form window's cursor.
    QList<QWidget *> managedWidgets;
    // Selected widgets the cursor does not hold as selected.
    QList<QWidget *> unmanagedWidgets;
    // Selected objects that are not widgets.
    QList<QObject *> objects;
};

// Base of the object inspector, which can report a multiple selection.
class PANELFORGE4_EXPORT QDesignerObjectInspector : public QDesignerObjectInspectorInterface
{
    Q_OBJECT
public:
    explicit QDesignerObjectInspector(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // Selects the object's entry.
    Q_INVOKABLE virtual bool selectObject(QObject *o) = 0;
    virtual void getSelection(Selection &s) const = 0;
    Q_INVOKABLE virtual void clearSelection() = 0;

public slots:
    virtual void mainContainerChanged();
};

} // namespace qdesigner_internal

#endif
