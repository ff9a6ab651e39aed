// The redundancy manager: its form against the confirmed settings, and
// "redundancy.xml" written and read back.

#include "managerfixture.h"
#include "redundancy.h"

#include <QtTest/QtTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>

namespace {

// Heads the files that saveProject() and createNewProject() write. The expected texts in the tests
// start after it.
const char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The order is a contract with storedValues() and the value lists of the tests: name i belongs to
// value i + 1, because value 0 is the type. So "synlineEdit" at 1 goes with value 2, the period.
// Moving a name here without the others would compare unrelated fields.
const char *const FieldNames[] = { "timeoutlineEdit", "synlineEdit", "clocklineEdit", "PrimarylineEdit",
                                   "slavelineEdit", "primary1lineEdit", "slave1lineEdit", "primary2lineEdit",
                                   "slave2lineEdit" };

// Widgets are looked up by a string, so a renamed widget shows up when the tests run and not when
// they are built.
QLineEdit *edit(QDialog &manager, const char *name)
{
    return field<QLineEdit>(&manager, name);
}

QComboBox *typeList(QDialog &manager)
{
    return field<QComboBox>(&manager, "typecomboBox");
}

// The ten values of the form: type position, then the nine fields.
QStringList formValues(Redundancy &manager)
{
    // A type that isn't in the list leaves the box without a selection, and its position then
    // reads "-1".
    QStringList values { QString::number(typeList(manager)->currentIndex()) };
    for (const char *name : FieldNames)
        values.append(edit(manager, name)->text());
    return values;
}

// Lists the confirmed settings in the order of formValues(), so both can be compared with the same
// expected list. The two differ while the form holds edits that Ok hasn't taken.
QStringList storedValues(const Redundancy &manager)
{
    const RedundancyItem &stored = manager.stored();
    return { QString::number(stored.type), stored.timeout, stored.period, stored.clockSyncCount,
             stored.masterPort, stored.slavePort, stored.link1MasterIp, stored.link1SlaveIp,
             stored.link2MasterIp, stored.link2SlaveIp };
}

// setText() doesn't go through a field's validator, so any text can be put in, unlike typing.
// Values missing at the end of the list become empty fields.
void fillForm(Redundancy &manager, const QStringList &values)
{
    typeList(manager)->setCurrentIndex(values.value(0).toInt());
    // The 9 is the length of FieldNames and has to change with it, or an added field would stay
    // unfilled.
    for (int i = 0; i < 9; ++i)
        edit(manager, FieldNames[i])->setText(values.value(i + 1));
}

// The settings of a new or closed manager. Type 0 means no redundancy, although the time-out,
// periods and ports have values.
const QStringList Defaults = { "0", "500", "500", "10", "9000", "9001", "", "", "", "" };

} // namespace

// Each test creates its ManagerFixture before the manager, so the fixture with its project and its
// list of shown messages is destroyed last.
class TestRedundancyManager : public QObject
{
    Q_OBJECT

private slots:
    void managerInterface();
    void writtenFile_data();
    void writtenFile();
    void readBack_data();
    void readBack();
    void fileErrors_data();
    void fileErrors();
    void okStoresCancelRestores();
    void closeStartsFromDefaults();
    void validatorsWhileTyping();
    void okRefusesInvalidPortsAndAddresses_data();
    void okRefusesInvalidPortsAndAddresses();
};

void TestRedundancyManager::managerInterface()
{
    ManagerFixture fixture;
    Redundancy manager;
    // The cast gives null unless the class declares the interface to Qt's meta-object system, so
    // inheriting from it isn't enough.
    QHmiProjectManager *interface = qobject_cast<QHmiProjectManager *>(&manager);
    QVERIFY(interface);
    QCOMPARE(interface->name(), QStringLiteral("redundancy_manager"));
    QCOMPARE(manager.windowTitle(), QStringLiteral("Redundant Configuration"));
    QCOMPARE(formValues(manager), Defaults);
    QCOMPARE(storedValues(manager), Defaults);

    // Has to be set up before show(), which returns only after the dialog is closed. The click
    // inside is what ends it.
    fixture.onNextDialog<Redundancy>([](Redundancy *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("okpushButton"))->click();
    });
    QCOMPARE(interface->show(0), int(QDialog::Accepted));
    // Ok marks the project as modified even though no value was changed.
    QVERIFY(fixture.modified());
}

void TestRedundancyManager::writtenFile_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("file");

    // The type alone decides: with 0 the time-out and ports of the defaults are not written.
    QTest::newRow("no redundancy: root alone") << Defaults << QString("<redundancy/>");
    // Shows where the values go: the period of "200" to <config>, the time-out of "300" to
    // <datalink>. With both addresses present, a link gets its own element.
    QTest::newRow("master, both links")
            << QStringList { "1", "300", "200", "5", "9100", "9101", "10.0.0.1", "10.0.0.2", "10.0.1.1", "10.0.1.2" }
            << QString("<redundancy>\n"
                       "    <config type=\"master\" period=\"200\" clock_sync_count=\"5\"/>\n"
                       "    <datalink type=\"tcp\" timeout=\"300\">\n"
                       "        <master enable=\"1\" port=\"9100\"/>\n"
                       "        <slave enable=\"1\" port=\"9101\"/>\n"
                       "        <link master_ip=\"10.0.0.1\" slave_ip=\"10.0.0.2\"/>\n"
                       "        <link master_ip=\"10.0.1.1\" slave_ip=\"10.0.1.2\"/>\n"
                       "    </datalink>\n"
                       "</redundancy>");
    // Link 1 lacks its slave address and link 2 its master address. A link needs both to be
    // written, so neither is.
    QTest::newRow("client, incomplete links left out")
            << QStringList { "3", "500", "500", "10", "9000", "9001", "10.0.0.1", "", "", "10.0.1.2" }
            << QString("<redundancy>\n"
                       "    <config type=\"client\" period=\"500\" clock_sync_count=\"10\"/>\n"
                       "    <datalink type=\"tcp\" timeout=\"500\">\n"
                       "        <master enable=\"1\" port=\"9000\"/>\n"
                       "        <slave enable=\"1\" port=\"9001\"/>\n"
                       "    </datalink>\n"
                       "</redundancy>");
}

void TestRedundancyManager::writtenFile()
{
    QFETCH(QStringList, values);
    QFETCH(QString, file);
    ManagerFixture fixture;
    Redundancy manager;
    fillForm(manager, values);
    // Saving takes its values from the confirmed settings, so the filled form has to be accepted
    // first. Without this the file would get default values.
    manager.okaccept();
    QCOMPARE(storedValues(manager), values);
    manager.saveProject(fixture.project);
    QCOMPARE(QString::fromUtf8(fixture.readFile("redundancy.xml")), QLatin1String(Declaration) + file);
    // Neither Ok nor saving may show a message for these rows.
    QVERIFY(fixture.gui->shown.isEmpty());

    // What was written reads back into a fresh manager.
    Redundancy reader;
    reader.loadProject(fixture.project);
    QVERIFY(fixture.gui->texts().isEmpty());
    // A file for type 0 holds nothing but the root, so there are no values to compare and the
    // reader has to keep its defaults.
    if (values.first() != QLatin1String("0")) {
        QStringList expected = values;
        // Only complete links are written, and they read back from link 1 on.
        if (values.value(6).isEmpty() || values.value(7).isEmpty()) {
            for (int i = 6; i < 10; ++i)
                expected[i] = QString();
        }
        QCOMPARE(formValues(reader), expected);
        QCOMPARE(storedValues(reader), expected);
    } else {
        QCOMPARE(formValues(reader), Defaults);
    }
}

void TestRedundancyManager::readBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("three links: first and last")
            << QByteArray("<redundancy><config type=\"slave\" period=\"7\"/><datalink timeout=\"8\">"
                          "<link master_ip=\"1.1.1.1\" slave_ip=\"1.1.1.2\"/>"
                          "<link master_ip=\"2.2.2.1\" slave_ip=\"2.2.2.2\"/>"
                          "<link master_ip=\"3.3.3.1\" slave_ip=\"3.3.3.2\"/></datalink></redundancy>")
            << QStringList { "2", "8", "7", "10", "9000", "9001", "1.1.1.1", "1.1.1.2", "3.3.3.1", "3.3.3.2" };
    // Reading doesn't judge values as Ok does. The unknown type becomes -1, and the port "abc" is
    // kept as text in both the form and the confirmed settings.
    QTest::newRow("unknown type and unchecked port")
            << QByteArray("<redundancy><config type=\"Meister\"/><datalink><master port=\"abc\"/></datalink>"
                          "</redundancy>")
            << QStringList { "-1", "500", "500", "10", "abc", "9001", "", "", "", "" };
    // Names count only at their proper place. The "master" inside <extra> is passed over, which
    // leaves type 0, and the slave port is 2 and not the 1 inside <other>.
    QTest::newRow("other elements skipped with their content")
            << QByteArray("<redundancy><extra><config type=\"master\"/></extra>"
                          "<datalink><other><slave port=\"1\"/></other><slave port=\"2\"/></datalink>"
                          "</redundancy>")
            << QStringList { "0", "500", "500", "10", "9000", "2", "", "", "", "" };
}

void TestRedundancyManager::readBack()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, values);
    ManagerFixture fixture;
    QVERIFY(fixture.writeFile("redundancy.xml", file));
    Redundancy manager;
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(), QStringList());
    QCOMPARE(formValues(manager), values);
    QCOMPARE(storedValues(manager), values);
    // Loading fills the form and the confirmed settings, but that isn't an edit and mustn't mark
    // the project as modified.
    QVERIFY(!fixture.modified());
}

void TestRedundancyManager::fileErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("values");

    // "%1" for the file's name.
    QTest::newRow("wrong root") << QByteArray("<settings/>")
                                << QString("Failed to parse file %1 at line 1, column 11: Not a valid redundancy file")
                                << Defaults;
    // Values are taken as the elements are read, so type 1, period 42 and time-out 9 are in place
    // when the text breaks off. The message is given only up to the column, as the rest isn't
    // compared.
    QTest::newRow("malformed, values before the fault stay")
            << QByteArray("<redundancy><config type=\"master\" period=\"42\"/><datalink timeout=\"9\"><master")
            << QString("Failed to parse file %1 at line 1, column ")
            << QStringList { "1", "9", "42", "10", "9000", "9001", "", "", "", "" };
    // The attributes of <config> are taken before its content is looked at, so the type is already
    // 2 when the child is refused.
    QTest::newRow("child inside config") << QByteArray("<redundancy><config type=\"slave\"><x/></config></redundancy>")
                                         << QString("Failed to parse file %1 at line 1, column ")
                                         << QStringList { "2", "500", "500", "10", "9000", "9001", "", "", "", "" };
}

// Runs one manager through a bad file, a missing file and an unwritable one. The values from the
// first step have to survive the second.
void TestRedundancyManager::fileErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(QStringList, values);
    ManagerFixture fixture;
    QVERIFY(fixture.writeFile("redundancy.xml", file));
    Redundancy manager;
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Error:"));
    // Compares just the start, because some rows leave out the column and the parser's own text
    // after it.
    QVERIFY2(fixture.gui->shown.first().text.startsWith(message.arg(fixture.filePath("redundancy.xml"))),
             qPrintable(fixture.gui->shown.first().text));
    QCOMPARE(formValues(manager), values);
    QCOMPARE(storedValues(manager), values);

    // A missing file names itself; nothing changes.
    QVERIFY(QFile::remove(fixture.filePath("redundancy.xml")));
    // Shown messages add up over the test, so the list is emptied before a step that counts or
    // compares them.
    fixture.gui->shown.clear();
    manager.loadProject(fixture.project);
    QCOMPARE(fixture.gui->texts(),
             QStringList { fixture.filePath("redundancy.xml") + " can't read file: No such file or directory" });
    QCOMPARE(storedValues(manager), values);

    // A file that cannot be written is reported and left as it was.
    fixture.gui->shown.clear();
    // A directory with the file's name makes opening it for writing fail whatever rights the test
    // runs with, which changed file permissions would not ensure.
    QVERIFY(QDir(fixture.dir.path()).mkdir(QStringLiteral("redundancy.xml")));
    manager.saveProject(fixture.project);
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Error:"));
    QVERIFY(fixture.gui->shown.first().text.contains(fixture.filePath("redundancy.xml")));
}

void TestRedundancyManager::okStoresCancelRestores()
{
    ManagerFixture fixture;
    Redundancy manager;
    const QStringList confirmed = { "1", "1", "2", "3", "4", "5", "1.2.3.4", "1.2.3.5", "", "" };
    fillForm(manager, confirmed);
    manager.okaccept();
    QCOMPARE(manager.result(), int(QDialog::Accepted));
    QVERIFY(fixture.modified());
    QCOMPARE(storedValues(manager), confirmed);

    // Ok has just set the mark. Clearing it lets the check after reset() show that cancelling
    // doesn't set it again.
    fixture.project->setModified(false);
    fillForm(manager, { "2", "9", "9", "9", "9", "9", "", "", "9.9.9.9", "" });
    // reset() is the cancel path: it puts the confirmed values back into the form and closes the
    // dialog as rejected.
    manager.reset();
    QCOMPARE(manager.result(), int(QDialog::Rejected));
    QCOMPARE(formValues(manager), confirmed);
    QVERIFY(!fixture.modified());

    // The file is written from the confirmed values, the role from the form.
    edit(manager, "timeoutlineEdit")->setText(QStringLiteral("777"));
    typeList(manager)->setCurrentIndex(2);
    // Saved without Ok. The type is now 2 in the form and 1 in the confirmed settings, and "slave"
    // is written. The time-out is 777 in the form and 1 as confirmed, and "1" is written.
    manager.saveProject(fixture.project);
    const QByteArray written = fixture.readFile("redundancy.xml");
    QVERIFY2(written.contains("<config type=\"slave\" period=\"2\""), written.constData());
    QVERIFY2(written.contains("timeout=\"1\""), written.constData());
}

void TestRedundancyManager::closeStartsFromDefaults()
{
    ManagerFixture fixture;
    Redundancy manager;
    fillForm(manager, { "1", "1", "2", "3", "4", "5", "1.2.3.4", "1.2.3.5", "", "" });
    manager.okaccept();
    // Has to reset both sides, the form and the confirmed settings, because saving draws on both.
    manager.closeProject(fixture.project);
    QCOMPARE(formValues(manager), Defaults);
    // The next project writes no settings of the one before.
    QCOMPARE(storedValues(manager), Defaults);
    // Creating a project writes its file at once. Had the type stayed at 1, a <config> element
    // would appear here.
    manager.createNewProject(fixture.project);
    QCOMPARE(fixture.readFile("redundancy.xml"), QByteArray(Declaration) + "<redundancy/>");
}

void TestRedundancyManager::validatorsWhileTyping()
{
    ManagerFixture fixture;
    Redundancy manager;
    // Every number keeps what is typed, every key, an address its digits
    // and dots; Ok judges them.
    QCOMPARE(typed(edit(manager, "timeoutlineEdit"), QStringLiteral("0500")), QStringLiteral("0500"));
    QCOMPARE(typed(edit(manager, "synlineEdit"), QStringLiteral("5x0")), QStringLiteral("5x0"));
    QCOMPARE(typed(edit(manager, "clocklineEdit"), QStringLiteral("-10")), QStringLiteral("-10"));
    QCOMPARE(typed(edit(manager, "PrimarylineEdit"), QStringLiteral("0123")), QStringLiteral("0123"));
    // Even a number beyond the port range can be typed in full. Refusing it is left to okaccept().
    QCOMPARE(typed(edit(manager, "slavelineEdit"), QStringLiteral("99999")), QStringLiteral("99999"));
    QCOMPARE(typed(edit(manager, "primary1lineEdit"), QStringLiteral("192.168.010.1")), QStringLiteral("192.168.010.1"));
    // The parts of an address aren't limited while typing either, so 300 stays.
    QCOMPARE(typed(edit(manager, "slave1lineEdit"), QStringLiteral("300.1.1.1")), QStringLiteral("300.1.1.1"));
    QCOMPARE(typed(edit(manager, "primary2lineEdit"), QStringLiteral("10.0")), QStringLiteral("10.0"));
    // The one case here where a key is dropped: the letter is ignored and the typing goes on, so
    // "1a.2" becomes "1.2".
    QCOMPARE(typed(edit(manager, "slave2lineEdit"), QStringLiteral("1a.2")), QStringLiteral("1.2"));
}

void TestRedundancyManager::okRefusesInvalidPortsAndAddresses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: Ok takes it

    // A port is judged as text and not just by its number: 0123 would be in range as 123, but the
    // leading 0 is refused.
    QTest::newRow("port with a leading 0") << "PrimarylineEdit" << "0123"
                                           << "Primary port 0123 is invalid (a number from 1 to 65535), Please setting!";
    QTest::newRow("port beyond 65535") << "slavelineEdit" << "99999"
                                       << "Slave port 99999 is invalid (a number from 1 to 65535), Please setting!";
    QTest::newRow("port 0") << "slavelineEdit" << "0"
                            << "Slave port 0 is invalid (a number from 1 to 65535), Please setting!";
    QTest::newRow("port typed as abc") << "PrimarylineEdit" << "abc"
                                       << "Primary port abc is invalid (a number from 1 to 65535), Please setting!";
    QTest::newRow("negative port") << "slavelineEdit" << "-9001"
                                   << "Slave port -9001 is invalid (a number from 1 to 65535), Please setting!";
    // The common end of the messages for the three number fields. The name of the field and the
    // refused text go before it, as in "Link timeout -500 is invalid".
    const QString whole = QStringLiteral(" is invalid (a whole number from 1 up, without a leading 0), Please setting!");
    QTest::newRow("link time-out") << "timeoutlineEdit" << "1500" << "";
    QTest::newRow("negative link time-out") << "timeoutlineEdit" << "-500" << "Link timeout -500" + whole;
    QTest::newRow("link time-out with a leading 0") << "timeoutlineEdit" << "0500" << "Link timeout 0500" + whole;
    QTest::newRow("period with a letter") << "synlineEdit" << "5x0" << "Synchronized period 5x0" + whole;
    QTest::newRow("period with a point") << "synlineEdit" << "2.5" << "Synchronized period 2.5" + whole;
    QTest::newRow("clock sync 0") << "clocklineEdit" << "0" << "Clock sync period 0" + whole;
    QTest::newRow("negative clock sync") << "clocklineEdit" << "-10" << "Clock sync period -10" + whole;
    // An empty number is accepted, while an empty port, in the next row, is refused with a message
    // of its own.
    QTest::newRow("empty clock sync") << "clocklineEdit" << "" << "";
    QTest::newRow("empty port") << "PrimarylineEdit" << "" << "Primary port can not be empty, Please setting!";
    // The limit itself is still valid.
    QTest::newRow("highest port") << "slavelineEdit" << "65535" << "";
    QTest::newRow("part beyond 255") << "slave1lineEdit" << "300.1.1.1"
                                     << "Link 1 slave IP address 300.1.1.1 is invalid (four numbers from 0 to 255), "
                                        "Please setting!";
    QTest::newRow("three parts") << "primary2lineEdit" << "10.0.1"
                                 << "Link 2 primary IP address 10.0.1 is invalid (four numbers from 0 to 255), "
                                    "Please setting!";
    // Unlike in a port, leading zeros are accepted in an address, which is stored as it was typed.
    QTest::newRow("leading zeros") << "primary1lineEdit" << "192.168.010.1" << "";
    // An empty address is no mistake: it makes the link incomplete, and saving then leaves the
    // link out.
    QTest::newRow("empty address: link left out") << "slave2lineEdit" << "" << "";
}

void TestRedundancyManager::okRefusesInvalidPortsAndAddresses()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ManagerFixture fixture;
    Redundancy manager;
    // All ten values are set, valid and different from the accepted texts of the rows, so finding
    // such a text in the confirmed settings later proves that the second Ok stored it. This holds
    // for the empty text too.
    const QStringList confirmed = { "1", "300", "200", "5", "9100", "9101", "10.0.0.1", "10.0.0.2", "10.0.1.1", "10.0.1.2" };
    fillForm(manager, confirmed);
    manager.okaccept();
    fixture.project->setModified(false);

    QLineEdit *field = edit(manager, qPrintable(name));
    // Makes sure the text arrived in the field as given, so that the result below is Ok's verdict
    // and not the effect of a key dropped while typing.
    QCOMPARE(typed(field, text), text);
    manager.okaccept();
    if (message.isEmpty()) {
        QCOMPARE(fixture.gui->texts(), QStringList());
        QCOMPARE(manager.result(), int(QDialog::Accepted));
        QVERIFY(fixture.modified());
        QVERIFY(storedValues(manager).contains(text));
        return;
    }
    // Refused as typed: the dialog stays open with the field unchanged,
    // nothing is confirmed and the project is not marked modified.
    QCOMPARE(fixture.gui->texts(), QStringList { message });
    QCOMPARE(fixture.gui->shown.first().title, QStringLiteral("Error"));
    QCOMPARE(field->text(), text);
    // One bad field holds back the whole form: the settings from the first Ok are unchanged.
    QCOMPARE(storedValues(manager), confirmed);
    QVERIFY(!fixture.modified());
    manager.saveProject(fixture.project);
    // The quotes around the text make it match a whole attribute value. Without them the refused
    // port "0" would be found inside "200" or "9100".
    QVERIFY(!fixture.readFile("redundancy.xml").contains("=\"" + text.toUtf8() + '"'));
}

// The manager is a widget, so the main function made here has to create a QApplication, which the
// macro does when the test is built with Qt Widgets.
QTEST_MAIN(TestRedundancyManager)
#include "tst_redundancymanager.moc"
