/*
 * Asks for a database's name and synchronisation flag, or a data group's name, in a small window
 * with OK and Cancel. Both constructors take the common frame from buildNameDialog(), set the
 * button texts and call addButtons() last, so what a dialog adds in between lands above the
 * buttons. OK runs the dialog's own okAccept(), which closes the window only when the name passes;
 * Cancel rejects at once. No database is changed here: the caller reads the input back through the
 * getters.
 */
#include "rtdbnamedialogs.h"

#include "managersupport.h"

#include <QtGui/QIcon>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QSize NameDialogSize(300, 150);

// The widgets the constructor still has to wire or place. The struct owns none of them; they go
// with the dialog, their Qt ancestor.
struct NameDialogParts {
    QVBoxLayout *layout;
    QLineEdit *nameEdit;
    QPushButton *okButton;
    QPushButton *cancelButton;
};

// The window's icon and title and the group box with the label and the name
// field; the caller adds what follows the box, then addButtons() the OK and
// Cancel buttons (made here, without texts).
NameDialogParts buildNameDialog(QDialog *dialog, const QString &icon, const QString &title,
                                const QString &boxTitle, const QString &label, const QString &name)
{
    dialog->setWindowIcon(QIcon(icon));
    dialog->setWindowTitle(title);
    auto *layout = new QVBoxLayout(dialog);
    auto *box = new QGroupBox(boxTitle, dialog);
    auto *boxLayout = new QHBoxLayout(box);
    auto *nameLabel = new QLabel(label, box);
    auto *nameEdit = new QLineEdit(name, box);
    nameLabel->setBuddy(nameEdit);
    boxLayout->addWidget(nameLabel);
    boxLayout->addWidget(nameEdit);
    layout->addWidget(box);
    // Both buttons belong to the dialog but to no layout yet, so addButtons() has to follow, or
    // they would lie unplaced over the other widgets.
    auto *okButton = new QPushButton(dialog);
    auto *cancelButton = new QPushButton(dialog);
    dialog->setFixedSize(NameDialogSize);
    // Cancel acts alike in both dialogs and is wired here; OK is left to the constructors, as each
    // dialog has its own test.
    QObject::connect(cancelButton, &QPushButton::clicked, dialog, &QDialog::reject);
    return { layout, nameEdit, okButton, cancelButton };
}

void addButtons(const NameDialogParts &parts)
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(parts.okButton);
    buttons->addSpacing(30);
    buttons->addWidget(parts.cancelButton);
    parts.layout->addLayout(buttons);
}

} // namespace

NewDatabaseDialog::NewDatabaseDialog(QWidget *parent, const QString &name, bool sync)
    : QDialog(parent), m_initialName(name)
{
    const NameDialogParts parts = buildNameDialog(this, QStringLiteral(":/RtdbManager/database"),
                                                  tr("Realtime DataBase Configuration"),
                                                  tr("Database Configuration"), tr("Database Name :"), name);
    m_nameEdit = parts.nameEdit;
    m_okButton = parts.okButton;
    m_okButton->setText(tr("OK"));
    parts.cancelButton->setText(tr("Cancel"));
    m_syncBox = new QCheckBox(tr("synchronization"), this);
    m_syncBox->setChecked(sync);
    parts.layout->addWidget(m_syncBox);
    addButtons(parts);
    connect(m_okButton, &QPushButton::clicked, this, &NewDatabaseDialog::okAccept);
}

// Gives the field's text as it stands, untrimmed and even after Cancel, so the dialog's result has
// to be looked at first.
QString NewDatabaseDialog::databaseName() const
{
    return m_nameEdit->text();
}

bool NewDatabaseDialog::isSync() const
{
    return m_syncBox->isChecked();
}

void NewDatabaseDialog::okAccept()
{
    const QString name = m_nameEdit->text();
    if (name.isEmpty()) {
        managersupport::showMessage(nullptr, QMessageBox::Warning, tr("Error"), tr("Database name can't be null!"));
        return;
    }
    // A look-up splits a qualified name at its first full stop; a database
    // kept from before under such a name is the checks' to name.
    if (name.contains(QLatin1Char('.')) && name != m_initialName) {
        // Only a changed name gets here: opened with "a.b", the dialog takes "a.b" again, but
        // refuses "a.c" and stays open.
        managersupport::showMessage(nullptr, QMessageBox::Warning, tr("Error"),
                                    tr("Database name can't hold \".\": a qualified name ends the database's name "
                                       "at its first \".\", so no name would reach it."));
        return;
    }
    accept();
}

NewDatagroupDialog::NewDatagroupDialog(QWidget *parent, const QString &name)
    : QDialog(parent)
{
    const NameDialogParts parts = buildNameDialog(this, QStringLiteral(":/RtdbManager/datagroup"),
                                                  tr("Realtime DataGroup Configuration"),
                                                  tr("Datagroup configuration"), tr("Datagroup Name:"), name);
    m_nameEdit = parts.nameEdit;
    m_okButton = parts.okButton;
    m_okButton->setText(tr("OK"));
    parts.cancelButton->setText(tr("Cancel"));
    addButtons(parts);
    connect(m_okButton, &QPushButton::clicked, this, &NewDatagroupDialog::okAccept);
}

QString NewDatagroupDialog::datagroupName() const
{
    return m_nameEdit->text();
}

// A full stop passes here, unlike in a database's name: a qualified name holds the database and
// the variable but no group, so it is never split inside a group's name.
void NewDatagroupDialog::okAccept()
{
    if (m_nameEdit->text().isEmpty()) {
        managersupport::showMessage(this, QMessageBox::Warning, tr("Error"), tr("Datagroup Name can't be null!"));
        return;
    }
    accept();
}
