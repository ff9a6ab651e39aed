#ifndef IOINFORMATION_H
#define IOINFORMATION_H

#include "devicebinding.h"

#include <QtWidgets/QDialog>

class DeviceDialog;

namespace Ui {
class IoInformation;
}

// Binds one real-time data item to a place in a controller: a link of the
// device manager, a device on it, a data type of the device's driver, a
// group, an address and an access mode. It starts from the item's binding
// and changes nothing itself: the caller reads the form after the dialog was
// accepted. The empty link entry stands for "no binding". With a link, OK
// refuses an empty address or group and a group that is not digits; the
// address is the driver's to judge when the binding is applied.
class IoInformation : public QDialog
{
    Q_OBJECT
public:
    IoInformation(QWidget *parent, const DeviceBinding &binding);
    ~IoInformation() override;

    Ui::IoInformation *form() const { return m_ui; }
    // The binding of the form's values, and whether to regroup.
    DeviceBinding binding() const;
    bool autoGroup() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void change(const QString &link);
    void changetype(const QString &device);
    void okaccept();

private:
    QStringList deviceNames(const QString &link) const;
    QStringList dataTypeNames(const QString &link, const QString &device) const;
    void resetAddressFields();

    Ui::IoInformation *m_ui;
    DeviceDialog *m_manager;
};

#endif // IOINFORMATION_H
