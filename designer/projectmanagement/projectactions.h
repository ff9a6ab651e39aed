#ifndef PROJECTACTIONS_H
#define PROJECTACTIONS_H

#include "companionprogram.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class ProjectHost;
class QDesignerFormWindowInterface;
class QHmiProject;
class QTimer;

// The project, screen-file, manager, companion-program and help commands of
// the designer. The designer's action set owns one instance and connects
// its File and Project menu commands to the public slots. Questions and
// choosers go through the core's dialog services and modal runs through
// managersupport::runDialog(), so that tests can answer them.
class ProjectActions : public QObject
{
    Q_OBJECT
public:
    // The backup timer starts at once, repeating every 180000 ms. The
    // compile manager saves the project through saveProject() while the
    // object lives.
    explicit ProjectActions(ProjectHost *host, QObject *parent = nullptr);
    ~ProjectActions() override;

    ProjectHost *host() const { return m_host; }
    QTimer *backupTimer() const { return m_backupTimer; }

    // The open project of the core, or null.
    QHmiProject *project() const;

    // Asks whether to save a modified project (Yes, No, Cancel); false for
    // Cancel, and for Yes when the save did not write every file (the
    // project then stays as it is, its changes kept).
    bool askToSaveProject();

    // Saves the screens of `windows` (in order; a save the user cancels
    // stops the saving of further screens), then every manager's file and
    // the project file. Files that cannot be written are told in one
    // message at the end, each with the system's reason, and the project
    // stays marked unsaved; true when every file was written.
    bool saveProjectWithScreens(const QList<QDesignerFormWindowInterface *> &windows);

    // Opens a project directory of the recent-project list; when that fails
    // the list is rebuilt without the directories that lost their project.
    void openRecentProjectDirectory(const QString &projectDirectory);

    // Opens a screen file into a form window (an empty name asks for one
    // first); true when the screen is open.
    bool openScreenFile(const QString &fileName);
    // Writes the window to its file, or asks for a name when it has none.
    bool saveFormWindow(QDesignerFormWindowInterface *window);
    bool saveFormWindowAs(QDesignerFormWindowInterface *window);
    // Writes the window's contents to the file, with a backup copy of the
    // previous file while the write runs.
    bool writeFormFile(QDesignerFormWindowInterface *window, const QString &fileName);

    // Directory of the screen last opened and of the screen last written.
    QString screenOpenDirectory() const { return m_screenOpenDirectory; }
    QString screenSaveDirectory() const { return m_screenSaveDirectory; }

    // Periodic backup: the per-user directory (~/.zqdev/backup) and its
    // temporary directory "tmp", created when missing.
    bool ensureBackupDirectories();
    QString backupDirectory() const { return m_backupDirectory; }
    QString backupTempDirectory() const { return m_backupTempDirectory; }
    // The window's text with the locations of its resource files made
    // relative to the backup directory.
    QString fixBackupResourcePaths(QDesignerFormWindowInterface *window,
                                   const QString &backupDirectory) const;

    // The companion programs, started from the installation directory with
    // their arguments as a list (no command shell); one that is not
    // installed is said so (managersupport::startCompanionProgram()).
    // Tests replace the starter; an empty function restores the default.
    using ProgramStarter = managersupport::ProgramStarter;
    static void setProgramStarter(ProgramStarter starter);

    void showHelpPage(const QString &url);

public slots:
    // Project lifecycle.
    void createHmiProject();
    void openProject();
    bool openHmiProject(QString &projectDirectory);
    // The triggering action's icon text is the directory.
    void openRecentProject();
    void loadUpdateProject(QString &projectDirectory);
    void reloadProject();
    void modifyHmiProject();
    // Saves every open screen and the project (saveProjectWithScreens()).
    bool saveProject();
    void hmiProjectChanged();

    // Screen files.
    void slotOpenForm();
    void saveForm();
    void saveFormAs();

    // The clean-project tool for the open project.
    void showclearproManager();

    // Writes a backup of every open screen (the backup timer's slot).
    void backupForms();

    // Manager commands: with a project open, show the manager registered
    // under the command's name in its editing mode.
    void showRtdbManager();
    void hmiScreenMgr();
    void showRealManager();
    void showHistoryManager();
    void showAlarmManager();
    void showEquipmentManager();
    void showExpansionManager();
    void showParamManager();
    void showPrinterManager();
    void showFunctionalManager();
    void showRedundancyManager();
    void showCompileManager();

    // Companion programs.
    void showOfflineSim();
    void showLadderManager();
    void showDebugManager();
    void showZud2OziManager();
    void showZqmonitorManager();

    // Help and about.
    void helpRequested(const QString &manual, const QString &document);
    void aboutDesigner();

private:
    bool openProjectDirectory(const QString &projectDirectory);
    void setProjectTitle(const QString &projectName);
    void showManager(const char *name);
    void startProgram(const QString &programName, const QStringList &arguments,
                      managersupport::StartMode mode = managersupport::StartMode::Detached);
    QByteArray screenBytes(QDesignerFormWindowInterface *window, const QString &text) const;

    ProjectHost *m_host;
    QTimer *m_backupTimer;
    QString m_screenOpenDirectory;
    QString m_screenSaveDirectory;
    QString m_backupDirectory;
    QString m_backupTempDirectory;
};

#endif // PROJECTACTIONS_H
