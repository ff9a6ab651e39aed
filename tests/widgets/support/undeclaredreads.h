// The properties that widget routines read although their class does not
// declare them (undeclaredlist.h, with the type word each is read as), and
// the type words under which a screen edited by hand could hold them
// narrower than that. No screen may give them to a panel: the screen check
// refuses them before a package, and cfggen refuses to write them.
#ifndef UNDECLAREDREADS_H
#define UNDECLAREDREADS_H

#include "undeclaredlist.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace undeclaredreads {

struct Read {
    QByteArray className;
    QByteArray name;
    QByteArray type;   // the type word it is read as, 32 bits each
};

// Every one, class by class.
inline QList<Read> all()
{
    QList<Read> reads;
    for (const undeclaredlist::Entry &e : undeclaredlist::all())
        reads.append(Read { QByteArray::fromStdString(e.className), QByteArray::fromStdString(e.name), e.type });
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
