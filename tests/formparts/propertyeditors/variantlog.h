#ifndef VARIANTLOG_H
#define VARIANTLOG_H

// The signal log of the property-browser tests, taught to write variants
// briefly, with the variant manager's signals recorded under short names.

#include "../propertybrowser/signallog.h"
#include "qtvariantproperty.h"

#include <QtCore/QVariant>

inline QString describe(const QVariant &v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    if (v.typeId() == QMetaType::QRegularExpression)
        return v.toRegularExpression().pattern();
    if (v.typeId() == QMetaType::QColor)
        return v.value<QColor>().name();
    if (v.typeId() == QMetaType::QPoint)
        return describe(v.toPoint());
    if (v.typeId() == QMetaType::QSize)
        return describe(v.toSize());
    if (v.typeId() == QMetaType::QRect)
        return describe(v.toRect());
    if (v.typeId() == QtVariantPropertyManager::iconMapTypeId())
        return QStringLiteral("icons:%1").arg(v.value<QtIconMap>().count());
    return v.toString();
}

// "value <name> <value>", "attr <name> <attribute> <value>", "changed <name>".
inline void recordVariantManager(SignalLog &log, QtVariantPropertyManager *manager)
{
    log.record(manager, &QtVariantPropertyManager::valueChanged, QStringLiteral("value"));
    log.record(manager, &QtVariantPropertyManager::attributeChanged, QStringLiteral("attr"));
    log.record(manager, &QtAbstractPropertyManager::propertyChanged, QStringLiteral("changed"));
}

#endif
