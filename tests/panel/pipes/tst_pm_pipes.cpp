// pm_pipes, the panel module of the pipe symbols: what it exports and
// registers, and how its blocks draw beside those of the plug-ins.
#include "symtest.h"

#include <QTest>

#include <dlfcn.h>

using namespace symtest;

namespace {

// The trace of one draw by the module at path (loaded for the draw only).
QByteArrayList drawnBy(const QString &path, const char *className, Box box, const Props &props)
{
    void *module = zq_module_load(QFile::encodeName(path), nullptr);
    if (!module)
        return {zq_module_error()};
    const QByteArrayList lines = drawn(className, box, props);
    zq_module_unload(module);
    return lines;
}

} // namespace

class TestPmPipes : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void registersItsPipesInOrder();
    void exportsRoutinesAndRegistrars();
    void teesShadeInSinglePrecision();
    void diagonalsDrawAsThePlugins();
};

void TestPmPipes::init()
{
    zq_reset();
    zq_class_clear();
}

void TestPmPipes::cleanup()
{
    guibridge_force_host(-1);
}

void TestPmPipes::registersItsPipesInOrder()
{
    int result = 0;
    void *module = zq_module_load(QFile::encodeName(panelPath(QStringLiteral("pm_pipes"))), &result);
    QVERIFY2(module, zq_module_error());
    QCOMPARE(result, 1);
    QCOMPARE(registeredClasses(), (QStringList{"cross3", "cross5", "cross6", "cross7", "cross8"}));
    for (const char *name : {"cross3", "cross5", "cross6", "cross7", "cross8"}) {
        const widget_class_ops *ops = zq_class_find(name);
        QVERIFY(ops && ops->draw && !ops->create && !ops->destroy && !ops->changed && !ops->event);
    }
    zq_module_unload(module);
}

void TestPmPipes::exportsRoutinesAndRegistrars()
{
    void *module = dlopen(QFile::encodeName(panelPath(QStringLiteral("pm_pipes"))), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(module, dlerror());
    for (const char *symbol : {"module_init", "module_exit", "gui_cross3", "gui_cross5", "gui_cross6", "gui_cross7",
                               "gui_cross8", "cross3_init", "cross5_init", "cross6_init", "cross7_init",
                               "cross8_init"})
        QVERIFY2(dlsym(module, symbol), symbol);
    // Internal helpers stay inside.
    for (const char *symbol : {"cross_init", "gui_tee", "gui_diagonal", "cross3_draw"})
        QVERIFY2(!dlsym(module, symbol), symbol);
    dlclose(module);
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
