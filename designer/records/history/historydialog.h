#ifndef HISTORYDIALOG_H
#define HISTORYDIALOG_H

#include "qhmiproject.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QTreeWidget>

class HistoryDialog;
class HistoryNodeList;
class HistoryRecord;
class HistoryRecordTree;
class QAction;
class QMenu;
class QPushButton;
class QSplitter;
class QToolBar;
class UserHistoryRecord;

// An item of the record tree: the root (kind 0) or a record (kind 1).
class HistoryTreeItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // Adds the item's actions to the tree's context menu.
    virtual void addContextActions(HistoryRecordTree *tree, QMenu *menu) const;
    virtual HistoryRecord *historyRecord() const { return nullptr; }
    virtual int itemKind() const { return 2; }
};

class HistoryTopLevelTreeItem : public HistoryTreeItem
{
public:
    explicit HistoryTopLevelTreeItem(QTreeWidget *tree);

    void addContextActions(HistoryRecordTree *tree, QMenu *menu) const override;
    int itemKind() const override { return 0; }
};

// The item of one record; it never owns the record.
class HistoryRecordTreeItem : public HistoryTreeItem
{
public:
    HistoryRecordTreeItem(QTreeWidgetItem *root, HistoryRecord *record);

    void addContextActions(HistoryRecordTree *tree, QMenu *menu) const override;
    HistoryRecord *historyRecord() const override { return m_record; }
    int itemKind() const override { return 1; }

private:
    QPointer<HistoryRecord> m_record;
};

class HistoryRecordTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit HistoryRecordTree(HistoryDialog *manager, QWidget *parent = nullptr);

    HistoryTopLevelTreeItem *rootItem() const { return m_rootItem; }
    QMenu *contextMenu() const { return m_menu; }
    QAction *newAction() const { return m_newAction; }
    QAction *deleteAction() const { return m_deleteAction; }
    QAction *modifyAction() const { return m_modifyAction; }

    // Set while record items are taken out of the tree: the table then
    // follows the current item without checking or storing its rows.
    bool removingRecord() const { return m_removingRecord; }
    void setRemovingRecord(bool removing) { m_removingRecord = removing; }

    HistoryRecordTreeItem *addRecordItem(HistoryRecord *record);
    // Fills the context menu as for the mouse pointer at `viewportPos`.
    void fillMenu(const QPoint &viewportPos);

public slots:
    void addHistoryRecord();
    void deleteHistoryRecord();
    void modifyHistoryRecord();
    void rightMenuAboutToShow();
    // Makes `item` current again, if it is still an item of the tree.
    void setTreeItem(QTreeWidgetItem *item);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    HistoryRecordTreeItem *currentRecordItem() const;

    HistoryDialog *m_manager;
    QAction *m_newAction;
    QAction *m_deleteAction;
    QAction *m_modifyAction;
    QMenu *m_menu;
    HistoryTopLevelTreeItem *m_rootItem;
    bool m_removingRecord = false;
};

// The history record manager ("historyrecord_manager"): the records of the
// project in a tree, the data of the current record in a table. It owns the
// project's record set and keeps it in "history.xml".
class HistoryDialog : public QDialog, public QHmiHisDataRecordManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager QHmiHisDataRecordManager)
public:
    explicit HistoryDialog(QWidget *parent = nullptr);
    ~HistoryDialog() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    int show(int mode) override;
    QStringList recordNames() override;
    QStringList recordDataList(QString recordName) override;

    // Null while no project is open and after a failed read.
    UserHistoryRecord *recordSet() const { return m_recordSet; }
    HistoryRecordTree *recordTree() const { return m_tree; }
    HistoryNodeList *dataTable() const { return m_table; }
    QToolBar *toolBar() const { return m_toolBar; }

    // Checks the table and stores it into its record; false (the table
    // pointing at the fault) when the check fails on rows the user changed.
    bool checkAndStore();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void updateMenubarAction(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    // "Delete data record" is enabled while the table shows a record and
    // rows of it are selected.
    void updateDeleteDataAction();
    void Dialogclose();

private:
    UserHistoryRecord *newRecordSet();

    HistoryRecordTree *m_tree;
    QAction *m_addRecordAction;
    QAction *m_deleteRecordAction;
    QAction *m_modifyRecordAction;
    QAction *m_addTriggerAction;
    QAction *m_addPeriodAction;
    QAction *m_addChangeAction;
    QAction *m_deleteDataAction;
    QToolBar *m_toolBar;
    QSplitter *m_splitter;
    HistoryNodeList *m_table;
    QPushButton *m_closeButton;
    UserHistoryRecord *m_recordSet = nullptr;
};

#endif // HISTORYDIALOG_H
