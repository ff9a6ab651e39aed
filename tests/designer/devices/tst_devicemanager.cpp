// The device manager's window and dialogs, driven headless: modal runs and
// message boxes are answered through the fixture.

#include "autogroupdialog.h"
#include "deviceconfigcom.h"
#include "devicedatatable.h"
#include "devicedialog.h"
#include "devicedriver.h"
#include "devicefixture.h"
#include "deviceinformation.h"
#include "devicemodel.h"
#include "devicesupport.h"
#include "devicetestsupport.h"
#include "devicetree.h"
#include "devicetreeitems.h"
#include "installationfixture.h"
#include "ioinformation.h"
#include "newdevicedatas.h"
#include "systemdeviceinfo.h"
#include "ui_deviceconfigdialog.h"
#include "ui_deviceinfordialog.h"
#include "ui_ioinformation.h"
#include "ui_newdivicedatas.h"

#include <QtCore/QPointer>
#include <QtTest/QtTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

using namespace devicetest;

namespace {

// The project most cases start from; its names overlap in ways the cases rely on. Both links have
// a device "D1", so a lookup has to go through the link. "db.a" is bound in D1 and in D2 of L1, so
// the search order decides which one is found. "db.b" is disabled and has a status variable, which
// shows whether an update keeps them. No module is installed for the driver "plain", and D1 of L2
// has no data. Attributes left out here take their defaults on loading.
const char kProjectDevices[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<devices>
    <link name="L1" driver="serial" baudrate="19200">
        <device name="D1" address="01" driver="mewtocol">
            <data type="DT" address="100" dataname="db.a" group="0" mode="read" enable="1"/>
            <data type="DT" address="101" dataname="db.b" status_var="db.s" group="0" mode="write" enable="0"/>
        </device>
        <device name="D2" address="02" driver="plain">
            <data type="W" address="1" dataname="db.a" group="4" mode="hmiwrite" enable="1"/>
        </device>
    </link>
    <link name="L2" driver="tcpclient" server_ip="10.0.0.1" server_port="5020">
        <device name="D1" address="03" driver="vorda"/>
    </link>
</devices>)";

QStringList comboTexts(const QComboBox *box)
{
    QStringList texts;
    for (int row = 0; row < box->count(); ++row)
        texts.append(box->itemText(row));
    return texts;
}

// type|address|group|data name|status|mode|enable of each data item.
QStringList dataTexts(const DeviceObject *device)
{
    QStringList rows;
    // The rows keep the order of the device's child objects, so comparing two lists also compares
    // the order of the items. The mode appears as its display text, not as the word in the file:
    // "hmiwrite" comes out as "Single Write". The address stands before the group here, whereas a
    // binding text has the group first.
    for (const DeviceData *data : managersupport::childrenOfClass<DeviceData>(device))
        rows.append(QStringList{ data->type, data->address, data->group, data->dataName, data->statusVar,
                                 data->mode.displayText(), data->enable ? "enable" : "disable" }
                            .join(QLatin1Char('|')));
    return rows;
}

// Presses a button found by its object name and does nothing when there is none. The callers then
// look at result(): QDialog::Rejected is 0, which is also the value of a dialog that has not been
// closed yet, so "Rejected" after a click on OK means that the dialog refused and stayed open.
void click(QObject *dialog, const char *button)
{
    if (QPushButton *push = field<QPushButton>(dialog, button))
        push->click();
}

} // namespace

// Qt Test runs the slots in the order of their declaration and calls a slot once for each row of
// its "_data" partner. Cases that need a project make their own fixture and window, so changes to
// one project do not reach the next case. The fixture is declared before the window and is
// therefore destroyed after it, so the project and the message hook outlive the window that uses
// them.
class TestDeviceManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingCatalogueIsNamed();

    void projectOperations();
    void failedLoadKeepsNoModel_data();
    void failedLoadKeepsNoModel();
    void failedSaveIsShown();
    void bindingOperations();
    void groupingOneDevice();

    void linkForm();
    void deviceForm();
    void linkDialogKinds_data();
    void linkDialogKinds();
    void linkDialogChecks_data();
    void linkDialogChecks();
    void fieldsFilterWhatIsTyped_data();
    void fieldsFilterWhatIsTyped();
    void typedNumbersAtOk_data();
    void typedNumbersAtOk();
    void deviceDialogCascade();
    void deviceDialogChecks();
    void driverDefaults_data();
    void driverDefaults();

    void treeMenus();
    void addsAndChangesLinksAndDevices();
    void deletesWithConfirmation();

    void tableFollowsTheTree();
    void tableMenuAndRows();
    void batchRows();
    void batchDialogChecks_data();
    void batchDialogChecks();
    void autoGroupCommand();
    void autoGroupDialogChecks();
    void picksVariables();
    void closingStoresTheRows();
    void foreignRowsDoNotHoldTheUser();
    void bindingsAreChecked_data();
    void bindingsAreChecked();
    void linkDecidesTheOfferedAreas_data();
    void linkDecidesTheOfferedAreas();

    void bindingDialog();
    void bindingDialogChoices();

private:
    // A window with the test project's devices loaded.
    void loadProject(DeviceFixture &fixture, DeviceDialog &window, const QByteArray &devices = kProjectDevices);
    QTreeWidgetItem *item(DeviceDialog &window, int link, int device = -1);

    // Whose modules hold the drivers.
    TestInstallation m_installation;
};

// Runs before the other slots. The modules have to be in place before anything asks for a driver,
// since the list of the process is scanned once and a module copied later goes unnoticed. With
// mewtocol and vorda installed, "plain" remains the driver without a module that several cases
// need.
void TestDeviceManager::initTestCase()
{
    devicesupport::initResources();
    const QString modules = m_installation.filePath(QStringLiteral("modules"));
    QVERIFY(copyInto(builtDriver(QStringLiteral("drv_mewtocol")), modules, QStringLiteral("drv_mewtocol.so")));
    QVERIFY(copyInto(builtDriver(QStringLiteral("vorda")), modules, QStringLiteral("vorda.so")));
}

// The manager on an installation without its driver catalogue says so on
// the warning output, naming where the catalogue was looked for.
void TestDeviceManager::missingCatalogueIsNamed()
{
    const QString catalogue = m_installation.filePath(QStringLiteral("config/iodevdrv.xml"));
    QVERIFY(!QFileInfo::exists(catalogue));
    const QString warning = QStringLiteral("Cannot find iodevdrv.xml\nCan't open file: %1: No such file or directory");
    // The expected warning has to be announced before the fixture and the window are made, as it
    // may come out while they are being set up. Qt Test also fails the case when an announced
    // message does not arrive, so this line is the actual check of the text. The end of the text
    // is the system's wording for a file that does not exist.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning.arg(catalogue)));
    DeviceFixture fixture;
    DeviceDialog window;
    QVERIFY(!SystemDeviceInfo::instance()->findLink(QStringLiteral("serial")));
}

// Writes the given devices as the project's device.xml and has the window load it. The window is
// adopted first, so the fixture knows it as the manager before any project data arrive. A failing
// QVERIFY in here returns from this helper and not from the slot that called it; the slot then
// runs on with the failure already recorded.
void TestDeviceManager::loadProject(DeviceFixture &fixture, DeviceDialog &window, const QByteArray &devices)
{
    fixture.adopt(&window);
    QVERIFY(fixture.writeFile(QStringLiteral("device.xml"), devices));
    window.loadProject(fixture.project);
    QVERIFY(window.root());
    // Items inside a collapsed branch have no visible rectangle, and treeMenus() needs one to aim
    // its context menu at.
    window.deviceTree()->expandAll();
    // Starts each case from an unmodified project, so that a later modified() speaks of what the
    // case itself did.
    fixture.project->setModified(false);
}

// Finds a tree item by zero-based positions below the single top item; without a device position
// the link's own item is returned. For example, (0, 1) is D2 of L1 and (1) is L2. A missing top
// item or link gives null instead of a call through a null pointer. Positions follow the current
// tree, so after a deletion the same numbers name other items.
QTreeWidgetItem *TestDeviceManager::item(DeviceDialog &window, int link, int device)
{
    QTreeWidgetItem *top = window.deviceTree()->topLevelItem(0);
    QTreeWidgetItem *linkItem = top ? top->child(link) : nullptr;
    return device < 0 || !linkItem ? linkItem : linkItem->child(device);
}

// Takes one window through load, save, close, new project and load again, and checks the model and
// the tree together after the steps. The model object is owned by the window: it exists from a
// load or a new project until the close or the next replacement.
void TestDeviceManager::projectOperations()
{
    DeviceFixture fixture;
    DeviceDialog window;
    QCOMPARE(window.name(), QStringLiteral("equipment_manager"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Device Manager"));
    QVERIFY(!window.root());
    QCOMPARE(window.deviceTree()->topLevelItemCount(), 0);

    loadProject(fixture, window);
    DeviceTree *tree = window.deviceTree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Device Manager"));
    QCOMPARE(item(window, 0)->text(0), QStringLiteral("L1"));
    QCOMPARE(item(window, 0, 1)->text(0), QStringLiteral("D2"));
    QCOMPARE(item(window, 1, 0)->text(0), QStringLiteral("D1"));
    QCOMPARE(window.linkNames(), (QStringList{ "L1", "L2" }));
    QCOMPARE(window.deviceNames(QStringLiteral("L1")), (QStringList{ "D1", "D2" }));
    // Link names are matched with their letter case, and an unknown name gives an empty list, not
    // an error. The data types come from the catalogue entry of the device's driver under its
    // link, so D1 of L2 has none here although a module for its driver is installed.
    QVERIFY(window.deviceNames(QStringLiteral("l1")).isEmpty());
    QCOMPARE(window.dataTypeNames(QStringLiteral("L1"), QStringLiteral("D1")), (QStringList{ "DT", "DT_LONG", "R" }));
    QVERIFY(window.dataTypeNames(QStringLiteral("L2"), QStringLiteral("D1")).isEmpty());
    QVERIFY(window.dataTypeNames(QStringLiteral("L1"), QStringLiteral("D9")).isEmpty());

    // Items refer to their objects.
    auto *linkItem = static_cast<AbstractDeviceTreeItem *>(item(window, 0));
    auto *deviceItem = static_cast<AbstractDeviceTreeItem *>(item(window, 0, 1));
    auto *top = static_cast<AbstractDeviceTreeItem *>(tree->topLevelItem(0));
    QCOMPARE(top->itemKind(), 0);
    // The top item stands for no model object and belongs to no link. linkItem() answers with the
    // item itself for a link and with the parent for a device, so a command can find its link from
    // either kind of item.
    QVERIFY(!top->modelObject() && !top->linkItem());
    QCOMPARE(linkItem->itemKind(), 1);
    QCOMPARE(linkItem->linkItem(), linkItem);
    QCOMPARE(linkItem->modelObject(), window.root()->links().at(0));
    QCOMPARE(deviceItem->itemKind(), 2);
    QCOMPARE(deviceItem->linkItem(), linkItem);
    QCOMPARE(deviceItem->modelObject(), window.root()->links().at(0)->devices().at(1));

    // Saving writes what was read; nothing marks the project modified.
    QVERIFY(QFile::remove(fixture.filePath(QStringLiteral("device.xml"))));
    window.saveProject(fixture.project);
    // A separate object reads the file back. As device.xml was removed before the save, whatever
    // is found here must have been written by the window and cannot be left over from the setup.
    DeviceSerialize reread;
    QVERIFY(reread.load(fixture.filePath(QStringLiteral("device.xml"))));
    QCOMPARE(reread.links().size(), 2);
    QCOMPARE(dataTexts(reread.links().at(0)->devices().at(0)), dataTexts(window.root()->links().at(0)->devices().at(0)));

    // A QPointer turns null when its object is destroyed, so the check after the close proves that
    // the model was deleted and not just let go.
    QPointer<DeviceSerialize> root = window.root();
    window.closeProject(fixture.project);
    QVERIFY(!root && !window.root());
    QCOMPARE(tree->topLevelItemCount(), 0);
    QVERIFY(window.linkNames().isEmpty());

    window.createNewProject(fixture.project);
    QVERIFY(window.root() && window.root()->links().isEmpty());
    QCOMPARE(tree->topLevelItemCount(), 1);
    // A model replaced without a close takes its items with it.
    window.loadProject(fixture.project);
    // Without the clean-up the top item of the empty project would still be there and the count
    // would be 2.
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(window.linkNames(), (QStringList{ "L1", "L2" }));
    QVERIFY(!fixture.modified());
    QVERIFY(fixture.gui->shown.isEmpty());
}

void TestDeviceManager::failedLoadKeepsNoModel_data()
{
    // The second column holds the beginning of the message, as the exact column number and the
    // parser's own wording after it are left out of the comparison.
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("start");

    // "%1" for the file's name.
    QTest::newRow("malformed") << true << "An error has occurred while reading the xml file %1 at line 4, column";
    QTest::newRow("missing") << false << "Can't open file: %1: No such file or directory";
}

void TestDeviceManager::failedLoadKeepsNoModel()
{
    QFETCH(bool, present);
    QFETCH(QString, start);

    DeviceFixture fixture;
    DeviceDialog window;
    fixture.adopt(&window);
    const QByteArray broken = "<devices>\n<link name=\"L\" driver=\"none\">\n<device name=\"D\"/>\n<bad/></link></devices>";
    if (present)
        QVERIFY(fixture.writeFile(QStringLiteral("device.xml"), broken));
    window.loadProject(fixture.project);
    QVERIFY(!window.root());
    QCOMPARE(window.deviceTree()->topLevelItemCount(), 0);
    QCOMPARE(fixture.gui->shown.size(), 1);
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
    QVERIFY2(fixture.gui->shown.at(0).text.startsWith(start.arg(fixture.filePath(QStringLiteral("device.xml")))),
             qPrintable(fixture.gui->shown.at(0).text));

    // Without a model nothing is written, found or bound.
    window.saveProject(fixture.project);
    // A save without a model must not touch the file: the malformed text stays byte for byte, and
    // where there was no file none is created. readFile() reports an absent file as "<missing>".
    // Otherwise a project that failed to load would lose its devices at the next save.
    QCOMPARE(fixture.readFile(QStringLiteral("device.xml")), present ? broken : QByteArray("<missing>"));
    QVERIFY(window.linkNames().isEmpty());
    QVERIFY(window.findDataBinding(QStringLiteral("db.a")).text().isEmpty());
    // These commands get well-formed arguments, so the missing model is the one reason for them to
    // do nothing. The message count at the end is still 1, the load error, which shows that they
    // return quietly.
    window.addDeviceData(QStringLiteral("L"), QStringLiteral("D"), QStringLiteral("db.a"), DeviceBinding::parse(QStringLiteral("L;D;DT;0;1;Cycle Read")));
    window.autoGroupDeviceData(QStringLiteral("L"), QStringLiteral("D"));
    QCOMPARE(window.show(0), 0);
    QCOMPARE(fixture.gui->shown.size(), 1);
}

void TestDeviceManager::failedSaveIsShown()
{
    DeviceFixture fixture;
    DeviceDialog window;
    fixture.adopt(&window);
    // The new project gives the window a model; without one saveProject() would write nothing and
    // no message could appear. The path is then changed to a folder that does not exist, so
    // opening the file for writing fails.
    window.createNewProject(fixture.project);
    fixture.project->setProjectPath(fixture.filePath(QStringLiteral("gone")));
    window.saveProject(fixture.project);
    QCOMPARE(fixture.gui->texts(),
             QStringList{ QStringLiteral("Can't write file: %1: No such file or directory")
                                  .arg(fixture.filePath(QStringLiteral("gone/device.xml"))) });
}

void TestDeviceManager::bindingOperations()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    const QString l1 = QStringLiteral("L1"), d1 = QStringLiteral("D1"), d2 = QStringLiteral("D2");
    DeviceObject *device1 = window.root()->links().at(0)->devices().at(0);
    DeviceObject *device2 = window.root()->links().at(0)->devices().at(1);

    // The earlier device wins; the access mode travels as display text.
    QCOMPARE(window.findDataBinding(QStringLiteral("db.a")).text(), QStringLiteral("L1;D1;DT;0;100;Cycle Read"));
    QCOMPARE(window.findDataBinding(QStringLiteral("db.b")).text(), QStringLiteral("L1;D1;DT;0;101;Cycle Write"));
    QVERIFY(window.findDataBinding(QStringLiteral("db.z")).text().isEmpty());

    // A binding text is link;device;type;group;address;mode. Fields missing at the end stay empty
    // and the mode becomes "Cycle Read", as for db.n. The link and device passed as arguments
    // decide where the item goes, not those in the text: "x;y" for db.m still lands in D2, with
    // group 7 and address 12. A mode in another letter case is not recognised, so "single write"
    // for db.q also ends as "Cycle Read". An unknown link, here L9, adds nothing.
    window.addDeviceData(l1, d2, QStringLiteral("db.n"), DeviceBinding::parse(QStringLiteral("L1;D2;W")));
    window.addDeviceData(l1, d2, QStringLiteral("db.m"), DeviceBinding::parse(QStringLiteral("x;y;W;7;12;Single Write")));
    window.addDeviceData(l1, d2, QStringLiteral("db.q"), DeviceBinding::parse(QStringLiteral("L1;D2;W;1;2;single write")));
    window.addDeviceData(QStringLiteral("L9"), d2, QStringLiteral("db.z"), DeviceBinding::parse(QStringLiteral("L9;D2;W;1;2;Cycle Read")));
    QCOMPARE(dataTexts(device2), (QStringList{ "W|1|4|db.a||Single Write|enable", "W|||db.n||Cycle Read|enable",
                                              "W|12|7|db.m||Single Write|enable", "W|2|1|db.q||Cycle Read|enable" }));

    // An update keeps the data name, status variable and enable state.
    window.updateDeviceData(l1, d1, QStringLiteral("db.b"), DeviceBinding::parse(QStringLiteral("L1;D1;DT_LONG;3;200;Cycle Read and Single Write")));
    // The new binding has no place for the status variable or the enable state, so these must come
    // from the existing item: "db.s" and "disable" survive while type, address, group and mode
    // change.
    QCOMPARE(dataTexts(device1).at(1), QStringLiteral("DT_LONG|200|3|db.b|db.s|Cycle Read and Single Write|disable"));

    // Removal takes the first item of that name only.
    window.addDeviceData(l1, d1, QStringLiteral("db.a"), DeviceBinding::parse(QStringLiteral("L1;D1;DT;0;300;Cycle Read")));
    // The added db.a goes to the end, behind db.b. Removing by name takes the one at address 100,
    // so db.b moves up to the first place and the item at address 300 remains.
    window.removeDeviceData(l1, d1, QStringLiteral("db.a"));
    QCOMPARE(dataTexts(device1), (QStringList{ "DT_LONG|200|3|db.b|db.s|Cycle Read and Single Write|disable",
                                              "DT|300|0|db.a||Cycle Read|enable" }));
    // A variable or device that cannot be found makes both calls do nothing, without a message.
    window.removeDeviceData(l1, d1, QStringLiteral("db.z"));
    window.updateDeviceData(l1, QStringLiteral("D9"), QStringLiteral("db.b"), DeviceBinding::parse(QStringLiteral(";;R;0;1;Cycle Read")));
    QCOMPARE(dataTexts(device1).size(), 2);
    // Adding, updating and removing leave the modified flag alone; autoGroupDeviceData() sets it,
    // as the next case shows.
    QVERIFY(!fixture.modified());
}

void TestDeviceManager::groupingOneDevice()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    const QString l1 = QStringLiteral("L1");
    DeviceObject *device1 = window.root()->links().at(0)->devices().at(0);
    window.addDeviceData(l1, QStringLiteral("D1"), QStringLiteral("db.c"), DeviceBinding::parse(QStringLiteral("L1;D1;DT;9;130;Cycle Read")));
    // Watches the first item so that the check after the grouping can tell replaced objects from
    // changed ones. Code that holds a DeviceData pointer across a grouping would be left with a
    // destroyed object.
    const QPointer<DeviceData> old = managersupport::childrenOfClass<DeviceData>(device1).at(0);

    window.autoGroupDeviceData(l1, QStringLiteral("D1"));
    // The disabled item keeps its group; the items are new objects.
    QCOMPARE(dataTexts(device1), (QStringList{ "DT|100|0|db.a||Cycle Read|enable", "DT|101|0|db.b|db.s|Cycle Write|disable",
                                              "DT|130|1|db.c||Cycle Read|enable" }));
    QVERIFY(!old);
    // Address 130 lies 30 past address 100 and gets a group of its own, so its 9 becomes 1. That
    // is a change to the stored data, hence the modified flag, and success brings no message.
    QVERIFY(fixture.modified());
    QVERIFY(fixture.gui->shown.isEmpty());

    // A driver that is not loaded cannot group.
    fixture.project->setModified(false);
    DeviceObject *device2 = window.root()->links().at(0)->devices().at(1);
    // A copy of the texts, taken before the call, because a refused grouping must leave the items
    // exactly as they were.
    const QStringList before = dataTexts(device2);
    window.autoGroupDeviceData(l1, QStringLiteral("D2"));
    QCOMPARE(fixture.gui->texts(), QStringList{ "The datas no need group in this device!" });
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
    QCOMPARE(dataTexts(device2), before);
    QVERIFY(!fixture.modified());
}

// Looks at the bare form without DeviceConfigCom around it, so these are the values the form
// itself brings: four pages with the second one in front and no window title. The dialog class
// later takes pages away, selects the first one and sets the title by kind, which
// linkDialogKinds() checks.
void TestDeviceManager::linkForm()
{
    QDialog host;
    Ui::Deviceconfigdialog form;
    form.setupUi(&host);
    QCOMPARE(form.devicetabWidget->count(), 4);
    QCOMPARE(form.devicetabWidget->currentIndex(), 1);
    QCOMPARE(form.devicetabWidget->tabText(1), QStringLiteral("COM Information"));
    QCOMPARE(form.baudcomboBox->currentText(), QStringLiteral("9600"));
    QCOMPARE(form.datacomboBox->currentText(), QStringLiteral("8"));
    QCOMPARE(form.stopcomboBox->currentText(), QStringLiteral("1"));
    QCOMPARE(form.checksumcomboBox->currentText(), QStringLiteral("NONE"));
    QCOMPARE(form.devicecomboBox->currentText(), QStringLiteral("COM1"));
    QCOMPARE(comboTexts(form.reduncomboBox), (QStringList{ "master", "slave" }));
    // The rows of the box must match the list of baud rates in content and order, because a rate
    // is chosen by its row number: row 10 is 115200 in addsAndChangesLinksAndDevices().
    QCOMPARE(comboTexts(form.baudcomboBox), SerialBaud::displays());
    QCOMPARE(form.statelabel->toolTip().split(QLatin1Char('\n')).size(), 5);
    QCOMPARE(form.controllabel->toolTip().split(QLatin1Char('\n')),
             (QStringList{ "0 -- Activated", "1 -- Suspended" }));
    QVERIFY(host.windowTitle().isEmpty());
    QVERIFY(!host.windowIcon().isNull());
    QVERIFY(!form.stateButton->icon().isNull());
}

void TestDeviceManager::deviceForm()
{
    DeviceFixture fixture;
    DeviceDialog window;
    fixture.adopt(&window);
    window.createNewProject(fixture.project);
    DeviceSerialize *root = window.root();
    DeviceLink *kembra = DeviceLink::create(QStringLiteral("kembra"), root);
    // The link is of a type for which the fixture's catalogue offers no driver, and the null
    // device stands for a new one. The emptiness passes down the chain: no driver means no
    // product, no product means no range, and with no range to supply the parameters their field
    // stays editable.
    DeviceInformation dialog(&window, kembra, nullptr);
    Ui::Deviceinfordialog *form = dialog.form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Device Information"));
    QCOMPARE(form->drivercomboBox->count(), 0);
    QCOMPARE(form->productComboBox->count(), 0);
    QCOMPARE(form->rangeComboBox->count(), 0);
    QVERIFY(!form->forbidcheckBox->isChecked() && !form->setdefalutchk->isChecked());
    QVERIFY(form->devicenameEdit->text().isEmpty() && form->paramerEdit->isEnabled());
    // value(1) is the second line of the tool tip; if there were fewer lines it would give an
    // empty string and a readable failure instead of an access out of range.
    QCOMPARE(form->statelabel->toolTip().split(QLatin1Char('\n')).value(1), QStringLiteral("1 -- Device not available"));
}

void TestDeviceManager::linkDialogKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ownTab");

    // The kind number selects the title and the page that stays beside the basic one. An empty
    // last column means that the kind has no page of its own, so one page is left instead of two.
    QTest::newRow("common") << 0 << "Common Link Configuration" << "";
    QTest::newRow("serial") << 1 << "Serial Link Configuration" << "COM Information";
    QTest::newRow("tcp client") << 2 << "TCP Client Link Configuration" << "Tcpclient Configuration";
    QTest::newRow("tcp server") << 3 << "TCP Server Link Configuration" << "Tcpserver Configuration";
    QTest::newRow("kembra") << 4 << "KemBRA Link Configuration" << "";
}

void TestDeviceManager::linkDialogKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, title);
    QFETCH(QString, ownTab);

    // Neither a window nor a link is passed, so the dialog has to build itself as one for a new
    // link and without a device manager.
    DeviceConfigCom dialog(nullptr, nullptr, kind, nullptr);
    QTabWidget *tabs = dialog.form()->devicetabWidget;
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->count(), ownTab.isEmpty() ? 1 : 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Basic Information"));
    if (!ownTab.isEmpty())
        QCOMPARE(tabs->tabText(1), ownTab);
    // A new link starts with 50 and 300. A link read from a file that gives no period has 500
    // instead, as the changed link in addsAndChangesLinksAndDevices() shows.
    QCOMPARE(dialog.form()->scanEdit->text(), QStringLiteral("50"));
    QCOMPARE(dialog.form()->timeoutEdit->text(), QStringLiteral("300"));
}

void TestDeviceManager::linkDialogChecks_data()
{
    // The rows also fix the order of the checks, because the first failure ends them. "empty scan
    // period" leaves the timeout empty too and still gets one message. The address comes before
    // the port. A kind looks at its own fields: the client row passes with no server port, and the
    // server row with an empty address. A list shorter than six leaves the remaining fields empty.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");

    // Fields: link name, scan period, timeout, IP address, port, server port.
    QTest::newRow("empty name") << 1 << QStringList{ "", "50", "300" } << "Link name is empty, Please setting!";
    QTest::newRow("empty scan period") << 0 << QStringList{ "N", "", "" } << "Scan period can not be empty, Please setting!";
    QTest::newRow("empty timeout") << 0 << QStringList{ "N", "50", "" } << "Timeout can not be empty, Please setting!";
    QTest::newRow("client: address before port") << 2 << QStringList{ "N", "50", "300", "", "" }
                                                 << "Server IP address can not be empty, Please setting!";
    QTest::newRow("client: port") << 2 << QStringList{ "N", "50", "300", "10.0", "", "5000" }
                                  << "Server port can not be empty, Please setting!";
    QTest::newRow("server: its own port only") << 3 << QStringList{ "N", "50", "300", "", "5000", "" }
                                               << "Server port can not be empty, Please setting!";
    QTest::newRow("name of another link") << 0 << QStringList{ "L2", "50", "300" } << "Link name already exist!";
    // Names are compared with their letter case, so "l2" may stand beside "L2".
    QTest::newRow("other letter case") << 0 << QStringList{ "l2", "50", "300" } << "";
    QTest::newRow("unchanged name of the link itself") << 1 << QStringList{ "L1", "50", "300" } << "";
    // An address or port that is not valid is refused, however it came in.
    QTest::newRow("client: incomplete address") << 2 << QStringList{ "N", "50", "300", "10.0", "50" }
                                                << "Server IP address 10.0 is invalid (four numbers from 0 to 255), "
                                                   "Please setting!";
    QTest::newRow("client: number above 255") << 2 << QStringList{ "N", "50", "300", "300.1.1.1", "5020" }
                                              << "Server IP address 300.1.1.1 is invalid (four numbers from 0 to "
                                                 "255), Please setting!";
    // A port is any TCP port, the standard Modbus TCP port 502 among them.
    QTest::newRow("client: port above 65535") << 2 << QStringList{ "N", "50", "300", "10.0.0.1", "65536" }
                                              << "Server port 65536 is invalid (a number from 1 to 65535), Please "
                                                 "setting!";
    QTest::newRow("client: port 0") << 2 << QStringList{ "N", "50", "300", "10.0.0.1", "0" }
                                    << "Server port 0 is invalid (a number from 1 to 65535), Please setting!";
    QTest::newRow("server: port with a leading zero") << 3 << QStringList{ "N", "50", "300", "", "", "0123" }
                                                      << "Server port 0123 is invalid (a number from 1 to 65535), "
                                                         "Please setting!";
    QTest::newRow("client complete") << 2 << QStringList{ "N", "50", "300", "10.0.0.1", "5020" } << "";
    QTest::newRow("client on the Modbus TCP port") << 2 << QStringList{ "N", "50", "300", "10.0.0.1", "502" } << "";
    QTest::newRow("client on port 1") << 2 << QStringList{ "N", "50", "300", "10.0.0.1", "1" } << "";
    QTest::newRow("server complete") << 3 << QStringList{ "N", "50", "300", "", "", "9999" } << "";
    QTest::newRow("server on port 65535") << 3 << QStringList{ "N", "50", "300", "", "", "65535" } << "";
}

void TestDeviceManager::linkDialogChecks()
{
    QFETCH(int, kind);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    // Kind 1 edits the existing serial link L1 and the other kinds make a new link. This is what
    // lets the row with the unchanged name "L1" pass: the edited link is left out of the search
    // for duplicates.
    DeviceLink *edited = kind == 1 ? window.root()->links().at(0) : nullptr;
    DeviceConfigCom dialog(nullptr, &window, kind, edited);
    const char *names[] = { "linkEdit", "scanEdit", "timeoutEdit", "ipEdit", "portEdit", "serportEdit" };
    for (int i = 0; i < 6; ++i)
        setField(&dialog, names[i], fields.value(i));
    click(&dialog, "okButton");
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    // A refused dialog has not been closed, so its result is still the initial value, equal to
    // Rejected. The name must also remain in its field, so that the user can correct one value
    // without typing the others again.
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (!message.isEmpty()) {
        QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error"));
        QCOMPARE(dialog.form()->linkEdit->text(), fields.value(0));
    }
}

void TestDeviceManager::fieldsFilterWhatIsTyped_data()
{
    // What is typed and what the field then shows differ in a single row, the address with an "x"
    // in it. In the others the text must come out exactly as typed, even when it is no valid
    // number, because OK can name a wrong value in its message only if the field has not altered
    // it.
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    // The row's name is put together from its own values, for example "link scanEdit 050", so a
    // failure names the dialog, the field and the keys. Two rows with the same three values would
    // get the same name.
    const auto row = [](const char *dialogName, const char *fieldName, const char *keys, const char *text) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(dialogName, fieldName, keys)))
                << dialogName << fieldName << keys << text;
    };
    // Every key of a number stays as typed: a value that is not valid is
    // refused on OK, never cut into another one.
    row("link", "scanEdit", "050", "050");
    row("link", "timeoutEdit", "1000", "1000");
    row("link", "timeoutEdit", "-300", "-300");
    row("link", "portEdit", "0123", "0123");
    row("link", "portEdit", "50201", "50201");
    row("link", "serportEdit", "8a0", "8a0");
    row("link", "ipEdit", "192.168.0.256", "192.168.0.256");
    row("link", "ipEdit", "300.1.1.1", "300.1.1.1");
    // An address keeps digits and dots only.
    row("link", "ipEdit", "10.x0.0.1", "10.0.0.1");
    row("device", "deviceaddressEdit", "247", "247");
    row("device", "deviceaddressEdit", "0x1", "0x1");
    // "007" is no longer turned into 0 while typing; OK refuses it.
    row("batch", "countlineEdit", "007", "007");
    row("batch", "countlineEdit", "700", "700");
    row("batch", "fromlineEdit", "-5", "-5");
    row("batch", "grouplineEdit", "0", "0");
    row("batch", "datafromlineEdit", "12x", "12x");
    // An address is the driver's to judge: a point of a Modbus line
    // ("0.0.1") is typed whole.
    row("binding", "AddresslineEdit", "D100", "D100");
    row("binding", "AddresslineEdit", "0.0.1", "0.0.1");
    row("binding", "GrouplineEdit", "007", "007");
    row("binding", "GrouplineEdit", "-3", "-3");
    row("grouping", "DigitalMaxRangelineEdit", "0", "0");
    row("grouping", "AnalogMaxRangelineEdit", "08", "08");
}

void TestDeviceManager::fieldsFilterWhatIsTyped()
{
    QFETCH(QString, dialogName);
    QFETCH(QString, fieldName);
    QFETCH(QString, keys);
    QFETCH(QString, text);

    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceLink *link = window.root()->links().at(0);
    // Declared after the window and so destroyed before it, while the link and device given to the
    // dialog still exist. Deleting through the base pointer is sound because the destructor of
    // QDialog is virtual.
    std::unique_ptr<QDialog> dialog;
    if (dialogName == QLatin1String("link"))
        dialog = std::make_unique<DeviceConfigCom>(nullptr, &window, 2, nullptr);
    else if (dialogName == QLatin1String("device"))
        dialog = std::make_unique<DeviceInformation>(nullptr, link, nullptr);
    else if (dialogName == QLatin1String("batch"))
        dialog = std::make_unique<NewDeviceDatas>(link, link->devices().at(0), nullptr);
    else if (dialogName == QLatin1String("binding"))
        dialog = std::make_unique<IoInformation>(nullptr, DeviceBinding());
    else
        dialog = std::make_unique<AutoGroupDialog>(nullptr, 8, 64, false);
    // The keys go in one after the other, as from a keyboard. Setting the text from the program
    // would go past a validator or an input mask and could not show what the field does with a
    // key.
    QCOMPARE(typed(field<QLineEdit>(dialog.get(), qPrintable(fieldName)), keys), text);
}

void TestDeviceManager::typedNumbersAtOk_data()
{
    QTest::addColumn<QString>("dialogName");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message"); // empty: OK takes it
    QTest::addColumn<QString>("taken"); // what the dialog hands over after OK

    // The common end of the messages for the link and grouping numbers. A binding's group follows
    // a looser rule, digits only: "007" is accepted there and handed over with its zeros, while
    // "050" as a scan period is refused. The address of a binding is not judged by the dialog
    // beyond being present.
    const QString rule = QStringLiteral(" is invalid (a whole number from 1 up, without a leading 0), Please setting!");
    const auto row = [](const char *dialogName, const char *fieldName, const char *keys, const QString &message,
                        const char *taken) {
        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(dialogName, fieldName, keys)))
                << dialogName << fieldName << keys << message << taken;
    };
    row("link", "scanEdit", "100", QString(), "100");
    row("link", "scanEdit", "-50", "Scan period -50" + rule, "");
    row("link", "scanEdit", "050", "Scan period 050" + rule, "");
    row("link", "timeoutEdit", "2.5", "Timeout 2.5" + rule, "");
    row("link", "timeoutEdit", "300ms", "Timeout 300ms" + rule, "");
    // The last column is the digital range followed by the analog one. The dialog is made with 8
    // for analog and 64 for digital; typing 32 into the digital field gives "32 8", so the other
    // value passes through untouched.
    row("grouping", "DigitalMaxRangelineEdit", "32", QString(), "32 8");
    row("grouping", "DigitalMaxRangelineEdit", "-32", "Max range of digital -32" + rule, "");
    row("grouping", "AnalogMaxRangelineEdit", "0", "Max range of analog 0" + rule, "");
    row("grouping", "AnalogMaxRangelineEdit", "1e3", "Max range of analog 1e3" + rule, "");
    row("binding", "GrouplineEdit", "007", QString(), "L1;D1;DT_LONG;007;120;Cycle Write");
    row("binding", "GrouplineEdit", "-3", "Group -3 is invalid (digits only), Please setting!", "");
    row("binding", "GrouplineEdit", "3a", "Group 3a is invalid (digits only), Please setting!", "");
    row("binding", "AddresslineEdit", "0.0.1", QString(), "L1;D1;DT_LONG;3;0.0.1;Cycle Write");
}

// The numbers of the link, grouping and binding dialogs keep every key
// typed; OK refuses a value that is not valid with a message that shows it
// and keeps the dialog open, and hands over only what it took.
void TestDeviceManager::typedNumbersAtOk()
{
    QFETCH(QString, dialogName);
    QFETCH(QString, fieldName);
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, taken);

    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    std::unique_ptr<QDialog> dialog;
    const char *ok = "okButton";
    if (dialogName == QLatin1String("link")) {
        // The name is checked before the numbers, so without one the message would be about the
        // empty name and not about the value under test. The raw pointer is kept just long enough
        // to fill the field; then the unique_ptr takes over the dialog.
        auto *link = new DeviceConfigCom(nullptr, &window, 0, nullptr);
        setField(link, "linkEdit", QStringLiteral("N"));
        dialog.reset(link);
    } else if (dialogName == QLatin1String("grouping")) {
        dialog = std::make_unique<AutoGroupDialog>(nullptr, 8, 64, false);
        ok = "okBtn";
    } else {
        dialog = std::make_unique<IoInformation>(nullptr, DeviceBinding::parse(QStringLiteral("L1;D1;DT_LONG;3;120;Cycle Write")));
    }
    QLineEdit *edit = field<QLineEdit>(dialog.get(), qPrintable(fieldName));
    typed(edit, keys);
    click(dialog.get(), ok);
    // Holds for both outcomes: neither accepting nor refusing a value rewrites what is in the
    // field.
    QCOMPARE(edit->text(), keys);
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    QCOMPARE(dialog->result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (!message.isEmpty())
        return;
    // The type of the dialog decides where its result is read. After the two failed casts the
    // dialog can only be the IoInformation made in the last branch above, which makes the
    // static_cast valid.
    if (auto *link = qobject_cast<DeviceConfigCom *>(dialog.get()))
        QCOMPARE(link->form()->scanEdit->text(), taken);
    else if (auto *grouping = qobject_cast<AutoGroupDialog *>(dialog.get()))
        QCOMPARE(QStringLiteral("%1 %2").arg(grouping->digitalMaxRange()).arg(grouping->analogMaxRange()), taken);
    else
        QCOMPARE(static_cast<IoInformation *>(dialog.get())->binding().text(), taken);
}

void TestDeviceManager::deviceDialogCascade()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceLink *link = window.root()->links().at(0);
    DeviceInformation dialog(&window, link, nullptr);
    Ui::Deviceinfordialog *form = dialog.form();
    QCOMPARE(comboTexts(form->drivercomboBox), (QStringList{ "Panasonic MEWTOCOL", "Plain driver" }));
    // A new device starts without a chosen driver although two are offered, and so the product
    // list is still empty. Choosing a driver is what sets the chain in motion.
    QCOMPARE(form->drivercomboBox->currentIndex(), -1);
    QCOMPARE(form->productComboBox->count(), 0);

    // A driver brings its first product and that product's first range,
    // whose code fills the parameters, which can no longer be edited.
    form->drivercomboBox->setCurrentIndex(0);
    QCOMPARE(comboTexts(form->productComboBox), (QStringList{ "FP0", "FP-X" }));
    QCOMPARE(comboTexts(form->rangeComboBox), (QStringList{ "C10", "C16" }));
    // The range's code is wrapped as "product_cfg_type=" plus the number: C10 has code 1 and C16
    // has code 2. The field is locked because the next change of range would overwrite anything
    // typed there.
    QCOMPARE(form->paramerEdit->text(), QStringLiteral("product_cfg_type=1"));
    QVERIFY(!form->paramerEdit->isEnabled());
    form->rangeComboBox->setCurrentIndex(1);
    QCOMPARE(form->paramerEdit->text(), QStringLiteral("product_cfg_type=2"));
    // A product without ranges leaves the parameters editable and as they are.
    form->productComboBox->setCurrentIndex(1);
    QCOMPARE(form->rangeComboBox->count(), 0);
    QVERIFY(form->paramerEdit->isEnabled());
    QCOMPARE(form->paramerEdit->text(), QStringLiteral("product_cfg_type=2"));

    // The device moves to the dialog and back.
    auto *device = new DeviceObject(link);
    device->name = QStringLiteral("K");
    device->address = QStringLiteral("07");
    device->driver = QStringLiteral("mewtocol");
    device->manufacturer = QStringLiteral("Panasonic");
    device->product = QStringLiteral("FP0");
    device->productCfgType = QStringLiteral("2");
    // This text must not come back. The product FP0 with code 2 selects the range C16, and the
    // range writes its own parameters over the stored ones.
    device->params = QStringLiteral("ignored");
    device->enable = false;
    DeviceInformation modify(&window, link, device);
    // The link's type keyword goes along because drivers are catalogued per link type. The stored
    // driver keyword is turned into a row of that list, and fromDialog() turns the row back into
    // the keyword.
    device->toDialog(&modify, link->typeKeyword());
    Ui::Deviceinfordialog *shown = modify.form();
    QCOMPARE(shown->drivercomboBox->currentIndex(), 0);
    QCOMPARE(shown->productComboBox->currentText(), QStringLiteral("FP0"));
    QCOMPARE(shown->rangeComboBox->currentText(), QStringLiteral("C16"));
    QCOMPARE(shown->paramerEdit->text(), QStringLiteral("product_cfg_type=2"));
    QVERIFY(shown->forbidcheckBox->isChecked());
    // A local object with a parent: it is destroyed at the end of the slot, before the window, and
    // removes itself from the link then. In the other order the link would delete an object that
    // is not on the heap.
    DeviceObject copy(link);
    copy.fromDialog(&modify, link->typeKeyword());
    QCOMPARE((QStringList{ copy.name, copy.address, copy.driver, copy.manufacturer, copy.product, copy.params,
                           copy.productCfgType, QString::number(copy.enable) }),
             (QStringList{ "K", "07", "mewtocol", "Panasonic", "FP0", "product_cfg_type=2", "2", "0" }));

    // A driver the catalogue lacks shows as no choice and is stored empty.
    device->driver = QStringLiteral("unknown");
    DeviceInformation unknown(&window, link, device);
    device->toDialog(&unknown, link->typeKeyword());
    QCOMPARE(unknown.form()->drivercomboBox->currentIndex(), -1);
    // With no driver selected there is nothing to derive a product or a range code from, so all
    // three are stored empty and replace what the earlier round left in the copy. The parameters
    // are kept, as no range wrote over them.
    copy.fromDialog(&unknown, link->typeKeyword());
    QVERIFY(copy.driver.isEmpty() && copy.product.isEmpty() && copy.productCfgType.isEmpty());
    QCOMPARE(copy.params, QStringLiteral("ignored"));
}

void TestDeviceManager::deviceDialogChecks()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceLink *l1 = window.root()->links().at(0);
    DeviceObject *d1 = l1->devices().at(0);

    // Makes a fresh dialog for each call and returns "accepted" or the first message it caused.
    // The list of messages is emptied on entry; otherwise value(0) would still give the message of
    // an earlier call. A null device stands for a new one, and passing the device itself excludes
    // it from the search for duplicate names.
    const auto run = [&](DeviceLink *link, DeviceObject *device, const QString &name, const QString &address) {
        fixture.gui->shown.clear();
        DeviceInformation dialog(&window, link, device);
        dialog.form()->devicenameEdit->setText(name);
        dialog.form()->deviceaddressEdit->setText(address);
        click(&dialog, "okButton");
        return dialog.result() == QDialog::Accepted ? QStringLiteral("accepted") : fixture.gui->texts().value(0);
    };
    QCOMPARE(run(l1, nullptr, QString(), QString()), QStringLiteral("Device name is empty, Please setting!"));
    QCOMPARE(run(l1, nullptr, QStringLiteral("N"), QString()), QStringLiteral("Device address is empty, Please setting!"));
    QCOMPARE(run(l1, nullptr, QStringLiteral("D2"), QStringLiteral("01")), QStringLiteral("Device name already exist!"));
    QCOMPARE(run(l1, nullptr, QStringLiteral("d2"), QStringLiteral("01")), QStringLiteral("accepted"));
    QCOMPARE(run(l1, d1, QStringLiteral("D1"), QStringLiteral("01")), QStringLiteral("accepted"));
    // Device names are unique within their link only.
    QCOMPARE(run(window.root()->links().at(1), nullptr, QStringLiteral("D2"), QStringLiteral("01")),
             QStringLiteral("accepted"));
    // run() has just emptied the list, so this speaks of the last call alone: an accepted device
    // causes no message.
    QCOMPARE(fixture.gui->shown.size(), 0);
    // The address is two digits: another one is refused as typed.
    QCOMPARE(run(l1, nullptr, QStringLiteral("N"), QStringLiteral("247")),
             QStringLiteral("Device address 247 is invalid (two digits), Please setting!"));
    QCOMPARE(run(l1, nullptr, QStringLiteral("N"), QStringLiteral("7")),
             QStringLiteral("Device address 7 is invalid (two digits), Please setting!"));
    // Two digits are the whole rule, so "00" passes while "7" and "247" do not: one is too short,
    // the other too long.
    QCOMPARE(run(l1, nullptr, QStringLiteral("N"), QStringLiteral("00")), QStringLiteral("accepted"));
}

void TestDeviceManager::driverDefaults_data()
{
    // The second column is a row of the driver box, with -1 for no choice. L1 comes from the file
    // with 19200 and otherwise default settings, "19200,8,1,0". Where the driver has defaults and
    // the link is serial, OK turns that into "19200,7,2,1" and the typed address 33 into 05. In
    // the other rows nothing changes.
    QTest::addColumn<int>("link");
    QTest::addColumn<int>("driverRow");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("line");

    // Line: baud, data bits, stop bits, parity of the serial link L1.
    QTest::newRow("serial link takes the defaults") << 0 << 0 << "05" << "19200,7,2,1";
    QTest::newRow("driver without defaults") << 0 << 1 << "33" << "19200,8,1,0";
    QTest::newRow("no driver chosen") << 0 << -1 << "33" << "19200,8,1,0";
    QTest::newRow("TCP client link") << 1 << 0 << "33" << "19200,8,1,0";
}

void TestDeviceManager::driverDefaults()
{
    QFETCH(int, link);
    QFETCH(int, driverRow);
    QFETCH(QString, address);
    QFETCH(QString, line);

    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceInformation dialog(&window, window.root()->links().at(link), nullptr);
    dialog.form()->devicenameEdit->setText(QStringLiteral("N"));
    dialog.form()->deviceaddressEdit->setText(QStringLiteral("33"));
    dialog.form()->drivercomboBox->setCurrentIndex(driverRow);
    dialog.form()->setdefalutchk->setChecked(true);
    click(&dialog, "okButton");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.form()->deviceaddressEdit->text(), address);
    // L1 is read in each row, also when the device is meant for L2. In the TCP row this shows that
    // the driver's serial defaults do not end up on a serial link elsewhere in the project. The
    // dialog changes the link it was given as part of OK; no device has to be added for that.
    auto *serial = qobject_cast<DeviceSerialLink *>(window.root()->links().at(0));
    QCOMPARE((QStringList{ serial->baud.valueText(), serial->databit.valueText(), serial->stopbit.valueText(),
                           serial->parity.valueText() })
                     .join(QLatin1Char(',')),
             line);
}

void TestDeviceManager::treeMenus()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    // DeviceDialog has a show() with an argument, which hides the one of QDialog, so the base has
    // to be named. That call shows the window and returns at once, whereas show(0) runs it until
    // it is closed. The tree must really be on the screen before item positions can be used.
    window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    DeviceTree *tree = window.deviceTree();
    const QStringList addLink{ "Add New Link" };

    QCOMPARE(menuTexts(tree->addLinkMenu()),
             (QStringList{ "Serail Port", "Common Link", "Tcp NetWork Client", "Tcp NetWork Server" }));
    // Five pixels above the lower edge there is no item, so this is the menu of the empty area. It
    // offers the same as the top item: a new link and nothing that would need a selected link or
    // device.
    tree->fillContextMenu(QPoint(5, tree->viewport()->height() - 5));
    QCOMPARE(menuTexts(tree->contextMenu()), addLink);

    // Makes the item current and also aims at its centre, so the item under the pointer and the
    // current one agree, as after a right click. The menu is filled without being opened; an open
    // menu would wait for the user.
    const auto menuAt = [tree](QTreeWidgetItem *item) {
        tree->setCurrentItem(item);
        tree->fillContextMenu(tree->visualItemRect(item).center());
        return menuTexts(tree->contextMenu());
    };
    QCOMPARE(menuAt(tree->topLevelItem(0)), addLink);
    QCOMPARE(menuAt(item(window, 1)),
             (QStringList{ "Add New Link", "Delete Link", "-", "Add New Device", "-", "Modify Link" }));
    QCOMPARE(menuAt(item(window, 0, 1)), (QStringList{ "Delete Device", "Modify Device" }));
}

void TestDeviceManager::addsAndChangesLinksAndDevices()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceTree *tree = window.deviceTree();

    // A cancelled dialog changes nothing.
    fixture.cancelNextDialog();
    // The answer has to be queued before the command, because the dialog runs modally:
    // addSerialLink() does not return until the dialog is finished.
    tree->addSerialLink();
    QCOMPARE(window.linkNames().size(), 2);
    QVERIFY(!fixture.modified());

    // The function runs while the dialog is open, in the place of the user. Fields it leaves alone
    // keep their defaults, which is why the new link is stored with the period 50.
    fixture.onNextDialog<DeviceConfigCom>([](DeviceConfigCom *dialog) {
        setField(dialog, "linkEdit", QStringLiteral("COM-B"));
        dialog->form()->baudcomboBox->setCurrentIndex(10);
        dialog->form()->forbidcheckBox->setChecked(true);
        click(dialog, "okButton");
    });
    tree->addSerialLink();
    QCOMPARE(window.linkNames(), (QStringList{ "L1", "L2", "COM-B" }));
    auto *serial = qobject_cast<DeviceSerialLink *>(window.root()->links().at(2));
    QVERIFY(serial);
    QCOMPARE(serial->baud.valueText(), QStringLiteral("115200"));
    QCOMPARE(serial->settings()->period, QStringLiteral("50"));
    // The check box forbids the link, the stored value enables it, so a ticked box is stored as
    // false.
    QVERIFY(!serial->settings()->enable);
    // A new link goes to the end and becomes current. The later steps count on this order: COM-B
    // is link 2 and Net is link 3.
    QCOMPARE(tree->currentItem(), item(window, 2));
    QVERIFY(fixture.modified());

    fixture.onNextDialog<DeviceConfigCom>([](DeviceConfigCom *dialog) {
        setField(dialog, "linkEdit", QStringLiteral("Net"));
        setField(dialog, "ipEdit", QStringLiteral("10.1.1.1"));
        setField(dialog, "portEdit", QStringLiteral("5020"));
        click(dialog, "okButton");
    });
    tree->addTcpClientLink();
    auto *client = qobject_cast<DeviceTcpClientLink *>(window.root()->links().at(3));
    QVERIFY(client);
    QCOMPARE(client->serverIp + QLatin1Char(':') + client->serverPort, QStringLiteral("10.1.1.1:5020"));

    // Changing a link shows its values and renames only its item.
    tree->setCurrentItem(item(window, 0));
    // The shown values are collected inside the dialog, as it is gone once modifyLink() returns.
    // The function writes to this list through a reference, so the list must live until the dialog
    // has run.
    QStringList shown;
    fixture.onNextDialog<DeviceConfigCom>([&shown](DeviceConfigCom *dialog) {
        shown << dialog->form()->linkEdit->text() << dialog->form()->baudcomboBox->currentText()
              << dialog->form()->scanEdit->text();
        setField(dialog, "linkEdit", QStringLiteral("Line 1"));
        click(dialog, "okButton");
    });
    tree->modifyLink();
    QCOMPARE(shown, (QStringList{ "L1", "19200", "500" }));
    QCOMPARE(item(window, 0)->text(0), QStringLiteral("Line 1"));
    QCOMPARE(item(window, 1)->text(0), QStringLiteral("L2"));

    // A new device becomes the last of its link and current.
    fixture.project->setModified(false);
    tree->setCurrentItem(item(window, 0));
    fixture.onNextDialog<DeviceInformation>([](DeviceInformation *dialog) {
        setField(dialog, "devicenameEdit", QStringLiteral("D3"));
        setField(dialog, "deviceaddressEdit", QStringLiteral("09"));
        dialog->form()->drivercomboBox->setCurrentIndex(0);
        click(dialog, "okButton");
    });
    tree->addDevice();
    DeviceObject *d3 = window.root()->links().at(0)->devices().at(2);
    // Choosing the driver was enough to fill in the rest: the first product, FP0, and the code 1
    // of its first range came with it.
    QCOMPARE((QStringList{ d3->name, d3->address, d3->driver, d3->product, d3->productCfgType }),
             (QStringList{ "D3", "09", "mewtocol", "FP0", "1" }));
    QCOMPARE(tree->currentItem(), item(window, 0, 2));
    QVERIFY(fixture.modified());

    fixture.onNextDialog<DeviceInformation>([](DeviceInformation *dialog) {
        setField(dialog, "devicenameEdit", QStringLiteral("Pump"));
        click(dialog, "okButton");
    });
    // Works on the current item, which is the device just added. The object is changed in place,
    // so the pointer taken before is still good and shows the new name.
    tree->modifyDevice();
    QCOMPARE(d3->name, QStringLiteral("Pump"));
    QCOMPARE(item(window, 0, 2)->text(0), QStringLiteral("Pump"));
    QCOMPARE(item(window, 0, 0)->text(0), QStringLiteral("D1"));

    // A kembra link is a link like the others.
    fixture.onNextDialog<DeviceConfigCom>([](DeviceConfigCom *dialog) {
        setField(dialog, "linkEdit", QStringLiteral("Family"));
        click(dialog, "okButton");
    });
    tree->addKembraLink();
    QCOMPARE(window.root()->links().at(4)->typeKeyword(), QStringLiteral("kembra"));
}

void TestDeviceManager::deletesWithConfirmation()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceTree *tree = window.deviceTree();
    DeviceDataTable *table = window.dataTable();

    // The first round is answered with Cancel. The question must come before anything is removed,
    // so both links are still there and the project is unmodified.
    tree->setCurrentItem(item(window, 0));
    fixture.gui->answer = QMessageBox::Cancel;
    tree->deleteLink();
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Device Manager"));
    QCOMPARE(fixture.gui->shown.at(0).text, QStringLiteral("Are you sure to delete current link?"));
    QCOMPARE(window.linkNames().size(), 2);
    QVERIFY(!fixture.modified());

    // Deleting the shown device drops its rows without checking them.
    tree->setCurrentItem(item(window, 0, 0));
    QCOMPARE(table->rowCount(), 2);
    // An empty data type would fail the check made when the user leaves a device. Here the rows
    // disappear together with their device, so checking them would block the deletion for no gain;
    // the one message is the confirmation.
    table->item(0, DeviceDataTable::TypeColumn)->setText(QString());
    fixture.gui->answer = QMessageBox::Ok;
    fixture.gui->shown.clear();
    QPointer<DeviceObject> d1 = window.root()->links().at(0)->devices().at(0);
    tree->deleteDevice();
    QCOMPARE(fixture.gui->texts(), QStringList{ "Are you sure to delete current device?" });
    QVERIFY(!d1);
    QCOMPARE(window.deviceNames(QStringLiteral("L1")), QStringList{ "D2" });
    QCOMPARE(item(window, 0)->childCount(), 1);
    // After a deletion the tree picks another current item and the table must follow it. Still
    // pointing to the removed item would leave it with a dangling pointer.
    QCOMPARE(table->currentTreeItem(), tree->currentItem());

    // A link takes its devices and their data with it.
    QPointer<DeviceObject> d2 = window.root()->links().at(0)->devices().at(0);
    // The answer is still Ok from the step before. Deleting the link destroys D2 below it as well,
    // which the QPointer shows, and any pointer to it held elsewhere ends with it.
    tree->setCurrentItem(item(window, 0));
    tree->deleteLink();
    QVERIFY(!d2);
    QCOMPARE(window.linkNames(), QStringList{ "L2" });
    QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
    QVERIFY(fixture.modified());
}

void TestDeviceManager::tableFollowsTheTree()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceTree *tree = window.deviceTree();
    DeviceDataTable *table = window.dataTable();
    DeviceObject *d1 = window.root()->links().at(0)->devices().at(0);

    tree->setCurrentItem(item(window, 0, 0));
    QCOMPARE(rowTexts(table), (QStringList{ "DT|100|0|db.a||Cycle Read|enable", "DT|101|0|db.b|db.s|Cycle Write|disable" }));
    // Showing rows is no change of the project; editing a cell is.
    QVERIFY(!fixture.modified());
    // Changing a cell sets the flag at once, before the row has been checked or stored. Filling
    // the table when a device is selected also writes cells, and that must not count as a change.
    table->item(1, DeviceDataTable::GroupColumn)->setText(QString());
    QVERIFY(fixture.modified());

    // A row that fails the check keeps the user on the device.
    tree->setCurrentItem(item(window, 0, 1));
    QCOMPARE(fixture.gui->texts(), QStringList{ "Data group can not be empty!" });
    // The current row moves to the faulty one, so the user sees which row the message means. Rows
    // are counted from 0, so this is the item of db.b.
    QCOMPARE(table->currentRow(), 1);
    // The tree has already moved on when the check fails, and the way back is taken later from the
    // event loop. The comparison is therefore repeated until it holds. The table itself has not
    // left the first device, and its unsaved text is still in place.
    QTRY_COMPARE(tree->currentItem(), item(window, 0, 0));
    QCOMPARE(table->currentTreeItem(), item(window, 0, 0));
    QCOMPARE(table->item(1, DeviceDataTable::GroupColumn)->text(), QString());
    // A revert that arrives after its item has gone is dropped.
    auto *stray = new QTreeWidgetItem(item(window, 1));
    // The signal only queues the return to the item. The item is deleted before the events are
    // processed, so the queued step finds it gone and must not use the stale pointer.
    emit table->deviceDataCheckInvalid(stray);
    delete stray;
    QCoreApplication::processEvents();
    QCOMPARE(tree->currentItem(), item(window, 0, 0));

    // Mended, the rows are stored when the user moves on.
    table->item(1, DeviceDataTable::GroupColumn)->setText(QStringLiteral("5"));
    table->item(1, DeviceDataTable::AddressColumn)->setText(QStringLiteral("102"));
    // Moving to the link is leaving the device, so the two edited cells are written into the model
    // now. Until then the device held the old address and group.
    tree->setCurrentItem(item(window, 0));
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(dataTexts(d1), (QStringList{ "DT|100|0|db.a||Cycle Read|enable", "DT|102|5|db.b|db.s|Cycle Write|disable" }));
    // A link shows no rows; a device without data an empty table.
    tree->setCurrentItem(item(window, 1, 0));
    QCOMPARE(table->rowCount(), 0);
    QVERIFY(table->currentTreeItem());
    // The one message is still the early one about the empty group; the later moves passed their
    // check without a word.
    QCOMPARE(fixture.gui->shown.size(), 1);
}

void TestDeviceManager::tableMenuAndRows()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceTree *tree = window.deviceTree();
    DeviceDataTable *table = window.dataTable();
    const auto menu = [table] {
        // Called by its name through the meta-object. It rebuilds the context menu for the present
        // state of the table, after which the entries can be read without opening the menu.
        QMetaObject::invokeMethod(table, "rightMenuAboutToShow");
        return menuTexts(table->contextMenu());
    };

    tree->setCurrentItem(item(window, 0));
    QVERIFY(menu().isEmpty());
    tree->setCurrentItem(item(window, 1, 0));
    QCOMPARE(menu(), (QStringList{ "New data", "Batch data" }));

    table->addData();
    // A new row starts with group 0, "Cycle Read" and enabled; type, address and variable are
    // empty. Such a row would not pass the check yet, so adding it must not trigger one.
    QCOMPARE(rowTexts(table), QStringList{ "||0|||Cycle Read|enable" });
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(fixture.modified());
    // The added row is current and may be selected. "Delete data" is offered for selected rows, so
    // the selection is cleared to see the menu without it.
    table->clearSelection();
    QCOMPARE(menu(), (QStringList{ "New data", "-", "Auto group", "Batch data" }));

    // Rows 1 to 4 get their own number as address and row 0 stays blank, so what is left after the
    // deletion can be recognised.
    for (int row = 0; row < 4; ++row) {
        table->addData();
        table->item(row + 1, DeviceDataTable::AddressColumn)->setText(QString::number(row + 1));
    }
    table->clearSelection();
    // Two separate blocks, row 1 and rows 3 to 4, with a gap between them. Removing a row moves
    // those below it up: once row 1 is gone, the old row 3 is row 2. Deleting with the old numbers
    // from the top would take wrong rows; the right result leaves rows 0 and 2.
    table->setRangeSelected(QTableWidgetSelectionRange(1, 0, 1, 6), true);
    table->setRangeSelected(QTableWidgetSelectionRange(3, 0, 4, 6), true);
    QCOMPARE(menu(), (QStringList{ "New data", "Delete data", "-", "Auto group", "Batch data" }));
    fixture.gui->answer = QMessageBox::Cancel;
    table->deleteData();
    QCOMPARE(table->rowCount(), 5);
    fixture.gui->answer = QMessageBox::Ok;
    table->deleteData();
    QCOMPARE(fixture.gui->shown.last().text, QStringLiteral("Are you sure to delete current data?"));
    QCOMPARE(rowTexts(table), (QStringList{ "||0|||Cycle Read|enable", "|2|0|||Cycle Read|enable" }));
}

void TestDeviceManager::batchRows()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    // Set after the window is loaded and before the dialog opens, since the dialog fills its
    // database list from here.
    fixture.devicesRtdb.databases = QStringList{ "db0", "db1" };
    DeviceTree *tree = window.deviceTree();
    DeviceDataTable *table = window.dataTable();
    tree->setCurrentItem(item(window, 0, 1));

    QStringList offered;
    fixture.onNextDialog<NewDeviceDatas>([&offered](NewDeviceDatas *dialog) {
        Ui::NewDiviceDatas *form = dialog->form();
        // Taken down before anything is set: the lists are filled, but neither a data type nor a
        // database is chosen in advance. The mode does start with a choice, "Cycle Read".
        offered << comboTexts(form->datatypecomboBox).join(QLatin1Char(',')) << form->datatypecomboBox->currentText()
                << comboTexts(form->databasecomboBox).join(QLatin1Char(',')) << form->databasecomboBox->currentText()
                << form->modecomboBox->currentText();
        form->datatypecomboBox->setCurrentIndex(0);
        // Count 3 from address 100 with the prefix "D" gives D100, D101 and D102. The variable
        // name counts along from its own start, so offset 5 gives db1.temp5 to db1.temp7. Group,
        // mode and data type are the same for the three rows, which are added behind the row
        // already there.
        form->countlineEdit->setText(QStringLiteral("3"));
        form->prefixlineEdit->setText(QStringLiteral("D"));
        form->fromlineEdit->setText(QStringLiteral("100"));
        form->grouplineEdit->setText(QStringLiteral("2"));
        form->modecomboBox->setCurrentIndex(1);
        form->databasecomboBox->setCurrentIndex(1);
        form->datalineEdit->setText(QStringLiteral("temp"));
        form->datafromlineEdit->setText(QStringLiteral("5"));
        click(dialog, "okButton");
    });
    table->batchAddData();
    QCOMPARE(offered, (QStringList{ "W", "", "db0,db1", "", "Cycle Read" }));
    QCOMPARE(rowTexts(table), (QStringList{ "W|1|4|db.a||Single Write|enable", "W|D100|2|db1.temp5||Cycle Write|enable",
                                           "W|D101|2|db1.temp6||Cycle Write|enable",
                                           "W|D102|2|db1.temp7||Cycle Write|enable" }));
    QVERIFY(fixture.modified());

    // Without a database the items are bound to nothing; a count of 0 adds
    // nothing but is a completed command.
    fixture.project->setModified(false);
    fixture.onNextDialog<NewDeviceDatas>([](NewDeviceDatas *dialog) {
        Ui::NewDiviceDatas *form = dialog->form();
        form->countlineEdit->setText(QStringLiteral("0"));
        form->fromlineEdit->setText(QStringLiteral("0"));
        form->grouplineEdit->setText(QStringLiteral("0"));
        form->datalineEdit->setText(QStringLiteral("ignored"));
        click(dialog, "okButton");
    });
    table->batchAddData();
    QCOMPARE(table->rowCount(), 4);
    QVERIFY(fixture.modified());

    fixture.onNextDialog<NewDeviceDatas>([](NewDeviceDatas *dialog) {
        Ui::NewDiviceDatas *form = dialog->form();
        // Neither data type nor database is chosen, so the two rows carry just the addresses 7 and
        // 8, and the name field stays empty instead of holding a bare dot or number.
        form->countlineEdit->setText(QStringLiteral("2"));
        form->fromlineEdit->setText(QStringLiteral("7"));
        form->grouplineEdit->setText(QStringLiteral("0"));
        click(dialog, "okButton");
    });
    table->batchAddData();
    QCOMPARE(rowTexts(table).mid(4), (QStringList{ "|7|0|||Cycle Read|enable", "|8|0|||Cycle Read|enable" }));

    fixture.project->setModified(false);
    fixture.cancelNextDialog();
    table->batchAddData();
    QCOMPARE(table->rowCount(), 6);
    // The flag was cleared just before, so this separates a cancelled dialog, which leaves it
    // alone, from the accepted count of 0 above, which set it.
    QVERIFY(!fixture.modified());
}

void TestDeviceManager::batchDialogChecks_data()
{
    // The first column is the row in the database box, with -1 for none, and it decides which
    // checks apply. With a database the data name is checked first, even before the count, and the
    // offset last. Without one the name and the offset are skipped, so an offset of "00" passes
    // there and is refused otherwise. Count and start address share one message when either is
    // empty.
    QTest::addColumn<int>("database");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");

    // Fields: count, start address, group, data name, start offset.
    QTest::newRow("all empty") << -1 << QStringList{ "", "", "", "", "" }
                               << " Range of device data is incompleted, Please setting!";
    QTest::newRow("database without data name") << 0 << QStringList{ "", "", "", "", "" }
                                                << "Realtime data name can not be empty, Please setting!";
    QTest::newRow("count missing") << -1 << QStringList{ "", "1", "0", "", "" }
                                   << " Range of device data is incompleted, Please setting!";
    QTest::newRow("group missing") << -1 << QStringList{ "2", "1", "", "", "" }
                                   << " Group of device data can not be empty, Please setting!";
    QTest::newRow("offset missing") << 0 << QStringList{ "2", "1", "0", "t", "" }
                                    << "Range of realtime data is incompleted, Please setting!";
    QTest::newRow("no database: name and offset ignored") << -1 << QStringList{ "2", "1", "0", "t", "" } << "";
    // The bound itself is allowed: 65536 passes and 65537 is the first count refused.
    QTest::newRow("count too large") << -1 << QStringList{ "65537", "1", "0", "", "" }
                                     << "Count of device data can not exceed 65536, Please setting!";
    QTest::newRow("count at the bound") << -1 << QStringList{ "65536", "1", "0", "", "" } << "";
    // Numbers with a leading 0 are refused as typed, naming the field.
    QTest::newRow("count with leading zeros")
            << -1 << QStringList{ "007", "1", "0", "", "" }
            << "Count 007 is invalid (a whole number from 0 up, without a leading 0), Please setting!";
    QTest::newRow("start address with a leading zero")
            << -1 << QStringList{ "2", "010", "0", "", "" }
            << "Start address 010 is invalid (a whole number from 0 up, without a leading 0), Please setting!";
    QTest::newRow("group with a leading zero")
            << -1 << QStringList{ "2", "1", "05", "", "" }
            << "Group 05 is invalid (a whole number from 0 up, without a leading 0), Please setting!";
    QTest::newRow("start offset with a leading zero")
            << 0 << QStringList{ "2", "1", "0", "t", "00" }
            << "Start offset 00 is invalid (a whole number from 0 up, without a leading 0), Please setting!";
    QTest::newRow("no database: offset not looked at") << -1 << QStringList{ "2", "1", "0", "", "00" } << "";
    // A single 0 is a valid number in the four number fields; it is a 0 in front of further digits
    // that is refused.
    QTest::newRow("zeros alone") << 0 << QStringList{ "0", "0", "0", "t", "0" } << "";
}

void TestDeviceManager::batchDialogChecks()
{
    QFETCH(int, database);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    fixture.devicesRtdb.databases = QStringList{ "db0" };
    DeviceLink *link = window.root()->links().at(0);
    NewDeviceDatas dialog(link, link->devices().at(0), nullptr);
    Ui::NewDiviceDatas *form = dialog.form();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Batch Device Data"));
    // Chosen before the fields are filled, and -1 clears the choice. The texts are set afterwards,
    // so nothing the box may do on a change can overwrite them.
    form->databasecomboBox->setCurrentIndex(database);
    const char *names[] = { "countlineEdit", "fromlineEdit", "grouplineEdit", "datalineEdit", "datafromlineEdit" };
    for (int i = 0; i < 5; ++i)
        setField(&dialog, names[i], fields.value(i));
    click(&dialog, "okButton");
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void TestDeviceManager::autoGroupCommand()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceTree *tree = window.deviceTree();
    DeviceDataTable *table = window.dataTable();
    tree->setCurrentItem(item(window, 0, 0));
    // Adds ten rows at the addresses 200, 204 and so on up to 236. Their group is left blank,
    // which the ordinary check would refuse; this command has to accept it, as filling in the
    // groups is its purpose.
    for (int n = 0; n < 10; ++n) {
        table->addData();
        const int row = table->rowCount() - 1;
        table->item(row, DeviceDataTable::TypeColumn)->setText(QStringLiteral("DT"));
        table->item(row, DeviceDataTable::AddressColumn)->setText(QString::number(200 + 4 * n));
        table->item(row, DeviceDataTable::DataNameColumn)->setText(QStringLiteral("db.v%1").arg(n));
        table->item(row, DeviceDataTable::GroupColumn)->setText(QString());
    }
    fixture.project->setModified(false);

    QStringList offered;
    fixture.onNextDialog<AutoGroupDialog>([&offered](AutoGroupDialog *dialog) {
        offered << field<QLineEdit>(dialog, "DigitalMaxRangelineEdit")->text()
                << field<QLineEdit>(dialog, "AnalogMaxRangelineEdit")->text();
        setField(dialog, "AnalogMaxRangelineEdit", QStringLiteral("4"));
        click(dialog, "okBtn");
    });
    table->autoGroupData();
    // The dialog opens with the ranges held by the table, first digital and then analog. An
    // accepted value is kept in the table for the next time.
    QCOMPARE(offered, (QStringList{ "64", "8" }));
    QCOMPARE(table->analogMaxRange, 4);
    // Groups 0 to 11, the rows sorted by their text: "10" before "2".
    QStringList groupsShown;
    for (int row = 0; row < table->rowCount(); ++row)
        groupsShown.append(table->item(row, DeviceDataTable::GroupColumn)->text());
    // The rows at 100 and 101 have group 0. With an analog range of 4, two addresses that are 4
    // apart do not fit into one group, so the ten added rows get the groups 1 to 10: 200 is in
    // group 1 and 236 in group 10. Sorted as text, "10" comes right after "1", which puts address
    // 236 into row 3.
    QCOMPARE(groupsShown, (QStringList{ "0", "0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9" }));
    QCOMPARE(table->item(3, DeviceDataTable::AddressColumn)->text(), QStringLiteral("236"));
    QVERIFY(fixture.modified());

    // The check runs first (groups may be empty); the settings stay taken.
    const QString name = table->item(0, DeviceDataTable::DataNameColumn)->text();
    table->item(0, DeviceDataTable::DataNameColumn)->setText(QString());
    // Cleared after the cell was emptied, because that edit set the flag again. What follows can
    // then show that a grouping stopped by the check does not mark the project.
    fixture.project->setModified(false);
    fixture.onNextDialog<AutoGroupDialog>([](AutoGroupDialog *dialog) {
        setField(dialog, "DigitalMaxRangelineEdit", QStringLiteral("16"));
        click(dialog, "okBtn");
    });
    table->autoGroupData();
    QCOMPARE(table->digitalMaxRange, 16);
    QCOMPARE(fixture.gui->texts(), QStringList{ "Realtime data name can not be empty!" });
    QVERIFY(!fixture.modified());

    // A driver that cannot group changes nothing.
    table->item(0, DeviceDataTable::DataNameColumn)->setText(name);
    // This works because the name was put back first; with it still empty the tree would return to
    // D1 and the grouping below would run on the wrong device.
    tree->setCurrentItem(item(window, 0, 1));
    fixture.gui->shown.clear();
    const QStringList rows = rowTexts(table);
    fixture.onNextDialog<AutoGroupDialog>([](AutoGroupDialog *dialog) { click(dialog, "okBtn"); });
    table->autoGroupData();
    QCOMPARE(fixture.gui->texts(), QStringList{ "The datas no need group in this device!" });
    QCOMPARE(rowTexts(table), rows);

    fixture.cancelNextDialog();
    table->autoGroupData();
    // A cancelled dialog leaves the range at 16, the value accepted in the round that failed its
    // check.
    QCOMPARE(table->digitalMaxRange, 16);
}

void TestDeviceManager::autoGroupDialogChecks()
{
    DeviceFixture fixture;
    // The analog range comes first in the constructor and the digital one second, so 8 and 64 must
    // not be swapped; the dialog shows them the other way round.
    AutoGroupDialog dialog(nullptr, 8, 64, true);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Auto Group Setting"));
    QVERIFY(dialog.includeDisabledData());
    QCOMPARE(dialog.digitalMaxRange(), 64);
    // Each click stops at the first empty field. The first finds digital empty, the second finds
    // analog empty after digital was filled, and the third accepts. Three clicks therefore give
    // two messages, and the dialog stays usable between them.
    setField(&dialog, "DigitalMaxRangelineEdit", QString());
    setField(&dialog, "AnalogMaxRangelineEdit", QString());
    click(&dialog, "okBtn");
    setField(&dialog, "DigitalMaxRangelineEdit", QStringLiteral("3"));
    click(&dialog, "okBtn");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    setField(&dialog, "AnalogMaxRangelineEdit", QStringLiteral("5"));
    click(&dialog, "okBtn");
    QCOMPARE(fixture.gui->texts(),
             (QStringList{ "Max range of digital can not be empty!", "Max range of analog can not be empty!" }));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.analogMaxRange(), 5);
}

void TestDeviceManager::picksVariables()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceDataTable *table = window.dataTable();
    FilterRtdbManager &rtdb = fixture.devicesRtdb;
    window.deviceTree()->setCurrentItem(item(window, 0, 0));

    // The variable of a row offers only the types its data type suits.
    rtdb.queuePick(QStringLiteral("db.x"));
    table->setItemTextByRtdbSelectDialog(0, DeviceDataTable::DataNameColumn);
    // The filter is cleared, switched on and then given the two variable types that suit the data
    // type DT. Clearing first matters, as types left from an earlier pick would otherwise still be
    // offered.
    QCOMPARE(rtdb.filterCalls, (QStringList{ "clear", "on", "check ushort", "check short" }));
    // The flag that keeps the filter is set while the variable is being picked and is off again
    // afterwards. If it stayed on, a later pick elsewhere would still be limited to the types of
    // this row.
    QCOMPARE(rtdb.keptFilter, QList<bool>{ true });
    QCOMPARE(rtdb.modes, QList<int>{ 3 });
    QVERIFY(!window.keepTypeFilter());
    QCOMPARE(table->item(0, DeviceDataTable::DataNameColumn)->text(), QStringLiteral("db.x"));
    QVERIFY(fixture.modified());

    // A status variable may be of any type; a cancelled pick changes nothing.
    rtdb.filterCalls.clear();
    rtdb.queueCancel();
    table->setItemTextByRtdbSelectDialog(1, DeviceDataTable::StatusColumn);
    // The filter is cleared here too but not switched on again, so no type is left out.
    QCOMPARE(rtdb.filterCalls, QStringList{ "clear" });
    QCOMPARE(table->item(1, DeviceDataTable::StatusColumn)->text(), QStringLiteral("db.s"));
    QVERIFY(!window.keepTypeFilter());

    // Other columns, and rows of no device, pick nothing.
    table->setItemTextByRtdbSelectDialog(0, DeviceDataTable::AddressColumn);
    window.deviceTree()->setCurrentItem(item(window, 0));
    table->setItemTextByRtdbSelectDialog(0, DeviceDataTable::DataNameColumn);
    // One mode is recorded for each time the variable selection opens. There are two from the
    // picks above, so the last two calls returned without opening it.
    QCOMPARE(rtdb.modes.size(), 2);
}

void TestDeviceManager::closingStoresTheRows()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    DeviceDataTable *table = window.dataTable();
    DeviceObject *d1 = window.root()->links().at(0)->devices().at(0);

    // Shown with a device current, the window shows that device's data.
    window.deviceTree()->setCurrentItem(item(window, 0, 0));
    // Goes straight into the model while the table shows the same device, and the table does not
    // have to follow at once. Opening the window reads the device again, which is how the third
    // row appears.
    window.addDeviceData(QStringLiteral("L1"), QStringLiteral("D1"), QStringLiteral("db.n"),
                         DeviceBinding::parse(QStringLiteral("L1;D1;R;1;10;Cycle Read")));
    QStringList rowsShown;
    // show(0) runs the window as a modal dialog, so its rows have to be read from inside.
    // Rejecting it ends the run; with its rows valid the window lets go.
    fixture.onNextDialog<DeviceDialog>([&rowsShown, table](DeviceDialog *dialog) {
        rowsShown = rowTexts(table);
        dialog->reject();
    });
    QCOMPARE(window.show(0), 0);
    QCOMPARE(rowsShown.size(), 3);
    QCOMPARE(rowsShown.at(2), QStringLiteral("R|10|1|db.n||Cycle Read|enable"));

    window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    table->item(2, DeviceDataTable::AddressColumn)->setText(QString());
    // Escape, the window's close() and deviceDialogClose() are three ways out, and each has to
    // pass the check of the rows. QDialog treats Escape as a rejection and not as a close event,
    // so guarding the close event alone would let the edited rows slip away.
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.gui->texts(), QStringList{ "Data address can not be empty!" });
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    window.deviceDialogClose();
    QVERIFY(window.isVisible());

    table->item(2, DeviceDataTable::AddressColumn)->setText(QStringLiteral("11"));
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.isVisible());
    // Although Escape is a rejection for a dialog, the valid rows are stored. Leaving this window
    // does not discard what was edited.
    QCOMPARE(dataTexts(d1).at(2), QStringLiteral("R|11|1|db.n||Cycle Read|enable"));

    // The close button stores as well.
    window.QDialog::show();
    table->item(2, DeviceDataTable::GroupColumn)->setText(QStringLiteral("3"));
    // The button is found by its visible text. The group is changed without moving to another
    // device, so the click itself must store the row.
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Close"))
            button->click();
    }
    QVERIFY(!window.isVisible());
    QCOMPARE(dataTexts(d1).at(2), QStringLiteral("R|11|3|db.n||Cycle Read|enable"));
}

// Device data read from a file the designer did not write may fail the
// check (here an empty group and an address the driver refuses). Closing
// says what is wrong and closes; the data stay as read and are saved back
// unchanged. Mending one row leaves the other as it was read, told but not
// holding the user; only an edited row that fails holds the user.
void TestDeviceManager::foreignRowsDoNotHoldTheUser()
{
    DeviceFixture fixture;
    DeviceDialog window;
    // The attributes are written in full and in the order and layout the writer uses, so that the
    // saved file can be compared byte for byte. A missing attribute would be added with its
    // default on saving and break the comparison. The first item lacks a group and the second has
    // an area the driver does not know.
    const QByteArray foreign = R"(<?xml version="1.0" encoding="UTF-8"?>
<devices>
    <link name="L1" period="500" status_var="" control_var="" enable="1" redundtype="master" masterlink="" timeout="500" params="" driver="serial" devname="COM1" baudrate="19200" data_bits="8" parity="1" stop_bits="1">
        <device name="D1" address="01" driver="mewtocol" manufacturer="" product="" params="" status_var="" control_var="" enable="1">
            <data type="DT" address="100" dataname="db.a" status_var="" group="" mode="read" enable="1"/>
            <data type="ZZ" address="7" dataname="db.b" status_var="" group="0" mode="read" enable="1"/>
        </device>
    </link>
</devices>)";
    loadProject(fixture, window, foreign);
    window.deviceTree()->setCurrentItem(item(window, 0, 0));
    QCOMPARE(window.dataTable()->rowCount(), 2);
    window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::keyClick(&window, Qt::Key_Escape);
    // Two rows are faulty but one message appears: the check ends at the first fault, the empty
    // group. As no cell was edited, the window still closes, in contrast to
    // closingStoresTheRows().
    QCOMPARE(fixture.gui->texts(), QStringList{ "Data group can not be empty!" });
    QVERIFY(!window.isVisible());
    window.saveProject(fixture.project);
    QCOMPARE(fixture.readFile(QStringLiteral("device.xml")), foreign);

    // The first row mended: the second, as read, is told and kept.
    fixture.gui->shown.clear();
    window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.dataTable()->item(0, DeviceDataTable::GroupColumn)->setText(QStringLiteral("1"));
    QVERIFY(window.close());
    // The edited first row now passes, so the check reaches the second one. That row was not
    // edited, so its fault is reported and close() still succeeds.
    QCOMPARE(fixture.gui->texts().size(), 1);
    QVERIFY(fixture.gui->texts().first().startsWith(QStringLiteral("Invalid device data, please check!")));
    window.saveProject(fixture.project);
    QByteArray mended = foreign;
    // The pattern includes the address and the variable, so it fits the first item alone. The
    // comparison then demands that its group is the one difference in the file and that the
    // refused second item was written back as it was read.
    mended.replace(R"(address="100" dataname="db.a" status_var="" group="")", R"(address="100" dataname="db.a" status_var="" group="1")");
    QCOMPARE(fixture.readFile(QStringLiteral("device.xml")), mended);

    // The refused row edited, and still refused: it must be mended before
    // the window goes.
    fixture.gui->shown.clear();
    window.QDialog::show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.deviceTree()->setCurrentItem(item(window, 0, 0));
    // Going from 7 to 8 does not make the row valid, but it makes it an edited one. From here on
    // the fault is the user's own and has to be mended before the window closes.
    window.dataTable()->item(1, DeviceDataTable::AddressColumn)->setText(QStringLiteral("8"));
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QCOMPARE(fixture.gui->texts().size(), 1);
    QVERIFY(fixture.gui->texts().first().startsWith(QStringLiteral("Invalid device data, please check!")));
    // Takes the window off the screen without a close event, so the check that has just held it is
    // not asked again before it is destroyed.
    window.hide();
}

// A binding made from the real-time database editor is checked as the
// device's rows would be with it: the item it adds or changes must pass
// (faults of other items are not its business).
void TestDeviceManager::bindingsAreChecked_data()
{
    // The row number in a message is the one the item would have in the table, counted from 1. D1
    // holds two items, so a new variable is row 3, while db.a is already bound and stays row 1.
    // Type and address are joined to the name shown: DT and 102 give "DT102".
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("binding");
    QTest::addColumn<QString>("message"); // empty: accepted

    QTest::newRow("short to a 16-bit area") << "D1" << "db.s" << "L1;D1;DT;0;102;Cycle Read" << "";
    QTest::newRow("float to a 16-bit area")
            << "D1" << "db.f" << "L1;D1;DT;0;102;Cycle Read"
            << "Data type mismatch in row 3, please check!\n\nData name: DT102 holds 16-bit integer values, "
               "Realtime database name: db.f is of type float";
    QTest::newRow("bound item changed to a 32-bit area")
            << "D1" << "db.a" << "L1;D1;DT_LONG;0;4;Cycle Read"
            << "Data type mismatch in row 1, please check!\n\nData name: DT_LONG4 holds 32-bit integer values, "
               "Realtime database name: db.a is of type short";
    QTest::newRow("address the driver refuses")
            << "D1" << "db.s" << "L1;D1;ZZ;0;1;Cycle Read"
            << "Invalid device data, please check!\n\nData name: ZZ1, Realtime database name: db.s, "
               "Access mode: Cycle Read";
    // Without a loaded driver there is nothing that could judge the address or the width of the
    // area, so the binding is accepted, even for a float variable.
    QTest::newRow("device without driver module") << "D2" << "db.f" << "L1;D2;W;0;3;Cycle Read" << "";
}

void TestDeviceManager::bindingsAreChecked()
{
    QFETCH(QString, device);
    QFETCH(QString, variable);
    QFETCH(QString, binding);
    QFETCH(QString, message);

    DeviceFixture fixture;
    // The types the check compares with the data area. Each variable used in the rows is listed,
    // as the messages name its type.
    fixture.devicesRtdb.types = { { "db.a", "short" }, { "db.b", "short" }, { "db.s", "short" }, { "db.f", "float" } };
    DeviceDialog window;
    loadProject(fixture, window);
    QCOMPARE(window.checkDeviceData(QStringLiteral("L1"), device, variable, DeviceBinding::parse(binding)), message.isEmpty());
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    // The check changes nothing.
    QCOMPARE(window.findDataBinding(QStringLiteral("db.f")).text(), QString());
    // The item is tried out as if it were in the device but must not stay there: D1 still has its
    // two items, whether the check passed or not.
    QCOMPARE(dataTexts(window.root()->links().at(0)->devices().at(0)).size(), 2);
}

// The Modbus driver on a serial line and on TCP, the catalogue offering
// the input and output points on the serial line only: a row the user
// turns into a point is refused on the TCP device with the message of
// every refused binding, at its row, and the user stays on the device; on
// the serial device it is taken. A binding made from the real-time database
// editor is checked the same way.
void TestDeviceManager::linkDecidesTheOfferedAreas_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message"); // empty: taken

    QTest::newRow("input point on TCP")
            << 1 << "I" << "0.0.1"
            << "Invalid device data, please check!\n\nData name: I0.0.1, Realtime database name: db.b, "
               "Access mode: Cycle Read";
    QTest::newRow("output point on TCP")
            << 1 << "Q" << "1.2.3"
            << "Invalid device data, please check!\n\nData name: Q1.2.3, Realtime database name: db.b, "
               "Access mode: Cycle Read";
    QTest::newRow("register on TCP") << 1 << "MW" << "9" << "";
    QTest::newRow("input point on a serial line") << 0 << "I" << "0.0.1" << "";
    QTest::newRow("output point on a serial line") << 0 << "Q" << "1.2.3" << "";
}

void TestDeviceManager::linkDecidesTheOfferedAreas()
{
    QFETCH(int, link);
    QFETCH(QString, area);
    QFETCH(QString, address);
    QFETCH(QString, message);

    // Each link with device D1 of two rows and an empty D2.
    const QByteArray linkDevices = R"(
        <device name="D1" address="01" driver="vorda">
            <data type="M" address="1" dataname="db.a" group="0" mode="read" enable="1"/>
            <data type="MW" address="2" dataname="db.b" group="0" mode="read" enable="1"/>
        </device>
        <device name="D2" address="02" driver="vorda"/>
    )";
    // The same device block is put under both links, so D1 is identical on the serial line and on
    // TCP. A difference in the outcome can then come only from the type of the link.
    const QByteArray devices = R"(<?xml version="1.0" encoding="UTF-8"?>
<devices>
    <link name="L1" driver="serial" baudrate="19200">)" + linkDevices + R"(</link>
    <link name="L2" driver="tcpclient" server_ip="10.0.0.1" server_port="502">)" + linkDevices + R"(</link>
</devices>)";
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window, devices);
    const QByteArray catalogue = R"(<?xml version="1.0" encoding="UTF-8"?>
<iodevicedrivers>
  <link name="serial">
    <devicedriver name="vorda" description="Modbus RTU">
      <datatype name="M" vartype="bit"/><datatype name="I" vartype="bit"/>
      <datatype name="Q" vartype="bit"/><datatype name="MW" vartype="short,ushort"/>
    </devicedriver>
  </link>
  <link name="tcpclient">
    <devicedriver name="vorda" description="Modbus TCP">
      <datatype name="M" vartype="bit"/><datatype name="MW" vartype="short,ushort"/>
    </devicedriver>
  </link>
</iodevicedrivers>)";
    const QString cataloguePath = fixture.filePath(QStringLiteral("areas.xml"));
    QVERIFY(fixture.writeFile(QStringLiteral("areas.xml"), catalogue));
    QVERIFY2(SystemDeviceInfo::instance()->readFile(cataloguePath), qPrintable(SystemDeviceInfo::instance()->errorText()));

    // The binding dialog's check.
    const QString linkName = link == 0 ? QStringLiteral("L1") : QStringLiteral("L2");
    // Group 0 stands before the address here. The variable db.b is already bound in the device, so
    // the check treats this as a change of the second item, not as a new one.
    const QString binding = QStringList{ linkName, "D1", area, "0", address, "Cycle Read" }.join(QLatin1Char(';'));
    QCOMPARE(window.checkDeviceData(linkName, QStringLiteral("D1"), QStringLiteral("db.b"), DeviceBinding::parse(binding)),
             message.isEmpty());
    QCOMPARE(fixture.gui->texts(), message.isEmpty() ? QStringList() : QStringList{ message });
    // The table's check below gives the same text; without clearing, its message would be mixed
    // with the one of the binding check.
    fixture.gui->shown.clear();

    // The table's check when the user moves on.
    DeviceTree *tree = window.deviceTree();
    DeviceDataTable *table = window.dataTable();
    tree->setCurrentItem(item(window, link, 0));
    QCOMPARE(table->rowCount(), 2);
    // Type and address are set one after the other, so for a moment the new area stands beside the
    // old address "2". The row is judged when the user leaves the device, not after each cell, so
    // this state causes no message.
    table->item(1, DeviceDataTable::TypeColumn)->setText(area);
    table->item(1, DeviceDataTable::AddressColumn)->setText(address);
    // D2 of the same link is the target because it has no rows of its own, and moving there is
    // what starts the check.
    tree->setCurrentItem(item(window, link, 1));
    if (message.isEmpty()) {
        QCOMPARE(fixture.gui->texts(), QStringList());
        QCOMPARE(table->currentTreeItem(), item(window, link, 1));
        // The row was taken over into the model with its new area and address, and the table has
        // moved on to the second device.
        QCOMPARE(dataTexts(window.root()->links().at(link)->devices().at(0)).at(1),
                 QStringList({ area, address, "0", "db.b", "", "Cycle Read", "enable" }).join(QLatin1Char('|')));
        return;
    }
    QCOMPARE(fixture.gui->texts(), QStringList{ message });
    QCOMPARE(table->currentRow(), 1);
    // The return to the first device is made later from the event loop, so the comparison waits
    // for it. The table has stayed there the whole time.
    QTRY_COMPARE(tree->currentItem(), item(window, link, 0));
    QCOMPARE(table->currentTreeItem(), item(window, link, 0));
}

void TestDeviceManager::bindingDialog()
{
    DeviceFixture fixture;
    {
        // Without links the lists stay empty and OK accepts at once.
        DeviceDialog empty;
        fixture.adopt(&empty);
        empty.createNewProject(fixture.project);
        IoInformation dialog(nullptr, DeviceBinding::parse(QStringLiteral("L1;D1;DT;0;100;Cycle Read")));
        QCOMPARE(dialog.form()->linkscomboBox->count(), 0);
        QCOMPARE(dialog.form()->devicecomboBox->count(), 0);
        // Grouping after OK is switched on unless the user turns it off.
        QVERIFY(dialog.autoGroup());
        click(&dialog, "okButton");
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The window is destroyed at the end of this block, but the list of managers is shared and
        // outlives it. Left in the list, its pointer would dangle, and the dialogs below could
        // find it in place of the real window.
        QHmiProject::m_managers.removeAll(&empty);
    }
    DeviceDialog window;
    loadProject(fixture, window);

    IoInformation fresh(nullptr, DeviceBinding());
    Ui::IoInformation *form = fresh.form();
    // The list begins with an empty entry, which means "not bound" and is the choice for a fresh
    // binding. The links therefore start at row 1, and L2 is row 2.
    QCOMPARE(comboTexts(form->linkscomboBox), (QStringList{ "", "L1", "L2" }));
    QCOMPARE(form->linkscomboBox->currentIndex(), 0);
    QCOMPARE(form->devicecomboBox->count(), 0);
    QCOMPARE(form->modecomboBox->currentText(), QStringLiteral("Cycle Read"));
    QCOMPARE(fresh.windowTitle(), QStringLiteral("IO Device Configuration"));

    // Field 3 is the group, field 4 the address.
    IoInformation bound(nullptr, DeviceBinding::parse(QStringLiteral("L1;D1;DT_LONG;3;120;Cycle Write")));
    form = bound.form();
    QCOMPARE((QStringList{ form->linkscomboBox->currentText(), form->devicecomboBox->currentText(),
                           form->datatypecomboBox->currentText(), form->GrouplineEdit->text(),
                           form->AddresslineEdit->text(), form->modecomboBox->currentText() }),
             (QStringList{ "L1", "D1", "DT_LONG", "3", "120", "Cycle Write" }));
    // What was put in comes out unchanged. Swapped fields for group and address would show here,
    // since 3 and 120 differ.
    QCOMPARE(bound.binding().text(), QStringLiteral("L1;D1;DT_LONG;3;120;Cycle Write"));

    // A binding whose device or link has gone selects nothing there; an
    // access-mode text of other letter case selects no mode.
    IoInformation goneDevice(nullptr, DeviceBinding::parse(QStringLiteral("L1;D9;DT;3;120;cycle write")));
    QCOMPARE(comboTexts(goneDevice.form()->devicecomboBox), (QStringList{ "D1", "D2" }));
    // The link is still there, so its devices are offered, but none is selected in place of the
    // missing one. Without a device there are no data types, while the group from the binding is
    // kept for the user to see.
    QCOMPARE(goneDevice.form()->devicecomboBox->currentIndex(), -1);
    QCOMPARE(goneDevice.form()->datatypecomboBox->count(), 0);
    QCOMPARE(goneDevice.form()->modecomboBox->currentIndex(), -1);
    QCOMPARE(goneDevice.form()->GrouplineEdit->text(), QStringLiteral("3"));
    IoInformation goneLink(nullptr, DeviceBinding::parse(QStringLiteral("L9;D1;DT;3;120;Cycle Read")));
    QCOMPARE(goneLink.form()->linkscomboBox->currentIndex(), -1);
    click(&goneLink, "okButton");
    // With no link selected the address and group are not asked for, so OK closes the dialog
    // without a message, as it does for the empty link.
    QCOMPARE(goneLink.result(), int(QDialog::Accepted));
    QVERIFY(fixture.gui->shown.isEmpty());
}

void TestDeviceManager::bindingDialogChoices()
{
    DeviceFixture fixture;
    DeviceDialog window;
    loadProject(fixture, window);
    IoInformation dialog(nullptr, DeviceBinding::parse(QStringLiteral("L1;D1;DT_LONG;3;120;Cycle Write")));
    Ui::IoInformation *form = dialog.form();

    // Another device: its first data type, fields cleared, "Cycle Read".
    form->devicecomboBox->setCurrentIndex(1);
    // The data types belong to the device's driver, so they change along with the device. Group
    // and address are cleared too, since an address of the old device need not exist on the new
    // one.
    QCOMPARE(comboTexts(form->datatypecomboBox), QStringList{ "W" });
    QCOMPARE(form->datatypecomboBox->currentIndex(), 0);
    QVERIFY(form->GrouplineEdit->text().isEmpty() && form->AddresslineEdit->text().isEmpty());
    QCOMPARE(form->modecomboBox->currentIndex(), 0);

    // Address and group are needed once a link is chosen.
    click(&dialog, "okButton");
    // Filling in the address lets the second click get as far as the group, so the two messages
    // come from two clicks, one each. Neither click closes the dialog.
    form->AddresslineEdit->setText(QStringLiteral("5"));
    click(&dialog, "okButton");
    QCOMPARE(fixture.gui->texts(), (QStringList{ "Address is NULL,Please Setting!", "Group is NULL,Please Setting!" }));
    QCOMPARE(fixture.gui->shown.at(0).title, QStringLiteral("Error:"));
    QCOMPARE(fixture.gui->shown.at(0).icon, QMessageBox::Warning);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // Another link: its first device and that device's first data type; a
    // link without catalogue entry gives an empty data type.
    form->modecomboBox->setCurrentIndex(3);
    // Row 2 is L2, as the empty entry takes row 0. The mode was moved to row 3 just before, so its
    // return to row 0 is visible as the effect of the new link.
    form->linkscomboBox->setCurrentIndex(2);
    QCOMPARE(comboTexts(form->devicecomboBox), QStringList{ "D1" });
    QCOMPARE(form->datatypecomboBox->count(), 0);
    QVERIFY(form->AddresslineEdit->text().isEmpty());
    QCOMPARE(form->modecomboBox->currentIndex(), 0);

    // The empty link empties the lists and lets OK remove the binding.
    form->linkscomboBox->setCurrentIndex(0);
    QCOMPARE(form->devicecomboBox->count(), 0);
    QCOMPARE(form->datatypecomboBox->count(), 0);
    click(&dialog, "okButton");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The text keeps its six fields: the five in front are empty and the mode still has its
    // default. The empty link in front is what marks the variable as not bound.
    QCOMPARE(dialog.binding().text(), QStringLiteral(";;;;;Cycle Read"));
}

// Creates the QApplication that the widgets need and then runs the slots. The class with Q_OBJECT
// is defined in this source file and not in a header, so its generated meta-object code has to be
// included here as well.
QTEST_MAIN(TestDeviceManager)
#include "tst_devicemanager.moc"
