#ifndef ALARMMODEL_H
#define ALARMMODEL_H

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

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

// The groups of a container, in order.
QList<AlarmGroup *> alarmGroups(const QObject *container);
// The alarms of a group, in order.
QList<AlarmMessage *> alarmMessages(const AlarmGroup *group);

#endif // ALARMMODEL_H
