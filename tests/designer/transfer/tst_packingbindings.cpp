// Create Package through the real download dialog on the sample project
// with its databases changed under its bindings: a name that no database
// of the project or of the system holds refuses the package, naming the
// file, the place and the name; nothing is packed and nothing is sent.

#include "downloaddialog.h"
#include "downloadthread.h"
#include "installation.h"
#include "runtimeitems.h"
#include "transferfixture.h"

namespace {

// Drives the real DownloadDialog from a Qt Test table. One function fills rows of text edits, a
// choice of system database file and the expected findings; the other runs once per row. Each run
// copies the sample project into a fresh fixture, edits it, puts the system file in place, then
// clicks the package button. An empty findings list means the package must be made, any other list
// means a refusal with exactly those lines in that order. After a refusal the run goes on to click
// Download in the same dialog.
const int Slow = 30000;

// Written to the installation's conffile/rtdb.xml for "test" rows, so "system.LanguageID" is the
// one system variable those rows can bind.
const char systemDatabases[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<rtdbs>
    <rtdb name="system" sync="0">
        <data name="LanguageID" type="ulong" length="4" init="0" description=""/>
    </rtdb>
</rtdbs>)";

} // namespace

// Keeps no state between rows: fixture and dialog are locals of the test function, so one row's
// edits cannot reach the next.
class TestPackingBindings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with the slot of the same name by the "_data" suffix, so the two must be
    // renamed together.
    void packingLooksUpEveryBinding_data();
    void packingLooksUpEveryBinding();
};

void TestPackingBindings::packingLooksUpEveryBinding_data()
{
    // Edits of the sample project's files ("file|text|replacement"), the
    // system databases beside the designer ("test" for the ones above,
    // "installed" for those the build installs, "none"), and the findings
    // listed when the package is refused (none: it is made; "<system
    // file>" stands for the path the system's file was looked for at).
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("findings");

    // Baseline: the sample packs unedited, so a refusal in a later row comes from that row's edits
    // or its system file.
    QTest::newRow("the sample project") << QStringList() << "test" << QStringList();

    // The text ends in "|" with nothing after it, so the split gives an empty third part and the
    // whole line is cut out. Indentation and line end must match the sample byte for byte.
    const QString deleteLevel = QStringLiteral(
        "rtdb.xml|            <data name=\"level\" type=\"ushort\" length=\"2\" init=\"0\" description=\"Tank level "
        "in percent\"/>\n|");
    const QString noLevel = QStringLiteral(R"("plant.level": the database "plant" holds no variable "level")");
    // "plant.highlevel" and "plant.pump" still exist here, so just the four bindings of
    // "plant.level" are listed.
    QTest::newRow("a variable deleted under a screen, a device row, an alarm and a history")
        << QStringList { deleteLevel } << "test"
        << QStringList { R"(main.xml (screen "main"): widget "levelBar" (class BarGraph), property "varname1": )"
                             + noLevel,
                         R"(device.xml: link "plc", device "tankplc", data row 1 (MW1): )" + noLevel,
                         R"(alarm.xml: alarm group "tank", alarm 1, data: )" + noLevel,
                         R"(history.xml: history record "levels", data 1: )" + noLevel };

    const QString noPlant = QStringLiteral(R"(: no database "plant" in the project or the system)");
    // The variables live on under "works", yet all eight bindings still say "plant". Here the
    // finding names the missing database, not a missing variable.
    QTest::newRow("a renamed database")
        << QStringList { QStringLiteral("rtdb.xml|<rtdb name=\"plant\"|<rtdb name=\"works\"") } << "test"
        << QStringList {
               R"(main.xml (screen "main"): widget "levelBar" (class BarGraph), property "varname1": "plant.level")"
                   + noPlant,
               R"(main.xml (screen "main"): widget "pumpSwitch" (class Switch1), property "varname": "plant.pump")"
                   + noPlant,
               R"(device.xml: link "plc", device "tankplc", data row 1 (MW1): "plant.level")" + noPlant,
               R"(device.xml: link "plc", device "tankplc", data row 2 (MW2): "plant.highlevel")" + noPlant,
               R"(device.xml: link "plc", device "tankplc", data row 3 (M1): "plant.pump")" + noPlant,
               R"(alarm.xml: alarm group "tank", alarm 1, data: "plant.level")" + noPlant,
               R"(alarm.xml: alarm group "tank", alarm 1, "High" limit variable: "plant.highlevel")" + noPlant,
               R"(history.xml: history record "levels", data 1: "plant.level")" + noPlant };

    // The system's variables, from the installation beside the designer.
    const QStringList systemNames {
        QStringLiteral("device.xml|period=\"200\" status_var=\"\"|period=\"200\" status_var=\"system.LanguageID\""),
        QStringLiteral("main.xml|value=\"plant.pump\"/>\n  </properties>\n|value=\"plant.pump\"/>\n  </properties>\n"
                       "  <events><event name=\"click\"><![CDATA[$system.LanguageID = 1 - $system.LanguageID;]]>"
                       "</event></events>\n")
    };
    QTest::newRow("names of the system's databases") << systemNames << "test" << QStringList();
    // Follows the finding when the system's file is absent. The "renamed database" row has that
    // file, so its findings end without this part. The path is known only once the fixture exists,
    // hence the placeholder.
    const QString notInstalled =
        QStringLiteral(R"(; the system's databases could not be read from "<system file>": there is no such file)");
    // The click script names "system.LanguageID" twice but the event is listed once.
    QTest::newRow("names of the system's databases, none installed")
        << systemNames << "none"
        << QStringList { R"(main.xml (screen "main"): widget "pumpSwitch" (class Switch1), event "click": )"
                         R"("system.LanguageID": no database "system" in the project or the system)" + notInstalled,
                         R"(device.xml: link "plc", status variable: "system.LanguageID": no database "system" in )"
                         R"(the project or the system)" + notInstalled };

    // Database names the new-database dialog takes, each with the
    // variable the sample's own database has, bound in a click script as
    // the picker inserts them ("$", the database, ".", the variable).
    const QStringList names { QStringLiteral("Tank-1"), QStringLiteral("ポンプ"), QStringLiteral("Café"),
                              QStringLiteral("泵站"), QStringLiteral("my tank"), QStringLiteral("x+y"),
                              QStringLiteral("(pump)"), QStringLiteral("50%"), QStringLiteral("a;b"),
                              QStringLiteral("it's"), QStringLiteral("R&D") };
    QString databases;
    QString present;
    QString missing;
    QStringList gone;
    for (const QString &name : names) {
        // Escaped because the name lands in an XML attribute: "R&D" becomes "R&amp;D". The scripts
        // below sit in CDATA and take the name raw. A name holding "|" could not be used, as it
        // would split the edit.
        databases += QStringLiteral("<rtdb name=\"%1\" sync=\"0\"><data name=\"level\" type=\"ushort\" length=\"2\" "
                                    "init=\"0\" description=\"\"/></rtdb>")
                         .arg(name.toHtmlEscaped());
        // The "+1" follows the variable without a space, so the lookup must end the name there,
        // while in "$x+y.level" the first "+" belongs to the database's name.
        present += QStringLiteral("$%1.level = $%1.level+1;\n").arg(name);
        missing += QStringLiteral("$%1.gone = $%1.level;\n").arg(name);
        // One finding for each name, in list order: "level" on the right of the assignment exists,
        // so only "gone" is reported.
        gone << QStringLiteral(R"(main.xml (screen "main"): widget "pumpSwitch" (class Switch1), event "click": )"
                               R"("%1.gone": the database "%1" holds no variable "gone")")
                    .arg(name);
    }
    // The closing tag is replaced by the new databases plus the same tag, which keeps the file
    // well formed.
    const QString addDatabases = QStringLiteral("rtdb.xml|</rtdbs>|") + databases + QStringLiteral("</rtdbs>");
    const QString clickScript = QStringLiteral("main.xml|value=\"plant.pump\"/>\n  </properties>\n|value=\"plant.pump\"/>"
                                               "\n  </properties>\n  <events><event name=\"click\"><![CDATA[%1]]>"
                                               "</event></events>\n");
    QTest::newRow("databases of every name, their variables bound")
        << QStringList { addDatabases, clickScript.arg(present) } << "test" << QStringList();
    QTest::newRow("databases of every name, variables they do not hold")
        << QStringList { addDatabases, clickScript.arg(missing) } << "test" << gone;

    // Every item of the runtime's own that its blocks use, bound by the
    // project and found in what the build installs beside the designer.
    QString everyItem;
    // No dot is added here, so each item's name must already hold both database and variable.
    for (const runtimeitems::Item &item : runtimeitems::items)
        everyItem += QStringLiteral("$%1 = $%1;\n").arg(QLatin1String(item.name));
    QTest::newRow("the runtime's items, with the installed system databases")
        << QStringList { QStringLiteral("device.xml|period=\"200\" status_var=\"\"|period=\"200\" "
                                        "status_var=\"hmi_system_set.link_timeout_wnd_on\""),
                         QStringLiteral("main.xml|value=\"plant.pump\"/>\n  </properties>\n|value=\"plant.pump\"/>\n"
                                        "  </properties>\n  <events><event name=\"click\"><![CDATA[%1]]></event>"
                                        "</events>\n")
                             .arg(everyItem) }
        << "installed" << QStringList();
}

void TestPackingBindings::packingLooksUpEveryBinding()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, system);
    QFETCH(QStringList, findings);

    TransferFixture fixture;
    fixture.usePlugins();
    // Only files directly in the sample folder are copied. PF_SOURCE_DIR must name the source
    // tree.
    const QDir sample(qEnvironmentVariable("PF_SOURCE_DIR") + QStringLiteral("/samples/demo"));
    for (const QString &name : sample.entryList(QDir::Files))
        QVERIFY(QFile::copy(sample.filePath(name), fixture.projectFile(name)));
    // Edits run in order, and a later one for the same file sees the earlier one's result.
    for (const QString &edit : std::as_const(edits)) {
        const QStringList parts = edit.split(QLatin1Char('|'));
        const QString path = fixture.projectFile(parts.at(0));
        QString text = QString::fromUtf8(TransferFixture::readFile(path));
        // Stops the row when the sample no longer holds the text; otherwise the edit would change
        // nothing and the row would test the wrong project.
        QVERIFY2(text.contains(parts.at(1)), qPrintable(edit));
        // QFile::copy carries permissions over, so a read-only sample file gives a read-only copy.
        // Removing it lets a new file be written.
        QFile::remove(path);
        TransferFixture::writeFile(path, text.replace(parts.at(1), parts.at(2)).toUtf8());
    }
    const QString systemFile = fixture.installation.filePath(QStringLiteral("conffile/rtdb.xml"));
    // "none" matches neither branch, so no system file is written.
    if (system == QLatin1String("test"))
        TransferFixture::writeFile(systemFile, systemDatabases);
    else if (system == QLatin1String("installed")) {
        const QByteArray installed =
            TransferFixture::readFile(qEnvironmentVariable("PF_BIN_DIR") + QStringLiteral("/conffile/rtdb.xml"));
        // Fails here on an empty or foreign file, rather than later as a puzzling list of
        // findings.
        QVERIFY(installed.startsWith("<?xml"));
        TransferFixture::writeFile(systemFile, installed);
    }
    findings.replaceInStrings(QStringLiteral("<system file>"), systemFile);
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("libhmiuserfun.so")), "library");
    // These bytes do not begin with "ZQP", so the success check below cannot pass on the old
    // package, and the refusal check can recognise them in the .bak file.
    TransferFixture::writeFile(fixture.projectFile(QStringLiteral("download/zqupdate.zqp")), "package");
    const QString package = fixture.projectFile(QStringLiteral("download/zqupdate.zqp"));

    DownloadDialog dialog(fixture.project);
    click(&dialog, "packageButton");
    if (findings.isEmpty()) {
        // Relies on the click having disabled the button before it returns; it is enabled again
        // when packing ends.
        QTRY_VERIFY_WITH_TIMEOUT(enabled(&dialog, "packageButton"), Slow);
        QVERIFY2(fixture.gui->texts() == QStringList { "Create package successful!" },
                 qPrintable(fixture.gui->texts().join(QLatin1Char('\n')) + QLatin1Char('\n')
                            + (fixture.gui->shown.isEmpty() ? QString() : fixture.gui->shown[0].informative)));
        QVERIFY(TransferFixture::readFile(package).startsWith("ZQP"));
        return;
    }

    // Refused by the checks: no packing tool runs, nothing is generated.
    QVERIFY(checksEnded(&dialog));
    QVERIFY(enabled(&dialog, "packageButton") && enabled(&dialog, "downloadButton") && enabled(&dialog, "closeButton"));
    QVERIFY(!dialog.findChild<transfer::ToolProcess *>());
    QVERIFY(!QFile::exists(fixture.projectFile(QStringLiteral("device.bin"))));
    QCOMPARE(fixture.gui->texts(),
             QStringList { "Create package refused: the bindings below name variables that no database of the "
                           "project or of the system holds, so a panel would find nothing there. Bind them to "
                           "variables that exist, or add the variables, save the project and create the package "
                           "again." });
    QCOMPARE(fixture.gui->shown[0].icon, QMessageBox::Warning);
    QCOMPARE(fixture.gui->shown[0].title, QStringLiteral("Warning"));
    // The lines are findings, an empty line, then the note on the old package. Taking from the end
    // leaves the findings: four of them make six lines, and two are taken off.
    QStringList listed = fixture.gui->shown[0].informative.split(QLatin1Char('\n'));
    // The earlier package is kept aside, where Download does not take it.
    QCOMPARE(listed.takeLast(), QStringLiteral("The package made before, download/zqupdate.zqp, is now "
                                               "download/zqupdate.zqp.bak: Download sends no package until one is "
                                               "made again."));
    QCOMPARE(listed.takeLast(), QString());
    QCOMPARE(listed, findings);
    QVERIFY(!QFile::exists(package));
    QCOMPARE(TransferFixture::readFile(package + QStringLiteral(".bak")), QByteArray("package"));

    // Nothing is sent.
    fixture.gui->shown.clear();
    // The messages were cleared first, so the list compared next holds Download's answer alone.
    click(&dialog, "downloadButton");
    QCOMPARE(fixture.gui->texts(), QStringList { "Please make download package first!" });
    QVERIFY(!dialog.findChild<DownloadThread *>());
    QVERIFY(fixture.panel.events().empty());
}

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included after
// it.
QTEST_MAIN(TestPackingBindings)
#include "tst_packingbindings.moc"
