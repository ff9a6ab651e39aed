#include "downloaddialog.h"
#include "ui_downloaddialog.h"

#include "bindingcheck.h"
#include "downloadprotection.h"
#include "downloadthread.h"
#include "installation.h"
#include "qhmiproject.h"
#include "screencheck.h"

#include <QtCore/QFile>

DownloadDialog::DownloadDialog(QHmiProject *project, QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::DownloadDialog),
      m_project(project)
{
    m_ui->setupUi(this);
    setUpAddressField(m_ui->lineEdit, project ? project->defaultIPAddr() : QString());
    const QList<QAbstractButton *> buttons { m_ui->packageButton, m_ui->downloadButton, m_ui->closeButton };
    setBusyMarkers(buttons);
    setActionButtons(buttons);
    connect(m_ui->closeButton, &QAbstractButton::clicked, this, &DownloadDialog::reset);
    connect(m_ui->packageButton, &QAbstractButton::clicked, this, &DownloadDialog::createPkg);
    connect(m_ui->downloadButton, &QAbstractButton::clicked, this, &DownloadDialog::downloadPkg);
}

DownloadDialog::~DownloadDialog()
{
    delete m_thread;
    delete m_packer;
    delete m_ui;
}

void DownloadDialog::retranslate()
{
    m_ui->retranslateUi(this);
}

void DownloadDialog::reset()
{
    reject();
}

void DownloadDialog::createPkg()
{
    const QString directory = m_project ? m_project->projectPath() : QString();
    if (!m_project || !QFile::exists(directory + QStringLiteral("/libhmiuserfun.so"))) {
        warn(tr("Warning"), tr("Please compile project first!"));
        return;
    }
    const QString checked = transfer::checkedDirectory(directory);
    if (checked.isEmpty()) {
        warn(tr("Warning"), tr("Create package failed!"));
        return;
    }
    if (!screensPass(directory) || !bindingsPass(directory))
        return;
    setActionsEnabled(false);
    // A stale archive must not pass for the result of this run.
    QFile::remove(directory + QStringLiteral("/download/zqupdate.tar.gz"));
    delete m_packer;
    m_packer = new transfer::ToolProcess(this);
    connect(m_packer, &transfer::ToolProcess::finished, this, &DownloadDialog::createPkgFinished);
    m_packer->start(QString::fromLatin1(transfer::MakePackageTool), { checked });
}

void DownloadDialog::createPkgFinished(int, QProcess::ExitStatus)
{
    const QString directory = m_project ? m_project->projectPath() : QString();
    const QString archive = directory + QStringLiteral("/download/zqupdate.tar.gz");
    const QString package = directory + QStringLiteral("/download/zqupdate.zqp");
    if (m_project && m_packer && m_packer->succeeded() && QFile::exists(archive)) {
        QByteArray password = m_project->projectPassword().toUtf8();
        const int mode = password.isEmpty() ? PackageEnciphered : PackageWithPassword;
        const int written = packProjectPackage(QFile::encodeName(archive).constData(),
                                               QFile::encodeName(package).constData(), mode,
                                               password.constData());
        password.fill('\0');
        if (written == 1) {
            m_stalePackage = false;
            QFile::remove(archive);
            inform(tr("Create Package"), tr("Create package successful!"));
            setActionsEnabled(true);
            return;
        }
    }
    warn(tr("Warning"), tr("Create package failed!"), m_packer ? m_packer->failureReason() : QString());
    setActionsEnabled(true);
}

bool DownloadDialog::screensPass(const QString &directory)
{
    screencheck::ScreenChecker checker(screencheck::ScreenChecker::widgetMaker(QHmiProject::m_core));
    QStringList lines;
    const QList<screencheck::Finding> findings = checker.checkProject(directory);
    for (const screencheck::Finding &finding : findings) {
        if (finding.refusesPackage())
            lines.append(finding.describe());
    }
    return passes(directory, lines,
                  tr("Create package refused: the screens below hold properties that a panel would misread. "
                     "Open each screen in the designer, check what it says of them and save it."));
}

bool DownloadDialog::bindingsPass(const QString &directory)
{
    bindingcheck::BindingChecker checker(screencheck::ScreenChecker::widgetMaker(QHmiProject::m_core));
    QStringList lines;
    const QList<bindingcheck::Finding> findings = checker.checkProject(directory, bindingcheck::systemDatabaseFile());
    for (const bindingcheck::Finding &finding : findings)
        lines.append(finding.describe());
    return passes(directory, lines,
                  tr("Create package refused: the bindings below name variables that no database of the project or "
                     "of the system holds, so a panel would find nothing there. Bind them to variables that exist, "
                     "or add the variables, save the project and create the package again."));
}

bool DownloadDialog::passes(const QString &directory, QStringList findings, const QString &refusal)
{
    if (findings.isEmpty())
        return true;
    const QString aside = setAsideOldPackage(directory);
    if (!aside.isEmpty())
        findings << QString() << aside;
    warn(tr("Warning"), refusal, findings.join(QLatin1Char('\n')));
    return false;
}

QString DownloadDialog::setAsideOldPackage(const QString &directory)
{
    const QString package = directory + QStringLiteral("/download/zqupdate.zqp");
    if (!QFile::exists(package))
        return QString();
    const QString aside = package + QStringLiteral(".bak");
    QFile::remove(aside);
    if (QFile::rename(package, aside)) {
        return tr("The package made before, download/zqupdate.zqp, is now download/zqupdate.zqp.bak: "
                  "Download sends no package until one is made again.");
    }
    QFile file(package);
    if (file.remove())
        return tr("The package made before, download/zqupdate.zqp, was removed: Download sends no package "
                  "until one is made again.");
    m_stalePackage = true;
    return tr("The package made before, download/zqupdate.zqp, could not be moved aside (%1): this dialog "
              "does not download it.")
        .arg(file.errorString());
}

void DownloadDialog::downloadPkg()
{
    const QString address = m_ui->lineEdit->text();
    if (address.isEmpty()) {
        warn(tr("Warning"), tr("Please input the HMI IP address!"));
        return;
    }
    const QString directory = m_project ? m_project->projectPath() : QString();
    if (!m_project || m_stalePackage || !QFile::exists(directory + QStringLiteral("/download/zqupdate.zqp"))) {
        warn(tr("Warning"), tr("Please make download package first!"));
        return;
    }
    if (m_project->hmiType().isEmpty()) {
        warn(tr("Warning"), tr("Please select your HMI type first!"));
        return;
    }
    if (!acceptsAddress(m_ui->lineEdit))
        return;
    m_address = address;
    startWorker(m_thread, new DownloadThread(DownloadThread::ProjectDownload, m_address, m_project, QString(), this),
                &DownloadDialog::downloadFinished);
}

void DownloadDialog::downloadFinished()
{
    if (!m_thread)
        return;
    static const QList<const char *> texts {
        QT_TR_NOOP("Download project successful!"),
        QT_TR_NOOP("Download project failed,can't connect to HMI!"),
        QT_TR_NOOP("Download project failed,communication error!"),
        QT_TR_NOOP("Download project failed,system error!"),
        QT_TR_NOOP("Download project failed,invalid HMI type!"),
    };
    finishWorker(m_thread, tr("Download Project"), texts, m_thread->problem());
}
