// The keyboard tests on the panel build: pm_keyboards and the panel GUI
// library's edit control.
#include "kbhost.h"

#include "minigui_gui.h"
#include "zqrun.h"

#include <QFile>

namespace kbhost {

// Constant for this host, letting the tests tell which one they run against.
bool panel()
{
    return true;
}

// Returns null after a failed load and fills in error, which is left alone on success. The result
// may go to unload either way, as that skips null.
void *load(QString *error)
{
    const QString path = QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/panel/pm_keyboards.so");
    void *module = zq_module_load(QFile::encodeName(path), nullptr);
    if (!module)
        *error = QString::fromLocal8Bit(zq_module_error());
    return module;
}

void unload(void *module)
{
    if (module)
        zq_module_unload(module);
}

void reset()
{
    minigui_gui_reset();
}

int editCount()
{
    return minigui_window_count();
}

// Index into the same window list that editCount counts, so i has to stay below that count.
uintptr_t edit(int i)
{
    return minigui_window_at(i);
}

QByteArray text(uintptr_t e)
{
    char buffer[1024];
    GetWindowText(e, buffer, sizeof buffer);
    // Copies up to the first zero byte.
    return QByteArray(buffer);
}

int caret(uintptr_t e)
{
    return minigui_edit_caret(e);
}

int passwordChar(uintptr_t e)
{
    // The character counts only while the edit has the password style; 0 stands for an edit that
    // shows its text.
    return (GetWindowStyle(e) & ES_PASSWORD) ? minigui_edit_password_char(e) : 0;
}

bool visible(uintptr_t e)
{
    return IsWindowVisible(e);
}

bool hasFocus(uintptr_t e)
{
    return minigui_focus() == e;
}

bool hasFont(uintptr_t e)
{
    return minigui_window_font(e) != nullptr;
}

uintptr_t parent(uintptr_t e)
{
    return minigui_window_parent(e);
}

int id(uintptr_t e)
{
    return minigui_window_id(e);
}

QList<int> box(uintptr_t e)
{
    int x = 0, y = 0, w = 0, h = 0;
    minigui_window_box(e, &x, &y, &w, &h);
    return {x, y, w, h};
}

// Rebuilds the boxes from the library's call log, in log order, skipping the other calls recorded
// there.
QByteArrayList messageBoxes()
{
    QByteArrayList out;
    for (int i = 0; i < minigui_log_count(); ++i) {
        char line[512];
        minigui_log_get(i, line, sizeof line);
        QByteArray l(line);
        if (!l.startsWith("MessageBox("))
            continue;
        // MessageBox("text","caption",0x10,edit)
        l = l.mid(11, l.size() - 12);
        // Prefix and closing bracket are gone by now, leaving four parts. The quotes come off the
        // first two, so the sample line above becomes text|caption|0x10|edit. Splitting this way
        // relies on text and caption holding no comma.
        const QByteArrayList parts = l.split(',');
        QByteArray t = parts.value(0), c = parts.value(1);
        out << t.mid(1, t.size() - 2) + "|" + c.mid(1, c.size() - 2) + "|" + parts.value(2) + "|" + parts.value(3);
    }
    return out;
}

void setHostVisible(void *host, bool shown)
{
    minigui_set_foreign_visible(reinterpret_cast<HWND>(host), shown);
}

} // namespace kbhost
