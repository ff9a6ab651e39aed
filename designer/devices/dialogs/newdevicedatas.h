#ifndef NEWDEVICEDATAS_H
#define NEWDEVICEDATAS_H

#include <QtWidgets/QDialog>

class DeviceLink;
class DeviceObject;
class QHmiRtdbManager;

namespace Ui {
class NewDiviceDatas;
}

// Describes a run of device data to create at once on one device: how
// many, their data type, address prefix and start address, group and access
// mode, and optionally the real-time data items (database, name and start
// offset) to bind them to. It only checks that the values are complete; the
// caller creates the items from the form after the dialog was accepted.
class NewDeviceDatas : public QDialog
{
    Q_OBJECT
public:
    // The most items one run may create.
    static constexpr int maxCount = 65536;

    NewDeviceDatas(DeviceLink *link, DeviceObject *device, QWidget *parent);
    ~NewDeviceDatas() override;

    Ui::NewDiviceDatas *form() const { return m_ui; }

private slots:
    void okaccept();

private:
    Ui::NewDiviceDatas *m_ui;
    DeviceLink *m_link;
    DeviceObject *m_device;
    QHmiRtdbManager *m_rtdb;
};

#endif // NEWDEVICEDATAS_H
