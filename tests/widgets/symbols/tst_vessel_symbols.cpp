// The reactors, valves and pumps: shaded pieces on fixed fractions of the
// widget, checked call by call at the sizes whose numbers are known, and
// painted by their previews.
#include "symtest.h"

#include <QTest>

using namespace symtest;

namespace {


// Checks symbols assembled from gradient rectangles, triangles and ellipses. For the runtime
// class, drawn() returns the recorded drawing calls as text lines, which are compared in order
// with lines built by pieces() and polygon(), so the stacking order of the pieces is tested along
// with their boxes. Colours are given as words and appear in the lines as "#rrggbb". The last test
// renders the design-time widgets and samples single pixels, picked from the same piece
// coordinates.
const QByteArray kWhite = grey(255);

// The gradient calls of a piece list: 'r' rectangle, 't' triangle, 'e'
// ellipse, with their boxes and kinds, shaded between two colours.
struct Piece {
    char shape;
    // Handed on unchanged as the shading kind. For the rectangles here, 32 puts the start colour
    // on the centre column and the end colour on the left and right edges; 33 does the same with
    // the centre row and the top and bottom edges.
    int kind;
    Box box;
};

// One line for each piece, in list order, since later pieces paint over earlier ones. A letter
// other than 'r' or 't' is taken as an ellipse, so a mistyped shape shows up as a wrong
// expectation and not as an error.
QByteArrayList pieces(std::initializer_list<Piece> list, const QByteArray &start, const QByteArray &end)
{
    QByteArrayList out;
    for (const Piece &p : list)
        out << (p.shape == 'r' ? gradRect(p.box, start, end, p.kind)
                               : p.shape == 't' ? gradTriangle(p.box, start, end, p.kind)
                                                : gradEllipse(p.box, start, end, p.kind));
    return out;
}

} // namespace

class TestVesselSymbols : public SymbolTestCase
{
    Q_OBJECT
public:
    // These libraries supply the runtime classes that the tests draw by name, such as valve2 from
    // wp_valve2. A class added to the rows below needs its library in this list.
    TestVesselSymbols()
        : SymbolTestCase({"wp_reactor3", "wp_reactor5", "wp_valve2", "wp_valve3", "wp_valve4", "wp_pump1",
                          "wp_pump2", "wp_pump3", "wp_pump4"})
    {
    }

private slots:
    void reactorPieces_data();
    void reactorPieces();
    void reactorMissingColoursKeepTheirDefaults();
    void valvePieces_data();
    void valvePieces();
    void valveMovesWithItsBox();
    void pumpPieces_data();
    void pumpPieces();
    void pumpColoursAreApart();
    void previewsPaint_data();
    void previewsPaint();
};

void TestVesselSymbols::reactorPieces_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArrayList>("expected");
    // Colour words hold red in the lowest byte and blue in the third, so 0x0000FF is red, 0xFF0000
    // is blue and 0x00FFFF is yellow. Three different colours show which property reached which
    // piece.
    const QByteArray red = color(0x0000FF), blue = color(0xFF0000), side = color(0x00FFFF);
    QTest::newRow("reactor3 200 x 400") << QByteArray("reactor3") << Box{0, 0, 200, 400}
                                        << pieces({{'t', 1, {39, 0, 200, 60}},
                                                   {'r', 32, {50, 60, 189, 374}},
                                                   {'r', 32, {38, 374, 200, 400}},
                                                   {'r', 33, {13, 294, 50, 338}},
                                                   {'r', 33, {0, 285, 13, 348}}},
                                                  red, blue);
    // w = 99, h = 100: each fraction truncated on its own.
    QTest::newRow("reactor3 moved, odd width")
        << QByteArray("reactor3") << Box{10, 20, 109, 120}
        << pieces({{'t', 1, {29, 20, 109, 35}},
                   {'r', 32, {34, 35, 103, 113}},
                   {'r', 32, {28, 113, 109, 120}},
                   {'r', 33, {16, 93, 34, 104}},
                   {'r', 33, {10, 91, 16, 107}}},
                  red, blue);
    // Built in steps because the two side pieces are plain polygons drawn between the gradient
    // pieces: body first, then left and right side, then the two small blocks on top. Polygon
    // corners are x, y pairs. The first polygon colour stays black; the second comes from the
    // polygon colour property.
    QByteArrayList reactor5 = pieces({{'r', 33, {40, 50, 360, 200}}}, red, blue);
    reactor5 << polygon({0, 75, 0, 175, 40, 200, 40, 50}, grey(0), side)
             << polygon({400, 75, 400, 175, 360, 200, 360, 50}, grey(0), side)
             << pieces({{'r', 32, {89, 12, 163, 50}}, {'r', 32, {76, 0, 176, 14}}}, red, blue);
    QTest::newRow("reactor5 400 x 200") << QByteArray("reactor5") << Box{0, 0, 400, 200} << reactor5;
    // The same picture on an extent of 99 by 99, with each corner cut down on its own: 40 of 400
    // across gives 3960 / 400 = 9, and 50 of 200 down gives 4950 / 200 = 24. Rounding to nearest
    // would give 10 and 25.
    QByteArrayList small = pieces({{'r', 33, {9, 24, 89, 99}}}, red, blue);
    small << polygon({0, 37, 0, 86, 9, 99, 9, 24}, grey(0), side)
          << polygon({99, 37, 99, 86, 89, 99, 89, 24}, grey(0), side)
          << pieces({{'r', 32, {22, 5, 40, 24}}, {'r', 32, {18, 0, 43, 6}}}, red, blue);
    QTest::newRow("reactor5 99 x 99") << QByteArray("reactor5") << Box{0, 0, 99, 99} << small;
}

void TestVesselSymbols::reactorPieces()
{
    QFETCH(QByteArray, className);
    QFETCH(Box, box);
    QFETCH(QByteArrayList, expected);
    int result = 0;
    // The polygon colour is passed to both classes. The reactor3 rows contain no piece in that
    // colour, so they also show that a property the class does not draw with leaves its calls
    // unchanged.
    QCOMPARE(drawn(className, box,
                   {{"bodystartcolor", 0x0000FF}, {"bodyendcolor", 0xFF0000}, {"polygoncolor", 0x00FFFF}}, &result),
             expected);
    // A draw that has done its work returns 1.
    QCOMPARE(result, 1);
}

void TestVesselSymbols::reactorMissingColoursKeepTheirDefaults()
{
    // White to black, grey side pieces, whatever the shading colours are.
    const QByteArrayList lines = drawn("reactor5", {0, 0, 400, 200}, {{"bodyendcolor", 0x00FF00}});
    // Just the end colour was given, so the start colour must fall back to white. This shows that
    // each colour has its own default and that one being set does not affect the other.
    QCOMPARE(lines.at(0), gradRect({40, 50, 360, 200}, kWhite, color(0x00FF00), 33));
    // 102 is 0x66, the same grey as the #666666 that the design-time widget declares for its
    // polygon colour. The two defaults have to stay equal, or preview and runtime would differ for
    // an untouched symbol.
    QCOMPARE(lines.at(1), polygon({0, 75, 0, 175, 40, 200, 40, 50}, grey(0), grey(102)));
    QCOMPARE(drawn("reactor3", {0, 0, 200, 400}, {}).at(0), gradTriangle({39, 0, 200, 60}, kWhite, grey(0), 1));
}

void TestVesselSymbols::valvePieces_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArrayList>("expected");
    // The three bytes of each word differ, so swapped channels would show: 0x302010 is written as
    // "#102030" and 0x605040 as "#405060". valvePieces() relies on these two texts.
    const QByteArray start = color(0x302010), end = color(0x605040);
    QTest::newRow("valve2") << QByteArray("valve2")
                            << pieces({{'t', 3, {0, 0, 49, 99}}, {'t', 4, {49, 0, 99, 99}}, {'r', 33, {42, 14, 58, 82}}},
                                      start, end);
    QTest::newRow("valve3") << QByteArray("valve3")
                            << pieces({{'r', 32, {18, 9, 80, 19}},
                                       {'r', 32, {44, 19, 54, 87}},
                                       {'t', 3, {0, 74, 49, 99}},
                                       {'t', 4, {49, 74, 99, 99}},
                                       {'r', 33, {53, 34, 89, 39}},
                                       {'r', 32, {89, 27, 99, 45}}},
                                      start, end);
    QTest::newRow("valve4") << QByteArray("valve4")
                            << pieces({{'t', 2, {0, 0, 99, 49}}, {'t', 1, {0, 49, 99, 99}}, {'r', 32, {15, 41, 83, 57}}},
                                      start, end);
}

// Draws twice. The first call has both colours set and is compared in full; the second has none,
// and its first line must be the expected one with the two colour texts exchanged for the
// defaults. The exchange works on a copy, as replace() changes the array it is called on.
void TestVesselSymbols::valvePieces()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArrayList, expected);
    int result = 0;
    QCOMPARE(drawn(className, {0, 0, 99, 99}, {{"openstartcolor", 0x302010}, {"openendcolor", 0x605040}}, &result),
             expected);
    QCOMPARE(result, 1);
    // The defaults of missing colours: white to (77, 77, 255).
    QCOMPARE(drawn(className, {0, 0, 99, 99}, {}).first(),
             QByteArray(expected.first()).replace("#102030", "#ffffff").replace("#405060", "#4d4dff"));
}

void TestVesselSymbols::valveMovesWithItsBox()
{
    // Only w and h scale the picture.
    for (const char *className : {"valve2", "valve3", "valve4"}) {
        // The box at the origin serves as reference, so this test needs no piece coordinates of
        // its own and keeps working if the valves are redrawn.
        const QByteArrayList home = drawn(className, {0, 0, 99, 99}, {});
        // Also 99 by 99, moved by -20 and +300. The negative origin matters: the fraction has to
        // be truncated before the origin is added. The valve3 piece that starts at x = 18 must
        // land exactly on -2, whatever was cut off behind the 18.
        const QByteArrayList moved = drawn(className, {-20, 300, 79, 399}, {});
        // Checked before the loop, which uses the same index in both lists.
        QCOMPARE(moved.size(), home.size());
        for (int i = 0; i < home.size(); ++i) {
            // A line reads like "gui_gradrectangle([1,2,3,4],#...,#...,33)". Cutting behind the
            // bracket and splitting at commas puts x1, y1, x2 and y2 in fields 0 to 3; the colours
            // and the kind follow and are not compared.
            const QList<QByteArray> a = home.at(i).mid(home.at(i).indexOf('[') + 1).split(',');
            const QList<QByteArray> b = moved.at(i).mid(moved.at(i).indexOf('[') + 1).split(',');
            QCOMPARE(b.at(0).toInt(), a.at(0).toInt() - 20);
            QCOMPARE(b.at(1).toInt(), a.at(1).toInt() + 300);
            QCOMPARE(b.at(2).toInt(), a.at(2).toInt() - 20);
            // The last coordinate still carries the closing bracket, as in "99]", which toInt()
            // would refuse and turn into 0.
            QCOMPARE(b.at(3).chopped(1).toInt(), a.at(3).chopped(1).toInt() + 300);
        }
    }
}

void TestVesselSymbols::pumpPieces_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArrayList>("expected");
    const QByteArray full = color(0xA00000), open = color(0x00A000);
    // The inner mark is the last piece of each pump and has an end colour of its own. The list is
    // therefore built in one colour and the last line patched afterwards. The list is taken by
    // value, so the patch touches no other list; it finds its target because the start colour,
    // white, differs from the one replaced.
    const auto withMark = [&](QByteArrayList list) {
        list.last().replace(full, open);
        return list;
    };
    // At one pixel per grid unit every corner is its grid number.
    QTest::newRow("pump1 on its grid") << QByteArray("pump1") << Box{0, 0, 300, 350}
                                       << withMark(pieces({{'r', 32, {22, 21, 83, 160}},
                                                           {'t', 1, {39, 235, 217, 324}},
                                                           {'e', 0, {37, 91, 229, 268}},
                                                           {'e', 1, {40, 92, 228, 257}},
                                                           {'r', 32, {25, 324, 234, 350}},
                                                           {'r', 33, {64, 134, 174, 214}},
                                                           {'r', 33, {173, 149, 273, 202}},
                                                           {'r', 33, {271, 133, 300, 215}},
                                                           {'r', 32, {0, 0, 99, 22}},
                                                           {'r', 33, {77, 155, 160, 191}}},
                                                          kWhite, full));
    // Close to a mirror image of pump1 but not an exact one: the ellipse from 37 to 229 would
    // mirror to 71 to 263, yet it stands at 74 to 266. The numbers can't be worked out from the
    // other row.
    QTest::newRow("pump2 on its grid") << QByteArray("pump2") << Box{0, 0, 300, 350}
                                       << withMark(pieces({{'r', 32, {222, 21, 283, 160}},
                                                           {'t', 1, {76, 235, 254, 324}},
                                                           {'e', 0, {74, 91, 266, 268}},
                                                           {'e', 1, {77, 92, 265, 257}},
                                                           {'r', 32, {62, 324, 271, 350}},
                                                           {'r', 33, {128, 134, 238, 214}},
                                                           {'r', 33, {28, 149, 128, 202}},
                                                           {'r', 33, {0, 133, 29, 215}},
                                                           {'r', 32, {201, 0, 300, 22}},
                                                           {'r', 33, {141, 155, 224, 191}}},
                                                          kWhite, full));
    // pump3 and pump4 use a grid of 318 by 231, where pump1 and pump2 use 300 by 350. A box of the
    // wrong grid would scale every coordinate that is not zero.
    QTest::newRow("pump3 on its grid") << QByteArray("pump3") << Box{0, 0, 318, 231}
                                       << withMark(pieces({{'r', 33, {0, 6, 25, 93}},
                                                           {'t', 1, {102, 120, 252, 208}},
                                                           {'r', 33, {242, 64, 296, 121}},
                                                           {'e', 0, {89, 0, 259, 171}},
                                                           {'r', 33, {23, 24, 139, 76}},
                                                           {'e', 1, {97, 10, 247, 160}},
                                                           {'r', 32, {78, 207, 278, 226}},
                                                           {'r', 33, {295, 48, 318, 137}},
                                                           {'r', 33, {134, 64, 212, 108}},
                                                           {'r', 33, {150, 74, 201, 100}}},
                                                          kWhite, full));
    // Differs from pump3 in the order of its calls as well as in its sides: here the wide pipe
    // (181, 24)-(297, 76) comes before the first ellipse, in pump3 the corresponding one comes
    // after it. That decides which of the two is on top.
    QTest::newRow("pump4 on its grid") << QByteArray("pump4") << Box{0, 0, 318, 231}
                                       << withMark(pieces({{'r', 33, {0, 48, 23, 137}},
                                                           {'r', 33, {23, 64, 77, 121}},
                                                           {'t', 1, {66, 120, 216, 208}},
                                                           {'r', 33, {181, 24, 297, 76}},
                                                           {'e', 0, {53, 0, 223, 170}},
                                                           {'e', 1, {61, 10, 211, 160}},
                                                           {'r', 33, {293, 6, 318, 93}},
                                                           {'r', 32, {42, 207, 242, 226}},
                                                           {'r', 33, {97, 64, 175, 108}},
                                                           {'r', 33, {114, 74, 165, 100}}},
                                                          kWhite, full));
    // A widget of 100 pixels has its last pixel at 99, so the extent is 99. The first piece then
    // starts at 22 x 99 / 300 = 7.26, cut to 7, and at 21 x 99 / 350 = 5.94, cut to 5.
    QTest::newRow("pump1 100 x 100") << QByteArray("pump1") << Box{0, 0, 99, 99}
                                     << withMark(pieces({{'r', 32, {7, 5, 27, 45}},
                                                         {'t', 1, {12, 66, 71, 91}},
                                                         {'e', 0, {12, 25, 75, 75}},
                                                         {'e', 1, {13, 26, 75, 72}},
                                                         {'r', 32, {8, 91, 77, 99}},
                                                         {'r', 33, {21, 37, 57, 60}},
                                                         {'r', 33, {57, 42, 90, 57}},
                                                         {'r', 33, {89, 37, 99, 60}},
                                                         {'r', 32, {0, 0, 32, 6}},
                                                         {'r', 33, {25, 43, 52, 54}}},
                                                        kWhite, full));
    // The same extent on the other grid: the first piece ends at 25 x 99 / 318 = 7.78, cut to 7,
    // and at 93 x 99 / 231 = 39.86, cut to 39.
    QTest::newRow("pump3 100 x 100") << QByteArray("pump3") << Box{0, 0, 99, 99}
                                     << withMark(pieces({{'r', 33, {0, 2, 7, 39}},
                                                         {'t', 1, {31, 51, 78, 89}},
                                                         {'r', 33, {75, 27, 92, 51}},
                                                         {'e', 0, {27, 0, 80, 73}},
                                                         {'r', 33, {7, 10, 43, 32}},
                                                         {'e', 1, {30, 4, 76, 68}},
                                                         {'r', 32, {24, 88, 86, 96}},
                                                         {'r', 33, {91, 20, 99, 58}},
                                                         {'r', 33, {41, 27, 66, 46}},
                                                         {'r', 33, {46, 31, 62, 42}}},
                                                        kWhite, full));
}

void TestVesselSymbols::pumpPieces()
{
    QFETCH(QByteArray, className);
    QFETCH(Box, box);
    QFETCH(QByteArrayList, expected);
    int result = 0;
    QCOMPARE(drawn(className, box, {{"opencolor", 0x00A000}, {"fullcolor", 0xA00000}}, &result), expected);
    QCOMPARE(result, 1);
}

void TestVesselSymbols::pumpColoursAreApart()
{
    // "opencolor" shades only the inner mark, "fullcolor" every other
    // piece; white starts all ten. Missing, they are blue and black.
    for (const char *className : {"pump1", "pump2", "pump3", "pump4"}) {
        const QByteArrayList lines = drawn(className, {0, 0, 150, 120}, {});
        // Fixes the number of pieces, so that index 9 below is surely the last one, the mark.
        QCOMPARE(lines.size(), 10);
        // Start and end colour are looked for together with the commas around them, which ties
        // them to their order in the line. The default of the mark is the word 0xFF0000, blue;
        // that of the other nine is black.
        for (int i = 0; i < 10; ++i)
            QVERIFY(lines.at(i).contains(kWhite + "," + (i == 9 ? color(0xFF0000) : grey(0)) + ","));
    }
}

void TestVesselSymbols::previewsPaint_data()
{
    QTest::addColumn<QString>("library");
    // One pixel more than the box each way: a widget 201 wide has its right corner at 200. With
    // these sizes the reactors and pump1 paint at one pixel per grid unit, so the sample points
    // can be read off the piece lists above.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("startPoint");   // a centre line of a piece: the start colour
    QTest::addColumn<QPoint>("endPoint");     // an edge of a piece: the end colour
    // Must keep the background. For valve2 the point (20, 5) lies inside the box of the left
    // triangle, so it also shows that the triangle does not fill its whole box. For reactor5 the
    // point (300, 20) is above the body and to the right of the blocks on top.
    QTest::addColumn<QPoint>("outside");      // no piece
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("end");
    const QColor white(255, 255, 255), black(0, 0, 0);
    // reactor3: the main block (50, 60)-(189, 374), kind 32: centre column
    // 119, walls 50 and 189 (grid 201 x 401).
    QTest::newRow("reactor3") << "wp_reactor3" << QSize(201, 401) << QPoint(119, 200) << QPoint(50, 200)
                              << QPoint(5, 100) << white << black;
    // reactor5: side piece filled grey.
    QTest::newRow("reactor5") << "wp_reactor5" << QSize(401, 201) << QPoint(200, 125) << QPoint(200, 50)
                              << QPoint(300, 20) << white << black;
    // valve2: the bar (42, 14)-(58, 82), kind 33: centre row 48.
    QTest::newRow("valve2") << "wp_valve2" << QSize(100, 100) << QPoint(50, 48) << QPoint(50, 14) << QPoint(20, 5)
                            << white << QColor(77, 77, 255);
    // pump1: the base plate (25, 324)-(234, 350), kind 32: centre column
    // 129.
    QTest::newRow("pump1") << "wp_pump1" << QSize(301, 351) << QPoint(129, 340) << QPoint(25, 340)
                           << QPoint(290, 300) << white << black;
}

void TestVesselSymbols::previewsPaint()
{
    QFETCH(QString, library);
    QFETCH(QSize, size);
    QFETCH(QPoint, startPoint);
    QFETCH(QPoint, endPoint);
    QFETCH(QPoint, outside);
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    // The preview has to paint into the widget here; calls forwarded to the runtime core would
    // leave the image without the pieces.
    guibridge_force_host(0);
    auto widget = create(library, size);
    QVERIFY(widget);
    const QImage image = render(widget.get());
    // Exact equality is possible because the points lie on the centre line and on the edge, where
    // the shading has exactly its start or end colour; a point between them would depend on
    // truncation.
    QCOMPARE(QColor(image.pixel(startPoint)), start);
    QCOMPARE(QColor(image.pixel(endPoint)), end);
    // Magenta is the background of the rendered image. None of the shadings in these rows produces
    // it, so a stray piece can't be mistaken for background.
    QCOMPARE(image.pixel(outside), qRgb(255, 0, 255));
}

QTEST_MAIN(TestVesselSymbols)
#include "tst_vessel_symbols.moc"
