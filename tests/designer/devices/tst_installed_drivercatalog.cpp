// The driver catalogue installed beside the designer, read as the device
// manager reads it, against the driver modules built beside it: every
// catalogued driver is found by its keyword, in the module the catalogue
// names, and accepts every data type the catalogue lists for it. The
// Modbus TCP entry offers what the driver serves over TCP, and the real
// driver serves each of its areas over a TCP link.

#include "comboboxdataobject.h"
#include "devicedatacheck.h"
#include "devicedriver.h"
#include "devicemodel.h"
#include "devicetestsupport.h"
#include "driver_testkit.h"
#include "installationfixture.h"
#include "rtdbdatatype.h"
#include "systemdeviceinfo.h"

#include <map>
#include <memory>
#include <mutex>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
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
    void serialEntriesListEveryArea();
    void modbusTcpEntryListsWhatGoesOverTcp();
    void modbusTcpAreasServedOverTcp_data();
    void modbusTcpAreasServedOverTcp();
    void pointsRefusedOnTcpDevices_data();
    void pointsRefusedOnTcpDevices();

private:
    // Whose modules hold every driver the catalogue names.
    TestInstallation m_installation;
};

// The catalogue is read from its installed place; the designer's driver
// list scans a folder holding the module of every catalogued driver.
void TestInstalledDriverCatalog::initTestCase()
{
    QVERIFY2(QFile::exists(installedCatalogue()), qPrintable(installedCatalogue()));
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    QVERIFY2(info->readFile(installedCatalogue()), qPrintable(info->errorText()));
    QVERIFY(m_installation.isValid());
    const QString modules = m_installation.filePath(QStringLiteral("modules"));
    QVERIFY(QDir().mkpath(modules));
    for (const auto &entry : catalogDrivers()) {
        const QString fileName = entry.second->filename + QStringLiteral(".so");
        if (!QFile::exists(modules + QLatin1Char('/') + fileName))
            QVERIFY2(copyInto(builtDriver(entry.second->filename), modules, fileName), qPrintable(fileName));
    }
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

namespace {

// The area types a driver reports area information for.
QSet<int> reportedAreas(const DeviceDriver &driver)
{
    QSet<int> served;
    for (int areaType = 0; areaType < 256; ++areaType) {
        int dataType = 0, size = 0, a = 0, b = 0;
        if (driver.typeInfoFunction()(areaType, &dataType, &size, &a, &b))
            served.insert(areaType);
    }
    return served;
}

// The area types of the data types a catalogue entry lists, as the
// driver parses them.
QSet<int> listedAreas(const CatalogDriver &entry, const DeviceDriver &driver)
{
    QSet<int> listed;
    for (const CatalogDataType &type : entry.dataTypes) {
        const QByteArray area = type.name.toLatin1();
        const QByteArray address = sampleAddress(entry.name, type.name);
        int areaType = 0;
        int element = -1;
        if (driver.parseAddressFunction()(area.constData(), address.constData(), &areaType, &element))
            listed.insert(areaType);
    }
    return listed;
}

DeviceData *item(const QString &area, const QString &address, int mode, const QString &dataName)
{
    auto *data = new DeviceData;
    data->type = area;
    data->address = address;
    data->group = QStringLiteral("0");
    data->dataName = dataName;
    data->mode.setByIndex(mode);
    return data;
}

using testkit::Bytes;

// A Modbus TCP server of its own for station 1, to the letter: it answers
// functions 1, 3, 15 and 16 over its own coils and registers (every one
// 0 until written), and sends the MBAP header and the rest of each reply
// apart, so that the master must read the reply by its announced length.
class LetterPeer
{
public:
    LetterPeer()
        : m_responder([this](const Bytes &request) { return answer(request); })
    {
    }
    int port() const { return m_responder.port(); }
    std::vector<Bytes> requests() { return m_responder.requests(); }

private:
    std::vector<testkit::Chunk> answer(const Bytes &request)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (request.size() < 12 || request[6] != 1)
            return {};
        const int function = request[7];
        const int address = request[8] << 8 | request[9];
        const int count = request[10] << 8 | request[11];
        Bytes pdu{ 1, uint8_t(function) };
        switch (function) {
        case 0x01: {
            Bytes bits(size_t((count + 7) / 8), 0);
            for (int i = 0; i < count; ++i)
                bits[size_t(i / 8)] |= uint8_t(m_coils[address + i] << (i % 8));
            pdu.push_back(uint8_t(bits.size()));
            pdu.insert(pdu.end(), bits.begin(), bits.end());
            break;
        }
        case 0x03:
            pdu.push_back(uint8_t(2 * count));
            for (int i = 0; i < count; ++i) {
                pdu.push_back(uint8_t(m_registers[address + i] >> 8));
                pdu.push_back(uint8_t(m_registers[address + i] & 0xFF));
            }
            break;
        case 0x0F:
            for (int i = 0; i < count; ++i)
                m_coils[address + i] = (request[13 + size_t(i / 8)] >> (i % 8)) & 1;
            pdu.insert(pdu.end(), request.begin() + 8, request.begin() + 12);
            break;
        case 0x10:
            for (int i = 0; i < count; ++i)
                m_registers[address + i] = uint16_t(request[13 + size_t(2 * i)] << 8 | request[14 + size_t(2 * i)]);
            pdu.insert(pdu.end(), request.begin() + 8, request.begin() + 12);
            break;
        default:
            return {};
        }
        const Bytes header{ request[0], request[1], 0, 0, uint8_t(pdu.size() >> 8), uint8_t(pdu.size() & 0xFF) };
        return { { header, 5 }, { pdu, 0 } };
    }

    std::mutex m_mutex;
    std::map<int, int> m_coils;
    std::map<int, uint16_t> m_registers;
    testkit::TcpResponder m_responder;
};

} // namespace

// On a serial line every area the driver tells the data type of is
// offered, so that the areas a link's entry offers leave the serial
// drivers' checks as they are: the driver on a serial device tells all of
// them.
void TestInstalledDriverCatalog::serialEntriesListEveryArea()
{
    for (const auto &entry : catalogDrivers()) {
        if (entry.first != QLatin1String("serial"))
            continue;
        const DeviceDriver lookup(entry.second->name);
        QVERIFY2(lookup.typeInfoFunction() && lookup.parseAddressFunction(), qPrintable(entry.second->name));
        const QSet<int> reported = reportedAreas(lookup);
        const QSet<int> unlisted = reported - listedAreas(*entry.second, lookup);
        QVERIFY2(unlisted.isEmpty(), qPrintable(entry.second->name));
        const DeviceDriver onLink(entry.second->name, entry.first);
        for (int areaType : reported) {
            int dataType = 0, size = 0;
            QVERIFY2(onLink.areaInfo(areaType, &dataType, &size), qPrintable(entry.second->name));
        }
    }
}

// The Modbus TCP entry offers the coils and the holding registers, with
// their variable types, and its product; the input and output points go
// RTU-framed on a serial line only. The driver on a TCP device serves what
// the entry offers, on a serial line what the serial entry offers.
void TestInstalledDriverCatalog::modbusTcpEntryListsWhatGoesOverTcp()
{
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    const QString vorda = QStringLiteral("vorda");
    const CatalogDriver *tcp = info->findDriver(QStringLiteral("tcpclient"), vorda);
    QVERIFY(tcp);
    QStringList listed;
    for (const CatalogDataType &type : tcp->dataTypes)
        listed.append(type.name + QLatin1Char(':') + type.vartype);
    QCOMPARE(listed, (QStringList{ "M:bit", "MW:short,ushort" }));
    QCOMPARE(info->productNames(QStringLiteral("tcpclient"), vorda), QStringList{ "Modbus TCP" });

    const DeviceDriver plain(vorda);
    QCOMPARE(reportedAreas(plain), (QSet<int>{ 1, 2, 3, 4 }));
    QCOMPARE(listedAreas(*info->findDriver(QStringLiteral("serial"), vorda), plain), (QSet<int>{ 1, 2, 3, 4 }));
    const struct {
        const char *kind;
        QSet<int> served;
    } links[] = { { "serial", { 1, 2, 3, 4 } }, { "tcpclient", { 1, 4 } } };
    for (const auto &link : links) {
        const DeviceDriver onLink(vorda, QLatin1String(link.kind));
        QSet<int> served;
        for (int areaType = 0; areaType < 256; ++areaType) {
            int dataType = 0, size = 0;
            if (onLink.areaInfo(areaType, &dataType, &size))
                served.insert(areaType);
        }
        QVERIFY2(served == link.served, link.kind);
    }
}

// Every area the TCP entry offers, bound as the device check takes it,
// is written and read back by the real driver over a TCP link: against
// libmodbus, which sends each reply whole, and against a peer that keeps to
// the letter and sends the header and the rest of a reply apart.
void TestInstalledDriverCatalog::modbusTcpAreasServedOverTcp_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("letterPeer");
    const CatalogDriver *tcp = SystemDeviceInfo::instance()->findDriver(QStringLiteral("tcpclient"),
                                                                        QStringLiteral("vorda"));
    QVERIFY(tcp && !tcp->dataTypes.empty());
    for (const CatalogDataType &type : tcp->dataTypes) {
        QTest::newRow(qPrintable(type.name + QStringLiteral(", libmodbus"))) << type.name << false;
        QTest::newRow(qPrintable(type.name + QStringLiteral(", peer to the letter"))) << type.name << true;
    }
}

void TestInstalledDriverCatalog::modbusTcpAreasServedOverTcp()
{
    QFETCH(QString, area);
    QFETCH(bool, letterPeer);

    // The binding as the designer takes it on a TCP device.
    const DeviceDriver driver(QStringLiteral("vorda"), QStringLiteral("tcpclient"));
    const std::unique_ptr<DeviceData> binding(item(area, QStringLiteral("7"), 0, QStringLiteral("db.v")));
    QVERIFY(driver.checkArea(*binding));
    int areaType = 0, element = -1, dataType = 0, size = 0;
    QVERIFY(driver.parseAddress(*binding, &areaType, &element));
    QCOMPARE(element, 7);
    QVERIFY(driver.areaInfo(areaType, &dataType, &size));

    testkit::LoadedModule module("vorda.so");
    QVERIFY2(module.ok(), module.error().c_str());
    QCOMPARE(module.initResult(), 1);
    std::unique_ptr<testkit::LibmodbusServer> libmodbus;
    std::unique_ptr<LetterPeer> letter;
    int port = 0;
    if (letterPeer) {
        letter = std::make_unique<LetterPeer>();
        port = letter->port();
    } else {
        libmodbus = std::make_unique<testkit::LibmodbusServer>(testkit::LibmodbusServer::Tcp);
        QVERIFY(libmodbus->ok());
        port = libmodbus->port();
    }
    testkit::LinkDevice device(zq_link_new_tcp("eth0", "127.0.0.1", port, 1000), "vorda", "1", "Modbus TCP");
    QCOMPARE(device.opened, 1);

    // Three elements from the bound address: written, then read back.
    QVERIFY(size == 1 || size == 2);
    const uint16_t words[3] = { 0x1234, 0x0001, 0xFEDC };
    const uint8_t bits[3] = { 1, 0, 1 };
    const void *out = size == 2 ? static_cast<const void *>(words) : static_cast<const void *>(bits);
    QCOMPARE(device.write(areaType, element, 3, out), 0);
    uint8_t back[6] = {};
    QCOMPARE(device.read(areaType, element, 3, back), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(back), 3 * size),
             QByteArray(static_cast<const char *>(out), 3 * size));
    if (libmodbus) {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(size == 2 ? int(libmodbus->reg(element + i)) : int(libmodbus->coil(element + i)),
                     size == 2 ? int(words[i]) : int(bits[i]));
    } else {
        const std::vector<Bytes> requests = letter->requests();
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(int(requests[0][7]), size == 2 ? 0x10 : 0x0F);
        QCOMPARE(int(requests[1][7]), size == 2 ? 0x03 : 0x01);
    }
}

// On a TCP device the check refuses a binding to an input or output
// point with the message of every refused binding, at its row; on a
// serial device the same rows pass.
void TestInstalledDriverCatalog::pointsRefusedOnTcpDevices_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("rows"); // area|address|access mode row
    QTest::addColumn<int>("errorRow");
    QTest::addColumn<QString>("message");

    const QStringList mixed{ "M|1|0", "MW|5|1", "I|0.0.1|0", "Q|1.2.3|3" };
    QTest::newRow("input point on TCP")
            << "tcpclient" << mixed << 2
            << "Invalid device data, please check!\n\nData name: I0.0.1, Realtime database name: db.v2, "
               "Access mode: Cycle Read";
    QTest::newRow("output point on TCP")
            << "tcpclient" << QStringList{ "M|1|0", "Q|1.2.3|3" } << 1
            << "Invalid device data, please check!\n\nData name: Q1.2.3, Realtime database name: db.v1, "
               "Access mode: Single Write";
    QTest::newRow("coils and registers on TCP") << "tcpclient" << QStringList{ "M|1|0", "MW|5|1" } << -1 << "";
    QTest::newRow("every area on a serial line") << "serial" << mixed << -1 << "";
}

void TestInstalledDriverCatalog::pointsRefusedOnTcpDevices()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, rows);
    QFETCH(int, errorRow);
    QFETCH(QString, message);

    QList<DeviceData *> items;
    const auto cleanup = qScopeGuard([&items] { qDeleteAll(items); });
    for (const QString &row : rows) {
        const QStringList fields = row.split(QLatin1Char('|'));
        items.append(item(fields.at(0), fields.at(1), fields.at(2).toInt(),
                          QStringLiteral("db.v") + QString::number(items.size())));
    }
    DeviceDataCheck check(QStringLiteral("vorda"), &items, kind);
    QCOMPARE(check.check(false), errorRow < 0);
    QCOMPARE(check.errorRow(), errorRow);
    QCOMPARE(check.message(), message);
}

QTEST_MAIN(TestInstalledDriverCatalog)
#include "tst_installed_drivercatalog.moc"
