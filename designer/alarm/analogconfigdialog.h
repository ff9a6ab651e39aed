#ifndef ANALOGCONFIGDIALOG_H
#define ANALOGCONFIGDIALOG_H

#include <QtWidgets/QDialog>

class QHmiRtdbManager;
class QLabel;
class QLineEdit;

namespace Ui {
class AnalogConfigDialog;
}

// One analog limit alarm: the watched data item, its priority and status
// variable, and for each of the parts High, HighHigh, Low and LowLow an
// enable variable, a limit variable, an alarm text and a restore text. A
// part is present when its limit variable is set. The caller fills the form
// before running the dialog and reads it back after it was accepted.
class AnalogConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AnalogConfigDialog(QWidget *parent);
    ~AnalogConfigDialog() override;

    Ui::AnalogConfigDialog *form() const { return m_ui; }

    // The label and the four fields of a part (AnalogAlarmMessage::Part).
    struct PartFields {
        QLabel *label;
        QLineEdit *enableVar;
        QLineEdit *limitVar;
        QLineEdit *alarmText;
        QLineEdit *restoreText;
    };
    PartFields partFields(int part) const;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_pushButton_9_clicked();
    void on_pushButton_10_clicked();
    void on_pushButton_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_7_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_8_clicked();
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    void pickInto(QLineEdit *field);
    void showError(const QString &text);

    Ui::AnalogConfigDialog *m_ui;
    QHmiRtdbManager *m_rtdbManager;
};

#endif // ANALOGCONFIGDIALOG_H
