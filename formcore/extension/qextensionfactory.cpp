#include "qextensionfactory.h"
#include "qextensionmanager.h"

QExtensionFactory::QExtensionFactory(QExtensionManager *parent)
    : QObject(parent)
{
}

QExtensionFactory::~QExtensionFactory() = default;

QExtensionManager *QExtensionFactory::extensionManager() const
{
    return qobject_cast<QExtensionManager *>(parent());
}

QObject *QExtensionFactory::extension(QObject *object, const QString &iid) const
{
    if (!object)
        return nullptr;

    const IdObjectKey key(iid, object);
    auto it = m_extensions.find(key);
    if (it == m_extensions.end()) {
        if (QObject *extension = createExtension(object, iid, const_cast<QExtensionFactory *>(this))) {
            connect(extension, &QObject::destroyed, this, &QExtensionFactory::objectDestroyed);
            it = m_extensions.insert(key, extension);
            m_extensionKeys.insert(extension, key);
            watch(object).append(iid);
        }
    }
    watch(object);

    return it == m_extensions.end() ? nullptr : it.value();
}

QStringList &QExtensionFactory::watch(QObject *object) const
{
    auto it = m_extended.find(object);
    if (it == m_extended.end()) {
        connect(object, &QObject::destroyed, this, &QExtensionFactory::objectDestroyed);
        it = m_extended.insert(object, QStringList());
    }
    return it.value();
}

QObject *QExtensionFactory::createExtension(QObject *, const QString &, QObject *) const
{
    return nullptr;
}

void QExtensionFactory::objectDestroyed(QObject *object)
{
    // As an extended object: its extensions are forgotten, and those this
    // factory owns are deleted once control returns to the event loop, so
    // that whoever still holds one while the object goes can finish with it.
    // (Kept until the factory went, every closed screen would leave a sheet
    // per widget behind, and each later screen would read and build slower.)
    const auto extended = m_extended.find(object);
    if (extended != m_extended.end()) {
        for (const QString &iid : std::as_const(extended.value())) {
            const auto it = m_extensions.find(IdObjectKey(iid, object));
            if (it == m_extensions.end())
                continue;
            QObject *extension = it.value();
            m_extensionKeys.remove(it.value(), it.key());
            m_extensions.erase(it);
            if (extension->parent() == this && !m_extensionKeys.contains(extension))
                extension->deleteLater();
        }
        m_extended.erase(extended);
    }
    // As an extension: its keys go, and with them the objects' notes of it.
    const QList<IdObjectKey> keys = m_extensionKeys.values(object);
    m_extensionKeys.remove(object);
    for (const IdObjectKey &key : keys) {
        const auto it = m_extensions.find(key);
        if (it != m_extensions.end() && it.value() == object)
            m_extensions.erase(it);
        const auto owner = m_extended.find(key.second);
        if (owner != m_extended.end())
            owner.value().removeOne(key.first);
    }
}
