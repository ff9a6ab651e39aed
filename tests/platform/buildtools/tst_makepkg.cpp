// The packing tool never reaches outside the project through a link: a
// project whose "download" folder, a file the tools read or write, or any
// file it would pack is a link leading outside is refused with the link's
// name before anything is made, and what lies outside stays as it was.
// Links that stay inside the project pack as before. The names of the
// project path table, listed as a screen, get the verdicts the rule gives
// them; a "download" folder put in the way while the tools run is not
// followed.
#include "pathcases.h"
#include "projectxml.h"
#include "uploadsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace uploadsupport;

namespace {

// The build's installation: the tool, the configuration generator and the
// runtime core it loads.
QString tool()
{
    return qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/buildtools/makepkg");
}

struct Run {
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

Run runTool(const QString &project, const QString &program = tool())
{
    QProcess p;
    p.start(program, { project });
    Run run;
    run.finished = p.waitForFinished(120000);
    run.exitCode = p.exitCode();
    run.errors = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return run;
}

bool makeLink(const QString &target, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    return QFile::link(target, path);
}

// An installation to pack with, in `folder`: the build's packing tool, its
// generator with the runtime core and its collector with the catalogues,
// and an empty panel-module folder. A program given a script runs that
// shell text first, then the build's own program ("$@" passed on).
QString installation(const QString &folder, const QByteArray &beforeGenerator = {},
                     const QByteArray &beforeCollector = {})
{
    const QString bin = qEnvironmentVariable("PF_BIN_DIR");
    QDir().mkpath(folder + QStringLiteral("/modules/hmi"));
    QDir().mkpath(folder + QStringLiteral("/config"));
    makeLink(bin + QStringLiteral("/buildtools/makepkg"), folder + QStringLiteral("/buildtools/makepkg"));
    for (const char *file : { "libZqRun.so", "config/iodevdrv.xml", "config/hmiwidgetclass.xml" })
        QFile::link(bin + QLatin1Char('/') + QLatin1String(file), folder + QLatin1Char('/') + QLatin1String(file));
    const QPair<const char *, QByteArray> programs[] = { { "cfggen", beforeGenerator },
                                                         { "modcollect", beforeCollector } };
    for (const auto &program : programs) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(program.first);
        const QString real = bin + QLatin1Char('/') + QLatin1String(program.first);
        if (program.second.isEmpty()) {
            QFile::link(real, path);
            continue;
        }
        writeFile(path, "#!/bin/sh\n" + program.second + "\nexec '" + QFile::encodeName(real) + "' \"$@\"\n");
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return folder + QStringLiteral("/buildtools/makepkg");
}

// The members of the archive the tool made, or a text that says it is none.
QStringList members(const QString &archive)
{
    QProcess tar;
    tar.start(QStringLiteral("tar"), { QStringLiteral("-tzf"), archive });
    if (!tar.waitForFinished(60000) || tar.exitCode() != 0)
        return { QStringLiteral("<no archive>") };
    return QString::fromLocal8Bit(tar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestMakePkg : public QObject
{
    Q_OBJECT

private slots:
    void linksLeadingOutsideAreRefused_data()
    {
        // Where the link stands in the project, and where it leads: a path
        // below the outside folder (which holds "modules/pm_kept.so",
        // "screen.xml" and "device.bin").
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");

        QTest::newRow("download folder") << "download" << "";
        QTest::newRow("module folder") << "download/modules" << "modules";
        QTest::newRow("archive, not there yet") << "download/zqupdate.tar.gz" << "new.tar.gz";
        QTest::newRow("configuration file the generator writes") << "device.bin" << "device.bin";
        QTest::newRow("screen the generator reads") << "main.xml" << "screen.xml";
        QTest::newRow("file in a folder") << "screens/second.xml" << "screen.xml";
    }

    void linksLeadingOutsideAreRefused()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);

        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString base = QDir(work.path()).canonicalPath();
        const QString outside = base + QStringLiteral("/outside");
        QVERIFY(writeFile(outside + QStringLiteral("/modules/pm_kept.so"), "a module of another installation"));
        QVERIFY(writeFile(outside + QStringLiteral("/screen.xml"), "<hmiwidget/>"));
        QVERIFY(writeFile(outside + QStringLiteral("/device.bin"), "another project's devices"));
        const QMap<QString, QByteArray> before = tree(outside);

        const QString project = base + QStringLiteral("/project");
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        QVERIFY(writeFile(project + QStringLiteral("/zqrun.xml"), "<project/>"));
        const QString leadsTo = target.isEmpty() ? outside : outside + QLatin1Char('/') + target;
        QVERIFY(makeLink(leadsTo, project + QLatin1Char('/') + link));

        const Run run = runTool(project);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.errors, QStringLiteral("makepkg: %1 is a link that leads outside the project, to %2: the "
                                            "project is not packed")
                                     .arg(link, leadsTo));
        QCOMPARE(tree(outside), before);
        // Nothing was made in the project either.
        for (const char *made : { "device.bin", "widgetfile.bin", "download/zqupdate.tar.gz" }) {
            if (link != QLatin1String(made))
                QVERIFY2(!QFileInfo::exists(project + QLatin1Char('/') + QLatin1String(made)), made);
        }
    }

    // Every link that leads outside is named, one a line.
    void everyLinkIsNamed()
    {
        QTemporaryDir work;
        const QString base = QDir(work.path()).canonicalPath();
        const QString project = base + QStringLiteral("/project");
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        QVERIFY(makeLink(QStringLiteral("/nowhere/at/all"), project + QStringLiteral("/a dangling link")));
        QVERIFY(makeLink(QStringLiteral("../elsewhere"), project + QStringLiteral("/download")));
        const Run run = runTool(project);
        QCOMPARE(run.exitCode, 2);
        QStringList lines = run.errors.split(QLatin1Char('\n'));
        lines.sort();
        QCOMPARE(lines,
                 (QStringList { "makepkg: a dangling link is a link that leads outside the project, to "
                                "/nowhere/at/all: the project is not packed",
                                "makepkg: download is a link that leads outside the project, to " + base
                                        + "/elsewhere: the project is not packed" }));
    }

    // Links that stay inside the project, and links in the folders that are
    // not packed, do not stand in the way.
    void linksInsideThePackedProject()
    {
        QTemporaryDir work;
        const QString base = QDir(work.path()).canonicalPath();
        const QString project = base + QStringLiteral("/project");
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        QVERIFY(writeFile(project + QStringLiteral("/zqrun.xml"), "<project/>"));
        QVERIFY(writeFile(project + QStringLiteral("/shared/screens/main.xml"), "<hmiwidget/>"));
        QVERIFY(makeLink(QStringLiteral("shared/screens"), project + QStringLiteral("/screens")));
        QVERIFY(makeLink(project + QStringLiteral("/zqrun.xml"), project + QStringLiteral("/copy.xml")));
        QVERIFY(makeLink(QStringLiteral("/etc"), project + QStringLiteral("/upload/etc")));
        QVERIFY(makeLink(QStringLiteral("/etc"), project + QStringLiteral("/logo/etc")));
        const Run run = runTool(project);
        QVERIFY(run.finished);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QString archive = project + QStringLiteral("/download/zqupdate.tar.gz");
        QVERIFY(readFile(archive).startsWith("\x1f\x8b"));
        QProcess tar;
        tar.start(QStringLiteral("tar"), { QStringLiteral("-tvzf"), archive });
        QVERIFY(tar.waitForFinished(60000));
        const QString listing = QString::fromLocal8Bit(tar.readAllStandardOutput());
        QVERIFY2(listing.contains(QStringLiteral("./screens -> shared/screens")), qPrintable(listing));
        QVERIFY2(listing.contains(QStringLiteral("./shared/screens/main.xml")), qPrintable(listing));
    }

    // The archive leaves out exactly the names the rule says no package
    // carries (the check tool tells them, one a line): whatever stands
    // under them, and nothing else of the same names further down.
    void namesNeverPacked()
    {
        QProcess checker;
        checker.start(qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/buildtools/projectpath"),
                      { QStringLiteral("--never-packed") });
        QVERIFY(checker.waitForFinished(30000));
        QCOMPARE(checker.exitCode(), 0);
        const QStringList never = QString::fromLocal8Bit(checker.readAllStandardOutput()).split(QLatin1Char('\n'),
                                                                                               Qt::SkipEmptyParts);
        QCOMPARE(never, (QStringList { "download", "upload", "logo", "zqupdate.stale" }));

        QTemporaryDir work;
        const QString project = QDir(work.path()).canonicalPath() + QStringLiteral("/project");
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        QVERIFY(writeFile(project + QStringLiteral("/download/zqupdate.zqp"), "an earlier package"));
        QVERIFY(writeFile(project + QStringLiteral("/upload/zqrun.xml"), "an upload"));
        QVERIFY(writeFile(project + QStringLiteral("/logo/logo"), "a start-up screen"));
        QVERIFY(writeFile(project + QStringLiteral("/zqupdate.stale"), "package=download/zqupdate.zqp\n"));
        QStringList kept;
        for (const QString &name : never) {
            QVERIFY(writeFile(project + QStringLiteral("/sub/") + name, "a file further down"));
            QVERIFY(writeFile(project + QLatin1Char('/') + name + QStringLiteral(".txt"), "another name"));
            kept << QStringLiteral("./sub/") + name << QStringLiteral("./") + name + QStringLiteral(".txt");
        }
        const Run run = runTool(project);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        const QStringList packed = members(project + QStringLiteral("/download/zqupdate.tar.gz"));
        for (const QString &name : never)
            for (const QString &member : packed)
                QVERIFY2(member != QStringLiteral("./") + name && !member.startsWith(QStringLiteral("./") + name + '/'),
                         qPrintable(member));
        for (const QString &member : kept)
            QVERIFY2(packed.contains(member), qPrintable(member));
    }

    // Every name of the project path table as the one screen of a project:
    // a name inside is packed; any other refuses the packing, by the tool's
    // own check of the links it would pack or by the generator, with the
    // rule's words about it, no archive is made and nothing outside changes.
    void screenNamesOfThePathTable_data() { pathcases::addRows(); }

    void screenNamesOfThePathTable()
    {
        QFETCH(QByteArray, tag);
        const QByteArray screen = projectxml::screenFile({ { "lamp", "gadget", projectxml::geometry(1, 2, 3, 4), {}, {} } });
        const pathcases::Built built(pathcases::find(tag), screen);
        QVERIFY(built.isValid());
        const QString project = built.project();
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        QVERIFY(writeFile(project + QStringLiteral("/hmiwindow.xml"),
                          projectxml::screenList({ { "main", "Main", QFile::encodeName(built.name()), true, true } })));
        QTemporaryDir work;
        const auto outside = built.outsideTree();
        const Run run = runTool(project, installation(work.filePath(QStringLiteral("installation"))));
        QVERIFY(run.finished);
        QCOMPARE(built.outsideTree(), outside);
        const QString archive = project + QStringLiteral("/download/zqupdate.tar.gz");
        if (built.inside()) {
            QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
            QVERIFY(members(archive).contains(QStringLiteral("./widgetfile.bin")));
            return;
        }
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.errors.contains(built.linkReason()), qPrintable(run.errors + "\nwanted: " + built.linkReason()));
        QVERIFY2(run.errors.startsWith(QStringLiteral("makepkg: ")), qPrintable(run.errors));
        QVERIFY(!QFileInfo::exists(archive));
    }

    // A name the tools write or empty, put in the way as a link that stays
    // inside the project (the table of outputs): the packing is refused
    // with the rule's reason before anything is made, the files at the
    // link's target keep their bytes and times (the user's modules, the
    // project's own, an earlier package that would be packed again), and
    // no archive is made.
    void outputLinksOfTheTable_data() { pathcases::addOutputLinkRows(); }

    void outputLinksOfTheTable()
    {
        QFETCH(QByteArray, tag);
        const pathcases::OutputLink &c = pathcases::findOutputLink(tag);
        QTemporaryDir work;
        const QString project = QDir(work.path()).canonicalPath() + QStringLiteral("/project");
        QVERIFY(pathcases::layOutOutputLink(
            c, project, projectxml::screenFile({ { "lamp", "gadget", projectxml::geometry(1, 2, 3, 4), {}, {} } })));
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        const auto before = pathcases::projectFiles(project);
        const QMap<QString, QByteArray> download = tree(project + QStringLiteral("/download"));
        const Run run = runTool(project);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.errors,
                 QStringLiteral("makepkg: %1: the project is not packed").arg(pathcases::outputLinkReason(c)));
        QCOMPARE(pathcases::projectFiles(project), before);
        QCOMPARE(tree(project + QStringLiteral("/download")), download);
    }

    // The download folder is checked as the folder the tools write in: a
    // link there that leads to nothing is named by the tool itself, before
    // anything is made, and so is one through /proc or into upload.
    void downloadFolderRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("dangling link") << "missing" << "download is a link that leads to nothing (missing does not exist)";
        QTest::newRow("dangling link into a folder") << "gone/deeper"
                                                     << "download is a link that leads to nothing (gone/deeper does not "
                                                        "exist)";
        QTest::newRow("link through /proc") << "/proc/self/cwd"
                                            << "download is a link that leads through /proc, to /proc/self/cwd, which is "
                                               "another place in each program";
        QTest::newRow("link into upload") << "upload" << "download is a link that leads into the folder \"upload\", "
                                                         "which is never packed";
        QTest::newRow("a file") << "" << "download is not a folder";
    }

    void downloadFolderRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir work;
        const QString project = work.filePath(QStringLiteral("project"));
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        QVERIFY(QDir().mkpath(project + QStringLiteral("/upload")));
        if (target.isEmpty())
            QVERIFY(writeFile(project + QStringLiteral("/download"), "a file"));
        else
            QVERIFY(makeLink(target, project + QStringLiteral("/download")));
        const QMap<QString, QByteArray> before = tree(project);
        const Run run = runTool(project);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.errors, QStringLiteral("makepkg: %1: the project is not packed").arg(reason));
        QCOMPARE(tree(project), before);
    }

    // Another program puts a link to an outside folder in place of the
    // checked "download" folder while the tools run (here: as the generator
    // or the collector runs): the tool does not follow it, neither to empty
    // its "modules" nor to write the archive there, and says so.
    void downloadSwappedWhileTheToolsRun_data()
    {
        QTest::addColumn<bool>("byTheGenerator"); // else by the collector
        QTest::newRow("while the generator runs") << true;
        QTest::newRow("while the collector runs") << false;
    }

    void downloadSwappedWhileTheToolsRun()
    {
        QFETCH(bool, byTheGenerator);
        QTemporaryDir work;
        const QString base = QDir(work.path()).canonicalPath();
        const QString project = base + QStringLiteral("/project"), outside = base + QStringLiteral("/outside");
        QVERIFY(writeFile(outside + QStringLiteral("/modules/pm_kept.so"), "a module of another installation"));
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        QVERIFY(writeFile(project + QStringLiteral("/download/modules/pm_earlier.so"), "an earlier run's"));
        QVERIFY(writeFile(project + QStringLiteral("/device.xml"),
                          projectxml::deviceFile({ projectxml::linkElement("L", "driver=\"none\"",
                                                                           { projectxml::deviceElement("D", "cnet") }) })));
        const QMap<QString, QByteArray> before = tree(outside);
        const QByteArray swap = "mv '" + QFile::encodeName(project) + "/download' '" + QFile::encodeName(project)
                + "/download.moved' && ln -s '" + QFile::encodeName(outside) + "' '" + QFile::encodeName(project)
                + "/download'";
        const QString makepkg = installation(base + QStringLiteral("/installation"), byTheGenerator ? swap : QByteArray(),
                                             byTheGenerator ? QByteArray() : swap);
        const Run run = runTool(project, makepkg);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.errors,
                 QStringLiteral("makepkg: download leads outside the project, to %1: the project is not packed").arg(outside));
        QCOMPARE(tree(outside), before);
    }

    // A project folder, or an installation folder, whose name ends in a
    // line end reaches every tool whole: beside a folder of the name
    // without it, which holds another project (or another installation,
    // whose generator would say so), the packing writes in its own
    // project only, and the other folder is untouched.
    void namesEndingInALineEnd_data()
    {
        QTest::addColumn<bool>("project");      // the project folder's name ends in "\n"
        QTest::addColumn<bool>("installation"); // the installation folder's name does
        QTest::newRow("project folder") << true << false;
        QTest::newRow("installation folder") << false << true;
        QTest::newRow("both") << true << true;
    }

    void namesEndingInALineEnd()
    {
        QFETCH(bool, project);
        QFETCH(bool, installation);
        QTemporaryDir work;
        const QString base = QDir(work.path()).canonicalPath();
        const QString packed = base + (project ? QStringLiteral("/p\n") : QStringLiteral("/p"));
        const QString other = base + QStringLiteral("/p");
        QVERIFY(writeFile(packed + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        QVERIFY(writeFile(packed + QStringLiteral("/zqrun.xml"), "<project/>"));
        if (project) {
            QVERIFY(writeFile(other + QStringLiteral("/libhmiuserfun.so"), "another project's functions"));
            QVERIFY(writeFile(other + QStringLiteral("/zqrun.xml"), "<another project/>"));
            QVERIFY(writeFile(other + QStringLiteral("/device.bin"), "another project's devices"));
        }
        const QString inst = base + (installation ? QStringLiteral("/inst\n") : QStringLiteral("/inst"));
        const QString makepkg = ::installation(inst);
        if (installation) {
            QVERIFY(writeFile(base + QStringLiteral("/inst/cfggen"), "#!/bin/sh\necho another installation >&2\nexit 2\n"));
            QVERIFY(QFile(base + QStringLiteral("/inst/cfggen")).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
            QVERIFY(writeFile(base + QStringLiteral("/inst/libZqRun.so"), "another runtime core"));
        }
        const auto before = pathcases::treeBelow(other, true);
        const auto beforeInstallation = pathcases::treeBelow(base + QStringLiteral("/inst"), true);

        const Run run = runTool(packed, makepkg);
        QVERIFY(run.finished);
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(members(packed + QStringLiteral("/download/zqupdate.tar.gz")).contains(QStringLiteral("./device.bin")));
        if (project)
            QCOMPARE(pathcases::treeBelow(other, true), before);
        if (installation)
            QCOMPARE(pathcases::treeBelow(base + QStringLiteral("/inst"), true), beforeInstallation);
    }

    // The tool names the check it needs when the installation lacks it.
    void checkerMissing()
    {
        QTemporaryDir work;
        const QString folder = work.filePath(QStringLiteral("installation/buildtools"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(tool(), folder + QStringLiteral("/makepkg")));
        const QString project = work.filePath(QStringLiteral("project"));
        QVERIFY(writeFile(project + QStringLiteral("/libhmiuserfun.so"), "user functions"));
        const Run run = runTool(project, folder + QStringLiteral("/makepkg"));
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.errors, QStringLiteral("makepkg: the check of the project's paths is not installed: it was "
                                            "looked for at %1/projectpath")
                                     .arg(QDir(folder).canonicalPath()));
        QVERIFY(!QFileInfo::exists(project + QStringLiteral("/download")));
    }
};

QTEST_MAIN(TestMakePkg)
#include "tst_makepkg.moc"
