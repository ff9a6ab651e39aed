// The parameter manager: variables picked from the real-time database with
// their initial values, the auto-save setting, and "param.xml".

#include "managerfixture.h"
#include "paramer.h"

#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

namespace {

// The whole file is compared against this prefix plus the XML, so the line break after the
// declaration counts. The expected texts stop at the root's end, so a line break written after it
// would fail the comparison.
const char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Sets the text through the cell's item, so the row must already exist and have an item in the
// value column; item() returns null for a cell without one.
void setValue(ParamNodeTable *table, int row, const QString &value)
{
    table->item(row, ParamNodeTable::ValueColumn)->setText(value);
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds X() with the rows of X_data().
// Each test builds a ManagerFixture first and a paramer after it: the table picks up the fixture's
// database manager while it is being built, and the reverse order of destruction removes the
// dialog before the fixture it uses.
class TestParamManager : public QObject
{
    Q_OBJECT

private slots:
    void managerAndAutoSave();
    void addPicked_data();
    void addPicked();
    void repickRow();
    void noDatabaseManager();
    void editedPairIsChecked();
    void deleteAndMenu();
    void writtenFile();
    void readBack_data();
    void readBack();
    void fileErrors_data();
    void fileErrors();
    void closingNeedsPeriod();
    void periodTypedAtClose_data();
    void periodTypedAtClose();
};

void TestParamManager::managerAndAutoSave()
{
    ManagerFixture fixture;
    paramer manager;
    // The cast through qobject_cast succeeds only if paramer declares the interface to Qt's
    // meta-object system; inheriting from it is not enough.
    QHmiProjectManager *interface = qobject_cast<QHmiProjectManager *>(&manager);
    QVERIFY(interface);
    QCOMPARE(interface->name(), QStringLiteral("paramer_manager"));
    QCOMPARE(manager.windowTitle(), QStringLiteral("Parameter Manager"));
    QVERIFY(manager.windowFlags().testFlag(Qt::Window));
    QCOMPARE(manager.periodField()->text(), QStringLiteral("1000"));
    QVERIFY(!manager.autoSaveBox()->isChecked());
    QVERIFY(!manager.periodField()->isEnabled());
    // The period field follows the check box at once, without loading or confirming anything;
    // readBack() checks the same link for a box set from the file.
    manager.autoSaveBox()->setChecked(true);
    QVERIFY(manager.periodField()->isEnabled());
    // The setting alone is no change of the project.
    QVERIFY(!fixture.modified());
    // The period keeps every key typed; closing judges it.
    QCOMPARE(typed(manager.periodField(), QStringLiteral("0250x")), QStringLiteral("0250x"));
    // Auto Save is still on, and closing would refuse "0250x". A valid period has to be back
    // before the dialog below can be closed by its button.
    manager.periodField()->setText(QStringLiteral("1000"));

    // The callback has to be registered before show(0), which runs the dialog and returns only its
    // result. Without an object name, findChild() returns the first push button it finds.
    fixture.onNextDialog<paramer>([](paramer *dialog) {
        dialog->findChild<QPushButton *>()->click();
    });
    QCOMPARE(interface->show(0), int(QDialog::Rejected));
    QCOMPARE(fixture.dialogsRun, 1);
}

// A pick is a database and a data name joined by a dot, and an expected row is the three cells
// joined by '|'. "db.a.b" is cut at its first dot, which gives "db|a.b|" with an empty value.
void TestParamManager::addPicked_data()
{
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("two variables") << QStringList { "db.a", "db.b" } << QStringList { "db|a|", "db|b|" }
                                   << QStringList();
    QTest::newRow("the data name keeps its dots") << QStringList { "db.a.b" } << QStringList { "db|a.b|" }
                                                  << QStringList();
    // The first pick adds the row and the second is refused. Adding has its own message text,
    // different from the one shown when an existing row is changed to a duplicate.
    QTest::newRow("a variable listed already")
            << QStringList { "db.a", "db.a" } << QStringList { "db|a|" }
            << QStringList { "Parameter name already exists!" };
    // "<cancel>" is a marker that addPicked() turns into a cancelled dialog, while the empty
    // string is a pick that was accepted without a variable. Both have to leave the table and the
    // project unchanged.
    QTest::newRow("cancelled and empty picks add nothing") << QStringList { "<cancel>", "" } << QStringList()
                                                            << QStringList();
}

void TestParamManager::addPicked()
{
    QFETCH(QStringList, picks);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    ManagerFixture fixture;
    paramer manager;
    ParamNodeTable *table = manager.paramTable();
    // One answer is queued before each addParamer(), so every call finds exactly the answer meant
    // for it.
    for (const QString &pick : picks) {
        if (pick == QLatin1String("<cancel>"))
            fixture.rtdb.queueCancel();
        else
            fixture.rtdb.queuePick(pick);
        table->addParamer();
    }
    QCOMPARE(rowTexts(table), rows);
    QCOMPARE(fixture.gui->texts(), messages);
    // The database manager notes the mode of each pick. Two picks must give {3, 3}: one request
    // for each call, also for a duplicate or a cancelled pick, since those are known only after
    // the user has answered.
    QCOMPARE(fixture.rtdb.modes, QList<int>(picks.size(), 3));
    // Only an added row marks the project as changed. In the duplicate case it is the first pick
    // that sets the flag.
    QCOMPARE(fixture.modified(), !rows.isEmpty());
}

void TestParamManager::repickRow()
{
    ManagerFixture fixture;
    paramer manager;
    ParamNodeTable *table = manager.paramTable();
    fixture.rtdb.queuePick(QStringLiteral("db.a"));
    table->addParamer();
    fixture.rtdb.queuePick(QStringLiteral("db.b"));
    table->addParamer();
    // The 7 marks the row. It has to survive each change of the names below, which shows that
    // picking again leaves the value cell alone.
    setValue(table, 0, QStringLiteral("7"));

    // A double click on either name picks again; on the value it does not.
    fixture.rtdb.queuePick(QStringLiteral("other.c"));
    // The signal is emitted directly in place of a mouse double click, so no visible window or
    // cell position is needed.
    emit table->cellDoubleClicked(0, 0);
    QCOMPARE(rowTexts(table), QStringList({ "other|c|7", "db|b|" }));
    emit table->cellDoubleClicked(0, 2);
    // Three requests so far: two for the added rows and one for the double click on column 0. A
    // fourth would mean that the double click on the value column had opened the picker too.
    QCOMPARE(fixture.rtdb.modes.size(), 3);

    // Picking the other row's variable empties this row's names.
    fixture.rtdb.queuePick(QStringLiteral("db.b"));
    // The row is kept with its value, "||7"; only its two names are emptied, and the row that had
    // the variable first stays as it was.
    emit table->cellDoubleClicked(0, 1);
    QCOMPARE(fixture.gui->texts(), QStringList { "Parameter name has exist!" });
    QCOMPARE(rowTexts(table), QStringList({ "||7", "db|b|" }));

    // Only a changed data name is checked: the same data in another database
    // is not compared.
    fixture.gui->shown.clear();
    fixture.rtdb.queuePick(QStringLiteral("x.b"));
    // modifyParamer() has no row argument and works on the current row. The selection made here
    // also serves the two later calls.
    table->setCurrentCell(0, 0);
    table->modifyParamer();
    // Row 0 now holds "x" and "b". This pick changes just the database and leaves "b" as it is, so
    // the comparison is not started and no message appears.
    fixture.rtdb.queuePick(QStringLiteral("db.b"));
    table->modifyParamer();
    QCOMPARE(rowTexts(table), QStringList({ "db|b|7", "db|b|" }));
    QCOMPARE(fixture.gui->texts(), QStringList());

    // A cancelled pick changes nothing.
    fixture.rtdb.queueCancel();
    table->modifyParamer();
    QCOMPARE(rowTexts(table), QStringList({ "db|b|7", "db|b|" }));
}

void TestParamManager::noDatabaseManager()
{
    ManagerFixture fixture;
    // The table takes the database manager there is when it is built.
    QHmiProject::m_rtdbManager = nullptr;
    paramer manager;
    // Putting the manager back after the table was built makes no difference to this table. The
    // queued pick stays unused by both addParamer() and the double click, as the empty list of
    // modes shows.
    QHmiProject::m_rtdbManager = &fixture.rtdb;
    ParamNodeTable *table = manager.paramTable();
    fixture.rtdb.queuePick(QStringLiteral("db.a"));
    table->addParamer();
    // Appending takes its three texts from the caller and needs no picker, so it works without a
    // database manager. Loading a file can therefore fill the table in that case.
    table->appendParamer(QStringLiteral("db"), QStringLiteral("b"), QString());
    emit table->cellDoubleClicked(0, 0);
    QCOMPARE(rowTexts(table), QStringList { "db|b|" });
    QVERIFY(fixture.rtdb.modes.isEmpty());
}

void TestParamManager::editedPairIsChecked()
{
    ManagerFixture fixture;
    paramer manager;
    ParamNodeTable *table = manager.paramTable();
    // Joined without a separator, "ab" + "c" and "a" + "bc" are both "abc". The two rows are
    // chosen so that a comparison of joined names would report a duplicate that does not exist.
    table->appendParamer(QStringLiteral("ab"), QStringLiteral("c"), QString());
    table->appendParamer(QStringLiteral("a"), QStringLiteral("x"), QString());
    // "a"."bc" is not "ab"."c".
    table->item(1, ParamNodeTable::DataColumn)->setText(QStringLiteral("bc"));
    QCOMPARE(fixture.gui->texts(), QStringList());
    // The database is changed first, giving "ab" and "bc", which clashes with nothing. The data
    // name then completes the pair "ab" and "c" that row 0 already has, and the comparison finds
    // it.
    table->item(1, ParamNodeTable::DatabaseColumn)->setText(QStringLiteral("ab"));
    table->item(1, ParamNodeTable::DataColumn)->setText(QStringLiteral("c"));
    // Exactly one message is expected, although emptying the two name cells changes the table
    // again. Those changes must not be reported as further duplicates.
    QCOMPARE(fixture.gui->texts(), QStringList { "Parameter name has exist!" });
    QCOMPARE(rowTexts(table), QStringList({ "ab|c|", "||" }));
    QVERIFY(fixture.modified());
}

void TestParamManager::deleteAndMenu()
{
    ManagerFixture fixture;
    paramer manager;
    ParamNodeTable *table = manager.paramTable();
    QMenu *menu = table->contextMenu();
    // The menu is brought up to date when it is about to show, so the signal has to be emitted
    // before its entries are read. With no row there is nothing to delete or modify, and only
    // adding is offered.
    emit menu->aboutToShow();
    QCOMPARE(menuTexts(menu), QStringList { "Add new paramer" });

    // The table is empty and has no current row, so the call must cope with that; the project
    // counts as modified afterwards.
    table->deleteParamer();
    QVERIFY(fixture.modified());
    table->appendParamer(QStringLiteral("db"), QStringLiteral("a"), QStringLiteral("1"));
    table->appendParamer(QStringLiteral("db"), QStringLiteral("b"), QStringLiteral("2"));
    table->setCurrentCell(0, 2);
    emit menu->aboutToShow();
    QCOMPARE(menuTexts(menu), QStringList({ "Add new paramer", "Delete", "Modify paramer" }));
    // The flag is already set by the steps before. It is cleared so that the check after the
    // deletion can only be met by deleteParamer() itself.
    fixture.project->setModified(false);
    table->deleteParamer();
    QCOMPARE(rowTexts(table), QStringList { "db|b|2" });
    QVERIFY(fixture.modified());
}

void TestParamManager::writtenFile()
{
    ManagerFixture fixture;
    paramer manager;
    // Creating a project writes the file immediately, with the defaults of a new dialog. Without
    // rows the root is written as one self-closing element.
    manager.createNewProject(fixture.project);
    QCOMPARE(QString::fromUtf8(fixture.readFile("param.xml")),
             QLatin1String(Declaration) + QStringLiteral("<params autosave=\"0\" period=\"1000\"/>"));

    manager.autoSaveBox()->setChecked(true);
    manager.periodField()->setText(QStringLiteral("250"));
    // The value contains an ampersand, which must appear as &amp; in the file and come back as a
    // plain & when read. The data name keeps its dot, since database and data name are separate
    // attributes.
    manager.paramTable()->appendParamer(QStringLiteral("db"), QStringLiteral("a.b"), QStringLiteral("1 & 2"));
    manager.paramTable()->appendParamer(QStringLiteral("sys"), QStringLiteral("t"), QString());
    manager.saveProject(fixture.project);
    QCOMPARE(QString::fromUtf8(fixture.readFile("param.xml")),
             QLatin1String(Declaration)
                     + QStringLiteral("<params autosave=\"1\" period=\"250\">\n"
                                      "    <data dbname=\"db\" dataname=\"a.b\" value=\"1 &amp; 2\"/>\n"
                                      "    <data dbname=\"sys\" dataname=\"t\" value=\"\"/>\n"
                                      "</params>"));

    // Read back after a close, as a project is opened.
    manager.closeProject(fixture.project);
    // Switched off by hand, so that the checked box found after loading can only come from the
    // file.
    manager.autoSaveBox()->setChecked(false);
    QCOMPARE(manager.paramTable()->rowCount(), 0);
    manager.loadProject(fixture.project);
    QCOMPARE(rowTexts(manager.paramTable()), QStringList({ "db|a.b|1 & 2", "sys|t|" }));
    QVERIFY(manager.autoSaveBox()->isChecked());
    QCOMPARE(manager.periodField()->text(), QStringLiteral("250"));
    QCOMPARE(fixture.gui->texts(), QStringList());
}

void TestParamManager::readBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<QString>("period");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("messages");

    // The leading zeros stay: reading puts the period into the field as it stands, and the rule
    // for a valid period is applied only when the dialog closes.
    QTest::newRow("autosave 1, period unchecked")
            << QByteArray("<params autosave=\"1\" period=\"007\"><data dbname=\"d\" dataname=\"x\" value=\"v\"/>"
                          "</params>")
            << true << QString("007") << QStringList { "d|x|v" } << QStringList();
    // "yes" does not convert to a number and counts as 0, so Auto Save is off. A missing period
    // empties the field and does not fall back to the default of 1000; missing names and values
    // become empty cells.
    QTest::newRow("autosave not a number, period missing")
            << QByteArray("<params autosave=\"yes\"><data dbname=\"d\"/></params>") << false << QString()
            << QStringList { "d||" } << QStringList();
    // 2 switches Auto Save on just as 1 does. Records count only as direct children of the root,
    // so the one inside the group is passed over together with its parent.
    QTest::newRow("other elements skipped with their content")
            << QByteArray("<params autosave=\"2\" period=\"5\"><group><data dbname=\"hidden\"/></group>"
                          "<data dbname=\"d\" dataname=\"y\"/></params>")
            << true << QString("5") << QStringList { "d|y|" } << QStringList();
    // The first record keeps the variable. The second still gets its row and its value 2, but its
    // names are emptied, exactly as if they had been edited in the table.
    QTest::newRow("the same variable twice")
            << QByteArray("<params autosave=\"0\" period=\"1\"><data dbname=\"d\" dataname=\"x\" value=\"1\"/>"
                          "<data dbname=\"d\" dataname=\"x\" value=\"2\"/></params>")
            << false << QString("1") << QStringList { "d|x|1", "||2" } << QStringList { "Parameter name has exist!" };
}

void TestParamManager::readBack()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, autoSave);
    QFETCH(QString, period);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, messages);
    ManagerFixture fixture;
    QVERIFY(fixture.writeFile("param.xml", file));
    paramer manager;
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), messages);
    QCOMPARE(manager.autoSaveBox()->isChecked(), autoSave);
    QCOMPARE(manager.periodField()->isEnabled(), autoSave);
    QCOMPARE(manager.periodField()->text(), period);
    QCOMPARE(rowTexts(manager.paramTable()), rows);
}

void TestParamManager::fileErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("rows");

    // "%1" for the file's name.
    QTest::newRow("wrong root") << QByteArray("<parameters/>")
                                << QString("Failed to parse file %1 at line 1, column 13: Not a parameter file")
                                << QStringList();
    // This text has no "%1", so arg() returns it unchanged. The file's name and the words "at
    // line" are covered by the second, general check in fileErrors().
    QTest::newRow("empty file") << QByteArray() << QString("Failed to parse file ") << QStringList();
    // The file breaks off inside the second record. The first one was already added to the table
    // by then and is not taken back.
    QTest::newRow("malformed: records before the fault")
            << QByteArray("<params autosave=\"1\" period=\"9\"><data dbname=\"d\" dataname=\"x\"/><data dbname=")
            << QString("Failed to parse file ") << QStringList { "d|x|" };
}

void TestParamManager::fileErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QStringList, rows);
    ManagerFixture fixture;
    QVERIFY(fixture.writeFile("param.xml", file));
    paramer manager;
    manager.loadProject(fixture.project);
    // One fault gives one message; a second one for the same file would fail here.
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Error:"));
    QVERIFY2(fixture.gui->shown.first().text.startsWith(message.arg(fixture.filePath("param.xml"))),
             qPrintable(fixture.gui->shown.first().text));
    QVERIFY2(fixture.gui->shown.first().text.startsWith(QStringLiteral("Failed to parse file %1 at line ")
                                                                .arg(fixture.filePath("param.xml"))),
             qPrintable(fixture.gui->shown.first().text));
    QCOMPARE(rowTexts(manager.paramTable()), rows);

    QVERIFY(QFile::remove(fixture.filePath("param.xml")));
    // Rows from the faulty file may still be in the table. Closing the project empties it, so the
    // count of 0 after the failed load shows that nothing was added.
    manager.closeProject(fixture.project);
    fixture.gui->shown.clear();
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), QStringList { fixture.filePath("param.xml") + " can't read file: No such file or directory" });
    QCOMPARE(manager.paramTable()->rowCount(), 0);

    fixture.gui->shown.clear();
    // A directory with the file's name makes opening it for writing fail whatever rights the user
    // running the test has.
    QVERIFY(QDir(fixture.dir.path()).mkdir(QStringLiteral("param.xml")));
    manager.saveProject(fixture.project);
    QCOMPARE(fixture.gui->shown.size(), 1);
    QVERIFY(fixture.gui->shown.first().text.contains(fixture.filePath("param.xml")));
}

void TestParamManager::closingNeedsPeriod()
{
    ManagerFixture fixture;
    paramer manager;
    // The qualified call selects the widget's own show(), which returns at once. The manager
    // interface has a show() with an argument that runs the dialog to its end.
    manager.QWidget::show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));
    manager.autoSaveBox()->setChecked(true);
    manager.periodField()->clear();
    manager.selectreject();
    QCOMPARE(fixture.gui->texts(), QStringList { "Period value can not be empty!" });
    QVERIFY(manager.isVisible());
    // close() returns false when the window refuses the close event. Together with selectreject()
    // and Escape this covers three ways out, each of which must be stopped with its own message,
    // hence the count of 3.
    QVERIFY(!manager.close());
    QTest::keyClick(&manager, Qt::Key_Escape);
    QVERIFY(manager.isVisible());
    QCOMPARE(fixture.gui->shown.size(), 3);

    // Without Auto Save an empty period does not hold the dialog.
    manager.autoSaveBox()->setChecked(false);
    manager.selectreject();
    QVERIFY(!manager.isVisible());
    QCOMPARE(fixture.gui->shown.size(), 3);
}

void TestParamManager::periodTypedAtClose_data()
{
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message"); // empty: the window closes
    QTest::addColumn<QString>("stored"); // the period param.xml holds after closing

    // The shared end of the message. The typed text goes in front of it, for example "Period 0250
    // is invalid (...)", so the user sees what was refused.
    const QString rule = QStringLiteral(" is invalid (a whole number from 1 up, without a leading 0), Please setting!");
    QTest::newRow("period") << true << "250" << QString() << "250";
    QTest::newRow("negative period") << true << "-5" << "Period -5" + rule << QString();
    QTest::newRow("period with a leading zero") << true << "0250" << "Period 0250" + rule << QString();
    QTest::newRow("period with a unit") << true << "250ms" << "Period 250ms" + rule << QString();
    QTest::newRow("period with a point") << true << "2.5" << "Period 2.5" + rule << QString();
    // Without Auto Save the period is not used and not judged (the field is
    // disabled then: the test enables it to put the text in, as a period
    // read from the file is put there).
    QTest::newRow("negative period without Auto Save") << false << "-5" << QString() << "-5";
}

// The period keeps every key typed; with Auto Save on, closing refuses
// what is no whole number from 1 up with a message that shows it, and the
// window stays open.
void TestParamManager::periodTypedAtClose()
{
    QFETCH(bool, autoSave);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, stored);

    ManagerFixture fixture;
    paramer manager;
    manager.QWidget::show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));
    manager.autoSaveBox()->setChecked(autoSave);
    // Has to come after setChecked(), which sets the field's state itself. A disabled field would
    // take no keys when Auto Save is off.
    manager.periodField()->setEnabled(true);
    QCOMPARE(typed(manager.periodField(), keys), keys);
    manager.selectreject();
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(manager.isVisible(), !message.isEmpty());
    // The text stays in the field whether closing succeeded or not, so a refused period can be
    // corrected rather than typed again.
    QCOMPARE(manager.periodField()->text(), keys);
    if (!message.isEmpty()) {
        QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Error"));
        // The refusal is not used up by the first attempt: closing again with the same text is
        // judged again and gives a second message.
        QVERIFY(!manager.close());
        QCOMPARE(fixture.gui->shown.size(), 2);
        return;
    }
    // The file is written from the field by a separate call after the dialog has closed. In the
    // case without Auto Save this stores "-5" unjudged.
    manager.saveProject(fixture.project);
    QVERIFY2(fixture.readFile("param.xml").contains("period=\"" + stored.toUtf8() + '"'),
             fixture.readFile("param.xml").constData());
}

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// declaration. Since Qt Widgets is in use, the macro's main() creates the QApplication that the
// dialogs need.
QTEST_MAIN(TestParamManager)
#include "tst_parammanager.moc"
