#include "designerhooks.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerintegrationinterface.h"
#include "qdesignerobjectinspectorinterface.h"
#include "qdesignerpropertyeditorinterface.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QMetaObject>

namespace qdesigner_internal {

namespace {

// Invokes the method of this exact signature when the object's class has it.
template <typename... Args>
void invokeIfPresent(QObject *object, const char *signature, const char *name, Args... args)
{
    if (object->metaObject()->indexOfMethod(signature) < 0)
        return;
    QMetaObject::invokeMethod(object, name, Qt::DirectConnection, args...);
}

} // namespace

void updatePropertySheetOf(QDesignerPropertyEditorInterface *propertyEditor)
{
    if (propertyEditor && propertyEditor->inherits("qdesigner_internal::QDesignerPropertyEditor"))
        invokeIfPresent(propertyEditor, "updatePropertySheet()", "updatePropertySheet");
}

void emitObjectNameChanged(QDesignerIntegrationInterface *integration,
                           QDesignerFormWindowInterface *formWindow, QObject *object,
                           const QString &newName, const QString &oldName)
{
    if (!integration || !integration->inherits("qdesigner_internal::QDesignerIntegration"))
        return;
    invokeIfPresent(integration, "objectNameChanged(QDesignerFormWindowInterface*,QObject*,QString,QString)",
                    "objectNameChanged", Q_ARG(QDesignerFormWindowInterface *, formWindow),
                    Q_ARG(QObject *, object), Q_ARG(QString, newName), Q_ARG(QString, oldName));
}

void selectInObjectInspector(QDesignerObjectInspectorInterface *inspector, QObject *object)
{
    if (!inspector || !inspector->inherits("qdesigner_internal::QDesignerObjectInspector"))
        return;
    invokeIfPresent(inspector, "clearSelection()", "clearSelection");
    invokeIfPresent(inspector, "selectObject(QObject*)", "selectObject", Q_ARG(QObject *, object));
}

} // namespace qdesigner_internal
