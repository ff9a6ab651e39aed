/*
 * Sets the panel clock from a worker thread, so the dialog stays responsive while the network call
 * waits. correction() checks the address and starts a Timethread, whose end leads to
 * timeThreadFinished(). The thread takes its own copy of the address and notes only whether a
 * project exists, so run() touches neither dialog nor project.
 */
#include "timedialogform.h"
#include "ui_timedialogform.h"

#include "qhmiproject.h"

// ---- Timethread ----

Timethread::Timethread(const QString &address, QHmiProject *project, QObject *parent)
    : QThread(parent),
      m_hasProject(project != nullptr),
      m_address(address)
{
}

Timethread::~Timethread()
{
    // Cancelling first cuts short a wait for the panel. The wait is needed because run() uses
    // members of this object, and a QThread must not be destroyed while it runs.
    cancel();
    wait();
}

void Timethread::cancel()
{
    m_cancel.cancel();
}

void Timethread::run()
{
    if (!m_hasProject) {
        m_result = TransferSystemError;
        return;
    }
    // The token counts per thread, so it has to be made current here, on the worker, rather than
    // in the constructor.
    TransferCancel::Scope scope(&m_cancel);
    m_result = net_set_time(m_address.toLatin1().constData());
}

// ---- TimeDialogForm ----

TimeDialogForm::TimeDialogForm(QHmiProject *project, QWidget *parent)
    : TransferDialog(parent),
      m_ui(new Ui::TimeDialog),
      m_project(project)
{
    m_ui->setupUi(this);
    setUpAddressField(m_ui->iplineEdit, project ? project->defaultIPAddr() : QString());
    // While the close button is disabled the dialog counts as busy, and reject() then does
    // nothing.
    setBusyMarkers({ m_ui->closepushButton });
    setActionButtons({ m_ui->timepushButton, m_ui->closepushButton });
    connect(m_ui->closepushButton, &QAbstractButton::clicked, this, &TimeDialogForm::reject);
    connect(m_ui->timepushButton, &QAbstractButton::clicked, this, &TimeDialogForm::correction);
}

TimeDialogForm::~TimeDialogForm()
{
    delete m_thread;
    delete m_ui;
}

void TimeDialogForm::retranslate()
{
    m_ui->retranslateUi(this);
}

void TimeDialogForm::correction()
{
    const QString address = m_ui->iplineEdit->text();
    if (address.isEmpty()) {
        warn(tr("Warning"), tr("Please input the HMI IP address!"));
        return;
    }
    if (!acceptsAddress(m_ui->iplineEdit))
        return;
    m_address = address;
    startWorker(m_thread, new Timethread(m_address, m_project, this), &TimeDialogForm::timeThreadFinished);
}

void TimeDialogForm::timeThreadFinished()
{
    if (!m_thread)
        return;
    // Ordered by TransferResult value, starting with success at 0.
    static const QList<const char *> texts {
        QT_TR_NOOP("Adjust time successful!"),
        QT_TR_NOOP("Adjust time failed,can't connect to HMI!"),
        QT_TR_NOOP("Adjust time failed,communication error!"),
    };
    finishWorker(m_thread, tr("Adjust time"), texts);
}
