#ifndef PROJECTHOST_H
#define PROJECTHOST_H

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QWidget;

// What the project and screen commands need of the designer's workbench.
// The designer program implements it once (its workbench and action set)
// and hands it to ProjectActions, registerProjectManagers(), the screen
// manager and the new-screen dialog; tests implement it with a small fake.
//
// The designer connects its File and Project menu commands to the public
// slots of ProjectActions (projectactions.h): createHmiProject(),
// openProject(), openRecentProject(), loadUpdateProject(QString&),
// reloadProject(), modifyHmiProject(), saveProject(), hmiScreenMgr(),
// slotOpenForm(), saveForm(), saveFormAs(), the twelve manager commands
// (showRtdbManager() ... showCompileManager()), showOfflineSim(),
// showLadderManager(), showDebugManager(), showZud2OziManager(),
// showZqmonitorManager(), showclearproManager(), aboutDesigner() and
// helpRequested(QString,QString); openRecentProject() reads the directory
// from the triggering action's icon text (a forwarding caller uses
// openRecentProjectDirectory()). The workbench reaches openScreenFile(),
// saveFormWindow() and writeFormFile() directly, and writes the project
// file with writeProjectFile() (projectfile.h). ProjectActions owns the
// periodic backup timer of the open screens and is the compile manager's
// project saver.
class ProjectHost
{
public:
    virtual ~ProjectHost();

    // The form-editor core: holds the open project (hmiProject()) and the
    // dialog services (dialogGui()) through which every question is asked.
    virtual QDesignerFormEditorInterface *core() const = 0;

    // The designer's top-level window: parent of the project's message
    // boxes, dialogs and managers.
    virtual QWidget *dialogParent() const = 0;

    // The open screen windows in the workbench's order (index 0 first).
    virtual QList<QDesignerFormWindowInterface *> screenWindows() const = 0;

    // The active screen window, or null.
    virtual QDesignerFormWindowInterface *activeScreenWindow() const = 0;

    // Raises the window (with the sub-window that holds it) and makes it the
    // active form window.
    virtual void activateScreenWindow(QDesignerFormWindowInterface *window) = 0;

    // Opens a screen file: when a window shows exactly that path it is made
    // active and returned; otherwise the file is loaded into a new window,
    // which gets the path as its file name and is shown and activated. On
    // failure null, with *errorMessage "The file <b>%1</b> could not be
    // opened." or "The file <b>%1</b> is not a valid Designer UI file.".
    virtual QDesignerFormWindowInterface *openScreenWindow(const QString &filePath,
                                                           QString *errorMessage) = 0;

    // The first open window whose file name equals the path exactly, or null.
    virtual QDesignerFormWindowInterface *findScreenWindow(const QString &filePath) const = 0;

    // Closes the window without asking (with the sub-window that holds it
    // when screens are docked).
    virtual void closeScreenWindow(QDesignerFormWindowInterface *window) = 0;

    // The title of the frame that holds the window (an unsaved screen is
    // known by it).
    virtual QString screenWindowTitle(QDesignerFormWindowInterface *window) const = 0;

    // Marks the frame that holds the window as not modified, after the
    // screen was written.
    virtual void setScreenWindowSaved(QDesignerFormWindowInterface *window) = 0;

    // Takes the window's screen out of the backup list of the settings
    // ("backup/fileListOrg", "backup/fileListBak").
    virtual void removeFormBackup(QDesignerFormWindowInterface *window) = 0;

    // Stores the backup list (screen file or window title -> backup file) as
    // the two parallel lists "backup/fileListOrg" and "backup/fileListBak".
    virtual void setBackupFileList(const QMap<QString, QString> &backups) = 0;

    // Closes the open project: without one nothing; otherwise the close
    // broadcast to every manager (QHmiProject::closeProject()), then every
    // open screen window is closed. The project stays the core's project
    // and keeps its modified flag.
    virtual void closeProject() = 0;

    // Runs the new-screen dialog (NewForm) modally for the open project,
    // placed over the main window.
    virtual void showNewFormDialog() = 0;

    // Shows a text for 3000 ms in the main window's status bar.
    virtual void showStatusMessage(const QString &message) = 0;

    // Moves a project directory to the head of the recent-project list (no
    // duplicates, at most 10) and refreshes the menu.
    virtual void addRecentProject(const QString &directory) = 0;

    // Rebuilds the recent-project menu, dropping directories that no longer
    // hold "zqrun.xml", and writes the list back when it changed.
    virtual void updateRecentProjectActions() = 0;

    // The translated base title of the main window.
    virtual QString mainWindowTitle() const = 0;

    // Sets the title of the designer's main window.
    virtual void setMainWindowTitle(const QString &title) = 0;

    // Enables or disables the project-dependent commands: "&Reload Project",
    // "Save &Project", "&Modify Project property" and the screen, manager
    // and tools groups follow projectOpen; with a project open,
    // "Redundant Configuration Manager" follows redundancyEnabled and
    // "Ladder" follows ladderEnabled.
    virtual void setProjectCommandsEnabled(bool projectOpen, bool redundancyEnabled,
                                           bool ladderEnabled) = 0;

    // Copies the file to the first free name among file + ".bak" and file +
    // ".bak" followed by 1, 2, 3 ...; the name, or empty when the copy failed.
    virtual QString makeBackupCopy(const QString &fileName) = 0;

    // Runs the about dialog with the given title modally on the top-level
    // window; true when it ended accepted.
    virtual bool runAboutDialog(const QString &title) = 0;

    // The help viewer's URL of a manual's documentation folder.
    virtual QString documentationUrl(const QString &manual) const = 0;

    // Asks the help viewer to show the URL; false with *errorMessage when
    // that fails.
    virtual bool showHelpSource(const QString &url, QString *errorMessage) = 0;
};

#endif // PROJECTHOST_H
