/*
 * Shows the read-only system database and the open project's databases as a tree, and edits the
 * project's part through menu actions. Each database or group item points to a data object that
 * lives outside the tree. The tree does not watch the data, so an edit changes the object and the
 * item together and then marks the project modified. The system part is built once, in the
 * constructor; the project's part hangs under a second root, which showUserDatabase rebuilds from
 * the manager's current data.
 */
#include "databasetree.h"

#include "managersupport.h"
#include "rtdbmanager.h"
#include "rtdbmodel.h"
#include "rtdbnamedialogs.h"
#include "rtdbnameindex.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QIcon>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeWidgetItemIterator>

namespace {

DatabaseTree *treeOf(const QTreeWidgetItem *item)
{
    return qobject_cast<DatabaseTree *>(item->treeWidget());
}

} // namespace

// The 0 is the item type, the same for all these items; the code tells them apart with
// dynamic_cast and kind() instead.
RtdbTreeItem::RtdbTreeItem(bool readOnly)
    : QTreeWidgetItem(0), readOnly(readOnly)
{
}

void RtdbTreeItem::populateMenu(QMenu *)
{
}

// Null means that no object stands behind the item; addDatagroup refuses such an item.
QObject *RtdbTreeItem::dataObject() const
{
    return nullptr;
}

int RtdbTreeItem::kind() const
{
    return OtherKind;
}

RtdbTopLevelTreeItem::RtdbTopLevelTreeItem(bool readOnly)
    : RtdbTreeItem(readOnly)
{
    setText(0, readOnly ? QCoreApplication::translate("RtdbTopLevelTreeItem", "System database")
                        : QCoreApplication::translate("RtdbTopLevelTreeItem", "Realtime database"));
    setIcon(0, QIcon(QStringLiteral(":/RtdbManager/rtdb_manager_window")));
}

void RtdbTopLevelTreeItem::populateMenu(QMenu *menu)
{
    if (DatabaseTree *tree = treeOf(this))
        menu->addAction(tree->addDatabaseAction());
}

// The text is a copy of the name, so a rename has to set both, as modifyDatabase does.
// deleteCurrent deletes the database separately from the item.
RtdbDatabaseTreeItem::RtdbDatabaseTreeItem(bool readOnly, RtdbDatabase *database)
    : RtdbTreeItem(readOnly), m_database(database)
{
    setText(0, database->name());
    setIcon(0, QIcon(QStringLiteral(":/RtdbManager/database")));
}

void RtdbDatabaseTreeItem::populateMenu(QMenu *menu)
{
    DatabaseTree *tree = treeOf(this);
    if (!tree)
        return;
    menu->addAction(tree->addDatabaseAction());
    menu->addAction(tree->addDatagroupAction());
    menu->addSeparator();
    menu->addAction(tree->deleteDatabaseAction());
    menu->addAction(tree->modifyDatabaseAction());
}

QObject *RtdbDatabaseTreeItem::dataObject() const
{
    return m_database;
}

RtdbDatabase *RtdbDatabaseTreeItem::database() const
{
    return m_database;
}

RtdbGroupTreeItem::RtdbGroupTreeItem(bool readOnly, RtdbGroup *group)
    : RtdbTreeItem(readOnly), m_group(group)
{
    setText(0, group->name());
    setIcon(0, QIcon(QStringLiteral(":/RtdbManager/datagroup")));
}

void RtdbGroupTreeItem::populateMenu(QMenu *menu)
{
    DatabaseTree *tree = treeOf(this);
    if (!tree)
        return;
    menu->addAction(tree->addDatagroupAction());
    menu->addSeparator();
    menu->addAction(tree->deleteDatagroupAction());
    menu->addSeparator();
    menu->addAction(tree->modifyDatagroupAction());
}

QObject *RtdbGroupTreeItem::dataObject() const
{
    return m_group;
}

RtdbGroup *RtdbGroupTreeItem::group() const
{
    return m_group;
}

DatabaseTree::DatabaseTree(QWidget *parent, RtdbManager *manager)
    : QTreeWidget(parent), m_manager(manager)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Created before loadSystemDatabase, which hangs its items under it. The flag true makes the
    // root read-only; buildItems passes the same flag to the items below.
    m_systemRootItem = new RtdbTopLevelTreeItem(true);
    addTopLevelItem(m_systemRootItem);
    loadSystemDatabase();

    // The tree is the actions' parent, so they survive the clear() in fillMenu, which deletes only
    // actions the menu owns, such as separators. The slots take no argument; connect drops the
    // checked flag of triggered.
    const auto makeAction = [this](const QString &text, void (DatabaseTree::*slot)()) {
        auto *action = new QAction(text, this);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_addDatabaseAction = makeAction(tr("Add new database"), &DatabaseTree::addDatabase);
    m_addDatagroupAction = makeAction(tr("Add new datagroup"), &DatabaseTree::addDatagroup);
    m_deleteDatabaseAction = makeAction(tr("Delete database"), &DatabaseTree::deleteDatabase);
    m_deleteDatagroupAction = makeAction(tr("Delete datagroup"), &DatabaseTree::deleteDatagroup);
    m_modifyDatagroupAction = makeAction(tr("Modify datagroup"), &DatabaseTree::modifyDatagroup);
    m_modifyDatabaseAction = makeAction(tr("Modify database"), &DatabaseTree::modifyDatabase);

    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::aboutToShow, this, &DatabaseTree::rightClickMenuAboutToShow);
}

// Clears first, so there is at most one user root. Position 0 puts it above the system root.
void DatabaseTree::insertUserRootItem()
{
    clearUserDatabase();
    m_userRootItem = new RtdbTopLevelTreeItem(false);
    insertTopLevelItem(0, m_userRootItem);
}

void DatabaseTree::showUserDatabase()
{
    insertUserRootItem();
    if (UserDatabase *database = m_manager->userDatabase())
        buildItems(m_userRootItem, database, false);
    setCurrentItem(m_userRootItem);
}

// Deleting the root takes it out of the tree with its child items. The pointer is then nulled, so
// a second call deletes nothing and addDatabase sees that no root is there.
void DatabaseTree::clearUserDatabase()
{
    delete m_userRootItem;
    m_userRootItem = nullptr;
}

// Climbs through nested groups: from group B in group A in database D it goes B, A, D. A null item
// or a root gives null, because neither cast matches.
RtdbDatabaseTreeItem *DatabaseTree::databaseItemOf(QTreeWidgetItem *item)
{
    while (auto *group = dynamic_cast<RtdbGroupTreeItem *>(item))
        item = group->parent();
    return dynamic_cast<RtdbDatabaseTreeItem *>(item);
}

// Walks the QObject children depth first, so a group inside a group becomes an item inside an
// item, in the order of children(). Children of other classes get no item and are not searched.
void DatabaseTree::buildItems(QTreeWidgetItem *parentItem, const QObject *object, bool readOnly)
{
    for (QObject *child : object->children()) {
        if (auto *database = qobject_cast<RtdbDatabase *>(child))
            buildItems(addDatabaseItem(parentItem, database, readOnly), database, readOnly);
        else if (auto *group = qobject_cast<RtdbGroup *>(child))
            buildItems(addGroupItem(parentItem, group, readOnly), group, readOnly);
    }
}

RtdbDatabaseTreeItem *DatabaseTree::addDatabaseItem(QTreeWidgetItem *parentItem, RtdbDatabase *database,
                                                    bool readOnly)
{
    auto *item = new RtdbDatabaseTreeItem(readOnly, database);
    parentItem->addChild(item);
    return item;
}

RtdbGroupTreeItem *DatabaseTree::addGroupItem(QTreeWidgetItem *parentItem, RtdbGroup *group, bool readOnly)
{
    auto *item = new RtdbGroupTreeItem(readOnly, group);
    parentItem->addChild(item);
    return item;
}

void DatabaseTree::loadSystemDatabase()
{
    SystemDatabase *system = SystemDatabase::instance();
    // The installation's file is read once per process: a second window
    // must not list its databases twice.
    if (system->databases().isEmpty())
        system->load();
    buildItems(m_systemRootItem, system, true);
}

// Filled before exec, because the test for an empty menu has to come first: a read-only item
// offers no actions, and then no menu opens. exec emits aboutToShow, which fills the menu again.
void DatabaseTree::contextMenuEvent(QContextMenuEvent *event)
{
    fillMenu(event->pos());
    if (!m_menu->isEmpty())
        m_menu->exec(QCursor::pos());
}

void DatabaseTree::rightClickMenuAboutToShow()
{
    fillMenu(viewport()->mapFromGlobal(QCursor::pos()));
}

// The position only decides between an empty spot and an item; the actions then come from the
// current item. On an empty spot, adding a database is the one offer.
void DatabaseTree::fillMenu(const QPoint &viewportPos)
{
    m_menu->clear();
    if (!itemAt(viewportPos)) {
        m_menu->addAction(m_addDatabaseAction);
        return;
    }
    RtdbTreeItem *current = currentRtdbItem();
    if (current && !current->readOnly)
        current->populateMenu(m_menu);
}

RtdbTreeItem *DatabaseTree::currentRtdbItem() const
{
    return dynamic_cast<RtdbTreeItem *>(currentItem());
}

// Does nothing without both the project's data and its root item, as the new database needs a
// place in each. The name is tested after the dialog closes, so a duplicate ends the command and
// nothing is created.
void DatabaseTree::addDatabase()
{
    UserDatabase *userDatabase = m_manager->userDatabase();
    if (!userDatabase || !m_userRootItem)
        return;
    NewDatabaseDialog dialog(this, QString(), false);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.databaseName();
    if (m_manager->findDatabase(name, nullptr)) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), tr("Database name already exist!"));
        return;
    }
    auto *database = new RtdbDatabase(userDatabase, name, dialog.isSync());
    setCurrentItem(addDatabaseItem(m_userRootItem, database, false));
    managersupport::markProjectModified();
}

// Works on a database or a group: the new group goes under the current object, so a current group
// gets a subgroup. The name is checked through the enclosing database, not the current group. A
// root has no enclosing database item, which ends the command before the dialog.
void DatabaseTree::addDatagroup()
{
    RtdbTreeItem *current = currentRtdbItem();
    RtdbDatabaseTreeItem *databaseItem = databaseItemOf(current);
    if (!current || current->readOnly || !databaseItem || !databaseItem->database() || !current->dataObject())
        return;
    NewDatagroupDialog dialog(this, QString());
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.datagroupName();
    if (databaseItem->database()->findGroup(name, nullptr)) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), tr("Group name already exist!"));
        return;
    }
    auto *group = new RtdbGroup(current->dataObject(), name);
    setCurrentItem(addGroupItem(current, group, false));
    managersupport::markProjectModified();
}

void DatabaseTree::modifyDatabase()
{
    auto *item = dynamic_cast<RtdbDatabaseTreeItem *>(currentItem());
    RtdbDatabase *database = item && !item->readOnly ? item->database() : nullptr;
    if (!database)
        return;
    NewDatabaseDialog dialog(this, database->name(), database->sync());
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.databaseName();
    if (m_manager->findDatabase(name, database)) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), tr("Database name already exist!"));
        return;
    }
    item->setText(0, name);
    database->setName(name);
    // Invalidated after setName, so that later lookups are not answered from an index built with
    // the old name.
    m_manager->nameIndex()->invalidate();
    database->setSync(dialog.isSync());
    managersupport::markProjectModified();
}

void DatabaseTree::modifyDatagroup()
{
    auto *item = dynamic_cast<RtdbGroupTreeItem *>(currentItem());
    RtdbGroup *group = item && !item->readOnly ? item->group() : nullptr;
    if (!group)
        return;
    NewDatagroupDialog dialog(this, group->name());
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    RtdbDatabaseTreeItem *databaseItem = databaseItemOf(item);
    if (!databaseItem || !databaseItem->database())
        return;
    const QString name = dialog.datagroupName();
    if (databaseItem->database()->findGroup(name, group)) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), tr("Group name already exist!"));
        return;
    }
    item->setText(0, name);
    group->setName(name);
    managersupport::markProjectModified();
}

void DatabaseTree::deleteDatabase()
{
    deleteCurrent(RtdbTreeItem::DatabaseKind, tr("Are you sure to delete current database?"));
}

void DatabaseTree::deleteDatagroup()
{
    deleteCurrent(RtdbTreeItem::GroupKind, tr("Are you sure to delete current group?"));
}

// Both delete actions share this. The kind must match, so "Delete database" does nothing while a
// group is current, and no question is asked about an item that will not be deleted.
void DatabaseTree::deleteCurrent(int kind, const QString &question)
{
    RtdbTreeItem *item = currentRtdbItem();
    if (!item || item->readOnly || item->kind() != kind)
        return;
    if (!managersupport::confirm(this, tr("Rtdb Manager"), question))
        return;
    // Set only around the removal, so that it marks just the change of current item that the
    // removal causes.
    m_deleting = true;
    // The object takes its groups and variables with it; the item its
    // child items. Removing the item makes another one current, which the
    // variable table shows without testing or storing the rows it had.
    delete item->dataObject();
    delete item;
    m_deleting = false;
    managersupport::markProjectModified();
}

void DatabaseTree::setTreeItem(QTreeWidgetItem *item)
{
    // The item arrives through a queued call: it is used only while it is
    // still one of this tree's items.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        // Only addresses are compared and the item is not dereferenced before a match, so one
        // deleted in the meantime is simply not found.
        if (*it == item) {
            setCurrentItem(item);
            return;
        }
    }
}
