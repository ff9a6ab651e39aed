/*
 * Shows the variables of the database or group selected in the tree as table rows, and turns the
 * rows back into variables when the selection moves on. The shared state is m_treeItem, the item
 * whose rows are on show: rtdbTreeItemChange() checks and stores those rows, clears the table,
 * then reads the new item through showItemData(). Edits stay in the cells until storeRows()
 * replaces the RtdbData objects, so a check must come before storing, and storing before the rows
 * are cleared. IO bindings take another path: the device manager holds them under
 * "database.variable", and cells and variables receive copies.
 */
#include "datatable.h"

#include "celltyping.h"
#include "databasetree.h"
#include "devicedialog.h"
#include "ioinformation.h"
#include "managersupport.h"
#include "newdatasdialogform.h"
#include "qhmiproject.h"
#include "rtdbcelleditors.h"
#include "rtdbdatatype.h"
#include "rtdbmanager.h"
#include "rtdbmodel.h"
#include "rtdbvalidator.h"
#include "rowsource.h"
#include "tableheadings.h"

#include <QtCore/QDebug>
#include <QtCore/QSignalBlocker>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

// Gives null both for a null item and for one of another class, so callers need a single test.
RtdbTreeItem *rtdbItem(QTreeWidgetItem *item)
{
    return dynamic_cast<RtdbTreeItem *>(item);
}

// Top-level items fail this test because they hold databases, not variables. A null item fails it
// too.
bool holdsVariables(const RtdbTreeItem *item)
{
    return item && (item->kind() == RtdbTreeItem::DatabaseKind || item->kind() == RtdbTreeItem::GroupKind);
}

RtdbDataTypeFactory *factory()
{
    return RtdbDataTypeFactory::instance();
}

} // namespace

// Null when the object registered under this name is no DeviceDialog, so callers test the result.
DeviceDialog *rtdbDeviceManager()
{
    return dynamic_cast<DeviceDialog *>(QHmiProject::getManager(QStringLiteral("equipment_manager")));
}

DataTable::DataTable(QWidget *parent, RtdbManager *manager)
    : QTableWidget(0, ColumnCount, parent), m_manager(manager)
{
    setHorizontalHeaderLabels({ tr("Data Name"), tr("Data Type"), tr("Length"), tr("Initial Value"),
                                tr("Description"), tr("IO") });
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    toolwindows::keepHeadingsWhole(horizontalHeader());
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    // Setting a cell from code raises itemChanged just as typing does, so a binding written by
    // mouseCellDoubleClick() also marks the project modified.
    connect(this, &QTableWidget::itemChanged, this, &DataTable::tableContentChanged);

    m_newAction = new QAction(tr("New data"), this);
    connect(m_newAction, &QAction::triggered, this, &DataTable::addData);
    m_deleteAction = new QAction(tr("Delete data"), this);
    connect(m_deleteAction, &QAction::triggered, this, &DataTable::deleteData);
    m_batchAction = new QAction(tr("Batch data"), this);
    connect(m_batchAction, &QAction::triggered, this, &DataTable::batchAddData);
    m_menu = new QMenu(this);
    connect(m_menu, &QMenu::aboutToShow, this, &DataTable::rightMenuAboutToShow);

    // The description column gets no delegate here, so Qt's default editor serves it.
    setItemDelegateForColumn(NameColumn, new DataTableLineEditDelegate(NameColumn, this));
    m_typeDelegate = new DataTableComboBoxDelegate(this);
    setItemDelegateForColumn(TypeColumn, m_typeDelegate);
    // The type editor reports the chosen type by index, and dataTypeChanged() then adjusts the
    // length cell of the same row.
    connect(m_typeDelegate, &DataTableComboBoxDelegate::DataTypeChanged, this, &DataTable::dataTypeChanged);
    setItemDelegateForColumn(LengthColumn, new DataTableLineEditDelegate(LengthColumn, this));
    setItemDelegateForColumn(InitColumn, new DataTableLineEditDelegate(InitColumn, this));
    setItemDelegateForColumn(IoColumn, new DataTableLineEditDelegate(IoColumn, this));
}

// The test of dataObject() matters because a tree item can outlive its model object; its pointer
// then reads null and there is nowhere to store rows.
bool DataTable::editableItem() const
{
    const RtdbTreeItem *item = rtdbItem(m_treeItem);
    return holdsVariables(item) && !item->readOnly && item->dataObject();
}

// For a group item this is the name of the database above it. The name comes from the tree item's
// text, and is empty when no database item is found.
QString DataTable::databaseNameOf(QTreeWidgetItem *item) const
{
    const RtdbDatabaseTreeItem *databaseItem = DatabaseTree::databaseItemOf(item);
    return databaseItem ? databaseItem->text(0) : QString();
}

// Without a device manager the hash is empty, and the value() lookups of the callers fall back to
// a default binding instead of failing.
QHash<QString, DeviceBinding> DataTable::deviceBindings() const
{
    const DeviceDialog *devices = rtdbDeviceManager();
    return devices ? devices->dataBindings() : QHash<QString, DeviceBinding>();
}

void DataTable::updateEditTriggers(QTreeWidgetItem *item)
{
    const RtdbTreeItem *shown = rtdbItem(item);
    // With the type filter on, the rows may be just a part of the variables, so they can't be
    // edited and stored as a whole.
    if (!shown || shown->readOnly || m_manager->typeFilterOn())
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    else if (m_manager->mode() != 0)
        setEditTriggers(QAbstractItemView::SelectedClicked);
    else
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
}

// Reads the variables of `item` into the table. For an item without variables or without a model
// object it returns and leaves the old rows standing, so a caller that changes items must call
// clearTable() first.
void DataTable::showItemData(QTreeWidgetItem *item)
{
    RtdbTreeItem *shown = rtdbItem(item);
    if (!holdsVariables(shown))
        return;
    updateEditTriggers(item);
    QObject *object = shown->dataObject();
    if (!object)
        return;
    // Each row with its variable's place among the stored ones.
    const QList<RtdbData *> stored = managersupport::childrenOfClass<RtdbData>(object);
    // Holds stored positions, not row numbers. If the filter passes the second and fourth of four
    // variables, the list is 1, 3: row 0 gets source 1 and row 1 gets source 3.
    QList<int> shownVariables;
    for (int index = 0; index < stored.size(); ++index) {
        if (m_manager->typeFilterPasses(stored.at(index)->type()))
            shownVariables.append(index);
    }
    setRowCount(int(shownVariables.size()));
    const QString databaseName = databaseNameOf(item);
    const QHash<QString, DeviceBinding> bindings = deviceBindings();
    for (int row = 0; row < shownVariables.size(); ++row) {
        RtdbData *data = stored.at(shownVariables.at(row));
        // The device manager's binding overrides the one the variable carries, so a variable is
        // brought up to date whenever it is shown.
        data->setIoBinding(bindings.value(databaseName + QLatin1Char('.') + data->name()).text());
        writeRow(row, data->name(), data->type(), data->length(), data->init(), data->description(),
                 data->ioBinding());
        managersupport::setRowSource(this, row, shownVariables.at(row));
    }
    // The last row written is the current one, as if each had been entered.
    if (!shownVariables.isEmpty())
        setCurrentCell(int(shownVariables.size()) - 1, NameColumn);
}

// Replaces the object's variables by one new variable per row. Variables without a row are lost,
// so this may run only while the table stands for the whole object, never on filtered rows.
void DataTable::storeRows()
{
    if (!editableItem())
        return;
    QObject *object = rtdbItem(m_treeItem)->dataObject();
    const QList<RtdbData *> stored = managersupport::childrenOfClass<RtdbData>(object);
    // A row unchanged since it was read keeps its variable as it is (a type
    // keyword the designer does not know included).
    struct Fields {
        QString name, type, length, init, description;
    };
    // The fields are copied by value because the variables they come from are deleted before the
    // new ones are made.
    QList<Fields> rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row) {
        if (const RtdbData *data = rowAsRead(row, stored))
            rows.append({ data->name(), data->type(), data->length(), data->init(), data->description() });
        else
            rows.append({ cellText(row, NameColumn), typeKeywordAt(row), cellText(row, LengthColumn),
                          cellText(row, InitColumn), cellText(row, DescriptionColumn) });
    }
    // The old variables go at once, so that no search or save can meet them
    // beside the rows that replace them.
    qDeleteAll(stored);
    const QString databaseName = databaseNameOf(m_treeItem);
    const QHash<QString, DeviceBinding> bindings = deviceBindings();
    // The object becomes the parent, and a new child goes to the end of its children, so the
    // variables end up behind the groups. The binding is looked up under the name now in the row;
    // the text of the IO cell is not used.
    for (const Fields &row : rows)
        new RtdbData(row.name, row.type, row.length, row.init, row.description,
                     bindings.value(databaseName + QLatin1Char('.') + row.name).text(), object);
    // The rows now show the variables as stored, in row order.
    managersupport::setRowsInStoredOrder(this);
}

// A binding chosen in the dialog reaches the cell and the device manager but not the variable, and
// rowsAsStored() doesn't compare bindings. This brings the variables up to date when their other
// fields need no storing.
void DataTable::refreshBindings()
{
    if (!editableItem())
        return;
    const QString databaseName = databaseNameOf(m_treeItem);
    const QHash<QString, DeviceBinding> bindings = deviceBindings();
    for (RtdbData *data : managersupport::childrenOfClass<RtdbData>(rtdbItem(m_treeItem)->dataObject()))
        data->setIoBinding(bindings.value(databaseName + QLatin1Char('.') + data->name()).text());
}

// Tells whether storeRows() would leave the order of the children as it is. Group, variable,
// variable gives true; variable, group gives false, since storing would move the variable behind
// the group. An object without children gives true, a missing object false.
bool DataTable::variablesFollowGroups() const
{
    const RtdbTreeItem *shown = rtdbItem(m_treeItem);
    const QObject *object = shown ? shown->dataObject() : nullptr;
    if (!object)
        return false;
    bool variableSeen = false;
    for (const QObject *child : object->children()) {
        const bool variable = qobject_cast<const RtdbData *>(child) != nullptr;
        if (variableSeen && !variable)
            return false;
        variableSeen = variableSeen || variable;
    }
    return true;
}

// Returns false in every case, so that a check can report and fail in one statement. The out
// parameters may be null.
bool DataTable::failRow(int row, int column, const QString &message, int *outRow, int *outColumn,
                        QString *outMessage)
{
    if (outRow)
        *outRow = row;
    if (outColumn)
        *outColumn = column;
    if (outMessage)
        *outMessage = message;
    managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), message);
    setCurrentCell(row, column);
    return false;
}

// Null in place of a row set means that every row is judged, unchanged ones included.
bool DataTable::checkRows(int *outRow, int *outColumn, QString *outMessage)
{
    return checkJudgedRows(nullptr, outRow, outColumn, outMessage);
}

// Judges the rows the user changed. The lambda gives null for a row that no longer matches the
// variable it was read from.
bool DataTable::checkEditedRows(int *outRow, int *outColumn, QString *outMessage)
{
    const RtdbTreeItem *shown = rtdbItem(m_treeItem);
    const QList<RtdbData *> stored = managersupport::childrenOfClass<RtdbData>(shown ? shown->dataObject() : nullptr);
    const QSet<int> edited =
        managersupport::editedRows(rowCount(), [&](int row) { return rowAsRead(row, stored); });
    return checkJudgedRows(&edited, outRow, outColumn, outMessage);
}

// Stops at the first fault, testing name, type, length, initial value and then repetition within
// each row. The names met on the way stay in m_seenNames, where isNameTaken() finds them after the
// check.
bool DataTable::checkJudgedRows(const QSet<int> *judged, int *outRow, int *outColumn, QString *outMessage)
{
    m_seenNames.clear();
    // The system databases cannot be edited: their rows are never tested.
    const RtdbTreeItem *shown = rtdbItem(m_treeItem);
    if (shown && shown->readOnly)
        return true;
    // isNameTaken() for every row, with the database searched once.
    const QSet<QString> elsewhere = namesOutsideShownObject();
    // A judged row among rows that are not may repeat a later row's name.
    QHash<QString, int> nameCounts;
    if (judged) {
        for (int row = 0; row < rowCount(); ++row)
            ++nameCounts[cellText(row, NameColumn)];
    }
    for (int row = 0; row < rowCount(); ++row) {
        // Messages count rows from 1, the table from 0.
        const QString number = QString::number(row + 1);
        const QString name = cellText(row, NameColumn);
        if (judged && !judged->contains(row)) {
            // An unjudged row is not tested, but its name still counts as used.
            m_seenNames.insert(name);
            continue;
        }
        if (!isValidDataName(name))
            return failRow(row, NameColumn, tr("Name field is invalid in %1 row. Please check!").arg(number),
                           outRow, outColumn, outMessage);
        // This test must precede those of length and initial value, which are made by the type
        // itself.
        const RtdbDataType *type = factory()->dataType(typeKeywordAt(row));
        if (!type)
            return failRow(row, TypeColumn, tr("Type field is invalid in %1 row. Please check!").arg(number),
                           outRow, outColumn, outMessage);
        if (!type->checkLength(cellText(row, LengthColumn)))
            return failRow(row, LengthColumn, tr("Length field is invalid in %1 row. Please check!").arg(number),
                           outRow, outColumn, outMessage);
        if (!type->checkValue(cellText(row, InitColumn)))
            return failRow(row, InitColumn,
                           tr("Initial value field is invalid in %1 row. Please check!").arg(number),
                           outRow, outColumn, outMessage);
        // Say an edited row 0 and an unedited row 1 are both named "x". Row 1 is skipped, so the
        // clash must be found at row 0, where m_seenNames is still empty; the count of 2 shows it.
        // When every row is judged, the later row finds the earlier name in m_seenNames.
        const bool repeated = judged ? nameCounts.value(name) > 1 : m_seenNames.contains(name);
        if (repeated || elsewhere.contains(name))
            return failRow(row, NameColumn, tr("Data:%1 already exist in %2 row. Please check!").arg(name, number),
                           outRow, outColumn, outMessage);
        m_seenNames.insert(name);
    }
    return true;
}

// Gives the variable the row was read from while the five stored fields still match, else null.
// The IO cell is left out, as the device manager decides the binding.
const RtdbData *DataTable::rowAsRead(int row, const QList<RtdbData *> &stored) const
{
    const RtdbData *data = managersupport::rowSourceRecord(this, row, stored);
    if (!data)
        return nullptr;
    // The type as shown: a keyword the designer does not know shows empty.
    if (cellText(row, NameColumn) != data->name() || cellText(row, TypeColumn) != factory()->displayNameOf(data->type())
        || cellText(row, LengthColumn) != data->length() || cellText(row, InitColumn) != data->init()
        || cellText(row, DescriptionColumn) != data->description())
        return nullptr;
    return data;
}

// Compares by position, row 0 with variable 0 and so on, so an added, deleted or moved row gives
// false, unlike in rowAsRead(). With `lossless` it also tells whether the shown type names lead
// back to the stored keywords; if not, storing from the cells would change a type that merely
// looks the same.
bool DataTable::rowsAsStored(bool *lossless) const
{
    if (lossless)
        *lossless = false;
    const RtdbTreeItem *shown = rtdbItem(m_treeItem);
    const QObject *object = shown ? shown->dataObject() : nullptr;
    if (!object || m_manager->typeFilterOn())
        return false;
    const QList<RtdbData *> variables = managersupport::childrenOfClass<RtdbData>(object);
    // The counts must agree before the loop, which uses the row number as an index into the
    // variables.
    if (variables.size() != rowCount())
        return false;
    for (int row = 0; row < rowCount(); ++row) {
        const RtdbData *data = variables.at(row);
        // The type as shown: a keyword the designer does not know shows empty.
        if (cellText(row, NameColumn) != data->name() || cellText(row, TypeColumn) != factory()->displayNameOf(data->type())
            || cellText(row, LengthColumn) != data->length() || cellText(row, InitColumn) != data->init()
            || cellText(row, DescriptionColumn) != data->description())
            return false;
    }
    if (lossless) {
        *lossless = true;
        for (int row = 0; row < rowCount(); ++row)
            *lossless = *lossless && typeKeywordAt(row) == variables.at(row)->type();
    }
    return true;
}

// The answer depends on the last check, because m_seenNames is filled there and not from the
// present rows.
bool DataTable::isNameTaken(const QString &name) const
{
    if (m_seenNames.contains(name))
        return true;
    const RtdbDatabaseTreeItem *databaseItem = DatabaseTree::databaseItemOf(m_treeItem);
    const RtdbDatabase *database = databaseItem ? databaseItem->database() : nullptr;
    const RtdbTreeItem *shown = rtdbItem(m_treeItem);
    return database && database->findData(name, shown ? shown->dataObject() : nullptr);
}

// The search goes through the whole database, groups included, because a variable name may occur
// once per database, not once per group.
QSet<QString> DataTable::namesOutsideShownObject() const
{
    QSet<QString> names;
    const RtdbDatabaseTreeItem *databaseItem = DatabaseTree::databaseItemOf(m_treeItem);
    const RtdbDatabase *database = databaseItem ? databaseItem->database() : nullptr;
    if (!database)
        return names;
    const QObject *own = rtdbItem(m_treeItem)->dataObject();
    for (const RtdbData *data : database->findChildren<RtdbData *>()) {
        // The shown object's own variables are left out: the rows stand for them, and each
        // unchanged row would otherwise clash with itself.
        if (data->parent() != own)
            names.insert(data->name());
    }
    return names;
}

// Also forgets the shown item. Until m_treeItem is set again, editableItem() is false and nothing
// can be stored.
void DataTable::clearTable()
{
    setRowCount(0);
    m_treeItem = nullptr;
}

// The row must exist already; callers set the row count or insert the row first. The type comes in
// as a keyword and is shown by its display name, which typeKeywordAt() turns back.
void DataTable::writeRow(int row, const QString &name, const QString &typeKeyword, const QString &length,
                         const QString &init, const QString &description, const QString &binding)
{
    const QString texts[ColumnCount] = { name, factory()->displayNameOf(typeKeyword), length, init,
                                         description, binding };
    for (int column = 0; column < ColumnCount; ++column)
        setItem(row, column, new QTableWidgetItem(texts[column]));
}

void DataTable::setRow(int row, const QString &name, const QString &typeKeyword, const QString &length,
                       const QString &init, const QString &description, const QString &binding)
{
    writeRow(row, name, typeKeyword, length, init, description, binding);
    setCurrentCell(row, NameColumn);
}

void DataTable::appendRow(const QString &name, const QString &typeKeyword, const QString &length,
                          const QString &init, const QString &description, const QString &binding)
{
    const int row = rowCount();
    insertRow(row);
    setRow(row, name, typeKeyword, length, init, description, binding);
}

// Rows come highest first so that deleteData() can remove them one by one. For selected rows 1, 2
// and 5 the result is 5, 2, 1: removing row 5 leaves 1 and 2 where they are, while starting with
// row 1 would shift the others.
QList<int> DataTable::selectedRows() const
{
    QList<int> rows;
    for (const QTableWidgetSelectionRange &range : selectedRanges()) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
            if (!rows.contains(row))
                rows.append(row);
        }
    }
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    return rows;
}

QString DataTable::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

QString DataTable::typeKeywordAt(int row) const
{
    return factory()->keywordOf(cellText(row, TypeColumn));
}

// Gives the reason why a cell can't be typed in, or an empty text when it can.
QString DataTable::typingRefusal(int row, int column) const
{
    // While the window picks a variable a double-click picks it instead of
    // opening the binding dialog.
    if (column == IoColumn)
        return m_manager->mode() == 0 ? tr("IO is set in the binding dialog: double-click the cell.")
                                      : tr("IO can't be changed while a variable is picked.");
    const RtdbDataType *type = factory()->dataType(typeKeywordAt(row));
    if (column == LengthColumn && type && type->isLengthFixed())
        return tr("Length of %1 is always %2.").arg(cellText(row, TypeColumn), type->defaultLength());
    return QString();
}

bool DataTable::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Returning true here keeps the base class from opening an editor on a refused cell.
    if (managersupport::refuseTyping(this, index, trigger, event, tr("Error"),
                                     typingRefusal(index.row(), index.column())))
        return true;
    return QTableWidget::edit(index, trigger, event);
}

void DataTable::setCellText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

// Leaves the shown item for `current`. If the edited rows fail the check, the signal carries
// `previous`, and both m_treeItem and the rows stay as they are, so no edit is lost.
void DataTable::rtdbTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // When the tree goes back to the item still on show, for instance after a failed check, its
    // unsaved rows must not be read anew from the stored variables.
    if (current == m_treeItem)
        return;
    // Rows as they were read or stored hold nothing new: they are not
    // checked, so that rows of a file the designer did not write never keep
    // the user on their item, also beside rows the user edited; when all are
    // so, they are stored again only when that keeps them.
    if (!m_manager->databaseTree()->deleting()) {
        bool lossless = false;
        const bool asStored = rowsAsStored(&lossless);
        if (!asStored && !checkEditedRows()) {
            emit rtdbDataCheckInvalid(previous);
            return;
        }
        // Changed rows that passed the check are stored. Unchanged rows are stored or refreshed if
        // their types survive the way back from the cells, else left alone. Filtered rows are
        // never stored, since the variables they hide would be deleted.
        if (!m_manager->typeFilterOn() && (!asStored || lossless)) {
            // Storing puts the variables behind the groups; when they are
            // there already, storing them again would give the same ones.
            if (asStored && variablesFollowGroups())
                refreshBindings();
            else
                storeRows();
        }
    }
    // Clearing comes first because showItemData() does nothing for a top-level item, and the rows
    // of the old item would stay.
    clearTable();
    m_treeItem = current;
    showItemData(current);
}

void DataTable::tableContentChanged(QTableWidgetItem *)
{
    managersupport::markProjectModified();
}

// A type of fixed length overwrites the length cell of the current row. For other types the length
// already entered stays.
void DataTable::dataTypeChanged(int typeIndex)
{
    const RtdbDataType *type = factory()->dataType(factory()->keywordAt(typeIndex));
    const int row = currentRow();
    if (type && type->isLengthFixed() && row >= 0)
        setCellText(row, LengthColumn, type->defaultLength());
}

// Switching the filter on stores the complete rows before they are narrowed down, because later
// changes of the filter read the stored variables again. Here every row is checked, not just the
// edited ones.
void DataTable::statu_filter(bool on)
{
    if (on) {
        // Rows that break a rule stay where the user can mend them: the
        // filter shows a read-only selection and would store them as they are.
        if (!checkRows()) {
            // Without the blocker, unchecking the box would signal a switch-off while the
            // switch-on is still being handled.
            const QSignalBlocker quiet(m_manager->filterSettingBox());
            m_manager->filterSettingBox()->setChecked(false);
            return;
        }
        storeRows();
        clearTable();
        m_manager->setTypeBoxesEnabled(true);
        // clearTable() has forgotten the item, so it is taken from the tree again.
        m_treeItem = m_manager->databaseTree()->currentItem();
        showItemData(m_treeItem);
    } else {
        // The filters must be cleared before the rows are read, as showItemData() asks them for
        // each variable and for the edit triggers.
        m_manager->clearTypeFilters();
        showItemData(m_treeItem);
    }
    m_manager->updateMenubarAction(m_manager->databaseTree()->currentItem(), nullptr);
}

// Rereads the rows after a change of the filter. Nothing needs storing first, because rows can't
// be edited while the filter is on.
void DataTable::statu(bool)
{
    if (!m_manager->typeFilterOn())
        return;
    showItemData(m_treeItem);
    qDebug() << "table count2222 :" << rowCount();
}

// Picks the variable in a mode other than 0, else opens the binding dialog for an IO cell. An
// accepted binding goes to the device manager and the cell; the variable's own copy follows when
// its item is stored, refreshed or shown again.
void DataTable::mouseCellDoubleClick(int row, int column)
{
    if (m_manager->mode() != 0) {
        emit mouseDoubleSelect(row, column);
        return;
    }
    if (column != IoColumn || !holdsVariables(rtdbItem(m_treeItem)))
        return;
    IoInformation dialog(this, DeviceBinding::parse(cellText(row, IoColumn)));
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    DeviceDialog *devices = rtdbDeviceManager();
    if (!devices)
        return;
    // The same "database.variable" key is used when bindings are looked up for showing and
    // storing. The name is the one in the cell, stored or not.
    const QString qualifiedName = databaseNameOf(m_treeItem) + QLatin1Char('.') + cellText(row, NameColumn);
    const QString old = cellText(row, IoColumn);
    const DeviceBinding oldBinding = DeviceBinding::parse(old);
    const QString &oldLink = oldBinding.link;
    const QString &oldDevice = oldBinding.device;
    const DeviceBinding chosen = dialog.binding();
    const QString &link = chosen.link;
    const QString &device = chosen.device;
    const bool regroup = dialog.autoGroup();

    // A binding the device data check refuses (an area that cannot hold the
    // variable, an address the driver does not know) changes nothing.
    if (!link.isEmpty() && !devices->checkDeviceData(link, device, qualifiedName, chosen))
        return;
    // Four cases follow: a first binding is added, an emptied one removed, one on the same link
    // and device updated in place, and one that moves is removed from the old device and added to
    // the new.
    if (old.isEmpty()) {
        if (link.isEmpty())
            return;
        setCellText(row, IoColumn, chosen.text());
        devices->addDeviceData(link, device, qualifiedName, chosen);
        if (regroup)
            devices->autoGroupDeviceData(link, device);
    } else if (link.isEmpty()) {
        devices->removeDeviceData(oldLink, oldDevice, qualifiedName);
        setCellText(row, IoColumn, QString());
        if (regroup)
            devices->autoGroupDeviceData(oldLink, oldDevice);
    } else if (link == oldLink && device == oldDevice) {
        devices->updateDeviceData(oldLink, oldDevice, qualifiedName, chosen);
        if (regroup)
            devices->autoGroupDeviceData(oldLink, oldDevice);
        setCellText(row, IoColumn, chosen.text());
    } else {
        // A move changes two devices, so the old one is regrouped after the removal and the new
        // one after the addition.
        devices->removeDeviceData(oldLink, oldDevice, qualifiedName);
        if (regroup)
            devices->autoGroupDeviceData(oldLink, oldDevice);
        setCellText(row, IoColumn, chosen.text());
        devices->addDeviceData(link, device, qualifiedName, chosen);
        if (regroup)
            devices->autoGroupDeviceData(link, device);
    }
}

// The new row exists only in the table until storeRows() makes a variable of it.
void DataTable::addData()
{
    // Rows made while the filter is on would never be stored.
    if (!editableItem() || m_manager->typeFilterOn())
        return;
    // The factory must know the type "bit", whose defaults are used at once.
    RtdbDataType *bit = factory()->dataType(QStringLiteral("bit"));
    appendRow(QString(), QStringLiteral("bit"), bit->defaultLength(), bit->defaultValue(), QString(), QString());
    managersupport::markProjectModified();
}

void DataTable::batchAddData()
{
    if (!editableItem() || m_manager->typeFilterOn())
        return;
    NewDatasDialogForm dialog(this);
    if (managersupport::runDialog(&dialog) != QDialog::Accepted)
        return;
    const qint64 first = dialog.startNumber();
    const qint64 last = dialog.endNumber();
    // Both ends count, so 1 to 3 makes 3 rows; with the prefix "T" they are named T1, T2 and T3.
    // An end below the start gives zero or less, passes this limit and adds no rows.
    if (last - first + 1 > MaxBatchCount) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("Error"),
                                    tr("At most %1 data can be added at once. Please check!").arg(MaxBatchCount));
        return;
    }
    const QString keyword = factory()->keywordAt(dialog.typeIndex());
    if (last >= first) {
        const int start = rowCount();
        // The rows are made in one step and then filled. The cast to int can't overflow, as the
        // count is at most MaxBatchCount here. The names are not compared with existing ones until
        // the rows are checked.
        setRowCount(start + int(last - first + 1));
        int row = start;
        for (qint64 number = first; number <= last; ++number)
            writeRow(row++, dialog.namePrefix() + QString::number(number), keyword, dialog.length(),
                     dialog.initialValue(), dialog.description(), QString());
        setCurrentCell(row - 1, NameColumn);
    }
    managersupport::markProjectModified();
}

// Removes rows from the table alone. The variables go when the selection moves on: the counts then
// differ, so rowsAsStored() is false and storeRows() runs.
void DataTable::deleteData()
{
    if (m_manager->typeFilterOn() || selectedRanges().isEmpty())
        return;
    if (!managersupport::confirm(this, tr("Rtdb Manager"), tr("Are you sure to delete current data?")))
        return;
    for (int row : selectedRows())
        removeRow(row);
    managersupport::markProjectModified();
}

void DataTable::contextMenuEvent(QContextMenuEvent *)
{
    const RtdbTreeItem *shown = rtdbItem(m_treeItem);
    if (!shown || shown->readOnly)
        return;
    // The menu is filled before exec() because an empty one, as for a top-level item, must not
    // open. exec() fills it again through aboutToShow.
    rightMenuAboutToShow();
    if (!m_menu->isEmpty())
        m_menu->exec(QCursor::pos());
}

void DataTable::rightMenuAboutToShow()
{
    // Starting from an empty menu keeps the repeated filling from doubling entries. The actions
    // survive clear() because the table owns them, not the menu.
    m_menu->clear();
    if (!holdsVariables(rtdbItem(m_treeItem)) || m_manager->typeFilterOn())
        return;
    m_menu->addAction(m_newAction);
    if (!selectedRanges().isEmpty())
        m_menu->addAction(m_deleteAction);
    m_menu->addAction(m_batchAction);
}
