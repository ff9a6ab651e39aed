// What the tests of the upload unpacking share: a folder tree read into a
// map to compare it byte for byte, the folders an unpacking run may leave
// beside a directory, and an environment in which the tool's own programs
// meet a disk that fills part way (tar through the write-limit library) or
// a move that fails (mv failing at its n-th call).
#ifndef UPLOADSUPPORT_H
#define UPLOADSUPPORT_H

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>

namespace uploadsupport {

// Every entry below `root` by its relative path: "dir" for a folder,
// "link:" and the target for a link, "file:" and the bytes for a file.
inline QMap<QString, QByteArray> tree(const QString &root, const QString &prefix = QString())
{
    QMap<QString, QByteArray> entries;
    const QFileInfoList list = QDir(root + QLatin1Char('/') + prefix)
                                       .entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                      | QDir::System, QDir::Name);
    for (const QFileInfo &info : list) {
        const QString rel = prefix.isEmpty() ? info.fileName() : prefix + QLatin1Char('/') + info.fileName();
        if (info.isSymLink()) {
            entries.insert(rel, "link:" + QFile::encodeName(info.symLinkTarget()));
        } else if (info.isDir()) {
            entries.insert(rel, "dir");
            entries.insert(tree(root, rel));
        } else {
            QFile file(info.filePath());
            entries.insert(rel, file.open(QIODevice::ReadOnly) ? "file:" + file.readAll() : QByteArray("unreadable"));
        }
    }
    return entries;
}

// The entries of `parent` that an unpacking into its folder `name` makes
// and must not leave: ".<name>.upload.*" and ".<name>.replaced.*" beside
// it, ".upload.*" and ".<name>.replaced.*" inside it.
inline QStringList leftovers(const QString &parent, const QString &name)
{
    const QString pattern = QLatin1Char('.') + name + QLatin1Char('.');
    QStringList found;
    const QDir::Filters filter = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    for (const QString &entry : QDir(parent).entryList(filter))
        if (entry.startsWith(pattern))
            found << entry;
    for (const QString &entry : QDir(parent + QLatin1Char('/') + name).entryList(filter))
        if (entry.startsWith(QStringLiteral(".upload.")) || entry.startsWith(pattern))
            found << name + QLatin1Char('/') + entry;
    return found;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The bytes of the files below `root`.
inline qint64 fileBytes(const QString &root)
{
    qint64 total = 0;
    const QMap<QString, QByteArray> entries = tree(root);
    for (const QByteArray &entry : entries)
        if (entry.startsWith("file:"))
            total += entry.size() - 5;
    return total;
}

// How the programs the tool runs misbehave.
struct Trouble {
    qint64 diskBytes = -1; // bytes that files below the limit folder take; -1: no limit
    int failingMove = 0;   // the mv call that fails, counted from 1; 0: none
};

// An environment for the tool: programs of `wrappers` (made here) come
// first on the path. `limitFolder` is where the disk fills.
inline QProcessEnvironment troubledEnvironment(const QString &wrappers, const QString &limitFolder,
                                               const Trouble &trouble)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QDir().mkpath(wrappers);
    const QString library = QString::fromLocal8Bit(qgetenv("PF_WRITE_LIMIT_LIBRARY"));
    if (trouble.diskBytes >= 0) {
        const QString tar = QStandardPaths::findExecutable(QStringLiteral("tar"));
        writeFile(wrappers + QStringLiteral("/tar"),
                  "#!/bin/sh\nLD_PRELOAD='" + QFile::encodeName(library) + "' exec '" + QFile::encodeName(tar)
                          + "' \"$@\"\n");
        QFile(wrappers + QStringLiteral("/tar")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        env.insert(QStringLiteral("PF_WRITE_LIMIT_DIR"), QDir(limitFolder).canonicalPath());
        env.insert(QStringLiteral("PF_WRITE_LIMIT_BYTES"), QString::number(trouble.diskBytes));
    }
    if (trouble.failingMove > 0) {
        const QString mv = QStandardPaths::findExecutable(QStringLiteral("mv"));
        const QByteArray counter = QFile::encodeName(wrappers + QStringLiteral("/mv.calls"));
        writeFile(wrappers + QStringLiteral("/mv"),
                  "#!/bin/sh\nn=$(cat '" + counter + "' 2>/dev/null || echo 0)\nn=$((n + 1))\necho \"$n\" > '"
                          + counter + "'\nif [ \"$n\" -eq " + QByteArray::number(trouble.failingMove)
                          + " ]; then\n    echo \"mv: cannot move: Input/output error\" >&2\n    exit 1\nfi\n"
                            "exec '" + QFile::encodeName(mv) + "' \"$@\"\n");
        QFile(wrappers + QStringLiteral("/mv")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    env.insert(QStringLiteral("PATH"), wrappers + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    return env;
}

} // namespace uploadsupport

#endif
