#ifndef HISTORYMODEL_H
#define HISTORYMODEL_H

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class QIODevice;
class QXmlStreamWriter;

// The history records of a project, held as the texts the user typed or the
// file held: the record set owns its records, each record owns its data
// entries, in order. Nothing here converts or range-checks a value.

// One recorded real-time variable of a history record.
class HistoryData : public QObject
{
    Q_OBJECT
public:
    HistoryData(const QString &dbname, const QString &dataname, const QString &type,
                const QString &periodvalue, const QString &changevalue, const QString &trigvarname,
                const QString &queryvarname, const QString &description, QObject *parent);

    // Writes one "data" element: the value attribute is the one of the
    // saving mode ("period", "change", "vartrigger"), none for another type.
    virtual void write(QXmlStreamWriter &writer);

    // "dbname.dataname", unique within a record.
    QString key() const { return dbname + QLatin1Char('.') + dataname; }

    QString dbname;
    QString dataname;
    QString type;
    QString periodvalue;
    QString changevalue;
    QString trigvarname;
    QString queryvarname;
    QString description;
};

class HistoryRecord : public QObject
{
    Q_OBJECT
public:
    HistoryRecord(QObject *parent, const QString &name, const QString &period, const QString &path,
                  const QString &remaindays, const QString &indexperiod, int autodelete,
                  const QString &diskfreespace);

    // Writes one "historydb" element with its "logdata" and entries.
    virtual void write(QXmlStreamWriter &writer);

    QList<HistoryData *> entries() const;
    // Deletes every entry at once.
    void removeEntries();

    QString name;
    QString period;
    QString path;
    QString remaindays;
    QString indexperiod;
    int autodelete;
    QString diskfreespace;
};

class UserHistoryRecord : public QObject
{
    Q_OBJECT
public:
    explicit UserHistoryRecord(const QString &projectDir, QObject *parent = nullptr);

    QString projectDir() const { return m_projectDir; }
    QString fileName() const;
    QString errorString() const { return m_errorString; }

    QList<HistoryRecord *> records() const;
    // The first record named `name` (case-sensitive) other than `except`.
    HistoryRecord *findRecord(const QString &name, const HistoryRecord *except = nullptr) const;

    // Reads "history.xml" into this (empty) record set; false with the
    // reason in errorString(). Records read before an error stay.
    bool readFile();
    // The same from a file already opened as `device`; needs no window.
    bool read(QIODevice *device);
    // Writes the whole file; false with the reason in errorString(), the
    // previous file then left as it was.
    bool writeFile();

private:
    QString m_projectDir;
    QString m_errorString;
};

#endif // HISTORYMODEL_H
