// The rule of what lies inside a project, on the table of names every
// program that keeps to it is tested with, and on what only the rule
// itself offers: outputs and the folders they are made in, what is not
// opened for reading, the bound on links, a folder that moved after it was
// opened, and the reason's text.
#include "pathcases.h"
#include "projectpath.h"

#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kContent("<hmiwidget/>\n");

struct Project {
    pp_project_t p;
    bool open = false;
    explicit Project(const QString &path) { open = pp_project_open(&p, QFile::encodeName(path).constData()) == 1; }
    ~Project()
    {
        if (open)
            pp_project_close(&p);
    }
    Project(const Project &) = delete;
    Project &operator=(const Project &) = delete;
};

struct Result {
    pp_result_t r;
    Result() { std::memset(&r, 0, sizeof r), r.fd = -1; }
    ~Result() { pp_result_free(&r); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
    QString word() const { return QString::fromLatin1(pp_verdict_word(r.verdict)); }
    QString reason() const
    {
        const int n = pp_reason(&r, nullptr, 0);
        QByteArray text(n + 1, '\0');
        pp_reason(&r, text.data(), size_t(text.size()));
        text.chop(1);
        return QString::fromUtf8(text);
    }
    QString text(const char *s) const { return s ? QString::fromUtf8(s) : QStringLiteral("<none>"); }
};

pp_verdict_t openName(const Project &project, const QString &name, pp_want_t want, int flags, Result &result)
{
    return pp_open(&project.p, QFile::encodeName(name).constData(), want, flags, &result.r);
}

QByteArray readAll(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return bytes;
        bytes.append(buffer, int(n));
    }
}

bool exists(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool makeLink(const QString &target, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

bool makeFile(const QString &path, const QByteArray &bytes = kContent)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestProjectPath : public QObject
{
    Q_OBJECT

private slots:
    // Every name of the table, wanted as a file to read: the verdict and
    // its reason, and for a name inside the bytes of the file it reaches
    // and where it leads, also when it is wanted as anything. Where the
    // verdict is the system's own (no file there, none that can be, a file
    // on the way, a loop, a name too long) the system, opening the name
    // from the project folder, says the same.
    void table_data() { pathcases::addRows(); }

    void table()
    {
        QFETCH(QByteArray, tag);
        const pathcases::Built built(pathcases::find(tag), kContent);
        QVERIFY(built.isValid());
        const auto outsideBefore = built.outsideTree();
        Project project(built.project());
        QVERIFY(project.open);
        Result result;
        openName(project, built.name(), PP_WANT_FILE, 0, result);
        QCOMPARE(result.word(), built.verdict());
        if (built.inside()) {
            QVERIFY(result.r.fd >= 0);
            QCOMPARE(readAll(result.r.fd), kContent);
            // Opened for reading as every tool reads: without waiting, and
            // not handed to a program the tool starts.
            const int flags = ::fcntl(result.r.fd, F_GETFL);
            QCOMPARE(flags & O_ACCMODE, O_RDONLY);
            QVERIFY(::fcntl(result.r.fd, F_GETFD) & FD_CLOEXEC);
            QCOMPARE(QString::fromUtf8(result.r.reached), built.reached());
            Result any;
            QCOMPARE(openName(project, built.name(), PP_WANT_ANY, 0, any), PP_INSIDE);
            QCOMPARE(QString::fromUtf8(any.r.reached), built.reached());
        } else {
            QCOMPARE(result.r.fd, -1);
            QCOMPARE(result.reason(), built.reason());
        }

        const int fd = ::openat(project.p.fd, QFile::encodeName(built.name()).constData(),
                                O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int error = fd < 0 ? errno : 0;
        struct stat system {}, opened {};
        if (fd >= 0) {
            QCOMPARE(::fstat(fd, &system), 0);
            ::close(fd);
        }
        const QString verdict = built.verdict();
        if (verdict == QLatin1String("inside")) {
            QCOMPARE(error, 0);
            QCOMPARE(::fstat(result.r.fd, &opened), 0);
            QCOMPARE(opened.st_ino, system.st_ino);
        } else if (verdict == QLatin1String("missing") || verdict == QLatin1String("dangling")) {
            QCOMPARE(error, ENOENT);
        } else if (verdict == QLatin1String("not-folder")) {
            QCOMPARE(error, ENOTDIR);
        } else if (verdict == QLatin1String("loop")) {
            QCOMPARE(error, ELOOP);
        } else if (verdict == QLatin1String("error")) {
            QCOMPARE(error, result.r.error);
        } else if (verdict == QLatin1String("folder")) {
            QVERIFY(S_ISDIR(system.st_mode));
        } else if (verdict == QLatin1String("not-regular")) {
            QVERIFY(error == 0 && !S_ISREG(system.st_mode) && !S_ISDIR(system.st_mode));
        }
        QCOMPARE(built.outsideTree(), outsideBefore);
    }

    // The same names, by an absolute path through a link to the project
    // folder and through a project folder opened by a link: the rule goes
    // by the folders reached, not by the spelling.
    void projectReachedThroughALink()
    {
        const pathcases::Built built(pathcases::find("link outside"), kContent);
        QVERIFY(built.isValid());
        const QString alias = QFileInfo(built.project()).path() + QStringLiteral("/alias");
        QVERIFY(makeLink(QStringLiteral("project"), alias));
        Project project(alias);
        QVERIFY(project.open);
        QCOMPARE(QString::fromUtf8(project.p.path), built.project());
        for (const QString &name : { alias + QStringLiteral("/main.xml"), QStringLiteral("../alias/main.xml") }) {
            Result result;
            QCOMPARE(openName(project, name, PP_WANT_FILE, 0, result), PP_INSIDE);
            QCOMPARE(QString::fromUtf8(result.r.reached), QStringLiteral("main.xml"));
        }
        Result leak;
        QCOMPARE(openName(project, QStringLiteral("leak.xml"), PP_WANT_FILE, 0, leak), PP_OUTSIDE);
        QCOMPARE(leak.reason(), built.reason());
    }

    // A file to be written: the folder it goes in and its name there; the
    // folders missing on the way are made only when asked, and never
    // through a link that leads to nothing, outside, or into upload.
    void outputs_data()
    {
        QTest::addColumn<QStringList>("layout");  // below the project: "p" a file, "p/" a folder, "p->t" a link, "p|fifo"
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("reached");     // inside: where it leads; else the reason
        QTest::addColumn<bool>("folderOpen");     // inside: the folder it goes in exists and is given
        QTest::addColumn<QStringList>("made");    // what the project holds afterwards besides the layout

        const int make = PP_MAKE_FOLDERS;
        QTest::newRow("new file") << QStringList() << "device.bin" << 0 << "inside" << "device.bin" << true
                                  << QStringList();
        QTest::newRow("file there") << QStringList { "device.bin" } << "device.bin" << 0 << "inside" << "device.bin"
                                    << true << QStringList();
        QTest::newRow("link to a file inside") << QStringList { "sub/real.bin", "device.bin->sub/real.bin" }
                                               << "device.bin" << 0 << "linked-output"
                                               << "device.bin is a link to sub/real.bin, and the tools never write "
                                                  "through a link"
                                               << false << QStringList();
        QTest::newRow("dangling link") << QStringList { "device.bin->nothing.bin" } << "device.bin" << 0 << "dangling"
                                       << "device.bin is a link that leads to nothing (nothing.bin does not exist)"
                                       << false << QStringList();
        QTest::newRow("link outside") << QStringList { "device.bin->../outside.bin" } << "device.bin" << 0
                                      << "outside" << "device.bin is a link that leads outside the project, to @/outside.bin"
                                      << false << QStringList();
        QTest::newRow("link through /proc") << QStringList { "device.bin->/proc/self/cwd/victim.txt" } << "device.bin"
                                            << 0 << "proc"
                                            << "device.bin is a link that leads through /proc, to "
                                               "/proc/self/cwd/victim.txt, which is another place in each program"
                                            << false << QStringList();
        QTest::newRow("folder") << QStringList { "device.bin/" } << "device.bin" << 0 << "folder"
                                << "device.bin is a folder, not a file" << false << QStringList();
        QTest::newRow("FIFO") << QStringList { "device.bin|fifo" } << "device.bin" << 0 << "not-regular"
                              << "device.bin is a FIFO, not a regular file" << false << QStringList();
        QTest::newRow("folder still to be made") << QStringList() << "download/new/x.tar.gz" << 0 << "inside"
                                                 << "download/new/x.tar.gz" << false << QStringList();
        QTest::newRow("folders made") << QStringList() << "download/new/x.tar.gz" << make << "inside"
                                      << "download/new/x.tar.gz" << true << QStringList { "download", "download/new" };
        QTest::newRow("no folder made through a link inside")
                << QStringList { "real/", "download->real" } << "download/new/x.tar.gz" << make << "linked-output"
                << "download/new/x.tar.gz: download is a link to real, and the tools never write through a link" << false
                << QStringList();
        QTest::newRow("never through a dangling link")
                << QStringList { "download->nowhere" } << "download/x.tar.gz" << make << "dangling"
                << "download/x.tar.gz: download is a link that leads to nothing (nowhere does not exist)" << false
                << QStringList();
        QTest::newRow("never outside") << QStringList { "download->../away" } << "download/x.tar.gz" << make
                                       << "outside"
                                       << "download/x.tar.gz: download is a link that leads outside the project, to "
                                          "@/away"
                                       << false << QStringList();
        QTest::newRow("never in upload") << QStringList { "upload/" } << "upload/new/x.bin" << make << "not-packed"
                                         << "upload/new/x.bin lies in the folder \"upload\", which is never packed"
                                         << false << QStringList();
        // The designer's own files in the folders never packed: allowed
        // when asked for, links refused there as anywhere.
        const int unpacked = PP_IN_NEVER_PACKED;
        QTest::newRow("in upload when asked for")
                << QStringList { "upload/" } << "upload/zqupdate.zqp" << unpacked << "inside" << "upload/zqupdate.zqp"
                << true << QStringList();
        QTest::newRow("in logo, made when asked for")
                << QStringList() << "logo/logo" << (make | unpacked) << "inside" << "logo/logo" << true
                << QStringList { "logo" };
        QTest::newRow("never through a link named upload")
                << QStringList { "sub/", "upload->sub" } << "upload/zqupdate.zqp" << (make | unpacked)
                << "linked-output"
                << "upload/zqupdate.zqp: upload is a link to sub, and the tools never write through a link" << false
                << QStringList();
        QTest::newRow("never through a link in logo")
                << QStringList { "logo/", "main.xml", "logo/logo->../main.xml" } << "logo/logo" << unpacked
                << "linked-output" << "logo/logo is a link to ../main.xml, and the tools never write through a link"
                << false << QStringList();
        QTest::newRow("never in upload through a link elsewhere")
                << QStringList { "upload/", "logo->upload" } << "logo/logo" << (make | unpacked) << "linked-output"
                << "logo/logo: logo is a link to upload, and the tools never write through a link" << false
                << QStringList();
        QTest::newRow("never with .. after a missing folder")
                << QStringList() << "new/../../x.bin" << 0 << "missing" << "new/../../x.bin is missing" << false
                << QStringList();
        // A last step "." names the folder before it, never a file: the
        // system finds nothing to write to, and no folder is made for it.
        QTest::newRow("leaf . in a folder still to be made")
                << QStringList() << "newdir/." << 0 << "missing" << "newdir/. is missing" << false << QStringList();
        QTest::newRow("leaf . with folders made")
                << QStringList() << "newdir/." << make << "missing" << "newdir/. is missing" << false << QStringList();
        QTest::newRow("leaf . in a folder there") << QStringList { "download/" } << "download/." << make << "folder"
                                                  << "download/. is a folder, not a file" << false << QStringList();
    }

    void outputs()
    {
        QFETCH(QStringList, layout);
        QFETCH(QString, name);
        QFETCH(int, flags);
        QFETCH(QString, verdict);
        QFETCH(QString, reached);
        QFETCH(bool, folderOpen);
        QFETCH(QStringList, made);
        QTemporaryDir work;
        const QString base = QDir(work.path()).canonicalPath();
        const QString root = base + QStringLiteral("/project");
        QVERIFY(QDir().mkpath(root));
        QStringList before;
        for (const QString &entry : layout) {
            const QString path = root + QLatin1Char('/') + entry.section(QStringLiteral("->"), 0, 0).section('|', 0, 0);
            if (entry.contains(QStringLiteral("->")))
                QVERIFY(makeLink(entry.section(QStringLiteral("->"), 1), path));
            else if (entry.endsWith(QLatin1String("|fifo")))
                QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            else if (entry.endsWith(QLatin1Char('/')))
                QVERIFY(QDir().mkpath(path));
            else
                QVERIFY(makeFile(path));
        }
        const auto listing = [&] {
            QStringList all;
            QDirIterator it(base, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext())
                all << QDir(root).relativeFilePath(it.next());
            all.sort();
            return all;
        };
        before = listing();

        Project project(root);
        QVERIFY(project.open);
        Result result;
        openName(project, name, PP_WANT_OUTPUT, flags, result);
        QCOMPARE(result.word(), verdict);
        if (verdict != QLatin1String("inside")) {
            QCOMPARE(result.reason(), QString(reached).replace(QStringLiteral("@"), base));
            QCOMPARE(result.r.fd, -1);
        } else {
            QCOMPARE(QString::fromUtf8(result.r.reached), reached);
            QCOMPARE(QString::fromUtf8(result.r.leaf), QFileInfo(reached).fileName());
            QCOMPARE(result.r.fd >= 0, folderOpen);
            if (folderOpen) {
                // The file is written in that folder, by its name there.
                struct stat folder, expected;
                QCOMPARE(::fstat(result.r.fd, &folder), 0);
                QCOMPARE(::stat(QFile::encodeName(root + QLatin1Char('/') + QFileInfo(reached).path()).constData(),
                                &expected),
                         0);
                QCOMPARE(folder.st_ino, expected.st_ino);
                const int fd = ::openat(result.r.fd, result.r.leaf, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                QVERIFY(fd >= 0);
                ::close(fd);
                made << reached;
            }
        }
        QStringList after = before;
        after += made;
        after.removeDuplicates();
        after.sort();
        QCOMPARE(listing(), after);
    }

    // A name the tools write or empty that is a link is refused, though
    // the link stays inside the project, also when the folders on the way
    // are to be made: nothing is made, written or opened at its target.
    void outputLinks_data() { pathcases::addOutputLinkRows(); }

    void outputLinks()
    {
        QFETCH(QByteArray, tag);
        const pathcases::OutputLink &c = pathcases::findOutputLink(tag);
        QTemporaryDir work;
        const QString root = QDir(work.path()).canonicalPath();
        QVERIFY(pathcases::layOutOutputLink(c, root, kContent));
        const auto before = pathcases::projectFiles(root);
        Project project(root);
        const QString name = QString::fromUtf8(c.link);
        const QStringList names = c.folder ? QStringList { name, name + QStringLiteral("/new/x.so") } : QStringList { name };
        for (const QString &wanted : names) {
            for (int flags : { 0, int(PP_MAKE_FOLDERS) }) {
                Result result;
                const bool folder = c.folder && wanted == name;
                openName(project, wanted, folder ? PP_WANT_OUTPUT_FOLDER : PP_WANT_OUTPUT, flags, result);
                QCOMPARE(result.word(), QStringLiteral("linked-output"));
                QCOMPARE(result.r.fd, -1);
                const QString reason = pathcases::outputLinkReason(c);
                QCOMPARE(result.reason(), wanted == name ? reason : wanted + QStringLiteral(": ") + reason);
            }
        }
        QCOMPARE(pathcases::projectFiles(root), before);
    }

    // A folder to write in: missing, made, or refused as the packing needs
    // it for its "download" folder.
    void outputFolders_data()
    {
        QTest::addColumn<QString>("link");    // what "download" is a link to; empty: no link
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<bool>("made");       // the folder "download/modules" exists afterwards
        QTest::newRow("missing, not made") << QString() << 0 << "inside" << false;
        QTest::newRow("made with the folder above") << QString() << int(PP_MAKE_FOLDERS) << "inside" << true;
        QTest::newRow("dangling link") << "missing" << int(PP_MAKE_FOLDERS) << "dangling" << false;
        QTest::newRow("link outside") << "/" << int(PP_MAKE_FOLDERS) << "outside" << false;
    }

    void outputFolders()
    {
        QFETCH(QString, link);
        QFETCH(int, flags);
        QFETCH(QString, verdict);
        QFETCH(bool, made);
        QTemporaryDir work;
        if (!link.isEmpty())
            QVERIFY(makeLink(link, work.filePath(QStringLiteral("download"))));
        Project project(work.path());
        Result result;
        openName(project, QStringLiteral("download/modules"), PP_WANT_OUTPUT_FOLDER, flags, result);
        QCOMPARE(result.word(), verdict);
        QCOMPARE(QFileInfo(work.filePath(QStringLiteral("download/modules"))).isDir(), made);
        QCOMPARE(result.r.fd >= 0, made);
        if (made) {
            struct stat st;
            QCOMPARE(::fstat(result.r.fd, &st), 0);
            QVERIFY(S_ISDIR(st.st_mode));
        }
        QVERIFY(!exists(work.filePath(QStringLiteral("missing"))));
    }

    // What a name is wanted as decides on what it reaches; what is not a
    // regular file is looked at, never opened for reading.
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("want");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<int>("mode");
        QTest::newRow("FIFO as anything") << "pipe" << int(PP_WANT_ANY) << "inside" << int(S_IFIFO);
        QTest::newRow("folder as anything") << "screens" << int(PP_WANT_ANY) << "inside" << int(S_IFDIR);
        QTest::newRow("folder as a folder") << "screens" << int(PP_WANT_FOLDER) << "inside" << int(S_IFDIR);
        QTest::newRow("file as a folder") << "main.xml" << int(PP_WANT_FOLDER) << "not-folder" << int(S_IFREG);
        QTest::newRow("file with a slash") << "main.xml/" << int(PP_WANT_FILE) << "not-folder" << int(S_IFREG);
        QTest::newRow("FIFO as an output folder") << "pipe" << int(PP_WANT_OUTPUT_FOLDER) << "not-folder"
                                                  << int(S_IFIFO);
        QTest::newRow("project folder as a file") << "." << int(PP_WANT_FILE) << "folder" << int(S_IFDIR);
        QTest::newRow("upload itself") << "upload" << int(PP_WANT_FOLDER) << "not-packed" << 0;
        QTest::newRow("empty name") << "" << int(PP_WANT_FILE) << "missing" << 0;
    }

    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(int, want);
        QFETCH(QString, verdict);
        QFETCH(int, mode);
        QTemporaryDir work;
        QVERIFY(makeFile(work.filePath(QStringLiteral("main.xml"))));
        QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("screens"))));
        QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("upload"))));
        QCOMPARE(::mkfifo(QFile::encodeName(work.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        Project project(work.path());
        Result result;
        openName(project, name, pp_want_t(want), 0, result);
        QCOMPARE(result.word(), verdict);
        QCOMPARE(int(result.r.mode), mode);
        if (verdict == QLatin1String("inside")) {
            QVERIFY(result.r.fd >= 0);
            // An object opened as a path only: nothing can be read from it.
            char byte;
            QCOMPARE(::read(result.r.fd, &byte, 1), ssize_t(-1));
        }
    }

    // Links are followed as the system follows them, as many as it would:
    // a chain of PP_MAX_LINKS reaches its file, one more is a loop.
    void chainOfLinks_data()
    {
        QTest::addColumn<int>("links");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("as many as allowed") << int(PP_MAX_LINKS) << "inside";
        QTest::newRow("one more") << int(PP_MAX_LINKS) + 1 << "loop";
    }

    void chainOfLinks()
    {
        QFETCH(int, links);
        QFETCH(QString, verdict);
        QTemporaryDir work;
        QVERIFY(makeFile(work.filePath(QStringLiteral("main.xml"))));
        // l1 -> l2 -> ... -> lN -> main.xml, through folders and "..".
        for (int i = 1; i <= links; ++i) {
            const QString target = i == links ? QStringLiteral("../main.xml") : QStringLiteral("../l%1/x").arg(i + 1);
            QVERIFY(QDir().mkpath(work.filePath(QStringLiteral("l%1").arg(i))));
            QVERIFY(makeLink(target, work.filePath(QStringLiteral("l%1/x").arg(i))));
        }
        Project project(work.path());
        Result result;
        openName(project, QStringLiteral("l1/x"), PP_WANT_FILE, 0, result);
        QCOMPARE(result.word(), verdict);
        // The system agrees.
        const int fd = ::open(QFile::encodeName(work.filePath(QStringLiteral("l1/x"))).constData(), O_RDONLY);
        QCOMPARE(fd >= 0, verdict == QLatin1String("inside"));
        if (fd >= 0)
            ::close(fd);
    }

    // What decides is where a folder lies when it is checked: a folder
    // opened inside and moved outside since is outside, one moved into
    // upload is not packed.
    void folderMovedAfterItWasOpened_data()
    {
        QTest::addColumn<QString>("movedTo");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("reason");
        QTest::newRow("stays") << "" << "inside" << "download lies inside the project";
        QTest::newRow("moved outside") << "../away" << "outside" << "download leads outside the project, to there";
        QTest::newRow("moved into upload") << "upload/download" << "not-packed"
                                           << "download lies in the folder \"upload\", which is never packed";
    }

    void folderMovedAfterItWasOpened()
    {
        QFETCH(QString, movedTo);
        QFETCH(QString, verdict);
        QFETCH(QString, reason);
        QTemporaryDir work;
        const QString root = work.filePath(QStringLiteral("project"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/download")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/upload")));
        Project project(root);
        Result opened;
        QCOMPARE(openName(project, QStringLiteral("download"), PP_WANT_FOLDER, 0, opened), PP_INSIDE);
        if (!movedTo.isEmpty())
            QVERIFY(QDir(root).rename(QStringLiteral("download"), movedTo));
        Result result;
        QCOMPARE(QString::fromLatin1(pp_verdict_word(pp_check_folder(&project.p, opened.r.fd, "download", "there",
                                                                     &result.r))),
                 verdict);
        QCOMPARE(result.reason(), reason);
        QCOMPARE(result.r.fd, -1);
    }

    // The reason is one line whatever the name holds, and is written as
    // snprintf writes: cut to the buffer, its whole length returned.
    void reasonText()
    {
        QTemporaryDir work;
        Project project(work.path());
        Result result;
        QCOMPARE(openName(project, QStringLiteral("two\nlines\x7f.xml"), PP_WANT_FILE, 0, result), PP_MISSING);
        const QString whole = QStringLiteral("two\\x0alines\\x7f.xml is missing");
        QCOMPARE(result.reason(), whole);
        char small[8];
        QCOMPARE(pp_reason(&result.r, small, sizeof small), int(whole.size()));
        QCOMPARE(QString::fromLatin1(small), whole.left(7));
        QCOMPARE(pp_reason(&result.r, nullptr, 0), int(whole.size()));

        Result error;
        QCOMPARE(pp_open(&project.p, QByteArray(300, 'n').constData(), PP_WANT_FILE, 0, &error.r), PP_SYSTEM_ERROR);
        QCOMPARE(error.r.error, ENAMETOOLONG);
        QVERIFY(error.reason().endsWith(QStringLiteral(" cannot be opened: ") + QString::fromLocal8Bit(strerror(ENAMETOOLONG))));
    }

    // One identity for every name of a file, its hard links included, and
    // another for another file with the same bytes; none without a file
    // opened.
    void identity()
    {
        QTemporaryDir work;
        QVERIFY(makeFile(work.filePath(QStringLiteral("main.xml"))));
        QVERIFY(makeFile(work.filePath(QStringLiteral("copy.xml"))));
        QCOMPARE(::link(QFile::encodeName(work.filePath(QStringLiteral("main.xml"))).constData(),
                        QFile::encodeName(work.filePath(QStringLiteral("hard.xml"))).constData()),
                 0);
        QVERIFY(makeLink(QStringLiteral("hard.xml"), work.filePath(QStringLiteral("soft.xml"))));
        Project project(work.path());
        const auto identityOf = [&](const char *name) {
            Result result;
            pp_identity_t id {};
            if (openName(project, QString::fromLatin1(name), PP_WANT_FILE, 0, result) != PP_INSIDE
                || !pp_identity(&result.r, &id))
                return QString();
            return QStringLiteral("%1:%2").arg(quint64(id.dev)).arg(quint64(id.ino));
        };
        const QString main = identityOf("main.xml");
        QVERIFY(!main.isEmpty());
        QCOMPARE(identityOf("hard.xml"), main);
        QCOMPARE(identityOf("soft.xml"), main);
        QVERIFY(identityOf("copy.xml") != main);
        Result missing;
        QCOMPARE(openName(project, QStringLiteral("absent.xml"), PP_WANT_FILE, 0, missing), PP_MISSING);
        pp_identity_t id;
        errno = 0;
        QCOMPARE(pp_identity(&missing.r, &id), 0);
        QCOMPARE(errno, EBADF);
    }

    void projectThatIsNoFolder()
    {
        QTemporaryDir work;
        QVERIFY(makeFile(work.filePath(QStringLiteral("file"))));
        pp_project_t p;
        QCOMPARE(pp_project_open(&p, QFile::encodeName(work.filePath(QStringLiteral("file"))).constData()), 0);
        QCOMPARE(errno, ENOTDIR);
        QCOMPARE(p.fd, -1);
        pp_project_close(&p);
        Result result;
        QCOMPARE(pp_open(&p, "main.xml", PP_WANT_FILE, 0, &result.r), PP_SYSTEM_ERROR);
        QCOMPARE(result.r.error, EBADF);
    }
};

QTEST_GUILESS_MAIN(TestProjectPath)
#include "tst_projectpath.moc"
