// Runtime windows of the stand-in: shown, hidden and moved by name.
#include "zq_internal.h"

#include <map>
#include <memory>
#include <mutex>

namespace {

struct Window {
    hmi_window_t record{};
    std::string name;
    bool shown = false;
    int x = 0;
    int y = 0;
};

std::mutex g_mutex;
// Windows are never freed: widget instances keep pointers to them.
std::map<std::string, std::unique_ptr<Window>> g_windows;
int g_nextId = 1;

Window *get(const char *name)
{
    auto it = g_windows.find(name);
    if (it != g_windows.end())
        return it->second.get();
    auto w = std::make_unique<Window>();
    w->name = name;
    w->record.id = g_nextId++;
    w->record.name = w->name.c_str();
    Window *raw = w.get();
    g_windows.emplace(raw->name, std::move(w));
    return raw;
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
    std::lock_guard<std::mutex> lock(g_mutex);
    get(name)->shown = false;
    return 1;
}

int hmi_move_window(const char *name, int x, int y)
{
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
    return &get(name)->record;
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
    if (x)
        *x = w->x;
    if (y)
        *y = w->y;
    return 1;
}

} // extern "C"
