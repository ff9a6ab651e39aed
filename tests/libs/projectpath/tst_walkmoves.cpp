// The rule's defences against a project that changes while a name is
// walked, through the seam between the walk's steps (projectpath_seam.h):
// a folder moved out of the project or into "upload" after the walk
// entered it, a file replaced between the walk reaching it and its being
// opened for reading, and a folder moved away just before one is made in
// it. Each row fails when the defence it is about is taken out.
#include "projectpath.h"
#include "projectpath_seam.h"

#include <QtTest>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kInside("<hmiwidget/>\n");

bool makeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

bool move(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// What the test does at a point of the walk: (point, attempt, the leading
// part of the name up to the step).
using Act = std::function<void(pp_seam_point_t, int, const QByteArray &)>;

void callAct(pp_seam_point_t point, int attempt, const char *name, size_t stepEnd, void *data)
{
    (*static_cast<Act *>(data))(point, attempt, QByteArray(name, qsizetype(stepEnd)));
}

// The seam set for the life of the object.
class Seam
{
public:
    explicit Seam(Act act) : m_act(std::move(act)) { pp_set_walk_seam(callAct, &m_act); }
    ~Seam() { pp_set_walk_seam(nullptr, nullptr); }
    Seam(const Seam &) = delete;
    Seam &operator=(const Seam &) = delete;

private:
    Act m_act;
};

// Changes the project at `point` (after the step `step`, when one is
// given) of the first walk of a name, or of every walk, undoing it before
// each walk after the first; counts the changes made. A change or an undo
// that fails fails the test.
Act changing(bool everyWalk, pp_seam_point_t at, const QByteArray &step, std::function<bool()> change,
             std::function<bool()> undo, int *changes)
{
    return [=](pp_seam_point_t point, int attempt, const QByteArray &reached) {
        if (point == PP_SEAM_ATTEMPT && everyWalk && attempt > 0)
            QVERIFY(undo());
        if (point == at && (step.isNull() || reached == step) && (everyWalk || attempt == 0)) {
            QVERIFY(change());
            ++*changes;
        }
    };
}

struct Opened {
    pp_result_t r;
    Opened() { std::memset(&r, 0, sizeof r), r.fd = -1; }
    ~Opened() { pp_result_free(&r); }
    Opened(const Opened &) = delete;
    Opened &operator=(const Opened &) = delete;
    QString word() const { return QString::fromLatin1(pp_verdict_word(r.verdict)); }
    QString reason() const { return QString::fromUtf8(pp_reason_string(r).c_str()); }
};

// A work folder with the project "project" (main.xml, screens/second.xml,
// upload/) and "outside" beside it.
struct Work {
    QTemporaryDir dir;
    QString root = QDir(dir.path()).canonicalPath();
    QString project = root + QStringLiteral("/project");
    QString outside = root + QStringLiteral("/outside");
    pp_project_t p;
    bool open = false;

    Work()
    {
        open = makeFile(project + QStringLiteral("/main.xml"), kInside)
            && makeFile(project + QStringLiteral("/screens/second.xml"), kInside)
            && QDir().mkpath(project + QStringLiteral("/upload")) && QDir().mkpath(outside)
            && pp_project_open(&p, QFile::encodeName(project).constData()) == 1;
    }
    ~Work()
    {
        if (open)
            pp_project_close(&p);
    }
    // Where a folder of the project is moved to: outside, or into upload.
    QString away(const QString &name, bool intoUpload) const
    {
        return (intoUpload ? project + QStringLiteral("/upload/") : outside + QLatin1Char('/')) + name;
    }
};

} // namespace

class TestWalkMoves : public QObject
{
    Q_OBJECT

private slots:
    // The folder the walk stands in is moved away after the walk entered
    // it. Once: the name is walked again and is as it stands now
    // (missing). Before every walk: the last one goes by where the folder
    // lies then, outside or in upload, never by what the walk saw.
    void folderMovedAfterTheWalkEnteredIt_data()
    {
        QTest::addColumn<bool>("intoUpload");
        QTest::addColumn<bool>("everyWalk");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("reason");
        QTest::newRow("outside, once") << false << false << "missing" << "screens/second.xml is missing";
        QTest::newRow("into upload, once") << true << false << "missing" << "screens/second.xml is missing";
        QTest::newRow("outside, every walk")
                << false << true << "outside"
                << "screens/second.xml leads outside the project, to a folder moved out of the project while it was "
                   "opened";
        QTest::newRow("into upload, every walk")
                << true << true << "not-packed" << "screens/second.xml lies in the folder \"upload\", which is never packed";
    }

    void folderMovedAfterTheWalkEnteredIt()
    {
        QFETCH(bool, intoUpload);
        QFETCH(bool, everyWalk);
        QFETCH(QString, verdict);
        QFETCH(QString, reason);
        Work work;
        QVERIFY(work.open);
        const QString here = work.project + QStringLiteral("/screens"), there = work.away(QStringLiteral("screens"), intoUpload);
        int moves = 0;
        const Seam seam(changing(everyWalk, PP_SEAM_STEP, "screens", [&] { return move(here, there); },
                                 [&] { return move(there, here); }, &moves));
        Opened opened;
        pp_open(&work.p, "screens/second.xml", PP_WANT_FILE, 0, &opened.r);
        QCOMPARE(moves, everyWalk ? 3 : 1);
        QCOMPARE(opened.word(), verdict);
        QCOMPARE(opened.reason(), reason);
        QCOMPARE(opened.r.fd, -1);
    }

    // The file reached is replaced by a FIFO before it is opened for
    // reading. Once: the name is walked again and the FIFO is refused.
    // Before every opening: the name is refused as one that changes, and
    // nothing is opened.
    void fileReplacedBeforeItIsOpened_data()
    {
        QTest::addColumn<bool>("everyWalk");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("reason");
        QTest::newRow("once") << false << "not-regular" << "main.xml is a FIFO, not a regular file";
        QTest::newRow("every walk") << true << "error"
                                    << "main.xml cannot be opened: " + QString::fromLocal8Bit(std::strerror(EAGAIN));
    }

    void fileReplacedBeforeItIsOpened()
    {
        QFETCH(bool, everyWalk);
        QFETCH(QString, verdict);
        QFETCH(QString, reason);
        Work work;
        QVERIFY(work.open);
        const QString main = work.project + QStringLiteral("/main.xml");
        const QString fifo = work.project + QStringLiteral("/fifo"), file = work.project + QStringLiteral("/file");
        int replaced = 0;
        const Seam seam(changing(
            everyWalk, PP_SEAM_REOPEN, QByteArray(),
            [&] { return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 && move(fifo, main); },
            [&] { return makeFile(file, kInside) && move(file, main); }, &replaced));
        Opened opened;
        pp_open(&work.p, "main.xml", PP_WANT_FILE, 0, &opened.r);
        QCOMPARE(replaced, everyWalk ? 3 : 1);
        QCOMPARE(opened.word(), verdict);
        QCOMPARE(opened.reason(), reason);
        QCOMPARE(opened.r.fd, -1);
    }

    // The folder an output's missing folder is to be made in is moved away
    // just before: nothing is made there, the name is walked again, and
    // the folders are made in the project.
    void folderMovedBeforeOneIsMadeInIt_data()
    {
        QTest::addColumn<bool>("intoUpload");
        QTest::newRow("outside") << false;
        QTest::newRow("into upload") << true;
    }

    void folderMovedBeforeOneIsMadeInIt()
    {
        QFETCH(bool, intoUpload);
        Work work;
        QVERIFY(work.open);
        const QString download = work.project + QStringLiteral("/download");
        QVERIFY(QDir().mkpath(download));
        const QString there = work.away(QStringLiteral("download"), intoUpload);
        int moves = 0;
        const Seam seam([&](pp_seam_point_t point, int, const QByteArray &step) {
            if (point == PP_SEAM_MAKE && step == "download/new" && moves++ == 0)
                QVERIFY(move(download, there));
        });
        Opened opened;
        pp_open(&work.p, "download/new/x.tar.gz", PP_WANT_OUTPUT, PP_MAKE_FOLDERS, &opened.r);
        QCOMPARE(opened.word(), QStringLiteral("inside"));
        QCOMPARE(QString::fromUtf8(opened.r.reached), QStringLiteral("download/new/x.tar.gz"));
        QVERIFY(QFileInfo(download + QStringLiteral("/new")).isDir());
        QVERIFY(!QFileInfo::exists(there + QStringLiteral("/new")));
        struct stat folder, made;
        QCOMPARE(::fstat(opened.r.fd, &folder), 0);
        QCOMPARE(::stat(QFile::encodeName(download + QStringLiteral("/new")).constData(), &made), 0);
        QCOMPARE(folder.st_ino, made.st_ino);
    }
};

QTEST_GUILESS_MAIN(TestWalkMoves)
#include "tst_walkmoves.moc"
