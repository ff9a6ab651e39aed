/*
 * Keeps the history records in memory and reads and writes them as "history.xml". The objects form
 * a QObject tree: UserHistoryRecord is the parent of the records and each record that of its data
 * entries, so ownership and lists both come from the parent links, with no separate container.
 * Reading builds the objects straight into that tree through HistoryXmlReader, and writing walks
 * the same tree. A failed read leaves behind what was built so far, so the caller must discard the
 * set. Both directions leave their failure text in m_errorString.
 */
#include "historymodel.h"

#include "filefaults.h"
#include "managersupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

// ---------------------------------------------------------------- HistoryData

HistoryData::HistoryData(const QString &dbname, const QString &dataname, const QString &type,
                         const QString &periodvalue, const QString &changevalue,
                         const QString &trigvarname, const QString &queryvarname,
                         const QString &description, QObject *parent)
    : QObject(parent),
      dbname(dbname),
      dataname(dataname),
      type(type),
      periodvalue(periodvalue),
      changevalue(changevalue),
      trigvarname(trigvarname),
      queryvarname(queryvarname),
      description(description)
{
}

// Only the value that belongs to the type is written. An entry of type "period" that also has a
// changevalue loses the latter on saving, and reads back with it empty. A type other than these
// three is written with none of the three values.
void HistoryData::write(QXmlStreamWriter &writer)
{
    // The attributes written after this call still go into the empty element, until another
    // element is started or ended.
    writer.writeEmptyElement(QStringLiteral("data"));
    writer.writeAttribute(QStringLiteral("dbname"), dbname);
    writer.writeAttribute(QStringLiteral("dataname"), dataname);
    writer.writeAttribute(QStringLiteral("type"), type);
    if (type == QLatin1String("vartrigger"))
        writer.writeAttribute(QStringLiteral("trigvarname"), trigvarname);
    else if (type == QLatin1String("period"))
        writer.writeAttribute(QStringLiteral("periodvalue"), periodvalue);
    else if (type == QLatin1String("change"))
        writer.writeAttribute(QStringLiteral("changevalue"), changevalue);
    writer.writeAttribute(QStringLiteral("queryvarname"), queryvarname);
    writer.writeAttribute(QStringLiteral("description"), description);
}

// ---------------------------------------------------------------- HistoryRecord

HistoryRecord::HistoryRecord(QObject *parent, const QString &name, const QString &period,
                             const QString &path, const QString &remaindays,
                             const QString &indexperiod, int autodelete,
                             const QString &diskfreespace)
    : QObject(parent),
      name(name),
      period(period),
      path(path),
      remaindays(remaindays),
      indexperiod(indexperiod),
      autodelete(autodelete),
      diskfreespace(diskfreespace)
{
}

void HistoryRecord::write(QXmlStreamWriter &writer)
{
    writer.writeStartElement(QStringLiteral("historydb"));
    writer.writeAttribute(QStringLiteral("name"), name);
    writer.writeAttribute(QStringLiteral("period"), period);
    writer.writeAttribute(QStringLiteral("path"), path);
    writer.writeAttribute(QStringLiteral("remaindays"), remaindays);
    writer.writeAttribute(QStringLiteral("indexperiod"), indexperiod);
    writer.writeAttribute(QStringLiteral("autodelete"), QString::number(autodelete));
    writer.writeAttribute(QStringLiteral("diskfreespace"), diskfreespace);
    // "logdata" is written even for a record without entries.
    writer.writeStartElement(QStringLiteral("logdata"));
    for (HistoryData *entry : entries())
        entry->write(writer);
    writer.writeEndElement();
    writer.writeEndElement();
}

QList<HistoryData *> HistoryRecord::entries() const
{
    // The list is built anew on each call, so a caller may hold it while entries are added, but
    // not use its pointers after entries are deleted.
    return managersupport::childrenOfClass<HistoryData>(this);
}

void HistoryRecord::removeEntries()
{
    // The loop runs over a separate list. Each deleted entry takes itself out of the record's
    // children, which would upset a loop over those.
    qDeleteAll(entries());
}

// ---------------------------------------------------------------- HistoryXmlReader

namespace {

// Reads "history.xml": the root "zqhistory" holds "historydb" records, each
// with its "logdata" of "data" entries ("logdata" and "data" in any letter
// case; "data" directly inside a record is taken too). An unexpected
// element or attribute stops the reading with an error.
class HistoryXmlReader : public QXmlStreamReader
{
    // Supplies tr(), as QXmlStreamReader is not a QObject.
    Q_DECLARE_TR_FUNCTIONS(HistoryXmlReader)
public:
    explicit HistoryXmlReader(UserHistoryRecord *records) : m_records(records) { }

    bool read(QIODevice *device)
    {
        setDevice(device);
        while (!atEnd()) {
            readNext();
            // Skips what surrounds the root, such as the XML declaration, comments and white
            // space. After an error atEnd() is true, which ends the loop.
            if (!isStartElement())
                continue;
            if (name() == QLatin1String("zqhistory"))
                readRecords();
            else
                unexpectedElement();
        }
        return !hasError();
    }

private:
    // Keeps the first error: its text and position are what is reported.
    void fail(const QString &message)
    {
        // A raised error makes readNextStartElement() return false from then on, so the nested
        // loops below all end without tests of their own.
        if (!hasError())
            raiseError(message);
    }

    void unexpectedElement() { fail(tr("Unexpected element <%1>").arg(name())); }

    void readRecords()
    {
        // The loop ends at the closing tag of the root. It relies on readHistoryDb() reading up to
        // the end of its own element; otherwise the next start element found would be taken at the
        // wrong level.
        while (readNextStartElement()) {
            if (name() == QLatin1String("historydb"))
                readHistoryDb();
            else
                unexpectedElement();
        }
    }

    void readHistoryDb()
    {
        // The record joins the set before its attributes are checked, so it stays there even if
        // reading fails. Attributes that are absent leave an empty text, or 0 for autodelete.
        auto *record = new HistoryRecord(m_records, QString(), QString(), QString(), QString(),
                                         QString(), 0, QString());
        // Taken before the next read call, which moves the reader on to another element.
        const QXmlStreamAttributes attrs = attributes();
        // Attribute names must match exactly, unlike the element names below. autodelete is
        // brought to 0 or 1: "2" gives 1, while "0" and text that is not a number give 0.
        for (const QXmlStreamAttribute &attribute : attrs) {
            const QStringView attributeName = attribute.name();
            const QString value = attribute.value().toString();
            if (attributeName == QLatin1String("name"))
                record->name = value;
            else if (attributeName == QLatin1String("period"))
                record->period = value;
            else if (attributeName == QLatin1String("path"))
                record->path = value;
            else if (attributeName == QLatin1String("remaindays"))
                record->remaindays = value;
            else if (attributeName == QLatin1String("indexperiod"))
                record->indexperiod = value;
            else if (attributeName == QLatin1String("diskfreespace"))
                record->diskfreespace = value;
            else if (attributeName == QLatin1String("autodelete"))
                record->autodelete = value.toInt() != 0 ? 1 : 0;
            else
                fail(tr("Unexpected attribute <%1>").arg(attributeName));
        }
        while (readNextStartElement()) {
            // Lower case makes "LogData" match as well. Several "logdata" elements in one record
            // simply add to the same entries.
            const QString element = name().toString().toLower();
            if (element == QLatin1String("logdata")) {
                while (readNextStartElement()) {
                    if (name().toString().toLower() == QLatin1String("data"))
                        readData(record);
                    else
                        unexpectedElement();
                }
            } else if (element == QLatin1String("data")) {
                readData(record);
            } else {
                unexpectedElement();
            }
        }
    }

    void readData(HistoryRecord *record)
    {
        // Both arrays share one index, and the constructor call below passes the values in that
        // same order. An attribute "type" matches names[2], lands in values[2] and becomes the
        // third argument. A change to one of the three places needs the others changed too.
        QString values[8];
        static const char *const names[8] = { "dbname", "dataname", "type", "periodvalue",
                                               "changevalue", "trigvarname", "queryvarname",
                                               "description" };
        const QXmlStreamAttributes attrs = attributes();
        for (const QXmlStreamAttribute &attribute : attrs) {
            int index = 0;
            // An unknown name runs the index up to 8, which is what the test below takes as not
            // found.
            while (index < 8 && attribute.name() != QLatin1String(names[index]))
                ++index;
            if (index < 8)
                values[index] = attribute.value().toString();
            else
                fail(tr("Unexpected attribute <%1>").arg(attribute.name()));
        }
        // The record owns the entry, so no pointer is kept. The values are taken as text, and the
        // type is not checked here.
        new HistoryData(values[0], values[1], values[2], values[3], values[4], values[5],
                        values[6], values[7], record);
        // An entry may have no child elements. Without children the call still moves the reader to
        // the entry's end tag, where the loops in readHistoryDb() expect it.
        while (readNextStartElement())
            unexpectedElement();
    }

    UserHistoryRecord *m_records;
};

} // namespace

// ---------------------------------------------------------------- UserHistoryRecord

UserHistoryRecord::UserHistoryRecord(const QString &projectDir, QObject *parent)
    : QObject(parent), m_projectDir(projectDir)
{
}

QString UserHistoryRecord::fileName() const
{
    // A project directory "demo" gives "demo/history.xml".
    return m_projectDir + QLatin1String("/history.xml");
}

QList<HistoryRecord *> UserHistoryRecord::records() const
{
    return managersupport::childrenOfClass<HistoryRecord>(this);
}

// Finds the first record with exactly this name, letter case included. `except` leaves one record
// out: with records "a" and "b", looking for "a" except the first gives null, so a record does not
// clash with itself. Null leaves none out.
HistoryRecord *UserHistoryRecord::findRecord(const QString &name, const HistoryRecord *except) const
{
    for (HistoryRecord *record : records()) {
        if (record != except && record->name == name)
            return record;
    }
    return nullptr;
}

bool UserHistoryRecord::readFile()
{
    QFile file(fileName());
    // A missing file fails here like an unreadable one.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_errorString = filefaults::openFailureText(fileName(), file.errorString());
        return false;
    }
    return read(&file);
}

bool UserHistoryRecord::read(QIODevice *device)
{
    // Nothing is cleared first: records already in the set stay and those read are added. The file
    // name serves only the error text, as the data comes from `device`.
    HistoryXmlReader reader(this);
    if (!reader.read(device)) {
        m_errorString = tr("An error has occurred while reading the xml file %1")
                                .arg(filefaults::readFailurePlace(fileName(), reader));
        return false;
    }
    return true;
}

bool UserHistoryRecord::writeFile()
{
    QString error;
    // The callback writes the root and its records; the outcome comes back in `result` and
    // `error`.
    const auto result = managersupport::writeXmlFile(fileName(), false, [this](QXmlStreamWriter &writer) {
        writer.writeStartElement(QStringLiteral("zqhistory"));
        for (HistoryRecord *record : records())
            record->write(writer);
        writer.writeEndElement();
    }, &error);
    // An empty text stands for success, so this line also clears the error of an earlier attempt.
    m_errorString = managersupport::writeResultText(result, fileName(), error);
    return m_errorString.isEmpty();
}
