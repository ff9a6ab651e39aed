#include "rtdbxmlreader.h"

#include "rtdbmodel.h"

RtdbXmlReader::RtdbXmlReader(QIODevice *device, QObject *root)
    : QXmlStreamReader(device), root(root)
{
}

void RtdbXmlReader::unexpectedElement(const QString &name)
{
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
    readChildren(database);
}

void RtdbXmlReader::readGroup(QObject *parent)
{
    auto *group = new RtdbGroup(parent, QString());
    const QXmlStreamAttributes attrs = attributes();
    for (const QXmlStreamAttribute &attribute : attrs) {
        if (attribute.name() == QLatin1String("name"))
            group->setName(attribute.value().toString());
        else
            unexpectedAttribute(attribute.name().toString());
    }
    readChildren(group);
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
    new RtdbData(fields[0], fields[1], fields[2], fields[3], fields[4], QString(), parent);
    readNext(); // the end of the empty element
}

void RtdbXmlReader::readChildren(QObject *parent)
{
    while (!atEnd()) {
        readNext();
        if (isStartElement()) {
            const QString element = name().toString().toLower();
            if (element == QLatin1String("datagroup"))
                readGroup(parent);
            else if (element == QLatin1String("data"))
                readData(parent);
            else
                unexpectedElement(element);
        } else if (isEndElement()) {
            return;
        }
    }
}
