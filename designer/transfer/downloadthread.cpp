/*
 * Sends packages to a panel on a thread of its own, in one of three modes, and leaves a result
 * code and, for some failures, an explanation to be read afterwards. A project download keeps a
 * fixed order: local files are checked before any connection, then the panel's model is compared,
 * the stop package goes out, an upgrade follows if the panel needs one, and the project's package
 * comes last. After the stop package and after an upgrade it probes until the panel answers. The
 * constructor copies what is needed from the project, so run() does not touch the project object.
 */
#include "downloadthread.h"

#include "installationdirectory.h"
#include "outputfolder.h"
#include "panelmodelcatalog.h"
#include "qhmiproject.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

#include <cstring>
#include <memory>

namespace {

// Packages are put into this folder under one of the two names below, whatever the local file is
// called: an upgrade file with a date in its name arrives as zqupdate.zqp.
const char PanelFolder[] = "/tmp";
const char PackageName[] = "zqupdate.zqp";
const char StopPackageName[] = "killprog.zqp";
const char PanelVersionFile[] = "/home/app/version";
// Where the panel's version file is fetched to, in the project.
const char VersionFolder[] = "download";
const char VersionName[] = "version";
const int PutFlag = 2;
const int ModelCapacity = 128;

QByteArray localPath(const QString &path)
{
    return QFile::encodeName(path);
}

// The result is invalid unless the text is a real day in eight digits: "20200230" fails, as
// February has no 30th. Both callers test for that.
QDate dateOf(const QString &text)
{
    return QDate::fromString(text, QStringLiteral("yyyyMMdd"));
}

} // namespace

DownloadThread::DownloadThread(int mode, const QString &address, QHmiProject *project,
                               const QString &packagePath, QObject *parent)
    : QThread(parent),
      m_mode(mode),
      m_address(address),
      m_hasProject(project != nullptr),
      m_packagePath(packagePath),
      m_installation(installation::directory()),
      m_settings(panelServiceSettings())
{
    // A null project is allowed, since two of the modes only send m_packagePath; the project mode
    // refuses it through m_hasProject.
    if (project) {
        m_panelModel = project->hmiType();
        m_projectPath = project->projectPath();
        m_password = project->projectPassword();
    }
}

// Cancelling first keeps the wait from lasting through all the remaining probes. The members must
// outlive run(), and the password is wiped only when the thread can no longer be reading it.
DownloadThread::~DownloadThread()
{
    cancel();
    wait();
    m_password.fill(QLatin1Char('\0'));
}

void DownloadThread::cancel()
{
    m_cancel.cancel();
}

void DownloadThread::run()
{
    // Stays in place until run() returns, so it spans each transfer call of the chosen mode.
    TransferCancel::Scope scope(&m_cancel);
    switch (m_mode) {
    case ProjectDownload:
        m_result = runProjectDownload();
        break;
    case SendPackage:
        m_result = runSendPackage();
        break;
    case SendAndWait:
        m_result = runSendAndWait();
        break;
    default:
        m_result = TransferSystemError;
        break;
    }
}

// The first reason found is kept in m_problem. A folder of the right name exists but is no file,
// so it is reported as unreadable. The file is opened only as a test and closed again at once by
// the temporary.
bool DownloadThread::canSend(const QString &path)
{
    const QFileInfo info(path);
    const char *text = nullptr;
    if (!info.exists())
        text = QT_TRANSLATE_NOOP("DownloadThread", "The file %1 is missing: it was looked for at %2.");
    else if (!info.isFile() || !QFile(path).open(QIODevice::ReadOnly))
        text = QT_TRANSLATE_NOOP("DownloadThread", "The file %1 cannot be read: it was looked for at %2.");
    else if (info.size() == 0)
        text = QT_TRANSLATE_NOOP("DownloadThread", "The file %1 is empty: it was looked for at %2.");
    if (!text)
        return true;
    // Both places are filled by one arg() call, so a file name that itself contains "%2" is not
    // replaced a second time.
    m_problem = QCoreApplication::translate("DownloadThread", text)
                        .arg(info.fileName(), QDir::toNativeSeparators(info.absoluteFilePath()));
    return false;
}

QString DownloadThread::modelMismatch(const QString &reported, const PanelModelInfo *model) const
{
    // An empty name is shown as a pair of quotation marks, so the line does not seem to be cut
    // off.
    const QString panel = QCoreApplication::translate("DownloadThread", "HMI type of the panel: %1")
                                  .arg(reported.isEmpty() ? QStringLiteral("\"\"") : reported);
    const QString project = model
            ? QCoreApplication::translate("DownloadThread", "HMI type of the project: %1, which a panel reports as %2")
                      .arg(m_panelModel, model->hminame)
            : QCoreApplication::translate("DownloadThread", "HMI type of the project: %1, which is no known HMI type")
                      .arg(m_panelModel);
    return panel + QLatin1Char('\n') + project;
}

int DownloadThread::putPackage(const QString &path, const char *remoteName, const QByteArray &password)
{
    if (!canSend(path))
        return TransferSystemError;
    // Held in a variable because the call below is handed a bare pointer into it.
    const QByteArray address = m_address.toLatin1();
    return net_put_file(localPath(path).constData(), remoteName, PanelFolder, address.constData(), PutFlag,
                        password.constData());
}

int DownloadThread::runProjectDownload()
{
    if (!m_hasProject)
        return TransferSystemError;
    // A stop package the installation lacks ends the run before any
    // connection is made.
    const QString stopPackage = m_installation + QStringLiteral("/killprog.zqp");
    if (!canSend(stopPackage))
        return TransferSystemError;
    // So does a version file that cannot be fetched into the project by
    // the rule every tool keeps (a link in its way, wherever it leads).
    QString upgradePath;
    QDate upgradeDate;
    std::unique_ptr<OutputFolder> versionFolder;
    // From here on versionFolder also serves as a flag: it stays null when the installation holds
    // no upgrade package, and the whole version step is then skipped.
    if (findNewestUpgradePackage(m_installation + QStringLiteral("/upgrade"), &upgradePath, &upgradeDate)) {
        versionFolder = std::make_unique<OutputFolder>(m_projectPath, QLatin1String(VersionFolder),
                                                       OutputFolder::MakeFolder);
        m_problem = versionFolder->isOpen() ? versionFolder->refusalOf(QLatin1String(VersionName))
                                            : versionFolder->refusal();
        if (!m_problem.isEmpty())
            return TransferSystemError;
    }
    const QByteArray address = m_address.toLatin1();

    char reported[ModelCapacity];
    std::memset(reported, 0, sizeof reported);
    // A query that does not succeed does not end the run: the comparison is skipped and the
    // sending below gives the result.
    if (net_query_hmi_type(address.constData(), reported, ModelCapacity) == TransferSuccess) {
        const PanelModelInfo *model = findPanelModel(m_panelModel);
        // strnlen() keeps the read inside the buffer even if the name fills all 128 bytes without
        // a terminator.
        const QString name = QString::fromLatin1(reported, int(strnlen(reported, sizeof reported)));
        // The catalogue is needed because the project's name for a model and the name a panel
        // reports can differ; hminame is the reported one.
        if (!model || model->hminame != name) {
            m_problem = modelMismatch(name, model);
            return TransferWrongPanelModel;
        }
    }

    int result = putPackage(stopPackage, StopPackageName, QByteArray());
    if (result != TransferSuccess)
        return result;
    if (!waitForPanel())
        return TransferCommunicationError;

    if (versionFolder) {
        // The upgrade is sent unless the panel's version file proves it needless. A fetch that
        // fails other than by a lost connection or a system error leaves this true.
        bool upgrade = true;
        result = net_get_file_at(PanelVersionFile, versionFolder->fd(), VersionName, address.constData());
        if (result == TransferNoConnection || result == TransferSystemError)
            return result;
        if (result == TransferSuccess) {
            // Read where it was written, its name not followed.
            QFile file;
            // The order matters: a file that could not be opened is never handed to
            // isPanelVersionOlder().
            upgrade = !openInFolder(versionFolder->fd(), QLatin1String(VersionName), file,
                                    QIODevice::ReadOnly | QIODevice::Text)
                || isPanelVersionOlder(file, upgradeDate);
        }
        if (upgrade) {
            result = putPackage(upgradePath, PackageName, QByteArray());
            if (result != TransferSuccess)
                return result;
            if (!waitForPanel())
                return TransferCommunicationError;
        }
    }

    // This is the one package sent with a password; the others get an empty one.
    QByteArray password = m_password.toUtf8();
    result = putPackage(m_projectPath + QStringLiteral("/download/zqupdate.zqp"), PackageName, password);
    password.fill('\0');
    return result;
}

int DownloadThread::runSendPackage()
{
    return putPackage(m_packagePath, PackageName, QByteArray());
}

int DownloadThread::runSendAndWait()
{
    const int sent = putPackage(m_packagePath, PackageName, QByteArray());
    // Emitted whether or not the sending worked, and before the wait, so a receiver can tell the
    // end of the sending from the end of the thread.
    emit downloadFinished();
    if (sent != TransferSuccess)
        return sent;
    if (!m_cancel.sleep(m_settings.flashDelay))
        return TransferCommunicationError;
    const QByteArray address = m_address.toLatin1();
    // The first answer ends the wait. Being cancelled and running out of probes give the same
    // result.
    for (int probe = 0; probe < m_settings.flashProbes; ++probe) {
        if (net_probe_status(address.constData()) == TransferSuccess)
            return TransferSuccess;
        if (!m_cancel.sleep(m_settings.probeInterval))
            break;
    }
    return TransferCommunicationError;
}

// Probes first and sleeps after: with panelProbes at 3, a silent panel gets three probes, each
// followed by a sleep, before the result is false.
bool DownloadThread::waitForPanel()
{
    const QByteArray address = m_address.toLatin1();
    for (int probe = 0; probe < m_settings.panelProbes; ++probe) {
        if (net_probe_status(address.constData()) == TransferSuccess)
            return true;
        if (!m_cancel.sleep(m_settings.probeInterval))
            return false;
    }
    return false;
}

// The two outputs are written only when the result is true.
bool DownloadThread::findNewestUpgradePackage(const QString &folder, QString *path, QDate *date)
{
    const QDir directory(folder);
    if (!directory.exists())
        return false;
    QString newestName;
    QDate newestDate;
    const QStringList names = directory.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        if (!name.contains(QLatin1String("zqupdate")))
            continue;
        // "zqupdate" has eight letters, so the date is read right after it: zqupdate20200131.zqp
        // gives 20200131. A name with something in front, such as my_zqupdate20200131.zqp, yields
        // "ate20200", which is no date, and is passed over.
        const QDate packageDate = dateOf(name.mid(8, 8));
        if (!packageDate.isValid())
            continue;
        // Of two packages with the same date the first in name order stays, since only a later
        // date replaces it.
        if (newestName.isEmpty() || packageDate > newestDate) {
            newestName = name;
            newestDate = packageDate;
        }
    }
    if (newestName.isEmpty())
        return false;
    *path = folder + QLatin1Char('/') + newestName;
    *date = newestDate;
    return true;
}

// A file that cannot be opened counts as older, so the upgrade is sent.
bool DownloadThread::isPanelVersionOlder(const QString &versionFile, const QDate &packageDate)
{
    QFile file(versionFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    return isPanelVersionOlder(file, packageDate);
}

// Whatever cannot be read as expected counts as older too. The lines are read up to 256
// characters, so a file without line breaks is not taken in whole.
bool DownloadThread::isPanelVersionOlder(QIODevice &file, const QDate &packageDate)
{
    QTextStream in(&file);
    if (!in.readLine(256).contains(QLatin1String("OrVane V1.0")))
        return true;
    const QString second = in.readLine(256);
    if (second.size() < 8)
        return true;
    const QDate panelDate = dateOf(second.left(8));
    if (!panelDate.isValid())
        return true;
    // Equal dates are not older: a panel at 20200131 is left alone by a package of 20200131 and
    // upgraded by one of 20200201.
    return panelDate < packageDate;
}
