/*
 * Lets the user pick a .zqp package and sends it to a panel from a worker thread. The checked
 * address and package go to a DownloadThread kept in m_thread, whose end calls downloadFinished to
 * report the result and clear the pointer.
 */
#include "upgradedialog.h"
#include "ui_upgradedialog.h"

#include "downloadthread.h"
#include "qhmiproject.h"

UpgradeDialog::UpgradeDialog(QHmiProject *project, QWidget *parent)
    : FileSendDialog(project, parent),
      m_ui(new Ui::UpgradeDialog)
{
    m_ui->setupUi(this);
    setUpForm({ m_ui->iplineEdit, m_ui->pathlineEdit, m_ui->DownButton, m_ui->CancelButton, m_ui->viewButton },
              &UpgradeDialog::selectPkg, &UpgradeDialog::downloadPkg);
}

UpgradeDialog::~UpgradeDialog()
{
    // Null unless a send is under way, and deleting null does nothing.
    delete m_thread;
    delete m_ui;
}

void UpgradeDialog::retranslate()
{
    m_ui->retranslateUi(this);
}

void UpgradeDialog::selectPkg()
{
    chooseFileInto(m_ui->pathlineEdit, tr("Select one file to open"), tr("All files(*.zqp)"));
}

void UpgradeDialog::downloadPkg()
{
    QString address, package;
    if (!checkedInput(QT_TR_NOOP("Please select the download package!"), &address, &package))
        return;
    m_address = address;
    startWorker(m_thread, new DownloadThread(DownloadThread::SendPackage, m_address, project(), package, this),
                &UpgradeDialog::downloadFinished);
}

void UpgradeDialog::downloadFinished()
{
    // The lines below read through the pointer, so a call without a worker ends here.
    if (!m_thread)
        return;
    // Indexed by the result code, so the order matters: 2 gives the communication error.
    static const QList<const char *> texts {
        QT_TR_NOOP("Download package successful!"),
        QT_TR_NOOP("Download package failed,can't connect to HMI!"),
        QT_TR_NOOP("Download package failed,communication error!"),
        QT_TR_NOOP("Download package failed,system error!"),
    };
    finishWorker(m_thread, tr("Download Project"), texts, m_thread->problem());
}
