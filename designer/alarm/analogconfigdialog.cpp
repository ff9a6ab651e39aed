/*
 * Runs the form for one analog limit alarm and decides whether its entries may be accepted. The
 * pick buttons fill the variable fields through the data manager, and partFields() maps a part
 * number to its widgets, so the checks can loop over the four parts instead of naming each field.
 * Accepting goes through on_buttonBox_accepted(), where the first failed check shows its message
 * and returns before accept().
 */
#include "analogconfigdialog.h"
#include "ui_analogconfigdialog.h"

#include "alarmmodel.h"
#include "managersupport.h"
#include "qhmiproject.h"

#include <QtCore/QEvent>

AnalogConfigDialog::AnalogConfigDialog(QWidget *parent)
    : QDialog(parent), m_ui(new Ui::AnalogConfigDialog), m_rtdbManager(QHmiProject::m_rtdbManager)
{
    managersupport::initResources();
    m_ui->setupUi(this);
}

AnalogConfigDialog::~AnalogConfigDialog()
{
    // The generated form class is no QObject and needs its own delete; the widgets it points to
    // are children of the dialog and go with it.
    delete m_ui;
}

AnalogConfigDialog::PartFields AnalogConfigDialog::partFields(int part) const
{
    const Ui::AnalogConfigDialog &f = *m_ui;
    switch (part) {
    case AnalogAlarmMessage::High:
        return { f.label_3, f.hUsableEdit, f.hBorderEdit, f.hAlarmText, f.hAlarmResumeText };
    case AnalogAlarmMessage::HighHigh:
        return { f.label_4, f.hhUseableEdit, f.hhBorderEdit, f.hhAlarmText, f.hhAlarmResumeText };
    case AnalogAlarmMessage::Low:
        return { f.label_5, f.lUsabelEdit, f.lBorderEdit, f.lAlarmText, f.lAlarmResumeText };
    // LowLow lands here, and so does a number outside the enum, so callers must keep to 0 to
    // PartCount - 1.
    default:
        return { f.label_6, f.llUseableEdit, f.llBorderEdit, f.llAlarmText, f.llAlarmResumeText };
    }
}

void AnalogConfigDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void AnalogConfigDialog::pickInto(QLineEdit *field)
{
    managersupport::pickInto(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, field);
}

void AnalogConfigDialog::on_pushButton_9_clicked()
{
    managersupport::pickDataInto(m_rtdbManager, m_ui->databaseEdit, m_ui->dataEdit);
}

// setupUi() connects these slots by their names, on_<object>_clicked, so renaming a button or a
// slot breaks the connection without a compile error. The button numbers do not follow the order
// of the fields.
void AnalogConfigDialog::on_pushButton_10_clicked() { pickInto(m_ui->ackDataEdit); }
void AnalogConfigDialog::on_pushButton_clicked() { pickInto(m_ui->hUsableEdit); }
void AnalogConfigDialog::on_pushButton_5_clicked() { pickInto(m_ui->hBorderEdit); }
void AnalogConfigDialog::on_pushButton_2_clicked() { pickInto(m_ui->hhUseableEdit); }
void AnalogConfigDialog::on_pushButton_6_clicked() { pickInto(m_ui->hhBorderEdit); }
void AnalogConfigDialog::on_pushButton_3_clicked() { pickInto(m_ui->lUsabelEdit); }
void AnalogConfigDialog::on_pushButton_7_clicked() { pickInto(m_ui->lBorderEdit); }
void AnalogConfigDialog::on_pushButton_4_clicked() { pickInto(m_ui->llUseableEdit); }
void AnalogConfigDialog::on_pushButton_8_clicked() { pickInto(m_ui->llBorderEdit); }

void AnalogConfigDialog::showError(const QString &text)
{
    managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), text);
}

void AnalogConfigDialog::on_buttonBox_accepted()
{
    if (m_ui->databaseEdit->text().isEmpty() || m_ui->dataEdit->text().isEmpty()) {
        showError(tr("Data can't be empty!"));
        return;
    }
    // One limit variable in any of the four parts is enough.
    bool anyLimit = false;
    for (int part = 0; part < AnalogAlarmMessage::PartCount; ++part)
        anyLimit = anyLimit || !partFields(part).limitVar->text().isEmpty();
    if (!anyLimit) {
        showError(tr("Limit value can't be empty!"));
        return;
    }
    // A part without limit variable is not stored, so whatever else it holds
    // would be lost.
    for (int part = 0; part < AnalogAlarmMessage::PartCount; ++part) {
        const PartFields fields = partFields(part);
        // A part with all four fields empty counts as absent and passes. With only an alarm text
        // in HighHigh, otherValues is true while the limit is empty, and the message names the
        // part by the text of label_4.
        const bool otherValues = !fields.enableVar->text().isEmpty()
                || !fields.alarmText->text().isEmpty() || !fields.restoreText->text().isEmpty();
        if (fields.limitVar->text().isEmpty() && otherValues) {
            showError(tr("Limit value of %1 can't be empty!").arg(fields.label->text()));
            return;
        }
    }
    accept();
}

void AnalogConfigDialog::on_buttonBox_rejected()
{
    reject();
}
