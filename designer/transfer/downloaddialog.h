#ifndef DOWNLOADDIALOG_H
#define DOWNLOADDIALOG_H

#include "transferdialog.h"

#include <QtCore/QProcess>
#include <QtCore/QString>

class DownloadThread;
class PackageCheck;
class QHmiProject;

namespace Ui {
class DownloadDialog;
}

namespace transfer {
class ToolProcess;
}

// Packs the open project and downloads it to a panel. Packing first checks
// every screen the project lists, as its file stands on disk (what the
// packing tool packs), against the widget classes: a screen that a panel
// would misread refuses the package, and so does a binding that names a
// variable no database holds (bindingcheck.h), and a file the project
// names that lies where a package would not carry it (each kind under a
// heading of its own, with what to do about it). The checks run off the
// window's thread (PackageCheck) with their progress below the buttons;
// Close ends them. Then it runs the
// installation's "makepkg.bat" with the project directory, which leaves the
// archive "download/zqupdate.tar.gz"; the dialog wraps it into the package
// "download/zqupdate.zqp". A Create Package that makes no package, refused
// or failed for whatever reason, moves the package of an earlier packing
// aside, so that Download cannot send it in place of the project on screen.
// Downloading runs a DownloadThread in project mode and shows its result.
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

public slots:
    // Ends a check that runs, then closes unless busy.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The project directory as the packing takes it
    // (transfer::checkedDirectory()); empty, with the package refused, when
    // it is no folder.
    QString packingDirectory(const QString &directory);
    void startChecks(const QString &directory);
    void checksFinished();
    // Ends a check that runs and gives the buttons back.
    void endChecks();
    // True when the rule of what lies inside the project refuses none of
    // the files the project names; otherwise the package is refused with
    // the list of them and what to do about them.
    bool pathsPass(const QStringList &findings);
    // True when no screen has a finding; otherwise the package is refused
    // with the list of them.
    bool screensPass(const QStringList &findings);
    // True when every variable the project's files name is one of its
    // databases or the system's; otherwise the package is refused with a
    // list of every name that is not, with its file and place.
    bool bindingsPass(const QStringList &findings);
    // True without findings; otherwise the package is refused with
    // `refusal` and the findings below it.
    bool passes(const QStringList &findings, const QString &refusal);
    // Where every Create Package that makes no package ends, before the
    // packing tool runs or after it: sets the package of an earlier packing
    // aside and shows one warning of `text`, with the reason below it and,
    // below that, what became of the earlier package.
    void refusePackage(const QString &text, const QString &reason = QString());
    // Moves the package of an earlier packing to "zqupdate.zqp.bak" (or
    // removes it); what became of it, for the warning. A "download" folder
    // that leads outside the project is left alone. A package left in place
    // is marked with the project (stalepackage.h): Download refuses it from
    // every dialog, also after the designer is started again, until a
    // Create Package succeeds.
    QString setAsideOldPackage(const QString &directory);

    Ui::DownloadDialog *m_ui;
    QHmiProject *m_project;
    QString m_address;
    DownloadThread *m_thread = nullptr;
    transfer::ToolProcess *m_packer = nullptr;
    PackageCheck *m_check = nullptr;
};

#endif // DOWNLOADDIALOG_H
