#ifndef FILESENDDIALOG_H
#define FILESENDDIALOG_H

#include "transferdialog.h"

#include <QtCore/QString>
#include <QtWidgets/QAbstractButton>

class QHmiProject;

// A dialog that sends one file the user picks to a panel: the panel
// address field, a read-only path field filled by the browse button, a
// send button whose disabling marks the busy state, and a cancel button
// that closes the dialog (refused while busy); send, cancel and browse are
// the buttons a transfer disables.
class FileSendDialog : public TransferDialog
{
    Q_OBJECT
public:
    explicit FileSendDialog(QHmiProject *project, QWidget *parent = nullptr);

public slots:
    void reset();

protected:
    struct Form {
        QLineEdit *address;
        QLineEdit *path;
        QAbstractButton *send;
        QAbstractButton *cancel;
        QAbstractButton *browse;
    };

    // Sets up the form's fields and buttons; browse and send run the
    // dialog's own slots.
    template <typename Dialog>
    void setUpForm(const Form &form, void (Dialog::*browse)(), void (Dialog::*send)())
    {
        setUpFields(form);
        connect(form.browse, &QAbstractButton::clicked, static_cast<Dialog *>(this), browse);
        connect(form.send, &QAbstractButton::clicked, static_cast<Dialog *>(this), send);
    }

    // The panel address and the chosen file. A missing address, then a
    // missing file (with the message `missingFile`, translated in the
    // dialog's own context), is refused with a warning and gives false.
    bool checkedInput(const char *missingFile, QString *address, QString *file);

    QHmiProject *project() const { return m_project; }

private:
    void setUpFields(const Form &form);
    QString translated(const char *text) const;

    QHmiProject *m_project;
    Form m_form {};
};

#endif // FILESENDDIALOG_H
