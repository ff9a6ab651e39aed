#ifndef DESIGNERHOOKS_H
#define DESIGNERHOOKS_H

#include <QtCore/QString>

class QDesignerFormWindowInterface;
class QDesignerIntegrationInterface;
class QDesignerObjectInspectorInterface;
class QDesignerPropertyEditorInterface;
class QObject;

namespace qdesigner_internal {

// Calls into the editor's tool-window bases, reached through their
// meta-objects: each does nothing for an object of another class.

// The property editor reloads its sheet ("updatePropertySheet()").
void updatePropertySheetOf(QDesignerPropertyEditorInterface *propertyEditor);

// The integration announces a renamed object ("objectNameChanged").
void emitObjectNameChanged(QDesignerIntegrationInterface *integration,
                           QDesignerFormWindowInterface *formWindow, QObject *object,
                           const QString &newName, const QString &oldName);

// The object inspector selects only `object` ("clearSelection()",
// "selectObject(QObject*)").
void selectInObjectInspector(QDesignerObjectInspectorInterface *inspector, QObject *object);

} // namespace qdesigner_internal

#endif
