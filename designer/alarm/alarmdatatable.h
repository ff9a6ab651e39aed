#ifndef ALARMDATATABLE_H
#define ALARMDATATABLE_H

#include "alarmmodel.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTableWidget>

class QAction;
class QMenu;

// A cell of the alarm table; the four cells of a row point to the same
// alarm, which they never own.
class AlarmItem : public QTableWidgetItem
{
public:
    AlarmItem(AlarmMessage *alarm, const QString &text);
    ~AlarmItem() override;

    AlarmMessage *alarm() const { return m_alarm; }

private:
    QPointer<AlarmMessage> m_alarm;
};

// The alarms of the current alarm group, one row per alarm: database, data,
// priority and status variable. Alarms are added, modified and deleted
// through the switch and analog alarm dialogs; within one group no two
// alarms watch the same "database.data".
class AlarmDataTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit AlarmDataTable(QWidget *parent);

    AlarmGroup *currentGroup() const { return m_currentGroup; }
    // Empties the table and shows the alarms of `group`; without a group the
    // table stays empty and disabled. Showing marks nothing modified.
    void showGroup(AlarmGroup *group);

    QMenu *alarmMenu() const { return m_menu; }

public slots:
    void addSwitchAlarm();
    void addAnalogAlarm();
    void modifyAlarm();
    void modifyAlarm(const QModelIndex &index);
    void deleteAlarm();
    void rightMenuAboutToShow();
    void setvalue(QTableWidgetItem *item);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The row whose key equals `key`, leaving out `exceptRow`; -1 when none.
    int rowWithKey(const QString &key, int exceptRow) const;
    void placeRow(int row, AlarmMessage *alarm);
    void showDuplicate();
    template <typename Dialog, typename Message>
    void addAlarm();
    template <typename Dialog, typename Message>
    bool modifyWith(Message *alarm, int row);

    QMenu *m_menu;
    QAction *m_addSwitchAction;
    QAction *m_addAnalogAction;
    QAction *m_modifyAction;
    QAction *m_deleteAction;
    QPointer<AlarmGroup> m_currentGroup;
};

#endif // ALARMDATATABLE_H
