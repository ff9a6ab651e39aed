// Module collector: the device and widget configuration files of every tag
// version, the catalogues, and the copy into the project.
#include "configfiles.h"
#include "modcollect.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace modcollect;
using namespace configfiles;

namespace {

// Two links: a serial link with two devices, a TCP client with one.
QByteArray deviceFile(int version)
{
    // Builds the bytes by hand instead of loading a sample, so one function covers versions 10 to
    // 14. No terminator follows the last link, which lets deviceFileDamaged_data append a further
    // link straight after these bytes.
    Bin f;
    // The last character of the tag is computed from the version: 10 gives "IODevice 1.0" and 14
    // gives "IODevice 1.4". A single character is appended, so this works for versions 10 to 19 at
    // most.
    f.tag(QByteArray("IODevice 1.").append(char('0' + version - 10)).constData());
    linkHead(f, version, "COM1", "", "serial");
    f.text("/dev/ttyS0").i32(9600).u8(8).u8(1).u8(0);
    // The order of devices and variables matters to the checks: PLC1 is written before PLC2 and M0
    // before D100, and deviceFileVersions expects both pairs back in reverse.
    device(f, version, "PLC1", "fx2n", { "M0", "D100" });
    device(f, version, "PLC2", "modbus_rtu", {});
    f.end();
    // The partner is stored by name. COM1 is already in the file at this point, so the reader can
    // turn the name into an index.
    linkHead(f, version, "NET1", "COM1", "tcpclient");
    f.text("192.168.1.5").u16(502);
    device(f, version, "PLC3", "fx2n", { "X0" });
    f.end();
    return f.b;
}

// Creates missing parent folders first, so tests can write deep paths into an empty temporary
// folder. An existing file is truncated, and a failed open or a short write gives false. The
// result of mkpath is not checked because a missing folder makes the open fail.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a comparison with non-empty content also proves
// that the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The collector's functions take paths as std::string. encodeName gives the bytes the file system
// uses, so a temporary folder with non-ASCII characters in its path still works.
std::string str(const QString &s)
{
    return QFile::encodeName(s).toStdString();
}

// Holds cases that must not disturb the lookup: "fx2n" twice under one link, a driver without a
// name, and a second "serial" link. Looking up serial/fx2n must give pm_drv_fx2n, the first match,
// not second_match.
const char kDrivers[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<iodevicedrivers>
  <link name="serial">
    <devicedriver name="fx2n" filename="pm_drv_fx2n"/>
    <devicedriver name="modbus_rtu" filename="pm_drv_modbus"/>
    <devicedriver name="fx2n" filename="second_match"/>
    <devicedriver filename="no_name"/>
  </link>
  <link name="tcpclient">
    <devicedriver name="fx2n" filename="pm_drv_fx2n_tcp"/>
  </link>
  <link name="serial">
    <devicedriver name="other" filename="ignored_second_link"/>
  </link>
</iodevicedrivers>
)";

// switch1 and switch2 share one module, so a project that uses both must still get pm_switches
// once. "nofile" has no filename attribute, and the entries around it must still be usable.
const char kClasses[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<widgetclasses>
  <widgetclass name="button" filename="pm_button"/>
  <widgetclass name="switch1" filename="pm_switches"/>
  <widgetclass name="switch2" filename="pm_switches"/>
  <widgetclass name="keyboard" filename="pm_keyboards"/>
  <widgetclass name="nofile"/>
</widgetclasses>
)";

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The tests share no members; those that write files make their own temporary
// folder, so they can run alone or in any order. Most call the collector's functions directly.
// writesThroughTheRule and exitCodes start the built program from PF_BIN_DIR, and
// installedWidgetCatalogue reads the catalogue found there, so these three need that variable set.
class TestModCollect : public QObject
{
    Q_OBJECT

private slots:
    void deviceFileVersions_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("number");
        // The number expected for a variable depends on the version: 0 for 10, 7 for 11 to 13 and
        // 70000 for 14. 70000 does not fit into 16 bits; a reader that took 16 bits in version 14
        // would return 4464.
        for (int v = 10; v <= 14; ++v)
            QTest::newRow(qPrintable(QStringLiteral("IODevice 1.%1").arg(v - 10))) << v << (v == 14 ? 70000 : v >= 11 ? 7 : 0);
    }

    void deviceFileVersions()
    {
        QFETCH(int, version);
        QFETCH(int, number);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("device.bin"), deviceFile(version)));
        DeviceFile f;
        QVERIFY(readDeviceFile(str(dir.filePath("device.bin")), f));
        QCOMPARE(f.version, version);
        QCOMPARE(int(f.links.size()), 2);
        // Newest first, the partner resolved to the earlier link.
        const Link &net = f.links[0];
        const Link &com = f.links[1];
        QCOMPARE(net.name, std::string("NET1"));
        QCOMPARE(net.type, std::string("tcpclient"));
        // The partner is an index into the list as returned, newest first, so COM1 is 1 although
        // it was written first. A link without a partner has -1.
        QCOMPARE(net.partner, 1);
        QCOMPARE(com.partner, -1);
        QCOMPARE(com.numbers[1], 2);
        QCOMPARE(int(com.devices.size()), 2);
        // Devices come back newest first as well: PLC2, written second, is at index 0 and PLC1 at
        // index 1. The same holds for variables, so D100 precedes M0 below.
        QCOMPARE(com.devices[0].name, std::string("PLC2"));
        QCOMPARE(com.devices[0].driver, std::string("modbus_rtu"));
        QCOMPARE(com.devices[1].texts[3], std::string("t4"));
        QCOMPARE(int(com.devices[1].variables.size()), 2);
        QCOMPARE(com.devices[1].variables[0].name, std::string("D100"));
        QCOMPARE(com.devices[1].variables[0].number, number);
        QCOMPARE(net.devices[0].variables[0].name, std::string("X0"));
    }

    // The expected count separates two outcomes. 0 or more means the file is accepted and the
    // complete links read before the damage are kept; -1 means the tag is not accepted and the
    // reader returns false.
    void deviceFileDamaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("links"); // -1: refused
        const QByteArray good = deviceFile(14);
        // The extra link is complete, with a device and its end, so its type "canbus" is what
        // stops the reader. The two good links before it must remain.
        Bin unknown;
        unknown.raw(good);
        linkHead(unknown, 14, "CAN1", "", "canbus");
        unknown.u16(1);
        device(unknown, 14, "PLC9", "fx2n", {});
        unknown.end();
        QTest::newRow("unknown link type ends the list") << unknown.b << 2;
        // Thirty bytes less leaves NET1 incomplete. It must be dropped as a whole, not returned
        // half filled, and COM1 stays.
        QTest::newRow("cut inside the second link") << good.left(good.size() - 30) << 1;
        // left(16) keeps just the tag, so the next four bytes are the first text length. Read as
        // little-endian they give 0x7f000000, about 2.1 billion, while four bytes follow. The
        // reader has to compare the length with what is left before it takes the text. The
        // explicit size 4 is needed because the literal contains zero bytes.
        QTest::newRow("huge text length") << good.left(16) + QByteArray("\x00\x00\x00\x7f", 4) + "COM1" << 0;
        // These bytes are -2 as a signed number, next to the -1 of the end marker in the following
        // row. Both must end the list without being used as a length.
        QTest::newRow("negative text length") << good.left(16) + QByteArray("\xfe\xff\xff\xff", 4) << 0;
        QTest::newRow("end marker first") << good.left(16) + QByteArray(4, '\xff') << 0;
        // Everything after the tag is a valid version 14 body, so the refusal can come from the
        // tag alone.
        QTest::newRow("other tag") << Bin().tag("IODevice 1.5").b + good.mid(16) << -1;
        QTest::newRow("short tag") << QByteArray("IODevice") << -1;
    }

    void deviceFileDamaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, links);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("device.bin"), bytes));
        DeviceFile f;
        // The return value tells whether the tag was accepted, not whether the file was intact: a
        // damaged body still returns true, with fewer links.
        QCOMPARE(readDeviceFile(str(dir.filePath("device.bin")), f), links >= 0);
        QCOMPARE(int(f.links.size()), qMax(links, 0));
        // With one link left it must be the first one written. As the list is newest first, a
        // partly read NET1 would show up at index 0.
        if (links == 1)
            QCOMPARE(f.links[0].name, std::string("COM1"));
    }

    // Each step up to 1.03 changes one expected value: value1 from 1.01, value2 from 1.02, the
    // flag from 1.03. Older versions must yield the defaults 0, 16777215 and 0. 1.04 expects the
    // same three values as 1.03.
    void widgetFileVersions_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("value1");
        QTest::addColumn<int>("value2");
        QTest::addColumn<int>("flag");
        QTest::newRow("WIDGET 1.0") << 0 << 0 << 16777215 << 0;
        QTest::newRow("WIDGET 1.01") << 1 << 11 << 16777215 << 0;
        QTest::newRow("WIDGET 1.02") << 2 << 11 << 0x123456 << 0;
        QTest::newRow("WIDGET 1.03") << 3 << 11 << 0x123456 << 1;
        QTest::newRow("WIDGET 1.04") << 4 << 11 << 0x123456 << 1;
    }

    void widgetFileVersions()
    {
        QFETCH(int, version);
        QFETCH(int, value1);
        QFETCH(int, value2);
        QFETCH(int, flag);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("w.bin"), widgetFile(version, { { "main", { "button", "switch1" } }, { "popup", {} } })));
        std::vector<Window> windows;
        // Starts at -1 because 0 is a real version here; otherwise the "WIDGET 1.0" row would pass
        // even if the reader never set it.
        int v = -1;
        QVERIFY(readWidgetFile(str(dir.filePath("w.bin")), windows, &v));
        QCOMPARE(v, version);
        QCOMPARE(int(windows.size()), 2);
        // Windows and their widgets keep the order of the file, unlike the links and devices of
        // the device file: "main" is at 0 and its second widget, switch1, at 1.
        const Window &w = windows[0];
        QCOMPARE(w.name, std::string("main"));
        QCOMPARE(w.value1, value1);
        QCOMPARE(w.value2, value2);
        QCOMPARE(int(w.flag), flag);
        QCOMPARE(w.values[1], 480);
        QCOMPARE(int(w.widgets.size()), 2);
        QCOMPARE(w.widgets[1].className, std::string("switch1"));
        QCOMPARE(int(w.widgets[1].properties.size()), 2);
        QCOMPARE(w.widgets[1].properties[1].value, std::string("abc"));
        QCOMPARE(w.widgets[1].list1, std::vector<std::string> { "on click" });
        QCOMPARE(windows[1].name, std::string("popup"));
        // A window without widgets is still returned and must not be skipped.
        QVERIFY(windows[1].widgets.empty());
    }

    void widgetFileDamaged()
    {
        QTemporaryDir dir;
        QByteArray bytes = widgetFile(3, { { "main", { "button" } }, { "second", { "button" } } });
        // A property size beyond the file, then a file cut short: the windows
        // read before stay.
        QByteArray huge = widgetFile(3, { { "main", { "button" } } }) + widgetFile(3, { { "x", { "b" } } }).mid(16);
        // lastIndexOf finds the property in the appended window, so "main" stays intact. The size
        // field starts six bytes after the beginning of "left": its four letters and two more
        // bytes. It is overwritten with 0x7fffffff, far beyond the end of the file.
        int sizeAt = huge.lastIndexOf("left") + 5 + 1;
        huge.replace(sizeAt, 4, QByteArray("\xff\xff\xff\x7f", 4));
        // Cutting three bytes leaves the window "second" incomplete. In both cases the reader
        // returns true with "main" alone; the unfinished window is not added.
        for (const QByteArray &b : { bytes.left(bytes.size() - 3), huge }) {
            QVERIFY(writeFile(dir.filePath("w.bin"), b));
            std::vector<Window> windows;
            QVERIFY(readWidgetFile(str(dir.filePath("w.bin")), windows));
            QCOMPARE(int(windows.size()), 1);
            QCOMPARE(windows[0].name, std::string("main"));
        }
        // An unknown version is refused outright, unlike a damaged body, which returns what was
        // read so far.
        QVERIFY(writeFile(dir.filePath("w.bin"), Bin().tag("WIDGET 1.05").b));
        std::vector<Window> none;
        QVERIFY(!readWidgetFile(str(dir.filePath("w.bin")), none));
    }

    void catalogues()
    {
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("iodevdrv.xml"), kDrivers));
        DriverCatalogue drivers;
        QVERIFY(readDriverCatalogue(str(dir.filePath("iodevdrv.xml")), drivers));
        QCOMPARE(driverModule(drivers, "serial", "fx2n"), std::string("pm_drv_fx2n"));
        QCOMPARE(driverModule(drivers, "tcpclient", "fx2n"), std::string("pm_drv_fx2n_tcp"));
        QCOMPARE(driverModule(drivers, "serial", "other"), std::string()); // only the first "serial" link counts
        QCOMPARE(int(drivers[0].second.size()), 3);                       // the entry without name is dropped

        // A catalogue declared GB2312 gives its attributes in GB2312 bytes.
        const QByteArray gb = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<widgetclasses>"
                              "<widgetclass name=\"\xB0\xB4\xC5\xA5\" filename=\"pm_button\"/>"
                              "<widgetclass name=\"x\" filename=\"y\"><junk/></widgetclass></widgetclasses>";
        QVERIFY(writeFile(dir.filePath("classes.xml"), gb));
        WidgetCatalogue classes;
        QVERIFY(readWidgetCatalogue(str(dir.filePath("classes.xml")), classes));
        // The lookup compares bytes, so the class name has to be given exactly as the catalogue
        // file holds it. A reader that converted the attributes to UTF-8 would find nothing here.
        QCOMPARE(widgetModule(classes, "\xB0\xB4\xC5\xA5"), std::string("pm_button"));
        QCOMPARE(widgetModule(classes, "x"), std::string("y"));

        // The XML breaks off inside a tag. The whole catalogue is refused, in contrast to the
        // binary files, where the part before the damage is kept.
        QVERIFY(writeFile(dir.filePath("bad.xml"), "<widgetclasses><widgetclass"));
        WidgetCatalogue none;
        QVERIFY(!readWidgetCatalogue(str(dir.filePath("bad.xml")), none));
        QVERIFY(!readWidgetCatalogue(str(dir.filePath("iodevdrv.xml")), none)); // other root
    }

    // A plain name is a single path component. "." and ".." contain no separator but are folders,
    // so they need their own check, while dots inside a name such as "lib.v2" are fine. A
    // backslash counts as a separator too.
    void moduleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "pm_button" << true;
        QTest::newRow("dots inside") << "lib.v2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("climbs out") << "../../../etc/evil" << false;
        QTest::newRow("absolute") << "/tmp/evil" << false;
        QTest::newRow("sub-folder") << "hmi/x" << false;
        QTest::newRow("backslash") << "..\\evil" << false;
    }

    void moduleNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainFileName(name.toStdString()), plain);
    }

    // A whole run over an installation and a project in a temporary tree.
    void collectsTheProjectsModules()
    {
        QTemporaryDir tmp;
        const QString inst = tmp.filePath("inst");
        const QString proj = tmp.filePath("proj");
        // Each module holds its own name as content, so a copy can be traced to its source.
        // "unused" is there to show that modules nobody refers to stay behind.
        for (const char *m : { "pm_drv_fx2n", "pm_drv_modbus", "pm_drv_fx2n_tcp", "pm_button", "pm_switches", "pm_keyboards", "unused" })
            QVERIFY(writeFile(inst + "/modules/hmi/" + m + ".so", QByteArray("module ") + m));
        QVERIFY(writeFile(inst + "/config/iodevdrv.xml", kDrivers)); // only in config/
        QVERIFY(writeFile(inst + "/hmiwidgetclass.xml", kClasses));
        // The installation's own widget file counts as well: no window of the project uses
        // "keyboard", yet pm_keyboards must be copied.
        QVERIFY(writeFile(inst + "/conffile/widgetfile.bin", widgetFile(4, { { "sys_keyboard", { "keyboard" } } })));
        QVERIFY(writeFile(proj + "/device.bin", deviceFile(12)));
        // "button" appears in two windows and switch1 and switch2 share a module, so duplicates
        // must collapse. "unknown" is in no catalogue and must be passed over without failing the
        // run. Together with three drivers and the keyboard module this makes six files.
        QVERIFY(writeFile(proj + "/widgetfile.bin",
                          widgetFile(1, { { "main", { "button", "switch1", "switch2", "unknown" } }, { "s2", { "button" } } })));

        // argv points into these two arrays, so they have to live until the last call of run.
        const QByteArray i = QFile::encodeName(inst), p = QFile::encodeName(proj);
        const char *argv[] = { "modcollect", i.constData(), p.constData() };
        std::vector<std::string> copied;
        QCOMPARE(run(3, argv, &copied), 0);
        // Sorted so that the test does not depend on the order in which modules are copied.
        std::sort(copied.begin(), copied.end());
        const std::vector<std::string> expected = { "pm_button", "pm_drv_fx2n", "pm_drv_fx2n_tcp", "pm_drv_modbus", "pm_keyboards", "pm_switches" };
        QCOMPARE(copied, expected);
        const QString dest = proj + "/download/modules/";
        QCOMPARE(readAll(dest + "pm_switches.so"), QByteArray("module pm_switches"));
        QCOMPARE(QDir(dest).entryList(QDir::Files).size(), 6);

        // A second run copies nothing and leaves an existing module as it is.
        QVERIFY(writeFile(dest + "pm_button.so", "project's own"));
        copied.clear();
        QCOMPARE(run(3, argv, &copied), 0);
        QVERIFY(copied.empty());
        // The content differs from the installation's module, so an overwrite would show here even
        // if the list of copied modules were empty.
        QCOMPARE(readAll(dest + "pm_button.so"), QByteArray("project's own"));
    }

    // Catalogue file names that point elsewhere copy nothing anywhere.
    void refusesNamesOutsideTheFolders()
    {
        QTemporaryDir tmp;
        const QString inst = tmp.filePath("inst");
        const QString proj = tmp.filePath("proj");
        // From inst/modules/hmi, "../../../secret" climbs through modules and inst to this very
        // file. The source exists, so the copy can fail on the name alone.
        QVERIFY(writeFile(tmp.filePath("secret.so"), "outside the installation"));
        QVERIFY(writeFile(inst + "/modules/hmi/ok.so", "ok"));
        QVERIFY(writeFile(inst + "/hmiwidgetclass.xml",
                          "<widgetclasses><widgetclass name=\"a\" filename=\"../../../secret\"/>"
                          "<widgetclass name=\"b\" filename=\"../../../escaped\"/>"
                          "<widgetclass name=\"c\" filename=\"" + QFile::encodeName(tmp.filePath("secret")) + "\"/>"
                          "<widgetclass name=\"d\" filename=\"ok\"/></widgetclasses>"));
        QVERIFY(writeFile(proj + "/widgetfile.bin", widgetFile(0, { { "main", { "a", "b", "c", "d" } } })));
        const QByteArray i = QFile::encodeName(inst), p = QFile::encodeName(proj);
        const char *argv[] = { "modcollect", i.constData(), p.constData() };
        std::vector<std::string> copied;
        // Refused names do not fail the run: it still returns 0, and "ok", the last class in the
        // window, is still copied.
        QCOMPARE(run(3, argv, &copied), 0);
        QCOMPARE(copied, std::vector<std::string> { "ok" });
        QCOMPARE(QDir(proj + "/download/modules").entryList(QDir::Files), QStringList { "ok.so" });
        // From proj/download/modules three steps up also end in this folder, so a copy written
        // through such a name would appear beside secret.so.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList { "secret.so" });
        // No inst/secret.so was written, and the answer is still Refused: the name is judged
        // without the file having to exist.
        QCOMPARE(copyModule(str(inst + "/modules/hmi"), str(proj + "/download/modules"), "../../secret"), CopyResult::Refused);
    }

    // The modules go into download/modules as the project path rule lets
    // them: through a link inside to the folder it leads to, never through
    // one that leads outside, to nothing, through /proc or into upload; a
    // refused name ends the run with the rule's reason and nothing is
    // written anywhere. The project's own files are read as the rule opens
    // them too.
    void writesThroughTheRule_data()
    {
        QTest::addColumn<QString>("link");    // "name->target" made in the project; "@" the outside folder
        QTest::addColumn<QString>("written"); // where the module lands, in the project; empty: refused
        QTest::addColumn<QString>("reason");
        QTest::newRow("plain folders") << "" << "download/modules/pm_button.so" << "";
        // A link that stays inside the project is refused for writing too. Of all the rows, "plain
        // folders" alone expects a module to be written.
        QTest::newRow("download a link inside") << "download->kept" << ""
                                                << "download/modules: download is a link to kept, and the tools never "
                                                   "write through a link";
        QTest::newRow("download a link outside") << "download->@" << ""
                                                 << "download/modules: download is a link that leads outside the "
                                                    "project, to @";
        QTest::newRow("download a dangling link") << "download->gone" << ""
                                                  << "download/modules: download is a link that leads to nothing "
                                                     "(gone does not exist)";
        QTest::newRow("modules through /proc") << "download/modules->/proc/self/cwd" << ""
                                               << "download/modules is a link that leads through /proc, to "
                                                  "/proc/self/cwd, which is another place in each program";
        QTest::newRow("modules into upload") << "download/modules->../upload" << ""
                                             << "download/modules is a link that leads into the folder \"upload\", "
                                                "which is never packed";
        // This row concerns reading. The link leads to a valid widget file, so the refusal comes
        // from where the link points and not from a missing or damaged file.
        QTest::newRow("widget file a link outside") << "widgetfile.bin->@/widgetfile.bin" << ""
                                                    << "widgetfile.bin is a link that leads outside the project, to "
                                                       "@/widgetfile.bin";
    }

    void writesThroughTheRule()
    {
        QFETCH(QString, link);
        QFETCH(QString, written);
        QFETCH(QString, reason);
        QTemporaryDir tmp;
        // The expected messages contain full paths. Resolving links in the temporary path first
        // keeps them equal to what the program prints when the temporary folder itself lies behind
        // a link.
        const QString base = QDir(tmp.path()).canonicalPath();
        const QString inst = base + "/inst", proj = base + "/proj", outside = base + "/outside";
        QVERIFY(writeFile(inst + "/modules/hmi/pm_button.so", "module pm_button"));
        QVERIFY(writeFile(inst + "/hmiwidgetclass.xml", kClasses));
        QVERIFY(writeFile(proj + "/widgetfile.bin", widgetFile(4, { { "main", { "button" } } })));
        QVERIFY(writeFile(outside + "/widgetfile.bin", widgetFile(4, { { "main", { "button" } } })));
        QVERIFY(QDir().mkpath(proj + "/upload"));
        QVERIFY(QDir().mkpath(proj + "/kept"));
        if (!link.isEmpty()) {
            const QString name = proj + '/' + link.section("->", 0, 0);
            // A link cannot be created over an existing file, so the project's widgetfile.bin has
            // to go first. In the rows for download nothing exists yet and the call has no effect.
            QFile::remove(name);
            QDir().mkpath(QFileInfo(name).path());
            // The first argument is the target and the second the link. A relative target counts
            // from the link's own folder, so "../upload" in download/modules leads to proj/upload.
            QVERIFY(QFile::link(link.section("->", 1).replace('@', outside), name));
        }
        // QDir::System is needed to list links that lead to nothing. The iterator does not follow
        // links to folders, so the one through /proc is not entered. Sorting makes two listings
        // comparable.
        const auto listing = [](const QString &root) {
            QStringList all;
            QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext())
                all << it.next();
            all.sort();
            return all;
        };
        const QStringList outsideBefore = listing(outside), uploadBefore = listing(proj + "/upload");

        QProcess p;
        p.setWorkingDirectory(base);
        p.start(qEnvironmentVariable("PF_BIN_DIR") + "/modcollect", { inst, proj });
        QVERIFY(p.waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        QCOMPARE(listing(outside), outsideBefore);
        QCOMPARE(listing(proj + "/upload"), uploadBefore);
        // base is the program's working directory, so /proc/self/cwd would lead the program here.
        // A module written through that link would appear as a file in this folder.
        QVERIFY(QDir(base).entryList(QDir::Files).isEmpty());
        if (written.isEmpty()) {
            // A path refused by the rule has its own exit code, apart from the 254 and 255 of
            // exitCodes, and the reason goes to standard error.
            QCOMPARE(p.exitCode(), 253);
            QCOMPARE(errors, "modcollect: " + reason.replace('@', outside));
            QVERIFY(listing(proj).filter(".so").isEmpty());
            return;
        }
        QVERIFY2(p.exitCode() == 0 && errors.isEmpty(), qPrintable(errors));
        QCOMPARE(readAll(proj + '/' + written), QByteArray("module pm_button"));
    }

    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Any count other than two arguments gives 255, and a project path that is too long gives
        // 254. In the last row neither folder exists in the fresh temporary folder, which still
        // counts as success with nothing to copy.
        QTest::newRow("no arguments") << QStringList() << 255;
        QTest::newRow("three arguments") << QStringList { "a", "b", "c" } << 255;
        QTest::newRow("project path too long") << QStringList { "inst", QString(250, 'p') } << 254;
        QTest::newRow("nothing to collect") << QStringList { "inst", "proj" } << 0;
    }

    void exitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QTemporaryDir tmp;
        QProcess p;
        p.setWorkingDirectory(tmp.path());
        p.start(qEnvironmentVariable("PF_BIN_DIR") + "/modcollect", args);
        QVERIFY(p.waitForFinished(30000));
        // Checked before the code, because exitCode means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), code);
        // readAll reads standard output here, which must stay empty in every row; messages on
        // standard error are not checked.
        QVERIFY(p.readAll().isEmpty());
    }

    // The installation's widget class catalogue, generated by the build,
    // sends each class to the panel module that registers it and names
    // every panel module.
    void installedWidgetCatalogue_data()
    {
        QTest::addColumn<QString>("widgetClass");
        QTest::addColumn<QString>("module");
        QTest::newRow("switch") << "Switch1" << "pm_switches";
        QTest::newRow("last switch") << "Switch19" << "pm_switches";
        QTest::newRow("circle meter") << "circleMeter" << "pm_meters";
        QTest::newRow("circle curve") << "CircleCurve" << "pm_circlecurve";
        QTest::newRow("number keyboard") << "numkeyboard" << "pm_keyboards";
        QTest::newRow("car") << "usrcar1" << "pm_process";
        QTest::newRow("valve") << "valve1" << "pm_valves";
        QTest::newRow("pipe") << "cross" << "pm_pipes";
        // An empty module stands for a class the catalogue does not map; widgetModule returns an
        // empty string for it.
        QTest::newRow("not carried by a panel module") << "BarGraph" << "";
    }

    void installedWidgetCatalogue()
    {
        QFETCH(QString, widgetClass);
        QFETCH(QString, module);
        const QString bin = qEnvironmentVariable("PF_BIN_DIR");
        WidgetCatalogue classes;
        QVERIFY(readWidgetCatalogue(str(bin + "/config/hmiwidgetclass.xml"), classes));
        QCOMPARE(QString::fromStdString(widgetModule(classes, widgetClass.toStdString())), module);

        QStringList named;
        for (const auto &entry : classes)
            named.append(QString::fromStdString(entry.second));
        // Several classes share a module, as Switch1 and Switch19 do, so the names must be reduced
        // to one each before the comparison.
        named.removeDuplicates();
        named.sort();
        QStringList modules;
        for (const QString &file : QDir(bin + "/panel").entryList({ "*.so" }, QDir::Files, QDir::Name))
            modules.append(file.chopped(3));
        // The comparison works both ways: it fails if a class names a module that was not built,
        // and also if a module in the panel folder is named by no class. Both lists are sorted and
        // without ".so" for this.
        QCOMPARE(named, modules);
    }
};

// The guiless main creates a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestModCollect)
#include "tst_modcollect.moc"
