// The database tree of the real-time database editor: its shape, the name
// dialogs, adding, renaming and deleting databases and groups, its context
// menu and the window's actions that follow its current item.

#include "rtdbeditorfixture.h"
#include "rtdbnamedialogs.h"

#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

// Answers the next name dialog with a name (and, for a database, a flag).
void answerDatabase(RtdbFixture &fixture, const QString &name, bool sync = false)
{
    // Both values are captured by copy because the handler runs later, when the caller triggers
    // the action, and by then this function has returned. For the same reason it has to be called
    // before the trigger.
    fixture.onNextDialog<NewDatabaseDialog>([name, sync](NewDatabaseDialog *dialog) {
        dialog->nameEdit()->setText(name);
        dialog->syncBox()->setChecked(sync);
        dialog->okButton()->click();
    });
}

// Takes no flag, since the group dialog has no check box; nameDialogs() checks that.
void answerGroup(RtdbFixture &fixture, const QString &name)
{
    fixture.onNextDialog<NewDatagroupDialog>([name](NewDatagroupDialog *dialog) {
        dialog->nameEdit()->setText(name);
        dialog->okButton()->click();
    });
}

} // namespace

// QtTest runs the private slots in the order they are declared and calls each test once per row of
// the slot with the same name plus "_data". Each test builds its own RtdbFixture, so edits in one
// row never reach the next. Only the system databases loaded in initTestCase() are shared.
class TestRtdbTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shape();
    void nameDialogs();
    void addDatabase_data();
    void addDatabase();
    void modifyDatabase_data();
    void modifyDatabase();
    void addDatagroup_data();
    void addDatagroup();
    void modifyDatagroup_data();
    void modifyDatagroup();
    void deletesAfterConfirmation();
    void deletingSkipsTheTableCheck();
    void contextMenu_data();
    void contextMenu();
    void actionsFollowTheItem_data();
    void actionsFollowTheItem();
};

// Runs once before the tests, and a failure here keeps QtTest from running them. The rows that use
// "sys" need these databases.
void TestRtdbTree::initTestCase()
{
    QVERIFY(rtdbtest::loadSystemDatabases());
}

void TestRtdbTree::shape()
{
    RtdbFixture fixture;
    // Before any project only the system branch exists, read-only.
    QCOMPARE(rtdbtest::treePaths(fixture.tree()),
             (QStringList{ "System database", "System database/sys", "System database/sys/sg" }));
    // The project branch has no root item until a project is loaded.
    QVERIFY(!fixture.tree()->userRootItem());
    for (QTreeWidgetItemIterator it(fixture.tree()); *it; ++it)
        QVERIFY(dynamic_cast<RtdbTreeItem *>(*it)->readOnly);
    QVERIFY(fixture.tree()->isHeaderHidden());

    // The project's branch is expected ahead of the system branch, although the system branch was
    // there first.
    QVERIFY(fixture.loadProject());
    QCOMPARE(rtdbtest::treePaths(fixture.tree()),
             (QStringList{ "Realtime database", "Realtime database/db1", "Realtime database/db1/g1",
                           "Realtime database/db1/g1/g2", "Realtime database/db2", "Realtime database/db2/g3",
                           "System database", "System database/sys", "System database/sys/sg" }));
    QCOMPARE(fixture.tree()->currentItem(), fixture.tree()->userRootItem());
    // g2 lies two levels below its database, so databaseItemOf() has to climb past g1 to reach
    // db1.
    auto *g2 = dynamic_cast<RtdbGroupTreeItem *>(rtdbtest::treeItem(
            fixture.tree(), { "Realtime database", "db1", "g1", "g2" }));
    QVERIFY(g2 && !g2->readOnly);
    QCOMPARE(g2->kind(), int(RtdbTreeItem::GroupKind));
    QCOMPARE(DatabaseTree::databaseItemOf(g2)->text(0), QStringLiteral("db1"));
    // The project's root item lies above the databases and belongs to none, so the result is null.
    QCOMPARE(DatabaseTree::databaseItemOf(fixture.tree()->userRootItem()), nullptr);
    QVERIFY(!g2->icon(0).isNull());
}

void TestRtdbTree::nameDialogs()
{
    // Needed for its gui, which records the messages that the dialogs raise.
    RtdbFixture fixture;
    // The dialog is never executed: clicking OK runs its name check directly, and result() tells
    // how that ended.
    NewDatabaseDialog database(nullptr, QStringLiteral("db"), true);
    QCOMPARE(database.windowTitle(), QStringLiteral("Realtime DataBase Configuration"));
    QCOMPARE(database.size(), QSize(300, 150));
    QVERIFY(database.isSync());
    database.nameEdit()->clear();
    database.okButton()->click();
    QCOMPARE(fixture.gui->texts(), QStringList{ "Database name can't be null!" });
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
    // A QDialog that has not been accepted reports Rejected, so this shows that the click on OK
    // did not go through.
    QCOMPARE(database.result(), int(QDialog::Rejected));
    // The same dialog takes a good name after a refusal, so a user can correct the entry without
    // starting again.
    database.nameEdit()->setText(QStringLiteral("x"));
    database.okButton()->click();
    QCOMPARE(database.result(), int(QDialog::Accepted));

    // A database that holds a full stop from before keeps its name; no
    // other name takes one.
    fixture.gui->shown.clear();
    NewDatabaseDialog dotted(nullptr, QStringLiteral("a.b"), false);
    // The old name "a.b" allows only itself: "a.c" is refused although it replaces a name that
    // already had a full stop, while "a.b" further down is accepted.
    dotted.nameEdit()->setText(QStringLiteral("a.c"));
    dotted.okButton()->click();
    QCOMPARE(dotted.result(), int(QDialog::Rejected));
    QCOMPARE(fixture.gui->texts().size(), 1);
    QVERIFY(fixture.gui->texts().constFirst().startsWith(QStringLiteral("Database name can't hold \".\"")));
    dotted.nameEdit()->setText(QStringLiteral("a.b"));
    dotted.okButton()->click();
    QCOMPARE(dotted.result(), int(QDialog::Accepted));

    NewDatagroupDialog group(nullptr, QString());
    QCOMPARE(group.windowTitle(), QStringLiteral("Realtime DataGroup Configuration"));
    QVERIFY(!group.findChild<QCheckBox *>());
    // The dialog started from an empty name, so OK is refused at once. The messages of the
    // database dialogs are still recorded, hence last() below.
    group.okButton()->click();
    QCOMPARE(fixture.gui->texts().last(), QStringLiteral("Datagroup Name can't be null!"));
    QCOMPARE(group.result(), int(QDialog::Rejected));
}

// An empty message means the name is accepted, except in the cancelled row, where there is neither
// a message nor a new database.
void TestRtdbTree::addDatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("message");

    QTest::newRow("new name") << "db3" << false << "";
    QTest::newRow("space") << "my db" << false << "";
    // A qualified name starting with "my db.x" would be read as database "my db" followed by "x".
    QTest::newRow("full stop") << "my db.x" << false << "Database name can't hold \".\": a qualified name ends the database's name at its first \".\", so no name would reach it.";
    QTest::newRow("project database's name") << "db2" << false << "Database name already exist!";
    // System databases are not in databaseNames(), yet their names are taken as well.
    QTest::newRow("system database's name") << "sys" << false << "Database name already exist!";
    // This name is accepted in the first row, so only the cancelling can keep it out here.
    QTest::newRow("cancelled") << "db3" << true << "";
}

void TestRtdbTree::addDatabase()
{
    QFETCH(QString, name);
    QFETCH(bool, cancel);
    QFETCH(QString, message);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    // Taken before the action, so that the expected list is the old one with the new name at its
    // end: db1, db2, then db3.
    const QStringList before = fixture.window->databaseNames();
    if (cancel)
        fixture.cancelNextDialog();
    else
        answerDatabase(fixture, name, true);
    fixture.window->action(RtdbManager::AddDatabase)->trigger();
    // Without this check the cancelled row would also pass if the action opened no dialog at all.
    QCOMPARE(fixture.dialogsRun, 1);

    const bool added = !cancel && message.isEmpty();
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    QCOMPARE(fixture.window->databaseNames(), added ? before + QStringList{ name } : before);
    QCOMPARE(fixture.modified(), added);
    if (added) {
        // The last database, with its item current.
        QTreeWidgetItem *item = fixture.tree()->currentItem();
        QCOMPARE(item->text(0), name);
        QCOMPARE(item->parent(), fixture.tree()->userRootItem());
        // Index 2 follows db1 at 0 and db2 at 1.
        QCOMPARE(fixture.tree()->userRootItem()->indexOfChild(item), 2);
        QVERIFY(fixture.database(name)->sync());
    }
}

// The edited database is always db1, the first in the list, so the first entry of "names" is also
// the name it should have afterwards.
void TestRtdbTree::modifyDatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("names");

    // The search for duplicates must not count the edited database itself. The test still changes
    // the sync flag in this row.
    QTest::newRow("unchanged name") << "db1" << "" << QStringList{ "db1", "db2" };
    QTest::newRow("new name") << "plant" << "" << QStringList{ "plant", "db2" };
    QTest::newRow("another project database") << "db2" << "Database name already exist!" << QStringList{ "db1", "db2" };
    QTest::newRow("a system database") << "sys" << "Database name already exist!" << QStringList{ "db1", "db2" };
    QTest::newRow("full stop") << "db1.x" << "Database name can't hold \".\": a qualified name ends the database's name at its first \".\", so no name would reach it." << QStringList{ "db1", "db2" };
}

void TestRtdbTree::modifyDatabase()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QStringList, names);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    // The item is kept across the change: a rename has to update this very item, not replace it by
    // a new one.
    QTreeWidgetItem *item = fixture.show({ "db1" });
    // Cleared after the item is shown, so that the flag read at the end comes from the action
    // alone.
    fixture.project->setModified(false);
    fixture.onNextDialog<NewDatabaseDialog>([name](NewDatabaseDialog *dialog) {
        // The dialog starts from the database as it is.
        QCOMPARE(dialog->databaseName(), QStringLiteral("db1"));
        QVERIFY(!dialog->isSync());
        dialog->nameEdit()->setText(name);
        dialog->syncBox()->setChecked(true);
        dialog->okButton()->click();
    });
    fixture.window->action(RtdbManager::ModifyDatabase)->trigger();

    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    QCOMPARE(fixture.window->databaseNames(), names);
    QCOMPARE(item->text(0), names.first());
    // The dialog is applied as a whole. The flag starts as false and is always ticked, so a
    // refused name must leave it false too.
    QCOMPARE(fixture.database(names.first())->sync(), message.isEmpty());
    QCOMPARE(fixture.modified(), message.isEmpty());
}

// In "children" a group stands in brackets and a variable as name:type, in stored order.
void TestRtdbTree::addDatagroup_data()
{
    QTest::addColumn<QStringList>("below");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("children");

    // Making the new group current stores the parent's rows: its variables
    // then follow its groups.
    QTest::newRow("below a database") << QStringList{ "db1" } << "g9" << ""
                                      << QStringList{ "[g1]", "[g9]", "a:bit", "n:long", "un:ulong", "s:short" };
    QTest::newRow("below a group, after its children")
            << QStringList{ "db1", "g1" } << "g9" << "" << QStringList{ "[g2]", "[g9]", "u:ulong" };
    // g2 lies inside g1, not directly below db1, and still blocks the name: a group's name is
    // unique in its database at any depth. The refusal also leaves the stored order alone, with
    // "a" still ahead of g1.
    QTest::newRow("nested group's name") << QStringList{ "db1" } << "g2" << "Group name already exist!"
                                         << QStringList{ "a:bit", "[g1]", "n:long", "un:ulong", "s:short" };
    // g3 belongs to db2, so db1 can have a group of that name too.
    QTest::newRow("name of another database's group")
            << QStringList{ "db1", "g1" } << "g3" << "" << QStringList{ "[g2]", "[g3]", "u:ulong" };
}

void TestRtdbTree::addDatagroup()
{
    QFETCH(QStringList, below);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QStringList, children);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    // The action works on the current item. The parent is kept here because a successful add makes
    // the new group current.
    QTreeWidgetItem *parent = fixture.show(below);
    fixture.project->setModified(false);
    answerGroup(fixture, name);
    fixture.window->action(RtdbManager::AddDatagroup)->trigger();

    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    // Reads the data behind the item, while the checks below read the tree, so both must have
    // received the group.
    QCOMPARE(rtdbtest::childTexts(dynamic_cast<RtdbTreeItem *>(parent)->dataObject()), children);
    QCOMPARE(fixture.modified(), message.isEmpty());
    if (message.isEmpty()) {
        QTreeWidgetItem *current = fixture.tree()->currentItem();
        QCOMPARE(current->text(0), name);
        QCOMPARE(current->parent(), parent);
        QCOMPARE(parent->indexOfChild(current), parent->childCount() - 1);
    }
}

void TestRtdbTree::modifyDatagroup_data()
{
    QTest::addColumn<QStringList>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    // The group and what lies below it are left out of the search.
    QTest::newRow("its own subgroup's name") << QStringList{ "db1", "g1" } << "g2" << "";
    // Accepting the dialog marks the project modified even when the name stays the same.
    QTest::newRow("unchanged") << QStringList{ "db1", "g1" } << "g1" << "";
    // Only g2 is left out of this search, so its parent g1 is found and the name is refused.
    QTest::newRow("its parent's name") << QStringList{ "db1", "g1", "g2" } << "g1" << "Group name already exist!";
    QTest::newRow("another database's group") << QStringList{ "db1", "g1" } << "g3" << "";
}

void TestRtdbTree::modifyDatagroup()
{
    QFETCH(QStringList, group);
    QFETCH(QString, name);
    QFETCH(QString, message);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    auto *item = dynamic_cast<RtdbGroupTreeItem *>(fixture.show(group));
    const QString oldName = group.last();
    fixture.project->setModified(false);
    answerGroup(fixture, name);
    fixture.window->action(RtdbManager::ModifyDatagroup)->trigger();

    const QString expected = message.isEmpty() ? name : oldName;
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    // The label in the tree and the name in the data have to change together, or both stay.
    QCOMPARE(item->text(0), expected);
    QCOMPARE(item->group()->name(), expected);
    QCOMPARE(fixture.modified(), message.isEmpty());
}

// The steps share one fixture and build on each other: g1 goes first, then db2, and the last part
// works with what is left.
void TestRtdbTree::deletesAfterConfirmation()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    fixture.show({ "db1", "g1" });
    fixture.project->setModified(false);

    // Cancel keeps the group.
    fixture.gui->answer = QMessageBox::Cancel;
    fixture.window->action(RtdbManager::DeleteDatagroup)->trigger();
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Rtdb Manager"));
    QCOMPARE(fixture.gui->texts(), QStringList{ "Are you sure to delete current group?" });
    QVERIFY(fixture.database(QStringLiteral("db1"))->findGroup(QStringLiteral("g1")));
    QVERIFY(!fixture.modified());

    // OK takes the group, its subgroups and their variables with it.
    fixture.gui->answer = QMessageBox::Ok;
    fixture.window->action(RtdbManager::DeleteDatagroup)->trigger();
    RtdbDatabase *db1 = fixture.database(QStringLiteral("db1"));
    // Only g1 drops out; the variables around it keep their order.
    QCOMPARE(rtdbtest::childTexts(db1), (QStringList{ "a:bit", "n:long", "un:ulong", "s:short" }));
    // A qualified name joins database and variable without the groups between them. "deep" is not
    // among g1's own rows, so this looks further down.
    QVERIFY(!fixture.window->hasData(QStringLiteral("db1.deep")));
    QVERIFY(!rtdbtest::treePaths(fixture.tree()).contains(QStringLiteral("Realtime database/db1/g1")));
    QVERIFY(fixture.modified());

    // A database goes the same way; the device data stay untouched.
    fixture.show({ "db2" });
    // The answer is still OK from the step above.
    fixture.window->action(RtdbManager::DeleteDatabase)->trigger();
    QCOMPARE(fixture.gui->texts().last(), QStringLiteral("Are you sure to delete current database?"));
    QCOMPARE(fixture.window->databaseNames(), QStringList{ "db1" });
    // The flag must be down again once the delete is done.
    QVERIFY(!fixture.tree()->deleting());

    // The delete commands act only on an item of their own kind.
    fixture.show({ "db1" });
    fixture.window->dataTable()->clearTable();
    const int asked = fixture.gui->shown.size();
    // Called on the tree directly, because the window's action is disabled for such an item and
    // triggering a disabled action does nothing. The unchanged message count shows that no
    // question was asked.
    fixture.tree()->deleteDatagroup();
    fixture.show({});
    fixture.tree()->deleteDatabase();
    QCOMPARE(fixture.gui->shown.size(), asked);
    QVERIFY(fixture.tree()->userRootItem());
}

void TestRtdbTree::deletingSkipsTheTableCheck()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    fixture.show({ "db2" });
    // A row that would fail the test (no name) does not hold the delete up.
    fixture.table()->addData();
    // One row came with db2, the other is the nameless one just added.
    QCOMPARE(fixture.table()->rowCount(), 2);
    fixture.window->action(RtdbManager::DeleteDatabase)->trigger();
    // The list is compared whole, so a message from the table's check would fail here as a second
    // entry.
    QCOMPARE(fixture.gui->texts(), QStringList{ "Are you sure to delete current database?" });
    QVERIFY(fixture.tree()->currentItem() != nullptr);
    // The deleted item must not stay behind in the table.
    QCOMPARE(fixture.table()->treeItem(), fixture.tree()->currentItem());
    QCOMPARE(fixture.window->databaseNames(), QStringList{ "db1" });
    // What the table shows now is the new current item's rows.
    QCOMPARE(fixture.tree()->currentItem()->text(0), QStringLiteral("db1"));
    // Only variables have rows here; the group g1, stored between "a" and "n", does not appear.
    QCOMPARE(rtdbtest::rowNames(fixture.table()), (QStringList{ "a", "n", "un", "s" }));
}

void TestRtdbTree::contextMenu_data()
{
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<bool>("onItem");
    QTest::addColumn<QStringList>("entries");

    // db1 is current here, yet the menu offers nothing for it: the entries depend on the position,
    // not on the current item. A "-" in the other rows is a separator.
    QTest::newRow("empty area") << QStringList{ "db1" } << false << QStringList{ "Add new database" };
    QTest::newRow("project item") << QStringList{} << true << QStringList{ "Add new database" };
    QTest::newRow("database") << QStringList{ "db1" } << true
                              << QStringList{ "Add new database", "Add new datagroup", "-", "Delete database",
                                              "Modify database" };
    QTest::newRow("group") << QStringList{ "db1", "g1" } << true
                           << QStringList{ "Add new datagroup", "-", "Delete datagroup", "-", "Modify datagroup" };
    QTest::newRow("system database") << QStringList{ "System database", "sys" } << true << QStringList{};
}

void TestRtdbTree::contextMenu()
{
    QFETCH(QStringList, current);
    QFETCH(bool, onItem);
    QFETCH(QStringList, entries);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    // An item inside a collapsed branch has no visible rectangle to aim at.
    fixture.tree()->expandAll();
    fixture.tree()->resize(300, 400);
    QTreeWidgetItem *item = fixture.show(current);
    // The tree has nine rows, and y = 390 in a height of 400 is meant to lie below them. The next
    // check confirms that the point hits an item or misses as the row asks.
    const QPoint where = onItem ? fixture.tree()->visualItemRect(item).center() : QPoint(5, 390);
    QCOMPARE(fixture.tree()->itemAt(where) != nullptr, onItem);
    fixture.tree()->fillMenu(where);
    QCOMPARE(menuTexts(fixture.tree()->contextMenu()), entries);
}

// One digit per action, 1 for enabled. "111010111" for db1 has zeros at the fourth and sixth
// place, which are deleting and modifying a group.
void TestRtdbTree::actionsFollowTheItem_data()
{
    QTest::addColumn<QStringList>("current");
    QTest::addColumn<QString>("enabled");

    // Add/modify/delete database, add/delete/modify... in the window's
    // action order: add db, add group, delete db, delete group, modify db,
    // modify group, add data, delete data, batch.
    QTest::newRow("project item") << QStringList{} << "100000000";
    QTest::newRow("database with variables") << QStringList{ "db1" } << "111010111";
    QTest::newRow("group with variables") << QStringList{ "db1", "g1" } << "010101111";
    // Differs from the row above only in the eighth digit: there is no variable to delete.
    QTest::newRow("group without variables") << QStringList{ "db2", "g3" } << "010101101";
    QTest::newRow("system branch") << QStringList{ "System database", "sys" } << "000000000";
    QTest::newRow("system item") << QStringList{ "System database" } << "000000000";
}

void TestRtdbTree::actionsFollowTheItem()
{
    QFETCH(QStringList, current);
    QFETCH(QString, enabled);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    // The project item is already current after loading. Moving to db2 first makes the step back a
    // real change of item, which the actions have to follow.
    if (current.isEmpty())
        fixture.show({ "db2" });
    fixture.show(current);
    QCOMPARE(rtdbtest::enabledActions(fixture.window.get()), enabled);
}

// Creates the application object that the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestRtdbTree)
#include "tst_rtdbtree.moc"
