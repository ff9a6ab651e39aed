// The table's grid routine, driven as the runtime class "table" over an
// instance's properties (checked in the drawing trace), and the designer's
// preview, which calls the same routine with the widget's own corners.
#include "trendtest.h"
#include "symtest.h"

#include <QTest>

using namespace trendtest;

namespace {

// Checks how a table grid is drawn, first through the runtime's C interface and then through the
// designer's preview. The runtime tests make a "table" instance, set its properties by name, draw
// it and compare the traced calls in order with texts built by line(), cell() and edge(). The
// preview tests render a widget and look either at the same trace or, with tracing out of the way,
// at pixels of the image. In Grid, x2 and y2 are the lower right corner counted from 0, not a
// size.
struct Grid {
    int x2, y2, rows, columns, pattern;
};

// The numbers after the corners are the line width and the line style, followed by the colour. The
// tail also closes the parenthesis, so a tail given by a caller has to end with one.
QByteArray line(int x1, int y1, int x2, int y2, const char *tail = ",1,1,#000000)")
{
    return QStringLiteral("gui_line(%1,%2,%3,%4").arg(x1).arg(y1).arg(x2).arg(y2).toLatin1() + tail;
}

QByteArray cell(int x1, int y1, int x2, int y2, const char *fill)
{
    return QStringLiteral("gui_rectangle(%1,%2,%3,%4,#ffffff,").arg(x1).arg(y1).arg(x2).arg(y2).toLatin1() + fill
        + ")";
}

// Gives the top, left, bottom and right lines in the order they are drawn. The trace is compared
// as a list, so this order matters; the edge comes after all fills and inner lines.
QByteArrayList edge(int xr, int yb)
{
    return {line(0, 0, xr, 0), line(0, 0, 0, yb), line(0, yb, xr, yb), line(xr, 0, xr, yb)};
}

} // namespace
// Lets QTest keep a Grid as a column value. The macro specializes a Qt template, so it has to
// stand outside the unnamed namespace and after the struct.
Q_DECLARE_METATYPE(Grid)

class TestTrendTable : public symtest::SymbolTestCase
{
    Q_OBJECT

public:
    TestTrendTable() : SymbolTestCase({"wp_table"}) {}

private slots:
    void gridAtRunTime_data();
    void gridAtRunTime();
    void missingPropertiesDrawNothing();
    void stylesAndWidthsReachTheLines();
    void styleWordsAtTheirLimits();
    void manyRowsStayBounded();
    void previewCallsTheGridRoutine();
    void previewPaints_data();
    void previewPaints();
};

void TestTrendTable::gridAtRunTime_data()
{
    QTest::addColumn<Grid>("grid");
    QTest::addColumn<QByteArrayList>("expected");
    const char *blue = "#0000ff", *green = "#00ff00";

    // A cell is the distance between the corners divided by the count, rounded down. Here 99 / 3
    // is 33, so the inner lines lie at 33 and 66, rows before columns.
    QTest::newRow("3 x 3, no head") << Grid{99, 99, 3, 3, 0}
                                    << QByteArrayList{line(0, 33, 99, 33), line(0, 66, 99, 66), line(33, 0, 33, 99),
                                                      line(66, 0, 66, 99)}
                                           + edge(99, 99);
    // 100 pixels do not divide into 4 columns: the grid stops at 96.
    QTest::newRow("whole cells only") << Grid{99, 49, 2, 4, 0}
                                      << QByteArrayList{line(0, 24, 96, 24), line(24, 0, 24, 48), line(48, 0, 48, 48),
                                                        line(72, 0, 72, 48)}
                                             + edge(96, 48);
    // Pattern 1 fills the cells of the top row. The fills come before the lines, which would
    // otherwise be painted over.
    QTest::newRow("row head") << Grid{60, 40, 2, 2, 1}
                              << QByteArrayList{cell(0, 0, 30, 20, blue), cell(30, 0, 60, 20, blue),
                                                line(0, 20, 60, 20), line(30, 0, 30, 40)}
                                     + edge(60, 40);
    QTest::newRow("column head") << Grid{60, 40, 2, 2, 2}
                                 << QByteArrayList{cell(0, 0, 30, 20, green), cell(0, 20, 30, 40, green),
                                                   line(0, 20, 60, 20), line(30, 0, 30, 40)}
                                        + edge(60, 40);
    // With both heads the corner cell is left out of the fills and split along its diagonal: the
    // upper right half takes the row head's colour, the lower left half the column head's. The
    // diagonal is drawn before the inner lines.
    QTest::newRow("both heads")
        << Grid{60, 40, 2, 2, 3}
        << QByteArrayList{cell(30, 0, 60, 20, blue), cell(0, 20, 30, 40, green),
                          "gui_polygon([(0,0),(30,20),(30,0)],3,#ffffff,#0000ff)",
                          "gui_polygon([(0,0),(30,20),(0,20)],3,#ffffff,#00ff00)", line(0, 0, 30, 20),
                          line(0, 20, 60, 20), line(30, 0, 30, 40)}
               + edge(60, 40);
    QTest::newRow("one split cell") << Grid{30, 20, 1, 1, 3}
                                    << QByteArrayList{"gui_polygon([(0,0),(30,20),(30,0)],3,#ffffff,#0000ff)",
                                                      "gui_polygon([(0,0),(30,20),(0,20)],3,#ffffff,#00ff00)",
                                                      line(0, 0, 30, 20)}
                                           + edge(30, 20);
    QTest::newRow("unknown head: edge alone") << Grid{60, 40, 2, 2, 5} << edge(60, 40);
    // Cells of no height: every row line falls on the top edge.
    QTest::newRow("more rows than pixels")
        << Grid{20, 3, 4, 1, 0} << QByteArrayList{line(0, 0, 20, 0), line(0, 0, 20, 0), line(0, 0, 20, 0)} + edge(20, 0);
    QTest::newRow("no rows") << Grid{60, 40, 0, 2, 0} << QByteArrayList();
    QTest::newRow("no columns") << Grid{60, 40, 2, 0, 3} << QByteArrayList();
    // 0x80000000 is the lowest 32-bit signed number. Counts of zero or less draw nothing at all,
    // not even the edge.
    QTest::newRow("negative count") << Grid{60, 40, int(0x80000000u), 2, 0} << QByteArrayList();
}

void TestTrendTable::gridAtRunTime()
{
    QFETCH(Grid, grid);
    QFETCH(QByteArrayList, expected);
    Instance w(zq_widget_new("table", "table1", zq_window("main"), 0, 0, grid.x2, grid.y2));
    QVERIFY(w);
    // The cast keeps the bits of a negative count, so the routine receives the word 0x80000000 for
    // that row.
    zq_widget_set_ulong(w, "row", uint32_t(grid.rows));
    zq_widget_set_ulong(w, "column", uint32_t(grid.columns));
    zq_widget_set_ulong(w, "pattern", uint32_t(grid.pattern));
    for (const char *width : {"edgelinewidth", "tablelinewidth"})
        zq_widget_set_ulong(w, width, 1);
    for (const char *color : {"edgecolor", "linecolor"})
        zq_widget_set_ulong(w, color, 0);
    // Colour words hold red in the lowest byte, so 0xff0000 appears in the trace as #0000ff, which
    // is blue.
    zq_widget_set_ulong(w, "rowheadfillcolor", 0xff0000);
    zq_widget_set_ulong(w, "columnheadfillcolor", 0x00ff00);
    // Style 0 is traced as 1, because the routine adds one to the style word; the default tail of
    // line() expects that 1.
    zq_widget_set_ulong(w, "edgestyle", 0);
    zq_widget_set_ulong(w, "tablestyle", 0);
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(trace(), expected);
    // Creating and drawing leave no private data on the instance; the grid is worked out from its
    // properties.
    QCOMPARE(w->priv, nullptr);
}

void TestTrendTable::missingPropertiesDrawNothing()
{
    // The instance has no window and is not created before it is drawn. Without row and column
    // counts the draw still returns 1 but traces nothing.
    Instance w(zq_widget_new("table", "table1", nullptr, 0, 0, 60, 40));
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(trace(), QByteArrayList());
    // Only rows and columns: black lines of width 0, solid.
    zq_widget_set_ulong(w, "row", 1);
    zq_widget_set_ulong(w, "column", 1);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(trace(), QByteArrayList({"gui_line(0,0,60,0,0,1,#000000)", "gui_line(0,0,0,40,0,1,#000000)",
                                      "gui_line(0,40,60,40,0,1,#000000)", "gui_line(60,0,60,40,0,1,#000000)"}));
}

void TestTrendTable::stylesAndWidthsReachTheLines()
{
    // The corners do not start at 0 here: (70 - 10) / 2 is 30, which puts the column line at x =
    // 40. It takes the table's width, style and colour, while the four edge lines take the edge's.
    Instance w(zq_widget_new("table", "table1", nullptr, 10, 20, 70, 60));
    zq_widget_set_ulong(w, "row", 1);
    zq_widget_set_ulong(w, "column", 2);
    zq_widget_set_ulong(w, "edgelinewidth", 3);
    zq_widget_set_ulong(w, "tablelinewidth", 2);
    zq_widget_set_ulong(w, "edgecolor", 0x0000ff);
    zq_widget_set_ulong(w, "linecolor", 0x00ff00);
    zq_widget_set_ulong(w, "edgestyle", 2);
    zq_widget_set_ulong(w, "tablestyle", 1);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(trace(), QByteArrayList({"gui_line(40,20,40,60,2,2,#00ff00)", "gui_line(10,20,70,20,3,3,#ff0000)",
                                      "gui_line(10,20,10,60,3,3,#ff0000)", "gui_line(10,60,70,60,3,3,#ff0000)",
                                      "gui_line(70,20,70,60,3,3,#ff0000)"}));
}

// The style words plus one wrap as 32-bit words do.
void TestTrendTable::styleWordsAtTheirLimits()
{
    Instance w(zq_widget_new("table", "table1", nullptr, 10, 20, 70, 60));
    zq_widget_set_ulong(w, "row", 1);
    zq_widget_set_ulong(w, "column", 2);
    // 0x7fffffff plus one is traced as -2147483648 for the edge, and 0xffffffff plus one as 0 for
    // the inner line.
    zq_widget_set_ulong(w, "edgestyle", 0x7fffffff);
    zq_widget_set_ulong(w, "tablestyle", 0xffffffff);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    const QByteArrayList drawn = trace();
    QCOMPARE(drawn.first(), QByteArray("gui_line(40,20,40,60,0,0,#000000)"));
    QCOMPARE(drawn.last(), QByteArray("gui_line(70,20,70,60,0,-2147483648,#000000)"));
}

// A count far beyond the pixels only repeats lines already drawn; the
// routine stops repeating them well before that count.
void TestTrendTable::manyRowsStayBounded()
{
    Instance w(zq_widget_new("table", "table1", nullptr, 0, 0, 20, 20));
    zq_widget_set_ulong(w, "row", 0x7fffffff);
    zq_widget_set_ulong(w, "column", 1);
    // Tracing is off for the largest count, where only the return value is checked, so the trace
    // does not fill with repeated lines.
    zq_trace_enable(0);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    zq_trace_enable(1);
    zq_widget_set_ulong(w, "row", 70000);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    const QByteArrayList drawn = trace();
    // 70000 rows would mean 69999 inner lines, but the routine stops after 65535; the other 4 are
    // the edge.
    QCOMPARE(drawn.size(), 65535 + 4);
    QCOMPARE(drawn.first(), QByteArray("gui_line(0,0,20,0,0,1,#000000)"));
}

void TestTrendTable::previewCallsTheGridRoutine()
{
    // A widget of 100 x 50 has its far corner at 99, 49. With three rows and three columns the
    // cells are 33 x 16, so the grid ends at 99, 48.
    auto widget = create(QStringLiteral("wp_table"), QSize(100, 50));
    QVERIFY(widget);
    render(widget.get());
    // The choices of the styles count from 0, the line styles from 1.
    const QByteArrayList expected = QByteArrayList{line(0, 16, 99, 16), line(0, 32, 99, 32), line(33, 0, 33, 48),
                                                   line(66, 0, 66, 48)}
        + edge(99, 48);
    QCOMPARE(trace(), expected);
    // Empties the trace so that the next comparison shows only what the render without rows adds.
    zq_trace_clear();
    widget->setPropertyValue(QStringLiteral("row"), 0);
    render(widget.get());
    QCOMPARE(trace(), QByteArrayList());
}

void TestTrendTable::previewPaints_data()
{
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QRgb>("corner");   // the corner cell's upper-right half
    QTest::addColumn<QRgb>("cornerLow");
    QTest::addColumn<QRgb>("rowHead");   // a cell of the top row
    QTest::addColumn<QRgb>("columnHead");
    // Magenta stands for a pixel the table has not painted; the body cells and the area beyond the
    // edge are expected to show it too.
    const QRgb none = qRgb(255, 0, 255), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0);
    QTest::newRow("no head") << 0 << none << none << none << none;
    QTest::newRow("row head") << 1 << blue << blue << blue << none;
    QTest::newRow("column head") << 2 << green << green << none << green;
    QTest::newRow("both") << 3 << blue << green << blue << green;
}

void TestTrendTable::previewPaints()
{
    QFETCH(int, pattern);
    QFETCH(QRgb, corner);
    QFETCH(QRgb, cornerLow);
    QFETCH(QRgb, rowHead);
    QFETCH(QRgb, columnHead);
    // From here on the drawing goes into the image and not into the trace, which the zero count
    // below confirms.
    guibridge_force_host(0);
    auto widget = create(QStringLiteral("wp_table"), QSize(90, 90));
    widget->setPropertyValue(QStringLiteral("pattern"), pattern);
    const QImage image = render(widget.get());
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);
    // Cells of 29 pixels; lines at 29 and 58, the edge at 0 and 87.
    QCOMPARE(image.pixel(20, 5), corner);
    QCOMPARE(image.pixel(5, 20), cornerLow);
    QCOMPARE(image.pixel(45, 10), rowHead);
    QCOMPARE(image.pixel(10, 45), columnHead);
    QCOMPARE(image.pixel(45, 45), qRgb(255, 0, 255));
    QCOMPARE(image.pixel(29, 45), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(45, 58), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(87, 45), qRgb(0, 0, 0));
    // 89 / 3 rounds down to 29, so the edge lies at 87 and the pixel next to it stays unpainted
    // although it is inside the widget.
    QCOMPARE(image.pixel(88, 45), qRgb(255, 0, 255));
}

QTEST_MAIN(TestTrendTable)
#include "tst_trend_table.moc"
