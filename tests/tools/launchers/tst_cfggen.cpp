// The configuration generator behind cfggen: a project's "device.xml",
// "hmiwindow.xml" and screens become "device.bin" and "widgetfile.bin",
// read back here through the module collector's own readers; input that
// does not read, that is no regular file or is too large, a name that the
// project path rule refuses, or a property that the widget's class does
// not take under its type word refuses the run and leaves both files that
// were there, also when the disk is full, memory runs out or the second
// file cannot be put in place.
#include "../../widgets/support/undeclaredreads.h"
#include "allocfail.h"
#include "diskfull.h"
#include "launchers.h"
#include "modcollect.h"
#include "pathcases.h"
#include "projectxml.h"
#include "zqrun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace projectxml;

Q_DECLARE_METATYPE(projectxml::Property)

namespace {

QString program()
{
    return qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/cfggen");
}

struct Run {
    int exitCode = -1;
    QString errors;
};

Run runGenerator(const QStringList &arguments)
{
    QProcess p;
    p.start(program(), arguments);
    Run run;
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit) {
        run.exitCode = p.exitCode();
        run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    }
    return run;
}

// Every link type; disabled devices and bindings; a slave link after its
// master; variable references with and without a database.
const char kDevices[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<devices>
    <link name="COM1" period="200" status_var="sys.com1" control_var="" enable="1" redundtype="master" masterlink="" timeout="300" params="p=1" driver="serial" devname="COM2" baudrate="19200" data_bits="7" parity="2" stop_bits="2">
        <device name="PLC1" address="01" driver="cnet" manufacturer="LG" product="Cnet" params="x=1" status_var="plant.st" control_var="plant.ctl" enable="1">
            <data type="M" address="10" dataname="plant.a" status_var="" group="3" mode="write" enable="1"/>
            <data type="D" address="20" dataname="plant.b" status_var="plant.bst" group="0" mode="hmiwrite" enable="0"/>
            <data type="" address="30" dataname="plant.c" status_var="" group="70000" mode="hmireadwrite" enable="1"/>
        </device>
        <device name="OFF" address="02" driver="mewtocol" manufacturer="" product="" params="" status_var="" control_var="" enable="0">
            <data type="R" address="1" dataname="plant.d" status_var="" group="0" mode="read" enable="1"/>
        </device>
    </link>
    <link name="NET1" period="500" status_var="" control_var="nolink" enable="1" redundtype="master" masterlink="" timeout="1000" params="" driver="tcpclient" server_ip="192.168.1.5" server_port="502">
        <device name="PLC3" address="1" driver="vorda" manufacturer="Modbus" product="Modbus TCP" params="" status_var="" control_var="" enable="1">
            <data type="MW" address="1" dataname="plant.level" status_var="" group="0" mode="read" enable="1"/>
        </device>
    </link>
    <link name="SRV" period="100" status_var="" control_var="" enable="1" redundtype="slave" masterlink="NET1" timeout="100" params="" driver="tcpserver" server_port="8000"/>
    <link name="ANY" period="500" status_var="" control_var="" enable="1" redundtype="master" masterlink="ANY" timeout="500" params="" driver="none">
        <device name="D4" address="" driver="" manufacturer="" product="" params="" status_var="" control_var="" enable="1"/>
    </link>
    <link name="KB" period="500" status_var="" control_var="" enable="0" redundtype="master" masterlink="" timeout="500" params="" driver="kembra">
        <device name="KB1" address="5" driver="kembra" manufacturer="" product="" params="product_cfg_type=3" status_var="" control_var="" enable="1"/>
    </link>
</devices>)";

// What the collector's reader gives, in file order (the reader holds its
// lists newest first).
QStringList deviceLines(const modcollect::DeviceFile &file)
{
    QStringList lines;
    const auto &links = file.links;
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        const QString partner = link->partner >= 0 ? QString::fromStdString(links[size_t(link->partner)].name)
                                                   : QStringLiteral("-");
        lines << QStringLiteral("link %1 %2 period=%3 timeout=%4 enable=%5 master=%6(%7) params=%8")
                         .arg(QString::fromStdString(link->name), QString::fromStdString(link->type))
                         .arg(link->numbers[0])
                         .arg(link->numbers[1])
                         .arg(link->flag)
                         .arg(QString::fromStdString(link->partnerName), partner, QString::fromStdString(link->other));
        for (auto device = link->devices.rbegin(); device != link->devices.rend(); ++device) {
            lines << QStringLiteral("  device %1 driver=%2 address=%3 manufacturer=%4 product=%5 params=%6")
                             .arg(QString::fromStdString(device->name), QString::fromStdString(device->driver),
                                  QString::fromStdString(device->texts[0]), QString::fromStdString(device->texts[1]),
                                  QString::fromStdString(device->texts[2]), QString::fromStdString(device->texts[3]));
            for (auto v = device->variables.rbegin(); v != device->variables.rend(); ++v)
                lines << QStringLiteral("    data %1 address=%2 mode=%3 group=%4")
                                 .arg(QString::fromStdString(v->name), QString::fromStdString(v->text))
                                 .arg(v->flag)
                                 .arg(v->number);
        }
    }
    return lines;
}

QStringList windowLines(const std::vector<modcollect::Window> &windows)
{
    QStringList lines;
    for (const modcollect::Window &w : windows) {
        lines << QStringLiteral("window %1 caption=%2 startup=%3 background=%4 enable=%5 size=%6x%7")
                         .arg(QString::fromStdString(w.name), QString::fromStdString(w.text))
                         .arg(w.value1)
                         .arg(w.value2, 0, 16)
                         .arg(w.flag)
                         .arg(w.values[0])
                         .arg(w.values[1]);
        for (const modcollect::Widget &widget : w.widgets) {
            lines << QStringLiteral("  widget %1 %2")
                             .arg(QString::fromStdString(widget.name), QString::fromStdString(widget.className));
            for (const modcollect::Property &p : widget.properties)
                lines << QStringLiteral("    %1 %2 %3")
                                 .arg(QString::fromStdString(p.name))
                                 .arg(p.type)
                                 .arg(QString::fromLatin1(QByteArray::fromStdString(p.value).toHex()));
            for (const std::string &name : widget.list1)
                lines << QStringLiteral("    dynamic %1").arg(QString::fromStdString(name));
            for (const std::string &text : widget.list2)
                lines << QStringLiteral("    event text %1").arg(QString::fromStdString(text));
        }
    }
    return lines;
}

// Texts of the files' binary form, to find stored fields the reader skips.
QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xff);
    return out;
}

QByteArray text(const QByteArray &t)
{
    return littleEndian(quint32(t.size() + 1), 4) + t + '\0';
}

// A class that no table of the runtime core holds: its properties are
// written as they stand, under every type word.
const char kUnheldClass[] = "gadget";

// A project with one screen holding one widget of the given properties.
void writeOneWidgetProject(const QString &dir, const QList<Property> &properties,
                           const QByteArray &className = kUnheldClass)
{
    writeFile(dir + QStringLiteral("/hmiwindow.xml"), screenList({ { "main", "Main", "main.xml", true, true } }));
    writeFile(dir + QStringLiteral("/main.xml"), screenFile({ { "w", className, properties, {}, {} } }));
}

// A project of one link and one screen, with the files of an earlier run.
bool writeSmallProject(const QString &dir)
{
    writeOneWidgetProject(dir, geometry(0, 0, 10, 10));
    return writeFile(dir + QStringLiteral("/device.xml"),
                     deviceFile({ linkElement("L", "driver=\"none\"", { deviceElement("D", "cnet") }) }))
        && writeFile(dir + QStringLiteral("/device.bin"), "earlier devices")
        && writeFile(dir + QStringLiteral("/widgetfile.bin"), "earlier widgets");
}

// The generator run in this process, with what it said on the standard
// error stream.
Run runHere(const QString &dir)
{
    char *buffer = nullptr;
    size_t length = 0;
    std::FILE *said = open_memstream(&buffer, &length);
    if (!said)
        return {};
    QByteArray a0("cfggen"), a1 = QFile::encodeName(dir);
    char *argv[] = { a0.data(), a1.data(), nullptr };
    std::FILE *saved = stderr;
    stderr = said;
    const int result = cfggen_main(2, argv);
    stderr = saved;
    std::fclose(said);
    Run run { result, QString::fromLocal8Bit(buffer, qsizetype(length)) };
    std::free(buffer);
    return run;
}

// Files of the project folder, hidden ones included.
QStringList entriesOf(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

class TestCfggen : public QObject
{
    Q_OBJECT

private slots:
    void init() { zq_reset(); }

    void devicesReadBackThroughTheCollector()
    {
        QTemporaryDir project;
        QVERIFY(writeFile(project.filePath(QStringLiteral("device.xml")), kDevices));
        const Run run = runGenerator({ project.path() });
        QVERIFY2(run.exitCode == 1 && run.errors.isEmpty(), qPrintable(run.errors));

        modcollect::DeviceFile file;
        QVERIFY(modcollect::readDeviceFile(project.filePath(QStringLiteral("device.bin")).toStdString(), file));
        QCOMPARE(file.version, 14);
        // Disabled devices and bindings are left out; a master link is named
        // for a slave link only; the one of SRV is the link read before it.
        QCOMPARE(deviceLines(file),
                 (QStringList {
                         "link COM1 serial period=200 timeout=300 enable=1 master=(-) params=p=1",
                         "  device PLC1 driver=cnet address=01 manufacturer=LG product=Cnet params=x=1",
                         "    data plant.a address=10 mode=1 group=3",
                         "    data plant.c address=30 mode=2 group=70000",
                         "link NET1 tcpclient period=500 timeout=1000 enable=1 master=(-) params=",
                         "  device PLC3 driver=vorda address=1 manufacturer=Modbus product=Modbus TCP params=",
                         "    data plant.level address=1 mode=0 group=0",
                         "link SRV tcpserver period=100 timeout=100 enable=1 master=NET1(NET1) params=",
                         "link ANY none period=500 timeout=500 enable=1 master=(-) params=",
                         "  device D4 driver= address= manufacturer= product= params=",
                         "link KB kembra period=500 timeout=500 enable=0 master=(-) params=",
                         "  device KB1 driver=kembra address=5 manufacturer= product= params=product_cfg_type=3",
                 }));

        // What the reader skips: each link type's settings, and the
        // variable references (name, then its database).
        const QByteArray bytes = readFile(project.filePath(QStringLiteral("device.bin")));
        QVERIFY(bytes.contains(text("serial") + text("COM2") + littleEndian(19200, 4) + "\x07\x02\x02"));
        QVERIFY(bytes.contains(text("tcpclient") + text("192.168.1.5") + littleEndian(502, 2) + text("PLC3")));
        QVERIFY(bytes.contains(text("tcpserver") + littleEndian(8000, 2) + littleEndian(0xffffffff, 4)));
        QVERIFY(bytes.contains(text("none") + text("D4")));
        QVERIFY(bytes.contains(text("kembra") + text("KB1")));
        QVERIFY(bytes.contains(text("COM1") + littleEndian(200, 4) + littleEndian(300, 4) + text("sys.com1")
                               + text("sys") + text("") + "\x01"));
        QVERIFY(bytes.contains(text("plant.st") + text("plant") + text("plant.ctl") + text("plant") + text("cnet")));
        QVERIFY(bytes.contains(text("") + text("nolink") + text("") + "\x01"));
        QVERIFY(bytes.contains(text("plant.a") + text("10") + text("M") + text("write") + text("") + "\x01"
                               + littleEndian(3, 4)));
    }

    void screensReadBackThroughTheCollector()
    {
        QTemporaryDir project;
        const QList<Property> lamp = geometry(10, 20, 100, 40)
                << Property { "text", "string", "Pump", "8" } << Property { "visible", "uchar", "1", {} };
        QVERIFY(writeFile(project.filePath(QStringLiteral("hmiwindow.xml")),
                          screenList({ { "main", "Main screen", "main.xml", true, true },
                                       { "second", "Second", "screens/second.xml", false, false } })));
        QVERIFY(writeFile(project.filePath(QStringLiteral("main.xml")),
                          screenFile({ { "lamp", "text", lamp, { "bkcolor" }, { { "click", "set(a, 1);" } } },
                                       { "meter", "circleMeter", geometry(200, 20, 150, 150), {}, {} } },
                                     800, 480, "255")));
        QVERIFY(writeFile(project.filePath(QStringLiteral("screens/second.xml")),
                          screenFile({ { "s1", "Switch1", {}, {}, {} } }, 400, 300)));
        const Run run = runGenerator({ project.path() });
        QVERIFY2(run.exitCode == 1 && run.errors.isEmpty(), qPrintable(run.errors));

        std::vector<modcollect::Window> windows;
        int version = -1;
        QVERIFY(modcollect::readWidgetFile(project.filePath(QStringLiteral("widgetfile.bin")).toStdString(), windows,
                                           &version));
        QCOMPARE(version, 4);
        QCOMPARE(windowLines(windows),
                 (QStringList {
                         "window main caption=Main screen startup=1 background=ff enable=1 size=800x480",
                         "  widget lamp text",
                         "    left 4 0a00",
                         "    top 4 1400",
                         "    right 4 6d00",
                         "    bottom 4 3b00",
                         "    text 11 50756d7000000000",
                         "    visible 3 01",
                         "    dynamic bkcolor",
                         "    event text click",
                         "    event text set(a, 1);",
                         "  widget meter circleMeter",
                         "    left 4 c800",
                         "    top 4 1400",
                         "    right 4 5d01",
                         "    bottom 4 a900",
                         "  widget window window",
                         "    left 4 0000",
                         "    top 4 0000",
                         "    right 4 1f03",
                         "    bottom 4 df01",
                         "    style 7 00000000",
                         "    bkcolor 7 ff000000",
                         "window second caption=Second startup=0 background=ffffff enable=0 size=400x300",
                         "  widget s1 Switch1",
                         "  widget window window",
                         "    left 4 0000",
                         "    top 4 0000",
                         "    right 4 8f01",
                         "    bottom 4 2b01",
                         "    style 7 00000000",
                         "    bkcolor 7 ffffff00",
                 }));
        // A second run writes the same files again.
        const QByteArray first = readFile(project.filePath(QStringLiteral("widgetfile.bin")));
        QCOMPARE(runGenerator({ project.path() }).exitCode, 1);
        QCOMPARE(readFile(project.filePath(QStringLiteral("widgetfile.bin"))), first);
    }

    void propertyValues_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("length");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("bytes"); // hexadecimal

        QTest::newRow("bit") << QByteArray("bit") << QByteArray("1") << QByteArray() << 1 << QByteArray("01");
        QTest::newRow("char") << QByteArray("char") << QByteArray("-5") << QByteArray() << 2 << QByteArray("fb");
        QTest::newRow("uchar") << QByteArray("uchar") << QByteArray("255") << QByteArray() << 3 << QByteArray("ff");
        QTest::newRow("short") << QByteArray("short") << QByteArray("-2") << QByteArray() << 4 << QByteArray("feff");
        QTest::newRow("ushort") << QByteArray("ushort") << QByteArray("65535") << QByteArray() << 5
                                << QByteArray("ffff");
        QTest::newRow("long") << QByteArray("long") << QByteArray("-70000") << QByteArray() << 6
                              << QByteArray("90eefeff");
        QTest::newRow("ulong, a colour") << QByteArray("ulong") << QByteArray("4294967295") << QByteArray() << 7
                                         << QByteArray("ffffffff");
        QTest::newRow("float") << QByteArray("float") << QByteArray("1.5") << QByteArray() << 9
                               << QByteArray("0000c03f");
        QTest::newRow("double") << QByteArray("double") << QByteArray("-2.25") << QByteArray() << 10
                                << QByteArray("00000000000002c0");
        QTest::newRow("string padded to its length") << QByteArray("string") << QByteArray("Pump") << QByteArray("8")
                                                     << 11 << QByteArray("50756d7000000000");
        QTest::newRow("string without a length") << QByteArray("string") << QByteArray("Pump") << QByteArray() << 11
                                                 << QByteArray("50756d7000");
        QTest::newRow("string longer than its length kept whole")
                << QByteArray("string") << QByteArray("Pumps") << QByteArray("3") << 11 << QByteArray("50756d707300");
        QTest::newRow("empty string") << QByteArray("string") << QByteArray() << QByteArray("1") << 11
                                      << QByteArray("00");
        QTest::newRow("font") << QByteArray("font") << QByteArray("Sans,10") << QByteArray() << 15
                              << QByteArray("53616e732c313000");
        QTest::newRow("array") << QByteArray("array") << QByteArray() << QByteArray() << 12 << QByteArray();
    }

    void propertyValues()
    {
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, length);
        QFETCH(int, code);
        QFETCH(QByteArray, bytes);
        QTemporaryDir project;
        writeOneWidgetProject(project.path(), { { "p", type, value, length } });
        const Run run = runGenerator({ project.path() });
        QVERIFY2(run.exitCode == 1, qPrintable(run.errors));
        std::vector<modcollect::Window> windows;
        QVERIFY(modcollect::readWidgetFile(project.filePath(QStringLiteral("widgetfile.bin")).toStdString(), windows));
        QCOMPARE(windows.size(), size_t(1));
        const modcollect::Property &p = windows[0].widgets.at(0).properties.at(0);
        QCOMPARE(p.name, std::string("p"));
        QCOMPARE(int(p.type), code);
        QCOMPARE(QByteArray::fromStdString(p.value).toHex(), bytes);
    }

    // A project without the XML files has no links and no screens.
    void absentFilesGiveEmptyConfigurations()
    {
        QTemporaryDir project;
        QCOMPARE(runGenerator({ project.path() }).exitCode, 1);
        QCOMPARE(readFile(project.filePath(QStringLiteral("device.bin"))), QByteArray("IODevice 1.4\0\0\0\0", 16));
        QCOMPARE(readFile(project.filePath(QStringLiteral("widgetfile.bin"))),
                 QByteArray("WIDGET 1.04\0\0\0\0\0" "\0\0\0\0", 20));
    }

    void refusedInput_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");

        const auto link = [](const QByteArray &attributes) {
            return deviceFile({ linkElement("L", attributes, { deviceElement("D", "cnet") }) });
        };
        const auto data = [](const QByteArray &attributes) {
            return deviceFile({ linkElement("L", "driver=\"none\"", { deviceElement("D", "cnet", { attributes }) }) });
        };
        const auto property = [](const QByteArray &type, const QByteArray &value, const QByteArray &length = {}) {
            return screenFile({ { "w", kUnheldClass, { { "p", type, value, length } }, {}, {} } });
        };
        QTest::newRow("malformed device file") << "device.xml" << QByteArray("<devices>\n<link name=\"a\"")
                                               << "device.xml line 2: ";
        QTest::newRow("another root") << "device.xml" << QByteArray("<links/>")
                                      << "device.xml: the root element is <links>, not <devices>";
        QTest::newRow("link type in other letters") << "device.xml" << link("driver=\"Serial\"")
                                                    << "the link type \"Serial\" is none of";
        QTest::newRow("link without a type") << "device.xml" << link("period=\"5\"")
                                             << "the link L has no link type";
        QTest::newRow("period not a number") << "device.xml" << link("driver=\"none\" period=\"fast\"")
                                             << "the link L: the period \"fast\" is not a whole number";
        QTest::newRow("port out of range") << "device.xml" << link("driver=\"tcpserver\" server_port=\"70000\"")
                                           << "the server port 70000 is out of range (0 to 65535)";
        QTest::newRow("client without a port") << "device.xml"
                                               << link("driver=\"tcpclient\" server_ip=\"10.0.0.1\"")
                                               << "the server port \"\" is not a whole number";
        QTest::newRow("baud rate not a number") << "device.xml" << link("driver=\"serial\" baudrate=\"9600bd\"")
                                                << "the baud rate \"9600bd\" is not a whole number";
        QTest::newRow("unknown access mode") << "device.xml" << data("dataname=\"a.b\" mode=\"poll\"")
                                             << "the access mode \"poll\" is none of";
        QTest::newRow("group not a number") << "device.xml" << data("dataname=\"a.b\" group=\"x\"")
                                            << "the group \"x\" is not a whole number";
        QTest::newRow("unexpected element in a link")
                << "device.xml"
                << deviceFile({ "    <link name=\"L\" driver=\"none\">\n        <dev/>\n    </link>\n" })
                << "device.xml line 4: unexpected element <dev> in a link";
        QTest::newRow("device file that is a folder") << "device.xml/inner" << QByteArray("x")
                                                      << "device.xml is a folder, not a file";
        QTest::newRow("screen list of another root") << "hmiwindow.xml" << QByteArray("<screens/>")
                                                     << "hmiwindow.xml: the root element is <screens>, not <hmiwindow>";
        QTest::newRow("screen without a file")
                << "hmiwindow.xml" << screenList({ { "none", "", "", false, true } })
                << "hmiwindow.xml line 3: the screen none names no screen file";
        QTest::newRow("malformed screen") << "main.xml" << QByteArray("<hmiwidget>\n<widget name=\"a\">")
                                          << "main.xml line 2: ";
        QTest::newRow("screen of another root") << "main.xml" << QByteArray("<ui/>")
                                                << "main.xml: the root element is <ui>, not <hmiwidget>";
        QTest::newRow("unknown property type") << "main.xml" << property("color", "1")
                                               << "the property p of the widget w has the type \"color\"";
        QTest::newRow("short out of range") << "main.xml" << property("short", "70000")
                                            << "the property p of the widget w 70000 is out of range";
        QTest::newRow("uchar below its range") << "main.xml" << property("uchar", "-129")
                                               << "the property p of the widget w -129 is out of range";
        QTest::newRow("whole number in hexadecimal") << "main.xml" << property("ulong", "0xff")
                                                     << "the property p of the widget w \"0xff\" is not a whole number";
        QTest::newRow("float with a comma") << "main.xml" << property("float", "1,5")
                                            << "the property p of the widget w: \"1,5\" is not a number";
        QTest::newRow("empty double") << "main.xml" << property("double", "")
                                      << "the property p of the widget w: \"\" is not a number";
        QTest::newRow("string length not a number") << "main.xml" << property("string", "a", "many")
                                                    << "the length \"many\" is not a whole number";
        QTest::newRow("unexpected element in a widget")
                << "main.xml" << QByteArray("<hmiwidget>\n <widget name=\"w\" class=\"x\">\n  <layout/>\n </widget>\n</hmiwidget>\n")
                << "main.xml line 3: unexpected element <layout> in the widget w";
    }

    // Every property a routine reads although its class does not declare
    // it, under every type word narrower than the routine reads: the run
    // is refused, naming the screen file, the widget and the property, and
    // the earlier files stay.
    void undeclaredReadsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("length");
        for (const undeclaredreads::Read &read : undeclaredreads::all()) {
            for (const undeclaredreads::Narrow &narrow : undeclaredreads::narrowerTypes())
                QTest::addRow("%s %s %s", read.className.constData(), read.name.constData(), narrow.type)
                        << read.className << read.name << QByteArray(narrow.type) << QByteArray(narrow.value)
                        << QByteArray(narrow.length);
        }
    }

    void undeclaredReadsAreRefused()
    {
        QFETCH(QByteArray, className);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, length);
        QTemporaryDir project;
        const QString dir = project.path();
        writeOneWidgetProject(dir, geometry(0, 0, 40, 20) << Property { name, type, value, length }, className);
        QVERIFY(writeFile(dir + QStringLiteral("/device.bin"), "earlier devices"));
        QVERIFY(writeFile(dir + QStringLiteral("/widgetfile.bin"), "earlier widgets"));
        QCOMPARE(zq_element_verdict(className.constData(), name.constData(), type.constData(), nullptr),
                 int(ZQ_ELEMENT_UNDECLARED));
        const Run run = runHere(dir);
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QCOMPARE(run.errors, QStringLiteral("cfggen: main.xml line 9: the property %1 of the widget w (class %2): the "
                                            "class has no such property (the designer leaves it out when it saves "
                                            "the screen)\n")
                                     .arg(QString::fromLatin1(name), QString::fromLatin1(className)));
        QCOMPARE(readFile(dir + QStringLiteral("/device.bin")), QByteArray("earlier devices"));
        QCOMPARE(readFile(dir + QStringLiteral("/widgetfile.bin")), QByteArray("earlier widgets"));
        QCOMPARE(entriesOf(dir), (QStringList { "device.bin", "hmiwindow.xml", "main.xml", "widgetfile.bin" }));
    }

    // What a class takes is what the screen check passes: its declared
    // properties under their own type words only, the elements its widget
    // writes in a form of its own, and the properties declared without a
    // type word under any; an empty reason: the property is written.
    void propertiesTheClassTakes_data()
    {
        QTest::addColumn<QByteArray>("className");
        QTest::addColumn<Property>("property");
        QTest::addColumn<QString>("reason");
        const auto row = [](const char *tag, const char *className, const Property &p, const char *reason = "") {
            QTest::newRow(tag) << QByteArray(className) << p << QString::fromLatin1(reason);
        };
        row("declared", "Switch2", { "shadowwidth", "ulong", "3", {} });
        row("declared by this switch", "Switch1", { "btnshadowwidth", "ulong", "3", {} });
        row("declared, narrower", "Switch2", { "shadowwidth", "uchar", "3", {} },
            "the property shadowwidth of the widget w (class Switch2) is stored as \"uchar\", the class declares "
            "\"ulong\"");
        row("declared, wider", "Switch2", { "direction", "double", "1", {} },
            "the property direction of the widget w (class Switch2) is stored as \"double\", the class declares "
            "\"ulong\"");
        row("declared, without a type word", "text", { "fontsize", "", "12", {} },
            "the property fontsize of the widget w (class text) is stored without a type word, the class declares "
            "\"ulong\"");
        row("declared text as a number", "text", { "text", "ulong", "7", {} },
            "the property text of the widget w (class text) is stored as \"ulong\", the class declares \"string\"");
        row("undeclared at the width read", "Switch2", { "btnshadowwidth", "ulong", "3", {} },
            "the property btnshadowwidth of the widget w (class Switch2): the class has no such property");
        row("a class only a panel module has", "CircleCurve", { "count", "ulong", "8", {} });
        row("undeclared of that class", "CircleCurve", { "counts", "ulong", "8", {} },
            "the property counts of the widget w (class CircleCurve): the class has no such property");
        row("the bitmap text's own font element", "bmptext", { "pointsize3", "long", "12", {} });
        row("the bitmap text's own bitmap", "bmptext", { "bitmap", "string", "00512C", "7" });
        row("its own element, narrower", "bmptext", { "fontweight", "uchar", "1", {} },
            "the property fontweight of the widget w (class bmptext) is stored as \"uchar\", the class declares "
            "\"long\"");
        row("the multi-line text's colour", "MultilineText", { "color", "ulong", "255", {} });
        row("a property declared without a type word", "Switch2", { "width", "uchar", "40", {} });
        row("an event as a property", "button", { "click", "string", "a = 1;", {} });
        row("a class no table holds", kUnheldClass, { "anything", "bit", "1", {} });
    }

    void propertiesTheClassTakes()
    {
        QFETCH(QByteArray, className);
        QFETCH(Property, property);
        QFETCH(QString, reason);
        QTemporaryDir project;
        const QString dir = project.path();
        writeOneWidgetProject(dir, geometry(0, 0, 40, 20) << property, className);
        QVERIFY(writeFile(dir + QStringLiteral("/widgetfile.bin"), "earlier widgets"));
        const Run run = runHere(dir);
        if (!reason.isEmpty()) {
            QCOMPARE(run.exitCode, CFGGEN_FAILED);
            QVERIFY2(run.errors.startsWith(QStringLiteral("cfggen: main.xml line 9: ") + reason), qPrintable(run.errors));
            QCOMPARE(readFile(dir + QStringLiteral("/widgetfile.bin")), QByteArray("earlier widgets"));
            QVERIFY(!QFile::exists(dir + QStringLiteral("/device.bin")));
            return;
        }
        QVERIFY2(run.exitCode == 1 && run.errors.isEmpty(), qPrintable(run.errors));
        std::vector<modcollect::Window> windows;
        QVERIFY(modcollect::readWidgetFile(project.filePath(QStringLiteral("widgetfile.bin")).toStdString(), windows));
        const std::vector<modcollect::Property> &written = windows.at(0).widgets.at(0).properties;
        QCOMPARE(written.size(), size_t(5));
        QCOMPARE(QByteArray::fromStdString(written[4].name), property.name);
    }

    // A project file that is no regular file is refused at once with its
    // name, also a FIFO that nothing writes to; a device lies outside the
    // project.
    void inputsThatAreNoFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind"); // fifo, socket, device (a link to one)
        QTest::addColumn<QString>("reason");
        for (const char *file : { "device.xml", "hmiwindow.xml", "main.xml" }) {
            const QString name = QString::fromLatin1(file);
            // A screen is named with the screen that lists it.
            const QString screen = name == QLatin1String("main.xml") ? QStringLiteral("hmiwindow.xml line 3: the screen main: ")
                                                                     : QString();
            QTest::addRow("%s a FIFO", file) << name << "fifo" << screen + name + " is a FIFO, not a regular file";
            QTest::addRow("%s a socket", file) << name << "socket" << screen + name + " is a socket, not a regular file";
            QTest::addRow("%s a link to a device", file)
                    << name << "device"
                    << screen + name + " is a link that leads outside the project, to /dev/zero";
        }
    }

    void inputsThatAreNoFiles()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir project;
        const QString dir = project.path();
        QVERIFY(writeSmallProject(dir));
        const QString path = dir + QLatin1Char('/') + file;
        QVERIFY(QFile::remove(path));
        const QByteArray native = QFile::encodeName(path);
        int socketFd = -1;
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == QLatin1String("socket")) {
            socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            QVERIFY(size_t(native.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
            QCOMPARE(::bind(socketFd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        } else {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        }
        // Run as its own program: a run that waits on the FIFO is ended
        // when the test gives up on it.
        QElapsedTimer clock;
        clock.start();
        const Run run = runGenerator({ dir });
        if (socketFd >= 0)
            ::close(socketFd);
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QVERIFY2(clock.elapsed() < 30000, "the run waited on its input");
        QCOMPARE(run.errors.trimmed(), QStringLiteral("cfggen: ") + reason);
        QCOMPARE(readFile(dir + QStringLiteral("/device.bin")), QByteArray("earlier devices"));
        QCOMPARE(readFile(dir + QStringLiteral("/widgetfile.bin")), QByteArray("earlier widgets"));
    }

    // A project file larger than a configuration file may hold is refused
    // before it is read (the files here hold nothing on the disk).
    void inputsTooLarge_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *file : { "device.xml", "hmiwindow.xml", "main.xml" })
            QTest::newRow(file) << QString::fromLatin1(file);
    }

    void inputsTooLarge()
    {
        QFETCH(QString, file);
        QTemporaryDir project;
        const QString dir = project.path();
        writeOneWidgetProject(dir, geometry(0, 0, 10, 10));
        QVERIFY(writeFile(dir + QStringLiteral("/widgetfile.bin"), "earlier widgets"));
        const qint64 limit = qint64(64) << 20;
        {
            QFile big(dir + QLatin1Char('/') + file);
            QVERIFY(big.open(QIODevice::ReadWrite));
            QVERIFY(big.resize(limit + 1));
        }
        const Run run = runHere(dir);
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QCOMPARE(run.errors.trimmed(), QStringLiteral("cfggen: %1 is larger than %2 bytes, more than a project file "
                                                      "read here may hold")
                                               .arg(file)
                                               .arg(limit));
        QCOMPARE(readFile(dir + QStringLiteral("/widgetfile.bin")), QByteArray("earlier widgets"));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/device.bin")));
    }

    // A folder under the name of the widget file: the device file is not
    // replaced either (or not made, when there was none).
    void aFolderWhereTheWidgetFileGoes_data()
    {
        QTest::addColumn<bool>("earlierDevices");
        QTest::newRow("device file there before") << true;
        QTest::newRow("no device file before") << false;
    }

    void aFolderWhereTheWidgetFileGoes()
    {
        QFETCH(bool, earlierDevices);
        QTemporaryDir project;
        const QString dir = project.path();
        QVERIFY(writeFile(dir + QStringLiteral("/device.xml"), kDevices));
        writeOneWidgetProject(dir, geometry(0, 0, 10, 10));
        if (earlierDevices)
            QVERIFY(writeFile(dir + QStringLiteral("/device.bin"), "earlier devices"));
        QVERIFY(writeFile(dir + QStringLiteral("/widgetfile.bin/inside"), "kept"));
        const QStringList before = entriesOf(dir);
        const Run run = runHere(dir);
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QCOMPARE(run.errors.trimmed(), QStringLiteral("cfggen: widgetfile.bin is a folder, not a file"));
        QCOMPARE(readFile(dir + QStringLiteral("/device.bin")),
                 earlierDevices ? QByteArray("earlier devices") : QByteArray("<missing>"));
        QCOMPARE(readFile(dir + QStringLiteral("/widgetfile.bin/inside")), QByteArray("kept"));
        QCOMPARE(entriesOf(dir), before);
    }

    // The run ends with CFGGEN_FAILED and the reason; the files of an
    // earlier run stay as they were.
    void refusedInput()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir project;
        const QString dir = project.path();
        QVERIFY(writeSmallProject(dir));
        QFile::remove(dir + QLatin1Char('/') + file.section(QLatin1Char('/'), 0, 0));
        QVERIFY(writeFile(dir + QLatin1Char('/') + file, content));

        const Run run = runGenerator({ dir });
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QVERIFY2(run.errors.startsWith(QStringLiteral("cfggen: ")) && run.errors.contains(reason),
                 qPrintable(run.errors));
        QCOMPARE(readFile(dir + QStringLiteral("/device.bin")), QByteArray("earlier devices"));
        QCOMPARE(readFile(dir + QStringLiteral("/widgetfile.bin")), QByteArray("earlier widgets"));
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("none") << QStringList() << "cfggen: usage: cfggen <project directory>";
        QTest::newRow("two") << QStringList { "a", "b" } << "cfggen: usage: cfggen <project directory>";
        QTest::newRow("empty") << QStringList { "" } << "cfggen: usage: cfggen <project directory>";
        QTest::newRow("no such folder") << QStringList { "/nonexistent/project" }
                                        << "cfggen: the project folder /nonexistent/project cannot be used: No such file or directory";
        QTest::newRow("a file") << QStringList { "/etc/hostname" }
                                << "cfggen: the project folder /etc/hostname is not a folder";
    }

    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        const Run run = runGenerator(arguments);
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QCOMPARE(run.errors.trimmed(), reason);
    }

    // The system's reason for a failure is the failing call's, also when
    // what comes after it (making the message) leaves errno changed.
    void reasonOfTheFailingCall_data()
    {
        QTest::addColumn<QString>("arrange"); // what fails
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such project folder")
                << "" << "cfggen: the project folder %1/nonexistent cannot be used: No such file or directory";
        QTest::newRow("project folder that is a file") << "file" << "cfggen: the project folder %1/nonexistent is not a folder";
    }

    void reasonOfTheFailingCall()
    {
        QFETCH(QString, arrange);
        QFETCH(QString, reason);
        QTemporaryDir work;
        const QString base = QDir(work.path()).canonicalPath();
        if (arrange == QLatin1String("file"))
            QVERIFY(writeFile(base + QStringLiteral("/nonexistent"), "a file"));
        Run run;
        {
            const allocfail::ErrnoScope changing(EDOM);
            run = runHere(base + QStringLiteral("/nonexistent"));
        }
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QCOMPARE(run.errors.trimmed(), reason.arg(base));
    }

    // Both files are written whole or not at all: a full disk, a failing
    // sync or a rename that fails leaves both earlier files, and no
    // half-written or kept file beside them, on a file system with second
    // names (hard links) and on one without. When a replaced file cannot be
    // put back either, the message names each file that is not as it was
    // and where its earlier content lies, and that is what stands there.
    void fullDisk_data()
    {
        QTest::addColumn<qint64>("budget"); // -2: what the device file takes
        QTest::addColumn<int>("syncError");
        QTest::addColumn<QStringList>("refused"); // renames that fail: "device.bin:1", the second onto it
        QTest::addColumn<bool>("secondNames");
        QTest::addColumn<QString>("left");         // "device.bin new", "widgetfile.bin gone": not as it was
        const QStringList none;
        for (bool links : { true, false }) {
            const char *fs = links ? "" : ", no second names";
            QTest::addRow("no room at all%s", fs) << qint64(0) << 0 << none << links << QString();
            QTest::addRow("room for part of the device file%s", fs) << qint64(40) << 0 << none << links << QString();
            QTest::addRow("room for the device file only%s", fs) << qint64(-2) << 0 << none << links << QString();
            QTest::addRow("sync fails%s", fs) << qint64(-1) << EIO << none << links << QString();
            QTest::addRow("the device file cannot be put in place%s", fs)
                    << qint64(-1) << 0 << QStringList { "device.bin:0" } << links << QString();
            QTest::addRow("the widget file cannot be put in place%s", fs)
                    << qint64(-1) << 0 << QStringList { "widgetfile.bin:0" } << links << QString();
            QTest::addRow("nor the device file back%s", fs)
                    << qint64(-1) << 0 << QStringList { "widgetfile.bin:0", "device.bin:1" } << links
                    << "device.bin new";
        }
        QTest::newRow("nor the widget file back, no second names")
                << qint64(-1) << 0 << QStringList { "widgetfile.bin:0", "widgetfile.bin:1" } << false
                << "widgetfile.bin gone";
    }

    void fullDisk()
    {
        QFETCH(qint64, budget);
        QFETCH(int, syncError);
        QFETCH(QStringList, refused);
        QFETCH(bool, secondNames);
        QFETCH(QString, left);
        QTemporaryDir project;
        const QString dir = project.path();
        QVERIFY(writeFile(dir + QStringLiteral("/device.xml"), kDevices));
        writeOneWidgetProject(dir, geometry(0, 0, 10, 10));
        QVERIFY(writeFile(dir + QStringLiteral("/device.bin"), "earlier devices"));
        QVERIFY(writeFile(dir + QStringLiteral("/widgetfile.bin"), "earlier widgets"));
        const QStringList before = entriesOf(dir);
        // What a whole run writes of the device file.
        QTemporaryDir measure;
        QVERIFY(writeFile(measure.filePath(QStringLiteral("device.xml")), kDevices));
        QCOMPARE(runGenerator({ measure.path() }).exitCode, 1);
        const QByteArray devices = readFile(measure.filePath(QStringLiteral("device.bin")));
        if (budget == -2)
            budget = devices.size();

        QByteArray a0("cfggen"), a1 = QFile::encodeName(dir);
        char *argv[] = { a0.data(), a1.data(), nullptr };
        Run run;
        {
            if (syncError)
                diskfull::armSync(dir, syncError);
            else
                diskfull::arm(dir, budget);
            for (const QString &rule : refused)
                diskfull::armRename(dir + QLatin1Char('/') + rule.section(':', 0, 0), EIO, rule.section(':', 1).toInt());
            if (!secondNames)
                diskfull::armLink(dir, EPERM);
            run = runHere(dir);
            diskfull::disarm();
        }
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QVERIFY2(run.errors.startsWith(QStringLiteral("cfggen: ") + dir), qPrintable(run.errors));
        const QString io = QString::fromLocal8Bit(strerror(EIO));
        QStringList after = before;
        if (!refused.isEmpty() && left.isEmpty()) {
            QCOMPARE(run.errors.trimmed(), QStringLiteral("cfggen: %1/%2 cannot be written: %3")
                                                   .arg(dir, refused.first().section(':', 0, 0), io));
        } else if (!left.isEmpty()) {
            const QString file = left.section(' ', 0, 0);
            const bool gone = left.endsWith(QLatin1String("gone"));
            const QRegularExpression said(
                    QStringLiteral("^cfggen: %1/widgetfile\\.bin cannot be written: %2; %1/%3 %4, its earlier content "
                                   "is in %1/(%3\\.\\d+\\.\\d+\\.old)$")
                            .arg(QRegularExpression::escape(dir), QRegularExpression::escape(io),
                                 QRegularExpression::escape(file),
                                 gone ? QStringLiteral("is gone") : QStringLiteral("holds the new content")));
            const QRegularExpressionMatch match = said.match(run.errors.trimmed());
            QVERIFY2(match.hasMatch(), qPrintable(run.errors));
            const QString kept = match.captured(1);
            QCOMPARE(readFile(dir + QLatin1Char('/') + kept),
                     file == QLatin1String("device.bin") ? QByteArray("earlier devices") : QByteArray("earlier widgets"));
            after << kept;
            if (gone) {
                after.removeOne(file);
                QVERIFY(!QFile::exists(dir + QLatin1Char('/') + file));
            } else {
                QCOMPARE(readFile(dir + QLatin1Char('/') + file), devices);
            }
        }
        if (!left.startsWith(QLatin1String("device.bin")))
            QCOMPARE(readFile(dir + QStringLiteral("/device.bin")), QByteArray("earlier devices"));
        if (!left.startsWith(QLatin1String("widgetfile.bin")))
            QCOMPARE(readFile(dir + QStringLiteral("/widgetfile.bin")), QByteArray("earlier widgets"));
        after.sort();
        QCOMPARE(entriesOf(dir), after);
        // The same project is written once there is room.
        QCOMPARE(cfggen_main(2, argv), 1);
        QVERIFY(readFile(dir + QStringLiteral("/device.bin")).startsWith("IODevice 1.4"));
    }

    // Every name of the path table, listed as the one screen of a project:
    // a name inside is read as its screen; any other is refused with the
    // rule's reason for that screen, nothing is written and nothing outside
    // the project changes.
    void screenNamesOfThePathTable_data() { pathcases::addRows(); }

    void screenNamesOfThePathTable()
    {
        QFETCH(QByteArray, tag);
        const QByteArray screen = screenFile({ { "lamp", kUnheldClass, geometry(1, 2, 3, 4), {}, {} } });
        const pathcases::Built built(pathcases::find(tag), screen);
        QVERIFY(built.isValid());
        const QString dir = built.project();
        QVERIFY(writeFile(dir + QStringLiteral("/hmiwindow.xml"),
                          screenList({ { "main", "Main", QFile::encodeName(built.name()), true, true } })));
        const auto outside = built.outsideTree();
        const Run run = runGenerator({ dir });
        QCOMPARE(built.outsideTree(), outside);
        if (built.inside()) {
            QVERIFY2(run.exitCode == 1 && run.errors.isEmpty(), qPrintable(run.errors));
            std::vector<modcollect::Window> windows;
            QVERIFY(modcollect::readWidgetFile((dir + QStringLiteral("/widgetfile.bin")).toStdString(), windows));
            QCOMPARE(windows.size(), size_t(1));
            QCOMPARE(windows[0].widgets.at(0).name, std::string("lamp"));
            return;
        }
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QCOMPARE(run.errors.trimmed(), QStringLiteral("cfggen: hmiwindow.xml line 3: the screen main: ") + built.reason());
        QVERIFY(!QFile::exists(dir + QStringLiteral("/device.bin")));
        QVERIFY(!QFile::exists(dir + QStringLiteral("/widgetfile.bin")));
    }

    // The two files are never written through a link: not through one
    // inside the project, nor one outside, to nothing, or through
    // /proc/self/cwd, which would be the folder cfggen was started in. A
    // refused output leaves both files as they were.
    void outputsThroughLinks_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("target");  // what the file is a link to; "@" the outside folder
        QTest::addColumn<QString>("written"); // where its content goes, in the project; empty: refused
        QTest::addColumn<QString>("reason");
        for (const char *file : { "device.bin", "widgetfile.bin" }) {
            const QString f = QString::fromLatin1(file);
            QTest::addRow("%s a link inside", file) << f << "keep/" + f << QString()
                                                    << f + " is a link to keep/" + f
                                                           + ", and the tools never write through a link";
            QTest::addRow("%s a link outside", file) << f << "@/" + f << QString()
                                                     << f + " is a link that leads outside the project, to @/" + f;
            QTest::addRow("%s a dangling link", file)
                    << f << "gone.bin" << QString() << f + " is a link that leads to nothing (gone.bin does not exist)";
            QTest::addRow("%s a link through /proc/self/cwd", file)
                    << f << "/proc/self/cwd/victim.txt" << QString()
                    << f + " is a link that leads through /proc, to /proc/self/cwd/victim.txt, which is another place "
                           "in each program";
        }
    }

    void outputsThroughLinks()
    {
        QFETCH(QString, file);
        QFETCH(QString, target);
        QFETCH(QString, written);
        QFETCH(QString, reason);
        QTemporaryDir work;
        const QString base = QDir(work.path()).canonicalPath();
        const QString dir = base + QStringLiteral("/project"), outside = base + QStringLiteral("/outside");
        QVERIFY(writeSmallProject(dir));
        QVERIFY(writeFile(outside + QLatin1Char('/') + file, "outside"));
        // cfggen is started in a folder of its own, which holds the victim.
        QVERIFY(writeFile(base + QStringLiteral("/started/victim.txt"), "victim"));
        QVERIFY(writeFile(dir + QStringLiteral("/keep/") + file, "kept"));
        QVERIFY(QFile::remove(dir + QLatin1Char('/') + file));
        QVERIFY(QFile::link(QString(target).replace(QLatin1Char('@'), outside), dir + QLatin1Char('/') + file));
        const QString other = file == QLatin1String("device.bin") ? QStringLiteral("widgetfile.bin")
                                                                   : QStringLiteral("device.bin");
        const QByteArray otherBefore = readFile(dir + QLatin1Char('/') + other);

        QProcess p;
        p.setWorkingDirectory(base + QStringLiteral("/started"));
        p.start(program(), { dir });
        QVERIFY(p.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        QCOMPARE(readFile(base + QStringLiteral("/started/victim.txt")), QByteArray("victim"));
        QCOMPARE(readFile(outside + QLatin1Char('/') + file), QByteArray("outside"));
        QVERIFY(QFileInfo(dir + QLatin1Char('/') + file).isSymLink());
        if (written.isEmpty()) {
            QCOMPARE(p.exitCode(), CFGGEN_FAILED);
            QCOMPARE(errors, QStringLiteral("cfggen: ") + QString(reason).replace(QLatin1Char('@'), outside));
            QCOMPARE(readFile(dir + QStringLiteral("/keep/") + file), QByteArray("kept"));
            QCOMPARE(readFile(dir + QLatin1Char('/') + other), otherBefore);
            return;
        }
        QVERIFY2(p.exitCode() == 1 && errors.isEmpty(), qPrintable(errors));
        QVERIFY(readFile(dir + QLatin1Char('/') + written).startsWith(file == QLatin1String("device.bin") ? "IODevice"
                                                                                                      : "WIDGET"));
    }

    // A project folder whose name ends in a line end, beside a folder of
    // the name without it that holds another project: the files are made
    // from its own files and written in it, and the other project is
    // untouched.
    void projectFolderEndingInALineEnd()
    {
        QTemporaryDir work;
        const QString base = QDir(work.path()).canonicalPath();
        const QString dir = base + QStringLiteral("/p\n"), other = base + QStringLiteral("/p");
        writeOneWidgetProject(dir, geometry(0, 0, 10, 10));
        QVERIFY(writeSmallProject(other));
        const auto before = pathcases::treeBelow(other, true);
        const Run run = runGenerator({ dir });
        QVERIFY2(run.exitCode == 1 && run.errors.isEmpty(), qPrintable(run.errors));
        std::vector<modcollect::Window> windows;
        QVERIFY(modcollect::readWidgetFile(QFile::encodeName(dir + QStringLiteral("/widgetfile.bin")).toStdString(),
                                           windows));
        QCOMPARE(windows.size(), size_t(1));
        QCOMPARE(pathcases::treeBelow(other, true), before);
    }

    // The configuration files of the table of outputs put in the way as
    // links inside the project (to the screen, to the screen list): the
    // run is refused with the rule's reason, and the files at the links'
    // targets keep their bytes and times.
    void outputLinksOfTheTable_data()
    {
        QTest::addColumn<QByteArray>("tag");
        for (const pathcases::OutputLink &c : pathcases::outputLinks())
            if (QByteArray(c.link).endsWith(".bin"))
                QTest::newRow(c.tag) << QByteArray(c.tag);
    }

    void outputLinksOfTheTable()
    {
        QFETCH(QByteArray, tag);
        const pathcases::OutputLink &c = pathcases::findOutputLink(tag);
        QTemporaryDir work;
        const QString dir = QDir(work.path()).canonicalPath();
        QVERIFY(pathcases::layOutOutputLink(c, dir, screenFile({ { "lamp", kUnheldClass, geometry(1, 2, 3, 4), {}, {} } })));
        const auto before = pathcases::projectFiles(dir);
        const Run run = runGenerator({ dir });
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QCOMPARE(run.errors.trimmed(), QStringLiteral("cfggen: ") + pathcases::outputLinkReason(c));
        QCOMPARE(pathcases::projectFiles(dir), before);
    }

    // An "enable" attribute reads as the designer reads it: an integer
    // other than 0 in the toolkit's reading of a number, spaces, tabs and
    // line ends around it aside. Each text switches a link, a device and a
    // binding alike.
    void enableAsTheDesignerReadsIt_data()
    {
        QTest::addColumn<QByteArray>("text"); // as it stands in the attribute (character references resolved by both)
        QTest::addColumn<bool>("on");
        const struct {
            const char *text;
            bool on;
        } rows[] = {
            { "1", true },          { "0", false },       { "1 ", true },       { " 1", true },
            { "&#9;1&#10;", true }, { "2", true },        { "+1", true },       { "-1", true },
            { "01", true },         { "00", false },      { "-0", false },      { "", false },
            { " ", false },         { "+", false },       { "1 1", false },     { "0x1", false },
            { "1.0", false },       { "1e0", false },     { "yes", false },     { "true", false },
            { "9223372036854775807", true },              { "9223372036854775808", false },
            { "\xef\xbc\x91", false }, /* a full-width digit one */
            { "1&#160;", false },   /* a no-break space */
            { "1&#12288;", false }, /* an ideographic space */
        };
        for (const auto &row : rows)
            QTest::addRow("\"%s\"", row.text) << QByteArray(row.text) << row.on;
    }

    void enableAsTheDesignerReadsIt()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, on);
        const QByteArray enable = "enable=\"" + text + "\"";
        const QByteArray xml = deviceFile({ linkElement(
                "L", "driver=\"none\" " + enable,
                { deviceElement("D", "cnet", { "dataname=\"a.b\" " + enable }, enable),
                  deviceElement("E", "cnet", { "dataname=\"a.c\" " + enable }) }) });
        // The designer's reading (the device reader's readFlag) of the same
        // attribute.
        QXmlStreamReader reader(xml);
        while (!reader.atEnd() && !(reader.isStartElement() && reader.name() == QLatin1String("link")))
            reader.readNext();
        bool ok = false;
        const qlonglong value = reader.attributes().value(QLatin1String("enable")).toString().toLongLong(&ok);
        QCOMPARE(ok && value != 0, on);

        QTemporaryDir project;
        QVERIFY(writeFile(project.filePath(QStringLiteral("device.xml")), xml));
        const Run run = runHere(project.path());
        QVERIFY2(run.exitCode == 1, qPrintable(run.errors));
        modcollect::DeviceFile file;
        QVERIFY(modcollect::readDeviceFile(project.filePath(QStringLiteral("device.bin")).toStdString(), file));
        QCOMPARE(file.links.size(), size_t(1));
        const modcollect::Link &link = file.links[0];
        QCOMPARE(int(link.flag), on ? 1 : 0);
        // The reader holds its lists newest first.
        QStringList devices;
        for (auto d = link.devices.rbegin(); d != link.devices.rend(); ++d)
            devices << QString::fromStdString(d->name) + QLatin1Char(':') + QString::number(d->variables.size());
        QCOMPARE(devices, on ? (QStringList { "D:1", "E:1" }) : (QStringList { "E:0" }));
    }

    // When memory runs out, for an input's bytes or for the files made
    // from them, the run ends with a reason and both files stay as they
    // were, with nothing left beside them.
    void outOfMemory_data()
    {
        QTest::addColumn<QString>("input");   // what is large: the device list, the screen, or what is made
        QTest::addColumn<QString>("reason");
        QTest::newRow("the device list's bytes")
                << "device.xml" << "device.xml cannot be read: there is not enough memory for its %1 bytes";
        QTest::newRow("the screen's bytes")
                << "main.xml" << "main.xml cannot be read: there is not enough memory for its %1 bytes";
        QTest::newRow("the widget file made")
                << "widgetfile.bin" << "there is not enough memory to make the configuration files";
    }

    void outOfMemory()
    {
        QFETCH(QString, input);
        QFETCH(QString, reason);
        const qint64 limit = qint64(1) << 20;
        QTemporaryDir project;
        const QString dir = project.path();
        QVERIFY(writeSmallProject(dir));
        const QByteArray padding = "<!--" + QByteArray(int(limit), 'x') + "-->\n";
        if (input == QLatin1String("device.xml")) {
            QVERIFY(writeFile(dir + QStringLiteral("/device.xml"),
                              deviceFile({ padding + linkElement("L", "driver=\"none\"", {}) })));
        } else if (input == QLatin1String("main.xml")) {
            QVERIFY(writeFile(dir + QStringLiteral("/main.xml"), screenFile({}) + padding));
        } else {
            // A short text of a great length: small to read, large to make.
            writeOneWidgetProject(dir, { { "text", "string", "x", QByteArray::number(2 * limit) } });
        }
        const QStringList before = entriesOf(dir);
        const qint64 size = QFileInfo(dir + QLatin1Char('/') + input).size();
        Run run;
        {
            const allocfail::Scope failing { size_t(limit) };
            run = runHere(dir);
            QVERIFY(allocfail::refused() > 0);
        }
        QCOMPARE(run.exitCode, CFGGEN_FAILED);
        QCOMPARE(run.errors.trimmed(),
                 QStringLiteral("cfggen: ") + (reason.contains(QLatin1String("%1")) ? reason.arg(size) : reason));
        QCOMPARE(readFile(dir + QStringLiteral("/device.bin")), QByteArray("earlier devices"));
        QCOMPARE(readFile(dir + QStringLiteral("/widgetfile.bin")), QByteArray("earlier widgets"));
        QCOMPARE(entriesOf(dir), before);
    }
};

QTEST_GUILESS_MAIN(TestCfggen)
#include "tst_cfggen.moc"
