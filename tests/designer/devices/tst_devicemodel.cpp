/*
 * Checks a tree of links, devices and data items, and the XML file it is stored in, with Qt Test.
 * Small helpers turn objects into plain text, so a whole tree or a value list's selection can be
 * compared as strings. One golden XML text and a function building the matching tree are used in
 * both directions: the tree must save to that text, and the text must load into the same tree.
 * Table-driven tests cover value lists, link kinds, lenient reading and read errors. A failing
 * load or save returns false and leaves its message in the root's errorText().
 */
#include "comboboxdataobject.h"
#include "devicemodel.h"
#include "devicetestsupport.h"
#include "managersupport.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <memory>

using namespace devicetest;

namespace {

// A kind that matches none of the names falls through to DataAccessMode. The "mode" rows rely on
// this, and a mistyped kind in the table would also end up there.
std::unique_ptr<ComboBoxDataObject> makeValue(const QString &kind)
{
    if (kind == QLatin1String("port"))
        return std::make_unique<SerialPort>();
    if (kind == QLatin1String("baud"))
        return std::make_unique<SerialBaud>();
    if (kind == QLatin1String("databit"))
        return std::make_unique<SerialDatabit>();
    if (kind == QLatin1String("stopbit"))
        return std::make_unique<SerialStopbit>();
    if (kind == QLatin1String("parity"))
        return std::make_unique<SerialParity>();
    if (kind == QLatin1String("redundancy"))
        return std::make_unique<RedundantType>();
    return std::make_unique<DataAccessMode>();
}

// Gives "index|display|value", for example "2|Even|2" for even parity. The two texts go in with
// one arg() call, so a percent sign in the first cannot be taken for a placeholder of the second.
QString state(const ComboBoxDataObject &object)
{
    return QStringLiteral("%1|%2|%3").arg(object.index()).arg(object.displayText(), object.valueText());
}

// One line per link, device and data item with every field, in tree order.
QStringList describe(const DeviceSerialize &root)
{
    // Lines appear parent first: a link, then each of its devices, each followed by its data
    // items. The leading spaces of the tags show the depth, so an item attached to the wrong
    // parent changes the result.
    QStringList lines;
    for (const DeviceLink *link : root.links()) {
        const LinkSettings *s = link->settings();
        // Stays empty for link kinds without connection fields of their own, so their line ends in
        // a bare separator. A serial link gives port, baud, data bits, stop bits, parity, for
        // example "COM1,4800,8,1,0"; in the file, parity comes before stop bits.
        QString own;
        if (auto *serial = qobject_cast<const DeviceSerialLink *>(link))
            own = QStringList{ serial->port.valueText(), serial->baud.valueText(), serial->databit.valueText(),
                               serial->stopbit.valueText(), serial->parity.valueText() }
                          .join(QLatin1Char(','));
        else if (auto *client = qobject_cast<const DeviceTcpClientLink *>(link))
            own = client->serverIp + QLatin1Char(':') + client->serverPort;
        else if (auto *server = qobject_cast<const DeviceTcpServerLink *>(link))
            own = QLatin1Char(':') + server->serverPort;
        // Empty fields keep their separators, so positions stay fixed. A default "none" link named
        // L becomes "link|none|L|500|||1|master||500||", where the last two empty fields are
        // params and the connection part. The settings must be set before this runs, since they
        // are read without a null check.
        lines << QStringList{ QStringLiteral("link"), link->typeKeyword(), s->name, s->period, s->statusVar,
                              s->controlVar, QString::number(s->enable), s->redundancy.valueText(),
                              s->masterLink, s->timeout, s->params, own }
                         .join(QLatin1Char('|'));
        for (const DeviceObject *device : link->devices()) {
            // The last field is productCfgType, which has no attribute of its own in the golden
            // file. Listing it here makes a value derived during loading visible to the
            // comparison.
            lines << QStringList{ QStringLiteral("  device"), device->name, device->address, device->driver,
                                  device->manufacturer, device->product, device->params, device->statusVar,
                                  device->controlVar, QString::number(device->enable), device->productCfgType }
                             .join(QLatin1Char('|'));
            for (const DeviceData *data : managersupport::childrenOfClass<DeviceData>(device))
                lines << QStringList{ QStringLiteral("    data"), data->type, data->address, data->dataName,
                                      data->statusVar, data->group, data->mode.valueText(),
                                      QString::number(data->enable) }
                                 .join(QLatin1Char('|'));
        }
    }
    return lines;
}

// The keyword must be one that DeviceLink::create accepts, because the result is used at once. A
// new link has no settings, so they are attached before the name is stored in them. The link
// becomes a child of root, which therefore owns it.
DeviceLink *addLink(DeviceSerialize &root, const char *keyword, const QString &name)
{
    DeviceLink *link = DeviceLink::create(QString::fromLatin1(keyword), &root);
    link->setSettings(new LinkSettings);
    link->settings()->name = name;
    return link;
}

// Compared character for character, so attribute order, the four-space indentation and the absence
// of a final newline all matter. It also pins down escaping: the params value a&b is stored as
// a&amp;b. Any change here needs the same change in buildGoldenModel().
const char kGolden[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<devices>
    <link name="COM-A" period="200" status_var="db.linkstate" control_var="" enable="1" redundtype="slave" masterlink="Main" timeout="800" params="a&amp;b" driver="serial" devname="COM2" baudrate="19200" data_bits="7" parity="2" stop_bits="2">
        <device name="D1" address="01" driver="mewtocol" manufacturer="Panasonic" product="FP0" params="&lt;x&gt; &quot;q&quot;" status_var="db.devstate" control_var="db.devctl" enable="1">
            <data type="DT" address="100" dataname="db.temp" status_var="" group="0" mode="read" enable="1"/>
            <data type="R" address="10" dataname="db.motor" status_var="db.ms" group="3" mode="hmiwrite" enable="0"/>
        </device>
        <device name="D2" address="02" driver="mewtocol" manufacturer="" product="" params="" status_var="" control_var="" enable="0"/>
    </link>
    <link name="Net" period="500" status_var="" control_var="" enable="0" redundtype="master" masterlink="" timeout="500" params="" driver="tcpclient" server_ip="192.168.0.5" server_port="5000"/>
    <link name="Srv" period="500" status_var="" control_var="" enable="1" redundtype="master" masterlink="" timeout="500" params="" driver="tcpserver" server_port="6000"/>
    <link name="Plain" period="500" status_var="" control_var="" enable="1" redundtype="master" masterlink="" timeout="500" params="" driver="none">
        <device name="K1" address="03" driver="kembra" manufacturer="" product="KB" params="product_cfg_type=3=x" status_var="" control_var="" enable="1"/>
    </link>
    <link name="Family" period="500" status_var="" control_var="" enable="1" redundtype="master" masterlink="" timeout="500" params="" driver="kembra"/>
</devices>)";

// The model that kGolden describes.
void buildGoldenModel(DeviceSerialize &root)
{
    // The cast is unchecked and relies on the keyword "serial" producing a DeviceSerialLink;
    // linkKinds() checks the type number behind each keyword. The same holds for the two TCP links
    // below.
    auto *serial = static_cast<DeviceSerialLink *>(addLink(root, "serial", QStringLiteral("COM-A")));
    LinkSettings *s = serial->settings();
    // Only fields that differ from their defaults need setting in this function. The other links
    // leave period and timeout alone and still appear with 500 in the golden text.
    s->period = QStringLiteral("200");
    s->statusVar = QStringLiteral("db.linkstate");
    s->redundancy.setByValue(QStringLiteral("slave"));
    s->masterLink = QStringLiteral("Main");
    s->timeout = QStringLiteral("800");
    s->params = QStringLiteral("a&b");
    // Rows count from zero, so row 1 is COM2.
    serial->port.setByIndex(1);
    serial->baud.setByValue(QStringLiteral("19200"));
    serial->databit.setByValue(QStringLiteral("7"));
    // Parity is set and stored by its value, not its display text: "2" is the value shown as Even.
    serial->parity.setByValue(QStringLiteral("2"));
    serial->stopbit.setByValue(QStringLiteral("2"));

    // Passing the parent to the constructor is what attaches a device to its link or a data item
    // to its device. Creation order becomes file order, so D1 must be created before D2.
    auto *d1 = new DeviceObject(serial);
    d1->name = QStringLiteral("D1");
    d1->address = QStringLiteral("01");
    d1->driver = QStringLiteral("mewtocol");
    d1->manufacturer = QStringLiteral("Panasonic");
    d1->product = QStringLiteral("FP0");
    d1->params = QStringLiteral("<x> \"q\"");
    d1->statusVar = QStringLiteral("db.devstate");
    d1->controlVar = QStringLiteral("db.devctl");
    // Group, mode and enable are left untouched and must be written as "0", "read" and "1".
    auto *temp = new DeviceData(d1);
    temp->type = QStringLiteral("DT");
    temp->address = QStringLiteral("100");
    temp->dataName = QStringLiteral("db.temp");
    auto *motor = new DeviceData(d1);
    motor->type = QStringLiteral("R");
    motor->address = QStringLiteral("10");
    motor->dataName = QStringLiteral("db.motor");
    motor->statusVar = QStringLiteral("db.ms");
    motor->group = QStringLiteral("3");
    motor->mode.setByValue(QStringLiteral("hmiwrite"));
    motor->enable = false;
    // Has no data items, so its element is written in the self-closing form.
    auto *d2 = new DeviceObject(serial);
    d2->name = QStringLiteral("D2");
    d2->address = QStringLiteral("02");
    d2->driver = QStringLiteral("mewtocol");
    d2->enable = false;

    auto *client = static_cast<DeviceTcpClientLink *>(addLink(root, "tcpclient", QStringLiteral("Net")));
    client->settings()->enable = false;
    client->serverIp = QStringLiteral("192.168.0.5");
    client->serverPort = QStringLiteral("5000");
    auto *server = static_cast<DeviceTcpServerLink *>(addLink(root, "tcpserver", QStringLiteral("Srv")));
    server->serverPort = QStringLiteral("6000");

    // A plain link can carry a "kembra" device: the driver of the device is independent of the
    // kind of its link.
    DeviceLink *plain = addLink(root, "none", QStringLiteral("Plain"));
    auto *kembra = new DeviceObject(plain);
    kembra->name = QStringLiteral("K1");
    kembra->address = QStringLiteral("03");
    kembra->driver = QStringLiteral("kembra");
    kembra->product = QStringLiteral("KB");
    // The second equals sign is deliberate input: reading must yield the code "3", not "3=x".
    // productCfgType stays empty here because nothing is loaded.
    kembra->params = QStringLiteral("product_cfg_type=3=x");
    addLink(root, "kembra", QStringLiteral("Family"));
}

} // namespace

// Qt Test runs the private slots in order of declaration. A slot whose name ends in _data is not a
// test itself; it fills the table for the slot of the same name, which then runs once per row.
// Each test creates its own root, so none depends on another.
class TestDeviceModel : public QObject
{
    Q_OBJECT

private slots:
    void valueLists_data();
    void valueLists();
    void newObjectsHoldTheirDefaults();
    void linkKinds_data();
    void linkKinds();
    void lookUpsSkipTheEditedObject();

    void writesTheDeviceFile();
    void readsTheDeviceFileBack();
    void emptyProjectFile();
    void tolerantReading_data();
    void tolerantReading();
    void readingErrors_data();
    void readingErrors();
    void unwritableFile();
};

// An empty setter means the object is examined as constructed. The expected column has the form
// that state() produces: index, display text, value.
void TestDeviceModel::valueLists_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QVariant>("argument");
    QTest::addColumn<QString>("expected");

    // A new object does not always start at row 0: baud starts at row 6 with 9600 and data bits at
    // row 3 with 8.
    QTest::newRow("new port") << "port" << "" << QVariant() << "0|COM1|COM1";
    QTest::newRow("new baud") << "baud" << "" << QVariant() << "6|9600|9600";
    QTest::newRow("new data bits") << "databit" << "" << QVariant() << "3|8|8";
    QTest::newRow("new stop bits") << "stopbit" << "" << QVariant() << "0|1|1";
    QTest::newRow("new parity") << "parity" << "" << QVariant() << "0|None|0";
    QTest::newRow("new redundancy") << "redundancy" << "" << QVariant() << "0|Master Link|master";
    QTest::newRow("new access mode") << "mode" << "" << QVariant() << "0|Cycle Read|read";

    QTest::newRow("baud by value") << "baud" << "value" << QVariant("115200") << "10|115200|115200";
    // An unknown value is not stored and raises no error; the selection is still row 6 with 9600.
    // The lenient file reading relies on the same behaviour for unknown attribute values.
    QTest::newRow("baud by unknown value") << "baud" << "value" << QVariant("9601") << "6|9600|9600";
    QTest::newRow("parity by display") << "parity" << "display" << QVariant("Even") << "2|Even|2";
    // "None" is a display text whose value is "0", so it is no match as a value. The object stays
    // at its starting row, which happens to be None.
    QTest::newRow("parity by display as value") << "parity" << "value" << QVariant("None") << "0|None|0";
    QTest::newRow("parity by source text") << "parity" << "source" << QVariant("Odd") << "1|Odd|1";
    QTest::newRow("mode by value") << "mode" << "value" << QVariant("hmireadwrite")
                                   << "2|Cycle Read and Single Write|hmireadwrite";
    QTest::newRow("mode by display") << "mode" << "display" << QVariant("Single Write") << "3|Single Write|hmiwrite";
    QTest::newRow("mode by row 1") << "mode" << "index" << QVariant(1) << "1|Cycle Write|write";
    // Rows 0 to 3 hold the four modes. Row 4 and row -1 lie outside them, and the selection is
    // expected to remain at row 0.
    QTest::newRow("mode by row 4") << "mode" << "index" << QVariant(4) << "0|Cycle Read|read";
    QTest::newRow("mode by row -1") << "mode" << "index" << QVariant(-1) << "0|Cycle Read|read";
    // Values are matched with case: "Master" is not "master", so the starting selection remains.
    QTest::newRow("redundancy by value in capitals") << "redundancy" << "value" << QVariant("Master")
                                                    << "0|Master Link|master";
    QTest::newRow("redundancy by value") << "redundancy" << "value" << QVariant("slave") << "1|Slave Link|slave";
    QTest::newRow("port by row") << "port" << "index" << QVariant(4) << "4|COM5|COM5";
}

void TestDeviceModel::valueLists()
{
    QFETCH(QString, kind);
    QFETCH(QString, setter);
    QFETCH(QVariant, argument);
    QFETCH(QString, expected);

    std::unique_ptr<ComboBoxDataObject> object = makeValue(kind);
    // One index selects from both lists, so they must be equally long; otherwise a row could have
    // a display text without a value.
    QCOMPARE(object->displayList().size(), object->valueList().size());
    // The chain has no final else: the empty setter of the "new" rows matches nothing and leaves
    // the object unchanged.
    if (setter == QLatin1String("value"))
        object->setByValue(argument.toString());
    else if (setter == QLatin1String("display"))
        object->setByDisplay(argument.toString());
    else if (setter == QLatin1String("source"))
        object->setBySourceDisplay(argument.toString());
    else if (setter == QLatin1String("index"))
        object->setByIndex(argument.toInt());
    QCOMPARE(state(*object), expected);
}

void TestDeviceModel::newObjectsHoldTheirDefaults()
{
    const LinkSettings settings;
    QCOMPARE(settings.period, QStringLiteral("500"));
    QCOMPARE(settings.timeout, QStringLiteral("500"));
    QVERIFY(settings.enable);
    QCOMPARE(settings.redundancy.valueText(), QStringLiteral("master"));

    const DeviceData data;
    QCOMPARE(data.group, QStringLiteral("0"));
    QCOMPARE(data.mode.valueText(), QStringLiteral("read"));
    QVERIFY(data.enable);

    DeviceSerialize root;
    // create() returns the base type, so qobject_cast also proves which class was built. It gives
    // null both for a wrong class and for a failed creation.
    auto *client = qobject_cast<DeviceTcpClientLink *>(DeviceLink::create(QStringLiteral("tcpclient"), &root));
    QVERIFY(client);
    // A link starts without settings; code that creates one must call setSettings() before using
    // them.
    QVERIFY(!client->settings());
    QVERIFY(client->serverIp.isEmpty() && client->serverPort.isEmpty());
    QCOMPARE(client->parent(), &root);
}

void TestDeviceModel::linkKinds_data()
{
    // A type of -1 marks a keyword that create() must refuse. Keywords are case-sensitive, so
    // "Serial" is refused although "serial" is type 1.
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("type");

    QTest::newRow("none") << "none" << 0;
    QTest::newRow("serial") << "serial" << 1;
    QTest::newRow("tcpclient") << "tcpclient" << 2;
    QTest::newRow("tcpserver") << "tcpserver" << 3;
    QTest::newRow("kembra") << "kembra" << 4;
    QTest::newRow("capitalised") << "Serial" << -1;
    QTest::newRow("unknown") << "modbus" << -1;
}

void TestDeviceModel::linkKinds()
{
    QFETCH(QString, keyword);
    QFETCH(int, type);

    DeviceSerialize root;
    DeviceLink *link = DeviceLink::create(keyword, &root);
    if (type < 0) {
        QVERIFY(!link);
        // A refused keyword must also leave nothing behind under the root, not just return null.
        QVERIFY(root.links().isEmpty());
        return;
    }
    QVERIFY(link);
    QCOMPARE(link->linkType(), type);
    QCOMPARE(link->typeKeyword(), keyword);
    // Keyword and type number must map to each other in both directions. Valid types run from 0 to
    // 4, so -1 and 5 are the nearest values outside and give an empty keyword.
    QCOMPARE(DeviceLink::keywordOf(type), keyword);
    QVERIFY(DeviceLink::keywordOf(-1).isEmpty());
    QVERIFY(DeviceLink::keywordOf(5).isEmpty());
}

// Two objects of the same name are allowed to exist. A search returns the first in creation order,
// and its optional second argument names an object to pass over, which tells whether some other
// object has the name.
void TestDeviceModel::lookUpsSkipTheEditedObject()
{
    DeviceSerialize root;
    DeviceLink *first = addLink(root, "serial", QStringLiteral("L"));
    DeviceLink *second = addLink(root, "none", QStringLiteral("L"));
    QCOMPARE(root.findLink(QStringLiteral("L")), first);
    QCOMPARE(root.findLink(QStringLiteral("L"), first), second);
    QCOMPARE(root.findLink(QStringLiteral("L"), second), first);
    QVERIFY(!root.findLink(QStringLiteral("l")));

    auto *a = new DeviceObject(first);
    a->name = QStringLiteral("D");
    auto *b = new DeviceObject(first);
    b->name = QStringLiteral("D");
    // A data item under a device must not show up in the link's device list checked next.
    new DeviceData(a);
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    QCOMPARE(first->devices(), (QList<DeviceObject *>{ a, b }));
    QCOMPARE(first->findDevice(QStringLiteral("D")), a);
    QCOMPARE(first->findDevice(QStringLiteral("D"), a), b);
    // The search stays within one link: the second link has no devices, although the first holds
    // two named D.
    QVERIFY(!second->findDevice(QStringLiteral("D")));
}

void TestDeviceModel::writesTheDeviceFile()
{
    QTemporaryDir dir;
    DeviceSerialize root;
    buildGoldenModel(root);
    const QString path = dir.filePath(QStringLiteral("device.xml"));
    QVERIFY2(root.save(path), qPrintable(root.errorText()));
    QCOMPARE(QString::fromUtf8(readText(path)), QString::fromUtf8(kGolden));
}

void TestDeviceModel::readsTheDeviceFileBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.xml"));
    QVERIFY(writeText(path, kGolden));

    DeviceSerialize built;
    buildGoldenModel(built);
    // Not const, because replaceInStrings() edits the list in place. The built K1 device has an
    // empty last field, while the loaded one must end in 3, so that single line is adjusted before
    // comparing.
    QStringList expected = describe(built);
    // The configuration code of a "kembra" device is derived when read.
    expected.replaceInStrings(QStringLiteral("product_cfg_type=3=x|||1|"),
                              QStringLiteral("product_cfg_type=3=x|||1|3"));

    DeviceSerialize read;
    QVERIFY2(read.load(path), qPrintable(read.errorText()));
    QCOMPARE(describe(read), expected);

    // Saving the loaded tree must restore the original bytes. This also shows that the derived
    // configuration code is not written out as an attribute.
    const QString again = dir.filePath(QStringLiteral("again.xml"));
    QVERIFY(read.save(again));
    QCOMPARE(readText(again), QByteArray(kGolden));
}

// A root without links is a valid project: it saves as a single self-closed element, and loading
// that succeeds with an empty list instead of reporting an error.
void TestDeviceModel::emptyProjectFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.xml"));
    DeviceSerialize root;
    QVERIFY(root.save(path));
    QCOMPARE(readText(path), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<devices/>"));
    DeviceSerialize read;
    QVERIFY(read.load(path));
    QVERIFY(read.links().isEmpty());
}

void TestDeviceModel::tolerantReading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");

    // Left open on purpose; each row that uses it adds the content and the closing tag.
    const QByteArray link = "<link name=\"L\" driver=\"none\">";
    // Below a link, element names match in any case. The closing tags still repeat the case of
    // their opening tags, as XML requires.
    QTest::newRow("element names in capitals below a link")
            << QByteArray("<devices>" + link + "<Device name=\"D\"><DATA type=\"DT\" address=\"1\" "
                          "dataname=\"db.a\"/></Device></link></devices>")
            << QStringList{ "link|none|L|500|||1|master||500||", "  device|D||||||||1|",
                            "    data|DT|1|db.a||0|read|1" };
    // COM9 is not accepted, so the port stays COM1, while 4800 is a known baud rate and is taken.
    // The enable flag is the exception to keeping defaults: "yes" gives 0 although a new link is
    // enabled, and "2" gives 1. The unknown attribute is ignored.
    QTest::newRow("unknown values keep their defaults")
            << QByteArray("<devices><link name=\"L\" redundtype=\"Master\" enable=\"yes\" driver=\"serial\" "
                          "devname=\"COM9\" baudrate=\"4800\" other=\"x\"><device name=\"D\" enable=\"2\">"
                          "<data type=\"X\" mode=\"Read\" enable=\"0\"/></device></link></devices>")
            << QStringList{ "link|serial|L|500|||0|master||500||COM1,4800,8,1,0", "  device|D||||||||1|",
                            "    data|X||||0|read|0" };
    // The code is derived only when both the driver "kembra" and the key "product_cfg_type" match
    // exactly. Device A gets 7; B fails on the driver's capital and C on the key's, so their last
    // field stays empty.
    QTest::newRow("configuration code of a kembra device")
            << QByteArray("<devices>" + link + "<device name=\"A\" driver=\"kembra\" params=\"product_cfg_type=7\"/>"
                          "<device name=\"B\" driver=\"Kembra\" params=\"product_cfg_type=7\"/>"
                          "<device name=\"C\" driver=\"kembra\" params=\"Product_cfg_type=7\"/></link></devices>")
            << QStringList{ "link|none|L|500|||1|master||500||", "  device|A||kembra|||product_cfg_type=7|||1|7",
                            "  device|B||Kembra|||product_cfg_type=7|||1|",
                            "  device|C||kembra|||Product_cfg_type=7|||1|" };
    // The nested device X must not become a device, and reading must resume after the closing tag
    // so that item B is still found.
    QTest::newRow("content inside a data element is passed over whole")
            << QByteArray("<devices>" + link + "<device name=\"D\"><data type=\"A\">text<device name=\"X\"/></data>"
                          "<data type=\"B\"/></device></link></devices>")
            << QStringList{ "link|none|L|500|||1|master||500||", "  device|D||||||||1|", "    data|A||||0|read|1",
                            "    data|B||||0|read|1" };
}

void TestDeviceModel::tolerantReading()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.xml"));
    QVERIFY(writeText(path, content));
    DeviceSerialize root;
    QVERIFY2(root.load(path), qPrintable(root.errorText()));
    QCOMPARE(describe(root), expected);
}

void TestDeviceModel::readingErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("linksRead");

    QTest::newRow("wrong root") << QByteArray("<?xml version=\"1.0\"?>\n<Devices/>") << "Unexpected element <Devices>"
                                << 0;
    QTest::newRow("capitalised link") << QByteArray("<devices>\n<Link name=\"L\" driver=\"none\"/></devices>")
                                      << "Unexpected element <Link>" << 0;
    // Link A stays, but B is refused before it is added, hence 1.
    QTest::newRow("kind keyword in capitals")
            << QByteArray("<devices><link name=\"A\" driver=\"none\"/>\n<link name=\"B\" driver=\"Serial\"/></devices>")
            << "Unexpected attribute <driver>" << 1;
    QTest::newRow("link without kind")
            << QByteArray("<devices>\n<link name=\"B\"><device name=\"D\"/></link></devices>")
            << "Missing attribute <driver>" << 0;
    // The link exists before its children are read, so it counts. Element names below a link are
    // reported in lower case, unlike <Link> and <Devices> above.
    QTest::newRow("unknown element in a link")
            << QByteArray("<devices><link name=\"L\" driver=\"none\">\n<Station/></link></devices>")
            << "Unexpected element <station>" << 1;
    QTest::newRow("unknown element in a device")
            << QByteArray("<devices><link name=\"L\" driver=\"none\"><device name=\"D\">\n<Item/></device></link>"
                          "</devices>")
            << "Unexpected element <item>" << 1;
    // The empty reason leaves the wording of the syntax error open; the position and the remaining
    // link are still checked.
    QTest::newRow("malformed") << QByteArray("<devices><link name=\"L\" driver=\"none\">\n<device name=\"D\">")
                               << "" << 1;
}

void TestDeviceModel::readingErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    QFETCH(int, linksRead);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("device.xml"));
    QVERIFY(writeText(path, content));
    DeviceSerialize root;
    QVERIFY(!root.load(path));
    // The path is escaped because it can contain characters with a meaning in a pattern, such as
    // the dot in device.xml. The column may be any number, and the first capture holds the reason.
    const QRegularExpression pattern(
            QStringLiteral("^An error has occurred while reading the xml file %1 at line 2, column \\d+: (.+)$")
                    .arg(QRegularExpression::escape(path)));
    const QRegularExpressionMatch match = pattern.match(root.errorText());
    QVERIFY2(match.hasMatch(), qPrintable(root.errorText()));
    if (!reason.isEmpty())
        QCOMPARE(match.captured(1), reason);
    QCOMPARE(root.links().size(), linksRead);
}

void TestDeviceModel::unwritableFile()
{
    QTemporaryDir dir;
    // The folder "nowhere" is never created, so both opening and writing fail on the same path.
    const QString missing = dir.filePath(QStringLiteral("nowhere/device.xml"));
    DeviceSerialize root;
    QVERIFY(!root.load(missing));
    QCOMPARE(root.errorText(), QStringLiteral("Can't open file: %1: No such file or directory").arg(missing));
    // The root remains usable after a failed load. The failed save must then replace the earlier
    // error text with its own, and must not create the file.
    addLink(root, "none", QStringLiteral("L"));
    QVERIFY(!root.save(missing));
    QCOMPARE(root.errorText(), QStringLiteral("Can't write file: %1: No such file or directory").arg(missing));
    QVERIFY(!QFile::exists(missing));
}

// Generates main(), which sets up the application object and runs the test class. The .moc include
// after it is needed because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestDeviceModel)
#include "tst_devicemodel.moc"
