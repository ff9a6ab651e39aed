// The ladder document: sections and rungs with their name rules, deleting,
// moving and renaming, the row and column operations of a rung with their
// messages, and the modified flag.
#include "laddertestkit.h"
#include "ladderdialogs.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace laddertest;

namespace {

// Keeps the order of the vector, so one comparison with a list checks both which rungs a section
// holds and how they are ordered.
QStringList names(const std::vector<CLadderRung *> &rungs)
{
    QStringList out;
    for (const CLadderRung *r : rungs)
        out << QString::fromStdString(r->name);
    return out;
}

// Places "type@c,r" entries on the current rung.
void setUp(CZQPLCDevDoc &doc, const QStringList &entries)
{
    // Entries are placed in list order, and gridOperations compares the rung's cells in that order
    // too, so the order of a "before" list matters. "input@0,3" splits into the type "input",
    // column 0 and row 3.
    for (const QString &e : entries) {
        const QStringList parts = e.split(QLatin1Char('@'));
        const QStringList cr = parts[1].split(QLatin1Char(','));
        // A failed placement returns from this helper only; the test that called it records the
        // failure and still runs on.
        QVERIFY2(place(doc, cr[0].toInt(), cr[1].toInt(), parts[0].toStdString()), qPrintable(e));
    }
}

// Answers a name dialog with the given texts for its edits.
DialogScript::Handler fill(const QMap<QString, QString> &edits)
{
    // The map is captured by value because the handler runs later, when the dialog opens, and the
    // temporary passed in is gone by then. Each key must be the object name of a QLineEdit of that
    // dialog. Edits not named keep the text the dialog gave them.
    return [edits](QDialog &d) {
        for (auto it = edits.begin(); it != edits.end(); ++it)
            d.findChild<QLineEdit *>(it.key())->setText(it.value());
        // Accepting comes last, so the code that opened the dialog reads the new texts as if the
        // user had typed them and pressed OK.
        d.accept();
    };
}

} // namespace

// Each test function builds its own CZQPLCDevDoc on the stack, so no program, selection or undo
// history passes from one test to the next. Where messages are checked, a RecordingMessages
// declared before the document collects them.
class TestLadderDoc : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test function, so the element types are registered
    // before a test places elements by type name.
    void initTestCase() { registerTypes(); }

    void sectionNamesAreExact()
    {
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        QVERIFY(doc.AddSection("Main", "db.run", false));
        // Differs from "Main" only in case and is accepted: section names are compared case by
        // case. The exact repeat after it is refused with a message and adds nothing, which leaves
        // two sections.
        QVERIFY(doc.AddSection("main", std::string(), false));
        QVERIFY(!doc.AddSection("Main", std::string(), false));
        QCOMPARE(messages.errors, QStringList { "This section is exist!" });
        QCOMPARE(doc.Sections().size(), size_t(2));
        QCOMPARE(doc.Sections()[0]->enableVar, std::string("db.run"));
        // The new section is selected and current, with no current rung.
        QCOMPARE(doc.currentSection, doc.Sections()[1]);
        QVERIFY(!doc.currentRung);
        QVERIFY(doc.SelectedItem() == ProgramItem::of(doc.Sections()[1]));
    }

    void rungNamesPerSection()
    {
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        // Counts the refreshes: the second argument of AddRung decides whether adding a rung emits
        // this signal. The count goes to 1 with true and stays there after the later call with
        // false.
        QSignalSpy refresh(&doc, &CZQPLCDevDoc::rungViewRefresh);
        // Without a section selected there is nowhere to add a rung.
        QVERIFY(!doc.AddRung("R", true));
        doc.SelectItem(ProgramItem::root());
        QVERIFY(!doc.AddRung("R", true));
        doc.AddSection("A", std::string(), false);
        QVERIFY(doc.AddRung("R", true));
        CLadderRung *first = doc.currentRung;
        QCOMPARE(refresh.count(), 1);
        // Adding B also selects it, so the next "R" goes to B and is no duplicate of the one in A.
        doc.AddSection("B", std::string(), false);
        QVERIFY(doc.AddRung("R", false));
        QCOMPARE(refresh.count(), 1);
        // With a rung selected, the rung goes to that rung's section.
        doc.SelectItem(ProgramItem::of(first));
        QVERIFY(!doc.AddRung("R", false));
        // Exactly one message: the two earlier refusals, with nothing selected and with the root
        // selected, were silent.
        QCOMPARE(messages.errors, QStringList { "This rung is exist!" });
        QVERIFY(doc.AddRung("R2", false));
        QCOMPARE(names(doc.Sections()[0]->rungs), QStringList({ "R", "R2" }));
        QCOMPARE(doc.currentSection, doc.Sections()[0]);
        // R2 is the current rung now, even though it was added without a refresh; a rung made by
        // AddRung starts with 6 rows and 10 columns.
        QCOMPARE(doc.currentRung->rows, 6);
        QCOMPARE(doc.currentRung->columns, 10);
    }

    void deleting()
    {
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        // Leaves the new rung selected, which is why DeleteSection below does nothing and does not
        // even ask.
        addRung(doc);
        place(doc, 0, 0, "input");
        CLadderRung *rung = doc.currentRung;
        // Only the selected kind is deleted; Cancel keeps it.
        doc.DeleteSection();
        QVERIFY(messages.confirms.isEmpty());
        // One refusal is queued and the first question uses it up. The second DeleteRung is
        // therefore confirmed and removes the rung, together with the contact on it.
        messages.answers = { false };
        doc.DeleteRung();
        QCOMPARE(messages.confirms, QStringList { "Are you sure to delete current rung?" });
        QCOMPARE(doc.Sections()[0]->rungs.size(), size_t(1));
        doc.DeleteRung();
        QVERIFY(doc.Sections()[0]->rungs.empty());
        QVERIFY(!doc.currentRung);
        Q_UNUSED(rung);
        // The rung goes into the section that is still there, not into a second one: deleting
        // Sections()[0] afterwards leaves no section at all.
        addRung(doc, 6, 10, "S", "R3");
        doc.SelectItem(ProgramItem::of(doc.Sections()[0]));
        doc.DeleteSection();
        QCOMPARE(messages.confirms.last(), QStringLiteral("Are you sure to delete current section?"));
        QVERIFY(doc.Sections().empty());
        // The current pointers must be cleared along with the section, or they would point at
        // deleted objects.
        QVERIFY(!doc.currentSection && !doc.currentRung);
    }

    // The "move" numbers match the switch in moving(): 0 to the end, 1 to the front, 2 up, and 3
    // down. Each row starts from A, B, C, so "B" with 3 swaps B and C and gives A, C, B.
    void moving_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("move");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("to the end") << "A" << 0 << QStringList { "B", "C", "A" };
        QTest::newRow("to the front") << "C" << 1 << QStringList { "C", "A", "B" };
        QTest::newRow("up") << "B" << 2 << QStringList { "B", "A", "C" };
        QTest::newRow("up, first stays") << "A" << 2 << QStringList { "A", "B", "C" };
        QTest::newRow("down") << "B" << 3 << QStringList { "A", "C", "B" };
        QTest::newRow("down, last stays") << "C" << 3 << QStringList { "A", "B", "C" };
        QTest::newRow("section selected") << "" << 0 << QStringList { "A", "B", "C" };
    }

    void moving()
    {
        QFETCH(QString, selected);
        QFETCH(int, move);
        QFETCH(QStringList, order);
        CZQPLCDevDoc doc;
        // A neighbouring section with a rung of its own shows that a move stays within the section
        // of the selected rung; Z must be alone there at the end.
        doc.AddSection("S0", std::string(), false);
        doc.AddRung("Z", false);
        doc.AddSection("S", std::string(), false);
        for (const char *n : { "A", "B", "C" })
            doc.AddRung(n, false);
        CLadderSection *s = doc.Sections()[1];
        // An empty name stands for selecting the section itself. No rung matches it in the loop
        // below, so the section stays selected when the move is called.
        if (selected.isEmpty())
            doc.SelectItem(ProgramItem::of(s));
        for (CLadderRung *r : s->rungs)
            if (QString::fromStdString(r->name) == selected)
                doc.SelectItem(ProgramItem::of(r));
        switch (move) {
        case 0: doc.MoveRungToEnd(); break;
        case 1: doc.MoveRungToFirst(); break;
        case 2: doc.MoveRungUp(); break;
        default: doc.MoveRungDown(); break;
        }
        QCOMPARE(names(s->rungs), order);
        QCOMPARE(names(doc.Sections()[0]->rungs), QStringList { "Z" });
    }

    void renaming()
    {
        RecordingMessages messages;
        DialogScript script;
        CZQPLCDevDoc doc;
        doc.AddSection("A", "x", false);
        doc.AddRung("R1", false);
        doc.AddRung("R2", false);
        // B is added last and so is the selected item, the one whose properties the first three
        // edits open.
        doc.AddSection("B", std::string(), false);
        QSignalSpy relabel(&doc, &CZQPLCDevDoc::itemRelabelled);
        // A name another section has is refused; the run variable is kept.
        script.on("Section Parameter", fill({ { "ctl_1013", "A" }, { "ctl_1014", "db.run" } }));
        doc.EditProgramItemProperties();
        QCOMPARE(messages.errors, QStringList { "This section is exist!" });
        QCOMPARE(doc.Sections()[1]->name, std::string("B"));
        QCOMPARE(doc.Sections()[1]->enableVar, std::string("db.run"));
        // An accepted dialog with an empty name leaves the old name in place.
        script.on("Section Parameter", fill({ { "ctl_1013", "" } }));
        doc.EditProgramItemProperties();
        QCOMPARE(doc.Sections()[1]->name, std::string("B"));
        script.on("Section Parameter", fill({ { "ctl_1013", "C" } }));
        doc.EditProgramItemProperties();
        QCOMPARE(doc.Sections()[1]->name, std::string("C"));
        // Rungs are renamed within their section's names.
        doc.SelectItem(ProgramItem::of(doc.Sections()[0]->rungs[1]));
        script.on("Setting Rung", fill({ { "ctl_1014", "R1" } }));
        doc.EditProgramItemProperties();
        QCOMPARE(messages.errors.last(), QStringLiteral("This rung is exist!"));
        script.on("Setting Rung", fill({ { "ctl_1014", "Main" } }));
        doc.EditProgramItemProperties();
        QCOMPARE(doc.Sections()[0]->rungs[1]->name, std::string("Main"));
        // Not every accepted dialog relabels the tree item: five were accepted above, and three
        // signals are expected.
        QCOMPARE(relabel.count(), 3);
        // The root opens nothing.
        doc.SelectItem(ProgramItem::root());
        // Forgets the dialogs shown so far, so that the check below speaks of the root alone.
        script.shown.clear();
        doc.EditProgramItemProperties();
        QVERIFY(script.shown.isEmpty());
    }

    void insertCommandsNeedAName()
    {
        DialogScript script;
        CZQPLCDevDoc doc;
        // The dialog is accepted, not cancelled, so it is the empty name that keeps the section
        // from being added. The rung below is tried in the same way.
        script.on("Section Parameter", fill({ { "ctl_1013", "" } }));
        doc.OnInsertSection();
        QVERIFY(doc.Sections().empty());
        script.on("Section Parameter", fill({ { "ctl_1013", "S1" }, { "ctl_1014", "db.go" } }));
        doc.OnInsertSection();
        QCOMPARE(doc.Sections().size(), size_t(1));
        script.on("Setting Rung", fill({ { "ctl_1014", "" } }));
        doc.OnInsertRung();
        QVERIFY(doc.Sections()[0]->rungs.empty());
        script.on("Setting Rung", fill({ { "ctl_1014", "R1" } }));
        doc.OnInsertRung();
        QCOMPARE(names(doc.Sections()[0]->rungs), QStringList { "R1" });
    }

    // Cells are written "type@column,row" and the grid starts at 10 columns by 6 rows. The "after"
    // lists keep the order of the elements, with those an operation adds at the end. An empty
    // message means that none may be shown.
    void gridOperations_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QPoint>("cell");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QSize>("size"); // columns x rows afterwards
        QTest::addColumn<QString>("message");
        // A link at row 2 joins rows 1 and 2. The new row 2 pushes it to row 3, where it joins
        // rows 2 and 3, so a second link is added at row 2 to bridge the gap up to row 1.
        QTest::newRow("insert row keeps a link unbroken")
            << QStringList { "connect_to_top@4,2", "input@0,1", "input@0,3" } << "insertRow" << QPoint(0, 2)
            << QStringList { "connect_to_top@4,3", "input@0,1", "input@0,4", "connect_to_top@4,2" } << QSize(10, 7) << "";
        // The link joins rows 2 and 3, and both move down by one. The new row lies above the pair,
        // so no bridging link is added.
        QTest::newRow("insert row above a link further down")
            << QStringList { "connect_to_top@4,3" } << "insertRow" << QPoint(0, 2)
            << QStringList { "connect_to_top@4,4" } << QSize(10, 7) << "";
        // Vertical links do not block the deletion: the one in row 1 goes with the row, while the
        // contact and the link in row 2 move up to row 1.
        QTest::newRow("delete a row holding a link only")
            << QStringList { "connect_to_top@3,1", "input@0,0", "input@0,2", "connect_to_top@5,2" } << "deleteRow" << QPoint(7, 1)
            << QStringList { "input@0,0", "input@0,1", "connect_to_top@5,1" } << QSize(10, 5) << "";
        QTest::newRow("delete a row holding a contact")
            << QStringList { "input@2,1" } << "deleteRow" << QPoint(0, 1)
            << QStringList { "input@2,1" } << QSize(10, 6) << "Please delete all elements in this row first!";
        // The timer is placed in row 0 but also covers row 1, so the check has to look at the
        // cells an element covers and not just at its own row.
        QTest::newRow("delete a row a timer covers")
            << QStringList { "timer@2,0" } << "deleteRow" << QPoint(0, 1)
            << QStringList { "timer@2,0" } << QSize(10, 6) << "Please delete all elements in this row first!";
        // The contact moves from column 3 to 4 and a connection fills the cell it left, keeping
        // the line whole. A vertical link in the inserted column itself stays; one further right,
        // at column 4, moves to 5.
        QTest::newRow("insert column through a contact")
            << QStringList { "input@3,0", "connect_to_top@3,1", "connect_to_top@4,1", "output@9,0" } << "insertColumn" << QPoint(3, 2)
            << QStringList { "input@4,0", "connect_to_top@3,1", "connect_to_top@5,1", "output@10,0", "connection@3,0" }
            << QSize(11, 6) << "";
        // Plain connections do not block a column and are deleted with it, whatever their row. The
        // vertical link in the deleted column stays at column 2, and the contact moves from 4 to
        // 3.
        QTest::newRow("delete a column of connections")
            << QStringList { "connection@2,0", "connection@2,3", "input@4,0", "connect_to_top@2,1" } << "deleteColumn" << QPoint(2, 5)
            << QStringList { "input@3,0", "connect_to_top@2,1" } << QSize(9, 6) << "";
        QTest::newRow("delete a column holding a coil")
            << QStringList { "output@9,2" } << "deleteColumn" << QPoint(9, 0)
            << QStringList { "output@9,2" } << QSize(10, 6) << "Please delete all elements in this column first!";
        QTest::newRow("append a row") << QStringList { "input@0,5" } << "appendRow" << QPoint(0, 0)
                                      << QStringList { "input@0,5" } << QSize(10, 7) << "";
        // Columns run from 0 to 9, so 10 is the first one outside. Such a cell changes nothing and
        // gives no message, and neither does the negative row in the next case.
        QTest::newRow("outside the grid") << QStringList { "input@0,0" } << "insertRow" << QPoint(10, 0)
                                          << QStringList { "input@0,0" } << QSize(10, 6) << "";
        QTest::newRow("negative cell") << QStringList { "input@0,0" } << "deleteColumn" << QPoint(0, -1)
                                       << QStringList { "input@0,0" } << QSize(10, 6) << "";
    }

    void gridOperations()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, operation);
        QFETCH(QPoint, cell);
        QFETCH(QStringList, after);
        QFETCH(QSize, size);
        QFETCH(QString, message);
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        CLadderRung *rung = addRung(doc);
        setUp(doc, before);
        // A cell holds the column in x and the row in y. AppendRow takes no cell, so the one in
        // its data row is ignored.
        if (operation == "insertRow")
            doc.InsertRow(cell.x(), cell.y());
        else if (operation == "deleteRow")
            doc.DeleteRow(cell.x(), cell.y());
        else if (operation == "insertColumn")
            doc.InsertColumn(cell.x(), cell.y());
        else if (operation == "deleteColumn")
            doc.DeleteColumn(cell.x(), cell.y());
        else
            doc.AppendRow();
        QCOMPARE(cells(rung), after);
        QCOMPARE(QSize(rung->columns, rung->rows), size);
        QCOMPARE(messages.errors, message.isEmpty() ? QStringList() : QStringList { message });
        // Moved elements have their new bounds.
        for (const CPLCElement *e : rung->elements)
            if (!e->IsVerticalLink())
                QCOMPARE(e->bounds.left, e->column * 80 + 10);
    }

    void areaLookup()
    {
        CZQPLCDevDoc doc;
        addRung(doc);
        place(doc, 4, 1, "connect_to_top");
        place(doc, 2, 3, "input");
        // A timer placed at (3, 0) covers (3, 0) and (3, 1); a vertical link
        // in the columns after the first, one row further down, counts too.
        QVERIFY(!doc.FindElementInArea(3, 0, 1, 2));
        // Two columns by one row cover (3, 0) and (4, 0). The link is at (4, 1), one row lower,
        // but it reaches up into row 0 and is therefore found.
        QVERIFY(doc.FindElementInArea(3, 0, 2, 1));
        QVERIFY(doc.FindElementInArea(3, 0, 2, 1)->IsVerticalLink());
        // One column by two rows, from (2, 2) down to (2, 3), where the contact is.
        QCOMPARE(doc.FindElementInArea(2, 2, 1, 2)->type, std::string("input"));
        QVERIFY(!doc.FindElementInArea(0, 0, 1, 1));
    }

    void modifiedFlag()
    {
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        doc.OnNewDocument();
        QVERIFY(!doc.IsModified());
        // An unmodified document may be closed at once: the result is true and no question is
        // asked.
        QVERIFY(doc.SaveModified());
        QVERIFY(messages.saves.isEmpty());
        // Every change of the program, elements or structure, asks to save.
        addRung(doc);
        QVERIFY(doc.IsModified());
        doc.SetModifiedFlag(false);
        doc.DeleteRung();
        QVERIFY(doc.IsModified());
        messages.saveAnswer = LadderMessages::Cancel;
        // False tells the caller not to go on; Discard below gives true although nothing was
        // saved.
        QVERIFY(!doc.SaveModified());
        QCOMPARE(messages.saves, QStringList { "Save changes to Untitled?" });
        messages.saveAnswer = LadderMessages::Discard;
        QVERIFY(doc.SaveModified());
        doc.SetModifiedFlag(false);
        addRung(doc, 6, 10, "S", "R9");
        // Adding the rung has set the flag as well, so it is cleared again to show that placing an
        // element sets it by itself.
        doc.SetModifiedFlag(false);
        place(doc, 0, 0, "input");
        QVERIFY(doc.IsModified());
    }

    void gridEditsUndo()
    {
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        CLadderRung *rung = addRung(doc);
        place(doc, 3, 0, "input");
        place(doc, 4, 2, "connect_to_top");
        place(doc, 5, 1, "connection");
        // The history starts with the rung so filled.
        doc.ClearUndo();
        // The cells are kept as text, not as pointers to elements, so they can still be compared
        // after undo has put elements back.
        const QStringList before = cells(rung);
        // Moves the contact to column 4, the link to 5 and the connection to 6. The row inserted
        // next, at row 2, pushes the link down and leaves the connection at (6, 1).
        doc.InsertColumn(3, 0);
        doc.InsertRow(0, 2);
        const QStringList grown = cells(rung);
        QCOMPARE(QSize(rung->columns, rung->rows), QSize(11, 7));
        // A refused command is no edit to undo.
        doc.DeleteRow(0, 1);
        // The connection at (6, 1) is what blocks row 1. Deleting a row spares only vertical
        // links, while deleting a column also takes connections, so DeleteColumn(6, 1) below
        // succeeds.
        QCOMPARE(messages.errors, QStringList { "Please delete all elements in this row first!" });
        doc.DeleteColumn(6, 1);
        QCOMPARE(QSize(rung->columns, rung->rows), QSize(10, 7));
        // Takes back the deleted column at once, as the refused DeleteRow left no step in the
        // history. The two undos after it take back the inserted row and then the inserted column.
        doc.Undo();
        QCOMPARE(cells(rung), grown);
        QCOMPARE(QSize(rung->columns, rung->rows), QSize(11, 7));
        doc.Undo();
        doc.Undo();
        QCOMPARE(cells(rung), before);
        QCOMPARE(QSize(rung->columns, rung->rows), QSize(10, 6));
        // Three edits succeeded and three were undone, so the history is empty again. The rung
        // pointer taken at the start stays valid throughout: undo restores the contents of the
        // same rung.
        QVERIFY(!doc.CanUndo());
        // Restored elements are the rung's own: bounds, document, lookups.
        CPLCElement *contact = doc.FindElementInRung(3, 0, nullptr, false);
        QVERIFY(contact);
        QCOMPARE(contact->document, &doc);
        QCOMPARE(contact->bounds.left, 3 * 80 + 10);
    }

    void undoKeepsTheLastFiftyEdits()
    {
        CZQPLCDevDoc doc;
        CLadderRung *rung = addRung(doc);
        for (int i = 0; i < 60; ++i)
            doc.AppendRow();
        // 6 rows at the start and 60 appended.
        QCOMPARE(rung->rows, 66);
        int undone = 0;
        for (; doc.CanUndo(); ++undone)
            doc.Undo();
        // The ten oldest appends have dropped out of the history, so undo stops at 66 - 50 = 16
        // rows and never gets back to 6.
        QCOMPARE(undone, 50);
        QCOMPARE(rung->rows, 16);
        // A program read or made afresh has nothing to undo.
        doc.AppendRow();
        QVERIFY(doc.CanUndo());
        // The history has to go with the old program, since its steps refer to a rung that is no
        // longer there.
        doc.OnNewDocument();
        QVERIFY(!doc.CanUndo());
    }

    void clearing()
    {
        CZQPLCDevDoc doc;
        QSignalSpy cleared(&doc, &CZQPLCDevDoc::programCleared);
        addRung(doc);
        place(doc, 0, 0, "input");
        doc.ClearProgram();
        QVERIFY(doc.Sections().empty());
        QVERIFY(!doc.currentRung && !doc.currentSection);
        QCOMPARE(doc.SelectedItem().kind, ProgramItem::None);
        // One signal for the whole program, however many sections, rungs and elements it held.
        QCOMPARE(cleared.count(), 1);
    }
};

QTEST_MAIN(TestLadderDoc)
#include "tst_ladderdoc.moc"
