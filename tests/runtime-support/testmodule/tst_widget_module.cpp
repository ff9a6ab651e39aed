// A widget plug-in with a runtime block, loaded the way the designer and
// the runtime core load it: its class registers with the runtime core and
// its callbacks are driven; its preview paints with the same routine.
#include "guibridge.h"

#include <QImage>
#include <QPluginLoader>
#include <QTest>

namespace {

// Copies the recorded lines of one log, oldest index first, so that a test can compare the whole
// list at once.
QByteArrayList trace(int log)
{
    QByteArrayList out;
    for (int i = 0; i < zq_trace_count(log); ++i) {
        char line[256];
        zq_trace_get(log, i, line, sizeof line);
        out << QByteArray(line);
    }
    return out;
}

} // namespace

class TestWidgetModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup() { guibridge_force_host(-1); }

    void moduleRegistersItsClass();
    void createNeedsABoundVariable();
    void callbacksInTheRuntime();
    void eventNamesAreWholeTexts_data();
    void eventNamesAreWholeTexts();
    void previewPaintsTheSameRoutine();
    void unloadForgetsTheClass();

private:
    // Held from initTestCase() on, so that the class stays registered for the tests between. It is
    // null again once unloadForgetsTheClass() has let go of it, which keeps cleanupTestCase() from
    // unloading twice.
    void *m_module = nullptr;
    int m_initResult = 0;
};

void TestWidgetModule::initTestCase()
{
    // The result is kept for moduleRegistersItsClass(), which expects the 1 that testbar_init()
    // returns.
    m_module = zq_module_load(TEST_MODULE, &m_initResult);
    QVERIFY2(m_module, zq_module_error());
    QVERIFY(!zq_module_load("/nonexistent/module.so", nullptr));
    QVERIFY(*zq_module_error());
}

void TestWidgetModule::cleanupTestCase()
{
    if (m_module)
        zq_module_unload(m_module);
}

void TestWidgetModule::init()
{
    // Each test starts with empty logs and one variable at 0. The class registration has to
    // outlast this reset, since the module is loaded just once, before the first test.
    zq_reset();
    zq_db_define("db.level", HMIDB_USHORT, 0);
    // With 1 the drawing calls are recorded as text in the trace; the preview test switches to 0
    // to have them painted.
    guibridge_force_host(1);
}

void TestWidgetModule::moduleRegistersItsClass()
{
    QCOMPARE(m_initResult, 1);
    const widget_class_ops *ops = zq_class_find("testbar");
    QVERIFY(ops);
    QVERIFY(ops->create && ops->draw && ops->destroy && ops->changed && ops->event);
}

void TestWidgetModule::createNeedsABoundVariable()
{
    // Taken before the widget exists, so that the last comparison covers the widget as well as its
    // private block.
    long before = zq_mem_outstanding();
    hmi_widget_t *w = zq_widget_new("testbar", "bar1", nullptr, 0, 0, 49, 9);
    QVERIFY(w);
    QCOMPARE(zq_widget_create(w), 0);   // no "varname"
    zq_widget_set_string(w, "varname", "db.nothing");
    QCOMPARE(zq_widget_create(w), 0);   // no such variable
    QCOMPARE(w->priv, nullptr);
    // A create that fails must leave nothing allocated, not even after the property was set.
    QCOMPARE(zq_mem_outstanding(), before);
    zq_widget_set_string(w, "varname", "db.level");
    QCOMPARE(zq_widget_create(w), 1);
    QVERIFY(w->priv);
    zq_widget_free(w);   // destroy releases what create kept
    QCOMPARE(zq_mem_outstanding(), before);
}

void TestWidgetModule::callbacksInTheRuntime()
{
    hmi_widget_t *w = zq_widget_new("testbar", "bar1", zq_window("main"), 10, 20, 110, 29);
    zq_widget_set_string(w, "varname", "db.level");
    zq_widget_set_ulong(w, "framecolor", 0x000000);
    // The lowest byte of the word is red and the third is blue, hence #0000ff in the trace below.
    zq_widget_set_ulong(w, "barcolor", 0xff0000);   // blue
    QCOMPARE(zq_widget_create(w), 1);
    zq_db_set_long("db.level", 30);

    QCOMPARE(zq_widget_changed(w), 1);   // never drawn
    int gc[2] = {0, 0};
    QCOMPARE(zq_widget_draw(w, gc), 1);
    // The frame is 100 wide, so 30 percent makes the bar 30 long: it runs from x 10 to x 40.
    QCOMPARE(trace(ZQ_TRACE_DRAW), QByteArrayList({"gui_rectangle(10,20,110,29,#000000,#ffffff)",
                                                   "gui_gradrectangle([10,20,40,29],#ffffff,#0000ff,38)"}));
    QCOMPARE(zq_trace_gc(0), static_cast<const void *>(gc));
    QCOMPARE(zq_widget_changed(w), 0);
    // One whole percent away from the 30 drawn above is enough to count as a change.
    zq_db_set_long("db.level", 31);
    QCOMPARE(zq_widget_changed(w), 1);

    // A click toggles the variable; the core's touch point is x << 16 | y.
    zq_trace_clear();
    // The value is 31, not 0, so the first click writes 0 and the second one 100. The point lies
    // right of the widget and still toggles it, because the callback ignores where the click fell.
    QCOMPARE(zq_widget_event(w, "click", 300, 20), 1);
    QCOMPARE(zq_db_get_long("db.level"), 0L);
    QCOMPARE(zq_widget_event(w, "click", 300, 20), 1);
    QCOMPARE(zq_db_get_long("db.level"), 100L);
    QCOMPARE(trace(ZQ_TRACE_CALL), QByteArrayList({"hmidb_set_value_by_float(db.level,0)",
                                                   "hmidb_set_value_by_float(db.level,100)"}));
    zq_widget_free(w);
}

void TestWidgetModule::eventNamesAreWholeTexts_data()
{
    QTest::addColumn<QByteArray>("name");
    // "clicked" differs from "click" at the sixth byte, where the other has its terminating null;
    // "clic" differs at the fifth.
    QTest::newRow("longer") << QByteArray("clicked");
    QTest::newRow("shorter") << QByteArray("clic");
    QTest::newRow("capital") << QByteArray("Click");
    QTest::newRow("other") << QByteArray("paintend");
}

void TestWidgetModule::eventNamesAreWholeTexts()
{
    QFETCH(QByteArray, name);
    hmi_widget_t *w = zq_widget_new("testbar", "bar1", nullptr, 0, 0, 9, 9);
    zq_widget_set_string(w, "varname", "db.level");
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(zq_widget_event(w, name.constData(), 1, 1), 0);
    QCOMPARE(zq_trace_count(ZQ_TRACE_CALL), 0);
    zq_widget_free(w);
}

void TestWidgetModule::previewPaintsTheSameRoutine()
{
    QPluginLoader loader(QStringLiteral(TEST_MODULE));
    QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(),
             QStringLiteral("com.orvane.Qt.StaVio.CustomWidget"));
    QObject *plugin = loader.instance();
    QVERIFY2(plugin, qPrintable(loader.errorString()));
    QCOMPARE(loader.instance(), plugin);   // one instance

    guibridge_force_host(0);
    QImage image;
    // The preview is called by name through the meta-object, so the test needs no header of the
    // plug-in. A width of 101 puts the corners at x 0 and 100, and 50 percent ends the bar at x
    // 50: x 30 lies inside it and x 80 beyond.
    QVERIFY(QMetaObject::invokeMethod(plugin, "preview", Q_RETURN_ARG(QImage, image), Q_ARG(int, 101),
                                      Q_ARG(int, 10), Q_ARG(int, 50)));
    QCOMPARE(image.size(), QSize(101, 10));
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);   // painted, not forwarded
    QCOMPARE(image.pixel(80, 0), qRgb(0, 0, 0));         // frame, top edge
    QCOMPARE(image.pixel(30, 0), qRgb(255, 255, 255));   // the bar's first row: start colour
    QCOMPARE(image.pixel(30, 9), qRgb(0, 0, 255));       // its last row: end colour
    QCOMPARE(image.pixel(80, 5), qRgb(255, 255, 255));   // beyond the bar: the frame's fill
}

// This has to stay the last test: it gives up the load the others depend on, and Qt Test runs the
// slots in the order they are declared.
void TestWidgetModule::unloadForgetsTheClass()
{
    void *again = zq_module_load(TEST_MODULE, nullptr);
    QVERIFY(again);
    zq_module_unload(again);   // the first load still holds the library
    zq_module_unload(m_module);
    m_module = nullptr;
    QVERIFY(!zq_class_find("testbar"));
    QVERIFY(!zq_widget_new("testbar", "bar1", nullptr, 0, 0, 9, 9));
}

QTEST_MAIN(TestWidgetModule)
#include "tst_widget_module.moc"
