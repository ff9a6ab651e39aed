// The system windows' functions against the runtime-core stand-in: look-up,
// event functions with their write-back, the background timer and the
// dynamic properties. Built once per build of the library.
#include "syswindows.h"

#include <QSet>
#include <QTest>

#include <cstring>
#include <iconv.h>

namespace {

// The same source is compiled for both builds of the library. Expected values that differ between
// them are chosen with this constant, and initTestCase checks that the library under test really
// is of that build.
const bool kPanel = PANEL_BUILD;

// GBK bytes of a text, as the panel stores it.
QByteArray gbk(const QString &text)
{
    // iconv advances the pointers it is given and takes a non-const source, so the input has to be
    // a local copy that stays alive until the call is over.
    QByteArray in = text.toUtf8();
    // A GBK character takes at most two bytes and a UTF-8 character at least one, so twice the
    // input is room enough. The two characters of 取消 are 6 bytes in UTF-8, which gives a buffer of
    // 16.
    QByteArray out(in.size() * 2 + 4, '\0');
    iconv_t cd = iconv_open("GBK", "UTF-8");
    char *src = in.data(), *dst = out.data();
    size_t left = size_t(in.size()), room = size_t(out.size());
    iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    // iconv counts room down by what it writes, so the size less the rest is the length of the
    // result: for 取消, 16 - 12 = 4 bytes. Without the cut, the zero fill would be part of the text
    // and spoil comparisons.
    out.truncate(out.size() - int(room));
    return out;
}

// One database item: the full name under which the library looks it up, and its HMIDB_ type code.
struct ItemDef {
    const char *name;
    int type;
};

// The items that init() puts into the empty database before each test. The types set the range of
// what can be stored: the free-space items are unsigned 32-bit, and freeSpace() relies on one of
// them holding 4294967295.
const ItemDef kItems[] = {
    {"system.LanguageID", HMIDB_LONG},
    {"system.CurDateTime", HMIDB_ULONG},
    {"system.Year", HMIDB_USHORT},
    {"system.Month", HMIDB_UCHAR},
    {"system.Day", HMIDB_UCHAR},
    {"system.Hour", HMIDB_UCHAR},
    {"system.Minute", HMIDB_UCHAR},
    {"system.Second", HMIDB_UCHAR},
    {"hmi_system_set.Year_set", HMIDB_USHORT},
    {"hmi_system_set.Month_set", HMIDB_UCHAR},
    {"hmi_system_set.Day_set", HMIDB_UCHAR},
    {"hmi_system_set.Hour_set", HMIDB_UCHAR},
    {"hmi_system_set.Minute_set", HMIDB_UCHAR},
    {"hmi_system_set.Second_set", HMIDB_UCHAR},
    {"hmi_system_set.DefaultLanguageID", HMIDB_LONG},
    {"hmi_system_set.brightness", HMIDB_UCHAR},
    {"hmi_system_set.brightness_mem", HMIDB_UCHAR},
    {"hmi_system_set.blankdelaysec", HMIDB_ULONG},
    {"hmi_system_set.blankdelaysec_mem", HMIDB_ULONG},
    {"hmi_system_set.com2_is_rs232", HMIDB_UCHAR},
    {"hmi_system_set.com3_is_rs232", HMIDB_UCHAR},
    {"hmi_system_set.com4_is_rs232", HMIDB_UCHAR},
    {"hmi_system_set.com5_is_rs232", HMIDB_UCHAR},
    {"hmi_system_set.com2_is_rs232_mem", HMIDB_UCHAR},
    {"hmi_system_set.com3_is_rs232_mem", HMIDB_UCHAR},
    {"hmi_system_set.com4_is_rs232_mem", HMIDB_UCHAR},
    {"hmi_system_set.com5_is_rs232_mem", HMIDB_UCHAR},
    {"hmi_system_set.eth0_mac", HMIDB_STRING},
    {"hmi_system_set.eth1_mac", HMIDB_STRING},
    {"hmi_system_set.link_timeout_wnd_on", HMIDB_UCHAR},
    {"hmi_system_set.link_timeout_wnd_x", HMIDB_SHORT},
    {"hmi_system_set.link_timeout_wnd_y", HMIDB_SHORT},
    {"hmi_system_set.link_timeout_text", HMIDB_STRING},
    {"hmi_system_set.show_sys_wnd_timer", HMIDB_ULONG},
    {"hmi_system_set.show_sys_wnd1", HMIDB_UCHAR},
    {"hmi_system_set.show_sys_wnd2", HMIDB_UCHAR},
    {"hmi_system_set.show_sys_wnd3", HMIDB_UCHAR},
    {"hmi_system_set.flash_free_disk_space", HMIDB_ULONG},
    {"hmi_system_set.cf_free_disk_space", HMIDB_ULONG},
    {"hmi_system_set.low_space_wnd_on", HMIDB_UCHAR},
    {"hmi_system_set.low_space_text", HMIDB_STRING},
};

// Has to run again after each zq_reset(), because the reset leaves a database without these items.
// A failing QVERIFY leaves just this function; the failure is recorded for the running test.
void defineItems()
{
    for (const ItemDef &d : kItems)
        QVERIFY(zq_db_define(d.name, d.type, 0));
    // Plenty of space unless a test says otherwise.
    zq_db_set_long("hmi_system_set.flash_free_disk_space", 100000);
    // Both values must lie above the limit for low space, or the timer would act on them in
    // unrelated tests. freeSpace() shows that 1024 still counts as low.
    zq_db_set_long("hmi_system_set.cf_free_disk_space", 100000);
}

// Runs an event function as the runtime would: found by its three name parts, then called. When
// the look-up fails, QVERIFY2 marks the test as failed and returns from here before the null
// pointer could be called.
void fire(const char *window, const char *widget, const char *name)
{
    // Look-ups give the general function type. It must be cast back to the real signature before
    // the call, here and in prop().
    hmi_func_t f = hmi_widget_get_event_func(window, widget, name);
    QVERIFY2(f, name);
    reinterpret_cast<hmi_event_func_t>(f)();
}

// One round of the background timer. No time passes by itself in these tests: the clock is the
// item system.CurDateTime, so a test sets that first and then ticks.
void tick()
{
    fire("hmi_sys_set_wnd", "timeshowsyswnd", "timer");
}

// Calls a property function on the caller's buffer, which must be as large as that property
// expects: text bytes, or a 32-bit word for a colour. The function answers 1 when it changed the
// buffer and 0 when it did not; -1 is added here for "no such function", so that a missing entry
// can't pass for "unchanged".
int prop(const char *window, const char *widget, const char *name, void *value)
{
    hmi_func_t f = hmi_widget_get_dyn_prop_func(window, widget, name);
    if (!f)
        return -1;
    return reinterpret_cast<hmi_dyn_prop_func_t>(f)(value);
}

// The logged calls since the last zq_trace_clear(), oldest first. Comparing the whole list checks
// the order as well, and also that nothing else was called.
QByteArrayList calls()
{
    QByteArrayList out;
    for (int i = 0; i < zq_trace_count(ZQ_TRACE_CALL); ++i) {
        char line[512];
        zq_trace_get(ZQ_TRACE_CALL, i, line, sizeof line);
        out << QByteArray(line);
    }
    return out;
}

// Narrows the log down to database writes, in the form "name,value".
QByteArrayList writes()
{
    QByteArrayList out;
    // The prefix is 21 characters long and the closing bracket one more, hence 21 and 22.
    // "hmidb_set_data_value(hmi_system_set.Day_set,1)" becomes "hmi_system_set.Day_set,1".
    for (const QByteArray &c : calls())
        if (c.startsWith("hmidb_set_data_value("))
            out << c.mid(21, c.size() - 22);
    return out;
}

// The call-log form of a text: the bytes in quotes.
QByteArray q(const QByteArray &bytes)
{
    return "\"" + bytes + "\"";
}

long value(const char *name)
{
    return zq_db_get_long(name);
}

// The bytes are copied, so the result does not change when the item is written later.
QByteArray text(const char *name)
{
    return QByteArray(zq_db_get_text(name));
}

// Free-space statistics that tests set.
struct FsStat {
    // When one of these is false, fakeFsStat() fails for that path, as if the statistics could not
    // be read.
    bool homeOk = true, cfOk = true;
    // Block size in bytes and number of free blocks. The defaults come to 4096 * 1000 / 1024 =
    // 4000 in the unit of the items, which is not low.
    unsigned long long homeBlock = 4096, homeFree = 1000, cfBlock = 4096, cfFree = 1000;
    // The paths asked for, in order. init() empties the list together with the rest by assigning a
    // new FsStat.
    QByteArrayList asked;
} g_fs;

// Stands in for the system's file-system query, so that results do not depend on the disk of the
// machine that runs the tests. A path other than "/home" is answered with the values of the card.
int fakeFsStat(const char *path, unsigned long long *block, unsigned long long *free)
{
    g_fs.asked << QByteArray(path);
    bool home = std::strcmp(path, "/home") == 0;
    // On failure the two outputs are left untouched, so a caller that ignored the result would not
    // find a plausible number there.
    if (!(home ? g_fs.homeOk : g_fs.cfOk))
        return -1;
    *block = home ? g_fs.homeBlock : g_fs.cfBlock;
    *free = home ? g_fs.homeFree : g_fs.cfFree;
    return 0;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, with init() before each test
// and before each data row. A slot ending in _data supplies the rows for the slot of the same
// name. The order matters here because the library keeps state for the whole process which init()
// can't take back.
class TestSysWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // First: it must see the first link in fault of the process.
    void linkWindowIsPlacedOnce();

    void lookUp_data();
    void lookUp();
    void lookUpEdges();
    void tablesAreWellFormed();
    void everyFunctionSurvivesAMissingDatabase();

    void setTimeWindow();
    void numberFields_data();
    void numberFields();
    void languageClicks();
    void serialToggles_data();
    void serialToggles();
    void linkTimeoutToggle();
    void reboot_data();
    void reboot();
    void plainButtons();
    void saveSetting_data();
    void saveSetting();

    void gesture();
    void linkMessages_data();
    void linkMessages();
    void freeSpace();
    void timerWriteBackOrder();

    void languageTexts_data();
    void languageTexts();
    void valueTexts();
    void textTooLongForItsBufferIsReportedOnce();
    void colours_data();
    void colours();
    void cacheWordsSurviveANewDatabase();
};

// Runs once, before the first test. Linking the test against the other build of the library would
// make many expectations wrong in confusing ways, so that is checked first.
void TestSysWindows::initTestCase()
{
    QCOMPARE(syswindows_is_panel_build(), int(kPanel));
    // The hook stays in place for the whole process; tests steer it through g_fs alone.
    syswindows_set_fs_stat(fakeFsStat);
}

// The order counts: the reset empties the database, the items are then defined anew, and the trace
// is cleared last so that no set-up call shows up in a test's log.
void TestSysWindows::init()
{
    zq_reset();
    defineItems();
    g_fs = FsStat();
    zq_trace_clear();
}

// The columns event and property say in which of the two tables the name is expected. A name found
// in one must be missing from the other in these rows: "click" on text6 is an event, "text" on
// text6 a property.
void TestSysWindows::lookUp_data()
{
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QByteArray>("widget");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<bool>("event");
    QTest::addColumn<bool>("property");

    QTest::newRow("window open") << QByteArray("sys_set_time_wnd") << QByteArray("window") << QByteArray("open") << true << false;
    QTest::newRow("window close") << QByteArray("sys_set_time_wnd") << QByteArray("window") << QByteArray("close") << false << false;
    QTest::newRow("clock click") << QByteArray("hmi_sys_set_wnd") << QByteArray("text6") << QByteArray("click") << true << false;
    QTest::newRow("clock text") << QByteArray("hmi_sys_set_wnd") << QByteArray("text6") << QByteArray("text") << false << true;
    // Names are compared with regard to case.
    QTest::newRow("capitals") << QByteArray("HMI_SYS_SET_WND") << QByteArray("text6") << QByteArray("click") << false << false;
    // The parts are joined with underscores before the comparison, so it does not matter where the
    // caller splits them: "hmi_sys_set" and "wnd_text6" give the same hmi_sys_set_wnd_text6_click
    // as the usual split.
    QTest::newRow("other split") << QByteArray("hmi_sys_set") << QByteArray("wnd_text6") << QByteArray("click") << true << false;
    // An empty part is no wildcard; it finds nothing.
    QTest::newRow("empty widget") << QByteArray("hmi_sys_set_wnd") << QByteArray("") << QByteArray("click") << false << false;
    QTest::newRow("timer") << QByteArray("hmi_sys_set_wnd") << QByteArray("timeshowsyswnd") << QByteArray("timer") << true << false;
    QTest::newRow("colour") << QByteArray("hmi_sys_set_wnd") << QByteArray("ellipse93") << QByteArray("fillcolor") << false << true;
}

// Only presence is compared here. Whether the right function is found is left to the tests that
// call it.
void TestSysWindows::lookUp()
{
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, widget);
    QFETCH(QByteArray, item);
    QFETCH(bool, event);
    QFETCH(bool, property);
    QCOMPARE(hmi_widget_get_event_func(window.constData(), widget.constData(), item.constData()) != nullptr, event);
    QCOMPARE(hmi_widget_get_dyn_prop_func(window.constData(), widget.constData(), item.constData()) != nullptr,
             property);
}

void TestSysWindows::lookUpEdges()
{
    // The two splits must yield the very same function, not merely some function each.
    QVERIFY(hmi_widget_get_event_func("hmi_sys_set", "wnd_text6", "click") ==
            hmi_widget_get_event_func("hmi_sys_set_wnd", "text6", "click"));
    QVERIFY(!hmi_widget_get_event_func(nullptr, "text6", "click"));
    QVERIFY(!hmi_widget_get_event_func("hmi_sys_set_wnd", nullptr, "click"));
    QVERIFY(!hmi_widget_get_event_func("hmi_sys_set_wnd", "text6", nullptr));
    // A table ends at the entry with a null name. One that holds nothing else is a valid empty
    // table, and a null table is treated likewise: no match, no crash.
    const hmi_func_entry_t empty[] = {{nullptr, nullptr}};
    QVERIFY(!hmi_widget_get_func(empty, "hmi_sys_set_wnd", "text6", "click"));
    QVERIFY(!hmi_widget_get_func(nullptr, "hmi_sys_set_wnd", "text6", "click"));
    // The first equal name wins.
    hmi_func_t a = reinterpret_cast<hmi_func_t>(&tick), b = reinterpret_cast<hmi_func_t>(&defineItems);
    // The two functions serve just as two different addresses and are not called through this
    // table.
    const hmi_func_entry_t twice[] = {{"w_x_click", a}, {"w_x_click", b}, {nullptr, nullptr}};
    QVERIFY(hmi_widget_get_func(twice, "w", "x", "click") == a);
    // Look-ups, hits and misses, keep no memory.
    long before = zq_mem_outstanding();
    // A hundred rounds, so that a look-up which kept even one small block would shift the count
    // clearly. The second name does not exist, which covers the way out on a miss.
    for (int i = 0; i < 100; ++i) {
        hmi_widget_get_event_func("hmi_sys_set_wnd", "text6", "click");
        hmi_widget_get_dyn_prop_func("hmi_sys_set_wnd", "nothing", "text");
    }
    QCOMPARE(zq_mem_outstanding(), before);
}

// Checks the two tables entry by entry: a function is present, the name is unique within its
// table, the item is one the table may hold, and the window is known.
void TestSysWindows::tablesAreWellFormed()
{
    const QSet<QByteArray> windows = {"sys_set_time_wnd", "hmi_sys_set_wnd", "sys_link_timeout_wnd",
                                      "sys_low_space_wnd"};
    // What is expected of one table. The counts are fixed numbers, so adding or removing an entry
    // in the library means changing them here too; that way an entry can't get lost unnoticed.
    struct Table {
        const hmi_func_entry_t *entries;
        int count;
        QSet<QByteArray> items;
    } tables[] = {{event_funcs, 31, {"click", "open", "timer"}},
                  {prop_funcs, 77, {"caption", "text", "prompt", "color", "fillcolor"}}};
    for (const Table &t : tables) {
        // A fresh set for each table: uniqueness is asked for within a table, since a look-up
        // searches one table at a time.
        QSet<QByteArray> names;
        int n = 0;
        for (const hmi_func_entry_t *e = t.entries; e->name; ++e, ++n) {
            QByteArray name(e->name);
            QVERIFY2(e->func, e->name);
            QVERIFY2(!names.contains(name), e->name);
            names << name;
            // The item is what follows the last underscore: "click" for
            // hmi_sys_set_wnd_text6_click. In a name without any underscore lastIndexOf gives -1,
            // so the whole name is compared.
            QVERIFY2(t.items.contains(name.mid(name.lastIndexOf('_') + 1)), e->name);
            // The underscore is added to the window's name for the comparison, so that a longer
            // window name that merely begins alike does not count.
            bool inWindow = false;
            for (const QByteArray &w : windows)
                inWindow = inWindow || name.startsWith(w + "_");
            QVERIFY2(inWindow, e->name);
        }
        QCOMPARE(n, t.count);
    }
}

// Calls each function of both tables, first with no items defined and then with them. For the most
// part the check is simply that the calls return.
void TestSysWindows::everyFunctionSurvivesAMissingDatabase()
{
    for (bool withItems : {false, true}) {
        zq_reset();
        if (withItems)
            defineItems();
        // Language 1, a link in fault and both windows switched on lead the functions into their
        // longer branches in the second pass. In the first pass these items have not been defined.
        zq_db_set_long("system.LanguageID", 1);
        zq_set_timeout_link("COM2", 1);
        zq_db_set_long("hmi_system_set.link_timeout_wnd_on", 1);
        zq_db_set_long("hmi_system_set.low_space_wnd_on", 1);
        for (const hmi_func_entry_t *e = event_funcs; e->name; ++e)
            reinterpret_cast<hmi_event_func_t>(e->func)();
        for (const hmi_func_entry_t *e = prop_funcs; e->name; ++e) {
            // A new zeroed buffer for each function, so that none starts from the text or colour
            // of the one before.
            char buf[64] = {};
            reinterpret_cast<hmi_dyn_prop_func_t>(e->func)(buf);
        }
        // Without items there is nothing to write back to. With items writes are expected, so the
        // second pass does not look at them.
        if (!withItems)
            QVERIFY(writes().isEmpty());
    }
}

// Goes through the window's life: opening copies the running clock into the _set items, one button
// closes it and drops the entry, the other sets the clock from those items.
void TestSysWindows::setTimeWindow()
{
    zq_db_set_long("system.Year", 2024);
    zq_db_set_long("system.Month", 3);
    zq_db_set_long("system.Day", 1);
    zq_db_set_long("system.Hour", 9);
    zq_db_set_long("system.Minute", 5);
    zq_db_set_long("system.Second", 7);
    zq_db_set_long("hmi_system_set.Minute_set", 5);   // already equal: not written
    // The writes come in the reverse order, from second to year, and an item is written only when
    // its value differs. Minute_set was 5 before and the clock's minute is 5, so it is missing
    // from the list.
    fire("sys_set_time_wnd", "window", "open");
    QCOMPARE(writes(), QByteArrayList({"hmi_system_set.Second_set,7", "hmi_system_set.Hour_set,9",
                                       "hmi_system_set.Day_set,1", "hmi_system_set.Month_set,3",
                                       "hmi_system_set.Year_set,2024"}));

    zq_trace_clear();
    // Closing with this button must not reach setsystime; the single logged call proves it.
    fire("sys_set_time_wnd", "button9", "click");
    QCOMPARE(calls(), QByteArrayList({"hmi_window_hide(sys_set_time_wnd)"}));

    zq_trace_clear();
    // The values come from the _set items filled on opening, in the order year to second. The
    // clock is set before the window is hidden.
    fire("sys_set_time_wnd", "button8", "click");
    QCOMPARE(calls(), QByteArrayList({"setsystime(2024,3,1,9,5,7)", "hmi_window_hide(sys_set_time_wnd)"}));
}

// The limits column is the lower and upper bound exactly as they appear in the call log, separated
// by a comma.
void TestSysWindows::numberFields_data()
{
    QTest::addColumn<QByteArray>("widget");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QByteArray>("english");
    QTest::addColumn<QByteArray>("limits");

    QTest::newRow("year") << QByteArray("text27") << QByteArray("hmi_system_set.Year_set") << QStringLiteral("请输入年份")
                          << QByteArray("Please Input Year") << QByteArray("2000,2100");
    QTest::newRow("month") << QByteArray("text30") << QByteArray("hmi_system_set.Month_set") << QStringLiteral("请输入月份")
                           << QByteArray("Please Input Month") << QByteArray("1,12");
    QTest::newRow("day") << QByteArray("text31") << QByteArray("hmi_system_set.Day_set") << QStringLiteral("请输入日期")
                         << QByteArray("Please Input Day") << QByteArray("1,31");
    QTest::newRow("hour") << QByteArray("text33") << QByteArray("hmi_system_set.Hour_set") << QStringLiteral("请输入小时")
                          << QByteArray("Please Input Hour") << QByteArray("0,23");
    QTest::newRow("minute") << QByteArray("text34") << QByteArray("hmi_system_set.Minute_set")
                            << QStringLiteral("请输入分钟") << QByteArray("Please Input Minute") << QByteArray("0,59");
    QTest::newRow("second") << QByteArray("text35") << QByteArray("hmi_system_set.Second_set")
                            << QStringLiteral("请输入秒") << QByteArray("Please Input Second") << QByteArray("0,59");
}

// Clicks the field in three languages and reads the log once at the end: the first click gives
// entry 0, the second entry 1 and, where the number is accepted, entry 2. Language 2 must add
// nothing.
void TestSysWindows::numberFields()
{
    QFETCH(QByteArray, widget);
    QFETCH(QByteArray, item);
    QFETCH(QString, chinese);
    QFETCH(QByteArray, english);
    QFETCH(QByteArray, limits);
    const QByteArray tail = "," + limits + ",0)";
    zq_db_set_long("system.LanguageID", 0);
    fire("sys_set_time_wnd", widget.constData(), "click");
    zq_db_set_long("system.LanguageID", 1);
    // Queues the answer for the next input window. It comes after the first click, so that one
    // finds no answer and writes nothing.
    zq_input_push(12);   // the input writes the item itself
    fire("sys_set_time_wnd", widget.constData(), "click");
    zq_db_set_long("system.LanguageID", 2);
    fire("sys_set_time_wnd", widget.constData(), "click");
    QByteArrayList log = calls();
    // QList::value() gives an empty element for an index out of range, so a missing call shows as
    // a failed comparison instead of a crash.
    QCOMPARE(log.value(0), "data_input_window(" + item + "," + q(gbk(chinese)) + tail);
    QCOMPARE(log.value(1), "data_input_window(" + item + "," + q(english) + tail);
    // 12 lies within each of the limits 1 to 12, 1 to 31, 0 to 23 and 0 to 59, but not within 2000
    // to 2100. For the year the input is therefore refused and the log stays at two entries.
    const bool inRange = item != "hmi_system_set.Year_set";
    QCOMPARE(log.size(), inRange ? 3 : 2);
    if (inRange)
        QCOMPARE(log.value(2), "hmidb_set_data_value(" + item + ",12)");
}

void TestSysWindows::languageClicks()
{
    zq_db_set_long("system.LanguageID", 1);
    zq_db_set_long("hmi_system_set.DefaultLanguageID", 1);
    // text33 selects language 1, which both items already hold, so the click writes nothing.
    fire("hmi_sys_set_wnd", "text33", "click");
    QCOMPARE(writes(), QByteArrayList());
    fire("hmi_sys_set_wnd", "text32", "click");
    QCOMPARE(writes(), QByteArrayList({"hmi_system_set.DefaultLanguageID,0", "system.LanguageID,0"}));
    QCOMPARE(value("system.LanguageID"), 0L);
    zq_trace_clear();
    // Now the two items differ: the default is 1 and the current language 0. Each is compared by
    // itself, so the click writes just the current language.
    zq_db_set_long("hmi_system_set.DefaultLanguageID", 1);
    fire("hmi_sys_set_wnd", "text33", "click");
    QCOMPARE(writes(), QByteArrayList({"system.LanguageID,1"}));
}

// Each row lists the widgets that belong to one switch. Any of them must have the same effect,
// whether it is a label or a circle.
void TestSysWindows::serialToggles_data()
{
    QTest::addColumn<QByteArrayList>("widgets");
    QTest::addColumn<QByteArrayList>("items");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<QByteArrayList>("written");

    const QByteArrayList com2 = {"text16", "ellipse14", "text94", "ellipse93"};
    const QByteArrayList com3 = {"text23", "ellipse22", "text21", "ellipse19"};
    const QByteArrayList com45 = {"text29", "ellipse23", "text22", "ellipse18"};
    QTest::newRow("com2 0 to 1") << com2 << QByteArrayList({"hmi_system_set.com2_is_rs232_mem"}) << QList<int>{0}
                                 << QList<int>{1} << QByteArrayList({"hmi_system_set.com2_is_rs232_mem,1"});
    // A value other than 0 or 1 counts as set, so 2 goes to 0 and not to 3 or -1.
    QTest::newRow("com3 2 to 0") << com3 << QByteArrayList({"hmi_system_set.com3_is_rs232_mem"}) << QList<int>{2}
                                 << QList<int>{0} << QByteArrayList({"hmi_system_set.com3_is_rs232_mem,0"});
    // The two ports share their widgets but keep their own values: 1 and 0 become 0 and 1, where
    // copying one to the other would make them equal. The later item is written back first.
    QTest::newRow("com4/5 each by itself")
        << com45 << QByteArrayList({"hmi_system_set.com4_is_rs232_mem", "hmi_system_set.com5_is_rs232_mem"})
        << QList<int>{1, 0} << QList<int>{0, 1}
        << QByteArrayList({"hmi_system_set.com5_is_rs232_mem,1", "hmi_system_set.com4_is_rs232_mem,0"});
}

// The items are set back for each widget, because the click on the one before has already turned
// them over.
void TestSysWindows::serialToggles()
{
    QFETCH(QByteArrayList, widgets);
    QFETCH(QByteArrayList, items);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, after);
    QFETCH(QByteArrayList, written);
    for (const QByteArray &widget : widgets) {
        for (int i = 0; i < items.size(); ++i)
            zq_db_set_long(items[i].constData(), before[i]);
        // Clears the log of the previous widget's click, so that the writes compared below belong
        // to this one.
        zq_trace_clear();
        fire("hmi_sys_set_wnd", widget.constData(), "click");
        for (int i = 0; i < items.size(); ++i)
            QCOMPARE(value(items[i].constData()), long(after[i]));
        QCOMPARE(writes(), written);
        // The values in force are not touched.
        QCOMPARE(value("hmi_system_set.com2_is_rs232"), 0L);
    }
}

// Switching off hides the window at once, before the write, rather than waiting for the next tick.
// Switching on just writes the item; showing the window is left to the timer, which knows whether
// a link is in fault.
void TestSysWindows::linkTimeoutToggle()
{
    zq_db_set_long("hmi_system_set.link_timeout_wnd_on", 1);
    fire("hmi_sys_set_wnd", "ellipse8", "click");
    QCOMPARE(calls(), QByteArrayList({"hmi_window_hide(sys_link_timeout_wnd)",
                                      "hmidb_set_data_value(hmi_system_set.link_timeout_wnd_on,0)"}));
    zq_trace_clear();
    fire("hmi_sys_set_wnd", "ellipse8", "click");
    QCOMPARE(calls(), QByteArrayList({"hmidb_set_data_value(hmi_system_set.link_timeout_wnd_on,1)"}));
}

void TestSysWindows::reboot_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArrayList>("expected");

    // The flags of the box differ between the builds, while the texts and the handling of the
    // answer are the same.
    const QByteArray flags = kPanel ? "0x122" : "0x124";
    const QByteArray zh = "msgbox(" + q(gbk(QStringLiteral("提示"))) + "," +
                          q(gbk(QStringLiteral("确信重新启动系统吗？"))) + "," + flags + ")";
    const QByteArray en = "msgbox(\"Information\",\"Are you sure to reboot system?\"," + flags + ")";
    QTest::newRow("chinese yes") << 0 << int(HMI_IDYES) << QByteArrayList({zh, "sys_shutdown(3)"});
    QTest::newRow("english yes") << 1 << int(HMI_IDYES) << QByteArrayList({en, "sys_shutdown(3)"});
    QTest::newRow("english no") << 1 << int(HMI_IDNO) << QByteArrayList({en});
    // The answer must be exactly HMI_IDYES; any other one leaves the system running.
    QTest::newRow("english ok is not yes") << 1 << int(HMI_IDOK) << QByteArrayList({en});
    // With no text for the language there is no box, and without a box there is no shutdown, even
    // though a "yes" is waiting in the queue.
    QTest::newRow("other language") << 2 << int(HMI_IDYES) << QByteArrayList();
}

void TestSysWindows::reboot()
{
    QFETCH(int, language);
    QFETCH(int, answer);
    QFETCH(QByteArrayList, expected);
    zq_db_set_long("system.LanguageID", language);
    // The answer must be queued before the click, because the box is opened and answered within
    // the event function.
    zq_msgbox_push(answer);
    fire("hmi_sys_set_wnd", "button90", "click");
    QCOMPARE(calls(), expected);
}

// Four clicks and four log entries: each button makes exactly one call and touches no item.
void TestSysWindows::plainButtons()
{
    fire("hmi_sys_set_wnd", "button89", "click");
    fire("hmi_sys_set_wnd", "button88", "click");
    fire("hmi_sys_set_wnd", "text6", "click");
    fire("hmi_sys_set_wnd", "button66", "click");
    QCOMPARE(calls(), QByteArrayList({"touch_adjust()", "prog_upgrade()", "hmi_window_show(sys_set_time_wnd)",
                                      "hmi_window_hide(hmi_sys_set_wnd)"}));
}

void TestSysWindows::saveSetting_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QByteArray>("box");
    QTest::newRow("chinese") << 0
                             << "msgbox(" + q(gbk(QStringLiteral("系统设置"))) + "," +
                                    q(gbk(QStringLiteral("系统设置保存成功!"))) + ",0x40)";
    QTest::newRow("english") << 1 << QByteArray("msgbox(\"System Setting\",\"Save system setting OK!\",0x40)");
    // An empty box column means that no message is expected, while the settings are still copied
    // and saved.
    QTest::newRow("other language: saved, no box") << 3 << QByteArray();
}

// Saving copies the _mem items, which the window edits, to the ones in force. The values cover a
// rise (brightness 50 to 80), no change (60 and 60, so no write), and a flag going each way.
void TestSysWindows::saveSetting()
{
    QFETCH(int, language);
    QFETCH(QByteArray, box);
    zq_db_set_long("system.LanguageID", language);
    zq_db_set_long("hmi_system_set.brightness", 50);
    zq_db_set_long("hmi_system_set.brightness_mem", 80);
    zq_db_set_long("hmi_system_set.blankdelaysec", 60);
    zq_db_set_long("hmi_system_set.blankdelaysec_mem", 60);
    zq_db_set_long("hmi_system_set.com2_is_rs232_mem", 1);
    zq_db_set_long("hmi_system_set.com5_is_rs232", 1);
    zq_db_set_long("hmi_system_set.com5_is_rs232_mem", 0);
    fire("hmi_sys_set_wnd", "button65", "click");
    // The writes come before sys_save_config(), so the new values are in the database when the
    // configuration is saved. The message follows last.
    QByteArrayList expected = {"hmidb_set_data_value(hmi_system_set.com5_is_rs232,0)",
                               "hmidb_set_data_value(hmi_system_set.com2_is_rs232,1)",
                               "hmidb_set_data_value(hmi_system_set.brightness,80)", "sys_save_config()"};
    if (!box.isEmpty())
        expected << box;
    QCOMPARE(calls(), expected);
    QCOMPARE(value("hmi_system_set.brightness"), 80L);
}

// Three flags set within ten seconds of the first one open the settings window. The timer item
// holds the start time, and 0 means that no attempt is running.
void TestSysWindows::gesture()
{
    // Sets the clock and runs one tick at that time.
    auto at = [](long now) {
        zq_db_set_long("system.CurDateTime", now);
        tick();
    };
    const char *timer = "hmi_system_set.show_sys_wnd_timer";
    // Flags at 100, 104 and 109: the settings window opens at 109, all cleared.
    zq_db_set_long("hmi_system_set.show_sys_wnd1", 1);
    at(100);
    QCOMPARE(value(timer), 100L);
    // A second flag must not restart the count: the start stays at 100, so the time allowed is
    // measured from the first flag.
    zq_db_set_long("hmi_system_set.show_sys_wnd2", 1);
    at(104);
    QCOMPARE(value(timer), 100L);
    // Asked as "not 1" because the window has neither been shown nor hidden up to here, and the
    // answer for such a window need not be 0.
    QVERIFY(zq_window_shown("hmi_sys_set_wnd") != 1);
    zq_db_set_long("hmi_system_set.show_sys_wnd3", 1);
    // 109 - 100 = 9, still in time.
    at(109);
    QCOMPARE(zq_window_shown("hmi_sys_set_wnd"), 1);
    for (const char *name : {timer, "hmi_system_set.show_sys_wnd1", "hmi_system_set.show_sys_wnd2",
                             "hmi_system_set.show_sys_wnd3"})
        QCOMPARE(value(name), 0L);

    // Flag 1 at 100 and nothing else until 111: cleared without opening.
    hmi_window_hide("hmi_sys_set_wnd");
    zq_db_set_long("hmi_system_set.show_sys_wnd1", 1);
    at(100);
    // 110 - 100 = 10 is the last moment at which the attempt still runs; the 11 seconds at 111 end
    // it. The pair of ticks fixes the limit from both sides.
    at(110);
    QCOMPARE(value(timer), 100L);
    // A flag that arrives too late neither extends the attempt nor starts a new one; it is cleared
    // with the others.
    zq_db_set_long("hmi_system_set.show_sys_wnd2", 1);
    at(111);
    QCOMPARE(value(timer), 0L);
    QCOMPARE(value("hmi_system_set.show_sys_wnd1"), 0L);
    QCOMPARE(value("hmi_system_set.show_sys_wnd2"), 0L);
    QCOMPARE(zq_window_shown("hmi_sys_set_wnd"), 0);
    // A clock set back ends a running gesture as well.
    zq_db_set_long("hmi_system_set.show_sys_wnd1", 1);
    at(500);
    // The clock is now 100 seconds before the start. Without this case the flags would stay set
    // until the clock had caught up again.
    at(400);
    QCOMPARE(value("hmi_system_set.show_sys_wnd1"), 0L);
}

// Follows the link window over several ticks of one process: no fault, first fault, a changed
// position, fault gone.
void TestSysWindows::linkWindowIsPlacedOnce()
{
    // The window is placed only at the first link in fault of the process.
    // The panel build's run starts with x at -1, the Windows build's with a
    // position: together they cover both first ticks.
    const int firstX = kPanel ? -1 : 30;
    zq_db_set_long("hmi_system_set.link_timeout_wnd_on", 1);
    zq_db_set_long("hmi_system_set.link_timeout_wnd_x", firstX);
    zq_db_set_long("hmi_system_set.link_timeout_wnd_y", 40);
    tick();   // no link in fault: hidden, not placed
    QCOMPARE(zq_window_shown("sys_link_timeout_wnd"), 0);
    zq_set_timeout_link("COM2", 2);
    tick();
    QCOMPARE(zq_window_shown("sys_link_timeout_wnd"), 1);
    int x = 0, y = 0;
    zq_window_pos("sys_link_timeout_wnd", &x, &y);
    // With x at -1 the window is not moved, so it stays at 0,0 and the 40 in y is ignored as well.
    QCOMPARE(x, kPanel ? 0 : 30);
    QCOMPARE(y, kPanel ? 0 : 40);
    // The position was used up at the first fault. The new 70 must have no effect on a window that
    // is already placed.
    zq_db_set_long("hmi_system_set.link_timeout_wnd_x", 70);
    tick();
    zq_window_pos("sys_link_timeout_wnd", &x, &y);
    QCOMPARE(x, kPanel ? 0 : 30);
    int moves = 0;
    // Counts the moves over all ticks so far, which also catches a repeated move to the same place
    // that the coordinates alone would not show.
    for (const QByteArray &c : calls())
        moves += c.startsWith("hmi_move_window");
    QCOMPARE(moves, kPanel ? 0 : 1);
    zq_set_timeout_link(nullptr, 0);
    tick();
    QCOMPARE(zq_window_shown("sys_link_timeout_wnd"), 0);
}

void TestSysWindows::linkMessages_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("english not open") << 1 << 1 << QByteArray("COM2") << QByteArray("Link: COM2 port not open!");
    QTest::newRow("english time-out") << 1 << 2 << QByteArray("TCP1") << QByteArray("Link: TCP1 communication timeout!");
    QTest::newRow("chinese not open") << 0 << 1 << QByteArray("COM2")
                                      << gbk(QStringLiteral("链路：COM2端口未打开!"));
    QTest::newRow("chinese time-out") << 0 << 2 << QByteArray("COM3") << gbk(QStringLiteral("链路：COM3通信超时!"));
    // A reason or language without a text leaves the item as it was, hence "old" as the expected
    // text. The window is shown nevertheless.
    QTest::newRow("other reason") << 1 << 3 << QByteArray("COM2") << QByteArray("old");
    QTest::newRow("other language") << 2 << 1 << QByteArray("COM2") << QByteArray("old");
    const QByteArray longName(80, 'L');
    // "Link: " and the name make 6 + 80 = 86 bytes, of which the first 62 remain.
    QTest::newRow("long name cut to 62 bytes") << 1 << 1 << longName << ("Link: " + longName).left(62);
    // Cut where a whole character ends, never inside one: after 6 + 54
    // bytes the next character still fits into 62, after 6 + 55 it does not.
    const QByteArray name54(54, 'n'), name55(55, 'n');
    QTest::newRow("chinese character fits")
        << 0 << 1 << name54 << (gbk(QStringLiteral("链路：")) + name54 + gbk(QStringLiteral("端")));
    // The result is 61 bytes long: one byte is left unused, as a two-byte character would end at
    // 63.
    QTest::newRow("chinese cut before a character") << 0 << 1 << name55 << (gbk(QStringLiteral("链路：")) + name55);
}

void TestSysWindows::linkMessages()
{
    QFETCH(int, language);
    QFETCH(int, reason);
    QFETCH(QByteArray, link);
    QFETCH(QByteArray, expected);
    zq_db_set_long("system.LanguageID", language);
    zq_db_set_long("hmi_system_set.link_timeout_wnd_on", 1);
    // A known text beforehand makes "not written" visible in the rows that expect no message.
    zq_db_set_text("hmi_system_set.link_timeout_text", "old");
    zq_set_timeout_link(link.constData(), reason);
    tick();
    QCOMPARE(text("hmi_system_set.link_timeout_text"), expected);
    // Guards the table of rows: an expected text over the limit would be a mistake in the data.
    QVERIFY(expected.size() <= 62);
    QCOMPARE(zq_window_shown("sys_link_timeout_wnd"), 1);
}

// One sequence of ticks in which each step builds on the values left by the one before, so the
// steps can't be reordered. The panel build measures through fakeFsStat(); the Windows build does
// not, and gets its values set by hand.
void TestSysWindows::freeSpace()
{
    const char *flash = "hmi_system_set.flash_free_disk_space", *cf = "hmi_system_set.cf_free_disk_space";
    const QByteArray lowFlash = gbk(QStringLiteral("内部Flash空间不足，请删除部分历史数据或用户数据！"));
    const QByteArray lowCf = gbk(QStringLiteral("CF卡空间不足，请删除部分历史数据或用户数据！"));

    // Measured even with the low-space check off (panel build only).
    g_fs.homeFree = 200;   // 4096 * 200 / 1024 = 800
    tick();
    QCOMPARE(value(flash), kPanel ? 800L : 100000L);
    QCOMPARE(value(cf), kPanel ? 4000L : 100000L);
    QVERIFY(zq_window_shown("sys_low_space_wnd") != 1);
    // Shows that both places are asked once per tick, /home first, and that the Windows build asks
    // for neither.
    QCOMPARE(g_fs.asked, kPanel ? QByteArrayList({"/home", "/cfcard"}) : QByteArrayList());

    zq_db_set_long("hmi_system_set.low_space_wnd_on", 1);
    if (!kPanel)
        zq_db_set_long(flash, 1024);   // the Windows build works on what the items hold
    // The flash holds 800 on the panel and 1024 on Windows, and both must count as low. The card
    // is still well above the limit, so the flash text appears.
    tick();
    QCOMPARE(text("hmi_system_set.low_space_text"), lowFlash);
    QCOMPARE(zq_window_shown("sys_low_space_wnd"), 1);

    // Both low: the CF text is the one that stays.
    g_fs.cfFree = 256;   // exactly 1024
    if (!kPanel)
        zq_db_set_long(cf, 0);
    tick();
    QCOMPARE(text("hmi_system_set.low_space_text"), lowCf);

    // Statistics that cannot be read keep the last value; plenty hides the window.
    g_fs.homeOk = false;
    // 4096 * 1000000 / 1024 = 4000000, the same number that the Windows build gets by hand below.
    g_fs.cfFree = 1000000;
    zq_db_set_long(flash, 5000);
    if (!kPanel)
        zq_db_set_long(cf, 4000000);
    tick();
    // With /home unreadable the 5000 set above has to survive the tick. A failed query must not be
    // taken for an empty disk, which would bring up the window.
    QCOMPARE(value(flash), 5000L);
    QCOMPARE(zq_window_shown("sys_low_space_wnd"), 0);

    // A very large card is held at the largest 32-bit value, not wrapped
    // round to a small one.
    if (kPanel) {
        g_fs.cfBlock = 1ull << 20;
        // The low 32 bits of that sum are 1024, so a value wrapped round would count as low and
        // open the window. This makes the last check below meaningful.
        g_fs.cfFree = (1ull << 22) + 1;   // 4 TiB and 1 MiB: 2^32 + 1024 units
        tick();
        // Read as a double because 4294967295 does not fit into a long where that type has 32
        // bits.
        QCOMPARE(zq_db_get_double(cf), 4294967295.0);
        QCOMPARE(zq_window_shown("sys_low_space_wnd"), 0);
    }
}

// Arranges for each item the timer may change here to differ from its stored value, then fixes the
// order of the write-back, which runs from the last item to the first.
void TestSysWindows::timerWriteBackOrder()
{
    zq_db_set_long("system.CurDateTime", 1000);
    // One flag is enough to start the gesture, which puts the current time of 1000 into
    // show_sys_wnd_timer.
    zq_db_set_long("hmi_system_set.show_sys_wnd2", 1);
    zq_db_set_long("hmi_system_set.low_space_wnd_on", 1);
    zq_db_set_long("hmi_system_set.flash_free_disk_space", 10);
    // One block gives 4096 / 1024 = 4 on the panel, where the 10 set above is overwritten; on
    // Windows the 10 stays. Either way the flash is low and a text is produced.
    g_fs.homeFree = 1;
    tick();
    // Only the names are kept, since the order is the point here and the values differ between the
    // builds.
    QByteArrayList names;
    for (const QByteArray &w : writes())
        names << w.left(w.indexOf(','));
    QByteArrayList expected = {"hmi_system_set.low_space_text"};
    if (kPanel)
        expected << "hmi_system_set.cf_free_disk_space" << "hmi_system_set.flash_free_disk_space";
    expected << "hmi_system_set.link_timeout_text" << "hmi_system_set.show_sys_wnd_timer";
    QCOMPARE(names, expected);
    // Text items are written back on every tick, the rest only when changed.
    zq_trace_clear();
    // Clock and statistics are unchanged, so what remains are the two text items.
    tick();
    QCOMPARE(writes().size(), 2);
}

// The size column is the length of the property's own buffer, closing zero included. The longest
// English text here, the time-out prompt, has 28 characters and needs the 32.
void TestSysWindows::languageTexts_data()
{
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QByteArray>("widget");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QByteArray>("english");

    QTest::newRow("cancel") << QByteArray("sys_set_time_wnd") << QByteArray("button9") << QByteArray("caption") << 16
                            << QStringLiteral("取消") << QByteArray("Cancel");
    QTest::newRow("new time") << QByteArray("sys_set_time_wnd") << QByteArray("text26") << QByteArray("text") << 32
                              << QStringLiteral("新系统时间：") << QByteArray("New System Time:");
    // The double spaces are part of the text: four characters of two bytes and six spaces make 14
    // bytes.
    QTest::newRow("title") << QByteArray("hmi_sys_set_wnd") << QByteArray("text70") << QByteArray("text") << 16
                           << QStringLiteral("系  统  设  置") << QByteArray("System Setting");
    QTest::newRow("com2") << QByteArray("hmi_sys_set_wnd") << QByteArray("text79") << QByteArray("text") << 16
                          << QStringLiteral("串口2：") << QByteArray("COM2");
    QTest::newRow("timeout prompt") << QByteArray("hmi_sys_set_wnd") << QByteArray("numinput17") << QByteArray("prompt")
                                    << 32 << QStringLiteral("请输入延时时间(秒)") << QByteArray("Please input timeout(second)");
    QTest::newRow("update") << QByteArray("hmi_sys_set_wnd") << QByteArray("button88") << QByteArray("caption") << 32
                            << QStringLiteral("程序更新(USB)") << QByteArray("Update(USB)");
    QTest::newRow("plain prompt") << QByteArray("hmi_sys_set_wnd") << QByteArray("numinput82") << QByteArray("prompt")
                                  << 32 << QStringLiteral("请输入") << QByteArray("Please Input");
    QTest::newRow("route") << QByteArray("hmi_sys_set_wnd") << QByteArray("text28") << QByteArray("text") << 16
                           << QStringLiteral("默认路由：") << QByteArray("Route:");
}

// Checks the text in each language, the report of a change, and that the function stays within its
// buffer.
void TestSysWindows::languageTexts()
{
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, widget);
    QFETCH(QByteArray, property);
    QFETCH(int, size);
    QFETCH(QString, chinese);
    QFETCH(QByteArray, english);
    char buf[80];
    // The buffer starts with rubbish instead of zeros, so that padding written by the function can
    // be told from bytes it never touched. The zero at buf[size] ends the old text where the
    // property's buffer ends.
    std::memset(buf, 'x', sizeof buf);
    buf[size] = '\0';
    const char *w = window.constData(), *g = widget.constData(), *p = property.constData();
    zq_db_set_long("system.LanguageID", 0);
    QCOMPARE(prop(w, g, p, buf), 1);
    QCOMPARE(QByteArray(buf), gbk(chinese));
    QCOMPARE(prop(w, g, p, buf), 0);
    // The rest of the buffer must be zeroed, not just closed with one zero. After 取消, which takes
    // 4 bytes, positions 4 to 15 are checked.
    for (int i = int(std::strlen(buf)); i < size; ++i)
        QCOMPARE(buf[i], '\0');
    QCOMPARE(buf[size], '\0');   // nothing beyond the property's buffer
    zq_db_set_long("system.LanguageID", 1);
    QCOMPARE(prop(w, g, p, buf), 1);
    QCOMPARE(QByteArray(buf), english);
    zq_db_set_long("system.LanguageID", 2);   // another language keeps the last text
    QCOMPARE(prop(w, g, p, buf), 0);
    QCOMPARE(QByteArray(buf), english);
}

// Properties that show the value of an item. The buffer is carried on from one to the next, so a 1
// means that the new text differs from the previous one.
void TestSysWindows::valueTexts()
{
    char buf[64] = {};
    zq_db_set_long("hmi_system_set.Second_set", 7);
    // Numbers appear without leading zeros: 7, not 07.
    QCOMPARE(prop("sys_set_time_wnd", "text35", "text", buf), 1);
    QCOMPARE(QByteArray(buf), QByteArray("7"));
    zq_db_set_long("hmi_system_set.Year_set", 2024);
    QCOMPARE(prop("sys_set_time_wnd", "text27", "text", buf), 1);
    QCOMPARE(QByteArray(buf), QByteArray("2024"));
    QCOMPARE(prop("sys_set_time_wnd", "text27", "text", buf), 0);
    zq_db_set_long("system.CurDateTime", 1709283907);
    QCOMPARE(prop("hmi_sys_set_wnd", "text6", "text", buf), 1);
    // Compared with the library's own conversion, so the test depends neither on the time zone nor
    // on the date format.
    QCOMPARE(QByteArray(buf), QByteArray(datetime2str(1709283907u)));
    // 17 characters: this property passes the address on whole, unlike that of the second card
    // tested below.
    zq_db_set_text("hmi_system_set.eth0_mac", "00:11:22:33:44:55");
    QCOMPARE(prop("hmi_sys_set_wnd", "text11", "text", buf), 1);
    QCOMPARE(QByteArray(buf), QByteArray("00:11:22:33:44:55"));
    zq_db_set_text("hmi_system_set.low_space_text", "low");
    QCOMPARE(prop("sys_low_space_wnd", "text1", "text", buf), 1);
    QCOMPARE(QByteArray(buf), QByteArray("low"));
    zq_db_set_text("hmi_system_set.link_timeout_text", "link");
    QCOMPARE(prop("sys_link_timeout_wnd", "text3", "text", buf), 1);
    QCOMPARE(QByteArray(buf), QByteArray("link"));
}

void TestSysWindows::textTooLongForItsBufferIsReportedOnce()
{
    // The second card's MAC address does not fit its 16-byte buffer: the
    // buffer holds the first 15 bytes, and "changed" is reported only when
    // the cut text really differs.
    char buf[17];
    // Sixteen bytes for the property and one behind them, which must still be 'x' afterwards.
    std::memset(buf, 'x', sizeof buf);
    zq_db_set_text("hmi_system_set.eth1_mac", "00:11:22:33:44:55");
    QCOMPARE(prop("hmi_sys_set_wnd", "text12", "text", buf), 1);
    // The length is given explicitly because the closing zero is part of what is compared.
    QCOMPARE(QByteArray(buf, 16), QByteArray("00:11:22:33:44:\0", 16));
    QCOMPARE(buf[16], 'x');
    QCOMPARE(prop("hmi_sys_set_wnd", "text12", "text", buf), 0);
    // The change lies in the last two characters, beyond the cut. Comparing the full text with the
    // buffer would report a change on each call and keep the widget being redrawn.
    zq_db_set_text("hmi_system_set.eth1_mac", "00:11:22:33:44:66");
    QCOMPARE(prop("hmi_sys_set_wnd", "text12", "text", buf), 0);   // same first 15 bytes
    zq_db_set_text("hmi_system_set.eth1_mac", "01:11:22:33:44:55");
    QCOMPARE(prop("hmi_sys_set_wnd", "text12", "text", buf), 1);
}

void TestSysWindows::colours_data()
{
    QTest::addColumn<QByteArray>("widget");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<int>("itemValue");
    QTest::addColumn<uint>("colour");

    // The lowest byte is the red part, so red is 0x0000ff.
    const uint red = 0x0000ff, white = 0xffffff, black = 0;
    QTest::newRow("text33 english default") << QByteArray("text33") << QByteArray("color")
                                            << QByteArray("hmi_system_set.DefaultLanguageID") << 1 << red;
    QTest::newRow("text33 chinese default") << QByteArray("text33") << QByteArray("color")
                                            << QByteArray("hmi_system_set.DefaultLanguageID") << 0 << black;
    QTest::newRow("text32 chinese default") << QByteArray("text32") << QByteArray("color")
                                            << QByteArray("hmi_system_set.DefaultLanguageID") << 0 << red;
    // A value that stands for neither language leaves the label black rather than falling back to
    // one of the two.
    QTest::newRow("text32 other") << QByteArray("text32") << QByteArray("color")
                                  << QByteArray("hmi_system_set.DefaultLanguageID") << 5 << black;
    // Any value other than 0 counts as on, as with the serial switches.
    QTest::newRow("ellipse8 on") << QByteArray("ellipse8") << QByteArray("fillcolor")
                                 << QByteArray("hmi_system_set.link_timeout_wnd_on") << 3 << red;
    QTest::newRow("ellipse8 off") << QByteArray("ellipse8") << QByteArray("fillcolor")
                                  << QByteArray("hmi_system_set.link_timeout_wnd_on") << 0 << white;
    // Two circles that show one flag: the first is red while the flag is set, the second while it
    // is clear. Just one of them may be red at a time, so each pair is tried with both values.
    struct Pair {
        const char *on, *off, *item;
    } pairs[] = {{"ellipse14", "ellipse93", "hmi_system_set.com2_is_rs232_mem"},
                 {"ellipse22", "ellipse19", "hmi_system_set.com3_is_rs232_mem"},
                 {"ellipse18", "ellipse23", "hmi_system_set.com4_is_rs232_mem"}};
    for (const Pair &p : pairs) {
        QTest::addRow("%s set", p.on) << QByteArray(p.on) << QByteArray("fillcolor") << QByteArray(p.item) << 1 << red;
        QTest::addRow("%s clear", p.on) << QByteArray(p.on) << QByteArray("fillcolor") << QByteArray(p.item) << 0 << white;
        QTest::addRow("%s set", p.off) << QByteArray(p.off) << QByteArray("fillcolor") << QByteArray(p.item) << 1 << white;
        QTest::addRow("%s clear", p.off) << QByteArray(p.off) << QByteArray("fillcolor") << QByteArray(p.item) << 0 << red;
    }
}

void TestSysWindows::colours()
{
    QFETCH(QByteArray, widget);
    QFETCH(QByteArray, property);
    QFETCH(QByteArray, item);
    QFETCH(int, itemValue);
    QFETCH(uint, colour);
    zq_db_set_long(item.constData(), itemValue);
    // None of the three colours, so the first call has to report a change, even for black, which a
    // zeroed word would hide.
    uint32_t word = 0x12345678;
    QCOMPARE(prop("hmi_sys_set_wnd", widget.constData(), property.constData(), &word), 1);
    QCOMPARE(uint(word), colour);
    QCOMPARE(prop("hmi_sys_set_wnd", widget.constData(), property.constData(), &word), 0);
}

// The functions remember where they found their items. This test replaces the database between two
// calls of the same function, so a reference kept from the old one would show.
void TestSysWindows::cacheWordsSurviveANewDatabase()
{
    char buf[16] = {};
    zq_db_set_long("system.LanguageID", 1);
    // The first call lets the function find its items before the database is replaced.
    QCOMPARE(prop("sys_set_time_wnd", "button9", "caption", buf), 1);
    // The runtime builds its database anew: the functions find the new items.
    zq_reset();
    defineItems();
    zq_db_set_long("system.LanguageID", 0);
    // The Chinese caption proves that the language was read from the new item; the old one held 1.
    QCOMPARE(prop("sys_set_time_wnd", "button9", "caption", buf), 1);
    QCOMPARE(QByteArray(buf), gbk(QStringLiteral("取消")));
    // With the item gone the function must notice this as well, and report "unchanged" instead of
    // going on with what it remembered.
    zq_db_remove("system.LanguageID");
    QCOMPARE(prop("sys_set_time_wnd", "button9", "caption", buf), 0);
}

// Starts without a graphical application object, so the test also runs where there is no display.
// The class is defined in this source file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestSysWindows)
#include "tst_syswindows.moc"
