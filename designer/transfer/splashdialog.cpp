/*
 * Drives a chain of asynchronous steps, each started by the end of the one before.
 * downloadScreen() converts the picture and starts the compressor, gzipFinished() starts the
 * packer, makeDownloadPkgFinished() starts the sending thread, and updateFinished() reports the
 * result. m_tool holds the tool of the current step and m_thread the running transfer. The action
 * buttons stay disabled from the first tool on, so each way out of the chain has to enable them
 * again.
 */
#include "splashdialog.h"
#include "ui_splashdialog.h"

#include "downloadthread.h"
#include "installation.h"
#include "outputfolder.h"
#include "panelmodelcatalog.h"
#include "projectpath.h"
#include "qhmiproject.h"
#include "rgbconvert.h"
#include "wholefile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

// The folder of the logo's files: one of those no tool reads or packs.
QString logoFolderName()
{
    return QLatin1String(pp_never_packed()[PP_LOGO_FOLDER]);
}

bool readable(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly);
}

} // namespace

SplashDialog::SplashDialog(QHmiProject *project, QWidget *parent)
    : FileSendDialog(project, parent),
      m_ui(new Ui::SplashDialog)
{
    m_ui->setupUi(this);
    setUpForm({ m_ui->iplineEdit, m_ui->pathlineEdit, m_ui->DownButton, m_ui->CancelButton, m_ui->viewButton },
              &SplashDialog::selectBmpFile, &SplashDialog::downloadScreen);
}

SplashDialog::~SplashDialog()
{
    // The thread and the tool go before m_ui, because the slots they trigger write to its widgets.
    delete m_thread;
    delete m_tool;
    delete m_ui;
}

void SplashDialog::retranslate()
{
    m_ui->retranslateUi(this);
}

QString SplashDialog::logoDirectory() const
{
    // Empty without a project, so paths built from it are meaningful only while there is one.
    return project() ? project()->projectPath() + QLatin1Char('/') + logoFolderName() : QString();
}

// Replaces the current tool, so that m_tool in a finished slot is the one whose end is being
// handled.
transfer::ToolProcess *SplashDialog::newTool()
{
    // gzipFinished() calls this from inside the old tool's finished signal. Deleting the sender at
    // once would pull it away during its own emission, so that is left to the event loop.
    if (m_tool)
        m_tool->deleteLater();
    m_tool = new transfer::ToolProcess(this);
    if (project())
        m_tool->setProjectDirectory(project()->projectPath());
    return m_tool;
}

void SplashDialog::selectBmpFile()
{
    chooseFileInto(m_ui->pathlineEdit, tr("Select one file to open"), tr("image(*.bmp)"));
}

void SplashDialog::downloadScreen()
{
    QString address, bitmap;
    if (!checkedInput(QT_TR_NOOP("Please select the startup screen file!"), &address, &bitmap))
        return;
    // Without a project the model is null as well, so the return below also covers that case and
    // project() can be used unchecked afterwards.
    const PanelModelInfo *model = project() ? findPanelModel(project()->hmiType()) : nullptr;
    if (!model) {
        warn(tr("Warning"), tr("Please select your HMI type first!"));
        return;
    }
    const QString directory = logoDirectory();
    // The folder and the screen file are the designer's own: never written
    // through a link in their way, wherever it leads.
    const OutputFolder folder(project()->projectPath(), logoFolderName(),
                              OutputFolder::MakeFolder | OutputFolder::NeverPacked);
    const QString screenName = QStringLiteral("logo");
    // A folder that could not be opened gives its own reason; otherwise the folder is asked about
    // the file name. An empty text means that writing may go ahead.
    const QString refusal = folder.isOpen() ? folder.refusalOf(screenName) : folder.refusal();
    if (!refusal.isEmpty()) {
        warn(tr("Warning"), tr("Can't write screen file:%1!").arg(folder.path(screenName)), refusal);
        return;
    }
    WholeFile screen(folder.fd(), screenName, folder.path(screenName));
    QString message;
    // The size from the catalog makes the converter refuse a picture that does not fit this
    // panel's screen, provided both values are not 0.
    if (!rgbconvert(bitmap, screen, message, model->screen_width, model->screen_height)) {
        warn(tr("Warning"), message);
        return;
    }
    // Outputs of an earlier run must not pass for those of this one (a link
    // of their names goes itself).
    folder.remove(QStringLiteral("logo.gz"));
    folder.remove(QStringLiteral("zqupdate.zqp"));
    // The returns above leave the buttons as they were. From here on the chain is running, and a
    // second click must not start another one over the same files.
    setActionsEnabled(false);
    transfer::ToolProcess *tool = newTool();
    connect(tool, &transfer::ToolProcess::finished, this, &SplashDialog::gzipFinished);
    m_ui->lblInfo->setText(tr("Compressing startup screen file..."));
    tool->start(QString::fromLatin1(transfer::CompressTool), { directory + QStringLiteral("/logo") });
}

void SplashDialog::gzipFinished(int, QProcess::ExitStatus)
{
    const QString directory = logoDirectory();
    // A good exit alone is not enough: the output must be there and open for reading. As
    // downloadScreen() removed the earlier logo.gz, a readable one comes from this run.
    if (!m_tool || !m_tool->succeeded() || !readable(directory + QStringLiteral("/logo.gz"))) {
        warn(tr("Warning"), tr("compress screen file failed!"), m_tool ? m_tool->failureReason() : QString());
        setActionsEnabled(true);
        return;
    }
    transfer::ToolProcess *tool = newTool();
    connect(tool, &transfer::ToolProcess::finished, this, &SplashDialog::makeDownloadPkgFinished);
    tool->start(QString::fromLatin1(transfer::MakeLogoPackageTool), { transfer::checkedDirectory(directory) });
}

void SplashDialog::makeDownloadPkgFinished(int, QProcess::ExitStatus)
{
    const QString package = logoDirectory() + QStringLiteral("/zqupdate.zqp");
    // Same double test as in gzipFinished(), here for the package that is about to be sent.
    if (!m_tool || !m_tool->succeeded() || !readable(package)) {
        warn(tr("Warning"), tr("create download package failed!"), m_tool ? m_tool->failureReason() : QString());
        setActionsEnabled(true);
        return;
    }
    m_ui->lblInfo->setText(tr("Downloading startup screen file..."));
    delete m_thread;
    m_thread = new DownloadThread(DownloadThread::SendAndWait, m_ui->iplineEdit->text(), project(), package, this);
    // Both signals are connected before start(), so that even a very short run is noticed. The
    // slots run in the dialog's thread, where touching widgets is allowed.
    connect(m_thread, &QThread::finished, this, &SplashDialog::updateFinished);
    connect(m_thread, &DownloadThread::downloadFinished, this, &SplashDialog::downloadPkgFinished);
    m_thread->start(QThread::InheritPriority);
}

// Only an intermediate message: the thread is still waiting for the panel, so the buttons stay
// disabled until updateFinished().
void SplashDialog::downloadPkgFinished()
{
    m_ui->lblInfo->setText(tr("Download file OK,writing to flash,please wait..."));
}

void SplashDialog::updateFinished()
{
    // As a public slot this can be called with no transfer under way; there is no result to show
    // then.
    if (!m_thread)
        return;
    m_ui->lblInfo->setText(tr("Update flash finished!"));
    setActionsEnabled(true);
    // The position is the TransferResult value, so result 2 picks the communication error. Keep
    // the order when adding texts. They are stored untranslated and showResult() translates them
    // when shown.
    static const QList<const char *> texts {
        QT_TR_NOOP("Download startup screen successful!"),
        QT_TR_NOOP("Download startup screen failed,can't connect to HMI!"),
        QT_TR_NOOP("Download startup screen failed,communication error!"),
        QT_TR_NOOP("Download startup screen failed,system error!"),
    };
    // The result and the reason are read from the thread here, so it may be deleted only
    // afterwards.
    showResult(m_thread->result(), tr("Download Screen"), texts, m_thread->problem());
    delete m_thread;
    m_thread = nullptr;
}
