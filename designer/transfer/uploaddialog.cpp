#include "uploaddialog.h"
#include "ui_uploaddialog.h"

#include "downloadprotection.h"
#include "installation.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <sys/stat.h>

namespace {

// Both name the same directory; directories that exist are compared by
// their canonical paths.
bool sameDirectory(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

} // namespace

// ---- UploadThread ----

UploadThread::UploadThread(const QString &address, const QString &uploadDirectory, UploadDialog *parent)
    : QThread(parent),
      m_hasProject(parent && parent->project()),
      m_address(address),
      m_uploadDirectory(uploadDirectory)
{
}

UploadThread::~UploadThread()
{
    cancel();
    wait();
}

void UploadThread::cancel()
{
    m_cancel.cancel();
}

void UploadThread::run()
{
    TransferCancel::Scope scope(&m_cancel);
    if (!m_hasProject) {
        m_result = TransferSystemError;
        m_problem = QCoreApplication::translate("UploadThread", "No project is open.");
        return;
    }
    const QString folder = m_uploadDirectory + QStringLiteral("/upload");
    if (!QDir().mkpath(folder)) {
        m_result = TransferSystemError;
        m_problem = QCoreApplication::translate("UploadThread", "The folder %1 cannot be made.")
                            .arg(QDir::toNativeSeparators(folder));
        return;
    }
    bool refused = false;
    m_result = fetch("/home/app/zqupdate.zqp", folder + QStringLiteral("/zqupdate.zqp"), &refused);
    if (m_result != TransferSuccess)
        return;
    m_result = fetch("/home/app/datafile/rtdbparams.bin", folder + QStringLiteral("/rtdbparams.bin"), &refused);
    m_parametersMissing = refused;
}

int UploadThread::fetch(const char *remotePath, const QString &localPath, bool *refused)
{
    const QByteArray address = m_address.toLatin1();
    TransferFailure failure;
    const int result = net_get_file(remotePath, QFile::encodeName(localPath).constData(), address.constData(),
                                    &failure);
    *refused = failure.refused;
    const QString remote = QString::fromLatin1(remotePath);
    if (result == TransferSystemError) {
        m_problem = QCoreApplication::translate("UploadThread", "The file %1 could not be written: %2")
                            .arg(QDir::toNativeSeparators(localPath), qt_error_string(failure.localError));
    } else if (result == TransferCommunicationError) {
        if (failure.refused)
            m_problem = QCoreApplication::translate("UploadThread", "The panel holds no file %1.").arg(remote);
        else if (failure.expected > 0)
            m_problem = QCoreApplication::translate("UploadThread",
                                                    "The panel stopped sending %1 after %2 of %3 bytes.")
                                .arg(remote)
                                .arg(failure.received)
                                .arg(failure.expected);
        else
            m_problem = QCoreApplication::translate("UploadThread",
                                                    "The panel gave no valid answer when asked for %1.")
                                .arg(remote);
    }
    return result;
}

// ---- UploadDialog ----

UploadDialog::UploadDialog(QHmiProject *project, QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::Upload),
      m_project(project)
{
    m_ui->setupUi(this);
    setUpAddressField(m_ui->iplineEdit, project ? project->defaultIPAddr() : QString());
    QHmiProject *open = QHmiProject::m_core ? QHmiProject::m_core->hmiProject() : nullptr;
    m_followsOpenProject = project && project == open;
    m_ui->pathlineEdit->setText(open ? open->projectPath() : QString());
    m_ui->pathlineEdit->setReadOnly(true);
    setBusyMarkers({ m_ui->uploadButton });
    setActionButtons({ m_ui->uploadButton, m_ui->cancleButton, m_ui->viewButton });
    connect(m_ui->viewButton, &QAbstractButton::clicked, this, &UploadDialog::dirview);
    connect(m_ui->cancleButton, &QAbstractButton::clicked, this, &UploadDialog::reset);
    connect(m_ui->uploadButton, &QAbstractButton::clicked, this, &UploadDialog::upload);
}

UploadDialog::~UploadDialog()
{
    delete m_thread;
    delete m_unpacker;
    delete m_ui;
}

QHmiProject *UploadDialog::project() const
{
    if (m_followsOpenProject && QHmiProject::m_core)
        return QHmiProject::m_core->hmiProject();
    return m_project;
}

void UploadDialog::retranslate()
{
    m_ui->retranslateUi(this);
}

void UploadDialog::dirview()
{
    const QString directory = chooseDirectory(tr("Open Directory"), QStringLiteral("/"));
    if (!directory.isEmpty())
        m_ui->pathlineEdit->setText(directory);
}

void UploadDialog::reset()
{
    reject();
}

void UploadDialog::upload()
{
    const QString address = m_ui->iplineEdit->text();
    if (address.isEmpty()) {
        warn(tr("Warning"), tr("Please input the HMI IP address!"));
        return;
    }
    if (!acceptsAddress(m_ui->iplineEdit))
        return;
    const QString directory = m_ui->pathlineEdit->text();
    QHmiProject *current = project();
    if (current && sameDirectory(directory, current->projectPath())
        && ask(tr("Upload"), tr("Are you sure to overwrite current project?")) != QMessageBox::Yes)
        return;
    const QString checked = transfer::checkedDirectory(directory);
    if (checked.isEmpty()) {
        warn(tr("Upload Project"), tr("Upload project failed,system error!"),
             tr("The upload directory %1 is not a folder.").arg(QDir::toNativeSeparators(directory)));
        return;
    }
    m_address = address;
    m_uploadDirectory = checked;
    startWorker(m_thread, new UploadThread(m_address, m_uploadDirectory, this), &UploadDialog::uploadThreadFinished);
}

void UploadDialog::uploadThreadFinished()
{
    if (!m_thread)
        return;
    static const QList<const char *> texts {
        nullptr,
        QT_TR_NOOP("Upload project failed,can't connect to HMI!"),
        QT_TR_NOOP("Upload project failed,communication error!"),
        QT_TR_NOOP("Upload project failed,system error!"),
    };
    const int result = m_thread->result();
    if (m_thread->parametersMissing())
        warn(tr("Upload Project"), tr("Upload project failed,the HMI holds no saved parameter file!"),
             m_thread->problem());
    else
        showResult(result, tr("Upload Project"), texts, m_thread->problem());
    const bool unpacking = result == TransferSuccess && startUncompress();
    if (!unpacking)
        setActionsEnabled(true);
    delete m_thread;
    m_thread = nullptr;
}

void UploadDialog::failDecompress(const QString &package, const QString &archive, const QString &reason)
{
    QFile::remove(package);
    QFile::remove(archive);
    warn(tr("Upload Project"), tr("Decompress HMI project file failed!"), reason);
}

bool UploadDialog::startUncompress()
{
    const QString package = m_uploadDirectory + QStringLiteral("/upload/zqupdate.zqp");
    const QString archive = m_uploadDirectory + QStringLiteral("/upload/zqupdate.tar.gz");
    QByteArray password = m_ui->passwordlineEdit->text().toUtf8();
    QString reason;
    const int unpacked = unpackProjectPackage(QFile::encodeName(package).constData(),
                                              QFile::encodeName(archive).constData(), password.constData(),
                                              &reason);
    password.fill('\0');
    if (unpacked == 1) {
        QFile file(archive);
        if (!file.open(QIODevice::ReadOnly))
            reason = tr("The archive %1 cannot be read: %2")
                             .arg(QDir::toNativeSeparators(archive), file.errorString());
        else if (file.read(2) != QByteArray("\x1f\x8b", 2))
            reason = tr("The package holds no project archive: the project password may be wrong.");
    }
    if (!reason.isEmpty() || unpacked != 1) {
        failDecompress(package, archive, reason);
        return false;
    }
    m_projectFileBefore = stampOf(projectFilePath());
    delete m_unpacker;
    m_unpacker = new transfer::ToolProcess(this);
    connect(m_unpacker, &transfer::ToolProcess::finished, this, &UploadDialog::uncompressProcessFinished);
    m_unpacker->start(QString::fromLatin1(transfer::UnpackUploadTool), { m_uploadDirectory });
    return true;
}

void UploadDialog::uncompressProcessFinished(int, QProcess::ExitStatus)
{
    setActionsEnabled(true);
    if (!m_unpacker || !m_unpacker->succeeded()) {
        warn(tr("Upload Project"), tr("Decompress HMI project file failed!"),
             m_unpacker ? m_unpacker->failureReason() : QString());
        return;
    }
    // The installation's tool refuses an archive without a project file;
    // a tool that ends well without putting one in place still fails here.
    const FileStamp projectFile = stampOf(projectFilePath());
    if (!projectFile.exists || projectFile == m_projectFileBefore) {
        warn(tr("Upload Project"), tr("Decompress HMI project file failed!"),
             tr("No project file %1 was unpacked.").arg(QDir::toNativeSeparators(projectFilePath())));
        return;
    }
    QString directory = m_ui->pathlineEdit->text();
    emit uploadFinished(directory);
    inform(tr("Upload Project"), tr("Upload project successful!"));
}

QString UploadDialog::projectFilePath() const
{
    return m_uploadDirectory + QStringLiteral("/zqrun.xml");
}

bool UploadDialog::FileStamp::operator==(const FileStamp &other) const
{
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size
            && changed == other.changed && modified == other.modified;
}

UploadDialog::FileStamp UploadDialog::stampOf(const QString &path)
{
    // A regular file only: a directory or a link of that name is no
    // project file.
    FileStamp stamp;
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    stamp.changed = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return stamp;
}
