/*
 * Answers a request for an extension by asking factories in turn until one returns an object.
 * Those registered under the requested identifier go first, and the global ones serve as a
 * fallback. Registering puts a factory at the front of its list.
 */
#include "qextensionmanager.h"

QAbstractExtensionFactory::~QAbstractExtensionFactory() = default;

QAbstractExtensionManager::~QAbstractExtensionManager() = default;

QExtensionManager::QExtensionManager(QObject *parent)
    : QObject(parent)
{
}

QExtensionManager::~QExtensionManager() = default;

void QExtensionManager::registerExtensions(QAbstractExtensionFactory *factory, const QString &iid)
{
    if (iid.isEmpty()) {
        m_globalExtension.prepend(factory);
        return;
    }
    m_extensions[iid].prepend(factory);
}

void QExtensionManager::unregisterExtensions(QAbstractExtensionFactory *factory, const QString &iid)
{
    if (iid.isEmpty()) {
        m_globalExtension.removeAll(factory);
        return;
    }
    const auto it = m_extensions.find(iid);
    if (it == m_extensions.end())
        return;
    // A factory registered twice under the identifier is dropped entirely by one call.
    it->removeAll(factory);
    if (it->isEmpty())
        m_extensions.erase(it);
}

QObject *QExtensionManager::extension(QObject *object, const QString &iid) const
{
    const auto it = m_extensions.constFind(iid);
    if (it != m_extensions.constEnd()) {
        for (QAbstractExtensionFactory *factory : *it) {
            if (QObject *extension = factory->extension(object, iid))
                return extension;
        }
    }
    // Reached also when factories exist for the identifier but all of them returned null.
    for (QAbstractExtensionFactory *factory : m_globalExtension) {
        if (QObject *extension = factory->extension(object, iid))
            return extension;
    }
    return nullptr;
}
