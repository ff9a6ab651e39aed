// wholefile.cpp - files written whole, on the Qt side.
#include "wholefile.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

WholeFile::WholeFile(const QString &fileName, Mode mode)
    : m_fileName(fileName), m_mode(mode)
{
}

WholeFile::~WholeFile() = default;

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
}

bool WholeFile::open()
{
    m_file.reset();
    m_error.clear();
    m_status = NotOpened;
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
    if (m_status != Written)
        m_status = NotWritten;
}

WholeFile::Status WholeFile::write(const QString &fileName, const QByteArray &bytes, QString *reason, Mode mode)
{
    WholeFile file(fileName, mode);
    if (file.open() && file.write(bytes) && file.commit())
        return Written;
    if (reason)
        *reason = file.errorString();
    return file.status();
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
