// The switches' drawings: driven as the runtime core draws an instance
// carrying the design-time widget's own properties (checked in the core's
// drawing trace at the points of each drawing's grid or fractions), the
// previews, which must ask for the very same primitives, and a few pixels
// of previews painted into images.
#include "switchtest.h"

#include <QTest>

using namespace wptest;
using namespace switchtest;

namespace {

// Corners are inclusive, so a 60x60 drawing is {0, 0, 59, 59}. Nothing here sorts them: several
// rows pass x1 > x2 or y1 > y2 on purpose, and the expected lines then keep that reversed order.
struct Corners {
    int x1, y1, x2, y2;
};

// Colours of the defaults.
enum : unsigned {
    Black = 0x000000,
    White = 0xFFFFFF,
    // The trace rows use these words as 0xRRGGBB, while the pixel rows write the same colours in
    // decimal: 0xD2597D is QColor(210, 89, 125). A changed default has to be changed in both
    // places.
    BevelBack = 0xD2597D,
    // In state 0 this colour is on the left and top bands and Shadow2 on the right and bottom
    // ones, which makes the face look raised. State 1 swaps the two.
    Shadow1 = 0xF3D3DD,
    Shadow2 = 0x77203A,
    Press = 0xFFFF00,
    Release = 0x00FF00,
};

// The bevel face of the press-and-release and plain bevel switches with
// shadow width 6: the two rectangles and the bands L, T, R, B.
QByteArrayList bevelFace(const Corners &c, int state)
{
    // Any state other than 0 yields the sunken face here, but callers pass only 0 and 1. Other
    // states draw no bevel at all and are checked by otherStatesDrawTheRest.
    const unsigned light = state == 0 ? Shadow1 : Shadow2;
    const unsigned dark = state == 0 ? Shadow2 : Shadow1;
    const int x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    // The order of the six entries matters, because exact rows compare the whole trace line by
    // line. For 60x60 the inner rectangle runs from 6 to 53, and the left band is (0,0), (6,6),
    // (6,53), (0,59), so neighbouring bands share their slanted edge.
    return {solid(x1, y1, x2, y2, BevelBack),
            solid(x1 + 6, y1 + 6, x2 - 6, y2 - 6, BevelBack),
            polygon({{x1, y1}, {x1 + 6, y1 + 6}, {x1 + 6, y2 - 6}, {x1, y2}}, light, light),
            polygon({{x1, y1}, {x1 + 6, y1 + 6}, {x2 - 6, y1 + 6}, {x2, y1}}, light, light),
            polygon({{x2 - 6, y1 + 6}, {x2, y1}, {x2, y2}, {x2 - 6, y2 - 6}}, dark, dark),
            polygon({{x2, y2}, {x2 - 6, y2 - 6}, {x1 + 6, y2 - 6}, {x1, y2}}, dark, dark)};
}

// Tells whether a state can be given to the member. For the two it excludes, drawn() ignores its
// state argument, and the preview test makes rows for state 0 only, since state 1 would repeat the
// same picture.
bool hasDirection(int member)
{
    return member != 8 && member != 9;
}

// The trace of one draw of an instance of the member with the widget's
// defaults, the given corners and state, and extra 32-bit properties.
QByteArrayList drawn(int member, const Corners &c, int state, const QList<QPair<QByteArray, unsigned>> &extra = {})
{
    // The design-time widget serves only as the source of the property values, so it is created
    // without a size. The geometry of the drawing comes from the corners given to instanceLike.
    auto widget = create(library(member));
    if (!widget)
        return {"no widget"};
    hmi_widget_t *w = instanceLike(widget.get(), className(member).constData(), c.x1, c.y1, c.x2, c.y2);
    if (!w)
        return {"no class"};
    // Set after instanceLike, so that the state asked for replaces any value copied from the
    // widget under the same name. The extra properties follow for the same reason, and they may
    // also be names that the widget does not have.
    if (hasDirection(member))
        zq_widget_set_ulong(w, "direction", static_cast<uint32_t>(state));
    for (const auto &p : extra)
        zq_widget_set_ulong(w, p.first.constData(), p.second);
    zq_widget_create(w);
    // Cleared after the creation and right before the draw, so that the lines hold what this one
    // draw records and nothing from the setup.
    zq_trace_clear();
    const int result = zq_widget_draw(w, nullptr);
    QByteArrayList lines = trace();
    // A result other than 1 becomes an additional first line. An exact comparison then fails and
    // shows the number, without this helper needing a way to report errors of its own.
    if (result != 1)
        lines.prepend("draw returned " + QByteArray::number(result));
    zq_widget_free(w);
    return lines;
}

// True when needles appear in haystack in their order.
bool inOrder(const QByteArrayList &haystack, const QByteArrayList &needles, QByteArray *missing)
{
    // The position only moves forward and is not reset between needles. Taking the earliest match
    // leaves the longest rest of the trace for the needles that follow, so an order that exists is
    // found without trying alternatives.
    int at = 0;
    for (const QByteArray &n : needles) {
        while (at < haystack.size() && haystack.at(at) != n)
            ++at;
        // The needle reported is the first one not found after its predecessors. It may still
        // stand earlier in the trace, which means that the order is wrong and not that the line
        // was never drawn.
        if (at == haystack.size()) {
            *missing = n;
            return false;
        }
        // Steps past the match, so that two equal needles need two separate lines. The row
        // "Switch2 reversed corners" lists solid(65, 55, 55, 37) twice; without this step a single
        // bar would satisfy both.
        ++at;
    }
    return true;
}

} // namespace
// Needed for addColumn<Corners> and QFETCH, which carry values through Qt's meta-type system. The
// macro specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Corners)

class TestSwitchDrawing : public switchtest::SwitchTestCase
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the one ending in _data fills a table, then its partner
    // runs once for every row. The inherited init and cleanup run around each row, so each starts
    // with cleared core records and with drawing forwarded to the core.
    void drawsTheShapes_data();
    void drawsTheShapes();
    void otherStatesDrawTheRest_data();
    void otherStatesDrawTheRest();
    void switch13BezelFromHiddenProperties();
    void previewAsksForTheRuntimePicture_data();
    void previewAsksForTheRuntimePicture();
    void previewPixels_data();
    void previewPixels();
    void extremeCornersAndValues();
};

void TestSwitchDrawing::drawsTheShapes_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<Corners>("corners");
    QTest::addColumn<int>("state");
    // True compares the complete trace, including the number of lines. False only asks that the
    // expected lines occur in their order, for rows that look at the points of some shapes and
    // leave the rest to an exact row.
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QByteArrayList>("expected");

    // The third rectangle is 101 by 51 and starts at (10, 20), so its extents are the round
    // numbers 100 and 50, and a drawing that forgot to add its origin would miss the expected
    // points.
    const Corners c60{0, 0, 59, 59}, c100x50{0, 0, 99, 49}, wide{10, 20, 110, 70};

    // Switch1: the outer bevel always raised, the button raised or pressed.
    const QByteArrayList switch1Outer{
        solid(0, 0, 59, 59, BevelBack), solid(6, 6, 53, 53, BevelBack), solid(19, 19, 40, 40, 0x0098D9),
        solid(22, 22, 37, 37, 0x0098D9),
        polygon({{0, 0}, {6, 6}, {6, 53}, {0, 59}}, Shadow1, Shadow1),
        polygon({{0, 0}, {6, 6}, {53, 6}, {59, 0}}, Shadow1, Shadow1),
        polygon({{53, 6}, {59, 0}, {59, 59}, {53, 53}}, Shadow2, Shadow2),
        polygon({{59, 59}, {53, 53}, {6, 53}, {0, 59}}, Shadow2, Shadow2)};
    // Only the colours are parameters, because pressing swaps light and dark while the points
    // stay. The bands are 3 wide, from the button's edges 19 and 40 to its face at 22 and 37.
    const auto switch1Button = [](unsigned light, unsigned dark) {
        return QByteArrayList{polygon({{19, 19}, {22, 22}, {22, 37}, {19, 40}}, light, light),
                              polygon({{19, 19}, {22, 22}, {37, 22}, {40, 19}}, light, light),
                              polygon({{37, 22}, {40, 19}, {40, 40}, {37, 37}}, dark, dark),
                              polygon({{40, 40}, {37, 37}, {22, 37}, {19, 40}}, dark, dark)};
    };
    QTest::newRow("Switch1 60x60 raised") << 1 << c60 << 0 << true
                                          << switch1Outer + switch1Button(0x6FD3FF, 0x00405B);
    // Uses the same outer list as the raised row, which proves that the state reaches the button
    // bands but not the outer bevel.
    QTest::newRow("Switch1 60x60 pressed") << 1 << c60 << 1 << true
                                           << switch1Outer + switch1Button(0x00405B, 0x6FD3FF);
    // The button's edges fit a third of the extent, cut to a whole number. For 60x60, 59 / 3 = 19
    // gives 19 and 59 - 19 = 40; here 9 / 3 = 3 gives 3 and 6 across, and 6 / 3 = 2 gives 2 and 4
    // down.
    QTest::newRow("Switch1 10x7 button") << 1 << Corners{0, 0, 9, 6} << 0 << false
                                         << QByteArrayList{solid(3, 2, 6, 4, 0x0098D9)};
    // The 60x60 case moved by (-30, -20): the button corner 19, 19 becomes -11, -1 and 40, 40
    // becomes 10, 20. Fractions have to be taken of the extent and not of the coordinates, or
    // negative corners would round differently.
    QTest::newRow("Switch1 negative corners") << 1 << Corners{-30, -20, 29, 39} << 0 << false
                                              << QByteArrayList{solid(-30, -20, 29, 39, BevelBack),
                                                                solid(-11, -1, 10, 20, 0x0098D9)};

    // The plain bevel switches.
    const QByteArray plus1 = line(21, 29, 38, 29, 5, Black), plus2 = line(29, 21, 29, 38, 5, Black);
    QTest::newRow("Switch4 60x60") << 4 << c60 << 0 << true << bevelFace(c60, 0);
    QTest::newRow("Switch4 sunken") << 4 << c60 << 1 << true << bevelFace(c60, 1);
    // The bar ends fit a third of the face inside the bevel. The face runs from 6 to 53, 47 / 3 =
    // 15, so the bars go from 6 + 15 = 21 to 53 - 15 = 38, both through the centre 29.
    QTest::newRow("Switch11 60x60") << 11 << c60 << 0 << true << bevelFace(c60, 0) + QByteArrayList{plus1, plus2};
    QTest::newRow("Switch11 sunken") << 11 << c60 << 1 << true << bevelFace(c60, 1) + QByteArrayList{plus1, plus2};
    QTest::newRow("Switch12 60x60") << 12 << c60 << 0 << true << bevelFace(c60, 0) + QByteArrayList{plus1};
    // With 10 columns the two bevels overlap: the face would run from 6 to 3. A third of -3 is -1,
    // so the bar starts at 5 and ends at 4. The reversed line is expected as it is, without
    // swapping its ends.
    QTest::newRow("Switch11 10 wide: reversed bar ends") << 11 << Corners{0, 0, 9, 20} << 0 << false
                                                         << QByteArrayList{line(5, 10, 4, 10, 5, Black)};

    // The press-and-release switches: the symbol in the release colour in
    // state 0 and in the press colour in state 1.
    QTest::newRow("Switch2 100x50") << 2 << c100x50 << 0 << true
                                    << bevelFace(c100x50, 0) + QByteArrayList{solid(35, 15, 44, 33, Release),
                                                                              solid(54, 15, 63, 33, Release)};
    QTest::newRow("Switch2 pressed") << 2 << c100x50 << 1 << true
                                     << bevelFace(c100x50, 1) + QByteArrayList{solid(35, 15, 44, 33, Press),
                                                                               solid(54, 15, 63, 33, Press)};
    // The bars start 5 pixels to either side of the centre, are a tenth of the width wide and
    // reach a fifth of the height up and down. From the centre (60, 45) that gives 45 to 55 and 65
    // to 75 across, and 35 to 55 down.
    QTest::newRow("Switch2 at (10, 20)") << 2 << wide << 1 << true
                                         << bevelFace(wide, 1) + QByteArrayList{solid(45, 35, 55, 55, Press),
                                                                                solid(65, 35, 75, 55, Press)};
    // The extents are -100 and -49. The left bar runs from 55 + 10 = 65 to 55 and the right one
    // from 65 to 65 - 10 = 55, so both are the same rectangle. Down, -49 / 2 is cut toward zero to
    // -24, which puts the centre at 46 and the ends at 55 and 37.
    QTest::newRow("Switch2 reversed corners") << 2 << Corners{110, 70, 10, 21} << 0 << false
                                              << QByteArrayList{solid(65, 55, 55, 37, Release),
                                                                solid(65, 55, 55, 37, Release)};
    // A tenth of 9 is 0, so each bar is one column wide. The fixed distance of 5 from the centre 4
    // puts them at -1, outside the corners, and at 9; the drawing does not clip them.
    QTest::newRow("Switch2 10x10: bars beside the centre") << 2 << Corners{0, 0, 9, 9} << 0 << false
                                                           << QByteArrayList{solid(-1, 3, -1, 5, Release),
                                                                             solid(9, 3, 9, 5, Release)};
    QTest::newRow("Switch3 100x50")
        << 3 << c100x50 << 0 << true
        << bevelFace(c100x50, 0) + QByteArrayList{polygon({{49, 12}, {24, 24}, {73, 24}}, Release, Release),
                                                  solid(49, 24, 63, 37, Release), solid(35, 24, 49, 37, Release)};
    QTest::newRow("Switch3 at (10, 20)")
        << 3 << wide << 0 << false
        << QByteArrayList{polygon({{60, 32}, {35, 45}, {85, 45}}, Release, Release), solid(60, 45, 74, 58, Release),
                          solid(46, 45, 60, 58, Release)};
    // The shaft consists of two halves that share the centre column and reach a seventh of the
    // width outward, 99 / 7 = 14 in the 100x50 row. Here 6 / 7 = 0, so both halves shrink to
    // column 3 but are still drawn as two rectangles.
    QTest::newRow("Switch3 narrow: one shaft column")
        << 3 << Corners{0, 0, 6, 40} << 0 << false
        << QByteArrayList{solid(3, 20, 3, 30, Release), solid(3, 20, 3, 30, Release)};

    // The arrow bevel switches.
    QTest::newRow("Switch5 100x50")
        << 5 << c100x50 << 0 << true
        << bevelFace(c100x50, 0) + QByteArrayList{polygon({{49, 36}, {24, 24}, {73, 24}}, Release, Release),
                                                  solid(49, 13, 63, 24, Release), solid(35, 13, 49, 24, Release)};
    // The sideways arrows split their shaft along the centre row instead of the centre column: 49
    // / 7 = 7 rows above and below row 24. Switch7 has the same parts with the head on the right.
    QTest::newRow("Switch6 100x50")
        << 6 << c100x50 << 0 << true
        << bevelFace(c100x50, 0) + QByteArrayList{polygon({{24, 24}, {49, 12}, {49, 36}}, Release, Release),
                                                  solid(49, 17, 74, 24, Release), solid(49, 24, 74, 31, Release)};
    QTest::newRow("Switch7 100x50")
        << 7 << c100x50 << 0 << true
        << bevelFace(c100x50, 0) + QByteArrayList{polygon({{73, 24}, {49, 12}, {49, 36}}, Release, Release),
                                                  solid(24, 17, 49, 24, Release), solid(24, 24, 49, 31, Release)};
    // State 1 has to change two things together, the symbol's colour to Press and the bevel to
    // sunken, so the exact row checks both in one trace.
    QTest::newRow("Switch5 pressed at (10, 20)")
        << 5 << wide << 1 << true
        << bevelFace(wide, 1) + QByteArrayList{polygon({{60, 57}, {35, 45}, {85, 45}}, Press, Press),
                                               solid(60, 33, 74, 45, Press), solid(46, 33, 60, 45, Press)};
    QTest::newRow("Switch6 pressed at (10, 20)")
        << 6 << wide << 1 << false
        << QByteArrayList{polygon({{35, 45}, {60, 32}, {60, 57}}, Press, Press), solid(60, 38, 85, 45, Press),
                          solid(60, 45, 85, 52, Press)};
    QTest::newRow("Switch7 pressed at (10, 20)")
        << 7 << wide << 1 << false
        << QByteArrayList{polygon({{85, 45}, {60, 32}, {60, 57}}, Press, Press), solid(35, 38, 60, 45, Press),
                          solid(35, 45, 60, 52, Press)};

    // The round arrow buttons.
    const Corners c150x100{0, 0, 149, 99};
    // The darker ellipse comes first because the face is painted over it and leaves only its lower
    // right edge as a shadow. The shift fits a sixteenth of the extents: 149 / 16 = 9 and 99 / 16
    // = 6, so the face ends at 140 and 93.
    const QByteArrayList roundFace{ellipse(9, 6, 149, 99, Black, 0x666666), ellipse(0, 0, 140, 93, Black, 0xC0C0C0)};
    QTest::newRow("Switch8 150x100")
        << 8 << c150x100 << 0 << true
        << roundFace + QByteArrayList{polygon({{35, 46}, {70, 23}, {70, 69}}, Press, Press),
                                      solid(70, 40, 105, 46, Press), solid(70, 46, 105, 52, Press)};
    // The mirror image of Switch8 about the face's centre column 70: the tip moves from 35 to 105
    // and the shaft from 70..105 to 35..70.
    QTest::newRow("Switch9 150x100")
        << 9 << c150x100 << 0 << true
        << roundFace + QByteArrayList{polygon({{105, 46}, {70, 23}, {70, 69}}, Press, Press),
                                      solid(35, 40, 70, 46, Press), solid(35, 46, 70, 52, Press)};
    // 14 / 16 = 0, so the shadow is not shifted and lies exactly under the face. Both ellipses are
    // still expected, as are both halves of a shaft that is only row 7 high.
    QTest::newRow("Switch8 small: no shadow, flat shaft")
        << 8 << Corners{0, 0, 14, 14} << 0 << false
        << QByteArrayList{ellipse(0, 0, 14, 14, Black, 0x666666), ellipse(0, 0, 14, 14, Black, 0xC0C0C0),
                          solid(7, 7, 10, 7, Press), solid(7, 7, 10, 7, Press)};

    // Switch10.
    QTest::newRow("Switch10 100x200") << 10 << Corners{0, 0, 99, 199} << 0 << true
                                      << QByteArrayList{rect(0, 0, 99, 199, Black, 0x7F7F7F),
                                                        rect(12, 24, 87, 175, Black, 0xC0C0C0),
                                                        gradEllipse(18, 37, 81, 162, White, Black, 1),
                                                        gradEllipse(24, 49, 75, 150, 0x00886F, 0x008808, 1),
                                                        line(0, 0, 12, 24, 1, Black),
                                                        line(87, 24, 99, 0, 1, Black),
                                                        line(0, 199, 12, 175, 1, Black),
                                                        line(87, 175, 99, 199, 1, Black)};
    // The insets fit fractions of the extents 100 and 50, cut to whole numbers: an eighth is 12
    // and 6 for the inner frame, three sixteenths are 18 and 9 for the bezel, a quarter is 25 and
    // 12 for the disc. The bezel therefore starts at 10 + 18 = 28 and 20 + 9 = 29.
    QTest::newRow("Switch10 at (10, 20)") << 10 << wide << 1 << true
                                          << QByteArrayList{rect(10, 20, 110, 70, Black, 0x7F7F7F),
                                                            rect(22, 26, 98, 64, Black, 0xC0C0C0),
                                                            gradEllipse(28, 29, 92, 61, White, Black, 1),
                                                            gradEllipse(35, 32, 85, 58, 0x00FF00, 0x008800, 1),
                                                            line(10, 20, 22, 26, 1, Black),
                                                            line(98, 26, 110, 20, 1, Black),
                                                            line(10, 70, 22, 64, 1, Black),
                                                            line(98, 64, 110, 70, 1, Black)};
    // A negative extent turns the insets around: 110 - 12 = 98 is the first x of the inner frame
    // and 10 + 12 = 22 the second. The shapes stay reversed in the trace.
    QTest::newRow("Switch10 reversed corners")
        << 10 << Corners{110, 70, 10, 20} << 1 << false
        << QByteArrayList{rect(98, 64, 22, 26, Black, 0xC0C0C0), gradEllipse(92, 61, 28, 29, White, Black, 1),
                          gradEllipse(85, 58, 35, 32, 0x00FF00, 0x008800, 1)};
    // An eighth of 6 is 0, so the inner frame covers the outer one and the corner lines become
    // points. Three sixteenths and a quarter both give 1, so bezel and disc share the same box.
    QTest::newRow("Switch10 7x7") << 10 << Corners{0, 0, 6, 6} << 0 << false
                                  << QByteArrayList{rect(0, 0, 6, 6, Black, 0xC0C0C0),
                                                    gradEllipse(1, 1, 5, 5, White, Black, 1),
                                                    gradEllipse(1, 1, 5, 5, 0x00886F, 0x008808, 1),
                                                    line(0, 0, 0, 0, 1, Black)};

    // Switch13.
    QTest::newRow("Switch13 100x50 up") << 13 << c100x50 << 1 << true
                                        << QByteArrayList{rect(0, 0, 99, 49, Black, 0xC0C0C0),
                                                          gradRect(9, 4, 86, 37, White, Black, 42),
                                                          gradEllipse(16, 8, 79, 35, White, Black, 1),
                                                          ellipse(22, 11, 73, 32, Black, Black),
                                                          line(0, 0, 0, 49, 1, White),
                                                          line(0, 0, 99, 0, 1, White),
                                                          ellipse(28, 12, 69, 30, Black, 0xFF0000),
                                                          ellipse(19, 0, 76, 28, Black, 0xFF0000),
                                                          ellipse(36, 2, 48, 5, White, White)};
    // In state 0 the large lever ellipse sits low, from 37 to 65 in a drawing that spans 20 to 70,
    // whereas in state 1 it starts at the top edge. The colour changes from 0xFF0000 to 0x00FF00
    // with it.
    QTest::newRow("Switch13 at (10, 20) down") << 13 << wide << 0 << false
                                               << QByteArrayList{gradRect(20, 25, 97, 57, White, Black, 42),
                                                                 gradEllipse(27, 28, 90, 55, White, Black, 1),
                                                                 ellipse(32, 31, 84, 52, Black, Black),
                                                                 ellipse(38, 32, 80, 51, Black, 0x00FF00),
                                                                 ellipse(30, 37, 87, 65, Black, 0x00FF00),
                                                                 ellipse(47, 41, 58, 44, White, White)};

    // Switch14: 41 x 401 puts every point on its grid number.
    QTest::newRow("Switch14 on its grid") << 14 << Corners{0, 0, 40, 400} << 1 << true
                                          << QByteArrayList{
                                                 rect(0, 0, 40, 400, Black, 0xE6E6FA),
                                                 line(0, 0, 0, 400, 1, White),
                                                 line(0, 0, 40, 0, 1, White),
                                                 rect(4, 20, 36, 380, Black, White),
                                                 rect(8, 30, 32, 200, Black, 0xC0C0C0),
                                                 rect(10, 40, 30, 190, Black, 0xFF0000),
                                                 rect(14, 237, 34, 367, Black, 0x7F7F7F),
                                                 polygon({{8, 207}, {3, 377}, {26, 377}, {32, 207}}, Black, 0xE6E6FA),
                                                 polygon({{12, 217}, {6, 367}, {24, 367}, {30, 217}}, Black, 0x00FF00)};
    // Grid points scale by extent over grid size, cut to whole numbers, then the origin is added:
    // (4, 20) on the 40 by 400 grid gives 10 + 4 * 100 / 40 = 20 and 20 + 20 * 50 / 400 = 22.
    // State 0 also mirrors the halves, so the flat one is now the lower.
    QTest::newRow("Switch14 at (10, 20) down")
        << 14 << wide << 0 << true
        << QByteArrayList{rect(10, 20, 110, 70, Black, 0xE6E6FA),
                          line(10, 20, 10, 70, 1, White),
                          line(10, 20, 110, 20, 1, White),
                          rect(20, 22, 100, 67, Black, White),
                          rect(30, 45, 90, 66, Black, 0xC0C0C0),
                          rect(35, 46, 85, 65, Black, 0x00FF00),
                          rect(45, 26, 95, 43, Black, 0x7F7F7F),
                          polygon({{17, 23}, {75, 23}, {90, 44}, {30, 44}}, Black, 0xE6E6FA),
                          polygon({{25, 24}, {70, 24}, {85, 43}, {40, 43}}, Black, 0xFF0000)};

    // Switch15: 221 x 331 puts every point on its grid number.
    const QByteArrayList switch15Panel{rect(0, 0, 200, 300, Black, 0xE6E6FA), line(0, 0, 0, 300, 1, White),
                                       line(0, 0, 200, 0, 1, White), rect(76, 27, 121, 257, Black, Black)};
    // The panel fills only 200 by 300 of the 220 by 330 grid. The lowered handle reaches past it
    // to (220, 330), so the drawing needs the full corners even though its background is smaller.
    QTest::newRow("Switch15 on its grid, down")
        << 15 << Corners{0, 0, 220, 330} << 0 << true
        << switch15Panel + QByteArrayList{polygon({{76, 183}, {113, 299}, {135, 299}, {110, 183}}, Black, 0x7F7F7F),
                                          polygon({{70, 219}, {95, 299}, {107, 299}, {70, 178}}, Black, White),
                                          gradRect(19, 290, 220, 330, 0xC0FFFF, 0x009300, 42)};
    // The raised lever lists its white side before the grey one, the opposite of the lowered
    // lever. The exact comparison holds the drawing to that order, which decides what covers what.
    QTest::newRow("Switch15 on its grid, up")
        << 15 << Corners{0, 0, 220, 330} << 1 << true
        << switch15Panel + QByteArrayList{polygon({{106, 33}, {81, 113}, {81, 152}, {116, 34}}, Black, White),
                                          polygon({{84, 138}, {116, 34}, {136, 51}, {111, 138}}, Black, 0x7F7F7F),
                                          gradRect(0, 24, 200, 63, 0xC0FFFF, 0x009300, 42)};
    // The extents 110 and 165 are half the grid, so an expected number is the grid number halved,
    // cut, and moved by (10, 20): (113, 299) becomes (56 + 10, 149 + 20) = (66, 169).
    const Corners switch15At{10, 20, 120, 185};
    QTest::newRow("Switch15 at (10, 20) down")
        << 15 << switch15At << 0 << true
        << QByteArrayList{rect(10, 20, 110, 170, Black, 0xE6E6FA),
                          line(10, 20, 10, 170, 1, White),
                          line(10, 20, 110, 20, 1, White),
                          rect(48, 33, 70, 148, Black, Black),
                          polygon({{48, 111}, {66, 169}, {77, 169}, {65, 111}}, Black, 0x7F7F7F),
                          polygon({{45, 129}, {57, 169}, {63, 169}, {45, 109}}, Black, White),
                          gradRect(19, 165, 120, 185, 0xC0FFFF, 0x009300, 42)};
    QTest::newRow("Switch15 at (10, 20) up")
        << 15 << switch15At << 1 << false
        << QByteArrayList{polygon({{63, 36}, {50, 76}, {50, 96}, {68, 37}}, Black, White),
                          polygon({{52, 89}, {68, 37}, {78, 45}, {65, 89}}, Black, 0x7F7F7F),
                          gradRect(10, 32, 110, 51, 0xC0FFFF, 0x009300, 42)};

    // Switch16: 201 x 401 puts every point on its grid number.
    QTest::newRow("Switch16 on its grid, upper lamp lit")
        << 16 << Corners{0, 0, 200, 400} << 0 << true
        << QByteArrayList{rect(0, 0, 200, 400, Black, 0xC0C0C0),
                          line(0, 0, 0, 400, 2, White),
                          line(0, 0, 200, 0, 2, White),
                          rect(33, 21, 169, 60, Black, 0xC0C0C0),
                          line(170, 22, 170, 61, 1, White),
                          line(34, 61, 170, 61, 1, White),
                          text(33, 21, 169, 60, "OFF", Black),
                          rect(33, 214, 169, 253, Black, 0xC0C0C0),
                          line(170, 215, 170, 254, 1, White),
                          line(34, 254, 170, 254, 1, White),
                          text(33, 214, 169, 253, "ON", Black),
                          ellipse(54, 82, 154, 182, Black, 0x009300),
                          ellipse(61, 89, 161, 189, Black, 0x00FF00),
                          ellipse(55, 265, 155, 365, Black, 0xA52A00),
                          ellipse(62, 272, 162, 372, Black, 0xA52A00)};
    // The frames are halved grid numbers, but the white edges lie one pixel right of and below the
    // scaled frame and are not scaled themselves. The frame ends at 60 / 2 + 20 = 50 and its edge
    // is at 51, while scaling 61 would again give 50.
    QTest::newRow("Switch16 at (10, 20)") << 16 << Corners{10, 20, 110, 220} << 0 << false
                                          << QByteArrayList{rect(26, 30, 94, 50, Black, 0xC0C0C0),
                                                            line(95, 31, 95, 51, 1, White),
                                                            line(27, 51, 95, 51, 1, White),
                                                            rect(26, 127, 94, 146, Black, 0xC0C0C0),
                                                            ellipse(37, 61, 87, 111, Black, 0x009300),
                                                            ellipse(40, 64, 90, 114, Black, 0x00FF00),
                                                            ellipse(37, 152, 87, 202, Black, 0xA52A00),
                                                            ellipse(41, 156, 91, 206, Black, 0xA52A00)};
    // State 1 lights the lower lamp: its face turns 0xFF0000 while the upper face keeps 0x009300,
    // the colour of the ellipse behind it. With extents 59 and 99 the fractions no longer come out
    // even: 169 * 59 / 200 is 49.9 and is cut to 49.
    QTest::newRow("Switch16 60x100, lower lamp lit") << 16 << Corners{0, 0, 59, 99} << 1 << false
                                                     << QByteArrayList{rect(9, 5, 49, 14, Black, 0xC0C0C0),
                                                                       rect(9, 52, 49, 62, Black, 0xC0C0C0),
                                                                       ellipse(15, 20, 45, 45, Black, 0x009300),
                                                                       ellipse(17, 22, 47, 46, Black, 0x009300),
                                                                       ellipse(16, 65, 45, 90, Black, 0xA52A00),
                                                                       ellipse(18, 67, 47, 92, Black, 0xFF0000)};

    // Switch17: 201 x 301 puts every point on its grid number.
    QTest::newRow("Switch17 on its grid, open") << 17 << Corners{0, 0, 200, 300} << 1 << true
                                                << QByteArrayList{rect(0, 0, 200, 300, Black, 0xC0C0C0),
                                                                  line(0, 0, 0, 300, 2, White),
                                                                  line(0, 0, 200, 0, 2, White),
                                                                  line(200, 0, 200, 300, 2, Black),
                                                                  line(0, 300, 200, 300, 2, Black),
                                                                  ellipse(19, 69, 179, 229, Black, 0x009300),
                                                                  text(15, 10, 184, 61, "ON", Black),
                                                                  ellipse(34, 84, 164, 214, Black, 0x00FF00)};
    // Closing moves the caption as well as changing it: "OFF" stands below the disc, where "ON"
    // stands above it. The caption is drawn between the two ellipses, so the order of these three
    // lines is part of the check.
    QTest::newRow("Switch17 at (10, 20), closed") << 17 << Corners{10, 20, 110, 170} << 0 << false
                                                  << QByteArrayList{ellipse(19, 54, 99, 134, Black, 0x009300),
                                                                    text(17, 138, 102, 163, "OFF", Black),
                                                                    ellipse(27, 62, 92, 127, Black, 0xFF0000)};
    // The two axes scale separately, 39 over 200 and 59 over 300, so the disc need not stay round:
    // its left edge is 19 * 39 / 200 = 3 and its top 69 * 59 / 300 = 13.
    QTest::newRow("Switch17 40x60") << 17 << Corners{0, 0, 39, 59} << 1 << false
                                    << QByteArrayList{ellipse(3, 13, 34, 45, Black, 0x009300),
                                                      text(2, 1, 35, 11, "ON", Black),
                                                      ellipse(6, 16, 31, 42, Black, 0x00FF00)};

    // Switch18: 301 x 301 puts every point on its grid number.
    const QByteArrayList knob{rect(0, 0, 300, 300, Black, 0x7F7F7F),
                              line(0, 0, 0, 300, 2, White),
                              line(0, 0, 300, 0, 2, White),
                              rect(20, 27, 111, 94, 0x282828, 0xFF0000),
                              text(40, 44, 92, 77, "ON", 0x282828),
                              rect(197, 27, 282, 94, 0x282828, 0xFF0000),
                              text(214, 44, 266, 77, "OFF", 0x282828),
                              ellipse(68, 126, 218, 276, Black, 0x32CD32),
                              ellipse(84, 142, 204, 262, Black, 0x00FF00)};
    QTest::newRow("Switch18 on its grid, toward ON")
        << 18 << Corners{0, 0, 300, 300} << 1 << true
        << knob + QByteArrayList{polygon({{74, 134}, {157, 279}, {191, 264}, {108, 119}}, Black, 0xC0C0C0),
                                 polygon({{77, 135}, {101, 167}, {122, 157}, {106, 121}}, 0xE6E6FA, 0xE6E6FA),
                                 polygon({{146, 242}, {156, 276}, {191, 265}, {163, 232}}, 0xADADAD, 0xADADAD),
                                 line(94, 161, 154, 259, 1, Black), ellipse(93, 137, 112, 153, Black, 0xFF0000)};
    // Shares the list in knob with the row before, so plates, labels and disc must not depend on
    // the state. Only the five lines of the bar change with it.
    QTest::newRow("Switch18 on its grid, toward OFF")
        << 18 << Corners{0, 0, 300, 300} << 0 << true
        << knob + QByteArrayList{polygon({{193, 126}, {65, 244}, {91, 267}, {219, 149}}, Black, 0xC0C0C0),
                                 polygon({{193, 126}, {166, 160}, {185, 172}, {219, 148}}, 0xE6E6FA, 0xE6E6FA),
                                 polygon({{100, 224}, {65, 244}, {91, 267}, {113, 239}}, 0xADADAD, 0xADADAD),
                                 line(113, 239, 185, 172, 1, Black), ellipse(185, 140, 204, 156, Black, 0xFF0000)};
    // An extent of 150 halves the 300 grid, so odd grid numbers lose their half: 27 becomes 13 and
    // 111 becomes 55. This catches rounding to nearest, which the row on the grid cannot show.
    const Corners c151{0, 0, 150, 150};
    QTest::newRow("Switch18 151x151, toward OFF")
        << 18 << c151 << 0 << false
        << QByteArrayList{rect(10, 13, 55, 47, 0x282828, 0xFF0000), text(20, 22, 46, 38, "ON", 0x282828),
                          rect(98, 13, 141, 47, 0x282828, 0xFF0000), text(107, 22, 133, 38, "OFF", 0x282828),
                          ellipse(34, 63, 109, 138, Black, 0x32CD32), ellipse(42, 71, 102, 131, Black, 0x00FF00),
                          polygon({{96, 63}, {32, 122}, {45, 133}, {109, 74}}, Black, 0xC0C0C0),
                          polygon({{96, 63}, {83, 80}, {92, 86}, {109, 74}}, 0xE6E6FA, 0xE6E6FA),
                          polygon({{50, 112}, {32, 122}, {45, 133}, {56, 119}}, 0xADADAD, 0xADADAD),
                          line(56, 119, 92, 86, 1, Black), ellipse(92, 70, 102, 78, Black, 0xFF0000)};
    QTest::newRow("Switch18 151x151, toward ON")
        << 18 << c151 << 1 << false
        << QByteArrayList{polygon({{37, 67}, {78, 139}, {95, 132}, {54, 59}}, Black, 0xC0C0C0),
                          polygon({{38, 67}, {50, 83}, {61, 78}, {53, 60}}, 0xE6E6FA, 0xE6E6FA),
                          polygon({{73, 121}, {78, 138}, {95, 132}, {81, 116}}, 0xADADAD, 0xADADAD),
                          line(47, 80, 77, 129, 1, Black), ellipse(46, 68, 56, 76, Black, 0xFF0000)};
    // Extents of 60 are a fifth of the grid: 111 / 5 = 22 and 94 / 5 = 18, and adding the origin
    // 10 gives the plate corner (32, 28).
    QTest::newRow("Switch18 at (10, 10)") << 18 << Corners{10, 10, 70, 70} << 1 << false
                                          << QByteArrayList{rect(14, 15, 32, 28, 0x282828, 0xFF0000),
                                                            rect(49, 15, 66, 28, 0x282828, 0xFF0000),
                                                            ellipse(23, 35, 53, 65, Black, 0x32CD32),
                                                            ellipse(26, 38, 50, 62, Black, 0x00FF00),
                                                            ellipse(28, 37, 32, 40, Black, 0xFF0000)};

    // Switch19: 241 x 321 puts every point on its grid number.
    QTest::newRow("Switch19 on its grid, open")
        << 19 << Corners{0, 0, 240, 320} << 1 << true
        << QByteArrayList{rect(0, 0, 240, 320, Black, 0xE6E6FA),
                          line(0, 0, 0, 320, 1, White),
                          line(0, 0, 240, 0, 1, White),
                          gradRect(17, 16, 221, 301, White, 0x7F7F7F, 34),
                          rect(22, 21, 216, 159, Black, 0x820000),
                          polygon({{23, 163}, {45, 262}, {190, 262}, {212, 163}}, White, 0x3EFF3E),
                          polygon({{17, 301}, {45, 262}, {190, 262}, {221, 301}}, White, 0x7F7F7F),
                          text(59, 70, 179, 152, "ON", Black),
                          text(59, 173, 179, 255, "OFF", Black)};
    // The extents 48 and 64 are a fifth of the grid, for example 216 / 5 = 43 and 43 + 10 = 53.
    // Closing puts the flat half at the bottom and the slanted one at the top, but both labels
    // keep the places they have when open.
    QTest::newRow("Switch19 at (10, 20), closed")
        << 19 << Corners{10, 20, 58, 84} << 0 << true
        << QByteArrayList{rect(10, 20, 58, 84, Black, 0xE6E6FA),
                          line(10, 20, 10, 84, 1, White),
                          line(10, 20, 58, 20, 1, White),
                          gradRect(13, 23, 54, 80, White, 0x7F7F7F, 34),
                          rect(14, 51, 53, 79, Black, 0x007500),
                          polygon({{13, 23}, {19, 30}, {48, 30}, {54, 23}}, White, 0x7F7F7F),
                          polygon({{19, 30}, {48, 30}, {52, 50}, {14, 50}}, White, 0xFF6F6F),
                          text(21, 34, 45, 50, "ON", Black),
                          text(21, 54, 45, 71, "OFF", Black)};
}

void TestSwitchDrawing::drawsTheShapes()
{
    QFETCH(int, member);
    QFETCH(Corners, corners);
    QFETCH(int, state);
    QFETCH(bool, exact);
    QFETCH(QByteArrayList, expected);

    // All rows go through drawn(), so a failed setup arrives here as a one-line list such as "no
    // class" and fails either comparison below.
    const QByteArrayList lines = drawn(member, corners, state);
    if (exact) {
        QCOMPARE(lines, expected);
    } else {
        // Filled only when inOrder fails. The message then names the line together with the
        // complete trace, because a list that is merely out of order cannot be understood from the
        // missing line alone.
        QByteArray missing;
        QVERIFY2(inOrder(lines, expected, &missing),
                 qPrintable(QString::fromLatin1("missing " + missing + "\nin\n" + lines.join('\n'))));
    }
}

void TestSwitchDrawing::otherStatesDrawTheRest_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QByteArrayList>("expected");

    // Inside this function these names hide the helper functions rect, line, ellipse and text. The
    // rows hold primitive names only, since the points are already checked by drawsTheShapes.
    const QByteArray rect = "gui_rectangle", poly = "gui_polygon", line = "gui_line", ellipse = "gui_ellipse",
                     text = "gui_text";
    // The bevel switches draw nothing at all, not even their background.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 11, 12})
        QTest::newRow(className(n).constData()) << n << QByteArrayList();
    QTest::newRow("Switch10: all but the disc")
        << 10 << QByteArrayList{rect, rect, "gui_gradellipse", line, line, line, line};
    QTest::newRow("Switch13: no lever")
        << 13 << QByteArrayList{rect, "gui_gradrectangle", "gui_gradellipse", ellipse, line, line};
    QTest::newRow("Switch14: the panel only") << 14 << QByteArrayList{rect, line, line, rect};
    QTest::newRow("Switch15: the empty slot") << 15 << QByteArrayList{rect, line, line, rect};
    // These are the same fifteen primitives as for a lit lamp. The names alone cannot show that
    // neither lamp is lit, which is why the test looks at two colours in addition.
    QTest::newRow("Switch16: both lamps unlit")
        << 16 << QByteArrayList{rect, line, line, rect, line, line, text, rect, line, line, text,
                                ellipse, ellipse, ellipse, ellipse};
    QTest::newRow("Switch17: no face, no caption") << 17 << QByteArrayList{rect, line, line, line, line, ellipse};
    QTest::newRow("Switch18: no bar")
        << 18 << QByteArrayList{rect, line, line, rect, text, rect, text, ellipse, ellipse};
    QTest::newRow("Switch19: panel and labels")
        << 19 << QByteArrayList{rect, line, line, "gui_gradrectangle", text, text};
}

void TestSwitchDrawing::otherStatesDrawTheRest()
{
    QFETCH(int, member);
    QFETCH(QByteArrayList, expected);
    // Two values that are neither 0 nor 1, the next one up and the largest of one byte, must give
    // the same picture. The size does not matter here because only the names of the primitives are
    // compared.
    for (int state : {2, 255}) {
        const QByteArrayList lines = drawn(member, Corners{0, 0, 99, 99}, state);
        QCOMPARE(primitives(lines), expected);
    }
    // Switch16 lights neither lamp: both faces show their background.
    if (member == 16) {
        const QByteArrayList lines = drawn(member, Corners{0, 0, 200, 400}, 2);
        QCOMPARE(lines.at(12), switchtest::ellipse(61, 89, 161, 189, Black, 0x009300));
        QCOMPARE(lines.at(14), switchtest::ellipse(62, 272, 162, 372, Black, 0xA52A00));
    }
}

void TestSwitchDrawing::switch13BezelFromHiddenProperties()
{
    // The bezel is white to black unless the instance carries the two
    // properties that the designer never declares.
    const Corners c{0, 0, 99, 49};
    QVERIFY(drawn(13, c, 1).contains(gradEllipse(16, 8, 79, 35, White, Black, 1)));
    // Property words hold red in the lowest byte while the trace writes 0xRRGGBB. The start colour
    // 0x0000FF is therefore red and is expected as 0xFF0000; green sits in the middle byte and
    // reads the same both ways.
    const QByteArrayList lines = drawn(13, c, 1, {{"ellipsestartcolor", 0x0000FF}, {"ellipseendcolor", 0x00FF00}});
    QVERIFY(lines.contains(gradEllipse(16, 8, 79, 35, 0xFF0000, 0x00FF00, 1)));
}

void TestSwitchDrawing::previewAsksForTheRuntimePicture_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("state");
    for (int n = 1; n <= 19; ++n) {
        // One wide and one tall size with extents that do not divide evenly, so that preview and
        // runtime must also agree in how they cut fractions. With both states this makes 17 * 4 +
        // 2 * 2 = 72 rows.
        for (const QSize &size : {QSize(100, 50), QSize(37, 91)}) {
            for (int state : {0, 1}) {
                if (!hasDirection(n) && state)
                    continue;
                QTest::addRow("Switch%d %dx%d state %d", n, size.width(), size.height(), state)
                    << n << size << state;
            }
        }
    }
}

void TestSwitchDrawing::previewAsksForTheRuntimePicture()
{
    QFETCH(int, member);
    QFETCH(QSize, size);
    QFETCH(int, state);
    auto widget = create(library(member), size);
    QVERIFY(widget);
    // The state is set on the widget alone. The instance below gets no direction of its own and
    // depends on instanceLike to carry it over, so the test also covers that the property reaches
    // the runtime.
    if (hasDirection(member))
        widget->setPropertyValue(QStringLiteral("direction"), state);
    // The returned image is not needed. Because init made the drawing library forward to the core,
    // rendering the preview leaves its primitives in the same trace that a runtime draw fills.
    render(widget.get());
    const QByteArrayList preview = trace();
    // Without this, a preview and an instance that both drew nothing would compare equal and the
    // row would pass.
    QVERIFY(!preview.isEmpty());

    // The same widget as a runtime instance filling the same rectangle.
    hmi_widget_t *w =
        instanceLike(widget.get(), className(member).constData(), 0, 0, size.width() - 1, size.height() - 1);
    QVERIFY(w);
    QCOMPARE(zq_widget_create(w), 1);
    // The preview's lines are already saved in their own list. Clearing here keeps them, and
    // whatever the creation records, out of the trace of the runtime draw.
    zq_trace_clear();
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(trace(), preview);
    zq_widget_free(w);
}

void TestSwitchDrawing::previewPixels_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("state");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    const QSize s60(60, 60);
    // Switch1: the button's left band is light when raised, dark when
    // pressed; the outer frame does not change.
    QTest::newRow("Switch1 raised button band") << 1 << s60 << 0 << QPoint(20, 30) << QColor(111, 211, 255);
    // The point (20, 30) lies in the button's left band, between x 19 and 22. Its colour is the
    // 0x00405B of the trace rows, 0x6FD3FF when raised.
    QTest::newRow("Switch1 pressed button band") << 1 << s60 << 1 << QPoint(20, 30) << QColor(0, 64, 91);
    QTest::newRow("Switch1 outer band when pressed") << 1 << s60 << 1 << QPoint(2, 30) << QColor(243, 211, 221);
    QTest::newRow("Switch1 button face") << 1 << s60 << 0 << QPoint(30, 30) << QColor(0, 152, 217);
    // Switch4: the bevel swaps with the state.
    QTest::newRow("Switch4 raised") << 4 << s60 << 0 << QPoint(2, 30) << QColor(243, 211, 221);
    QTest::newRow("Switch4 sunken") << 4 << s60 << 1 << QPoint(2, 30) << QColor(119, 32, 58);
    // Switch11: the plus sign's centre is black, the face beside it not.
    QTest::newRow("Switch11 sign") << 11 << s60 << 0 << QPoint(29, 29) << QColor(0, 0, 0);
    // The point (15, 15) is inside the face, which starts at 6, but clear of the bars, which start
    // at 21 and are 5 wide around row and column 29.
    QTest::newRow("Switch11 face") << 11 << s60 << 0 << QPoint(15, 15) << QColor(210, 89, 125);
    // Switch2: a bar in the release or the press colour.
    QTest::newRow("Switch2 released bar") << 2 << QSize(100, 50) << 0 << QPoint(40, 24) << QColor(0, 255, 0);
    QTest::newRow("Switch2 pressed bar") << 2 << QSize(100, 50) << 1 << QPoint(40, 24) << QColor(255, 255, 0);
    // Switch8: the arrow and, beside it, the face.
    QTest::newRow("Switch8 arrow") << 8 << QSize(150, 100) << 0 << QPoint(60, 46) << QColor(255, 255, 0);
    // The point (70, 80) is on the face's centre column but below the arrow, whose lowest corner
    // is at row 69, and above the face's lower edge at 93.
    QTest::newRow("Switch8 face") << 8 << QSize(150, 100) << 0 << QPoint(70, 80) << QColor(192, 192, 192);
    // Switch16: the lit lamp's face.
    QTest::newRow("Switch16 upper lamp lit") << 16 << QSize(201, 401) << 0 << QPoint(111, 139)
                                             << QColor(0, 255, 0);
    // The points are the centres of the lamp faces: (61 + 161) / 2 = 111 and (89 + 189) / 2 = 139
    // for the upper one, (112, 322) for the lower. That keeps them well away from the black
    // outlines.
    QTest::newRow("Switch16 lower lamp lit") << 16 << QSize(201, 401) << 1 << QPoint(112, 322)
                                             << QColor(255, 0, 0);
    QTest::newRow("Switch16 upper lamp unlit") << 16 << QSize(201, 401) << 1 << QPoint(111, 139)
                                               << QColor(0, 147, 0);
    // Switch17: the face in the open or close colour.
    QTest::newRow("Switch17 open") << 17 << QSize(201, 301) << 1 << QPoint(99, 149) << QColor(0, 255, 0);
    QTest::newRow("Switch17 closed") << 17 << QSize(201, 301) << 0 << QPoint(99, 149) << QColor(255, 0, 0);
    // Switch14: the flat half in the state's colour.
    QTest::newRow("Switch14 upper half flat") << 14 << QSize(41, 401) << 1 << QPoint(20, 115) << QColor(255, 0, 0);
    // The flat half's coloured part spans grid rows 40 to 190 in state 1 and, mirrored, 210 to 360
    // in state 0. Their middles are 115 and 285, the rows probed here.
    QTest::newRow("Switch14 lower half flat") << 14 << QSize(41, 401) << 0 << QPoint(20, 285) << QColor(0, 255, 0);
}

void TestSwitchDrawing::previewPixels()
{
    QFETCH(int, member);
    QFETCH(QSize, size);
    QFETCH(int, state);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    // Replaces the choice made by init, so that the preview is painted into the image and not
    // forwarded to the core. It has to come before render; the inherited cleanup undoes it after
    // the row.
    guibridge_force_host(0);
    auto widget = create(library(member), size);
    QVERIFY(widget);
    if (hasDirection(member))
        widget->setPropertyValue(QStringLiteral("direction"), state);
    const QImage image = render(widget.get());
    // QColor built from a pixel value ignores the alpha part, so only red, green and blue are
    // compared.
    QCOMPARE(QColor(image.pixel(point)), colour);
}

void TestSwitchDrawing::extremeCornersAndValues()
{
    // Every routine accepts any corners and any property words and still
    // answers 1; the sanitizers watch the arithmetic.
    const QList<Corners> corners{{0, 0, 0, 0},           {0, 0, 1, 1},         {5, 5, 2, 2},
                                 {-32768, -32768, 32767, 32767}, {32767, 32767, -32768, -32768},
                                 {-5, -9, -1, -2}};
    // 19 members, 6 sets of corners and 5 words make 570 draws in one test function, where the
    // first failure ends the run. The corners include a single pixel, reversed pairs and the full
    // 16-bit range, whose extent is 65535.
    for (int n = 1; n <= 19; ++n) {
        for (const Corners &c : corners) {
            // Read as signed numbers these are 0, 1, -1, the smallest and the largest 32-bit
            // value, the ones most likely to overflow when a shadow width is added to a corner or
            // subtracted from it.
            for (uint32_t word : {0u, 1u, 0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu}) {
                auto widget = create(library(n));
                hmi_widget_t *w = instanceLike(widget.get(), className(n).constData(), c.x1, c.y1, c.x2, c.y2);
                QVERIFY(w);
                // The same word goes to all four names on every member, whether or not it uses
                // them, and replaces the defaults that instanceLike copied. Unlike in drawn(),
                // Switch8 and Switch9 get a direction here too.
                for (const char *name : {"shadowwidth", "btnshadowwidth", "backcolor", "direction"})
                    zq_widget_set_ulong(w, name, word);
                zq_widget_create(w);
                // The answer has to be 1 even where the state makes the routine draw nothing, as
                // the bevel switches do for a direction other than 0 or 1.
                QCOMPARE(zq_widget_draw(w, nullptr), 1);
                zq_widget_free(w);
            }
        }
    }
}

// Supplies main, which creates the application object before the test object and returns the
// number of failures. The include after it is required because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestSwitchDrawing)
#include "tst_switchdrawing.moc"
