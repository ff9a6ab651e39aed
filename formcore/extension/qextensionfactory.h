#ifndef QEXTENSIONFACTORY_H
#define QEXTENSIONFACTORY_H

#include "panelforge4_global.h"
#include "qabstractextension.h"

#include <QtCore/QHash>
#include <QtCore/QMap>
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
    // The iids made for `object`, watching it for its destruction first.
    QStringList &watch(QObject *object) const;

    using IdObjectKey = QPair<QString, QObject *>;

    // The extensions by key, and the way back from both sides of a key, so
    // that forgetting a destroyed object or extension touches only its own
    // entries (closing a screen of thousands of widgets stays linear).
    mutable QMap<IdObjectKey, QObject *> m_extensions;
    mutable QHash<QObject *, QStringList> m_extended;
    mutable QMultiHash<QObject *, IdObjectKey> m_extensionKeys;
};

#endif
