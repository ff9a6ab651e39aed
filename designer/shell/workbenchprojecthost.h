/*
 * Implements the ProjectHost interface on top of the running designer, so that code written
 * against the interface needs neither the workbench nor the action set. Screens are passed in and
 * out as form editors, and the frames that hold them stay inside the implementation. Forward
 * declarations are enough here because the class keeps plain pointers.
 */
#ifndef WORKBENCHPROJECTHOST_H
#define WORKBENCHPROJECTHOST_H

#include "projecthost.h"

class QDesignerActions;
class QDesignerWorkbench;

// What project management reaches of the designer: the workbench's screen
// windows and the action set's menus, status bar and title.
class WorkbenchProjectHost : public ProjectHost
{
public:
    WorkbenchProjectHost(QDesignerWorkbench *workbench, QDesignerActions *actions);

    QDesignerFormEditorInterface *core() const override;
    QWidget *dialogParent() const override;
    QList<QDesignerFormWindowInterface *> screenWindows() const override;
    QDesignerFormWindowInterface *activeScreenWindow() const override;
    void activateScreenWindow(QDesignerFormWindowInterface *window) override;
    // Returns null on failure and then fills errorMessage, which may itself be null.
    QDesignerFormWindowInterface *openScreenWindow(const QString &filePath, QString *errorMessage) override;
    QDesignerFormWindowInterface *findScreenWindow(const QString &filePath) const override;
    // Discards unsaved changes, so a caller that wants them kept has to save first.
    void closeScreenWindow(QDesignerFormWindowInterface *window) override;
    QString screenWindowTitle(QDesignerFormWindowInterface *window) const override;
    // Only resets the modified mark in the window's title; it writes nothing to disk.
    void setScreenWindowSaved(QDesignerFormWindowInterface *window) override;
    void removeFormBackup(QDesignerFormWindowInterface *window) override;
    void setBackupFileList(const QMap<QString, QString> &backups) override;
    void closeProject() override;
    void showNewFormDialog() override;
    void showStatusMessage(const QString &message) override;
    void addRecentProject(const QString &directory) override;
    void updateRecentProjectActions() override;
    QString mainWindowTitle() const override;
    void setMainWindowTitle(const QString &title) override;
    void setProjectCommandsEnabled(bool projectOpen, bool redundancyEnabled, bool ladderEnabled) override;
    QString makeBackupCopy(const QString &fileName) override;
    bool runAboutDialog(const QString &title) override;
    QString documentationUrl(const QString &manual) const override;
    bool showHelpSource(const QString &url, QString *errorMessage) override;

private:
    // Neither object is deleted by this class, so both must outlive it.
    QDesignerWorkbench *m_workbench;
    QDesignerActions *m_actions;
};

#endif // WORKBENCHPROJECTHOST_H
