// The properties that widget routines read although their class does not
// declare them, with the type word each is read as: the words of the
// switches' bevel record that a member does not declare (switch_fill reads
// all ten for each bevel switch), Switch13's ellipse colours, the car's
// line width and lamp colours, each a 32-bit word ("ulong"), and the X-Y
// curve's offsets of its sixteen curves, single-precision numbers
// ("float"). Plain C++, for the tests of this machine and of the panel.
#ifndef UNDECLAREDLIST_H
#define UNDECLAREDLIST_H

#include <initializer_list>
#include <string>
#include <vector>

namespace undeclaredlist {

struct Entry {
    std::string className;
    std::string name;
    const char *type;   // the type word it is read as; 4 bytes each
};

inline std::vector<Entry> all()
{
    std::vector<Entry> entries;
    const auto words = [&entries](const char *className, std::initializer_list<const char *> names) {
        for (const char *name : names)
            entries.push_back(Entry{className, name, "ulong"});
    };
    const auto bevel = {"btnbackcolor", "btnshadowcolor2", "btnshadowcolor1", "btnshadowwidth"};
    words("Switch1", {"presscolor", "releasecolor"});
    for (const char *member : {"Switch2", "Switch3", "Switch5", "Switch6", "Switch7"})
        words(member, bevel);
    for (const char *member : {"Switch4", "Switch11", "Switch12"}) {
        words(member, bevel);
        words(member, {"presscolor", "releasecolor"});
    }
    words("Switch13", {"ellipsestartcolor", "ellipseendcolor"});
    words("usrcar1", {"line_width", "s_color", "black"});
    for (int i = 1; i <= 16; ++i) {
        entries.push_back(Entry{"xycurve", "adddatax" + std::to_string(i), "float"});
        entries.push_back(Entry{"xycurve", "adddatay" + std::to_string(i), "float"});
    }
    return entries;
}

// The entry of the class's name, or null.
inline const Entry *find(const std::string &className, const std::string &name)
{
    static const std::vector<Entry> entries = all();
    for (const Entry &e : entries)
        if (e.className == className && e.name == name)
            return &e;
    return nullptr;
}

// The entries of the class.
inline std::vector<Entry> of(const std::string &className)
{
    std::vector<Entry> out;
    for (const Entry &e : all())
        if (e.className == className)
            out.push_back(e);
    return out;
}

} // namespace undeclaredlist

#endif
