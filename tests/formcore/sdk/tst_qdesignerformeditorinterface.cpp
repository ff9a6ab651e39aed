/*
 * Checks how the form editor core treats the components set on it: which ones it deletes, which it
 * merely points at, and in what order the owned ones go when the core is destroyed. Small
 * subclasses add a tag to one shared list from their destructors, and the tests compare that list
 * with the expected sequence. The list is emptied before each test function, so a test sees just
 * its own deletions. Further tests cover the default grid read from the settings, an integration
 * that registers itself, and the form template held in the resources.
 */
#include "formwindowbase.h"
#include "stubdialoggui.h"
#include "qdesignerformeditorinterface.h"
#include "qdesignerformwindowmanagerinterface.h"
#include "qdesignerintegrationinterface.h"
#include "qdesignerintrospectioninterface.h"
#include "qdesigneroptionspageinterface.h"
#include "qdesignerpropertyeditorinterface.h"
#include "qdesignersettingsinterface.h"
#include "qdesignerwidgetboxinterface.h"
#include "qextensionmanager.h"
#include "qhmiproject.h"
#include "qtgradientmanager.h"

#include <QtTest>
#include <QXmlStreamReader>

namespace {

// Tags in the order in which their owners were destroyed. It stands at file level because an owner
// may be destroyed by the core's destructor, after a test's own pointers to it have gone.
QStringList deletions;

// Settings kept in a map. Groups are ignored, so a key is found by its bare name whichever group
// is open. The map is public so that a test can fill it before handing the object to the core.
class Settings : public QDesignerSettingsInterface
{
public:
    explicit Settings(const QString &tag = QStringLiteral("settings")) : m_tag(tag) { }
    // The destructor body runs before the members are destroyed, so the tag can still be read
    // here.
    ~Settings() override { deletions << m_tag; }
    void beginGroup(const QString &) override { }
    void endGroup() override { }
    bool contains(const QString &key) const override { return values.contains(key); }
    void setValue(const QString &key, const QVariant &value) override { values.insert(key, value); }
    QVariant value(const QString &key, const QVariant &def) const override { return values.value(key, def); }
    void remove(const QString &key) override { values.remove(key); }
    QVariantMap values;

private:
    QString m_tag;
};

class Introspection : public QDesignerIntrospectionInterface
{
public:
    explicit Introspection(const QString &tag = QStringLiteral("introspection")) : m_tag(tag) { }
    ~Introspection() override { deletions << m_tag; }
    const QDesignerMetaObjectInterface *metaObject(const QObject *) const override { return nullptr; }

private:
    QString m_tag;
};

class DialogGui : public StubDialogGui
{
public:
    explicit DialogGui(const QString &tag = QStringLiteral("dialog")) : m_tag(tag) { }
    ~DialogGui() override { deletions << m_tag; }

private:
    QString m_tag;
};

// The tag serves as the page name too. No widget is created, since the tests look only at the list
// of pages and at their deletion.
class Page : public QDesignerOptionsPageInterface
{
public:
    explicit Page(const QString &tag) : m_tag(tag) { }
    ~Page() override { deletions << m_tag; }
    QString name() const override { return m_tag; }
    QWidget *createPage(QWidget *) override { return nullptr; }
    void apply() override { }
    void finish() override { }

private:
    QString m_tag;
};

class Manager : public QDesignerFormWindowManagerInterface
{
public:
    ~Manager() override { deletions << QStringLiteral("formwindowmanager"); }
    void dragItems(const QList<QDesignerDnDItemInterface *> &) override { }
};

// Constructing one needs the core. Tests that use it set the static QHmiProject::m_core to null at
// their end, so that no pointer to a destroyed core is left there for a later test.
class Project : public QHmiProject
{
public:
    Project(QDesignerFormEditorInterface *core, const QString &tag) : QHmiProject(core), m_tag(tag) { }
    ~Project() override { deletions << m_tag; }

private:
    QString m_tag;
};

// Carries no tag: the core is not expected to delete it, and the test watches it through a
// QPointer instead.
class PropertyEditor : public QDesignerPropertyEditorInterface
{
public:
    bool isReadOnly() const override { return false; }
    QObject *object() const override { return nullptr; }
    QString currentPropertyName() const override { return {}; }
    void setObject(QObject *) override { }
    void setPropertyValue(const QString &, const QVariant &, bool) override { }
    void setReadOnly(bool) override { }
};

class Integration : public QDesignerIntegrationInterface
{
public:
    using QDesignerIntegrationInterface::QDesignerIntegrationInterface;
    QWidget *containerWindow(QWidget *) const override { return nullptr; }
};

} // namespace

class tst_QDesignerFormEditorInterface : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot before every test function, so tags left by the fixtures of one test
    // cannot reach the next.
    void init() { deletions.clear(); }
    void emptyCore();
    void guardedComponents();
    void projectReplacement();
    void ownedReplacement();
    void optionsPages();
    void destructionOrder();
    void settingsInstallDefaultGrid();
    void integrationInstallsItself();
    void builtInTemplate();
};

// A core with nothing set must answer null for each component instead of creating one on demand.
// It is const here, so the getters must be callable on a const core.
void tst_QDesignerFormEditorInterface::emptyCore()
{
    const QDesignerFormEditorInterface core;
    QVERIFY(!core.topLevel() && !core.widgetBox() && !core.propertyEditor() && !core.formWindowManager());
    QVERIFY(!core.extensionManager() && !core.metaDataBase() && !core.widgetDataBase() && !core.widgetFactory());
    QVERIFY(!core.objectInspector() && !core.integration() && !core.settingsManager() && !core.pluginManager());
    QVERIFY(!core.introspection() && !core.dialogGui() && !core.gradientManager() && !core.hmiProject());
    QVERIFY(core.optionsPages().isEmpty());
    QCOMPARE(core.resourceLocation(), QStringLiteral(":/quillsoft/formeditor/images/win"));
    QCOMPARE(QByteArray(core.metaObject()->className()), QByteArray("QDesignerFormEditorInterface"));
}

// The objects are deleted without telling the core. Its getters must then give null and not the
// old addresses, which calls for guarded pointers inside the core.
void tst_QDesignerFormEditorInterface::guardedComponents()
{
    QDesignerFormEditorInterface core;
    auto *top = new QWidget;
    auto *extensions = new QExtensionManager;
    auto *gradients = new QtGradientManager;
    core.setTopLevel(top);
    core.setExtensionManager(extensions);
    core.setGradientManager(gradients);
    QCOMPARE(core.topLevel(), top);
    QCOMPARE(core.extensionManager(), extensions);
    QCOMPARE(core.gradientManager(), gradients);
    delete top;
    delete extensions;
    delete gradients;
    QVERIFY(!core.topLevel());
    QVERIFY(!core.extensionManager());
    QVERIFY(!core.gradientManager());
}

void tst_QDesignerFormEditorInterface::projectReplacement()
{
    QDesignerFormEditorInterface core;
    // The QPointers turn null when the projects are deleted, so the test can tell at which call
    // each one goes.
    QPointer<QHmiProject> a = new Project(&core, "A");
    QPointer<QHmiProject> b = new Project(&core, "B");
    core.setHmiProject(a);
    core.setHmiProject(a); // the held project stays
    QVERIFY(a);
    core.setHmiProject(b);
    QVERIFY(!a);
    QCOMPARE(core.hmiProject(), b.data());
    // Setting null also deletes the project held until then: B goes here, after A went when B took
    // its place.
    core.setHmiProject(nullptr);
    QVERIFY(!b);
    QCOMPARE(core.hmiProject(), nullptr);
    QCOMPARE(deletions, (QStringList{ "A", "B" }));

    // A project deleted elsewhere reads null.
    auto *c = new Project(&core, "C");
    // C is deleted while the core still holds it. Were the address kept, the core's destructor
    // would delete the project a second time.
    core.setHmiProject(c);
    delete c;
    QCOMPARE(core.hmiProject(), nullptr);
    QHmiProject::m_core = nullptr;
}

// Setting the object already held must change nothing: deleting the old one first would leave the
// core with a dangling pointer. Setting another object, or null, deletes the previous one at once.
void tst_QDesignerFormEditorInterface::ownedReplacement()
{
    QDesignerFormEditorInterface core;
    auto *firstIntrospection = new Introspection("first introspection");
    core.setIntrospection(firstIntrospection);
    core.setIntrospection(firstIntrospection);
    QVERIFY(deletions.isEmpty());
    core.setIntrospection(new Introspection("second introspection"));
    QCOMPARE(deletions, QStringList{ "first introspection" });

    auto *dialog = new DialogGui("first dialog");
    core.setDialogGui(dialog);
    core.setDialogGui(dialog);
    core.setDialogGui(nullptr);
    // Checks the last tag, not the whole list, because "first introspection" is already in it.
    QCOMPARE(deletions.last(), QStringLiteral("first dialog"));
    QCOMPARE(core.dialogGui(), nullptr);

    auto *settings = new Settings("first settings");
    core.setSettingsManager(settings);
    core.setSettingsManager(settings);
    QCOMPARE(deletions.count(QStringLiteral("first settings")), 0);
    core.setSettingsManager(new Settings("second settings"));
    QCOMPARE(deletions.last(), QStringLiteral("first settings"));

    // The plug-in manager is only held.
    auto *fakePluginManager = reinterpret_cast<QDesignerPluginManager *>(&core);
    core.setPluginManager(fakePluginManager);
    QCOMPARE(core.pluginManager(), fakePluginManager);
    // The address does not belong to a real plug-in manager, so it is taken back before the core
    // is destroyed.
    core.setPluginManager(nullptr);
}

void tst_QDesignerFormEditorInterface::optionsPages()
{
    auto *p1 = new Page("page1");
    auto *p2 = new Page("page2");
    auto *p3 = new Page("page3");
    {
        QDesignerFormEditorInterface core;
        core.setOptionsPages({ p1, p2 });
        // The list is kept just as given, with its null entry and with p1 twice.
        core.setOptionsPages({ p3, p1, nullptr, p1 }); // p2 left out: not deleted
        QVERIFY(deletions.isEmpty());
        QCOMPARE(core.optionsPages(), (QList<QDesignerOptionsPageInterface *>{ p3, p1, nullptr, p1 }));
    }
    // The core's destructor deletes the pages in list order, passes over the null and deletes p1
    // once: the list p3, p1, null, p1 gives "page3", "page1".
    QCOMPARE(deletions, (QStringList{ "page3", "page1" }));
    // Dropped from the list and not deleted by the core, p2 belongs to the test again.
    delete p2;
}

// Components are set in the reverse of the order in which they are expected to go: the page is set
// first and deleted last, the settings are set last and deleted first.
void tst_QDesignerFormEditorInterface::destructionOrder()
{
    QPointer<QWidget> topLevel = new QWidget;
    QPointer<QDesignerPropertyEditorInterface> propertyEditor = new PropertyEditor;
    QPointer<QObject> child;
    {
        auto *core = new QDesignerFormEditorInterface;
        core->setOptionsPages({ new Page("page") });
        core->setHmiProject(new Project(core, "project"));
        core->setDialogGui(new DialogGui);
        core->setIntrospection(new Introspection);
        core->setFormManager(new Manager);
        core->setSettingsManager(new Settings);
        core->setTopLevel(topLevel);
        core->setPropertyEditor(propertyEditor);
        child = new QObject(core);
        delete core;
    }
    QCOMPARE(deletions, (QStringList{ "settings", "formwindowmanager", "introspection", "dialog", "project", "page" }));
    QVERIFY(!child); // children of the core go with it
    // Components the core does not own survive it.
    QVERIFY(topLevel);
    QVERIFY(propertyEditor);
    delete topLevel;
    delete propertyEditor;
    QHmiProject::m_core = nullptr;
}

// The default grid is shared by all form windows, so the test notes the current one and puts it
// back at the end.
void tst_QDesignerFormEditorInterface::settingsInstallDefaultGrid()
{
    using qdesigner_internal::FormWindowBase;
    using qdesigner_internal::Grid;
    const Grid original = FormWindowBase::defaultDesignerGrid();

    QDesignerFormEditorInterface core;
    auto *settings = new Settings;
    // Only two values are stored. The rest of the grid must keep its built-in defaults, which is
    // why the expected grid starts as a plain Grid with just these two changed.
    settings->values.insert("defaultGrid", QVariantMap{ { "gridDeltaX", 10 }, { "gridVisible", false } });
    // The map must be filled before this call, as the grid is checked right after it with no other
    // step between.
    core.setSettingsManager(settings);
    Grid expected;
    expected.deltaX = 10;
    expected.visible = false;
    QCOMPARE(FormWindowBase::defaultDesignerGrid(), expected);

    // Nothing stored: the built-in default.
    core.setSettingsManager(new Settings);
    // The spacing of 10 and the hidden grid from the first settings must not linger once empty
    // settings replace them.
    QCOMPARE(FormWindowBase::defaultDesignerGrid(), Grid());
    FormWindowBase::setDefaultDesignerGrid(original);
}

// No setter is called: constructing the integration with a core is enough to register it there,
// and deleting it must leave the core with null.
void tst_QDesignerFormEditorInterface::integrationInstallsItself()
{
    QDesignerFormEditorInterface core;
    auto *integration = new Integration(&core, &core);
    QCOMPARE(core.integration(), integration);
    QCOMPARE(integration->core(), &core);
    delete integration;
    QCOMPARE(core.integration(), nullptr);
}

void tst_QDesignerFormEditorInterface::builtInTemplate()
{
    const QDesignerFormEditorInterface core;
    QFile file(QStringLiteral(":/quillsoft/designer/templates/forms/Widget.ui"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    QXmlStreamReader reader(text);
    QStringList widgets;
    QMap<QString, QString> values;
    QString root;
    // atEnd() is also true once the reader meets an error, so the loop ends on malformed text too;
    // hasError() is therefore checked after it.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // The first start element is the document's root.
        if (root.isEmpty())
            root = reader.name().toString();
        // Name and class are joined as "name/class", so one comparison below checks both, and also
        // that there is exactly one widget.
        if (reader.name() == QLatin1String("widget"))
            widgets << reader.attributes().value("name").toString() + QLatin1Char('/') + reader.attributes().value("class").toString();
        if (reader.name() == QLatin1String("property")) {
            // Every property in the template must have the type "short"; a different one ends the
            // test here.
            QCOMPARE(reader.attributes().value("type").toString(), QStringLiteral("short"));
            values.insert(reader.attributes().value("name").toString(), reader.attributes().value("value").toString());
        }
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(root, QStringLiteral("hmiwidget"));
    QCOMPARE(widgets, QStringList{ "window/window" });
    QCOMPARE(values.value("left"), QStringLiteral("0"));
    QCOMPARE(values.value("top"), QStringLiteral("0"));
    // The four values are edges: with left and top at 0, right 400 and bottom 300 describe a
    // window 400 wide and 300 high.
    QCOMPARE(values.value("right"), QStringLiteral("400"));
    QCOMPARE(values.value("bottom"), QStringLiteral("300"));
    QCOMPARE(QDir(QStringLiteral(":/quillsoft/designer/templates/forms")).entryList(), QStringList{ "Widget.ui" });
}

QTEST_MAIN(tst_QDesignerFormEditorInterface)
#include "tst_qdesignerformeditorinterface.moc"
