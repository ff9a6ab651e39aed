#ifndef DEVICEINFORMATION_H
#define DEVICEINFORMATION_H

#include <QtWidgets/QDialog>

class DeviceLink;
class DeviceObject;
class QHmiRtdbManager;

namespace Ui {
class Deviceinfordialog;
}

// The device dialog: name, station address, the driver chosen from the
// catalogue's drivers of the link's kind, its product and the product's
// configuration type ("Range :"), variables and parameters. Choosing a
// driver refills the products, choosing a product refills the ranges, and a
// range writes its code into the parameters. It checks its fields on OK;
// the caller copies them to and from the device.
class DeviceInformation : public QDialog
{
    Q_OBJECT
public:
    // `device` is the device being modified, null for a new one on `link`.
    DeviceInformation(QWidget *parent, DeviceLink *link, DeviceObject *device);
    ~DeviceInformation() override;

    Ui::Deviceinfordialog *form() const { return m_ui; }
    DeviceLink *link() const { return m_link; }

public slots:
    void okAccept();
    void stateview();
    void controlview();
    void setProductTypeList(int row);
    void setRangeCfgList(int row);
    void setAdditionalParam(int row);

private:
    QString kindKeyword() const;
    QString currentDriverName() const;
    void takeDriverDefaults();

    Ui::Deviceinfordialog *m_ui;
    DeviceLink *m_link;
    DeviceObject *m_device;
    QHmiRtdbManager *m_rtdb;
};

#endif // DEVICEINFORMATION_H
