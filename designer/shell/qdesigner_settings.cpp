/*
 * Keeps the designer's window layout, tool-window font, recent files and backup list as keys in
 * the settings store of the core. Reads go through value(), which falls back to the caller's
 * default when there is no store; the writers return without effect in that case. Layout states
 * have one key per UI mode, while window geometries sit in a group named after the widget, so a
 * widget needs a stable object name to find its values again.
 */
#include "qdesigner_settings.h"

#include "qdesignersettingsinterface.h"
#include "screenfit.h"

#include <QtWidgets/QWidget>

namespace {

const char *const uiGroup = "UI";
const char *const currentModeKey = "currentMode";
const char *const fontKey = "font";
const char *const useFontKey = "useFont";
const char *const writingSystemKey = "writingSystem";
const char *const mainWindowStatePrefix = "MainWindowState45";
const char *const toolBarsStatePrefix = "ToolBarsState45";
const char *const recentFilesListKey = "recentFilesList";
const char *const geometryKey = "geometry";
const char *const visibleKey = "visible";

// Spells out the path that beginGroup() and setValue() produce in the setters: "UI" and
// "currentMode" give "UI/currentMode". Reading this way needs no open group, so the getters can
// stay const.
QString groupKey(const char *group, const char *key)
{
    return QLatin1String(group) + QLatin1Char('/') + QLatin1String(key);
}

// The mode number follows the prefix directly: docked mode (2) stores its main window under
// "MainWindowState452" and its tool bars under "ToolBarsState452".
QString modeKey(const char *prefix, int mode)
{
    return QLatin1String(prefix) + QString::number(mode);
}

} // namespace

const char *const QDesignerAppSettings::backupOrgListKey = "backup/fileListOrg";
const char *const QDesignerAppSettings::backupBakListKey = "backup/fileListBak";

QDesignerAppSettings::QDesignerAppSettings(QDesignerFormEditorInterface *core)
    : QDesignerSharedSettings(core)
{
}

QVariant QDesignerAppSettings::value(const QString &key, const QVariant &defaultValue) const
{
    return settings() ? settings()->value(key, defaultValue) : defaultValue;
}

int QDesignerAppSettings::uiMode() const
{
    return value(groupKey(uiGroup, currentModeKey), int(DockedMode)).toInt();
}

void QDesignerAppSettings::setUiMode(int mode)
{
    if (!settings())
        return;
    settings()->beginGroup(QLatin1String(uiGroup));
    settings()->setValue(QLatin1String(currentModeKey), mode);
    settings()->endGroup();
}

ToolWindowFont QDesignerAppSettings::toolWindowFont() const
{
    ToolWindowFont result;
    result.writingSystem = value(groupKey(uiGroup, writingSystemKey), 0).toInt();
    // A missing value, or one that is no font, gives the default font.
    result.font = value(groupKey(uiGroup, fontKey)).value<QFont>();
    result.useFont = value(groupKey(uiGroup, useFontKey), false).toBool();
    return result;
}

void QDesignerAppSettings::setToolWindowFont(const ToolWindowFont &font)
{
    if (!settings())
        return;
    settings()->beginGroup(QLatin1String(uiGroup));
    settings()->setValue(QLatin1String(fontKey), font.font);
    settings()->setValue(QLatin1String(useFontKey), font.useFont);
    settings()->setValue(QLatin1String(writingSystemKey), font.writingSystem);
    settings()->endGroup();
}

QByteArray QDesignerAppSettings::mainWindowState(int mode) const
{
    return value(modeKey(mainWindowStatePrefix, mode)).toByteArray();
}

void QDesignerAppSettings::setMainWindowState(int mode, const QByteArray &state)
{
    if (settings())
        settings()->setValue(modeKey(mainWindowStatePrefix, mode), state);
}

QByteArray QDesignerAppSettings::toolBarsState(int mode) const
{
    return value(modeKey(toolBarsStatePrefix, mode)).toByteArray();
}

void QDesignerAppSettings::setToolBarsState(int mode, const QByteArray &state)
{
    if (settings())
        settings()->setValue(modeKey(toolBarsStatePrefix, mode), state);
}

void QDesignerAppSettings::saveWidgetGeometry(const QWidget *widget)
{
    if (!settings() || !widget)
        return;
    // The group must be closed again below, or later keys written through the same store would
    // land under this widget's name.
    settings()->beginGroup(widget->objectName());
    settings()->setValue(QLatin1String(visibleKey), widget->isVisible());
    settings()->setValue(QLatin1String(geometryKey), widget->saveGeometry());
    settings()->endGroup();
}

void QDesignerAppSettings::restoreWidgetGeometry(QWidget *widget, const QRect &fallBack) const
{
    if (!widget)
        return;
    const QString prefix = widget->objectName() + QLatin1Char('/');
    const QByteArray geometry = value(prefix + QLatin1String(geometryKey)).toByteArray();
    // A widget without a stored flag counts as visible, so the tool windows appear on a first
    // start.
    const bool visible = value(prefix + QLatin1String(visibleKey), true).toBool();

    // A geometry saved on another screen comes back within this one; one
    // that cannot be read counts as none.
    if (geometry.isEmpty() || !toolwindows::restoreWithinScreen(widget, geometry)) {
        QRect rect = fallBack;
        // A null rectangle has width and height 0, as the default-constructed QRect has.
        if (rect.isNull())
            rect = QRect(QPoint(0, 0), widget->sizeHint());
        // Both sides must equal QWIDGETSIZE_MAX; the rectangle then stands for a maximised window
        // and its position is not used.
        if (rect.width() == QWIDGETSIZE_MAX && rect.height() == QWIDGETSIZE_MAX) {
            widget->setWindowState(widget->windowState() | Qt::WindowMaximized);
        } else {
            widget->move(rect.topLeft());
            widget->resize(rect.size());
        }
    }
    if (visible)
        widget->show();
}

QStringList QDesignerAppSettings::recentFilesList() const
{
    return value(QLatin1String(recentFilesListKey)).toStringList();
}

void QDesignerAppSettings::setRecentFilesList(const QStringList &list)
{
    if (settings())
        settings()->setValue(QLatin1String(recentFilesListKey), list);
}

QMap<QString, QString> QDesignerAppSettings::backupFileList() const
{
    const QStringList org = value(QLatin1String(backupOrgListKey)).toStringList();
    const QStringList bak = value(QLatin1String(backupBakListKey)).toStringList();
    QMap<QString, QString> result;
    // Pairs are formed up to the shorter list, so at() stays in range when the lengths differ: 3
    // names and 2 copies give 2 entries. Of two equal names the later one wins.
    const qsizetype count = qMin(org.size(), bak.size());
    for (qsizetype i = 0; i < count; ++i)
        result.insert(org.at(i), bak.at(i));
    return result;
}

void QDesignerAppSettings::setBackupFileList(const QMap<QString, QString> &list)
{
    if (!settings())
        return;
    // keys() and values() both follow the map's key order, so entry i of one list belongs to entry
    // i of the other. backupFileList() relies on that when it rebuilds the map.
    settings()->setValue(QLatin1String(backupOrgListKey), QStringList(list.keys()));
    settings()->setValue(QLatin1String(backupBakListKey), QStringList(list.values()));
}

void QDesignerAppSettings::clearBackup()
{
    if (!settings())
        return;
    settings()->remove(QLatin1String(backupOrgListKey));
    settings()->remove(QLatin1String(backupBakListKey));
}
