#ifndef TASKMENU_COMPONENT_H
#define TASKMENU_COMPONENT_H

#include "panelforgecomponents4_global.h"
#include "qextensionfactory.h"
#include "qextensionmanager.h"

#include <QtCore/QObject>

class QDesignerFormEditorInterface;

namespace qdesigner_internal {

// An extension factory answering one identifier for objects of one type
// with a new extension of one type (a child of the factory). The extension
// goes with the object it serves.
template <class Interface, class Object, class Extension>
class ExtensionFactory : public QExtensionFactory
{
public:
    ExtensionFactory(const QString &iid, QExtensionManager *manager) : QExtensionFactory(manager), m_iid(iid) { }

    // A factory for `iid` on the manager, asked before those already there.
    static void registerExtension(QExtensionManager *manager, const QString &iid)
    {
        auto *factory = new ExtensionFactory(iid, manager);
        manager->registerExtensions(factory, iid);
    }

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override
    {
        if (iid != m_iid)
            return nullptr;
        Object *o = matchObject(object);
        if (!o)
            return nullptr;
        auto *extension = new Extension(o, parent);
        QObject::connect(object, &QObject::destroyed, extension, &QObject::deleteLater);
        return extension;
    }

    virtual Object *matchObject(QObject *object) const { return qobject_cast<Object *>(object); }

private:
    const QString m_iid;
};

// Registers the task menus of buttons, button groups and text edits with
// the core's extension manager.
class PANELFORGECOMPONENTS4_EXPORT TaskMenuComponent : public QObject
{
    Q_OBJECT
public:
    explicit TaskMenuComponent(QDesignerFormEditorInterface *core, QObject *parent = nullptr);
    ~TaskMenuComponent() override;

    QDesignerFormEditorInterface *core() const { return m_core; }

private:
    QDesignerFormEditorInterface *m_core;
};

} // namespace qdesigner_internal

#endif
