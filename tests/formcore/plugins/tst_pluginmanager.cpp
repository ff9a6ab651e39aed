/*
 * Checks how widget plug-ins are found, loaded, disabled and rescanned, and how the XML
 * description of a component is parsed. The parsing tests work on a QDesignerCustomWidgetData
 * alone; the others copy prebuilt libraries into a temporary "modules" folder and point a
 * QDesignerPluginManager at it. init() and cleanup() give each run a new folder, empty settings
 * and a new core, so no test sees the files or the disabled list of another. A plug-in compiled
 * into the test shares one global component list with the tests, which fill it when they need
 * built-in components.
 */
#include "pluginmanager.h"
#include "qdesignercustomwidgetinterface.h"
#include "qdesignerformeditorinterface.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPluginLoader>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>
#include <QtWidgets/QWidget>

using StringPropertyType = QDesignerCustomWidgetData::StringPropertyType;
// Lets the enum travel through a test data column and QFETCH, which need a registered metatype.
Q_DECLARE_METATYPE(QDesignerCustomWidgetData::ParseResult)

namespace {

// A component that the static plug-in of this test hands out.
class StaticComponent : public QDesignerCustomWidgetInterface
{
public:
    // Only the name varies. The class supplies no XML of its own, so the description parsed for it
    // is the interface's default, which staticPluginsComeFirst expects to carry this name as its
    // class.
    explicit StaticComponent(const QString &name) : m_name(name) { }
    QString name() const override { return m_name; }
    QString group() const override { return QString(); }
    QString toolTip() const override { return QString(); }
    QString whatsThis() const override { return QString(); }
    QString includeFile() const override { return QString(); }
    QIcon icon() const override { return QIcon(); }
    bool isContainer() const override { return false; }
    QWidget *createWidget(QWidget *parent) override { return new QWidget(parent); }

private:
    QString m_name;
};

// Returned by reference, so that tests can append to the very list the static plug-in reads. It
// holds plain pointers to components living on a test's stack and owns none of them; cleanup() has
// to empty it.
QList<QDesignerCustomWidgetInterface *> &staticWidgets()
{
    static QList<QDesignerCustomWidgetInterface *> widgets;
    return widgets;
}

// Keeps the list's order, which some tests compare as it is and others put through sorted().
QStringList namesOf(const QDesignerPluginManager::CustomWidgetList &widgets)
{
    QStringList names;
    for (QDesignerCustomWidgetInterface *c : widgets)
        names.append(c->name());
    return names;
}

// Works on its own copy. Used where a test does not want to depend on the order in which a folder
// scan returns files.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Compiled in: its components come before those of every plug-in file.
class TestStaticPlugin : public QObject, public CustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.orvane.Qt.StaVio.CustomWidgetCollection")
    Q_INTERFACES(CustomWidgetCollectionInterface)
public:
    // Reads the list anew on each call, so a component appended after a manager was set up can
    // still appear when its lists are rebuilt.
    QList<QDesignerCustomWidgetInterface *> customWidgets() const override { return staticWidgets(); }
};

class TestPluginManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs this before every test function and every data row, and cleanup() after each.
    void init();
    void cleanup();

    void parseXml_data();
    void parseXml();
    void stringPropertyTypes();
    void parsedDataIsSharedUntilReparsed();

    void missingAndRelativeFoldersGiveNothing();
    void registersLibrariesAndRecordsFailures();
    void customWidgetsOfLoadedPlugins();
    void disabledPluginsComeFromTheSettings();
    void registerNewPluginsRebuildsTheLists();
    void staticPluginsComeFirst();

private:
    QString modulesDir() const { return m_dir->filePath(QStringLiteral("modules")); }
    QString install(const char *source, const QString &fileName) const;

    // Null until the first init(), so modulesDir() must not be used before that. Resetting it
    // deletes the previous test's folder.
    QScopedPointer<QTemporaryDir> m_dir;
    QDesignerFormEditorInterface *m_core = nullptr;
};

// QSettings objects made without arguments take their location from these two names. A name of its
// own keeps the clear() in init() away from the settings of any other program.
void TestPluginManager::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OrVane"));
    QCoreApplication::setApplicationName(QStringLiteral("PanelForgePluginTest"));
}

void TestPluginManager::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("modules")));
    // A manager writes its disabled list when it is destroyed, so a list left by an earlier test
    // would otherwise disable plug-ins in this one.
    QSettings().clear();
    m_core = new QDesignerFormEditorInterface;
}

// Also runs after a failed test. The component pointers refer to locals of the test that just
// ended, so they must not reach the next one.
void TestPluginManager::cleanup()
{
    delete m_core;
    m_core = nullptr;
    staticWidgets().clear();
}

// Returns the full path, or an empty string if the copy fails, which is what callers test for.
QString TestPluginManager::install(const char *source, const QString &fileName) const
{
    const QString target = QDir(modulesDir()).filePath(fileName);
    // QFile::copy does not overwrite, and registerNewPluginsRebuildsTheLists replaces a library
    // under the same name. When there is no such file, the failed removal does no harm.
    QFile::remove(target);
    if (!QFile::copy(QString::fromUtf8(source), target))
        return QString();
    return target;
}

// Each row holds the XML, the expected result and the exact message, then the class name and four
// details. The component asked for is named Gauge in all of them.
void TestPluginManager::parseXml_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QDesignerCustomWidgetData::ParseResult>("result");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("details"); // language, display name, extends, add-page method

    // Errors met while reading the content arrive wrapped in this sentence, with the specific
    // reason in place of %1. Warnings and the "no such element" error come without it.
    const QString xmlError = QStringLiteral(
        "An XML error was encountered when parsing the XML of the custom widget Gauge: %1");
    const QStringList none{ QString(), QString(), QString(), QString() };

    QTest::newRow("plain widget element")
        << "<widget class=\"Gauge\" name=\"gauge\"/>" << QDesignerCustomWidgetData::ParseOk << QString()
        << "Gauge" << none;
    // Element names match in any letter case, while values keep theirs: "C++" is expected back as
    // written.
    QTest::newRow("full description, names in any case")
        << "<UI language=\"C++\" displayname=\"My Gauge\"><Widget class=\"Gauge\"/>"
           "<customwidgets><CustomWidget><class>Gauge</class><Extends>QFrame</Extends>"
           "<addpagemethod>addPage</addpagemethod></CustomWidget></customwidgets></UI>"
        << QDesignerCustomWidgetData::ParseOk << QString() << "Gauge"
        << QStringList{ "C++", "My Gauge", "QFrame", "addPage" };
    QTest::newRow("ui without custom widget part")
        << "<ui language=\"c++\"><widget class=\"Gauge\"/></ui>" << QDesignerCustomWidgetData::ParseOk
        << QString() << "Gauge" << QStringList{ "c++", QString(), QString(), QString() };
    // With no class attribute the class name stays empty, and parseXml() then expects the data to
    // count as null although the result is just a warning.
    QTest::newRow("missing class attribute")
        << "<widget name=\"gauge\"/>" << QDesignerCustomWidgetData::ParseWarning
        << "The class attribute for the class Gauge is missing." << QString() << none;
    // A mismatch keeps the class name from the XML, here Other, and does not replace it with the
    // component's.
    QTest::newRow("class attribute of another class")
        << "<widget class=\"Other\"/>" << QDesignerCustomWidgetData::ParseWarning
        << "The class attribute for the class Other does not match the class name Gauge." << "Other" << none;
    QTest::newRow("no widget element")
        << "<ui><custom/></ui>" << QDesignerCustomWidgetData::ParseError
        << "The XML of the custom widget Gauge does not contain any of the elements <widget> or <ui>."
        << QString() << none;
    QTest::newRow("not well-formed")
        << "<widget class=\"Gauge\"" << QDesignerCustomWidgetData::ParseError
        << xmlError.arg("Premature end of document.") << QString() << none;
    // The widget element was read before the error, so its class name is expected to survive the
    // failed parse.
    QTest::newRow("element inside extends")
        << "<ui><widget class=\"Gauge\"/><customwidget><extends><b/></extends></customwidget></ui>"
        << QDesignerCustomWidgetData::ParseError << xmlError.arg("Expected character data.") << "Gauge" << none;
    // The class mismatch alone would give a warning. The bad specification comes later and decides
    // both the result and the message, but the class name Other remains.
    QTest::newRow("later error replaces the warning")
        << "<ui><widget class=\"Other\"/><customwidget><propertyspecifications><tooltip/>"
           "</propertyspecifications></customwidget></ui>"
        << QDesignerCustomWidgetData::ParseError
        << xmlError.arg("An invalid property specification ('tooltip') was encountered. Supported types: "
                        "stringpropertyspecification")
        << "Other" << none;
    QTest::newRow("specification without type")
        << "<ui><widget class=\"Gauge\"/><customwidget><propertyspecifications>"
           "<stringpropertyspecification name=\"text\"/></propertyspecifications></customwidget></ui>"
        << QDesignerCustomWidgetData::ParseError << xmlError.arg("A required attribute ('type') is missing.")
        << "Gauge" << none;
    QTest::newRow("specification without name")
        << "<ui><widget class=\"Gauge\"/><customwidget><propertyspecifications>"
           "<stringpropertyspecification type=\"url\"/></propertyspecifications></customwidget></ui>"
        << QDesignerCustomWidgetData::ParseError << xmlError.arg("A required attribute ('name') is missing.")
        << "Gauge" << none;
    // Unlike element names, the type words are compared with their letter case, so "SingleLine" is
    // refused.
    QTest::newRow("type word in other letter case")
        << "<ui><widget class=\"Gauge\"/><customwidget><propertyspecifications>"
           "<stringpropertyspecification name=\"text\" type=\"SingleLine\"/></propertyspecifications>"
           "</customwidget></ui>"
        << QDesignerCustomWidgetData::ParseError
        << xmlError.arg("'SingleLine' is not a valid string property specification.") << "Gauge" << none;
}

// Runs one row against a new data object. The path passed in is just carried along, and no file
// needs to exist there.
void TestPluginManager::parseXml()
{
    QFETCH(QString, xml);
    QFETCH(QDesignerCustomWidgetData::ParseResult, result);
    QFETCH(QString, message);
    QFETCH(QString, className);
    QFETCH(QStringList, details);

    QDesignerCustomWidgetData data(QStringLiteral("/plugins/gauge.so"));
    // Starts non-empty so that the rows without a message show that a successful parse clears it.
    QString errorMessage = QStringLiteral("stale");
    QCOMPARE(data.parseXml(xml, QStringLiteral("Gauge"), &errorMessage), result);
    QCOMPARE(errorMessage, message);
    QCOMPARE(data.xmlClassName(), className);
    // After an error the four details are left unchecked, so a row's empty list makes no promise
    // about them.
    if (result != QDesignerCustomWidgetData::ParseError) {
        QCOMPARE(data.xmlLanguage(), details.at(0));
        QCOMPARE(data.xmlDisplayName(), details.at(1));
        QCOMPARE(data.xmlExtends(), details.at(2));
        QCOMPARE(data.xmlAddPageMethod(), details.at(3));
    }
    // Neither the path nor the null rule depends on the result: the path stays as given, and the
    // data is null exactly when no class name was read.
    QCOMPARE(data.pluginPath(), QStringLiteral("/plugins/gauge.so"));
    QCOMPARE(data.isNull(), className.isEmpty());
}

// Covers how the type word, the notr attribute and a repeated name combine into a validation mode
// and a translatable flag.
void TestPluginManager::stringPropertyTypes()
{
    QDesignerCustomWidgetData data(QStringLiteral("/plugins/gauge.so"));
    QString errorMessage;
    const QString xml = QStringLiteral(
        "<ui><widget class=\"Gauge\"/><customwidget><propertyspecifications>"
        "<stringpropertyspecification name=\"a\" type=\"multiline\" notr=\"true\"/>"
        "<stringpropertyspecification name=\"b\" type=\"objectnamescope\" notr=\"1\"/>"
        "<stringpropertyspecification name=\"c\" type=\"url\" notr=\"yes\"/>"
        "<stringpropertyspecification name=\"d\" type=\"stylesheet\"/>"
        "<stringpropertyspecification name=\"a\" type=\"objectname\"/>"
        "</propertyspecifications></customwidget></ui>");
    QCOMPARE(data.parseXml(xml, QStringLiteral("Gauge"), &errorMessage), QDesignerCustomWidgetData::ParseOk);

    // "true" and "1" would switch translation off, but "yes" does not, so c stays translatable.
    // The second entry for a replaces the first completely: its mode becomes the object name one
    // and the earlier notr="true" is gone. The name e is not declared and gets the default,
    // translatable rich text.
    const struct {
        const char *name;
        bool declared;
        qdesigner_internal::TextPropertyValidationMode mode;
        bool translatable;
    } expected[] = {
        { "a", true, qdesigner_internal::ObjectNameValidation, true }, // the later one wins
        { "b", true, qdesigner_internal::ScopedObjectNameValidation, false },
        { "c", true, qdesigner_internal::UrlValidation, true },
        { "d", true, qdesigner_internal::StyleSheetValidation, true },
        { "e", false, qdesigner_internal::RichTextValidation, true },
    };
    for (const auto &e : expected) {
        // The starting pair differs from every expected pair in at least one half, so each row
        // proves that the call wrote its result, even for e, where it returns false.
        StringPropertyType type(qdesigner_internal::UrlValidation, false);
        QCOMPARE(data.xmlStringPropertyType(QString::fromLatin1(e.name), &type), e.declared);
        QCOMPARE(type.first, e.mode);
        QCOMPARE(type.second, e.translatable);
    }
}

// Copies may share their parsed content, but parsing into one of them must not change the other.
void TestPluginManager::parsedDataIsSharedUntilReparsed()
{
    QDesignerCustomWidgetData data(QStringLiteral("/plugins/gauge.so"));
    QString errorMessage;
    data.parseXml(QStringLiteral("<widget class=\"Gauge\"/>"), QStringLiteral("Gauge"), &errorMessage);
    // Has to be taken between the two parses, so that the second one finds the content shared.
    const QDesignerCustomWidgetData copy = data;
    data.parseXml(QStringLiteral("<widget class=\"Meter\"/>"), QStringLiteral("Meter"), &errorMessage);
    QCOMPARE(copy.xmlClassName(), QStringLiteral("Gauge"));
    QCOMPARE(data.xmlClassName(), QStringLiteral("Meter"));
    QCOMPARE(copy.pluginPath(), data.pluginPath());
    QVERIFY(QDesignerCustomWidgetData().isNull());
}

// Folders that do not exist and paths that are not absolute are passed over without being recorded
// as failures.
void TestPluginManager::missingAndRelativeFoldersGiveNothing()
{
    // A loadable library really lies in the folder, so the empty results below come from how the
    // path is given and not from an empty folder.
    QVERIFY(!install(TESTGAUGE_PLUGIN, QStringLiteral("gauge.so")).isEmpty());
    QDesignerPluginManager manager(m_core);
    QCOMPARE(QDesignerPluginManager::defaultPluginPaths(),
             QStringList(QCoreApplication::applicationDirPath() + QStringLiteral("/modules")));

    manager.setPluginPaths({ m_dir->filePath(QStringLiteral("absent")) });
    QVERIFY(manager.registeredPlugins().isEmpty());
    QVERIFY(manager.failedPlugins().isEmpty());

    // A "modules" folder in the current directory is never scanned.
    const QString previous = QDir::currentPath();
    // From here "modules" would resolve to the folder holding gauge.so, which makes the refusal of
    // relative paths meaningful.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    manager.setPluginPaths({ QStringLiteral("modules"), QStringLiteral("./modules") });
    manager.registerPlugin(QStringLiteral("modules/gauge.so"));
    // Restored before the checks, because a failing QVERIFY leaves the function at once and would
    // keep later tests in the temporary folder.
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(manager.registeredPlugins().isEmpty());
    QVERIFY(manager.failedPlugins().isEmpty());
    QVERIFY(QDesignerPluginManager::findPlugins(QStringLiteral("modules")).isEmpty());
    QVERIFY(!manager.instance(QStringLiteral("modules/gauge.so")));
}

// Mixes plug-ins, a library that is no plug-in, a text file and three kinds of link, then follows
// them from findPlugins() through registration to instances.
void TestPluginManager::registersLibrariesAndRecordsFailures()
{
    const QString gauge = install(TESTGAUGE_PLUGIN, QStringLiteral("gauge.so"));
    const QString collection = install(TESTCOLLECTION_PLUGIN, QStringLiteral("collection.so"));
    const QString foreign = install(TESTFOREIGN_PLUGIN, QStringLiteral("foreign.so"));
    // A library without plug-in content: the scan lists it, and loading it is what fails.
    const QString driver = install(TESTNOTAPLUGIN_LIBRARY, QStringLiteral("driver.so"));
    QVERIFY(!gauge.isEmpty() && !collection.isEmpty() && !foreign.isEmpty() && !driver.isEmpty());

    QDir modules(modulesDir());
    QFile readme(modules.filePath(QStringLiteral("README.txt")));
    QVERIFY(readme.open(QIODevice::WriteOnly));
    readme.close();
    // A link to a file in the same folder resolves to that file, so gauge.so must still appear
    // once.
    QVERIFY(QFile::link(gauge, modules.filePath(QStringLiteral("gauge-link.so"))));
    // The target was never created. Such a link appears in neither the scan result nor the
    // failures.
    QVERIFY(QFile::link(m_dir->filePath(QStringLiteral("gone.so")), modules.filePath(QStringLiteral("dangling.so"))));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("elsewhere")));
    const QString outside = m_dir->filePath(QStringLiteral("elsewhere/outside.so"));
    QVERIFY(QFile::copy(QString::fromUtf8(TESTGAUGE_PLUGIN), outside));
    // A link may lead out of the folder; the plug-in then goes by the path of its target, not by
    // that of the link.
    QVERIFY(QFile::link(outside, modules.filePath(QStringLiteral("outside-link.so"))));

    // Five paths remain of the eight entries in the folder: README.txt, the dangling link and the
    // second way to gauge.so drop out.
    QCOMPARE(sorted(QDesignerPluginManager::findPlugins(modulesDir())),
             sorted({ gauge, collection, foreign, driver, outside }));

    QDesignerPluginManager manager(m_core);
    manager.setPluginPaths({ modulesDir() });
    QCOMPARE(sorted(manager.registeredPlugins()), sorted({ gauge, collection, foreign, outside }));
    QCOMPARE(manager.failedPlugins(), QStringList(driver));
    QVERIFY2(manager.failureReason(driver).contains(QLatin1String("driver.so")),
             qPrintable(manager.failureReason(driver)));
    QVERIFY(manager.failureReason(gauge).isEmpty());
    // One instance for each registered plug-in; the failed driver.so adds none.
    QCOMPARE(manager.instances().size(), 4);
    QVERIFY(!manager.instance(driver));

    // Failures are sorted by path.
    const QString another = install(TESTNOTAPLUGIN_LIBRARY, QStringLiteral("another.so"));
    // Recorded after driver.so but expected before it, so the order in which failures occur does
    // not show.
    manager.registerPlugin(another);
    QCOMPARE(manager.failedPlugins(), QStringList({ another, driver }));
}

// Follows components from the loaded libraries to their parsed data. The checks before the first
// registeredCustomWidgets() call must stay ahead of it, since that call initialises the components
// and reads their XML.
void TestPluginManager::customWidgetsOfLoadedPlugins()
{
    const QString gauge = install(TESTGAUGE_PLUGIN, QStringLiteral("gauge.so"));
    const QString collection = install(TESTCOLLECTION_PLUGIN, QStringLiteral("collection.so"));
    const QString foreign = install(TESTFOREIGN_PLUGIN, QStringLiteral("foreign.so"));

    QDesignerPluginManager manager(m_core);
    manager.setPluginPaths({ modulesDir() });
    QCOMPARE(manager.registeredPlugins().size(), 3);

    // Nothing is instantiated before the first request.
    auto *gaugeRoot = qobject_cast<QDesignerCustomWidgetInterface *>(manager.instance(gauge));
    QVERIFY(gaugeRoot);
    QVERIFY(manager.customWidgetData(gaugeRoot).isNull());
    QVERIFY(!gaugeRoot->isInitialized());

    // Expected warnings are announced before the call that prints them; the test also fails if one
    // does not appear.
    QTest::ignoreMessage(QtWarningMsg,
                         "Designer: The class attribute for the class OtherName does not match the class name "
                         "TestMismatch.");
    // The pattern stops before the parser's own reason, which is therefore left open.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Designer: An XML error was encountered when parsing "
                                                           "the XML of the custom widget TestBroken: ")));
    const QDesignerPluginManager::CustomWidgetList widgets = manager.registeredCustomWidgets();
    // A warning keeps a component, as with TestMismatch, while the XML error drops TestBroken from
    // the list.
    QCOMPARE(sorted(namesOf(widgets)), QStringList({ "TestGauge", "TestLamp", "TestMismatch", "TestNull" }));
    QVERIFY(gaugeRoot->isInitialized());

    QStringList collectionNames;
    for (QDesignerCustomWidgetInterface *c : widgets) {
        const QDesignerCustomWidgetData data = manager.customWidgetData(c);
        QCOMPARE(data.pluginPath(), c == gaugeRoot ? gauge : collection);
        if (data.pluginPath() == collection)
            collectionNames.append(c->name());
    }
    // Within one plug-in the components keep the order in which it hands them out, so this list is
    // compared unsorted.
    QCOMPARE(collectionNames, QStringList({ "TestLamp", "TestNull", "TestMismatch" }));

    const QDesignerCustomWidgetData gaugeData = manager.customWidgetData(QStringLiteral("TestGauge"));
    QCOMPARE(gaugeData.xmlDisplayName(), QStringLiteral("Test Gauge"));
    QCOMPARE(gaugeData.xmlExtends(), QStringLiteral("QWidget"));
    StringPropertyType captionType;
    QVERIFY(gaugeData.xmlStringPropertyType(QStringLiteral("hmi_caption"), &captionType));
    // The second half is false: the caption's text is not translatable.
    QCOMPARE(captionType, StringPropertyType(qdesigner_internal::SingleLineValidation, false));

    const QDesignerCustomWidgetData lampData = manager.customWidgetData(QStringLiteral("TestLamp"));
    QCOMPARE(lampData.xmlLanguage(), QStringLiteral("C++"));
    QCOMPARE(lampData.xmlExtends(), QStringLiteral("QFrame"));
    QCOMPARE(lampData.xmlAddPageMethod(), QStringLiteral("addPage"));
    // Lookup goes by the component's own name, and the data found still carries the differing
    // class name from its XML.
    QCOMPARE(manager.customWidgetData(QStringLiteral("TestMismatch")).xmlClassName(), QStringLiteral("OtherName"));
    QVERIFY(manager.customWidgetData(QStringLiteral("TestScript")).isNull());
    // The lookup respects letter case.
    QVERIFY(manager.customWidgetData(QStringLiteral("testgauge")).isNull());

    // The list is built once.
    QCOMPARE(manager.registeredCustomWidgets(), widgets);
    // A plug-in that contributes no components to the list still counts as loaded and has its
    // instance.
    QVERIFY(manager.instance(foreign));
}

void TestPluginManager::disabledPluginsComeFromTheSettings()
{
    const QString gauge = install(TESTGAUGE_PLUGIN, QStringLiteral("gauge.so"));
    const QString collection = install(TESTCOLLECTION_PLUGIN, QStringLiteral("collection.so"));
    // Written before a manager exists, because the manager takes the list from the settings when
    // it is constructed. The doubled path must come back once.
    QSettings().setValue(QStringLiteral("PluginManager/DisabledPlugins"), QStringList({ gauge, gauge }));

    {
        QDesignerPluginManager manager(m_core);
        QCOMPARE(manager.disabledPlugins(), QStringList(gauge));
        manager.setPluginPaths({ modulesDir() });
        QCOMPARE(manager.registeredPlugins(), QStringList(collection));
        QVERIFY(manager.failedPlugins().isEmpty());
        QVERIFY(!manager.instance(gauge));
        // Naming a disabled plug-in directly does not get round the list.
        manager.registerPlugin(gauge);
        QCOMPARE(manager.registeredPlugins(), QStringList(collection));

        // Swapping the list takes effect at once: gauge.so registers and collection.so leaves,
        // with no new scan requested by the test.
        manager.setDisabledPlugins({ collection });
        QCOMPARE(manager.registeredPlugins(), QStringList(gauge));
        QVERIFY(manager.syncSettings());
        QCOMPARE(QSettings().value(QStringLiteral("PluginManager/DisabledPlugins")).toStringList(),
                 QStringList(collection));
        // The settings still hold collection.so from the sync above, so finding them empty
        // afterwards shows that a later write took place.
        manager.setDisabledPlugins({});
    }
    // The destructor writes the list back.
    QVERIFY(QSettings().value(QStringLiteral("PluginManager/DisabledPlugins")).toStringList().isEmpty());
}

// Goes through a rescan with no new file, then one with a new file and a replaced one.
void TestPluginManager::registerNewPluginsRebuildsTheLists()
{
    const QString gauge = install(TESTGAUGE_PLUGIN, QStringLiteral("gauge.so"));
    const QString late = install(TESTNOTAPLUGIN_LIBRARY, QStringLiteral("late.so"));
    // Declared before the manager, so the component outlives the manager that keeps a pointer to
    // it.
    StaticComponent late2(QStringLiteral("StaticLate"));

    QDesignerPluginManager manager(m_core);
    manager.setPluginPaths({ modulesDir() });
    QCOMPARE(manager.failedPlugins(), QStringList(late));
    // Builds the lists once, so that the component appended next can appear only through a
    // rebuild.
    QCOMPARE(namesOf(manager.registeredCustomWidgets()), QStringList("TestGauge"));

    staticWidgets().append(&late2);
    // False means that no plug-in was newly registered; late.so was still no plug-in and stays
    // recorded as failed.
    QVERIFY(!manager.registerNewPlugins());
    // Nothing new on disk, yet the lists are rebuilt.
    QCOMPARE(namesOf(manager.registeredCustomWidgets()), QStringList({ "StaticLate", "TestGauge" }));
    QCOMPARE(manager.failedPlugins(), QStringList(late));

    // A new plug-in, and a failed file replaced by a plug-in, register on
    // the next rescan; the failure record goes.
    const QString collection = install(TESTCOLLECTION_PLUGIN, QStringLiteral("collection.so"));
    // Puts a real plug-in at the path whose failure is on record.
    QVERIFY(!install(TESTGAUGE_PLUGIN, QStringLiteral("late.so")).isEmpty());
    // The collection just added brings its faulty descriptions along, so its two warnings have to
    // be announced again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("OtherName")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TestBroken")));
    QVERIFY(manager.registerNewPlugins());
    QVERIFY(manager.registeredPlugins().contains(collection));
    QVERIFY(manager.registeredPlugins().contains(late));
    QVERIFY(manager.failedPlugins().isEmpty());
    // One static component, TestGauge from gauge.so and again from late.so, and three from the
    // collection: 1 + 2 + 3 = 6. Two plug-ins with the same class name are both listed.
    QCOMPARE(manager.registeredCustomWidgets().size(), 6);
}

// Built-in components lead the list even though the folder was scanned before the list was asked
// for.
void TestPluginManager::staticPluginsComeFirst()
{
    install(TESTGAUGE_PLUGIN, QStringLiteral("gauge.so"));
    StaticComponent builtIn(QStringLiteral("BuiltIn"));
    staticWidgets().append(&builtIn);

    QDesignerPluginManager manager(m_core);
    manager.setPluginPaths({ modulesDir() });
    const QDesignerPluginManager::CustomWidgetList widgets = manager.registeredCustomWidgets();
    QCOMPARE(namesOf(widgets), QStringList({ "BuiltIn", "TestGauge" }));
    const QDesignerCustomWidgetData data = manager.customWidgetData(&builtIn);
    // A compiled-in component has no library file, so the program's own path serves as its plug-in
    // path.
    QCOMPARE(data.pluginPath(), QCoreApplication::applicationFilePath());
    QCOMPARE(data.xmlClassName(), QStringLiteral("BuiltIn"));
}

// Puts the static plug-in into the program's list of static plug-ins; without it the manager would
// not find the component list. Every manager in this test program sees it, which goes unnoticed in
// the other tests because the list is empty there.
Q_IMPORT_PLUGIN(TestStaticPlugin)

QTEST_MAIN(TestPluginManager)
#include "tst_pluginmanager.moc"
