/*
 * Turns the open project into download/zqupdate.zqp and sends that package to a panel. Packing
 * goes from createPkg through startChecks and checksFinished to createPkgFinished: the checks must
 * end without findings before the packing tool starts, and the tool must succeed before its
 * archive is wrapped. Each refusal on that path ends in refusePackage, which moves the earlier
 * package out of the way or marks it stale. downloadPkg reads that mark, and the one on the user
 * function library, before it starts a thread. m_check is set only while a check is current, and
 * m_packer keeps the last tool run so that its outcome can be read.
 */
#include "downloaddialog.h"
#include "ui_downloaddialog.h"

#include "bindingcheck.h"
#include "downloadprotection.h"
#include "downloadthread.h"
#include "installation.h"
#include "installationdirectory.h"
#include "managersupport.h"
#include "outputfolder.h"
#include "packagecheck.h"
#include "qhmiproject.h"
#include "screencheck.h"
#include "stalepackage.h"
#include "wholefile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QCloseEvent>

#include <cerrno>
#include <utility>

namespace {

// The project's "download" folder, opened by the rule every tool keeps
// (projectpath.h). A "download" that is a link (wherever it leads: outside
// the project, into a folder that is never packed, through /proc, to
// nothing, or to another folder of the project) holds no files of the
// packing's: the dialog neither writes, moves nor removes anything there.
OutputFolder downloadFolder(const QString &directory)
{
    // The callers that go on to write or rename ask isOpen() first; the two that only remove the
    // archive do not look at the outcome.
    return OutputFolder(directory, QStringLiteral("download"));
}

// Marks the package that could not be set aside, so that no later dialog
// of this run or of a later one sends it (stalepackage.h); what the warning
// adds when the mark could not be written and only this run refuses it.
QString markStale(const QString &directory, const QString &package)
{
    // An empty result means the mark was written and the warning needs no more. Otherwise the text
    // begins with a line break, so both callers can append it to their own sentence as it is.
    QString reason;
    if (markStalePackage(directory, package, &reason))
        return QString();
    return QLatin1Char('\n')
        + QCoreApplication::translate("DownloadDialog",
                                      "Its mark %1, which keeps a later run of the designer from sending it, could "
                                      "not be written (%2): only this run of the designer refuses it.")
              .arg(QDir::toNativeSeparators(stalePackageMarkPath(directory)), reason);
}

} // namespace

// The project is borrowed and may be null: the address field then gets an empty default, and
// createPkg and downloadPkg refuse by themselves.
DownloadDialog::DownloadDialog(QHmiProject *project, QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::DownloadDialog),
      m_project(project)
{
    m_ui->setupUi(this);
    // The bar keeps its room while hidden: nothing the user may click moves
    // when it shows or goes.
    QSizePolicy barPolicy = m_ui->checkProgress->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    m_ui->checkProgress->setSizePolicy(barPolicy);
    setUpAddressField(m_ui->lineEdit, project ? project->defaultIPAddr() : QString());
    const QList<QAbstractButton *> buttons { m_ui->packageButton, m_ui->downloadButton, m_ui->closeButton };
    setBusyMarkers(buttons);
    setActionButtons(buttons);
    connect(m_ui->closeButton, &QAbstractButton::clicked, this, &DownloadDialog::reset);
    connect(m_ui->packageButton, &QAbstractButton::clicked, this, &DownloadDialog::createPkg);
    connect(m_ui->downloadButton, &QAbstractButton::clicked, this, &DownloadDialog::downloadPkg);
}

// The check is told to dispose of itself, not deleted, so the dialog does not wait for its thread.
// Deleting the download thread does wait: its destructor cancels the transfer and joins it. The
// form goes last because the slots of this class use its widgets.
DownloadDialog::~DownloadDialog()
{
    if (m_check)
        m_check->dispose();
    delete m_thread;
    delete m_packer;
    delete m_ui;
}

void DownloadDialog::retranslate()
{
    m_ui->retranslateUi(this);
}

// The Close button takes the way of reject(), so it also ends a running check.
void DownloadDialog::reset()
{
    reject();
}

// A click only begins the checks; the packing tool is started by checksFinished().
void DownloadDialog::createPkg()
{
    const QString directory = m_project ? m_project->projectPath() : QString();
    const QString library = userFunctionLibraryPath(directory);
    // Without a project the library path is built from an empty directory, but it is never looked
    // up: the null test comes first.
    if (!m_project || !QFile::exists(library)) {
        refusePackage(tr("Please compile project first!"));
        return;
    }
    if (isStaleLibrary(directory, library)) {
        refusePackage(tr("Please compile project first!"),
                      tr("The last Compile of the user functions did not succeed: libhmiuserfun.so is the library "
                         "of an earlier build, older than the project's user functions. A package is made once a "
                         "Compile succeeds."));
        return;
    }
    // An empty result needs no message here, since packingDirectory() has already refused the
    // package.
    if (!packingDirectory(directory).isEmpty())
        startChecks(directory);
}

// Asked twice for one package, before the checks and again once they have ended, because the
// folder can be moved or replaced while they run.
QString DownloadDialog::packingDirectory(const QString &directory)
{
    const QString checked = transfer::checkedDirectory(directory);
    if (checked.isEmpty())
        refusePackage(tr("Create package failed!"),
                      tr("The project directory %1 is not a folder.").arg(QDir::toNativeSeparators(directory)));
    return checked;
}

void DownloadDialog::startChecks(const QString &directory)
{
    // There is one check at a time. Overwriting m_check without this would lose the pointer to a
    // running check whose signals still reach the dialog.
    endChecks();
    // Not the dialog's: a check that ends after the dialog goes deletes
    // itself then (the application deletes one still running at its end).
    m_check = new PackageCheck(directory, installation::systemDatabaseFile(),
                               screencheck::ScreenChecker::widgetMaker(QHmiProject::m_core),
                               QCoreApplication::instance());
    // The dialog is given as the context object, so the connection ends with it even when the
    // check outlives it. A progress of 3 out of 12 sets the range to 0..12 and the value to 3, a
    // quarter of the bar.
    connect(m_check, &PackageCheck::progress, this, [this](int done, int total) {
        m_ui->checkProgress->setRange(0, total);
        m_ui->checkProgress->setValue(done);
    });
    connect(m_check, &PackageCheck::finished, this, &DownloadDialog::checksFinished);
    // Close stays: it ends the check.
    m_ui->packageButton->setEnabled(false);
    m_ui->downloadButton->setEnabled(false);
    m_ui->checkProgress->setValue(0);
    m_ui->checkProgress->show();
    // Started last, when the signals are connected and the buttons are off, so that even a check
    // that ends at once finds the state that checksFinished() has to undo.
    m_check->start();
}

// The pointer is cleared before dispose() is called, so whatever that call sets off in this dialog
// already finds no check.
void DownloadDialog::endChecks()
{
    // Without a check the buttons are left as they are: a packing run or a transfer may be what
    // keeps them off.
    if (!m_check)
        return;
    // Its thread may still let go of what it read: the dialog does not wait.
    std::exchange(m_check, nullptr)->dispose();
    m_ui->checkProgress->hide();
    m_ui->packageButton->setEnabled(true);
    m_ui->downloadButton->setEnabled(true);
}

void DownloadDialog::reject()
{
    endChecks();
    TransferDialog::reject();
}

// If the base class goes on to call reject(), the second endChecks() finds m_check null and does
// nothing.
void DownloadDialog::closeEvent(QCloseEvent *event)
{
    endChecks();
    TransferDialog::closeEvent(event);
}

void DownloadDialog::checksFinished()
{
    // The check may have been let go, by closing for example, before this slot runs; its findings
    // are then of no interest.
    if (!m_check)
        return;
    // Everything is copied out before endChecks() gives the check up. The directory also comes
    // from the check, so what gets packed is the folder whose files were looked at.
    const QString directory = m_check->projectDirectory();
    const QStringList paths = m_check->pathFindings();
    const QStringList screens = m_check->screenFindings();
    const QStringList bindings = m_check->bindingFindings();
    endChecks();
    // The tests stop at the first one that refuses, so the user gets one warning and the old
    // package is set aside once. With no path findings, two screens and five bindings, only the
    // screens are shown.
    if (!pathsPass(paths) || !screensPass(screens) || !bindingsPass(bindings))
        return;
    const QString checked = packingDirectory(directory);
    if (checked.isEmpty())
        return;
    // endChecks() has just enabled the buttons; they go off again until createPkgFinished(), which
    // gives them back on both of its ways out.
    setActionsEnabled(false);
    // A stale archive must not pass for the result of this run (a link of
    // its name goes itself).
    downloadFolder(checked).remove(QStringLiteral("zqupdate.tar.gz"));
    // The process of an earlier run is deleted here and not in createPkgFinished(), because that
    // slot may be running inside the signal of this very object.
    delete m_packer;
    m_packer = new transfer::ToolProcess(this);
    connect(m_packer, &transfer::ToolProcess::finished, this, &DownloadDialog::createPkgFinished);
    m_packer->setProjectDirectory(checked);
    m_packer->start(QString::fromLatin1(transfer::MakePackageTool), { checked });
}

// The exit code is not used: succeeded() of the packer decides. The chain stops at the first step
// that fails and leaves its reason; every way except a finished package falls through to the
// refusal at the end.
void DownloadDialog::createPkgFinished(int, QProcess::ExitStatus)
{
    const QString directory = m_project ? m_project->projectPath() : QString();
    const QString archive = directory + QStringLiteral("/download/zqupdate.tar.gz");
    const QString package = directory + QStringLiteral("/download/zqupdate.zqp");
    QString reason;
    if (!m_project || !m_packer) {
        reason = tr("No project is open.");
    } else if (!m_packer->succeeded()) {
        reason = m_packer->failureReason();
    } else if (!QFile::exists(archive)) {
        reason = tr("The packing tool left no archive %1.").arg(QDir::toNativeSeparators(archive));
    } else if (const OutputFolder folder = downloadFolder(directory); !folder.isOpen()) {
        // The folder declared in the condition above lives on into the next branch, so the package
        // is written through the same descriptor that was checked.
        reason = folder.refusal();
    } else if (reason = folder.refusalOf(QStringLiteral("zqupdate.zqp")); reason.isEmpty()) {
        // Written in the folder checked, never through a link that took the
        // package's name since the packing tool checked it.
        WholeFile written(folder.fd(), QStringLiteral("zqupdate.zqp"), package);
        QByteArray password = m_project->projectPassword().toUtf8();
        // An empty project password selects PackageEnciphered, any other text PackageWithPassword.
        // The download thread later sends the same UTF-8 bytes along with the package, so the two
        // conversions must stay alike.
        const int mode = password.isEmpty() ? PackageEnciphered : PackageWithPassword;
        const int packed =
            packProjectPackage(QFile::encodeName(archive).constData(), written, mode, password.constData(), &reason);
        // Wiped whether or not packing worked, and before a message box can keep this function
        // open.
        password.fill('\0');
        // Any other return value counts as a failure and goes on to the refusal, with the reason
        // that packProjectPackage() was given to fill.
        if (packed == 1) {
            QString markLeft;
            // The mark goes only once the new package is made; cleared sooner, it would let
            // Download send the old package after a failed packing. A mark that cannot be removed
            // changes the message but does not undo the success.
            const bool unmarked = clearStalePackage(directory, &markLeft);
            folder.remove(QStringLiteral("zqupdate.tar.gz"));
            if (unmarked)
                inform(tr("Create Package"), tr("Create package successful!"));
            else
                managersupport::showMessage(
                    this, QMessageBox::Information, tr("Create Package"), tr("Create package successful!"),
                    tr("The mark %1 of the package made before could not be removed (%2): remove it by hand, "
                       "so that Download does not refuse this package.")
                        .arg(QDir::toNativeSeparators(stalePackageMarkPath(directory)), markLeft));
            setActionsEnabled(true);
            return;
        }
    }
    // An archive that became no package is of no use, and takes room.
    const QString checked = transfer::checkedDirectory(directory);
    // The chain can also end here without a project, so the removal waits for a directory that
    // passes the check.
    if (!checked.isEmpty())
        downloadFolder(checked).remove(QStringLiteral("zqupdate.tar.gz"));
    refusePackage(tr("Create package failed!"), reason);
    setActionsEnabled(true);
}

bool DownloadDialog::pathsPass(const QStringList &findings)
{
    return passes(findings,
                  tr("Create package refused: a package would not carry the files below, which lie outside the "
                     "project or in a folder that is never packed, or are reached through one. Copy each file into "
                     "the project (in place of the link that leads to it), or list it by its place in the project, "
                     "then create the package again."));
}

bool DownloadDialog::screensPass(const QStringList &findings)
{
    return passes(findings,
                  tr("Create package refused: the screens below hold properties that a panel would misread. "
                     "Open each screen in the designer, check what it says of them and save it."));
}

bool DownloadDialog::bindingsPass(const QStringList &findings)
{
    return passes(findings,
                  tr("Create package refused: the bindings below name variables that no database of the project or "
                     "of the system holds, so a panel would find nothing there. Bind them to variables that exist, "
                     "or add the variables, save the project and create the package again."));
}

// A false result means that the user has been told and the earlier package dealt with, so the
// caller only has to return. The findings are shown one to a line.
bool DownloadDialog::passes(const QStringList &findings, const QString &refusal)
{
    if (findings.isEmpty())
        return true;
    refusePackage(refusal, findings.join(QLatin1Char('\n')));
    return false;
}

void DownloadDialog::refusePackage(const QString &text, const QString &reason)
{
    // Without a project folder there is no earlier package to set aside.
    const QString directory = transfer::checkedDirectory(m_project ? m_project->projectPath() : QString());
    // Done before the warning is shown, so the old package is already out of reach while the box
    // is open and its fate can be part of the text.
    const QString aside = directory.isEmpty() ? QString() : setAsideOldPackage(directory);
    QStringList details;
    if (!reason.isEmpty())
        details << reason;
    if (!aside.isEmpty()) {
        // The empty entry becomes a blank line between the two parts: a reason "R" and a note "A"
        // are joined to "R", an empty line and "A". With only one of them there is no blank line.
        if (!details.isEmpty())
            details << QString();
        details << aside;
    }
    warn(tr("Warning"), text, details.join(QLatin1Char('\n')));
}

QString DownloadDialog::setAsideOldPackage(const QString &directory)
{
    const QString package = directory + QStringLiteral("/download/zqupdate.zqp");
    // exists() follows links and so reports a link to nothing as missing; isSymLink() catches that
    // case, and such a link is set aside too.
    if (!QFileInfo::exists(package) && !QFileInfo(package).isSymLink())
        return QString();
    const OutputFolder folder = downloadFolder(directory);
    if (!folder.isOpen()) {
        return tr("The package made before, download/zqupdate.zqp, is no file of the project (%1) and is left as "
                  "it is: Download does not send it until a package is made again.")
                   .arg(folder.refusal())
            + markStale(directory, package);
    }
    // The names themselves are moved or removed, a link as the link it is.
    const QString name = QStringLiteral("zqupdate.zqp"), aside = name + QStringLiteral(".bak");
    // Frees the backup name, so one earlier package is kept at most. The result is not looked at,
    // because the rename below shows whether the name could be used.
    folder.remove(aside);
    if (folder.rename(name, aside)) {
        return tr("The package made before, download/zqupdate.zqp, is now download/zqupdate.zqp.bak: "
                  "Download sends no package until one is made again.");
    }
    // Cleared so that a code left by the failed rename is not reported for the removal. If the
    // removal fails without setting one, EIO takes its place and the message still has an error
    // text.
    errno = 0;
    if (folder.remove(name))
        return tr("The package made before, download/zqupdate.zqp, was removed: Download sends no package "
                  "until one is made again.");
    // Kept at once, since building the text and writing the mark can change errno.
    const int error = errno ? errno : EIO;
    return tr("The package made before, download/zqupdate.zqp, could not be moved aside (%1): Download does not "
              "send it until a package is made again.")
               .arg(qt_error_string(error))
        + markStale(directory, package);
}

// No thread is created until all the tests have passed, so a refused download leaves the one
// before it as it was.
void DownloadDialog::downloadPkg()
{
    const QString address = m_ui->lineEdit->text();
    if (address.isEmpty()) {
        warn(tr("Warning"), tr("Please input the HMI IP address!"));
        return;
    }
    const QString directory = m_project ? m_project->projectPath() : QString();
    const QString package = directory + QStringLiteral("/download/zqupdate.zqp");
    if (!m_project || !QFile::exists(package)) {
        warn(tr("Warning"), tr("Please make download package first!"));
        return;
    }
    // setAsideOldPackage() leaves this mark when it could neither move nor remove the package; the
    // next successful Create Package clears it.
    if (isStalePackage(directory, package)) {
        warn(tr("Warning"), tr("Please make download package first!"),
             tr("The package download/zqupdate.zqp was made before a Create Package that failed and could not set "
                "it aside: it is not the project as it stands."));
        return;
    }
    // createPkg() tests this as well, but a Compile can fail after the package was made.
    if (isStaleLibrary(directory, userFunctionLibraryPath(directory))) {
        warn(tr("Warning"), tr("Please make download package first!"),
             tr("The last Compile of the user functions did not succeed: the package download/zqupdate.zqp carries "
                "the library of an earlier build, older than the project's user functions. Download sends a package "
                "made after a Compile succeeds."));
        return;
    }
    // The thread compares this type with the one the panel reports, so a project without a type is
    // stopped here, before any connection.
    if (m_project->hmiType().isEmpty()) {
        warn(tr("Warning"), tr("Please select your HMI type first!"));
        return;
    }
    if (!acceptsAddress(m_ui->lineEdit))
        return;
    m_address = address;
    // The package path stays empty because a project download builds it from the project
    // directory.
    startWorker(m_thread, new DownloadThread(DownloadThread::ProjectDownload, m_address, m_project, QString(), this),
                &DownloadDialog::downloadFinished);
}

void DownloadDialog::downloadFinished()
{
    if (!m_thread)
        return;
    // The list is static and built once, so it holds untranslated texts that are only marked for
    // the translation tools. Calling tr() here would freeze them in the language of the first
    // download.
    static const QList<const char *> texts {
        QT_TR_NOOP("Download project successful!"),
        QT_TR_NOOP("Download project failed,can't connect to HMI!"),
        QT_TR_NOOP("Download project failed,communication error!"),
        QT_TR_NOOP("Download project failed,system error!"),
        QT_TR_NOOP("Download project failed,invalid HMI type!"),
    };
    finishWorker(m_thread, tr("Download Project"), texts, m_thread->problem());
}
