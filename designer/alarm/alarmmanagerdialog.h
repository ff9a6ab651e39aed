#ifndef ALARMMANAGERDIALOG_H
#define ALARMMANAGERDIALOG_H

#include "alarmmodel.h"
#include "qhmiproject.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidget>

class AlarmDataTable;
class AlarmManagerDialog;
class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class QXmlStreamReader;
class QXmlStreamWriter;

// The tree item of one alarm group; it points to its group but never owns it.
class AlarmGroupItem : public QTreeWidgetItem
{
public:
    explicit AlarmGroupItem(QTreeWidgetItem *parent, AlarmGroup *group = nullptr);
    ~AlarmGroupItem() override;

    AlarmGroup *group() const { return m_group; }
    void setGroup(AlarmGroup *group) { m_group = group; }

private:
    QPointer<AlarmGroup> m_group;
};

// The tree of alarm groups under one root item, with the group actions of
// its context menu. It holds the alarm-wide settings.
class AlarmGroupTree : public QTreeWidget
{
    Q_OBJECT
public:
    AlarmGroupTree(QWidget *parent, AlarmManagerDialog *manager);

    QTreeWidgetItem *rootItem() const { return m_rootItem; }
    QMenu *groupMenu() const { return m_menu; }

    AlarmSettings settings;

    // Appends a group item under the root for `group`.
    AlarmGroupItem *addGroupItem(AlarmGroup *group);
    // Fills the context menu for the item at `viewportPos` (viewport
    // coordinates): the menu's contents when it opens there.
    void fillMenu(const QPoint &viewportPos);

public slots:
    void addAlarmGroup();
    void modifyAlarmGroup();
    void deleteAlarmGroup();
    void configAlarm();
    void rightMenuAboutToShow();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    AlarmGroupItem *currentGroupItem() const;

    QTreeWidgetItem *m_rootItem;
    QMenu *m_menu;
    QAction *m_addAction;
    QAction *m_modifyAction;
    QAction *m_deleteAction;
    QAction *m_configAction;
    AlarmManagerDialog *m_manager;
};

// The alarm manager ("alarm_manager"): the group tree on the left, the
// alarms of the current group on the right. It owns the project's alarm
// model and keeps it in "alarm.xml" in the project directory.
class AlarmManagerDialog : public QDialog, public QHmiAlarmManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager QHmiAlarmManager)
public:
    explicit AlarmManagerDialog(QWidget *parent = nullptr);
    ~AlarmManagerDialog() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    int show(int mode) override;
    QStringList alarmGroupNames() override;

    AlarmGroupTree *groupTree() const { return m_tree; }
    AlarmDataTable *dataTable() const { return m_table; }
    // The parent of every alarm group; replaced by closeProject().
    QObject *groupContainer() const { return m_groupContainer; }

public slots:
    // Reads "alarm.xml" into the model, the settings and the tree, adding to
    // what is there.
    void read();
    void slotAlarmGrpTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);

private:
    void writeAlarmGroup(QXmlStreamWriter &writer, const AlarmGroup *group) const;
    void writeAlarmData(QXmlStreamWriter &writer, const AlarmGroup *group) const;

    AlarmGroupTree *m_tree;
    AlarmDataTable *m_table;
    QObject *m_groupContainer;
    QSplitter *m_splitter;
    QPushButton *m_closeButton;
};

#endif // ALARMMANAGERDIALOG_H
