// The properties the widget classes declare, from the table of the
// plug-ins' classes (classprops.inc) followed by that of the classes only
// a panel module carries (runtimeclasses.inc), and the widths of the
// number type words.
#include "zq_internal.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

const zq_declared_prop_t kRows[] = {
#include "classprops.inc"
#include "runtimeclasses.inc"
    {nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0}};

constexpr int kCount = int(sizeof kRows / sizeof kRows[0]) - 1;

struct Index {
    std::map<std::string, std::pair<int, int>> classes;     // first row, rows
    std::map<std::pair<std::string, std::string>, int> properties;

    Index()
    {
        for (int i = 0; i < kCount; ++i) {
            auto found = classes.find(kRows[i].class_name);
            if (found == classes.end())
                classes.emplace(kRows[i].class_name, std::make_pair(i, 1));
            else
                ++found->second.second;
            properties.emplace(std::make_pair(std::string(kRows[i].class_name), std::string(kRows[i].name)), i);
        }
    }
};

const Index &index()
{
    static const Index built;
    return built;
}

} // namespace

extern "C" {

int zq_declared_count(void)
{
    return kCount;
}

const zq_declared_prop_t *zq_declared_at(int i)
{
    return i >= 0 && i < kCount ? &kRows[i] : nullptr;
}

const zq_declared_prop_t *zq_declared_class(const char *class_name, int *count)
{
    if (count)
        *count = 0;
    if (!class_name)
        return nullptr;
    const auto &classes = index().classes;
    auto found = classes.find(class_name);
    if (found == classes.end())
        return nullptr;
    if (count)
        *count = found->second.second;
    return &kRows[found->second.first];
}

const zq_declared_prop_t *zq_declared_find(const char *class_name, const char *name)
{
    if (!class_name || !name)
        return nullptr;
    const auto &properties = index().properties;
    auto found = properties.find(std::make_pair(std::string(class_name), std::string(name)));
    return found == properties.end() ? nullptr : &kRows[found->second];
}

int zq_type_width(const char *type)
{
    if (!type)
        return 0;
    static const struct {
        const char *word;
        int width;
    } widths[] = {{"ulong", 4}, {"long", 4}, {"float", 4}, {"double", 8}, {"ushort", 2},
                  {"short", 2}, {"uchar", 1}, {"char", 1}};
    for (const auto &w : widths)
        if (std::strcmp(type, w.word) == 0)
            return w.width;
    return 0;
}

} // extern "C"
