/*
 * Builds the docked shell window around a central MDI area and keeps its tool bars, docks and
 * saved layout together. The tool bars are created without a parent, added to the window and then
 * handed to the tool-bar manager, which registers their actions and fills the menu that shows or
 * hides them. Dropped files and activated forms travel outwards as signals of the window. The
 * layout is saved and restored under one shared version number, and the docks have to exist before
 * it is restored, since Qt matches saved state to docks and bars by object name.
 */
#include "mainwindow.h"

#include "qdesigner_actions.h"
#include "qdesigner_formwindow.h"
#include "qdesigner_settings.h"
#include "qdesigner_toolwindow.h"
#include "qdesigner_workbench.h"
#include "screenfit.h"
#include "toolbars/qttoolbardialog.h"
#include "toolbars/qttoolbarmanager.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include <algorithm>

// ---------------------------------------------------------------- MainWindowBase

MainWindowBase::MainWindowBase(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setWindowIcon(qApp->windowIcon());
}

QString MainWindowBase::mainWindowTitle()
{
    return tr("Quorivant industrial control software");
}

// Under the signal policy the base class is skipped, so a directly connected receiver settles the
// outcome through accept() or ignore() on the event. A close event starts out accepted, so the
// window closes if nobody answers. A queued connection would run after the event is gone.
void MainWindowBase::closeEvent(QCloseEvent *event)
{
    if (closePolicy == EmitCloseEventSignal) {
        emit closeEventReceived(event);
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindowBase::addToolBarActions(const QList<QAction *> &actions, QToolBar *toolBar)
{
    for (QAction *action : actions) {
        // A separator normally has no icon, so it is dropped here along with the text-only
        // actions.
        if (!action->icon().isNull())
            toolBar->addAction(action);
    }
}

QToolBar *MainWindowBase::createToolBar(const QString &title, const QString &objectName,
                                        const QList<QAction *> &actions)
{
    auto *toolBar = new QToolBar;
    // QMainWindow finds a bar in a saved state by this name; changing it orphans the position
    // users have stored.
    toolBar->setObjectName(objectName);
    // The title is more than a caption: ToolBarManager uses it as the category of the bar's
    // actions and as the sort key of the menu.
    toolBar->setWindowTitle(title);
    addToolBarActions(actions, toolBar);
    return toolBar;
}

QList<QToolBar *> MainWindowBase::createToolBars(const QDesignerActions *actions, bool singleToolBar)
{
    QList<QToolBar *> result;
    if (singleToolBar) {
        // The single bar leaves out the screen, manager and tool actions, which only the seven-bar
        // layout shows.
        const QList<QAction *> all = actions->projectActions()->actions() + actions->editActions()->actions()
            + actions->editModeActions()->actions() + actions->layoutActions()->actions();
        result.append(createToolBar(tr("Main"), QStringLiteral("mainToolBar"), all));
        return result;
    }
    // DockedMainWindow adds the bars in list order, so this sequence is the arrangement seen when
    // no saved state is restored.
    result.append(createToolBar(tr("Project"), QStringLiteral("projectToolBar"),
                                actions->projectActions()->actions()));
    result.append(createToolBar(tr("Window"), QStringLiteral("screenToolBar"),
                                actions->screenActions()->actions()));
    result.append(createToolBar(tr("Edit"), QStringLiteral("editToolBar"), actions->editActions()->actions()));
    result.append(createToolBar(tr("Tools"), QStringLiteral("toolsToolBar"),
                                actions->editModeActions()->actions()));
    result.append(createToolBar(tr("Form"), QStringLiteral("formToolBar"), actions->layoutActions()->actions()));
    result.append(createToolBar(tr("Manager"), QStringLiteral("configureToolBar"),
                                actions->managerActions()->actions()));
    result.append(createToolBar(tr("Tool"), QStringLiteral("toolToolBar"), actions->toolActions()->actions()));
    return result;
}

// ---------------------------------------------------------------- ToolBarManager

ToolBarManager::ToolBarManager(QMainWindow *mainWindow, QWidget *parentWidget, QMenu *toolBarMenu,
                               const QDesignerActions *actions, const QList<QToolBar *> &toolBars,
                               const QList<QDesignerToolWindow *> &toolWindows)
    : QObject(parentWidget)
    , m_mainWindow(mainWindow)
    , m_parentWidget(parentWidget)
    , m_toolBarMenu(toolBarMenu)
    , m_manager(new QtToolBarManager(this))
    , m_configureAction(new QAction(tr("Configure Toolbars..."), this))
    , m_toolBars(toolBars)
{
    // On macOS, Qt may move an entry whose text begins like "Config" into the application menu;
    // NoRole keeps it in the tool-bar menu.
    m_configureAction->setMenuRole(QAction::NoRole);
    m_configureAction->setObjectName(QStringLiteral("__qt_configure_tool_bars_action"));
    connect(m_configureAction, &QAction::triggered, this, &ToolBarManager::configureToolBars);

    m_manager->setHostWindow(m_mainWindow);
    for (QToolBar *toolBar : std::as_const(m_toolBars)) {
        const QString category = toolBar->windowTitle();
        m_manager->registerToolBar(toolBar, category);
        // The actions are read back from the bar, so those left out for want of an icon are not
        // registered by this loop.
        const QList<QAction *> onBar = toolBar->actions();
        for (QAction *action : onBar)
            m_manager->registerAction(action, category);
    }
    // The source text equals the title of the screen tool bar, so when the translations agree both
    // groups of actions share one category.
    const QString windowCategory = tr("Window");
    const QList<QAction *> windowActions = actions->windowActions()->actions();
    for (QAction *action : windowActions)
        m_manager->registerAction(action, windowCategory);
    const QString helpCategory = tr("Help");
    const QList<QAction *> helpActions = actions->helpActions()->actions();
    for (QAction *action : helpActions)
        m_manager->registerAction(action, helpCategory);
    const QString dockCategory = tr("Dock views");
    for (QDesignerToolWindow *toolWindow : toolWindows) {
        // A tool window may have no action; it is then passed over.
        if (QAction *action = toolWindow->action())
            m_manager->registerAction(action, dockCategory);
    }
    m_manager->registerAction(m_configureAction, tr("Toolbars"));
    // Without this call the menu would stay unfilled until the configuration dialog had been run
    // once.
    updateToolBarMenu();
}

QByteArray ToolBarManager::saveState(int version) const
{
    return m_manager->saveState(version);
}

bool ToolBarManager::restoreState(const QByteArray &state, int version)
{
    return m_manager->restoreState(state, version);
}

void ToolBarManager::configureToolBars()
{
    QtToolBarDialog dialog(m_parentWidget);
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog.setManager(m_manager);
    // exec() blocks until the dialog closes, and the menu is rebuilt whichever way that happens,
    // as the result is not read.
    dialog.exec();
    updateToolBarMenu();
}

void ToolBarManager::updateToolBarMenu()
{
    // Sorts by code unit, not by locale. The untranslated titles Project, Window, Edit, Tools,
    // Form, Manager, Tool become Edit, Form, Manager, Project, Tool, Tools, Window; bars with
    // equal titles keep their order.
    std::stable_sort(m_toolBars.begin(), m_toolBars.end(), [](const QToolBar *a, const QToolBar *b) {
        return a->windowTitle() < b->windowTitle();
    });
    // The guarded pointer is null when no menu was given or the menu has been deleted since.
    if (!m_toolBarMenu)
        return;
    // clear() deletes only actions the menu owns. The toggle actions belong to their bars and the
    // configure action to this object, so they survive and can be added again.
    m_toolBarMenu->clear();
    for (QToolBar *toolBar : std::as_const(m_toolBars))
        m_toolBarMenu->addAction(toolBar->toggleViewAction());
    m_toolBarMenu->addAction(m_configureAction);
}

// ---------------------------------------------------------------- DockedMdiArea

DockedMdiArea::DockedMdiArea(const QString &fileSuffix, QWidget *parent)
    : QMdiArea(parent)
    , m_fileSuffix(fileSuffix)
{
    setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QStringList DockedMdiArea::droppedFiles(const QMimeData *data) const
{
    QStringList files;
    if (!data || !data->hasFormat(QStringLiteral("text/uri-list")))
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl &url : urls) {
        // toLocalFile() is empty for a URL that is not a local file, which drops web links. The
        // suffix must match in case too: with ".abc", "/a/b.abc" passes and "/a/b.ABC" does not.
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && path.endsWith(m_fileSuffix, Qt::CaseSensitive))
            files.append(path);
    }
    return files;
}

bool DockedMdiArea::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *e = static_cast<QDragEnterEvent *>(event);
        // One matching file is enough to accept the drag; a drag without any goes on to the base
        // class.
        if (!droppedFiles(e->mimeData()).isEmpty()) {
            e->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        const QStringList files = droppedFiles(e->mimeData());
        // Emits once per matching file: of three dropped files with one foreign suffix, two are
        // announced and the third is ignored.
        for (const QString &file : files)
            emit fileDropped(file);
        e->acceptProposedAction();
        return true;
    }
    default:
        break;
    }
    return QMdiArea::event(event);
}

// ---------------------------------------------------------------- DockedMainWindow

DockedMainWindow::DockedMainWindow(QDesignerWorkbench *workbench, QMenu *toolBarMenu,
                                   const QList<QDesignerToolWindow *> &toolWindows)
    : MainWindowBase(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("MDIWindow"));
    setWindowTitle(mainWindowTitle());

    const QList<QToolBar *> toolBars = createToolBars(workbench->designerActions(), false);
    // addToolBar() makes the window the parent of each bar, which had no owner until now.
    for (QToolBar *toolBar : toolBars)
        addToolBar(toolBar);

    auto *area = new DockedMdiArea(screenFileSuffix());
    connect(area, &DockedMdiArea::fileDropped, this, &DockedMainWindow::fileDropped);
    connect(area, &QMdiArea::subWindowActivated, this, &DockedMainWindow::slotSubWindowActivated);
    // Has to come before any use of mdiArea(), which reads the central widget back.
    setCentralWidget(area);

    // The first call creates the status bar; the returned pointer is not needed.
    statusBar();

    m_toolBarManager = new ToolBarManager(this, this, toolBarMenu, workbench->designerActions(), toolBars,
                                          toolWindows);
}

// Child widgets are deleted by the base destructors, after this body has run and the derived part
// is gone, so the slot must be cut off here.
DockedMainWindow::~DockedMainWindow()
{
    // The area activates its remaining sub-windows while it is taken down.
    disconnect(mdiArea(), nullptr, this, nullptr);
}

DockedMdiArea *DockedMainWindow::mdiArea() const
{
    // The unchecked cast holds because the constructor installs a DockedMdiArea; giving the window
    // another central widget type would break it.
    return static_cast<DockedMdiArea *>(centralWidget());
}

void DockedMainWindow::slotSubWindowActivated(QMdiSubWindow *subWindow)
{
    // Qt sends null when no sub-window is active any more; the last form announced then stays the
    // last one.
    if (!subWindow)
        return;
    auto *frame = qobject_cast<QDesignerFormWindow *>(subWindow->widget());
    if (!frame)
        return;
    emit formWindowActivated(frame);
    // Receivers of the signal may have moved the activation; asking again leaves this sub-window
    // the active one.
    mdiArea()->setActiveSubWindow(subWindow);
}

// A closeShortcut other than the platform's standard Close key leaves the system menu untouched,
// because the close entry of a QMdiSubWindow uses the standard key and cannot clash.
QMdiSubWindow *DockedMainWindow::addFormSubWindow(QWidget *widget, Qt::WindowFlags flags,
                                                  const QKeySequence &closeShortcut)
{
    QMdiSubWindow *subWindow = mdiArea()->addSubWindow(widget, flags);
    // The sub-window's own close entry would steal the designer's Close key
    // from the other windows: let it answer only while it has the focus.
    if (closeShortcut == QKeySequence(QKeySequence::Close)) {
        if (QMenu *systemMenu = subWindow->systemMenu()) {
            const QList<QAction *> entries = systemMenu->actions();
            for (QAction *action : entries) {
                if (action->shortcut() == closeShortcut) {
                    action->setShortcutContext(Qt::WidgetShortcut);
                    break;
                }
            }
        }
    }
    return subWindow;
}

// The result keeps the order of the tool windows, and restoreLayout() relies on it when it picks
// docks by index.
QList<QDockWidget *> DockedMainWindow::dockToolWindows(const QList<QDesignerToolWindow *> &toolWindows)
{
    QList<QDockWidget *> docks;
    for (QDesignerToolWindow *toolWindow : toolWindows) {
        auto *dock = new QDockWidget;
        // Derived from the tool window's object name, which must therefore be set, unique and
        // stable for the saved state to find the dock.
        dock->setObjectName(toolWindow->objectName() + QStringLiteral("_dock"));
        dock->setWindowTitle(toolWindow->windowTitle());
        addDockWidget(toolWindow->dockWidgetArea(), dock);
        // The dock becomes the parent of the tool window, so deleting the dock deletes the tool
        // window as well.
        dock->setWidget(toolWindow);
        docks.append(dock);
    }
    return docks;
}

void DockedMainWindow::saveLayout(QDesignerAppSettings &settings) const
{
    // The tool-bar manager's state is stored apart from QMainWindow's own, and both carry
    // layoutVersion(); raising that number invalidates the two together.
    settings.setToolBarsState(DockedMode, m_toolBarManager->saveState(layoutVersion()));
    settings.saveWidgetGeometry(this);
    settings.setMainWindowState(DockedMode, saveState(layoutVersion()));
}

void DockedMainWindow::restoreLayout(const QDesignerAppSettings &settings, const QList<QDockWidget *> &docks,
                                     const QRect &desktopArea)
{
    // The manager goes first, so that the window state below is applied to the bars as it has left
    // them.
    m_toolBarManager->restoreState(settings.toolBarsState(DockedMode), layoutVersion());
    // Only the origin of the desktop area is passed on; its size is replaced by the largest a
    // widget can have.
    settings.restoreWidgetGeometry(this, QRect(desktopArea.topLeft(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)));
    const QByteArray state = settings.mainWindowState(DockedMode);
    // The fallback applies when nothing was saved or the state is refused: were layoutVersion()
    // raised to 7, a state saved under 6 would fail here. It stacks the second and third docks as
    // tabs, hence the need for at least three.
    if ((state.isEmpty() || !restoreState(state, layoutVersion())) && docks.size() >= 3)
        tabifyDockWidget(docks.at(1), docks.at(2));
    // Docks and tool bars that float come back within the screen.
    toolwindows::keepFloatingWithinScreen(this);
}
