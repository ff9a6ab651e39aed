#ifndef QEXTENSIONMANAGER_H
#define QEXTENSIONMANAGER_H

#include "panelforge4_global.h"
#include "qabstractextension.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

// Keeps the extension factories, per interface identifier and globally
// (registered under an empty identifier, asked for every identifier). The
// factory registered last is asked first. Factories are not owned; they
// are normally children of the manager.
class PANELFORGE4_EXPORT QExtensionManager : public QObject, public QAbstractExtensionManager
{
    Q_OBJECT
    Q_INTERFACES(QAbstractExtensionManager)
public:
    explicit QExtensionManager(QObject *parent = nullptr);
    ~QExtensionManager() override;

    void registerExtensions(QAbstractExtensionFactory *factory, const QString &iid = QString()) override;
    void unregisterExtensions(QAbstractExtensionFactory *factory, const QString &iid = QString()) override;
    QObject *extension(QObject *object, const QString &iid) const override;

private:
    QHash<QString, QList<QAbstractExtensionFactory *>> m_extensions;
    QList<QAbstractExtensionFactory *> m_globalExtension;
};

#endif
