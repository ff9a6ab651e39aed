/*
 * Lets the user tie a variable to a link, device, data type, group, address and mode, and returns
 * the choice as a DeviceBinding. The constructor fills the lists from the device manager and
 * selects the given binding before it connects the signals. From then on a new link refills
 * devices and types, a new device refills types, and both reset the address fields. okaccept
 * demands an address and a group only if a link is chosen; the caller then reads binding() and
 * autoGroup().
 */
#include "ioinformation.h"

#include "devicedialog.h"
#include "fieldfocus.h"
#include "fieldvalidator.h"
#include "managersupport.h"
#include "qhmiproject.h"
#include "ui_ioinformation.h"

#include <QtCore/QDebug>
#include <QtCore/QEvent>

// The cast leaves `m_manager` null if the manager found is not a DeviceDialog; the name lookups
// then return empty lists.
IoInformation::IoInformation(QWidget *parent, const DeviceBinding &binding)
    : QDialog(parent)
    , m_ui(new Ui::IoInformation)
    , m_manager(dynamic_cast<DeviceDialog *>(QHmiProject::getManager(QStringLiteral("equipment_manager"))))
{
    m_ui->setupUi(this);
    // The group keeps what is typed and OK refuses what is not digits; the
    // address is the driver's to judge (a Modbus point is "0.0.1"), which
    // the device data check does when the binding is applied.
    m_ui->GrouplineEdit->setValidator(FieldValidator::digits(this));
    m_ui->autocheckBox->setChecked(true);

    // Without links the lists stay empty and the given binding is not shown at all.
    const QStringList links = m_manager ? m_manager->linkNames() : QStringList();
    if (!links.isEmpty()) {
        // The blank first row stands for "no link" and is what okaccept recognises as unlinked.
        m_ui->linkscomboBox->addItem(QString());
        m_ui->linkscomboBox->addItems(links);
        if (binding.isEmpty()) {
            m_ui->linkscomboBox->setCurrentIndex(0);
        } else {
            const QString &link = binding.link;
            const QString &device = binding.device;
            // A link that is no longer there gives -1, which selects nothing; binding() then
            // returns an empty link name. Device, type and mode are looked up in the same way.
            const int linkIndex = m_ui->linkscomboBox->findText(link, Qt::MatchExactly | Qt::MatchCaseSensitive);
            m_ui->linkscomboBox->setCurrentIndex(linkIndex);
            qDebug() << "linksname indexof" << linkIndex;
            m_ui->devicecomboBox->addItems(deviceNames(link));
            m_ui->devicecomboBox->setCurrentIndex(
                    m_ui->devicecomboBox->findText(device, Qt::MatchExactly | Qt::MatchCaseSensitive));
            m_ui->datatypecomboBox->addItems(dataTypeNames(link, device));
            m_ui->datatypecomboBox->setCurrentIndex(
                    m_ui->datatypecomboBox->findText(binding.type, Qt::MatchExactly | Qt::MatchCaseSensitive));
            m_ui->GrouplineEdit->setText(binding.group);
            m_ui->AddresslineEdit->setText(binding.address);
            m_ui->modecomboBox->setCurrentIndex(
                    m_ui->modecomboBox->findText(binding.mode, Qt::MatchExactly | Qt::MatchCaseSensitive));
        }
    }

    // Connected after the fields are filled: had change or changetype run during the filling,
    // later selections could be undone and the group and address wiped.
    connect(m_ui->linkscomboBox, &QComboBox::currentTextChanged, this, &IoInformation::change);
    connect(m_ui->devicecomboBox, &QComboBox::currentTextChanged, this, &IoInformation::changetype);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->okButton, &QPushButton::clicked, this, &IoInformation::okaccept);
    toolwindows::focusFirstField(this);
}

IoInformation::~IoInformation()
{
    delete m_ui;
}

QStringList IoInformation::deviceNames(const QString &link) const
{
    return m_manager ? m_manager->deviceNames(link) : QStringList();
}

QStringList IoInformation::dataTypeNames(const QString &link, const QString &device) const
{
    return m_manager ? m_manager->dataTypeNames(link, device) : QStringList();
}

// The values are passed by position: link, device, type, group, address, mode. Most of them are
// plain texts, so a swapped pair would compile unnoticed.
DeviceBinding IoInformation::binding() const
{
    return { m_ui->linkscomboBox->currentText(), m_ui->devicecomboBox->currentText(),
             m_ui->datatypecomboBox->currentText(), m_ui->GrouplineEdit->text(),
             m_ui->AddresslineEdit->text(), m_ui->modecomboBox->currentText() };
}

bool IoInformation::autoGroup() const
{
    return m_ui->autocheckBox->isChecked();
}

void IoInformation::resetAddressFields()
{
    m_ui->AddresslineEdit->clear();
    m_ui->GrouplineEdit->clear();
    m_ui->modecomboBox->setCurrentIndex(0);
}

// Refilling the devices already fires changetype, which loads the types of the first device. The
// types are still loaded again below, because changetype returns at once for an empty name: with
// no link or a link without devices, the old types would otherwise remain.
void IoInformation::change(const QString &link)
{
    if (link.isEmpty()) {
        m_ui->devicecomboBox->clear();
    } else {
        m_ui->devicecomboBox->clear();
        m_ui->devicecomboBox->addItems(deviceNames(link));
        m_ui->devicecomboBox->setCurrentIndex(0);
    }
    m_ui->datatypecomboBox->clear();
    m_ui->datatypecomboBox->addItems(dataTypeNames(link, m_ui->devicecomboBox->currentText()));
    m_ui->datatypecomboBox->setCurrentIndex(0);
    resetAddressFields();
}

void IoInformation::changetype(const QString &device)
{
    // An empty name arrives while change() clears the device list; change() sets the types itself
    // afterwards.
    if (device.isEmpty())
        return;
    m_ui->datatypecomboBox->clear();
    m_ui->datatypecomboBox->addItems(dataTypeNames(m_ui->linkscomboBox->currentText(), device));
    m_ui->datatypecomboBox->setCurrentIndex(0);
    // Group and address belong to the previous device, so they are not carried over to the new
    // one.
    resetAddressFields();
}

void IoInformation::okaccept()
{
    // With no link chosen, none of the checks apply and OK accepts at once, which is how a binding
    // is removed. With a link, a missing address is reported before a missing group, and the form
    // of the group is checked last.
    const bool linked = !m_ui->linkscomboBox->currentText().isEmpty();
    QString message;
    if (linked && m_ui->AddresslineEdit->text().isEmpty())
        message = tr("Address is NULL,Please Setting!");
    else if (linked && m_ui->GrouplineEdit->text().isEmpty())
        message = tr("Group is NULL,Please Setting!");
    else if (linked)
        message = FieldValidator::firstRefusal({ { m_ui->GrouplineEdit, tr("Group") } });
    if (!message.isEmpty()) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("Error:"), message);
        return;
    }
    accept();
}

void IoInformation::changeEvent(QEvent *event)
{
    // Renews the form's texts when the language changes at run time; the event still goes on to
    // QDialog.
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
