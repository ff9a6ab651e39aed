// The indicator lamps: their shapes at the sizes whose numbers are known,
// the colours of their blocks, and their previews.
#include "symtest.h"

#include <QTest>

using namespace symtest;

namespace {


// Colour words of "fillcolor1" to "fillcolor4" and their trace texts.
const Props kColours{{"fillcolor1", 0x000011}, {"fillcolor2", 0x000022}, {"fillcolor3", 0x000033},
                     {"fillcolor4", 0x000044}};
// A colour word keeps red in its low byte and color() writes that byte first, so 0x000011 becomes
// "#110000". The four words differ, so a lamp that mixes up two of its colours fails the
// comparison.
const QByteArray c1 = color(0x000011), c2 = color(0x000022), c3 = color(0x000033), c4 = color(0x000044);
const QByteArray kWhite = grey(255);

} // namespace

// The test functions rely on slots inherited from SymbolTestCase: init() turns drawing towards the
// trace before each data row and cleanup() undoes it. A slot of the same name declared here would
// run in place of the inherited one.
class TestLightSymbols : public SymbolTestCase
{
    Q_OBJECT
public:
    // The base keeps just the pointers and loads the libraries later, in initTestCase(), so the
    // names must outlive this call, as string literals do.
    TestLightSymbols()
        : SymbolTestCase({"wp_light1", "wp_light2", "wp_light3", "wp_light4", "wp_light5", "wp_light6"})
    {
    }

private slots:
    void lampShapes_data();
    void lampShapes();
    void missingColoursKeepTheLampsDefaults_data();
    void missingColoursKeepTheLampsDefaults();
    void previewsPaint_data();
    void previewsPaint();
};

void TestLightSymbols::lampShapes_data()
{
    // The values streamed into a row must match the column types in order. A bare literal would be
    // streamed as a QString, hence the QByteArray around each class name.
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<Box>("box");
    QTest::addColumn<QByteArrayList>("expected");

    // The expected list is also the drawing order, with the highlight last so that it lies on top.
    // The two c1 ellipses round off the body by centring on its edges: 0 to 40 around y = 20, and
    // 70 to 90 around y = 80.
    QTest::newRow("light1 100") << QByteArray("light1") << Box{0, 0, 100, 100}
                                << QByteArrayList{ellipse({0, 55, 100, 100}, c2, c2), rectangle({16, 20, 80, 80}, c1, c1),
                                                  ellipse({16, 0, 80, 40}, c1, c1), ellipse({16, 70, 80, 90}, c1, c1),
                                                  polygon({32, 20, 36, 30, 44, 20, 44, 10}, kWhite, kWhite)};
    // Checks rounding: a fifth of 299 is cut to 59, which puts the body's top at 59 and its right
    // and bottom edges at 299 - 59 = 240.
    QTest::newRow("light1 299") << QByteArray("light1") << Box{0, 0, 299, 299}
                                << QByteArrayList{ellipse({0, 167, 299, 299}, c2, c2),
                                                  rectangle({47, 59, 240, 240}, c1, c1),
                                                  ellipse({47, 0, 240, 118}, c1, c1),
                                                  ellipse({47, 211, 240, 269}, c1, c1),
                                                  polygon({94, 59, 105, 88, 129, 59, 129, 30}, kWhite, kWhite)};
    // dx = 0, dy = 1: the steps collapse, every call is still made.
    QTest::newRow("light1 tiny") << QByteArray("light1") << Box{3, 4, 7, 9}
                                 << QByteArrayList{ellipse({3, 7, 7, 9}, c2, c2), rectangle({3, 5, 7, 8}, c1, c1),
                                                   ellipse({3, 4, 7, 6}, c1, c1), ellipse({3, 8, 7, 8}, c1, c1),
                                                   polygon({3, 5, 3, 5, 3, 5, 3, 5}, kWhite, kWhite)};
    // The body is a trapezium here, so its two ellipses differ in width: 26 to 70 along the top
    // edge, 12 to 84 along the bottom one.
    QTest::newRow("light2 100") << QByteArray("light2") << Box{0, 0, 100, 100}
                                << QByteArrayList{ellipse({0, 64, 100, 100}, c2, c2), ellipse({12, 76, 84, 92}, c1, c1),
                                                  polygon({26, 16, 70, 16, 84, 84, 12, 84}, c1, c1),
                                                  ellipse({26, 0, 70, 32}, c1, c1),
                                                  polygon({32, 16, 35, 24, 35, 16, 41, 8}, kWhite, kWhite)};
    // The octagon's corners come from a fifth, 299 / 5 = 59, and its half, cut to 29: 29 + 59 =
    // 88, 299 - 88 = 211 and 299 - 29 = 270.
    const QByteArray bezel299 = polygon({88, 29, 211, 29, 270, 88, 270, 211, 211, 270, 88, 270, 29, 211, 29, 88}, c3, c3);
    // The lens is inset by twice the halved fifth, 2 * 29 = 58, not by the fifth itself, 59. An
    // even fifth would not show the difference.
    QTest::newRow("light3 299, odd fifth") << QByteArray("light3") << Box{0, 0, 299, 299}
                                           << QByteArrayList{gradEllipse({0, 0, 299, 299}, c2, c4, 0), bezel299,
                                                             ellipse({58, 58, 241, 241}, c1, c1)};
    // An origin other than zero and unequal sides catch a forgotten offset or swapped axes. The
    // fifths are 63 / 5 = 12 across and 100 / 5 = 20 down, so the lens starts at 10 + 12 = 22 and
    // 20 + 20 = 40.
    QTest::newRow("light3 moved")
        << QByteArray("light3") << Box{10, 20, 73, 120}
        << QByteArrayList{gradEllipse({10, 20, 73, 120}, c2, c4, 0),
                          polygon({28, 30, 55, 30, 67, 50, 67, 90, 55, 110, 28, 110, 16, 90, 16, 50}, c3, c3),
                          ellipse({22, 40, 61, 100}, c1, c1)};
    // The lens lies 20 inside the second disc, not the first: 6 + 20 = 26 and 100 - 20 = 80.
    QTest::newRow("light4 100") << QByteArray("light4") << Box{0, 0, 100, 100}
                                << QByteArrayList{gradEllipse({0, 0, 80, 80}, c2, c3, 0),
                                                  gradEllipse({6, 6, 100, 100}, c2, c3, 0),
                                                  ellipse({26, 26, 80, 80}, c1, c1),
                                                  ellipse({40, 34, 48, 41}, kWhite, kWhite)};
    // The inset is a tenth of each side, cut to whole pixels: 63 / 10 = 6 across and 100 / 10 = 10
    // down.
    QTest::newRow("light6 moved") << QByteArray("light6") << Box{10, 20, 73, 120}
                                  << QByteArrayList{rectangle({10, 20, 73, 120}, c2, c2),
                                                    gradRect({16, 30, 67, 110}, c1, c3, 35)};
    QTest::newRow("light7 100") << QByteArray("light7") << Box{0, 0, 100, 100}
                                << QByteArrayList{rectangle({0, 0, 100, 100}, c2, c2),
                                                  gradEllipse({6, 6, 89, 89}, c1, c1, 2),
                                                  gradEllipse({21, 21, 31, 30}, kWhite, kWhite, 2)};
}

void TestLightSymbols::lampShapes()
{
    QFETCH(QByteArray, className);
    QFETCH(Box, box);
    QFETCH(QByteArrayList, expected);
    // Starts at 0 because drawn() leaves it alone when the class is not found; the trace then
    // holds a "no class" line, which fails the first comparison.
    int result = 0;
    QCOMPARE(drawn(className, box, kColours, &result), expected);
    QCOMPARE(result, 1);
}

void TestLightSymbols::missingColoursKeepTheLampsDefaults_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArrayList>("expected");
    // 0x71B33C is red 60, green 179, blue 113, the same bezel colour that previewsPaint expects,
    // so runtime and preview defaults are held together.
    QTest::newRow("light3") << QByteArray("light3")
                            << QByteArrayList{gradEllipse({0, 0, 99, 99}, grey(0), kWhite, 0),
                                              polygon({28, 9, 71, 9, 90, 28, 90, 71, 71, 90, 28, 90, 9, 71, 9, 28},
                                                      color(0x71B33C), color(0x71B33C)),
                                              ellipse({18, 18, 81, 81}, color(0x0000FF), color(0x0000FF))};
    QTest::newRow("light6") << QByteArray("light6")
                            << QByteArrayList{rectangle({0, 0, 99, 99}, color(0x5BADFF), color(0x5BADFF)),
                                              gradRect({9, 9, 90, 90}, color(0xE0FFFF), color(0x0000FF), 35)};
}

void TestLightSymbols::missingColoursKeepTheLampsDefaults()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArrayList, expected);
    // With an empty property list drawn() sets no colour, so the trace shows what the class starts
    // with.
    QCOMPARE(drawn(className, {0, 0, 99, 99}, {}), expected);
}

void TestLightSymbols::previewsPaint_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<QRgb>>("colours");
    // "none" marks a point the lamp leaves unpainted, where the backdrop must still show.
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), none = qRgb(255, 0, 255);
    QTest::newRow("light1") << "wp_light1" << QList<QPoint>{{60, 50}, {5, 80}, {38, 18}, {2, 2}}
                            << QList<QRgb>{red, qRgb(60, 179, 113), white, none};
    // The base disc runs from its start colour (black) on the centre
    // column to its end colour at the rim.
    QTest::newRow("light3") << "wp_light3" << QList<QPoint>{{50, 50}, {15, 50}, {50, 2}}
                            << QList<QRgb>{red, qRgb(60, 179, 113), qRgb(0, 0, 0)};
    // At this size the inner rectangle spans 10 to 90, so these points pin the gradient's
    // direction: start colour at the right edge, end colour at the left.
    QTest::newRow("light6 (wp_light5)") << "wp_light5" << QList<QPoint>{{2, 2}, {90, 50}, {10, 50}}
                                        << QList<QRgb>{qRgb(255, 173, 91), qRgb(255, 255, 224), red};
    QTest::newRow("light7 (wp_light6)") << "wp_light6" << QList<QPoint>{{60, 60}, {26, 25}, {2, 2}}
                                        << QList<QRgb>{red, white, qRgb(150, 150, 150)};
}

void TestLightSymbols::previewsPaint()
{
    QFETCH(QString, library);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<QRgb>, colours);
    // init() has chosen the trace, which would leave the image without the lamp. This must come
    // before render(); cleanup() undoes it.
    guibridge_force_host(0);
    // 101 pixels give corners 0 to 100, so the coordinates of the "100" rows in lampShapes_data
    // show which shape a point hits.
    auto widget = create(library, QSize(101, 101));
    QVERIFY(widget);
    const QImage image = render(widget.get());
    // The lists are paired by index and must be equally long. Colours are compared exactly, so
    // points belong well inside a shape or where a gradient's colour is known.
    for (int i = 0; i < points.size(); ++i)
        QCOMPARE(QColor(image.pixel(points.at(i))), QColor(colours.at(i)));
}

QTEST_MAIN(TestLightSymbols)
#include "tst_light_symbols.moc"
