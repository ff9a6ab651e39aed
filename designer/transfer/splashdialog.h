#ifndef SPLASHDIALOG_H
#define SPLASHDIALOG_H

#include "filesenddialog.h"

#include <QtCore/QProcess>
#include <QtCore/QString>

class DownloadThread;
class QHmiProject;

namespace Ui {
class SplashDialog;
}

namespace transfer {
class ToolProcess;
}

// Replaces the picture a panel shows while it boots: converts a 24-bit
// bitmap of the panel's screen size into the raw screen file "logo/logo"
// of the project, has the installation's "gzip.exe" compress it into
// "logo/logo.gz" and its "downloadlogo.bat" pack that into
// "logo/zqupdate.zqp", then sends the package with a DownloadThread that
// waits until the panel, busy writing its flash, answers again. The
// information line follows the steps.
class SplashDialog : public FileSendDialog
{
    Q_OBJECT
public:
    SplashDialog(QHmiProject *project, QWidget *parent = nullptr);
    ~SplashDialog() override;

public slots:
    void selectBmpFile();
    void downloadScreen();
    void gzipFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void makeDownloadPkgFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void updateFinished();
    void downloadPkgFinished();

protected:
    void retranslate() override;

private:
    QString logoDirectory() const;
    transfer::ToolProcess *newTool();

    Ui::SplashDialog *m_ui;
    DownloadThread *m_thread = nullptr;
    transfer::ToolProcess *m_tool = nullptr;
};

#endif // SPLASHDIALOG_H
