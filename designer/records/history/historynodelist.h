#ifndef HISTORYNODELIST_H
#define HISTORYNODELIST_H

#include <QtCore/QSet>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableWidget>

class HistoryData;
class HistoryDialog;
class HistoryTreeItem;
class QHmiRtdbManager;
class QMenu;
class QTreeWidgetItem;

// Cell editors of the recorded-data table. Each editor of a saving mode is
// enabled only in rows of its mode. What is typed stays as typed: the
// table's check refuses a value that breaks its rule.
class RecordNameEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit RecordNameEdit(QWidget *parent);
};

// A timed saving interval (HistoryNodeList::isPeriodText()).
class RecordPeriodEdit : public QLineEdit
{
    Q_OBJECT
public:
    RecordPeriodEdit(QWidget *parent, const QString &typeKeyword);
};

// A data change value (HistoryNodeList::isChangeValueText()).
class RecordValueEdit : public QLineEdit
{
    Q_OBJECT
public:
    RecordValueEdit(QWidget *parent, const QString &typeKeyword);
};

// Picked, not typed: read-only in rows of mode "vartrigger".
class RecordTriggerEdit : public QLineEdit
{
    Q_OBJECT
public:
    RecordTriggerEdit(QWidget *parent, const QString &typeKeyword);
};

class TableLineEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    TableLineEditDelegate(int column, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    int m_column;
};

// The data entries of the history record current in the record tree, one
// row per entry: a working copy that is checked and stored into the record
// when another tree item becomes current and when the window closes.
class HistoryNodeList : public QTableWidget
{
    Q_OBJECT
public:
    enum Column {
        DatabaseColumn, DataColumn, TypeColumn, PeriodColumn, ChangeColumn, TriggerColumn,
        QueryColumn, DescriptionColumn, ColumnCount
    };

    explicit HistoryNodeList(HistoryDialog *manager, QWidget *parent = nullptr);
    // The view's edit slot, beside the edit() below that refuses typing.
    using QTableWidget::edit;

    // The text shown for a saving-mode keyword (other texts as they are),
    // and the keyword of such a text.
    static QString typeText(const QString &keyword);
    static QString typeKeyword(const QString &text);
    // The rules of the two typed values: an interval of decimal digits, or
    // a zero followed by an optional x and hexadecimal digits; a change
    // value a floating-point number written with a point.
    static bool isPeriodText(const QString &text);
    static bool isChangeValueText(const QString &text);

    // Why the cell takes no typing (its value is picked, its type fixed, or
    // the row's mode does not use it); empty for a cell that takes it.
    QString typingRefusal(int row, int column) const;

    HistoryTreeItem *shownItem() const { return m_shownItem; }
    QMenu *contextMenu() const { return m_menu; }

    // True when every row is complete and no key repeats; otherwise shows
    // the first fault, makes its cell current and gives its row (from 0),
    // column and message.
    bool checkHistoryData(int &row, int &column, QString &message);
    // The same for the rows the user changed or added only: a row still
    // showing its entry as it was read is not tested (a new key must differ
    // from its key all the same).
    bool checkEditedRows(int &row, int &column, QString &message);
    // Replaces the shown record's entries by the rows; the number of rows
    // stored (0 when no record is shown).
    int storeHistoryData();
    // True when the rows are still the shown record's entries as they were
    // read or last stored (nothing typed, added or removed since).
    bool rowsAsStored() const;
    void fillDataRow(int row, const QStringList &texts);
    void clearTable();

public slots:
    void addVartriggerRecord();
    void addChangeRecord();
    void addPeriodRecord();
    void deleteData();
    void tableContentChanged(QTableWidgetItem *item);
    void historyTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);

signals:
    void historyDataCheckInvalid(QTreeWidgetItem *item);

protected slots:
    void rightMenuAboutToShow();
    void getdatabase(int row, int column);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Typing into a cell that takes none is refused with a message.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);
    void addRow(const QString &keyword);
    bool showsRecord() const;
    // checkHistoryData() over the `judged` rows (all when null).
    bool checkJudgedRows(const QSet<int> *judged, int &row, int &column, QString &message);
    // Whether a row's cells show the entry.
    bool rowShows(int row, const HistoryData *entry) const;
    // The stored entry a row shows unchanged since it was read, or null.
    const HistoryData *rowAsRead(int row, const QList<HistoryData *> &entries) const;

    QAction *m_addTriggerAction;
    QAction *m_addChangeAction;
    QAction *m_addPeriodAction;
    QAction *m_deleteAction;
    HistoryTreeItem *m_shownItem = nullptr;
    QMenu *m_menu;
    HistoryDialog *m_manager;
    QHmiRtdbManager *m_rtdbManager;
    QStringList m_checkedKeys;
};

#endif // HISTORYNODELIST_H
