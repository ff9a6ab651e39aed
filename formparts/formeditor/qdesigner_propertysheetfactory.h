#ifndef QDESIGNER_PROPERTYSHEETFACTORY_H
#define QDESIGNER_PROPERTYSHEETFACTORY_H

#include "qdesigner_propertysheet.h"

namespace qdesigner_internal {

// The property-sheet factory for objects of class `Object` (any object for
// QObject): it makes a `Sheet` for an object the first time the object is
// asked for, with the factory as the sheet's parent; the base keeps one
// sheet per object and forgets it when the sheet goes.
template <class Object, class Sheet>
class QDesignerPropertySheetFactory : public QDesignerAbstractPropertySheetFactory
{
public:
    explicit QDesignerPropertySheetFactory(QExtensionManager *parent = nullptr)
        : QDesignerAbstractPropertySheetFactory(parent)
    {
    }

protected:
    QObject *createPropertySheet(QObject *qObject, QObject *parent) const override
    {
        Object *object = qobject_cast<Object *>(qObject);
        return object ? new Sheet(object, parent) : nullptr;
    }
};

} // namespace qdesigner_internal

#endif
