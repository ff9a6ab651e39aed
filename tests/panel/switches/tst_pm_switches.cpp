// pm_switches as the panel runtime loads it: its exports, the classes its
// module_init registers, and the runtime blocks it carries, which must draw
// and toggle as the switch plug-ins built from the same sources do, but for
// the panel's own labels and bevel.
#include "switchtest.h"

#include <QTest>

#include <dlfcn.h>

using namespace wptest;
using namespace switchtest;

namespace {

// The build's output folder comes from the PF_BIN_DIR environment variable, which must be set for
// the run; the module is looked for below it, in panel.
QByteArray panelModulePath()
{
    return QFile::encodeName(QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) +
                             QStringLiteral("/panel/pm_switches.so"));
}

using Registrar = int (*)(void);

// dlsym knows no types, so the cast is right only for exports that take nothing and return int. A
// missing name gives null, so a caller that can't be sure of the export has to check before
// calling.
Registrar registrarOf(void *module, const char *name)
{
    return reinterpret_cast<Registrar>(dlsym(module, name));
}

// Members 1 to 4 have one registrar between them, so 3 gives "switch_init" while 5 gives
// "switch5_init".
QByteArray panelRegistrar(int member)
{
    return member <= 4 ? QByteArray("switch_init") : "switch" + QByteArray::number(member) + "_init";
}

// The trace is cleared first, so the list holds the calls of this one draw and can be compared
// whole.
QByteArrayList drawOnce(hmi_widget_t *w)
{
    zq_trace_clear();
    if (zq_widget_draw(w, nullptr) != 1)
        return {"draw failed"};
    return trace();
}

} // namespace

// Both builds of the switches stay loaded for the whole run: the panel module and the 19 plug-ins.
// Each test registers the classes it needs through a module's own registrar, after init() has
// reset the runtime, and compares what the runtime then traced or stored.
class TestPanelSwitches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void moduleInitRegistersEveryClassInOrder();
    void exportsTheRoutinesAndRegistrars();
    void firstFourShareTheirCallbacks();
    void drawsAsThePlugins_data();
    void drawsAsThePlugins();
    void clickTogglesTheVariable_data();
    void clickTogglesTheVariable();

private:
    void *m_panel = nullptr;
    // Filled in member order from 1, so the handle of member n stands at index n - 1.
    QList<void *> m_plugins;
};

void TestPanelSwitches::initTestCase()
{
    zq_reset();
    // Starts at 0, so the comparison with 1 below passes only if the load itself reported success.
    int result = 0;
    m_panel = zq_module_load(panelModulePath().constData(), &result);
    QVERIFY2(m_panel, zq_module_error());
    QCOMPARE(result, 1);
    for (int n = 1; n <= 19; ++n) {
        void *module = zq_module_load(QFile::encodeName(modulePath(library(n))), nullptr);
        QVERIFY2(module, zq_module_error());
        m_plugins << module;
    }
}

// Also runs when initTestCase() stopped half way, so the list may be short and m_panel null.
void TestPanelSwitches::cleanupTestCase()
{
    for (void *module : m_plugins)
        zq_module_unload(module);
    if (m_panel)
        zq_module_unload(m_panel);
}

// Runs before each data row as well as each plain test, so no row may count on what an earlier one
// registered or traced.
void TestPanelSwitches::init()
{
    zq_reset();
    guibridge_force_host(1);
}

void TestPanelSwitches::cleanup()
{
    guibridge_force_host(-1);
}

// Calls module_init by hand and compares the traced calls as a whole list, so a class that is
// missing, registered twice or out of order fails, as does any other traced call.
void TestPanelSwitches::moduleInitRegistersEveryClassInOrder()
{
    auto init = registrarOf(m_panel, "module_init");
    QVERIFY(init);
    QCOMPARE(init(), 1);
    QByteArrayList expected;
    for (int n = 1; n <= 19; ++n)
        expected << "hmi_register_widget_class(" + className(n) + ")";
    QCOMPARE(trace(ZQ_TRACE_CALL), expected);
    for (int n = 1; n <= 19; ++n)
        QVERIFY(zq_class_find(className(n).constData()));
}

void TestPanelSwitches::exportsTheRoutinesAndRegistrars()
{
    QByteArrayList names{"module_init", "module_exit", "switch_init", "gui_get_triangle_point"};
    // Numbered registrars begin at 5, since switch_init stands for the first four.
    for (int n = 5; n <= 19; ++n)
        names << "switch" + QByteArray::number(n) + "_init";
    for (int n = 1; n <= 19; ++n)
        names << "gui_switch" + QByteArray::number(n);
    for (int n = 1; n <= 4; ++n)
        names << "gui_get_polygon_point" + QByteArray::number(n);
    for (int n = 5; n <= 9; ++n)
        names << "gui_get_triangle_point" + QByteArray::number(n);
    for (const QByteArray &name : names)
        QVERIFY2(dlsym(m_panel, name.constData()), name.constData());
    // A panel module is no designer plug-in, and keeps its frame to itself.
    for (const char *name : {"qt_plugin_instance", "switch1_init", "switch_create", "switch_state"})
        QVERIFY2(!dlsym(m_panel, name), name);

    // The bevel quads of a rectangle meet in mitred corners.
    using Quad = void (*)(int *, int, int, int, int);
    // Four x, y pairs. For the rectangle 0, 0 to 99, 49 and a bevel of 6, the outer corners stay
    // at 99, 49 and 0, 49, and the inner ones move in by 6 on both axes: 99 - 6 = 93, 49 - 6 = 43
    // and 0 + 6 = 6.
    int points[8];
    reinterpret_cast<Quad>(dlsym(m_panel, "gui_get_polygon_point4"))(points, 0, 99, 49, 6);
    QCOMPARE(QList<int>(points, points + 8), (QList<int>{99, 49, 93, 43, 6, 43, 0, 49}));
}

// One call of switch_init must register four separate tables that hold the same create, changed
// and event pointers; only draw sets the later three apart from the first.
void TestPanelSwitches::firstFourShareTheirCallbacks()
{
    QCOMPARE(registrarOf(m_panel, "switch_init")(), 1);
    const widget_class_ops *first = zq_class_find("Switch1");
    QVERIFY(first);
    for (int n = 2; n <= 4; ++n) {
        const widget_class_ops *ops = zq_class_find(className(n).constData());
        QVERIFY(ops && ops != first);
        QVERIFY(ops->create == first->create);
        QVERIFY(ops->changed == first->changed);
        QVERIFY(ops->event == first->event);
        QVERIFY(ops->draw != first->draw);
        QVERIFY(!ops->destroy);
    }
}

void TestPanelSwitches::drawsAsThePlugins_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<int>("state");
    for (int n = 1; n <= 19; ++n)
        for (int state : {0, 1, 2})
            QTest::addRow("Switch%d state %d", n, state) << n << state;
}

void TestPanelSwitches::drawsAsThePlugins()
{
    QFETCH(int, member);
    QFETCH(int, state);
    auto widget = create(library(member));
    QVERIFY(widget);
    const QByteArray cls = className(member);

    // One instance on the plug-in's class, one on the panel module's.
    QVERIFY(registrarOf(m_plugins.at(member - 1), "module_init")());
    // Both modules register under the same class name, so this instance has to be made before the
    // panel's registrar runs on the next line; made later, both would come from the same
    // registration and the comparison would show nothing.
    hmi_widget_t *plugin = instanceLike(widget.get(), cls.constData(), 0, 0, 200, 300);
    QVERIFY(registrarOf(m_panel, panelRegistrar(member).constData())());
    hmi_widget_t *panel = instanceLike(widget.get(), cls.constData(), 0, 0, 200, 300);
    QVERIFY(plugin && panel);
    zq_widget_set_ulong(plugin, "direction", static_cast<uint32_t>(state));
    zq_widget_set_ulong(panel, "direction", static_cast<uint32_t>(state));
    QCOMPARE(zq_widget_create(plugin), 1);
    QCOMPARE(zq_widget_create(panel), 1);

    QByteArrayList expected = drawOnce(plugin);
    // Only state 2, neither off nor on, may draw nothing; the panel must then draw nothing too.
    QVERIFY(!expected.isEmpty() || state == 2);
    if (member == 17) {
        // The panel's bevel lacks the black right and bottom lines.
        QVERIFY(expected.removeOne(line(200, 0, 200, 300, 2, 0x000000)));
        QVERIFY(expected.removeOne(line(0, 300, 200, 300, 2, 0x000000)));
    }
    if (member == 18 || member == 19) {
        // Each label is one GBK character, two bytes long: open and close.
        for (QByteArray &l : expected) {
            // The number after the text is its length in bytes, so it stays 2 for ON but drops
            // from 3 to 2 for OFF.
            l.replace("\"ON\",2", "\"\xBF\xAA\",2");
            l.replace("\"OFF\",3", "\"\xB9\xD8\",2");
        }
    }
    QCOMPARE(drawOnce(panel), expected);
    zq_widget_free(plugin);
    zq_widget_free(panel);
}

void TestPanelSwitches::clickTogglesTheVariable_data()
{
    QTest::addColumn<int>("member");
    for (int n = 1; n <= 19; ++n)
        QTest::newRow(className(n).constData()) << n;
}

void TestPanelSwitches::clickTogglesTheVariable()
{
    QFETCH(int, member);
    QVERIFY(registrarOf(m_panel, panelRegistrar(member).constData())());
    auto widget = create(library(member));
    QVERIFY(widget);
    zq_db_define("plant.valve", HMIDB_USHORT, 0);
    // 256 is not zero, but its low byte is. The click must store 1, so a switch that took every
    // non-zero value as on would store 0 and fail.
    zq_db_set_long("plant.valve", 256);
    hmi_widget_t *w = instanceLike(widget.get(), className(member).constData(), 0, 0, 99, 99);
    zq_widget_set_string(w, "varname", "plant.valve");
    QCOMPARE(zq_widget_create(w), 1);
    drawOnce(w);
    QCOMPARE(zq_widget_event(w, "click", 1, 1), 1);
    if (member == 8 || member == 9) {
        // The pictures bind nothing.
        QCOMPARE(zq_db_get_long("plant.valve"), 256L);
        QCOMPARE(zq_widget_changed(w), 1);
    } else {
        QCOMPARE(zq_db_get_long("plant.valve"), 1L);
        // The click leaves a change pending until the next draw; after that draw the same question
        // must give 0.
        QCOMPARE(zq_widget_changed(w), 1);
        drawOnce(w);
        QCOMPARE(zq_widget_changed(w), 0);
        QCOMPARE(zq_widget_event(w, "buttonup", 1, 1), 0);
    }
    zq_widget_free(w);
}

QTEST_MAIN(TestPanelSwitches)
#include "tst_pm_switches.moc"
