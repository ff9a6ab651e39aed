#ifndef QDESIGNER_SETTINGS_H
#define QDESIGNER_SETTINGS_H

#include "qdesignersharedsettings.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtGui/QFont>

class QDesignerFormEditorInterface;
class QWidget;

// How the designer arranges its windows.
enum UIMode { NeutralMode = 0, TopLevelMode = 1, DockedMode = 2 };

// The font of the tool windows as the appearance page chooses it.
struct ToolWindowFont {
    QFont font;
    int writingSystem = 0;
    bool useFont = false;

    bool operator==(const ToolWindowFont &other) const
    {
        return useFont == other.useFont && writingSystem == other.writingSystem && font == other.font;
    }
    bool operator!=(const ToolWindowFont &other) const { return !(*this == other); }
};

// The designer's own view of the settings store of the core: window
// layout, tool-window font, recent projects and the backup list. Short-lived;
// every read and write goes straight to the store.
class QDesignerAppSettings : public qdesigner_internal::QDesignerSharedSettings
{
public:
    // Keys of the backup list, parallel string lists.
    static const char *const backupOrgListKey;
    static const char *const backupBakListKey;

    explicit QDesignerAppSettings(QDesignerFormEditorInterface *core);

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;

    // "UI/currentMode", docked (2) when absent.
    int uiMode() const;
    void setUiMode(int mode);

    ToolWindowFont toolWindowFont() const;
    void setToolWindowFont(const ToolWindowFont &font);

    // "MainWindowState45" and "ToolBarsState45" followed by the mode digit.
    QByteArray mainWindowState(int mode) const;
    void setMainWindowState(int mode, const QByteArray &state);
    QByteArray toolBarsState(int mode) const;
    void setToolBarsState(int mode, const QByteArray &state);

    // "visible" and "geometry" in the group named by the widget's object name.
    void saveWidgetGeometry(const QWidget *widget);
    // Without stored geometry the widget takes the fallback rectangle (its
    // size hint at (0, 0) for a null one; maximised when both sides are the
    // largest widget size). It is shown unless stored as hidden.
    void restoreWidgetGeometry(QWidget *widget, const QRect &fallBack) const;

    QStringList recentFilesList() const;
    void setRecentFilesList(const QStringList &list);

    // Screen file (or window title) to the file of its backup copy.
    QMap<QString, QString> backupFileList() const;
    void setBackupFileList(const QMap<QString, QString> &list);
    void clearBackup();

    // The designer never opens a new screen by itself.
    bool showNewFormOnStartup() const { return false; }
};

#endif // QDESIGNER_SETTINGS_H
