#include "installationdirectory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QMutex>

namespace installation {

namespace {

// Read by the checks off the window's thread while a test may set it.
QMutex &overrideLock()
{
    static QMutex lock;
    return lock;
}

QString &overridden()
{
    static QString directory;
    return directory;
}

} // namespace

QString directory()
{
    QString set;
    {
        const QMutexLocker locker(&overrideLock());
        set = overridden();
    }
    return set.isEmpty() ? QCoreApplication::applicationDirPath() : set;
}

void setDirectory(const QString &directory)
{
    const QMutexLocker locker(&overrideLock());
    overridden() = directory;
}

QString systemDatabaseFile()
{
    return QDir(directory()).filePath(QStringLiteral("conffile/rtdb.xml"));
}

QString modulesDirectory()
{
    return QDir(directory()).filePath(QStringLiteral("modules"));
}

} // namespace installation
