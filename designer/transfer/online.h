#ifndef ONLINE_H
#define ONLINE_H

#include "transferdialog.h"

class QHmiProject;

namespace Ui {
class Online;
}

// Starts the online simulation: the installation's runtime launcher
// "ZQRun", detached, with the project directory, the mode "1", the panel's
// address, port, time-out and cycle (milliseconds) as its arguments. The
// fields keep what is typed; the launcher is started only when all four
// hold valid values, and a field that does not is refused with a message.
class Online : public TransferDialog
{
    Q_OBJECT
public:
    Online(QHmiProject *project, QWidget *parent = nullptr);
    ~Online() override;

public slots:
    void running();
    void reset();

protected:
    void retranslate() override;

private:
    Ui::Online *m_ui;
    QHmiProject *m_project;
};

#endif // ONLINE_H
