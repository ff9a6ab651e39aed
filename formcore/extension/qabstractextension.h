#ifndef QABSTRACTEXTENSION_H
#define QABSTRACTEXTENSION_H

#include "panelforge4_global.h"

#include <QtCore/QObject>
#include <QtCore/QString>

// Interface identifiers of the form editor. Plug-in classes answer the
// first two through the meta-object cast; extensions are registered and
// looked up under the others.
#define PF_IID_CUSTOMWIDGET "com.orvane.Qt.StaVio.CustomWidget"
#define PF_IID_CUSTOMWIDGETCOLLECTION "com.orvane.Qt.StaVio.CustomWidgetCollection"
#define PF_IID_PROPERTYSHEET "com.orvane.Qt.StaVio.PropertySheet"
#define PF_IID_CONTAINER "com.orvane.Qt.StaVio.Container"
#define PF_IID_TASKMENU "com.orvane.Qt.StaVio.TaskMenu"
#define PF_IID_INTERNAL_TASKMENU "QDesignerInternalTaskMenuExtension"
#define PF_IID_FORMEDITORPLUGIN "com.orvane.Qt.StaVio.QDesignerFormEditorPluginInterface"
#define PF_IID_EXTENSIONFACTORY "com.orvane.Qt.QAbstractExtensionFactory"
#define PF_IID_EXTENSIONMANAGER "com.orvane.Qt.QAbstractExtensionManager"

class PANELFORGE4_EXPORT QAbstractExtensionFactory
{
public:
    virtual ~QAbstractExtensionFactory();

    virtual QObject *extension(QObject *object, const QString &iid) const = 0;
};
Q_DECLARE_INTERFACE(QAbstractExtensionFactory, PF_IID_EXTENSIONFACTORY)

class PANELFORGE4_EXPORT QAbstractExtensionManager
{
public:
    virtual ~QAbstractExtensionManager();

    virtual void registerExtensions(QAbstractExtensionFactory *factory, const QString &iid) = 0;
    virtual void unregisterExtensions(QAbstractExtensionFactory *factory, const QString &iid) = 0;
    virtual QObject *extension(QObject *object, const QString &iid) const = 0;
};
Q_DECLARE_INTERFACE(QAbstractExtensionManager, PF_IID_EXTENSIONMANAGER)

// The extension of `object` under the interface identifier of T (the one
// given with Q_DECLARE_INTERFACE), cast to T; null when there is none.
template <class T>
T qt_extension(QAbstractExtensionManager *manager, QObject *object)
{
    if (!manager)
        return nullptr;
    QObject *extension = manager->extension(object, QString::fromLatin1(qobject_interface_iid<T>()));
    return extension ? qobject_cast<T>(extension) : nullptr;
}

// The extension registered under `iid`, cast to T through T's own identifier.
template <class T>
T qt_extension(QAbstractExtensionManager *manager, QObject *object, const QString &iid)
{
    if (!manager)
        return nullptr;
    QObject *extension = manager->extension(object, iid);
    return extension ? qobject_cast<T>(extension) : nullptr;
}

#endif
