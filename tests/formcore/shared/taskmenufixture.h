#ifndef TASKMENUFIXTURE_H
#define TASKMENUFIXTURE_H

#include "qdesignerformeditorinterface.h"
#include "qdesignertaskmenuextension.h"
#include "qextensionfactory.h"
#include "qextensionmanager.h"

#include <QtCore/QHash>
#include <QtGui/QAction>

// Task-menu extensions for tests: a factory per identifier that hands out
// menus with the actions a test sets per object.
class TestTaskMenu : public QObject, public QDesignerTaskMenuExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    explicit TestTaskMenu(QObject *parent) : QObject(parent) { }
    QAction *preferredEditAction() const override { return preferred; }
    QList<QAction *> taskActions() const override { return actions; }

    QAction *preferred = nullptr;
    QList<QAction *> actions;
};

class TestTaskMenuFactory : public QExtensionFactory
{
public:
    using QExtensionFactory::QExtensionFactory;

    // The menu `object` gets; made on first use.
    TestTaskMenu *menuFor(QObject *object)
    {
        TestTaskMenu *&menu = m_menus[object];
        if (!menu)
            menu = new TestTaskMenu(this);
        return menu;
    }

protected:
    QObject *createExtension(QObject *object, const QString &, QObject *) const override
    {
        return m_menus.value(object);
    }

private:
    QHash<QObject *, TestTaskMenu *> m_menus;
};

// A core with an extension manager and the two task-menu factories.
struct TaskMenuCore
{
    TaskMenuCore()
        : manager(new QExtensionManager(&core)),
          publicMenus(new TestTaskMenuFactory(manager)),
          internalMenus(new TestTaskMenuFactory(manager))
    {
        core.setExtensionManager(manager);
        manager->registerExtensions(publicMenus, QStringLiteral("com.orvane.Qt.StaVio.TaskMenu"));
        manager->registerExtensions(internalMenus, QStringLiteral("QDesignerInternalTaskMenuExtension"));
    }

    QDesignerFormEditorInterface core;
    QExtensionManager *manager;
    TestTaskMenuFactory *publicMenus;
    TestTaskMenuFactory *internalMenus;
};

#endif
