// The real-time database editor together with the real device manager: the
// device data check asks the editor itself for the types of the variables,
// and the device bindings the editor shows and hands back through the
// binding dialog leave the project's files as they were.

#include "devicebinding.h"
#include "devicedriver.h"
#include "devicetestsupport.h"
#include "ioinformation.h"
#include "rtdbeditorfixture.h"
#include "rtdbeditoroperations.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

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

private:
    QTemporaryDir m_modules;
};

void TestRtdbDevices::initTestCase()
{
    const QString modules = m_modules.filePath(QStringLiteral("modules"));
    QVERIFY(copyInto(builtDriver(QStringLiteral("drv_mewtocol")), modules, QStringLiteral("drv_mewtocol.so")));
    setDeviceDriverDirectory(modules);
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

QTEST_MAIN(TestRtdbDevices)
#include "tst_rtdbdevices.moc"
