// The real-time database of the stand-in: typed items in memory.
#include "zq_internal.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Keeps named, typed values in memory and hands out raw pointers to their records. g_all owns the
// items, while g_byName and g_byId only borrow them, the second to check ids that callers have
// cached. An item must be made by zq_db_define before a setter or getter can find it. Converting
// writes end in storeText or storeDouble and numeric reads in loadDouble, which pick the C type
// from the record's type. One recursive mutex guards the maps and the accesses made here, but not
// what a caller does later through a returned pointer.
constexpr int kDefaultTextSize = 64;

struct FreeDeleter {
    void operator()(unsigned char *p) const { std::free(p); }
};

// record.name and record.value point into this object's own name and storage. An Item must
// therefore stay at one address and keep its name once defined, which is why it is held through
// unique_ptr.
struct Item {
    hmidb_data_t record{};
    std::string name;
    uintptr_t id = 0;
    std::unique_ptr<unsigned char, FreeDeleter> storage;
};

std::recursive_mutex g_mutex;
std::unordered_map<std::string, Item *> g_byName;
std::unordered_map<uintptr_t, Item *> g_byId;
// Every item ever made: records handed out stay valid memory until exit,
// even after the item was removed.
std::vector<std::unique_ptr<Item>> g_all;
// Starts at 1 so that an empty cache slot matches no item. It keeps counting through resetItems,
// so an id cached before a reset cannot match an item made after it.
uintptr_t g_nextId = 1;

bool isText(int type)
{
    return type == HMIDB_STRING || type == HMIDB_ARRAY;
}

// Gives the bytes a value takes, and 0 for an unknown type, which zq_db_define refuses. For text
// it is only the default, terminator included.
int typeSize(int type)
{
    switch (type) {
    case HMIDB_BIT:
    case HMIDB_CHAR:
    case HMIDB_UCHAR:
        return 1;
    case HMIDB_SHORT:
    case HMIDB_USHORT:
        return 2;
    case HMIDB_LONG:
    case HMIDB_ULONG:
    case HMIDB_FLOAT:
        return 4;
    case HMIDB_DOUBLE:
        return 8;
    case HMIDB_STRING:
    case HMIDB_ARRAY:
        return kDefaultTextSize;
    default:
        return 0;
    }
}

// The caller must hold g_mutex. A null name counts as not found.
Item *find(const char *name)
{
    if (!name)
        return nullptr;
    auto it = g_byName.find(name);
    return it == g_byName.end() ? nullptr : it->second;
}

// T must be as wide as typeSize says for the item's type, since nothing here checks it. A wider T
// would write past the storage.
template <class T>
void store(Item *item, T v)
{
    std::memcpy(item->record.value, &v, sizeof v);
}

template <class T>
T load(const Item *item)
{
    T v;
    std::memcpy(&v, item->record.value, sizeof v);
    return v;
}

// value truncated toward zero and held within [lo, hi]; NaN gives 0.
double saturate(double value, double lo, double hi)
{
    // NaN fails both comparisons below and would reach the caller's integer cast, where the result
    // is undefined.
    if (std::isnan(value))
        return 0.0;
    // Truncating comes before the limits: for an unsigned byte 300.7 becomes 300 and then 255,
    // while -0.5 becomes zero.
    value = std::trunc(value);
    return value < lo ? lo : (value > hi ? hi : value);
}

// Cuts the text to the record's size less one and always terminates it: "abcdef" in a record of
// size 4 is kept as "abc". Needs a size of at least 1. memmove allows text that already lies in
// this item's own value.
void storeText(Item *item, const char *text)
{
    auto *dst = static_cast<char *>(item->record.value);
    size_t room = static_cast<size_t>(item->record.size) - 1;
    size_t n = strnlen(text, room);
    std::memmove(dst, text, n);
    dst[n] = '\0';
}

void storeDouble(Item *item, double v)
{
    switch (item->record.type) {
    case HMIDB_BIT:
        // A bit asks only whether the value is non-zero, so 0.4 sets it, whereas the integer types
        // would truncate 0.4 to 0.
        store<uint8_t>(item, (!std::isnan(v) && v != 0.0) ? 1 : 0);
        break;
    case HMIDB_CHAR:
        store<int8_t>(item, static_cast<int8_t>(saturate(v, INT8_MIN, INT8_MAX)));
        break;
    case HMIDB_UCHAR:
        store<uint8_t>(item, static_cast<uint8_t>(saturate(v, 0, UINT8_MAX)));
        break;
    case HMIDB_SHORT:
        store<int16_t>(item, static_cast<int16_t>(saturate(v, INT16_MIN, INT16_MAX)));
        break;
    case HMIDB_USHORT:
        store<uint16_t>(item, static_cast<uint16_t>(saturate(v, 0, UINT16_MAX)));
        break;
    case HMIDB_LONG:
        store<int32_t>(item, static_cast<int32_t>(saturate(v, INT32_MIN, INT32_MAX)));
        break;
    case HMIDB_ULONG:
        store<uint32_t>(item, static_cast<uint32_t>(saturate(v, 0, UINT32_MAX)));
        break;
    case HMIDB_FLOAT:
        // Casting a double beyond the float range is undefined, so such values become infinity
        // first: 1e39 is stored as positive infinity.
        store<float>(item, std::isnan(v) ? NAN : static_cast<float>(v < -FLT_MAX ? -HUGE_VAL : v > FLT_MAX ? HUGE_VAL : v));
        break;
    case HMIDB_DOUBLE:
        store<double>(item, v);
        break;
    default:
        storeText(item, zq::numberText(v).c_str());
        break;
    }
}

// The inverse of storeDouble. Integers of up to 32 bits and floats fit a double exactly, so
// nothing is lost on the way out.
double loadDouble(const Item *item)
{
    switch (item->record.type) {
    case HMIDB_BIT:
        return load<uint8_t>(item) ? 1.0 : 0.0;
    case HMIDB_CHAR:
        return load<int8_t>(item);
    case HMIDB_UCHAR:
        return load<uint8_t>(item);
    case HMIDB_SHORT:
        return load<int16_t>(item);
    case HMIDB_USHORT:
        return load<uint16_t>(item);
    case HMIDB_LONG:
        return load<int32_t>(item);
    case HMIDB_ULONG:
        return load<uint32_t>(item);
    case HMIDB_FLOAT:
        return load<float>(item);
    case HMIDB_DOUBLE:
        return load<double>(item);
    default:
        // Reads the leading number of a text: "12abc" gives 12, and a text without a number gives
        // 0.
        return std::strtod(static_cast<const char *>(item->record.value), nullptr);
    }
}

std::string valueText(const Item *item)
{
    if (isText(item->record.type))
        return zq::quoted(static_cast<const char *>(item->record.value));
    return zq::numberText(loadDouble(item));
}

// Only unlinks the item. g_all still owns it, so pointers handed out earlier stay readable until
// releaseDroppedItems.
void drop(Item *item)
{
    g_byName.erase(item->name);
    g_byId.erase(item->id);
}

} // namespace

namespace zq {

bool setItemFromDouble(const char *name, double value, bool logged)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    if (!item)
        return false;
    storeDouble(item, value);
    // The value is read back after the conversion, so the trace shows what was stored: 300 written
    // to an unsigned byte is traced as 255.
    if (logged)
        traceCall("hmidb_set_data_value(" + item->name + "," + valueText(item) + ")");
    return true;
}

void resetItems()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_byName.clear();
    g_byId.clear();
}

void releaseDroppedItems()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // The test goes by id because a redefined name is still in g_byName, but for its newer item.
    // This frees the records and values of dropped items, so no pointer to them may be used
    // afterwards.
    g_all.erase(std::remove_if(g_all.begin(), g_all.end(),
                               [](const std::unique_ptr<Item> &item) { return !g_byId.count(item->id); }),
                g_all.end());
}

} // namespace zq

extern "C" {

hmidb_data_t *hmidb_get_data_by_name(const char *name)
{
    zq::traceLookup(name);
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    return item ? &item->record : nullptr;
}

void *hmidb_get_data_value(const char *name)
{
    zq::traceLookup(name);
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    return item ? item->record.value : nullptr;
}

// The cache slot holds an item's id, not its address, so a stale slot is looked up and never
// dereferenced. If an item with id 5 is redefined as id 9, the 5 is no longer found, the name is
// searched again and the slot becomes 9.
void *hmidb_get_data_value_by_ptr(const char *name, void **cache)
{
    zq::traceLookup(name);
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (cache && *cache) {
        auto it = g_byId.find(reinterpret_cast<uintptr_t>(*cache));
        // The name is compared too, so a slot filled for one item and passed with another name
        // falls through to the search.
        if (it != g_byId.end() && name && it->second->name == name)
            return it->second->record.value;
    }
    Item *item = find(name);
    if (cache)
        *cache = item ? reinterpret_cast<void *>(item->id) : nullptr;
    return item ? item->record.value : nullptr;
}

int hmidb_set_data_value(const char *name, const void *value)
{
    zq::traceLookup(name);
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    if (!item || !value)
        return 0;
    // No conversion takes place for numbers: value must point to as many bytes as the record's
    // size, in the item's own type. Text is cut to fit instead.
    if (isText(item->record.type))
        storeText(item, static_cast<const char *>(value));
    else
        std::memmove(item->record.value, value, static_cast<size_t>(item->record.size));
    zq::traceCall("hmidb_set_data_value(" + item->name + "," + valueText(item) + ")");
    return 1;
}

int hmidb_set_value_by_float(const char *name, float value)
{
    zq::traceLookup(name);
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    if (!item)
        return 0;
    storeDouble(item, value);
    zq::traceCall("hmidb_set_value_by_float(" + item->name + "," + valueText(item) + ")");
    return 1;
}

// Joins both parts with a dot, so "plant" and "temp" read the item "plant.temp". The buffer's size
// is not passed in, so it must have room for the record's full size.
int rtdb_get_data_value_by_name(const char *database, const char *name, void *buffer)
{
    if (!database || !name)
        return 0;
    const std::string key = std::string(database) + "." + name;
    zq::traceLookup(key.c_str());
    if (!buffer)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(key.c_str());
    if (!item)
        return 0;
    if (isText(item->record.type)) {
        const char *text = static_cast<const char *>(item->record.value);
        // Copies the characters and the terminator only: "ab" in a 64-byte item writes 3 bytes and
        // leaves the rest of the buffer alone.
        std::memcpy(buffer, text, strnlen(text, static_cast<size_t>(item->record.size) - 1) + 1);
    } else {
        std::memcpy(buffer, item->record.value, static_cast<size_t>(item->record.size));
    }
    return 1;
}

// Defining an item again with the same type and size returns the existing record with its value
// kept. Any other type or size replaces it with a zeroed item under a new id.
hmidb_data_t *zq_db_define(const char *name, int type, int size)
{
    int natural = typeSize(type);
    if (!name || !*name || natural == 0 || size < 0)
        return nullptr;
    // A size given for a numeric type is ignored; a text size of 0 means the default.
    if (!isText(type) || size == 0)
        size = natural;
    // Leaves room for one character and the terminator, which storeText relies on when it
    // subtracts one.
    if (size < 2 && isText(type))
        size = 2;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (Item *old = find(name)) {
        if (old->record.type == type && old->record.size == size)
            return &old->record;
        drop(old);
    }
    auto item = std::make_unique<Item>();
    item->name = name;
    item->id = g_nextId++;
    item->storage.reset(static_cast<unsigned char *>(std::calloc(1, static_cast<size_t>(size))));
    if (!item->storage)
        return nullptr;
    item->record.name = item->name.c_str();
    item->record.type = static_cast<unsigned char>(type);
    item->record.value = item->storage.get();
    item->record.size = size;
    g_byName[item->name] = item.get();
    g_byId[item->id] = item.get();
    // Moves only the owning pointer. The Item itself stays put, so the addresses just placed in
    // both maps remain right.
    g_all.push_back(std::move(item));
    return &g_all.back()->record;
}

int zq_db_remove(const char *name)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    if (!item)
        return 0;
    drop(item);
    return 1;
}

void zq_db_clear(void)
{
    zq::resetItems();
}

int zq_db_set_long(const char *name, long value)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    if (!item)
        return 0;
    // Text is made from the long itself, because a double cannot hold every 64-bit long exactly.
    if (isText(item->record.type))
        storeText(item, long2str(value));
    else
        storeDouble(item, static_cast<double>(value));
    return 1;
}

int zq_db_set_double(const char *name, double value)
{
    return zq::setItemFromDouble(name, value, false) ? 1 : 0;
}

// A numeric item takes the leading number of the text: "12.7kg" stored in a long item gives 12.
// Text without a number stores 0 and still returns 1.
int zq_db_set_text(const char *name, const char *text)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    if (!item || !text)
        return 0;
    if (isText(item->record.type))
        storeText(item, text);
    else
        storeDouble(item, std::strtod(text, nullptr));
    return 1;
}

// Returns 0 for a missing item, which looks the same as a stored zero. Fractions are cut toward
// zero and values out of range are held at the limits of long.
long zq_db_get_long(const char *name)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    if (!item)
        return 0;
    double v = loadDouble(item);
    if (std::isnan(v))
        return 0;
    if (v >= 9.2233720368547758e18)   // 2^63: LONG_MAX is not a double
        return LONG_MAX;
    if (v <= -9.2233720368547758e18)
        return LONG_MIN;
    return static_cast<long>(v);
}

double zq_db_get_double(const char *name)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    return item ? loadDouble(item) : 0.0;
}

// For a text item the result points at the live value and changes with later writes. For a number
// it points to a buffer of the calling thread, which the next such call on that thread overwrites.
const char *zq_db_get_text(const char *name)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Item *item = find(name);
    if (!item)
        return nullptr;
    if (isText(item->record.type))
        return static_cast<const char *>(item->record.value);
    thread_local std::string text;
    text = zq::numberText(loadDouble(item));
    return text.c_str();
}

} // extern "C"
