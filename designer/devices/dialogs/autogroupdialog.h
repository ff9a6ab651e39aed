#ifndef AUTOGROUPDIALOG_H
#define AUTOGROUPDIALOG_H

#include <QtWidgets/QDialog>

namespace Ui {
class AutoGroupDialog;
}

// Asks for the spans of automatic grouping: one for bit data, one for all
// other data, and whether disabled data take part. OK refuses a span that
// is empty or no whole number from 1 up.
class AutoGroupDialog : public QDialog
{
    Q_OBJECT
public:
    AutoGroupDialog(QWidget *parent, int analogMaxRange, int digitalMaxRange, bool includeDisabledData);
    ~AutoGroupDialog() override;

    // The fields as decimal numbers, 0 when empty.
    int digitalMaxRange() const;
    int analogMaxRange() const;
    bool includeDisabledData() const;

private slots:
    void on_okBtn_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::AutoGroupDialog *m_ui;
};

#endif // AUTOGROUPDIALOG_H
