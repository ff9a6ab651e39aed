#include "online.h"
#include "ui_online.h"

#include "companionprogram.h"
#include "fieldvalidator.h"
#include "installationdirectory.h"
#include "qhmiproject.h"

Online::Online(QHmiProject *project, QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::Online),
      m_project(project)
{
    m_ui->setupUi(this);
    setUpAddressField(m_ui->IplineEdit, project ? project->defaultIPAddr() : QString());
    // The fields keep what is typed; a value that is not valid is refused
    // on Run, never cut into another one. The port is any TCP port, so that
    // a panel reached through a forwarded or standard port can be named.
    m_ui->portlineEdit->setValidator(FieldValidator::tcpPort(this));
    m_ui->portlineEdit->setText(QStringLiteral("8200"));
    m_ui->TimeoutlineEdit->setValidator(FieldValidator::positiveNumber(this));
    m_ui->TimeoutlineEdit->setText(QStringLiteral("200"));
    m_ui->CyclelineEdit->setValidator(FieldValidator::positiveNumber(this));
    m_ui->CyclelineEdit->setText(QStringLiteral("200"));
    connect(m_ui->runButton, &QAbstractButton::clicked, this, &Online::running);
    connect(m_ui->CloseButton, &QAbstractButton::clicked, this, &Online::reset);
}

Online::~Online()
{
    delete m_ui;
}

void Online::retranslate()
{
    m_ui->retranslateUi(this);
}

void Online::running()
{
    if (!m_project)
        return;
    // Each value is one argument: an empty field would move the later
    // values into the wrong places, and one that is not valid is refused
    // as it stands.
    const struct {
        QLineEdit *field;
        const char *missing;
        const char *subject;
    } checks[] = {
        { m_ui->IplineEdit, QT_TR_NOOP("Please input the HMI IP address!"), QT_TR_NOOP("HMI IP address") },
        { m_ui->portlineEdit, QT_TR_NOOP("Please input a port from 1 to 65535!"), QT_TR_NOOP("Port") },
        { m_ui->TimeoutlineEdit, QT_TR_NOOP("Please input the timeout in milliseconds!"), QT_TR_NOOP("Timeout") },
        { m_ui->CyclelineEdit, QT_TR_NOOP("Please input the cycle in milliseconds!"), QT_TR_NOOP("Cycle") },
    };
    for (const auto &check : checks) {
        const QString message = check.field->text().isEmpty()
                ? tr(check.missing)
                : FieldValidator::refusal(check.field, tr(check.subject));
        if (!message.isEmpty()) {
            warn(tr("Warning"), message);
            check.field->setFocus();
            return;
        }
    }
    managersupport::startCompanionProgram(parentWidget(), installation::directory(), QStringLiteral("ZQRun"),
                                          { m_project->projectPath(), QStringLiteral("1"), m_ui->IplineEdit->text(),
                                            m_ui->portlineEdit->text(), m_ui->TimeoutlineEdit->text(),
                                            m_ui->CyclelineEdit->text() },
                                          managersupport::StartMode::Runtime);
    reject();
}

void Online::reset()
{
    reject();
}
