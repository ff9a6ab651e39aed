/*
 * Checks what saving an alarm window puts into alarm.xml and what loading makes of such files,
 * broken and missing ones included. The writing test fills the model directly, saves it and
 * compares bytes; the reading tests load a file and compare the model's text lines and the
 * messages shown. One sample serves both directions, so a change of the format has to change the
 * golden text and the expected lines together. Each test builds its fixture before its windows, so
 * the fixture is destroyed last.
 */
#include "alarmdescription.h"
#include "alarmmanagerdialog.h"
#include "managerfixture.h"

#include <QtTest/QtTest>

namespace {

// The alarm joins the group through its constructor argument, and the order of creation is the
// order in the file. Names are not checked here, unlike in the dialogs.
SwitchAlarmMessage *addSwitch(AlarmGroup *group, const QString &db, const QString &data)
{
    auto *alarm = new SwitchAlarmMessage(group);
    alarm->dbName = db;
    alarm->dataName = data;
    return alarm;
}

AnalogAlarmMessage *addAnalog(AlarmGroup *group, const QString &db, const QString &data)
{
    auto *alarm = new AnalogAlarmMessage(group);
    alarm->dbName = db;
    alarm->dataName = data;
    return alarm;
}

// The group goes into the container and into the tree in separate steps; without the second one
// describeAlarms() would report a tree that does not match.
AlarmGroup *addGroup(AlarmManagerDialog &window, const QString &name)
{
    auto *group = new AlarmGroup(window.groupContainer(), name);
    window.groupTree()->addGroupItem(group);
    return group;
}

// Two groups, one empty; values that the writer must escape; parts that
// are not written: an Off state with only a restore text, an analog part
// without limit variable, a switch alarm whose two states are both left out.
void fillSample(AlarmManagerDialog &window)
{
    // The third value is the path's index and the fourth the days: 1 and "7" are written as
    // path="cfcard" and remaindays="7".
    window.groupTree()->settings = { QStringLiteral("250"), true, 1, QStringLiteral("7") };
    AlarmGroup *boiler = addGroup(window, QStringLiteral("Boiler"));
    SwitchAlarmMessage *pump = addSwitch(boiler, QStringLiteral("plant"), QStringLiteral("pump1"));
    pump->priority = QStringLiteral("1");
    pump->statusVar = QStringLiteral("plant.ack");
    pump->onEnableVar = QStringLiteral("plant.en");
    pump->onAlarmText = QStringLiteral("Pump <1> on & \"hot\"");
    pump->onRestoreText = QStringLiteral("back");
    // The texts "lost" mark values that must not reach the file. Here the Off state has neither an
    // enable variable nor an alarm text, so no Close element is written.
    pump->offRestoreText = QStringLiteral("lost");
    AnalogAlarmMessage *temp = addAnalog(boiler, QStringLiteral("plant"), QStringLiteral("temp"));
    temp->priority = QStringLiteral("high");
    temp->limitVar[AnalogAlarmMessage::High] = QStringLiteral("plant.h");
    temp->alarmText[AnalogAlarmMessage::High] = QStringLiteral("Too hot");
    temp->restoreText[AnalogAlarmMessage::High] = QStringLiteral("ok");
    temp->alarmText[AnalogAlarmMessage::HighHigh] = QStringLiteral("lost");
    temp->enableVar[AnalogAlarmMessage::LowLow] = QStringLiteral("plant.e2");
    temp->limitVar[AnalogAlarmMessage::LowLow] = QStringLiteral("plant.ll");
    SwitchAlarmMessage *valve = addSwitch(boiler, QStringLiteral("plant"), QStringLiteral("valve"));
    // A restore text alone does not keep the On state either, so this alarm ends up as a data
    // element without children, which the reader refuses.
    valve->onRestoreText = QStringLiteral("lost");
    addGroup(window, QStringLiteral("Empty"));
}

// The expected bytes for fillSample(): four blanks per level, attributes in a fixed order, empty
// attributes kept, and no line break after the last tag.
const char sampleFile[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<alarm>\n"
        "    <alarmlog size=\"250\"/>\n"
        "    <alarmhistory enable=\"1\" remaindays=\"7\" path=\"cfcard\"/>\n"
        "    <alarmgroup name=\"Boiler\">\n"
        "        <data dbname=\"plant\" dataname=\"pump1\" priority=\"1\" status_var=\"plant.ack\">\n"
        "            <Open enable_var=\"plant.en\" value_var=\"\" info=\"Pump &lt;1&gt; on &amp; &quot;hot&quot;\" restore_info=\"back\"/>\n"
        "        </data>\n"
        "        <data dbname=\"plant\" dataname=\"temp\" priority=\"high\" status_var=\"\">\n"
        "            <High enable_var=\"\" value_var=\"plant.h\" info=\"Too hot\" restore_info=\"ok\"/>\n"
        "            <LowLow enable_var=\"plant.e2\" value_var=\"plant.ll\" info=\"\" restore_info=\"\"/>\n"
        "        </data>\n"
        "        <data dbname=\"plant\" dataname=\"valve\" priority=\"\" status_var=\"\"/>\n"
        "    </alarmgroup>\n"
        "    <alarmgroup name=\"Empty\"/>\n"
        "</alarm>";

const char defaultsFile[] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<alarm>\n"
        "    <alarmlog size=\"100\"/>\n"
        "    <alarmhistory enable=\"0\" remaindays=\"1\" path=\"flash\"/>\n"
        "</alarm>";

QByteArray alarmFile(const char *body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body;
}

} // namespace

class TestAlarmFile : public QObject
{
    Q_OBJECT

private slots:
    void writesGoldenFiles();
    void readsBackWhatWasKept();
    void readingOddFiles_data();
    void readingOddFiles();
    void missingAndUnwritableFiles();
};

// Saving is compared byte by byte, first for an untouched window and then for the sample. Both
// windows write the same alarm.xml, so the second comparison also shows that the earlier content
// is replaced.
void TestAlarmFile::writesGoldenFiles()
{
    ManagerFixture fixture;
    {
        AlarmManagerDialog window;
        window.saveProject(fixture.project);
        QCOMPARE(fixture.readFile(QStringLiteral("alarm.xml")), QByteArray(defaultsFile));
    }
    AlarmManagerDialog window;
    fillSample(window);
    window.saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("alarm.xml")), QByteArray(sampleFile));
    QVERIFY(fixture.gui->shown.isEmpty());
    QVERIFY(!fixture.modified());
}

void TestAlarmFile::readsBackWhatWasKept()
{
    ManagerFixture fixture;
    QVERIFY(fixture.writeFile(QStringLiteral("alarm.xml"), sampleFile));
    AlarmManagerDialog window;
    window.loadProject(fixture.project);
    // The switch alarm without states is refused; the values that were not
    // written are gone.
    QCOMPARE(fixture.gui->texts(), QStringList { QStringLiteral("Alarm file has wrong alarm data!") });
    const QStringList expected {
        QStringLiteral("settings 250 on 7 1"),
        QStringLiteral("group Boiler"),
        QStringLiteral("  switch plant.pump1 [1] [plant.ack] on[plant.en|Pump <1> on & \"hot\"|back] off[||]"),
        QStringLiteral("  analog plant.temp [high] [] High[|plant.h|Too hot|ok] LowLow[plant.e2|plant.ll||]"),
        QStringLiteral("group Empty"),
    };
    QCOMPARE(describeAlarms(window), expected);
    QVERIFY(!fixture.modified());

    // Reading does not empty the window first: a second read adds the
    // groups again.
    fixture.gui->shown.clear();
    // read() is given no project and goes by the one loaded above, so the same file supplies the
    // groups twice.
    window.read();
    QCOMPARE(window.alarmGroupNames(),
             (QStringList { QStringLiteral("Boiler"), QStringLiteral("Empty"), QStringLiteral("Boiler"),
                            QStringLiteral("Empty") }));
}

// Each row gives a file, the messages it must cause in their order, and the model that must
// remain. A parse error does not undo what was read before it, so the expected model holds what
// came before the point of failure.
void TestAlarmFile::readingOddFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("model");

    const QString defaults = QStringLiteral("settings 100 off 1 0");
    // "%path" for the file's name, "%place" for the line and column.
    const QString parseFailed = QStringLiteral("Parse alarm file failed: %path at %place: ");
    const QString wrongData = QStringLiteral("Alarm file has wrong alarm data!");

    // The root's name decides before its content is used, so the size 5 does not reach the
    // settings.
    QTest::newRow("other root") << alarmFile("<alarms><alarmlog size=\"5\"/></alarms>")
                                << QStringList { parseFailed + QStringLiteral("Not a alarm file!") }
                                << QStringList { defaults };
    // An element that is present overwrites the defaults even where an attribute is missing: no
    // size gives an empty text, hence the two blanks. "true" does not count as enabled, and "usb"
    // reads as path 1.
    QTest::newRow("setting values") << alarmFile("<alarm><alarmlog/><alarmhistory enable=\"true\" remaindays=\"3\" path=\"usb\"/></alarm>")
                                    << QStringList()
                                    << QStringList { QStringLiteral("settings  off 3 1") };
    // The missing alarmlog element leaves the buffer size at 100, while the missing remaindays
    // attribute empties the days.
    QTest::newRow("enabled history in flash") << alarmFile("<alarm><alarmhistory enable=\"1\" path=\"flash\"/></alarm>")
                                              << QStringList()
                                              << QStringList { QStringLiteral("settings 100 on  0") };
    // The child elements decide the kind: Close makes a switch alarm and HighHigh an analog one.
    // The middle alarm has no child, so it is refused with one message and reading goes on with
    // the next.
    QTest::newRow("alarm without parts")
            << alarmFile("<alarm><alarmgroup name=\"G\">"
                         "<data dbname=\"a\" dataname=\"b\"><Close enable_var=\"e\" value_var=\"ignored\" info=\"i\" restore_info=\"r\"/></data>"
                         "<data dbname=\"c\" dataname=\"d\"/>"
                         "<data dbname=\"e\" dataname=\"f\" priority=\"2\" status_var=\"s\"><HighHigh value_var=\"v\"/></data>"
                         "</alarmgroup></alarm>")
            << QStringList { wrongData }
            << QStringList { defaults, QStringLiteral("group G"), QStringLiteral("  switch a.b [] [] on[||] off[e|i|r]"),
                             QStringLiteral("  analog e.f [2] [s] HighHigh[|v||]") };
    // Open followed by Low gives an analog alarm, and the enable variable "e" is gone; the reverse
    // order gives a switch alarm without the limit "l".
    QTest::newRow("later kind wins")
            << alarmFile("<alarm><alarmgroup name=\"G\">"
                         "<data dbname=\"a\" dataname=\"b\"><Open enable_var=\"e\"/><Low value_var=\"l\"/></data>"
                         "<data dbname=\"c\" dataname=\"d\"><Low value_var=\"l\"/><Open info=\"on\"/></data>"
                         "</alarmgroup></alarm>")
            << QStringList()
            << QStringList { defaults, QStringLiteral("group G"), QStringLiteral("  analog a.b [] [] Low[|l||]"),
                             QStringLiteral("  switch c.d [] [] on[|on|] off[||]") };
    // An unknown element hides everything inside it, so the group "hidden", the alarm x.y and the
    // High part leave no trace and cause no message.
    QTest::newRow("unknown elements skipped with their content")
            << alarmFile("<alarm><extra><alarmgroup name=\"hidden\"/></extra>"
                         "<alarmgroup name=\"G\"><note><data dbname=\"x\" dataname=\"y\"><Open info=\"i\"/></data></note>"
                         "<data dbname=\"a\" dataname=\"b\"><Open info=\"t\"/><comment><High value_var=\"v\"/></comment></data>"
                         "</alarmgroup></alarm>")
            << QStringList()
            << QStringList { defaults, QStringLiteral("group G"), QStringLiteral("  switch a.b [] [] on[|t|] off[||]") };
    // The size is taken from the attributes before the unexpected child stops the reading, so 9 is
    // kept and G2 is not reached.
    QTest::newRow("element inside a setting")
            << alarmFile("<alarm><alarmgroup name=\"G1\"/><alarmlog size=\"9\"><x/></alarmlog><alarmgroup name=\"G2\"/></alarm>")
            << QStringList { parseFailed + QStringLiteral("Expected character data.") }
            << QStringList { QStringLiteral("settings 9 off 1 0"), QStringLiteral("group G1") };
    // The Open values are stored before the unexpected child is met, and the alarm stays although
    // its reading broke off. The alarm c.d is not reached.
    QTest::newRow("element inside a part")
            << alarmFile("<alarm><alarmgroup name=\"G\"><data dbname=\"a\" dataname=\"b\"><Open info=\"t\"><x/></Open></data>"
                         "<data dbname=\"c\" dataname=\"d\"><Open info=\"u\"/></data></alarmgroup></alarm>")
            << QStringList { parseFailed + QStringLiteral("Expected character data.") }
            << QStringList { defaults, QStringLiteral("group G"), QStringLiteral("  switch a.b [] [] on[|t|] off[||]") };
    QTest::newRow("file ends inside an alarm")
            << alarmFile("<alarm><alarmgroup name=\"G\"><data dbname=\"a\" dataname=\"b\"><Close info=\"off\"/>")
            << QStringList { parseFailed + QStringLiteral("Premature end of document.") }
            << QStringList { defaults, QStringLiteral("group G"), QStringLiteral("  switch a.b [] [] on[||] off[|off|]") };
    // Without a part the alarm is refused first and the parse error is reported after that, so the
    // order of the two messages matters.
    QTest::newRow("file ends inside an alarm without parts")
            << alarmFile("<alarm><alarmgroup name=\"G\"><data dbname=\"a\" dataname=\"b\">")
            << QStringList { wrongData, parseFailed + QStringLiteral("Premature end of document.") }
            << QStringList { defaults, QStringLiteral("group G") };
    QTest::newRow("mismatched tags")
            << alarmFile("<alarm><alarmgroup name=\"G\"></alarm>")
            << QStringList { parseFailed + QStringLiteral("Opening and ending tag mismatch.") }
            << QStringList { defaults, QStringLiteral("group G") };
    // Reading does not apply the check for used keys that the table's commands make: both a.b
    // alarms and both groups G are kept in file order.
    QTest::newRow("duplicates taken as they are")
            << alarmFile("<alarm><alarmgroup name=\"G\"><data dbname=\"a\" dataname=\"b\"><Open info=\"1\"/></data>"
                         "<data dbname=\"a\" dataname=\"b\"><Open info=\"2\"/></data></alarmgroup><alarmgroup name=\"G\"/></alarm>")
            << QStringList()
            << QStringList { defaults, QStringLiteral("group G"), QStringLiteral("  switch a.b [] [] on[|1|] off[||]"),
                             QStringLiteral("  switch a.b [] [] on[|2|] off[||]"), QStringLiteral("group G") };
}

void TestAlarmFile::readingOddFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, model);

    ManagerFixture fixture;
    QVERIFY(fixture.writeFile(QStringLiteral("alarm.xml"), file));
    AlarmManagerDialog window;
    window.loadProject(fixture.project);
    // A parse message names the file and the line and column where its
    // reading stopped.
    QStringList shown = fixture.gui->texts();
    shown.replaceInStrings(QRegularExpression(QStringLiteral(" at line \\d+, column \\d+: ")), QStringLiteral(" at %place: "));
    messages.replaceInStrings(QStringLiteral("%path"), fixture.filePath(QStringLiteral("alarm.xml")));
    QCOMPARE(shown, messages);
    for (const ShownMessage &message : std::as_const(fixture.gui->shown)) {
        QCOMPARE(message.icon, QMessageBox::Warning);
        QCOMPARE(message.title, QStringLiteral("Alarm manager"));
    }
    QCOMPARE(describeAlarms(window), model);
    QVERIFY(!fixture.modified());
}

// Each failure needs one message and must leave no other trace: the settings keep their defaults
// after the read, and the write does not create the missing directory.
void TestAlarmFile::missingAndUnwritableFiles()
{
    ManagerFixture fixture;
    AlarmManagerDialog window;
    window.loadProject(fixture.project);
    const QString path = fixture.filePath(QStringLiteral("alarm.xml"));
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
    QCOMPARE(fixture.gui->shown.at(0).text, path + QStringLiteral(" can't read file: No such file or directory"));
    QCOMPARE(describeAlarms(window), QStringList { QStringLiteral("settings 100 off 1 0") });

    fixture.gui->shown.clear();
    const QString missingDir = fixture.filePath(QStringLiteral("gone"));
    fixture.project->setProjectPath(missingDir);
    window.saveProject(fixture.project);
    QCOMPARE(fixture.gui->texts(),
             QStringList { QStringLiteral("Can't write file: %1/alarm.xml: No such file or directory").arg(missingDir) });
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Alarm manager"));
    QVERIFY(!QFile::exists(missingDir));
}

// The test class is defined in this source file, so the moc output for it has to be included here
// to be compiled.
QTEST_MAIN(TestAlarmFile)
#include "tst_alarmfile.moc"
