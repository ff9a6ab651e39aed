// The two writers of whole files under a name that is a symbolic link: the
// file the links lead to gets the new content, with its permissions, the
// links stay as they were, and the new file is made in the target's own
// folder, so that the rename never crosses a file system. The C writer's
// save by a name in a folder already open. And its commit of several files
// together: all or none are replaced, whatever step fails, and a file that
// cannot be put back is named with where its earlier content lies.
#include "diskfull.h"
#include "savefile.h"
#include "wholefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kOld("old content\n");
const QByteArray kNew("new content, longer than the old one\n");

// One entry of a layout: "name" for a file with old content, or
// "name->target" for a symbolic link. Names are relative to the test's
// folder; a target starting with "@/" is made absolute there.
using Layout = QStringList;

// Every file and link below the folder, relative to it.
QStringList entries(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isDir() || it.fileInfo().isSymLink())
            out << QDir(root).relativeFilePath(it.filePath());
    }
    out.sort();
    return out;
}

QString linkTarget(const QString &path)
{
    char buffer[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer, sizeof buffer);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buffer, int(n)));
}

bool isLink(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One writer seen through the same three steps.
struct Writer {
    virtual ~Writer() = default;
    virtual bool open(const QString &path) = 0;
    virtual bool writeAndCommit(const QByteArray &bytes) = 0;
};

struct CWriter : Writer {
    save_file_t file {};
    bool opened = false;
    ~CWriter() override
    {
        if (opened)
            save_file_cancel(&file);
    }
    bool open(const QString &path) override
    {
        opened = save_file_open(&file, QFile::encodeName(path).constData()) == 1;
        return opened;
    }
    bool writeAndCommit(const QByteArray &bytes) override
    {
        opened = false;
        const bool written = save_file_write(&file, bytes.constData(), size_t(bytes.size())) == 1;
        return save_file_commit(&file) == 1 && written;
    }
};

struct QtWriter : Writer {
    std::unique_ptr<WholeFile> file;
    bool open(const QString &path) override
    {
        file = std::make_unique<WholeFile>(path);
        return file->open();
    }
    bool writeAndCommit(const QByteArray &bytes) override { return file->write(bytes) && file->commit(); }
};

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void throughLinks_data()
    {
        QTest::addColumn<bool>("qt");
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("saved");   // the name the save is given
        QTest::addColumn<QString>("written"); // the file that gets the content; empty: the save fails
        QTest::addColumn<int>("error");       // the C writer's reason then
        const struct {
            const char *name;
            Layout layout;
            const char *saved, *cWrites, *qtWrites;
            int error = 0;
        } cases[] = {
            { "plain file", { "d/file" }, "d/file", "d/file", "d/file" },
            { "link", { "d/file", "d/link->file" }, "d/link", "d/file", "d/file" },
            { "chain of links", { "d/file", "d/l1->file", "d/l2->l1", "d/l3->l2" }, "d/l3", "d/file", "d/file" },
            { "relative link from a sub folder", { "d/file", "d/sub/link->../file" }, "d/sub/link", "d/file",
              "d/file" },
            { "absolute link into another folder", { "other/file", "d/link->@/other/file" }, "d/link", "other/file",
              "other/file" },
            // Each relative target is read from the folder of its own link.
            { "chain through another folder", { "d/file", "d/link->../other/middle", "other/middle->../d/file" },
              "d/link", "d/file", "d/file" },
            { "dangling link", { "d/link->missing" }, "d/link", "d/missing", "d/missing" },
            { "dangling link into another folder", { "other/keep", "d/link->../other/new" }, "d/link", "other/new",
              "other/new" },
            { "dangling link into a missing folder", { "d/link->nowhere/new" }, "d/link", "", "", ENOENT },
            // The toolkit's writer gives up following and replaces the link;
            // the C writer refuses: nothing is changed.
            { "links in a loop", { "d/a->b", "d/b->a" }, "d/a", "", "d/a", ELOOP },
        };
        for (const auto &c : cases)
            for (bool qt : { false, true })
                QTest::addRow("%s, %s", c.name, qt ? "Qt writer" : "C writer")
                    << qt << c.layout << QString::fromLatin1(c.saved)
                    << QString::fromLatin1(qt ? c.qtWrites : c.cWrites) << c.error;
    }

    void throughLinks()
    {
        QFETCH(bool, qt);
        QFETCH(Layout, layout);
        QFETCH(QString, saved);
        QFETCH(QString, written);
        QFETCH(int, error);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path();
        QMap<QString, QString> links;
        for (const QString &entry : layout) {
            const QString name = entry.section("->", 0, 0);
            const QString path = root + '/' + name;
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            if (entry.contains("->")) {
                QString target = entry.section("->", 1);
                if (target.startsWith("@/"))
                    target = root + target.mid(1);
                QVERIFY(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0);
                links[name] = target;
            } else {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(kOld);
                f.close();
                QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
            }
        }
        const QStringList before = entries(root);
        const bool existed = before.contains(written) && !isLink(root + '/' + written);

        std::unique_ptr<Writer> writer(qt ? static_cast<Writer *>(new QtWriter) : new CWriter);
        const bool opened = writer->open(root + '/' + saved);
        QCOMPARE(opened, !written.isEmpty());
        if (!opened) {
            if (!qt)
                QCOMPARE(errno, error);
            writer.reset();
            QCOMPARE(entries(root), before);
            return;
        }
        // The new file stands beside the file it replaces. (The toolkit's
        // writer makes a file without a name in that folder, which no
        // listing shows.)
        if (!qt) {
            QStringList made = entries(root);
            for (const QString &e : before)
                made.removeOne(e);
            QCOMPARE(made.size(), 1);
            QCOMPARE(QFileInfo(made.first()).path(), QFileInfo(written).path());
            QVERIFY(!made.contains(written));
        }

        QVERIFY(writer->writeAndCommit(kNew));
        writer.reset();
        QCOMPARE(readAll(root + '/' + written), kNew);
        QVERIFY(!isLink(root + '/' + written));
        // Permissions of the file replaced are kept; a new one gets the
        // usual ones.
        if (existed)
            QCOMPARE(modeOf(root + '/' + written), 0640);
        // Every link that was not replaced leads where it led.
        for (auto it = links.cbegin(); it != links.cend(); ++it) {
            if (it.key() == written)
                continue;
            QVERIFY2(isLink(root + '/' + it.key()), qPrintable(it.key()));
            QCOMPARE(linkTarget(root + '/' + it.key()), it.value());
        }
        // Nothing left but what was there and the file written.
        QStringList after = before;
        if (!after.contains(written))
            after << written;
        after.sort();
        QCOMPARE(entries(root), after);
    }

    // Cancelling behind a link leaves the link and its target alone.
    void cancelBehindALink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("file"), link = dir.filePath("link");
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kOld);
        f.close();
        QVERIFY(QFile::link("file", link));
        save_file_t file;
        QVERIFY(save_file_open(&file, QFile::encodeName(link).constData()));
        QVERIFY(save_file_write(&file, kNew.constData(), size_t(kNew.size())));
        save_file_cancel(&file);
        QCOMPARE(readAll(target), kOld);
        QCOMPARE(linkTarget(link), QString("file"));
        QCOMPARE(entries(dir.path()), (QStringList { "file", "link" }));
    }

    // A file saved by its name in a folder already open: the new file is
    // made and renamed there, whatever the working folder; a link under the
    // name is replaced, never followed; a name with a folder in it is none.
    void inAFolder_data()
    {
        QTest::addColumn<bool>("qt");        // the Qt writer (else the C writer)
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("before"); // "", "file", or "link" (to ../elsewhere)
        QTest::addColumn<bool>("saved");
        for (const bool qt : { false, true }) {
            const char *writer = qt ? "Qt" : "C";
            QTest::addRow("%s: new file", writer) << qt << "out.bin" << "" << true;
            QTest::addRow("%s: file there", writer) << qt << "out.bin" << "file" << true;
            QTest::addRow("%s: link there", writer) << qt << "out.bin" << "link" << true;
            QTest::addRow("%s: name with a folder", writer) << qt << "sub/out.bin" << "" << false;
            QTest::addRow("%s: name of the folder above", writer) << qt << ".." << "" << false;
            QTest::addRow("%s: empty name", writer) << qt << "" << "" << false;
        }
    }

    void inAFolder()
    {
        QFETCH(bool, qt);
        QFETCH(QString, name);
        QFETCH(QString, before);
        QFETCH(bool, saved);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("folder"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        QFile elsewhere(dir.filePath(QStringLiteral("elsewhere")));
        QVERIFY(elsewhere.open(QIODevice::WriteOnly) && elsewhere.write(kOld) == kOld.size());
        elsewhere.close();
        const QString path = folder + QLatin1Char('/') + name;
        if (before == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kOld) == kOld.size());
            f.close();
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        } else if (before == QLatin1String("link")) {
            QVERIFY(QFile::link(QStringLiteral("../elsewhere"), path));
        }
        const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        save_file_t file;
        WholeFile whole(fd, name, path);
        errno = 0;
        const int opened = qt ? int(whole.open()) : save_file_openat(&file, fd, QFile::encodeName(name).constData());
        const int error = errno;
        ::close(fd);
        QCOMPARE(opened == 1, saved);
        if (!saved) {
            if (qt) {
                QCOMPARE(whole.errorString(), qt_error_string(EINVAL));
                QCOMPARE(whole.status(), WholeFile::NotOpened);
            } else {
                QCOMPARE(error, EINVAL);
                save_file_cancel(&file);
            }
            return;
        }
        // The record keeps a folder of its own: renaming the folder away
        // and putting another in its place does not move the save.
        QVERIFY(QDir(dir.path()).rename(QStringLiteral("folder"), QStringLiteral("moved")));
        QVERIFY(QDir().mkpath(folder));
        if (qt) {
            QVERIFY(whole.write(kNew) && whole.commit());
            QCOMPARE(whole.status(), WholeFile::Written);
        } else {
            QVERIFY(save_file_write(&file, kNew.constData(), size_t(kNew.size())));
            QVERIFY(save_file_commit(&file));
        }
        const QString moved = dir.filePath(QStringLiteral("moved/")) + name;
        QCOMPARE(readAll(moved), kNew);
        QVERIFY(!isLink(moved));
        if (before == QLatin1String("file"))
            QCOMPARE(modeOf(moved), 0640);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("elsewhere"))), kOld);
        QCOMPARE(entries(dir.filePath(QStringLiteral("moved"))), QStringList { name });
        QVERIFY(entries(folder).isEmpty());
    }

    // Two files committed together; what fails, and what the two names
    // then hold, on a file system that keeps each replaced file as a second
    // name and on one without second names, which moves it aside.
    void groupCommit_data()
    {
        QTest::addColumn<bool>("firstThere");    // a.bin held old content before
        QTest::addColumn<bool>("secondNames");   // the file system gives second names
        QTest::addColumn<QString>("failure");    // none, disk, sync, folder b
        QTest::addColumn<QStringList>("refused"); // renames that fail: "a:1", the rename onto a.bin after one other
        QTest::addColumn<int>("failedIndex");
        QTest::addColumn<QString>("aHolds");     // old, new, none (what a.bin holds afterwards)
        QTest::addColumn<QString>("bHolds");     // old, gone, folder
        const QStringList none;
        for (bool links : { true, false }) {
            const char *fs = links ? "" : ", no second names";
            QTest::addRow("both written%s", fs) << true << links << "none" << none << -1 << "new" << "new";
            QTest::addRow("both new%s", fs) << false << links << "none" << none << -1 << "new" << "new";
            QTest::addRow("no room for the second%s", fs) << true << links << "disk" << none << 1 << "old" << "old";
            QTest::addRow("sync fails%s", fs) << true << links << "sync" << none << 0 << "old" << "old";
            QTest::addRow("the first rename fails%s", fs) << true << links << "none" << QStringList { "a:0" } << 0
                                                          << "old" << "old";
            QTest::addRow("the second rename fails%s", fs) << true << links << "none" << QStringList { "b:0" } << 1
                                                           << "old" << "old";
            QTest::addRow("the second rename fails, the first new%s", fs)
                    << false << links << "none" << QStringList { "b:0" } << 1 << "none" << "old";
            QTest::addRow("a folder under the second name%s", fs) << true << links << "folder b" << none << 1 << "old"
                                                                  << "folder";
            // The rename that puts a.bin back fails: it keeps its new
            // content, and its earlier content lies beside it.
            QTest::addRow("the first cannot be put back%s", fs)
                    << true << links << "none" << QStringList { "b:0", "a:1" } << 1 << "new" << "old";
        }
        // Moved aside, the second name stands empty until it is put back.
        QTest::newRow("the second cannot be put back, no second names")
                << true << false << "none" << QStringList { "b:0", "b:1" } << 1 << "old" << "gone";
        QTest::newRow("neither can be put back, no second names")
                << true << false << "none" << QStringList { "b:0", "b:1", "a:1" } << 1 << "new" << "gone";
    }

    void groupCommit()
    {
        QFETCH(bool, firstThere);
        QFETCH(bool, secondNames);
        QFETCH(QString, failure);
        QFETCH(QStringList, refused);
        QFETCH(int, failedIndex);
        QFETCH(QString, aHolds);
        QFETCH(QString, bHolds);
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.bin")), b = dir.filePath(QStringLiteral("b.bin"));
        if (firstThere) {
            QFile f(a);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kOld) == kOld.size());
            QVERIFY(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        if (failure == QLatin1String("folder b")) {
            QVERIFY(QDir().mkpath(b + QStringLiteral("/inside")));
        } else {
            QFile f(b);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kOld) == kOld.size());
        }
        const QStringList before = entries(dir.path());

        save_file_t files[2];
        QVERIFY(save_file_open(&files[0], QFile::encodeName(a).constData()));
        QVERIFY(save_file_open(&files[1], QFile::encodeName(b).constData()));
        QVERIFY(save_file_write(&files[0], kNew.constData(), size_t(kNew.size())));
        if (failure == QLatin1String("disk")) {
            // The first file's bytes wait in its buffer; the second's go
            // straight to a disk that is full.
            const QByteArray big(70000, 'x');
            diskfull::arm(dir.path(), 0);
            QVERIFY(!save_file_write(&files[1], big.constData(), size_t(big.size())));
            diskfull::disarm();
        } else {
            QVERIFY(save_file_write(&files[1], kNew.constData(), size_t(kNew.size())));
        }
        if (failure == QLatin1String("sync"))
            diskfull::armSync(dir.path(), EIO);
        for (const QString &rule : refused)
            diskfull::armRename(rule.startsWith('a') ? a : b, EIO, rule.section(':', 1).toInt());
        if (!secondNames)
            diskfull::armLink(dir.path(), EPERM);
        size_t failed = 99;
        save_file_outcome_t outcomes[2];
        errno = 0;
        const int ok = save_files_commit(files, 2, &failed, outcomes);
        const int error = errno;
        const int refusals = diskfull::refusals();
        diskfull::disarm();
        // Without second names every replaced file was moved aside.
        if (!secondNames && firstThere)
            QVERIFY(refusals > 0);

        const auto holds = [](const QString &path) {
            if (QFileInfo(path).isDir())
                return QStringLiteral("folder");
            if (!QFile::exists(path))
                return QStringLiteral("none");
            return readAll(path) == kNew ? QStringLiteral("new") : readAll(path) == kOld ? QStringLiteral("old")
                                                                                      : QStringLiteral("other");
        };
        const QString aNow = holds(a), bNow = holds(b);
        // What the outcome says of each name, and where the earlier
        // content lies: there, with that content, and nothing else is left.
        QStringList expectedEntries = before;
        const QString names[2] = { a, b };
        for (int i = 0; i < 2; ++i) {
            const save_file_outcome_t &o = outcomes[i];
            const QString wanted = i == 0 ? aHolds : bHolds;
            QCOMPARE(QFile::decodeName(o.final_path), names[i]);
            const save_file_state_t state = failedIndex < 0 ? SAVE_FILE_NEW
                    : wanted == QLatin1String("gone")     ? SAVE_FILE_GONE
                    : wanted == QLatin1String("new")      ? SAVE_FILE_NEW
                                                          : SAVE_FILE_AS_BEFORE;
            QCOMPARE(int(o.state), int(state));
            char *text = save_file_outcome_text(&o, nullptr);
            const QString said = text ? QString::fromLocal8Bit(text) : QString();
            std::free(text);
            if (failedIndex < 0 || state == SAVE_FILE_AS_BEFORE) {
                QCOMPARE(o.earlier_path, nullptr);
                QCOMPARE(said.isEmpty(), state == SAVE_FILE_AS_BEFORE);
                continue;
            }
            QVERIFY(o.earlier_path);
            const QString kept = QFile::decodeName(o.earlier_path);
            QVERIFY2(QRegularExpression(QRegularExpression::escape(names[i]) + QStringLiteral("\\.\\d+\\.\\d+\\.old"))
                             .match(kept)
                             .hasMatch(),
                     qPrintable(kept));
            QCOMPARE(readAll(kept), kOld);
            expectedEntries << QFileInfo(kept).fileName();
            QCOMPARE(said, QStringLiteral("%1 %2, its earlier content is in %3")
                                   .arg(names[i],
                                        state == SAVE_FILE_NEW ? QStringLiteral("holds the new content")
                                                               : QStringLiteral("is gone"),
                                        kept));
        }
        save_file_outcomes_free(outcomes, 2);

        if (failedIndex < 0) {
            QCOMPARE(ok, 1);
            QCOMPARE(aNow, QStringLiteral("new"));
            QCOMPARE(bNow, QStringLiteral("new"));
            if (firstThere)
                QCOMPARE(modeOf(a), 0600);
            QCOMPARE(entries(dir.path()), (QStringList { "a.bin", "b.bin" }));
            return;
        }
        QCOMPARE(ok, 0);
        QCOMPARE(int(failed), failedIndex);
        QVERIFY(error != 0);
        if (failure == QLatin1String("folder b"))
            QCOMPARE(error, EISDIR);
        else if (failure != QLatin1String("disk"))
            QCOMPARE(error, EIO);
        QCOMPARE(aNow, aHolds);
        QCOMPARE(bNow, bHolds == QLatin1String("gone") ? QStringLiteral("none") : bHolds);
        if (bHolds == QLatin1String("folder"))
            QCOMPARE(readAll(b + QStringLiteral("/inside")), QByteArray());
        if (bHolds == QLatin1String("gone"))
            expectedEntries.removeOne(QStringLiteral("b.bin"));
        expectedEntries.sort();
        QCOMPARE(entries(dir.path()), expectedEntries);
    }

    // What stands under a name in a folder already open, kept aside while
    // a save by that name replaces it: nothing under the name is followed,
    // so a link there is kept, put back or dropped as the link it is and
    // the file it leads to is never touched; the record keeps a folder of
    // its own, so moving the folder away does not move the work.
    void keptInAFolder_data()
    {
        QTest::addColumn<QString>("before"); // "", "file", or "link" (to ../elsewhere)
        QTest::addColumn<bool>("putBack");   // put back (else dropped)
        for (const char *before : { "", "file", "link" }) {
            for (const bool back : { true, false })
                QTest::addRow("%s, %s", *before ? before : "nothing", back ? "put back" : "dropped")
                        << QString::fromLatin1(before) << back;
        }
        // A name that is none keeps nothing.
        QTest::newRow("name with a folder") << "sub/a.bin" << true;
    }

    void keptInAFolder()
    {
        QFETCH(QString, before);
        QFETCH(bool, putBack);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("folder"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(folder));
        {
            QFile f(elsewhere);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kOld) == kOld.size());
        }
        const QString name = folder + QStringLiteral("/a.bin");
        if (before == QLatin1String("file")) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kOld) == kOld.size());
        } else if (before == QLatin1String("link")) {
            QVERIFY(QFile::link(QStringLiteral("../elsewhere"), name));
        }
        struct stat target;
        QCOMPARE(::stat(QFile::encodeName(elsewhere).constData(), &target), 0);
        const int fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        save_kept_t kept;
        errno = 0;
        const bool keptIt = save_file_keepat(&kept, fd, before.contains(QLatin1Char('/')) ? "sub/a.bin" : "a.bin");
        const int error = errno;
        if (before.contains(QLatin1Char('/'))) {
            ::close(fd);
            QVERIFY(!keptIt);
            QCOMPARE(error, EINVAL);
            return;
        }
        QVERIFY(keptIt);
        QCOMPARE(kept.kept_path != nullptr, !before.isEmpty());
        save_file_t file;
        QVERIFY(save_file_openat(&file, fd, "a.bin"));
        ::close(fd);
        QVERIFY(save_file_write(&file, kNew.constData(), size_t(kNew.size())));
        QVERIFY(save_file_commit(&file));
        QVERIFY(QDir(dir.path()).rename(QStringLiteral("folder"), QStringLiteral("moved")));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(putBack ? save_file_put_back(&kept) : save_file_drop_kept(&kept));
        const QString moved = dir.filePath(QStringLiteral("moved/a.bin"));
        if (!putBack) {
            QCOMPARE(readAll(moved), kNew);
            QVERIFY(!isLink(moved));
        } else if (before == QLatin1String("link")) {
            QCOMPARE(linkTarget(moved), QStringLiteral("../elsewhere"));
        } else if (before == QLatin1String("file")) {
            QVERIFY(!isLink(moved));
            QCOMPARE(readAll(moved), kOld);
        }
        QCOMPARE(entries(dir.filePath(QStringLiteral("moved"))),
                 putBack && before.isEmpty() ? QStringList() : QStringList { QStringLiteral("a.bin") });
        QVERIFY(entries(folder).isEmpty());
        // The file the link led to is as it was, its time too.
        struct stat now;
        QCOMPARE(::stat(QFile::encodeName(elsewhere).constData(), &now), 0);
        QCOMPARE(readAll(elsewhere), kOld);
        QCOMPARE(now.st_mtim.tv_sec, target.st_mtim.tv_sec);
        QCOMPARE(now.st_mtim.tv_nsec, target.st_mtim.tv_nsec);
    }

    // A file kept aside while later work replaces it, then dropped: the
    // name keeps what stands there, and what was kept goes, or comes back
    // when nothing took its name; a drop that fails says so, and the kept
    // file stays where its name says.
    void dropKept_data()
    {
        QTest::addColumn<bool>("secondNames"); // the file system gives second names
        QTest::addColumn<bool>("replaced");    // a new file took the name since
        QTest::addColumn<QString>("failure");  // none, remove (of the kept file), rename (back)
        QTest::addColumn<QString>("holds");    // old, new, none: what the name holds after
        for (bool links : { true, false }) {
            const char *fs = links ? "" : ", no second names";
            QTest::addRow("replaced%s", fs) << links << true << "none" << "new";
            QTest::addRow("replaced, the kept file cannot be removed%s", fs) << links << true << "remove" << "new";
        }
        QTest::newRow("not replaced") << true << false << "none" << "old";
        QTest::newRow("not replaced, the kept file cannot be removed") << true << false << "remove" << "old";
        // Moved aside, and nothing took the name: it goes back.
        QTest::newRow("not replaced, no second names") << false << false << "none" << "old";
        QTest::newRow("not replaced, no second names, it cannot go back") << false << false << "rename" << "none";
    }

    void dropKept()
    {
        QFETCH(bool, secondNames);
        QFETCH(bool, replaced);
        QFETCH(QString, failure);
        QFETCH(QString, holds);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("a.bin"));
        {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kOld) == kOld.size());
        }
        if (!secondNames)
            diskfull::armLink(dir.path(), EPERM);
        save_kept_t kept;
        QVERIFY(save_file_keep(&kept, QFile::encodeName(name).constData()));
        diskfull::disarm();
        QVERIFY(kept.kept_path);
        QCOMPARE(kept.moved, secondNames ? 0 : 1);
        const QString keptPath = QFile::decodeName(kept.kept_path);
        QCOMPARE(readAll(keptPath), kOld);
        if (replaced) {
            save_file_t file;
            QVERIFY(save_file_open(&file, QFile::encodeName(name).constData()));
            QVERIFY(save_file_write(&file, kNew.constData(), size_t(kNew.size())));
            QVERIFY(save_file_commit(&file));
        }
        if (failure == QLatin1String("remove"))
            diskfull::armRemove(keptPath, EACCES);
        else if (failure == QLatin1String("rename"))
            diskfull::armRename(name, EIO);
        errno = 0;
        const int ok = save_file_drop_kept(&kept);
        const int error = errno;
        diskfull::disarm();
        QCOMPARE(kept.final_path, nullptr);
        QCOMPARE(kept.kept_path, nullptr);

        QCOMPARE(ok, failure == QLatin1String("none") ? 1 : 0);
        if (failure == QLatin1String("remove"))
            QCOMPARE(error, EACCES);
        else if (failure == QLatin1String("rename"))
            QCOMPARE(error, EIO);
        const QString now = !QFileInfo::exists(name) ? QStringLiteral("none")
                : readAll(name) == kNew               ? QStringLiteral("new")
                : readAll(name) == kOld               ? QStringLiteral("old")
                                                      : QStringLiteral("other");
        QCOMPARE(now, holds);
        // What was kept is gone, or, after a drop that failed, where the
        // record said, with the earlier content.
        QStringList expected;
        if (holds != QLatin1String("none"))
            expected << QStringLiteral("a.bin");
        if (!ok) {
            expected << QFileInfo(keptPath).fileName();
            QCOMPARE(readAll(keptPath), kOld);
        }
        expected.sort();
        QCOMPARE(entries(dir.path()), expected);
    }
};

QTEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
