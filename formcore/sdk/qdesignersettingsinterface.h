#ifndef QDESIGNERSETTINGSINTERFACE_H
#define QDESIGNERSETTINGSINTERFACE_H

#include "panelforge4_global.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

// The settings store of the form editor. Keys are relative to the open group.
class PANELFORGE4_EXPORT QDesignerSettingsInterface
{
public:
    virtual ~QDesignerSettingsInterface();

    virtual void beginGroup(const QString &prefix) = 0;
    virtual void endGroup() = 0;
    virtual bool contains(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    // The stored value, else `defaultValue`.
    virtual QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const = 0;
    virtual void remove(const QString &key) = 0;
};

#endif
