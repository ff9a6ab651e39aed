// Stand-ins until the task menus of the components library are built: the
// task-menu component registers nothing yet, and the form editor's own
// task-menu factory gives any widget the core's default task menu.

#include "componentfactories.h"
#include "qabstractextension.h"
#include "qdesigner_taskmenu.h"
#include "qextensionfactory.h"
#include "qextensionmanager.h"

#include <QtWidgets/QWidget>

namespace qdesigner_internal {

namespace {

// For any widget a QDesignerTaskMenu.
class InternalTaskMenuFactory : public QExtensionFactory
{
public:
    using QExtensionFactory::QExtensionFactory;

protected:
    QObject *createExtension(QObject *object, const QString &iid, QObject *parent) const override
    {
        if (iid != QLatin1String(PF_IID_INTERNAL_TASKMENU) || !object->isWidgetType())
            return nullptr;
        return new QDesignerTaskMenu(static_cast<QWidget *>(object), parent);
    }
};

} // namespace

QObject *createTaskMenuComponent(QDesignerFormEditorInterface *, QObject *parent)
{
    return new QObject(parent);
}

QExtensionFactory *createInternalTaskMenuFactory(QExtensionManager *manager)
{
    return new InternalTaskMenuFactory(manager);
}

} // namespace qdesigner_internal
