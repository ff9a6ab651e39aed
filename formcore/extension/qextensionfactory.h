#ifndef QEXTENSIONFACTORY_H
#define QEXTENSIONFACTORY_H

#include "panelforge4_global.h"
#include "qabstractextension.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QExtensionManager;

// Creates each extension once per (identifier, object) and forgets it when
// the object or the extension is destroyed; an extension the factory owns
// is deleted later once its object is gone. Concrete factories override
// createExtension() and make the third argument (this factory) the
// extension's parent.
class PANELFORGE4_EXPORT QExtensionFactory : public QObject, public QAbstractExtensionFactory
{
    Q_OBJECT
    Q_INTERFACES(QAbstractExtensionFactory)
public:
    explicit QExtensionFactory(QExtensionManager *parent = nullptr);
    ~QExtensionFactory() override;

    QObject *extension(QObject *object, const QString &iid) const override;
    QExtensionManager *extensionManager() const;

protected:
    virtual QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const;

private slots:
    void objectDestroyed(QObject *object);

private:
    using IdObjectKey = QPair<QString, QObject *>;

    // An extension made for an object, under its identifier.
    struct Made
    {
        QString iid;
        QObject *extension;
    };

    // The extensions made for `object`, watching it for its destruction
    // first.
    QList<Made> &watch(QObject *object) const;

    // Per extended object its extensions (a handful at most, so that a look-up
    // costs one hash of the object's address whatever the number of objects),
    // and the way back from an extension to its keys, so that forgetting a
    // destroyed object or extension touches only its own entries (closing a
    // screen of thousands of widgets stays linear).
    mutable QHash<QObject *, QList<Made>> m_extended;
    mutable QMultiHash<QObject *, IdObjectKey> m_extensionKeys;
};

#endif
