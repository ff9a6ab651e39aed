// pm_reactors, the panel module of the reactor symbols: what it registers
// and exports, and that its reactors draw as the plug-ins'.
#include "symtest.h"

#include <QTest>

using namespace symtest;

class TestPmReactors : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersAndExportsItsReactors()
    {
        verifyPanelModule(QStringLiteral("pm_reactors"), {"reactor3", "reactor5"},
                          {"gui_reactor3", "gui_reactor5", "reactor3_init", "reactor5_init"},
                          {"reactor_colors_of", "reactor3_draw"});
    }

    void reactorsDrawAsThePlugins_data()
    {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<Box>("box");
        QTest::addColumn<Props>("props");
        const Props colours{{"bodystartcolor", 0x123456}, {"bodyendcolor", 0x654321}, {"polygoncolor", 0x00FF00}};
        QTest::newRow("reactor3") << QByteArray("reactor3") << Box{10, 20, 109, 120} << colours;
        QTest::newRow("reactor5") << QByteArray("reactor5") << Box{0, 0, 400, 200} << colours;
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
