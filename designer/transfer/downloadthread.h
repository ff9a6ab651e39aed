#ifndef DOWNLOADTHREAD_H
#define DOWNLOADTHREAD_H

#include "panelservice.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QThread>

class QHmiProject;
class QIODevice;
struct PanelModelInfo;

// Sends packages to a panel on a worker thread. Mode 0 downloads the open
// project (panel-model check, stop package, a newer upgrade package when
// the panel's software is older, then the project package with the download
// password); mode 1 sends one package; mode 2 sends one package and waits
// until the panel answers again. Every package travels to "/tmp" on the
// panel; the single packages and the project package as "zqupdate.zqp".
//
// The run ends with a transfer result code, valid once finished() has been
// emitted. The values the run needs of the project and of the installation
// are taken when the thread is built, on the GUI thread.
class DownloadThread : public QThread
{
    Q_OBJECT
public:
    enum Mode { ProjectDownload = 0, SendPackage = 1, SendAndWait = 2 };

    DownloadThread(int mode, const QString &address, QHmiProject *project, const QString &packagePath,
                   QObject *parent = nullptr);
    // Stops a run that has not ended and waits for it.
    ~DownloadThread() override;

    int result() const { return m_result; }
    // Why a run ended with TransferSystemError over a file it was to send
    // (missing, unreadable or empty), naming the file and the path it was
    // looked for at, or over the panel's version file, which it fetches
    // into "download/version" before an upgrade and which the project path
    // rule refuses (a link in its way: the reason every tool gives; the run
    // then makes no connection), or with TransferWrongPanelModel, naming
    // the panel's model and the project's; empty otherwise. Valid once
    // finished() was emitted.
    QString problem() const { return m_problem; }

    // Asks a running transfer to stop: the current exchange and wait end
    // at once, and the result is then of no interest.
    void cancel();

    // The newest package of an upgrade folder: among the files whose names
    // contain "zqupdate", in name order ignoring case, the one with the
    // latest date "yyyyMMdd" at characters 8 to 15; the first of equal
    // dates. False when the folder is missing or holds none.
    static bool findNewestUpgradePackage(const QString &folder, QString *path, QDate *date);
    // True when the panel version file names a date before packageDate, or
    // when it cannot be read, lacks the banner "OrVane V1.0" on its first
    // line or a valid date at the start of its second.
    static bool isPanelVersionOlder(const QString &versionFile, const QDate &packageDate);
    // The same of the version file open in `file`.
    static bool isPanelVersionOlder(QIODevice &file, const QDate &packageDate);

signals:
    // Mode 2: the package has been sent, whatever the outcome.
    void downloadFinished();

protected:
    void run() override;

private:
    int runProjectDownload();
    int runSendPackage();
    int runSendAndWait();
    bool waitForPanel();
    int putPackage(const QString &localPath, const char *remoteName, const QByteArray &password);
    // False, with m_problem set, unless the file can be sent.
    bool canSend(const QString &localPath);
    // The two models of a panel-model check that failed, one a line.
    QString modelMismatch(const QString &reported, const PanelModelInfo *model) const;

    int m_result = TransferSystemError;
    QString m_problem;
    int m_mode;
    QString m_address;
    bool m_hasProject;
    QString m_panelModel;
    QString m_projectPath;
    QString m_password;
    QString m_packagePath;
    QString m_installation;
    PanelServiceSettings m_settings;
    TransferCancel m_cancel;
};

#endif // DOWNLOADTHREAD_H
