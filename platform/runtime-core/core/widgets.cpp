// Widget classes, modules, instances and their properties.
#include "zq_internal.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Keeps the widget classes that modules or the program register, the widget instances made from
// them and each instance's typed properties. Registration fills g_classes; a new instance copies
// its class's table of routines, and create, draw, changed, event and destroy go through that
// copy. Setters get storage from propSlot and then write the value into it. Callers hold only
// record pointers, which g_instances and g_props lead back to the core's own objects. One mutex
// guards the lists and maps, and a module must stay loaded as long as instances use its routines.
struct ClassEntry {
    std::string name;
    const widget_class_ops *ops;
    void *module;   // the module that registered it, null for the program itself
};

// One property of an instance. In a plain record the record and the
// value's storage (exactly its size) are on the heap; in a strict one
// both lie in one run of readable pages between unreadable ones: the
// value pointer at its start, the storage at its end.
struct Prop {
    std::string name;
    std::string type;
    int size = 0;
    // Points at plain or, in the strict form, into pages. Callers keep this address, so it must
    // not change while the property lives.
    hmi_widget_prop_t *record = nullptr;
    hmi_widget_prop_t plain{};
    unsigned char *heap = nullptr;
    zq::Guarded pages;

    Prop() = default;
    // A copy would carry a record pointer into the other object's plain member and would free the
    // same storage twice.
    Prop(const Prop &) = delete;
    Prop &operator=(const Prop &) = delete;
    ~Prop()
    {
        // In the strict form heap stays null, which free ignores.
        std::free(heap);
        zq::guardedFree(pages);
    }
};

// The core's side of one widget; routines and callers see only record, which points at plain or
// into pages. The ops pointer is taken when the instance is made, so registering the class again
// later does not change widgets that already exist.
struct Instance {
    hmi_widget_t *record = nullptr;
    hmi_widget_t plain{};
    zq::Guarded pages;
    std::string className;
    std::string name;
    const widget_class_ops *ops = nullptr;
    bool created = false;   // create succeeded (or the class has none)
    // Held by pointer so that each Prop stays at its address when the vector grows; g_props and
    // the records handed out point into them.
    std::vector<std::unique_ptr<Prop>> props;

    Instance() = default;
    Instance(const Instance &) = delete;
    Instance &operator=(const Instance &) = delete;
    ~Instance() { zq::guardedFree(pages); }
};

// Recursive because module_init runs with it held and registers its classes, which takes it again
// on the same thread.
std::recursive_mutex g_mutex;
std::vector<ClassEntry> g_classes;
void *g_loading = nullptr;   // module whose module_init runs now
thread_local std::string t_moduleError;

// The core's own part of each record it handed out, found by the record's
// address.
std::unordered_map<const hmi_widget_t *, Instance *> g_instances;
std::unordered_map<const hmi_widget_prop_t *, Prop *> g_props;

// These two only lend their addresses to the default context; their values are not used here.
int g_gcWindow;
int g_gcDc;
hmi_gc_t g_gc = {&g_gcWindow, &g_gcDc};

// The caller holds g_mutex. The pointer is good only until g_classes next changes, since the
// entries lie in a vector.
ClassEntry *findClass(const char *name)
{
    for (auto &entry : g_classes)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// The address is only compared with the known ones and not read through, so a record the core did
// not make gives null.
Instance *instanceOf(const hmi_widget_t *widget)
{
    if (!widget)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto it = g_instances.find(widget);
    return it == g_instances.end() ? nullptr : it->second;
}

Prop *propOf(const hmi_widget_prop_t *record)
{
    if (!record)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    auto it = g_props.find(record);
    return it == g_props.end() ? nullptr : it->second;
}

// A type without a fixed width is held as text, with the buffer size chosen by the setter.
bool isTextType(const std::string &type)
{
    return zq_type_width(type.c_str()) == 0;
}

// A record of the property and zero-filled storage of size bytes for its
// value, in the form zq_strict_records asks for now; null when no memory
// can be had.
std::unique_ptr<Prop> makeProp(const char *name, const char *type, int size)
{
    auto prop = std::make_unique<Prop>();
    prop->name = name;
    prop->type = type;
    prop->size = size;
    void *value = nullptr;
    if (zq::strictOn()) {
        // Strict form: the record pointer is set back by the offset of value, so that the value
        // pointer is the first readable word and the fields before it fall on the unreadable page.
        // The extra word in the request keeps that pointer and the storage from overlapping.
        const size_t head = offsetof(hmi_widget_prop_t, value);
        const size_t word = sizeof(void *);
        prop->pages = zq::guardedAlloc(word + size_t(size));
        if (!prop->pages.begin)
            return nullptr;
        // Ends the storage at the last readable byte, so that an access one byte beyond it faults.
        // With one page of 4096 bytes and size 4 it takes bytes 4092 to 4095.
        unsigned char *storage = prop->pages.begin + prop->pages.size - size_t(size);
        std::memset(storage, 0, size_t(size));
        prop->record = reinterpret_cast<hmi_widget_prop_t *>(prop->pages.begin - head);
        value = storage;
    } else {
        prop->heap = static_cast<unsigned char *>(std::calloc(size_t(size), 1));
        if (!prop->heap)
            return nullptr;
        prop->record = &prop->plain;
        value = prop->heap;
    }
    // Only value may be set through the record, because in the strict form whatever lies before it
    // cannot be written.
    prop->record->value = value;
    return prop;
}

// Must run with g_mutex held and before the Prop is destroyed, as the map key is read from it.
void forgetProp(const Prop *prop)
{
    g_props.erase(prop->record);
}

// The record of the instance's property name for a value of size bytes
// under type: the present one when its type matches and its storage is
// large enough (exact: of exactly that size), else a new zero-filled one
// in its place. Null when no storage can be had.
Prop *propSlot(Instance *inst, const char *name, const char *type, int size, bool exact)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // At most one entry can match: this function alone adds to the list, and it replaces an entry
    // of the same name.
    auto slot = inst->props.end();
    for (auto it = inst->props.begin(); it != inst->props.end(); ++it)
        if ((*it)->name == name)
            slot = it;
    Prop *prop = slot == inst->props.end() ? nullptr : slot->get();
    // Keeping a large enough text buffer keeps the record address that callers hold. A text in a
    // 64-byte buffer stays there when it needs 10 bytes and moves to a new record when it needs
    // 100. Numbers ask for the exact size.
    if (prop && prop->type == type && (exact ? prop->size == size : prop->size >= size))
        return prop;
    std::unique_ptr<Prop> fresh = makeProp(name, type, size);
    if (!fresh)
        return nullptr;
    prop = fresh.get();
    // The old record is still alive at this point, so the two addresses differ and erasing the old
    // key cannot remove the new entry.
    g_props[prop->record] = prop;
    if (slot != inst->props.end()) {
        // Has to come before the assignment, which destroys the old Prop. From then on record
        // pointers obtained earlier for this property are dead.
        forgetProp(slot->get());
        *slot = std::move(fresh);
    } else {
        inst->props.push_back(std::move(fresh));
    }
    return prop;
}

long long parseInteger(const char *text)
{
    if (!text)
        return 0;
    // Skips spaces, takes one sign and an optional 0x, then reads digits up to the first character
    // that does not fit; null or no digits gives 0. The base is fixed, so "010" is ten and not
    // octal, and " -0x10" is -16. Reading as unsigned keeps the bits of large values:
    // 18446744073709551615 comes back as -1, which storeWhole writes as all ones.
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

// A whole number at the width of the property's type, modulo that width,
// as the runtime stores it.
void storeWhole(Prop *prop, unsigned long long v)
{
    // The array bounds the copy, so the width must not exceed 8. Storing 70000 in a property of 2
    // bytes copies 70 11 in hex, which reads back as 4464.
    unsigned char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(v >> (8 * i));   // little-endian, as on the panel
    std::memcpy(prop->record->value, bytes, size_t(prop->size));
}

// A text cut to its buffer, the rest of the buffer zero.
void storeText(Prop *prop, const char *text)
{
    auto *buffer = static_cast<char *>(prop->record->value);
    // Stopping at size - 1 leaves the last byte zero, so the text always ends inside its buffer:
    // "abcdef" in 4 bytes becomes "abc". A null text leaves the whole buffer zero.
    const size_t n = text ? strnlen(text, size_t(prop->size) - 1) : 0;
    std::memset(buffer, 0, size_t(prop->size));
    if (n)
        std::memcpy(buffer, text, n);
}

void writeValue(Prop *prop, const char *value)
{
    // The two floating types are tested first because they have a width as well and would
    // otherwise be parsed as whole numbers. A null value stores zero, or an empty text.
    if (prop->type == "float") {
        float f = value ? std::strtof(value, nullptr) : 0.0f;
        std::memcpy(prop->record->value, &f, 4);
    } else if (prop->type == "double") {
        double d = value ? std::strtod(value, nullptr) : 0.0;
        std::memcpy(prop->record->value, &d, 8);
    } else if (!isTextType(prop->type)) {
        storeWhole(prop, static_cast<unsigned long long>(parseInteger(value)));
    } else {
        storeText(prop, value);
    }
}

// The type word the instance's class declares for the property, or null
// when it declares none.
const char *declaredType(const Instance *inst, const char *name)
{
    const zq_declared_prop_t *row = zq_declared_find(inst->className.c_str(), name);
    return row ? row->type : nullptr;
}

// Whether a value under type may be stored: the class declares no type
// for the property, or this one.
bool typeAccepted(const Instance *inst, const char *name, const char *type)
{
    const char *declared = declaredType(inst, name);
    return !declared || std::strcmp(declared, type) == 0;
}

// The text buffer that holds value when no length is given.
int textSize(const Instance *inst, const char *name, const char *value)
{
    const zq_declared_prop_t *row = zq_declared_find(inst->className.c_str(), name);
    // The declared length, or 64 without one, is a minimum and not a limit. With a declared length
    // of 20, a value of 30 characters gets 31 bytes and a shorter one gets 20.
    const size_t least = row && row->length > 0 ? size_t(row->length) : 64;
    const size_t need = value ? std::strlen(value) + 1 : 1;
    const size_t size = need > least ? need : least;
    return size > size_t(INT32_MAX) ? INT32_MAX : static_cast<int>(size);
}

// A number property under the declared (or the given) number type, for a
// caller that writes its value.
Prop *numberSlot(hmi_widget_t *widget, const char *name, const char *fallbackType)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name)
        return nullptr;
    // The declared type wins over the caller's, so a caller must look at prop->type before it
    // writes the value. A property declared as text gives null, as its width is 0.
    const char *declared = declaredType(inst, name);
    const char *type = declared ? declared : fallbackType;
    const int width = zq_type_width(type);
    return width ? propSlot(inst, name, type, width, true) : nullptr;
}

} // namespace

extern "C" {

// The name is copied but ops is kept as a pointer, so the table must live as long as the class or
// an instance uses it. A known name is taken over in place: its index stays the same, and the
// entry now belongs to the module being loaded, or to the program when there is none.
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

// The instance's own properties come first. The source set by zq_set_property_source is asked only
// for names the instance lacks, and with g_mutex released. Its record is not entered in g_props
// here, so zq_prop_type and its siblings know it only if the core made it.
hmi_widget_prop_t *hmi_widget_get_property(hmi_widget_t *widget, const char *name)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name)
        return nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        for (auto &prop : inst->props)
            if (prop->name == name)
                return prop->record;
    }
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

// Returns the full length even when the name is cut, or -1 for a bad index. Unloading a module
// moves the classes after its own to lower indices.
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

// Empties only the list of classes; existing instances go on with the routines they copied.
void zq_class_clear(void)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_classes.clear();
}

// A null return means the module did not load. A module whose module_init reports failure is still
// returned, so the caller has to judge by init_result, which stays -1 when there is no module_init
// to run.
void *zq_module_load(const char *path, int *init_result)
{
    if (init_result)
        *init_result = -1;
    if (!path) {
        t_moduleError = "no module path";
        return nullptr;
    }
    // RTLD_NOW makes missing symbols fail here rather than at a first call later. RTLD_LOCAL keeps
    // the symbols of one module from serving to resolve those of the next.
    void *module = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char *why = dlerror();
        t_moduleError = why ? why : "cannot load module";
        return nullptr;
    }
    t_moduleError.clear();
    auto init = reinterpret_cast<int (*)(void)>(dlsym(module, "module_init"));
    if (init) {
        // Held during the whole of module_init, so that a class registered on another thread waits
        // and is not credited to this module.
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
    // Runs while the module's classes are still registered and its code is still mapped, and
    // without g_mutex held.
    if (auto exit = reinterpret_cast<void (*)(void)>(dlsym(module, "module_exit")))
        exit();
    {
        std::lock_guard<std::recursive_mutex> lock(g_mutex);
        // Counts down so that erasing an entry does not make the loop skip the one that moves into
        // its place. The entries go before dlclose because their ops tables may lie in the
        // module's memory.
        for (size_t i = g_classes.size(); i-- > 0;)
            if (g_classes[i].module == module)
                g_classes.erase(g_classes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    dlclose(module);
}

// Holds the outcome of this thread's last load, empty after a success. The pointer is good until
// the same thread loads again.
const char *zq_module_error(void)
{
    return t_moduleError.c_str();
}

// Only builds the record; create does not run until zq_widget_create, which leaves room to set
// properties in between. An unknown or null class name gives null.
hmi_widget_t *zq_widget_new(const char *class_name, const char *widget_name, hmi_window_t *window, int x1,
                            int y1, int x2, int y2)
{
    const widget_class_ops *ops = zq_class_find(class_name);
    if (!ops)
        return nullptr;
    auto inst = std::make_unique<Instance>();
    inst->className = class_name;
    inst->name = widget_name ? widget_name : "";
    inst->ops = ops;
    if (zq::strictOn()) {
        // The words a routine may use start the readable page; the core's
        // words before them lie on the unreadable one.
        const size_t head = offsetof(hmi_widget_t, window);
        inst->pages = zq::guardedAlloc(sizeof(hmi_widget_t) - head);
        if (!inst->pages.begin)
            return nullptr;
        inst->record = reinterpret_cast<hmi_widget_t *>(inst->pages.begin - head);
    } else {
        inst->record = &inst->plain;
    }
    // Only window and the fields after it may be touched from here on, because in the strict form
    // the ones before it are on an unreadable page.
    hmi_widget_t *w = inst->record;
    w->window = window;
    w->corner[0] = hmi_corner(x1, y1);
    w->corner[1] = hmi_corner(x2, y2);
    // Needed for the strict form, whose pages start out filled with a non-null word.
    w->priv = nullptr;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // Ownership passes to the map's raw pointer until zq_widget_free deletes the instance.
    g_instances[w] = inst.release();
    return w;
}

hmi_widget_prop_t *zq_widget_set_property(hmi_widget_t *widget, const char *name, const char *type,
                                          const char *value, int length)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name || !type || !typeAccepted(inst, name, type))
        return nullptr;
    const int width = zq_type_width(type);
    // A fixed width overrules length. For a text a positive length is the size of a new buffer and
    // cuts the value: "temperature" with length 8 is stored as "tempera". A larger buffer already
    // present is kept and used whole.
    const int size = width ? width : length > 0 ? length : textSize(inst, name, value);
    Prop *prop = propSlot(inst, name, type, size, width != 0);
    if (!prop)
        return nullptr;
    writeValue(prop, value);
    return prop->record;
}

hmi_widget_prop_t *zq_widget_set_bytes(hmi_widget_t *widget, const char *name, const char *type, const void *bytes,
                                       int length)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name || !type || !bytes || !typeAccepted(inst, name, type))
        return nullptr;
    const int width = zq_type_width(type);
    // A number needs exactly its width in bytes, a text at least one byte.
    if (width ? length != width : length < 1)
        return nullptr;
    Prop *prop = propSlot(inst, name, type, length, true);
    if (!prop)
        return nullptr;
    std::memcpy(prop->record->value, bytes, static_cast<size_t>(length));
    // The ending zero replaces the last byte given, so a caller includes a terminator in length to
    // keep the whole text.
    if (!width)
        static_cast<char *>(prop->record->value)[length - 1] = '\0';
    return prop->record;
}

hmi_widget_prop_t *zq_widget_set_ulong(hmi_widget_t *widget, const char *name, uint32_t value)
{
    Prop *prop = numberSlot(widget, name, "ulong");
    if (!prop)
        return nullptr;
    if (prop->type == "float") {
        // A float holds whole numbers exactly only up to 16777216; 16777217 is stored as 16777216.
        const float f = static_cast<float>(value);
        std::memcpy(prop->record->value, &f, 4);
    } else if (prop->type == "double") {
        const double d = static_cast<double>(value);
        std::memcpy(prop->record->value, &d, 8);
    } else {
        storeWhole(prop, value);
    }
    return prop->record;
}

hmi_widget_prop_t *zq_widget_set_float(hmi_widget_t *widget, const char *name, float value)
{
    Prop *prop = numberSlot(widget, name, "float");
    if (!prop)
        return nullptr;
    if (prop->type == "float") {
        std::memcpy(prop->record->value, &value, 4);   // exact bits, no text round trip
    } else if (prop->type == "double") {
        const double d = static_cast<double>(value);
        std::memcpy(prop->record->value, &d, 8);
    } else {
        return nullptr;   // a whole number's property takes no fraction
    }
    return prop->record;
}

hmi_widget_prop_t *zq_widget_set_string(hmi_widget_t *widget, const char *name, const char *value)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name)
        return nullptr;
    const char *declared = declaredType(inst, name);
    const char *type = declared ? declared : "string";
    // A property declared as a number is refused here, even for a text such as "12". The length of
    // 0 below lets textSize choose the buffer.
    if (zq_type_width(type) != 0)
        return nullptr;
    return zq_widget_set_property(widget, name, type, value ? value : "", 0);
}

// Frees the record together with its storage, so pointers to either must not be used afterwards.
// Returns 0 when there is no such property.
int zq_widget_remove_property(hmi_widget_t *widget, const char *name)
{
    Instance *inst = instanceOf(widget);
    if (!inst || !name)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (auto it = inst->props.begin(); it != inst->props.end(); ++it) {
        if ((*it)->name == name) {
            forgetProp(it->get());
            inst->props.erase(it);
            return 1;
        }
    }
    return 0;
}

// The text belongs to the property and ends with it, whether the property is removed or replaced
// by a new record.
const char *zq_prop_name(const hmi_widget_prop_t *prop)
{
    const Prop *p = propOf(prop);
    return p ? p->name.c_str() : nullptr;
}

const char *zq_prop_type(const hmi_widget_prop_t *prop)
{
    const Prop *p = propOf(prop);
    return p ? p->type.c_str() : nullptr;
}

int zq_prop_size(const hmi_widget_prop_t *prop)
{
    const Prop *p = propOf(prop);
    return p ? p->size : -1;
}

const char *zq_widget_class(const hmi_widget_t *widget)
{
    const Instance *inst = instanceOf(widget);
    return inst ? inst->className.c_str() : nullptr;
}

const char *zq_widget_name(const hmi_widget_t *widget)
{
    const Instance *inst = instanceOf(widget);
    return inst ? inst->name.c_str() : nullptr;
}

int zq_widget_create(hmi_widget_t *widget)
{
    Instance *inst = instanceOf(widget);
    if (!inst)
        return 0;
    // A class without create counts as created. The result decides whether zq_widget_free calls
    // destroy.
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
    // x goes into the upper 16 bits and y into the lower. Narrowing to 16 bits first keeps a
    // negative y from spilling into x: 3 and -1 give 0x0003ffff.
    unsigned int point = (static_cast<unsigned int>(static_cast<uint16_t>(x)) << 16) | static_cast<uint16_t>(y);
    return inst->ops->event(widget, event, point);
}

void zq_widget_free(hmi_widget_t *widget)
{
    Instance *inst = instanceOf(widget);
    if (!inst)
        return;
    // destroy is skipped when the class has a create that failed or never ran, as there is nothing
    // for it to undo. It runs before the properties and the record go, so it can still read them.
    if (inst->ops->destroy && (inst->created || !inst->ops->create))
        inst->ops->destroy(widget);
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // The map entries go first, because their keys are read from the objects that delete destroys.
    for (const auto &prop : inst->props)
        forgetProp(prop.get());
    g_instances.erase(inst->record);
    delete inst;
}

hmi_gc_t *zq_gc(void)
{
    return &g_gc;
}

} // extern "C"
