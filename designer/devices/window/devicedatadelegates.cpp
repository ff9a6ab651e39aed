/*
 * Supplies the in-cell editors of the device data table: a combo box for the data type, another
 * for the access mode, a check box for the enable state, and no editor for the variable columns.
 * The view calls createEditor, then setEditorData to turn the cell's text into an index or a check
 * mark, and on commit setModelData to turn that back into text. The cells hold plain display
 * texts, so both directions must use the same list or the same words.
 */
#include "devicedatadelegates.h"

#include "devicedatatable.h"
#include "devicemodel.h"
#include "systemdeviceinfo.h"

#include <QtWidgets/QCheckBox>

namespace {

// Writes `text` into the cell unless it is already there.
void writeIfChanged(QAbstractItemModel *model, const QModelIndex &index, const QString &text)
{
    // A cell without an item reads as empty text, so committing an empty text there creates no
    // item and raises no change signal.
    if (model->data(index, Qt::EditRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

QString cellText(const QModelIndex &index)
{
    return index.data(Qt::EditRole).toString();
}

} // namespace

// The keyword and driver are kept because the delegate needs the same pair again to translate
// between the cell's text and the row of this list.
DeviceDataTypeComboBox::DeviceDataTypeComboBox(QWidget *parent, const QString &linkKeyword,
                                               const QString &driverName)
    : QComboBox(parent)
    , m_linkKeyword(linkKeyword)
    , m_driverName(driverName)
{
    addItems(SystemDeviceInfo::instance()->dataTypeNames(linkKeyword, driverName));
}

DeviceAccessModeComboBox::DeviceAccessModeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    addItems(DataAccessMode::displays());
}

// ---------------------------------------------------------------------------

DeviceDataTypeComboBoxDelegate::DeviceDataTypeComboBoxDelegate(DeviceDataTable *table)
    : QStyledItemDelegate(table)
    , m_table(table)
{
}

QWidget *DeviceDataTypeComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                      const QModelIndex &) const
{
    // Without a shown device there is no driver to take type names from; the null editor leaves
    // the cell closed.
    DeviceLink *link = nullptr;
    DeviceObject *device = nullptr;
    if (!m_table->currentLinkAndDevice(&link, &device))
        return nullptr;
    auto *editor = new DeviceDataTypeComboBox(parent, link->typeKeyword(), device->driver);
    editor->setMinimumSize(10, 10);
    return editor;
}

// The cast relies on createEditor having made this very class. The box's own keyword and driver
// are used, not the table's current device, so that the number fits the list the box was filled
// with.
void DeviceDataTypeComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = static_cast<DeviceDataTypeComboBox *>(editor);
    box->setCurrentIndex(
            SystemDeviceInfo::instance()->dataTypeNumber(box->linkKeyword(), box->driverName(), cellText(index)));
}

void DeviceDataTypeComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                  const QModelIndex &index) const
{
    auto *box = static_cast<DeviceDataTypeComboBox *>(editor);
    writeIfChanged(model, index,
                   SystemDeviceInfo::instance()->dataTypeName(box->linkKeyword(), box->driverName(),
                                                              box->currentIndex()));
}

DeviceAccessModeComboBoxDelegate::DeviceAccessModeComboBoxDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *DeviceAccessModeComboBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                        const QModelIndex &) const
{
    auto *editor = new DeviceAccessModeComboBox(parent);
    editor->setMinimumSize(10, 10);
    return editor;
}

void DeviceAccessModeComboBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QComboBox *>(editor)->setCurrentIndex(DataAccessMode::indexOfDisplay(cellText(index)));
}

void DeviceAccessModeComboBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                    const QModelIndex &index) const
{
    const int row = static_cast<QComboBox *>(editor)->currentIndex();
    // value() gives an empty text for a row outside the list, such as -1 when nothing is selected.
    writeIfChanged(model, index, DataAccessMode::displays().value(row));
}

DeviceEnableCheckBoxDelegate::DeviceEnableCheckBoxDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *DeviceEnableCheckBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                                    const QModelIndex &) const
{
    auto *editor = new QCheckBox(tr("enable"), parent);
    // A check box does not paint its own background, so the cell's text would show through behind
    // it.
    editor->setAutoFillBackground(true);
    return editor;
}

void DeviceEnableCheckBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // Only the exact enable word checks the box. An empty cell therefore opens unchecked, and
    // committing it writes the disable word.
    static_cast<QCheckBox *>(editor)->setChecked(cellText(index) == DeviceDataTable::enableText());
}

void DeviceEnableCheckBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                                const QModelIndex &index) const
{
    writeIfChanged(model, index,
                   static_cast<QCheckBox *>(editor)->isChecked() ? DeviceDataTable::enableText()
                                                                 : DeviceDataTable::disableText());
}

DeviceVariableSelectDelegate::DeviceVariableSelectDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *DeviceVariableSelectDelegate::createEditor(QWidget *, const QStyleOptionViewItem &,
                                                    const QModelIndex &) const
{
    // With a null editor the view opens nothing, while the double click still reaches
    // DeviceDataTable::setItemTextByRtdbSelectDialog, which runs the picker.
    return nullptr;
}
