/*
 * Shows the project's history records in a tree beside a table of the current record's data, and
 * lets the user add, change and delete them. HistoryDialog owns the record set, makes it when a
 * project is created or loaded and deletes it when the project closes; the tree items merely point
 * at records. A change of the tree's current item drives both the table and the enabled state of
 * the toolbar actions. Edits made in the tree go straight into the record objects, while table
 * rows are stored through checkAndStore() before the window closes. saveProject() writes the set
 * to its file.
 */
#include "historydialog.h"

#include "historymodel.h"
#include "historynodelist.h"
#include "historyrecordconfigdialog.h"
#include "managersupport.h"
#include "recordsupport.h"
#include "screenfit.h"
#include "treetexts.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QVBoxLayout>

// ---------------------------------------------------------------- tree items

void HistoryTreeItem::addContextActions(HistoryRecordTree *, QMenu *) const { }

HistoryTopLevelTreeItem::HistoryTopLevelTreeItem(QTreeWidget *tree) : HistoryTreeItem(tree)
{
    setText(0, HistoryRecordTree::tr("History Record Manager"));
    setIcon(0, recordsupport::icon("History/history_window"));
}

void HistoryTopLevelTreeItem::addContextActions(HistoryRecordTree *tree, QMenu *menu) const
{
    menu->addAction(tree->newAction());
}

// Passing `root` to the base class appends the item below it. The text is a copy of the record's
// name, so a later rename has to set both. `record` must not be null here.
HistoryRecordTreeItem::HistoryRecordTreeItem(QTreeWidgetItem *root, HistoryRecord *record)
    : HistoryTreeItem(root), m_record(record)
{
    setText(0, record->name);
    setIcon(0, recordsupport::icon("History/history_window"));
}

void HistoryRecordTreeItem::addContextActions(HistoryRecordTree *tree, QMenu *menu) const
{
    // These actions belong to the tree and are shared by its items, so the enabled state set in
    // fillMenu() shows here too.
    menu->addAction(tree->newAction());
    menu->addAction(tree->deleteAction());
    menu->addSeparator();
    menu->addAction(tree->modifyAction());
}

// ---------------------------------------------------------------- HistoryRecordTree

HistoryRecordTree::HistoryRecordTree(HistoryDialog *manager, QWidget *parent)
    : QTreeWidget(parent),
      m_manager(manager),
      m_newAction(new QAction(tr("New history record"), this)),
      m_deleteAction(new QAction(tr("Delete history record"), this)),
      m_modifyAction(new QAction(tr("Modify history record"), this)),
      m_menu(new QMenu(this))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHeaderHidden(true);
    m_rootItem = new HistoryTopLevelTreeItem(this);
    connect(m_newAction, &QAction::triggered, this, &HistoryRecordTree::addHistoryRecord);
    connect(m_deleteAction, &QAction::triggered, this, &HistoryRecordTree::deleteHistoryRecord);
    connect(m_modifyAction, &QAction::triggered, this, &HistoryRecordTree::modifyHistoryRecord);
    // The menu is filled each time it is about to appear, so contextMenuEvent() can run it without
    // preparing it.
    connect(m_menu, &QMenu::aboutToShow, this, &HistoryRecordTree::rightMenuAboutToShow);
    // The slot drops the signal's arguments and works on the current item. A double click on the
    // root therefore changes nothing, as currentRecordItem() is null there.
    connect(this, &QTreeWidget::itemDoubleClicked, this, &HistoryRecordTree::modifyHistoryRecord);
}

HistoryRecordTreeItem *HistoryRecordTree::addRecordItem(HistoryRecord *record)
{
    return new HistoryRecordTreeItem(m_rootItem, record);
}

HistoryRecordTreeItem *HistoryRecordTree::currentRecordItem() const
{
    // The unchecked cast relies on the tree holding HistoryTreeItem objects alone. The kind is
    // tested before the second cast, so the root (kind 0) gives null.
    auto *item = static_cast<HistoryTreeItem *>(currentItem());
    return item && item->itemKind() == 1 ? static_cast<HistoryRecordTreeItem *>(item) : nullptr;
}

void HistoryRecordTree::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->exec(QCursor::pos());
    event->accept();
}

void HistoryRecordTree::rightMenuAboutToShow()
{
    // itemAt() in fillMenu() expects viewport coordinates, while the cursor position is global.
    fillMenu(viewport()->mapFromGlobal(QCursor::pos()));
}

void HistoryRecordTree::fillMenu(const QPoint &viewportPos)
{
    // clear() deletes just the actions that the menu itself owns, such as the separator. The three
    // record actions have the tree as parent and survive to be added again.
    m_menu->clear();
    // Without a record set (its file could not be read) nothing can be added.
    m_newAction->setEnabled(m_manager->recordSet() != nullptr);
    auto *current = static_cast<HistoryTreeItem *>(currentItem());
    // The item's own actions appear only with the pointer on the current item, because deleting
    // and modifying act on the current item and not on the one under the pointer.
    if (current && itemAt(viewportPos) == current)
        current->addContextActions(this, m_menu);
    else
        m_menu->addAction(m_newAction);
}

void HistoryRecordTree::addHistoryRecord()
{
    UserHistoryRecord *records = m_manager->recordSet();
    if (!records)
        return;
    HistoryRecordConfigDialog dialog(this, nullptr, m_manager);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    // Being a child of the record set is all that makes the record part of it: records() finds it
    // and writeFile() saves it from then on.
    auto *record = new HistoryRecord(records, dialog.name(), dialog.period(), dialog.pathKeyword(),
                                     dialog.remainDays(), dialog.indexPeriod(), dialog.autoDelete(),
                                     dialog.diskFreeSpace());
    // Making the new item current emits currentItemChanged, which brings the table and the toolbar
    // to the new record.
    setCurrentItem(addRecordItem(record));
    managersupport::markProjectModified();
}

void HistoryRecordTree::modifyHistoryRecord()
{
    // The record is null for the root, and also for an item whose record has been deleted, since
    // the item holds it in a QPointer.
    HistoryRecordTreeItem *item = currentRecordItem();
    HistoryRecord *record = item ? item->historyRecord() : nullptr;
    if (!record)
        return;
    HistoryRecordConfigDialog dialog(this, record, m_manager);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    // The record is changed in place, so its data entries and the tree item stay attached to it.
    // Nothing is touched when the dialog is cancelled.
    item->setText(0, dialog.name());
    record->name = dialog.name();
    record->period = dialog.period();
    record->path = dialog.pathKeyword();
    record->remaindays = dialog.remainDays();
    record->indexperiod = dialog.indexPeriod();
    record->autodelete = dialog.autoDelete();
    record->diskfreespace = dialog.diskFreeSpace();
    managersupport::markProjectModified();
}

void HistoryRecordTree::deleteHistoryRecord()
{
    HistoryRecordTreeItem *item = currentRecordItem();
    if (!item)
        return;
    if (!managersupport::confirm(this, tr("History Record Manager"),
                                 tr("Are you sure to delete current history record?")))
        return;
    // Deleting the current item makes the tree pick another one and emit currentItemChanged. The
    // flag tells the table not to check or store its rows then, as the record they belong to is
    // already gone.
    m_removingRecord = true;
    // This also deletes the record's data entries, which are its children. The item goes second;
    // its QPointer is null in between.
    delete item->historyRecord();
    delete item;
    m_removingRecord = false;
    managersupport::markProjectModified();
}

// The pointer is only compared with the items in the tree and not followed before it is found
// there, so one to a deleted item does no harm. Null is ignored.
void HistoryRecordTree::setTreeItem(QTreeWidgetItem *item)
{
    // The item may have gone since the request was queued.
    if (item == m_rootItem || (item && m_rootItem->indexOfChild(item) >= 0))
        setCurrentItem(item);
}

// ---------------------------------------------------------------- HistoryDialog

HistoryDialog::HistoryDialog(QWidget *parent) : QDialog(parent, Qt::Window)
{
    // The queued connection to setTreeItem() has to keep a copy of its argument until it is
    // delivered, for which Qt needs the pointer type known to its meta-type system.
    qRegisterMetaType<QTreeWidgetItem *>();
    setWindowTitle(tr("History Record Manager"));
    setWindowIcon(recordsupport::icon("History/history_window"));

    m_tree = new HistoryRecordTree(this);
    m_addRecordAction = new QAction(recordsupport::icon("History/add_history_record"), tr("Add history record"), this);
    m_deleteRecordAction = new QAction(recordsupport::icon("History/delete_history_record"), tr("Delete history record"), this);
    m_modifyRecordAction = new QAction(recordsupport::icon("History/modify_history_record"), tr("Modify history record"), this);
    m_addTriggerAction = new QAction(recordsupport::icon("History/add_vartrigger_record"), tr("Add variable trigger record"), this);
    m_addPeriodAction = new QAction(recordsupport::icon("History/add_period_record"), tr("Add timed saving record"), this);
    m_addChangeAction = new QAction(recordsupport::icon("History/add_change_record"), tr("Add data change record"), this);
    m_deleteDataAction = new QAction(recordsupport::icon("History/delete_history_data_record"), tr("Delete data record"), this);

    m_toolBar = new QToolBar(this);
    m_toolBar->addAction(m_addRecordAction);
    m_toolBar->addAction(m_modifyRecordAction);
    m_toolBar->addAction(m_deleteRecordAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_addTriggerAction);
    m_toolBar->addAction(m_addPeriodAction);
    m_toolBar->addAction(m_addChangeAction);
    m_toolBar->addAction(m_deleteDataAction);

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_table = new HistoryNodeList(this);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_table);
    // With stretch factors 0 and 1 the tree keeps its width when the window grows, and the table
    // takes the extra space.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 150, 750 });
    toolwindows::keepTreeTextsWhole(m_tree, m_splitter);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_closeButton = new QPushButton(tr("Close"), this);
    buttonRow->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    // As the layout's menu bar, the toolbar sits at the top edge, outside the layout's margins.
    layout->setMenuBar(m_toolBar);
    layout->addWidget(m_splitter);
    layout->addLayout(buttonRow);
    toolwindows::resizeWithinScreen(this, QSize(980, 650));

    connect(m_addRecordAction, &QAction::triggered, m_tree, &HistoryRecordTree::addHistoryRecord);
    connect(m_modifyRecordAction, &QAction::triggered, m_tree, &HistoryRecordTree::modifyHistoryRecord);
    connect(m_deleteRecordAction, &QAction::triggered, m_tree, &HistoryRecordTree::deleteHistoryRecord);
    connect(m_addTriggerAction, &QAction::triggered, m_table, &HistoryNodeList::addVartriggerRecord);
    connect(m_addPeriodAction, &QAction::triggered, m_table, &HistoryNodeList::addPeriodRecord);
    connect(m_addChangeAction, &QAction::triggered, m_table, &HistoryNodeList::addChangeRecord);
    connect(m_deleteDataAction, &QAction::triggered, m_table, &HistoryNodeList::deleteData);
    connect(m_closeButton, &QPushButton::clicked, this, &HistoryDialog::Dialogclose);
    // Keep this connection ahead of the next one. Slots run in the order they were connected, and
    // updateMenubarAction() asks the table for its shown item and selection, which must already be
    // those of the new current item.
    connect(m_tree, &QTreeWidget::currentItemChanged, m_table, &HistoryNodeList::historyTreeItemChange);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &HistoryDialog::updateMenubarAction);
    // Queued, so that the tree finishes the current change before setTreeItem() moves the current
    // item back.
    connect(m_table, &HistoryNodeList::historyDataCheckInvalid, m_tree, &HistoryRecordTree::setTreeItem,
            Qt::QueuedConnection);
    // This is tied to the selection model the table has now; if the table were given another one,
    // the delete action would no longer follow the selection.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryDialog::updateDeleteDataAction);
    // No item is current yet, so no signal has set the actions. With no record set either, this
    // call disables them all.
    updateMenubarAction(m_tree->rootItem(), nullptr);
}

HistoryDialog::~HistoryDialog()
{
    // The tree may still report item changes while the children go, after
    // this part of the window is gone.
    disconnect(m_tree, nullptr, this, nullptr);
    disconnect(m_tree, nullptr, m_table, nullptr);
}

QString HistoryDialog::name()
{
    return QStringLiteral("historyrecord_manager");
}

// Gives null when no project is open. The path comes from the current project, not from the
// argument of the calling method. No file is read here, and the dialog is the parent of the set.
UserHistoryRecord *HistoryDialog::newRecordSet()
{
    const QHmiProject *project = managersupport::currentProject();
    return project ? new UserHistoryRecord(project->projectPath(), this) : nullptr;
}

void HistoryDialog::createNewProject(QHmiProject *)
{
    m_recordSet = newRecordSet();
}

void HistoryDialog::loadProject(QHmiProject *)
{
    m_recordSet = newRecordSet();
    if (!m_recordSet)
        return;
    // Tree items are made only after the whole file was read, so a failed read leaves none behind.
    if (m_recordSet->readFile()) {
        for (HistoryRecord *record : m_recordSet->records())
            m_tree->addRecordItem(record);
    } else {
        managersupport::showAbout(this, tr("Error"), m_recordSet->errorString());
        // A failed read can leave some records in the set; they are its children and go with it.
        // The null pointer then blocks adding records and makes saveProject() skip the write, so
        // the unreadable file is not replaced by a partial one.
        delete m_recordSet;
        m_recordSet = nullptr;
    }
    // The record set changed without a change of the current item, so the actions are refreshed by
    // hand. With no current item this does nothing, and show() makes the root current later.
    updateMenubarAction(m_tree->currentItem(), nullptr);
}

void HistoryDialog::saveProject(QHmiProject *)
{
    if (m_recordSet && !m_recordSet->writeFile())
        managersupport::showWriteFailure(this, QMessageBox::NoIcon, tr("Error"), m_recordSet->errorString());
}

void HistoryDialog::closeProject(QHmiProject *)
{
    m_table->clearTable();
    // Removing items can change the current item several times; the flag keeps the table from
    // checking or storing rows on the way. The record set is deleted last, after the items that
    // point into it.
    m_tree->setRemovingRecord(true);
    // Deleting a child takes it out of its parent, so child 0 is the next one each time. The root
    // itself stays.
    while (m_tree->rootItem()->childCount() > 0)
        delete m_tree->rootItem()->child(0);
    m_tree->setRemovingRecord(false);
    delete m_recordSet;
    m_recordSet = nullptr;
    updateMenubarAction(m_tree->currentItem(), nullptr);
}

int HistoryDialog::show(int)
{
    // On a first showing nothing is current. Choosing the root emits currentItemChanged, which
    // sets up the table and the actions.
    if (!m_tree->currentItem())
        m_tree->setCurrentItem(m_tree->rootItem());
    m_tree->setFocus();
    return managersupport::runDialog(this);
}

QStringList HistoryDialog::recordNames()
{
    QStringList names;
    if (m_recordSet) {
        for (const HistoryRecord *record : m_recordSet->records())
            names.append(record->name);
    }
    return names;
}

QStringList HistoryDialog::recordDataList(QString recordName)
{
    QStringList list;
    const HistoryRecord *record = m_recordSet ? m_recordSet->findRecord(recordName) : nullptr;
    if (record) {
        // An entry with key "a" and description "b" is listed as "a(b)". An unknown record name
        // gives an empty list.
        for (const HistoryData *entry : record->entries())
            list.append(entry->key() + QLatin1Char('(') + entry->description + QLatin1Char(')'));
    }
    return list;
}

bool HistoryDialog::checkAndStore()
{
    int row = 0;
    int column = 0;
    QString message;
    // Only entries the user changed hold the user. Entries as they were
    // read (a file the designer did not write) that fail are told, and when
    // nothing was changed they stay as they are.
    if (!m_table->checkEditedRows(row, column, message))
        return false;
    const bool asStored = m_table->rowsAsStored();
    // The check stands first so that it runs, and faults are told, even when rows were changed.
    // Its failure does not keep the window open: unchanged rows are left alone, and otherwise all
    // rows are stored.
    if (!m_table->checkHistoryData(row, column, message) && asStored)
        return true;
    m_table->storeHistoryData();
    return true;
}

void HistoryDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject at once on Escape, without passing through closeEvent(), so the check
    // has to run here. The event is accepted even when the check fails, or the base class would
    // close the window after all.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (checkAndStore())
            reject();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void HistoryDialog::closeEvent(QCloseEvent *event)
{
    // Ignoring the event keeps the window open on the faulty row. After a passed check the base
    // class rejects the dialog, which does not check again.
    if (!checkAndStore()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void HistoryDialog::Dialogclose()
{
    // reject() rather than close(), which would send a close event and run the check a second
    // time.
    if (checkAndStore())
        reject();
}

void HistoryDialog::updateMenubarAction(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    const auto *item = static_cast<HistoryTreeItem *>(current);
    // With no current item the actions keep their state, as they do for an item of any other kind
    // than 0 and 1.
    if (!item)
        return;
    const bool haveRecords = m_recordSet != nullptr;
    if (item->itemKind() == 1) {
        for (QAction *action : { m_deleteRecordAction, m_modifyRecordAction, m_addTriggerAction,
                                 m_addPeriodAction, m_addChangeAction })
            action->setEnabled(true);
        m_addRecordAction->setEnabled(haveRecords);
        updateDeleteDataAction();
    } else if (item->itemKind() == 0) {
        m_addRecordAction->setEnabled(haveRecords);
        for (QAction *action : { m_deleteRecordAction, m_modifyRecordAction, m_addTriggerAction,
                                 m_addPeriodAction, m_addChangeAction, m_deleteDataAction })
            action->setEnabled(false);
    }
}

void HistoryDialog::updateDeleteDataAction()
{
    const HistoryTreeItem *shown = m_table->shownItem();
    // The item the table shows counts here, not the tree's current one. selectedRows() lists rows
    // selected in all their columns, so a partly selected row does not enable the action.
    m_deleteDataAction->setEnabled(shown && shown->itemKind() == 1
                                   && !m_table->selectionModel()->selectedRows().isEmpty());
}
