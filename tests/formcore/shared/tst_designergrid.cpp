/*
 * Checks how Grid rounds coordinates, converts itself to and from a variant map, and paints its
 * dots. Rows from the "_data" slots feed the checks for rounding and for reading maps, and QFETCH
 * picks the values up by column name. The expected numbers lean on Grid's defaults, a spacing of 5
 * on both axes with snapping and visibility on, so changing a default breaks many of them. The
 * tests share no state and can run in any order. Painting goes to an in-memory image whose pixels
 * are then read back.
 */
#include "designergrid.h"

#include <QtTest>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

using qdesigner_internal::Grid;

class tst_DesignerGrid : public QObject
{
    Q_OBJECT
private slots:
    void snapValue_data();
    void snapValue();
    void snapPointPerAxis();
    void handleAdjust_data();
    void handleAdjust();
    void variantMap();
    void fromVariantMap_data();
    void fromVariantMap();
    void paintsDots();
};

// Values go to the nearest multiple: 7 is 2 away from 5 and 3 from 10, so it becomes 5, while 8
// becomes 10. An exact tie goes to the multiple nearer zero, so 6 with spacing 4 gives 4, not 8,
// and 2 gives 0.
void tst_DesignerGrid::snapValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("snapped");
    QTest::newRow("7/5") << 7 << 5 << 5;
    QTest::newRow("8/5") << 8 << 5 << 10;
    QTest::newRow("-7/5") << -7 << 5 << -5;
    QTest::newRow("-8/5") << -8 << 5 << -10;
    QTest::newRow("0/5") << 0 << 5 << 0;
    QTest::newRow("half toward zero 6/4") << 6 << 4 << 4;
    QTest::newRow("half toward zero -6/4") << -6 << 4 << -4;
    QTest::newRow("2/4") << 2 << 4 << 0;
    QTest::newRow("spacing 0 taken as 1") << 7 << 0 << 7;
    QTest::newRow("negative spacing taken as 1") << 7 << -3 << 7;
}

void tst_DesignerGrid::snapValue()
{
    QFETCH(int, value);
    QFETCH(int, spacing);
    QFETCH(int, snapped);
    QCOMPARE(Grid().snapValue(value, spacing), snapped);
}

void tst_DesignerGrid::snapPointPerAxis()
{
    Grid g;
    g.snapX = false;
    // With snapping off, x passes through while y still rounds to 5. After the switch, spacing 4
    // takes x from 7 to 8 and y stays 7.
    QCOMPARE(g.snapPoint(QPoint(7, 7)), QPoint(7, 5));
    g.snapX = true;
    g.snapY = false;
    g.deltaX = 4;
    QCOMPARE(g.snapPoint(QPoint(7, 7)), QPoint(8, 7));
}

// Adjusted values lie one past a multiple of the spacing: 12 and 10 both give 10 + 1, and -7 gives
// -5 + 1 = -4. A value already on a multiple therefore still moves.
void tst_DesignerGrid::handleAdjust_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("adjusted");
    QTest::newRow("12") << true << 12 << 11;
    QTest::newRow("-7") << true << -7 << -4;
    QTest::newRow("10") << true << 10 << 11;
    QTest::newRow("off") << false << 12 << 12;
}

void tst_DesignerGrid::handleAdjust()
{
    QFETCH(bool, snap);
    QFETCH(int, value);
    QFETCH(int, adjusted);
    Grid g;
    g.snapX = snap;
    g.snapY = snap;
    QCOMPARE(g.widgetHandleAdjustX(value), adjusted);
    QCOMPARE(g.widgetHandleAdjustY(value), adjusted);
}

void tst_DesignerGrid::variantMap()
{
    Grid g;
    // Without an argument the map holds just the fields that differ from their defaults; true asks
    // for the full set. The keys come back alphabetically because QVariantMap is sorted.
    QVERIFY(g.toVariantMap().isEmpty());
    QCOMPARE(g.toVariantMap(true).keys(), (QStringList{ "gridDeltaX", "gridDeltaY", "gridSnapX", "gridSnapY", "gridVisible" }));
    g.deltaX = 10;
    QCOMPARE(g.toVariantMap(), (QVariantMap{ { "gridDeltaX", 10 } }));

    QVariantMap existing{ { "other", 1 }, { "gridDeltaX", 3 } };
    g.addToVariantMap(existing);
    QCOMPARE(existing, (QVariantMap{ { "other", 1 }, { "gridDeltaX", 10 } }));

    Grid back;
    QVERIFY(back.fromVariantMap(g.toVariantMap(true)));
    QCOMPARE(back, g);
    QVERIFY(back != Grid());
}

// The result follows the presence of "gridDeltaY", not whether anything was read: the text row
// changes two fields and still returns false. Spacings end up within 1 to 100, and "wide" converts
// to 0, which is then raised to 1.
void tst_DesignerGrid::fromVariantMap_data()
{
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("deltaX");
    QTest::addColumn<int>("deltaY");

    QTest::newRow("only visible") << QVariantMap{ { "gridVisible", false } } << false << false << 5 << 5;
    QTest::newRow("only deltaY") << QVariantMap{ { "gridDeltaY", 8 } } << true << true << 5 << 8;
    QTest::newRow("text values convert") << QVariantMap{ { "gridDeltaX", "12" }, { "gridVisible", "false" } } << false << false << 12 << 5;
    QTest::newRow("zero spacing raised") << QVariantMap{ { "gridDeltaX", 0 }, { "gridDeltaY", -4 } } << true << true << 1 << 1;
    QTest::newRow("junk spacing raised") << QVariantMap{ { "gridDeltaY", "wide" } } << true << true << 5 << 1;
    QTest::newRow("huge spacing lowered") << QVariantMap{ { "gridDeltaX", 100000 } } << false << true << 100 << 5;
}

void tst_DesignerGrid::fromVariantMap()
{
    QFETCH(QVariantMap, map);
    QFETCH(bool, result);
    QFETCH(bool, visible);
    QFETCH(int, deltaX);
    QFETCH(int, deltaY);
    Grid g;
    g.snapX = false; // every field starts from its default
    // Rows without "gridDeltaX" expect 5, so a 77 left over from before the call fails them.
    g.deltaX = 77;
    QCOMPARE(g.fromVariantMap(map), result);
    QCOMPARE(g.visible, visible);
    QVERIFY(g.snapX && g.snapY);
    QCOMPARE(g.deltaX, deltaX);
    QCOMPARE(g.deltaY, deltaY);
}

void tst_DesignerGrid::paintsDots()
{
    QWidget widget;
    QPalette palette;
    palette.setColor(QPalette::Dark, Qt::red);
    widget.setPalette(palette);

    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    Grid g;
    {
        // The painter has its own block so that it has finished before the pixels are read.
        QPainter p(&image);
        QPaintEvent e(QRect(3, 3, 14, 14)); // left 3 .. right 16
        g.paint(p, &widget, &e);
    }
    QList<QPoint> dots;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (image.pixelColor(x, y) == QColor(Qt::red))
                dots << QPoint(x, y);
    // Columns and rows start at the multiple at or before the rectangle.
    QList<QPoint> expected;
    // The left edge 3 goes down to 0 and the last multiple not past 16 is 15, which makes four by
    // four dots.
    for (int x = 0; x <= 15; x += 5)
        for (int y = 0; y <= 15; y += 5)
            expected << QPoint(x, y);
    // The scan runs row by row but this list was filled column by column, so it needs the same
    // order before comparing.
    std::sort(expected.begin(), expected.end(), [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    QCOMPARE(dots, expected);

    // Invisible grids and degenerate spacings draw nothing or stay finite.
    image.fill(Qt::white);
    g.visible = false;
    {
        QPainter p(&image);
        QPaintEvent e(QRect(0, 0, 20, 20));
        g.paint(p, &widget, &e);
        g.visible = true;
        g.deltaX = 0;
        g.deltaY = -1;
        QPaintEvent small(QRect(0, 0, 3, 3));
        g.paint(p, &widget, &small);
    }
    int red = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            red += image.pixelColor(x, y) == QColor(Qt::red);
    // Spacings 0 and -1 count as 1, so the 3 by 3 rectangle holds 9 dots. Had the invisible grid
    // painted at spacing 5, the count would be 24.
    QCOMPARE(red, 9);
}

QTEST_MAIN(tst_DesignerGrid)
#include "tst_designergrid.moc"
