// pm_process, the panel module of the hoist (and of the guides and the
// car): what it registers and exports, and the hoist as the panel draws it.
#include "symtest.h"

#include <QTest>

using namespace symtest;

// Compares the module's three symbols with their plug-ins, mostly by recorded draw calls. A single
// drawing goes through drawnBy; turning needs the same widget drawn repeatedly, as the phase moves
// on from draw to draw, so those cases load the module and create the widget themselves. There the
// widget is freed before its module is unloaded.
class TestPmProcess : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void registersAndExportsTheHoist()
    {
        verifyPanelModule(QStringLiteral("pm_process"), {"hoisting", "guides", "usrcar1"},
                          {"gui_hoisting", "hoisting_init", "gui_guides", "guides_init", "gui_usrcar1", "hmicar_init"},
                          {"hoisting_draw", "hoisting_changed", "phase_of", "guides_draw", "usrcar1_draw", "car_phase"},
                          {"hoisting", "usrcar1"});
    }

    void guidesAndCarDrawAsThePlugins()
    {
        const Props guides{{"guidescolor", 0x00D7FF}, {"upcolor", 0x123456}, {"s_color", 0xFFFFFF},
                           {"e_color", 0x010203},     {"line_width", 3},     {"count", 4}};
        for (const Box box : {Box{10, 20, 310, 219}, Box{0, 0, 57, 31}}) {
            const QByteArrayList panel = drawnBy(panelPath(QStringLiteral("pm_process")), "guides", box, guides);
            // 32 calls in either box: the number does not depend on the size.
            QCOMPARE(panel.size(), 2 + 5 * 4 + 1 + 4 + 1 + 4);
            QCOMPARE(panel, drawnBy(modulePath(QStringLiteral("wp_guides")), "guides", box, guides));
        }
        // The car turns its blades alike on both: five draws each.
        const auto turns = [](const QString &path) {
            void *module = zq_module_load(QFile::encodeName(path), nullptr);
            // A failed load returns one line of error text, which can't pass for a drawing: the
            // caller expects 180 lines from the panel and the same list from the plug-in.
            if (!module)
                return QByteArrayList{zq_module_error()};
            hmi_widget_t *w = zq_widget_new("usrcar1", "w", nullptr, 3, 4, 203, 104);
            zq_widget_set_ulong(w, "direction", 2);
            // Cleared once, before the loop, so the trace gathers all five draws, 5 x 36 = 180
            // lines.
            zq_trace_clear();
            for (int i = 0; i < 5; ++i)
                zq_widget_draw(w, nullptr);
            const QByteArrayList lines = trace();
            zq_widget_free(w);
            zq_module_unload(module);
            return lines;
        };
        const QByteArrayList panel = turns(panelPath(QStringLiteral("pm_process")));
        QCOMPARE(panel.size(), 5 * 36);
        QCOMPARE(panel, turns(modulePath(QStringLiteral("wp_car"))));
    }

    void drumReachesTheCorner()
    {
        // The panel draws the drum in the whole box, the plug-in one pixel
        // short of the right and bottom; everything else is the same.
        const Props props{{"fancolor", 0x808080}, {"backcolor", 0x0000FF}, {"e_color", 0x00FF00}};
        const QByteArrayList panel = drawnBy(panelPath(QStringLiteral("pm_process")), "hoisting", {0, 0, 100, 100}, props);
        QByteArrayList plugin = drawnBy(modulePath(QStringLiteral("wp_hoist")), "hoisting", {0, 0, 100, 100}, props);
        QCOMPARE(panel.size(), 6);
        QCOMPARE(panel.first(), ellipse({0, 0, 100, 100}, color(0x00FF00), color(0x0000FF)));
        QCOMPARE(plugin.first(), ellipse({0, 0, 99, 99}, color(0x00FF00), color(0x0000FF)));
        QCOMPARE(panel.mid(1), plugin.mid(1));
    }

    void turnsAsThePlugin()
    {
        void *module = zq_module_load(QFile::encodeName(panelPath(QStringLiteral("pm_process"))), nullptr);
        QVERIFY2(module, zq_module_error());
        hmi_widget_t *w = zq_widget_new("hoisting", "hoist", nullptr, 0, 0, 100, 100);
        QVERIFY(w);
        zq_widget_set_ulong(w, "direction", 2);
        QCOMPARE(zq_widget_changed(w), 1);
        QByteArrayList firstBlades;
        for (int i = 0; i < 4; ++i) {
            // Cleared before each draw, so that index 2 is the third call of this draw alone.
            zq_trace_clear();
            QCOMPARE(zq_widget_draw(w, nullptr), 1);
            firstBlades << trace().at(2);
        }
        // Phases 0, 2, 1, 0.
        QCOMPARE(firstBlades.at(0), firstBlades.at(3));
        // The blade's corners lie about 45 from the centre (50,50): here (95,50) and (81,19) at 0
        // and 45 degrees, in the next draw (88,28) and (61,7) at about 30 and 75. One phase is
        // thus a turn of 30 degrees.
        QVERIFY(firstBlades.at(1).startsWith("gui_polygon([(50,50),(81,19),(95,50)]"));
        QVERIFY(firstBlades.at(2).startsWith("gui_polygon([(50,50),(61,7),(88,28)]"));
        // The answer follows the direction, not the fact that a property was just set: 2 gave 1
        // above, 0 has to give 0.
        zq_widget_set_ulong(w, "direction", 0);
        QCOMPARE(zq_widget_changed(w), 0);
        zq_widget_free(w);
        zq_module_unload(module);
    }
};

QTEST_MAIN(TestPmProcess)
#include "tst_pm_process.moc"
