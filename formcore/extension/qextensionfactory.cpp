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
        }
    }

    if (!m_extended.contains(object)) {
        connect(object, &QObject::destroyed, this, &QExtensionFactory::objectDestroyed);
        m_extended.insert(object, true);
    }

    return it == m_extensions.end() ? nullptr : it.value();
}

QObject *QExtensionFactory::createExtension(QObject *, const QString &, QObject *) const
{
    return nullptr;
}

void QExtensionFactory::objectDestroyed(QObject *object)
{
    for (auto it = m_extensions.begin(); it != m_extensions.end();) {
        if (it.key().second == object || it.value() == object)
            it = m_extensions.erase(it);
        else
            ++it;
    }
    m_extended.remove(object);
}
