#ifndef TIMEDIALOGFORM_H
#define TIMEDIALOGFORM_H

#include "panelservice.h"
#include "transferdialog.h"

#include <QtCore/QString>
#include <QtCore/QThread>

class QHmiProject;

namespace Ui {
class TimeDialog;
}

// Sets a panel's clock to this computer's time, read when the thread runs;
// 3 without a project.
class Timethread : public QThread
{
public:
    Timethread(const QString &address, QHmiProject *project, QObject *parent = nullptr);
    // Stops a run that has not ended and waits for it.
    ~Timethread() override;

    int result() const { return m_result; }
    void cancel();

protected:
    void run() override;

private:
    int m_result = TransferSystemError;
    bool m_hasProject;
    QString m_address;
    TransferCancel m_cancel;
};

// Asks for the panel address and sets the panel's clock.
class TimeDialogForm : public TransferDialog
{
    Q_OBJECT
public:
    TimeDialogForm(QHmiProject *project, QWidget *parent = nullptr);
    ~TimeDialogForm() override;

public slots:
    void correction();
    void timeThreadFinished();

protected:
    void retranslate() override;

private:
    Ui::TimeDialog *m_ui;
    QHmiProject *m_project;
    Timethread *m_thread = nullptr;
    QString m_address;
};

#endif // TIMEDIALOGFORM_H
