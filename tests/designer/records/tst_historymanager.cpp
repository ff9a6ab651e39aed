/*
 * Drives the history record manager: a tree of records, a table with the entries of the current
 * record, and the dialog for a record's own values. Selecting a record copies its entries into
 * table rows; moving to another item or closing the window checks the rows and stores them back,
 * or holds the user where the check fails. The tests therefore compare two states, rowTexts for
 * the table and entryTexts for the record. A record set must be open before records can be added,
 * which HistoryWindow takes care of. Messages, picks, dialog answers and the modified flag go
 * through the fixture.
 */
#include "historydialog.h"
#include "historymodel.h"
#include "historynodelist.h"
#include "historyrecordconfigdialog.h"
#include "managerfixture.h"
#include "panelmodelcatalog.h"

#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

#include <memory>

namespace {

// Creates a record straight in the window's record set, which becomes its parent, so a project has
// to be open first. The fixed values match what the dialog offers for a new record: period 1000,
// inner flash, 1 day, index interval 600, no automatic deletion, 2048 of free space.
HistoryRecord *addRecord(HistoryDialog &window, const QString &name, const QList<QStringList> &entries = {})
{
    auto *record = new HistoryRecord(window.recordSet(), name, QStringLiteral("1000"), QStringLiteral("flash"),
                                     QStringLiteral("1"), QStringLiteral("600"), 0, QStringLiteral("2048"));
    // An entry lists database, data name, mode, interval, change value, trigger variable, query
    // variable and description, the same order as the table's columns. Values missing at the end
    // become empty. The record owns the entries created here.
    for (const QStringList &e : entries)
        new HistoryData(e.value(0), e.value(1), e.value(2), e.value(3), e.value(4), e.value(5), e.value(6),
                        e.value(7), record);
    // The tree item is added separately from the record. recordItem looks records up among the
    // root's children, so without it no test could select this one.
    window.recordTree()->addRecordItem(record);
    return record;
}

// The index is the record's position in the tree, which is the order of adding. An index without a
// child gives null.
QTreeWidgetItem *recordItem(HistoryDialog &window, int index)
{
    return window.recordTree()->rootItem()->child(index);
}

// Gives the stored entries in the form rowTexts gives the table's rows, eight fields joined by
// "|". A difference between the two shows whether the table has been stored yet.
QStringList entryTexts(const HistoryRecord *record)
{
    QStringList texts;
    for (const HistoryData *entry : record->entries())
        texts.append(QStringList { entry->dbname, entry->dataname, entry->type, entry->periodvalue,
                                   entry->changevalue, entry->trigvarname, entry->queryvarname, entry->description }
                             .join(QLatin1Char('|')));
    return texts;
}

// Separators are actions as well and can be enabled, so they are left out to keep empty texts from
// the list.
QStringList enabledActions(QToolBar *toolBar)
{
    QStringList texts;
    for (const QAction *action : toolBar->actions()) {
        if (!action->isSeparator() && action->isEnabled())
            texts.append(action->text());
    }
    return texts;
}

// Looks for the caption "OK" and clicks it, so the dialog's checks run as they do for a user.
// Without such a button nothing happens.
void clickOk(QDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("OK"))
            button->click();
    }
}

// Answers the next record dialog: sets the given fields and presses OK.
void answerRecordDialog(ManagerFixture &fixture, const QStringList &fields)
{
    // The fields are captured by value because the handler runs after this function has returned.
    // Each pair is cut at its first "=", so "diskFreeEdit=" empties that field.
    fixture.onNextDialog<HistoryRecordConfigDialog>([fields](HistoryRecordConfigDialog *dialog) {
        for (const QString &pair : fields)
            setField(dialog, qPrintable(pair.section(QLatin1Char('='), 0, 0)), pair.section(QLatin1Char('='), 1));
        clickOk(dialog);
    });
}

// A window with an open, empty record set.
struct HistoryWindow {
    // Members are initialised before the constructor's body runs, so the window already exists
    // here. Creating the project gives it the record set that addRecord uses as a parent.
    explicit HistoryWindow(ManagerFixture &fixture) { window.createNewProject(fixture.project); }
    HistoryDialog window;
    HistoryNodeList *table() const { return window.dataTable(); }
    HistoryRecordTree *tree() const { return window.recordTree(); }
};

} // namespace

// The tests build their own fixture and window, so records don't carry over from one to another.
// The slots ending in _data fill the rows for the test of the same name.
class TestHistoryManager : public QObject
{
    Q_OBJECT

private slots:
    void managerInterface();
    void failedLoadLeavesNoRecordSet();
    void addsModifiesAndDeletesRecords();
    void recordDialogChecks_data();
    void recordDialogChecks();
    void recordDialogTyping_data();
    void recordDialogTyping();
    void storageCardOnlyWhereThePanelHasOne();
    void tableFollowsTheCurrentRecord();
    void tableCheck_data();
    void tableCheck();
    void failedCheckReturnsToThePreviousRecord();
    void closingStoresTheTable();
    void foreignEntriesDoNotHoldTheUser();
    void editedEntriesAloneAreChecked();
    void cellEditorsFollowTheSavingMode();
    void typedValuesAreKeptAndChecked_data();
    void typedValuesAreKeptAndChecked();
    void typingIntoCells_data();
    void typingIntoCells();
    void pickersFillCells();
    void deletesSelectedRows();
    void deleteDataRecordFollowsTheSelection();
    void menus();
};

// Follows a manager through the life of a project: nothing open, a new project, save, close and
// load.
void TestHistoryManager::managerInterface()
{
    ManagerFixture fixture;
    HistoryDialog window;
    QCOMPARE(window.name(), QStringLiteral("historyrecord_manager"));
    // Starting from a QObject makes the cast depend on the interface being declared to the
    // meta-object system. The expected address comes from static_cast, since the base may lie at
    // an offset within the object.
    QObject *object = &window;
    QCOMPARE(qobject_cast<QHmiHisDataRecordManager *>(object), static_cast<QHmiHisDataRecordManager *>(&window));
    // Before a project is opened there is no record set at all, and asking for the names has to
    // work all the same.
    QVERIFY(!window.recordSet());
    QVERIFY(window.recordNames().isEmpty());
    QVERIFY(!window.windowIcon().pixmap(16, 16).isNull());

    window.createNewProject(fixture.project);
    QVERIFY(window.recordSet());
    // A new project exists in memory alone; history.xml appears with the first save.
    QVERIFY(!QFile::exists(fixture.filePath(QStringLiteral("history.xml"))));
    addRecord(window, QStringLiteral("r1"), { { "db", "a", "period", "5", "", "", "", "first" }, { "db", "b", "change", "", "1" } });
    addRecord(window, QStringLiteral("r2"));
    QCOMPARE(window.recordNames(), (QStringList { "r1", "r2" }));
    // Each entry reads as "database.data(description)", and the brackets stay when the description
    // is empty.
    QCOMPARE(window.recordDataList(QStringLiteral("r1")), (QStringList { "db.a(first)", "db.b()" }));
    // Record names are compared with their case, so "R1" is unknown. An unknown record and a
    // record without entries give the same empty list.
    QVERIFY(window.recordDataList(QStringLiteral("R1")).isEmpty());
    QVERIFY(window.recordDataList(QStringLiteral("r2")).isEmpty());

    window.saveProject(fixture.project);
    QVERIFY(fixture.gui->shown.isEmpty());
    window.closeProject(fixture.project);
    // Closing drops the record set itself, not just its records, which takes the window back to
    // its first state.
    QVERIFY(!window.recordSet());
    QVERIFY(window.recordNames().isEmpty());
    QCOMPARE(window.recordTree()->rootItem()->childCount(), 0);

    // Loading reads the file back into the tree.
    window.loadProject(fixture.project);
    QCOMPARE(window.recordNames(), (QStringList { "r1", "r2" }));
    QCOMPARE(recordItem(window, 1)->text(0), QStringLiteral("r2"));
    // Opening, saving, closing and loading leave the project unmarked; the records here were added
    // directly and not by a command.
    QVERIFY(!fixture.modified());
}

// A file that can't be read must not be mistaken for an empty one, or the next save would
// overwrite it.
void TestHistoryManager::failedLoadLeavesNoRecordSet()
{
    ManagerFixture fixture;
    // The attribute x is not a known one. Column 38 in the message is the end of this element: 11
    // characters for the root tag and 27 for the element.
    QVERIFY(fixture.writeFile(QStringLiteral("history.xml"), "<zqhistory><historydb name=\"a\" x=\"1\"/></zqhistory>"));
    HistoryDialog window;
    window.loadProject(fixture.project);
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
    QCOMPARE(fixture.gui->shown.at(0).icon, QMessageBox::NoIcon);
    QCOMPARE(fixture.gui->shown.at(0).text,
             QStringLiteral("An error has occurred while reading the xml file %1 at line 1, column 38: Unexpected attribute <x>")
                     .arg(fixture.filePath(QStringLiteral("history.xml"))));
    // The result is no record set, not an empty or half-filled one. The steps below, adding and
    // saving, depend on that difference.
    QVERIFY(!window.recordSet());
    QCOMPARE(window.recordTree()->rootItem()->childCount(), 0);
    QVERIFY(window.recordNames().isEmpty());

    // Nothing can be added, and saving leaves the unreadable file alone.
    QVERIFY(enabledActions(window.toolBar()).isEmpty());
    window.recordTree()->addHistoryRecord();
    // The command was called directly, past the switched-off toolbar, and still has to stop before
    // its dialog.
    QCOMPARE(fixture.dialogsRun, 0);
    window.saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("history.xml")),
             QByteArray("<zqhistory><historydb name=\"a\" x=\"1\"/></zqhistory>"));

    // A failed save is reported.
    fixture.gui->shown.clear();
    fixture.project->setProjectPath(fixture.filePath(QStringLiteral("gone")));
    // With a new project there is a record set again, so this save does try to write and fails on
    // the missing folder "gone".
    window.createNewProject(fixture.project);
    window.saveProject(fixture.project);
    QCOMPARE(fixture.gui->texts(),
             QStringList { QStringLiteral("Can't write file: %1/gone/history.xml: No such file or directory")
                                   .arg(fixture.dir.path()) });
}

// Takes one record through add, modify and delete by way of the tree, answering the dialogs that
// open.
void TestHistoryManager::addsModifiesAndDeletesRecords()
{
    ManagerFixture fixture;
    HistoryWindow w(fixture);
    addRecord(w.window, QStringLiteral("first"));
    w.tree()->setCurrentItem(w.tree()->rootItem());

    // Location and index interval are not listed, so the record keeps the dialog's "flash" and
    // 600. Emptying the free space is allowed and is stored as an empty text.
    answerRecordDialog(fixture, { "nameEdit=Boiler", "periodEdit=250", "daysEdit=2.5", "diskFreeEdit=" });
    w.tree()->addHistoryRecord();
    QVERIFY(fixture.modified());
    QCOMPARE(w.window.recordNames(), (QStringList { "first", "Boiler" }));
    // This pointer is kept for the rest of the test: modifying has to change this very object, and
    // deleting has to destroy it.
    HistoryRecord *boiler = w.window.recordSet()->findRecord(QStringLiteral("Boiler"));
    QCOMPARE((QStringList { boiler->period, boiler->path, boiler->remaindays, boiler->indexperiod,
                            QString::number(boiler->autodelete), boiler->diskfreespace }),
             (QStringList { "250", "flash", "2.5", "600", "0", "" }));
    // A new record becomes the current item, so the table is ready for its entries.
    QCOMPARE(w.tree()->currentItem(), recordItem(w.window, 1));

    // Modifying changes the values and the item, not the entries.
    new HistoryData(QStringLiteral("db"), QStringLiteral("x"), QStringLiteral("change"), {}, QStringLiteral("1"), {}, {}, {}, boiler);
    fixture.project->setModified(false);
    // The handler also checks that the dialog starts with the record's values before it changes
    // the name and the check box.
    fixture.onNextDialog<HistoryRecordConfigDialog>([](HistoryRecordConfigDialog *dialog) {
        QCOMPARE(fieldText(dialog, "nameEdit"), QStringLiteral("Boiler"));
        QCOMPARE(fieldText(dialog, "periodEdit"), QStringLiteral("250"));
        setField(dialog, "nameEdit", QStringLiteral("Boiler2"));
        field<QCheckBox>(dialog, "autoDeleteBox")->setChecked(true);
        clickOk(dialog);
    });
    // Double-clicking is the way in to modifying. Emitting the signal needs no visible window.
    emit w.tree()->itemDoubleClicked(recordItem(w.window, 1), 0);
    QVERIFY(fixture.modified());
    QCOMPARE(recordItem(w.window, 1)->text(0), QStringLiteral("Boiler2"));
    QCOMPARE(boiler->name, QStringLiteral("Boiler2"));
    // The check box is stored as a number, 1 for set; the record added above had 0.
    QCOMPARE(boiler->autodelete, 1);
    QCOMPARE(boiler->entries().size(), 1);

    // The root opens no dialog.
    w.tree()->setCurrentItem(w.tree()->rootItem());
    const int runs = fixture.dialogsRun;
    emit w.tree()->itemDoubleClicked(w.tree()->rootItem(), 0);
    QCOMPARE(fixture.dialogsRun, runs);

    // Deleting asks first; edits of the deleted record's rows are dropped
    // without a check.
    w.tree()->setCurrentItem(recordItem(w.window, 1));
    // A new timed row has neither names nor an interval, so the check would refuse it if the
    // record were simply left.
    w.table()->addPeriodRecord();
    fixture.project->setModified(false);
    fixture.gui->answer = QMessageBox::Cancel;
    w.tree()->deleteHistoryRecord();
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("History Record Manager"));
    QCOMPARE(fixture.gui->shown.at(0).text, QStringLiteral("Are you sure to delete current history record?"));
    QCOMPARE(w.window.recordNames().size(), 2);
    QVERIFY(!fixture.modified());
    fixture.gui->shown.clear();
    fixture.gui->answer = QMessageBox::Ok;
    // The guarded pointer turns null on destruction, so the test can tell that the record is gone
    // without touching it.
    QPointer<HistoryRecord> deleted = boiler;
    w.tree()->deleteHistoryRecord();
    // The question is the one message shown. A complaint about the incomplete row would appear
    // here as a second text.
    QCOMPARE(fixture.gui->texts(), QStringList { "Are you sure to delete current history record?" });
    QVERIFY(deleted.isNull());
    QCOMPARE(w.window.recordNames(), QStringList { "first" });
    QVERIFY(fixture.modified());
    // The table must show whatever item the tree has moved to, with nothing left of the deleted
    // record.
    QCOMPARE(w.table()->shownItem(), static_cast<QTreeWidgetItem *>(w.tree()->currentItem()));
    QCOMPARE(w.table()->rowCount(), 0);
}

// With modify set, the dialog opens on the record "Own", otherwise on a new one; "Other" exists
// beside it in both cases. Empty title and message mean that OK accepts.
void TestHistoryManager::recordDialogChecks_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");

    QTest::newRow("new record") << false << QStringList { "nameEdit=Tank" } << QString() << QString();
    QTest::newRow("keeps its own name") << true << QStringList {} << QString() << QString();
    // A clash of names is reported under "History record manager", while the field checks use
    // "History record config". The title is a column of its own for this reason.
    QTest::newRow("name of another record") << true << QStringList { "nameEdit=Other" }
                                             << "History record manager" << "History record name already exist!";
    QTest::newRow("name differs in case") << false << QStringList { "nameEdit=other" } << QString() << QString();
    QTest::newRow("empty name") << false << QStringList {} << "History record config" << "History name can't be null!";
    QTest::newRow("empty period") << false << QStringList { "nameEdit=Tank", "periodEdit=" }
                                  << "History record config" << "Period can't be null";
    QTest::newRow("empty days") << false << QStringList { "nameEdit=Tank", "daysEdit=" }
                                << "History record config" << "File saving days can't be null";
    QTest::newRow("empty index interval") << false << QStringList { "nameEdit=Tank", "indexEdit=" }
                                          << "History record config" << "Index interval can't be null";
    // The free space may be empty, unlike period, days and index interval. Once something is
    // entered, the rule for whole numbers applies to it too, as the -4096 row shows.
    QTest::newRow("empty disk free space") << false << QStringList { "nameEdit=Tank", "diskFreeEdit=" } << QString() << QString();
    QTest::newRow("whole number of days, one-letter name") << false << QStringList { "nameEdit=T", "daysEdit=3" } << QString() << QString();
    // Days may have decimals, so they follow a rule of their own. A 0 before the point is fine
    // when it is the whole part, as in 0.25, but not in front of another digit, as in 05.5.
    const QString daysRule = QStringLiteral(
            " is invalid (a number above 0, without a leading 0 before a whole number), Please setting!");
    QTest::newRow("days with a leading zero") << false << QStringList { "nameEdit=Tank", "daysEdit=05.5" }
                                              << "History record config" << "File saving days 05.5" + daysRule;
    QTest::newRow("days with two points") << false << QStringList { "nameEdit=Tank", "daysEdit=1.2.3" }
                                          << "History record config" << "File saving days 1.2.3" + daysRule;
    QTest::newRow("days with a decimal comma") << false << QStringList { "nameEdit=Tank", "daysEdit=1,5" }
                                               << "History record config" << "File saving days 1,5" + daysRule;
    // Well formed but refused, because the value has to lie above 0.
    QTest::newRow("no days") << false << QStringList { "nameEdit=Tank", "daysEdit=0.0" }
                             << "History record config" << "File saving days 0.0" + daysRule;
    QTest::newRow("days below one") << false << QStringList { "nameEdit=Tank", "daysEdit=0.25" } << QString() << QString();
    // A trailing point with no digits behind it is accepted, so "2." counts as a number.
    QTest::newRow("days with a trailing point") << false << QStringList { "nameEdit=Tank", "daysEdit=2." } << QString() << QString();
    // Period, index interval and free space share this rule. The message puts the field's name and
    // the text as typed in front of it.
    const QString wholeRule = QStringLiteral(" is invalid (a whole number from 1 up, without a leading 0), Please setting!");
    QTest::newRow("negative period") << false << QStringList { "nameEdit=Tank", "periodEdit=-5" }
                                     << "History record config" << "Period -5" + wholeRule;
    QTest::newRow("period with a leading zero") << false << QStringList { "nameEdit=Tank", "periodEdit=0250" }
                                                << "History record config" << "Period 0250" + wholeRule;
    QTest::newRow("no period") << false << QStringList { "nameEdit=Tank", "periodEdit=0" }
                               << "History record config" << "Period 0" + wholeRule;
    QTest::newRow("period with a unit") << false << QStringList { "nameEdit=Tank", "periodEdit=5ms" }
                                        << "History record config" << "Period 5ms" + wholeRule;
    QTest::newRow("index interval with a point") << false << QStringList { "nameEdit=Tank", "indexEdit=6.5" }
                                                 << "History record config" << "Index interval 6.5" + wholeRule;
    QTest::newRow("negative disk free space") << false << QStringList { "nameEdit=Tank", "diskFreeEdit=-4096" }
                                              << "History record config" << "Disk free space -4096" + wholeRule;
}

// Opens the dialog without running it, sets the row's fields, clicks OK and compares result and
// message.
void TestHistoryManager::recordDialogChecks()
{
    QFETCH(bool, modify);
    QFETCH(QStringList, fields);
    QFETCH(QString, title);
    QFETCH(QString, message);

    ManagerFixture fixture;
    HistoryWindow w(fixture);
    HistoryRecord *own = addRecord(w.window, QStringLiteral("Own"));
    addRecord(w.window, QStringLiteral("Other"));
    // The window is passed along because the check for a taken name needs the records it holds. A
    // null record stands for a new one.
    HistoryRecordConfigDialog dialog(nullptr, modify ? own : nullptr, &w.window);
    if (!modify) {
        // The preset values matter to the rows: a row that sets just the name passes because the
        // other fields are already valid.
        QCOMPARE((QStringList { fieldText(&dialog, "nameEdit"), fieldText(&dialog, "periodEdit"), fieldText(&dialog, "daysEdit"),
                                fieldText(&dialog, "indexEdit"), fieldText(&dialog, "diskFreeEdit") }),
                 (QStringList { "", "1000", "1", "600", "2048" }));
    }
    for (const QString &pair : std::as_const(fields))
        setField(&dialog, qPrintable(pair.section(QLatin1Char('='), 0, 0)), pair.section(QLatin1Char('='), 1));
    clickOk(&dialog);
    // A refused dialog isn't closed, and its result is still the initial value, which equals
    // Rejected.
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty())
        QCOMPARE(fixture.gui->shown.at(0).title, title);
}

// The text column holds what is left in the field after typing. The name field drops keys, while
// the number fields take whatever comes.
void TestHistoryManager::recordDialogTyping_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *name, const char *fieldName, const char *keys, const char *text) {
        QTest::newRow(name) << QString::fromLatin1(fieldName) << QString::fromLatin1(keys) << QString::fromLatin1(text);
    };
    // The name field stops at 16 characters, so the seventeenth key, "q", has no effect.
    row("name of 17 characters", "nameEdit", "abcdefghijklmnopq", "abcdefghijklmnop");
    row("name with digits and underscores", "nameEdit", "T1_a", "T1_a");
    // A name can't begin with a digit. The refused key is simply dropped and the following keys
    // are taken, leaving "Tank".
    row("name starting with a digit", "nameEdit", "1Tank", "Tank");
    row("name starting with an underscore", "nameEdit", "_Tank", "Tank");
    // The numbers keep every key typed, a sign, a point, a leading 0 and a
    // letter alike; OK refuses what is not valid.
    row("period with leading zero", "periodEdit", "0250", "0250");
    row("negative period", "periodEdit", "-5", "-5");
    row("period with letters", "periodEdit", "5ms", "5ms");
    row("period with an exponent", "periodEdit", "1e3", "1e3");
    row("index interval with a point", "indexEdit", "6.5", "6.5");
    row("days with decimals", "daysEdit", "2.25", "2.25");
    row("days below one", "daysEdit", "0.5", "0.5");
    // Days keep what is typed ("05.5" no longer turns into 0.5); OK
    // refuses what is not valid.
    row("days with two zeros", "daysEdit", "00.5", "00.5");
    row("days with a leading zero", "daysEdit", "05.5", "05.5");
    row("days with a decimal comma", "daysEdit", "1,5", "1,5");
    row("days with letters", "daysEdit", "1a", "1a");
    row("disk free space", "diskFreeEdit", "-4096", "-4096");
}

void TestHistoryManager::recordDialogTyping()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    ManagerFixture fixture;
    // No parent, record or window is needed here, since OK is not pressed and no name has to be
    // looked up.
    HistoryRecordConfigDialog dialog(nullptr, nullptr, nullptr);
    QCOMPARE(typed(field<QLineEdit>(&dialog, qPrintable(fieldName)), keys), text);
}

// The external card is offered as a location just for panel models that have one. A record that
// already names the card keeps it until the user chooses something else.
void TestHistoryManager::storageCardOnlyWhereThePanelHasOne()
{
    ManagerFixture fixture;
    PanelModelInfo withCard;
    withCard.name = QStringLiteral("ZQ-1070");
    withCard.has_cfcard = true;
    PanelModelInfo without;
    without.name = QStringLiteral("ZQ-430");
    // The catalogue is a global list. It is replaced by two models for this test and put back at
    // the end, so the test does not depend on the models it normally holds.
    const QList<PanelModelInfo> savedCatalog = panelModelCatalog;
    panelModelCatalog = { withCard, without };

    HistoryWindow w(fixture);
    HistoryRecord *record = addRecord(w.window, QStringLiteral("r"));
    record->path = QStringLiteral("cfcard");
    // Lists the entries of the location box followed by "@" and the current index, so one
    // comparison covers what is offered and what is chosen. The const_cast is needed because field
    // takes a dialog that isn't const.
    const auto entries = [](const HistoryRecordConfigDialog &dialog) {
        QStringList texts;
        auto *box = field<QComboBox>(const_cast<HistoryRecordConfigDialog *>(&dialog), "locationBox");
        for (int i = 0; i < box->count(); ++i)
            texts.append(box->itemText(i));
        return texts.join(QLatin1Char(',')) + QStringLiteral(" @%1").arg(box->currentIndex());
    };

    fixture.project->setHmiType(QStringLiteral("ZQ-1070"));
    {
        // The record's "cfcard" selects the second entry, index 1, while the new record below
        // starts at index 0, the inner flash.
        HistoryRecordConfigDialog dialog(nullptr, record, &w.window);
        QCOMPARE(entries(dialog), QStringLiteral("Inner flash,External storage card @1"));
        QCOMPARE(dialog.pathKeyword(), QStringLiteral("cfcard"));
        HistoryRecordConfigDialog fresh(nullptr, nullptr, &w.window);
        QCOMPARE(entries(fresh), QStringLiteral("Inner flash,External storage card @0"));
        QCOMPARE(fresh.pathKeyword(), QStringLiteral("flash"));
    }
    // A model without a card and a model the catalogue does not know are treated alike.
    for (const char *model : { "ZQ-430", "not in the catalogue" }) {
        fixture.project->setHmiType(QLatin1String(model));
        HistoryRecordConfigDialog dialog(nullptr, record, &w.window);
        // "cfcard" has no entry in the list, so nothing is selected and the index is -1.
        // pathKeyword still returns the stored value, so looking at the record and pressing OK
        // would not move it to the flash.
        QCOMPARE(entries(dialog), QStringLiteral("Inner flash @-1"));
        QCOMPARE(dialog.pathKeyword(), QStringLiteral("cfcard"));
        // A deliberate choice takes over from the stored value.
        field<QComboBox>(&dialog, "locationBox")->setCurrentIndex(0);
        QCOMPARE(dialog.pathKeyword(), QStringLiteral("flash"));
    }
    panelModelCatalog = savedCatalog;
}

// Walks from record to record and watches the table, the toolbar and the stored entries. The table
// is a copy; the record changes when the item is left.
void TestHistoryManager::tableFollowsTheCurrentRecord()
{
    ManagerFixture fixture;
    HistoryWindow w(fixture);
    // One entry for each of the three saving modes, and one whose mode is unknown.
    addRecord(w.window, QStringLiteral("full"),
              { { "db", "a", "period", "5", "", "", "", "d1" }, { "db", "b", "change", "", "0.5" },
                { "db", "c", "vartrigger", "", "", "db.t", "db.q" }, { "db", "d", "odd" } });
    addRecord(w.window, QStringLiteral("empty"));
    // Cleared here so that the check after show proves that opening the window does not mark the
    // project.
    fixture.project->setModified(false);

    // show() starts at the root, with only "Add history record" enabled.
    fixture.cancelNextDialog();
    w.window.show(0);
    QCOMPARE(w.tree()->currentItem(), static_cast<QTreeWidgetItem *>(w.tree()->rootItem()));
    QCOMPARE(enabledActions(w.window.toolBar()), QStringList { "Add history record" });
    QCOMPARE(w.table()->rowCount(), 0);
    QVERIFY(!fixture.modified());

    // A record with entries fills the table, its last row current, and
    // marks the project; an unknown saving mode keeps its text.
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    QCOMPARE(rowTexts(w.table()), (QStringList { "db|a|period|5||||d1", "db|b|change||0.5|||", "db|c|vartrigger|||db.t|db.q|",
                                                 "db|d|odd|||||" }));
    // Filling the table leaves the last row current and selected, which is also why "Delete data
    // record" is enabled straight away.
    QCOMPARE(w.table()->currentRow(), 3);
    QVERIFY(w.table()->selectionModel()->isRowSelected(3, QModelIndex()));
    QVERIFY(fixture.modified());
    // Seven actions with entries against six for the empty record below; the difference is "Delete
    // data record".
    QCOMPARE(enabledActions(w.window.toolBar()).size(), 7);

    // Moving on stores the rows: the unknown mode survives unchanged.
    w.tree()->setCurrentItem(recordItem(w.window, 1));
    QCOMPARE(entryTexts(w.window.recordSet()->findRecord(QStringLiteral("full"))).last(), QStringLiteral("db|d|odd|||||"));
    QCOMPARE(w.table()->rowCount(), 0);
    QVERIFY(!enabledActions(w.window.toolBar()).contains(QStringLiteral("Delete data record")));
    QCOMPARE(enabledActions(w.window.toolBar()).size(), 6);

    // New rows carry their mode only.
    fixture.project->setModified(false);
    // Rows are appended in the order of these calls, and the last one becomes current.
    w.table()->addVartriggerRecord();
    w.table()->addChangeRecord();
    w.table()->addPeriodRecord();
    QCOMPARE(rowTexts(w.table()), (QStringList { "||vartrigger|||||", "||change|||||", "||period|||||" }));
    QCOMPARE(w.table()->currentRow(), 2);
    QVERIFY(fixture.modified());

    // The root shows nothing and takes no rows.
    w.table()->setItem(0, 0, new QTableWidgetItem(QStringLiteral("db")));
    // A trigger row needs database, data name and trigger variable, columns 0, 1 and 5. With these
    // three filled, row 0 passes the check when the record is left.
    w.table()->setItem(0, 1, new QTableWidgetItem(QStringLiteral("x")));
    w.table()->setItem(0, 5, new QTableWidgetItem(QStringLiteral("db.t")));
    // The two incomplete rows go from the bottom up, so that removing one does not shift the
    // other.
    w.table()->removeRow(2);
    w.table()->removeRow(1);
    w.tree()->setCurrentItem(w.tree()->rootItem());
    // Leaving for the root stores the rows just as leaving for another record does.
    QCOMPARE(w.window.recordDataList(QStringLiteral("empty")), QStringList { "db.x()" });
    w.table()->addPeriodRecord();
    QCOMPARE(w.table()->rowCount(), 0);
}

// Each row gives a record's entries, the message and the cell where the check must stop. Row and
// column count from 0 while the message counts from 1, and both are ignored when no message is
// expected.
void TestHistoryManager::tableCheck_data()
{
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    using Rows = QList<QStringList>;
    // An entry with an unknown mode needs its two names and nothing more, so the last row passes
    // without any value.
    QTest::newRow("complete rows") << Rows { { "db", "a", "period", "5" }, { "db", "b", "change", "", "1" },
                                             { "db", "c", "vartrigger", "", "", "db.t" }, { "db", "d", "odd" } }
                                   << QString() << 0 << 0;
    QTest::newRow("only the field of the row's mode") << Rows { { "db", "a", "change", "", "1.5", "" } } << QString() << 0 << 0;
    // The interval is missing too, but the database name is checked first and a single fault is
    // reported.
    QTest::newRow("empty new row") << Rows { { "", "", "period" } }
                                   << "Database name field is invalid in 1 row. Please check!" << 0 << 0;
    QTest::newRow("data name") << Rows { { "db", "a", "period", "1" }, { "db", "", "period", "1" } }
                               << "Data name field is invalid in 2 row. Please check!" << 1 << 1;
    // Interval and change value are filled in but don't help: a trigger row is judged by its
    // trigger variable alone.
    QTest::newRow("trigger variable") << Rows { { "db", "a", "vartrigger", "1", "1", "" } }
                                      << "Trigger variable is empty in 1 row. Please check!" << 0 << 5;
    QTest::newRow("interval") << Rows { { "db", "a", "period", "", "1", "x" } }
                              << "Timed saving interval is empty in 1 row. Please check!" << 0 << 3;
    QTest::newRow("change value") << Rows { { "db", "a", "change", "1", "" } }
                                  << "Data change Value is empty in 1 row. Please check!" << 0 << 4;
    // Database and data name together are the key, whatever the mode. The later of the two rows is
    // the one reported.
    QTest::newRow("same data twice, other modes") << Rows { { "db", "a", "period", "1" }, { "db", "a", "change", "", "2" } }
                                                  << "Data:db.a already exist in 2 row. Please check!" << 1 << 0;
}

void TestHistoryManager::tableCheck()
{
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, message);
    QFETCH(int, row);
    QFETCH(int, column);

    ManagerFixture fixture;
    HistoryWindow w(fixture);
    // Selecting the record copies the entries into the table, and the check reads them from there.
    addRecord(w.window, QStringLiteral("r"), rows);
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    int failedRow = -1;
    int failedColumn = -1;
    QString failure;
    // Called directly, the check covers rows nobody has edited. Leaving a record is milder, as
    // foreignEntriesDoNotHoldTheUser shows.
    QCOMPARE(w.table()->checkHistoryData(failedRow, failedColumn, failure), message.isEmpty());
    QCOMPARE(failure, message);
    // The check shows the message itself as well as handing it back, so a caller must not show it
    // a second time.
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty()) {
        QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("History record manager"));
        QCOMPARE(failedRow, row);
        QCOMPARE(failedColumn, column);
        // The cell at fault becomes current, which takes the user to the place to mend.
        QCOMPARE(w.table()->currentRow(), row);
        QCOMPARE(w.table()->currentColumn(), column);
    }
}

// A failed check when changing records must bring the user back with the table untouched and the
// record still as it was.
void TestHistoryManager::failedCheckReturnsToThePreviousRecord()
{
    ManagerFixture fixture;
    HistoryWindow w(fixture);
    HistoryRecord *first = addRecord(w.window, QStringLiteral("first"), { { "db", "a", "period", "5" } });
    addRecord(w.window, QStringLiteral("second"), { { "db", "z", "period", "1" } });
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    w.table()->addPeriodRecord();
    // The new row gets a database but no data name, so the check stops at row 2, data name.
    w.table()->item(1, 0)->setText(QStringLiteral("db"));

    w.tree()->setCurrentItem(recordItem(w.window, 1));
    QCOMPARE(fixture.gui->texts(), QStringList { "Data name field is invalid in 2 row. Please check!" });
    // The return to the first record may come after the change signal has been handled, so the
    // comparison waits while events are processed.
    QTRY_COMPARE(w.tree()->currentItem(), recordItem(w.window, 0));
    QCOMPARE(w.table()->shownItem(), static_cast<QTreeWidgetItem *>(recordItem(w.window, 0)));
    // The incomplete row is still in the table, so nothing typed is lost, while the record below
    // still has its one stored entry.
    QCOMPARE(rowTexts(w.table()), (QStringList { "db|a|period|5||||", "db||period|||||" }));
    QCOMPARE(entryTexts(first), QStringList { "db|a|period|5||||" });
    // Going back to the first record must not start the check again, so one message is all there
    // is.
    QCOMPARE(fixture.gui->shown.size(), 1);
}

void TestHistoryManager::closingStoresTheTable()
{
    ManagerFixture fixture;
    // Takes away the fixture's dialog runner. The window is shown for real here, because the test
    // is about closing it by key, request and button.
    managersupport::setDialogRunner({});
    HistoryWindow w(fixture);
    HistoryRecord *record = addRecord(w.window, QStringLiteral("r"));
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    // A change row with all its fields empty, which is enough to make closing fail.
    w.table()->addChangeRecord();
    w.window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));

    // An incomplete table keeps the window open, for Escape, the close
    // request and the Close button alike.
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QVERIFY(w.window.isVisible());
    // close() returns false when the window refuses the close request.
    QVERIFY(!w.window.close());
    for (QPushButton *button : w.window.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Close"))
            button->click();
    }
    QVERIFY(w.window.isVisible());
    // One message for each of the three attempts. A route that checked twice, or not at all, would
    // change the count.
    QCOMPARE(fixture.gui->shown.size(), 3);
    QVERIFY(record->entries().isEmpty());

    // Completed, Escape closes it and the entries are stored.
    w.table()->item(0, 0)->setText(QStringLiteral("db"));
    // Database, data name and change value, columns 0, 1 and 4, are what a change row needs. The
    // description in column 7 is optional and just shows up in the stored text.
    w.table()->item(0, 1)->setText(QStringLiteral("x"));
    w.table()->item(0, 4)->setText(QStringLiteral("2.5"));
    w.table()->item(0, 7)->setText(QStringLiteral("level"));
    QTest::keyClick(&w.window, Qt::Key_Escape);
    QVERIFY(!w.window.isVisible());
    // The entries are stored by the closing itself; no other record was selected in between.
    QCOMPARE(w.window.recordDataList(QStringLiteral("r")), QStringList { "db.x(level)" });
    QCOMPARE(entryTexts(record), QStringList { "db|x|change||2.5|||level" });
}

// Entries read from a file the designer did not write may fail the check
// (here a timed entry without its interval). Moving to another record
// checks nothing that was not changed; closing says what is wrong and
// closes. The entries stay as they were read. Once a row is edited the
// check holds again.
void TestHistoryManager::foreignEntriesDoNotHoldTheUser()
{
    ManagerFixture fixture;
    managersupport::setDialogRunner({});
    HistoryWindow w(fixture);
    // The interval is empty in the entry itself, so the row fails the check without anybody having
    // touched it.
    HistoryRecord *first = addRecord(w.window, QStringLiteral("first"), { { "db", "a", "period", "" } });
    addRecord(w.window, QStringLiteral("second"), { { "db", "z", "period", "1" } });
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    w.window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));

    w.tree()->setCurrentItem(recordItem(w.window, 1));
    // A return to the former record could be waiting in the event queue. Processing events lets it
    // happen now, so that the comparison below would notice it.
    QCoreApplication::processEvents();
    QCOMPARE(w.table()->shownItem(), static_cast<QTreeWidgetItem *>(recordItem(w.window, 1)));
    QVERIFY(fixture.gui->shown.isEmpty());
    w.tree()->setCurrentItem(recordItem(w.window, 0));

    QTest::keyClick(&w.window, Qt::Key_Escape);
    // Closing does mention the fault, but it is a notice: the window goes all the same.
    QCOMPARE(fixture.gui->texts(), QStringList { "Timed saving interval is empty in 1 row. Please check!" });
    QVERIFY(!w.window.isVisible());
    QCOMPARE(entryTexts(first), QStringList { "db|a|period|||||" });

    // Edited, the entry must be mended before the window goes.
    fixture.gui->shown.clear();
    w.window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // Changing the description alone makes the row an edited one, and its missing interval now
    // counts.
    w.table()->item(0, 7)->setText(QStringLiteral("edited"));
    QVERIFY(!w.window.close());
    QVERIFY(w.window.isVisible());
    QCOMPARE(fixture.gui->texts(), QStringList { "Timed saving interval is empty in 1 row. Please check!" });
    // The refused close stored nothing, so even the harmless new description has not reached the
    // record.
    QCOMPARE(entryTexts(first), QStringList { "db|a|period|||||" });
    // hide() sends no close request, so the window goes away without another check.
    w.window.hide();
}

// Beside an entry that fails the check as it was read, editing another
// entry lets the user move on and close: the failing entry is kept as read.
// An edited entry that repeats the key of one as read is refused.
void TestHistoryManager::editedEntriesAloneAreChecked()
{
    ManagerFixture fixture;
    managersupport::setDialogRunner({});
    HistoryWindow w(fixture);
    // The first entry fails for lack of an interval, the second is complete. The test edits one or
    // the other.
    HistoryRecord *first = addRecord(w.window, QStringLiteral("first"),
                                     { { "db", "a", "period", "" }, { "db", "b", "period", "1" } });
    addRecord(w.window, QStringLiteral("second"), { { "db", "z", "period", "1" } });
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    w.window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));

    w.table()->item(1, 7)->setText(QStringLiteral("edited"));
    w.tree()->setCurrentItem(recordItem(w.window, 1));
    QCoreApplication::processEvents();
    QCOMPARE(w.table()->shownItem(), static_cast<QTreeWidgetItem *>(recordItem(w.window, 1)));
    QVERIFY(fixture.gui->shown.isEmpty());
    // Both rows are stored: the edited one with its new description, and the failing one exactly
    // as it was read.
    QCOMPARE(entryTexts(first), (QStringList { "db|a|period|||||", "db|b|period|1||||edited" }));

    w.tree()->setCurrentItem(recordItem(w.window, 0));
    w.table()->item(1, 7)->setText(QStringLiteral("again"));
    QTest::keyClick(&w.window, Qt::Key_Escape);
    // The message is about row 1, which was not edited, so it does not keep the window open. The
    // edit in row 2 is stored.
    QCOMPARE(fixture.gui->texts(), QStringList { "Timed saving interval is empty in 1 row. Please check!" });
    QVERIFY(!w.window.isVisible());
    QCOMPARE(entryTexts(first), (QStringList { "db|a|period|||||", "db|b|period|1||||again" }));

    // An edited row taking the key of a row as read is refused, even when
    // that row comes after it.
    fixture.gui->shown.clear();
    w.window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // Going to the other record and back fills the table from the stored entries, so the edits
    // below start from rows as read.
    w.tree()->setCurrentItem(recordItem(w.window, 1));
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    // Row 0 turns from "db.a" into "db.b", the key of row 1. Its interval is filled in too, so
    // that the repeated key is the one fault left.
    w.table()->item(0, 1)->setText(QStringLiteral("b"));
    w.table()->item(0, 3)->setText(QStringLiteral("2"));
    QVERIFY(!w.window.close());
    // The message names row 1, the edited one, although row 2 comes later and holds the same key.
    QCOMPARE(fixture.gui->texts(), QStringList { "Data:db.b already exist in 1 row. Please check!" });
    QCOMPARE(entryTexts(first), (QStringList { "db|a|period|||||", "db|b|period|1||||again" }));
    w.window.hide();
}

// Asks each column's delegate for an editor, row by row, to see which cells can be typed into, and
// then writes through one of them.
void TestHistoryManager::cellEditorsFollowTheSavingMode()
{
    ManagerFixture fixture;
    HistoryWindow w(fixture);
    addRecord(w.window, QStringLiteral("r"),
              { { "db", "a", "period" }, { "db", "b", "change" }, { "db", "c", "vartrigger" }, { "db", "d", "odd" } });
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    HistoryNodeList *table = w.table();

    // Per row (period, change, vartrigger, odd), per column 0 to 6: e
    // editable, r read-only, d disabled.
    const QStringList expected { "rrreddr", "rrrdedr", "rrrddrr", "rrrdddr" };
    // In a timed row, "rrreddr", column 3 can be edited while 4 and 5 are disabled. In a change
    // row column 4 takes that part. A trigger row has column 5 read-only instead of disabled,
    // because its variable is picked and not typed.
    for (int row = 0; row < 4; ++row) {
        QString states;
        for (int column = 0; column <= HistoryNodeList::QueryColumn; ++column) {
            QAbstractItemDelegate *delegate = table->itemDelegateForColumn(column);
            // The delegate is called directly, without opening the cell in the view, so the editor
            // belongs to this loop and is deleted below.
            QWidget *editor = delegate->createEditor(table->viewport(), QStyleOptionViewItem(), table->model()->index(row, column));
            auto *edit = qobject_cast<QLineEdit *>(editor);
            QVERIFY(edit);
            QCOMPARE(edit->minimumSize(), QSize(10, 10));
            // Disabled is tested first, so an editor that is both disabled and read-only counts as
            // "d".
            states += !edit->isEnabled() ? QLatin1Char('d') : edit->isReadOnly() ? QLatin1Char('r') : QLatin1Char('e');
            delete editor;
        }
        QCOMPARE(states, expected.at(row));
    }
    // The description has no delegate of its own and is edited by the table's default one.
    QVERIFY(!table->itemDelegateForColumn(HistoryNodeList::DescriptionColumn));

    // An editor writes back only a changed text.
    QAbstractItemDelegate *delegate = table->itemDelegateForColumn(HistoryNodeList::ChangeColumn);
    const QModelIndex index = table->model()->index(1, HistoryNodeList::ChangeColumn);
    auto *editor = static_cast<QLineEdit *>(delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index));
    delegate->setEditorData(editor, index);
    QCOMPARE(editor->text(), QString());
    // What is typed stays, as typed; the check refuses it (below).
    QCOMPARE(typed(editor, QStringLiteral("1.5e3x,")), QStringLiteral("1.5e3x,"));
    fixture.project->setModified(false);
    // The cell is still empty and the editor is not, so this call writes the text and marks the
    // project. The same call below finds both texts equal and leaves the flag alone.
    delegate->setModelData(editor, table->model(), index);
    QCOMPARE(table->item(1, HistoryNodeList::ChangeColumn)->text(), QStringLiteral("1.5e3x,"));
    QVERIFY(fixture.modified());
    fixture.project->setModified(false);
    delegate->setModelData(editor, table->model(), index);
    QVERIFY(!fixture.modified());
    delete editor;
}

// Each row types keys into the cell that belongs to the mode and gives the message of the check,
// empty where the value is valid.
void TestHistoryManager::typedValuesAreKeptAndChecked_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");

    const QString period = QStringLiteral("period");
    const QString change = QStringLiteral("change");
    const QString badInterval = QStringLiteral("Timed saving interval is invalid in 1 row. Please check!");
    const QString badChange = QStringLiteral("Data change Value is invalid in 1 row. Please check!");
    QTest::newRow("decimal interval") << period << "1500" << QString();
    QTest::newRow("hexadecimal interval with x") << period << "0x1aF" << QString();
    // A leading 0 is enough to mark a hexadecimal interval, with or without an x. "FF" without it
    // is refused.
    QTest::newRow("hexadecimal interval without x") << period << "0FF" << QString();
    QTest::newRow("hexadecimal digits without zero") << period << "FF" << badInterval;
    QTest::newRow("negative interval") << period << "-5" << badInterval;
    QTest::newRow("interval with a point") << period << "1.5" << badInterval;
    // A change value may be negative and may have a point or an exponent, none of which an
    // interval allows.
    QTest::newRow("change value") << change << "-0.25" << QString();
    QTest::newRow("change value with exponent") << change << "1.5e3" << QString();
    QTest::newRow("change value with letters") << change << "1.5e3x" << badChange;
    // A comma is refused both as decimal sign and as group separator.
    QTest::newRow("change value with a decimal comma") << change << "1,5" << badChange;
    QTest::newRow("change value with a group separator") << change << "1,000" << badChange;
    QTest::newRow("lone minus") << change << "-" << badChange;
}

// What is typed into an interval or a change value stays in its cell as
// typed; the check refuses a value that breaks its rule, pointing at it.
void TestHistoryManager::typedValuesAreKeptAndChecked()
{
    QFETCH(QString, mode);
    QFETCH(QString, keys);
    QFETCH(QString, message);

    ManagerFixture fixture;
    HistoryWindow w(fixture);
    const bool timed = mode == QLatin1String("period");
    // The entry has names and mode but no value, so the outcome rests on the typed text alone.
    addRecord(w.window, QStringLiteral("r"), { { "db", "a", mode } });
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    HistoryNodeList *table = w.table();
    // The mode decides which column is tested, the interval's or the change value's.
    const int column = timed ? HistoryNodeList::PeriodColumn : HistoryNodeList::ChangeColumn;
    QAbstractItemDelegate *delegate = table->itemDelegateForColumn(column);
    const QModelIndex index = table->model()->index(0, column);
    // The view did not open this editor and won't close it, so the unique_ptr removes it at the
    // end of the test, before the window goes.
    std::unique_ptr<QWidget> editor(delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index));
    QCOMPARE(typed(static_cast<QLineEdit *>(editor.get()), keys), keys);
    delegate->setModelData(editor.get(), table->model(), index);
    QCOMPARE(table->item(0, column)->text(), keys);

    // Moves the current cell away first. Otherwise the last comparison could not tell whether the
    // check had moved it to the faulty column.
    table->setCurrentCell(0, HistoryNodeList::DescriptionColumn);
    int failedRow = -1;
    int failedColumn = -1;
    QString failure;
    QCOMPARE(table->checkHistoryData(failedRow, failedColumn, failure), message.isEmpty());
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty()) {
        QCOMPARE(failedColumn, column);
        QCOMPARE(table->currentColumn(), column);
    }
}

// Each row names a cell, the keys, the message and the text the cell ends up with. editorOpen
// tells whether typing starts in an open editor or on the closed cell; both have to behave alike.
void TestHistoryManager::typingIntoCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editorOpen");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("cellText");

    // Rows: period "db.a", change "db.b", vartrigger "db.c".
    const auto picked = [](const char *heading) {
        return QStringLiteral("%1 is picked from the real-time database: double-click the cell.")
                .arg(QLatin1String(heading));
    };
    const QString type = QStringLiteral("Type is set when the record is added and can't be changed.");
    QTest::newRow("type") << 0 << 2 << false << "change" << type << "period";
    QTest::newRow("type, its editor open") << 1 << 2 << true << "period" << type << "change";
    QTest::newRow("database name") << 0 << 0 << false << "x" << picked("Database name") << "db";
    QTest::newRow("data name, its editor open") << 0 << 1 << true << "x" << picked("Data name") << "a";
    QTest::newRow("query variable") << 1 << 6 << false << "q" << picked("Query variable") << "";
    QTest::newRow("trigger variable") << 2 << 5 << false << "t" << picked("Trigger Variable") << "db.t";
    // The message names the mode of the row, so the same column answers differently in a period
    // and in a change record.
    QTest::newRow("interval of a change record")
            << 1 << 3 << false << "5" << "Timed Saving Interval is not used by a change record." << "";
    QTest::newRow("change value of a timed record, its editor open")
            << 0 << 4 << true << "5" << "Data Change Value is not used by a period record." << "";
    QTest::newRow("trigger of a timed record")
            << 0 << 5 << false << "t" << "Trigger Variable is not used by a period record." << "";
    // "0x1G" breaks the rule for an interval, yet the cell takes it: typing is not filtered, and
    // the check has not run yet.
    QTest::newRow("interval of a timed record") << 0 << 3 << false << "0x1G" << QString() << "0x1G";
    QTest::newRow("change value, its editor open") << 1 << 4 << true << "abc" << QString() << "abc";
    QTest::newRow("description") << 2 << 7 << false << "any text" << QString() << "any text";
}

// Keys typed into a cell go into it as typed; a cell that takes no typing
// says why, once per key, and keeps its text.
void TestHistoryManager::typingIntoCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, editorOpen);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, cellText);

    ManagerFixture fixture;
    HistoryWindow w(fixture);
    // The rows stand in the order the data slot counts on: 0 timed, 1 by change, 2 by trigger.
    // Each carries the value its mode needs.
    addRecord(w.window, QStringLiteral("r"),
              { { "db", "a", "period", "1" }, { "db", "b", "change", "", "2" }, { "db", "c", "vartrigger", "", "", "db.t" } });
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    HistoryNodeList *table = w.table();
    // Key events reach the cell only while the window is active, so the test stops here if it
    // can't be activated.
    QVERIFY(showActive(&w.window));
    typeIntoCell(table, row, column, editorOpen, keys);
    // An open editor may hand its text to the cell a little later, hence the waiting comparison.
    QTRY_COMPARE(table->item(row, column)->text(), cellText);
    // One message is expected per key pressed, so typing "change" into the mode cell has to give
    // six.
    QCOMPARE(fixture.gui->texts(), oncePerKey(message, keys));
    for (const ShownMessage &shown : std::as_const(fixture.gui->shown)) {
        QCOMPARE(shown.title, QStringLiteral("History record manager"));
        QCOMPARE(shown.icon, QMessageBox::Warning);
    }
    w.window.hide();
}

// Double clicks on the name and variable cells ask the real-time database for an item, and the
// fixture's queue supplies the answers.
void TestHistoryManager::pickersFillCells()
{
    ManagerFixture fixture;
    HistoryWindow w(fixture);
    addRecord(w.window, QStringLiteral("r"), { { "old", "name", "period", "1" }, { "db", "b", "vartrigger", "", "", "keep" } });
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    HistoryNodeList *table = w.table();

    fixture.project->setModified(false);
    fixture.rtdb.queuePick(QStringLiteral("plant.level.raw"));
    // The click is on the data name, but the pick replaces both names, split at the first dot into
    // "plant" and "level.raw".
    emit table->cellDoubleClicked(0, 1);
    QCOMPARE(rowTexts(table).at(0), QStringLiteral("plant|level.raw|period|1||||"));
    QVERIFY(fixture.modified());

    // The trigger cell picks only in a row of that mode; a cancelled or
    // empty pick changes nothing, but the project is marked all the same.
    fixture.project->setModified(false);
    emit table->cellDoubleClicked(0, 5);
    QVERIFY(fixture.modified());
    // Still the one picker call from before: a timed row has no use for a trigger variable, so the
    // double click did not open the picker.
    QCOMPARE(fixture.rtdb.modes.size(), 1);
    fixture.rtdb.queueCancel();
    emit table->cellDoubleClicked(1, 5);
    // An empty pick differs from a cancelled one, since the picker was accepted, but it must not
    // empty the two names.
    fixture.rtdb.queuePick(QString());
    emit table->cellDoubleClicked(1, 0);
    QCOMPARE(rowTexts(table).at(1), QStringLiteral("db|b|vartrigger|||keep||"));
    fixture.rtdb.queuePick(QStringLiteral("plant.trigger"));
    emit table->cellDoubleClicked(1, 5);
    fixture.rtdb.queuePick(QStringLiteral("plant.query"));
    emit table->cellDoubleClicked(1, 6);
    // No pick is queued for the description, and none is asked for; the mode list below has no
    // sixth entry.
    emit table->cellDoubleClicked(1, 7);
    QCOMPARE(rowTexts(table).at(1), QStringLiteral("db|b|vartrigger|||plant.trigger|plant.query|"));
    // Five calls in all: the first pick, the cancelled one, the empty one, the trigger and the
    // query variable.
    QCOMPARE(fixture.rtdb.modes, (QList<int> { 3, 3, 3, 3, 3 }));
    QCOMPARE(fixture.rtdb.pendingPicks(), 0);

    // Without a real-time database manager nothing is picked.
    QHmiProject::m_rtdbManager = nullptr;
    // A second window, created after the manager pointer has been cleared, so it can't hold on to
    // the old one.
    HistoryWindow bare(fixture);
    addRecord(bare.window, QStringLiteral("r"), { { "db", "a", "period", "1" } });
    bare.tree()->setCurrentItem(recordItem(bare.window, 0));
    fixture.project->setModified(false);
    emit bare.table()->cellDoubleClicked(0, 0);
    // The project is marked even though no picker could open, in line with the cancelled picks
    // above.
    QVERIFY(fixture.modified());
    QCOMPARE(rowTexts(bare.table()).at(0), QStringLiteral("db|a|period|1||||"));
}

// Deletes two rows that are not neighbours, which goes wrong if the row numbers are not kept right
// during the removal.
void TestHistoryManager::deletesSelectedRows()
{
    ManagerFixture fixture;
    HistoryWindow w(fixture);
    QList<QStringList> rows;
    for (int i = 1; i <= 5; ++i)
        rows.append({ "db", QString::number(i), "period", "1" });
    addRecord(w.window, QStringLiteral("r"), rows);
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    HistoryNodeList *table = w.table();
    // Filling the table has selected the last row. It is cleared so that exactly the two rows
    // chosen below are deleted.
    table->clearSelection();
    table->selectRow(1);
    // Adds row 3 to the selection; a second selectRow could replace the first instead.
    table->selectionModel()->select(table->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);

    fixture.project->setModified(false);
    fixture.gui->answer = QMessageBox::Cancel;
    table->deleteData();
    QCOMPARE(fixture.gui->shown.at(0).text, QStringLiteral("Are you sure to delete current record?"));
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("History record manager"));
    QCOMPARE(table->rowCount(), 5);
    QVERIFY(!fixture.modified());

    fixture.gui->answer = QMessageBox::Ok;
    table->deleteData();
    // Rows 1 and 3 hold "2" and "4". If row 1 went first without any correction, "5" would have
    // moved up to row 3 and been deleted in place of "4".
    QCOMPARE(rowTexts(table), (QStringList { "db|1|period|1||||", "db|3|period|1||||", "db|5|period|1||||" }));
    QVERIFY(fixture.modified());

    fixture.gui->shown.clear();
    table->clearSelection();
    // With nothing selected there is no question to answer and no row is removed.
    table->deleteData();
    QVERIFY(fixture.gui->shown.isEmpty());
    QCOMPARE(table->rowCount(), 3);
}

// "Delete data record" follows the table's selection, not only the change
// of record.
void TestHistoryManager::deleteDataRecordFollowsTheSelection()
{
    ManagerFixture fixture;
    HistoryWindow w(fixture);
    addRecord(w.window, QStringLiteral("full"), { { "db", "a", "period", "1" }, { "db", "b", "period", "1" } });
    addRecord(w.window, QStringLiteral("empty"));
    HistoryNodeList *table = w.table();
    // Reads the toolbar afresh at each call, so it reports the state after the latest change of
    // selection.
    const auto deleteEnabled = [&] { return enabledActions(w.window.toolBar()).contains(QStringLiteral("Delete data record")); };

    // A record with entries selects its last row.
    w.tree()->setCurrentItem(recordItem(w.window, 0));
    QVERIFY(deleteEnabled());
    table->clearSelection();
    QVERIFY(!deleteEnabled());
    table->selectRow(0);
    QVERIFY(deleteEnabled());
    fixture.gui->answer = QMessageBox::Ok;
    table->deleteData();
    QCOMPARE(table->rowCount(), 1);
    // Whether a row is selected after the removal is left to the table. The action has to agree
    // with the selection, whichever it is.
    QCOMPARE(deleteEnabled(), !table->selectionModel()->selectedRows().isEmpty());
    table->clearSelection();
    QVERIFY(!deleteEnabled());
    // Making a cell current selects it as well, and that is enough to enable the action.
    table->setCurrentCell(0, HistoryNodeList::DescriptionColumn);
    QVERIFY(deleteEnabled());

    // A record without entries: nothing to delete until a row is added.
    w.tree()->setCurrentItem(recordItem(w.window, 1));
    QVERIFY(!deleteEnabled());
    table->addChangeRecord();
    // The added row is selected at once, so it can be deleted straight away.
    QVERIFY(deleteEnabled());
    table->clearSelection();
    QVERIFY(!deleteEnabled());

    // The root shows no record: a selection there enables nothing.
    table->selectRow(0);
    // The row is completed so that the check lets the user leave. With an incomplete row the tree
    // would go back to the record, and the root would not stay current.
    table->item(0, 0)->setText(QStringLiteral("db"));
    table->item(0, 1)->setText(QStringLiteral("x"));
    table->item(0, 4)->setText(QStringLiteral("1"));
    w.tree()->setCurrentItem(w.tree()->rootItem());
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(!deleteEnabled());
}

// Checks which commands the two context menus offer, depending on the current item, the point
// asked for and the table's selection.
void TestHistoryManager::menus()
{
    ManagerFixture fixture;
    HistoryWindow w(fixture);
    addRecord(w.window, QStringLiteral("r"), { { "db", "a", "period", "1" } });
    // The call without arguments shows the window and returns at once, unlike the manager's
    // show(int). Item positions are valid after the window has been laid out.
    w.window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    HistoryRecordTree *tree = w.tree();
    // The record's rectangle exists only while the root is open, so this comes before the points
    // are worked out.
    tree->expandAll();
    const QPoint rootPoint = tree->visualItemRect(tree->rootItem()).center();
    const QPoint recordPoint = tree->visualItemRect(recordItem(w.window, 0)).center();
    // Near the lower edge of the viewport, below the two items, so the point hits none of them.
    const QPoint emptyPoint(5, tree->viewport()->height() - 5);

    tree->setCurrentItem(tree->rootItem());
    tree->fillMenu(rootPoint);
    QCOMPARE(menuTexts(tree->contextMenu()), QStringList { "New history record" });
    tree->fillMenu(emptyPoint);
    QCOMPARE(menuTexts(tree->contextMenu()), QStringList { "New history record" });
    // The signal makes the menu fill itself without popping up. At the root there is no record to
    // add rows to, so it stays empty.
    emit w.table()->contextMenu()->aboutToShow();
    QVERIFY(menuTexts(w.table()->contextMenu()).isEmpty());

    tree->setCurrentItem(recordItem(w.window, 0));
    tree->fillMenu(recordPoint);
    QCOMPARE(menuTexts(tree->contextMenu()),
             (QStringList { "New history record", "Delete history record", "-", "Modify history record" }));
    // The record is still current, but the point lies on the root, so the commands for a record
    // are left out.
    tree->fillMenu(rootPoint);
    QCOMPARE(menuTexts(tree->contextMenu()), QStringList { "New history record" });

    emit w.table()->contextMenu()->aboutToShow();
    QCOMPARE(menuTexts(w.table()->contextMenu()),
             (QStringList { "Add variable trigger record", "Add data change record", "Add timed saving record", "Delete record" }));
    w.table()->clearSelection();
    emit w.table()->contextMenu()->aboutToShow();
    // Without a selection "Delete record" disappears and the three add commands remain.
    QCOMPARE(menuTexts(w.table()->contextMenu()).size(), 3);
}

// Defines main, so this test has to be linked as a program of its own. The moc file below supplies
// the meta-object code for the class declared in this source.
QTEST_MAIN(TestHistoryManager)
#include "tst_historymanager.moc"
