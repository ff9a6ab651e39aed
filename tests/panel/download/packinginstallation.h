// What the tests of the download package share: the installation to pack
// with, a project whose screens use widgets of several panel modules and
// whose devices use two drivers, the listing of an archive, and the check
// that a module is code for the panel.
#ifndef PACKINGINSTALLATION_H
#define PACKINGINSTALLATION_H

#include "elfsyms.h"
#include "projectxml.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

namespace packing {

inline QString binDir()
{
    return QString::fromLocal8Bit(qgetenv("PF_BIN_DIR"));
}

using projectxml::writeFile;

inline void verifyArm(const QString &path)
{
    const elfsyms::Info info = elfsyms::read(path.toStdString());
    QVERIFY2(info.ok, info.error.c_str());
    QCOMPARE(info.elfClass, int(ELFCLASS32));
    QCOMPARE(info.machine, int(EM_ARM));
}

// The files of the build's installation that the packing reads besides the
// panel modules.
inline QStringList packingFiles()
{
    return { QStringLiteral("cfggen"), QStringLiteral("libZqRun.so"), QStringLiteral("modcollect"),
             QStringLiteral("buildtools/makepkg"), QStringLiteral("config/iodevdrv.xml"),
             QStringLiteral("config/hmiwidgetclass.xml") };
}

// An installation to pack with: the build's own when it holds the panel
// build's modules, else one in `scratch` whose panel-module folder holds
// this machine's builds of the same modules (the generator, the runtime
// core, the catalogues, the collector and the packing tool are the
// build's).
inline QString packingInstallation(const QTemporaryDir &scratch, bool *panelBuild)
{
    const QString bin = binDir();
    *panelBuild = !QDir(bin + QStringLiteral("/modules/hmi")).entryList({ QStringLiteral("*.so") }, QDir::Files).isEmpty();
    if (*panelBuild)
        return bin;
    const QString installation = scratch.filePath(QStringLiteral("installation"));
    QDir().mkpath(installation + QStringLiteral("/modules/hmi"));
    QDir().mkpath(installation + QStringLiteral("/buildtools"));
    QDir().mkpath(installation + QStringLiteral("/config"));
    for (const QString &file : packingFiles())
        QFile::link(bin + QLatin1Char('/') + file, installation + QLatin1Char('/') + file);
    for (const char *folder : { "/panel", "/modules" }) {
        const QDir modules(bin + QLatin1String(folder));
        for (const QString &file : modules.entryList({ QStringLiteral("*.so") }, QDir::Files))
            QFile::link(modules.filePath(file), installation + QStringLiteral("/modules/hmi/") + file);
    }
    return installation;
}

inline QStringList archiveMembers(const QString &archive)
{
    QProcess tar;
    tar.start(QStringLiteral("tar"), { QStringLiteral("-tzf"), archive });
    if (!tar.waitForFinished(60000) || tar.exitCode() != 0)
        return { QStringLiteral("<unreadable archive>") };
    return QString::fromLocal8Bit(tar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The names of the modules under download/modules/ of an archive.
inline QStringList archivedModules(const QStringList &members)
{
    QStringList modules;
    const QString folder = QStringLiteral("./download/modules/");
    for (const QString &member : members) {
        if (member.startsWith(folder) && member.size() > folder.size())
            modules.append(member.mid(folder.size()));
    }
    modules.sort();
    return modules;
}

// Two links of different drivers: a serial line with two controllers of
// one driver (its module is packed once), a TCP connection with a third.
inline QByteArray twoDriverDevices()
{
    using namespace projectxml;
    const QByteArray serial = "period=\"500\" status_var=\"\" control_var=\"\" enable=\"1\" redundtype=\"master\" "
                              "masterlink=\"\" timeout=\"500\" params=\"\" driver=\"serial\" devname=\"COM1\" "
                              "baudrate=\"9600\" data_bits=\"8\" parity=\"0\" stop_bits=\"1\"";
    const QByteArray tcp = "period=\"500\" status_var=\"\" control_var=\"\" enable=\"1\" redundtype=\"master\" "
                           "masterlink=\"\" timeout=\"500\" params=\"\" driver=\"tcpclient\" "
                           "server_ip=\"192.168.1.5\" server_port=\"502\"";
    const QByteArray data = "type=\"M\" address=\"0\" dataname=\"plant.run\" status_var=\"\" group=\"0\" "
                            "mode=\"read\" enable=\"1\"";
    return deviceFile({ linkElement("COM1", serial,
                                    { deviceElement("PLC1", "cnet", { data }), deviceElement("PLC2", "cnet") }),
                        linkElement("NET1", tcp, { deviceElement("PLC3", "vorda") }) });
}

inline QStringList twoDriverModules()
{
    return { QStringLiteral("drv_lg_cnet.so"), QStringLiteral("vorda.so") };
}

} // namespace packing

#endif
