/*
 * Sends the monitor package to a panel on a worker thread and, once that succeeds, polls six
 * counters into the dialog's fields. startMonitor() checks the address and starts the
 * DownloadThread, whose end leads to downloadFinished(); that slot either starts the timer or
 * shows the failure. The connection number in m_connection is kept from one poll to the next and
 * closed by reset() and the destructor.
 */
#include "monitoringdialog.h"
#include "ui_monitoringdialog.h"

#include "downloadthread.h"
#include "installationdirectory.h"
#include "panelservice.h"
#include "qhmiproject.h"

#include <QtCore/QTimer>

namespace {

const int PollInterval = 2000;

QString kilobytes(uint32_t value)
{
    return QString::number(value) + QLatin1Char('K');
}

// Integer arithmetic on a value counted in tenths: 125 gives 12 and 5, shown as "12.5", and 7
// gives "0.7".
QString tenths(uint32_t value)
{
    return QString::number(value / 10) + QLatin1Char('.') + QString::number(value % 10);
}

} // namespace

MonitoringDialog::MonitoringDialog(QHmiProject *project, QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::MonitoringDialog),
      m_project(project)
{
    m_ui->setupUi(this);
    setUpAddressField(m_ui->iplineEdit, project ? project->defaultIPAddr() : QString());
    setBusyMarkers({ m_ui->startMonButton });
    setActionButtons({ m_ui->startMonButton, m_ui->cancelButton });
    connect(m_ui->cancelButton, &QAbstractButton::clicked, this, &MonitoringDialog::reset);
    connect(m_ui->startMonButton, &QAbstractButton::clicked, this, &MonitoringDialog::startMonitor);
}

MonitoringDialog::~MonitoringDialog()
{
    stopThread();
    net_monitor_close(&m_connection);
    delete m_ui;
}

void MonitoringDialog::retranslate()
{
    m_ui->retranslateUi(this);
}

QStringList MonitoringDialog::formatCounters(const uint32_t values[6])
{
    return { kilobytes(values[0]), kilobytes(values[1]), kilobytes(values[2]),
             kilobytes(values[3]), tenths(values[4]),    tenths(values[5]) };
}

void MonitoringDialog::stopThread()
{
    if (!m_thread)
        return;
    // Deleting the thread stops its run and waits for it; disconnecting first keeps that end from
    // being handled as a normal result.
    m_thread->disconnect(this);
    delete m_thread;
    m_thread = nullptr;
}

void MonitoringDialog::reset()
{
    net_monitor_close(&m_connection);
    // Close works in every state, also while the package is being sent.
    QDialog::reject();
    stopThread();
}

void MonitoringDialog::startMonitor()
{
    if (m_ui->iplineEdit->text().isEmpty()) {
        warn(tr("Warning"), tr("Please input the HMI IP address!"));
        return;
    }
    if (!acceptsAddress(m_ui->iplineEdit))
        return;
    m_address = m_ui->iplineEdit->text();
    const QString package = installation::directory() + QStringLiteral("/zqmon.zqp");
    delete m_thread;
    m_thread = new DownloadThread(DownloadThread::SendPackage, m_address, m_project, package, this);
    connect(m_thread, &QThread::finished, this, &MonitoringDialog::downloadFinished);
    // This button is the busy marker, so disabling it marks the transfer as running. It stays
    // disabled after a success, as downloadFinished() enables the actions again only on failure.
    m_ui->startMonButton->setEnabled(false);
    m_thread->start(QThread::InheritPriority);
}

void MonitoringDialog::downloadFinished()
{
    // A finished() already queued when stopThread() ran can still arrive, and then finds no
    // thread.
    if (!m_thread)
        return;
    // Result and problem are copied out before the thread holding them is deleted.
    const int result = m_thread->result();
    const QString problem = m_thread->problem();
    delete m_thread;
    m_thread = nullptr;
    if (result == TransferSuccess) {
        // The timer is created once and reused, so a later success does not connect the poll
        // twice.
        if (!m_timer) {
            m_timer = new QTimer(this);
            connect(m_timer, &QTimer::timeout, this, &MonitoringDialog::updateMonitorInfo);
        }
        // The first poll runs at once; the timer alone would leave the fields unfilled for another
        // 2000 ms.
        updateMonitorInfo();
        m_timer->start(PollInterval);
        return;
    }
    static const QList<const char *> texts {
        nullptr,
        QT_TR_NOOP("Download monitor package failed,can't connect to HMI!"),
        QT_TR_NOOP("Download monitor package failed,communication error!"),
        QT_TR_NOOP("Download monitor package failed,system error!"),
    };
    showResult(result, tr("HMI Monitor"), texts, problem);
    setActionsEnabled(true);
}

void MonitoringDialog::updateMonitorInfo()
{
    m_address = m_ui->iplineEdit->text();
    uint32_t values[6] = {};
    const bool polled = net_monitor_poll(m_address.toLatin1().constData(), &m_connection, values) == TransferSuccess;
    // A failed poll blanks all six fields instead of leaving old figures on show; the timer keeps
    // running, so a later poll can fill them again.
    const QStringList texts = polled ? formatCounters(values) : QStringList(6, QString());
    QLineEdit *const fields[6] = { m_ui->totalMemEdit, m_ui->usedMemEdit, m_ui->freeMemEdit,
                                   m_ui->appUsedMemEdit, m_ui->cpuUtilEdit, m_ui->appUsedMemPercentEdit };
    for (int i = 0; i < 6; ++i)
        fields[i]->setText(texts.at(i));
}
