// The pipe tees (cross3, cross5, cross6) and the diagonal pipes (cross7,
// cross8): their runtime classes drawn as the runtime core draws them, and
// their previews painted.
#include "symtest.h"

#include <QTest>

using namespace symtest;

namespace {

// Compares the draw calls recorded for the tee and diagonal pipe classes with lists worked out by
// hand, then checks the previews by their calls and by single pixels. Qt Test calls a "_data"
// method first and runs the test of the same name once per row it adds. A tee is a gradient
// rectangle for the main pipe followed by pairs of lines for the branch, while a diagonal pipe is
// pairs of lines alone. Pairs run from the centre line outwards, so an expected list fixes both
// the geometry and the order of drawing.
const QByteArray kWhite = grey(255);
const QByteArray kBlack = grey(0);


} // namespace

class TestPipeSymbols : public SymbolTestCase
{
    Q_OBJECT
public:
    // These are the names under which the preview tests create their widgets. The drawing tests
    // use the runtime class names instead, such as cross3 for wp_pipe3.
    TestPipeSymbols()
        : SymbolTestCase({"wp_pipe3", "wp_pipe5", "wp_pipe6", "wp_pipe7", "wp_pipe8"})
    {
    }

private slots:
    void teeMainPipeAndBranch_data();
    void teeMainPipeAndBranch();
    void teeBranchWidthFollowsTheSquare_data();
    void teeBranchWidthFollowsTheSquare();
    void teeMissingColoursAreBlack();
    void teePreviewIgnoresDirectionAndWidth();
    void teePreviewPaints();

    void diagonalPipe_data();
    void diagonalPipe();
    void diagonalWidthIsClamped_data();
    void diagonalWidthIsClamped();
    void diagonalWiderThanItsRectangleStandsUpright();
    void diagonalRisingIsTheFallingMirrored();
    void diagonalPreviewPaints();
};

void TestPipeSymbols::teeMainPipeAndBranch_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArray>("main");
    // Line pairs 0, 1, 5, 24 and 25 of the branch (q = 25 in a square of
    // side 100), white on the centre line to black at the walls.
    QTest::addColumn<QByteArrayList>("pairs");

    // The side -1 comes before +1, and pair 0 is the centre line drawn twice. The greys are 255 -
    // 255 * i / 25 with the fraction cut off at the end: i = 1 gives 244.8, so 244, and i = 24
    // gives 10.2, so 10. Cutting the subtracted part first would give 245 and 11.
    const auto pairs = [](auto lineOf) {
        QByteArrayList out;
        for (const auto &step : {std::pair<int, int>{0, 255}, {1, 244}, {5, 204}, {24, 10}, {25, 0}}) {
            out << lineOf(step.first, -1, grey(step.second)) << lineOf(step.first, 1, grey(step.second));
        }
        return out;
    };
    QTest::newRow("cross3") << QByteArray("cross3") << Box{0, 0, 100, 100}
                            << gradRect({0, 25, 100, 75}, kWhite, kBlack, 33)
                            << pairs([](int i, int side, const QByteArray &c) {
                                   return line(50 + side * i, 0, 50 + side * i, 50 - i, c);
                               });
    // The main pipe stands upright here and the branch comes from the left, so it is the right end
    // of a line, 50 - i, that moves back towards the wall.
    QTest::newRow("cross5") << QByteArray("cross5") << Box{0, 0, 100, 100}
                            << gradRect({25, 0, 75, 100}, kWhite, kBlack, 32)
                            << pairs([](int i, int side, const QByteArray &c) {
                                   return line(0, 50 + side * i, 50 - i, 50 + side * i, c);
                               });
    QTest::newRow("cross6") << QByteArray("cross6") << Box{0, 0, 100, 100}
                            << gradRect({25, 0, 75, 100}, kWhite, kBlack, 32)
                            << pairs([](int i, int side, const QByteArray &c) {
                                   return line(50 + i, 50 + side * i, 100, 50 + side * i, c);
                               });
    // Only the square at the top-left corner is drawn.
    QTest::newRow("cross3 in a wide rectangle") << QByteArray("cross3") << Box{0, 0, 200, 100}
                                                << gradRect({0, 25, 100, 75}, kWhite, kBlack, 33)
                                                << pairs([](int i, int side, const QByteArray &c) {
                                                       return line(50 + side * i, 0, 50 + side * i, 50 - i, c);
                                                   });
    QTest::newRow("cross6 in a tall rectangle") << QByteArray("cross6") << Box{0, 0, 100, 200}
                                                << gradRect({25, 0, 75, 100}, kWhite, kBlack, 32)
                                                << pairs([](int i, int side, const QByteArray &c) {
                                                       return line(50 + i, 50 + side * i, 100, 50 + side * i, c);
                                                   });
    // Every coordinate has to move with the box: the centre is (20 + 50, 30 + 50) = (70, 80) and
    // the main pipe starts at x = 20 + 25 = 45.
    QTest::newRow("cross5 away from the origin")
        << QByteArray("cross5") << Box{20, 30, 120, 130} << gradRect({45, 30, 95, 130}, kWhite, kBlack, 32)
        << pairs([](int i, int side, const QByteArray &c) { return line(20, 80 + side * i, 70 - i, 80 + side * i, c); });
}

void TestPipeSymbols::teeMainPipeAndBranch()
{
    QFETCH(QByteArray, className);
    QFETCH(Box, box);
    QFETCH(QByteArray, main);
    QFETCH(QByteArrayList, pairs);

    int result = 0;
    const QByteArrayList lines = drawn(className, box, {{"startcolor", 0xFFFFFF}, {"endcolor", 0}}, &result);
    QCOMPARE(result, 1);
    // The main pipe is one call, and pairs 0 to 25 are 26 pairs, with the wall line included.
    QCOMPARE(lines.size(), 1 + 2 * 26);
    QCOMPARE(lines.first(), main);
    // Pair i sits at 1 + 2i and 2 + 2i, behind the main pipe, so pair 24 is at 49 and 50. The row
    // holds just these five pairs, hence the separate index n for the expected list.
    const int picked[] = {0, 1, 5, 24, 25};
    for (int n = 0; n < 5; ++n) {
        QCOMPARE(lines.at(1 + 2 * picked[n]), pairs.at(2 * n));
        QCOMPARE(lines.at(2 + 2 * picked[n]), pairs.at(2 * n + 1));
    }
}

// The quarter q is side / 4 in integer division, which cuts towards zero: 7 gives 1, 3 and -3 give
// 0, and -4 gives -1. The rows stand on both sides of these steps, where the number of branch
// lines changes. With q = 0 a colour step divided by q would fail, so the centre line has to take
// the start colour directly.
void TestPipeSymbols::teeBranchWidthFollowsTheSquare_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArrayList>("expected");
    // Side 7: q = 1, the centre line and one line to each side in the end
    // colour.
    QTest::newRow("side 7") << QByteArray("cross3") << Box{0, 0, 7, 7}
                            << QByteArrayList{gradRect({0, 1, 7, 6}, kWhite, kBlack, 33), line(3, 0, 3, 3, kWhite),
                                              line(3, 0, 3, 3, kWhite), line(2, 0, 2, 2, kBlack),
                                              line(4, 0, 4, 2, kBlack)};
    // Side 3: q = 0, the centre line alone in the start colour.
    QTest::newRow("side 3") << QByteArray("cross6") << Box{0, 0, 3, 3}
                            << QByteArrayList{gradRect({0, 0, 3, 3}, kWhite, kBlack, 32), line(1, 1, 3, 1, kWhite),
                                              line(1, 1, 3, 1, kWhite)};
    // Cutting towards zero also applies to the centre: -3 / 2 is -1, so the branch lies at y = 10
    // - 1 = 9. With q = 0 the pair for the centre line is still drawn, even though its x runs
    // backwards from 10 to 9.
    QTest::newRow("side -3") << QByteArray("cross5") << Box{10, 10, 7, 7}
                             << QByteArrayList{gradRect({10, 10, 7, 7}, kWhite, kBlack, 32),
                                               line(10, 9, 9, 9, kWhite), line(10, 9, 9, 9, kWhite)};
    // Inverted by four pixels: the main pipe with its inverted box, no
    // branch.
    QTest::newRow("side -4") << QByteArray("cross3") << Box{10, 10, 6, 6}
                             << QByteArrayList{gradRect({10, 9, 6, 7}, kWhite, kBlack, 33)};
}

void TestPipeSymbols::teeBranchWidthFollowsTheSquare()
{
    QFETCH(QByteArray, className);
    QFETCH(Box, box);
    QFETCH(QByteArrayList, expected);
    int result = 0;
    QCOMPARE(drawn(className, box, {{"startcolor", 0xFFFFFF}, {"endcolor", 0}}, &result), expected);
    QCOMPARE(result, 1);
}

// Side 7 is the smallest that gives q = 1 and so shows the start and end colours on separate
// lines. The second call leaves out both colours, which makes the gradient black on black.
void TestPipeSymbols::teeMissingColoursAreBlack()
{
    // Runtime colours keep red in the lowest byte, so 0x0000FF is red and not blue.
    const QByteArray red = color(0x0000FF);
    QByteArrayList lines = drawn("cross3", {0, 0, 7, 7}, {{"startcolor", 0x0000FF}});
    QCOMPARE(lines, (QByteArrayList{gradRect({0, 1, 7, 6}, red, kBlack, 33), line(3, 0, 3, 3, red),
                                    line(3, 0, 3, 3, red), line(2, 0, 2, 2, kBlack), line(4, 0, 4, 2, kBlack)}));
    lines = drawn("cross6", {0, 0, 3, 3}, {});
    QCOMPARE(lines, (QByteArrayList{gradRect({0, 0, 3, 3}, kBlack, kBlack, 32), line(1, 1, 3, 1, kBlack),
                                    line(1, 1, 3, 1, kBlack)}));
}

// The two properties can be set on a tee, but its calls must stay the same as before, whatever the
// values.
void TestPipeSymbols::teePreviewIgnoresDirectionAndWidth()
{
    for (const char *library : {"wp_pipe3", "wp_pipe5", "wp_pipe6"}) {
        auto widget = create(QString::fromLatin1(library), QSize(41, 41));
        QVERIFY(widget);
        const QByteArrayList before = previewed(widget.get());
        // A widget of 41 pixels has coordinates 0 to 40, so the side is 40 and q is 10: the main
        // pipe and pairs 0 to 10.
        QCOMPARE(before.size(), 1 + 2 * 11);
        widget->setPropertyValue(QStringLiteral("direction"), 98);
        widget->setPropertyValue(QStringLiteral("pipewidth"), 3u);
        QCOMPARE(previewed(widget.get()), before);
    }
}

// No colours are set, yet the pipe is white to black, so the preview has defaults of its own where
// the runtime class falls back to black. Magenta is what shows where nothing was painted. The
// widget is 121 wide so that x = 110 lies outside the square of side 100.
void TestPipeSymbols::teePreviewPaints()
{
    guibridge_force_host(0);
    auto widget = create(QStringLiteral("wp_pipe3"), QSize(121, 101));
    QVERIFY(widget);
    const QImage image = render(widget.get());
    // No draw calls may be in the trace after rendering: the picture comes from painting, not from
    // recorded calls.
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);
    QCOMPARE(image.pixel(10, 50), qRgb(255, 255, 255));   // main pipe, centre row
    QCOMPARE(image.pixel(10, 25), qRgb(0, 0, 0));         // its top wall
    QCOMPARE(image.pixel(90, 75), qRgb(0, 0, 0));         // its bottom wall
    QCOMPARE(image.pixel(50, 5), qRgb(255, 255, 255));    // branch, centre column
    QCOMPARE(image.pixel(49, 5), qRgb(244, 244, 244));    // one column aside
    QCOMPARE(image.pixel(75, 5), qRgb(0, 0, 0));          // its wall
    QCOMPARE(image.pixel(50, 80), qRgb(255, 0, 255));     // below the main pipe
    QCOMPARE(image.pixel(110, 50), qRgb(255, 0, 255));    // right of the square
}

// The centre line starts half a width in from the left edge and ends half a width before the right
// edge, so the outermost lines touch the corners. With width 20 it runs from x = 10 to 90, and
// pair 10 from 20 to 100 and from 0 to 80. Unlike a tee, the line on the right comes first in a
// pair.
void TestPipeSymbols::diagonalPipe_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArrayList>("pairs");   // pairs 0, 1 and 10

    QTest::newRow("cross7") << QByteArray("cross7") << Box{0, 0, 100, 100}
                            << QByteArrayList{line(10, 0, 90, 100, kWhite), line(10, 0, 90, 100, kWhite),
                                              line(11, 0, 91, 100, grey(229)), line(9, 0, 89, 100, grey(229)),
                                              line(20, 0, 100, 100, kBlack), line(0, 0, 80, 100, kBlack)};
    QTest::newRow("cross8") << QByteArray("cross8") << Box{0, 0, 100, 100}
                            << QByteArrayList{line(10, 100, 90, 0, kWhite), line(10, 100, 90, 0, kWhite),
                                              line(11, 100, 91, 0, grey(229)), line(9, 100, 89, 0, grey(229)),
                                              line(20, 100, 100, 0, kBlack), line(0, 100, 80, 0, kBlack)};
    // Negative coordinates and a height unlike the width: the centre line runs from -50 + 10 = -40
    // to 50 - 10 = 40, and the height has no part in the half width.
    QTest::newRow("cross7 moved") << QByteArray("cross7") << Box{-50, 10, 50, 60}
                                  << QByteArrayList{line(-40, 10, 40, 60, kWhite), line(-40, 10, 40, 60, kWhite),
                                                    line(-39, 10, 41, 60, grey(229)), line(-41, 10, 39, 60, grey(229)),
                                                    line(-30, 10, 50, 60, kBlack), line(-50, 10, 30, 60, kBlack)};
}

void TestPipeSymbols::diagonalPipe()
{
    QFETCH(QByteArray, className);
    QFETCH(Box, box);
    QFETCH(QByteArrayList, pairs);
    int result = 0;
    const QByteArrayList lines =
        drawn(className, box, {{"startcolor", 0xFFFFFF}, {"endcolor", 0}, {"pipewidth", 20}}, &result);
    QCOMPARE(result, 1);
    // Half of 20 is 10, so there are pairs 0 to 10 and nothing before them.
    QCOMPARE(lines.size(), 22);
    // Pairs 0 and 1 fill the first four places and pair 10 starts at 2 * 10 = 20, while the
    // expected list holds it directly behind pair 1.
    QCOMPARE(lines.mid(0, 4), pairs.mid(0, 4));
    QCOMPARE(lines.mid(20, 2), pairs.mid(4, 2));
    // A missing width is 20.
    QCOMPARE(drawn(className, box, {{"startcolor", 0xFFFFFF}, {"endcolor", 0}}), lines);
}

// The half width is width / 2, at least 0 and at most half the width of the rectangle. Half width
// 0 leaves one pair, the centre line drawn twice.
void TestPipeSymbols::diagonalWidthIsClamped_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<uint>("width");
    QTest::addColumn<QByteArrayList>("expected");

    const QByteArrayList one{line(0, 0, 100, 100, kWhite), line(0, 0, 100, 100, kWhite)};
    QTest::newRow("width 0") << Box{0, 0, 100, 100} << 0u << one;
    QTest::newRow("width 1") << Box{0, 0, 100, 100} << 1u << one;
    // The value is read as signed, so the top bit makes it negative and the half width becomes 0.
    // Read as unsigned it would be limited to 50 and fill the rectangle.
    QTest::newRow("negative width") << Box{0, 0, 100, 100} << 0x80000000u << one;
    QTest::newRow("rectangle one pixel wide") << Box{0, 0, 1, 100} << 20u
                                              << QByteArrayList{line(0, 0, 1, 100, kWhite), line(0, 0, 1, 100, kWhite)};
    QTest::newRow("inverted by one pixel") << Box{5, 0, 4, 100} << 20u
                                           << QByteArrayList{line(5, 0, 4, 100, kWhite), line(5, 0, 4, 100, kWhite)};
    // The limit from the rectangle wins over the lower bound of 0: -2 / 2 = -1 leaves no pair to
    // draw. One pixel of inversion still draws, since -1 / 2 is 0. The draw call returns 1 in both
    // cases.
    QTest::newRow("inverted by two pixels: nothing") << Box{5, 0, 3, 100} << 20u << QByteArrayList{};
}

void TestPipeSymbols::diagonalWidthIsClamped()
{
    QFETCH(Box, box);
    QFETCH(uint, width);
    QFETCH(QByteArrayList, expected);
    int result = 0;
    QCOMPARE(drawn("cross7", box, {{"startcolor", 0xFFFFFF}, {"endcolor", 0}, {"pipewidth", width}}, &result),
             expected);
    QCOMPARE(result, 1);
}

// The centre line runs from 0 + 50 to 100 - 50, the same x at top and bottom, which is why the
// slant is gone. Pairs 0 to 50 make the 102 lines.
void TestPipeSymbols::diagonalWiderThanItsRectangleStandsUpright()
{
    // An even rectangle width of 100: half width 50, the pipe as wide as
    // the rectangle, upright in its middle.
    const QByteArrayList lines =
        drawn("cross7", {0, 0, 100, 100}, {{"startcolor", 0xFFFFFF}, {"endcolor", 0}, {"pipewidth", 500}});
    QCOMPARE(lines.size(), 102);
    QCOMPARE(lines.first(), line(50, 0, 50, 100, kWhite));
    QCOMPARE(lines.at(100), line(100, 0, 100, 100, kBlack));
    QCOMPARE(lines.at(101), line(0, 0, 0, 100, kBlack));
    // A width of 21 has the half width of 20.
    const Props colours{{"startcolor", 0xFFFFFF}, {"endcolor", 0}};
    QCOMPARE(drawn("cross7", {0, 0, 100, 100}, colours + Props{{"pipewidth", 21}}),
             drawn("cross7", {0, 0, 100, 100}, colours + Props{{"pipewidth", 20}}));
}

// The colours have three different channels, so a mix-up of channels or of start and end between
// the two classes would show. The box is off the origin and not square for the same reason.
void TestPipeSymbols::diagonalRisingIsTheFallingMirrored()
{
    const Props props{{"startcolor", 0x336699}, {"endcolor", 0x102030}, {"pipewidth", 14}};
    const QByteArrayList falling = drawn("cross7", {3, 4, 63, 84}, props);
    const QByteArrayList rising = drawn("cross8", {3, 4, 63, 84}, props);
    QCOMPARE(rising.size(), falling.size());
    for (int i = 0; i < falling.size(); ++i) {
        // The first four parts are x1, y1, x2 and y2. Swapping the two y values turns 10,4,56,84
        // into 10,84,56,4, and the join puts back any commas in the colour.
        QList<QByteArray> f = falling.at(i).mid(9).split(',');   // after "gui_line("
        std::swap(f[1], f[3]);
        QCOMPARE(rising.at(i), "gui_line(" + f.join(','));
    }
}

// Corners (0, 0) and (100, 100) are black because the wall lines of pair 10 start and end there.
void TestPipeSymbols::diagonalPreviewPaints()
{
    guibridge_force_host(0);
    auto widget = create(QStringLiteral("wp_pipe7"), QSize(101, 101));
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("startcolor"), QColor(0, 0, 255));
    widget->setPropertyValue(QStringLiteral("endcolor"), QColor(0, 0, 0));
    widget->setPropertyValue(QStringLiteral("pipewidth"), 20u);
    const QImage image = render(widget.get());
    QCOMPARE(image.pixel(10, 0), qRgb(0, 0, 255));     // centre line at the top
    QCOMPARE(image.pixel(90, 100), qRgb(0, 0, 255));   // and at the bottom
    QCOMPARE(image.pixel(50, 50), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));        // the walls
    QCOMPARE(image.pixel(100, 100), qRgb(0, 0, 0));
    // In row 10 the pipe spans roughly x = 8 to 28, and in row 90 roughly 72 to 92, so both points
    // lie well outside it.
    QCOMPARE(image.pixel(90, 10), qRgb(255, 0, 255));  // beside the pipe
    QCOMPARE(image.pixel(10, 90), qRgb(255, 0, 255));
}

QTEST_MAIN(TestPipeSymbols)
#include "tst_pipe_symbols.moc"
