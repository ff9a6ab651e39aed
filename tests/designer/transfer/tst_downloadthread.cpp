// DownloadThread in its three modes against a fake panel.

#include "downloadthread.h"
#include "fakepanel.h"
#include "installationdirectory.h"
#include "panelmodelcatalog.h"
#include "qdesignerformeditorinterface.h"
#include "qhmiproject.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

using Events = std::vector<std::string>;

class TestDownloadThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void projectDownloadWithoutUpgradeFolder();
    void panelModel_data();
    void panelModel();
    void failures_data();
    void failures();
    void upgradeDecision_data();
    void upgradeDecision();
    void failedUpgradeStopsTheDownload();
    void newestUpgradePackage_data();
    void newestUpgradePackage();

    void sendPackageAlwaysArrivesAsZqupdate();
    void sendAndWait_data();
    void sendAndWait();

    void destroyingRunningThreadStopsIt();

private:
    // Gives -1 when the thread has not ended after 30 seconds, a value no test expects, so a hang
    // shows up as a failed comparison.
    int run(DownloadThread &thread);
    void writeFile(const QString &path, const QByteArray &content);

    QDesignerFormEditorInterface *m_core = nullptr;
    QHmiProject *m_project = nullptr;
    FakePanel *m_panel = nullptr;
    QTemporaryDir *m_projectDir = nullptr;
    QTemporaryDir *m_installation = nullptr;
};

// Replaces the whole catalogue with one entry, so T7 is the only model name that can be found and
// a project set to T9 stands for an unknown model. The project uses the name T7, while the panel
// is expected to report PF-T7.
void TestDownloadThread::initTestCase()
{
    PanelModelInfo model;
    model.name = QStringLiteral("T7");
    model.hminame = QStringLiteral("PF-T7");
    model.screen_width = 800;
    model.screen_height = 480;
    panelModelCatalog = { model };
}

// Qt Test calls this before each data row as well as before each plain test. The project starts
// out valid for a full download: model T7, a password, a project package and a stop package. There
// is no upgrade folder; tests that need one create it themselves.
void TestDownloadThread::init()
{
    m_core = new QDesignerFormEditorInterface;
    m_project = new QHmiProject(m_core);
    m_core->setHmiProject(m_project);
    m_projectDir = new QTemporaryDir;
    m_installation = new QTemporaryDir;
    m_project->setProjectPath(m_projectDir->path());
    m_project->setHmiType(QStringLiteral("T7"));
    m_project->setProjectPassword(QStringLiteral("pass"));
    // QFile does not create directories, so the folder has to exist before the package is written
    // into it.
    QDir(m_projectDir->path()).mkpath(QStringLiteral("download"));
    writeFile(m_projectDir->filePath(QStringLiteral("download/zqupdate.zqp")), "project package");
    writeFile(m_installation->filePath(QStringLiteral("killprog.zqp")), "stop package");
    installation::setDirectory(m_installation->path());
    m_panel = new FakePanel;
    setPanelServiceSettings(m_panel->settings());
}

void TestDownloadThread::cleanup()
{
    delete m_panel;
    delete m_core;
    // This pointer is static and outlives the core deleted above; left alone it would dangle into
    // the next test.
    QHmiProject::m_core = nullptr;
    delete m_projectDir;
    delete m_installation;
    // The directory and the service settings are global, so they are replaced here instead of
    // still naming a deleted folder and the ports of a deleted panel.
    installation::setDirectory(QString());
    setPanelServiceSettings(PanelServiceSettings());
}

void TestDownloadThread::writeFile(const QString &path, const QByteArray &content)
{
    // A failed check returns from this helper only. The test is marked as failed, but its caller
    // carries on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

int TestDownloadThread::run(DownloadThread &thread)
{
    thread.start();
    if (!thread.wait(30000))
        return -1;
    // Read only after wait() has succeeded, when the worker can no longer be changing it.
    return thread.result();
}

// The full sequence in its shortest form: query the model, send the stop package, probe until the
// panel answers, send the project package. Without an upgrade folder the panel's version file is
// not even requested. Only the project package carries the project password; the stop package goes
// with an empty one.
void TestDownloadThread::projectDownloadWithoutUpgradeFolder()
{
    DownloadThread thread(DownloadThread::ProjectDownload, QStringLiteral("127.0.0.1"), m_project, QString());
    QCOMPARE(run(thread), 0);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    QCOMPARE(m_panel->events(), (Events { "model", "put /tmp/killprog.zqp", "probe", "put /tmp/zqupdate.zqp" }));
    const std::vector<FakePanel::Put> puts = m_panel->puts();
    QCOMPARE(puts[0].content, std::string("stop package"));
    QCOMPARE(puts[0].password, std::string());
    QCOMPARE(puts[0].flag, 2);
    QCOMPARE(puts[1].content, std::string("project package"));
    QCOMPARE(puts[1].password, std::string("pass"));
    QCOMPARE(puts[1].flag, 2);
}

// An empty reply leaves the panel's own answer in place. One event means the thread stopped right
// after the model query; four mean it went through the whole download.
void TestDownloadThread::panelModel_data()
{
    QTest::addColumn<QString>("projectModel");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("events");

    // The explicit size of 15 is needed because the reply contains zero bytes, at which a plain
    // string constructor would stop. The lengths nest: 6 counts the name with its closing zero,
    // and 0x0a is 10, those 6 bytes plus the 4 of the inner length.
    QTest::newRow("other model") << QStringLiteral("T7") << QByteArray("\x01\0\0\0\x0a\0\0\0\x06PF-T8\0", 15) << 4
                                 << 1;
    // Differs from PF-T7 in case alone, so this row pins the comparison as case-sensitive.
    QTest::newRow("case differs") << QStringLiteral("T7") << QByteArray("\x01\0\0\0\x0a\0\0\0\x06pf-t7\0", 15)
                                  << 4 << 1;
    QTest::newRow("not in the catalogue") << QStringLiteral("T9") << QByteArray() << 4 << 1;
    // A name that fills the buffer without a zero byte is compared as
    // received, never read beyond.
    std::string full = std::string("\x01\0\0\0\x84\0\0\0\x80", 9) + std::string(128, 'P');
    QTest::newRow("no zero byte") << QStringLiteral("T7") << QByteArray::fromStdString(full) << 4 << 1;
    // Without an answer to the query the model is not checked.
    QTest::newRow("query unanswered") << QStringLiteral("T9") << QByteArray("\x01\0", 2) << 0 << 4;
    // 0x81 announces 129 characters, one more than the longest name accepted in the row with 128.
    // The reply then counts as no answer, so even the unknown model T9 goes through.
    QTest::newRow("name too long") << QStringLiteral("T9")
                                   << QByteArray::fromStdString(std::string("\x01\0\0\0\x85\0\0\0\x81", 9)
                                                                + std::string(129, 'P'))
                                   << 0 << 4;
}

void TestDownloadThread::panelModel()
{
    QFETCH(QString, projectModel);
    QFETCH(QByteArray, reply);
    QFETCH(int, result);
    QFETCH(int, events);

    m_project->setHmiType(projectModel);
    if (!reply.isEmpty())
        m_panel->script(FakePanel::FileService, reply.toStdString());
    DownloadThread thread(DownloadThread::ProjectDownload, QStringLiteral("127.0.0.1"), m_project, QString());
    QCOMPARE(run(thread), result);
    QCOMPARE(m_panel->events().size(), size_t(events));
}

// The event lists show how far the download got before it gave up. A missing stop package is
// noticed before the panel is contacted, a missing project package only after the stop package has
// been sent and the panel has answered a probe.
void TestDownloadThread::failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("result");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("no project") << "no project" << 3 << QStringList();
    // A stop package the installation lacks is found before any connection.
    QTest::newRow("no stop package") << "no stop package" << 3 << QStringList();
    QTest::newRow("no project package") << "no project package" << 3
                                        << QStringList { "model", "put /tmp/killprog.zqp", "probe" };
    // With panelProbes set to 3, three refusals use up all attempts and the project package is not
    // sent. With two refusals the third probe succeeds and the download completes.
    QTest::newRow("panel not back") << "panel not back" << 2
                                    << QStringList { "model", "put /tmp/killprog.zqp", "probe", "probe", "probe" };
    QTest::newRow("panel back at last") << "panel back at last" << 0
                                        << QStringList { "model", "put /tmp/killprog.zqp", "probe", "probe", "probe",
                                                         "put /tmp/zqupdate.zqp" };
    QTest::newRow("stop package refused") << "stop package refused" << 2
                                     << QStringList { "model", "put /tmp/killprog.zqp" };
    QTest::newRow("no panel") << "no panel" << 1 << QStringList();
}

void TestDownloadThread::failures()
{
    QFETCH(QString, failure);
    QFETCH(int, result);
    QFETCH(QStringList, events);

    PanelServiceSettings settings = m_panel->settings();
    settings.panelProbes = 3;
    setPanelServiceSettings(settings);
    QHmiProject *project = m_project;
    if (failure == QLatin1String("no project"))
        project = nullptr;
    else if (failure == QLatin1String("no stop package"))
        QFile::remove(m_installation->filePath(QStringLiteral("killprog.zqp")));
    else if (failure == QLatin1String("no project package"))
        QFile::remove(m_projectDir->filePath(QStringLiteral("download/zqupdate.zqp")));
    else if (failure == QLatin1String("panel not back"))
        m_panel->refuseProbes(3);
    else if (failure == QLatin1String("panel back at last"))
        m_panel->refuseProbes(2);
    else if (failure == QLatin1String("stop package refused"))
        m_panel->setPutStatus(0);
    else if (failure == QLatin1String("no panel")) {
        // Both ports must lead nowhere, and the changed settings have to be set again because the
        // call above was made with the old ones. The thread then fails on its first connection and
        // the panel records nothing.
        settings.filePort = settings.probePort = FakePanel::unusedPort();
        setPanelServiceSettings(settings);
    }

    DownloadThread thread(DownloadThread::ProjectDownload, QStringLiteral("127.0.0.1"), project, QString());
    QCOMPARE(run(thread), result);
    QStringList received;
    for (const std::string &event : m_panel->events())
        received.append(QString::fromStdString(event));
    QCOMPARE(received, events);
    // A file that is not there is named with the path it was looked for at.
    QString missing;
    if (failure == QLatin1String("no stop package"))
        missing = m_installation->filePath(QStringLiteral("killprog.zqp"));
    else if (failure == QLatin1String("no project package"))
        missing = m_projectDir->filePath(QStringLiteral("download/zqupdate.zqp"));
    // The problem text is filled only for the two missing files; the other rows, including the
    // missing project, must leave it empty.
    QCOMPARE(thread.problem(), missing.isEmpty() ? QString()
                     : QStringLiteral("The file %1 is missing: it was looked for at %2.")
                               .arg(QFileInfo(missing).fileName(), missing));
}

// Rows are judged against an upgrade package dated 20240315. The panel is left as it is only if
// its version file has the expected banner and a valid date on the second line that is not older,
// so the same day means no upgrade. Whatever cannot be read that way leads to an upgrade: 20241345
// has month 13, and the row without the banner is upgraded although its date is newer.
void TestDownloadThread::upgradeDecision_data()
{
    QTest::addColumn<bool>("versionOnPanel");
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("upgrade");

    QTest::newRow("older panel") << true << QByteArray("OrVane V1.0\n20230101\n") << true;
    QTest::newRow("same day") << true << QByteArray("OrVane V1.0\n20240315\n") << false;
    // Covers CRLF line ends and text after the date: only the first eight characters of the second
    // line count.
    QTest::newRow("newer panel") << true << QByteArray("OrVane V1.0\r\n20240401 build 7\r\n") << false;
    QTest::newRow("no banner") << true << QByteArray("Other V1.0\n20240401\n") << true;
    QTest::newRow("short second line") << true << QByteArray("OrVane V1.0\n2024\n") << true;
    QTest::newRow("not a date") << true << QByteArray("OrVane V1.0\n20241345\n") << true;
    QTest::newRow("empty file") << true << QByteArray() << true;
    QTest::newRow("not on the panel") << false << QByteArray() << true;
}

void TestDownloadThread::upgradeDecision()
{
    QFETCH(bool, versionOnPanel);
    QFETCH(QByteArray, version);
    QFETCH(bool, upgrade);

    QDir(m_installation->path()).mkpath(QStringLiteral("upgrade"));
    writeFile(m_installation->filePath(QStringLiteral("upgrade/zqupdate20240315.zqp")), "upgrade package");
    if (versionOnPanel)
        m_panel->setPanelFile("/home/app/version", version.toStdString());

    DownloadThread thread(DownloadThread::ProjectDownload, QStringLiteral("127.0.0.1"), m_project, QString());
    QCOMPARE(run(thread), 0);
    Events expected { "model", "put /tmp/killprog.zqp", "probe", "get /home/app/version" };
    if (upgrade) {
        expected.push_back("put /tmp/zqupdate.zqp");
        expected.push_back("probe");
    }
    // The upgrade and the project package arrive under the same remote name, so the events cannot
    // tell them apart; the contents compared below do.
    expected.push_back("put /tmp/zqupdate.zqp");
    QCOMPARE(m_panel->events(), expected);
    const std::vector<FakePanel::Put> puts = m_panel->puts();
    // Index 0 is the stop package, so the upgrade is at index 1. Like the stop package, it is sent
    // without the project password.
    if (upgrade) {
        QCOMPARE(puts[1].content, std::string("upgrade package"));
        QCOMPARE(puts[1].password, std::string());
    }
    QCOMPARE(puts.back().content, std::string("project package"));
    QFile fetched(m_projectDir->filePath(QStringLiteral("download/version")));
    // The version file is fetched into the project's download folder, and no file may be left
    // there when the panel has none.
    QCOMPARE(fetched.exists(), versionOnPanel);
}

void TestDownloadThread::failedUpgradeStopsTheDownload()
{
    PanelServiceSettings settings = m_panel->settings();
    settings.panelProbes = 2;
    setPanelServiceSettings(settings);
    QDir(m_installation->path()).mkpath(QStringLiteral("upgrade"));
    writeFile(m_installation->filePath(QStringLiteral("upgrade/zqupdate20240315.zqp")), "upgrade package");

    // The panel comes back after the stop package, not after the upgrade.
    m_panel->setProbePattern("ynn");
    // The pattern answers the first probe and refuses the next two. With two probes allowed, the
    // wait after the upgrade runs out, the result is 2 and the project package is not sent. No
    // version file was set on the panel, which is what makes the thread choose the upgrade.
    DownloadThread thread(DownloadThread::ProjectDownload, QStringLiteral("127.0.0.1"), m_project, QString());
    QCOMPARE(run(thread), 2);
    QCOMPARE(m_panel->events(), (Events { "model", "put /tmp/killprog.zqp", "probe", "get /home/app/version",
                                          "put /tmp/zqupdate.zqp", "probe", "probe" }));
}

void TestDownloadThread::newestUpgradePackage_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("date");

    QTest::newRow("none") << QStringList() << QString() << QString();
    // One name lacks the text zqupdate and the other has it in capitals, so the match is
    // case-sensitive.
    QTest::newRow("no zqupdate") << QStringList { "upgrade20240101.zqp", "ZQUPDATE20240101.zqp" } << QString()
                                 << QString();
    QTest::newRow("invalid dates") << QStringList { "zqupdate2024.zqp", "zqupdate20241399.zqp" } << QString()
                                   << QString();
    QTest::newRow("latest date") << QStringList { "zqupdate20230101.zqp", "zqupdate20240601.zqp",
                                                  "zqupdate20240101.zqp" }
                                 << "zqupdate20240601.zqp" << "20240601";
    // The files are created with b first, so the expected A cannot come from creation order.
    QTest::newRow("same date: first in name order") << QStringList { "zqupdate20240601b.zqp", "zqupdate20240601A.zqp" }
                                                    << "zqupdate20240601A.zqp" << "20240601";
    // The date is read at characters 8 to 15 wherever "zqupdate" stands.
    QTest::newRow("zqupdate later in the name") << QStringList { "x2024010zqupdate.zqp" } << QString() << QString();
    // The prefix zqpanel_ fills characters 0 to 7, so characters 8 to 15 are 20240102. In the row
    // above the same positions hold the letters zqupdate, which are no date.
    QTest::newRow("prefixed name with date at 8") << QStringList { "zqpanel_20240102zqupdate.zqp" }
                                                  << "zqpanel_20240102zqupdate.zqp" << "20240102";
}

void TestDownloadThread::newestUpgradePackage()
{
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    QFETCH(QString, date);

    const QString folder = m_installation->filePath(QStringLiteral("upgrade"));
    QDir().mkpath(folder);
    // A directory with a matching name and a later date than any file in the rows; choosing it
    // would show that entries other than files are considered.
    QDir().mkpath(folder + QStringLiteral("/zqupdate20991231"));
    for (const QString &name : files)
        writeFile(folder + QLatin1Char('/') + name, "u");
    QString path;
    QDate found;
    QCOMPARE(DownloadThread::findNewestUpgradePackage(folder, &path, &found), !chosen.isEmpty());
    if (!chosen.isEmpty()) {
        QCOMPARE(path, folder + QLatin1Char('/') + chosen);
        QCOMPARE(found, QDate::fromString(date, QStringLiteral("yyyyMMdd")));
    }
    // A folder that does not exist must give false, just like one without a usable package.
    QVERIFY(!DownloadThread::findNewestUpgradePackage(folder + QStringLiteral("/missing"), &path, &found));
}

// This mode sends one file and nothing else: no model query, stop package or probe, and it works
// with a null project. The local name my upgrade.bin is not passed on, since the panel receives
// every package as zqupdate.zqp. A local file that does not exist gives 3.
void TestDownloadThread::sendPackageAlwaysArrivesAsZqupdate()
{
    const QString local = m_installation->filePath(QStringLiteral("my upgrade.bin"));
    writeFile(local, "chosen package");
    DownloadThread thread(DownloadThread::SendPackage, QStringLiteral("127.0.0.1"), nullptr, local);
    QCOMPARE(run(thread), 0);
    QCOMPARE(m_panel->events(), Events { "put /tmp/zqupdate.zqp" });
    QCOMPARE(m_panel->puts()[0].content, std::string("chosen package"));
    QCOMPARE(m_panel->puts()[0].password, std::string());

    DownloadThread missing(DownloadThread::SendPackage, QStringLiteral("127.0.0.1"), m_project,
                           m_installation->filePath(QStringLiteral("none.zqp")));
    QCOMPARE(run(missing), 3);
}

// The probe count separates rows that share a result: a refused package ends the thread before any
// probing, while a panel that stays away is probed 31 times before the thread gives up with 2.
// Three refusals followed by an answer make 4.
void TestDownloadThread::sendAndWait_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("probes");

    QTest::newRow("panel back") << "back" << 0 << 1;
    QTest::newRow("panel back after flashing") << "flashing" << 0 << 4;
    QTest::newRow("panel not back") << "gone" << 2 << 31;
    QTest::newRow("refused") << "refused" << 2 << 0;
    QTest::newRow("no package") << "no package" << 3 << 0;
}

void TestDownloadThread::sendAndWait()
{
    QFETCH(QString, situation);
    QFETCH(int, result);
    QFETCH(int, probes);

    QString package = m_projectDir->filePath(QStringLiteral("download/zqupdate.zqp"));
    if (situation == QLatin1String("flashing"))
        m_panel->refuseProbes(3);
    else if (situation == QLatin1String("gone"))
        m_panel->refuseProbes(1000);
    else if (situation == QLatin1String("refused"))
        m_panel->setPutStatus(0);
    else if (situation == QLatin1String("no package"))
        package = m_projectDir->filePath(QStringLiteral("none"));

    DownloadThread thread(DownloadThread::SendAndWait, QStringLiteral("127.0.0.1"), m_project, package);
    QStringList order;
    // Using this as context delivers the calls in the main thread, so the list is touched by one
    // thread only. The list is captured by reference and has to stay alive until both signals have
    // been handled.
    connect(&thread, &DownloadThread::downloadFinished, this, [&] { order.append(QStringLiteral("sent")); });
    connect(&thread, &QThread::finished, this, [&] { order.append(QStringLiteral("finished")); });
    QCOMPARE(run(thread), result);
    // Queued from the worker thread, in the order emitted.
    QTRY_COMPARE(order, (QStringList { "sent", "finished" }));
    int probed = 0;
    for (const std::string &event : m_panel->events())
        probed += event == "probe";
    QCOMPARE(probed, probes);
}

// Qt aborts the program if a QThread object is destroyed while still running, so the destructor of
// DownloadThread has to interrupt the worker and wait for it. Each block leaves scope while the
// worker is held in a different kind of wait, and both together must take less than 10 seconds.
void TestDownloadThread::destroyingRunningThreadStopsIt()
{
    PanelServiceSettings settings = m_panel->settings();
    // One pause between probes is now six times the time limit checked at the end, so sleeping it
    // out would fail the test.
    settings.probeInterval = 60000;
    settings.receiveTimeout = 60;
    setPanelServiceSettings(settings);
    m_panel->refuseProbes(1000);

    QElapsedTimer timer;
    timer.start();
    {
        // Waiting between probes.
        DownloadThread thread(DownloadThread::ProjectDownload, QStringLiteral("127.0.0.1"), m_project, QString());
        thread.start();
        // Three events are the model query, the stop package and the first refused probe, after
        // which the worker is in the long pause.
        QVERIFY(m_panel->waitForEvents(3));
    }
    {
        // Waiting for a reply.
        m_panel->clearEvents();
        // The panel takes the model query but sends nothing back. The single event awaited below
        // is that query, which is why the events of the first block are cleared beforehand.
        m_panel->script(FakePanel::FileService, std::string(), FakePanel::SilentAfter);
        DownloadThread thread(DownloadThread::ProjectDownload, QStringLiteral("127.0.0.1"), m_project, QString());
        thread.start();
        QVERIFY(m_panel->waitForEvents(1));
    }
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed())));
}

// Provides the main function and the application object that the queued signals in sendAndWait()
// need. The moc file is included because the Q_OBJECT class is declared in a source file, not in a
// header.
QTEST_MAIN(TestDownloadThread)
#include "tst_downloadthread.moc"
