// pm_lights, the panel module of the indicator lamps: what it registers
// and exports (the octagon points among them), and that its lamps draw as
// the plug-ins'.
#include "symtest.h"

#include <QTest>

using namespace symtest;

// Holds the panel's lamps to the single plug-ins by comparing recorded draw calls, so no expected
// picture is written down here. The data slot pairs a class name with the library that draws it,
// and the drawing slot runs once for each pair. The octagon helper is called straight through its
// exported symbol and checked against fixed numbers.
class TestPmLights : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersAndExportsItsLamps()
    {
        verifyPanelModule(QStringLiteral("pm_lights"), {"light1", "light2", "light3", "light4", "light6", "light7"},
                          {"gui_light1", "gui_light2", "gui_light3", "gui_light4", "gui_light6", "gui_light7",
                           "gui_get_polygon_point", "light_init", "light2_init", "light3_init", "light4_init",
                           "light6_init", "light7_init"},
                          {"light1_init", "light5_init", "gui_light5", "light_colors"});
    }

    void octagonPoints()
    {
        QLibrary library(panelPath(QStringLiteral("pm_lights")));
        using Points = void (*)(int *, int, int, int, int, int, int);
        auto points = reinterpret_cast<Points>(library.resolve("gui_get_polygon_point"));
        QVERIFY(points);
        // The bottom edge comes before the right edge among the arguments.
        int octagon[17];
        // Eight points fill indexes 0 to 15; the -1 in the last place has to survive, which shows
        // that the call leaves the element behind the octagon alone.
        octagon[16] = -1;
        // Left 16, top 30, bottom 110, right 67, with corners cut 12 wide and 20 high: the first
        // point is at x 16 + 12 = 28 on the top edge, the second at 67 - 12 = 55, the third at y
        // 30 + 20 = 50 on the right side.
        points(octagon, 16, 30, 110, 67, 12, 20);
        QCOMPARE(QList<int>(octagon, octagon + 17),
                 (QList<int>{28, 30, 55, 30, 67, 50, 67, 90, 55, 110, 28, 110, 16, 90, 16, 50, -1}));
    }

    void lampsDrawAsThePlugins_data()
    {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<QString>("library");
        QTest::newRow("light1") << QByteArray("light1") << "wp_light1";
        QTest::newRow("light2") << QByteArray("light2") << "wp_light2";
        QTest::newRow("light3") << QByteArray("light3") << "wp_light3";
        QTest::newRow("light4") << QByteArray("light4") << "wp_light4";
        // With no light5 class, the library numbers fall one behind the class names from here on.
        QTest::newRow("light6") << QByteArray("light6") << "wp_light5";
        QTest::newRow("light7") << QByteArray("light7") << "wp_light6";
    }

    void lampsDrawAsThePlugins()
    {
        QFETCH(QByteArray, className);
        QFETCH(QString, library);
        const Props colours{{"fillcolor1", 0x000011}, {"fillcolor2", 0x002200}, {"fillcolor3", 0x330000},
                            {"fillcolor4", 0x444444}};
        for (const Props &props : {colours, Props{}}) {
            const QByteArrayList panel = drawnBy(panelPath(QStringLiteral("pm_lights")), className, {10, 20, 73, 120},
                                                 props);
            // Two empty lists would compare equal, so a lamp that draws nothing has to fail here.
            QVERIFY(panel.size() >= 2);
            QCOMPARE(panel, drawnBy(modulePath(library), className, {10, 20, 73, 120}, props));
        }
    }
};

QTEST_MAIN(TestPmLights)
#include "tst_pm_lights.moc"
