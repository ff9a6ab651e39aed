// The properties the widget classes declare, from the table of the
// plug-ins' classes (classprops.inc) followed by that of the classes only
// a panel module carries (runtimeclasses.inc), the elements a screen holds
// for them besides (classelements.inc), and the widths of the number type
// words.
#include "zq_internal.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace {

const zq_declared_prop_t kRows[] = {
#include "classprops.inc"
#include "runtimeclasses.inc"
    {nullptr, nullptr, nullptr, 0, 0, nullptr, 0, 0}};

constexpr int kCount = int(sizeof kRows / sizeof kRows[0]) - 1;

// An element of a screen that is no property declared with a type word:
// class, element name, the type word it is written with ("" for a property
// declared without one, which takes any).
struct Element {
    const char *class_name;
    const char *name;
    const char *type;
};

const Element kElements[] = {
#include "classelements.inc"
    {nullptr, nullptr, nullptr}};

constexpr int kElementCount = int(sizeof kElements / sizeof kElements[0]) - 1;

struct Index {
    std::map<std::string, std::pair<int, int>> classes;     // first row, rows
    std::map<std::pair<std::string, std::string>, int> properties;
    std::map<std::pair<std::string, std::string>, const char *> elements;
    // The properties that every class of the plug-ins (each has elements
    // in kElements) declares alike, with their type words ("" for none):
    // the basic properties of a widget, which a class only a panel module
    // carries takes as well, having no design-time table of them.
    std::map<std::string, const char *> basic;

    Index()
    {
        for (int i = 0; i < kElementCount; ++i)
            elements.emplace(std::make_pair(std::string(kElements[i].class_name), std::string(kElements[i].name)),
                             kElements[i].type);
        for (int i = 0; i < kCount; ++i) {
            auto found = classes.find(kRows[i].class_name);
            if (found == classes.end())
                classes.emplace(kRows[i].class_name, std::make_pair(i, 1));
            else
                ++found->second.second;
            properties.emplace(std::make_pair(std::string(kRows[i].class_name), std::string(kRows[i].name)), i);
        }
        findBasic();
    }

    // What the class takes under the name: the type word, "" for any, or
    // null for nothing.
    const char *taken(const std::string &className, const std::string &name) const
    {
        const auto key = std::make_pair(className, name);
        auto element = elements.find(key);
        if (element != elements.end())
            return element->second;
        auto row = properties.find(key);
        if (row != properties.end())
            return kRows[row->second].type;
        return nullptr;
    }

private:
    void findBasic()
    {
        if (properties.empty() || elements.empty())
            return;
        std::set<std::string> plugins;
        for (int i = 0; i < kElementCount; ++i)
            plugins.insert(kElements[i].class_name);
        bool first = true;
        for (const std::string &className : plugins) {
            std::map<std::string, const char *> own;
            for (int i = 0; i < kCount; ++i)
                if (className == kRows[i].class_name)
                    own.emplace(kRows[i].name, kRows[i].type);
            for (int i = 0; i < kElementCount; ++i)
                if (className == kElements[i].class_name && !*kElements[i].type)
                    own.emplace(kElements[i].name, kElements[i].type);
            if (first) {
                basic = own;
                first = false;
                continue;
            }
            for (auto it = basic.begin(); it != basic.end();) {
                auto mine = own.find(it->first);
                if (mine == own.end() || std::strcmp(mine->second, it->second) != 0)
                    it = basic.erase(it);
                else
                    ++it;
            }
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

int zq_element_verdict(const char *class_name, const char *name, const char *type, const char **expected)
{
    if (expected)
        *expected = nullptr;
    if (!class_name || !index().classes.count(class_name))
        return ZQ_ELEMENT_UNKNOWN_CLASS;
    if (!name)
        return ZQ_ELEMENT_UNDECLARED;
    const std::string word = type ? type : "";
    // What the class writes itself comes first, as in the screen check: it
    // may write a declared property under another word.
    const Index &known = index();
    const char *taken = known.taken(class_name, name);
    if (!taken) {
        auto basic = known.basic.find(name);
        if (basic == known.basic.end())
            return ZQ_ELEMENT_UNDECLARED;
        taken = basic->second;
    }
    if (!*taken || word == taken)
        return ZQ_ELEMENT_PASSES;
    if (expected)
        *expected = taken;
    return ZQ_ELEMENT_OTHER_TYPE;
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
