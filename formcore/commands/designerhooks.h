#ifndef DESIGNERHOOKS_H
#define DESIGNERHOOKS_H

#include <QtCore/QString>

class QDesignerFormWindowInterface;
class QDesignerIntegrationInterface;
class QDesignerObjectInspectorInterface;
class QDesignerPropertyEditorInterface;
class QObject;

namespace qdesigner_internal {

// Calls into the editor's tool-window bases: each does nothing for an
// object of another class.

// The property editor reloads its sheet ("updatePropertySheet()").
void updatePropertySheetOf(QDesignerPropertyEditorInterface *propertyEditor);

// The integration announces a renamed object ("objectNameChanged").
void emitObjectNameChanged(QDesignerIntegrationInterface *integration,
                           QDesignerFormWindowInterface *formWindow, QObject *object,
                           const QString &newName, const QString &oldName);

// The object inspector selects only `object` ("clearSelection()",
// "selectObject(QObject*)").
void selectInObjectInspector(QDesignerObjectInspectorInterface *inspector, QObject *object);

// The tool windows' refreshes that commands ask for. While the form's undo
// stack runs commands (a push, an undo or redo, a macro of many commands)
// the requests are merged and carried out once, when the stack reports its
// new index; a request that no stack step follows is carried out when the
// event loop next runs. The object inspector walks the form again
// (`setFormWindow`); the property editor shows `object`, or reloads the
// object it shows when `object` is null (`setObject`); the property editor
// reloads its sheet (`updatePropertySheet`). Merged, they run in that order.
void requestInspectorRefresh(QDesignerFormWindowInterface *formWindow);
void requestPropertyEditorObject(QDesignerFormWindowInterface *formWindow, QObject *object);
void requestPropertySheetRefresh(QDesignerFormWindowInterface *formWindow);

} // namespace qdesigner_internal

#endif
