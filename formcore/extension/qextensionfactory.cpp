#include "qextensionfactory.h"
#include "qextensionmanager.h"

#include <algorithm>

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

    for (const Made &entry : std::as_const(watch(object))) {
        if (entry.iid == iid)
            return entry.extension;
    }
    QObject *extension = createExtension(object, iid, const_cast<QExtensionFactory *>(this));
    if (!extension)
        return nullptr;
    connect(extension, &QObject::destroyed, this, &QExtensionFactory::objectDestroyed);
    m_extensionKeys.insert(extension, IdObjectKey(iid, object));
    // Looked up again: making the extension may have asked for others.
    QList<Made> &made = watch(object);
    const auto same = std::find_if(made.begin(), made.end(), [&](const Made &entry) { return entry.iid == iid; });
    if (same != made.end())
        same->extension = extension;
    else
        made.append(Made{ iid, extension });
    return extension;
}

QList<QExtensionFactory::Made> &QExtensionFactory::watch(QObject *object) const
{
    auto it = m_extended.find(object);
    if (it == m_extended.end()) {
        connect(object, &QObject::destroyed, this, &QExtensionFactory::objectDestroyed);
        it = m_extended.insert(object, QList<Made>());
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
        const QList<Made> made = extended.value();
        m_extended.erase(extended);
        for (const Made &entry : made) {
            m_extensionKeys.remove(entry.extension, IdObjectKey(entry.iid, object));
            if (entry.extension->parent() == this && !m_extensionKeys.contains(entry.extension))
                entry.extension->deleteLater();
        }
    }
    // As an extension: its keys go, and with them the objects' notes of it.
    const QList<IdObjectKey> keys = m_extensionKeys.values(object);
    m_extensionKeys.remove(object);
    for (const IdObjectKey &key : keys) {
        const auto owner = m_extended.find(key.second);
        if (owner == m_extended.end())
            continue;
        owner.value().removeIf([&](const Made &entry) { return entry.extension == object && entry.iid == key.first; });
    }
}
