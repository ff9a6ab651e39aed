/*
 * Tests that screen text becomes a widget tree and that the tree is written back as the same text.
 * Most cases run a document through a builder's loadText, look at the widgets through hmiProperty
 * and the child order, and compare what saveText gives. buildAllKinds makes in code the screen
 * that allkinds.hmi stores, so writing and reading are checked against one sample. Other cases
 * call QFormBuilder directly for built-in classes, plug-in folders and geometry. A warning a case
 * expects must be announced with ignoreMessage before the call that logs it.
 */
#include "domhmiproperty.h"
#include "domui.h"
#include "formbuilder.h"
#include "qdesignercustomwidgetinterface.h"
#include "qhmidynproperty.h"
#include "qhmiwindow.h"
#include "screenfixtures.h"
#include "widgetorder.h"

#include <QtTest>
#include <QFrame>
#include <QTemporaryDir>

#include <memory>

using namespace screentest;

namespace {

// Works on a copy: the property is read, given the binding and written back, so its value, caption
// and kind stay as they were. A name the widget does not know fails the test and returns before
// anything is attached, but only from this helper, not from its caller.
void bind(QHmiWidget *widget, const QString &name, QHmiDynProperty *binding)
{
    QHmiProperty property;
    QVERIFY(widget->getHmiProperty(name, property));
    property.dynProperty = binding;
    widget->setHmiProperty(name, property);
}

// The order of children() is also the stacking order of sibling widgets, bottom-most first, so the
// tests read the stacking from this list. Children that are not widgets are left out.
QStringList childNames(const QWidget *widget)
{
    QStringList names;
    for (const QObject *child : widget->children()) {
        if (child->isWidgetType())
            names << child->objectName();
    }
    return names;
}

// For the lists kept in a widget's property, which can differ from the child order that childNames
// gives.
QStringList listNames(const QWidgetList &list)
{
    QStringList names;
    for (const QWidget *w : list)
        names << w->objectName();
    return names;
}

// One screen with a property of every type word and kind, every form of
// binding and events with awkward scripts.
QWidget *buildAllKinds()
{
    // The caller owns the returned screen; the widgets below are its children and go with it.
    auto *screen = new window;
    screen->setObjectName(QStringLiteral("screen1"));
    screen->setPropertyValue(QStringLiteral("bkcolor"), QVariant(QColor(10, 20, 30)));
    // The colour set above stays as the plain value beside this binding, since bind changes
    // nothing but dynProperty. generateExpression comes last because it works from the source and
    // colours given before it.
    auto *analog = new QHmiDynAnalogColorProperty;
    analog->type = QStringLiteral("color_analog");
    analog->source = QStringLiteral("temp");
    analog->defaultColor = Qt::blue;
    analog->addColor(QStringLiteral("10"), Qt::green);
    analog->addColor(QStringLiteral("20"), Qt::red);
    analog->generateExpression();
    bind(screen, QStringLiteral("bkcolor"), analog);
    screen->setPropertyValue(QStringLiteral("open"), QVariant(QStringLiteral("init();")));

    auto *g = new gauge(screen);
    g->setObjectName(QStringLiteral("gauge1"));
    g->setPropertyValue(QStringLiteral("left"), 10);
    g->setPropertyValue(QStringLiteral("top"), 20);
    g->setPropertyValue(QStringLiteral("right"), 109);
    g->setPropertyValue(QStringLiteral("bottom"), 69);
    g->setPropertyValue(QStringLiteral("flash"), true);
    g->setPropertyValue(QStringLiteral("flashspeed"), 3u);
    // Ratio and scale have seven significant digits. Written with six, as QString::number does by
    // default, they would become 0.123457 and 1.23457e+06, and the round trip would lose digits.
    g->setPropertyValue(QStringLiteral("ratio"), QVariant(0.1234567f));
    g->setPropertyValue(QStringLiteral("scale"), QVariant(1234567.0));
    // Holds characters outside ASCII and the ones XML has to escape in an attribute: the less-than
    // sign, the ampersand and the double quote.
    g->setPropertyValue(QStringLiteral("caption"), QVariant(QString::fromUtf8("温度 < 90 & \"ok\"")));
    // The empty part in the middle must survive: after loading, valuesAfterLoading expects the
    // three entries "x", "" and "z".
    g->setPropertyValue(QStringLiteral("names"), QVariant(QStringLiteral("x;;z")));
    g->setPropertyValue(QStringLiteral("color"), QVariant(QColor(255, 128, 64)));
    g->setPropertyValue(QStringLiteral("mode"), 2);
    g->setPropertyValue(QStringLiteral("source"), QVariant(QStringLiteral("tank.level")));
    g->setPropertyValue(QStringLiteral("picture"), QVariant(QStringLiteral("pump.png")));
    g->setPropertyValue(QStringLiteral("fields"), QVariant(QStringList{ QStringLiteral("Time"), QStringLiteral("Value") }));
    // Scripts are written as CDATA, and this one contains the mark that ends a CDATA section. It
    // also has a carriage return, which an XML reader drops from a plain line end, so the writer
    // has to treat both specially.
    g->setPropertyValue(QStringLiteral("click"), QVariant(QStringLiteral("if (a < b) s = \"]]>\";\r\nb = 1;")));

    auto *plain = new QHmiDynProperty;
    plain->expression = QStringLiteral("speed_var * 2");
    bind(g, QStringLiteral("speed"), plain);
    // A script binding keeps its program in code, apart from expression, so both fields must come
    // through saving and loading.
    auto *script = new QHmiDynProperty;
    script->type = QStringLiteral("script");
    script->expression = QStringLiteral("code");
    script->code = QStringLiteral("return level > 3;");
    bind(g, QStringLiteral("level"), script);
    auto *text = new QHmiDynTextProperty(QHmiDynTextProperty::TextFloat);
    // The source contains "%2", which QString::arg would take for a place marker. With the widths
    // 5 and 2 the expected expression is (float2str3((x%2),5,2)), the source unchanged inside its
    // own brackets.
    text->source = QStringLiteral("x%2");
    text->intWidth = 5;
    text->decWidth = 2;
    text->generateExpression();
    bind(g, QStringLiteral("caption"), text);
    auto *digit = new QHmiDynDigitColorProperty;
    digit->type = QStringLiteral("color_digit");
    digit->source = QStringLiteral("alarm_on");
    digit->openColor = Qt::red;
    digit->closeColor = Qt::black;
    digit->generateExpression();
    bind(g, QStringLiteral("color"), digit);
    auto *integer = new QHmiDynTextProperty(QHmiDynTextProperty::TextInt);
    integer->source = QStringLiteral("n");
    integer->intWidth = 4;
    integer->generateExpression();
    bind(g, QStringLiteral("count"), integer);

    auto *d = new dial(screen);
    d->setObjectName(QStringLiteral("dial1"));
    d->setPropertyValue(QStringLiteral("fontsize"), 2);

    auto *b = new button(screen);
    b->setObjectName(QStringLiteral("button1"));
    b->setPropertyValue(QStringLiteral("left"), 300);

    // Bottom-most first, the same order as the children were made in. The saved text lists them
    // the other way round, and loading turns them back.
    setWidgetListProperty(screen, "_q_zOrder", { g, d, b });
    return screen;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data only fills
// the table for the slot it is named after.
class tst_FormBuilder : public QObject
{
    Q_OBJECT
private slots:
    void sampleRoundTrip();
    void everyKindRoundTrip();
    void valuesAfterLoading();
    void loadErrors_data();
    void loadErrors();
    void failedChildIsReported();
    void stackingSurvives();
    void eachWidgetGetsItsOwnBinding();
    void elementsApplyThroughTheProperty_data();
    void elementsApplyThroughTheProperty();
    void baseBuilderWritesNoPlainProperties();
    void builtInClasses();
    void pluginWidgets();
    void screenWindowStyle();
    void geometryKeepsPosition();
    void widgetByName();
    void saveFileIsAtomic();
};

// Checks the loaded values before saving, so that a fault in reading cannot be hidden by an equal
// one in writing.
void tst_FormBuilder::sampleRoundTrip()
{
    const QByteArray original = sampleFile("window1.hmi");
    ScreenBuilder builder;
    const std::unique_ptr<QWidget> screen(builder.loadText(original));
    QVERIFY2(screen, qPrintable(builder.errorString()));
    QCOMPARE(screen->objectName(), QStringLiteral("window1"));
    QCOMPARE(childNames(screen.get()), QStringList{ "button1" });

    const QWidget *button1 = screen->findChild<QWidget *>(QStringLiteral("button1"));
    QCOMPARE(hmiProperty(button1, QStringLiteral("left")).value, QVariant(20));
    QCOMPARE(hmiProperty(button1, QStringLiteral("visible")).value, QVariant(true));
    QCOMPARE(hmiProperty(button1, QStringLiteral("click")).value, QVariant(QStringLiteral("$lamp = !$lamp;")));
    const QHmiProperty bkcolor = hmiProperty(screen.get(), QStringLiteral("bkcolor"));
    QCOMPARE(bkcolor.value, QVariant(QColor(255, 0, 0)));
    // The cast succeeds only if loading made the binding class that belongs to the binding's type
    // and not the general QHmiDynProperty.
    QVERIFY(bkcolor.dynProperty.as<QHmiDynDigitColorProperty>());

    const QByteArray text = builder.saveText(screen.get());
    // A comparison byte by byte, so the order of attributes, the indentation and the line ends
    // count too.
    QCOMPARE(text, original);
    QVERIFY(parsesWithLibxml2(text));
}

// Goes both ways: the screen built in code must be written as the sample, and the sample, once
// loaded, must be written as itself.
void tst_FormBuilder::everyKindRoundTrip()
{
    const QByteArray golden = sampleFile("allkinds.hmi");

    ScreenBuilder builder;
    const std::unique_ptr<QWidget> built(buildAllKinds());
    const QByteArray text = builder.saveText(built.get());
    QVERIFY(!golden.isEmpty());
    QCOMPARE(text, golden);
    QVERIFY(parsesWithLibxml2(text));
    // Asks a second XML reader for the script, which shows that the CDATA end mark and the
    // carriage return can be read back by other programs and not just by this builder.
    QCOMPARE(libxml2ElementText(text, "event", "name", "click"),
             QStringLiteral("if (a < b) s = \"]]>\";\r\nb = 1;"));

    const std::unique_ptr<QWidget> loaded(builder.loadText(golden));
    QVERIFY2(loaded, qPrintable(builder.errorString()));
    QCOMPARE(builder.saveText(loaded.get()), golden);
}

void tst_FormBuilder::valuesAfterLoading()
{
    ScreenBuilder builder;
    const std::unique_ptr<QWidget> screen(builder.loadText(sampleFile("allkinds.hmi")));
    QVERIFY(screen);
    const QWidget *g = screen->findChild<QWidget *>(QStringLiteral("gauge1"));
    QVERIFY(g);

    QCOMPARE(hmiProperty(g, QStringLiteral("mode")).value, QVariant(2));
    QCOMPARE(hmiProperty(g, QStringLiteral("color")).value, QVariant(QColor(255, 128, 64)));
    QCOMPARE(hmiProperty(g, QStringLiteral("names")).value, QVariant(QStringList({ "x", "", "z" })));
    QCOMPARE(hmiProperty(g, QStringLiteral("fields")).value, QVariant(QStringList({ "Time", "Value" })));
    QCOMPARE(hmiProperty(g, QStringLiteral("flash")).value, QVariant(true));
    QCOMPARE(hmiProperty(g, QStringLiteral("flashspeed")).value, QVariant(3u));
    // Compared as float, because the number read back as a double need not equal the widened float
    // that was saved.
    QCOMPARE(float(hmiProperty(g, QStringLiteral("ratio")).value.toDouble()), 0.1234567f);
    // buildAllKinds does not set the font, so this is the font the gauge has on its own.
    QCOMPARE(hmiProperty(g, QStringLiteral("font")).value, QVariant(QFont(QStringLiteral("Sans"), 12)));
    // The length is a limit and no count of the characters: the caption has 14 of them, and 32 is
    // still kept.
    QCOMPARE(hmiProperty(g, QStringLiteral("caption")).length, 32);

    const auto *text = hmiProperty(g, QStringLiteral("caption")).dynProperty.as<QHmiDynTextProperty>();
    QVERIFY(text);
    QCOMPARE(text->expression, QStringLiteral("(float2str3((x%2),5,2))"));
    QCOMPARE(hmiProperty(g, QStringLiteral("level")).dynProperty->code, QStringLiteral("return level > 3;"));

    const QWidget *d = screen->findChild<QWidget *>(QStringLiteral("dial1"));
    QCOMPARE(hmiProperty(d, QStringLiteral("fontsize")).value, QVariant(2));

    // Loading creates the children bottom-most first.
    QCOMPARE(childNames(screen.get()), QStringList({ "gauge1", "dial1", "button1" }));
}

void tst_FormBuilder::loadErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");

    QTest::newRow("another root") << QByteArray("<ui version=\"4.0\"/>")
                                  << "An error has occurred while reading the xml file at line 1, column 19: Unexpected element <ui>";
    QTest::newRow("element inside a widget")
        << QByteArray("<hmiwidget>\n<widget name=\"a\">\n<foo/></widget></hmiwidget>")
        << "An error has occurred while reading the xml file at line 3, column 6: Unexpected element foo";
    // The closing tag is the one found wrong, so the column counts everything up to its end: 11 +
    // 8 + 12 = 31 characters.
    QTest::newRow("not well formed") << QByteArray("<hmiwidget><widget></hmiwidget>")
                                     << "An error has occurred while reading the xml file at line 1, column 31: Opening and ending tag mismatch.";
    QTest::newRow("nothing") << QByteArray()
                             << "An error has occurred while reading the xml file at line 1, column 0: Premature end of document.";
}

void tst_FormBuilder::loadErrors()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);

    ScreenBuilder builder;
    // The log carries the prefix "Designer: ", while errorString gives the bare message. The case
    // also fails if the announced warning does not come.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Designer: ") + message));
    // A failed load returns null and hands out no partly built screen.
    QVERIFY(!builder.loadText(text));
    QCOMPARE(builder.errorString(), message);
}

// A child of an unknown class costs only that child: two warnings are logged, and loading goes on
// with its siblings.
void tst_FormBuilder::failedChildIsReported()
{
    ScreenBuilder builder;
    QTest::ignoreMessage(QtWarningMsg, "QFormBuilder was unable to create a widget of the class 'nosuch'.");
    QTest::ignoreMessage(QtWarningMsg, "Designer: The creation of a widget of the class 'nosuch' failed.");
    // The window comes last, and the widgets before it become its children. They are listed
    // topmost first and created from the other end, so a, x, b without x gives the child order b,
    // a.
    const std::unique_ptr<QWidget> screen(builder.loadText(screenText(
        "<widget name='a' class='button'/><widget name='x' class='nosuch'/><widget name='b' class='button'/>"
        "<widget name='w' class='window'/>")));
    QVERIFY(screen);
    QCOMPARE(childNames(screen.get()), QStringList({ "b", "a" }));

    // Letter case does not matter for the root element.
    const std::unique_ptr<QWidget> upper(builder.loadText("<HMIWIDGET><widget name='w' class='window'/></HMIWIDGET>"));
    QVERIFY(upper);
}

void tst_FormBuilder::stackingSurvives()
{
    auto *screen = new window;
    screen->setObjectName(QStringLiteral("w"));
    const std::unique_ptr<QWidget> owner(screen);
    QWidget *a = new button(screen);
    a->setObjectName(QStringLiteral("a"));
    QWidget *b = new button(screen);
    b->setObjectName(QStringLiteral("b"));
    QWidget *c = new button(screen);
    c->setObjectName(QStringLiteral("c"));

    ScreenBuilder builder;
    // Without a stacking list the children go in child order.
    const std::unique_ptr<QWidget> plain(builder.loadText(builder.saveText(screen)));
    // The children a, b, c are written in that order, but a file is read as topmost first. The a
    // written first therefore ends on top, and the order comes back reversed.
    QCOMPARE(childNames(plain.get()), QStringList({ "c", "b", "a" }));

    // Bottom-most first, one entry listed twice; loading restores it.
    setWidgetListProperty(screen, "_q_zOrder", { c, a, c, b });
    const QByteArray text = builder.saveText(screen);
    // The list c, a, c, b counts c at its first place only, which leaves c, a, b from the bottom
    // up. The file holds the reverse: b, a, c.
    QVERIFY(text.indexOf("name=\"b\"") < text.indexOf("name=\"a\""));
    QVERIFY(text.indexOf("name=\"a\"") < text.indexOf("name=\"c\""));
    QCOMPARE(text.count("name=\"c\""), 1);

    const std::unique_ptr<QWidget> loaded(builder.loadText(text));
    QCOMPARE(childNames(loaded.get()), QStringList({ "c", "a", "b" }));
    // Loading also sets the stacking list on the new screen, so saving it again does not fall back
    // to the child order.
    QCOMPARE(listNames(widgetListProperty(loaded.get(), "_q_zOrder")), QStringList({ "c", "a", "b" }));
}

// Pasting one document twice makes two widgets with a binding each: ending
// one binding leaves the other widget's alone.
void tst_FormBuilder::eachWidgetGetsItsOwnBinding()
{
    const std::unique_ptr<DomUI> document(readDocument(sampleFile("window1.hmi")));
    QVERIFY(document);
    ScreenBuilder builder;
    // create only reads the document, which stays with its owner and can be used again for the
    // second screen.
    const std::unique_ptr<QWidget> first(builder.create(document.get(), nullptr));
    const std::unique_ptr<QWidget> second(builder.create(document.get(), nullptr));
    QVERIFY(first && second);

    QHmiDynProperty *one = hmiProperty(first.get(), QStringLiteral("bkcolor")).dynProperty.data();
    QHmiDynProperty *two = hmiProperty(second.get(), QStringLiteral("bkcolor")).dynProperty.data();
    QVERIFY(one && two);
    QVERIFY(one != two);
    // The document has a binding object of its own, so create must give the widget a copy. With a
    // shared one, ending the widget's binding would reach into the document.
    QVERIFY(one != document->elementWidget()->elementProperty().at(0)->elementHmiProperty()->dynProperty());

    delete one;
    QVERIFY(hmiProperty(second.get(), QStringLiteral("bkcolor")).dynProperty);
}

void tst_FormBuilder::elementsApplyThroughTheProperty_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("length");

    // The file counts this enumeration from 1 and the property from 0, so 3 in the file becomes 2.
    QTest::newRow("enumeration less its base") << QByteArray("<property name='mode' type='ulong' value='3'/>")
                                               << "mode" << QVariant(2) << 0;
    // The lowest byte is red: 16744512 is 0xFF8040, which gives red 0x40, green 0x80 and blue
    // 0xFF.
    QTest::newRow("colour from its number") << QByteArray("<property name='color' type='ulong' value='16744512'/>")
                                            << "color" << QVariant(QColor(0x40, 0x80, 0xFF)) << 0;
    QTest::newRow("boolean from its number") << QByteArray("<property name='flash' type='uchar' value='1'/>")
                                             << "flash" << QVariant(true) << 0;
    QTest::newRow("length from the file") << QByteArray("<property name='caption' type='string' length='40' value='abc'/>")
                                          << "caption" << QVariant(QStringLiteral("abc")) << 40;
    // The text needs its 6 characters and one more, so 7 replaces the 2 of the file. In the row
    // above, 40 is more than "abc" needs and stays.
    QTest::newRow("length never below the text")
        << QByteArray("<property name='caption' type='string' length='2' value='abcdef'/>")
        << "caption" << QVariant(QStringLiteral("abcdef")) << 7;
    // This kind of list is split at commas, while the property "names" of the same gauge splits at
    // semicolons.
    QTest::newRow("list split by its kind") << QByteArray("<property name='fields' type='string' length='7' value='a,b'/>")
                                            << "fields" << QVariant(QStringList({ "a", "b" })) << 0;
    // Type words are matched with their letter case, so "Short" is unknown and the level keeps the
    // -5 it had before.
    QTest::newRow("unknown type word leaves the value")
        << QByteArray("<property name='level' type='Short' value='9'/>") << "level" << QVariant(-5) << 0;
}

// A value from the file lands in the widget's HMI property through its
// own conversion; the property keeps its caption, kind and binding.
void tst_FormBuilder::elementsApplyThroughTheProperty()
{
    QFETCH(QByteArray, property);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(int, length);

    ScreenBuilder builder;
    const std::unique_ptr<QWidget> screen(builder.loadText(screenText(
        "<widget name='g' class='gauge'><properties>" + property + "</properties></widget>"
        "<widget name='w' class='window'/>")));
    QVERIFY(screen);
    const QWidget *g = screen->findChild<QWidget *>(QStringLiteral("g"));
    const QHmiProperty hmi = hmiProperty(g, name);
    QCOMPARE(hmi.name, name);
    QCOMPARE(hmi.value, value);
    // A 0 in the table means that the row says nothing about the length.
    if (length)
        QCOMPARE(hmi.length, length);
    // The file gives no caption, so one that is still there shows that the value went into the
    // existing property and did not replace it as a whole.
    QVERIFY(!hmi.caption.isEmpty());
}

// QFormBuilder itself writes widgets, class names and events but no property elements; those come
// from a derived builder.
void tst_FormBuilder::baseBuilderWritesNoPlainProperties()
{
    QFrame frame;
    auto *child = new button(&frame);
    child->setObjectName(QStringLiteral("b"));
    child->setPropertyValue(QStringLiteral("click"), QVariant(QStringLiteral("go();")));

    // The base conversion warns about every plain property it cannot write.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) { });
    QFormBuilder builder;
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    // The result is kept and checked further down. A failing check returns from the function at
    // once, and the message handler, which is set for the whole process, would then not be put
    // back.
    const bool saved = builder.save(&buffer, &frame);
    qInstallMessageHandler(previous);

    QVERIFY(saved);
    QVERIFY(!text.contains("<property "));
    QVERIFY(text.contains("<event name=\"click\"><![CDATA[go();]]></event>"));
    QVERIFY(text.contains("class=\"QFrame\""));
    QVERIFY(text.contains("class=\"button\""));
}

// Makes two members of QFormBuilder callable from the tests, without the changes ScreenBuilder
// brings.
class BuiltInBuilder : public QFormBuilder
{
public:
    using QFormBuilder::applyProperties;
    using QFormBuilder::createWidget;
};

void tst_FormBuilder::builtInClasses()
{
    BuiltInBuilder builder;
    const std::unique_ptr<QWidget> frame(builder.createWidget(QStringLiteral("QFrame"), nullptr, QStringLiteral("f")));
    QVERIFY(qobject_cast<QFrame *>(frame.get()));
    QCOMPARE(frame->objectName(), QStringLiteral("f"));
    // This widget is a child of frame and also has its own owner. Being declared later, it is
    // destroyed first and leaves its parent; in the other order the frame would delete it and the
    // pointer would do so again.
    const std::unique_ptr<QWidget> plain(builder.createWidget(QStringLiteral("QWidget"), frame.get(), QStringLiteral("w")));
    QCOMPARE(plain->parentWidget(), frame.get());
    QVERIFY(!qobject_cast<QFrame *>(plain.get()));

    // Class names are matched with their letter case, unlike the root element of a file.
    QTest::ignoreMessage(QtWarningMsg, "QFormBuilder was unable to create a widget of the class 'qframe'.");
    QVERIFY(!builder.createWidget(QStringLiteral("qframe"), nullptr, QStringLiteral("x")));
    QTest::ignoreMessage(QtWarningMsg,
                         "An empty class name was passed on to virtual QWidget* QFormBuilder::createWidget(const QString&, QWidget*, const QString&) (object name: 'x').");
    QVERIFY(!builder.createWidget(QString(), nullptr, QStringLiteral("x")));
    QVERIFY(builder.pluginPaths().isEmpty());
}

// Follows the list of plug-in folders as it grows, is replaced and is emptied. The variant on a
// created widget, 1, 2 or 3, tells which folder's plug-in made it.
void tst_FormBuilder::pluginWidgets()
{
    const QString first = QStringLiteral(BUILDER_PLUGIN_DIR "/first");
    const QString second = QStringLiteral(BUILDER_PLUGIN_DIR "/second");
    const QString collection = QStringLiteral(BUILDER_PLUGIN_DIR "/collection");
    BuiltInBuilder builder;

    // The first folder also holds a library that is no plug-in.
    builder.addPluginPath(first);
    QCOMPARE(builder.customWidgets().size(), 1);
    // Owns the widgets made below, so the results of createWidget need no deleting.
    QWidget parent;
    QWidget *probe = builder.createWidget(QStringLiteral("probe"), &parent, QStringLiteral("p1"));
    QVERIFY(probe);
    QCOMPARE(probe->objectName(), QStringLiteral("p1"));
    QCOMPARE(probe->parentWidget(), &parent);
    QCOMPARE(probe->property("variant").toInt(), 1);

    // Of two plug-ins with one widget name the later path wins.
    builder.setPluginPath({ first, second });
    QCOMPARE(builder.createWidget(QStringLiteral("probe"), &parent, QString())->property("variant").toInt(), 2);

    builder.addPluginPath(collection);
    QStringList names;
    for (const QDesignerCustomWidgetInterface *component : builder.customWidgets())
        names << component->name();
    // The names come sorted and not in the order the collection gives them. "probe" is offered by
    // three folders and is listed once.
    QCOMPARE(names, QStringList({ "gauge_probe", "probe" }));
    QCOMPARE(builder.createWidget(QStringLiteral("gauge_probe"), &parent, QString())->property("variant").toInt(), 3);

    // The widgets go together with the paths: from here on "probe" is as unknown as any misspelt
    // class.
    builder.clearPluginPaths();
    QVERIFY(builder.customWidgets().isEmpty());
    QTest::ignoreMessage(QtWarningMsg, "QFormBuilder was unable to create a widget of the class 'probe'.");
    QVERIFY(!builder.createWidget(QStringLiteral("probe"), &parent, QString()));
}

// The screen window keeps its caption and centring in one "style"
// property and is written with the class word "window".
void tst_FormBuilder::screenWindowStyle()
{
    class WindowBuilder : public ScreenBuilder
    {
    public:
        // Puts the real QHmiWindow in place of the fixture's window class; other class words take
        // the usual way. The override has to set the object name itself, since the base method is
        // not called for a window.
        QWidget *createWidget(const QString &className, QWidget *parent, const QString &name) override
        {
            if (className != QLatin1String("window"))
                return ScreenBuilder::createWidget(className, parent, name);
            auto *w = new QHmiWindow(nullptr, parent);
            w->setObjectName(name);
            return w;
        }
    };

    WindowBuilder builder;
    const std::unique_ptr<QWidget> screen(builder.loadText(screenText(
        "<widget name='window1' class='window'><properties>"
        "<property name='style' type='ulong' value='5'/>"
        "<property name='bkcolor' type='ulong' value='255'/>"
        "</properties></widget>")));
    QVERIFY(qobject_cast<QHmiWindow *>(screen.get()));
    // The single style value 5 turns on both the caption and the centring.
    QCOMPARE(hmiProperty(screen.get(), QStringLiteral("hascaption")).value, QVariant(true));
    QCOMPARE(hmiProperty(screen.get(), QStringLiteral("centerwnd")).value, QVariant(true));
    QCOMPARE(hmiProperty(screen.get(), QStringLiteral("bkcolor")).value, QVariant(QColor(255, 0, 0)));
    // The style must be taken apart into those two properties and not stay behind on the widget as
    // an extra one.
    QVERIFY(!screen->property("hmi_style").isValid());

    const QByteArray text = builder.saveText(screen.get());
    QVERIFY(text.contains("<widget name=\"window1\" class=\"window\">"));
    QCOMPARE(text.count("<property name=\"style\" type=\"ulong\" value=\"5\"/>"), 1);
    QVERIFY(!text.contains("hascaption"));
    QVERIFY(!text.contains("centerwnd"));
    // Loading the saved text and saving it again must change nothing, so the style is put together
    // just as it was taken apart.
    const std::unique_ptr<QWidget> again(builder.loadText(text));
    QCOMPARE(builder.saveText(again.get()), text);
}

// A geometry given as one number holds no rectangle. The widget keeps its position of 15, 25, but
// its size goes from 40 by 40 to 0 by 0.
void tst_FormBuilder::geometryKeepsPosition()
{
    BuiltInBuilder builder;
    QWidget widget;
    widget.setGeometry(15, 25, 40, 40);
    auto *slot = new DomProperty;
    slot->setAttributeName(QStringLiteral("geometry"));
    slot->setElementHmiProperty(new DomHmiProperty(QStringLiteral("geometry"), QStringLiteral("short"), QString(), QStringLiteral("5")));
    // applyProperties leaves the element to its caller, so it is deleted here.
    const std::unique_ptr<DomProperty> owner(slot);
    builder.applyProperties(&widget, { slot });
    QCOMPARE(widget.pos(), QPoint(15, 25));
    QCOMPARE(widget.size(), QSize(0, 0));
}

// The search includes the starting widget and goes through a child without a name to the one below
// it. A name that is not found gives null.
void tst_FormBuilder::widgetByName()
{
    QWidget top;
    top.setObjectName(QStringLiteral("top"));
    auto *middle = new QWidget(&top);
    auto *deep = new QWidget(middle);
    deep->setObjectName(QStringLiteral("deep"));
    QCOMPARE(QFormBuilder::widgetByName(&top, QStringLiteral("top")), &top);
    QCOMPARE(QFormBuilder::widgetByName(&top, QStringLiteral("deep")), deep);
    QCOMPARE(QFormBuilder::widgetByName(&top, QStringLiteral("none")), nullptr);
}

void tst_FormBuilder::saveFileIsAtomic()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("screen1.hmi"));

    ScreenBuilder builder;
    const std::unique_ptr<QWidget> screen(builder.loadText(sampleFile("window1.hmi")));
    QVERIFY(builder.saveFile(path, screen.get()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), sampleFile("window1.hmi"));
    // The same QFile is opened again below, which would fail if it were still open.
    file.close();

    auto *b = screen->findChild<button *>(QStringLiteral("button1"));
    // XML 1.0 has no way to hold U+0007, not even as a character reference, so saving has to fail.
    b->setPropertyValue(QStringLiteral("click"), QVariant(QStringLiteral("bell\x07")));
    QVERIFY(!builder.saveFile(path, screen.get()));
    QCOMPARE(builder.errorString(),
             QStringLiteral("The event \"click\" of the widget \"button1\" holds the character U+0007, which a screen file cannot store."));
    // After the failed save the file must still hold the whole first version, neither emptied nor
    // cut short.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), sampleFile("window1.hmi"));
}

QTEST_MAIN(tst_FormBuilder)
#include "tst_formbuilder.moc"
