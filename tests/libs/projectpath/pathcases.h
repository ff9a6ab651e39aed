// pathcases.h - one table of names that a project's files give, each with
// the layout it needs and what the rule of what lies inside the project
// says about it, for every test of a program that keeps to that rule (the
// rule itself, the configuration generator, the packing, the designer's
// checks), so that all of them are held to the same verdicts.
//
// Use:
//
//   void names_data() { pathcases::addRows(); }
//   void names()
//   {
//       QFETCH(QByteArray, tag);
//       const pathcases::Built built(pathcases::find(tag), screenBytes);
//       QVERIFY(built.isValid());
//       // List built.name() as a screen of the project built.project(),
//       // run the program, then compare with built.inside(),
//       // built.verdict() and built.reason(): a refusal tells the reason
//       // (a program that meets the link on its own tells linkReason(),
//       // the same words about the link itself), and built.outsideTree()
//       // shows that nothing outside changed.
//   }
//
// Every case is built in a fresh temporary folder holding the project
// folder "project" and a folder "outside" beside it. Each file of the
// layout holds the bytes the test gives (a screen, say). "@project" and
// "@outside" in a name or a reason stand for the two folders' real paths.
//
// A second table, outputLinks(), holds the names the tools write or empty,
// each put in the way as a link that stays inside the project, for the
// rule and every program that writes them (the configuration generator,
// the packing, Create Package): each is refused, and the files at the
// link's target keep their bytes and times (projectFiles()).
#ifndef PATHCASES_H
#define PATHCASES_H

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace pathcases {

struct Case {
    const char *tag;
    // The name as the project's files give it.
    const char *name;
    // Entries below the work folder, made in order: "p" a file holding the
    // test's bytes, "p/" a folder, "p|fifo" a FIFO, "p->target" a
    // symbolic link (the target taken as it stands, after "@project" and
    // "@outside" are filled in).
    QStringList layout;
    // What the rule says: pp_verdict_word's word, and the reason.
    const char *verdict;
    const char *reason;
    // Inside: where the name leads, relative to the project.
    const char *reached = nullptr;
};

// A name longer than the system takes (PATH_MAX bytes and more), which
// would lead to main.xml step by step.
inline const QByteArray &longName()
{
    static const QByteArray name = QByteArray("./").repeated(3850) + "main.xml";
    return name;
}

inline const QByteArray &longReason()
{
    static const QByteArray reason = longName() + " cannot be opened: File name too long";
    return reason;
}

// The table. Every project holds "project/main.xml" besides what the case
// adds, and "outside/main.xml" lies beside it.
inline const QList<Case> &cases()
{
    static const QList<Case> table = {
        { "plain name", "main.xml", {}, "inside", "", "main.xml" },
        { "name starting with ./", "./main.xml", {}, "inside", "", "main.xml" },
        { "file in a folder", "screens/second.xml", { "project/screens/second.xml" }, "inside", "",
          "screens/second.xml" },
        { "up and down again", "screens/../main.xml", { "project/screens/" }, "inside", "", "main.xml" },
        { "absolute name inside", "@project/main.xml", {}, "inside", "", "main.xml" },
        { "link inside", "copy.xml", { "project/copy.xml->main.xml" }, "inside", "", "main.xml" },
        { "link to a folder inside", "shared/second.xml",
          { "project/screens/second.xml", "project/shared->screens" }, "inside", "", "screens/second.xml" },
        { "link inside by an absolute path", "copy.xml", { "project/copy.xml->@project/main.xml" }, "inside", "",
          "main.xml" },
        { "link that leaves and comes back", "round.xml", { "project/round.xml->../project/main.xml" }, "inside", "",
          "main.xml" },
        { "name above the project", "../outside/main.xml", {}, "outside",
          "../outside/main.xml leads outside the project, to @outside/main.xml" },
        { "absolute name outside", "@outside/main.xml", {}, "outside",
          "@outside/main.xml leads outside the project, to @outside/main.xml" },
        { "link outside", "leak.xml", { "project/leak.xml->../outside/main.xml" }, "outside",
          "leak.xml is a link that leads outside the project, to @outside/main.xml" },
        { "folder link outside", "ext/main.xml", { "project/ext->@outside" }, "outside",
          "ext/main.xml: ext is a link that leads outside the project, to @outside" },
        { "dangling link", "gone.xml", { "project/gone.xml->missing.xml" }, "dangling",
          "gone.xml is a link that leads to nothing (missing.xml does not exist)" },
        { "dangling link outside", "gone.xml", { "project/gone.xml->/nowhere/at/all.xml" }, "outside",
          "gone.xml is a link that leads outside the project, to /nowhere/at/all.xml" },
        { "missing file", "absent.xml", {}, "missing", "absent.xml is missing" },
        { "in upload", "upload/leak.xml", { "project/upload/leak.xml" }, "not-packed",
          "upload/leak.xml lies in the folder \"upload\", which is never packed" },
        { "in logo", "logo/leak.xml", { "project/logo/leak.xml" }, "not-packed",
          "logo/leak.xml lies in the folder \"logo\", which is never packed" },
        { "folder link into upload", "sub/leak.xml", { "project/upload/leak.xml", "project/sub->upload" },
          "not-packed", "sub/leak.xml: sub is a link that leads into the folder \"upload\", which is never packed" },
        { "upload a link outside", "upload/main.xml", { "project/upload->@outside" }, "outside",
          "upload/main.xml: upload is a link that leads outside the project, to @outside" },
        { "link through /proc/self/cwd", "cwd.xml", { "project/cwd.xml->/proc/self/cwd/main.xml" }, "proc",
          "cwd.xml is a link that leads through /proc, to /proc/self/cwd/main.xml, which is another place in "
          "each program" },
        { "folder in place of a file", "screens", { "project/screens/" }, "folder",
          "screens is a folder, not a file" },
        { "FIFO", "pipe.xml", { "project/pipe.xml|fifo" }, "not-regular", "pipe.xml is a FIFO, not a regular file" },
        { "links in a loop", "a.xml", { "project/a.xml->b.xml", "project/b.xml->a.xml" }, "loop",
          "a.xml is a link in a loop of links, or in a chain of more than 40" },
        { "file on the way", "main.xml/inner.xml", {}, "not-folder", "main.xml/inner.xml: main.xml is not a folder" },
        // A target that ends in "/" names a folder, as the name itself would.
        { "link to a file with a slash", "slash.xml", { "project/slash.xml->main.xml/" }, "not-folder",
          "slash.xml is a link that leads to main.xml/, where a file stands in place of a folder" },
        { "name longer than the system takes", longName().constData(), {}, "error",
          longReason().constData() },
    };
    return table;
}

inline const Case &find(const QByteArray &tag)
{
    for (const Case &c : cases())
        if (tag == c.tag)
            return c;
    static const Case none { "", "", {}, "", "" };
    return none;
}

// The rows of a test's data function: the column "tag" (a QByteArray, for
// find()) and a row for each case, named by it.
inline void addRows()
{
    QTest::addColumn<QByteArray>("tag");
    for (const Case &c : cases())
        QTest::newRow(c.tag) << QByteArray(c.tag);
}

// Every entry below root but those skip names (by the path below root):
// "dir", "link:" and its target, or "file:" and its bytes, after its
// modification time in nanoseconds and ":" when times are asked for.
inline QMap<QString, QByteArray> treeBelow(const QString &root, bool times,
                                          const std::function<bool(const QString &)> &skip = {})
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString rel = QDir(root).relativeFilePath(info.filePath());
        if (skip && skip(rel))
            continue;
        struct stat st;
        if (::lstat(QFile::encodeName(info.filePath()).constData(), &st) != 0) {
            entries.insert(rel, "?");
        } else if (S_ISLNK(st.st_mode)) {
            entries.insert(rel, "link:" + QFile::encodeName(info.symLinkTarget()));
        } else if (S_ISDIR(st.st_mode)) {
            entries.insert(rel, "dir");
        } else {
            QFile file(info.filePath());
            const QByteArray time =
                times ? QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) + ':'
                      : QByteArray();
            entries.insert(rel, "file:" + time + (file.open(QIODevice::ReadOnly) ? file.readAll() : "?"));
        }
    }
    return entries;
}

class Built
{
public:
    Built(const Case &c, const QByteArray &content) : m_case(c)
    {
        m_valid = m_work.isValid() && QDir().mkpath(m_work.filePath(QStringLiteral("project")))
                && QDir().mkpath(m_work.filePath(QStringLiteral("outside")));
        if (!m_valid)
            return;
        m_project = QDir(m_work.filePath(QStringLiteral("project"))).canonicalPath();
        m_outside = QDir(m_work.filePath(QStringLiteral("outside"))).canonicalPath();
        QStringList layout { QStringLiteral("project/main.xml"), QStringLiteral("outside/main.xml") };
        layout += c.layout;
        for (const QString &entry : std::as_const(layout))
            m_valid = m_valid && make(entry, content);
    }

    bool isValid() const { return m_valid; }
    QString project() const { return m_project; }
    QString outside() const { return m_outside; }
    QString name() const { return filled(QString::fromUtf8(m_case.name)); }
    QString verdict() const { return QString::fromLatin1(m_case.verdict); }
    bool inside() const { return verdict() == QLatin1String("inside"); }
    QString reason() const { return filled(QString::fromUtf8(m_case.reason)); }
    QString reached() const { return QString::fromUtf8(m_case.reached); }
    // The reason as a program that meets the link itself gives it: the
    // words after "<name>: " when the verdict is about a leading part of
    // the name, else the whole reason.
    QString linkReason() const
    {
        const QString whole = reason(), prefix = name() + QStringLiteral(": ");
        return whole.startsWith(prefix) ? whole.mid(prefix.size()) : whole;
    }

    // Every entry below the outside folder: "dir", "link:" and its target,
    // or "file:" and its bytes.
    QMap<QString, QByteArray> outsideTree() const { return treeBelow(m_outside, false); }

private:
    QString filled(QString text) const
    {
        return text.replace(QStringLiteral("@project"), m_project).replace(QStringLiteral("@outside"), m_outside);
    }

    bool make(const QString &entry, const QByteArray &content) const
    {
        const QString base = QDir(m_work.path()).canonicalPath() + QLatin1Char('/');
        if (entry.contains(QStringLiteral("->"))) {
            const QString path = base + entry.section(QStringLiteral("->"), 0, 0);
            const QByteArray target = QFile::encodeName(filled(entry.section(QStringLiteral("->"), 1)));
            return QDir().mkpath(QFileInfo(path).path())
                && ::symlink(target.constData(), QFile::encodeName(path).constData()) == 0;
        }
        if (entry.endsWith(QLatin1String("|fifo"))) {
            const QString path = base + entry.chopped(5);
            return QDir().mkpath(QFileInfo(path).path()) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        }
        if (entry.endsWith(QLatin1Char('/')))
            return QDir().mkpath(base + entry);
        const QString path = base + entry;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

    Case m_case;
    QTemporaryDir m_work;
    QString m_project, m_outside;
    bool m_valid = false;
};

// ---- outputs through links that stay inside the project -----------------

// A name the tools write, or empty before they write in it, put in the
// way as a link that stays inside the project. Every one is refused with
// the rule's reason, whatever it leads to: nothing at a link's target is
// written, emptied or packed.
struct OutputLink {
    const char *tag;
    const char *link;   // the name, below the project, that is a link
    const char *target; // the link's text
    bool folder;        // a folder the tools write in (else a file they write)
};

inline const QList<OutputLink> &outputLinks()
{
    static const QList<OutputLink> table = {
        { "device file to the screen", "device.bin", "main.xml", false },
        { "widget file to the screen list", "widgetfile.bin", "hmiwindow.xml", false },
        { "download to a folder", "download", "sub", true },
        { "download to the project", "download", ".", true },
        { "module folder to a folder", "download/modules", "../sub/modules", true },
        { "archive to a file", "download/zqupdate.tar.gz", "../main.xml", false },
        { "package to a file", "download/zqupdate.zqp", "../main.xml", false },
    };
    return table;
}

inline const OutputLink &findOutputLink(const QByteArray &tag)
{
    for (const OutputLink &c : outputLinks())
        if (tag == c.tag)
            return c;
    static const OutputLink none { "", "", "", false };
    return none;
}

inline void addOutputLinkRows()
{
    QTest::addColumn<QByteArray>("tag");
    for (const OutputLink &c : outputLinks())
        QTest::newRow(c.tag) << QByteArray(c.tag);
}

// The rule's reason for the case.
inline QString outputLinkReason(const OutputLink &c)
{
    return QStringLiteral("%1 is a link to %2, and the tools never write through a link")
        .arg(QString::fromUtf8(c.link), QString::fromUtf8(c.target));
}

// Lays the case out in the project folder `project`: the screen main.xml
// (the bytes given), a screen list of no screens, the project's own
// modules/own.so, a folder sub with modules/user.so, an earlier package
// and archive in sub and in the project folder, a "download" folder when
// the link lies in it, and the link.
inline bool layOutOutputLink(const OutputLink &c, const QString &project, const QByteArray &screen)
{
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = project + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const QString link = project + QLatin1Char('/') + QString::fromUtf8(c.link);
    return write("main.xml", screen) && write("hmiwindow.xml", "<hmiwindow/>\n")
        && write("modules/own.so", "the project's own module") && write("sub/modules/user.so", "the user's module")
        && write("sub/zqupdate.zqp", "an earlier package in sub") && write("sub/zqupdate.tar.gz", "an archive in sub")
        && write("zqupdate.zqp", "an earlier package") && write("zqupdate.tar.gz", "an earlier archive")
        && QDir().mkpath(QFileInfo(link).path())
        && ::symlink(c.target, QFile::encodeName(link).constData()) == 0;
}

// Every entry below the project but the "download" folder and the mark of
// a package that must not be sent, which the tools keep there: "dir",
// "link:" and its target, or "file:", its modification time in
// nanoseconds and its bytes.
inline QMap<QString, QByteArray> projectFiles(const QString &project)
{
    return treeBelow(project, true, [](const QString &rel) {
        return rel == QLatin1String("download") || rel.startsWith(QLatin1String("download/"))
            || rel == QLatin1String("zqupdate.stale");
    });
}

} // namespace pathcases

#endif
