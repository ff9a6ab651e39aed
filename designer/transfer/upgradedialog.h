#ifndef UPGRADEDIALOG_H
#define UPGRADEDIALOG_H

#include "transferdialog.h"

#include <QtCore/QString>

class DownloadThread;
class QHmiProject;

namespace Ui {
class UpgradeDialog;
}

// Sends one package file chosen by the user (an upgrade of the panel's
// software, typically) to a panel, where it arrives as "/tmp/zqupdate.zqp"
// whatever its local name.
class UpgradeDialog : public TransferDialog
{
    Q_OBJECT
public:
    UpgradeDialog(QHmiProject *project, QWidget *parent = nullptr);
    ~UpgradeDialog() override;

public slots:
    void reset();
    void selectPkg();
    void downloadPkg();
    void downloadFinished();

protected:
    void retranslate() override;

private:
    Ui::UpgradeDialog *m_ui;
    QHmiProject *m_project;
    QString m_address;
    DownloadThread *m_thread = nullptr;
};

#endif // UPGRADEDIALOG_H
