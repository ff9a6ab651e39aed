// What a download carries is code for the panel: the user-function library
// that the build tool makes and the modules that the module collector copies
// into download/ are 32-bit ARM objects when the cross tool chain is there.
#include "elfsyms.h"
#include "modcollect.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString binDir()
{
    return QString::fromLocal8Bit(qgetenv("PF_BIN_DIR"));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void verifyArm(const QString &path)
{
    const elfsyms::Info info = elfsyms::read(path.toStdString());
    QVERIFY2(info.ok, info.error.c_str());
    QCOMPARE(info.elfClass, int(ELFCLASS32));
    QCOMPARE(info.machine, int(EM_ARM));
}

} // namespace

class TestPanelDownload : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("arm-linux-gnueabihf-gcc")).isEmpty())
            QSKIP("the ARM cross tool chain is not installed");
    }

    void userFunctionsAreBuiltForThePanel()
    {
        QTemporaryDir project;
        QVERIFY(writeFile(project.filePath(QStringLiteral("compile/userfunc.h")), "#define ANSWER 42\n"));
        QVERIFY(writeFile(project.filePath(QStringLiteral("src/user fun.c")),
                          "int user_answer(void) { return ANSWER; }\n"));
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("PANEL_CC"));
        env.insert(QStringLiteral("LDFLAGS_LINUX"), QLatin1Char('"') + project.filePath(QStringLiteral("src/user fun.c")) + QLatin1Char('"'));
        tool.setProcessEnvironment(env);
        tool.start(binDir() + QStringLiteral("/buildtools/ZqGenDll"), {project.path()});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
        const QString library = project.filePath(QStringLiteral("libhmiuserfun.so"));
        verifyArm(library);
        const elfsyms::Info info = elfsyms::read(library.toStdString());
        QVERIFY(std::find(info.exports.begin(), info.exports.end(), "user_answer") != info.exports.end());
    }

    // The installation's panel-module folder holds the panel build, and
    // what the collector copies from it into download/ is ARM code.
    void collectedModulesAreBuiltForThePanel()
    {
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
};

QTEST_MAIN(TestPanelDownload)
#include "tst_panel_download.moc"
