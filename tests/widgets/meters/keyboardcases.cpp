/*
 * Drives the number and text keyboards through clicks at computed points and checks the outcome in
 * the edit box, the system data items and the recorded calls. Before each test row, init() empties
 * the shared state, defines the items again and shows the window "kbd". A test then makes a
 * widget, creates and draws it, and only after that clicks keys or asks for the edit box. The same
 * cases serve both builds, with kbhost::panel() selecting the few expected values that differ.
 */
#include "keyboardcases.h"

#include "kbhost.h"

#include "guibridge.h"
#include "zqrun.h"

#include <QByteArrayList>
#include <QTest>

namespace {

// Copies the log, so the returned lines stay valid after a later zq_trace_clear(). The buffer
// leaves room for 511 characters a line.
QByteArrayList trace(int log)
{
    QByteArrayList out;
    for (int i = 0; i < zq_trace_count(log); ++i) {
        char line[512];
        zq_trace_get(log, i, line, sizeof line);
        out << QByteArray(line);
    }
    return out;
}

// The lines that contain part.
QByteArrayList containing(const QByteArrayList &lines, const char *part)
{
    QByteArrayList out;
    for (const QByteArray &l : lines)
        if (l.contains(part))
            out << l;
    return out;
}

// The system items the keyboards use, as a project defines them.
void defineSystemData()
{
    zq_db_define("syskeyboard.Prompt", HMIDB_STRING, 100);
    zq_db_define("syskeyboard.PasswordChar", HMIDB_UCHAR, 0);
    zq_db_define("syskeyboard.KeyboardBuffer", HMIDB_STRING, 100);
    zq_db_define("syskeyboard.IsEnterPressed", HMIDB_UCHAR, 0);
}

// A number keyboard at (0, 0)-(299, 199) in the window "kbd": margins of
// 10, the edit box from y 30 to 54, keys 46 by 40 from y 69.
hmi_widget_t *numberKeyboard()
{
    // This only makes the widget and sets its properties. The caller still has to create and draw
    // it, which keyboardsWithoutRecordDoNothing() leaves out on purpose.
    hmi_widget_t *w = zq_widget_new("numkeyboard", "nk", zq_window("kbd"), 0, 0, 299, 199);
    zq_widget_set_ulong(w, "backcolor", 0xc0c0c0);
    zq_widget_set_ulong(w, "keycolor", 0xc0c0c0);
    zq_widget_set_ulong(w, "editboxfontsize", 16);
    return w;
}

// Gives the centre of key k. Keys 0 to 9 are the digits "1" to "9" and "0", 10 is the point, 11
// the minus, 12 backspace, 13 clear, 14 Enter and 15 Esc.
QPoint numberKey(int k)
{
    static const QPoint cells[16] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                                     {0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 0}, {5, 0}, {4, 1}, {4, 2}};
    // Enter and Esc span two columns. Enter starts in column 4 of row 1, so its centre is x = 10 +
    // 184 + 46 = 240 and y = 69 + 40 + 20 = 129.
    const int width = k >= 14 ? 92 : 46;
    return {10 + 46 * cells[k].x() + width / 2, 69 + 40 * cells[k].y() + 20};
}

int click(hmi_widget_t *w, QPoint p)
{
    return zq_widget_event(w, "click", p.x(), p.y());
}

// The number key of a character of "1234567890.-".
int numberKeyOf(char c)
{
    // The position in the string is the key index that numberKey() expects. A character outside it
    // gives -1, which is no valid index, so callers must keep to these twelve.
    return int(QByteArray("1234567890.-").indexOf(c));
}

void typeNumber(hmi_widget_t *w, const QByteArray &text)
{
    for (char c : text)
        click(w, numberKey(numberKeyOf(c)));
}

// A text keyboard at (0, 0)-(389, 249): margins of 5, the edit box from
// y 25 to 52, keys 29 by 36 from y 64.
hmi_widget_t *textKeyboard()
{
    // Like numberKeyboard(), this leaves creating and drawing to the caller.
    hmi_widget_t *w = zq_widget_new("textkeyboard", "tk", zq_window("kbd"), 0, 0, 389, 249);
    zq_widget_set_ulong(w, "keycolor", 0xc0c0c0);
    zq_widget_set_property(w, "inputmethod", "uchar", "0", 0);
    return w;
}

// Gives the centre of a key that starts at column and is span cells wide. Enter, at column 10 of
// row 4 with span 3, gives x = 5 + 290 + 43 = 338 and y = 64 + 144 + 18 = 226.
QPoint textCell(int column, int row, int span = 1)
{
    return {5 + 29 * column + 29 * span / 2, 64 + 36 * row + 18};
}

// Cells of the special keys.
const QPoint kBackspace = textCell(11, 0), kDelete = textCell(12, 0), kHome = textCell(12, 1), kEnd = textCell(12, 2),
             kClear = textCell(12, 3), kShift = textCell(2, 4, 2), kCaps = textCell(4, 4, 2),
             kLeft = textCell(6, 4), kRight = textCell(7, 4), kEsc = textCell(8, 4, 2), kEnter = textCell(10, 4, 3);

QPoint textKeyOf(char c)
{
    // Each string lists a row's keys by their unshifted characters, so the index is the column.
    // Capitals and shifted signs are not found and would end at the space key; tests name the
    // plain key and click Shift or CAPS separately.
    static const char *const rows[4] = {"1234567890`", "abcdefghi-=[", "jklmnopqr;']", "stuvwxyz,./\\"};
    for (int r = 0; r < 4; ++r) {
        const int column = int(QByteArray(rows[r]).indexOf(c));
        if (column >= 0)
            return textCell(column, r);
    }
    return textCell(0, 4, 2);   // space
}

// Yields 0 unless there is exactly one edit box, so a missing box and a duplicate both show up in
// the checks that follow.
uintptr_t theEdit()
{
    return kbhost::editCount() == 1 ? kbhost::edit(0) : 0;
}

} // namespace

void KeyboardCases::initTestCase()
{
    QString error;
    m_module = kbhost::load(&error);
    // A failure here makes Qt Test skip all the test functions, so none of them runs without the
    // keyboards loaded.
    QVERIFY2(m_module, qPrintable(error));
}

void KeyboardCases::cleanupTestCase()
{
    kbhost::unload(m_module);
}

void KeyboardCases::init()
{
    // The resets come first because the items and the shown window set up below belong to the
    // state they clear. The window has to be shown so that a test can see Enter or Esc close it.
    zq_reset();
    kbhost::reset();
    guibridge_force_host(1);
    defineSystemData();
    hmi_window_show("kbd");
}

void KeyboardCases::cleanup()
{
    // Qt Test calls this after a failed row too, so the value forced in init() does not outlast
    // the row.
    guibridge_force_host(-1);
}

void KeyboardCases::numberKeyboardMakesItsEditBoxOnce()
{
    hmi_widget_t *w = numberKeyboard();
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    // The trace is not cleared between the two draws, so the count of 32 below is one
    // "gui_text_ex" for each of the 16 keys in each draw. The second draw must also reuse the
    // first edit box.
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(kbhost::editCount(), 1);
    const uintptr_t edit = theEdit();
    // The width is 299 less a margin of 10 on each side, and the height is 54 - 30.
    QCOMPARE(kbhost::box(edit), (QList<int>{10, 30, 279, 24}));
    QCOMPARE(kbhost::parent(edit), reinterpret_cast<uintptr_t>(zq_gc()->window));
    QCOMPARE(kbhost::id(edit), 0x201);
    QVERIFY(kbhost::hasFont(edit));
    // The panel's edit box shows itself at the first "paintend".
    QCOMPARE(kbhost::visible(edit), !kbhost::panel());
    // Sixteen keys, each a face and a label.
    QCOMPARE(containing(trace(ZQ_TRACE_DRAW), "gui_text_ex(").size(), 2 * 16);

    // Too small for the margins: the background alone, result 0.
    w->rect.y2 = 20;
    // The full draws are still in the trace and would spoil the exact comparison below.
    zq_trace_clear();
    QCOMPARE(zq_widget_draw(w, nullptr), 0);
    QCOMPARE(trace(ZQ_TRACE_DRAW), QByteArrayList{"gui_rectangle(0,0,299,20,#c0c0c0,#c0c0c0)"});
    zq_widget_free(w);
}

// The rows hold key indexes, not characters: {0, 1, 10, 4, 11} presses "1", "2", the point, "5"
// and the minus.
void KeyboardCases::numberKeysType_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("digits, point and minus") << QList<int>{0, 1, 10, 4, 11} << QByteArray("12.5-");
    QTest::newRow("backspace") << QList<int>{0, 1, 2, 12} << QByteArray("12");
    QTest::newRow("clear") << QList<int>{0, 1, 13, 8} << QByteArray("9");
    QTest::newRow("backspace on nothing") << QList<int>{12, 12, 9} << QByteArray("0");
}

void KeyboardCases::numberKeysType()
{
    QFETCH(QList<int>, keys);
    QFETCH(QByteArray, text);
    hmi_widget_t *w = numberKeyboard();
    zq_widget_create(w);
    zq_widget_draw(w, nullptr);
    for (int k : keys)
        QCOMPARE(click(w, numberKey(k)), 1);
    QCOMPARE(kbhost::text(theEdit()), text);
    // The panel's keys give the edit box the focus.
    QCOMPARE(kbhost::hasFocus(theEdit()), kbhost::panel());

    // A point on the line between "1" and "2" is "1"; the gap above the
    // keys and the prompt type nothing.
    kbhost::reset();
    // The first edit box has been forgotten by now, so theEdit() finds just the one made for the
    // new keyboard.
    zq_widget_free(w);
    w = numberKeyboard();
    zq_widget_create(w);
    zq_widget_draw(w, nullptr);
    // x = 56 is 10 + 46, the shared edge of the first two keys. y = 62 falls between the edit box,
    // which ends at 54, and the keys, which start at 69. Each click returns 1 whether or not it
    // hits a key, so only the text tells them apart.
    QCOMPARE(click(w, {56, 89}), 1);
    QCOMPARE(click(w, {150, 62}), 1);
    QCOMPARE(click(w, {150, 15}), 1);
    QCOMPARE(kbhost::text(theEdit()), QByteArray("1"));
    zq_widget_free(w);
}

void KeyboardCases::numberEnterChecksTheLimits_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("lower");
    QTest::addColumn<QByteArray>("upper");
    // 0 means that Enter accepts the entry; any other value is the id of the string the message
    // box must show: 802 for an empty entry, 804 below the lower limit, 805 above the upper one.
    QTest::addColumn<int>("message");
    // Without limit items the limits are 0 and 100; a limit itself passes.
    QTest::newRow("empty") << QByteArray() << QByteArray() << QByteArray() << 802;
    QTest::newRow("the upper limit") << QByteArray("100") << QByteArray() << QByteArray() << 0;
    QTest::newRow("above") << QByteArray("100.01") << QByteArray() << QByteArray() << 805;
    QTest::newRow("below") << QByteArray("-0.5") << QByteArray() << QByteArray() << 804;
    // "1.5.3" is checked as 1.5, which lies within 0 and 100, yet the buffer receives the text
    // exactly as typed.
    QTest::newRow("the leading number counts") << QByteArray("1.5.3") << QByteArray() << QByteArray() << 0;
    QTest::newRow("a lone minus is 0") << QByteArray("-") << QByteArray() << QByteArray() << 0;
    QTest::newRow("project limits") << QByteArray("3") << QByteArray("5") << QByteArray("10") << 804;
    QTest::newRow("project limits, inside") << QByteArray("7.5") << QByteArray("5") << QByteArray("10") << 0;
    // With both limits negative, -20 is greater than -30 and so counts as above.
    QTest::newRow("project upper limit") << QByteArray("-20") << QByteArray("-50") << QByteArray("-30") << 805;
}

void KeyboardCases::numberEnterChecksTheLimits()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, lower);
    QFETCH(QByteArray, upper);
    QFETCH(int, message);
    // An empty column leaves the item undefined, which is what brings in the default limit. init()
    // has dropped the definitions of earlier rows.
    if (!lower.isEmpty()) {
        zq_db_define("syskeyboard.NumberMinValue", HMIDB_FLOAT, 0);
        zq_db_set_double("syskeyboard.NumberMinValue", lower.toDouble());
    }
    if (!upper.isEmpty()) {
        // Any number type serves.
        zq_db_define("syskeyboard.NumberMaxValue", HMIDB_LONG, 0);
        // toLong() gives 0 for text that is not a whole number, so the upper limits in the rows
        // must be whole.
        zq_db_set_long("syskeyboard.NumberMaxValue", upper.toLong());
    }
    // A known old value, so that an accepted entry is seen to replace it.
    zq_db_set_text("syskeyboard.KeyboardBuffer", "before");
    hmi_widget_t *w = numberKeyboard();
    zq_widget_create(w);
    zq_widget_draw(w, nullptr);
    typeNumber(w, typed);
    // From here the call trace holds just what the Enter click causes, so the writes can be
    // counted and their order checked.
    zq_trace_clear();
    const int result = click(w, numberKey(14));
    const uintptr_t edit = theEdit();
    if (message) {
        QCOMPARE(result, 0);
        QCOMPARE(kbhost::messageBoxes(),
                 QByteArrayList{QByteArray(get_const_string_by_id(message)) + "|" + get_const_string_by_id(801)
                                + "|0x10|edit"});
        // Nothing is written; the entry and the window stay.
        QCOMPARE(containing(trace(ZQ_TRACE_CALL), "hmidb_set_data_value"), QByteArrayList());
        QCOMPARE(zq_window_shown("kbd"), 1);
        QCOMPARE(kbhost::text(edit), typed);
    } else {
        QCOMPARE(result, 1);
        QCOMPARE(kbhost::messageBoxes(), QByteArrayList());
        QCOMPARE(QByteArray(zq_db_get_text("syskeyboard.KeyboardBuffer")), typed);
        QCOMPARE(zq_db_get_long("syskeyboard.IsEnterPressed"), 1L);
        // The text first, then the flag that says it is there.
        const QByteArrayList writes = containing(trace(ZQ_TRACE_CALL), "hmidb_set_data_value");
        QCOMPARE(writes.size(), 2);
        QVERIFY(writes.at(0).contains("KeyboardBuffer"));
        QVERIFY(writes.at(1).contains("IsEnterPressed"));
        // An accepted entry closes the window and empties the edit box, but the box itself remains
        // for the next use. The panel's box is still hidden at this point because no "paintend"
        // was sent.
        QCOMPARE(zq_window_shown("kbd"), 0);
        QCOMPARE(kbhost::text(edit), QByteArray());
        QCOMPARE(kbhost::visible(edit), !kbhost::panel());
    }
    zq_widget_free(w);
}

void KeyboardCases::numberEscWritesNoResult()
{
    zq_db_set_text("syskeyboard.KeyboardBuffer", "before");
    // Starting from 1 proves that Esc writes the 0 checked below. The old buffer text in turn
    // shows that "42" was discarded.
    zq_db_set_long("syskeyboard.IsEnterPressed", 1);
    hmi_widget_t *w = numberKeyboard();
    zq_widget_create(w);
    zq_widget_draw(w, nullptr);
    typeNumber(w, "42");
    QCOMPARE(click(w, numberKey(15)), 1);
    QCOMPARE(zq_db_get_long("syskeyboard.IsEnterPressed"), 0L);
    QCOMPARE(QByteArray(zq_db_get_text("syskeyboard.KeyboardBuffer")), QByteArray("before"));
    QCOMPARE(zq_window_shown("kbd"), 0);
    QCOMPARE(kbhost::text(theEdit()), QByteArray());
    zq_widget_free(w);
}

void KeyboardCases::numberPromptComesFromTheSystemData()
{
    hmi_widget_t *w = numberKeyboard();
    zq_widget_create(w);
    // The prompt is set after the widget was created, so finding it in the trace shows that
    // drawing reads the item afresh.
    zq_db_set_text("syskeyboard.Prompt", "Speed");
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QVERIFY(trace(ZQ_TRACE_DRAW).contains("gui_text(10,10,289,30,\"Speed\",5,#000000,1)"));

    // A longer prompt item is cut to 99 characters.
    zq_db_define("syskeyboard.Prompt", HMIDB_STRING, 300);
    // The item has room for all 250 characters, so the cut to 99 comes from the keyboard and not
    // from the item.
    zq_db_set_text("syskeyboard.Prompt", QByteArray(250, 'p').constData());
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    QVERIFY(trace(ZQ_TRACE_DRAW).contains("gui_text(10,10,289,30,\"" + QByteArray(99, 'p') + "\",99,#000000,1)"));
    zq_widget_free(w);
}

// The password character is picked up at "paintend", so a changed item takes effect with the next
// such event. A value of 0 turns the edit box back to plain text. The event's result is 0 in
// either case.
void KeyboardCases::paintEndAppliesThePasswordCharacter()
{
    hmi_widget_t *w = numberKeyboard();
    zq_widget_create(w);
    zq_widget_draw(w, nullptr);
    const uintptr_t edit = theEdit();
    zq_db_set_long("syskeyboard.PasswordChar", '*');
    QCOMPARE(zq_widget_event(w, "paintend", 0, 0), 0);
    QCOMPARE(kbhost::passwordChar(edit), int('*'));
    QVERIFY(kbhost::visible(edit));
    zq_db_set_long("syskeyboard.PasswordChar", 0);
    QCOMPARE(zq_widget_event(w, "paintend", 0, 0), 0);
    QCOMPARE(kbhost::passwordChar(edit), 0);

    // Not while the host window is hidden.
    kbhost::setHostVisible(zq_gc()->window, false);
    // The edit box shows plain text at this point, so a result of 0 below means that '#' was not
    // applied.
    zq_db_set_long("syskeyboard.PasswordChar", '#');
    zq_widget_event(w, "paintend", 0, 0);
    QCOMPARE(kbhost::passwordChar(edit), 0);
    QCOMPARE(zq_widget_event(w, "other", 0, 0), 0);
    zq_widget_free(w);
}

// "keys" names the keys by their unshifted characters and "typed" is what must arrive. CAPS
// changes letters only, while Shift changes signs and digits too. With both on they cancel out for
// letters, so "a1;" gives "a!:".
void KeyboardCases::textKeysFollowShiftAndCaps_data()
{
    QTest::addColumn<bool>("caps");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QByteArray>("typed");
    QTest::newRow("plain") << false << false << QByteArray("a1;") << QByteArray("a1;");
    QTest::newRow("shift") << false << true << QByteArray("a1;") << QByteArray("A!:");
    QTest::newRow("caps") << true << false << QByteArray("a1;") << QByteArray("A1;");
    QTest::newRow("caps and shift") << true << true << QByteArray("a1;") << QByteArray("a!:");
    QTest::newRow("space") << false << true << QByteArray(" ") << QByteArray(" ");
}

void KeyboardCases::textKeysFollowShiftAndCaps()
{
    QFETCH(bool, caps);
    QFETCH(bool, shift);
    QFETCH(QByteArray, keys);
    QFETCH(QByteArray, typed);
    hmi_widget_t *w = textKeyboard();
    QCOMPARE(zq_widget_create(w), 1);
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    // The changed state is reported once and then cleared: after the CAPS click the first question
    // gives 1 and the next 0.
    QCOMPARE(zq_widget_changed(w), 0);
    if (caps) {
        click(w, kCaps);
        QCOMPARE(zq_widget_changed(w), 1);
        QCOMPARE(zq_widget_changed(w), 0);
    }
    if (shift)
        click(w, kShift);
    for (char c : keys)
        QCOMPARE(click(w, textKeyOf(c)), 1);
    QCOMPARE(kbhost::text(theEdit()), typed);
    QVERIFY(kbhost::hasFocus(theEdit()));
    // Shift and CAPS stay on after an entry.
    click(w, kEnter);
    // Enter has emptied the edit box, so the new letter stands alone. It is a capital when exactly
    // one of Shift and CAPS is on.
    click(w, textKeyOf('b'));
    QCOMPARE(kbhost::text(theEdit()), QByteArray(caps != shift ? "B" : "b"));
    zq_widget_free(w);
}

void KeyboardCases::textCaretKeys()
{
    hmi_widget_t *w = textKeyboard();
    zq_widget_create(w);
    zq_widget_draw(w, nullptr);
    const uintptr_t edit = theEdit();
    for (char c : QByteArray("abcd"))
        click(w, textKeyOf(c));
    // From "abcd", Home and Right put the caret behind "a", so Delete removes "b". End and
    // backspace then remove "d". Left puts the caret between "a" and "c", where "x" goes in.
    click(w, kHome);
    QCOMPARE(kbhost::caret(edit), 0);
    click(w, kRight);
    click(w, kDelete);
    QCOMPARE(kbhost::text(edit), QByteArray("acd"));
    click(w, kEnd);
    click(w, kBackspace);
    QCOMPARE(kbhost::text(edit), QByteArray("ac"));
    click(w, kLeft);
    click(w, textKeyOf('x'));
    QCOMPARE(kbhost::text(edit), QByteArray("axc"));
    click(w, kClear);
    QCOMPARE(kbhost::text(edit), QByteArray());
    // The line between two cells belongs to the key that comes first.
    click(w, {5 + 29, 64 + 18});
    // The point x = 34 is the right edge of "1" and the left edge of "2".
    QCOMPARE(kbhost::text(edit), QByteArray("1"));
    zq_widget_free(w);
}

void KeyboardCases::textEnterWritesWhateverIsThere()
{
    hmi_widget_t *w = textKeyboard();
    zq_widget_create(w);
    zq_widget_draw(w, nullptr);
    // Unlike the number keyboard, this one accepts an empty entry: the flag is set and the window
    // closes.
    QCOMPARE(click(w, kEnter), 1);
    QCOMPARE(QByteArray(zq_db_get_text("syskeyboard.KeyboardBuffer")), QByteArray());
    QCOMPARE(zq_db_get_long("syskeyboard.IsEnterPressed"), 1L);
    QCOMPARE(zq_window_shown("kbd"), 0);

    // A longer text than the item holds is cut to the item.
    zq_db_define("syskeyboard.KeyboardBuffer", HMIDB_STRING, 8);
    // The first Enter closed the window, so it is shown again for the second entry.
    hmi_window_show("kbd");
    for (char c : QByteArray("abcdefghijkl"))
        click(w, textKeyOf(c));
    click(w, kEnter);
    // Of the 8 bytes one is taken by the ending zero, which leaves 7 of the 12 typed characters.
    QCOMPARE(QByteArray(zq_db_get_text("syskeyboard.KeyboardBuffer")), QByteArray("abcdefg"));

    click(w, textKeyOf('z'));
    QCOMPARE(click(w, kEsc), 1);
    // The flag was still 1 from the Enter before, so the 0 is written by Esc.
    QCOMPARE(zq_db_get_long("syskeyboard.IsEnterPressed"), 0L);
    QCOMPARE(kbhost::text(theEdit()), QByteArray());
    zq_widget_free(w);
}

void KeyboardCases::textKeyFacesShowTheShiftState()
{
    hmi_widget_t *w = textKeyboard();
    zq_widget_create(w);
    zq_widget_draw(w, nullptr);
    // One text for each key: four rows of 13 and seven keys in the last row, where space, Shift,
    // CAPS, Esc and Enter are wider than one cell.
    QCOMPARE(containing(trace(ZQ_TRACE_DRAW), "gui_text_ex(").size(), 59);
    click(w, kShift);
    zq_trace_clear();
    zq_widget_draw(w, nullptr);
    const QByteArrayList faces = containing(trace(ZQ_TRACE_DRAW), "gui_text_ex(");
    QCOMPARE(faces.size(), 59);
    // Faces are drawn row by row, so index 0 is the "1" key, 11 is backspace, 13 starts the second
    // row with "a", and 58 is Enter, the last key. Enter's box runs from 5 + 29 * 10 = 295 to 295
    // + 87 = 382.
    QVERIFY(faces.at(0).contains("\"!\""));
    QVERIFY(faces.at(13).contains("\"A\""));
    QVERIFY(faces.at(11).contains("\"BS\""));
    QVERIFY(faces.at(58).startsWith("gui_text_ex(295,208,382,244,\"Enter\",5,"));
    zq_widget_free(w);
}

// Without its record (no create) a keyboard draws nothing and takes no
// events.
void KeyboardCases::keyboardsWithoutRecordDoNothing()
{
    // Both widgets exist before the first pass, and each is freed at the end of its own.
    for (hmi_widget_t *w : {numberKeyboard(), textKeyboard()}) {
        zq_trace_clear();
        QCOMPARE(zq_widget_draw(w, nullptr), 0);
        // The point (30, 90) lies on the "1" key of either layout, so the result 0 is due to the
        // missing record and not to a click beside the keys.
        QCOMPARE(zq_widget_event(w, "click", 30, 90), 0);
        QCOMPARE(zq_widget_changed(w), 0);
        QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);
        zq_widget_free(w);
    }
    QCOMPARE(kbhost::editCount(), 0);
}
