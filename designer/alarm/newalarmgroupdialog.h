#ifndef NEWALARMGROUPDIALOG_H
#define NEWALARMGROUPDIALOG_H

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

namespace Ui {
class NewAlarmGroupDialog;
}

// Asks for the name of an alarm group: letters and digits only, not empty
// and not one of the names already taken (exact comparison).
class NewAlarmGroupDialog : public QDialog
{
    Q_OBJECT
public:
    NewAlarmGroupDialog(QWidget *parent, const QStringList &takenNames);
    ~NewAlarmGroupDialog() override;

    void setGroupName(const QString &name);
    QString groupName() const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_okBtn_clicked();

private:
    QStringList m_takenNames;
    Ui::NewAlarmGroupDialog *m_ui;
};

#endif // NEWALARMGROUPDIALOG_H
