/*
 * Makes the in-place editors of the variable table and the two delegates that carry values between
 * them and the cells. The view calls createEditor(), then setEditorData(), and setModelData() when
 * the edit is committed. Line editors are chosen by the column given to the delegate, and the
 * length editor also looks at the type cell of its row. Types pass between display name, keyword
 * and index through RtdbDataTypeFactory, while the cells themselves hold display names.
 */
#include "rtdbcelleditors.h"

#include "rtdbdatatype.h"

#include <QtGui/QIcon>
#include <QtWidgets/QTableWidget>

namespace {

// Has to stay equal to DataTable::TypeColumn, since the length editor finds the type of its row
// there.
const int TypeColumn = 1;
const QSize MinimumEditorSize(10, 10);

RtdbDataType *typeOf(const QString &keyword)
{
    return RtdbDataTypeFactory::instance()->dataType(keyword);
}

// Goes from index to keyword to type, because the factory hands out types by keyword; the caller
// has to expect null.
RtdbDataType *typeAt(int index)
{
    RtdbDataTypeFactory *factory = RtdbDataTypeFactory::instance();
    return factory->dataType(factory->keywordAt(index));
}

} // namespace

DataNameEdit::DataNameEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setEnabled(true);
}

DataTypeComboBox::DataTypeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    for (const QString &name : RtdbDataTypeFactory::instance()->displayNames())
        addItem(QIcon(), name);
}

DataLengthEdit::DataLengthEdit(QWidget *parent, const QString &typeKeyword)
    : QLineEdit(parent)
{
    RtdbDataType *type = typeOf(typeKeyword);
    if (type && type->isLengthFixed()) {
        // Within the table this text is short-lived: setEditorData() puts the cell's own text over
        // it, while the disabled state stays.
        setText(type->defaultLength());
        setEnabled(false);
    } else {
        setEnabled(true);
    }
}

void DataLengthEdit::adjustLength(int typeIndex)
{
    RtdbDataType *type = typeAt(typeIndex);
    // An index without a type leaves both the text and the enabled state untouched.
    if (!type)
        return;
    setText(type->defaultLength());
    setEnabled(!type->isLengthFixed());
}

DataInitValEdit::DataInitValEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

IOLineEdit::IOLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

DataTableLineEditDelegate::DataTableLineEditDelegate(int column, QObject *parent)
    : QStyledItemDelegate(parent), m_column(column)
{
}

QWidget *DataTableLineEditDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                 const QModelIndex &index) const
{
    QLineEdit *editor = nullptr;
    // Columns without a case, such as the type (1) and the description (4), get no editor from
    // this delegate.
    switch (m_column) {
    case 0:
        editor = new DataNameEdit(parent);
        break;
    case 5:
        editor = new IOLineEdit(parent);
        editor->setReadOnly(true);
        break;
    case 2:
    case 3: {
        // this->parent() is the owner of the delegate; the parameter of the same name is the
        // widget the editor is placed in.
        if (!qobject_cast<QTableWidget *>(this->parent()))
            return nullptr;
        if (m_column == 3) {
            editor = new DataInitValEdit(parent);
            break;
        }
        const QString displayName = index.sibling(index.row(), TypeColumn).data(Qt::DisplayRole).toString();
        // The cell holds the display name, but DataLengthEdit looks its type up by keyword, hence
        // the conversion.
        editor = new DataLengthEdit(parent, RtdbDataTypeFactory::instance()->keywordOf(displayName));
        break;
    }
    default:
        return nullptr;
    }
    editor->setMinimumSize(MinimumEditorSize);
    return editor;
}

void DataTableLineEditDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->setText(index.data(Qt::DisplayRole).toString());
}

void DataTableLineEditDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                             const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (line && line->text() != index.data(Qt::DisplayRole).toString())
        model->setData(index, line->text(), Qt::DisplayRole);
}

DataTableComboBoxDelegate::DataTableComboBoxDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *DataTableComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                 const QModelIndex &) const
{
    auto *editor = new DataTypeComboBox(parent);
    // Connected after the box has filled itself, so its first step to index 0 is not announced.
    // Opening a cell whose type has index 4 then announces 4, while one with index 0 announces
    // nothing.
    connect(editor, &QComboBox::currentIndexChanged, this, &DataTableComboBoxDelegate::DataTypeChanged);
    editor->setMinimumSize(MinimumEditorSize);
    return editor;
}

void DataTableComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<DataTypeComboBox *>(editor))
        box->setCurrentIndex(RtdbDataTypeFactory::instance()->indexOfDisplayName(
                index.data(Qt::DisplayRole).toString()));
}

void DataTableComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                             const QModelIndex &index) const
{
    auto *box = qobject_cast<DataTypeComboBox *>(editor);
    if (!box)
        return;
    // The box was filled in the factory's order, so its index is enough to find the name. An
    // unchanged type is not written, which keeps merely opening the editor from counting as a
    // change of the table.
    const QString displayName = RtdbDataTypeFactory::instance()->displayNameAt(box->currentIndex());
    if (displayName != index.data(Qt::DisplayRole).toString())
        model->setData(index, displayName, Qt::DisplayRole);
}
