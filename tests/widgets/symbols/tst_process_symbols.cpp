// The hoist (its blade phases, its redraw test, its picture) and the belt
// conveyor, as the runtime core drives them and as the designer previews
// them.
#include "symtest.h"

#include <QTest>

using namespace symtest;

namespace {

// Checks the calls and pixels of two machine symbols: a hoist, made of a drum, a hub and four
// blades that turn in three phases, and a conveyor, made of two wheels and two belt lines. The
// hoist keeps its phase in the widget between draws, so its phase tests redraw one widget and
// clear the trace before the draw they inspect. Its preview has no such memory and takes the phase
// from the direction property. The conveyor depends on its box and colours alone.
const uint32_t kFan = 0x303030, kBack = 0x0000C0, kFrame = 0x00A000;

// The first blade of each phase in a box (0, 0)-(100, 100).
const QByteArray kBladeOfPhase[3] = {
    polygon({50, 50, 39, 7, 72, 12}, color(kFan), color(kFan)),
    polygon({50, 50, 61, 7, 88, 28}, color(kFan), color(kFan)),
    polygon({50, 50, 81, 19, 95, 50}, color(kFan), color(kFan)),
};

} // namespace

class TestProcessSymbols : public SymbolTestCase
{
    Q_OBJECT
public:
    // The preview tests create widgets by these names, while the runtime classes are called
    // hoisting and transport1.
    TestProcessSymbols()
        : SymbolTestCase({"wp_hoist", "wp_conveyor1"})
    {
    }

private slots:
    void hoistDrawsDrumHubAndBlades();
    void hoistPhasesFollowTheDirection_data();
    void hoistPhasesFollowTheDirection();
    void hoistRedrawsWhileTurning_data();
    void hoistRedrawsWhileTurning();
    void hoistBladesFollowTheHeight();
    void hoistPreviewShowsThePhaseOfTheDirection();
    void hoistPreviewPaints();

    void conveyorWheelsAndBelts_data();
    void conveyorWheelsAndBelts();
    void conveyorPreviewPaints();
};

// The blades are a quarter turn apart, listed anticlockwise from the top: up, left, down, right.
// No direction is set, which counts as stopped and shows phase 0. The drum ends one pixel short of
// the box on the right and at the bottom.
void TestProcessSymbols::hoistDrawsDrumHubAndBlades()
{
    int result = 0;
    const QByteArrayList lines = drawn("hoisting", {0, 0, 100, 100},
                                       {{"fancolor", kFan}, {"backcolor", kBack}, {"e_color", kFrame}}, &result);
    QCOMPARE(result, 1);
    const QByteArray fan = color(kFan);
    QCOMPARE(lines, (QByteArrayList{ellipse({0, 0, 99, 99}, color(kFrame), color(kBack)),
                                    ellipse({40, 40, 60, 60}, fan, fan), polygon({50, 50, 39, 7, 72, 12}, fan, fan),
                                    polygon({50, 50, 7, 61, 12, 28}, fan, fan),
                                    polygon({50, 50, 61, 93, 28, 88}, fan, fan),
                                    polygon({50, 50, 93, 39, 88, 72}, fan, fan)}));
    // A missing colour is black; the hub is measured from x1 and y2.
    QCOMPARE(drawn("hoisting", {10, 20, 115, 131}, {}).mid(0, 2),
             (QByteArrayList{ellipse({10, 20, 114, 130}, grey(0), grey(0)), ellipse({52, 64, 73, 87}, grey(0), grey(0))}));
}

// A direction of 1 or 2 shows the stored phase and then moves it on by one, up or down, modulo 3.
// Other values leave the stored phase alone and are themselves taken as the phase to show. Three
// phases are enough because each turns the blades by about 30 degrees, and after 90 the four
// blades look the same again.
void TestProcessSymbols::hoistPhasesFollowTheDirection_data()
{
    QTest::addColumn<QList<int>>("directions");   // one per redraw
    QTest::addColumn<QList<int>>("phases");       // shown, -1 for no blades
    QTest::newRow("clockwise") << QList<int>{1, 1, 1, 1} << QList<int>{0, 1, 2, 0};
    QTest::newRow("anticlockwise") << QList<int>{2, 2, 2, 2} << QList<int>{0, 2, 1, 0};
    // After two steps the stored phase is 2. The two stopped draws show phase 0, the value of the
    // direction, and the last draw picks up the stored 2.
    QTest::newRow("stopped keeps its phase") << QList<int>{1, 1, 0, 0, 1} << QList<int>{0, 1, 0, 0, 2};
    QTest::newRow("reversed carries on") << QList<int>{1, 1, 2, 2, 2} << QList<int>{0, 1, 2, 1, 0};
    QTest::newRow("no direction: no blades, phase kept") << QList<int>{1, 5, 1} << QList<int>{0, -1, 1};
    // 0x10001 is not equal to 1, so it does not turn the hoist. It names the phase itself, and its
    // low 16 bits are 1. Taken as clockwise, the first draw would show phase 0.
    QTest::newRow("low 16 bits of a large value") << QList<int>{0x10001} << QList<int>{1};
}

void TestProcessSymbols::hoistPhasesFollowTheDirection()
{
    QFETCH(QList<int>, directions);
    QFETCH(QList<int>, phases);
    // One widget serves the whole row, since a new one would start again at phase 0.
    hmi_widget_t *w = zq_widget_new("hoisting", "hoist", nullptr, 0, 0, 100, 100);
    QVERIFY(w);
    zq_widget_set_ulong(w, "fancolor", kFan);
    for (int i = 0; i < directions.size(); ++i) {
        zq_widget_set_ulong(w, "direction", uint32_t(directions.at(i)));
        zq_trace_clear();
        QCOMPARE(zq_widget_draw(w, nullptr), 1);
        const QByteArrayList lines = trace();
        if (phases.at(i) < 0) {
            // The drum and the hub are still drawn, and just the four blades are missing.
            QCOMPARE(lines.size(), 2);
        } else {
            QCOMPARE(lines.size(), 6);
            QCOMPARE(lines.at(2), kBladeOfPhase[phases.at(i)]);
        }
    }
    zq_widget_free(w);
}

// The direction is compared as a signed number greater than 0, which is why 0x80000000 asks for no
// redraw.
void TestProcessSymbols::hoistRedrawsWhileTurning_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<uint>("direction");
    QTest::addColumn<int>("changed");
    QTest::newRow("stopped") << true << 0u << 0;
    QTest::newRow("clockwise") << true << 1u << 1;
    QTest::newRow("anticlockwise") << true << 2u << 1;
    QTest::newRow("any other positive value") << true << 7u << 1;
    QTest::newRow("negative") << true << 0x80000000u << 0;
    QTest::newRow("missing") << false << 0u << 0;
}

void TestProcessSymbols::hoistRedrawsWhileTurning()
{
    QFETCH(bool, present);
    QFETCH(uint, direction);
    QFETCH(int, changed);
    hmi_widget_t *w = zq_widget_new("hoisting", "hoist", nullptr, 0, 0, 100, 100);
    QVERIFY(w);
    if (present)
        zq_widget_set_ulong(w, "direction", direction);
    QCOMPARE(zq_widget_changed(w), changed);
    // Asking whether a redraw is needed must not create the private state of the widget.
    QCOMPARE(w->priv, nullptr);
    zq_widget_free(w);
}

// The radius is 200 * 9 / 20 = 90 around the centre (30, 100). At 45 degrees the offset is 63.6,
// cut to 63, which gives the corner (93, 37). The blades are not limited to the box.
void TestProcessSymbols::hoistBladesFollowTheHeight()
{
    // A radius of 9/20 of the height: in a narrow, tall box the blades of
    // phase 2 reach 60 pixels beyond either side.
    hmi_widget_t *w = zq_widget_new("hoisting", "hoist", nullptr, 0, 0, 60, 200);
    QVERIFY(w);
    zq_widget_set_ulong(w, "direction", 2);
    // A fresh widget shows phase 0 first whichever way it turns, so it takes a second draw to
    // reach phase 2.
    zq_widget_draw(w, nullptr);   // phase 0, then 2
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    const QByteArrayList lines = only(trace(), "gui_polygon");
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), polygon({30, 100, 93, 37, 120, 100}, grey(0), grey(0)));
    QCOMPARE(lines.at(2), polygon({30, 100, -33, 163, -60, 100}, grey(0), grey(0)));
    zq_widget_free(w);
}

// Direction and phase are the same number here, and the phase does not move on between previews.
// Direction 5 names no phase, so the drum and hub remain.
void TestProcessSymbols::hoistPreviewShowsThePhaseOfTheDirection()
{
    auto widget = create(QStringLiteral("wp_hoist"), QSize(101, 101));
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("fancolor"), QColor(0x30, 0x30, 0x30));
    for (int direction = 0; direction < 3; ++direction) {
        widget->setPropertyValue(QStringLiteral("direction"), uint(direction));
        const QByteArrayList lines = previewed(widget.get());
        QCOMPARE(lines.size(), 6);
        QCOMPARE(lines.at(2), kBladeOfPhase[direction]);
    }
    widget->setPropertyValue(QStringLiteral("direction"), 5u);
    QCOMPARE(previewed(widget.get()).size(), 2);
}

// With nothing set, the preview shows phase 0 in its default colours. Blade 1 then spans about -15
// to 30 degrees from the vertical and blade 4 about 75 to 120, so (73, 31), at about 50 degrees,
// falls in the gap.
void TestProcessSymbols::hoistPreviewPaints()
{
    guibridge_force_host(0);
    auto widget = create(QStringLiteral("wp_hoist"), QSize(101, 101));
    QVERIFY(widget);
    const QImage image = render(widget.get());
    QCOMPARE(image.pixel(50, 50), qRgb(192, 192, 192));   // hub
    QCOMPARE(image.pixel(50, 15), qRgb(192, 192, 192));   // blade 1, straight up
    QCOMPARE(image.pixel(73, 31), qRgb(255, 0, 0));       // drum between blades 1 and 4
    QCOMPARE(image.pixel(27, 69), qRgb(255, 0, 0));       // between blades 2 and 3
    QCOMPARE(image.pixel(2, 2), qRgb(255, 0, 255));       // outside the drum
}

// Wheels are a fifth of the width across, and as high as that unless the box is lower. The belts
// join the wheel centres along the top and bottom of the wheels.
void TestProcessSymbols::conveyorWheelsAndBelts_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArrayList>("expected");
    // The local name line hides the helper function, hence symtest::line in the rows below.
    const QByteArray line = color(0x00FF00), wheel = color(0x0000FF);
    QTest::newRow("200 x 100") << Box{0, 0, 200, 100}
                               << QByteArrayList{ellipse({0, 0, 40, 40}, line, wheel),
                                                 ellipse({160, 0, 200, 40}, line, wheel),
                                                 symtest::line(20, 0, 180, 0, line), symtest::line(20, 40, 180, 40, line)};
    // Lower than a fifth of its width: flattened wheels.
    QTest::newRow("200 x 20") << Box{0, 0, 200, 20}
                              << QByteArrayList{ellipse({0, 0, 40, 20}, line, wheel),
                                                ellipse({160, 0, 200, 20}, line, wheel),
                                                symtest::line(20, 0, 180, 0, line), symtest::line(20, 20, 180, 20, line)};
    // Each position is cut off on its own. With a width of 99 the left wheel ends at 10 + 19 = 29,
    // but the right one starts at 10 + 99 * 4 / 5 = 89 and so is 20 wide instead of 19.
    QTest::newRow("odd width, moved") << Box{10, 5, 109, 60}
                                      << QByteArrayList{ellipse({10, 5, 29, 24}, line, wheel),
                                                        ellipse({89, 5, 109, 24}, line, wheel),
                                                        symtest::line(19, 5, 99, 5, line),
                                                        symtest::line(19, 24, 99, 24, line)};
}

void TestProcessSymbols::conveyorWheelsAndBelts()
{
    QFETCH(Box, box);
    QFETCH(QByteArrayList, expected);
    int result = 0;
    QCOMPARE(drawn("transport1", box, {{"transportcolor", 0x00FF00}, {"backcolor", 0x0000FF}}, &result), expected);
    QCOMPARE(result, 1);
    // The defaults: black lines, white wheels.
    const QByteArrayList plain = drawn("transport1", box, {});
    // The replacement changes the fetched list in place, so it has to come after the comparison
    // with the coloured calls. The first call is the left wheel, which carries both colours.
    QCOMPARE(plain.first(), expected.first().replace(color(0x00FF00), grey(0)).replace(color(0x0000FF), grey(255)));
}

// A width of 201 pixels gives the box 0 to 200 and wheels 40 across. The points (100, 20) and
// (100, 70) keep the magenta background, because the space between the belts is not filled and
// nothing is drawn below the wheels.
void TestProcessSymbols::conveyorPreviewPaints()
{
    guibridge_force_host(0);
    auto widget = create(QStringLiteral("wp_conveyor1"), QSize(201, 101));
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("backcolor"), QColor(0, 0, 255));
    const QImage image = render(widget.get());
    QCOMPARE(image.pixel(20, 20), qRgb(0, 0, 255));    // inside the left wheel
    QCOMPARE(image.pixel(180, 20), qRgb(0, 0, 255));   // and the right one
    QCOMPARE(image.pixel(100, 0), qRgb(0, 0, 0));      // upper belt
    QCOMPARE(image.pixel(100, 40), qRgb(0, 0, 0));     // lower belt
    QCOMPARE(image.pixel(100, 20), qRgb(255, 0, 255));
    QCOMPARE(image.pixel(100, 70), qRgb(255, 0, 255));
}

QTEST_MAIN(TestProcessSymbols)
#include "tst_process_symbols.moc"
