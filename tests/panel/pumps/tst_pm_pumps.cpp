// pm_pumps, the panel module of the pump symbols: what it registers and
// exports, and that its pumps draw as the plug-ins'.
#include "symtest.h"

#include <QTest>

using namespace symtest;

// Draws each pump with the panel module and with its plug-in, once with two colours set and once
// on the defaults, and compares the recorded calls in order.
class TestPmPumps : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersAndExportsItsPumps()
    {
        verifyPanelModule(QStringLiteral("pm_pumps"), {"pump1", "pump2", "pump3", "pump4"},
                          {"gui_pump1", "gui_pump2", "gui_pump3", "gui_pump4", "pump1_init", "pump2_init",
                           "pump3_init", "pump4_init"},
                          {"draw_pump", "pump_colors_of"});
    }

    void pumpsDrawAsThePlugins()
    {
        for (const char *className : {"pump1", "pump2", "pump3", "pump4"}) {
            for (const Props &props : {Props{{"opencolor", 0x00FF00}, {"fullcolor", 0x800000}}, Props{}}) {
                const Box box{5, 6, 150, 131};
                const QByteArrayList panel = drawnBy(panelPath(QStringLiteral("pm_pumps")), className, box, props);
                // Ten calls for each pump, with or without colours; two empty lists would
                // otherwise compare equal.
                QCOMPARE(panel.size(), 10);
                // The plug-in's name is the class name behind wp_, so pump3 comes from wp_pump3.
                QCOMPARE(panel, drawnBy(modulePath(QStringLiteral("wp_") + QString::fromLatin1(className)),
                                        className, box, props));
            }
        }
    }
};

QTEST_MAIN(TestPmPumps)
#include "tst_pm_pumps.moc"
