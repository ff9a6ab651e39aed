// The runtime blocks of the circle meter, the scale, the analog clock and
// the bar graph, driven as the runtime core drives them and checked in its
// drawing trace, and the previews that draw through the same routines.
#include "metertest.h"

#include "win32ui.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <cmath>

using namespace metertest;

namespace {

const QByteArray kRed = "#ff0000", kBlack = "#000000";

QByteArrayList win32Log()
{
    QByteArrayList out;
    for (int i = 0; i < win32_log_count(); ++i) {
        char line[256];
        win32_log_get(i, line, sizeof line);
        out << QByteArray(line);
    }
    return out;
}

// The needle (polygon), hub and centre dot of a circle meter drawn without
// its dial, at value 0 of 0 ... 100 with arc width 20.
QByteArrayList needleOnly(int start, int end, Box box)
{
    return drawnWith("circleMeter", box, [&](hmi_widget_t *w) {
        zq_widget_set_ulong(w, "arcwidth", 20);
        // "ulong" words: a negative angle is its 32-bit pattern.
        zq_widget_set_ulong(w, "startAngle", uint32_t(start));
        zq_widget_set_ulong(w, "endAngle", uint32_t(end));
        zq_widget_set_float(w, "maxvalue", 100.0f);
        zq_widget_set_ulong(w, "drawstyle", 2);
        zq_widget_set_ulong(w, "pointcolor", 0x0000ff);
    });
}

} // namespace

class TestMeterDrawing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void circleMeterLayout_data();
    void circleMeterLayout();
    void circleMeterDial();
    void circleMeterBandsAndMarksFollowTheirSettings_data();
    void circleMeterBandsAndMarksFollowTheirSettings();
    void circleMeterNeedleStaysWithinTheLimits_data();
    void circleMeterNeedleStaysWithinTheLimits();
    void circleMeterFastDrawRestoresTheDial();
    void circleMeterCacheFollowsTheInstance();
    void circleMeterPreview();
    void circleMeterSurvivesOddSettings_data();
    void circleMeterSurvivesOddSettings();
    void circleMeterWideBandsStayWithinTheCoordinates_data();
    void circleMeterWideBandsStayWithinTheCoordinates();
    void circleMeterMarksStayWithinTheArc_data();
    void circleMeterMarksStayWithinTheArc();

    void scaleAtRunTime_data();
    void scaleAtRunTime();
    void scalePreview();
    void scaleMarksStayWithinThePixels_data();
    void scaleMarksStayWithinThePixels();

    void clock1Hands_data();
    void clock1Hands();
    void clock1Dial_data();
    void clock1Dial();

    void barGraphAxes_data();
    void barGraphAxes();
    void barGraphBars();
    void barGraphFollowsItsVariables();
    void barGraphPreview();
    void barGraphLabelsAreWholeOnOneLine_data();
    void barGraphLabelsAreWholeOnOneLine();
    void barGraphNamesAreTheirTexts_data();
    void barGraphNamesAreTheirTexts();
    void barGraphFollowsARebinding();

private:
    QList<void *> m_modules;
};

void TestMeterDrawing::initTestCase()
{
    for (const char *library : {"wp_circle_meter", "wp_scale_meter", "wp_clock1", "wp_bar_graph"}) {
        void *m = zq_module_load(QFile::encodeName(modulePath(QString::fromLatin1(library))), nullptr);
        QVERIFY2(m, zq_module_error());
        m_modules << m;
    }
}

void TestMeterDrawing::init()
{
    zq_reset();
    win32_reset();
    guibridge_force_host(1);
}

void TestMeterDrawing::cleanup()
{
    guibridge_force_host(-1);
}

// ---- circle meter -------------------------------------------------------

void TestMeterDrawing::circleMeterLayout_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArrayList>("expected");
    const QByteArray needle = "#ff0000";
    const auto row = [&](const char *tag, int s, int e, Box box, std::initializer_list<int> tip, Box hub) {
        QTest::newRow(tag) << s << e << box
                           << QByteArrayList{polygon(tip, needle, needle), ellipse(hub, needle, needle),
                                             ellipse({hub.x1 + 7, hub.y1 + 7, hub.x2 - 7, hub.y2 - 7}, kBlack,
                                                     kBlack)};
    };
    const Box square{0, 0, 200, 200};
    // The needle lies at the start angle; its tip is a trifle short of
    // 80 pixels because the degree factor is slightly below pi / 180.
    row("full, 300 to 240", 300, 240, square, {61, 169, 92, 96, 108, 104}, {90, 90, 110, 110});
    row("full, start equals end", 90, 90, square, {100, 20, 110, 100, 90, 100}, {90, 90, 110, 110});
    row("full, start 660 is 300", 660, 240, square, {61, 169, 92, 96, 108, 104}, {90, 90, 110, 110});
    row("full, start -90 is 270", -90, 180, square, {100, 180, 90, 100, 110, 100}, {90, 90, 110, 110});
    // The half dial sits on the bottom edge.
    row("half", 0, 180, square, {40, 186, 100, 176, 100, 196}, {90, 176, 110, 196});
    row("half, low widget", 0, 180, Box{0, 0, 200, 60}, {88, 46, 100, 36, 100, 56}, {90, 36, 110, 56});
    // Quarters: the centre goes to the far corner, the radii double.
    row("quarter upper left", 0, 90, square, {60, 180, 180, 170, 180, 190}, {170, 170, 190, 190});
    row("quarter upper right", 90, 180, square, {20, 60, 30, 180, 10, 180}, {10, 170, 30, 190});
    row("quarter lower right", 180, 270, square, {140, 20, 20, 30, 20, 10}, {10, 10, 30, 30});
    row("quarter lower left", 270, 360, square, {180, 140, 170, 20, 190, 20}, {170, 10, 190, 30});
    row("quarter lower left, end 720 is 0", -90, 720, square, {180, 140, 170, 20, 190, 20}, {170, 10, 190, 30});
    // The square of a wide widget is at its left.
    row("full, wide widget", 300, 240, Box{10, 20, 310, 120}, {46, 95, 52, 66, 68, 74}, {50, 60, 70, 80});
}

void TestMeterDrawing::circleMeterLayout()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(Box, box);
    QFETCH(QByteArrayList, expected);
    QCOMPARE(needleOnly(start, end, box), expected);
}

// The dial of the defaults, opaque and drawn in full at every draw.
void TestMeterDrawing::circleMeterDial()
{
    auto widget = create(QStringLiteral("wp_circle_meter"));
    widget->setPropertyValue(QStringLiteral("backcolorstyle"), 1);
    widget->setPropertyValue(QStringLiteral("drawstyle"), 1);
    hmi_widget_t *w = instanceOf(widget.get(), "circleMeter", Box{0, 0, 200, 200});
    const QByteArrayList lines = drawInstance(w);
    zq_widget_free(w);

    // Box and face, twice (once by the meter, once by the dial).
    const QByteArrayList background{rectangle({0, 0, 200, 200}, "#c0c0c0", "#c0c0c0"),
                                    ellipse({15, 15, 185, 185}, "#ffffff", "#ffffff")};
    QCOMPARE(lines.mid(0, 4), background + background);
    // Bands in the order normal, abnormal 1 and 2, warning 1 and 2: each
    // starts with the 3 by 3 corner squares in its colour.
    QByteArrayList bandColours;
    for (const QByteArray &l : only(lines, "gui_arc(100,100,100,"))
        bandColours << l.mid(l.lastIndexOf('#'), 7);
    QCOMPARE(bandColours, (QByteArrayList{"#00ff80", "#ff0000", "#ff0000", "#ffff00", "#ffff00"}));
    QCOMPARE(only(lines, "gui_arc(100,100,100,"),
             (QByteArrayList{"gui_arc(100,100,100,420,480,#00ff80,1)", "gui_arc(100,100,100,300,360,#ff0000,1)",
                             "gui_arc(100,100,100,540,600,#ff0000,1)", "gui_arc(100,100,100,360,420,#ffff00,1)",
                             "gui_arc(100,100,100,480,540,#ffff00,1)"}));
    QCOMPARE(only(lines, "gui_polygon(").size(), 5 + 1);
    // Eleven labels 0 to 100; the one at 9 o'clock starts two pixels right
    // of its mark, the one at 12 o'clock is centred under it.
    const QByteArrayList labels = only(lines, "gui_text(");
    QCOMPARE(labels.size(), 11);
    QCOMPARE(labels.at(2), text({17, 92, 41, 108}, "20", kBlack, 1));
    QCOMPARE(labels.at(5), text({88, 15, 112, 30}, "50", kBlack, 3));
    QCOMPARE(labels.at(10), text({106, 158, 142, 173}, "100", kBlack, 2));
    // A major mark at 9 o'clock: two pixels wide from the rim to the bands'
    // inner edge; one minor mark after every major mark but the last.
    QVERIFY(lines.contains(wideLine(0, 100, 15, 100, 2, kBlack)));
    QCOMPARE(only(lines, "gui_line(").size() - 10 /* band edges */, 11 + 11);
    // The needle at 0, last.
    QCOMPARE(lines.mid(lines.size() - 3, 1), QByteArrayList{polygon({58, 173, 94, 97, 106, 103}, kRed, kRed)});
}

void TestMeterDrawing::circleMeterBandsAndMarksFollowTheirSettings_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("bands");
    QTest::addColumn<int>("fills");
    QTest::addColumn<int>("labels");
    QTest::addColumn<QByteArray>("firstLabel");
    QTest::newRow("defaults") << QByteArray() << QByteArray() << QByteArray() << 5 << 5 << 11 << QByteArray("0");
    QTest::newRow("a bound above the maximum hides its band")
        << QByteArray("normalEnd") << QByteArray("float") << QByteArray("100.5") << 4 << 4 << 11 << QByteArray("0");
    QTest::newRow("a band of no width is not drawn")
        << QByteArray("normalEnd") << QByteArray("float") << QByteArray("40") << 4 << 4 << 11 << QByteArray("0");
    QTest::newRow("a band under 3 degrees is an outline")
        << QByteArray("normalEnd") << QByteArray("float") << QByteArray("40.9") << 5 << 4 << 11 << QByteArray("0");
    QTest::newRow("arc width 0 draws outlines only")
        << QByteArray("arcwidth") << QByteArray("ulong") << QByteArray("0") << 5 << 0 << 11 << QByteArray("0");
    QTest::newRow("arc colour is not used")
        << QByteArray("arccolor") << QByteArray("ulong") << QByteArray("255") << 5 << 5 << 11 << QByteArray("0");
    QTest::newRow("two decimals") << QByteArray("scaledec") << QByteArray("ulong") << QByteArray("2") << 5 << 5 << 11
                                  << QByteArray("0.00");
    QTest::newRow("no major marks") << QByteArray("mainscalenum") << QByteArray("ulong") << QByteArray("0") << 5 << 5
                                    << 0 << QByteArray();
    QTest::newRow("one major mark") << QByteArray("mainscalenum") << QByteArray("ulong") << QByteArray("1") << 5 << 5
                                    << 1 << QByteArray("0");
}

void TestMeterDrawing::circleMeterBandsAndMarksFollowTheirSettings()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, value);
    QFETCH(int, bands);
    QFETCH(int, fills);
    QFETCH(int, labels);
    QFETCH(QByteArray, firstLabel);
    auto widget = create(QStringLiteral("wp_circle_meter"));
    widget->setPropertyValue(QStringLiteral("drawstyle"), 1);
    hmi_widget_t *w = instanceOf(widget.get(), "circleMeter", Box{0, 0, 200, 200});
    if (!property.isEmpty())
        zq_widget_set_property(w, property.constData(), type.constData(), value.constData(), 0);
    const QByteArrayList lines = drawInstance(w);
    zq_widget_free(w);
    QCOMPARE(only(lines, "gui_arc(").size(), 2 * bands);
    QCOMPARE(only(lines, "gui_polygon(").size() - 1, fills);
    const QByteArrayList texts = only(lines, "gui_text(");
    QCOMPARE(texts.size(), labels);
    if (labels)
        QVERIFY2(texts.first().contains("\"" + firstLabel + "\""), texts.first().constData());
    QVERIFY(!lines.join().contains("#0000ff"));
}

void TestMeterDrawing::circleMeterNeedleStaysWithinTheLimits_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArray>("needle");
    // 0 ... 100 over 300 to 240 (7 to 5 o'clock).
    QTest::newRow("minimum") << 0.0f << polygon({61, 169, 92, 96, 108, 104}, kRed, kRed);
    QTest::newRow("below") << -50.0f << polygon({61, 169, 92, 96, 108, 104}, kRed, kRed);
    QTest::newRow("middle") << 50.0f << polygon({100, 20, 109, 100, 90, 100}, kRed, kRed);
    QTest::newRow("maximum") << 100.0f << polygon({140, 169, 92, 105, 108, 95}, kRed, kRed);
    QTest::newRow("above") << 1e30f << polygon({140, 169, 92, 105, 108, 95}, kRed, kRed);
    QTest::newRow("not a number") << std::nanf("") << polygon({61, 169, 92, 96, 108, 104}, kRed, kRed);
}

void TestMeterDrawing::circleMeterNeedleStaysWithinTheLimits()
{
    QFETCH(float, value);
    QFETCH(QByteArray, needle);
    const QByteArrayList lines = drawnWith("circleMeter", Box{0, 0, 200, 200}, [&](hmi_widget_t *w) {
        zq_widget_set_ulong(w, "arcwidth", 20);
        zq_widget_set_ulong(w, "startAngle", 300);
        zq_widget_set_ulong(w, "endAngle", 240);
        zq_widget_set_float(w, "maxvalue", 100.0f);
        zq_widget_set_float(w, "value", value);
        zq_widget_set_ulong(w, "drawstyle", 2);
        zq_widget_set_ulong(w, "pointcolor", 0x0000ff);
    });
    QCOMPARE(lines.value(0), needle);
}

// Under "FASTDRAW" the first draw of an instance copies its screen area
// after the dial; later draws copy it back and draw the needle alone, so
// that changes of the dial's settings do not show.
void TestMeterDrawing::circleMeterFastDrawRestoresTheDial()
{
    auto widget = create(QStringLiteral("wp_circle_meter"));
    hmi_widget_t *w = instanceOf(widget.get(), "circleMeter", Box{10, 20, 210, 220});
    const QByteArrayList first = drawInstance(w);
    QCOMPARE(only(first, "gui_arc(").size(), 10);
    QCOMPARE(win32Log(), (QByteArrayList{"CreateCompatibleDC()", "CreateCompatibleBitmap(201,201)",
                                         "SelectObject(201,201)", "BitBlt(mem,0,0,201,201,screen,10,20,0xCC0020)"}));
    QVERIFY(w->priv);

    win32_log_clear();
    zq_widget_set_ulong(w, "normalcolor", 0xff0000);
    const QByteArrayList second = drawInstance(w);
    QCOMPARE(win32Log(), QByteArrayList{"BitBlt(screen,10,20,201,201,mem,0,0,0xCC0020)"});
    QCOMPARE(second.size(), 3);
    QVERIFY(second.first().startsWith("gui_polygon("));
    QVERIFY(!second.join().contains("#0000ff"));

    // Drawn slowly, the dial takes the new colour.
    zq_widget_set_ulong(w, "drawstyle", 1);
    QVERIFY(drawInstance(w).join().contains("#0000ff"));

    win32_log_clear();
    zq_widget_free(w);
    QCOMPARE(win32_gdi_count(), 0);
    QVERIFY(win32Log().contains("DeleteDC()"));
}

void TestMeterDrawing::circleMeterCacheFollowsTheInstance()
{
    auto widget = create(QStringLiteral("wp_circle_meter"));
    hmi_widget_t *w = instanceOf(widget.get(), "circleMeter", Box{0, 0, 200, 200});

    // No memory context: the dial is drawn again at the next draw.
    win32_fail_dc(1);
    QCOMPARE(only(drawInstance(w), "gui_arc(").size(), 10);
    QCOMPARE(w->priv, nullptr);
    QCOMPARE(win32_gdi_count(), 0);
    win32_fail_bitmap(1);
    QCOMPARE(only(drawInstance(w), "gui_arc(").size(), 10);
    QCOMPARE(w->priv, nullptr);
    QCOMPARE(win32_gdi_count(), 0);
    QCOMPARE(only(drawInstance(w), "gui_arc(").size(), 10);
    QVERIFY(w->priv);
    QCOMPARE(only(drawInstance(w), "gui_arc(").size(), 0);

    // Moved or resized, the instance draws its dial anew and copies the new
    // area.
    w->rect.x1 += 5;
    w->rect.x2 += 5;
    win32_log_clear();
    QCOMPARE(only(drawInstance(w), "gui_arc(").size(), 10);
    QVERIFY(win32Log().contains("BitBlt(mem,0,0,201,201,screen,5,0,0xCC0020)"));
    w->rect.y2 -= 50;
    QCOMPARE(only(drawInstance(w), "gui_arc(").size(), 10);
    QCOMPARE(win32_gdi_count(), 2);
    zq_widget_free(w);
    QCOMPARE(win32_gdi_count(), 0);
}

void TestMeterDrawing::circleMeterPreview()
{
    // The designer passes no instance: both draw styles draw the dial.
    auto widget = create(QStringLiteral("wp_circle_meter"), QSize(201, 201));
    const QByteArrayList fast = previewed(widget.get());
    widget->setPropertyValue(QStringLiteral("drawstyle"), 1);
    QCOMPARE(previewed(widget.get()), fast);
    QCOMPARE(only(fast, "gui_arc(").size(), 10);
    QCOMPARE(win32_log_count(), 0);
    // Transparent: no box, no face.
    QVERIFY(!fast.first().startsWith("gui_rectangle(0,0,200,200"));
    QCOMPARE(only(fast, "gui_ellipse(").size(), 2);

    guibridge_force_host(0);
    const QImage image = render(widget.get(), qRgb(1, 2, 3));
    QCOMPARE(image.pixel(2, 198), qRgb(1, 2, 3));     // outside the dial
    QCOMPARE(image.pixel(100, 100), qRgb(0, 0, 0));   // the centre dot
    // At 9 o'clock the first warning band (above) meets the first abnormal
    // one (below).
    QCOMPARE(image.pixel(7, 90), qRgb(255, 255, 0));
    QCOMPARE(image.pixel(7, 110), qRgb(255, 0, 0));
}

void TestMeterDrawing::circleMeterSurvivesOddSettings_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<Box>("box");
    const Box square{0, 0, 200, 200};
    QTest::newRow("maximum equals minimum") << QByteArray("maxvalue") << QByteArray("float") << QByteArray("0")
                                            << square;
    QTest::newRow("band far below the minimum") << QByteArray("normalStart") << QByteArray("float")
                                                << QByteArray("-1e30") << square;
    QTest::newRow("many marks") << QByteArray("mainscalenum") << QByteArray("ulong") << QByteArray("4294967295")
                                << square;
    QTest::newRow("many minor marks") << QByteArray("subscalenum") << QByteArray("ulong") << QByteArray("2000000000")
                                      << square;
    QTest::newRow("many decimals") << QByteArray("scaledec") << QByteArray("ulong") << QByteArray("1000") << square;
    // "ulong" words: the least 32-bit angle, -2147483648, as its pattern.
    QTest::newRow("angles far out") << QByteArray("startAngle") << QByteArray("ulong") << QByteArray("2147483648")
                                    << square;
    QTest::newRow("arc wider than the widget") << QByteArray("arcwidth") << QByteArray("ulong")
                                               << QByteArray("100000") << square;
    QTest::newRow("empty widget") << QByteArray() << QByteArray() << QByteArray() << Box{5, 5, 5, 5};
    QTest::newRow("reversed widget") << QByteArray() << QByteArray() << QByteArray() << Box{100, 100, 0, 0};
    QTest::newRow("widget at the coordinate limits")
        << QByteArray() << QByteArray() << QByteArray() << Box{-32768, -32768, 32767, 32767};
}

// Settings beyond reason draw something bounded and return 1 (the
// sanitizers watch the arithmetic).
void TestMeterDrawing::circleMeterSurvivesOddSettings()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, value);
    QFETCH(Box, box);
    auto widget = create(QStringLiteral("wp_circle_meter"));
    widget->setPropertyValue(QStringLiteral("drawstyle"), 1);
    hmi_widget_t *w = instanceOf(widget.get(), "circleMeter", box);
    if (!property.isEmpty())
        zq_widget_set_property(w, property.constData(), type.constData(), value.constData(), 0);
    int result = 0;
    const QByteArrayList lines = drawInstance(w, &result);
    zq_widget_free(w);
    QCOMPARE(result, 1);
    QVERIFY(lines.size() < 300000);
    for (const QByteArray &l : only(lines, "gui_text("))
        QVERIFY(l.size() < 200);
}

void TestMeterDrawing::circleMeterWideBandsStayWithinTheCoordinates_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<qint64>("arcwidth");
    for (const auto &dial : {std::pair<int, int>{300, 240}, {0, 180}, {0, 90}, {90, 180}, {180, 270}, {270, 360}}) {
        for (qint64 width : {qint64(INT32_MAX), qint64(INT32_MIN), qint64(1) << 20, -(qint64(1) << 20)}) {
            const QByteArray tag = QByteArray::number(dial.first) + " to " + QByteArray::number(dial.second) + ", band "
                + QByteArray::number(width);
            QTest::newRow(tag.constData()) << dial.first << dial.second << width;
        }
    }
}

// A screen's band width of any 32-bit size: the layout is computed without
// overflow (the sanitizers watch it) and every coordinate and radius
// handed to the primitives stays within twice the 16-bit range.
void TestMeterDrawing::circleMeterWideBandsStayWithinTheCoordinates()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(qint64, arcwidth);
    int result = 0;
    const QByteArrayList lines = drawnWith("circleMeter", Box{0, 0, 200, 200}, [&](hmi_widget_t *w) {
        // "ulong" words: a negative width is its 32-bit pattern.
        zq_widget_set_ulong(w, "arcwidth", uint32_t(arcwidth));
        zq_widget_set_ulong(w, "startAngle", uint32_t(start));
        zq_widget_set_ulong(w, "endAngle", uint32_t(end));
        zq_widget_set_ulong(w, "mainscalenum", 11);
        zq_widget_set_ulong(w, "subscalenum", 1);
        zq_widget_set_float(w, "maxvalue", 100.0f);
        zq_widget_set_float(w, "normalEnd", 50.0f);
        zq_widget_set_ulong(w, "drawstyle", 1);
        zq_widget_set_ulong(w, "backcolorstyle", 1);
    }, &result);
    QCOMPARE(result, 1);
    QVERIFY(!lines.isEmpty());
    QVERIFY2(largestNumber(lines) <= 131072, QByteArray::number(largestNumber(lines)).constData());
}

void TestMeterDrawing::circleMeterMarksStayWithinTheArc_data()
{
    QTest::addColumn<uint>("majors");
    QTest::addColumn<uint>("minors");
    QTest::addColumn<int>("labels");
    QTest::addColumn<int>("marks");
    // A full dial of radius 100 over 300 degrees: 524 pixels along its
    // outer arc.
    QTest::newRow("a few") << 11u << 1u << 11 << 22;
    QTest::newRow("majors beyond the pixels") << 100000u << 0u << 524 << 524;
    QTest::newRow("minors beyond the pixels") << 11u << 2000000000u << 11 << 11 * 52;
    QTest::newRow("both far beyond") << 4000000000u << 4000000000u << 0 << 0;
    QTest::newRow("as many as the pixels") << 262u << 1u << 262 << 262 * 2;
    QTest::newRow("just beyond: no minors") << 264u << 1u << 264 << 264;
}

// No more marks than the pixels along the dial's outer arc.
void TestMeterDrawing::circleMeterMarksStayWithinTheArc()
{
    QFETCH(uint, majors);
    QFETCH(uint, minors);
    QFETCH(int, labels);
    QFETCH(int, marks);
    const QByteArrayList lines = drawnWith("circleMeter", Box{0, 0, 200, 200}, [&](hmi_widget_t *w) {
        zq_widget_set_ulong(w, "arcwidth", 20);
        zq_widget_set_ulong(w, "startAngle", 300);
        zq_widget_set_ulong(w, "endAngle", 240);
        zq_widget_set_ulong(w, "mainscalenum", majors);
        zq_widget_set_ulong(w, "subscalenum", minors);
        zq_widget_set_ulong(w, "scalecolor", 0x00ff00);
        zq_widget_set_float(w, "maxvalue", 100.0f);
        zq_widget_set_ulong(w, "drawstyle", 1);
    });
    QCOMPARE(only(lines, "gui_text(").size(), labels);
    int drawn = 0;
    for (const QByteArray &l : only(lines, "gui_line("))
        drawn += l.endsWith(",#00ff00)") ? 1 : 0;
    QCOMPARE(drawn, marks);
}

// ---- scale ----------------------------------------------------------------

void TestMeterDrawing::scaleAtRunTime_data()
{
    QTest::addColumn<Props>("props");
    QTest::addColumn<float>("value");
    QTest::addColumn<QByteArrayList>("expected");
    const QByteArray red = kRed, grey = "#c0c0c0";
    const Props vertical{{"mainscalenum", 5}, {"subscalenum", 3}, {"backcolor", 0xc0c0c0}, {"barforecolor", 0x0000ff},
                         {"barwidth", 10},    {"backcolorstyle", 1}};
    // Bar background, then the fill from the bottom: 50 of 0 ... 100.
    QTest::newRow("half full") << vertical << 50.0f
                               << QByteArrayList{rectangle({0, 0, 99, 99}, grey, grey),
                                                 rectangle({5, 5, 15, 94}, kBlack, kBlack),
                                                 rectangle({5, 49, 15, 94}, red, red)};
    QTest::newRow("above the maximum: full") << vertical << 150.0f
                                             << QByteArrayList{rectangle({0, 0, 99, 99}, grey, grey),
                                                               rectangle({5, 5, 15, 94}, kBlack, kBlack),
                                                               rectangle({5, 5, 15, 94}, red, red)};
    QTest::newRow("below the minimum: the bottom row") << vertical << -10.0f
                                                       << QByteArrayList{rectangle({0, 0, 99, 99}, grey, grey),
                                                                         rectangle({5, 5, 15, 94}, kBlack, kBlack),
                                                                         rectangle({5, 94, 15, 94}, red, red)};
    Props right = vertical;
    right << Props{{"scalepos", 1}};
    QTest::newRow("bar at the right") << right << 25.0f
                                      << QByteArrayList{rectangle({0, 0, 99, 99}, grey, grey),
                                                        rectangle({84, 5, 94, 94}, kBlack, kBlack),
                                                        rectangle({84, 71, 94, 94}, red, red)};
    Props horizontal = vertical;
    horizontal << Props{{"direction", 1}};
    QTest::newRow("horizontal") << horizontal << 50.0f
                                << QByteArrayList{rectangle({0, 0, 99, 99}, grey, grey),
                                                  rectangle({5, 5, 94, 15}, kBlack, kBlack),
                                                  rectangle({5, 5, 49, 15}, red, red)};
    Props transparent = vertical;
    transparent << Props{{"backcolorstyle", 0}};
    QTest::newRow("transparent") << transparent << 50.0f
                                 << QByteArrayList{rectangle({5, 5, 15, 94}, kBlack, kBlack),
                                                   rectangle({5, 49, 15, 94}, red, red)};
    Props narrow = vertical;
    narrow << Props{{"barwidth", 1000}};
    QTest::newRow("bar wider than the widget") << narrow << 100.0f
                                               << QByteArrayList{rectangle({0, 0, 99, 99}, grey, grey),
                                                                 rectangle({5, 5, 99, 94}, kBlack, kBlack),
                                                                 rectangle({5, 5, 99, 94}, red, red)};
    // A width of any 32-bit size: the far edge is summed without overflow
    // and held within the coordinates.
    Props lowest = vertical;
    lowest << Props{{"barwidth", 0x80000000u}};
    QTest::newRow("bar width at the lowest long") << lowest << 50.0f
                                                  << QByteArrayList{rectangle({0, 0, 99, 99}, grey, grey),
                                                                    rectangle({5, 5, -32768, 94}, kBlack, kBlack),
                                                                    rectangle({5, 49, -32768, 94}, red, red)};
    Props lowestRight = right;
    lowestRight << Props{{"barwidth", 0x80000000u}};
    QTest::newRow("bar at the right, width at the lowest long")
        << lowestRight << 50.0f
        << QByteArrayList{rectangle({0, 0, 99, 99}, grey, grey), rectangle({32767, 5, 94, 94}, kBlack, kBlack),
                          rectangle({32767, 49, 94, 94}, red, red)};
}

void TestMeterDrawing::scaleAtRunTime()
{
    QFETCH(Props, props);
    QFETCH(float, value);
    QFETCH(QByteArrayList, expected);
    const QByteArrayList lines = drawnWith("scale", Box{0, 0, 99, 99}, [&](hmi_widget_t *w) {
        for (const auto &p : props)
            zq_widget_set_ulong(w, p.first.constData(), p.second);
        zq_widget_set_float(w, "maxvalue", 100.0f);
        zq_widget_set_float(w, "value", value);
    });
    QCOMPARE(only(lines, "gui_rectangle("), expected);
}

void TestMeterDrawing::scalePreview()
{
    // A new scale: a ruler of 5 labelled and 3 unlabelled marks between
    // neighbours, 17 in all, labels from the bottom up.
    auto widget = create(QStringLiteral("wp_scale_meter"), QSize(100, 100));
    QByteArrayList lines = previewed(widget.get());
    QCOMPARE(lines.mid(0, 3), (QByteArrayList{rectangle({0, 0, 99, 99}, "#c0c0c0", "#c0c0c0"),
                                              rectangle({5, 5, 15, 94}, kBlack, kBlack),
                                              rectangle({5, 49, 15, 94}, kRed, kRed)}));
    QCOMPARE(only(lines, "gui_line(").size(), 17);
    QCOMPARE(lines.at(3), line(20, 94, 30, 94, kBlack));
    QCOMPARE(lines.at(4), text({33, 89, 99, 110}, "0", kBlack, 1));
    QCOMPARE(lines.at(5), line(20, 88, 25, 88, kBlack));
    QCOMPARE(only(lines, "gui_text("),
             (QByteArrayList{text({33, 89, 99, 110}, "0", kBlack, 1), text({33, 66, 99, 87}, "25", kBlack, 1),
                             text({33, 44, 99, 65}, "50", kBlack, 1), text({33, 22, 99, 43}, "75", kBlack, 1),
                             text({33, 0, 99, 21}, "100", kBlack, 1)}));

    // Horizontal with the ruler below: the last label ends at the right
    // edge. The bar alone without a ruler.
    widget->setPropertyValue(QStringLiteral("direction"), 1);
    lines = only(previewed(widget.get()), "gui_text(");
    QCOMPARE(lines.first(), text({5, 35, 99, 99}, "0", kBlack, 1));
    QCOMPARE(lines.last(), text({89, 35, 99, 99}, "100", kBlack, 2));
    widget->setPropertyValue(QStringLiteral("scalestyle"), 1);
    QCOMPARE(previewed(widget.get()).size(), 3);

    // A range of no width: no fill, every label the minimum.
    widget->setPropertyValue(QStringLiteral("scalestyle"), 0);
    widget->setPropertyValue(QStringLiteral("minvalue"), 10.0f);
    widget->setPropertyValue(QStringLiteral("maxvalue"), 10.0f);
    lines = previewed(widget.get());
    QCOMPARE(only(lines, "gui_rectangle(").size(), 2);
    for (const QByteArray &l : only(lines, "gui_text("))
        QVERIFY2(l.contains("\"10\""), l.constData());

    guibridge_force_host(0);
    widget->setPropertyValue(QStringLiteral("direction"), 0);
    widget->setPropertyValue(QStringLiteral("minvalue"), 0.0f);
    widget->setPropertyValue(QStringLiteral("maxvalue"), 100.0f);
    const QImage image = render(widget.get());
    QCOMPARE(image.pixel(10, 80), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(10, 20), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(60, 3), qRgb(192, 192, 192));
}

void TestMeterDrawing::scaleMarksStayWithinThePixels_data()
{
    QTest::addColumn<uint>("majors");
    QTest::addColumn<uint>("minors");
    QTest::addColumn<int>("marks");
    QTest::addColumn<int>("labels");
    // A vertical bar from row 5 to row 94: 90 pixels.
    QTest::newRow("defaults") << 5u << 3u << 17 << 5;
    QTest::newRow("one mark a pixel") << 30u << 2u << 88 << 30;
    QTest::newRow("majors beyond the pixels") << 1000u << 0u << 90 << 90;
    QTest::newRow("minors beyond the pixels") << 10u << 1000u << 82 << 10;
    QTest::newRow("two majors, minors far beyond") << 2u << 2000000000u << 90 << 2;
    QTest::newRow("a million marks asked for") << 1000u << 1000u << 90 << 90;
}

// No more marks than the pixels along the bar, each on a row of its own.
void TestMeterDrawing::scaleMarksStayWithinThePixels()
{
    QFETCH(uint, majors);
    QFETCH(uint, minors);
    QFETCH(int, marks);
    QFETCH(int, labels);
    const QByteArrayList lines = drawnWith("scale", Box{0, 0, 60, 99}, [&](hmi_widget_t *w) {
        zq_widget_set_ulong(w, "mainscalenum", majors);
        zq_widget_set_ulong(w, "subscalenum", minors);
        zq_widget_set_ulong(w, "scalecolor", 0x00ff00);
        zq_widget_set_float(w, "maxvalue", 100.0f);
    });
    QSet<QByteArray> rows;
    for (const QByteArray &l : only(lines, "gui_line(")) {
        if (l.endsWith(",#00ff00)"))
            rows.insert(l.split(',').at(1));
    }
    QCOMPARE(int(rows.size()), marks);
    QCOMPARE(only(lines, "gui_line(").size(), marks);
    QCOMPARE(only(lines, "gui_text(").size(), labels);
}

// ---- analog clock -----------------------------------------------------

void TestMeterDrawing::clock1Hands_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QByteArrayList>("hands");
    // A 101 by 101 dial, arc width 12: hour hand 25, minute hand 33,
    // second hand 50 long; base points 3 from the centre.
    const QByteArray hourC = "#0000ff", minuteC = "#00ff00", secondC = "#ff0000";
    QTest::newRow("03:00:00") << 3 << 0 << 0
                              << QByteArrayList{line(75, 50, 50, 50, hourC), line(50, 17, 50, 50, minuteC),
                                                line(50, 0, 50, 50, secondC)};
    QTest::newRow("06:30:15") << 6 << 30 << 15
                              << QByteArrayList{line(44, 74, 50, 50, hourC), line(50, 83, 50, 50, minuteC),
                                                line(100, 50, 50, 50, secondC)};
    QTest::newRow("15:45:45 wraps the hour") << 15 << 45 << 45
                                             << QByteArrayList{line(73, 59, 50, 50, hourC),
                                                               line(17, 50, 50, 50, minuteC),
                                                               line(0, 50, 50, 50, secondC)};
}

void TestMeterDrawing::clock1Hands()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QByteArrayList, hands);
    zq_db_define("system.Hour", HMIDB_UCHAR, 0);
    zq_db_define("system.Minute", HMIDB_UCHAR, 0);
    zq_db_define("system.Second", HMIDB_UCHAR, 0);
    zq_db_set_long("system.Hour", hour);
    zq_db_set_long("system.Minute", minute);
    zq_db_set_long("system.Second", second);
    auto widget = create(QStringLiteral("wp_clock1"));
    widget->setPropertyValue(QStringLiteral("arcwidth"), 12);
    hmi_widget_t *w = instanceOf(widget.get(), "clock1", Box{0, 0, 100, 100});
    const QByteArrayList lines = drawInstance(w);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_widget_free(w);
    QByteArrayList drawnHands;
    for (const QByteArray &l : only(lines, "gui_line("))
        if (!l.endsWith(kBlack + ")"))
            drawnHands << l;
    QCOMPARE(drawnHands, hands);
    // Each of the first two hands has its triangle and its hub.
    QCOMPARE(only(lines, "gui_polygon(").size(), 2);
    QVERIFY(lines.contains(ellipse({47, 47, 53, 53}, "#0000ff", "#0000ff")));
}

void TestMeterDrawing::clock1Dial_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<int>("arcwidth");
    QTest::addColumn<QByteArrayList>("dial");
    // The dial is the square at the top-left corner.
    QTest::newRow("wide") << Box{0, 0, 200, 60} << 10
                          << QByteArrayList{"gui_ellipse_ex([5,5,55,55],#aaff00,#c8c8c8,10)",
                                            text({25, 10, 35, 20}, "12", kBlack, 3),
                                            text({40, 25, 50, 35}, "3", kBlack, 2),
                                            text({25, 40, 35, 50}, "6", kBlack, 3),
                                            text({10, 25, 20, 35}, "9", kBlack, 1), line(0, 30, 10, 30, kBlack)};
    QTest::newRow("tall") << Box{10, 10, 70, 300} << 10
                          << QByteArrayList{"gui_ellipse_ex([15,15,65,65],#aaff00,#c8c8c8,10)",
                                            text({35, 20, 45, 30}, "12", kBlack, 3),
                                            text({50, 35, 60, 45}, "3", kBlack, 2),
                                            text({35, 50, 45, 60}, "6", kBlack, 3),
                                            text({20, 35, 30, 45}, "9", kBlack, 1), line(10, 40, 20, 40, kBlack)};
    // No arc: a pen of width 0, marks of no length.
    QTest::newRow("arc width 0") << Box{0, 0, 100, 100} << 0
                                 << QByteArrayList{"gui_ellipse_ex([0,0,100,100],#aaff00,#c8c8c8,0)",
                                                   text({45, 0, 55, 10}, "12", kBlack, 3),
                                                   text({90, 45, 100, 55}, "3", kBlack, 2),
                                                   text({45, 90, 55, 100}, "6", kBlack, 3),
                                                   text({0, 45, 10, 55}, "9", kBlack, 1), line(0, 50, 0, 50, kBlack)};
}

void TestMeterDrawing::clock1Dial()
{
    QFETCH(Box, box);
    QFETCH(int, arcwidth);
    QFETCH(QByteArrayList, dial);
    auto widget = create(QStringLiteral("wp_clock1"));
    widget->setPropertyValue(QStringLiteral("arcwidth"), arcwidth);
    hmi_widget_t *w = instanceOf(widget.get(), "clock1", box);
    // Without time items the clock shows 00:00:00.
    const QByteArrayList lines = drawInstance(w);
    zq_widget_free(w);
    QCOMPARE(lines.mid(0, 6), dial);
    QCOMPARE(only(lines, "gui_line(").size(), 12 + 3);
}

// ---- bar graph ----------------------------------------------------------

void TestMeterDrawing::barGraphAxes_data()
{
    QTest::addColumn<float>("up");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QByteArrayList>("labels");
    // Labels of one cell of 8 pixels fit in the column of W / 13.
    QTest::newRow("column of W / 13") << 5.0f << 16 << QByteArrayList{"0", "1", "2", "3", "4", "5"};
    // "100" takes three cells: the column widens to 24 and two pixels on
    // either side.
    QTest::newRow("column of the widest label") << 100.0f << 28
                                                << QByteArrayList{"0", "20", "40", "60", "80", "100"};
}

void TestMeterDrawing::barGraphAxes()
{
    QFETCH(float, up);
    QFETCH(int, axis);
    QFETCH(QByteArrayList, labels);
    // No bars: the axes, six labels of float2str and five ticks, which
    // keep their length.
    const QByteArrayList lines = drawnWith("BarGraph", Box{0, 0, 208, 80}, [up](hmi_widget_t *w) {
        zq_widget_set_float(w, "up_limit", up);
        zq_widget_set_float(w, "down_limit", 0.0f);
        zq_widget_set_ulong(w, "text_color", 0x0000ff);
    });
    QByteArrayList expected{wideLine(axis, 0, axis, 75, 2, kBlack), wideLine(axis, 75, 208, 75, 2, kBlack)};
    const int tops[6] = {75, 61, 47, 33, 19, 5}, bottoms[6] = {80, 66, 52, 38, 24, 10};
    for (int i = 0; i < 6; ++i)
        expected << text({0, tops[i], axis, bottoms[i]}, labels.at(i), kRed, 3);
    for (int y : {5, 19, 33, 47, 61})
        expected << line(axis, y, axis + 3, y, kBlack);
    QCOMPARE(lines, expected);
}

void TestMeterDrawing::barGraphBars()
{
    zq_db_define("a", HMIDB_FLOAT, 0);
    zq_db_define("b", HMIDB_SHORT, 0);
    zq_db_define("c", HMIDB_FLOAT, 0);
    zq_db_set_double("a", 50.0);
    zq_db_set_long("b", 100);
    zq_db_set_double("c", 0.001);
    const QByteArrayList lines = drawnWith("BarGraph", Box{0, 0, 208, 80}, [](hmi_widget_t *w) {
        zq_widget_set_float(w, "up_limit", 100.0f);
        zq_widget_set_ulong(w, "use_num", 4);
        zq_widget_set_string(w, "varname1", "a");
        zq_widget_set_string(w, "varname2", "b");
        zq_widget_set_string(w, "varname3", "c");
        zq_widget_set_ulong(w, "chart_color1", 0x0000ff);
        zq_widget_set_ulong(w, "chart_color2", 0x00ff00);
        zq_widget_set_property(w, "text_value1", "string", "first", 32);
    });
    // The labels up to "100" widen the column to 28: the plot of 180 gives
    // the bars a pitch of 180 / 16 and a width of 3 * 180 / 64. A half bar
    // with its description two pixels down, a full one at the maximum, an
    // almost empty one just above the minimum, and a bar without a
    // variable at 0 (full height).
    QCOMPARE(only(lines, "gui_rectangle("),
             (QByteArrayList{rectangle({28, 40, 36, 75}, kBlack, kRed), rectangle({39, 5, 47, 75}, kBlack, "#00ff00"),
                             rectangle({50, 74, 58, 75}, kBlack, kBlack),
                             rectangle({61, 5, 69, 75}, kBlack, kBlack)}));
    QCOMPARE(only(lines, "gui_text(").last(), text({28, 77, 36, 80}, "first", kBlack, 3));
}

void TestMeterDrawing::barGraphFollowsItsVariables()
{
    zq_db_define("a", HMIDB_FLOAT, 0);
    zq_db_define("b", HMIDB_LONG, 0);
    hmi_widget_t *w = zq_widget_new("BarGraph", "w", zq_window("main"), 0, 0, 208, 80);
    zq_widget_set_ulong(w, "use_num", 2);
    zq_widget_set_string(w, "varname1", "a");
    zq_widget_set_string(w, "varname2", "b");
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(zq_widget_changed(w), 0);
    zq_db_set_double("b", 7);
    QCOMPARE(zq_widget_changed(w), 1);
    QCOMPARE(zq_widget_changed(w), 1);   // changed leaves the values to draw
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(zq_widget_changed(w), 0);
    zq_db_set_double("a", std::nan(""));
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(zq_widget_changed(w), 1);   // a NaN never equals itself
    QCOMPARE(zq_widget_changed(w), 1);

    // A variable that names no item: nothing is drawn, no change is
    // reported.
    zq_db_set_double("a", 1);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    zq_db_remove("b");
    zq_trace_clear();
    QCOMPARE(zq_widget_draw(w, nullptr), 0);
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);
    QCOMPARE(zq_widget_changed(w), 0);
    zq_widget_free(w);

    // create: every bound variable must be there.
    hmi_widget_t *missing = zq_widget_new("BarGraph", "w", nullptr, 0, 0, 208, 80);
    zq_widget_set_ulong(missing, "use_num", 2);
    zq_widget_set_string(missing, "varname1", "a");
    QCOMPARE(zq_widget_create(missing), 0);
    QCOMPARE(missing->priv, nullptr);
    QCOMPARE(zq_widget_changed(missing), 0);
    QCOMPARE(zq_widget_draw(missing, nullptr), 1);
    zq_widget_free(missing);

    // More than 16 bars: 16 are drawn.
    hmi_widget_t *many = zq_widget_new("BarGraph", "w", nullptr, 0, 0, 208, 80);
    zq_widget_set_ulong(many, "use_num", 17);
    QCOMPARE(zq_widget_create(many), 0);
    zq_trace_clear();
    QCOMPARE(zq_widget_draw(many, nullptr), 1);
    QCOMPARE(only(trace(), "gui_rectangle(").size(), 16);
    zq_widget_free(many);
}

void TestMeterDrawing::barGraphPreview()
{
    // Three bars of 40 in the first three default colours.
    auto widget = create(QStringLiteral("wp_bar_graph"), QSize(209, 81));
    widget->setPropertyValue(QStringLiteral("use_num"), 3);
    widget->setPropertyValue(QStringLiteral("text_value2"), QStringLiteral("pump"));
    const QByteArrayList lines = previewed(widget.get());
    QCOMPARE(only(lines, "gui_rectangle("),
             (QByteArrayList{rectangle({28, 47, 36, 75}, kBlack, "#008b8b"),
                             rectangle({39, 47, 47, 75}, kBlack, "#404000"),
                             rectangle({50, 47, 58, 75}, kBlack, "#8b0000")}));
    QCOMPARE(only(lines, "gui_text(").size(), 6 + 3);
    QCOMPARE(only(lines, "gui_text(").at(7), text({39, 77, 47, 80}, "pump", kBlack, 3));
}

void TestMeterDrawing::barGraphLabelsAreWholeOnOneLine_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<float>("down");
    QTest::addColumn<float>("up");
    // The sample screen's level bar (its corners 40, 80 and 199, 399).
    QTest::newRow("sample") << QSize(160, 320) << 0.0f << 100.0f;
    QTest::newRow("float labels") << QSize(160, 320) << -1.5f << 2.75f;
    QTest::newRow("long labels") << QSize(300, 200) << -12345.6f << 98765.4f;
    QTest::newRow("wide widget") << QSize(400, 160) << 0.0f << 100.0f;
}

// Every value label of the scale shows its whole value on one line: on the
// panel (the runtime core's font, one cell of 8 pixels per byte) its box
// holds all its cells; in the designer's preview its ink is one line,
// clear of the widget's left edge and of the value axis.
void TestMeterDrawing::barGraphLabelsAreWholeOnOneLine()
{
    QFETCH(QSize, size);
    QFETCH(float, down);
    QFETCH(float, up);
    const Box box{40, 80, 40 + size.width() - 1, 80 + size.height() - 1};

    // The panel.
    zq_db_define("plant.level", HMIDB_FLOAT, 0);
    const QByteArrayList lines = drawnWith("BarGraph", box, [&](hmi_widget_t *w) {
        zq_widget_set_float(w, "up_limit", up);
        zq_widget_set_float(w, "down_limit", down);
        zq_widget_set_ulong(w, "use_num", 1);
        zq_widget_set_string(w, "varname1", "plant.level");
    });
    static const QRegularExpression label(QStringLiteral("^gui_text\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),\"([^\"]*)\""));
    const QByteArrayList texts = only(lines, "gui_text(");
    QCOMPARE(texts.size(), 6);
    for (const QByteArray &t : texts) {
        const QRegularExpressionMatch m = label.match(QString::fromLatin1(t));
        QVERIFY2(m.hasMatch(), t.constData());
        const int x1 = m.captured(1).toInt(), x2 = m.captured(3).toInt();
        const int cells = int(m.captured(5).size()) * 8;
        QVERIFY2(x1 == box.x1 && x2 - x1 + 1 >= cells + 2 && x2 < box.x2, t.constData());
    }

    // The preview: red labels over a white ground.
    auto widget = create(QStringLiteral("wp_bar_graph"), size);
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("up_limit"), up);
    widget->setPropertyValue(QStringLiteral("down_limit"), down);
    widget->setPropertyValue(QStringLiteral("text_color"), QColor(255, 0, 0));
    guibridge_force_host(0);
    const QImage image = render(widget.get(), qRgb(255, 255, 255));
    guibridge_force_host(-1);
    const int H = size.height() - 1;
    // The value axis: the first black column at half height.
    int axis = 0;
    while (axis < image.width() && image.pixel(axis, H / 2) != qRgb(0, 0, 0))
        ++axis;
    QVERIFY(axis < image.width() / 2);
    const int lineHeight = QFontMetrics(widget->font()).height();
    const int tops[6] = {75 * H / 80, 61 * H / 80, 47 * H / 80, 33 * H / 80, 19 * H / 80, H / 16};
    for (int i = 0; i < 6; ++i) {
        // The label's ink: from its box's top to the next label's top.
        const int top = tops[i], bottom = i == 0 ? H : tops[i - 1] - 1;
        QRect ink;
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < axis; ++x)
                if (qRed(image.pixel(x, y)) > 128 && qGreen(image.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
        const QString where = QStringLiteral("label %1: ink %2,%3 %4x%5, axis %6").arg(i).arg(ink.x()).arg(ink.y())
                                  .arg(ink.width()).arg(ink.height()).arg(axis);
        QVERIFY2(!ink.isEmpty(), qPrintable(where));
        QVERIFY2(ink.left() > 0 && ink.right() < axis - 1, qPrintable(where));
        QVERIFY2(ink.height() <= lineHeight, qPrintable(where));
    }
}

void TestMeterDrawing::barGraphNamesAreTheirTexts_data()
{
    QTest::addColumn<QByteArray>("bytes");   // the whole buffer of the text
    QTest::addColumn<QByteArray>("shown");   // what it holds up to its zero byte
    QTest::newRow("text ending its buffer") << QByteArray("a", 2) << QByteArray("a");
    QTest::newRow("bytes past the end") << QByteArray("a\0zzzz", 7) << QByteArray("a");
    QTest::newRow("a longer name") << QByteArray("aa", 3) << QByteArray("aa");
    QTest::newRow("empty, then a name") << QByteArray("\0a", 3) << QByteArray();
}

// The variable of a bar and its description are their texts up to the
// zero byte, nothing past it: a text that names no item fails create and
// draws nothing, as for any name the database lacks; a description is
// drawn under its bar as it is, an empty one as well.
void TestMeterDrawing::barGraphNamesAreTheirTexts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, shown);
    const bool names = shown == "a";
    zq_db_define("a", HMIDB_FLOAT, 0);
    zq_db_set_double("a", 50.0);
    hmi_widget_t *w = zq_widget_new("BarGraph", "w", zq_window("main"), 0, 0, 208, 80);
    zq_widget_set_float(w, "up_limit", 100.0f);
    zq_widget_set_ulong(w, "use_num", 1);
    zq_widget_set_ulong(w, "chart_color1", 0x0000ff);
    QVERIFY(zq_widget_set_bytes(w, "varname1", "string", bytes.constData(), int(bytes.size())));
    QCOMPARE(zq_widget_create(w), names ? 1 : 0);
    int result = 0;
    QByteArrayList lines = drawInstance(w, &result);
    QCOMPARE(result, names ? 1 : 0);
    QCOMPARE(only(lines, "gui_rectangle("),
             names ? QByteArrayList{rectangle({28, 40, 36, 75}, kBlack, kRed)} : QByteArrayList());

    // The description: drawn under its bar.
    zq_widget_set_string(w, "varname1", "a");
    QVERIFY(zq_widget_set_bytes(w, "text_value1", "string", bytes.constData(), int(bytes.size())));
    lines = drawInstance(w, &result);
    zq_widget_free(w);
    QCOMPARE(result, 1);
    QCOMPARE(only(lines, "gui_text(").size(), 7);
    QCOMPARE(only(lines, "gui_text(").last(), text({28, 77, 36, 80}, shown, kBlack, 3));
}

// A bar whose variable property the screen rewrites shows the item named
// now, also by a name longer than the property's buffer was, and changed
// watches that item, not the one before.
void TestMeterDrawing::barGraphFollowsARebinding()
{
    const char *const longName = "plant.tank.level.of.the.second.vessel.on.the.left";
    zq_db_define("a", HMIDB_FLOAT, 0);
    zq_db_set_double("a", 50.0);
    zq_db_define(longName, HMIDB_USHORT, 0);
    zq_db_set_long(longName, 25);
    hmi_widget_t *w = zq_widget_new("BarGraph", "w", zq_window("main"), 0, 0, 208, 80);
    zq_widget_set_float(w, "up_limit", 100.0f);
    zq_widget_set_ulong(w, "use_num", 1);
    zq_widget_set_ulong(w, "chart_color1", 0x0000ff);
    zq_widget_set_string(w, "varname1", "a");
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(only(drawInstance(w), "gui_rectangle("), QByteArrayList{rectangle({28, 40, 36, 75}, kBlack, kRed)});
    QCOMPARE(zq_widget_changed(w), 0);

    QVERIFY(zq_widget_set_string(w, "varname1", longName));
    QCOMPARE(zq_widget_changed(w), 1);
    QCOMPARE(only(drawInstance(w), "gui_rectangle("), QByteArrayList{rectangle({28, 57, 36, 75}, kBlack, kRed)});
    QCOMPARE(zq_widget_changed(w), 0);
    zq_db_set_double("a", 60.0);
    QCOMPARE(zq_widget_changed(w), 0);
    zq_db_set_long(longName, 26);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_widget_free(w);
}

QTEST_MAIN(TestMeterDrawing)
#include "tst_meter_drawing.moc"
