// The ladder view driven headless: points to cells, placing and selecting
// with each kind of tool, the context commands at the point of the menu,
// deleting, the grid dialog, the clipboard, and the drawing of the grid,
// the selection marks and the monitor banner.
#include "ladderdialogs.h"
#include "laddermonitor.h"
#include "laddertestkit.h"
#include "ladderview.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace laddertest;

namespace {

// Members are destroyed in reverse order of declaration, so the view goes first, while the
// document whose address it was built with still exists. Swapping the two would also hand the view
// a document that is not yet constructed.
struct Fixture {
    CZQPLCDevDoc doc;
    CZQPLCDevView view { &doc };
    CLadderRung *rung;

    // With the default 6 rows and 10 columns of 80 by 50 pixels the grid spans x from 10 to 810
    // and y from 0 to 300, which fits into the view without scrolling. The view has to be made
    // active here because an inactive one ignores clicks.
    Fixture(int rows = 6, int columns = 10)
    {
        view.resize(900, 500);
        view.show();
        view.SetActive(true);
        rung = addRung(doc, rows, columns);
    }
    // Writes the selection in the notation that setUp() reads, "type@column,row", joined by blanks
    // in the order Selection() gives. An empty selection yields an empty string.
    QString selection() const
    {
        QStringList out;
        for (const CPLCElement *e : view.Selection())
            out << QStringLiteral("%1@%2,%3").arg(QString::fromStdString(e->type)).arg(e->column).arg(e->row);
        return out.join(QLatin1Char(' '));
    }
    // OnContextMenu() takes screen coordinates, while the tests reckon in viewport pixels, so
    // points are converted here.
    QPoint screen(int x, int y) const { return view.viewport()->mapToGlobal(QPoint(x, y)); }
};

// A point inside the cell, clear of its left edge.
QPoint cellPoint(int column, int row)
{
    // The grid begins 10 pixels from the left and at the very top, so cell (3, 2) gives (10 + 240
    // + 40, 100 + 25) = (290, 125), its middle. This holds for cells of 80 by 50 and an unscrolled
    // view only.
    return QPoint(10 + column * 80 + 40, row * 50 + 25);
}

// Places entries such as "input@1,0", column before row, in list order; that order also decides
// the index in rung->elements which the tests use later. Each entry must contain both the '@' and
// the ',', since the parts are indexed without a check.
void setUp(CZQPLCDevDoc &doc, const QStringList &entries)
{
    for (const QString &e : entries) {
        const QStringList parts = e.split(QLatin1Char('@'));
        const QStringList cr = parts[1].split(QLatin1Char(','));
        place(doc, cr[0].toInt(), cr[1].toInt(), parts[0].toStdString());
    }
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data only fills the table for the
// slot of the same name, which then runs once per row.
class TestLadderView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so the element types are registered before place() or a
    // tool asks for one by name.
    void initTestCase() { registerTypes(); }
    void init()
    {
        // The cell size and the current tool are globals that outlive a Fixture. init() runs
        // before each test and each data row, so a test that leaves them changed, as gridSetting()
        // does with cells of 40, cannot disturb the next one.
        gridCellWidth = 80;
        gridCellHeight = 50;
        SetCurrentTool(std::string(), std::string());
    }

    void cellFromPoint_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("scroll");
        QTest::addColumn<QPoint>("cell");
        // (95 - 10) / 80 is 1 and 30 / 50 is 0.
        QTest::newRow("second column") << QPoint(95, 30) << QPoint(0, 0) << QPoint(1, 0);
        QTest::newRow("left edge of the first") << QPoint(12, 30) << QPoint(0, 0) << QPoint(0, 0);
        // 5 - 10 is -5, and integer division by 80 truncates it to 0 instead of rounding down to
        // -1. The margin therefore maps to column 0, and a click handler has to reject it
        // separately.
        QTest::newRow("margin truncates to column 0") << QPoint(5, 30) << QPoint(0, 0) << QPoint(0, 0);
        // The scroll offset is added before dividing: (95 + 100 - 10) / 80 is 2 and (30 + 50) / 50
        // is 1.
        QTest::newRow("scrolled") << QPoint(95, 30) << QPoint(100, 50) << QPoint(2, 1);
    }

    void cellFromPoint()
    {
        QFETCH(QPoint, point);
        QFETCH(QPoint, scroll);
        QFETCH(QPoint, cell);
        Fixture f;
        f.view.SetScrollPosition(scroll);
        // Checked first, so that a scroll position cut down to the scroll range shows up here and
        // not as a puzzling wrong cell below.
        QCOMPARE(f.view.ScrollPosition(), scroll);
        QCOMPARE(f.view.CellFromPoint(point), cell);
    }

    void clicks_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("selected");
        // x = 95 lies 5 pixels inside column 1, which is already far enough from the left edge to
        // count as the cell itself.
        QTest::newRow("place a contact") << QStringList() << "input" << QPoint(95, 30)
                                         << QStringList { "input@1,0" } << "input@1,0";
        // x = 12 is only 2 pixels inside column 0. That strip belongs to vertical links, so the
        // contact tool places nothing there even though the cell is empty.
        QTest::newRow("left edge, no link") << QStringList() << "input" << QPoint(12, 30) << QStringList() << "";
        // Contact and link share cell (0, 0); the distance from the left edge decides which of the
        // two a click selects.
        QTest::newRow("left edge picks the link") << QStringList { "input@0,0", "connect_to_top@0,0" } << "input"
                                                  << QPoint(12, 30) << QStringList { "input@0,0", "connect_to_top@0,0" }
                                                  << "connect_to_top@0,0";
        // The point maps to column 0 by truncation, yet the contact there is neither selected nor
        // replaced.
        QTest::newRow("left of the grid") << QStringList { "input@0,0" } << "input" << QPoint(5, 30)
                                          << QStringList { "input@0,0" } << "";
        // y = 310 gives row 6, one past the last row, which is 5.
        QTest::newRow("below the grid") << QStringList() << "input" << QPoint(95, 310) << QStringList() << "";
        // The point is in column 9, row 4, which leaves only rows 4 and 5 for the element. From
        // row 2, as in the next case, it fits, so its height is more than two rows and at most
        // four.
        QTest::newRow("pid does not fit") << QStringList() << "pid" << QPoint(740, 230) << QStringList() << "";
        QTest::newRow("pid fits") << QStringList() << "pid" << QPoint(740, 130) << QStringList { "pid@9,2" } << "pid@9,2";
        // Filling starts at the clicked column, (180 - 10) / 80 = 2, and stops at column 8: the
        // last column stays free, being the one for coils. The new connections are not selected.
        QTest::newRow("fill a row") << QStringList() << "connect_full" << QPoint(180, 30)
                                    << QStringList { "connection@2,0", "connection@3,0", "connection@4,0", "connection@5,0",
                                                     "connection@6,0", "connection@7,0", "connection@8,0" }
                                    << "";
        // The contact in column 6 ends the run at column 5, and nothing is added behind it.
        QTest::newRow("fill up to a contact") << QStringList { "input@6,0" } << "connect_full" << QPoint(180, 30)
                                              << QStringList { "input@6,0", "connection@2,0", "connection@3,0",
                                                               "connection@4,0", "connection@5,0" }
                                              << "";
        // The click falls in row 110 / 50 = 2 while the timer is stored at row 1. An element is
        // hit anywhere in the area it covers, not just in its top cell.
        QTest::newRow("occupied cell selects") << QStringList { "timer@3,1" } << "input" << QPoint(275, 110)
                                               << QStringList { "timer@3,1" } << "timer@3,1";
        // The clicked cell (3, 1) is free, but a timer there would also cover row 2. The placement
        // is given up and the contact in the way becomes the selection.
        QTest::newRow("area taken by a timer") << QStringList { "input@3,2" } << "timer" << QPoint(275, 60)
                                               << QStringList { "input@3,2" } << "input@3,2";
        QTest::newRow("pointer on empty cell") << QStringList { "input@0,0" } << "free" << QPoint(275, 60)
                                               << QStringList { "input@0,0" } << "";
        QTest::newRow("pointer on an element") << QStringList { "input@0,0" } << "free" << QPoint(40, 30)
                                               << QStringList { "input@0,0" } << "input@0,0";
        QTest::newRow("vertical link tool") << QStringList() << "connect_to_top" << QPoint(140, 80)
                                            << QStringList { "connect_to_top@1,1" } << "connect_to_top@1,1";
        // The click is in column 3; a coil belongs in the last column, so nothing is placed.
        QTest::newRow("coil refused before the last column") << QStringList() << "output" << QPoint(275, 60)
                                                             << QStringList() << "";
    }

    void clicks()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, tool);
        QFETCH(QPoint, point);
        QFETCH(QStringList, after);
        QFETCH(QString, selected);
        Fixture f;
        setUp(f.doc, before);
        SetCurrentTool(tool.toStdString(), std::string());
        // A real mouse event through the viewport also tests the way from Qt to the view's
        // handler; other tests call OnLButtonDown() directly. The expected cells are in element
        // order, so what was there before comes first.
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(cells(f.rung), after);
        QCOMPARE(f.selection(), selected);
    }

    void subtypeOfTheTool()
    {
        Fixture f;
        // The second argument of SetCurrentTool() ends up as the subtype of the element placed.
        SetCurrentTool("arithm", "system.Arithm_Div");
        f.view.OnLButtonDown(QPoint(740, 30));
        QCOMPARE(cells(f.rung), QStringList { "arithm@9,0" });
        QCOMPARE(f.rung->elements[0]->subtype, std::string("system.Arithm_Div"));
    }

    void monitoringOnlySelects()
    {
        Fixture f;
        setUp(f.doc, { "input@0,0" });
        f.doc.isMonitoring = true;
        SetCurrentTool("input", std::string());
        f.view.OnLButtonDown(QPoint(40, 30));
        QCOMPARE(f.selection(), QStringLiteral("input@0,0"));
        // With the contact tool set, a click on this empty cell would normally place an element.
        // While monitoring it only clears the selection.
        f.view.OnLButtonDown(QPoint(95, 30));
        QCOMPARE(f.selection(), QString());
        QCOMPARE(cells(f.rung), QStringList { "input@0,0" });
        // Deleting is off too.
        f.view.OnLButtonDown(QPoint(40, 30));
        f.view.DeleteSelection();
        QCOMPARE(cells(f.rung), QStringList { "input@0,0" });
    }

    void inactiveViewIgnoresClicks()
    {
        Fixture f;
        f.view.SetActive(false);
        SetCurrentTool("input", std::string());
        // This is the point at which the first row of clicks_data() places a contact, so the
        // inactive view is what makes the difference.
        f.view.OnLButtonDown(QPoint(95, 30));
        QVERIFY(f.rung->elements.empty());
    }

    void deleting()
    {
        Fixture f;
        setUp(f.doc, { "input@0,0", "input@1,0", "connect_to_top@3,1" });
        // Setting up must not count as the modification checked below, so the flag is cleared
        // after it.
        f.doc.SetModifiedFlag(false);
        SetCurrentTool("free", std::string());
        f.view.OnLButtonDown(QPoint(40, 30));
        // True adds to the selection, false replaces it. The contact clicked before therefore
        // stays selected and both are deleted together.
        f.view.SelectElement(f.rung->elements[1], true);
        f.view.DeleteSelection();
        QCOMPARE(cells(f.rung), QStringList { "connect_to_top@3,1" });
        QVERIFY(f.view.Selection().empty());
        QVERIFY(f.doc.IsModified());
        // An element the document removes leaves the selection.
        f.view.SelectElement(f.rung->elements[0], false);
        f.doc.DeleteRow(0, 1);
        QVERIFY(f.view.Selection().empty());
        QVERIFY(f.rung->elements.empty());
    }

    void contextMenus()
    {
        Fixture f;
        QStringList shown;
        // The runner takes the place of showing the menu, which would wait for a user; it only
        // notes the title. The menu for operations comes up while editing and the other one while
        // monitoring.
        f.view.SetMenuRunner([&shown](QMenu *m, const QPoint &) { shown << m->title(); });
        QMenu operation(QStringLiteral("Operation(&O)")), forced(QStringLiteral("Forced"));
        f.view.SetContextMenus(&operation, &forced);
        setUp(f.doc, { "input@0,0" });
        f.view.OnContextMenu(f.screen(5, 30));
        f.doc.isMonitoring = true;
        f.view.OnContextMenu(f.screen(5, 30));
        QCOMPARE(shown, QStringList({ "Operation(&O)", "Forced" }));
        // The menu opened in the margin acts on column 0; the element under
        // the mouse is not selected by it.
        f.doc.isMonitoring = false;
        f.view.OnContextMenu(f.screen(5, 30));
        f.view.OnInsertColumn();
        // The contact moves from column 0 to 1, and a connection is put into the new cell so that
        // the row stays wired to the left side.
        QCOMPARE(cells(f.rung), QStringList({ "input@1,0", "connection@0,0" }));
        QVERIFY(f.view.Selection().empty());
        // The point is in column 1, row 3. The row commands that follow take no argument; they
        // work on the cell remembered when the menu was opened.
        f.view.OnContextMenu(f.screen(100, 180));
        f.view.OnInsertRow();
        QCOMPARE(f.rung->rows, 7);
        f.view.OnDeleteRow();
        QCOMPARE(f.rung->rows, 6);
        f.view.OnAppendRow();
        QCOMPARE(f.rung->rows, 7);
        // Opening the menu again moves the remembered cell to column 0, row 0. Deleting that
        // column removes the connection inserted above and brings the contact back to its old
        // place.
        f.view.OnContextMenu(f.screen(20, 30));
        f.view.OnDeleteColumn();
        QCOMPARE(cells(f.rung), QStringList { "input@0,0" });
    }

    void propertyByDoubleClick()
    {
        DialogScript script;
        Fixture f;
        setUp(f.doc, { "input@0,0" });
        f.doc.SetModifiedFlag(false);
        // The answer is registered by dialog title before the dialog opens, because the call that
        // opens it returns only once the dialog is closed.
        script.on("Variable Setting", [](QDialog &d) {
            d.findChild<QLineEdit *>("ctl_1004")->setText("db.X7");
            d.accept();
        });
        f.view.OnLButtonDown(QPoint(40, 30));
        QTest::mouseDClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
        QCOMPARE(static_cast<CPLCElementInput *>(f.rung->elements[0])->variable, std::string("db.X7"));
        QVERIFY(f.doc.IsModified());
        // Cancel changes nothing.
        f.doc.SetModifiedFlag(false);
        // The text is changed but accept() is not called, so the dialog counts as cancelled.
        script.on("Variable Setting", [](QDialog &d) {
            d.findChild<QLineEdit *>("ctl_1004")->setText("other");
        });
        f.view.OnProperty();
        QCOMPARE(static_cast<CPLCElementInput *>(f.rung->elements[0])->variable, std::string("db.X7"));
        QVERIFY(!f.doc.IsModified());
    }

    void gridSetting()
    {
        RecordingMessages messages;
        DialogScript script;
        Fixture f;
        setUp(f.doc, { "input@1,1" });
        // The texts are captured by value because the handler runs later, when the dialog opens.
        // Mind the names: the length becomes the width of a cell and the width its height, so
        // "100" and "60" give cells 100 wide and 60 high.
        auto answer = [&script](const QString &length, const QString &width) {
            script.on("Setting Grid Size", [length, width](QDialog &d) {
                d.findChild<QLineEdit *>("ctl_1015")->setText(length);
                d.findChild<QLineEdit *>("ctl_1016")->setText(width);
                d.accept();
            });
        };
        answer("39", "80");
        f.view.OnGridSetting();
        answer("80", "39");
        f.view.OnGridSetting();
        answer("x", "80");
        f.view.OnGridSetting();
        // Each field is checked against the limit by itself, and text that is no number has its
        // own message. A refused entry leaves the size as it was; 40 is the smallest accepted, as
        // the last answer shows.
        QCOMPARE(messages.errors, QStringList({ "Grid size is too small,must >= 40 pixels!",
                                                "Grid size is too small,must >= 40 pixels!", "Please enter an integer." }));
        QCOMPARE(gridCellWidth, 80);
        answer("100", "60");
        f.view.OnGridSetting();
        QCOMPARE(gridCellWidth, 100);
        QCOMPARE(gridCellHeight, 60);
        // Elements already placed get new bounds. Cell (1, 1) now starts at x = 10 + 100 = 110 and
        // y = 60, and right and bottom are inclusive: 110 + 100 - 1 = 209 and 60 + 60 - 1 = 119.
        // The extra parentheses keep the commas in the braces from splitting the macro argument.
        QVERIFY((f.rung->elements[0]->bounds == PlcRect { 110, 60, 209, 119 }));
        QCOMPARE(f.view.CellFromPoint(QPoint(115, 65)), QPoint(1, 1));
        answer("40", "40");
        f.view.OnGridSetting();
        QCOMPARE(gridCellWidth, 40);
    }

    void copyAndPasteIntoFreeCells()
    {
        RecordingMessages messages;
        Fixture f;
        setUp(f.doc, { "input@0,0", "connection@1,0", "output@9,0" });
        static_cast<CPLCElementInput *>(f.rung->elements[0])->variable = "X1";
        f.view.SelectElement(f.rung->elements[0], false);
        f.view.SelectElement(f.rung->elements[1], true);
        f.view.OnCopy();
        QCOMPARE(CZQPLCDevView::Clipboard().size(), size_t(2));
        // The cursor is the cell last clicked, (3, 2).
        f.view.OnLButtonDown(cellPoint(3, 2));
        QCOMPARE(f.view.Cursor(), QPoint(3, 2));
        f.doc.SetModifiedFlag(false);
        f.view.OnPaste();
        // The first three elements are the originals, so mid(3) shows just the copies. They keep
        // their distance to each other: the one that was leftmost lands on the cursor.
        QCOMPARE(cells(f.rung).mid(3), QStringList({ "input@3,2", "connection@4,2" }));
        QCOMPARE(f.selection(), QStringLiteral("input@3,2 connection@4,2"));
        QVERIFY(f.doc.IsModified());
        auto *copy = static_cast<CPLCElementInput *>(f.rung->elements[3]);
        QCOMPARE(copy->variable, std::string("X1"));
        // A copy must point to the document it is pasted into and have bounds for its new cell: x
        // from 10 + 3 * 80 = 250 to 329, y from 100 to 149.
        QCOMPARE(copy->document, &f.doc);
        QVERIFY((copy->bounds == PlcRect { 250, 100, 329, 149 }));
        // Again: the next cells from the cursor on that take both.
        f.view.OnPaste();
        // Starting at column 3 or 4 would hit a copy from the first paste, so column 5 is the
        // first start with two free cells.
        QCOMPARE(cells(f.rung).mid(5), QStringList({ "input@5,2", "connection@6,2" }));
        // A copy of a contact and its coil keeps them in their columns: the
        // first row after the cursor that is free in both.
        f.view.SelectElement(f.rung->elements[0], false);
        f.view.SelectElement(f.rung->elements[2], true);
        f.view.OnCopy();
        f.view.OnPaste();
        // The pair spans columns 0 to 9 and cannot shift sideways. Column 0 of row 2 is free too,
        // but it lies before the cursor at (3, 2), so the search first succeeds in row 3.
        QCOMPARE(cells(f.rung).mid(7), QStringList({ "input@0,3", "output@9,3" }));
        QVERIFY(messages.errors.isEmpty());
        // One cell holds one element, and the file keeps every copy.
        std::string text;
        f.doc.WriteLadderFile(text);
        CZQPLCDevDoc back;
        QVERIFY(back.ReadLadderData(QByteArray::fromStdString(text)));
        QStringList expected = cells(f.rung), read = cells(back.currentRung);
        // The order of elements after reading need not be that of insertion; sorting compares the
        // occupied cells alone.
        expected.sort();
        read.sort();
        QCOMPARE(read, expected);
    }

    void pasteWhereTheCopiesDoNotFitTogether()
    {
        RecordingMessages messages;
        // With a single row there is no other row for the pair to move to.
        Fixture f(1, 10);
        setUp(f.doc, { "input@0,0", "output@9,0" });
        f.view.SelectElement(f.rung->elements[0], false);
        f.view.SelectElement(f.rung->elements[1], true);
        f.view.OnCopy();
        // No row takes both: the contact goes to the first free cell, the
        // coil finds none and is left out with a message.
        f.view.OnPaste();
        QCOMPARE(cells(f.rung), QStringList({ "input@0,0", "output@9,0", "input@1,0" }));
        QCOMPARE(messages.errors, QStringList { "No free cell for 1 of the 2 pasted elements!" });
        // A vertical link shares its cell with the contact under it.
        f.doc.AppendRow();
        f.doc.AppendRow();
        CPLCElement *link = place(f.doc, 2, 1, "connect_to_top");
        CPLCElement *contact = place(f.doc, 2, 1, "input");
        f.view.SelectElement(link, false);
        f.view.SelectElement(contact, true);
        f.view.OnCopy();
        f.view.OnLButtonDown(cellPoint(4, 1));
        f.view.OnPaste();
        // Both copies may land in one cell because a link and a contact do not block each other.
        // Five elements exist before this paste, hence mid(5).
        QCOMPARE(cells(f.rung).mid(5), QStringList({ "connect_to_top@4,1", "input@4,1" }));
        // While monitoring nothing is pasted.
        f.doc.isMonitoring = true;
        // The clipboard still holds the link and the contact, so a paste that went through would
        // show up as added cells.
        const QStringList before = cells(f.rung);
        f.view.OnPaste();
        f.doc.isMonitoring = false;
        QCOMPARE(cells(f.rung), before);
    }

    void cutAndPaste()
    {
        Fixture f;
        setUp(f.doc, { "input@0,0", "output@9,0" });
        f.view.SelectElement(f.rung->elements[0], false);
        f.view.OnCut();
        QVERIFY(f.view.Selection().empty());
        QCOMPARE(cells(f.rung), QStringList({ "output@9,0" }));
        // The cut replaces whatever the clipboard held and keeps its own content after the element
        // has left the rung. Clipboard() is reached through the class, not through one view, so
        // tests copy or cut before they paste.
        QCOMPARE(CZQPLCDevView::Clipboard().size(), size_t(1));
        f.view.OnLButtonDown(cellPoint(2, 4));
        f.view.OnPaste();
        QCOMPARE(cells(f.rung), QStringList({ "output@9,0", "input@2,4" }));
    }

    void undoOfTheEdits()
    {
        Fixture f;
        // The history starts after the rung's insertion.
        QVERIFY(f.doc.CanUndo());
        f.doc.ClearUndo();
        QVERIFY(!f.doc.CanUndo());
        // Placing, property changes, deleting, cutting, pasting and the grid
        // commands each undo to the rung as it was before.
        SetCurrentTool("input", std::string());
        f.view.OnLButtonDown(cellPoint(1, 1));
        SetCurrentTool("free", std::string());
        const QStringList placed = cells(f.rung);
        QCOMPARE(placed, QStringList({ "input@1,1" }));
        // Set directly on the element, not by a command, so this adds no step to the history. The
        // value is there to show that undo restores an element's data and not only its cell.
        static_cast<CPLCElementInput *>(f.rung->elements[0])->variable = "X";
        f.view.SelectElement(f.rung->elements[0], false);
        f.view.OnCopy();
        f.view.OnPaste();
        // The steps to undo are now placing, pasting and this insertion; copying is not one. Both
        // contacts move down from row 1 to row 2, and the deletion below becomes the fourth step.
        f.doc.InsertRow(0, 0);
        f.view.SelectElement(f.rung->elements[0], false);
        f.view.DeleteSelection();
        QCOMPARE(cells(f.rung), QStringList({ "input@2,2" }));
        QCOMPARE(f.rung->rows, 7);
        f.doc.Undo();
        QCOMPARE(cells(f.rung), QStringList({ "input@1,2", "input@2,2" }));
        QCOMPARE(static_cast<CPLCElementInput *>(f.rung->elements[0])->variable, std::string("X"));
        f.doc.Undo();
        QCOMPARE(cells(f.rung), QStringList({ "input@1,1", "input@2,1" }));
        QCOMPARE(f.rung->rows, 6);
        f.doc.Undo();
        QCOMPARE(cells(f.rung), placed);
        f.doc.Undo();
        QVERIFY(f.rung->elements.empty());
        QVERIFY(!f.doc.CanUndo());
        // Undo with an empty history has to do nothing.
        f.doc.Undo();
        QVERIFY(f.rung->elements.empty());
    }

    void undoShowsItsRungAndBringsBackDeletedOnes()
    {
        RecordingMessages messages;
        Fixture f;
        CLadderRung *first = f.rung;
        f.view.OnLButtonDown(cellPoint(0, 0));
        setUp(f.doc, { "input@0,0" });
        f.doc.ClearUndo();
        f.view.SelectElement(first->elements[0], false);
        f.view.OnCut();
        CLadderRung *second = addRung(f.doc, 6, 10, "S", "R2");
        // Showing a rung is not an undo step: the history here holds the cut, the insertion of the
        // second rung and the appended row, and is undone in the reverse order.
        f.doc.ShowRung(ProgramItem::of(second));
        f.doc.AppendRow();
        QCOMPARE(second->rows, 7);
        f.doc.Undo();
        QCOMPARE(second->rows, 6);
        // The rung's insertion goes back; the first rung is shown again.
        f.doc.Undo();
        QCOMPARE(f.doc.currentRung, first);
        QCOMPARE(f.doc.Sections()[0]->rungs.size(), size_t(1));
        // The cut in the first rung comes back.
        f.doc.Undo();
        QCOMPARE(f.doc.currentRung, first);
        QCOMPARE(cells(first), QStringList({ "input@0,0" }));
        QVERIFY(!f.doc.CanUndo());
        // A rung deleted comes back with its edits, which undo in turn.
        second = addRung(f.doc, 6, 10, "S", "R2");
        f.doc.ShowRung(ProgramItem::of(second));
        f.doc.AppendRow();
        // DeleteRung() takes no argument and works on the selected item, so the rung is selected
        // first. Afterwards no rung is shown until the undo.
        f.doc.SelectItem(ProgramItem::of(second));
        f.doc.DeleteRung();
        QCOMPARE(f.doc.Sections()[0]->rungs.size(), size_t(1));
        QVERIFY(!f.doc.currentRung);
        f.doc.Undo();
        // The pointers themselves are compared: the same rung object returns, at its old position
        // behind the first.
        QCOMPARE(f.doc.Sections()[0]->rungs, std::vector<CLadderRung *>({ first, second }));
        QCOMPARE(f.doc.currentRung, second);
        QCOMPARE(second->rows, 7);
        f.doc.Undo();
        QCOMPARE(second->rows, 6);
    }

    void drawing()
    {
        Fixture f;
        setUp(f.doc, { "input@0,0", "input@2,1" });
        f.view.SelectElement(f.rung->elements[0], false);
        f.view.SelectElement(f.rung->elements[1], true);
        QImage img = f.view.RenderViewport();
        const QColor grid(192, 192, 192);
        // Grid lines from (10, 0) over 10 columns and 6 rows.
        QCOMPARE(at(img, 10, 275), grid);
        QCOMPARE(at(img, 500, 150), grid);
        QCOMPARE(at(img, 810, 25), grid);
        QVERIFY(isWhite(img, 815, 25));
        QVERIFY(isWhite(img, 500, 305));
        // The last selected shows black marks, the other white ones.
        QCOMPARE(at(img, 170, 50), kBlack);
        QCOMPARE(at(img, 49, 0), QColor(Qt::white));
        QCOMPARE(at(img, 49, 4), kBlack);
        QCOMPARE(at(img, 46, 1), kBlack);
        // A printed page has neither grid nor marks.
        QImage page = blankImage(900, 500);
        {
            QPainter p(&page);
            f.view.Render(p, page.rect(), true);
        }
        QVERIFY(isWhite(page, 500, 150));
        QVERIFY(isWhite(page, 170, 50));
        QCOMPARE(at(page, 35, 30), kBlack);
    }

    void monitorBanner()
    {
        Fixture f;
        // Counts pure red pixels in the banner's strip. The test asks only for more than 50, as
        // the exact shape of the text depends on the font.
        auto red = [](const QImage &img) {
            int n = 0;
            for (int y = 10; y < 40; ++y)
                for (int x = 0; x < 310; ++x)
                    n += img.pixelColor(x, y) == QColor(255, 0, 0);
            return n;
        };
        QCOMPARE(red(f.view.RenderViewport()), 0);
        for (int status = 1; status <= 5; ++status) {
            f.view.OnMonitorStatus(status);
            QVERIFY2(red(f.view.RenderViewport()) > 50, qPrintable(MonitorStatusText(status)));
        }
        QCOMPARE(MonitorStatusText(4), QStringLiteral("Section or rung not exist!"));
        // The banner stays at the top of the visible part.
        f.view.SetScrollPosition(QPoint(200, 300));
        QVERIFY(red(f.view.RenderViewport()) > 50);
        f.view.OnMonitorEnded();
        QCOMPARE(f.view.MonitorStatus(), 0);
        QCOMPARE(red(f.view.RenderViewport()), 0);
    }

    void mousePosition()
    {
        Fixture f;
        QSignalSpy spy(&f.view, &CZQPLCDevView::mousePositionChanged);
        QMouseEvent move(QEvent::MouseMove, QPointF(123, 45), QPointF(123, 45), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // sendEvent() delivers the event before it returns, so the signal can be counted at once.
        // No button is held: the position is reported for plain movement too.
        QCoreApplication::sendEvent(f.view.viewport(), &move);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("123,45"));
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLadderView)
#include "tst_ladderview.moc"
