#ifndef DEVICEDATADELEGATES_H
#define DEVICEDATADELEGATES_H

#include <QtWidgets/QComboBox>
#include <QtWidgets/QStyledItemDelegate>

class DeviceDataTable;

// The data-type names of one driver for one link kind, in catalogue order.
class DeviceDataTypeComboBox : public QComboBox
{
    Q_OBJECT
public:
    DeviceDataTypeComboBox(QWidget *parent, const QString &linkKeyword, const QString &driverName);

    QString linkKeyword() const { return m_linkKeyword; }
    QString driverName() const { return m_driverName; }

private:
    QString m_linkKeyword;
    QString m_driverName;
};

// The display texts of the access modes in their order.
class DeviceAccessModeComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit DeviceAccessModeComboBox(QWidget *parent);
};

// The editors of the data table's columns write a new text only when it
// differs from the cell's, so that an unchanged edit changes nothing.
class DeviceDataTypeComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DeviceDataTypeComboBoxDelegate(DeviceDataTable *table);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    DeviceDataTable *m_table;
};

class DeviceAccessModeComboBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DeviceAccessModeComboBoxDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

class DeviceEnableCheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DeviceEnableCheckBoxDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

// The variable columns have no editor: they change through the picker.
class DeviceVariableSelectDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit DeviceVariableSelectDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

#endif // DEVICEDATADELEGATES_H
