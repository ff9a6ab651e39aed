// Reading and writing "datalog.xml" for the data-log manager window.

#include "datalogmodel.h"
#include "managersupport.h"
#include "realtimedatarecorddialog.h"

#include <QtCore/QFile>
#include <QtCore/QXmlStreamReader>
#include <QtCore/QXmlStreamWriter>

namespace {

const char dataLogFileName[] = "datalog.xml";

} // namespace

void RealTimeDataRecordDialog::saveProject(QHmiProject *)
{
    const QString path = managersupport::projectFilePath(QLatin1String(dataLogFileName));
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
    if (result == managersupport::WriteResult::OpenFailed)
        managersupport::showWriteFailure(this, QMessageBox::Warning, tr("Error"), tr("Can't open %1 !").arg(path));
    else if (result == managersupport::WriteResult::WriteFailed)
        managersupport::showWriteFailure(this, QMessageBox::NoIcon, tr("Error"),
                                         tr("Can't write file : %1. Error : %2").arg(path, error));
}

void RealTimeDataRecordDialog::read()
{
    const QString path = managersupport::projectFilePath(QLatin1String(dataLogFileName));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("Realtime data log"),
                                    tr("Cant't read file: %1").arg(file.fileName()));
        return;
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("datalog"))
            readDataLog(reader);
        else
            reader.raiseError(file.fileName() + tr("not a datalog file!"));
    }
    file.close();
    if (reader.hasError())
        managersupport::showAbout(this, tr("Error:"),
                                  tr("Failed to parse datalog.xml file, error: ") + reader.errorString());
    else if (file.error() != QFileDevice::NoError)
        managersupport::showAbout(this, tr("Error:"),
                                  tr("Cant't read datalog.xml file, error:") + file.errorString());
}

void RealTimeDataRecordDialog::readDataLog(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("log"))
            readLog(reader);
        else
            reader.skipCurrentElement();
    }
}

void RealTimeDataRecordDialog::readLog(QXmlStreamReader &reader)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto value = [&attributes](const char *name) {
        return attributes.value(QLatin1String(name)).toString();
    };
    const QString source = value("source");
    int kind = -1;
    if (source == QLatin1String("rtdb"))
        kind = RecordTreeItem::DatabaseLog;
    else if (source == QLatin1String("rtdb_data"))
        kind = RecordTreeItem::DataLog;
    if (kind < 0) {
        reader.skipCurrentElement();
        return;
    }
    RecordTreeItem *item = datalog::createLog(m_holder, m_tree->rootItem(), kind);
    RealTimeDataLog *log = item->log();
    log->name = value("name");
    log->period = value("period");
    log->period_var = value("period_var");
    log->control_var = value("control_var");
    log->size = value("size");
    item->setText(0, log->name);
    if (kind == RecordTreeItem::DatabaseLog) {
        log->dbname = value("dbname");
        reader.readElementText();
        return;
    }
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("data")) {
            reader.skipCurrentElement();
            continue;
        }
        auto *data = new RealTimeLogData(log);
        data->dbname = reader.attributes().value(QLatin1String("dbname")).toString();
        data->dataname = reader.attributes().value(QLatin1String("dataname")).toString();
        reader.readElementText();
    }
}
