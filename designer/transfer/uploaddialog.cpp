#include "uploaddialog.h"
#include "ui_uploaddialog.h"

#include "downloadprotection.h"
#include "installation.h"
#include "managersupport.h"
#include "outputfolder.h"
#include "projectpath.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"
#include "savefile.h"
#include "wholefile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <array>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What an upload writes in the folder "upload" of the upload directory,
// each under one name: the fetched package and saved parameters, and the
// archive the package unwraps into.
enum UploadFile { FetchedPackage, FetchedParameters, UnwrappedArchive, UploadFileCount };
constexpr const char *UploadFileNames[UploadFileCount] = { "zqupdate.zqp", "rtdbparams.bin", "zqupdate.tar.gz" };

// The folder's name: one of those no tool reads or packs.
QString folderName()
{
    return QLatin1String(pp_never_packed()[PP_UPLOAD_FOLDER]);
}

QString uploadFolder(const QString &uploadDirectory)
{
    return uploadDirectory + QLatin1Char('/') + folderName();
}

QString uploadFile(const QString &uploadDirectory, UploadFile file)
{
    return uploadFolder(uploadDirectory) + QLatin1Char('/') + QLatin1String(UploadFileNames[file]);
}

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

QString fileName(UploadFile file)
{
    return QLatin1String(UploadFileNames[file]);
}

} // namespace

// The folder "upload" of the upload directory, opened (and made when
// missing) by the project path rule every tool keeps: neither the folder
// nor any name an upload writes in it (UploadFileNames) is a link,
// wherever it leads, and everything the upload writes, keeps or puts back
// goes through the folder's descriptor. Whatever stands under those names
// when it starts is kept aside by the file writer's means (a second name of
// it, or the file moved aside); an upload that fails puts each back over
// what it wrote, removes what it wrote where nothing stood, and the folder
// where it made it. One that succeeds drops what was kept.
class UploadFolderKeeper
{
public:
    UploadFolderKeeper() = default;
    ~UploadFolderKeeper() { putBack(); }
    UploadFolderKeeper(const UploadFolderKeeper &) = delete;
    UploadFolderKeeper &operator=(const UploadFolderKeeper &) = delete;

    // Empty when the upload folder of `uploadDirectory` is open and what
    // stands in it is kept; otherwise why not, and nothing is kept (a
    // folder made for it is gone again).
    QString keep(const QString &uploadDirectory)
    {
        m_path = uploadFolder(uploadDirectory);
        const QString name = folderName();
        m_folder = std::make_unique<OutputFolder>(uploadDirectory, name, OutputFolder::NeverPacked);
        if (m_folder->isMissing()) {
            m_folder = std::make_unique<OutputFolder>(uploadDirectory, name,
                                                      OutputFolder::NeverPacked | OutputFolder::MakeFolder);
            m_madeFolder = m_folder->isOpen();
            if (!m_folder->isOpen() && m_folder->error())
                return refuse(QCoreApplication::translate("UploadThread", "The folder %1 cannot be made: %2")
                                  .arg(QDir::toNativeSeparators(m_path), qt_error_string(m_folder->error())));
        }
        if (!m_folder->isOpen())
            return refuse(m_folder->refusal());
        for (size_t i = 0; i < m_files.size(); ++i) {
            const QString refusal = m_folder->refusalOf(fileName(UploadFile(i)));
            if (!refusal.isEmpty())
                return refuse(refusal);
            errno = 0;
            if (!save_file_keepat(&m_files[i], m_folder->fd(), UploadFileNames[i])) {
                const int error = errno ? errno : EIO;
                return refuse(QCoreApplication::translate("UploadDialog",
                                                          "The file %1 cannot be kept aside while the upload runs: %2")
                                  .arg(QDir::toNativeSeparators(path(fileName(UploadFile(i)))),
                                       qt_error_string(error)));
            }
        }
        return QString();
    }

    // The open upload folder (O_PATH), -1 when none is.
    int folder() const { return m_folder ? m_folder->fd() : -1; }

    // Puts the folder back as it was found; what could not be, one line
    // each (what is not put back stays where the line says).
    QStringList putBack()
    {
        QStringList problems;
        for (save_kept_t &file : m_files) {
            if (!file.final_path)
                continue;
            const QString written = path(QFile::decodeName(file.final_path));
            errno = 0;
            if (save_file_put_back(&file))
                continue;
            const QString reason = qt_error_string(errno ? errno : EIO);
            if (file.kept_path)
                problems << QCoreApplication::translate("UploadDialog",
                                                        "The file %1 could not be put back as it was (%2): its "
                                                        "earlier content is in %3.")
                                .arg(QDir::toNativeSeparators(written), reason,
                                     QDir::toNativeSeparators(path(QFile::decodeName(file.kept_path))));
            else
                problems << QCoreApplication::translate("UploadDialog",
                                                        "The file %1 that the upload wrote could not be removed: %2")
                                .arg(QDir::toNativeSeparators(written), reason);
            save_file_forget_kept(&file);
        }
        // A folder is removed, never a link that took its name.
        if (m_madeFolder && ::rmdir(QFile::encodeName(m_path).constData()) != 0)
            problems << QCoreApplication::translate("UploadDialog",
                                                    "The folder %1 that the upload made could not be removed: %2")
                            .arg(QDir::toNativeSeparators(m_path), qt_error_string(errno));
        m_madeFolder = false;
        return problems;
    }

    // The upload succeeded: its files stay, and what was kept of the
    // earlier ones goes. What could not go, one line each (it stays where
    // the line says).
    QStringList release()
    {
        QStringList problems;
        for (save_kept_t &file : m_files) {
            const QString written = path(QFile::decodeName(file.final_path));
            const QString kept = path(QFile::decodeName(file.kept_path));
            errno = 0;
            if (save_file_drop_kept(&file))
                continue;
            const int error = errno ? errno : EIO;
            problems << QCoreApplication::translate("UploadDialog",
                                                    "The earlier content of %1, kept aside while the upload ran, "
                                                    "could not be removed (%2): it is left in %3.")
                            .arg(QDir::toNativeSeparators(written), qt_error_string(error),
                                 QDir::toNativeSeparators(kept));
        }
        m_madeFolder = false;
        return problems;
    }

private:
    // A name in the folder, as messages give it.
    QString path(const QString &name) const { return m_path + QLatin1Char('/') + name; }

    // Nothing is kept after all: what was, goes back.
    QString refuse(const QString &reason)
    {
        putBack();
        return reason;
    }

    QString m_path;
    std::unique_ptr<OutputFolder> m_folder;
    bool m_madeFolder = false;
    std::array<save_kept_t, UploadFileCount> m_files {};
};

// ---- UploadThread ----

UploadThread::UploadThread(const QString &address, const QString &uploadDirectory, int folder,
                           UploadDialog *parent)
    : QThread(parent),
      m_hasProject(parent && parent->project()),
      m_address(address),
      m_uploadDirectory(uploadDirectory),
      m_folder(folder >= 0 ? ::fcntl(folder, F_DUPFD_CLOEXEC, 0) : -1)
{
}

UploadThread::~UploadThread()
{
    cancel();
    wait();
    if (m_folder >= 0)
        ::close(m_folder);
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
    if (m_folder < 0) {
        m_result = TransferSystemError;
        m_problem = QCoreApplication::translate("UploadThread", "The folder %1 cannot be used.")
                        .arg(QDir::toNativeSeparators(uploadFolder(m_uploadDirectory)));
        return;
    }
    bool refused = false;
    m_result = fetch("/home/app/zqupdate.zqp", FetchedPackage, &refused);
    if (m_result != TransferSuccess)
        return;
    m_result = fetch("/home/app/datafile/rtdbparams.bin", FetchedParameters, &refused);
    m_parametersMissing = refused;
}

int UploadThread::fetch(const char *remotePath, int file, bool *refused)
{
    const QByteArray address = m_address.toLatin1();
    TransferFailure failure;
    const int result =
        net_get_file_at(remotePath, m_folder, UploadFileNames[file], address.constData(), &failure);
    *refused = failure.refused;
    const QString remote = QString::fromLatin1(remotePath);
    const QString localPath = uploadFile(m_uploadDirectory, UploadFile(file));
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
    // An upload cut short by the dialog's end is one that failed.
    delete m_thread;
    delete m_unpacker;
    m_kept.reset();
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
    auto kept = std::make_unique<UploadFolderKeeper>();
    const QString unkept = kept->keep(checked);
    if (!unkept.isEmpty()) {
        warn(tr("Upload Project"), tr("Upload project failed,system error!"), unkept);
        return;
    }
    m_kept = std::move(kept);
    m_address = address;
    m_uploadDirectory = checked;
    startWorker(m_thread, new UploadThread(m_address, m_uploadDirectory, m_kept->folder(), this),
                &UploadDialog::uploadThreadFinished);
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
    const bool fetched = result == TransferSuccess && !m_thread->parametersMissing();
    if (!fetched) {
        const QString reason = putBack(m_thread->problem());
        if (m_thread->parametersMissing())
            warn(tr("Upload Project"), tr("Upload project failed,the HMI holds no saved parameter file!"), reason);
        else
            showResult(result, tr("Upload Project"), texts, reason);
    }
    const bool unpacking = fetched && startUncompress();
    if (!unpacking)
        setActionsEnabled(true);
    delete m_thread;
    m_thread = nullptr;
}

void UploadDialog::failDecompress(const QString &reason)
{
    warn(tr("Upload Project"), tr("Decompress HMI project file failed!"), putBack(reason));
}

QString UploadDialog::putBack(const QString &reason)
{
    QStringList lines;
    if (!reason.isEmpty())
        lines << reason;
    if (m_kept) {
        const QStringList problems = m_kept->putBack();
        m_kept.reset();
        if (!problems.isEmpty() && !lines.isEmpty())
            lines << QString();
        lines << problems;
    }
    return lines.join(QLatin1Char('\n'));
}

bool UploadDialog::startUncompress()
{
    const QString package = uploadFile(m_uploadDirectory, FetchedPackage);
    const QString archive = uploadFile(m_uploadDirectory, UnwrappedArchive);
    // Written and read in the folder the upload opened, its name not
    // followed.
    const int folder = m_kept ? m_kept->folder() : -1;
    WholeFile unwrapped(folder, fileName(UnwrappedArchive), QDir::toNativeSeparators(archive));
    QByteArray password = m_ui->passwordlineEdit->text().toUtf8();
    QString reason;
    const int unpacked =
        unpackProjectPackage(QFile::encodeName(package).constData(), unwrapped, password.constData(), &reason);
    password.fill('\0');
    if (unpacked == 1) {
        QFile file;
        errno = 0;
        if (!openInFolder(folder, fileName(UnwrappedArchive), file, QIODevice::ReadOnly))
            reason = tr("The archive %1 cannot be read: %2")
                             .arg(QDir::toNativeSeparators(archive), qt_error_string(errno ? errno : EIO));
        else if (file.read(2) != QByteArray("\x1f\x8b", 2))
            reason = tr("The package holds no project archive: the project password may be wrong.");
    }
    if (!reason.isEmpty() || unpacked != 1) {
        failDecompress(reason);
        return false;
    }
    m_projectFileBefore = stampOf(projectFilePath());
    delete m_unpacker;
    m_unpacker = new transfer::ToolProcess(this);
    connect(m_unpacker, &transfer::ToolProcess::finished, this, &UploadDialog::uncompressProcessFinished);
    m_unpacker->setProjectDirectory(m_uploadDirectory);
    m_unpacker->start(QString::fromLatin1(transfer::UnpackUploadTool), { m_uploadDirectory });
    return true;
}

void UploadDialog::uncompressProcessFinished(int, QProcess::ExitStatus)
{
    setActionsEnabled(true);
    if (!m_unpacker || !m_unpacker->succeeded()) {
        failDecompress(m_unpacker ? m_unpacker->failureReason() : QString());
        return;
    }
    // The installation's tool refuses an archive without a project file;
    // a tool that ends well without putting one in place still fails here.
    const FileStamp projectFile = stampOf(projectFilePath());
    if (!projectFile.exists || projectFile == m_projectFileBefore) {
        failDecompress(tr("No project file %1 was unpacked.").arg(QDir::toNativeSeparators(projectFilePath())));
        return;
    }
    const QStringList left = m_kept ? m_kept->release() : QStringList();
    m_kept.reset();
    QString directory = m_ui->pathlineEdit->text();
    emit uploadFinished(directory);
    if (left.isEmpty())
        inform(tr("Upload Project"), tr("Upload project successful!"));
    else
        managersupport::showMessage(this, QMessageBox::Information, tr("Upload Project"),
                                    tr("Upload project successful!"), left.join(QLatin1Char('\n')));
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
