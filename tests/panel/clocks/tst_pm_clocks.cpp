// pm_clocks, the clocks on the panel: what the module exports and
// registers, the segment point routines and the digit unit it exports, and
// the clocks drawn as the plug-ins draw them.
#include "metertest.h"

#include "clock2_runtime.h"

#include <QTest>

#include <dlfcn.h>

using namespace metertest;

// One handle to the panel module stays open for the whole run, and the tests fetch its routines
// from that handle with dlsym, so the pointers hold until cleanupTestCase. The class registry is
// shared between the tests. One test clears it and another loads a plug-in that has the same class
// names, so both end by calling module_init to put the panel clocks back. Drawing is compared as a
// list of traced strokes, against fixed lines or against the plug-in's own strokes.
class TestPmClocks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_module = zq_module_load(QFile::encodeName(panelPath(QStringLiteral("pm_clocks"))), nullptr);
        QVERIFY2(m_module, zq_module_error());
    }
    void cleanupTestCase() { zq_module_unload(m_module); }
    void init()
    {
        // Qt Test calls this before each data row too, so the analog and digital rows both start
        // from a reset runtime.
        zq_reset();
        guibridge_force_host(1);
    }
    void cleanup() { guibridge_force_host(-1); }
    void registersTheClocksOnly();
    void segmentPoints_data();
    void segmentPoints();
    void digitUnitReadsTheClockRecord();
    void clocksDrawAsThePlugins_data();
    void clocksDrawAsThePlugins();

private:
    void *m_module = nullptr;
};

void TestPmClocks::registersTheClocksOnly()
{
    // With the registry emptied first, the list below shows just what the second load registers.
    zq_class_clear();
    int result = 0;
    void *again = zq_module_load(QFile::encodeName(panelPath(QStringLiteral("pm_clocks"))), &result);
    QCOMPARE(result, 1);
    // The analog clock first; no digit LED.
    QCOMPARE(registeredClasses(), (QStringList{"clock1", "clock2"}));
    for (const char *name : {"clock1", "clock2"}) {
        const widget_class_ops *ops = zq_class_find(name);
        QVERIFY(ops->draw && ops->changed && !ops->create && !ops->destroy && !ops->event);
    }
    for (const char *symbol : {"gui_clock1", "gui_clock2", "clock2_init", "gui_digitledunit", "gui_cross",
                               "gui_get_polygon_point1", "gui_get_polygon_point7"})
        QVERIFY2(dlsym(again, symbol), symbol);
    // dlsym on a handle also searches the library's dependencies, so these names must be absent
    // there as well.
    for (const char *hidden : {"clock1_init", "digitled_init", "gui_digitled"})
        QVERIFY2(!dlsym(again, hidden), hidden);
    zq_module_unload(again);
    // The first handle still keeps the module loaded, so its entry point can be called again after
    // the unload.
    reinterpret_cast<int (*)()>(dlsym(m_module, "module_init"))();
}

void TestPmClocks::segmentPoints_data()
{
    QTest::addColumn<int>("routine");
    QTest::addColumn<QList<int>>("points");
    // The box (10, 20)-(40, 80), width 4: half 30, middle row 50.
    QTest::newRow("F") << 1 << QList<int>{10, 22, 14, 26, 14, 45, 10, 49};
    // The outer edge is inset by 2 at both ends, 12 to 38; the inner edge lies one width further
    // in, 16 to 34 on row 20 + 4.
    QTest::newRow("A") << 2 << QList<int>{12, 20, 16, 24, 34, 24, 38, 20};
    QTest::newRow("B") << 3 << QList<int>{40, 22, 40, 49, 36, 45, 36, 26};
    // The lower uprights start at 51 and the upper ones end at 49, which leaves row 50 to G.
    QTest::newRow("C") << 4 << QList<int>{40, 51, 40, 78, 36, 74, 36, 55};
    QTest::newRow("D") << 5 << QList<int>{12, 80, 16, 76, 34, 76, 38, 80};
    QTest::newRow("E") << 6 << QList<int>{10, 51, 10, 78, 14, 74, 14, 55};
    // G has six corners: tips on row 50, and edges half a width away on rows 48 and 52.
    QTest::newRow("G") << 7 << QList<int>{12, 50, 14, 48, 36, 48, 38, 50, 36, 52, 14, 52};
}

void TestPmClocks::segmentPoints()
{
    QFETCH(int, routine);
    QFETCH(QList<int>, points);
    const QByteArray name = "gui_get_polygon_point" + QByteArray::number(routine);
    auto fn = reinterpret_cast<void (*)(int *, int, int, int, int, int)>(dlsym(m_module, name.constData()));
    QVERIFY(fn);
    // Twelve ints hold G's six corners; the other routines are compared on their first eight.
    int out[12] = {};
    fn(out, 10, 20, 40, 80, 4);
    QCOMPARE(QList<int>(out, out + points.size()), points);
}

void TestPmClocks::digitUnitReadsTheClockRecord()
{
    auto unit = reinterpret_cast<void (*)(void *, uint32_t, uint32_t, const clock2_info_t *)>(
        dlsym(m_module, "gui_digitledunit"));
    QVERIFY(unit);
    clock2_info_t info{};
    info.seg.width = 2;
    // Colours follow the routine order, so index 0 is F, index 1 is A and index 6 is G.
    for (int i = 0; i < 7; ++i)
        info.seg.color[i] = uint32_t(i + 1);
    zq_trace_clear();
    unit(zq_gc(), hmi_corner(10, 20), hmi_corner(40, 80), &info);
    const QByteArrayList lines = trace();
    // Two strokes of each outer segment, then G: rows 50 -/+ 0 and 1.
    QCOMPARE(lines.size(), 6 * 2 + 2 * 2);
    QCOMPARE(lines.first(), line(10, 22, 10, 49, color(1)));
    QCOMPARE(lines.at(1), line(12, 20, 38, 20, color(2)));
    // The inner pair is one column shorter at each end, 13 to 37 instead of 12 to 38.
    QCOMPARE(lines.mid(12), (QByteArrayList{line(12, 50, 38, 50, color(7)), line(12, 50, 38, 50, color(7)),
                                            line(13, 49, 37, 49, color(7)), line(13, 51, 37, 51, color(7))}));
}

void TestPmClocks::clocksDrawAsThePlugins_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QByteArray>("className");
    QTest::newRow("analog") << "wp_clock1" << QByteArray("clock1");
    QTest::newRow("digital") << "wp_clock2" << QByteArray("clock2");
}

void TestPmClocks::clocksDrawAsThePlugins()
{
    QFETCH(QString, library);
    QFETCH(QByteArray, className);
    for (const char *item : {"system.Hour", "system.Minute", "system.Second"})
        zq_db_define(item, HMIDB_UCHAR, 0);
    // A fixed time makes the two drawings comparable.
    zq_db_set_long("system.Hour", 10);
    zq_db_set_long("system.Minute", 42);
    zq_db_set_long("system.Second", 17);
    auto widget = create(library, QSize(160, 90));
    hmi_widget_t *w = instanceOf(widget.get(), className.constData(), Box{2, 3, 161, 92});
    const QByteArrayList panel = drawInstance(w);
    // The clock reports a change even though the time items have not moved since it was drawn.
    QCOMPARE(zq_widget_changed(w), 1);
    zq_widget_free(w);

    void *plugin = zq_module_load(QFile::encodeName(modulePath(library)), nullptr);
    QVERIFY2(plugin, zq_module_error());
    // The instance is made anew after the plug-in is loaded, from the same widget and box, so that
    // only the drawing code differs.
    w = instanceOf(widget.get(), className.constData(), Box{2, 3, 161, 92});
    const QByteArrayList own = drawInstance(w);
    zq_widget_free(w);
    zq_module_unload(plugin);
    reinterpret_cast<int (*)()>(dlsym(m_module, "module_init"))();
    QCOMPARE(panel, own);
}

QTEST_MAIN(TestPmClocks)
#include "tst_pm_clocks.moc"
