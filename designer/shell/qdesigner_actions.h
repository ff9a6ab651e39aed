/*
 * Declares the object that owns the designer's command state and carries the commands out. Its
 * getters hand actions and action groups to the code that shows them, while its slots are the
 * places where a triggered command arrives. Screen commands work on form windows reached through
 * the workbench and the editor core, and project commands go through a separate project object and
 * its host. The pointers to workbench, core, groups and actions are the state shared by all of
 * this, so the constructor has to set them before a getter or slot is used.
 */
#ifndef QDESIGNER_ACTIONS_H
#define QDESIGNER_ACTIONS_H

#include "dialogs/assistantclient.h"
#include "qdesigner_settings.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QStringList>

#include <memory>

// Forward declarations are enough here because the header uses these types only as pointers,
// references or template arguments. Code that calls into one of them has to include its header
// itself.
class QAction;
class QActionGroup;
class AppFontDialog;
class ProjectActions;
class WorkbenchProjectHost;
class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QDesignerWorkbench;
class QMenu;
class QTimer;

// The suffix of screen files, without a dot.
QString screenFileSuffix();
// Copies the file to path + ".bak" (or ".bak1", ".bak2"... when taken);
// the copy's path, or an empty text when copying failed.
QString makeBackupCopy(const QString &path);

// The designer's command set: the main window's own commands, the form
// window manager's editing commands and the edit modes of the form-editor
// plug-ins, in eleven groups that become the menus and tool bars.
class QDesignerActions : public QObject
{
    Q_OBJECT
public:
    // The number of entries of the "Recent Project" submenu.
    enum { MaxRecentProjects = 10 };

    // The members without an initializer in this class hold indeterminate values until the
    // constructor assigns them, so nothing called from it may read a group or action that is not
    // created yet.
    explicit QDesignerActions(QDesignerWorkbench *workbench);
    // Has to be defined in the source file, where WorkbenchProjectHost is a complete type.
    // Defaulting it here would make unique_ptr delete an incomplete type and fail to compile.
    ~QDesignerActions() override;

    QDesignerWorkbench *workbench() const { return m_workbench; }
    QDesignerFormEditorInterface *core() const { return m_core; }

    // The group getters return the stored pointers, so callers share the groups with this object
    // and must not delete them. Enabling or hiding a group through one of them affects every place
    // that shows its actions.
    QActionGroup *projectActions() const { return m_projectActions; }
    QActionGroup *recentProjectActions() const { return m_recentProjectActions; }
    QActionGroup *screenActions() const { return m_screenActions; }
    QActionGroup *editActions() const { return m_editActions; }
    QActionGroup *layoutActions() const { return m_layoutActions; }
    QActionGroup *managerActions() const { return m_managerActions; }
    QActionGroup *toolActions() const { return m_toolActions; }
    QActionGroup *settingsActions() const { return m_settingsActions; }
    QActionGroup *windowActions() const { return m_windowActions; }
    QActionGroup *editModeActions() const { return m_editModeActions; }
    QActionGroup *helpActions() const { return m_helpActions; }

    // Single commands that other code needs by themselves, outside their group. Each getter
    // returns the same action on every call, so a change of text or state is seen by all users.
    QAction *minimizeAction() const { return m_minimizeAction; }
    QAction *editWidgetsAction() const { return m_editWidgetsAction; }
    QAction *closeFormAction() const { return m_closeFormAction; }
    QAction *openFormAction() const { return m_openFormAction; }
    QAction *saveFormAsTemplateAction() const { return m_saveFormAsTemplateAction; }
    QAction *appFontAction() const { return m_appFontAction; }
    QAction *preferencesAction() const { return m_preferencesAction; }
    QMenu *recentProjectMenu() const { return m_recentProjectMenu; }
    // Gives a reference to the member itself, not a copy. It stays valid only as long as this
    // object lives.
    AssistantClient &assistantClient() { return m_assistantClient; }

    // These two switch the visibility of separate window menu entries, so a caller can set one
    // without touching the other.
    void setBringAllToFrontVisible(bool visible);
    void setWindowListSeparatorVisible(bool visible);

    // Screen files. openScreenFile() with an empty name asks for one.
    bool openScreenFile(const QString &fileName);
    // The result tells whether the save succeeded. A caller that is about to close the form has to
    // check it, since going on after false would lose the changes.
    bool saveFormWindow(QDesignerFormWindowInterface *formWindow);
    // Takes the target name as a separate argument, so the file written need not be the one the
    // form window currently names.
    bool writeFormFile(QDesignerFormWindowInterface *formWindow, const QString &fileName);
    // The project save for these screens: one message for every file not
    // written; true when all were (ProjectActions::saveProjectWithScreens()).
    bool saveProjectWithScreens(const QList<QDesignerFormWindowInterface *> &screens);

    // Project management: the project, screen-file, manager, companion and
    // help commands run there; the host is what it sees of the designer.
    ProjectActions *projectActionsObject() const { return m_project; }
    // Lends the host without giving up ownership. The pointer must not be deleted or kept beyond
    // the life of this object.
    WorkbenchProjectHost *projectHost() const { return m_projectHost.get(); }
    // The project-dependent commands on or off.
    void setProjectCommandsEnabled(bool projectOpen, bool redundancyEnabled, bool ladderEnabled);
    // Closes every screen frame (their own questions may keep one open),
    // then the project's data; false when a screen stayed open.
    bool closeProjectAndScreens();
    void runNewFormDialog();

    void showStatusMessage(const QString &message) const;
    // Returns the adjusted rectangle and leaves the argument as it was, so a caller has to use the
    // result.
    QRect fixDialogRect(const QRect &rect) const;
    void updateRecentProjectActions();
    void addRecentProject(const QString &directory);

signals:
    // The argument carries the wanted state, true for big icons, so receivers can apply it
    // directly without asking back.
    void useBigIcons(bool);

public slots:
    // These slots are public because they can also be called directly as ordinary functions, not
    // only through a triggered action.
    void activeFormWindowChanged(QDesignerFormWindowInterface *formWindow);
    void hmiScreenMgr();
    void createForm();
    void slotOpenForm();
    void helpRequested(const QString &manual, const QString &document);
    void createHmiProject();
    void openProject();
    // The directory is a non-const reference: callers must pass a named QString, not a temporary
    // or literal, and must expect that its value may differ after the call.
    bool openHmiProject(QString &directory);
    void modifyHmiProject();
    void hmiProjectChanged();
    // Takes a modifiable reference as well, so the same rule for the argument holds as for
    // openHmiProject().
    void loadUpdateProject(QString &directory);
    void reloadProject();
    void saveProject();

private slots:
    // Being private, these slots can be named in a pointer-to-member connect() only from inside
    // this class, which keeps the wiring of the commands here.
    void saveForm();
    void saveFormAs();
    void closeProject();
    void saveFormAsTemplate();
    void viewCode();
    void notImplementedYet();
    void shutdown();
    void editWidgetsSlot();
    void openRecentProject();
    void clearRecentFiles();
    void closeForm();
    void showDesignerHelp();
    void showWhatsNew();
    void aboutDesigner();
    void showWidgetSpecificHelp();
    void backupForms();
    // The only private slot that takes a text, so the signal connected to it must supply a file
    // name. A plain triggered() cannot feed it.
    void showNewFormDialog(const QString &fileName);
    void showPreferencesDialog();
    void showAppFontDialog();
    void updateCloseAction();
    void formWindowCountChanged();
    void formWindowSettingsChanged(QDesignerFormWindowInterface *formWindow);
    void showRtdbManager();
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
    void showOfflineSim();
    void showOnlineManager();
    void showDownloadManager();
    void showUploadManager();
    void showUpgradeManager();
    void showSplashManager();
    void showMonitoringManager();
    void showcorrectionManager();
    void showLadderManager();
    void showDebugManager();
    void showZud2OziManager();
    void showZqmonitorManager();
    void showclearproManager();

private:
    // The icon has a default, so a command without a picture can leave the last argument out.
    QAction *createAction(const QString &text, const QString &objectName, const QString &icon = QString());
    QAction *createSeparator(QObject *parent);
    QWidget *dialogParent() const;
    QDesignerFormWindowInterface *activeFormWindow() const;
    // No parameter mentions Dialog, so the compiler cannot deduce it and each call has to name the
    // type explicitly. It can be instantiated only where its body is visible.
    template <class Dialog>
    void runProjectDialog();

    // Members are initialized in the order of declaration, whatever order an initializer list
    // uses. Moving one of these above another that it depends on would make it read an unset
    // value.
    QDesignerWorkbench *m_workbench;
    QDesignerFormEditorInterface *m_core;
    QDesignerAppSettings m_settings;
    AssistantClient m_assistantClient;
    // Destroyed after the destructor's body but before QObject deletes the children. A child of
    // this object that uses the host must therefore not touch it in its own destructor.
    std::unique_ptr<WorkbenchProjectHost> m_projectHost;
    QString m_openDirectory;
    QString m_saveDirectory;
    QString m_backupPath;
    QString m_backupTmpPath;

    // Plain pointers do not tell when their target is gone, so a group must not be deleted while
    // this object may still use it.
    QActionGroup *m_projectActions;
    QActionGroup *m_recentProjectActions;
    QActionGroup *m_screenActions;
    QActionGroup *m_editActions;
    QActionGroup *m_layoutActions;
    QActionGroup *m_managerActions;
    QActionGroup *m_toolActions;
    QActionGroup *m_settingsActions;
    QActionGroup *m_windowActions;
    QActionGroup *m_editModeActions;
    QActionGroup *m_helpActions;

    QAction *m_editWidgetsAction;
    QAction *m_screenManagerAction;
    QAction *m_newFormAction;
    QAction *m_saveFormAction;
    QAction *m_openFormAction;
    QAction *m_saveFormAsAction;
    QAction *m_closeFormAction;
    QAction *m_saveFormAsTemplateAction;

    QAction *m_newProjectAction;
    QAction *m_openProjectAction;
    QAction *m_reloadProjectAction;
    QAction *m_saveProjectAction;
    QAction *m_modifyProjectAction;
    QAction *m_recentProjectAction;
    QAction *m_quitAction;

    QAction *m_minimizeAction;
    QAction *m_bringAllToFrontSeparator;
    QAction *m_bringAllToFrontAction;
    QAction *m_windowListSeparatorAction;
    QAction *m_preferencesAction;
    QAction *m_appFontAction;

    QAction *m_aboutPluginsAction;
    QAction *m_aboutDesignerAction;

    QAction *m_rtdbManagerAction;
    QAction *m_realManagerAction;
    QAction *m_historyManagerAction;
    QAction *m_alarmManagerAction;
    QAction *m_equipmentManagerAction;
    QAction *m_expansionManagerAction;
    QAction *m_paramManagerAction;
    QAction *m_printerManagerAction;
    QAction *m_functionalManagerAction;
    QAction *m_redundancyManagerAction;

    QAction *m_compileAction;
    QAction *m_offlineAction;
    QAction *m_onlineAction;
    QAction *m_downloadAction;
    QAction *m_uploadAction;
    QAction *m_upgradeAction;
    QAction *m_splashAction;
    QAction *m_monitoringAction;
    QAction *m_correctionAction;
    QAction *m_ladderAction;
    QAction *m_debugAction;
    QAction *m_historyConverterAction;
    QAction *m_databaseMonitorAction;
    QAction *m_clearProjectAction;

    QMenu *m_recentProjectMenu;
    // Kept as a list besides the action group so the entries can be reached by position, from 0 to
    // at most MaxRecentProjects - 1 when the list is filled to its limit.
    QList<QAction *> m_recentEntries;
    QAction *m_clearMenuAction;
    QStringList m_lastOpenSelection;
    // A QPointer turns null by itself when the dialog is destroyed. Test it before each use
    // instead of remembering whether the dialog was opened.
    QPointer<AppFontDialog> m_appFontDialog;
    // The only raw pointer here with an initializer: projectActionsObject() returns null, not
    // garbage, until the project object has been assigned.
    ProjectActions *m_project = nullptr;
};

#endif // QDESIGNER_ACTIONS_H
