/*
 * Turns an alarm window's model into a list of text lines, so that a test can compare a whole
 * state with one expected list. The lines follow the order of the groups and alarms in the
 * container, and a tree that disagrees adds lines of its own, which makes such a comparison fail.
 */
#ifndef ALARMDESCRIPTION_H
#define ALARMDESCRIPTION_H

#include "alarmmanagerdialog.h"

#include <QtCore/QStringList>

// The alarm manager's model as lines of text: the settings, then each group
// with its alarms and every value they hold. The tree must show the same
// groups in the same order.
inline QStringList describeAlarms(AlarmManagerDialog &window)
{
    const AlarmSettings &s = window.groupTree()->settings;
    // The days come before the path: buffer size "250", history on, path 1 and "7" days give
    // "settings 250 on 7 1". An empty buffer size leaves two blanks in a row.
    QStringList lines { QStringLiteral("settings %1 %2 %3 %4")
                                .arg(s.buffSize, s.historyEnable ? QStringLiteral("on") : QStringLiteral("off"),
                                     s.remainDays)
                                .arg(s.historyPath) };
    const QList<AlarmGroup *> groups = alarmGroups(window.groupContainer());
    QTreeWidgetItem *root = window.groupTree()->rootItem();
    if (root->childCount() != groups.size())
        lines.append(QStringLiteral("tree has %1 items").arg(root->childCount()));
    for (int g = 0; g < groups.size(); ++g) {
        lines.append(QStringLiteral("group ") + groups.at(g)->name());
        // The tree may hold fewer items than there are groups, so the index is checked before the
        // cast.
        auto *item = g < root->childCount() ? static_cast<AlarmGroupItem *>(root->child(g)) : nullptr;
        if (!item || item->group() != groups.at(g) || item->text(0) != groups.at(g)->name())
            lines.append(QStringLiteral("tree item %1 does not match").arg(g));
        for (const AlarmMessage *alarm : alarmMessages(groups.at(g))) {
            QString line = QStringLiteral("  %1 %2 [%3] [%4]")
                                   .arg(alarm->kind == AlarmMessage::Switch ? QStringLiteral("switch") : QStringLiteral("analog"),
                                        alarm->key(), alarm->priority, alarm->statusVar);
            if (const auto *digital = qobject_cast<const SwitchAlarmMessage *>(alarm)) {
                line += QStringLiteral(" on[%1|%2|%3] off[%4|%5|%6]")
                                .arg(digital->onEnableVar, digital->onAlarmText, digital->onRestoreText,
                                     digital->offEnableVar, digital->offAlarmText, digital->offRestoreText);
            } else if (const auto *analog = qobject_cast<const AnalogAlarmMessage *>(alarm)) {
                // Parts appear in the order of the enumeration, not in the order in which they
                // were set or read.
                for (int part = 0; part < AnalogAlarmMessage::PartCount; ++part) {
                    const QString values = analog->enableVar[part] + analog->limitVar[part]
                            + analog->alarmText[part] + analog->restoreText[part];
                    // A part with four empty values is left out; a limit alone gives
                    // "LowLow[|plant.min||]".
                    if (!values.isEmpty())
                        line += QStringLiteral(" %1[%2|%3|%4|%5]")
                                        .arg(AnalogAlarmMessage::partElementName(part), analog->enableVar[part],
                                             analog->limitVar[part], analog->alarmText[part],
                                             analog->restoreText[part]);
                }
            }
            lines.append(line);
        }
    }
    return lines;
}

#endif // ALARMDESCRIPTION_H
