// pm_valves, the panel module of the valve symbols: what it registers and
// exports, and that its valves draw as the plug-ins'.
#include "symtest.h"

#include <QTest>

using namespace symtest;

// Checks the panel module against the separately built plug-ins, so a change to a valve's drawing
// has to reach both builds.
class TestPmValves : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersAndExportsItsValves()
    {
        // The first valve's registrar is plain valve_init; the others carry their number.
        verifyPanelModule(QStringLiteral("pm_valves"), {"valve1", "valve2", "valve3", "valve4"},
                          {"gui_valve1", "gui_valve2", "gui_valve3", "gui_valve4", "valve_init", "valve2_init",
                           "valve3_init", "valve4_init"},
                          {"valve1_draw", "draw_pieces", "valve_colors_of"});
    }

    void valvesDrawAsThePlugins()
    {
        for (const char *className : {"valve1", "valve2", "valve3", "valve4"}) {
            // Both colours set, then one colour with a direction, then nothing, which leaves the
            // valve to its defaults.
            for (const Props &props : {Props{{"openstartcolor", 0x112233}, {"openendcolor", 0x445566}},
                                       Props{{"openstartcolor", 0x112233}, {"direction", 3}}, Props{}}) {
                const Box box{-7, 13, 180, 95};
                const QByteArrayList panel = drawnBy(panelPath(QStringLiteral("pm_valves")), className, box, props);
                // Rules out an empty list first, as two drawings that both came out empty would
                // compare equal.
                QVERIFY(panel.size() == 3 || panel.size() == 6 || panel.size() == 4);
                // The plug-in's library is the class name behind wp_, such as wp_valve1.
                QCOMPARE(panel, drawnBy(modulePath(QStringLiteral("wp_") + QString::fromLatin1(className)),
                                        className, box, props));
            }
        }
    }
};

QTEST_MAIN(TestPmValves)
#include "tst_pm_valves.moc"
