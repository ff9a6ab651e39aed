#include "stalepackage.h"

#include "projectpath.h"
#include "wholefile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <algorithm>
#include <mutex>

QString stalePackageMarkPath(const QString &directory)
{
    // One of the names no package carries, which the packing leaves out.
    return directory + QLatin1Char('/') + QLatin1String(pp_never_packed()[PP_STALE_MARK]);
}

namespace {

// What names a package: its size and SHA-256 digest (hexadecimal). Without
// a digest it names whatever stands at its place.
struct PackageIdentity {
    qint64 size = -1;
    QByteArray digest;

    bool names(const PackageIdentity &package) const
    {
        return digest.isEmpty() || package.digest.isEmpty() || (size == package.size && digest == package.digest);
    }
};

// The identity of the regular file at `path`; without a digest when it is
// none or cannot be read whole (a link is followed, as a download follows
// it; a pipe is not opened, so nothing waits for its writer).
PackageIdentity identityOf(const QString &path)
{
    PackageIdentity identity;
    const QFileInfo info(path);
    if (!info.isFile())
        return identity;
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file) || !file.atEnd())
        return identity;
    identity.size = file.size();
    identity.digest = hash.result().toHex();
    return identity;
}

// The marks of this run, by the project's directory.
std::mutex &marksLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, PackageIdentity> &marks()
{
    static QHash<QString, PackageIdentity> held;
    return held;
}

QString keyOf(const QString &directory)
{
    const QString canonical = QFileInfo(directory).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(directory).absoluteFilePath()) : canonical;
}

// The mark the file holds; false when there is none. A mark that cannot be
// read, or does not read as one, names every package.
bool readMark(const QString &path, PackageIdentity *identity)
{
    *identity = PackageIdentity();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return false;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return true;
    // A mark is a few short lines; more is not one.
    const QByteArray text = file.read(4096);
    qint64 size = -1;
    QByteArray digest;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray value = line.mid(line.indexOf('=') + 1).trimmed();
        if (line.startsWith("size=")) {
            bool ok = false;
            size = value.toLongLong(&ok);
            if (!ok)
                size = -1;
        } else if (line.startsWith("sha256=")) {
            digest = value.toLower();
        }
    }
    static const QByteArray hexDigits("0123456789abcdef");
    const bool wellFormed = size >= 0 && digest.size() == 64
            && std::all_of(digest.cbegin(), digest.cend(), [](char c) { return hexDigits.contains(c); });
    if (wellFormed) {
        identity->size = size;
        identity->digest = digest;
    }
    return true;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("StalePackage", text);
}

} // namespace

bool markStalePackage(const QString &directory, const QString &package, QString *error)
{
    const PackageIdentity identity = identityOf(package);
    {
        std::lock_guard<std::mutex> guard(marksLock());
        marks().insert(keyOf(directory), identity);
    }
    const QString path = stalePackageMarkPath(directory);
    // Written in the project only: a link of that name is not followed.
    if (QFileInfo(path).isSymLink()) {
        if (error)
            *error = tr("%1 is a link, which the mark is not written through").arg(QDir::toNativeSeparators(path));
        return false;
    }
    QByteArray text = "# Download does not send the package below: a Create Package that failed\n"
                      "# could not set it aside. A Create Package that succeeds removes this file.\n"
                      "package="
            + QFile::encodeName(QDir(directory).relativeFilePath(package)) + '\n';
    if (!identity.digest.isEmpty())
        text += "size=" + QByteArray::number(identity.size) + "\nsha256=" + identity.digest + '\n';
    QString reason;
    if (WholeFile::write(path, text, &reason, WholeFile::Text) == WholeFile::Written)
        return true;
    if (error)
        *error = reason.isEmpty() ? tr("%1 cannot be written").arg(QDir::toNativeSeparators(path)) : reason;
    return false;
}

bool isStalePackage(const QString &directory, const QString &package)
{
    const QFileInfo info(package);
    if (!info.exists() && !info.isSymLink())
        return false;
    bool held = false;
    PackageIdentity mark;
    {
        std::lock_guard<std::mutex> guard(marksLock());
        const auto found = marks().constFind(keyOf(directory));
        if (found != marks().constEnd()) {
            held = true;
            mark = *found;
        }
    }
    PackageIdentity written;
    const bool markWritten = readMark(stalePackageMarkPath(directory), &written);
    if (!held && !markWritten)
        return false;
    const PackageIdentity current = identityOf(package);
    return (held && mark.names(current)) || (markWritten && written.names(current));
}

bool clearStalePackage(const QString &directory, QString *error)
{
    {
        std::lock_guard<std::mutex> guard(marksLock());
        marks().remove(keyOf(directory));
    }
    const QString path = stalePackageMarkPath(directory);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    if (!info.isDir() && file.remove())
        return true;
    if (error)
        *error = info.isDir() ? tr("%1 is a folder").arg(QDir::toNativeSeparators(path)) : file.errorString();
    return false;
}
