/*
 * Gives the parts of the shell one QObject through which they reach each other. Inline getters
 * hand out the core, command set, menus and docked window as plain pointers; form windows and tool
 * windows sit in two lists read by count and index. A new object begins in NeutralMode and
 * StateInitializing, and modeChanged carries a mode to whoever is connected. WindowPosition is the
 * small value type kept per widget in one hash, so that a place read from one kind of window can
 * be given to another.
 */
#ifndef QDESIGNER_WORKBENCH_H
#define QDESIGNER_WORKBENCH_H

#include "mainwindow.h"
#include "qdesigner_settings.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtCore/QRect>

#include <functional>

class QAction;
class QActionGroup;
class QCloseEvent;
class QDesignerActions;
class QDesignerDialogGuiInterface;
class QDesignerFormEditorInterface;
class QDesignerFormWindow;
class QDesignerFormWindowInterface;
class QDesignerFormWindowManagerInterface;
class QDesignerToolWindow;
class QDockWidget;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QToolBar;
class DockedMainWindow;
class ToolBarManager;

namespace qdesigner_internal {
class QDesignerIntegration;
}

// The directory last used by the file choosers of the designer.
QString lastOpenDirectory();
void setLastOpenDirectory(const QString &directory);
// Everything of the path up to and with its last "/"; empty without one.
QString directoryOfPath(const QString &path);

// Where a window was before a change of UI mode.
struct WindowPosition {
    // A default record means "not minimized, at 0,0". QHash::value() returns just that for a
    // widget without an entry, so test for the key where the difference matters.
    bool minimized = false;
    QPoint position;

    static WindowPosition fromTopLevel(const QWidget *widget, const QPoint &desktopCorner);
    // Dock widgets can be read but have no matching apply function; the two below serve top-level
    // windows and MDI sub-windows.
    static WindowPosition fromDockWidget(const QDockWidget *dock);
    static WindowPosition fromMdiSubWindow(const QMdiSubWindow *subWindow, const QPoint &mdiAreaOffset);

    void applyToTopLevel(QWidget *widget, const QPoint &desktopCorner) const;
    void applyToMdiSubWindow(QMdiSubWindow *subWindow, const QPoint &mdiAreaOffset) const;
};

// The centre of the designer's shell: the form-editor core, the command
// set and menu bar, the three tool windows, the open screen windows and the
// UI mode that arranges them.
class QDesignerWorkbench : public QObject
{
    Q_OBJECT
public:
    // state() hands these out as a plain int, so the numbers 0, 1 and 2 are what callers see, and
    // renumbering changes that.
    enum State { StateInitializing = 0, StateUp = 1, StateClosing = 2 };

    QDesignerWorkbench();
    ~QDesignerWorkbench() override;

    // Makes the message boxes and file choosers of the next workbench from
    // the start on (tests answer them); an empty function keeps the core's.
    using DialogGuiFactory = std::function<QDesignerDialogGuiInterface *()>;
    // Static because it has to be callable while no workbench exists yet.
    static void setDialogGuiFactory(DialogGuiFactory factory);

    // The getters return the members untested. The command set, the two menus and the docked main
    // window start out null, so a caller that runs early has to check them.
    QDesignerFormEditorInterface *core() const { return m_core; }
    QDesignerActions *designerActions() const { return m_actions; }
    UIMode uiMode() const { return m_mode; }
    int state() const { return m_state; }
    QDesignerFormWindowManagerInterface *formWindowManager() const;
    QMenuBar *menuBar() const { return m_menuBar; }
    QMenu *windowMenu() const { return m_windowMenu; }
    QMenu *toolBarMenu() const { return m_toolbarMenu; }
    DockedMainWindow *dockedMainWindow() const { return m_dockedMainWindow; }

    int formWindowCount() const { return int(m_formWindows.size()); }
    // The index must lie in 0 to formWindowCount() - 1, since QList::at() does not recover from a
    // bad one: two windows allow 0 and 1. Taking a window out of the list shifts the later ones
    // down, so a loop that removes windows should run from the end.
    QDesignerFormWindow *formWindow(int index) const { return m_formWindows.at(index); }
    int toolWindowCount() const { return int(m_toolWindows.size()); }
    QDesignerToolWindow *toolWindow(int index) const { return m_toolWindows.at(index); }
    QDesignerToolWindow *widgetBoxWindow() const;

    QDesignerFormWindow *openScreenWindow(const QString &fileName, QString &errorMessage);
    QDesignerFormWindow *findFormWindowByFileName(const QString &fileName) const;
    QDesignerFormWindow *formWindowOfEditor(const QWidget *editor) const;
    bool openFormFile(const QString &fileName);
    bool saveFormWindow(QDesignerFormWindowInterface *editor);
    void removeFormBackup(QDesignerFormWindowInterface *editor);

    // Closes the frame, or in docked mode its sub-window; false when refused.
    bool closeFormWindow(QDesignerFormWindow *frame);
    bool prepareToClose();
    void saveWindowSettings();

    QRect availableArea() const;
    QRect desktopArea() const;
    Qt::WindowFlags windowFlagsForMode() const;
    QWidget *magicalParent(const QWidget *widget) const;
    static int toolWindowMargin() { return 20; }

    bool isFormMinimized(const QDesignerFormWindow *frame) const;
    void setFormMinimized(QDesignerFormWindow *frame, bool minimized);

signals:
    void modeChanged(UIMode mode);
    void initialized();

public slots:
    void addFormWindow(QDesignerFormWindow *frame);
    void removeFormWindow(QDesignerFormWindow *frame);
    void bringAllToFront();
    void toggleFormMinimizationState();

private slots:
    void switchToNeutralMode();
    void switchToDockedMode();
    void switchToTopLevelMode();
    void initializeCorePlugins();
    void handleCloseEvent(QCloseEvent *event);
    void slotFormWindowActivated(QDesignerFormWindow *frame);
    void updateWindowMenu(QDesignerFormWindowInterface *editor);
    void formWindowActionTriggered(QAction *action);
    void adjustMDIFormPositions();
    void minimizationStateChanged(QDesignerFormWindowInterface *editor, bool minimized);
    void restoreUISettings();
    void slotFileDropped(const QString &fileName);
    void restoreUISettingsWhenIdle();

private:
    QDesignerFormWindow *loadScreenWindow(const QString &fileName, bool detectLineTermiantorMode,
                                          bool *uic3Converted, QString *errorMessage);
    QMdiSubWindow *mdiSubWindowOf(const QWidget *frame) const;

    QDockWidget *dockWidgetOf(const QWidget *widget) const;
    void fitFormToContainer(QDesignerFormWindow *frame, QWidget *mainContainer);
    void storeWindowGeometries(QDesignerAppSettings &settings);
    void rememberPositionsForModeSwitch();
    void moveProjectManagers(QWidget *from, QWidget *to);

    // This pointer, m_windowActions and m_menuBar have no initial value here, so the constructor
    // must set them before anything reads them. Initializers run in the order of declaration,
    // whatever order the constructor lists them in.
    QDesignerFormEditorInterface *m_core;
    qdesigner_internal::QDesignerIntegration *m_integration = nullptr;
    QDesignerActions *m_actions = nullptr;
    QActionGroup *m_windowActions;
    QMenu *m_windowMenu = nullptr;
    QMenuBar *m_menuBar;
    ToolBarManager *m_topLevelToolBarManager = nullptr;
    QList<QToolBar *> m_topLevelToolBars;
    UIMode m_mode = NeutralMode;
    // A QPointer turns null by itself when the window is destroyed, so dockedMainWindow() cannot
    // return a dangling pointer.
    QPointer<DockedMainWindow> m_dockedMainWindow;
    // These two lists hold plain pointers, which do not clear themselves: a window has to leave
    // its list before or when it is destroyed.
    QList<QDesignerToolWindow *> m_toolWindows;
    QList<QDesignerFormWindow *> m_formWindows;
    QMenu *m_toolbarMenu = nullptr;
    // Keyed by address, so an entry means nothing once its widget is gone.
    QHash<QWidget *, WindowPosition> m_positions;
    int m_state = StateInitializing;
};

#endif // QDESIGNER_WORKBENCH_H
