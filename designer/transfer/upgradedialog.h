#ifndef UPGRADEDIALOG_H
#define UPGRADEDIALOG_H

#include "filesenddialog.h"

#include <QtCore/QString>

class DownloadThread;
class QHmiProject;

namespace Ui {
class UpgradeDialog;
}

// Sends one package file chosen by the user (an upgrade of the panel's
// software, typically) to a panel, where it arrives as "/tmp/zqupdate.zqp"
// whatever its local name.
class UpgradeDialog : public FileSendDialog
{
    Q_OBJECT
public:
    UpgradeDialog(QHmiProject *project, QWidget *parent = nullptr);
    ~UpgradeDialog() override;

public slots:
    void selectPkg();
    void downloadPkg();
    void downloadFinished();

protected:
    void retranslate() override;

private:
    Ui::UpgradeDialog *m_ui;
    QString m_address;
    DownloadThread *m_thread = nullptr;
};

#endif // UPGRADEDIALOG_H
