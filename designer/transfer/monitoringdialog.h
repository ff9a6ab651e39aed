#ifndef MONITORINGDIALOG_H
#define MONITORINGDIALOG_H

#include "transferdialog.h"

#include <QtCore/QString>

#include <cstdint>

class DownloadThread;
class QHmiProject;
class QTimer;

namespace Ui {
class MonitoringDialog;
}

// Shows how a running panel uses its memory and processor: sends the
// installation's "zqmon.zqp", which starts the panel's monitor service,
// then polls that service every 2000 ms on the GUI thread and shows the six
// counters of each poll. Close ends the monitor connection.
class MonitoringDialog : public TransferDialog
{
    Q_OBJECT
public:
    MonitoringDialog(QHmiProject *project, QWidget *parent = nullptr);
    ~MonitoringDialog() override;

    // The six counters as the fields show them: total, used and free
    // memory, the application's memory, processor use, memory share.
    static QStringList formatCounters(const uint32_t values[6]);

public slots:
    void reset();
    void startMonitor();
    void downloadFinished();
    void updateMonitorInfo();

protected:
    void retranslate() override;

private:
    void stopThread();

    Ui::MonitoringDialog *m_ui;
    QHmiProject *m_project;
    QString m_address;
    DownloadThread *m_thread = nullptr;
    int m_connection = 0;
    QTimer *m_timer = nullptr;
};

#endif // MONITORINGDIALOG_H
