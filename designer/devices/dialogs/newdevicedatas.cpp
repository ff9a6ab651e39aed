/*
 * Runs the dialog that collects the values for a batch of device data. The constructor fills the
 * type list for the given link and device and the list of real-time databases, and leaves both
 * without a selection. OK leads to okaccept(), which tests the form and either shows one message
 * and keeps the dialog open or accepts it; Cancel rejects. The form is deleted with the dialog, so
 * its values must be read before that.
 */
#include "newdevicedatas.h"

#include "devicemodel.h"
#include "devicesupport.h"
#include "fieldfocus.h"
#include "fieldvalidator.h"
#include "managersupport.h"
#include "qhmiproject.h"
#include "systemdeviceinfo.h"
#include "ui_newdivicedatas.h"


NewDeviceDatas::NewDeviceDatas(DeviceLink *link, DeviceObject *device, QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::NewDiviceDatas)
    , m_link(link)
    , m_device(device)
    , m_rtdb(QHmiProject::m_rtdbManager)
{
    m_ui->setupUi(this);

    if (m_link && m_device) {
        const QStringList types =
                SystemDeviceInfo::instance()->dataTypeNames(m_link->typeKeyword(), m_device->driver);
        if (!types.isEmpty())
            m_ui->datatypecomboBox->addItems(types);
    }
    // Adding items to an empty combo box selects the first one; this clears the selection again.
    m_ui->datatypecomboBox->setCurrentIndex(-1);

    // The numbers keep the digits typed: "007" is refused by OK as it
    // stands instead of turning into 0 while typing.
    for (QLineEdit *field : { m_ui->countlineEdit, m_ui->fromlineEdit, m_ui->grouplineEdit, m_ui->datafromlineEdit })
        field->setValidator(FieldValidator::wholeNumber(this));

    const QStringList databases = devicesupport::rtdbDatabaseNames();
    if (!databases.isEmpty())
        m_ui->databasecomboBox->addItems(databases);
    // Without a selection the text is empty, which okaccept() takes as "bind no real-time data". A
    // preselected database would make name and start offset mandatory.
    m_ui->databasecomboBox->setCurrentIndex(-1);

    m_ui->modecomboBox->setCurrentIndex(0);

    connect(m_ui->okButton, &QPushButton::clicked, this, &NewDeviceDatas::okaccept);
    connect(m_ui->cancelpushButton, &QPushButton::clicked, this, &QDialog::reject);
    toolwindows::focusFirstField(this);
}

NewDeviceDatas::~NewDeviceDatas()
{
    delete m_ui;
}

void NewDeviceDatas::okaccept()
{
    const bool database = !m_ui->databasecomboBox->currentText().isEmpty();
    QString message;
    // The chain stops at the first fault, so one message is shown at a time. Name and start offset
    // are demanded just when a database is chosen. A count of 65536 passes, 65537 is refused.
    if (database && m_ui->datalineEdit->text().isEmpty())
        message = tr("Realtime data name can not be empty, Please setting!");
    else if (m_ui->fromlineEdit->text().isEmpty() || m_ui->countlineEdit->text().isEmpty())
        message = tr(" Range of device data is incompleted, Please setting!");
    else if (m_ui->countlineEdit->text().toLongLong() > maxCount)
        message = tr("Count of device data can not exceed %1, Please setting!").arg(maxCount);
    else if (m_ui->grouplineEdit->text().isEmpty())
        message = tr(" Group of device data can not be empty, Please setting!");
    else if (database && m_ui->datafromlineEdit->text().isEmpty())
        message = tr("Range of realtime data is incompleted, Please setting!");
    // The digits are judged after the fields are known to be filled. Without a database the offset
    // field is passed as null, so that its text is not judged.
    if (message.isEmpty()) {
        message = FieldValidator::firstRefusal({ { m_ui->countlineEdit, tr("Count") },
                                                 { m_ui->fromlineEdit, tr("Start address") },
                                                 { m_ui->grouplineEdit, tr("Group") },
                                                 { database ? m_ui->datafromlineEdit : nullptr, tr("Start offset") } });
    }
    if (!message.isEmpty()) {
        managersupport::showAbout(this, tr("Error"), message);
        return;
    }
    accept();
}
