#ifndef BLOCKCATALOG_H
#define BLOCKCATALOG_H

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QWidget;

// One kind of function block: the type a configured block stores, a second
// key (possibly empty), the text the block editor lists, and the names of
// its parameters in order.
struct FunctionBlockEntry {
    QString type;
    QString subtype;
    QString description;
    QStringList params;
};

struct FunctionBlockGroup {
    QString name;
    QList<FunctionBlockEntry> entries;
};

// The installed function-block catalogue "config/fbdtree.xml": groups of
// block kinds in file order. A block records its kind by the position of
// its group and the position of the entry in that group.
class FunctionBlockCatalog
{
public:
    // The block editor has this many parameter rows; an entry keeps its
    // first twelve parameters.
    static const int MaxParams = 12;

    QList<FunctionBlockGroup> groups;

    // The entry at these positions, or null.
    const FunctionBlockEntry *entry(int group, int entry) const;

    // The catalogue file: "config/fbdtree.xml" of the installation
    // (installationdirectory.h).
    static QString filePath();

    // Reads the file at `path`, appending to the groups. A failure keeps
    // what was read before it and is reported in one box parented to
    // `messageParent`.
    void read(const QString &path, QWidget *messageParent);
};

#endif // BLOCKCATALOG_H
