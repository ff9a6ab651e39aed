#ifndef RTDBCELLEDITORS_H
#define RTDBCELLEDITORS_H

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyledItemDelegate>

// In-place editors of the variable table's cells. The name, length and
// initial value keep what is typed, as typed: the table's check of its rows
// refuses a text that breaks the name rule or the row type's length or
// initial-value rule, with its message, before the rows are stored. The type
// is chosen from the display names.

class DataNameEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DataNameEdit(QWidget *parent);
};

// The eleven display names, in type index order.
class DataTypeComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DataTypeComboBox(QWidget *parent);
};

// A fixed-length type shows its default length, disabled; the others keep
// their text. A keyword outside the type table gives an enabled editor.
class DataLengthEdit : public QLineEdit
{
    Q_OBJECT
public:
    DataLengthEdit(QWidget *parent, const QString &typeKeyword);

public slots:
    // Follows a new type (by index): its default length (empty for "string"
    // and "array"), enabled when the length is not fixed.
    void adjustLength(int typeIndex);
};

class DataInitValEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DataInitValEdit(QWidget *parent);
};

// The editor of the IO cell; the delegate makes it read-only: a binding is
// changed only through the binding dialog.
class IOLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit IOLineEdit(QWidget *parent);
};

// Line editors for the name (column 0), length (2), initial value (3) and
// IO (5) cells; the column is fixed when the delegate is made, whatever the
// index being edited. The length and initial-value editors read the row's
// type from column 1, so they exist only on a table.
class DataTableLineEditDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DataTableLineEditDelegate(int column, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    // Writes the text back only when it changed, so that an unchanged cell
    // raises no change of the table.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    int column() const { return m_column; }

private:
    int m_column;
};

// The type cell's editor. Every change of the editor's index is announced
// with DataTypeChanged, also the one that selecting the cell's type makes.
class DataTableComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DataTableComboBoxDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

signals:
    void DataTypeChanged(int typeIndex);
};

#endif // RTDBCELLEDITORS_H
