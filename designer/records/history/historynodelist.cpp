/*
 * Keeps an editable copy of one history record's entries, a table row for each, and writes it back
 * when the tree selection moves on. historyTreeItemChange() drives this: it checks the edited
 * rows, stores them, empties the table and fills it from the new item's record, and a failed check
 * stops it before the store with the old rows still shown. Rows change through menu actions,
 * delegate editors chosen by column and saving mode, and names picked by double click. m_shownItem
 * ties the rows to their record. Cells show translated type texts while entries hold keywords,
 * with typeText() and typeKeyword() converting between them.
 */
#include "historynodelist.h"

#include "celltyping.h"
#include "historydialog.h"
#include "historymodel.h"
#include "managersupport.h"
#include "qhmiproject.h"
#include "rowsource.h"
#include "tableheadings.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QDoubleValidator>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

// These are the saving-mode keywords as the entries hold them. A Type cell shows the translated
// text instead, so a cell must be compared with typeText() of a keyword, or converted by
// typeKeyword() first.
const char vartrigger[] = "vartrigger";
const char period[] = "period";
const char change[] = "change";

} // namespace

// ---------------------------------------------------------------- editors

RecordNameEdit::RecordNameEdit(QWidget *parent) : QLineEdit(parent)
{
    // Read-only rather than disabled, so the text can still be selected and copied.
    setReadOnly(true);
}

RecordPeriodEdit::RecordPeriodEdit(QWidget *parent, const QString &typeKeyword) : QLineEdit(parent)
{
    setEnabled(typeKeyword == QLatin1String(period));
}

RecordValueEdit::RecordValueEdit(QWidget *parent, const QString &typeKeyword) : QLineEdit(parent)
{
    setEnabled(typeKeyword == QLatin1String(change));
}

RecordTriggerEdit::RecordTriggerEdit(QWidget *parent, const QString &typeKeyword) : QLineEdit(parent)
{
    if (typeKeyword != QLatin1String(vartrigger))
        setEnabled(false);
    else
        setReadOnly(true);
}

// A delegate serves a single column, given here, because the choice of editor in createEditor()
// depends on it.
TableLineEditDelegate::TableLineEditDelegate(int column, QObject *parent)
    : QStyledItemDelegate(parent), m_column(column)
{
}

QWidget *TableLineEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &index) const
{
    // The row's saving mode comes from its Type cell, which holds translated text. The editors
    // compare with the untranslated keyword, so without this conversion a translated designer
    // would disable the period and change editors in their own rows.
    const QString type = HistoryNodeList::typeKeyword(
            index.sibling(index.row(), HistoryNodeList::TypeColumn).data().toString());
    QLineEdit *editor = nullptr;
    switch (m_column) {
    case HistoryNodeList::PeriodColumn:
        editor = new RecordPeriodEdit(parent, type);
        break;
    case HistoryNodeList::ChangeColumn:
        editor = new RecordValueEdit(parent, type);
        break;
    case HistoryNodeList::TriggerColumn:
        editor = new RecordTriggerEdit(parent, type);
        break;
    // The database, data, type and query columns end up here, with an editor that takes no typing.
    default:
        editor = new RecordNameEdit(parent);
        break;
    }
    editor->setMinimumSize(10, 10);
    return editor;
}

void TableLineEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The cast relies on createEditor() returning a QLineEdit in each of its branches; an editor
    // of another class would need its own handling here and in setModelData().
    static_cast<QLineEdit *>(editor)->setText(index.data(Qt::DisplayRole).toString());
}

void TableLineEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                         const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    // Writing an equal text would still emit itemChanged for some roles or models, and
    // tableContentChanged() would then mark the project as modified. With this test, opening an
    // editor and leaving it untouched changes nothing.
    if (text != index.data(Qt::DisplayRole).toString())
        model->setData(index, text);
}

// ---------------------------------------------------------------- HistoryNodeList

HistoryNodeList::HistoryNodeList(HistoryDialog *manager, QWidget *parent)
    : QTableWidget(0, ColumnCount, parent),
      m_addTriggerAction(new QAction(tr("Add variable trigger record"), this)),
      m_addChangeAction(new QAction(tr("Add data change record"), this)),
      m_addPeriodAction(new QAction(tr("Add timed saving record"), this)),
      m_deleteAction(new QAction(tr("Delete record"), this)),
      m_menu(new QMenu(this)),
      m_manager(manager),
      m_rtdbManager(QHmiProject::m_rtdbManager)
{
    // The headings follow the order of the Column enum. typingRefusal() also puts them into its
    // messages, so a heading in the wrong place would name the wrong column there.
    setHorizontalHeaderLabels({ tr("Database name"), tr("Data name"), tr("Type"),
                                tr("Timed Saving Interval"), tr("Data Change Value"),
                                tr("Trigger Variable"), tr("Query variable"), tr("Description") });
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    toolwindows::keepHeadingsWhole(horizontalHeader());
    // The description column is left out and keeps the view's default delegate, so it is freely
    // typed. The view does not own its delegates; the parent given here is what deletes them.
    for (int column = DatabaseColumn; column <= QueryColumn; ++column)
        setItemDelegateForColumn(column, new TableLineEditDelegate(column, this));

    connect(m_addTriggerAction, &QAction::triggered, this, &HistoryNodeList::addVartriggerRecord);
    connect(m_addChangeAction, &QAction::triggered, this, &HistoryNodeList::addChangeRecord);
    connect(m_addPeriodAction, &QAction::triggered, this, &HistoryNodeList::addPeriodRecord);
    connect(m_deleteAction, &QAction::triggered, this, &HistoryNodeList::deleteData);
    connect(m_menu, &QMenu::aboutToShow, this, &HistoryNodeList::rightMenuAboutToShow);
    connect(this, &QTableWidget::itemChanged, this, &HistoryNodeList::tableContentChanged);
    connect(this, &QTableWidget::cellDoubleClicked, this, &HistoryNodeList::getdatabase);
}

QString HistoryNodeList::typeText(const QString &keyword)
{
    if (keyword == QLatin1String(vartrigger))
        return tr("vartrigger");
    if (keyword == QLatin1String(period))
        return tr("period");
    if (keyword == QLatin1String(change))
        return tr("change");
    // A mode that is not one of the three passes through unchanged, so an entry with an unknown
    // type is still shown and can be stored again with the same text.
    return keyword;
}

QString HistoryNodeList::typeKeyword(const QString &text)
{
    // Reverses typeText() by translating each keyword and comparing the result, so it follows the
    // language in use. A text that matches none of them is returned as it is.
    for (const char *keyword : { vartrigger, period, change }) {
        if (text == typeText(QLatin1String(keyword)))
            return QLatin1String(keyword);
    }
    return text;
}

bool HistoryNodeList::isPeriodText(const QString &text)
{
    // "250", "0x1F" and "0F" match. "1F" does not, since hexadecimal digits need the leading zero,
    // and neither do "0x" without a digit after it, "-5" or an empty text.
    static const QRegularExpression rule(QStringLiteral("(^\\d+$)|(^0[xX]?[\\da-fA-F]+$)"));
    return rule.match(text).hasMatch();
}

bool HistoryNodeList::isChangeValueText(const QString &text)
{
    // The panel reads the value with a point, whatever the designer's
    // locale, and without group separators.
    static const QDoubleValidator *const rule = [] {
        // Built on the first call and kept for the rest of the run, so the locale is set up only
        // once. The C locale makes "1.5" acceptable and "1,5" not, even where the designer runs
        // with a decimal comma.
        auto *validator = new QDoubleValidator;
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
        validator->setLocale(c);
        return validator;
    }();
    // validate() takes its text and position by reference and may change them, hence the local
    // copies. Only Acceptable passes: a beginning such as "-" is merely Intermediate and is
    // refused.
    QString value = text;
    int position = 0;
    return rule->validate(value, position) == QValidator::Acceptable;
}

QString HistoryNodeList::typingRefusal(int row, int column) const
{
    // The period and change columns depend on the row's mode, so the same column can take typing
    // in one row and refuse it in the next. An empty result means typing is allowed, which is also
    // the case for the description.
    const QString keyword = typeKeyword(cellText(row, TypeColumn));
    const QTableWidgetItem *heading = horizontalHeaderItem(column);
    const QString name = heading ? heading->text() : QString();
    const auto picked = [&] { return tr("%1 is picked from the real-time database: double-click the cell.").arg(name); };
    const auto unused = [&] { return tr("%1 is not used by a %2 record.").arg(name, cellText(row, TypeColumn)); };
    switch (column) {
    case DatabaseColumn:
    case DataColumn:
    case QueryColumn:
        return picked();
    case TypeColumn:
        return tr("Type is set when the record is added and can't be changed.");
    case PeriodColumn:
        return keyword == QLatin1String(period) ? QString() : unused();
    case ChangeColumn:
        return keyword == QLatin1String(change) ? QString() : unused();
    case TriggerColumn:
        // Neither outcome is empty: even a "vartrigger" row gets its trigger variable from the
        // picker, and only the reason given to the user differs.
        return keyword == QLatin1String(vartrigger) ? picked() : unused();
    default:
        return QString();
    }
}

bool HistoryNodeList::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The reason is worked out before the base class sees the request. When the helper reports a
    // refusal, true is returned and the base class opens no editor.
    if (managersupport::refuseTyping(this, index, trigger, event, tr("History record manager"),
                                     typingRefusal(index.row(), index.column())))
        return true;
    return QTableWidget::edit(index, trigger, event);
}

QString HistoryNodeList::cellText(int row, int column) const
{
    const QTableWidgetItem *cell = item(row, column);
    return cell ? cell->text() : QString();
}

void HistoryNodeList::setCellText(int row, int column, const QString &text)
{
    // An existing item is changed in place; a cell without one gets a new item, which the table
    // then owns.
    if (QTableWidgetItem *cell = item(row, column))
        cell->setText(text);
    else
        setItem(row, column, new QTableWidgetItem(text));
}

bool HistoryNodeList::showsRecord() const
{
    // The order of the tests matters: the null test protects the two calls after it. Callers rely
    // on a true result to use m_shownItem->historyRecord() without testing again.
    return m_shownItem && m_shownItem->itemKind() == 1 && m_shownItem->historyRecord();
}

void HistoryNodeList::fillDataRow(int row, const QStringList &texts)
{
    // The row must already exist, as setItem() ignores a row outside the table. value() gives an
    // empty text for a missing position, so a short list still leaves an item in each cell.
    for (int column = 0; column < ColumnCount; ++column)
        setItem(row, column, new QTableWidgetItem(texts.value(column)));
    setCurrentCell(row, 0);
}

void HistoryNodeList::clearTable()
{
    // The item may be on its way out: whatever the removal of the rows
    // runs sees no item.
    m_shownItem = nullptr;
    setRowCount(0);
}

void HistoryNodeList::addRow(const QString &keyword)
{
    // Without a record the row would have nowhere to be stored.
    if (!showsRecord())
        return;
    const int row = rowCount();
    insertRow(row);
    QStringList texts;
    // Only the type is filled in. The other cells start empty, so the row fails the check until at
    // least its database and data names are picked, and the record itself gets the entry only in
    // storeHistoryData().
    for (int column = 0; column < ColumnCount; ++column)
        texts.append(column == TypeColumn ? typeText(keyword) : QString());
    fillDataRow(row, texts);
    managersupport::markProjectModified();
}

void HistoryNodeList::addVartriggerRecord()
{
    addRow(QLatin1String(vartrigger));
}

void HistoryNodeList::addChangeRecord()
{
    addRow(QLatin1String(change));
}

void HistoryNodeList::addPeriodRecord()
{
    addRow(QLatin1String(period));
}

void HistoryNodeList::deleteData()
{
    QList<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty())
        return;
    if (!managersupport::confirm(this, tr("History record manager"),
                                 tr("Are you sure to delete current record?")))
        return;
    // Rows are removed from the bottom up, because each removal shifts the rows below it. With
    // rows 1 and 3 selected, 3 goes first and 1 is still in place; the other way round, the second
    // removal would hit the former row 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : std::as_const(rows))
        removeRow(row);
    managersupport::markProjectModified();
}

void HistoryNodeList::rightMenuAboutToShow()
{
    // The menu is built anew each time it opens. The actions belong to the table, not to the menu,
    // so clear() only takes them out and they can be added again.
    m_menu->clear();
    if (!m_shownItem || m_shownItem->itemKind() != 1)
        return;
    m_menu->addAction(m_addTriggerAction);
    m_menu->addAction(m_addChangeAction);
    m_menu->addAction(m_addPeriodAction);
    // Deleting is offered only with a whole row selected, the same selection deleteData() works
    // on.
    if (!selectionModel()->selectedRows().isEmpty())
        m_menu->addAction(m_deleteAction);
}

void HistoryNodeList::contextMenuEvent(QContextMenuEvent *event)
{
    // exec() emits aboutToShow first, so rightMenuAboutToShow() has filled the menu by the time it
    // appears.
    m_menu->exec(QCursor::pos());
    event->accept();
}

void HistoryNodeList::getdatabase(int row, int column)
{
    managersupport::markProjectModified();
    QString name;
    switch (column) {
    case DatabaseColumn:
    case DataColumn:
        if (managersupport::pickFromRtdb(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, &name)
            && !name.isEmpty()) {
            QString database, data;
            // One pick fills both cells, whichever of the two was double-clicked, so the database
            // and data names of a row come from the same variable.
            managersupport::splitQualifiedName(name, &database, &data);
            setCellText(row, DatabaseColumn, database);
            setCellText(row, DataColumn, data);
        }
        break;
    case TriggerColumn:
        // In rows of another mode the trigger variable is unused and the double click picks
        // nothing. Otherwise the case runs on into the query column's code, which writes the full
        // name to the clicked column.
        if (cellText(row, TypeColumn) != typeText(QLatin1String(vartrigger)))
            break;
        [[fallthrough]];
    case QueryColumn:
        if (managersupport::pickFromRtdb(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, &name)
            && !name.isEmpty())
            setCellText(row, column, name);
        break;
    default:
        break;
    }
}

void HistoryNodeList::tableContentChanged(QTableWidgetItem *)
{
    managersupport::markProjectModified();
}

bool HistoryNodeList::checkHistoryData(int &row, int &column, QString &message)
{
    return checkJudgedRows(nullptr, row, column, message);
}

bool HistoryNodeList::checkEditedRows(int &row, int &column, QString &message)
{
    const QList<HistoryData *> entries = showsRecord() ? m_shownItem->historyRecord()->entries() : QList<HistoryData *>();
    // rowAsRead() gives null for a row that was added or no longer shows its entry, and such rows
    // make up the set to judge. Without a shown record the entry list is empty.
    const QSet<int> edited =
        managersupport::editedRows(rowCount(), [&](int index) { return rowAsRead(index, entries); });
    return checkJudgedRows(&edited, row, column, message);
}

bool HistoryNodeList::checkJudgedRows(const QSet<int> *judged, int &row, int &column, QString &message)
{
    // `row` is the loop variable and an output at once: on a fault it stays at the faulty row,
    // counted from 0, while the message counts from 1. `column` is set only on a fault.
    m_checkedKeys.clear();
    message.clear();
    const auto keyOf = [this](int index) {
        return cellText(index, DatabaseColumn) + QLatin1Char('.') + cellText(index, DataColumn);
    };
    // A judged row among rows that are not may repeat a later row's key.
    QHash<QString, int> keyCounts;
    // Counts cover the rows that are not judged too. If edited row 0 has the key "db.a" and
    // untouched row 2 has it as well, m_checkedKeys is still empty at row 0, but the count of 2
    // reveals the repeat.
    if (judged) {
        for (int index = 0; index < rowCount(); ++index)
            ++keyCounts[keyOf(index)];
    }
    for (row = 0; row < rowCount(); ++row) {
        const QString type = cellText(row, TypeColumn);
        const QString key = keyOf(row);
        // An untouched row is passed over even if its own values break a rule, but its key is
        // recorded like that of a checked row.
        if (judged && !judged->contains(row)) {
            m_checkedKeys.append(key);
            continue;
        }
        const QString number = QString::number(row + 1);
        if (cellText(row, DatabaseColumn).isEmpty()) {
            column = DatabaseColumn;
            message = tr("Database name field is invalid in %1 row. Please check!").arg(number);
        } else if (cellText(row, DataColumn).isEmpty()) {
            column = DataColumn;
            message = tr("Data name field is invalid in %1 row. Please check!").arg(number);
        } else if (type == typeText(QLatin1String(vartrigger)) && cellText(row, TriggerColumn).isEmpty()) {
            column = TriggerColumn;
            message = tr("Trigger variable is empty in %1 row. Please check!").arg(number);
        } else if (type == typeText(QLatin1String(period)) && cellText(row, PeriodColumn).isEmpty()) {
            // Emptiness is tested before the format, so a missing value gets its own message
            // instead of being called invalid. A row of unknown mode is tested only for its names
            // and its key.
            column = PeriodColumn;
            message = tr("Timed saving interval is empty in %1 row. Please check!").arg(number);
        } else if (type == typeText(QLatin1String(period)) && !isPeriodText(cellText(row, PeriodColumn))) {
            column = PeriodColumn;
            message = tr("Timed saving interval is invalid in %1 row. Please check!").arg(number);
        } else if (type == typeText(QLatin1String(change)) && cellText(row, ChangeColumn).isEmpty()) {
            column = ChangeColumn;
            message = tr("Data change Value is empty in %1 row. Please check!").arg(number);
        } else if (type == typeText(QLatin1String(change)) && !isChangeValueText(cellText(row, ChangeColumn))) {
            column = ChangeColumn;
            message = tr("Data change Value is invalid in %1 row. Please check!").arg(number);
        } else if (judged ? keyCounts.value(key) > 1 : m_checkedKeys.contains(key)) {
            // When all rows are judged, the later of two equal rows is reported: equal keys in
            // rows 0 and 3 give a message for row 4 as the user counts. With a judged set, it is
            // the first judged row sharing its key.
            column = DatabaseColumn;
            message = tr("Data:%1 already exist in %2 row. Please check!").arg(key, number);
        }
        if (!message.isEmpty()) {
            managersupport::showMessage(this, QMessageBox::Warning, tr("History record manager"), message);
            setCurrentCell(row, column);
            return false;
        }
        m_checkedKeys.append(key);
    }
    return true;
}

int HistoryNodeList::storeHistoryData()
{
    if (!showsRecord())
        return 0;
    HistoryRecord *record = m_shownItem->historyRecord();
    const QList<HistoryData *> entries = record->entries();
    // A row unchanged since it was read keeps its entry as it is.
    QList<QStringList> rows;
    for (int row = 0; row < rowCount(); ++row) {
        // An unchanged row is copied from its entry and not from its cells, because the type text
        // can't always be turned back: an unknown type that happens to equal a translated mode
        // text would come back as that mode's keyword.
        if (const HistoryData *entry = rowAsRead(row, entries))
            rows.append({ entry->dbname, entry->dataname, entry->type, entry->periodvalue, entry->changevalue,
                          entry->trigvarname, entry->queryvarname, entry->description });
        else
            rows.append({ cellText(row, DatabaseColumn), cellText(row, DataColumn),
                          typeKeyword(cellText(row, TypeColumn)), cellText(row, PeriodColumn),
                          cellText(row, ChangeColumn), cellText(row, TriggerColumn), cellText(row, QueryColumn),
                          cellText(row, DescriptionColumn) });
    }
    // All texts must be collected before this call, as it deletes the entries that rowAsRead()
    // points to. The new entries are then created in row order with the record as parent, which
    // makes it their owner.
    record->removeEntries();
    for (const QStringList &fields : rows)
        new HistoryData(fields.at(0), fields.at(1), fields.at(2), fields.at(3), fields.at(4), fields.at(5),
                        fields.at(6), fields.at(7), record);
    // Row n now stands for entry n again, also after rows were added or deleted, so later
    // comparisons must start from this new pairing.
    managersupport::setRowsInStoredOrder(this);
    return rowCount();
}

bool HistoryNodeList::rowShows(int row, const HistoryData *entry) const
{
    // The type is compared as shown text, since that is what the cell holds; the other fields are
    // compared as they are.
    const QString texts[ColumnCount] = { entry->dbname, entry->dataname, typeText(entry->type),
                                         entry->periodvalue, entry->changevalue, entry->trigvarname,
                                         entry->queryvarname, entry->description };
    for (int column = 0; column < ColumnCount; ++column) {
        if (cellText(row, column) != texts[column])
            return false;
    }
    return true;
}

const HistoryData *HistoryNodeList::rowAsRead(int row, const QList<HistoryData *> &entries) const
{
    // The entry a row came from is looked up first, as a deletion above may have moved the row. A
    // cell changed and then set back to its old text counts as unchanged.
    const HistoryData *entry = managersupport::rowSourceRecord(this, row, entries);
    return entry && rowShows(row, entry) ? entry : nullptr;
}

bool HistoryNodeList::rowsAsStored() const
{
    // False without a record sends historyTreeItemChange() through its check and store, which is
    // harmless: the table has no rows then, so the check passes and storeHistoryData() returns 0
    // at once.
    if (!showsRecord())
        return false;
    const QList<HistoryData *> entries = m_shownItem->historyRecord()->entries();
    // A deleted row leaves no changed cell behind, so the number of rows has to be compared as
    // well. After that, rows and entries are matched by position.
    if (entries.size() != rowCount())
        return false;
    for (int row = 0; row < rowCount(); ++row) {
        if (!rowShows(row, entries.at(row)))
            return false;
    }
    return true;
}

void HistoryNodeList::historyTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    // After a failed check the old item is still the shown one. If the tree goes back to it, this
    // return keeps the user's unstored rows from being replaced by the record's entries.
    if (current == m_shownItem)
        return;
    // Entries as they were read or stored hold nothing new: they are not
    // checked, so that entries of a file the designer did not write never
    // keep the user on their record, also beside rows the user edited; when
    // all are so, they are not stored again either.
    if (!m_manager->recordTree()->removingRecord() && !rowsAsStored()) {
        int row = 0;
        int column = 0;
        QString message;
        // On a fault nothing has been stored or cleared yet, and the signal passes on the item
        // that was left. While a record is being removed this whole step is skipped, as its rows
        // need no storing.
        if (!checkEditedRows(row, column, message)) {
            emit historyDataCheckInvalid(previous);
            return;
        }
        storeHistoryData();
    }
    // Clearing comes after the store, which reads the rows and m_shownItem, and before the new
    // item is set, so that the old rows are never tied to the new record.
    clearTable();
    m_shownItem = static_cast<HistoryTreeItem *>(current);
    // A null item, or one that is not a record, leaves the table empty.
    if (!showsRecord())
        return;
    const QList<HistoryData *> entries = m_shownItem->historyRecord()->entries();
    // The rows are created before they are filled, because fillDataRow() can only set cells of
    // existing rows.
    setRowCount(entries.size());
    for (int row = 0; row < entries.size(); ++row) {
        const HistoryData *entry = entries.at(row);
        // Every entry gets its cells, an unknown saving mode with its text
        // as it was read.
        fillDataRow(row, { entry->dbname, entry->dataname, typeText(entry->type), entry->periodvalue,
                           entry->changevalue, entry->trigvarname, entry->queryvarname,
                           entry->description });
    }
    managersupport::setRowsInStoredOrder(this);
}
