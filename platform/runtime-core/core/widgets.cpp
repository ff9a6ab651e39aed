// Widget classes, modules, instances and their properties.
#include "zq_internal.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct ClassEntry {
    std::string name;
    const widget_class_ops *ops;
    void *module;   // the module that registered it, null for the program itself
};

struct FreeDeleter {
    void operator()(unsigned char *p) const { std::free(p); }
};

struct Prop {
    hmi_widget_prop_t record{};
    std::string name;
    std::string type;
    std::unique_ptr<unsigned char, FreeDeleter> storage;
};

struct Instance {
    hmi_widget_t widget{};
    std::string className;
    std::string name;
    const widget_class_ops *ops = nullptr;
    bool created = false;   // create succeeded (or the class has none)
    std::vector<std::unique_ptr<Prop>> props;
};

std::recursive_mutex g_mutex;
std::vector<ClassEntry> g_classes;
void *g_loading = nullptr;   // module whose module_init runs now
thread_local std::string t_moduleError;

int g_gcWindow;
int g_gcDc;
hmi_gc_t g_gc = {&g_gcWindow, &g_gcDc};

ClassEntry *findClass(const char *name)
{
    for (auto &entry : g_classes)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

Instance *instanceOf(hmi_widget_t *widget)
{
    return widget ? static_cast<Instance *>(widget->core) : nullptr;
}

int storageSize(const std::string &type, const char *value, int length)
{
    if (type == "ulong" || type == "long" || type == "float")
        return 4;
    if (type == "double")
        return 8;
    if (type == "ushort" || type == "short")
        return 2;
    if (type == "uchar" || type == "char")
        return 1;
    size_t size = value ? std::strlen(value) + 1 : 1;
    if (length > 0 && static_cast<size_t>(length) > size)
        size = static_cast<size_t>(length);
    return static_cast<int>(size < 64 ? 64 : size);
}

long long parseInteger(const char *text)
{
    if (!text)
        return 0;
    const char *p = text;
    while (*p == ' ')
        ++p;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    int base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    unsigned long long v = std::strtoull(p, nullptr, base);
    return negative ? -static_cast<long long>(v) : static_cast<long long>(v);
}

void writeValue(Prop *prop, const char *value)
{
    void *dst = prop->record.value;
    const std::string &type = prop->type;
    if (type == "float") {
        float f = value ? std::strtof(value, nullptr) : 0.0f;
        std::memcpy(dst, &f, 4);
    } else if (type == "double") {
        double d = value ? std::strtod(value, nullptr) : 0.0;
        std::memcpy(dst, &d, 8);
    } else if (prop->record.length <= 4 && type != "string" && type != "array" && type != "font") {
        uint32_t word = static_cast<uint32_t>(parseInteger(value));   // modular, as the runtime stores it
        if (prop->record.length == 4)
            std::memcpy(dst, &word, 4);
        else if (prop->record.length == 2) {
            uint16_t half = static_cast<uint16_t>(word);
            std::memcpy(dst, &half, 2);
        } else {
            uint8_t byte = static_cast<uint8_t>(word);
            std::memcpy(dst, &byte, 1);
        }
    } else {
        auto *text = static_cast<char *>(dst);
        size_t n = value ? strnlen(value, static_cast<size_t>(prop->record.length) - 1) : 0;
        std::memset(text, 0, static_cast<size_t>(prop->record.length));
        if (n)
            std::memcpy(text, value, n);
    }
}

// The record of the instance's property name for a value of size bytes
// under type: the present one when its type matches and its storage is
// large enough (exact: of exactly that size), else a new zero-filled one
// in its place. Null when no storage can be had.
Prop *propSlot(Instance *inst, const char *name, const char *type, int size, bool exact)
{
    auto slot = inst->props.end();
    for (auto it = inst->props.begin(); it != inst->props.end(); ++it)
        if ((*it)->name == name)
            slot = it;
    Prop *prop = slot == inst->props.end() ? nullptr : slot->get();
    if (prop && prop->type == type && (exact ? prop->record.length == size : prop->record.length >= size))
        return prop;
    auto fresh = std::make_unique<Prop>();
    fresh->name = name;
    fresh->type = type;
    // Exactly size bytes (none for 0), so that a read past them is seen.
    fresh->storage.reset(static_cast<unsigned char *>(std::calloc(static_cast<size_t>(size), 1)));
    if (!fresh->storage && size == 0)
        fresh->storage.reset(static_cast<unsigned char *>(std::malloc(1)));
    if (!fresh->storage)
        return nullptr;
    fresh->record.name = fresh->name.c_str();
    fresh->record.type = fresh->type.c_str();
    fresh->record.length = size;
    fresh->record.value = fresh->storage.get();
    prop = fresh.get();
    if (slot != inst->props.end())
        *slot = std::move(fresh);
    else
        inst->props.push_back(std::move(fresh));
    return prop;
}

} // namespace

extern "C" {

int hmi_register_widget_class(const char *class_name, const widget_class_ops *ops)
{
    if (!class_name || !ops)
        return 0;
    zq::traceCall("hmi_register_widget_class(" + std::string(class_name) + ")");
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (ClassEntry *entry = findClass(class_name)) {
        entry->ops = ops;
        entry->module = g_loading;
    } else {
        g_classes.push_back({class_name, ops, g_loading});
    }
    return 1;
}

namespace {
zq_property_source_fn g_propertySource;
void *g_propertySourceContext;
} // namespace

hmi_widget_prop_t *hmi_widget_get_property(hmi_widget_t *widget, const char *name)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name)
        return nullptr;
    for (auto &prop : inst->props)
        if (prop->name == name)
            return &prop->record;
    return g_propertySource ? g_propertySource(widget, name, g_propertySourceContext) : nullptr;
}

void zq_set_property_source(zq_property_source_fn source, void *context)
{
    g_propertySource = source;
    g_propertySourceContext = context;
}

const widget_class_ops *zq_class_find(const char *class_name)
{
    if (!class_name)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    ClassEntry *entry = findClass(class_name);
    return entry ? entry->ops : nullptr;
}

int zq_class_count(void)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    return static_cast<int>(g_classes.size());
}

int zq_class_name(int i, char *buf, size_t size)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (i < 0 || static_cast<size_t>(i) >= g_classes.size())
        return -1;
    const std::string &name = g_classes[static_cast<size_t>(i)].name;
    if (buf && size > 0) {
        size_t n = name.size() < size - 1 ? name.size() : size - 1;
        std::memcpy(buf, name.data(), n);
        buf[n] = '\0';
    }
    return static_cast<int>(name.size());
}

void zq_class_clear(void)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_classes.clear();
}

void *zq_module_load(const char *path, int *init_result)
{
    if (init_result)
        *init_result = -1;
    if (!path) {
        t_moduleError = "no module path";
        return nullptr;
    }
    void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char *why = dlerror();
        t_moduleError = why ? why : "cannot load module";
        return nullptr;
    }
    t_moduleError.clear();
    auto init = reinterpret_cast<int (*)(void)>(dlsym(module, "module_init"));
    if (init) {
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        g_loading = module;
        int result = init();
        g_loading = nullptr;
        if (init_result)
            *init_result = result;
    }
    return module;
}

void zq_module_unload(void *module)
{
    if (!module)
        return;
    if (auto exit = reinterpret_cast<void (*)(void)>(dlsym(module, "module_exit")))
        exit();
    {
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        for (size_t i = g_classes.size(); i-- > 0;)
            if (g_classes[i].module == module)
                g_classes.erase(g_classes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    dlclose(module);
}

const char *zq_module_error(void)
{
    return t_moduleError.c_str();
}

hmi_widget_t *zq_widget_new(const char *class_name, const char *widget_name, hmi_window_t *window, int x1,
                            int y1, int x2, int y2)
{
    const widget_class_ops *ops = zq_class_find(class_name);
    if (!ops)
        return nullptr;
    auto *inst = new Instance;
    inst->className = class_name;
    inst->name = widget_name ? widget_name : "";
    inst->ops = ops;
    inst->widget.core = inst;
    inst->widget.class_name = inst->className.c_str();
    inst->widget.name = inst->name.c_str();
    inst->widget.window = window;
    inst->widget.corner[0] = hmi_corner(x1, y1);
    inst->widget.corner[1] = hmi_corner(x2, y2);
    inst->widget.priv = nullptr;
    return &inst->widget;
}

hmi_widget_prop_t *zq_widget_set_property(hmi_widget_t *widget, const char *name, const char *type,
                                          const char *value, int length)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name || !type)
        return nullptr;
    // A property keeps its storage while its type and size allow, so that
    // value pointers a routine holds stay good.
    Prop *prop = propSlot(inst, name, type, storageSize(type, value, length), false);
    if (!prop)
        return nullptr;
    writeValue(prop, value);
    return &prop->record;
}

hmi_widget_prop_t *zq_widget_set_bytes(hmi_widget_t *widget, const char *name, const char *type, const void *bytes,
                                       int length)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name || !type || length < 0 || (length > 0 && !bytes))
        return nullptr;
    Prop *prop = propSlot(inst, name, type, length, true);
    if (!prop)
        return nullptr;
    if (length > 0)
        std::memcpy(prop->record.value, bytes, static_cast<size_t>(length));
    return &prop->record;
}

hmi_widget_prop_t *zq_widget_set_ulong(hmi_widget_t *widget, const char *name, uint32_t value)
{
    return zq_widget_set_property(widget, name, "ulong", std::to_string(value).c_str(), 0);
}

hmi_widget_prop_t *zq_widget_set_float(hmi_widget_t *widget, const char *name, float value)
{
    hmi_widget_prop_t *prop = zq_widget_set_property(widget, name, "float", "0", 0);
    if (prop)
        std::memcpy(prop->value, &value, 4);   // exact bits, no text round trip
    return prop;
}

hmi_widget_prop_t *zq_widget_set_string(hmi_widget_t *widget, const char *name, const char *value)
{
    return zq_widget_set_property(widget, name, "string", value ? value : "", 0);
}

int zq_widget_remove_property(hmi_widget_t *widget, const char *name)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name)
        return 0;
    for (auto it = inst->props.begin(); it != inst->props.end(); ++it) {
        if ((*it)->name == name) {
            inst->props.erase(it);
            return 1;
        }
    }
    return 0;
}

int zq_widget_create(hmi_widget_t *widget)
{
    Instance *inst = instanceOf(widget);
    if (!inst)
        return 0;
    int result = inst->ops->create ? inst->ops->create(widget) : 1;
    inst->created = result != 0;
    return result;
}

int zq_widget_draw(hmi_widget_t *widget, void *gc)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !inst->ops->draw)
        return 0;
    return inst->ops->draw(gc ? gc : &g_gc, widget);
}

int zq_widget_changed(hmi_widget_t *widget)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !inst->ops->changed)
        return 0;
    return inst->ops->changed(widget);
}

int zq_widget_event(hmi_widget_t *widget, const char *event, int x, int y)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !inst->ops->event)
        return 0;
    unsigned int point = (static_cast<unsigned int>(static_cast<uint16_t>(x)) << 16) | static_cast<uint16_t>(y);
    return inst->ops->event(widget, event, point);
}

void zq_widget_free(hmi_widget_t *widget)
{
    Instance *inst = instanceOf(widget);
    if (!inst)
        return;
    if (inst->ops->destroy && (inst->created || !inst->ops->create))
        inst->ops->destroy(widget);
    delete inst;
}

hmi_gc_t *zq_gc(void)
{
    return &g_gc;
}

} // extern "C"
