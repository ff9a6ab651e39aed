#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMdiArea>

class QAction;
class QActionGroup;
class QCloseEvent;
class QDesignerActions;
class QDesignerAppSettings;
class QDesignerFormWindow;
class QDesignerToolWindow;
class QDesignerWorkbench;
class QDockWidget;
class QMdiSubWindow;
class QMenu;
class QMimeData;
class QToolBar;
class QtToolBarManager;

// Base of the docked main window and of the tool windows. With close
// policy 1 a close request is handed on through closeEventReceived() and
// the receiver decides; with 0 the window closes as usual.
class MainWindowBase : public QMainWindow
{
    Q_OBJECT
public:
    enum CloseEventPolicy { AcceptCloseEvents = 0, EmitCloseEventSignal = 1 };

    explicit MainWindowBase(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Window);

    int closePolicy = AcceptCloseEvents;

    static QString mainWindowTitle();
    // The version of every saved main-window and tool-bar state.
    static int layoutVersion() { return 6; }

    // A new tool bar without parent holding the actions that have an icon.
    static QToolBar *createToolBar(const QString &title, const QString &objectName,
                                   const QList<QAction *> &actions);
    static void addToolBarActions(const QList<QAction *> &actions, QToolBar *toolBar);
    // The shell's tool bars, without parent: seven of them, or one "Main"
    // tool bar when `singleToolBar` is set.
    static QList<QToolBar *> createToolBars(const QDesignerActions *actions, bool singleToolBar);

signals:
    void closeEventReceived(QCloseEvent *event);

protected:
    void closeEvent(QCloseEvent *event) override;
};

// Owner of the "Toolbars" menu and of the "Configure Toolbars..." command;
// the tool bars themselves belong to the main window.
class ToolBarManager : public QObject
{
    Q_OBJECT
public:
    ToolBarManager(QMainWindow *mainWindow, QWidget *parentWidget, QMenu *toolBarMenu,
                   const QDesignerActions *actions, const QList<QToolBar *> &toolBars,
                   const QList<QDesignerToolWindow *> &toolWindows);

    QByteArray saveState(int version = 0) const;
    bool restoreState(const QByteArray &state, int version = 0);

    QAction *configureAction() const { return m_configureAction; }
    QtToolBarManager *framework() const { return m_manager; }

private slots:
    void configureToolBars();
    void updateToolBarMenu();

private:
    QMainWindow *m_mainWindow;
    QWidget *m_parentWidget;
    QPointer<QMenu> m_toolBarMenu;
    QtToolBarManager *m_manager;
    QAction *m_configureAction;
    QList<QToolBar *> m_toolBars;
};

// The MDI area of the docked main window; opens screen files dropped on it.
class DockedMdiArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit DockedMdiArea(const QString &fileSuffix, QWidget *parent = nullptr);

    // The local paths of the data that end with the suffix, in URL order.
    QStringList droppedFiles(const QMimeData *data) const;

signals:
    void fileDropped(const QString &fileName);

protected:
    bool event(QEvent *event) override;

private:
    const QString m_fileSuffix;
};

// The main window of docked mode: tool windows in dock widgets around an
// MDI area holding the screens, tool bars on top and a status bar.
class DockedMainWindow : public MainWindowBase
{
    Q_OBJECT
public:
    DockedMainWindow(QDesignerWorkbench *workbench, QMenu *toolBarMenu,
                     const QList<QDesignerToolWindow *> &toolWindows);
    ~DockedMainWindow() override;

    DockedMdiArea *mdiArea() const;
    ToolBarManager *toolBarManager() const { return m_toolBarManager; }

    QMdiSubWindow *addFormSubWindow(QWidget *widget, Qt::WindowFlags flags, const QKeySequence &closeShortcut);
    QList<QDockWidget *> dockToolWindows(const QList<QDesignerToolWindow *> &toolWindows);

    void saveLayout(QDesignerAppSettings &settings) const;
    void restoreLayout(const QDesignerAppSettings &settings, const QList<QDockWidget *> &docks,
                       const QRect &desktopArea);

signals:
    void fileDropped(const QString &fileName);
    void formWindowActivated(QDesignerFormWindow *formWindow);

private slots:
    void slotSubWindowActivated(QMdiSubWindow *subWindow);

private:
    ToolBarManager *m_toolBarManager = nullptr;
};

#endif // MAINWINDOW_H
