// The runtime class "xycurve", registered by the library's module_init and
// driven as the runtime core drives it: create over the instance's
// properties, the change check over the stand-in's data logs and data-log
// files, draw (checked in the drawing trace), clicks and destroy.
#include "trendtest.h"

#include <QMap>
#include <QSet>
#include <QTest>

using namespace trendtest;

namespace {

// Corners (0, 0) and (120, 120) with margins of 10: the plot area runs from
// (10, 10) to (110, 110), so that on the axis ranges 0 to 100 a value v
// lies at x = 10 + v and y = 110 - v.
hmi_widget_t *newCurve(int linenum = 1, int maxpoints = 10)
{
    // Create fails without "maxpoints", "logname" or the column names of curve 1, so they are set
    // here, before it runs. Tests alter single properties on the returned widget, either before
    // create or while the curve is running.
    hmi_widget_t *w = zq_widget_new("xycurve", "xy1", zq_window("main"), 0, 0, 120, 120);
    zq_widget_set_ulong(w, "maxpoints", uint32_t(maxpoints));
    zq_widget_set_ulong(w, "linenum", uint32_t(linenum));
    zq_widget_set_property(w, "datasource", "uchar", "0", 0);
    zq_widget_set_string(w, "logname", "log1");
    // The property names end in the curve's number, counted from 1. Each curve gets the same two
    // columns, so two curves lie on top of each other unless a test renames a column.
    for (int n = 1; n <= linenum; ++n) {
        zq_widget_set_string(w, qPrintable(QStringLiteral("dataxname%1").arg(n)), "x");
        zq_widget_set_string(w, qPrintable(QStringLiteral("datayname%1").arg(n)), "y");
        // Colours keep red in the low byte: 0x0000ff appears in the trace as #ff0000.
        zq_widget_set_ulong(w, qPrintable(QStringLiteral("linecolor%1").arg(n)), 0x0000ff);
        // Style 2 puts no marker at the points, so a curve leaves nothing but pen, moveto and
        // lineto calls in the trace.
        zq_widget_set_ulong(w, qPrintable(QStringLiteral("dotstyle%1").arg(n)), 2);
    }
    zq_widget_set_float(w, "xminvalue", 0.0f);
    zq_widget_set_float(w, "xmaxvalue", 100.0f);
    zq_widget_set_float(w, "yminvalue", 0.0f);
    zq_widget_set_float(w, "ymaxvalue", 100.0f);
    zq_widget_set_property(w, "hlines", "ushort", "0", 0);
    zq_widget_set_property(w, "vlines", "ushort", "0", 0);
    zq_widget_set_property(w, "frame_h_space", "ushort", "10", 0);
    zq_widget_set_property(w, "frame_v_space", "ushort", "10", 0);
    return w;
}

// Adding a column under a name the log already has replaces its values, which is how tests change
// the data under a running curve. The log needs no call of its own: it exists once it has a
// column. The 4 is the size of one float in bytes.
void setLog(const char *column, const QList<float> &values, const char *log = "log1")
{
    zq_datalog_add(log, column, HMIDB_FLOAT, 4, values.constData(), int(values.size()));
}

// The trace from the curves on: what follows the frame.
QByteArrayList curveTrace()
{
    // A curve sets its pen before its first point, and the frame sets none, so the first
    // gui_set_line_style is where the frame ends. Without such a call no curve was drawn, and the
    // result is empty.
    const QByteArrayList all = trace();
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).startsWith("gui_set_line_style"))
            return all.mid(i);
    }
    return {};
}

// The points the curves pass through: moveto and lineto, in order.
QByteArrayList path()
{
    QByteArrayList out;
    // Pens and markers are left out, so there is one entry for each drawn point and size() counts
    // the points. The trace keeps growing until it is cleared, so a test clears it before the draw
    // it wants to examine.
    for (const QByteArray &line : trace()) {
        if (line.startsWith("gui_moveto") || line.startsWith("gui_lineto"))
            out << line;
    }
    return out;
}

} // namespace

// The tests that draw curves share one order of calls: fill the logs, create, draw once, run the
// change check, clear the trace, draw again, compare. The first draw makes the point count known
// and the check then reads the data into the curve's buffers. Without either step the last draw
// has no points to show.
class TestXyCurveRuntime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // QTest pairs a slot with the one of the same name ending in _data: it runs the test once for
    // each row added there, with init() and cleanup() around each run.
    void creationFails_data();
    void creationFails();
    void curvesWithoutDataDrawTheFrameOnly();
    void frameLabelsAndGrid();
    void changeCheckFollowsTheData();
    void pointsToRead_data();
    void pointsToRead();
    void valuesAreScaledAndLimited();
    void markers_data();
    void markers();
    void curveSwitchesColumnsByName();
    void pairsRunToTheShorterRead();
    void emptyAxisRangeDrawsAtTheEdge();
    void buffersNeverGrow();
    void buffersHoldWhatTheChartDisplays();
    void namesAreTheirTexts_data();
    void namesAreTheirTexts();
    void gridLinesStayWithinThePixels_data();
    void gridLinesStayWithinThePixels();
    void indicatorWritesTheValuesUnderIt();
    void clicksNeedTheIndicator();
    void fileModeFollowsItsProperties();
    void oneByteSettingsAtEveryValue_data();
    void oneByteSettingsAtEveryValue();

private:
    // Stays null when loading failed, which cleanupTestCase() checks before it unloads.
    void *m_module = nullptr;
    // The number of blocks outstanding when a test starts, set by init() and compared again by
    // cleanup().
    long m_blocks = 0;
};

void TestXyCurveRuntime::initTestCase()
{
    m_module = zq_module_load(QFile::encodeName(modulePath(QStringLiteral("wp_xy_curve"))), nullptr);
    QVERIFY2(m_module, zq_module_error());
}

void TestXyCurveRuntime::cleanupTestCase()
{
    if (m_module)
        zq_module_unload(m_module);
}

void TestXyCurveRuntime::init()
{
    // The reset comes before the count, so that the baseline describes the state this test starts
    // from and not what an earlier one left.
    zq_reset();
    guibridge_force_host(1);
    m_blocks = zq_mem_outstanding();
}

// Whatever a test made, destroy gave back.
void TestXyCurveRuntime::cleanup()
{
    // QTest calls this after the test function has returned, when its Instance objects have gone
    // out of scope. The host setting goes back first, because QCOMPARE returns from the function
    // when it fails.
    guibridge_force_host(-1);
    QCOMPARE(zq_mem_outstanding(), m_blocks);
}

void TestXyCurveRuntime::creationFails_data()
{
    // A row is one change to a curve that would otherwise be created: "-name" removes that
    // property, "name=value" sets it.
    QTest::addColumn<QString>("change");
    QTest::newRow("no maxpoints") << "-maxpoints";
    QTest::newRow("maxpoints 0") << "maxpoints=0";
    QTest::newRow("17 curves") << "linenum=17";
    QTest::newRow("no logname") << "-logname";
    QTest::newRow("no X name") << "-dataxname1";
    QTest::newRow("no Y name") << "-datayname1";
    QTest::newRow("unknown data log") << "logname=nolog";
    QTest::newRow("column wider than a value") << "datayname1=wide";
}

void TestXyCurveRuntime::creationFails()
{
    QFETCH(QString, change);
    // The log and both columns exist, so a failure does not come from missing data.
    setLog("x", {1, 2});
    setLog("y", {1, 2});
    const unsigned char wide[16] = {};
    // One value of 16 bytes, against the 4 of a float. The last row points curve 1 at this column.
    zq_datalog_add("log1", "wide", HMIDB_STRING, 16, wide, 1);
    Instance w(newCurve(1));
    // "-logname" has no "=", so it stays one part and loses its minus sign below, while
    // "maxpoints=0" splits into name and value.
    const QStringList parts = change.split(u'=');
    const QByteArray name = parts.first().toLatin1();
    if (name.startsWith('-'))
        zq_widget_remove_property(w, name.mid(1).constData());
    else if (name == "maxpoints" || name == "linenum")
        zq_widget_set_ulong(w, name.constData(), parts.last().toUInt());
    else
        zq_widget_set_string(w, name.constData(), qPrintable(parts.last()));
    // A failed create leaves nothing behind: no private data on the widget and no block more than
    // before. The count is taken while the widget still exists, so it does not wait for destroy.
    QCOMPARE(zq_widget_create(w), 0);
    QCOMPARE(w->priv, nullptr);
    QCOMPARE(zq_mem_outstanding(), m_blocks);
}

// No curves, or a curve whose columns the log lacks: only the frame.
void TestXyCurveRuntime::curvesWithoutDataDrawTheFrameOnly()
{
    for (int linenum : {0, 1}) {
        // Both passes write to the same trace, so the second must not see the calls of the first.
        zq_trace_clear();
        Instance w(newCurve(linenum));
        zq_widget_set_string(w, "logname", "log1");
        // The log has to exist, since create fails on an unknown one. A column of another name
        // provides the log without giving the curve its "x" and "y".
        setLog("other", {1});
        QCOMPARE(zq_widget_create(w), 1);
        QVERIFY(w->priv);
        QCOMPARE(zq_widget_draw(w, nullptr), 1);
        // The first draw has been made, so the check is free to read. It finds no column, reports
        // no change, and the second draw adds no curve either.
        QCOMPARE(zq_widget_changed(w), 0);
        QCOMPARE(zq_widget_draw(w, nullptr), 1);
        QCOMPARE(curveTrace(), QByteArrayList());
    }
}

void TestXyCurveRuntime::frameLabelsAndGrid()
{
    Instance w(newCurve(0));
    zq_widget_set_ulong(w, "backcolor", 0xc0ffff);
    zq_widget_set_ulong(w, "forecolor", 0x0000ff);
    zq_widget_set_ulong(w, "hlinecolor", 0x00ff00);
    zq_widget_set_ulong(w, "vlinecolor", 0xff0000);
    // One line in each direction halves the plot area, at pixel 10 + 100 / 2 = 60.
    zq_widget_set_property(w, "hlines", "ushort", "1", 0);
    zq_widget_set_property(w, "vlines", "ushort", "1", 0);
    // With X running from -50 to 50 its labels differ from the Y labels, so mixing up the two axes
    // would show.
    zq_widget_set_float(w, "xminvalue", -50.0f);
    zq_widget_set_float(w, "xmaxvalue", 50.0f);
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    // The list also fixes the order: background, labels, plot area, grid. The plot area is filled
    // after the labels and before the lines, which it would otherwise cover. Each axis has one
    // label more than it has intervals, three here, and each starts 5 pixels before its grid
    // position: 5, 55 and 105 for X. The upright line at x = 60 carries the value of "hlinecolor",
    // the level one that of "vlinecolor".
    QCOMPARE(trace(), QByteArrayList({
                          "gui_rectangle(0,0,120,120,#ffffc0,#ffffc0)",
                          // The Y labels in the left margin, the minimum at the bottom.
                          "gui_text(0,105,10,130,\"0\",0,#000000,1)",
                          "gui_text(0,55,10,80,\"50\",0,#000000,1)",
                          "gui_text(0,5,10,30,\"100\",0,#000000,1)",
                          // The X labels below the plot area.
                          "gui_text(5,110,40,120,\"-50\",0,#000000,1)",
                          "gui_text(55,110,90,120,\"0\",0,#000000,1)",
                          "gui_text(105,110,140,120,\"50\",0,#000000,1)",
                          "gui_rectangle(10,10,110,110,#ff0000,#ff0000)",
                          "gui_line(60,10,60,110,0,1,#00ff00)",
                          "gui_line(10,60,110,60,0,1,#0000ff)",
                      }));
}

void TestXyCurveRuntime::changeCheckFollowsTheData()
{
    setLog("x", {10, 20});
    setLog("y", {30, 40});
    Instance w(newCurve(1));
    QCOMPARE(zq_widget_create(w), 1);
    // Before the first draw no count is known, so nothing is read.
    QCOMPARE(zq_widget_changed(w), 0);
    // This draw shows no curve, as nothing has been read yet, but it makes the count known for the
    // next check.
    zq_widget_draw(w, nullptr);
    QCOMPARE(path(), QByteArrayList());

    // The check reads and reports the difference once. A second call on the same data finds the
    // buffers equal to the log and returns 0, so the curve is not redrawn without need.
    QCOMPARE(zq_widget_changed(w), 1);
    QCOMPARE(zq_widget_changed(w), 0);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    // The value pair (10, 30) lies at x = 10 + 10 = 20 and y = 110 - 30 = 80.
    QCOMPARE(path(), QByteArrayList({"gui_moveto(20,80)", "gui_lineto(30,70)"}));

    // The count stays the same and one value differs, so the check has to compare the contents and
    // not just the number of points.
    setLog("y", {30, 45});
    QCOMPARE(zq_widget_changed(w), 1);
    QCOMPARE(zq_widget_changed(w), 0);
    // A third x value is a change in the data, though it has no y to pair with. The picture
    // therefore still has two points, the second now at y = 110 - 45 = 65.
    setLog("x", {10, 20, 30});
    QCOMPARE(zq_widget_changed(w), 1);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QCOMPARE(path(), QByteArrayList({"gui_moveto(20,80)", "gui_lineto(30,65)"}));
}

void TestXyCurveRuntime::pointsToRead_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("read");
    // A negative number stands for leaving "points" unset. The curve is made for 4 points and the
    // log holds 6, so 4 is the buffers' limit and not the end of the data.
    QTest::newRow("absent") << -1 << 4;
    QTest::newRow("0") << 0 << 4;
    QTest::newRow("above maxpoints") << 5 << 4;
    QTest::newRow("2") << 2 << 2;
    // The count is taken from the low 16 bits: 0x10002 leaves 2.
    QTest::newRow("high bits ignored") << 0x10002 << 2;
}

void TestXyCurveRuntime::pointsToRead()
{
    QFETCH(int, points);
    QFETCH(int, read);
    setLog("x", {1, 2, 3, 4, 5, 6});
    setLog("y", {1, 2, 3, 4, 5, 6});
    Instance w(newCurve(1, 4));
    if (points >= 0)
        zq_widget_set_ulong(w, "points", uint32_t(points));
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_draw(w, nullptr);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    // One moveto and a lineto for each later point make as many entries as points were read.
    QCOMPARE(path().size(), read);
}

void TestXyCurveRuntime::valuesAreScaledAndLimited()
{
    // The last two pairs leave the axis range on opposite sides, so both limits of both axes are
    // met.
    setLog("x", {0, 50, 150, -20});
    setLog("y", {0, 25, -5, 130});
    Instance w(newCurve(1));
    zq_widget_set_float(w, "adddatax1", 5.0f);
    zq_widget_set_float(w, "adddatay1", 5.0f);
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_draw(w, nullptr);
    zq_widget_changed(w);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    // Offsets first, then each value within its axis range.
    QCOMPARE(curveTrace(), QByteArrayList({
                               "gui_set_line_style(0,#ff0000,0)",
                               "gui_moveto(15,105)",
                               "gui_set_line_style(0,#ff0000,0)",
                               "gui_lineto(65,80)",
                               "gui_set_line_style(0,#ff0000,0)",
                               "gui_lineto(110,110)",
                               "gui_set_line_style(0,#ff0000,0)",
                               "gui_lineto(10,10)",
                               // The pen goes back to curve 1's colour, solid.
                               "gui_set_line_style(0,#ff0000,1)",
                           }));
}

void TestXyCurveRuntime::markers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QByteArrayList>("expected");
    // The single value pair (50, 50) lies at pixel (60, 60), and a marker reaches 2 pixels to each
    // side of it. The marker is drawn before the moveto, so the pen position for the next segment
    // is set last.
    const QByteArrayList square{"gui_rectangle(58,58,62,62,#ff0000,#ff0000)", "gui_moveto(60,60)"};
    const QByteArrayList triangle{"gui_polygon([(60,58),(58,62),(62,62)],3,#ff0000,#ff0000)", "gui_moveto(60,60)"};
    QTest::newRow("squareness") << 0 << square;
    // 112 and 113 draw the same shapes as 0 and 1. A style outside these four draws no marker, but
    // the point still counts for the line.
    QTest::newRow("112") << 112 << square;
    QTest::newRow("triangle") << 1 << triangle;
    QTest::newRow("113") << 113 << triangle;
    QTest::newRow("single-point") << 2 << QByteArrayList{"gui_moveto(60,60)"};
    QTest::newRow("other") << 7 << QByteArrayList{"gui_moveto(60,60)"};
}

void TestXyCurveRuntime::markers()
{
    QFETCH(int, style);
    QFETCH(QByteArrayList, expected);
    setLog("x", {50});
    setLog("y", {50});
    Instance w(newCurve(1));
    zq_widget_set_ulong(w, "dotstyle1", uint32_t(style));
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_draw(w, nullptr);
    zq_widget_changed(w);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    // With one point the trace is pen, marker if there is one, moveto, pen reset. Taking off both
    // ends leaves what the style decides.
    QByteArrayList drawn = curveTrace();
    drawn.removeFirst();   // the pen
    drawn.removeLast();    // the pen reset
    QCOMPARE(drawn, expected);
}

// A running application switches a curve to another column of the same log
// by its name; an unknown name leaves the curve undrawn, a column wider
// than a value is not taken.
void TestXyCurveRuntime::curveSwitchesColumnsByName()
{
    setLog("x", {10});
    setLog("y", {10});
    setLog("y2", {40});
    const unsigned char wide[16] = {};
    zq_datalog_add("log1", "wide", HMIDB_STRING, 16, wide, 1);
    Instance w(newCurve(1));
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_draw(w, nullptr);
    QCOMPARE(zq_widget_changed(w), 1);

    // The widget is not created again: the change check itself looks up the name and reads the new
    // column.
    zq_widget_set_string(w, "datayname1", "y2");
    QCOMPARE(zq_widget_changed(w), 1);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QCOMPARE(path(), QByteArrayList{"gui_moveto(20,70)"});

    // The refused column changes nothing: the check reports 0 and the curve goes on showing "y2",
    // its y still at 110 - 40 = 70.
    zq_widget_set_string(w, "datayname1", "wide");
    QCOMPARE(zq_widget_changed(w), 0);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QCOMPARE(path(), QByteArrayList{"gui_moveto(20,70)"});

    // Unlike the wide column, a name the log lacks takes the curve off the picture, pen calls
    // included. What the check returns is not compared, just the picture after it.
    for (const char *unknown : {"nosuch", "   ", ""}) {
        zq_widget_set_string(w, "datayname1", unknown);
        zq_widget_changed(w);
        zq_trace_clear();
        zq_widget_draw(w, nullptr);
        QCOMPARE(curveTrace(), QByteArrayList());
    }
}

void TestXyCurveRuntime::pairsRunToTheShorterRead()
{
    // The third x value has no partner and is dropped, so no point is made up from an old or zero
    // y.
    setLog("x", {10, 20, 30});
    setLog("y", {10, 20});
    Instance w(newCurve(1));
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_draw(w, nullptr);
    zq_widget_changed(w);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QCOMPARE(path(), QByteArrayList({"gui_moveto(20,100)", "gui_lineto(30,90)"}));
}

void TestXyCurveRuntime::emptyAxisRangeDrawsAtTheEdge()
{
    // One x value lies below the empty range at 50 and one above it. Both land on the left edge, x
    // = 10, while Y is scaled as usual: 110 - 30 = 80.
    setLog("x", {10, 70});
    setLog("y", {30, 40});
    Instance w(newCurve(1));
    zq_widget_set_float(w, "xminvalue", 50.0f);
    zq_widget_set_float(w, "xmaxvalue", 50.0f);
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_draw(w, nullptr);
    zq_widget_changed(w);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QCOMPARE(path(), QByteArrayList({"gui_moveto(10,80)", "gui_lineto(10,70)"}));
}

// "maxpoints" raised after creation: reads stay within the buffers that
// creation made.
void TestXyCurveRuntime::buffersNeverGrow()
{
    QList<float> many;
    for (int i = 0; i < 40; ++i)
        many << float(i);
    // The log holds 40 values, as many as the raised "maxpoints" asks for, so a read that followed
    // the new value would show as more than 4 points.
    setLog("x", many);
    setLog("y", many);
    Instance w(newCurve(1, 4));
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_set_ulong(w, "maxpoints", 40);
    zq_widget_draw(w, nullptr);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QCOMPARE(path().size(), 4);
}

// However many points "maxpoints" names, the buffers hold the 65535 values
// that "points" can ask to display.
void TestXyCurveRuntime::buffersHoldWhatTheChartDisplays()
{
    QList<float> many;
    // More values than 65535, so the log is never what limits the count. The remainder keeps them
    // on the axis range of 0 to 100.
    for (int i = 0; i < 70000; ++i)
        many << float(i % 100);
    setLog("x", many);
    setLog("y", many);
    // The first number is the limit itself, the next one above it, and the last is far beyond what
    // the log holds. Each pass makes its own curve, since the buffers are sized at creation.
    for (const int maxpoints : {65535, 65536, 100000, 268435455}) {
        Instance w(newCurve(1, maxpoints));
        QCOMPARE(zq_widget_create(w), 1);
        zq_widget_draw(w, nullptr);
        QCOMPARE(zq_widget_changed(w), 1);
        zq_trace_clear();
        zq_widget_draw(w, nullptr);
        QCOMPARE(path().size(), 65535);
    }
}

void TestXyCurveRuntime::namesAreTheirTexts_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("bytes");   // the whole buffer of the name
    QTest::addColumn<bool>("names");         // names what newCurve() gives it
    const QList<QPair<const char *, const char *>> names{{"logname", "log1"}, {"dataxname1", "x"},
                                                          {"datayname1", "y"}};
    for (const auto &n : names) {
        const QByteArray p(n.first), name(n.second);
        QTest::newRow(p + ", name ending its buffer") << p << name + '\0' << true;
        // The length 8 covers a zero byte, six letters and the literal's own closing zero. Without
        // it the QByteArray would end at the first zero and be empty.
        QTest::newRow(p + ", bytes past the end") << p << name + QByteArray("\0zzzzzz", 8) << true;
        QTest::newRow(p + ", a longer name") << p << name + "z" + '\0' << false;
        // The text ends at the first byte, so the right name behind it must not be found.
        QTest::newRow(p + ", empty, then the name") << p << '\0' + name + '\0' << false;
    }
}

// A log or data name is its text up to the zero byte, nothing past it: a
// curve cannot open a log of no known name, and a curve whose column the
// log lacks draws nothing; the right name draws the curve.
void TestXyCurveRuntime::namesAreTheirTexts()
{
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, names);
    setLog("x", {10, 20});
    setLog("y", {10, 20});
    Instance w(newCurve(1));
    // The bytes are stored as they are, zero bytes included, which a plain string setter could not
    // express.
    QVERIFY(zq_widget_set_bytes(w, property.constData(), "string", bytes.constData(), int(bytes.size())));
    // The two kinds of name fail differently: an unknown log stops creation, while an unknown
    // column leaves a running curve with nothing to draw.
    if (property == "logname" && !names) {
        QCOMPARE(zq_widget_create(w), 0);
        QCOMPARE(w->priv, nullptr);
        QCOMPARE(zq_mem_outstanding(), m_blocks);
        return;
    }
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_draw(w, nullptr);
    zq_widget_changed(w);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    // Both outcomes are covered here: points for the right name, none for a wrong one.
    QCOMPARE(path().isEmpty(), !names);
}

void TestXyCurveRuntime::gridLinesStayWithinThePixels_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("drawn");
    // The plot area is 100 pixels wide and high: 99 lines inside it.
    QTest::newRow("a few") << 4 << 4;
    QTest::newRow("one a pixel") << 99 << 99;
    // A hundredth line would need a pixel of its own that the 100 pixels between the edges do not
    // have.
    QTest::newRow("more than the pixels") << 100 << 99;
    QTest::newRow("as many as a ushort holds") << 65535 << 99;
}

// No more grid lines than the plot's pixels, and as many labels more.
void TestXyCurveRuntime::gridLinesStayWithinThePixels()
{
    QFETCH(int, lines);
    QFETCH(int, drawn);
    Instance w(newCurve(0));
    QCOMPARE(zq_widget_create(w), 1);
    // The numbers of lines are set after create, so they have to be read when drawing.
    zq_widget_set_property(w, "hlines", "ushort", QByteArray::number(lines).constData(), 0);
    zq_widget_set_property(w, "vlines", "ushort", QByteArray::number(lines).constData(), 0);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    const QByteArrayList all = trace();
    int grid = 0, labels = 0;
    for (const QByteArray &l : all) {
        // The opening parenthesis keeps "gui_lineto" calls out of the count.
        grid += l.startsWith("gui_line(") ? 1 : 0;
        labels += l.startsWith("gui_text(") ? 1 : 0;
    }
    // Both directions draw the same number of lines, and each axis has labels at its two ends
    // besides: 4 lines give 8 grid calls and 12 labels, 99 give 198 and 202.
    QCOMPARE(grid, 2 * drawn);
    QCOMPARE(labels, 2 * (drawn + 2));
}

void TestXyCurveRuntime::indicatorWritesTheValuesUnderIt()
{
    // Pixels 57, 59 and 63: a click at 61 finds the second point first.
    setLog("x", {47, 49, 53});
    // The y values differ from each other, so the value written tells which point was found.
    setLog("y", {7, 9, 13});
    zq_db_define("vx1", HMIDB_FLOAT, 0);
    zq_db_define("vy1", HMIDB_FLOAT, 0);
    zq_db_define("vx2", HMIDB_FLOAT, 0);
    // A starting value that no point has, so that 49 below can only have been written by the
    // click.
    zq_db_set_double("vx2", -1);
    Instance w(newCurve(2));
    zq_widget_set_property(w, "enableind", "uchar", "1", 0);
    zq_widget_set_ulong(w, "indcolor", 0x00ff00);
    zq_widget_set_string(w, "valuexvarname1", "vx1");
    zq_widget_set_string(w, "valueyvarname1", "vy1");
    zq_widget_set_string(w, "valuexvarname2", "vx2");
    // No such variable is defined. The click must still count and the other three variables still
    // be written.
    zq_widget_set_string(w, "valueyvarname2", "novariable");
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_draw(w, nullptr);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_widget_draw(w, nullptr);
    QCOMPARE(zq_widget_changed(w), 0);

    // Pixels 59 and 63 are both 2 away from 61, and the earlier point wins: x = 49, y = 9.
    QCOMPARE(zq_widget_event(w, "click", 61, 30), 1);
    // The data is unchanged since the last check, so it is the click that asks for the redraw, and
    // it does so once.
    QCOMPARE(zq_widget_changed(w), 1);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    // The line stands at the clicked pixel 61, not at the found point's 59, and spans the plot
    // area from top to bottom.
    QVERIFY(trace().contains("gui_line(61,10,61,110,1,1,#00ff00)"));
    QCOMPARE(zq_db_get_double("vx1"), 49.0);
    QCOMPARE(zq_db_get_double("vy1"), 9.0);
    QCOMPARE(zq_db_get_double("vx2"), 49.0);
    QCOMPARE(zq_widget_changed(w), 0);

    // Outside the plot area: no line, and no point lies within 2 pixels.
    zq_db_set_double("vx1", -1);
    // Pixel 5 lies in the left margin, and the nearest point is at 57. The event still returns 1:
    // it is taken though it marks nothing.
    QCOMPARE(zq_widget_event(w, "click", 5, 30), 1);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    // The end of the text, with the indicator's colour, identifies its line wherever it might
    // stand.
    for (const QByteArray &line : trace())
        QVERIFY2(!line.endsWith(",1,1,#00ff00)"), line.constData());
    QCOMPARE(zq_db_get_double("vx1"), -1.0);
}

void TestXyCurveRuntime::clicksNeedTheIndicator()
{
    setLog("x", {1});
    setLog("y", {1});
    Instance w(newCurve(1));
    QCOMPARE(zq_widget_create(w), 1);
    // "enableind" is missing here, which counts as off. The later calls change it without a new
    // create, so it is read at the event.
    QCOMPARE(zq_widget_event(w, "click", 60, 60), 0);
    zq_widget_set_property(w, "enableind", "uchar", "0", 0);
    QCOMPARE(zq_widget_event(w, "click", 60, 60), 0);
    zq_widget_set_property(w, "enableind", "uchar", "1", 0);
    QCOMPARE(zq_widget_event(w, "buttonup", 60, 60), 0);
    // The event name is compared whole: a longer name that begins with "click" is not a click.
    QCOMPARE(zq_widget_event(w, "clicked", 60, 60), 0);
    QCOMPARE(zq_widget_event(w, "click", 60, 60), 1);
}

// The file name, its location and the start point are read at every
// change check.
void TestXyCurveRuntime::fileModeFollowsItsProperties()
{
    const QList<float> xs{10, 20, 30}, ys{40, 50, 60};
    zq_logfile_add("flash/a.log", "x", HMIDB_FLOAT, 4, xs.constData(), 3);
    zq_logfile_add("flash/a.log", "y", HMIDB_FLOAT, 4, ys.constData(), 3);
    const QList<short> xs2{70, 80};
    const QList<short> ys2{5, 6};
    // The second file stores 2-byte shorts where the first has floats, so switching files also
    // switches how the values are read.
    zq_logfile_add("cfcard/b.log", "x", HMIDB_SHORT, 2, xs2.constData(), 2);
    zq_logfile_add("cfcard/b.log", "y", HMIDB_SHORT, 2, ys2.constData(), 2);

    Instance w(newCurve(1));
    // No data log is defined in this test, and creation succeeds all the same, since with
    // "datasource" 1 the curve reads from the file.
    zq_widget_set_property(w, "datasource", "uchar", "1", 0);
    zq_widget_set_property(w, "filepath", "char", "0", 0);
    zq_widget_set_string(w, "filename", "a.log");
    zq_widget_set_string(w, "logname", "");
    QCOMPARE(zq_widget_create(w), 1);
    zq_widget_draw(w, nullptr);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QCOMPARE(path(), QByteArrayList({"gui_moveto(20,70)", "gui_lineto(30,60)", "gui_lineto(40,50)"}));

    // Records are counted from 0, so 1 leaves out the first, and the picture starts with (20, 50)
    // at pixel (30, 60).
    zq_widget_set_ulong(w, "startpoint", 1);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QCOMPARE(path(), QByteArrayList({"gui_moveto(30,60)", "gui_lineto(40,50)"}));

    // Back to 0, or the two records of the other file would give just one point. "filepath" 0
    // finds the file under flash, 1 under cfcard, and one check picks up all three changes.
    zq_widget_set_ulong(w, "startpoint", 0);
    zq_widget_set_property(w, "filepath", "char", "1", 0);
    zq_widget_set_string(w, "filename", "b.log");
    QCOMPARE(zq_widget_changed(w), 1);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QCOMPARE(path(), QByteArrayList({"gui_moveto(80,105)", "gui_lineto(90,104)"}));
    QCOMPARE(zq_widget_changed(w), 0);
}

void TestXyCurveRuntime::oneByteSettingsAtEveryValue_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("byte");
    QTest::addColumn<QByteArray>("source");   // what the curve draws from: "log", "flash", "cfcard" or "nothing"
    QTest::addColumn<bool>("clickable");
    // "datasource" and "enableind" are "uchar": only 1 is the file, any
    // byte but 0 turns the indicator on. "filepath" is a "char": 0 and 1
    // are places, the others none.
    QTest::newRow("datasource 0") << QByteArray("datasource") << 0x00 << QByteArray("log") << false;
    QTest::newRow("datasource 1") << QByteArray("datasource") << 0x01 << QByteArray("flash") << false;
    // 0x81 shares its low bit with 1, so testing that bit alone would wrongly pick the file.
    QTest::newRow("datasource 0x81") << QByteArray("datasource") << 0x81 << QByteArray("log") << false;
    QTest::newRow("datasource 0xff") << QByteArray("datasource") << 0xff << QByteArray("log") << false;
    QTest::newRow("filepath 1") << QByteArray("filepath") << 0x01 << QByteArray("cfcard") << false;
    QTest::newRow("filepath 127") << QByteArray("filepath") << 0x7f << QByteArray("nothing") << false;
    QTest::newRow("filepath -128") << QByteArray("filepath") << 0x80 << QByteArray("nothing") << false;
    // As a "char" the byte 0xff is -1. It names no place, so the curve is created and stays empty.
    QTest::newRow("filepath -1") << QByteArray("filepath") << 0xff << QByteArray("nothing") << false;
    QTest::newRow("enableind 1") << QByteArray("enableind") << 0x01 << QByteArray("log") << true;
    QTest::newRow("enableind 0x80") << QByteArray("enableind") << 0x80 << QByteArray("log") << true;
    QTest::newRow("enableind 0xff") << QByteArray("enableind") << 0xff << QByteArray("log") << true;
}

// The one-byte settings, each stored in exactly its byte, at the values
// that set its high bit: what the curve draws from and whether a click
// counts follow the whole byte.
void TestXyCurveRuntime::oneByteSettingsAtEveryValue()
{
    QFETCH(QByteArray, property);
    QFETCH(int, byte);
    QFETCH(QByteArray, source);
    QFETCH(bool, clickable);
    setLog("x", {10, 20});
    setLog("y", {10, 20});
    // Each source has its own values, so the path alone tells where the curve read from: it starts
    // at (20, 100) for the log, (40, 60) for flash and (80, 20) for cfcard.
    const QList<float> fx{30, 40}, fy{50, 60}, cx{70, 80}, cy{90, 95};
    zq_logfile_add("flash/a.log", "x", HMIDB_FLOAT, 4, fx.constData(), 2);
    zq_logfile_add("flash/a.log", "y", HMIDB_FLOAT, 4, fy.constData(), 2);
    zq_logfile_add("cfcard/a.log", "x", HMIDB_FLOAT, 4, cx.constData(), 2);
    zq_logfile_add("cfcard/a.log", "y", HMIDB_FLOAT, 4, cy.constData(), 2);
    // The path of each source, the settings given as a screen file holds
    // them.
    const auto drawnWith = [](const char *datasource, const char *filepath, const QByteArray &name, int value) {
        Instance w(newCurve(1));
        zq_widget_set_property(w, "datasource", "uchar", datasource, 0);
        zq_widget_set_property(w, "filepath", "char", filepath, 0);
        zq_widget_set_string(w, "filename", "a.log");
        // With an empty name the text settings stand as given. Otherwise the byte replaces one of
        // them before create, its bits kept unchanged by the cast to char.
        if (!name.isEmpty()) {
            const char bytes[1] = {char(value)};
            // QVERIFY cannot be used in a lambda that returns a value. A failure comes back as a
            // path no source has and a click result of -1, so the comparisons below fail and show
            // the reason.
            if (!zq_widget_set_bytes(w, name.constData(), name == "filepath" ? "char" : "uchar", bytes, 1))
                return qMakePair(QByteArrayList{"not stored"}, -1);
        }
        if (!zq_widget_create(w))
            return qMakePair(QByteArrayList{"not created"}, -1);
        zq_widget_draw(w, nullptr);
        zq_widget_changed(w);
        zq_trace_clear();
        zq_widget_draw(w, nullptr);
        return qMakePair(path(), zq_widget_event(w, "click", 60, 60));
    };
    const QMap<QByteArray, QByteArrayList> paths{{"log", drawnWith("0", "0", {}, 0).first},
                                                 {"flash", drawnWith("1", "0", {}, 0).first},
                                                 {"cfcard", drawnWith("1", "1", {}, 0).first},
                                                 {"nothing", {}}};
    // If two sources drew the same path, a match would not prove which one was read.
    QCOMPARE(QSet<QByteArrayList>(paths.begin(), paths.end()).size(), 4);

    // The location matters just when the file is the source, so rows for "filepath" start from
    // "datasource" 1 and the others from 0.
    const auto drawn = drawnWith(property == "filepath" ? "1" : "0", "0", property, byte);
    QCOMPARE(drawn.first, paths.value(source));
    QCOMPARE(drawn.second, clickable ? 1 : 0);
}

// QTEST_MAIN supplies main(). The class with Q_OBJECT is declared in a .cpp, so its moc output has
// to be included after it.
QTEST_MAIN(TestXyCurveRuntime)
#include "tst_xycurve_runtime.moc"
