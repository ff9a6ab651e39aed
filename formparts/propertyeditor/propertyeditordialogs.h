#ifndef PROPERTYEDITORDIALOGS_H
#define PROPERTYEDITORDIALOGS_H

// The modal parts of the property editor: its dialogs, message boxes and
// file choosers run through these functions. In the designer they are the
// toolkit's own; a test installs handlers that answer them in place, so no
// dialog ever waits for a user.

#include "panelforgecomponents4_global.h"

#include <QtCore/QString>
#include <QtWidgets/QMessageBox>

#include <functional>

class QDialog;
class QWidget;

namespace qdesigner_internal {

// One message box as it is asked for.
struct PropertyEditorMessage
{
    QWidget *parent = nullptr;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class PANELFORGECOMPONENTS4_EXPORT PropertyEditorDialogs
{
public:
    // Answers a dialog instead of running it: it may fill in the dialog's
    // fields and call accept() or reject(); it returns the dialog's result.
    using DialogHandler = std::function<int(QDialog *dialog)>;
    using MessageHandler = std::function<QMessageBox::StandardButton(const PropertyEditorMessage &message)>;
    using FileHandler = std::function<QString(QWidget *parent, const QString &caption, const QString &dir,
                                              const QString &filter)>;

    // Runs the dialog modally and returns its result: through `show` when
    // given (a dialog's own way of showing itself), else with exec().
    static int exec(QDialog *dialog, const std::function<int()> &show = std::function<int()>());

    static QMessageBox::StandardButton message(const PropertyEditorMessage &message);
    static QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static void warning(QWidget *parent, const QString &title, const QString &text);

    // The name of an existing file to open; a null string when cancelled.
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &dir = QString(),
                                   const QString &filter = QString());

    // An empty handler restores the toolkit's behaviour.
    static void setDialogHandler(const DialogHandler &handler);
    static void setMessageHandler(const MessageHandler &handler);
    static void setFileHandler(const FileHandler &handler);
};

} // namespace qdesigner_internal

#endif
