#ifndef DIALOGGEOMETRY_H
#define DIALOGGEOMETRY_H

#include <QtCore/QString>

class QDesignerFormEditorInterface;
class QWidget;

namespace qdesigner_internal {

// Dialogs that remember where they were keep their saved window geometry
// in the designer's settings, in a group named after the dialog, under
// the key "Geometry".
void restoreDialogGeometry(QDesignerFormEditorInterface *core, QWidget *dialog, const QString &group);
void saveDialogGeometry(QDesignerFormEditorInterface *core, const QWidget *dialog, const QString &group);

} // namespace qdesigner_internal

#endif
