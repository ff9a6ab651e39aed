#include "standin_components.h"

#include "componentfactories.h"
#include "qdesigner_taskmenu.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowcursorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qextensionfactory.h"
#include "qextensionmanager.h"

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

// ---------------------------------------------------------------- object inspector

StandInObjectInspector::StandInObjectInspector(QDesignerFormEditorInterface *core, QWidget *parent)
    : QDesignerObjectInspector(parent), m_core(core)
{
}

bool StandInObjectInspector::selectObject(QObject *)
{
    return false;
}

void StandInObjectInspector::getSelection(Selection &s) const
{
    s.clear();
    QDesignerFormWindowCursorInterface *cursor = m_formWindow ? m_formWindow->cursor() : nullptr;
    if (!cursor || !cursor->hasSelection())
        return;
    const int count = cursor->selectedWidgetCount();
    for (int i = 0; i < count; ++i) {
        if (QWidget *w = cursor->selectedWidget(i))
            s.managedWidgets.append(w);
    }
}

void StandInObjectInspector::clearSelection()
{
}

// ---------------------------------------------------------------- makers

QDesignerObjectInspectorInterface *createObjectInspectorComponent(QDesignerFormEditorInterface *core, QWidget *parent)
{
    return new StandInObjectInspector(core, parent);
}

QObject *createTaskMenuComponent(QDesignerFormEditorInterface *, QObject *parent)
{
    return new QObject(parent);
}

QExtensionFactory *createInternalTaskMenuFactory(QExtensionManager *manager)
{
    return new InternalTaskMenuFactory(manager);
}

} // namespace qdesigner_internal
