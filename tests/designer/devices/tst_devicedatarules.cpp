// The device data check and the automatic grouping, run through real driver
// modules copied into a temporary "modules" folder: "mewtocol" (areas DT
// 16-bit, DT_LONG 32-bit, R bits written as word and hexadecimal bit digit),
// and the fake "fakev2", a version-2 driver with an address check only.

#include "deviceautogroup.h"
#include "devicedatacheck.h"
#include "devicedriver.h"
#include "devicemodel.h"
#include "devicetestsupport.h"
#include "installationfixture.h"
#include "qhmiproject.h"
#include "rtdbeditoroperations.h"

#include <QtCore/QScopeGuard>
#include <QtTest/QtTest>

using namespace devicetest;

namespace {

// Items written "area,address[,mode[,enable[,data name[,group]]]]"; the mode
// is the access mode row, enable 0 or 1. Every item starts with group "k"
// unless a group is given.
QList<DeviceData *> makeItems(const QStringList &specs)
{
    // The caller owns the returned items and frees them with qDeleteAll.
    QList<DeviceData *> items;
    for (const QString &spec : specs) {
        // Empty parts are kept, so a missing field and an empty one differ: "DT,1" takes the
        // defaults for the rest, while "DT,1,0,1,db.a," has six parts and an empty group, and
        // ",,0,1,db.b,0" has an empty area and address. The rows about empty fields depend on
        // this.
        const QStringList parts = spec.split(QLatin1Char(','));
        auto *data = new DeviceData;
        data->type = parts.value(0);
        data->address = parts.value(1);
        data->mode.setByIndex(parts.value(2, QStringLiteral("0")).toInt());
        data->enable = parts.value(3, QStringLiteral("1")) == QLatin1String("1");
        // The default name carries the row number (db.v0, db.v1), so items written without a name
        // refer to different variables.
        data->dataName = parts.value(4, QStringLiteral("db.v") + QString::number(items.size()));
        data->group = parts.size() > 5 ? parts.at(5) : QStringLiteral("k");
        items.append(data);
    }
    return items;
}

// Takes the group names in list order, so that a test can compare them with the expected ones or
// with those from before a call.
QStringList groups(const QList<DeviceData *> &items)
{
    QStringList texts;
    for (const DeviceData *item : items)
        texts.append(item->group);
    return texts;
}

// A real-time database editor that knows the types of a few variables, as
// the device manager asks them.
class TypedRtdb : public QObject, public QHmiRtdbManager, public RtdbEditorOperations
{
    Q_OBJECT
    Q_INTERFACES(QHmiRtdbManager RtdbEditorOperations)
public:
    // Keyed by the full variable name, such as "db.level", with the type keyword as value. A name
    // left out is unknown to both hasData and dataTypeOf.
    QHash<QString, QString> types;

    QString name() override { return QStringLiteral("rtdb_manager"); }
    void createNewProject(QHmiProject *) override { }
    void loadProject(QHmiProject *) override { }
    void saveProject(QHmiProject *) override { }
    void closeProject(QHmiProject *) override { }
    int execMode(int) override { return 0; }
    bool hasDatabase(const QString &) override { return true; }
    bool hasData(const QString &name) override { return types.contains(name); }
    QString selectedName() override { return QString(); }
    QStringList databaseNames() override { return {}; }
    // An unknown variable yields an empty text, which the type check has to accept as "type not
    // known".
    QString dataTypeOf(const QString &name) override { return types.value(name); }
    void clearTypeFilters() override { }
    void setTypeFilterEnabled(bool) override { }
    void checkTypeFilter(const QString &) override { }
};

} // namespace

class TestDeviceDataRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    // Qt Test calls a slot ending in _data first and then runs the slot of the same name once for
    // each row it added, so the two names must stay in step.
    void groupSpans_data();
    void groupSpans();
    void grouping_data();
    void grouping();
    void groupingNeedsTheAddressOperations_data();
    void groupingNeedsTheAddressOperations();

    void check_data();
    void check();
    void variableTypeFitsTheArea_data();
    void variableTypeFitsTheArea();

private:
    // Whose modules hold the drivers.
    TestInstallation m_installation;
};

// Runs once before the tests. If a driver cannot be copied or opened, Qt Test skips the test
// functions, so a missing module shows up here and not as a series of wrong groups.
void TestDeviceDataRules::initTestCase()
{
    const QString modules = m_installation.filePath(QStringLiteral("modules"));
    QVERIFY(copyInto(builtDriver(QStringLiteral("drv_mewtocol")), modules, QStringLiteral("drv_mewtocol.so")));
    QVERIFY(copyInto(fakeModule(QStringLiteral("fake_records")), modules, QStringLiteral("fake_records.so")));
    // Grouping depends on the driver's address parsing, so the real module has to offer it before
    // the rows mean anything.
    QVERIFY(DeviceDriver(QStringLiteral("mewtocol")).parseAddressFunction());
}

void TestDeviceDataRules::groupSpans_data()
{
    QTest::addColumn<int>("analog");
    QTest::addColumn<QList<int>>("spans");

    // Spans of the data types 0 to 11; digital span 64.
    QTest::newRow("analog 8") << 8 << QList<int>{ 1, 64, 16, 16, 8, 8, 4, 4, 1, 4, 2, 1 };
    // Halving 1 would give 0, so the smaller spans stop at 1. Types 2 and 3 still double to 2, and
    // the digital span is unaffected.
    QTest::newRow("analog 1") << 1 << QList<int>{ 1, 64, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1 };
}

void TestDeviceDataRules::groupSpans()
{
    QFETCH(int, analog);
    QFETCH(QList<int>, spans);

    // The spans follow from the settings and the data type alone, so no item list is given.
    const DeviceAutoGroup grouping(QStringLiteral("mewtocol"), nullptr, 64, analog, false);
    QList<int> computed;
    for (int type = 0; type < spans.size(); ++type)
        computed.append(grouping.groupSpan(type));
    // Comparing whole lists makes a failure report the differing index, which is the data type.
    QCOMPARE(computed, spans);
    // A digital span of 0 also counts as 1.
    QCOMPARE(DeviceAutoGroup(QStringLiteral("mewtocol"), nullptr, 0, 0, false).groupSpan(1), 1);
}

void TestDeviceDataRules::grouping_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<int>("analog");
    QTest::addColumn<bool>("includeDisabled");
    QTest::addColumn<QStringList>("expected");

    // Address 7 is still within 8 words of 0, address 8 is not and opens group 1, and 20 is too
    // far from 8 and opens group 2.
    QTest::newRow("16-bit words within the span")
            << QStringList{ "DT,0", "DT,3", "DT,7", "DT,8", "DT,20" } << 8 << false
            << QStringList{ "0", "0", "0", "1", "2" };
    // With analog span 8 a 32-bit area has a span of 4, so 2 joins 0 but 4 opens a new group.
    QTest::newRow("32-bit values take half the span")
            << QStringList{ "DT_LONG,0", "DT_LONG,2", "DT_LONG,4" } << 8 << false << QStringList{ "0", "0", "1" };
    // The last digit is the hexadecimal bit: 3F is word 3, bit 15, so 3 * 16 + 15 = 63, the last
    // bit within the span of 64. 40 is 4 * 16 = 64 and opens the next group.
    QTest::newRow("bits take the digital span")
            << QStringList{ "R,0", "R,3F", "R,40" } << 8 << false << QStringList{ "0", "0", "1" };
    // Numbering runs on from one area to the next: DT_LONG comes first and uses up 0 and 1, so
    // both DT items get 2 although one of them stands second in the list.
    QTest::newRow("areas numbered in order of first appearance")
            << QStringList{ "DT_LONG,0", "DT,0", "DT_LONG,10", "DT,5" } << 8 << false
            << QStringList{ "0", "2", "1", "2" };
    // The addresses lie within one span, so only the access mode can split them. Modes 0 and 2
    // share a group, while 1 and 3 each get their own.
    QTest::newRow("access classes")
            << QStringList{ "DT,0,0", "DT,1,1", "DT,2,2", "DT,3,3" } << 8 << false
            << QStringList{ "0", "1", "0", "2" };
    // Numbers follow the addresses 1, 9, 17, but each item keeps its place in the list, so the
    // first item, at 9, gets group 1.
    QTest::newRow("sorted by address, equal addresses share")
            << QStringList{ "DT,9", "DT,1", "DT,9", "DT,17" } << 8 << false << QStringList{ "1", "0", "1", "2" };
    // A disabled item neither gets a number nor uses one up: the first enabled item, at 1, still
    // starts with 0.
    QTest::newRow("disabled items keep their group")
            << QStringList{ "DT,0,0,0", "DT,1", "DT,20", "DT,2,0,0" } << 8 << false
            << QStringList{ "k", "0", "1", "k" };
    QTest::newRow("disabled items included")
            << QStringList{ "DT,0,0,0", "DT,1", "DT,20" } << 8 << true << QStringList{ "0", "0", "1" };
    // A refused address (x) or area (ZZ) does not make the grouping fail; the item is passed over
    // and the next good one gets 0.
    QTest::newRow("items the driver refuses keep their group")
            << QStringList{ "DT,x", "ZZ,1", "DT,4" } << 8 << false << QStringList{ "k", "k", "0" };
    // Half of 1 would be 0 and is raised to 1, so neighbouring addresses separate while equal ones
    // still share a group.
    QTest::newRow("analog span 1") << QStringList{ "DT_LONG,0", "DT_LONG,1", "DT_LONG,1" } << 1 << false
                                   << QStringList{ "0", "1", "1" };
}

void TestDeviceDataRules::grouping()
{
    QFETCH(QStringList, items);
    QFETCH(int, analog);
    QFETCH(bool, includeDisabled);
    QFETCH(QStringList, expected);

    QList<DeviceData *> list = makeItems(items);
    // The grouping works through the list pointer and writes the new numbers into the items
    // themselves, which is why the result is read back from the same list.
    DeviceAutoGroup grouping(QStringLiteral("mewtocol"), &list, 64, analog, includeDisabled);
    QVERIFY(grouping.autoGroup());
    QVERIFY(grouping.errorString().isEmpty());
    QCOMPARE(groups(list), expected);
    qDeleteAll(list);
}

void TestDeviceDataRules::groupingNeedsTheAddressOperations_data()
{
    QTest::addColumn<QString>("driver");
    // The fake's record does fill in parse_address, so this row shows that the version decides,
    // not the presence of the function.
    QTest::newRow("version-2 driver") << "fakev2";
    // Driver names are matched with their letter case.
    QTest::newRow("no such driver") << "Mewtocol";
}

void TestDeviceDataRules::groupingNeedsTheAddressOperations()
{
    QFETCH(QString, driver);

    // Addresses 0 and 100 would land in two groups if grouping ran, so two unchanged "k" show that
    // a refused run leaves the items alone.
    QList<DeviceData *> list = makeItems({ "DT,0", "DT,100" });
    DeviceAutoGroup grouping(driver, &list, 64, 8, false);
    QVERIFY(!grouping.autoGroup());
    QCOMPARE(grouping.errorString(), QStringLiteral("The datas no need group in this device!"));
    QCOMPARE(groups(list), (QStringList{ "k", "k" }));
    qDeleteAll(list);
}

void TestDeviceDataRules::check_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("groupOptional");
    // Counted from 0; -1 means that the check accepts the list.
    QTest::addColumn<int>("errorRow");
    QTest::addColumn<QString>("message");

    const QString mew = QStringLiteral("mewtocol");
    QTest::newRow("no items") << mew << QStringList() << false << -1 << "";
    // The second item lacks both area and address, and the area is the one reported.
    QTest::newRow("area tested first") << mew << QStringList{ "DT,1,0,1,db.a,0", ",,0,1,db.b,0" } << false << 1
                                       << "Data type can not be empty!";
    QTest::newRow("empty address") << mew << QStringList{ "DT,,0,1,db.a,0" } << false << 0
                                   << "Data address can not be empty!";
    QTest::newRow("empty group") << mew << QStringList{ "DT,1,0,1,db.a," } << false << 0
                                 << "Data group can not be empty!";
    // With the flag set an empty group passes, as the automatic grouping can still fill it in.
    QTest::newRow("empty group before grouping") << mew << QStringList{ "DT,1,0,1,db.a," } << true << -1 << "";
    QTest::newRow("empty data name") << mew << QStringList{ "DT,1,0,1,,0" } << false << 0
                                     << "Realtime data name can not be empty!";
    // The driver would refuse ZZ in row 0, yet row 1 is reported: the fields of the whole list are
    // tested before the driver is asked about the first item.
    QTest::newRow("fields of every item before the driver")
            << mew << QStringList{ "ZZ,1,0,1,db.a,0", "DT,1,0,1,,0" } << false << 1
            << "Realtime data name can not be empty!";
    QTest::newRow("refused by the driver")
            << mew << QStringList{ "DT,1,0,1,db.a,0", "ZZ,7,3,1,db.b,0" } << false << 1
            << "Invalid device data, please check!\n\nData name: ZZ7, Realtime database name: db.b, "
               "Access mode: Single Write";
    QTest::newRow("letter case of an area")
            << mew << QStringList{ "dt,100,0,1,db.a,0" } << false << 0
            << "Invalid device data, please check!\n\nData name: dt100, Realtime database name: db.a, "
               "Access mode: Cycle Read";
    // Modes 0 and 2 both count as reading. The same variable with the same address is a duplicate;
    // if only one of the two agrees, it is a conflict.
    QTest::newRow("variable read twice from one address")
            << mew << QStringList{ "DT,100,0,1,db.a,0", "DT,100,2,1,db.a,0" } << false << 1
            << "Device data duplicate, please check!\n\nData name: DT100, Realtime database name: db.a, "
               "Access mode: Cycle Read";
    // The later row is the error row and is named first in the message, followed by the earlier
    // one it clashes with.
    QTest::newRow("variable read from two addresses")
            << mew << QStringList{ "DT,100,0,1,db.a,0", "DT,101,0,1,db.a,0" } << false << 1
            << "Device data conflict, please check!\n\nData name: DT101, Realtime database name: db.a, "
               "Access mode: Cycle Read\n And \nData name: DT100, Realtime database name: db.a, "
               "Access mode: Cycle Read\nConflict";
    // The unrelated item between them shows that clashes are sought across the list, not just
    // between neighbours.
    QTest::newRow("address written from two variables")
            << mew << QStringList{ "DT,100,1,1,a,0", "DT,5,0,1,c,0", "DT,100,1,1,b,0" } << false << 2
            << "Device data conflict, please check!\n\nData name: DT100, Realtime database name: b, "
               "Access mode: Cycle Write\n And \nData name: DT100, Realtime database name: a, "
               "Access mode: Cycle Write\nConflict";
    QTest::newRow("address written twice from one variable")
            << mew << QStringList{ "DT,100,1,1,a,0", "DT,100,1,1,a,0" } << false << 1
            << "Device data duplicate, please check!\n\nData name: DT100, Realtime database name: a, "
               "Access mode: Cycle Write";
    // Addresses are compared as the driver parses them, so 0100 and 100 are one element, while the
    // message quotes each as it was written.
    QTest::newRow("one element written with and without leading zeros")
            << mew << QStringList{ "DT,0100,1,1,a,0", "DT,100,1,1,b,0" } << false << 1
            << "Device data conflict, please check!\n\nData name: DT100, Realtime database name: b, "
               "Access mode: Cycle Write\n And \nData name: DT0100, Realtime database name: a, "
               "Access mode: Cycle Write\nConflict";
    // Reads are compared with reads and writes with writes, so one address may serve both ways.
    QTest::newRow("reading and writing one address")
            << mew << QStringList{ "DT,100,0,1,a,0", "DT,100,1,1,a,0" } << false << -1 << "";
    // Mode 3 is left out of the comparison, even for the first and third items, which are
    // identical.
    QTest::newRow("single writes never clash")
            << mew << QStringList{ "DT,100,3,1,a,0", "DT,100,3,1,b,0", "DT,100,3,1,a,0" } << false << -1 << "";
    // The fake's own area check accepts only "W", and the items also repeat and clash, yet the
    // list passes: neither the driver's test nor the comparison runs here.
    QTest::newRow("without the driver only the fields count")
            << "fakev2" << QStringList{ "ZZ,1,0,1,a,0", "ZZ,1,0,1,a,0", "ZZ,1,1,1,b,0", "ZZ,1,1,1,c,0" } << false
            << -1 << "";
}

void TestDeviceDataRules::check()
{
    QFETCH(QString, driver);
    QFETCH(QStringList, items);
    QFETCH(bool, groupOptional);
    QFETCH(int, errorRow);
    QFETCH(QString, message);

    QList<DeviceData *> list = makeItems(items);
    const QStringList before = groups(list);
    DeviceDataCheck check(driver, &list);
    // The return value and the error row must agree, so the expected result is derived from the
    // row number.
    QCOMPARE(check.check(groupOptional), errorRow < 0);
    QCOMPARE(check.errorRow(), errorRow);
    QCOMPARE(check.message(), message);
    // Checking must not alter the items, whether it accepts or refuses them.
    QCOMPARE(groups(list), before);
    qDeleteAll(list);
}

// What the driver says an area holds decides which variables it takes
// (mewtocol: R bits, DT 16-bit, DT_LONG 32-bit, DT_FLOAT 32-bit float).
void TestDeviceDataRules::variableTypeFitsTheArea_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("variableType");
    QTest::addColumn<QString>("holds");

    // Kind and width must both match, while the sign does not matter: DT takes short and ushort,
    // but not uchar, which is narrower, nor float. DT_FLOAT refuses double for its width and long
    // for its kind.
    const struct {
        const char *area;
        const char *type;
        const char *holds; // empty: accepted
    } rows[] = {
        { "R", "bit", "" },
        { "R", "short", "bit" },
        { "DT", "short", "" },
        { "DT", "ushort", "" },
        { "DT", "float", "16-bit integer" },
        { "DT", "long", "16-bit integer" },
        { "DT", "bit", "16-bit integer" },
        { "DT", "uchar", "16-bit integer" },
        { "DT_LONG", "ulong", "" },
        { "DT_LONG", "short", "32-bit integer" },
        { "DT_LONG", "float", "32-bit integer" },
        { "DT_FLOAT", "float", "" },
        { "DT_FLOAT", "double", "32-bit floating-point" },
        { "DT_FLOAT", "long", "32-bit floating-point" },
        // Texts, arrays and variables of unknown type are left alone.
        { "DT", "string", "" },
        { "DT", "array", "" },
        { "DT", "", "" },
    };
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(row.area), QLatin1String(row.type))))
                << QString::fromLatin1(row.area) << QString::fromLatin1(row.type) << QString::fromLatin1(row.holds);
}

void TestDeviceDataRules::variableTypeFitsTheArea()
{
    QFETCH(QString, area);
    QFETCH(QString, variableType);
    QFETCH(QString, holds);

    TypedRtdb rtdb;
    rtdb.types.insert(QStringLiteral("db.level"), QStringLiteral("short"));
    // For the row with an empty type the variable is not entered at all, so the editor does not
    // know it.
    if (!variableType.isEmpty())
        rtdb.types.insert(QStringLiteral("db.v"), variableType);
    QHmiProject::m_rtdbManager = &rtdb;
    // The manager pointer is static and rtdb lives on the stack. The guard clears the pointer on
    // every way out, including the early return of a failed QVERIFY, and being declared after rtdb
    // it runs before rtdb is destroyed.
    const auto restore = qScopeGuard([] { QHmiProject::m_rtdbManager = nullptr; });

    // The second row is the one tested; the first always fits.
    QList<DeviceData *> list = makeItems({ QStringLiteral("DT,1,0,1,db.level,0"),
                                           area + QStringLiteral(",10,0,1,db.v,0") });
    DeviceDataCheck check(QStringLiteral("mewtocol"), &list);
    const bool accepted = check.check(false);
    // Freed before the assertions, since a failing one leaves the function at once. From here on
    // only the result kept in the check object is read.
    qDeleteAll(list);
    if (holds.isEmpty()) {
        QVERIFY2(accepted, qPrintable(check.message()));
        return;
    }
    QVERIFY(!accepted);
    QCOMPARE(check.errorRow(), 1);
    // The message counts rows from 1 and errorRow() from 0, so the second item is "row 2" here and
    // 1 above.
    QCOMPARE(check.message(),
             QStringLiteral("Data type mismatch in row 2, please check!\n\nData name: %1%2 holds %3 values, "
                            "Realtime database name: db.v is of type %4")
                     .arg(area, QStringLiteral("10"), holds, variableType));
}

// Creates the application object and runs the slots. The moc file has to be included after it
// because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestDeviceDataRules)
#include "tst_devicedatarules.moc"
