// The two writers of whole files under a name that is a symbolic link: the
// file the links lead to gets the new content, with its permissions, the
// links stay as they were, and the new file is made in the target's own
// folder, so that the rename never crosses a file system. And the C
// writer's commit of several files together: all or none are replaced,
// whatever step fails.
#include "diskfull.h"
#include "savefile.h"
#include "wholefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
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

    // Two files committed together; what fails, and what the two names
    // then hold ("-" for nothing).
    void groupCommit_data()
    {
        QTest::addColumn<bool>("firstThere");   // a.bin held old content before
        QTest::addColumn<QString>("failure");   // none, disk, sync, rename a, rename b, folder b
        QTest::addColumn<int>("failedIndex");
        QTest::newRow("both written") << true << "none" << -1;
        QTest::newRow("both new") << false << "none" << -1;
        QTest::newRow("no room for the second") << true << "disk" << 1;
        QTest::newRow("sync fails") << true << "sync" << 0;
        QTest::newRow("the first rename fails") << true << "rename a" << 0;
        QTest::newRow("the second rename fails") << true << "rename b" << 1;
        QTest::newRow("the second rename fails, the first new") << false << "rename b" << 1;
        QTest::newRow("a folder under the second name") << true << "folder b" << 1;
    }

    void groupCommit()
    {
        QFETCH(bool, firstThere);
        QFETCH(QString, failure);
        QFETCH(int, failedIndex);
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
        else if (failure == QLatin1String("rename a"))
            diskfull::armRename(a, EIO);
        else if (failure == QLatin1String("rename b"))
            diskfull::armRename(b, EIO);
        size_t failed = 99;
        errno = 0;
        const int ok = save_files_commit(files, 2, &failed);
        const int error = errno;
        diskfull::disarm();

        if (failedIndex < 0) {
            QCOMPARE(ok, 1);
            QCOMPARE(readAll(a), kNew);
            QCOMPARE(readAll(b), kNew);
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
        QCOMPARE(QFile::exists(a), firstThere);
        if (firstThere)
            QCOMPARE(readAll(a), kOld);
        if (failure != QLatin1String("folder b"))
            QCOMPARE(readAll(b), kOld);
        QCOMPARE(entries(dir.path()), before);
    }
};

QTEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
