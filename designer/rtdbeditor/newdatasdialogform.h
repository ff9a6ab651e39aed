#ifndef NEWDATASDIALOGFORM_H
#define NEWDATASDIALOGFORM_H

#include <QtWidgets/QDialog>

namespace Ui {
class Newdatasdialog;
}

// The batch dialog of the variable table: a name prefix, a first and a
// last number, and one type, length, initial value and description for all
// the variables of the run. It only collects the fields; the table reads
// them after the dialog was accepted. The length field follows the type.
// The numbers and the length keep what is typed; OK refuses a number or a
// length the type does not take, naming it (an empty one is taken).
class NewDatasDialogForm : public QDialog
{
    Q_OBJECT
public:
    explicit NewDatasDialogForm(QWidget *parent = nullptr);
    ~NewDatasDialogForm() override;

    Ui::Newdatasdialog *form() const { return m_ui; }

    QString namePrefix() const;
    // The numbers as decimal integers; a text that is not a number is 0.
    int startNumber() const;
    int endNumber() const;
    int typeIndex() const;
    QString length() const;
    QString initialValue() const;
    QString description() const;

public slots:
    // Accepts without testing the fields.
    void okAccept();
    // Adapts the length field to the type chosen by its item text.
    void adjustLength(const QString &typeText);

protected:
    void changeEvent(QEvent *event) override;

private:
    Ui::Newdatasdialog *m_ui;
};

#endif // NEWDATASDIALOGFORM_H
