#ifndef REALTIMEDATARECORDDIALOG_H
#define REALTIMEDATARECORDDIALOG_H

#include "qhmiproject.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTreeWidget>

class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class QXmlStreamReader;
class RealTimeDataLog;
class RealTimeDataRecordDialog;
class RecordTreeItem;

// The tree of data logs under one root item, with the log commands of its
// context menu.
class RealTimeRecordTree : public QTreeWidget
{
    Q_OBJECT
public:
    RealTimeRecordTree(RealTimeDataRecordDialog *manager, QWidget *parent);

    QTreeWidgetItem *rootItem() const { return m_rootItem; }
    QMenu *contextMenu() const { return m_menu; }
    // Fills the context menu as for the mouse pointer at `viewportPos`.
    void fillMenu(const QPoint &viewportPos);

public slots:
    void addDatabase();
    void modifyDatabase();
    void addData();
    void modifyData();
    void deleteItem();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void rightMenuAboutToShow();

private:
    RecordTreeItem *currentLogItem() const;
    template <typename Dialog>
    void modifyLog(int kind);

    QAction *m_addDatabaseAction;
    QAction *m_modifyDatabaseAction;
    QAction *m_addDataAction;
    QAction *m_modifyDataAction;
    QAction *m_deleteAction;
    QTreeWidgetItem *m_rootItem;
    QMenu *m_menu;
    RealTimeDataRecordDialog *m_manager;
    QHmiRtdbManager *m_rtdbManager;
};

// The data items of the current data log, database and data name per row.
class RealTimeRecordTable : public QTableWidget
{
    Q_OBJECT
public:
    explicit RealTimeRecordTable(QWidget *parent);

    RealTimeDataLog *currentLog() const { return m_currentLog; }
    QMenu *contextMenu() const { return m_menu; }
    // Empties the table and shows the data items of `log` (none: empty and
    // disabled).
    void showLog(RealTimeDataLog *log);

public slots:
    void addRecord();
    void deleteRecord();
    void modifyRecord();
    void getdatabase(int row, int column);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void rightMenuAboutToShow();

private:
    // A row other than `exceptRow` that holds `qualifiedName`.
    bool holds(const QString &qualifiedName, int exceptRow) const;
    void showDuplicate();

    QPointer<RealTimeDataLog> m_currentLog;
    QAction *m_addAction;
    QAction *m_deleteAction;
    QAction *m_modifyAction;
    QMenu *m_menu;
    QHmiRtdbManager *m_rtdbManager;
};

// The real-time data-log manager ("realtime_manager"): the project's logs in
// a tree, the data items of the current data log in a table. It owns the
// log set and keeps it in "datalog.xml".
class RealTimeDataRecordDialog : public QDialog, public QHmiRealDataRecordManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager QHmiRealDataRecordManager)
public:
    explicit RealTimeDataRecordDialog(QWidget *parent = nullptr);
    ~RealTimeDataRecordDialog() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    int show(int mode) override;
    QStringList dataLogNames() override;

    // The parent of every log; replaced by closeProject().
    QObject *logHolder() const { return m_holder; }
    RealTimeRecordTree *recordTree() const { return m_tree; }
    RealTimeRecordTable *recordTable() const { return m_table; }

public slots:
    // Adds the logs of "datalog.xml" to the log set.
    void read();
    void cancelAccept();
    void slotRecordTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);

private:

    QPushButton *m_closeButton;
    QSplitter *m_splitter;
    RealTimeRecordTable *m_table;
    RealTimeRecordTree *m_tree;
    QObject *m_holder;
};

#endif // REALTIMEDATARECORDDIALOG_H
