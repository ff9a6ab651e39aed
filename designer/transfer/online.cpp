#include "online.h"
#include "ui_online.h"

#include "companionprogram.h"
#include "installation.h"
#include "qhmiproject.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>

namespace {

QRegularExpressionValidator *newValidator(const char *pattern, QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QLatin1String(pattern)), parent);
}

} // namespace

Online::Online(QHmiProject *project, QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::Online),
      m_project(project)
{
    m_ui->setupUi(this);
    setUpAddressField(m_ui->IplineEdit, project ? project->defaultIPAddr() : QString());
    m_ui->portlineEdit->setValidator(newValidator("^[1-9][0-9]{3}$", this));
    m_ui->portlineEdit->setText(QStringLiteral("8200"));
    m_ui->TimeoutlineEdit->setValidator(newValidator("^[1-9]\\d*$", this));
    m_ui->TimeoutlineEdit->setText(QStringLiteral("200"));
    m_ui->CyclelineEdit->setValidator(newValidator("^[1-9]\\d*$", this));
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

bool Online::isComplete(QLineEdit *field) const
{
    QString text = field->text();
    int position = 0;
    return !text.isEmpty() && field->validator()
            && field->validator()->validate(text, position) == QValidator::Acceptable;
}

void Online::running()
{
    if (!m_project)
        return;
    // Each value is one argument: an empty or incomplete field would move
    // the later values into the wrong places.
    const struct {
        QLineEdit *field;
        const char *message;
    } checks[] = {
        { m_ui->IplineEdit, QT_TR_NOOP("Please input the HMI IP address!") },
        { m_ui->portlineEdit, QT_TR_NOOP("Please input a port from 1000 to 9999!") },
        { m_ui->TimeoutlineEdit, QT_TR_NOOP("Please input the timeout in milliseconds!") },
        { m_ui->CyclelineEdit, QT_TR_NOOP("Please input the cycle in milliseconds!") },
    };
    for (const auto &check : checks) {
        if (!isComplete(check.field)) {
            warn(tr("Warning"), tr(check.message));
            check.field->setFocus();
            return;
        }
    }
    managersupport::startCompanionProgram(parentWidget(), transfer::installationDirectory(), QStringLiteral("ZQRun"),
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
