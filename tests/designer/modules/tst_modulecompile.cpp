// The module dialog: choosing sources, and the module build through the
// installation's tool with its environment and its output.

#include "modulefixture.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>
#include <QtWidgets/QTextBrowser>

namespace {

const int Slow = 60000;

// A tool that records its argument count and the four variables, one per
// line between brackets, then runs `output`.
QByteArray recorder(const QByteArray &output = QByteArray())
{
    // printf repeats its format for each argument, so the five values give five lines. The
    // brackets keep an empty value visible as "[]"; a bare empty line would be dropped by
    // recorded() and shift the values after it.
    return "{ printf '[%s]\\n' \"$#\" \"$PRJ_DIR\" \"$MdlName\" \"$CFLAGS\" \"$LDFLAGS\"; } > \"$(dirname \"$0\")/recorded\"\n"
           + output;
}

QStringList recorded(const ModuleFixture &fixture)
{
    QFile file(fixture.installation.filePath(QStringLiteral("buildtools/recorded")));
    // The marker tells a tool that never ran from one that ran with empty variables; emptyFields()
    // compares against it.
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("<nothing recorded>") };
    QStringList values;
    // Takes the brackets off: "[mod_1]" has 7 characters, so mid(1, 5) gives "mod_1", and "[]"
    // gives an empty string. Only the piece after the last newline is skipped as empty.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values.append(line.mid(1, line.size() - 2));
    return values;
}

bool buttonEnabled(QDialog &dialog, const char *name)
{
    return field<QAbstractButton>(&dialog, name)->isEnabled();
}

// Starts a build and waits for its end.
bool build(Expansion &dialog)
{
    clickButton(&dialog, "complieButton");
    // The compile button is disabled for as long as the build runs, so its return marks the end.
    // This holds only because the click disables it before returning; otherwise the wait would
    // succeed at once. A timeout gives false.
    return QTest::qWaitFor([&] { return buttonEnabled(dialog, "complieButton"); }, Slow);
}

// The output box, one "colour: text" line per paragraph.
QStringList output(Expansion &dialog)
{
    QStringList lines;
    const QTextDocument *document = field<QTextBrowser>(&dialog, "complietextBrowser")->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // An empty paragraph has no fragment to take a colour from, so the block's own character
        // format is used. That is how an entry such as "#ff0000: " with no text comes about.
        const QColor colour = block.begin().atEnd() ? block.charFormat().foreground().color()
                                                    : block.begin().fragment().charFormat().foreground().color();
        lines.append(colour.name() + QStringLiteral(": ") + block.text());
    }
    return lines;
}

} // namespace

// Each test declares the fixture before the dialog, so the dialog is destroyed first, while the
// fixture it works with still stands.
class TestModuleCompile : public QObject
{
    Q_OBJECT

private slots:
    void emptyFields_data();
    void emptyFields();
    void toolGetsVariables_data();
    void toolGetsVariables();
    void outputVerdict_data();
    void outputVerdict();
    void busyWhileBuilding();
    void toolThatCannotStart();
    void standInBuildsModule();
    void chooseSources();
};

void TestModuleCompile::emptyFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("message");

    // Each row leaves just one field empty, so the message shows which check fired.
    QTest::newRow("no name") << QString() << QString("\"a.c\" ") << QString("Module Name can not be empty!");
    QTest::newRow("no sources") << QString("m") << QString() << QString("Source files can not be empty!");
}

void TestModuleCompile::emptyFields()
{
    QFETCH(QString, name);
    QFETCH(QString, sources);
    QFETCH(QString, message);
    ModuleFixture fixture;
    QVERIFY(fixture.installScript(recorder()));
    Expansion dialog;
    fillModule(&dialog, name, QString(), sources, QString(), false);
    // Clicked directly rather than through build(), because the refusal comes within the click.
    // The enabled button and the marker from recorded() then show that no build was started.
    clickButton(&dialog, "complieButton");
    QCOMPARE(fixture.gui->texts(), QStringList { message });
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Error"));
    QVERIFY(buttonEnabled(dialog, "complieButton"));
    QCOMPARE(recorded(fixture), QStringList { "<nothing recorded>" });
}

void TestModuleCompile::toolGetsVariables_data()
{
    QTest::addColumn<QString>("definitions");
    QTest::addColumn<QString>("sources");
    QTest::addColumn<QString>("cflags");
    QTest::addColumn<QString>("ldflags");

    // CFLAGS is the definitions and one blank, LDFLAGS a blank, the sources and another blank. The
    // field's own trailing blank therefore makes two at the end, and empty definitions still give
    // a single blank.
    QTest::newRow("definitions and two sources")
            << QString("-DA=1 -DB") << QString("\"/src/a b.c\" \"/src/c.c\" ") << QString("-DA=1 -DB ")
            << QString(" \"/src/a b.c\" \"/src/c.c\"  ");
    QTest::newRow("no definitions") << QString() << QString("\"x.c\" ") << QString(" ") << QString(" \"x.c\"  ");
    // "<dir>" stands for the temporary project directory, whose path is known only once the test
    // has its fixture.
    QTest::newRow("project directory in the sources")
            << QString() << QString("\"%PRJ_DIR%/m.c\" ") << QString(" ") << QString(" \"<dir>/m.c\"  ");
    // Shell syntax is plain text for the tool.
    QTest::newRow("no shell") << QString("-DX & echo hacked") << QString("\"$(id).c\" |x ")
                              << QString("-DX & echo hacked ") << QString(" \"$(id).c\" |x  ");
}

void TestModuleCompile::toolGetsVariables()
{
    QFETCH(QString, definitions);
    QFETCH(QString, sources);
    QFETCH(QString, cflags);
    QFETCH(QString, ldflags);
    ModuleFixture fixture;
    QVERIFY(fixture.installScript(recorder()));
    Expansion dialog;
    fillModule(&dialog, QStringLiteral("mod_1"), definitions, sources, QStringLiteral("ignored"), true);
    QVERIFY(build(dialog));
    ldflags.replace(QStringLiteral("<dir>"), fixture.dir.path());
    // The leading "0" is the argument count: the tool gets its input from the environment alone.
    // Neither the init parameter "ignored" nor the disabled state shows up in the four variables.
    QCOMPARE(recorded(fixture), QStringList({ "0", fixture.dir.path(), "mod_1", cflags, ldflags }));
    // The field keeps what the user typed.
    QCOMPARE(fieldText(&dialog, "SourceEdit"), sources);
}

void TestModuleCompile::outputVerdict_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("lines");

    // The newline that ends the standard output leaves an empty black paragraph, and the empty
    // error output adds an empty red one.
    QTest::newRow("standard output only")
            << QByteArray("echo built; echo done; exit 0")
            << QStringList { "#000000: Build of module m:", "#000000: Complie OK!", "#000000: built",
                             "#000000: done", "#000000: ", "#ff0000: " };
    // The script exits with 0 here, yet text on standard error withholds the "OK" line and "built"
    // is not shown. With a non-zero exit code, as in the rows below, standard output is kept.
    QTest::newRow("anything on standard error")
            << QByteArray("echo built; echo 'm.c:1: error' >&2")
            << QStringList { "#000000: Build of module m:", "#ff0000: m.c:1: error", "#ff0000: " };
    // A build that fails without a word to its error output is not taken
    // for a compiled module: what it printed, then why it failed.
    QTest::newRow("fails without an error")
            << QByteArray("echo built; exit 3")
            << QStringList { "#000000: Build of module m:", "#000000: built", "#000000: ",
                             "#ff0000: The program ZqGenMdl.bat ended with exit code 3." };
    QTest::newRow("fails with an error")
            << QByteArray("echo built; echo 'ld: m.o: no such file' >&2; exit 1")
            << QStringList { "#000000: Build of module m:", "#000000: built", "#000000: ",
                             "#ff0000: ld: m.o: no such file", "#ff0000: " };
    // $$ is the shell's own process id, so the script ends by a signal instead of an exit code.
    // What it printed before that is still shown.
    QTest::newRow("crashes") << QByteArray("echo half; kill -SEGV $$")
                             << QStringList { "#000000: Build of module m:", "#000000: half", "#000000: ",
                                              "#ff0000: The program ZqGenMdl.bat crashed." };
}

void TestModuleCompile::outputVerdict()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, lines);
    ModuleFixture fixture;
    QVERIFY(fixture.installScript(recorder(script)));
    Expansion dialog;
    fillModule(&dialog, QStringLiteral("m"), QString(), QStringLiteral("\"m.c\" "), QString(), false);
    QVERIFY(build(dialog));
    QCOMPARE(output(dialog), lines);

    // A second build replaces the output.
    QVERIFY(build(dialog));
    QCOMPARE(output(dialog), lines);
}

void TestModuleCompile::busyWhileBuilding()
{
    ModuleFixture fixture;
    // The tool waits until the test lets it go.
    const QString gate = fixture.installation.filePath(QStringLiteral("go"));
    // The build cannot end before the gate file exists, so the checks on the busy dialog do not
    // race with it. The quotes keep a path with blanks in one piece.
    QVERIFY(fixture.installScript("while [ ! -e '" + gate.toUtf8() + "' ]; do sleep 0.05; done\n"));
    Expansion dialog;
    dialog.QWidget::show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    fillModule(&dialog, QStringLiteral("m"), QString(), QStringLiteral("\"m.c\" "), QString(), false);
    clickButton(&dialog, "complieButton");
    QVERIFY(!buttonEnabled(dialog, "complieButton"));
    QVERIFY(!buttonEnabled(dialog, "cancleButton"));
    QVERIFY(buttonEnabled(dialog, "okButton"));
    // close() and Escape are tried separately, since a QDialog turns Escape into reject() instead
    // of a close request.
    QVERIFY(!dialog.close());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());

    // Opening for writing creates the empty file, which is all the waiting script looks for.
    QFile(gate).open(QIODevice::WriteOnly);
    QTRY_VERIFY_WITH_TIMEOUT(buttonEnabled(dialog, "complieButton"), Slow);
    QVERIFY(buttonEnabled(dialog, "cancleButton"));
    QVERIFY(dialog.close());
}

void TestModuleCompile::toolThatCannotStart()
{
    ModuleFixture fixture;
    Expansion dialog;
    fillModule(&dialog, QStringLiteral("m"), QString(), QStringLiteral("\"m.c\" "), QString(), false);
    // No tool installed: the dialog comes back with the reason in red.
    QVERIFY(build(dialog));
    QVERIFY(buttonEnabled(dialog, "cancleButton"));
    const QStringList lines = output(dialog);
    QCOMPARE(lines.size(), 2);
    // Only the colour and the tool's name are checked, leaving the rest of the reason open.
    QVERIFY2(lines.last().startsWith(QLatin1String("#ff0000: ")) && lines.last().contains(QLatin1String("ZqGenMdl")),
             qPrintable(lines.last()));
}

void TestModuleCompile::standInBuildsModule()
{
    if (QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty())
        QSKIP("no C compiler on this host");
    ModuleFixture fixture;
    QVERIFY(fixture.installStandIn());
    QVERIFY(QDir(fixture.dir.path()).mkpath(QStringLiteral("src dir")));
    // IO_VALUE is defined nowhere in the sources, so this compiles only if the definitions reach
    // the compiler. The blank in the folder's name also tests that the quoted path stays whole.
    QVERIFY(fixture.writeFile("src dir/io.c", "int io_value(void) { return IO_VALUE; }\n"));
    QVERIFY(fixture.writeFile("log.c", "int log_value(void) { return 2; }\n"));
    Expansion dialog;
    fillModule(&dialog, QStringLiteral("io_mod"), QStringLiteral("-DIO_VALUE=7"),
               QStringLiteral("\"%PRJ_DIR%/src dir/io.c\" \"%1/log.c\" ").arg(fixture.dir.path()), QString(), false);
    QVERIFY(build(dialog));
    const QStringList lines = output(dialog);
    QVERIFY2(lines.contains(QStringLiteral("#000000: Complie OK!")), qPrintable(lines.join(QLatin1Char('\n'))));
    // size() is 0 for a missing file too, so one check covers both existence and content.
    QVERIFY(QFileInfo(fixture.filePath("libio_mod.so")).size() > 0);

    // A name the tool cannot use as a file name is refused on standard error.
    setField(&dialog, "NamelineEdit", QStringLiteral("../x"));
    QVERIFY(build(dialog));
    // Each build replaces the output, so the first build's "OK" line cannot be found here by
    // mistake.
    QVERIFY(!output(dialog).contains(QStringLiteral("#000000: Complie OK!")));
    QVERIFY(output(dialog).join(QLatin1Char('\n')).contains(QLatin1String("not a module name")));
}

void TestModuleCompile::chooseSources()
{
    ModuleFixture fixture;
    Expansion dialog;
    transfer::setLastOpenDirectory(QStringLiteral("/start/"));
    setField(&dialog, "SourceEdit", QStringLiteral("\"old.c\" "));
    fixture.chooser->fileLists.enqueue({ QStringLiteral("/a/one.c") });
    // Two answers are queued for two clicks. A further click finds the queue empty and gets an
    // empty list, which is how the cancelled chooser below is played.
    fixture.chooser->fileLists.enqueue({ QStringLiteral("/b/two.c"), QStringLiteral("/c/three.c") });
    clickButton(&dialog, "ViewButton");
    clickButton(&dialog, "ViewButton");
    QCOMPARE(fieldText(&dialog, "SourceEdit"), QStringLiteral("\"old.c\" \"/a/one.c\" \"/b/two.c\" \"/c/three.c\" "));
    QCOMPARE(fixture.chooser->choosers.size(), 2);
    QCOMPARE(fixture.chooser->choosers.at(0).caption, QStringLiteral("Select one or more files to open"));
    QCOMPARE(fixture.chooser->choosers.at(0).directory, QStringLiteral("/start/"));
    QCOMPARE(fixture.chooser->choosers.at(0).filter, QStringLiteral("Sources(*.c)"));
    QCOMPARE(fixture.chooser->choosers.at(1).directory, QStringLiteral("/a/"));
    // The folder of the first chosen file is remembered: "/b/two.c" and "/c/three.c" together
    // leave "/b/".
    QCOMPARE(transfer::lastOpenDirectory(), QStringLiteral("/b/"));

    // A cancelled chooser changes nothing.
    clickButton(&dialog, "ViewButton");
    QCOMPARE(transfer::lastOpenDirectory(), QStringLiteral("/b/"));
    QCOMPARE(fieldText(&dialog, "SourceEdit"), QStringLiteral("\"old.c\" \"/a/one.c\" \"/b/two.c\" \"/c/three.c\" "));
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestModuleCompile)
#include "tst_modulecompile.moc"
