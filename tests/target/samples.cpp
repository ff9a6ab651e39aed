// Sample instances: three boxes (one reaching left of and above the
// window) and five property sets: none (every value neutral), the values
// of a freshly made widget, and three seeds that give each property the
// block asks for a value of its own, derived from the property's name, so
// that every block gets values without a table per class. Every value is
// of the type its class declares (the stand-in's table), as a screen
// holds it; a property the class does not declare is absent, as it is
// from every screen. The fresh values' texts have the buffers their class
// declares; the seeds' texts buffers of exactly their bytes and the zero
// byte, as a screen's text without a length, which in strict records end
// where a page that cannot be read begins: a block that reads a text past
// its zero byte faults.
//
// Each instance is created, drawn, asked whether it changed, clicked and
// drawn again; then every variable it is bound to is rebound to another
// item (its name changed in place, as a screen's binding changes), and it
// is asked, drawn, clicked and drawn once more: from then on nothing may
// write or ask for the items it was bound to before.
#include "samples.h"

#include "runner.h"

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

// The items the samples bind: a first set, and a second the bindings move
// to, of the same types.
const char *const kFirstItems[] = {"va0", "va1", "va2", "va3"};
const char *const kSecondItems[] = {"vb0", "vb1", "vb2", "vb3"};

void defineItems()
{
    const int types[] = {HMIDB_USHORT, HMIDB_FLOAT, HMIDB_STRING, HMIDB_LONG};
    for (int i = 0; i < 4; ++i) {
        zq_db_define(kFirstItems[i], types[i], 0);
        zq_db_define(kSecondItems[i], types[i], 0);
    }
    zq_db_set_long("va0", 3);
    zq_db_set_double("va1", 2.5);
    zq_db_set_text("va2", "text");
    zq_db_set_long("va3", -7);
    zq_db_set_long("vb0", 1);
    zq_db_set_double("vb1", 7.75);
    zq_db_set_text("vb2", "other");
    zq_db_set_long("vb3", 11);
    const uint16_t levels[] = {1, 2, 3, 4, 5};
    const float flows[] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f};
    zq_datalog_add("log", "va0", HMIDB_USHORT, 2, levels, 5);
    zq_datalog_add("log", "va1", HMIDB_FLOAT, 4, flows, 5);
    for (int hour = 0; hour < 24; hour += 6) {
        const hmi_time_t t = {2024, 1, 1, hour, 0, 0, 0};
        zq_history_add("log", "va0", &t, float(hour) / 3.0f);
        zq_history_add("log", "va1", &t, 5.0f - float(hour) / 6.0f);
    }
}

// The second set's values changed, so that a block bound to them sees it.
void changeSecondItems()
{
    zq_db_set_long("vb0", 0);
    zq_db_set_double("vb1", -1.25);
    zq_db_set_text("vb2", "moved");
    zq_db_set_long("vb3", 12);
}

struct Sample {
    uint32_t seed = 0;
    std::string className;
    std::vector<std::string> asked;
};

// A text up to its first comma.
std::string firstField(const char *text)
{
    const char *comma = std::strchr(text, ',');
    return comma ? std::string(text, size_t(comma - text)) : std::string(text);
}

// The value of seed 2, 3 or 4 for a text property.
std::string sampleText(const zq_declared_prop_t *row, uint32_t seed, uint32_t h)
{
    switch (row->kind) {
    case 3:     // a variable
        return kFirstItems[h % 4];
    case 4:     // a file
        return seed == 2 ? "pic.bmp" : seed == 3 ? "" : "dir/none.bmp";
    case 5:     // display fields
        return seed == 2 ? row->value : seed == 3 ? firstField(row->value) : "";
    case 1:     // a choice of names (a log, a group)
        return seed == 2 ? "log" : seed == 3 ? row->value : "";
    default:
        break;
    }
    if (std::strcmp(row->type, "string") != 0)
        return row->value;   // a font and the like keep their form
    static const char *const texts[] = {"T12", "va1", "150,80,80", "log", "Label", ""};
    return texts[h % 6];
}

// Colours get a full colour word, a choice one of its numbers, every other
// number a small one (a width, a flag or a count that keeps the drawing
// small); seed 3 gives mostly 0 and 1, seed 4 the last choice and larger
// numbers.
hmi_widget_prop_t *sampleNumber(hmi_widget_t *widget, const zq_declared_prop_t *row, uint32_t seed, uint32_t h)
{
    const char *type = row->type;
    if (!std::strcmp(type, "float") || !std::strcmp(type, "double")) {
        const double v = seed == 2 ? double(h % 100) / 4.0 : seed == 3 ? -double(h % 50) / 2.0 : double(h % 1000);
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", v);
        return zq_widget_set_property(widget, row->name, type, text, 0);
    }
    uint32_t v;
    if (row->kind == 1 && row->choices > 0)
        v = uint32_t(row->choice_base) + (seed == 4 ? uint32_t(row->choices) - 1 : h % uint32_t(row->choices));
    else if (std::strstr(row->name, "color") || std::strstr(row->name, "Color"))
        v = h & 0xFFFFFFu;
    else
        v = h % (seed == 3 ? 2u : seed == 4 ? 20u : 7u);
    return zq_widget_set_ulong(widget, row->name, v);
}

// The text in a buffer of exactly its bytes and its zero byte.
hmi_widget_prop_t *exactText(hmi_widget_t *widget, const zq_declared_prop_t *row, const std::string &text)
{
    return zq_widget_set_property(widget, row->name, row->type, text.c_str(), int(text.size()) + 1);
}

hmi_widget_prop_t *sampleProperty(hmi_widget_t *widget, const char *name, void *context)
{
    Sample *sample = static_cast<Sample *>(context);
    if (!sample->seed)
        return nullptr;
    const zq_declared_prop_t *row = declared(sample->className, name);
    if (!row)
        return nullptr;
    sample->asked.emplace_back(name);
    hmi_widget_prop_t *prop;
    const uint32_t h = nameHash(name, sample->seed);
    if (sample->seed == 1)
        prop = zq_widget_set_property(widget, name, row->type, row->value, row->length);
    else if (zq_type_width(row->type))
        prop = sampleNumber(widget, row, sample->seed, h);
    else
        prop = exactText(widget, row, sampleText(row, sample->seed, h));
    TR_CHECK_MSG(prop, sample->className + "." + name);
    return prop;
}

// Moves every variable binding of the first set to the item of the same
// number of the second; the number of bindings moved.
int rebind(hmi_widget_t *widget, const Sample &sample)
{
    int moved = 0;
    for (const std::string &name : sample.asked) {
        const zq_declared_prop_t *row = declared(sample.className, name.c_str());
        hmi_widget_prop_t *prop = hmi_widget_get_property(widget, name.c_str());
        if (!row || row->kind != 3 || !prop)
            continue;
        const std::string bound = static_cast<const char *>(prop->value);
        for (int i = 0; i < 4; ++i) {
            if (bound == kFirstItems[i]) {
                TR_CHECK(exactText(widget, row, kSecondItems[i]) == prop);   // in place, as long as before
                ++moved;
            }
        }
    }
    return moved;
}

// Lines from..count of the log, after the text each starts with.
void appendLog(int log, int from, int count, std::string *out)
{
    char line[4096];
    for (int i = from; i < count; ++i) {
        zq_trace_get(log, i, line, sizeof line);
        *out += log == ZQ_TRACE_DRAW ? "  draw " : "  call ";
        *out += line;
        *out += '\n';
    }
}

// Whether a call-log line since from names an item of the first set.
bool namesFirstItems(int from, std::string *line)
{
    char text[4096];
    for (int i = from; i < zq_trace_count(ZQ_TRACE_CALL); ++i) {
        zq_trace_get(ZQ_TRACE_CALL, i, text, sizeof text);
        for (const char *item : kFirstItems) {
            if (std::strstr(text, (std::string("(") + item + ",").c_str())) {
                *line = text;
                return true;
            }
        }
    }
    return false;
}

} // namespace

const zq_declared_prop_t *declared(const std::string &className, const char *name)
{
    return zq_declared_find(className.c_str(), name);
}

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
    int declaredCount = 0;
    zq_declared_class(className.c_str(), &declaredCount);
    TR_CHECK_MSG(declaredCount > 0, className + " declares no property");
    hmi_window_t *window = zq_window("main");
    int drawn = 0;
    for (const auto &box : boxes) {
        for (uint32_t s : seeds) {
            Sample sample;
            sample.seed = s;
            sample.className = className;
            defineItems();
            zq_set_property_source(sampleProperty, &sample);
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

            // Rebound: the same asked again, drawn, clicked and drawn.
            const int drawMark = zq_trace_count(ZQ_TRACE_DRAW);
            const int callMark = zq_trace_count(ZQ_TRACE_CALL);
            zq_set_property_source(nullptr, nullptr);
            const int moved = created ? rebind(w, sample) : 0;
            int changed2 = 0, clicked2 = 0, drawn2 = 0;
            if (moved) {
                changeSecondItems();
                changed2 = zq_widget_changed(w);
                drawn2 = zq_widget_draw(w, nullptr);
                clicked2 = zq_widget_event(w, "click", box[0] + 3, box[1] + 3);
                drawn2 += zq_widget_draw(w, nullptr);
                std::string stale;
                TR_CHECK_MSG(!namesFirstItems(callMark, &stale), className + " seed " + std::to_string(s) +
                                                                       " follows a binding it no longer has: " + stale);
            }
            zq_widget_free(w);
            zq_set_property_source(nullptr, nullptr);
            char head[320];
            int n = std::snprintf(head, sizeof head,
                                  "%s [%d,%d,%d,%d] seed %u: create %d draw %d changed %d click %d draw %d",
                                  className.c_str(), box[0], box[1], box[2], box[3], unsigned(s), created,
                                  drawnResult, changed, clicked, redrawn);
            if (moved)
                std::snprintf(head + n, sizeof head - size_t(n), "; %d rebound: changed %d click %d draws %d",
                              moved, changed2, clicked2, drawn2);
            *out += head;
            *out += '\n';
            if (after)
                after(std::string(head) + '\n');
            appendLog(ZQ_TRACE_DRAW, 0, drawMark, out);
            appendLog(ZQ_TRACE_CALL, 0, callMark, out);
            if (moved) {
                *out += "  rebound\n";
                appendLog(ZQ_TRACE_DRAW, drawMark, zq_trace_count(ZQ_TRACE_DRAW), out);
                appendLog(ZQ_TRACE_CALL, callMark, zq_trace_count(ZQ_TRACE_CALL), out);
            }
            ++drawn;
        }
    }
    zq_trace_clear();
    zq_reset();
    return drawn;
}

} // namespace samples
