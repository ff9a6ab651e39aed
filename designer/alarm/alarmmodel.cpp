/*
 * Alarm groups and alarms live in the QObject tree, so the parent given to a constructor decides
 * both who owns the object and which list it turns up in. alarmGroups() and alarmMessages() read
 * those lists back through one shared helper.
 */
#include "alarmmodel.h"

#include "managersupport.h"

AlarmGroup::AlarmGroup(QObject *container, const QString &name)
    : QObject(container), m_name(name)
{
}

AlarmMessage::AlarmMessage(int kind, QObject *parent) : QObject(parent), kind(kind) { }

QString AlarmMessage::key() const
{
    return dbName + QLatin1Char('.') + dataName;
}

SwitchAlarmMessage::SwitchAlarmMessage(QObject *parent) : AlarmMessage(Switch, parent) { }

AnalogAlarmMessage::AnalogAlarmMessage(QObject *parent) : AlarmMessage(Analog, parent) { }

QString AnalogAlarmMessage::partElementName(int part)
{
    // Indexed by AnalogAlarmMessage::Part, so the order must follow the enum: 2 gives "Low", -1 or
    // 4 a null string.
    static const char *const names[PartCount] = { "High", "HighHigh", "Low", "LowLow" };
    return part >= 0 && part < PartCount ? QString::fromLatin1(names[part]) : QString();
}

QList<AlarmGroup *> alarmGroups(const QObject *container)
{
    return managersupport::childrenOfClass<AlarmGroup>(container);
}

QList<AlarmMessage *> alarmMessages(const AlarmGroup *group)
{
    return managersupport::childrenOfClass<AlarmMessage>(group);
}
