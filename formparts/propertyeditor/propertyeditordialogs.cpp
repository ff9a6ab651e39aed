/*
 * Sends each modal step either to an installed handler or, when none is set, to the Qt dialog
 * itself. All callers share one set of handlers, looked up at every call, so a handler set or
 * cleared takes effect from the next call. Questions and warnings are packed into a message record
 * and go through message(), so one message handler answers both.
 */
#include "propertyeditordialogs.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>

namespace qdesigner_internal {

namespace {

struct Handlers
{
    PropertyEditorDialogs::DialogHandler dialog;
    PropertyEditorDialogs::MessageHandler message;
    PropertyEditorDialogs::FileHandler file;
};

// The record is built on first use, so handlers can be set even during static initialisation.
Handlers &handlers()
{
    static Handlers h;
    return h;
}

} // namespace

int PropertyEditorDialogs::exec(QDialog *dialog, const std::function<int()> &show)
{
    // Null is answered before the handler is looked up, so no handler gets a null dialog from
    // here.
    if (!dialog)
        return QDialog::Rejected;
    // The handler is copied before it runs, so it can replace or clear itself without destroying
    // the function being executed.
    if (const DialogHandler handler = handlers().dialog)
        return handler(dialog);
    return show ? show() : dialog->exec();
}

QMessageBox::StandardButton PropertyEditorDialogs::message(const PropertyEditorMessage &message)
{
    if (const MessageHandler handler = handlers().message)
        return handler(message);
    QMessageBox box(message.icon, message.title, message.text, message.buttons, message.parent);
    // With NoButton, the choice of default is left to QMessageBox.
    if (message.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(message.defaultButton);
    // The box holds only standard buttons, so exec() returns one of their values and the cast
    // holds.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton PropertyEditorDialogs::question(QWidget *parent, const QString &title,
                                                            const QString &text,
                                                            QMessageBox::StandardButtons buttons,
                                                            QMessageBox::StandardButton defaultButton)
{
    PropertyEditorMessage m;
    m.parent = parent;
    m.icon = QMessageBox::Question;
    m.title = title;
    m.text = text;
    m.buttons = buttons;
    m.defaultButton = defaultButton;
    return message(m);
}

void PropertyEditorDialogs::warning(QWidget *parent, const QString &title, const QString &text)
{
    PropertyEditorMessage m;
    m.parent = parent;
    m.icon = QMessageBox::Warning;
    m.title = title;
    m.text = text;
    m.buttons = QMessageBox::Ok;
    message(m);
}

QString PropertyEditorDialogs::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                               const QString &filter)
{
    if (const FileHandler handler = handlers().file)
        return handler(parent, caption, dir, filter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

void PropertyEditorDialogs::setDialogHandler(const DialogHandler &handler)
{
    handlers().dialog = handler;
}

void PropertyEditorDialogs::setMessageHandler(const MessageHandler &handler)
{
    handlers().message = handler;
}

void PropertyEditorDialogs::setFileHandler(const FileHandler &handler)
{
    handlers().file = handler;
}

} // namespace qdesigner_internal
