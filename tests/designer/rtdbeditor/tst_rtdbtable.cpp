// The variable table of the real-time database editor: rows shown for the
// current item, their test and store, adding, batch adding and deleting,
// the type filter and the device binding through the binding dialog.

#include "devicemodel.h"
#include "ioinformation.h"
#include "newdatasdialogform.h"
#include "rtdbcelleditors.h"
#include "rtdbeditorfixture.h"

#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

// The fields between the semicolons are link, device, "DT", group, address and "Cycle Read", as
// the dialog answers below show: link L1, device D2, group 5 and address 200 give
// "L1;D2;DT;5;200;Cycle Read". So this one is L1/D1, group 0, address 100.
const QString BoundN = QStringLiteral("L1;D1;DT;0;100;Cycle Read");

// A cell edit of a test case: row, column and the new text (a row past the
// end is added first with addData()).
struct CellEdit {
    // Rows and columns count from 0, while the table's messages count rows from 1. The columns are
    // name, type, length, initial value, description and IO. The cases fill this struct by
    // position, so the order of its members matters.
    int row;
    int column;
    QString text;
};

// Edits are applied in the order given, so a later one meets the rows that an earlier one added.
// With four rows shown, an edit of row 4 first adds a fifth row, which keeps the defaults in the
// cells the edits leave alone.
void applyEdits(DataTable *table, const QList<CellEdit> &edits)
{
    for (const CellEdit &edit : edits) {
        // This ends only if addData() really adds a row. The shown item must therefore take
        // variables: the project item, a read-only item or a filtered view would keep it looping.
        while (edit.row >= table->rowCount())
            table->addData();
        rtdbtest::setCell(table, edit.row, edit.column, edit.text);
    }
}

// Answers the binding dialog: a link (empty for none), a device, group and
// address, and whether to regroup the device's data.
void answerBinding(RtdbFixture &fixture, const QString &link, const QString &device, const QString &group,
                   const QString &address, bool regroup)
{
    // The handler runs when the dialog opens, after this function has returned. It captures by
    // copy because the callers pass temporaries, which references would outlive.
    fixture.onNextDialog<IoInformation>([=](IoInformation *dialog) {
        field<QComboBox>(dialog, "linkscomboBox")->setCurrentText(link);
        field<QComboBox>(dialog, "devicecomboBox")->setCurrentText(device);
        field<QLineEdit>(dialog, "GrouplineEdit")->setText(group);
        field<QLineEdit>(dialog, "AddresslineEdit")->setText(address);
        field<QCheckBox>(dialog, "autocheckBox")->setChecked(regroup);
        // The click comes last, since accepting the dialog ends it and the fields must hold their
        // values by then.
        field<QPushButton>(dialog, "okButton")->click();
    });
}

// Initial value and description are the same for all batches, so each expected row carries "5" and
// "d". The length is not entered here: the 2 in "temp1|Short|2|5|d|" has to follow from the chosen
// type.
void answerBatch(RtdbFixture &fixture, const QString &prefix, const QString &start, const QString &end,
                 const QString &type)
{
    fixture.onNextDialog<NewDatasDialogForm>([=](NewDatasDialogForm *dialog) {
        setField(dialog, "datanameEdit", prefix);
        setField(dialog, "startdataEdit", start);
        setField(dialog, "enddataEdit", end);
        field<QComboBox>(dialog, "dataTypecomboBox")->setCurrentText(type);
        setField(dialog, "initialvalEdit", QStringLiteral("5"));
        setField(dialog, "descriptionlineEdit", QStringLiteral("d"));
        field<QPushButton>(dialog, "okButton")->click();
    });
}

} // namespace

// Lets addColumn() and QFETCH carry the edits through Qt's meta-type system. The macro specializes
// a Qt template, so it has to stand at global scope, outside the unnamed namespace and after
// CellEdit.
Q_DECLARE_METATYPE(QList<CellEdit>)

class TestRtdbTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsTheItemsVariables();
    // Qt Test pairs a slot with the one of the same name ending in "_data" and runs the test once
    // for each row that slot adds. Renaming one of the two without the other breaks the pair.
    void checkRows_data();
    void checkRows();
    void typingIntoCells_data();
    void typingIntoCells();
    void failedCheckPutsThePreviousItemBack();
    void storeReplacesTheVariables();
    void addsRows();
    void batchAdds_data();
    void batchAdds();
    void deletesSelectedRows();
    void typeChangeSetsFixedLength();
    void typeFilter();
    void filterKeepsRowsThatFailTheTest();
    void binding_data();
    void binding();
    void bindingFollowsTheQualifiedName();
    void bindingWithoutDeviceManager();
};

// Runs once before the other slots, and a failure here keeps them from running. The system
// databases sit in one shared instance, so a test that changed them would change what the later
// tests see.
void TestRtdbTable::initTestCase()
{
    QVERIFY(rtdbtest::loadSystemDatabases());
}

void TestRtdbTable::showsTheItemsVariables()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    QVERIFY(fixture.addDevices());
    DataTable *table = fixture.table();
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->horizontalHeaderItem(5)->text(), QStringLiteral("IO"));

    // Only the variables directly below the item, with their bindings.
    fixture.show({ "db1" });
    // The model's order is a, [g1], n, un, s; the table skips the group and closes the rows up, so
    // n is row 1. Types appear by display name, and the initial value keeps its spelling, "0x10"
    // rather than 16.
    QCOMPARE(rowTexts(table), (QStringList{ "a|Bit|1|0|first|", "n|Long|4|0x10||" + BoundN, "un|Unsigned Long|4|7||",
                                            "s|Short|2|0||" }));
    // Showing the item also puts the binding on the variable itself. It comes from the device
    // data, looked up by the qualified name "db1.n", and not from the project's database file.
    QCOMPARE(fixture.database(QStringLiteral("db1"))->findData(QStringLiteral("n"))->ioBinding(), BoundN);
    // The last row becomes the current and selected one after filling. Tests that depend on the
    // selection have to clear or set it first.
    QCOMPARE(table->currentRow(), 3);
    QCOMPARE(table->selectedRows(), QList<int>{ 3 });
    // Filling the cells counts as a change of the project.
    QVERIFY(fixture.modified());
    QCOMPARE(table->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);

    fixture.show({ "db1", "g1" });
    QCOMPARE(rowTexts(table), QStringList{ "u|Unsigned Long|4|0||" });

    // A group without variables, the project item and a read-only item.
    fixture.show({ "db2", "g3" });
    QCOMPARE(table->rowCount(), 0);
    // The fills above have set the flag. Clearing it here lets the check below prove that showing
    // the project item does not set it.
    fixture.project->setModified(false);
    fixture.show({});
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!fixture.modified());
    fixture.show({ "System database", "sys" });
    QCOMPARE(rtdbtest::rowNames(table), QStringList{ "clock" });
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
}

// Expected rows and columns count from 0, so the message for row 4 says "5 row". An empty message
// means that the check passes, and the -1 values beside it are then not compared.
void TestRtdbTable::checkRows_data()
{
    QTest::addColumn<QStringList>("item");
    QTest::addColumn<QList<CellEdit>>("edits");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    // db1 shows a, n, un, s; db2's variable "a" is of another database.
    QTest::newRow("unchanged") << QStringList{ "db1" } << QList<CellEdit>{} << "" << -1 << -1;
    // Writing only the description brings the fifth row into being while its name stays empty.
    QTest::newRow("new row without a name") << QStringList{ "db1" } << QList<CellEdit>{ { 4, 4, "x" } }
                                            << "Name field is invalid in 5 row. Please check!" << 4 << 0;
    QTest::newRow("name with a space") << QStringList{ "db1" } << QList<CellEdit>{ { 1, 0, "n 2" } }
                                       << "Name field is invalid in 2 row. Please check!" << 1 << 0;
    // Rows 0 and 2 now share the name, and the later one is reported.
    QTest::newRow("same name twice") << QStringList{ "db1" } << QList<CellEdit>{ { 2, 0, "a" } }
                                     << "Data:a already exist in 3 row. Please check!" << 2 << 0;
    // "deep" is not among the rows shown for db1. The name must still be refused, because a
    // qualified name holds only database and variable and could not tell the two apart.
    QTest::newRow("name of a variable in a group below")
            << QStringList{ "db1" } << QList<CellEdit>{ { 0, 0, "deep" } }
            << "Data:deep already exist in 1 row. Please check!" << 0 << 0;
    // Here the table shows only g1, and "un" lies directly in db1 above it. The test thus covers
    // the whole database, upwards as well as downwards.
    QTest::newRow("name of a variable in a sibling group")
            << QStringList{ "db1", "g1" } << QList<CellEdit>{ { 0, 0, "un" } }
            << "Data:un already exist in 1 row. Please check!" << 0 << 0;
    QTest::newRow("name of another database's variable")
            << QStringList{ "db2" } << QList<CellEdit>{ { 0, 0, "un" } } << "" << -1 << -1;
    QTest::newRow("bit length 8") << QStringList{ "db1" } << QList<CellEdit>{ { 0, 2, "8" } }
                                  << "Length field is invalid in 1 row. Please check!" << 0 << 2;
    // Read as a number, "010" could pass for a length, so it is the spelling that is refused.
    QTest::newRow("string length with a leading zero") << QStringList{ "db2" } << QList<CellEdit>{ { 0, 2, "010" } }
                                                       << "Length field is invalid in 1 row. Please check!" << 0 << 2;
    // The type is set before the value, so the value is judged as a Char. 0x80 is 128, one more
    // than the 127 a signed byte holds.
    QTest::newRow("char 0x80") << QStringList{ "db1" } << QList<CellEdit>{ { 1, 1, "Char" }, { 1, 3, "0x80" } }
                               << "Initial value field is invalid in 2 row. Please check!" << 1 << 3;
    QTest::newRow("empty value of a number") << QStringList{ "db1" } << QList<CellEdit>{ { 3, 3, "" } }
                                             << "Initial value field is invalid in 4 row. Please check!" << 3 << 3;
    // The type column is tested by display name, so a text that merely looks like a type is
    // refused, and the type cell is the one reported.
    QTest::newRow("type without a display name") << QStringList{ "db1" } << QList<CellEdit>{ { 0, 1, "Int" } }
                                                 << "Type field is invalid in 1 row. Please check!" << 0 << 1;
}

void TestRtdbTable::checkRows()
{
    QFETCH(QStringList, item);
    QFETCH(QList<CellEdit>, edits);
    QFETCH(QString, message);
    QFETCH(int, row);
    QFETCH(int, column);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    fixture.show(item);
    applyEdits(fixture.table(), edits);
    // Moves the current cell to the IO column, which no case expects to fail. The comparison of
    // the current column below can then hold only if checkRows() itself moved there.
    fixture.table()->setCurrentCell(0, 5);

    int failedRow = -1;
    int failedColumn = -1;
    QString failedMessage;
    // The check returns true exactly when there is nothing to report. On failure the text goes out
    // twice, through the pointer and in a message box, and both are compared.
    QCOMPARE(fixture.table()->checkRows(&failedRow, &failedColumn, &failedMessage), message.isEmpty());
    QCOMPARE(failedMessage, message);
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    if (!message.isEmpty()) {
        QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
        QCOMPARE(failedRow, row);
        QCOMPARE(failedColumn, column);
        QCOMPARE(fixture.table()->currentRow(), row);
        QCOMPARE(fixture.table()->currentColumn(), column);
    }
}

// "refusal" is the message expected while typing, "leaving" the one expected on moving to db2. An
// empty "leaving" means that the move succeeds. Mode 0 runs the steps directly; any other mode
// runs them while the window is shown in that mode.
void TestRtdbTable::typingIntoCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<QString>("leaving");
    QTest::addColumn<int>("mode");

    // db1 shows a (bit), n (long), un (ulong), s (short).
    QTest::newRow("letters for a short") << 3 << 3 << "abc" << QString() << "abc"
                                         << "Initial value field is invalid in 4 row. Please check!" << 0;
    // 0x100000000 is 2 to the power of 32, one more than the largest value that fits the four
    // bytes of a Long. The cell keeps the text all the same, and only leaving the database refuses
    // it.
    QTest::newRow("value above the range") << 1 << 3 << "0x100000000" << QString() << "0x100000000"
                                           << "Initial value field is invalid in 2 row. Please check!" << 0;
    QTest::newRow("name with a space") << 1 << 0 << "n 2" << QString() << "n 2"
                                       << "Name field is invalid in 2 row. Please check!" << 0;
    QTest::newRow("bit length 8") << 0 << 2 << "81" << QString() << "81"
                                  << "Length field is invalid in 1 row. Please check!" << 0;
    QTest::newRow("valid value") << 3 << 3 << "-12" << QString() << "-12" << QString() << 0;
    QTest::newRow("description") << 2 << 4 << "any text" << QString() << "any text" << QString() << 0;
    // One key gives one refusal. The cell keeps its valid "4", so leaving the database raises no
    // message.
    QTest::newRow("fixed length") << 1 << 2 << "8" << "Length of Long is always 4." << "4" << QString() << 0;
    QTest::newRow("io") << 0 << 5 << "x" << "IO is set in the binding dialog: double-click the cell." << ""
                        << QString() << 0;
    // While the window picks a variable a double-click picks it instead of
    // opening the binding dialog; typed values are kept and checked alike.
    QTest::newRow("io in a pick") << 0 << 5 << "x" << "IO can't be changed while a variable is picked." << ""
                                  << QString() << 3;
    QTest::newRow("letters for a short in a pick") << 3 << 3 << "abc" << QString() << "abc"
                                                   << "Initial value field is invalid in 4 row. Please check!" << 3;
}

// Keys typed into a cell's editor stay in the cell as typed, and leaving
// the database refuses a text that breaks a rule; a cell that takes no
// typing says why, once per key, and keeps its text.
void TestRtdbTable::typingIntoCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, keys);
    QFETCH(QString, refusal);
    QFETCH(QString, cellText);
    QFETCH(QString, leaving);
    QFETCH(int, mode);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    // The checks in this lambda return from the lambda only. After a failure the rest of the test
    // function still runs, though the failure stays recorded.
    const auto typeAndLeave = [&] {
        QTreeWidgetItem *db1 = fixture.show({ "db1" });
        DataTable *table = fixture.table();
        QVERIFY(showActive(fixture.window.get()));
        // The table starts editing on a click, not on a key.
        typeIntoCell(table, row, column, true, keys);
        // Waits while events are handled, since the typed text need not have reached the cell when
        // the call above returns.
        QTRY_COMPARE(table->cellText(row, column), cellText);
        QCOMPARE(fixture.gui->texts(), oncePerKey(refusal, keys));
        for (const ShownMessage &shown : std::as_const(fixture.gui->shown)) {
            QCOMPARE(shown.title, QStringLiteral("Error"));
            QCOMPARE(shown.icon, QMessageBox::Warning);
        }

        // Drops the messages of the typing, so that the next comparison sees only what leaving the
        // database brings.
        fixture.gui->shown.clear();
        fixture.show({ "db2" });
        QCOMPARE(fixture.gui->texts(), leaving.isEmpty() ? QStringList() : QStringList{ leaving });
        if (!leaving.isEmpty()) {
            // The tree returns to db1 only from the event loop, hence the waiting comparison. The
            // refused text must still be in the cell then, so that the user can correct it.
            QTRY_COMPARE(fixture.tree()->currentItem(), db1);
            QCOMPARE(table->cellText(row, column), cellText);
        }
        // In a pick the window runs as a dialog inside show(mode), and hiding it lets that call
        // return.
        fixture.window->hide();
    };
    if (mode == 0) {
        typeAndLeave();
        return;
    }
    // Without this flag a handler that was never called would let the case pass with nothing
    // checked.
    bool ran = false;
    // The handler must be in place before show(), which runs it. Capturing by reference is fine
    // here, because show() returns while the locals still exist.
    fixture.onNextDialog<RtdbManager>([&](RtdbManager *) {
        ran = true;
        typeAndLeave();
    });
    fixture.window->show(mode);
    QVERIFY(ran);
    QCOMPARE(fixture.window->mode(), mode);
}

void TestRtdbTable::failedCheckPutsThePreviousItemBack()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    QTreeWidgetItem *db1 = fixture.show({ "db1" });
    fixture.table()->addData();
    fixture.show({ "db2" });
    QCOMPARE(fixture.gui->texts(), QStringList{ "Name field is invalid in 5 row. Please check!" });
    // The table keeps its rows and item; the tree goes back once the
    // tree's own change is over.
    QCOMPARE(fixture.table()->treeItem(), db1);
    QCOMPARE(fixture.table()->rowCount(), 5);
    QTRY_COMPARE(fixture.tree()->currentItem(), db1);
    // Going back must not fill the table again from the model, which would drop the unstored fifth
    // row. Nor may it test the rows a second time, hence the single message.
    QCOMPARE(fixture.table()->rowCount(), 5);
    QCOMPARE(fixture.gui->shown.size(), 1);
    // Besides the missing fifth variable, the order tells that nothing was stored: a store would
    // have put [g1] ahead of "a".
    QCOMPARE(rtdbtest::childTexts(fixture.database(QStringLiteral("db1"))),
             (QStringList{ "a:bit", "[g1]", "n:long", "un:ulong", "s:short" }));
}

// Leaving an item stores its rows by deleting the variables and making new ones. An RtdbData
// pointer taken before that is dangling afterwards, so the test looks each variable up again by
// name.
void TestRtdbTable::storeReplacesTheVariables()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    QVERIFY(fixture.addDevices());
    DataTable *table = fixture.table();
    fixture.show({ "db1" });
    // Row 4 lies past the end and is added first. Only its name is set, so it is stored with the
    // default type, length and value: "added" becomes a bit of length 1.
    applyEdits(table, { { 1, 4, "counter" }, { 3, 1, "Char" }, { 3, 2, "1" }, { 4, 0, "added" } });
    fixture.show({ "db2" });

    // The old variables are gone at once, the rows follow the groups.
    RtdbDatabase *db1 = fixture.database(QStringLiteral("db1"));
    QCOMPARE(rtdbtest::childTexts(db1), (QStringList{ "[g1]", "a:bit", "n:long", "un:ulong", "s:char", "added:bit" }));
    QCOMPARE(db1->findData(QStringLiteral("n"))->description(), QStringLiteral("counter"));
    // The variable is a new object, but its qualified name is unchanged, so it has its binding
    // again.
    QCOMPARE(db1->findData(QStringLiteral("n"))->ioBinding(), BoundN);
    QCOMPARE(db1->findData(QStringLiteral("added"))->ioBinding(), QString());

    // The file takes the stored rows.
    fixture.window->saveProject(fixture.project);
    const QByteArray file = fixture.readFile(QStringLiteral("rtdb.xml"));
    QVERIFY(file.contains("</datagroup>\n        <data name=\"a\""));
    QVERIFY(file.contains("<data name=\"s\" type=\"char\" length=\"1\" init=\"0\" description=\"\"/>"));
    QVERIFY(file.contains("<data name=\"added\" type=\"bit\" length=\"1\" init=\"0\" description=\"\"/>"));
    // Bindings belong to the device data, so the file of the databases names neither them nor a
    // link.
    QVERIFY(!file.contains("ioBinding") && !file.contains("L1"));

    // A read-only item is never stored.
    const QStringList system = rtdbtest::childTexts(SystemDatabase::instance()->findDatabase(QStringLiteral("sys")));
    fixture.show({ "System database", "sys" });
    // The edit triggers only keep the user from editing; setting the text from code still changes
    // the cell. Leaving the item must then discard the change, not store it.
    rtdbtest::setCell(table, 0, 0, QStringLiteral("renamed"));
    fixture.show({ "db1" });
    QCOMPARE(rtdbtest::childTexts(SystemDatabase::instance()->findDatabase(QStringLiteral("sys"))), system);
}

void TestRtdbTable::addsRows()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    DataTable *table = fixture.table();
    fixture.show({ "db2", "g3" });
    fixture.project->setModified(false);
    fixture.window->action(RtdbManager::AddData)->trigger();
    QCOMPARE(rowTexts(table), QStringList{ "|Bit|1|0||" });
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(fixture.modified());
    // Without a name the row would fail the test on leaving, and the table would stay at g3
    // instead of moving on.
    rtdbtest::setCell(table, 0, 0, QStringLiteral("named"));

    // Nothing is added where no variables belong.
    fixture.show({});
    // Calls the method itself, not the window's action, so the refusal has to come from the table.
    table->addData();
    fixture.show({ "System database", "sys" });
    table->addData();
    QCOMPARE(rtdbtest::rowNames(table), QStringList{ "clock" });
}

void TestRtdbTable::batchAdds_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("message");

    // Both ends of the range count: 1 to 3 adds three rows, and 0 to 0 adds the single row temp0.
    // A start above the end gives an empty range and no message.
    QTest::newRow("1 to 3") << "1" << "3" << "Short" << QStringList{ "s|Short|2|0||", "temp1|Short|2|5|d|",
                                                                      "temp2|Short|2|5|d|", "temp3|Short|2|5|d|" }
                            << "";
    QTest::newRow("3 to 1 adds nothing") << "3" << "1" << "Short" << QStringList{ "s|Short|2|0||" } << "";
    // The dialog offers "Double Float" where the table shows "Double", so the chosen text must be
    // translated and not copied into the cell.
    QTest::newRow("double float") << "0" << "0" << "Double Float" << QStringList{ "s|Short|2|0||", "temp0|Double|8|5|d|" }
                                  << "";
    // 1 to 10001 makes 10001 rows, just one over the limit. The whole batch is refused and not cut
    // to size.
    QTest::newRow("too many at once") << "1" << "10001" << "Bit" << QStringList{ "s|Short|2|0||" }
                                      << "At most 10000 data can be added at once. Please check!";
}

void TestRtdbTable::batchAdds()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, type);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    DataTable *table = fixture.table();
    fixture.show({ "db1" });
    // Goes from the last but one row up to row 0, so a removal never shifts a row still to come.
    // Of a, n, un and s only s is left.
    for (int row = table->rowCount() - 2; row >= 0; --row)
        table->removeRow(row);
    fixture.project->setModified(false);

    // The answer has to be set up first, because the dialog opens and closes within trigger().
    answerBatch(fixture, QStringLiteral("temp"), start, end, type);
    fixture.window->action(RtdbManager::BatchAddData)->trigger();
    QCOMPARE(rowTexts(table), rows);
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    // Accepting the dialog marks the project as changed even when the range is empty, as for 3 to
    // 1. Only the refused batch leaves the flag alone.
    QCOMPARE(fixture.modified(), message.isEmpty());

    // A cancelled dialog adds nothing.
    fixture.project->setModified(false);
    fixture.cancelNextDialog();
    table->batchAddData();
    QCOMPARE(rowTexts(table), rows);
    QVERIFY(!fixture.modified());
}

void TestRtdbTable::deletesSelectedRows()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    DataTable *table = fixture.table();
    fixture.show({ "db1" });
    // Showing db1 selected its last row, and with a selection the menu would also offer "Delete
    // data".
    table->clearSelection();
    // The menu is put together on this signal, so emitting it by hand gives the current entries
    // without opening the menu.
    emit table->contextMenu()->aboutToShow();
    QCOMPARE(menuTexts(table->contextMenu()), (QStringList{ "New data", "Batch data" }));
    // Rows 0 and 2 of a, n, un, s.
    table->selectionModel()->select(table->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The rows come highest first, so deleting them in this order keeps the remaining numbers
    // valid: removing 2 and then 0 leaves n and s. In ascending order, removing 0 first would make
    // row 2 mean s.
    QCOMPARE(table->selectedRows(), (QList<int>{ 2, 0 }));
    emit table->contextMenu()->aboutToShow();
    QCOMPARE(menuTexts(table->contextMenu()), (QStringList{ "New data", "Delete data", "Batch data" }));

    fixture.project->setModified(false);
    fixture.gui->answer = QMessageBox::Cancel;
    table->deleteData();
    QCOMPARE(fixture.gui->texts(), QStringList{ "Are you sure to delete current data?" });
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Rtdb Manager"));
    QCOMPARE(table->rowCount(), 4);
    QVERIFY(!fixture.modified());

    fixture.gui->answer = QMessageBox::Ok;
    table->deleteData();
    QCOMPARE(rtdbtest::rowNames(table), (QStringList{ "n", "s" }));
    QVERIFY(fixture.modified());
    // The model loses them at the next store.
    QVERIFY(fixture.window->hasData(QStringLiteral("db1.a")));
    fixture.show({ "db2" });
    QVERIFY(!fixture.window->hasData(QStringLiteral("db1.a")));
    QVERIFY(!fixture.window->hasData(QStringLiteral("db1.un")));
}

void TestRtdbTable::typeChangeSetsFixedLength()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    DataTable *table = fixture.table();
    fixture.show({ "db2" });
    // The signal carries only the type, so the row whose length changes has to be the current one.
    table->setCurrentCell(0, 1);
    emit table->typeDelegate()->DataTypeChanged(3); // Short
    QCOMPARE(table->cellText(0, 2), QStringLiteral("2"));
    // A length that no fixed type has set here, so "stays" can be told apart from a reset to some
    // default.
    rtdbtest::setCell(table, 0, 2, QStringLiteral("12"));
    table->dataTypeChanged(9); // String: the length stays
    QCOMPARE(table->cellText(0, 2), QStringLiteral("12"));
    table->dataTypeChanged(8); // Double
    QCOMPARE(table->cellText(0, 2), QStringLiteral("8"));
}

void TestRtdbTable::typeFilter()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    RtdbManager *window = fixture.window.get();
    DataTable *table = fixture.table();
    fixture.show({ "db1" });
    // A valid row made before the filter goes on is stored first.
    applyEdits(table, { { 4, 0, "x" } });

    // Switching the filter on stores the rows just as leaving the item does, so the model knows
    // "x" although no other item was shown.
    window->filterSettingBox()->setChecked(true);
    QVERIFY(fixture.window->hasData(QStringLiteral("db1.x")));
    // No type box is checked yet, and a filter without types lets no variable through.
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(window->typeFilterBox(QStringLiteral("long"))->isEnabled());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);

    window->checkTypeFilter(QStringLiteral("long"));
    QCOMPARE(rtdbtest::rowNames(table), QStringList{ "n" });
    window->typeFilterBox(QStringLiteral("long"))->setChecked(false);
    window->checkTypeFilter(QStringLiteral("ulong"));
    QCOMPARE(rtdbtest::rowNames(table), QStringList{ "un" });
    window->checkTypeFilter(QStringLiteral("Bit")); // a display text is no keyword
    QCOMPARE(rtdbtest::rowNames(table), QStringList{ "un" });
    // The filter outlives the change of item: "u" in g1 is a ulong too and passes.
    fixture.show({ "db1", "g1" });
    QCOMPARE(rtdbtest::rowNames(table), QStringList{ "u" });
    fixture.show({ "db1" });

    // The filtered view is read-only: rows are neither added nor removed.
    for (RtdbManager::ActionIndex index : { RtdbManager::AddData, RtdbManager::DeleteData, RtdbManager::BatchAddData })
        QVERIFY(!window->action(index)->isEnabled());
    // The disabled actions are passed by here, so the methods must refuse by themselves. Selecting
    // all rows first gives deleteData() something to delete; no dialog and no question may appear.
    table->addData();
    table->batchAddData();
    table->selectAll();
    table->deleteData();
    QCOMPARE(rtdbtest::rowNames(table), QStringList{ "un" });
    QCOMPARE(fixture.dialogsRun, 0);
    QVERIFY(fixture.gui->shown.isEmpty());
    emit table->contextMenu()->aboutToShow();
    QVERIFY(table->contextMenu()->isEmpty());

    // Off again: every variable, the boxes cleared and disabled.
    window->filterSettingBox()->setChecked(false);
    // "x" is back as the last row, read from the model where switching the filter on had stored
    // it.
    QCOMPARE(rtdbtest::rowNames(table), (QStringList{ "a", "n", "un", "s", "x" }));
    QVERIFY(!window->typeFilterBox(QStringLiteral("ulong"))->isChecked());
    QVERIFY(!window->typeFilterBox(QStringLiteral("ulong"))->isEnabled());
    QVERIFY(window->action(RtdbManager::AddData)->isEnabled());
    QCOMPARE(table->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
}

void TestRtdbTable::filterKeepsRowsThatFailTheTest()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    fixture.show({ "db1" });
    fixture.table()->addData();
    fixture.window->filterSettingBox()->setChecked(true);
    QCOMPARE(fixture.gui->texts(), QStringList{ "Name field is invalid in 5 row. Please check!" });
    // The failed test switches the filter off again, so that the nameless row stays visible and
    // can be corrected.
    QVERIFY(!fixture.window->typeFilterOn());
    QCOMPARE(rtdbtest::rowNames(fixture.table()), (QStringList{ "a", "n", "un", "s", "" }));
    QCOMPARE(rtdbtest::childTexts(fixture.database(QStringLiteral("db1"))),
             (QStringList{ "a:bit", "[g1]", "n:long", "un:ulong", "s:short" }));
}

// "d1" and "d2" are the variables expected in the data of devices D1 and D2 afterwards. D1 starts
// with db1.n and other.x, D2 with none. The dialog's group is 5 in all cases.
void TestRtdbTable::binding_data()
{
    QTest::addColumn<int>("row"); // 0 is db1.a (unbound), 1 is db1.n (bound to L1/D1)
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QStringList>("d1");
    QTest::addColumn<QStringList>("d2");

    const QStringList d1{ "db1.n", "other.x" };
    QTest::newRow("unbound, no link") << 0 << "" << "" << "" << "" << d1 << QStringList{};
    QTest::newRow("unbound, bound now") << 0 << "L1" << "D2" << "200" << "L1;D2;DT;5;200;Cycle Read" << d1
                                        << QStringList{ "db1.a" };
    QTest::newRow("bound, link taken away") << 1 << "" << "" << "" << "" << QStringList{ "other.x" } << QStringList{};
    // Only group and address change, from 0 and 100 to 5 and 150. The device data keep their
    // number and order.
    QTest::newRow("bound, same device") << 1 << "L1" << "D1" << "150" << "L1;D1;DT;5;150;Cycle Read" << d1
                                        << QStringList{};
    // Moving to D2 must take the variable off D1, or it would be bound to two devices at once.
    QTest::newRow("bound, another device") << 1 << "L1" << "D2" << "7" << "L1;D2;DT;5;7;Cycle Read"
                                           << QStringList{ "other.x" } << QStringList{ "db1.n" };
}

void TestRtdbTable::binding()
{
    QFETCH(int, row);
    QFETCH(QString, link);
    QFETCH(QString, device);
    QFETCH(QString, address);
    QFETCH(QString, cell);
    QFETCH(QStringList, d1);
    QFETCH(QStringList, d2);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    QVERIFY(fixture.addDevices());
    DataTable *table = fixture.table();
    fixture.show({ "db1" });
    const QString qualified = QStringLiteral("db1.") + table->cellText(row, 0);

    answerBinding(fixture, link, device, QStringLiteral("5"), address, false);
    // Emitted by hand in place of a mouse click. The dialog is run and answered before this
    // returns, so the results can be compared at once.
    emit table->cellDoubleClicked(row, 5);
    QCOMPARE(fixture.dialogsRun, 1);
    QCOMPARE(table->cellText(row, 5), cell);
    // The device manager must agree with the cell. For a variable without a binding its text is
    // empty, which matches the empty cell.
    QCOMPARE(fixture.devices->findDataBinding(qualified).text(), cell);
    const auto boundNames = [&fixture](int deviceIndex) {
        QStringList names;
        DeviceObject *object = fixture.devices->root()->links().at(0)->devices().at(deviceIndex);
        for (const DeviceData *data : managersupport::childrenOfClass<DeviceData>(object))
            names.append(data->dataName);
        return names;
    };
    QCOMPARE(boundNames(0), d1);
    QCOMPARE(boundNames(1), d2);

    // A rejected dialog changes nothing, and only the IO column opens it.
    fixture.cancelNextDialog();
    emit table->cellDoubleClicked(row, 5);
    emit table->cellDoubleClicked(row, 0);
    // One dialog from the accepted binding and one from the cancelled one. A double-click on the
    // name column would have made it three.
    QCOMPARE(fixture.dialogsRun, 2);
    QCOMPARE(table->cellText(row, 5), cell);
}

void TestRtdbTable::bindingFollowsTheQualifiedName()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    QVERIFY(fixture.addDevices());
    DataTable *table = fixture.table();
    fixture.show({ "db1" });

    // Regrouping is asked of the device manager, which reports that this
    // driver cannot group.
    answerBinding(fixture, QStringLiteral("L2"), QStringLiteral("D3"), QStringLiteral("1"), QStringLiteral("9"), true);
    emit table->cellDoubleClicked(0, 5);
    // The binding is kept although the regrouping it asked for failed; the error is shown once and
    // takes nothing back.
    QCOMPARE(table->cellText(0, 5), QStringLiteral("L2;D3;DT;1;9;Cycle Read"));
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));

    // A renamed variable has no binding under its new name; the device
    // data keep the old one.
    rtdbtest::setCell(table, 1, 0, QStringLiteral("n2"));
    // Going away stores the new name, and coming back fills the rows again, which looks the
    // binding up under "db1.n2". The rows keep their order, so the variable is still in row 1.
    fixture.show({ "db2" });
    fixture.show({ "db1" });
    QCOMPARE(rowTexts(table).at(1), QStringLiteral("n2|Long|4|0x10||"));
    QCOMPARE(fixture.devices->findDataBinding(QStringLiteral("db1.n")).text(), BoundN);
    QCOMPARE(fixture.database(QStringLiteral("db1"))->findData(QStringLiteral("n2"))->ioBinding(), QString());
}

void TestRtdbTable::bindingWithoutDeviceManager()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    fixture.show({ "db1" });
    // No devices are added in this test, so "n", bound in the other tests, has an empty IO cell.
    QCOMPARE(fixture.table()->cellText(1, 5), QString());
    answerBinding(fixture, QStringLiteral("L1"), QStringLiteral("D1"), QStringLiteral("1"), QStringLiteral("1"), false);
    emit fixture.table()->cellDoubleClicked(1, 5);
    // Only the empty cell is pinned down here, not whether a dialog was run.
    QCOMPARE(fixture.table()->cellText(1, 5), QString());
}

// Provides main() with the application object that the widgets need. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestRtdbTable)
#include "tst_rtdbtable.moc"
