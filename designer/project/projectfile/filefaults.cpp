/*
 * Words the messages about files that could not be read or written, and keeps a process-wide table
 * of files that were not read whole. The table maps a normalised path to the reason, and the note,
 * query and forget functions each take the one mutex around their access to it.
 */
#include "filefaults.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QXmlStreamReader>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("filefaults", text);
}

// One spelling per file, whatever way its path was put together.
QString key(const QString &path)
{
    // Makes the path absolute and removes "." and ".." steps, so "/p/a/../zqrun.xml" and
    // "/p/zqrun.xml" share one entry. Links are not resolved: a file reached through a link has a
    // key of its own.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The files noted, each with what was noted of it; under unreadLock().
QHash<QString, QString> &unreadFiles()
{
    static QHash<QString, QString> files;
    return files;
}

QMutex &unreadLock()
{
    static QMutex lock;
    return lock;
}

} // namespace

namespace filefaults {

QString writeFailureText(const QString &path, const QString &reason)
{
    // Both texts go in with one arg() call, so a "%2" within the path is not taken for a
    // placeholder.
    return tr("Can't write file: %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString openFailureText(const QString &path, const QString &reason)
{
    return tr("Can't open file: %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

QString readPosition(const QXmlStreamReader &reader)
{
    return tr("line %1, column %2: %3").arg(reader.lineNumber()).arg(reader.columnNumber()).arg(reader.errorString());
}

QString readFailurePlace(const QString &path, const QXmlStreamReader &reader)
{
    return tr("%1 at %2").arg(QDir::toNativeSeparators(path), readPosition(reader));
}

void noteUnread(const QString &path, const QString &why)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a link that leads nowhere; the second test keeps
    // such a link from being passed over.
    if (!info.exists() && !info.isSymLink())
        return;
    const QMutexLocker locker(&unreadLock());
    unreadFiles().insert(key(path), why);
}

QString unreadFault(const QString &path)
{
    const QMutexLocker locker(&unreadLock());
    // A path without an entry gives an empty text, so a reason passed to noteUnread() has to be
    // non-empty to be told from "not noted".
    return unreadFiles().value(key(path));
}

void forgetUnread(const QString &path)
{
    const QMutexLocker locker(&unreadLock());
    unreadFiles().remove(key(path));
}

void forgetAllUnread()
{
    const QMutexLocker locker(&unreadLock());
    unreadFiles().clear();
}

} // namespace filefaults
