/*
 * Drives the alarm window and its dialogs as a user would and checks the model, the tree and
 * table, the messages and the project's modified mark. Commands such as addAlarmGroup() run their
 * dialog before they return, so a test first queues an answer with the fixture and then calls the
 * command; the queued function fills the fields and presses a button. Message boxes are recorded,
 * and the answer to a question is set beforehand. Tests of a single dialog skip the window and
 * press OK on the dialog directly.
 */
#include "alarmbuffsizeconfigdialog.h"
#include "alarmdatatable.h"
#include "alarmdescription.h"
#include "alarmmanagerdialog.h"
#include "analogconfigdialog.h"
#include "managerfixture.h"
#include "newalarmgroupdialog.h"
#include "switchconfigdialog.h"

#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

// Clicking the real button runs the dialog's own checks, so a dialog with wrong values stays
// unaccepted, which calling accept() from here might not show. Dialogs without a standard button
// box are expected to name their button "okBtn".
void pressOk(QDialog *dialog)
{
    if (auto *box = dialog->findChild<QDialogButtonBox *>())
        box->button(QDialogButtonBox::Ok)->click();
    else if (auto *ok = field<QPushButton>(dialog, "okBtn"))
        ok->click();
}

// Answers the next group dialog with `name`.
void answerGroupDialog(ManagerFixture &fixture, const QString &name, QStringList *offeredName = nullptr)
{
    // The function runs later, when the dialog opens, so the name is captured by value. The list
    // behind offeredName is captured as a pointer and has to live until then.
    fixture.onNextDialog<NewAlarmGroupDialog>([name, offeredName](NewAlarmGroupDialog *dialog) {
        // The offered name has to be read before setGroupName() replaces it.
        if (offeredName)
            offeredName->append(dialog->groupName());
        dialog->setGroupName(name);
        pressOk(dialog);
    });
}

// Adds groups through the tree's command, answering its dialog.
void addGroups(ManagerFixture &fixture, AlarmManagerDialog &window, const QStringList &names)
{
    // One answer is queued right before each command, so the names are taken in order and the last
    // one ends up as the current group.
    for (const QString &name : names) {
        answerGroupDialog(fixture, name);
        window.groupTree()->addAlarmGroup();
    }
}

// Fills the next switch alarm dialog and presses OK.
void answerSwitchDialog(ManagerFixture &fixture, const QString &db, const QString &data,
                        const QString &onText, const QString &priority = QString())
{
    // The texts are copied into the function, because this helper has returned by the time the
    // dialog opens. An empty priority is written into the field as well.
    fixture.onNextDialog<SwitchConfigDialog>([=](SwitchConfigDialog *dialog) {
        setField(dialog, "databaseEdit", db);
        setField(dialog, "dataEdit", data);
        setField(dialog, "priorityEdit", priority);
        setField(dialog, "alarmOnTextEdit", onText);
        pressOk(dialog);
    });
}

// Fills just the low-low limit, since the analog dialog accepts an alarm with a single limit and
// no texts.
void answerAnalogDialog(ManagerFixture &fixture, const QString &db, const QString &data,
                        const QString &lowLowLimit)
{
    fixture.onNextDialog<AnalogConfigDialog>([=](AnalogConfigDialog *dialog) {
        setField(dialog, "databaseEdit", db);
        setField(dialog, "dataEdit", data);
        setField(dialog, "llBorderEdit", lowLowLimit);
        pressOk(dialog);
    });
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with the suffix _data supplies the rows for
// the slot of the same name. The tests keep no members here; each one builds its own windows or
// dialogs, so they do not depend on each other's order.
class TestAlarmManager : public QObject
{
    Q_OBJECT

private slots:
    void registersAsAlarmManager();
    void addsAndRenamesGroups();
    void groupNameDialog_data();
    void groupNameDialog();
    void fieldsFilterWhatIsTyped_data();
    void fieldsFilterWhatIsTyped();
    void treeMenuFollowsTheItem();
    void deletesGroupsWithConfirmation();
    void configuresAlarmSettings();
    void settingsTypedAtOk_data();
    void settingsTypedAtOk();
    void closeProjectEmptiesTheWindow();
    void showRunsTheWindowModally();

    void addsAlarmsWithUniqueKeys();
    void modifiesAlarmsInTheDialogOfTheirKind();
    void deletesAlarmsWithConfirmation();
    void tableMenu();

    void switchDialogChecks_data();
    void switchDialogChecks();
    void analogDialogChecks_data();
    void analogDialogChecks();
    void pickersFillTheirFields();
};

// Checks what the rest of the designer relies on before any group exists: the manager is found by
// its name and by its interface, icons load, and a new project does not write an alarm file.
void TestAlarmManager::registersAsAlarmManager()
{
    ManagerFixture fixture;
    AlarmManagerDialog window;
    QHmiProject::addManager(&window);
    // Both sides are compared as pointers to the same base class, since the address of a base part
    // can differ from that of the whole window.
    QCOMPARE(QHmiProject::getManager(QStringLiteral("alarm_manager")), static_cast<QHmiProjectManager *>(&window));
    QObject *object = &window;
    // The cast starts from a plain QObject pointer, so it succeeds only if the window declares the
    // interface to Qt's meta-object system.
    QCOMPARE(qobject_cast<QHmiAlarmManager *>(object), static_cast<QHmiAlarmManager *>(&window));
    QVERIFY(window.windowFlags().testFlag(Qt::Window));
    // The icons come from the library's own resources.
    QVERIFY(!window.windowIcon().pixmap(16, 16).isNull());
    SwitchConfigDialog dialog(nullptr);
    QVERIFY(!field<QPushButton>(&dialog, "pushButton")->icon().pixmap(16, 16).isNull());
    QVERIFY(window.alarmGroupNames().isEmpty());
    // Without a group there is nothing to which an alarm could be added, so the table starts
    // disabled.
    QVERIFY(!window.dataTable()->isEnabled());
    window.createNewProject(fixture.project);
    QVERIFY(!QFile::exists(fixture.filePath(QStringLiteral("alarm.xml"))));
}

// Follows the group names through adding, renaming and cancelling, in the container and in the
// tree, and checks at each stage whether the project is marked as modified.
void TestAlarmManager::addsAndRenamesGroups()
{
    ManagerFixture fixture;
    AlarmManagerDialog window;
    AlarmGroupTree *tree = window.groupTree();
    addGroups(fixture, window, { "A", "B", "C" });
    QCOMPARE(window.alarmGroupNames(), (QStringList { "A", "B", "C" }));
    QVERIFY(fixture.modified());
    // The new group is current and the table shows it, empty.
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("C"));
    QVERIFY(window.dataTable()->isEnabled());
    QCOMPARE(window.dataTable()->currentGroup()->name(), QStringLiteral("C"));

    // Renaming keeps the place; the group's own name is offered and not
    // counted as taken.
    tree->setCurrentItem(tree->rootItem()->child(1));
    QStringList offered;
    answerGroupDialog(fixture, QStringLiteral("X"), &offered);
    tree->modifyAlarmGroup();
    QCOMPARE(offered, QStringList { "B" });
    QCOMPARE(window.alarmGroupNames(), (QStringList { "A", "X", "C" }));
    QCOMPARE(tree->rootItem()->child(1)->text(0), QStringLiteral("X"));

    // Accepting the unchanged name must pass: "X" is in the list of groups, but it belongs to the
    // group being renamed, so no message about a taken name may appear.
    answerGroupDialog(fixture, QStringLiteral("X"));
    tree->modifyAlarmGroup();
    QCOMPARE(window.alarmGroupNames(), (QStringList { "A", "X", "C" }));
    QVERIFY(fixture.gui->shown.isEmpty());

    // Opening the rename marks the project modified, even when cancelled.
    fixture.project->setModified(false);
    fixture.cancelNextDialog();
    tree->modifyAlarmGroup();
    QVERIFY(fixture.modified());

    // A cancelled new group adds nothing; nothing to rename on the root.
    fixture.project->setModified(false);
    fixture.cancelNextDialog();
    tree->addAlarmGroup();
    tree->setCurrentItem(tree->rootItem());
    // The counter shows that no dialog was opened at all; an unchanged list of names alone would
    // also fit a dialog that was opened and cancelled.
    const int runs = fixture.dialogsRun;
    tree->modifyAlarmGroup();
    QCOMPARE(fixture.dialogsRun, runs);
    QCOMPARE(window.alarmGroupNames().size(), 3);
    // Neither the cancelled new group nor the rename on the root sets the mark, in contrast to the
    // cancelled rename above.
    QVERIFY(!fixture.modified());
}

// An empty message stands for a name that is accepted. The comparison with the taken names
// respects case, so "pumps" passes beside "Pumps", and a leading digit is allowed.
void TestAlarmManager::groupNameDialog_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("message");

    const QStringList taken { "Pumps", "Tank2" };
    QTest::newRow("empty") << QString() << taken << QStringLiteral("Alarm group name can't be null");
    QTest::newRow("taken") << QStringLiteral("Tank2") << taken << QStringLiteral("Alarm group name is exits");
    QTest::newRow("other case") << QStringLiteral("pumps") << taken << QString();
    QTest::newRow("leading digit") << QStringLiteral("2nd") << taken << QString();
    QTest::newRow("nothing taken") << QStringLiteral("Pumps") << QStringList() << QString();
}

void TestAlarmManager::groupNameDialog()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, message);

    ManagerFixture fixture;
    NewAlarmGroupDialog dialog(nullptr, taken);
    dialog.setGroupName(name);
    pressOk(&dialog);
    // A refused OK does not close the dialog, and the result of a dialog that has not been closed
    // is 0, which equals QDialog::Rejected.
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    if (!message.isEmpty())
        QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
    // The name stays in the field after a refusal too, so that the user can correct it.
    QCOMPARE(dialog.groupName(), name);
}

// Each row gives a field, the keys typed into it and the text that must remain. The group name
// drops keys that are not ASCII letters or digits, while the two number fields take everything and
// leave the check to OK.
void TestAlarmManager::fieldsFilterWhatIsTyped_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    // Builds the row from plain strings; the key text is a QString because one row contains a
    // letter outside ASCII.
    const auto row = [](const QString &name, const char *fieldName, const QString &keys, const char *text) {
        QTest::newRow(qPrintable(name)) << QString::fromLatin1(fieldName) << keys << QString::fromLatin1(text);
    };
    row("group name: letters and digits", "nameEdit", "Tank12b", "Tank12b");
    row("group name: blank", "nameEdit", "Tank 1", "Tank1");
    row("group name: underscore and hyphen", "nameEdit", "a_b-c", "abc");
    // The escape is a single letter u with umlaut; it is dropped while its neighbours stay, so
    // "Khler" remains.
    row("group name: non-ASCII letter", "nameEdit", QStringLiteral("K\u00fchler"), "Khler");
    // Both number fields follow the same rule, and the field's name is put in front to keep the
    // row names distinct.
    for (const char *name : { "buffEdit", "saveline" }) {
        const QString prefix = QLatin1String(name) + QLatin1String(": ");
        // Numbers keep every key typed; OK refuses what is not valid.
        row(prefix + "whole number", name, "123456789012", "123456789012");
        row(prefix + "leading zero", name, "05", "05");
        row(prefix + "sign", name, "-3", "-3");
        row(prefix + "decimal point", name, "1.5", "1.5");
        row(prefix + "blank and letters", name, "1 a2", "1 a2");
    }
}

void TestAlarmManager::fieldsFilterWhatIsTyped()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    NewAlarmGroupDialog groupDialog(nullptr, {});
    AlarmBuffSizeConfigDialog settingsDialog(nullptr);
    QCOMPARE(fieldText(&settingsDialog, "saveline"), QStringLiteral("1"));
    // The field's name selects the dialog: "nameEdit" belongs to the group dialog, the other two
    // belong to the settings dialog.
    QDialog *dialog = fieldName == QLatin1String("nameEdit") ? static_cast<QDialog *>(&groupDialog) : &settingsDialog;
    // The expected text holds just the typed keys, without the "1" with which the days field
    // starts.
    QCOMPARE(typed(field<QLineEdit>(dialog, qPrintable(fieldName)), keys), text);
}

// The menu is built from the item under a point, so the test needs real item positions and asks
// for the menu at an empty place, on the root and on a group.
void TestAlarmManager::treeMenuFollowsTheItem()
{
    ManagerFixture fixture;
    AlarmManagerDialog window;
    // The window has its own show(int), which hides the base class version and runs the window
    // modally. The qualified call shows it and returns at once.
    window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AlarmGroupTree *tree = window.groupTree();
    addGroups(fixture, window, { "G" });
    tree->expandAll();

    // The rectangles are taken after the group was added and the tree expanded; a collapsed group
    // would have no valid rectangle.
    const QRect rootRect = tree->visualItemRect(tree->rootItem());
    const QRect groupRect = tree->visualItemRect(tree->rootItem()->child(0));
    QVERIFY(rootRect.isValid() && groupRect.isValid());

    // Five pixels above the lower edge lies below both items, so no item is hit and just the
    // general entry remains.
    tree->fillMenu(QPoint(5, tree->viewport()->height() - 5));
    QCOMPARE(menuTexts(tree->groupMenu()), QStringList { "Alarm Configuration" });
    tree->fillMenu(rootRect.center());
    QCOMPARE(menuTexts(tree->groupMenu()), (QStringList { "Add alarm group", "-", "Alarm Configuration" }));
    tree->fillMenu(groupRect.center());
    QCOMPARE(menuTexts(tree->groupMenu()),
             (QStringList { "Add alarm group", "Modify alarm group", "Delete alarm group", "-", "Alarm Configuration" }));
}

// Follows a deletion from the question to the last group: the alarms go with their group, a
// neighbour becomes current, and the table follows the selection.
void TestAlarmManager::deletesGroupsWithConfirmation()
{
    ManagerFixture fixture;
    AlarmManagerDialog window;
    AlarmGroupTree *tree = window.groupTree();
    addGroups(fixture, window, { "A", "B", "C" });
    AlarmGroup *b = alarmGroups(window.groupContainer()).at(1);
    // A QPointer turns null when its object is destroyed, which lets the test see that the alarms
    // were really deleted and not just hidden.
    QPointer<AlarmMessage> alarms[3];
    for (int i = 0; i < 3; ++i) {
        auto *alarm = new SwitchAlarmMessage(b);
        alarm->dbName = QStringLiteral("db");
        alarm->dataName = QString::number(i);
        alarms[i] = alarm;
    }
    // Group C gets a single alarm, so the row count tells it apart from B with three alarms once B
    // is gone.
    new SwitchAlarmMessage(alarmGroups(window.groupContainer()).at(2));
    // Selecting B makes the table load its rows. The alarms were created directly in the group, so
    // the table had not been told about them.
    tree->setCurrentItem(tree->rootItem()->child(1));
    QCOMPARE(window.dataTable()->rowCount(), 3);

    fixture.project->setModified(false);
    // The answer is set before the command, because the question is asked and answered inside
    // deleteAlarmGroup().
    fixture.gui->answer = QMessageBox::Cancel;
    tree->deleteAlarmGroup();
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.at(0).icon, QMessageBox::Question);
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Alarm Manager"));
    QCOMPARE(fixture.gui->shown.at(0).text, QStringLiteral("Are you sure to delete current alarm group?"));
    QCOMPARE(window.alarmGroupNames(), (QStringList { "A", "B", "C" }));
    QVERIFY(!fixture.modified());

    fixture.gui->answer = QMessageBox::Ok;
    tree->deleteAlarmGroup();
    QCOMPARE(window.alarmGroupNames(), (QStringList { "A", "C" }));
    for (const QPointer<AlarmMessage> &alarm : alarms)
        QVERIFY(alarm.isNull());
    QVERIFY(fixture.modified());
    // A neighbour became current and the table shows its alarm.
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("C"));
    QCOMPARE(window.dataTable()->currentGroup()->name(), QStringLiteral("C"));
    QCOMPARE(window.dataTable()->rowCount(), 1);

    // Deleting the rest leaves the table empty and disabled.
    tree->deleteAlarmGroup();
    // A is selected explicitly, so the next deletion does not depend on which item became current
    // after C was removed.
    tree->setCurrentItem(tree->rootItem()->child(0));
    tree->deleteAlarmGroup();
    QVERIFY(window.alarmGroupNames().isEmpty());
    QCOMPARE(window.dataTable()->rowCount(), 0);
    QVERIFY(!window.dataTable()->isEnabled());

    // Nothing is asked for the root item.
    fixture.gui->shown.clear();
    tree->setCurrentItem(tree->rootItem());
    tree->deleteAlarmGroup();
    QVERIFY(fixture.gui->shown.isEmpty());
}

// Runs the settings dialog four times on the same window, and each run starts from what the one
// before left behind. The mark is reset before the cancelled run, because the accepted one has set
// it.
void TestAlarmManager::configuresAlarmSettings()
{
    ManagerFixture fixture;
    AlarmManagerDialog window;
    AlarmGroupTree *tree = window.groupTree();
    tree->settings = { QStringLiteral("300"), true, 1, QStringLiteral("9") };

    // The dialog shows the settings; OK without a change still marks the
    // project modified.
    QStringList shown;
    // The list is captured by reference, which holds because configAlarm() runs the dialog to its
    // end before it returns.
    fixture.onNextDialog<AlarmBuffSizeConfigDialog>([&shown](AlarmBuffSizeConfigDialog *dialog) {
        shown << dialog->buffSize()
              << QString::number(field<QCheckBox>(dialog, "alarmcheck")->isChecked())
              << field<QComboBox>(dialog, "pathcomboBox")->currentText()
              << fieldText(dialog, "saveline");
        pressOk(dialog);
    });
    tree->configAlarm();
    // The ticked check box appears as "1", and path 1 selects the entry for the external card.
    // This ties the stored index to the text the user sees.
    QCOMPARE(shown, (QStringList { "300", "1", "External storage card", "9" }));
    QCOMPARE(describeAlarms(window), QStringList { "settings 300 on 9 1" });
    QVERIFY(fixture.modified());

    // Cancel changes nothing and marks nothing.
    fixture.project->setModified(false);
    // The field is changed before Cancel, so the test would notice if the dialog wrote into the
    // settings while it is being edited.
    fixture.onNextDialog<AlarmBuffSizeConfigDialog>([](AlarmBuffSizeConfigDialog *dialog) {
        dialog->setBuffSize(QStringLiteral("1"));
        field<QPushButton>(dialog, "cancelBtn")->click();
    });
    tree->configAlarm();
    QCOMPARE(describeAlarms(window), QStringList { "settings 300 on 9 1" });
    QVERIFY(!fixture.modified());

    // An empty buffer size is taken; unticking the history keeps the path
    // and the days.
    fixture.onNextDialog<AlarmBuffSizeConfigDialog>([](AlarmBuffSizeConfigDialog *dialog) {
        dialog->setBuffSize(QString());
        field<QCheckBox>(dialog, "alarmcheck")->setChecked(false);
        pressOk(dialog);
    });
    tree->configAlarm();
    // The blank buffer size leaves two blanks after "settings"; the days 9 and the path 1 survive
    // although the history is off.
    QCOMPARE(describeAlarms(window), QStringList { "settings  off 9 1" });

    fixture.onNextDialog<AlarmBuffSizeConfigDialog>([](AlarmBuffSizeConfigDialog *dialog) {
        // The first entry of the box is stored as index 0.
        field<QComboBox>(dialog, "pathcomboBox")->setCurrentIndex(0);
        pressOk(dialog);
    });
    tree->configAlarm();
    QCOMPARE(tree->settings.historyPath, 0);
}

// Each row gives one field, the keys typed into it, the message expected at OK and the settings
// line afterwards. Accepted rows change one value of "300 on 9 1"; refused rows expect the line
// unchanged.
void TestAlarmManager::settingsTypedAtOk_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message"); // empty: OK takes it
    QTest::addColumn<QString>("stored");

    // The message is made of the field's label, the refused text and this rule, so "-100" gives
    // "Alarm buff size -100 is invalid" followed by the rest.
    const QString rule = QStringLiteral(" is invalid (a whole number from 1 up, without a leading 0), Please setting!");
    const QString before = QStringLiteral("settings 300 on 9 1");
    QTest::newRow("buffer size") << "buffEdit" << "500" << QString() << "settings 500 on 9 1";
    QTest::newRow("days") << "saveline" << "30" << QString() << "settings 300 on 30 1";
    // An empty buffer size is an exception to the rule: it is taken and stored as an empty text.
    QTest::newRow("no buffer size") << "buffEdit" << "" << QString() << "settings  on 9 1";
    QTest::newRow("negative buffer size") << "buffEdit" << "-100" << "Alarm buff size -100" + rule << before;
    QTest::newRow("buffer size with a point") << "buffEdit" << "1.5" << "Alarm buff size 1.5" + rule << before;
    QTest::newRow("buffer size 0") << "buffEdit" << "0" << "Alarm buff size 0" + rule << before;
    QTest::newRow("days with a leading zero") << "saveline" << "07" << "Save days 07" + rule << before;
    QTest::newRow("negative days") << "saveline" << "-7" << "Save days -7" + rule << before;
    QTest::newRow("days with a letter") << "saveline" << "7d" << "Save days 7d" + rule << before;
}

// The buffer size and the days keep every key typed; OK refuses what is no
// whole number from 1 up with a message that shows it, the dialog stays
// open and the settings keep what they held.
void TestAlarmManager::settingsTypedAtOk()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, stored);

    ManagerFixture fixture;
    AlarmManagerDialog window;
    AlarmGroupTree *tree = window.groupTree();
    tree->settings = { QStringLiteral("300"), true, 1, QStringLiteral("9") };
    QString kept;
    bool open = false;
    // The text and the result are read inside the function, right after OK, while the dialog is
    // still at hand; the checks follow once configAlarm() has returned.
    fixture.onNextDialog<AlarmBuffSizeConfigDialog>([&](AlarmBuffSizeConfigDialog *dialog) {
        QLineEdit *edit = field<QLineEdit>(dialog, qPrintable(fieldName));
        typed(edit, keys);
        pressOk(dialog);
        kept = edit->text();
        // A dialog that refused OK has not reached Accepted; the result serves as the sign that it
        // is still open.
        open = dialog->result() != QDialog::Accepted;
    });
    tree->configAlarm();
    QCOMPARE(kept, keys);
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(open, !message.isEmpty());
    QCOMPARE(describeAlarms(window), QStringList { stored });
}

// Closing must release the groups and their alarms, clear tree and table and bring back the
// default settings, so that the same window can serve the next project.
void TestAlarmManager::closeProjectEmptiesTheWindow()
{
    ManagerFixture fixture;
    AlarmManagerDialog window;
    AlarmGroupTree *tree = window.groupTree();
    addGroups(fixture, window, { "G" });
    QPointer<AlarmGroup> group = window.dataTable()->currentGroup();
    new SwitchAlarmMessage(group);
    // The alarm was created behind the table's back, so the group is shown again to give the table
    // a row that closing has to remove.
    window.dataTable()->showGroup(group);
    tree->settings = { QStringLiteral("5"), true, 1, QStringLiteral("3") };
    // The mark was set by adding the group; it is reset so that the last check proves that closing
    // does not set it.
    fixture.project->setModified(false);

    window.closeProject(fixture.project);
    QVERIFY(group.isNull());
    QCOMPARE(tree->rootItem()->childCount(), 0);
    // The groups are gone, but the root item itself stays, because new groups are added below it.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QVERIFY(window.alarmGroupNames().isEmpty());
    QCOMPARE(window.dataTable()->rowCount(), 0);
    QVERIFY(!window.dataTable()->isEnabled());
    // The next project does not inherit this project's settings.
    QCOMPARE(describeAlarms(window), QStringList { "settings 100 off 1 0" });
    QVERIFY(!fixture.modified());
}

void TestAlarmManager::showRunsTheWindowModally()
{
    ManagerFixture fixture;
    // An empty runner takes the fixture's dialog handling out of the way, so that show() runs its
    // real event loop.
    managersupport::setDialogRunner({});
    AlarmManagerDialog window;
    bool wasModal = false;
    // show() blocks until the window closes, so the click has to be scheduled first. The timer
    // fires once the event loop runs, when the window is visible and modal.
    QTimer::singleShot(0, &window, [&] {
        wasModal = window.isVisible() && window.isModal();
        // The button is found by its text. Without a button named "Close" nothing would end the
        // loop, and the test would hang in show().
        for (QPushButton *button : window.findChildren<QPushButton *>()) {
            if (button->text() == QLatin1String("Close"))
                button->click();
        }
    });
    // Closing the window returns Rejected and, as the check of the file shows, does not save
    // anything by itself.
    QCOMPARE(window.show(0), int(QDialog::Rejected));
    QVERIFY(wasModal);
    QVERIFY(!window.isVisible());
    QVERIFY(!QFile::exists(fixture.filePath(QStringLiteral("alarm.xml"))));
}

// Covers the key of an alarm, which joins database name and data name with a dot and has to be
// unique within its group across both kinds of alarm. The last part saves the result and reads it
// in another window.
void TestAlarmManager::addsAlarmsWithUniqueKeys()
{
    ManagerFixture fixture;
    // The switch dialog accepts data only if it is listed here, so the names used for switch
    // alarms must be present.
    fixture.rtdb.existing = { "plant.pump", "plant.temp", "A.B.C" };
    AlarmManagerDialog window;
    AlarmGroupTree *tree = window.groupTree();
    AlarmDataTable *table = window.dataTable();
    addGroups(fixture, window, { "G1", "G2" });
    tree->setCurrentItem(tree->rootItem()->child(0));
    fixture.project->setModified(false);

    answerSwitchDialog(fixture, QStringLiteral("plant"), QStringLiteral("pump"), QStringLiteral("Pump on"), QStringLiteral("-3"));
    table->addSwitchAlarm();
    QVERIFY(fixture.modified());
    answerAnalogDialog(fixture, QStringLiteral("plant"), QStringLiteral("temp"), QStringLiteral("plant.min"));
    table->addAnalogAlarm();
    // A row reads database, data, priority and status variable. The priority is free text, so "-3"
    // is kept as typed.
    QCOMPARE(rowTexts(table), (QStringList { "plant|pump|-3|", "plant|temp||" }));

    // The same key in the same group is refused, and nothing is added.
    answerAnalogDialog(fixture, QStringLiteral("plant"), QStringLiteral("pump"), QStringLiteral("x"));
    table->addAnalogAlarm();
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Alarm data log manager"));
    QCOMPARE(fixture.gui->shown.at(0).text, QStringLiteral("Alarm data already exist!"));
    QCOMPARE(alarmMessages(table->currentGroup()).size(), 2);

    // Keys are joined texts: A + B.C clashes with A.B + C.
    answerSwitchDialog(fixture, QStringLiteral("A.B"), QStringLiteral("C"), QStringLiteral("t"));
    table->addSwitchAlarm();
    fixture.gui->shown.clear();
    answerAnalogDialog(fixture, QStringLiteral("A"), QStringLiteral("B.C"), QStringLiteral("l"));
    table->addAnalogAlarm();
    QCOMPARE(fixture.gui->texts(), QStringList { "Alarm data already exist!" });
    // Two alarms from the start plus the first A.B.C make three rows; the refused one left no row
    // behind.
    QCOMPARE(table->rowCount(), 3);

    // Another group may watch the same data.
    tree->setCurrentItem(tree->rootItem()->child(1));
    answerSwitchDialog(fixture, QStringLiteral("plant"), QStringLiteral("pump"), QStringLiteral("Other"));
    table->addSwitchAlarm();
    QCOMPARE(rowTexts(table), QStringList { "plant|pump||" });

    // Selecting a group with alarms shows them without marking anything.
    fixture.project->setModified(false);
    // Filling the table with the three rows must not look like an edit by the user.
    tree->setCurrentItem(tree->rootItem()->child(0));
    QCOMPARE(table->rowCount(), 3);
    QVERIFY(!fixture.modified());

    // A new alarm is the group's last, in the table and in the file.
    window.saveProject(fixture.project);
    // A second window does the reading, because loading adds to what a window already holds.
    AlarmManagerDialog reloaded;
    reloaded.loadProject(fixture.project);
    // mid(1) drops the settings line, which is not the subject here.
    QCOMPARE(describeAlarms(reloaded).mid(1),
             (QStringList { "group G1", "  switch plant.pump [-3] [] on[|Pump on|] off[||]",
                            "  analog plant.temp [] [] LowLow[|plant.min||]", "  switch A.B.C [] [] on[|t|] off[||]",
                            "group G2", "  switch plant.pump [] [] on[|Other|] off[||]" }));
}

// Opens existing alarms in the dialog that fits their kind and checks the outcome of an accepted
// change, a clash and a cancel. A clash must not leave the alarm half changed.
void TestAlarmManager::modifiesAlarmsInTheDialogOfTheirKind()
{
    ManagerFixture fixture;
    fixture.rtdb.existing = { "plant.pump", "plant.valve", "plant.temp" };
    AlarmManagerDialog window;
    AlarmDataTable *table = window.dataTable();
    addGroups(fixture, window, { "G" });
    answerSwitchDialog(fixture, QStringLiteral("plant"), QStringLiteral("pump"), QStringLiteral("on"));
    table->addSwitchAlarm();
    answerAnalogDialog(fixture, QStringLiteral("plant"), QStringLiteral("temp"), QStringLiteral("plant.min"));
    table->addAnalogAlarm();

    // Double-clicking a cell opens that row's alarm; keeping its names passes
    // the check, and a change of a part only still marks the project.
    fixture.project->setModified(false);
    QStringList seen;
    fixture.onNextDialog<AnalogConfigDialog>([&seen](AnalogConfigDialog *dialog) {
        seen << fieldText(dialog, "databaseEdit") << fieldText(dialog, "dataEdit") << fieldText(dialog, "llBorderEdit");
        setField(dialog, "hBorderEdit", QStringLiteral("plant.max"));
        pressOk(dialog);
    });
    // The cell is made current first, because emitting the signal by hand does not move the
    // selection as a real double click does.
    table->setCurrentCell(1, 2);
    emit table->cellDoubleClicked(1, 2);
    QCOMPARE(seen, (QStringList { "plant", "temp", "plant.min" }));
    QVERIFY(fixture.modified());

    // The handler is typed for the switch dialog, matching the switch alarm in row 0. It checks
    // the loaded text before it changes anything.
    fixture.onNextDialog<SwitchConfigDialog>([](SwitchConfigDialog *dialog) {
        QCOMPARE(fieldText(dialog, "alarmOnTextEdit"), QStringLiteral("on"));
        setField(dialog, "dataEdit", QStringLiteral("valve"));
        setField(dialog, "ackDataEdit", QStringLiteral("plant.ack"));
        pressOk(dialog);
    });
    table->setCurrentCell(0, 3);
    table->modifyAlarm();
    QCOMPARE(rowTexts(table), (QStringList { "plant|valve||plant.ack", "plant|temp||" }));

    // A clash with another row leaves every value of the alarm as it was,
    // the parts included.
    fixture.onNextDialog<SwitchConfigDialog>([](SwitchConfigDialog *dialog) {
        setField(dialog, "dataEdit", QStringLiteral("temp"));
        setField(dialog, "alarmOffTextEdit", QStringLiteral("changed"));
        pressOk(dialog);
    });
    // The current cell is still in row 0, so the same alarm is opened again, now as plant.valve.
    table->modifyAlarm();
    QCOMPARE(fixture.gui->texts(), QStringList { "Alarm data already exist!" });
    // Both the data name and the Off text were changed in the dialog, and neither "temp" nor
    // "changed" may show up in the alarm.
    QCOMPARE(describeAlarms(window).mid(1),
             (QStringList { "group G", "  switch plant.valve [] [plant.ack] on[|on|] off[||]",
                            "  analog plant.temp [] [] High[|plant.max||] LowLow[|plant.min||]" }));

    // A cancelled modification changes nothing.
    fixture.project->setModified(false);
    // A field is changed before reject(), so a dialog that writes straight into the alarm would be
    // noticed.
    fixture.onNextDialog<SwitchConfigDialog>([](SwitchConfigDialog *dialog) {
        setField(dialog, "priorityEdit", QStringLiteral("9"));
        dialog->reject();
    });
    table->modifyAlarm();
    QCOMPARE(rowTexts(table).at(0), QStringLiteral("plant|valve||plant.ack"));
    QVERIFY(!fixture.modified());
}

// The question comes before the deletion: Cancel keeps both rows and the mark untouched, OK
// destroys the alarm and closes the gap in the table.
void TestAlarmManager::deletesAlarmsWithConfirmation()
{
    ManagerFixture fixture;
    fixture.rtdb.existing = { "db.a", "db.b" };
    AlarmManagerDialog window;
    AlarmDataTable *table = window.dataTable();
    addGroups(fixture, window, { "G" });
    answerSwitchDialog(fixture, QStringLiteral("db"), QStringLiteral("a"), QStringLiteral("t"));
    table->addSwitchAlarm();
    answerSwitchDialog(fixture, QStringLiteral("db"), QStringLiteral("b"), QStringLiteral("t"));
    table->addSwitchAlarm();
    QPointer<AlarmMessage> first = alarmMessages(table->currentGroup()).at(0);

    // The row of the current cell decides which alarm is deleted; the column does not matter, as
    // column 1 is used here and column 0 below.
    table->setCurrentCell(0, 1);
    fixture.project->setModified(false);
    fixture.gui->answer = QMessageBox::Cancel;
    table->deleteAlarm();
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Alarm Manager"));
    QCOMPARE(fixture.gui->shown.at(0).text, QStringLiteral("Are you sure to delete current alarm data?"));
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(!fixture.modified());

    fixture.gui->answer = QMessageBox::Ok;
    table->deleteAlarm();
    QVERIFY(first.isNull());
    QCOMPARE(rowTexts(table), QStringList { "db|b||" });
    QVERIFY(fixture.modified());

    // The remaining alarm db.b has moved up to row 0.
    table->setCurrentCell(0, 0);
    table->deleteAlarm();
    QCOMPARE(table->rowCount(), 0);
    // The table stays enabled when it is empty, because the group still exists and can take new
    // alarms.
    QVERIFY(table->isEnabled());
    QCOMPARE(window.alarmGroupNames(), QStringList { "G" });
}

// The entries depend on whether an alarm is current, and they are rebuilt when the menu is about
// to show, so the function is called again after the selection.
void TestAlarmManager::tableMenu()
{
    ManagerFixture fixture;
    fixture.rtdb.existing = { "db.a" };
    AlarmManagerDialog window;
    AlarmDataTable *table = window.dataTable();
    addGroups(fixture, window, { "G" });
    table->rightMenuAboutToShow();
    QCOMPARE(menuTexts(table->alarmMenu()), (QStringList { "Add Analog Alarm", "Add Digital Alarm" }));
    answerSwitchDialog(fixture, QStringLiteral("db"), QStringLiteral("a"), QStringLiteral("t"));
    table->addSwitchAlarm();
    table->setCurrentCell(0, 0);
    table->rightMenuAboutToShow();
    QCOMPARE(menuTexts(table->alarmMenu()), (QStringList { "Add Analog Alarm", "Add Digital Alarm", "Modify", "Delete" }));
}

// Each row lists fields as "name=value" and the message that OK must show, or an empty text if it
// is accepted. A state counts as present if it has an enable variable or an alarm text; a restore
// text alone does not count.
void TestAlarmManager::switchDialogChecks_data()
{
    QTest::addColumn<QStringList>("fields"); // name=value pairs
    QTest::addColumn<QString>("message");

    const QString base = QStringLiteral("databaseEdit=plant;dataEdit=pump");
    // Adds further pairs to the base and cuts the text at each semicolon:
    // "useableOffEdit=plant.en" gives a list of three pairs.
    const auto fields = [&](const QString &more) { return (base + QLatin1Char(';') + more).split(QLatin1Char(';')); };
    QTest::newRow("only an Off enable variable") << fields("useableOffEdit=plant.en") << QString();
    QTest::newRow("only an On alarm text") << fields("alarmOnTextEdit=on") << QString();
    QTest::newRow("letters as priority") << fields("alarmOnTextEdit=on;priorityEdit=high") << QString();
    QTest::newRow("database empty") << QStringList { "dataEdit=pump", "alarmOnTextEdit=on" } << QStringLiteral("Data can't be empty!");
    QTest::newRow("data empty") << QStringList { "databaseEdit=plant", "alarmOnTextEdit=on" } << QStringLiteral("Data can't be empty!");
    // Here both names are filled in, but plant.gone is not among the existing data, so a different
    // message appears than for an empty field.
    QTest::newRow("no such data") << QStringList { "databaseEdit=plant", "dataEdit=gone", "alarmOnTextEdit=on" }
                                  << QStringLiteral("Data not exists!");
    // The lookup covers the alarm's own data only; the status and enable variables pass although
    // "no.such" and "x.y" do not exist.
    QTest::newRow("unchecked variables") << fields("alarmOnTextEdit=on;ackDataEdit=no.such;useableOnEdit=x.y") << QString();
    QTest::newRow("only restore texts") << fields("alarmOnRecoverTextEdit=a;alarmOffRecorverTextEdit=b")
                                        << QStringLiteral("Alarm information can't be empty!");
    // The On state is valid, yet the restore text of Off is refused, because saving would drop a
    // state that has nothing else.
    QTest::newRow("restore text of a missing state") << fields("alarmOnTextEdit=on;alarmOffRecorverTextEdit=b")
                                                     << QStringLiteral("The restore text of Off needs an enable variable or an alarm text!");
}

void TestAlarmManager::switchDialogChecks()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    ManagerFixture fixture;
    fixture.rtdb.existing = { "plant.pump" };
    SwitchConfigDialog dialog(nullptr);
    // The part before the first "=" is the field's name and all that follows is the value, so a
    // value may contain "=" itself.
    for (const QString &pair : std::as_const(fields))
        setField(&dialog, pair.section(QLatin1Char('='), 0, 0).toLatin1().constData(), pair.section(QLatin1Char('='), 1));
    pressOk(&dialog);
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (!message.isEmpty()) {
        QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
        QCOMPARE(fixture.gui->shown.at(0).icon, QMessageBox::Warning);
    }
    // The fields must hold what was entered, whether OK accepted it or not, so nothing typed is
    // lost on a refusal.
    for (const QString &pair : std::as_const(fields))
        QCOMPARE(fieldText(&dialog, pair.section(QLatin1Char('='), 0, 0).toLatin1().constData()), pair.section(QLatin1Char('='), 1));
}

// The analog dialog has other rules than the switch dialog: the data need not exist in the
// database, at least one limit is needed, and each part with a text needs its own limit.
void TestAlarmManager::analogDialogChecks_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");

    QTest::newRow("only a low-low limit, data not in the database")
            << QStringList { "databaseEdit=no", "dataEdit=such", "llBorderEdit=plant.min" } << QString();
    QTest::newRow("limit without other values")
            << QStringList { "databaseEdit=a", "dataEdit=b", "hBorderEdit=plant.max" } << QString();
    QTest::newRow("data empty") << QStringList { "databaseEdit=a", "hBorderEdit=plant.max" } << QStringLiteral("Data can't be empty!");
    // With no limit in any part the message is the general one and names no part, even though High
    // has an enable variable and a text.
    QTest::newRow("no limit at all")
            << QStringList { "databaseEdit=a", "dataEdit=b", "hUsableEdit=x.en", "hAlarmText=hot", "llAlarmResumeText=ok" }
            << QStringLiteral("Limit value can't be empty!");
    // High is complete, so the general check passes; Low has a text but no limit, and the message
    // names it.
    QTest::newRow("part text without its limit")
            << QStringList { "databaseEdit=a", "dataEdit=b", "hBorderEdit=plant.max", "lAlarmText=cold" }
            << QStringLiteral("Limit value of Low alarm can't be empty!");
}

// No existing data is set up in the fixture, as this dialog does not ask for it.
void TestAlarmManager::analogDialogChecks()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    ManagerFixture fixture;
    AnalogConfigDialog dialog(nullptr);
    for (const QString &pair : std::as_const(fields))
        setField(&dialog, pair.section(QLatin1Char('='), 0, 0).toLatin1().constData(), pair.section(QLatin1Char('='), 1));
    pressOk(&dialog);
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

// The buttons next to the fields open a picker, which is answered from a queue: each click takes
// the next entry, so the order of queueing and clicking has to match.
void TestAlarmManager::pickersFillTheirFields()
{
    ManagerFixture fixture;
    SwitchConfigDialog switchDialog(nullptr);
    setField(&switchDialog, "useableOnEdit", QStringLiteral("keep"));
    setField(&switchDialog, "databaseEdit", QStringLiteral("old"));
    // The first click gets a cancel, so the text "keep" has to survive in the On enable field.
    fixture.rtdb.queueCancel();
    field<QPushButton>(&switchDialog, "pushButton_3")->click();
    fixture.rtdb.queuePick(QStringLiteral("plant.en.bit"));
    field<QPushButton>(&switchDialog, "pushButton_4")->click();
    // A picked name is divided at its first dot: "plant.pump.x" gives the database "plant",
    // replacing "old", and the data "pump.x". An enable variable keeps its full name instead.
    fixture.rtdb.queuePick(QStringLiteral("plant.pump.x"));
    field<QPushButton>(&switchDialog, "pushButton")->click();
    QCOMPARE(fieldText(&switchDialog, "useableOnEdit"), QStringLiteral("keep"));
    QCOMPARE(fieldText(&switchDialog, "useableOffEdit"), QStringLiteral("plant.en.bit"));
    QCOMPARE(fieldText(&switchDialog, "databaseEdit"), QStringLiteral("plant"));
    QCOMPARE(fieldText(&switchDialog, "dataEdit"), QStringLiteral("pump.x"));
    // A pick confirmed without a data item leaves the fields alone.
    fixture.rtdb.queuePick(QString());
    field<QPushButton>(&switchDialog, "pushButton")->click();
    fixture.rtdb.queuePick(QString());
    field<QPushButton>(&switchDialog, "pushButton_4")->click();
    QCOMPARE(fieldText(&switchDialog, "databaseEdit"), QStringLiteral("plant"));
    QCOMPARE(fieldText(&switchDialog, "useableOffEdit"), QStringLiteral("plant.en.bit"));
    // Five clicks were made, the cancelled and the empty one included, and each asked the picker
    // for the same mode.
    QCOMPARE(fixture.rtdb.modes, (QList<int> { 3, 3, 3, 3, 3 }));

    // Every picker of the analog dialog writes into its own field.
    AnalogConfigDialog analogDialog(nullptr);
    const QList<QPair<const char *, const char *>> pickers {
        { "pushButton_10", "ackDataEdit" }, { "pushButton", "hUsableEdit" }, { "pushButton_5", "hBorderEdit" },
        { "pushButton_2", "hhUseableEdit" }, { "pushButton_6", "hhBorderEdit" }, { "pushButton_3", "lUsabelEdit" },
        { "pushButton_7", "lBorderEdit" }, { "pushButton_4", "llUseableEdit" }, { "pushButton_8", "llBorderEdit" },
    };
    for (const auto &picker : pickers) {
        // Each pick carries the name of its target field, so two buttons wired the wrong way round
        // would show in the comparison below.
        fixture.rtdb.queuePick(QStringLiteral("db.") + QLatin1String(picker.second));
        field<QPushButton>(&analogDialog, picker.first)->click();
    }
    // A pick without a dot fills the database field and leaves the data field empty.
    fixture.rtdb.queuePick(QStringLiteral("db"));
    field<QPushButton>(&analogDialog, "pushButton_9")->click();
    for (const auto &picker : pickers)
        QCOMPARE(fieldText(&analogDialog, picker.second), QStringLiteral("db.") + QLatin1String(picker.second));
    QCOMPARE(fieldText(&analogDialog, "databaseEdit"), QStringLiteral("db"));
    QCOMPARE(fieldText(&analogDialog, "dataEdit"), QString());
    // An empty queue shows that each button asked for its pick.
    QCOMPARE(fixture.rtdb.pendingPicks(), 0);
}

// The macro supplies main() with an application object for widgets; the moc output has to follow
// because the test class is defined in this source file.
QTEST_MAIN(TestAlarmManager)
#include "tst_alarmmanager.moc"
