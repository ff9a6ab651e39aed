// The motor symbols: their pieces at the sizes whose numbers are known,
// the shaded bands with a tapered end, and the preview.
#include "symtest.h"

#include <QTest>

using namespace symtest;

namespace {

const QByteArray kWhite = grey(255), kBlack = grey(0);
const QByteArray kIndicator = color(0x0000FF);

} // namespace

class TestMotorSymbols : public SymbolTestCase
{
    Q_OBJECT
public:
    TestMotorSymbols()
        : SymbolTestCase({"wp_motor1", "wp_motor2"})
    {
    }

private slots:
    void motor1Pieces();
    void motor2Pieces();
    void bandTapersAtTheLeft();
    void bandTapersAtTheRight();
    void columnTapersAtTheTop();
    void bandOfNoHeightIsOneLine();
    void missingColourIsGreen();
    void previewPaints();
};

void TestMotorSymbols::motor1Pieces()
{
    int result = 0;
    const QByteArrayList lines = drawn("motor1", {0, 0, 300, 240}, {{"color", 0x0000FF}}, &result);
    QCOMPARE(result, 1);
    // Two pieces, the end cap (87 line pairs), three pieces, the foot (86
    // column pairs), then the base plate, terminal box, indicator and
    // bolts.
    QCOMPARE(lines.size(), 2 + 174 + 3 + 172 + 7);
    QCOMPARE(lines.mid(0, 2), (QByteArrayList{rectangle({29, 20, 201, 192}, kBlack, kWhite),
                                             gradRect({30, 20, 200, 192}, kWhite, kBlack, 33)}));
    QCOMPARE(lines.at(2), line(0, 106, 29, 106, kWhite));
    QCOMPARE(lines.mid(176, 3), (QByteArrayList{gradRect({201, 17, 225, 195}, kWhite, kBlack, 33),
                                               gradRect({225, 80, 300, 120}, kWhite, kBlack, 33),
                                               gradRect({60, 192, 180, 204}, kWhite, kBlack, 32)}));
    QCOMPARE(lines.at(179), line(115, 204, 115, 228, kWhite));
    QCOMPARE(lines.mid(351), (QByteArrayList{gradRect({30, 228, 200, 240}, kWhite, kBlack, 32),
                                            gradRect({75, 0, 150, 80}, kWhite, kBlack, 34),
                                            rectangle({90, 16, 135, 64}, kBlack, kIndicator),
                                            line(90, 16, 135, 16, kWhite), line(90, 16, 90, 64, kWhite),
                                            ellipse({73, 206, 94, 226}, kBlack, kWhite),
                                            ellipse({136, 206, 157, 226}, kBlack, kWhite)}));
}

void TestMotorSymbols::motor2Pieces()
{
    // At one pixel per grid unit every grid value is its pixel.
    int result = 0;
    const QByteArrayList lines = drawn("motor2", {0, 0, 250, 150}, {{"color", 0x0000FF}}, &result);
    QCOMPARE(result, 1);
    QCOMPARE(lines.size(), 5 + 134 + 1 + 98 + 4);
    QCOMPARE(lines.mid(0, 5), (QByteArrayList{gradRect({0, 49, 50, 75}, kWhite, kBlack, 33),
                                             gradRect({49, 5, 76, 121}, kWhite, kBlack, 33),
                                             gradRect({75, 15, 224, 114}, kWhite, kBlack, 33),
                                             gradRect({116, 0, 174, 41}, kWhite, kBlack, 34),
                                             gradRect({91, 112, 200, 125}, kWhite, kBlack, 32)}));
    QCOMPARE(lines.at(5), line(145, 124, 145, 137, kWhite));
    QCOMPARE(lines.at(139), gradRect({71, 136, 221, 150}, kWhite, kBlack, 32));
    QCOMPARE(lines.at(140), line(224, 64, 249, 64, kWhite));
    QCOMPARE(lines.mid(238), (QByteArrayList{line(224, 15, 224, 114, kBlack),
                                            ellipse({102, 125, 120, 135}, kBlack, kWhite),
                                            ellipse({165, 126, 183, 136}, kBlack, kWhite),
                                            rectangle({129, 8, 168, 34}, kBlack, kIndicator)}));
}

void TestMotorSymbols::bandTapersAtTheLeft()
{
    // motor1 in (0, -2)-(1000, 25) has its end cap band in (0, 0)-(99, 20):
    // half-height 10, full width up to 8 rows from the middle row 10.
    const QByteArrayList band = drawn("motor1", {0, -2, 1000, 25}, {}).mid(2, 22);
    const int greys[] = {255, 229, 204, 178, 153, 127, 102, 76, 51, 25, 0};
    for (int i = 0; i <= 8; ++i) {
        QCOMPARE(band.at(2 * i), line(0, 10 - i, 99, 10 - i, grey(greys[i])));
        QCOMPARE(band.at(2 * i + 1), line(0, 10 + i, 99, 10 + i, grey(greys[i])));
    }
    QCOMPARE(band.mid(18), (QByteArrayList{line(49, 1, 99, 1, grey(25)), line(49, 19, 99, 19, grey(25)),
                                          line(99, 0, 99, 0, kBlack), line(99, 20, 99, 20, kBlack)}));
}

void TestMotorSymbols::bandTapersAtTheRight()
{
    // motor2's end cap (224, 16)-(249, 113): half-height 48, full width up
    // to 38 rows from the middle row 64.
    const QByteArrayList band = drawn("motor2", {0, 0, 250, 150}, {}).mid(140, 98);
    QCOMPARE(band.at(0), line(224, 64, 249, 64, kWhite));
    QCOMPARE(band.at(1), line(224, 64, 249, 64, kWhite));
    QVERIFY(band.at(76).startsWith("gui_line(224,26,249,26,"));
    QVERIFY(band.at(78).startsWith("gui_line(224,25,247,25,"));   // row pair 39
    QVERIFY(band.at(79).startsWith("gui_line(224,103,247,103,"));
    QVERIFY(band.at(96).startsWith("gui_line(224,16,224,16,"));
    QVERIFY(band.at(97).startsWith("gui_line(224,112,224,112,"));
}

void TestMotorSymbols::columnTapersAtTheTop()
{
    // motor1's foot (30, 204)-(200, 228): half-width 85, full height up to
    // 68 columns from the middle column 115; the step divides by 85.
    const QByteArrayList band = drawn("motor1", {0, 0, 300, 240}, {}).mid(179, 172);
    QCOMPARE(band.at(2), line(114, 204, 114, 228, grey(252)));
    QCOMPARE(band.at(3), line(116, 204, 116, 228, grey(252)));
    QCOMPARE(band.at(136), line(47, 204, 47, 228, grey(51)));   // the last full column
    QVERIFY(band.at(138).startsWith("gui_line(46,205,46,228,"));   // column pair 69
    QVERIFY(band.at(139).startsWith("gui_line(184,205,184,228,"));
    QVERIFY(band.at(170).startsWith("gui_line(30,228,30,228,"));
    QVERIFY(band.at(171).startsWith("gui_line(200,228,200,228,"));
}

void TestMotorSymbols::bandOfNoHeightIsOneLine()
{
    // motor1 in (0, 0)-(100, 1): the end cap band (0, 0)-(9, 1) has
    // half-height 0: its middle line twice in the centre colour.
    const QByteArrayList lines = drawn("motor1", {0, 0, 100, 1}, {});
    QCOMPARE(lines.mid(2, 2), (QByteArrayList{line(0, 0, 9, 0, kWhite), line(0, 0, 9, 0, kWhite)}));
    QVERIFY(lines.at(4).startsWith("gui_gradrectangle("));
}

void TestMotorSymbols::missingColourIsGreen()
{
    for (const char *className : {"motor1", "motor2"}) {
        const QByteArrayList rectangles = only(drawn(className, {0, 0, 300, 240}, {}), "gui_rectangle(");
        QVERIFY(rectangles.last().endsWith(kBlack + "," + color(0x00FF00) + ")"));
    }
}

void TestMotorSymbols::previewPaints()
{
    guibridge_force_host(0);
    auto widget = create(QStringLiteral("wp_motor2"), QSize(251, 151));
    QVERIFY(widget);
    const QImage image = render(widget.get());
    QCOMPARE(image.pixel(150, 20), qRgb(0, 255, 0));       // indicator
    QCOMPARE(image.pixel(150, 64), qRgb(255, 255, 255));   // body, centre row
    QCOMPARE(image.pixel(200, 15), qRgb(0, 0, 0));         // body, top edge
    QCOMPARE(image.pixel(5, 5), qRgb(255, 0, 255));
}

QTEST_MAIN(TestMotorSymbols)
#include "tst_motor_symbols.moc"
