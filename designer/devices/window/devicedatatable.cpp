/*
 * Shows the data bindings of the device selected in the tree as rows of text and writes them back
 * to the model when the selection moves on. A selection change checks, stores, clears and fills in
 * that order, and a failed check leaves the old rows in place. In between, edits, deletions,
 * batches and grouping touch only the cells; the device's DeviceData children are replaced in
 * storeCurrentDevice. Checks and grouping work on temporary DeviceData objects built from the
 * cells. m_currentTreeItem decides which device the rows belong to, and m_writing separates the
 * table's own writes from the user's.
 */
#include "devicedatatable.h"

#include "autogroupdialog.h"
#include "deviceautogroup.h"
#include "devicedatacheck.h"
#include "devicedatadelegates.h"
#include "devicedialog.h"
#include "devicemodel.h"
#include "devicesupport.h"
#include "devicetree.h"
#include "devicetreeitems.h"
#include "managersupport.h"
#include "newdevicedatas.h"
#include "qhmiproject.h"
#include "rowsource.h"
#include "systemdeviceinfo.h"
#include "tableheadings.h"
#include "ui_newdivicedatas.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QSet>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

// Counts the writes of the table itself while it lives.
class WriteGuard
{
public:
    explicit WriteGuard(int &counter)
        : m_counter(counter)
    {
        // A counter rather than a flag, because guards nest: autoGroupData holds one while
        // writeRow takes another, so the count goes 1, 2, 1 and reaches 0 only when the outer
        // guard ends.
        ++m_counter;
    }
    ~WriteGuard() { --m_counter; }

private:
    // A reference to the table's member, so the guard must not outlive the table.
    int &m_counter;
};

} // namespace

DeviceDataTable::DeviceDataTable(QWidget *parent, DeviceDialog *owner)
    : QTableWidget(parent)
    , m_owner(owner)
{
    setRowCount(0);
    setColumnCount(7);
    // The order of the headings must match the column constants, by which the cells are read and
    // written.
    setHorizontalHeaderLabels({ tr("Data Type"), tr("Data Address"), tr("Data Group"), tr("Realtime Data Name"),
                                tr("Status Variable Name"), tr("Access Mode"), tr("Enable") });
    setColumnWidth(DataNameColumn, 100);
    setColumnWidth(StatusColumn, 100);
    setColumnWidth(ModeColumn, 150);
    // Wider where a heading needs more than those widths.
    toolwindows::keepHeadingsWhole(horizontalHeader());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);

    m_newAction = new QAction(tr("New data"), this);
    m_deleteAction = new QAction(tr("Delete data"), this);
    m_batchAction = new QAction(tr("Batch data"), this);
    m_autoGroupAction = new QAction(tr("Auto group"), this);
    connect(m_newAction, &QAction::triggered, this, &DeviceDataTable::addData);
    connect(m_deleteAction, &QAction::triggered, this, &DeviceDataTable::deleteData);
    connect(m_batchAction, &QAction::triggered, this, &DeviceDataTable::batchAddData);
    connect(m_autoGroupAction, &QAction::triggered, this, &DeviceDataTable::autoGroupData);
    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::aboutToShow, this, &DeviceDataTable::rightMenuAboutToShow);

    // The view does not take ownership of column delegates, so they are parented to the table. The
    // address and group columns get none here and keep the default text editor.
    setItemDelegateForColumn(TypeColumn, new DeviceDataTypeComboBoxDelegate(this));
    setItemDelegateForColumn(DataNameColumn, new DeviceVariableSelectDelegate(this));
    setItemDelegateForColumn(StatusColumn, new DeviceVariableSelectDelegate(this));
    setItemDelegateForColumn(ModeColumn, new DeviceAccessModeComboBoxDelegate(this));
    setItemDelegateForColumn(EnableColumn, new DeviceEnableCheckBoxDelegate(this));

    connect(this, &QTableWidget::itemChanged, this, &DeviceDataTable::tableContentChanged);
    connect(this, &QTableWidget::cellDoubleClicked, this, &DeviceDataTable::setItemTextByRtdbSelectDialog);
}

DeviceDataTable::~DeviceDataTable() = default;

// The translated word is itself the cell's value: rowsToDeviceData, rowAsRead and the check box
// delegate compare against it, so every writer of the enable column has to use this function or
// disableText.
QString DeviceDataTable::enableText()
{
    return tr("enable");
}

QString DeviceDataTable::disableText()
{
    return tr("disable");
}

// A cell that never got an item reads as empty, so callers need no null test.
QString DeviceDataTable::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

// Resolves the shown tree item to its device and the link above it. Both results are set to null
// first and filled only together, so on false neither may be used; that is the case for no
// selection and for an item that is not a device.
bool DeviceDataTable::currentLinkAndDevice(DeviceLink **link, DeviceObject **device) const
{
    *link = nullptr;
    *device = nullptr;
    auto *item = dynamic_cast<DeviceTreeItem *>(static_cast<QTreeWidgetItem *>(m_currentTreeItem));
    DeviceObject *shown = item ? item->device() : nullptr;
    AbstractDeviceTreeItem *linkItem = item ? item->linkItem() : nullptr;
    DeviceLink *owner = linkItem ? qobject_cast<DeviceLink *>(linkItem->modelObject()) : nullptr;
    if (!shown || !owner)
        return false;
    *link = owner;
    *device = shown;
    return true;
}

void DeviceDataTable::writeRow(int row, const QString &type, const QString &group, const QString &address,
                               const QString &dataName, const QString &statusVar, const QString &mode, bool enable)
{
    // setItem raises itemChanged for each cell; the guard keeps tableContentChanged from taking
    // these for user edits. Callers that act for the user must mark the project themselves.
    const WriteGuard guard(m_writing);
    setItem(row, TypeColumn, new QTableWidgetItem(type));
    setItem(row, GroupColumn, new QTableWidgetItem(group));
    setItem(row, AddressColumn, new QTableWidgetItem(address));
    setItem(row, DataNameColumn, new QTableWidgetItem(dataName));
    setItem(row, StatusColumn, new QTableWidgetItem(statusVar));
    setItem(row, ModeColumn, new QTableWidgetItem(mode));
    setItem(row, EnableColumn, new QTableWidgetItem(enable ? enableText() : disableText()));
}

void DeviceDataTable::setRow(int row, const QString &type, const QString &group, const QString &address,
                             const QString &dataName, const QString &statusVar, const QString &mode, bool enable)
{
    writeRow(row, type, group, address, dataName, statusVar, mode, enable);
    // Moves the current cell with each write, which is why the loops over many rows call writeRow
    // and set the current cell once at the end.
    setCurrentCell(row, 0);
}

void DeviceDataTable::appendRow(const QString &type, const QString &group, const QString &address,
                                const QString &dataName, const QString &statusVar, const QString &mode,
                                bool enable)
{
    const int row = rowCount();
    setRowCount(row + 1);
    setRow(row, type, group, address, dataName, statusVar, mode, enable);
}

// Builds one parentless record per row, in row order, so that index n in the list is row n of the
// table. The caller owns the records and must delete them.
QList<DeviceData *> DeviceDataTable::rowsToDeviceData() const
{
    QList<DeviceData *> items;
    for (int row = 0; row < rowCount(); ++row) {
        auto *data = new DeviceData;
        data->type = cellText(row, TypeColumn);
        data->group = cellText(row, GroupColumn);
        data->address = cellText(row, AddressColumn);
        data->dataName = cellText(row, DataNameColumn);
        data->statusVar = cellText(row, StatusColumn);
        data->mode.setByDisplay(cellText(row, ModeColumn));
        // Any text but the enable word, an empty cell included, counts as disabled.
        data->enable = cellText(row, EnableColumn) == enableText();
        items.append(data);
    }
    return items;
}

void DeviceDataTable::fillFromTreeItem(QTreeWidgetItem *treeItem)
{
    // The cast also yields null for a null item, so clearing the selection and selecting something
    // other than a device both end here with the table left empty.
    auto *item = dynamic_cast<DeviceTreeItem *>(treeItem);
    DeviceObject *device = item ? item->device() : nullptr;
    if (!device)
        return;
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    const QList<DeviceData *> data = managersupport::childrenOfClass<DeviceData>(device);
    setRowCount(data.size());
    int row = 0;
    for (const DeviceData *entry : data)
        writeRow(row++, entry->type, entry->group, entry->address, entry->dataName, entry->statusVar,
                 entry->mode.displayText(), entry->enable);
    // At this point row n shows the device's child n. rowAsRead later asks for a row's source
    // record, so this belongs after the fill and before any edit.
    managersupport::setRowsInStoredOrder(this);
    // The last row written is the current one, as if each had been entered.
    if (row > 0)
        setCurrentCell(row - 1, 0);
}

bool DeviceDataTable::checkRows(const DeviceLink &link, const DeviceObject &device, QList<DeviceData *> *items,
                                bool groupOptional)
{
    DeviceDataCheck check(device.driver, items, link.typeKeyword());
    if (check.check(groupOptional))
        return true;
    managersupport::showAbout(this, tr("Error"), check.message());
    // The list was built in row order, so the check's row number can be used directly as a table
    // row.
    setCurrentCell(check.errorRow(), 0);
    return false;
}

// Returns the stored record a row came from if all seven cells still show its values, otherwise
// null. A row without a source record, or with a single changed cell, thus counts as edited. The
// pointer belongs to the device and is valid only until storeCurrentDevice deletes the stored
// records.
const DeviceData *DeviceDataTable::rowAsRead(int row, const QList<DeviceData *> &stored) const
{
    const DeviceData *source = managersupport::rowSourceRecord(this, row, stored);
    if (!source)
        return nullptr;
    const DeviceData &kept = *source;
    if (cellText(row, TypeColumn) != kept.type || cellText(row, GroupColumn) != kept.group
        || cellText(row, AddressColumn) != kept.address || cellText(row, DataNameColumn) != kept.dataName
        || cellText(row, StatusColumn) != kept.statusVar || cellText(row, ModeColumn) != kept.mode.displayText()
        || (cellText(row, EnableColumn) == enableText()) != kept.enable)
        return nullptr;
    return &kept;
}

// Decides whether the selection may leave the device. Errors in edited rows return false with the
// first check's row made current; errors found only in untouched rows are shown but do not block.
// Without a shown device there is nothing to check and the answer is true.
bool DeviceDataTable::checkCurrentDevice()
{
    DeviceLink *link = nullptr;
    DeviceObject *device = nullptr;
    if (!currentLinkAndDevice(&link, &device))
        return true;
    QList<DeviceData *> items = rowsToDeviceData();
    // Captures the list by reference, so the records it holds at the end are deleted on every
    // return path.
    const auto cleanup = qScopeGuard([&items] { qDeleteAll(items); });
    const QList<DeviceData *> stored = managersupport::childrenOfClass<DeviceData>(device);
    const QSet<int> edited =
        managersupport::editedRows(rowCount(), [&](int row) { return rowAsRead(row, stored); });
    // Only the rows the user changed or added hold the user.
    DeviceDataCheck check(device->driver, &items, link->typeKeyword());
    if (!check.check(false, &edited)) {
        managersupport::showAbout(this, tr("Error"), check.message());
        setCurrentCell(check.errorRow(), 0);
        return false;
    }
    // Rows as they were read (a file the designer did not write) that break
    // a rule are told, and stay as they are.
    checkRows(*link, *device, &items, false);
    return true;
}

// Replaces the device's bindings with the rows of the table, in row order, since child order is
// the order of the file. The old DeviceData objects are deleted, so pointers to them must not be
// kept across this call.
void DeviceDataTable::storeCurrentDevice()
{
    DeviceLink *link = nullptr;
    DeviceObject *device = nullptr;
    if (!currentLinkAndDevice(&link, &device))
        return;
    const QList<DeviceData *> stored = managersupport::childrenOfClass<DeviceData>(device);
    const QList<DeviceData *> rows = rowsToDeviceData();
    // A row unchanged since it was read keeps its item as it is.
    for (int row = 0; row < rows.size(); ++row) {
        // Takes the whole stored record instead of the values read back from the cells, so an
        // untouched row does not depend on its mode surviving the trip through display text. This
        // must precede the deletion of the stored records, which rowAsRead reads.
        if (const DeviceData *kept = rowAsRead(row, stored))
            rows.at(row)->copyFrom(*kept);
    }
    // Nothing refers to the old items but their device: they go at once, so
    // that the device never holds old and new items side by side.
    qDeleteAll(stored);
    for (DeviceData *row : rows) {
        // The parent makes the new record a child of the device, which then owns it; the temporary
        // rows are deleted separately below.
        auto *data = new DeviceData(device);
        data->copyFrom(*row);
    }
    qDeleteAll(rows);
    // The children were just recreated in row order, so rows and records correspond one to one
    // again.
    managersupport::setRowsInStoredOrder(this);
}

void DeviceDataTable::clearTable()
{
    const WriteGuard guard(m_writing);
    clearContents();
    setRowCount(0);
    // Without a tree item currentLinkAndDevice fails, so a store after this cannot write the
    // emptied table over the device's data. Anything worth keeping must be stored before the call.
    m_currentTreeItem = nullptr;
}

void DeviceDataTable::deviceTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // Returning to the item already shown must not reload it: the rows may hold edits that are not
    // stored yet, as after a failed check.
    if (current == m_currentTreeItem)
        return;
    const DeviceTree *tree = m_owner ? m_owner->deviceTree() : nullptr;
    // While the tree is deleting, the rows are dropped without check or store, so no message holds
    // up the deletion and nothing is written to the device.
    if (!tree || !tree->isDeleting()) {
        if (!checkCurrentDevice()) {
            // m_currentTreeItem is still the old item here, so the rows stay tied to their own
            // device although the tree has already moved.
            emit deviceDataCheckInvalid(previous);
            return;
        }
        storeCurrentDevice();
    }
    clearTable();
    m_currentTreeItem = current;
    fillFromTreeItem(current);
}

void DeviceDataTable::tableContentChanged(QTableWidgetItem *)
{
    if (m_writing == 0)
        managersupport::markProjectModified();
}

void DeviceDataTable::contextMenuEvent(QContextMenuEvent *)
{
    m_menu->exec(QCursor::pos());
}

void DeviceDataTable::rightMenuAboutToShow()
{
    // The four actions are owned by the table, so clear() only detaches them and they can be added
    // again on the next opening. Without a shown device the menu stays empty.
    m_menu->clear();
    DeviceLink *link = nullptr;
    DeviceObject *device = nullptr;
    if (!currentLinkAndDevice(&link, &device))
        return;
    m_menu->addAction(m_newAction);
    if (!selectedRanges().isEmpty())
        m_menu->addAction(m_deleteAction);
    if (rowCount() > 0) {
        m_menu->addSeparator();
        m_menu->addAction(m_autoGroupAction);
    }
    m_menu->addAction(m_batchAction);
}

void DeviceDataTable::addData()
{
    DeviceLink *link = nullptr;
    DeviceObject *device = nullptr;
    if (!currentLinkAndDevice(&link, &device))
        return;
    appendRow(QString(), QStringLiteral("0"), QString(), QString(), QString(), tr("Cycle Read"), true);
    // Needed because appendRow writes under a guard, which keeps tableContentChanged silent.
    managersupport::markProjectModified();
}

QList<int> DeviceDataTable::selectedRowsDescending() const
{
    // Ranges can repeat a row; the set keeps it once. Ranges 2 to 4 and 4 to 5 give 5, 4, 3, 2.
    QSet<int> rows;
    for (const QTableWidgetSelectionRange &range : selectedRanges()) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row)
            rows.insert(row);
    }
    QList<int> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    return sorted;
}

void DeviceDataTable::deleteData()
{
    if (selectedRanges().isEmpty())
        return;
    if (!managersupport::confirm(this, tr("Device Manager"), tr("Are you sure to delete current data?")))
        return;
    const WriteGuard guard(m_writing);
    // Goes from the bottom up because each removal shifts the rows below it. Removing 1 before 3
    // would turn the old row 3 into row 2.
    for (int row : selectedRowsDescending())
        removeRow(row);
    managersupport::markProjectModified();
}

// Appends a run of rows with counting addresses and names. With prefix D, start 100, database db,
// name tag, name start 1 and count 3, the rows are D100 with db.tag1, D101 with db.tag2 and D102
// with db.tag3.
void DeviceDataTable::batchAddData()
{
    DeviceLink *link = nullptr;
    DeviceObject *device = nullptr;
    if (!currentLinkAndDevice(&link, &device))
        return;
    NewDeviceDatas dialog(link, device, this);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    const Ui::NewDiviceDatas *form = dialog.form();
    const QString type = form->datatypecomboBox->currentText();
    const QString group = form->grouplineEdit->text();
    const QString prefix = form->prefixlineEdit->text();
    const QString dataName = form->datalineEdit->text();
    const QString database = form->databasecomboBox->currentText();
    DataAccessMode mode;
    mode.setByDisplay(form->modecomboBox->currentText());
    // Empty or invalid numbers read as 0; the dialog bounds the count.
    const int count = std::clamp(form->countlineEdit->text().toInt(), 0, int(NewDeviceDatas::maxCount));
    const qint64 startAddress = form->fromlineEdit->text().toLongLong();
    // Both starts are read as numbers, so leading zeros are lost: 007 counts on from 7.
    qint64 offset = form->datafromlineEdit->text().toLongLong();

    const int first = rowCount();
    setRowCount(first + count);
    for (int n = 0; n < count; ++n) {
        QString name;
        // Without a database the rows get no variable name, only type, group, address and mode.
        if (!database.isEmpty())
            name = database + QLatin1Char('.') + dataName + QString::number(offset++);
        writeRow(first + n, type, group, prefix + QString::number(startAddress + n), name, QString(),
                 mode.displayText(), true);
    }
    if (count > 0)
        setCurrentCell(first + count - 1, 0);
    managersupport::markProjectModified();
}

void DeviceDataTable::autoGroupData()
{
    AutoGroupDialog dialog(this, analogMaxRange, digitalMaxRange, includeDisabledData);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    // Kept in the members before anything can fail, so the next dialog opens with these values
    // even if the grouping is refused.
    digitalMaxRange = dialog.digitalMaxRange();
    analogMaxRange = dialog.analogMaxRange();
    includeDisabledData = dialog.includeDisabledData();

    DeviceLink *link = nullptr;
    DeviceObject *device = nullptr;
    if (!currentLinkAndDevice(&link, &device))
        return;
    QList<DeviceData *> items = rowsToDeviceData();
    const auto cleanup = qScopeGuard([&items] { qDeleteAll(items); });
    // A missing group is accepted here, since the groups are about to be assigned. Other errors
    // stop the grouping with the table unchanged.
    if (!checkRows(*link, *device, &items, true))
        return;
    DeviceAutoGroup grouping(device->driver, &items, digitalMaxRange, analogMaxRange, includeDisabledData,
                             link->typeKeyword());
    if (!grouping.autoGroup()) {
        managersupport::showAbout(this, tr("Error"), grouping.errorString());
        return;
    }
    {
        const WriteGuard guard(m_writing);
        // Removes the cells but keeps the row count, so the rows written below already exist.
        clearContents();
        for (int row = 0; row < items.size(); ++row) {
            const DeviceData *data = items.at(row);
            writeRow(row, data->type, data->group, data->address, data->dataName, data->statusVar,
                     data->mode.displayText(), data->enable);
        }
        if (!items.isEmpty())
            setCurrentCell(int(items.size()) - 1, 0);
        // Reorders whole rows, not just the group column. The new order reaches the device at the
        // next storeCurrentDevice, which creates the children in row order.
        sortItems(GroupColumn, Qt::AscendingOrder);
    }
    managersupport::markProjectModified();
}

void DeviceDataTable::setItemTextByRtdbSelectDialog(int row, int column)
{
    if (column != DataNameColumn && column != StatusColumn)
        return;
    DeviceLink *link = nullptr;
    DeviceObject *device = nullptr;
    if (!currentLinkAndDevice(&link, &device) || !m_owner)
        return;
    QHmiRtdbManager *rtdb = QHmiProject::m_rtdbManager;
    if (!rtdb)
        return;
    m_owner->setKeepTypeFilter(true);
    // Resets the flag on each return below, including a cancelled picker.
    const auto clearFlag = qScopeGuard([this] { m_owner->setKeepTypeFilter(false); });
    // Clears the filters before the column is looked at, so that a status variable is picked
    // without the type restriction of an earlier data name.
    devicesupport::clearRtdbTypeFilters();
    if (column == DataNameColumn) {
        const QString types = SystemDeviceInfo::instance()->dataTypeVariableTypes(
                link->typeKeyword(), device->driver, cellText(row, TypeColumn));
        // The test matters because splitting an empty text with KeepEmptyParts would give a list
        // of one empty type instead of no filter.
        if (!types.isEmpty())
            devicesupport::presetRtdbTypeFilter(types.split(QLatin1Char(','), Qt::KeepEmptyParts));
    }
    QString name;
    if (!managersupport::pickFromRtdb(rtdb, QHmiRtdbManager::QualifiedDataMode, &name) || name.isEmpty())
        return;
    // Written without a guard on purpose: the resulting itemChanged marks the project as modified,
    // so no explicit call is needed. A cancelled or empty choice has already returned and leaves
    // the cell as it was.
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(name);
    else
        setItem(row, column, new QTableWidgetItem(name));
}
