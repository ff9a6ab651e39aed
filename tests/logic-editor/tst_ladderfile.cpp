// The ladder file: the exact text written (golden files), reading it back,
// the conversion of older layouts, encodings, the name rules while reading,
// and the failures of reading and saving.
#include "ladderfile.h"
#include "laddertestkit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace laddertest;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison
// against expected text fails on content and not with a separate error.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the writer on a string and copies it by length, so the tests compare the exact bytes, with
// no text decoding that could hide an encoding error.
QByteArray written(const CZQPLCDevDoc &doc)
{
    std::string out;
    doc.WriteLadderFile(out);
    return QByteArray(out.data(), qsizetype(out.size()));
}

// The golden files are found through the environment variable PF_SOURCE_DIR. When it is unset the
// path starts at "/tests", readFile gives nothing there, and the comparison with the golden text
// fails.
QString golden(const QString &name)
{
    return qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/tests/logic-editor/data/") + name;
}

// A program with one element of most kinds, some under vertical links.
void buildProgram(CZQPLCDevDoc &doc)
{
    // Each Add call makes the new section or rung the current one, and the place calls that follow
    // work on the current rung. The order of these statements therefore decides where every
    // element ends up, and also the order in the golden file.
    doc.AddSection("Main", "db1.run", false);
    doc.AddRung("R1", false);
    // The vertical link is an element of its own in the same cell as the contact and is placed
    // before it, the order reading also gives (see linkFlag). describe lists elements in list
    // order, so swapping the two lines would break the comparison in roundTrip.
    place(doc, 0, 0, "connect_to_top");
    static_cast<CPLCElementInput *>(place(doc, 0, 0, "input"))->variable = "db1.X1";
    static_cast<CPLCElementInput *>(place(doc, 1, 0, "input_not"))->variable = "db1.X2";
    place(doc, 2, 0, "connection");
    // Column 9 is the last of the ten columns a new rung starts with, the place this program uses
    // for its output elements. The twelve values become "p0" to "p11", each different, so that a
    // mix-up of two attributes shows in the golden text.
    auto *pid = static_cast<CPLCElementPID *>(place(doc, 9, 0, "pid"));
    for (int i = 0; i < 12; ++i)
        pid->values[i] = "p" + std::to_string(i);
    place(doc, 1, 1, "connect_to_top");
    auto *timer = static_cast<CPLCElementTimer *>(place(doc, 1, 3, "cycletimer", "square"));
    timer->preset = "db1.T";
    timer->elapsed = "db1.E";
    static_cast<CPLCElementCmp *>(place(doc, 4, 4, "compare"))->expression = "a>=1&&b<2";
    static_cast<CPLCElementOpr *>(place(doc, 9, 5, "output_operate_float"))->expression = "y=x*2.5";
    doc.AddRung("R2", false);
    // The size is set by hand before anything is placed, so this rung is written as 3 rows of 4
    // cells and not at the default size. Both elements below stand in column 3, its last column.
    doc.currentRung->rows = 3;
    doc.currentRung->columns = 4;
    auto *add = static_cast<CPLCElementArithm *>(place(doc, 3, 0, "arithm", "system.Arithm_Add"));
    add->input1 = "A";
    add->input2 = "5";
    add->output = "B";
    static_cast<CPLCElementOutput *>(place(doc, 3, 2, "output_reset"))->variable = "db1.Y";
    // A section without rungs, added last, covers two things: that an empty section survives
    // writing and reading, and that it is the current one after a read.
    doc.AddSection("Empty", std::string(), false);
}

// Sections, rungs, sizes and every element with its attributes.
QStringList describe(const CZQPLCDevDoc &doc)
{
    // Two documents are equal for these tests when these lists are equal. Elements are listed in
    // the order the rung holds them, so a different order counts as a difference even when every
    // cell is the same.
    QStringList out;
    for (const CLadderSection *s : doc.Sections()) {
        out << QString::fromStdString("section " + s->name + " " + s->enableVar);
        for (const CLadderRung *r : s->rungs) {
            // Columns come before rows: "10x6" is the size of a new rung.
            out << QStringLiteral("rung %1 %2x%3").arg(QString::fromStdString(r->name)).arg(r->columns).arg(r->rows);
            for (const CPLCElement *e : r->elements) {
                std::string a;
                e->WriteAttributes(a);
                // Subtype and attributes go in through one arg call, so a "%1" inside an attribute
                // text is not taken for a place marker. An empty subtype leaves two spaces in a
                // row, as in "output@1,1  var_name=\"Y\" ", and the expected lists below rely on
                // that.
                out << QStringLiteral("%1@%2,%3 %4 %5")
                           .arg(QString::fromStdString(e->type))
                           .arg(e->column)
                           .arg(e->row)
                           .arg(QString::fromStdString(e->subtype), QString::fromStdString(a));
            }
        }
    }
    return out;
}

// A ladder file with one rung "R" in section "S" made of the given rows of
// col elements.
QByteArray ladderWith(const QList<QByteArray> &rows, const QByteArray &encoding = "GB2312")
{
    // The encoding is only written into the declaration; the bytes of the rows are not converted.
    // A caller that passes text beyond ASCII has to supply bytes that fit the encoding it names.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<ladder><section name=\"S\" enable_var=\"\"><rung name=\"R\">";
    for (const QByteArray &r : rows)
        out += "<row>" + r + "</row>";
    return out + "</rung></section></ladder>\n";
}

// A program in the editor's own layout: rung "rungA" holding a contact and
// a coil, then rung "rungB" of the rows given, its rows apart by new lines
// and its cells by "|", each cell the attribute text of its col element.
QByteArray programWith(const QByteArray &rungB)
{
    // The tabs, line ends and attribute order match what the writer produces, because
    // unknownElementsAreKept compares a saved file with this text byte for byte. A change in the
    // writer's layout has to be repeated here.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<ladder>\n"
                     "\t<section name=\"S\" enable_var=\"\">\n"
                     "\t\t<rung name=\"rungA\">\n\t\t\t<row>\n"
                     "\t\t\t\t<col type=\"input\" connect_to_top=\"0\" var_name=\"X0\" />\n"
                     "\t\t\t\t<col type=\"free\" connect_to_top=\"0\" />\n"
                     "\t\t\t\t<col type=\"output\" connect_to_top=\"0\" var_name=\"Y0\" />\n"
                     "\t\t\t</row>\n\t\t</rung>\n\t\t<rung name=\"rungB\">\n";
    for (const QByteArray &row : rungB.split('\n')) {
        out += "\t\t\t<row>\n";
        // The cell text must end in a space, since the writer puts one before "/>": a cell of
        // type="free" connect_to_top="0" and a space gives the same line as the writer's own free
        // cell.
        for (const QByteArray &cell : row.split('|'))
            out += "\t\t\t\t<col " + cell + "/>\n";
        out += "\t\t\t</row>\n";
    }
    return out + "\t\t</rung>\n\t</section>\n</ladder>\n";
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot of the same name. The tests share no document: each builds its own and, where
// files are needed, its own temporary folder, so they can run singly or in any order. Where a
// RecordingMessages object is declared, it gathers the error messages in its errors list.
class TestLadderFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs before all other slots. The element kinds have to be registered before place or the
    // reader can make elements of them.
    void initTestCase() { registerTypes(); }

    // The smallest full example of the layout. The link placed in cell 0,0 gets no col of its own:
    // it becomes connect_to_top="1" on the contact that shares the cell. Cells without an element
    // are still written, as "free", so the row has as many col elements as the rung has columns.
    void oneRowExample()
    {
        CZQPLCDevDoc doc;
        addRung(doc, 1, 3, "S", "R");
        place(doc, 0, 0, "connect_to_top");
        static_cast<CPLCElementInput *>(place(doc, 0, 0, "input"))->variable = "X1";
        QCOMPARE(written(doc),
                 QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\"?>\n"
                            "<ladder>\n"
                            "\t<section name=\"S\" enable_var=\"\">\n"
                            "\t\t<rung name=\"R\">\n"
                            "\t\t\t<row>\n"
                            "\t\t\t\t<col type=\"input\" connect_to_top=\"1\" var_name=\"X1\" />\n"
                            "\t\t\t\t<col type=\"free\" connect_to_top=\"0\" />\n"
                            "\t\t\t\t<col type=\"free\" connect_to_top=\"0\" />\n"
                            "\t\t\t</row>\n"
                            "\t\t</rung>\n"
                            "\t</section>\n"
                            "</ladder>\n"));
    }

    // A new rung is 6 rows of 10 columns, which gives 60 cells. The last count looks for any
    // "<col", so it would also catch a cell written with another type or another link flag.
    void newRungIsSixFreeRows()
    {
        CZQPLCDevDoc doc;
        doc.AddSection("S", std::string(), false);
        doc.AddRung("R", false);
        const QByteArray text = written(doc);
        QCOMPARE(text.count("\t\t\t<row>\n"), 6);
        QCOMPARE(text.count("\t\t\t\t<col type=\"free\" connect_to_top=\"0\" />\n"), 60);
        QCOMPARE(text.count("<col"), 60);
    }

    void goldenProgram()
    {
        CZQPLCDevDoc doc;
        buildProgram(doc);
        const QByteArray text = written(doc);
        // The whole text is compared, so any change to the layout, the attribute order or the
        // attributes of an element kind fails here until the golden file is changed along with it.
        QCOMPARE(text, readFile(golden("program.xml")));
        // The PID block is written in its top row only.
        QVERIFY(text.contains("\t\t\t\t<col type=\"pid\" connect_to_top=\"0\" SP=\"p0\""));
        // The cells that larger elements cover below their own row are written as "unusable" and
        // keep the grid complete; a wrong count means that an element covers more or fewer cells
        // than before.
        QCOMPARE(text.count("<col type=\"unusable\""), 4);
    }

    // Reads the golden file and compares it with the program built in memory, once by its
    // structure and once by its written text. Together with goldenProgram this shows that reading
    // and writing undo each other for this program.
    void roundTrip()
    {
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        QVERIFY(doc.ReadLadderFile(golden("program.xml")));
        CZQPLCDevDoc built;
        buildProgram(built);
        QCOMPARE(describe(doc), describe(built));
        QCOMPARE(written(doc), written(built));
        // The last section and rung read are current.
        QCOMPARE(doc.currentSection->name, std::string("Empty"));
        // The section "Empty" has no rung to make current, so both outcomes are accepted: no
        // current rung, or the last one read, "R2".
        QVERIFY(!doc.currentRung || doc.currentRung->name == "R2");
        QVERIFY(messages.errors.isEmpty());
    }

    // An element of a kind the editor does not know is named when the file
    // opens, holds its cells, and is written back byte for byte, also after
    // other edits and undoing them.
    void unknownElementsAreKept_data()
    {
        QTest::addColumn<QByteArray>("rungB");
        QTest::addColumn<QStringList>("named");  // in the message at open
        QTest::addColumn<QStringList>("covered"); // cells "column,row" it holds
        // Ends in a space, as programWith needs for a byte-for-byte match.
        const QByteArray free = "type=\"free\" connect_to_top=\"0\" ";
        // The message counts columns and rows from 1 while the model counts from 0, so "column 2,
        // row 1" and the covered cell "1,0" are the same place.
        QTest::newRow("contact of an unknown kind")
            << free + "|type=\"input_weird\" connect_to_top=\"1\" var_name=\"X1\" |" + free
            << QStringList({ "rungB", "input_weird", "column 2, row 1" }) << QStringList({ "1,0" });
        // The "unusable" cell under the block belongs to it, so the block covers both 2,0 and 2,1.
        // That lower cell also carries a vertical link, which has to come back as
        // connect_to_top="1" on the "unusable" col when the file is saved.
        QTest::newRow("block over two rows, a vertical link under it")
            << free + "|" + free + "|type=\"fancy_block\" connect_to_top=\"0\" IN=\"A\" OUT=\"B\" \n" + free + "|" + free
                   + "|type=\"unusable\" connect_to_top=\"1\" "
            << QStringList({ "rungB", "fancy_block", "column 3, row 1" }) << QStringList({ "2,0", "2,1" });
        // The message shows the type decoded, "x&y", while the saved file must hold the escaped
        // "x&amp;y" again. The bytes D6 D0 are one GB2312 character and must be written unchanged.
        QTest::newRow("markup and GB2312 text in its values, two of them")
            << "type=\"x&amp;y\" connect_to_top=\"0\" note=\"a&amp;b&lt;&quot;c&quot;&gt;&apos;\" |type=\"input_weird\" "
               "connect_to_top=\"0\" name=\"\xD6\xD0\" |" + free
            << QStringList({ "rungB", "x&y", "input_weird", "column 1, row 1", "column 2, row 1" })
            << QStringList({ "0,0", "1,0" });
    }

    void unknownElementsAreKept()
    {
        QFETCH(QByteArray, rungB);
        QFETCH(QStringList, named);
        QFETCH(QStringList, covered);
        RecordingMessages messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        const QByteArray original = programWith(rungB);
        writeFile(path, original);
        CZQPLCDevDoc doc;
        QVERIFY(doc.OnOpenDocument(path));
        // One message covers the whole file, however many unknown elements it holds: the last data
        // row has two of them and still expects a single message.
        QCOMPARE(messages.errors.size(), 1);
        for (const QString &n : named)
            QVERIFY2(messages.errors[0].contains(n), qPrintable(messages.errors[0]));
        // A rung that holds only known elements is not mentioned.
        QVERIFY(!messages.errors[0].contains("rungA"));
        // Its cells are taken: nothing is placed over it.
        CLadderRung *rung = doc.currentRung;
        QCOMPARE(rung->name, std::string("rungB"));
        for (const QString &cell : covered) {
            const QStringList xy = cell.split(',');
            CPLCElement *e = doc.FindElementInRung(xy[0].toInt(), xy[1].toInt(), nullptr, false);
            QVERIFY2(e, qPrintable(cell));
            // No gap: it is drawn.
            QVERIFY(drawElement(e, &doc) != blankImage());
        }
        QVERIFY(doc.OnSaveDocument(path));
        // Nothing was edited yet, so this checks reading and writing alone, before the undo steps
        // come into play.
        QCOMPARE(readFile(path), original);
        // Edits elsewhere, undone, leave it as it was.
        doc.ShowRung(ProgramItem::of(doc.Sections()[0]->rungs[0]));
        // The placing has to be opened as an edit by hand, since place changes the rung directly.
        // InsertColumn below is called without BeginEdit and still counts as a step, so two Undo
        // calls are needed: the first takes back the column in "rungB", the second the connection
        // in "rungA".
        doc.BeginEdit();
        place(doc, 1, 0, "connection");
        doc.ShowRung(ProgramItem::of(rung));
        doc.InsertColumn(0, 0);
        QVERIFY(doc.OnSaveDocument(path));
        // Makes sure that the edits did reach the file; without it the last comparison would also
        // pass if neither the edits nor the undo did anything.
        QVERIFY(readFile(path) != original);
        doc.Undo();
        doc.Undo();
        QVERIFY(doc.OnSaveDocument(path));
        QCOMPARE(readFile(path), original);
        // Saving and undoing do not repeat the message given when the file was opened.
        QCOMPARE(messages.errors.size(), 1);
    }

    // A root without sections is a valid, empty program and not a failure. The document takes the
    // path and counts as unmodified, in contrast to the files in unreadableFiles, which leave it
    // without a path.
    void emptyRoot()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        writeFile(path, "<ladder/>");
        CZQPLCDevDoc doc;
        QVERIFY(doc.OnOpenDocument(path));
        QVERIFY(doc.Sections().empty());
        QCOMPARE(doc.ladderPath, path);
        QCOMPARE(doc.PathName(), path);
        QVERIFY(!doc.IsModified());
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not well-formed") << QByteArray("<ladder><section name=\"a&b\"/></ladder>");
        QTest::newRow("other root") << QByteArray("<ladders/>");
        QTest::newRow("empty file") << QByteArray();
        // The "-" is not file content: the test writes no file at all for this row.
        QTest::newRow("missing file") << QByteArray("-");
    }

    void unreadableFiles()
    {
        QFETCH(QByteArray, content);
        RecordingMessages messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        if (content != "-")
            writeFile(path, content);
        CZQPLCDevDoc doc;
        // ReadLadderFile reports failure by its result alone. The list checked at the end holds
        // exactly one message for both calls.
        QVERIFY(!doc.ReadLadderFile(path));
        // Opening it leaves an empty, untitled program, so that saving asks
        // for a name instead of writing over the file.
        addRung(doc);
        QVERIFY(!doc.OnOpenDocument(path));
        QVERIFY(doc.Sections().empty());
        QVERIFY(doc.ladderPath.isEmpty());
        QVERIFY(doc.PathName().isEmpty());
        QCOMPARE(messages.errors, QStringList { QStringLiteral("Cannot read the ladder program %1!").arg(path) });
    }

    void namesWhileReading()
    {
        RecordingMessages messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        // The unnamed section and the unnamed rung are dropped without a message, and with the
        // section goes its rung "lost". The second "R" and the second "A" are dropped with one
        // message each; "X" goes with the repeated section instead of being added to the first.
        writeFile(path,
                  "<ladder>"
                  "<section name=\"\"><rung name=\"lost\"><row><col type=\"free\"/></row></rung></section>"
                  "<section name=\"A\"><rung name=\"\"><row/></rung><rung name=\"R\"/><rung name=\"R\"/></section>"
                  "<section name=\"A\"><rung name=\"X\"/></section>"
                  "<other name=\"B\"/>"
                  "</ladder>");
        CZQPLCDevDoc doc;
        QVERIFY(doc.ReadLadderFile(path));
        // A rung without any row element has 0 rows but keeps the 10 columns of a new rung, since
        // no row was there to set the width.
        QCOMPARE(describe(doc), QStringList({ "section A ", "rung R 10x0" }));
        QCOMPARE(messages.errors, QStringList({ "This rung is exist!", "This section is exist!" }));
    }

    // Only the sections that are children of the root are read, and only
    // their rungs; rows and cells are placed by their position among all
    // the child nodes, whatever nodes stand between; an entity's text is
    // none of the file's nodes.
    void whatIsRead_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("program");
        // Only the direct path ladder, section, rung, row, col counts. The nested "RR" is not read
        // as a rung but still takes position 0 in "R", so the row is row 1; the nested row takes
        // position 0 in that row, so the output is in column 1. The size counts only real rows and
        // cols, hence 1x1 with an element at 1,1.
        QTest::newRow("elements elsewhere")
            << QByteArray("<ladder><other><section name=\"O\"><rung name=\"o\"/></section></other><rung name=\"loose\"/>"
                          "<section name=\"S\" enable_var=\"v\"><section name=\"Inner\"><rung name=\"I\"/></section>"
                          "<group><rung name=\"G\"/></group><rung name=\"R\"><rung name=\"RR\"/><row><row>"
                          "<col type=\"input\"/></row><col type=\"output\" var_name=\"Y\"/></row></rung></section></ladder>")
            << QStringList { "section S v", "rung R 1x1", "output@1,1  var_name=\"Y\" " };
        // In the rung the comment and "t" come before the row, which makes it row 2. In the row
        // the nodes are text, comment, col, CDATA, instruction, col, so the output has position 5.
        // The width is still 2, from the two col elements.
        QTest::newRow("nodes between")
            << QByteArray("<ladder>text<!--c--><section name=\"S\">t<?pi?><rung name=\"R\"><!--c-->t<row>x<!--c-->"
                          "<col type=\"input\" var_name=\"A\"/><![CDATA[d]]><?pi?><col type=\"output\" var_name=\"B\"/>"
                          "</row></rung>t</section>t</ladder>")
            << QStringList { "section S ", "rung R 2x1", "output@5,2  var_name=\"B\" " };
        // White space alone takes no position: the first cells of "R2" are read at 0,0 although
        // blanks stand before the row and the col. Files with indented lines depend on this. The
        // letters between the rungs do not disturb the reading either.
        QTest::newRow("text around rungs")
            << QByteArray("<ladder><section name=\"S\">a<rung name=\"R1\"><row><col type=\"input\" var_name=\"A\"/>"
                          "<col type=\"free\"/></row></rung>b<rung name=\"R2\"> <row> <col type=\"input\" var_name=\"B\"/>"
                          " <col type=\"free\"/> </row> </rung>c</section><section name=\"T\"/></ladder>")
            << QStringList { "section S ", "rung R1 2x1", "input@0,0  var_name=\"A\" ", "rung R2 2x1",
                             "input@0,0  var_name=\"B\" ", "section T " };
        // The elements inside the entities are not read, but each reference takes one position.
        // "&r;" stands before the row and "&c;" before the first col, which puts the contact at
        // 1,1, and the width counts only the three cols written out.
        QTest::newRow("entity text")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE ladder [<!ENTITY s \"<section name='E'><rung name='ER'/></section>\">"
                          "<!ENTITY r \"<row><col type='input'/></row>\"><!ENTITY c \"<col type='input'/>\">]>"
                          "<ladder>&s;<section name=\"S\">&s;<rung name=\"R\">&r;<row>&c;<col type=\"input\" var_name=\"X\"/>"
                          "<col type=\"free\"/><col type=\"free\"/></row>&r;</rung></section>&s;</ladder>")
            << QStringList { "section S ", "rung R 3x1", "input@1,1  var_name=\"X\" " };
    }

    void whatIsRead()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, program);
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        QVERIFY(doc.ReadLadderData(text));
        QCOMPARE(describe(doc), program);
        QVERIFY(messages.errors.isEmpty());
    }

    // A file that does not parse to its end, or holds a rung beyond the
    // limits anywhere, fills nothing and says nothing about the names
    // before that point.
    void refusedFilesFillNothing_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("error");
        // The loop runs one past the limit and so gives kMaxRungRows + 1 empty rows, the smallest
        // number that is refused. Empty rows keep the column count in the message at 0.
        QByteArray rows;
        for (int i = 0; i <= kMaxRungRows; ++i)
            rows += "<row/>";
        QTest::newRow("a rung beyond the limits")
            << "<section name=\"L\"><rung name=\"big\">" + rows + "</rung><rung name=\"after\"/></section></ladder>"
            << QStringLiteral("The rung \"big\" has %1 rows and 0 columns; a rung has at most %2 rows and %3 columns.")
                   .arg(kMaxRungRows + 1)
                   .arg(kMaxRungRows)
                   .arg(kMaxRungColumns);
        // An unnamed section is left out of the program, as namesWhileReading shows, but its rungs
        // are still measured, and one that is too large refuses the whole file.
        QTest::newRow("in a section not read")
            << "<section name=\"\"><rung name=\"big\">" + rows + "</rung></section></ladder>"
            << QStringLiteral("The rung \"big\" has %1 rows and 0 columns; a rung has at most %2 rows and %3 columns.")
                   .arg(kMaxRungRows + 1)
                   .arg(kMaxRungRows)
                   .arg(kMaxRungColumns);
        // The expected reason is empty here and in the rows below: a file that does not parse is
        // refused without an explanation, and only the size limits give a text.
        QTest::newRow("content after the root") << QByteArray("</ladder><ladder/>") << QString();
        QTest::newRow("the root not closed") << QByteArray("<section name=\"Z\"/>") << QString();
        QTest::newRow("broken in a later rung") << QByteArray("<section name=\"Z\"><rung name=\"z\"><row></rung>") << QString();
    }

    void refusedFilesFillNothing()
    {
        QFETCH(QByteArray, tail);
        QFETCH(QString, error);
        // Duplicate names first, which a file read would report.
        const QByteArray text = "<?xml version=\"1.0\" encoding=\"GB2312\"?><ladder><section name=\"A\"><rung name=\"r\">"
                                "<row><col type=\"input\"/><col type=\"free\"/></row></rung><rung name=\"r\"/></section>"
                                "<section name=\"A\"/>" + tail;
        // Sections and names are checked only after the refusal is certain or ruled out, so the
        // repeated "r" and "A" must leave no message here. The same names in a file that is
        // accepted would give two.
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        QString reason;
        QVERIFY(!doc.ReadLadderData(text, &reason));
        QCOMPARE(reason, error);
        QVERIFY(doc.Sections().empty());
        QVERIFY(!doc.currentRung);
        QVERIFY(!doc.IsModified());
        QVERIFY(messages.errors.isEmpty());
    }

    // The flag is read as a number and any value other than 0 makes a link. Leading blanks are
    // skipped, and text without digits or a missing attribute counts as 0.
    void linkFlag_data()
    {
        QTest::addColumn<QByteArray>("flag");
        QTest::addColumn<bool>("link");
        QTest::newRow("1") << QByteArray(" connect_to_top=\"1\"") << true;
        QTest::newRow("2") << QByteArray(" connect_to_top=\"2\"") << true;
        QTest::newRow("leading space") << QByteArray(" connect_to_top=\" 1\"") << true;
        QTest::newRow("0") << QByteArray(" connect_to_top=\"0\"") << false;
        QTest::newRow("no digits") << QByteArray(" connect_to_top=\"yes\"") << false;
        QTest::newRow("missing") << QByteArray() << false;
    }

    void linkFlag()
    {
        QFETCH(QByteArray, flag);
        QFETCH(bool, link);
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        writeFile(path, ladderWith({ "<col type=\"free\"/><col type=\"relay\"" + flag + "/>" }));
        CZQPLCDevDoc doc;
        QVERIFY(doc.ReadLadderFile(path));
        // The link is made before the cell's element, here one of a kind
        // the editor keeps unknown.
        QCOMPARE(cells(doc.currentRung),
                 link ? QStringList({ "connect_to_top@1,0", "relay@1,0" }) : QStringList { "relay@1,0" });
    }

    // Attribute values as the parser's own look-up gives them: the first of
    // the name, whatever its namespace, and a document type's default for
    // one left out.
    void attributeValues_data()
    {
        QTest::addColumn<QByteArray>("doctype");
        QTest::addColumn<QByteArray>("col");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("variable");
        // The expected cell text lists every element of the rung in order, joined by blanks, so an
        // extra or missing link also shows.
        QTest::newRow("plain") << QByteArray() << QByteArray("<col type=\"input\" var_name=\"a&amp;b\"/>")
                               << "input@0,0" << "a&b";
        // The prefixed attribute wins because it comes first, not because of its prefix. The
        // prefix is declared on the ladder element that the test puts around the col, so the text
        // is well-formed for a parser that minds namespaces.
        QTest::newRow("the first of the name")
            << QByteArray() << QByteArray("<col type=\"input\" x:var_name=\"Y\" var_name=\"Z\"/>") << "input@0,0"
            << "Y";
        QTest::newRow("type by the document type")
            << QByteArray("<!DOCTYPE ladder [<!ATTLIST col type CDATA \"input\">]>")
            << QByteArray("<col var_name=\"X\"/>") << "input@0,0" << "X";
        // The default holds for each col that leaves the attribute out, so the free second cell
        // gets a link too. That is why a third entry, connect_to_top@1,0, is expected.
        QTest::newRow("link by the document type")
            << QByteArray("<!DOCTYPE ladder [<!ATTLIST col connect_to_top CDATA \"1\">]>")
            << QByteArray("<col type=\"input\" var_name=\"X\"/>") << "connect_to_top@0,0 input@0,0 connect_to_top@1,0" << "X";
    }

    void attributeValues()
    {
        QFETCH(QByteArray, doctype);
        QFETCH(QByteArray, col);
        QFETCH(QString, cell);
        QFETCH(QString, variable);
        CZQPLCDevDoc doc;
        QVERIFY(doc.ReadLadderData("<?xml version=\"1.0\"?>" + doctype + "<ladder xmlns:x=\"urn:x\"><section name=\"S\">"
                                   "<rung name=\"R\"><row>" + col + "<col type=\"free\"/></row></rung></section></ladder>"));
        QCOMPARE(cells(doc.currentRung).join(QLatin1Char(' ')), cell);
        CPLCElementInput *input = nullptr;
        for (CPLCElement *e : doc.currentRung->elements)
            if (auto *in = dynamic_cast<CPLCElementInput *>(e))
                input = in;
        QVERIFY(input);
        QCOMPARE(QString::fromStdString(input->variable), variable);
    }

    void olderLayouts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        writeFile(path, ladderWith({
                            // A timer after an uncovered "unusable" cell.
                            "<col type=\"free\"/><col type=\"unusable\"/><col type=\"timer\" preset_var=\"P\"/>"
                            "<col type=\"free\"/><col type=\"free\"/>",
                            // A compare contact once three cells wide.
                            "<col type=\"unusable\"/><col type=\"unusable\"/><col type=\"compare\" expression=\"a&lt;b\"/>"
                            "<col type=\"free\"/><col type=\"free\"/>",
                            // Covered by the timer above: no connection there.
                            "<col type=\"free\"/><col type=\"unusable\"/><col type=\"inc_timer\"/>"
                            "<col type=\"free\"/><col type=\"free\"/>",
                        }));
        CZQPLCDevDoc doc;
        QVERIFY(doc.ReadLadderFile(path));
        // The list is in the order the elements were added. In the second row the "unusable" cells
        // left of the compare contact become connections from right to left, 1,1 before 0,1, and
        // the contact itself comes after them. The fixed indexes 4 and 1 below depend on this
        // order.
        QCOMPARE(cells(doc.currentRung), QStringList({ "connection@1,0", "timer@2,0", "connection@1,1", "connection@0,1",
                                                       "compare@2,1", "connection@1,2", "inc_timer@2,2" }));
        QCOMPARE(static_cast<CPLCElementCmp *>(doc.currentRung->elements[4])->expression, std::string("a<b"));
        QCOMPARE(static_cast<CPLCElementTimer *>(doc.currentRung->elements[1])->preset, std::string("P"));
    }

    // The width of a rung is that of its last row: three cells and then two give 2 columns. The
    // output keeps its column 2, which is then outside the grid of columns 0 and 1.
    void shorterRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        writeFile(path, ladderWith({ "<col type=\"free\"/><col type=\"free\"/><col type=\"output\" var_name=\"X\"/>",
                                     "<col type=\"free\"/><col type=\"free\"/>" }));
        CZQPLCDevDoc doc;
        QVERIFY(doc.ReadLadderFile(path));
        QCOMPARE(doc.currentRung->columns, 2);
        QCOMPARE(doc.currentRung->rows, 2);
        // Read while the row was three columns wide; it stays in the list.
        QCOMPARE(cells(doc.currentRung), QStringList { "output@2,0" });
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("encoding");
        QTest::addColumn<QByteArray>("fileName");  // the rung name as the file holds it
        QTest::addColumn<QByteArray>("modelName"); // the name the model gets
        // U+4E2D U+6587 in UTF-8 and in GB2312.
        const QByteArray utf8("\xE4\xB8\xAD\xE6\x96\x87");
        const QByteArray gb("\xD6\xD0\xCE\xC4");
        QTest::newRow("GB2312 declared") << QByteArray("GB2312") << gb << gb;
        QTest::newRow("UTF-8 declared") << QByteArray("UTF-8") << utf8 << utf8;
        // The declared name is compared with its case. With "GB2312" the model keeps the bytes of
        // the file, while "gb2312" is decoded by the parser and the model gets UTF-8. ProgramText
        // turns both forms into the same text, as the last check of the test shows.
        QTest::newRow("lower-case gb2312") << QByteArray("gb2312") << gb << utf8;
    }

    void encodings()
    {
        QFETCH(QByteArray, encoding);
        QFETCH(QByteArray, fileName);
        QFETCH(QByteArray, modelName);
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        QByteArray text = ladderWith({ "<col type=\"free\"/>" }, encoding);
        // The name is put in as raw bytes after the text is built, so the file really holds the
        // bytes of the encoding it declares.
        text.replace("rung name=\"R\"", "rung name=\"" + fileName + "\"");
        writeFile(path, text);
        CZQPLCDevDoc doc;
        QVERIFY(doc.ReadLadderFile(path));
        QCOMPARE(QByteArray::fromStdString(doc.currentRung->name), modelName);
        QCOMPARE(ProgramText(doc.currentRung->name), QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"));
    }

    void gb2312NamesSurviveSaving()
    {
        RecordingMessages messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        CZQPLCDevDoc doc;
        // The name goes through FromProgramText, which brings it into the form the model holds,
        // and ProgramText is its counterpart when reading. The file must hold the GB2312 pair D6
        // F7 for this character.
        doc.AddSection(FromProgramText(QString::fromUtf8("\xE4\xB8\xBB")), std::string(), false);
        QVERIFY(doc.OnSaveDocument(path));
        QVERIFY(readFile(path).contains("name=\"\xD6\xF7\""));
        CZQPLCDevDoc back;
        QVERIFY(back.OnOpenDocument(path));
        QCOMPARE(ProgramText(back.Sections()[0]->name), QString::fromUtf8("\xE4\xB8\xBB"));
    }

    void unwritableTextIsRefused()
    {
        RecordingMessages messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        writeFile(path, "old");
        CZQPLCDevDoc doc;
        // A name in UTF-8 bytes (from a file declared so) is no GB2312 text.
        doc.AddSection("\xE4\xB8\xAD", std::string(), false);
        doc.SetModifiedFlag(true);
        QVERIFY(!doc.OnSaveDocument(path));
        QCOMPARE(messages.errors.size(), 1);
        // The text is checked before the file is touched: the old content is still there
        // afterwards, and the document stays modified so that the change is not taken for saved.
        QVERIFY(messages.errors[0].endsWith("cannot be written in GB2312!"));
        QCOMPARE(readFile(path), QByteArray("old"));
        QVERIFY(doc.IsModified());
    }

    void markupInNamesIsEscaped()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        CZQPLCDevDoc doc;
        doc.AddSection("a&b<\"c\">", "d'e", false);
        doc.AddRung("r&1", false);
        static_cast<CPLCElementInput *>(place(doc, 0, 0, "input"))->variable = "x&y";
        QVERIFY(doc.OnSaveDocument(path));
        // Names may hold any markup character. The writer escapes all five, including both kinds
        // of quote, and the comparison after reading back shows that the parser turns them into
        // the original text again.
        QVERIFY(readFile(path).contains("<section name=\"a&amp;b&lt;&quot;c&quot;&gt;\" enable_var=\"d&apos;e\">"));
        CZQPLCDevDoc back;
        QVERIFY(back.OnOpenDocument(path));
        QCOMPARE(describe(back), describe(doc));
    }

    // A save that fails says which file and the system's reason, and
    // leaves the document unsaved.
    void saveFailureKeepsTheFile_data()
    {
        QTest::addColumn<QString>("target"); // in the temporary folder
        QTest::addColumn<QString>("reason");
        // The reasons are the system's own English texts, as Unix systems give them, so the rows
        // depend on the platform and the language. The test compares them without regard to case.
        QTest::newRow("folder missing") << "missing/ladder.xml" << "No such file or directory";
        QTest::newRow("a file in place of the folder") << "plain/ladder.xml" << "Not a directory";
        QTest::newRow("a folder in place of the file") << "folder" << "directory";
    }

    void saveFailureKeepsTheFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        RecordingMessages messages;
        QTemporaryDir dir;
        writeFile(dir.filePath("plain"), "plain");
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        CZQPLCDevDoc doc;
        addRung(doc);
        const QString path = dir.filePath(target);
        QVERIFY(!doc.OnSaveDocument(path));
        QCOMPARE(messages.errors.size(), 1);
        QVERIFY2(messages.errors[0].contains(path) && messages.errors[0].contains(reason, Qt::CaseInsensitive),
                 qPrintable(messages.errors[0]));
        QCOMPARE(readFile(dir.filePath("plain")), QByteArray("plain"));
        QVERIFY(doc.IsModified());
        // A failed save does not give the document the name that was tried. The save to a good
        // path that follows works with the same document and clears the modified flag.
        QVERIFY(doc.PathName().isEmpty());
        QVERIFY(doc.OnSaveDocument(dir.filePath("ladder.xml")));
        QVERIFY(!doc.IsModified());
        // Lists all files left in the folder: a failed save must leave no temporary file behind,
        // and the subfolder is not counted because only files are listed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({ "ladder.xml", "plain" }));
    }

    void rungSizeLimits_data()
    {
        // Rungs given as (rows, columns of each row except the last, columns
        // of the last row), repeated.
        QTest::addColumn<int>("rungs");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("lastColumns");
        QTest::addColumn<bool>("readable");
        // The last row sets the width, so a full-size rung needs cols in that row alone; the
        // others are empty.
        QTest::newRow("largest rung") << 1 << kMaxRungRows << 0 << kMaxRungColumns << true;
        QTest::newRow("one row too many") << 1 << kMaxRungRows + 1 << 0 << 1 << false;
        QTest::newRow("last row too wide") << 1 << 2 << 1 << kMaxRungColumns + 1 << false;
        // Each row is held to the column limit, also one whose width would not become the width of
        // the rung.
        QTest::newRow("an earlier row too wide") << 1 << 2 << kMaxRungColumns + 1 << 1 << false;
        // Each of these rungs is within its own limits, so only the sum over the program can
        // refuse the next row of data, which has one rung more.
        QTest::newRow("program at its largest") << 64 << kMaxRungRows << 0 << kMaxRungColumns << true;
        QTest::newRow("program too large") << 65 << kMaxRungRows << 0 << kMaxRungColumns << false;
    }

    void rungSizeLimits()
    {
        QFETCH(int, rungs);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(int, lastColumns);
        QFETCH(bool, readable);
        // Empty rows declare rows x the last row's columns cells to write:
        // a few kilobytes could make a save take gigabytes.
        QByteArray text = "<ladder><section name=\"S\" enable_var=\"\">";
        for (int k = 0; k < rungs; ++k) {
            text += "<rung name=\"R" + QByteArray::number(k) + "\">";
            for (int i = 0; i < rows; ++i) {
                text += "<row>";
                // Every row except the last gets "columns" cells, the last one "lastColumns". For
                // 2, 1 and 5 that would be one cell and then five, and the rung would count as 2 x
                // 5 = 10 cells.
                for (int j = 0, n = i + 1 < rows ? columns : lastColumns; j < n; ++j)
                    text += "<col/>";
                text += "</row>";
            }
            text += "</rung>";
        }
        text += "</section></ladder>";
        RecordingMessages messages;
        QTemporaryDir dir;
        const QString path = dir.filePath("ladder.xml");
        writeFile(path, text);
        CZQPLCDevDoc doc;
        QString error;
        QCOMPARE(doc.ReadLadderData(text, &error), readable);
        QCOMPARE(error.isEmpty(), readable);
        QCOMPARE(doc.Sections().empty(), !readable);
        if (readable) {
            // Counts the cells of the grid, not the cols in the file. The product is widened
            // before the multiplication, so it cannot overflow an int.
            QCOMPARE(doc.ProgramCells(), (long long)(rungs) * rows * lastColumns);
            // Writing the largest program is left out; one full rung already shows that every
            // declared cell is written.
            if (rungs > 1)
                return;
            std::string out;
            doc.WriteLadderFile(out);
            QCOMPARE(QByteArray::fromStdString(out).count("<col "), qsizetype(rungs) * rows * lastColumns);
            return;
        }
        // Opening it says why and leaves the program empty, without a file
        // to save over.
        QVERIFY(!doc.OnOpenDocument(path));
        QVERIFY(doc.Sections().empty());
        QVERIFY(doc.PathName().isEmpty());
        QCOMPARE(messages.errors, QStringList { QStringLiteral("Cannot read the ladder program %1: %2").arg(path, error) });
        // The message names the limit that was passed: the total of cells when there are several
        // rungs, otherwise the rung at fault by its name.
        QVERIFY(error.contains(rungs > 1 ? QStringLiteral("1000000 cells") : QStringLiteral("\"R0\"")));
    }

    void readingBytesAndFilesAlike()
    {
        CZQPLCDevDoc built;
        buildProgram(built);
        const QByteArray text = written(built);
        QTemporaryDir dir;
        writeFile(dir.filePath("ladder.xml"), text);
        CZQPLCDevDoc fromFile, fromBytes;
        QVERIFY(fromFile.ReadLadderFile(dir.filePath("ladder.xml")));
        QVERIFY(fromBytes.ReadLadderData(text));
        QCOMPARE(written(fromBytes), text);
        QCOMPARE(written(fromFile), text);
        // Half of the text stops inside the root element, so it does not parse and is refused as a
        // whole.
        QVERIFY(!fromBytes.ReadLadderData(text.left(text.size() / 2)));
    }

    void editsStayWithinTheLimits()
    {
        RecordingMessages messages;
        CZQPLCDevDoc doc;
        CLadderRung *rung = addRung(doc, kMaxRungRows, kMaxRungColumns);
        // Empties the undo list first, so that the last check sees only what the three refused
        // edits did.
        doc.ClearUndo();
        doc.InsertRow(0, 0);
        doc.AppendRow();
        QCOMPARE(rung->rows, kMaxRungRows);
        doc.InsertColumn(0, 0);
        QCOMPARE(rung->columns, kMaxRungColumns);
        QCOMPARE(messages.errors, QStringList({ QStringLiteral("A rung has at most %1 rows!").arg(kMaxRungRows),
                                                QStringLiteral("A rung has at most %1 rows!").arg(kMaxRungRows),
                                                QStringLiteral("A rung has at most %1 columns!").arg(kMaxRungColumns) }));
        // A refused edit must not leave an undo step behind, or the user would undo something that
        // never happened. The size is unchanged as well, and each refusal gives its own message.
        QVERIFY(!doc.CanUndo());
    }

    void attributeConversion()
    {
        QCOMPARE(Utf8ToGb2312("abc"), std::optional<std::string>("abc"));
        QCOMPARE(Utf8ToGb2312("\xE4\xB8\xAD"), std::optional<std::string>("\xD6\xD0"));
        // The euro sign has no GB2312 form.
        QVERIFY(!Utf8ToGb2312("\xE2\x82\xAC"));
        QVERIFY(IsGb2312Text("\xD6\xD0"));
        // GB2312 writes such characters in pairs of bytes. These three bytes make one pair and
        // leave the last byte without a partner, so they cannot be GB2312 text.
        QVERIFY(!IsGb2312Text("\xE4\xB8\xAD"));
    }
};

QTEST_MAIN(TestLadderFile)
#include "tst_ladderfile.moc"
