/*
 * Lets the user manage the project's logs in a window with a tree on the left and a table of
 * recorded items on the right. The log objects live under m_holder; the tree adds, edits and
 * deletes them, and the table does the same with the items of the current data log. A change of
 * the current tree item reaches the table through slotRecordTreeItemChange() and showLog().
 * Accepted edits go straight into the log objects and mark the project modified, so there is no
 * separate save step in the window. Closing a project replaces the holder and empties both views.
 */
#include "realtimedatarecorddialog.h"

#include "datalogmodel.h"
#include "managersupport.h"
#include "realtimedataconfigdialog.h"
#include "recordsupport.h"
#include "screenfit.h"
#include "tableheadings.h"
#include "treetexts.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

// ---------------------------------------------------------------- RealTimeRecordTree

RealTimeRecordTree::RealTimeRecordTree(RealTimeDataRecordDialog *manager, QWidget *parent)
    : QTreeWidget(parent),
      m_addDatabaseAction(new QAction(tr("Add full database log"), this)),
      m_modifyDatabaseAction(new QAction(tr("Modify"), this)),
      m_addDataAction(new QAction(tr("Add data log"), this)),
      m_modifyDataAction(new QAction(tr("Modify"), this)),
      m_deleteAction(new QAction(tr("Delete"), this)),
      m_rootItem(new QTreeWidgetItem(this)),
      m_menu(new QMenu(this)),
      m_manager(manager),
      m_rtdbManager(QHmiProject::m_rtdbManager)
{
    setHeaderHidden(true);
    m_rootItem->setIcon(0, recordsupport::icon("RealTimeRecord/rtdb_record_window"));
    m_rootItem->setText(0, tr("Realtime data log"));
    connect(m_addDatabaseAction, &QAction::triggered, this, &RealTimeRecordTree::addDatabase);
    connect(m_modifyDatabaseAction, &QAction::triggered, this, &RealTimeRecordTree::modifyDatabase);
    connect(m_addDataAction, &QAction::triggered, this, &RealTimeRecordTree::addData);
    connect(m_modifyDataAction, &QAction::triggered, this, &RealTimeRecordTree::modifyData);
    connect(m_deleteAction, &QAction::triggered, this, &RealTimeRecordTree::deleteItem);
    // The menu is rebuilt each time it is about to show, so its entries fit the item that is
    // current at that moment.
    connect(m_menu, &QMenu::aboutToShow, this, &RealTimeRecordTree::rightMenuAboutToShow);
}

RecordTreeItem *RealTimeRecordTree::currentLogItem() const
{
    QTreeWidgetItem *item = currentItem();
    // The cast relies on every item except the root being a RecordTreeItem. An item of another
    // class added to this tree would break it.
    return item && item != m_rootItem ? static_cast<RecordTreeItem *>(item) : nullptr;
}

void RealTimeRecordTree::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->exec(QCursor::pos());
    event->accept();
}

void RealTimeRecordTree::rightMenuAboutToShow()
{
    // visualItemRect() works in viewport coordinates, so the global cursor position is mapped
    // before fillMenu() compares the two.
    fillMenu(viewport()->mapFromGlobal(QCursor::pos()));
}

void RealTimeRecordTree::fillMenu(const QPoint &viewportPos)
{
    // clear() deletes only actions the menu itself owns. The separators go, while the add, modify
    // and delete actions belong to the tree and can be added again.
    m_menu->clear();
    m_menu->addAction(m_addDatabaseAction);
    m_menu->addAction(m_addDataAction);
    RecordTreeItem *item = currentLogItem();
    // Modify and Delete act on the current item, so they are offered only when the click falls on
    // it. A click on empty space leaves just the two add entries, even while a log is current.
    if (!item || !visualItemRect(item).contains(viewportPos))
        return;
    m_menu->addSeparator();
    m_menu->addAction(item->kind() == RecordTreeItem::DatabaseLog ? m_modifyDatabaseAction : m_modifyDataAction);
    m_menu->addSeparator();
    m_menu->addAction(m_deleteAction);
}

namespace {

// Copies the fields of an accepted dialog into the item's log.
void takeFields(RecordTreeItem *item, const RealTimeLogConfigDialog &dialog)
{
    // The item must hold a log. Both paths here ensure it: createLog() has just set one, and
    // modifyLog() returns early when there is none.
    RealTimeDataLog *log = item->log();
    log->name = dialog.logName();
    log->period = dialog.period();
    log->period_var = dialog.periodVariable();
    log->control_var = dialog.controlVariable();
    log->size = dialog.logSize();
    // The dialog's class decides the source. Only the database dialog has a database name to copy,
    // so `dbname` is left untouched for a data log.
    if (const auto *database = qobject_cast<const RealTimeDatabaseConfigDialog *>(&dialog)) {
        log->dbname = database->databaseName();
        log->source = QStringLiteral("rtdb");
    } else {
        log->source = QStringLiteral("rtdb_data");
    }
    // createLog() labelled the item while the log's name was still empty, and a rename does not
    // reach the tree by itself, so the text is set again.
    item->setText(0, log->name);
}

} // namespace

void RealTimeRecordTree::addDatabase()
{
    RealTimeDatabaseConfigDialog dialog(m_manager, nullptr, m_rtdbManager, this);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    managersupport::markProjectModified();
    // The log is created only after OK, so a cancelled dialog leaves neither an object under the
    // holder nor an item in the tree.
    takeFields(datalog::createLog(m_manager->logHolder(), m_rootItem, RecordTreeItem::DatabaseLog), dialog);
}

void RealTimeRecordTree::addData()
{
    RealTimeDataConfigDialog dialog(m_manager, nullptr, m_rtdbManager, m_manager);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    managersupport::markProjectModified();
    takeFields(datalog::createLog(m_manager->logHolder(), m_rootItem, RecordTreeItem::DataLog), dialog);
}

// Shared by both Modify actions: `Dialog` is the dialog to open and `kind` the kind of item it can
// edit. Both must match, since takeFields() derives the source from the dialog's class; a mismatch
// would turn one kind of log into the other while the item kept its old kind.
template <typename Dialog>
void RealTimeRecordTree::modifyLog(int kind)
{
    RecordTreeItem *item = currentLogItem();
    if (!item)
        return;
    // Choosing Modify marks the project, whatever follows.
    managersupport::markProjectModified();
    if (item->kind() != kind || !item->log())
        return;
    // Passing the existing log fills the fields from it and lets its own name through the
    // duplicate check.
    Dialog dialog(m_manager, item->log(), m_rtdbManager, m_manager);
    if (managersupport::runDialog(&dialog) == QDialog::Accepted)
        takeFields(item, dialog);
}

void RealTimeRecordTree::modifyDatabase()
{
    modifyLog<RealTimeDatabaseConfigDialog>(RecordTreeItem::DatabaseLog);
}

void RealTimeRecordTree::modifyData()
{
    modifyLog<RealTimeDataConfigDialog>(RecordTreeItem::DataLog);
}

void RealTimeRecordTree::deleteItem()
{
    RecordTreeItem *item = currentLogItem();
    if (!item)
        return;
    // The question comes before the project is marked, so answering no leaves the project
    // unmarked.
    if (!managersupport::confirm(this, tr("Realtime Data Log Manager"),
                                 tr("Are you sure to delete current data log?")))
        return;
    managersupport::markProjectModified();
    // Deleting the item deletes its log; the table follows the next current item.
    delete item;
}

// ---------------------------------------------------------------- RealTimeRecordTable

RealTimeRecordTable::RealTimeRecordTable(QWidget *parent)
    : QTableWidget(0, 2, parent),
      m_addAction(new QAction(tr("Add new data record"), this)),
      m_deleteAction(new QAction(tr("Delete"), this)),
      m_modifyAction(new QAction(tr("Modify"), this)),
      m_menu(new QMenu(this)),
      m_rtdbManager(QHmiProject::m_rtdbManager)
{
    setHorizontalHeaderLabels({ tr("Database name"), tr("Data name") });
    toolwindows::keepHeadingsWhole(horizontalHeader());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Sorting must stay off. Rows follow the order of the log's children, and a sorted table could
    // move a row between the two setItem() calls that fill it.
    setSortingEnabled(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_addAction, &QAction::triggered, this, &RealTimeRecordTable::addRecord);
    connect(m_deleteAction, &QAction::triggered, this, &RealTimeRecordTable::deleteRecord);
    connect(m_modifyAction, &QAction::triggered, this, &RealTimeRecordTable::modifyRecord);
    connect(m_menu, &QMenu::aboutToShow, this, &RealTimeRecordTable::rightMenuAboutToShow);
    // A double click takes the same path as the Modify action, which calls getdatabase() itself.
    connect(this, &QTableWidget::cellDoubleClicked, this, &RealTimeRecordTable::getdatabase);
}

// Rebuilds the table from the log's children, one row each: three items give rows 0 to 2 in child
// order. With null the table is left empty and disabled, which is its state when no data log is
// current.
void RealTimeRecordTable::showLog(RealTimeDataLog *log)
{
    clearContents();
    setRowCount(0);
    m_currentLog = log;
    setEnabled(log != nullptr);
    if (!log)
        return;
    const QList<RealTimeLogData *> items = datalog::logData(log);
    setRowCount(items.size());
    for (int row = 0; row < items.size(); ++row) {
        // Both cells point to the same data object, so either can lead back to it; the texts are
        // copies and must be updated along with the object.
        setItem(row, 0, new RealTimeRecordTableItem(items.at(row), items.at(row)->dbname));
        setItem(row, 1, new RealTimeRecordTableItem(items.at(row), items.at(row)->dataname));
    }
}

// Compares the joined text of both cells, so a row with "plant" and "level" matches "plant.level".
// `exceptRow` leaves out the row being edited; -1 matches no row and so checks them all. A missing
// cell counts as empty text.
bool RealTimeRecordTable::holds(const QString &qualifiedName, int exceptRow) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (row == exceptRow)
            continue;
        const QTableWidgetItem *database = item(row, 0);
        const QTableWidgetItem *data = item(row, 1);
        if ((database ? database->text() : QString()) + QLatin1Char('.') + (data ? data->text() : QString())
            == qualifiedName)
            return true;
    }
    return false;
}

void RealTimeRecordTable::showDuplicate()
{
    managersupport::showMessage(this, QMessageBox::Warning, tr("Realtime data log manager"),
                                tr("Log data already exist!"));
}

void RealTimeRecordTable::addRecord()
{
    if (!m_currentLog || !m_rtdbManager)
        return;
    QString name;
    if (!managersupport::pickFromRtdb(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, &name))
        return;
    managersupport::markProjectModified();
    // Nothing picked: the database editor has said so itself.
    if (name.isEmpty())
        return;
    if (holds(name, -1)) {
        showDuplicate();
        return;
    }
    // Making the current log the parent is what adds the item to it; there is no other list to
    // update. The new child comes last, and so does the new row.
    auto *data = new RealTimeLogData(m_currentLog);
    managersupport::splitQualifiedName(name, &data->dbname, &data->dataname);
    const int row = rowCount();
    // The row must exist before setItem() can place cells in it. With three rows, `row` is 3 and
    // the count becomes 4.
    setRowCount(row + 1);
    setItem(row, 0, new RealTimeRecordTableItem(data, data->dbname));
    setItem(row, 1, new RealTimeRecordTableItem(data, data->dataname));
}

void RealTimeRecordTable::modifyRecord()
{
    // Column 1 only satisfies the column test in getdatabase(), which replaces both parts anyway.
    // Without a current row, currentRow() is -1 and the call returns at once.
    getdatabase(currentRow(), 1);
}

void RealTimeRecordTable::getdatabase(int row, int column)
{
    if ((column != 0 && column != 1) || row < 0 || row >= rowCount() || !m_rtdbManager)
        return;
    QString name;
    if (!managersupport::pickFromRtdb(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, &name)
        || name.isEmpty())
        return;
    // The row's own name is left out, so picking the same data again is accepted instead of being
    // reported as a duplicate.
    if (holds(name, row)) {
        showDuplicate();
        return;
    }
    QString database, data;
    managersupport::splitQualifiedName(name, &database, &data);
    // The cast holds because showLog() and addRecord() fill the table with this cell class only.
    auto *cell = static_cast<RealTimeRecordTableItem *>(item(row, 0));
    if (RealTimeLogData *logData = cell ? cell->logData() : nullptr) {
        logData->dbname = database;
        logData->dataname = data;
    }
    item(row, 0)->setText(database);
    item(row, 1)->setText(data);
    // Reached only after a change was made; a cancelled pick, an empty name or a duplicate returns
    // earlier and leaves the project unmarked.
    managersupport::markProjectModified();
}

void RealTimeRecordTable::deleteRecord()
{
    if (!managersupport::confirm(this, tr("Realtime Data Log Manager"),
                                 tr("Are you sure to delete current data?")))
        return;
    const int row = currentRow();
    if (row >= 0) {
        // The data object goes before the row, because removeRow() deletes the cells that lead to
        // it. Deleting the object also takes it out of its log's children, so showLog() will not
        // list it again.
        if (auto *cell = static_cast<RealTimeRecordTableItem *>(item(row, 0)))
            delete cell->logData();
        removeRow(row);
    }
    managersupport::markProjectModified();
}

void RealTimeRecordTable::rightMenuAboutToShow()
{
    m_menu->clear();
    // Adding needs a log to own the new item, so without one the menu gets no entries. Delete and
    // Modify also need a selection.
    if (!m_currentLog)
        return;
    m_menu->addAction(m_addAction);
    if (selectedItems().isEmpty())
        return;
    m_menu->addAction(m_deleteAction);
    m_menu->addAction(m_modifyAction);
}

void RealTimeRecordTable::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->exec(QCursor::pos());
    event->accept();
}

// ---------------------------------------------------------------- RealTimeDataRecordDialog

RealTimeDataRecordDialog::RealTimeDataRecordDialog(QWidget *parent) : QDialog(parent, Qt::Window)
{
    setWindowIcon(recordsupport::icon("RealTimeRecord/rtdb_record_window"));
    setWindowTitle(tr("Real time record manager"));

    auto *layout = new QVBoxLayout(this);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(m_splitter, 1);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_closeButton = new QPushButton(tr("Close"), this);
    buttonRow->addWidget(m_closeButton);
    layout->addLayout(buttonRow);
    connect(m_closeButton, &QPushButton::clicked, this, &RealTimeDataRecordDialog::cancelAccept);

    m_tree = new RealTimeRecordTree(this, m_splitter);
    auto *panel = new QWidget(m_splitter);
    auto *panelLayout = new QVBoxLayout(panel);
    m_table = new RealTimeRecordTable(panel);
    panelLayout->addWidget(m_table);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(panel);
    // The tree at index 0 keeps its width when the window is resized, and the table panel at index
    // 1 takes the extra space.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({ 150, 500 });
    toolwindows::keepTreeTextsWhole(m_tree, m_splitter);
    toolwindows::resizeWithinScreen(this, QSize(700, 500));

    // Owned by the dialog, so logs still present when the window is destroyed go with it.
    m_holder = new QObject(this);
    // Connected only after m_table exists, because the slot uses it on each change.
    connect(m_tree, &QTreeWidget::currentItemChanged, this,
            &RealTimeDataRecordDialog::slotRecordTreeItemChange);
    m_table->showLog(nullptr);
}

RealTimeDataRecordDialog::~RealTimeDataRecordDialog()
{
    // The tree may still report item changes while the children go, after
    // this part of the window is gone.
    disconnect(m_tree, nullptr, this, nullptr);
}

QString RealTimeDataRecordDialog::name()
{
    return QStringLiteral("realtime_manager");
}

// Nothing to prepare: the constructor and closeProject() both leave an empty holder behind.
void RealTimeDataRecordDialog::createNewProject(QHmiProject *) { }

void RealTimeDataRecordDialog::loadProject(QHmiProject *)
{
    read();
}

void RealTimeDataRecordDialog::closeProject(QHmiProject *)
{
    // takeChildren() detaches the items before they are deleted, and each deletes its own log. The
    // root item stays for the next project.
    qDeleteAll(m_tree->rootItem()->takeChildren());
    delete m_holder;
    // A fresh holder is needed at once, since dataLogNames() and the add actions use it without a
    // null check.
    m_holder = new QObject(this);
    // Clears the table explicitly instead of relying on the tree to report a change of current
    // item.
    m_table->showLog(nullptr);
}

int RealTimeDataRecordDialog::show(int)
{
    return managersupport::runDialog(this);
}

QStringList RealTimeDataRecordDialog::dataLogNames()
{
    return datalog::logNames(m_holder);
}

void RealTimeDataRecordDialog::cancelAccept()
{
    // Closing undoes nothing, as each accepted edit is already in the logs.
    reject();
}

void RealTimeDataRecordDialog::slotRecordTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    RealTimeDataLog *log = nullptr;
    // The root, or no current item, leaves `log` null. So does a whole-database log, which has no
    // chosen items to list; the table is then emptied and disabled.
    if (current && current != m_tree->rootItem()) {
        auto *item = static_cast<RecordTreeItem *>(current);
        if (item->kind() == RecordTreeItem::DataLog)
            log = item->log();
    }
    m_table->showLog(log);
}
