// pm_flowpipes, the panel module of the line flow pipes: what it registers
// and exports, and that its pipes move as the plug-ins' do.
#include "symtest.h"

#include <QTest>

using namespace symtest;

namespace {

// The traces of `draws` draws of one instance by the module at path, and
// the counter the instance ends with.
QByteArrayList series(const QString &path, const char *className, Box box, const Props &props, int draws,
                      int *counter)
{
    void *module = zq_module_load(QFile::encodeName(path), nullptr);
    // A failed load comes back as a single line holding the error and leaves the counter
    // untouched, so the caller's comparison shows the reason.
    if (!module)
        return {zq_module_error()};
    hmi_widget_t *w = zq_widget_new(className, "w", nullptr, box.x1, box.y1, box.x2, box.y2);
    for (const auto &p : props)
        zq_widget_set_ulong(w, p.first.constData(), p.second);
    // Cleared after the widget is created and its properties are set, so that the trace holds the
    // draws alone.
    zq_trace_clear();
    for (int i = 0; i < draws; ++i)
        zq_widget_draw(w, nullptr);
    // Trace and counter are both taken while the widget exists. Its priv field holds a plain
    // integer here, not an address.
    const QByteArrayList lines = trace();
    *counter = int(reinterpret_cast<intptr_t>(w->priv));
    // The widget goes before the module that supplies its class. Unloading then makes room for the
    // other library, which provides the same class name.
    zq_widget_free(w);
    zq_module_unload(module);
    return lines;
}

} // namespace

class TestPmFlowPipes : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersAndExportsItsPipes()
    {
        verifyPanelModule(QStringLiteral("pm_flowpipes"), {"lineflowpipe1", "lineflowpipe2"},
                          {"gui_lineflowpipe1", "gui_lineflowpipe2"},
                          {"lineflowpipe1_init", "lineflowpipe2_init", "lineflowpipe_step", "flow_pipe"},
                          {"lineflowpipe1", "lineflowpipe2"});
    }

    void pipesMoveAsThePlugins_data()
    {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<Box>("box");
        QTest::addColumn<Props>("props");
        const Props flowing{{"startcolor", 0x102030}, {"endcolor", 0x405060}, {"objectcolor", 0x0000FF},
                            {"pipewidth", 17},        {"speed", 9},          {"flowdirection", 1},
                            {"flowstate", 1}};
        QTest::newRow("horizontal") << QByteArray("lineflowpipe1") << Box{3, 5, 250, 30} << flowing;
        QTest::newRow("vertical") << QByteArray("lineflowpipe2") << Box{5, 3, 30, 250} << flowing;
        QTest::newRow("vertical upward")
            << QByteArray("lineflowpipe2") << Box{0, 0, 19, 99} << Props{{"pipewidth", 20}, {"speed", 7}};
        // No property is set at all, so both libraries have to agree on what they do with absent
        // values.
        QTest::newRow("defaults missing") << QByteArray("lineflowpipe1") << Box{0, 0, 99, 19} << Props{};
    }

    void pipesMoveAsThePlugins()
    {
        QFETCH(QByteArray, className);
        QFETCH(Box, box);
        QFETCH(Props, props);
        const QString library = className == "lineflowpipe1" ? QStringLiteral("wp_flow_pipe1")
                                                             : QStringLiteral("wp_flow_pipe2");
        // Different starting values, so two runs that never set their counter can't compare equal.
        int panelCounter = -1, pluginCounter = -2;
        const QByteArrayList panel = series(panelPath(QStringLiteral("pm_flowpipes")), className.constData(), box,
                                            props, 12, &panelCounter);
        // Twelve draws must leave at least twelve lines. This rules out a match of two empty
        // traces, and the single error line of a failed load.
        QVERIFY(panel.size() >= 12);
        QCOMPARE(panel, series(modulePath(library), className.constData(), box, props, 12, &pluginCounter));
        // Equal traces could still hide a different state after the last draw, so the final
        // counters are compared too.
        QCOMPARE(panelCounter, pluginCounter);
    }
};

QTEST_MAIN(TestPmFlowPipes)
#include "tst_pm_flowpipes.moc"
