#ifndef ALARMMODEL_H
#define ALARMMODEL_H

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

class QIODevice;

// The alarm configuration of a project, held as the texts the user entered:
// alarm groups are the children of one container object, in order; alarms
// are the children of their group, in order. Deleting a group deletes its
// alarms. Nothing here validates anything.

class AlarmGroup : public QObject
{
    Q_OBJECT
public:
    AlarmGroup(QObject *container, const QString &name);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }

private:
    QString m_name;
};

class AlarmMessage : public QObject
{
    Q_OBJECT
public:
    enum Kind { Switch = 0, Analog = 1 };

    AlarmMessage(int kind, QObject *parent);

    // "database.data", the alarm's key within its group.
    QString key() const;

    QString dbName;
    QString dataName;
    QString priority;
    QString statusVar;
    const int kind;
};

class SwitchAlarmMessage : public AlarmMessage
{
    Q_OBJECT
public:
    explicit SwitchAlarmMessage(QObject *parent);

    QString onEnableVar;
    QString offEnableVar;
    QString onAlarmText;
    QString offAlarmText;
    QString onRestoreText;
    QString offRestoreText;
};

class AnalogAlarmMessage : public AlarmMessage
{
    Q_OBJECT
public:
    // The four limit parts, in file order.
    enum Part { High = 0, HighHigh = 1, Low = 2, LowLow = 3, PartCount = 4 };

    explicit AnalogAlarmMessage(QObject *parent);

    // The element name of a part: "High", "HighHigh", "Low", "LowLow".
    static QString partElementName(int part);

    QString enableVar[PartCount];
    QString limitVar[PartCount];
    QString alarmText[PartCount];
    QString restoreText[PartCount];
};

// The alarm-wide settings, written to "alarmlog" and "alarmhistory".
struct AlarmSettings {
    QString buffSize = QStringLiteral("100");
    bool historyEnable = false;
    int historyPath = 0; // 0 inner flash, any other value the storage card
    QString remainDays = QStringLiteral("1");
};

// What reading "alarm.xml" met besides the alarms.
struct AlarmFileReading {
    // The alarms left out because they hold no part, one message each.
    int alarmsWithoutParts = 0;
    // Why the document did not read whole; empty when it did.
    QString errorText;
    // Where its reading stopped, with errorText ("line %1, column %2: %3"
    // of filefaults::readPosition()); empty when it read whole.
    QString position;
};

// Reads an "alarm.xml" document from `device` as the alarm manager shows
// it: the settings into `settings`, each alarm group appended below
// `container` (in file order) with its alarms. An alarm takes the kind of
// its last part element and drops what the parts of the other kind say; a
// part repeated keeps what its last element says; an alarm without part is
// left out. What was read before an error stays. Needs no window: the
// check before a package reads the file so, off the GUI thread.
AlarmFileReading readAlarmFile(QIODevice *device, AlarmSettings *settings, QObject *container);

// The groups of a container, in order.
QList<AlarmGroup *> alarmGroups(const QObject *container);
// The alarms of a group, in order.
QList<AlarmMessage *> alarmMessages(const AlarmGroup *group);

#endif // ALARMMODEL_H
