/*
 * Runs the designer's main program object: it builds the core, menus and tool windows, opens and
 * closes screen windows, and arranges them in one of two UI modes. Docked mode puts everything
 * into one main window with an MDI area; top-level mode makes the widget box the main window and
 * the others its child windows. A change of mode passes through a neutral state in which the
 * windows have no parent, so that the old main window can be deleted without them. m_mode decides
 * how geometry, parents and minimising are handled, so it must be set before the helpers that read
 * it are called.
 */
#include "qdesigner_workbench.h"

#include "mainwindow.h"
#include "qdesigner.h"
#include "qdesigner_actions.h"
#include "qdesigner_formwindow.h"
#include "qdesigner_toolwindow.h"
#include "workbenchprojecthost.h"
#include "fonts/appfontdialog.h"
#include "options/qdesigner_appearanceoptions.h"
#include "formwindowbase.h"
#include "installation.h"
#include "projectmanagers.h"
#include "qdesigner_components.h"
#include "qdesigner_integration.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformeditorplugininterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignermetadatabaseinterface.h"
#include "pluginmanager.h"
#include "qhmiproject.h"
#include "screenfit.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPluginLoader>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QScreen>
#include <QtGui/QActionGroup>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolBar>

// ---------------------------------------------------------------- last directory

static QString &lastDirectory()
{
    // Built on first use, so it is ready whichever caller comes first, and shared by the getter
    // and the setter.
    static QString directory;
    return directory;
}

QString lastOpenDirectory()
{
    return lastDirectory();
}

void setLastOpenDirectory(const QString &directory)
{
    lastDirectory() = directory;
}

QString directoryOfPath(const QString &path)
{
    return transfer::directoryOfPath(path);
}

// ---------------------------------------------------------------- WindowPosition

WindowPosition WindowPosition::fromTopLevel(const QWidget *widget, const QPoint &desktopCorner)
{
    const QWidget *window = widget->window();
    // Stored relative to the desktop corner, so that a panel at the screen edge does not count:
    // with the corner at (0, 25), a window at (100, 125) is kept as (100, 100).
    return { window->isMinimized(), window->pos() - desktopCorner };
}

WindowPosition WindowPosition::fromDockWidget(const QDockWidget *dock)
{
    return { dock->isMinimized(), dock->pos() };
}

WindowPosition WindowPosition::fromMdiSubWindow(const QMdiSubWindow *subWindow, const QPoint &mdiAreaOffset)
{
    // A sub-window is shaded where a top-level window is minimised. Its position is relative to
    // the MDI area, so the area's offset is added: (30, 40) with offset (250, 80) becomes (280,
    // 120), and applyToMdiSubWindow() subtracts it again.
    return { subWindow->isShaded(), subWindow->pos() + mdiAreaOffset };
}

void WindowPosition::applyToTopLevel(QWidget *widget, const QPoint &desktopCorner) const
{
    widget->window()->move(position + desktopCorner);
    if (minimized)
        widget->showMinimized();
    else
        widget->show();
}

void WindowPosition::applyToMdiSubWindow(QMdiSubWindow *subWindow, const QPoint &mdiAreaOffset) const
{
    // A position taken from a top-level window can lie left of or above the MDI area. With offset
    // (250, 80), a stored (100, 50) would give (-150, -30) and is set to (0, 0) instead.
    subWindow->move(qMax(0, position.x() - mdiAreaOffset.x()), qMax(0, position.y() - mdiAreaOffset.y()));
    // The size of title bar and borders, added so that the inner widget keeps its own size: a
    // sub-window of 420 x 330 with contents of 400 x 300 has a decoration of 20 x 30.
    const QSize decoration = subWindow->size() - subWindow->contentsRect().size();
    if (QWidget *widget = subWindow->widget())
        subWindow->resize(widget->size() + decoration);
    subWindow->show();
    if (minimized)
        subWindow->showShaded();
}

// ---------------------------------------------------------------- construction

static QDesignerWorkbench::DialogGuiFactory &dialogGuiFactory()
{
    static QDesignerWorkbench::DialogGuiFactory factory;
    return factory;
}

void QDesignerWorkbench::setDialogGuiFactory(DialogGuiFactory factory)
{
    // Has an effect on workbenches constructed afterwards, since the constructor is where the
    // factory is called.
    dialogGuiFactory() = std::move(factory);
}

QDesignerWorkbench::QDesignerWorkbench()
    : QObject(nullptr)
    , m_core(QDesignerComponents::createFormEditor(this))
    , m_windowActions(new QActionGroup(this))
    , m_menuBar(new QMenuBar)
{
    if (dialogGuiFactory())
        m_core->setDialogGui(dialogGuiFactory()());
    // The managers' messages go through the core's dialog services also
    // before a project is open.
    QHmiProject::m_core = m_core;
    QDesignerComponents::createTaskMenu(m_core, this);
    initializeCorePlugins();
    QDesignerComponents::initializePlugins(m_core);

    // Created after the core and its plugins, and before the menus, which take their entries from
    // its action groups.
    m_actions = new QDesignerActions(this);

    m_windowActions->setExclusive(true);
    connect(m_windowActions, &QActionGroup::triggered, this, &QDesignerWorkbench::formWindowActionTriggered);

    const auto addMenu = [this](const char *title, QActionGroup *group) {
        // The titles are marked with QT_TR_NOOP at the calls and translated here.
        QMenu *menu = m_menuBar->addMenu(tr(title));
        if (group)
            menu->addActions(group->actions());
        return menu;
    };
    addMenu(QT_TR_NOOP("&Project"), m_actions->projectActions());
    addMenu(QT_TR_NOOP("&Window"), m_actions->screenActions());
    QMenu *editMenu = addMenu(QT_TR_NOOP("&Edit"), m_actions->editActions());
    editMenu->addSeparator();
    editMenu->addActions(m_actions->editModeActions()->actions());
    addMenu(QT_TR_NOOP("&Layout"), m_actions->layoutActions());
    QMenu *viewMenu = addMenu(QT_TR_NOOP("&View"), nullptr);
    addMenu(QT_TR_NOOP("&Manager"), m_actions->managerActions());
    addMenu(QT_TR_NOOP("&Tools"), m_actions->toolActions());
    m_windowMenu = addMenu(QT_TR_NOOP("&Window"), m_actions->windowActions());
    addMenu(QT_TR_NOOP("&Help"), m_actions->helpActions());

    auto *viewActions = new QActionGroup(this);
    // The tool windows are shown and hidden independently, so several entries may be checked at
    // once, unlike the screen entries in m_windowActions.
    viewActions->setExclusive(false);
    // The loop follows the enum, which puts the widget box first in m_toolWindows.
    // widgetBoxWindow() depends on that order.
    for (int kind = QDesignerToolWindow::WidgetBox; kind <= QDesignerToolWindow::PropertyEditor; ++kind) {
        QDesignerToolWindow *toolWindow = QDesignerToolWindow::createToolWindow(kind, this);
        m_toolWindows.append(toolWindow);
        if (QAction *action = toolWindow->action()) {
            viewMenu->addAction(action);
            viewActions->addAction(action);
        }
        // In top-level mode the widget box is the main window, and closing it means leaving the
        // designer. The docked main window gets the same connection when it is created.
        if (kind == QDesignerToolWindow::WidgetBox)
            connect(toolWindow, &MainWindowBase::closeEventReceived, this, &QDesignerWorkbench::handleCloseEvent);
    }

    // Comes after the tool windows, whose constructors have registered the widget box, object
    // inspector and property editor with the core.
    m_integration = new qdesigner_internal::QDesignerIntegration(m_core, this);
    connect(m_integration, &qdesigner_internal::QDesignerIntegration::helpRequested, m_actions,
            &QDesignerActions::helpRequested);

    viewMenu->addSeparator();
    m_toolbarMenu = viewMenu->addMenu(tr("Toolbars"));

    emit initialized();

    connect(m_core->formWindowManager(), &QDesignerFormWindowManagerInterface::activeFormWindowChanged, this,
            &QDesignerWorkbench::updateWindowMenu);

    auto *appearancePage = new QDesignerAppearanceOptionsPage(m_core);
    connect(appearancePage, &QDesignerAppearanceOptionsPage::settingsChangedDelayed, this,
            &QDesignerWorkbench::restoreUISettingsWhenIdle);
    QList<QDesignerOptionsPageInterface *> pages = m_core->optionsPages();
    // Placed in front of the pages the core already has; setOptionsPages() then takes the combined
    // list.
    pages.prepend(appearancePage);
    m_core->setOptionsPages(pages);

    // The first arrangement runs before m_state becomes StateUp. It also sets the core's top-level
    // window, which registerProjectManagers() below receives as parent.
    restoreUISettings();
    AppFontWidget::restore(m_core->settingsManager(), QStringLiteral("AppFonts"));
    m_state = StateUp;

    // The file choosers of the transfer dialogs share the designer's last
    // directory.
    transfer::setLastOpenDirectoryHooks(&::lastOpenDirectory, &::setLastOpenDirectory);
    registerProjectManagers(m_core->topLevel(), m_actions->projectHost());
}

QDesignerWorkbench::~QDesignerWorkbench()
{
    // The frames must not call back into a half-destroyed workbench.
    const QList<QPointer<QDesignerFormWindow>> frames(m_formWindows.cbegin(), m_formWindows.cend());
    m_formWindows.clear();
    // Taken off the main window so that it is not deleted together with it; it is deleted on its
    // own further down.
    m_menuBar->setParent(nullptr);
    switch (m_mode) {
    case NeutralMode:
    case DockedMode:
        qDeleteAll(m_toolWindows);
        break;
    case TopLevelMode:
        // The other tool windows are children of the widget box in this mode (see magicalParent())
        // and are deleted with it. In the other two modes they are deleted one by one.
        delete widgetBoxWindow();
        break;
    }
    m_toolWindows.clear();
    for (const QPointer<QDesignerFormWindow> &frame : frames) {
        // Frames with a parent are deleted by that parent. The QPointer turns null for those that
        // have already gone with the widget box.
        if (frame && !frame->parent())
            delete frame.data();
    }
    delete m_dockedMainWindow.data();
    qDeleteAll(m_topLevelToolBars);
    delete m_menuBar;
    // Cleared just when it still refers to this core, so that another workbench's core stays in
    // place.
    if (QHmiProject::m_core == m_core)
        QHmiProject::m_core = nullptr;
}

void QDesignerWorkbench::initializeCorePlugins()
{
    QObjectList instances = QPluginLoader::staticInstances();
    if (m_core->pluginManager())
        instances += m_core->pluginManager()->instances();
    for (QObject *object : std::as_const(instances)) {
        if (auto *plugin = qobject_cast<QDesignerFormEditorPluginInterface *>(object)) {
            // The same plugin may have been initialised earlier, and a second initialize() is
            // avoided.
            if (!plugin->isInitialized())
                plugin->initialize(m_core);
        }
    }
}

QDesignerFormWindowManagerInterface *QDesignerWorkbench::formWindowManager() const
{
    return m_core->formWindowManager();
}

QDesignerToolWindow *QDesignerWorkbench::widgetBoxWindow() const
{
    // The constructor appends the widget box first. The list is empty before that and again during
    // destruction, which gives null.
    return m_toolWindows.isEmpty() ? nullptr : m_toolWindows.first();
}

// ---------------------------------------------------------------- screen windows

void QDesignerWorkbench::addFormWindow(QDesignerFormWindow *frame)
{
    m_formWindows.append(frame);
    m_actions->setWindowListSeparatorVisible(true);
    if (QAction *action = frame->action()) {
        m_windowActions->addAction(action);
        m_windowMenu->addAction(action);
        // The group is exclusive, so checking the new entry unchecks the one of the previous
        // screen.
        action->setChecked(true);
    }
    m_actions->minimizeAction()->setEnabled(true);
    m_actions->minimizeAction()->setChecked(false);
    connect(frame, &QDesignerFormWindow::minimizationStateChanged, this,
            &QDesignerWorkbench::minimizationStateChanged);
    // Triggered, not just checked, so that the handlers of the action run: a new screen starts in
    // widget editing whatever mode was in use before.
    m_actions->editWidgetsAction()->trigger();
}

// Takes the screen out of the list, the menus and the backup list, but leaves the frame itself
// alive; deleting it is up to the caller. The editor may already be gone, so it is tested before
// use.
void QDesignerWorkbench::removeFormWindow(QDesignerFormWindow *frame)
{
    QDesignerFormWindowInterface *editor = frame->editor();
    const bool hadContainer = editor && editor->mainContainer();
    if (editor)
        removeFormBackup(editor);
    const qsizetype index = m_formWindows.indexOf(frame);
    if (index >= 0)
        m_formWindows.removeAt(index);
    if (QAction *action = frame->action()) {
        m_windowActions->removeAction(action);
        if (m_windowMenu)
            m_windowMenu->removeAction(action);
    }
    if (m_formWindows.isEmpty()) {
        m_actions->setWindowListSeparatorVisible(false);
        if (hadContainer && m_state == StateUp && QDesignerAppSettings(m_core).showNewFormOnStartup())
            QTimer::singleShot(200, m_actions, &QDesignerActions::createForm);
    }
}

QDesignerFormWindow *QDesignerWorkbench::findFormWindowByFileName(const QString &fileName) const
{
    for (QDesignerFormWindow *frame : m_formWindows) {
        // Names are compared as plain text, so a file is found under the same spelling that its
        // editor holds.
        if (frame->editor() && frame->editor()->fileName() == fileName)
            return frame;
    }
    return nullptr;
}

QDesignerFormWindow *QDesignerWorkbench::formWindowOfEditor(const QWidget *editor) const
{
    for (QDesignerFormWindow *frame : m_formWindows) {
        if (frame->editor() == editor)
            return frame;
    }
    return nullptr;
}

bool QDesignerWorkbench::openFormFile(const QString &fileName)
{
    return m_actions->openScreenFile(fileName);
}

void QDesignerWorkbench::slotFileDropped(const QString &fileName)
{
    openFormFile(fileName);
}

bool QDesignerWorkbench::saveFormWindow(QDesignerFormWindowInterface *editor)
{
    return m_actions->saveFormWindow(editor);
}

void QDesignerWorkbench::removeFormBackup(QDesignerFormWindowInterface *editor)
{
    // The key must be formed as it was when the backup was entered: the native file name, or the
    // window title of the surrounding frame for a screen that has no file yet.
    QString key = QDir::toNativeSeparators(editor->fileName());
    if (key.isEmpty() && editor->parentWidget())
        key = editor->parentWidget()->windowTitle();
    QDesignerAppSettings settings(m_core);
    QMap<QString, QString> backups = settings.backupFileList();
    // remove() returns the number of entries taken out, so the list is written back just when it
    // changed.
    if (backups.remove(key))
        settings.setBackupFileList(backups);
}

// The line terminator of a screen file: CR LF unless its first line ends
// with a bare line feed.
static qdesigner_internal::FormWindowBase::LineTerminatorMode lineTerminatorOf(const QString &fileName,
                                                                              bool detect)
{
    using Base = qdesigner_internal::FormWindowBase;
    if (!detect)
        return Base::CRLFLineTerminator;
    QFile file(fileName);
    // A file that cannot be opened gives the default here; loadScreenWindow() opens it again and
    // reports the failure.
    if (!file.open(QIODevice::ReadOnly))
        return Base::CRLFLineTerminator;
    const QString firstLine = QString::fromUtf8(file.readLine());
    const qsizetype lf = firstLine.indexOf(QLatin1Char('\n'));
    if (lf < 0)
        return Base::CRLFLineTerminator;
    // Also keeps the index below from becoming -1.
    if (lf == 0)
        return Base::LFLineTerminator;
    // The file was opened without the Text flag, so a carriage return is still present. "<ui>"
    // followed by CR LF has its line feed at 5 and the carriage return at 4, which gives CRLF;
    // without the CR the character at 3 is '>' and the result is LF.
    return firstLine.at(lf - 1) == QLatin1Char('\r') ? Base::CRLFLineTerminator : Base::LFLineTerminator;
}

// Opens a screen without showing it for the first time; openScreenWindow() does that. The frame is
// registered and placed before its contents are judged, so a failed load has to undo both. On
// failure the result is null and errorMessage is filled; fileNameMissing is written just for a
// newly loaded screen.
QDesignerFormWindow *QDesignerWorkbench::loadScreenWindow(const QString &fileName, bool detectLineTermiantorMode,
                                                          bool *fileNameMissing, QString *errorMessage)
{
    // A file that is open already is activated and not read again, so its unsaved changes stay.
    if (QDesignerFormWindow *existing = findFormWindowByFileName(fileName)) {
        formWindowManager()->setActiveFormWindow(existing->editor());
        return existing;
    }
    // Determined before the file is opened below, because the Text flag turns CR LF into a bare
    // line feed while reading and hides the difference.
    const auto mode = lineTerminatorOf(fileName, detectLineTermiantorMode);

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *errorMessage = tr("The file <b>%1</b> could not be opened.").arg(file.fileName().toHtmlEscaped());
        return nullptr;
    }

    // Without an editor passed in, the frame obtains a new one from the form window manager.
    auto *frame = new QDesignerFormWindow(nullptr, this);
    addFormWindow(frame);
    QDesignerFormWindowInterface *editor = frame->editor();
    editor->setFileName(fileName);
    editor->setContents(&file);
    if (auto *base = qobject_cast<qdesigner_internal::FormWindowBase *>(editor))
        base->setLineTerminatorMode(mode);

    switch (m_mode) {
    case TopLevelMode: {
        const QRect geometry = frame->defaultGeometry();
        frame->setAttribute(Qt::WA_DeleteOnClose, true);
        frame->setParent(magicalParent(frame), windowFlagsForMode());
        frame->resize(geometry.size());
        const QRect area = availableArea();
        const QPoint areaCentre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
        const QRect placed(QPoint(0, 0), geometry.size());
        const QPoint frameCentre((placed.left() + placed.right()) / 2, (placed.top() + placed.bottom()) / 2);
        // Centres the frame in the area. For an area of 1920 x 1040 at (0, 0) and a frame of 400 x
        // 300 the centres are (959, 519) and (199, 149), so the frame moves to (760, 370).
        frame->move(areaCentre - frameCentre);
        break;
    }
    case DockedMode: {
        QMdiSubWindow *subWindow = m_dockedMainWindow->addFormSubWindow(frame, windowFlagsForMode(),
                                                                        m_actions->closeFormAction()->shortcut());
        m_dockedMainWindow->mdiArea()->setActiveSubWindow(subWindow);
        break;
    }
    case NeutralMode:
        break;
    }

    // The main container exists once the contents were understood; its absence is the sign of a
    // file that is no valid screen.
    if (QWidget *container = editor->mainContainer()) {
        *fileNameMissing = editor->fileName().isEmpty();
        // Filling the form must not count as a change by the user, or closing an untouched screen
        // would ask to save it.
        editor->setDirty(false);
        fitFormToContainer(frame, container);
        formWindowManager()->setActiveFormWindow(editor);
        return frame;
    }

    // Undoes the registration in the workbench, the form window manager and the meta database
    // while the editor still exists. The deletion itself is deferred to the event loop.
    removeFormWindow(frame);
    formWindowManager()->removeFormWindow(editor);
    m_core->metaDataBase()->remove(editor);
    *errorMessage = tr("The file <b>%1</b> is not a valid Designer UI file.").arg(file.fileName().toHtmlEscaped());
    // The frame was never shown; it and its editor go at once.
    if (QMdiSubWindow *subWindow = mdiSubWindowOf(frame))
        subWindow->deleteLater();
    else
        frame->deleteLater();
    return nullptr;
}

QDesignerFormWindow *QDesignerWorkbench::openScreenWindow(const QString &fileName, QString &errorMessage)
{
    // Asked before loading, since afterwards the file would be found in both cases.
    const bool alreadyOpen = findFormWindowByFileName(fileName) != nullptr;
    bool fileNameMissing = false;
    QDesignerFormWindow *frame = loadScreenWindow(fileName, true, &fileNameMissing, &errorMessage);
    if (!frame)
        return nullptr;
    // A screen that was open before keeps its name untouched, and one whose name is empty after
    // loading stays unnamed.
    if (!alreadyOpen && !frame->editor()->fileName().isEmpty())
        frame->editor()->setFileName(fileName);
    frame->showFirstTime();
    return frame;
}

// ---------------------------------------------------------------- closing

bool QDesignerWorkbench::closeFormWindow(QDesignerFormWindow *frame)
{
    // In docked mode the close request goes to the sub-window, so that the decoration does not
    // remain around a closed frame. False means that the close was refused.
    if (QMdiSubWindow *subWindow = mdiSubWindowOf(frame))
        return subWindow->close();
    return frame->close();
}

// Decides whether the designer may exit. With a project open, one question covers the project and
// its modified screens; after that the remaining screens are closed, and the settings are written
// last. A refusal at any of these points puts m_state back to StateUp and returns false, so the
// designer goes on running.
bool QDesignerWorkbench::prepareToClose()
{
    if (QHmiProject *project = m_core->hmiProject()) {
        m_state = StateClosing;
        QList<QDesignerFormWindow *> modified;
        for (QDesignerFormWindow *frame : std::as_const(m_formWindows)) {
            // Collected into a list of its own, because closing screens later changes
            // m_formWindows.
            if (frame->editor() && frame->editor()->isDirty())
                modified.append(frame);
        }
        if (project->isModified() || !modified.isEmpty()) {
            const QMessageBox::StandardButton answer = m_core->dialogGui()->message(
                m_core->topLevel(), QDesignerDialogGuiInterface::ProjectMessage, QMessageBox::Question,
                tr("Project"), tr("Are you sure to save current project?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
            switch (answer) {
            case QMessageBox::Yes: {
                QList<QDesignerFormWindowInterface *> screens;
                for (QDesignerFormWindow *frame : std::as_const(modified))
                    screens.append(frame->editor());
                // A file that could not be written (told in one message)
                // keeps the designer open with its changes.
                if (!m_actions->saveProjectWithScreens(screens)) {
                    m_state = StateUp;
                    return false;
                }
                for (QDesignerFormWindow *frame : std::as_const(modified)) {
                    // Brought to the front first, so that a question asked while closing appears
                    // with the screen it concerns.
                    frame->show();
                    frame->raise();
                    if (!closeFormWindow(frame)) {
                        m_state = StateUp;
                        return false;
                    }
                }
                break;
            }
            case QMessageBox::No:
                for (QDesignerFormWindow *frame : std::as_const(modified)) {
                    // With the modified state cleared, the closing loop below does not ask about
                    // these screens again.
                    frame->editor()->setDirty(false);
                    frame->setWindowModified(false);
                }
                break;
            // Cancel, or a message box left in another way.
            default:
                m_state = StateUp;
                return false;
            }
        }
    }
    // A screen whose own save question was cancelled keeps the designer
    // running: closing anyway would lose its changes.
    const QList<QPointer<QDesignerFormWindow>> frames(m_formWindows.cbegin(), m_formWindows.cend());
    // Closing can delete a frame and takes it out of m_formWindows, hence the copied list and the
    // null check.
    for (const QPointer<QDesignerFormWindow> &frame : frames) {
        if (frame && !closeFormWindow(frame)) {
            m_state = StateUp;
            return false;
        }
    }
    // Reached after the screens have closed, so a cancelled exit leaves the stored layout and
    // backup list as they were.
    saveWindowSettings();
    return true;
}

void QDesignerWorkbench::handleCloseEvent(QCloseEvent *event)
{
    event->setAccepted(prepareToClose());
    // Queued, so that the close event is finished before the application begins to shut down.
    if (event->isAccepted())
        QMetaObject::invokeMethod(qApp, "quit", Qt::QueuedConnection);
}

void QDesignerWorkbench::saveWindowSettings()
{
    QDesignerAppSettings settings(m_core);
    // After a regular exit no backup copies are left on record.
    settings.clearBackup();
    storeWindowGeometries(settings);
    AppFontWidget::save(m_core->settingsManager(), QStringLiteral("AppFonts"));
}

// ---------------------------------------------------------------- geometry helpers

QRect QDesignerWorkbench::availableArea() const
{
    // In docked mode screens live in the MDI area, so its rectangle counts, in coordinates of its
    // parent. Otherwise it is the screen that shows the widget box.
    if (m_mode == DockedMode && m_dockedMainWindow)
        return m_dockedMainWindow->mdiArea()->geometry();
    const QWidget *widgetBox = widgetBoxWindow();
    QScreen *screen = widgetBox ? widgetBox->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Unlike availableArea(), this gives the whole usable screen in docked mode too, which is needed
// to place the main window itself. In neutral mode, or while the mode's main window is missing, it
// is the primary screen.
QRect QDesignerWorkbench::desktopArea() const
{
    const QWidget *widget = nullptr;
    if (m_mode == DockedMode)
        widget = m_dockedMainWindow;
    else if (m_mode == TopLevelMode)
        widget = widgetBoxWindow();
    QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

Qt::WindowFlags QDesignerWorkbench::windowFlagsForMode() const
{
    switch (m_mode) {
    case TopLevelMode:
    case NeutralMode:
        return Qt::Window;
    case DockedMode:
        // The shade button takes the place of minimising, in line with isFormMinimized() and
        // setFormMinimized().
        return Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowShadeButtonHint;
    }
    return Qt::WindowFlags();
}

QWidget *QDesignerWorkbench::magicalParent(const QWidget *widget) const
{
    switch (m_mode) {
    case TopLevelMode: {
        QDesignerToolWindow *widgetBox = widgetBoxWindow();
        // The widget box is the root in this mode and must not become its own parent. The windows
        // below it are deleted with it, which the destructor counts on.
        return widget == widgetBox ? nullptr : widgetBox;
    }
    case DockedMode:
        return m_dockedMainWindow ? m_dockedMainWindow->mdiArea() : nullptr;
    case NeutralMode:
        break;
    }
    return nullptr;
}

QMdiSubWindow *QDesignerWorkbench::mdiSubWindowOf(const QWidget *frame) const
{
    // Gives null outside docked mode and for a frame without a parent, since qobject_cast accepts
    // a null pointer.
    return qobject_cast<QMdiSubWindow *>(frame->parentWidget());
}

QDockWidget *QDesignerWorkbench::dockWidgetOf(const QWidget *widget) const
{
    // Climbs the parent chain, so the dock is also found when other widgets lie between it and the
    // tool window.
    for (QWidget *p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (auto *dock = qobject_cast<QDockWidget *>(p))
            return dock;
    }
    return nullptr;
}

// Gives the window around a form the size and the maximum size of the form's main container. In
// docked mode the sub-window is resized instead of the frame, with its decoration added: a
// container of 400 x 300 and a decoration of 20 x 30 need 420 x 330.
void QDesignerWorkbench::fitFormToContainer(QDesignerFormWindow *frame, QWidget *mainContainer)
{
    const QSize size = mainContainer->size();
    const QSize limit = mainContainer->maximumSize();
    if (m_mode != DockedMode) {
        frame->resize(size);
        frame->setMaximumSize(limit);
        return;
    }
    QMdiSubWindow *subWindow = mdiSubWindowOf(frame);
    if (!subWindow)
        return;
    const QSize decoration = subWindow->geometry().size() - subWindow->contentsRect().size();
    subWindow->resize(size + decoration);
    const int areaWidth = m_dockedMainWindow->mdiArea()->width();
    // In a right-to-left layout the growth can push the right edge out of the area. With an area
    // 800 wide and a sub-window 300 wide, x becomes 500.
    if (QApplication::layoutDirection() == Qt::RightToLeft && subWindow->geometry().right() >= areaWidth)
        subWindow->move(areaWidth - subWindow->width(), subWindow->y());
    // QWIDGETSIZE_MAX stands for no limit and is the largest value Qt accepts, so the decoration
    // is not added to it.
    if (limit == QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX))
        subWindow->setMaximumSize(limit);
    else
        subWindow->setMaximumSize(limit + decoration);
}

void QDesignerWorkbench::storeWindowGeometries(QDesignerAppSettings &settings)
{
    switch (m_mode) {
    case TopLevelMode:
        if (m_topLevelToolBarManager)
            settings.setToolBarsState(TopLevelMode, m_topLevelToolBarManager->saveState(MainWindowBase::layoutVersion()));
        settings.setMainWindowState(TopLevelMode, widgetBoxWindow()->saveState(MainWindowBase::layoutVersion()));
        for (QDesignerToolWindow *toolWindow : std::as_const(m_toolWindows))
            settings.saveWidgetGeometry(toolWindow);
        break;
    case DockedMode:
        if (m_dockedMainWindow)
            m_dockedMainWindow->saveLayout(settings);
        break;
    // Neutral mode has no layout of its own; what the other modes have stored stays untouched.
    case NeutralMode:
        break;
    }
}

void QDesignerWorkbench::rememberPositionsForModeSwitch()
{
    m_positions.clear();
    switch (m_mode) {
    case TopLevelMode: {
        // The primary screen's corner is the origin here, and switchToTopLevelMode() adds the same
        // kind of corner again.
        const QPoint corner = QGuiApplication::primaryScreen()
            ? QGuiApplication::primaryScreen()->availableGeometry().topLeft()
            : QPoint();
        for (QDesignerToolWindow *toolWindow : std::as_const(m_toolWindows))
            m_positions.insert(toolWindow, WindowPosition::fromTopLevel(toolWindow, corner));
        for (QDesignerFormWindow *frame : std::as_const(m_formWindows))
            m_positions.insert(frame, WindowPosition::fromTopLevel(frame, corner));
        break;
    }
    case DockedMode: {
        if (!m_dockedMainWindow)
            break;
        const QPoint offset = m_dockedMainWindow->mdiArea()->pos();
        for (QDesignerToolWindow *toolWindow : std::as_const(m_toolWindows)) {
            // A tool window outside a dock has no position in this mode and gets no entry, as does
            // a frame without a sub-window.
            if (QDockWidget *dock = dockWidgetOf(toolWindow))
                m_positions.insert(toolWindow, WindowPosition::fromDockWidget(dock));
        }
        for (QDesignerFormWindow *frame : std::as_const(m_formWindows)) {
            if (QMdiSubWindow *subWindow = mdiSubWindowOf(frame))
                m_positions.insert(frame, WindowPosition::fromMdiSubWindow(subWindow, offset));
        }
        break;
    }
    case NeutralMode:
        break;
    }
}

// The project managers are dialogs of the main window of their time. On a
// change of UI mode they are taken off the old main window before it goes
// and given to the new one, so that they live as long as the program.
void QDesignerWorkbench::moveProjectManagers(QWidget *from, QWidget *to)
{
    const QList<QHmiProjectManager *> managers = QHmiProject::m_managers;
    for (QHmiProjectManager *manager : managers) {
        // A manager is known here by its own interface, so a cast across to QWidget is needed; one
        // that is no widget is passed over.
        auto *widget = dynamic_cast<QWidget *>(manager);
        // With from null this picks the managers that have no parent, which is how the new main
        // window collects them after a switch.
        if (widget && widget->parentWidget() == from)
            widget->setParent(to, widget->windowFlags());
    }
}

// ---------------------------------------------------------------- UI modes

void QDesignerWorkbench::switchToNeutralMode()
{
    QDesignerAppSettings settings(m_core);
    storeWindowGeometries(settings);
    rememberPositionsForModeSwitch();

    // The managers leave the old main window before it loses that role.
    if (QWidget *oldMainWindow = m_core->topLevel())
        moveProjectManagers(oldMainWindow, nullptr);

    if (m_mode == TopLevelMode) {
        // The manager was built on these tool bars, so it goes before them.
        delete m_topLevelToolBarManager;
        m_topLevelToolBarManager = nullptr;
        qDeleteAll(m_topLevelToolBars);
        m_topLevelToolBars.clear();
    }
    m_mode = NeutralMode;

    for (QDesignerToolWindow *toolWindow : std::as_const(m_toolWindows)) {
        // The widget box reported its close events in top-level mode; as an ordinary tool window
        // it accepts them.
        toolWindow->closePolicy = MainWindowBase::AcceptCloseEvents;
        toolWindow->setParent(nullptr);
    }
    for (QDesignerFormWindow *frame : std::as_const(m_formWindows)) {
        frame->setParent(nullptr);
        // Lifts the limit that fitFormToContainer() set for the previous mode, which may have been
        // enlarged by a decoration or not.
        frame->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    m_menuBar->setParent(nullptr);

    m_core->setTopLevel(nullptr);
    if (auto *designer = qobject_cast<QDesigner *>(qApp))
        designer->setActiveMainWindow(nullptr);

    // By now the tool windows, frames, menu bar and project managers have left it and survive. In
    // top-level mode the pointer is null and nothing happens.
    delete m_dockedMainWindow.data();
}

void QDesignerWorkbench::switchToDockedMode()
{
    // Makes repeated calls harmless for the layout: restoreUISettings() runs after any change on
    // the appearance page, also when just the font changed.
    if (m_mode == DockedMode)
        return;
    switchToNeutralMode();

    QDesignerToolWindow *widgetBox = widgetBoxWindow();
    // Takes back what top-level mode changed on the widget box: the hidden entry and the main
    // window title.
    widgetBox->action()->setVisible(true);
    widgetBox->setWindowTitle(tr("Widget Box"));

    // Set before desktopArea(), windowFlagsForMode() and fitFormToContainer() are called, as these
    // choose by m_mode.
    m_mode = DockedMode;
    const QDesignerAppSettings settings(m_core);
    m_dockedMainWindow = new DockedMainWindow(this, m_toolbarMenu, m_toolWindows);
    m_dockedMainWindow->closePolicy = MainWindowBase::EmitCloseEventSignal;
    connect(m_dockedMainWindow.data(), &MainWindowBase::closeEventReceived, this, &QDesignerWorkbench::handleCloseEvent);
    connect(m_dockedMainWindow.data(), &DockedMainWindow::fileDropped, this, &QDesignerWorkbench::slotFileDropped);
    connect(m_dockedMainWindow.data(), &DockedMainWindow::formWindowActivated, this,
            &QDesignerWorkbench::slotFormWindowActivated);

    const QRect desktop = desktopArea();
    const QList<QDockWidget *> docks = m_dockedMainWindow->dockToolWindows(m_toolWindows);
    m_dockedMainWindow->restoreLayout(settings, docks, desktop);

    m_core->setTopLevel(m_dockedMainWindow);
    m_dockedMainWindow->setMenuBar(m_menuBar);
    // Detaching the menu bar with setParent() hid it, so it has to be shown again.
    m_menuBar->show();
    if (auto *designer = qobject_cast<QDesigner *>(qApp))
        designer->setActiveMainWindow(m_dockedMainWindow);
    moveProjectManagers(nullptr, m_dockedMainWindow);

    for (QDesignerFormWindow *frame : std::as_const(m_formWindows)) {
        QMdiSubWindow *subWindow = m_dockedMainWindow->addFormSubWindow(frame, windowFlagsForMode(),
                                                                        m_actions->closeFormAction()->shortcut());
        // Hidden until adjustMDIFormPositions() has moved it, so it does not appear in one place
        // and then jump to another.
        subWindow->hide();
        if (QWidget *container = frame->editor() ? frame->editor()->mainContainer() : nullptr)
            fitFormToContainer(frame, container);
    }

    m_actions->setBringAllToFrontVisible(false);
    m_dockedMainWindow->show();

    // Queued because the position of the MDI area is settled once the shown main window has been
    // laid out. The recorded positions are converted with that offset.
    if (m_state != StateInitializing)
        QMetaObject::invokeMethod(this, &QDesignerWorkbench::adjustMDIFormPositions, Qt::QueuedConnection);
}

void QDesignerWorkbench::switchToTopLevelMode()
{
    if (m_mode == TopLevelMode)
        return;
    QDesignerToolWindow *widgetBox = widgetBoxWindow();
    switchToNeutralMode();
    // Read while the mode is still neutral, so it is the corner of the primary screen, the origin
    // used in rememberPositionsForModeSwitch().
    const QPoint corner = desktopArea().topLeft();

    m_mode = TopLevelMode;
    m_core->setTopLevel(widgetBox);
    widgetBox->setMenuBar(m_menuBar);
    // Hiding the main window from its own View menu would leave no menu to bring it back.
    widgetBox->action()->setVisible(false);
    widgetBox->closePolicy = MainWindowBase::EmitCloseEventSignal;
    if (auto *designer = qobject_cast<QDesigner *>(qApp))
        designer->setActiveMainWindow(widgetBox);
    moveProjectManagers(nullptr, widgetBox);
    widgetBox->setWindowTitle(MainWindowBase::mainWindowTitle());

    const QDesignerAppSettings settings(m_core);
    m_topLevelToolBars = MainWindowBase::createToolBars(m_actions, false);
    m_topLevelToolBarManager = new ToolBarManager(widgetBox, widgetBox, m_toolbarMenu, m_actions,
                                                  m_topLevelToolBars, m_toolWindows);
    for (int i = 0; i < m_topLevelToolBars.size(); ++i) {
        widgetBox->addToolBar(m_topLevelToolBars.at(i));
        // The fourth tool bar starts a new row; this is the arrangement without stored state.
        if (i == 3)
            widgetBox->insertToolBarBreak(m_topLevelToolBars.at(i));
    }
    m_topLevelToolBarManager->restoreState(settings.toolBarsState(TopLevelMode), MainWindowBase::layoutVersion());
    // restoreState() finds tool bars by object name among those the window has, so they must have
    // been added before.
    widgetBox->restoreState(settings.mainWindowState(TopLevelMode), MainWindowBase::layoutVersion());
    toolwindows::keepFloatingWithinScreen(widgetBox);

    bool found = false;
    for (QDesignerToolWindow *toolWindow : std::as_const(m_toolWindows)) {
        // setParent() hides the window; restoreWidgetGeometry() shows it again unless it was
        // stored as hidden.
        toolWindow->setParent(magicalParent(toolWindow), windowFlagsForMode());
        settings.restoreWidgetGeometry(toolWindow, toolWindow->defaultGeometry());
        const bool visible = toolWindow->isVisible();
        toolWindow->action()->setChecked(visible);
        found |= visible;
    }
    // With the whole set stored as hidden the designer would have no visible main window, so the
    // widget box is shown regardless.
    if (!m_toolWindows.isEmpty() && !found)
        widgetBox->show();

    m_actions->setBringAllToFrontVisible(true);

    for (QDesignerFormWindow *frame : std::as_const(m_formWindows)) {
        frame->setParent(magicalParent(frame), windowFlagsForMode());
        frame->setAttribute(Qt::WA_DeleteOnClose, true);
        const auto it = m_positions.constFind(frame);
        // A frame has an entry if it had a place in the mode just left. applyToTopLevel() also
        // shows it, minimised if it was shaded or minimised before.
        if (it != m_positions.constEnd())
            it->applyToTopLevel(frame, corner);
        if (QLayout *layout = frame->layout())
            layout->invalidate();
        if (QWidget *container = frame->editor() ? frame->editor()->mainContainer() : nullptr)
            fitFormToContainer(frame, container);
    }
}

void QDesignerWorkbench::restoreUISettings()
{
    const QDesignerAppSettings settings(m_core);
    switch (settings.uiMode()) {
    case TopLevelMode:
        switchToTopLevelMode();
        break;
    case DockedMode:
        switchToDockedMode();
        break;
    default:
        // Another stored value, neutral mode (0) included, leaves the current arrangement as it
        // is.
        break;
    }
    const ToolWindowFont fontSettings = settings.toolWindowFont();
    const QFont font = fontSettings.useFont ? fontSettings.font : QApplication::font();
    // The first tool window stands for the whole set, since they get their font together in the
    // loop below. An unchanged font saves a new layout of the tool windows.
    if (m_toolWindows.isEmpty() || font == m_toolWindows.first()->font())
        return;
    for (QDesignerToolWindow *toolWindow : std::as_const(m_toolWindows))
        toolWindow->setFont(font);
}

// A change of UI mode deletes the main window, which may be the parent of
// the dialog that asked for it: the change waits until no modal dialog runs.
void QDesignerWorkbench::restoreUISettingsWhenIdle()
{
    if (QApplication::activeModalWidget()) {
        // Asks again in 50 ms; the settings are read when the change is finally made, so the
        // latest choice counts.
        QTimer::singleShot(50, this, &QDesignerWorkbench::restoreUISettingsWhenIdle);
        return;
    }
    restoreUISettings();
}

void QDesignerWorkbench::adjustMDIFormPositions()
{
    // The call was queued, and the mode may have changed again before it ran.
    if (!m_dockedMainWindow)
        return;
    const QPoint offset = m_dockedMainWindow->mdiArea()->pos();
    for (QDesignerFormWindow *frame : std::as_const(m_formWindows)) {
        const auto it = m_positions.constFind(frame);
        if (it == m_positions.constEnd())
            continue;
        if (QMdiSubWindow *subWindow = mdiSubWindowOf(frame))
            it->applyToMdiSubWindow(subWindow, offset);
    }
}

// ---------------------------------------------------------------- minimising and the window menu

bool QDesignerWorkbench::isFormMinimized(const QDesignerFormWindow *frame) const
{
    switch (m_mode) {
    case TopLevelMode:
        return frame->window()->isMinimized();
    case DockedMode: {
        const QMdiSubWindow *subWindow = mdiSubWindowOf(frame);
        // A shaded sub-window counts as minimised; a frame without a sub-window does not.
        return subWindow && subWindow->isShaded();
    }
    case NeutralMode:
        break;
    }
    return frame->isMinimized();
}

// Callers pass the opposite of what isFormMinimized() returns. The top-level branch flips the
// window's present state, the docked one shades or unshades according to the argument.
void QDesignerWorkbench::setFormMinimized(QDesignerFormWindow *frame, bool minimized)
{
    switch (m_mode) {
    case TopLevelMode: {
        QWidget *window = frame->window();
        if (window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        else
            window->showMinimized();
        break;
    }
    case DockedMode:
        if (QMdiSubWindow *subWindow = mdiSubWindowOf(frame)) {
            if (minimized)
                subWindow->showShaded();
            else
                subWindow->setWindowState(subWindow->windowState() & ~Qt::WindowMinimized);
        }
        break;
    case NeutralMode:
        break;
    }
}

void QDesignerWorkbench::toggleFormMinimizationState()
{
    QDesignerFormWindowInterface *editor = formWindowManager()->activeFormWindow();
    // In neutral mode the frames belong to no main window, so there is nothing to toggle.
    if (!editor || m_mode == NeutralMode)
        return;
    if (auto *frame = qobject_cast<QDesignerFormWindow *>(editor->parentWidget()))
        setFormMinimized(frame, !isFormMinimized(frame));
}

void QDesignerWorkbench::minimizationStateChanged(QDesignerFormWindowInterface *editor, bool minimized)
{
    // The minimise entry describes the active screen, so changes of the others leave it alone.
    // They are read again in updateWindowMenu() once such a screen becomes active.
    if (editor && editor == formWindowManager()->activeFormWindow())
        m_actions->minimizeAction()->setChecked(minimized);
}

// Follows the form window manager's active form. A null editor means that no screen is active: the
// minimise entry is disabled and the screen entries lose their check mark.
void QDesignerWorkbench::updateWindowMenu(QDesignerFormWindowInterface *editor)
{
    QDesignerFormWindow *active = nullptr;
    if (editor)
        active = qobject_cast<QDesignerFormWindow *>(editor->parentWidget());
    m_actions->minimizeAction()->setEnabled(active != nullptr);
    m_actions->minimizeAction()->setChecked(active && isFormMinimized(active));
    for (QDesignerFormWindow *frame : std::as_const(m_formWindows))
        frame->action()->setChecked(frame == active);
}

void QDesignerWorkbench::formWindowActionTriggered(QAction *action)
{
    // The screen belonging to an entry is found through the action's parent; an action with
    // another parent is ignored.
    auto *frame = qobject_cast<QDesignerFormWindow *>(action->parent());
    if (!frame)
        return;
    // Restored first, because activating a minimised or shaded screen would not bring its contents
    // into view.
    if (isFormMinimized(frame))
        setFormMinimized(frame, false);
    if (m_mode == DockedMode) {
        if (QMdiSubWindow *subWindow = mdiSubWindowOf(frame))
            m_dockedMainWindow->mdiArea()->setActiveSubWindow(subWindow);
    } else {
        frame->activateWindow();
        frame->raise();
    }
}

void QDesignerWorkbench::slotFormWindowActivated(QDesignerFormWindow *frame)
{
    // Carries an activation in the MDI area over to the form window manager, whose own signal then
    // updates the window menu.
    formWindowManager()->setActiveFormWindow(frame->editor());
}

void QDesignerWorkbench::bringAllToFront()
{
    // In docked mode the windows share one main window, and the switch hides the entry for this.
    if (m_mode != TopLevelMode)
        return;
    const auto raiseWindow = [](QWidget *w) {
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        w->raise();
    };
    // Tool windows are raised before the screens, so the screens end up on top where they overlap.
    for (QDesignerToolWindow *toolWindow : std::as_const(m_toolWindows))
        raiseWindow(toolWindow);
    for (QDesignerFormWindow *frame : std::as_const(m_formWindows))
        raiseWindow(frame);
}
