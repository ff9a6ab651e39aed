// The expansion module manager: its table edited through the module
// dialog, "modules.xml" written and read back, and the source listing the
// clean-project tool spares.

#include "expansionmodule.h"
#include "modulefixture.h"

#include <QtTest/QtTest>
#include <QtWidgets/QHeaderView>

namespace {

// Checks the module table by three routes: edits through the module dialog, the project file
// written and read back, and the list of source files drawn from its rows. A dialog's answer is
// registered before the call that opens it, and the rows are compared straight after that call.
// Rows are compared as text with the cells joined by "|", in the order name, definitions, sources,
// init parameter, "Enable" or "Disable". Message boxes are collected by the fixture and pile up
// within a test until they are cleared. The constant below is the line the manager writes ahead of
// the root element.
const char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Answers the next module dialog with these fields and "Ok".
void answerModule(ModuleFixture &fixture, const QStringList &cells)
{
    // The cells are captured by copy because the handler runs only when the dialog opens, after
    // this function has returned.
    fixture.onNextDialog<Expansion>([cells](Expansion *dialog) {
        // value() gives an empty string past the end of the list, so { "m1" } is a complete
        // answer: a name, three empty fields and an unticked box, which reads as "Enable".
        fillModule(dialog, cells.value(0), cells.value(1), cells.value(2), cells.value(3),
                   cells.value(4) == QLatin1String("Disable"));
        clickButton(dialog, "okButton");
    });
}

void addModules(ModuleFixture &fixture, ExpansionModule &manager, const QList<QStringList> &modules)
{
    // Each answer serves one dialog, so answering and adding go in pairs; the rows end up in the
    // order of the list.
    for (const QStringList &cells : modules) {
        answerModule(fixture, cells);
        manager.moduleTable()->addModule();
    }
}

QStringList headers(const QTableWidget *table)
{
    QStringList texts;
    // Needs a header item in each column, since horizontalHeaderItem() returns null where none was
    // set.
    for (int column = 0; column < table->columnCount(); ++column)
        texts.append(table->horizontalHeaderItem(column)->text());
    return texts;
}

} // namespace

// Each test, and each data row, builds its own fixture and manager, so table rows, files and
// collected messages do not carry over.
class TestModuleManager : public QObject
{
    Q_OBJECT

private slots:
    void managerWindow();
    void addModule_data();
    void addModule();
    void modifyModule();
    void deleteAndMenu();
    void writtenFile();
    void readBack_data();
    void readBack();
    void fileErrors_data();
    void fileErrors();
    void sourceFiles_data();
    void sourceFiles();
};

void TestModuleManager::managerWindow()
{
    ModuleFixture fixture;
    ExpansionModule manager;
    // The cast gives null unless the class declares the interface to Qt's meta-object system, so
    // it is checked before use.
    QHmiProjectManager *interface = qobject_cast<QHmiProjectManager *>(&manager);
    QVERIFY(interface);
    QCOMPARE(interface->name(), QStringLiteral("expansionmodule_manager"));
    QHmiProject::addManager(interface);
    QCOMPARE(QHmiProject::getManager(QStringLiteral("expansionmodule_manager")), interface);
    QCOMPARE(manager.windowTitle(), QStringLiteral("Module Manager"));
    QVERIFY(manager.windowFlags().testFlag(Qt::Window));
    QCOMPARE(headers(manager.moduleTable()),
             QStringList({ "Module Name", "Definitions", "Sources", "Init param", "Enable" }));
    QCOMPARE(manager.moduleTable()->editTriggers(), QAbstractItemView::NoEditTriggers);

    // findChild() without a name takes the first push button it finds. The handler relies on that
    // button closing the window with "Rejected"; otherwise show() would not come back with the
    // value expected below.
    fixture.onNextDialog<ExpansionModule>([](ExpansionModule *dialog) {
        dialog->findChild<QPushButton *>()->click();
    });
    QCOMPARE(interface->show(0), int(QDialog::Rejected));
    QCOMPARE(fixture.dialogsRun, 1);
}

void TestModuleManager::addModule_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");

    // The table already holds "m1" when the row's answer is given, so each expected list starts
    // with it.
    QTest::newRow("enabled") << QStringList { "m2", "-DX=1", "\"b.c\" ", "p", "Enable" } << true
                             << QStringList { "m1|-DA|\"a.c\" |init|Disable", "m2|-DX=1|\"b.c\" |p|Enable" }
                             << QStringList();
    QTest::newRow("cancelled") << QStringList { "m2" } << false << QStringList { "m1|-DA|\"a.c\" |init|Disable" }
                               << QStringList();
    // The dialog refuses the name and stays open until cancelled.
    QTest::newRow("name taken") << QStringList { "m1", "", "", "", "Enable" } << true
                                << QStringList { "m1|-DA|\"a.c\" |init|Disable" }
                                << QStringList { "Module name already exists!" };
}

void TestModuleManager::addModule()
{
    QFETCH(QStringList, cells);
    QFETCH(bool, accept);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    ModuleFixture fixture;
    ExpansionModule manager;
    addModules(fixture, manager, { { "m1", "-DA", "\"a.c\" ", "init", "Disable" } });
    // Adding "m1" may have marked the project already. Clearing the mark ties the last check to
    // the call under test, which sets it even when the dialog is cancelled or the name refused.
    fixture.project->setModified(false);
    if (accept)
        answerModule(fixture, cells);
    else
        fixture.cancelNextDialog();
    manager.moduleTable()->addModule();
    QCOMPARE(rowTexts(manager.moduleTable()), rows);
    QCOMPARE(fixture.gui->texts(), messages);
    QVERIFY(fixture.modified());
}

void TestModuleManager::modifyModule()
{
    ModuleFixture fixture;
    ExpansionModule manager;
    ModuleNodeTable *table = manager.moduleTable();
    addModules(fixture, manager,
               { { "m1", "-DA", "\"a.c\" ", "init", "Disable" }, { "m2", "", "\"b.c\" ", "", "Enable" } });

    // A double click opens the dialog filled from the current row.
    table->setCurrentCell(0, 3);
    QString shown;
    fixture.onNextDialog<Expansion>([&shown](Expansion *dialog) {
        shown = moduleFields(dialog);
        clickButton(dialog, "okButton");
    });
    fixture.project->setModified(false);
    emit table->doubleClicked(table->model()->index(0, 3));
    // Pressing "Ok" on untouched fields must leave the row as it was, so the text read from the
    // dialog serves again for comparing the row.
    QCOMPARE(shown, QStringLiteral("m1|-DA|\"a.c\" |init|Disable"));
    QCOMPARE(rowTexts(table).first(), shown);
    QVERIFY(fixture.modified());

    // Cancelled: unchanged, though the project is marked modified.
    fixture.project->setModified(false);
    fixture.cancelNextDialog();
    table->modifyModule();
    QCOMPARE(rowTexts(table).first(), shown);
    QVERIFY(fixture.modified());

    // Accepted with new values; its own name is no clash.
    answerModule(fixture, { "m1", "-DB", "\"c.c\" ", "x", "Enable" });
    table->modifyModule();
    // An empty cell shows as two bars together: "m2||" is the name followed by empty definitions.
    // The blank before a bar belongs to the sources, which end in one after each quoted path.
    QCOMPARE(rowTexts(table), QStringList({ "m1|-DB|\"c.c\" |x|Enable", "m2||\"b.c\" ||Enable" }));

    // Another module's name is refused and the module stays as it was.
    answerModule(fixture, { "m2", "", "", "", "Enable" });
    table->modifyModule();
    // Messages add up over the test, so a single entry also shows that the earlier steps, keeping
    // the module's own name included, raised none.
    QCOMPARE(fixture.gui->texts(), QStringList { "Module name already exists!" });
    QCOMPARE(rowTexts(table), QStringList({ "m1|-DB|\"c.c\" |x|Enable", "m2||\"b.c\" ||Enable" }));

    // Without a current row nothing opens.
    table->setCurrentItem(nullptr);
    // The counter covers the whole test, so it is compared with its value just before the call.
    const int runs = fixture.dialogsRun;
    table->modifyModule();
    QCOMPARE(fixture.dialogsRun, runs);
}

void TestModuleManager::deleteAndMenu()
{
    ModuleFixture fixture;
    ExpansionModule manager;
    ModuleNodeTable *table = manager.moduleTable();
    QMenu *menu = table->contextMenu();
    // The entries follow the current row when the menu is about to show. The menu is never popped
    // up here, so the signal is emitted by hand each time before the texts are read.
    emit menu->aboutToShow();
    QCOMPARE(menuTexts(menu), QStringList { "Add new module" });
    table->deleteModule();
    QVERIFY(fixture.modified());

    addModules(fixture, manager, { { "m1" }, { "m2" } });
    table->setCurrentCell(0, 0);
    emit menu->aboutToShow();
    QCOMPARE(menuTexts(menu), QStringList({ "Add new module", "Delete", "Modify module" }));
    fixture.project->setModified(false);
    const int runs = fixture.dialogsRun;
    table->deleteModule();
    // Deleting asks nothing: no dialog is run and no message appears.
    QCOMPARE(fixture.dialogsRun, runs);
    QCOMPARE(fixture.gui->texts(), QStringList());
    QCOMPARE(rowTexts(table), QStringList { "m2||||Enable" });
    QVERIFY(fixture.modified());
}

void TestModuleManager::writtenFile()
{
    ModuleFixture fixture;
    ExpansionModule manager;
    manager.createNewProject(fixture.project);
    // The file is written as soon as a project is created, with an empty root element and no
    // newline at its end.
    QCOMPARE(QString::fromUtf8(fixture.readFile("modules.xml")), QLatin1String(Declaration) + "<modules/>");

    // The second path holds characters that XML must escape, as do the quotes around each path.
    // "%PRJ_DIR%" has to reach the file unexpanded.
    addModules(fixture, manager,
               { { "io", "-DN=2 -DT", "\"%PRJ_DIR%/io.c\" \"<x>&.c\" ", "port=1", "Disable" },
                 { "log", "", "\"l.c\" ", "", "Enable" } });
    manager.saveProject(fixture.project);
    // Compared as exact text, so attribute order, the indent of four blanks and the missing final
    // newline all count. "Disable" is stored as "0" and "Enable" as "1".
    QCOMPARE(QString::fromUtf8(fixture.readFile("modules.xml")),
             QLatin1String(Declaration)
                     + QStringLiteral("<modules>\n"
                                      "    <module name=\"io\" defines=\"-DN=2 -DT\" "
                                      "srcfiles=\"&quot;%PRJ_DIR%/io.c&quot; &quot;&lt;x&gt;&amp;.c&quot; \" "
                                      "params=\"port=1\" enable=\"0\"/>\n"
                                      "    <module name=\"log\" defines=\"\" srcfiles=\"&quot;l.c&quot; \" "
                                      "params=\"\" enable=\"1\"/>\n"
                                      "</modules>"));

    // Taken before closing, because closeProject() empties the table; whatever comes back
    // afterwards must have been read from the file.
    const QStringList rows = rowTexts(manager.moduleTable());
    manager.closeProject(fixture.project);
    QCOMPARE(manager.moduleTable()->rowCount(), 0);
    manager.loadProject(fixture.project);
    QCOMPARE(rowTexts(manager.moduleTable()), rows);
    QCOMPARE(fixture.gui->texts(), QStringList());
}

void TestModuleManager::readBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");

    // Only the exact text "1" enables a module: "true" and a missing attribute both give
    // "Disable". Other missing attributes read as empty cells.
    QTest::newRow("enable other than 1 reads as Disable")
            << QByteArray("<modules><module name=\"a\" enable=\"1\"/><module name=\"b\" enable=\"true\"/>"
                          "<module name=\"c\"/></modules>")
            << QStringList { "a||||Enable", "b||||Disable", "c||||Disable" } << QStringList();
    // Only direct children of the root count, so "hidden" inside the group is not listed. Reading
    // goes on after the group, and text inside a module is ignored.
    QTest::newRow("other elements skipped with their content")
            << QByteArray("<modules><group><module name=\"hidden\"/></group><module name=\"a\" defines=\"-DX\" "
                          "srcfiles=\"&quot;a.c&quot; \" params=\"p\" enable=\"1\">text</module></modules>")
            << QStringList { "a|-DX|\"a.c\" |p|Enable" } << QStringList();
    // The first "a" wins and the second is reported, but reading continues, so "b" still arrives.
    QTest::newRow("a repeated name is dropped")
            << QByteArray("<modules><module name=\"a\" enable=\"1\"/><module name=\"a\" defines=\"-DY\"/>"
                          "<module name=\"b\"/></modules>")
            << QStringList { "a||||Enable", "b||||Disable" } << QStringList { "Module name already exists!" };
}

void TestModuleManager::readBack()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    ModuleFixture fixture;
    QVERIFY(fixture.writeFile("modules.xml", file));
    ExpansionModule manager;
    manager.loadProject(fixture.project);
    QCOMPARE(rowTexts(manager.moduleTable()), rows);
    QCOMPARE(fixture.gui->texts(), messages);
}

void TestModuleManager::fileErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");

    // Well-formed XML, but its root is "module" where "modules" is expected.
    QTest::newRow("wrong root") << QByteArray("<module name=\"a\"/>") << QString("Failed to parse file ")
                                << QStringList();
    QTest::newRow("empty file") << QByteArray() << QString("Failed to parse file ") << QStringList();
    // Rows enter the table while the file is being read and are not taken back on an error. "a" is
    // complete and stays; the second element breaks off inside an attribute and adds nothing.
    QTest::newRow("malformed: modules before the fault stay")
            << QByteArray("<modules><module name=\"a\" enable=\"1\"/><module name=") << QString("Failed to parse file ")
            << QStringList { "a||||Enable" };
}

void TestModuleManager::fileErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    ModuleFixture fixture;
    QVERIFY(fixture.writeFile("modules.xml", file));
    ExpansionModule manager;
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Error"));
    QVERIFY2(fixture.gui->shown.first().text.startsWith(message), qPrintable(fixture.gui->shown.first().text));
    // Some detail must follow the fixed beginning, but its wording is not pinned down.
    QVERIFY(fixture.gui->shown.first().text.size() > message.size());
    QCOMPARE(rowTexts(manager.moduleTable()), rows);

    // Closing and deleting the file set up the next case, a project without one. The collected
    // messages are cleared so that the new one can be compared alone.
    manager.closeProject(fixture.project);
    QVERIFY(QFile::remove(fixture.filePath("modules.xml")));
    fixture.gui->shown.clear();
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), QStringList { fixture.filePath("modules.xml") + " can't read file: No such file or directory" });
    QCOMPARE(manager.moduleTable()->rowCount(), 0);

    fixture.gui->shown.clear();
    // A directory of that name cannot be opened for writing, whatever rights the user running the
    // test has. Creating it works only because the file was removed above.
    QVERIFY(QDir(fixture.dir.path()).mkdir(QStringLiteral("modules.xml")));
    manager.saveProject(fixture.project);
    QCOMPARE(fixture.gui->shown.size(), 1);
    QVERIFY(fixture.gui->shown.first().text.contains(fixture.filePath("modules.xml")));
}

void TestModuleManager::sourceFiles_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("files");

    // The rows' paths are joined in table order and not made unique: two from the first row and
    // one from the second give three entries, with "/p/a.c" twice.
    QTest::newRow("two rows, duplicates kept")
            << QStringList { "\"/p/a.c\" \"/p/b.c\" ", "\"/p/a.c\" " } << QStringList { "/p/a.c", "/p/b.c", "/p/a.c" };
    // Text without quotes still yields an entry, an empty one, whereas empty sources yield none.
    QTest::newRow("no quote gives one empty entry") << QStringList { "plain.c" } << QStringList { "" };
    QTest::newRow("no trailing blank") << QStringList { "\"/p/a.c\" \"/p/b.c\"" }
                                       << QStringList { "/p/a.c", "/p/b.c" };
    QTest::newRow("empty sources") << QStringList { "" } << QStringList();
    // Paths compare equal to the files of the project directory.
    QTest::newRow("project directory and redundant pieces")
            << QStringList { "\"%PRJ_DIR%/src/m.c\" \"%PRJ_DIR%//src/./n.c\" " }
            << QStringList { "<dir>/src/m.c", "<dir>/src/n.c" };
}

void TestModuleManager::sourceFiles()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, files);
    ModuleFixture fixture;
    ExpansionModule manager;
    // Counted up before use, so the rows are named "m1", "m2" and so on, each name distinct. They
    // go into the table directly, without a dialog.
    int number = 0;
    for (const QString &text : sources)
        manager.moduleTable()->appendModule({ QStringLiteral("m%1").arg(++number), QString(), text, QString(),
                                              QStringLiteral("Enable") });
    // The expected paths can be completed only now that the project directory exists.
    // "%PRJ_DIR%//src/./n.c" must come out as "<dir>/src/n.c", with the variable expanded and the
    // doubled slash and "./" removed.
    files.replaceInStrings(QStringLiteral("<dir>"), fixture.dir.path());
    QCOMPARE(manager.moduleSourceFiles(), files);
}

QTEST_MAIN(TestModuleManager)
#include "tst_modulemanager.moc"
