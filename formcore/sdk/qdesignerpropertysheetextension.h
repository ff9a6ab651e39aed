/*
 * Offers indexed access to an object's properties, together with each one's group, visibility and
 * changed state. A caller turns a name into an index first and passes that index to the other
 * calls.
 */
#ifndef QDESIGNERPROPERTYSHEETEXTENSION_H
#define QDESIGNERPROPERTYSHEETEXTENSION_H

#include "panelforge4_global.h"
#include "qabstractextension.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

// The property sheet of an object: its properties by index.
class PANELFORGE4_EXPORT QDesignerPropertySheetExtension
{
public:
    virtual ~QDesignerPropertySheetExtension();

    virtual int count() const = 0;
    // -1 when absent.
    virtual int indexOf(const QString &name) const = 0;
    virtual QString propertyName(int index) const = 0;
    virtual QString propertyGroup(int index) const = 0;
    virtual void setPropertyGroup(int index, const QString &group) = 0;
    // Ask this before reset(), since a property may have no reset.
    virtual bool hasReset(int index) const = 0;
    virtual bool reset(int index) = 0;
    virtual bool isVisible(int index) const = 0;
    virtual void setVisible(int index, bool visible) = 0;
    virtual bool isAttribute(int index) const = 0;
    virtual void setAttribute(int index, bool attribute) = 0;
    virtual QVariant property(int index) const = 0;
    // Carries only the value; the changed state has its own setter, setChanged().
    virtual void setProperty(int index, const QVariant &value) = 0;
    virtual bool isChanged(int index) const = 0;
    virtual void setChanged(int index, bool changed) = 0;
};
// Lets qobject_cast resolve this interface although it does not derive from QObject.
Q_DECLARE_INTERFACE(QDesignerPropertySheetExtension, PF_IID_PROPERTYSHEET)

#endif
