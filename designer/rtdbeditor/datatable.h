#ifndef DATATABLE_H
#define DATATABLE_H

#include "devicebinding.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtWidgets/QTableWidget>

class DataTableComboBoxDelegate;
class DeviceDialog;
class QAction;
class QMenu;
class QTreeWidgetItem;
class RtdbData;
class RtdbManager;

// The right pane of the real-time database manager: one row per variable
// directly under the current database or group of the tree. The rows are a
// working copy that the model takes over only when they are stored (change
// of tree item, filter switched on, window closed), after every row passed
// the input rules. The IO column shows each variable's device binding,
// which only the binding dialog changes.
class DataTable : public QTableWidget
{
    Q_OBJECT
public:
    enum Column { NameColumn = 0, TypeColumn, LengthColumn, InitColumn, DescriptionColumn, IoColumn,
                  ColumnCount };

    // Most variables one batch adds.
    static constexpr int MaxBatchCount = 10000;

    DataTable(QWidget *parent, RtdbManager *manager);
    // The view's edit slot, beside the edit() below that refuses typing.
    using QTableWidget::edit;

    QTreeWidgetItem *treeItem() const { return m_treeItem; }
    QMenu *contextMenu() const { return m_menu; }
    DataTableComboBoxDelegate *typeDelegate() const { return m_typeDelegate; }

    void showItemData(QTreeWidgetItem *item);
    void storeRows();
    // Gives the shown item's variables their bindings as the device manager
    // holds them now, leaving the variables themselves as they are.
    void refreshBindings();
    // True when no other child of the shown object follows one of its
    // variables (as storeRows() leaves them).
    bool variablesFollowGroups() const;
    // True when every row passes; otherwise the failing row, column and
    // message are given back, the message is shown and the cell made current.
    bool checkRows(int *row = nullptr, int *column = nullptr, QString *message = nullptr);
    // The same for the rows the user changed or added only: a row still
    // showing its variable as it was read is not tested (a new name must
    // differ from its name all the same).
    bool checkEditedRows(int *row = nullptr, int *column = nullptr, QString *message = nullptr);
    // True when the rows are still those of the shown item's variables, as
    // they were read or last stored (nothing typed, added or removed since).
    // *lossless tells whether storing them would give the same variables
    // (false when a type keyword the designer does not know shows empty).
    bool rowsAsStored(bool *lossless = nullptr) const;

    void clearTable();
    void updateEditTriggers(QTreeWidgetItem *item);

    void setRow(int row, const QString &name, const QString &typeKeyword, const QString &length,
                const QString &init, const QString &description, const QString &binding);
    void appendRow(const QString &name, const QString &typeKeyword, const QString &length,
                   const QString &init, const QString &description, const QString &binding);
    // The rows of all selected ranges, highest first.
    QList<int> selectedRows() const;
    QString cellText(int row, int column) const;
    QString typeKeywordAt(int row) const;
    // Used by an earlier row, or by a variable of the same database outside
    // the shown object's own variables.
    bool isNameTaken(const QString &name) const;
    // Why the cell takes no typing (a binding is set in the binding dialog,
    // a fixed length is the type's); empty for a cell that takes it.
    QString typingRefusal(int row, int column) const;

signals:
    void rtdbDataCheckInvalid(QTreeWidgetItem *previous);
    void mouseDoubleSelect(int row, int column);

public slots:
    void rtdbTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void tableContentChanged(QTableWidgetItem *item);
    void dataTypeChanged(int typeIndex);
    void statu_filter(bool on);
    void statu(bool checked);
    void mouseCellDoubleClick(int row, int column);
    void addData();
    void deleteData();
    void batchAddData();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Typing into a cell that takes none is refused with a message.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private slots:
    void rightMenuAboutToShow();

private:
    // The shown item when it is a database or group of the project, which
    // the rows may change.
    bool editableItem() const;
    QString databaseNameOf(QTreeWidgetItem *item) const;
    // The device manager's bindings by qualified variable name.
    QHash<QString, DeviceBinding> deviceBindings() const;
    // Writes the cells of a row without moving the current cell.
    void writeRow(int row, const QString &name, const QString &typeKeyword, const QString &length,
                  const QString &init, const QString &description, const QString &binding);
    // Names of the variables of the shown item's database that do not lie
    // directly under the shown object.
    QSet<QString> namesOutsideShownObject() const;
    void setCellText(int row, int column, const QString &text);
    bool failRow(int row, int column, const QString &message, int *outRow, int *outColumn, QString *outMessage);
    // checkRows() over the `judged` rows (all when null).
    bool checkJudgedRows(const QSet<int> *judged, int *outRow, int *outColumn, QString *outMessage);
    // The stored variable a row shows unchanged since it was read, or null.
    const RtdbData *rowAsRead(int row, const QList<RtdbData *> &stored) const;

    RtdbManager *m_manager;
    QTreeWidgetItem *m_treeItem = nullptr;
    QAction *m_newAction;
    QAction *m_deleteAction;
    QAction *m_batchAction;
    QMenu *m_menu;
    DataTableComboBoxDelegate *m_typeDelegate;
    QSet<QString> m_seenNames; // names of the rows checkRows() has passed
};

// The device manager ("equipment_manager") when one is registered.
DeviceDialog *rtdbDeviceManager();

#endif // DATATABLE_H
