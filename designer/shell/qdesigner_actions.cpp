/*
 * Creates the designer's menu commands, keeps their enabled states in step with the open project
 * and the active form, and carries them out. The constructor makes the actions, connects them and
 * sorts them into groups. Project, screen-file and manager commands are passed on to
 * ProjectActions, which is given a WorkbenchProjectHost to work through; closing, recent projects,
 * preferences and the transfer dialogs are handled here. setProjectCommandsEnabled() switches
 * whole groups while activeFormWindowChanged() switches single actions, so a command such as "Save
 * Window" needs both an open project and an active form.
 */
#include "qdesigner_actions.h"

#include "mainwindow.h"
#include "qdesigner.h"
#include "dialogs/saveformastemplate.h"
#include "fonts/appfontdialog.h"
#include "options/preferencesdialog.h"
#include "qdesigner_formwindow.h"
#include "qdesigner_formwindowmanager.h"
#include "qdesigner_workbench.h"
#include "workbenchprojecthost.h"
#include "iconloader.h"
#include "newform.h"
#include "projectactions.h"
#include "qdesigner_integration.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformeditorplugininterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "pluginmanager.h"
#include "qhmiproject.h"
#include "panelmodel/panelmodelcatalog.h"

#include "downloaddialog.h"
#include "monitoringdialog.h"
#include "online.h"
#include "splashdialog.h"
#include "timedialogform.h"
#include "upgradedialog.h"
#include "uploaddialog.h"
#include "wholefile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPluginLoader>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>

using qdesigner_internal::createIconSet;

// The suffix comes without its dot, so code that builds a file name from it has to add one.
QString screenFileSuffix()
{
    return QStringLiteral("xml");
}

// Copies the file beside itself under the first free name and returns that name, or an empty
// string when the copy was not fully written, so callers must test the result. Earlier backups are
// not overwritten: with "a.xml.bak" and "a.xml.bak1" already there, the loop tries both, stops at
// k = 3 with the candidate "a.xml.bak2", and copies to that.
QString makeBackupCopy(const QString &path)
{
    const QString base = path + QStringLiteral(".bak");
    QString candidate = base;
    for (int k = 1; QFile::exists(candidate); ++k)
        candidate = base + QString::number(k);
    return WholeFile::copy(path, candidate) == WholeFile::Written ? candidate : QString();
}

// The desktop's icon theme wins where it has the named icon; the fallback serves platforms without
// a theme and themes that lack the name.
static QIcon themeIcon(const QString &themeName, const QIcon &fallback)
{
    return QIcon::fromTheme(themeName, fallback);
}

// The form-editor plug-ins: the static ones first, then those of the core's
// plug-in manager.
static QList<QDesignerFormEditorPluginInterface *> formEditorPlugins(QDesignerFormEditorInterface *core)
{
    QList<QDesignerFormEditorPluginInterface *> plugins;
    QObjectList instances = QPluginLoader::staticInstances();
    // The core may have no plug-in manager, and then the static plug-ins make up the whole list.
    if (core->pluginManager())
        instances += core->pluginManager()->instances();
    for (QObject *object : std::as_const(instances)) {
        if (auto *plugin = qobject_cast<QDesignerFormEditorPluginInterface *>(object))
            plugins.append(plugin);
    }
    return plugins;
}

// The workbench is the parent and thus the owner of this object, and it must already have its
// core, which is read here several times. The body first creates the actions, then connects them
// and fills the groups, and last brings the states in line with the forms that are open now. The
// order in which actions are added to a group is the order in which the group lists them.
QDesignerActions::QDesignerActions(QDesignerWorkbench *workbench)
    : QObject(workbench)
    , m_workbench(workbench)
    , m_core(workbench->core())
    , m_settings(workbench->core())
    , m_projectHost(std::make_unique<WorkbenchProjectHost>(workbench, this))
    , m_projectActions(new QActionGroup(this))
    , m_recentProjectActions(new QActionGroup(this))
    , m_screenActions(new QActionGroup(this))
    , m_editActions(new QActionGroup(this))
    , m_layoutActions(new QActionGroup(this))
    , m_managerActions(new QActionGroup(this))
    , m_toolActions(new QActionGroup(this))
    , m_settingsActions(new QActionGroup(this))
    , m_windowActions(new QActionGroup(this))
    , m_editModeActions(new QActionGroup(this))
    , m_helpActions(new QActionGroup(this))
    , m_recentProjectMenu(new QMenu)
{
    // A new QActionGroup is exclusive, so checking one of its checkable actions would uncheck
    // another. That suits the edit modes, where one excludes the next, but not independent
    // switches such as locking a form, so the other groups give it up.
    const QList<QActionGroup *> plainGroups = { m_projectActions, m_recentProjectActions, m_screenActions,
                                                m_editActions,    m_layoutActions,        m_managerActions,
                                                m_toolActions,    m_settingsActions,      m_windowActions,
                                                m_helpActions };
    for (QActionGroup *group : plainGroups)
        group->setExclusive(false);
    m_editModeActions->setExclusive(true);

    QDesignerFormWindowManagerInterface *formWindowManager = m_core->formWindowManager();
    // Project management, with the backup timer of the open screens.
    m_project = new ProjectActions(m_projectHost.get(), this);

    // Commands with their texts and icons.
    m_editWidgetsAction = createAction(tr("Edit Widgets"), QStringLiteral("__qt_edit_widgets_action"));
    m_screenManagerAction = createAction(tr("&Project Window Management"), QStringLiteral("__qt_screen_manager_action"),
                                         QStringLiteral(":/orvane/designer/projectscreen"));
    m_newFormAction = createAction(tr("&New Window..."), QStringLiteral("__qt_new_form_action"));
    m_newFormAction->setIcon(themeIcon(QStringLiteral("document-new"), QIcon(QStringLiteral(":/orvane/designer/newscreen"))));
    m_saveFormAction = createAction(tr("&Save Window"), QStringLiteral("__qt_save_form_action"));
    m_saveFormAction->setIcon(themeIcon(QStringLiteral("document-save"), createIconSet(QStringLiteral("filesave.png"))));
    m_openFormAction = createAction(tr("&Import..."), QStringLiteral("__qt_open_form_action"));
    m_openFormAction->setIcon(themeIcon(QStringLiteral("document-open"), QIcon(QStringLiteral(":/orvane/designer/import"))));
    m_saveFormAsAction = createAction(tr("&Export..."), QStringLiteral("__qt_save_form_as_action"),
                                      QStringLiteral(":/orvane/designer/export"));
    m_closeFormAction = createAction(tr("&Close"), QStringLiteral("__qt_close_form_action"),
                                     QStringLiteral(":/orvane/designer/close"));
    m_saveFormAsTemplateAction = createAction(tr("Save As &Template..."),
                                              QStringLiteral("__qt_save_form_as_template_action"));

    m_newProjectAction = createAction(tr("&New Project..."), QStringLiteral("__qt_new_project_action"));
    m_newProjectAction->setIcon(createIconSet(QStringLiteral("filenew.png")));
    m_openProjectAction = createAction(tr("&Open Project..."), QStringLiteral("__qt_open_project_action"));
    m_openProjectAction->setIcon(createIconSet(QStringLiteral("fileopen.png")));
    m_reloadProjectAction = createAction(tr("&Reload Project"), QStringLiteral("__qt_reload_project_action"),
                                         QStringLiteral(":/orvane/designer/reloadproject"));
    m_saveProjectAction = createAction(tr("Save &Project"), QStringLiteral("__qt_save_project_action"),
                                       QStringLiteral(":/orvane/designer/saveproject"));
    m_modifyProjectAction = createAction(tr("&Modify Project property"), QStringLiteral("__qt_modify_project_action"),
                                         QStringLiteral(":/orvane/designer/modify"));
    m_recentProjectAction = createAction(tr("&Recent Project"), QStringLiteral("__qt_recent_files_action"),
                                         QStringLiteral(":/orvane/designer/recnetpro"));
    m_quitAction = createAction(tr("&Quit"), QStringLiteral("__qt_quit_action"), QStringLiteral(":/orvane/designer/quit"));

    m_minimizeAction = createAction(tr("&Minimize"), QStringLiteral("__qt_minimize_action"));
    // This separator is kept in a member because setBringAllToFrontVisible() shows and hides it
    // together with the command that follows it.
    m_bringAllToFrontSeparator = createSeparator(this);
    m_bringAllToFrontAction = createAction(tr("Bring All to Front"), QStringLiteral("__qt_bring_all_to_front_action"));
    m_windowListSeparatorAction = createSeparator(this);
    m_preferencesAction = createAction(tr("Preferences..."), QStringLiteral("__qt_preferences_action"));
    m_appFontAction = createAction(tr("Additional Fonts..."), QString());

    m_rtdbManagerAction = createAction(tr("Realtime Database Manager"), QStringLiteral("__qt_rtdb_manager_action"),
                                       QStringLiteral(":/orvane/designer/realtimeDM"));
    m_realManagerAction = createAction(tr("Realtime Record Manager"), QStringLiteral("__qt_real_manager_action"),
                                       QStringLiteral(":/orvane/designer/realtimeRM"));
    m_historyManagerAction = createAction(tr("History Record Manager"), QStringLiteral("__qt_history_manager_action"),
                                          QStringLiteral(":/orvane/designer/historyRM"));
    m_alarmManagerAction = createAction(tr("Alarm Manager"), QStringLiteral("__qt_alarm_manager_action"),
                                        QStringLiteral(":/orvane/designer/alarmM"));
    m_equipmentManagerAction = createAction(tr("Device Manager"), QStringLiteral("__qt_equipment_manager_action"),
                                            QStringLiteral(":/orvane/designer/equipment"));
    m_expansionManagerAction = createAction(tr("Module Manager"), QStringLiteral("__qt_expansion_manager_action"),
                                            QStringLiteral(":/orvane/designer/expan"));
    m_paramManagerAction = createAction(tr("Paramer Manager"), QStringLiteral("__qt_param_manager_action"),
                                        QStringLiteral(":/orvane/designer/paramer"));
    m_printerManagerAction = createAction(tr("Printer Manager"), QStringLiteral("__qt_printer_manager_action"),
                                          QStringLiteral(":/orvane/designer/printer"));
    m_functionalManagerAction = createAction(tr("Function Block Manager"),
                                             QStringLiteral("__qt_functional_manager_action"),
                                             QStringLiteral(":/orvane/designer/function"));
    m_redundancyManagerAction = createAction(tr("Redundant Configuration Manager"),
                                             QStringLiteral("__qt_redundancy_manager_action"),
                                             QStringLiteral(":/orvane/designer/red"));

    m_compileAction = createAction(tr("Compile Project"), QStringLiteral("__qt_complie_project_action"),
                                   QStringLiteral(":/orvane/designer/compile"));
    m_offlineAction = createAction(tr("Offline Simulation"), QStringLiteral("__qt_offline_project__action"),
                                   QStringLiteral(":/orvane/designer/Offline"));
    m_onlineAction = createAction(tr("Online Simulation"), QStringLiteral("__qt_online_project__action"),
                                  QStringLiteral(":/orvane/designer/Online"));
    m_downloadAction = createAction(tr("Download Project"), QStringLiteral("__qt_download_project__action"),
                                    QStringLiteral(":/orvane/designer/Download"));
    m_uploadAction = createAction(tr("Upload Project"), QStringLiteral("__qt_upload_project__action"),
                                  QStringLiteral(":/orvane/designer/Upload"));
    m_upgradeAction = createAction(tr("Download upgrade packegt"), QStringLiteral("__qt_upgrade_action"),
                                   QStringLiteral(":/orvane/designer/Download upgrade"));
    m_splashAction = createAction(tr("Download startup screen"), QStringLiteral("__qt_splash_action"),
                                  QStringLiteral(":/orvane/designer/Download splash"));
    m_monitoringAction = createAction(tr("HMI operation Monitoring"), QStringLiteral("__qt_monitoring_project_action"),
                                      QStringLiteral(":/orvane/designer/HMI"));
    m_correctionAction = createAction(tr("Adjust Time"), QStringLiteral("__qt_correction_time_action"),
                                      QStringLiteral(":/orvane/designer/correction"));
    m_ladderAction = createAction(tr("Ladder"), QStringLiteral("__qt_ladder_action"),
                                  QStringLiteral(":/orvane/designer/ladder"));
    m_debugAction = createAction(tr("Debug Output"), QStringLiteral("__qt_debug_action"),
                                 QStringLiteral(":/orvane/designer/debug"));
    m_historyConverterAction = createAction(tr("History Data Converter"),
                                            QStringLiteral("__qt_historydata_converter_action"),
                                            QStringLiteral(":/orvane/designer/csv"));
    m_databaseMonitorAction = createAction(tr("Realtime Data Monitor"), QStringLiteral("__qt_database_monitor_action"),
                                           QStringLiteral(":/orvane/designer/realtimemonitor"));
    m_clearProjectAction = createAction(tr("Clean Project"), QStringLiteral("__qt_clear_project_action"),
                                        QStringLiteral(":/orvane/designer/clear"));

    // The settings signal belongs to the concrete manager class and not to the interface, hence
    // the cast. With another implementation of the interface the connection is left out and the
    // rest of the commands still work.
    if (auto *manager = qobject_cast<qdesigner_internal::QDesignerFormWindowManager *>(formWindowManager))
        connect(manager, &qdesigner_internal::QDesignerFormWindowManager::formWindowSettingsChanged, this,
                &QDesignerActions::formWindowSettingsChanged);

    // Help group.
    m_helpActions->addAction(createSeparator(this));
    m_aboutPluginsAction = createAction(tr("About Plugins"), QStringLiteral("__qt_about_plugins_action"));
    // Menu roles matter on macOS, where Qt moves such actions into the application menu; without a
    // role Qt would guess the place from the action's text.
    m_aboutPluginsAction->setMenuRole(QAction::ApplicationSpecificRole);
    if (auto *manager = qobject_cast<qdesigner_internal::QDesignerFormWindowManager *>(formWindowManager))
        connect(m_aboutPluginsAction, &QAction::triggered, manager,
                &qdesigner_internal::QDesignerFormWindowManager::aboutPlugins);
    m_helpActions->addAction(m_aboutPluginsAction);
    m_aboutDesignerAction = createAction(tr("About"), QStringLiteral("__qt_about_designer_action"));
    m_aboutDesignerAction->setMenuRole(QAction::AboutRole);
    connect(m_aboutDesignerAction, &QAction::triggered, this, &QDesignerActions::aboutDesigner);
    m_helpActions->addAction(m_aboutDesignerAction);

    // Project group with the recent-project submenu.
    m_newProjectAction->setShortcut(QKeySequence::New);
    connect(m_newProjectAction, &QAction::triggered, this, &QDesignerActions::createHmiProject);
    m_projectActions->addAction(m_newProjectAction);
    m_openProjectAction->setShortcut(QKeySequence::Open);
    connect(m_openProjectAction, &QAction::triggered, this, &QDesignerActions::openProject);
    m_projectActions->addAction(m_openProjectAction);
    // Reload, save and modify need a project, so they start disabled one by one. Their group
    // cannot be switched as a whole, because New, Open and Quit have to work without a project.
    m_reloadProjectAction->setEnabled(false);
    connect(m_reloadProjectAction, &QAction::triggered, this, &QDesignerActions::reloadProject);
    m_projectActions->addAction(m_reloadProjectAction);
    // The key goes through tr(), so a translation can choose another one for its language.
    m_saveProjectAction->setShortcut(QKeySequence(tr("CTRL+SHIFT+S")));
    m_saveProjectAction->setEnabled(false);
    connect(m_saveProjectAction, &QAction::triggered, this, &QDesignerActions::saveProject);
    m_projectActions->addAction(m_saveProjectAction);
    m_modifyProjectAction->setEnabled(false);
    connect(m_modifyProjectAction, &QAction::triggered, this, &QDesignerActions::modifyHmiProject);
    m_projectActions->addAction(m_modifyProjectAction);
    m_projectActions->addAction(createSeparator(this));

    // The menu gets a fixed pool of hidden entries once, and updateRecentProjectActions() later
    // fills and shows as many as it needs. Nothing is created or deleted when the list changes.
    // The connection goes straight to m_project, which is why ProjectActions has to exist before
    // this loop.
    for (int i = 0; i < MaxRecentProjects; ++i) {
        auto *entry = new QAction(this);
        entry->setVisible(false);
        entry->setIcon(QIcon(QStringLiteral(":/orvane/designer/recentfile")));
        connect(entry, &QAction::triggered, m_project, &ProjectActions::openRecentProject);
        m_recentProjectActions->addAction(entry);
        m_recentProjectMenu->addAction(entry);
        m_recentEntries.append(entry);
    }
    // Must come after the loop: the update reaches into m_recentEntries at each index below
    // MaxRecentProjects, and a shorter list would be read out of range.
    updateRecentProjectActions();
    m_recentProjectMenu->addSeparator();
    m_clearMenuAction = new QAction(QIcon(QStringLiteral(":/orvane/designer/clearmenu")), tr("Clear &Menu"), this);
    m_clearMenuAction->setObjectName(QStringLiteral("__qt_action_clear_menu_"));
    connect(m_clearMenuAction, &QAction::triggered, this, &QDesignerActions::clearRecentFiles);
    m_recentProjectActions->addAction(m_clearMenuAction);
    m_recentProjectMenu->addAction(m_clearMenuAction);
    m_recentProjectAction->setMenu(m_recentProjectMenu);
    m_projectActions->addAction(m_recentProjectAction);
    m_projectActions->addAction(createSeparator(this));
    m_quitAction->setShortcuts(QKeySequence::Quit);
    m_quitAction->setMenuRole(QAction::QuitRole);
    connect(m_quitAction, &QAction::triggered, this, &QDesignerActions::shutdown);
    m_projectActions->addAction(m_quitAction);

    // Screens group.
    connect(m_screenManagerAction, &QAction::triggered, this, &QDesignerActions::hmiScreenMgr);
    m_screenActions->addAction(m_screenManagerAction);
    connect(m_newFormAction, &QAction::triggered, this, &QDesignerActions::createForm);
    m_screenActions->addAction(m_newFormAction);
    // The plain Save key saves the active window; saving the project is on the longer key
    // combination set above.
    m_saveFormAction->setShortcut(QKeySequence::Save);
    connect(m_saveFormAction, &QAction::triggered, this, &QDesignerActions::saveForm);
    m_screenActions->addAction(m_saveFormAction);
    // No key of its own: the Open key belongs to "Open Project...", and one
    // key on two enabled commands would trigger neither.
    connect(m_openFormAction, &QAction::triggered, this, &QDesignerActions::slotOpenForm);
    m_screenActions->addAction(m_openFormAction);
    connect(m_saveFormAsAction, &QAction::triggered, this, &QDesignerActions::saveFormAs);
    m_screenActions->addAction(m_saveFormAsAction);
    m_screenActions->addAction(createSeparator(this));
    m_closeFormAction->setShortcut(QKeySequence::Close);
    connect(m_closeFormAction, &QAction::triggered, this, &QDesignerActions::closeForm);
    m_screenActions->addAction(m_closeFormAction);
    updateCloseAction();
    // No project is open yet. Switching the group off leaves each action's own state in place, so
    // when setProjectCommandsEnabled() switches the group on again, "Save Window" stays grey for
    // as long as activeFormWindowChanged() has it disabled for lack of a form.
    m_screenActions->setEnabled(false);
    m_managerActions->setEnabled(false);

    // Managers group.
    const QList<QPair<QAction *, void (QDesignerActions::*)()>> managers = {
        { m_rtdbManagerAction, &QDesignerActions::showRtdbManager },
        { m_realManagerAction, &QDesignerActions::showRealManager },
        { m_historyManagerAction, &QDesignerActions::showHistoryManager },
        { m_alarmManagerAction, &QDesignerActions::showAlarmManager },
        { m_equipmentManagerAction, &QDesignerActions::showEquipmentManager },
        { m_expansionManagerAction, &QDesignerActions::showExpansionManager },
        { m_paramManagerAction, &QDesignerActions::showParamManager },
        { m_printerManagerAction, &QDesignerActions::showPrinterManager },
        { m_functionalManagerAction, &QDesignerActions::showFunctionalManager },
        { m_redundancyManagerAction, &QDesignerActions::showRedundancyManager },
    };
    // The table pairs each command with its slot, so connecting and adding to the group cannot
    // drift apart. The group is already disabled at this point, and an action takes on that state
    // as it is added.
    for (const auto &entry : managers) {
        connect(entry.first, &QAction::triggered, this, entry.second);
        m_managerActions->addAction(entry.first);
    }

    // Tools group, separators included.
    m_toolActions->setEnabled(false);
    const QList<QPair<QAction *, void (QDesignerActions::*)()>> tools = {
        { m_compileAction, &QDesignerActions::showCompileManager },
        { m_offlineAction, &QDesignerActions::showOfflineSim },
        { m_onlineAction, &QDesignerActions::showOnlineManager },
        { nullptr, nullptr },
        { m_downloadAction, &QDesignerActions::showDownloadManager },
        { m_uploadAction, &QDesignerActions::showUploadManager },
        { nullptr, nullptr },
        { m_upgradeAction, &QDesignerActions::showUpgradeManager },
        { m_splashAction, &QDesignerActions::showSplashManager },
        { nullptr, nullptr },
        { m_monitoringAction, &QDesignerActions::showMonitoringManager },
        { m_correctionAction, &QDesignerActions::showcorrectionManager },
        { nullptr, nullptr },
        { m_ladderAction, &QDesignerActions::showLadderManager },
        { m_debugAction, &QDesignerActions::showDebugManager },
        { m_historyConverterAction, &QDesignerActions::showZud2OziManager },
        { m_databaseMonitorAction, &QDesignerActions::showZqmonitorManager },
        { m_clearProjectAction, &QDesignerActions::showclearproManager },
    };
    for (const auto &entry : tools) {
        // A pair of null pointers in the table stands for a separator. It is tested before the
        // connect below, which needs a real action.
        if (!entry.first) {
            m_toolActions->addAction(createSeparator(this));
            continue;
        }
        connect(entry.first, &QAction::triggered, this, entry.second);
        m_toolActions->addAction(entry.first);
    }

    // Edit group: the form window manager's commands.
    QAction *undo = formWindowManager->actionUndo();
    undo->setObjectName(QStringLiteral("__qt_undo_action"));
    undo->setShortcut(QKeySequence::Undo);
    m_editActions->addAction(undo);
    QAction *redo = formWindowManager->actionRedo();
    redo->setObjectName(QStringLiteral("__qt_redo_action"));
    redo->setShortcut(QKeySequence::Redo);
    m_editActions->addAction(redo);
    m_editActions->addAction(createSeparator(this));
    m_editActions->addAction(formWindowManager->actionCut());
    m_editActions->addAction(formWindowManager->actionCopy());
    m_editActions->addAction(formWindowManager->actionPaste());
    m_editActions->addAction(formWindowManager->actionDelete());
    m_editActions->addAction(formWindowManager->actionSelectAll());

    // Edit Widgets.
    m_editWidgetsAction->setCheckable(true);
    m_editWidgetsAction->setShortcuts({ QKeySequence(Qt::Key_F3) });
    m_editWidgetsAction->setIcon(
        themeIcon(QStringLiteral("designer-edit-widget"), QIcon(m_core->resourceLocation() + QStringLiteral("/widgettool.png"))));
    connect(m_editWidgetsAction, &QAction::triggered, this, &QDesignerActions::editWidgetsSlot);
    // The check mark starts on although the command is still disabled; activeFormWindowChanged()
    // enables it with the first active form and does not touch the check mark.
    m_editWidgetsAction->setChecked(true);
    m_editWidgetsAction->setEnabled(false);

    // Covers later changes of the active form. The form that is active right now is handled by the
    // direct call near the end of the constructor.
    connect(formWindowManager, &QDesignerFormWindowManagerInterface::activeFormWindowChanged, this,
            &QDesignerActions::activeFormWindowChanged);

    // Edit modes of the form-editor plug-ins.
    const QList<QDesignerFormEditorPluginInterface *> plugins = formEditorPlugins(m_core);
    for (QDesignerFormEditorPluginInterface *plugin : plugins) {
        // A plug-in may offer no action and is then skipped. The others join the exclusive group,
        // so choosing one plug-in's edit mode unchecks the mode chosen before.
        if (QAction *action = plugin->action()) {
            action->setCheckable(true);
            m_editModeActions->addAction(action);
        }
    }

    connect(m_preferencesAction, &QAction::triggered, this, &QDesignerActions::showPreferencesDialog);
    m_preferencesAction->setMenuRole(QAction::PreferencesRole);
    m_settingsActions->addAction(m_preferencesAction);

    // Layout group.
    const QList<QAction *> layoutCommands = {
        formWindowManager->actionAlignLeft(),       formWindowManager->actionAlignRight(),
        formWindowManager->actionAlignTop(),        formWindowManager->actionAlignBottom(),
        formWindowManager->actionAlignHCenter(),    formWindowManager->actionAlignVCenter(),
        formWindowManager->actionSameWidth(),       formWindowManager->actionSameHeight(),
        formWindowManager->actionSameWidthHeight(), formWindowManager->actionSpaceAcross(),
        formWindowManager->actionSpaceDown(),       formWindowManager->actionZoomWidgets(),
        formWindowManager->actionLower(),           formWindowManager->actionRaise(),
        formWindowManager->actionLock(),
    };
    for (QAction *action : layoutCommands) {
        // The manager may return null for a command it does not support, and a null pointer must
        // not be added to the group.
        if (action)
            m_layoutActions->addAction(action);
    }
    m_layoutActions->addAction(createSeparator(this));
    m_layoutActions->addAction(createSeparator(this));
    // The settings dialog action, like the settings signal, is reached through the concrete
    // manager class, and it too may be null.
    if (auto *manager = qobject_cast<qdesigner_internal::QDesignerFormWindowManager *>(formWindowManager)) {
        if (QAction *settingsAction = manager->actionShowFormWindowSettingsDialog())
            m_layoutActions->addAction(settingsAction);
    }

    // Window group.
    m_minimizeAction->setEnabled(false);
    // Checkable, so that the menu can show the minimized state of a form. It starts disabled, and
    // the workbench carries out the toggle.
    m_minimizeAction->setCheckable(true);
    m_minimizeAction->setShortcut(QKeySequence(tr("CTRL+M")));
    connect(m_minimizeAction, &QAction::triggered, m_workbench, &QDesignerWorkbench::toggleFormMinimizationState);
    m_windowActions->addAction(m_minimizeAction);
    m_windowActions->addAction(m_bringAllToFrontSeparator);
    connect(m_bringAllToFrontAction, &QAction::triggered, m_workbench, &QDesignerWorkbench::bringAllToFront);
    m_windowActions->addAction(m_bringAllToFrontAction);
    m_windowActions->addAction(m_windowListSeparatorAction);
    // The separator introduces the list of open windows and stays hidden until
    // setWindowListSeparatorVisible() is called with true.
    setWindowListSeparatorVisible(false);

    // Keys work in every window of the designer.
    const QList<QActionGroup *> shortcutGroups = { m_projectActions, m_screenActions, m_editActions,
                                                   m_editModeActions, m_layoutActions, m_managerActions,
                                                   m_toolActions,    m_windowActions, m_helpActions };
    // By default a shortcut works just in the window that holds the action. Form windows can be
    // top-level windows of their own, where the keys would then do nothing. This loop has to run
    // after the groups are filled, plug-in actions included, because it sees the actions that are
    // in them at this moment and no later ones.
    for (QActionGroup *group : shortcutGroups) {
        const QList<QAction *> actions = group->actions();
        for (QAction *action : actions)
            action->setShortcutContext(Qt::ApplicationShortcut);
    }

    // No signal has arrived yet, so the state is set by hand. Without an active form this disables
    // saving, exporting, closing and "Edit Widgets".
    activeFormWindowChanged(formWindowManager->activeFormWindow());

    connect(formWindowManager, &QDesignerFormWindowManagerInterface::formWindowAdded, this,
            &QDesignerActions::formWindowCountChanged);
    connect(formWindowManager, &QDesignerFormWindowManagerInterface::formWindowRemoved, this,
            &QDesignerActions::formWindowCountChanged);
    // Gives the font command its first state, as the two connections above act on later additions
    // and removals.
    formWindowCountChanged();
}

QDesignerActions::~QDesignerActions()
{
    // Deleted by hand because of the order. As a child of this object, ProjectActions would
    // otherwise live until the QObject base is destroyed, which comes after the members; it would
    // then outlast m_projectHost, whose raw pointer it was given in the constructor.
    delete m_project;
    m_project = nullptr;
    // The menu was made without a parent, since this object is not a widget and cannot be one, and
    // QAction::setMenu() does not take ownership. So it is deleted here.
    delete m_recentProjectMenu;
}

// Makes an action owned by this object. An empty object name or icon path leaves that property
// unset. The object names are fixed strings outside tr(), so an action can be found by its name
// whatever the language of its text.
QAction *QDesignerActions::createAction(const QString &text, const QString &objectName, const QString &icon)
{
    auto *action = new QAction(text, this);
    if (!objectName.isEmpty())
        action->setObjectName(objectName);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    return action;
}

// The parent owns the separator. A fresh one is needed for each place, because the groups treat it
// as an ordinary action with its own position.
QAction *QDesignerActions::createSeparator(QObject *parent)
{
    auto *separator = new QAction(parent);
    separator->setSeparator(true);
    return separator;
}

QWidget *QDesignerActions::dialogParent() const
{
    return m_core->topLevel();
}

// Null when no form is active, which callers have to expect: closeForm() and saveFormAsTemplate()
// then do nothing.
QDesignerFormWindowInterface *QDesignerActions::activeFormWindow() const
{
    return m_core->formWindowManager()->activeFormWindow();
}

// Both are switched together, so that hiding the command does not leave a stray line in the menu.
void QDesignerActions::setBringAllToFrontVisible(bool visible)
{
    m_bringAllToFrontSeparator->setVisible(visible);
    m_bringAllToFrontAction->setVisible(visible);
}

void QDesignerActions::setWindowListSeparatorVisible(bool visible)
{
    m_windowListSeparatorAction->setVisible(visible);
}

// ---------------------------------------------------------------- command states

void QDesignerActions::activeFormWindowChanged(QDesignerFormWindowInterface *formWindow)
{
    // A null form means that no form is active any more, for example after the last one was
    // closed.
    const bool enable = formWindow != nullptr;
    m_saveFormAction->setEnabled(enable);
    m_saveFormAsAction->setEnabled(enable);
    m_saveFormAsTemplateAction->setEnabled(enable);
    m_closeFormAction->setEnabled(enable);
    m_editWidgetsAction->setEnabled(enable);

    QAction *lock = m_core->formWindowManager()->actionLock();
    if (!lock)
        return;
    // The check mark is the reverse of the edit feature: a form that can be edited shows as
    // unlocked, one without the feature as locked. setChecked() does not emit triggered(), so
    // bringing the mark up to date does not run a handler connected to that signal.
    if (formWindow)
        lock->setChecked(!formWindow->hasFeature(QDesignerFormWindowInterface::EditFeature));
    else
        lock->setEnabled(false);
}

void QDesignerActions::formWindowCountChanged()
{
    // Translated once, at the first call, and then kept. That works because
    // QDesigner::initialize() installs the translators before it creates the workbench; a language
    // installed later would not change this tip.
    static const QString disabledTip =
        tr("Please close all forms to enable the loading of additional fonts.");
    // Fonts can be added just while no form is open. With one form the command is grey and its
    // status tip tells the user why; with none the tip is cleared.
    const bool enable = m_core->formWindowManager()->formWindowCount() == 0;
    m_appFontAction->setEnabled(enable);
    m_appFontAction->setStatusTip(enable ? QString() : disabledTip);
}

void QDesignerActions::formWindowSettingsChanged(QDesignerFormWindowInterface *formWindow)
{
    // The signal names the inner form window, whereas the changed mark belongs to the frame around
    // it. A form without a frame known to the workbench is ignored.
    if (QDesignerFormWindow *frame = m_workbench->formWindowOfEditor(formWindow))
        frame->updateChanged();
}

void QDesignerActions::updateCloseAction()
{
    m_closeFormAction->setText(tr("&Close"));
}

void QDesignerActions::hmiProjectChanged()
{
    m_project->hmiProjectChanged();
}

// Call this when a project opens or closes. The last two arguments count just for an open project:
// with (true, false, true) the managers all come on except the redundancy one, and the ladder
// command is on with the other tools.
void QDesignerActions::setProjectCommandsEnabled(bool projectOpen, bool redundancyEnabled, bool ladderEnabled)
{
    m_reloadProjectAction->setEnabled(projectOpen);
    m_saveProjectAction->setEnabled(projectOpen);
    m_modifyProjectAction->setEnabled(projectOpen);
    m_screenActions->setEnabled(projectOpen);
    m_managerActions->setEnabled(projectOpen);
    m_toolActions->setEnabled(projectOpen);
    // Both commands below sit in groups that were just switched off, so they are off as well and
    // their own flags can wait for the next project.
    if (!projectOpen)
        return;
    // Set after the groups, so that these two project settings have the last word over the general
    // switch.
    m_redundancyManagerAction->setEnabled(redundancyEnabled);
    m_ladderAction->setEnabled(ladderEnabled);
}

// ---------------------------------------------------------------- screen commands

void QDesignerActions::createForm()
{
    showNewFormDialog(QString());
}

// The argument is not used; the dialog starts the same way whatever the caller passes.
void QDesignerActions::showNewFormDialog(const QString &)
{
    runNewFormDialog();
}

void QDesignerActions::runNewFormDialog()
{
    auto *dialog = new NewForm(m_projectHost.get(), dialogParent(), m_core->hmiProject());
    // The dialog deletes itself when exec() ends, so it is made on the heap and must not be
    // touched after that call.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAttribute(Qt::WA_ShowModal);
    // The rectangle has the dialog's size and a dummy position; fixDialogRect() supplies the real
    // one.
    dialog->setGeometry(fixDialogRect(QRect(QPoint(0, 0), dialog->size())));
    dialog->exec();
}

void QDesignerActions::editWidgetsSlot()
{
    // Acts on each open form and not just on the active one, so that they all return to widget
    // editing together.
    QDesignerFormWindowManagerInterface *manager = m_core->formWindowManager();
    const int count = manager->formWindowCount();
    for (int i = 0; i < count; ++i) {
        if (QDesignerFormWindowInterface *formWindow = manager->formWindow(i))
            formWindow->editWidgets();
    }
}

// Closes the frame of the form window, or its sub-window in docked mode;
// false when the close was refused.
static bool closeFrameOf(QDesignerFormWindowInterface *formWindow)
{
    // A form window without a frame has nothing to close and counts as closed, so it cannot stop
    // closeProjectAndScreens().
    QWidget *frame = formWindow->parentWidget();
    if (!frame)
        return true;
    QWidget *outer = frame->parentWidget();
    // In docked mode the frame sits inside an MDI sub-window. The sub-window is the one to close,
    // as closing the frame alone would leave an empty shell. The class is tested by name, and a
    // top-level frame falls through to its own close below.
    if (outer && outer->inherits("QMdiSubWindow"))
        return outer->close();
    return frame->close();
}

// The answer of the close is dropped: if the user refuses, the form simply stays open.
void QDesignerActions::closeForm()
{
    if (QDesignerFormWindowInterface *formWindow = activeFormWindow())
        closeFrameOf(formWindow);
}

// Slot form of closeProjectAndScreens() for callers that do not need to know whether the close was
// refused.
void QDesignerActions::closeProject()
{
    closeProjectAndScreens();
}

bool QDesignerActions::closeProjectAndScreens()
{
    // No project counts as success, so a caller can go straight on to opening another one.
    QHmiProject *project = m_core->hmiProject();
    if (!project)
        return true;
    // The screens first: a cancelled save question keeps the project open
    // with them, rather than leaving screens of a closed project behind.
    QDesignerFormWindowManagerInterface *manager = m_core->formWindowManager();
    // The windows are listed before the first one is closed, because closing removes them from the
    // manager and would shift the indexes during a loop over it. The guarded pointers turn null if
    // closing one form also destroys another.
    const int count = manager->formWindowCount();
    QList<QPointer<QDesignerFormWindowInterface>> formWindows;
    for (int i = 0; i < count; ++i)
        formWindows.append(manager->formWindow(i));
    for (const QPointer<QDesignerFormWindowInterface> &formWindow : std::as_const(formWindows)) {
        // A refusal stops at once but does not bring back what is already closed. Of three screens
        // where the second refuses, the first is gone, the second and third stay open, and so does
        // the project.
        if (formWindow && !closeFrameOf(formWindow))
            return false;
    }
    project->closeProject();
    return true;
}

// Quits by way of a close event sent to the application object itself. QDesigner::event() handles
// it, asks the workbench to prepare, and marks the event accepted or not. sendEvent() returns
// after that handling, so the event can live on the stack and its flag can be read right away.
void QDesignerActions::shutdown()
{
    QCloseEvent event;
    QCoreApplication::sendEvent(qApp, &event);
    if (event.isAccepted())
        QCoreApplication::quit();
}

void QDesignerActions::notImplementedYet()
{
    m_core->dialogGui()->message(dialogParent(), QDesignerDialogGuiInterface::OtherMessage, QMessageBox::Information,
                                 tr("Designer"), tr("Feature not implemented yet!"), QMessageBox::Ok);
}

void QDesignerActions::saveFormAsTemplate()
{
    QDesignerFormWindowInterface *formWindow = activeFormWindow();
    if (!formWindow)
        return;
    // The parent is the window that holds the form, so the modal dialog appears over the form it
    // saves.
    SaveFormAsTemplate dialog(m_core, formWindow, formWindow->window());
    dialog.exec();
}

void QDesignerActions::showPreferencesDialog()
{
    PreferencesDialog dialog(m_core, dialogParent());
    dialog.exec();
}

void QDesignerActions::showAppFontDialog()
{
    // The dialog is made at the first request and reused afterwards. It is shown without blocking,
    // so it may already be open behind another window; raise() then brings it forward.
    if (!m_appFontDialog)
        m_appFontDialog = new AppFontDialog(dialogParent(), m_core->dialogGui());
    m_appFontDialog->show();
    m_appFontDialog->raise();
}

void QDesignerActions::showStatusMessage(const QString &message) const
{
    // Messages go to the status bar of the one main window in docked mode. In other modes the call
    // does nothing, so callers need not check the mode first.
    if (m_workbench->uiMode() != DockedMode)
        return;
    // The cast gives null when the application object is of another class, and activeMainWindow()
    // is null once the window has been destroyed; both end the call quietly.
    auto *designer = qobject_cast<QDesigner *>(qApp);
    QMainWindow *mainWindow = designer ? designer->activeMainWindow() : nullptr;
    if (!mainWindow)
        return;
    QStatusBar *bar = mainWindow->statusBar();
    // A status bar the user has hidden stays hidden. The message disappears by itself after three
    // seconds.
    if (bar && !bar->isHidden())
        bar->showMessage(message, 3000);
}

// Returns the rectangle moved to the middle of the designer and then pushed back onto the screen.
// Its size is not changed, so a rectangle larger than the screen still reaches beyond one.
QRect QDesignerActions::fixDialogRect(const QRect &rect) const
{
    QWidget *topLevel = m_core->topLevel();
    // Takes the screen the main window is on, so dialogs follow it in a setup with several
    // monitors. Without a screen a plain 800 by 600 area keeps the arithmetic below meaningful.
    QScreen *screen = topLevel ? topLevel->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // In docked mode dialogs are centred on the main window, otherwise on the screen. The limits
    // below use the screen area in both cases, since the main window may hang partly outside it.
    const QRect area = (m_workbench->uiMode() == DockedMode && topLevel) ? topLevel->frameGeometry() : avail;

    QRect result = rect;
    // QRect::right() is left plus width minus one. On an 800 by 600 area the centre is therefore
    // (399, 299), and a 400 by 300 dialog gets its top left corner at (200, 150).
    result.moveCenter(QPoint((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2));
    // Right and bottom are corrected before left and top, so that an oversized dialog keeps its
    // title bar and top left corner visible. On an 800 by 600 screen a 1000 by 700 dialog is first
    // centred at (-100, -50), moves to (-200, -100) to fit right and bottom, and ends at (0, 0).
    // In the reverse order it would stay at (-200, -100).
    if (result.bottom() > avail.bottom())
        result.moveBottom(avail.bottom());
    if (result.right() > avail.right())
        result.moveRight(avail.right());
    if (result.left() < avail.left())
        result.moveLeft(avail.left());
    if (result.top() < avail.top())
        result.moveTop(avail.top());
    return result;
}

// ---------------------------------------------------------------- recent projects

void QDesignerActions::updateRecentProjectActions()
{
    QStringList list = m_settings.recentFilesList();
    const qsizetype originalSize = list.size();
    int n = int(qMin<qsizetype>(list.size(), MaxRecentProjects));
    int i = 0;
    // A directory whose project file is gone is removed, and the index stays where it is, because
    // the next one has moved into its place. With A, B and C where B is missing, A fills entry 0,
    // B is removed, C becomes number 1 and fills entry 1, and the loop ends with n = 2. Working
    // out n again lets a directory beyond the limit move up into the menu.
    while (i < n) {
        const QString directory = list.at(i);
        if (QFileInfo::exists(directory + QStringLiteral("/zqrun.xml"))) {
            QAction *entry = m_recentEntries.at(i);
            // Takes the last separator of either kind, so "/work/pump" has it at index 5 and shows
            // as "pump". Without a separator both searches give -1 and the whole name is shown. A
            // directory stored with a separator at its end would show as empty text.
            const qsizetype slash = qMax(directory.lastIndexOf(QLatin1Char('/')), directory.lastIndexOf(QLatin1Char('\\')));
            entry->setText(directory.mid(slash + 1));
            // The icon text carries the full directory. openRecentProject() reads it back from
            // there, so it must not be shortened for display.
            entry->setIconText(directory);
            entry->setVisible(true);
            ++i;
        } else {
            list.removeAt(i);
            n = int(qMin<qsizetype>(list.size(), MaxRecentProjects));
        }
    }
    // Entries left over from a longer list are hidden; they keep their old texts until they are
    // needed again.
    for (int j = n; j < MaxRecentProjects; ++j)
        m_recentEntries.at(j)->setVisible(false);
    // The settings are written just when a directory was dropped, so an ordinary refresh leaves
    // them alone.
    if (list.size() != originalSize)
        m_settings.setRecentFilesList(list);
}

// Puts the directory at the front, so the list runs from the latest project to the oldest.
// Removing it first keeps it from appearing twice: adding C to A, B, C gives C, A, B. The
// comparison is by exact text, so callers should spell the same directory the same way each time.
void QDesignerActions::addRecentProject(const QString &directory)
{
    QStringList list = m_settings.recentFilesList();
    list.removeAll(directory);
    list.prepend(directory);
    while (list.size() > MaxRecentProjects)
        list.removeLast();
    // Stored before the menu is updated, because updateRecentProjectActions() reads the list from
    // the settings again.
    m_settings.setRecentFilesList(list);
    updateRecentProjectActions();
}

void QDesignerActions::clearRecentFiles()
{
    // With an empty list stored, the update below hides each entry of the pool; "Clear Menu"
    // itself stays visible.
    m_settings.setRecentFilesList(QStringList());
    updateRecentProjectActions();
}

// ---------------------------------------------------------------- screen files

bool QDesignerActions::openScreenFile(const QString &fileName)
{
    // A project file named on the command line or dropped opens its project.
    const QFileInfo info(fileName);
    // The name has to match exactly, case included, and must be a file and not a folder. Anything
    // else is treated as a screen.
    if (info.fileName() == QLatin1String("zqrun.xml") && info.isFile()) {
        // Needs to be a variable of its own, as openHmiProject() takes the directory by non-const
        // reference. The path is absolute and so does not depend on the working directory later
        // on.
        QString directory = info.absolutePath();
        return m_project->openHmiProject(directory);
    }
    return m_project->openScreenFile(fileName);
}

bool QDesignerActions::saveFormWindow(QDesignerFormWindowInterface *formWindow)
{
    return m_project->saveFormWindow(formWindow);
}

bool QDesignerActions::writeFormFile(QDesignerFormWindowInterface *formWindow, const QString &fileName)
{
    return m_project->writeFormFile(formWindow, fileName);
}

bool QDesignerActions::saveProjectWithScreens(const QList<QDesignerFormWindowInterface *> &screens)
{
    return m_project->saveProjectWithScreens(screens);
}

void QDesignerActions::saveForm() { m_project->saveForm(); }
void QDesignerActions::saveFormAs() { m_project->saveFormAs(); }
void QDesignerActions::slotOpenForm() { m_project->slotOpenForm(); }
void QDesignerActions::backupForms() { m_project->backupForms(); }

void QDesignerActions::viewCode()
{
}

// ---------------------------------------------------------------- project commands

void QDesignerActions::createHmiProject() { m_project->createHmiProject(); }
void QDesignerActions::openProject() { m_project->openProject(); }
// The directory is handed on by reference, so a change that ProjectActions makes to it reaches the
// caller.
bool QDesignerActions::openHmiProject(QString &directory) { return m_project->openHmiProject(directory); }
void QDesignerActions::modifyHmiProject() { m_project->modifyHmiProject(); }
void QDesignerActions::loadUpdateProject(QString &directory) { m_project->loadUpdateProject(directory); }
void QDesignerActions::reloadProject() { m_project->reloadProject(); }
void QDesignerActions::saveProject() { m_project->saveProject(); }

void QDesignerActions::openRecentProject()
{
    // sender() is set just while a signal is being delivered, so a direct call finds no entry and
    // does nothing. The directory comes from the icon text, where updateRecentProjectActions() put
    // it; the visible text holds just the last part of the path.
    if (auto *entry = qobject_cast<QAction *>(sender()))
        m_project->openRecentProjectDirectory(entry->iconText());
}

void QDesignerActions::showDesignerHelp()
{
    m_project->showHelpPage(AssistantClient::designerDocumentationUrl(0) + QStringLiteral("designer-manual.html"));
}

void QDesignerActions::showWhatsNew()
{
    m_project->showHelpPage(AssistantClient::qtDocumentationUrl(0) + QStringLiteral("qt4-designer.html"));
}

void QDesignerActions::aboutDesigner() { m_project->aboutDesigner(); }

void QDesignerActions::showWidgetSpecificHelp()
{
    auto *integration = qobject_cast<qdesigner_internal::QDesignerIntegration *>(m_core->integration());
    // The help identifier depends on the integration's current context. Without an integration of
    // this class, or with no identifier for the context, the general designer manual is opened
    // instead.
    const QString helpId = integration ? integration->contextHelpId() : QString();
    if (helpId.isEmpty()) {
        showDesignerHelp();
        return;
    }
    QString error;
    // The error text is filled in by the assistant client when it cannot show the page, and is
    // passed on to the user as it is.
    if (!m_assistantClient.activateIdentifier(helpId, &error))
        m_core->dialogGui()->message(dialogParent(), QDesignerDialogGuiInterface::OtherMessage, QMessageBox::Warning,
                                     tr("Assistant"), error, QMessageBox::Ok);
}

void QDesignerActions::helpRequested(const QString &manual, const QString &document)
{
    m_project->helpRequested(manual, document);
}

void QDesignerActions::showOfflineSim() { m_project->showOfflineSim(); }
void QDesignerActions::showLadderManager() { m_project->showLadderManager(); }
void QDesignerActions::showDebugManager() { m_project->showDebugManager(); }
void QDesignerActions::showZud2OziManager() { m_project->showZud2OziManager(); }
void QDesignerActions::showZqmonitorManager() { m_project->showZqmonitorManager(); }
void QDesignerActions::showclearproManager() { m_project->showclearproManager(); }

// ---------------------------------------------------------------- managers

void QDesignerActions::hmiScreenMgr() { m_project->hmiScreenMgr(); }
void QDesignerActions::showRtdbManager() { m_project->showRtdbManager(); }
void QDesignerActions::showRealManager() { m_project->showRealManager(); }
void QDesignerActions::showHistoryManager() { m_project->showHistoryManager(); }
void QDesignerActions::showAlarmManager() { m_project->showAlarmManager(); }
void QDesignerActions::showEquipmentManager() { m_project->showEquipmentManager(); }
void QDesignerActions::showExpansionManager() { m_project->showExpansionManager(); }
void QDesignerActions::showParamManager() { m_project->showParamManager(); }
void QDesignerActions::showPrinterManager() { m_project->showPrinterManager(); }
void QDesignerActions::showFunctionalManager() { m_project->showFunctionalManager(); }
void QDesignerActions::showRedundancyManager() { m_project->showRedundancyManager(); }
void QDesignerActions::showCompileManager() { m_project->showCompileManager(); }

// ---------------------------------------------------------------- transfer dialogs

template <class Dialog>
void QDesignerActions::runProjectDialog()
{
    // Works for a dialog class whose constructor takes the project and a parent widget. The dialog
    // lives on the stack for the length of exec(), and its result is not used. The commands that
    // lead here are in the tools group, which is disabled while no project is open.
    Dialog dialog(m_core->hmiProject(), dialogParent());
    dialog.exec();
}

void QDesignerActions::showOnlineManager() { runProjectDialog<Online>(); }
void QDesignerActions::showDownloadManager() { runProjectDialog<DownloadDialog>(); }
void QDesignerActions::showUpgradeManager() { runProjectDialog<UpgradeDialog>(); }
void QDesignerActions::showSplashManager() { runProjectDialog<SplashDialog>(); }
void QDesignerActions::showMonitoringManager() { runProjectDialog<MonitoringDialog>(); }
void QDesignerActions::showcorrectionManager() { runProjectDialog<TimeDialogForm>(); }

void QDesignerActions::showUploadManager()
{
    UploadDialog dialog(m_core->hmiProject(), dialogParent());
    // Not done through runProjectDialog(), because this dialog needs a connection. It has to be
    // made before exec(), which blocks until the dialog closes; loadUpdateProject() thus runs
    // while the dialog still exists if the signal comes during the upload.
    connect(&dialog, &UploadDialog::uploadFinished, this, &QDesignerActions::loadUpdateProject);
    dialog.exec();
}
