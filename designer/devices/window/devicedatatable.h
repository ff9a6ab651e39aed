#ifndef DEVICEDATATABLE_H
#define DEVICEDATATABLE_H

#include <QtCore/QList>
#include <QtWidgets/QTableWidget>

class DeviceData;
class DeviceDialog;
class DeviceLink;
class DeviceObject;
class QAction;
class QMenu;
class QTreeWidgetItem;

// The device data of the device that is current in the device tree, one row
// per item. Edits stay in the rows until the tree's current item changes or
// the window closes; then the rows are checked and, when they pass, written
// back into the device. A failed check keeps the user on the device.
class DeviceDataTable : public QTableWidget
{
    Q_OBJECT
public:
    enum Column {
        TypeColumn = 0,
        AddressColumn = 1,
        GroupColumn = 2,
        DataNameColumn = 3,
        StatusColumn = 4,
        ModeColumn = 5,
        EnableColumn = 6
    };

    DeviceDataTable(QWidget *parent, DeviceDialog *owner);
    ~DeviceDataTable() override;

    // Auto-group settings, kept for the life of the table.
    int analogMaxRange = 8;
    int digitalMaxRange = 64;
    bool includeDisabledData = false;

    // The words of the "Enable" column.
    static QString enableText();
    static QString disableText();

    QTreeWidgetItem *currentTreeItem() const { return m_currentTreeItem; }
    QMenu *contextMenu() const { return m_menu; }
    QAction *newDataAction() const { return m_newAction; }
    QAction *deleteDataAction() const { return m_deleteAction; }
    QAction *batchDataAction() const { return m_batchAction; }
    QAction *autoGroupAction() const { return m_autoGroupAction; }

    // Writes the rows of the device of `item` (nothing for other items);
    // neither clears the table nor changes the item it shows.
    void fillFromTreeItem(QTreeWidgetItem *item);
    // Runs the device data check with the group test over the rows of the
    // shown device; true without one. Only rows the user changed or added
    // can fail it: a fault of a row as it was read is told, and passes.
    bool checkCurrentDevice();
    // Replaces the shown device's data by the rows.
    void storeCurrentDevice();
    // Drops every row and forgets the shown item.
    void clearTable();

    // The link and device shown, both null when no device is shown.
    bool currentLinkAndDevice(DeviceLink **link, DeviceObject **device) const;

signals:
    void deviceDataCheckInvalid(QTreeWidgetItem *item);

public slots:
    void deviceTreeItemChange(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void tableContentChanged(QTableWidgetItem *item);
    void addData();
    void deleteData();
    void batchAddData();
    void autoGroupData();
    void setItemTextByRtdbSelectDialog(int row, int column);

private slots:
    void rightMenuAboutToShow();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // Writes the cells of a row; setRow() also makes its first cell current.
    void writeRow(int row, const QString &type, const QString &group, const QString &address,
                  const QString &dataName, const QString &statusVar, const QString &mode, bool enable);
    void setRow(int row, const QString &type, const QString &group, const QString &address,
                const QString &dataName, const QString &statusVar, const QString &mode, bool enable);
    void appendRow(const QString &type, const QString &group, const QString &address, const QString &dataName,
                   const QString &statusVar, const QString &mode, bool enable);
    // Temporary items of the rows, in row order; the caller deletes them.
    QList<DeviceData *> rowsToDeviceData() const;
    // The stored item a row shows unchanged since it was read, or null.
    const DeviceData *rowAsRead(int row, const QList<DeviceData *> &stored) const;
    bool checkRows(const DeviceLink &link, const DeviceObject &device, QList<DeviceData *> *items,
                   bool groupOptional);
    QList<int> selectedRowsDescending() const;
    QString cellText(int row, int column) const;

    DeviceDialog *m_owner;
    QTreeWidgetItem *m_currentTreeItem = nullptr;
    QAction *m_newAction;
    QAction *m_deleteAction;
    QAction *m_batchAction;
    QAction *m_autoGroupAction;
    QMenu *m_menu;
    // Set while the table writes cells itself: those are no user edits.
    int m_writing = 0;
};

#endif // DEVICEDATATABLE_H
