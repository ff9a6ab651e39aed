#include "upgradedialog.h"
#include "ui_upgradedialog.h"

#include "downloadthread.h"
#include "qhmiproject.h"

UpgradeDialog::UpgradeDialog(QHmiProject *project, QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::UpgradeDialog),
      m_project(project)
{
    m_ui->setupUi(this);
    setUpAddressField(m_ui->iplineEdit, project ? project->defaultIPAddr() : QString());
    m_ui->pathlineEdit->setReadOnly(true);
    setBusyMarkers({ m_ui->DownButton });
    setActionButtons({ m_ui->DownButton, m_ui->CancelButton, m_ui->viewButton });
    connect(m_ui->CancelButton, &QAbstractButton::clicked, this, &UpgradeDialog::reset);
    connect(m_ui->viewButton, &QAbstractButton::clicked, this, &UpgradeDialog::selectPkg);
    connect(m_ui->DownButton, &QAbstractButton::clicked, this, &UpgradeDialog::downloadPkg);
}

UpgradeDialog::~UpgradeDialog()
{
    delete m_thread;
    delete m_ui;
}

void UpgradeDialog::retranslate()
{
    m_ui->retranslateUi(this);
}

void UpgradeDialog::reset()
{
    reject();
}

void UpgradeDialog::selectPkg()
{
    chooseFileInto(m_ui->pathlineEdit, tr("Select one file to open"), tr("All files(*.zqp)"));
}

void UpgradeDialog::downloadPkg()
{
    const QString address = m_ui->iplineEdit->text();
    if (address.isEmpty()) {
        warn(tr("Warning"), tr("Please input the HMI IP address!"));
        return;
    }
    const QString package = m_ui->pathlineEdit->text();
    if (package.isEmpty()) {
        warn(tr("Warning"), tr("Please select the download package!"));
        return;
    }
    m_address = address;
    startWorker(m_thread, new DownloadThread(DownloadThread::SendPackage, m_address, m_project, package, this),
                &UpgradeDialog::downloadFinished);
}

void UpgradeDialog::downloadFinished()
{
    if (!m_thread)
        return;
    static const QList<const char *> texts {
        QT_TR_NOOP("Download package successful!"),
        QT_TR_NOOP("Download package failed,can't connect to HMI!"),
        QT_TR_NOOP("Download package failed,communication error!"),
        QT_TR_NOOP("Download package failed,system error!"),
    };
    finishWorker(m_thread, tr("Download Project"), texts);
}
