// The real-time database manager as the designer and the other managers
// use it: its window, the project operations with "rtdb.xml", the picker
// modes, the closing paths and the type filter that the device manager
// prepares before a pick.

#include "devicedatatable.h"
#include "devicesupport.h"
#include "devicetree.h"
#include "rtdbeditorfixture.h"
#include "rtdbnamedialogs.h"

#include <QtGui/QScreen>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>

namespace {

// Gives the tool bar as one list with "-" for each separator, so a single comparison covers the
// labels, their order and the place of the gap.
QStringList actionTexts(const QToolBar *bar)
{
    QStringList texts;
    for (const QAction *action : bar->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// "on" when the filter switch is ticked, then the ticked type keywords.
QStringList filterState(RtdbManager *window)
{
    QStringList state;
    if (window->typeFilterOn())
        state.append(QStringLiteral("on"));
    // The keywords are walked in this fixed order, not in the order of ticking, so ticking ushort
    // and then short still gives "on short ushort". Each keyword must have a box, as the pointer
    // is used unchecked.
    for (const char *keyword : { "bit", "short", "ushort", "char", "uchar", "long", "ulong", "float", "double",
                                 "array", "string" }) {
        QCheckBox *box = window->typeFilterBox(QString::fromLatin1(keyword));
        if (box->isChecked())
            state.append(QString::fromLatin1(keyword));
        // A type box has to be enabled exactly while the filter switch is on. One that disagrees
        // adds a marker such as "enabled?long", which makes the caller's comparison fail and names
        // the box.
        if (box->isEnabled() != window->typeFilterOn())
            state.append(QStringLiteral("enabled?") + QString::fromLatin1(keyword));
    }
    return state;
}

} // namespace

// Every test builds its own RtdbFixture, so projects, edits and recorded messages do not carry
// over from one test to the next. Only the system databases, loaded in initTestCase(), are set up
// once for all. A slot with a matching _data slot runs once per row of it.
class TestRtdbManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void window();
    void projectFile();
    void newProject();
    void failedLoad_data();
    void failedLoad();
    void failedSaveIsShown();
    void modes();
    void picks_data();
    void picks();
    void doubleClickPicks();
    void queries_data();
    void queries();
    void bareReferencesOfItsDatabases();
    void closingPaths_data();
    void closingPaths();
    void foreignRowsDoNotHoldTheUser_data();
    void foreignRowsDoNotHoldTheUser();
    void deviceManagerPresetsTheFilter();
};

void TestRtdbManager::initTestCase()
{
    // Loaded before the first test, because later ones count on the database "sys" with its group
    // "sg" and the variables "clock" and "s1".
    QVERIFY(rtdbtest::loadSystemDatabases());
}

void TestRtdbManager::window()
{
    RtdbFixture fixture;
    RtdbManager *window = fixture.window.get();
    QCOMPARE(window->name(), QStringLiteral("rtdb_manager"));
    QCOMPARE(QHmiProject::m_rtdbManager, static_cast<QHmiRtdbManager *>(window));
    // The cast from a plain QObject succeeds only if the window's meta-object knows the manager
    // interface. A static cast alone would compile and hide a missing declaration.
    QCOMPARE(qobject_cast<QHmiRtdbManager *>(static_cast<QObject *>(window)), static_cast<QHmiRtdbManager *>(window));
    QCOMPARE(window->windowTitle(), QStringLiteral("Rtdb Manager"));
    QVERIFY(window->windowFlags().testFlag(Qt::Window));
    // 810 x 650, narrower where the screen has no room for it (the offscreen
    // screen is 800 pixels wide).
    const QSize room = window->screen()->availableGeometry().size();
    QCOMPARE(window->height(), 650);
    // The full width is demanded only with more than 40 pixels to spare beside 810. On a narrower
    // screen the width merely has to stay below the room there is: on the 800 pixel one, 799 at
    // most.
    if (room.width() > 850)
        QCOMPARE(window->width(), 810);
    else
        QVERIFY2(window->width() < room.width(), qPrintable(QString::number(window->width())));
    QVERIFY(!window->windowIcon().isNull());
    QCOMPARE(actionTexts(window->toolBar()),
             (QStringList{ "Add new database", "Add new datagroup", "Delete database", "Delete datagroup",
                           "Modify database", "Modify datagroup", "-", "Add data", "Delete data", "Batch add data" }));
    for (int index = 0; index < RtdbManager::ActionCount; ++index) {
        QAction *action = window->action(RtdbManager::ActionIndex(index));
        // An icon whose picture cannot be found still makes a valid QIcon, but its pixmap is null,
        // so the pixmap is what has to be tested.
        QVERIFY2(!action->icon().pixmap(16, 16).isNull(), qPrintable(action->text()));
        QVERIFY(action->isEnabled());
    }
    QCOMPARE(window->mode(), 0);
    // There is no project database until a project is loaded or created. This null pointer is the
    // state that closing a project or failing to load one must lead back to.
    QVERIFY(!window->userDatabase());

    // findChild() is asked by type alone, so a second group box in the window could be returned
    // instead; the title check would show it.
    QGroupBox *filters = window->findChild<QGroupBox *>();
    QCOMPARE(filters->title(), QStringLiteral("Data Filter"));
    QStringList boxes;
    for (QCheckBox *box : filters->findChildren<QCheckBox *>()) {
        boxes.append(box->text());
        QVERIFY(!box->isChecked());
        // With the filter off only the switch itself can be used; the eleven type boxes stay
        // disabled.
        QCOMPARE(box->isEnabled(), box == window->filterSettingBox());
    }
    QCOMPARE(boxes, (QStringList{ "Filter Setting:", "Bit", "Short", "UShort", "Char", "UChar", "Long", "ULong",
                                  "Float", "Double", "Array", "String" }));
    QCOMPARE(window->typeFilterBox(QStringLiteral("uchar"))->text(), QStringLiteral("UChar"));
    // Boxes are looked up by the exact lower-case type keyword, not by their label: "uchar" finds
    // the box labelled "UChar", while the label "Bit" finds nothing and gives null.
    QVERIFY(!window->typeFilterBox(QStringLiteral("Bit")));
    QCOMPARE(window->selectButton()->text(), QStringLiteral("Select"));
    QCOMPARE(window->closeButton()->text(), QStringLiteral("Close"));
}

void TestRtdbManager::projectFile()
{
    RtdbFixture fixture;
    RtdbManager *window = fixture.window.get();
    QVERIFY(fixture.loadProject());
    QCOMPARE(window->databaseNames(), (QStringList{ "db1", "db2" }));
    QVERIFY(!fixture.modified());

    // Written whole in the layout it was read from, without a final line
    // break; saving leaves the modified flag to the project.
    QVERIFY(QFile::remove(fixture.filePath(QStringLiteral("rtdb.xml"))));
    fixture.project->setModified(true);
    // The old file has just been removed, so the bytes compared next can only come from this save.
    window->saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("rtdb.xml")), rtdbtest::projectDatabases());
    QVERIFY(fixture.modified());

    // Edits reach the file once the window has stored its rows.
    fixture.show({ "db2" });
    rtdbtest::setCell(window->dataTable(), 0, 4, QStringLiteral("text & <more>"));
    QVERIFY(window->checkAndStore());
    window->saveProject(fixture.project);
    // The special characters typed into the cell must arrive escaped, & as &amp; and the angle
    // brackets as &lt; and &gt;, or the file could not be read again.
    QVERIFY(fixture.readFile(QStringLiteral("rtdb.xml"))
                    .contains("<data name=\"a\" type=\"string\" length=\"10\" init=\"x\" description=\"text &amp; &lt;more&gt;\"/>"));

    // Closing drops everything of the project; saving then writes nothing.
    window->closeProject(fixture.project);
    QVERIFY(!window->userDatabase());
    QVERIFY(!fixture.tree()->userRootItem());
    QCOMPARE(window->dataTable()->rowCount(), 0);
    QVERIFY(!window->dataTable()->treeItem());
    QCOMPARE(window->databaseNames(), QStringList());
    // The project's item is gone from the tree while the system databases, which belong to no
    // project, stay and move to the first place.
    QCOMPARE(rtdbtest::treePaths(fixture.tree()).first(), QStringLiteral("System database"));
    // With the file removed first, a save that wrote even an empty document would be noticed by
    // the file being back.
    QVERIFY(QFile::remove(fixture.filePath(QStringLiteral("rtdb.xml"))));
    window->saveProject(fixture.project);
    QVERIFY(!QFile::exists(fixture.filePath(QStringLiteral("rtdb.xml"))));
}

void TestRtdbManager::newProject()
{
    RtdbFixture fixture;
    RtdbManager *window = fixture.window.get();
    QVERIFY(fixture.loadProject());
    // A new project replaces the loaded one: one childless project item,
    // not made current.
    fixture.show({ "System database" });
    window->createNewProject(fixture.project);
    QCOMPARE(rtdbtest::treePaths(fixture.tree()),
             (QStringList{ "Realtime database", "System database", "System database/sys", "System database/sys/sg" }));
    QCOMPARE(fixture.tree()->currentItem(), fixture.tree()->systemRootItem());
    // An empty project differs from a closed one: the database object exists but has no entries,
    // so saving writes an empty root element instead of nothing.
    QVERIFY(window->userDatabase());
    QCOMPARE(window->databaseNames(), QStringList());
    window->saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("rtdb.xml")),
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rtdbs/>"));

    // A database added to the new project is saved and read back.
    fixture.show({});
    // The handler is registered before the action is triggered, because the dialog runs inside
    // trigger() and nothing after that call could answer it.
    fixture.onNextDialog<NewDatabaseDialog>([](NewDatabaseDialog *dialog) {
        dialog->nameEdit()->setText(QStringLiteral("plant"));
        dialog->okButton()->click();
    });
    window->action(RtdbManager::AddDatabase)->trigger();
    // No item is chosen between adding the database and adding the row. The new database must
    // therefore have become the current item, or "plant.level" would not be found at the end.
    window->dataTable()->addData();
    rtdbtest::setCell(window->dataTable(), 0, 0, QStringLiteral("level"));
    QVERIFY(window->checkAndStore());
    window->saveProject(fixture.project);
    // Closing drops the project from memory, so that the query after the reload is answered from
    // the file and not from leftovers.
    window->closeProject(fixture.project);
    window->loadProject(fixture.project);
    QVERIFY(window->hasData(QStringLiteral("plant.level")));
    QVERIFY(!fixture.gui->texts().contains(QStringLiteral("Error")));
}

// An empty "file" column means that no file is written at all. In the messages %1 stands for the
// full path, which is known only once the fixture has its directory.
void TestRtdbManager::failedLoad_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << QByteArray() << "Can't open file: %1: No such file or directory";
    // The column is the count of characters read up to the end of the refused tag: 7 for the root
    // element, 25 for the rtdb element and 11 for the datalias element make 43.
    QTest::newRow("unexpected element")
            << QByteArray("<rtdbs><rtdb name=\"db\" sync=\"0\"><datalias/></rtdb></rtdbs>")
            << "An error has occurred while reading the xml file %1 at line 1, column 43: Unexpected element <datalias>";
}

void TestRtdbManager::failedLoad()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    RtdbFixture fixture;
    const QString path = fixture.filePath(QStringLiteral("rtdb.xml"));
    if (!file.isEmpty())
        QVERIFY(fixture.writeFile(QStringLiteral("rtdb.xml"), file));
    fixture.window->loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), QStringList{ message.contains(QLatin1String("%1")) ? message.arg(path) : message });
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
    // In the second case the element of database "db" has already been read when the error comes.
    // Nothing of such a half-read project may remain.
    QVERIFY(!fixture.window->userDatabase());
    QVERIFY(!fixture.tree()->userRootItem());

    // No project database: nothing to add to, nothing written.
    fixture.window->action(RtdbManager::AddDatabase)->trigger();
    QCOMPARE(fixture.dialogsRun, 0);
    // A save after a failed load must not replace the file the user may still want to repair. The
    // fixture reads an absent file as "<missing>", so the first case shows that none was created
    // either.
    fixture.window->saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("rtdb.xml")), file.isEmpty() ? QByteArray("<missing>") : file);
}

void TestRtdbManager::failedSaveIsShown()
{
    RtdbFixture fixture;
    const QString gone = fixture.filePath(QStringLiteral("gone"));
    // The directory is never created, so opening the file for writing fails on the missing path.
    fixture.project->setProjectPath(gone);
    // Without a project database saveProject() writes nothing and the failure could not occur, so
    // an empty project is created first.
    fixture.window->createNewProject(fixture.project);
    fixture.window->saveProject(fixture.project);
    QCOMPARE(fixture.gui->texts(),
             QStringList{ QStringLiteral("Can't write file: %1/rtdb.xml: No such file or directory").arg(gone) });
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
}

void TestRtdbManager::modes()
{
    RtdbFixture fixture;
    RtdbManager *window = fixture.window.get();
    QVERIFY(fixture.loadProject());

    // Outside 0 to 3 nothing is shown.
    for (int mode : { 4, -1 }) {
        QCOMPARE(window->show(mode), 0);
        QCOMPARE(fixture.dialogsRun, 0);
    }

    QList<bool> selectShown;
    QStringList filters;
    for (int mode : { 0, 1, 2, 3 }) {
        // A filter left on by an earlier use is gone when the window opens.
        window->setTypeFilterEnabled(true);
        window->checkTypeFilter(QStringLiteral("long"));
        // The handler runs while show(mode) is still executing, the only time at which the open
        // window can be inspected. It has to close the window itself, or the call would not
        // return.
        fixture.onNextDialog<RtdbManager>([&](RtdbManager *shown) {
            // isHidden() tells whether the button itself was hidden, whereas isVisible() would
            // also be false as long as its parent is not on screen.
            selectShown.append(!shown->selectButton()->isHidden());
            filters.append(filterState(shown).join(QLatin1Char(' ')));
            shown->rtdbManagerDialogClose();
        });
        QCOMPARE(window->show(mode), 0);
        QCOMPARE(window->mode(), mode);
    }
    // Mode 0 is plain editing and offers nothing to select; the three picker modes show the
    // button.
    QCOMPARE(selectShown, (QList<bool>{ false, true, true, true }));
    QCOMPARE(filters, (QStringList{ "", "", "", "" }));
    QCOMPARE(window->selectedName(), QString()); // nothing picked in mode 3
}

void TestRtdbManager::picks_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("item");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Says where the tree stands afterwards: true for the project item, false for the item that
    // was current in the picker.
    QTest::addColumn<bool>("backToProjectItem");

    QTest::newRow("database") << 1 << QStringList{ "db2" } << -1 << "db2" << "" << true;
    QTest::newRow("system database") << 1 << QStringList{ "System database", "sys" } << -1 << "sys" << "" << true;
    // A refused database pick still leads back to the project item, unlike the refused variable
    // picks below, which stay where they were.
    QTest::newRow("database mode, group current") << 1 << QStringList{ "db1", "g1" } << -1 << ""
                                                  << "Please select a database!" << true;
    QTest::newRow("variable") << 2 << QStringList{ "db1" } << 1 << "n" << "" << false;
    QTest::newRow("variable mode, no row") << 2 << QStringList{ "db2", "g3" } << -1 << "" << "Please select a data"
                                           << false;
    // Groups do not appear in a qualified name: the variable lies in db1, g1, g2 and is still
    // called "db1.deep".
    QTest::newRow("qualified, in a group") << 3 << QStringList{ "db1", "g1", "g2" } << 0 << "db1.deep" << "" << true;
    QTest::newRow("qualified, system") << 3 << QStringList{ "System database", "sys" } << 0 << "sys.clock" << ""
                                       << true;
    QTest::newRow("qualified, no row") << 3 << QStringList{ "db2", "g3" } << -1 << "" << "Please select a data"
                                       << false;
}

void TestRtdbManager::picks()
{
    QFETCH(int, mode);
    QFETCH(QStringList, item);
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, backToProjectItem);

    RtdbFixture fixture;
    RtdbManager *window = fixture.window.get();
    QVERIFY(fixture.loadProject());
    QTreeWidgetItem *picked = nullptr;
    fixture.onNextDialog<RtdbManager>([&](RtdbManager *shown) {
        picked = fixture.show(item);
        // A row of -1 leaves the table without a chosen row, which is what the "Please select a
        // data" cases need.
        if (row >= 0)
            shown->dataTable()->setCurrentCell(row, 0);
        shown->selectButton()->click();
    });
    // The way the other managers pick.
    QString result = QStringLiteral("<none>");
    QVERIFY(managersupport::pickFromRtdb(window, mode, &result));
    QCOMPARE(result, name);
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    QCOMPARE(fixture.tree()->currentItem(), backToProjectItem ? fixture.tree()->userRootItem() : picked);
}

void TestRtdbManager::doubleClickPicks()
{
    RtdbFixture fixture;
    RtdbManager *window = fixture.window.get();
    QVERIFY(fixture.loadProject());
    QLineEdit target;
    fixture.onNextDialog<RtdbManager>([&](RtdbManager *shown) {
        fixture.show({ "db1" });
        // A picker starts editing only on a click into a selected cell.
        QCOMPARE(shown->dataTable()->editTriggers(), QAbstractItemView::SelectedClicked);
        // Emitting the signal does not move the current cell as a real double click does, so it is
        // set by hand. Row 2 is picked through column 1, yet the name of the variable is what
        // comes back.
        shown->dataTable()->setCurrentCell(2, 1);
        emit shown->dataTable()->cellDoubleClicked(2, 1);
    });
    QVERIFY(managersupport::pickInto(window, QHmiRtdbManager::QualifiedDataMode, &target));
    QCOMPARE(target.text(), QStringLiteral("db1.un"));

    // A row that fails its test keeps the picker open.
    fixture.onNextDialog<RtdbManager>([&](RtdbManager *shown) {
        fixture.show({ "db1" });
        // Clears the result code first, so that an accepted state found after the double click
        // could only have come from it.
        shown->setResult(QDialog::Rejected);
        // Adds a fifth row, index 4, without a name. The double click goes to the valid first row
        // and is refused all the same, since the check covers the whole table; the message counts
        // rows from 1.
        shown->dataTable()->addData();
        shown->dataTable()->setCurrentCell(0, 0);
        emit shown->dataTable()->cellDoubleClicked(0, 0);
        QCOMPARE(shown->result(), int(QDialog::Rejected));
        QCOMPARE(fixture.gui->texts(), QStringList{ "Name field is invalid in 5 row. Please check!" });
        // Taking the bad row out again is enough: the same double click on the first row now picks
        // "a", without the database name, as DataMode asks.
        shown->dataTable()->removeRow(4);
        shown->dataTable()->setCurrentCell(0, 0);
        emit shown->dataTable()->cellDoubleClicked(0, 0);
    });
    QVERIFY(managersupport::pickInto(window, QHmiRtdbManager::DataMode, &target));
    QCOMPARE(target.text(), QStringLiteral("a"));
}

void TestRtdbManager::queries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("database");
    QTest::addColumn<bool>("data");

    QTest::newRow("project database") << "db1" << true << false;
    QTest::newRow("system database") << "sys" << true << false;
    // Names are matched by case, so "DB1" is not the database "db1".
    QTest::newRow("unknown") << "DB1" << false << false;
    QTest::newRow("variable") << "db1.a" << false << true;
    QTest::newRow("variable at depth") << "db1.deep" << false << true;
    QTest::newRow("other database's variable") << "db2.n" << false << false;
    QTest::newRow("system variable") << "sys.s1" << false << true;
    // The text is cut at its first full stop, into the database "db1" and the variable "a.b",
    // which queries() adds.
    QTest::newRow("name with a full stop") << "db1.a.b" << false << true;
    // Cutting at a later stop, or comparing only the end of the name, would wrongly find "a.b"
    // here.
    QTest::newRow("only the first stop splits") << "db1.b" << false << false;
}

void TestRtdbManager::queries()
{
    QFETCH(QString, text);
    QFETCH(bool, database);
    QFETCH(bool, data);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    // The variable is put straight into the loaded database and not through the table, so the
    // queries have to see the database as it stands now.
    new RtdbData(QStringLiteral("a.b"), QStringLiteral("bit"), QStringLiteral("1"), QStringLiteral("0"), QString(),
                 QString(), fixture.database(QStringLiteral("db1")));
    QCOMPARE(fixture.window->hasDatabase(text), database);
    QCOMPARE(fixture.window->hasData(text), data);
}

// What the binding dialogs ask of the manager: the names of its databases,
// the project's and the system's, that an expression writes without "$";
// a database added is known at once.
void TestRtdbManager::bareReferencesOfItsDatabases()
{
    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    // Left out are "$db1.a", which has its sign already, "DB1.a" for its case, "x.db1.a", where
    // db1 is only a middle part, and "plant.x", whose database does not exist yet. "db1.nosuch" is
    // listed: only the database has to be known, not the variable.
    QCOMPARE(fixture.window->bareReferences(QStringLiteral("db1.a+$db1.a*db1.nosuch-sys.s1+DB1.a+x.db1.a+plant.x")),
             (QStringList{ "db1.a", "db1.nosuch", "sys.s1" }));
    new RtdbDatabase(fixture.window->userDatabase(), QStringLiteral("plant"), false);
    QCOMPARE(fixture.window->bareReferences(QStringLiteral("plant.x")), QStringList{ "plant.x" });
}

void TestRtdbManager::closingPaths_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("close button") << 0;
    QTest::newRow("escape") << 1;
    QTest::newRow("window's close button") << 2;
}

// Each way out is tried twice, first with a nameless row that must keep the window open and then
// with the row mended. The key and the window's own button must not get round the check that the
// close button makes.
void TestRtdbManager::closingPaths()
{
    QFETCH(int, path);

    RtdbFixture fixture;
    RtdbManager *window = fixture.window.get();
    QVERIFY(fixture.loadProject());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    fixture.show({ "db1" });
    window->dataTable()->addData();
    QSignalSpy finished(window, &QDialog::finished);
    const auto close = [window, path] {
        if (path == 0)
            window->closeButton()->click();
        else if (path == 1)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->close();
    };

    close();
    QCOMPARE(fixture.gui->texts(), QStringList{ "Name field is invalid in 5 row. Please check!" });
    // Besides the message, the cursor is put on the cell at fault: row 5 of the message is index
    // 4, and column 0 holds the name.
    QCOMPARE(window->dataTable()->currentRow(), 4);
    QCOMPARE(window->dataTable()->currentColumn(), 0);
    QVERIFY(window->isVisible());
    QCOMPARE(finished.size(), 0);

    // Once the row is mended the window closes, stores the rows and leaves
    // the project item current.
    rtdbtest::setCell(window->dataTable(), 4, 0, QStringLiteral("b"));
    close();
    QTRY_VERIFY(!window->isVisible());
    // One closing must report itself once. A path that both rejects the dialog and closes the
    // window could emit the signal twice.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QCOMPARE(fixture.tree()->currentItem(), fixture.tree()->userRootItem());
    QCOMPARE(window->dataTable()->rowCount(), 0);
    // The added row is found in the database after the table has been emptied, which shows that
    // closing stored it first.
    QVERIFY(window->hasData(QStringLiteral("db1.b")));
}

// A file the designer did not write may hold rows its rules refuse (a type
// it does not know, an empty length). On closing, the message says what is
// wrong, but the window goes; moving to another item checks nothing that
// was not changed. The rows stay as they were read and a save writes them
// back unchanged. Editing another row changes none of that, and the
// refused row keeps its type; only an edited row that breaks a rule holds
// the user.
void TestRtdbManager::foreignRowsDoNotHoldTheUser_data()
{
    QTest::addColumn<int>("path");
    QTest::newRow("close button") << 0;
    QTest::newRow("escape") << 1;
    QTest::newRow("window's close button") << 2;
    QTest::newRow("another item") << 3;
}

void TestRtdbManager::foreignRowsDoNotHoldTheUser()
{
    QFETCH(int, path);

    // The text has the very layout the manager writes, four spaces per level and no final line
    // break, because it is compared byte for byte after a save. The type "bool" of "pump" is the
    // one the message for row 2 refers to.
    const QByteArray foreign = QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<rtdbs>\n"
            "    <rtdb name=\"plant\" sync=\"0\">\n"
            "        <datagroup name=\"tank\">\n"
            "            <data name=\"level\" type=\"short\" length=\"\" init=\"0\" description=\"\"/>\n"
            "            <data name=\"pump\" type=\"bool\" length=\"\" init=\"0\" description=\"\"/>\n"
            "        </datagroup>\n"
            "        <data name=\"x\" type=\"short\" length=\"2\" init=\"0\" description=\"\"/>\n"
            "    </rtdb>\n"
            "</rtdbs>");
    RtdbFixture fixture;
    RtdbManager *window = fixture.window.get();
    QVERIFY(fixture.loadProject(foreign));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    fixture.show({ "plant", "tank" });
    QCOMPARE(rtdbtest::rowNames(window->dataTable()), (QStringList{ "level", "pump" }));
    QSignalSpy finished(window, &QDialog::finished);
    // Used three times below: with nothing changed, with the other row edited and with the refused
    // row edited. Path 3 changes the tree item and leaves the window open.
    const auto leave = [&] {
        if (path == 0)
            window->closeButton()->click();
        else if (path == 1)
            QTest::keyClick(window, Qt::Key_Escape);
        else if (path == 2)
            window->close();
        else
            fixture.show({ "plant" });
    };

    leave();
    if (path == 3) {
        // Nothing was changed, so there is nothing to check on the way.
        QCOMPARE(fixture.gui->texts(), QStringList());
        // Work queued by the change of item is done first, so that a late jump back to the old
        // item would be seen by the checks.
        QCoreApplication::processEvents();
        QCOMPARE(window->dataTable()->treeItem(), fixture.tree()->currentItem());
        QCOMPARE(fixture.tree()->currentItem()->text(0), QStringLiteral("plant"));
        window->hide();
    } else {
        QCOMPARE(fixture.gui->texts(), QStringList{ "Type field is invalid in 2 row. Please check!" });
        QTRY_VERIFY(!window->isVisible());
        QCOMPARE(finished.size(), 1);
    }
    window->saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("rtdb.xml")), foreign);

    // Another row edited: the refused row still does not hold the user and
    // is stored as it was read, its unknown type kept.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    fixture.show({ "plant", "tank" });
    // Messages of the first round are dropped; otherwise the comparison after leaving would count
    // them again.
    fixture.gui->shown.clear();
    rtdbtest::setCell(window->dataTable(), 0, DataTable::DescriptionColumn, QStringLiteral("edited"));
    leave();
    QCOMPARE(fixture.gui->texts(), path == 3 ? QStringList()
                                             : QStringList{ "Type field is invalid in 2 row. Please check!" });
    QCoreApplication::processEvents();
    if (path == 3)
        QCOMPARE(fixture.tree()->currentItem()->text(0), QStringLiteral("plant"));
    else
        QTRY_VERIFY(!window->isVisible());
    window->hide();
    window->saveProject(fixture.project);
    // The expected file differs from the one read in a single description. The empty length beside
    // it and the whole row of "pump" have to come through unaltered.
    QByteArray edited = foreign;
    edited.replace("name=\"level\" type=\"short\" length=\"\" init=\"0\" description=\"\"",
                   "name=\"level\" type=\"short\" length=\"\" init=\"0\" description=\"edited\"");
    QCOMPARE(fixture.readFile(QStringLiteral("rtdb.xml")), edited);

    // The refused row itself edited: the user mends it or stays.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    fixture.show({ "plant", "tank" });
    fixture.gui->shown.clear();
    rtdbtest::setCell(window->dataTable(), 1, DataTable::DescriptionColumn, QStringLiteral("edited"));
    // This time all four paths end alike, with the message shown, the window open and "tank" still
    // current, including the change of item that passed without a word before.
    leave();
    QCOMPARE(fixture.gui->texts(), QStringList{ "Type field is invalid in 2 row. Please check!" });
    QCoreApplication::processEvents();
    QVERIFY(window->isVisible());
    QCOMPARE(fixture.tree()->currentItem()->text(0), QStringLiteral("tank"));
    window->hide();
}

void TestRtdbManager::deviceManagerPresetsTheFilter()
{
    RtdbFixture fixture;
    RtdbManager *window = fixture.window.get();
    QVERIFY(fixture.loadProject());
    QVERIFY(fixture.addDevices());
    // Only the project's databases are listed here; the system database "sys" is left out, though
    // hasDatabase() knows it.
    QCOMPARE(devicesupport::rtdbDatabaseNames(), (QStringList{ "db1", "db2" }));

    // The device data row of type DT holds short and unsigned short
    // variables: the picker opens with just those types ticked.
    DeviceDialog *devices = fixture.devices.get();
    devices->deviceTree()->setCurrentItem(devices->deviceTree()->topLevelItem(0)->child(0)->child(0));
    QStringList filters;
    QStringList shownRows;
    // The current device item decides which types are preset, so it is chosen before the pick
    // starts; the handler then looks at the window as the device manager opened it.
    fixture.onNextDialog<RtdbManager>([&](RtdbManager *shown) {
        QCOMPARE(shown->mode(), 3);
        QVERIFY(!shown->selectButton()->isHidden());
        filters.append(filterState(shown).join(QLatin1Char(' ')));
        fixture.show({ "db1" });
        // Of the four variables in db1 only "s" passes the filter. Row 0 is therefore "s" here,
        // while it is "a" in the unfiltered table.
        shownRows = rtdbtest::rowNames(shown->dataTable());
        shown->dataTable()->setCurrentCell(0, 0);
        shown->select();
    });
    devices->dataTable()->setItemTextByRtdbSelectDialog(0, DeviceDataTable::DataNameColumn);
    QCOMPARE(filters, QStringList{ "on short ushort" });
    QCOMPARE(shownRows, QStringList{ "s" });
    // The cell receives the qualified name, since the device manager opens the picker in mode 3.
    QCOMPARE(devices->dataTable()->item(0, DeviceDataTable::DataNameColumn)->text(), QStringLiteral("db1.s"));

    // Any other pick opens with the filter off.
    QLineEdit target;
    fixture.onNextDialog<RtdbManager>([&](RtdbManager *shown) {
        filters.append(filterState(shown).join(QLatin1Char(' ')));
        fixture.show({ "db2" });
        shown->select();
    });
    QVERIFY(managersupport::pickInto(window, QHmiRtdbManager::DatabaseMode, &target));
    // The types ticked for the device manager must not stay behind, or this pick would open with a
    // filter nobody asked for.
    QCOMPARE(filters.last(), QString());
    QCOMPARE(target.text(), QStringLiteral("db2"));
}

// The test class is declared in this source file, so its generated meta-object code has to be
// included after it; without that the signals and slots would not link.
QTEST_MAIN(TestRtdbManager)
#include "tst_rtdbmanager.moc"
