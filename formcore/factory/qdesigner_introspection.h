#ifndef QDESIGNER_INTROSPECTION_H
#define QDESIGNER_INTROSPECTION_H

#include "panelforge4_global.h"
#include "qdesignerintrospectioninterface.h"

#include <QtCore/QMap>

struct QMetaObject;

namespace qdesigner_internal {

// Descriptions of classes over the toolkit's meta-object system. One
// wrapper is made per meta-object on first request and kept until the
// service is destroyed, so every pointer handed out stays valid until then.
class PANELFORGE4_EXPORT QDesignerIntrospection : public QDesignerIntrospectionInterface
{
public:
    QDesignerIntrospection();
    ~QDesignerIntrospection() override;

    const QDesignerMetaObjectInterface *metaObject(const QObject *object) const override;
    const QDesignerMetaObjectInterface *metaObjectForQMetaObject(const QMetaObject *metaObject) const;

private:
    Q_DISABLE_COPY(QDesignerIntrospection)
    mutable QMap<const QMetaObject *, QDesignerMetaObjectInterface *> m_metaObjectMap;
};

} // namespace qdesigner_internal

#endif
