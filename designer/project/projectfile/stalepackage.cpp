#include "stalepackage.h"

#include "outputfolder.h"
#include "projectpath.h"
#include "wholefile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

#include <algorithm>
#include <cerrno>
#include <mutex>

QString stalePackageMarkPath(const QString &directory)
{
    // One of the names no package carries, which the packing leaves out.
    return directory + QLatin1Char('/') + QLatin1String(pp_never_packed()[PP_STALE_MARK]);
}

namespace {

// What names a package or a library: its size and SHA-256 digest
// (hexadecimal). Without a digest it names whatever stands at its place.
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

// What a mark refuses: the package Download must not send, or the library
// Create Package must not pack.
enum MarkKind { PackageMark, LibraryMark, MarkKinds };

// How each kind is written in the mark file: the key of the marked file's
// name (relative to the project) and the prefix of its size and digest
// keys, with the lines that say what the mark is for.
struct MarkKeys {
    QByteArray name;
    QByteArray prefix;
    const char *comment;
};

const MarkKeys &keysOf(MarkKind kind)
{
    static const MarkKeys keys[MarkKinds] = {
        { "package", "",
          "# Download does not send the package below: a Create Package that failed\n"
          "# could not set it aside. A Create Package that succeeds removes this mark.\n" },
        { "library", "library-",
          "# Create Package does not pack the library below: it is older than a Compile\n"
          "# of the user functions that did not succeed. A Compile that succeeds removes\n"
          "# this mark.\n" },
    };
    return keys[kind];
}

// The marks of this run, by kind and the project's directory.
std::mutex &marksLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, PackageIdentity> &marks(MarkKind kind)
{
    static QHash<QString, PackageIdentity> held[MarkKinds];
    return held[kind];
}

QString keyOf(const QString &directory)
{
    const QString canonical = QFileInfo(directory).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(directory).absoluteFilePath()) : canonical;
}

// One mark of the file.
struct Mark {
    bool present = false;
    QByteArray name; // the marked file, relative to the project
    PackageIdentity identity;
};

// What the mark file holds.
struct MarkFile {
    bool exists = false;
    Mark marks[MarkKinds];
};

// The marks the file holds. A file that cannot be read names every package
// and every library; one that does not read as marks (written by hand, or
// cut short) is a package's mark, as the file held only that once, and
// names every package.
MarkFile readMarks(const QString &path)
{
    MarkFile read;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return read;
    read.exists = true;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        for (Mark &mark : read.marks)
            mark.present = true;
        return read;
    }
    // A mark is a few short lines; more is not one.
    const QByteArray text = file.read(4096);
    static const QByteArray hexDigits("0123456789abcdef");
    for (int kind = 0; kind < MarkKinds; ++kind) {
        const MarkKeys &keys = keysOf(MarkKind(kind));
        Mark &mark = read.marks[kind];
        qint64 size = -1;
        QByteArray digest;
        for (const QByteArray &line : text.split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals < 0)
                continue;
            const QByteArray key = line.left(equals);
            const QByteArray value = line.mid(equals + 1).trimmed();
            if (key == keys.name) {
                mark.present = true;
                mark.name = value;
            } else if (key == keys.prefix + "size") {
                mark.present = true;
                bool ok = false;
                size = value.toLongLong(&ok);
                if (!ok)
                    size = -1;
            } else if (key == keys.prefix + "sha256") {
                mark.present = true;
                digest = value.toLower();
            }
        }
        const bool wellFormed = size >= 0 && digest.size() == 64
                && std::all_of(digest.cbegin(), digest.cend(), [](char c) { return hexDigits.contains(c); });
        if (wellFormed) {
            mark.identity.size = size;
            mark.identity.digest = digest;
        }
    }
    if (!read.marks[PackageMark].present && !read.marks[LibraryMark].present)
        read.marks[PackageMark].present = true;
    return read;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("StalePackage", text);
}

// Writes the marks that are present, or removes the file when none is, in
// the project folder `directory` by the rule every tool keeps: the mark is
// never written through a link of its name, wherever it leads (a link there
// is removed itself when no mark is left).
bool writeMarks(const QString &directory, const MarkFile &marks, QString *error)
{
    const QString path = stalePackageMarkPath(directory);
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink()) {
        if (error)
            *error = tr("%1 is a folder").arg(QDir::toNativeSeparators(path));
        return false;
    }
    bool any = false;
    QByteArray text;
    for (int kind = 0; kind < MarkKinds; ++kind) {
        const Mark &mark = marks.marks[kind];
        if (!mark.present)
            continue;
        any = true;
        const MarkKeys &keys = keysOf(MarkKind(kind));
        text += keys.comment + keys.name + '=' + mark.name + '\n';
        if (!mark.identity.digest.isEmpty())
            text += keys.prefix + "size=" + QByteArray::number(mark.identity.size) + '\n' + keys.prefix
                + "sha256=" + mark.identity.digest + '\n';
    }
    const QString name = QLatin1String(pp_never_packed()[PP_STALE_MARK]);
    const OutputFolder folder(directory, QString());
    if (!folder.isOpen()) {
        if (error)
            *error = folder.refusal();
        return false;
    }
    if (!any) {
        errno = 0;
        if (folder.remove(name))
            return true;
        if (error)
            *error = qt_error_string(errno ? errno : EIO);
        return false;
    }
    const QString refusal = folder.refusalOf(name);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QString reason;
    if (WholeFile::write(folder.fd(), name, text, &reason, WholeFile::Text) == WholeFile::Written)
        return true;
    if (error)
        *error = reason.isEmpty() ? tr("%1 cannot be written").arg(QDir::toNativeSeparators(path)) : reason;
    return false;
}

bool mark(MarkKind kind, const QString &directory, const QString &marked, QString *error)
{
    const PackageIdentity identity = identityOf(marked);
    {
        std::lock_guard<std::mutex> guard(marksLock());
        marks(kind).insert(keyOf(directory), identity);
    }
    // A file that cannot be read is written over; the mark of the other
    // kind that it may have held then names whatever stands at its place.
    MarkFile file = readMarks(stalePackageMarkPath(directory));
    Mark &mark = file.marks[kind];
    mark.present = true;
    mark.name = QFile::encodeName(QDir(directory).relativeFilePath(marked));
    mark.identity = identity;
    return writeMarks(directory, file, error);
}

bool isMarked(MarkKind kind, const QString &directory, const QString &marked)
{
    const QFileInfo info(marked);
    if (!info.exists() && !info.isSymLink())
        return false;
    bool held = false;
    PackageIdentity identity;
    {
        std::lock_guard<std::mutex> guard(marksLock());
        const auto found = marks(kind).constFind(keyOf(directory));
        if (found != marks(kind).constEnd()) {
            held = true;
            identity = *found;
        }
    }
    const Mark written = readMarks(stalePackageMarkPath(directory)).marks[kind];
    if (!held && !written.present)
        return false;
    const PackageIdentity current = identityOf(marked);
    return (held && identity.names(current)) || (written.present && written.identity.names(current));
}

bool clear(MarkKind kind, const QString &directory, QString *error)
{
    {
        std::lock_guard<std::mutex> guard(marksLock());
        marks(kind).remove(keyOf(directory));
    }
    MarkFile file = readMarks(stalePackageMarkPath(directory));
    if (!file.exists)
        return true;
    file.marks[kind] = Mark();
    return writeMarks(directory, file, error);
}

} // namespace

bool markStalePackage(const QString &directory, const QString &package, QString *error)
{
    return mark(PackageMark, directory, package, error);
}

bool isStalePackage(const QString &directory, const QString &package)
{
    return isMarked(PackageMark, directory, package);
}

bool clearStalePackage(const QString &directory, QString *error)
{
    return clear(PackageMark, directory, error);
}

QString userFunctionLibraryPath(const QString &directory)
{
    return directory + QStringLiteral("/libhmiuserfun.so");
}

bool markStaleLibrary(const QString &directory, const QString &library, QString *error)
{
    return mark(LibraryMark, directory, library, error);
}

bool isStaleLibrary(const QString &directory, const QString &library)
{
    return isMarked(LibraryMark, directory, library);
}

bool clearStaleLibrary(const QString &directory, QString *error)
{
    return clear(LibraryMark, directory, error);
}
