#ifndef UPLOADDIALOG_H
#define UPLOADDIALOG_H

#include "panelservice.h"
#include "transferdialog.h"

#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QThread>

#include <memory>

class QHmiProject;
class UploadDialog;
class UploadFolderKeeper;

namespace Ui {
class Upload;
}

namespace transfer {
class ToolProcess;
}

// Fetches the project package that a panel keeps from its last download,
// "/home/app/zqupdate.zqp", and then its saved parameters,
// "/home/app/datafile/rtdbparams.bin", into the "upload" folder of the
// upload directory, which the dialog opened (and made) before. The result
// is that of the last fetch made; 3 when the dialog has no project. A
// fetch that fails leaves no part of its file.
class UploadThread : public QThread
{
    Q_OBJECT
public:
    // `folder`: the upload folder of `uploadDirectory`, opened by the
    // dialog (the thread takes a copy of its own); the files go in there.
    UploadThread(const QString &address, const QString &uploadDirectory, int folder, UploadDialog *parent);
    // Stops a run that has not ended and waits for it.
    ~UploadThread() override;

    int result() const { return m_result; }
    // Why the run failed, for the message's details (the file, and the
    // system's reason where the local side failed); empty when it did not
    // or nothing more is known. Valid once finished() was emitted.
    QString problem() const { return m_problem; }
    // The package was fetched, and the panel said that it holds no saved
    // parameter file.
    bool parametersMissing() const { return m_parametersMissing; }
    void cancel();

protected:
    void run() override;

private:
    // Fetches one panel file into the folder; on failure m_problem says why.
    int fetch(const char *remotePath, int file, bool *refused);

    bool m_hasProject;
    int m_result = TransferSystemError;
    QString m_problem;
    bool m_parametersMissing = false;
    QString m_address;
    QString m_uploadDirectory;
    int m_folder;
    TransferCancel m_cancel;
};

// Uploads the project of a panel into a chosen directory: the thread
// fetches the package, the dialog unwraps it with the password typed and
// has the installation's "upload.bat" unpack the archive into the
// directory, then announces the directory so that the workbench opens it.
// The upload succeeds only when the unpacking left a project file
// ("zqrun.xml") of its own in the directory: a run that ends well without
// unpacking one is a failure, also where an earlier project lies.
//
// Neither the "upload" folder nor a name the upload writes in it may be a
// link, wherever it leads: such an upload is refused before anything is
// fetched, with the reason every tool of the project gives, and nothing at
// the link's target is written or removed.
//
// An upload that fails, wherever it fails (and one the dialog is closed
// on), leaves the "upload" folder as it found it: the files of an earlier
// upload that it replaced come back, byte for byte under their names, and
// what it fetched or unwrapped goes, the folder too when the upload made
// it. One that succeeds leaves the package, the saved parameters and the
// archive there.
class UploadDialog : public TransferDialog
{
    Q_OBJECT
public:
    UploadDialog(QHmiProject *project, QWidget *parent = nullptr);
    ~UploadDialog() override;

    // The project the dialog works for: the one open now. A successful
    // upload has the workbench open the uploaded project in place of the
    // one the dialog was opened with, and the next upload then goes on with
    // the new one; null when the dialog was opened without a project, or
    // when no project is open any more.
    QHmiProject *project() const;

signals:
    void uploadFinished(QString &directory);

public slots:
    void dirview();
    void reset();
    void upload();
    void uploadThreadFinished();
    void uncompressProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);

protected:
    void retranslate() override;

private:
    bool startUncompress();
    void failDecompress(const QString &reason);
    // Ends an upload that failed: the upload folder as it was found; the
    // reason for the message, with what could not be put back below it.
    QString putBack(const QString &reason);

    // What identifies the project file of the upload directory, so that
    // the one the unpacking leaves is told from one that was there before.
    struct FileStamp {
        bool exists = false;
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = 0;
        qint64 changed = 0; // status change, in nanoseconds
        qint64 modified = 0;
        bool operator==(const FileStamp &other) const;
    };
    static FileStamp stampOf(const QString &path);
    QString projectFilePath() const;

    Ui::Upload *m_ui;
    // The project given at construction, and whether it was the form
    // editor's open project, which the dialog then follows.
    QPointer<QHmiProject> m_project;
    bool m_followsOpenProject = false;
    FileStamp m_projectFileBefore;
    QString m_address;
    UploadThread *m_thread = nullptr;
    QString m_uploadDirectory;
    transfer::ToolProcess *m_unpacker = nullptr;
    // What the upload under way replaces in its folder; null between uploads.
    std::unique_ptr<UploadFolderKeeper> m_kept;
};

#endif // UPLOADDIALOG_H
