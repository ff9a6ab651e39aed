/*
 * Shows two group spans and a check box, checks the spans on OK and hands the values back through
 * getters. The constructor fills the fields from the caller's values, and on_okBtn_clicked calls
 * accept once both spans pass. A refused OK leaves the dialog open with the typed text, so the
 * getters are to be read after the dialog was accepted.
 */
#include "autogroupdialog.h"

#include "fieldvalidator.h"
#include "managersupport.h"
#include "ui_autogroupdialog.h"

#include <QtCore/QEvent>

// The analog span comes before the digital one; both are int, so swapped arguments would compile
// unnoticed.
AutoGroupDialog::AutoGroupDialog(QWidget *parent, int analogMaxRange, int digitalMaxRange,
                                 bool includeDisabledData)
    : QDialog(parent)
    , m_ui(new Ui::AutoGroupDialog)
{
    m_ui->setupUi(this);
    m_ui->DigitalMaxRangelineEdit->setText(QString::number(digitalMaxRange));
    m_ui->AnalogMaxRangelineEdit->setText(QString::number(analogMaxRange));
    m_ui->DisableDataGroupCheckBox->setChecked(includeDisabledData);
    // The ranges keep what is typed; OK refuses what is no whole number from
    // 1 up instead of the field turning "-32" into 32.
    m_ui->DigitalMaxRangelineEdit->setValidator(FieldValidator::positiveNumber(this));
    m_ui->AnalogMaxRangelineEdit->setValidator(FieldValidator::positiveNumber(this));
    connect(m_ui->cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

AutoGroupDialog::~AutoGroupDialog()
{
    delete m_ui;
}

// toInt gives 0 for text it cannot convert, such as a number above 2147483647.
int AutoGroupDialog::digitalMaxRange() const
{
    return m_ui->DigitalMaxRangelineEdit->text().toInt();
}

int AutoGroupDialog::analogMaxRange() const
{
    return m_ui->AnalogMaxRangelineEdit->text().toInt();
}

bool AutoGroupDialog::includeDisabledData() const
{
    return m_ui->DisableDataGroupCheckBox->isChecked();
}

// Connected by its name: setupUi ties on_okBtn_clicked to the clicked signal of okBtn, so renaming
// either one breaks the link.
void AutoGroupDialog::on_okBtn_clicked()
{
    if (m_ui->DigitalMaxRangelineEdit->text().isEmpty()) {
        managersupport::showAbout(this, tr("Error"), tr("Max range of digital can not be empty!"));
        return;
    }
    if (m_ui->AnalogMaxRangelineEdit->text().isEmpty()) {
        managersupport::showAbout(this, tr("Error"), tr("Max range of analog can not be empty!"));
        return;
    }
    // Runs after the two empty checks, which have messages of their own; what is left to refuse
    // here is text of the wrong form.
    const QString refusal = FieldValidator::firstRefusal({ { m_ui->DigitalMaxRangelineEdit, tr("Max range of digital") },
                                                           { m_ui->AnalogMaxRangelineEdit, tr("Max range of analog") } });
    if (!refusal.isEmpty()) {
        managersupport::showAbout(this, tr("Error"), refusal);
        return;
    }
    accept();
}

void AutoGroupDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
