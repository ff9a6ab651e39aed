// The runtime callbacks the switches share, driven as the runtime core
// drives them against its real-time database: binding at create, the state
// taken from the variable's first byte at draw, changed after a change of
// the variable, and the click that toggles it.
#include "switchtest.h"
#include "wpruntime.h"

#include <QTest>

#include <cstring>

using namespace wptest;
using namespace switchtest;

namespace {

const char kVar[] = "plant.pump";

// An instance of the member with its defaults, filling 100 x 80 pixels,
// bound to varname (none when null).
hmi_widget_t *instance(int member, const char *varname = kVar)
{
    auto widget = create(library(member));
    if (!widget)
        return nullptr;
    hmi_widget_t *w = instanceLike(widget.get(), className(member).constData(), 0, 0, 99, 79);
    if (!w)
        return nullptr;
    if (varname)
        zq_widget_set_string(w, "varname", varname);
    else
        zq_widget_remove_property(w, "varname");
    return w;
}

uint32_t directionOf(hmi_widget_t *w)
{
    const hmi_widget_prop_t *p = hmi_widget_get_property(w, "direction");
    return p ? wp_prop_ulong(w, "direction") : 0xDEADu;
}

QByteArrayList drawTrace(hmi_widget_t *w)
{
    zq_trace_clear();
    if (zq_widget_draw(w, nullptr) != 1)
        return {"draw failed"};
    return trace();
}

// The database writes in the call log.
QByteArrayList writes()
{
    QByteArrayList out;
    for (const QByteArray &l : trace(ZQ_TRACE_CALL))
        if (l.startsWith("hmidb_set"))
            out << l;
    return out;
}

void bindingRows()
{
    QTest::addColumn<int>("member");
    for (int n : bindingMembers())
        QTest::newRow(className(n).constData()) << n;
}

} // namespace

class TestSwitchRuntime : public switchtest::SwitchTestCase
{
    Q_OBJECT

private slots:
    void clickTogglesAndThePictureFollows_data();
    void clickTogglesAndThePictureFollows();
    void otherEventsWriteNothing_data();
    void otherEventsWriteNothing();
    void unboundInstanceKeepsItsDirection_data();
    void unboundInstanceKeepsItsDirection();
    void variableTypes_data();
    void variableTypes();
    void directionKeptAtItsOwnWidth();
    void rebindingReadsTheItemNamedNow_data();
    void rebindingReadsTheItemNamedNow();
    void varnameIsItsTextUpToTheZero_data();
    void varnameIsItsTextUpToTheZero();
    void instanceWithoutDirectionRedrawsAlways();
    void picturesIgnoreEverything_data();
    void picturesIgnoreEverything();
};

void TestSwitchRuntime::clickTogglesAndThePictureFollows_data()
{
    bindingRows();
}

void TestSwitchRuntime::clickTogglesAndThePictureFollows()
{
    QFETCH(int, member);
    // What an unbound instance shows in each state.
    QByteArrayList picture[2];
    for (int state : {0, 1}) {
        hmi_widget_t *plain = instance(member, "no.such.item");
        zq_widget_set_ulong(plain, "direction", static_cast<uint32_t>(state));
        QCOMPARE(zq_widget_create(plain), 1);
        picture[state] = drawTrace(plain);
        zq_widget_free(plain);
    }
    QVERIFY(picture[0] != picture[1]);

    zq_db_define(kVar, HMIDB_UCHAR, 0);
    hmi_widget_t *w = instance(member);
    // The screen says 1, the variable holds 0.
    zq_widget_set_ulong(w, "direction", 1);
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(w->priv, static_cast<void *>(hmidb_get_data_by_name(kVar)));
    QCOMPARE(zq_widget_changed(w), 1);
    QCOMPARE(drawTrace(w), picture[0]);
    QCOMPARE(directionOf(w), 0u);
    QCOMPARE(zq_widget_changed(w), 0);

    // A click writes the variable only; the picture follows at the next draw.
    zq_trace_clear();
    QCOMPARE(zq_widget_event(w, "click", 12, 34), 1);
    QCOMPARE(zq_db_get_long(kVar), 1L);
    QCOMPARE(trace(ZQ_TRACE_DRAW), QByteArrayList());
    QCOMPARE(zq_widget_changed(w), 1);
    QCOMPARE(drawTrace(w), picture[1]);
    QCOMPARE(directionOf(w), 1u);
    QCOMPARE(zq_widget_changed(w), 0);

    QCOMPARE(zq_widget_event(w, "click", 0, 0), 1);
    QCOMPARE(zq_db_get_long(kVar), 0L);

    // A value other than 0 and 1 shows as such, and a click clears it.
    zq_db_set_long(kVar, 7);
    QCOMPARE(zq_widget_changed(w), 1);
    drawTrace(w);
    QCOMPARE(directionOf(w), 7u);
    QCOMPARE(zq_widget_changed(w), 0);
    QCOMPARE(zq_widget_event(w, "click", 0, 0), 1);
    QCOMPARE(zq_db_get_long(kVar), 0L);
    zq_widget_free(w);
}

void TestSwitchRuntime::otherEventsWriteNothing_data()
{
    bindingRows();
}

void TestSwitchRuntime::otherEventsWriteNothing()
{
    QFETCH(int, member);
    zq_db_define(kVar, HMIDB_UCHAR, 0);
    hmi_widget_t *w = instance(member);
    QCOMPARE(zq_widget_create(w), 1);
    zq_trace_clear();
    for (const char *name : {"clicked", "Click", "clic", "buttonup", "", " click"})
        QCOMPARE(zq_widget_event(w, name, 1, 1), 0);
    QCOMPARE(zq_widget_event(w, nullptr, 1, 1), 0);
    QCOMPARE(writes(), QByteArrayList());
    QCOMPARE(zq_db_get_long(kVar), 0L);
    zq_widget_free(w);
}

void TestSwitchRuntime::unboundInstanceKeepsItsDirection_data()
{
    bindingRows();
}

void TestSwitchRuntime::unboundInstanceKeepsItsDirection()
{
    QFETCH(int, member);
    // A name that names no item: bound to nothing, yet created.
    hmi_widget_t *w = instance(member, "no.such.item");
    zq_widget_set_ulong(w, "direction", 1);
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(w->priv, nullptr);
    const QByteArrayList shown = drawTrace(w);
    QCOMPARE(directionOf(w), 1u);
    QCOMPARE(zq_widget_changed(w), 0);
    zq_trace_clear();
    QCOMPARE(zq_widget_event(w, "click", 5, 5), 1);
    QCOMPARE(writes(), QByteArrayList());
    QCOMPARE(drawTrace(w), shown);
    zq_widget_free(w);

    // No variable name at all: create fails; the other callbacks still
    // behave as for an unbound instance.
    zq_db_define(kVar, HMIDB_UCHAR, 0);
    hmi_widget_t *nameless = instance(member, nullptr);
    zq_widget_set_ulong(nameless, "direction", 1);
    QCOMPARE(zq_widget_create(nameless), 0);
    QCOMPARE(drawTrace(nameless), shown);
    QCOMPARE(zq_widget_changed(nameless), 0);
    QCOMPARE(zq_widget_event(nameless, "click", 5, 5), 1);
    QCOMPARE(writes(), QByteArrayList());
    zq_widget_free(nameless);
}

void TestSwitchRuntime::variableTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::addColumn<uint>("state");
    QTest::addColumn<double>("afterClick");

    // Integers show their low-order (first) byte.
    // The click writes the item's whole width: 256 becomes 1, not 257.
    QTest::newRow("ulong 256 shows 0") << int(HMIDB_ULONG) << 256.0 << 0u << 1.0;
    QTest::newRow("ulong 511 shows 255") << int(HMIDB_ULONG) << 511.0 << 255u << 0.0;
    QTest::newRow("ushort 257 shows 1") << int(HMIDB_USHORT) << 257.0 << 1u << 0.0;
    QTest::newRow("long -1 shows 255") << int(HMIDB_LONG) << -1.0 << 255u << 0.0;
    QTest::newRow("short 2 shows 2") << int(HMIDB_SHORT) << 2.0 << 2u << 0.0;
    QTest::newRow("bit 1") << int(HMIDB_BIT) << 1.0 << 1u << 0.0;
    QTest::newRow("char 0") << int(HMIDB_CHAR) << 0.0 << 0u << 1.0;
    // Floating-point items count by their whole number.
    QTest::newRow("float 1.0 shows 1") << int(HMIDB_FLOAT) << 1.0 << 1u << 0.0;
    QTest::newRow("float 0.0 set to 1.0") << int(HMIDB_FLOAT) << 0.0 << 0u << 1.0;
    QTest::newRow("float 2.5 shows 2") << int(HMIDB_FLOAT) << 2.5 << 2u << 0.0;
    QTest::newRow("double 0.0 set to 1.0") << int(HMIDB_DOUBLE) << 0.0 << 0u << 1.0;
    QTest::newRow("double 1e300 shows 0") << int(HMIDB_DOUBLE) << 1e300 << 0u << 1.0;
}

void TestSwitchRuntime::variableTypes()
{
    QFETCH(int, type);
    QFETCH(double, value);
    QFETCH(uint, state);
    QFETCH(double, afterClick);
    zq_db_define(kVar, type, 0);
    zq_db_set_double(kVar, value);
    hmi_widget_t *w = instance(1);
    QCOMPARE(zq_widget_create(w), 1);
    drawTrace(w);
    QCOMPARE(directionOf(w), state);
    QCOMPARE(zq_widget_changed(w), 0);
    QCOMPARE(zq_widget_event(w, "click", 0, 0), 1);
    QCOMPARE(zq_db_get_double(kVar), afterClick);
    zq_widget_free(w);
}

void TestSwitchRuntime::directionKeptAtItsOwnWidth()
{
    // "direction" is a "ulong": the state is stored in all four bytes of
    // its value, whatever they held, and read back from them.
    zq_db_define(kVar, HMIDB_UCHAR, 0);
    zq_db_set_long(kVar, 1);
    hmi_widget_t *w = instance(4);
    const unsigned char filled[4] = {0xA5, 0xA5, 0xA5, 0xA5};
    QVERIFY(zq_widget_set_bytes(w, "direction", "ulong", filled, 4));
    QCOMPARE(zq_widget_create(w), 1);
    drawTrace(w);
    const auto stored = [w] {
        uint32_t word = 0;
        std::memcpy(&word, hmi_widget_get_property(w, "direction")->value, sizeof word);
        return word;
    };
    QCOMPARE(stored(), 1u);
    QCOMPARE(zq_widget_changed(w), 0);

    // A text item: its first byte is the state, and the click writes a
    // whole buffer of the item's size.
    zq_db_define("plant.text", HMIDB_STRING, 80);
    zq_db_set_text("plant.text", "A");
    zq_widget_set_string(w, "varname", "plant.text");
    QCOMPARE(zq_widget_create(w), 1);
    drawTrace(w);
    QCOMPARE(stored(), uint32_t('A'));
    QCOMPARE(zq_widget_event(w, "click", 0, 0), 1);
    QCOMPARE(QByteArray(zq_db_get_text("plant.text")), QByteArray());
    QCOMPARE(zq_widget_event(w, "click", 0, 0), 1);
    QCOMPARE(QByteArray(zq_db_get_text("plant.text")), QByteArray("\x01"));
    zq_widget_free(w);
}

void TestSwitchRuntime::rebindingReadsTheItemNamedNow_data()
{
    QTest::addColumn<int>("boundType");
    QTest::addColumn<int>("newType");
    QTest::addColumn<bool>("renamed");   // "varname" rewritten, else the item defined anew
    QTest::addColumn<double>("newValue");
    QTest::addColumn<uint>("state");
    QTest::addColumn<double>("afterClick");

    // Wider to narrower: the narrow value is read at its own size.
    QTest::newRow("double item defined anew as uchar") << int(HMIDB_DOUBLE) << int(HMIDB_UCHAR) << false << 1.0 << 1u
                                                       << 0.0;
    QTest::newRow("varname from a double to a bit") << int(HMIDB_DOUBLE) << int(HMIDB_BIT) << true << 1.0 << 1u << 0.0;
    QTest::newRow("float item defined anew as char") << int(HMIDB_FLOAT) << int(HMIDB_CHAR) << false << 0.0 << 0u
                                                     << 1.0;
    // Narrower to wider: the wider value counts by its own type.
    QTest::newRow("uchar item defined anew as double") << int(HMIDB_UCHAR) << int(HMIDB_DOUBLE) << false << 2.0 << 2u
                                                       << 0.0;
    QTest::newRow("varname from a bit to a ulong") << int(HMIDB_BIT) << int(HMIDB_ULONG) << true << 257.0 << 1u
                                                   << 0.0;
    QTest::newRow("varname from a uchar to a text") << int(HMIDB_UCHAR) << int(HMIDB_STRING) << true << 0.0 << 0u
                                                    << 1.0;
}

// A bound switch whose name comes to name another item (the screen
// rewrote "varname", or the item was defined anew with another type):
// draw, changed and click read and write the item the name holds now, at
// that item's own type and size.
void TestSwitchRuntime::rebindingReadsTheItemNamedNow()
{
    QFETCH(int, boundType);
    QFETCH(int, newType);
    QFETCH(bool, renamed);
    QFETCH(double, newValue);
    QFETCH(uint, state);
    QFETCH(double, afterClick);
    zq_db_define(kVar, boundType, 0);
    zq_db_set_double(kVar, 0);
    hmi_widget_t *w = instance(1);
    QCOMPARE(zq_widget_create(w), 1);
    drawTrace(w);
    QCOMPARE(directionOf(w), 0u);

    const char *name = renamed ? "plant.other" : kVar;
    zq_db_define(name, newType, 0);
    if (newType == HMIDB_STRING)
        zq_db_set_text(name, "");
    else
        zq_db_set_double(name, newValue);
    if (renamed)
        zq_widget_set_string(w, "varname", name);
    drawTrace(w);
    QCOMPARE(directionOf(w), state);
    QCOMPARE(w->priv, static_cast<void *>(hmidb_get_data_by_name(name)));
    QCOMPARE(zq_widget_changed(w), 0);
    QCOMPARE(zq_widget_event(w, "click", 0, 0), 1);
    if (newType == HMIDB_STRING)
        QCOMPARE(QByteArray(zq_db_get_text(name)), QByteArray("\x01"));
    else
        QCOMPARE(zq_db_get_double(name), afterClick);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_widget_free(w);
}

void TestSwitchRuntime::varnameIsItsTextUpToTheZero_data()
{
    QTest::addColumn<QByteArray>("bytes");   // the whole buffer of "varname"
    QTest::addColumn<bool>("bound");
    QTest::newRow("name ending its buffer") << QByteArray("plant.pump", 11) << true;
    QTest::newRow("bytes past the name's end") << QByteArray("plant.pump\0.tank\0", 17) << true;
    QTest::newRow("a longer name") << QByteArray("plant.pumps", 12) << false;
    QTest::newRow("empty") << QByteArray(1, '\0') << false;
    QTest::newRow("empty, then a name") << QByteArray("\0plant.pump", 12) << false;
}

// The variable a switch binds is the text of "varname" up to its zero
// byte, nothing past it; a text that names no item leaves the instance
// unbound: it shows its "direction" and a click writes nothing.
void TestSwitchRuntime::varnameIsItsTextUpToTheZero()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, bound);
    zq_db_define(kVar, HMIDB_UCHAR, 0);
    zq_db_set_long(kVar, 1);
    for (int member : bindingMembers()) {
        hmi_widget_t *w = instance(member);
        QVERIFY(zq_widget_set_bytes(w, "varname", "string", bytes.constData(), int(bytes.size())));
        zq_widget_set_ulong(w, "direction", 0);
        QCOMPARE(zq_widget_create(w), 1);
        QCOMPARE(w->priv, bound ? static_cast<void *>(hmidb_get_data_by_name(kVar)) : nullptr);
        QCOMPARE(zq_widget_changed(w), bound ? 1 : 0);
        drawTrace(w);
        QCOMPARE(directionOf(w), bound ? 1u : 0u);
        QCOMPARE(zq_widget_changed(w), 0);
        zq_trace_clear();
        QCOMPARE(zq_widget_event(w, "click", 0, 0), 1);
        QCOMPARE(writes().size(), bound ? 1 : 0);
        zq_widget_free(w);
        zq_db_set_long(kVar, 1);
    }
}

void TestSwitchRuntime::instanceWithoutDirectionRedrawsAlways()
{
    zq_db_define(kVar, HMIDB_UCHAR, 0);
    zq_db_set_long(kVar, 1);
    hmi_widget_t *with = instance(16);
    QCOMPARE(zq_widget_create(with), 1);
    const QByteArrayList one = drawTrace(with);

    hmi_widget_t *w = instance(16);
    zq_widget_remove_property(w, "direction");
    QCOMPARE(zq_widget_create(w), 1);
    // The variable still chooses the picture; with nowhere to keep the
    // state last drawn, every poll asks for a redraw.
    QCOMPARE(drawTrace(w), one);
    QCOMPARE(zq_widget_changed(w), 1);
    QCOMPARE(zq_widget_event(w, "click", 0, 0), 1);
    QCOMPARE(zq_db_get_long(kVar), 0L);
    zq_widget_free(w);
    zq_widget_free(with);
}

void TestSwitchRuntime::picturesIgnoreEverything_data()
{
    QTest::addColumn<int>("member");
    QTest::newRow("Switch8") << 8;
    QTest::newRow("Switch9") << 9;
}

void TestSwitchRuntime::picturesIgnoreEverything()
{
    QFETCH(int, member);
    zq_db_define(kVar, HMIDB_UCHAR, 0);
    hmi_widget_t *w = instance(member);
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(w->priv, nullptr);
    const QByteArrayList shown = drawTrace(w);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_trace_clear();
    QCOMPARE(zq_widget_event(w, "click", 3, 3), 1);
    QCOMPARE(zq_widget_event(w, "buttonup", 3, 3), 1);
    QCOMPARE(writes(), QByteArrayList());
    QCOMPARE(zq_db_get_long(kVar), 0L);
    QCOMPARE(drawTrace(w), shown);
    QCOMPARE(zq_widget_changed(w), 1);
    zq_widget_free(w);
}

QTEST_MAIN(TestSwitchRuntime)
#include "tst_switchruntime.moc"
