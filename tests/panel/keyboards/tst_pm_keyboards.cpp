// pm_keyboards, the keyboards on the panel: the cases both builds share,
// the module's exports and registrations, the panel's edit box, and the
// text keyboard typing Chinese through the input method.
#include "imeapi.h"
#include "imefixture.h"
#include "kbhost.h"
#include "keyboardcases.h"

#include "guibridge.h"
#include "minigui_gui.h"
#include "zqrun.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString modulePath()
{
    return QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/panel/pm_keyboards.so");
}

QByteArray editText(HWND edit)
{
    char buffer[256];
    GetWindowText(edit, buffer, sizeof buffer);
    return QByteArray(buffer);
}

QStringList log()
{
    QStringList out;
    for (int i = 0; i < minigui_log_count(); ++i) {
        char line[512];
        minigui_log_get(i, line, sizeof line);
        out << QString::fromLatin1(line);
    }
    return out;
}

} // namespace

class TestPanelKeyboards : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_module = zq_module_load(QFile::encodeName(modulePath()), nullptr);
        QVERIFY2(m_module, zq_module_error());
        QVERIFY(m_ime.load(m_module));
        QVERIFY(m_dir.isValid());
    }
    void cleanupTestCase()
    {
        zq_module_unload(m_module);
    }
    void init()
    {
        zq_reset();
        minigui_gui_reset();
        guibridge_force_host(1);
        zq_db_define("syskeyboard.PasswordChar", HMIDB_UCHAR, 0);
        zq_db_define("syskeyboard.KeyboardBuffer", HMIDB_STRING, 100);
        zq_db_define("syskeyboard.IsEnterPressed", HMIDB_UCHAR, 0);
        hmi_window_show("kbd");
        m_ime.setUserFile(QFile::encodeName(m_dir.filePath(QStringLiteral("user.tab"))));
        minigui_set_etc_file(QFile::encodeName(imefixture::writeInput(m_dir.path())));
    }
    void cleanup()
    {
        m_ime.done();
        guibridge_force_host(-1);
    }

    void registersBothAndExportsItsRoutines()
    {
        zq_class_clear();
        void *again = zq_module_load(QFile::encodeName(modulePath()), nullptr);
        QVERIFY(again);
        QCOMPARE(zq_class_count(), 2);
        char name[32];
        zq_class_name(0, name, sizeof name);
        QCOMPARE(QByteArray(name), QByteArray("numkeyboard"));
        zq_class_name(1, name, sizeof name);
        QCOMPARE(QByteArray(name), QByteArray("textkeyboard"));
        for (const char *symbol :
             {"gui_numkeyboard", "gui_textkeyboard", "gui_textkeyboard_thumb", "gui_draw_3D_frame",
              "keyboard_create_editbox", "keyboard_redraw_editbox", "numkeyboard_init", "textkeyboard_init",
              "hz_input_init", "hz_input_done", "hz_input_set_target_win", "hz_input_set_draw_area",
              "hz_input_draw_area", "hz_input_send_char", "hz_input_mouse_down", "writemsg", "outchar",
              "InitPinyinInput", "PinyinInputCleanup", "Pinyin_HZFilter", "ResetPinyinInput", "RefreshPYInputArea",
              "Pinyin_Module"})
            QVERIFY2(dlsym(again, symbol), symbol);
        QVERIFY(!dlsym(again, "numkeyboard_hit_test"));
        zq_module_unload(again);
        // Registered again for the other tests.
        void *registrars[] = {dlsym(m_module, "numkeyboard_init"), dlsym(m_module, "textkeyboard_init")};
        for (void *r : registrars)
            reinterpret_cast<int (*)()>(r)();
    }

    // The panel's edit box stays hidden until the window has been painted;
    // then it takes the password setting, is shown and repainted.
    void editBoxShowsAtPaintEnd()
    {
        hmi_widget_t *w = zq_widget_new("numkeyboard", "nk", zq_window("kbd"), 0, 0, 299, 199);
        zq_widget_create(w);
        zq_widget_draw(w, nullptr);
        const HWND edit = minigui_window_at(0);
        QCOMPARE(GetWindowStyle(edit), DWORD(WS_CHILD | WS_BORDER));
        QVERIFY(!IsWindowVisible(edit));
        zq_db_set_long("syskeyboard.PasswordChar", '*');
        minigui_log_clear();
        zq_widget_event(w, "paintend", 0, 0);
        QVERIFY(IsWindowVisible(edit));
        QVERIFY(GetWindowStyle(edit) & ES_PASSWORD);
        QCOMPARE(log(), QStringList{"InvalidateRect(1)"});
        minigui_message_t m{};
        QVERIFY(minigui_message_get(minigui_message_count() - 1, &m));
        QCOMPARE(m.message, MSG_NCPAINT);
        zq_widget_free(w);
    }

    // "Input Chinese": the input starts with the keyboard, its strip lies
    // between the edit box and the keys, keys go through the pinyin method.
    void textKeyboardTypesChinese()
    {
        hmi_widget_t *w = zq_widget_new("textkeyboard", "tk", zq_window("kbd"), 0, 0, 389, 249);
        zq_widget_set_property(w, "inputmethod", "uchar", "1", 0);
        QCOMPARE(zq_widget_create(w), 1);
        QCOMPARE(m_ime.init(), 1);   // already started by the keyboard
        minigui_log_clear();
        QCOMPARE(zq_widget_draw(w, nullptr), 1);
        QVERIFY(log().contains("FillBoxWithBitmapPart(348,64,16,16,0,0,0,0)"));
        const HWND edit = minigui_window_at(0);
        // Keys 29 by 32 from y 84.
        const auto key = [](int column, int row) { return QPoint(5 + 29 * column + 14, 84 + 32 * row + 16); };
        for (const QPoint p : {key(7, 3), key(7, 1), key(5, 2), key(4, 2), key(6, 1)})   // z h o n g
            zq_widget_event(w, "click", p.x(), p.y());
        QCOMPARE(QByteArray(m_ime.module->input), QByteArray("zhong"));
        QCOMPARE(zq_widget_changed(w), 1);
        QCOMPARE(zq_widget_changed(w), 0);
        QCOMPARE(editText(edit), QByteArray());
        zq_widget_event(w, "click", key(1, 0).x(), key(1, 0).y());   // "2"
        QCOMPARE(editText(edit), imefixture::kZhong);

        // A tap on the punctuation button of the strip (from x 5 to 384).
        zq_widget_event(w, "click", 5 + 368, 64 + 10);
        QCOMPARE(zq_widget_changed(w), 1);
        zq_widget_event(w, "click", key(2, 4).x() + 14, key(2, 4).y());   // Shift
        zq_widget_event(w, "click", key(8, 0).x(), key(8, 0).y());        // "("
        QCOMPARE(editText(edit), imefixture::kZhong + "\xA3\xA8");
        // Backspace goes to the input, which passes it on when empty.
        zq_widget_event(w, "click", key(11, 0).x(), key(11, 0).y());
        QCOMPARE(editText(edit), imefixture::kZhong);
        zq_widget_free(w);
    }

private:
    void *m_module = nullptr;
    ImeApi m_ime;
    QTemporaryDir m_dir;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    KeyboardCases shared;
    TestPanelKeyboards own;
    int result = QTest::qExec(&shared, argc, argv);
    result |= QTest::qExec(&own, argc, argv);
    return result;
}

#include "tst_pm_keyboards.moc"
