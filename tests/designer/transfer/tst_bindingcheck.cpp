// The check before a package that every variable the project's files name
// is held by a database of the project or of the system: the names of each
// kind of file, what legitimately names nothing, and how a name is looked up.

#include "alarmdescription.h"
#include "alarmmanagerdialog.h"
#include "bindingcheck.h"
#include "bindingwidgets.h"
#include "devicemodel.h"
#include "installation.h"
#include "installationdirectory.h"
#include "managerfixture.h"
#include "packagecheck.h"
#include "pathcases.h"
#include "rtdbmodel.h"
#include "runtimeitems.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <sys/stat.h>

namespace {

// The rows rely on what these two databases hold and lack. A datagroup is no part of a variable's
// name: "level" lies in the group "tank" but is reached as "plant.level", while "plant.tank.level"
// is expected to be missing. "a.b" has a full stop of its own, so "plant.a.b" resolves when the
// name is split at the first stop into "plant" and "a.b". Neither database holds "gone"; adding a
// variable of that name would silence many of the expected findings.
const char projectDatabases[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<rtdbs>
    <rtdb name="plant" sync="0">
        <datagroup name="tank">
            <data name="level" type="ushort" length="2" init="0" description=""/>
            <datagroup name="inner">
                <data name="deep" type="bit" length="1" init="0" description=""/>
            </datagroup>
        </datagroup>
        <data name="a.b" type="bit" length="1" init="0" description=""/>
        <data name="泵" type="bit" length="1" init="0" description=""/>
    </rtdb>
    <rtdb name="line" sync="0">
        <data name="speed" type="float" length="4" init="0" description=""/>
    </rtdb>
</rtdbs>)";

// The system's databases; its "plant" is hidden by the project's.
const char systemDatabases[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<rtdbs>
    <rtdb name="system" sync="0">
        <data name="LanguageID" type="ulong" length="4" init="0" description=""/>
    </rtdb>
    <rtdb name="plant" sync="0">
        <data name="sysonly" type="bit" length="1" init="0" description=""/>
    </rtdb>
</rtdbs>)";

// An entry is taken apart again at its first "=", so the content may hold as many more as it
// likes, as XML attributes do, but the file name may hold none.
QString file(const char *name, const QString &content)
{
    return QLatin1String(name) + QLatin1Char('=') + content;
}

// A screen "main" of the widgets (each complete) and a window.
QStringList screen(const QString &widgets, const QString &windowProperties = QString())
{
    // The order counts: the window list comes first and main.xml second, and later tests take the
    // screen alone with at(1). Both texts go in through one arg() call, which fills the places in
    // a single pass, so a "%1" inside a widget's own text is left as it is. The window's dynamics
    // are written as the closed tag "<dynamics/>", the text that some rows replace to give the
    // window dynamic properties.
    return { file("hmiwindow.xml",
                  QStringLiteral("<hmiwindow><window name=\"main\" filename=\"main.xml\"/></hmiwindow>")),
             file("main.xml", QStringLiteral("<hmiwidget>%1<widget name=\"window\" class=\"window\"><properties>%2"
                                             "</properties><dynamics/><events/></widget></hmiwidget>")
                                  .arg(widgets, windowProperties)) };
}

QString widget(const QString &name, const QString &className, const QString &properties,
               const QString &dynamics = QString(), const QString &events = QString())
{
    // With no dynamics given this writes "<dynamics></dynamics>", not "<dynamics/>". The rows that
    // replace the closed form in a whole screen therefore change the window and leave these
    // widgets alone. The arguments are put in as they are, so a caller must hand over text that is
    // already valid inside an XML attribute or element.
    return QStringLiteral("<widget name=\"%1\" class=\"%2\"><properties>%3</properties><dynamics>%4</dynamics>"
                          "<events>%5</events></widget>")
        .arg(name, className, properties, dynamics, events);
}

QString element(const QString &name, const QString &value)
{
    // The value lands between double quotes without escaping. A value with an ampersand, a
    // less-than sign or a double quote has to be passed through escaped() first, or the screen
    // would no longer be well-formed.
    return QStringLiteral("<property name=\"%1\" type=\"string\" value=\"%2\"/>").arg(name, value);
}

QString script(const QString &name, const QString &text)
{
    // The CDATA section lets a script hold quotes, comparison signs and ampersands unescaped. That
    // is why the callers pass scripts raw while they escape the same names in attributes.
    return QStringLiteral("<event name=\"%1\"><![CDATA[%2]]></event>").arg(name, text);
}

QString devices(const QString &links)
{
    return QStringLiteral("<devices>%1</devices>").arg(links);
}

QString link(const QString &attributes, const QString &devices)
{
    // The link is already enabled here, so the attributes must not hold "enable" again: a repeated
    // attribute is an XML error. A device and a row write no "enable" themselves and leave it to
    // the caller, which is how the rows below switch single devices and data rows off.
    return QStringLiteral("<link name=\"plc\" period=\"200\" %1 enable=\"1\" driver=\"tcpclient\" "
                          "server_ip=\"1.2.3.4\" server_port=\"502\">%2</link>")
        .arg(attributes, devices);
}

QString device(const QString &attributes, const QString &rows)
{
    return QStringLiteral("<device name=\"tankplc\" address=\"1\" driver=\"vorda\" %1>%2</device>")
        .arg(attributes, rows);
}

QString row(const QString &address, const QString &attributes)
{
    // The fixed type and the address together give the label in a finding: address "2" shows up as
    // "MW2". The row's number in the same finding is its position in the device, not this address.
    return QStringLiteral("<data type=\"MW\" address=\"%1\" group=\"0\" mode=\"read\" %2/>").arg(address, attributes);
}

QString alarms(const QString &alarms)
{
    // The group name "tank" appears in the expected places of alarm findings. It has nothing to do
    // with the datagroup "tank" of the databases above.
    return QStringLiteral("<alarm><alarmlog size=\"100\"/><alarmgroup name=\"tank\">%1</alarmgroup></alarm>")
        .arg(alarms);
}

QString history(const QString &entries)
{
    // The record name "levels" is fixed here and quoted by the history findings; a row that needs
    // another name writes its XML by hand.
    return QStringLiteral("<zqhistory><historydb name=\"levels\" period=\"1000\"><logdata>%1</logdata></historydb>"
                          "</zqhistory>")
        .arg(entries);
}

QString dataLogs(const QString &logs)
{
    return QStringLiteral("<datalog>%1</datalog>").arg(logs);
}

void writeFile(const QString &path, const QByteArray &content)
{
    // The folder is made first because QFile creates a file but not the folders above it; the
    // system file in "conffile" depends on this. A failing check in this helper marks the running
    // test as failed but returns from the helper alone, so the caller goes on to its next line.
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(content), content.size());
}

// The project's files, each "name=content"; a content of "|pipe|" makes a
// pipe in its place.
void writeProjectFiles(const QTemporaryDir &project, const QStringList &files)
{
    // The entries are written in order over whatever is there, so a later "rtdb.xml" replaces an
    // earlier one. A test can call this again on the same folder to change a single file between
    // two checks.
    for (const QString &entry : files) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString path = project.filePath(entry.left(eq));
        if (entry.mid(eq + 1) == QLatin1String("|pipe|")) {
            // mkfifo() fails when something already has the name. In the rows with a pipe for
            // "rtdb.xml" the default databases have been written there before, so that file has to
            // go first.
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            writeFile(path, entry.mid(eq + 1).toUtf8());
        }
    }
}

} // namespace

// Qt Test runs each slot, and a slot with a "_data" partner once for each row of that partner's
// table. Some tests call the checker or its text readers directly and compare what they return.
// Others run PackageCheck, which reports through a signal, so they wait for "finished" before they
// read any findings.
class TestBindingCheck : public QObject
{
    Q_OBJECT

private slots:
    // An expected finding that ends in "*" is compared as a prefix, for messages whose tail comes
    // from the XML reader. The order of the expected findings is part of the test: screens, then
    // devices, alarms, history and data logs, and within a file the order of its elements.
    void findings_data();
    void findings();
    void installedSystemDatabases_data();
    void installedSystemDatabases();
    void scriptReferences_data();
    void scriptReferences();
    void referencesAmongTheDatabases_data();
    void referencesAmongTheDatabases();
    void bareReferences_data();
    void bareReferences();
    void namesAsThePickerInsertsThem_data();
    void namesAsThePickerInsertsThem();
    void readsAsTheManagersRead_data();
    void readsAsTheManagersRead();
    void pathCases_data();
    void pathCases();
    void aScreenListedByManyWindowsIsReadOnce();
    void theDesignerAndTheCheckReadOneSystemFile();
};

void TestBindingCheck::findings_data()
{
    // The project's files (name=content; a "rtdb.xml" replaces the
    // project's databases above), the installation's system file (its
    // content, or "|none|" and "|folder|" for none and a folder in its
    // place), and the findings in order ("<system file>" for its path,
    // "<project>" for the project's folder).
    QTest::addColumn<QStringList>("files");
    // The system file is a byte array so that a row can hold broken XML exactly as it should lie
    // on disk.
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QStringList>("findings");

    const QByteArray sys = systemDatabases;
    const QByteArray noSystem = "|none|";
    // This is the tail of a finding, put behind its usual text when the name might have been held
    // by the system file that is absent. A missing variable of a project database does not get it,
    // because the project's own file settles that question.
    const QString notInstalled =
        QStringLiteral(R"(; the system's databases could not be read from "<system file>": there is no such file)");

    // The text starts with the quoted reference, so it can follow any place: a widget, a device
    // row, an alarm or a record. Names other than "plant.gone" are spelled out in their rows.
    const QString gone = QStringLiteral(R"("plant.gone": the database "plant" holds no variable "gone")");
    const QString main = QStringLiteral(R"(main.xml (screen "main"): )");

    QTest::newRow("a project without files") << QStringList() << sys << QStringList();

    // Whether a property names a variable depends on the property: "varname" of g1 is reported,
    // while its "caption" with the very same text is not. An empty "varname" is no finding. The
    // LegacyMeter names the missing variable too and adds nothing. The window is checked like a
    // widget, through its "statusvar".
    QTest::newRow("screen properties")
        << screen(widget("g1", "Gauge", element("varname", "plant.gone") + element("caption", "plant.gone"))
                      + widget("g2", "Gauge", element("varname", "plant.level"))
                      + widget("g3", "Gauge", element("varname", ""))
                      + widget("old", "LegacyMeter", element("varname", "plant.gone")),
                  element("statusvar", "line.gone"))
        << sys
        << QStringList { main + R"(widget "g1" (class Gauge), property "varname": )" + gone,
                         main + R"(widget "window" (class window), property "statusvar": "line.gone": the database )"
                                R"("line" holds no variable "gone")" };

    // The click script names "plant.gone" twice and gets one finding, since repeats in one place
    // are merged. The names in the line comment, the string and the block comment are passed over.
    // "$plant.tank.level" splits into "plant" and "tank.level", which fails because the group is
    // no part of the name, while "$plant.a.b" passes. In the second script the lone "$" is skipped
    // and the reference behind it still read.
    QTest::newRow("event scripts")
        << screen(widget("g", "Gauge", QString(), QString(),
                         script("click", "$plant.gone = $line.speed + $system.LanguageID; // $plant.comment\n"
                                        "msgbox(\"$plant.text\", '$', 0); /* $plant.block\n */ $plant.gone = 0;\n"
                                        "$plant.tank.level = $plant.a.b + $plant.泵;")
                             + script("buttonup", "$ $plant.level = 1;")))
        << sys
        << QStringList { main + R"(widget "g" (class Gauge), event "click": )" + gone,
                         main + R"(widget "g" (class Gauge), event "click": "plant.tank.level": the database )"
                                R"("plant" holds no variable "tank.level")" };

    // The caption's expression and its type parameters both name "plant.gone", which makes one
    // finding for the one dynamic property. The script form is read from its code element, and
    // "limit_value0" counts as an expression too. The first raw string needs the delimiter "x"
    // because its text holds a closing bracket followed by a double quote, which would end a plain
    // raw string early.
    QTest::newRow("dynamic properties")
        << screen(widget("g", "Gauge", element("caption", "x") + element("varname", "plant.level"),
                         QStringLiteral(R"x(<dynamic propname="caption" expression="(float2str3(($plant.gone),5,2))" )x"
                                        R"(type="text_float"><type_params expression="$plant.gone" int_width="5" )"
                                        R"(dec_width="2"/></dynamic>)"
                                        R"(<dynamic propname="varname" expression="code" type="script">)"
                                        R"(<code><![CDATA[return $line.gone;]]></code></dynamic>)")),
                  QStringLiteral(R"(<property name="bkcolor" type="ulong" value="255"/>)"
                                 R"(<property name="security_level" type="ushort" value="0"/>)"))
              .replaceInStrings(QStringLiteral("<dynamics/>"),
                                QStringLiteral(R"(<dynamics><dynamic propname="bkcolor" expression="" )"
                                               R"(type="color_analog"><type_params expression="$plant.level" )"
                                               R"(count="1" defaultcolor="0x0" limit_value0="$plant.limit" )"
                                               R"(color0="0xff"/></dynamic><dynamic propname="security_level" )"
                                               R"(expression="$system.LanguageID*2"/></dynamics>)"))
        << sys
        << QStringList { main + R"(widget "g" (class Gauge), dynamic property of "caption": )" + gone,
                         main + R"(widget "g" (class Gauge), dynamic property of "varname": "line.gone": the )"
                                R"(database "line" holds no variable "gone")",
                         main + R"(widget "window" (class window), dynamic property of "bkcolor": "plant.limit": )"
                                R"(the database "plant" holds no variable "limit")" };

    // A database's name and a full stop in an expression without "$" is a
    // slip: the name is looked up as a "$" reference is. Scripts and events
    // are code of their own and are not read so.
    QTest::newRow("names without $ in expressions")
        << screen(widget("g", "Gauge", element("caption", "x"),
                         QStringLiteral(R"(<dynamic propname="caption" expression="plant.nosuch+plant.level*2"/>)"
                                        R"(<dynamic propname="varname" expression="code" type="script">)"
                                        R"(<code><![CDATA[return plant.gone;]]></code></dynamic>)"),
                         script("click", "x = plant.gone;")),
                  QStringLiteral(R"(<property name="bkcolor" type="ulong" value="255"/>)"))
              .replaceInStrings(QStringLiteral("<dynamics/>"),
                                QStringLiteral(R"(<dynamics><dynamic propname="bkcolor" expression="" )"
                                               R"(type="color_digit"><type_params expression="line.gone&gt;1" )"
                                               R"(opencolor="0xff" closecolor="0x0"/></dynamic></dynamics>)"))
        << sys
        << QStringList { main + R"(widget "g" (class Gauge), dynamic property of "caption": "plant.nosuch": the )"
                                R"(database "plant" holds no variable "nosuch")",
                         main + R"(widget "window" (class window), dynamic property of "bkcolor": "line.gone": the )"
                                R"(database "line" holds no variable "gone")" };

    // What is switched off is not checked: row 3 is disabled, and the second device is disabled
    // with its status variable and its row 5. A disabled row still counts in the numbering, so the
    // row behind it is reported as "data row 4". That row has no data name, yet its status
    // variable is looked up on its own.
    QTest::newRow("device rows")
        << QStringList { file("device.xml",
                              devices(link(R"(status_var="plant.linkstate" control_var="")",
                                           device(R"(status_var="" control_var="line.gone" enable="1")",
                                                  row("1", R"(dataname="plant.level" status_var="")")
                                                      + row("2", R"(dataname="plant.gone" status_var="plant.level")")
                                                      + row("3", R"(dataname="plant.off" status_var="" enable="0")")
                                                      + row("4", R"(dataname="" status_var="plant.rowstate")"))
                                               + device(R"(status_var="plant.off" enable="0")",
                                                        row("5", R"(dataname="plant.off")"))))) }
        << sys
        << QStringList { R"(device.xml: link "plc", status variable: "plant.linkstate": the database "plant" holds )"
                         R"(no variable "linkstate")",
                         R"(device.xml: link "plc", device "tankplc", control variable: "line.gone": the database )"
                         R"("line" holds no variable "gone")",
                         R"(device.xml: link "plc", device "tankplc", data row 2 (MW2): )" + gone,
                         R"(device.xml: link "plc", device "tankplc", data row 4 (MW4), status variable: )"
                         R"("plant.rowstate": the database "plant" holds no variable "rowstate")" };

    // The first alarm gives three findings, for its data, its status variable and its High limit,
    // while the variables of LowLow exist. The second is a switch alarm: the enable variable of
    // Open is checked, but "plant.never" is not, as no limit is read from a switch part. The third
    // has both kinds of part and yields just the one for Low. The fourth adds none.
    QTest::newRow("alarms")
        << QStringList { file("alarm.xml",
                              alarms(R"(<data dbname="plant" dataname="gone" priority="1" status_var="line.ack">)"
                                     R"(<High enable_var="" value_var="plant.limit" info="high" restore_info=""/>)"
                                     R"(<LowLow enable_var="plant.level" value_var="line.speed" info="" )"
                                     R"(restore_info=""/></data>)"
                                     R"(<data dbname="plant" dataname="level" status_var="">)"
                                     R"(<Open enable_var="plant.on" value_var="plant.never" info="on"/></data>)"
                                     // Read as an analog alarm: what the switch part names goes.
                                     R"(<data dbname="plant" dataname="level" status_var="">)"
                                     R"(<Open enable_var="plant.dropped" info="on"/>)"
                                     R"(<Low enable_var="" value_var="plant.low" info="low"/></data>)"
                                     // No part: the designer does not read it.
                                     R"(<data dbname="plant" dataname="unread" status_var="plant.unread"/>)")) }
        << sys
        << QStringList { R"(alarm.xml: alarm group "tank", alarm 1, data: )" + gone,
                         R"(alarm.xml: alarm group "tank", alarm 1, status variable: "line.ack": the database "line" )"
                         R"(holds no variable "ack")",
                         R"(alarm.xml: alarm group "tank", alarm 1, "High" limit variable: "plant.limit": the )"
                         R"(database "plant" holds no variable "limit")",
                         R"(alarm.xml: alarm group "tank", alarm 2, "Open" enable variable: "plant.on": the )"
                         R"(database "plant" holds no variable "on")",
                         R"(alarm.xml: alarm group "tank", alarm 3, "Low" limit variable: "plant.low": the )"
                         R"(database "plant" holds no variable "low")" };

    // The first record fails on its data name, and its empty query variable is passed over. The
    // second, of type "vartrigger", has valid data but a trigger and a query variable that are not
    // held, so one record gives two findings. The third, of type "change", names "plant.unused" as
    // "trigvarname" and adds no finding.
    QTest::newRow("history records")
        << QStringList { file("history.xml",
                              history(R"(<data dbname="plant" dataname="gone" type="period" periodvalue="1000" )"
                                      R"(queryvarname="" description=""/>)"
                                      R"(<data dbname="plant" dataname="level" type="vartrigger" )"
                                      R"(trigvarname="plant.trigger" queryvarname="line.query" description=""/>)"
                                      R"(<DATA dbname="line" dataname="speed" type="change" changevalue="1" )"
                                      R"(trigvarname="plant.unused" description=""/>)")) }
        << sys
        << QStringList { R"(history.xml: history record "levels", data 1: )" + gone,
                         R"(history.xml: history record "levels", data 2, trigger variable: "plant.trigger": the )"
                         R"(database "plant" holds no variable "trigger")",
                         R"(history.xml: history record "levels", data 2, query variable: "line.query": the )"
                         R"(database "line" holds no variable "query")" };

    // The source decides what a log names. With "rtdb" the log takes a whole database, so "plants"
    // is looked up as a database and the finding has no variable in it. With "rtdb_data" the log
    // lists its data, and the second entry is reported by its position. A log of another source is
    // passed over along with its period variable.
    QTest::newRow("data logs")
        << QStringList { file("datalog.xml",
                              dataLogs(R"(<log name="L1" period="1000" period_var="" control_var="plant.gone" )"
                                       R"(size="100" source="rtdb" dbname="plants"/>)"
                                       R"(<log name="L2" period="" period_var="line.period" control_var="" )"
                                       R"(size="50" source="rtdb_data"><data dbname="plant" dataname="level"/>)"
                                       R"(<data dbname="plant" dataname="gone"/></log>)"
                                       R"(<log name="L3" source="other" period_var="plant.skipped"/>)")) }
        << sys
        << QStringList { R"(datalog.xml: data log "L1", control variable: )" + gone,
                         R"(datalog.xml: data log "L1", database: no database "plants" in the project or the system)",
                         R"(datalog.xml: data log "L2", period variable: "line.period": the database "line" holds no )"
                         R"(variable "period")",
                         R"(datalog.xml: data log "L2", data 2: )" + gone };

    // The names of a file stand in the places as they are.
    QTest::newRow("names that look like markers")
        << QStringList { file("history.xml",
                              QStringLiteral(R"(<zqhistory><historydb name="100%2 %1"><logdata><data dbname="plant" )"
                                             R"(dataname="%1" type="period"/></logdata></historydb></zqhistory>)")) }
        << sys
        << QStringList { R"(history.xml: history record "100%2 %1", data 1: "plant.%1": the database "plant" holds )"
                         R"(no variable "%1")" };

    // Every kind of file naming the system's variables only.
    const QStringList systemNames {
        screen(widget("g", "Gauge", element("varname", "system.LanguageID"), QString(),
                      script("click", "$system.LanguageID = 1;")))
            + QStringList {
                  file("device.xml", devices(link(R"(status_var="system.LanguageID")",
                                                  device(QString(), row("1", R"(dataname="system.LanguageID")"))))),
                  file("alarm.xml", alarms(R"(<data dbname="system" dataname="LanguageID" status_var="">)"
                                           R"(<High value_var="system.LanguageID"/></data>)")),
                  file("history.xml", history(R"(<data dbname="system" dataname="LanguageID" type="period"/>)")),
                  file("datalog.xml", dataLogs(R"(<log name="L" source="rtdb" dbname="system"/>)")) }
    };
    // With the system file in place all the names resolve, which also shows that a database absent
    // from the project is then looked for in the system.
    QTest::newRow("names of the system's databases") << systemNames << sys << QStringList();
    // The same files without a system file give eight findings, one for each place that names the
    // system: two in the screen, two in the devices, two in the alarms, one in the history and one
    // in the data log. Each ends with the reason, so the reader learns that the system file is
    // absent and not that the name is wrong.
    QTest::newRow("names of the system's databases, none installed")
        << systemNames << noSystem
        << QStringList {
               main + R"(widget "g" (class Gauge), property "varname": "system.LanguageID": no database "system" in )"
                      R"(the project or the system)" + notInstalled,
               main + R"(widget "g" (class Gauge), event "click": "system.LanguageID": no database "system" in the )"
                      R"(project or the system)" + notInstalled,
               R"(device.xml: link "plc", status variable: "system.LanguageID": no database "system" in the project )"
               R"(or the system)" + notInstalled,
               R"(device.xml: link "plc", device "tankplc", data row 1 (MW1): "system.LanguageID": no database )"
               R"("system" in the project or the system)" + notInstalled,
               R"(alarm.xml: alarm group "tank", alarm 1, data: "system.LanguageID": no database "system" in the )"
               R"(project or the system)" + notInstalled,
               R"(alarm.xml: alarm group "tank", alarm 1, "High" limit variable: "system.LanguageID": no database )"
               R"("system" in the project or the system)" + notInstalled,
               R"(history.xml: history record "levels", data 1: "system.LanguageID": no database "system" in the )"
               R"(project or the system)" + notInstalled,
               R"(datalog.xml: data log "L", database: no database "system" in the project or the system)"
                   + notInstalled };

    // What the system's file holds is found; what it may hold past the
    // point where it stops reading is named with the file and the reason.
    const QStringList systemAndProjectNames {
        file("device.xml", devices(link(R"(status_var="system.LanguageID" control_var="system.Gone")", QString()))),
        file("history.xml", history(R"(<data dbname="keys" dataname="Prompt" type="period"/>)"
                                    R"(<data dbname="plant" dataname="gone" type="period"/>)"))
    };
    // The closing "*" makes this a prefix, as the line, the column and the reader's message
    // follow. The path stands in it twice, and both places are filled in when the test runs.
    const QString cutShort = QStringLiteral(R"(; the system's databases could not be read from "<system file>": An )"
                                            R"(error has occurred while reading the xml file <system file> at line *)");
    // The file breaks off inside the variable "Prompt". "LanguageID" was read before that and
    // resolves, so the link's status variable gives no finding. "Gone" and "Prompt" may stand in
    // the part not read, so their findings carry the reason. "plant.gone" does not, because
    // "plant" is a database of the project.
    QTest::newRow("a system file that stops reading part way")
        << systemAndProjectNames
        << QByteArray(R"(<rtdbs><rtdb name="system" sync="0"><data name="LanguageID" type="long" length="4"/>)"
                      R"(</rtdb><rtdb name="keys" sync="0"><data name="Prompt" type=)")
        << QStringList { R"(device.xml: link "plc", control variable: "system.Gone": the database "system" holds no )"
                         R"(variable "Gone")" + cutShort,
                         R"(history.xml: history record "levels", data 1: "keys.Prompt": the database "keys" holds )"
                         R"(no variable "Prompt")" + cutShort,
                         R"(history.xml: history record "levels", data 2: )" + gone };
    // This file is well-formed, but the "datalias" element stops the reading inside the database
    // "system". "LanguageID" stands before it and is kept. Here "keys" was not reached at all, so
    // the finding speaks of a missing database, where the row above knows the database and misses
    // its variable.
    QTest::newRow("a system file with an element of another layout")
        << systemAndProjectNames
        << QByteArray(R"(<rtdbs><rtdb name="system" sync="0"><data name="LanguageID" type="long" length="4"/>)"
                      R"(<datalias name="Gone"/></rtdb></rtdbs>)")
        << QStringList { R"(device.xml: link "plc", control variable: "system.Gone": the database "system" holds no )"
                         R"(variable "Gone")" + cutShort,
                         R"(history.xml: history record "levels", data 1: "keys.Prompt": no database "keys" in the )"
                         R"(project or the system)" + cutShort,
                         R"(history.xml: history record "levels", data 2: )" + gone };
    // A folder at the path gets a reason of its own, apart from "there is no such file", because
    // something does exist there.
    const QString folder =
        QStringLiteral(R"(; the system's databases could not be read from "<system file>": it is not a plain file)");
    // Nothing can be read from a folder, so even "system.LanguageID", which resolves in the two
    // rows before this one, is reported here. The finding for "plant.gone" stays without the
    // reason.
    QTest::newRow("a folder in place of the system file")
        << systemAndProjectNames << QByteArray("|folder|")
        << QStringList { R"(device.xml: link "plc", status variable: "system.LanguageID": no database "system" in )"
                         R"(the project or the system)" + folder,
                         R"(device.xml: link "plc", control variable: "system.Gone": no database "system" in the )"
                         R"(project or the system)" + folder,
                         R"(history.xml: history record "levels", data 1: "keys.Prompt": no database "keys" in the )"
                         R"(project or the system)" + folder,
                         R"(history.xml: history record "levels", data 2: )" + gone };
    // The project's own names need no system file.
    QTest::newRow("names of the project's databases, no system file")
        << QStringList { file("history.xml", history(R"(<data dbname="plant" dataname="gone" type="period"/>)"
                                                     R"(<data dbname="plant" dataname="level" type="period"/>)")) }
        << noSystem << QStringList { R"(history.xml: history record "levels", data 1: )" + gone };

    // The two databases named "plant" are not merged. "sysonly" is held by the system's, but the
    // project's is the one looked in, and the variable counts as missing although the system file
    // was read in full.
    QTest::newRow("a project database hides the system's of its name")
        << QStringList { file("device.xml", devices(link(R"(status_var="plant.sysonly")", QString()))) } << sys
        << QStringList { R"(device.xml: link "plc", status variable: "plant.sysonly": the database "plant" holds no )"
                         R"(variable "sysonly")" };

    // The quotes in the replaced text keep the change to the name attribute. The history record
    // follows the new name and passes, while the device row still says "plant". The row runs
    // without a system file on purpose: the system's own "plant" would otherwise come into view
    // once the project's is gone, and the finding would be a missing variable instead of a missing
    // database.
    QTest::newRow("a renamed database")
        << QStringList { file("rtdb.xml", QString::fromUtf8(projectDatabases).replace(QStringLiteral("\"plant\""),
                                                                                     QStringLiteral("\"works\""))),
                         file("device.xml",
                              devices(link(QString(), device(QString(), row("1", R"(dataname="plant.level")"))))),
                         file("history.xml", history(R"(<data dbname="works" dataname="level" type="period"/>)")) }
        << noSystem
        << QStringList { R"(device.xml: link "plc", device "tankplc", data row 1 (MW1): "plant.level": no database )"
                         R"("plant" in the project or the system)" + notInstalled };

    // A qualified name is split at its first full stop: a database whose
    // name holds one is never reached by it, and the finding says why.
    QTest::newRow("a database with a full stop in its name")
        << (screen(widget("g", "Gauge", element("varname", "my.db.level")))
            + QStringList { file("rtdb.xml", QString::fromUtf8(projectDatabases)
                                                 .replace(QStringLiteral("</rtdbs>"),
                                                          QStringLiteral(R"(<rtdb name="my.db" sync="0"><data )"
                                                                         R"(name="level" type="bit" length="1"/>)"
                                                                         R"(</rtdb></rtdbs>)"))),
                            file("history.xml", history(R"(<data dbname="my.db" dataname="level" type="period"/>)")) })
        << sys
        << QStringList { main + R"(widget "g" (class Gauge), property "varname": "my.db.level": no database "my" )"
                                R"(in the project or the system; a name ends its database's name at its first full )"
                                R"(stop, so it never reaches the database "my.db")" };

    // An empty name means that nothing is bound, and this holds in each kind of file: a property,
    // the variables of a link, a device, a row and an alarm part, a trigger, and the database of a
    // log that takes a whole one. The lone "$" in the script is no reference either.
    QTest::newRow("empty bindings")
        << screen(widget("g", "Gauge", element("varname", ""), QString(), script("click", "$ = 1;")))
               + QStringList {
                     file("device.xml", devices(link(R"(status_var="" control_var="")",
                                                     device(R"(status_var="" control_var="")",
                                                            row("1", R"(dataname="" status_var="")"))))),
                     file("alarm.xml", alarms(R"(<data dbname="" dataname="" status_var="">)"
                                              R"(<Close enable_var="" info="off"/></data>)")),
                     file("history.xml", history(R"(<data dbname="" dataname="" type="vartrigger" trigvarname=""/>)")),
                     file("datalog.xml", dataLogs(R"(<log name="L" source="rtdb" dbname="" period_var=""/>)")) }
        << sys << QStringList();

    // No name can be looked up: that is the one finding.
    QTest::newRow("project databases that cannot be read")
        << QStringList { file("rtdb.xml", QStringLiteral("<rtdbs><rtdb name=\"plant\">")),
                         file("device.xml", devices(link(R"(status_var="plant.gone")", QString()))) }
        << sys << QStringList { "rtdb.xml: An error has occurred while reading the xml file <project>/rtdb.xml at line 1, *" };

    // A pipe would hold the reading until someone writes to it: it is not read.
    QTest::newRow("pipes in place of files")
        << QStringList { file("device.xml", QStringLiteral("|pipe|")), file("alarm.xml", QStringLiteral("|pipe|")),
                         file("history.xml", history(R"(<data dbname="plant" dataname="gone" type="period"/>)")) }
        << sys
        << QStringList { "device.xml: the file cannot be read: device.xml is a FIFO, not a regular file",
                         "alarm.xml: the file cannot be read: alarm.xml is a FIFO, not a regular file",
                         R"(history.xml: history record "levels", data 1: )" + gone };
    // The finding is again a single one, as for databases that are broken XML: without the
    // project's databases no lookup means anything.
    QTest::newRow("a pipe in place of the project's databases")
        << QStringList { file("rtdb.xml", QStringLiteral("|pipe|")) } << sys
        << QStringList { "rtdb.xml: the file cannot be read: rtdb.xml is a FIFO, not a regular file" };

    // A file that fails gives one finding and does not stop the others: the alarm file breaks off,
    // the history file has the wrong root, and the data log is still checked. The root
    // "<history/>" is ten characters long, which is the column 10 in the message.
    QTest::newRow("a file that cannot be read")
        << QStringList { file("alarm.xml", QStringLiteral("<alarm><alarmgroup name=\"tank\">")),
                         file("history.xml", QStringLiteral("<history/>")),
                         file("datalog.xml", dataLogs(R"(<log name="L" source="rtdb" dbname="gone"/>)")) }
        << sys
        << QStringList { "alarm.xml: the file cannot be read: *", "history.xml: the file cannot be read: An error has "
                                                                  "occurred while reading the xml file <project>/history.xml "
                                                                  "at line 1, column 10: Unexpected element <history>",
                         R"(datalog.xml: data log "L", database: no database "gone" in the project or the system)" };
}

void TestBindingCheck::findings()
{
    // The three values are local copies, which lets the test fill real paths into the expected
    // findings below.
    QFETCH(QStringList, files);
    QFETCH(QByteArray, system);
    QFETCH(QStringList, findings);

    QTemporaryDir project;
    QTemporaryDir installation;
    // The default databases are written before the row's own files. A row with an "rtdb.xml" then
    // overwrites them, and the other rows get them without saying so.
    writeFile(project.filePath(QStringLiteral("rtdb.xml")), projectDatabases);
    const QString systemFile = installation.filePath(QStringLiteral("conffile/rtdb.xml"));
    // For "|none|" neither branch does anything, so the path is handed to the checker with no file
    // behind it.
    if (system == "|folder|")
        QVERIFY(QDir().mkpath(systemFile));
    else if (system != "|none|")
        writeFile(systemFile, system);
    // The temporary folders get their names at run time, so the tables hold markers. Each
    // occurrence in each string is replaced, including the second one in the messages of the XML
    // reader.
    findings.replaceInStrings(QStringLiteral("<system file>"), systemFile);
    findings.replaceInStrings(QStringLiteral("<project>"), project.path());
    writeProjectFiles(project, files);

    // The checker is given the function that makes widgets, and the whole check runs inside the
    // call to checkProject().
    bindingcheck::BindingChecker checker(bindingwidgets::makeWidget);
    QStringList described;
    for (const bindingcheck::Finding &finding : checker.checkProject(project.path(), systemFile))
        described << finding.describe();
    // The sizes are compared first because the loop below indexes the expected list by the
    // position in the other. A mismatch returns here, so at(i) cannot run past the end when there
    // are more findings than expected.
    QCOMPARE(described.size(), findings.size());
    for (qsizetype i = 0; i < described.size(); ++i) {
        const QString &want = findings.at(i);
        // The "*" is cut off and the rest must be the beginning of the finding. An entry such as
        // "alarm.xml: the file cannot be read: *" fixes the file and the kind of failure but
        // leaves the reader's words open.
        if (want.endsWith(QLatin1Char('*')))
            QVERIFY2(described.at(i).startsWith(want.chopped(1)), qPrintable(described.at(i)));
        else
            QCOMPARE(described.at(i), want);
    }
}

void TestBindingCheck::installedSystemDatabases_data()
{
    // The test asks whether this text is empty and no more: if it is not, a second history record
    // with the name in other capitals is added. The name itself is written out in the test body.
    QTest::addColumn<QString>("misspelt");
    QTest::addColumn<QStringList>("findings");

    QTest::newRow("the runtime's items") << QString() << QStringList();
    // The look-up is exact: another case is another name.
    QTest::newRow("one in other capitals")
        << QStringLiteral("system.languageID")
        << QStringList { R"(history.xml: history record "levels", data 2: "system.languageID": the database )"
                         R"("system" holds no variable "languageID")" };
}

// A project binding the runtime's own items, in every kind of file, checked
// against the system databases the build installs beside the designer.
void TestBindingCheck::installedSystemDatabases()
{
    QFETCH(QString, misspelt);
    QFETCH(QStringList, findings);

    // Each item of the runtime becomes a line that assigns the variable to itself, "$name =
    // $name;", with both places filled by one argument. All of them go into a single click script,
    // so an item that the installed file lacks shows up as a finding with its name.
    QString everyItem;
    for (const runtimeitems::Item &item : runtimeitems::items)
        everyItem += QStringLiteral("$%1 = $%1;\n").arg(QLatin1String(item.name));
    const QStringList files =
        screen(widget("g", "Gauge", element("varname", "hmi_system_set.brightness"), QString(),
                      script("click", everyItem)))
        + QStringList {
              file("device.xml",
                   devices(link(R"(status_var="hmi_system_set.link_timeout_wnd_on")",
                                device(R"(status_var="system.LanguageID")",
                                       row("1", R"(dataname="system.Year" status_var="hmi_system_set.com2_is_rs232")"))))),
              file("alarm.xml", alarms(R"(<data dbname="syskeyboard" dataname="NumberMaxValue" status_var="">)"
                                       R"(<High value_var="syskeyboard.NumberMinValue"/></data>)")),
              file("history.xml", history(R"(<data dbname="system" dataname="CurDateTime" type="vartrigger" )"
                                          R"(trigvarname="syskeyboard.IsEnterPressed"/>)"
                                          + (misspelt.isEmpty() ? QString()
                                                                : QStringLiteral(R"(<data dbname="system" )"
                                                                                 R"(dataname="languageID"/>)")))),
              file("datalog.xml", dataLogs(R"(<log name="L1" source="rtdb" dbname="hmi_system_set"/>)"
                                           R"(<log name="L2" source="rtdb_data" control_var="system.Second">)"
                                           R"(<data dbname="syskeyboard" dataname="KeyboardBuffer"/></log>)")) };

    // No "rtdb.xml" is written to this project, so its names can resolve through the system file
    // alone. The row without findings also shows that a project lacking the file is not reported
    // for that.
    QTemporaryDir project;
    writeProjectFiles(project, files);
    // The build's output folder comes from the environment. If the variable is unset, the path
    // becomes relative to the current folder, and the check of the file below fails there with a
    // clear cause instead of a long list of unresolved names.
    const QString installed =
        QDir(qEnvironmentVariable("PF_BIN_DIR")).filePath(QStringLiteral("conffile/rtdb.xml"));
    QVERIFY(QFileInfo(installed).isFile());

    bindingcheck::BindingChecker checker(bindingwidgets::makeWidget);
    QStringList described;
    for (const bindingcheck::Finding &finding : checker.checkProject(project.path(), installed))
        described << finding.describe();
    // The lists are compared as wholes, since no expected text here holds a path marker or a "*".
    QCOMPARE(described, findings);
}

void TestBindingCheck::scriptReferences_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("references");

    // These rows read the text without any knowledge of databases, by the characters alone. In the
    // first, ">" and "*" end the names, and the number 1.5 is no reference because no "$" stands
    // before it.
    QTest::newRow("expression") << QStringLiteral("($plant.level>=90)?$line.speed*1.5:0")
                                << QStringList { "plant.level", "line.speed" };
    // The reader reports each occurrence. Merging repeats is left to the check of a project, where
    // one place gives one finding for a name.
    QTest::newRow("repeats kept") << QStringLiteral("$a.b=$a.b+1;") << QStringList { "a.b", "a.b" };
    QTest::newRow("dots and ideographs in names") << QStringLiteral("$plant.tank.泵_1;")
                                                  << QStringList { QStringLiteral("plant.tank.泵_1") };
    // A blank, a semicolon or a minus behind the "$" starts no name, so all three signs are
    // skipped.
    QTest::newRow("a $ without a name") << QStringLiteral("$ + $; $-1") << QStringList();
    // The line comment ends at the line break, so "a.y" counts. The block comment runs over the
    // next break and hides "a.z" and "a.w". "a.v" stands between its end and the last line
    // comment, which hides "a.u".
    QTest::newRow("comments") << QStringLiteral("// $a.x\n$a.y /* $a.z\n $a.w */ $a.v // $a.u")
                              << QStringList { "a.y", "a.v" };
    // A block comment that is not closed runs to the end of the text, so what follows it is not
    // read.
    QTest::newRow("an open block comment") << QStringLiteral("$a.y /* $a.z") << QStringList { "a.y" };
    // The escaped quotes do not end the first string, so "a.y" is still inside it. The two
    // backslashes at its end are one escaped backslash, and the quote behind them does close it.
    // The character literals hold a "$" and an escaped quote; if either were misread, the final
    // "$a.v" would be lost.
    QTest::newRow("string and character literals")
        << QStringLiteral(R"(msgbox("$a.x \"$a.y\" \\", "$a.z"); c = '$'; d = '\''; $a.v)")
        << QStringList { "a.v" };
    // An unclosed string stops at the line break, so one missing quote hides the rest of its line
    // and not the rest of the script.
    QTest::newRow("a literal ends with its line") << QStringLiteral("s = \"$a.x\n$a.y") << QStringList { "a.y" };
    QTest::newRow("division is no comment") << QStringLiteral("$a.x/$a.y") << QStringList { "a.x", "a.y" };
}

void TestBindingCheck::scriptReferences()
{
    QFETCH(QString, text);
    QFETCH(QStringList, references);
    QCOMPARE(bindingcheck::scriptReferences(text), references);
}

// Database names the new-database dialog takes: any text but an empty one.
QStringList pickedDatabaseNames()
{
    // The names cover what could mislead a reader of scripts: operators, blanks, brackets, a
    // semicolon, a quote that could open a literal, "//" that could open a comment, and letters of
    // several scripts. "R&D" also needs escaping in XML. None holds a full stop, because a
    // qualified name ends its database at the first one.
    return { QStringLiteral("Tank-1"), QStringLiteral("ポンプ"), QStringLiteral("Café"), QStringLiteral("泵站"),
             QStringLiteral("Ω-2"), QStringLiteral("my tank"), QStringLiteral("x+y"), QStringLiteral("(pump)"),
             QStringLiteral("50%"), QStringLiteral("a;b"), QStringLiteral("it's"), QStringLiteral("a//b"),
             QStringLiteral("R&D"), QStringLiteral("#1"), QStringLiteral("[x]"), QStringLiteral("a=b") };
}

QString escaped(const QString &text)
{
    // This replaces ampersands, angle brackets and double quotes. A single quote stays, which is
    // enough here because the attributes it is used in are delimited by double quotes.
    return text.toHtmlEscaped();
}

// The reader's names of the databases, each "name:variable,variable".
bindingcheck::ReferenceNames referenceNames(const QStringList &databases)
{
    bindingcheck::ReferenceNames names;
    for (const QString &database : std::as_const(databases)) {
        // "Tank-1:level,lev-el" becomes the database "Tank-1" with the variables "level" and
        // "lev-el". Not the whole list goes to the reader but what unusualVariableNames() returns
        // for it. A plain name can be read by its characters; one like "lev-el" has to be known to
        // be taken whole.
        const QStringList variables = database.section(QLatin1Char(':'), 1).split(QLatin1Char(','));
        names.addDatabase(database.section(QLatin1Char(':'), 0, 0),
                          bindingcheck::ReferenceNames::unusualVariableNames(variables.cbegin(), variables.cend()));
    }
    return names;
}

void TestBindingCheck::referencesAmongTheDatabases_data()
{
    // The text, the databases ("name:variable,variable"), the references.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("databases");
    QTest::addColumn<QStringList>("references");

    // "Tank" is the beginning of "Tank-1", and "lev-el" holds an operator sign. These are the two
    // cases where the characters alone do not tell where a name ends.
    const QStringList tanks { "Tank:level", "Tank-1:level,lev-el", "a:b" };
    // In "$Tank-1.level-1" the first minus belongs to the known database and the second is a
    // subtraction, so the reference is "Tank-1.level". "$Tank.level-1" must not be drawn to the
    // longer database.
    QTest::newRow("a name with a minus and the operator behind it")
        << QStringLiteral("$Tank-1.level-1; $Tank.level-1; x=$Tank-1.level;")
        << tanks << QStringList { "Tank-1.level", "Tank.level", "Tank-1.level" };
    // The seven references are followed by a plus, a semicolon, a round bracket, a square bracket,
    // a comma, an equals sign and the end of the text. Each has to stop at "a.b".
    QTest::newRow("no operator is eaten") << QStringLiteral("$a.b+1;$a.b;$a.b)*($a.b]$a.b,$a.b==$a.b")
                                          << tanks << QStringList(7, QStringLiteral("a.b"));
    // "lev-el" is a variable of the database and is read whole, up to the plus. "lev-1" is none,
    // so the name ends before the minus and the rest is a subtraction.
    QTest::newRow("a variable whose name holds a minus, whole")
        << QStringLiteral("$Tank-1.lev-el+1; $Tank-1.lev-1") << tanks
        << QStringList { "Tank-1.lev-el", "Tank-1.lev" };
    // At "$a b.c" the database "a" matches the beginning, but a blank follows it and not a full
    // stop, so "a b" is taken. At "$a.b" the stop directly follows "a".
    QTest::newRow("the longest database that a full stop follows")
        << QStringLiteral("$a b.c+$a.b") << QStringList { "a:b", "a b:c" } << QStringList { "a b.c", "a.b" };
    // The known database "my.db" does not change how the text is read: the reference comes out
    // whole, and the lookup later splits it at the first stop into "my" and "db.level".
    QTest::newRow("a database with a full stop in its name is no name's")
        << QStringLiteral("$my.db.level") << QStringList { "my.db:level" } << QStringList { "my.db.level" };
    // "level" is a variable of this database, yet "levelé" is not cut down to it: a letter of any
    // of these scripts continues the name. Cutting it would let a misspelt name pass as a known
    // one.
    QTest::newRow("letters of other scripts run on")
        << QStringLiteral("$ポンプ.ゲート+1; $ポンプ.levelé;") << QStringList { "ポンプ:level" }
        << QStringList { "ポンプ.ゲート", "ポンプ.levelé" };
    // An unknown database is read up to its full stop even with a minus or brackets in it, so that
    // the finding can quote "Gone-2.level" and not "Gone". Where no such stop follows, as in
    // "$x+$y.z", the name ends at the operator and "x" stands alone.
    QTest::newRow("a database none holds, up to its full stop")
        << QStringLiteral("$Gone-2.level=1; $x+$y.z; $ポンプ; $(pump).level; $[x].y") << QStringList { "a:b" }
        << QStringList { "Gone-2.level", "x", "y.z", "ポンプ", "(pump).level", "[x].y" };
    // Comments and strings win over known names: the first two occurrences are hidden. In the
    // third, in plain code, the quote inside "it's" belongs to the database and must not open a
    // character literal.
    QTest::newRow("a known name inside a comment or a literal stays there")
        << QStringLiteral("// $a//b.c\n\"$it's.x\" $it's.x") << QStringList { "a//b:c", "it's:x" }
        << QStringList { "it's.x" };
    QTest::newRow("a $ without a name") << QStringLiteral("$ = $;") << tanks << QStringList();
}

void TestBindingCheck::referencesAmongTheDatabases()
{
    QFETCH(QString, text);
    QFETCH(QStringList, databases);
    QFETCH(QStringList, references);
    // This is the form of the reader that is given the database names; scriptReferences() above
    // tests it without them.
    QCOMPARE(bindingcheck::scriptReferences(text, referenceNames(databases)), references);
}

void TestBindingCheck::bareReferences_data()
{
    // The text, the databases ("name:variable,variable"), the references
    // written without "$".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("databases");
    QTest::addColumn<QStringList>("references");

    // The database "1" with the variable "5" is there for the row on numbers, where "1.5" would
    // otherwise look like a qualified name.
    const QStringList plant { "plant:level,lev-el", "Tank-1:level", "1:5" };
    // The database has to be known, the variable does not: finding variables that do not exist is
    // the purpose of reading these names.
    QTest::newRow("a name without $") << QStringLiteral("plant.nosuch>3") << plant << QStringList { "plant.nosuch" };
    // Both spellings stand in the text and one result is expected, so the reference with "$" is
    // left to scriptReferences() and not reported twice.
    QTest::newRow("beside a $ reference") << QStringLiteral("$plant.level+plant.level") << plant
                                          << QStringList { "plant.level" };
    QTest::newRow("behind operators and brackets") << QStringLiteral("-plant.a*(plant.b)") << plant
                                                   << QStringList { "plant.a", "plant.b" };
    QTest::newRow("a database with a minus") << QStringLiteral("Tank-1.level*2") << plant
                                             << QStringList { "Tank-1.level" };
    // The known "lev-el" is taken whole and the "-1" behind it stays an operator, the same rule as
    // for references with "$".
    QTest::newRow("a variable whose name holds a minus, whole") << QStringLiteral("plant.lev-el-1") << plant
                                                                << QStringList { "plant.lev-el" };
    // A database's name counts when it begins a word. In "myplant" and "my_plant" a letter and an
    // underscore stand before "plant", so neither is a match.
    QTest::newRow("the end of a longer name") << QStringLiteral("myplant.level+my_plant.level") << plant
                                              << QStringList();
    // A full stop before the name makes it a member of something else, here of "s", and not a
    // database.
    QTest::newRow("a member") << QStringLiteral("s.plant.level") << plant << QStringList();
    // Without a known database in front, a word and a full stop can be ordinary code, so
    // "pump.level" is left alone. With a "$" the same text would be read as a reference.
    QTest::newRow("a name of no database") << QStringLiteral("pump.level") << plant << QStringList();
    QTest::newRow("a database alone") << QStringLiteral("plant+1") << plant << QStringList();
    // "1.5" and the "1.8" in the hexadecimal number both begin like the database "1". They have to
    // stay numbers, or a plain constant would give a finding.
    QTest::newRow("a number") << QStringLiteral("1.5+0x1.8p3") << plant << QStringList();
    QTest::newRow("comments and literals")
        << QStringLiteral("// plant.a\n\"plant.b\" + 'p' /* plant.c */ + plant.d") << plant
        << QStringList { "plant.d" };
}

// One reader finds the "$" references and the names written without it.
void TestBindingCheck::bareReferences()
{
    QFETCH(QString, text);
    QFETCH(QStringList, databases);
    QFETCH(QStringList, references);
    QCOMPARE(bindingcheck::bareReferences(text, referenceNames(databases)), references);
}

void TestBindingCheck::namesAsThePickerInsertsThem_data()
{
    QTest::addColumn<QString>("database");
    // Each name is also the tag of its row, so a failure shows which database name was misread.
    for (const QString &name : pickedDatabaseNames())
        QTest::newRow(name.toUtf8().constData()) << name;
}

// Every reference the picker inserts is read whole, for every name a
// database may have: a variable that is there passes wherever it stands,
// one that is not is found, and so is every name once the database goes.
void TestBindingCheck::namesAsThePickerInsertsThem()
{
    QFETCH(QString, database);
    const QString level = database + QStringLiteral(".level");
    // The same name goes in by three routes. The property and the expression are attributes and
    // are escaped; the script is in CDATA and is not. For "Tank-1" the script begins
    // "$Tank-1.level = $Tank-1.level+1;", so the first minus belongs to the name and the plus is
    // an operator. The name ending in ".comment" stands in a comment and must not be reported.
    const QStringList files = screen(
        widget("g", "Gauge", element("varname", escaped(level)) + element("caption", "x"),
               QStringLiteral(R"(<dynamic propname="caption" expression="%1*2"/>)").arg(escaped("$" + level)),
               script("click", QStringLiteral("$%1 = $%1+1; if ($%1>0) $%2.gone = 2; // $%2.comment\n")
                                   .arg(level, database))));
    // The new database is added behind the ones of the project, with the single variable "level".
    // The name is escaped here as well, so "R&D" in the file reads back as the name that the
    // script uses.
    const QString databases = QString::fromUtf8(projectDatabases)
                                  .replace(QStringLiteral("</rtdbs>"),
                                           QStringLiteral(R"(<rtdb name="%1" sync="0"><data name="level" )"
                                                          R"(type="ushort" length="2"/></rtdb></rtdbs>)")
                                               .arg(escaped(database)));

    QTemporaryDir project;
    // The name "a=b" does no harm to these entries, as each is split at its first "=", which
    // follows the file name.
    writeProjectFiles(project, files + QStringList { file("rtdb.xml", databases) });
    bindingcheck::BindingChecker checker(bindingwidgets::makeWidget);
    QStringList described;
    for (const bindingcheck::Finding &finding : checker.checkProject(project.path(), QString()))
        described << finding.describe();
    // Exactly one finding is allowed: "gone" in the script. A name cut short or run on in any of
    // the places would add a second finding or change this text.
    QCOMPARE(described, QStringList { QStringLiteral(R"(main.xml (screen "main"): widget "g" (class Gauge), event )"
                                                     R"("click": "%1.gone": the database "%1" holds no variable )"
                                                     R"("gone")")
                                          .arg(database) });

    // Without the database, every place names no database.
    writeProjectFiles(project, { file("rtdb.xml", QString::fromUtf8(projectDatabases)) });
    // The same checker runs again after the file has changed, so it has to read the databases anew
    // and not keep those of the first call. A set is used because the script names two variables,
    // "level" and "gone", and both are now reported for the one place.
    QSet<QString> places;
    for (const bindingcheck::Finding &finding : checker.checkProject(project.path(), QString())) {
        QCOMPARE(finding.kind, bindingcheck::Finding::NoDatabase);
        places.insert(finding.place);
    }
    // All three routes must be present: a property, a dynamic property and a script. A route where
    // the name was not recognised would be missing from the set.
    QCOMPARE(places, (QSet<QString> { R"(widget "g" (class Gauge), property "varname")",
                                      R"(widget "g" (class Gauge), dynamic property of "caption")",
                                      R"(widget "g" (class Gauge), event "click")" }));
}

void TestBindingCheck::readsAsTheManagersRead_data()
{
    // A project file that the check once read with a reader of its own,
    // where that reader and the manager's disagreed; what the manager's
    // model holds; the check's findings.
    QTest::addColumn<QString>("file");
    // A line of the model is what describeAlarms() returns or what the device loop of the test
    // builds. For devices that is the name, on or off, and then each address with its own state:
    // "tankplc on: 1 on".
    QTest::addColumn<QStringList>("model");
    QTest::addColumn<QStringList>("findings");

    // The manager keeps the last of a repeated part.
    QTest::newRow("an alarm with a repeated part")
        << file("alarm.xml",
                alarms(R"(<data dbname="plant" dataname="level" status_var=""><High value_var="plant.gone"/>)"
                       R"(<High value_var="line.speed"/><Open enable_var="plant.gone"/><Open enable_var=""/></data>)"
                       R"(<data dbname="plant" dataname="level" status_var=""><Low value_var="line.speed"/>)"
                       R"(<Low value_var="plant.gone"/></data>)"))
        << QStringList { "settings 100 off 1 0", "group tank", "  switch plant.level [] [] on[||] off[||]",
                         "  analog plant.level [] [] Low[|plant.gone||]" }
        << QStringList { R"(alarm.xml: alarm group "tank", alarm 2, "Low" limit variable: "plant.gone": the )"
                         R"(database "plant" holds no variable "gone")" };
    // "enable" reads as a number, blanks around it taken.
    QTest::newRow("an enable text with a blank")
        << file("device.xml",
                devices(link(QString(), device(R"(enable="1 ")", row("1", R"(dataname="plant.gone" enable=" 1")"))
                                            + device(R"(enable="0 ")", row("2", R"(dataname="plant.off")"))
                                            + device(R"(enable="yes")", row("3", R"(dataname="plant.off")")))))
        << QStringList { "tankplc on: 1 on", "tankplc off: 2 on", "tankplc off: 3 on" }
        << QStringList { R"(device.xml: link "plc", device "tankplc", data row 1 (MW1): )"
                         R"("plant.gone": the database "plant" holds no variable "gone")" };
}

void TestBindingCheck::readsAsTheManagersRead()
{
    QFETCH(QString, file);
    QFETCH(QStringList, model);
    QFETCH(QStringList, findings);

    // The fixture supplies the folder, the project and the record of message texts. The manager
    // and the check below both read the files written here.
    ManagerFixture fixture;
    // The name is the part before the first "=", and the content is all the rest, with its own "="
    // signs kept by section().
    const QString name = file.section(QLatin1Char('='), 0, 0);
    QVERIFY(fixture.writeFile(name, file.section(QLatin1Char('='), 1).toUtf8()));
    QVERIFY(fixture.writeFile(QStringLiteral("rtdb.xml"), projectDatabases));

    // What the manager reads.
    QStringList read;
    if (name == QLatin1String("alarm.xml")) {
        AlarmManagerDialog window;
        window.loadProject(fixture.project);
        // The manager must load the file without showing a message. Otherwise the model below
        // would be compared after a failed or partial load, and the cause would be hard to see.
        QCOMPARE(fixture.gui->texts(), QStringList());
        read = describeAlarms(window);
    } else {
        DeviceSerialize devices;
        QVERIFY(devices.load(fixture.filePath(name)));
        // The line shows "enable" as the manager understood it: "1 " and " 1" come out as on, "0 "
        // and "yes" as off. The devices that are off keep their rows in the model with "on", but
        // the check reports nothing for those rows.
        for (const DeviceLink *link : devices.links()) {
            for (const DeviceObject *object : link->devices()) {
                QString line = object->name + (object->enable ? QStringLiteral(" on:") : QStringLiteral(" off:"));
                for (const DeviceData *data : managersupport::childrenOfClass<DeviceData>(object))
                    line += QLatin1Char(' ') + data->address + (data->enable ? QStringLiteral(" on") : QStringLiteral(" off"));
                read << line;
            }
        }
    }
    QCOMPARE(read, model);

    // What the check finds there.
    bindingcheck::BindingChecker checker(bindingwidgets::makeWidget);
    QStringList described;
    for (const bindingcheck::Finding &finding : checker.checkProject(fixture.dir.path(), QString()))
        described << finding.describe();
    QCOMPARE(described, findings);
}

void TestBindingCheck::pathCases_data()
{
    QTest::addColumn<QByteArray>("tag");
    // A row carries the tag alone, and the test looks the case up by it. The table stays in one
    // place, so a case added there is tested here too.
    for (const pathcases::Case &c : pathcases::cases())
        QTest::newRow(c.tag) << QByteArray(c.tag);
}

// The table of paths that the configuration generator and the packing are
// held to, through both checks as Create Package runs them: a screen the
// rule takes is read (its binding to a variable that is not there found),
// one it refuses is not, and the screen check names the rule's reason.
void TestBindingCheck::pathCases()
{
    QFETCH(QByteArray, tag);
    const QStringList project = screen(widget("g", "Gauge", element("varname", "plant.gone")));
    // The screen's content without its "main.xml=" prefix is handed over, and the case puts it
    // wherever its path leads.
    const pathcases::Built built(pathcases::find(tag), project.at(1).section(QLatin1Char('='), 1).toUtf8());
    QVERIFY(built.isValid());
    writeFile(built.project() + QStringLiteral("/hmiwindow.xml"),
              "<hmiwindow><window name=\"s\" filename=\"" + built.name().toHtmlEscaped().toUtf8() + "\"/></hmiwindow>");
    writeFile(built.project() + QStringLiteral("/rtdb.xml"), projectDatabases);
    // What lies outside the project is recorded before the check and compared at the end, so a
    // check that follows a path out of the project must leave everything there unchanged.
    const QMap<QString, QByteArray> outside = built.outsideTree();

    PackageCheck check(built.project(), QString(), bindingwidgets::makeWidget);
    // The spy is connected before the start, so that the signal cannot come before anyone listens.
    // wait() runs the event loop and gives up after 30 seconds, which turns a check that hangs
    // into a failure.
    QSignalSpy finished(&check, &PackageCheck::finished);
    check.start();
    QVERIFY(finished.wait(30000));
    const QString listed = QStringLiteral("%1 (screen \"s\"): ").arg(built.name());
    // A path that the rule takes gives no finding about the path or the file, and the missing
    // variable is the proof that the screen was really read.
    if (built.inside()) {
        QCOMPARE(check.screenFindings(), QStringList());
        QCOMPARE(check.pathFindings(), QStringList());
        QCOMPARE(check.bindingFindings(),
                 QStringList { listed + R"(widget "g" (class Gauge), property "varname": "plant.gone": the )"
                                        R"(database "plant" holds no variable "gone")" });
    } else {
        // The verdict "missing" has a text of the screen check's own; for the others the reason
        // comes from the table.
        const QString why = built.verdict() == QLatin1String("missing") ? QStringLiteral("the screen file is missing")
                                                                        : built.reason();
        // What a package would not carry is listed apart from what cannot
        // be read.
        static const QStringList notCarried { "outside", "dangling", "not-packed", "proc", "loop" };
        // The five verdicts in the list are expected among the path findings and the remaining
        // ones among the screen findings. The other list must be empty in both cases, so that one
        // screen is not reported twice.
        const bool byRule = notCarried.contains(built.verdict());
        const QStringList found = byRule ? check.pathFindings() : check.screenFindings();
        QCOMPARE((byRule ? check.screenFindings() : check.pathFindings()), QStringList());
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.at(0).startsWith(listed) && found.at(0).endsWith(why), qPrintable(found.at(0)));
        if (byRule)
            QVERIFY2(found.at(0).contains(QLatin1String("a package would not carry the screen file")),
                     qPrintable(found.at(0)));
        // The refused screen may well hold the missing variable. No binding finding means that its
        // content was not read.
        QCOMPARE(check.bindingFindings(), QStringList());
    }
    QCOMPARE(built.outsideTree(), outside);
}

// However many windows list a screen, and by whichever name, both checks
// read it once and name each window in their findings.
void TestBindingCheck::aScreenListedByManyWindowsIsReadOnce()
{
    QTemporaryDir project;
    const QStringList files = screen(widget("g", "Gauge", element("varname", "plant.gone")));
    // The screen is written without the window list that belongs to it, because the list of 300
    // windows below takes its place.
    writeProjectFiles(project, { files.at(1), file("rtdb.xml", QString::fromUtf8(projectDatabases)) });
    QString windows;
    // Even windows name the screen "main.xml" and odd ones "./main.xml". Both lead to one file, so
    // a check that compared the names as text would read it twice.
    for (int i = 0; i < 300; ++i)
        windows += QStringLiteral(R"(<window name="w%1" filename="%2"/>)")
                       .arg(i)
                       .arg(i % 2 ? QStringLiteral("./main.xml") : QStringLiteral("main.xml"));
    writeProjectFiles(project, { file("hmiwindow.xml", QStringLiteral("<hmiwindow>%1</hmiwindow>").arg(windows)) });

    // The counter is atomic because the hook may be called from another thread than the one that
    // waits here.
    std::atomic<int> reads { 0 };
    PackageCheck::setScreenReadHook([&](const std::atomic<bool> &) { ++reads; });
    PackageCheck check(project.path(), QString(), bindingwidgets::makeWidget);
    QSignalSpy finished(&check, &PackageCheck::finished);
    check.start();
    const bool ended = finished.wait(30000);
    // The hook is removed before the result of the wait is tested. It refers to the local counter,
    // and a failing QVERIFY returns at once; a hook left behind would then point to a variable
    // that no longer exists when a later test reads a screen.
    PackageCheck::setScreenReadHook({});
    QVERIFY(ended);
    QCOMPARE(reads.load(), 1);
    const QStringList findings = check.bindingFindings();
    // One reading still gives 300 findings, one for each window. They keep the order of the window
    // list, and each quotes the file name as that window wrote it: w0 is even and says "main.xml",
    // w299 is odd and says "./main.xml".
    QCOMPARE(findings.size(), 300);
    QCOMPARE(findings.at(0), QStringLiteral(R"(main.xml (screen "w0"): widget "g" (class Gauge), property "varname": )"
                                            R"("plant.gone": the database "plant" holds no variable "gone")"));
    QVERIFY(findings.at(299).startsWith(QStringLiteral(R"(./main.xml (screen "w299"): )")));
    QCOMPARE(check.screenFindings(), QStringList());
}

// The database editor and the check before a package read the system's
// databases from one path, that of the installation.
void TestBindingCheck::theDesignerAndTheCheckReadOneSystemFile()
{
    QTemporaryDir installation;
    writeFile(installation.filePath(QStringLiteral("conffile/rtdb.xml")),
              R"(<rtdbs><rtdb name="sysonly" sync="0"><data name="x" type="bit" length="1"/></rtdb></rtdbs>)");
    installation::setDirectory(installation.path());
    // The directory is a setting of the whole process. The guard puts it back on every way out,
    // including a failed check, so that the other tests do not see this temporary folder.
    const auto restore = qScopeGuard([] { installation::setDirectory(QString()); });
    QCOMPARE(installation::systemDatabaseFile(), installation.filePath(QStringLiteral("conffile/rtdb.xml")));

    // This is the designer's side: the shared instance is given no path and has to find the file
    // through the directory set above.
    QVERIFY(SystemDatabase::instance()->load());
    QVERIFY(SystemDatabase::instance()->findDatabase(QStringLiteral("sysonly")));

    QTemporaryDir project;
    // The project has no databases of its own, so "sysonly" can come from the system file alone.
    // "x" is held there and "y" is not, which makes one finding out of two widgets and shows that
    // the file was read and not merely missed.
    writeProjectFiles(project, screen(widget("g", "Gauge", element("varname", "sysonly.x"))
                                      + widget("h", "Gauge", element("varname", "sysonly.y"))));
    PackageCheck check(project.path(), installation::systemDatabaseFile(), bindingwidgets::makeWidget);
    QSignalSpy finished(&check, &PackageCheck::finished);
    check.start();
    QVERIFY(finished.wait(30000));
    QCOMPARE(check.bindingFindings(),
             QStringList { R"(main.xml (screen "main"): widget "h" (class Gauge), property "varname": "sysonly.y": )"
                           R"(the database "sysonly" holds no variable "y")" });
}

// The application object is made before the slots run, as the dialog and the widgets need one. The
// class with Q_OBJECT is defined in this source file and not in a header, so the code that moc
// generates for it has to be included behind it.
QTEST_MAIN(TestBindingCheck)
#include "tst_bindingcheck.moc"
