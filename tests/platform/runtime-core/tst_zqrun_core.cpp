// Database, windows, answers, system calls, widget instances, data logs
// and the drawing screen of the runtime-core stand-in.
#include "zqrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <cstring>

namespace {

// Copies one trace out as byte arrays in recorded order, so a test can compare the whole log in
// one step. It only reads; the records stay until zq_trace_clear or zq_reset.
QByteArrayList lines(int log)
{
    QByteArrayList out;
    for (int i = 0; i < zq_trace_count(log); ++i) {
        // With no buffer the call just tells the text's length, not counting the zero byte.
        int n = zq_trace_get(log, i, nullptr, 0);
        QByteArray line(n, '\0');
        // The size passed is one more than n because the zero byte is written too. QByteArray
        // keeps a spare byte behind its data, so that write still lands in its own storage.
        zq_trace_get(log, i, line.data(), size_t(n) + 1);
        out << line;
    }
    return out;
}

// A small class that counts its callbacks in priv.
struct Counter {
    int created = 0, drawn = 0, events = 0;
    // The click position as the event callback receives it: x in the high 16 bits, y in the low
    // 16. A click at (300, 20) arrives as 300 * 65536 + 20 = 19660820.
    unsigned lastPoint = 0;
};

// Refuses the instance while it has no "varname" property. The check comes before the allocation,
// so a refused create leaves priv null and nothing to release.
int counterCreate(hmi_widget_t *w)
{
    if (!hmi_widget_get_property(w, "varname"))
        return 0;
    // No constructor runs here, so the zeroed memory takes the place of the initialisers in
    // Counter. The block comes from sys_calloc because counterDestroy returns it with sys_free and
    // the lifecycle test counts it through zq_mem_outstanding.
    auto *c = static_cast<Counter *>(sys_calloc(1, sizeof(Counter)));
    c->created = 1;
    w->priv = c;
    return 1;
}

// Needs priv to point at a Counter, so it may run only after counterCreate has succeeded. An
// instance of drawOnlyOps never gets a Counter, and the tests here create such instances without
// drawing them.
int counterDraw(void *gc, hmi_widget_t *w)
{
    static_cast<Counter *>(w->priv)->drawn++;
    // Stays null when the instance has no "color" property; the rectangle then gets neither border
    // nor fill, but the call is still made.
    _hmi_color_t *color = nullptr;
    if (hmi_widget_prop_t *prop = hmi_widget_get_property(w, "color"))
        color = static_cast<_hmi_color_t *>(prop->value);
    // The same colour serves as border and as fill, which is why the lifecycle test finds it twice
    // in the trace line.
    return gui_rectangle(gc, w->rect.x1, w->rect.y1, w->rect.x2, w->rect.y2, color, color);
}

// Counts over the whole run, as init() does not set it back. The lifecycle test expects 0 and then
// 1, so a second test that destroys a counter instance would have to reset it first.
int g_destroyed = 0;

// Gives back the block taken in counterCreate. It must run once for each successful create, and
// not for a failed one.
void counterDestroy(hmi_widget_t *w)
{
    ++g_destroyed;
    sys_free(w->priv);
    w->priv = nullptr;
}

int counterEvent(hmi_widget_t *w, const char *event, unsigned point)
{
    // Six bytes take in the zero byte of "click", so "clicked" differs at its sixth byte and is
    // not taken for a click.
    if (std::memcmp(event, "click", 6) != 0)
        return 0;
    auto *c = static_cast<Counter *>(w->priv);
    c->events++;
    c->lastPoint = point;
    return 1;
}

// The entries are positional: create, draw, destroy, changed, event. With changed left null,
// zq_widget_changed answers 0 for these instances.
const widget_class_ops counterOps = {counterCreate, counterDraw, counterDestroy, nullptr, counterEvent};
// Without a create entry an instance counts as created at once, and without a destroy entry
// nothing touches its priv on release. Most property tests use this class because they need an
// instance but no behaviour.
const widget_class_ops drawOnlyOps = {nullptr, counterDraw, nullptr, nullptr, nullptr};

} // namespace

// Qt Test runs each private slot as a test of its own; a slot ending in _data supplies the rows
// for the slot it is named after. As the class is defined in a .cpp file, the moc output has to be
// included at the end of that file.
class TestZqRunCore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and before each data row, so a test starts with no items
    // and empty traces. Window records are the exception: they survive the reset, as windowsByName
    // shows.
    void init() { zq_reset(); }

    void itemsHoldTheirTypeWidth_data();
    void itemsHoldTheirTypeWidth();
    void textItemsAreBounded();
    void cacheWordFindsTheItemAgain();
    void unknownItems();
    void lookUpLog();
    void windowsByName();
    void scriptedAnswers();
    void systemCallsAreOnlyLogged();
    void drawingTraceFormat();
    void drawsIntoTheScreenWhenAsked();
    void gradientsRunFromStartToEnd_data();
    void gradientsRunFromStartToEnd();
    void widgetInstanceLifecycle();
    void propertiesFromScreenFileValues_data();
    void propertiesFromScreenFileValues();
    void dataLogsAndFiles();
    void historyByTime();
    void propertyOfExactBytes();
    void textsEndInsideTheirBuffer_data();
    void textsEndInsideTheirBuffer();
    void declaredTypesDecideTheStorage();
    void drawCallsCountedWhileNotRecorded();
    void droppedRecordsReleased();
};

// Each row gives the item's width in bytes, a number to write and the number expected back.
// Out-of-range values stop at the type's limit, and fractions are cut towards zero.
void TestZqRunCore::itemsHoldTheirTypeWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("written");
    QTest::addColumn<double>("read");

    // A bit item holds just 0 or 1, so any non-zero number such as 5 reads back as 1.
    QTest::newRow("bit") << int(HMIDB_BIT) << 1 << 5.0 << 1.0;
    QTest::newRow("char saturates") << int(HMIDB_CHAR) << 1 << -300.0 << -128.0;
    QTest::newRow("uchar saturates") << int(HMIDB_UCHAR) << 1 << 256.0 << 255.0;
    // Cut towards zero, not rounded: -2.9 becomes -2, where rounding would give -3.
    QTest::newRow("short") << int(HMIDB_SHORT) << 2 << -2.9 << -2.0;
    QTest::newRow("ushort") << int(HMIDB_USHORT) << 2 << 65535.0 << 65535.0;
    // Four bytes whatever the width of the host's own long, which is eight on many 64-bit systems.
    QTest::newRow("long") << int(HMIDB_LONG) << 4 << -70000.0 << -70000.0;
    // An unsigned item stops at 0 for negative input and does not wrap round to 4294967295.
    QTest::newRow("ulong below zero") << int(HMIDB_ULONG) << 4 << -1.0 << 0.0;
    QTest::newRow("float") << int(HMIDB_FLOAT) << 4 << 0.5 << 0.5;
    // Far beyond the range of a float, so this row passes only if the value stays a double all the
    // way.
    QTest::newRow("double") << int(HMIDB_DOUBLE) << 8 << 1e100 << 1e100;
}

// Writes the number through the float call, the double call and the raw byte call, and expects the
// same reading after the last two.
void TestZqRunCore::itemsHoldTheirTypeWidth()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(double, written);
    QFETCH(double, read);
    // A length of 0 leaves the size to the type.
    hmidb_data_t *item = zq_db_define("db.item", type, 0);
    QVERIFY(item);
    QCOMPARE(item->size, size);
    QCOMPARE(int(item->type), type);
    QCOMPARE(item->value, hmidb_get_data_value("db.item"));
    // 1e100 does not fit a float, so for a double item any answer is accepted here. The value
    // checked below comes from the double write that follows.
    QVERIFY(hmidb_set_value_by_float("db.item", float(written)) || type == HMIDB_DOUBLE);
    QVERIFY(zq_db_set_double("db.item", written));
    QCOMPARE(zq_db_get_double("db.item"), read);
    // A write copies exactly the item's width from the caller's buffer.
    QByteArray raw(size, '\0');
    // The bytes are saved before the item is set to 0, so the later reading can match only if
    // hmidb_set_data_value really copied them back.
    std::memcpy(raw.data(), item->value, size_t(size));
    zq_db_set_long("db.item", 0);
    QCOMPARE(hmidb_set_data_value("db.item", raw.constData()), 1);
    QCOMPARE(zq_db_get_double("db.item"), read);
}

// Covers the two ways a text leaves or enters an item: cut to the item's buffer on writing, and
// copied out with its zero byte on reading.
void TestZqRunCore::textItemsAreBounded()
{
    hmidb_data_t *item = zq_db_define("sys.text", HMIDB_STRING, 0);
    // A text item defined with length 0 gets 64 bytes, zero byte included.
    QCOMPARE(item->size, 64);
    QByteArray longText(100, 'a');
    QCOMPARE(hmidb_set_data_value("sys.text", longText.constData()), 1);
    // Of the 100 characters 63 remain, since the 64th byte of the buffer has to end the text.
    QCOMPARE(QByteArray(zq_db_get_text("sys.text")), QByteArray(63, 'a'));
    // A text item's own buffer may be passed back to it.
    std::strcpy(static_cast<char *>(item->value), "own");
    // Source and destination are the same address here, so the call must neither clear the item
    // before reading nor lose the text.
    QCOMPARE(hmidb_set_data_value("sys.text", item->value), 1);
    QCOMPARE(lines(ZQ_TRACE_CALL).last(), QByteArray("hmidb_set_data_value(sys.text,\"own\")"));

    zq_db_define("syskeyboard.Prompt", HMIDB_STRING, 100);
    zq_db_set_text("syskeyboard.Prompt", "Enter value");
    char buf[100];
    // Filled with a character that is not zero, so the comparison below holds only if the call
    // writes the zero byte itself.
    std::memset(buf, 'x', sizeof buf);
    // Group and name are joined with a dot, so this finds the item defined as
    // "syskeyboard.Prompt".
    QCOMPARE(rtdb_get_data_value_by_name("syskeyboard", "Prompt", buf), 1);
    QCOMPARE(QByteArray(buf), QByteArray("Enter value"));
    // A missing item gives 0 and leaves the caller's buffer as it was; the earlier text must still
    // be there.
    QCOMPARE(rtdb_get_data_value_by_name("syskeyboard", "Missing", buf), 0);
    QCOMPARE(QByteArray(buf), QByteArray("Enter value"));
}

// The caller keeps one pointer-sized word for each place that reads an item, and the call fills it
// on first use. Whatever the word holds, the answer must be the same as a look-up by name.
void TestZqRunCore::cacheWordFindsTheItemAgain()
{
    zq_db_define("a.one", HMIDB_LONG, 0);
    zq_db_define("a.two", HMIDB_LONG, 0);
    void *cache = nullptr;
    // The word is null at first, so this call has to look the name up and then fill the word.
    void *value = hmidb_get_data_value_by_ptr("a.one", &cache);
    QVERIFY(cache);
    QCOMPARE(value, hmidb_get_data_value("a.one"));
    QCOMPARE(hmidb_get_data_value_by_ptr("a.one", &cache), value);
    // A word filled for another name, or for an item since removed, is not trusted.
    QCOMPARE(hmidb_get_data_value_by_ptr("a.two", &cache), hmidb_get_data_value("a.two"));
    // The reset removes the items but the caller's word keeps its old content. The next call must
    // notice this and not return storage of the removed item.
    zq_reset();
    zq_db_define("a.two", HMIDB_LONG, 0);
    QCOMPARE(hmidb_get_data_value_by_ptr("a.two", &cache), hmidb_get_data_value("a.two"));
    // This name is no longer defined, so the value is null and the word is cleared too, which
    // makes the next call start afresh.
    QCOMPARE(hmidb_get_data_value_by_ptr("a.one", &cache), nullptr);
    QCOMPARE(cache, nullptr);
}

// Names that are not defined, and a null name, give null or 0 and do not create an item. The
// failed writes leave no line in the call trace either.
void TestZqRunCore::unknownItems()
{
    QCOMPARE(hmidb_get_data_by_name("none"), nullptr);
    QCOMPARE(hmidb_get_data_value("none"), nullptr);
    QCOMPARE(hmidb_get_data_value(nullptr), nullptr);
    int v = 1;
    QCOMPARE(hmidb_set_data_value("none", &v), 0);
    QCOMPARE(hmidb_set_value_by_float("none", 1.0f), 0);
    QCOMPARE(zq_db_define("x", 8, 0), nullptr);   // no such type byte
    QCOMPARE(zq_trace_count(ZQ_TRACE_CALL), 0);
}

// Every name the database calls are asked for, found or not, in call
// order; the value calls of the stand-in's own (zq_db_) are no look-ups.
void TestZqRunCore::lookUpLog()
{
    zq_db_define("a.one", HMIDB_LONG, 0);
    zq_db_define("kb.Prompt", HMIDB_STRING, 0);
    zq_db_set_long("a.one", 3);
    QCOMPARE(zq_db_get_long("a.one"), 3L);
    void *cache = nullptr;
    const int v = 1;
    char buffer[64] = {};
    hmidb_get_data_by_name("a.one");
    hmidb_get_data_value("none");
    hmidb_get_data_value_by_ptr("a.one", &cache);
    // A look-up answered with the help of the cache word is recorded like the first one, so
    // "a.one" appears once for each call.
    hmidb_get_data_value_by_ptr("a.one", &cache);
    hmidb_set_data_value("a.one", &v);
    hmidb_set_value_by_float("gone", 1.0f);
    rtdb_get_data_value_by_name("kb", "Prompt", buffer);
    rtdb_get_data_value_by_name("kb", "Missing", nullptr);
    // A null name leaves no record: nine calls were made, and eight names are expected.
    hmidb_get_data_value(nullptr);
    QCOMPARE(lines(ZQ_TRACE_LOOKUP), (QByteArrayList{ "a.one", "none", "a.one", "a.one", "a.one", "gone",
                                                      "kb.Prompt", "kb.Missing" }));
    // Of the two writes only the one that found its item is in the call trace; the write to "gone"
    // is seen in the look-ups alone.
    QCOMPARE(lines(ZQ_TRACE_CALL), QByteArrayList{ "hmidb_set_data_value(a.one,1)" });

    // Switching the recording off keeps what is already there, so the count stays at 8 although
    // another look-up follows.
    zq_trace_enable(0);
    hmidb_get_data_value("a.one");
    zq_trace_enable(1);
    QCOMPARE(zq_trace_count(ZQ_TRACE_LOOKUP), 8);
    zq_trace_clear();
    QCOMPARE(zq_trace_count(ZQ_TRACE_LOOKUP), 0);
    hmidb_get_data_value("a.one");
    zq_reset();
    QCOMPARE(zq_trace_count(ZQ_TRACE_LOOKUP), 0);
}

// A window record comes into being when its name is first used, either by zq_window or by a call
// such as hmi_window_show.
void TestZqRunCore::windowsByName()
{
    hmi_window_t *w = zq_window("main");
    QCOMPARE(QByteArray(w->name), QByteArray("main"));
    // The record exists but has not been shown, which is 0; a name nobody has used yet gives -1.
    QCOMPARE(zq_window_shown("main"), 0);
    QCOMPARE(zq_window_shown("other"), -1);
    QCOMPARE(hmi_window_show("other"), 1);
    QCOMPARE(zq_window_shown("other"), 1);
    // A negative position is valid and must be kept as it is, so -1 here is a coordinate and not
    // an error value.
    QCOMPARE(hmi_move_window("other", -1, 40), 1);
    int x = 0, y = 0;
    QVERIFY(zq_window_pos("other", &x, &y));
    QCOMPARE(x, -1);
    QCOMPARE(y, 40);
    QCOMPARE(hmi_window_hide("other"), 1);
    QCOMPARE(zq_window_shown("other"), 0);
    QCOMPARE(lines(ZQ_TRACE_CALL), QByteArrayList({"hmi_window_show(other)", "hmi_move_window(other,-1,40)",
                                                   "hmi_window_hide(other)"}));
    zq_reset();
    QCOMPARE(zq_window("main"), w);   // records outlive a reset
}

// Answers are queued before the dialogs open, and each dialog takes the next one. Message boxes
// and data inputs have separate queues.
void TestZqRunCore::scriptedAnswers()
{
    // With nothing queued and no default set, a message box answers OK.
    QCOMPARE(msgbox("t", "x", 64), HMI_IDOK);
    zq_msgbox_push(HMI_IDYES);
    // The default applies only when the queue is empty: the next box takes the queued Yes, the one
    // after it gets No.
    zq_msgbox_set_default(HMI_IDNO);
    QCOMPARE(msgbox("Information", "Are you \"sure\"?", 0x124), HMI_IDYES);
    QCOMPARE(msgbox("t", "x", 0), HMI_IDNO);

    zq_db_define("set.Year", HMIDB_USHORT, 0);
    // Three answers for four calls: 2024 is within 2000 to 2100 and is written, 1999 is refused,
    // the third is a cancel, and the fourth call finds the queue empty. A refused answer is used
    // up all the same.
    zq_input_push(2024);
    zq_input_push(1999);      // below the minimum: refused
    zq_input_push_cancel();
    QCOMPARE(data_input_window("set.Year", "Year", 2000, 2100, 0), 1);
    QCOMPARE(zq_db_get_long("set.Year"), 2024L);
    QCOMPARE(data_input_window("set.Year", "Year", 2000, 2100, 0), 0);
    QCOMPARE(data_input_window("set.Year", "Year", 2000, 2100, 0), 0);
    QCOMPARE(data_input_window("set.Year", "Year", 2000, 2100, 0), 0);   // nothing scripted
    // None of the three failed inputs may have touched the item.
    QCOMPARE(zq_db_get_long("set.Year"), 2024L);

    QByteArrayList log = lines(ZQ_TRACE_CALL);
    QCOMPARE(log.at(0), QByteArray("msgbox(\"t\",\"x\",0x40)"));
    // Quotes inside a text are written as \x22, so a quote in the trace always marks the start or
    // end of a text.
    QCOMPARE(log.at(1), QByteArray("msgbox(\"Information\",\"Are you \\x22sure\\x22?\",0x124)"));
    // The input window is recorded before the write it causes, so index 3 is the window and index
    // 4 the write.
    QCOMPARE(log.at(3), QByteArray("data_input_window(set.Year,\"Year\",2000,2100,0)"));
    QCOMPARE(log.at(4), QByteArray("hmidb_set_data_value(set.Year,2024)"));
    // Three message boxes, four input windows and one write; the refused, cancelled and unscripted
    // inputs add no write.
    QCOMPARE(log.size(), 8);
}

// Each call only leaves a trace line with its arguments and a fixed answer, so the test can run on
// a development machine without setting its clock or shutting it down.
void TestZqRunCore::systemCallsAreOnlyLogged()
{
    QCOMPARE(setsystime(2024, 3, 1, 9, 5, 7), 1);
    QCOMPARE(sys_save_config(), 1);
    QCOMPARE(sys_shutdown(3), 1);
    QCOMPARE(touch_adjust(), 1);
    QCOMPARE(prog_upgrade(), 1);
    // The configuration generator is recorded too; there is no project
    // folder for it here.
    char arg0[] = "cfggen", arg1[] = "/dev/null/p";
    char *argv[] = {arg0, arg1};
    QCOMPARE(dll_mcgen(2, argv), 1);
    // The one call in this group that answers 0; null pointers appear in the trace as the word
    // null.
    QCOMPARE(dll_main(nullptr, nullptr, "/home/p 1 192.168.0.5 8200 1000 500", 1), 0);
    QCOMPARE(lines(ZQ_TRACE_CALL),
             QByteArrayList({"setsystime(2024,3,1,9,5,7)", "sys_save_config()", "sys_shutdown(3)", "touch_adjust()",
                             "prog_upgrade()", "dll_mcgen(2,\"cfggen\",\"/dev/null/p\")",
                             "dll_main(null,null,\"/home/p 1 192.168.0.5 8200 1000 500\",1)"}));

    int reason = 0;
    // Before a timeout is scripted there is no link name, so the answer is null and not an empty
    // text.
    QCOMPARE(io_device_get_timeout_linkname(&reason), nullptr);
    zq_set_timeout_link("COM2", 2);
    QCOMPARE(QByteArray(io_device_get_timeout_linkname(&reason)), QByteArray("COM2"));
    QCOMPARE(reason, 2);

    QCOMPARE(QByteArray(get_const_string_by_id(12345)), QByteArray());
    QVERIFY(*get_const_string_by_id(801));
    void *font = gui_get_font("", 1, 0, 16, "");
    QVERIFY(font);
    // The same arguments must give the same font pointer, and a change in one of them a different
    // one, so callers may ask for a font on each draw.
    QCOMPARE(gui_get_font("", 1, 0, 16, ""), font);
    QVERIFY(gui_get_font("", 0, 0, 16, "") != font);
}

// Fixes the text form of the drawing trace, which other tests compare literally: colours as
// #rrggbb, rectangles and points in brackets, null pointers as null.
void TestZqRunCore::drawingTraceFormat()
{
    _hmi_color_t red = {255, 0, 0}, blue = {0, 0, 255};
    // The drawing calls treat this as an opaque context; the test needs only its address, for the
    // comparison with zq_trace_gc.
    int gcWord[2] = {0, 0};
    // Three points as x, y pairs, so the count passed to gui_polygon is 3 and not 6.
    const int points[] = {0, 0, 10, -5, 20, 7};
    _hmi_rect_t rect = {1, 2, 3, 4};
    gui_line(gcWord, 1, 2, 30, 2, 1, 2, &red);
    gui_rectangle(gcWord, 0, 0, 9, 9, &red, nullptr);
    gui_polygon(gcWord, points, 3, &red, &blue);
    gui_ellipse_ex(gcWord, &rect, &red, &blue, 3);
    // The count of 4 covers a, the quote, b and the line feed; the last two kinds that would spoil
    // a trace line appear as \x22 and \x0a.
    gui_text(gcWord, 0, 0, 50, 10, "a\"b\n", 4, &blue, 7);
    gui_gradrectangle(gcWord, rect, red, blue, 34);
    gui_pic(gcWord, -1, 2, 4464, 8, nullptr, 1, &blue);
    QCOMPARE(lines(ZQ_TRACE_DRAW),
             QByteArrayList({"gui_line(1,2,30,2,1,2,#ff0000)", "gui_rectangle(0,0,9,9,#ff0000,null)",
                             "gui_polygon([(0,0),(10,-5),(20,7)],3,#ff0000,#0000ff)",
                             "gui_ellipse_ex([1,2,3,4],#ff0000,#0000ff,3)",
                             "gui_text(0,0,50,10,\"a\\x22b\\x0a\",4,#0000ff,7)",
                             "gui_gradrectangle([1,2,3,4],#ff0000,#0000ff,34)",
                             "gui_pic(-1,2,4464,8,null,1,#0000ff)"}));
    // The context is kept beside the trace line and not in it, because an address would differ
    // from run to run.
    QCOMPARE(zq_trace_gc(0), static_cast<const void *>(gcWord));
    QCOMPARE(zq_trace_count(ZQ_TRACE_CALL), 0);

    QCOMPARE(gui_loadpic("/nonexistent/picture.bmp"), nullptr);
    // The running test program is a file that is sure to exist. A non-null result here shows that
    // loading asks for a readable file, not for a valid picture.
    void *pic = gui_loadpic(qPrintable(QCoreApplication::applicationFilePath()));
    QVERIFY(pic);
    gui_unloadpic(pic);

    // A colour word serves as a colour record.
    uint32_t word = 0x00336699;
    // On a little-endian host the word 0x00336699 lies in memory as 99 66 33 00, which is red
    // 0x99, green 0x66, blue 0x33. Only these three bytes are compared; the fourth is no part of
    // the colour.
    _hmi_color_t c = hmi_color_from_word(word);
    QCOMPARE(std::memcmp(&c, &word, 3), 0);
}

// With a screen open the primitives draw as well as being recorded: a
// colour word's low byte is red, a null border leaves the fill alone,
// angles run clockwise from 9 o'clock, right-aligned text ends at the box,
// a gradient steps as the designer's does. Closed, nothing is drawn.
void TestZqRunCore::drawsIntoTheScreenWhenAsked()
{
    int gc = 0;
    // Here the low byte is red, while screen pixels have red in the high byte. The word 0x0000FF
    // therefore shows up as pixel 0xFF0000.
    const uint32_t redWord = 0x0000FF, greenWord = 0x00FF00;
    const auto *red = reinterpret_cast<const _hmi_color_t *>(&redWord);
    const auto *green = reinterpret_cast<const _hmi_color_t *>(&greenWord);
    const _hmi_color_t white = {255, 255, 255};
    QVERIFY(!zq_screen_bits(nullptr, nullptr));
    // Without a screen the call must still be recorded, as it is the first of the three lines
    // counted below.
    gui_rectangle(&gc, 0, 0, 3, 3, nullptr, red);
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 1);

    QVERIFY(zq_screen_open(24, 16));
    int w = 0, h = 0;
    // This pointer is used for all later checks without being asked for again, so drawing and
    // filling must not move the pixels. It is valid only until zq_screen_close.
    const uint32_t *bits = zq_screen_bits(&w, &h);
    QVERIFY(bits);
    QCOMPARE(w, 24);
    QCOMPARE(h, 16);
    // Pixels are stored row by row without padding. The lambda checks no bounds, so x must stay
    // below 24 and y below 16.
    auto at = [&](int x, int y) { return bits[y * w + x]; };
    gui_rectangle(&gc, 1, 1, 4, 3, nullptr, red);
    QCOMPARE(at(1, 1), 0xFF0000u);
    // Both corners belong to the rectangle: x from 1 to 4 is four pixels wide, and x = 5 is the
    // first one outside.
    QCOMPARE(at(4, 3), 0xFF0000u);
    QCOMPARE(at(5, 3), 0u);
    gui_rectangle(&gc, 6, 1, 9, 3, green, nullptr);
    QCOMPARE(at(6, 1), 0x00FF00u);
    QCOMPARE(at(7, 2), 0u);
    // One rectangle before the screen was opened and two after it.
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 3);

    zq_screen_fill(0);
    // Centre (5, 5), radius 4, a quarter circle from 9 o'clock to 12 o'clock: it starts at (1, 5)
    // and ends at (5, 1). Halfway, 5 - 4 * 0.707 is about 2.2, which gives pixel (2, 2).
    gui_arc(&gc, 5, 5, 4, 0, 90, &white, 1);
    QCOMPARE(at(1, 5), 0xFFFFFFu);
    QCOMPARE(at(5, 1), 0xFFFFFFu);
    QCOMPARE(at(2, 2), 0xFFFFFFu);
    QCOMPARE(at(9, 5), 0u);
    QCOMPARE(at(5, 9), 0u);

    zq_screen_fill(0);
    // The box is 24 pixels wide and the two characters take 8 each, so right-aligned text starts
    // at x = 8 and the first eight columns stay black.
    gui_text(&gc, 0, 0, 23, 15, "ab", 2, &white, 2);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 16; ++y)
            QCOMPARE(at(x, y), 0u);
    // Both letters have a lit pixel at column 2, row 3 of their cell; the cells start at x = 8 and
    // x = 16.
    QCOMPARE(at(8 + 2, 3), 0xFFFFFFu);
    QCOMPARE(at(16 + 2, 3), 0xFFFFFFu);

    zq_screen_fill(0);
    const _hmi_rect_t band = {0, 4, 10, 6};
    // Runs from left to right over x = 0 to 10. Halfway, at x = 5, red is 200 * 5 / 10 = 100, or
    // 0x64, and at x = 10 it reaches the full 200, or 0xC8.
    gui_gradrectangle(&gc, band, _hmi_color_t{0, 0, 0}, _hmi_color_t{200, 0, 0}, 34);
    QCOMPARE(at(0, 5), 0u);
    QCOMPARE(at(5, 5), 0x640000u);
    QCOMPARE(at(10, 6), 0xC80000u);
    QCOMPARE(at(11, 5), 0u);

    // The process number keeps test programs running at the same time from writing to the same
    // file.
    const QString path = QDir::temp().filePath("zqrun_screen_%1.ppm").arg(QCoreApplication::applicationPid());
    QVERIFY(zq_screen_save(QFile::encodeName(path).constData()));
    // The header takes 13 bytes and each of the 384 pixels three, 1165 bytes in all; padding or a
    // fourth byte for each pixel would change the size.
    QCOMPARE(QFileInfo(path).size(), qint64(QByteArray("P6\n24 16\n255\n").size() + 24 * 16 * 3));
    QFile::remove(path);

    zq_screen_close();
    QVERIFY(!zq_screen_bits(nullptr, nullptr));
    // Drawing after the close must do no harm. The old pixel pointer may no longer be read, so
    // from here on only return values are checked.
    gui_ellipse(&gc, 0, 0, 5, 5, &white, &white);
    QVERIFY(!zq_screen_save(QFile::encodeName(path).constData()));
}

// Gradients from black to (200, 0, 0) on a grey screen: where each shape
// starts and ends, and a step between; a kind outside the shape's range
// draws nothing. The red value of the pixel, -1 for the grey background.
void TestZqRunCore::gradientsRunFromStartToEnd_data()
{
    QTest::addColumn<int>("shape"); // 0 rectangle, 1 triangle, 2 ellipse
    QTest::addColumn<QList<int>>("box");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("points"); // x, y, red
    // Each group of three is x, y and the expected red. Over rows 0 to 10, row 5 is halfway and
    // gives 100; row 11 lies below the box and stays grey.
    QTest::newRow("top to bottom") << 0 << QList<int>{0, 0, 10, 10} << 38
                                   << QList<int>{3, 0, 0, 3, 5, 100, 3, 10, 200, 3, 11, -1};
    // The start colour is at x = 5 and both sides reach 200. At x = 7 the distance is 2 of 5, so
    // red is 200 * 2 / 5 = 80.
    QTest::newRow("horizontal centre to sides") << 0 << QList<int>{0, 0, 10, 4} << 32
                                                << QList<int>{5, 2, 0, 0, 2, 200, 10, 2, 200, 7, 2, 80};
    QTest::newRow("left top to right bottom, the other diagonal halfway")
        << 0 << QList<int>{0, 0, 10, 10} << 42 << QList<int>{0, 0, 0, 10, 10, 200, 10, 0, 100, 0, 10, 100};
    // Two opposite corners hold the start colour. The corner (10, 0) lies on the diagonal through
    // the centre and so has the end colour, as the centre does.
    QTest::newRow("corners to the centre") << 0 << QList<int>{0, 0, 10, 10} << 45
                                           << QList<int>{0, 0, 0, 10, 10, 0, 10, 0, 200, 5, 5, 200};
    // Top and bottom are the same row, which leaves no height for the diagonal bands, so nothing
    // may be drawn.
    QTest::newRow("flat box: no diagonal bands") << 0 << QList<int>{0, 3, 10, 3} << 40
                                                 << QList<int>{0, 3, -1, 5, 3, -1};
    QTest::newRow("rectangle kind out of range") << 0 << QList<int>{0, 0, 10, 10} << 48 << QList<int>{5, 5, -1};
    QTest::newRow("triangle to the top: axis start, sides end")
        << 1 << QList<int>{0, 0, 10, 10} << 1 << QList<int>{5, 10, 0, 0, 10, 200, 10, 10, 200, 0, 0, -1};
    QTest::newRow("ellipse across: centre line start, ends end")
        << 2 << QList<int>{0, 0, 20, 10} << 0 << QList<int>{10, 5, 0, 0, 5, 200, 20, 5, 200, 0, 0, -1};
    QTest::newRow("ellipse up and down") << 2 << QList<int>{0, 0, 20, 10} << 1
                                         << QList<int>{10, 5, 0, 10, 0, 200, 10, 10, 200};
    // Ten rings over a radius of 10 make steps of 200 / 10 = 20. The innermost ring is already one
    // step on, so the centre is 20 and not 0.
    QTest::newRow("ellipse centre to edge: ten rings")
        << 2 << QList<int>{0, 0, 20, 20} << 2 << QList<int>{0, 10, 200, 10, 10, 20, 1, 1, -1};
    QTest::newRow("ellipse too thin") << 2 << QList<int>{0, 0, 1, 20} << 2 << QList<int>{0, 10, -1};
}

// Draws one shape on a grey screen and checks single pixels, so a row needs to name just the
// places that tell one gradient kind from another.
void TestZqRunCore::gradientsRunFromStartToEnd()
{
    QFETCH(int, shape);
    QFETCH(QList<int>, box);
    QFETCH(int, kind);
    QFETCH(QList<int>, points);
    QVERIFY(zq_screen_open(24, 24));
    // The gradients have no green or blue, so this grey cannot result from drawing, and a pixel
    // still holding it was not touched.
    zq_screen_fill(0x808080);
    int gc = 0;
    // The rectangle's fields are 16 bits wide, and brace initialisation does not allow narrowing
    // an int without a cast.
    const _hmi_rect_t r = {int16_t(box[0]), int16_t(box[1]), int16_t(box[2]), int16_t(box[3])};
    const _hmi_color_t start = {0, 0, 0}, end = {200, 0, 0};
    if (shape == 0)
        gui_gradrectangle(&gc, r, start, end, unsigned(kind));
    else if (shape == 1)
        gui_gradtriangle(&gc, r, start, end, unsigned(kind));
    else
        gui_gradellipse(&gc, r, start, end, unsigned(kind));
    int w = 0;
    const uint32_t *bits = zq_screen_bits(&w, nullptr);
    // Steps through the list three numbers at a time; the condition ignores an incomplete group at
    // the end.
    for (int i = 0; i + 2 < points.size(); i += 3) {
        const uint32_t p = bits[points[i + 1] * w + points[i]];
        const int red = p == 0x808080 ? -1 : int(p >> 16);
        // Besides the red value, a drawn pixel must have zero green and blue; for red 100 the
        // pixel is 0x640000 in full.
        QVERIFY2(red == points[i + 2] && (red < 0 || (p & 0xFFFF) == 0),
                 qPrintable(QString("(%1,%2): %3").arg(points[i]).arg(points[i + 1]).arg(p, 6, 16, QChar('0'))));
    }
    zq_screen_close();
}

// Follows instances from registration through create, draw and event to release, and checks that
// destroy runs just for those whose create succeeded.
void TestZqRunCore::widgetInstanceLifecycle()
{
    QCOMPARE(hmi_register_widget_class("counter", &counterOps), 1);
    QCOMPARE(hmi_register_widget_class("drawonly", &drawOnlyOps), 1);
    QCOMPARE(zq_class_find("counter"), &counterOps);
    // An unregistered class gives no instance at all, so callers must check for null.
    QCOMPARE(zq_widget_new("nosuchclass", "w", nullptr, 0, 0, 1, 1), nullptr);

    hmi_window_t *window = zq_window("main");
    hmi_widget_t *w = zq_widget_new("counter", "counter1", window, -3, -4, 20, 30);
    QVERIFY(w);
    // A new instance has only its place and window; priv is filled by create.
    QCOMPARE(w->priv, nullptr);
    QCOMPARE(w->window, window);
    // The corner word holds y in the high half and x in the low half, here 0xFFFCFFFD. The casts
    // to uint16_t keep the sign bits of -3 from spilling into the half that belongs to y.
    QCOMPARE(w->corner[0], (uint32_t(uint16_t(-4)) << 16) | uint16_t(-3));
    QCOMPARE(int(w->rect.x1), -3);
    QCOMPARE(int(w->rect.y1), -4);
    QCOMPARE(int(w->rect.x2), 20);
    QCOMPARE(int(w->rect.y2), 30);

    // A failed create leaves the instance usable: the same w gets its properties below and is then
    // created successfully.
    QCOMPARE(zq_widget_create(w), 0);   // no variable to bind
    hmi_widget_t *failed = zq_widget_new("counter", "failed", window, 0, 0, 1, 1);
    QCOMPARE(zq_widget_create(failed), 0);
    zq_widget_free(failed);   // destroy follows only a successful create
    QCOMPARE(g_destroyed, 0);
    zq_widget_set_string(w, "varname", "db.var");
    // The second byte of a colour word is green, so the trace shows #00ff00.
    zq_widget_set_ulong(w, "color", 0x0000ff00);
    QCOMPARE(zq_widget_create(w), 1);
    // A null context stands for the shared one from zq_gc, as the check of zq_trace_gc shows.
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(lines(ZQ_TRACE_DRAW), QByteArrayList({"gui_rectangle(-3,-4,20,30,#00ff00,#00ff00)"}));
    QCOMPARE(zq_trace_gc(0), static_cast<const void *>(zq_gc()));
    QCOMPARE(zq_widget_changed(w), 0);   // no changed callback
    QCOMPARE(zq_widget_event(w, "click", 300, 20), 1);
    QCOMPARE(static_cast<Counter *>(w->priv)->lastPoint, (300u << 16) | 20u);
    QCOMPARE(zq_widget_event(w, "clicked", 1, 1), 0);
    // Read just before the release, so the difference of one is the Counter block alone. The
    // instance and its properties are not part of this count.
    long before = zq_mem_outstanding();
    zq_widget_free(w);
    QCOMPARE(g_destroyed, 1);
    QCOMPARE(zq_mem_outstanding(), before - 1);

    hmi_widget_t *d = zq_widget_new("drawonly", "d", nullptr, 0, 0, 1, 1);
    QCOMPARE(zq_widget_create(d), 1);   // a class without create is ready at once
    d->priv = reinterpret_cast<void *>(uintptr_t(7));   // a plain number, never freed by the core
    zq_widget_free(d);

    QByteArrayList calls = lines(ZQ_TRACE_CALL);
    QCOMPARE(calls.first(), QByteArray("hmi_register_widget_class(counter)"));
}

// The expected bytes are in little-endian order, as the values lie in memory.
void TestZqRunCore::propertiesFromScreenFileValues_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("bytes");

    // 16711680 is 0xFF0000, stored as 00 00 ff 00. The length is given because the literal
    // contains zero bytes and would otherwise end at the first.
    QTest::newRow("ulong colour") << QByteArray("ulong") << QByteArray("16711680") << QByteArray("\x00\x00\xff\x00", 4);
    QTest::newRow("ulong hex") << QByteArray("ulong") << QByteArray("0x10") << QByteArray("\x10\x00\x00\x00", 4);
    QTest::newRow("long -1") << QByteArray("long") << QByteArray("-1") << QByteArray("\xff\xff\xff\xff", 4);
    // 258 is 0x0102, so the low byte 02 comes first.
    QTest::newRow("ushort") << QByteArray("ushort") << QByteArray("258") << QByteArray("\x02\x01", 2);
    QTest::newRow("uchar") << QByteArray("uchar") << QByteArray("7") << QByteArray("\x07", 1);
    // 1.5 as a 32-bit float is 0x3FC00000.
    QTest::newRow("float") << QByteArray("float") << QByteArray("1.5") << QByteArray("\x00\x00\xc0\x3f", 4);
    // Eight characters and the zero byte, so the comparison covers the end of the text too.
    QTest::newRow("string") << QByteArray("string") << QByteArray("sys.Year") << QByteArray("sys.Year\0", 9);
}

// Sets a property from the text form a screen file uses, then sets it again, looks it up and
// removes it.
void TestZqRunCore::propertiesFromScreenFileValues()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, bytes);
    hmi_register_widget_class("drawonly", &drawOnlyOps);
    hmi_widget_t *w = zq_widget_new("drawonly", "d", nullptr, 0, 0, 1, 1);
    hmi_widget_prop_t *prop = zq_widget_set_property(w, "p", type.constData(), value.constData(), 0);
    QVERIFY(prop);
    QCOMPARE(hmi_widget_get_property(w, "p"), prop);
    QCOMPARE(QByteArray(static_cast<const char *>(prop->value), bytes.size()), bytes);
    // Setting it again keeps the value's storage: routines may hold the pointer.
    void *storage = prop->value;
    QCOMPARE(zq_widget_set_property(w, "p", type.constData(), value.constData(), 0)->value, storage);
    // Property names are case-sensitive, so "P" does not find "p".
    QCOMPARE(hmi_widget_get_property(w, "P"), nullptr);
    QCOMPARE(zq_widget_remove_property(w, "p"), 1);
    QCOMPARE(hmi_widget_get_property(w, "p"), nullptr);
    zq_widget_free(w);
}

// Three separate sources: a log held in memory, the building of a file name, and a log addressed
// by file name.
void TestZqRunCore::dataLogsAndFiles()
{
    const int16_t values[] = {1, 2, 3, 4, 5};
    QVERIFY(zq_datalog_add("log1", "temp", HMIDB_SHORT, 2, values, 5));
    rtdb_data_log_t *log = rtdb_get_data_log_by_name("log1");
    QVERIFY(log);
    QCOMPARE(rtdb_get_data_log_by_name("log2"), nullptr);
    rtdb_log_data_t *column = rtdb_data_log_get_data_by_name(log, "temp");
    QVERIFY(column);
    QCOMPARE(QByteArray(column->name), QByteArray("temp"));
    QCOMPARE(int(column->type), int(HMIDB_SHORT));
    QCOMPARE(column->size, 2);
    // Column names must match in full; a leading space is not skipped.
    QCOMPARE(rtdb_data_log_get_data_by_name(log, " temp"), nullptr);
    int16_t out[8] = {};
    // The limit of 3 is below the five values stored, so the fourth element must keep its 0. With
    // room for 8 the next read gives the 5 there are.
    QCOMPARE(rtdb_get_log_data_and_time(log, column, out, 3, 0, 0), 3);
    QCOMPARE(out[2], int16_t(3));
    QCOMPARE(out[3], int16_t(0));
    QCOMPARE(rtdb_get_log_data_and_time(log, column, out, 8, 0, 0), 5);

    char name[100];
    QCOMPARE(rtdb_log_fill_filename(name, 100, 1, "day1.dat"), 1);
    QCOMPARE(QByteArray(name), QByteArray("cfcard/day1.dat"));
    // "day1.dat" alone needs nine bytes with its zero byte, so a buffer of 8 is refused instead of
    // being given a cut name.
    QCOMPARE(rtdb_log_fill_filename(name, 8, 0, "day1.dat"), 0);
    // A location number the function does not know gives 0.
    QCOMPARE(rtdb_log_fill_filename(name, 100, 2, "day1.dat"), 0);

    const double dv[] = {0.5, 1.5, 2.5};
    QVERIFY(zq_logfile_add("cfcard/day1.dat", "level", HMIDB_DOUBLE, 8, dv, 3));
    double dout[4] = {};
    // Passed in as the widest value the caller can take and passed back as the width found, so it
    // has to be set again before each call.
    int size = 8;
    unsigned char type = 0;
    // There is room for four values, but reading starts at index 1 of three, so two are delivered
    // and the first is 1.5.
    QCOMPARE(rtdb_get_log_data_and_time_from_file("cfcard/day1.dat", "level", dout, &size, &type, 4, 1, 0, 0), 2);
    QCOMPARE(dout[0], 1.5);
    QCOMPARE(size, 8);
    QCOMPARE(int(type), int(HMIDB_DOUBLE));
    size = 4;   // values wider than the caller allows are not delivered
    QCOMPARE(rtdb_get_log_data_and_time_from_file("cfcard/day1.dat", "level", dout, &size, &type, 4, 0, 0, 0), 0);
}

// The records are added out of time order and for two names, to show that a query sorts them and
// brings them together by time.
void TestZqRunCore::historyByTime()
{
    hmi_time_t t1 = {2024, 3, 1, 10, 0, 0, 0}, t2 = {2024, 3, 1, 8, 0, 0, 0}, t3 = {2024, 3, 2, 0, 0, 0, 0};
    zq_history_add("his", "a", &t1, 1.0f);
    zq_history_add("his", "a", &t2, 2.0f);
    zq_history_add("his", "a", &t3, 3.0f);
    zq_history_add("his", "b", &t1, 9.0f);
    float a[4] = {}, b[4] = {};
    hmi_time_t times[4] = {};
    // Each entry pairs a name with the array for its values. Each array, like times, needs room
    // for as many records as the query allows, here 4.
    hmi_history_query_t q[2] = {{"a", a}, {"b", b}};
    hmi_time_t from = {2024, 3, 1, 0, 0, 0, 0}, to = {2024, 3, 1, 23, 59, 59, 999999};
    // The answer counts points in time, not values: 8:00 and 10:00 are in range, while t3 is the
    // midnight just after the end.
    QCOMPARE(history_get_data_value_by_time(q, 2, &from, &to, 4, times, "his"), 2);
    QCOMPARE(a[0], 2.0f);   // in time order
    QCOMPARE(a[1], 1.0f);
    QCOMPARE(times[0].hour, 8);
    QCOMPARE(times[1].hour, 10);
    // At 8:00 there is a record for "a" only, so the place for "b" holds 0.
    QCOMPARE(b[0], 0.0f);   // both data share the records and their times
    QCOMPARE(b[1], 9.0f);
    QCOMPARE(history_get_data_value_by_time(q, 2, &from, &to, 1, times, "his"), 1);
    QCOMPARE(history_get_data_value_by_time(q, 2, &from, &to, 4, times, "other"), 0);
}

// A record of given bytes: a number exactly its type's width, a text a
// buffer of the given size whose last byte is always its zero byte; the
// same type and size keep the record in place.
void TestZqRunCore::propertyOfExactBytes()
{
    QCOMPARE(hmi_register_widget_class("drawonly", &drawOnlyOps), 1);
    hmi_widget_t *w = zq_widget_new("drawonly", "w", nullptr, 0, 0, 9, 9);
    hmi_widget_prop_t *p = zq_widget_set_bytes(w, "name", "ulong", "abcd", 4);
    QVERIFY(p);
    QCOMPARE(QByteArray(zq_prop_type(p)), QByteArray("ulong"));
    QCOMPARE(QByteArray(zq_prop_name(p)), QByteArray("name"));
    QCOMPARE(zq_prop_size(p), 4);
    QCOMPARE(QByteArray(static_cast<const char *>(p->value), 4), QByteArray("abcd"));
    QCOMPARE(hmi_widget_get_property(w, "name"), p);
    // The pointer must not change, because a routine may have kept the record from an earlier
    // look-up.
    QCOMPARE(zq_widget_set_bytes(w, "name", "ulong", "wxyz", 4), p);
    QCOMPARE(QByteArray(static_cast<const char *>(p->value), 4), QByteArray("wxyz"));

    // A number shorter or longer than its type, or a text buffer without
    // room for its zero byte, is no record a screen can hold.
    QCOMPARE(zq_widget_set_bytes(w, "name", "ulong", "abc", 3), nullptr);
    QCOMPARE(zq_widget_set_bytes(w, "name", "uchar", "ab", 2), nullptr);
    QCOMPARE(zq_widget_set_bytes(w, "name", "double", "abcd", 4), nullptr);
    QCOMPARE(zq_widget_set_bytes(w, "name", "string", "", 0), nullptr);
    QCOMPARE(zq_widget_set_bytes(w, "name", "string", nullptr, 2), nullptr);
    QCOMPARE(zq_widget_set_bytes(w, "name", "string", "ab", -1), nullptr);
    QCOMPARE(hmi_widget_get_property(w, "name"), p);   // refused, so the record stays

    const struct {
        const char *type;
        QByteArray bytes;
        QByteArray stored;
    } texts[] = {
        {"string", QByteArray("abc\0", 4), QByteArray("abc\0", 4)},
        {"string", QByteArray("abc"), QByteArray("ab\0", 3)},        // the last byte ends it
        {"font", QByteArray("a\0bc", 4), QByteArray("a\0b\0", 4)},  // bytes past the zero byte kept
        {"string", QByteArray("x"), QByteArray("\0", 1)},
    };
    // The rows all use the one property "text" with changing type and size, so each step also
    // replaces a record of another shape.
    for (const auto &t : texts) {
        hmi_widget_prop_t *text = zq_widget_set_bytes(w, "text", t.type, t.bytes.constData(), int(t.bytes.size()));
        QVERIFY(text);
        QCOMPARE(zq_prop_size(text), int(t.bytes.size()));
        QCOMPARE(QByteArray(static_cast<const char *>(text->value), int(t.stored.size())), t.stored);
    }
    QCOMPARE(zq_prop_type(nullptr), nullptr);
    QCOMPARE(zq_prop_size(nullptr), -1);
    hmi_widget_prop_t stranger{};
    QCOMPARE(zq_prop_name(&stranger), nullptr);
    QCOMPARE(QByteArray(zq_widget_class(w)), QByteArray("drawonly"));
    QCOMPARE(QByteArray(zq_widget_name(w)), QByteArray("w"));
    zq_widget_free(w);
    QCOMPARE(zq_widget_class(w), nullptr);   // no longer the stand-in's
}

// Texts as a screen gives them: a buffer of the given length or, with
// none, what the text needs and at least 64 bytes; a longer text is cut
// and the buffer always ends it.
void TestZqRunCore::textsEndInsideTheirBuffer_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("stored");

    // The ten characters need 11 bytes, below the least size of 64; the next row needs 100 + 1 =
    // 101 and gets that.
    QTest::newRow("short, default buffer") << QByteArray("tank.level") << 0 << 64 << QByteArray("tank.level");
    QTest::newRow("long, default buffer") << QByteArray(100, 'n') << 0 << 101 << QByteArray(100, 'n');
    QTest::newRow("fits exactly") << QByteArray("abc") << 4 << 4 << QByteArray("abc");
    // Four bytes hold three characters and the zero byte, so "def" is lost.
    QTest::newRow("cut to its buffer") << QByteArray("abcdef") << 4 << 4 << QByteArray("abc");
    // The only byte is the zero byte, so the stored text is empty.
    QTest::newRow("a buffer of one byte") << QByteArray("abc") << 1 << 1 << QByteArray();
    QTest::newRow("empty") << QByteArray() << 8 << 8 << QByteArray();
}

void TestZqRunCore::textsEndInsideTheirBuffer()
{
    QFETCH(QByteArray, text);
    QFETCH(int, length);
    QFETCH(int, size);
    QFETCH(QByteArray, stored);
    hmi_register_widget_class("drawonly", &drawOnlyOps);
    hmi_widget_t *w = zq_widget_new("drawonly", "d", nullptr, 0, 0, 1, 1);
    hmi_widget_prop_t *prop = zq_widget_set_property(w, "t", "string", text.constData(), length);
    QVERIFY(prop);
    QCOMPARE(zq_prop_size(prop), size);
    const QByteArray buffer(static_cast<const char *>(prop->value), size);
    QCOMPARE(buffer.left(stored.size()), stored);
    // The rest of the buffer must be zero to its end, not just the byte after the text; for
    // "tank.level" that is 54 of 64 bytes.
    QCOMPARE(buffer.mid(stored.size()), QByteArray(size - stored.size(), '\0'));
    zq_widget_free(w);
}

namespace {

// The first row of the table with the type word (and, unless -1, the kind).
const zq_declared_prop_t *declaredOfType(const char *type, int kind = -1)
{
    for (int i = 0; i < zq_declared_count(); ++i) {
        const zq_declared_prop_t *row = zq_declared_at(i);
        if (std::strcmp(row->type, type) == 0 && (kind < 0 || row->kind == kind))
            return row;
    }
    return nullptr;
}

} // namespace

// An instance of a class the table knows stores each value at the width of
// the type its class declares, and refuses a value under another type word,
// as a screen that held one never reaches the panel.
void TestZqRunCore::declaredTypesDecideTheStorage()
{
    const zq_declared_prop_t *ushortRow = declaredOfType("ushort");
    const zq_declared_prop_t *floatRow = declaredOfType("float");
    const zq_declared_prop_t *ulongRow = declaredOfType("ulong");
    const zq_declared_prop_t *shortRow = declaredOfType("short");
    const zq_declared_prop_t *varRow = declaredOfType("string", 3);
    // Has to come before the loop, which reads class_name from each row.
    QVERIFY(ushortRow && floatRow && ulongRow && shortRow && varRow);
    for (const zq_declared_prop_t *row : {ushortRow, floatRow, ulongRow, shortRow, varRow})
        QCOMPARE(hmi_register_widget_class(row->class_name, &drawOnlyOps), 1);
    auto instance = [](const zq_declared_prop_t *row) { return zq_widget_new(row->class_name, "w", nullptr, 0, 0, 9, 9); };

    hmi_widget_t *w = instance(ushortRow);
    // 0x12345 does not fit 16 bits, so the low half 0x2345 is kept and lies in memory as 45 23.
    // Unlike database items, the value is cut and not held at the limit.
    hmi_widget_prop_t *p = zq_widget_set_ulong(w, ushortRow->name, 0x12345u);
    QVERIFY(p);
    QCOMPARE(QByteArray(zq_prop_type(p)), QByteArray("ushort"));
    QCOMPARE(zq_prop_size(p), 2);
    QCOMPARE(QByteArray(static_cast<const char *>(p->value), 2), QByteArray("\x45\x23", 2));
    // These four are refused and must leave the record as it is; the matching type word that
    // follows still finds it at p.
    QCOMPARE(zq_widget_set_property(w, ushortRow->name, "ulong", "1", 0), nullptr);
    QCOMPARE(zq_widget_set_bytes(w, ushortRow->name, "ulong", "abcd", 4), nullptr);
    QCOMPARE(zq_widget_set_float(w, ushortRow->name, 1.5f), nullptr);
    QCOMPARE(zq_widget_set_string(w, ushortRow->name, "x"), nullptr);
    QCOMPARE(zq_widget_set_property(w, ushortRow->name, "ushort", "7", 0), p);
    QCOMPARE(*static_cast<const uint16_t *>(p->value), uint16_t(7));
    // A property the class does not declare takes any type word.
    QVERIFY(zq_widget_set_property(w, "undeclared", "uchar", "7", 0));
    QCOMPARE(zq_prop_size(zq_widget_set_ulong(w, "undeclared2", 7)), 4);
    zq_widget_free(w);

    w = instance(shortRow);
    p = zq_widget_set_property(w, shortRow->name, "short", "-2", 0);
    QVERIFY(p);
    QCOMPARE(*static_cast<const int16_t *>(p->value), int16_t(-2));
    zq_widget_free(w);

    w = instance(floatRow);
    // The whole number is converted to 3.0f; copying its bits would give a tiny fraction instead.
    p = zq_widget_set_ulong(w, floatRow->name, 3);
    QVERIFY(p);
    QCOMPARE(*static_cast<const float *>(p->value), 3.0f);
    QCOMPARE(zq_widget_set_float(w, floatRow->name, 0.1f), p);
    QCOMPARE(*static_cast<const float *>(p->value), 0.1f);
    zq_widget_free(w);

    w = instance(ulongRow);
    // The other direction is refused: a float is not cut down to fit a ulong property.
    p = zq_widget_set_float(w, ulongRow->name, 1.0f);
    QCOMPARE(p, nullptr);
    zq_widget_free(w);

    // A variable's name: text in a buffer of the declared length, or what
    // a longer name needs.
    w = instance(varRow);
    QCOMPARE(zq_widget_set_ulong(w, varRow->name, 1), nullptr);
    p = zq_widget_set_string(w, varRow->name, "tank.level");
    QVERIFY(p);
    QCOMPARE(QByteArray(zq_prop_type(p)), QByteArray("string"));
    // "tank.level" needs 10 + 1 = 11 bytes, so the declared length counts only when it is larger.
    QCOMPARE(zq_prop_size(p), std::max(varRow->length, 11));
    const QByteArray longName(80, 'v');
    hmi_widget_prop_t *longer = zq_widget_set_string(w, varRow->name, longName.constData());
    // 80 characters and the zero byte. The declared length does not cut a name set this way; the
    // buffer grows, so the earlier pointer p must not be used any more.
    QCOMPARE(zq_prop_size(longer), 81);
    QCOMPARE(QByteArray(static_cast<const char *>(longer->value)), longName);
    zq_widget_free(w);
}

// The number of drawing calls is kept apart from the recorded lines, so a long run can be counted
// without storing its trace.
void TestZqRunCore::drawCallsCountedWhileNotRecorded()
{
    const _hmi_color_t red = {255, 0, 0};
    gui_line(zq_gc(), 0, 0, 1, 1, 1, 1, &red);
    zq_trace_enable(0);
    gui_line(zq_gc(), 0, 0, 1, 1, 1, 1, &red);
    gui_pixel(zq_gc(), 0, 0, &red);
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 1);
    // The one recorded line and the two calls made while recording was off.
    QCOMPARE(zq_trace_draw_calls(), 3L);
    zq_trace_clear();
    // Clearing the trace sets the counter back too, even with recording off.
    QCOMPARE(zq_trace_draw_calls(), 0L);
    zq_trace_enable(1);
}

// Releasing the records of dropped items and data logs leaves those still
// defined as they were.
void TestZqRunCore::droppedRecordsReleased()
{
    zq_db_define("kept", HMIDB_LONG, 0);
    zq_db_set_long("kept", 42);
    zq_db_define("renewed", HMIDB_CHAR, 0);
    // Defining the name again with another type drops the first record and puts a new one in its
    // place.
    zq_db_define("renewed", HMIDB_DOUBLE, 0);
    zq_db_set_double("renewed", 2.5);
    zq_db_define("removed", HMIDB_BIT, 0);
    zq_db_remove("removed");
    const float values[2] = {1.5f, 2.5f};
    QCOMPARE(zq_datalog_add("log", "x", HMIDB_FLOAT, 4, values, 2), 1);
    zq_release_dropped();
    // Log and column are looked up after the release, and reading their values shows that the data
    // behind them is still whole.
    rtdb_data_log_t *log = rtdb_get_data_log_by_name("log");
    QVERIFY(log);
    float read[2] = {};
    QCOMPARE(rtdb_get_log_data_and_time(log, rtdb_data_log_get_data_by_name(log, "x"), read, 2, 0, 0), 2);
    QCOMPARE(read[1], 2.5f);
    QCOMPARE(zq_db_get_long("kept"), 42L);
    QCOMPARE(zq_db_get_double("renewed"), 2.5);
    QCOMPARE(int(hmidb_get_data_by_name("renewed")->type), int(HMIDB_DOUBLE));
    QVERIFY(!hmidb_get_data_by_name("removed"));
    // The reset drops the remaining items and the log; the release after it must cope with all of
    // them and leave no name to be found.
    zq_reset();
    zq_release_dropped();
    QVERIFY(!hmidb_get_data_by_name("kept"));
    QVERIFY(!rtdb_get_data_log_by_name("log"));
}

// Runs the tests with a QCoreApplication and no display. The application object is needed, since
// the tests ask it for the program's path.
QTEST_GUILESS_MAIN(TestZqRunCore)
#include "tst_zqrun_core.moc"
