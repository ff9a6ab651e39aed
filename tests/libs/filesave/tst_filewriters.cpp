// Every writer of a whole file in the suite, run against a disk that fills
// up part way: the write that crosses the limit is cut and every later one
// fails with "No space left on device", from the first byte of the file to
// past its end. Whatever the limit, each file a writer replaces stands
// either as it was or complete, no temporary file is left behind, a failure
// reaches the caller with its reason and is never reported as saved.
#include "diskfull.h"

#include "debugwindow.h"
#include "downloadprotection.h"
#include "his2dbdialog.h"
#include "hisfixture.h"
#include "laddertestkit.h"
#include "managersupport.h"
#include "modcollect.h"
#include "projectfile.h"
#include "qdesigner_actions.h"
#include "qdesigner_components.h"
#include "qdesignerformeditorinterface.h"
#include "pluginmanager.h"
#include "widgetbox.h"
#include "qhmiproject.h"
#include "qtgradientmanager.h"
#include "qtgradientutils.h"
#include "rgbconvert.h"
#include "rtdbmodel.h"
#include "savefile.h"
#include "screenfile.h"
#include "screenfixtures.h"
#include "wholefile.h"
#include "zud2ozi.h"

#include "domui.h"

#include <QtTest>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QLinearGradient>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <cerrno>
#include <functional>
#include <memory>
#include <set>

namespace {

// The system's text for ENOSPC. It is looked for inside a message, not compared with the whole of
// it, so a writer may put its own words around the reason.
const QString kNoSpace = QStringLiteral("No space left on device");
// The text for EIO, the error that failedSync() arms.
const QString kIoError = QStringLiteral("Input/output error");

// What the caller of a writer was told.
struct Outcome {
    // False until a run says otherwise, so an Outcome that was never filled in counts as a
    // failure.
    bool saved = false;
    QString message; // the reason or the failure text shown
};

// One row of the table behind both data-driven tests. `prepare` and `run` take the folder as an
// argument and capture nothing, so one row can be run again and again, each time in a new folder.
struct Writer {
    // Serves as the name of the test row and, in fullDisk(), as the start of each failure message.
    const char *name;
    // Files the writer replaces or makes, relative to the folder; each is
    // prepared with old content (or left absent) by `prepare`.
    QStringList outputs;
    // Empty: the caller gets the system's reason. Otherwise the fixed text
    // the writer's caller shows for any failed write.
    QString failureText;
    // Called before the disk is armed, so the old content and the input files use up none of the
    // budget.
    std::function<void(const QDir &)> prepare;
    // The only step done under an armed disk. Given the same prepared folder it must write the
    // same bytes every time, because fullDisk() compares later runs with the files of a first,
    // unlimited one.
    std::function<Outcome(const QDir &)> run;
};

// A file that cannot be opened gives a null array, which is also the mark for an absent file in a
// Snapshot.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed, and its buffer flushed, when `file` goes out of scope, so the bytes have
// left the process before a test arms the disk. A failure here ends the whole program: with a
// wrong starting state the later comparisons would mean nothing.
void put(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot prepare %s", qPrintable(file.fileName()));
}

// The path as the bytes that the `const char *` interfaces take. Callers use constData() of the
// temporary directly in the call, since the pointer is valid only until the end of that full
// expression.
QByteArray native(const QDir &dir, const QString &name)
{
    return QFile::encodeName(dir.filePath(name));
}

// `size` bytes that do not repeat soon.
QByteArray pattern(int size, int step)
{
    // Each byte is i * step cut to eight bits: with step 31, i = 9 gives 279, stored as 23. An odd
    // step goes through all 256 values before the sequence starts again, so a shifted or missing
    // piece shows up in a comparison.
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(i * step));
    return bytes;
}

Outcome fromBool(bool saved, const QString &message = QString())
{
    return Outcome{ saved, message };
}

// A 24-bit bitmap of w x h pixels, rows stored bottom-up.
QByteArray bitmap(int w, int h)
{
    // Rows of a bitmap are padded to a multiple of four bytes. A width of 24 needs 72 bytes and
    // stays at 72; a width of 25 needs 75 and becomes 76.
    const int stride = (w * 3 + 3) / 4 * 4;
    QByteArray b("BM");
    // Lowest byte first, as the format demands on any machine: 1494 (0x5D6) is stored as D6 05 00
    // 00.
    auto put32 = [&b](quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char(v >> (8 * i)));
    };
    auto put16 = [&b](quint16 v) { b.append(char(v)).append(char(v >> 8)); };
    // The file size: 14 bytes of file header, 40 of info header, then the pixels. For 24 x 20 that
    // is 54 + 72 * 20 = 1494.
    put32(54 + stride * h);
    put32(0);
    // Where the pixels begin, directly behind the two headers; there is no colour table at 24
    // bits. The next field, 40, is the length of the info header itself.
    put32(54);
    put32(40);
    put32(quint32(w));
    // A positive height is what tells a reader that the bottom row comes first.
    put32(quint32(h));
    // One plane, then 24 bits for a pixel, then 0 for uncompressed data. The order and width of
    // these fields are fixed by the format, so none can be left out or moved.
    put16(1);
    put16(24);
    put32(0);
    put32(stride * h);
    // Horizontal and vertical resolution in pixels per metre, about 72 to the inch. The two zeros
    // after them say that no palette is used.
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int i = 0; i < stride * h; ++i)
        b.append(char(i * 7));
    return b;
}

// The project has no parent, so the caller owns it and must delete it; the table's row holds it in
// a unique_ptr. Its path is the test folder, which keeps the written files below the armed folder.
QHmiProject *sampleProject(const QDir &dir)
{
    auto *project = new QHmiProject(nullptr);
    project->setProjectPath(dir.absolutePath());
    project->setProjectName(QStringLiteral("plant"));
    project->setProjectDesp(QStringLiteral("filling line"));
    project->setHmiType(QStringLiteral("ZQ-1043"));
    project->setDefaultIPAddr(QStringLiteral("192.168.1.10"));
    // No password: its protected form is new each time, and a complete
    // file is told by its bytes.
    project->setDisplayMode(1);
    return project;
}

// Builds the table anew on each call, in a fixed order, so the row number stored by
// fullDisk_data() finds the same writer later. A new row must keep all its files below `dir`,
// prepare content that differs from what `run` writes, and write no bytes that change from run to
// run, such as a time or a random value.
QList<Writer> writers()
{
    QList<Writer> table;

    table.append({ "screen file", { "main.xml" }, QString(),
                   [](const QDir &dir) { put(dir, "main.xml", "previous screen\n"); },
                   [](const QDir &dir) {
                       const std::unique_ptr<DomUI> ui(screentest::readDocument(screentest::sampleFile("window1.hmi")));
                       QString error;
                       // If the sample cannot be read, `ui` is null and nothing is written: the
                       // outcome is a failure with an empty text, which the unlimited run of
                       // fullDisk() stops at.
                       const bool saved = ui && writeScreenFile(dir.filePath("main.xml"), *ui, &error);
                       return fromBool(saved, error);
                   } });

    table.append({ "manager file", { "alarm.xml" }, QString(),
                   [](const QDir &dir) { put(dir, "alarm.xml", "<alarm previous=\"1\"/>\n"); },
                   [](const QDir &dir) {
                       QString error;
                       const auto result = managersupport::writeXmlFile(
                               dir.filePath("alarm.xml"), true,
                               [](QXmlStreamWriter &writer) {
                                   writer.writeStartElement(QStringLiteral("alarm"));
                                   // Forty elements bring the file above 512 bytes, so budgets()
                                   // adds that limit to the ones it derives from the size.
                                   for (int i = 0; i < 40; ++i) {
                                       writer.writeEmptyElement(QStringLiteral("alarmdata"));
                                       writer.writeAttribute(QStringLiteral("name"), QStringLiteral("pump%1").arg(i));
                                   }
                               },
                               &error);
                       return fromBool(result == managersupport::WriteResult::Written, error);
                   } });

    table.append({ "real-time database", { "rtdb.xml" }, QString(),
                   [](const QDir &dir) { put(dir, "rtdb.xml", "<rtdbs previous=\"1\"/>"); },
                   [](const QDir &dir) {
                       UserDatabase root(dir.absolutePath());
                       auto *plant = new RtdbDatabase(&root, QStringLiteral("plant"), true);
                       for (int i = 0; i < 30; ++i)
                           new RtdbData(QStringLiteral("speed%1").arg(i), QStringLiteral("float"), QStringLiteral("4"),
                                        QStringLiteral("0.0"), QStringLiteral("motor speed"), QString(), plant);
                       const bool saved = root.save();
                       // save() returns only success or failure; the reason is fetched from the
                       // same object afterwards, while `root` still exists.
                       return fromBool(saved, root.errorString());
                   } });

    // The one row with two outputs. Each is judged by itself, so after a failure one may be new
    // and the other old, but neither may be cut. failedSync() looks only at the first, zqrun.xml.
    table.append({ "project file", { "zqrun.xml", "displaymode.ini" }, QString(),
                   [](const QDir &dir) {
                       put(dir, "zqrun.xml", "<zqrun name=\"previous\"/>\n");
                       // The old mode is 0 while sampleProject() sets 1, so the new file can be
                       // told from the old one.
                       put(dir, "displaymode.ini", "[display]\nmode=0");
                   },
                   [](const QDir &dir) {
                       const std::unique_ptr<QHmiProject> project(sampleProject(dir));
                       QString error;
                       const bool saved = writeProjectFile(project.get(), &error);
                       return fromBool(saved, error);
                   } });

    table.append({ "gradients", { "gradients.xml" }, QString(),
                   [](const QDir &dir) { put(dir, "gradients.xml", "<gradients/>"); },
                   [](const QDir &dir) {
                       QtGradientManager manager;
                       for (int i = 0; i < 6; ++i) {
                           QLinearGradient gradient(0, 0, 1, i);
                           gradient.setColorAt(0, Qt::red);
                           // With i from 0 to 5 the red part runs from 0 to 200 and stays within
                           // the 0 to 255 that QColor accepts.
                           gradient.setColorAt(1, QColor(i * 40, 20, 200));
                           manager.addGradient(QStringLiteral("fill%1").arg(i), gradient);
                       }
                       QString error;
                       const bool saved =
                               QtGradientUtils::saveGradientsToFile(&manager, dir.filePath("gradients.xml"), &error);
                       return fromBool(saved, error);
                   } });

    // A plain package: the enciphered ones carry random bytes.
    table.append({ "download package", { "out.zqp" }, QString(),
                   [](const QDir &dir) {
                       put(dir, "in.tar.gz", pattern(3000, 31));
                       put(dir, "out.zqp", "previous package");
                   },
                   [](const QDir &dir) {
                       QString error;
                       // Success is exactly 1; any other result counts as not saved, and the
                       // reason comes through `error`.
                       const bool saved = packProjectPackage(native(dir, "in.tar.gz").constData(),
                                                             native(dir, "out.zqp").constData(), 0, nullptr, &error) == 1;
                       return fromBool(saved, error);
                   } });

    table.append({ "uploaded archive", { "up.tar.gz" }, QString(),
                   [](const QDir &dir) {
                       put(dir, "src.tar.gz", pattern(2500, 13));
                       // The package is made here, before the disk is armed, so that only the
                       // unpacking is tested. Its own bytes are never compared: the output to
                       // expect is the 2500 bytes of src.tar.gz, whatever the package looks like.
                       if (packProjectPackage(native(dir, "src.tar.gz").constData(), native(dir, "up.zqp").constData(),
                                              1, nullptr) != 1)
                           qFatal("cannot prepare the package");
                       put(dir, "up.tar.gz", "previous archive");
                   },
                   [](const QDir &dir) {
                       QString error;
                       const bool saved = unpackProjectPackage(native(dir, "up.zqp").constData(),
                                                               native(dir, "up.tar.gz").constData(), nullptr, &error) == 1;
                       return fromBool(saved, error);
                   } });

    // The %1 is filled in by fullDisk() with the full path of the first output, here logo.bin.
    table.append({ "start-up screen", { "logo.bin" }, QStringLiteral("Can't write screen file:%1!"),
                   [](const QDir &dir) {
                       put(dir, "logo.bmp", bitmap(24, 20));
                       put(dir, "logo.bin", "previous logo");
                   },
                   [](const QDir &dir) {
                       QString message;
                       // The last two arguments repeat the width and height of the bitmap that
                       // `prepare` made; change them together.
                       const bool saved = rgbconvert(dir.filePath("logo.bmp"), dir.filePath("logo.bin"), message, 24, 20);
                       return fromBool(saved, message);
                   } });

    // makeBackupCopy() returns a path and no reason, so "no copy" is this row's own text for an
    // empty path. `prepare` makes no main.xml.bak: the old state is an absent file, and a failed
    // run has to leave it absent.
    table.append({ "screen backup copy", { "main.xml.bak" }, QStringLiteral("no copy"),
                   [](const QDir &dir) { put(dir, "main.xml", QByteArray(1500, 's')); },
                   [](const QDir &dir) {
                       const QString copy = makeBackupCopy(dir.filePath("main.xml"));
                       return fromBool(!copy.isEmpty(), copy.isEmpty() ? QStringLiteral("no copy") : QString());
                   } });

    table.append({ "debug output", { "debug.txt" }, QStringLiteral("Can't create file!"),
                   [](const QDir &dir) { put(dir, "debug.txt", "previous output\r\n"); },
                   [](const QDir &dir) {
                       // Declared before the window because the message callback holds a reference
                       // to it. The callbacks take the place of dialogs, so the test runs without
                       // a user and the text that would be shown is kept here.
                       QString shown;
                       DebugServices services;
                       services.message = [&shown](QWidget *, const QString &text) { shown = text; };
                       services.chooseSaveFile = [&dir](QWidget *) { return dir.filePath("debug.txt"); };
                       services.run = [](QDialog &) { return int(QDialog::Rejected); };
                       DebugWindow window(nullptr, services, 0);
                       for (int i = 0; i < 40; ++i)
                           window.appendDatagram(QByteArray("pump ") + QByteArray::number(i) + " started\n");
                       window.toggleStopped();
                       window.save();
                       // save() is judged by what the user sees: no message means saved.
                       return fromBool(shown.isEmpty(), shown);
                   } });

    table.append({ "ladder program", { "ladder.xml" }, QString(),
                   [](const QDir &dir) { put(dir, "ladder.xml", "<ladder previous=\"1\"/>\n"); },
                   [](const QDir &dir) {
                       // Declared before the document so that it outlives it. An error recorded
                       // here turns the outcome into a failure even if OnSaveDocument() returns
                       // true.
                       laddertest::RecordingMessages messages;
                       CZQPLCDevDoc doc;
                       doc.OnNewDocument();
                       const bool saved = doc.OnSaveDocument(dir.filePath("ladder.xml"));
                       return fromBool(saved && messages.errors.isEmpty(), messages.errors.join('\n'));
                   } });

    table.append({ "history export", { "h.csv" }, QStringLiteral("not converted"),
                   [](const QDir &dir) {
                       put(dir, "h.dat", hisfixture::mixedFile());
                       put(dir, "h.csv", "previous,export\n");
                   },
                   [](const QDir &dir) {
                       const bool saved =
                               zud2ozi(native(dir, "h.csv").constData(), native(dir, "h.dat").constData()) == 1;
                       // The converter gives a number and no reason, so the row supplies its own
                       // failure text.
                       return fromBool(saved, saved ? QString() : QStringLiteral("not converted"));
                   } });

    table.append({ "history conversion window", { "rec.csv" }, QStringLiteral("Create CSV file failed!"),
                   [](const QDir &dir) {
                       put(dir, "rec.dat", hisfixture::mixedFile());
                       put(dir, "rec.csv", "previous,conversion\n");
                   },
                   [](const QDir &dir) {
                       QString shown;
                       His2DbServices services;
                       services.message = [&shown](QWidget *, QMessageBox::Icon, const QString &text) { shown = text; };
                       // Every question is answered with yes, and both choosers return an empty
                       // path; the input file is set through the line edit below instead.
                       services.confirm = [](QWidget *, const QString &) { return true; };
                       services.chooseFolder = [](QWidget *) { return QString(); };
                       services.chooseFile = [](QWidget *) { return QString(); };
                       His2DbDialog dialog(nullptr, services);
                       // The edit is found by its object name. findChild() returns null for a name
                       // that does not exist, so renaming the widget in the dialog means changing
                       // it here too.
                       dialog.findChild<QLineEdit *>(QStringLiteral("fileEdit"))->setText(dir.filePath("rec.dat"));
                       dialog.convertFile();
                       // The dialog reports success and failure through the same callback, so only
                       // this exact text counts as saved. `shown` holds the last message if there
                       // are several.
                       const bool saved = shown == QLatin1String("Convert history database OK!");
                       return fromBool(saved, shown);
                   } });

    table.append({ "module collector copy", { "out/wp_line.so" }, QStringLiteral("not copied"),
                   [](const QDir &dir) {
                       // Both folders are made but only `in` gets a file. An empty folder does not
                       // appear in filesBelow(), so the old list holds in/wp_line.so alone.
                       dir.mkpath("in");
                       dir.mkpath("out");
                       put(dir, "in/wp_line.so", QByteArray(5000, 'm'));
                   },
                   [](const QDir &dir) {
                       // The module is named without its .so ending. Any result other than Copied
                       // is taken as a failure.
                       const bool saved = modcollect::copyModule(dir.filePath("in").toStdString(),
                                                                 dir.filePath("out").toStdString(), "wp_line")
                               == modcollect::CopyResult::Copied;
                       return fromBool(saved, saved ? QString() : QStringLiteral("not copied"));
                   } });

    // The box says nothing of a failed save; the catalogue stays as it was.
    table.append({ "widget box", { "box.xml" }, QStringLiteral("not saved"),
                   [](const QDir &dir) { put(dir, "box.xml", "<widgetbox previous=\"1\"/>\n"); },
                   [](const QDir &dir) {
                       // An empty folder of its own as the plugin path, set before
                       // initializePlugins(), keeps plugins installed on the machine out of the
                       // test. It lies outside `dir`, so it does not affect the list of files.
                       QTemporaryDir modules;
                       QDesignerComponents::initializeResources();
                       const std::unique_ptr<QDesignerFormEditorInterface> core(
                               QDesignerComponents::createFormEditor(nullptr));
                       core->pluginManager()->setPluginPaths({ modules.path() });
                       QDesignerComponents::initializePlugins(core.get());
                       // Declared after `core` and therefore destroyed before it, since the box
                       // works on the form editor it was given.
                       qdesigner_internal::WidgetBox box(core.get());
                       QDesignerWidgetBoxInterface::Category mine(QStringLiteral("Mine"));
                       for (int i = 0; i < 20; ++i)
                           mine.addWidget(QDesignerWidgetBoxInterface::Widget(
                                   QStringLiteral("entry%1").arg(i),
                                   QStringLiteral("<widget class=\"rect\" name=\"r%1\"/>").arg(i)));
                       box.addCategory(mine);
                       box.setFileName(dir.filePath("box.xml"));
                       const bool saved = box.save();
                       return fromBool(saved, saved ? QString() : QStringLiteral("not saved"));
                   } });

    table.append({ "whole file, streamed", { "stream.bin" }, QString(),
                   [](const QDir &dir) { put(dir, "stream.bin", "previous stream"); },
                   [](const QDir &dir) {
                       // The loop ends at the first refused write and commit() is reached only if
                       // all fifty were taken. Otherwise the object is destroyed without a commit,
                       // and the old file must still be there. The 5000 bytes put both the 512 and
                       // the 4096 limit inside the file.
                       WholeFile file(dir.filePath("stream.bin"));
                       bool ok = file.open();
                       for (int i = 0; ok && i < 50; ++i)
                           ok = file.write(QByteArray(100, char('a' + i % 26)));
                       ok = ok && file.commit();
                       return fromBool(ok, file.errorString());
                   } });

    table.append({ "saved file of the C tools", { "tool.dat" }, QStringLiteral("not saved"),
                   [](const QDir &dir) { put(dir, "tool.dat", "previous tool file"); },
                   [](const QDir &dir) {
                       // Forty pieces of 700 bytes make 28000, enough for every fixed limit in
                       // budgets() to fall inside the file.
                       save_file_t out;
                       bool ok = save_file_open(&out, native(dir, "tool.dat").constData());
                       const QByteArray piece(700, 't');
                       for (int i = 0; ok && i < 40; ++i)
                           ok = save_file_write(&out, piece.constData(), size_t(piece.size()));
                       // The C interface has no destructor to tidy up, so a failed write has to be
                       // cancelled by hand. The comma expression calls the cancel and then yields
                       // false.
                       ok = ok ? save_file_commit(&out) : (save_file_cancel(&out), false);
                       return fromBool(ok, ok ? QString() : QStringLiteral("not saved"));
                   } });

    return table;
}

// The limits a writer is run against for a file set of `size` bytes.
QList<qint64> budgets(qint64 size)
{
    // The set sorts the limits and drops repeated ones, which small sizes produce. A size of 1500
    // gives 0, 1, 2, 500, 512, 750, 1498, 1499, 1500, 1501 and 3100.
    std::set<qint64> chosen = { 0, 1, 2, size / 3, size / 2, size - 2, size - 1, size, size + 1, 2 * size + 100 };
    for (qint64 b : { 512, 4096, 16384, 16385 })
        if (b < size)
            chosen.insert(b);
    QList<qint64> out;
    // Sizes below 2 make size - 2 negative, and arm() takes a negative budget as no limit at all.
    // Such a value would turn a test of a full disk into an unlimited run.
    for (qint64 b : chosen)
        if (b >= 0)
            out.append(b);
    return out;
}

// The state of a folder before or after a run. File names are relative, so snapshots of different
// temporary folders can be compared directly.
struct Snapshot {
    QMap<QString, QByteArray> outputs; // null array: absent
    QStringList files;                  // every file below the folder
};

QStringList filesBelow(const QDir &dir)
{
    QStringList files;
    // Hidden files are included because a temporary file may have a name that begins with a dot,
    // and one left behind must be noticed.
    QDirIterator it(dir.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(dir.relativeFilePath(it.next()));
    // The iterator promises no order, while the lists are compared element by element.
    files.sort();
    return files;
}

Snapshot snapshot(const QDir &dir, const QStringList &outputs)
{
    Snapshot s;
    // Existence is asked first so that an absent file gets a null array.
    for (const QString &name : outputs)
        s.outputs.insert(name, QFile::exists(dir.filePath(name)) ? readAll(dir.filePath(name)) : QByteArray());
    s.files = filesBelow(dir);
    return s;
}

} // namespace

// Checks the replaced system calls first, then runs every writer against a disk of limited size
// and against a failing sync. Qt Test calls the slots in the order of their declaration and pairs
// each test with the slot of the same name ending in _data, which supplies its rows.
class TestFileWriters : public QObject
{
    Q_OBJECT

private slots:
    void seamCutsWritesBelowItsFolderOnly();
    void fullDisk_data();
    void fullDisk();
    void failedSync_data();
    void failedSync();
};

void TestFileWriters::seamCutsWritesBelowItsFolderOnly()
{
    QTemporaryDir inside;
    QTemporaryDir outside;
    QFile cut(QDir(inside.path()).filePath("a"));
    QFile free(QDir(outside.path()).filePath("b"));
    // Unbuffered, so each write() reaches the system at once and its return value shows what the
    // disk took. With a buffer the failure would only appear at a later flush.
    QVERIFY(cut.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    QVERIFY(free.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    diskfull::Scope full(inside.path(), 5);
    QCOMPARE(free.write("0123456789"), qint64(10));
    // Ten bytes are offered against a budget of five: five are taken and reported. That leaves
    // nothing, so even the single byte of the next write is refused.
    QCOMPARE(cut.write("0123456789"), qint64(5));
    QCOMPARE(cut.write("x"), qint64(-1));
    QVERIFY2(cut.errorString().contains(kNoSpace), qPrintable(cut.errorString()));
    // The ten bytes written outside the folder are not in the count.
    QCOMPARE(diskfull::taken(), qint64(5));
}

void TestFileWriters::fullDisk_data()
{
    // Only the index travels through the test data; a Writer would have to be registered as a meta
    // type to be a column.
    QTest::addColumn<int>("row");
    const QList<Writer> table = writers();
    for (int i = 0; i < table.size(); ++i)
        QTest::newRow(table.at(i).name) << i;
}

// Runs the writer once without a limit to learn the complete files and the number of bytes, then
// once for each limit in a fresh folder, comparing the result with the old and the complete state.
void TestFileWriters::fullDisk()
{
    QFETCH(int, row);
    const Writer writer = writers().at(row);

    // A run with room enough gives the complete files and their size.
    QTemporaryDir cleanDir;
    QVERIFY(cleanDir.isValid());
    const QDir clean(cleanDir.path());
    writer.prepare(clean);
    const Snapshot before = snapshot(clean, writer.outputs);
    qint64 size = 0;
    {
        // A negative budget limits nothing but still counts. The size is the sum of all bytes
        // written below the folder, temporary files included, not the length of the outputs.
        diskfull::Scope room(clean.absolutePath(), -1);
        const Outcome outcome = writer.run(clean);
        QVERIFY2(outcome.saved, qPrintable(outcome.message));
        size = diskfull::taken();
    }
    const Snapshot complete = snapshot(clean, writer.outputs);
    // If an output came out equal to its old content, "old or complete" could not be told apart
    // below and the test would prove nothing.
    for (const QString &name : writer.outputs)
        QVERIFY2(complete.outputs.value(name) != before.outputs.value(name), qPrintable(name));
    // With a size of 0 every limit would be at least the size, and the checks for a failed save
    // would never run.
    QVERIFY(size > 0);

    for (const qint64 budget : budgets(size)) {
        const QByteArray where = QByteArray(writer.name) + ", disk full after " + QByteArray::number(budget)
                + " of " + QByteArray::number(size) + " bytes";
        QTemporaryDir runDir;
        const QDir dir(runDir.path());
        writer.prepare(dir);
        const Snapshot old = snapshot(dir, writer.outputs);
        Outcome outcome;
        {
            // The scope ends before the snapshot, so the folder is examined with the disk
            // disarmed.
            diskfull::Scope full(dir.absolutePath(), budget);
            outcome = writer.run(dir);
        }
        const Snapshot after = snapshot(dir, writer.outputs);

        // No file cut, none left half made.
        bool allNew = true;
        for (const QString &name : writer.outputs) {
            const QByteArray now = after.outputs.value(name);
            // QByteArray's == treats null and empty as equal, so isNull() is compared too: a file
            // that was absent must still be absent to count as old.
            const bool isOld = now == old.outputs.value(name) && now.isNull() == old.outputs.value(name).isNull();
            const bool isNew = now == complete.outputs.value(name);
            QVERIFY2(isOld || isNew, (where + ": " + name.toUtf8() + " holds " + QByteArray::number(now.size())
                                      + " bytes").constData());
            allNew = allNew && isNew && !isOld;
        }
        // A leftover temporary file is in neither list and fails here, even when the outputs
        // themselves are right.
        QVERIFY2(after.files == complete.files || after.files == old.files,
                 (where + ": files " + after.files.join(' ').toUtf8()).constData());

        // A budget equal to the size is just enough, since the count was exact: the save must
        // succeed and every output must be new. One byte less must be reported as a failure.
        if (budget >= size) {
            QVERIFY2(outcome.saved, (where + ": " + outcome.message.toUtf8()).constData());
            QVERIFY2(allNew, where.constData());
            continue;
        }
        QVERIFY2(!outcome.saved, (where + ": reported as saved").constData());
        if (writer.failureText.isEmpty()) {
            QVERIFY2(outcome.message.contains(kNoSpace), (where + ": " + outcome.message.toUtf8()).constData());
        } else {
            // A fixed text must match the whole message, unlike the system's reason, which may be
            // part of a longer one.
            const QString expected = writer.failureText.contains(QLatin1String("%1"))
                    ? writer.failureText.arg(dir.filePath(writer.outputs.first()))
                    : writer.failureText;
            QVERIFY2(outcome.message == expected, (where + ": " + outcome.message.toUtf8()).constData());
        }
    }
}

void TestFileWriters::failedSync_data()
{
    fullDisk_data();
}

// The data are taken but never reach the disk: the sync says so.
void TestFileWriters::failedSync()
{
    QFETCH(int, row);
    const Writer writer = writers().at(row);
    QTemporaryDir runDir;
    const QDir dir(runDir.path());
    writer.prepare(dir);
    const Snapshot old = snapshot(dir, writer.outputs);
    // Scope only arms a byte budget, so this is armed and disarmed by hand. The disarm comes
    // before the first check because a failing QVERIFY2 returns from the function at once and
    // would leave the failure armed for the next row.
    diskfull::armSync(dir.absolutePath(), EIO);
    const Outcome outcome = writer.run(dir);
    diskfull::disarm();
    QVERIFY2(!outcome.saved, writer.name);
    const Snapshot after = snapshot(dir, writer.outputs);
    // The first file of the set is the one whose sync failed.
    const QString first = writer.outputs.first();
    // As in fullDisk(), content and absence are compared separately, because a null and an empty
    // array compare as equal.
    QCOMPARE(after.outputs.value(first), old.outputs.value(first));
    QCOMPARE(after.outputs.value(first).isNull(), old.outputs.value(first).isNull());
    // Rows with a fixed failure text are checked here only for the failure and the untouched file;
    // their wording is checked in fullDisk().
    if (writer.failureText.isEmpty())
        QVERIFY2(outcome.message.contains(kIoError), qPrintable(outcome.message));
}

// Creates the application object before the tests run; the rows that open a debug window, a dialog
// or a widget box cannot make widgets without it.
QTEST_MAIN(TestFileWriters)
#include "tst_filewriters.moc"
