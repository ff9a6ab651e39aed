/*
 * Opens a folder under the project path rule and then works on names in it through the folder's
 * descriptor. The constructor settles the object's state for good: open (m_fd valid), missing (no
 * descriptor and no refusal) or refused (m_refusal set). The other methods start from that state,
 * and remove() and rename() turn it into an errno value when there is no open folder. refusalOf()
 * asks the rule again for a single name, to be called before that name is written.
 */
#include "outputfolder.h"

#include "projectpath.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int ruleFlags(int flags)
{
    return ((flags & OutputFolder::MakeFolder) ? PP_MAKE_FOLDERS : 0)
        | ((flags & OutputFolder::NeverPacked) ? PP_IN_NEVER_PACKED : 0);
}

QString reasonOf(const pp_result_t &result)
{
    return QFile::decodeName(pp_reason_string(result).c_str());
}

} // namespace

OutputFolder::OutputFolder(const QString &directory, const QString &folder, int flags)
    : m_directory(directory), m_folder(folder), m_flags(flags), m_project(new pp_project_t)
{
    if (!pp_project_open(m_project, QFile::encodeName(directory).constData())) {
        // Falls back to EIO when errno is 0, so that error() is not 0 for a failure of the system.
        m_error = errno ? errno : EIO;
        delete m_project;
        m_project = nullptr;
        m_refusal = QCoreApplication::translate("OutputFolder", "the folder %1 cannot be opened: %2")
                        .arg(QDir::toNativeSeparators(directory), qt_error_string(m_error));
        return;
    }
    if (folder.isEmpty()) {
        // Takes a duplicate, because the destructor closes m_fd and the project separately;
        // sharing one descriptor would close it twice.
        m_fd = ::fcntl(m_project->fd, F_DUPFD_CLOEXEC, 0);
        if (m_fd < 0) {
            m_error = errno ? errno : EIO;
            m_refusal = qt_error_string(m_error);
        }
        return;
    }
    pp_result_t result;
    const pp_verdict_t verdict =
        pp_open(m_project, QFile::encodeName(folder).constData(), PP_WANT_OUTPUT_FOLDER, ruleFlags(flags), &result);
    if (verdict == PP_INSIDE || verdict == PP_MISSING) {
        // -1 for a folder still to be made: missing.
        m_fd = result.fd;
        // The descriptor now belongs to m_fd; the result must not still hold it when it is freed
        // below.
        result.fd = -1;
    } else {
        // 0 marks a refusal by the rule itself, as against a failure of the system.
        m_error = verdict == PP_SYSTEM_ERROR ? result.error : 0;
        m_refusal = reasonOf(result);
    }
    pp_result_free(&result);
}

OutputFolder::~OutputFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_project) {
        pp_project_close(m_project);
        delete m_project;
    }
}

QString OutputFolder::relative(const QString &name) const
{
    return m_folder.isEmpty() ? name : m_folder + QLatin1Char('/') + name;
}

QString OutputFolder::path(const QString &name) const
{
    QString path = m_directory;
    if (!m_folder.isEmpty())
        path += QLatin1Char('/') + m_folder;
    if (!name.isEmpty())
        path += QLatin1Char('/') + name;
    return path;
}

QString OutputFolder::refusalOf(const QString &name) const
{
    // A missing folder has an empty refusal, so an empty answer here does not yet mean that the
    // folder is open.
    if (!isOpen())
        return m_refusal;
    const QByteArray leaf = QFile::encodeName(name);
    pp_result_t result;
    // The name is checked from the project's directory down, so the rule sees the folder's steps
    // as well. The mask drops PP_MAKE_FOLDERS: a mere question makes no folders.
    const pp_verdict_t verdict = pp_open(m_project, QFile::encodeName(relative(name)).constData(), PP_WANT_OUTPUT,
                                         ruleFlags(m_flags) & PP_IN_NEVER_PACKED, &result);
    // What the rule refuses for a link, and every verdict on a name that
    // is a link (to a folder, say); what else stands there (a folder, a
    // FIFO) is the writer's to replace or to fail on, with its own reason.
    bool refused = false;
    switch (verdict) {
    case PP_INSIDE:
        break;
    case PP_LINKED_OUTPUT:
    case PP_OUTSIDE:
    case PP_DANGLING:
    case PP_THROUGH_PROC:
    case PP_LINK_LOOP:
    case PP_NOT_PACKED:
        refused = true;
        break;
    default: {
        struct stat status;
        // Looks at the name itself without following it. For a file not made yet the call fails,
        // refused stays false and the caller gets an empty text.
        refused = ::fstatat(m_fd, leaf.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
        break;
    }
    }
    const QString refusal = refused ? reasonOf(result) : QString();
    pp_result_free(&result);
    return refusal;
}

bool OutputFolder::remove(const QString &name) const
{
    if (!isOpen()) {
        // In a missing folder there is nothing to remove, which counts as success. A refusal by
        // the rule has m_error 0 and is reported as EPERM.
        errno = isMissing() ? 0 : (m_error ? m_error : EPERM);
        return isMissing();
    }
    // With flags 0 unlinkat() does not remove a directory; such a name gives false.
    return ::unlinkat(m_fd, QFile::encodeName(name).constData(), 0) == 0 || errno == ENOENT;
}

bool openInFolder(int folder, const QString &name, QFile &file, QIODevice::OpenMode mode)
{
    const int fd = ::openat(folder, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (file.open(fd, mode, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    // Set after close(), which may itself change errno.
    errno = EIO;
    return false;
}

bool OutputFolder::rename(const QString &from, const QString &to) const
{
    if (!isOpen()) {
        // Unlike remove(), a missing folder is a failure here, since there is no `from` to rename.
        errno = isMissing() ? ENOENT : (m_error ? m_error : EPERM);
        return false;
    }
    return ::renameat(m_fd, QFile::encodeName(from).constData(), m_fd, QFile::encodeName(to).constData()) == 0;
}
