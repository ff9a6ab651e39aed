// The runtime blocks of the arrow line and the panel: driven as the runtime
// core drives them (draw callback over the instance's properties, checked
// in the core's drawing trace), and the designer's previews, which call the
// same routines with the widget's own corners.
#include "wptest.h"
#include "symtest.h"

#include <QTest>

using namespace wptest;

namespace {

// The corners are inclusive, as the drawing routines take them: a widget 100 pixels wide and 50
// high starting at the origin is {0, 0, 99, 49}. The order is left, top, right, bottom, and rows
// may use negative values.
struct Corners {
    int x1, y1, x2, y2;
};

} // namespace
// Test data columns are stored as QVariant, so the type must be declared to the meta-type system
// before addColumn<Corners>() and QFETCH use it. The macro specialises a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Corners)

class TestRuntimeBlocks : public symtest::SymbolTestCase
{
    Q_OBJECT

public:
    // The two names are those that the preview tests later hand to create().
    TestRuntimeBlocks() : SymbolTestCase({"wp_arrow_line", "wp_panel"}) {}

private slots:
    // Qt Test pairs a slot with its table by name: the function ending in _data runs first, and
    // the slot of the same name then runs once for each row. Renaming one without the other breaks
    // the pairing.
    void arrowLineAtRunTime_data();
    void arrowLineAtRunTime();
    void arrowLineMissingPropertiesCountAsZero();
    void arrowLinePreviewOpensTheHeadByTheWholeAngle_data();
    void arrowLinePreviewOpensTheHeadByTheWholeAngle();
    void arrowLinePreviewPaints();

    void panelAtRunTime_data();
    void panelAtRunTime();
    void panelPreviewMatchesTheRuntime();
    void panelPreviewPaints();
};

void TestRuntimeBlocks::arrowLineAtRunTime_data()
{
    QTest::addColumn<Corners>("corners");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("arrow");
    QTest::addColumn<int>("style");
    QTest::addColumn<QByteArrayList>("expected");

    // Red, two pixels wide, barbs 22 long at 45 degrees to the shaft.
    const QByteArray tail = ",2,1,#ff0000)";
    // Joins one shaft or barb's coordinates to the shared tail. The 1 in the tail is style 0 plus
    // one, so rows with another style spell out the whole call.
    const auto line = [&tail](const char *coords) { return "gui_line(" + QByteArray(coords) + tail; };
    // The shaft falls at about 26.3 degrees, so the barbs lie at about 71.3 and -18.7 degrees.
    // With length 22 that gives offsets of (7.04, 20.84) and (20.84, -7.04), cut toward zero to
    // (7,20) and (20,-7).
    QTest::newRow("start") << Corners{0, 0, 99, 49} << 0 << 0 << 0
                           << QByteArrayList{line("0,0,99,49"), line("0,0,7,20"), line("0,0,20,-7")};
    // The offsets are cut to whole numbers before they are subtracted from the tip: 99 - 7 = 92
    // and 49 - 20 = 29. Cutting the finished coordinates instead would give 91 and 28.
    QTest::newRow("end") << Corners{0, 0, 99, 49} << 0 << 1 << 0
                         << QByteArrayList{line("0,0,99,49"), line("99,49,92,29"), line("99,49,79,56")};
    // Type 2 draws both heads, the start's barbs before the end's. The trace is compared as an
    // ordered list, so this order is part of what the row fixes.
    QTest::newRow("pair") << Corners{0, 0, 99, 49} << 0 << 2 << 0
                          << QByteArrayList{line("0,0,99,49"), line("0,0,7,20"), line("0,0,20,-7"),
                                            line("99,49,92,29"), line("99,49,79,56")};
    // Direction 1 swaps the two y values, so the shaft rises from (0,49) to (99,0) and the barbs
    // are mirrored: 49 - 20 = 29 and 49 + 7 = 56.
    QTest::newRow("bottom-left to top-right")
        << Corners{0, 0, 99, 49} << 1 << 2 << 0
        << QByteArrayList{line("0,49,99,0"), line("0,49,7,29"), line("0,49,20,56"), line("99,0,92,20"),
                          line("99,0,79,-7")};
    // Direction 2 ignores the slope of the box and runs at half its height, y = 10. Each barb
    // offset is 22 * cos 45 = 15.56, cut to 15, which puts the ends at y -5 and 25, outside the
    // box and not clipped.
    QTest::newRow("horizontal") << Corners{0, 0, 79, 20} << 2 << 0 << 0
                                << QByteArrayList{line("0,10,79,10"), line("0,10,15,-5"), line("0,10,15,25")};
    // Direction 3 runs at half the width, x = 10. The head is at the end here, so the barbs go
    // back up from 79 to 64.
    QTest::newRow("vertical") << Corners{0, 0, 20, 79} << 3 << 1 << 0
                              << QByteArrayList{line("10,0,10,79"), line("10,79,-5,64"), line("10,79,25,64")};
    // Both y values are equal, so the diagonal is level like direction 2, yet the lower barb comes
    // first here and the upper one second.
    QTest::newRow("flat diagonal") << Corners{0, 5, 99, 5} << 0 << 0 << 0
                                   << QByteArrayList{line("0,5,99,5"), line("0,5,15,20"), line("0,5,15,-10")};
    // The extent is again 99 by 49, so the offsets match those of the first row; only the origin
    // moves: -30 + 7 = -23 and -10 + 20 = 10.
    QTest::newRow("left of and above the window")
        << Corners{-30, -10, 69, 39} << 0 << 0 << 0
        << QByteArrayList{line("-30,-10,69,39"), line("-30,-10,-23,10"), line("-30,-10,-10,-17")};
    // A shaft without length has no direction to turn the barbs from, so both heads are left out
    // although the arrow type asks for them.
    QTest::newRow("no extent: shaft alone") << Corners{5, 5, 5, 5} << 0 << 2 << 0
                                            << QByteArrayList{line("5,5,5,5")};
    QTest::newRow("unknown arrow type: shaft alone") << Corners{0, 0, 99, 49} << 0 << 3 << 0
                                                     << QByteArrayList{line("0,0,99,49")};
    // An unknown direction leaves no shaft to draw, and the heads go with it, unlike an unknown
    // arrow type, which drops the heads alone.
    QTest::newRow("unknown direction: nothing") << Corners{0, 0, 99, 49} << 4 << 2 << 0 << QByteArrayList();
    // Style 2 reaches the primitive as 3. Arrow type 3 keeps barbs out of the trace, so this row
    // and the two after it look at the style alone.
    QTest::newRow("dashed") << Corners{0, 0, 79, 20} << 2 << 3 << 2
                            << QByteArrayList{"gui_line(0,10,79,10,2,3,#ff0000)"};
    // The style word plus one wraps as the 32-bit word does.
    QTest::newRow("style at the largest long") << Corners{0, 0, 79, 20} << 2 << 3 << 2147483647
                                               << QByteArrayList{"gui_line(0,10,79,10,2,-2147483648,#ff0000)"};
    QTest::newRow("style of all ones") << Corners{0, 0, 79, 20} << 2 << 3 << -1
                                       << QByteArrayList{"gui_line(0,10,79,10,2,0,#ff0000)"};
}

void TestRuntimeBlocks::arrowLineAtRunTime()
{
    QFETCH(Corners, corners);
    QFETCH(int, direction);
    QFETCH(int, arrow);
    QFETCH(int, style);
    QFETCH(QByteArrayList, expected);

    hmi_widget_t *w = zq_widget_new("arrowline", "arrow1", zq_window("main"), corners.x1, corners.y1, corners.x2,
                                    corners.y2);
    QVERIFY(w);
    // The red component sits in the low byte, so 0x0000ff is the #ff0000 of the expected trace.
    zq_widget_set_ulong(w, "color", 0x0000ff);
    zq_widget_set_ulong(w, "arrowlinewidth", 2);
    zq_widget_set_ulong(w, "arrowlenth", 22);
    zq_widget_set_float(w, "arrowangle", 45.0f);
    // The columns are signed int while the setter takes an unsigned word; the cast keeps the bits,
    // so a style of -1 arrives as 0xffffffff.
    zq_widget_set_ulong(w, "direction", uint32_t(direction));
    zq_widget_set_ulong(w, "style", uint32_t(style));
    zq_widget_set_ulong(w, "arrow", uint32_t(arrow));
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(trace(), expected);
    // The block keeps no private data on the instance: after creating and drawing, the pointer is
    // still null.
    QCOMPARE(w->priv, nullptr);
    zq_widget_free(w);
}

void TestRuntimeBlocks::arrowLineMissingPropertiesCountAsZero()
{
    // No property is set, so each lookup comes up empty. Direction and arrow type then also read
    // as 0, which is why the diagonal and the head at the start are drawn.
    hmi_widget_t *w = zq_widget_new("arrowline", "arrow1", nullptr, 0, 0, 99, 49);
    // Unlike a shaft without extent, a barb length of zero does not suppress the head: both barbs
    // are still issued, as lines from the tip to itself.
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    // Black, width 0, solid; barbs of no length at the start.
    QCOMPARE(trace(), QByteArrayList({"gui_line(0,0,99,49,0,1,#000000)", "gui_line(0,0,0,0,0,1,#000000)",
                                      "gui_line(0,0,0,0,0,1,#000000)"}));
    zq_widget_free(w);
}

void TestRuntimeBlocks::arrowLinePreviewOpensTheHeadByTheWholeAngle_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<QByteArrayList>("expected");
    // The preview halves the angle, 22.5 degrees to each side. From the shaft's 26.3 degrees the
    // barbs lie at about 48.8 and 3.8, which with length 22 ends them at (14,16) and (21,1).
    QTest::newRow("45 in all") << 45.0f
                               << QByteArrayList{"gui_line(0,0,99,49,1,1,#000000)", "gui_line(0,0,14,16,1,1,#000000)",
                                                 "gui_line(0,0,21,1,1,1,#000000)"};
    // 45 to each side: the runtime's barbs for an angle of 45.
    QTest::newRow("90 in all") << 90.0f
                               << QByteArrayList{"gui_line(0,0,99,49,1,1,#000000)", "gui_line(0,0,7,20,1,1,#000000)",
                                                 "gui_line(0,0,20,-7,1,1,#000000)"};
}

void TestRuntimeBlocks::arrowLinePreviewOpensTheHeadByTheWholeAngle()
{
    QFETCH(float, angle);
    QFETCH(QByteArrayList, expected);
    // A size of 100 by 50 gives the preview the corners 0,0,99,49, the same box as the first
    // runtime rows, so the barbs of the 90 degree row can be compared with theirs.
    auto widget = create(QStringLiteral("wp_arrow_line"), QSize(100, 50));
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("arrowangle"), angle);
    // In the runtime host the routine's primitives reach the trace, with
    // the preview's own corners.
    render(widget.get());
    QCOMPARE(trace(), expected);
}

void TestRuntimeBlocks::arrowLinePreviewPaints()
{
    // With the host forced to 0 the routine paints into the image and leaves the drawing trace
    // empty. The setting must not outlast this test, because panelPreviewMatchesTheRuntime needs
    // the preview's primitives in the trace.
    guibridge_force_host(0);
    auto widget = create(QStringLiteral("wp_arrow_line"), QSize(100, 50));
    widget->setPropertyValue(QStringLiteral("color"), QColor(0, 0, 255));
    const QImage image = render(widget.get(), qRgb(255, 255, 255));
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(14, 16), qRgb(0, 0, 255));   // a barb's end
    QCOMPARE(image.pixel(21, 1), qRgb(0, 0, 255));    // the other's
    // Well clear of the arrow: at x = 60 the shaft is near y = 30, and the barbs end by x = 21.
    QCOMPARE(image.pixel(60, 5), qRgb(255, 255, 255));
}

void TestRuntimeBlocks::panelAtRunTime_data()
{
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<int>("space");
    QTest::addColumn<QByteArrayList>("expected");

    // Each panel is five calls: the fill, then top, left, right and bottom. The fill has to come
    // first, since it covers the same box as the edges and would paint over them.
    const QByteArrayList raisedOuter{
        "gui_rectangle(0,0,99,59,#c0c0c0,#c0c0c0)", "gui_line(0,0,99,0,1,1,#ffffff)",
        "gui_line(0,0,0,59,1,1,#ffffff)",           "gui_line(99,0,99,59,1,1,#000000)",
        "gui_line(99,59,0,59,1,1,#000000)"};
    // The inner box is the outer one drawn in by the space on all four sides: 0 + 10, 0 + 10, 99 -
    // 10 and 59 - 10. Its own colours tell its calls from the outer panel's.
    const QByteArrayList raisedInner{
        "gui_rectangle(10,10,89,49,#808080,#808080)", "gui_line(10,10,89,10,1,1,#00ff00)",
        "gui_line(10,10,10,49,1,1,#00ff00)",          "gui_line(89,10,89,49,1,1,#0000ff)",
        "gui_line(89,49,10,49,1,1,#0000ff)"};
    QTest::newRow("raised in raised") << 0 << 0 << 10 << raisedOuter + raisedInner;
    // Embedded exchanges the light and the shadow colour of that panel only; the order and
    // coordinates of the calls stay the same.
    QTest::newRow("embedded outer, raised inner")
        << 1 << 0 << 10
        << QByteArrayList{"gui_rectangle(0,0,99,59,#c0c0c0,#c0c0c0)", "gui_line(0,0,99,0,1,1,#000000)",
                          "gui_line(0,0,0,59,1,1,#000000)", "gui_line(99,0,99,59,1,1,#ffffff)",
                          "gui_line(99,59,0,59,1,1,#ffffff)"}
               + raisedInner;
    QTest::newRow("embedded inner")
        << 0 << 1 << 10
        << raisedOuter
               + QByteArrayList{"gui_rectangle(10,10,89,49,#808080,#808080)", "gui_line(10,10,89,10,1,1,#0000ff)",
                                "gui_line(10,10,10,49,1,1,#0000ff)", "gui_line(89,10,89,49,1,1,#00ff00)",
                                "gui_line(89,49,10,49,1,1,#00ff00)"};
    // Direction 2 skips the inner panel altogether, its fill included.
    QTest::newRow("transparent inner") << 0 << 2 << 10 << raisedOuter;
    QTest::newRow("unknown directions draw raised") << 7 << 9 << 10 << raisedOuter + raisedInner;
    QTest::newRow("no space: the inner panel covers the frame")
        << 0 << 0 << 0
        << raisedOuter
               + QByteArrayList{"gui_rectangle(0,0,99,59,#808080,#808080)", "gui_line(0,0,99,0,1,1,#00ff00)",
                                "gui_line(0,0,0,59,1,1,#00ff00)", "gui_line(99,0,99,59,1,1,#0000ff)",
                                "gui_line(99,59,0,59,1,1,#0000ff)"};
    // A space of any 32-bit size: the inner box held within the
    // coordinates, computed without overflow.
    QTest::newRow("space at the largest long")
        << 0 << 0 << 2147483647
        << raisedOuter
               + QByteArrayList{"gui_rectangle(32767,32767,-32768,-32768,#808080,#808080)",
                                "gui_line(32767,32767,-32768,32767,1,1,#00ff00)",
                                "gui_line(32767,32767,32767,-32768,1,1,#00ff00)",
                                "gui_line(-32768,32767,-32768,-32768,1,1,#0000ff)",
                                "gui_line(-32768,-32768,32767,-32768,1,1,#0000ff)"};
    // Subtracting the lowest long from 99 gives 2147483747, which no 32-bit integer holds. The
    // right and bottom corners must still end at 32767 and the left and top at -32768.
    QTest::newRow("space at the lowest long")
        << 0 << 0 << int(0x80000000u)
        << raisedOuter
               + QByteArrayList{"gui_rectangle(-32768,-32768,32767,32767,#808080,#808080)",
                                "gui_line(-32768,-32768,32767,-32768,1,1,#00ff00)",
                                "gui_line(-32768,-32768,-32768,32767,1,1,#00ff00)",
                                "gui_line(32767,-32768,32767,32767,1,1,#0000ff)",
                                "gui_line(32767,32767,-32768,32767,1,1,#0000ff)"};
    // The box turns inside out, 99 - 60 = 39 and 59 - 60 = -1, and its corners are neither
    // reordered nor dropped.
    QTest::newRow("space beyond half the width is passed on")
        << 0 << 0 << 60
        << raisedOuter
               + QByteArrayList{"gui_rectangle(60,60,39,-1,#808080,#808080)", "gui_line(60,60,39,60,1,1,#00ff00)",
                                "gui_line(60,60,60,-1,1,1,#00ff00)", "gui_line(39,60,39,-1,1,1,#0000ff)",
                                "gui_line(39,-1,60,-1,1,1,#0000ff)"};
}

void TestRuntimeBlocks::panelAtRunTime()
{
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(int, space);
    QFETCH(QByteArrayList, expected);

    hmi_widget_t *w = zq_widget_new("panel", "panel1", zq_window("main"), 0, 0, 99, 59);
    QVERIFY(w);
    zq_widget_set_ulong(w, "outerdirection", uint32_t(outer));
    zq_widget_set_ulong(w, "outerlightcolor", 0xffffff);
    zq_widget_set_ulong(w, "outershadowcolor", 0x000000);
    zq_widget_set_ulong(w, "outerfillcolr", 0xc0c0c0);
    zq_widget_set_ulong(w, "innerdirection", uint32_t(inner));
    zq_widget_set_ulong(w, "innerlightcolor", 0x00ff00);
    // Blue is the high byte here, so 0xff0000 shows as #0000ff in the trace.
    zq_widget_set_ulong(w, "innershadowcolor", 0xff0000);
    zq_widget_set_ulong(w, "innerfillcolr", 0x808080);
    zq_widget_set_ulong(w, "space", uint32_t(space));
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(trace(), expected);
    // Drawing again draws the same: the instance's colours are not swapped.
    zq_trace_clear();
    // The embedded rows depend on this: exchanging light and shadow in the stored properties, not
    // just for the drawing, would turn the second pass into a raised panel.
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(trace(), expected);
    zq_widget_free(w);
}

void TestRuntimeBlocks::panelPreviewMatchesTheRuntime()
{
    auto widget = create(QStringLiteral("wp_panel"), QSize(100, 60));
    QVERIFY(widget);
    render(widget.get());
    // Taken before the trace is cleared, since the runtime instance below writes its own calls to
    // the same trace.
    const QByteArrayList preview = trace();

    zq_trace_clear();
    hmi_widget_t *w = zq_widget_new("panel", "panel1", nullptr, 0, 0, 99, 59);
    // Only what differs from zero is set. Shadow colours and directions stay missing and count as
    // black and raised, so the comparison also fixes the preview's default values.
    for (const char *name : {"outerlightcolor", "innerlightcolor"})
        zq_widget_set_ulong(w, name, 0xffffff);
    for (const char *name : {"outerfillcolr", "innerfillcolr"})
        zq_widget_set_ulong(w, name, 0xc0c0c0);
    zq_widget_set_ulong(w, "space", 10);
    zq_widget_draw(w, nullptr);
    QCOMPARE(preview, trace());
    // Five calls for each of the two panels. Without this check two empty traces would also
    // compare equal.
    QCOMPARE(preview.size(), 10);
    zq_widget_free(w);
}

void TestRuntimeBlocks::panelPreviewPaints()
{
    guibridge_force_host(0);
    auto widget = create(QStringLiteral("wp_panel"), QSize(100, 60));
    widget->setPropertyValue(QStringLiteral("outerdirection"), 1);
    QImage image = render(widget.get());
    const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), grey = qRgb(192, 192, 192);
    // Embedded outer panel: shadowed top and left, light right and bottom.
    QCOMPARE(image.pixel(50, 0), black);
    QCOMPARE(image.pixel(0, 30), black);
    QCOMPARE(image.pixel(99, 30), white);
    QCOMPARE(image.pixel(50, 59), white);
    // Between the frames, where the outer fill shows: the inner box starts at 10.
    QCOMPARE(image.pixel(5, 5), grey);
    // Raised inner panel.
    QCOMPARE(image.pixel(50, 10), white);
    QCOMPARE(image.pixel(10, 30), white);
    QCOMPARE(image.pixel(89, 30), black);
    QCOMPARE(image.pixel(50, 49), black);
    QCOMPARE(image.pixel(50, 30), grey);

    widget->setPropertyValue(QStringLiteral("innerdirection"), 2);
    image = render(widget.get());
    // Both fills are the same grey, so the centre could not show whether the inner panel is gone.
    // Its former edges can: white and black give way to the outer fill.
    QCOMPARE(image.pixel(50, 10), grey);
    QCOMPARE(image.pixel(89, 30), grey);
}

QTEST_MAIN(TestRuntimeBlocks)
#include "tst_runtimeblocks.moc"
