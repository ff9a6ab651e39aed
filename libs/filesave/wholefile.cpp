// wholefile.cpp - files written whole, on the Qt side.
#include "wholefile.h"

#include "savefile.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

void WholeFile::DropSaveFile::operator()(save_file *file) const
{
    save_file_cancel(file);
    delete file;
}

WholeFile::WholeFile(const QString &fileName, Mode mode)
    : m_fileName(fileName), m_mode(mode)
{
}

WholeFile::WholeFile(int folder, const QString &name, const QString &shownName, Mode mode)
    : m_fileName(shownName), m_mode(mode), m_inFolder(true), m_name(name)
{
    m_folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (m_folder < 0)
        m_folderError = errno ? errno : EBADF;
}

WholeFile::~WholeFile()
{
    m_at.reset();
    if (m_folder >= 0)
        ::close(m_folder);
}

void WholeFile::fail(Status status, const QString &reason)
{
    if (m_error.isEmpty())
        m_error = reason.isEmpty() ? QStringLiteral("Unknown error") : reason;
    m_status = status;
    // Dropping the save file removes the new file; the final name was never
    // touched.
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
    m_at.reset();
}

bool WholeFile::open()
{
    m_file.reset();
    m_at.reset();
    m_error.clear();
    m_status = NotOpened;
    if (m_inFolder) {
        // Nothing under the name is followed: the new file is made in the
        // folder and renamed over whatever stands there.
        std::unique_ptr<save_file, DropSaveFile> file(new save_file_t);
        errno = 0;
        if (m_folder < 0 || !save_file_openat(file.get(), m_folder, QFile::encodeName(m_name).constData())) {
            const int error = m_folder < 0 ? m_folderError : errno ? errno : EIO;
            // The record is reset already; there is nothing to drop.
            m_error = qt_error_string(error);
            return false;
        }
        m_at = std::move(file);
        m_status = NotWritten;
        return true;
    }
    auto file = std::make_unique<QSaveFile>(m_fileName);
    // Unbuffered: every write reaches the system at once, so that a full
    // disk is told by the write itself, with the system's reason, and not
    // by a flush that loses it.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
    if (m_mode == Text)
        mode |= QIODevice::Text;
    if (!file->open(mode)) {
        m_error = file->errorString();
        if (m_error.isEmpty())
            m_error = QStringLiteral("Unknown error");
        return false;
    }
    m_file = std::move(file);
    m_status = NotWritten;
    return true;
}

bool WholeFile::write(const char *data, qint64 size)
{
    if (m_at) {
        if (size <= 0)
            return size == 0;
        if (save_file_write(m_at.get(), data, size_t(size)))
            return true;
        fail(NotWritten, qt_error_string(m_at->failed ? m_at->failed : EIO));
        return false;
    }
    if (!m_file)
        return false;
    if (size <= 0)
        return size == 0;
    // A short write is followed by one for the rest: the system then says
    // why it takes no more.
    qint64 done = 0;
    while (done < size) {
        const qint64 n = m_file->write(data + done, size - done);
        if (n <= 0 || m_file->error() != QFileDevice::NoError) {
            fail(NotWritten, m_file->errorString());
            return false;
        }
        done += n;
    }
    return true;
}

bool WholeFile::commit()
{
    if (m_at) {
        errno = 0;
        // The record is reset whether the commit succeeds or not.
        const bool written = save_file_commit(m_at.get());
        const int error = errno ? errno : EIO;
        m_at.reset();
        if (!written) {
            fail(NotWritten, qt_error_string(error));
            return false;
        }
        m_status = Written;
        return true;
    }
    if (!m_file) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("The file was not opened");
        return false;
    }
    // A failed flush is not seen by the commit: it is checked on its own
    // (nothing waits in a buffer, but the check costs nothing).
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError) {
        fail(NotWritten, m_file->errorString());
        return false;
    }
#ifdef Q_OS_UNIX
    if (::fsync(m_file->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        fail(NotWritten, qt_error_string(errno));
        return false;
    }
#endif
    if (!m_file->commit()) {
        // The new file is already gone: the toolkit removes it when the
        // rename fails.
        const QString reason = m_file->errorString();
        m_file.reset();
        fail(NotWritten, reason);
        return false;
    }
    m_file.reset();
    m_status = Written;
    return true;
}

void WholeFile::cancel()
{
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
    m_at.reset();
    if (m_status != Written)
        m_status = NotWritten;
}

WholeFile::Status WholeFile::writeWhole(const QByteArray &bytes, QString *reason)
{
    if (open() && write(bytes) && commit())
        return Written;
    if (reason)
        *reason = errorString();
    return status();
}

WholeFile::Status WholeFile::write(const QString &fileName, const QByteArray &bytes, QString *reason, Mode mode)
{
    return WholeFile(fileName, mode).writeWhole(bytes, reason);
}

WholeFile::Status WholeFile::write(int folder, const QString &name, const QByteArray &bytes, QString *reason,
                                   Mode mode)
{
    return WholeFile(folder, name, name, mode).writeWhole(bytes, reason);
}

WholeFile::Status WholeFile::copy(const QString &source, const QString &target, QString *reason)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = in.errorString();
        return NotOpened;
    }
    WholeFile out(target);
    if (!out.open()) {
        if (reason)
            *reason = out.errorString();
        return NotOpened;
    }
    // In blocks, so that a large file is never held whole in memory.
    while (!in.atEnd()) {
        const QByteArray block = in.read(65536);
        if (in.error() != QFileDevice::NoError) {
            if (reason)
                *reason = in.errorString();
            return NotOpened; // the source could not be read: nothing was replaced
        }
        if (!out.write(block))
            break;
    }
    // After a failed write the commit fails too, keeping the write's reason.
    if (out.commit())
        return Written;
    if (reason)
        *reason = out.errorString();
    return out.status();
}
