/*
 * Carries out the designer's project and screen commands: opening, creating and saving projects,
 * opening and saving screen files, periodic backups, and starting managers, companion programs and
 * help. The host supplies the windows, the dialog parent and the core, and the core holds the one
 * current project. Commands that replace the project settle unsaved changes first and then go
 * through openProjectDirectory() or createHmiProject(). Saving a screen ends in writeFormFile(),
 * which asks the user on failure or, within a project save, adds to the shared report. The backup
 * runs on a timer and works on copies only.
 */
#include "projectactions.h"

#include "companionprogram.h"

#include "clearproject.h"
#include "compileproject.h"
#include "filefaults.h"
#include "importdialog.h"
#include "installation.h"
#include "installationdirectory.h"
#include "managersupport.h"
#include "panelmodelcatalog.h"
#include "projectfile.h"
#include "projecthost.h"
#include "qhmiprojectdlg.h"
#include "wholefile.h"

#include "formwindowbase.h"
#include "qdesignerdialogguiinterface.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowinterface.h"
#include "qhmiproject.h"
#include "qsimpleresource.h"
#include "shared_utils.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QTimer>
#include <QtCore/QXmlStreamWriter>
#include <QtGui/QAction>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>
#include <QtXml/QDomDocument>

namespace {

// In milliseconds, as QTimer takes it: 180000 / 1000 / 60 gives a backup every three minutes.
constexpr int BackupInterval = 180000;

// Looks a text up in the translation context "QDesignerActions", for the free functions here,
// which have no class context of their own.
QString tr(const char *text)
{
    return QCoreApplication::translate("QDesignerActions", text);
}

QString screenFilter()
{
    return tr("Hmi window xml files (*.%1);;All Files (*)").arg(QStringLiteral("xml"));
}

// The result is null when there is no core or the core has no dialog service, so callers must test
// it.
QDesignerDialogGuiInterface *dialogGui(ProjectHost *host)
{
    return host->core() ? host->core()->dialogGui() : nullptr;
}

// Returns an empty string both when the user cancels and when no dialog service exists; callers
// treat the two alike and give up.
QString chooseOpenFile(ProjectHost *host, QWidget *parent, const QString &caption,
                       const QString &directory)
{
    if (QDesignerDialogGuiInterface *gui = dialogGui(host))
        return gui->getOpenFileName(parent, caption, directory, screenFilter());
    return QString();
}

// The dialog is told not to ask about replacing a file, because saveFormWindowAs() asks itself
// after it has completed the file name. Asking in both places would put the question twice, the
// first time perhaps for a name without its extension.
QString chooseSaveFile(ProjectHost *host, QWidget *parent, const QString &caption,
                       const QString &start, const QString &filter)
{
    if (QDesignerDialogGuiInterface *gui = dialogGui(host))
        return gui->getSaveFileName(parent, caption, start, filter, nullptr,
                                    QFileDialog::DontConfirmOverwrite);
    return QString();
}

// The line-terminator mode of a screen window: true for CR LF.
bool usesCrLf(QDesignerFormWindowInterface *window)
{
    // For a window that isn't a FormWindowBase the cast gives null and the answer is false, so its
    // line ends stay as they are.
    const auto *base = qobject_cast<qdesigner_internal::FormWindowBase *>(window);
    return base && base->lineTerminatorMode() == qdesigner_internal::FormWindowBase::CRLFLineTerminator;
}

} // namespace

ProjectActions::ProjectActions(ProjectHost *host, QObject *parent)
    : QObject(parent), m_host(host), m_backupTimer(new QTimer(this))
{
    connect(m_backupTimer, &QTimer::timeout, this, &ProjectActions::backupForms);
    m_backupTimer->start(BackupInterval);
    // Lets a compile run save the project through this object. The argument is ignored: the
    // current project is the one saved. The lambda holds this, so the destructor has to take it
    // back.
    CompileProject::setProjectSaver([this](QHmiProject *) { return saveProject(); });
}

// Replaces the saver set in the constructor by an empty one, as it would otherwise call into a
// destroyed object.
ProjectActions::~ProjectActions()
{
    CompileProject::setProjectSaver({});
}

// Asked anew from the core each time and not stored here, because opening, creating and a failed
// open all change it. Null means that no project is open.
QHmiProject *ProjectActions::project() const
{
    return m_host->core() ? m_host->core()->hmiProject() : nullptr;
}

void ProjectActions::setProgramStarter(ProgramStarter starter)
{
    managersupport::setProgramStarter(std::move(starter));
}

// ---------------------------------------------------------------------------
// Project lifecycle

bool ProjectActions::askToSaveProject()
{
    // True tells the caller to go on: there was nothing to save, the save worked, or the user
    // answered No. False means Cancel or a failed save, and the caller must then leave the open
    // project alone.
    QHmiProject *current = project();
    if (!current || !current->isModified())
        return true;
    const QMessageBox::StandardButton answer = managersupport::showMessage(
            m_host->dialogParent(), QMessageBox::Question, tr("Project"),
            tr("Are you sure to save current project?"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return saveProject();
    return true;
}

// Appends to the title the window has at this moment: "Designer" and "pump" give "Designer -
// pump". The plain title must therefore be back in place before the next project is shown.
void ProjectActions::setProjectTitle(const QString &projectName)
{
    m_host->setMainWindowTitle(m_host->mainWindowTitle() + QStringLiteral(" - ") + projectName);
}

// Opens a directory after the save question was settled. The project file
// is checked before the open project is closed, so that a directory that
// holds no project leaves the open one as it was.
bool ProjectActions::openProjectDirectory(const QString &projectDirectory)
{
    // The message names the project file and the system's reason.
    const auto cannotOpen = [this](const QString &problem) {
        managersupport::showMessage(m_host->dialogParent(), QMessageBox::Information, tr("Project"),
                                    tr("Can't open project!") + QLatin1Char('\n') + problem);
    };
    QFile probe(projectDirectory + QStringLiteral("/zqrun.xml"));
    if (!probe.open(QIODevice::ReadOnly)) {
        cannotOpen(filefaults::openFailureText(probe.fileName(), probe.errorString()));
        return false;
    }
    probe.close();

    // The caller has already settled the unsaved changes, so the mark is just cleared. The old
    // project object is still used after closeProject(), which therefore must not delete it.
    if (QHmiProject *current = project()) {
        m_host->closeProject();
        current->setModified(false);
    }

    // What was not read whole of the closed project counts no more; the
    // project file and the managers note what they cannot read of this one.
    filefaults::forgetAllUnread();
    // The new project becomes current only after its file was read; until then it belongs to this
    // function, which deletes it on failure.
    auto *opened = new QHmiProject(m_host->core());
    opened->setProjectPath(projectDirectory);
    QString problem;
    if (!readProjectFile(opened, &problem)) {
        // The file went away meanwhile: the closed project must not stay
        // current, or a save would write its emptied managers.
        delete opened;
        // Set to null before hmiProjectChanged(), which asks for the current project and then
        // disables the project commands.
        m_host->core()->setHmiProject(nullptr);
        hmiProjectChanged();
        cannotOpen(problem);
        return false;
    }
    m_host->core()->setHmiProject(opened);
    // Reading can succeed and still leave a problem text. The project is opened all the same, and
    // the user gets a warning instead of a refusal.
    if (!problem.isEmpty())
        managersupport::showMessage(m_host->dialogParent(), QMessageBox::Warning, tr("Project"), problem);
    opened->loadProject();
    // Cleared after loading, so that a mark set while the data is filled in doesn't count as a
    // change by the user.
    opened->setModified(false);
    m_host->addRecentProject(projectDirectory);
    setProjectTitle(opened->projectName());
    hmiProjectChanged();
    return true;
}

// False stands only for a directory that could not be opened. A cancelled question or a failed
// save returns true, since the directory itself is not at fault; openRecentProjectDirectory()
// relies on this to refresh its menu entries only when needed.
bool ProjectActions::openHmiProject(QString &projectDirectory)
{
    if (!askToSaveProject())
        return true;
    return openProjectDirectory(projectDirectory);
}

void ProjectActions::openProject()
{
    if (!askToSaveProject())
        return;
    QDesignerDialogGuiInterface *gui = dialogGui(m_host);
    if (!gui)
        return;
    const QString directory = gui->getExistingDirectory(m_host->dialogParent(), QString(),
                                                        transfer::lastOpenDirectory(),
                                                        QFileDialog::ShowDirsOnly);
    if (directory.isEmpty())
        return;
    transfer::setLastOpenDirectory(directory);
    openProjectDirectory(directory);
}

// Works only as the slot of a QAction, since it reads the sender. The directory is taken from the
// action's icon text, so whoever fills the menu must store the path there; another sender has no
// effect.
void ProjectActions::openRecentProject()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        openRecentProjectDirectory(action->iconText());
}

void ProjectActions::openRecentProjectDirectory(const QString &projectDirectory)
{
    // A copy is needed because openHmiProject() takes a reference that isn't const.
    QString directory = projectDirectory;
    if (!openHmiProject(directory))
        m_host->updateRecentProjectActions();
}

void ProjectActions::loadUpdateProject(QString &projectDirectory)
{
    QHmiProject *current = project();
    // Asks only when another directory is to be opened and the current project has changes.
    // Loading the same directory again reads it from disk without a question, and the changes in
    // memory are dropped.
    if (current && projectDirectory != current->projectPath() && current->isModified()) {
        const QMessageBox::StandardButton answer = managersupport::showMessage(
                m_host->dialogParent(), QMessageBox::Question, tr("Project"),
                tr("Are you sure to save current project?"), QMessageBox::Yes | QMessageBox::No,
                QMessageBox::Yes);
        // A project that could not be saved stays open with its changes.
        if (answer == QMessageBox::Yes && !saveProject())
            return;
    }
    openProjectDirectory(projectDirectory);
}

void ProjectActions::reloadProject()
{
    QHmiProject *current = project();
    if (!current)
        return;
    // Takes the place of the usual save question: confirming means that the changes are dropped,
    // and openProjectDirectory() then closes and reads the same directory again.
    if (!managersupport::confirm(m_host->dialogParent(), tr("Project"),
                                 tr("Are you sure to reload current project,your changes will be lost?")))
        return;
    openProjectDirectory(current->projectPath());
}

void ProjectActions::createHmiProject()
{
    if (!askToSaveProject())
        return;
    // The first argument tells the dialog's two uses apart: 1 here for a new project, 0 in
    // modifyHmiProject().
    QHmiProjectDlg dialog(1, m_host->dialogParent());
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    // Closed only after the dialog was accepted, so that cancelling it leaves the open project as
    // it was.
    m_host->closeProject();

    QString name, description, panelModel, directory, address, password;
    int displayMode = 0;
    dialog.getProjectInfo(name, description, panelModel, directory, address, password, displayMode);

    auto *created = new QHmiProject(m_host->core());
    created->setProjectName(name);
    created->setProjectDesp(description);
    created->setProjectPath(directory);
    created->setHmiType(panelModel);
    created->setDefaultIPAddr(address);
    created->setProjectPassword(password);
    created->setDisplayMode(displayMode);
    m_host->core()->setHmiProject(created);

    {
        // The new project's files: what could not be written is told once.
        filefaults::forgetAllUnread();
        // Collects the failures of the project file and of createNewProject() into one message.
        // The block ends its life right after it was shown, so that later writes don't join it.
        managersupport::WriteReport report;
        QString error;
        if (!writeProjectFile(created, &error))
            report.add(error);
        created->createNewProject();
        report.show(m_host->dialogParent(), tr("Project"));
    }
    m_host->addRecentProject(directory);
    setProjectTitle(name);
    hmiProjectChanged();
}

void ProjectActions::modifyHmiProject()
{
    QHmiProject *current = project();
    if (!current)
        return;
    // Shows the current values for editing and copies them back only on OK. Nothing is written to
    // disk here; that is left to the next save.
    QHmiProjectDlg dialog(0, m_host->dialogParent());
    dialog.setProjectInfo(current->projectName(), current->projectDesp(), current->hmiType(),
                          current->projectPath(), current->defaultIPAddr(),
                          current->projectPassword(), current->displayMode());
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    QString name, description, panelModel, address, password;
    // The directory and the display mode start from the project's own values, which stand if the
    // dialog leaves them untouched.
    QString directory = current->projectPath();
    int displayMode = current->displayMode();
    dialog.getProjectInfo(name, description, panelModel, directory, address, password, displayMode);
    current->setProjectName(name);
    current->setProjectDesp(description);
    current->setProjectPath(directory);
    current->setHmiType(panelModel);
    current->setDefaultIPAddr(address);
    current->setProjectPassword(password);
    current->setDisplayMode(displayMode);
}

bool ProjectActions::saveProject()
{
    return saveProjectWithScreens(m_host->screenWindows());
}

// Saves in the order screens, managers, project file. The result is false when no project is open
// or when the report holds a failure; only a run with an empty report clears the project's
// modified mark.
bool ProjectActions::saveProjectWithScreens(const QList<QDesignerFormWindowInterface *> &windows)
{
    QHmiProject *current = project();
    if (!current)
        return false;
    // Every file that is not written joins the report instead of asking on
    // its own; the report is told once, at the end.
    managersupport::WriteReport report;
    QStringList saved;
    for (QDesignerFormWindowInterface *window : windows) {
        if (!window)
            continue;
        // saveFormWindow() returns false both for a failed write and for a cancelled save, and the
        // size of the report tells them apart. If it grows from 2 to 3, a write failed and the
        // loop goes on; if it is still 2, the user cancelled and the loop ends.
        const qsizetype failures = report.size();
        if (saveFormWindow(window)) {
            saved.append(QFileInfo(window->fileName()).fileName());
            continue;
        }
        // A screen whose file could not be written is in the report and
        // the next ones are still saved; a save the user cancelled stops
        // the saving of further screens.
        if (report.size() == failures)
            break;
    }
    if (!saved.isEmpty())
        m_host->showStatusMessage(tr("Saved %1.").arg(saved.join(QStringLiteral(", "))));
    // Reached also after a cancelled screen: the managers and the project file are saved whatever
    // became of the windows.
    current->saveProject();
    QString error;
    if (managersupport::mayReplaceUnreadFile(current->projectPath() + QStringLiteral("/zqrun.xml"))
        && !writeProjectFile(current, &error))
        report.add(error);
    // What was not written keeps the project marked unsaved: the question
    // at closing still offers to save it. (A screen keeps its own mark.)
    if (!report.isEmpty()) {
        report.show(m_host->dialogParent(), tr("Project"));
        return false;
    }
    current->setModified(false);
    return true;
}

// Brings the project commands in line with the current project. It has to be called after each
// change of the core's project, the change to null included.
void ProjectActions::hmiProjectChanged()
{
    QHmiProject *current = project();
    if (!current) {
        m_host->setProjectCommandsEnabled(false, false, false);
        return;
    }
    const PanelModelInfo *model = findPanelModel(current->hmiType());
    // A panel type that the catalog doesn't know gets both optional commands; a known model
    // switches redundancy and ladder on or off by its own entry.
    m_host->setProjectCommandsEnabled(true, !model || model->redundancy, !model || model->ladder);
}

// ---------------------------------------------------------------------------
// Screen files

bool ProjectActions::openScreenFile(const QString &requestedName)
{
    // An empty name asks the user for a file. A file that already has a window is only brought to
    // the front, so that it isn't open twice with two sets of changes. The names are compared as
    // plain text, so the path should be spelled as the window holds it.
    QString fileName = requestedName;
    QWidget *parent = m_host->dialogParent();
    if (fileName.isEmpty()) {
        fileName = chooseOpenFile(m_host, parent, tr("Open window"), m_screenOpenDirectory);
        if (fileName.isEmpty())
            return false;
    }
    const QList<QDesignerFormWindowInterface *> windows = m_host->screenWindows();
    for (QDesignerFormWindowInterface *window : windows) {
        if (window && window->fileName() == fileName) {
            m_host->activateScreenWindow(window);
            return true;
        }
    }
    // Only the Update button leads to another round, with a newly chosen file. Success, Cancel,
    // New Window and a box closed without an answer all leave the loop.
    for (;;) {
        QString error;
        if (m_host->openScreenWindow(fileName, &error)) {
            // Remembered only after a successful opening, as the start directory for the next
            // choice and as a fallback for saving a window without a name.
            m_screenOpenDirectory = QFileInfo(fileName).absolutePath();
            return true;
        }
        QMessageBox box(QMessageBox::Warning, tr("Read error"),
                        tr("%1\nDo you want to update the file location or generate a new window?")
                                .arg(error),
                        QMessageBox::Cancel, parent);
        QPushButton *update = box.addButton(tr("&Update"), QMessageBox::AcceptRole);
        QPushButton *newWindow = box.addButton(tr("&New Window"), QMessageBox::RejectRole);
        managersupport::runDialog(&box);
        QAbstractButton *clicked = box.clickedButton();
        if (clicked == box.button(QMessageBox::Cancel))
            return false;
        if (clicked == update) {
            fileName = chooseOpenFile(m_host, parent, tr("Open window"), m_screenOpenDirectory);
            if (fileName.isEmpty())
                return false;
            continue;
        }
        // Returns false although a new window may come of it, because the requested file itself
        // was not opened.
        if (clicked == newWindow) {
            m_host->showNewFormDialog();
            return false;
        }
        if (!clicked)
            return false; // the box went away without an answer
    }
}

void ProjectActions::slotOpenForm()
{
    QHmiProject *current = project();
    if (!current)
        return;
    import dialog(m_host->dialogParent(), current);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    const bool copied = dialog.importToProject();
    // An imported screen is opened from its copy in the project, so that edits don't touch the
    // source file; otherwise the chosen file is opened where it lies.
    const QString path = copied ? dialog.projectCopyPath() : dialog.chosenPath();
    if (path.isEmpty())
        return;
    if (!copied)
        qDebug() << "xml file is exit";
    openScreenFile(path);
}

// A window without a file name has to get one from the user first; both routes end in
// writeFormFile(). False means cancelled or not written.
bool ProjectActions::saveFormWindow(QDesignerFormWindowInterface *window)
{
    if (window->fileName().isEmpty())
        return saveFormWindowAs(window);
    return writeFormFile(window, window->fileName());
}

bool ProjectActions::saveFormWindowAs(QDesignerFormWindowInterface *window)
{
    QString start = window->fileName();
    if (start.isEmpty()) {
        // For a window without a name the dialog starts in the directory of the last save, else of
        // the last opened screen, else in the working directory.
        QString directory = m_screenSaveDirectory;
        if (directory.isEmpty())
            directory = m_screenOpenDirectory;
        if (directory.isEmpty())
            directory = QDir::current().absolutePath();
        start = directory + QDir::separator() + QStringLiteral("untitled.xml");
    }
    QString chosen;
    for (;;) {
        chosen = chooseSaveFile(m_host, window, tr("Save window As"), start, screenFilter());
        if (chosen.isEmpty())
            return false;
        const QFileInfo info(chosen);
        // Adds the extension only to a name without a suffix: "pump" becomes "pump.xml", while
        // "pump.txt" stays. A name that ends in a dot is kept as typed.
        if (info.suffix().isEmpty() && !chosen.endsWith(QLatin1Char('.')))
            chosen += QStringLiteral(".xml");
        // Looks at the completed name, so the question concerns the file that would really be
        // replaced.
        const QFileInfo target(chosen);
        if (!target.exists())
            break;
        const QMessageBox::StandardButton answer = managersupport::showMessage(
                window, QMessageBox::Warning, tr("Save window As"),
                tr("%1 already exists.\nDo you want to replace it?").arg(target.fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            break;
        // After No the dialog opens again with the refused name as its start, ready to be changed.
        start = chosen;
    }
    // The window takes the new name before the writing, since writeFormFile() may change it once
    // more if the user selects another file.
    window->setFileName(chosen);
    return writeFormFile(window, chosen);
}

QByteArray ProjectActions::screenBytes(QDesignerFormWindowInterface *window, const QString &text) const
{
    // Expects lines ended by a bare LF and turns each into CR LF where the window wants it: "a\nb"
    // becomes "a\r\nb". A text that already had CR LF would get a second CR.
    QString contents = text;
    if (usesCrLf(window))
        contents.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return contents.toUtf8();
}

// Writes the window's contents, repeating until it works or the user gives up. The contents are
// taken once before the loop, so each try writes the same bytes. The window counts as saved only
// after a full write; on false it keeps its unsaved mark.
bool ProjectActions::writeFormFile(QDesignerFormWindowInterface *window, const QString &requestedName)
{
    QString fileName = requestedName;
    QString backup;
    // An existing file is copied aside before the first try; for a new file the name stays empty
    // and there is nothing to drop later.
    if (QFile::exists(fileName))
        backup = m_host->makeBackupCopy(fileName);
    const QByteArray bytes = screenBytes(window, window->contents());
    m_host->removeFormBackup(window);

    // Captures by reference, because selecting another file puts a new copy into the variable.
    // Clearing the name makes a second call do nothing.
    auto dropBackup = [&backup]() {
        if (!backup.isEmpty())
            QFile::remove(backup);
        backup.clear();
    };

    // Within a project save a file that cannot be written joins the save's
    // report instead of asking, as the answer Cancel leaves it.
    managersupport::WriteReport *report = managersupport::WriteReport::current();

    for (;;) {
        // A fresh object for each round, so that a retry doesn't carry on the error or the partial
        // output of the last one.
        WholeFile file(fileName);
        if (!file.open()) {
            if (report) {
                report->add(filefaults::writeFailureText(fileName, file.errorString()));
                dropBackup();
                return false;
            }
            QMessageBox box(QMessageBox::Warning, tr("Save Form?"), tr("Could not open file"),
                            QMessageBox::NoButton, window);
            box.setWindowModality(Qt::WindowModal);
            box.setInformativeText(tr("The file %1 could not be opened.\nReason: %2\n"
                                      "Would you like to retry or select a different file?")
                                           .arg(fileName, file.errorString()));
            QPushButton *retry = box.addButton(QMessageBox::Retry);
            QPushButton *selectNew = box.addButton(tr("Select New File"), QMessageBox::AcceptRole);
            box.addButton(QMessageBox::Cancel);
            box.setDefaultButton(retry);
            managersupport::runDialog(&box);
            QAbstractButton *clicked = box.clickedButton();
            if (clicked == selectNew) {
                const QString chosen = chooseSaveFile(m_host, window, tr("Save Form As"),
                                                      QDir::current().absolutePath(),
                                                      QStringLiteral("*.xml"));
                if (chosen.isEmpty()) {
                    dropBackup();
                    return false;
                }
                // The copy belongs to the former target. It is dropped, and the newly selected
                // file gets one of its own if it exists; selecting the same name again keeps the
                // copy.
                if (chosen != fileName) {
                    dropBackup();
                    if (QFile::exists(chosen))
                        backup = m_host->makeBackupCopy(chosen);
                }
                fileName = chosen;
                window->setFileName(fileName);
                continue;
            }
            if (clicked != retry) { // Cancel, or the box went away
                dropBackup();
                return false;
            }
            continue;
        }
        // The file is replaced only once all of it is written and on the
        // disk: a failed write leaves the previous screen as it was.
        if (file.write(bytes) && file.commit())
            break;
        // Unlike after a failed opening, the copy made beforehand is left on the disk when the
        // writing itself fails, both here and when the user cancels below.
        if (report) {
            report->add(filefaults::writeFailureText(fileName, file.errorString()));
            return false;
        }
        QMessageBox box(QMessageBox::Warning, tr("Save Form?"), tr("Could not write file"),
                        QMessageBox::Retry | QMessageBox::Cancel, window);
        box.setWindowModality(Qt::WindowModal);
        box.setInformativeText(tr("It was not possible to write the entire file %1 to disk.\n"
                                  "Reason:%2\nWould you like to retry?")
                                       .arg(fileName, file.errorString()));
        box.setDefaultButton(QMessageBox::Retry);
        managersupport::runDialog(&box);
        if (box.clickedButton() != box.button(QMessageBox::Retry))
            return false;
    }
    dropBackup();
    // Taken from the name that was really written, which may differ from the requested one.
    // saveFormWindowAs() starts there for the next window without a name.
    m_screenSaveDirectory = QFileInfo(fileName).absolutePath();
    window->setDirty(false);
    m_host->setScreenWindowSaved(window);
    return true;
}

void ProjectActions::saveForm()
{
    QDesignerFormWindowInterface *window = m_host->activeScreenWindow();
    if (window && saveFormWindow(window))
        m_host->showStatusMessage(tr("Saved %1.").arg(QFileInfo(window->fileName()).fileName()));
}

void ProjectActions::saveFormAs()
{
    QDesignerFormWindowInterface *window = m_host->activeScreenWindow();
    if (window && saveFormWindowAs(window))
        m_host->showStatusMessage(tr("Saved %1.").arg(window->fileName()));
}

void ProjectActions::showclearproManager()
{
    QHmiProject *current = project();
    if (!current)
        return;
    clearproject dialog(current, m_host->dialogParent());
    managersupport::runDialog(&dialog);
}

// ---------------------------------------------------------------------------
// Periodic backup

bool ProjectActions::ensureBackupDirectories()
{
    // The two paths are built once and then kept: a home of /home/u gives /home/u/.zqdev/backup
    // and, inside it, tmp. The directories are checked at each call, so one that was deleted
    // meanwhile is made again.
    if (m_backupDirectory.isEmpty()) {
        m_backupDirectory = QDir::toNativeSeparators(QDir::homePath() + QDir::separator()
                                                     + QStringLiteral(".zqdev") + QDir::separator()
                                                     + QStringLiteral("backup"));
        m_backupTempDirectory = QDir::toNativeSeparators(m_backupDirectory + QDir::separator()
                                                         + QStringLiteral("tmp"));
    }
    if (!QFileInfo::exists(m_backupDirectory) && !QDir().mkpath(m_backupDirectory)) {
        qdesigner_internal::designerWarning(
                tr("The backup directory %1 could not be created.").arg(m_backupDirectory));
        return false;
    }
    if (!QFileInfo::exists(m_backupTempDirectory) && !QDir().mkpath(m_backupTempDirectory)) {
        qdesigner_internal::designerWarning(
                tr("The temporary backup directory %1 could not be created.").arg(m_backupTempDirectory));
        return false;
    }
    return true;
}

// Returns the window's contents with the resource locations made relative to the backup directory,
// since a relative path would lead elsewhere from there. The window itself isn't changed. Contents
// that can't be parsed or that have no resources element are returned as they are.
QString ProjectActions::fixBackupResourcePaths(QDesignerFormWindowInterface *window,
                                               const QString &backupDirectory) const
{
    const QString contents = window->contents();
    QDomDocument document(QStringLiteral("backup"));
    if (!document.setContent(contents))
        return contents;
    const QDomNodeList resources = document.elementsByTagName(QStringLiteral("resources"));
    if (resources.isEmpty())
        return contents;
    const QDir formDirectory = window->absoluteDir();
    const QDir backup(backupDirectory);
    for (int i = 0; i < resources.count(); ++i) {
        QDomElement element = resources.at(i).toElement();
        for (QDomElement include = element.firstChildElement(QStringLiteral("include"));
             !include.isNull(); include = include.nextSiblingElement(QStringLiteral("include"))) {
            const QString location = include.attribute(QStringLiteral("location"));
            // The path goes through its absolute form: with the form in /p/ui, "../res/a.qrc"
            // becomes /p/res/a.qrc, and seen from /p/.b/backup that is "../../res/a.qrc".
            const QString absolute = QDir::cleanPath(formDirectory.absoluteFilePath(location));
            include.setAttribute(QStringLiteral("location"), backup.relativeFilePath(absolute));
        }
    }
    return document.toString(1);
}

// Works in two stages: all screens are first written to the temporary directory, and only then are
// the old backups deleted and the new ones copied into place. Trouble while writing thus can't
// cost the previous set before at least one new file exists. Problems are given as warnings, and
// no dialog is opened from here.
void ProjectActions::backupForms()
{
    const QList<QDesignerFormWindowInterface *> windows = m_host->screenWindows();
    if (windows.isEmpty() || !ensureBackupDirectories())
        return;

    // The call returns the former setting, which is put back after the loop. No return may be
    // added in between, or the warnings would stay off.
    const bool warnings = qdesigner_internal::QSimpleResource::setWarningsEnabled(false);
    QMap<QString, QString> backups;
    QStringList written;
    const QString separator = QDir::separator();
    for (int i = 0; i < windows.size(); ++i) {
        QDesignerFormWindowInterface *window = windows.at(i);
        if (!window)
            continue;
        // Numbered by the window's place in the list, so the first gets backup0.bak. A skipped
        // null window leaves a gap, and a screen's number can change from one run to the next.
        const QString backupName = m_backupDirectory + separator + QStringLiteral("backup")
                + QString::number(i) + QStringLiteral(".bak");
        // The key names the screen in the list given to the host: its file, or the window's title
        // as long as it has no file.
        QString key = QDir::toNativeSeparators(window->fileName());
        if (key.isEmpty())
            key = m_host->screenWindowTitle(window);
        QString tempName = backupName;
        // Swaps the directory part, so .zqdev/backup/backup0.bak becomes
        // .zqdev/backup/tmp/backup0.bak. The second stage does the reverse to get the final name.
        tempName.replace(m_backupDirectory, m_backupTempDirectory);

        const QByteArray bytes = screenBytes(window, fixBackupResourcePaths(window, m_backupDirectory));
        const WholeFile::Status status = WholeFile::write(tempName, bytes);
        if (status == WholeFile::NotOpened) {
            // Without a backup of its own the entry would name a file that
            // is deleted below: the screen is left out of the list.
            backups.remove(key);
            continue;
        }
        // Entered for a file that could at least be opened, and taken out again if it wasn't
        // written whole, so that the list names only screens with a complete temporary file.
        backups.insert(key, backupName);
        if (status != WholeFile::Written) {
            backups.remove(key);
            qdesigner_internal::designerWarning(
                    tr("The backup file %1 could not be written.").arg(tempName));
        } else {
            written.append(tempName);
        }
    }
    qdesigner_internal::QSimpleResource::setWarningsEnabled(warnings);

    // If not one screen could be written, the previous backups and the host's list stay as they
    // are.
    if (written.isEmpty())
        return;
    const QDir backupDirectory(m_backupDirectory);
    // Lists files only, so the temporary directory, which lies inside this one, is not touched.
    // The old files must go before the copying, or those of windows closed since would remain.
    const QStringList oldFiles = backupDirectory.entryList(QDir::Files | QDir::Hidden);
    for (const QString &old : oldFiles)
        QFile::remove(backupDirectory.filePath(old));
    for (const QString &tempName : std::as_const(written)) {
        QString finalName = tempName;
        finalName.replace(m_backupTempDirectory, m_backupDirectory);
        if (WholeFile::copy(tempName, finalName) != WholeFile::Written)
            qdesigner_internal::designerWarning(
                    tr("The backup file %1 could not be written.").arg(finalName));
        QFile::remove(tempName);
    }
    // Hands over the final names and not the temporary ones, which no longer exist by now.
    m_host->setBackupFileList(backups);
}

// ---------------------------------------------------------------------------
// Managers

void ProjectActions::showManager(const char *name)
{
    // Managers work on the open project, so without one the command does nothing; the same holds
    // when no manager is found under the name.
    if (!project())
        return;
    if (QHmiProjectManager *manager = QHmiProject::getManager(QString::fromLatin1(name)))
        manager->show(0);
}

// These slots differ only in the key, which must match the name that getManager() looks for,
// character by character and with its odd spellings.
void ProjectActions::showRtdbManager() { showManager("rtdb_manager"); }
void ProjectActions::hmiScreenMgr() { showManager("screen_manager"); }
void ProjectActions::showRealManager() { showManager("realtime_manager"); }
void ProjectActions::showHistoryManager() { showManager("historyrecord_manager"); }
void ProjectActions::showAlarmManager() { showManager("alarm_manager"); }
void ProjectActions::showEquipmentManager() { showManager("equipment_manager"); }
void ProjectActions::showExpansionManager() { showManager("expansionmodule_manager"); }
void ProjectActions::showParamManager() { showManager("paramer_manager"); }
void ProjectActions::showPrinterManager() { showManager("printer_manager"); }
void ProjectActions::showFunctionalManager() { showManager("functional_manager"); }
void ProjectActions::showRedundancyManager() { showManager("redundancy_manager"); }
void ProjectActions::showCompileManager() { showManager("compileproject_manager"); }

// ---------------------------------------------------------------------------
// Companion programs

void ProjectActions::startProgram(const QString &programName, const QStringList &arguments,
                                  managersupport::StartMode mode)
{
    // Programs are looked for from the installation directory, not the project's. Every companion
    // command goes through here, so the way programs are started is decided in one place.
    managersupport::startCompanionProgram(m_host->dialogParent(), installation::directory(), programName,
                                          arguments, mode);
}

void ProjectActions::showOfflineSim()
{
    // The project directory is the only argument, and the program is started in Runtime mode. It
    // works with what is on the disk: nothing is saved here first.
    if (QHmiProject *current = project())
        startProgram(QStringLiteral("ZQRun"), { current->projectPath() }, managersupport::StartMode::Runtime);
}

void ProjectActions::showLadderManager()
{
    if (!project() || !QHmiProject::m_core || !QHmiProject::m_core->hmiProject())
        return;
    const QString directory = QHmiProject::m_core->hmiProject()->projectPath();
    const QString path = directory + QStringLiteral("/ladder.xml");
    QFile file(path);
    // Opened only to see whether the file can be read; the contents aren't used. If it can't, a
    // document with an empty ladder element is written, so that the editor has something to open.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QByteArray empty;
        QXmlStreamWriter writer(&empty);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("ladder"));
        // Also closes the ladder element, which is still open at this point.
        writer.writeEndDocument();
        QString reason;
        // A failure is only logged, and the editor is started all the same.
        if (WholeFile::write(path, empty, &reason, WholeFile::Text) != WholeFile::Written)
            qWarning("The file %s could not be written: %s", qPrintable(path), qPrintable(reason));
    }
    // The logic editor finds the directory between the two stars; a star
    // inside it could not be told apart.
    if (directory.contains(QLatin1Char('*'))) {
        qWarning("The project directory %s holds a \"*\"; the logic editor is not started.",
                 qPrintable(directory));
        return;
    }
    startProgram(QStringLiteral("ZQPLCDEV"),
                 { QLatin1Char('*') + directory + QLatin1Char('*') + QStringLiteral("ladder.xml") });
}

void ProjectActions::showDebugManager() { startProgram(QStringLiteral("ZQDebug"), {}); }
void ProjectActions::showZqmonitorManager() { startProgram(QStringLiteral("ZQMonitor"), {}); }
void ProjectActions::showZud2OziManager() { startProgram(QStringLiteral("ZqZud2Ozi"), {}); }

// ---------------------------------------------------------------------------
// Help and about

void ProjectActions::showHelpPage(const QString &url)
{
    // The error text is filled by the host and shown only when it reports that the page could not
    // be opened.
    QString error;
    if (!m_host->showHelpSource(url, &error))
        managersupport::showMessage(m_host->dialogParent(), QMessageBox::Warning, tr("Assistant"),
                                    error);
}

void ProjectActions::helpRequested(const QString &manual, const QString &document)
{
    // The two parts are joined as they are. No separator is added here, so one of them has to
    // bring it.
    showHelpPage(m_host->documentationUrl(manual) + document);
}

void ProjectActions::aboutDesigner()
{
    // The second message follows only when the dialog's result is true, and only if the designer's
    // dialog service is there to show it.
    if (!m_host->runAboutDialog(tr("About")))
        return;
    QDesignerDialogGuiInterface *gui = dialogGui(m_host);
    if (gui)
        gui->message(m_host->dialogParent(), QDesignerDialogGuiInterface::OtherMessage,
                     QMessageBox::Information, tr("Easter Egg"), tr("Easter Egg"),
                     tr("The Easter Egg has been removed."), QMessageBox::Ok);
}
