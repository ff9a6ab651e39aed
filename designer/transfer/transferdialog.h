#ifndef TRANSFERDIALOG_H
#define TRANSFERDIALOG_H

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMessageBox>

class QAbstractButton;
class QLineEdit;

// What the transfer and build dialogs share: a busy state, in which their
// action buttons are disabled and neither the title-bar close nor the
// Escape key closes them (a worker thread or an external program of theirs
// still runs), captions translated again on a language change, the panel
// address field, and message boxes with one OK button that tests answer
// through the form editor's dialog services.
class TransferDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TransferDialog(QWidget *parent = nullptr);

    // True while one of the buttons that mark the busy state is disabled.
    bool isBusy() const;

public slots:
    // Refused while busy.
    void reject() override;

protected:
    // The buttons whose disabling marks the busy state.
    void setBusyMarkers(const QList<QAbstractButton *> &buttons);
    // The buttons that a transfer disables and enables again.
    void setActionButtons(const QList<QAbstractButton *> &buttons);
    void setActionsEnabled(bool enabled);

    // Gives the field the address validator, which keeps what is typed,
    // and the project's default panel address (empty without a project).
    void setUpAddressField(QLineEdit *field, const QString &defaultAddress);
    // A panel address that is not a valid one is refused with a warning
    // that names it; true when the field holds a valid address.
    bool acceptsAddress(QLineEdit *field);

    void warn(const QString &title, const QString &text);
    // A warning with the reason below its text (none when it is empty).
    void warn(const QString &title, const QString &text, const QString &reason);
    void inform(const QString &title, const QString &text);
    QMessageBox::StandardButton ask(const QString &title, const QString &text);
    // One box for a transfer result code: an information for 0, a warning
    // otherwise; texts[result] translated in the dialog's own context, with
    // the reason below it (none when empty); no box for a code without a
    // text.
    void showResult(int result, const QString &title, const QList<const char *> &texts,
                    const QString &reason = QString());

    // Replaces the dialog's worker thread (deleting the earlier one),
    // connects its end to `finished`, disables the action buttons and
    // starts it with the inherited priority.
    template <typename Thread, typename Dialog>
    void startWorker(Thread *&current, Thread *thread, void (Dialog::*finished)())
    {
        delete current;
        current = thread;
        connect(thread, &QThread::finished, static_cast<Dialog *>(this), finished);
        setActionsEnabled(false);
        thread->start(QThread::InheritPriority);
    }
    // Shows the result of the finished worker (with the reason, if any),
    // deletes it and enables the action buttons again.
    template <typename Thread>
    void finishWorker(Thread *&current, const QString &title, const QList<const char *> &texts,
                      const QString &reason = QString())
    {
        showResult(current->result(), title, texts, reason);
        delete current;
        current = nullptr;
        setActionsEnabled(true);
    }

    // Puts a file picked in the open-file chooser, which starts in the
    // directory last used, into `field` and makes its directory the one
    // last used; false when the chooser was cancelled.
    bool chooseFileInto(QLineEdit *field, const QString &caption, const QString &filter);

    // File choosers of the form editor's dialog services.
    QString chooseDirectory(const QString &caption, const QString &start);
    QString chooseOpenFile(const QString &caption, const QString &start, const QString &filter);
    QStringList chooseOpenFiles(const QString &caption, const QString &start, const QString &filter);

    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    virtual void retranslate() = 0;

private:
    QList<QPointer<QAbstractButton>> m_busyMarkers;
    QList<QPointer<QAbstractButton>> m_actionButtons;
};

#endif // TRANSFERDIALOG_H
