/*
 * Ties each log object under a holder to a tree item, and finds logs by walking the holder's
 * children. createLog() appends the object and its item together, so both sides keep the same
 * order. The item tracks its log through a QPointer, so either of the two may be destroyed first.
 */
#include "datalogmodel.h"

#include "managersupport.h"
#include "recordsupport.h"

RecordTreeItem::RecordTreeItem(QTreeWidgetItem *root, int kind)
    : QTreeWidgetItem(root, 0), m_kind(kind)
{
    setIcon(0, recordsupport::icon("RealTimeRecord/rtdb_record"));
}

RecordTreeItem::~RecordTreeItem()
{
    // If the holder went first, the QPointer is already null and this deletes nothing.
    delete m_log.data();
}

void RecordTreeItem::setLog(RealTimeDataLog *log)
{
    m_log = log;
    setText(0, log ? log->name : QString());
}

RealTimeRecordTableItem::RealTimeRecordTableItem(RealTimeLogData *logData, const QString &text)
    : QTableWidgetItem(text, 0), m_logData(logData)
{
}

namespace datalog {

QList<RealTimeDataLog *> logs(const QObject *holder)
{
    return managersupport::childrenOfClass<RealTimeDataLog>(holder);
}

QStringList logNames(const QObject *holder)
{
    QStringList names;
    for (const RealTimeDataLog *log : logs(holder))
        names.append(log->name);
    return names;
}

bool hasLog(const QObject *holder, const QString &name)
{
    return logNames(holder).contains(name);
}

QList<RealTimeLogData *> logData(const RealTimeDataLog *log)
{
    return managersupport::childrenOfClass<RealTimeLogData>(log);
}

int kindOf(const RealTimeDataLog *log)
{
    return log->source == QLatin1String("rtdb") ? RecordTreeItem::DatabaseLog : RecordTreeItem::DataLog;
}

RecordTreeItem *createLog(QObject *holder, QTreeWidgetItem *root, int kind)
{
    auto *log = new RealTimeDataLog(holder);
    // Any kind other than DatabaseLog is stored as a data log; kindOf() maps the source back to
    // the kind.
    log->source = kind == RecordTreeItem::DatabaseLog ? QStringLiteral("rtdb") : QStringLiteral("rtdb_data");
    auto *item = new RecordTreeItem(root, kind);
    item->setLog(log);
    return item;
}

} // namespace datalog
