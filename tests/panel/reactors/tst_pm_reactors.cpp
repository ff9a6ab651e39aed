// pm_reactors, the panel module of the reactor symbols: what it registers
// and exports, and that its reactors draw as the plug-ins'.
#include "symtest.h"

#include <QTest>

using namespace symtest;

// Splits the reactors by how close the panel comes to the plug-ins. The first two are checked in
// two parts, a beginning of literal calls and a tail taken from the plug-in's own trace. The
// others have to match the plug-in's list from end to end, reactor4 beside the first two and the
// rest through the data table.
class TestPmReactors : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersAndExportsItsReactors()
    {
        verifyPanelModule(QStringLiteral("pm_reactors"), {"reactor1", "reactor2", "reactor3", "reactor4", "reactor5"},
                          {"gui_reactor1", "gui_reactor2", "gui_reactor3", "gui_reactor4", "gui_reactor5",
                           "reactor1_init", "reactor2_init", "reactor3_init", "reactor4_init", "reactor5_init"},
                          {"reactor_colors_of", "reactor3_draw", "gui_shade_cut_top", "gui_shade_cut_bottom"});
    }

    void headsAreCutInWhite()
    {
        // The panel shades no heads: one gradient over heads and body (or
        // the body from the top edge), the corners cut off by white
        // triangles.
        const Props props{{"bodystartcolor", 0x0000FF}, {"bodyendcolor", 0x00FF00}, {"legstartcolor", 0xFF0000},
                          {"legendcolor", 0x00FFFF},    {"feetstartcolor", 0x111111}, {"feetendcolor", 0x222222}};
        // The six colours set above all differ, so a swapped pair would show in the lists below.
        const QByteArray body1 = color(0xFF), body2 = color(0xFF00), white = color(0xFFFFFF), black = color(0);
        const QString module = panelPath(QStringLiteral("pm_reactors"));
        const QByteArrayList r1 = drawnBy(module, "reactor1", {0, 0, 100, 100}, props);
        // 15 calls: one gradient, two black lines, four white triangles, then eight for legs and
        // feet. The plug-in's side keeps its gradients and drops the first, which has to leave the
        // same eight.
        QCOMPARE(r1.size(), 1 + 2 + 4 + 8);
        // The lower triangles reach from y 53 down to 100, well past the gradient's end at 61, so
        // the legs and feet have to be drawn after them, or white could cover part of them.
        QCOMPARE(r1.mid(0, 7), (QByteArrayList{gradRect({0, 0, 100, 61}, body1, body2, 32),
                                               line(0, 6, 100, 6, black), line(0, 53, 100, 53, black),
                                               polygon({0, 0, 0, 6, 10, 0}, white, white),
                                               polygon({89, 0, 100, 0, 100, 6}, white, white),
                                               polygon({0, 53, 0, 100, 10, 100}, white, white),
                                               polygon({100, 53, 100, 100, 89, 100}, white, white)}));
        // Legs and feet as the plug-in draws them.
        QCOMPARE(r1.mid(7), only(drawnBy(modulePath(QStringLiteral("wp_reactor1")), "reactor1", {0, 0, 100, 100},
                                         props), "gui_gradrectangle").mid(1));

        const QByteArrayList r2 = drawnBy(module, "reactor2", {0, 0, 100, 100}, props);
        // 16 calls: one gradient, two triangles, seven black lines, then six that the plug-in
        // draws as well.
        QCOMPARE(r2.size(), 1 + 2 + 7 + 6);
        // The cuts come before the outline: the triangle (5,0), (23,0), (5,6) clears the left
        // corner, then the line from (23,0) to (5,6) traces its slanted edge.
        QCOMPARE(r2.mid(0, 10), (QByteArrayList{gradRect({5, 0, 94, 82}, body1, body2, 32),
                                                polygon({5, 0, 23, 0, 5, 6}, white, white),
                                                polygon({94, 0, 77, 0, 94, 6}, white, white),
                                                line(23, 0, 5, 6, black), line(23, 0, 77, 0, black),
                                                line(77, 0, 94, 6, black), line(5, 6, 22, 12, black),
                                                line(22, 12, 78, 12, black), line(94, 6, 77, 12, black),
                                                line(94, 6, 5, 6, black)}));
        // The plug-in makes 98 calls before the shared tail of six, 104 in all; a change in the
        // number of its earlier calls moves that offset.
        QCOMPARE(r2.mid(10), drawnBy(modulePath(QStringLiteral("wp_reactor2")), "reactor2", {0, 0, 100, 100}, props)
                                 .mid(98));

        // reactor4 draws as the plug-in.
        const Props r4{{"bodystartcolor", 0x123456}, {"innercirclecolor", 0x282828}, {"outcirclecolor", 0x666666}};
        // The box starts left of the origin, at x -5, so a negative coordinate is covered too.
        const QByteArrayList panel4 = drawnBy(module, "reactor4", {-5, 7, 300, 210}, r4);
        QCOMPARE(panel4.size(), 5);
        QCOMPARE(panel4, drawnBy(modulePath(QStringLiteral("wp_reactor4")), "reactor4", {-5, 7, 300, 210}, r4));
    }

    void reactorsDrawAsThePlugins_data()
    {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<Box>("box");
        QTest::addColumn<Props>("props");
        const Props colours{{"bodystartcolor", 0x123456}, {"bodyendcolor", 0x654321}, {"polygoncolor", 0x00FF00}};
        QTest::newRow("reactor3") << QByteArray("reactor3") << Box{10, 20, 109, 120} << colours;
        QTest::newRow("reactor5") << QByteArray("reactor5") << Box{0, 0, 400, 200} << colours;
        // With nothing set, the defaults of both builds have to agree.
        QTest::newRow("reactor5, defaults") << QByteArray("reactor5") << Box{0, 0, 99, 99} << Props{};
    }

    void reactorsDrawAsThePlugins()
    {
        QFETCH(QByteArray, className);
        QFETCH(Box, box);
        QFETCH(Props, props);
        const QByteArrayList panel = drawnBy(panelPath(QStringLiteral("pm_reactors")), className, box, props);
        QCOMPARE(panel.size(), 5);
        QCOMPARE(panel, drawnBy(modulePath(QStringLiteral("wp_") + QString::fromLatin1(className)), className, box,
                                props));
    }
};

QTEST_MAIN(TestPmReactors)
#include "tst_pm_reactors.moc"
