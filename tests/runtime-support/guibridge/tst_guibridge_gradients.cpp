// Gradient fills: the exact lines they draw (seen through the runtime
// core's trace, since every line goes through the forwarding primitives)
// and what they paint into an image.
#include "guibridge.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// One straight line read back from the drawing trace. The colour stays as the trace writes it, a #
// and six hex digits, so tests can compare it as text.
struct Line {
    int x1, y1, x2, y2;
    QByteArray color;
};

// Unscoped on purpose of use: the values convert to int for the test data columns, and
// tooSmallDrawsNothing casts them back to Shape.
enum Shape { Rect, Triangle, Ellipse };

// Runs one painter in the runtime host and returns the drawing trace.
QByteArrayList record(Shape shape, _hmi_rect_t r, _hmi_color_t start, _hmi_color_t end, unsigned kind,
                      int *result = nullptr)
{
    // The host has to be forced before drawing, because the trace read below is filled by the
    // runtime host. Value 0 selects the path that paints through a QPainter, as the image tests at
    // the end do.
    guibridge_force_host(1);
    // Entries of an earlier call would otherwise be counted in the loop below and shift the
    // indices that the tests check.
    zq_trace_clear();
    // No painter is attached. The lines end up in the trace, so nothing needs a paint device here.
    _qt_gui_desc_t desc = {nullptr, nullptr};
    // Stays 0 for Rect, whose branch takes no result from the call. Tests therefore compare
    // results for triangles and ellipses only.
    int res = 0;
    switch (shape) {
    case Rect:
        qt_gui_gradrectangle(&desc, r, start, end, kind);
        break;
    case Triangle:
        res = qt_gui_gradtriangle(&desc, r, start, end, kind);
        break;
    case Ellipse:
        res = qt_gui_gradellipse(&desc, r, start, end, kind);
        break;
    }
    if (result)
        *result = res;
    QByteArrayList out;
    for (int i = 0; i < zq_trace_count(ZQ_TRACE_DRAW); ++i) {
        // The buffer is reused for each entry, so the text is copied into a QByteArray of its own
        // before the next round overwrites it.
        char buf[256];
        zq_trace_get(ZQ_TRACE_DRAW, i, buf, sizeof buf);
        out << QByteArray(buf);
    }
    guibridge_force_host(0);
    return out;
}

// Turns trace entries into Line values, in drawing order. Entries that do not match are dropped
// silently, so an index into the result counts lines, not trace entries. For example
// gui_line(20,20,20,0,1,1,#000000) becomes x1 20, y1 20, x2 20, y2 0, while gui_pixel and
// gui_ellipse entries vanish.
QList<Line> linesOf(const QByteArrayList &trace)
{
    // Anchored at both ends, and the two fields after the coordinates must both be 1. A line drawn
    // with other values there would go missing from the result and show up as a wrong count.
    static const QRegularExpression re(QStringLiteral("^gui_line\\((-?\\d+),(-?\\d+),(-?\\d+),(-?\\d+),1,1,(#\\w+)\\)$"));
    QList<Line> out;
    for (const QByteArray &t : trace) {
        auto m = re.match(QString::fromLatin1(t));
        if (m.hasMatch())
            out << Line{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                        m.captured(5).toLatin1()};
    }
    return out;
}

// Writes a line as x1,y1-x2,y2 and its colour, parted by one space. The expected strings in the
// tests use this form, and diagonalLines cuts at that space to drop the colour.
QByteArray lineText(const Line &l)
{
    return QByteArray::number(l.x1) + "," + QByteArray::number(l.y1) + "-" + QByteArray::number(l.x2) + "," +
           QByteArray::number(l.y2) + " " + l.color;
}

const _hmi_color_t kBlack = {0, 0, 0};
const _hmi_color_t kRed = {255, 0, 0};

} // namespace

// Test slots in three groups: the first ones compare the trace that record() returns,
// largeWidgetsDoNotOverflow only looks at return values, and the last ones paint into a QImage. A
// slot ending in _data fills the rows for the slot of the same name.
class TestGradients : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test run, even when a failed QCOMPARE has left the function
    // early, so a host forced by one test does not carry over into the next.
    void cleanup() { guibridge_force_host(-1); }

    void straightBands();
    void stepColoursTruncateTowardZero_data();
    void stepColoursTruncateTowardZero();
    void tooSmallDrawsNothing_data();
    void tooSmallDrawsNothing();
    void diagonalLines_data();
    void diagonalLines();
    void diagonalSweepsStayInsideAndRunTheirColours_data();
    void diagonalSweepsStayInsideAndRunTheirColours();
    void triangleFan();
    void ellipseKinds();
    void ellipseOutlineWalkStaysOnTheShape();
    void equalColoursGiveOneColour();
    void largeWidgetsDoNotOverflow();
    void paintedRectangleAndEllipse();
    void diagonalPixelsStayAsTheyWere_data();
    void diagonalPixelsStayAsTheyWere();
    void diagonalLeavesThePenOfItsLastBand();
};

void TestGradients::straightBands()
{
    // Kind 34 on (0, 0, 10, 5): eleven vertical lines from start to end colour.
    QList<Line> lines = linesOf(record(Rect, {0, 0, 10, 5}, kBlack, {200, 0, 0}, 34));
    // The width 10 gives N = 10 steps, and both ends are drawn, hence N + 1 lines. Step 5 has red
    // 200 * 5 / 10 = 100, which is 0x64.
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lineText(lines.first()), QByteArray("0,0-0,5 #000000"));
    QCOMPARE(lineText(lines.at(5)), QByteArray("5,0-5,5 #640000"));
    QCOMPARE(lineText(lines.last()), QByteArray("10,0-10,5 #c80000"));

    // Kind 32 on (0, 0, 9, 9): N = 4 around x = 4, column 9 is never drawn.
    QList<int> xs;
    for (const Line &l : linesOf(record(Rect, {0, 0, 9, 9}, kBlack, kRed, 32)))
        xs << l.x1;
    // Step k draws 4 + k and then 4 - k. Step 0 therefore draws column 4 twice, and step 4 ends
    // with 8 and 0, which makes ten lines.
    QCOMPARE(xs, QList<int>({4, 4, 5, 3, 6, 2, 7, 1, 8, 0}));

    // The other straight kinds, first and last line each.
    struct Case {
        unsigned kind;
        // The box is (0, 1, 10, 10), so dx is 10 and dy is 9. The odd height shows how halves are
        // cut: kind 36 ends at y = 10 - 4 = 6, while kind 37 ends at x = 10 - 5 = 5.
        const char *first;
        const char *last;
    } cases[] = {
        {33, "0,5-10,5 #000000", "0,1-10,1 #ff0000"},   // dy = 9: N = 4 around y = 5
        {35, "10,1-10,10 #000000", "0,1-0,10 #ff0000"},
        {36, "0,1-10,1 #000000", "0,6-10,6 #ff0000"},
        {37, "0,1-0,10 #000000", "5,1-5,10 #ff0000"},
        {38, "0,1-10,1 #000000", "0,10-10,10 #ff0000"},
        {39, "0,10-10,10 #000000", "0,1-10,1 #ff0000"},
    };
    for (const Case &c : cases) {
        QList<Line> l = linesOf(record(Rect, {0, 1, 10, 10}, kBlack, kRed, c.kind));
        // Must come before first() and last(), which may not be called on an empty list. The
        // message names the kind, since the loop shares one test function.
        QVERIFY2(!l.isEmpty(), QByteArray::number(c.kind));
        QCOMPARE(lineText(l.first()), QByteArray(c.first));
        QCOMPARE(lineText(l.last()), QByteArray(c.last));
    }
}

void TestGradients::stepColoursTruncateTowardZero_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("color");
    // (200, 10, 0) to (0, 255, 7) over N = 7: per channel c0 + D * k / 7.
    QTest::newRow("k 0") << 0 << QByteArray("#c80a00");
    QTest::newRow("k 3") << 3 << QByteArray("#737303");   // 200 - 85, 10 + 105, 3
    QTest::newRow("k 7") << 7 << QByteArray("#00ff07");
}

// N = 7 does not divide the channel differences evenly, so the rounding shows. At step 3 red is
// 200 + (-600 / 7): cut toward zero this is 200 - 85 = 115 (0x73), whereas rounding down would
// give 114 (0x72).
void TestGradients::stepColoursTruncateTowardZero()
{
    QFETCH(int, step);
    QFETCH(QByteArray, color);
    QList<Line> lines = linesOf(record(Rect, {0, 0, 7, 5}, {200, 10, 0}, {0, 255, 7}, 34));
    // Seven steps plus the starting line. The check also keeps at(step) in range for the rows,
    // whose highest step is 7.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(step).color, color);
}

void TestGradients::tooSmallDrawsNothing_data()
{
    QTest::addColumn<int>("shape");
    // QRect serves as a carrier for four ints. Width and height come back as they were passed in,
    // also for 0, so x2 and y2 survive the trip even where the box is degenerate.
    QTest::addColumn<QRect>("box");   // x1, y1 as left/top, x2, y2 as width/height
    QTest::addColumn<unsigned>("kind");
    // Compared for triangles and ellipses only; in the Rect rows the 0 is a filler.
    QTest::addColumn<int>("result");

    // Kinds 32 and 37 work with half the width, and 33 and 36 with half the height. An extent of 1
    // halves to 0 steps, so nothing may be drawn even though the box is not empty.
    QTest::newRow("32 dx 1") << int(Rect) << QRect(0, 0, 1, 10) << 32u << 0;
    QTest::newRow("37 dx 1") << int(Rect) << QRect(0, 0, 1, 10) << 37u << 0;
    QTest::newRow("33 dy 1") << int(Rect) << QRect(0, 0, 10, 1) << 33u << 0;
    QTest::newRow("36 dy 1") << int(Rect) << QRect(0, 0, 10, 1) << 36u << 0;
    // These kinds are tried with x1 = x2 = 5, a width of zero. The kind goes into the row name to
    // keep the names distinct.
    for (unsigned kind : {34u, 35u, 40u, 41u, 42u, 43u, 44u, 45u, 46u, 47u})
        QTest::addRow("%u dx 0", kind) << int(Rect) << QRect(5, 0, 5, 10) << kind << 0;
    QTest::newRow("44 dy 0") << int(Rect) << QRect(0, 5, 10, 5) << 44u << 0;
    QTest::newRow("reversed") << int(Rect) << QRect(10, 10, 0, 0) << 34u << 0;
    // The rectangle kinds run from 32 to 47, so 31 and 48 probe the values just outside both ends.
    QTest::newRow("rect kind 31") << int(Rect) << QRect(0, 0, 10, 10) << 31u << 0;
    QTest::newRow("rect kind 48") << int(Rect) << QRect(0, 0, 10, 10) << 48u << 0;
    QTest::newRow("triangle half width 0") << int(Triangle) << QRect(0, 0, 1, 10) << 1u << 1;
    // The triangle returns 1 for an unknown kind as well as for one that it draws, so its result
    // does not tell whether anything was drawn.
    QTest::newRow("triangle kind 5") << int(Triangle) << QRect(0, 0, 10, 10) << 5u << 1;
    QTest::newRow("triangle kind 0") << int(Triangle) << QRect(0, 0, 10, 10) << 0u << 1;
    // The ellipse tells the two cases apart: a half axis of 0 returns 0, while the unknown kind 7
    // below returns 1, and neither draws.
    QTest::newRow("ellipse a 0") << int(Ellipse) << QRect(0, 0, 1, 20) << 0u << 0;
    QTest::newRow("ellipse b 0") << int(Ellipse) << QRect(0, 0, 20, 1) << 2u << 0;
    QTest::newRow("ellipse kind 7") << int(Ellipse) << QRect(0, 0, 20, 20) << 7u << 1;
}

void TestGradients::tooSmallDrawsNothing()
{
    QFETCH(int, shape);
    QFETCH(QRect, box);
    QFETCH(unsigned, kind);
    QFETCH(int, result);
    // The casts are required, because brace initialisation refuses to narrow int to 16 bits
    // implicitly.
    _hmi_rect_t r = {int16_t(box.x()), int16_t(box.y()), int16_t(box.width()), int16_t(box.height())};
    int res = -1;
    // The whole trace is compared, not linesOf() of it, so a stray ellipse or pixel entry fails
    // the test too.
    QCOMPARE(record(Shape(shape), r, kBlack, kRed, kind, &res), QByteArrayList());
    if (shape != Rect)
        QCOMPARE(res, result);
}

void TestGradients::diagonalLines_data()
{
    QTest::addColumn<QRect>("box");   // as in tooSmallDrawsNothing
    QTest::addColumn<unsigned>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("line");
    // Number of lines in the whole drawing. One sweep has N + 1, such as 2 * 20 + 1 = 41 for the
    // wide box and 61 for the thin one; kinds 44 to 47 have 2 * (20 + 1) = 42.
    QTest::addColumn<int>("count");

    // The wide and tall boxes have sides in the ratio 2 to 1, so even steps give whole
    // coordinates. The thin box has 3 to 1, where step 5 gives 5 * 10 / 30 = 1.67 and exposes the
    // rounding.
    const QRect wide(0, 0, 20, 10), tall(0, 0, 10, 20), thin(0, 0, 30, 10);
    // One sweep, N = 2 dx (wide) or 2 dy (tall); the middle step is the diagonal.
    QTest::newRow("40 wide before") << wide << 40u << 4 << QByteArray("16,10-20,8") << 41;
    // At step k before the middle, kind 40 runs from (20 - k, 10) to (20, 10 - k / 2), so step 4
    // gives 16,10 and 20,8. Step 20 reaches the full diagonal, and from there the lines shrink
    // toward the top left corner.
    QTest::newRow("40 wide middle") << wide << 40u << 20 << QByteArray("0,10-20,0") << 41;
    QTest::newRow("40 wide after") << wide << 40u << 30 << QByteArray("10,0-0,5") << 41;
    QTest::newRow("41 wide before") << wide << 41u << 4 << QByteArray("4,10-0,8") << 41;
    QTest::newRow("41 wide middle") << wide << 41u << 20 << QByteArray("0,0-20,10") << 41;
    QTest::newRow("41 wide after") << wide << 41u << 30 << QByteArray("10,0-20,5") << 41;
    QTest::newRow("42 wide before") << wide << 42u << 4 << QByteArray("0,2-4,0") << 41;
    QTest::newRow("42 wide middle") << wide << 42u << 20 << QByteArray("20,0-0,10") << 41;
    QTest::newRow("42 wide after") << wide << 42u << 30 << QByteArray("10,10-20,5") << 41;
    QTest::newRow("43 wide before") << wide << 43u << 4 << QByteArray("16,0-20,2") << 41;
    QTest::newRow("43 wide after") << wide << 43u << 30 << QByteArray("10,10-0,5") << 41;
    // In a tall box the sides swap roles: the end on the vertical edge moves by whole pixels, and
    // the one on the horizontal edge by the scaled amount. Step 4 gives y = 20 - 4 = 16 and x = 10
    // - 2 = 8.
    QTest::newRow("40 tall before") << tall << 40u << 4 << QByteArray("10,16-8,20") << 41;
    QTest::newRow("40 tall after") << tall << 40u << 30 << QByteArray("0,10-5,0") << 41;
    QTest::newRow("41 tall before") << tall << 41u << 4 << QByteArray("0,16-2,20") << 41;
    QTest::newRow("41 tall after") << tall << 41u << 30 << QByteArray("10,10-5,0") << 41;
    QTest::newRow("42 tall before") << tall << 42u << 4 << QByteArray("0,4-2,0") << 41;
    QTest::newRow("42 tall after") << tall << 42u << 30 << QByteArray("10,10-5,20") << 41;
    QTest::newRow("43 tall before") << tall << 43u << 4 << QByteArray("10,4-8,0") << 41;
    QTest::newRow("43 tall after") << tall << 43u << 30 << QByteArray("0,10-5,20") << 41;
    // Truncation: the product alone, or the whole sum, as the case may be.
    QTest::newRow("41 s k truncated alone") << thin << 41u << 5 << QByteArray("5,10-0,9") << 61;
    // The second x is 10 - 2.5 = 7.5, cut to 7. Cutting the 2.5 before subtracting would give 8,
    // so this row fixes the order of the two operations.
    QTest::newRow("40 whole sum truncated") << tall << 40u << 5 << QByteArray("10,15-7,20") << 41;
    // Five steps remain until step 40, and 5 * 10 / 20 = 2.5 is cut to 2. Subtracting a cut 7 from
    // 10 would give 3 instead.
    QTest::newRow("40 quotient truncated alone") << tall << 40u << 35 << QByteArray("0,5-2,0") << 41;
    // A square takes the tall branch.
    QTest::newRow("square tall branch") << QRect(0, 0, 10, 10) << 40u << 3 << QByteArray("10,7-7,10") << 21;
    // Two sweeps of N + 1 lines each.
    QTest::newRow("44 wide 1") << wide << 44u << 4 << QByteArray("16,0-0,8") << 42;
    // Index 25 is step 4 of the second sweep, since the first one takes indices 0 to 20. The line
    // is that of index 4 turned half a circle about the centre of the box: (16, 0) becomes (4, 10)
    // and (0, 8) becomes (20, 2). The other pairs of rows below follow the same rule.
    QTest::newRow("44 wide 2") << wide << 44u << 25 << QByteArray("4,10-20,2") << 42;
    QTest::newRow("45 wide 1") << wide << 45u << 4 << QByteArray("4,0-0,2") << 42;
    QTest::newRow("45 wide 2") << wide << 45u << 25 << QByteArray("16,10-20,8") << 42;
    QTest::newRow("46 wide 1") << wide << 46u << 4 << QByteArray("16,10-0,2") << 42;
    QTest::newRow("46 wide 2") << wide << 46u << 25 << QByteArray("4,0-20,8") << 42;
    QTest::newRow("47 wide 1") << wide << 47u << 4 << QByteArray("4,10-0,8") << 42;
    QTest::newRow("47 wide 2") << wide << 47u << 25 << QByteArray("16,0-20,2") << 42;
    QTest::newRow("44 tall 1") << tall << 44u << 4 << QByteArray("0,16-8,0") << 42;
    QTest::newRow("44 tall 2") << tall << 44u << 25 << QByteArray("10,4-2,20") << 42;
    QTest::newRow("45 tall 1") << tall << 45u << 4 << QByteArray("0,4-2,0") << 42;
    QTest::newRow("45 tall 2") << tall << 45u << 25 << QByteArray("10,16-8,20") << 42;
    QTest::newRow("46 tall 1") << tall << 46u << 4 << QByteArray("0,4-8,20") << 42;
    QTest::newRow("46 tall 2") << tall << 46u << 25 << QByteArray("10,16-2,0") << 42;
    QTest::newRow("47 tall 1") << tall << 47u << 4 << QByteArray("0,16-2,20") << 42;
    QTest::newRow("47 tall 2") << tall << 47u << 25 << QByteArray("10,4-8,0") << 42;
}

void TestGradients::diagonalLines()
{
    QFETCH(QRect, box);
    QFETCH(unsigned, kind);
    QFETCH(int, index);
    QFETCH(QByteArray, line);
    QFETCH(int, count);
    _hmi_rect_t r = {int16_t(box.x()), int16_t(box.y()), int16_t(box.width()), int16_t(box.height())};
    QList<Line> lines = linesOf(record(Rect, r, kBlack, kRed, kind));
    // Comes before at(index), so a drawing with too few lines fails here instead of reading past
    // the end of the list.
    QCOMPARE(lines.size(), count);
    QByteArray text = lineText(lines.at(index));
    // Cuts the text at the space before the colour, so the rows fix positions only. Colours of the
    // diagonal kinds are checked in diagonalSweepsStayInsideAndRunTheirColours.
    QCOMPARE(text.left(text.indexOf(' ')), line);
}

void TestGradients::diagonalSweepsStayInsideAndRunTheirColours_data()
{
    QTest::addColumn<QRect>("box");
    // Neither corner lies at the origin, so a formula that forgets to add x1 or y1 leaves the box
    // and is caught.
    QTest::newRow("wide") << QRect(3, 7, 40, 20);
    QTest::newRow("tall") << QRect(3, 7, 13, 50);
    // Runs from (-5, -5) to (5, 5). Crossing zero matters because integer division cuts toward
    // zero, which moves negative values the other way from positive ones.
    QTest::newRow("square") << QRect(-5, -5, 5, 5);
}

void TestGradients::diagonalSweepsStayInsideAndRunTheirColours()
{
    QFETCH(QRect, box);
    _hmi_rect_t r = {int16_t(box.x()), int16_t(box.y()), int16_t(box.width()), int16_t(box.height())};
    for (unsigned kind = 32; kind <= 47; ++kind) {
        QList<Line> lines = linesOf(record(Rect, r, {10, 20, 30}, {250, 0, 100}, kind));
        QVERIFY(!lines.isEmpty());
        for (const Line &l : lines) {
            for (QPoint p : {QPoint(l.x1, l.y1), QPoint(l.x2, l.y2)}) {
                // Both far edges belong to the box, so x2 and y2 themselves are allowed.
                QVERIFY2(p.x() >= r.x1 && p.x() <= r.x2 && p.y() >= r.y1 && p.y() <= r.y2,
                         qPrintable(QStringLiteral("kind %1: %2").arg(kind).arg(QString::fromLatin1(lineText(l)))));
            }
        }
        // Start and end colour must be hit exactly, without a rounding remainder at the last step.
        // Green falls while red and blue rise, so both signs of the difference are covered.
        QCOMPARE(lines.first().color, QByteArray("#0a141e"));
        QCOMPARE(lines.last().color, QByteArray("#fa0064"));
        // Two sweeps of N + 1 lines make an even count, so size / 2 is the first line of the
        // second sweep and the one before it ends the first.
        if (kind >= 44) {   // the second sweep starts again at the start colour
            QCOMPARE(lines.at(lines.size() / 2).color, QByteArray("#0a141e"));
            QCOMPARE(lines.at(lines.size() / 2 - 1).color, QByteArray("#fa0064"));
        }
    }
}

void TestGradients::triangleFan()
{
    int res = 0;
    QList<Line> lines = linesOf(record(Triangle, {0, 0, 20, 10}, kBlack, kRed, 1, &res));
    QCOMPARE(res, 1);
    QCOMPARE(lines.size(), 22);   // two per step, H = 10
    QCOMPARE(lineText(lines.at(0)), QByteArray("10,0-10,10 #000000"));
    QCOMPARE(lineText(lines.at(1)), QByteArray("10,0-10,10 #000000"));
    QCOMPARE(lineText(lines.at(6)), QByteArray("10,0-13,10 #4c0000"));   // 25.5 * 3 truncated: 76
    QCOMPARE(lineText(lines.at(7)), QByteArray("10,0-7,10 #4c0000"));
    QCOMPARE(lineText(lines.at(20)), QByteArray("10,0-20,10 #ff0000"));
    QCOMPARE(lineText(lines.at(21)), QByteArray("10,0-0,10 #ff0000"));

    struct Case {
        unsigned kind;
        // The apex moves with the kind: bottom middle for 2, right middle for 3 and left middle
        // for 4. The last line always runs to a corner of the box in the end colour.
        const char *last;
    } cases[] = {{2, "10,10-0,0 #ff0000"}, {3, "20,5-0,0 #ff0000"}, {4, "0,5-20,0 #ff0000"}};
    for (const Case &c : cases) {
        QList<Line> l = linesOf(record(Triangle, {0, 0, 20, 10}, kBlack, kRed, c.kind));
        QCOMPARE(lineText(l.last()), QByteArray(c.last));
    }
}

void TestGradients::ellipseKinds()
{
    int res = 0;
    QByteArrayList trace = record(Ellipse, {0, 0, 20, 20}, kBlack, kRed, 2, &res);
    QCOMPARE(res, 1);
    // Kind 2 draws nested ellipses from the outside in, shrinking the box by one pixel per side
    // and step. It stops at i = 9, before the box (10, 10, 10, 10) without extent. The outermost
    // ellipse has the end colour, the reverse of the line kinds.
    QCOMPARE(trace.size(), 10);   // i = 0 to 9
    QCOMPARE(trace.first(), QByteArray("gui_ellipse(0,0,20,20,#ff0000,#ff0000)"));
    QCOMPARE(trace.last(), QByteArray("gui_ellipse(9,9,11,11,#190000,#190000)"));   // 255 - 25.5 * 9

    // Kind 0 opens with the vertical centre line, kind 1 with the horizontal one.
    QByteArrayList v = record(Ellipse, {0, 0, 40, 20}, kBlack, kRed, 0, &res);
    QCOMPARE(res, 1);
    QCOMPARE(v.first(), QByteArray("gui_line(20,20,20,0,1,1,#000000)"));
    QByteArrayList h = record(Ellipse, {0, 0, 40, 20}, kBlack, kRed, 1, &res);
    QCOMPARE(h.first(), QByteArray("gui_line(0,10,40,10,1,1,#000000)"));
    // The lines nearest the far ends come close to the end colour; the outline is black.
    auto outermost = [](const QList<Line> &lines, bool byX) {
        // Needs a non-empty list; the checks on v.first() and h.first() above have already ensured
        // that a line exists.
        Line best = lines.first();
        // The comparison is strict, so among lines at the same distance the one drawn first is
        // kept.
        for (const Line &l : lines)
            if (byX ? l.x1 > best.x1 : l.y1 > best.y1)
                best = l;
        // Skips the # and reads the two digits of red, the one channel that changes between black
        // and kRed.
        return best.color.mid(1, 2).toInt(nullptr, 16);
    };
    // The limits leave room for a line one step short of the end. Over a half axis of 20 that is
    // 255 - 12.75, about 242 (0xf2), and over 10 it is 255 - 25.5, about 229 (0xe5).
    QVERIFY(outermost(linesOf(v), true) >= 0xf0);
    QVERIFY(outermost(linesOf(h), false) >= 0xe0);
    QVERIFY(v.contains("gui_pixel(40,10,#000000)"));
    QVERIFY(v.contains("gui_pixel(0,10,#000000)"));
    QVERIFY(h.contains("gui_pixel(20,20,#000000)"));
}

void TestGradients::ellipseOutlineWalkStaysOnTheShape()
{
    // Every outline point and line end lies on or inside the ellipse.
    const int a = 300, b = 120;
    for (unsigned kind : {0u, 1u}) {
        QByteArrayList trace = record(Ellipse, {0, 0, 2 * a, 2 * b}, kBlack, kRed, kind);
        // Keeps the loop below from passing on a trace that is empty or nearly so.
        QVERIFY(trace.size() > 400);
        static const QRegularExpression nums(QStringLiteral("-?\\d+"));
        for (const QByteArray &t : trace) {
            // Collects the first four numbers of the entry. For a pixel that can include digits of
            // its colour, so the loop below looks at just the first pair there and at two pairs
            // for a line.
            QList<int> v;
            auto it = nums.globalMatch(QString::fromLatin1(t));
            while (it.hasNext() && v.size() < 4)
                v << it.next().captured().toInt();
            for (int i = 0; i + 1 < (t.startsWith("gui_pixel") ? 2 : 4); i += 2) {
                // Moves the centre (a, b) to the origin and scales both half axes to 1, so a point
                // on the ellipse gives x * x + y * y = 1.
                double x = (v[i] - a) / double(a), y = (v[i + 1] - b) / double(b);
                // The margin allows for whole pixels. On the short axis one pixel outside gives
                // (121 / 120)² = 1.017 and passes, while two give 1.034 and fail.
                QVERIFY2(x * x + y * y <= 1.03, t.constData());
            }
        }
    }
}

void TestGradients::equalColoursGiveOneColour()
{
    const _hmi_color_t c = {12, 34, 56};
    // Holds the kinds that draw something: 32 to 47 for rectangles, 1 to 4 for triangles and 0 to
    // 2 for ellipses. A new kind has to be added here to be covered.
    QList<QPair<Shape, unsigned>> all;
    for (unsigned k = 32; k <= 47; ++k)
        all << qMakePair(Rect, k);
    for (unsigned k = 1; k <= 4; ++k)
        all << qMakePair(Triangle, k);
    for (unsigned k = 0; k <= 2; ++k)
        all << qMakePair(Ellipse, k);
    for (const auto &shape : all) {
        QByteArrayList trace = record(shape.first, {2, 3, 61, 40}, c, c, shape.second);
        QVERIFY(!trace.isEmpty());
        // With equal colours the difference is 0 at each step, so 12, 34, 56 must appear unchanged
        // as 0c2238. Pixel entries are exempt because the ellipse outline is black whatever the
        // fill.
        for (const QByteArray &t : trace)
            QVERIFY2(t.contains("#0c2238") || t.startsWith("gui_pixel"), t.constData());
    }
}

void TestGradients::largeWidgetsDoNotOverflow()
{
    guibridge_force_host(1);
    // Recording is switched off because these boxes draw far too many lines to keep: kind 40 on a
    // side of 65535 alone takes 2 * 65535 + 1 = 131071.
    zq_trace_enable(0);
    _qt_gui_desc_t desc = {nullptr, nullptr};
    const _hmi_rect_t huge = {-32000, -32000, 32000, 32000};
    for (unsigned kind : {0u, 1u})
        QCOMPARE(qt_gui_gradellipse(&desc, huge, kBlack, kRed, kind), 1);
    // The corners are the limits of int16_t, so the width is 65535 and no longer fits 16 bits. A
    // product of width and height, about 4.29e9, does not fit a signed 32-bit int either.
    qt_gui_gradrectangle(&desc, {-32768, -32768, 32767, 32767}, kBlack, kRed, 40);
    // Only 8 pixels high but 65535 wide, the most lopsided box here, drawn with a kind that sweeps
    // twice.
    qt_gui_gradrectangle(&desc, {-32768, -32768, 32767, -32760}, kBlack, kRed, 47);
    QCOMPARE(qt_gui_gradtriangle(&desc, {-32768, -32768, 32767, 32767}, kBlack, kRed, 3), 1);
    // Later tests read the trace through record(), so recording has to be on again before this one
    // ends.
    zq_trace_enable(1);
    guibridge_force_host(0);
}

void TestGradients::paintedRectangleAndEllipse()
{
    guibridge_force_host(0);
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // Lives in its own block so that painting has ended before the pixels are read below.
        QPainter p(&img);
        _qt_gui_desc_t desc = {nullptr, &p};
        // These entry points take four separate coordinates and pointers to the colours. The
        // rectangle returns 0, the ellipse and the triangle 1.
        QCOMPARE(hmi_gui_gradrectangle(&desc, 0, 0, 10, 5, &kBlack, &kRed, 34), 0);
        QCOMPARE(hmi_gui_gradellipse(&desc, 20, 0, 50, 20, &kRed, &kRed, 0), 1);
        const _hmi_color_t blue = {0, 0, 255};
        QCOMPARE(hmi_gui_gradtriangle(&desc, 0, 20, 20, 39, &blue, &blue, 1), 1);
    }
    QCOMPARE(img.pixel(0, 3), qRgb(0, 0, 0));
    QCOMPARE(img.pixel(5, 3), qRgb(127, 0, 0));   // 255 * 5 / 10
    QCOMPARE(img.pixel(10, 3), qRgb(255, 0, 0));
    // Column x2 = 10 is still painted and the next one keeps the white ground.
    QCOMPARE(img.pixel(11, 3), qRgb(255, 255, 255));
    // The fill lines cover the outline points: one colour inside, white at the corners.
    QCOMPARE(img.pixel(35, 10), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(21, 10), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(35, 1), qRgb(255, 0, 0));
    // The ellipse has its centre at (35, 10) and half axes 15 and 10. This point lies 14 and 9
    // away, well outside the curve although inside the box.
    QCOMPARE(img.pixel(21, 1), qRgb(255, 255, 255));
    QCOMPARE(img.pixel(49, 19), qRgb(255, 255, 255));
    // The fan of the triangle fills it from the apex at the top middle.
    QCOMPARE(img.pixel(10, 20), qRgb(0, 0, 255));
    QCOMPARE(img.pixel(10, 30), qRgb(0, 0, 255));
    QCOMPARE(img.pixel(1, 39), qRgb(0, 0, 255));
    QCOMPARE(img.pixel(19, 39), qRgb(0, 0, 255));
    // Two rows below the apex the fan is only about 10 * 2 / 19, roughly one pixel, wide on either
    // side of x = 10, so x = 2 and x = 18 stay white.
    QCOMPARE(img.pixel(2, 22), qRgb(255, 255, 255));
    QCOMPARE(img.pixel(18, 22), qRgb(255, 255, 255));
}

namespace {

// FNV-1a over the red, green and blue of every pixel.
quint64 imageHash(const QImage &image)
{
    // The standard 64-bit offset basis; the loop multiplies by the matching prime and relies on
    // unsigned wrap-around. Rows, columns and channels must keep this order, since the stored
    // hashes depend on it. Alpha is left out.
    quint64 h = 14695981039346656037ull;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            for (int v : {qRed(c), qGreen(c), qBlue(c)})
                h = (h ^ quint64(v)) * 1099511628211ull;
        }
    }
    return h;
}

} // namespace

void TestGradients::diagonalPixelsStayAsTheyWere_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QPoint>("offset");     // the painter's translation
    QTest::addColumn<QRect>("clip");        // empty: none
    QTest::addColumn<QRect>("box");         // x1, y1, x2, y2 as in diagonalLines
    QTest::addColumn<bool>("falling");      // colours from light to dark
    QTest::addColumn<QList<quint64>>("hashes");   // kinds 40 to 47
    // The pixels each kind painted when every band was drawn as a line of
    // its own; the hashes were taken from that drawing.
    const struct {
        const char *name;
        QSize image;
        QPoint offset;
        // The two rectangles are read differently: clip is a true x, y, width and height, while
        // box carries x2 and y2 in the last two places.
        QRect clip, box;
        bool falling;
        // Indexed by kind - 40, in the same order in which the test loops over the kinds.
        quint64 hashes[8];
    } cases[] = {
        {"square", {210, 210}, {}, {}, {0, 0, 199, 199}, false,
         {0xde73018eae762600ull, 0x09de484d73c2bb66ull, 0xb75378bbaf1bc3d6ull, 0x52e354f394bd9b08ull,
          0xbcdc82ca06756581ull, 0xf573068121ffbd9bull, 0x2f8cc8e4ffd2b071ull, 0x8934f2153b986a47ull}},
        {"wide", {256, 100}, {}, {}, {5, 7, 250, 90}, false,
         {0x52c55d533fbe0780ull, 0xa7ebdab0d3911ea3ull, 0x937b64c515b3751full, 0x86c8ffaef9cf53e6ull,
          0x6168af1d0527ce03ull, 0xfcc243deb47cd4c7ull, 0xbb4ff140564bd496ull, 0x9d12742ba52ad6b5ull}},
        {"wide, falling", {256, 100}, {}, {}, {5, 7, 250, 90}, true,
         {0x225c93dbc2ddcda6ull, 0x49c3948508a31493ull, 0xa9ebb21ecc53aca7ull, 0x0c225d85ae597df4ull,
          0x8341c86e80ffd1d3ull, 0xf36aa89c77d9201bull, 0xedea483dbcee05dcull, 0x11d08c2a936dc55dull}},
        {"tall", {100, 256}, {}, {}, {3, 2, 60, 250}, false,
         {0x5d1fe407aac069b7ull, 0xf892fbefe7f334c2ull, 0x1618b8309b3e9877ull, 0x02fde812805b402aull,
          0xdbdc441e6f62bbbaull, 0x858686c503f6234dull, 0x7ee77f873668647dull, 0x6cd16f37799967faull}},
        {"small, odd", {64, 64}, {}, {}, {1, 2, 12, 7}, false,
         {0x95a3c432129ce4ccull, 0x9fafce94d06238b5ull, 0x1fe3d57467980a3full, 0x7e3a45f4a8e6b334ull,
          0x98c7139f24796438ull, 0x62ac0675045d461dull, 0xb3091d0b2fe518eeull, 0x986c20827546b6f3ull}},
        {"one pixel high", {64, 16}, {}, {}, {0, 3, 40, 4}, false,
         {0x284307727a4c0ecdull, 0x9ebdc5b2a9cdf6e5ull, 0xe06a296240314604ull, 0x8f88112b4d21613cull,
          0xac500982f2dadeb1ull, 0x270d5b8a53caebbfull, 0x059ae03a927e9a61ull, 0xd24650410ff6109full}},
        {"one pixel wide", {16, 64}, {}, {}, {3, 0, 4, 50}, false,
         {0x694eac76990ca8abull, 0x390dccdca5beb505ull, 0x9056266745fa1c51ull, 0x8ef1f49b1ac5e467ull,
          0x390ef6eac2d474e5ull, 0x541f2606e0266cd0ull, 0x5fae339482645ffdull, 0x8192a97c919fe2e0ull}},
        {"translated", {120, 120}, {13, 21}, {}, {0, 0, 80, 60}, false,
         {0xad6de39b185bde45ull, 0x4203839d2b1462aaull, 0xf75ceba77c0aed40ull, 0xb935972d45c46a85ull,
          0x793662efe568b2f7ull, 0x34e16556ff6d069bull, 0x3c6e7ec228578d33ull, 0x12a04653be87c2f1ull}},
        {"negative corners", {80, 80}, {40, 40}, {}, {-30, -25, 30, 20}, false,
         {0xb4cb31622556557full, 0xa422736b406424daull, 0xbcc7ced18c3859a0ull, 0xaca06315eacc9adfull,
          0xb7f8de8b719dade6ull, 0x2ead91d14de2a13aull, 0xc37ca40b47830affull, 0x4e84454a7f74e08eull}},
        {"clipped", {120, 120}, {}, {20, 15, 50, 40}, {5, 5, 110, 100}, false,
         {0x19b6a0675df5ae20ull, 0x66a6dfc4dd6f4b65ull, 0x43f89ded00718eddull, 0x91f1dc4454cf1bfdull,
          0xb69328a2fd39f4daull, 0x028b2115d002aee1ull, 0xeeee301afc6f5883ull, 0x6ba749e53ae1c232ull}},
        {"beyond the image", {100, 80}, {}, {}, {-30, -20, 120, 70}, false,
         {0xa91dc261c6768484ull, 0xe44d4ae70362efcbull, 0xc70dbc139e328a19ull, 0x6dea5cc8bddccf17ull,
          0x3bf8c8b2a1f3fe51ull, 0x14f22a5fdbe3ab76ull, 0x8ea2a312658301daull, 0xd297273fb87dced5ull}},
        {"corners swapped", {256, 128}, {}, {}, {100, 5, 20, 90}, false,
         {0x4dc851ef0565b22cull, 0xcee66fea9988935full, 0x51aae9a59355dcfeull, 0x8bb2ce702cc9a79cull,
          0xe7c2df4d5b61ce7aull, 0xf50bc0e699493c28ull, 0x5009ea93052b147aull, 0xa44b3cc45a019269ull}},
    };
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.image << c.offset << c.clip << c.box << c.falling
                              << QList<quint64>(std::begin(c.hashes), std::end(c.hashes));
}

// Every pixel of the diagonal kinds, over a grey ground, whatever the
// painter's translation and clip and wherever the rectangle lies.
void TestGradients::diagonalPixelsStayAsTheyWere()
{
    QFETCH(QSize, image);
    QFETCH(QPoint, offset);
    QFETCH(QRect, clip);
    QFETCH(QRect, box);
    QFETCH(bool, falling);
    QFETCH(QList<quint64>, hashes);
    guibridge_force_host(0);
    // The three channels differ in range and direction, with blue falling while red and green
    // rise, so a swapped channel or colour changes the hash.
    const _hmi_color_t dark = {20, 40, 200}, light = {250, 220, 10};
    const _hmi_rect_t r = {int16_t(box.x()), int16_t(box.y()), int16_t(box.width()), int16_t(box.height())};
    // Gathers the hashes of all eight kinds before the verdict, so one failing run prints the
    // complete row in the form used in the table.
    QStringList got;
    bool same = true;
    for (unsigned kind = 40; kind <= 47; ++kind) {
        // A fresh image per kind, so that each hash depends on one drawing alone.
        QImage img(image, QImage::Format_RGB32);
        // Grey differs from both end colours, so a pixel left unpainted also counts in the hash.
        img.fill(qRgb(128, 128, 128));
        {
            QPainter p(&img);
            p.translate(offset);
            // An empty rectangle here means no clip. Passing it to setClipRect would instead clip
            // away the whole drawing.
            if (!clip.isEmpty())
                p.setClipRect(clip);
            _qt_gui_desc_t desc = {nullptr, &p};
            qt_gui_gradrectangle(&desc, r, falling ? light : dark, falling ? dark : light, kind);
        }
        const quint64 h = imageHash(img);
        got << QStringLiteral("0x%1ull").arg(h, 16, 16, QLatin1Char('0'));
        same = same && h == hashes.at(int(kind - 40));
    }
    QVERIFY2(same, qPrintable(got.join(QStringLiteral(", "))));
}

// A line drawn next with the painter's current pen (lineto) takes the
// colour of the last band, as after the bands were drawn as lines.
void TestGradients::diagonalLeavesThePenOfItsLastBand()
{
    guibridge_force_host(0);
    QImage img(40, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    _qt_gui_desc_t desc = {nullptr, &p};
    const _hmi_color_t blue = {0, 0, 255};
    // One kind with a single sweep and one with two, since the pen must end in the end colour in
    // both.
    for (unsigned kind : {40u, 47u}) {
        // Reset in each round, otherwise the red pen left by kind 40 would let kind 47 pass
        // without setting any pen.
        p.setPen(Qt::green);
        qt_gui_gradrectangle(&desc, {2, 3, 30, 20}, blue, kRed, kind);
        QCOMPARE(p.pen().color(), QColor(255, 0, 0));
        QCOMPARE(p.pen().width(), 1);
        QCOMPARE(p.pen().capStyle(), Qt::SquareCap);
        QCOMPARE(p.pen().style(), Qt::SolidLine);
    }
}

// Supplies main(), which runs the private slots. The moc output is included after it because a
// class with Q_OBJECT defined in a .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestGradients)
#include "tst_guibridge_gradients.moc"
