// The widget routines' property handling, driven as the runtime core drives
// it: every class that the panel modules (PF_PANEL_DIR) and the module of
// the other runtime blocks (PF_BLOCKS_DIR) register is loaded through the
// runtime-core stand-in; one instance of the chosen class gets a box and,
// for every property it asks for, a record of a type word holding a value
// taken from the input: any bits for a number, any text of any length for
// a text (always ended inside its buffer, as a screen gives it). The type
// word is mostly the one the class declares, else any (a screen edited by
// hand, a property the class does not declare included); a record reaches
// the routine only when a package can carry it, through the gate that the
// screen check and cfggen apply (zq_element_verdict), so that a property
// the class does not declare is absent, as from every package, and a
// declared one has its declared width. The records are strict: a routine that
// reads more of a record than its value pointer, or a value wider than its
// type, faults. The instance is created, then driven by a script of draws,
// changes, events, database and property rewrites, rebindings and moves;
// then freed.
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

// The property records the instance asked for, by name, and its class.
std::vector<std::string> g_asked;
std::string g_className;

constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

// A text record: a buffer of exactly length bytes (at least 1) holding the
// bytes, its last byte the zero that ends it.
hmi_widget_prop_t *textRecord(hmi_widget_t *widget, const char *name, const char *type, std::vector<uint8_t> bytes)
{
    if (bytes.empty())
        bytes.push_back(0);
    return zq_widget_set_bytes(widget, name, type, bytes.data(), int(bytes.size()));
}

// The type words a screen may hold, and some it should not.
const char *const kTypeWords[] = {"bit",   "char",   "uchar", "short",  "ushort", "long", "ulong", "float",
                                  "double", "string", "array", "font", "",       "Short", "color"};

// A record of any type word for a property that a package carries under
// it though the class declares no row of it (a property declared without
// a type word): any bits of its width, or any text.
hmi_widget_prop_t *anyRecord(hmi_widget_t *widget, const char *name, const char *type, Stream &in)
{
    const int width = zq_type_width(type);
    if (width > 0) {
        const std::vector<uint8_t> value = in.bytes(size_t(width));
        return zq_widget_set_bytes(widget, name, type, value.data(), width);
    }
    return textRecord(widget, name, type, in.bytes(size_t(in.byte()) + 1));
}

// A number record of the declared type: any bits, a small number (a
// choice's number for a choice), or the value of a fresh widget (the
// same kind byte as a text's fresh value).
hmi_widget_prop_t *numberFromInput(hmi_widget_t *widget, const zq_declared_prop_t *row, Stream &in, uint8_t kind)
{
    const int width = zq_type_width(row->type);
    switch (kind % 6) {
    case 2:
        return zq_widget_set_property(widget, row->name, row->type, row->value, 0);
    case 3:
    case 4: {
        const uint8_t v = in.byte();
        if (row->kind == 1 && row->choices > 0)
            return zq_widget_set_ulong(widget, row->name, uint32_t(row->choice_base) + v % uint32_t(row->choices));
        return zq_widget_set_ulong(widget, row->name, v);
    }
    default: {
        const std::vector<uint8_t> value = in.bytes(size_t(width));
        return zq_widget_set_bytes(widget, row->name, row->type, value.data(), width);
    }
    }
}

// A text record of the declared type: the name of something the database
// holds (in a buffer of the declared length or of exactly its size), the
// value of a fresh widget, or any bytes of any length.
hmi_widget_prop_t *textFromInput(hmi_widget_t *widget, const zq_declared_prop_t *row, Stream &in, uint8_t kind)
{
    switch (kind % 6) {
    case 0: {
        const char *text = kNames[in.byte() % kNameCount];
        return zq_widget_set_property(widget, row->name, row->type, text, 0);
    }
    case 1: {
        const char *text = kNames[in.byte() % kNameCount];
        return zq_widget_set_property(widget, row->name, row->type, text, int(std::strlen(text)) + 1);
    }
    case 2:
        return zq_widget_set_property(widget, row->name, row->type, row->value, row->length);
    case 3:
    case 4:
        return textRecord(widget, row->name, row->type, in.bytes(size_t(in.byte()) + 1));
    default:    // long texts, up to the input's own size
        return textRecord(widget, row->name, row->type, in.bytes(size_t(in.u16() % 4096) + 1));
    }
}

// A record for a property the instance asks for, from the stream.
hmi_widget_prop_t *propertyFromInput(hmi_widget_t *widget, const char *name, void *context)
{
    Stream &in = *static_cast<Stream *>(context);
    g_asked.emplace_back(name);
    const zq_declared_prop_t *row = samples::declared(g_className, name);
    const uint8_t kind = in.byte();
    if (kind % 7 == 0)
        return nullptr;     // absent
    // The declared type word, or any other a screen may hold.
    const char *type = row ? row->type : nullptr;
    if (!row || kind % 7 == 6)
        type = kTypeWords[in.byte() % (sizeof kTypeWords / sizeof kTypeWords[0])];
    if (zq_element_verdict(g_className.c_str(), name, type, nullptr) != ZQ_ELEMENT_PASSES)
        return nullptr;     // no package carries it
    if (!row || std::strcmp(type, row->type) != 0)
        return anyRecord(widget, name, type, in);
    return zq_type_width(row->type) ? numberFromInput(widget, row, in, uint8_t(kind / 7))
                                    : textFromInput(widget, row, in, uint8_t(kind / 7));
}

// A text property the instance asked for given another text in place, as
// a binding moved to another variable: the same buffer, the name of
// something the database holds or any bytes, cut to the buffer.
void rebind(hmi_widget_t *widget, Stream &in)
{
    if (g_asked.empty())
        return;
    const std::string name = g_asked[in.byte() % g_asked.size()];
    const zq_declared_prop_t *row = samples::declared(g_className, name.c_str());
    zq_set_property_source(nullptr, nullptr);
    hmi_widget_prop_t *prop = hmi_widget_get_property(widget, name.c_str());
    zq_set_property_source(propertyFromInput, &in);
    if (!row || !prop || zq_type_width(row->type) != 0)
        return;
    const size_t size = size_t(zq_prop_size(prop));
    std::vector<uint8_t> text(size, 0);
    const uint8_t how = in.byte();
    if (how % 2) {
        const char *item = kNames[how / 2 % kNameCount];
        std::memcpy(text.data(), item, std::min(size, std::strlen(item)));
    } else {
        const std::vector<uint8_t> bytes = in.bytes(std::min<size_t>(size, in.byte()));
        std::copy(bytes.begin(), bytes.end(), text.begin());
    }
    zq_widget_set_bytes(widget, name.c_str(), row->type, text.data(), int(size));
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
    zq_strict_records(1);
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
    g_className = className;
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
        switch (op % 9) {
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
        case 7:     // a binding or another text rewritten in place
            rebind(widget, in);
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
