// pm_motors, the panel module of the motor symbols: what it registers and
// exports, and its own drawing of the end caps and feet (plain gradients
// cut by white triangles in place of the tapered bands).
#include "symtest.h"

#include <QTest>

using namespace symtest;

namespace {

// Fixes the drawing of both motors call by call: each case draws one motor in a box at the origin
// and compares the whole list with literal calls. Order counts as much as the coordinates, since
// later shapes cover earlier ones. The colours and the triangle helper shorten those lists.
const QByteArray kWhite = grey(255), kBlack = grey(0), kIndicator = color(0x0000FF);

// White goes in for both colours, so the cut leaves no edge in another colour over the gradient.
QByteArray whiteTriangle(std::initializer_list<int> xy)
{
    return polygon(xy, kWhite, kWhite);
}

} // namespace

class TestPmMotors : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersAndExportsItsMotors()
    {
        // The first motor's init routine goes by motor_init, without the number that its class and
        // its drawing routine carry.
        verifyPanelModule(QStringLiteral("pm_motors"), {"motor1", "motor2"},
                          {"gui_motor1", "gui_motor2", "motor_init", "motor2_init"},
                          {"motor1_init", "grad_band_taper_left", "grad_column_taper_top", "white_triangle"});
    }

    void motor1()
    {
        // The colour set here comes back in one call only, the rectangle at (90,16).
        const QByteArrayList lines =
            drawnBy(panelPath(QStringLiteral("pm_motors")), "motor1", {0, 0, 300, 240}, {{"color", 0x0000FF}});
        // Each pair of triangles follows the gradient it trims, before the next part is drawn. The
        // cap's gradient runs from (0,20) to (29,192); the triangle (0,20), (29,20), (0,40) takes
        // its upper left corner, 20 high at the outer edge and nothing at x 29, and the second
        // does the same at the bottom.
        QCOMPARE(lines, (QByteArrayList{
                            rectangle({29, 20, 201, 192}, kBlack, kWhite),
                            gradRect({30, 20, 200, 192}, kWhite, kBlack, 33),
                            gradRect({0, 20, 29, 192}, kWhite, kBlack, 33),   // end cap
                            whiteTriangle({0, 20, 29, 20, 0, 40}),
                            whiteTriangle({0, 172, 0, 192, 29, 192}),
                            gradRect({201, 17, 225, 195}, kWhite, kBlack, 33),
                            gradRect({225, 80, 300, 120}, kWhite, kBlack, 33),
                            gradRect({60, 192, 180, 204}, kWhite, kBlack, 32),
                            gradRect({30, 204, 200, 228}, kWhite, kBlack, 32),   // foot
                            whiteTriangle({30, 204, 60, 204, 30, 228}),
                            whiteTriangle({180, 204, 200, 204, 200, 228}),
                            gradRect({30, 228, 200, 240}, kWhite, kBlack, 32),
                            ellipse({73, 206, 94, 226}, kBlack, kWhite),   // bolts before the terminal box
                            ellipse({136, 206, 157, 226}, kBlack, kWhite),
                            gradRect({75, 0, 150, 80}, kWhite, kBlack, 34),
                            rectangle({90, 16, 135, 64}, kBlack, kIndicator),
                            line(90, 16, 135, 16, kWhite),
                            line(90, 16, 90, 64, kWhite),
                        }));
    }

    void motor2()
    {
        const QByteArrayList lines =
            drawnBy(panelPath(QStringLiteral("pm_motors")), "motor2", {0, 0, 250, 150}, {});
        // Here the triangles wait until all the gradients are drawn. The line at x 224 has to come
        // after them, because the cap's triangles touch that column at y 16 and y 113. The two
        // foot cuts are not mirror images, 123 to 136 on the left and 124 to 137 on the right, so
        // one can't be derived from the other.
        QCOMPARE(lines, (QByteArrayList{
                            gradRect({0, 49, 50, 75}, kWhite, kBlack, 33),
                            gradRect({49, 5, 76, 121}, kWhite, kBlack, 33),
                            gradRect({75, 15, 224, 114}, kWhite, kBlack, 33),
                            gradRect({116, 0, 174, 41}, kWhite, kBlack, 34),
                            gradRect({91, 112, 200, 125}, kWhite, kBlack, 32),
                            gradRect({77, 125, 214, 137}, kWhite, kBlack, 32),   // foot
                            gradRect({71, 136, 221, 150}, kWhite, kBlack, 32),
                            gradRect({224, 16, 249, 113}, kWhite, kBlack, 33),   // end cap
                            whiteTriangle({77, 123, 77, 136, 92, 123}),
                            whiteTriangle({199, 124, 214, 124, 214, 137}),
                            whiteTriangle({224, 16, 250, 16, 250, 37}),
                            whiteTriangle({250, 92, 250, 113, 224, 113}),
                            line(224, 15, 224, 114, kBlack),
                            ellipse({102, 125, 120, 135}, kBlack, kWhite),
                            ellipse({165, 126, 183, 136}, kBlack, kWhite),
                            rectangle({129, 8, 168, 34}, kBlack, color(0x00FF00)),   // default green
                        }));
    }
};

QTEST_MAIN(TestPmMotors)
#include "tst_pm_motors.moc"
