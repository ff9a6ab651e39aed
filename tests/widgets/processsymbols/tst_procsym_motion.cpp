// The animated process symbols: the line flow pipes, whose blocks travel
// by a step per runtime draw, and the car, whose wheel blades turn by 30
// degrees per draw; their pictures, their counters and their changed
// callbacks.
#include "symtest.h"

#include <QTest>

using namespace symtest;

namespace {

// The block colour of the flow pipes, distinct from both ends of their white-to-black body.
const QByteArray kRed = color(0x0000FF);
const QByteArray kWhite = color(0xFFFFFF);
const QByteArray kBlack = color(0);

// A new instance of the class in the box with the given "ulong"
// properties; null when the class is unknown.
hmi_widget_t *instance(const char *className, Box box, const Props &props)
{
    // The caller owns the widget and releases it with zq_widget_free(). Properties are set only on
    // a widget that was made, so callers have to check for null before they draw.
    hmi_widget_t *w = zq_widget_new(className, "w", nullptr, box.x1, box.y1, box.x2, box.y2);
    if (w)
        for (const auto &p : props)
            zq_widget_set_ulong(w, p.first.constData(), p.second);
    return w;
}

// The trace of the instance's next draw.
QByteArrayList drawOnce(hmi_widget_t *w)
{
    // Clearing first leaves only this draw's calls in the trace. Each call also moves the symbol's
    // counter, so two calls in a row may return different pictures.
    zq_trace_clear();
    // A draw that fails returns a line no expected picture contains, so the comparison fails and
    // shows the reason.
    if (zq_widget_draw(w, nullptr) != 1)
        return {"draw did not answer 1"};
    return trace();
}

// The priv pointer is not an address here: the number itself is stored in the pointer. A new
// instance reads as 0, and the cast to int keeps the low 32 bits.
int counter(const hmi_widget_t *w)
{
    return int(reinterpret_cast<intptr_t>(w->priv));
}

// Blocks of a horizontal pipe on the band rows b1..b2, and of a vertical
// one on the band columns b1..b2.
QByteArray hblock(int a, int b, int b1, int b2)
{
    // The first two numbers run along the flow and the last two across it; vblock() swaps them
    // into y and x, so both pipes can share the same block positions.
    return rectangle({a, b1, b, b2}, kRed, kRed);
}

QByteArray vblock(int a, int b, int b1, int b2)
{
    return rectangle({b1, a, b2, b}, kRed, kRed);
}

// The flow pipe properties: white to black, red blocks.
Props flow(uint32_t pipewidth, uint32_t speed, uint32_t direction, uint32_t state)
{
    return {{"startcolor", 0xFFFFFF}, {"endcolor", 0},           {"objectcolor", 0x0000FF}, {"pipewidth", pipewidth},
            {"speed", speed},         {"flowdirection", direction}, {"flowstate", state}};
}

// The car's default colours.
const Props kCarColors{{"fancolor", 0xC0C0C0},     {"backcolor", 0xD0E040},    {"lightcolor", 0x00FF00},
                       {"beltscolor", 0x8B0000},   {"bearingcolor", 0x515100}, {"sendhoppercolor", 0xEEEEAF},
                       {"e_color", 0}};

// The blade position a car trace shows: the first blade of the right
// wheel of a 200 x 100 car, or -1 when there are no blades.
int bladePhase(const QByteArrayList &lines)
{
    const QByteArrayList blades = only(lines, "gui_polygon");
    if (blades.isEmpty())
        return -1;
    const QByteArray fan = color(0xC0C0C0);
    const QByteArrayList phases{polygon({166, 82, 164, 75, 170, 76}, fan, fan),
                                polygon({166, 82, 168, 75, 172, 78}, fan, fan),
                                polygon({166, 82, 171, 77, 174, 82}, fan, fan)};
    return int(phases.indexOf(blades.first()));
}

} // namespace

// The flow pipes step their counter before they paint, while the car paints first and steps
// afterwards. So a pipe's first draw shows the blocks already moved, and the car's first draw
// shows position 0.
class TestProcSymMotion : public SymbolTestCase
{
    Q_OBJECT
public:
    TestProcSymMotion()
        : SymbolTestCase({"wp_flow_pipe1", "wp_flow_pipe2", "wp_car"})
    {
    }

private slots:
    void flowPipeBlocks_data();
    void flowPipeBlocks();
    void flowStep_data();
    void flowStep();
    void flowCounterKeepsGrowingWhileFixed();
    void flowCounterPastTheLargestNumber();
    void carPicture();
    void carPreviewShowsTheDirectionAsPosition();
    void carBladesTurn_data();
    void carBladesTurn();
    void changedWhileMoving_data();
    void changedWhileMoving();
};

// A block and the gap after it are each "pipewidth" long, so the pattern repeats every 2P, with P
// the block length: 40 pixels for a width of 20. The blocks fill the middle half of the pipe, for
// example rows 5 to 14 of 20.
void TestProcSymMotion::flowPipeBlocks_data()
{
    // The counter reaches `offset` after `draws` draws of `speed` each.
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<Box>("box");
    QTest::addColumn<Props>("props");
    QTest::addColumn<int>("draws");
    QTest::addColumn<QByteArrayList>("expected");

    const Box h{0, 0, 99, 19};
    const QByteArray hbody = gradRect({0, 0, 100, 20}, kWhite, kBlack, 33);
    // One step of 5 puts the blocks at 5, 45 and 85. The last would end at 105 and is cut at the
    // pipe's last column, 99.
    QTest::newRow("right, offset 5") << QByteArray("lineflowpipe1") << h << flow(20, 5, 1, 1) << 1
                                     << QByteArrayList{hbody, hblock(5, 25, 5, 14), hblock(45, 65, 5, 14),
                                                       hblock(85, 99, 5, 14)};
    // Two steps of 15 put the first block at 30. The one a period before it starts at -10, so only
    // 0 to 10 shows. It is drawn second, ahead of the blocks further on.
    QTest::newRow("right, offset 30, a block enters") << QByteArray("lineflowpipe1") << h << flow(20, 15, 1, 1) << 2
        << QByteArrayList{hbody, hblock(30, 50, 5, 14), hblock(0, 10, 5, 14), hblock(70, 90, 5, 14)};
    // Flowing left, the offset is taken from the period: 40 - 5 = 35. The block before it spans -5
    // to 15 and is cut at 0.
    QTest::newRow("left, offset 5") << QByteArray("lineflowpipe1") << h << flow(20, 5, 0, 1) << 1
                                    << QByteArrayList{hbody, hblock(35, 55, 5, 14), hblock(0, 15, 5, 14),
                                                      hblock(75, 95, 5, 14)};
    // The home picture is a block at 0 followed by the three blocks of the offset 2P case below,
    // so the block from 0 to 20 appears twice in the trace.
    QTest::newRow("fixed, home position") << QByteArray("lineflowpipe1") << h << flow(20, 5, 1, 0) << 1
        << QByteArrayList{hbody, hblock(0, 20, 5, 14), hblock(40, 60, 5, 14), hblock(0, 20, 5, 14),
                          hblock(80, 99, 5, 14)};
    // An offset of exactly 40 still counts as 40 and gives three blocks. The pixels equal the home
    // picture, but the trace is one block shorter.
    QTest::newRow("offset 2P is not reduced") << QByteArray("lineflowpipe1") << h << flow(20, 10, 1, 1) << 4
        << QByteArrayList{hbody, hblock(40, 60, 5, 14), hblock(0, 20, 5, 14), hblock(80, 99, 5, 14)};
    // Blocks of 25 repeat every 50 pixels from the left edge at 10, so a first block at 20 means a
    // phase of 10. The next after 170 would start at 220, outside the pipe.
    QTest::newRow("offset above 2P is reduced") << QByteArray("lineflowpipe1") << Box{10, 10, 209, 49}
        << flow(25, 12, 1, 1) << 4
        << QByteArrayList{gradRect({10, 10, 210, 50}, kWhite, kBlack, 33), hblock(20, 45, 20, 39),
                          hblock(70, 95, 20, 39), hblock(120, 145, 20, 39), hblock(170, 195, 20, 39)};
    // Blocks of 10 repeat every 20 pixels, and the third position, 40, lies beyond the pipe's end
    // at 35. The band is rows 2 to 7, as 10 / 4 truncates to 2.
    QTest::newRow("a short block length counts as 10") << QByteArray("lineflowpipe1") << Box{0, 0, 35, 9}
        << flow(4, 3, 1, 0) << 1
        << QByteArrayList{gradRect({0, 0, 36, 10}, kWhite, kBlack, 33), hblock(0, 10, 2, 7),
                          hblock(20, 30, 2, 7), hblock(0, 10, 2, 7)};

    const Box v{0, 0, 19, 99};
    const QByteArray vbody = gradRect({0, 0, 20, 100}, kWhite, kBlack, 32);
    QTest::newRow("top, offset 5") << QByteArray("lineflowpipe2") << v << flow(20, 5, 0, 1) << 1
                                   << QByteArrayList{vbody, vblock(5, 25, 5, 14), vblock(45, 65, 5, 14),
                                                     vblock(85, 99, 5, 14)};
    QTest::newRow("bottom, offset 5") << QByteArray("lineflowpipe2") << v << flow(20, 5, 1, 1) << 1
                                      << QByteArrayList{vbody, vblock(35, 55, 5, 14), vblock(0, 15, 5, 14),
                                                        vblock(75, 95, 5, 14)};
    // The vertical pipe does reduce an offset of 40, to 0, and so gives the four blocks of the
    // home picture where the horizontal pipe gives three. The two classes have different limits
    // here and need separate expectations.
    QTest::newRow("vertical offset above P is reduced") << QByteArray("lineflowpipe2") << v << flow(20, 10, 0, 1) << 4
        << QByteArrayList{vbody, vblock(0, 20, 5, 14), vblock(40, 60, 5, 14), vblock(0, 20, 5, 14),
                          vblock(80, 99, 5, 14)};
    // The offset is above P but within one period, so reducing it by 40 changes nothing.
    QTest::newRow("vertical offset 30 stays") << QByteArray("lineflowpipe2") << v << flow(20, 15, 0, 1) << 2
        << QByteArrayList{vbody, vblock(30, 50, 5, 14), vblock(0, 10, 5, 14), vblock(70, 90, 5, 14)};
    // A pipe of 16 pixels cannot hold a block of 20, so no block is drawn, not even a cut one.
    QTest::newRow("shorter than a block: the body") << QByteArray("lineflowpipe2") << Box{0, 0, 19, 15}
        << flow(20, 5, 0, 1) << 1 << QByteArrayList{gradRect({0, 0, 20, 16}, kWhite, kBlack, 32)};
}

void TestProcSymMotion::flowPipeBlocks()
{
    QFETCH(QByteArray, className);
    QFETCH(Box, box);
    QFETCH(Props, props);
    QFETCH(int, draws);
    QFETCH(QByteArrayList, expected);
    hmi_widget_t *w = instance(className.constData(), box, props);
    QVERIFY(w);
    QByteArrayList lines;
    // Only the last trace is compared; the draws before it serve to bring the counter to the
    // offset wanted.
    for (int i = 0; i < draws; ++i)
        lines = drawOnce(w);
    QCOMPARE(lines, expected);
    zq_widget_free(w);
}

// The step is not always the speed: from the block length upwards it comes out lower, 15 for 20
// and 37 for 40. A negative speed and blocks of 4 give a step of 0.
void TestProcSymMotion::flowStep_data()
{
    QTest::addColumn<uint32_t>("pipewidth");
    QTest::addColumn<uint32_t>("speed");
    QTest::addColumn<int>("step");
    QTest::newRow("defaults") << 20u << 3u << 3;
    QTest::newRow("speed at the block length") << 20u << 20u << 15;
    QTest::newRow("fast and long") << 30u << 40u << 37;
    QTest::newRow("negative speed stands") << 30u << uint32_t(-5) << 0;
    QTest::newRow("short blocks never move") << 4u << 3u << 0;
    QTest::newRow("short blocks at any speed") << 4u << 100u << 0;
}

void TestProcSymMotion::flowStep()
{
    QFETCH(uint32_t, pipewidth);
    QFETCH(uint32_t, speed);
    QFETCH(int, step);
    for (const char *className : {"lineflowpipe1", "lineflowpipe2"}) {
        hmi_widget_t *w = instance(className, {0, 0, 99, 99}, flow(pipewidth, speed, 1, 1));
        QVERIFY(w);
        QCOMPARE(counter(w), 0);
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(zq_widget_draw(w, nullptr), 1);
            // The counter is the plain sum and is not reduced to the period: three steps of 37
            // give 111, although blocks of 30 repeat every 60. Only the picture uses a reduced
            // value.
            QCOMPARE(counter(w), i * step);
        }
        zq_widget_free(w);
    }
}

void TestProcSymMotion::flowCounterKeepsGrowingWhileFixed()
{
    // Fixed blocks stand at home while the counter runs on; switched on
    // again they jump to its phase.
    hmi_widget_t *w = instance("lineflowpipe1", {0, 0, 99, 19}, flow(20, 5, 1, 0));
    QVERIFY(w);
    const QByteArrayList home = drawOnce(w);
    QCOMPARE(drawOnce(w), home);
    QCOMPARE(counter(w), 10);
    zq_widget_set_ulong(w, "flowstate", 1);
    // Index 0 is the body, so 1 is the first block. Two fixed draws have brought the counter to
    // 10, and this draw adds 5 before it paints, hence 15 to 35.
    QCOMPARE(drawOnce(w).at(1), hblock(15, 35, 5, 14));
    QCOMPARE(counter(w), 15);
    zq_widget_free(w);
}

void TestProcSymMotion::flowCounterPastTheLargestNumber()
{
    // The counter wraps as a 32-bit number; the blocks keep a phase
    // within one period instead of leaving the pipe.
    hmi_widget_t *w = instance("lineflowpipe1", {0, 0, 99, 19}, flow(20, 15, 1, 1));
    QVERIFY(w);
    // Writes the counter directly, since reaching this value by drawing would take far too long.
    // The next step gives INT32_MAX - 5 + 15, which is 10 past the largest number and wraps to
    // INT32_MIN + 9.
    w->priv = reinterpret_cast<void *>(intptr_t(INT32_MAX - 5));
    const QByteArrayList lines = drawOnce(w);
    QCOMPARE(counter(w), INT32_MIN + 9);
    // With a period of 40 in a pipe of 100 pixels, at least two blocks show at any phase. The test
    // asks only for that and leaves the exact position open.
    QVERIFY2(only(lines, "gui_rectangle").size() >= 2, lines.join('\n').constData());
    zq_widget_free(w);
}

void TestProcSymMotion::carPicture()
{
    const QByteArray fan = color(0xC0C0C0), back = color(0xD0E040), light = color(0x00FF00),
                     belts = color(0x8B0000), bearing = color(0x515100), hopper = color(0xEEEEAF);
    // The sloping and upright strokes of the car have width 2 and style 1, which the shared line()
    // helper does not take.
    const auto wide = [](Box b, const QByteArray &c) {
        return "gui_line(" + numbers({b.x1, b.y1, b.x2, b.y2, 2, 1}) + "," + c + ")";
    };
    QByteArrayList expected{
        rectangle({124, 30, 166, 33}, hopper, hopper), wide({24, 79, 124, 30}, hopper),
        wide({124, 30, 124, 82}, hopper),              wide({74, 57, 74, 82}, hopper),
        rectangle({24, 79, 166, 82}, hopper, hopper),  rectangle({174, 34, 199, 97}, bearing, bearing),
        rectangle({176, 36, 196, 60}, hopper, hopper), rectangle({176, 64, 196, 95}, hopper, hopper),
        ellipse({155, 22, 177, 44}, belts, belts),     wide({0, 82, 158, 25}, belts),
        ellipse({157, 24, 175, 42}, bearing, bearing), ellipse({165, 32, 167, 34}, belts, belts),
        ellipse({137, 62, 153, 78}, belts, belts),     wide({173, 40, 140, 65}, belts),
        ellipse({139, 64, 151, 76}, bearing, bearing), ellipse({144, 69, 146, 71}, belts, belts),
        ellipse({155, 71, 177, 93}, kBlack, belts),    ellipse({157, 73, 175, 91}, kBlack, back),
        ellipse({165, 81, 167, 83}, fan, fan),         ellipse({51, 71, 73, 93}, kBlack, belts),
        ellipse({53, 73, 71, 91}, kBlack, back),       ellipse({61, 81, 63, 83}, fan, fan)};
    // The left wheel is the right one moved by 104 pixels, from hub 166 to hub 62. Each wheel has
    // four blades, and each blade is a triangle with its first point at the hub.
    for (const int dx : {0, -104}) {
        expected << polygon({166 + dx, 82, 164 + dx, 75, 170 + dx, 76}, fan, fan)
                 << polygon({166 + dx, 82, 159 + dx, 84, 160 + dx, 78}, fan, fan)
                 << polygon({166 + dx, 82, 168 + dx, 89, 162 + dx, 88}, fan, fan)
                 << polygon({166 + dx, 82, 173 + dx, 80, 172 + dx, 86}, fan, fan);
    }
    // The panel and the lamp come last. These six calls are what the index at the end of this test
    // counts back over.
    expected << rectangle({150, 16, 187, 24}, kBlack, kWhite) << line(150, 16, 187, 24, belts)
             << line(150, 24, 187, 16, belts) << ellipse({162, 18, 175, 22}, kBlack, kBlack)
             << ellipse({161, 0, 175, 16}, light, light) << rectangle({161, 8, 175, 16}, light, light);
    int result = 0;
    QCOMPARE(drawn("usrcar1", {0, 0, 199, 99}, kCarColors, &result), expected);
    QCOMPARE(result, 1);

    // The other blade positions, right wheel.
    const QByteArrayList phase1{polygon({166, 82, 168, 75, 172, 78}, fan, fan),
                                polygon({166, 82, 159, 80, 162, 76}, fan, fan),
                                polygon({166, 82, 164, 89, 160, 86}, fan, fan),
                                polygon({166, 82, 173, 84, 170, 88}, fan, fan)};
    const QByteArrayList phase2{polygon({166, 82, 171, 77, 174, 82}, fan, fan),
                                polygon({166, 82, 161, 77, 166, 74}, fan, fan),
                                polygon({166, 82, 161, 87, 158, 82}, fan, fan),
                                polygon({166, 82, 171, 87, 166, 90}, fan, fan)};
    hmi_widget_t *w = instance("usrcar1", {0, 0, 199, 99}, kCarColors + Props{{"direction", 1}});
    QVERIFY(w);
    // The first draw shows position 0, compared above, and is needed only to move the counter on.
    // The next two draws show positions 1 and 2; mid(0, 4) keeps the right wheel, whose blades
    // come first.
    drawOnce(w);
    QCOMPARE(only(drawOnce(w), "gui_polygon").mid(0, 4), phase1);
    QCOMPARE(only(drawOnce(w), "gui_polygon").mid(0, 4), phase2);
    zq_widget_free(w);

    // The fields without a property of their own take their defaults;
    // where the instance has one, it counts.
    const QByteArrayList lamp = drawn("usrcar1", {0, 0, 199, 99},
                                      kCarColors + Props{{"s_color", 0x00FF00FF}, {"black", 0x000000FF}});
    // Six from the end is the panel's rectangle. Above, without the two properties, it was black
    // and white; here "black" and "s_color" replace both colours.
    QCOMPARE(lamp.at(lamp.size() - 6), rectangle({150, 16, 187, 24}, color(0xFF), color(0xFF00FF)));
}

void TestProcSymMotion::carPreviewShowsTheDirectionAsPosition()
{
    // The designer has no counter: the preview draws "direction" itself as
    // the blade position, so 3 shows no blades.
    auto widget = create(QStringLiteral("wp_car"), QSize(200, 100));
    QVERIFY(widget);
    const QList<int> expected{0, 1, 2, -1};
    // The runtime reads the same property as a way of turning, so 1 and 2 mean different things
    // here and there. The size has to stay 200 x 100 for bladePhase() to recognise the blades.
    for (int direction = 0; direction <= 3; ++direction) {
        widget->setPropertyValue(QStringLiteral("direction"), uint(direction));
        QCOMPARE(bladePhase(previewed(widget.get())), expected.at(direction));
    }
}

// The counter column is the value after all five draws, one step beyond the last position shown:
// clockwise shows 1 last and stands at 2. Counterclockwise wraps from 0 to 2 instead of going
// below zero.
void TestProcSymMotion::carBladesTurn_data()
{
    QTest::addColumn<uint32_t>("direction");
    QTest::addColumn<QList<int>>("phases");
    QTest::addColumn<int>("counter");
    QTest::newRow("clockwise") << 1u << QList<int>{0, 1, 2, 0, 1} << 2;
    QTest::newRow("counterclockwise") << 2u << QList<int>{0, 2, 1, 0, 2} << 1;
    QTest::newRow("still") << 0u << QList<int>{0, 0, 0, 0, 0} << 0;
    QTest::newRow("3: no blades") << 3u << QList<int>{-1, -1, -1, -1, -1} << 0;
    QTest::newRow("negative: no blades") << uint32_t(-1) << QList<int>{-1, -1, -1, -1, -1} << 0;
}

void TestProcSymMotion::carBladesTurn()
{
    QFETCH(uint32_t, direction);
    QFETCH(QList<int>, phases);
    QFETCH(int, counter);
    hmi_widget_t *w = instance("usrcar1", {0, 0, 199, 99}, kCarColors + Props{{"direction", direction}});
    QVERIFY(w);
    QList<int> shown;
    for (int i = 0; i < phases.size(); ++i)
        shown << bladePhase(drawOnce(w));
    QCOMPARE(shown, phases);
    // The local variable hides the function of the same name, so the function needs the :: prefix.
    QCOMPARE(::counter(w), counter);

    // Switching the direction goes on from the counter reached.
    zq_widget_set_ulong(w, "direction", direction == 1 ? 2 : 1);
    if (direction == 1) {
        // The clockwise row ends with the counter at 2. The new direction shows that position
        // first and only then steps back to 1, so the blades do not jump.
        QCOMPARE(bladePhase(drawOnce(w)), 2);
        QCOMPARE(::counter(w), 1);
    }
    zq_widget_free(w);
}

// The two symbols test their property differently: the pipes move for any value but 0, while the
// car needs a positive number, so -1 counts as still. A missing property reads as no motion in
// both.
void TestProcSymMotion::changedWhileMoving_data()
{
    // The changed callback asks for a redraw on every pass while the
    // motion property is on; it changes no counter.
    QTest::addColumn<QByteArrayList>("classes");
    QTest::addColumn<Props>("props");
    QTest::addColumn<int>("changed");
    const QByteArrayList pipes{"lineflowpipe1", "lineflowpipe2"};
    const QByteArrayList car{"usrcar1"};
    QTest::newRow("flowing") << pipes << Props{{"flowstate", 1}} << 1;
    QTest::newRow("fixed") << pipes << Props{{"flowstate", 0}} << 0;
    QTest::newRow("any other state") << pipes << Props{{"flowstate", 2}} << 1;
    QTest::newRow("no state") << pipes << Props{} << 0;
    QTest::newRow("clockwise") << car << Props{{"direction", 1}} << 1;
    QTest::newRow("counterclockwise") << car << Props{{"direction", 2}} << 1;
    QTest::newRow("any positive") << car << Props{{"direction", 7}} << 1;
    QTest::newRow("still") << car << Props{{"direction", 0}} << 0;
    QTest::newRow("negative") << car << Props{{"direction", uint32_t(-1)}} << 0;
    QTest::newRow("no direction") << car << Props{} << 0;
}

void TestProcSymMotion::changedWhileMoving()
{
    QFETCH(QByteArrayList, classes);
    QFETCH(Props, props);
    QFETCH(int, changed);
    for (const QByteArray &className : classes) {
        hmi_widget_t *w = instance(className.constData(), {0, 0, 199, 99}, props);
        QVERIFY(w);
        QCOMPARE(zq_widget_changed(w), changed);
        // Only a draw may step the counter. If the callback did so too, the speed would depend on
        // how often the runtime asks.
        QCOMPARE(counter(w), 0);
        zq_widget_free(w);
    }
}

// Gives this file a main() of its own, so the motion tests run as a separate program from the
// still symbols.
QTEST_MAIN(TestProcSymMotion)
#include "tst_procsym_motion.moc"
