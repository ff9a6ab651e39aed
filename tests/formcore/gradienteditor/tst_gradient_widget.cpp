/*
 * Tests the interactive gradient widget through its setters, through grabbed images and through
 * simulated mouse drags on its handles. Most tests take a 200 by 200 widget from makeWidget, so a
 * gradient coordinate times 200 gives the pixel: 0.25 is pixel 50. A drag is a press that grabs a
 * handle, moves that change a value and emit its signal, and a release that ends it. Signal spies
 * are created before the press, so they show which handle was grabbed as well as how often its
 * value changed.
 */
#include "qtgradientwidget.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

class tst_GradientWidget : public QObject
{
    Q_OBJECT
private slots:
    void setterTests();
    void paintsGradientAndHandles();
    void paintsRadialWithPad();
    void dragLinearStartClamped();
    void radialGrabOrder_data();
    void radialGrabOrder();
    void radiusDragLimitedAndRestored();
    void angleDragWrapsWithoutJump();
    void ringEdgesMiss_data();
    void ringEdgesMiss();
    void doubleClickGrabs();
};

// The caller owns the returned widget, and the tests put it in a QScopedPointer. The checkered
// background is switched off so that sampled pixels show the gradient and handles without a
// pattern behind them.
static QtGradientWidget *makeWidget(QGradient::Type type)
{
    auto *w = new QtGradientWidget;
    w->resize(200, 200);
    w->setBackgroundCheckered(false);
    w->setGradientType(type);
    return w;
}

void tst_GradientWidget::setterTests()
{
    QtGradientWidget w;
    w.setGradientType(QGradient::RadialGradient);
    // NoGradient is ignored, and the type set before it stays.
    w.setGradientType(QGradient::NoGradient);
    QCOMPARE(w.gradientType(), QGradient::RadialGradient);

    w.setStartLinear(QPointF(1.5, -0.2));
    // The linear start point is clamped to 0 to 1 on each axis, so (1.5, -0.2) becomes (1, 0). The
    // radial centre below is not clamped.
    QCOMPARE(w.startLinear(), QPointF(1, 0));
    w.setCentralRadial(QPointF(0.5 + 1e-13, 0.5 + 1e-13));
    QCOMPARE(w.centralRadial(), QPointF(0.5, 0.5));
    w.setCentralRadial(QPointF(1.5, -1)); // the editor may place it outside
    QCOMPARE(w.centralRadial(), QPointF(1.5, -1));
    w.setRadiusRadial(3.0);
    // The setter accepts 3.0, although dragging the radius handle stops at 2.0.
    QCOMPARE(w.radiusRadial(), 3.0);
    w.setAngleConical(400);
    // The setter keeps 400 as given. Wrapping into 0 to 360 is expected from dragging alone.
    QCOMPARE(w.angleConical(), 400.0);
    QCOMPARE(w.sizeHint(), QSize(176, 176));
    QCOMPARE(w.minimumSizeHint(), QSize(128, 128));
    QCOMPARE(w.heightForWidth(77), 77);
    QVERIFY(w.isBackgroundCheckered());
}

void tst_GradientWidget::paintsGradientAndHandles()
{
    QScopedPointer<QtGradientWidget> w(makeWidget(QGradient::LinearGradient));
    w->setStartLinear(QPointF(0, 0.5));
    w->setEndLinear(QPointF(1, 0.5));
    w->setGradientStops({ { 0.0, Qt::red }, { 1.0, Qt::blue } });
    const QImage img = w->grab().toImage();
    // Row 20 is well away from the handles at row 100. Pixel 30 lies about 15% along, giving red
    // near 216 and blue near 39, and pixel 170 mirrors that.
    const QColor left = img.pixelColor(30, 20);
    const QColor right = img.pixelColor(170, 20);
    QVERIFY2(left.red() > 180 && left.blue() < 80, qPrintable(left.name()));
    QVERIFY2(right.blue() > 180 && right.red() < 80, qPrintable(right.name()));
    // The start handle sits at (0, 100): grey over red is lighter in blue.
    const QColor handle = img.pixelColor(3, 100);
    // The gradient alone has a blue of about 4 at this pixel, so a value above 40 can come only
    // from the handle.
    QVERIFY2(handle.blue() > 40, qPrintable(handle.name()));

    // Checkered background shows through a transparent gradient.
    w->setGradientStops({ { 0.0, Qt::transparent }, { 1.0, Qt::transparent } });
    w->setBackgroundCheckered(true);
    const QImage chk = w->grab().toImage();
    QSet<QRgb> colours;
    // Samples every 10 pixels, enough to land on both white and black squares. The colours are
    // exact because the gradient adds nothing.
    for (int x = 30; x < 170; x += 10)
        colours.insert(chk.pixel(x, 60));
    QVERIFY(colours.contains(qRgb(255, 255, 255)));
    QVERIFY(colours.contains(qRgb(0, 0, 0)));
}

void tst_GradientWidget::paintsRadialWithPad()
{
    QScopedPointer<QtGradientWidget> w(makeWidget(QGradient::RadialGradient));
    w->setGradientStops({ { 0.0, Qt::red }, { 1.0, Qt::blue } });
    QImage img = w->grab().toImage();
    const QColor inner = img.pixelColor(125, 125); // off the handles, a quarter out
    // The point is about 35 pixels from the centre with a radius of 100, so roughly a third of the
    // way from red to blue.
    QVERIFY2(inner.red() > 100 && inner.blue() > 40, qPrintable(inner.name()));
    const QColor corner = img.pixelColor(190, 190); // beyond the radius: padded
    QVERIFY2(corner.blue() > 230 && corner.red() < 20, qPrintable(corner.name()));
    w->setGradientSpread(QGradient::ReflectSpread);
    img = w->grab().toImage();
    // The corner is about 1.28 radii out. Reflection folds that back to 0.72, which brings some
    // red into what was pure blue under padding.
    QVERIFY2(img.pixelColor(190, 190).red() > 40, qPrintable(img.pixelColor(190, 190).name()));
    // The radius handles: grey bands across the centre, lighter than the blue.
    QVERIFY(img.pixelColor(180, 100).green() > 40);
}

void tst_GradientWidget::dragLinearStartClamped()
{
    QScopedPointer<QtGradientWidget> w(makeWidget(QGradient::LinearGradient));
    w->setStartLinear(QPointF(0.25, 0.25));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.data()));
    QSignalSpy spy(w.data(), &QtGradientWidget::startLinearChanged);
    QSignalSpy endSpy(w.data(), &QtGradientWidget::endLinearChanged);
    // The handle centre is at (50, 50). The grab offset of (3, 2) has to be kept, so moving to
    // (103, 62) puts the centre at (100, 60), which is (0.5, 0.3).
    QTest::mousePress(w.data(), Qt::LeftButton, {}, QPoint(53, 52)); // 3,2 off centre
    QTest::mouseMove(w.data(), QPoint(103, 62));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.last().at(0).toPointF(), QPointF(0.5, 0.3));
    QTest::mouseMove(w.data(), QPoint(-50, 400));
    // Far outside the widget the point stops at the edges, here left and bottom.
    QCOMPARE(w->startLinear(), QPointF(0, 1));
    QTest::mouseRelease(w.data(), Qt::LeftButton, {}, QPoint(-50, 400));
    QTest::mouseMove(w.data(), QPoint(120, 120));
    // The move after the release must not count, so the two moves made during the drag are all
    // there is. The end handle never moved.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(endSpy.count(), 0);
    // A right press grabs nothing.
    QTest::mousePress(w.data(), Qt::RightButton, {}, QPoint(200, 200));
    QTest::mouseMove(w.data(), QPoint(150, 150));
    QCOMPARE(endSpy.count(), 0);
}

void tst_GradientWidget::radialGrabOrder_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<bool>("focal");
    // Focal point and centre start on the same spot, so the distance of the press decides. With a
    // handle size of 20, 5 pixels is within a third (6.67) and grabs the focal point, while 8 is
    // beyond that but within half (10) and grabs the centre.
    QTest::newRow("within a third") << 5 << true;
    QTest::newRow("between third and half") << 8 << false;
}

void tst_GradientWidget::radialGrabOrder()
{
    QFETCH(int, dx);
    QFETCH(bool, focal);
    QScopedPointer<QtGradientWidget> w(makeWidget(QGradient::RadialGradient));
    QSignalSpy focalSpy(w.data(), &QtGradientWidget::focalRadialChanged);
    QSignalSpy centreSpy(w.data(), &QtGradientWidget::centralRadialChanged);
    QTest::mousePress(w.data(), Qt::LeftButton, {}, QPoint(100 + dx, 100));
    QTest::mouseMove(w.data(), QPoint(120 + dx, 100));
    QTest::mouseRelease(w.data(), Qt::LeftButton, {}, QPoint(120 + dx, 100));
    QCOMPARE(focalSpy.count(), focal ? 1 : 0);
    QCOMPARE(centreSpy.count(), focal ? 0 : 1);
    // The drag is 20 pixels whatever dx is, which is 0.1, so the grabbed point ends at 0.6.
    QCOMPARE((focal ? w->focalRadial() : w->centralRadial()), QPointF(0.6, 0.5));
}

void tst_GradientWidget::radiusDragLimitedAndRestored()
{
    QScopedPointer<QtGradientWidget> w(makeWidget(QGradient::RadialGradient));
    QSignalSpy spy(w.data(), &QtGradientWidget::radiusRadialChanged);
    // Press on the radius handle at the circle's right edge (0.5 + 0.5 = x 200).
    QTest::mousePress(w.data(), Qt::LeftButton, {}, QPoint(190, 100));
    QTest::mouseMove(w.data(), QPoint(5000, 100));
    // The pointer is 4900 pixels from the centre, or 24.5 units, and the radius is held at 2.
    QCOMPARE(w->radiusRadial(), 2.0);
    QTest::mouseMove(w.data(), QPoint(102, 100)); // back onto the centre
    // Near the centre the radius returns to the 0.5 it had before the drag instead of shrinking
    // towards zero.
    QCOMPARE(w->radiusRadial(), 0.5);
    QTest::mouseRelease(w.data(), Qt::LeftButton, {}, QPoint(102, 100));
    QVERIFY(spy.count() >= 2);
    QCOMPARE(spy.last().at(0).toReal(), 0.5);
}

void tst_GradientWidget::angleDragWrapsWithoutJump()
{
    QScopedPointer<QtGradientWidget> w(makeWidget(QGradient::ConicalGradient));
    QSignalSpy spy(w.data(), &QtGradientWidget::angleConicalChanged);
    // The middle of the angle ring: half the widget size less a third of the 20 pixel handle,
    // about 93.3.
    const qreal radius = 100 - 20.0 / 3;
    QTest::mousePress(w.data(), Qt::LeftButton, {}, QPoint(100 + int(radius), 100));
    qreal previous = 0;
    // 72 steps of 10 degrees make two full turns, so the angle crosses zero more than once. The
    // moves run at a distance of 80, inside the ring, which shows that a grab continues off the
    // ring.
    for (int step = 1; step <= 72; ++step) {
        const qreal a = qDegreesToRadians(-step * 10.0); // clockwise on screen
        QTest::mouseMove(w.data(), QPoint(100 + qRound(80 * std::cos(a)), 100 - qRound(80 * std::sin(a))));
        const qreal angle = w->angleConical();
        QVERIFY2(angle >= 0 && angle < 360, qPrintable(QString::number(angle)));
        qreal delta = qAbs(angle - previous);
        // Takes the shorter way round the circle. Going from 0 to 350 counts as 10 degrees, not
        // 350. The limit of 15 leaves room for rounding to whole pixels.
        delta = qMin(delta, 360 - delta);
        QVERIFY2(delta < 15, qPrintable(QString::number(delta)));
        previous = angle;
    }
    QTest::mouseRelease(w.data(), Qt::LeftButton, {}, QPoint(180, 100));
    QVERIFY(spy.count() > 60);
    // The emitted values must stay in range too, not just what the getter returns.
    for (const QList<QVariant> &args : std::as_const(spy))
        QVERIFY(args.at(0).toReal() >= 0 && args.at(0).toReal() < 360);
}

void tst_GradientWidget::ringEdgesMiss_data()
{
    QTest::addColumn<qreal>("distance");
    QTest::addColumn<bool>("hit");
    const qreal radius = 100 - 20.0 / 3; // half the size minus a third of the handle
    // The ring reaches a third of the handle to either side of its middle, from about 86.67 to
    // 100. The rows lie 0.05 pixels on each side of both edges.
    const qreal inner = radius - 20.0 / 3;
    const qreal outer = radius + 20.0 / 3;
    QTest::newRow("inside inner edge") << inner - 0.05 << false;
    QTest::newRow("just past inner edge") << inner + 0.05 << true;
    QTest::newRow("just inside outer edge") << outer - 0.05 << true;
    QTest::newRow("outside outer edge") << outer + 0.05 << false;
    QTest::newRow("on ring") << radius << true;
}

void tst_GradientWidget::ringEdgesMiss()
{
    QFETCH(qreal, distance);
    QFETCH(bool, hit);
    QScopedPointer<QtGradientWidget> w(makeWidget(QGradient::ConicalGradient));
    w->resize(200, 200);
    QSignalSpy spy(w.data(), &QtGradientWidget::angleConicalChanged);
    // The events are built by hand because the edges need fractions of a pixel, which the QPoint
    // taken by QTest::mousePress cannot hold. Sending directly also delivers the press at 100.05,
    // just above the widget's top edge.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100 - distance),
                      w->mapToGlobal(QPointF(100, 100 - distance)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w.data(), &press);
    // Moves from above the centre to its left, a quarter turn, so a grabbed ring is sure to report
    // a new angle.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 100), w->mapToGlobal(QPointF(10, 100)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.data(), &move);
    QCOMPARE(spy.count() > 0, hit);
}

void tst_GradientWidget::doubleClickGrabs()
{
    QScopedPointer<QtGradientWidget> w(makeWidget(QGradient::LinearGradient));
    QSignalSpy spy(w.data(), &QtGradientWidget::startLinearChanged);
    QTest::mouseDClick(w.data(), Qt::LeftButton, {}, QPoint(2, 2));
    // mouseDClick ends with a release; grab again through the double click alone
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.data(), &dbl);
    // The start handle was grabbed 2 pixels off on both axes, so moving 50 pixels right gives
    // exactly (0.25, 0). The single signal shows that the clicks alone changed nothing.
    QTest::mouseMove(w.data(), QPoint(52, 2));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(w->startLinear(), QPointF(0.25, 0));
}

// Creates the QApplication that widgets need and runs the slots of the class.
QTEST_MAIN(tst_GradientWidget)
#include "tst_gradient_widget.moc"
