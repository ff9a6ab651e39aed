// How links and devices move to and from the fields of their dialogs.

#include "deviceconfigcom.h"
#include "deviceinformation.h"
#include "devicemodel.h"
#include "systemdeviceinfo.h"
#include "ui_deviceconfigdialog.h"
#include "ui_deviceinfordialog.h"

// Copies the settings common to all link kinds; the kind's own fields are handled by the toDialog
// of its class. Redundancy travels as a row number, so the order of the combo box rows must agree
// with that of the stored choices.
void LinkSettings::toDialog(DeviceConfigCom *dialog) const
{
    Ui::Deviceconfigdialog *form = dialog->form();
    form->linkEdit->setText(name);
    form->scanEdit->setText(period);
    form->reduncomboBox->setCurrentIndex(redundancy.index());
    form->mainlinkEdit->setText(masterLink);
    form->timeoutEdit->setText(timeout);
    form->stateEdit->setText(statusVar);
    form->controlEdit->setText(controlVar);
    form->paramerEdit->setText(params);
    // The box says "forbidden" while the link stores "enabled", so the value is inverted here and
    // again in fromDialog: `enable` false shows a tick, and a tick is read back as false.
    form->forbidcheckBox->setChecked(!enable);
}

// Takes the texts exactly as they stand, without a check of its own, so it belongs after okAccept
// has let the dialog close.
void LinkSettings::fromDialog(DeviceConfigCom *dialog)
{
    const Ui::Deviceconfigdialog *form = dialog->form();
    name = form->linkEdit->text();
    period = form->scanEdit->text();
    redundancy.setByIndex(form->reduncomboBox->currentIndex());
    masterLink = form->mainlinkEdit->text();
    timeout = form->timeoutEdit->text();
    statusVar = form->stateEdit->text();
    controlVar = form->controlEdit->text();
    params = form->paramerEdit->text();
    enable = !form->forbidcheckBox->isChecked();
}

// The five line settings are chosen by row number, and fromDialog must read each from the same
// combo box.
void DeviceSerialLink::toDialog(DeviceConfigCom *dialog) const
{
    Ui::Deviceconfigdialog *form = dialog->form();
    form->devicecomboBox->setCurrentIndex(port.index());
    form->baudcomboBox->setCurrentIndex(baud.index());
    form->datacomboBox->setCurrentIndex(databit.index());
    form->stopcomboBox->setCurrentIndex(stopbit.index());
    form->checksumcomboBox->setCurrentIndex(parity.index());
}

void DeviceSerialLink::fromDialog(DeviceConfigCom *dialog)
{
    const Ui::Deviceconfigdialog *form = dialog->form();
    port.setByIndex(form->devicecomboBox->currentIndex());
    baud.setByIndex(form->baudcomboBox->currentIndex());
    databit.setByIndex(form->datacomboBox->currentIndex());
    stopbit.setByIndex(form->stopcomboBox->currentIndex());
    parity.setByIndex(form->checksumcomboBox->currentIndex());
}

// Uses `portEdit` on the client page; the server link keeps its port in `serportEdit`, although
// both classes call the member `serverPort`.
void DeviceTcpClientLink::toDialog(DeviceConfigCom *dialog) const
{
    dialog->form()->ipEdit->setText(serverIp);
    dialog->form()->portEdit->setText(serverPort);
}

void DeviceTcpClientLink::fromDialog(DeviceConfigCom *dialog)
{
    serverIp = dialog->form()->ipEdit->text();
    serverPort = dialog->form()->portEdit->text();
}

void DeviceTcpServerLink::toDialog(DeviceConfigCom *dialog) const
{
    dialog->form()->serportEdit->setText(serverPort);
}

void DeviceTcpServerLink::fromDialog(DeviceConfigCom *dialog)
{
    serverPort = dialog->form()->serportEdit->text();
}

// The driver, product and range selectors are set in this order, since each
// refills the next one; a name the catalogue does not know selects no row.
void DeviceObject::toDialog(DeviceInformation *dialog, const QString &keyword) const
{
    // `keyword` must be the one the dialog derives from its own link: the rows are computed here
    // with `keyword`, but the lists they point into are filled by the dialog's slots.
    const SystemDeviceInfo *catalogue = SystemDeviceInfo::instance();
    Ui::Deviceinfordialog *form = dialog->form();
    form->devicenameEdit->setText(name);
    form->deviceaddressEdit->setText(address);
    // Runs setProductTypeList before it returns if the row changes, so the products are in place
    // when the product row is set below.
    form->drivercomboBox->setCurrentIndex(catalogue->driverNumber(keyword, driver));
    form->manufacturerEdit->setText(manufacturer);
    form->productComboBox->setCurrentIndex(catalogue->productNumber(keyword, driver, product));
    form->stateEdit->setText(statusVar);
    form->controlEdit->setText(controlVar);
    // Must follow the product: refilling the ranges selects the first one, which writes its code
    // into this field and would overwrite the stored text.
    form->paramerEdit->setText(params);
    // A row that differs from the selected one runs setAdditionalParam. A range replaces the
    // parameters just set by its code; -1 keeps them and unlocks the field. If row 0 is wanted and
    // already selected, no signal comes and the stored text stays.
    form->rangeComboBox->setCurrentIndex(catalogue->configTypeNumber(keyword, driver, product, productCfgType));
    form->forbidcheckBox->setChecked(!enable);
}

void DeviceObject::fromDialog(DeviceInformation *dialog, const QString &keyword)
{
    const SystemDeviceInfo *catalogue = SystemDeviceInfo::instance();
    const Ui::Deviceinfordialog *form = dialog->form();
    name = form->devicenameEdit->text();
    address = form->deviceaddressEdit->text();
    // Driver, product and range code are read in this order because each lookup uses the member
    // assigned just before; with the old `driver` the product row would be looked up in the wrong
    // list.
    driver = catalogue->driverName(keyword, form->drivercomboBox->currentIndex());
    manufacturer = form->manufacturerEdit->text();
    product = catalogue->productName(keyword, driver, form->productComboBox->currentIndex());
    statusVar = form->stateEdit->text();
    controlVar = form->controlEdit->text();
    params = form->paramerEdit->text();
    productCfgType = catalogue->configTypeCode(keyword, driver, product, form->rangeComboBox->currentIndex());
    enable = !form->forbidcheckBox->isChecked();
}
