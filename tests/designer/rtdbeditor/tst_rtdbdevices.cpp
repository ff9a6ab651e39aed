// The real-time database editor together with the real device manager: the
// device data check asks the editor itself for the types of the variables,
// and the device bindings the editor shows and hands back through the
// binding dialog leave the project's files as they were.

#include "devicebinding.h"
#include "devicedriver.h"
#include "devicefixture.h"
#include "devicetestsupport.h"
#include "installationfixture.h"
#include "ioinformation.h"
#include "rtdbdatatype.h"
#include "rtdbeditorfixture.h"
#include "rtdbeditoroperations.h"
#include "rtdbnamedialogs.h"

#include <QtCore/QDir>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <functional>

using namespace devicetest;

namespace {

QByteArray sourceFile(const QString &relativePath)
{
    QFile file(QDir(qEnvironmentVariable("PF_SOURCE_DIR")).filePath(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The IO column of every row.
QStringList ioTexts(const DataTable *table)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts.append(table->cellText(row, DataTable::IoColumn));
    return texts;
}

// The names the checks below bind, of every database the edits leave.
QStringList boundNames()
{
    QStringList names;
    for (const char *database : { "dbx", "db1", "db2" })
        for (const char *variable : { "a", "u", "deep", "n", "m", "un", "s", "fresh" })
            names.append(QLatin1String(database) + QLatin1Char('.') + QLatin1String(variable));
    return names << "sys.clock" << "sys.s1" << "other.x" << "db1" << "db1.g1";
}

// What the check of a new binding of D2 says for each bound name, in its
// 16-bit area and in its bit area: "ok" or the message.
QStringList checkResults(RtdbFixture &fixture)
{
    QStringList results;
    for (const QString &name : boundNames()) {
        for (const char *binding : { "L1;D2;DT;0;200;Cycle Read", "L1;D2;R;0;7;Cycle Read" }) {
            fixture.gui->shown.clear();
            const bool accepted = fixture.devices->checkDeviceData(QStringLiteral("L1"), QStringLiteral("D2"), name,
                                                                   DeviceBinding::parse(QLatin1String(binding)));
            const QStringList texts = fixture.gui->texts();
            results.append(name + QLatin1String(": ") + (accepted && texts.isEmpty() ? QStringLiteral("ok") : texts.join(QLatin1Char('|'))));
        }
    }
    fixture.gui->shown.clear();
    return results;
}

} // namespace

class TestRtdbDevices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void deviceCheckAsksTheEditor_data();
    void deviceCheckAsksTheEditor();
    void bindingsKeepTheFiles_data();
    void bindingsKeepTheFiles();
    void deviceCheckFollowsEdits_data();
    void deviceCheckFollowsEdits();

private:
    // Whose modules hold the driver.
    TestInstallation m_installation;
};

void TestRtdbDevices::initTestCase()
{
    const QString modules = m_installation.filePath(QStringLiteral("modules"));
    QVERIFY(copyInto(builtDriver(QStringLiteral("drv_mewtocol")), modules, QStringLiteral("drv_mewtocol.so")));
}

// The check of a new binding of D1 (its DT area holds 16-bit integers, R
// bits) with the types the editor knows, of project and system variables.
void TestRtdbDevices::deviceCheckAsksTheEditor_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QString>("message"); // empty: accepted

    QTest::newRow("short in a 16-bit area") << "db1.s" << "L1;D1;DT;0;102;Cycle Read" << "";
    QTest::newRow("bit in a bit area") << "db1.a" << "L1;D1;R;0;5;Cycle Read" << "";
    QTest::newRow("variable of a group, too wide")
            << "db1.u" << "L1;D1;DT;0;102;Cycle Read"
            << "Data type mismatch in row 3, please check!\n\nData name: DT102 holds 16-bit integer values, "
               "Realtime database name: db1.u is of type ulong";
    QTest::newRow("system variable, too wide")
            << "sys.clock" << "L1;D1;DT;0;104;Cycle Read"
            << "Data type mismatch in row 3, please check!\n\nData name: DT104 holds 16-bit integer values, "
               "Realtime database name: sys.clock is of type ulong";
    QTest::newRow("bound variable moved to a wider type's place")
            << "db1.n" << "L1;D1;DT;0;100;Cycle Read"
            << "Data type mismatch in row 1, please check!\n\nData name: DT100 holds 16-bit integer values, "
               "Realtime database name: db1.n is of type long";
}

void TestRtdbDevices::deviceCheckAsksTheEditor()
{
    QFETCH(QString, variable);
    QFETCH(QString, binding);
    QFETCH(QString, message);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    QVERIFY(fixture.addDevices());
    // The device room reaches the editor through its operations.
    QCOMPARE(managersupport::rtdbEditorOperations(), static_cast<RtdbEditorOperations *>(fixture.window.get()));
    QCOMPARE(fixture.window->dataTypeOf(variable).isEmpty(), false);

    const DeviceBinding bound = DeviceBinding::parse(binding);
    QCOMPARE(fixture.devices->checkDeviceData(bound.link, bound.device, variable, bound), message.isEmpty());
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
}

// The IO column shows each variable's binding as the device manager holds
// it; handing every binding back unchanged through the binding dialog, and
// storing the rows, leaves "device.xml" byte for byte (and the demo's
// "rtdb.xml").
void TestRtdbDevices::bindingsKeepTheFiles_data()
{
    QTest::addColumn<QByteArray>("databases");
    QTest::addColumn<QByteArray>("devices");
    QTest::addColumn<QByteArray>("catalogue");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("demo project")
            << sourceFile(QStringLiteral("samples/demo/rtdb.xml")) << sourceFile(QStringLiteral("samples/demo/device.xml"))
            << sourceFile(QStringLiteral("designer/devices/installed/config/iodevdrv.xml"))
            << QStringList{ "plant", "tank" }
            << QStringList{ "plc;tankplc;MW;0;1;Cycle Read", "plc;tankplc;MW;0;2;Cycle Read and Single Write",
                            "plc;tankplc;M;1;1;Cycle Read and Single Write" }
            << QStringList{};
    // db1.n (long) is bound to a 16-bit area: handed back, the check refuses
    // it again and the binding stays.
    QTest::newRow("test project")
            << rtdbtest::projectDatabases() << rtdbtest::projectDevices() << rtdbtest::deviceCatalogue()
            << QStringList{ "db1" } << QStringList{ "", "L1;D1;DT;0;100;Cycle Read", "", "" }
            << QStringList{ "Data type mismatch in row 1, please check!\n\nData name: DT100 holds 16-bit integer "
                            "values, Realtime database name: db1.n is of type long" };
}

void TestRtdbDevices::bindingsKeepTheFiles()
{
    QFETCH(QByteArray, databases);
    QFETCH(QByteArray, devices);
    QFETCH(QByteArray, catalogue);
    QFETCH(QStringList, path);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, messages);
    QVERIFY(!databases.isEmpty() && !devices.isEmpty() && !catalogue.isEmpty());

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject(databases));
    QVERIFY(fixture.addDevices(devices, catalogue));
    // The files as the managers write them before anything is shown (the
    // demo project's are written so already).
    fixture.devices->saveProject(fixture.project);
    fixture.window->saveProject(fixture.project);
    const QByteArray writtenDevices = fixture.readFile(QStringLiteral("device.xml"));
    const QByteArray writtenDatabases = fixture.readFile(QStringLiteral("rtdb.xml"));
    if (QTest::currentDataTag() == QLatin1String("demo project")) {
        QCOMPARE(writtenDevices, devices);
        QCOMPARE(writtenDatabases, databases);
    }
    DataTable *table = fixture.table();
    QVERIFY(fixture.show(path));
    QCOMPARE(ioTexts(table), shown);
    for (int row = 0; row < table->rowCount(); ++row) {
        const QString text = table->cellText(row, DataTable::IoColumn);
        QCOMPARE(DeviceBinding::parse(text).text(), text);
        if (text.isEmpty())
            continue;
        fixture.onNextDialog<IoInformation>([&text](IoInformation *dialog) {
            QCOMPARE(dialog->binding().text(), text);
            dialog->findChild<QCheckBox *>(QStringLiteral("autocheckBox"))->setChecked(false);
            dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        });
        emit table->cellDoubleClicked(row, DataTable::IoColumn);
        QCOMPARE(table->cellText(row, DataTable::IoColumn), text);
    }
    QCOMPARE(fixture.gui->texts(), messages);
    QVERIFY(fixture.window->checkAndStore());
    fixture.devices->saveProject(fixture.project);
    fixture.window->saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("device.xml")), writtenDevices);
    // Storing puts a database's variables behind its groups: the test
    // project's "db1" mixes them, the demo's group holds variables only.
    if (QTest::currentDataTag() == QLatin1String("demo project"))
        QCOMPARE(fixture.readFile(QStringLiteral("rtdb.xml")), writtenDatabases);
}

// Edits made in the editor, one after the other; after each the device
// check of every bound name says what it says when the types are found by
// walking the databases as they stand, and a few answers are spelled out.
void TestRtdbDevices::deviceCheckFollowsEdits_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<QStringList>("spelled"); // name: first result

    const QString wideS = QStringLiteral("Data type mismatch in row 1, please check!\n\nData name: DT200 holds 16-bit "
                                         "integer values, Realtime database name: %1 is of type long");
    const auto ofType = [&wideS](const QString &name, const QString &type) {
        return name + QLatin1String(": ") + wideS.arg(name).replace(QLatin1String("type long"), QLatin1String("type ") + type);
    };
    QTest::newRow("as read") << 0 << QStringList{ "db1.s: ok", ofType("db1.u", "ulong") };
    QTest::newRow("variable retyped") << 1 << QStringList{ "db1.s: " + wideS.arg("db1.s") };
    QTest::newRow("variable renamed") << 2 << QStringList{ "db1.n: ok", "db1.m: " + wideS.arg("db1.m") };
    // A new variable is a bit until told otherwise.
    QTest::newRow("variable added to a group") << 3 << QStringList{ ofType("db1.fresh", "bit") };
    QTest::newRow("variable deleted") << 4 << QStringList{ "db1.s: ok" };
    QTest::newRow("database renamed") << 5 << QStringList{ "db1.m: ok", "dbx.m: " + wideS.arg("dbx.m") };
    QTest::newRow("database deleted") << 6 << QStringList{ "db2.a: ok", "dbx.m: " + wideS.arg("dbx.m") };
}

void TestRtdbDevices::deviceCheckFollowsEdits()
{
    QFETCH(int, steps);
    QFETCH(QStringList, spelled);

    RtdbFixture fixture;
    QVERIFY(fixture.loadProject());
    QVERIFY(fixture.addDevices());
    DataTable *table = fixture.table();
    const auto rowOf = [table](const QString &name) { return rtdbtest::rowNames(table).indexOf(name); };
    const QString longType = RtdbDataTypeFactory::instance()->displayNameOf(QStringLiteral("long"));
    const std::function<void()> edits[] = {
        [&] {
            fixture.show({ "db1" });
            rtdbtest::setCell(table, rowOf("s"), DataTable::TypeColumn, longType);
        },
        [&] {
            fixture.show({ "db1" });
            rtdbtest::setCell(table, rowOf("n"), DataTable::NameColumn, QStringLiteral("m"));
        },
        [&] {
            fixture.show({ "db1", "g1" });
            table->addData();
            rtdbtest::setCell(table, table->rowCount() - 1, DataTable::NameColumn, QStringLiteral("fresh"));
        },
        [&] {
            fixture.show({ "db1" });
            table->selectRow(rowOf("s"));
            table->deleteData();
        },
        [&] {
            fixture.show({ "db1" });
            fixture.onNextDialog<NewDatabaseDialog>([](NewDatabaseDialog *dialog) {
                dialog->nameEdit()->setText(QStringLiteral("dbx"));
                dialog->okButton()->click();
            });
            fixture.window->action(RtdbManager::ModifyDatabase)->trigger();
        },
        [&] {
            fixture.show({ "db2" });
            fixture.window->action(RtdbManager::DeleteDatabase)->trigger();
        },
    };
    // The same checks with the types found by walking the databases as
    // they stand.
    const auto walkedResults = [&fixture] {
        FilterRtdbManager walking;
        for (const QString &name : boundNames()) {
            if (const RtdbData *data = rtdbtest::walkedData(fixture.window->userDatabase(), name))
                walking.types.insert(name, data->type());
        }
        QHmiProject::m_rtdbManager = &walking;
        const QStringList walked = checkResults(fixture);
        QHmiProject::m_rtdbManager = fixture.window.get();
        return walked;
    };
    // Checked right after each edit, and again once the user has left the
    // rows (which stores them), so that each edit meets a database the
    // check has looked up.
    QStringList results = checkResults(fixture);
    QCOMPARE(results, walkedResults());
    for (int step = 0; step < steps; ++step) {
        edits[step]();
        fixture.gui->shown.clear();
        QCOMPARE(checkResults(fixture), walkedResults());
        fixture.show({});
        QVERIFY2(fixture.gui->texts().isEmpty(), qPrintable(fixture.gui->texts().join('|')));
        results = checkResults(fixture);
        QCOMPARE(results, walkedResults());
    }
    for (const QString &name : boundNames())
        QCOMPARE(fixture.window->hasData(name), rtdbtest::walkedData(fixture.window->userDatabase(), name) != nullptr);

    for (const QString &answer : spelled) {
        const QString name = answer.section(QLatin1String(": "), 0, 0) + QLatin1String(": ");
        const auto first = std::find_if(results.begin(), results.end(),
                                        [&name](const QString &result) { return result.startsWith(name); });
        QVERIFY2(first != results.end(), qPrintable(name));
        QCOMPARE(*first, answer);
    }
}

QTEST_MAIN(TestRtdbDevices)
#include "tst_rtdbdevices.moc"
