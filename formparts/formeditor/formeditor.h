#ifndef FORMEDITOR_H
#define FORMEDITOR_H

#include "panelforgecomponents4_global.h"
#include "qdesignerformeditorinterface.h"

namespace qdesigner_internal {

// The form-editor core of the designer: while it is constructed it creates
// every editor service and installs it into itself, in this order: the
// introspection, the dialog service, the plug-in manager, the widget and
// metadata databases, the widget factory, the form window manager, the
// extension manager with its property-sheet and task-menu factories, the
// two options pages and the settings store. The tool windows and the
// project are installed later by the designer.
class PANELFORGECOMPONENTS4_EXPORT FormEditor : public QDesignerFormEditorInterface
{
    Q_OBJECT
public:
    explicit FormEditor(QObject *parent = nullptr);
    ~FormEditor() override;
};

} // namespace qdesigner_internal

#endif
