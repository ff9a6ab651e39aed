/*
 * Gives dialogs that send one file their common wiring and input check; setUpForm() has to run
 * before checkedInput(), which reads the address and path through the widget pointers kept in
 * m_form, null until then.
 */
#include "filesenddialog.h"

#include "qhmiproject.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

FileSendDialog::FileSendDialog(QHmiProject *project, QWidget *parent)
    : TransferDialog(parent),
      m_project(project)
{
}

void FileSendDialog::reset()
{
    reject();
}

void FileSendDialog::setUpFields(const Form &form)
{
    m_form = form;
    setUpAddressField(form.address, m_project ? m_project->defaultIPAddr() : QString());
    form.path->setReadOnly(true);
    setBusyMarkers({ form.send });
    setActionButtons({ form.send, form.cancel, form.browse });
    connect(form.cancel, &QAbstractButton::clicked, this, &FileSendDialog::reset);
}

QString FileSendDialog::translated(const char *text) const
{
    // metaObject() is virtual, so the text is looked up under the derived dialog's class name;
    // tr() here would use FileSendDialog as the context.
    return QCoreApplication::translate(metaObject()->className(), text);
}

bool FileSendDialog::checkedInput(const char *missingFile, QString *address, QString *file)
{
    *address = m_form.address->text();
    if (address->isEmpty()) {
        warn(translated("Warning"), translated("Please input the HMI IP address!"));
        return false;
    }
    *file = m_form.path->text();
    if (file->isEmpty()) {
        warn(translated("Warning"), translated(missingFile));
        return false;
    }
    return acceptsAddress(m_form.address);
}
