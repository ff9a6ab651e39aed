// The panel module pm_circlecurve, loaded through the runtime-core stand-in
// as the panel runtime loads it: its exports, the class it registers, the
// dial and the day's curves in the drawing trace, and the redraw variable.
#include "circlecurve.h"
#include "minigui_gui.h"

#include <QByteArrayList>
#include <QFile>
#include <QTest>

#include <dlfcn.h>

namespace {

// A runtime widget instance, freed when the test leaves its scope.
class Instance
{
public:
    // Takes ownership: the widget is handed to zq_widget_free when the object leaves its scope. A
    // failed QCOMPARE or QVERIFY returns early from the test function, and the destructor still
    // runs on that path.
    explicit Instance(hmi_widget_t *widget) : m_widget(widget) {}
    ~Instance() { zq_widget_free(m_widget); }
    Instance(const Instance &) = delete;
    Instance &operator=(const Instance &) = delete;
    operator hmi_widget_t *() const { return m_widget; }

private:
    hmi_widget_t *m_widget;
};

QString modulePath()
{
    return QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/panel/pm_circlecurve.so");
}

QByteArrayList trace()
{
    QByteArrayList out;
    for (int i = 0; i < zq_trace_count(ZQ_TRACE_DRAW); ++i) {
        char line[512];
        zq_trace_get(ZQ_TRACE_DRAW, i, line, sizeof line);
        out << QByteArray(line);
    }
    return out;
}

QByteArrayList starting(const QByteArrayList &lines, const char *prefix)
{
    QByteArrayList out;
    for (const QByteArray &line : lines)
        if (line.startsWith(prefix))
            out << line;
    return out;
}

QByteArray text(int x1, int y1, int x2, int y2, const char *label, int length, const char *color, int align)
{
    // The length is the number the drawing call receives, not the count of characters in the
    // label: "11" is expected with 6, "25" with 10. Each chained arg() fills the lowest marker
    // left, so a label containing something like %6 would be rewritten by a later call; the labels
    // here are numbers.
    return QStringLiteral("gui_text(%1,%2,%3,%4,\"%5\",%6,%7,%8)")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .arg(QLatin1String(label))
        .arg(length)
        .arg(QLatin1String(color))
        .arg(align)
        .toLatin1();
}

hmi_time_t at(int hour, int minute = 0)
{
    // The day is 1 May 2024, the date chart() sets as its start, so a sample made with this helper
    // falls on the charted day.
    return hmi_time_t{2024, 5, 1, hour, minute, 0, 0};
}

} // namespace

// One loaded module serves all the tests, while init() resets the runtime core before each test
// and each data row, so that trace lines can be counted from a known start.
class TestCircleCurve : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void moduleRegistersTheClass();
    void dialOfAWidget300PixelsHigh();
    void dialDivisions_data();
    void dialDivisions();
    void curvesOfTheDay();
    void midnightStartsANewPolyline();
    void nothingToDraw_data();
    void nothingToDraw();
    void redrawVariable();
    void dialIsCachedAndReleased();
    void namesAreTheirTexts_data();
    void namesAreTheirTexts();
    void pointsBeyondADayOfSeconds();

private:
    hmi_widget_t *chart(int count = 8, int points = 2);

    void *m_module = nullptr;
};

void TestCircleCurve::initTestCase()
{
    int result = 0;
    // The handle and the result are checked apart: a null handle means that the module was not
    // loaded, and result has to be 1 as well. If either check fails, QtTest runs none of the
    // tests.
    m_module = zq_module_load(QFile::encodeName(modulePath()), &result);
    QVERIFY2(m_module, zq_module_error());
    QCOMPARE(result, 1);
}

void TestCircleCurve::cleanupTestCase()
{
    // QtTest calls this even after a failed initTestCase, when the handle may still be null.
    if (m_module)
        zq_module_unload(m_module);
}

void TestCircleCurve::init()
{
    zq_reset();
}

// A chart of 300 x 300 pixels at (0, 0): R = 135, centre (150, 150).
hmi_widget_t *TestCircleCurve::chart(int count, int points)
{
    hmi_widget_t *w = zq_widget_new("CircleCurve", "circle1", zq_window("main"), 0, 0, 300, 300);
    zq_widget_set_ulong(w, "backcolor", 0xffffff);
    zq_widget_set_ulong(w, "curvecolor", 0x808080);
    zq_widget_set_ulong(w, "textcolor", 0x000000);
    // The property is unsigned, so a negative argument arrives as a large number: the -4 of
    // dialDivisions becomes 4294967292.
    zq_widget_set_ulong(w, "count", uint32_t(count));
    zq_widget_set_float(w, "min1value", 0.0f);
    zq_widget_set_float(w, "max1value", 100.0f);
    zq_widget_set_float(w, "min2value", 0.0f);
    zq_widget_set_float(w, "max2value", 10.0f);
    zq_widget_set_float(w, "min3value", 0.0f);
    zq_widget_set_float(w, "max3value", 100.0f);
    zq_widget_set_float(w, "min4value", 0.0f);
    zq_widget_set_float(w, "max4value", 100.0f);
    // Colour values keep red in the low byte and blue in the high one: 0xff0000 appears in the
    // trace as #0000ff. Green, 0x00ff00, reads the same either way.
    zq_widget_set_ulong(w, "datacolor1", 0xff0000);
    zq_widget_set_ulong(w, "datacolor2", 0x00ff00);
    zq_widget_set_ulong(w, "point_num", uint32_t(points));
    zq_widget_set_ulong(w, "sttimeyear", 2024);
    zq_widget_set_ulong(w, "sttimemonth", 5);
    zq_widget_set_ulong(w, "sttimeday", 1);
    zq_widget_set_string(w, "dataname1", "temp");
    zq_widget_set_string(w, "dataname2", "level");
    zq_widget_set_string(w, "logname", "day");
    return w;
}

void TestCircleCurve::moduleRegistersTheClass()
{
    const widget_class_ops *ops = zq_class_find("CircleCurve");
    QVERIFY(ops);
    // The class has neither a create nor an event callback. CircleCurve_draw must not be an
    // exported symbol, although the class does have a draw callback.
    QVERIFY(!ops->create && ops->draw && ops->destroy && ops->changed && !ops->event);
    for (const char *name : {"module_init", "module_exit", "CircleCurve_init", "gui_CircleCurve",
                             "gui_CircleCurve_draw_background"})
        QVERIFY2(dlsym(m_module, name), name);
    QVERIFY(!dlsym(m_module, "CircleCurve_draw"));
}

void TestCircleCurve::dialOfAWidget300PixelsHigh()
{
    Instance w(chart());
    zq_widget_draw(w, nullptr);
    const QByteArrayList drawn = trace();
    const QByteArrayList arcs = starting(drawn, "gui_arc(");
    QCOMPARE(drawn.first(), QByteArray("gui_rectangle(0,0,300,300,#ffffff,#ffffff)"));
    // With 8 divisions the rings lie 112 / 8 = 14 pixels apart, counted from the inner radius 22
    // (135 / 6, cut). The first two arcs are the outer and the inner circle, then come the solid
    // rings of the even divisions: 22, 50, 78 and 106. Division 0 lies on the inner circle, which
    // is why radius 22 appears twice.
    QCOMPARE(arcs.mid(0, 6), QByteArrayList({"gui_arc(150,150,135,0,360,#808080,1)", "gui_arc(150,150,22,0,360,#808080,1)",
                                             "gui_arc(150,150,22,0,360,#808080,1)", "gui_arc(150,150,50,0,360,#808080,1)",
                                             "gui_arc(150,150,78,0,360,#808080,1)",
                                             "gui_arc(150,150,106,0,360,#808080,1)"}));
    // Dashed rings: 15 degrees of every 30, on the odd divisions.
    QCOMPARE(arcs.size(), 6 + 12 * 4);
    // The angle is the outer loop and the radius the inner one: the four odd rings 36, 64, 92 and
    // 120 get their dash from 0 to 15 degrees before the dashes from 30 to 45 begin.
    QCOMPARE(arcs.mid(6, 5), QByteArrayList({"gui_arc(150,150,36,0,15,#808080,1)", "gui_arc(150,150,64,0,15,#808080,1)",
                                             "gui_arc(150,150,92,0,15,#808080,1)", "gui_arc(150,150,120,0,15,#808080,1)",
                                             "gui_arc(150,150,36,30,45,#808080,1)"}));
    QCOMPARE(arcs.last(), QByteArray("gui_arc(150,150,120,330,345,#808080,1)"));

    // Spokes with their hour labels, hour 11 first.
    const QByteArrayList spokes = starting(drawn, "gui_line(");
    QCOMPARE(spokes.size(), 24);
    // Hour h stands at 15 * (h + 1) degrees, clockwise from the right. Hour 11 gives 180 degrees,
    // so its spoke runs left from 150 - 22 = 128 to 150 - 135 = 15. Hour 6 gives 105 degrees: the
    // horizontal offset of -34.9 is cut to -34, which puts the outer end at 116.
    QCOMPARE(spokes.first(), QByteArray("gui_line(128,150,15,150,1,1,#808080)"));
    const int first = int(drawn.indexOf(spokes.first()));
    QCOMPARE(drawn.at(first + 1), text(2, 138, 15, 150, "11", 6, "#000000", 0));
    const struct {
        const char *spoke;
        QByteArray label;
    } hours[] = {
        {"gui_line(150,128,150,15,1,1,#808080)", text(137, 3, 150, 15, "17", 6, "#000000", 0)},
        {"gui_line(172,150,285,150,1,1,#808080)", text(285, 150, 298, 162, "23", 6, "#000000", 0)},
        {"gui_line(171,155,280,184,1,1,#808080)", text(280, 184, 293, 196, "0", 6, "#000000", 0)},
        {"gui_line(145,171,116,280,1,1,#808080)", text(103, 280, 116, 292, "6", 4, "#000000", 0)},
        {"gui_line(129,145,20,116,1,1,#808080)", text(8, 104, 20, 116, "12", 6, "#000000", 0)},
        {"gui_line(165,135,245,55,1,1,#808080)", text(245, 43, 258, 55, "20", 6, "#000000", 0)},
    };
    for (const auto &hour : hours) {
        const int i = int(drawn.indexOf(hour.spoke));
        // indexOf returns -1 for a missing spoke; unchecked, i + 1 would compare the label with
        // the background rectangle at index 0.
        QVERIFY2(i >= 0, hour.spoke);
        QCOMPARE(drawn.at(i + 1), hour.label);
    }

    // Value labels: left and right at every second division, up and down
    // at every one.
    const QByteArrayList values = starting(drawn, "gui_text(").mid(24);
    // After the 24 hour labels the values come in the order left, up, right, down, so the groups
    // start at 0, 4, 12 and 16. The first left label belongs to division 2 of 8: it reads 25 of
    // 100 and stands at radius 22 + 28 = 50, so at x = 100.
    QCOMPARE(values.size(), 4 + 8 + 4 + 8);
    QCOMPARE(values.at(0), text(100, 150, 130, 160, "25", 10, "#0000ff", 1));
    QCOMPARE(values.at(3), text(16, 150, 46, 160, "100", 10, "#0000ff", 1));
    QCOMPARE(values.at(4), text(150, 114, 180, 124, "12.5", 10, "#00ff00", 1));
    QCOMPARE(values.at(11), text(150, 16, 180, 26, "100", 10, "#00ff00", 1));
    QCOMPARE(values.at(12), text(170, 140, 200, 150, "25", 10, "#0000ff", 1));
    QCOMPARE(values.at(16), text(120, 176, 150, 186, "1.25", 10, "#00ff00", 1));
}

void TestCircleCurve::dialDivisions_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("arcs");
    QTest::addColumn<int>("values");
    // The two arcs found in every row are the outer and the inner circle. Solid and dashed rings
    // come in pairs, count / 2 of each, rounded down, a dashed ring being 12 arcs. Three divisions
    // thus give one ring of each kind, and the labels are 1 left, 3 up, 1 right and 3 down.
    QTest::newRow("1: no rings, one label up and one down") << 1 << 2 << 2;
    QTest::newRow("0: no rings, no labels") << 0 << 2 << 0;
    QTest::newRow("negative") << -4 << 2 << 0;
    QTest::newRow("3") << 3 << 2 + 1 + 12 << 1 + 3 + 1 + 3;
    // The 112 pixels between the circles (S = 5R / 6) hold at most 112
    // divisions: more draw as many.
    QTest::newRow("112, one a pixel") << 112 << 2 + 56 + 12 * 56 << 56 + 112 + 56 + 112;
    QTest::newRow("113") << 113 << 2 + 56 + 12 * 56 << 56 + 112 + 56 + 112;
    QTest::newRow("16,744,512") << 16744512 << 2 + 56 + 12 * 56 << 56 + 112 + 56 + 112;
}

void TestCircleCurve::dialDivisions()
{
    QFETCH(int, count);
    QFETCH(int, arcs);
    QFETCH(int, values);
    Instance w(chart(count));
    zq_widget_draw(w, nullptr);
    const QByteArrayList drawn = trace();
    QCOMPARE(starting(drawn, "gui_arc(").size(), arcs);
    QCOMPARE(starting(drawn, "gui_text(").size(), 24 + values);
}

// Two records: 06:00 and 12:00. Value 1 runs on the scale 0 to 100, value 2
// on 0 to 10 (it has no samples, so it is 0 at both times).
void TestCircleCurve::curvesOfTheDay()
{
    const hmi_time_t six = at(6), noon = at(12), otherDay{2024, 5, 2, 3, 0, 0, 0};
    zq_history_add("day", "temp", &six, 50.0f);
    zq_history_add("day", "temp", &noon, 100.0f);
    zq_history_add("day", "temp", &otherDay, 70.0f);
    Instance w(chart());
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QByteArrayList drawn = trace();
    // Everything from the first pen onwards has to match, so an extra call at the end would fail.
    // The points fit a radius of 25 + 125 * value / scale at the angle of the hour. At 06:00 the
    // value 50 gives 87.5 pixels at 105 degrees, which is (127,234); the missing samples of value
    // 2 give 25 pixels, which is (143,174). The first record is not at midnight, so no gui_moveto
    // comes before it.
    const int from = int(drawn.indexOf("gui_set_line_style(0,#0000ff,0)"));
    QVERIFY(from > 0);
    QCOMPARE(drawn.mid(from), QByteArrayList({
                                  "gui_set_line_style(0,#0000ff,0)",
                                  "gui_lineto(127,234)",
                                  // 100 of 100 lies 15 pixels outside the dial.
                                  "gui_lineto(5,111)",
                                  "gui_set_line_style(0,#00ff00,0)",
                                  "gui_lineto(143,174)",
                                  "gui_lineto(125,143)",
                              }));
}

void TestCircleCurve::midnightStartsANewPolyline()
{
    // A record at midnight first moves the pen to its own point and then draws to it, so it is
    // joined to nothing before it. Both samples of 50 lie at radius 87.5; the zero record lies at
    // radius 25, which at the 15 degrees of hour 0 is (174,156).
    const hmi_time_t midnight = at(0), six = at(6);
    zq_history_add("day", "temp", &midnight, 50.0f);
    zq_history_add("day", "temp", &six, 50.0f);
    // Three points asked for, two delivered: the third stays a zero record
    // at midnight.
    Instance w(chart(8, 3));
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    const QByteArrayList drawn = trace();
    const int from = int(drawn.indexOf("gui_set_line_style(0,#0000ff,0)"));
    QCOMPARE(drawn.mid(from, 6), QByteArrayList({"gui_set_line_style(0,#0000ff,0)", "gui_moveto(234,172)",
                                                 "gui_lineto(234,172)", "gui_lineto(127,234)", "gui_moveto(174,156)",
                                                 "gui_lineto(174,156)"}));
}

void TestCircleCurve::nothingToDraw_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArrayList>("pens");
    QTest::newRow("no history") << QByteArray("logname=none") << 0 << QByteArrayList();
    QTest::newRow("no points") << QByteArray("point_num=0") << 0 << QByteArrayList();
    QTest::newRow("negative points") << QByteArray("point_num=-5") << 0 << QByteArrayList();
    // A scale without extent gives its curve no radius: that curve is left
    // out, the other drawn.
    QTest::newRow("empty scale") << QByteArray("max1value=0") << 1
                                 << QByteArrayList{"gui_set_line_style(0,#00ff00,0)"};
}

void TestCircleCurve::nothingToDraw()
{
    QFETCH(QByteArray, change);
    QFETCH(int, result);
    QFETCH(QByteArrayList, pens);
    const hmi_time_t six = at(6);
    zq_history_add("day", "temp", &six, 50.0f);
    Instance w(chart());
    const QByteArrayList parts = change.split('=');
    if (parts.first() == "logname")
        zq_widget_set_string(w, "logname", parts.last().constData());
    else if (parts.first() == "point_num")
        zq_widget_set_ulong(w, "point_num", uint32_t(parts.last().toInt()));
    else
        zq_widget_set_float(w, parts.first().constData(), parts.last().toFloat());
    QCOMPARE(zq_widget_draw(w, nullptr), result);
    const QByteArrayList drawn = trace();
    QCOMPARE(drawn.first(), QByteArray("gui_rectangle(0,0,300,300,#ffffff,#ffffff)"));
    QCOMPARE(starting(drawn, "gui_set_line_style"), pens);
}

// The dial is drawn once and copied back at later draws; the copy goes with
// the instance.
void TestCircleCurve::dialIsCachedAndReleased()
{
    minigui_log_clear();
    {
        // The inner block ends the life of this instance before the memory contexts are counted
        // again: destroying the widget must bring the count back from 1 to 0.
        Instance w(chart());
        zq_widget_draw(w, nullptr);
        QVERIFY(!starting(trace(), "gui_arc(").isEmpty());
        QVERIFY(static_cast<hmi_widget_t *>(w)->priv);
        QCOMPARE(minigui_memdc_count(), 1);
        zq_trace_clear();
        minigui_log_clear();
        zq_widget_draw(w, nullptr);
        QVERIFY(starting(trace(), "gui_arc(").isEmpty());
        QVERIFY(starting(trace(), "gui_rectangle(").isEmpty());
        QCOMPARE(minigui_log_count(), 1);
        char line[128];
        minigui_log_get(0, line, sizeof line);
        QCOMPARE(QByteArray(line), QByteArray("BitBlt(mem,0,0,301,301,screen,0,0,0)"));
    }
    QCOMPARE(minigui_memdc_count(), 0);

    // No memory context to be had: the dial is drawn at every draw.
    minigui_fail_memdc(1);
    Instance w(chart());
    zq_widget_draw(w, nullptr);
    QVERIFY(!static_cast<hmi_widget_t *>(w)->priv);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QVERIFY(!starting(trace(), "gui_arc(").isEmpty());
}

void TestCircleCurve::redrawVariable()
{
    Instance w(chart());
    // Without a redraw name, with a name not defined yet, and with a variable at 0 the chart
    // reports no change. Once set to 1 the bit is reported until a draw clears it, so the change
    // has to be asked for before drawing.
    QCOMPARE(zq_widget_changed(w), 0);
    zq_widget_set_string(w, "redrawname", "redraw");
    QCOMPARE(zq_widget_changed(w), 0);

    zq_db_define("redraw", HMIDB_BIT, 0);
    QCOMPARE(zq_widget_changed(w), 0);
    zq_db_set_long("redraw", 1);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_widget_draw(w, nullptr);
    QCOMPARE(zq_db_get_long("redraw"), 0L);
    QCOMPARE(zq_widget_changed(w), 0);

    // Only a bit is cleared.
    zq_db_define("counter", HMIDB_USHORT, 0);
    zq_db_set_long("counter", 7);
    zq_widget_set_string(w, "redrawname", "counter");
    QCOMPARE(zq_widget_changed(w), 1);
    zq_widget_draw(w, nullptr);
    QCOMPARE(zq_db_get_long("counter"), 7L);
}

void TestCircleCurve::namesAreTheirTexts_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("bytes");   // the whole buffer of the name
    QTest::addColumn<QByteArray>("text");    // what it holds up to its zero byte
    const QList<QPair<const char *, const char *>> names{
        {"dataname1", "temp"}, {"dataname2", "level"}, {"logname", "day"}, {"redrawname", "temp"}};
    // Each name gives four rows, 16 in all. The explicit length 8 keeps the zero bytes: "\0xyzxyz"
    // is seven characters plus the terminator of the literal, and "unknown" is likewise seven plus
    // one. Without a length the array would stop at the first zero byte.
    for (const auto &n : names) {
        const QByteArray p(n.first), name(n.second);
        QTest::newRow(p + ", name ending its buffer") << p << name + '\0' << name;
        QTest::newRow(p + ", bytes past the end") << p << name + QByteArray("\0xyzxyz", 8) << name;
        QTest::newRow(p + ", empty, then the name") << p << '\0' + name + '\0' << QByteArray();
        QTest::newRow(p + ", unknown name") << p << QByteArray("unknown", 8) << QByteArray("unknown");
    }
}

// A name property is its text up to the zero byte, nothing past it: the
// chart draws, is found changed and clears its redraw variable exactly as
// for a property set to that text.
void TestCircleCurve::namesAreTheirTexts()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, text);
    const hmi_time_t six = at(6), noon = at(12);
    zq_history_add("day", "temp", &six, 50.0f);
    zq_history_add("day", "level", &noon, 5.0f);
    zq_db_define("temp", HMIDB_BIT, 0);

    // The lambda returns void, since QVERIFY leaves through a bare return, and hands its results
    // out through pointers. The bit is set on entry because the previous run may have cleared it.
    // The trace outlives the instance, so the caller can read it afterwards.
    const auto drawWith = [&](bool buffer, int *result, int *changed, long *redraw) {
        zq_db_set_long("temp", 1);
        Instance w(chart(8, 2));
        zq_widget_set_string(w, "redrawname", "temp");
        if (buffer)
            QVERIFY(zq_widget_set_bytes(w, property.constData(), "string", bytes.constData(), int(bytes.size())));
        else
            zq_widget_set_string(w, property.constData(), text.constData());
        zq_trace_clear();
        *changed = zq_widget_changed(w);
        *result = zq_widget_draw(w, nullptr);
        *redraw = zq_db_get_long("temp");
    };
    int expectedResult = 0, expectedChanged = 0, result = 0, changed = 0;
    long expectedRedraw = 0, redraw = 0;
    drawWith(false, &expectedResult, &expectedChanged, &expectedRedraw);
    const QByteArrayList expected = trace();
    drawWith(true, &result, &changed, &redraw);
    QCOMPARE(trace(), expected);
    QCOMPARE(result, expectedResult);
    QCOMPARE(changed, expectedChanged);
    QCOMPARE(redraw, expectedRedraw);
    // The names the chart was given count: a known one draws its curve.
    if (text == "temp" && property == "dataname1")
        QVERIFY(!starting(expected, "gui_lineto(").isEmpty());
}

// The history is asked for at most one point a second of the day, however
// many a screen asks for; the records it does not fill are drawn at
// midnight.
void TestCircleCurve::pointsBeyondADayOfSeconds()
{
    const hmi_time_t six = at(6);
    zq_history_add("day", "temp", &six, 50.0f);
    // 86400 is 24 * 60 * 60, the largest count that is passed on whole; the other two must be held
    // to it. Each record costs one gui_lineto in each of the two curves, and the gui_moveto calls
    // at midnight do not match the prefix, so 172800 lines are expected.
    for (const uint32_t asked : {86400u, 86401u, 151257111u}) {
        Instance w(chart(8, 0));
        zq_widget_set_ulong(w, "point_num", asked);
        zq_trace_clear();
        QCOMPARE(zq_widget_draw(w, nullptr), 1);
        QCOMPARE(starting(trace(), "gui_lineto(").size(), 2 * 86400);
    }
}

QTEST_MAIN(TestCircleCurve)
#include "tst_circlecurve.moc"
