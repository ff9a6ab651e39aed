#ifndef BLOCKFIXTURE_H
#define BLOCKFIXTURE_H

// What the function-block tests share: the catalogue of this folder (or a
// file a test writes) installed, and the blocks and the catalogue as text.

#include "blockcatalog.h"
#include "blockrecord.h"
#include "installationfixture.h"
#include "managerfixture.h"

inline QString fixtureCatalog()
{
    return qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/tests/designer/functionblocks/fbdtree.xml");
}

// For the life of the object, an installation of its own whose catalogue
// is a copy of the file at `source`; a source that is no file leaves it
// without one.
struct CatalogFile {
    explicit CatalogFile(const QString &source)
    {
        if (QFileInfo::exists(source) && !installed.place(QStringLiteral("config/fbdtree.xml"), source))
            qWarning("cannot install %s", qPrintable(source));
    }
    // Where the manager reads the catalogue.
    QString path() const { return installed.filePath(QStringLiteral("config/fbdtree.xml")); }

    TestInstallation installed;
};

// "name group,entry enable type subtype: param=value;..."
inline QString describe(const BlockRecord *block)
{
    QStringList params;
    for (int i = 0; i < block->paramNames.size(); ++i)
        params.append(block->paramNames.at(i) + QLatin1Char('=') + block->paramValues.value(i));
    return QStringLiteral("%1 %2,%3 %4 %5 %6: %7")
            .arg(block->name)
            .arg(block->groupIndex)
            .arg(block->entryIndex)
            .arg(block->enableVariable, block->blockType, block->blockSubtype, params.join(QLatin1Char(';')));
}

inline QStringList describe(const UserBlockRecord *list)
{
    QStringList lines;
    if (list) {
        for (const BlockRecord *block : list->blocks())
            lines.append(describe(block));
    }
    return lines;
}

// One line per group: "name: type/subtype/description(params) | ...".
inline QStringList describe(const FunctionBlockCatalog &catalog)
{
    QStringList lines;
    for (const FunctionBlockGroup &group : catalog.groups) {
        QStringList entries;
        for (const FunctionBlockEntry &entry : group.entries)
            entries.append(QStringLiteral("%1/%2/%3(%4)")
                                   .arg(entry.type, entry.subtype, entry.description,
                                        entry.params.join(QLatin1Char(','))));
        lines.append(group.name + QStringLiteral(": ") + entries.join(QStringLiteral(" | ")));
    }
    return lines;
}

#endif // BLOCKFIXTURE_H
