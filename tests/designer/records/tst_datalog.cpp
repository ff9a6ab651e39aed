/*
 * Drives the data log manager window, its tree, table and configuration dialogs, and compares what
 * they leave behind with expected text. Logs come from addLog or fillSample, from a file that
 * loadProject reads, or from the tree's commands while a scripted dialog answers them. describe
 * then turns tree and model into one line per log, so one comparison covers order, kind, values
 * and data items. The fixture holds the shared state: messages shown, dialogs run, the project's
 * modified flag and the queued database picks. Answers and picks have to be queued before the call
 * that asks for them.
 */
#include "datalogmodel.h"
#include "managerfixture.h"
#include "realtimedataconfigdialog.h"
#include "realtimedatarecorddialog.h"

#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// Puts a log under the tree's root without any dialog and without touching the project's modified
// flag. The values come in the order name, period, period variable, control variable, size,
// database name. The source is not assigned here, yet describe finds it filled in, so it comes
// with createLog and the kind.
RecordTreeItem *addLog(RealTimeDataRecordDialog &window, int kind, const QStringList &values,
                       const QStringList &data = {})
{
    RecordTreeItem *item = datalog::createLog(window.logHolder(), window.recordTree()->rootItem(), kind);
    RealTimeDataLog *log = item->log();
    // QStringList::value gives an empty string past the end of the list, so a short list such as {
    // "Log1" } is enough and leaves the remaining fields empty.
    log->name = values.value(0);
    log->period = values.value(1);
    log->period_var = values.value(2);
    log->control_var = values.value(3);
    log->size = values.value(4);
    log->dbname = values.value(5);
    // describe compares the item's text with the log's name, so the text has to be set along with
    // the name.
    item->setText(0, log->name);
    for (const QString &qualified : data) {
        // The log is the parent and owns the data item. Nothing here deletes it, and
        // datalog::logData finds it through the log.
        auto *logData = new RealTimeLogData(log);
        // Fills both parts in one call: "db1.t1" gives the database name "db1" and the data name
        // "t1".
        managersupport::splitQualifiedName(qualified, &logData->dbname, &logData->dataname);
    }
    return item;
}

// The logs as the tree shows them: kind, values, data items.
QStringList describe(RealTimeDataRecordDialog &window)
{
    QStringList lines;
    QTreeWidgetItem *root = window.recordTree()->rootItem();
    // The holder's list is read apart from the tree, so that the two can be checked against each
    // other, position by position.
    const QList<RealTimeDataLog *> logs = datalog::logs(window.logHolder());
    // A mismatch is added as an extra line instead of stopping here. The caller's comparison then
    // fails and prints this line together with the logs.
    if (root->childCount() != logs.size())
        lines.append(QStringLiteral("%1 items for %2 logs").arg(root->childCount()).arg(logs.size()));
    for (int i = 0; i < root->childCount(); ++i) {
        auto *item = static_cast<RecordTreeItem *>(root->child(i));
        const RealTimeDataLog *log = item->log();
        // value(i) gives null past the end, so a surplus item is reported and no entry out of
        // range is read. The test for a null log comes first because the last condition reads its
        // name.
        if (!log || log != logs.value(i) || item->text(0) != log->name) {
            lines.append(QStringLiteral("item %1 does not match").arg(i));
            continue;
        }
        QStringList data;
        for (const RealTimeLogData *logData : datalog::logData(log))
            data.append(logData->dbname + QLatin1Char('.') + logData->dataname);
        // Seven values joined by "|" follow the kind, then ": " and the data items joined by ";".
        // L1 of fillSample becomes "0 L1|1000|||100|rtdb|db1: ", and a log without data items ends
        // in the colon and blank.
        lines.append(QString::number(item->kind()) + QLatin1Char(' ')
                     + QStringList { log->name, log->period, log->period_var, log->control_var, log->size,
                                     log->source, log->dbname }
                               .join(QLatin1Char('|'))
                     + QLatin1String(": ") + data.join(QLatin1Char(';')));
    }
    return lines;
}

// Covers three shapes: a whole-database log with a period, a data log driven by variables with one
// data item, and a data log without data items. sampleFile is the written form of these same logs,
// so the two have to be changed together.
void fillSample(RealTimeDataRecordDialog &window)
{
    addLog(window, RecordTreeItem::DatabaseLog, { "L1", "1000", "", "", "100", "db1" });
    addLog(window, RecordTreeItem::DataLog, { "L2", "", "db1.p", "db1.c", "50" }, { "db1.t1" });
    addLog(window, RecordTreeItem::DataLog, { "L3", "5", "", "", "1" });
}

// Compared byte for byte with the saved file, so indentation, attribute order and the last line
// break all count. The dbname attribute appears on the whole-database log alone, and L3, having no
// data items, is a self-closing element.
const char sampleFile[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<datalog>\n"
        "    <log name=\"L1\" period=\"1000\" period_var=\"\" control_var=\"\" size=\"100\" source=\"rtdb\" dbname=\"db1\"/>\n"
        "    <log name=\"L2\" period=\"\" period_var=\"db1.p\" control_var=\"db1.c\" size=\"50\" source=\"rtdb_data\">\n"
        "        <data dbname=\"db1\" dataname=\"t1\"/>\n"
        "    </log>\n"
        "    <log name=\"L3\" period=\"5\" period_var=\"\" control_var=\"\" size=\"1\" source=\"rtdb_data\"/>\n"
        "</datalog>\n";

// Finds the button by its visible text, so a changed caption makes this do nothing and the dialog
// stays unanswered. A click runs the dialog's own checks, which calling accept() directly could
// pass by.
void clickOk(QDialog *dialog)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("OK"))
            button->click();
    }
}

// Each entry reads "field=value" and is cut at its first "=". "periodEdit=" therefore empties the
// field, "nameEdit= " sets a single blank, and any further "=" stays part of the value. Fields
// that are not listed keep what the dialog put in them.
void setFields(QDialog *dialog, const QStringList &fields)
{
    for (const QString &pair : fields)
        setField(dialog, qPrintable(pair.section(QLatin1Char('='), 0, 0)), pair.section(QLatin1Char('='), 1));
}

// Prepares the answer for the next dialog of the given type. It opens nothing itself, so it has to
// come before the command that runs the dialog.
template <typename Dialog>
void answerLogDialog(ManagerFixture &fixture, const QStringList &fields)
{
    // The list is captured by value because the handler runs later, after this function and its
    // argument are gone.
    fixture.onNextDialog<Dialog>([fields](Dialog *dialog) {
        setFields(dialog, fields);
        clickOk(dialog);
    });
}

} // namespace

// Qt Test runs the private slots as test functions. Those that are not _data slots build their own
// fixture and window, so no logs pass from one to the next.
class TestDataLog : public QObject
{
    Q_OBJECT

private slots:
    void managerInterface();
    void writesGoldenFiles();
    void readsBackWhatWasWritten();
    // Qt Test pairs a slot named with _data with the test of the same name: it fills the table
    // first, and the test then runs once per row.
    void readingOddFiles_data();
    void readingOddFiles();
    void logsBelongToTheirItems();
    void treeCommands();
    void treeMenu();
    void tableCommands();
    void dialogChecks_data();
    void dialogChecks();
    void dialogFields();
    void typedNumbersAtOk_data();
    void typedNumbersAtOk();
};

// Checks what the designer sees of the manager: its name, the interface it can be cast to, its
// icons, the list of log names and the result of show.
void TestDataLog::managerInterface()
{
    ManagerFixture fixture;
    RealTimeDataRecordDialog window;
    QCOMPARE(window.name(), QStringLiteral("realtime_manager"));
    // Going through QObject makes qobject_cast ask the meta-object system for the interface, as a
    // plugin host would. The static_cast supplies the expected address, since the interface base
    // need not start where the object does.
    QObject *object = &window;
    QCOMPARE(qobject_cast<QHmiRealDataRecordManager *>(object), static_cast<QHmiRealDataRecordManager *>(&window));
    QVERIFY(window.windowFlags().testFlag(Qt::Window));
    // An icon whose image can't be loaded gives a null pixmap, so this notices a missing resource
    // as well as an icon that was never set.
    QVERIFY(!window.windowIcon().pixmap(16, 16).isNull());
    RealTimeDataConfigDialog dialog(&window, nullptr, &fixture.rtdb);
    QVERIFY(!field<QPushButton>(&dialog, "periodVarPicker")->icon().pixmap(16, 16).isNull());
    fillSample(window);
    QCOMPARE(window.dataLogNames(), (QStringList { "L1", "L2", "L3" }));
    // show(0) runs the window as a dialog until it is answered, so the cancel has to be waiting
    // beforehand. The count of 1 shows that the window itself went through the fixture.
    fixture.cancelNextDialog();
    QCOMPARE(window.show(0), int(QDialog::Rejected));
    QCOMPARE(fixture.dialogsRun, 1);
    // Creating a new project does not empty the window: the three logs from fillSample are still
    // there. closeProject is what removes them.
    window.createNewProject(fixture.project);
    QCOMPARE(window.dataLogNames().size(), 3);
}

// Saves an empty model, then the sample, then to a place that can't be written.
void TestDataLog::writesGoldenFiles()
{
    ManagerFixture fixture;
    RealTimeDataRecordDialog window;
    // With no logs the file is still written and holds just the self-closing root element.
    window.saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("datalog.xml")),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<datalog/>\n"));
    // The second save goes to the same file and has to replace the earlier content completely.
    fillSample(window);
    window.saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("datalog.xml")), QByteArray(sampleFile));
    // A successful save is silent and does not mark the project as modified.
    QVERIFY(fixture.gui->shown.isEmpty());
    QVERIFY(!fixture.modified());

    // No directory named "gone" is created in the fixture's folder, so opening the file for
    // writing fails and the error path runs.
    fixture.project->setProjectPath(fixture.filePath(QStringLiteral("gone")));
    window.saveProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), QStringList { QStringLiteral("Can't write file: %1/gone/datalog.xml: No such file or directory")
                                                         .arg(fixture.dir.path()) });
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
    // A failed save leaves the logs in memory, so they can still be saved elsewhere.
    QCOMPARE(describe(window).size(), 3);
}

// The counterpart of writesGoldenFiles: the same bytes that saving produces have to load into the
// same three logs.
void TestDataLog::readsBackWhatWasWritten()
{
    ManagerFixture fixture;
    QVERIFY(fixture.writeFile(QStringLiteral("datalog.xml"), sampleFile));
    RealTimeDataRecordDialog window;
    window.loadProject(fixture.project);
    QVERIFY(fixture.gui->shown.isEmpty());
    // L2 shows two bars before "db1.p" because its period is empty. The two data logs end in
    // "rtdb_data|: " since they have no database name of their own.
    QCOMPARE(describe(window), (QStringList { "0 L1|1000|||100|rtdb|db1: ", "1 L2||db1.p|db1.c|50|rtdb_data|: db1.t1",
                                              "1 L3|5|||1|rtdb_data|: " }));
    QVERIFY(!fixture.modified());
}

// The rows give the file, the messages it causes and the logs that remain. Where reading stops at
// an error, the logs read up to that point are kept.
void TestDataLog::readingOddFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("messages"); // title: text, "%path" for the file's name
    QTest::addColumn<QStringList>("logs");

    const QByteArray head("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    // Column 6 is the end of the six characters of "<logs>": the root is refused as soon as its
    // start tag is read, and the log inside is not looked at.
    QTest::newRow("other root") << head + "<logs><log name=\"a\" source=\"rtdb\"/></logs>"
                                << QStringList { "Error:: Failed to parse file %path at line 2, column 6: %pathnot a datalog file!" }
                                << QStringList();
    // Log b has a source other than the two known ones and c has none. Both are passed over
    // without a message, and reading goes on to d.
    QTest::newRow("unknown source skipped")
            << head + "<datalog><log name=\"a\" source=\"rtdb\"/><log name=\"b\" source=\"file\"><data dbname=\"x\"/></log>"
                      "<log name=\"c\"/><log name=\"d\" source=\"rtdb_data\"/></datalog>"
            << QStringList() << QStringList { "0 a|||||rtdb|: ", "1 d|||||rtdb_data|: " };
    // Skipping takes the whole element, so neither the log inside extra nor the data inside note
    // is picked up. A dbname on a data log is ignored, and so is text inside a data element.
    QTest::newRow("other elements skipped with their content")
            << head + "<datalog><extra><log name=\"hidden\" source=\"rtdb\"/></extra>"
                      "<log name=\"a\" source=\"rtdb_data\" dbname=\"ignored\"><note><data dbname=\"x\" dataname=\"y\"/></note>"
                      "<data dbname=\"db\" dataname=\"v\">text</data></log></datalog>"
            << QStringList() << QStringList { "1 a|||||rtdb_data|: db.v" };
    // Column 85 is the end of "<data/>": 9 characters for the root tag, 29 for log a, 40 for the
    // start tag of b and 7 for the element itself. By then a and b are in the model, while c is
    // not reached.
    QTest::newRow("data inside a whole-database log")
            << head + "<datalog><log name=\"a\" source=\"rtdb\"/><log name=\"b\" source=\"rtdb\" dbname=\"db\"><data/></log>"
                      "<log name=\"c\" source=\"rtdb\"/></datalog>"
            << QStringList { "Error:: Failed to parse file %path at line 2, column 85: Expected character data." }
            << QStringList { "0 a|||||rtdb|: ", "0 b|||||rtdb|db: " };
    // Reading does not insist on unique names; the check for a taken name belongs to the
    // configuration dialog.
    QTest::newRow("same name twice") << head + "<datalog><log name=\"a\" source=\"rtdb\"/><log name=\"a\" source=\"rtdb_data\"/></datalog>"
                                     << QStringList() << QStringList { "0 a|||||rtdb|: ", "1 a|||||rtdb_data|: " };
    // The file ends at column 73, with log and root still open. The log and its one data item were
    // complete enough to be kept.
    QTest::newRow("premature end") << head + "<datalog><log name=\"a\" source=\"rtdb_data\"><data dbname=\"x\" dataname=\"y\"/>"
                                   << QStringList { "Error:: Failed to parse file %path at line 2, column 73: Premature end of document." }
                                   << QStringList { "1 a|||||rtdb_data|: x.y" };
}

void TestDataLog::readingOddFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, logs);

    ManagerFixture fixture;
    QVERIFY(fixture.writeFile(QStringLiteral("datalog.xml"), file));
    RealTimeDataRecordDialog window;
    window.loadProject(fixture.project);
    // Title and text are joined by ": ". The title of a parse error is "Error:" with its own
    // colon, hence the doubled colon in the expected rows.
    QStringList shown;
    for (const ShownMessage &message : std::as_const(fixture.gui->shown))
        shown.append(message.title + QLatin1String(": ") + message.text);
    // The fixture's folder isn't known when the rows are built, so the path is put in here, at
    // each place where "%path" stands.
    messages.replaceInStrings(QStringLiteral("%path"), fixture.filePath(QStringLiteral("datalog.xml")));
    QCOMPARE(shown, messages);
    QCOMPARE(describe(window), logs);
}

// Checks ownership: deleting a tree item takes its log and the log's data items with it, and
// closing the project clears the rest.
void TestDataLog::logsBelongToTheirItems()
{
    ManagerFixture fixture;
    {
        // The inner block destroys the window while the fixture is still alive, so the window's
        // clean-up runs within the test and the flag can be checked afterwards.
        RealTimeDataRecordDialog window;
        // The fixture has no datalog.xml at this point, so loading reports the missing file and
        // leaves the window empty but usable.
        window.loadProject(fixture.project);
        QCOMPARE(fixture.gui->shown.size(), 1);
        QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Realtime data log"));
        QCOMPARE(fixture.gui->shown.at(0).text,
                 QStringLiteral("Cant't read file: %1: No such file or directory")
                         .arg(fixture.filePath(QStringLiteral("datalog.xml"))));

        // The two names differ in case alone. Both can exist side by side, and hasLog finds "log1"
        // but not "LOG1".
        addLog(window, RecordTreeItem::DataLog, { "Log1" });
        RecordTreeItem *item = addLog(window, RecordTreeItem::DataLog, { "log1" }, { "db.a", "db.b" });
        QVERIFY(datalog::hasLog(window.logHolder(), QStringLiteral("log1")));
        QVERIFY(!datalog::hasLog(window.logHolder(), QStringLiteral("LOG1")));
        // A QPointer turns null when its object is destroyed, so the deletion can be checked
        // without reading freed memory.
        QPointer<RealTimeDataLog> log = item->log();
        QPointer<RealTimeLogData> data = datalog::logData(log).at(1);
        delete item;
        QVERIFY(log.isNull());
        QVERIFY(data.isNull());
        QCOMPARE(window.dataLogNames(), QStringList { "Log1" });

        window.closeProject(fixture.project);
        QVERIFY(window.dataLogNames().isEmpty());
        // The root is itself a top-level item and outlives closeProject; just its children are
        // removed.
        QCOMPARE(window.recordTree()->topLevelItemCount(), 1);
        QCOMPARE(window.recordTree()->rootItem()->childCount(), 0);
        // Logs still held when the window goes are freed once.
        fillSample(window);
    }
    QVERIFY(!fixture.modified());
}

// Runs add, modify and delete through the tree, and follows the modified flag, the number of
// dialogs and the model after each step.
void TestDataLog::treeCommands()
{
    ManagerFixture fixture;
    RealTimeDataRecordDialog window;
    RealTimeRecordTree *tree = window.recordTree();

    // periodEdit is not listed, so the log gets the dialog's preset period of 1000.
    answerLogDialog<RealTimeDatabaseConfigDialog>(fixture, { "nameEdit=all", "sizeEdit=10", "databaseEdit=db1",
                                                              "controlVarEdit=db1.c" });
    tree->addDatabase();
    // The preset period is emptied on purpose, so that the period variable alone supplies the
    // interval.
    answerLogDialog<RealTimeDataConfigDialog>(fixture, { "nameEdit=some", "periodEdit=", "periodVarEdit=db.p", "sizeEdit=5" });
    tree->addData();
    QVERIFY(fixture.modified());
    QCOMPARE(describe(window), (QStringList { "0 all|1000||db1.c|10|rtdb|db1: ", "1 some||db.p||5|rtdb_data|: " }));
    // Adding a log does not make it the current item, so the steps below have to select one first.
    QVERIFY(!tree->currentItem());

    // Modify marks the project before the dialog, even when it is cancelled
    // or when the item is of the other kind.
    auto *dataItem = static_cast<RecordTreeItem *>(tree->rootItem()->child(1));
    // An item with both names empty, shown by describe as a lone ".". It is there to prove that
    // modifying the log keeps its data items.
    new RealTimeLogData(dataItem->log());
    tree->setCurrentItem(dataItem);
    fixture.project->setModified(false);
    // The current item is a data log, so the command for whole-database logs opens nothing: the
    // count stays at the 2 dialogs of the adds.
    tree->modifyDatabase();
    QVERIFY(fixture.modified());
    QCOMPARE(fixture.dialogsRun, 2);
    fixture.project->setModified(false);
    fixture.cancelNextDialog();
    tree->modifyData();
    QVERIFY(fixture.modified());
    // Just the name and period are given. "db.p" and size 5 in the result come from the log, which
    // the dialog was filled with.
    answerLogDialog<RealTimeDataConfigDialog>(fixture, { "nameEdit=renamed", "periodEdit=250" });
    tree->modifyData();
    QCOMPARE(describe(window).at(1), QStringLiteral("1 renamed|250|db.p||5|rtdb_data|: ."));

    // Nothing for the root.
    tree->setCurrentItem(tree->rootItem());
    fixture.project->setModified(false);
    // Remembered so that the check below holds however many dialogs the steps above have run.
    const int runs = fixture.dialogsRun;
    tree->modifyDatabase();
    tree->deleteItem();
    QCOMPARE(fixture.dialogsRun, runs);
    QVERIFY(fixture.gui->shown.isEmpty());
    QVERIFY(!fixture.modified());

    // Deleting asks; the table follows the next current item.
    tree->setCurrentItem(dataItem);
    QVERIFY(window.recordTable()->isEnabled());
    fixture.gui->answer = QMessageBox::Cancel;
    tree->deleteItem();
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Realtime Data Log Manager"));
    QCOMPARE(fixture.gui->shown.at(0).text, QStringLiteral("Are you sure to delete current data log?"));
    QCOMPARE(window.dataLogNames().size(), 2);
    // A delete that is declined leaves the flag alone, unlike a cancelled modify, which has
    // already set it.
    QVERIFY(!fixture.modified());
    fixture.gui->answer = QMessageBox::Ok;
    tree->deleteItem();
    QCOMPARE(window.dataLogNames(), QStringList { "all" });
    QVERIFY(fixture.modified());
    // What is left to select is the root or the whole-database log, and neither has data items to
    // list. The table must let go of the deleted log and switch itself off.
    QVERIFY(!window.recordTable()->currentLog());
    QVERIFY(!window.recordTable()->isEnabled());
}

// The menu depends on both the current item and the point asked for; the full set appears when the
// point lies on the current log.
void TestDataLog::treeMenu()
{
    ManagerFixture fixture;
    RealTimeDataRecordDialog window;
    fillSample(window);
    // The qualified call reaches QWidget's show without arguments instead of the manager's
    // show(int), which would run the dialog and wait. The window has to be laid out before item
    // positions mean anything.
    window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RealTimeRecordTree *tree = window.recordTree();
    // Items under a collapsed parent have no visible rectangle, so the root must be open before
    // the logs' centres are computed.
    tree->expandAll();
    const QStringList adds { "Add full database log", "Add data log" };

    // Five pixels above the lower edge of the viewport lies below the few rows, so this point hits
    // no item.
    tree->fillMenu(QPoint(5, tree->viewport()->height() - 5));
    QCOMPARE(menuTexts(tree->contextMenu()), adds);
    tree->setCurrentItem(tree->rootItem());
    tree->fillMenu(tree->visualItemRect(tree->rootItem()).center());
    QCOMPARE(menuTexts(tree->contextMenu()), adds);
    for (int i : { 0, 1 }) {
        QTreeWidgetItem *item = tree->rootItem()->child(i);
        tree->setCurrentItem(item);
        tree->fillMenu(tree->visualItemRect(item).center());
        // The adds take positions 0 and 1 and a separator, shown as "-", takes 2, which puts
        // Modify at index 3.
        QCOMPARE(menuTexts(tree->contextMenu()), adds + (QStringList { "-", "Modify", "-", "Delete" }));
        // The Modify of the item's kind.
        QAction *modify = tree->contextMenu()->actions().at(3);
        fixture.cancelNextDialog();
        modify->trigger();
        // One dialog per pass, so 1 and then 2. A Modify bound to the wrong kind would open none,
        // and the count would fall behind.
        QCOMPARE(fixture.dialogsRun, i + 1);
        // Asks at a log that is not the current one: L3 in the first pass, L1 in the second. Only
        // the add commands are offered there.
        tree->fillMenu(tree->visualItemRect(tree->rootItem()->child(i == 0 ? 2 : 0)).center());
        QCOMPARE(menuTexts(tree->contextMenu()), adds);
    }
}

// Checks that the table shows the data items of the current data log, and that its commands change
// the log at once, without a separate store step.
void TestDataLog::tableCommands()
{
    ManagerFixture fixture;
    RealTimeDataRecordDialog window;
    RealTimeRecordTable *table = window.recordTable();
    RealTimeRecordTree *tree = window.recordTree();
    addLog(window, RecordTreeItem::DatabaseLog, { "all", "1", "", "", "1", "db" });
    RecordTreeItem *item = addLog(window, RecordTreeItem::DataLog, { "some" }, { "db.a", "db.b", "db.c" });

    for (QTreeWidgetItem *current : { tree->rootItem(), tree->rootItem()->child(0) }) {
        tree->setCurrentItem(current);
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(!table->isEnabled());
        // The menu fills itself when it is about to show. Emitting the signal does that without
        // opening a popup.
        emit table->contextMenu()->aboutToShow();
        QVERIFY(menuTexts(table->contextMenu()).isEmpty());
    }
    tree->setCurrentItem(item);
    QCOMPARE(rowTexts(table), (QStringList { "db|a", "db|b", "db|c" }));
    QVERIFY(table->isEnabled());
    emit table->contextMenu()->aboutToShow();
    QCOMPARE(menuTexts(table->contextMenu()), QStringList { "Add new data record" });

    fixture.project->setModified(false);
    // Only the first dot separates: the row becomes "plant" and "level.raw".
    fixture.rtdb.queuePick(QStringLiteral("plant.level.raw"));
    table->addRecord();
    QCOMPARE(rowTexts(table).last(), QStringLiteral("plant|level.raw"));
    QVERIFY(fixture.modified());
    QCOMPARE(describe(window).at(1), QStringLiteral("1 some|||||rtdb_data|: db.a;db.b;db.c;plant.level.raw"));

    // A pick already in the table is refused, yet marks the project; a
    // cancelled one does nothing.
    fixture.project->setModified(false);
    fixture.rtdb.queuePick(QStringLiteral("db.b"));
    table->addRecord();
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Realtime data log manager"));
    QCOMPARE(fixture.gui->shown.at(0).text, QStringLiteral("Log data already exist!"));
    QCOMPARE(table->rowCount(), 4);
    QVERIFY(fixture.modified());
    fixture.project->setModified(false);
    fixture.rtdb.queueCancel();
    table->addRecord();
    QVERIFY(!fixture.modified());

    // Changing a row: its own item passes, another row's is refused.
    fixture.rtdb.queuePick(QStringLiteral("db.b"));
    emit table->cellDoubleClicked(1, 0);
    QVERIFY(fixture.modified());
    // Drops the earlier messages, so that the next comparison sees just the refusal of "db.a",
    // which row 0 already holds.
    fixture.gui->shown.clear();
    fixture.rtdb.queuePick(QStringLiteral("db.a"));
    table->setCurrentCell(1, 0);
    table->modifyRecord();
    QCOMPARE(fixture.gui->texts(), QStringList { "Log data already exist!" });
    fixture.rtdb.queuePick(QStringLiteral("other.x"));
    // One pick is queued for two double clicks. The one in column 1 uses it and turns row 1 into
    // other.x; column 2 lies outside the two name columns.
    emit table->cellDoubleClicked(1, 1);
    emit table->cellDoubleClicked(1, 2);
    QCOMPARE(fixture.rtdb.pendingPicks(), 0);
    QCOMPARE(describe(window).at(1), QStringLiteral("1 some|||||rtdb_data|: db.a;other.x;db.c;plant.level.raw"));

    emit table->contextMenu()->aboutToShow();
    QCOMPARE(menuTexts(table->contextMenu()), (QStringList { "Add new data record", "Delete", "Modify" }));

    // Delete removes only the current row, after confirmation.
    table->selectAll();
    // NoUpdate moves the current cell but leaves all rows selected. If deleting went by the
    // selection, the table would be empty afterwards; just row 2, "db.c", may go.
    table->setCurrentCell(2, 0, QItemSelectionModel::NoUpdate);
    fixture.project->setModified(false);
    fixture.gui->answer = QMessageBox::Cancel;
    table->deleteRecord();
    QCOMPARE(table->rowCount(), 4);
    QVERIFY(!fixture.modified());
    fixture.gui->answer = QMessageBox::Ok;
    table->deleteRecord();
    QCOMPARE(rowTexts(table), (QStringList { "db|a", "other|x", "plant|level.raw" }));
    QCOMPARE(describe(window).at(1), QStringLiteral("1 some|||||rtdb_data|: db.a;other.x;plant.level.raw"));
    QVERIFY(fixture.modified());

    // Without a real-time database manager nothing is picked.
    QHmiProject::m_rtdbManager = nullptr;
    // Built after the manager pointer is cleared, so the result holds whether the window looks it
    // up when created or when adding.
    RealTimeDataRecordDialog bare;
    tree = bare.recordTree();
    tree->setCurrentItem(addLog(bare, RecordTreeItem::DataLog, { "x" }));
    fixture.rtdb.queuePick(QStringLiteral("db.a"));
    bare.recordTable()->addRecord();
    // The pick is still in the queue, which shows that nothing asked for it.
    QCOMPARE(fixture.rtdb.pendingPicks(), 1);
}

// An empty message means that OK accepts the dialog. The rows rely on the three logs dialogChecks
// creates, "L1", "L2" and one with an empty name.
void TestDataLog::dialogChecks_data()
{
    QTest::addColumn<bool>("wholeDatabase");
    QTest::addColumn<QString>("changed"); // name of the log being changed, empty for a new one
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");

    // The period is left out because a new dialog already contains 1000; a row that needs it empty
    // says "periodEdit=".
    const QStringList valid { "nameEdit=L9", "sizeEdit=10" };
    QTest::newRow("new data log") << false << QString() << valid << QString();
    QTest::newRow("period variable instead of period")
            << false << QString() << QStringList { "nameEdit=L9", "sizeEdit=10", "periodEdit=", "periodVarEdit=db.p" } << QString();
    QTest::newRow("no period at all") << false << QString() << QStringList { "nameEdit=L9", "sizeEdit=10", "periodEdit=" }
                                      << "Period can't be empty!";
    QTest::newRow("name taken") << false << QString() << QStringList { "nameEdit=L1", "sizeEdit=10" } << "Log name already exists!";
    QTest::newRow("name taken in other case") << false << QString() << QStringList { "nameEdit=l1", "sizeEdit=10" } << QString();
    // One existing log has an empty name, so leaving the name empty counts as a name already
    // taken.
    QTest::newRow("empty name taken first") << false << QString() << QStringList { "sizeEdit=10" } << "Log name already exists!";
    // The blank is not trimmed, so " " differs from the empty name and passes.
    QTest::newRow("blank name") << false << QString() << QStringList { "nameEdit= ", "sizeEdit=10" } << QString();
    QTest::newRow("no size") << false << QString() << QStringList { "nameEdit=L9" } << "Log size can't be empty!";
    // L1 meets its own name in the list of logs, which must not count as taken while L1 itself is
    // being changed.
    QTest::newRow("keeps its name") << false << "L1" << QStringList {} << QString();
    QTest::newRow("renamed to another log") << true << "L1" << QStringList { "nameEdit=L2" } << "Log name already exists!";
    QTest::newRow("whole database without database") << true << QString() << valid << "Database name can't be empty!";
    QTest::newRow("whole database") << true << QString() << valid + QStringList { "databaseEdit=db1" } << QString();
}

void TestDataLog::dialogChecks()
{
    QFETCH(bool, wholeDatabase);
    QFETCH(QString, changed);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    ManagerFixture fixture;
    RealTimeDataRecordDialog window;
    addLog(window, RecordTreeItem::DatabaseLog, { "L1", "1000", "", "", "100", "db1" });
    addLog(window, RecordTreeItem::DataLog, { "L2", "", "", "", "1" });
    addLog(window, RecordTreeItem::DataLog, { "", "", "", "", "1" });
    RealTimeDataLog *log = nullptr;
    for (RealTimeDataLog *candidate : datalog::logs(window.logHolder())) {
        // The test for an empty string matters: the third log has an empty name, and without the
        // test a row for a new log would change that one instead.
        if (!changed.isEmpty() && candidate->name == changed)
            log = candidate;
    }
    // The dialog is created but not run. OK is clicked directly and the result read back, so no
    // answer has to be queued.
    QScopedPointer<RealTimeLogConfigDialog> dialog;
    if (wholeDatabase)
        dialog.reset(new RealTimeDatabaseConfigDialog(&window, log, &fixture.rtdb));
    else
        dialog.reset(new RealTimeDataConfigDialog(&window, log, &fixture.rtdb));
    setFields(dialog.data(), fields);
    clickOk(dialog.data());
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty())
        QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Realtime Data Log"));
    // Rejected is also the result of a dialog that has not been closed, so a refusal shows simply
    // as not being accepted.
    QCOMPARE(dialog->result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

// Checks what the dialogs are filled with, for an existing and for a new log, and what their
// pickers do to the fields.
void TestDataLog::dialogFields()
{
    ManagerFixture fixture;
    RealTimeDataRecordDialog window;
    RecordTreeItem *item = addLog(window, RecordTreeItem::DatabaseLog, { "L1", "250", "db.p", "db.c", "100", "db1" });

    RealTimeDatabaseConfigDialog changed(&window, item->log(), &fixture.rtdb);
    QCOMPARE((QStringList { changed.logName(), changed.period(), changed.periodVariable(), changed.controlVariable(),
                            changed.logSize(), changed.databaseName() }),
             (QStringList { "L1", "250", "db.p", "db.c", "100", "db1" }));
    RealTimeDataConfigDialog fresh(&window, nullptr, &fixture.rtdb);
    QCOMPARE((QStringList { fresh.logName(), fresh.period(), fresh.periodVariable(), fresh.controlVariable(), fresh.logSize() }),
             (QStringList { "", "1000", "", "", "" }));
    // The database field belongs to the whole-database dialog alone, so looking it up here has to
    // give null.
    QVERIFY(!fresh.findChild<QLineEdit *>(QStringLiteral("databaseEdit")));
    QCOMPARE(fresh.windowTitle(), QStringLiteral("Realtime data log configuration"));
    QLabel *controlLabel = nullptr;
    for (QLabel *label : fresh.findChildren<QLabel *>()) {
        if (label->text() == QLatin1String("Control variable:"))
            controlLabel = label;
    }
    QVERIFY(controlLabel);
    // Splitting at the line breaks must give five lines; the first two are compared word for word
    // below.
    QCOMPARE(controlLabel->toolTip().split(QLatin1Char('\n')).size(), 5);
    QVERIFY(controlLabel->toolTip().startsWith(QLatin1String("0 -- start collecting data\n1 -- stop collecting data")));


    // Pickers: a data item for the variables, a database for the database.
    fixture.rtdb.queuePick(QStringLiteral("plant.period"));
    field<QPushButton>(&changed, "periodVarPicker")->click();
    // A cancelled pick has to leave the field as it was, so "db.c" is still expected afterwards.
    fixture.rtdb.queueCancel();
    field<QPushButton>(&changed, "controlVarPicker")->click();
    fixture.rtdb.queuePick(QStringLiteral("plant"));
    field<QPushButton>(&changed, "databasePicker")->click();
    QCOMPARE((QStringList { changed.periodVariable(), changed.controlVariable(), changed.databaseName() }),
             (QStringList { "plant.period", "db.c", "plant" }));
    // The variable pickers ask with mode 3 and the database picker with mode 1. The cancelled pick
    // is listed too, since it did ask.
    QCOMPARE(fixture.rtdb.modes, (QList<int> { 3, 3, 1 }));
    // The dialog itself changes no log.
    QCOMPARE(item->log()->period_var, QStringLiteral("db.p"));
}

void TestDataLog::typedNumbersAtOk_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message"); // empty: OK takes it
    QTest::addColumn<QStringList>("stored");

    const QString rule = QStringLiteral(" is invalid (a whole number from 1 up, without a leading 0), Please setting!");
    // Builds a row for a refused text. The message is the field's name, the text as typed and the
    // rule, such as "Default period -5 is invalid ...", and no log may be stored.
    const auto refused = [&rule](const char *name, const char *fieldName, const char *keys, const char *subject) {
        QTest::newRow(name) << QString::fromLatin1(fieldName) << QString::fromLatin1(keys)
                            << QString::fromLatin1(subject) + QLatin1Char(' ') + QString::fromLatin1(keys) + rule
                            << QStringList();
    };
    // The values not typed come from elsewhere: name and size 10 from the test's own setup, period
    // 1000 from the dialog's preset.
    QTest::newRow("period") << "periodEdit" << "250" << QString() << QStringList { "1 L9|250|||10|rtdb_data|: " };
    QTest::newRow("size") << "sizeEdit" << "64" << QString() << QStringList { "1 L9|1000|||64|rtdb_data|: " };
    refused("negative period", "periodEdit", "-5", "Default period");
    refused("period with a leading zero", "periodEdit", "0120", "Default period");
    refused("period 0", "periodEdit", "0", "Default period");
    refused("period with a point", "periodEdit", "12.5", "Default period");
    refused("period with a letter", "periodEdit", "12a5", "Default period");
    refused("period with a blank", "periodEdit", "1 000", "Default period");
    refused("negative size", "sizeEdit", "-10", "Log size");
    refused("size with a comma", "sizeEdit", "1,000", "Log size");
    refused("size 0", "sizeEdit", "0", "Log size");
}

// The period and the size keep every key typed; OK refuses what is no
// whole number from 1 up with a message that names the field and shows
// the text, and the manager stores only what OK took.
void TestDataLog::typedNumbersAtOk()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QStringList, stored);

    ManagerFixture fixture;
    RealTimeDataRecordDialog window;
    QString kept;
    // Capturing by reference works because addData runs the dialog, and with it this handler,
    // before the test function returns.
    fixture.onNextDialog<RealTimeDataConfigDialog>([&](RealTimeDataConfigDialog *dialog) {
        // Name and size are made valid first, so the typed text is the one thing OK can object to.
        // In the size rows the keys then replace this 10.
        setFields(dialog, { "nameEdit=L9", "sizeEdit=10" });
        QLineEdit *edit = field<QLineEdit>(dialog, qPrintable(fieldName));
        typed(edit, keys);
        clickOk(dialog);
        // Read after OK, to show that neither typing nor the check altered the text.
        kept = edit->text();
    });
    window.recordTree()->addData();
    QCOMPARE(kept, keys);
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty())
        QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Realtime Data Log"));
    QCOMPARE(describe(window), stored);
}

// Supplies main and runs the slots. The moc file included below is needed because the Q_OBJECT
// class is declared in a source file, where no header carries its meta-object code.
QTEST_MAIN(TestDataLog)
#include "tst_datalog.moc"
