// The keyboards of the plug-ins (the Windows build): the cases both builds
// share, and how this build talks to its Windows edit window.
#include "kbhost.h"
#include "keyboardcases.h"

#include "guibridge.h"
#include "win32ui.h"
#include "zqrun.h"

#include <QApplication>
#include <QTest>

class TestWindowsKeyboards : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        zq_reset();
        win32_reset();
        guibridge_force_host(1);
        zq_db_define("syskeyboard.PasswordChar", HMIDB_UCHAR, 0);
        hmi_window_show("kbd");
    }
    void cleanup() { guibridge_force_host(-1); }

    // A visible edit window with a client edge; keys replace the selection
    // (undoably) and post virtual keys; every draw applies the password
    // setting.
    void editWindowOfTheNumberKeyboard()
    {
        hmi_widget_t *w = zq_widget_new("numkeyboard", "nk", zq_window("kbd"), 0, 0, 299, 199);
        QCOMPARE(zq_widget_create(w), 1);
        zq_widget_draw(w, nullptr);
        QCOMPARE(win32_window_count(), 1);
        const HWND edit = win32_window_at(0);
        QCOMPARE(win32_window_ex_style(edit), DWORD(WS_EX_CLIENTEDGE));
        QCOMPARE(DWORD(GetWindowLongA(edit, GWL_STYLE)),
                 DWORD(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER));
        zq_widget_event(w, "click", 33, 89);
        zq_widget_event(w, "click", 79, 89);
        QCOMPARE(win32_edit_undo_steps(edit), 2);
        zq_widget_event(w, "click", 10 + 4 * 46 + 23, 89);
        win32_message_t m{};
        QVERIFY(win32_message_get(win32_message_count() - 1, &m));
        QCOMPARE(m.message, UINT(WM_KEYDOWN));
        QCOMPARE(m.wparam, WPARAM(VK_BACK));
        QVERIFY(m.posted);
        char text[16];
        GetWindowTextA(edit, text, sizeof text);
        QCOMPARE(QByteArray(text), QByteArray("1"));
        QCOMPARE(win32_focus(), HWND(nullptr));

        zq_db_set_long("syskeyboard.PasswordChar", '*');
        zq_widget_draw(w, nullptr);
        QVERIFY(GetWindowLongA(edit, GWL_STYLE) & ES_PASSWORD);
        QCOMPARE(win32_edit_password_char(edit), int('*'));
        zq_widget_free(w);
    }

    // The text keyboard's special keys post virtual keys and give the edit
    // window the focus; with "Input Chinese" it types as in English and
    // leaves a strip for the input area.
    void editWindowOfTheTextKeyboard()
    {
        hmi_widget_t *w = zq_widget_new("textkeyboard", "tk", zq_window("kbd"), 0, 0, 389, 249);
        zq_widget_set_property(w, "inputmethod", "uchar", "1", 0);
        QCOMPARE(zq_widget_create(w), 1);
        zq_widget_draw(w, nullptr);
        const HWND edit = win32_window_at(0);
        // Keys from y 84: "a" in row 1.
        zq_widget_event(w, "click", 5 + 14, 84 + 36 + 18);
        zq_widget_event(w, "click", 5 + 29 * 12 + 14, 84 + 36 * 2 + 18);
        char text[16];
        GetWindowTextA(edit, text, sizeof text);
        QCOMPARE(QByteArray(text), QByteArray("a"));
        win32_message_t m{};
        QVERIFY(win32_message_get(win32_message_count() - 1, &m));
        QCOMPARE(m.message, UINT(WM_KEYDOWN));
        QCOMPARE(m.wparam, WPARAM(VK_END));
        QCOMPARE(win32_focus(), edit);
        QCOMPARE(zq_widget_changed(w), 0);
        zq_widget_free(w);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    KeyboardCases shared;
    TestWindowsKeyboards own;
    int result = QTest::qExec(&shared, argc, argv);
    result |= QTest::qExec(&own, argc, argv);
    return result;
}

#include "tst_meter_keyboards.moc"
