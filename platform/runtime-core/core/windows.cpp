// Runtime windows of the stand-in: shown, hidden and moved by name.
#include "zq_internal.h"

#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// Keeps one entry per window name with its shown flag and position, and hands out the record that
// widgets point to. Showing, hiding, moving or asking for a window creates it on first mention,
// while the two queries only look and report an unknown name. Entries last for the whole run, so
// records keep their address, and a reset just makes every window hidden at 0,0. One mutex guards
// the map and the state in it.
struct Window {
    hmi_window_t record{};
    std::string name;
    bool shown = false;
    int x = 0;
    int y = 0;
    // The strict forms of the record (zq_strict_records), one per filling,
    // each made when first asked for: the name pointer at the start of its
    // page, the name's text at the end of it.
    hmi_window_t *strict[2] = {};
    zq::Guarded strictPages[2];
};

std::mutex g_mutex;
// Windows are never freed: widget instances keep pointers to them.
std::map<std::string, std::unique_ptr<Window>> g_windows;

Window *get(const char *name)
{
    auto it = g_windows.find(name);
    if (it != g_windows.end())
        return it->second.get();
    auto w = std::make_unique<Window>();
    w->name = name;
    w->record.name = w->name.c_str();
    // Taken before the move below leaves w empty. The Window itself stays where it is on the heap,
    // so record.name remains valid.
    Window *raw = w.get();
    g_windows.emplace(raw->name, std::move(w));
    return raw;
}

hmi_window_t *strictRecord(Window *w)
{
    const int filling = zq::strictFilling();
    if (!w->strict[filling]) {
        const size_t text = w->name.size() + 1;
        const size_t head = offsetof(hmi_window_t, name);
        // Sets the record back so that name is its first readable field and puts the text at the
        // end of the page. "main" needs 5 bytes and takes bytes 4091 to 4095 of a 4096-byte page,
        // so reading past its ending zero faults.
        zq::Guarded pages = zq::guardedAlloc(sizeof(hmi_window_t) - head + text);
        if (!pages.begin)
            return nullptr;
        char *copy = reinterpret_cast<char *>(pages.begin + pages.size - text);
        std::memcpy(copy, w->name.c_str(), text);
        auto *record = reinterpret_cast<hmi_window_t *>(pages.begin - head);
        record->name = copy;
        w->strictPages[filling] = pages;
        w->strict[filling] = record;
    }
    return w->strict[filling];
}

Window *findExisting(const char *name)
{
    if (!name)
        return nullptr;
    auto it = g_windows.find(name);
    return it == g_windows.end() ? nullptr : it->second.get();
}

} // namespace

namespace zq {

void resetWindows()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto &entry : g_windows) {
        entry.second->shown = false;
        entry.second->x = 0;
        entry.second->y = 0;
    }
}

} // namespace zq

extern "C" {

int hmi_window_show(const char *name)
{
    zq::traceCall("hmi_window_show(" + std::string(name ? name : "null") + ")");
    if (!name)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    get(name)->shown = true;
    return 1;
}

int hmi_window_hide(const char *name)
{
    zq::traceCall("hmi_window_hide(" + std::string(name ? name : "null") + ")");
    if (!name)
        return 0;
    // Hiding an unknown window creates it, after which zq_window_shown gives 0 instead of -1.
    std::lock_guard<std::mutex> lock(g_mutex);
    get(name)->shown = false;
    return 1;
}

int hmi_move_window(const char *name, int x, int y)
{
    // Logged before the null test, so refused calls show up in the log too.
    zq::traceCall("hmi_move_window(" + std::string(name ? name : "null") + "," + std::to_string(x) + "," +
                  std::to_string(y) + ")");
    if (!name)
        return 0;
    std::lock_guard<std::mutex> lock(g_mutex);
    Window *w = get(name);
    w->x = x;
    w->y = y;
    return 1;
}

hmi_window_t *zq_window(const char *name)
{
    if (!name)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    Window *w = get(name);
    return zq::strictOn() ? strictRecord(w) : &w->record;
}

int zq_window_shown(const char *name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Window *w = findExisting(name);
    return w ? (w->shown ? 1 : 0) : -1;
}

int zq_window_pos(const char *name, int *x, int *y)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Window *w = findExisting(name);
    if (!w)
        return 0;
    // Either pointer may be null, and for an unknown window both targets are left untouched.
    if (x)
        *x = w->x;
    if (y)
        *y = w->y;
    return 1;
}

} // extern "C"
