/*
 * Asks for an alarm group name and accepts it only when it is neither empty nor taken. The caller
 * passes the taken names at construction, may preset a name, and reads groupName() after
 * acceptance.
 */
#include "newalarmgroupdialog.h"
#include "ui_newalarmgroupdialog.h"

#include "managersupport.h"

#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>

NewAlarmGroupDialog::NewAlarmGroupDialog(QWidget *parent, const QStringList &takenNames)
    : QDialog(parent), m_takenNames(takenNames), m_ui(new Ui::NewAlarmGroupDialog)
{
    managersupport::initResources();
    m_ui->setupUi(this);
    // An empty field is an intermediate state to the validator, not a refused one, so the OK slot
    // tests for it itself.
    m_ui->nameEdit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[A-Za-z0-9]+$")), this));
}

NewAlarmGroupDialog::~NewAlarmGroupDialog()
{
    delete m_ui;
}

void NewAlarmGroupDialog::setGroupName(const QString &name)
{
    m_ui->nameEdit->setText(name);
}

QString NewAlarmGroupDialog::groupName() const
{
    return m_ui->nameEdit->text();
}

void NewAlarmGroupDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
}

void NewAlarmGroupDialog::on_okBtn_clicked()
{
    const QString name = groupName();
    if (name.isEmpty()) {
        managersupport::showAbout(this, tr("Error"), tr("Alarm group name can't be null"));
        return;
    }
    // The comparison respects case: "Pump1" is free while "pump1" is taken. To let a rename keep
    // its name, the caller must leave that name out of the list.
    if (m_takenNames.contains(name)) {
        managersupport::showAbout(this, tr("Error"), tr("Alarm group name is exits"));
        return;
    }
    accept();
}
