#ifndef RTDBEDITORFIXTURE_H
#define RTDBEDITORFIXTURE_H

// What the real-time database editor's tests share: the managers' fixture
// (core, open project in a temporary directory, recorded messages, driven
// modal runs) with the real editor window registered as "rtdb_manager", a
// project database and a system database to load, and optionally the real
// device manager with links, devices and bound device data.

#include "databasetree.h"
#include "datatable.h"
#include "devicedialog.h"
#include "managerfixture.h"
#include "rtdbmanager.h"
#include "rtdbmodel.h"
#include "systemdeviceinfo.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <memory>

namespace rtdbtest {

// Written as the editor writes it, so that a save gives it back unchanged.
inline QByteArray projectDatabases()
{
    return QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<rtdbs>\n"
            "    <rtdb name=\"db1\" sync=\"0\">\n"
            "        <data name=\"a\" type=\"bit\" length=\"1\" init=\"0\" description=\"first\"/>\n"
            "        <datagroup name=\"g1\">\n"
            "            <data name=\"u\" type=\"ulong\" length=\"4\" init=\"0\" description=\"\"/>\n"
            "            <datagroup name=\"g2\">\n"
            "                <data name=\"deep\" type=\"short\" length=\"2\" init=\"-1\" description=\"\"/>\n"
            "            </datagroup>\n"
            "        </datagroup>\n"
            "        <data name=\"n\" type=\"long\" length=\"4\" init=\"0x10\" description=\"\"/>\n"
            "        <data name=\"un\" type=\"ulong\" length=\"4\" init=\"7\" description=\"\"/>\n"
            "        <data name=\"s\" type=\"short\" length=\"2\" init=\"0\" description=\"\"/>\n"
            "    </rtdb>\n"
            "    <rtdb name=\"db2\" sync=\"1\">\n"
            "        <data name=\"a\" type=\"string\" length=\"10\" init=\"x\" description=\"\"/>\n"
            "        <datagroup name=\"g3\"/>\n"
            "    </rtdb>\n"
            "</rtdbs>");
}

inline QByteArray systemDatabases()
{
    return QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<rtdbs>\n"
            "    <rtdb name=\"sys\" sync=\"0\">\n"
            "        <data name=\"clock\" type=\"ulong\" length=\"4\" init=\"0\" description=\"\"/>\n"
            "        <datagroup name=\"sg\">\n"
            "            <data name=\"s1\" type=\"bit\" length=\"1\" init=\"0\" description=\"\"/>\n"
            "        </datagroup>\n"
            "    </rtdb>\n"
            "</rtdbs>");
}

// Links L1 (devices D1 and D2) and L2 (device D3); db1.n is bound to D1.
inline QByteArray projectDevices()
{
    return QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<devices>\n"
            "    <link name=\"L1\" driver=\"serial\" baudrate=\"19200\">\n"
            "        <device name=\"D1\" address=\"01\" driver=\"mewtocol\">\n"
            "            <data type=\"DT\" address=\"100\" dataname=\"db1.n\" group=\"0\" mode=\"read\" enable=\"1\"/>\n"
            "            <data type=\"DT\" address=\"300\" dataname=\"other.x\" group=\"0\" mode=\"read\" enable=\"1\"/>\n"
            "        </device>\n"
            "        <device name=\"D2\" address=\"02\" driver=\"mewtocol\"/>\n"
            "    </link>\n"
            "    <link name=\"L2\" driver=\"serial\" baudrate=\"9600\">\n"
            "        <device name=\"D3\" address=\"03\" driver=\"mewtocol\"/>\n"
            "    </link>\n"
            "</devices>");
}

// One serial driver whose data type DT holds short and unsigned short
// variables and whose R holds bits.
inline QByteArray deviceCatalogue()
{
    return QByteArrayLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<iodevicedrivers>\n"
            "  <link name=\"serial\">\n"
            "    <devicedriver name=\"mewtocol\" description=\"MEWTOCOL\" filename=\"drv_mewtocol.dll\">\n"
            "      <datatype name=\"DT\" vartype=\"ushort,short\"/>\n"
            "      <datatype name=\"R\" vartype=\"bit\"/>\n"
            "    </devicedriver>\n"
            "  </link>\n"
            "</iodevicedrivers>\n");
}

// Loads the system databases once per test program, before any window
// exists (the window reads the installation's file only when the system
// database is still empty, and the tests have none).
inline bool loadSystemDatabases()
{
    static const bool loaded = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rtdb.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(systemDatabases()) < 0)
            return false;
        file.close();
        return SystemDatabase::instance()->loadFile(path);
    }();
    return loaded;
}

// The variable of a qualified name as a walk through the databases finds
// it: the project's first database of the name, else the system's, and in
// it the first variable of the name depth first.
inline RtdbData *walkedData(const UserDatabase *user, const QString &qualifiedName)
{
    QString databaseName, dataName;
    managersupport::splitQualifiedName(qualifiedName, &databaseName, &dataName);
    const RtdbDatabase *database = user ? user->findDatabase(databaseName) : nullptr;
    if (!database)
        database = SystemDatabase::instance()->findDatabase(databaseName);
    return database ? database->findData(dataName) : nullptr;
}

// The item at a path of item texts below the top-level items, e.g.
// {"Realtime database", "db1", "g1"}.
inline QTreeWidgetItem *treeItem(QTreeWidget *tree, const QStringList &path)
{
    QTreeWidgetItem *found = nullptr;
    for (int index = 0; index < tree->topLevelItemCount() && !found; ++index) {
        if (tree->topLevelItem(index)->text(0) == path.value(0))
            found = tree->topLevelItem(index);
    }
    for (int depth = 1; found && depth < path.size(); ++depth) {
        QTreeWidgetItem *parent = found;
        found = nullptr;
        for (int index = 0; index < parent->childCount() && !found; ++index) {
            if (parent->child(index)->text(0) == path.at(depth))
                found = parent->child(index);
        }
    }
    return found;
}

// Each item as its path of texts joined by "/", depth first.
inline QStringList treePaths(QTreeWidget *tree)
{
    QStringList paths;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        QStringList path;
        for (QTreeWidgetItem *item = *it; item; item = item->parent())
            path.prepend(item->text(0));
        paths.append(path.join(QLatin1Char('/')));
    }
    return paths;
}

// The window's actions, in their order, as "1" (enabled) and "0".
inline QString enabledActions(RtdbManager *window)
{
    QString marks;
    for (int index = 0; index < RtdbManager::ActionCount; ++index)
        marks += window->action(RtdbManager::ActionIndex(index))->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return marks;
}

// name:type of each variable directly under `object`, "[group]" for a group.
inline QStringList childTexts(const QObject *object)
{
    QStringList texts;
    for (const QObject *child : object->children()) {
        if (const auto *data = qobject_cast<const RtdbData *>(child))
            texts.append(data->name() + QLatin1Char(':') + data->type());
        else if (const auto *group = qobject_cast<const RtdbGroup *>(child))
            texts.append(QLatin1Char('[') + group->name() + QLatin1Char(']'));
    }
    return texts;
}

// Column 0 of each row.
inline QStringList rowNames(const QTableWidget *table)
{
    QStringList names;
    for (int row = 0; row < table->rowCount(); ++row)
        names.append(table->item(row, 0) ? table->item(row, 0)->text() : QStringLiteral("<none>"));
    return names;
}

inline void setCell(QTableWidget *table, int row, int column, const QString &text)
{
    if (QTableWidgetItem *cell = table->item(row, column))
        cell->setText(text);
    else
        table->setItem(row, column, new QTableWidgetItem(text));
}

} // namespace rtdbtest

class RtdbFixture : public ManagerFixture
{
public:
    RtdbFixture()
    {
        rtdbtest::loadSystemDatabases();
        QHmiProject::m_managers.clear();
        QHmiProject::m_rtdbManager = nullptr;
        window = std::make_unique<RtdbManager>();
        QHmiProject::addManager(window.get());
    }

    ~RtdbFixture()
    {
        window.reset();
        devices.reset();
    }

    DatabaseTree *tree() const { return window->databaseTree(); }
    DataTable *table() const { return window->dataTable(); }

    // Writes the project's "rtdb.xml", loads it and clears the modified flag.
    bool loadProject(const QByteArray &databases = rtdbtest::projectDatabases())
    {
        if (!writeFile(QStringLiteral("rtdb.xml"), databases))
            return false;
        window->loadProject(project);
        project->setModified(false);
        return window->userDatabase() != nullptr;
    }

    // Adds the device manager with the test catalogue and devices, or with
    // those given.
    bool addDevices(const QByteArray &deviceFile = rtdbtest::projectDevices(),
                    const QByteArray &catalogueFile = rtdbtest::deviceCatalogue())
    {
        // The window reads the program's own catalogue, which the tests
        // do not have; the test catalogue replaces it.
        devices = std::make_unique<DeviceDialog>();
        QHmiProject::addManager(devices.get());
        const QString catalogue = filePath(QStringLiteral("iodevdrv.xml"));
        if (!writeFile(QStringLiteral("iodevdrv.xml"), catalogueFile)
            || !SystemDeviceInfo::instance()->readFile(catalogue))
            return false;
        if (!writeFile(QStringLiteral("device.xml"), deviceFile))
            return false;
        devices->loadProject(project);
        project->setModified(false);
        return devices->root() != nullptr;
    }

    // Makes the item at the path current (below "Realtime database" unless
    // the path starts with "System database").
    QTreeWidgetItem *show(QStringList path)
    {
        if (path.value(0) != QStringLiteral("System database"))
            path.prepend(QStringLiteral("Realtime database"));
        QTreeWidgetItem *item = rtdbtest::treeItem(tree(), path);
        if (item)
            tree()->setCurrentItem(item);
        else
            qWarning("no tree item %s", qPrintable(path.join(QLatin1Char('/'))));
        return item;
    }

    RtdbDatabase *database(const QString &name) const
    {
        return window->userDatabase() ? window->userDatabase()->findDatabase(name) : nullptr;
    }

    std::unique_ptr<DeviceDialog> devices;
    std::unique_ptr<RtdbManager> window;
};

#endif // RTDBEDITORFIXTURE_H
