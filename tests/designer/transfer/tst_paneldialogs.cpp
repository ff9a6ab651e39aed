// The clock, run-monitor, start-up logo and online simulation dialogs,
// driven headless against a fake panel and the stand-in tools, and the
// panel-address field of every transfer dialog.

#include "companionprogram.h"
#include "downloaddialog.h"
#include "downloadthread.h"
#include "monitoringdialog.h"
#include "online.h"
#include "splashdialog.h"
#include "timedialogform.h"
#include "transferfixture.h"
#include "upgradedialog.h"
#include "uploaddialog.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>

#include <memory>

namespace {

// Upper limit in milliseconds for the waits on threads, panel and tools. The QTRY macros return as
// soon as their condition holds, so a large value only lengthens a run that fails.
const int Slow = 30000;

// Header values that bitmapBytes() writes. The defaults describe an uncompressed 24-bit picture of
// 4 by 3 pixels, the one the logo tests expect to be accepted; a test changes single fields to get
// a picture that is refused.
struct Bitmap {
    int width = 4;
    int height = 3;
    int bits = 24;
    int compression = 0;
    int colours = 0;
    QByteArray type = "BM";
};

// A bitmap whose pixel (x, row from the top) is blue x * 16, green row * 64,
// red 0xFF; rows stored bottom-up (top-down for a negative height).
QByteArray bitmapBytes(const Bitmap &b)
{
    // The sign of the height gives only the row order, so sizes are worked out from its absolute
    // value.
    const int rows = qAbs(b.height);
    // BMP rows are padded to a multiple of four bytes. A width of 4 gives 12 bytes and no padding;
    // a width of 5 gives 15 bytes, rounded up to 16.
    const int stride = (b.width * 3 + 3) / 4 * 4;
    QByteArray bytes;
    auto put16 = [&](int v) { bytes.append(char(v)).append(char(v >> 8)); };
    // Low byte first, as BMP wants it. Shifting a negative height keeps its sign bits, so -3 is
    // written as FD FF FF FF.
    auto put32 = [&](qint64 v) { for (int i = 0; i < 4; ++i) bytes.append(char(v >> (8 * i))); };
    bytes.append(b.type);
    // File size: 14 bytes of file header, 40 of info header, then the pixels. The default picture
    // has 54 + 12 * 3 = 90 bytes.
    put32(54 + stride * rows);
    put32(0);
    // Offset of the pixels from the start of the file. There is no colour table, so they follow
    // the two headers directly, whatever the colours field says.
    put32(54);
    put32(40);
    put32(b.width);
    put32(b.height);
    put16(1);
    put16(b.bits);
    put32(b.compression);
    // Size of the pixel data alone, padding included and headers left out.
    put32(stride * rows);
    put32(2835);
    put32(2835);
    put32(b.colours);
    put32(0);
    for (int stored = 0; stored < rows; ++stored) {
        // Turns the stored position into the row as seen from the top. With a height of 3 the
        // first stored row is row 2; with -3 it is row 0.
        const int top = b.height > 0 ? rows - 1 - stored : stored;
        QByteArray row;
        for (int x = 0; x < b.width; ++x)
            row.append(char(x * 16)).append(char(top * 64)).append(char(0xFF));
        // The zero bytes that fill the row up to the stride; for a width of 4 there are none.
        row.append(QByteArray(stride - row.size(), '\0'));
        bytes.append(row);
    }
    return bytes;
}

// The start-up screen of bitmapBytes(): RGB565 little-endian, top row first.
QByteArray screenBytes(int width, int height)
{
    QByteArray bytes;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Five bits of red, six of green, five of blue. Pixel x = 3, y = 1 has green 64 and
            // blue 48, which gives 0xF800 | 16 << 5 | 6 = 0xFA06. The blue term is not masked, so
            // the formula holds for widths up to 16; beyond that blue would run into the green
            // bits.
            const int word = ((0xFF >> 3) << 11) | (((y * 64) & 0xFF) >> 2) << 5 | ((x * 16) >> 3);
            // Low byte first: 0xFA06 becomes 06 FA.
            bytes.append(char(word)).append(char(word >> 8));
        }
    }
    return bytes;
}

// Texts of the six monitor fields in the order of the counters: four memory values, then the two
// in tenths. The lists the monitor tests compare with rely on this order.
QStringList fieldTexts(QObject *dialog)
{
    QStringList texts;
    for (const char *name : { "totalMemEdit", "usedMemEdit", "freeMemEdit", "appUsedMemEdit", "cpuUtilEdit",
                              "appUsedMemPercentEdit" })
        texts.append(child<QLineEdit>(dialog, name)->text());
    return texts;
}

// The progress line of the start-up logo dialog. It is empty until a download passes the checks
// made before compression.
QString infoLine(QObject *dialog)
{
    return child<QLabel>(dialog, "lblInfo")->text();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a _data partner
// once for each row of its table. Apart from monitorCounters(), which calls a plain function, each
// run builds its own TransferFixture, so panel settings, recorded messages and files do not carry
// over from one run to the next. The fixture is declared before the dialog that uses it and
// therefore outlives it.
class TestPanelDialogs : public QObject
{
    Q_OBJECT

private slots:
    void clockResults_data();
    void clockResults();
    void clockChecksAddressAndRefusesCloseWhileBusy();

    void monitorCounters_data();
    void monitorCounters();
    void monitorPackageFailures_data();
    void monitorPackageFailures();
    void monitorPollsAndRecovers();
    void monitorCloseWhileSendingStopsThread();

    void logoChecks_data();
    void logoChecks();
    void logoDownloadsConvertedScreen();
    void logoTransferFailures_data();
    void logoTransferFailures();
    void logoToolFailures_data();
    void logoToolFailures();

    void onlineValidators_data();
    void onlineValidators();
    void onlineStartsLauncher();
    void onlineRefusesIncompleteFields_data();
    void onlineRefusesIncompleteFields();
    void onlineTypedValuesAtRun_data();
    void onlineTypedValuesAtRun();

    void addressIsRefusedAsTyped_data();
    void addressIsRefusedAsTyped();
};

// ---- Clock ----

void TestPanelDialogs::clockResults_data()
{
    // The result number selects the set-up in clockResults(); the text is the message expected
    // from it, and an empty text means that no message may appear.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0 << "Adjust time successful!";
    QTest::newRow("1") << 1 << "Adjust time failed,can't connect to HMI!";
    QTest::newRow("2") << 2 << "Adjust time failed,communication error!";
    QTest::newRow("3: no project, no box") << 3 << QString();
}

// Each result is provoked from outside the dialog: 1 by a port without a service, 2 by a clock
// reply with status 0, 3 by a dialog without a project. Row 0 leaves the fixture as it is.
void TestPanelDialogs::clockResults()
{
    QFETCH(int, result);
    QFETCH(QString, text);

    TransferFixture fixture;
    if (result == 1) {
        // Starting from the panel's own settings changes the clock port alone and leaves the other
        // services where the fake panel listens.
        PanelServiceSettings settings = fixture.panel.settings();
        settings.clockPort = FakePanel::unusedPort();
        setPanelServiceSettings(settings);
    } else if (result == 2) {
        fixture.panel.setClockStatus(0);
    }
    TimeDialogForm dialog(result == 3 ? nullptr : fixture.project);
    // Set in every row, so that the row without a project cannot end early at the check for an
    // empty address.
    child<QLineEdit>(&dialog, "iplineEdit")->setText(QStringLiteral("127.0.0.1"));
    click(&dialog, "timepushButton");
    // Checked before the event loop runs again, while the result cannot have been handled yet. The
    // buttons are locked even in the row without a project.
    QVERIFY(!enabled(&dialog, "timepushButton") && !enabled(&dialog, "closepushButton"));
    // The wait is for the buttons and not for a message, because row 3 ends without one.
    QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "timepushButton") && enabled(&dialog, "closepushButton"), Slow);
    if (text.isEmpty()) {
        QVERIFY(fixture.gui->shown.isEmpty());
        // Without a project the panel must not even be contacted.
        QVERIFY(fixture.panel.events().empty());
    } else {
        QCOMPARE(fixture.gui->texts(), QStringList { text });
        QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Adjust time"));
        QCOMPARE(fixture.gui->shown[0].icon, result == 0 ? QMessageBox::Information : QMessageBox::Warning);
    }
    // By the time the buttons are back, the worker thread must no longer be a child of the dialog.
    QVERIFY(!dialog.findChild<QThread *>());
}

// An empty address is caught before anything is sent; after that a silent panel keeps the dialog
// busy long enough to try both ways of closing it.
void TestPanelDialogs::clockChecksAddressAndRefusesCloseWhileBusy()
{
    TransferFixture fixture;
    TimeDialogForm dialog(fixture.project);
    dialog.show();
    QLineEdit *address = child<QLineEdit>(&dialog, "iplineEdit");
    QCOMPARE(address->text(), QStringLiteral("127.0.0.1"));
    address->clear();
    click(&dialog, "timepushButton");
    QCOMPARE(fixture.gui->texts(), QStringList { "Please input the HMI IP address!" });
    QVERIFY(fixture.panel.events().empty());

    address->setText(QStringLiteral("127.0.0.1"));
    // The clock service goes silent, so the request stays open until the dialog gives up with a
    // communication error. The attempts to close fall into that time.
    fixture.panel.script(FakePanel::ClockService, std::string(), FakePanel::SilentAfter);
    click(&dialog, "timepushButton");
    // Makes sure the request has reached the panel; only then is the dialog known to be in the
    // middle of the exchange.
    QVERIFY(fixture.panel.waitForEvents(1));
    QVERIFY(!dialog.close());
    // QDialog turns Escape into reject(), which does not pass through closeEvent(), so the refusal
    // has to be tested for both ways.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
    // The message about the empty address is still recorded as the first one, so the outcome of
    // the exchange is the second.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.gui->shown.size() == 2, Slow);
    QCOMPARE(fixture.gui->shown[1].text, QStringLiteral("Adjust time failed,communication error!"));
    // The refusal ends with the exchange: the same call that failed above now succeeds.
    QVERIFY(dialog.close());
}

// ---- Run monitor ----

void TestPanelDialogs::monitorCounters_data()
{
    // One raw counter value with its two spellings: as memory with a K behind it, and as a number
    // of tenths, so that 123 reads 12.3.
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("memory");
    QTest::addColumn<QString>("tenths");

    QTest::newRow("0") << 0u << "0K" << "0.0";
    QTest::newRow("5") << 5u << "5K" << "0.5";
    QTest::newRow("123") << 123u << "123K" << "12.3";
    QTest::newRow("65536") << 65536u << "65536K" << "6553.6";
    // The largest 32-bit value. It would turn negative as a signed int and lose digits as a float,
    // so it guards the unsigned, exact conversion.
    QTest::newRow("largest") << 4294967295u << "4294967295K" << "429496729.5";
}

void TestPanelDialogs::monitorCounters()
{
    QFETCH(uint, value);
    QFETCH(QString, memory);
    QFETCH(QString, tenths);

    // The same value in all six places shows which places are formatted as memory, the first four,
    // and which as tenths, the last two.
    const uint32_t values[6] = { value, value, value, value, value, value };
    QCOMPARE(MonitoringDialog::formatCounters(values),
             (QStringList { memory, memory, memory, memory, tenths, tenths }));
}

void TestPanelDialogs::monitorPackageFailures_data()
{
    // The numbers select the set-up in monitorPackageFailures() and follow the same pattern as for
    // the clock: no connection, then a refused transfer; 3 is a package that cannot be read on
    // this side.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");

    QTest::newRow("1") << 1 << "Download monitor package failed,can't connect to HMI!";
    QTest::newRow("2") << 2 << "Download monitor package failed,communication error!";
    QTest::newRow("3") << 3 << "Download monitor package failed,system error!";
}

// Whatever stops the package, the dialog must show one warning, unlock its buttons and not start
// polling.
void TestPanelDialogs::monitorPackageFailures()
{
    QFETCH(int, result);
    QFETCH(QString, text);

    TransferFixture fixture;
    if (result == 1) {
        PanelServiceSettings settings = fixture.panel.settings();
        settings.filePort = FakePanel::unusedPort();
        setPanelServiceSettings(settings);
    } else if (result == 2) {
        fixture.panel.setPutStatus(0);
    } else {
        // Without the package file in the installation there is nothing to send, which is reported
        // as a system error and not as a connection problem.
        QFile::remove(fixture.installation.filePath(QStringLiteral("zqmon.zqp")));
    }
    MonitoringDialog dialog(fixture.project);
    click(&dialog, "startMonButton");
    QVERIFY(!enabled(&dialog, "startMonButton"));
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { text });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("HMI Monitor"));
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    QVERIFY(enabled(&dialog, "startMonButton") && enabled(&dialog, "cancelButton"));
    // The poll timer exists only once the package has arrived, so after a failure there must be
    // none.
    QVERIFY(!dialog.findChild<QTimer *>());
}

// Follows one monitoring session from the package through a failed poll and its recovery to the
// close, and at the end compares the whole exchange as the panel recorded it.
void TestPanelDialogs::monitorPollsAndRecovers()
{
    TransferFixture fixture;
    MonitoringDialog dialog(fixture.project);
    dialog.show();
    click(&dialog, "startMonButton");
    // The values appear at once after the package has been sent.
    const QStringList first { "65536K", "32768K", "32768K", "2048K", "12.3", "0.5" };
    // These texts belong to the raw counters 65536, 32768, 32768, 2048, 123 and 5; the last two
    // are tenths.
    QTRY_COMPARE_WITH_TIMEOUT(fieldTexts(&dialog), first, Slow);
    QCOMPARE(fixture.panel.puts()[0].content, std::string("monitor"));
    // The package is taken from zqmon.zqp in the installation, but the panel receives it under the
    // name zqupdate.zqp, as it does the start-up screen package.
    QCOMPARE(fixture.panel.puts()[0].name, std::string("zqupdate.zqp"));
    QTimer *timer = dialog.findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 2000);
    // The steps below poll by hand.
    timer->stop();
    QVERIFY(!enabled(&dialog, "startMonButton"));
    QVERIFY(fixture.gui->shown.isEmpty());

    // Closing is refused while monitoring, also by the Escape key.
    QVERIFY(!dialog.close());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());

    // The panel stops answering: the fields empty and polling goes on.
    fixture.panel.setMonitorReply(0, { { 1, 2, 3, 4, 5, 6 } });
    dialog.updateMonitorInfo();
    QCOMPARE(fieldTexts(&dialog), QStringList(6, QString()));
    QVERIFY(fixture.gui->shown.isEmpty());
    // Status 1 makes the reply good again. The last two values cover both ends of a percentage: 0
    // reads 0.0 and 1000 reads 100.0.
    fixture.panel.setMonitorReply(1, { { 1, 2, 3, 4, 0, 1000 } });
    dialog.updateMonitorInfo();
    QCOMPARE(fieldTexts(&dialog), (QStringList { "1K", "2K", "3K", "4K", "0.0", "100.0" }));
    // Three polls have used two connections: the dialog opened a new one on its way back from the
    // failed poll.
    QCOMPARE(fixture.panel.monitorConnections(), 2);

    // Close ends the monitor connection and the dialog.
    click(&dialog, "cancelButton");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The panel notices the end of the connection on its own side and possibly later than the
    // click, so the list is compared only after the fifth event has come in.
    QVERIFY(fixture.panel.waitForEvents(5));
    // One poll came from the dialog itself after the package and two from the calls above. Another
    // poll here would mean that the timer had not been stopped.
    QCOMPARE(fixture.panel.events(), (std::vector<std::string> { "put /tmp/zqupdate.zqp", "poll", "poll", "poll",
                                                                 "close monitor" }));
}

// Closing during the transfer of the package has to end the worker thread at once, without waiting
// for the panel and without reporting a failure the user caused.
void TestPanelDialogs::monitorCloseWhileSendingStopsThread()
{
    TransferFixture fixture;
    PanelServiceSettings settings = fixture.panel.settings();
    // A long receive time-out together with a silent file service keeps the thread waiting. If the
    // close comes back quickly, it is because the thread was stopped and not because its wait ran
    // out.
    settings.receiveTimeout = 60;
    setPanelServiceSettings(settings);
    fixture.panel.script(FakePanel::FileService, std::string(), FakePanel::SilentAfter);
    MonitoringDialog dialog(fixture.project);
    dialog.show();
    click(&dialog, "startMonButton");
    QVERIFY(fixture.panel.waitForEvents(1));
    // Measures the click alone: the button handler returns only when the dialog is done with the
    // thread, so a handler that waited for the time-out would show up here.
    QElapsedTimer timer;
    timer.start();
    click(&dialog, "cancelButton");
    QVERIFY(timer.elapsed() < 5000);
    QVERIFY(!dialog.isVisible());
    QVERIFY(!dialog.findChild<DownloadThread *>());
    // Lets events that are already queued be delivered. A result the thread posted before it ended
    // would otherwise arrive after the checks below and go unnoticed.
    QTest::qWait(0);
    QVERIFY(fixture.gui->shown.isEmpty());
    QVERIFY(!dialog.findChild<QTimer *>());
}

// ---- Start-up logo ----

void TestPanelDialogs::logoChecks_data()
{
    // The rows follow the order of the checks: address, bitmap, model, picture size. Each row
    // passes the checks before its own, and the first lacks both address and bitmap to show that
    // the address is asked for first.
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("bitmap");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("warning");

    QTest::newRow("nothing given") << QString() << false << "T7" << 4 << "Please input the HMI IP address!";
    QTest::newRow("no bitmap") << "127.0.0.1" << false << "T7" << 4 << "Please select the startup screen file!";
    QTest::newRow("unknown model") << "127.0.0.1" << true << "T9" << 4 << "Please select your HMI type first!";
    // Five pixels is one more than the screen width of 4 that the message names.
    QTest::newRow("wrong size") << "127.0.0.1" << true << "T7" << 5 << "bmp file width isn't correct,must be 4 pixels!";
}

// Each refusal has to come before the compression starts, so no progress text and no output file
// may be left behind.
void TestPanelDialogs::logoChecks()
{
    QFETCH(QString, address);
    QFETCH(bool, bitmap);
    QFETCH(QString, model);
    QFETCH(int, width);
    QFETCH(QString, warning);

    TransferFixture fixture;
    fixture.project->setHmiType(model);
    const QString path = fixture.installation.filePath(QStringLiteral("logo.bmp"));
    Bitmap b;
    b.width = width;
    // The picture is written in every row; what differs is whether the file chooser returns it.
    TransferFixture::writeFile(path, bitmapBytes(b));
    if (bitmap)
        fixture.gui->files.enqueue(path);
    SplashDialog dialog(fixture.project);
    click(&dialog, "viewButton");
    // Replaces the address the dialog took over from the project, which would otherwise satisfy
    // the first check.
    child<QLineEdit>(&dialog, "iplineEdit")->setText(address);
    click(&dialog, "DownButton");
    QCOMPARE(fixture.gui->texts(), QStringList { warning });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    QVERIFY(enabled(&dialog, "DownButton") && enabled(&dialog, "CancelButton") && enabled(&dialog, "viewButton"));
    QCOMPARE(infoLine(&dialog), QString());
    // Gives work that was started by mistake a chance to run before the output file is looked for.
    QTest::qWait(0);
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("logo/logo.gz"))));
}

// Takes one picture the whole way: file chooser, conversion, packing, transfer and the wait for
// the panel's flash. Afterwards the package is unpacked with the system's own tools and compared
// with the expected pixels.
void TestPanelDialogs::logoDownloadsConvertedScreen()
{
    TransferFixture fixture;
    // A recognisable start value, to show below that the chooser opens in the remembered directory
    // and that choosing a file replaces it.
    transfer::setLastOpenDirectory(QStringLiteral("/pictures/"));
    const QString path = fixture.installation.filePath(QStringLiteral("pictures/logo.bmp"));
    TransferFixture::writeFile(path, bitmapBytes(Bitmap()));
    fixture.gui->files.enqueue(path);
    // The panel writes its flash and does not answer for a while.
    fixture.panel.refuseProbes(100000);

    SplashDialog dialog(fixture.project);
    dialog.show();
    click(&dialog, "viewButton");
    QCOMPARE(fixture.gui->choosers[0].filter, QStringLiteral("image(*.bmp)"));
    QCOMPARE(fixture.gui->choosers[0].directory, QStringLiteral("/pictures/"));
    // The directory is remembered with its closing slash and without the file name.
    QCOMPARE(transfer::lastOpenDirectory(), fixture.installation.filePath(QStringLiteral("pictures/")));
    QCOMPARE(child<QLineEdit>(&dialog, "pathlineEdit")->text(), path);

    click(&dialog, "DownButton");
    // Set during the click itself, so it can be compared without waiting.
    QCOMPARE(infoLine(&dialog), QStringLiteral("Compressing startup screen file..."));
    QVERIFY(!enabled(&dialog, "DownButton") && !enabled(&dialog, "CancelButton") && !enabled(&dialog, "viewButton"));
    QTRY_COMPARE_WITH_TIMEOUT(infoLine(&dialog), QStringLiteral("Download file OK,writing to flash,please wait..."),
                              Slow);
    // The file has arrived, but the panel is still writing it, so the dialog must stay open.
    QVERIFY(!dialog.close());
    QVERIFY(fixture.gui->shown.isEmpty());

    // Ends the refusals. The next probe gets through, and the dialog takes that as the end of the
    // writing.
    fixture.panel.setProbePattern(std::string());
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(infoLine(&dialog), QStringLiteral("Update flash finished!"));
    QCOMPARE(fixture.gui->texts(), QStringList { "Download startup screen successful!" });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Download Screen"));
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Information);
    QVERIFY(enabled(&dialog, "DownButton") && enabled(&dialog, "CancelButton") && enabled(&dialog, "viewButton"));
    QVERIFY(dialog.close());

    // The package on the panel holds the compressed screen file.
    const std::vector<FakePanel::Put> puts = fixture.panel.puts();
    QCOMPARE(puts.size(), size_t(1));
    QCOMPARE(puts[0].name, std::string("zqupdate.zqp"));
    // What arrived must be byte for byte the package that was left in the project's logo
    // directory.
    QCOMPARE(QByteArray::fromStdString(puts[0].content),
             TransferFixture::readFile(fixture.projectFile(QStringLiteral("logo/zqupdate.zqp"))));
    QTemporaryDir unpacked;
    // The package is a gzip-compressed tar archive. QProcess::execute() returns the exit code, or
    // a negative number if the program did not start or crashed, so 0 stands for success alone.
    QCOMPARE(QProcess::execute(QStringLiteral("tar"), { QStringLiteral("-xzf"),
                                                       fixture.projectFile(QStringLiteral("logo/zqupdate.zqp")),
                                                       QStringLiteral("-C"), unpacked.path() }),
             0);
    // Unpacking replaces logo.gz with a file named logo, which is read next.
    QCOMPARE(QProcess::execute(QStringLiteral("gzip"), { QStringLiteral("-d"), unpacked.filePath(QStringLiteral("logo.gz")) }),
             0);
    // Four by three pixels of two bytes each: 24 bytes, top row first, although the bitmap stores
    // its bottom row first.
    QCOMPARE(TransferFixture::readFile(unpacked.filePath(QStringLiteral("logo"))), screenBytes(4, 3));
    // The uncompressed screen file is only a step on the way and must not stay in the project.
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("logo/logo"))));
}

void TestPanelDialogs::logoTransferFailures_data()
{
    // The number selects the set-up. 2 and -2 end in the same message but fail at different times:
    // during the transfer, or afterwards while waiting for the panel.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");

    QTest::newRow("1") << 1 << "Download startup screen failed,can't connect to HMI!";
    QTest::newRow("2: refused") << 2 << "Download startup screen failed,communication error!";
    QTest::newRow("2: panel not back") << -2 << "Download startup screen failed,communication error!";
}

// Covers the failures after a successful conversion. In each case there is one warning, and the
// dialog can be used again.
void TestPanelDialogs::logoTransferFailures()
{
    QFETCH(int, result);
    QFETCH(QString, text);

    TransferFixture fixture;
    PanelServiceSettings settings = fixture.panel.settings();
    if (result == 1)
        settings.filePort = FakePanel::unusedPort();
    // As many probes as the panel refuses in the last row. The dialog therefore uses up its
    // attempts without an answer, and does so quickly.
    settings.flashProbes = 3;
    setPanelServiceSettings(settings);
    if (result == 2)
        fixture.panel.setPutStatus(0);
    if (result == -2)
        fixture.panel.refuseProbes(3);
    const QString path = fixture.installation.filePath(QStringLiteral("logo.bmp"));
    TransferFixture::writeFile(path, bitmapBytes(Bitmap()));
    fixture.gui->files.enqueue(path);

    SplashDialog dialog(fixture.project);
    click(&dialog, "viewButton");
    click(&dialog, "DownButton");
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { text });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    // The progress line reads the same as after a success; only the message tells how the download
    // ended.
    QCOMPARE(infoLine(&dialog), QStringLiteral("Update flash finished!"));
    QVERIFY(enabled(&dialog, "DownButton") && enabled(&dialog, "CancelButton") && enabled(&dialog, "viewButton"));
    // The thread object may be deleted a little after the message appears, so its removal is
    // waited for.
    QTRY_VERIFY(!dialog.findChild<DownloadThread *>());
}

void TestPanelDialogs::logoToolFailures_data()
{
    // The body replaces the script of the tool. Two values have a meaning of their own in
    // logoToolFailures(): an empty body removes the tool, and "-x" takes away its permission to
    // run.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    // The reason below the message; a tool's name alone stands for the
    // message that it is not installed, naming the path it was looked for at.
    QTest::addColumn<QString>("reason");

    QTest::newRow("compression fails") << "gzip" << QByteArray("exit 1\n") << "compress screen file failed!"
                                       << "The program gzip.exe ended with exit code 1.";
    // Output of a run that failed is not taken for a result.
    QTest::newRow("compression fails after writing")
            << "gzip" << QByteArray("cp \"$1\" \"$1.gz\"\nexit 3\n") << "compress screen file failed!"
            << "The program gzip.exe ended with exit code 3.";
    QTest::newRow("compressor missing") << "gzip" << QByteArray() << "compress screen file failed!" << "gzip.exe";
    QTest::newRow("compressor not executable")
            << "gzip" << QByteArray("-x") << "compress screen file failed!" << "gzip.exe";
    // What the tool writes to its error output is added below the line with the exit code.
    QTest::newRow("packing fails") << "downloadlogo" << QByteArray("echo 'bad logo' >&2\nexit 1\n")
                                   << "create download package failed!"
                                   << "The program downloadlogo.bat ended with exit code 1.\nbad logo";
    QTest::newRow("packer missing") << "downloadlogo" << QByteArray() << "create download package failed!"
                                    << "downloadlogo.bat";
}

// A tool that fails or cannot be started must stop the download before the panel is contacted.
void TestPanelDialogs::logoToolFailures()
{
    QFETCH(QString, tool);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(QString, reason);

    TransferFixture fixture;
    if (body.isEmpty())
        QFile::remove(fixture.toolPath(tool));
    else if (body == "-x")
        fixture.makeNotExecutable(tool);
    else
        fixture.replaceTool(tool, body);
    // Outputs of an earlier run.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("logo/logo.gz")), "old");
    // A dialog that judged a tool by whether its output file exists would accept these old files
    // and go on to the transfer. With them in place, only the tool's own result can stop it.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("logo/zqupdate.zqp")), "old");
    const QString path = fixture.installation.filePath(QStringLiteral("logo.bmp"));
    TransferFixture::writeFile(path, bitmapBytes(Bitmap()));
    fixture.gui->files.enqueue(path);

    SplashDialog dialog(fixture.project);
    click(&dialog, "viewButton");
    click(&dialog, "DownButton");
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.gui->shown.isEmpty(), Slow);
    QCOMPARE(fixture.gui->texts(), QStringList { text });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    // A reason that starts with "The program" is compared as it stands; otherwise it is a file
    // name, and the fixture builds the message with the path.
    QCOMPARE(fixture.gui->shown[0].informative,
             reason.startsWith(QLatin1String("The program")) ? reason : fixture.notInstalled(reason));
    // The text stays as it was when the work began, even if packing was the step that failed.
    QCOMPARE(infoLine(&dialog), QStringLiteral("Compressing startup screen file..."));
    QVERIFY(enabled(&dialog, "DownButton") && enabled(&dialog, "CancelButton") && enabled(&dialog, "viewButton"));
    QVERIFY(fixture.panel.events().empty());
}

// ---- Online simulation ----

void TestPanelDialogs::onlineValidators_data()
{
    // Keys typed, the text that remains, and whether the field then counts as complete. The last
    // two are separate because a wrong number stays visible instead of being swallowed.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("complete");

    // What is typed in a number stays as it is, every key; a value that is
    // not valid is incomplete.
    QTest::newRow("port") << "portlineEdit" << "8201" << "8201" << true;
    QTest::newRow("port: leading 0 stays") << "portlineEdit" << "0800" << "0800" << false;
    QTest::newRow("port: fifth digit stays") << "portlineEdit" << "99999" << "99999" << false;
    QTest::newRow("port 1000") << "portlineEdit" << "1000" << "1000" << true;
    QTest::newRow("port 9999") << "portlineEdit" << "9999" << "9999" << true;
    // Any TCP port, a standard one below 1000 too.
    QTest::newRow("port 1") << "portlineEdit" << "1" << "1" << true;
    QTest::newRow("port 502") << "portlineEdit" << "502" << "502" << true;
    QTest::newRow("port 65535") << "portlineEdit" << "65535" << "65535" << true;
    QTest::newRow("port 65536 stays") << "portlineEdit" << "65536" << "65536" << false;
    QTest::newRow("port 0 stays") << "portlineEdit" << "0" << "0" << false;
    QTest::newRow("time-out") << "TimeoutlineEdit" << "100000" << "100000" << true;
    QTest::newRow("time-out: leading 0 stays") << "TimeoutlineEdit" << "05" << "05" << false;
    QTest::newRow("time-out: minus stays") << "TimeoutlineEdit" << "-5" << "-5" << false;
    QTest::newRow("cycle: letter stays") << "CyclelineEdit" << "1a2" << "1a2" << false;
    QTest::newRow("cycle: point stays") << "CyclelineEdit" << "2.5" << "2.5" << false;
    QTest::newRow("port: minus stays") << "portlineEdit" << "-8200" << "-8200" << false;
    QTest::newRow("address") << "IplineEdit" << "10.1.2.3" << "10.1.2.3" << true;
    QTest::newRow("address: number above 255 stays") << "IplineEdit" << "300.1.1.1" << "300.1.1.1" << false;
    // An address keeps digits and dots only.
    QTest::newRow("address: digits and dots only") << "IplineEdit" << "10.1.2.3:80" << "10.1.2.380" << false;
}

// Real key events are needed here, since a validator judges them one by one, whereas setText() is
// not held back by it.
void TestPanelDialogs::onlineValidators()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, complete);

    TransferFixture fixture;
    Online dialog(fixture.project);
    QLineEdit *edit = child<QLineEdit>(&dialog, field.toLatin1().constData());
    // Removes the preset value, to which the keys would otherwise be added.
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->hasAcceptableInput(), complete);
}

// Puts a script in the launcher's place that writes down its arguments, and compares them with the
// fields of the dialog.
void TestPanelDialogs::onlineStartsLauncher()
{
    TransferFixture fixture;
    const QString recorder = fixture.installation.filePath(QStringLiteral("ZQRun"));
    // One argument goes on each line. The list is written under another name and then renamed, so
    // the file the test waits for is complete as soon as it exists.
    TransferFixture::writeFile(recorder, "#!/bin/sh\nout=\"$(dirname \"$0\")/launched\"\n"
                                         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.tmp\"\n"
                                         "mv \"$out.tmp\" \"$out\"\n");
    QFile(recorder).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A project directory with blanks stays one argument.
    QTemporaryDir spaced(QDir::tempPath() + QStringLiteral("/pf online XXXXXX"));
    fixture.project->setProjectPath(spaced.path());

    Online dialog(fixture.project);
    dialog.show();
    QCOMPARE(child<QLineEdit>(&dialog, "IplineEdit")->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(child<QLineEdit>(&dialog, "portlineEdit")->text(), QStringLiteral("8200"));
    QCOMPARE(child<QLineEdit>(&dialog, "TimeoutlineEdit")->text(), QStringLiteral("200"));
    QCOMPARE(child<QLineEdit>(&dialog, "CyclelineEdit")->text(), QStringLiteral("200"));
    // Time-out and cycle both start at 200. A different cycle makes a mix-up of the two arguments
    // visible.
    child<QLineEdit>(&dialog, "CyclelineEdit")->setText(QStringLiteral("500"));
    click(&dialog, "runButton");
    // The dialog hides itself once the launcher has been started.
    QVERIFY(!dialog.isVisible());
    const QString launched = fixture.installation.filePath(QStringLiteral("launched"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(launched), Slow);
    // The directory contains blanks but no line break, so splitting at line ends gives it back
    // whole, followed by "1" and the four fields.
    QCOMPARE(QString::fromUtf8(TransferFixture::readFile(launched)).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList { spaced.path(), "1", "127.0.0.1", "8200", "200", "500" }));
    QVERIFY(fixture.gui->shown.isEmpty());

    // Without a project Run does nothing.
    QFile::remove(launched);
    // Without a project there is no address to preset, and Run neither hides the dialog nor shows
    // a message.
    Online none(nullptr);
    none.show();
    QCOMPARE(child<QLineEdit>(&none, "IplineEdit")->text(), QString());
    click(&none, "runButton");
    QVERIFY(none.isVisible());
    QVERIFY(fixture.gui->shown.isEmpty());
}

void TestPanelDialogs::onlineRefusesIncompleteFields_data()
{
    // One field with its wrong text and the message it causes. An empty field is asked for, while
    // a wrong value is repeated in the message.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");

    QTest::newRow("empty address") << "IplineEdit" << QString() << "Please input the HMI IP address!";
    QTest::newRow("incomplete address")
            << "IplineEdit" << "192.168.1" << "HMI IP address 192.168.1 is invalid (four numbers from 0 to 255), Please setting!";
    QTest::newRow("address above 255")
            << "IplineEdit" << "300.1.1.1" << "HMI IP address 300.1.1.1 is invalid (four numbers from 0 to 255), Please setting!";
    QTest::newRow("empty port") << "portlineEdit" << QString() << "Please input a port from 1 to 65535!";
    QTest::newRow("port above 65535")
            << "portlineEdit" << "65536" << "Port 65536 is invalid (a number from 1 to 65535), Please setting!";
    QTest::newRow("five-digit port")
            << "portlineEdit" << "99999" << "Port 99999 is invalid (a number from 1 to 65535), Please setting!";
    QTest::newRow("port with leading 0")
            << "portlineEdit" << "0800" << "Port 0800 is invalid (a number from 1 to 65535), Please setting!";
    QTest::newRow("port 0") << "portlineEdit" << "0" << "Port 0 is invalid (a number from 1 to 65535), Please setting!";
    QTest::newRow("empty time-out") << "TimeoutlineEdit" << QString() << "Please input the timeout in milliseconds!";
    QTest::newRow("time-out with leading 0")
            << "TimeoutlineEdit" << "0200" << "Timeout 0200 is invalid (a whole number from 1 up, without a leading 0), Please setting!";
    QTest::newRow("empty cycle") << "CyclelineEdit" << QString() << "Please input the cycle in milliseconds!";
}

// Only one field is changed and the others keep their valid presets, so the single message must
// come from that field. Run leaves the text as it is, ready to be corrected.
void TestPanelDialogs::onlineRefusesIncompleteFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, warning);

    TransferFixture fixture;
    Online dialog(fixture.project);
    dialog.show();
    QLineEdit *edit = child<QLineEdit>(&dialog, field.toLatin1().constData());
    edit->setText(text);
    click(&dialog, "runButton");
    QCOMPARE(fixture.gui->texts(), QStringList { warning });
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(edit->text(), text);
}

void TestPanelDialogs::onlineTypedValuesAtRun_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("warning"); // empty: the launcher starts
    QTest::addColumn<QStringList>("values"); // address, port, time-out and cycle it is given

    // Shared by time-out and cycle, which follow the same rule; the port has a range and a message
    // of its own.
    const QString rule = QStringLiteral(" is invalid (a whole number from 1 up, without a leading 0), Please setting!");
    QTest::newRow("time-out") << "TimeoutlineEdit" << "1500" << QString()
                              << QStringList { "127.0.0.1", "8200", "1500", "200" };
    QTest::newRow("cycle") << "CyclelineEdit" << "50" << QString() << QStringList { "127.0.0.1", "8200", "200", "50" };
    QTest::newRow("negative time-out") << "TimeoutlineEdit" << "-5" << "Timeout -5" + rule << QStringList();
    QTest::newRow("time-out with a point") << "TimeoutlineEdit" << "2.5" << "Timeout 2.5" + rule << QStringList();
    QTest::newRow("time-out with a unit") << "TimeoutlineEdit" << "200ms" << "Timeout 200ms" + rule << QStringList();
    QTest::newRow("negative cycle") << "CyclelineEdit" << "-200" << "Cycle -200" + rule << QStringList();
    QTest::newRow("cycle with a letter") << "CyclelineEdit" << "1a2" << "Cycle 1a2" + rule << QStringList();
    QTest::newRow("cycle with a decimal comma") << "CyclelineEdit" << "0,5" << "Cycle 0,5" + rule << QStringList();
    QTest::newRow("negative port") << "portlineEdit" << "-8200"
                                   << "Port -8200 is invalid (a number from 1 to 65535), Please setting!" << QStringList();
}

// The time-out and the cycle keep every key typed; Run refuses what is no
// whole number from 1 up with a message that shows it, and the launcher is
// given only what Run took.
void TestPanelDialogs::onlineTypedValuesAtRun()
{
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, warning);
    QFETCH(QStringList, values);

    TransferFixture fixture;
    // Stays empty unless the launcher is started. It is declared before the guard below, so the
    // starter that refers to it is taken out while the list still exists.
    QStringList started;
    // Records the arguments instead of starting a program. Returning true reports a successful
    // start, on which the dialog closes.
    managersupport::setProgramStarter([&started](const QString &, const QStringList &arguments, const QString &) {
        started = arguments;
        return true;
    });
    // A failed comparison leaves the function early; the guard puts the normal starter back on
    // that way too, so later tests are not affected.
    const auto restore = qScopeGuard([] { managersupport::setProgramStarter({}); });
    Online dialog(fixture.project);
    dialog.show();
    QLineEdit *edit = child<QLineEdit>(&dialog, field.toLatin1().constData());
    edit->clear();
    QTest::keyClicks(edit, keys);
    click(&dialog, "runButton");
    QCOMPARE(edit->text(), keys);
    QCOMPARE(fixture.gui->texts(), warning.isEmpty() ? QStringList() : QStringList { warning });
    // The dialog stays open exactly when there was something to refuse.
    QCOMPARE(dialog.isVisible(), !warning.isEmpty());
    // The project directory and "1" come before the four values in each start; a refused run must
    // not have started anything.
    const QStringList expected = values.isEmpty() ? QStringList()
                                                  : QStringList { fixture.project->projectPath(), "1" } + values;
    QCOMPARE(started, expected);
}

// ---- The panel address of every transfer dialog ----

void TestPanelDialogs::addressIsRefusedAsTyped_data()
{
    // The name of a dialog, from which addressIsRefusedAsTyped() picks the class, the address
    // field and the button.
    QTest::addColumn<QString>("dialog");

    for (const char *dialog : { "download", "upload", "upgrade", "clock", "monitor", "logo" })
        QTest::newRow(dialog) << QString::fromLatin1(dialog);
}

void TestPanelDialogs::addressIsRefusedAsTyped()
{
    // Everything else the action needs is there: only the address, kept as
    // typed, stops it with a message that names it.
    QFETCH(QString, dialog);

    TransferFixture fixture;
    // The download dialog needs a finished package in the project, or it could stop for that
    // reason instead of the address.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp")), "package");
    const QString bitmap = fixture.installation.filePath(QStringLiteral("logo.bmp"));
    TransferFixture::writeFile(bitmap, bitmapBytes(Bitmap()));
    std::unique_ptr<QDialog> window;
    // These names fit the upgrade and logo dialogs; the branches below change them where a dialog
    // uses others.
    const char *field = "iplineEdit";
    const char *action = "DownButton";
    if (dialog == QLatin1String("download")) {
        window = std::make_unique<DownloadDialog>(fixture.project);
        field = "lineEdit";
        action = "downloadButton";
    } else if (dialog == QLatin1String("upload")) {
        window = std::make_unique<UploadDialog>(fixture.project);
        action = "uploadButton";
    } else if (dialog == QLatin1String("upgrade")) {
        window = std::make_unique<UpgradeDialog>(fixture.project);
    } else if (dialog == QLatin1String("clock")) {
        window = std::make_unique<TimeDialogForm>(fixture.project);
        action = "timepushButton";
    } else if (dialog == QLatin1String("monitor")) {
        window = std::make_unique<MonitoringDialog>(fixture.project);
        action = "startMonButton";
    } else {
        window = std::make_unique<SplashDialog>(fixture.project);
    }
    // These two dialogs need a chosen file. The bitmap serves for the upgrade as well, because the
    // address stops it before the file is sent.
    if (dialog == QLatin1String("upgrade") || dialog == QLatin1String("logo")) {
        fixture.gui->files.enqueue(bitmap);
        click(window.get(), "viewButton");
    }
    QLineEdit *address = child<QLineEdit>(window.get(), field);
    address->clear();
    // Typed key by key, to show that the field does not drop or change a number above 255 before
    // the button is pressed.
    QTest::keyClicks(address, QStringLiteral("300.1.1.1"));
    QCOMPARE(address->text(), QStringLiteral("300.1.1.1"));

    click(window.get(), action);
    QCOMPARE(fixture.gui->texts(),
             QStringList { "HMI IP address 300.1.1.1 is invalid (four numbers from 0 to 255), Please setting!" });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    QCOMPARE(address->text(), QStringLiteral("300.1.1.1"));
    // The button is available straight after the click: the refusal came at once, with no thread
    // started and the panel not contacted.
    QVERIFY(enabled(window.get(), action));
    QVERIFY(!window->findChild<QThread *>());
    QVERIFY(fixture.panel.events().empty());
}

// Supplies main() with the application object that widgets need. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPanelDialogs)
#include "tst_paneldialogs.moc"
