// The packing tool never reaches outside the project through a link: a
// project whose "download" folder, a file the tools read or write, or any
// file it would pack is a link leading outside is refused with the link's
// name before anything is made, and what lies outside stays as it was.
// Links that stay inside the project pack as before.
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

Run runTool(const QString &project)
{
    QProcess p;
    p.start(tool(), { project });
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
};

QTEST_MAIN(TestMakePkg)
#include "tst_makepkg.moc"
