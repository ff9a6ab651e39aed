// The display-mode reader (the program itself, run on fixture files) and
// the two launchers' hand-over to the runtime core, read back from the
// stand-in's call log.
#include "launchers.h"
#include "zqrun.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

// The directory comes from the PF_BIN_DIR environment variable. With it unset the path becomes
// "/dispmode" or the like; a program that cannot start there shows up as a failed waitForFinished.
QString program(const char *name)
{
    return QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + "/" + name;
}

// Copies the whole call log in order, so a comparison with it fails on an extra call as well as on
// a wrong one.
QStringList callLog()
{
    QStringList lines;
    for (int i = 0; i < zq_trace_count(ZQ_TRACE_CALL); ++i) {
        char buf[512];
        zq_trace_get(ZQ_TRACE_CALL, i, buf, sizeof buf);
        lines << QString::fromLatin1(buf);
    }
    return lines;
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name. The temporary
// directory is shared by the whole run and removed with the test object, so tests that write to it
// keep their files apart themselves.
class TestLaunchers : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Qt Test runs this before each test function and each data row. The call-log tests expect
    // exactly one entry, so calls recorded earlier must not remain.
    void init() { zq_reset(); }

    // The row names also serve as directory names in dispmode(), so they must stay unique and free
    // of slashes.
    void dispmode_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("mode");
        QTest::newRow("mode 3") << QByteArray("[display]\nmode=3\n") << 3;
        QTest::newRow("blanks in the section line") << QByteArray("[ display ]\nmode=2\n") << 2;
        QTest::newRow("blanks around the key") << QByteArray("[display]\n\t mode \t= 7\n") << 7;
        // The prefix picks the number base: 010 is read as 8, and 0x10 in the next row as 16.
        QTest::newRow("octal") << QByteArray("[display]\nmode=010\n") << 8;
        QTest::newRow("hexadecimal") << QByteArray("[display]\nmode=0x10\n") << 16;
        QTest::newRow("trailing text") << QByteArray("[display]\nmode=4 ; four\n") << 4;
        QTest::newRow("CR LF lines") << QByteArray("[display]\r\nmode=6\r\n") << 6;
        QTest::newRow("after other keys and comments")
            << QByteArray("; display settings\n[display]\n# mode=9\nwidth=800\nmode=5\n") << 5;
        QTest::newRow("only in another section") << QByteArray("[screen]\nmode=3\n[display]\nwidth=1\n") << 0;
        QTest::newRow("in the section after display") << QByteArray("[display]\n[other]\nmode=3\n") << 0;
        QTest::newRow("section names are case-sensitive") << QByteArray("[Display]\nmode=3\n") << 0;
        QTest::newRow("keys are case-sensitive") << QByteArray("[display]\nMode=3\n") << 0;
        // The first line that names the key decides, even without a value: the mode=3 after it is
        // not used and the result is 0.
        QTest::newRow("key without a value") << QByteArray("[display]\nmode\nmode=3\n") << 0;
        // The value is 49 blanks followed by "12", 51 characters in all. The first 50 end after
        // the 1, so the 2 is lost and the mode is 1.
        QTest::newRow("first 50 characters of the value")
            << QByteArray("[display]\nmode=" + QByteArray(49, ' ') + "12\n") << 1;
        // A default-constructed QByteArray is null and not merely empty, which is how dispmode()
        // knows to write no file.
        QTest::newRow("no file") << QByteArray() << 0;
    }

    // The program prints the mode and ends with it as exit code.
    void dispmode()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, mode);
        const QString dir = m_dir.filePath(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(dir));
        if (!ini.isNull()) {
            // The file object ends with this block, which flushes and closes the file before the
            // program is started on it.
            QFile f(dir + "/displaymode.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        QProcess p;
        p.start(program("dispmode"), { dir });
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // An exit code on Unix keeps only eight bits, so a row with a mode above 255 would fail
        // here although the printed text was right.
        QCOMPARE(p.exitCode(), mode);
        QCOMPARE(p.readAllStandardOutput(), "display mode : " + QByteArray::number(mode) + "\n");
        // The same directory is read once more in this process, so the function and the program
        // must agree.
        QCOMPARE(dispmode_read(QFile::encodeName(dir).constData()), mode);
    }

    void dispmodeArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList();
        QTest::newRow("two") << QStringList { "a", "b" };
    }

    void dispmodeArguments()
    {
        QFETCH(QStringList, arguments);
        QProcess p;
        p.start(program("dispmode"), arguments);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput(), QByteArray());
    }

    // The arguments reach the generator unchanged; two are not the one
    // project directory it takes, so the run fails.
    void cfggenPassesItsArguments()
    {
        // The arguments are arrays because argv needs writable char pointers, which string
        // literals do not give. The list ends in a null pointer, as main receives it.
        char a0[] = "cfggen", a1[] = "C:\\proj dir", a2[] = "-x";
        char *argv[] = { a0, a1, a2, nullptr };
        QCOMPARE(cfggen_main(3, argv), CFGGEN_FAILED);
        // The log shows a backslash as \x5c, and the raw string keeps that spelling as it is.
        QCOMPARE(callLog(), QStringList { R"(dll_mcgen(3,"cfggen","C:\x5cproj dir","-x"))" });
    }

    // An argument is quoted when it is empty or holds a blank, a tab or a quotation mark; others
    // are copied as they are.
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("none") << QStringList() << QByteArray("");
        QTest::newRow("offline") << QStringList { "/home/u/proj" } << QByteArray("/home/u/proj");
        QTest::newRow("online") << QStringList { "/home/u/my proj", "1", "192.168.1.5", "8200", "5", "100" }
                                << QByteArray("\"/home/u/my proj\" 1 192.168.1.5 8200 5 100");
        QTest::newRow("empty argument") << QStringList { "a", "", "b" } << QByteArray("a \"\" b");
        QTest::newRow("quotation mark") << QStringList { "say\"hi" } << QByteArray(R"("say\"hi")");
        QTest::newRow("backslashes inside") << QStringList { R"(C:\a b\c)" } << QByteArray(R"("C:\a b\c")");
        // The last backslash is doubled, or it would escape the closing quotation mark.
        // Backslashes elsewhere stay single, as in the row above.
        QTest::newRow("backslash at the end") << QStringList { R"(C:\a b\)" } << QByteArray(R"("C:\a b\\")");
        // The backslash before the quotation mark is doubled and one more escapes the mark itself,
        // which makes three.
        QTest::newRow("backslash before a quote") << QStringList { R"(a\"b)" } << QByteArray(R"("a\\\"b")");
        QTest::newRow("tab") << QStringList { "a\tb" } << QByteArray("\"a\tb\"");
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, line);
        // The program name takes the place of argv[0]; the expected lines do not contain it.
        QList<QByteArray> bytes { "ZQRun" };
        for (const QString &a : arguments)
            bytes << a.toUtf8();
        // The pointers refer to the buffers held in bytes, so that list must not change until the
        // call is over.
        std::vector<char *> argv;
        for (QByteArray &b : bytes)
            argv.push_back(b.data());
        char *text = zqrun_command_line(int(argv.size()), argv.data());
        QVERIFY(text);
        const QByteArray got(text);
        // The text is released with free() once copied, ahead of the comparison, because a failing
        // QCOMPARE leaves the function at once.
        std::free(text);
        QCOMPARE(got, line);
    }

    void zqrunHandsOverItsEntryArguments()
    {
        char a0[] = "ZQRun", a1[] = "/p q", a2[] = "1";
        char *argv[] = { a0, a1, a2, nullptr };
        QCOMPARE(zqrun_main(3, argv), 0);
        // \x22 is a logged quotation mark: the command line handed over is "/p q" 1, without the
        // program name.
        QCOMPARE(callLog(), QStringList { R"(dll_main(instance,null,"\x22/p q\x22 1",10))" });
    }

    // The runtime launcher starts with the runtime core library beside it.
    // What is built beside it is the stand-in, which runs no project: it
    // says that the panel runtime is not installed and where it was looked
    // for, and ends with the status that tells the designer so. (The
    // stand-in's configuration generator does its work: cfggen is tested
    // with it in tst_cfggen.)
    void launcherPrograms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("ZQRun") << "ZQRun" << LAUNCHER_RUNTIME_MISSING;
    }

    void launcherPrograms()
    {
        QFETCH(QString, name);
        QFETCH(int, exitCode);
        QProcess p;
        p.start(program(name.toLatin1().constData()), { m_dir.path() });
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        const QString errors = QString::fromLocal8Bit(p.readAllStandardError());
        QVERIFY2(errors.startsWith(name + QStringLiteral(": The panel runtime is not installed.")), qPrintable(errors));
        char path[4096];
        // The lookup is repeated in this process to learn the path that the launcher's message
        // must contain.
        QCOMPARE(launcher_runtime_installed(path, sizeof path), 0);
        // Comparing only the start of the file name leaves room for a version suffix after ".so".
        QVERIFY2(QFileInfo(QString::fromLocal8Bit(path)).fileName().startsWith(QStringLiteral("libZqRun.so")), path);
        QVERIFY2(errors.contains(QString::fromLocal8Bit(path)), qPrintable(errors));
    }
};

// This main creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestLaunchers)
#include "tst_launchers.moc"
