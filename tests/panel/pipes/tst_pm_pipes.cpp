// pm_pipes, the panel module of the pipe symbols: what it exports and
// registers, and how its blocks draw beside those of the plug-ins.
#include "symtest.h"

#include <QTest>

using namespace symtest;

class TestPmPipes : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersAndExportsItsPipes();
    void teesShadeInSinglePrecision();
    void diagonalsDrawAsThePlugins();
};

void TestPmPipes::registersAndExportsItsPipes()
{
    verifyPanelModule(QStringLiteral("pm_pipes"), {"cross3", "cross5", "cross6", "cross7", "cross8"},
                      {"gui_cross3", "gui_cross5", "gui_cross6", "gui_cross7", "gui_cross8", "cross3_init",
                       "cross5_init", "cross6_init", "cross7_init", "cross8_init"},
                      {"cross_init", "gui_tee", "gui_diagonal", "cross3_draw"});
}

void TestPmPipes::teesShadeInSinglePrecision()
{
    // Black to white over q = 25: the plug-in gives line pair 5 the grey
    // 50 (5 x 10.2 in double precision falls just short of 51), the panel
    // 51; so it goes for every pair whose exact grey is whole (10, 15, 20,
    // 25), and every other call is the same.
    const Props props{{"startcolor", 0}, {"endcolor", 0xFFFFFF}};
    const QByteArrayList panel = drawnBy(panelPath(QStringLiteral("pm_pipes")), "cross3", {0, 0, 100, 100}, props);
    const QByteArrayList plugin = drawnBy(modulePath(QStringLiteral("wp_pipe3")), "cross3", {0, 0, 100, 100}, props);
    QCOMPARE(panel.size(), 53);
    QCOMPARE(plugin.size(), 53);
    QCOMPARE(panel.first(), gradRect({0, 25, 100, 75}, grey(0), grey(255), 33));
    QCOMPARE(panel.at(11), line(45, 0, 45, 45, grey(51)));
    QCOMPARE(panel.at(12), line(55, 0, 55, 45, grey(51)));
    QCOMPARE(plugin.at(11), line(45, 0, 45, 45, grey(50)));
    QStringList differ;
    for (int i = 0; i < panel.size(); ++i)
        if (panel.at(i) != plugin.at(i))
            differ << QString::number(i);
    QCOMPARE(differ, (QStringList{"11", "12", "21", "22", "31", "32", "41", "42", "51", "52"}));
    QCOMPARE(panel.at(52), line(75, 0, 75, 25, grey(255)));
    QCOMPARE(plugin.at(52), line(75, 0, 75, 25, grey(254)));
}

void TestPmPipes::diagonalsDrawAsThePlugins()
{
    for (const char *className : {"cross7", "cross8"}) {
        const QString library = QStringLiteral("wp_pipe") + QChar(QLatin1Char(className[5]));
        for (const Props &props : {Props{{"startcolor", 0xFFFFFF}, {"endcolor", 0}, {"pipewidth", 20}},
                                   Props{{"startcolor", 0x00FF00}, {"endcolor", 0x0000FF}}}) {
            const QByteArrayList panel = drawnBy(panelPath(QStringLiteral("pm_pipes")), className, {5, 5, 105, 65}, props);
            QCOMPARE(panel.size(), 22);
            QCOMPARE(panel, drawnBy(modulePath(library), className, {5, 5, 105, 65}, props));
        }
    }
}

QTEST_MAIN(TestPmPipes)
#include "tst_pm_pipes.moc"
