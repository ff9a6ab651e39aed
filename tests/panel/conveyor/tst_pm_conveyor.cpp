// pm_conveyor, the panel module of the belt conveyor: it registers
// "transport1" from module_init alone, and fills the wheels white whatever
// the wheel colour says.
#include "symtest.h"

#include <QTest>

using namespace symtest;

class TestPmConveyor : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersTheConveyorItself()
    {
        verifyPanelModule(QStringLiteral("pm_conveyor"), {"transport1"}, {"gui_transport1"},
                          {"transport1_init", "transport1_register", "transport1_draw"});
    }

    void wheelsAreWhite()
    {
        const Props props{{"transportcolor", 0x0000FF}, {"backcolor", 0x00FF00}};
        const QByteArray red = color(0x0000FF);
        QCOMPARE(drawnBy(panelPath(QStringLiteral("pm_conveyor")), "transport1", {0, 0, 200, 100}, props),
                 (QByteArrayList{ellipse({0, 0, 40, 40}, red, grey(255)), ellipse({160, 0, 200, 40}, red, grey(255)),
                                 line(20, 0, 180, 0, red), line(20, 40, 180, 40, red)}));
        // The plug-in fills them with the wheel colour.
        QCOMPARE(drawnBy(modulePath(QStringLiteral("wp_conveyor1")), "transport1", {0, 0, 200, 100}, props).first(),
                 ellipse({0, 0, 40, 40}, red, color(0x00FF00)));
    }
};

QTEST_MAIN(TestPmConveyor)
#include "tst_pm_conveyor.moc"
