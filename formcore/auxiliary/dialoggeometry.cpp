/*
 * Keeps a dialog's geometry between uses by storing it in the form editor's settings. Saving and
 * restoring meet through the group name and one shared key, so a caller must pass the same group
 * to both. Without a core or a settings manager, both do nothing.
 */
#include "dialoggeometry.h"

#include "qdesignerformeditorinterface.h"
#include "qdesignersettingsinterface.h"
#include "screenfit.h"

#include <QtWidgets/QWidget>

namespace {

const char geometryKey[] = "Geometry";

QDesignerSettingsInterface *settingsOf(QDesignerFormEditorInterface *core)
{
    return core ? core->settingsManager() : nullptr;
}

} // namespace

namespace qdesigner_internal {

void restoreDialogGeometry(QDesignerFormEditorInterface *core, QWidget *dialog, const QString &group)
{
    QDesignerSettingsInterface *settings = settingsOf(core);
    if (!settings)
        return;
    settings->beginGroup(group);
    // A geometry saved on another screen comes back within this one.
    if (settings->contains(QLatin1String(geometryKey)))
        toolwindows::restoreWithinScreen(dialog, settings->value(QLatin1String(geometryKey)).toByteArray());
    // Reached even when nothing was stored, so that each beginGroup has its endGroup.
    settings->endGroup();
}

void saveDialogGeometry(QDesignerFormEditorInterface *core, const QWidget *dialog, const QString &group)
{
    QDesignerSettingsInterface *settings = settingsOf(core);
    if (!settings)
        return;
    settings->beginGroup(group);
    settings->setValue(QLatin1String(geometryKey), dialog->saveGeometry());
    settings->endGroup();
}

} // namespace qdesigner_internal
