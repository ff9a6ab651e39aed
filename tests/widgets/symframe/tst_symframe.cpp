// The frame of the symbol widgets: geometry and shading helpers of the
// runtime blocks, their property access, the primitives of the two builds,
// the registration of panel modules, and the design-time base widget and
// preview painter.
#include "symframe.h"
#include "symplugin.h"
#include "symwidget.h"

#include <QImage>
#include <QXmlStreamWriter>
#include <QTest>

// Tests the helpers on which the symbols are built, without loading a symbol library. The shared
// drawing probe is linked in twice under two names, once for each build, and both must leave the
// same lines in the draw trace of the runtime core. The arithmetic helpers are checked with
// hand-worked numbers, above all where truncation, 16-bit wrapping or float precision decides the
// result. ProbeWidget stands for a symbol on the design-time side and records what its preview
// painter offers while it paints. The host choice and the trace are shared by the whole process,
// so tests that change them put them in order themselves.
extern "C" void symframe_probe_plugin(void *gc);
extern "C" void symframe_probe_panel(void *gc);

namespace {

// Copies the trace out line by line, so the result outlives a later clearing of the trace. One
// buffer serves all lines, as QByteArray takes its own copy; a line has to fit into 256 bytes.
QByteArrayList drawTrace()
{
    QByteArrayList out;
    for (int i = 0; i < zq_trace_count(ZQ_TRACE_DRAW); ++i) {
        char line[256];
        zq_trace_get(ZQ_TRACE_DRAW, i, line, sizeof line);
        out << QByteArray(line);
    }
    return out;
}

// Call counters of the two registrars below. Each registrar returns its own running count, so a
// second call gives 2 and differs from a plain success value of 1.
int g_calls[3];
int first() { return ++g_calls[0]; }
int second() { return ++g_calls[1]; }

int noDraw(void *, hmi_widget_t *)
{
    return 1;
}
// Only the draw entry is filled. The class exists so that a widget can be made and its properties
// read; nothing is drawn with it.
const widget_class_ops kProbeOps = {nullptr, noDraw, nullptr, nullptr, nullptr};

// A symbol widget that keeps what its preview painter offers.
class ProbeWidget : public SymbolWidget
{
    Q_OBJECT
public:
    explicit ProbeWidget(QWidget *parent = nullptr)
        : SymbolWidget(parent)
    {
        Init();
        // Three different channel values, so a wrong byte order would show: the word must read
        // 0x030201, with red lowest.
        addColorProperty("ProbeWidget", "fill", "Fill Color", "Probe", QColor(1, 2, 3));
        addProperty(QStringLiteral("count"), QStringLiteral("Count"), QStringLiteral("Probe"),
                    QStringLiteral("ulong"), 7, true);
    }

    // These members keep what was seen during painting. The preview object is gone once
    // paintEvent() returns, so the test can't ask it afterwards.
    uint32_t bottomRight = 0;
    _hmi_rect_t rect{};
    bool painterActive = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        SymbolPreview preview(this);
        bottomRight = preview.bottomRight();
        rect = preview.rect();
        auto *desc = static_cast<_qt_gui_desc_t *>(preview.gc());
        // Must be evaluated here: the painter is active only while the preview object exists.
        painterActive = desc->widget == this && desc->painter && desc->painter->isActive();
        const _hmi_color_t c = hmi_color_from_word(word("fill"));
        // Small on purpose: pixel (2, 2) falls inside and (5, 5) outside, and the test samples
        // both.
        hmi_gui_rectangle(preview.gc(), 0, 0, 3, 3, &c, &c);
    }
};

} // namespace

class TestSymFrame : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void fractionsOfTheBox_data();
    void fractionsOfTheBox();
    void boxOfCornerWords();
    void shadingRunsFromStartToEnd();
    void shadingPrecisionOfTheTwoBuilds_data();
    void shadingPrecisionOfTheTwoBuilds();
    void propertyWordsFallBackWhenMissing();
    void bothBuildsDrawTheSameCalls();
    void panelRegistrationSkipsAbsentMembers();

    void widgetReadsItsProperties();
    void previewPainterOffersTheWidgetsCorners();
    void verificationText();
};

// Qt Test calls this before each test function and each data row, so no row sees classes, widgets
// or trace lines of the one before.
void TestSymFrame::init()
{
    zq_reset();
}

void TestSymFrame::fractionsOfTheBox_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("p");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("expected");
    QTest::newRow("exact") << 0 << 200 << 39 << 200 << 39;
    QTest::newRow("truncated") << 10 << 99 << 39 << 200 << 29;            // 3861 / 200
    QTest::newRow("product first") << 0 << 99 << 43 << 100 << 42;         // 4257 / 100
    // Division truncates toward zero, so -7 / 2 gives -3 and 10 - 3 = 7; rounding down would give
    // 6.
    QTest::newRow("toward zero when negative") << 10 << -7 << 1 << 2 << 7;   // -3, not -4
    // 32000 + 2000 = 34000 does not fit a signed 16-bit coordinate and becomes 34000 - 65536 =
    // -31536.
    QTest::newRow("wraps to 16 bits") << 32000 << 2000 << 1 << 1 << -31536;
    // The extent itself must not be cut to 16 bits: 65535 x 360 / 400 = 58981, and -32768 + 58981
    // = 26213 fits again.
    QTest::newRow("wide extent") << -32768 << 65535 << 360 << 400 << 26213;
}

void TestSymFrame::fractionsOfTheBox()
{
    QFETCH(int, origin);
    QFETCH(int, extent);
    QFETCH(int, p);
    QFETCH(int, q);
    QFETCH(int, expected);
    // Both axes get the same numbers, so one row tests the horizontal and the vertical helper.
    const wp_box_t b{origin, origin, origin + extent, origin + extent, extent, extent};
    QCOMPARE(wp_fx(&b, p, q), expected);
    QCOMPARE(wp_fy(&b, p, q), expected);
}

void TestSymFrame::boxOfCornerWords()
{
    const wp_box_t b = wp_box(hmi_corner(-3, 20), hmi_corner(110, 5));
    QCOMPARE(b.x1, -3);
    QCOMPARE(b.y1, 20);
    QCOMPARE(b.x2, 110);
    QCOMPARE(b.y2, 5);
    QCOMPARE(b.w, 113);
    // The second corner lies above the first, and the extent stays negative; the corners are not
    // swapped.
    QCOMPARE(b.h, -15);
    const _hmi_rect_t r{-32768, 0, 32767, -1};
    const wp_box_t c = wp_box_of_rect(&r);
    // The widest span of two 16-bit coordinates, 32767 + 32768, needs more than 16 bits.
    QCOMPARE(c.w, 65535);
    QCOMPARE(c.h, -1);
}

void TestSymFrame::shadingRunsFromStartToEnd()
{
    sym_shade_t s;
    // 10 lines from white to black: 255 - 25.5 i truncated.
    sym_shade_init(&s, 0xFFFFFF, 0, 10);
    const int expected[] = {255, 229, 204, 178, 153, 127, 102, 76, 51, 25, 0};
    for (int i = 0; i <= 10; ++i)
        QCOMPARE(sym_shade_channel(s.start[1], s.step[1], i), expected[i]);
    // Nine lines: 255, 226, 198, ...
    sym_shade_init(&s, 0xFFFFFF, 0, 9);
    QCOMPARE(sym_shade_channel(s.start[0], s.step[0], 1), 226);
    QCOMPARE(sym_shade_channel(s.start[0], s.step[0], 2), 198);
    // Each channel on its own; upward as well as downward.
    sym_shade_init(&s, 0x0000FF, 0x640000, 4);
    _hmi_color_t c;
    sym_shade_color(&s, 2, &c);
    QCOMPARE(int(c.red), 127);   // 255 - 2 x 63.75
    QCOMPARE(int(c.green), 0);
    QCOMPARE(int(c.blue), 50);
    // No lines beyond the centre: no step, the start colour.
    sym_shade_init(&s, 0x123456, 0xABCDEF, 0);
    // Zero lines would mean dividing by zero, so the step is set to 0 and the end colour is never
    // used.
    QCOMPARE(s.step[0], 0.0f);
    sym_shade_color(&s, 0, &c);
    QCOMPARE(int(c.red), 0x56);
    QCOMPARE(int(c.blue), 0x12);
}

void TestSymFrame::shadingPrecisionOfTheTwoBuilds_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("plugin");
    QTest::addColumn<int>("panel");
    // Black to white over 25 lines: 5 x 10.2 lands on a whole number.
    QTest::newRow("i = 5") << 5 << 50 << 51;
    QTest::newRow("i = 1") << 1 << 10 << 10;
    // The step is a float slightly below 10.2. In double precision 25 steps stay just below 255
    // and truncate to 254; in single precision the product rounds up to 255 first. The two builds
    // therefore differ by one at such places, and both values are expected.
    QTest::newRow("i = 25") << 25 << 254 << 255;
}

void TestSymFrame::shadingPrecisionOfTheTwoBuilds()
{
    QFETCH(int, i);
    QFETCH(int, plugin);
    QFETCH(int, panel);
    sym_shade_t s;
    sym_shade_init(&s, 0, 0xFFFFFF, 25);
    QCOMPARE(sym_shade_channel_double(s.start[0], s.step[0], i), plugin);
    QCOMPARE(sym_shade_channel_single(s.start[0], s.step[0], i), panel);
}

void TestSymFrame::propertyWordsFallBackWhenMissing()
{
    hmi_register_widget_class("symframe_probe", &kProbeOps);
    hmi_widget_t *w = zq_widget_new("symframe_probe", "w", nullptr, 0, 0, 9, 9);
    QVERIFY(w);
    zq_widget_set_ulong(w, "present", 0);
    zq_widget_set_property(w, "small", "ushort", "65535", 0);
    zq_widget_set_property(w, "signed", "short", "-2", 0);
    // A stored zero counts as present: the fallback of 77 is for a property that does not exist.
    QCOMPARE(wp_prop_word(w, "present", WP_ULONG, 77), 0u);
    QCOMPARE(wp_prop_word(w, "absent", WP_ULONG, 77), 77u);
    QCOMPARE(wp_prop_word(w, "small", WP_USHORT, 0), 65535u);
    // A signed short is widened with its sign, so -2 fills the upper half with ones, while the
    // unsigned 65535 above stays as it is.
    QCOMPARE(wp_prop_word(w, "signed", WP_SHORT, 0), 0xFFFFFFFEu);

    const wp_prop_decl_t props[] = {{"absent", WP_ULONG}, {"present", WP_ULONG}, {"small", WP_USHORT}};
    // The block carries the defaults in and the values out: the entry of the absent property keeps
    // its 1, the others are overwritten.
    uint32_t block[] = {1, 2, 3};
    wp_prop_words(w, props, 3, block);
    QCOMPARE(block[0], 1u);
    QCOMPARE(block[1], 0u);
    QCOMPARE(block[2], 65535u);
    zq_widget_free(w);
}

void TestSymFrame::bothBuildsDrawTheSameCalls()
{
    // The panel build calls the runtime core itself, the plug-in build
    // through the drawing library, forwarding in the runtime host.
    symframe_probe_panel(zq_gc());
    // Taken before the trace is cleared for the second build.
    const QByteArrayList panel = drawTrace();
    zq_trace_clear();
    guibridge_force_host(1);
    symframe_probe_plugin(zq_gc());
    // Undone before the comparison, because a failing QCOMPARE leaves the function at once and
    // would skip it.
    guibridge_force_host(-1);
    QCOMPARE(drawTrace(), panel);
    // The literal list is needed as well, since two empty traces would also be equal.
    QCOMPARE(panel, (QByteArrayList{
                        "gui_line(1,2,3,4,1,1,#ff0000)",
                        "gui_rectangle(5,6,7,8,#ff0000,#0000ff)",
                        "gui_polygon([(1,2),(30,4),(5,60)],3,#0000ff,#ff0000)",
                        "gui_ellipse(9,10,11,12,#ff0000,#0000ff)",
                        "gui_gradrectangle([1,2,-25536,4],#ff0000,#0000ff,33)",
                        "gui_gradtriangle([-5,6,7,8],#ff0000,#0000ff,2)",
                        "gui_gradellipse([9,10,11,12],#0000ff,#ff0000,1)",
                    }));
}

void TestSymFrame::panelRegistrationSkipsAbsentMembers()
{
    g_calls[0] = g_calls[1] = 0;
    const sym_registrar_t list[] = {first, nullptr, second, first};
    // The null entry is stepped over and the later ones still run. The result is 1, neither the
    // sum of the returned values (1 + 1 + 2) nor the last of them, 2.
    QCOMPARE(sym_register_all(list, 4), 1);
    QCOMPARE(g_calls[0], 2);
    QCOMPARE(g_calls[1], 1);
}

void TestSymFrame::widgetReadsItsProperties()
{
    ProbeWidget widget;
    QCOMPARE(widget.word("fill"), 0x030201u);
    QCOMPARE(widget.word("count"), 7u);
    QCOMPARE(widget.word("missing"), 0u);
    // Asked for in another order than declared; the block follows the order of the names.
    const char *const names[] = {"count", "fill"};
    uint32_t block[2] = {0, 0};
    widget.words(names, 2, block);
    QCOMPARE(block[0], 7u);
    QCOMPARE(block[1], 0x030201u);
    QHmiProperty fill;
    QVERIFY(widget.getHmiProperty(QStringLiteral("fill"), fill));
    QCOMPARE(fill.type, QStringLiteral("ulong"));
    QVERIFY(fill.supportsDynamic);
    QCOMPARE(fill.caption, QStringLiteral("Fill Color"));
    QCOMPARE(fill.group, QStringLiteral("Probe"));

    QString xml;
    QXmlStreamWriter writer(&xml);
    // The file hooks decline: saving returns false and writes nothing, and loading returns false
    // and leaves the value alone, so the caller's ordinary handling applies.
    QVERIFY(!widget.saveProperty(writer, QStringLiteral("fill")));
    QVERIFY(xml.isEmpty());
    QVERIFY(!widget.loadProperty(QStringLiteral("fill"), QStringLiteral("ulong"), QString(), QStringLiteral("5")));
    QCOMPARE(widget.word("fill"), 0x030201u);
}

void TestSymFrame::previewPainterOffersTheWidgetsCorners()
{
    ProbeWidget widget;
    widget.resize(101, 51);
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    guibridge_force_host(0);
    // DrawChildren without the window background keeps the white fill visible wherever the widget
    // does not paint; the check at (5, 5) depends on it.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    guibridge_force_host(-1);
    QVERIFY(widget.painterActive);
    // The corner is the last pixel, size minus one, with y in the upper and x in the lower 16
    // bits.
    QCOMPARE(widget.bottomRight, (50u << 16) | 100u);
    QCOMPARE(widget.rect.x2, int16_t(100));
    QCOMPARE(widget.rect.y2, int16_t(50));
    QCOMPARE(widget.rect.x1, int16_t(0));
    QCOMPARE(image.pixel(2, 2), qRgb(1, 2, 3));
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
}

void TestSymFrame::verificationText()
{
    // Compared as a list of lines, so order counts and a newline at the end would add an empty
    // fifth entry and fail.
    QCOMPARE(QByteArray(SYM_PLUGIN_VERIFICATION_DATA).split('\n'),
             (QByteArrayList{"pattern=QT_PLUGIN_VERIFICATION_DATA", "version=4.6.0", "debug=false",
                             "buildkey=Windows mingw release full-config"}));
}

QTEST_MAIN(TestSymFrame)
#include "tst_symframe.moc"
