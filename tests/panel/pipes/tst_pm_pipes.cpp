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
    void elbowAndJunctionsRoundInSinglePrecision();
};

void TestPmPipes::registersAndExportsItsPipes()
{
    verifyPanelModule(QStringLiteral("pm_pipes"),
                      {"cross", "cross2", "cross3", "cross4", "cross5", "cross6", "cross7", "cross8"},
                      {"gui_cross", "gui_cross2", "gui_cross3", "gui_cross4", "gui_cross5", "gui_cross6", "gui_cross7",
                       "gui_cross8", "cross2_init", "cross3_init", "cross4_init", "cross5_init", "cross6_init",
                       "cross7_init", "cross8_init"},
                      {"cross_init", "gui_tee", "gui_diagonal", "cross3_draw", "cross_draw"});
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

void TestPmPipes::elbowAndJunctionsRoundInSinglePrecision()
{
    const QString module = panelPath(QStringLiteral("pm_pipes"));
    const Props whiteToBlack{{"startcolor", 0xFFFFFF}, {"endcolor", 0}};

    // Where every step is exact both builds draw alike.
    const Props elbow = whiteToBlack + Props{{"direction", 97}, {"pipewidth", 20}};
    const QByteArrayList exact = drawnBy(module, "cross", {0, 0, 99, 59}, elbow);
    QCOMPARE(exact.size(), 44);
    QCOMPARE(exact, drawnBy(modulePath(QStringLiteral("wp_pipe1")), "cross", {0, 0, 99, 59}, elbow));
    QCOMPARE(drawnBy(module, "cross2", {0, 0, 40, 40}, whiteToBlack),
             drawnBy(modulePath(QStringLiteral("wp_pipe2")), "cross2", {0, 0, 40, 40}, whiteToBlack));

    // The slope 40 / 30 times 30 rounds to 40 in single precision: the
    // panel's row 30 reaches x 59, the plug-in's stops at 58.
    const Props wide = whiteToBlack + Props{{"direction", 96}, {"pipewidth", 40}};
    QCOMPARE(drawnBy(module, "cross", {0, 0, 99, 29}, wide).at(30), line(0, 30, 59, 30, grey(0)));
    QCOMPARE(drawnBy(modulePath(QStringLiteral("wp_pipe1")), "cross", {0, 0, 99, 29}, wide).at(30),
             line(0, 30, 58, 30, grey(0)));

    // 255 / 9: the third and sixth pairs are 170 and 85 on the panel, 169
    // and 84 in the plug-in.
    const QByteArrayList panel = drawnBy(module, "cross4", {0, 0, 59, 39}, whiteToBlack);
    const QByteArrayList plugin = drawnBy(modulePath(QStringLiteral("wp_pipe4")), "cross4", {0, 0, 59, 39}, whiteToBlack);
    QCOMPARE(panel.size(), 21);
    QCOMPARE(panel.at(7), line(16, 39, 16, 22, grey(170)));
    QCOMPARE(plugin.at(7), line(16, 39, 16, 22, grey(169)));
    QStringList differ;
    for (int i = 0; i < panel.size(); ++i)
        if (panel.at(i) != plugin.at(i))
            differ << QString::number(i);
    QCOMPARE(differ, (QStringList{"7", "8", "13", "14"}));
}

QTEST_MAIN(TestPmPipes)
#include "tst_pm_pipes.moc"
