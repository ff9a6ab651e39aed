/*
 * Tests the colour line through its setters, through simulated mouse events and through the pixels
 * it paints. Most geometry here follows from a width of 222 and an indicator of 22 pixels: the
 * indicator's left edge can move from 0 to 200. Setting a colour from code is silent, while
 * dragging and double-clicking emit colorChanged.
 */
#include "qtcolorline.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

class tst_GradientColorLine : public QObject
{
    Q_OBJECT
private slots:
    void setColorIgnoresAndNeverEmits();
    void normalisation();
    void dragClampsAndEmits();
    void doubleClick();
    void trackShowsComponentRange();
    void indicatorOpaqueExceptAlpha();
    void setterRefusals();
};

// grab() paints the widget into a pixmap, even if it was never shown. x and y are image pixels,
// which equal widget coordinates at a device pixel ratio of 1.
static QColor probe(QtColorLine *line, int x, int y)
{
    return line->grab().toImage().pixelColor(x, y);
}

void tst_GradientColorLine::setColorIgnoresAndNeverEmits()
{
    QtColorLine line;
    QSignalSpy spy(&line, &QtColorLine::colorChanged);
    line.setColor(QColor());
    // The invalid colour is ignored, so the initial black remains.
    QCOMPARE(line.color(), QColor(Qt::black));
    line.setColor(QColor(10, 20, 30));
    // The HSV value is the largest of the three channels, here 30.
    QCOMPARE(line.color().value(), 30);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(line.colorComponent(), QtColorLine::Value);
    QCOMPARE(line.sizeHint(), QSize(22, 22));
}

void tst_GradientColorLine::normalisation()
{
    QtColorLine line;
    line.setColorComponent(QtColorLine::Hue);
    line.setColor(QColor(128, 128, 128));
    QCOMPARE(line.color().spec(), QColor::Hsv);
    // QColor reports hue -1 for a grey. The line stores 0 instead.
    QCOMPARE(line.color().hue(), 0);
    line.setColorComponent(QtColorLine::Red);
    QCOMPARE(line.color().spec(), QColor::Rgb);
    line.setColor(QColor::fromHsv(120, 255, 255));
    QCOMPARE(line.color().spec(), QColor::Rgb);
    QCOMPARE(line.color().green(), 255);
}

void tst_GradientColorLine::dragClampsAndEmits()
{
    QtColorLine line;
    line.resize(222, 22); // track length 200 + 1
    line.setColorComponent(QtColorLine::Red);
    line.setColor(QColor(0, 50, 100));
    QSignalSpy spy(&line, &QtColorLine::colorChanged);
    // Indicator at x 0..21; grab it in its middle.
    QTest::mousePress(&line, Qt::LeftButton, {}, QPoint(11, 11));
    QTest::mouseMove(&line, QPoint(111, 11));
    QCOMPARE(spy.count(), 1);
    const QColor c = spy.last().at(0).value<QColor>();
    QCOMPARE(c.green(), 50);
    QCOMPARE(c.blue(), 100);
    // The pointer moved from 11 to 111, so the indicator moved 100 of 201 positions, which gives a
    // red of about 0.498.
    QVERIFY(qAbs(c.redF() - 100.0 / 201) < 0.01);
    // setColor during a drag is ignored.
    line.setColor(Qt::yellow);
    QCOMPARE(line.color(), c);
    QTest::mouseMove(&line, QPoint(5000, 11));
    QCOMPARE(line.color().red(), 255);
    QTest::mouseMove(&line, QPoint(-5000, 11));
    QCOMPARE(line.color().red(), 0);
    QTest::mouseRelease(&line, Qt::LeftButton, {}, QPoint(0, 11));
    const int count = spy.count();
    QTest::mouseMove(&line, QPoint(100, 11));
    // The release has ended the drag, so this move changes nothing.
    QCOMPARE(spy.count(), count);
    // A press beside the indicator does not start a drag.
    QTest::mousePress(&line, Qt::LeftButton, {}, QPoint(150, 11));
    QTest::mouseMove(&line, QPoint(160, 11));
    QCOMPARE(spy.count(), count);
}

void tst_GradientColorLine::doubleClick()
{
    QtColorLine line;
    line.resize(222, 22);
    line.setColorComponent(QtColorLine::Alpha);
    line.setColor(QColor(255, 0, 0, 255)); // indicator at the far end
    QSignalSpy spy(&line, &QtColorLine::colorChanged);
    // Full alpha puts the indicator at x 200 to 221. A double click at 210 hits it and is ignored;
    // one at 0 hits the track and sets alpha to 0.
    QTest::mouseDClick(&line, Qt::LeftButton, {}, QPoint(210, 11)); // on the indicator
    QCOMPARE(spy.count(), 0);
    QTest::mouseDClick(&line, Qt::LeftButton, {}, QPoint(0, 11));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(line.color().alpha(), 0);
}

void tst_GradientColorLine::trackShowsComponentRange()
{
    QtColorLine line;
    line.resize(222, 22);
    line.setBackgroundCheckered(false);
    line.setColorComponent(QtColorLine::Red);
    line.setColor(QColor(0, 0, 255)); // indicator at the start
    const QColor nearEnd = probe(&line, 215, 11);
    QVERIFY2(nearEnd.red() > 230 && nearEnd.blue() > 230 && nearEnd.green() < 20, qPrintable(nearEnd.name()));
    // x 120 lies a little past the middle: 120 of 222 is 0.54, a red of about 138. The tolerance
    // of 20 allows for that.
    const QColor middle = probe(&line, 120, 11);
    QVERIFY2(qAbs(middle.red() - 128) < 20, qPrintable(middle.name()));
    // Changing green rebuilds the strip.
    line.setColor(QColor(0, 255, 255));
    QVERIFY(probe(&line, 215, 11).green() > 230);
    // Flip reverses track and mapping: the indicator moves to the far end.
    line.setFlip(true);
    // Before the flip the indicator covered x 0 to 21, this point included. Now the full-red end
    // of the track shows here.
    const QColor start = probe(&line, 5, 11);
    QVERIFY2(start.red() > 230, qPrintable(start.name()));
}

void tst_GradientColorLine::indicatorOpaqueExceptAlpha()
{
    QtColorLine line;
    line.resize(222, 22);
    line.setBackgroundCheckered(true);
    line.setColorComponent(QtColorLine::Red);
    line.setColor(QColor(255, 0, 0, 0)); // translucent red, indicator at the end
    // The colour has alpha 0 but the indicator is painted solid, since red is the edited
    // component.
    QCOMPARE(probe(&line, 210, 11), QColor(255, 0, 0));
    line.setColorComponent(QtColorLine::Alpha);
    line.setColor(QColor(0, 0, 255, 0)); // indicator at the start, fully transparent
    // With alpha as the component, the checkered background shows through the indicator, so the
    // pixel is not pure blue.
    const QColor inside = probe(&line, 10, 11);
    QVERIFY2(inside != QColor(0, 0, 255), qPrintable(inside.name()));
}

void tst_GradientColorLine::setterRefusals()
{
    QtColorLine line;
    line.setIndicatorSize(0);
    // A size of 0 is refused and the default of 22 stays.
    QCOMPARE(line.indicatorSize(), 22);
    line.setIndicatorSpace(-1);
    QCOMPARE(line.indicatorSpace(), 0);
    line.setIndicatorSize(10);
    QCOMPARE(line.sizeHint(), QSize(10, 10));
    line.setOrientation(Qt::Vertical);
    // The line grows along its orientation and is fixed across it.
    QCOMPARE(line.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(line.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

QTEST_MAIN(tst_GradientColorLine)
#include "tst_gradient_colorline.moc"
