// What a download carries is code for the panel: the user-function library
// and the expansion modules that the build tools make, and the modules that
// the packing tool has the module collector copy into the download archive,
// are 32-bit ARM objects when the cross tool chain is there; the archive
// carries every panel module a project needs and nothing else, found from
// the configuration files the generator writes from the project.
#include "modcollect.h"
#include "packinginstallation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace packing;

namespace {

bool hasCrossToolChain()
{
    return !QStandardPaths::findExecutable(QStringLiteral("arm-linux-gnueabihf-gcc")).isEmpty();
}

#define SKIP_WITHOUT_CROSS_TOOL_CHAIN()                                                                                \
    do {                                                                                                               \
        if (!hasCrossToolChain())                                                                                      \
            QSKIP("the ARM cross tool chain is not installed");                                                       \
    } while (false)

bool exports(const QString &library, const char *symbol)
{
    const elfsyms::Info info = elfsyms::read(library.toStdString());
    return std::find(info.exports.begin(), info.exports.end(), symbol) != info.exports.end();
}

// Runs a program to its end; its error output when it failed, else empty.
QString runTool(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForFinished(120000))
        return program + QStringLiteral(" did not end");
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(tool.readAllStandardError());
    return QString();
}

QProcessEnvironment panelCompilerEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("PANEL_CC"));
    env.remove(QStringLiteral("CC"));
    return env;
}

} // namespace

class TestPanelDownload : public QObject
{
    Q_OBJECT

private slots:
    void userFunctionsAreBuiltForThePanel()
    {
        SKIP_WITHOUT_CROSS_TOOL_CHAIN();
        QTemporaryDir project;
        QVERIFY(writeFile(project.filePath(QStringLiteral("compile/userfunc.h")), "#define ANSWER 42\n"));
        QVERIFY(writeFile(project.filePath(QStringLiteral("src/user fun.c")),
                          "int user_answer(void) { return ANSWER; }\n"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PANEL_CC"));
        env.insert(QStringLiteral("LDFLAGS_LINUX"), QLatin1Char('"') + project.filePath(QStringLiteral("src/user fun.c")) + QLatin1Char('"'));
        const QString failure = runTool(binDir() + QStringLiteral("/buildtools/ZqGenDll"), { project.path() }, env);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString library = project.filePath(QStringLiteral("libhmiuserfun.so"));
        verifyArm(library);
        QVERIFY(exports(library, "user_answer"));
    }

    // A user expansion module is built with the same compiler as the user
    // functions, also when the host's compiler is named in CC.
    void expansionModuleIsBuiltForThePanel()
    {
        SKIP_WITHOUT_CROSS_TOOL_CHAIN();
        QTemporaryDir project;
        QVERIFY(writeFile(project.filePath(QStringLiteral("src dir/io.c")), "int io_value(void) { return IO_VALUE; }\n"));
        QProcessEnvironment env = panelCompilerEnvironment();
        env.insert(QStringLiteral("CC"), QStringLiteral("cc"));
        env.insert(QStringLiteral("PRJ_DIR"), project.path());
        env.insert(QStringLiteral("MdlName"), QStringLiteral("io_mod"));
        env.insert(QStringLiteral("CFLAGS"), QStringLiteral("-DIO_VALUE=7"));
        env.insert(QStringLiteral("LDFLAGS"), QLatin1Char('"') + project.filePath(QStringLiteral("src dir/io.c")) + QStringLiteral("\" "));
        const QString failure = runTool(binDir() + QStringLiteral("/buildtools/ZqGenMdl"), {}, env);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString library = project.filePath(QStringLiteral("libio_mod.so"));
        verifyArm(library);
        QVERIFY(exports(library, "io_value"));
    }

    // The installation's panel-module folder holds the panel build, and
    // what the collector copies from it into download/ is ARM code.
    void collectedModulesAreBuiltForThePanel()
    {
        SKIP_WITHOUT_CROSS_TOOL_CHAIN();
        const QString hmi = binDir() + QStringLiteral("/modules/hmi");
        const QStringList modules = QDir(hmi).entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
        // scripts/test asks for them once the panel build is there.
        if (modules.isEmpty() && qEnvironmentVariableIsSet("PF_REQUIRE_PANEL_MODULES"))
            QFAIL(qPrintable(hmi + QStringLiteral(" holds no panel module")));
        if (modules.isEmpty())
            QSKIP("no panel build (scripts/panel-build) beside this build");
        for (const char *expected : {"pm_switches.so", "pm_meters.so", "vorda.so", "drv_lg_cnet.so", "libpm_syswindows.so"})
            QVERIFY2(modules.contains(QLatin1String(expected)), expected);
        QTemporaryDir project;
        const std::string download = project.filePath(QStringLiteral("download/modules")).toStdString();
        for (const QString &file : modules) {
            const QString name = file.chopped(3);
            QCOMPARE(int(modcollect::copyModule(hmi.toStdString(), download, name.toStdString())),
                     int(modcollect::CopyResult::Copied));
            verifyArm(project.filePath(QStringLiteral("download/modules/") + file));
        }
    }

    // A project whose screens use a widget of every panel module and whose
    // devices use two drivers: the packing tool has the generator write the
    // configuration files and runs the collector, and the archive carries
    // exactly those modules, built for the panel when the panel build is
    // installed. A project of no device and no screen is packed without
    // modules, also when an earlier run left some.
    void packageCarriesTheProjectsModules()
    {
        using namespace projectxml;
        QTemporaryDir scratch;
        bool panelBuild = false;
        const QString installation = packingInstallation(scratch, &panelBuild);
        if (!panelBuild && qEnvironmentVariableIsSet("PF_REQUIRE_PANEL_MODULES"))
            QFAIL(qPrintable(binDir() + QStringLiteral("/modules/hmi holds no panel module")));

        modcollect::WidgetCatalogue catalogue;
        QVERIFY(modcollect::readWidgetCatalogue((binDir() + QStringLiteral("/config/hmiwidgetclass.xml")).toStdString(),
                                                catalogue));
        QStringList expected = twoDriverModules();
        QList<QByteArray> classes;
        for (const auto &entry : catalogue) {
            const QString module = QString::fromStdString(entry.second) + QStringLiteral(".so");
            if (!expected.contains(module)) {
                expected.append(module);
                classes.append(QByteArray::fromStdString(entry.first));
            }
        }
        QVERIFY(classes.size() > 1);
        expected.sort();
        // A second widget of a module, and a class no panel module carries.
        classes << classes.first() << "BarGraph";
        // Half of the widgets on each of two screens.
        QList<Widget> screens[2];
        for (int i = 0; i < classes.size(); ++i)
            screens[i % 2].append({ "w" + QByteArray::number(i), classes[i], geometry(10 * i, 10, 40, 40), {}, {} });

        const QString project = scratch.filePath(QStringLiteral("project"));
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        QVERIFY(writeFile(project + QStringLiteral("/zqrun.xml"), "<project/>"));
        QVERIFY(writeFile(project + QStringLiteral("/download/modules/pm_earlier.so"), "left by an earlier run"));
        QVERIFY(writeFile(project + QStringLiteral("/download/zqupdate.zqp"), "earlier package"));
        QVERIFY(writeFile(project + QStringLiteral("/device.xml"), twoDriverDevices()));
        QVERIFY(writeFile(project + QStringLiteral("/hmiwindow.xml"),
                          screenList({ { "main", "Main", "main.xml", true, true },
                                       { "second", "Second", "screens/second.xml", false, true } })));
        QVERIFY(writeFile(project + QStringLiteral("/main.xml"), screenFile(screens[0])));
        QVERIFY(writeFile(project + QStringLiteral("/screens/second.xml"), screenFile(screens[1])));

        const QString makepkg = installation + QStringLiteral("/buildtools/makepkg");
        const QString archive = project + QStringLiteral("/download/zqupdate.tar.gz");
        QString failure = runTool(makepkg, { project }, QProcessEnvironment::systemEnvironment());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QStringList members = archiveMembers(archive);
        QCOMPARE(archivedModules(members), expected);
        for (const char *file : { "./zqrun.xml", "./device.bin", "./widgetfile.bin", "./main.xml", "./screens/second.xml" })
            QVERIFY2(members.contains(QLatin1String(file)), file);
        QVERIFY(!members.contains(QStringLiteral("./download/zqupdate.zqp")));
        QVERIFY(members.filter(QStringLiteral("zqupdate.tar.gz")).isEmpty());

        const QString unpacked = scratch.filePath(QStringLiteral("unpacked"));
        QDir().mkpath(unpacked);
        QCOMPARE(QProcess::execute(QStringLiteral("tar"), { QStringLiteral("-xzf"), archive, QStringLiteral("-C"), unpacked }), 0);
        for (const QString &module : expected) {
            const QString path = unpacked + QStringLiteral("/download/modules/") + module;
            QFile packed(path), installed(installation + QStringLiteral("/modules/hmi/") + module);
            QVERIFY(packed.open(QIODevice::ReadOnly) && installed.open(QIODevice::ReadOnly));
            QVERIFY2(packed.readAll() == installed.readAll(), qPrintable(module));
            if (panelBuild)
                verifyArm(path);
        }

        // Without devices and screens the project is packed as it stands.
        QFile::remove(project + QStringLiteral("/device.xml"));
        QFile::remove(project + QStringLiteral("/hmiwindow.xml"));
        failure = runTool(makepkg, { project }, QProcessEnvironment::systemEnvironment());
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(archivedModules(archiveMembers(archive)), QStringList());
        QVERIFY(archiveMembers(archive).contains(QStringLiteral("./widgetfile.bin")));
        QVERIFY(!QFile::exists(project + QStringLiteral("/download/modules")));
    }

    // A project that asks for modules is not packed without what the
    // generator and the collector need of the installation; the tool names
    // what is missing with the path it was looked for at.
    void packingNamesWhatTheInstallationLacks_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::newRow("configuration generator")
                << "cfggen" << "the configuration generator is not installed: it was looked for at %1";
        QTest::newRow("runtime core")
                << "libZqRun.so"
                << "the runtime core that the configuration generator loads is not installed: it was looked for at %1";
        QTest::newRow("collector") << "modcollect" << "the module collector is not installed: it was looked for at %1";
        QTest::newRow("panel modules")
                << "modules/hmi"
                << "the panel modules are not installed (scripts/panel-build builds them): they were looked for at %1";
        QTest::newRow("driver catalogue")
                << "config/iodevdrv.xml" << "the catalogue iodevdrv.xml is not installed: it was looked for at %1";
        QTest::newRow("widget class catalogue")
                << "config/hmiwidgetclass.xml" << "the catalogue hmiwidgetclass.xml is not installed: it was looked for at %1";
    }

    void packingNamesWhatTheInstallationLacks()
    {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        QTemporaryDir scratch;
        const QString installation = scratch.filePath(QStringLiteral("installation"));
        QVERIFY(QDir().mkpath(installation + QStringLiteral("/buildtools")));
        QVERIFY(QDir().mkpath(installation + QStringLiteral("/modules/hmi")));
        QVERIFY(QFile::copy(binDir() + QStringLiteral("/buildtools/makepkg"), installation + QStringLiteral("/buildtools/makepkg")));
        QVERIFY(QFile::link(binDir() + QStringLiteral("/buildtools/projectpath"), installation + QStringLiteral("/buildtools/projectpath")));
        for (const char *file : { "cfggen", "libZqRun.so" })
            QVERIFY(QFile::link(binDir() + QLatin1Char('/') + QLatin1String(file), installation + QLatin1Char('/') + QLatin1String(file)));
        for (const char *file : { "modcollect", "config/iodevdrv.xml", "config/hmiwidgetclass.xml" })
            QVERIFY(writeFile(installation + QLatin1Char('/') + QLatin1String(file), "x"));
        QFile(installation + QStringLiteral("/modcollect")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        const QString absent = installation + QLatin1Char('/') + missing;
        QVERIFY(QFileInfo(absent).isDir() && !QFileInfo(absent).isSymLink() ? QDir(absent).removeRecursively()
                                                                            : QFile::remove(absent));

        const QString project = scratch.filePath(QStringLiteral("project"));
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "x"));
        QVERIFY(writeFile(project + QStringLiteral("/device.xml"), twoDriverDevices()));
        QProcess tool;
        tool.start(installation + QStringLiteral("/buildtools/makepkg"), { project });
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY(tool.exitCode() != 0);
        QCOMPARE(QString::fromLocal8Bit(tool.readAllStandardError()).trimmed(),
                 QStringLiteral("makepkg: ") + message.arg(absent));
        QVERIFY(!QFile::exists(project + QStringLiteral("/download/zqupdate.tar.gz")));
    }

    // A generator that refuses the project fails the packing with its
    // reason; no archive is made and the configuration files of the earlier
    // run stay.
    void generatorFailureFailsThePacking()
    {
        QTemporaryDir scratch;
        bool panelBuild = false;
        const QString installation = packingInstallation(scratch, &panelBuild);
        const QString project = scratch.filePath(QStringLiteral("project"));
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "x"));
        QVERIFY(writeFile(project + QStringLiteral("/device.xml"),
                          projectxml::deviceFile({ projectxml::linkElement("L", "driver=\"modem\"", {}) })));
        QVERIFY(writeFile(project + QStringLiteral("/device.bin"), "earlier"));
        QProcess tool;
        tool.start(installation + QStringLiteral("/buildtools/makepkg"), { project });
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 2);
        const QString errors = QString::fromLocal8Bit(tool.readAllStandardError()).trimmed();
        QVERIFY2(errors.startsWith(QStringLiteral("makepkg: the configuration generator %1/cfggen failed: cfggen: "
                                                  "device.xml line 3: the link L: the link type \"modem\" is none of")
                                           .arg(installation)),
                 qPrintable(errors));
        QVERIFY(!QFile::exists(project + QStringLiteral("/download/zqupdate.tar.gz")));
        QFile earlier(project + QStringLiteral("/device.bin"));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }
};

QTEST_MAIN(TestPanelDownload)
#include "tst_panel_download.moc"
