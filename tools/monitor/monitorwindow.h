// The window of ZQMonitor: lists every variable of a project's real-time
// databases with its live value on a running panel, and writes one
// variable. The databases come from the monitor's database image; a worker
// thread polls the panel over the monitor protocol and the list shows the
// image once a second.
#ifndef MONITORWINDOW_H
#define MONITORWINDOW_H

#include "monitorlink.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// What the monitor asks of the user. Tests replace the members so that no
// modal window stays open; the defaults show the real ones.
struct MonitorServices {
    // A message box with the text and an OK button.
    std::function<void(QWidget *parent, const QString &text)> message;
    // Runs a modal dialog and returns its result (QDialog::Accepted or
    // QDialog::Rejected).
    std::function<int(QDialog &dialog)> run;

    static MonitorServices interactive();
};

// One row per variable, group and alias, databases in load order and
// variables in database order: database name, variable name, value text.
class VariableTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit VariableTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Builds the rows from the process-wide database list.
    void load();
    // Drops every row (before the list is freed).
    void clear();
    // Takes every variable's current value text; rows whose text changed
    // are reported as changed.
    void refresh();

    const rtdb_data_t *variable(int row) const;

private:
    struct Row {
        QString database;
        QString name;
        const rtdb_data_t *data;
        QString value;
    };
    static QString valueText(const rtdb_data_t *data);

    std::vector<Row> m_rows;
};

class MonitorWindow : public QDialog
{
    Q_OBJECT
public:
    explicit MonitorWindow(QWidget *parent = nullptr, MonitorServices services = MonitorServices::interactive());
    ~MonitorWindow() override;

    // The command line after the program name: project directory, panel
    // IP address and scan period, all three or none. With three the
    // databases are loaded and monitoring starts.
    void openWith(const QStringList &arguments);

    QString projectDirectory() const { return m_projectDir; }
    QString address() const { return m_address; }
    int scanPeriod() const { return m_scanPeriod; }
    bool isMonitoring() const { return m_monitoring; }
    QString statusText() const;
    VariableTableModel *model() const { return m_model; }
    // The link to the panel; tests point it at another port.
    monitor::Link &link() { return m_link; }
    // Seconds each receive of a database read waits; 500 unless a test
    // shortens it.
    void setReceiveTimeout(int seconds) { m_receiveTimeout = seconds; }

    // Stops monitoring and waits up to timeoutMs for the worker thread and
    // a write in progress to end; false when one is still busy.
    bool finishWork(int timeoutMs);

    // Closing: ends monitoring and a write in progress at once; the write
    // is reported failed.
    void done(int result) override;

public slots:
    void beginMonitoring();
    // Ends the worker's waits at once, whatever the panel does, and a write
    // still waiting on the connection: it is reported failed.
    void stopMonitoring();
    // "Setting": writes the value field into the named variable.
    void writeVariable();
    void editSettings();
    void showAbout();
    // Shows every variable's current value.
    void refreshValues();

signals:
    // A polling cycle ended with the result, the worker thread ended, and
    // a write finished (true when the panel took it).
    void cycleFinished(int result);
    void loopEnded();
    void writeFinished(bool ok);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void endWork();
    bool loadDatabases();
    void freeDatabases();
    void applyLinkSettings();
    // Shows what a cycle of the current run found.
    void showCycleResult(unsigned run, int result);
    // The status text: a write waiting, or the last cycle's result.
    void showStatus();
    void listClicked(const QModelIndex &index);
    // Ends the write in progress, if any, at once: it fails unless the
    // panel has just taken it, and is reported as every write is.
    void leaveWrite();
    // The write of that number is over: its thread is joined and its result
    // shown. A late notice of a write that has already ended is ignored.
    void writeDone(unsigned serial);
    rtdb_data_t *findVariable(const QString &database, const QString &name) const;
    // Why the text cannot be written into the variable; empty when it can.
    static QString refusal(const rtdb_data_t &data, const std::string &text);

    MonitorServices m_services;
    QString m_projectDir;
    QString m_address;
    int m_scanPeriod = monitor::kDefaultScanPeriod;
    int m_receiveTimeout = monitor::kDatabaseTimeout;
    bool m_monitoring = false;
    // Numbers each monitoring run, so that what a worker of an earlier run
    // reports late is not taken for news of the panel.
    unsigned m_run = 0;
    // Set once closing ended the work, until the window is used again.
    bool m_closed = false;

    VariableTableModel *m_model;
    QTreeView *m_list;
    QLabel *m_status;
    QLineEdit *m_databaseEdit;
    QLineEdit *m_variableEdit;
    QLineEdit *m_valueEdit;
    QPushButton *m_settingButton;
    QPushButton *m_settingsButton;
    QPushButton *m_beginButton;
    QPushButton *m_stopButton;
    QPushButton *m_closeButton;
    QTimer m_refresh;

    monitor::Link m_link;
    // One write at a time runs on its own thread, off the window's.
    std::thread m_writer;
    bool m_writing = false;
    unsigned m_writeSerial = 0;
    // Set by the writer before it ends; read once it is joined.
    bool m_writeOk = false;
    int m_cycleResult = monitor::Success;
    std::mutex m_busyLock;
    std::condition_variable m_busyChanged;
    bool m_loopBusy = false;
    bool m_writerBusy = false;
};

#endif
