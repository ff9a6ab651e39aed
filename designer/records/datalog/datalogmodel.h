#ifndef DATALOGMODEL_H
#define DATALOGMODEL_H

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QTableWidgetItem>
#include <QtWidgets/QTreeWidgetItem>

class QIODevice;

// The real-time data logs of a project, held as the texts typed or read.
// A log set is a holder object whose RealTimeDataLog children are the logs,
// in order, and a root tree item with one RecordTreeItem per log in the same
// order. A data log's recorded items are its RealTimeLogData children.

class RealTimeDataLog : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString name;
    QString source; // "rtdb" (a whole database) or "rtdb_data" (chosen data)
    QString period;
    QString period_var;
    QString control_var;
    QString size;
    QString dbname; // the recorded database of a whole-database log
};

class RealTimeLogData : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString dbname;
    QString dataname;
};

// The tree item of one log. Destroying the item destroys its log (when the
// holder has not destroyed it already).
class RecordTreeItem : public QTreeWidgetItem
{
public:
    enum Kind { DatabaseLog = 0, DataLog = 1 };

    RecordTreeItem(QTreeWidgetItem *root, int kind);
    ~RecordTreeItem() override;

    int kind() const { return m_kind; }
    RealTimeDataLog *log() const { return m_log; }
    void setLog(RealTimeDataLog *log);

private:
    int m_kind;
    QPointer<RealTimeDataLog> m_log;
};

// A cell of the data table; both cells of a row point to the row's data item.
class RealTimeRecordTableItem : public QTableWidgetItem
{
public:
    RealTimeRecordTableItem(RealTimeLogData *logData, const QString &text);

    RealTimeLogData *logData() const { return m_logData; }

private:
    QPointer<RealTimeLogData> m_logData;
};

namespace datalog {

QList<RealTimeDataLog *> logs(const QObject *holder);
// The names of every log, both kinds, in order (duplicates included).
QStringList logNames(const QObject *holder);
// A log of that exact name exists (either kind).
bool hasLog(const QObject *holder, const QString &name);
QList<RealTimeLogData *> logData(const RealTimeDataLog *log);
// A new empty log under the holder with its item appended under the root;
// the source is set by the kind.
RecordTreeItem *createLog(QObject *holder, QTreeWidgetItem *root, int kind);
// The kind of a log's item: a whole-database log for the source "rtdb",
// else a data log.
int kindOf(const RealTimeDataLog *log);

// Reads a "datalog.xml" document from `device`, appending its logs below
// `holder` in file order (the logs of another source are passed over);
// `fileName` names the file in the messages. Empty, or why the document
// did not read whole (what was read before stays), with the place where
// its reading stopped in *position (may be null; "line %1, column %2: %3"
// of filefaults::readPosition()). Needs no window: the check before a
// package reads the file so, off the GUI thread.
QString readFile(QIODevice *device, const QString &fileName, QObject *holder, QString *position = nullptr);

} // namespace datalog

#endif // DATALOGMODEL_H
