#include "monitorwindow.h"

#include "aboutbox.h"
#include "fieldfocus.h"
#include "paneltext.h"
#include "screenfit.h"
#include "settingsdialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

const char kOpenFailed[] = "Open Real Database file failed!";
const char kNoPath[] = "Please set project path!";
const char kNoAddress[] = "Please set slave IP address!";
const char kSetFailed[] = "set variable failed!";
const char kOutOfRange[] = "value out of range!";
const char kTooLong[] = "string too long!";
const char kNotAnInteger[] = "value is not an integer!";
const char kNotANumber[] = "value is not a number!";
const char kNotBytes[] = "value is not a list of bytes such as x41x42!";
const char kTooManyBytes[] = "too many bytes!";
const char kNotWritable[] = "this variable cannot be set!";
const char kTitle[] = "VEXA RTDB Monitoring Window";

// Longest IP address text that reaches the link settings.
constexpr int kAddressMax = 15;

std::string localBytes(const QString &text)
{
    const QByteArray b = QFile::encodeName(text);
    return std::string(b.constData(), size_t(b.size()));
}

} // namespace

MonitorServices MonitorServices::interactive()
{
    MonitorServices s;
    s.message = [](QWidget *parent, const QString &text) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("ZQMonitor"), text, QMessageBox::Ok, parent);
        box.exec();
    };
    s.run = [](QDialog &dialog) { return dialog.exec(); };
    return s;
}

// ---------------------------------------------------------------------------

VariableTableModel::VariableTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int VariableTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int VariableTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant VariableTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || size_t(index.row()) >= m_rows.size())
        return QVariant();
    const Row &row = m_rows[size_t(index.row())];
    switch (index.column()) {
    case 0:
        return row.database;
    case 1:
        return row.name;
    case 2:
        return row.value;
    default:
        return QVariant();
    }
}

QVariant VariableTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return QStringLiteral("Database Name");
    case 1:
        return QStringLiteral("Variable Name");
    case 2:
        return QStringLiteral("Variable Value");
    default:
        return QVariant();
    }
}

QString VariableTableModel::valueText(const rtdb_data_t *data)
{
    const std::optional<std::string> text = rtdb_value_text(*data);
    return text ? paneltext::decode(*text) : QString();
}

void VariableTableModel::load()
{
    beginResetModel();
    m_rows.clear();
    for (const auto &db : rtdb_databases()) {
        const QString database = paneltext::decode(db->name);
        for (const auto &v : db->variables) {
            // Groups are no variables: their entries only cover the bytes of
            // their members, which have rows of their own.
            if (v->group)
                continue;
            m_rows.push_back({ database, paneltext::decode(v->name), v.get(), valueText(v.get()) });
        }
    }
    endResetModel();
}

void VariableTableModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void VariableTableModel::refresh()
{
    // Changed rows are reported in runs, so that a still panel costs no
    // repaint at all.
    int first = -1;
    const int count = int(m_rows.size());
    for (int i = 0; i <= count; ++i) {
        bool changed = false;
        if (i < count) {
            Row &row = m_rows[size_t(i)];
            QString text = valueText(row.data);
            if (text != row.value) {
                row.value = std::move(text);
                changed = true;
            }
        }
        if (changed && first < 0)
            first = i;
        if (!changed && first >= 0) {
            emit dataChanged(index(first, 2), index(i - 1, 2), { Qt::DisplayRole });
            first = -1;
        }
    }
}

const rtdb_data_t *VariableTableModel::variable(int row) const
{
    return row >= 0 && size_t(row) < m_rows.size() ? m_rows[size_t(row)].data : nullptr;
}

// ---------------------------------------------------------------------------

MonitorWindow::MonitorWindow(QWidget *parent, MonitorServices services)
    : QDialog(parent), m_services(std::move(services))
{
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowIcon(style()->standardIcon(QStyle::SP_ComputerIcon));

    m_model = new VariableTableModel(this);
    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("rtdbList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setModel(m_model);
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 200);
    m_list->setColumnWidth(2, 100);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusText"));
    QPalette red = m_status->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    m_status->setPalette(red);

    m_databaseEdit = new QLineEdit(this);
    m_databaseEdit->setObjectName(QStringLiteral("databaseEdit"));
    m_variableEdit = new QLineEdit(this);
    m_variableEdit->setObjectName(QStringLiteral("variableEdit"));
    m_valueEdit = new QLineEdit(this);
    m_valueEdit->setObjectName(QStringLiteral("valueEdit"));

    auto button = [this](const char *text, const char *name) {
        auto *b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    m_settingButton = button("Setting", "settingButton");
    m_settingsButton = button("Monitor Settings", "settingsButton");
    m_beginButton = button("Monitor Begin", "beginButton");
    m_stopButton = button("Monitor Stop", "stopButton");
    m_stopButton->setEnabled(false);
    m_closeButton = button("Close", "closeButton");

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Database Name："), this), 0, 0);
    fields->addWidget(m_databaseEdit, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Variable Name："), this), 1, 0);
    fields->addWidget(m_variableEdit, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Variable Value："), this), 2, 0);
    fields->addWidget(m_valueEdit, 2, 1);
    fields->addWidget(m_settingButton, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_settingsButton);
    buttons->addWidget(m_beginButton);
    buttons->addWidget(m_stopButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Realtime Database："), this));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    toolwindows::resizeWithinScreen(this, QSize(460, 520));

    // The desktop program kept its About entry in the system menu; here it
    // is the window's context menu.
    auto *about = new QAction(QStringLiteral("About ZQMonitor(&A)..."), this);
    about->setObjectName(QStringLiteral("aboutAction"));
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    m_refresh.setInterval(1000);
    connect(&m_refresh, &QTimer::timeout, this, &MonitorWindow::refreshValues);
    connect(about, &QAction::triggered, this, &MonitorWindow::showAbout);
    connect(m_settingButton, &QPushButton::clicked, this, &MonitorWindow::writeVariable);
    connect(m_settingsButton, &QPushButton::clicked, this, &MonitorWindow::editSettings);
    connect(m_beginButton, &QPushButton::clicked, this, &MonitorWindow::beginMonitoring);
    connect(m_stopButton, &QPushButton::clicked, this, &MonitorWindow::stopMonitoring);
    connect(m_closeButton, &QPushButton::clicked, this, &MonitorWindow::accept);
    connect(m_list, &QTreeView::clicked, this, &MonitorWindow::listClicked);
    // What is typed first goes to the first field, not to the list.
    toolwindows::focusFirstField(this);
}

MonitorWindow::~MonitorWindow()
{
    endWork();
    freeDatabases();
}

void MonitorWindow::endWork()
{
    // Every wait of the worker and of a write in progress ends at once, so
    // that both threads are over before anything they use goes; from here
    // on nothing is reported.
    m_closed = true;
    stopMonitoring();
    if (m_writer.joinable())
        m_writer.join();
    m_link.wait();
}

void MonitorWindow::done(int result)
{
    // Closing the window ends the work at once, also with a panel that
    // stays silent; a write it leaves behind is reported failed first.
    stopMonitoring();
    endWork();
    QDialog::done(result);
}

void MonitorWindow::openWith(const QStringList &arguments)
{
    if (arguments.size() != 3)
        return;
    m_projectDir = arguments[0];
    m_address = arguments[1];
    // A period too short for the panel is taken as the shortest one, so
    // that the settings show the pause the worker keeps.
    m_scanPeriod = monitor::scanPause(std::atoi(arguments[2].toLatin1().constData()));
    applyLinkSettings();
    if (loadDatabases())
        beginMonitoring();
    else
        m_services.message(this, QString::fromLatin1(kOpenFailed));
}

void MonitorWindow::applyLinkSettings()
{
    monitor::LinkSettings s = m_link.settings();
    std::memset(s.address, 0, sizeof s.address);
    const QByteArray address = m_address.toLatin1().left(kAddressMax);
    std::memcpy(s.address, address.constData(), size_t(address.size()));
    s.scanPeriod = m_scanPeriod;
    s.receiveTimeout = m_receiveTimeout;
    m_link.setSettings(s);
}

bool MonitorWindow::loadDatabases()
{
    freeDatabases();
    if (!rtdb_load_project(localBytes(m_projectDir))) {
        freeDatabases();
        return false;
    }
    rtdb_alloc_receive_buffers();
    m_model->load();
    return true;
}

void MonitorWindow::freeDatabases()
{
    // The list is freed only while no worker thread reads it: the worker's
    // waits end at once, and it is over before the list goes.
    m_link.abort();
    m_link.wait();
    m_model->clear();
    rtdb_free_all();
}

QString MonitorWindow::statusText() const
{
    return m_status->text();
}

void MonitorWindow::beginMonitoring()
{
    if (m_projectDir.isEmpty()) {
        m_services.message(this, QString::fromLatin1(kNoPath));
        return;
    }
    if (m_address.isEmpty()) {
        m_services.message(this, QString::fromLatin1(kNoAddress));
        return;
    }
    m_closed = false;
    // A write still waiting and the worker of an earlier run end at once,
    // before the new run is counted.
    leaveWrite();
    m_link.abort();
    m_link.wait();
    m_monitoring = true;
    const unsigned run = ++m_run;
    applyLinkSettings();
    m_refresh.start();
    {
        std::lock_guard<std::mutex> g(m_busyLock);
        m_loopBusy = true;
    }
    m_link.start(
        monitor::pollDatabases,
        [this, run](int result) {
            QMetaObject::invokeMethod(this, [this, run, result] { showCycleResult(run, result); }, Qt::QueuedConnection);
        },
        [this, run] {
            {
                std::lock_guard<std::mutex> g(m_busyLock);
                m_loopBusy = false;
            }
            m_busyChanged.notify_all();
            QMetaObject::invokeMethod(this, [this, run] {
                if (run == m_run) {
                    m_cycleResult = monitor::Success;
                    showStatus();
                }
                emit loopEnded();
            }, Qt::QueuedConnection);
        });
    m_beginButton->setEnabled(false);
    m_settingsButton->setEnabled(false);
    m_stopButton->setEnabled(true);
}

void MonitorWindow::stopMonitoring()
{
    m_monitoring = false;
    // No wait of the worker outlasts the run, so that starting again or
    // loading other databases never waits for the panel; the connection
    // closes with the run, and a write waiting on it ends with it.
    m_link.abort();
    m_refresh.stop();
    m_beginButton->setEnabled(true);
    m_settingsButton->setEnabled(true);
    m_stopButton->setEnabled(false);
    leaveWrite();
}

void MonitorWindow::showCycleResult(unsigned run, int result)
{
    // A cycle cut short by stopping says nothing of the panel.
    if (run != m_run || !m_monitoring)
        return;
    m_cycleResult = result;
    showStatus();
    emit cycleFinished(result);
}

void MonitorWindow::showStatus()
{
    // While a write waits for the panel no cycle runs on the connection:
    // the list shows values that are not polled, and says so until the
    // write ends.
    if (m_writing) {
        m_status->setText(QString::fromLatin1(monitor::kWriteWaiting));
        return;
    }
    switch (m_cycleResult) {
    case monitor::NoConnection:
        m_status->setText(QStringLiteral("Can't connect to HMI!"));
        break;
    case monitor::CommunicationError:
        m_status->setText(QStringLiteral("communication error!"));
        break;
    case monitor::SystemError:
        m_status->setText(QStringLiteral("system error!"));
        break;
    default:
        m_status->clear();
        break;
    }
}

void MonitorWindow::refreshValues()
{
    m_model->refresh();
}

void MonitorWindow::listClicked(const QModelIndex &index)
{
    if (!index.isValid() || !m_list->selectionModel()->isRowSelected(index.row(), QModelIndex()))
        return;
    m_databaseEdit->setText(m_model->index(index.row(), 0).data().toString());
    m_variableEdit->setText(m_model->index(index.row(), 1).data().toString());
    m_valueEdit->setText(m_model->index(index.row(), 2).data().toString());
}

rtdb_data_t *MonitorWindow::findVariable(const QString &database, const QString &name) const
{
    // Names are matched as the list shows them, whatever their encoding in
    // the database files; the look-up itself (and its log line when there
    // is no such variable) is the image's.
    for (const auto &db : rtdb_databases()) {
        if (paneltext::decode(db->name) != database)
            continue;
        for (const auto &v : db->variables)
            if (paneltext::decode(v->name) == name)
                return rtdb_find_data(db->name, v->name);
        break;
    }
    return rtdb_find_data(paneltext::encode(database), paneltext::encode(name));
}

QString MonitorWindow::refusal(const rtdb_data_t &data, const std::string &text)
{
    // Nothing goes to the panel but a value of the variable's type: a text
    // the image would read only in part, or cut to the variable's width,
    // would set the machine to a value nobody typed.
    switch (rtdb_check_value_text(data, text.c_str())) {
    case RTDB_TEXT_VALUE:
        return QString();
    case RTDB_TEXT_NOT_A_NUMBER:
        return QString::fromLatin1(data.type == RTDB_FLOAT || data.type == RTDB_DOUBLE ? kNotANumber : kNotAnInteger);
    case RTDB_TEXT_OUT_OF_RANGE: {
        long long low, high;
        if (rtdb_integer_range(data, low, high))
            return QStringLiteral("value out of range, must be from %1 to %2!").arg(low).arg(high);
        return QString::fromLatin1(kOutOfRange);
    }
    case RTDB_TEXT_TOO_LONG:
        return QString::fromLatin1(data.type == RTDB_STRING ? kTooLong : kTooManyBytes);
    case RTDB_TEXT_NOT_BYTES:
        return QString::fromLatin1(kNotBytes);
    case RTDB_TEXT_NOT_WRITABLE:
    default:
        return QString::fromLatin1(kNotWritable);
    }
}

void MonitorWindow::writeVariable()
{
    if (m_writing)
        return;
    m_closed = false;
    rtdb_data_t *data = findVariable(m_databaseEdit->text(), m_variableEdit->text());
    if (!data)
        return;
    const std::string text = paneltext::encode(m_valueEdit->text());
    const QString refused = refusal(*data, text);
    if (!refused.isEmpty()) {
        m_services.message(this, refused);
        return;
    }
    // The bytes to send come from a copy of the block, so that a poll that
    // replaces the block meanwhile cannot change them; the image itself
    // shows the typed value until the panel's block comes in.
    std::vector<uint8_t> value;
    bool readable = false;
    if (data->db) {
        rtdb_database_t scratch;
        {
            std::lock_guard<std::mutex> g(data->db->lock);
            scratch.block = data->db->block;
        }
        rtdb_data_t copy = *data;
        copy.db = &scratch;
        rtdb_write_value_from_text(copy, text.c_str());
        readable = rtdb_read_value(copy, value);
        rtdb_write_value_from_text(*data, text.c_str());
    }
    if (!readable) {
        m_services.message(this, QString::fromLatin1(kSetFailed));
        return;
    }
    // The exchange may wait long on a stalled panel: it runs on a thread of
    // its own with copies of the name and value.
    const std::string name = data->db->name + "." + data->name;
    const int type = data->type;
    if (m_writer.joinable())
        m_writer.join();
    m_writing = true;
    const unsigned serial = ++m_writeSerial;
    m_settingButton->setEnabled(false);
    showStatus();
    {
        std::lock_guard<std::mutex> g(m_busyLock);
        m_writerBusy = true;
    }
    m_writer = std::thread([this, name, value, type, serial] {
        m_writeOk = m_link.setVariable(name.c_str(), value.data(), value.size(), type) == 1;
        {
            std::lock_guard<std::mutex> g(m_busyLock);
            m_writerBusy = false;
        }
        m_busyChanged.notify_all();
        QMetaObject::invokeMethod(this, [this, serial] { writeDone(serial); }, Qt::QueuedConnection);
    });
}

void MonitorWindow::leaveWrite()
{
    // Cut short, the write's waits end at once, and so does its thread:
    // the window's thread never waits for the panel here.
    if (!m_writing)
        return;
    m_link.abort();
    writeDone(m_writeSerial);
}

void MonitorWindow::writeDone(unsigned serial)
{
    if (!m_writing || serial != m_writeSerial)
        return;
    if (m_writer.joinable())
        m_writer.join();
    const bool ok = m_writeOk;
    m_writing = false;
    m_settingButton->setEnabled(true);
    showStatus();
    // Once the window's work has ended for good, nothing is reported.
    if (!ok && !m_closed)
        m_services.message(this, QString::fromLatin1(kSetFailed));
    emit writeFinished(ok);
}

void MonitorWindow::editSettings()
{
    MonitorSettingsDialog dialog(m_services, this);
    dialog.setValues(m_projectDir, m_address, m_scanPeriod);
    if (m_services.run(dialog) != QDialog::Accepted)
        return;
    m_address = dialog.address();
    m_scanPeriod = dialog.scanPeriod();
    applyLinkSettings();
    const QString dir = dialog.projectDirectory();
    if (dir == m_projectDir)
        return;
    m_projectDir = dir;
    if (!loadDatabases())
        m_services.message(this, QString::fromLatin1(kOpenFailed));
}

void MonitorWindow::showAbout()
{
    toolwindows::showAboutBox(this, QStringLiteral("About ZQMonitor"), QString::fromLatin1(kTitle), m_services.run);
}

void MonitorWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape neither closes the window nor writes to the panel: a stray key
    // must not change a running machine.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool MonitorWindow::finishWork(int timeoutMs)
{
    stopMonitoring();
    std::unique_lock<std::mutex> g(m_busyLock);
    const bool done = m_busyChanged.wait_for(g, std::chrono::milliseconds(timeoutMs),
                                             [this] { return !m_loopBusy && !m_writerBusy; });
    g.unlock();
    if (done) {
        if (m_writer.joinable())
            m_writer.join();
        m_link.wait();
    }
    return done;
}
