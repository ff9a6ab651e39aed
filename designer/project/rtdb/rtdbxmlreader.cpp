/*
 * Builds the object tree while pulling tokens from the stream. Each object gets its parent on
 * creation, so the tree follows the document's order and owns its objects even when reading breaks
 * off. readChildren and readGroup call each other for nested groups, and each reading method
 * leaves the stream at the end of its own element, which the caller's loop relies on. Errors
 * travel through the stream's own state instead of return values.
 */
#include "rtdbxmlreader.h"

#include "rtdbmodel.h"

#include <QtCore/QDir>

RtdbXmlReader::RtdbXmlReader(QIODevice *device, QObject *root, const QString &fileName)
    : QXmlStreamReader(device), root(root), m_fileName(fileName)
{
}

void RtdbXmlReader::unexpectedElement(const QString &name)
{
    // raiseError makes atEnd() true, so the loops of the callers end one after another without a
    // check of their own.
    raiseError(tr("Unexpected element <%1>").arg(name));
}

void RtdbXmlReader::unexpectedAttribute(const QString &name)
{
    raiseError(tr("Unexpected attribute <%1>").arg(name));
}

void RtdbXmlReader::read()
{
    while (!atEnd()) {
        readNext();
        if (!isStartElement())
            continue;
        if (name() == QLatin1String("rtdbs"))
            readDatabases();
        else
            unexpectedElement(name().toString());
    }
}

void RtdbXmlReader::readDatabases()
{
    while (!atEnd()) {
        readNext();
        if (isStartElement()) {
            if (name() == QLatin1String("rtdb"))
                readDatabase();
            else
                unexpectedElement(name().toString());
        } else if (isEndElement()) {
            return;
        }
    }
}

void RtdbXmlReader::readDatabase()
{
    auto *database = new RtdbDatabase(root, QString(), false);
    const QXmlStreamAttributes attrs = attributes();
    for (const QXmlStreamAttribute &attribute : attrs) {
        const QStringView attributeName = attribute.name();
        if (attributeName == QLatin1String("name"))
            database->setName(attribute.value().toString());
        else if (attributeName == QLatin1String("sync"))
            database->setSync(attribute.value().toInt() != 0);
        else
            unexpectedAttribute(attributeName.toString());
    }
    readChildren(database, 1);
}

void RtdbXmlReader::readGroup(QObject *parent, int depth)
{
    // Checked before the group is created, so a refused group leaves no object. The limit also
    // bounds the recursion: a database's own groups arrive with depth 1, level 64 is read and
    // level 65 raises the error.
    if (depth > MaxGroupDepth) {
        raiseError(tr("Groups nested more than %1 levels deep in %2")
                       .arg(MaxGroupDepth).arg(QDir::toNativeSeparators(m_fileName)));
        return;
    }
    auto *group = new RtdbGroup(parent, QString());
    const QXmlStreamAttributes attrs = attributes();
    for (const QXmlStreamAttribute &attribute : attrs) {
        if (attribute.name() == QLatin1String("name"))
            group->setName(attribute.value().toString());
        else
            unexpectedAttribute(attribute.name().toString());
    }
    readChildren(group, depth + 1);
}

void RtdbXmlReader::readData(QObject *parent)
{
    QString fields[5];
    static const char *const names[5] = { "name", "type", "length", "init", "description" };
    const QXmlStreamAttributes attrs = attributes();
    for (const QXmlStreamAttribute &attribute : attrs) {
        int i = 0;
        while (i < 5 && attribute.name() != QLatin1String(names[i]))
            ++i;
        if (i < 5)
            fields[i] = attribute.value().toString();
        else
            unexpectedAttribute(attribute.name().toString());
    }
    // Attributes that are absent leave their fields empty.
    new RtdbData(fields[0], fields[1], fields[2], fields[3], fields[4], QString(), parent);
    // The stream reports an end even for a self-closed element. Left unread, it would look to
    // readChildren like the end of the parent.
    readNext(); // the end of the empty element
}

void RtdbXmlReader::readChildren(QObject *parent, int depth)
{
    while (!atEnd()) {
        readNext();
        if (isStartElement()) {
            // Lower-cased so that "DataGroup" and "datagroup" both match; the names of the outer
            // elements are compared exactly.
            const QString element = name().toString().toLower();
            if (element == QLatin1String("datagroup"))
                readGroup(parent, depth);
            else if (element == QLatin1String("data"))
                readData(parent);
            else
                unexpectedElement(element);
        } else if (isEndElement()) {
            return;
        }
    }
}
