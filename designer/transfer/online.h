#ifndef ONLINE_H
#define ONLINE_H

#include "transferdialog.h"

class QHmiProject;
class QLineEdit;

namespace Ui {
class Online;
}

// Starts the online simulation: the installation's runtime launcher
// "ZQRun", detached, with the project directory, the mode "1", the panel's
// address, port, time-out and cycle (milliseconds) as its arguments. The
// launcher is started only when all four fields hold complete values.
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
    bool isComplete(QLineEdit *field) const;

    Ui::Online *m_ui;
    QHmiProject *m_project;
};

#endif // ONLINE_H
