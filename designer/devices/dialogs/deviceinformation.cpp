/*
 * Edits one device on a link, with driver, product and range lists that depend on each other. A
 * change of row in one list runs a slot that refills the next, and the last slot writes the
 * parameters field. The lists are matched to the catalogue by row number, so their order must stay
 * that of the catalogue. okAccept checks the name and address, then may copy the driver's line
 * settings to the link before it accepts; the other fields stay in the form for the caller to
 * fetch.
 */
#include "deviceinformation.h"

#include "devicemodel.h"
#include "devicesupport.h"
#include "fieldvalidator.h"
#include "managersupport.h"
#include "qhmiproject.h"
#include "systemdeviceinfo.h"
#include "ui_deviceinfordialog.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>

DeviceInformation::DeviceInformation(QWidget *parent, DeviceLink *link, DeviceObject *device)
    : QDialog(parent)
    , m_ui(new Ui::Deviceinfordialog)
    , m_link(link)
    , m_device(device)
    , m_rtdb(nullptr)
{
    devicesupport::initResources();
    m_ui->setupUi(this);

    const QStringList drivers = SystemDeviceInfo::instance()->driverDescriptions(kindKeyword());
    if (!drivers.isEmpty())
        m_ui->drivercomboBox->addItems(drivers);
    // Filling an empty combo box selects its first row by itself; this undoes it, so that no
    // driver is chosen at the start. It happens before the connections below, so no slot runs yet.
    m_ui->drivercomboBox->setCurrentIndex(-1);

    // Two digits; a longer or shorter number stays as typed and is refused
    // by OK instead of being cut.
    m_ui->deviceaddressEdit->setValidator(FieldValidator::twoDigits(this));

    connect(m_ui->drivercomboBox, &QComboBox::currentIndexChanged, this, &DeviceInformation::setProductTypeList);
    connect(m_ui->productComboBox, &QComboBox::currentIndexChanged, this, &DeviceInformation::setRangeCfgList);
    connect(m_ui->rangeComboBox, &QComboBox::currentIndexChanged, this, &DeviceInformation::setAdditionalParam);
    connect(m_ui->stateButton, &QPushButton::clicked, this, &DeviceInformation::stateview);
    connect(m_ui->controlButton, &QPushButton::clicked, this, &DeviceInformation::controlview);
    connect(m_ui->okButton, &QPushButton::clicked, this, &DeviceInformation::okAccept);
    connect(m_ui->cancleButton, &QPushButton::clicked, this, &QDialog::reject);

    m_rtdb = QHmiProject::m_rtdbManager;
}

DeviceInformation::~DeviceInformation()
{
    delete m_ui;
}

// First key of the catalogue lookups in this dialog; empty when there is no link.
QString DeviceInformation::kindKeyword() const
{
    return m_link ? m_link->typeKeyword() : QString();
}

QString DeviceInformation::currentDriverName() const
{
    return SystemDeviceInfo::instance()->driverName(kindKeyword(), m_ui->drivercomboBox->currentIndex());
}

void DeviceInformation::setProductTypeList(int row)
{
    const QString driver = SystemDeviceInfo::instance()->driverName(kindKeyword(), row);
    // Clearing first drops the row to -1, so the new list's row 0 counts as a change even if row 0
    // was selected before. That change runs setRangeCfgList and, when there are ranges,
    // setAdditionalParam: choosing a driver thus also picks its first product and first range and
    // replaces the parameters.
    m_ui->productComboBox->clear();
    m_ui->productComboBox->addItems(SystemDeviceInfo::instance()->productNames(kindKeyword(), driver));
}

void DeviceInformation::setRangeCfgList(int row)
{
    // The driver is not passed in but read from its combo box, which already holds the new row
    // when this slot runs. `row` is -1 while the product list is being cleared.
    const QString driver = currentDriverName();
    const QString product = SystemDeviceInfo::instance()->productName(kindKeyword(), driver, row);
    m_ui->rangeComboBox->clear();
    m_ui->rangeComboBox->addItems(SystemDeviceInfo::instance()->configTypeDisplays(kindKeyword(), driver, product));
}

void DeviceInformation::setAdditionalParam(int row)
{
    // Without a range the parameters are free to edit, and the text already there is kept.
    if (row == -1) {
        m_ui->paramerEdit->setEnabled(true);
        return;
    }
    const QString driver = currentDriverName();
    const QString product = SystemDeviceInfo::instance()->productName(kindKeyword(), driver,
                                                                      m_ui->productComboBox->currentIndex());
    const QString code = SystemDeviceInfo::instance()->configTypeCode(kindKeyword(), driver, product, row);
    m_ui->paramerEdit->setEnabled(false);
    // Replaces the whole text, not just one entry: code "7" gives "product_cfg_type=7". The field
    // is locked as long as a range is selected.
    m_ui->paramerEdit->setText(QStringLiteral("product_cfg_type=") + code);
}

void DeviceInformation::okAccept()
{
    QString message;
    if (m_ui->devicenameEdit->text().isEmpty())
        message = tr("Device name is empty, Please setting!");
    else if (m_ui->deviceaddressEdit->text().isEmpty())
        message = tr("Device address is empty, Please setting!");
    else if (!m_ui->deviceaddressEdit->hasAcceptableInput())
        message = FieldValidator::refusal(m_ui->deviceaddressEdit, tr("Device address"));
    else if (m_link && m_link->findDevice(m_ui->devicenameEdit->text(), m_device))
        message = tr("Device name already exist!");
    if (!message.isEmpty()) {
        managersupport::showAbout(this, tr("Error"), message);
        return;
    }
    // The defaults are taken after all checks have passed, so a refused OK leaves the link's line
    // settings alone.
    if (m_ui->setdefalutchk->isChecked())
        takeDriverDefaults();
    accept();
}

// The driver's default line settings go to the link (and so to every device
// on it); its default address replaces the one typed. Nothing is taken
// when no driver is chosen or the driver has no defaults.
void DeviceInformation::takeDriverDefaults()
{
    // The cast gives null for a null link as well as for other kinds, so defaults apply to serial
    // links only.
    auto *serial = qobject_cast<DeviceSerialLink *>(m_link);
    if (!serial)
        return;
    const CatalogDriver *driver =
            SystemDeviceInfo::instance()->driverAt(kindKeyword(), m_ui->drivercomboBox->currentIndex());
    if (!driver || !driver->defaults)
        return;
    // The catalogue's texts are those of the installation, not translated.
    serial->databit.setBySourceDisplay(driver->defaults->databit);
    serial->stopbit.setBySourceDisplay(driver->defaults->stopbit);
    serial->baud.setBySourceDisplay(driver->defaults->baud);
    serial->parity.setBySourceDisplay(driver->defaults->checksum);
    // The address goes into the field, not into the device; it reaches the device when the caller
    // copies the form after the accept.
    m_ui->deviceaddressEdit->setText(driver->defaults->addr);
}

void DeviceInformation::stateview()
{
    managersupport::pickInto(m_rtdb, QHmiRtdbManager::QualifiedDataMode, m_ui->stateEdit);
}

void DeviceInformation::controlview()
{
    managersupport::pickInto(m_rtdb, QHmiRtdbManager::QualifiedDataMode, m_ui->controlEdit);
}
