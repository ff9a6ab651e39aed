/*
 * Runs the form for one switch alarm and checks its entries before accepting them. Pick buttons
 * fill the fields from the data manager, whose pointer is taken once at construction. Unlike the
 * analog form, this one also asks the manager whether the watched data item exists.
 */
#include "switchconfigdialog.h"
#include "ui_switchconfigdialog.h"

#include "managersupport.h"
#include "qhmiproject.h"

#include <QtCore/QEvent>

SwitchConfigDialog::SwitchConfigDialog(QWidget *parent)
    : QDialog(parent), m_ui(new Ui::SwitchConfigDialog), m_rtdbManager(QHmiProject::m_rtdbManager)
{
    managersupport::initResources();
    m_ui->setupUi(this);
}

SwitchConfigDialog::~SwitchConfigDialog()
{
    delete m_ui;
}

void SwitchConfigDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void SwitchConfigDialog::on_pushButton_clicked()
{
    // The watched item is split over two fields, database and data; the other pick buttons put a
    // qualified name into a single field.
    managersupport::pickDataInto(m_rtdbManager, m_ui->databaseEdit, m_ui->dataEdit);
}

void SwitchConfigDialog::on_pushButton_2_clicked()
{
    managersupport::pickInto(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, m_ui->ackDataEdit);
}

void SwitchConfigDialog::on_pushButton_3_clicked()
{
    managersupport::pickInto(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, m_ui->useableOnEdit);
}

void SwitchConfigDialog::on_pushButton_4_clicked()
{
    managersupport::pickInto(m_rtdbManager, QHmiRtdbManager::QualifiedDataMode, m_ui->useableOffEdit);
}

void SwitchConfigDialog::showError(const QString &text)
{
    managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), text);
}

void SwitchConfigDialog::on_buttonBox_accepted()
{
    const Ui::SwitchConfigDialog &f = *m_ui;
    if (f.databaseEdit->text().isEmpty() || f.dataEdit->text().isEmpty()) {
        showError(tr("Data can't be empty!"));
        return;
    }
    // Same form as AlarmMessage::key(): "db1" and "level" give "db1.level".
    const QString key = f.databaseEdit->text() + QLatin1Char('.') + f.dataEdit->text();
    // Without a manager nothing can be looked up, so the item counts as not existing and the
    // dialog cannot be accepted.
    if (!m_rtdbManager || !m_rtdbManager->hasData(key)) {
        showError(tr("Data not exists!"));
        return;
    }
    // Either an enable variable or an alarm text makes a state present; the restore text does not
    // count. If both states hold only restore texts, the general message below appears. If Off is
    // present and On holds only a restore text, the check for On refuses it.
    const bool onPart = !f.useableOnEdit->text().isEmpty() || !f.alarmOnTextEdit->text().isEmpty();
    const bool offPart = !f.useableOffEdit->text().isEmpty() || !f.alarmOffTextEdit->text().isEmpty();
    if (!onPart && !offPart) {
        showError(tr("Alarm information can't be empty!"));
        return;
    }
    // A state without enable variable and alarm text is not stored, so its
    // restore text alone would be lost.
    if (!onPart && !f.alarmOnRecoverTextEdit->text().isEmpty()) {
        showError(tr("The restore text of %1 needs an enable variable or an alarm text!").arg(f.label_3->text()));
        return;
    }
    if (!offPart && !f.alarmOffRecorverTextEdit->text().isEmpty()) {
        showError(tr("The restore text of %1 needs an enable variable or an alarm text!").arg(f.label_6->text()));
        return;
    }
    accept();
}

void SwitchConfigDialog::on_buttonBox_rejected()
{
    reject();
}
