#ifndef INSTALLATIONFIXTURE_H
#define INSTALLATIONFIXTURE_H

// The designer's installation as a test sets it up: for the life of the
// object installation::directory() names a temporary folder of the test's,
// and the files the test places in it are the installation's. At the end
// the installation is the program's folder again.

#include "installationdirectory.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

class TestInstallation
{
public:
    TestInstallation() { installation::setDirectory(m_directory.path()); }
    ~TestInstallation() { installation::setDirectory(QString()); }
    TestInstallation(const TestInstallation &) = delete;
    TestInstallation &operator=(const TestInstallation &) = delete;

    bool isValid() const { return m_directory.isValid(); }
    QString path() const { return m_directory.path(); }
    QString filePath(const QString &relative) const { return m_directory.filePath(relative); }

    // Copies the file `source` to `relative`, making the folders on the way.
    bool place(const QString &relative, const QString &source) const
    {
        return makeFolder(relative) && QFile::copy(source, filePath(relative));
    }
    bool write(const QString &relative, const QByteArray &bytes) const
    {
        QFile file(filePath(relative));
        return makeFolder(relative) && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
                && file.flush();
    }

private:
    bool makeFolder(const QString &relative) const
    {
        return QDir().mkpath(QFileInfo(filePath(relative)).absolutePath());
    }

    QTemporaryDir m_directory;
};

#endif // INSTALLATIONFIXTURE_H
