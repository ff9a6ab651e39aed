// The designer's Create Package on a project as the designer writes it:
// screens with widgets of several panel modules and devices of two
// drivers. The package carries exactly those modules (32-bit ARM code when
// the panel build is installed), and the configuration files it carries
// read back through the module collector's readers.

#include "downloaddialog.h"
#include "downloadprotection.h"
#include "installationdirectory.h"
#include "modcollect.h"
#include "packinginstallation.h"
#include "transferfixture.h"

using namespace packing;
using namespace projectxml;

namespace {

// Upper bound in milliseconds, two minutes, for the one wait below. The wait polls and ends as
// soon as its condition holds, so a quick run doesn't pay for it.
const int Slow = 120000;

// The project's files as the designer keeps them.
void writeProject(const QString &dir)
{
    writeFile(dir + QStringLiteral("/zqrun.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zqrun name=\"plant\" description=\"\" devicename=\"T7\">\n"
              "    <slaveip addr=\"127.0.0.1\"/>\n    <compile defines=\"\" libs=\"\" libs_linux=\"\" include=\"\"/>\n"
              "    <display mode=\"0\"/>\n</zqrun>");
    writeFile(dir + QStringLiteral("/libhmiuserfun.so"), "user functions");
    // The variable the device data binds.
    writeFile(dir + QStringLiteral("/rtdb.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rtdbs>\n    <rtdb name=\"plant\" sync=\"0\">\n"
              "        <data name=\"run\" type=\"bit\" length=\"1\" init=\"0\" description=\"\"/>\n"
              "    </rtdb>\n</rtdbs>");
    // The links and drivers of this file are what the test expects further down: vorda on a TCP
    // link and cnet on a serial one.
    writeFile(dir + QStringLiteral("/device.xml"), twoDriverDevices());
    writeFile(dir + QStringLiteral("/hmiwindow.xml"),
              screenList({ { "main", "Main screen", "main.xml", true, true },
                           { "pumps", "Pumps", "pumps.xml", false, true } }));
    writeFile(dir + QStringLiteral("/main.xml"),
              screenFile({ { "runLamp", "light1", geometry(20, 20, 40, 40), {}, {} },
                           { "faultLamp", "light2", geometry(80, 20, 40, 40), {}, {} },
                           { "clock", "clock1", geometry(300, 20, 120, 120), {}, {} },
                           { "level", "circleMeter", geometry(20, 200, 160, 160), {}, {} },
                           { "caption", "text", geometry(200, 200, 200, 30), {}, {} } }));
    // light1 stands on this screen as well as on the main one, while Switch1 and motor1 stand only
    // here. The package therefore has to gather the modules of both screens and still carry
    // pm_lights.so once.
    writeFile(dir + QStringLiteral("/pumps.xml"),
              screenFile({ { "start", "Switch1", geometry(20, 20, 80, 80), {}, { { "click", "pump_start();" } } },
                           { "pump", "motor1", geometry(200, 20, 100, 100), {}, {} },
                           { "lamp", "light1", geometry(320, 20, 40, 40), {}, {} } },
                         800, 480, "12632256"));
}

} // namespace

// One pass from project to package and back: write the project, let the dialog pack it, unpack the
// result, then compare modules and configuration with what was written.
class TestPanelPackage : public QObject
{
    Q_OBJECT

private slots:
    void createPackageCarriesTheProjectsModules()
    {
        TransferFixture fixture;
        fixture.usePlugins();
        QTemporaryDir scratch;
        bool panelBuild = false;
        const QString installation = packingInstallation(scratch, &panelBuild);
        // Without panel modules the test still runs on the installation it got, and only the ARM
        // check is left out. Setting the variable turns their absence into a failure, for runs
        // that must cover the panel build.
        if (!panelBuild && qEnvironmentVariableIsSet("PF_REQUIRE_PANEL_MODULES"))
            QFAIL(qPrintable(binDir() + QStringLiteral("/modules/hmi holds no panel module")));
        // Set before the dialog works, since the modules it packs are later compared with the
        // files under this directory.
        installation::setDirectory(installation);
        const QString project = fixture.projectDir.path();
        writeProject(project);

        DownloadDialog dialog(fixture.project);
        dialog.createPkg();
        // Runs the event loop until a message appears, so packing may finish after createPkg
        // returns. It also guarantees the element that shown[0] reads in the next check.
        QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
        QVERIFY2(fixture.gui->texts() == QStringList { "Create package successful!" },
                 qPrintable(fixture.gui->texts().join('\n') + '\n' + fixture.gui->shown[0].informative));

        const QString archive = scratch.filePath(QStringLiteral("package.tar.gz"));
        // A result of 1 means success. It leaves a gzipped tar at the archive path, which the
        // member check and the tar command below both read.
        QCOMPARE(unpackProjectPackage(QFile::encodeName(project + QStringLiteral("/download/zqupdate.zqp")).constData(),
                                      QFile::encodeName(archive).constData(), ""),
                 1);
        // Two drivers give drv_lg_cnet.so and vorda.so, and the widgets give the five pm_ modules:
        // clock1, light1 and light2, circleMeter, motor1, Switch1. The text widget adds no entry.
        // The comparison is exact and ordered, so a surplus module fails as surely as a missing
        // one.
        const QStringList expected { "drv_lg_cnet.so", "pm_clocks.so", "pm_lights.so", "pm_meters.so",
                                     "pm_motors.so",   "pm_switches.so", "vorda.so" };
        QCOMPARE(archivedModules(archiveMembers(archive)), expected);

        const QString unpacked = scratch.filePath(QStringLiteral("unpacked"));
        QVERIFY(QDir().mkpath(unpacked));
        QCOMPARE(QProcess::execute(QStringLiteral("tar"), { QStringLiteral("-xzf"), archive, QStringLiteral("-C"), unpacked }), 0);
        for (const QString &module : expected) {
            const QString path = unpacked + QStringLiteral("/download/modules/") + module;
            // Byte for byte the installed file, which shows that packing neither altered nor
            // truncated the module.
            QCOMPARE(TransferFixture::readFile(path),
                     TransferFixture::readFile(installation + QStringLiteral("/modules/hmi/") + module));
            if (panelBuild)
                verifyArm(path);
        }

        // The configuration files the package carries: both links with their
        // devices and drivers, both screens with their widgets' classes.
        modcollect::DeviceFile devices;
        QVERIFY(modcollect::readDeviceFile((unpacked + QStringLiteral("/device.bin")).toStdString(), devices));
        QStringList links;
        for (const modcollect::Link &link : devices.links) {
            QStringList names;
            for (const modcollect::Device &device : link.devices)
                names << QString::fromStdString(device.name + ":" + device.driver);
            links << QString::fromStdString(link.name + " " + link.type + " ") + names.join(' ');
        }
        // Each entry reads link name, link type, then device:driver pairs. Order counts: PLC2 has
        // to come before PLC1 on COM1, as the reader returns them.
        QCOMPARE(links, (QStringList { "NET1 tcpclient PLC3:vorda", "COM1 serial PLC2:cnet PLC1:cnet" }));
        std::vector<modcollect::Window> windows;
        QVERIFY(modcollect::readWidgetFile((unpacked + QStringLiteral("/widgetfile.bin")).toStdString(), windows));
        QStringList screens;
        for (const modcollect::Window &window : windows) {
            QStringList classes;
            for (const modcollect::Widget &widget : window.widgets)
                classes << QString::fromStdString(widget.className);
            screens << QString::fromStdString(window.name + " ") + classes.join(' ');
        }
        // The last class of each screen, window, is not among the widgets writeProject lists. The
        // main screen thus has five widgets but six classes.
        QCOMPARE(screens, (QStringList { "main light1 light2 clock1 circleMeter text window",
                                         "pumps Switch1 motor1 light1 window" }));
    }
};

QTEST_MAIN(TestPanelPackage)
#include "tst_panel_package.moc"
