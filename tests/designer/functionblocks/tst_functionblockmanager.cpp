// The function-block manager: its block tree, the parameter table that
// holds the selection on a block with unbound parameters, the project
// broadcasts, and the block editor.

#include "block.h"
#include "blockdialog.h"
#include "blockfixture.h"
#include "headingcheck.h"

#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace {

// Drives the block manager window and its modal block editor through their real widgets and
// compares what comes out. A test builds a ManagerFixture, then a catalogue file, then the
// manager, and needs createNewProject() or loadProject() before blocks can be added. Since the
// editor runs modally, its answer is queued on the fixture first and the tree call that opens it
// comes second. Results are read back from the block list, the tree, the parameter table and the
// messages recorded by fixture.gui, which tests clear between steps to count only new ones.
struct BlockAnswer {
    QString name;
    // Index into the editor's type box; entry below is the index within that group's own list, so
    // the pair 0,1 means the second entry of the first group.
    int group = 0;
    int entry = 0;
    QString enable;
    // Parameter texts in row order, written as "database.point". It may be shorter than the
    // block's rows but must not exceed BlockForm::ParamRows.
    QStringList values;
};

// Writes straight into the widgets, which also works for the read-only parameter fields because
// setText() is not blocked by that flag. Rows without a given value are not touched.
void fillEditor(block *editor, const BlockAnswer &answer)
{
    const BlockForm &form = editor->form();
    form.namelineEdit->setText(answer.name);
    // The order matters: a new group refills the entry box and empties the parameter rows, so the
    // group goes first, the entry second and the values last. Any other order would lose what was
    // set before.
    form.typecomboBox->setCurrentIndex(answer.group);
    form.subcomboBox->setCurrentIndex(answer.entry);
    form.variablelineEdit->setText(answer.enable);
    for (int i = 0; i < answer.values.size(); ++i)
        form.paramEdits[i]->setText(answer.values.at(i));
}

// Answers the next block editor with these fields and "OK".
void answerEditor(ManagerFixture &fixture, const BlockAnswer &answer)
{
    // The answer is captured by value because the lambda runs later, when the editor opens. A
    // caller such as modifyBlock() passes a temporary that is gone by then.
    fixture.onNextDialog<block>([answer](block *editor) {
        fillEditor(editor, answer);
        // A refused OK does not hang the test: the action simply returns, and the fixture's runner
        // hands back the dialog's result, still Rejected.
        editor->form().OKButton->click();
    });
}

// Needs a manager with a block list. Without one addBlock() opens no editor, and the queued answer
// would stay behind for the next dialog.
void addNewBlock(ManagerFixture &fixture, blockDialog &manager, const BlockAnswer &answer)
{
    answerEditor(fixture, answer);
    manager.tree()->addBlock();
}

// Lists the first column of the root's direct children in tree order; a tree without blocks gives
// an empty list.
QStringList treeTexts(blockDialog &manager)
{
    QStringList texts;
    QTreeWidgetItem *root = manager.tree()->rootItem();
    for (int i = 0; i < root->childCount(); ++i)
        texts.append(root->child(i)->text(0));
    return texts;
}

// Describes each parameter row in use by its label plus marks for what can be done with it:
// "IN1(ro)" is a read-only field with a pick button, and "(no button)" would be added if the
// button were hidden.
QStringList visibleRows(block &editor)
{
    QStringList rows;
    const BlockForm &form = editor.form();
    for (int i = 0; i < BlockForm::ParamRows; ++i) {
        // isVisibleTo() asks whether the label would show if the editor did, so the rows can be
        // read from an editor that was never opened. isVisible() would be false for all of them.
        if (!form.paramLabels[i]->isVisibleTo(&editor))
            continue;
        rows.append(form.paramLabels[i]->text() + (form.paramEdits[i]->isReadOnly() ? QStringLiteral("(ro)") : QString())
                    + (form.viewButtons[i]->isVisibleTo(&editor) ? QString() : QStringLiteral("(no button)")));
    }
    return rows;
}

QStringList comboTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// A fully bound block: its three values fill the rows IN1, IN2 and OUT, so the selection is free
// to leave it.
const BlockAnswer Greater { "gt", 0, 0, "db.on", { "db.a", "db.b", "db.out" } };

} // namespace

// Qt Test runs the private slots as tests, apart from the two ending in _data, which supply rows
// for the test of the same name. The fixture sets static members of QHmiProject and resets them
// when destroyed, so a test must not hold two fixtures at once.
class TestFunctionBlockManager : public QObject
{
    Q_OBJECT

private slots:
    void managerWindow();
    void missingCatalogue();
    void addBlock();
    void addNeedsList();
    void selectionHeldOnUnboundBlock();
    void deleteBlock();
    void modifyBlock();
    void loadSaveClose();
    void failedLoad();
    void closingValidates();
    void contextMenu();
    void editorLists();
    void editorAccepts_data();
    void editorAccepts();
    void editorPickers();
    void editorWithEmptyCatalogue();
    void parameterColumnsFit_data();
    void parameterColumnsFit();
};

void TestFunctionBlockManager::managerWindow()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    // The cast gives null unless the class declares the interface to Qt's meta-object system,
    // hence the check before its first use.
    QHmiProjectManager *interface = qobject_cast<QHmiProjectManager *>(&manager);
    QVERIFY(interface);
    QCOMPARE(interface->name(), QStringLiteral("functional_manager"));
    QCOMPARE(manager.windowTitle(), QStringLiteral("Function Block Configuration"));
    QVERIFY(manager.windowFlags().testFlag(Qt::Window));
    QCOMPARE(manager.tree()->topLevelItemCount(), 1);
    QCOMPARE(manager.tree()->rootItem()->text(0), QStringLiteral("Functional Block"));
    QCOMPARE(manager.table()->columnCount(), 3);
    QCOMPARE(manager.table()->horizontalHeaderItem(1)->text(), QStringLiteral("DataBase Name"));
    QCOMPARE(manager.catalog().groups.size(), 2);
    // There is no block list until a project is created or loaded; several later checks rely on
    // this null.
    QVERIFY(!manager.blockList());
    QCOMPARE(fixture.gui->texts(), QStringList());

    // With no block shown nothing holds the window open, so Dialogclose() ends the modal run at
    // once with Rejected.
    fixture.onNextDialog<blockDialog>([](blockDialog *dialog) { dialog->Dialogclose(); });
    QCOMPARE(interface->show(0), int(QDialog::Rejected));
    QCOMPARE(fixture.dialogsRun, 1);
}

void TestFunctionBlockManager::missingCatalogue()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixture.filePath("none.xml"));
    blockDialog manager;
    // The constructor alone reads the catalogue, so the message is there before any project
    // exists.
    QCOMPARE(fixture.gui->texts(), QStringList { "Can't find file!\nCan't open file: " + catalog.path()
                                                 + ": No such file or directory" });
    manager.createNewProject(fixture.project);
    // A block of no kind can still be named and added.
    fixture.onNextDialog<block>([](block *editor) {
        QCOMPARE(editor->form().typecomboBox->count(), 0);
        QCOMPARE(visibleRows(*editor), QStringList());
        editor->form().namelineEdit->setText(QStringLiteral("b"));
        editor->form().OKButton->click();
        QCOMPARE(editor->result(), int(QDialog::Rejected));
    });
    manager.tree()->addBlock();
    // With no type to choose, OK is refused: the message is recorded, the result stays Rejected
    // and the tree gets no block.
    QCOMPARE(fixture.gui->texts().last(), QStringLiteral("Function block type is null,please setting!"));
    QCOMPARE(treeTexts(manager), QStringList());
}

void TestFunctionBlockManager::addBlock()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    manager.createNewProject(fixture.project);
    // Creating a project does not count as a change; only the blocks added next set the flag.
    QVERIFY(!fixture.modified());
    addNewBlock(fixture, manager, { "cmp", 0, 1, "db.on", { "db.x", "other.y.z", "db.out" } });
    addNewBlock(fixture, manager, { "pid", 1, 1, "", {} });
    // Each line reads name, group and entry, enable text, block name and path, then the
    // parameters. The empty enable text of "pid" leaves two spaces in a row.
    QCOMPARE(describe(manager.blockList()),
             QStringList({ "cmp 0,1 db.on compare_fbd system.LT: IN1=db.x;IN2=other.y.z;OUT=db.out",
                           "pid 1,1  pid_fbd pid.standard: SP=;PV=;AV=;MAXOUT=;MINOUT=;MV=;KP=;TI=;TD=;TS=;AM=;PN=" }));
    QCOMPARE(treeTexts(manager), QStringList({ "cmp", "pid" }));
    QVERIFY(fixture.modified());
    // The first block is shown: its rows are complete, so the selection
    // moved on to the new one.
    QCOMPARE(manager.tree()->currentItem(), manager.tree()->rootItem()->child(1));
    QCOMPARE(manager.table()->shownItem(), manager.tree()->rootItem()->child(1));
    // One row for each parameter of the PID entry, from SP to PN, all of them unbound.
    QCOMPARE(manager.table()->rowCount(), 12);

    manager.tree()->setCurrentItem(manager.tree()->rootItem()->child(0));
    // Leaving "pid" is refused because its rows are unbound. The check polls with the event loop
    // running, so it also holds if the selection comes back only after setCurrentItem() has
    // returned.
    QTRY_COMPARE(manager.tree()->currentItem(), manager.tree()->rootItem()->child(1));
    QCOMPARE(fixture.gui->texts(),
             QStringList { "Database name field is invalid in 1 row. Please check!" });
    // The message counts rows from 1 and the table from 0: "1 row" is table row 0, and the current
    // cell is put on its database column.
    QCOMPARE(manager.table()->currentRow(), 0);
    QCOMPARE(manager.table()->currentColumn(), 1);
}

void TestFunctionBlockManager::addNeedsList()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    // No project was created, so there is no list to add to. The call must return before opening
    // an editor, which the run count of 0 proves.
    manager.tree()->addBlock();
    QCOMPARE(fixture.dialogsRun, 0);
    // A point outside the items gives the menu for empty space, whose first action is the one that
    // adds a block.
    manager.tree()->fillMenu(QPoint(-10, -10));
    QVERIFY(!manager.tree()->contextMenu()->actions().first()->isEnabled());
}

void TestFunctionBlockManager::selectionHeldOnUnboundBlock()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    manager.createNewProject(fixture.project);
    blockTree *tree = manager.tree();
    // A block whose parameters are not bound can be added...
    addNewBlock(fixture, manager, { "open", 1, 0, "", { "db.in", "" } });
    QTreeWidgetItem *open = tree->rootItem()->child(0);
    // The selection could move onto the new block without a message, because what is checked is
    // the block being left and not the one being entered.
    QCOMPARE(tree->currentItem(), open);
    QCOMPARE(fixture.gui->texts(), QStringList());

    // ...but the next block does not take the selection from it.
    addNewBlock(fixture, manager, Greater);
    QCOMPARE(treeTexts(manager), QStringList({ "open", "gt" }));
    // "db.in" binds the first row and the second is empty, hence row 2. The new block is in the
    // tree all the same; only the selection is refused.
    QCOMPARE(fixture.gui->texts(), QStringList { "Database name field is invalid in 2 row. Please check!" });
    QTRY_COMPARE(tree->currentItem(), open);
    QCOMPARE(manager.table()->shownItem(), open);
    // Still one message after the selection has returned: going back to the held block must not
    // trigger a second check.
    QCOMPARE(fixture.gui->shown.size(), 1);

    // The root is refused as well; a bound block lets it go.
    tree->setCurrentItem(tree->rootItem());
    QTRY_COMPARE(tree->currentItem(), open);
    open->setText(0, QStringLiteral("open"));
    // A binding is split over two cells, database in column 1 and point in column 2, so these two
    // edits together make "db.pt".
    manager.table()->item(1, 1)->setText(QStringLiteral("db"));
    manager.table()->item(1, 2)->setText(QStringLiteral("pt"));
    fixture.gui->shown.clear();
    tree->setCurrentItem(tree->rootItem());
    // Gives a delayed return of the selection the chance to happen; without it the next check
    // could pass too early.
    QCoreApplication::processEvents();
    QCOMPARE(tree->currentItem(), tree->rootItem());
    // The root has no parameters, so making it current empties the table and leaves no shown item.
    QCOMPARE(manager.table()->rowCount(), 0);
    QVERIFY(!manager.table()->shownItem());
    QCOMPARE(fixture.gui->texts(), QStringList());
}

void TestFunctionBlockManager::deleteBlock()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    manager.createNewProject(fixture.project);
    blockTree *tree = manager.tree();
    addNewBlock(fixture, manager, Greater);
    addNewBlock(fixture, manager, { "open", 1, 0, "", { "", "" } });

    // "open" has two unbound rows, so this move is refused and the selection returns to it. The
    // message this causes is cleared before the deletions are checked.
    tree->setCurrentItem(tree->rootItem(), 0);
    fixture.gui->shown.clear();
    // The root is never deleted: no question is asked.
    QTreeWidgetItem *open = tree->rootItem()->child(1);
    QTRY_COMPARE(tree->currentItem(), open);
    fixture.gui->shown.clear();

    // Adding the blocks set the flag; it is reset so that the check after Cancel tells only about
    // the deletion.
    fixture.project->setModified(false);
    // The recording gui returns this answer only if the message offers that button, and NoButton
    // otherwise.
    fixture.gui->answer = QMessageBox::Cancel;
    tree->deleteBlock();
    QCOMPARE(fixture.gui->texts(), QStringList { "Are you sure to delete current block?" });
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Function Block"));
    QCOMPARE(treeTexts(manager), QStringList({ "gt", "open" }));
    QVERIFY(!fixture.modified());

    // Deleting the shown block does not check its rows.
    fixture.gui->answer = QMessageBox::Ok;
    fixture.gui->shown.clear();
    tree->deleteBlock();
    // The question is the only message, although both rows of the deleted block are unbound.
    QCOMPARE(fixture.gui->texts(), QStringList { "Are you sure to delete current block?" });
    QCOMPARE(treeTexts(manager), QStringList { "gt" });
    QCOMPARE(describe(manager.blockList()).size(), 1);
    QVERIFY(fixture.modified());
    // The pointer is compared as an address only and must not be dereferenced, as its block has
    // left the tree.
    QVERIFY(manager.table()->shownItem() != open);

    // The remaining block is fully bound, so the root can become current. Deleting and modifying
    // then both return without a message.
    tree->setCurrentItem(tree->rootItem());
    fixture.gui->shown.clear();
    tree->deleteBlock();
    tree->modifyBlock();
    QCOMPARE(fixture.gui->texts(), QStringList());
    QCOMPARE(treeTexts(manager), QStringList { "gt" });
}

void TestFunctionBlockManager::modifyBlock()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    manager.createNewProject(fixture.project);
    addNewBlock(fixture, manager, { "cmp", 0, 1, "db.on", { "db.x", "db.y", "db.out" } });
    QTreeWidgetItem *item = manager.tree()->rootItem()->child(0);
    QCOMPARE(manager.tree()->currentItem(), item);

    // The editor is filled from the block; cancelled, nothing changes.
    fixture.project->setModified(false);
    QStringList shown;
    // Capturing by reference is fine here because the editor runs inside modifyBlock(), while the
    // list is still alive.
    fixture.onNextDialog<block>([&shown](block *editor) {
        const BlockForm &form = editor->form();
        shown = QStringList { form.namelineEdit->text(), QString::number(form.typecomboBox->currentIndex()),
                              QString::number(form.subcomboBox->currentIndex()), form.variablelineEdit->text() }
                + editor->paramTexts().mid(0, 3) + visibleRows(*editor);
        editor->reject();
    });
    manager.tree()->modifyBlock();
    // In order: name, group index, entry index, enable text, the first three values, then the
    // three visible rows.
    QCOMPARE(shown, QStringList({ "cmp", "0", "1", "db.on", "db.x", "db.y", "db.out", "IN1(ro)", "IN2(ro)", "OUT(ro)" }));
    QCOMPARE(describe(manager.blockList()),
             QStringList { "cmp 0,1 db.on compare_fbd system.LT: IN1=db.x;IN2=db.y;OUT=db.out" });
    QVERIFY(!fixture.modified());

    // Accepted as another kind, under its own name.
    answerEditor(fixture, { "cmp", 1, 0, "db.run", { "db.i", "db.t" } });
    manager.tree()->modifyBlock();
    QCOMPARE(describe(manager.blockList()), QStringList { "cmp 1,0 db.run timer_fbd : IN=db.i;PT=db.t" });
    QVERIFY(fixture.modified());
    // The table is rebuilt although the current item is the same: three rows of the compare block
    // become two of the timer. The binding "db.t" then shows as "t" in the point column.
    QCOMPARE(manager.table()->rowCount(), 2);
    QCOMPARE(manager.table()->item(1, 0)->text(), QStringLiteral("PT"));
    QCOMPARE(manager.table()->item(1, 2)->text(), QStringLiteral("t"));

    answerEditor(fixture, { "renamed", 1, 0, "db.run", { "db.i", "db.t" } });
    manager.tree()->modifyBlock();
    // Renaming changes the text of the existing tree item, so the pointer taken before the edits
    // still refers to it.
    QCOMPARE(item->text(0), QStringLiteral("renamed"));
}

void TestFunctionBlockManager::loadSaveClose()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    {
        // The inner scope destroys the writing manager first, so what the second one shows can
        // only come from the saved file.
        blockDialog writer;
        writer.createNewProject(fixture.project);
        addNewBlock(fixture, writer, Greater);
        addNewBlock(fixture, writer, { "t1", 1, 0, "", { "db.i", "db.t" } });
        writer.saveProject(fixture.project);
    }
    QVERIFY(fixture.readFile("fbd.xml").contains("<fbd name=\"t1\" blockname=\"timer_fbd\">"));

    blockDialog manager;
    fixture.project->setModified(false);
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), QStringList());
    QCOMPARE(treeTexts(manager), QStringList({ "gt", "t1" }));
    // The round trip is not exact for an empty enable text: "t1" was added with none and is read
    // back with "system.Logic_True".
    QCOMPARE(describe(manager.blockList()),
             QStringList({ "gt 0,0 db.on compare_fbd system.GT: IN1=db.a;IN2=db.b;OUT=db.out",
                           "t1 1,0 system.Logic_True timer_fbd : IN=db.i;PT=db.t" }));
    // Filling the tree from the file must not mark the project as changed.
    QVERIFY(!fixture.modified());

    // A new block goes after the ones read.
    addNewBlock(fixture, manager, { "last", 0, 0, "", { "a.b", "c.d", "e.f" } });
    QCOMPARE(treeTexts(manager), QStringList({ "gt", "t1", "last" }));

    // Closing with an unbound block shown asks nothing and leaves the root.
    manager.tree()->setCurrentItem(manager.tree()->rootItem()->child(1));
    // Emptying the database half of "db.i" is enough to unbind the row, which would normally hold
    // the selection on this block.
    manager.table()->item(0, 1)->setText(QString());
    fixture.gui->shown.clear();
    manager.closeProject(fixture.project);
    QCoreApplication::processEvents();
    QCOMPARE(fixture.gui->texts(), QStringList());
    QCOMPARE(treeTexts(manager), QStringList());
    QVERIFY(!manager.blockList());
    QCOMPARE(manager.table()->rowCount(), 0);
}

void TestFunctionBlockManager::failedLoad()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    // No file has been written yet in the fixture's new directory, so loading fails and leaves the
    // list null.
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), QStringList { QStringLiteral("Can't open file: %1: No such file or directory")
                                                         .arg(fixture.filePath("fbd.xml")) });
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Error"));
    QVERIFY(!manager.blockList());
    QCOMPARE(treeTexts(manager), QStringList());
    // Without a block list saving does nothing; it must not leave an empty file behind after a
    // failed load.
    manager.saveProject(fixture.project);
    QVERIFY(!QFile::exists(fixture.filePath("fbd.xml")));

    // A faulty file keeps none of its blocks.
    QVERIFY(fixture.writeFile("fbd.xml", "<fblocks><fbd name=\"a\"/><fbd name=\"b\" x=\"1\"/></fblocks>"));
    fixture.gui->shown.clear();
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->shown.size(), 1);
    QVERIFY(fixture.gui->shown.first().text.contains(QLatin1String("Unexpected attribute <x>")));
    QVERIFY(!manager.blockList());
    QCOMPARE(treeTexts(manager), QStringList());
}

void TestFunctionBlockManager::closingValidates()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    manager.createNewProject(fixture.project);
    addNewBlock(fixture, manager, { "open", 1, 0, "", { "db.i", "" } });
    // The qualified name picks the plain, non-modal show(), as the manager interface has a show()
    // of its own that runs the window as a dialog.
    manager.QWidget::show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));

    // Three ways out are tried in turn: the close call, the Escape key and closing the window.
    // Each must check the shown block and keep the window open.
    manager.Dialogclose();
    QVERIFY(manager.isVisible());
    QTest::keyClick(&manager, Qt::Key_Escape);
    QVERIFY(manager.isVisible());
    QVERIFY(!manager.close());
    // One message per attempt; the row named is the second, PT, which was added empty.
    QCOMPARE(fixture.gui->texts(), QStringList(3, QStringLiteral("Database name field is invalid in 2 row. Please check!")));

    manager.table()->item(1, 1)->setText(QStringLiteral("db"));
    manager.table()->item(1, 2)->setText(QStringLiteral("t"));
    // The row now reads "db.t", so the same key closes the window.
    QTest::keyClick(&manager, Qt::Key_Escape);
    QVERIFY(!manager.isVisible());
    QCOMPARE(manager.result(), int(QDialog::Rejected));
    manager.QWidget::show();
    QVERIFY(manager.close());
    // Still the three messages from before, so neither successful way of closing added one.
    QCOMPARE(fixture.gui->shown.size(), 3);
}

void TestFunctionBlockManager::contextMenu()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    // The window is never shown, so it gets a fixed size that leaves room for the item and for
    // empty space below it.
    manager.resize(700, 600);
    manager.createNewProject(fixture.project);
    addNewBlock(fixture, manager, Greater);
    blockTree *tree = manager.tree();
    // An item under a collapsed parent has an empty rectangle, and there would be no point to aim
    // at.
    tree->expandAll();
    QTreeWidgetItem *item = tree->rootItem()->child(0);
    tree->setCurrentItem(item);
    const QRect rect = tree->visualItemRect(item);
    QVERIFY(!rect.isEmpty());

    tree->fillMenu(rect.center());
    QCOMPARE(menuTexts(tree->contextMenu()),
             QStringList({ "Add new functional block", "Delete functional block", "-", "function block Configuration" }));
    QVERIFY(tree->contextMenu()->actions().first()->isEnabled());
    // The block is the last item, so 40 pixels below its bottom edge is empty space and the
    // entries that need a block are left out.
    tree->fillMenu(QPoint(rect.center().x(), rect.bottom() + 40));
    QCOMPARE(menuTexts(tree->contextMenu()), QStringList { "Add new functional block" });
}

void TestFunctionBlockManager::editorLists()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    block editor(&manager);
    const BlockForm &form = editor.form();
    QCOMPARE(editor.windowTitle(), QStringLiteral("Function Block Configuration"));
    QCOMPARE(editor.objectName(), QStringLiteral("functioanalDialog"));
    QCOMPARE(comboTexts(form.typecomboBox), QStringList({ "Compare", "Control" }));
    QCOMPARE(comboTexts(form.subcomboBox), QStringList({ "Greater than", "Less than" }));
    QCOMPARE(visibleRows(editor), QStringList({ "IN1(ro)", "IN2(ro)", "OUT(ro)" }));

    // Another group lists its entries and shows the first one's rows empty.
    form.paramEdits[0]->setText(QStringLiteral("db.x"));
    form.typecomboBox->setCurrentIndex(1);
    QCOMPARE(comboTexts(form.subcomboBox), QStringList({ "On delay", "PID" }));
    QCOMPARE(visibleRows(editor), QStringList({ "IN(ro)", "PT(ro)" }));
    QCOMPARE(form.paramEdits[0]->text(), QString());
    form.subcomboBox->setCurrentIndex(1);
    // The PID entry has the most parameters used here; its last one, PN, sits at index 11.
    QCOMPARE(visibleRows(editor).size(), 12);
    QCOMPARE(visibleRows(editor).last(), QStringLiteral("PN(ro)"));

    // A language change brings the form's labels back.
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&editor, &change);
    QCOMPARE(form.paramLabels[11]->text(), QStringLiteral("PN"));
}

void TestFunctionBlockManager::editorAccepts_data()
{
    QTest::addColumn<QStringList>("existing");
    // Index in "existing" of the block being edited, or -1 for a new one. An empty message in the
    // last column means the editor accepts.
    QTest::addColumn<int>("configured");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    QTest::newRow("new name") << QStringList { "A" } << -1 << QString("B") << QString();
    QTest::newRow("name of another block") << QStringList { "A" } << -1 << QString("A")
                                           << QString("Function block name already exist!");
    QTest::newRow("names differ in case") << QStringList { "A" } << -1 << QString("a") << QString();
    QTest::newRow("its own name") << QStringList { "A", "B" } << 1 << QString("B") << QString();
    QTest::newRow("empty name") << QStringList { "A" } << -1 << QString()
                                << QString("Function block name is Null,please setting!");
    // Shows the order of the checks: duplicates are looked for before emptiness, so an empty name
    // already in use gets the duplicate message.
    QTest::newRow("empty name, held by another block") << QStringList { "" } << -1 << QString()
                                                       << QString("Function block name already exist!");
}

void TestFunctionBlockManager::editorAccepts()
{
    QFETCH(QStringList, existing);
    QFETCH(int, configured);
    QFETCH(QString, name);
    QFETCH(QString, message);
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    manager.createNewProject(fixture.project);
    QList<BlockRecord *> blocks;
    // The records are created on the manager's list, where the editor looks for duplicates. That
    // list is null before createNewProject(), so the project must come first.
    for (const QString &existingName : existing)
        blocks.append(new BlockRecord(manager.blockList(), existingName, 0, 0, QString(), {}, {}, QString(), QString()));
    // value() returns a null pointer for -1, which opens the editor for a new block; with 1 it
    // edits "B", whose own name is then allowed.
    block editor(&manager, blocks.value(configured));
    editor.form().namelineEdit->setText(name);
    // The editor is not run modally: the click is handled at once, and result() can be read on the
    // next line.
    editor.form().OKButton->click();
    QCOMPARE(editor.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList { message });
}

void TestFunctionBlockManager::editorPickers()
{
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    block editor(&manager);
    const BlockForm &form = editor.form();
    form.variablelineEdit->setText(QStringLiteral("kept"));
    // A cancelled pick also leaves the fake's selected name empty, so the kept text proves that
    // the editor looks at the return value first.
    fixture.rtdb.queueCancel();
    form.viewButton->click();
    QCOMPARE(form.variablelineEdit->text(), QStringLiteral("kept"));
    fixture.rtdb.queuePick(QStringLiteral("db.run"));
    form.viewButton->click();
    QCOMPARE(form.variablelineEdit->text(), QStringLiteral("db.run"));
    // Accepted without a data item: the field is emptied.
    fixture.rtdb.queuePick(QString());
    form.viewButton->click();
    QCOMPARE(form.variablelineEdit->text(), QString());

    // Buttons 0 and 2 are used and row 1 is skipped, so a button writing to the wrong row would
    // show up.
    fixture.rtdb.queuePick(QStringLiteral("db.one"));
    form.viewButtons[0]->click();
    fixture.rtdb.queuePick(QStringLiteral("db.three"));
    form.viewButtons[2]->click();
    QCOMPARE(editor.paramTexts().mid(0, 3), QStringList({ "db.one", "", "db.three" }));
    // Five picks so far, counting the cancelled and the empty one, and each was requested with
    // mode 3.
    QCOMPARE(fixture.rtdb.modes, QList<int>(5, 3));

    // Without a database manager the buttons do nothing.
    QHmiProject::m_rtdbManager = nullptr;
    // A second editor is built after the pointer is cleared. The count staying at 5 shows that its
    // button did not reach the fake.
    block unbound(&manager);
    unbound.form().viewButtons[1]->click();
    QCOMPARE(fixture.rtdb.modes.size(), 5);
}

void TestFunctionBlockManager::editorWithEmptyCatalogue()
{
    ManagerFixture fixture;
    // One group with no entries. Unlike a catalogue with no groups at all, this gives the type box
    // an item, so OK is not refused.
    QVERIFY(fixture.writeFile("fbdtree.xml", "<fbdtree><fbdgroup name=\"G\"/></fbdtree>"));
    CatalogFile catalog(fixture.filePath("fbdtree.xml"));
    blockDialog manager;
    manager.createNewProject(fixture.project);
    // A group without entries: the block is added without parameters.
    addNewBlock(fixture, manager, { "b", 0, 0, "", {} });
    // Enable text, block name and path are all empty, which leaves three spaces before the colon.
    QCOMPARE(describe(manager.blockList()), QStringList { "b 0,0   : " });
    QCOMPARE(manager.table()->rowCount(), 0);
}

void TestFunctionBlockManager::parameterColumnsFit_data()
{
    headingcheck::addFontRows();
}

// The window shown with a block of long names made current: every column
// of the parameter table ends within the table, every heading and every
// text of the tree is whole. At the three fonts of the headings' tests.
void TestFunctionBlockManager::parameterColumnsFit()
{
    const headingcheck::FontRow font;
    ManagerFixture fixture;
    CatalogFile catalog(fixtureCatalog());
    blockDialog manager;
    manager.createNewProject(fixture.project);
    addNewBlock(fixture, manager,
                { "tank_level_controller", 0, 1, "plant.enabled", { "plant.tank_level", "plant.tank_setpoint", "plant.valve" } });
    manager.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));
    // The fonts are changed with the window already on screen, so the columns have to adapt to the
    // new text widths.
    font.enlarge(&manager);
    manager.tree()->setCurrentItem(manager.tree()->rootItem()->child(0));
    QCoreApplication::processEvents();
    QCOMPARE(manager.table()->rowCount(), 3);
    // Faults are collected as texts and not checked one by one, so a failing run lists every cut
    // heading and column together.
    QStringList cuts = headingcheck::cutHeadings(&manager) + headingcheck::cutTreeTexts(&manager);
    const QHeaderView *header = manager.table()->horizontalHeader();
    const int width = manager.table()->viewport()->width();
    for (int section = 0; section < header->count(); ++section) {
        // A column fits if it starts at 0 or later and ends no further than the viewport's width.
        // One at 300 that is 120 wide ends at 420: it fails in a viewport of 400 and passes in one
        // of exactly 420.
        const int right = header->sectionViewportPosition(section) + header->sectionSize(section);
        if (header->sectionViewportPosition(section) < 0 || right > width)
            cuts.append(QStringLiteral("column %1 ends at %2 of %3 pixels")
                                .arg(manager.table()->horizontalHeaderItem(section)->text())
                                .arg(right)
                                .arg(width));
    }
    QVERIFY2(cuts.isEmpty(), qPrintable(QLatin1Char('\n') + cuts.join(QLatin1Char('\n'))));
    manager.hide();
}

// Creates the application object the widgets need and runs the slots in the order they are
// declared. The moc file is included below because the Q_OBJECT class lives in a source file and
// not in a header.
QTEST_MAIN(TestFunctionBlockManager)
#include "tst_functionblockmanager.moc"
