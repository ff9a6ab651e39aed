// The ZqHis2Db window, driven headless: single and folder conversion, the
// replace question, error messages and the state while converting.
#include "his2dbdialog.h"
#include "hisfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace hisfixture;

namespace {

// A file that cannot be opened reads as no bytes, so a caller cannot tell it from an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The path starts at PF_SOURCE_DIR, which must be set to the root of the source tree for the
// expected files to be found.
QByteArray golden(const char *name)
{
    return readAll(qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/tests/tools/history/data/") + QLatin1String(name));
}

// Splits at '\n' only, so a '\r' before it stays at the end of its line. The empty piece after a
// final line end is dropped: "a\nb\n" gives two lines, not three.
QList<QByteArray> csvLines(const QByteArray &text)
{
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

const QString kOk = QStringLiteral("Convert history database OK!");
const QString kFormat = QStringLiteral("History data file does not exist or format error!");
const QString kCreate = QStringLiteral("Create CSV file failed!");

} // namespace

// One object serves all the tests: services() gives each dialog callbacks that record into the
// lists below, and the tests compare whole lists, so an extra or missing message fails as well as
// a wrong one.
class TestZqHis2Db : public QObject
{
    Q_OBJECT

    QStringList m_messages;   // "<icon>:<text>"
    QStringList m_questions;
    // What the replace question is answered with. The callback reads it when the question is
    // asked, so a test may set it at any time before converting.
    bool m_answer = true;

    // Stands in for the modal boxes and choosers, which would wait for a user in a headless run.
    // The callbacks hold this object's pointer, so a dialog must not outlive it.
    His2DbServices services()
    {
        His2DbServices s;
        s.message = [this](QWidget *, QMessageBox::Icon icon, const QString &text) {
            // The icon number goes in front, so the right text under the wrong icon still fails:
            // success reads "1:Convert history database OK!". The text is put in last, so a
            // percent sign in it is not taken for a place marker.
            m_messages << QStringLiteral("%1:%2").arg(int(icon)).arg(text);
        };
        s.confirm = [this](QWidget *, const QString &text) {
            m_questions << text;
            return m_answer;
        };
        s.chooseFolder = [](QWidget *) { return QString(); };
        s.chooseFile = [](QWidget *) { return QString(); };
        return s;
    }

    static QString info(const QString &t) { return QStringLiteral("%1:%2").arg(int(QMessageBox::Information)).arg(t); }
    static QString error(const QString &t) { return QStringLiteral("%1:%2").arg(int(QMessageBox::Critical)).arg(t); }

    // Finds a control by its object name and type, at any depth. A missing one ends the whole run,
    // which lets callers use the result without a null check.
    template <typename T> static T *child(QDialog &d, const char *name)
    {
        T *w = d.findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("missing control %s", name);
        return w;
    }

private slots:
    // Qt Test calls this before each test and each data row; without it, messages of one row would
    // be counted in the next.
    void init()
    {
        m_messages.clear();
        m_questions.clear();
        m_answer = true;
    }

    void layoutOfTheWindow()
    {
        His2DbDialog d(nullptr, services());
        QCOMPARE(d.windowTitle(), QStringLiteral("Convert Vexa History database to CSV file"));
        QCOMPARE(child<QLineEdit>(d, "csvNameEdit")->text(), QStringLiteral("zqhisdata"));
        QVERIFY(child<QPushButton>(d, "batchConvertButton")->isDefault());
        // The dialog is not shown here, so isVisible() would be false for every control.
        // isVisibleTo() tells whether the label would appear once the dialog is shown.
        QVERIFY(!child<QLabel>(d, "convertingLabel")->isVisibleTo(&d));
        QVERIFY(!child<QProgressBar>(d, "progressBar")->isVisibleTo(&d));
    }

    void convertsOneFile()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("rec.dat"), mixedFile()));
        His2DbDialog d(nullptr, services());
        child<QLineEdit>(d, "fileEdit")->setText(dir.filePath("rec.dat"));
        // The checks follow without waiting, so the click must return only after the conversion
        // has ended.
        QTest::mouseClick(child<QPushButton>(d, "fileConvertButton"), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList { info(kOk) });
        QCOMPARE(readAll(dir.filePath("rec.csv")), golden("mixed-tool.csv"));
        QVERIFY(child<QPushButton>(d, "batchConvertButton")->isEnabled());
        QVERIFY(!child<QProgressBar>(d, "progressBar")->isVisibleTo(&d));
    }

    // The order in which the folder's files are read is left open: the headings may be those of
    // either format, and the records are compared as sorted lines.
    void convertsAFolderIntoOneFile()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("a.dat"), mixedFile()));
        QVERIFY(writeFile(dir.filePath("b.dat"), mixedFile()));
        QVERIFY(writeFile(dir.filePath("c.dat"), plainFile()));
        // Must be passed over: the expected records below have no line for it, and the only
        // message allowed is the success one.
        QVERIFY(writeFile(dir.filePath("notes.txt"), "not history"));
        His2DbDialog d(nullptr, services());
        child<QLineEdit>(d, "folderEdit")->setText(dir.path());
        child<QLineEdit>(d, "csvNameEdit")->setText("all");
        // QDialog passes Return on to its default button only while that button is visible, so the
        // window has to be shown first.
        d.show();
        QTest::keyClick(child<QLineEdit>(d, "csvNameEdit"), Qt::Key_Return); // the batch conversion is the default command
        QCOMPARE(m_messages, QStringList { info(kOk) });

        const QList<QByteArray> mixed = csvLines(golden("mixed-tool.csv"));
        const QList<QByteArray> plain = csvLines(golden("plain-panel.csv"));
        QList<QByteArray> out = csvLines(readAll(dir.filePath("all.csv")));
        QVERIFY(out.size() > 2);
        // One pair of headings, those of whichever file came first.
        QVERIFY(out.mid(0, 2) == mixed.mid(0, 2) || out.at(0) + '\n' == plain.at(0) + "\r\n");
        QList<QByteArray> records = out.mid(2);
        // a.dat and b.dat hold the same bytes, so each of their records is expected twice.
        QList<QByteArray> expected = mixed.mid(2) + mixed.mid(2);
        // The expected file for plain records has the panel's bare '\n' line ends, while the
        // window writes "\r\n"; csvLines() leaves that '\r' on, so it is added here.
        for (const QByteArray &l : plain.mid(2))
            expected << l + '\r';
        std::sort(records.begin(), records.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(records, expected);
    }

    void replaceQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("cancel keeps the file") << false;
        QTest::newRow("OK replaces it") << true;
    }

    void replaceQuestion()
    {
        QFETCH(bool, answer);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("rec.dat"), mixedFile()));
        QVERIFY(writeFile(dir.filePath("rec.csv"), "earlier"));
        m_answer = answer;
        His2DbDialog d(nullptr, services());
        child<QLineEdit>(d, "fileEdit")->setText(dir.filePath("rec.dat"));
        d.convertFile();
        QCOMPARE(m_questions, QStringList { "CSV file already exists,replace it?" });
        QCOMPARE(readAll(dir.filePath("rec.csv")), answer ? golden("mixed-tool.csv") : QByteArray("earlier"));
        // Declining is not an error: the conversion ends without any message.
        QCOMPARE(m_messages, answer ? QStringList { info(kOk) } : QStringList());
    }

    void errors_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("csvName");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder without history files") << true << "empty" << "x" << kFormat;
        QTest::newRow("folder missing") << true << "missing" << "x" << kFormat;
        QTest::newRow("first file damaged") << true << "bad" << "x" << kFormat;
        // The input is good, but the name points into a subfolder "none" that is never made, so
        // only creating the output can fail.
        QTest::newRow("CSV cannot be created") << true << "good" << "none/x" << kCreate;
        QTest::newRow("file missing") << false << "good/none.dat" << "" << kFormat;
        QTest::newRow("file damaged") << false << "bad/h.dat" << "" << kFormat;
        QTest::newRow("no file name") << false << "" << "" << kFormat;
    }

    void errors()
    {
        QFETCH(bool, folder);
        QFETCH(QString, input);
        QFETCH(QString, csvName);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("empty") && QDir(dir.path()).mkpath("bad") && QDir(dir.path()).mkpath("good"));
        // These 11 bytes are the version text alone, short of the 16-byte tag that header() writes
        // and with no columns after it.
        QVERIFY(writeFile(dir.filePath("bad/h.dat"), "ZQHisdat1.1"));
        QVERIFY(writeFile(dir.filePath("good/h.dat"), plainFile()));
        His2DbDialog d(nullptr, services());
        // filePath() of an empty name would give the temporary folder itself, so the row without a
        // file name needs an empty path of its own.
        const QString path = input.isEmpty() ? QString() : dir.filePath(input);
        if (folder) {
            child<QLineEdit>(d, "folderEdit")->setText(path);
            child<QLineEdit>(d, "csvNameEdit")->setText(csvName);
            d.convertFolder();
        } else {
            child<QLineEdit>(d, "fileEdit")->setText(path);
            d.convertFile();
        }
        QCOMPARE(m_messages, QStringList { error(message) });
        QVERIFY(child<QPushButton>(d, "batchConvertButton")->isEnabled());
        // Looks for "*.part" as well as "*.csv", so a half-written output left behind also fails
        // the test.
        QStringList csvFiles;
        for (const char *sub : { "empty", "bad", "good" })
            csvFiles += QDir(dir.filePath(sub)).entryList({ "*.csv", "*.part" }, QDir::Files);
        QVERIFY(csvFiles.isEmpty());
    }

    void csvPathOfOneFile_data()
    {
        QTest::addColumn<QString>("dat");
        QTest::addColumn<QString>("csv");
        QTest::newRow("suffix") << "/d/h.dat" << "/d/h.csv";
        QTest::newRow("every .dat of the name") << "/d/h.dat.dat" << "/d/h.csv.csv";
        QTest::newRow("folder untouched") << "/d.dat/h.dat" << "/d.dat/h.csv";
        QTest::newRow("name without .dat") << "/d/h.his" << "/d/h.his.csv";
    }

    // csvPathForFile() is static and works on the text alone, so neither a dialog nor the folders
    // named in the rows are needed.
    void csvPathOfOneFile()
    {
        QFETCH(QString, dat);
        QFETCH(QString, csv);
        QCOMPARE(His2DbDialog::csvPathForFile(dat), csv);
    }

    void choosersFillTheFields()
    {
        His2DbServices s = services();
        s.chooseFolder = [](QWidget *) { return QStringLiteral("/data/his"); };
        s.chooseFile = [](QWidget *) { return QStringLiteral("/data/his/a.dat"); };
        His2DbDialog d(nullptr, s);
        QTest::mouseClick(child<QPushButton>(d, "folderButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(d, "fileButton"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(d, "folderEdit")->text(), QStringLiteral("/data/his"));
        QCOMPARE(child<QLineEdit>(d, "fileEdit")->text(), QStringLiteral("/data/his/a.dat"));
    }

    // While converting, the window answers but neither conversion can start
    // again; closing it stops the conversion and leaves no CSV file.
    void whileConverting()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("rec.dat"), mixedFile()));
        His2DbDialog d(nullptr, services());
        d.show();
        child<QLineEdit>(d, "fileEdit")->setText(dir.filePath("rec.dat"));
        bool sawBusy = false;
        // A zero timer fires only when events are processed, and nothing here does so before
        // convertFile() runs. The lambda therefore runs inside the conversion; if the conversion
        // handled no events, sawBusy would stay false.
        QTimer::singleShot(0, &d, [&] {
            sawBusy = d.isConverting() && !child<QPushButton>(d, "batchConvertButton")->isEnabled()
                && !child<QPushButton>(d, "fileConvertButton")->isEnabled()
                && child<QProgressBar>(d, "progressBar")->isVisible();
            d.convertFile();   // ignored while busy
            d.convertFolder(); // ignored while busy
            // Quitting from inside the running conversion makes the outer convertFile() stop early
            // and return.
            QTest::mouseClick(child<QPushButton>(d, "quitButton"), Qt::LeftButton);
        });
        d.convertFile();
        QVERIFY(sawBusy);
        // A stopped conversion reports neither success nor failure. The empty lists also show that
        // the two nested calls returned without asking or reporting anything.
        QVERIFY(m_messages.isEmpty());
        QVERIFY(m_questions.isEmpty());
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The source file alone remains, so neither rec.csv nor a partial output was left under
        // any other name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "rec.dat" });
    }
};

// Widgets need a QApplication, which this macro creates before running the tests.
QTEST_MAIN(TestZqHis2Db)
#include "tst_zqhis2db.moc"
