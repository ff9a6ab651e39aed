#ifndef SWITCHCONFIGDIALOG_H
#define SWITCHCONFIGDIALOG_H

#include <QtWidgets/QDialog>

class QHmiRtdbManager;

namespace Ui {
class SwitchConfigDialog;
}

// One switch alarm: the watched data item, its priority and status
// variable, and for the On and Off states an enable variable, an alarm text
// and a restore text. The caller fills the form before running the dialog
// and reads it back after it was accepted.
class SwitchConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SwitchConfigDialog(QWidget *parent);
    ~SwitchConfigDialog() override;

    Ui::SwitchConfigDialog *form() const { return m_ui; }

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    void showError(const QString &text);

    Ui::SwitchConfigDialog *m_ui;
    QHmiRtdbManager *m_rtdbManager;
};

#endif // SWITCHCONFIGDIALOG_H
