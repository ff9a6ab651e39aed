#ifndef ALARMBUFFSIZECONFIGDIALOG_H
#define ALARMBUFFSIZECONFIGDIALOG_H

#include <QtWidgets/QDialog>

namespace Ui {
class AlarmBuffSizeConfigDialog;
}

// The alarm-wide settings: buffer size, alarm history on or off, where its
// files go and for how many days they stay. The two numbers keep what is
// typed; OK refuses one that is filled in but no whole number from 1
// upward with a message (either may be left empty); nothing else is
// checked.
class AlarmBuffSizeConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AlarmBuffSizeConfigDialog(QWidget *parent);
    ~AlarmBuffSizeConfigDialog() override;

    void setBuffSize(const QString &size);
    QString buffSize() const;

    // The form: alarmcheck, pathcomboBox and saveline are set and read by
    // the caller.
    Ui::AlarmBuffSizeConfigDialog *form() const { return m_ui; }

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_okBtn_clicked();
    void on_cancelBtn_clicked();

private:
    Ui::AlarmBuffSizeConfigDialog *m_ui;
};

#endif // ALARMBUFFSIZECONFIGDIALOG_H
