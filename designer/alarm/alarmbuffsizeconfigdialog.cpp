#include "alarmbuffsizeconfigdialog.h"
#include "ui_alarmbuffsizeconfigdialog.h"

#include "managersupport.h"

#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>

AlarmBuffSizeConfigDialog::AlarmBuffSizeConfigDialog(QWidget *parent)
    : QDialog(parent), m_ui(new Ui::AlarmBuffSizeConfigDialog)
{
    managersupport::initResources();
    m_ui->setupUi(this);
    const QRegularExpression positive(QStringLiteral("^[1-9]\\d*$"));
    m_ui->buffEdit->setValidator(new QRegularExpressionValidator(positive, this));
    m_ui->saveline->setValidator(new QRegularExpressionValidator(positive, this));
    m_ui->saveline->setText(QStringLiteral("1"));
}

AlarmBuffSizeConfigDialog::~AlarmBuffSizeConfigDialog()
{
    delete m_ui;
}

void AlarmBuffSizeConfigDialog::setBuffSize(const QString &size)
{
    m_ui->buffEdit->setText(size);
}

QString AlarmBuffSizeConfigDialog::buffSize() const
{
    return m_ui->buffEdit->text();
}

void AlarmBuffSizeConfigDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void AlarmBuffSizeConfigDialog::on_okBtn_clicked()
{
    accept();
}

void AlarmBuffSizeConfigDialog::on_cancelBtn_clicked()
{
    reject();
}
