// The keyboard tests on the Windows build: the plug-ins and the Windows
// edit window.
#include "kbhost.h"

#include "wptest.h"
#include "win32ui.h"

#include <QFile>

namespace kbhost {

// The shared cases ask this to choose the expected value where the builds differ, such as whether
// the edit box is visible before the first "paintend".
bool panel()
{
    return false;
}

// Both plug-ins must load; if either fails, the reason goes to error and the result is null. Only
// the second handle is returned, as a mark of success, and unload() ignores it.
void *load(QString *error)
{
    void *first = zq_module_load(QFile::encodeName(wptest::modulePath(QStringLiteral("wp_number_keyboard"))), nullptr);
    void *second = zq_module_load(QFile::encodeName(wptest::modulePath(QStringLiteral("wp_text_keyboard"))), nullptr);
    if (!first || !second) {
        *error = QString::fromLocal8Bit(zq_module_error());
        return nullptr;
    }
    // The two stay loaded for the process.
    return second;
}

void unload(void *)
{
}

void reset()
{
    win32_reset();
}

int editCount()
{
    return win32_window_count();
}

uintptr_t edit(int i)
{
    return reinterpret_cast<uintptr_t>(win32_window_at(i));
}

QByteArray text(uintptr_t e)
{
    // GetWindowTextA ends the text with a zero byte, so at most 1023 characters are returned.
    char buffer[1024];
    GetWindowTextA(reinterpret_cast<HWND>(e), buffer, sizeof buffer);
    return QByteArray(buffer);
}

int caret(uintptr_t e)
{
    return win32_edit_caret(reinterpret_cast<HWND>(e));
}

int passwordChar(uintptr_t e)
{
    const HWND h = reinterpret_cast<HWND>(e);
    // The character counts only while ES_PASSWORD is set; without that style the result is 0,
    // which the tests read as plain text.
    return (GetWindowLongA(h, GWL_STYLE) & ES_PASSWORD) ? win32_edit_password_char(h) : 0;
}

bool visible(uintptr_t e)
{
    return IsWindowVisible(reinterpret_cast<HWND>(e));
}

bool hasFocus(uintptr_t e)
{
    return win32_focus() == reinterpret_cast<HWND>(e);
}

bool hasFont(uintptr_t e)
{
    return win32_window_font(reinterpret_cast<HWND>(e)) != nullptr;
}

uintptr_t parent(uintptr_t e)
{
    return reinterpret_cast<uintptr_t>(win32_window_parent(reinterpret_cast<HWND>(e)));
}

int id(uintptr_t e)
{
    return int(win32_window_id(reinterpret_cast<HWND>(e)));
}

QList<int> box(uintptr_t e)
{
    int x = 0, y = 0, w = 0, h = 0;
    win32_window_box(reinterpret_cast<HWND>(e), &x, &y, &w, &h);
    return {x, y, w, h};
}

QByteArrayList messageBoxes()
{
    QByteArrayList out;
    for (int i = 0; i < win32_log_count(); ++i) {
        char line[512];
        win32_log_get(i, line, sizeof line);
        // Other logged calls are passed over. For a message box the 12 characters of the call's
        // opening and the closing parenthesis are cut off, which leaves the bare arguments.
        QByteArray l(line);
        if (!l.startsWith("MessageBoxA("))
            continue;
        // MessageBoxA("text","caption",0x10,edit)
        l = l.mid(12, l.size() - 13);
        // Splitting at commas relies on a text and caption that contain none. With
        // "Bad","Err",0x10,edit the four parts become Bad|Err|0x10|edit once the quotes are
        // dropped.
        const QByteArrayList parts = l.split(',');
        QByteArray t = parts.value(0), c = parts.value(1);
        out << t.mid(1, t.size() - 2) + "|" + c.mid(1, c.size() - 2) + "|" + parts.value(2) + "|" + parts.value(3);
    }
    return out;
}

void setHostVisible(void *host, bool shown)
{
    win32_set_foreign_visible(host, shown);
}

} // namespace kbhost
