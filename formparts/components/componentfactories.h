#ifndef COMPONENTFACTORIES_H
#define COMPONENTFACTORIES_H

#include "panelforgecomponents4_global.h"

class QDesignerFormEditorInterface;
class QExtensionFactory;
class QExtensionManager;
class QObject;

namespace qdesigner_internal {

// The maker of the task-menu component behind the library's entry point
// and of the form editor's internal task-menu factory. Both stand in until
// the task menus of the components library are built
// (standin_components.cpp).

// Registers the task-menu extension factories of the widgets.
QObject *createTaskMenuComponent(QDesignerFormEditorInterface *core, QObject *parent);
// For any widget a QDesignerTaskMenu, under the internal task-menu
// identifier; the factory is a child of the extension manager.
QExtensionFactory *createInternalTaskMenuFactory(QExtensionManager *manager);

} // namespace qdesigner_internal

#endif
