// Previews of the line, the rectangle and ellipse and the gradient shapes,
// painted into images; the gradient shapes also in the runtime host, where
// the kind number they pass to the drawing primitive shows in the trace.
#include "wptest.h"

#include <QTest>

using namespace wptest;

namespace {

// Expected wherever a preview paints nothing. Magenta cannot be mistaken for black, white or any
// grey of a gradient.
const QRgb kBackground = qRgb(255, 0, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// Reduces a pixel to a brightness from 0 to 255 for comparing gradient steps. Magenta comes out as
// 127, so where a pixel might be unpainted, compare it with kBackground first.
int gray(QRgb pixel)
{
    return qGray(pixel);
}

} // namespace

class TestShapes : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and each data row, also when a check has failed
    // and returned early. The host forced to 1 in gradientKindIsIndexPlusBase therefore does not
    // carry over to tests that read pixels.
    void cleanup() { guibridge_force_host(-1); }

    void lineRunsAlongADiagonal_data();
    void lineRunsAlongADiagonal();
    void wideLineIsCentredOnTheDiagonal();
    void lineStyles();

    void outlinedShapes_data();
    void outlinedShapes();
    void fillInTheEdgeColourGivesASolidShape();

    void gradientKindIsIndexPlusBase_data();
    void gradientKindIsIndexPlusBase();
    void newGradientsPaint();
    void narrowGradientsShowNothing_data();
    void narrowGradientsShowNothing();
};

void TestShapes::lineRunsAlongADiagonal_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // A corner on the other diagonal, which must stay unpainted. It catches a line drawn in the
    // wrong direction, which the two end points alone would not if both diagonals were painted.
    QTest::addColumn<QPoint>("off");
    QTest::newRow("left-top to right-bottom") << QSize(40, 30) << 0 << QPoint(0, 0) << QPoint(39, 29) << QPoint(0, 29);
    QTest::newRow("left-bottom to right-top") << QSize(40, 30) << 1 << QPoint(0, 29) << QPoint(39, 0) << QPoint(0, 0);
    // Any index other than 0 counts as the second direction.
    QTest::newRow("unknown direction") << QSize(40, 30) << 5 << QPoint(0, 29) << QPoint(39, 0) << QPoint(39, 29);
}

void TestShapes::lineRunsAlongADiagonal()
{
    QFETCH(QSize, size);
    QFETCH(int, direction);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, off);
    auto widget = create(QStringLiteral("wp_line"), size);
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("color"), QColor(255, 0, 0));
    widget->setPropertyValue(QStringLiteral("direction"), direction);
    const QImage image = render(widget.get());
    const QRgb red = qRgb(255, 0, 0);
    // Both end points are inclusive: in a widget 40 by 30 the line reaches the last column and
    // row, 39 and 29.
    QCOMPARE(image.pixel(from), red);
    QCOMPARE(image.pixel(to), red);
    QCOMPARE(image.pixel(off), kBackground);

    // One pixel high: horizontal whichever the direction.
    widget->resize(100, 1);
    // All 100 pixels are red, so the line has no gap and neither end falls short. The direction is
    // still the row's, which covers both diagonals and the unknown one.
    QCOMPARE(count(render(widget.get()), red), 100);
}

void TestShapes::wideLineIsCentredOnTheDiagonal()
{
    auto widget = create(QStringLiteral("wp_line"), QSize(40, 40));
    widget->setPropertyValue(QStringLiteral("linewidth"), 5);
    const QImage image = render(widget.get());
    QCOMPARE(image.pixel(20, 20), kBlack);
    // A pixel two steps straight down is only 2 / 1.41 = 1.4 away from the diagonal, inside the
    // half width of 2.5. Five steps are 3.5 away and outside.
    QCOMPARE(image.pixel(20, 22), kBlack);   // within half the width on either side
    QCOMPARE(image.pixel(22, 20), kBlack);
    QCOMPARE(image.pixel(20, 25), kBackground);
    QCOMPARE(image.pixel(25, 20), kBackground);
}

void TestShapes::lineStyles()
{
    // At a height of one pixel the count of black pixels is the length of line actually painted,
    // so the styles can be compared by number without fixing their exact patterns.
    auto widget = create(QStringLiteral("wp_line"), QSize(200, 1));
    const int solid = count(render(widget.get()), kBlack);
    QCOMPARE(solid, 200);
    widget->setPropertyValue(QStringLiteral("style"), 1);
    const int dotted = count(render(widget.get()), kBlack);
    widget->setPropertyValue(QStringLiteral("style"), 2);
    const int dashed = count(render(widget.get()), kBlack);
    QVERIFY(dotted > 0 && dotted < solid);
    // Dashes must cover more of the line than dots, which tells the two styles apart and would
    // fail if their indices were exchanged.
    QVERIFY(dashed > dotted && dashed < solid);
    widget->setPropertyValue(QStringLiteral("style"), 3);   // no such style: solid
    QCOMPARE(count(render(widget.get()), kBlack), solid);
}

void TestShapes::outlinedShapes_data()
{
    // A plain string literal streamed into a row is stored as a QString, which suits this column.
    // The traces of the gradient table need their explicit QByteArray for the same reason.
    QTest::addColumn<QString>("library");
    QTest::addColumn<QList<QPoint>>("edge");
    QTest::addColumn<QList<QPoint>>("fill");
    QTest::addColumn<QList<QPoint>>("outside");
    // 40 x 30: the one-pixel outline ends on the last column and row.
    QTest::newRow("rectangle") << "wp_rectangle"
                               << QList<QPoint>{{0, 0}, {39, 0}, {0, 29}, {39, 29}, {20, 0}, {20, 29}, {0, 15}, {39, 15}}
                               << QList<QPoint>{{1, 1}, {20, 15}, {38, 28}} << QList<QPoint>();
    // The edge points are the ends of the two axes. The box corners are checked as background, so
    // a shape that filled its whole box would fail; the rectangle has no such points and passes an
    // empty list.
    QTest::newRow("ellipse") << "wp_ellipse" << QList<QPoint>{{20, 0}, {20, 29}, {0, 15}, {39, 15}}
                             << QList<QPoint>{{20, 15}, {5, 15}, {20, 3}}
                             << QList<QPoint>{{0, 0}, {39, 0}, {0, 29}, {39, 29}};
}

void TestShapes::outlinedShapes()
{
    QFETCH(QString, library);
    QFETCH(QList<QPoint>, edge);
    QFETCH(QList<QPoint>, fill);
    QFETCH(QList<QPoint>, outside);
    auto widget = create(library, QSize(40, 30));
    QVERIFY(widget);
    const QImage image = render(widget.get());
    // Each failure message names the point, since the row name alone would not tell which of them
    // was wrong.
    for (const QPoint &p : edge)
        QVERIFY2(image.pixel(p) == kBlack, qPrintable(QStringLiteral("edge %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint &p : fill)
        QVERIFY2(image.pixel(p) == kWhite, qPrintable(QStringLiteral("fill %1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint &p : outside)
        QVERIFY2(image.pixel(p) == kBackground, qPrintable(QStringLiteral("outside %1,%2").arg(p.x()).arg(p.y())));
}

void TestShapes::fillInTheEdgeColourGivesASolidShape()
{
    auto widget = create(QStringLiteral("wp_rectangle"), QSize(40, 30));
    const QColor blue(0, 0, 255);
    widget->setPropertyValue(QStringLiteral("edgecolor"), blue);
    widget->setPropertyValue(QStringLiteral("fillcolor"), blue);
    // All 1200 pixels must match, so no seam may remain between outline and fill and no row or
    // column at the border may be left out.
    QCOMPARE(count(render(widget.get()), blue.rgb()), 40 * 30);
}

void TestShapes::gradientKindIsIndexPlusBase_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");
    // The last number is the kind: the index plus a base of 32 for rectangles, 1 for triangles and
    // 0 for ellipses. Index 15 of the rectangle thus gives 47. First and last index together pin
    // both ends of each range.
    QTest::newRow("rectangle, first") << "wp_gradient_rectangle" << 0
                                      << QByteArray("gui_gradrectangle([0,0,59,29],#ffffff,#000000,32)");
    QTest::newRow("rectangle, last") << "wp_gradient_rectangle" << 15
                                     << QByteArray("gui_gradrectangle([0,0,59,29],#ffffff,#000000,47)");
    QTest::newRow("triangle, first") << "wp_gradient_triangle" << 0
                                     << QByteArray("gui_gradtriangle([0,0,59,29],#ffffff,#000000,1)");
    QTest::newRow("triangle, last") << "wp_gradient_triangle" << 3
                                    << QByteArray("gui_gradtriangle([0,0,59,29],#ffffff,#000000,4)");
    QTest::newRow("ellipse, first") << "wp_gradient_ellipse" << 0
                                    << QByteArray("gui_gradellipse([0,0,59,29],#ffffff,#000000,0)");
    QTest::newRow("ellipse, last") << "wp_gradient_ellipse" << 2
                                   << QByteArray("gui_gradellipse([0,0,59,29],#ffffff,#000000,2)");
}

void TestShapes::gradientKindIsIndexPlusBase()
{
    QFETCH(QString, library);
    QFETCH(int, index);
    QFETCH(QByteArray, expected);
    auto widget = create(library, QSize(60, 30));
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("direction"), index);
    // The whole trace is compared with a single call, so only one render may come between this
    // reset and the comparison, and the host must be forced before it.
    zq_reset();
    guibridge_force_host(1);
    render(widget.get());
    QCOMPARE(trace(), QByteArrayList{expected});
}

void TestShapes::newGradientsPaint()
{
    // Rectangle: white on the vertical centre line, darker toward both sides.
    auto rectangle = create(QStringLiteral("wp_gradient_rectangle"), QSize(101, 20));
    QImage image = render(rectangle.get());
    QCOMPARE(image.pixel(50, 10), kWhite);
    QVERIFY(gray(image.pixel(0, 10)) < gray(image.pixel(25, 10)));
    QVERIFY(gray(image.pixel(25, 10)) < 255);
    QVERIFY(gray(image.pixel(100, 10)) < gray(image.pixel(75, 10)));
    // The shade depends on x alone: the top and bottom rows agree on the centre line.
    QCOMPARE(image.pixel(50, 0), image.pixel(50, 19));

    // Triangle: points up, white along its axis.
    auto triangle = create(QStringLiteral("wp_gradient_triangle"), QSize(101, 60));
    image = render(triangle.get());
    QCOMPARE(image.pixel(0, 0), kBackground);
    QCOMPARE(image.pixel(100, 0), kBackground);
    // A threshold instead of pure white leaves room for slight shading next to the axis.
    QVERIFY(gray(image.pixel(50, 40)) > 240);
    // Must precede the brightness check: an unpainted pixel counts as 127 and could pass for a
    // dark shade.
    QVERIFY(image.pixel(2, 59) != kBackground);
    QVERIFY(gray(image.pixel(2, 59)) < gray(image.pixel(50, 59)));

    // Ellipse: nothing in the corners, white at the centre.
    auto ellipse = create(QStringLiteral("wp_gradient_ellipse"), QSize(101, 60));
    image = render(ellipse.get());
    QCOMPARE(image.pixel(0, 0), kBackground);
    QCOMPARE(image.pixel(100, 59), kBackground);
    QCOMPARE(image.pixel(50, 30), kWhite);
    // Column 3 lies 47 from the centre and column 30 only 20, so the shade must darken outward.
    QVERIFY(gray(image.pixel(3, 30)) < gray(image.pixel(30, 30)));
}

void TestShapes::narrowGradientsShowNothing_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("index");
    // The row names carry the kind number, not the index: index 5 of the rectangle is 32 + 5 = 37.
    QTest::newRow("rectangle 32") << "wp_gradient_rectangle" << 0;
    QTest::newRow("rectangle 37") << "wp_gradient_rectangle" << 5;
    QTest::newRow("triangle 1") << "wp_gradient_triangle" << 0;
    QTest::newRow("triangle 2") << "wp_gradient_triangle" << 1;
    QTest::newRow("ellipse 0") << "wp_gradient_ellipse" << 0;
    QTest::newRow("ellipse 1") << "wp_gradient_ellipse" << 1;
    QTest::newRow("ellipse 2") << "wp_gradient_ellipse" << 2;
}

void TestShapes::narrowGradientsShowNothing()
{
    QFETCH(QString, library);
    QFETCH(int, index);
    // Two pixels wide is too narrow for these kinds to paint anything, so all 40 pixels must keep
    // the background.
    auto widget = create(library, QSize(2, 20));
    widget->setPropertyValue(QStringLiteral("direction"), index);
    QCOMPARE(count(render(widget.get()), kBackground), 2 * 20);
}

QTEST_MAIN(TestShapes)
#include "tst_shapes.moc"
