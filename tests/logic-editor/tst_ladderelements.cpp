// The ladder elements: the type registry, placement, grid geometry, the
// attributes each class writes and takes back, and their drawing, checked
// at the points the drawing formulas give, black and in monitor colours.
#include "laddermonitor.h"
#include "laddertestkit.h"

#include <QRegularExpression>
#include <QtTest>

#include <typeinfo>

using namespace laddertest;

namespace {

// The cell states of a rung as the panel sends them: (column, row) →
// value, power in, power out.
struct CellState {
    // Both are zero-based and must lie inside the rung passed to cellBytes, which computes an
    // offset from them and checks no range.
    int column, row;
    // Stored as four bytes in the snapshot. Contacts and compare blocks are live on it when it is
    // not zero, and a timer shows it as its count.
    int32_t value;
    // One byte each in the snapshot, 1 for power and 0 for none.
    uint8_t in, out;
};

// Builds the reply as six bytes per cell, laid out column by column: the rows of column 0 come
// first, then those of column 1. Cells not named in states stay zero, so they have value 0 and no
// power.
std::vector<uint8_t> cellBytes(int rows, int columns, const std::vector<CellState> &states)
{
    std::vector<uint8_t> bytes(size_t(6 * rows * columns), 0);
    for (const CellState &s : states) {
        // With 6 rows, the cell in column 3, row 1 starts at 6 * (3 * 6 + 1) = 114.
        const size_t at = size_t(6 * (s.column * rows + s.row));
        // The value goes lowest byte first, so 300 becomes 44, 1, 0, 0. The cast to unsigned keeps
        // the bit pattern of a negative value while it is shifted.
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = uint8_t(uint32_t(s.value) >> (8 * i));
        // The two power bytes follow the four bytes of the value and complete the cell's six.
        bytes[at + 4] = s.in;
        bytes[at + 5] = s.out;
    }
    return bytes;
}

// A document monitoring its one rung S/R with the given cell states.
void monitorWith(CZQPLCDevDoc &doc, const std::vector<CellState> &states)
{
    // The flag and the snapshot are both needed for live colours: monitorColours clears the flag
    // alone and expects black again.
    doc.isMonitoring = true;
    // The names have to be those of the rung being drawn, since a reply for another rung leaves
    // the elements black. The size comes from currentRung, so addRung must have run on the
    // document before.
    doc.Monitor()->SetSnapshot("S", "R", cellBytes(doc.currentRung->rows, doc.currentRung->columns, states));
}

// Gives the attributes as the class writes them, name="value" pairs with a space after each pair,
// the last one included. The expected strings in attributes_data therefore end in a space, and an
// element without attributes gives an empty string.
QString attributeText(const CPLCElement *e)
{
    std::string out;
    e->WriteAttributes(out);
    return QString::fromStdString(out);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, which then runs once per row and reads its row
// through QFETCH.
class TestLadderElements : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, because the tests below find the element classes by
    // keyword.
    void initTestCase() { registerTypes(); }
    // Runs before each test function and each row of its table. The cell size is global and
    // geometry and blockTextsShowWhole change it, while the pixel positions written out in the
    // other tests hold for 80 by 50 only.
    void init()
    {
        gridCellWidth = 80;
        gridCellHeight = 50;
    }

    void registryOrderAndLookup()
    {
        // Compared as a whole vector, so a keyword that moves fails the test just as a missing or
        // an extra one does.
        const std::vector<std::string> expected {
            "input", "input_not", "input_rising", "input_falling", "connection", "connect_to_top", "timer",
            "monostable", "inc_timer", "compare", "compare_float", "output", "output_not", "output_set",
            "output_reset", "output_operate", "output_operate_float", "arithm", "compare_fbd", "convert", "linear",
            "logic", "diff", "integral", "pid", "model", "cycletimer"
        };
        QCOMPARE(RegisteredElementTypes(), expected);
        // Exact, case-sensitive keywords; the three pseudo types are none.
        QVERIFY(!FindElementClass("Input"));
        // The trailing space counts: the lookup does not trim.
        QVERIFY(!FindElementClass("input "));
        for (const char *k : { "free", "unusable", "connect_full", "" })
            QVERIFY2(!FindElementClass(k), k);
        // An empty keyword is refused even with a valid class, and a keyword without a class is
        // refused too. The registry is shared by the whole run, so an entry accepted here would
        // also turn up in the later tests that walk it.
        QVERIFY(!RegisterElementType("", FindElementClass("input")));
        QVERIFY(!RegisterElementType("x", nullptr));
    }

    // The rows pin the column rule at its border. Contacts, connections, timers and compare_fbd
    // are refused in the last column; coils, arithm and pid are accepted there, and the coil and
    // arithm rows show column 8 refused; the vertical link is accepted at both ends.
    void placement_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("placed");
        // A rung of 10 columns: the last is column 9.
        QTest::newRow("contact first column") << "input" << 0 << true;
        QTest::newRow("contact last column") << "input_falling" << 9 << false;
        QTest::newRow("coil before the last") << "output" << 8 << false;
        QTest::newRow("coil last column") << "output_reset" << 9 << true;
        QTest::newRow("connection last column") << "connection" << 9 << false;
        QTest::newRow("vertical link first column") << "connect_to_top" << 0 << true;
        QTest::newRow("vertical link last column") << "connect_to_top" << 9 << true;
        QTest::newRow("timer before the last") << "cycletimer" << 8 << true;
        QTest::newRow("timer last column") << "timer" << 9 << false;
        QTest::newRow("compare contact last") << "compare_float" << 9 << false;
        QTest::newRow("operate coil last") << "output_operate" << 9 << true;
        QTest::newRow("compare block before the last") << "compare_fbd" << 8 << true;
        QTest::newRow("compare block last") << "compare_fbd" << 9 << false;
        QTest::newRow("arithmetic before the last") << "arithm" << 8 << false;
        QTest::newRow("pid last") << "pid" << 9 << true;
        // A keyword that is not registered has to give null instead of some default element, and
        // so does the pseudo type in the next row.
        QTest::newRow("unknown keyword") << "relay" << 3 << false;
        QTest::newRow("pointer tool") << "free" << 3 << false;
    }

    void placement()
    {
        QFETCH(QString, type);
        QFETCH(int, column);
        QFETCH(bool, placed);
        ElementPtr e = create(column, 2, type.toStdString());
        // A refused placement shows as a null pointer, which is why the fields are looked at only
        // for a placed element.
        QCOMPARE(e != nullptr, placed);
        if (e) {
            QCOMPARE(e->type, type.toStdString());
            QCOMPARE(e->column, column);
            QCOMPARE(e->row, 2);
        }
    }

    void subtypeReplacesDefault()
    {
        // Column 9 is needed because arithm is refused before the last column, and a null result
        // would be dereferenced on the next line.
        ElementPtr a = create(9, 0, "arithm");
        QCOMPARE(a->subtype, std::string());
        a = create(9, 0, "arithm", "system.Arithm_Sub");
        QCOMPARE(a->subtype, std::string("system.Arithm_Sub"));
    }

    // The expected corners follow from a left margin of 10: left = 10 + column * width, top = row
    // * height, right = left + width - 1, bottom = top + rows spanned * height - 1. For pid in
    // column 9 this gives 10 + 720 = 730, right 809 and, over three rows, bottom 149.
    void geometry_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<int>("cellHeight");
        QTest::addColumn<QRect>("bounds"); // left, top, right, bottom as a rectangle of corners
        QTest::addColumn<QSize>("span");
        QTest::newRow("contact 2,1") << "input" << 2 << 1 << 80 << 50 << QRect(QPoint(170, 50), QPoint(249, 99)) << QSize(1, 1);
        QTest::newRow("pid 9,0") << "pid" << 9 << 0 << 80 << 50 << QRect(QPoint(730, 0), QPoint(809, 149)) << QSize(1, 3);
        QTest::newRow("timer 3,2") << "timer" << 3 << 2 << 80 << 50 << QRect(QPoint(250, 100), QPoint(329, 199)) << QSize(1, 2);
        // A cell of 100 by 60 shows that the globals are used and not the default size: 10 + 1 *
        // 100 = 110 and 1 * 60 = 60.
        QTest::newRow("other grid") << "input" << 1 << 1 << 100 << 60 << QRect(QPoint(110, 60), QPoint(209, 119)) << QSize(1, 1);
    }

    void geometry()
    {
        QFETCH(QString, type);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, cellWidth);
        QFETCH(int, cellHeight);
        QFETCH(QRect, bounds);
        QFETCH(QSize, span);
        // Set before create, so that the element is laid out on this grid. init() puts the default
        // back for the next row.
        gridCellWidth = cellWidth;
        gridCellHeight = cellHeight;
        ElementPtr e = create(column, row, type.toStdString());
        QVERIFY(e);
        // QRect's right() and bottom() are left + width - 1 and top + height - 1, so a rectangle
        // built from two corner points gives the same corners back without a shift by one.
        const PlcRect expected { bounds.left(), bounds.top(), bounds.right(), bounds.bottom() };
        QVERIFY(e->bounds == expected);
        // The span is asked for by keyword alone, without an element, and has to agree with the
        // height of the bounds checked above.
        const std::pair<int, int> s = DefaultElementSpan(type.toStdString());
        QCOMPARE(QSize(s.first, s.second), span);
    }

    void rungLines()
    {
        ElementPtr contact = create(2, 1, "input");
        // The rung line lies 34 below the top of a row, so row 1 has it at 50 + 34 = 84.
        QCOMPARE(contact->RungLineY(0), 84);
        ElementPtr pid = create(9, 0, "pid");
        // The argument counts rows within the element. A pid from row 0 meets the lines of three
        // rows: 34, 84 and 134.
        QCOMPARE(QList<int>({ pid->RungLineY(0), pid->RungLineY(1), pid->RungLineY(2) }), QList<int>({ 34, 84, 134 }));
        // An unknown keyword falls back to a single cell.
        QCOMPARE(DefaultElementSpan("nothing"), std::make_pair(1, 1));
    }

    // A vertical link may share its cell with another element, so the last argument tells which of
    // the two is wanted: true finds links only, false passes over them.
    void cellLookup()
    {
        ElementPtr link = create(2, 1, "connect_to_top");
        ElementPtr contact = create(2, 1, "input");
        ElementPtr pid = create(9, 0, "pid");
        ElementPtr second = create(2, 1, "input_not");
        // The order matters. The link stands first, so finding the contact proves that the link
        // was skipped, and input_not stands in the contact's cell behind it, so the first match in
        // the list wins.
        const ElementList list { link.get(), contact.get(), pid.get(), second.get() };
        QCOMPARE(FindElementAtCell(2, 1, list, true), link.get());
        QCOMPARE(FindElementAtCell(2, 1, list, false), contact.get());
        // The pid starts in row 0 and spans three rows, so it is found through row 2 as well,
        // while row 3 is just below it.
        QCOMPARE(FindElementAtCell(9, 2, list, false), pid.get());
        QVERIFY(!FindElementAtCell(9, 3, list, false));
        QVERIFY(!FindElementAtCell(9, 2, list, true));
    }

    // The names are given in an order that often differs from the one written, since each class
    // writes its attributes in a fixed order of its own. Names a class does not know are dropped
    // without an error, and known ones that were not given are written empty.
    void attributes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("given"); // name, value, name, value...
        QTest::addColumn<QString>("written");
        QTest::newRow("contact") << "input" << QStringList { "var_name", "X1" } << R"(var_name="X1" )";
        // Neither name belongs to a contact: "var" must not be taken for a short form of var_name,
        // which stays empty.
        QTest::newRow("contact ignores TYPE") << "input_rising" << QStringList { "TYPE", "t", "var", "v" } << R"(var_name="" )";
        QTest::newRow("coil") << "output_set" << QStringList { "var_name", "Y2" } << R"(var_name="Y2" )";
        QTest::newRow("vertical link") << "connect_to_top" << QStringList { "var_name", "X" } << "";
        QTest::newRow("connection") << "connection" << QStringList() << "";
        QTest::newRow("timer") << "timer" << QStringList { "value_var", "E", "TYPE", "", "preset_var", "P" }
                               << R"(preset_var="P" value_var="E" TYPE="" )";
        QTest::newRow("cycle timer") << "cycletimer" << QStringList { "TYPE", "square" }
                                     << R"(preset_var="" value_var="" TYPE="square" )";
        // Attributes are set as plain text and escaped only on writing, so >, <, & and the
        // quotation mark come out as entities.
        QTest::newRow("compare expression escaped") << "compare" << QStringList { "expression", "a>=1&&b<\"2\"" }
                                                    << R"(expression="a&gt;=1&amp;&amp;b&lt;&quot;2&quot;" )";
        QTest::newRow("operate") << "output_operate_float" << QStringList { "expression", "x=y'" }
                                 << R"(expression="x=y&apos;" )";
        QTest::newRow("arithmetic") << "arithm" << QStringList { "OUT", "D1", "IN1", "D2", "IN2", "5", "TYPE", "system.Arithm_Mul" }
                                    << R"(TYPE="system.Arithm_Mul" IN1="D2" IN2="5" OUT="D1" )";
        QTest::newRow("logic") << "logic" << QStringList { "IN1", "X", "OUT", "Y", "TYPE", "system.Logic_Not" }
                               << R"(TYPE="system.Logic_Not" IN1="X" IN2="" OUT="Y" )";
        // This block takes TYPE, IN1 and IN2 but no OUT, so the value given for OUT vanishes.
        QTest::newRow("compare block") << "compare_fbd" << QStringList { "IN2", "B", "IN1", "A", "OUT", "x" }
                                       << R"(TYPE="" IN1="A" IN2="B" )";
        QTest::newRow("move ignores TYPE") << "convert" << QStringList { "TYPE", "t", "IN", "a", "OUT", "b" }
                                           << R"(IN="a" OUT="b" )";
        QTest::newRow("integral") << "integral" << QStringList { "SW", "2", "IN", "i" } << R"(IN="i" OUT="" SW="2" )";
        QTest::newRow("linear") << "linear" << QStringList { "MAXOUT", "4", "MININ", "1", "OUT", "o", "MINOUT", "3", "MAXIN", "2", "IN", "i" }
                                << R"(IN="i" MININ="1" MAXIN="2" MINOUT="3" MAXOUT="4" OUT="o" )";
        // The attributes are given exactly backwards and each with its own number, so a value
        // stored under the wrong name would show.
        QTest::newRow("model in any order") << "model" << QStringList { "MINOUT", "6", "MAXOUT", "5", "T", "4", "KP", "3", "OUT", "2", "IN", "1" }
                                            << R"(IN="1" OUT="2" KP="3" T="4" MAXOUT="5" MINOUT="6" )";
        QTest::newRow("pid") << "pid" << QStringList { "PN", "12", "SP", "1", "TD", "9", "IS", "10", "AM", "11" }
                             << R"(SP="1" PV="" AV="" MAXOUT="" MINOUT="" MV="" KP="" TI="" TD="9" IS="10" AM="11" PN="12" )";
        QTest::newRow("markup in a variable") << "input" << QStringList { "var_name", "a&b" } << R"(var_name="a&amp;b" )";
    }

    void attributes()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, given);
        QFETCH(QString, written);
        // Contacts stand in the first column, coils and blocks in the last.
        ElementPtr e = create(0, 0, type.toStdString());
        // create returned null for column 0, which means the type belongs in the last column.
        if (!e)
            e = create(9, 0, type.toStdString());
        QVERIFY(e);
        // Walks the list in pairs; the bound i + 1 also ends the loop at once for an empty list.
        for (int i = 0; i + 1 < given.size(); i += 2)
            e->SetAttribute(given[i].toStdString(), given[i + 1].toStdString());
        QCOMPARE(attributeText(e.get()), written);
    }

    void cloneCopiesEveryClass_data()
    {
        QTest::addColumn<QString>("type");
        // Data slots run after initTestCase, so the registry is filled by now and a newly
        // registered class gets its row without a change here.
        for (const std::string &keyword : RegisteredElementTypes())
            QTest::newRow(keyword.c_str()) << QString::fromStdString(keyword);
    }

    void cloneCopiesEveryClass()
    {
        QFETCH(QString, type);
        CZQPLCDevDoc doc;
        // The rung has to exist before anything can be placed in the document.
        addRung(doc);
        CPLCElement *e = place(doc, 0, 1, type.toStdString(), "sub");
        // As in attributes(), a type refused in the first column is tried in the last.
        if (!e)
            e = place(doc, 9, 1, type.toStdString(), "sub");
        QVERIFY(e);
        // Every attribute the class writes gets a value of its own.
        static const QRegularExpression names(QStringLiteral("(\\w+)=\""));
        // The names are read from the element's own output, so no list has to be kept per class.
        // IN1 gets "IN1-v", IN2 gets "IN2-v" and so on; with distinct values, a Clone that swaps
        // or forgets a field cannot pass.
        for (const QRegularExpressionMatch &m : names.globalMatch(attributeText(e)))
            e->SetAttribute(m.captured(1).toStdString(), (m.captured(1) + "-v").toStdString());
        // Taken after the loop, which may have set TYPE too, so that this text and the subtype
        // describe the element at the moment it is cloned.
        const QString attributes = attributeText(e);
        const std::string subtype = e->subtype;
        ElementPtr copy(e->Clone());
        QVERIFY(copy);
        QVERIFY(copy.get() != e);
        // typeid on the dereferenced pointers gives the dynamic classes. A derived class that
        // merely inherits Clone from its base would return a base object and fail here.
        QCOMPARE(typeid(*copy).name(), typeid(*e).name());
        QCOMPARE(copy->type, e->type);
        QCOMPARE(copy->subtype, e->subtype);
        QCOMPARE(QPoint(copy->column, copy->row), QPoint(e->column, e->row));
        QCOMPARE(QSize(copy->spanColumns, copy->spanRows), QSize(e->spanColumns, e->spanRows));
        QVERIFY(copy->bounds == e->bounds);
        QCOMPARE(attributeText(copy.get()), attributes);
        // The attributes may agree while something only Draw uses was not copied, so the two
        // pictures are compared as well.
        QCOMPARE(drawElement(copy, &doc), drawElement(e, &doc));
        // The copy belongs to no document and shares no field.
        QCOMPARE(e->document, &doc);
        QVERIFY(!copy->document);
        // Everything on the copy is overwritten, and the original is then compared with the texts
        // saved before, which shows up any state the two might share.
        for (const QRegularExpressionMatch &m : names.globalMatch(attributes))
            copy->SetAttribute(m.captured(1).toStdString(), "changed");
        copy->subtype = "other";
        QCOMPARE(attributeText(e), attributes);
        QCOMPARE(e->subtype, subtype);
    }

    void escape()
    {
        // All five markup characters are replaced. The text is taken literally, so the & of an
        // entity already present is escaped again and "&amp;" becomes "&amp;amp;".
        QCOMPARE(EscapeXmlText("a<b&\"c\"'>&amp;"), std::string("a&lt;b&amp;&quot;c&quot;&apos;&gt;&amp;amp;"));
        QCOMPARE(EscapeXmlText("plain"), std::string("plain"));
    }

    void contactDrawing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("diagonal");
        QTest::newRow("plain") << "input" << false;
        QTest::newRow("negated") << "input_not" << true;
    }

    void contactDrawing()
    {
        QFETCH(QString, type);
        QFETCH(bool, diagonal);
        ElementPtr e = create(0, 0, type.toStdString());
        // Without a document there is nothing to monitor, so the drawing is black.
        const QImage img = drawElement(e, nullptr);
        // Rung line 34; bars at 35 and 62 from 20 down to 49.
        QCOMPARE(at(img, 20, 34), kBlack);
        QCOMPARE(at(img, 80, 34), kBlack);
        QCOMPARE(at(img, 35, 25), kBlack);
        QCOMPARE(at(img, 62, 45), kBlack);
        // Three above the top of the bar, and the next point lies between the bars but off the
        // diagonal, so both are white for either type.
        QVERIFY(isWhite(img, 35, 17));
        QVERIFY(isWhite(img, 45, 25));
        // The negation runs from (35, 49) up to (62, 20).
        QCOMPARE(!isWhite(img, 48, 35) || !isWhite(img, 49, 34), diagonal);
    }

    void coilDrawing_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("mark");
        QTest::newRow("plain") << "output" << false;
        QTest::newRow("set") << "output_set" << true;
        QTest::newRow("reset") << "output_reset" << true;
        QTest::newRow("negated") << "output_not" << true;
    }

    void coilDrawing()
    {
        QFETCH(QString, type);
        QFETCH(bool, mark);
        // Coils are accepted in the last column only, so the cell runs from x = 730 to 809.
        ElementPtr e = create(9, 0, type.toStdString());
        const QImage img = drawElement(e, nullptr);
        // Leads from 730 to 749 and from 809 back to 788 on the rung line;
        // the arcs reach the box's top and bottom at 759 and 778.
        QCOMPARE(at(img, 740, 34), kBlack);
        QCOMPARE(at(img, 800, 34), kBlack);
        // The centre has to be white for the plain coil only; with a mark, the point may or may
        // not be covered.
        QVERIFY(isWhite(img, 770, 34) || mark);
        QCOMPARE(at(img, 748, 34), kBlack);
        bool inner = false;
        // The window lies inside the arcs and clear of both leads, so the only ink that can fall
        // into it is the mark. One dark pixel is enough.
        for (int x = 762; x <= 775; ++x)
            for (int y = 29; y <= 40; ++y)
                inner = inner || !isWhite(img, x, y);
        QCOMPARE(inner, mark);
    }

    void connectionsDrawing()
    {
        // Column 1 runs from 10 + 80 = 90 to 169, and the line is probed near both ends to show
        // that it crosses the whole cell.
        ElementPtr line = create(1, 0, "connection");
        QImage img = drawElement(line, nullptr);
        QCOMPARE(at(img, 91, 34), kBlack);
        QCOMPARE(at(img, 169, 34), kBlack);
        QVERIFY(isWhite(img, 120, 30));

        ElementPtr link = create(0, 0, "connect_to_top");
        drawElement(link, nullptr);
        // After drawing, the link's bounds are a line without width, from the rung line of the row
        // above to its own: 34 - 50 = -16 up to 34. In row 0 the upper end thus lies outside the
        // picture.
        QVERIFY((link->bounds == PlcRect { 10, -16, 10, 34 }));
        link = create(1, 1, "connect_to_top");
        img = drawElement(link, nullptr);
        QVERIFY((link->bounds == PlcRect { 90, 34, 90, 84 }));
        QCOMPARE(at(img, 90, 60), kBlack);
        QVERIFY(isWhite(img, 95, 60));
        // The cell logic keeps its cell.
        QVERIFY(link->CoversCell(1, 1));
    }

    void blockDrawing()
    {
        ElementPtr pid = create(9, 0, "pid");
        QImage img = drawElement(pid, nullptr);
        // Input pins EN, AM, PN from 729 to the box's left edge 749.
        for (int y : { 34, 84, 134 })
            QCOMPARE(at(img, 740, y), kBlack);
        // Box from (749, 20) to (789, 144); the output pin from 788 to 810.
        QCOMPARE(at(img, 749, 100), kBlack);
        QCOMPARE(at(img, 770, 20), kBlack);
        QCOMPARE(at(img, 789, 100), kBlack);
        QCOMPARE(at(img, 800, 34), kBlack);
        // Only the first row has an output pin, although the block is three rows high.
        QVERIFY(isWhite(img, 800, 84));

        // An arithmetic block without a known operation has pins only.
        ElementPtr add = create(9, 0, "arithm");
        img = drawElement(add, nullptr);
        // The subtype is still empty here, so there is no box, while the pins on both sides are
        // drawn regardless.
        QVERIFY(isWhite(img, 749, 40));
        QCOMPARE(at(img, 740, 34), kBlack);
        QCOMPARE(at(img, 800, 34), kBlack);
        // Draw looks at the subtype each time, so changing it on the existing element is enough to
        // make the box appear.
        add->subtype = "system.Arithm_Add";
        img = drawElement(add, nullptr);
        QCOMPARE(at(img, 749, 40), kBlack);
    }

    // Every text of a block is drawn whole within its cell, at the default
    // grid and the smallest, on screen and on paper (a page draws the rung
    // scaled, without grid): a change of the first or the last character of
    // any text shown changes the picture, inside the box, and the title's
    // ink stays clear of the cell's sides. The texts begin and end with
    // digits, all of one width, so that a change moves nothing else.
    void blockTextsShowWhole_data()
    {
        // Attributes other than TYPE and value_var must have a digit right after the first "=" and
        // another at the end, or the test stops at its isDigit check.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("attributes"); // name=value, shown unless TYPE
        // The cells are square in this test, so the default rows use 80 by 80 and not the 80 by 50
        // set by init().
        QTest::addColumn<int>("cell");               // width and height of a grid cell
        QTest::addColumn<double>("paper");           // scale of the page, 0 on screen
        const QStringList cmp { "expression=2*plant.level>=plant.limit+plant.offset&&plant.run==1" };
        const QStringList add { "TYPE=system.Arithm_Add", "IN1=1plant.flow_in1", "IN2=2plant.flow_out2",
                                "OUT=3plant.balance3" };
        const QString longText = QStringLiteral("1plant.total=plant.a+plant.b+plant.c+plant.d+plant.e+plant.f"
                                                "+plant.g+plant.h+plant.i+plant.j+plant.k+plant.l*2");
        // Runs the rows twice, at scale 1 and at 300 / 96 = 3.125 pixels per grid unit. The suffix
        // in where keeps the row names apart.
        for (double paper : { 0.0, 300.0 / 96 }) {
            const char *where = paper > 0 ? ", on paper" : "";
            QTest::newRow(qPrintable(QStringLiteral("COMPARE contact%1").arg(where)))
                << "compare" << cmp << 80 << paper;
            QTest::newRow(qPrintable(QStringLiteral("Add block%1").arg(where))) << "arithm" << add << 80 << paper;
            QTest::newRow(qPrintable(QStringLiteral("Add block, smallest grid%1").arg(where)))
                << "arithm" << add << kMinGridCell << paper;
        }
        QTest::newRow("operate coil, a long expression") << "output_operate"
                                                        << QStringList { "expression=" + longText } << 80 << 0.0;
        QTest::newRow("compare block, smallest grid")
            << "compare_fbd" << QStringList({ "TYPE=system.Compare_Less_E", "IN1=1plant.pressure1", "IN2=2plant.limit2" })
            << kMinGridCell << 0.0;
        QTest::newRow("timer preset") << "timer" << QStringList({ "preset_var=1plant.delay_time1", "value_var=x" })
                                      << 80 << 0.0;
        // Without attributes the loop over the texts has nothing to do, so this row checks the
        // title alone.
        QTest::newRow("first order model") << "model" << QStringList() << 80 << 0.0;
        QTest::newRow("first order model, smallest grid") << "model" << QStringList() << kMinGridCell << 0.0;
        QTest::newRow("COMPARE contact, smallest grid") << "compare" << cmp << kMinGridCell << 0.0;
    }

    void blockTextsShowWhole()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, attributes);
        QFETCH(int, cell);
        QFETCH(double, paper);
        gridCellWidth = cell;
        gridCellHeight = cell;
        const double scale = paper > 0 ? paper : 1.0;
        // In column 3, the last one for the coils and blocks.
        const auto make = [&] {
            // The short rung of 4 columns makes column 3 the last one. Types refused there, such
            // as contacts and timers, give null and are made in the default rung, where column 3
            // is not the last.
            ElementPtr e = create(3, 0, type.toStdString(), std::string(), 6, 4);
            return e ? std::move(e) : create(3, 0, type.toStdString());
        };
        // Makes a new element for every picture, so a text changed for one comparison cannot leak
        // into the next.
        const auto draw = [&](const QStringList &attrs) {
            ElementPtr e = make();
            for (const QString &a : attrs) {
                // Splits at the first "=" only, as the expressions contain further ones:
                // "expression=2*plant.level>=..." keeps its >= in the value.
                const qsizetype eq = a.indexOf(QLatin1Char('='));
                e->SetAttribute(a.left(eq).toStdString(), a.mid(eq + 1).toStdString());
            }
            QImage img = blankImage(int(10 * cell * scale), int(4 * cell * scale));
            QPainter p(&img);
            // The element draws in grid units as on screen and the painter enlarges the result, so
            // positions in the picture are grid positions times the scale.
            p.scale(scale, scale);
            PlcDC dc(&p, paper > 0);
            e->Draw(dc, nullptr);
            return img;
        };
        ElementPtr e = make();
        QVERIFY(e);
        const PlcRect b = e->bounds;
        // Used for the box edges below, where each division drops its remainder. For column 3 and
        // a width of 80 the left edge is 3 * 250 / 4 + (80 + 250 - 1) / 4 = 187 + 82 = 269, and
        // the right edge is 329 - 20 = 309.
        const int W = gridCellWidth;
        // The box, and the cell, in pixels of the picture.
        const QRect box(QPoint(int(((3 * b.left) / 4 + (W + b.left - 1) / 4) * scale), int((b.top + 20) * scale)),
                        QPoint(int((b.right - W / 4) * scale), int((b.bottom - 5) * scale)));
        const QRect bounds(QPoint(int(b.left * scale), int(b.top * scale)),
                           QPoint(int(b.right * scale), int(b.bottom * scale)));
        const QImage shown = draw(attributes);
        // Where two pictures differ.
        const auto changed = [](const QImage &a, const QImage &c) {
            // Starts null, and uniting a null rectangle with another gives the other. The result
            // is the smallest rectangle around all differing pixels, or an empty one when the
            // pictures agree.
            QRect r;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != c.pixel(x, y))
                        r |= QRect(x, y, 1, 1);
            return r;
        };
        for (int i = 0; i < attributes.size(); ++i) {
            // These two are not among the texts that must show, so altering them proves nothing.
            if (attributes[i].startsWith("TYPE=") || attributes[i].startsWith("value_var="))
                continue;
            for (bool last : { false, true }) {
                // A fresh copy, so that exactly one character differs from the picture in shown.
                QStringList other = attributes;
                QString &text = other[i];
                const qsizetype at = last ? text.size() - 1 : text.indexOf(QLatin1Char('=')) + 1;
                QVERIFY(text[at].isDigit());
                // Adding 5 modulo 10 always gives another digit: 1 becomes 6 and 7 becomes 2.
                text[at] = QChar(u'0' + (text[at].digitValue() + 5) % 10);
                const QRect diff = changed(shown, draw(other));
                const QString what = other[i] + (last ? " (last)" : " (first)");
                // An unchanged picture means that this end of the text was cut off or never drawn.
                QVERIFY2(!diff.isEmpty(), qPrintable(what + ": not shown"));
                // The box is taken in by one pixel on each side, so a text that touches the frame
                // fails too.
                QVERIFY2(box.adjusted(1, 1, -1, -1).contains(diff),
                         qPrintable(what + QStringLiteral(": drawn at %1,%2 %3x%4 beyond the box")
                                               .arg(diff.x()).arg(diff.y()).arg(diff.width()).arg(diff.height())));
            }
        }
        // The title: its ink above the box, clear of the cell's sides.
        QRect ink;
        // Stops short of the box's top edge, so the frame is not counted as ink of the title.
        for (int y = bounds.top(); y < box.top(); ++y)
            for (int x = bounds.left(); x <= bounds.right(); ++x)
                if (!isWhite(shown, x, y))
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(ink.left() > bounds.left() && ink.right() < bounds.right(),
                 qPrintable(QStringLiteral("title from %1 to %2 in %3 to %4")
                                .arg(ink.left()).arg(ink.right()).arg(bounds.left()).arg(bounds.right())));
    }

    void selectionMarks()
    {
        ElementPtr e = create(2, 1, "input");
        // State 1 draws hollow marks, white with a black edge, state 2 draws black ones, and state
        // 3 draws none.
        for (int state : { 1, 2, 3 }) {
            QImage img = blankImage();
            QPainter p(&img);
            PlcDC dc(&p);
            e->DrawSelectionMarks(dc, state);
            // Painting has to be finished before the pixels are read.
            p.end();
            // Marks at the corners and middles of (170, 50, 249, 99).
            const QPoint centres[] = { { 170, 50 }, { 209, 50 }, { 249, 74 }, { 170, 99 } };
            for (const QPoint &c : centres) {
                if (state == 3) {
                    QVERIFY(isWhite(img, c.x(), c.y()));
                    continue;
                }
                QCOMPARE(at(img, c.x(), c.y()), state == 1 ? QColor(Qt::white) : kBlack);
                // Three pixels left of the centre is the edge of a hollow mark, but already
                // outside a filled one, so the colours are the reverse of those at the centre.
                QCOMPARE(at(img, c.x() - 3, c.y()), state == 1 ? kBlack : QColor(Qt::white));
            }
        }
    }

    // Value, power in and power out are set apart from each other, so that a part coloured by the
    // wrong one of the three is noticed.
    void monitorColours_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("in");
        QTest::addColumn<int>("out");
        QTest::addColumn<bool>("sameRung");
        QTest::newRow("all live") << 1 << 1 << 1 << true;
        QTest::newRow("power in only") << 0 << 1 << 0 << true;
        // Any value other than zero counts as live, not just 1.
        QTest::newRow("value only") << 7 << 0 << 0 << true;
        QTest::newRow("reply of another rung") << 1 << 1 << 1 << false;
    }

    void monitorColours()
    {
        QFETCH(int, value);
        QFETCH(int, in);
        QFETCH(int, out);
        QFETCH(bool, sameRung);
        CZQPLCDevDoc doc;
        addRung(doc);
        CPLCElement *contact = place(doc, 0, 0, "input");
        monitorWith(doc, { { 0, 0, value, uint8_t(in), uint8_t(out) } });
        // The second reply replaces the first. Its cell is fully live, so black shows that the
        // rung's name is compared before the colours are used.
        if (!sameRung)
            doc.Monitor()->SetSnapshot("S", "other", cellBytes(6, 10, { { 0, 0, 1, 1, 1 } }));
        const QImage img = drawElement(contact, &doc);
        auto colour = [](bool live) { return live ? kGreen : kBlack; };
        // The left lead follows power in, the bar follows the value and the right lead follows
        // power out.
        QCOMPARE(at(img, 20, 34), colour(sameRung && in));
        QCOMPARE(at(img, 35, 30), colour(sameRung && value));
        QCOMPARE(at(img, 80, 34), colour(sameRung && out));
        // The snapshot stays in place; clearing the flag alone has to bring back the black
        // drawing.
        doc.isMonitoring = false;
        QCOMPARE(at(drawElement(contact, &doc), 20, 34), kBlack);
    }

    void timerShowsItsCount()
    {
        CZQPLCDevDoc doc;
        addRung(doc);
        CPLCElement *timer = place(doc, 3, 1, "timer");
        // Drawn before monitoring starts, to have the title without a count for the comparison
        // below.
        const QImage idle = drawElement(timer, &doc);
        // A count of 150 with power in and no power out, in the cell where the timer starts.
        monitorWith(doc, { { 3, 1, 150, 1, 0 } });
        const QImage running = drawElement(timer, &doc);
        // The title is the count, drawn where "TON" stood.
        QImage expected = blankImage();
        {
            QPainter p(&expected);
            PlcDC dc(&p);
            // The same font, rectangle and alignment as the timer's title are needed here, because
            // the pictures are compared pixel by pixel.
            dc.SelectDefaultFont();
            dc.DrawText(QStringLiteral("150"), 250, 51, 329, 200, PlcDC::CenterTop);
        }
        // Covers x 251 to 328 and y 51 to 62. It ends above the box, whose top is at 50 + 20 = 70,
        // so only the title is compared.
        const QRect title(251, 51, 78, 12);
        QVERIFY(running.copy(title) == expected.copy(title));
        // Guards against a match by chance, such as both areas being blank.
        QVERIFY(idle.copy(title) != running.copy(title));
        // "R" shows power in without power out; "D" has no power out.
        const int row1 = 134;
        // The timer covers rows 1 and 2, so its rung lines are at 84 and 134. At x = 320 the
        // probes hit the pins on the right, the lower one live and the upper one not.
        QCOMPARE(at(running, 320, row1), kGreen);
        QCOMPARE(at(running, 320, 84), kBlack);
        // The input pin on the left is live through power in.
        QCOMPARE(at(running, 255, 84), kGreen);
    }

    void compareBlockBoxFollowsValue()
    {
        CZQPLCDevDoc doc;
        addRung(doc);
        CPLCElement *cmp = place(doc, 4, 0, "compare_fbd", "system.Compare_More");
        // A value of 1 with no power either way separates the colour of the box from that of the
        // pins.
        monitorWith(doc, { { 4, 0, 1, 0, 0 } });
        const QImage img = drawElement(cmp, &doc);
        // Column 4 starts at 10 + 4 * 80 = 330, so the edge is at 990 / 4 + 409 / 4 = 247 + 102 =
        // 349, each quotient cut to a whole number.
        const int boxLeft = (3 * 330) / 4 + (80 + 330 - 1) / 4;
        QCOMPARE(at(img, boxLeft, 60), kGreen);
        // Between the cell's left side and the box lies the input pin, black as there is no power
        // in.
        QCOMPARE(at(img, 335, 34), kBlack);
    }
};

// Provides main() with the Qt application object that drawing text needs. The moc output is
// included after it because a Q_OBJECT class defined in a source file needs its meta-object code
// there, and that code is how the test slots are found.
QTEST_MAIN(TestLadderElements)
#include "tst_ladderelements.moc"
