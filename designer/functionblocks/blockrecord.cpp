/*
 * Keeps a project's function blocks in an XML file and turns them back into objects. Saving walks
 * the child blocks, and each writes its own element with one param element per binding. Loading
 * runs the other way, from the root element through each block to its parameters, with one stream
 * reader handed down the levels. Each level must leave the reader on the end tag of the element it
 * handled, as the loop above it continues from there. An error raised at a lower level makes the
 * loops above it stop, and load() reports it at the end.
 */
#include "blockrecord.h"

#include "blockcatalog.h"
#include "filefaults.h"
#include "managersupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace {

// The file's name for the compare block.
const char CompareType[] = "compare_fbd";
const char CompareName[] = "compare";

// Free functions have no tr(), so the context is named here; "%1" stays in the text for the caller
// to fill.
QString readerText(const char *text)
{
    return QCoreApplication::translate("BlockXmlReader", text);
}

// The reference is stored in two parts, so "system.Logic_True" becomes dbname "system" and varname
// "Logic_True". readParam() joins them again.
void writeParam(QXmlStreamWriter &writer, const QString &name, const QString &reference)
{
    QString database, data;
    managersupport::splitQualifiedName(reference, &database, &data);
    writer.writeEmptyElement(QStringLiteral("param"));
    writer.writeAttribute(QStringLiteral("name"), name);
    writer.writeAttribute(QStringLiteral("dbname"), database);
    writer.writeAttribute(QStringLiteral("varname"), data);
}

} // namespace

// ---------------------------------------------------------------- BlockRecord

BlockRecord::BlockRecord(QObject *parent, const QString &name, int groupIndex, int entryIndex,
                         const QString &enableVariable, const QStringList &paramValues,
                         const QStringList &paramNames, const QString &blockType, const QString &blockSubtype)
    : QObject(parent),
      name(name),
      groupIndex(groupIndex),
      entryIndex(entryIndex),
      enableVariable(enableVariable),
      paramValues(paramValues),
      paramNames(paramNames),
      blockType(blockType),
      blockSubtype(blockSubtype)
{
}

QString BlockRecord::joinReference(const QString &database, const QString &data)
{
    return database + QLatin1Char('.') + data;
}

void BlockRecord::write(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("fbd"));
    writer.writeAttribute(QStringLiteral("name"), name);
    // The compare type goes out under its file name: "compare_fbd" is written as "compare", and
    // readBlock() maps it back. Other types are written unchanged.
    writer.writeAttribute(QStringLiteral("blockname"),
                          blockType == QLatin1String(CompareType) ? QString::fromLatin1(CompareName) : blockType);
    writeParams(writer);
    writer.writeEndElement();
}

void BlockRecord::writeParams(QXmlStreamWriter &writer)
{
    // An unbound enable input is written as the constant system.Logic_True, so after a reload
    // enableVariable holds that text and is no longer empty.
    writeParam(writer, QStringLiteral("EN"),
               enableVariable.isEmpty() ? QStringLiteral("system.Logic_True") : enableVariable);
    if (!blockSubtype.isEmpty())
        writeParam(writer, QStringLiteral("TYPE"), blockSubtype);
    // value(i) gives an empty string beyond the end of the list, where at(i) would be out of
    // range.
    for (int i = 0; i < paramNames.size(); ++i)
        writeParam(writer, paramNames.at(i), paramValues.value(i));
}

// ---------------------------------------------------------------- UserBlockRecord

UserBlockRecord::UserBlockRecord(const QString &projectPath, QObject *parent, const FunctionBlockCatalog *catalog)
    : QObject(parent),
      projectPath(projectPath),
      m_catalog(catalog)
{
}

// The QObject children are the sole store of the blocks: constructing a BlockRecord with this
// parent adds it, and deleting the record takes it out.
QList<BlockRecord *> UserBlockRecord::blocks() const
{
    return managersupport::childrenOfClass<BlockRecord>(this);
}

QString UserBlockRecord::filePath() const
{
    return projectPath + QStringLiteral("/fbd.xml");
}

bool UserBlockRecord::save()
{
    const QString path = filePath();
    QString error;
    const managersupport::WriteResult result = managersupport::writeXmlFile(
            path, false,
            [this](QXmlStreamWriter &writer) {
                // The root element is written even when there are no blocks, and load() accepts
                // such a file as an empty list.
                writer.writeStartElement(QStringLiteral("fblocks"));
                for (BlockRecord *block : blocks())
                    block->write(writer);
                writer.writeEndElement();
            },
            &error);
    // An empty text stands for success, so the same assignment clears an older error and decides
    // the return value.
    errorString = managersupport::writeResultText(result, path, error);
    return errorString.isEmpty();
}

bool UserBlockRecord::load()
{
    const QString path = filePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        errorString = filefaults::openFailureText(path, file.errorString());
        return false;
    }
    // atEnd() also turns true once an error is raised, whether by the parser or by raiseError(),
    // so the loop needs no error check of its own. Both kinds are picked up by hasError() below.
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("fblocks"))
            readBlocks(reader);
        else
            reader.raiseError(readerText("Unexpected element <%1>").arg(reader.name()));
    }
    if (reader.hasError()) {
        errorString = tr("An error has occurred while reading the xml file %1")
                              .arg(filefaults::readFailurePlace(path, reader));
        return false;
    }
    return true;
}

void UserBlockRecord::readBlocks(QXmlStreamReader &reader)
{
    // readNextStartElement() returns false at the end tag of the enclosing element and after an
    // error, so either one ends this loop.
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("fbd")) {
            reader.raiseError(readerText("Unexpected element <%1>").arg(reader.name()));
            return;
        }
        readBlock(reader);
    }
}

void UserBlockRecord::readBlock(QXmlStreamReader &reader)
{
    // The block becomes a child of the list right away, which gives it its owner and keeps
    // blocks() in file order. The empty values are filled in from the attributes and param
    // elements below.
    auto *block = new BlockRecord(this, QString(), 0, 0, QString(), QStringList(), QStringList(), QString(),
                                  QString());
    // The attributes belong to the current start tag and must be read before the reader moves on
    // to the first param.
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (attribute.name() == QLatin1String("name")) {
            block->name = attribute.value().toString();
        } else if (attribute.name() == QLatin1String("blockname")) {
            block->blockType = attribute.value() == QLatin1String(CompareName) ? QString::fromLatin1(CompareType)
                                                                              : attribute.value().toString();
        } else {
            reader.raiseError(readerText("Unexpected attribute <%1>").arg(attribute.name()));
            return;
        }
    }
    while (reader.readNextStartElement()) {
        // Only this tag is compared without regard to case, so "PARAM" is accepted as well;
        // "fblocks", "fbd" and the attribute names must match exactly.
        const QString element = reader.name().toString().toLower();
        if (element != QLatin1String("param")) {
            reader.raiseError(readerText("Unexpected element <%1>").arg(element));
            return;
        }
        readParam(reader, block);
        if (reader.hasError())
            return;
    }
    // The catalogue search waits until the params are read, because the subtype it compares comes
    // from the "TYPE" param.
    if (!reader.hasError())
        placeInCatalog(block);
}

// The name attribute decides where the binding goes, so the order of the param elements matters
// just for the ordinary parameters. For example, dbname "plc" and varname "speed" give the
// reference "plc.speed". A missing attribute counts as empty.
void UserBlockRecord::readParam(QXmlStreamReader &reader, BlockRecord *block)
{
    QString name, database, data;
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (attribute.name() == QLatin1String("name")) {
            name = attribute.value().toString();
        } else if (attribute.name() == QLatin1String("dbname")) {
            database = attribute.value().toString();
        } else if (attribute.name() == QLatin1String("varname")) {
            data = attribute.value().toString();
        } else {
            reader.raiseError(readerText("Unexpected attribute <%1>").arg(attribute.name()));
            return;
        }
    }
    if (name == QLatin1String("EN")) {
        block->enableVariable = BlockRecord::joinReference(database, data);
    } else if (name == QLatin1String("TYPE")) {
        // A subtype without "." is written without a data part and reads
        // back as it was.
        block->blockSubtype = data.isEmpty() ? database : BlockRecord::joinReference(database, data);
    } else {
        // Name and value are appended together, which keeps the two lists equal in length and
        // matched by position.
        block->paramNames.append(name);
        block->paramValues.append(BlockRecord::joinReference(database, data));
    }
    // Moves on to the end tag of the param and passes over whatever is nested in it. Without this,
    // the next readNextStartElement() in readBlock() would meet that end tag, return false and end
    // the loop after the first param.
    reader.skipCurrentElement();
}

// Finds the first entry whose type and subtype both equal the block's, going through the groups in
// order. A block without a subtype therefore matches only an entry without one. When nothing
// matches, the position stays 0, 0, which is also the position of the very first entry.
void UserBlockRecord::placeInCatalog(BlockRecord *block) const
{
    block->groupIndex = 0;
    block->entryIndex = 0;
    if (!m_catalog)
        return;
    for (int group = 0; group < m_catalog->groups.size(); ++group) {
        const QList<FunctionBlockEntry> &entries = m_catalog->groups.at(group).entries;
        for (int entry = 0; entry < entries.size(); ++entry) {
            if (entries.at(entry).type == block->blockType && entries.at(entry).subtype == block->blockSubtype) {
                block->groupIndex = group;
                block->entryIndex = entry;
                return;
            }
        }
    }
}
