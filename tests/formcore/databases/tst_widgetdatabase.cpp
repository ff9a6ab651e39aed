/*
 * Tests the widget database, the list of classes the editor knows, together with the code that
 * fills it from plug-ins, promotions and the widget box, and the code that turns its classes into
 * templates for new screens. Each test works on a fresh EditorCore, which starts with three
 * built-in classes at fixed indices. Tests that need plug-ins put fake components into a list
 * shared by the whole program and then call loadPlugins; cleanup() empties that list again.
 * Template texts are read back with readScreen() and compared by content, so their formatting does
 * not matter.
 */
#include "domhmiproperty.h"
#include "domui.h"
#include "editorcore.h"
#include "editorwindows.h"
#include "qdesigner_widgetbox.h"
#include "widgetdatabase.h"

#include <QtCore/QXmlStreamReader>

#include <memory>

#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>
#include <QtWidgets/QFrame>

using namespace qdesigner_internal;
using editortest::FakeComponent;

// QVariant must know the type before it can be a column of the test data in includeFiles_data().
Q_DECLARE_METATYPE(qdesigner_internal::IncludeType)

namespace {

// Lists the names in index order, so comparing the result also fixes the position of each class.
// Several tests rely on these positions, with QFrame at 0, QWidget at 1 and QHmiWindow at 2.
QStringList namesOf(const QDesignerWidgetDataBaseInterface *db)
{
    QStringList names;
    for (int i = 0; i < db->count(); ++i)
        names.append(db->item(i)->name());
    return names;
}


// The top widget of a screen text as the screen reader sees it: class,
// name and the position values.
struct ScreenTop
{
    QString className;
    QString name;
    QMap<QString, QString> values;
    // Empty on success. Tests check it first, because after an error the other fields may be empty
    // too.
    QString error;
};

// Parses the text in two stages: first the root element is checked by name, then DomUI reads what
// is inside. Failure is reported through the error field, so the caller can show the reason in its
// test message.
ScreenTop readScreen(const QString &text)
{
    ScreenTop top;
    QXmlStreamReader reader(text);
    // Skips the XML declaration, comments and white space before the root. Text that is not XML
    // ends the loop as well, since atEnd() is true after a parse error; the name is then empty and
    // the root check fails.
    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
    // A bare widget snippet is refused here with "root widget", so a passing test also proves that
    // the template has the screen root.
    if (reader.name() != QLatin1String("hmiwidget")) {
        top.error = QStringLiteral("root ") + reader.name().toString();
        return top;
    }
    DomUI ui;
    ui.read(reader);
    // Well-formed text without a widget is a failure too, though the reader then has no error text
    // to give.
    if (reader.hasError() || !ui.elementWidget()) {
        top.error = reader.errorString();
        return top;
    }
    top.className = ui.elementWidget()->attributeClass();
    top.name = ui.elementWidget()->attributeName();
    // Other kinds of property are skipped. If a name occurs twice, the later value replaces the
    // earlier one in the map.
    for (const DomProperty *p : ui.elementWidget()->elementProperty()) {
        if (p->elementHmiProperty())
            top.values.insert(p->elementHmiProperty()->name(), p->elementHmiProperty()->value());
    }
    return top;
}

} // namespace

class TestWidgetDataBase : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void builtInClasses();
    void pluginClassesAreMerged();
    void customFormWidgetClasses();
    void appendDerived();
    void indexOfObjectUsesTheSavedClassName();
    void defaultPropertyValues();
    void standardIconsComeFromTheWidgetBox();
    void findWidgetInTheWidgetBox();
    void xmlToUi();
    void formTemplateFromTheWidgetBox();
    void formTemplateFallbackIsAScreenFile();
    void scaleFormTemplate();
    void includeFiles_data();
    void includeFiles();
    void promotionCandidates();
};

// QTest calls this after each test function and each data row, even a failed one. The component
// list outlives the tests, so leftovers would turn up in the next loadPlugins call.
void TestWidgetDataBase::cleanup()
{
    // The list holds plain pointers and is what keeps the components, so they must be deleted
    // before it is cleared.
    qDeleteAll(editortest::compiledInComponents());
    editortest::compiledInComponents().clear();
}

void TestWidgetDataBase::builtInClasses()
{
    editortest::EditorCore e;
    WidgetDataBase *db = e.widgetDataBase;
    // This order is the basis for the indices used in the tests below.
    QCOMPARE(namesOf(db), QStringList({ "QFrame", "QWidget", "QHmiWindow" }));
    QVERIFY(db->item(0)->isContainer());
    QVERIFY(!db->item(1)->isContainer());
    QVERIFY(db->item(2)->isContainer());
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!db->item(i)->isCustom() && !db->item(i)->isPromoted() && !db->item(i)->isCompat());
        QVERIFY(db->item(i)->icon().isNull());
    }

    // The classes for new screens are fixed on first use.
    QCOMPARE(WidgetDataBase::formWidgetClasses(e.core), QStringList({ "QFrame", "QHmiWindow" }));
    auto *panel = new WidgetDataBaseItem(QStringLiteral("QPanel"));
    panel->setContainer(true);
    db->append(panel);
    QCOMPARE(WidgetDataBase::formWidgetClasses(e.core), QStringList({ "QFrame", "QHmiWindow" }));
}

void TestWidgetDataBase::pluginClassesAreMerged()
{
    editortest::EditorCore e;
    WidgetDataBase *db = e.widgetDataBase;
    // A promoted class stays whatever the plug-ins do.
    qdesigner_internal::appendDerived(db, QStringLiteral("TestPromoted"), QString(), QStringLiteral("QWidget"),
                                      QString(), true, true);

    // The XML supplies the base class and the page method, while the container flag and the tool
    // tip come from the component itself.
    auto *lamp = new FakeComponent(
        QStringLiteral("TestLamp"),
        QStringLiteral("<ui><widget class=\"TestLamp\"/><customwidget><extends>QFrame</extends>"
                       "<addpagemethod>addPage</addpagemethod></customwidget></ui>"));
    lamp->container = true;
    lamp->toolTip_ = QStringLiteral("first");
    auto *frame = new FakeComponent(QStringLiteral("QFrame"));
    auto *promoted = new FakeComponent(QStringLiteral("TestPromoted"));
    // Two of the three names are already taken: QFrame by a built-in class and TestPromoted by the
    // promotion above. Only TestLamp is new, so the database grows from 4 entries to 5.
    editortest::compiledInComponents() = { lamp, frame, promoted };
    // The announced text must match the warning exactly, and must be registered before
    // loadPlugins() prints it.
    QTest::ignoreMessage(QtWarningMsg, "Designer: A custom widget plugin whose class name (QFrame) matches that of "
                                       "an existing class has been found.");
    QTest::ignoreMessage(QtWarningMsg, "Designer: A custom widget plugin whose class name (TestPromoted) matches "
                                       "that of an existing class has been found.");
    e.loadPlugins();
    QCOMPARE(namesOf(db), QStringList({ "QFrame", "QWidget", "QHmiWindow", "TestPromoted", "TestLamp" }));
    const auto *lampItem = static_cast<WidgetDataBaseItem *>(db->item(4));
    QVERIFY(lampItem->isCustom() && lampItem->isContainer() && !lampItem->isPromoted());
    QCOMPARE(lampItem->group(), QStringLiteral("Fake Widgets"));
    QCOMPARE(lampItem->toolTip(), QStringLiteral("first"));
    QCOMPARE(lampItem->extends(), QStringLiteral("QFrame"));
    QCOMPARE(lampItem->addPageMethod(), QStringLiteral("addPage"));
    // A plug-in linked into the program has no library file, so the path of the program is given
    // instead.
    QCOMPARE(lampItem->pluginPath(), QCoreApplication::applicationFilePath());
    // The plug-in called QFrame has not taken over the built-in entry.
    QVERIFY(!db->item(0)->isCustom());

    // A reload replaces a known class in place and appends new ones.
    auto *lamp2 = new FakeComponent(QStringLiteral("TestLamp"));
    lamp2->toolTip_ = QStringLiteral("second");
    auto *dial = new FakeComponent(QStringLiteral("TestDial"));
    // Has to come before the assignment, which would overwrite the only pointers to the old
    // components.
    qDeleteAll(editortest::compiledInComponents());
    editortest::compiledInComponents() = { dial, lamp2 };
    e.loadPlugins();
    // TestDial comes first in the component list, yet TestLamp keeps index 4 and TestDial goes to
    // the end at 5: known classes are matched by name and not by position.
    QCOMPARE(namesOf(db), QStringList({ "QFrame", "QWidget", "QHmiWindow", "TestPromoted", "TestLamp", "TestDial" }));
    QCOMPARE(db->item(4)->toolTip(), QStringLiteral("second"));

    // A class no plug-in provides any more goes.
    qDeleteAll(editortest::compiledInComponents());
    editortest::compiledInComponents() = { new FakeComponent(QStringLiteral("TestDial")) };
    e.loadPlugins();
    // With TestLamp gone, TestDial moves from index 5 to 4. An index must therefore not be kept
    // across a reload; look the class up by name again.
    QCOMPARE(namesOf(db), QStringList({ "QFrame", "QWidget", "QHmiWindow", "TestPromoted", "TestDial" }));
}

void TestWidgetDataBase::customFormWidgetClasses()
{
    editortest::EditorCore e;
    // The rejected rows differ from an offered one in a single point. Against TestPanel these are
    // the missing base class, the base QLayoutWidget, the name beginning with QDesigner, and the
    // promoted flag; TestGauge differs from TestStack, apart from its name, only in the container
    // flag. When a rule changes, the row that fails shows which one.
    const struct {
        const char *name;
        const char *extends;
        bool container;
        bool promoted;
    } entries[] = {
        { "TestPanel", "QFrame", true, false },      // offered
        { "TestBare", "", true, false },             // names no base class
        { "TestLayouted", "QLayoutWidget", true, false },
        { "QDesignerPanel", "QFrame", true, false },
        { "TestPromotedPanel", "QFrame", true, true },
        { "TestGauge", "QWidget", false, false },    // not a container
        { "TestStack", "QWidget", true, false },     // offered
    };
    for (const auto &entry : entries) {
        auto *item = new WidgetDataBaseItem(QLatin1String(entry.name));
        item->setCustom(true);
        item->setExtends(QLatin1String(entry.extends));
        item->setContainer(entry.container);
        item->setPromoted(entry.promoted);
        e.widgetDataBase->append(item);
    }
    // The offered classes come out in the order in which they were appended.
    QCOMPARE(WidgetDataBase::customFormWidgetClasses(e.core), QStringList({ "TestPanel", "TestStack" }));
}

void TestWidgetDataBase::appendDerived()
{
    editortest::EditorCore e;
    WidgetDataBase *db = e.widgetDataBase;

    // A pattern is used because the text around the function name is left open; the rest of the
    // message is fixed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^\\*\\* WARNING .*appendDerived.* called with an empty class names: "
                                           "'' extends 'QWidget'\\.$")));
    QVERIFY(!qdesigner_internal::appendDerived(db, QString(), QString(), QStringLiteral("QWidget"), QString(), true,
                                               true));
    // An unknown base class also gives null. No message is announced for this case.
    QVERIFY(!qdesigner_internal::appendDerived(db, QStringLiteral("TestX"), QString(),
                                               QStringLiteral("NoSuchBase"), QString(), true, true));
    // Neither refused call has left a half-made entry behind: only the built-in classes are there.
    QCOMPARE(db->count(), 3);

    // A class derived from QWidget never counts as a container.
    db->item(1)->setContainer(true);
    // The arguments are class name, group, base class, include file, promoted and custom.
    // QWidget's own entry has just been marked as a container, so the flag found false below
    // cannot simply have been copied from the base.
    QDesignerWidgetDataBaseItemInterface *derived = qdesigner_internal::appendDerived(
        db, QStringLiteral("TestPanel"), QStringLiteral("Panels"), QStringLiteral("QWidget"),
        QStringLiteral("panel.h"), true, false);
    QVERIFY(derived);
    QCOMPARE(db->count(), 4);
    QCOMPARE(derived->name(), QStringLiteral("TestPanel"));
    QCOMPARE(derived->group(), QStringLiteral("Panels"));
    QCOMPARE(derived->extends(), QStringLiteral("QWidget"));
    QVERIFY(!derived->isContainer());
    QVERIFY(derived->isPromoted());
    QVERIFY(!derived->isCustom());

    // Derived from another container, it keeps that flag.
    QVERIFY(qdesigner_internal::appendDerived(db, QStringLiteral("TestBox"), QString(), QStringLiteral("QFrame"),
                                              QString(), true, true)
                ->isContainer());

    // Asking again gives the same entry; another base class is reported.
    QCOMPARE(qdesigner_internal::appendDerived(db, QStringLiteral("TestPanel"), QString(), QStringLiteral("QWidget"),
                                               QString(), true, true),
             derived);
    // A conflict over the base class is only warned about. The caller still gets the existing
    // entry, which keeps QWidget as its base, so a non-null result does not prove that the
    // requested base is in use.
    QTest::ignoreMessage(QtWarningMsg,
                         "Designer: The file contains a custom widget 'TestPanel' whose base class (QFrame) differs "
                         "from the current entry in the widget database (QWidget). The widget database is left "
                         "unchanged.");
    QCOMPARE(qdesigner_internal::appendDerived(db, QStringLiteral("TestPanel"), QString(), QStringLiteral("QFrame"),
                                               QString(), true, true),
             derived);
    QCOMPARE(derived->extends(), QStringLiteral("QWidget"));
    // Three built-in classes plus TestPanel and TestBox; the repeated requests added nothing.
    QCOMPARE(db->count(), 5);
}

void TestWidgetDataBase::indexOfObjectUsesTheSavedClassName()
{
    editortest::EditorCore e;
    WidgetDataBase *db = e.widgetDataBase;
    QFrame frame;
    QCOMPARE(db->indexOfObject(&frame), 0);
    QObject plain;
    // A class the database does not hold gives -1, so callers must check the index before using
    // it.
    QCOMPARE(db->indexOfObject(&plain), -1);
    QWidget promoted;
    promoteWidget(e.core, &promoted, QStringLiteral("QHmiWindow"));
    // The object is a plain QWidget, which would be index 1. The promoted class decides instead
    // and gives index 2.
    QCOMPARE(db->indexOfObject(&promoted, false), 2);
    // The container flag follows the promoted class as well: QHmiWindow is a container, QWidget is
    // not.
    QVERIFY(db->isContainer(&promoted));
    // An unknown object counts as no container instead of being an error.
    QVERIFY(!db->isContainer(&plain));
}

void TestWidgetDataBase::defaultPropertyValues()
{
    editortest::EditorCore e;
    auto *gauge = new FakeComponent(QStringLiteral("TestGauge"));
    // Builds the widget the plug-in hands out. It is a plain QWidget and not a TestGauge, which is
    // why the class name mismatch warning is expected below.
    gauge->make = [](QWidget *parent) {
        auto *w = new QWidget(parent);
        w->setProperty("hmi_value", 7);
        w->setProperty("hmi_caption", QStringLiteral("gauge"));
        return w;
    };
    // Without a make function the component returns null, which stands for a plug-in that fails to
    // create its widget.
    auto *broken = new FakeComponent(QStringLiteral("TestBroken"));
    editortest::compiledInComponents() = { gauge, broken };
    e.loadPlugins();

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("class name mismatch")));
    // The list carries values only, without names, in the order in which the properties were set:
    // 7 first, then "gauge".
    QCOMPARE(e.widgetDataBase->defaultPropertyValues(QStringLiteral("TestGauge")),
             QList<QVariant>({ 7, QStringLiteral("gauge") }));

    QTest::ignoreMessage(QtWarningMsg, "Designer: The custom widget factory registered for widgets of class "
                                       "TestBroken returned 0.");
    // A failed creation is reported twice, by the plug-in side and by the factory, so both
    // messages are announced. The result is an empty list and not an error.
    QTest::ignoreMessage(QtDebugMsg, "** WARNING Factory failed to create  \"TestBroken\"");
    QVERIFY(e.widgetDataBase->defaultPropertyValues(QStringLiteral("TestBroken")).isEmpty());

    // Every entry gets its list; the temporary widgets are gone afterwards.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("class name mismatch")));
    // Each ignoreMessage call covers one message. The run over all classes creates both plug-in
    // widgets again, so their messages have to be announced a second time.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TestBroken returned 0")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("Factory failed")));
    e.widgetDataBase->grabDefaultPropertyValues();
    // Looked up by name, since the position depends on the order in which classes were loaded.
    const int gaugeIndex = e.widgetDataBase->indexOfClassName(QStringLiteral("TestGauge"));
    QCOMPARE(e.widgetDataBase->item(gaugeIndex)->defaultPropertyValues().size(), 2);
    // A temporary widget that was still registered would show up here.
    QVERIFY(e.metaDataBase->objects().isEmpty());
}

void TestWidgetDataBase::standardIconsComeFromTheWidgetBox()
{
    editortest::EditorCore e;
    e.widgetDataBase->grabStandardWidgetBoxIcons(); // no widget box: nothing happens
    QVERIFY(e.widgetDataBase->item(0)->icon().isNull());

    editortest::TestWidgetBox box;
    e.core->setWidgetBox(&box);
    auto *custom = new WidgetDataBaseItem(QStringLiteral("TestGauge"));
    // Custom classes are left out of the icon search, which is why this entry has no icon at the
    // end.
    custom->setCustom(true);
    e.widgetDataBase->append(custom);
    QPixmap own(2, 2);
    own.fill(Qt::green);
    // An entry that already has an icon is not asked for again, so QHmiWindow is missing from the
    // list below.
    e.widgetDataBase->item(2)->setIcon(QIcon(own));

    e.widgetDataBase->grabStandardWidgetBoxIcons();
    // The box notes each request as class name, slash, category. Of the four entries only the two
    // built-in ones without an icon are looked up: QFrame in any category, with an empty category
    // name, and QWidget in Containers.
    QCOMPARE(box.askedIcons, QStringList({ "QFrame/", "QWidget/Containers" }));
    QVERIFY(!e.widgetDataBase->item(0)->icon().isNull());
    QVERIFY(custom->icon().isNull());
}

void TestWidgetDataBase::findWidgetInTheWidgetBox()
{
    using Widget = QDesignerWidgetBoxInterface::Widget;
    using Category = QDesignerWidgetBoxInterface::Category;
    editortest::TestWidgetBox box;
    Category basic(QStringLiteral("Basic"));
    basic.addWidget(Widget(QStringLiteral("Dial"), QStringLiteral("<widget class=\"TestDial\" name=\"dial\"/>")));
    // A dot in the class name would match any character if the name were used as a search pattern
    // without escaping.
    basic.addWidget(Widget(QStringLiteral("Odd"), QStringLiteral("<widget class=\"Test.Gauge\"/>")));
    Category more(QStringLiteral("More"));
    // This entry is a full ui document, with line breaks, extra blanks around the equals sign and
    // an inner element, so the search has to cope with more than the short form.
    more.addWidget(Widget(QStringLiteral("Gauge in ui"),
                          QStringLiteral("<ui language=\"c++\">\n <widget  class = \"TestGauge\" name=\"g\">\n"
                                         "  <property name=\"x\"/>\n </widget>\n</ui>")));
    more.addWidget(Widget(QStringLiteral("Second dial"), QStringLiteral("<widget class=\"TestDial\"/>")));
    box.categories = { basic, more };

    Widget found;
    // An empty category name searches all categories.
    QVERIFY(QDesignerWidgetBox::findWidget(&box, QStringLiteral("TestGauge"), QString(), &found));
    QCOMPARE(found.name(), QStringLiteral("Gauge in ui"));
    // TestDial occurs in both categories. Without a category the first match in box order wins,
    // and naming More gives the second one.
    QVERIFY(QDesignerWidgetBox::findWidget(&box, QStringLiteral("TestDial"), QString(), &found));
    QCOMPARE(found.name(), QStringLiteral("Dial"));
    QVERIFY(QDesignerWidgetBox::findWidget(&box, QStringLiteral("TestDial"), QStringLiteral("More"), &found));
    QCOMPARE(found.name(), QStringLiteral("Second dial"));
    // The class exists, but only in More, so limiting the search to Basic finds nothing.
    QVERIFY(!QDesignerWidgetBox::findWidget(&box, QStringLiteral("TestGauge"), QStringLiteral("Basic"), &found));
    // The class name is taken literally.
    QVERIFY(!QDesignerWidgetBox::findWidget(&box, QStringLiteral("Test"), QString(), &found));
    QVERIFY(!QDesignerWidgetBox::findWidget(&box, QStringLiteral("Test.Dial"), QString(), &found));
    // The same dotted name is found when asked for in full, because one entry really has that
    // class.
    QVERIFY(QDesignerWidgetBox::findWidget(&box, QStringLiteral("Test.Gauge"), QString(), &found));
    QCOMPARE(found.name(), QStringLiteral("Odd"));
}

void TestWidgetDataBase::xmlToUi()
{
    QString error;
    const QString snippet = QStringLiteral("<widget class=\"TestDial\" name=\"dial\"/>");
    // With true as the third argument the widget is put inside a plain QWidget, so the result has
    // a top level that is not in the snippet. The caller owns the returned tree, hence the
    // unique_ptr.
    std::unique_ptr<DomUI> ui(QDesignerWidgetBox::xmlToUi(QStringLiteral("Dial"), snippet, true, &error));
    QVERIFY(ui);
    QCOMPARE(ui->elementWidget()->attributeClass(), QStringLiteral("QWidget"));
    QCOMPARE(ui->elementWidget()->elementWidget().size(), 1);
    QCOMPARE(ui->elementWidget()->elementWidget().first()->attributeClass(), QStringLiteral("TestDial"));

    // The root tag is accepted in upper case too. With false the widget from the snippet is itself
    // the top, so its name can be read directly.
    ui.reset(QDesignerWidgetBox::xmlToUi(QStringLiteral("Dial"), QStringLiteral("<UI>") + snippet + "</UI>", false,
                                         &error));
    QVERIFY(ui);
    QCOMPARE(ui->elementWidget()->attributeName(), QStringLiteral("dial"));

    // Two root elements do not make a valid XML document, so the parser must stop at the second
    // one.
    const QString twice = snippet + snippet;
    QVERIFY(!QDesignerWidgetBox::xmlToUi(QStringLiteral("Dial"), twice, false, &error));
    QVERIFY2(error.startsWith(QStringLiteral("A parse error occurred at line 1, column ")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("of the XML code specified for the widget Dial: ")), qPrintable(error));
    // The message ends with the complete source on a line of its own, so a user can see which
    // widget box entry is meant.
    QVERIFY(error.endsWith(QLatin1Char('\n') + twice));

    // Well-formed XML with the wrong root takes the same path as a parse error.
    QVERIFY(!QDesignerWidgetBox::xmlToUi(QStringLiteral("Dial"), QStringLiteral("<layout/>"), false, &error));
    QVERIFY2(error.contains(QStringLiteral(": Unexpected element <layout>\n")), qPrintable(error));

    QVERIFY(!QDesignerWidgetBox::xmlToUi(QStringLiteral("Dial"), QStringLiteral("<ui/>"), false, &error));
    // An empty ui element parses without error, so this case has its own check and its own text
    // without a line and column.
    QCOMPARE(error, QStringLiteral("The XML code specified for the widget Dial does not contain any widget "
                                   "elements.\n<ui/>"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Designer: The XML code specified for the "
                                                                         "widget Dial does not contain")));
    // With no error string passed, the same message goes out as a warning and the result is still
    // null.
    QVERIFY(!QDesignerWidgetBox::xmlToUi(QStringLiteral("Dial"), QStringLiteral("<ui/>"), false));
}

void TestWidgetDataBase::formTemplateFromTheWidgetBox()
{
    editortest::EditorCore e;
    editortest::TestWidgetBox box;
    QDesignerWidgetBoxInterface::Category panels(QStringLiteral("Panels"));
    // The left value of 5 is there to show that the template is taken from this entry, since the
    // built-in one starts at 0.
    panels.addWidget(QDesignerWidgetBoxInterface::Widget(
        QStringLiteral("Panel"),
        QStringLiteral("<widget class=\"TestPanel\" name=\"panel\"><properties>"
                       "<property name=\"left\" type=\"short\" value=\"5\"/></properties></widget>")));
    box.categories = { panels };
    e.core->setWidgetBox(&box);

    const ScreenTop top = readScreen(WidgetDataBase::formTemplate(e.core, QStringLiteral("TestPanel"),
                                                                  QStringLiteral("Screen")));
    QVERIFY2(top.error.isEmpty(), qPrintable(top.error));
    QCOMPARE(top.className, QStringLiteral("TestPanel"));
    // The name asked for replaces "panel" from the widget box entry, while the properties are
    // kept.
    QCOMPARE(top.name, QStringLiteral("Screen"));
    QCOMPARE(top.values.value(QStringLiteral("left")), QStringLiteral("5"));
}

void TestWidgetDataBase::formTemplateFallbackIsAScreenFile()
{
    editortest::EditorCore e;
    // No widget box is set, so the template cannot come from an entry and the built-in text is
    // used.
    const QString text = WidgetDataBase::formTemplate(e.core, QStringLiteral("QHmiWindow"), QStringLiteral("Form"));
    QVERIFY(text.startsWith(QStringLiteral("<?xml")));
    const ScreenTop top = readScreen(text);
    QVERIFY2(top.error.isEmpty(), qPrintable(top.error));
    // The editor class QHmiWindow is written to the screen file as "window".
    QCOMPARE(top.className, QStringLiteral("window"));
    QCOMPARE(top.name, QStringLiteral("Form"));
    const QMap<QString, QString> expected{ { "left", "0" }, { "top", "0" }, { "right", "400" }, { "bottom", "300" } };
    // The whole map is compared, so an additional position value would fail the test as well.
    QCOMPARE(top.values, expected);

    // Names that XML must escape stay intact.
    const ScreenTop odd = readScreen(WidgetDataBase::formTemplate(e.core, QStringLiteral("QFrame"),
                                                                  QStringLiteral("a\"<b>&")));
    // Put into the text unescaped, the quote would end the name attribute early and the angle
    // brackets would break the XML. QFrame, unlike QHmiWindow, is saved under its own class name.
    QCOMPARE(odd.className, QStringLiteral("QFrame"));
    QCOMPARE(odd.name, QStringLiteral("a\"<b>&"));
}

void TestWidgetDataBase::scaleFormTemplate()
{
    // The template is compiled into the program as a resource, so failing to open it means that
    // the resource is not linked in.
    QFile builtIn(QStringLiteral(":/quillsoft/designer/templates/forms/Widget.ui"));
    QVERIFY(builtIn.open(QIODevice::ReadOnly));
    const QString screen = QString::fromUtf8(builtIn.readAll());

    // The size becomes the screen's position values, inclusive of the last
    // column and row.
    for (bool fixed : { false, true }) {
        // With left and top at 0, a size of 800 by 600 gives right 0 + 800 - 1 = 799 and bottom 0
        // + 600 - 1 = 599. The loop shows that the fixed flag does not change these values.
        const ScreenTop top = readScreen(WidgetDataBase::scaleFormTemplate(screen, QSize(800, 600), fixed));
        QVERIFY2(top.error.isEmpty(), qPrintable(top.error));
        QCOMPARE(top.className, QStringLiteral("window"));
        QCOMPARE(top.values.value(QStringLiteral("left")), QStringLiteral("0"));
        QCOMPARE(top.values.value(QStringLiteral("right")), QStringLiteral("799"));
        QCOMPARE(top.values.value(QStringLiteral("bottom")), QStringLiteral("599"));
    }
    // The start is not 0 here, and right and bottom are absent, so both must be calculated and
    // added: 10 + 100 - 1 = 109 and 20 + 50 - 1 = 69.
    const QString moved = QStringLiteral(
        "<hmiwidget><widget name=\"s\" class=\"window\"><properties>"
        "<property name=\"left\" type=\"short\" value=\"10\"/><property name=\"top\" type=\"short\" value=\"20\"/>"
        "</properties></widget></hmiwidget>");
    const ScreenTop top = readScreen(WidgetDataBase::scaleFormTemplate(moved, QSize(100, 50), false));
    QCOMPARE(top.values.value(QStringLiteral("right")), QStringLiteral("109"));
    QCOMPARE(top.values.value(QStringLiteral("bottom")), QStringLiteral("69"));

    // Without a size the positions stay; a widget-box entry works too.
    const ScreenTop unsized = readScreen(WidgetDataBase::scaleFormTemplate(screen, QSize(), false));
    // A default QSize is invalid, so the template's own 400 is kept.
    QCOMPARE(unsized.values.value(QStringLiteral("right")), QStringLiteral("400"));
    // The bare widget has no position, so it starts at 0 and ends at 0 + 10 - 1 = 9. It must also
    // gain the screen root, as readScreen() would otherwise refuse it and the map would be empty.
    QCOMPARE(readScreen(WidgetDataBase::scaleFormTemplate(QStringLiteral("<widget class=\"QFrame\"/>"),
                                                          QSize(10, 10), true))
                 .values.value(QStringLiteral("bottom")),
             QStringLiteral("9"));

    // Text cut off in the middle and text that is no XML at all both give an empty string, not a
    // partly scaled template, so callers can test for failure with isEmpty().
    QVERIFY(WidgetDataBase::scaleFormTemplate(QStringLiteral("<hmiwidget><widget"), QSize(10, 10), false).isEmpty());
    QVERIFY(WidgetDataBase::scaleFormTemplate(QStringLiteral("no xml"), QSize(10, 10), false).isEmpty());
}

// Each row gives a specification and the name and type expected from it. Brackets count only as a
// pair: in a lone "<" the same character would have to serve as both ends, so it stays a local
// name, as does "<gauge.h" with its bracket kept.
void TestWidgetDataBase::includeFiles_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QString>("name");
    QTest::addColumn<IncludeType>("type");
    QTest::newRow("local") << "gauge.h" << "gauge.h" << LocalInclude;
    QTest::newRow("global") << "<gauge.h>" << "gauge.h" << GlobalInclude;
    QTest::newRow("empty") << "" << "" << LocalInclude;
    QTest::newRow("lone bracket") << "<" << "<" << LocalInclude;
    QTest::newRow("empty brackets") << "<>" << "" << GlobalInclude;
    QTest::newRow("open only") << "<gauge.h" << "<gauge.h" << LocalInclude;
}

void TestWidgetDataBase::includeFiles()
{
    QFETCH(QString, spec);
    QFETCH(QString, name);
    QFETCH(IncludeType, type);
    const QPair<QString, IncludeType> parsed = includeSpecification(spec);
    QCOMPARE(parsed.first, name);
    QCOMPARE(parsed.second, type);
    // Rows without a name cannot make the round trip: "<>" parses to an empty name with global
    // type, and building from that gives an empty text and not "<>".
    if (!name.isEmpty())
        QCOMPARE(buildIncludeFile(name, type), spec);
    QVERIFY(buildIncludeFile(QString(), GlobalInclude).isEmpty());
}

void TestWidgetDataBase::promotionCandidates()
{
    editortest::EditorCore e;
    WidgetDataBase *db = e.widgetDataBase;
    // The functions need their namespace here, because test slots called appendDerived and
    // promotionCandidates hide them inside this class.
    qdesigner_internal::appendDerived(db, QStringLiteral("A"), QString(), QStringLiteral("QFrame"), QString(), true, true);
    qdesigner_internal::appendDerived(db, QStringLiteral("B"), QString(), QStringLiteral("QWidget"), QString(), true, true);
    qdesigner_internal::appendDerived(db, QStringLiteral("C"), QString(), QStringLiteral("QFrame"), QString(), false, true);
    qdesigner_internal::appendDerived(db, QStringLiteral("D"), QString(), QStringLiteral("QFrame"), QString(), true, false);
    QStringList names;
    for (QDesignerWidgetDataBaseItemInterface *item : qdesigner_internal::promotionCandidates(db, QStringLiteral("QFrame")))
        names.append(item->name());
    // B drops out because it derives from QWidget, and C because it is not promoted. D is not
    // custom but still offered, so only the base class and the promoted flag decide.
    QCOMPARE(names, QStringList({ "A", "D" }));
}

// Makes the static plug-in known to Qt at start-up. Without it, Qt's list of static plug-ins would
// not contain it.
Q_IMPORT_PLUGIN(CompiledInPlugin)

QTEST_MAIN(TestWidgetDataBase)
#include "tst_widgetdatabase.moc"
