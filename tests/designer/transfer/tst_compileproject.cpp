// The compile manager: its four fields against the project, the header
// file, the build tool's arguments and environment, and the build output.

#include "compileproject.h"
#include "diskfull.h"
#include "managersupport.h"
#include "transferfixture.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtWidgets/QTextEdit>

namespace {

// Upper limit in milliseconds for a wait on a real child process. The waits poll their condition
// and return as soon as it holds, so a large value costs time only when a build hangs.
const int Slow = 60000;

// A build tool that records its argument and its four variables, one per
// line between brackets, and writes the given output.
QByteArray recorder(const QByteArray &output = QByteArray())
{
    // The file recorded lands beside the tool, because $0 is the script's own path. The shell's
    // printf repeats its format for each of the six values, so an empty one still writes [] and
    // the later ones keep their places. The first value is the argument count.
    return "out=\"$(dirname \"$0\")/recorded\"\n"
           "{ printf '[%s]\\n' \"$#\" \"$1\" \"$PRJ_DIR\" \"$CFLAGS\" \"$LDFLAGS\" \"$LDFLAGS_LINUX\"; } > \"$out\"\n"
           + output;
}

QStringList recorded(const TransferFixture &fixture)
{
    const QString text = QString::fromUtf8(TransferFixture::readFile(fixture.toolPath(QStringLiteral("recorded"))));
    QStringList values;
    // The piece after the final newline is empty and is skipped, while an empty value survives as
    // "[]". The mid call then strips the brackets: "[1]" has size 3, so mid(1, 1) gives "1". A
    // value that held a line break would come back as two broken entries.
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        values.append(line.mid(1, line.size() - 2));
    return values;
}

QLineEdit *field(CompileProject &manager, const char *name)
{
    return child<QLineEdit>(&manager, name);
}

// The header comes second here, while setCompileInfo and getCompileInfo take it last. All four are
// strings, so a mixed-up order compiles without complaint.
void fill(CompileProject &manager, const QString &definitions, const QString &header, const QString &windows,
          const QString &panel)
{
    field(manager, "DefinitionlineEdit")->setText(definitions);
    field(manager, "headEdit")->setText(header);
    field(manager, "SourceEdit")->setText(windows);
    field(manager, "SourehmiEdit")->setText(panel);
}

// Starts a build and waits for its end.
bool build(CompileProject &manager)
{
    // The manager disables compileButton while the tool runs, so its return to enabled marks the
    // end. A true result means idle, not success: a build that was refused leaves the button
    // enabled and the wait ends at once. The wait also runs the event loop, through which the
    // process reports its end.
    click(&manager, "compileButton");
    return QTest::qWaitFor([&] { return enabled(&manager, "compileButton"); }, Slow);
}

QTextEdit *output(CompileProject &manager)
{
    return child<QTextEdit>(&manager, "compiletextEdit");
}

// An empty block has no fragment to ask, so its own character format answers instead. For other
// blocks the first fragment speaks for the whole line.
QColor blockColour(const QTextBlock &block)
{
    return block.begin().atEnd() ? block.charFormat().foreground().color()
                                 : block.begin().fragment().charFormat().foreground().color();
}

} // namespace

// Each test creates its own fixture and then its manager, so the manager is destroyed first, while
// the project it works on still exists. Most builds run a short shell script put in place of
// ZqGenDll, which makes the arguments, output and exit code predictable. The slots ending in _data
// supply the rows for the test of the same name.
class TestCompileProject : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void managerKeepsProjectSettings();
    void showClearsOutputAndRunsModally();
    void userHeader_data();
    void userHeader();
    void toolGetsDirectoryAndVariables();
    void projectIsSavedBeforeBuild();
    void failedSaveStopsTheBuild();
    void standInBuildsUserLibrary();
    void outputColours_data();
    void outputColours();
    void toolThatCannotStartReturnsToIdle();
    void compileFilesCannotBeWritten_data();
    void compileFilesCannotBeWritten();
    void headerOnFullDiskStopsTheBuild();
    void noProjectDoesNothing();
    void browseButtons();
    void closeMarksChangedFields();
};

// Qt Test calls this after each test function and each data row, also when a check failed and
// returned early. The saver and the dialog runner capture locals of the test by reference, and
// m_managers may hold the address of a manager on its stack. Left in place, they would dangle in
// the next test.
void TestCompileProject::cleanup()
{
    CompileProject::setProjectSaver({});
    managersupport::setDialogRunner({});
    QHmiProject::m_managers.clear();
}

void TestCompileProject::managerKeepsProjectSettings()
{
    TransferFixture fixture;
    CompileProject manager;
    QHmiProjectManager *interface = qobject_cast<QHmiProjectManager *>(&manager);
    QVERIFY(interface);
    QCOMPARE(interface->name(), QStringLiteral("compileproject_manager"));
    // Registration is what lets loadProject, saveProject and closeProject reach this manager; the
    // rest of the test relies on it.
    QHmiProject::addManager(interface);
    QCOMPARE(QHmiProject::getManager(QStringLiteral("compileproject_manager")), interface);

    fixture.project->setCompileInfo(QStringLiteral("-DA"), QStringLiteral("\"w.c\" "), QStringLiteral("\"p.c\" "),
                                    QStringLiteral("u.h"));
    fixture.project->loadProject();
    QCOMPARE(field(manager, "DefinitionlineEdit")->text(), QStringLiteral("-DA"));
    QCOMPARE(field(manager, "SourceEdit")->text(), QStringLiteral("\"w.c\" "));
    QCOMPARE(field(manager, "SourehmiEdit")->text(), QStringLiteral("\"p.c\" "));
    QCOMPARE(field(manager, "headEdit")->text(), QStringLiteral("u.h"));

    fill(manager, QStringLiteral("-DB"), QStringLiteral("v.h"), QStringLiteral("x.c"), QStringLiteral("y.c"));
    // The flag is cleared before the save, so that finding it set afterwards shows that storing
    // the changed fields marked the project, rather than something earlier.
    fixture.project->setModified(false);
    fixture.project->saveProject();
    QString definitions, windows, panel, header;
    fixture.project->getCompileInfo(definitions, windows, panel, header);
    QCOMPARE(QStringList({ definitions, windows, panel, header }), QStringList({ "-DB", "x.c", "y.c", "v.h" }));
    QVERIFY(fixture.project->isModified());

    // A new project leaves the fields, closing empties them.
    fixture.project->createNewProject();
    QCOMPARE(field(manager, "headEdit")->text(), QStringLiteral("v.h"));
    fixture.project->closeProject();
    for (const char *name : { "DefinitionlineEdit", "SourceEdit", "SourehmiEdit", "headEdit" })
        QVERIFY(field(manager, name)->text().isEmpty());
}

void TestCompileProject::showClearsOutputAndRunsModally()
{
    TransferFixture fixture;
    CompileProject manager;
    output(manager)->setPlainText(QStringLiteral("earlier build"));
    field(manager, "headEdit")->setText(QStringLiteral("kept.h"));
    bool ran = false;
    // The runner stands in for the modal loop, which would otherwise wait for a user. It checks
    // that the dialog handed over is the manager itself, and its return value must come back out
    // of show.
    managersupport::setDialogRunner([&](QDialog *dialog) {
        ran = dialog == &manager;
        return int(QDialog::Accepted);
    });
    QCOMPARE(manager.show(0), int(QDialog::Accepted));
    QVERIFY(ran);
    QVERIFY(output(manager)->toPlainText().isEmpty());
    QCOMPARE(field(manager, "headEdit")->text(), QStringLiteral("kept.h"));
}

void TestCompileProject::userHeader_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("line");

    // An empty field must give empty content rather than an #include with an empty name, which no
    // compiler accepts.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain path") << "/inc/user.h" << "#include \"/inc/user.h\"\n";
    // Quotes already around the path are not doubled.
    QTest::newRow("quoted") << "\"user.h\"" << "#include \"user.h\"\n";
    // The @ stands for the project directory, which is not known until the fixture exists;
    // userHeader fills it in. With a project in /tmp/p this row expects #include "/tmp/p/inc/a.h".
    QTest::newRow("placeholder") << "%PRJ_DIR%/inc/a.h" << "#include \"@/inc/a.h\"\n";
    QTest::newRow("placeholder twice") << "%PRJ_DIR%/%PRJ_DIR%.h" << "#include \"@/@.h\"\n";
    // The placeholder is matched by case, so this spelling passes through unchanged. In the row
    // after it the carriage return and line feed vanish, the inner quote stays, and the missing
    // outer quotes are added.
    QTest::newRow("lower-case placeholder") << "%prj_dir%/a.h" << "#include \"%prj_dir%/a.h\"\n";
    // The file holds one line at most.
    QTest::newRow("line breaks") << "a.h\"\r\n#define X" << "#include \"a.h\"#define X\"\n";
}

void TestCompileProject::userHeader()
{
    QFETCH(QString, header);
    QFETCH(QString, line);

    TransferFixture fixture;
    fixture.replaceTool(QStringLiteral("ZqGenDll"), recorder());
    CompileProject manager;
    fill(manager, QString(), header, QString(), QString());
    QVERIFY(build(manager));
    const QByteArray expected = QString(line).replace(QLatin1Char('@'), fixture.projectDir.path()).toUtf8();
    QCOMPARE(TransferFixture::readFile(fixture.projectFile(QStringLiteral("compile/userfunc.h"))), expected);
}

void TestCompileProject::toolGetsDirectoryAndVariables()
{
    TransferFixture fixture;
    fixture.replaceTool(QStringLiteral("ZqGenDll"), recorder());
    CompileProject manager;
    // Text of the fields reaches the tool as values, never as commands.
    fill(manager, QStringLiteral("-DA=1 %PRJ_DIR%"), QString(),
         QStringLiteral("\"%PRJ_DIR%/w.c\" \"%PRJ_DIR%/x.c\" "),
         QStringLiteral("\"%PRJ_DIR%/p.c\" & touch pwned ; $(touch pwned2) "));
    QVERIFY(build(manager));
    // The placeholder is replaced in the two source lists but stays literal in the definitions,
    // since the tool receives PRJ_DIR as well. The definitions gain one trailing space. The lists
    // gain a space on both sides, and as their text already ends with one, two spaces close the
    // expected values.
    const QString dir = fixture.projectDir.path();
    QCOMPARE(recorded(fixture), (QStringList { "1", dir, dir, "-DA=1 %PRJ_DIR% ",
                                               " \"" + dir + "/w.c\" \"" + dir + "/x.c\"  ",
                                               " \"" + dir + "/p.c\" & touch pwned ; $(touch pwned2)  " }));
    // A shell that evaluated the panel text would run touch and leave a file in its working
    // directory. The checks look in the project directory, beside the tool, and in the directory
    // the test itself runs in.
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(fixture.toolPath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(QStringLiteral("pwned2")));
}

void TestCompileProject::projectIsSavedBeforeBuild()
{
    TransferFixture fixture;
    fixture.replaceTool(QStringLiteral("ZqGenDll"), recorder());
    CompileProject manager;
    // The default save collects the fields through the registered managers. Without this line
    // -DSAVED would not reach the project or its file.
    QHmiProject::addManager(&manager);
    fill(manager, QStringLiteral("-DSAVED"), QString(), QString(), QString());
    // Without the designer's save action the managers save and the project
    // file is written.
    QVERIFY(build(manager));
    QString definitions, windows, panel, header;
    fixture.project->getCompileInfo(definitions, windows, panel, header);
    QCOMPARE(definitions, QStringLiteral("-DSAVED"));
    QVERIFY(TransferFixture::readFile(fixture.projectFile(QStringLiteral("zqrun.xml"))).contains("-DSAVED"));

    QList<QHmiProject *> saved;
    // QFile::remove succeeds only because the first build left a header, and its true result tells
    // the manager that the save worked. Since the header is gone at that moment, finding it after
    // the build proves that it was written later than the save.
    CompileProject::setProjectSaver([&](QHmiProject *project) {
        saved.append(project);
        // The header is written after the save.
        return QFile::remove(fixture.projectFile(QStringLiteral("compile/userfunc.h")));
    });
    QVERIFY(build(manager));
    QCOMPARE(saved, QList<QHmiProject *> { fixture.project });
    QVERIFY(QFile::exists(fixture.projectFile(QStringLiteral("compile/userfunc.h"))));
}

void TestCompileProject::failedSaveStopsTheBuild()
{
    // A save that could not write every file has said so itself: the build
    // would run on the files as they stood before, so it does not start,
    // and the header of an earlier compile stays as it was.
    TransferFixture fixture;
    // $1 is the project directory, so a tool that ran would leave the file started there.
    fixture.replaceTool(QStringLiteral("ZqGenDll"), "echo started > \"$1/started\"\n");
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("compile/userfunc.h")), "#include \"old.h\"\n");
    CompileProject manager;
    fill(manager, QStringLiteral("-DNEW"), QStringLiteral("new.h"), QString(), QString());
    int saves = 0;
    CompileProject::setProjectSaver([&](QHmiProject *) {
        ++saves;
        return false;
    });
    // The qualified call opens the dialog without blocking. The manager's own show clears the
    // output and runs the dialog modally.
    manager.QDialog::show();
    click(&manager, "compileButton");
    QCOMPARE(saves, 1);
    // No wait comes before this check: the refusal must be complete when the click returns, with
    // both buttons usable and no message box on top of the one the save has shown.
    QVERIFY(enabled(&manager, "compileButton") && enabled(&manager, "cancleButton"));
    QVERIFY(fixture.gui->shown.isEmpty());
    // One turn of the event loop gives a tool start that was merely queued the chance to happen
    // before its absence is checked.
    QTest::qWait(0);
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("started"))));
    QCOMPARE(TransferFixture::readFile(fixture.projectFile(QStringLiteral("compile/userfunc.h"))),
             QByteArray("#include \"old.h\"\n"));
    CompileProject::setProjectSaver({});

    // Without the designer's save action, a project file that cannot be
    // written stops the build with the reason.
    QVERIFY(QFile::remove(fixture.projectFile(QStringLiteral("compile/userfunc.h"))));
    // A directory now holds the name of the project file, so the file cannot be opened for
    // writing. The child inside keeps the directory from being removed or replaced as an empty
    // one. The header was deleted before, so that its absence shows the build stopped ahead of
    // writing it.
    QVERIFY(QDir(fixture.projectFile(QString())).mkpath(QStringLiteral("zqrun.xml/blocked")));
    click(&manager, "compileButton");
    QCOMPARE(fixture.gui->texts().size(), 1);
    QVERIFY2(fixture.gui->texts().first().contains(QLatin1String("zqrun.xml could not be written")),
             qPrintable(fixture.gui->texts().first()));
    QTest::qWait(0);
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("started"))));
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("compile/userfunc.h"))));
    manager.close();
}

void TestCompileProject::standInBuildsUserLibrary()
{
    TransferFixture fixture;
    // The source includes nothing itself and needs ANSWER from the user header and OFFSET from the
    // definitions, so the library can be built only if both fields reach the compiler. The space
    // in the source's name tests that the quoted path stays in one piece.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("inc/user.h")), "#define ANSWER 42\n");
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("src/user fun.c")),
                               "int user_answer(void) { return ANSWER + OFFSET; }\n");
    CompileProject manager;
    fill(manager, QStringLiteral("-DOFFSET=1"), QStringLiteral("%PRJ_DIR%/inc/user.h"), QString(),
         QStringLiteral("\"%PRJ_DIR%/src/user fun.c\" "));
    manager.QDialog::show();
    click(&manager, "compileButton");
    // Checked straight after the click, before events are processed: while the tool runs both
    // buttons are off and close is refused, so the dialog cannot go away under a running process.
    QVERIFY(!enabled(&manager, "compileButton") && !enabled(&manager, "cancleButton"));
    QVERIFY(!manager.close());
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&manager, "compileButton"), Slow);
    QVERIFY(enabled(&manager, "cancleButton"));
    QVERIFY2(QFile::exists(fixture.projectFile(QStringLiteral("libhmiuserfun.so"))),
             qPrintable(output(manager)->toPlainText()));
    QVERIFY(output(manager)->toPlainText().contains(QLatin1String("Build finished")));
    QVERIFY(manager.close());

    // A source that does not compile: the errors show and the library of
    // the earlier build stays.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("src/user fun.c")), "int broken( {\n");
    manager.QDialog::show();
    QVERIFY(build(manager));
    // The wording and position of the compiler's messages vary, so the first block that mentions
    // an error is searched for. If none does, the loop ends on an invalid block and the next check
    // fails.
    QTextBlock errors = output(manager)->document()->firstBlock();
    while (errors.isValid() && !errors.text().contains(QLatin1String("error")))
        errors = errors.next();
    QVERIFY(errors.isValid());
    QCOMPARE(blockColour(errors), QColor(255, 0, 0));
    QCOMPARE(blockColour(output(manager)->document()->firstBlock()), QColor(0, 0, 0));
    QVERIFY(QFile::exists(fixture.projectFile(QStringLiteral("libhmiuserfun.so"))));
}

void TestCompileProject::outputColours_data()
{
    QTest::addColumn<QByteArray>("tool");
    // The lines of the output: the standard output in black, then the
    // standard error in red and, after a build that did not succeed, a red
    // line that says so.
    QTest::addColumn<QStringList>("lines");

    // Neither printf ends its line, yet the error text must begin a new block and the failure line
    // another.
    QTest::newRow("both") << QByteArray("printf '<b>built</b>'\nprintf 'warn' >&2\nexit 1\n")
                          << QStringList { "<b>built</b>", "warn", "Build failed: ZqGenDll.bat ended with exit code 1." };
    // Without standard output the first block stays empty, so errors start at the second one. The
    // script's last command succeeds, hence no failure line despite the error text.
    QTest::newRow("errors only") << QByteArray("printf 'failed' >&2\n") << QStringList { QString(), "failed" };
    // Output after the zero byte is dropped. The empty second entry is the place of the standard
    // error, which stays empty in a successful build.
    QTest::newRow("cut at a zero byte") << QByteArray("printf 'done\\000hidden'\n") << QStringList { "done", QString() };
    // A failure is never an empty output.
    QTest::newRow("fails without a word") << QByteArray("printf 'half'\nexit 4\n")
                                          << QStringList { "half", "Build failed: ZqGenDll.bat ended with exit code 4." };
    // The failure's line stands on a line of its own.
    QTest::newRow("errors end their line")
            << QByteArray("printf 'x.c:1: error\\n' >&2\nexit 2\n")
            << QStringList { QString(), "x.c:1: error", "Build failed: ZqGenDll.bat ended with exit code 2." };
    // The shell kills itself by signal, so there is no exit code to report and the text says
    // crashed instead.
    QTest::newRow("killed") << QByteArray("printf 'going' >&2\nkill -9 $$\n")
                            << QStringList { QString(), "going", "Build failed: ZqGenDll.bat crashed." };
}

void TestCompileProject::outputColours()
{
    QFETCH(QByteArray, tool);
    QFETCH(QStringList, lines);

    TransferFixture fixture;
    fixture.replaceTool(QStringLiteral("ZqGenDll"), tool);
    CompileProject manager;
    QVERIFY(build(manager));
    QStringList shown;
    QTextDocument *document = output(manager)->document();
    // Position decides the expected colour: the first block holds the standard output, the
    // following ones the errors and the failure line. Empty blocks have no visible text, so their
    // colour is not compared.
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        shown.append(block.text());
        // Text that looks like markup stays text.
        if (!block.text().isEmpty())
            QCOMPARE(blockColour(block), block == document->firstBlock() ? QColor(0, 0, 0) : QColor(255, 0, 0));
    }
    QCOMPARE(shown, lines);
    QVERIFY(fixture.gui->shown.isEmpty());
}

void TestCompileProject::toolThatCannotStartReturnsToIdle()
{
    TransferFixture fixture;
    QFile::remove(fixture.toolPath(QStringLiteral("ZqGenDll")));
    CompileProject manager;
    QVERIFY(build(manager));
    QVERIFY(enabled(&manager, "cancleButton"));
    QVERIFY(fixture.gui->shown.isEmpty());
    // The output names the tool and where it was looked for, in red, and
    // ends saying that the build failed.
    const QTextBlock last = output(manager)->document()->lastBlock();
    QCOMPARE(last.previous().text(), fixture.notInstalled(QStringLiteral("ZqGenDll.bat")));
    QCOMPARE(blockColour(last.previous()), QColor(255, 0, 0));
    QCOMPARE(last.text(), QStringLiteral("Build failed: ZqGenDll.bat did not run."));
    QCOMPARE(blockColour(last), QColor(255, 0, 0));
}

void TestCompileProject::compileFilesCannotBeWritten_data()
{
    // The path is where a file is planted. For compile/userfunc.h/x the parent userfunc.h becomes
    // a directory, so compile itself is usable and the failure moves on to writing the header.
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("text");

    QTest::newRow("compile directory") << "compile" << "Can't create compile directory!";
    // A build against the header of an earlier compile would not be the
    // build asked for.
    QTest::newRow("user header") << "compile/userfunc.h/x" << "Can't write compile/userfunc.h!";
}

void TestCompileProject::compileFilesCannotBeWritten()
{
    QFETCH(QString, blocked);
    QFETCH(QString, text);

    TransferFixture fixture;
    fixture.replaceTool(QStringLiteral("ZqGenDll"), recorder());
    // A file where the directory should be, or a directory where the file.
    TransferFixture::writeFile(fixture.projectFile(blocked), "a file");
    CompileProject manager;
    click(&manager, "compileButton");
    QCOMPARE(fixture.gui->texts(), QStringList { text });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    QVERIFY(enabled(&manager, "compileButton") && enabled(&manager, "cancleButton"));
    // The recorder would leave its file beside the tool, so after one turn of the event loop its
    // absence shows that the tool was not started.
    QTest::qWait(0);
    QVERIFY(!QFile::exists(fixture.toolPath(QStringLiteral("recorded"))));
}

// A header that cannot be written whole on a full disk stops the build: the
// warning says why, and the header of the earlier compile stays as it was.
void TestCompileProject::headerOnFullDiskStopsTheBuild()
{
    TransferFixture fixture;
    fixture.replaceTool(QStringLiteral("ZqGenDll"), recorder());
    const QString header = fixture.projectFile(QStringLiteral("compile/userfunc.h"));
    TransferFixture::writeFile(header, "#include \"earlier.h\"\n");
    CompileProject manager;
    field(manager, "headEdit")->setText(QStringLiteral("user functions.h"));
    {
        // The inner braces end the full-disk condition right after the click, so the checks below
        // run under normal conditions.
        diskfull::Scope full(fixture.projectFile(QStringLiteral("compile")), 5);
        click(&manager, "compileButton");
    }
    QCOMPARE(fixture.gui->texts(), QStringList { QStringLiteral("Can't write compile/userfunc.h!") });
    QCOMPARE(fixture.gui->shown[0].informative, QStringLiteral("No space left on device"));
    QCOMPARE(TransferFixture::readFile(header), QByteArray("#include \"earlier.h\"\n"));
    // Hidden files are listed too, so that a partly written temporary file left beside the header
    // would be noticed.
    QCOMPARE(QDir(fixture.projectFile(QStringLiteral("compile"))).entryList(QDir::Files | QDir::Hidden),
             QStringList { QStringLiteral("userfunc.h") });
    QTest::qWait(0);
    QVERIFY(!QFile::exists(fixture.toolPath(QStringLiteral("recorded"))));
}

void TestCompileProject::noProjectDoesNothing()
{
    TransferFixture fixture;
    // With no project there is nowhere to write. The click must return before it clears the
    // earlier output or creates the compile directory.
    fixture.core.setHmiProject(nullptr);
    CompileProject manager;
    output(manager)->setPlainText(QStringLiteral("kept"));
    click(&manager, "compileButton");
    QVERIFY(enabled(&manager, "compileButton"));
    QCOMPARE(output(manager)->toPlainText(), QStringLiteral("kept"));
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("compile"))));
}

void TestCompileProject::browseButtons()
{
    TransferFixture fixture;
    // The last directory is shared state outside the manager, so the test sets a known start. The
    // fixture's queues then answer the file choosers in order.
    transfer::setLastOpenDirectory(QStringLiteral("/work/"));
    CompileProject manager;

    fixture.gui->files.enqueue(QStringLiteral("/src/inc/a.h"));
    field(manager, "headEdit")->setText(QStringLiteral("old.h"));
    click(&manager, "ViewheadButton");
    QCOMPARE(field(manager, "headEdit")->text(), QStringLiteral("/src/inc/a.h"));
    QCOMPARE(fixture.gui->choosers[0].caption, QStringLiteral("Select one file to open"));
    QCOMPARE(fixture.gui->choosers[0].filter, QStringLiteral("Sources(*.h)"));
    QCOMPARE(fixture.gui->choosers[0].directory, QStringLiteral("/work/"));
    // The directory of the chosen file is remembered with its trailing slash, and the next chooser
    // opens there although another button starts it.
    QCOMPARE(transfer::lastOpenDirectory(), QStringLiteral("/src/inc/"));

    field(manager, "SourceEdit")->setText(QStringLiteral("\"first.c\" "));
    // Sources are appended where the header was replaced: each path is quoted and followed by a
    // space, so "first.c" stays in front. The directory remembered afterwards is /b/, that of the
    // first and last file, not /c/ from the middle one.
    fixture.gui->fileLists.enqueue({ "/b/one.c", "/c/two.c", "/b/three.c" });
    click(&manager, "ViewsourceButton");
    QCOMPARE(field(manager, "SourceEdit")->text(),
             QStringLiteral("\"first.c\" \"/b/one.c\" \"/c/two.c\" \"/b/three.c\" "));
    QCOMPARE(fixture.gui->choosers[1].caption, QStringLiteral("Select one or more files to open"));
    QCOMPARE(fixture.gui->choosers[1].filter, QStringLiteral("Sources(*.c)"));
    QCOMPARE(fixture.gui->choosers[1].directory, QStringLiteral("/src/inc/"));
    QCOMPARE(transfer::lastOpenDirectory(), QStringLiteral("/b/"));

    fixture.gui->fileLists.enqueue({ "/p/panel.c" });
    click(&manager, "ViewSourcehmiButton");
    QCOMPARE(field(manager, "SourehmiEdit")->text(), QStringLiteral("\"/p/panel.c\" "));
    QCOMPARE(field(manager, "SourceEdit")->text(),
             QStringLiteral("\"first.c\" \"/b/one.c\" \"/c/two.c\" \"/b/three.c\" "));

    // Cancelled choosers change nothing.
    click(&manager, "ViewheadButton");
    // The queues are empty by now, which the fixture treats as a cancelled chooser. The fields and
    // the remembered directory keep the values of the last real choice.
    click(&manager, "ViewSourcehmiButton");
    QCOMPARE(field(manager, "headEdit")->text(), QStringLiteral("/src/inc/a.h"));
    QCOMPARE(field(manager, "SourehmiEdit")->text(), QStringLiteral("\"/p/panel.c\" "));
    QCOMPARE(transfer::lastOpenDirectory(), QStringLiteral("/p/"));
}

void TestCompileProject::closeMarksChangedFields()
{
    TransferFixture fixture;
    CompileProject manager;
    QHmiProject::addManager(&manager);
    fixture.project->setCompileInfo(QStringLiteral("-DA"), QString(), QString(), QStringLiteral("u.h"));
    fixture.project->loadProject();
    // Loading has filled the fields from the project, so they are equal to it. With the flag
    // cleared, the first close must find no difference and leave it clear.
    fixture.project->setModified(false);

    manager.QDialog::show();
    click(&manager, "cancleButton");
    QVERIFY(!manager.isVisible());
    QVERIFY(!fixture.project->isModified());

    manager.QDialog::show();
    field(manager, "headEdit")->setText(QStringLiteral("v.h"));
    click(&manager, "cancleButton");
    // Closing compares the fields with the project and marks it, but does not store them: the
    // header in the project is still u.h while the field says v.h. The new text moves over when
    // the project is saved.
    QVERIFY(fixture.project->isModified());
    QString definitions, windows, panel, header;
    fixture.project->getCompileInfo(definitions, windows, panel, header);
    QCOMPARE(header, QStringLiteral("u.h"));

    // Escape closes without comparing.
    fixture.project->setModified(false);
    manager.QDialog::show();
    field(manager, "DefinitionlineEdit")->setText(QStringLiteral("-DB"));
    // QDialog turns Escape into reject rather than close, so the comparison is skipped and the
    // project stays unmarked although the definitions differ.
    QTest::keyClick(&manager, Qt::Key_Escape);
    QVERIFY(!manager.isVisible());
    QVERIFY(!fixture.project->isModified());
}

// This macro supplies main with the application object that the widgets need. The .moc include
// after it is required because a class with Q_OBJECT is defined in a source file rather than in a
// header.
QTEST_MAIN(TestCompileProject)
#include "tst_compileproject.moc"
