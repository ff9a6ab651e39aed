#ifndef EDITORTESTHELPERS_H
#define EDITORTESTHELPERS_H

// Answers for the modal dialogs the editors open, so that a test can run a
// dialog to its end from inside the call that opened it.

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <functional>

// Runs answer on the next modal dialog, as soon as its event loop runs; the
// answer must accept or reject it. The flag tells whether a dialog came.
template <class Dialog>
void answerNextDialog(std::function<void(Dialog *)> answer, bool *seen = nullptr)
{
    if (seen)
        *seen = false;
    QTimer::singleShot(0, qApp, [answer, seen] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog) {
            // Some other dialog: close it rather than hang the test.
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->reject();
            return;
        }
        if (seen)
            *seen = true;
        answer(dialog);
    });
}

#endif
