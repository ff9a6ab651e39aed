#ifndef COMPONENTFACTORIES_H
#define COMPONENTFACTORIES_H

#include "panelforgecomponents4_global.h"

class QDesignerFormEditorInterface;
class QDesignerObjectInspectorInterface;
class QExtensionFactory;
class QExtensionManager;
class QObject;
class QWidget;

namespace qdesigner_internal {

// The makers of the tool-window components behind the library's entry
// points and of the form editor's internal task-menu factory. Each is
// defined next to the component it makes.

QDesignerObjectInspectorInterface *createObjectInspectorComponent(QDesignerFormEditorInterface *core,
                                                                  QWidget *parent);
// Registers the task-menu extension factories of the widgets.
QObject *createTaskMenuComponent(QDesignerFormEditorInterface *core, QObject *parent);
// For any widget a QDesignerTaskMenu, under the internal task-menu
// identifier; the factory is a child of the extension manager.
QExtensionFactory *createInternalTaskMenuFactory(QExtensionManager *manager);

} // namespace qdesigner_internal

#endif
