// The widget routines' property handling, driven as the runtime core drives
// it: every class that the panel modules (PF_PANEL_DIR) and the module of
// the other runtime blocks (PF_BLOCKS_DIR) register is loaded through the
// runtime-core stand-in; one instance of the chosen class gets a box and,
// for every property it asks for, a record of any type word and any length
// taken from the input, with nothing added (no terminator, no room for
// one). The instance is created, then driven by a script of draws,
// changes, events, database and property rewrites, and moves; then freed.
//
// Input: class selector (chooseClass), the box (four signed 16-bit
// numbers), the database (four items "v0" to "v3" of any type and size,
// the keyboards' system items like them, the clock, a data log "log" and a
// data-log file "flash/f" with columns "v0" and "v1", history samples of
// "log"), then a stream of which the script and the property records take
// what they need in the order they need it.
//
// Besides the sanitizers, a routine fails when one callback makes more
// drawing primitive calls than a widget of 16-bit coordinates can show
// (kMaxDrawCalls) or one allocation asks for more than kMaxAllocation.
#include "fuzz_support.h"
#include "samples.h"
#include "zqrun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// The sanitizers' allocation hooks; absent in a build without them.
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void *, size_t), void (*free_hook)(const volatile void *));

namespace {

// Far above what any box of 16-bit coordinates needs (a shaded tube draws
// one line per pixel of its length), far below what an unbounded count
// taken from a property makes.
constexpr long kMaxDrawCalls = 1000000;
constexpr size_t kMaxAllocation = size_t(512) << 20;
constexpr int kScriptSteps = 12;

std::vector<std::string> g_classes;

void checkAllocation(const volatile void *, size_t size)
{
    if (size > kMaxAllocation) {
        std::fprintf(stderr, "widget_props: one allocation of %zu bytes\n", size);
        std::abort();
    }
}

void ignoreFree(const volatile void *)
{
}

void loadModules(const std::string &dir)
{
    const std::vector<std::string> files = samples::moduleFiles(dir);
    if (files.empty()) {
        std::fprintf(stderr, "widget_props: no modules in %s\n", dir.c_str());
        std::abort();
    }
    for (const std::string &file : files) {
        const samples::Module m = samples::load(dir + "/" + file);
        if (!m.handle || m.init != 1) {
            std::fprintf(stderr, "widget_props: %s does not load: %s\n", file.c_str(), zq_module_error());
            std::abort();
        }
        g_classes.insert(g_classes.end(), m.classes.begin(), m.classes.end());
    }
}

// The input as a stream; past its end every byte reads as 0.
struct Stream {
    const uint8_t *data;
    size_t size;

    uint8_t byte() { return fuzz::takeByte(data, size); }
    uint16_t u16() { return fuzz::takeU16(data, size); }
    std::vector<uint8_t> bytes(size_t n)
    {
        std::vector<uint8_t> out(n, 0);
        const size_t k = std::min(n, size);
        if (k)
            std::memcpy(out.data(), data, k);
        data += k;
        size -= k;
        return out;
    }
};

// Texts the routines look up: items, the log, the file, the clock.
const char *const kNames[] = {"v0", "v1", "v2", "v3", "log", "f", "system.Second", ""};
const int kItemTypes[] = {HMIDB_BIT,  HMIDB_CHAR,  HMIDB_UCHAR,  HMIDB_SHORT,  HMIDB_USHORT, HMIDB_LONG,
                          HMIDB_ULONG, HMIDB_FLOAT, HMIDB_DOUBLE, HMIDB_STRING, HMIDB_ARRAY};
const char *const kNumberTypes[] = {"ulong", "long", "float", "double", "ushort", "short", "uchar", "char"};
const int kNumberWidths[] = {4, 4, 4, 8, 2, 2, 1, 1};
const char *const kTextTypes[] = {"string", "array", "font", "bit", ""};
// The columns of a data log: a type byte and its value size.
const struct {
    int type, size;
} kColumns[] = {{HMIDB_BIT, 1},   {HMIDB_CHAR, 1},  {HMIDB_UCHAR, 1}, {HMIDB_SHORT, 2},  {HMIDB_USHORT, 2},
                {HMIDB_LONG, 4},  {HMIDB_ULONG, 4}, {HMIDB_FLOAT, 4}, {HMIDB_DOUBLE, 8}};

// Defines item name from the stream: type, text size, value bytes.
void defineItem(Stream &in, const char *name)
{
    const int type = kItemTypes[in.byte() % (sizeof kItemTypes / sizeof kItemTypes[0])];
    const bool text = type == HMIDB_STRING || type == HMIDB_ARRAY;
    const int size = text ? in.byte() : 0;
    hmidb_data_t *item = zq_db_define(name, type, size);
    if (!item || !item->value || item->size <= 0)
        return;
    const std::vector<uint8_t> value = in.bytes(size_t(std::min(item->size, 16)));
    std::memcpy(item->value, value.data(), std::min(value.size(), size_t(item->size)));
}

void setUp(Stream &in)
{
    // The last input's instance is gone, and with it every record of an
    // item it may have held.
    zq_reset();
    zq_release_dropped();
    zq_trace_enable(0);
    zq_debug_set_port(0);
    for (int i = 0; i < 4; ++i)
        defineItem(in, kNames[i]);
    // The keyboards' system items, of the types and values of "v0" to "v3".
    static const char *const keyboard[] = {"syskeyboard.Prompt",         "syskeyboard.KeyboardBuffer",
                                           "syskeyboard.IsEnterPressed", "syskeyboard.PasswordChar",
                                           "syskeyboard.NumberMinValue", "syskeyboard.NumberMaxValue"};
    for (size_t i = 0; i < sizeof keyboard / sizeof keyboard[0]; ++i) {
        const hmidb_data_t *like = hmidb_get_data_by_name(kNames[i % 4]);
        hmidb_data_t *item = like ? zq_db_define(keyboard[i], like->type, like->size) : nullptr;
        if (item && item->value && item->size == like->size)
            std::memcpy(item->value, like->value, size_t(like->size));
    }
    // The clock, one byte each, of any value.
    for (const char *name : {"system.Hour", "system.Minute", "system.Second"}) {
        zq_db_define(name, HMIDB_UCHAR, 0);
        const uint8_t v = in.byte();
        zq_db_set_long(name, v);
    }
    for (const char *column : {"v0", "v1"}) {
        const auto &c = kColumns[in.byte() % (sizeof kColumns / sizeof kColumns[0])];
        const int type = c.type, size = c.size;
        const int count = in.byte() % 16;
        const std::vector<uint8_t> values = in.bytes(size_t(count) * size_t(size));
        zq_datalog_add("log", column, type, size, values.data(), count);
        zq_logfile_add("flash/f", column, type, size, values.data(), count);
    }
    const int samples = in.byte() % 8;
    for (int i = 0; i < samples; ++i) {
        const hmi_time_t t = {2024, 1, 1, in.byte() % 24, in.byte() % 60, in.byte() % 60, 0};
        const uint16_t raw = in.u16();
        zq_history_add("log", i % 2 ? "v1" : "v0", &t, float(int16_t(raw)) / 8.0f);
        zq_history_add("log", i % 2 ? "v0" : "v1", &t, float(raw % 100));
    }
}

// The property records the instance asked for, by name.
std::vector<std::string> g_asked;

// A record for a property the instance asks for, from the stream.
hmi_widget_prop_t *propertyFromInput(hmi_widget_t *widget, const char *name, void *context)
{
    Stream &in = *static_cast<Stream *>(context);
    g_asked.emplace_back(name);
    const uint8_t kind = in.byte();
    switch (kind % 8) {
    case 0:     // absent
        return nullptr;
    case 1:
    case 2: {   // a number of its type's width
        const size_t t = in.byte() % (sizeof kNumberTypes / sizeof kNumberTypes[0]);
        const std::vector<uint8_t> value = in.bytes(size_t(kNumberWidths[t]));
        return zq_widget_set_bytes(widget, name, kNumberTypes[t], value.data(), kNumberWidths[t]);
    }
    case 3: {   // a small whole number, the usual value of a count or a choice
        return zq_widget_set_ulong(widget, name, in.byte());
    }
    case 4: {   // the name of something the database holds, ended within its record
        const char *text = kNames[in.byte() % (sizeof kNames / sizeof kNames[0])];
        return zq_widget_set_bytes(widget, name, "string", text, int(std::strlen(text)) + 1);
    }
    case 5:
    case 6: {   // a text record of any length and content, of any text type word
        const char *type = kTextTypes[in.byte() % (sizeof kTextTypes / sizeof kTextTypes[0])];
        const uint8_t length = in.byte();
        const std::vector<uint8_t> value = in.bytes(length);
        return zq_widget_set_bytes(widget, name, type, value.data(), length);
    }
    default: {  // a number record shorter or longer than its type's width (a
                // record of no length holds a whole number of its type)
        const size_t t = in.byte() % (sizeof kNumberTypes / sizeof kNumberTypes[0]);
        const uint8_t length = 1 + in.byte() % 11;
        const std::vector<uint8_t> value = in.bytes(length);
        return zq_widget_set_bytes(widget, name, kNumberTypes[t], value.data(), length);
    }
    }
}

// The class: selector byte 0xff names it (a text ended by a zero byte, so
// that a saved input keeps its class whatever the modules hold), any other
// byte counts through the classes in the order of loading.
std::string chooseClass(Stream &in)
{
    const uint8_t selector = in.byte();
    if (selector != 0xff)
        return g_classes[selector % g_classes.size()];
    std::string name;
    while (in.size > 0) {
        const char c = char(in.byte());
        if (!c)
            break;
        name += c;
    }
    return std::find(g_classes.begin(), g_classes.end(), name) != g_classes.end() ? name : std::string();
}

void checkDrawCalls(const std::string &className, const char *callback)
{
    const long calls = zq_trace_draw_calls();
    if (calls > kMaxDrawCalls) {
        std::fprintf(stderr, "widget_props: %s %s made %ld drawing calls\n", className.c_str(), callback, calls);
        std::abort();
    }
    zq_trace_clear();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The sanitizers take the two hooks only together.
    if (__sanitizer_install_malloc_and_free_hooks)
        __sanitizer_install_malloc_and_free_hooks(checkAllocation, ignoreFree);
    zq_debug_set_port(0);
    loadModules(PF_PANEL_DIR);
    loadModules(PF_BLOCKS_DIR);
    if (g_classes.empty()) {
        std::fprintf(stderr, "widget_props: no widget classes\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Stream in{data, size};
    const std::string className = chooseClass(in);
    if (className.empty())
        return 0;
    int box[4];
    for (int &v : box)
        v = int16_t(in.u16());
    setUp(in);
    g_asked.clear();
    zq_set_property_source(propertyFromInput, &in);

    hmi_widget_t *widget = zq_widget_new(className.c_str(), "w", zq_window("main"), box[0], box[1], box[2], box[3]);
    if (!widget) {
        zq_set_property_source(nullptr, nullptr);
        return 0;
    }
    zq_trace_clear();
    const int created = zq_widget_create(widget);
    checkDrawCalls(className, "create");
    for (int step = 0; created && step < kScriptSteps && in.size > 0; ++step) {
        const uint8_t op = in.byte();
        switch (op % 8) {
        case 0:
        case 1:
            zq_widget_draw(widget, nullptr);
            checkDrawCalls(className, "draw");
            break;
        case 2:
            zq_widget_changed(widget);
            checkDrawCalls(className, "changed");
            break;
        case 3: {
            static const char *const events[] = {"click", "buttonup", "paintend", "clicked", ""};
            const char *event = events[in.byte() % (sizeof events / sizeof events[0])];
            const int x = int16_t(in.u16()), y = int16_t(in.u16());
            zq_widget_event(widget, event, x, y);
            checkDrawCalls(className, "event");
            break;
        }
        case 4:     // an item defined anew, perhaps of another type and size
            defineItem(in, kNames[in.byte() % 4]);
            break;
        case 5:     // an item's value changed from elsewhere
            if (hmidb_data_t *item = hmidb_get_data_by_name(kNames[in.byte() % 4])) {
                const std::vector<uint8_t> value = in.bytes(size_t(std::min(item->size, 8)));
                std::memcpy(item->value, value.data(), std::min(value.size(), size_t(item->size)));
            }
            break;
        case 6:     // a property the instance asked for rewritten: asked for again
            if (!g_asked.empty())
                zq_widget_remove_property(widget, g_asked[in.byte() % g_asked.size()].c_str());
            break;
        default: {  // the widget moved or resized
            int moved[4];
            for (int &v : moved)
                v = int16_t(in.u16());
            widget->corner[0] = hmi_corner(moved[0], moved[1]);
            widget->corner[1] = hmi_corner(moved[2], moved[3]);
            break;
        }
        }
    }
    zq_widget_free(widget);
    checkDrawCalls(className, "destroy");
    zq_set_property_source(nullptr, nullptr);
    return 0;
}
