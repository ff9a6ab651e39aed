#ifndef DEVICETESTSUPPORT_H
#define DEVICETESTSUPPORT_H

// Driver modules for the tests: the real drivers of the designer's
// "modules" folder and the fake modules built beside the tests, copied into
// temporary "modules" folders.

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QString>

namespace devicetest {

// A real driver module, e.g. "drv_mewtocol".
inline QString builtDriver(const QString &name)
{
    return qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/modules/") + name + QStringLiteral(".so");
}

// A fake module of the tests, e.g. "fake_records".
inline QString fakeModule(const QString &name)
{
    return qEnvironmentVariable("FAKE_MODULES_DIR") + QLatin1Char('/') + name + QStringLiteral(".so");
}

// Copies `source` into `directory` as `fileName` (the directory is made).
inline bool copyInto(const QString &source, const QString &directory, const QString &fileName)
{
    if (!QDir().mkpath(directory))
        return false;
    const QString target = directory + QLatin1Char('/') + fileName;
    QFile::remove(target);
    return QFile::copy(source, target);
}

inline QByteArray readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

} // namespace devicetest

#endif // DEVICETESTSUPPORT_H
