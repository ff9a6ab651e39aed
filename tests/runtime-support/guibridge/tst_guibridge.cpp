// The drawing primitives in both hosts: painted into an image in the
// painter host, forwarded to the runtime core's trace in the runtime host.
#include "guibridge.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Components are in the order red, green, blue. The drawing calls take pointers to these records,
// and rgb() turns them into values that can be compared with image pixels.
const _hmi_color_t kRed = {255, 0, 0};
const _hmi_color_t kBlue = {0, 0, 255};
const _hmi_color_t kGreen = {0, 255, 0};
const _hmi_color_t kBlack = {0, 0, 0};
// This is the Canvas background, so a pixel of this value counts as not painted.
const QRgb kWhite = qRgb(255, 255, 255);

// An image to paint on, white, with the descriptor a design-time paint
// handler would build.
struct Canvas {
    explicit Canvas(int w = 100, int h = 100) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        painter = std::make_unique<QPainter>(&image);
        desc.widget = nullptr;
        desc.painter = painter.get();
    }
    // Ends painting before handing out the image. The painter is inactive afterwards, so drawing
    // and any look at the painter's state must come first.
    QImage done()
    {
        painter->end();
        return image;
    }
    // The drawing functions take an untyped context. This pointer is valid only as long as the
    // Canvas lives.
    void *gc() { return &desc; }

    // Must stay declared before painter: members are destroyed in reverse order, and a QPainter
    // has to go before the image it paints on.
    QImage image;
    std::unique_ptr<QPainter> painter;
    _qt_gui_desc_t desc;
};

// qRgb sets alpha to 255, as pixel() does for an RGB32 image, so the two can be compared directly.
QRgb rgb(const _hmi_color_t &c)
{
    return qRgb(c.red, c.green, c.blue);
}

// Counts matching pixels wherever they lie in the row, so gaps lower the result but do not end the
// count.
int countInRow(const QImage &img, int y, QRgb color)
{
    int n = 0;
    for (int x = 0; x < img.width(); ++x)
        n += img.pixel(x, y) == color;
    return n;
}

// Any other colour resets the run. For red, red, white, red the result is 2, where countInRow
// gives 3.
int longestRun(const QImage &img, int y, QRgb color)
{
    int best = 0, run = 0;
    for (int x = 0; x < img.width(); ++x) {
        run = img.pixel(x, y) == color ? run + 1 : 0;
        best = qMax(best, run);
    }
    return best;
}

// Returns the recorded drawing calls as text, oldest first. The trace collects across calls, so a
// test has to clear it before the calls it wants to see.
QByteArrayList drawTrace()
{
    QByteArrayList out;
    for (int i = 0; i < zq_trace_count(ZQ_TRACE_DRAW); ++i) {
        char line[512];
        zq_trace_get(ZQ_TRACE_DRAW, i, line, sizeof line);
        out << QByteArray(line);
    }
    return out;
}

} // namespace

// Tests the drawing functions against both hosts. Host 0 paints through a Canvas, whose pixels are
// then inspected; host 1 forwards to the runtime core, whose trace is compared as text; -1 lets
// the program name decide. The forced host, the trace and the current point of moveto and lineto
// are shared by the whole process, so tests depend on init(), cleanup() and, for the first one, on
// their order.
class TestGuiBridge : public QObject
{
    Q_OBJECT

private slots:
    // Has to stay the first slot: Qt Test runs slots in the order of declaration, and this one
    // needs the current point still at (0, 0), before any other test moves it.
    void lineToStartsAtTheSharedCurrentPoint();
    // Qt Test calls init() before and cleanup() after every test function and data row, even a
    // failed one, so a host forced inside a test does not leak into the next.
    void init() { guibridge_force_host(0); }
    void cleanup() { guibridge_force_host(-1); }

    void runtimeProgramIsRecognisedByItsName_data();
    void runtimeProgramIsRecognisedByItsName();
    void hostFollowsTheProgramName();
    void painterResults();
    void lineStyles_data();
    void lineStyles();
    void lineStyleSetsThePenOfLineTo();
    void rectanglePolygonPixel();
    void rectangleCoversWhatThePanelCovers_data();
    void rectangleCoversWhatThePanelCovers();
    void polygonCountZeroOrBelowDrawsNothing();
    void ellipses();
    void arcRunsClockwiseFromNineOClock();
    void textIgnoresLengthAndAligns();
    void textExFonts_data();
    void textExFonts();
    void pictures();
    void shadowButton_data();
    void shadowButton();
    void recordsAreFilledInEveryHost();
    void runtimeHostForwardsWithRepacking();
};

void TestGuiBridge::lineToStartsAtTheSharedCurrentPoint()
{
    guibridge_force_host(0);
    Canvas first;
    QCOMPARE(hmi_gui_set_line_style(first.gc(), 1, &kRed, 1), 1);
    QCOMPARE(hmi_gui_lineto(first.gc(), 20, 0), 0);   // from (0, 0), no moveto yet
    QImage a = first.done();
    QCOMPARE(a.pixel(0, 0), rgb(kRed));
    QCOMPARE(a.pixel(10, 0), rgb(kRed));

    // A moveto in one widget's paint moves the start of the next lineto of another.
    Canvas one, other;
    // The line must run from (50, 50) to (50, 90). Had it started where the first lineto ended, at
    // (20, 0), it would cross row 60 near x = 40 and leave (50, 60) white.
    hmi_gui_moveto(one.gc(), 50, 50);
    hmi_gui_set_line_style(other.gc(), 1, &kBlue, 1);
    hmi_gui_lineto(other.gc(), 50, 90);
    QImage b = other.done();
    QCOMPARE(b.pixel(50, 60), rgb(kBlue));
    // This pixel lies above the start point, and the next check shows that the widget that only
    // called moveto got no ink.
    QCOMPARE(b.pixel(50, 40), kWhite);
    QCOMPARE(one.done().pixel(50, 60), kWhite);
    guibridge_force_host(-1);
}

void TestGuiBridge::runtimeProgramIsRecognisedByItsName_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("runtime");
    // Only the last part of the path counts, and it must match completely and in the same case.
    // The rows below each break one of these conditions.
    QTest::newRow("launcher") << QByteArray("/opt/panelforge/bin/ZQRun") << 1;
    QTest::newRow("bare name") << QByteArray("ZQRun") << 1;
    QTest::newRow("capitals only") << QByteArray("/opt/bin/ZQRUN") << 0;
    QTest::newRow("folder of that name") << QByteArray("/opt/ZQRun/ZqStavio") << 0;
    QTest::newRow("longer name") << QByteArray("/opt/bin/ZQRun2") << 0;
    QTest::newRow("windows file name") << QByteArray("/opt/bin/zqrun.exe") << 0;
    QTest::newRow("empty") << QByteArray("") << 0;
}

void TestGuiBridge::runtimeProgramIsRecognisedByItsName()
{
    QFETCH(QByteArray, path);
    QFETCH(int, runtime);
    QCOMPARE(guibridge_is_runtime_program(path.constData()), runtime);
}

void TestGuiBridge::hostFollowsTheProgramName()
{
    // This test program paints.
    guibridge_force_host(-1);
    // Starting from an empty trace, the count of 0 below shows that the painted line was not
    // forwarded as well.
    zq_trace_clear();
    Canvas canvas;
    QCOMPARE(hmi_gui_line(canvas.gc(), 0, 5, 50, 5, 1, 1, &kRed), 0);
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);
    QCOMPARE(canvas.done().pixel(25, 5), rgb(kRed));

    // The program named like the launcher forwards, with the runtime core's result.
    QProcess probe;
    // A separate process is needed because the choice under test depends on the name of the
    // running program.
    probe.start(QStringLiteral(HOST_PROBE), {});
    QVERIFY(probe.waitForFinished(30000));
    QCOMPARE(probe.exitCode(), 0);
    QByteArrayList out = probe.readAllStandardOutput().trimmed().split('\n');
    // The probe passed 70000 as a right edge. Packed into a 16-bit rectangle field it becomes
    // 70000 - 65536 = 4464.
    QCOMPARE(out, QByteArrayList({"result 1", "gui_line(1,2,3,4,1,1,#ff0000)",
                                  "gui_gradellipse([0,0,4464,10],#ff0000,#ff0000,2)"}));
}

// Pins the return values of the painter host, which do not follow one rule: most calls return 0,
// but setting the line style, both picture calls and the triangle and ellipse gradients return 1.
// In the runtime host the same calls return 1 throughout.
void TestGuiBridge::painterResults()
{
    Canvas c;
    void *gc = c.gc();
    const int pts[] = {1, 1, 5, 1, 3, 4};
    QCOMPARE(hmi_gui_moveto(gc, 1, 1), 0);
    QCOMPARE(hmi_gui_lineto(gc, 2, 2), 0);
    QCOMPARE(hmi_gui_set_line_style(gc, 1, &kRed, 1), 1);
    QCOMPARE(hmi_gui_line(gc, 0, 0, 1, 1, 1, 1, &kRed), 0);
    QCOMPARE(hmi_gui_pixel(gc, 0, 0, &kRed), 0);
    QCOMPARE(hmi_gui_rectangle(gc, 0, 0, 1, 1, &kRed, &kRed), 0);
    QCOMPARE(hmi_gui_polygon(gc, pts, 3, &kRed, &kRed), 0);
    QCOMPARE(hmi_gui_ellipse(gc, 0, 0, 5, 5, &kRed, &kRed), 0);
    QCOMPARE(hmi_gui_ellipse_ex(gc, 0, 0, 5, 5, &kRed, &kRed, 2), 0);
    QCOMPARE(hmi_gui_arc(gc, 5, 5, 3, 0, 90, &kRed, 1), 0);
    QCOMPARE(hmi_gui_text(gc, 0, 0, 50, 20, "x", 1, &kRed, 0), 0);
    QCOMPARE(hmi_gui_text_ex(gc, 0, 0, 50, 20, "x", 1, &kRed, 0, "", 0, 0, 12, ""), 0);
    // The result is 1 even without a picture or with a file that does not exist, so it says
    // nothing about whether something was drawn.
    QCOMPARE(hmi_gui_pic(gc, 0, 0, 5, 5, nullptr, 0, &kRed), 1);
    QCOMPARE(hmi_gui_pic_file(gc, 0, 0, 5, 5, "/nonexistent.png", 0, &kRed), 1);
    QCOMPARE(hmi_gui_gradrectangle(gc, 0, 0, 5, 5, &kRed, &kBlue, 34), 0);
    QCOMPARE(hmi_gui_gradtriangle(gc, 0, 0, 5, 5, &kRed, &kBlue, 1), 1);
    QCOMPARE(hmi_gui_gradellipse(gc, 0, 0, 5, 5, &kRed, &kBlue, 0), 1);
    // Without a painter nothing is drawn and nothing breaks.
    _qt_gui_desc_t empty = {nullptr, nullptr};
    // Both ways of lacking a painter are covered: a descriptor with a null painter here, and no
    // descriptor at all in the next call.
    QCOMPARE(hmi_gui_line(&empty, 0, 0, 1, 1, 1, 1, &kRed), 0);
    QCOMPARE(hmi_gui_text(nullptr, 0, 0, 1, 1, "x", 1, &kRed, 0), 0);
}

void TestGuiBridge::lineStyles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("expected");
    // Only 2 and 3 select a pattern. Other values, including negative ones, fall back to solid.
    QTest::newRow("0 solid") << 0 << "solid";
    QTest::newRow("1 solid") << 1 << "solid";
    QTest::newRow("4 solid") << 4 << "solid";
    QTest::newRow("-1 solid") << -1 << "solid";
    QTest::newRow("2 dotted") << 2 << "dot";
    QTest::newRow("3 dashed") << 3 << "dash";
}

void TestGuiBridge::lineStyles()
{
    QFETCH(int, style);
    QFETCH(QString, expected);
    // The canvas is exactly as wide as the line, x from 0 to 119, so a solid line inks all 120
    // pixels of row 10.
    Canvas c(120, 20);
    hmi_gui_line(c.gc(), 0, 10, 119, 10, 1, style, &kRed);
    QImage img = c.done();
    const int inked = countInRow(img, 10, rgb(kRed));
    const int run = longestRun(img, 10, rgb(kRed));
    if (expected == "solid") {
        QCOMPARE(inked, 120);
    } else if (expected == "dot") {
        // The limits are loose because the exact pattern is up to Qt. Gaps must exist, and the
        // longest run separates the styles: at most 2 pixels for dots, at least 3 for dashes.
        QVERIFY(inked < 100 && inked > 20);
        QVERIFY(run <= 2);
    } else {
        QVERIFY(inked < 110 && inked > 30);
        QVERIFY(run >= 3);   // dashes are longer than dots
    }
}

void TestGuiBridge::lineStyleSetsThePenOfLineTo()
{
    Canvas c;
    // The first number is the width and the last one the style. Width 3 around y = 50 covers rows
    // 49 to 51; if 7 were the width, row 53 checked below would be green too.
    hmi_gui_set_line_style(c.gc(), 3, &kGreen, 7);   // the style is not used here
    hmi_gui_moveto(c.gc(), 10, 50);
    hmi_gui_lineto(c.gc(), 90, 50);
    QImage img = c.done();
    for (int y : {49, 50, 51})
        QCOMPARE(img.pixel(50, y), rgb(kGreen));
    QCOMPARE(img.pixel(50, 53), kWhite);
    // From x = 10 to 90 there are up to 81 pixels, so 80 or more means the line has no gaps.
    QCOMPARE(countInRow(img, 50, rgb(kGreen)) >= 80, true);
}

void TestGuiBridge::rectanglePolygonPixel()
{
    Canvas c;
    hmi_gui_rectangle(c.gc(), 10, 10, 30, 20, &kBlue, &kRed);
    hmi_gui_pixel(c.gc(), 5, 5, &kGreen);
    // A five-pointed star: with the odd-even rule its centre stays empty.
    int star[10];
    for (int i = 0; i < 5; ++i) {
        // Each step is 144 degrees, two fifths of a turn, so the outline skips a corner each time
        // and crosses itself. It starts at -90 degrees, which is up because y grows downwards: the
        // first corner is (70, 45).
        double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        star[2 * i] = 70 + int(std::lround(25 * std::cos(angle)));
        star[2 * i + 1] = 70 + int(std::lround(25 * std::sin(angle)));
    }
    hmi_gui_polygon(c.gc(), star, 5, &kBlue, &kGreen);
    QImage img = c.done();
    QCOMPARE(img.pixel(10, 10), rgb(kBlue));
    QCOMPARE(img.pixel(10, 15), rgb(kBlue));
    QCOMPARE(img.pixel(20, 15), rgb(kRed));
    QCOMPARE(img.pixel(35, 25), kWhite);
    QCOMPARE(img.pixel(5, 5), rgb(kGreen));
    QCOMPARE(img.pixel(70, 70), kWhite);            // inside twice: not filled
    // Seven rows below the tip at (70, 45) the outline has been crossed only once, so this part is
    // filled.
    QCOMPARE(img.pixel(70, 52), rgb(kGreen));       // in the upper point
}

void TestGuiBridge::rectangleCoversWhatThePanelCovers_data()
{
    // The QRect only carries four numbers: its width and height fields hold x2 and y2. Read them
    // with width() and height(), since right() would return x1 + x2 - 1, or 39 instead of 30 for
    // the first row.
    QTest::addColumn<QRect>("corners");   // x1, y1, x2, y2
    QTest::newRow("box") << QRect(10, 10, 30, 20);
    // The corners may come in either order, and both hosts have to agree on the result.
    QTest::newRow("corners swapped") << QRect(30, 20, 10, 10);
    // This box and the single column, row and pixel below have no interior, so they should show
    // outline only.
    QTest::newRow("two by two") << QRect(4, 5, 5, 6);
    QTest::newRow("one column") << QRect(10, 3, 10, 25);
    QTest::newRow("one row") << QRect(3, 7, 40, 7);
    QTest::newRow("one pixel") << QRect(8, 8, 8, 8);
    QTest::newRow("whole image") << QRect(0, 0, 59, 39);
    // Here the outline lies completely off the image, and only the fill is visible.
    QTest::newRow("beyond the image") << QRect(-10, -5, 70, 50);
}

// The preview's rectangle lights the very pixels the panel's does: the
// outline on both corners' rows and columns, the fill inside, nothing
// beyond.
void TestGuiBridge::rectangleCoversWhatThePanelCovers()
{
    QFETCH(QRect, corners);
    const int x1 = corners.x(), y1 = corners.y(), x2 = corners.width(), y2 = corners.height();
    Canvas c(60, 40);
    hmi_gui_rectangle(c.gc(), x1, y1, x2, y2, &kBlue, &kRed);
    const QImage preview = c.done();

    QVERIFY(zq_screen_open(60, 40));
    // The panel's screen starts white like the Canvas, otherwise every untouched pixel would count
    // as a difference.
    zq_screen_fill(0xFFFFFF);
    gui_rectangle(nullptr, x1, y1, x2, y2, &kBlue, &kRed);
    int w = 0, h = 0;
    const uint32_t *panel = zq_screen_bits(&w, &h);
    QVERIFY(panel);
    QStringList differ;
    // The panel's pixels are stored row by row, hence y * w + x. The masks drop the top byte,
    // because the preview's pixels carry alpha 255 there and only the colour matters.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((preview.pixel(x, y) & 0xFFFFFF) != (panel[y * w + x] & 0xFFFFFF))
                differ << QStringLiteral("(%1,%2)").arg(x).arg(y);
    // Closed before the check, because a failing QVERIFY2 returns at once and would leave the
    // screen open.
    zq_screen_close();
    // A failure lists at most the first twelve differing pixels.
    QVERIFY2(differ.isEmpty(), qPrintable(differ.mid(0, 12).join(QLatin1Char(' '))));
}

void TestGuiBridge::polygonCountZeroOrBelowDrawsNothing()
{
    Canvas c;
    const int pts[] = {0, 0, 50, 0, 50, 50};
    // The array does hold three valid points, so a call that ignored the count would leave a
    // visible triangle.
    hmi_gui_polygon(c.gc(), pts, 0, &kRed, &kRed);
    hmi_gui_polygon(c.gc(), pts, -3, &kRed, &kRed);
    QImage img = c.done();
    // The reference takes its size and format from the painted image, so comparing the two checks
    // every pixel at once.
    QImage white(img.size(), img.format());
    white.fill(Qt::white);
    QCOMPARE(img, white);
}

void TestGuiBridge::ellipses()
{
    Canvas c;
    hmi_gui_ellipse(c.gc(), 10, 10, 50, 30, &kBlue, &kRed);
    // The top of this ellipse is at (50, 50). A border of 5 pixels going inwards takes up rows 50
    // to 54 there, so row 52 is border and row 56 is already fill.
    hmi_gui_ellipse_ex(c.gc(), 10, 50, 90, 90, &kBlue, &kGreen, 5);
    QImage img = c.done();
    QCOMPARE(img.pixel(30, 20), rgb(kRed));
    QCOMPARE(img.pixel(11, 11), kWhite);            // corner of the box is outside
    QCOMPARE(img.pixel(10, 20), rgb(kBlue));
    QCOMPARE(img.pixel(50, 70), rgb(kGreen));
    QCOMPARE(img.pixel(50, 52), rgb(kBlue));        // the 5-pixel border reaches inwards
    QCOMPARE(img.pixel(50, 56), rgb(kGreen));
}

void TestGuiBridge::arcRunsClockwiseFromNineOClock()
{
    Canvas c;
    // Centre (50, 50), radius 40, from 0 to 90 degrees: the arc leads from (10, 50) over the upper
    // left to (50, 10).
    hmi_gui_arc(c.gc(), 50, 50, 40, 0, 90, &kRed, 3);
    QImage img = c.done();
    // Accepts a red pixel up to two pixels away in either direction, which absorbs rounding.
    // Points passed in must lie at least two pixels inside the image.
    auto near = [&](int x, int y) {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (img.pixel(x + dx, y + dy) == rgb(kRed))
                    return true;
        return false;
    };
    QVERIFY(near(10, 52));     // just below 9 o'clock is still the arc's start
    // Halfway along the arc, 40 * cos(45°) is about 28, which puts the point at (22, 22).
    QVERIFY(near(22, 22));     // upper-left
    QVERIFY(near(50, 10));     // 12 o'clock
    QVERIFY(!near(78, 22));    // upper-right
    QVERIFY(!near(22, 78));    // lower-left
    // This search covers rows 58 to 62, well below the start at row 50, so an arc running the
    // other way would be caught.
    QVERIFY(!near(10, 60));
}

void TestGuiBridge::textIgnoresLengthAndAligns()
{
    // Each call paints on a fresh canvas, so whole images can be compared and no font or ink
    // carries over.
    auto paint = [](const char *text, int length, int align) {
        Canvas c(200, 60);
        hmi_gui_text(c.gc(), 0, 0, 199, 59, text, length, &kBlack, align);
        return c.done();
    };
    // Unites the one-pixel rectangles of everything not white. An image without ink gives an empty
    // rectangle, which the first check below rules out.
    auto inkBox = [](const QImage &img) {
        QRect box;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != kWhite)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    QImage whole = paint("Hello world", 11, 0);
    QVERIFY(!inkBox(whole).isEmpty());
    QCOMPARE(paint("Hello world", 2, 0), whole);   // the whole text, not two bytes
    QCOMPARE(paint("Hello world", 11, 1), whole);  // 0 and 1 are both left
    QVERIFY(inkBox(whole).left() < 5 && inkBox(whole).top() < 20);
    QRect right = inkBox(paint("Hello world", 11, 2));
    QVERIFY(right.right() > 190);
    // Value 7 centres in both directions: the middle of the 200 by 60 canvas is about (100, 30).
    // The tolerances allow for the shape of the letters.
    QRect centred = inkBox(paint("Hello world", 11, 7));
    QVERIFY(qAbs(centred.center().x() - 100) <= 3);
    QVERIFY(qAbs(centred.center().y() - 30) <= 4);
    // Word wrap is always on: a long text breaks into several lines.
    QRect wrapped = inkBox(paint("word word word word word word word word word word word", 40, 0));
    // More than twice the height of the single line means at least three lines of text.
    QVERIFY(wrapped.height() > inkBox(whole).height() * 2);
}

void TestGuiBridge::textExFonts_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bold");
    QTest::addColumn<int>("italic");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("weight");

    // Sizes 8, 12, 16 and 24 select fixed fonts: the requested family and the bold flag are
    // ignored, and the point size can differ, as 24 giving 22 shows. Only italic is taken from the
    // caller.
    QTest::newRow("8") << 8 << 0 << 0 << "MS Serif" << 12 << int(QFont::Bold);
    QTest::newRow("12 bold asked") << 12 << 1 << 0 << "system" << 12 << int(QFont::Normal);
    QTest::newRow("16") << 16 << 0 << 1 << "system" << 15 << int(QFont::Bold);
    QTest::newRow("24") << 24 << 0 << 0 << "system" << 22 << int(QFont::Bold);
    // Any other size, as in these two rows, uses the family, size and bold flag it was given.
    QTest::newRow("10 named") << 10 << 0 << 0 << "DejaVu Sans" << 10 << int(QFont::Normal);
    QTest::newRow("14 named bold") << 14 << 1 << 1 << "DejaVu Sans" << 14 << int(QFont::Bold);
}

void TestGuiBridge::textExFonts()
{
    QFETCH(int, size);
    QFETCH(int, bold);
    QFETCH(int, italic);
    QFETCH(QString, family);
    QFETCH(int, points);
    QFETCH(int, weight);
    Canvas c(200, 60);
    QCOMPARE(hmi_gui_text_ex(c.gc(), 0, 0, 199, 59, "Text", 4, &kBlack, 0, "DejaVu Sans", bold, italic, size, ""), 0);
    // The font stays on the painter.
    QFont f = c.painter->font();
    // family() returns the name that was requested, not the font Qt found for it, so these fonts
    // need not be installed.
    QCOMPARE(f.family(), family);
    QCOMPARE(f.pointSize(), points);
    QCOMPARE(int(f.weight()), weight);
    QCOMPARE(f.italic(), italic != 0);
    c.done();
}

void TestGuiBridge::pictures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 2 x 2: key colour (green) on the left, blue on the right.
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, rgb(kGreen));
    source.setPixel(0, 1, rgb(kGreen));
    source.setPixel(1, 0, rgb(kBlue));
    source.setPixel(1, 1, rgb(kBlue));
    const QString file = dir.filePath(QStringLiteral("pic.png"));
    QVERIFY(source.save(file));
    const QByteArray name = file.toUtf8();

    void *pic = hmi_gui_loadpic(name.constData());
    QVERIFY(pic);
    Canvas c;
    // Both corners belong to the target, so 10 to 29 is 20 pixels, and each source pixel grows to
    // a 10 by 10 block.
    QCOMPARE(hmi_gui_pic(c.gc(), 10, 10, 29, 29, pic, 0, &kGreen), 1);   // 20 x 20, scaled
    QCOMPARE(hmi_gui_pic(c.gc(), 40, 10, 59, 29, pic, 1, &kGreen), 1);   // key colour masked
    // Masking with flag 1 changed the loaded picture itself. Although this call passes 0, the
    // green half stays transparent, so (72, 20) is expected white.
    QCOMPARE(hmi_gui_pic(c.gc(), 70, 10, 89, 29, pic, 0, &kGreen), 1);   // the mask stays
    QCOMPARE(hmi_gui_pic_file(c.gc(), 10, 50, 29, 69, name.constData(), 1, &kGreen), 1);
    QCOMPARE(hmi_gui_pic_file(c.gc(), 40, 50, 59, 69, "/nonexistent/none.png", 0, &kGreen), 1);
    // A failed load still returns a handle that has to be unloaded. The runtime host returns null
    // for a missing file instead.
    void *missing = hmi_gui_loadpic("/nonexistent/none.png");
    QVERIFY(missing);   // an empty picture, still a handle
    QCOMPARE(hmi_gui_pic(c.gc(), 40, 50, 59, 69, missing, 0, &kGreen), 1);
    QCOMPARE(hmi_gui_pic(c.gc(), 40, 50, 59, 69, nullptr, 0, &kGreen), 1);
    QImage img = c.done();
    // Handles are released only after the last drawing call that uses them, and null is accepted.
    hmi_gui_unloadpic(pic);
    hmi_gui_unloadpic(missing);
    hmi_gui_unloadpic(nullptr);

    QCOMPARE(img.pixel(12, 20), rgb(kGreen));
    QCOMPARE(img.pixel(27, 20), rgb(kBlue));
    // (29, 29) is the last pixel of the target and (30, 30) the first one outside it, which pins
    // the inclusive corners.
    QCOMPARE(img.pixel(29, 29), rgb(kBlue));
    QCOMPARE(img.pixel(30, 30), kWhite);
    QCOMPARE(img.pixel(42, 20), kWhite);
    QCOMPARE(img.pixel(57, 20), rgb(kBlue));
    QCOMPARE(img.pixel(72, 20), kWhite);
    QCOMPARE(img.pixel(87, 20), rgb(kBlue));
    QCOMPARE(img.pixel(12, 60), kWhite);
    QCOMPARE(img.pixel(27, 60), rgb(kBlue));
    // Three calls without a usable picture were aimed at this area: a missing file, an empty
    // handle and a null one. None may leave a mark.
    for (int x = 40; x < 60; ++x)
        QCOMPARE(img.pixel(x, 60), kWhite);
}

void TestGuiBridge::shadowButton_data()
{
    QTest::addColumn<unsigned>("width");
    // Each point is a pixel to sample on one side of the button, chosen to sit at the limit of the
    // expected shading.
    QTest::addColumn<QPoint>("left");
    QTest::addColumn<QPoint>("top");
    QTest::addColumn<QPoint>("right");
    QTest::addColumn<QPoint>("bottom");
    QTest::addColumn<QPoint>("face");

    // The edge line takes the outermost pixel, then three pixels of shading follow. On the left
    // that is x = 1 to 3, on the right 36 to 38, at the bottom y = 16 to 18, so the samples lie on
    // the innermost shaded pixels.
    QTest::newRow("width 3") << 3u << QPoint(3, 10) << QPoint(20, 3) << QPoint(36, 10) << QPoint(20, 16)
                             << QPoint(20, 10);
    // Width 0 still shades one pixel inside the edge line, so the face already begins at x = 2.
    QTest::newRow("width 0: one-pixel lines") << 0u << QPoint(1, 10) << QPoint(20, 1) << QPoint(38, 10)
                                              << QPoint(20, 18) << QPoint(2, 10);
}

void TestGuiBridge::shadowButton()
{
    QFETCH(unsigned, width);
    QFETCH(QPoint, left);
    QFETCH(QPoint, top);
    QFETCH(QPoint, right);
    QFETCH(QPoint, bottom);
    QFETCH(QPoint, face);
    // In these colour words red is the lowest byte, the reverse of QRgb, so 0x0000ff must appear
    // as qRgb(255, 0, 0). The other three are greys and would not reveal a swap.
    const unsigned edge = 0x000000, faceWord = 0x808080, light = 0xffffff, dark = 0x0000ff;   // dark: red
    Canvas c(40, 20);
    // Green is not one of the button's colours, so a sampled pixel that was never painted cannot
    // pass.
    c.image.fill(Qt::green);
    _hmi_rect_t rect = {0, 0, 39, 19};
    QCOMPARE(qt_gui_draw_shadow_button(&c.desc, &rect, edge, faceWord, light, dark, width), 0);
    QImage img = c.done();
    QCOMPARE(img.pixel(0, 10), qRgb(0, 0, 0));
    QCOMPARE(img.pixel(left), qRgb(255, 255, 255));
    QCOMPARE(img.pixel(top), qRgb(255, 255, 255));
    QCOMPARE(img.pixel(right), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(bottom), qRgb(255, 0, 0));
    QCOMPARE(img.pixel(face), qRgb(128, 128, 128));
}

void TestGuiBridge::recordsAreFilledInEveryHost()
{
    for (int host : {0, 1}) {
        guibridge_force_host(host);
        zq_trace_clear();
        _hmi_color_t c;
        // Components keep only their low byte: 0x1ff becomes 0xff, and so does -1.
        hmi_gui_set_color(&c, 0x1ff, 2, -1);
        QCOMPARE(int(c.red), 0xff);
        QCOMPARE(int(c.green), 2);
        QCOMPARE(int(c.blue), 0xff);
        _hmi_rect_t r;
        // The function returns the record it was given. Coordinates are cut to signed 16 bits, so
        // 70000 becomes 4464 while -1 is unchanged.
        QCOMPARE(hmi_gui_set_rect(&r, 70000, -1, 5, 6), &r);
        QCOMPARE(int(r.x1), 4464);
        QCOMPARE(int(r.y1), -1);
        QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);   // never forwarded
    }
}

void TestGuiBridge::runtimeHostForwardsWithRepacking()
{
    guibridge_force_host(1);
    zq_trace_clear();
    // Not a descriptor at all, only an address to recognise again. The painter host could not work
    // with it.
    int gc[2] = {0, 0};
    const int pts[] = {1, 2, 3, 4};
    QCOMPARE(hmi_gui_moveto(gc, 1, 2), 1);
    QCOMPARE(hmi_gui_lineto(gc, 3, 4), 1);
    QCOMPARE(hmi_gui_set_line_style(gc, 2, &kRed, 3), 1);
    QCOMPARE(hmi_gui_line(gc, 1, 2, 3, 4, 5, 2, &kBlue), 1);
    QCOMPARE(hmi_gui_pixel(gc, 7, 8, &kGreen), 1);
    QCOMPARE(hmi_gui_rectangle(gc, 1, 2, 3, 4, &kRed, nullptr), 1);
    QCOMPARE(hmi_gui_polygon(gc, pts, 2, &kRed, &kBlue), 1);
    QCOMPARE(hmi_gui_ellipse(gc, 1, 2, 3, 4, &kRed, &kBlue), 1);
    // The coordinates travel in a 16-bit rectangle, shown in brackets in the trace, so 70000
    // arrives as 4464. The plain ellipse above passes four separate numbers.
    QCOMPARE(hmi_gui_ellipse_ex(gc, 1, 2, 70000, 4, &kRed, &kBlue, 6), 1);
    QCOMPARE(hmi_gui_arc(gc, 50, 50, 40, 0, 90, &kRed, 2), 1);
    QCOMPARE(hmi_gui_text(gc, 0, 0, 10, 10, "abc", 3, &kRed, 7), 1);
    QCOMPARE(hmi_gui_text_ex(gc, 0, 0, 10, 10, "abc", 3, &kRed, 1, "", 1, 0, 16, "second"), 1);
    // These coordinates are narrowed to signed 16 bits too, although the trace shows no brackets:
    // 70000 becomes 4464 and 65535 becomes -1.
    QCOMPARE(hmi_gui_pic(gc, -5, 0, 70000, 65535, nullptr, 1, &kGreen), 1);
    QCOMPARE(hmi_gui_pic_file(gc, 0, 0, 70000, 10, "a.bmp", 0, &kGreen), 1);
    QCOMPARE(hmi_gui_loadpic("/nonexistent.bmp"), nullptr);
    hmi_gui_unloadpic(nullptr);
    QCOMPARE(hmi_gui_gradrectangle(gc, 0, -1, 70000, 5, &kRed, &kBlue, 34), 1);
    QCOMPARE(hmi_gui_gradtriangle(gc, 0, 0, 10, 5, &kRed, &kBlue, 2), 1);
    QCOMPARE(hmi_gui_gradellipse(gc, 0, 0, 10, 5, &kRed, &kBlue, 1), 1);

    // The entries follow the order of the calls above, so a call added there needs its line at the
    // same place here. Entries 14 and 15, loading and unloading a picture, take no context and are
    // therefore left out of the context check below. Inserting a call before them shifts those two
    // indexes.
    QCOMPARE(drawTrace(), QByteArrayList({
                              "gui_moveto(1,2)",
                              "gui_lineto(3,4)",
                              "gui_set_line_style(2,#ff0000,3)",
                              "gui_line(1,2,3,4,5,2,#0000ff)",
                              "gui_pixel(7,8,#00ff00)",
                              "gui_rectangle(1,2,3,4,#ff0000,null)",
                              "gui_polygon([(1,2),(3,4)],2,#ff0000,#0000ff)",
                              "gui_ellipse(1,2,3,4,#ff0000,#0000ff)",
                              "gui_ellipse_ex([1,2,4464,4],#ff0000,#0000ff,6)",
                              "gui_arc(50,50,40,0,90,#ff0000,2)",
                              "gui_text(0,0,10,10,\"abc\",3,#ff0000,7)",
                              "gui_text_ex(0,0,10,10,\"abc\",3,#ff0000,1,\"\",1,0,16,\"second\")",
                              "gui_pic(-5,0,4464,-1,null,1,#00ff00)",
                              "gui_pic_file(0,0,4464,10,\"a.bmp\",0,#00ff00)",
                              "gui_loadpic(\"/nonexistent.bmp\",null)",
                              "gui_unloadpic(null)",
                              "gui_gradrectangle([0,-1,4464,5],#ff0000,#0000ff,34)",
                              "gui_gradtriangle([0,0,10,5],#ff0000,#0000ff,2)",
                              "gui_gradellipse([0,0,10,5],#ff0000,#0000ff,1)",
                          }));
    // The runtime's context reaches the core untouched.
    for (int i = 0; i < zq_trace_count(ZQ_TRACE_DRAW); ++i)
        if (i != 14 && i != 15)
            QCOMPARE(zq_trace_gc(i), static_cast<const void *>(gc));
}

// Unlike a guiless main, this creates a GUI application object, which fonts and text painting
// need.
QTEST_MAIN(TestGuiBridge)
#include "tst_guibridge.moc"
