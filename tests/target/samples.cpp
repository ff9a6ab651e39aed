// Sample instances: three boxes (one reaching left of and above the
// window) and five property sets: none (every value neutral) and four
// seeds that give each property the block asks for a value of its own,
// derived from the property's name, so that every block gets values
// without a table per class.
#include "samples.h"

#include "zqrun.h"

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace samples {

namespace {

uint32_t nameHash(const char *name, uint32_t seed)
{
    uint32_t h = 2166136261u ^ seed;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p)
        h = (h ^ *p) * 16777619u;
    return h;
}

struct Seed {
    uint32_t value = 0;
};

// Colours get a full colour word, every other property a small number (an
// index, a width, a flag or a count that keeps the drawing small); seed 3
// gives only 0 and 1, the values of the two-state choices, and seed 4 the
// numbers 96 to 99 of the choices counted from 96 (the pipe elbows' bends).
hmi_widget_prop_t *sampleProperty(hmi_widget_t *widget, const char *name, void *context)
{
    const Seed *seed = static_cast<const Seed *>(context);
    if (!seed->value)
        return nullptr;
    const uint32_t h = nameHash(name, seed->value);
    if (std::strstr(name, "color") || std::strstr(name, "Color"))
        return zq_widget_set_ulong(widget, name, h & 0xFFFFFFu);
    if (seed->value == 4)
        return zq_widget_set_ulong(widget, name, 96u + h % 4u);
    return zq_widget_set_ulong(widget, name, h % (seed->value == 3 ? 2u : 7u));
}

void appendLog(int log, std::string *out)
{
    char line[4096];
    const int n = zq_trace_count(log);
    for (int i = 0; i < n; ++i) {
        zq_trace_get(log, i, line, sizeof line);
        *out += log == ZQ_TRACE_DRAW ? "  draw " : "  call ";
        *out += line;
        *out += '\n';
    }
}

} // namespace

Module load(const std::string &path)
{
    Module m;
    const size_t slash = path.rfind('/');
    m.file = slash == std::string::npos ? path : path.substr(slash + 1);
    const int before = zq_class_count();
    m.handle = zq_module_load(path.c_str(), &m.init);
    char name[256];
    for (int i = before; i < zq_class_count(); ++i)
        if (zq_class_name(i, name, sizeof name) >= 0)
            m.classes.emplace_back(name);
    return m;
}

std::vector<std::string> moduleFiles(const std::string &dir)
{
    std::vector<std::string> files;
    if (DIR *d = opendir(dir.c_str())) {
        while (const dirent *e = readdir(d)) {
            const std::string n = e->d_name;
            if (n.size() > 3 && n.compare(n.size() - 3, 3, ".so") == 0)
                files.push_back(n);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

int drawClass(const std::string &className, std::string *out, const std::function<void()> &before,
              const std::function<void(const std::string &head)> &after)
{
    static const int boxes[][4] = {{10, 20, 129, 99}, {-15, -8, 44, 51}, {0, 0, 300, 24}};
    static const uint32_t seeds[] = {0, 1, 2, 3, 4};
    hmi_window_t *window = zq_window("main");
    int drawn = 0;
    for (const auto &box : boxes) {
        for (uint32_t s : seeds) {
            Seed seed{s};
            zq_set_property_source(sampleProperty, &seed);
            zq_trace_clear();
            if (before)
                before();
            hmi_widget_t *w = zq_widget_new(className.c_str(), "w", window, box[0], box[1], box[2], box[3]);
            if (!w) {
                zq_set_property_source(nullptr, nullptr);
                continue;
            }
            const int created = zq_widget_create(w);
            const int drawnResult = created ? zq_widget_draw(w, nullptr) : 0;
            const int changed = created ? zq_widget_changed(w) : 0;
            const int clicked = created ? zq_widget_event(w, "click", box[0] + 3, box[1] + 3) : 0;
            const int redrawn = created ? zq_widget_draw(w, nullptr) : 0;
            zq_widget_free(w);
            zq_set_property_source(nullptr, nullptr);
            char head[256];
            std::snprintf(head, sizeof head, "%s [%d,%d,%d,%d] seed %u: create %d draw %d changed %d click %d draw %d\n",
                          className.c_str(), box[0], box[1], box[2], box[3], unsigned(s), created, drawnResult,
                          changed, clicked, redrawn);
            *out += head;
            if (after)
                after(head);
            appendLog(ZQ_TRACE_DRAW, out);
            appendLog(ZQ_TRACE_CALL, out);
            ++drawn;
        }
    }
    zq_trace_clear();
    zq_reset();
    return drawn;
}

} // namespace samples
