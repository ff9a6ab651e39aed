#ifndef DOWNLOADDIALOG_H
#define DOWNLOADDIALOG_H

#include "transferdialog.h"

#include <QtCore/QProcess>
#include <QtCore/QString>

class DownloadThread;
class QHmiProject;

namespace Ui {
class DownloadDialog;
}

namespace transfer {
class ToolProcess;
}

// Packs the open project and downloads it to a panel. Packing runs the
// installation's "makepkg.bat" with the project directory, which leaves
// the archive "download/zqupdate.tar.gz"; the dialog wraps it into the
// package "download/zqupdate.zqp". Downloading runs a DownloadThread in
// project mode and shows its result.
class DownloadDialog : public TransferDialog
{
    Q_OBJECT
public:
    DownloadDialog(QHmiProject *project, QWidget *parent = nullptr);
    ~DownloadDialog() override;

public slots:
    void reset();
    void createPkg();
    void downloadPkg();
    void createPkgFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void downloadFinished();

protected:
    void retranslate() override;

private:
    Ui::DownloadDialog *m_ui;
    QHmiProject *m_project;
    QString m_address;
    DownloadThread *m_thread = nullptr;
    transfer::ToolProcess *m_packer = nullptr;
};

#endif // DOWNLOADDIALOG_H
