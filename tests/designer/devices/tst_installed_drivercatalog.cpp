// The driver catalogue installed beside the designer, read as the device
// manager reads it, against the driver modules built beside it: every
// catalogued driver is found by its keyword, in the module the catalogue
// names, and accepts every data type the catalogue lists for it.

#include "comboboxdataobject.h"
#include "devicedriver.h"
#include "devicetestsupport.h"
#include "rtdbdatatype.h"
#include "systemdeviceinfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace devicetest;

namespace {

QString installedCatalogue()
{
    return QDir(qEnvironmentVariable("PF_BIN_DIR")).filePath(QStringLiteral("config/iodevdrv.xml"));
}

const QStringList &linkKinds()
{
    static const QStringList kinds{ QStringLiteral("serial"), QStringLiteral("tcpclient") };
    return kinds;
}

// Every driver of the catalogue with the link kind it stands under.
QList<QPair<QString, const CatalogDriver *>> catalogDrivers()
{
    QList<QPair<QString, const CatalogDriver *>> result;
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    for (const QString &kind : linkKinds())
        for (int number = 0; const CatalogDriver *driver = info->driverAt(kind, number); ++number)
            result.append({ kind, driver });
    return result;
}

// An address the area's parser takes: the Modbus point areas are addressed
// in three dotted parts, every other area takes a plain number.
QByteArray sampleAddress(const QString &driver, const QString &area)
{
    if (driver == QLatin1String("vorda") && (area == QLatin1String("I") || area == QLatin1String("Q")))
        return "1.2.3";
    return "1";
}

// The variable type keyword of a data type id that get_type_info reports.
QString keywordOfDataType(int dataType)
{
    switch (dataType) {
    case 1: return QStringLiteral("bit");
    case 2: return QStringLiteral("char");
    case 3: return QStringLiteral("uchar");
    case 4: return QStringLiteral("short");
    case 5: return QStringLiteral("ushort");
    case 6: return QStringLiteral("long");
    case 7: return QStringLiteral("ulong");
    case 9: return QStringLiteral("float");
    case 10: return QStringLiteral("double");
    default: return QString();
    }
}

} // namespace

class TestInstalledDriverCatalog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void catalogueIsWhole();
    void modulesCarryTheirKeywords();
    void dataTypesSuitTheirDrivers();
    void defaultsMatchTheValueLists();
    void modbusEntriesListEveryArea();

private:
    QTemporaryDir m_dir;
};

// The catalogue is read from its installed place; the designer's driver
// list scans a folder holding the module of every catalogued driver.
void TestInstalledDriverCatalog::initTestCase()
{
    QVERIFY2(QFile::exists(installedCatalogue()), qPrintable(installedCatalogue()));
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    QVERIFY2(info->readFile(installedCatalogue()), qPrintable(info->errorText()));
    QVERIFY(m_dir.isValid());
    const QString modules = m_dir.filePath(QStringLiteral("modules"));
    QVERIFY(QDir().mkpath(modules));
    for (const auto &entry : catalogDrivers()) {
        const QString fileName = entry.second->filename + QStringLiteral(".so");
        if (!QFile::exists(modules + QLatin1Char('/') + fileName))
            QVERIFY2(copyInto(builtDriver(entry.second->filename), modules, fileName), qPrintable(fileName));
    }
    setDeviceDriverDirectory(modules);
}

void TestInstalledDriverCatalog::catalogueIsWhole()
{
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    for (const QString &kind : linkKinds())
        QVERIFY2(info->findLink(kind) && info->driverAt(kind, 0), qPrintable(kind));

    // One entry per keyword and kind, each with its texts, and one entry
    // for every keyword the driver modules build.
    QSet<QString> keywords;
    for (const QString &kind : linkKinds()) {
        QSet<QString> names;
        for (int number = 0; const CatalogDriver *driver = info->driverAt(kind, number); ++number) {
            QCOMPARE(driver->number, number);
            QVERIFY2(!names.contains(driver->name), qPrintable(driver->name));
            names.insert(driver->name);
            QVERIFY2(!driver->description.isEmpty() && !driver->filename.isEmpty(), qPrintable(driver->name));
            QVERIFY2(!driver->dataTypes.empty(), qPrintable(driver->name));
        }
        keywords += names;
    }
    const QSet<QString> built{ "mewtocol", "drv_melsec_q02", "drv_melsec_q01", "drv_melsec_fx2n",
                               "drv_melsec_fx1n", "drv_lg_loader", "vorda", "omron_fins",
                               "drv_omron_hostlink", "cnet", "drv_memobus-cp316" };
    QCOMPARE(keywords, built);
    QVERIFY(info->findDriver(QStringLiteral("tcpclient"), QStringLiteral("vorda")));

    // Products and their configuration types are complete where given.
    for (const auto &entry : catalogDrivers()) {
        const QStringList products = info->productNames(entry.first, entry.second->name);
        QCOMPARE(QSet<QString>(products.begin(), products.end()).size(), products.size());
        for (const QString &product : products) {
            QVERIFY2(!product.isEmpty(), qPrintable(entry.second->name));
            const QStringList displays = info->configTypeDisplays(entry.first, entry.second->name, product);
            for (int number = 0; number < displays.size(); ++number) {
                QVERIFY2(!displays.at(number).isEmpty(), qPrintable(product));
                QVERIFY2(!info->configTypeCode(entry.first, entry.second->name, product, number).isEmpty(),
                         qPrintable(product));
            }
        }
    }
}

// The keyword finds a driver through the designer's look-up, and the
// module the catalogue names is the one that brings that keyword.
void TestInstalledDriverCatalog::modulesCarryTheirKeywords()
{
    for (const auto &entry : catalogDrivers()) {
        const CatalogDriver *driver = entry.second;
        const QString built = builtDriver(driver->filename);
        QVERIFY2(QFile::exists(built), qPrintable(built));

        const DeviceDriver lookup(driver->name);
        QVERIFY2(lookup.entry(), qPrintable(driver->name));
        QVERIFY2(lookup.addressCheckFunction() && lookup.parseAddressFunction() && lookup.typeInfoFunction(),
                 qPrintable(driver->name));

        QTemporaryDir single;
        QVERIFY(copyInto(built, single.path(), driver->filename + QStringLiteral(".so")));
        DeviceDriverList list;
        list.scan(single.path());
        QVERIFY2(list.find(driver->name), qPrintable(driver->filename));
    }
}

void TestInstalledDriverCatalog::dataTypesSuitTheirDrivers()
{
    const QStringList variableTypes = RtdbDataTypeFactory::instance()->keywords();
    for (const auto &entry : catalogDrivers()) {
        const CatalogDriver *driver = entry.second;
        const DeviceDriver lookup(driver->name);
        QVERIFY2(lookup.entry(), qPrintable(driver->name));
        QSet<QString> names;
        for (const CatalogDataType &type : driver->dataTypes) {
            const QString where = driver->name + QLatin1Char('/') + type.name;
            QVERIFY2(!names.contains(type.name), qPrintable(where));
            names.insert(type.name);

            const QByteArray area = type.name.toLatin1();
            const QByteArray address = sampleAddress(driver->name, type.name);
            // Cyclic read, the mode every area allows.
            QVERIFY2(lookup.addressCheckFunction()(area.constData(), address.constData(), "db.value", 1),
                     qPrintable(where));
            int areaType = 0;
            int element = -1;
            QVERIFY2(lookup.parseAddressFunction()(area.constData(), address.constData(), &areaType, &element),
                     qPrintable(where));
            // An area name the driver does not know is refused.
            const QByteArray unknown = area + "_NONE";
            QVERIFY2(!lookup.addressCheckFunction()(unknown.constData(), address.constData(), "db.value", 1),
                     qPrintable(where));

            const QStringList words = type.vartype.split(QLatin1Char(','));
            QVERIFY2(!type.vartype.isEmpty(), qPrintable(where));
            for (const QString &word : words)
                QVERIFY2(variableTypes.contains(word), qPrintable(where + QLatin1String(": ") + word));
            // Where the driver reports the area's data type, the listed
            // variable types include it.
            int dataType = 0, size = 0, a = 0, b = 0;
            if (lookup.typeInfoFunction()(areaType, &dataType, &size, &a, &b)) {
                const QString keyword = keywordOfDataType(dataType);
                QVERIFY2(words.contains(keyword),
                         qPrintable(where + QLatin1String(" reports ") + QString::number(dataType)));
            }
        }
    }
}

void TestInstalledDriverCatalog::defaultsMatchTheValueLists()
{
    const QRegularExpression stationAddress(QStringLiteral("^\\d{2}$"));
    for (const auto &entry : catalogDrivers()) {
        const CatalogDriver *driver = entry.second;
        QVERIFY2(driver->defaults, qPrintable(driver->name));
        const CatalogDefaults &d = *driver->defaults;
        QVERIFY2(SerialDatabit::displays().contains(d.databit), qPrintable(driver->name));
        QVERIFY2(SerialStopbit::displays().contains(d.stopbit), qPrintable(driver->name));
        QVERIFY2(SerialBaud::displays().contains(d.baud), qPrintable(driver->name));
        QVERIFY2(SerialParity::sourceDisplays().contains(d.checksum), qPrintable(driver->name));
        QVERIFY2(stationAddress.match(d.addr).hasMatch(), qPrintable(driver->name));
    }
}

// Each Modbus entry lists every area the driver reports area information
// for, so that a user can bind to coils, holding registers and the input
// and output points on a serial line and on TCP alike; and the TCP entry
// offers its product, so that the device form's product list is not empty.
void TestInstalledDriverCatalog::modbusEntriesListEveryArea()
{
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    const DeviceDriver lookup(QStringLiteral("vorda"));
    QVERIFY(lookup.typeInfoFunction() && lookup.parseAddressFunction());
    QSet<int> served;
    for (int areaType = 0; areaType < 256; ++areaType) {
        int dataType = 0, size = 0, a = 0, b = 0;
        if (lookup.typeInfoFunction()(areaType, &dataType, &size, &a, &b))
            served.insert(areaType);
    }
    QCOMPARE(served, (QSet<int>{ 1, 2, 3, 4 }));
    for (const QString &kind : linkKinds()) {
        const CatalogDriver *driver = info->findDriver(kind, QStringLiteral("vorda"));
        QVERIFY2(driver, qPrintable(kind));
        QSet<int> listed;
        for (const CatalogDataType &type : driver->dataTypes) {
            const QByteArray area = type.name.toLatin1();
            const QByteArray address = sampleAddress(driver->name, type.name);
            int areaType = 0;
            int element = -1;
            QVERIFY2(lookup.parseAddressFunction()(area.constData(), address.constData(), &areaType, &element),
                     qPrintable(kind + QLatin1Char('/') + type.name));
            listed.insert(areaType);
        }
        QVERIFY2(listed == served, qPrintable(kind));
    }
    QCOMPARE(info->productNames(QStringLiteral("tcpclient"), QStringLiteral("vorda")), QStringList{ "Modbus TCP" });
}

QTEST_MAIN(TestInstalledDriverCatalog)
#include "tst_installed_drivercatalog.moc"
