/*
 * Lets the user edit the alarm settings in a form and closes with OK only when the numbers pass.
 * Both number fields get a validator on construction, and OK checks them once more before
 * accepting. The dialog stores nothing itself: values stay in the form's fields, where the caller
 * puts them before and reads them after.
 */
#include "alarmbuffsizeconfigdialog.h"
#include "ui_alarmbuffsizeconfigdialog.h"

#include "fieldvalidator.h"
#include "managersupport.h"

#include <QtCore/QEvent>

AlarmBuffSizeConfigDialog::AlarmBuffSizeConfigDialog(QWidget *parent)
    : QDialog(parent), m_ui(new Ui::AlarmBuffSizeConfigDialog)
{
    managersupport::initResources();
    m_ui->setupUi(this);
    m_ui->buffEdit->setValidator(FieldValidator::positiveNumber(this));
    m_ui->saveline->setValidator(FieldValidator::positiveNumber(this));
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
    // An empty field is handed over as null, so that it may stay empty; otherwise the first
    // refusal is shown and the dialog stays open with what was typed.
    const auto typed = [](QLineEdit *field) { return field->text().isEmpty() ? nullptr : field; };
    const QString refusal = FieldValidator::firstRefusal({ { typed(m_ui->buffEdit), tr("Alarm buff size") },
                                                           { typed(m_ui->saveline), tr("Save days") } });
    if (!refusal.isEmpty()) {
        managersupport::showMessage(this, QMessageBox::Warning, windowTitle(), refusal);
        return;
    }
    accept();
}

void AlarmBuffSizeConfigDialog::on_cancelBtn_clicked()
{
    reject();
}
