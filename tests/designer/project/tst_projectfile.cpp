/*
 * Checks that a QHmiProject survives the trip to disk and back through writeProjectFile() and
 * readProjectFile(), and what happens when that trip fails. The tests work on zqrun.xml, and the
 * writing ones also on displaymode.ini, inside a temporary directory that init() replaces before
 * each run. fill() supplies the project behind goldenProjectFile, so a change to either needs the
 * same change in the other. Functions ending in _data supply the rows that their namesake fetches
 * by column name.
 */
#include "downloadprotection.h"
#include "projectfile.h"
#include "qhmiproject.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// A file that can't be opened yields the text "<missing>", so a comparison tells an absent file
// from an empty one.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A short write counts as failure too. The file is closed when the local QFile goes out of scope,
// so a reader called afterwards sees the whole content.
bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gathers the four output arguments in their own order, which in zqrun.xml is defines, libs,
// libs_linux, include, so that one comparison covers them all.
QStringList compileInfo(const QHmiProject &project)
{
    QString a, b, c, d;
    project.getCompileInfo(a, b, c, d);
    return { a, b, c, d };
}

// The exact text expected for the project from fill(). Empty values are still written as empty
// attributes, except for the password: without one there is no downloadpwd attribute at all.
const char goldenProjectFile[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<zqrun name=\"Line 3 &amp; 4\" description=\"\" devicename=\"ZQ-1070\">\n"
        "    <slaveip addr=\"192.168.1.20\"/>\n"
        "    <compile defines=\"-DDEBUG\" libs=\"\" libs_linux=\"-lm\" include=\"&quot;pump.h&quot;\"/>\n"
        "    <display mode=\"1\"/>\n"
        "</zqrun>\n";

} // namespace

// Qt Test runs init() before every test function and again before each data row, so no row sees
// the files of another.
class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writesGoldenFiles();
    void readsGoldenFileBack();
    void passwordRoundTrip_data();
    void passwordRoundTrip();
    void refusedPasswordKeepsPreviousFile_data();
    void refusedPasswordKeepsPreviousFile();
    void readingOddFiles_data();
    void readingOddFiles();
    void unreadablePasswordIsLeftEmpty();
    void missingFiles();

private:
    QString dir() const { return m_dir->path(); }
    void fill(QHmiProject *project) const;
    QScopedPointer<QTemporaryDir> m_dir;
};

// Resetting the pointer destroys the previous QTemporaryDir, which removes its directory and
// content. dir() may be called only after this has run.
void TestProjectFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Sets no password, so tests that need one add it afterwards. The ampersand and the quotes are
// there to make the writer escape them as &amp; and &quot;.
void TestProjectFile::fill(QHmiProject *project) const
{
    project->setProjectPath(dir());
    project->setProjectName(QStringLiteral("Line 3 & 4"));
    project->setProjectDesp(QString());
    project->setHmiType(QStringLiteral("ZQ-1070"));
    project->setDefaultIPAddr(QStringLiteral("192.168.1.20"));
    project->setCompileInfo(QStringLiteral("-DDEBUG"), QString(), QStringLiteral("-lm"), QStringLiteral("\"pump.h\""));
    project->setDisplayMode(1);
}

void TestProjectFile::writesGoldenFiles()
{
    QHmiProject project(nullptr);
    fill(&project);
    QVERIFY(writeProjectFile(&project));
    QCOMPARE(QString::fromUtf8(readFile(dir() + QLatin1String("/zqrun.xml"))), QString::fromLatin1(goldenProjectFile));
    // The ini text ends without a line break, and the comparison is byte for byte.
    QCOMPARE(readFile(dir() + QLatin1String("/displaymode.ini")), QByteArray("[display]\nmode=1"));

    // Writing again into the same directory must replace the old mode, not add a second entry.
    project.setDisplayMode(0);
    QVERIFY(writeProjectFile(&project));
    QCOMPARE(readFile(dir() + QLatin1String("/displaymode.ini")), QByteArray("[display]\nmode=0"));
}

void TestProjectFile::readsGoldenFileBack()
{
    QVERIFY(writeFile(dir() + QLatin1String("/zqrun.xml"), goldenProjectFile));
    QHmiProject project(nullptr);
    project.setProjectPath(dir());
    // Cleared after the path is set, so that the flag found at the end can only come from
    // readProjectFile().
    project.setModified(false);
    QVERIFY(readProjectFile(&project));
    QCOMPARE(project.projectName(), QStringLiteral("Line 3 & 4"));
    QCOMPARE(project.projectDesp(), QString());
    QCOMPARE(project.hmiType(), QStringLiteral("ZQ-1070"));
    QCOMPARE(project.defaultIPAddr(), QStringLiteral("192.168.1.20"));
    QCOMPARE(project.projectPassword(), QString());
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into further macro arguments.
    QCOMPARE(compileInfo(project), (QStringList{ "-DDEBUG", "", "-lm", "\"pump.h\"" }));
    QCOMPARE(project.displayMode(), 1);
    QVERIFY(project.isModified()); // the caller clears the flag after loading
}

// textLength is the size of the encoded downloadpwd attribute, which grows with the password: 84
// for four characters, 96 for eight. The last row also has eight characters, two of them outside
// ASCII, and must give the same 96. 319 is the longest accepted length;
// refusedPasswordKeepsPreviousFile_data() starts at 320.
void TestProjectFile::passwordRoundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("textLength");
    QTest::newRow("short") << QStringLiteral("1234") << 84;
    QTest::newRow("8 characters") << QStringLiteral("abcdefgh") << 96;
    QTest::newRow("319 characters") << QString(319, QLatin1Char('z')) << 500;
    QTest::newRow("8-bit characters") << QStringLiteral("M\u00fcller \u00a7") << 96;
}

void TestProjectFile::passwordRoundTrip()
{
    QFETCH(QString, password);
    QFETCH(int, textLength);
    QHmiProject project(nullptr);
    fill(&project);
    project.setProjectPassword(password);
    QVERIFY(writeProjectFile(&project));

    const QString text = QString::fromUtf8(readFile(dir() + QLatin1String("/zqrun.xml")));
    QVERIFY(!text.contains(password));
    // Fixes the place of downloadpwd between description and devicename and limits its value to
    // the Base64 alphabet. The capture gives the length to compare.
    const QRegularExpression root(QStringLiteral(
            "<zqrun name=\"[^\"]*\" description=\"\" downloadpwd=\"([A-Za-z0-9+/=]+)\" devicename=\"ZQ-1070\">"));
    const QRegularExpressionMatch match = root.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    QCOMPARE(match.captured(1).size(), textLength);

    // Reads into a second project that never had a password set, so a match can only come from the
    // file.
    QHmiProject back(nullptr);
    back.setProjectPath(dir());
    QVERIFY(readProjectFile(&back));
    QCOMPARE(back.projectPassword(), password);
    QCOMPARE(back.projectName(), project.projectName());
}

// One row is a single character too long, the other has characters that don't fit into eight bits.
void TestProjectFile::refusedPasswordKeepsPreviousFile_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("320 characters") << QString(320, QLatin1Char('p'));
    QTest::newRow("not 8-bit") << QStringLiteral("\u5bc6\u7801");
}

void TestProjectFile::refusedPasswordKeepsPreviousFile()
{
    QFETCH(QString, password);
    QHmiProject project(nullptr);
    fill(&project);
    QVERIFY(writeProjectFile(&project));
    // The first write has to succeed, with display mode 1, to leave something that the refused
    // write could damage.
    const QByteArray before = readFile(dir() + QLatin1String("/zqrun.xml"));

    project.setProjectPassword(password);
    // Changing the mode as well makes a stray write of displaymode.ini visible: it would then say
    // mode=0.
    project.setDisplayMode(0);
    QString error;
    // Must be announced before the call that logs it. Qt Test also fails the function if the
    // message never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The file .*/zqrun.xml could not be written: ")));
    QVERIFY(!writeProjectFile(&project, &error));
    // The error text may be shown or logged, so it must not repeat the password.
    QVERIFY(!error.contains(password));
    QCOMPARE(readFile(dir() + QLatin1String("/zqrun.xml")), before);
    QCOMPARE(readFile(dir() + QLatin1String("/displaymode.ini")), QByteArray("[display]\nmode=1"));
}

void TestProjectFile::readingOddFiles_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("compile");
    QTest::addColumn<int>("mode");
    // readingOddFiles() puts the preset values into the project before reading. A row expecting
    // preset says that the reader left them alone; one expecting none says that a compile element
    // without attributes cleared them.
    const QStringList preset{ "d", "l", "ll", "i" };
    const QStringList none{ "", "", "", "" };
    QTest::newRow("no display element")
            << QByteArray("<zqrun name=\"P\"><slaveip addr=\"10.0.0.1\"/></zqrun>") << "P" << "10.0.0.1" << preset << 0;
    QTest::newRow("mode not a number")
            << QByteArray("<zqrun name=\"P\"><display mode=\"1a\"/></zqrun>") << "P" << "" << preset << 0;
    QTest::newRow("compile without attributes")
            << QByteArray("<zqrun name=\"P\"><compile/><display mode=\"1\"/></zqrun>") << "P" << "" << none << 1;
    QTest::newRow("root of another name")
            << QByteArray("<project name=\"P\"><slaveip addr=\"10.0.0.2\"/><display mode=\"1\"/></project>")
            << "" << "10.0.0.2" << preset << 1;
    // Only direct children of the root count: the slaveip inside future must not replace 10.0.0.3.
    QTest::newRow("unknown and non-empty children")
            << QByteArray("<zqrun name=\"P\"><extra/><slaveip addr=\"10.0.0.3\">x</slaveip>"
                          "<future><slaveip addr=\"nested\"/></future><display mode=\"1\"/></zqrun>")
            << "P" << "10.0.0.3" << preset << 1;
    // Reading still reports success here and keeps what came before the break. The display element
    // is cut off, so the mode ends up as 0.
    QTest::newRow("truncated")
            << QByteArray("<?xml version=\"1.0\"?>\n<zqrun name=\"P\">\n    <slaveip addr=\"10.0.0.4\"/>\n    <disp")
            << "P" << "10.0.0.4" << preset << 0;
    QTest::newRow("names are case-sensitive")
            << QByteArray("<zqrun Name=\"P\"><SlaveIP addr=\"10.0.0.5\"/><display Mode=\"1\"/></zqrun>")
            << "" << "" << preset << 0;
}

void TestProjectFile::readingOddFiles()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QStringList, compile);
    QFETCH(int, mode);
    QVERIFY(writeFile(dir() + QLatin1String("/zqrun.xml"), document));
    QHmiProject project(nullptr);
    project.setProjectPath(dir());
    project.setCompileInfo(QStringLiteral("d"), QStringLiteral("l"), QStringLiteral("ll"), QStringLiteral("i"));
    // Starting from 1 means that an expected 0 proves the reader reset the mode rather than left
    // it untouched.
    project.setDisplayMode(1);
    QVERIFY(readProjectFile(&project));
    QCOMPARE(project.projectName(), name);
    QCOMPARE(project.defaultIPAddr(), address);
    QCOMPARE(compileInfo(project), compile);
    QCOMPARE(project.displayMode(), mode);
}

// A password that can't be decoded costs only a warning: the read succeeds, and devicename, which
// follows it in the element, is still taken.
void TestProjectFile::unreadablePasswordIsLeftEmpty()
{
    QVERIFY(writeFile(dir() + QLatin1String("/zqrun.xml"),
                      "<zqrun name=\"P\" downloadpwd=\"QUJD\" devicename=\"M\"/>"));
    QHmiProject project(nullptr);
    project.setProjectPath(dir());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("download password in .* could not be read")));
    QVERIFY(readProjectFile(&project));
    QCOMPARE(project.projectPassword(), QString());
    QCOMPARE(project.hmiType(), QStringLiteral("M"));
}

void TestProjectFile::missingFiles()
{
    // A null project is refused in both directions, without an error argument being needed.
    QVERIFY(!readProjectFile(nullptr));
    QVERIFY(!writeProjectFile(nullptr));

    QHmiProject project(nullptr);
    const QString missing = dir() + QLatin1String("/gone");
    project.setProjectPath(missing);
    // The logged warning and the text handed back through the second argument are worded
    // differently, so each is checked on its own.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The file %1/zqrun.xml could not be opened").arg(missing)));
    QString problem;
    QVERIFY(!readProjectFile(&project, &problem));
    QCOMPARE(problem, QStringLiteral("Can't open file: %1/zqrun.xml: No such file or directory").arg(missing));

    // The system's reason follows the file's name.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The file %1/zqrun.xml could not be written: "
                                                                 "No such file or directory").arg(missing)));
    QString error;
    QVERIFY(!writeProjectFile(&project, &error));
    QCOMPARE(error, QStringLiteral("The file %1/zqrun.xml could not be written: No such file or directory").arg(missing));
    // The project file is written first, and its failure ends the whole operation.
    QVERIFY(!QFile::exists(missing + QLatin1String("/displaymode.ini")));

    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("The file %1/displaymode.ini could not be written: No such file or directory").arg(missing)));
    QVERIFY(!writeDisplayModeFile(missing, QStringLiteral("1")));
}

// Creates only a QCoreApplication, so the test needs no display. The moc include below is required
// because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
