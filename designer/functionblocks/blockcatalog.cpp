/*
 * Reads the XML catalogue of block kinds into memory and finds a kind by its two positions. One
 * forward-only reader passes through nested loops: the root loop hands groups to readGroup, which
 * hands entries to readEntry, and other elements are skipped. Each helper must leave the reader at
 * the end of its own element, or the loop above it would lose its place. Incomplete groups and
 * entries stay as empty placeholders, because dropping one would shift the positions that blocks
 * have stored.
 */
#include "blockcatalog.h"

#include "filefaults.h"
#include "installationdirectory.h"
#include "managersupport.h"
#include "projectxmlreader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>

namespace {

// The catalogue class is no QObject, so its messages borrow the translation context of
// blockDialog.
QString tr(const char *text)
{
    return QCoreApplication::translate("blockDialog", text);
}

// A missing attribute and an empty one both give an empty string; readGroup needs the difference
// and asks hasAttribute instead.
QString attribute(const QXmlStreamReader &reader, const char *name)
{
    return reader.attributes().value(QLatin1String(name)).toString();
}

// An "fbd" element. Without a type the entry stays, empty, for the
// positions of the entries after it.
void readEntry(QXmlStreamReader &reader, FunctionBlockGroup *group)
{
    group->entries.append(FunctionBlockEntry());
    // The reference holds only while nothing more is appended to the group's entries, which is the
    // case until this function returns.
    FunctionBlockEntry &entry = group->entries.last();
    const QString type = attribute(reader, "type");
    if (type.isEmpty()) {
        reader.skipCurrentElement();
        return;
    }
    entry.type = type;
    entry.subtype = attribute(reader, "subtype");
    entry.description = attribute(reader, "description");
    while (reader.readNextStartElement()) {
        // Of fifteen param elements the first twelve are kept. One without a name still takes its
        // place, with an empty text, so later parameters do not move up.
        if (reader.name() == QLatin1String("param") && entry.params.size() < FunctionBlockCatalog::MaxParams)
            entry.params.append(attribute(reader, "name"));
        reader.skipCurrentElement();
    }
}

// An "fbdgroup" element. Without a name the group stays, empty.
void readGroup(QXmlStreamReader &reader, QList<FunctionBlockGroup> *groups)
{
    groups->append(FunctionBlockGroup());
    FunctionBlockGroup &group = groups->last();
    if (!reader.attributes().hasAttribute(QLatin1String("name"))) {
        reader.skipCurrentElement();
        return;
    }
    group.name = attribute(reader, "name");
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("fbd"))
            readEntry(reader, &group);
        else
            reader.skipCurrentElement();
    }
}

} // namespace

// Accepts any numbers, including the -1 of an empty combo box. The pointer leads into the lists of
// this catalogue and is valid only until they change.
const FunctionBlockEntry *FunctionBlockCatalog::entry(int group, int entry) const
{
    if (group < 0 || group >= groups.size())
        return nullptr;
    const QList<FunctionBlockEntry> &entries = groups.at(group).entries;
    if (entry < 0 || entry >= entries.size())
        return nullptr;
    return &entries.at(entry);
}

QString FunctionBlockCatalog::filePath()
{
    return installation::directory() + QStringLiteral("/config/fbdtree.xml");
}

void FunctionBlockCatalog::read(const QString &path, QWidget *messageParent)
{
    const projectxml::ReadResult result = projectxml::readXmlFile(
            path, QLatin1String("fbdtree"), tr("Not a function block file!"), [this](QXmlStreamReader &reader) {
                while (reader.readNextStartElement()) {
                    if (reader.name() == QLatin1String("fbdgroup"))
                        readGroup(reader, &groups);
                    else
                        reader.skipCurrentElement();
                }
            });
    const QString message = projectxml::outcomeMessage(
            result, tr("Can't find file!") + QLatin1Char('\n') + filefaults::openFailureText(path, result.errorText),
            tr("Failed to parse file "), tr("Can't read file "));
    // An empty message means there is nothing to report, and no box appears.
    if (!message.isEmpty())
        managersupport::showAbout(messageParent, tr("Error"), message);
}
