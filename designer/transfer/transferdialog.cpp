/*
 * Shared base of the transfer dialogs: it keeps a dialog open during work, checks the address
 * field, shows messages and asks for files. The busy state is not stored but read from the buttons
 * a derived dialog registers, so disabling a marker button is what blocks closing. Results arrive
 * as numbers and are turned into texts of the derived class, while file questions go through the
 * designer core's dialog service when there is one.
 */
#include "transferdialog.h"

#include "dialoggui.h"
#include "fieldvalidator.h"
#include "installation.h"
#include "managersupport.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE cannot be used inside a namespace.
static void registerTransferResources()
{
    Q_INIT_RESOURCE(transfer);
}

namespace {

void initResources()
{
    // The initializer of a local static runs once, so later dialogs skip the registration. The
    // comma expression makes both calls and then yields true.
    static const bool registered = (registerTransferResources(), managersupport::initResources(), true);
    Q_UNUSED(registered);
}

} // namespace

TransferDialog::TransferDialog(QWidget *parent)
    : QDialog(parent)
{
    initResources();
}

// One disabled marker is enough. Buttons already deleted are skipped through their QPointer, and a
// dialog without markers is never busy.
bool TransferDialog::isBusy() const
{
    for (const QPointer<QAbstractButton> &button : m_busyMarkers) {
        if (button && !button->isEnabled())
            return true;
    }
    return false;
}

// The Escape key ends up here too, so it cannot close the dialog during work either.
void TransferDialog::reject()
{
    if (!isBusy())
        QDialog::reject();
}

void TransferDialog::setBusyMarkers(const QList<QAbstractButton *> &buttons)
{
    m_busyMarkers.clear();
    for (QAbstractButton *button : buttons)
        m_busyMarkers.append(button);
}

void TransferDialog::setActionButtons(const QList<QAbstractButton *> &buttons)
{
    m_actionButtons.clear();
    for (QAbstractButton *button : buttons)
        m_actionButtons.append(button);
}

void TransferDialog::setActionsEnabled(bool enabled)
{
    for (const QPointer<QAbstractButton> &button : m_actionButtons) {
        if (button)
            button->setEnabled(enabled);
    }
}

void TransferDialog::setUpAddressField(QLineEdit *field, const QString &defaultAddress)
{
    field->setValidator(FieldValidator::ipv4Address(this));
    // A validator restrains typing but not setText(), so a default address may be incomplete.
    // acceptsAddress() therefore tests the field again before use.
    field->setText(defaultAddress);
}

bool TransferDialog::acceptsAddress(QLineEdit *field)
{
    const QString refusal = FieldValidator::refusal(field, tr("HMI IP address"));
    if (refusal.isEmpty())
        return true;
    warn(tr("Warning"), refusal);
    field->setFocus();
    return false;
}

void TransferDialog::warn(const QString &title, const QString &text)
{
    managersupport::showMessage(this, QMessageBox::Warning, title, text);
}

void TransferDialog::warn(const QString &title, const QString &text, const QString &reason)
{
    managersupport::showMessage(this, QMessageBox::Warning, title, text, reason);
}

void TransferDialog::inform(const QString &title, const QString &text)
{
    managersupport::showMessage(this, QMessageBox::Information, title, text);
}

QMessageBox::StandardButton TransferDialog::ask(const QString &title, const QString &text)
{
    return managersupport::showMessage(this, QMessageBox::Question, title, text,
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

void TransferDialog::showResult(int result, const QString &title, const QList<const char *> &texts,
                                const QString &reason)
{
    // A result outside the list, or one whose entry is null, shows no message: with three texts,
    // result 3 returns here.
    if (result < 0 || result >= texts.size() || !texts.at(result))
        return;
    // metaObject() is virtual, so the context is the derived class's name, the one under which
    // QT_TR_NOOP had its texts collected. A class without Q_OBJECT would give its base's name and
    // miss its translations.
    const QString text = QCoreApplication::translate(metaObject()->className(), texts.at(result));
    if (result == 0)
        inform(title, text);
    else
        warn(title, text, reason);
}

namespace {

// The core's dialog services, or the standard ones without a core.
template <typename Call>
auto withDialogGui(Call call)
{
    QDesignerDialogGuiInterface *gui = QHmiProject::m_core ? QHmiProject::m_core->dialogGui() : nullptr;
    if (gui)
        return call(gui);
    // This object lives only until the call returns, so a call must not keep the pointer it is
    // given.
    qdesigner_internal::DialogGui standard;
    return call(&standard);
}

} // namespace

bool TransferDialog::chooseFileInto(QLineEdit *field, const QString &caption, const QString &filter)
{
    // Cancelling gives an empty name, which leaves both the field and the remembered folder
    // unchanged.
    const QString file = chooseOpenFile(caption, transfer::lastOpenDirectory(), filter);
    if (file.isEmpty())
        return false;
    field->setText(file);
    transfer::setLastOpenDirectory(transfer::directoryOfPath(file));
    return true;
}

QString TransferDialog::chooseDirectory(const QString &caption, const QString &start)
{
    return withDialogGui([&](QDesignerDialogGuiInterface *gui) {
        // DontResolveSymlinks keeps a chosen link as the path the user saw instead of its target.
        return gui->getExistingDirectory(this, caption, start,
                                         QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    });
}

QString TransferDialog::chooseOpenFile(const QString &caption, const QString &start, const QString &filter)
{
    return withDialogGui([&](QDesignerDialogGuiInterface *gui) {
        return gui->getOpenFileName(this, caption, start, filter);
    });
}

QStringList TransferDialog::chooseOpenFiles(const QString &caption, const QString &start, const QString &filter)
{
    return withDialogGui([&](QDesignerDialogGuiInterface *gui) {
        return gui->getOpenFileNames(this, caption, start, filter);
    });
}

// Settles the event by the same rule as reject(), without passing it to QDialog.
void TransferDialog::closeEvent(QCloseEvent *event)
{
    if (isBusy())
        event->ignore();
    else
        event->accept();
}

void TransferDialog::changeEvent(QEvent *event)
{
    // Sent when a translator is installed or removed; the derived dialog then sets its form texts
    // anew. The base class still gets every event.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}
