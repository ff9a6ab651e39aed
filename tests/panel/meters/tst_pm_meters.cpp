// pm_meters, the circle meter and the scale on the panel: what the module
// exports and registers, the bands filled from a seed point, the dial cache
// on the panel GUI library's memory contexts, and the scale drawn as the
// plug-in draws it.
#include "metertest.h"

#include "minigui_gui.h"

#include <QTest>

#include <dlfcn.h>

using namespace metertest;

namespace {

QStringList miniguiLog()
{
    QStringList out;
    for (int i = 0; i < minigui_log_count(); ++i) {
        char line[256];
        minigui_log_get(i, line, sizeof line);
        out << QString::fromLatin1(line);
    }
    return out;
}

// The default circle meter of the designer as a runtime instance.
hmi_widget_t *defaultMeter(int drawstyle)
{
    auto widget = create(QStringLiteral("wp_circle_meter"));
    widget->setPropertyValue(QStringLiteral("drawstyle"), drawstyle);
    return instanceOf(widget.get(), "circleMeter", Box{0, 0, 200, 200});
}

} // namespace

class TestPmMeters : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void registersAndExports();
    void bandsAreFilledFromASeed();
    void dialCacheOnMemoryContexts();
    void drawsAsThePlugins_data();
    void drawsAsThePlugins();

private:
    void *m_module = nullptr;
};

void TestPmMeters::initTestCase()
{
    m_module = zq_module_load(QFile::encodeName(panelPath(QStringLiteral("pm_meters"))), nullptr);
    QVERIFY2(m_module, zq_module_error());
}

void TestPmMeters::cleanupTestCase()
{
    zq_module_unload(m_module);
}

void TestPmMeters::init()
{
    zq_reset();
    minigui_gui_reset();
    guibridge_force_host(1);
}

void TestPmMeters::cleanup()
{
    guibridge_force_host(-1);
}

void TestPmMeters::registersAndExports()
{
    zq_class_clear();
    int result = 0;
    void *again = zq_module_load(QFile::encodeName(panelPath(QStringLiteral("pm_meters"))), &result);
    QCOMPARE(result, 1);
    QCOMPARE(registeredClasses(), (QStringList{"circleMeter", "scale"}));
    const widget_class_ops *ops = zq_class_find("circleMeter");
    QVERIFY(ops->draw && ops->destroy && !ops->create && !ops->changed && !ops->event);
    for (const char *symbol : {"gui_circleMeter", "gui_circleMeterdarw", "gui_fillarc", "gui_scale", "circleMeter_init",
                               "scale_init", "meter_save_area", "meter_restore_area", "module_init", "module_exit"})
        QVERIFY2(dlsym(again, symbol), symbol);
    zq_module_unload(again);
    reinterpret_cast<int (*)()>(dlsym(m_module, "module_init"))();
}

// On the panel a band is its outline and a flood fill at a seed point on
// the band's centre line, halfway between its bounds.
void TestPmMeters::bandsAreFilledFromASeed()
{
    hmi_widget_t *w = defaultMeter(1);
    const QByteArrayList lines = drawInstance(w);
    zq_widget_free(w);
    QCOMPARE(only(lines, "gui_polygon(").size(), 1);   // the needle
    QCOMPARE(only(lines, "gui_flood_fill("),
             (QByteArrayList{"gui_flood_fill(100,7,#00ff80)", "gui_flood_fill(20,146,#ff0000)",
                             "gui_flood_fill(180,146,#ff0000)", "gui_flood_fill(20,54,#ffff00)",
                             "gui_flood_fill(180,54,#ffff00)"}));
    // No fill without an arc width.
    w = defaultMeter(1);
    zq_widget_set_ulong(w, "arcwidth", 0);
    QCOMPARE(only(drawInstance(w), "gui_flood_fill(").size(), 0);
    zq_widget_free(w);
}

void TestPmMeters::dialCacheOnMemoryContexts()
{
    hmi_widget_t *w = defaultMeter(0);
    QCOMPARE(only(drawInstance(w), "gui_arc(").size(), 10);
    QCOMPARE(miniguiLog(), (QStringList{"CreateCompatibleDCEx(201,201)", "BitBlt(screen,0,0,201,201,mem,0,0,0)"}));
    minigui_log_clear();
    const QByteArrayList second = drawInstance(w);
    QCOMPARE(second.size(), 3);
    QCOMPARE(miniguiLog(), QStringList{"BitBlt(mem,0,0,201,201,screen,0,0,0)"});
    zq_widget_free(w);
    QCOMPARE(minigui_memdc_count(), 0);

    // No memory context: drawn again the next time.
    w = defaultMeter(0);
    minigui_fail_memdc(1);
    QCOMPARE(only(drawInstance(w), "gui_arc(").size(), 10);
    QCOMPARE(w->priv, nullptr);
    QCOMPARE(only(drawInstance(w), "gui_arc(").size(), 10);
    QVERIFY(w->priv);
    zq_widget_free(w);
    QCOMPARE(minigui_memdc_count(), 0);
}

void TestPmMeters::drawsAsThePlugins_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<int>("drawstyle");
    QTest::newRow("scale") << "wp_scale_meter" << QByteArray("scale") << 0;
    // Without its dial the circle meter draws alike too.
    QTest::newRow("circle meter needle") << "wp_circle_meter" << QByteArray("circleMeter") << 2;
}

void TestPmMeters::drawsAsThePlugins()
{
    QFETCH(QString, library);
    QFETCH(QByteArray, className);
    QFETCH(int, drawstyle);
    auto widget = create(library, QSize(150, 120));
    if (className == "circleMeter")
        widget->setPropertyValue(QStringLiteral("drawstyle"), drawstyle);
    hmi_widget_t *w = instanceOf(widget.get(), className.constData(), Box{3, 4, 152, 123});
    const QByteArrayList panel = drawInstance(w);
    zq_widget_free(w);

    void *plugin = zq_module_load(QFile::encodeName(modulePath(library)), nullptr);
    QVERIFY2(plugin, zq_module_error());
    w = instanceOf(widget.get(), className.constData(), Box{3, 4, 152, 123});
    const QByteArrayList own = drawInstance(w);
    zq_widget_free(w);
    zq_module_unload(plugin);
    reinterpret_cast<int (*)()>(dlsym(m_module, "module_init"))();
    QCOMPARE(panel, own);
    QVERIFY(!panel.isEmpty());
}

QTEST_MAIN(TestPmMeters)
#include "tst_pm_meters.moc"
