// The project download dialog and the upgrade-package dialog, driven
// headless: packing through the stand-in tools, downloads against a fake
// panel, messages answered through the dialog services.

#include "compileproject.h"
#include "downloaddialog.h"
#include "downloadprotection.h"
#include "downloadthread.h"
#include "installation.h"
#include "packagecheck.h"
#include "transferfixture.h"
#include "upgradedialog.h"
#include "diskfull.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QSemaphore>
#include <QtCore/QTextStream>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>
#include <QtGui/QTextBlock>
#include <QtWidgets/QTextEdit>

#include <atomic>
#include <cstring>
#include <utility>

#include <optional>

namespace {

// In milliseconds. It is only an upper limit: each wait that uses it ends as soon as its condition
// holds, so the full 30 seconds pass only when something is stuck and the test is about to fail.
const int Slow = 30000;

// Create Package answers "Please compile project first!" as long as libhmiuserfun.so is absent, so
// tests that want to get past that check call this first. The second file, zqrun.xml, is what
// packageLeftInPlaceIsNeverSentAgain later looks for in the packed archive.
void makeUserLibrary(const TransferFixture &fixture)
{
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("libhmiuserfun.so")), "library");
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("zqrun.xml")), "<project/>");
}

// Puts a package where Download takes it without running a packing. Its content is the plain word
// "package", which later checks compare with the copy kept aside as zqupdate.zqp.bak and with what
// the panel received.
void makePackage(const TransferFixture &fixture)
{
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp")), "package");
}

// Download asks for a package and sends nothing.
void downloadSendsNothing(TransferFixture &fixture, DownloadDialog &dialog)
{
    // Messages gather over the whole life of the fixture. Without this clearing, the comparison
    // two lines below would also meet the messages of earlier clicks.
    fixture.gui->shown.clear();
    click(&dialog, "downloadButton");
    QCOMPARE(fixture.gui->texts(), QStringList { "Please make download package first!" });
    // The refusal comes within the click, so neither this line nor the next one waits. The panel's
    // events are not cleared here: they count from the fixture's start, so this helper suits only
    // tests in which nothing has reached the panel yet.
    QVERIFY(!dialog.findChild<DownloadThread *>());
    QVERIFY(fixture.panel.events().empty());
}

// What Download says of a package that a failed packing left in place.
const QString StaleReason = QStringLiteral(
    "The package download/zqupdate.zqp was made before a Create Package that failed and could not set it aside: "
    "it is not the project as it stands.");

// Expected when the package itself was made properly but a later Compile failed. Its first
// sentence differs from StaleReason, so a test can tell which of the two refusals it met.
const QString StaleLibraryReason = QStringLiteral(
    "The last Compile of the user functions did not succeed: the package download/zqupdate.zqp carries the library "
    "of an earlier build, older than the project's user functions. Download sends a package made after a Compile "
    "succeeds.");

// Download refuses the package that a failed packing (or Compile) left in
// place and sends nothing.
void downloadRefusesStalePackage(TransferFixture &fixture, DownloadDialog &dialog,
                                 const QString &reason = StaleReason)
{
    // Differs from downloadSendsNothing in what is on the disk: here a file can still be found at
    // download/zqupdate.zqp, yet the warning has the same text. Only the informative text,
    // compared below, shows that the package was refused rather than not found.
    fixture.gui->shown.clear();
    click(&dialog, "downloadButton");
    QCOMPARE(fixture.gui->texts(), QStringList { "Please make download package first!" });
    QCOMPARE(fixture.gui->shown[0].informative, reason);
    QVERIFY(!dialog.findChild<DownloadThread *>());
    QVERIFY(fixture.panel.events().empty());
}

// Create Package succeeds, and Download sends the package it made.
void packAndDownload(TransferFixture &fixture, DownloadDialog &dialog)
{
    // Cleared before each of the two clicks, so that each comparison sees exactly one message:
    // first that of the packing, then that of the download.
    fixture.gui->shown.clear();
    click(&dialog, "packageButton");
    // The button is disabled from the click until the checks and the packing tool are through,
    // whether they succeed or fail. Its coming back therefore marks the end of the run, and the
    // message is already there to be compared.
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Create package successful!" });
    QCOMPARE(fixture.gui->shown[0].informative, QString());
    fixture.gui->shown.clear();
    click(&dialog, "downloadButton");
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Download project successful!" });
    // Compares what arrived at the panel with the bytes on the disk, so a package left from an
    // earlier packing would not pass for the new one. The last put is taken, which leaves room for
    // other puts before the package.
    QCOMPARE(QByteArray::fromStdString(fixture.panel.puts().back().content),
             TransferFixture::readFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp"))));
}

// The test program started again as a second designer: the names of the
// project folder it opens, of the panel's file and probe ports, and of the
// button it clicks ("downloadButton" when not set).
const char AnotherDesignerProject[] = "PF_ANOTHER_DESIGNER_PROJECT";
// Holds two port numbers with a comma between them, the file service first and the probe service
// second, for example "40001,40002". inAnotherDesigner writes this form and actAsAnotherDesigner
// splits it, so the two must change together.
const char AnotherDesignerPanel[] = "PF_ANOTHER_DESIGNER_PANEL";
const char AnotherDesignerButton[] = "PF_ANOTHER_DESIGNER_BUTTON";

// In the second designer: a designer of its own (its own core, project and
// installation) opens the project of that folder, its Download dialog
// downloads to the first one's panel (or does what the button named does),
// and every message is printed, its text and then its reason, on a line
// each.
int actAsAnotherDesigner()
{
    // This fixture brings a panel and a project folder of its own. The lines below turn the
    // project to the first designer's folder and the transfer settings to the first designer's
    // ports; the rest stays separate, so only what lies on the disk can pass from one designer to
    // the other.
    TransferFixture fixture;
    fixture.project->setProjectPath(qEnvironmentVariable(AnotherDesignerProject));
    const QStringList ports = qEnvironmentVariable(AnotherDesignerPanel).split(QLatin1Char(','));
    // Starts from a copy of this process's own settings and replaces just the two ports, so the
    // other limits stay as the fixture chose them. The copy takes effect only through
    // setPanelServiceSettings, which has to come before the click.
    PanelServiceSettings settings = fixture.panel.settings();
    settings.filePort = ports.value(0).toInt();
    settings.probePort = ports.value(1).toInt();
    setPanelServiceSettings(settings);
    DownloadDialog dialog(fixture.project);
    // Kept in a named variable because constData() below points into it. An unset variable gives
    // an empty array, and then the Download button is clicked.
    const QByteArray button = qgetenv(AnotherDesignerButton);
    click(&dialog, button.isEmpty() ? "downloadButton" : button.constData());
    // Waits first for a message and then for the dialog to be idle, so that nothing is still
    // running when the dialog is destroyed. If either wait runs out, exit code 2 makes
    // inAnotherDesigner report a failure instead of an answer.
    if (!QTest::qWaitFor([&fixture]() { return !fixture.gui->shown.isEmpty(); }, Slow)
        || !QTest::qWaitFor([&dialog]() { return !dialog.isBusy(); }, Slow))
        return 2;
    // The stream is flushed when it goes out of scope at the return. A message without a reason
    // still prints its second line, an empty one, so the caller can compare the whole output as
    // text, newline, reason, newline.
    QTextStream out(stdout);
    for (const ShownMessage &message : std::as_const(fixture.gui->shown))
        out << message.text << '\n' << message.informative << '\n';
    return 0;
}

// What a second designer, started now on the project, says on Download
// (or on a click of the button named).
QString inAnotherDesigner(const TransferFixture &fixture, const char *button = "downloadButton")
{
    QProcess designer;
    // Starts from the environment of this process, because the child needs the other variables
    // too, such as PF_BIN_DIR and PF_SOURCE_DIR that this file reads. An empty environment with
    // only the three names below would lack them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(AnotherDesignerProject), fixture.projectDir.path());
    environment.insert(QLatin1String(AnotherDesignerPanel), QStringLiteral("%1,%2")
                                                               .arg(fixture.panel.port(FakePanel::FileService))
                                                               .arg(fixture.panel.port(FakePanel::ProbeService)));
    environment.insert(QLatin1String(AnotherDesignerButton), QLatin1String(button));
    designer.setProcessEnvironment(environment);
    // The program starts itself again without arguments. The project variable set above is what
    // makes main() take the other path; without it the child would run the whole test suite and
    // start further children in its turn.
    designer.start(QCoreApplication::applicationFilePath(), QStringList());
    // A failure comes back as text and not as a failed check, since this function returns a
    // string. The caller's QCOMPARE then fails and prints what the child wrote to its standard
    // error.
    if (!designer.waitForFinished(Slow) || designer.exitStatus() != QProcess::NormalExit || designer.exitCode() != 0)
        return QStringLiteral("<the second designer failed: %1>")
            .arg(QString::fromLocal8Bit(designer.readAllStandardError()));
    return QString::fromUtf8(designer.readAllStandardOutput());
}

// The names the archive in the package holds.
QStringList packedNames(const QString &package, const QString &work)
{
    // The archive is unpacked into `work` and not into the project, so looking into a package does
    // not add a file that a later packing would pick up. The empty password means that only
    // packages made without one can be read here.
    const QString archive = work + QStringLiteral("/packed.tar.gz");
    if (unpackProjectPackage(QFile::encodeName(package).constData(), QFile::encodeName(archive).constData(), "")
        != 1)
        return { QStringLiteral("<no package>") };
    QProcess tar;
    // tar lists the names as they were packed, with a leading "./", so callers look for
    // "./zqrun.xml" and not for "zqrun.xml". When tar fails, the one entry "<no archive>" matches
    // no such name and shows up in the failure text.
    tar.start(QStringLiteral("tar"), { QStringLiteral("-tzf"), archive });
    if (!tar.waitForFinished(Slow) || tar.exitCode() != 0)
        return { QStringLiteral("<no archive>") };
    // The output ends with a newline, which would give an empty last name; SkipEmptyParts drops
    // it.
    return QString::fromUtf8(tar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A screen of the widgets (each complete) and the window.
QByteArray screenFile(const QByteArray &widgets)
{
    // The widgets are pasted in as they are, without escaping or checking, so the caller passes
    // complete elements. An empty array is fine and gives a screen with nothing but its window, as
    // used for other.xml further down.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwidget>\n" + widgets
        + " <widget name=\"window\" class=\"window\">\n  <properties>\n"
          "   <property name=\"right\" type=\"short\" value=\"799\"/>\n"
          "   <property name=\"bottom\" type=\"short\" value=\"479\"/>\n  </properties>\n </widget>\n</hmiwidget>\n";
}

// `properties` must hold complete lines, each with its newline, or be empty; they follow a "left"
// property that every widget gets. The element ends with exactly " </widget>\n", which
// makeLargeProject counts on when it puts events in afterwards.
QByteArray widgetElement(const QByteArray &name, const QByteArray &className, const QByteArray &properties)
{
    return " <widget name=\"" + name + "\" class=\"" + className + "\">\n  <properties>\n   <property name=\"left\" "
        "type=\"short\" value=\"10\"/>\n" + properties + "  </properties>\n </widget>\n";
}

// A project large enough that its checks take a while: two databases of
// 5,000 variables, `screens` screens of 80 switches, 30 of them bound by
// their variable and a click script; the last screen's last switch names a
// variable no database holds, so that the package is refused after the
// checks.
void makeLargeProject(const TransferFixture &fixture, int screens)
{
    // The library has to be there, or Create Package would stop at the missing Compile and the
    // checks that this project is meant to keep busy would not begin.
    makeUserLibrary(fixture);
    QByteArray databases = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rtdbs>\n";
    for (const char *name : { "plant", "line" }) {
        databases += QByteArray("<rtdb name=\"") + name + "\" sync=\"0\">\n";
        // Both databases get the names v0 to v4999. The switches take their variable from "plant"
        // and their scripts write to "line", so a check has to look into both.
        for (int v = 0; v < 5000; ++v)
            databases += "  <data name=\"v" + QByteArray::number(v) + "\" type=\"bit\" length=\"1\" init=\"0\" "
                         "description=\"\"/>\n";
        databases += "</rtdb>\n";
    }
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("rtdb.xml")), databases + "</rtdbs>\n");
    QByteArray list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow>\n";
    for (int s = 0; s < screens; ++s) {
        const QByteArray name = "screen" + QByteArray::number(s);
        list += " <window name=\"" + name + "\" filename=\"" + name + ".xml\"/>\n";
        QByteArray widgets;
        for (int w = 0; w < 80; ++w) {
            QByteArray properties;
            QByteArray events;
            if (w < 30) {
                // The variable number is w * s, which has to stay below 5,000 to exist. With 40
                // screens the highest is 29 * 38 = 1102, so the only name not found is plant.gone.
                // It goes to switch s29 of the last screen, the last of the bound ones; s30 to s79
                // have no binding.
                const QByteArray variable = (s == screens - 1 && w == 29) ? QByteArray("plant.gone")
                                                                          : "plant.v" + QByteArray::number(w * s);
                properties = "   <property name=\"varname\" type=\"string\" value=\"" + variable + "\"/>\n";
                // For switch 3 on screen 2 this gives "$line.v3 = $plant.v6;". On the switch with
                // plant.gone the script names the missing variable as well, so it stands there
                // both in the property and in the script.
                events = "  <events><event name=\"click\"><![CDATA[$line.v" + QByteArray::number(w) + " = $"
                    + variable + ";]]></event></events>\n";
            }
            widgets += widgetElement("s" + QByteArray::number(w), "Switch1", properties);
            // widgetElement has already closed the element, so the events go in front of its
            // closing tag: the position is the end less the 11 characters of " </widget>\n". For a
            // switch without a binding `events` is empty and nothing changes.
            widgets.insert(widgets.size() - int(strlen(" </widget>\n")), events);
        }
        TransferFixture::writeFile(fixture.projectFile(QString::fromLatin1(name + ".xml")), screenFile(widgets));
    }
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("hmiwindow.xml")), list + "</hmiwindow>\n");
}

// The longest time the window's thread went without turning its event
// loop while it was watched, with the progress values shown meanwhile.
class ThreadWatch
{
public:
    // The timer belongs to the thread that creates this object and can fire only when that thread
    // turns its event loop. The time between two ticks is therefore about 10 ms while the loop is
    // free, and about 250 ms if something blocked it for 250 ms.
    explicit ThreadWatch(QWidget *progress) : m_progress(progress)
    {
        m_ticker.setInterval(10);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            // The gap is taken before the clock is restarted, on each tick. A blockage is thus
            // counted at the first tick after it, not while it lasts.
            m_longest = std::max(m_longest, m_beat.elapsed());
            m_beat.restart();
            // A bar whose maximum is 0 shows only that it is busy and has no measurable progress,
            // so its value is not counted. Neither is a value set while the bar cannot be seen,
            // since the user would not have seen it either.
            const auto *bar = qobject_cast<QProgressBar *>(m_progress);
            if (bar && bar->isVisible() && bar->maximum() > 0)
                m_shown.insert(bar->value());
            m_partialCount = int(partial().size());
        });
        m_beat.start();
        m_ticker.start();
    }
    qint64 longest() const { return m_longest; }
    // For the checking thread: how many partial values the window showed.
    int partialCount() const { return m_partialCount; }
    // The values shown between none and all.
    QSet<int> partial() const
    {
        // Works on a copy, so the recorded values stay whole for the next call. With 0, 5, 12 and
        // 40 shown and a maximum of 40, the result is 5 and 12. The maximum is read at the time of
        // the call, and the watched widget must be a QProgressBar.
        QSet<int> values = m_shown;
        values.remove(0);
        values.remove(qobject_cast<QProgressBar *>(m_progress)->maximum());
        return values;
    }

private:
    // Not owned. The bar must outlive the watch, because each tick and each call of partial()
    // reads it.
    QWidget *m_progress;
    QTimer m_ticker;
    QElapsedTimer m_beat;
    qint64 m_longest = 0;
    QSet<int> m_shown;
    // The only member that another thread may read. m_shown is changed by the ticks in the
    // window's thread, so the checking thread gets just this number, stored anew after each tick,
    // and never the set itself.
    std::atomic<int> m_partialCount { 0 };
};

// What the progress bar showed of the checks, value by value, and whether
// the checks still ran then.
struct ShownProgress {
    int value;
    int maximum;
    bool checking;
};

// Sets the fixture up so that a transfer ends with `result`.
void arrangeResult(TransferFixture &fixture, int result)
{
    // Result 0 has no case below: a fixture left as it is lets the transfer succeed. The changes
    // are made to the fixture or to the shared settings, so this has to be called before the click
    // that starts the transfer.
    PanelServiceSettings settings = fixture.panel.settings();
    switch (result) {
    case 1:
        // Both services are sent to one port on which nothing listens, so the dialog can reach
        // neither of them. The changed copy counts only after the call on the next line.
        settings.filePort = settings.probePort = FakePanel::unusedPort();
        setPanelServiceSettings(settings);
        break;
    case 2:
        fixture.panel.setPutStatus(0);
        break;
    case 3:
        // Takes away a file of the installation, not of the project. The transfer then fails on
        // the designer's side, and the message names the path where the file was looked for.
        QFile::remove(fixture.installation.filePath(QStringLiteral("killprog.zqp")));
        break;
    case 4:
        // The projects in these tests are of type T7 or T99, so a panel that calls itself PF-T8
        // fits neither. Only the project download uses this case; the upgrade rows end at 3.
        fixture.panel.setModel("PF-T8");
        break;
    }
}

} // namespace

// Qt Test runs each private slot by itself, and a slot whose name ends in _data fills the rows for
// the slot of the same name without that ending. Each test builds its fixture before its dialogs,
// because the dialogs work on the fixture's project and must be gone before it.
class TestDownloadDialog : public QObject
{
    Q_OBJECT

private slots:
    void dialogStartsWithProjectAddress();
    void packingNeedsUserFunctionLibrary();
    void packingRefusesALinkLeadingOutside();
    void packingWrapsArchiveIntoPackage_data();
    void packingWrapsArchiveIntoPackage();
    void packingFailures_data();
    void packingFailures();
    void packingToolRunsInTheProject();
    void packingChecksEveryScreen_data();
    void packingChecksEveryScreen();
    void refusedPackingRemovesAPackageItCannotMoveAside();
    void filesAPackageWouldNotCarryAreListedApart_data();
    void filesAPackageWouldNotCarryAreListedApart();
    void checksKeepTheWindowAnswering();
    void checksProgressTellsTheTruth_data();
    void checksProgressTellsTheTruth();
    void dialogStaysPutWhileChecking();
    void closeEndsTheChecks_data();
    void closeEndsTheChecks();
    void packageLeftInPlaceIsNeverSentAgain_data();
    void packageLeftInPlaceIsNeverSentAgain();
    void unwrittenMarkRefusesThePackageForTheRestOfTheRun();
    void libraryOfAFailedCompileIsNeverPacked_data();
    void libraryOfAFailedCompileIsNeverPacked();
    void downloadChecksInOrder_data();
    void downloadChecksInOrder();
    void downloadResults_data();
    void downloadResults();
    void busyDialogRefusesToClose();
    void dialogDestroyedWhileDownloading();

    void upgradeChooser();
    void upgradeChecks_data();
    void upgradeChecks();
    void upgradeResults_data();
    void upgradeResults();
};

void TestDownloadDialog::dialogStartsWithProjectAddress()
{
    TransferFixture fixture;
    DownloadDialog dialog(fixture.project);
    QLineEdit *address = child<QLineEdit>(&dialog, "lineEdit");
    QCOMPARE(address->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(address->hasAcceptableInput());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Download"));

    // Only digits and dots can be typed, and what is typed stays: an
    // address that is not valid is refused on Download, not cut into
    // another one.
    address->clear();
    QTest::keyClicks(address, QStringLiteral("192.168.300.1x"));
    QCOMPARE(address->text(), QStringLiteral("192.168.300.1"));
    QVERIFY(!address->hasAcceptableInput());
    address->clear();
    // Two of the four numbers are an address that may still become valid. The field takes them but
    // does not call them acceptable.
    QTest::keyClicks(address, QStringLiteral("10.0"));
    QVERIFY(!address->hasAcceptableInput());

    // The dialog must also open with no project at all. It then has no address to offer and leaves
    // the field empty instead of reading from the null pointer.
    DownloadDialog noProject(nullptr);
    QCOMPARE(child<QLineEdit>(&noProject, "lineEdit")->text(), QString());
}

void TestDownloadDialog::packingNeedsUserFunctionLibrary()
{
    TransferFixture fixture;
    // The script writes a file into the folder that it gets as its first argument. If that file is
    // missing at the end of the test, the tool was never run.
    fixture.replaceTool(QStringLiteral("makepkg"), "echo started > \"$1/started\"\n");
    makePackage(fixture);
    DownloadDialog dialog(fixture.project);
    // No wait follows, because the missing library is noticed within the click itself, before any
    // check or tool is started. The message, the moved package and the enabled buttons can be
    // looked at directly.
    click(&dialog, "packageButton");
    QCOMPARE(fixture.gui->texts(), QStringList { "Please compile project first!" });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    // The package of an earlier packing is no package of the project as
    // it stands: it is set aside like after any packing that failed.
    QCOMPARE(fixture.gui->shown[0].informative,
             QStringLiteral("The package made before, download/zqupdate.zqp, is now download/zqupdate.zqp.bak: "
                            "Download sends no package until one is made again."));
    QVERIFY(enabled(&dialog, "packageButton") && enabled(&dialog, "downloadButton") && enabled(&dialog, "closeButton"));
    // Turns the event loop once, so that anything the click may have left queued gets its chance
    // to run before the test looks for the file "started".
    QTest::qWait(0);
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("started"))));
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("download/zqupdate.zqp"))));
    downloadSendsNothing(fixture, dialog);
}

void TestDownloadDialog::packingRefusesALinkLeadingOutside()
{
    TransferFixture fixture;
    makeUserLibrary(fixture);
    QTemporaryDir elsewhere;
    // The message names the folder with links resolved. The temporary folder may itself be reached
    // through a link on some systems, so its canonical path is used, or the comparison would fail
    // there for no good reason.
    const QString outside = QDir(elsewhere.path()).canonicalPath();
    // The files outside carry the names that a packing uses in download/, with contents that can
    // be recognised. A packing that followed the link would overwrite, move or delete them, and
    // the comparisons at the end would show it.
    TransferFixture::writeFile(outside + QStringLiteral("/modules/pm_kept.so"), "kept");
    TransferFixture::writeFile(outside + QStringLiteral("/zqupdate.zqp"), "another project's package");
    TransferFixture::writeFile(outside + QStringLiteral("/zqupdate.tar.gz"), "another project's archive");
    QVERIFY(QFile::link(outside, fixture.projectFile(QStringLiteral("download"))));

    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Create package failed!" });
    // The informative text has two parts with an empty line between them: why the tool failed, and
    // what became of the package made before. The first is checked from the start of the text and
    // the second from its end.
    const QString details = fixture.gui->shown[0].informative;
    QVERIFY2(details.startsWith(QStringLiteral("The program makepkg.bat ended with exit code 2.\nmakepkg: download is "
                                               "a link that leads outside the project, to %1: the project is not "
                                               "packed\n\n")
                                        .arg(outside)),
             qPrintable(details));
    QVERIFY2(details.endsWith(QStringLiteral("The package made before, download/zqupdate.zqp, is no file of the "
                                             "project (download is a link that leads outside the project, to %1) and "
                                             "is left as it is: Download does not send it until a package is made "
                                             "again.")
                                      .arg(outside)),
             qPrintable(details));

    // Nothing outside was touched, and the package there is not sent.
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    // Hidden entries are listed too, so a temporary file with a leading dot left outside the
    // project would also make this fail.
    QCOMPARE(QDir(outside).entryList(all, QDir::Name),
             (QStringList { "modules", "zqupdate.tar.gz", "zqupdate.zqp" }));
    QCOMPARE(TransferFixture::readFile(outside + QStringLiteral("/zqupdate.tar.gz")),
             QByteArray("another project's archive"));
    QCOMPARE(QDir(outside + QStringLiteral("/modules")).entryList(all), QStringList { "pm_kept.so" });
    QCOMPARE(TransferFixture::readFile(outside + QStringLiteral("/modules/pm_kept.so")), QByteArray("kept"));
    QCOMPARE(TransferFixture::readFile(outside + QStringLiteral("/zqupdate.zqp")),
             QByteArray("another project's package"));
    // Seen through the link, download/zqupdate.zqp still exists. Download therefore cannot rely on
    // the file being absent and has to remember that the packing failed.
    downloadRefusesStalePackage(fixture, dialog);
}

void TestDownloadDialog::packingWrapsArchiveIntoPackage_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("mode");

    QTest::newRow("no password") << QString() << 1;
    QTest::newRow("password") << QStringLiteral("secret") << 2;
}

void TestDownloadDialog::packingWrapsArchiveIntoPackage()
{
    QFETCH(QString, password);
    QFETCH(int, mode);

    TransferFixture fixture;
    fixture.project->setProjectPassword(password);
    makeUserLibrary(fixture);
    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    // The checks first, which Close may end; then the packing, which it may not.
    QVERIFY(!enabled(&dialog, "packageButton") && !enabled(&dialog, "downloadButton") && enabled(&dialog, "closeButton"));
    // While the checks run, Close is enabled; once they are through and the tool works, it is
    // disabled. The second state is read on the next line at once, before the wait below turns the
    // event loop again and lets the tool's end be noticed.
    QVERIFY(checksEnded(&dialog));
    QVERIFY(!enabled(&dialog, "packageButton") && !enabled(&dialog, "downloadButton") && !enabled(&dialog, "closeButton"));
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Create package successful!" });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Information);
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Create Package"));
    QVERIFY(enabled(&dialog, "downloadButton") && enabled(&dialog, "closeButton"));

    // The archive is only a step on the way to the package. It must be gone after a success, so
    // that no later run can take it for its own.
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("download/zqupdate.tar.gz"))));
    const QString package = fixture.projectFile(QStringLiteral("download/zqupdate.zqp"));
    const QByteArray bytes = TransferFixture::readFile(package);
    QVERIFY(bytes.startsWith("ZQP"));
    // The byte at index 5, counted from 0, tells how the package was made: 1 without a password
    // and 2 with one. A change of the package's layout has to be followed here.
    QCOMPARE(int(bytes.at(5)), mode);
    // The package holds the archive the packing tool made.
    const QString archive = fixture.projectFile(QStringLiteral("check.tar.gz"));
    // Unpacks with the same password, encoded as UTF-8, and expects 1 for success. For the row
    // without a password the null string becomes an empty one.
    QCOMPARE(unpackProjectPackage(QFile::encodeName(package).constData(), QFile::encodeName(archive).constData(),
                                  password.toUtf8().constData()),
             1);
    // These two bytes begin every gzip file, so finding them shows that the content came out of
    // the package readable and is the compressed archive.
    QVERIFY(TransferFixture::readFile(archive).startsWith("\x1f\x8b"));
}

void TestDownloadDialog::packingFailures_data()
{
    // How the packing fails: a script that stands for the packing tool, or
    // "missing", "not executable", "no interpreter" for a tool that does
    // not run, "generator refuses" and "disk full" for the installation's
    // own tool meeting a project the configuration generator refuses or a
    // disk on which the package does not fit.
    QTest::addColumn<QByteArray>("failure");
    // How the reason below the message begins; "*" for the message that
    // the tool is not installed, naming the path it was looked for at.
    QTest::addColumn<QString>("reason");
    // What the reason holds besides.
    QTest::addColumn<QString>("holds");

    // Exit code 0 alone does not count as a success; the archive must be there as well. The next
    // row is the opposite case: it writes \037\213, octal for the gzip bytes 0x1f 0x8b, and then
    // exits with 1, so there is a plausible archive but a failed run.
    QTest::newRow("no archive") << QByteArray("exit 0\n") << "The packing tool left no archive " << QString();
    // An archive left by a failing run is not taken for a package.
    QTest::newRow("failing run leaves an archive")
            << QByteArray("printf '\\037\\213partial' > \"$1/download/zqupdate.tar.gz\"\nexit 1\n")
            << "The program makepkg.bat ended with exit code 1." << QString();
    // What the tool writes to its standard error follows the exit code on a line of its own, so
    // the user sees the cause and not just a number.
    QTest::newRow("failing run says why") << QByteArray("echo 'no room' >&2\nexit 2\n")
                                          << "The program makepkg.bat ended with exit code 2.\nno room" << QString();
    // The three rows with "*" expect the same message, whether the file is absent, may not be
    // executed or names an interpreter that does not exist. For the user they are one case: the
    // tool cannot be run from where it was looked for.
    QTest::newRow("tool missing") << QByteArray("missing") << "*" << QString();
    QTest::newRow("tool not executable") << QByteArray("not executable") << "*" << QString();
    QTest::newRow("tool cannot start") << QByteArray("no interpreter") << "*" << QString();
    QTest::newRow("generator refuses")
            << QByteArray("generator refuses")
            << "The program makepkg.bat ended with exit code 2.\nmakepkg: the configuration generator "
            << "device.xml line 3: the link L: the period";
    // The full path of the file depends on the temporary folder, so only the words before it are
    // compared as the beginning. The cause of the failure is looked for separately, anywhere in
    // the text.
    QTest::newRow("disk full") << QByteArray("disk full") << "The file " << "No space left on device";
}

// The packing tool runs in the project folder, wherever the designer was
// started: a name it resolves from its working folder is the project's.
void TestDownloadDialog::packingToolRunsInTheProject()
{
    TransferFixture fixture;
    makeUserLibrary(fixture);
    // pwd -P prints the working folder with links resolved, which is why the comparison uses
    // canonicalFilePath(). The script ends with 3, so the run is a failed packing and needs no
    // archive; only the file "ranin" matters.
    fixture.replaceTool(QStringLiteral("makepkg"), "pwd -P > \"$1/ranin\"\nexit 3\n");
    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { "Create package failed!" });
    QCOMPARE(QString::fromLocal8Bit(TransferFixture::readFile(fixture.projectFile(QStringLiteral("ranin")))).trimmed(),
             QFileInfo(fixture.projectDir.path()).canonicalFilePath());
}

void TestDownloadDialog::packingFailures()
{
    QFETCH(QByteArray, failure);
    QFETCH(QString, reason);
    QFETCH(QString, holds);

    TransferFixture fixture;
    makeUserLibrary(fixture);
    makePackage(fixture);
    // A stale archive of an earlier run does not count either.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("download/zqupdate.tar.gz")), "\x1f\x8bstale");
    const QString tool = fixture.toolPath(QStringLiteral("makepkg"));
    // Empty in every row but "disk full". An optional lets the test start the full disk in the
    // middle of the function and end it by reset(), before the test reads or writes files of its
    // own.
    std::optional<diskfull::Scope> fullDisk;
    if (failure == "missing") {
        QFile::remove(tool);
    } else if (failure == "not executable") {
        fixture.makeNotExecutable(QStringLiteral("makepkg"));
    } else if (failure == "no interpreter") {
        // Removed first so that a new file is created at this path. If a link stood there, writing
        // through it would change the file it leads to, which other tests may use.
        QFile::remove(tool);
        TransferFixture::writeFile(tool, "#!/no/such/interpreter\n");
        // The file is there and may be executed, so looking at it shows nothing wrong. Only the
        // start itself fails, because the interpreter named in its first line does not exist.
        QFile(tool).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    } else if (failure == "generator refuses") {
        TransferFixture::writeFile(fixture.projectFile(QStringLiteral("device.xml")),
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<devices>\n"
                                   "    <link name=\"L\" driver=\"serial\" period=\"fast\"/>\n</devices>\n");
    } else if (failure == "disk full") {
        // The packing tool's own programs write as usual; the package does
        // not fit.
        fullDisk.emplace(fixture.projectFile(QStringLiteral("download")), 0);
    } else {
        fixture.replaceTool(QStringLiteral("makepkg"), failure);
    }

    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
    // Ends the full disk before the results are looked at. In the other rows there is nothing to
    // end and the call does nothing.
    fullDisk.reset();
    QCOMPARE(fixture.gui->texts(), QStringList { "Create package failed!" });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    QVERIFY(enabled(&dialog, "downloadButton") && enabled(&dialog, "closeButton"));

    // The reason, then what became of the package of an earlier packing.
    QStringList details = fixture.gui->shown[0].informative.split(QLatin1Char('\n'));
    QCOMPARE(details.takeLast(), QStringLiteral("The package made before, download/zqupdate.zqp, is now "
                                                "download/zqupdate.zqp.bak: Download sends no package until one "
                                                "is made again."));
    QCOMPARE(details.takeLast(), QString());
    const QString shownReason = details.join(QLatin1Char('\n'));
    // The text for a tool that is not installed holds a path inside this fixture, which does not
    // exist yet when the data function runs. "*" is therefore replaced only here.
    if (reason == QLatin1String("*"))
        reason = fixture.notInstalled(QStringLiteral("makepkg.bat"));
    QVERIFY2(shownReason.startsWith(reason), qPrintable(shownReason));
    // Rows that expect nothing more leave `holds` empty, and an empty string is found in any text,
    // so they pass.
    QVERIFY2(shownReason.contains(holds), qPrintable(shownReason));

    // The earlier package is kept aside and no archive is left behind.
    QCOMPARE(TransferFixture::readFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp.bak"))),
             QByteArray("package"));
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("download/zqupdate.zqp"))));
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("download/zqupdate.tar.gz"))));

    downloadSendsNothing(fixture, dialog);
    // A failed check inside a helper returns only from the helper. Without this question the test
    // would go on with a state it does not expect and report failures that follow from the first
    // one.
    if (QTest::currentTestFailed())
        return;

    // A second failure finds no package to set aside and leaves the one
    // kept aside as it is.
    fixture.gui->shown.clear();
    // The scope was ended after the first run and has to be started again. The other ways to fail
    // lie in files that are still as the test set them up, so they need no second arrangement.
    if (failure == "disk full")
        fullDisk.emplace(fixture.projectFile(QStringLiteral("download")), 0);
    click(&dialog, "packageButton");
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
    fullDisk.reset();
    QCOMPARE(fixture.gui->texts(), QStringList { "Create package failed!" });
    QVERIFY2(!fixture.gui->shown[0].informative.contains(QStringLiteral("The package made before")),
             qPrintable(fixture.gui->shown[0].informative));
    QCOMPARE(TransferFixture::readFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp.bak"))),
             QByteArray("package"));
}

void TestDownloadDialog::packingChecksEveryScreen_data()
{
    // Files of the project (name, content; "sample" copies the sample
    // project), whether a package of an earlier packing is there, and the
    // findings listed when the package is refused (none: it is made).
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("earlierPackage");
    QTest::addColumn<QStringList>("findings");

    // Two screens are listed, and only "main" is shown at startup. The faulty content goes into
    // pumps.xml, so a check limited to the startup screen would miss it.
    const QString list = QStringLiteral(
        "hmiwindow.xml=<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow>\n"
        " <window name=\"main\" caption=\"Main\" filename=\"main.xml\" display_on_startup=\"1\" enable=\"1\"/>\n"
        " <window name=\"pumps\" caption=\"Pumps\" filename=\"pumps.xml\" display_on_startup=\"0\" enable=\"1\"/>\n"
        "</hmiwindow>\n");
    const QString main = QStringLiteral("main.xml=")
        + QString::fromUtf8(screenFile(widgetElement("level", "BarGraph",
                                                      "   <property name=\"use_num\" type=\"ulong\" value=\"3\"/>\n")));
    // Three different mismatches on two widgets: a value that is no number, a type word the class
    // does not use, and a property without a type word. The findings are expected in the order in
    // which the file holds them.
    const QString misread = QStringLiteral("pumps.xml=")
        + QString::fromUtf8(screenFile(
            widgetElement("pump", "Switch1", "   <property name=\"direction\" type=\"ulong\" value=\"BUTTON_DOWN\"/>\n")
            + widgetElement("bars", "BarGraph", "   <property name=\"use_num\" type=\"foo\" value=\"3\"/>\n"
                                                "   <property name=\"up_limit\" value=\"100\"/>\n")));

    QTest::newRow("sample project") << QStringList { "sample" } << true << QStringList();
    QTest::newRow("an element the class does not declare")
        << QStringList { list, main,
                         QStringLiteral("pumps.xml=")
                             + QString::fromUtf8(screenFile(widgetElement(
                                 "pump", "Switch1", "   <property name=\"shadowdepth\" type=\"ulong\" value=\"4\"/>\n"))) }
        << true
        << QStringList { R"(pumps.xml (screen "pumps"): widget "pump" (class Switch1), property "shadowdepth": the )"
                         R"(class has no such property)" };
    const QStringList misreadFindings {
        R"(pumps.xml (screen "pumps"): widget "pump" (class Switch1), property "direction": the value )"
        R"("BUTTON_DOWN" does not read as "ulong")",
        R"(pumps.xml (screen "pumps"): widget "bars" (class BarGraph), property "use_num": stored as "foo", )"
        R"(the class declares "ulong")",
        R"(pumps.xml (screen "pumps"): widget "bars" (class BarGraph), property "up_limit": stored without )"
        R"(a type word, the class declares "float")"
    };
    QTest::newRow("types that differ, on a screen not open") << QStringList { list, main, misread } << true
                                                             << misreadFindings;
    QTest::newRow("no earlier package") << QStringList { list, main, misread } << false << misreadFindings;
    QTest::newRow("a class no plug-in provides")
        << QStringList { list, main,
                         QStringLiteral("pumps.xml=")
                             + QString::fromUtf8(screenFile(widgetElement("old", "LegacyMeter", QByteArray()))) }
        << true
        << QStringList { R"(pumps.xml (screen "pumps"): widget "old" (class LegacyMeter): no loaded widget plug-in )"
                         R"(provides this class)" };
    QTest::newRow("a listed screen missing")
        << QStringList { list, main } << true
        << QStringList { R"(pumps.xml (screen "pumps"): the screen file is missing)" };
    // The text breaks off inside an element, so the list is not well-formed XML. What follows the
    // fixed words comes from the reader of the file, so "*" leaves it open.
    QTest::newRow("a screen list that cannot be read")
        << QStringList { QStringLiteral("hmiwindow.xml=<hmiwindow><window name=\"main\"") } << true
        << QStringList { "hmiwindow.xml: The screen list cannot be read *" };
}

void TestDownloadDialog::packingChecksEveryScreen()
{
    QFETCH(QStringList, files);
    QFETCH(bool, earlierPackage);
    QFETCH(QStringList, findings);

    TransferFixture fixture;
    // The checks compare each property with what the widget classes declare, and these come from
    // the plug-ins. Without them even BarGraph would be a class that nobody provides.
    fixture.usePlugins();
    for (const QString &file : std::as_const(files)) {
        // Copies the plain files of the sample folder, not its subfolders. QFile::copy does not
        // replace an existing file, so this has to run while the project folder does not yet hold
        // files of the same names.
        if (file == QLatin1String("sample")) {
            const QDir sample(qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/samples/demo"));
            for (const QString &name : sample.entryList(QDir::Files))
                QVERIFY(QFile::copy(sample.filePath(name), fixture.projectFile(name)));
            continue;
        }
        // Splits at the first "=", since the XML after it is full of others. "main.xml=<?xml
        // version=..." gives the name main.xml and everything behind that first sign as content.
        const qsizetype eq = file.indexOf(QLatin1Char('='));
        TransferFixture::writeFile(fixture.projectFile(file.left(eq)), file.mid(eq + 1).toUtf8());
    }
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("libhmiuserfun.so")), "library");
    if (earlierPackage)
        makePackage(fixture);
    const QString package = fixture.projectFile(QStringLiteral("download/zqupdate.zqp"));
    const QString aside = package + QStringLiteral(".bak");

    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    // An empty list of findings means that the package must be made. That branch checks the
    // success and returns; what follows it deals with refusals only.
    if (findings.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
        QCOMPARE(fixture.gui->texts(), QStringList { "Create package successful!" });
        QVERIFY(TransferFixture::readFile(package).startsWith("ZQP"));
        QVERIFY(!QFile::exists(aside));
        return;
    }

    // Refused by the checks: no packing tool runs and the buttons are enabled again.
    QVERIFY(checksEnded(&dialog));
    QVERIFY(enabled(&dialog, "packageButton") && enabled(&dialog, "downloadButton") && enabled(&dialog, "closeButton"));
    // The running tool would be a child object of the dialog. That none is found right after the
    // checks shows that the refusal came before the tool was started, not after it had failed.
    QVERIFY(!dialog.findChild<transfer::ToolProcess *>());
    QCOMPARE(fixture.gui->texts(),
             QStringList { "Create package refused: the screens below hold properties that a panel would misread. "
                           "Open each screen in the designer, check what it says of them and save it." });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    // Holds one finding for each line. When there was an earlier package, an empty line and a
    // sentence about it follow, and these are taken off the end first so that only findings are
    // left to count.
    QStringList listed = fixture.gui->shown[0].informative.split(QLatin1Char('\n'));
    if (earlierPackage) {
        // The earlier package is kept aside, where Download does not take it.
        QCOMPARE(listed.takeLast(), QStringLiteral("The package made before, download/zqupdate.zqp, is now "
                                                   "download/zqupdate.zqp.bak: Download sends no package until one "
                                                   "is made again."));
        QCOMPARE(listed.takeLast(), QString());
        QCOMPARE(TransferFixture::readFile(aside), QByteArray("package"));
    }
    // Compared before the loop, and a difference ends the test here. This keeps findings.at(i)
    // within its range below.
    QCOMPARE(listed.size(), findings.size());
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const QString &want = findings.at(i);
        if (want.endsWith(QLatin1Char('*')))
            QVERIFY2(listed.at(i).startsWith(want.chopped(1)), qPrintable(listed.at(i)));
        else
            QCOMPARE(listed.at(i), want);
    }
    QVERIFY(!QFile::exists(package));
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("download/zqupdate.tar.gz"))));

    downloadSendsNothing(fixture, dialog);
}

void TestDownloadDialog::refusedPackingRemovesAPackageItCannotMoveAside()
{
    TransferFixture fixture;
    fixture.usePlugins();
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("libhmiuserfun.so")), "library");
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("hmiwindow.xml")),
                               "<hmiwindow><window name=\"main\" filename=\"main.xml\"/></hmiwindow>");
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("main.xml")),
                               screenFile(widgetElement("pump", "Switch1",
                                                        "   <property name=\"backcolor\" type=\"long\" value=\"1\"/>\n")));
    // The package is an ordinary file, while the write after it makes zqupdate.zqp.bak a folder
    // with a file inside. A file cannot be renamed onto a folder, so setting the package aside has
    // to fail and the dialog must fall back on removing it.
    makePackage(fixture);
    // What stands at the name aside cannot be replaced.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp.bak/kept")), "kept");

    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    QVERIFY(checksEnded(&dialog));
    QCOMPARE(fixture.gui->shown.size(), 1);
    // A failed packing has three possible ends for the earlier package: moved aside, removed if
    // that cannot be done, or left in place and marked. This test is about the second, so the text
    // says "was removed" and names no .bak file.
    QVERIFY(fixture.gui->shown[0].informative.endsWith(
        QStringLiteral("\n\nThe package made before, download/zqupdate.zqp, was removed: Download sends no package "
                       "until one is made again.")));
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("download/zqupdate.zqp"))));
    // The folder that stood in the way is left alone together with its content; only the package
    // itself is given up.
    QCOMPARE(TransferFixture::readFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp.bak/kept"))),
             QByteArray("kept"));
}

void TestDownloadDialog::filesAPackageWouldNotCarryAreListedApart_data()
{
    // The project's files besides the screen list (name=content; a content
    // "->target" makes a link, "@outside" standing for the folder beside
    // the project), the screens listed (by file), and the lines listed
    // under the heading of files a package would not carry ("@outside" as
    // above).
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("findings");

    const QString main = QStringLiteral("main.xml=")
        + QString::fromUtf8(screenFile(widgetElement("level", "BarGraph",
                                                      "   <property name=\"use_num\" type=\"ulong\" value=\"3\"/>\n")));
    // main.mid(9) drops the 9 characters of "main.xml=" and leaves the bare content. The screen in
    // upload/ is therefore as correct as main.xml, and only its place can be the reason for the
    // refusal.
    QTest::newRow("a screen in the upload folder")
        << QStringList { main, "upload/leak.xml=" + main.mid(9) } << QStringList { "main.xml", "upload/leak.xml" }
        << QStringList { R"(upload/leak.xml (screen "s1"): a package would not carry the screen file: upload/leak.xml )"
                         R"(lies in the folder "upload", which is never packed)" };
    QTest::newRow("a screen through a link outside")
        << QStringList { main, "leak.xml->@outside/other.xml" } << QStringList { "main.xml", "leak.xml" }
        << QStringList { R"(leak.xml (screen "s1"): a package would not carry the screen file: leak.xml is a link )"
                         R"(that leads outside the project, to @outside/other.xml)" };
    // The databases are not a screen, so the finding names the file alone, without a screen name.
    // main.xml is the only file in the screen list of this row.
    QTest::newRow("the databases through a link outside")
        << QStringList { main, "rtdb.xml->@outside/rtdb.xml" } << QStringList { "main.xml" }
        << QStringList { R"(rtdb.xml: a package would not carry the file: rtdb.xml is a link that leads outside the )"
                         R"(project, to @outside/rtdb.xml)" };
    // Listed before the screens a panel would misread, which wait for the
    // next Create Package.
    QTest::newRow("with a screen a panel would misread")
        << QStringList { "main.xml=" + QString::fromUtf8(screenFile(widgetElement(
                             "pump", "Switch1", "   <property name=\"shadowdepth\" type=\"ulong\" value=\"4\"/>\n"))),
                         "leak.xml->@outside/other.xml" }
        << QStringList { "main.xml", "leak.xml" }
        << QStringList { R"(leak.xml (screen "s1"): a package would not carry the screen file: leak.xml is a link )"
                         R"(that leads outside the project, to @outside/other.xml)" };
}

// A file the project names that a package would not carry is listed under
// a heading of its own, which says what to do about it (not to open and
// save it, which would write where the link leads); what lies at a link's
// target keeps its bytes and its times.
void TestDownloadDialog::filesAPackageWouldNotCarryAreListedApart()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, findings);

    TransferFixture fixture;
    fixture.usePlugins();
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).canonicalPath();
    TransferFixture::writeFile(outside + QStringLiteral("/other.xml"), screenFile(QByteArray()));
    TransferFixture::writeFile(outside + QStringLiteral("/rtdb.xml"), "<rtdbs/>");
    // Gives one line for each file outside: its name, its bytes as hex and the time it was last
    // changed in milliseconds. A file rewritten with the same bytes would still show by its time,
    // and a new or missing one by the number of lines.
    const auto stamps = [&outside] {
        QStringList stamped;
        for (const QFileInfo &info : QDir(outside).entryInfoList(QDir::Files, QDir::Name))
            stamped << QStringLiteral("%1 %2 %3")
                           .arg(info.fileName(), QString::fromLatin1(TransferFixture::readFile(info.filePath()).toHex()))
                           .arg(info.lastModified().toMSecsSinceEpoch());
        return stamped;
    };
    const QStringList before = stamps();
    for (const QString &file : std::as_const(files)) {
        const qsizetype arrow = file.indexOf(QLatin1String("->"));
        // indexOf gives -1 when there is no arrow, and then the entry is a file with content. The
        // arrow is asked for first, since a link entry has no "=" at which it could be split.
        if (arrow > 0) {
            QVERIFY(QFile::link(QString(file.mid(arrow + 2)).replace(QLatin1String("@outside"), outside),
                                fixture.projectFile(file.left(arrow))));
            continue;
        }
        const qsizetype eq = file.indexOf(QLatin1Char('='));
        TransferFixture::writeFile(fixture.projectFile(file.left(eq)), file.mid(eq + 1).toUtf8());
    }
    QByteArray list = "<hmiwindow>";
    // The screens are named after their place in the list, s0, s1 and so on. leak.xml is the
    // second one in its rows, which is why the findings call it "s1".
    for (qsizetype i = 0; i < listed.size(); ++i)
        list += "<window name=\"s" + QByteArray::number(i) + "\" filename=\"" + listed.at(i).toUtf8() + "\"/>";
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("hmiwindow.xml")), list + "</hmiwindow>");
    makeUserLibrary(fixture);

    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    QVERIFY(checksEnded(&dialog));
    QVERIFY(!dialog.findChild<transfer::ToolProcess *>());
    QCOMPARE(fixture.gui->texts(),
             QStringList { "Create package refused: a package would not carry the files below, which lie outside "
                           "the project or in a folder that is never packed, or are reached through one. Copy each "
                           "file into the project (in place of the link that leads to it), or list it by its place in "
                           "the project, then create the package again." });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    // The folder outside gets its name only when the test runs, so "@outside" in the expected
    // lines is replaced here, with the same path that the links were given above.
    QStringList wanted;
    for (const QString &finding : std::as_const(findings))
        wanted << QString(finding).replace(QLatin1String("@outside"), outside);
    QCOMPARE(fixture.gui->shown[0].informative.split(QLatin1Char('\n')), wanted);
    // Looked at last, after the checks have read the project. Neither reading through the links
    // nor the refusal may have written anything outside.
    QCOMPARE(stamps(), before);
}

// The checks of a large project run off the window's thread: it turns its
// event loop all along (every 10 ms here, never once waiting 100 ms), the
// dialog shows how far they are, and their findings refuse the package.
void TestDownloadDialog::checksKeepTheWindowAnswering()
{
    TransferFixture fixture;
    fixture.usePlugins();
    // The designer has its plug-ins loaded before any dialog opens.
    QVERIFY(!fixture.core.pluginManager()->registeredCustomWidgets().isEmpty());
    // With 40 screens of 80 switches the checks go through 3,200 widgets. The one missing variable
    // at the very end makes them run to the last screen and still end in a refusal, so no tool is
    // started.
    makeLargeProject(fixture, 40);

    DownloadDialog dialog(fixture.project);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *progress = child<QProgressBar>(&dialog, "checkProgress");
    // Created before the click, so its ticks cover the whole time from the start of the checks to
    // their end. The longest gap it finds is compared below.
    ThreadWatch watch(progress);
    // However fast the checks run, they wait at the 10th and the 30th
    // screen until the window has shown how far they are.
    int reads = 0;
    // This function is called in the checking thread, each time a screen is read. It may use the
    // atomic count of the watch and its own counter `reads`, but must not touch the widgets, which
    // belong to the window's thread.
    PackageCheck::setScreenReadHook([&](const std::atomic<bool> &cancelled) {
        ++reads;
        // At the 10th screen it waits for one value between none and all, at the 30th for two; at
        // the others 0 is wanted and there is no wait. If the window shows nothing, the wait ends
        // after 30 seconds or when the checks are cancelled.
        const int wanted = reads == 10 ? 1 : reads == 30 ? 2 : 0;
        QElapsedTimer waited;
        waited.start();
        // Nothing ever releases this semaphore, so tryAcquire(1, 5) is simply a pause of 5 ms
        // between two looks at the count.
        QSemaphore never;
        while (watch.partialCount() < wanted && !cancelled && waited.elapsed() < Slow)
            never.tryAcquire(1, 5);
    });
    // The hook refers to local variables of this function. The guard is declared after them and so
    // runs before they go, also when a failed check returns early.
    const auto unhook = qScopeGuard([] { PackageCheck::setScreenReadHook({}); });
    click(&dialog, "packageButton");
    QVERIFY(progress->isVisible());
    QVERIFY(enabled(&dialog, "closeButton") && !enabled(&dialog, "packageButton"));
    QVERIFY(checksEnded(&dialog, 120000));
    // The ticks come every 10 ms, so a gap of 100 ms means that about ten were missed. This would
    // happen if part of the checks ran in the window's thread.
    QVERIFY2(watch.longest() < 100, qPrintable(QString::number(watch.longest())));
    QVERIFY2(watch.partial().size() >= 2, "no progress shown");

    QCOMPARE(fixture.gui->texts(),
             QStringList { "Create package refused: the bindings below name variables that no database of the "
                           "project or of the system holds, so a panel would find nothing there. Bind them to "
                           "variables that exist, or add the variables, save the project and create the package "
                           "again." });
    // The screens are counted from 0, so the last of 40 is screen39. Only the beginning is
    // compared, because the click script of the same switch names the missing variable too.
    QVERIFY(fixture.gui->shown[0].informative.startsWith(
        QStringLiteral(R"(screen39.xml (screen "screen39"): widget "s29" (class Switch1), property "varname": )"
                       R"("plant.gone": the database "plant" holds no variable "gone")")));
    QVERIFY(!dialog.findChild<transfer::ToolProcess *>());
}

void TestDownloadDialog::checksProgressTellsTheTruth_data()
{
    // The screens the project lists, by file: "big" for a file of 5,000
    // widgets, "missing" for one that is not there, any other name for a
    // file of one widget.
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("a large first screen") << QStringList { "big", "a", "b", "c" };
    QStringList shared;
    // All 200 windows name the one file a.xml. A total that counted files while the progress
    // counted windows, or the other way round, would not agree at the end.
    for (int i = 0; i < 200; ++i)
        shared << QStringLiteral("a");
    QTest::newRow("windows sharing one file") << shared;
    QTest::newRow("files listed again, one missing")
            << QStringList { "a", "b", "a", "missing", "c", "b", "missing", "big", "a", "c", "c" };
    QTest::newRow("no screens") << QStringList();
}

// The bar moves from 0 to 100 % with the checks: its total is known before
// it shows anything, it never goes back, and it is full only at the end.
void TestDownloadDialog::checksProgressTellsTheTruth()
{
    QFETCH(QStringList, listed);

    TransferFixture fixture;
    makeUserLibrary(fixture);
    QByteArray list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow>\n";
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const QByteArray file = listed.at(i).toUtf8() + ".xml";
        list += " <window name=\"w" + QByteArray::number(i) + "\" filename=\"" + file + "\"/>\n";
        // A file listed more than once is written only the first time, and "missing" is never
        // written. The window entry was added above in either case, so the list still names it.
        if (listed.at(i) == QLatin1String("missing") || QFileInfo::exists(fixture.projectFile(QString::fromUtf8(file))))
            continue;
        QByteArray widgets;
        const int count = listed.at(i) == QLatin1String("big") ? 5000 : 1;
        for (int w = 0; w < count; ++w)
            widgets += widgetElement("t" + QByteArray::number(w), "Text",
                                     "   <property name=\"top\" type=\"short\" value=\"10\"/>\n");
        TransferFixture::writeFile(fixture.projectFile(QString::fromUtf8(file)), screenFile(widgets));
    }
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("hmiwindow.xml")), list + "</hmiwindow>\n");
    // The packing that may follow is not looked at.
    fixture.replaceTool(QStringLiteral("makepkg"), "exit 1\n");

    DownloadDialog dialog(fixture.project);
    auto *bar = child<QProgressBar>(&dialog, "checkProgress");
    QList<ShownProgress> shown;
    // Called directly on each change of the value, in the window's thread. The maximum is recorded
    // along with it, because a total that changed later could no longer be seen at the end. The
    // disabled packageButton stands for checks still running.
    connect(bar, &QProgressBar::valueChanged, &dialog, [&](int value) {
        shown.append({ value, bar->maximum(), !enabled(&dialog, "packageButton") });
    });
    click(&dialog, "packageButton");
    QVERIFY(checksEnded(&dialog, 120000));
    // These projects may pass the checks, and then the packing tool is started. The test waits
    // until it is through, so that the dialog is not destroyed in the middle of a run.
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);

    QVERIFY(!shown.isEmpty());
    const ShownProgress last = shown.last();
    // Writes the whole course into the failure text, for example "0/40 12/40 40/40". A single
    // wrong value says little without those before and after it.
    const auto describe = [&shown] {
        QStringList values;
        for (const ShownProgress &p : std::as_const(shown))
            values << QStringLiteral("%1/%2%3").arg(p.value).arg(p.maximum).arg(p.checking ? "" : " (ended)");
        return values.join(QLatin1Char(' '));
    };
    // A total of 0 would make value and maximum equal without any progress having been shown, so
    // the maximum has to be greater than 0 as well. This also holds for the project without
    // screens.
    QVERIFY2(last.maximum > 0 && last.value == last.maximum, qPrintable(describe()));
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Each value must come while the checks run, with the same total as the last one, not
        // below the one before it, and short of the total unless it is the last. The course 0/40
        // 12/40 40/40 passes; 0/40 12/50 40/40 fails because of the total.
        const ShownProgress &now = shown.at(i);
        QVERIFY2(now.checking, qPrintable(describe()));
        QVERIFY2(now.maximum == last.maximum, qPrintable(describe()));
        if (i > 0)
            QVERIFY2(now.value >= shown.at(i - 1).value, qPrintable(describe()));
        if (i < shown.size() - 1)
            QVERIFY2(now.value < now.maximum, qPrintable(describe()));
    }
}

// Nothing the user may click moves while the checks run: the dialog
// keeps its size and the address field and the buttons their places,
// before, while the progress shows and after.
void TestDownloadDialog::dialogStaysPutWhileChecking()
{
    TransferFixture fixture;
    makeLargeProject(fixture, 2);
    // The two flags pass between the checking thread, which sets `held`, and the window's thread,
    // which sets `release`; hence they are atomic. They bring the checks to a halt at a known
    // point, so the dialog can be measured with the progress showing.
    std::atomic<bool> held { false };
    std::atomic<bool> release { false };
    PackageCheck::setScreenReadHook([&](const std::atomic<bool> &cancelled) {
        held = true;
        QSemaphore never;
        // Also ends when the checks are cancelled. If a comparison fails while they are held, the
        // dialog is destroyed with `release` still false, and without this condition the checking
        // thread would wait for ever.
        while (!release && !cancelled)
            never.tryAcquire(1, 5);
    });
    const auto unhook = qScopeGuard([] { PackageCheck::setScreenReadHook({}); });

    DownloadDialog dialog(fixture.project);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Describes the size of the dialog and the place and size of each control as text, such as
    // "lineEdit 10,20 120x24". A failed comparison then shows which control moved and by how much.
    // The places are relative to the dialog, so moving the window does not count.
    const auto places = [&dialog] {
        QStringList found { QStringLiteral("dialog %1x%2").arg(dialog.width()).arg(dialog.height()) };
        for (const char *name : { "lineEdit", "packageButton", "downloadButton", "closeButton" }) {
            const QWidget *widget = child<QWidget>(&dialog, name);
            const QRect place(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
            found << QStringLiteral("%1 %2,%3 %4x%5")
                         .arg(QLatin1String(name))
                         .arg(place.x())
                         .arg(place.y())
                         .arg(place.width())
                         .arg(place.height());
        }
        return found;
    };
    const QStringList before = places();
    auto *progress = child<QProgressBar>(&dialog, "checkProgress");
    // The second run begins with a dialog in which the progress has already been shown and hidden
    // once. A layout that did not come back to its old state would show only then.
    for (int run = 0; run < 2; ++run) {
        // Both flags are set back before the click, since the checking thread may read them as
        // soon as it has started. An old `held` would let the test measure before the checks have
        // begun.
        held = false;
        release = false;
        fixture.gui->shown.clear();
        click(&dialog, "packageButton");
        QTRY_VERIFY(held);
        QVERIFY(progress->isVisible());
        // Lets a pending new layout take place before the places are compared. Without it the
        // controls could still be where they were and move just afterwards.
        QApplication::processEvents();
        QCOMPARE(places(), before);
        release = true;
        QVERIFY(checksEnded(&dialog));
        QApplication::processEvents();
        QCOMPARE(places(), before);
        QCOMPARE(fixture.gui->shown.size(), 1);
    }
}

void TestDownloadDialog::closeEndsTheChecks_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Close") << "close";
    QTest::newRow("the title bar's close") << "window";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("the dialog destroyed") << "destroy";
}

// Closing the dialog while it checks ends the checks at once: the dialog
// goes, no message follows, and no packing tool starts.
void TestDownloadDialog::closeEndsTheChecks()
{
    QFETCH(QString, how);
    TransferFixture fixture;
    fixture.usePlugins();
    // Asking for the widgets has the plug-ins loaded now, in this thread, as they are in the
    // designer before a dialog opens.
    QVERIFY(!fixture.core.pluginManager()->registeredCustomWidgets().isEmpty());
    makeLargeProject(fixture, 40);
    // The tool leaves the file "started" in the project if it ever runs. The last line of the test
    // looks for that file.
    fixture.replaceTool(QStringLiteral("makepkg"), "echo started > \"$1/started\"\n");

    // The check holds after its first screen until it is cancelled.
    std::atomic<bool> held { false };
    PackageCheck::setScreenReadHook([&](const std::atomic<bool> &cancelled) {
        held = true;
        QSemaphore never;
        // Nothing but the cancelling ends this loop; there is no time limit. If closing the dialog
        // did not cancel the checks, they would never finish, so a dialog that merely waited for
        // them could not pass.
        while (!cancelled)
            never.tryAcquire(1, 5);
    });
    const auto unhook = qScopeGuard([] { PackageCheck::setScreenReadHook({}); });

    // Created with new because one row destroys the dialog in the middle of the checks, while the
    // fixture and the hook are still there to show what happens afterwards.
    auto *dialog = new DownloadDialog(fixture.project);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *progress = child<QProgressBar>(dialog, "checkProgress");
    click(dialog, "packageButton");
    QTRY_VERIFY(held);
    QVERIFY(progress->isVisible());

    QElapsedTimer timer;
    // Started before the dialog is closed and read after it has been deleted. The one second
    // therefore covers the end of the checking thread in every row, also where the dialog is first
    // hidden and then deleted.
    timer.start();
    if (how == QLatin1String("close"))
        click(dialog, "closeButton");
    else if (how == QLatin1String("window"))
        QVERIFY(dialog->close());
    else if (how == QLatin1String("escape"))
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        delete std::exchange(dialog, nullptr);
    // In the row "destroy" std::exchange has left a null pointer, so this part is skipped there.
    // In the other rows the dialog is only hidden and can still be asked for its state.
    if (dialog) {
        QVERIFY(!dialog->isVisible());
        // isHidden() and not !isVisible(): with the dialog gone from the screen no child is
        // visible, whatever its own state. Only isHidden() tells that the bar itself was put away
        // and would not come back with the dialog.
        QVERIFY(progress->isHidden());
        QVERIFY(enabled(dialog, "packageButton") && enabled(dialog, "downloadButton"));
        delete dialog;
    }
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    // A message or a start of the tool left in the queue would come out when the event loop turns.
    // Only after that can their absence be checked.
    QTest::qWait(0);
    QVERIFY(fixture.gui->shown.isEmpty());
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("started"))));
}

void TestDownloadDialog::packageLeftInPlaceIsNeverSentAgain_data()
{
    // Why the package of an earlier packing stays where Download takes it.
    QTest::addColumn<QString>("why");
    // What the warning of the failed packing says became of it.
    QTest::addColumn<QString>("said");

    QTest::newRow("it cannot be renamed or removed")
            << "cannot be moved"
            << "The package made before, download/zqupdate.zqp, could not be moved aside (Permission denied): "
               "Download does not send it until a package is made again.";
    // %1 stands for the folder outside, which is known only once the test runs; it is filled in
    // there. The other two rows hold their full text already.
    QTest::newRow("download leads outside the project")
            << "outside"
            << "The package made before, download/zqupdate.zqp, is no file of the project (download is a link that "
               "leads outside the project, to %1) and is left as it is: Download does not send it until a package is "
               "made again.";
    QTest::newRow("download leads into the upload folder")
            << "into upload"
            << "The package made before, download/zqupdate.zqp, is no file of the project (download is a link that "
               "leads into the folder \"upload\", which is never packed) and is left as it is: Download does not send "
               "it until a package is made again.";
}

// A packing that fails and cannot set the earlier package aside marks it
// with the project: Download refuses it from a dialog opened later and from
// a designer started anew, and the panel receives nothing, until a packing
// succeeds. The mark is not packed.
void TestDownloadDialog::packageLeftInPlaceIsNeverSentAgain()
{
    QFETCH(QString, why);
    QFETCH(QString, said);

    TransferFixture fixture;
    const QString download = fixture.projectFile(QStringLiteral("download"));
    const QString package = download + QStringLiteral("/zqupdate.zqp");
    const QString mark = fixture.projectFile(QStringLiteral("zqupdate.stale"));
    QTemporaryDir elsewhere;
    const QString outside = QDir(elsewhere.path()).canonicalPath();
    // Clears the arranged failure of removals on every way out, also when a comparison returns
    // early. Otherwise it would still be in force for the tests that follow.
    const auto disarm = qScopeGuard([] { diskfull::disarm(); });
    // Where a package of no project stays as it is.
    QString untouched;
    if (why == QLatin1String("outside")) {
        untouched = outside + QStringLiteral("/zqupdate.zqp");
        TransferFixture::writeFile(untouched, "the older project");
        QVERIFY(QFile::link(outside, download));
        said = said.arg(outside);
    } else if (why == QLatin1String("into upload")) {
        untouched = fixture.projectFile(QStringLiteral("upload/zqupdate.zqp"));
        TransferFixture::writeFile(untouched, "the older project");
        // The target is relative and is resolved from the folder that holds the link, so it means
        // the project's own upload folder. The package there lies inside the project, yet in a
        // folder that is never packed.
        QVERIFY(QFile::link(QStringLiteral("upload"), download));
    } else {
        TransferFixture::writeFile(package, "the older project");
        // Neither the name aside nor the removal is open to it, as in a
        // folder that is not writable.
        TransferFixture::writeFile(package + QStringLiteral(".bak/kept"), "kept");
        // Together with the folder at the .bak name this closes both ways out: the package can be
        // neither renamed nor removed. With the folder alone it would be removed, as
        // refusedPackingRemovesAPackageItCannotMoveAside shows. EACCES is where "Permission
        // denied" in the expected text comes from.
        diskfull::armRemove(package, EACCES);
    }

    {
        // A packing that fails (no user-function library yet).
        DownloadDialog dialog(fixture.project);
        click(&dialog, "packageButton");
        QCOMPARE(fixture.gui->texts(), QStringList { "Please compile project first!" });
        QCOMPARE(fixture.gui->shown[0].informative, said);
        // From here on the package could be removed again. The refusals that follow thus rest on
        // the mark and not on a file operation that still fails.
        diskfull::disarm();
        // The mark lies in the project folder itself, beside `download` and not inside it. In two
        // of the rows `download` leads elsewhere, and a mark written there would end up in a
        // folder that is not the project's to change.
        QVERIFY(QFileInfo(mark).isFile());
        downloadRefusesStalePackage(fixture, dialog);
    }
    if (QTest::currentTestFailed())
        return;
    {
        // A new dialog in the same process: the refusal must not be something that only the dialog
        // of the failed packing remembers.
        DownloadDialog reopened(fixture.project);
        downloadRefusesStalePackage(fixture, reopened);
    }
    if (QTest::currentTestFailed())
        return;
    // A new process has nothing but the files on the disk to go by, so this shows that the mark is
    // read from there. That process would have downloaded to this fixture's panel, which is why
    // the panel's events are checked next.
    QCOMPARE(inAnotherDesigner(fixture), "Please make download package first!\n" + StaleReason + '\n');
    QVERIFY(fixture.panel.events().empty());

    // Once the package can be made, it is made and sent; the mark is gone
    // and was never packed.
    if (untouched.isEmpty())
        QVERIFY(QDir(package + QStringLiteral(".bak")).removeRecursively());
    else
        QVERIFY(QFile::remove(download));
    // Without the library the next packing would fail like the first one. It is written only now,
    // so that the first failure could be provoked simply by leaving it out.
    makeUserLibrary(fixture);
    DownloadDialog dialog(fixture.project);
    packAndDownload(fixture, dialog);
    QVERIFY(!QFileInfo::exists(mark));
    const QStringList packed = packedNames(package, elsewhere.path());
    // This check comes first on purpose. If the package could not be read, the list would hold
    // only a placeholder, and the absence of the mark on the next line would prove nothing.
    QVERIFY2(packed.contains(QStringLiteral("./zqrun.xml")), qPrintable(packed.join(QLatin1Char(' '))));
    QVERIFY2(!packed.contains(QStringLiteral("./zqupdate.stale")), qPrintable(packed.join(QLatin1Char(' '))));
    // Only the link was taken away before the new packing, not what it led to. The package there
    // belongs to another project and must still have its old content.
    if (!untouched.isEmpty())
        QCOMPARE(TransferFixture::readFile(untouched), QByteArray("the older project"));
}

// Where the mark cannot be written, the warning says so and this run of
// the designer still refuses the package from every dialog, until a
// packing succeeds.
void TestDownloadDialog::unwrittenMarkRefusesThePackageForTheRestOfTheRun()
{
    TransferFixture fixture;
    const QString package = fixture.projectFile(QStringLiteral("download/zqupdate.zqp"));
    const QString mark = fixture.projectFile(QStringLiteral("zqupdate.stale"));
    TransferFixture::writeFile(package, "the older project");
    TransferFixture::writeFile(package + QStringLiteral(".bak/kept"), "kept");
    {
        // The disk is full for the whole project folder and not just for download/, because the
        // mark is written directly into the project. This and the arranged failure of the removal
        // are set up before the dialog, which needs both to fail.
        diskfull::Scope fullDisk(fixture.projectDir.path(), 0);
        diskfull::armRemove(package, EACCES);
        DownloadDialog dialog(fixture.project);
        click(&dialog, "packageButton");
        QCOMPARE(fixture.gui->texts(), QStringList { "Please compile project first!" });
        // Two failures are reported one below the other, each with its own cause: the package
        // could not be moved (Permission denied), and the mark could not be written (No space left
        // on device). The second sentence tells the user that the protection ends with this run.
        QCOMPARE(fixture.gui->shown[0].informative,
                 QStringLiteral("The package made before, download/zqupdate.zqp, could not be moved aside "
                                "(Permission denied): Download does not send it until a package is made again.\n"
                                "Its mark %1, which keeps a later run of the designer from sending it, could not be "
                                "written (No space left on device): only this run of the designer refuses it.")
                         .arg(mark));
    }
    // exists() follows links and is false for one that leads nowhere, so the second question is
    // needed to rule out such a link at the mark's place.
    QVERIFY(!QFileInfo::exists(mark) && !QFileInfo(mark).isSymLink());
    {
        // There is no mark on the disk now, so this new dialog can know of the failed packing only
        // through what the process itself keeps, beyond the life of a single dialog.
        DownloadDialog reopened(fixture.project);
        downloadRefusesStalePackage(fixture, reopened);
    }
    if (QTest::currentTestFailed())
        return;

    // A packing that succeeds lets go of the mark this run keeps.
    QVERIFY(QDir(package + QStringLiteral(".bak")).removeRecursively());
    // With the name aside cleared and the library in place the packing can succeed. The download
    // after it shows that the process has dropped the refusal it kept in memory, for which there
    // was no file to delete.
    makeUserLibrary(fixture);
    DownloadDialog dialog(fixture.project);
    packAndDownload(fixture, dialog);
}

void TestDownloadDialog::libraryOfAFailedCompileIsNeverPacked_data()
{
    // How the Compile after a good one ends without a library of its own.
    QTest::addColumn<QString>("how");
    QTest::newRow("the compiler refuses the source") << "fails";
    QTest::newRow("the designer goes while it builds") << "cut short";
}

// A Compile that does not succeed leaves the library of an earlier one,
// which is older than the project's user functions: Create Package
// refuses it, packing nothing, and Download sends no package carrying it,
// from a dialog opened later and from a designer started anew, until a
// Compile succeeds.
void TestDownloadDialog::libraryOfAFailedCompileIsNeverPacked()
{
    QFETCH(QString, how);

    TransferFixture fixture;
    const QString library = fixture.projectFile(QStringLiteral("libhmiuserfun.so"));
    const QString package = fixture.projectFile(QStringLiteral("download/zqupdate.zqp"));
    const QString mark = fixture.projectFile(QStringLiteral("zqupdate.stale"));
    const QString source = fixture.projectFile(QStringLiteral("user.c"));
    TransferFixture::writeFile(source, "int user_answer(void) { return 42; }\n");
    // Enters the source, clicks Compile and waits until the button is enabled again. The result
    // only says whether the build ended in time, not whether it succeeded; that is seen from the
    // library and from the last line of the output.
    const auto compile = [&fixture](CompileProject &manager) {
        child<QLineEdit>(&manager, "SourehmiEdit")->setText(QStringLiteral("\"%PRJ_DIR%/user.c\" "));
        click(&manager, "compileButton");
        return QTest::qWaitFor([&] { return enabled(&manager, "compileButton"); }, Slow);
    };
    // The outcome of a Compile is written at the end of the output, after whatever the compiler
    // printed, so the last block is the one to read.
    const auto lastLine = [](CompileProject &manager) {
        return child<QTextEdit>(&manager, "compiletextEdit")->document()->lastBlock().text();
    };
    const QString refused = QStringLiteral(
        "The last Compile of the user functions did not succeed: libhmiuserfun.so is the library of an earlier build, "
        "older than the project's user functions. A package is made once a Compile succeeds.");

    {
        // A good Compile and a good packing come first. Without them there would be neither an old
        // library nor an old package that could wrongly be used later. The block ends both dialogs
        // before the next Compile.
        CompileProject manager;
        QVERIFY(compile(manager));
        QVERIFY2(QFile::exists(library), qPrintable(child<QTextEdit>(&manager, "compiletextEdit")->toPlainText()));
        QVERIFY(!QFileInfo::exists(mark));
        DownloadDialog dialog(fixture.project);
        click(&dialog, "packageButton");
        QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
        QCOMPARE(fixture.gui->texts(), QStringList { "Create package successful!" });
    }
    // Kept to prove two things later: that the failed Compile left this library byte for byte as
    // it was, and that the last good one replaced it.
    const QByteArray built = TransferFixture::readFile(library);
    fixture.gui->shown.clear();

    if (how == QLatin1String("fails")) {
        // The semicolon after 42 is missing, so the compiler refuses the source.
        TransferFixture::writeFile(source, "int user_answer(void) { return 42 }\n");
        CompileProject manager;
        QVERIFY(compile(manager));
        QCOMPARE(lastLine(manager),
                 QStringLiteral("Build failed: ZqGenDll.bat ended with exit code 1. Create Package refuses the library "
                                "%1 of an earlier build until a Compile succeeds.")
                         .arg(library));
    } else {
        // exec puts sleep in the place of the shell, so the tool is one process and ending it
        // leaves nothing behind. Its 60 seconds are far longer than this step takes, so the build
        // is certainly still running when the dialog goes.
        fixture.replaceTool(QStringLiteral("ZqGenDll"), "exec sleep 60\n");
        auto manager = std::make_unique<CompileProject>();
        // The steps are written out here because the helper above would wait for the end of the
        // build, and this row needs to leave in the middle of it.
        child<QLineEdit>(manager.get(), "SourehmiEdit")->setText(QStringLiteral("\"%PRJ_DIR%/user.c\" "));
        click(manager.get(), "compileButton");
        QVERIFY(!enabled(manager.get(), "compileButton"));
        // Destroys the dialog during the build, as when the designer is closed. No code after the
        // build gets a chance to note a failure, yet the library must count as outdated all the
        // same.
        manager.reset();
        // Puts the real tool back as a link into the build tools, so that the Compile at the end
        // of the test can succeed. The script has to be removed first, because QFile::link does
        // not replace an existing file.
        QFile::remove(fixture.toolPath(QStringLiteral("ZqGenDll")));
        QVERIFY(QFile::link(qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/buildtools/ZqGenDll"),
                            fixture.toolPath(QStringLiteral("ZqGenDll"))));
    }
    // The old library is still there and looks like any other; nothing in the file shows that it
    // is older than the source. This is why the refusals below cannot go by the library itself.
    QCOMPARE(TransferFixture::readFile(library), built);
    QVERIFY(fixture.gui->shown.isEmpty());

    // The package of the good Compile carries the library the failed one
    // left: Download does not send it, here or from another designer.
    {
        // The package was made from a good Compile and the packing did not fail, so the reason
        // differs from the default one: it speaks of the library in the package.
        DownloadDialog dialog(fixture.project);
        downloadRefusesStalePackage(fixture, dialog, StaleLibraryReason);
    }
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(inAnotherDesigner(fixture), "Please make download package first!\n" + StaleLibraryReason + '\n');
    QVERIFY(fixture.panel.events().empty());
    // Download refuses the package but leaves it where it is. It is Create Package, further below,
    // that sets it aside.
    QVERIFY(QFileInfo::exists(package));
    fixture.gui->shown.clear();

    // Refused, and the package of the good Compile is set aside: nothing
    // the failed one left is packed, nor can be sent.
    {
        DownloadDialog dialog(fixture.project);
        click(&dialog, "packageButton");
        QCOMPARE(fixture.gui->texts(), QStringList { "Please compile project first!" });
        // The text begins with why nothing is packed, followed after an empty line by what became
        // of the earlier package. The move has already happened by the time the click returns.
        QCOMPARE(fixture.gui->shown[0].informative,
                 refused + QStringLiteral("\n\nThe package made before, download/zqupdate.zqp, is now "
                                          "download/zqupdate.zqp.bak: Download sends no package until one is made "
                                          "again."));
        QVERIFY(enabled(&dialog, "packageButton"));
        QVERIFY(!dialog.findChild<transfer::ToolProcess *>());
        QVERIFY(!QFileInfo::exists(package));
        QVERIFY(!QFileInfo::exists(fixture.projectFile(QStringLiteral("download/zqupdate.tar.gz"))));
    }
    fixture.gui->shown.clear();
    {
        // The same click again from a new dialog. The package is already aside, so only the first
        // part of the message is left, and nothing is said of a package made before.
        DownloadDialog reopened(fixture.project);
        click(&reopened, "packageButton");
        QCOMPARE(fixture.gui->texts(), QStringList { "Please compile project first!" });
        QCOMPARE(fixture.gui->shown[0].informative, refused);
        QVERIFY(!reopened.findChild<transfer::ToolProcess *>());
    }
    // The second designer is told to click Create Package instead of Download. It must refuse the
    // old library too, although it never saw the Compile fail.
    QCOMPARE(inAnotherDesigner(fixture, "packageButton"), "Please compile project first!\n" + refused + '\n');
    QVERIFY(!QFileInfo::exists(package));

    // A Compile that succeeds lets the package be made, with its library.
    TransferFixture::writeFile(source, "int user_answer(void) { return 43; }\n");
    fixture.gui->shown.clear();
    {
        CompileProject manager;
        QVERIFY(compile(manager));
        QVERIFY2(!lastLine(manager).startsWith(QLatin1String("Build failed")), qPrintable(lastLine(manager)));
    }
    QVERIFY(!QFileInfo::exists(mark));
    // The source now returns 43 and no longer 42, so the new library differs from the first one.
    // With an unchanged source the two could be equal, and this line could not tell a new build
    // from an old file.
    QVERIFY(TransferFixture::readFile(library) != built);
    DownloadDialog dialog(fixture.project);
    packAndDownload(fixture, dialog);
    // The archive is unpacked into a folder of its own, which keeps the project as the packing
    // left it.
    QTemporaryDir work;
    const QStringList packed = packedNames(package, work.path());
    QVERIFY2(packed.contains(QStringLiteral("./libhmiuserfun.so")), qPrintable(packed.join(QLatin1Char(' '))));
}

void TestDownloadDialog::downloadChecksInOrder_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("package");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("warning");

    QTest::newRow("all missing") << QString() << false << QString() << "Please input the HMI IP address!";
    // Here the address is incomplete, the package is missing and no type is set, yet the message
    // speaks of the package. So an address that is merely invalid is not reported before the
    // package has been looked for, while an empty one, as in the row above, comes first.
    QTest::newRow("no package, no model") << "10.0" << false << QString() << "Please make download package first!";
    QTest::newRow("no model") << "127.0.0.1" << true << QString() << "Please select your HMI type first!";
    // The last number is 256, one above the highest allowed. The address has all its four parts,
    // so only the range can be the reason, and the message repeats the address as it was entered.
    QTest::newRow("address not valid")
            << "127.0.0.256" << true << "T7" << "HMI IP address 127.0.0.256 is invalid (four numbers from 0 to 255), Please setting!";
}

void TestDownloadDialog::downloadChecksInOrder()
{
    QFETCH(QString, address);
    QFETCH(bool, package);
    QFETCH(QString, model);
    QFETCH(QString, warning);

    TransferFixture fixture;
    fixture.project->setHmiType(model);
    if (package)
        makePackage(fixture);
    DownloadDialog dialog(fixture.project);
    // setText() does not pass through the validator, so any text can be placed in the field, and
    // it is the check on Download that has to refuse it.
    child<QLineEdit>(&dialog, "lineEdit")->setText(address);
    click(&dialog, "downloadButton");
    QCOMPARE(fixture.gui->texts(), QStringList { warning });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    QVERIFY(enabled(&dialog, "downloadButton"));
    QVERIFY(!dialog.findChild<DownloadThread *>());
    QVERIFY(fixture.panel.events().empty());
}

void TestDownloadDialog::downloadResults_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("text");
    // The reason below the text; one ending in "*" is how it begins.
    QTest::addColumn<QString>("reason");

    QTest::newRow("0") << 0 << "T7" << "Download project successful!" << QString();
    QTest::newRow("1") << 1 << "T7" << "Download project failed,can't connect to HMI!" << QString();
    QTest::newRow("2") << 2 << "T7" << "Download project failed,communication error!" << QString();
    QTest::newRow("3") << 3 << "T7" << "Download project failed,system error!"
                       << "The file killprog.zqp is missing: it was looked for at *";
    // Both models are named.
    QTest::newRow("4") << 4 << "T7" << "Download project failed,invalid HMI type!"
                       << "HMI type of the panel: PF-T8\nHMI type of the project: T7, which a panel reports as PF-T7";
    // The project's type has no counterpart among the names panels report, so the message cannot
    // say what the panel should have answered and says that the type is not known.
    QTest::newRow("4, a model no panel reports")
            << 4 << "T99" << "Download project failed,invalid HMI type!"
            << "HMI type of the panel: PF-T8\nHMI type of the project: T99, which is no known HMI type";
}

void TestDownloadDialog::downloadResults()
{
    QFETCH(int, result);
    QFETCH(QString, model);
    QFETCH(QString, text);
    QFETCH(QString, reason);

    TransferFixture fixture;
    fixture.project->setProjectPassword(QStringLiteral("pw"));
    fixture.project->setHmiType(model);
    makePackage(fixture);
    // Has to come before the click, because the transfer uses the services, the files and the
    // settings as it finds them when it runs.
    arrangeResult(fixture, result);
    DownloadDialog dialog(fixture.project);
    click(&dialog, "downloadButton");
    // Read directly after the click. Unlike during the checks of a packing, Close is disabled from
    // the start: a download that is under way may not be left.
    QVERIFY(!enabled(&dialog, "packageButton") && !enabled(&dialog, "downloadButton") && !enabled(&dialog, "closeButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { text });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Download Project"));
    QCOMPARE(fixture.gui->shown[0].icon, result == 0 ? QMessageBox::Information : QMessageBox::Warning);
    QCOMPARE(fixture.gui->shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    const QString shownReason = fixture.gui->shown[0].informative;
    if (reason.endsWith(QLatin1Char('*')))
        QVERIFY2(shownReason.startsWith(reason.chopped(1)), qPrintable(shownReason));
    else
        QCOMPARE(shownReason, reason);
    QVERIFY(enabled(&dialog, "packageButton") && enabled(&dialog, "downloadButton") && enabled(&dialog, "closeButton"));
    // The message comes before the thread object is gone, so this line waits for it while the
    // lines above need not. A dialog that kept the thread would refuse nothing but would pile up
    // one thread for each download.
    QTRY_VERIFY(!dialog.findChild<DownloadThread *>());
    if (result == 0) {
        // The password arrives together with the package, so a test with both set shows that
        // neither is lost on the way to the panel.
        QCOMPARE(fixture.panel.puts().back().content, std::string("package"));
        QCOMPARE(fixture.panel.puts().back().password, std::string("pw"));
    }
    // The only thing the panel saw is the question for its model. The types are therefore compared
    // before anything is sent, and a panel of the wrong type is left as it was.
    if (result == 4)
        QCOMPARE(fixture.panel.events(), std::vector<std::string> { "model" });
}

void TestDownloadDialog::busyDialogRefusesToClose()
{
    TransferFixture fixture;
    makePackage(fixture);
    // The panel takes the request and then does not answer, which keeps the download in progress
    // long enough for the attempts to close the dialog below.
    fixture.panel.script(FakePanel::FileService, std::string(), FakePanel::SilentAfter);
    DownloadDialog dialog(fixture.project);
    dialog.show();
    click(&dialog, "downloadButton");
    // Waits until the request has reached the panel. Before that the download might not have begun
    // to wait, and the dialog would be tried in a state the test is not about.
    QVERIFY(fixture.panel.waitForEvents(1));

    QVERIFY(!dialog.close());
    // The three ways out run through different code: close() sends a close event, reject() can be
    // called directly, and Escape reaches the dialog as a key. Each of them has to be refused
    // while the download runs.
    dialog.reject();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());

    // The silent panel ends the model query after the receive limit; the
    // download goes on and ends.
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    // A panel that does not say its model does not stop the download; only a model that was given
    // and does not fit does so, as result 4 of downloadResults shows.
    QCOMPARE(fixture.gui->texts(), QStringList { "Download project successful!" });
    QVERIFY(dialog.close());
    QVERIFY(!dialog.isVisible());
}

void TestDownloadDialog::dialogDestroyedWhileDownloading()
{
    TransferFixture fixture;
    makePackage(fixture);
    PanelServiceSettings settings = fixture.panel.settings();
    settings.receiveTimeout = 60;
    setPanelServiceSettings(settings);
    fixture.panel.script(FakePanel::FileService, std::string(), FakePanel::SilentAfter);
    auto *dialog = new DownloadDialog(fixture.project);
    click(dialog, "downloadButton");
    // Makes sure that the thread is in the middle of its exchange with the panel when the dialog
    // is deleted, and not still on its way to it.
    QVERIFY(fixture.panel.waitForEvents(1));
    QElapsedTimer timer;
    timer.start();
    // The time measured is that of the destructor, which has to bring the running download to an
    // end. The fixture with its panel is still alive here, so the thread can finish its work
    // without losing what it uses.
    delete dialog;
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(fixture.gui->shown.isEmpty());
}

void TestDownloadDialog::upgradeChooser()
{
    TransferFixture fixture;
    // The folder is kept outside the dialog and shared by the dialogs of the process, so it is set
    // to a known value first. Otherwise the result would depend on the tests that ran before.
    transfer::setLastOpenDirectory(QStringLiteral("/start/here/"));
    UpgradeDialog dialog(fixture.project);
    QLineEdit *path = child<QLineEdit>(&dialog, "pathlineEdit");
    QVERIFY(path->isReadOnly());

    // One answer is queued for the next file chooser. The second click below finds the queue
    // empty, which counts as the user cancelling.
    fixture.gui->files.enqueue(QStringLiteral("/packages/v2/update.zqp"));
    click(&dialog, "viewButton");
    QCOMPARE(path->text(), QStringLiteral("/packages/v2/update.zqp"));
    QCOMPARE(fixture.gui->choosers.size(), 1);
    QCOMPARE(fixture.gui->choosers[0].caption, QStringLiteral("Select one file to open"));
    QCOMPARE(fixture.gui->choosers[0].directory, QStringLiteral("/start/here/"));
    QCOMPARE(fixture.gui->choosers[0].filter, QStringLiteral("All files(*.zqp)"));
    // Only the folder of the chosen file is remembered, with its final slash: from
    // /packages/v2/update.zqp this is /packages/v2/. The second chooser then starts there, even
    // though it is cancelled and changes nothing itself.
    QCOMPARE(transfer::lastOpenDirectory(), QStringLiteral("/packages/v2/"));

    // Cancelling changes nothing.
    click(&dialog, "viewButton");
    QCOMPARE(path->text(), QStringLiteral("/packages/v2/update.zqp"));
    QCOMPARE(fixture.gui->choosers[1].directory, QStringLiteral("/packages/v2/"));
    QCOMPARE(transfer::lastOpenDirectory(), QStringLiteral("/packages/v2/"));
}

void TestDownloadDialog::upgradeChecks_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("warning");

    QTest::newRow("no address") << QString() << "Please input the HMI IP address!";
    // Here the address is valid and only the file is missing. In the row above both are missing
    // and the address is named, so the address is looked at first.
    QTest::newRow("no package") << "127.0.0.1" << "Please select the download package!";
}

void TestDownloadDialog::upgradeChecks()
{
    QFETCH(QString, address);
    QFETCH(QString, warning);

    TransferFixture fixture;
    UpgradeDialog dialog(fixture.project);
    child<QLineEdit>(&dialog, "iplineEdit")->setText(address);
    click(&dialog, "DownButton");
    QCOMPARE(fixture.gui->texts(), QStringList { warning });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    QVERIFY(enabled(&dialog, "DownButton"));
}

void TestDownloadDialog::upgradeResults_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");

    // There is no row for result 4, because this dialog does not ask for the panel's model, as the
    // events compared in upgradeResults show.
    QTest::newRow("0") << 0 << "Download package successful!";
    QTest::newRow("1") << 1 << "Download package failed,can't connect to HMI!";
    QTest::newRow("2") << 2 << "Download package failed,communication error!";
    QTest::newRow("3") << 3 << "Download package failed,system error!";
}

void TestDownloadDialog::upgradeResults()
{
    QFETCH(int, result);
    QFETCH(QString, text);

    TransferFixture fixture;
    // The name ends in .bin although the chooser offers .zqp files. The panel receives it under a
    // fixed name in any case, as the last check of this test shows.
    const QString package = fixture.installation.filePath(QStringLiteral("firmware-2.bin"));
    if (result != 3)
        TransferFixture::writeFile(package, "firmware");
    // Result 3 is brought about by the chosen file not existing, since it was not written above.
    // The fixture itself then stays as for a success, so that nothing else can be the cause of the
    // failure.
    arrangeResult(fixture, result == 3 ? 0 : result);
    fixture.gui->files.enqueue(package);
    UpgradeDialog dialog(fixture.project);
    click(&dialog, "viewButton");
    click(&dialog, "DownButton");
    QVERIFY(!enabled(&dialog, "DownButton") && !enabled(&dialog, "CancelButton") && !enabled(&dialog, "viewButton"));
    // The dialog may not be closed while it sends. This is asked before any wait, so the transfer
    // has only just begun and cannot have been reported as finished.
    QVERIFY(!dialog.close());
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { text });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Download Project"));
    QCOMPARE(fixture.gui->shown[0].icon, result == 0 ? QMessageBox::Information : QMessageBox::Warning);
    QVERIFY(enabled(&dialog, "DownButton") && enabled(&dialog, "CancelButton") && enabled(&dialog, "viewButton"));
    if (result == 0) {
        // The whole exchange is a single put under the name /tmp/zqupdate.zqp, with no question
        // for the model before it.
        QCOMPARE(fixture.panel.events(), std::vector<std::string> { "put /tmp/zqupdate.zqp" });
        QCOMPARE(fixture.panel.puts()[0].content, std::string("firmware"));
    }
}

// The test program, or the second designer that a test starts it as.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Text and layout are measured as on a screen of 96 DPI, whatever the real one has, so sizes
    // and places do not depend on the machine that runs the tests.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    // Asked after the application object exists, since the second designer opens a dialog too.
    // With the variable set no test is run, and the exit code is that of the one action it was
    // started for.
    if (qEnvironmentVariableIsSet(AnotherDesignerProject))
        return actAsAnotherDesigner();
    TestDownloadDialog test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_downloaddialog.moc"
