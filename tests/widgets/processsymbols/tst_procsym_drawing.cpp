// The still process symbols on the switch frame: the reactor vessels, the
// pipe elbow and junctions, valve1 and the guides, drawn by their runtime
// classes into the runtime core's trace at the points their layouts give.
#include "symtest.h"

#include <QTest>

using namespace symtest;

namespace {

// Expected calls are compared with the trace as text, so these hold the spelling color() gives,
// ready to be joined into a line.
const QByteArray kWhite = color(0xFFFFFF);
const QByteArray kBlack = color(0);

// The grey levels of a white-to-black shading over ten line pairs.
const int kTenths[11] = {255, 229, 204, 178, 153, 127, 102, 76, 51, 25, 0};

// Tests add "direction" and "pipewidth" to this pair with +; a case that leaves one of them out
// checks what the symbol does when the property is missing.
const Props kWhiteToBlack{{"startcolor", 0xFFFFFF}, {"endcolor", 0}};

// Spells a gui_line call with its width and style given, for the guides, where the width changes
// from line to line. The text must match the trace character for character, the commas included.
QByteArray styled(int x1, int y1, int x2, int y2, int width, int style, const QByteArray &c)
{
    return "gui_line(" + numbers({x1, y1, x2, y2, width, style}) + "," + c + ")";
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a test once for each row of
// its _data slot. The constructor passes the wp_ names to the base class, while the tests draw by
// runtime class name, such as "reactor1" or "cross".
class TestProcSymDrawing : public SymbolTestCase
{
    Q_OBJECT
public:
    TestProcSymDrawing()
        : SymbolTestCase({"wp_reactor1", "wp_reactor2", "wp_reactor4", "wp_pipe1", "wp_pipe2", "wp_pipe4",
                          "wp_valve1", "wp_guides"})
    {
    }

private slots:
    void reactor1Layout();
    void reactorHeadShading();
    void reactor2Layout();
    void reactor4Layout();
    void reactorColoursFollowTheirProperties();
    void elbowTopRight();
    void elbowCorners_data();
    void elbowCorners();
    void elbowWidthsAndDirections_data();
    void elbowWidthsAndDirections();
    void junctions_data();
    void junctions();
    void valveSides_data();
    void valveSides();
    void guides();
    void guidesWithoutPosts();
};

// Every property gets a colour of its own, so a part painted with another part's pair, or with
// start and end swapped, fails. The points are those of a 300 x 450 grid, scaled to the box and
// truncated: in a 100 x 100 box, x 229 becomes 76 (from 76.3) and y 398 becomes 88 (from 88.4).
void TestProcSymDrawing::reactor1Layout()
{
    const Props props{{"bodystartcolor", 0x0000FF}, {"bodyendcolor", 0x00FF00}, {"legstartcolor", 0xFF0000},
                      {"legendcolor", 0x00FFFF},    {"feetstartcolor", 0x111111}, {"feetendcolor", 0x222222}};
    const QByteArrayList lines = drawn("reactor1", {0, 0, 100, 100}, props);
    const QByteArray leg1 = color(0xFF0000), leg2 = color(0x00FFFF), foot1 = color(0x111111), foot2 = color(0x222222);
    // The filter keeps the trace's order, so this also fixes the painting order: the body, the
    // legs from left to right, then the feet from left to right.
    QCOMPARE(only(lines, "gui_gradrectangle"),
             (QByteArrayList{gradRect({0, 6, 100, 53}, color(0xFF), color(0xFF00), 32),
                             gradRect({10, 61, 19, 88}, leg1, leg2, 32), gradRect({27, 61, 36, 83}, leg1, leg2, 32),
                             gradRect({63, 61, 71, 83}, leg1, leg2, 32), gradRect({80, 61, 89, 88}, leg1, leg2, 32),
                             gradRect({6, 88, 23, 92}, foot1, foot2, 32), gradRect({23, 83, 40, 87}, foot1, foot2, 32),
                             gradRect({59, 83, 76, 86}, foot1, foot2, 32),
                             gradRect({76, 88, 93, 92}, foot1, foot2, 32)}));
    // Body, top head (51 line pairs), its seam, bottom head, its seam, legs
    // and feet.
    QCOMPARE(lines.size(), 1 + 102 + 1 + 102 + 1 + 8);
    // The indices follow from the counts above: 0 is the body, 1 to 102 the top head, 103 its
    // seam, 104 to 205 the bottom head and 206 its seam. A change in one part's line count moves
    // every index after it.
    QCOMPARE(lines.at(1), line(50, 0, 50, 6, kWhite));
    QCOMPARE(lines.at(103), line(0, 6, 100, 6, kBlack));
    QCOMPARE(lines.at(104), line(50, 53, 50, 61, kWhite));
    QCOMPARE(lines.at(206), line(0, 53, 100, 53, kBlack));

    // At the grid's own size every point is the grid's number.
    const QByteArrayList grid = only(drawn("reactor1", {0, 0, 300, 450}, props), "gui_gradrectangle");
    QCOMPARE(grid.first(), gradRect({0, 29, 300, 240}, color(0xFF), color(0xFF00), 32));
    QCOMPARE(grid.last(), gradRect({229, 398, 281, 414}, foot1, foot2, 32));
}

// A head is painted as pairs of columns walking outwards from the centre, one grey per pair. Pair
// 0 is the centre column drawn twice, so a half width of 10 gives 11 pairs, or 22 lines. The
// height of 156 puts the body's top at row 10, from 29 * 156 / 450 = 10.05.
void TestProcSymDrawing::reactorHeadShading()
{
    // A head 21 pixels wide: half 10, the outer two columns of each side
    // cut diagonally, the top head from above, the bottom head from below.
    const QByteArrayList lines = drawn("reactor1", {0, 0, 20, 156}, {});
    QCOMPARE(lines.size(), 1 + 22 + 1 + 22 + 1 + 8);
    for (int i = 0; i <= 10; ++i) {
        // Columns up to 8 from the centre have the full height. Column 9 starts halfway down, at
        // 5, and column 10 shrinks to the single point where the head meets the body.
        const int top = i <= 8 ? 0 : (i == 9 ? 5 : 10);
        QCOMPARE(lines.at(1 + 2 * i), line(10 - i, top, 10 - i, 10, grey(kTenths[i])));
        QCOMPARE(lines.at(2 + 2 * i), line(10 + i, top, 10 + i, 10, grey(kTenths[i])));
        // The bottom head spans rows 83 to 95.
        const int bottom = i <= 8 ? 95 : (i == 9 ? 89 : 83);
        // The body, the 22 lines of the top head and its seam take indices 0 to 23, so the bottom
        // head starts at 24. Its flat side is row 83 and the cut moves the lower end up: 95, then
        // 89, then 83.
        QCOMPARE(lines.at(24 + 2 * i), line(10 - i, 83, 10 - i, bottom, grey(kTenths[i])));
        QCOMPARE(lines.at(25 + 2 * i), line(10 + i, 83, 10 + i, bottom, grey(kTenths[i])));
    }

    // A head less than two pixels wide is its centre column.
    const QByteArrayList narrow = drawn("reactor1", {0, 0, 1, 156}, {});
    // Half the width truncates to 0, which leaves pair 0 alone: column 0 twice, in the first grey
    // and without a cut.
    QCOMPARE(narrow.at(1), line(0, 0, 0, 10, kWhite));
    QCOMPARE(narrow.at(2), line(0, 0, 0, 10, kWhite));
}

// Unlike reactor1, this vessel has an outlined lid whose cap is shaded between the body's sides,
// and bars beside the body in the body's own colours. The indices below depend on the part counts
// in the size check.
void TestProcSymDrawing::reactor2Layout()
{
    const Props props{{"bodystartcolor", 0x0000FF}, {"bodyendcolor", 0x00FF00}, {"legstartcolor", 0xFF0000},
                      {"legendcolor", 0x00FFFF},    {"feetstartcolor", 0x111111}, {"feetendcolor", 0x222222}};
    const QByteArray body1 = color(0xFF), body2 = color(0xFF00), leg1 = color(0xFF0000), leg2 = color(0x00FFFF),
                     foot1 = color(0x111111), foot2 = color(0x222222);
    const QByteArrayList lines = drawn("reactor2", {0, 0, 100, 100}, props);
    // Body, six lid edges, the cap (45 line pairs over x 5 to 94), its
    // seam, side bars, legs and feet.
    QCOMPARE(lines.size(), 1 + 6 + 90 + 1 + 6);
    QCOMPARE(lines.at(0), gradRect({5, 6, 94, 82}, body1, body2, 32));
    QCOMPARE(lines.mid(1, 6), (QByteArrayList{line(23, 0, 5, 6, kBlack), line(23, 0, 77, 0, kBlack),
                                              line(77, 0, 94, 6, kBlack), line(5, 6, 22, 12, kBlack),
                                              line(22, 12, 78, 12, kBlack), line(94, 6, 77, 12, kBlack)}));
    // The centre (5 + 94) / 2 truncates to 49 and the half width 89 / 2 to 44. The pairs therefore
    // reach column 5 on the left but stop at 93 on the right, one short of the body's edge, as the
    // last pair at 95 and 96 shows.
    QCOMPARE(lines.at(7), line(49, 0, 49, 6, kWhite));
    QCOMPARE(lines.at(95), line(5, 6, 5, 6, kBlack));
    QCOMPARE(lines.at(96), line(93, 6, 93, 6, kBlack));
    QCOMPARE(lines.at(97), line(94, 6, 5, 6, kBlack));
    QCOMPARE(lines.mid(98),
             (QByteArrayList{gradRect({0, 12, 5, 82}, body1, body2, 32), gradRect({94, 12, 99, 82}, body1, body2, 32),
                             gradRect({15, 82, 27, 92}, leg1, leg2, 32), gradRect({68, 82, 81, 92}, leg1, leg2, 32),
                             gradRect({10, 92, 31, 96}, foot1, foot2, 32),
                             gradRect({64, 92, 85, 96}, foot1, foot2, 32)}));
}

// The whole trace is compared, so the order counts as well: the inner ellipse has to follow the
// outer one that encloses it, and the last rectangle overlaps the triangle in rows 84 to 92.
void TestProcSymDrawing::reactor4Layout()
{
    const Props props{{"bodystartcolor", 0xFFFFFF}, {"bodyendcolor", 0}, {"innercirclecolor", 0x282828},
                      {"outcirclecolor", 0x666666}};
    QCOMPARE(drawn("reactor4", {0, 0, 100, 100}, props),
             (QByteArrayList{gradRect({0, 10, 100, 60}, kWhite, kBlack, 32),
                             ellipse({0, 0, 100, 24}, kBlack, grey(102)), ellipse({4, 2, 96, 20}, kBlack, grey(40)),
                             gradTriangle({0, 60, 100, 92}, kWhite, kBlack, 2),
                             gradRect({32, 84, 68, 95}, kWhite, kBlack, 32)}));
    // In a 350 x 400 box the points come out unscaled. The 100 x 100 box truncates the same ones:
    // 112 / 3.5 is 32, and 338 / 4 is 84.5, which gives 84.
    QCOMPARE(drawn("reactor4", {0, 0, 350, 400}, props).last(), gradRect({112, 338, 241, 380}, kWhite, kBlack, 32));
}

void TestProcSymDrawing::reactorColoursFollowTheirProperties()
{
    // Equal colours give flat bodies, legs and feet; the heads are shaded
    // white to black whatever the colours.
    const uint32_t c = 0x336699;
    const Props flat{{"bodystartcolor", c}, {"bodyendcolor", c}, {"legstartcolor", c},
                     {"legendcolor", c},    {"feetstartcolor", c}, {"feetendcolor", c}};
    for (const char *className : {"reactor1", "reactor2"}) {
        const QByteArrayList lines = drawn(className, {0, 0, 100, 100}, flat);
        for (const QByteArray &l : only(lines, "gui_gradrectangle"))
            QVERIFY2(l.endsWith("," + color(c) + "," + color(c) + ",32)"), l.constData());
        // The white centre column lies at x 50 in reactor1 and at 49 in reactor2, so either one
        // will do. With all six colours equal, a white line cannot come from the properties.
        QVERIFY(lines.contains(line(50, 0, 50, 6, kWhite)) || lines.contains(line(49, 0, 49, 6, kWhite)));
        // A missing colour is black.
        for (const QByteArray &l : only(drawn(className, {0, 0, 100, 100}, {}), "gui_gradrectangle"))
            QVERIFY2(l.endsWith("," + kBlack + "," + kBlack + ",32)"), l.constData());
    }
}

// Builds the full trace of one corner, the horizontal arm before the vertical one. Both arms end
// on the same diagonal, so row y stops at x 99 - y just where column x begins at y 99 - x.
void TestProcSymDrawing::elbowTopRight()
{
    // 100 x 60, width 20: rows 0 to 20 run from x 0 to 99 - y, columns 79
    // to 99 from y 99 - x to 59; each pair in its grey.
    QByteArrayList expected;
    // Within a pair the lower row comes first, then the upper. For i = 10 these are row 20, the
    // inner edge, ending at x 79, and row 0, the outer edge, ending at x 99.
    for (int i = 0; i <= 10; ++i) {
        expected << line(0, 10 + i, 89 - i, 10 + i, grey(kTenths[i]))
                 << line(0, 10 - i, 89 + i, 10 - i, grey(kTenths[i]));
    }
    // The vertical arm works the same way with its right column first: for i = 10, column 99
    // starts at y 0 and column 79 at y 20.
    for (int i = 0; i <= 10; ++i) {
        expected << line(89 + i, 10 - i, 89 + i, 59, grey(kTenths[i]))
                 << line(89 - i, 10 + i, 89 - i, 59, grey(kTenths[i]));
    }
    const Props props = kWhiteToBlack + Props{{"direction", 96}, {"pipewidth", 20}};
    QCOMPARE(drawn("cross", {0, 0, 99, 59}, props), expected);
    // A missing width counts as 20.
    QCOMPARE(drawn("cross", {0, 0, 99, 59}, kWhiteToBlack + Props{{"direction", 96}}), expected);
}

// Only a few lines of each corner are given: the middle pair, or its first line, and the outermost
// pair at indices 20 and 21. Each pair again has the lower row or the right column first.
void TestProcSymDrawing::elbowCorners_data()
{
    // Lines of the other corners: the horizontal arm's index and line,
    // then the vertical arm's.
    QTest::addColumn<uint32_t>("direction");
    QTest::addColumn<QList<int>>("rowAt");
    QTest::addColumn<QByteArrayList>("rows");
    QTest::addColumn<QList<int>>("columnAt");
    QTest::addColumn<QByteArrayList>("columns");
    // The middle pair is not a plain repeat here. Lower rows end at 89 + i and upper rows at 90 -
    // i, so row 49 is drawn to 89 and again to 90. The right columns run down to 50 + i, which
    // takes column 99 to row 60, one below the box.
    QTest::newRow("bottom right") << 97u << QList<int>{0, 1, 20, 21}
        << QByteArrayList{line(0, 49, 89, 49, kWhite), line(0, 49, 90, 49, kWhite), line(0, 59, 99, 59, kBlack),
                          line(0, 39, 80, 39, kBlack)}
        << QList<int>{0, 1, 20, 21}
        << QByteArrayList{line(89, 0, 89, 50, kWhite), line(89, 0, 89, 49, kWhite), line(99, 0, 99, 60, kBlack),
                          line(79, 0, 79, 39, kBlack)};
    // With the lower row and right column first, index 20 is the inner edge, cut back to 20, and
    // index 21 the outer edge, which runs the full length.
    QTest::newRow("top left") << 98u << QList<int>{0, 20, 21}
        << QByteArrayList{line(10, 10, 99, 10, kWhite), line(20, 20, 99, 20, kBlack), line(0, 0, 99, 0, kBlack)}
        << QList<int>{0, 20, 21}
        << QByteArrayList{line(10, 10, 10, 59, kWhite), line(20, 20, 20, 59, kBlack), line(0, 0, 0, 59, kBlack)};
    // The horizontal arm lies at the bottom, so its outer edge, row 59, is now the lower row and
    // comes first at index 20. The vertical arm keeps the order of the top left corner.
    QTest::newRow("bottom left") << 99u << QList<int>{0, 20, 21}
        << QByteArrayList{line(10, 49, 99, 49, kWhite), line(0, 59, 99, 59, kBlack), line(20, 39, 99, 39, kBlack)}
        << QList<int>{0, 20, 21}
        << QByteArrayList{line(10, 0, 10, 49, kWhite), line(20, 0, 20, 39, kBlack), line(0, 0, 0, 59, kBlack)};
}

void TestProcSymDrawing::elbowCorners()
{
    QFETCH(uint32_t, direction);
    QFETCH(QList<int>, rowAt);
    QFETCH(QByteArrayList, rows);
    QFETCH(QList<int>, columnAt);
    QFETCH(QByteArrayList, columns);
    const QByteArrayList lines = drawn("cross", {0, 0, 99, 59}, kWhiteToBlack + Props{{"direction", direction}});
    // Two arms of 11 pairs make 44 lines. The first 22 are the horizontal arm, hence the offset of
    // 22 for the columns below.
    QCOMPARE(lines.size(), 44);
    for (int i = 0; i < rowAt.size(); ++i)
        QCOMPARE(lines.at(rowAt.at(i)), rows.at(i));
    for (int i = 0; i < columnAt.size(); ++i)
        QCOMPARE(lines.at(22 + columnAt.at(i)), columns.at(i));
}

void TestProcSymDrawing::elbowWidthsAndDirections_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<uint32_t>("direction");
    QTest::addColumn<uint32_t>("width");
    QTest::addColumn<QList<int>>("at");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<int>("count");
    // b even: the arm covers 31 rows, one below the rectangle; the
    // single-precision slope 40 / 30 cuts row 30 at x 58.
    QTest::newRow("wider than high") << Box{0, 0, 99, 29} << 96u << 40u << QList<int>{30}
                                     << QByteArrayList{line(0, 30, 58, 30, kBlack)} << 32 + 42;
    // A width of 1 halves to 0, which leaves the middle pair of each arm: the same white line
    // twice along the top row and twice along the right column.
    const QByteArrayList single{line(0, 0, 99, 0, kWhite), line(0, 0, 99, 0, kWhite), line(99, 0, 99, 59, kWhite),
                                line(99, 0, 99, 59, kWhite)};
    QTest::newRow("width 1") << Box{0, 0, 99, 59} << 96u << 1u << QList<int>{0, 1, 2, 3} << single << 4;
    // Negative values pass through the unsigned property as wrapped numbers. Division truncates
    // towards zero, so -1 / 2 is 0, as for width 1, while -2 / 2 is -1 and no pair is left.
    QTest::newRow("width -1 as 1") << Box{0, 0, 99, 59} << 96u << uint32_t(-1) << QList<int>{0, 1, 2, 3} << single
                                   << 4;
    QTest::newRow("width -2") << Box{0, 0, 99, 59} << 96u << uint32_t(-2) << QList<int>{} << QByteArrayList{} << 0;
    // Zero also halves to 0 but has to draw nothing, so it cannot be treated like width 1.
    QTest::newRow("width 0") << Box{0, 0, 99, 59} << 96u << 0u << QList<int>{} << QByteArrayList{} << 0;
    // The values just outside 96 to 99 draw nothing, and so does 0.
    QTest::newRow("direction 95") << Box{0, 0, 99, 59} << 95u << 20u << QList<int>{} << QByteArrayList{} << 0;
    QTest::newRow("direction 100") << Box{0, 0, 99, 59} << 100u << 20u << QList<int>{} << QByteArrayList{} << 0;
    QTest::newRow("direction 0") << Box{0, 0, 99, 59} << 0u << 20u << QList<int>{} << QByteArrayList{} << 0;
}

void TestProcSymDrawing::elbowWidthsAndDirections()
{
    QFETCH(Box, box);
    QFETCH(uint32_t, direction);
    QFETCH(uint32_t, width);
    QFETCH(QList<int>, at);
    QFETCH(QByteArrayList, expected);
    QFETCH(int, count);
    int result = 0;
    const QByteArrayList lines =
        drawn("cross", box, kWhiteToBlack + Props{{"direction", direction}, {"pipewidth", width}}, &result);
    // The draw answers 1 even when the width or direction leaves nothing to paint. For those rows
    // the line count is the only check on the trace.
    QCOMPARE(result, 1);
    QCOMPARE(lines.size(), count);
    for (int i = 0; i < at.size(); ++i)
        QCOMPARE(lines.at(at.at(i)), expected.at(i));
}

void TestProcSymDrawing::junctions_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArrayList>("expected");

    // The horizontal pipe fills rows 10 to 30 in one gradient. The vertical stubs come after it
    // and narrow to a point at the centre (20, 20): column 20 - i runs from row 0 to 20 - i, and
    // the lower stub mirrors this from row 40.
    QByteArrayList crossing{gradRect({0, 10, 40, 30}, kWhite, kBlack, 33)};
    for (int i = 0; i <= 10; ++i)
        crossing << line(20 - i, 0, 20 - i, 20 - i, grey(kTenths[i])) << line(20 + i, 0, 20 + i, 20 - i, grey(kTenths[i]));
    for (int i = 0; i <= 10; ++i)
        crossing << line(20 - i, 40, 20 - i, 20 + i, grey(kTenths[i]))
                 << line(20 + i, 40, 20 + i, 20 + i, grey(kTenths[i]));
    QTest::newRow("cross2 41x41") << QByteArray("cross2") << Box{0, 0, 40, 40} << crossing;

    // The largest square at the top-left corner; 255 / 9 in single
    // precision steps the greys.
    const int ninths[10] = {255, 226, 198, 169, 141, 113, 84, 56, 28, 0};
    // A box 60 wide and 40 high uses the square from 0 to 39, with its centre at 19 and a half
    // width of 39 / 4 = 9. Only the lower stub is drawn. Exact steps would give 170 and 85 for the
    // fourth and seventh greys; single precision truncates them to 169 and 84.
    QByteArrayList tee{gradRect({0, 9, 39, 30}, kWhite, kBlack, 33)};
    for (int i = 0; i <= 9; ++i)
        tee << line(19 - i, 39, 19 - i, 19 + i, grey(ninths[i])) << line(19 + i, 39, 19 + i, 19 + i, grey(ninths[i]));
    QTest::newRow("cross4 60x40") << QByteArray("cross4") << Box{0, 0, 59, 39} << tee;

    // A side of 4 gives a half width of 0, so each stub is its centre column drawn twice in white.
    QTest::newRow("cross2 side 4") << QByteArray("cross2") << Box{0, 0, 3, 3}
        << QByteArrayList{gradRect({0, 0, 3, 3}, kWhite, kBlack, 33), line(1, 0, 1, 1, kWhite),
                          line(1, 0, 1, 1, kWhite), line(1, 3, 1, 1, kWhite), line(1, 3, 1, 1, kWhite)};
    // In a tall box the width sets the square: 10 to 13 in both directions, with the rows from 14
    // to 40 left empty.
    QTest::newRow("cross4 tall") << QByteArray("cross4") << Box{10, 10, 13, 40}
        << QByteArrayList{gradRect({10, 10, 13, 13}, kWhite, kBlack, 33), line(11, 13, 11, 11, kWhite),
                          line(11, 13, 11, 11, kWhite)};
}

void TestProcSymDrawing::junctions()
{
    QFETCH(QByteArray, className);
    QFETCH(Box, box);
    QFETCH(QByteArrayList, expected);
    QCOMPARE(drawn(className.constData(), box, kWhiteToBlack), expected);
    // Direction and width are kept with the screen but change nothing.
    QCOMPARE(drawn(className.constData(), box, kWhiteToBlack + Props{{"direction", 99}, {"pipewidth", 3}}), expected);
}

void TestProcSymDrawing::valveSides_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<uint32_t>("direction");
    QTest::addColumn<QByteArrayList>("expected");
    const QByteArray s = kWhite, e = color(0xFF4D4D);
    const Box square{0, 0, 100, 100};
    // The coordinates are truncated fractions of the box, and the two rectangles overlap by a row
    // so that no gap opens between them: one ends at 33 and the other starts at 32.
    QTest::newRow("top") << square << 0u
        << QByteArrayList{gradRect({7, 0, 92, 33}, s, e, 32), gradRect({35, 32, 64, 75}, s, e, 32),
                          gradTriangle({0, 41, 50, 100}, s, e, 3), gradTriangle({50, 41, 100, 100}, s, e, 4)};
    // The mirror subtracts the truncated distance from the far edge: 75.25 becomes 75 and then 100
    // - 75 = 25, where mirroring the fraction first would give 24.75 and so 24.
    QTest::newRow("bottom") << square << 1u
        << QByteArrayList{gradRect({7, 67, 92, 100}, s, e, 32), gradRect({35, 25, 64, 68}, s, e, 32),
                          gradTriangle({0, 0, 50, 59}, s, e, 3), gradTriangle({50, 0, 100, 59}, s, e, 4)};
    // The sideways valves swap x and y of the upright ones and use other gradient and triangle
    // codes.
    QTest::newRow("left") << square << 2u
        << QByteArrayList{gradRect({0, 7, 33, 92}, s, e, 33), gradRect({32, 35, 75, 64}, s, e, 33),
                          gradTriangle({41, 0, 100, 50}, s, e, 2), gradTriangle({41, 50, 100, 100}, s, e, 1)};
    QTest::newRow("right") << square << 3u
        << QByteArrayList{gradRect({67, 7, 100, 92}, s, e, 33), gradRect({25, 35, 68, 64}, s, e, 33),
                          gradTriangle({0, 0, 59, 50}, s, e, 2), gradTriangle({0, 50, 59, 100}, s, e, 1)};
    // A 1200 x 2400 box away from the origin shows what 100 pixels truncate away: the left edge 7
    // is really 92 / 1200, or 7.67 per cent, and gives 10 + 92 = 102.
    QTest::newRow("exact fractions") << Box{10, 20, 1210, 2420} << 0u
        << QByteArrayList{gradRect({102, 20, 1118, 812}, s, e, 32), gradRect({438, 806, 786, 1826}, s, e, 32),
                          gradTriangle({10, 1016, 610, 2420}, s, e, 3),
                          gradTriangle({610, 1016, 1210, 2420}, s, e, 4)};
    QTest::newRow("direction 4") << square << 4u << QByteArrayList{};
    QTest::newRow("negative direction") << square << uint32_t(-1) << QByteArrayList{};
}

void TestProcSymDrawing::valveSides()
{
    QFETCH(Box, box);
    QFETCH(uint32_t, direction);
    QFETCH(QByteArrayList, expected);
    int result = 0;
    QCOMPARE(drawn("valve1", box,
                   Props{{"openstartcolor", 0xFFFFFF}, {"openendcolor", 0xFF4D4D}, {"direction", direction}}, &result),
             expected);
    // An unknown direction still answers 1; it only leaves the trace empty.
    QCOMPARE(result, 1);
}

// Three posts share the 300 pixels, so each cell is 100 wide with its centre at 60, 160 or 260.
// The calls are grouped by kind, not by post: all caps, then all shafts, then the edges and arcs.
// That is why each kind has a loop of its own.
void TestProcSymDrawing::guides()
{
    const uint32_t gold = 0x00D7FF;
    const QByteArray g = color(gold), up = color(0x123456), e = color(0x010203);
    const Props props{{"guidescolor", gold}, {"upcolor", 0x123456}, {"s_color", 0xFFFFFF},
                      {"e_color", 0x010203}, {"line_width", 3},     {"count", 3}};
    QByteArrayList expected{gradRect({10, 39, 310, 79}, kWhite, e, 33), styled(10, 219, 310, 219, 3, 0, g)};
    const int centres[3] = {60, 160, 260};
    for (int c : centres)
        expected << ellipse({c - 3, 20, c + 3, 26}, up, up);
    for (int c : centres)
        expected << rectangle({c - 3, 23, c + 3, 99}, up, up);
    for (int c : centres)
        expected << styled(c - 3, 23, c - 3, 99, 1, 0, e);
    for (int c : centres)
        expected << styled(c + 3, 23, c + 3, 99, 1, 0, e);
    for (int c : centres)
        expected << "gui_arc(" + numbers({c, 23, 3, 0, 180}) + "," + e + ",1)";
    expected << styled(10, 99, 310, 99, 3, 0, g);
    // The diagonals form a V in each cell, from the upper line down to the centre and back up. The
    // falling strokes come before the black line at row 180 and the rising ones after it, so the
    // black line covers the first set and is covered by the second.
    for (int c : centres)
        expected << styled(c - 50, 99, c, 219, 3, 0, g);
    expected << styled(10, 180, 310, 180, 3, 0, kBlack);
    for (int c : centres)
        expected << styled(c, 219, c + 50, 99, 3, 0, g);
    QCOMPARE(drawn("guides", {10, 20, 310, 219}, props), expected);
}

void TestProcSymDrawing::guidesWithoutPosts()
{
    const QByteArray g = color(0x00D7FF);
    const QByteArrayList plain{gradRect({10, 39, 310, 79}, kWhite, kBlack, 33), styled(10, 219, 310, 219, 3, 0, g),
                               styled(10, 99, 310, 99, 3, 0, g), styled(10, 180, 310, 180, 3, 0, kBlack)};
    // A count of 0x10000 has its low 16 bits clear and must draw like 0, as must a negative count.
    // What remains is the four calls that belong to no post.
    for (const uint32_t count : {0u, uint32_t(-3), 0x10000u}) {
        const Props props{{"guidescolor", 0x00D7FF}, {"s_color", 0xFFFFFF}, {"e_color", 0},
                          {"line_width", 3},         {"count", count}};
        QCOMPARE(drawn("guides", {10, 20, 310, 219}, props), plain);
    }
    // More posts than pixels: cells narrower than one pixel, every one
    // still drawn.
    const QByteArrayList crowded =
        drawn("guides", {0, 0, 9, 99}, {{"count", 20}, {"line_width", 0}});
    // Twenty cells in 9 pixels are 0.45 wide each. Counting the caps and arcs, one per post, shows
    // that no post is dropped when neighbours fall on the same column.
    QCOMPARE(only(crowded, "gui_ellipse").size(), 20);
    QCOMPARE(only(crowded, "gui_arc").size(), 20);
}

// Provides main() for this test program. The moc output is included after it because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestProcSymDrawing)
#include "tst_procsym_drawing.moc"
