/*
 * Forwards project-management requests to the workbench and to the action set, adding little state
 * or policy of its own. Requests about a screen arrive as form editors, while the workbench works
 * with the frame windows around them, so most of the window methods first map an editor to its
 * frame with formWindowOfEditor or return a frame's editor. Menu, status bar, recent-project and
 * help requests go to the action set. Both pointers are used without a null check, so they must be
 * valid before the first call.
 */
#include "workbenchprojecthost.h"

#include "dialogs/versiondialog.h"
#include "mainwindow.h"
#include "qdesigner_actions.h"
#include "qdesigner_formwindow.h"
#include "qdesigner_settings.h"
#include "qdesigner_workbench.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qdesignerformwindowmanagerinterface.h"

#include <QtWidgets/QMdiSubWindow>

WorkbenchProjectHost::WorkbenchProjectHost(QDesignerWorkbench *workbench, QDesignerActions *actions)
    : m_workbench(workbench)
    , m_actions(actions)
{
}

QDesignerFormEditorInterface *WorkbenchProjectHost::core() const
{
    return m_workbench->core();
}

QWidget *WorkbenchProjectHost::dialogParent() const
{
    return core()->topLevel();
}

QList<QDesignerFormWindowInterface *> WorkbenchProjectHost::screenWindows() const
{
    // Frames without an editor are left out, so the list can be shorter than formWindowCount() and
    // its positions do not match workbench indexes.
    QList<QDesignerFormWindowInterface *> windows;
    const int count = m_workbench->formWindowCount();
    for (int i = 0; i < count; ++i) {
        if (QDesignerFormWindowInterface *editor = m_workbench->formWindow(i)->editor())
            windows.append(editor);
    }
    return windows;
}

QDesignerFormWindowInterface *WorkbenchProjectHost::activeScreenWindow() const
{
    return core()->formWindowManager()->activeFormWindow();
}

void WorkbenchProjectHost::activateScreenWindow(QDesignerFormWindowInterface *window)
{
    // An editor without a frame skips the raising but is still passed to the form window manager
    // below.
    if (QDesignerFormWindow *frame = m_workbench->formWindowOfEditor(window)) {
        // A frame has a QMdiSubWindow as parent only when it sits in an MDI area; that sub-window
        // has to be activated through the area, since raising the frame inside it would not bring
        // the sub-window forward.
        if (auto *subWindow = qobject_cast<QMdiSubWindow *>(frame->parentWidget())) {
            if (DockedMainWindow *mainWindow = m_workbench->dockedMainWindow())
                mainWindow->mdiArea()->setActiveSubWindow(subWindow);
        }
        frame->raise();
    }
    core()->formWindowManager()->setActiveFormWindow(window);
}

QDesignerFormWindowInterface *WorkbenchProjectHost::openScreenWindow(const QString &filePath, QString *errorMessage)
{
    // The workbench wants a string by reference, while errorMessage may be null, so the text goes
    // through a local. On success the caller's string is left untouched.
    QString error;
    QDesignerFormWindow *frame = m_workbench->openScreenWindow(filePath, error);
    if (!frame) {
        if (errorMessage)
            *errorMessage = error;
        return nullptr;
    }
    return frame->editor();
}

QDesignerFormWindowInterface *WorkbenchProjectHost::findScreenWindow(const QString &filePath) const
{
    QDesignerFormWindow *frame = m_workbench->findFormWindowByFileName(filePath);
    return frame ? frame->editor() : nullptr;
}

void WorkbenchProjectHost::closeScreenWindow(QDesignerFormWindowInterface *window)
{
    // An editor the workbench has no frame for is ignored, and its dirty flag stays as it was.
    if (QDesignerFormWindow *frame = m_workbench->formWindowOfEditor(window)) {
        // Has to come before the close, so that the workbench meets a form without unsaved
        // changes; whatever was not saved is dropped.
        window->setDirty(false);
        m_workbench->closeFormWindow(frame);
    }
}

QString WorkbenchProjectHost::screenWindowTitle(QDesignerFormWindowInterface *window) const
{
    QDesignerFormWindow *frame = m_workbench->formWindowOfEditor(window);
    return frame ? frame->windowTitle() : QString();
}

void WorkbenchProjectHost::setScreenWindowSaved(QDesignerFormWindowInterface *window)
{
    // Clears the modified mark of the frame only; the editor's own dirty flag is not changed here.
    if (QDesignerFormWindow *frame = m_workbench->formWindowOfEditor(window))
        frame->setWindowModified(false);
}

void WorkbenchProjectHost::removeFormBackup(QDesignerFormWindowInterface *window)
{
    m_workbench->removeFormBackup(window);
}

void WorkbenchProjectHost::setBackupFileList(const QMap<QString, QString> &backups)
{
    QDesignerAppSettings(core()).setBackupFileList(backups);
}

void WorkbenchProjectHost::closeProject()
{
    m_actions->closeProjectAndScreens();
}

void WorkbenchProjectHost::showNewFormDialog()
{
    m_actions->runNewFormDialog();
}

void WorkbenchProjectHost::showStatusMessage(const QString &message)
{
    m_actions->showStatusMessage(message);
}

void WorkbenchProjectHost::addRecentProject(const QString &directory)
{
    m_actions->addRecentProject(directory);
}

void WorkbenchProjectHost::updateRecentProjectActions()
{
    m_actions->updateRecentProjectActions();
}

QString WorkbenchProjectHost::mainWindowTitle() const
{
    return MainWindowBase::mainWindowTitle();
}

void WorkbenchProjectHost::setMainWindowTitle(const QString &title)
{
    if (QWidget *topLevel = core()->topLevel())
        topLevel->setWindowTitle(title);
}

void WorkbenchProjectHost::setProjectCommandsEnabled(bool projectOpen, bool redundancyEnabled, bool ladderEnabled)
{
    m_actions->setProjectCommandsEnabled(projectOpen, redundancyEnabled, ladderEnabled);
}

QString WorkbenchProjectHost::makeBackupCopy(const QString &fileName)
{
    // The leading :: picks the free function. Without it the name would resolve to this method,
    // which would call itself without end.
    return ::makeBackupCopy(fileName);
}

bool WorkbenchProjectHost::runAboutDialog(const QString &title)
{
    VersionDialog dialog(dialogParent());
    dialog.setWindowTitle(title);
    // exec() blocks in a modal loop until the dialog closes; rejecting it, for instance with
    // Escape, gives false.
    return dialog.exec() == QDialog::Accepted;
}

QString WorkbenchProjectHost::documentationUrl(const QString &manual) const
{
    return AssistantClient::documentationUrl(manual, 0);
}

bool WorkbenchProjectHost::showHelpSource(const QString &url, QString *errorMessage)
{
    return m_actions->assistantClient().setSource(url, errorMessage);
}
