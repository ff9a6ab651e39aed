/*
 * Checks how a folder of shared libraries becomes a list of driver entries and how an entry is
 * looked up by keyword. The scanning cases copy real or fake modules into a temporary folder, run
 * DeviceDriverList::scan() on it and compare keywords, order and function pointers. They use local
 * lists, while DeviceDriver objects draw on the one list that DeviceDriverList::instance() holds
 * for the process, so the case for that list sets up its installation before making the first
 * DeviceDriver. Whether a library is still loaded is read from the process's memory map under
 * /proc.
 */
#include "devicedriver.h"
#include "devicetestsupport.h"
#include "installationfixture.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace devicetest;

namespace {

// True while the file is mapped into this process (a loaded library).
bool isMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // The map holds resolved paths, so symbolic links on the way to the temporary folder must be
    // resolved before the search. The file has to exist: for a missing one the canonical path is
    // empty, and an empty pattern is found in any text.
    const QByteArray canonical = QFileInfo(path).canonicalFilePath().toUtf8();
    return maps.readAll().contains(canonical);
}

// Returns the first value the entry's own get_type_info reports, or -1 without an entry, without
// that function or when it refuses. The number tells apart modules that share a keyword: one
// answers 5, another 7.
int dataTypeOf(const DeviceDriverEntry *entry)
{
    int type = 0, size = 0, a = 0, b = 0;
    if (!entry || !entry->get_type_info || !entry->get_type_info(1, &type, &size, &a, &b))
        return -1;
    return type;
}

} // namespace

class TestDeviceDrivers : public QObject
{
    Q_OBJECT

private slots:
    void listsRealDriverModules();
    void copiesOnlyUsableRecords();
    void orderAndFileNames();
    void processListIsScannedOnce();
    void accessCodes();
};

void TestDeviceDrivers::listsRealDriverModules()
{
    QTemporaryDir dir;
    const QString modules = dir.filePath(QStringLiteral("modules"));
    QVERIFY(copyInto(builtDriver(QStringLiteral("vorda")), modules, QStringLiteral("vorda.so")));
    QVERIFY(copyInto(builtDriver(QStringLiteral("drv_mewtocol")), modules, QStringLiteral("drv_mewtocol.so")));
    QVERIFY(copyInto(builtDriver(QStringLiteral("drv_melsec_q01")), modules, QStringLiteral("drv_melsec_q01.so")));
    // A library that is no driver (like the widget plug-ins beside them),
    // a file that is no library and a folder.
    QVERIFY(copyInto(fakeModule(QStringLiteral("fake_plain")), modules, QStringLiteral("fake_plain.so")));
    QVERIFY(writeText(modules + QStringLiteral("/readme.txt"), "drivers"));
    QVERIFY(QDir(modules).mkdir(QStringLiteral("sub.so")));

    DeviceDriverList list;
    list.scan(modules);
    // The order is that of the file names, yet the keyword comes from the module itself:
    // drv_mewtocol.so is listed as "mewtocol", drv_melsec_q01.so under its full base name.
    QCOMPARE(list.keywords(), (QStringList{ "drv_melsec_q01", "mewtocol", "vorda" }));

    const DeviceDriverEntry *mewtocol = list.find(QStringLiteral("mewtocol"));
    QVERIFY(mewtocol);
    QCOMPARE(mewtocol->kind, 10);
    QCOMPARE(mewtocol->version, 1);
    QVERIFY(mewtocol->check_area && mewtocol->parse_address && mewtocol->get_type_info);
    QVERIFY(mewtocol->open_device && mewtocol->read_data && mewtocol->write_data);
    QVERIFY(mewtocol->check_area("DT", "100", "db.x", 1));
    int type = 0, element = 0;
    QVERIFY(mewtocol->parse_address("DT", "100", &type, &element));
    QCOMPARE(element, 100);
    // Keywords are matched with their letter case, although the files are sorted without it.
    QVERIFY(!list.find(QStringLiteral("Mewtocol")));

    // Drivers stay loaded, since the entries point into them; the library
    // without the export was released.
    QVERIFY(isMapped(modules + QStringLiteral("/drv_mewtocol.so")));
    QVERIFY(!isMapped(modules + QStringLiteral("/fake_plain.so")));
}

void TestDeviceDrivers::copiesOnlyUsableRecords()
{
    QTemporaryDir dir;
    QVERIFY(copyInto(fakeModule(QStringLiteral("fake_records")), dir.path(), QStringLiteral("records.so")));
    QVERIFY(copyInto(fakeModule(QStringLiteral("fake_null_list")), dir.path(), QStringLiteral("null.so")));
    DeviceDriverList list;
    list.scan(dir.path());

    // Kind 9 is ignored; kind 11 and version 3 give entries without a name.
    QCOMPARE(list.keywords(), (QStringList{ "fakedrv", "fakev2", "", "", "fakedrv" }));
    // A nameless record cannot be reached through find() but keeps its place, so entryAt(2) and
    // entryAt(3) below still address the records of kind 11 and version 3.
    QVERIFY(!list.find(QStringLiteral("kind9drv")));
    QVERIFY(!list.find(QStringLiteral("kind11drv")));
    QVERIFY(!list.find(QStringLiteral("v3drv")));
    QCOMPARE(list.entryAt(2)->kind, 11);
    QVERIFY(!list.entryAt(2)->check_area && !list.entryAt(3)->reserved_op);

    // Within one module the earlier record wins.
    QCOMPARE(dataTypeOf(list.find(QStringLiteral("fakedrv"))), 5);
    // The second "fakedrv" record stays in the list behind the first; it is reachable by position,
    // not by keyword.
    QCOMPARE(dataTypeOf(list.entryAt(4)), 7);

    // A version-2 driver offers its address check only.
    const DeviceDriverEntry *v2 = list.find(QStringLiteral("fakev2"));
    QVERIFY(v2);
    QCOMPARE(v2->version, 2);
    QVERIFY(v2->check_area && v2->reserved_op);
    QVERIFY(!v2->parse_address && !v2->get_type_info && !v2->read_data && !v2->write_data);

    QVERIFY(!isMapped(dir.filePath(QStringLiteral("null.so"))));
    QVERIFY(isMapped(dir.filePath(QStringLiteral("records.so"))));
}

void TestDeviceDrivers::orderAndFileNames()
{
    QTemporaryDir dir;
    // File names sort ignoring case: "a_dup" before "B_dup".
    QVERIFY(copyInto(fakeModule(QStringLiteral("fake_dup_seven")), dir.path(), QStringLiteral("B_dup.so")));
    QVERIFY(copyInto(fakeModule(QStringLiteral("fake_dup_five")), dir.path(), QStringLiteral("a_dup.so")));
    // Tried under the base name "ghost", which names no library.
    QVERIFY(copyInto(fakeModule(QStringLiteral("fake_dup_seven")), dir.path(), QStringLiteral("ghost.new.so")));
    // Two files of one base name load the same library twice.
    QVERIFY(copyInto(fakeModule(QStringLiteral("fake_dup_seven")), dir.path(), QStringLiteral("twice.so")));
    QVERIFY(writeText(dir.filePath(QStringLiteral("twice.txt")), "x"));

    DeviceDriverList list;
    list.scan(dir.path());
    // a_dup.so gives the first entry, B_dup.so the second, and twice.so and twice.txt one each;
    // ghost.new.so gives none. A plain byte comparison would put "B" (66) before "a" (97) and swap
    // the first two.
    QCOMPARE(list.keywords(), (QStringList{ "dupdrv", "dupdrv", "dupdrv", "dupdrv" }));
    QCOMPARE(dataTypeOf(list.entryAt(0)), 5);
    QCOMPARE(dataTypeOf(list.entryAt(1)), 7);
    // Equal function addresses show that both entries point into one loaded library, not into two
    // copies.
    QVERIFY(list.entryAt(2)->get_type_info == list.entryAt(3)->get_type_info);
    QCOMPARE(dataTypeOf(list.find(QStringLiteral("dupdrv"))), 5);

    DeviceDriverList none;
    none.scan(dir.filePath(QStringLiteral("missing")));
    QCOMPARE(none.count(), 0);
}

void TestDeviceDrivers::processListIsScannedOnce()
{
    const TestInstallation installed;
    const QString modules = installed.filePath(QStringLiteral("modules"));
    QVERIFY(QDir().mkpath(modules));
    // Checked first, because empty results below would say nothing about this folder if the
    // drivers were looked for elsewhere.
    QCOMPARE(installation::modulesDirectory(), modules);

    const DeviceDriver first(QStringLiteral("mewtocol"));
    QVERIFY(!first.entry());
    QVERIFY(!first.addressCheckFunction() && !first.typeInfoFunction() && !first.parseAddressFunction());

    // A module that arrives later is not noticed.
    QVERIFY(copyInto(builtDriver(QStringLiteral("drv_mewtocol")), modules, QStringLiteral("drv_mewtocol.so")));
    const DeviceDriver second(QStringLiteral("mewtocol"));
    QVERIFY(!second.entry());
    QCOMPARE(DeviceDriverList::instance().count(), 0);
}

void TestDeviceDrivers::accessCodes()
{
    // The codes follow no arithmetic rule: 0 to 3 give 1, 2, 5 and 4, and a value outside that
    // range gives 0.
    QCOMPARE(deviceAccessCode(0), 1);
    QCOMPARE(deviceAccessCode(1), 2);
    QCOMPARE(deviceAccessCode(2), 5);
    QCOMPARE(deviceAccessCode(3), 4);
    QCOMPARE(deviceAccessCode(4), 0);
    QCOMPARE(deviceAccessCode(-1), 0);
}

QTEST_MAIN(TestDeviceDrivers)
#include "tst_devicedrivers.moc"
