/*
 * Checks how SystemDeviceInfo reads a device-driver catalogue from XML and answers lookups by name
 * and by number. Each test writes a catalogue into a temporary directory, has the one shared
 * instance read it and then queries that instance. Because the instance outlives the single test,
 * each test reads a catalogue of its own first and does not rely on what an earlier one left. The
 * error test reads a good catalogue before the faulty ones, so that leftovers of the earlier
 * reading would show.
 */
#include "systemdeviceinfo.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// The raw string starts directly with the XML declaration, because a declaration is only
// well-formed at the very first character. Entries that must be skipped stand between valid ones,
// so a wrongly counted entry would shift the numbers the tests expect.
const char kCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<iodevicedrivers>
  <link name="serial">
    <devicedriver name="mewtocol" description="Panasonic FP" filename="drv_mewtocol.dll">
      <defaultcof databit="8" stopbit="1" baud="9600" checksum="Odd" addr="01"/>
      <datatype name="DT" vartype="ushort,short"/>
      <datatype name="R"/>
      <products>
        <product_type name="FP0"><cfg_types><cfg_type code="1" display="C10"/></cfg_types></product_type>
      </products>
      <products>
        <product_type name="FP2">
          <cfg_types><cfg_type code="7" display="Small"/><cfg_type display="Large"/></cfg_types>
          <cfg_types><cfg_type code="9" display="Ignored"/></cfg_types>
        </product_type>
        <product_type name="FP-X"/>
      </products>
      <products/>
      <DataType name="hidden"/>
    </devicedriver>
    <devicedriver name="dup" description="first dup"><datatype name="A"/></devicedriver>
    <DeviceDriver name="capital" description="skipped"/>
    <devicedriver description="no name"/>
    <extra><devicedriver name="nested" description="skipped"/></extra>
    <devicedriver name="dup" description="second dup"><datatype name="B"/></devicedriver>
  </link>
  <link><devicedriver name="nameless link"/></link>
  <link name="serial"><devicedriver name="shadowed" description="never offered"/></link>
  <link name="tcpclient"><devicedriver name="vorda" description="Modbus TCP"/></link>
</iodevicedrivers>
)";

// Returns the path of the written file, or an empty string if it could not be opened or was
// written short. WriteOnly truncates, so a second call with the same directory replaces the first
// catalogue. The file is closed when the function returns, before the caller reads it.
QString writeCatalogue(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("iodevdrv.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

} // namespace

class TestSystemDeviceInfo : public QObject
{
    Q_OBJECT

private slots:
    void readsTheCatalogue();
    void lookUpsByNameAndNumber();
    void missingEntries();
    void readingErrors_data();
    void readingErrors();
};

void TestSystemDeviceInfo::readsTheCatalogue()
{
    QTemporaryDir dir;
    // The pointer is compared with a second call below: both must give the same object, since the
    // tests share its state.
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    QCOMPARE(SystemDeviceInfo::instance(), info);
    QVERIFY2(info->readFile(writeCatalogue(dir, kCatalogue)), qPrintable(info->errorText()));
    QVERIFY(info->errorText().isEmpty());

    // Skipped: elements of other names (at any depth, with their content),
    // drivers without a name, links without a name, and the drivers of a
    // second link of the same kind.
    QCOMPARE(info->driverDescriptions(QStringLiteral("serial")),
             (QStringList{ "Panasonic FP", "first dup", "second dup" }));
    QCOMPARE(info->driverDescriptions(QStringLiteral("tcpclient")), QStringList{ "Modbus TCP" });
    QCOMPARE(info->driverNumber(QStringLiteral("serial"), QStringLiteral("shadowed")), -1);
    QCOMPARE(info->driverNumber(QStringLiteral("serial"), QStringLiteral("nested")), -1);

    // Only accepted drivers are numbered: mewtocol is 0 and the two "dup" drivers are 1 and 2. The
    // pointer is tested before it is used, as driverAt() gives null for a number out of range.
    const CatalogDriver *mewtocol = info->driverAt(QStringLiteral("serial"), 0);
    QVERIFY(mewtocol && mewtocol->defaults);
    QCOMPARE(mewtocol->filename, QStringLiteral("drv_mewtocol.dll"));
    QCOMPARE(mewtocol->defaults->checksum, QStringLiteral("Odd"));
    // The address is kept as text; read as a number, "01" would lose its leading zero.
    QCOMPARE(mewtocol->defaults->addr, QStringLiteral("01"));
    // A driver without a "defaultcof" element has no defaults at all, so callers must test the
    // member before using it.
    QVERIFY(!info->driverAt(QStringLiteral("serial"), 1)->defaults);
}

void TestSystemDeviceInfo::lookUpsByNameAndNumber()
{
    QTemporaryDir dir;
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    QVERIFY(info->readFile(writeCatalogue(dir, kCatalogue)));
    const QString serial = QStringLiteral("serial");
    const QString mew = QStringLiteral("mewtocol");

    // Two drivers of one name: the name reaches the first, numbers both.
    QCOMPARE(info->driverNumber(serial, QStringLiteral("dup")), 1);
    // The name leads to driver 1 with data type "A"; the "B" of the second "dup" can be reached
    // only through number 2.
    QCOMPARE(info->dataTypeNames(serial, QStringLiteral("dup")), QStringList{ "A" });
    QCOMPARE(info->driverName(serial, 2), QStringLiteral("dup"));
    QCOMPARE(info->driverAt(serial, 2)->dataTypes.front().name, QStringLiteral("B"));

    QCOMPARE(info->dataTypeNames(serial, mew), (QStringList{ "DT", "R" }));
    QCOMPARE(info->dataTypeNumber(serial, mew, QStringLiteral("R")), 1);
    QCOMPARE(info->dataTypeName(serial, mew, 0), QStringLiteral("DT"));
    QCOMPARE(info->dataTypeVariableTypes(serial, mew, QStringLiteral("DT")), QStringLiteral("ushort,short"));
    // "R" exists but has no "vartype", which gives an empty string and no error.
    QCOMPARE(info->dataTypeVariableTypes(serial, mew, QStringLiteral("R")), QString());

    // A later "products" replaces the earlier list and numbers from 0; an
    // empty one replaces nothing.
    QCOMPARE(info->productNames(serial, mew), (QStringList{ "FP2", "FP-X" }));
    // FP2 is 0 and FP-X is 1, since FP0 went away with the first list.
    QCOMPARE(info->productNumber(serial, mew, QStringLiteral("FP-X")), 1);
    QCOMPARE(info->productName(serial, mew, 0), QStringLiteral("FP2"));
    // Within one product it is the first "cfg_types" that counts, the reverse of "products": the
    // "Ignored" entry of the second one does not appear.
    QCOMPARE(info->configTypeDisplays(serial, mew, QStringLiteral("FP2")), (QStringList{ "Small", "Large" }));
    QCOMPARE(info->configTypeDisplays(serial, mew, QStringLiteral("FP-X")), QStringList());
    QCOMPARE(info->configTypeCode(serial, mew, QStringLiteral("FP2"), 0), QStringLiteral("7"));
    // "Large" has no code but still takes place 1, so its code is empty while its display text is
    // listed.
    QCOMPARE(info->configTypeCode(serial, mew, QStringLiteral("FP2"), 1), QString());
    // Codes, not display texts, are matched.
    QCOMPARE(info->configTypeNumber(serial, mew, QStringLiteral("FP2"), QStringLiteral("7")), 0);
    QCOMPARE(info->configTypeNumber(serial, mew, QStringLiteral("FP2"), QStringLiteral("Small")), -1);
}

// Failed lookups end quietly: pointers are null, numbers are -1, and texts and lists are empty.
// Names are matched with their case, so "Serial", "MEWTOCOL" and "dt" find nothing.
void TestSystemDeviceInfo::missingEntries()
{
    QTemporaryDir dir;
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    QVERIFY(info->readFile(writeCatalogue(dir, kCatalogue)));
    const QString serial = QStringLiteral("serial");
    const QString mew = QStringLiteral("mewtocol");

    QVERIFY(!info->findLink(QStringLiteral("tcpserver")));
    QVERIFY(info->driverDescriptions(QStringLiteral("tcpserver")).isEmpty());
    QVERIFY(!info->findDriver(QStringLiteral("Serial"), mew));
    // The link has three drivers, numbered 0 to 2, so 3 is the first number past the end.
    QVERIFY(!info->driverAt(serial, 3));
    QVERIFY(!info->driverAt(serial, -1));
    QVERIFY(info->driverName(serial, 9).isEmpty());
    QCOMPARE(info->driverNumber(serial, QStringLiteral("MEWTOCOL")), -1);
    QVERIFY(info->productNames(serial, QStringLiteral("none")).isEmpty());
    QVERIFY(!info->productAt(serial, mew, 2));
    QVERIFY(info->productName(serial, mew, -1).isEmpty());
    // FP0 stood only in the replaced list, so it must not be found any more.
    QCOMPARE(info->productNumber(serial, mew, QStringLiteral("FP0")), -1);
    QVERIFY(info->configTypeCode(serial, mew, QStringLiteral("FP2"), 2).isEmpty());
    QCOMPARE(info->dataTypeNumber(serial, mew, QStringLiteral("dt")), -1);
    QVERIFY(info->dataTypeName(serial, mew, 2).isEmpty());
    QVERIFY(info->dataTypeVariableTypes(serial, mew, QStringLiteral("hidden")).isEmpty());
}

void TestSystemDeviceInfo::readingErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("driversRead");

    QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?>\n<catalog><link name=\"serial\"/></catalog>")
                                << "Unexpected element <catalog>" << QStringList();
    // The text ends inside driver "b", yet "B" is expected: a driver counts once its start tag is
    // read. The reason stays empty because its wording is not compared.
    QTest::newRow("malformed")
            << QByteArray("<iodevicedrivers><link name=\"serial\"><devicedriver name=\"a\" description=\"A\"/>\n"
                          "<devicedriver name=\"b\" description=\"B\">")
            << "" << QStringList{ "A", "B" };
}

void TestSystemDeviceInfo::readingErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QFETCH(QStringList, driversRead);

    QTemporaryDir dir;
    SystemDeviceInfo *info = SystemDeviceInfo::instance();
    QVERIFY(info->readFile(writeCatalogue(dir, kCatalogue)));
    QVERIFY(!info->readFile(writeCatalogue(dir, content)));
    // The line is fixed at 2, the column may be any number, and the group captures the reason for
    // the comparison below.
    const QRegularExpression pattern(
            QStringLiteral("^An error has occurred while reading the xml file at line 2, column \\d+: (.+)$"));
    const QRegularExpressionMatch match = pattern.match(info->errorText());
    QVERIFY2(match.hasMatch(), qPrintable(info->errorText()));
    if (!reason.isEmpty())
        QCOMPARE(match.captured(1), reason);
    // What was read before the error stays; nothing of the earlier reading.
    QCOMPARE(info->driverDescriptions(QStringLiteral("serial")), driversRead);

    // A missing catalogue is named with its full path.
    const QString missing = dir.filePath(QStringLiteral("missing.xml"));
    QVERIFY(!info->readFile(missing));
    QCOMPARE(info->errorText(),
             QStringLiteral("Cannot find iodevdrv.xml\nCan't open file: %1: No such file or directory").arg(missing));
    // A file that cannot be opened also empties the catalogue; the drivers of the reading before
    // it are gone.
    QVERIFY(!info->findLink(QStringLiteral("serial")));
}

QTEST_MAIN(TestSystemDeviceInfo)
#include "tst_systemdeviceinfo.moc"
