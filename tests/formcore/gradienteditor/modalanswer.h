/*
 * Lets a test get past a blocking exec(): the 10 ms timer goes on firing in the dialog's own event
 * loop, where poll() finds the active modal widget, records its title and answers it once.
 */
#ifndef MODALANSWER_H
#define MODALANSWER_H

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <functional>

// Answers the next modal dialog: optionally acts on it, then presses a button.
class ModalAnswer : public QObject
{
public:
    ModalAnswer(QDialogButtonBox::StandardButton button, std::function<void(QDialog *)> act = {})
        : m_button(button), m_act(std::move(act))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswer::poll);
        m_timer.start(10);
    }
    bool answered = false;
    QString title;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        m_timer.stop();
        answered = true;
        title = dialog->windowTitle();
        QDialogButtonBox *box = dialog->findChild<QDialogButtonBox *>();
        if (m_act)
            m_act(dialog);
        // The action may have closed the dialog itself, and NoButton leaves the closing to the
        // action; nothing is clicked in either case.
        if (dialog->isVisible() && m_button != QDialogButtonBox::NoButton)
            box->button(m_button)->click();
    }
    QDialogButtonBox::StandardButton m_button;
    std::function<void(QDialog *)> m_act;
    QTimer m_timer;
};

#endif
