// The properties that widget routines read although their class does not
// declare them, each read as a 32-bit word, and the type words under which
// a screen edited by hand could hold them narrower than that. No screen
// may give them to a panel: the screen check refuses them before a
// package, and cfggen refuses to write them.
#ifndef UNDECLAREDREADS_H
#define UNDECLAREDREADS_H

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <initializer_list>

namespace undeclaredreads {

struct Read {
    QByteArray className;
    QByteArray name;
};

// Every one, class by class: the words of the switches' bevel record that
// a member does not declare (switch_fill reads all ten for each bevel
// switch), Switch13's ellipse colours, the car's line width and lamp
// colours, and the X-Y curve's offsets of its sixteen curves (read as
// single-precision numbers).
inline QList<Read> all()
{
    QList<Read> reads;
    const auto add = [&reads](const char *className, std::initializer_list<const char *> names) {
        for (const char *name : names)
            reads.append(Read { className, name });
    };
    const auto bevel = { "btnbackcolor", "btnshadowcolor2", "btnshadowcolor1", "btnshadowwidth" };
    add("Switch1", { "presscolor", "releasecolor" });
    for (const char *member : { "Switch2", "Switch3", "Switch5", "Switch6", "Switch7" })
        add(member, bevel);
    for (const char *member : { "Switch4", "Switch11", "Switch12" }) {
        add(member, bevel);
        add(member, { "presscolor", "releasecolor" });
    }
    add("Switch13", { "ellipsestartcolor", "ellipseendcolor" });
    add("usrcar1", { "line_width", "s_color", "black" });
    for (int i = 1; i <= 16; ++i) {
        reads.append(Read { "xycurve", "adddatax" + QByteArray::number(i) });
        reads.append(Read { "xycurve", "adddatay" + QByteArray::number(i) });
    }
    return reads;
}

// A type word narrower than 32 bits and a value of it as a screen holds
// it: the numbers of one and two bytes, and texts of fewer than four
// bytes with their zero byte.
struct Narrow {
    const char *type;
    const char *value;
    const char *length; // "" for none
};

inline QList<Narrow> narrowerTypes()
{
    return { { "bit", "1", "" },    { "char", "-1", "" }, { "uchar", "255", "" }, { "short", "-1", "" },
             { "ushort", "65535", "" }, { "string", "7", "2" }, { "font", "", "" }, { "array", "", "" } };
}

} // namespace undeclaredreads

#endif
