#ifndef DEVICEDIALOG_H
#define DEVICEDIALOG_H

#include "devicebinding.h"
#include "qhmiproject.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

class DeviceDataTable;
class DeviceSerialize;
class DeviceTree;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class QVBoxLayout;

// The device manager ("equipment_manager"): the window "Device Manager" with
// the tree of links and devices beside the data table of the current
// device. It owns the open project's device model and keeps it in
// "device.xml". The real-time database editor binds variables to device
// addresses through its binding operations.
class DeviceDialog : public QDialog, public QHmiProjectManager
{
    Q_OBJECT
    Q_INTERFACES(QHmiProjectManager)
public:
    explicit DeviceDialog(QWidget *parent = nullptr);
    ~DeviceDialog() override;

    QString name() override;
    void createNewProject(QHmiProject *project) override;
    void loadProject(QHmiProject *project) override;
    void saveProject(QHmiProject *project) override;
    void closeProject(QHmiProject *project) override;
    int show(int mode) override;

    // The device model of the open project; null before the first project,
    // after a close and after a failed load.
    DeviceSerialize *root() const { return m_root; }
    DeviceTree *deviceTree() const { return m_tree; }
    DeviceDataTable *dataTable() const { return m_table; }

    // Set while the data table lets the user pick a variable through the
    // real-time database editor, which then keeps the type filter the table
    // prepared instead of clearing it.
    bool keepTypeFilter() const { return m_keepTypeFilter; }
    void setKeepTypeFilter(bool keep) { m_keepTypeFilter = keep; }

    // Look-ups of the binding dialog (names compared exactly).
    QStringList linkNames() const;
    QStringList deviceNames(const QString &linkName) const;
    QStringList dataTypeNames(const QString &linkName, const QString &deviceName) const;

    // Binding operations of the real-time database editor. Only the
    // grouping marks the project modified; none refreshes the window. The
    // link and device of a binding handed in are those named beside it.
    // The binding of the first device data item of that name, in link,
    // device and row order; empty when none.
    DeviceBinding findDataBinding(const QString &dataName) const;
    // findDataBinding() of every bound name at once, for a whole table.
    QHash<QString, DeviceBinding> dataBindings() const;
    void addDeviceData(const QString &linkName, const QString &deviceName, const QString &dataName,
                       const DeviceBinding &binding);
    void removeDeviceData(const QString &linkName, const QString &deviceName, const QString &dataName);
    // Runs the device data check over the device's data as they would be
    // with `binding` for `dataName` (its item replaced, or a new one
    // appended); false, after the message, when that item fails it (faults
    // of other items, which do not hide its own, are passed over). True
    // without such a device.
    bool checkDeviceData(const QString &linkName, const QString &deviceName, const QString &dataName,
                         const DeviceBinding &binding);
    void updateDeviceData(const QString &linkName, const QString &deviceName, const QString &dataName,
                          const DeviceBinding &binding);
    void autoGroupDeviceData(const QString &linkName, const QString &deviceName);

    // Checks and stores the rows of the data table; false (the table has
    // shown why) when they fail the check.
    bool commitDataTable();

public slots:
    void deviceDialogClose();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void resetRoot();

    DeviceTree *m_tree;
    QSplitter *m_splitter;
    QPushButton *m_closeButton;
    QVBoxLayout *m_mainLayout;
    QHBoxLayout *m_buttonLayout;
    DeviceDataTable *m_table;
    DeviceSerialize *m_root = nullptr;
    bool m_keepTypeFilter = false;
};

#endif // DEVICEDIALOG_H
