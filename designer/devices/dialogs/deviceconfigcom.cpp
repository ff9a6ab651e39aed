/*
 * Edits one link of any kind in a single form, cut down to the tabs that the kind needs. The
 * constructor sets validators and defaults and removes the other tabs; it reads nothing from the
 * link, whose values the caller puts in through form(). okAccept goes through its checks in order
 * and either shows the first message that applies and stays open, or accepts. The link itself is
 * never written here, so a cancelled dialog leaves it as it was.
 */
#include "deviceconfigcom.h"

#include "devicedialog.h"
#include "devicemodel.h"
#include "devicesupport.h"
#include "fieldfocus.h"
#include "fieldvalidator.h"
#include "managersupport.h"
#include "qhmiproject.h"
#include "ui_deviceconfigdialog.h"


DeviceConfigCom::DeviceConfigCom(QWidget *parent, DeviceDialog *manager, int kind, DeviceLink *link)
    : QDialog(parent)
    , m_ui(new Ui::Deviceconfigdialog)
    , m_manager(manager)
    , m_kind(kind)
    , m_link(link)
    , m_rtdb(nullptr)
{
    devicesupport::initResources();
    m_ui->setupUi(this);

    // The numbers, the address and the ports keep what is typed; one that
    // is not valid is refused on OK, never cut into another one.
    m_ui->scanEdit->setValidator(FieldValidator::positiveNumber(this));
    // The defaults 50 and 300 are what a new link starts with; for an existing link they are
    // overwritten when its settings are copied into the form.
    m_ui->scanEdit->setText(QStringLiteral("50"));
    m_ui->timeoutEdit->setValidator(FieldValidator::positiveNumber(this));
    m_ui->timeoutEdit->setText(QStringLiteral("300"));
    m_ui->ipEdit->setValidator(FieldValidator::ipv4Address(this));
    m_ui->portEdit->setValidator(FieldValidator::tcpPort(this));
    m_ui->serportEdit->setValidator(FieldValidator::tcpPort(this));

    connect(m_ui->stateButton, &QPushButton::clicked, this, &DeviceConfigCom::stateview);
    connect(m_ui->controlButton, &QPushButton::clicked, this, &DeviceConfigCom::controlview);
    connect(m_ui->okButton, &QPushButton::clicked, this, &DeviceConfigCom::okAccept);
    connect(m_ui->cancleButton, &QPushButton::clicked, this, &QDialog::reject);

    // Read once at construction, so a manager set later is not seen by this dialog.
    m_rtdb = QHmiProject::m_rtdbManager;

    // Keep the tabs of the kind: the basic tab and the kind's own one.
    QWidget *ownTab = nullptr;
    QString title;
    // The kinds without a page of their own leave `ownTab` null, which matches no page, so the
    // loop below keeps the basic tab alone.
    switch (kind) {
    case DeviceLink::Serial:
        ownTab = m_ui->tab_2;
        title = tr("Serial Link Configuration");
        break;
    case DeviceLink::TcpClient:
        ownTab = m_ui->tab_3;
        title = tr("TCP Client Link Configuration");
        break;
    case DeviceLink::TcpServer:
        ownTab = m_ui->tab_4;
        title = tr("TCP Server Link Configuration");
        break;
    case DeviceLink::Kembra:
        title = tr("KemBRA Link Configuration");
        break;
    default:
        title = tr("Common Link Configuration");
        break;
    }
    // Runs from the last tab down because removeTab shifts the later ones: going up, removing
    // index 1 would move the old 2 to 1 and skip it. Index 0 is the basic tab and is not visited.
    // removeTab does not delete the page, so the fields on removed tabs still exist and may be
    // read or set through form().
    for (int index = m_ui->devicetabWidget->count() - 1; index > 0; --index) {
        if (m_ui->devicetabWidget->widget(index) != ownTab)
            m_ui->devicetabWidget->removeTab(index);
    }
    setWindowTitle(title);
    m_ui->devicetabWidget->setCurrentIndex(0);
    toolwindows::focusFirstField(this);
}

DeviceConfigCom::~DeviceConfigCom()
{
    delete m_ui;
}

// Empty fields are asked for before malformed ones, so each gets its own wording. The server
// fields are tested for their own kind only: a serial link passes with an empty `ipEdit`, which
// its user cannot see. The duplicate name check comes last, gets `m_link` along with the name, and
// is skipped when there is no manager or no root.
void DeviceConfigCom::okAccept()
{
    QString message;
    if (m_ui->linkEdit->text().isEmpty())
        message = tr("Link name is empty, Please setting!");
    else if (m_ui->scanEdit->text().isEmpty())
        message = tr("Scan period can not be empty, Please setting!");
    else if (m_ui->timeoutEdit->text().isEmpty())
        message = tr("Timeout can not be empty, Please setting!");
    else if (!m_ui->scanEdit->hasAcceptableInput())
        message = FieldValidator::refusal(m_ui->scanEdit, tr("Scan period"));
    else if (!m_ui->timeoutEdit->hasAcceptableInput())
        message = FieldValidator::refusal(m_ui->timeoutEdit, tr("Timeout"));
    else if (m_kind == DeviceLink::TcpClient && m_ui->ipEdit->text().isEmpty())
        message = tr("Server IP address can not be empty, Please setting!");
    else if (m_kind == DeviceLink::TcpClient && m_ui->portEdit->text().isEmpty())
        message = tr("Server port can not be empty, Please setting!");
    else if (m_kind == DeviceLink::TcpClient && !m_ui->ipEdit->hasAcceptableInput())
        message = FieldValidator::refusal(m_ui->ipEdit, tr("Server IP address"));
    else if (m_kind == DeviceLink::TcpClient && !m_ui->portEdit->hasAcceptableInput())
        message = FieldValidator::refusal(m_ui->portEdit, tr("Server port"));
    else if (m_kind == DeviceLink::TcpServer && m_ui->serportEdit->text().isEmpty())
        message = tr("Server port can not be empty, Please setting!");
    else if (m_kind == DeviceLink::TcpServer && !m_ui->serportEdit->hasAcceptableInput())
        message = FieldValidator::refusal(m_ui->serportEdit, tr("Server port"));
    else if (m_manager && m_manager->root() && m_manager->root()->findLink(m_ui->linkEdit->text(), m_link))
        message = tr("Link name already exist!");
    if (!message.isEmpty()) {
        managersupport::showAbout(this, tr("Error"), message);
        return;
    }
    accept();
}

// A cancelled or empty pick leaves the field as it was.
void DeviceConfigCom::stateview()
{
    managersupport::pickInto(m_rtdb, QHmiRtdbManager::QualifiedDataMode, m_ui->stateEdit);
}

void DeviceConfigCom::controlview()
{
    managersupport::pickInto(m_rtdb, QHmiRtdbManager::QualifiedDataMode, m_ui->controlEdit);
}
