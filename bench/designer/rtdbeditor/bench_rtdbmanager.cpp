// The real-time database manager's window, shown offscreen, in a project of
// two databases of N variables each, while the device manager holds 2,000
// device rows bound to variables of both. Moving from one database to the
// other is timed until the event loop is idle again: the rows of the first
// are compared with the model and stored, then the second's rows and their
// device bindings are written. Each figure is the median of three moves
// (alternately one way and back) inside this run.
//
// The device manager's window is timed in the same projects, moving between
// its two devices of 1,000 rows each: the rows are checked (the driver module
// parses every address and each row's variable type is looked up in the
// database editor), stored, and the other device's rows written. The bound
// variables sit at the end of their databases, where a walk through a
// database meets them last.
//
// Prints the database move at 10,000 and at 20,000 variables with the device
// rows and at 10,000 without them, and the device move at 10,000 and 20,000
// variables (the median of seven moves after the first move to each device,
// whose figure, the first look-ups in each database included, follows in
// brackets); then one line per goal with "met" or "missed". Run under the
// offscreen platform.

#include "benchfigures.h"
#include "databasetree.h"
#include "datatable.h"
#include "devicedatatable.h"
#include "devicedialog.h"
#include "devicedriver.h"
#include "devicetree.h"
#include "installationdirectory.h"
#include "managerfixture.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"
#include "rtdbmanager.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int DeviceRows = 2000;

void settle()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

template <typename F>
double timedUntilIdle(F step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    settle();
    return double(timer.nsecsElapsed()) / 1e6;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Databases "db1" and "db2" of `variables` variables each, of mixed types.
QByteArray databasesXml(int variables)
{
    static const char *const types[][2] = { { "bit", "1" }, { "short", "2" }, { "ulong", "4" }, { "float", "4" } };
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rtdbs>\n";
    for (int database = 1; database <= 2; ++database) {
        xml += "    <rtdb name=\"db" + QByteArray::number(database) + "\" sync=\"0\">\n";
        for (int v = 0; v < variables; ++v) {
            const auto &type = types[v % 4];
            xml += "        <data name=\"v" + QByteArray::number(v) + "\" type=\"" + type[0] + "\" length=\"" + type[1]
                    + "\" init=\"0\" description=\"variable " + QByteArray::number(v) + "\"/>\n";
        }
        xml += "    </rtdb>\n";
    }
    return xml + "</rtdbs>\n";
}

// One link with devices D1 and D2, each with half of `rows` device rows
// reading 16-bit words (area DT of "mewtocol") into the last "short"
// variables of db1 and of db2, the last row bound to the last of them.
QByteArray devicesXml(int rows, int variables)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<devices>\n"
                     "    <link name=\"L1\" driver=\"serial\" baudrate=\"19200\">\n";
    const int lastShort = (variables - 3) / 4 * 4 + 1;
    for (int device = 1; device <= 2; ++device) {
        xml += "        <device name=\"D" + QByteArray::number(device) + "\" address=\"0" + QByteArray::number(device)
                + "\" driver=\"mewtocol\">\n";
        const int count = rows / 2;
        for (int row = 0; row < count; ++row)
            xml += "            <data type=\"DT\" address=\"" + QByteArray::number(row) + "\" dataname=\"db"
                    + QByteArray::number(device) + ".v" + QByteArray::number(lastShort - 4 * (count - 1 - row))
                    + "\" group=\"0\" mode=\"read\" enable=\"1\"/>\n";
        xml += "        </device>\n";
    }
    return xml + "    </link>\n</devices>\n";
}

class Project
{
public:
    Project(int variables, int deviceRows)
    {
        // Messages are recorded, never shown: a move that tells one is no
        // measured move.
        m_gui = new RecordingDialogGui;
        m_core.setDialogGui(m_gui);
        m_project = new QHmiProject(&m_core);
        m_project->setProjectPath(m_dir.path());
        m_core.setHmiProject(m_project);
        QHmiProject::m_managers.clear();
        QHmiProject::m_rtdbManager = nullptr;
        m_ready = writeFile(m_dir.filePath(QStringLiteral("rtdb.xml")), databasesXml(variables))
                && writeFile(m_dir.filePath(QStringLiteral("device.xml")), devicesXml(deviceRows, variables));
        devices = std::make_unique<DeviceDialog>();
        QHmiProject::addManager(devices.get());
        devices->loadProject(m_project);
        rtdb = std::make_unique<RtdbManager>();
        QHmiProject::addManager(rtdb.get());
        rtdb->loadProject(m_project);
        m_ready = m_ready && devices->root() && rtdb->userDatabase();
    }

    ~Project()
    {
        rtdb.reset();
        devices.reset();
        QHmiProject::m_managers.clear();
        QHmiProject::m_rtdbManager = nullptr;
        QHmiProject::m_core = nullptr;
    }

    bool ready() const { return m_ready; }
    bool messagesShown() const { return !m_gui->shown.isEmpty(); }

    QTreeWidgetItem *databaseItem(int number) const
    {
        QTreeWidget *tree = rtdb->databaseTree();
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            QTreeWidgetItem *root = tree->topLevelItem(top);
            for (int child = 0; child < root->childCount(); ++child) {
                if (root->child(child)->text(0) == QStringLiteral("db%1").arg(number))
                    return root->child(child);
            }
        }
        return nullptr;
    }

    std::unique_ptr<DeviceDialog> devices;
    std::unique_ptr<RtdbManager> rtdb;

private:
    QTemporaryDir m_dir;
    QDesignerFormEditorInterface m_core;
    RecordingDialogGui *m_gui = nullptr;
    QHmiProject *m_project = nullptr;
    bool m_ready = false;
};

// The median of three moves between db1 and db2 in the shown window; -1 when
// the project could not be set up or a move did not show the other database.
double databaseMove(int variables, int deviceRows)
{
    Project project(variables, deviceRows);
    if (!project.ready())
        return -1;
    RtdbManager *window = project.rtdb.get();
    window->show();
    settle();
    QTreeWidgetItem *items[2] = { project.databaseItem(1), project.databaseItem(2) };
    if (!items[0] || !items[1])
        return -1;
    window->databaseTree()->setCurrentItem(items[0]);
    settle();
    std::vector<double> samples;
    for (int move = 0; move < 3; ++move) {
        QTreeWidgetItem *next = items[(move + 1) % 2];
        samples.push_back(timedUntilIdle([&] { window->databaseTree()->setCurrentItem(next); }));
        if (window->dataTable()->treeItem() != next || window->dataTable()->rowCount() != variables)
            return -1;
    }
    window->hide();
    return project.messagesShown() ? -1 : benchfigures::median(samples);
}

// Moves between the two devices of 1,000 rows each, in a project of two
// databases of `variables` variables: the first move to each device (its
// check is the first look-up in the other device's database since the
// project was read), and the median of the seven moves after them (a move
// takes some 20 ms, where a busy machine's hiccups weigh most).
struct DeviceMoves {
    double first = -1;
    double steady = -1;
};

DeviceMoves deviceMoves(int variables)
{
    Project project(variables, DeviceRows);
    if (!project.ready())
        return {};
    DeviceDialog *window = project.devices.get();
    window->QDialog::show();
    settle();
    QTreeWidgetItem *link = window->deviceTree()->topLevelItem(0)->child(0);
    if (!link || link->childCount() != 2)
        return {};
    QTreeWidgetItem *items[2] = { link->child(0), link->child(1) };
    window->deviceTree()->setCurrentItem(items[0]);
    settle();
    std::vector<double> samples;
    for (int move = 0; move < 9; ++move) {
        QTreeWidgetItem *next = items[(move + 1) % 2];
        samples.push_back(timedUntilIdle([&] { window->deviceTree()->setCurrentItem(next); }));
        if (window->dataTable()->currentTreeItem() != next || window->dataTable()->rowCount() != DeviceRows / 2)
            return {};
    }
    window->hide();
    if (project.messagesShown())
        return {};
    return { std::max(samples[0], samples[1]), benchfigures::median({ samples.begin() + 2, samples.end() }) };
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The device check reads the addresses through the driver module of the
    // designer's installation, the one the build makes.
    installation::setDirectory(QStringLiteral(PF_BENCH_INSTALLATION_DIR));
    if (!DeviceDriver(QStringLiteral("mewtocol")).parseAddressFunction()) {
        std::fprintf(stderr, "bench_rtdbmanager: no driver module \"mewtocol\" in %s\n",
                     qPrintable(installation::modulesDirectory()));
        return 1;
    }
    const double plain = databaseMove(10000, 0);
    const double small = databaseMove(10000, DeviceRows);
    const double large = databaseMove(20000, DeviceRows);
    const DeviceMoves devicesSmall = deviceMoves(10000);
    const DeviceMoves devicesLarge = deviceMoves(20000);
    if (plain < 0 || small < 0 || large < 0 || devicesSmall.steady < 0 || devicesLarge.steady < 0) {
        std::fprintf(stderr, "bench_rtdbmanager: a project could not be set up, a move showed the wrong rows "
                             "or a message\n");
        return 1;
    }
    std::printf("database move, 10000 variables, no device rows:    %9.2f ms\n", plain);
    std::printf("database move, 10000 variables, %d device rows:  %9.2f ms\n", DeviceRows, small);
    std::printf("database move, 20000 variables, %d device rows:  %9.2f ms\n", DeviceRows, large);
    std::printf("device move, 1000 rows each, 10000 variables:      %9.2f ms (first to each device %.2f ms)\n",
                devicesSmall.steady, devicesSmall.first);
    std::printf("device move, 1000 rows each, 20000 variables:      %9.2f ms (first to each device %.2f ms)\n",
                devicesLarge.steady, devicesLarge.first);
    const double growth = large / std::max(small, 1e-3);
    const double deviceGrowth = devicesLarge.steady / std::max(devicesSmall.steady, 1e-3);
    std::printf("goals (medians of three database moves, of seven device moves)\n");
    benchfigures::Goals goals;
    std::printf("  move at 10000 variables with %d device rows %8.2f ms (goal 150 ms: %s)\n", DeviceRows, small,
                goals.atMost(small, 150));
    std::printf("  growth 10000 -> 20000 variables              %8.2f x  (goal 2.2 x: %s)\n", growth,
                goals.atMost(growth, 2.2));
    std::printf("  device move at 20000 variables, %d rows     %8.2f ms (goal 150 ms: %s)\n", DeviceRows,
                devicesLarge.steady, goals.atMost(devicesLarge.steady, 150));
    std::printf("  device move growth 10000 -> 20000 variables  %8.2f x  (goal 1.3 x: %s)\n", deviceGrowth,
                goals.atMost(deviceGrowth, 1.3));
    return goals.exitCode();
}
