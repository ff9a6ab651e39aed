#ifndef DATABASETREE_H
#define DATABASETREE_H

#include <QtCore/QPointer>
#include <QtWidgets/QTreeWidget>

class QAction;
class QMenu;
class RtdbDatabase;
class RtdbGroup;
class RtdbManager;

// An item of the database tree. Items of the system branch are read-only.
// An item points to its model object but never owns it; the pointer reads
// null once the object is gone.
class RtdbTreeItem : public QTreeWidgetItem
{
public:
    enum Kind { TopLevelKind = 0, DatabaseKind = 1, GroupKind = 2, OtherKind = 3 };

    explicit RtdbTreeItem(bool readOnly);

    // Adds the item's actions (the tree's own) to the tree's context menu.
    virtual void populateMenu(QMenu *menu);
    virtual QObject *dataObject() const;
    virtual int kind() const;

    bool readOnly;
};

// "Realtime database" (the project's databases) or "System database".
class RtdbTopLevelTreeItem : public RtdbTreeItem
{
public:
    explicit RtdbTopLevelTreeItem(bool readOnly);

    void populateMenu(QMenu *menu) override;
    int kind() const override { return TopLevelKind; }
};

class RtdbDatabaseTreeItem : public RtdbTreeItem
{
public:
    RtdbDatabaseTreeItem(bool readOnly, RtdbDatabase *database);

    void populateMenu(QMenu *menu) override;
    QObject *dataObject() const override;
    int kind() const override { return DatabaseKind; }

    RtdbDatabase *database() const;

private:
    QPointer<RtdbDatabase> m_database;
};

class RtdbGroupTreeItem : public RtdbTreeItem
{
public:
    RtdbGroupTreeItem(bool readOnly, RtdbGroup *group);

    void populateMenu(QMenu *menu) override;
    QObject *dataObject() const override;
    int kind() const override { return GroupKind; }

    RtdbGroup *group() const;

private:
    QPointer<RtdbGroup> m_group;
};

// The left pane of the real-time database manager: the project's databases
// and groups under "Realtime database" (while a project database is shown)
// and the installation's under "System database". Variables are shown by
// the variable table. Adding, renaming and deleting keeps database names
// unique over the project and the system, and group names unique within a
// database; every change marks the project modified.
class DatabaseTree : public QTreeWidget
{
    Q_OBJECT
public:
    DatabaseTree(QWidget *parent, RtdbManager *manager);

    RtdbTopLevelTreeItem *userRootItem() const { return m_userRootItem; }
    RtdbTopLevelTreeItem *systemRootItem() const { return m_systemRootItem; }
    // Set while a delete removes an item: the variable table then neither
    // tests nor stores the rows of the item going away.
    bool deleting() const { return m_deleting; }

    QMenu *contextMenu() const { return m_menu; }
    QAction *addDatabaseAction() const { return m_addDatabaseAction; }
    QAction *addDatagroupAction() const { return m_addDatagroupAction; }
    QAction *deleteDatabaseAction() const { return m_deleteDatabaseAction; }
    QAction *deleteDatagroupAction() const { return m_deleteDatagroupAction; }
    QAction *modifyDatabaseAction() const { return m_modifyDatabaseAction; }
    QAction *modifyDatagroupAction() const { return m_modifyDatagroupAction; }

    // A childless project item at position 0, not made current.
    void insertUserRootItem();
    // A new project item with the project's databases, made current.
    void showUserDatabase();
    void clearUserDatabase();

    // The item itself for a database item, the database item above a group
    // item, else null.
    static RtdbDatabaseTreeItem *databaseItemOf(QTreeWidgetItem *item);

    void buildItems(QTreeWidgetItem *parentItem, const QObject *object, bool readOnly);
    RtdbDatabaseTreeItem *addDatabaseItem(QTreeWidgetItem *parentItem, RtdbDatabase *database, bool readOnly);
    RtdbGroupTreeItem *addGroupItem(QTreeWidgetItem *parentItem, RtdbGroup *group, bool readOnly);
    void loadSystemDatabase();

    // Fills the context menu for a click at `viewportPos`.
    void fillMenu(const QPoint &viewportPos);

public slots:
    void rightClickMenuAboutToShow();
    void addDatabase();
    void addDatagroup();
    void deleteDatabase();
    void deleteDatagroup();
    void modifyDatabase();
    void modifyDatagroup();
    void setTreeItem(QTreeWidgetItem *item);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    RtdbTreeItem *currentRtdbItem() const;
    // Deletes the current item of `kind` with its model object after the
    // question `question`.
    void deleteCurrent(int kind, const QString &question);

    QAction *m_addDatabaseAction;
    QAction *m_addDatagroupAction;
    QAction *m_deleteDatabaseAction;
    QAction *m_deleteDatagroupAction;
    QAction *m_modifyDatabaseAction;
    QAction *m_modifyDatagroupAction;
    QMenu *m_menu;
    RtdbManager *m_manager;
    RtdbTopLevelTreeItem *m_userRootItem = nullptr;
    RtdbTopLevelTreeItem *m_systemRootItem = nullptr;
    bool m_deleting = false;
};

#endif // DATABASETREE_H
