/*
 * Exercises the typed settings wrapper against a QSettings-backed store: defaults, round trips,
 * template folders, the grid map and plain key forwarding. The wrapper is built over a core and
 * reaches the store through that core's settings manager, so several wrappers on one core see the
 * same values. init() gives each test a cleared store and a new core, which is why the tests don't
 * depend on their order.
 */
#include "qdesignerformeditorinterface.h"
#include "qdesignerqsettings.h"
#include "qdesignersharedsettings.h"

#include <QtTest>

using qdesigner_internal::Grid;
using qdesigner_internal::QDesignerSharedSettings;

// Runs against the real store: the test harness gives every test a private
// home and configuration folder.
class tst_QDesignerSharedSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void defaults();
    void newFormSize();
    void templatePaths();
    void gridRoundTrip();
    void qsettingsForwarding();
    void withoutSettingsManager();

private:
    QDesignerFormEditorInterface *m_core = nullptr;
};

void tst_QDesignerSharedSettings::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("OrVane"));
    QCoreApplication::setApplicationName(QStringLiteral("PanelForgeSettingsTest"));
    // init() clears the store before each test, so the run must stop here unless the home folder
    // is the private one. A failure in initTestCase() keeps the test functions from running.
    QVERIFY(QDir::homePath().contains(QLatin1String("test-home")));
}

void tst_QDesignerSharedSettings::init()
{
    // Null on the first call, which delete accepts. The last core is freed as a child of this
    // object.
    delete m_core;
    auto *settings = new QDesignerQSettings;
    settings->settings().clear();
    m_core = new QDesignerFormEditorInterface(this);
    m_core->setSettingsManager(settings);
}

void tst_QDesignerSharedSettings::defaults()
{
    const QDesignerSharedSettings s(m_core);
    QCOMPARE(s.newFormSize(), QSize(0, 0));
    QCOMPARE(s.formTemplate(), QString());
    QVERIFY(!s.zoomEnabled());
    QCOMPARE(s.zoom(), 100);
    QCOMPARE(s.defaultGrid(), Grid());
}

void tst_QDesignerSharedSettings::newFormSize()
{
    QDesignerSharedSettings s(m_core);
    QDesignerSettingsInterface *store = m_core->settingsManager();
    // One zero side still counts as a size and is stored. Only 0 x 0 removes the key, and a
    // missing key reads back as 0 x 0.
    s.setNewFormSize(QSize(0, 300));
    QVERIFY(store->contains("NewFormSize"));
    QCOMPARE(s.newFormSize(), QSize(0, 300));
    s.setNewFormSize(QSize(0, 0));
    QVERIFY(!store->contains("NewFormSize"));
    QCOMPARE(s.newFormSize(), QSize(0, 0));

    s.setFormTemplate("Widget.ui");
    s.setZoomEnabled(true);
    s.setZoom(150);
    // A second wrapper on the same core reads what the first one wrote, so the values live in the
    // store and not in the wrapper.
    const QDesignerSharedSettings again(m_core);
    QCOMPARE(again.formTemplate(), QStringLiteral("Widget.ui"));
    QVERIFY(again.zoomEnabled());
    QCOMPARE(again.zoom(), 150);
}

void tst_QDesignerSharedSettings::templatePaths()
{
    const QString userFolder = QDir::homePath() + "/.zqdev/templates";
    const QStringList defaults = QDesignerSharedSettings::defaultFormTemplatePaths();
    // The home folder is made when missing; the installation folder is
    // listed only when it exists (the test's program folder has none).
    QVERIFY(QFileInfo(userFolder).isDir());
    QCOMPARE(defaults, QStringList{ userFolder });

    QDesignerSharedSettings s(m_core);
    QCOMPARE(s.formTemplatePaths(), defaults);
    QVERIFY(s.additionalFormTemplatePaths().isEmpty());

    s.setAdditionalFormTemplatePaths({ userFolder, "/opt/screens" });
    // Default folders come first, then the additional ones in the order given. Duplicates are
    // kept, so the user folder is listed twice here.
    QCOMPARE(s.formTemplatePaths(), (QStringList{ userFolder, userFolder, "/opt/screens" }));
    QCOMPARE(s.additionalFormTemplatePaths(), (QStringList{ userFolder, "/opt/screens" }));
}

void tst_QDesignerSharedSettings::gridRoundTrip()
{
    QDesignerSharedSettings s(m_core);
    s.setDefaultGrid(Grid());
    // Only fields that differ from a default Grid are written, so a default grid gives an empty
    // map.
    QCOMPARE(m_core->settingsManager()->value("defaultGrid").toMap(), QVariantMap());
    QCOMPARE(s.defaultGrid(), Grid());

    Grid g;
    g.deltaY = 8;
    g.snapX = false;
    // Two fields differ, so the map has exactly two entries; reading it back takes the other
    // fields from the defaults.
    s.setDefaultGrid(g);
    QCOMPARE(m_core->settingsManager()->value("defaultGrid").toMap(),
             (QVariantMap{ { "gridSnapX", false }, { "gridDeltaY", 8 } }));
    QCOMPARE(s.defaultGrid(), g);

    // A string doesn't convert to a map, so the read falls back to the default grid instead of
    // failing.
    m_core->settingsManager()->setValue("defaultGrid", QStringLiteral("not a map"));
    QCOMPARE(s.defaultGrid(), Grid());
}

void tst_QDesignerSharedSettings::qsettingsForwarding()
{
    QDesignerSettingsInterface *store = m_core->settingsManager();
    store->beginGroup("PlainTextDialog");
    store->setValue("Geometry", QByteArray("g"));
    QVERIFY(store->contains("Geometry"));
    // The group is only a key prefix: Geometry written inside it is PlainTextDialog/Geometry once
    // the group is closed.
    store->endGroup();
    QVERIFY(!store->contains("Geometry"));
    QCOMPARE(store->value("PlainTextDialog/Geometry").toByteArray(), QByteArray("g"));
    QCOMPARE(store->value("missing", 5).toInt(), 5);
    // Removing a group name also removes the keys below it.
    store->remove("PlainTextDialog");
    QVERIFY(!store->contains("PlainTextDialog/Geometry"));
    QCOMPARE(QDesignerQSettings::settingsApplicationName(), QCoreApplication::applicationName());
}

void tst_QDesignerSharedSettings::withoutSettingsManager()
{
    QDesignerFormEditorInterface bare;
    QDesignerSharedSettings s(&bare);
    // With no settings manager the setters drop their value and the getters return defaults: zoom
    // stays 100, not 3.
    s.setZoom(3);
    s.setNewFormSize(QSize(1, 1));
    QCOMPARE(s.zoom(), 100);
    QCOMPARE(s.newFormSize(), QSize(0, 0));
    QCOMPARE(s.formTemplatePaths(), QDesignerSharedSettings::defaultFormTemplatePaths());
}

QTEST_MAIN(tst_QDesignerSharedSettings)
#include "tst_qdesignersharedsettings.moc"
