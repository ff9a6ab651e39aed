/*
 * Gives the manager's three action accessors a null default, so code calling them through the base
 * must test the result, and shows the plug-in dialog.
 */
#include "qdesigner_formwindowmanager.h"

#include "plugindialog.h"
#include "qdesignerformeditorinterface.h"

namespace qdesigner_internal {

QDesignerFormWindowManager::QDesignerFormWindowManager(QObject *parent)
    : QDesignerFormWindowManagerInterface(parent)
{
}

QDesignerFormWindowManager::~QDesignerFormWindowManager() = default;

QAction *QDesignerFormWindowManager::actionDefaultPreview() const
{
    return nullptr;
}

QActionGroup *QDesignerFormWindowManager::actionGroupPreviewInStyle() const
{
    return nullptr;
}

QAction *QDesignerFormWindowManager::actionShowFormWindowSettingsDialog() const
{
    return nullptr;
}

void QDesignerFormWindowManager::aboutPlugins()
{
    QDesignerFormEditorInterface *c = core();
    // A null core still opens the dialog, only without a parent window.
    PluginDialog dialog(c, c ? c->topLevel() : nullptr);
    dialog.exec();
}

} // namespace qdesigner_internal
