// Reading and writing "datalog.xml": the reader of the file, which needs no
// window, and the data-log manager window's use of it.

#include "datalogmodel.h"
#include "filefaults.h"
#include "managersupport.h"
#include "realtimedatarecorddialog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace {

const char dataLogFileName[] = "datalog.xml";

} // namespace

void RealTimeDataRecordDialog::saveProject(QHmiProject *)
{
    const QString path = managersupport::projectFilePath(QLatin1String(dataLogFileName));
    // Without a project path there is nowhere to write, and the save ends without a message.
    if (path.isEmpty())
        return;
    QString error;
    const auto result = managersupport::writeXmlFile(path, true, [this](QXmlStreamWriter &writer) {
        writer.writeStartElement(QStringLiteral("datalog"));
        for (const RealTimeDataLog *log : datalog::logs(m_holder)) {
            writer.writeStartElement(QStringLiteral("log"));
            writer.writeAttribute(QStringLiteral("name"), log->name);
            writer.writeAttribute(QStringLiteral("period"), log->period);
            writer.writeAttribute(QStringLiteral("period_var"), log->period_var);
            writer.writeAttribute(QStringLiteral("control_var"), log->control_var);
            writer.writeAttribute(QStringLiteral("size"), log->size);
            writer.writeAttribute(QStringLiteral("source"), log->source);
            // The source decides the form of the element: an "rtdb" log names one database in an
            // attribute, any other log lists its values as "data" children. readLog() makes the
            // same distinction, so the two must change together.
            if (log->source == QLatin1String("rtdb")) {
                writer.writeAttribute(QStringLiteral("dbname"), log->dbname);
            } else {
                for (const RealTimeLogData *data : datalog::logData(log)) {
                    writer.writeEmptyElement(QStringLiteral("data"));
                    writer.writeAttribute(QStringLiteral("dbname"), data->dbname);
                    writer.writeAttribute(QStringLiteral("dataname"), data->dataname);
                }
            }
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }, &error);
    // A file that could not be opened is shown with a warning icon, the other results without an
    // icon.
    managersupport::showWriteResult(this, result, path, error,
                                    result == managersupport::WriteResult::OpenFailed ? QMessageBox::Warning
                                                                                       : QMessageBox::NoIcon,
                                    tr("Error"), tr("Error"));
}

void RealTimeDataRecordDialog::read()
{
    const QString path = managersupport::projectFilePath(QLatin1String(dataLogFileName));
    if (path.isEmpty())
        return;
    // Drops the note of an earlier failed read first, so that it does not outlast a read that
    // succeeds; the failures below note the file again.
    filefaults::forgetUnread(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        filefaults::noteUnread(path, file.errorString());
        managersupport::showMessage(this, QMessageBox::Warning, tr("Realtime data log"),
                                    tr("Cant't read file: %1: %2").arg(file.fileName(), file.errorString()));
        return;
    }
    // Logs already held are counted so that only new ones get a tree item: with 2 known and 3
    // read, mid(2) gives those 3. This relies on logs() listing new logs after the old ones.
    const qsizetype known = datalog::logs(m_holder).size();
    QString position;
    const QString error = datalog::readFile(&file, file.fileName(), m_holder, &position);
    for (RealTimeDataLog *log : datalog::logs(m_holder).mid(known)) {
        auto *item = new RecordTreeItem(m_tree->rootItem(), datalog::kindOf(log));
        item->setLog(log);
    }
    file.close();
    // What was read stays; the file is noted, so that no save writes it
    // over unasked.
    if (!error.isEmpty()) {
        filefaults::noteUnread(path, position);
        managersupport::showAbout(this, tr("Error:"), tr("Failed to parse file %1 at %2").arg(path, position));
    } else if (file.error() != QFileDevice::NoError) {
        filefaults::noteUnread(path, file.errorString());
        managersupport::showAbout(this, tr("Error:"),
                                  tr("Cant't read file %1, error: %2").arg(path, file.errorString()));
    }
}

namespace {

// Reads "datalog.xml"; see datalog::readFile().
class DataLogReader
{
    // Gives this class, which is no QObject, a tr() in the context of the dialog.
    Q_DECLARE_TR_FUNCTIONS(RealTimeDataRecordDialog)
public:
    DataLogReader(QIODevice *device, QObject *holder) : m_reader(device), m_holder(holder) { }

    // Returns an empty string on success, otherwise the error text; the position is optional and
    // is written only on an error. Logs read before the error stay with the holder.
    QString read(const QString &fileName, QString *position)
    {
        while (!m_reader.atEnd()) {
            m_reader.readNext();
            if (!m_reader.isStartElement())
                continue;
            // After the root has been read the loop runs on to the end of the document, so faults
            // behind it are found as well. A wrong root raises an error, which makes atEnd() true
            // and ends the loop.
            if (m_reader.name() == QLatin1String("datalog"))
                readDataLog();
            else
                m_reader.raiseError(fileName + tr("not a datalog file!"));
        }
        if (!m_reader.hasError())
            return QString();
        if (position)
            *position = filefaults::readPosition(m_reader);
        return m_reader.errorString();
    }

private:
    void readDataLog()
    {
        // Returns false at the end tag of the root or on an error. Both branches must consume
        // their child up to its end tag, so that the next call finds a sibling.
        while (m_reader.readNextStartElement()) {
            if (m_reader.name() == QLatin1String("log"))
                readLog();
            else
                m_reader.skipCurrentElement();
        }
    }

    void readLog()
    {
        const QXmlStreamAttributes attributes = m_reader.attributes();
        // An attribute that is missing gives an empty string and no error.
        const auto value = [&attributes](const char *name) { return attributes.value(QLatin1String(name)).toString(); };
        const QString source = value("source");
        // A log with another source, or with none, is passed over without an error, before any
        // object is created for it.
        if (source != QLatin1String("rtdb") && source != QLatin1String("rtdb_data")) {
            m_reader.skipCurrentElement();
            return;
        }
        auto *log = new RealTimeDataLog(m_holder);
        log->source = source;
        log->name = value("name");
        log->period = value("period");
        log->period_var = value("period_var");
        log->control_var = value("control_var");
        log->size = value("size");
        if (source == QLatin1String("rtdb")) {
            log->dbname = value("dbname");
            // Moves on to the end tag of the log. In its default mode this call raises an error on
            // a child element, so an "rtdb" log must not have any.
            m_reader.readElementText();
            return;
        }
        while (m_reader.readNextStartElement()) {
            if (m_reader.name() != QLatin1String("data")) {
                m_reader.skipCurrentElement();
                continue;
            }
            // Created with its log, where saveProject() finds it again through logData().
            auto *data = new RealTimeLogData(log);
            data->dbname = m_reader.attributes().value(QLatin1String("dbname")).toString();
            data->dataname = m_reader.attributes().value(QLatin1String("dataname")).toString();
            // Consumes the end tag of this element. Otherwise readNextStartElement() would meet
            // that tag, return false and end the loop after the first entry.
            m_reader.readElementText();
        }
    }

    QXmlStreamReader m_reader;
    QObject *m_holder;
};

} // namespace

namespace datalog {

// Makes a new reader for each call, so no parsing state carries over between files; the device
// must be open for reading already.
QString readFile(QIODevice *device, const QString &fileName, QObject *holder, QString *position)
{
    return DataLogReader(device, holder).read(fileName, position);
}

} // namespace datalog
