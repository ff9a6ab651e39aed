// The check of screens against their widget classes, with the fixture
// widgets: every kind of finding and what the designer then reads, the
// elements a widget writes itself, screens the writer made, and the
// project's screen list with its files.

#include "pathcases.h"
#include "screencheck.h"
#include "screenfixtures.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QFrame>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// A widget that writes its font as elements of its own ("fontname",
// "bitmap") and also takes an older element it never writes ("fontheight"),
// as the bitmap text does.
class vtext : public QHmiWidget
{
    Q_OBJECT
public:
    // Declares two properties that are stored in different ways: "index" takes the common path,
    // while saveProperty() below replaces "font" with elements under other names.
    explicit vtext(QWidget *parent = nullptr) : QHmiWidget(parent)
    {
        Init();
        addProperty(QStringLiteral("index"), QStringLiteral("Index"), QStringLiteral("Text"), QStringLiteral("uchar"),
                    QVariant(0), true);
        addProperty(QStringLiteral("font"), QStringLiteral("Font"), QStringLiteral("Text"), QStringLiteral("font"),
                    QVariant(QFont(QStringLiteral("Sans"), 10)), false);
    }

    // Returning true says the widget has written the property itself; false leaves it to the
    // common writer. The names written here have to be ones that loadProperty() takes back.
    bool saveProperty(QXmlStreamWriter &writer, QString name) override
    {
        if (name != QLatin1String("font"))
            return false;
        QFont font;
        getPropertyValue(name, font);
        // The length counts UTF-8 bytes and the terminator, so "Sans" is stored with 5. Counting
        // characters instead would be too short for a family name outside ASCII.
        writeDomProperty(writer, QStringLiteral("fontname"), QStringLiteral("string"), font.family(),
                         int(font.family().toUtf8().size()) + 1);
        // A fixed text stands in for real glyph data: six characters and the terminator make 7.
        writeDomProperty(writer, QStringLiteral("bitmap"), QStringLiteral("string"), QStringLiteral("00512C"), 7);
        return true;
    }

    // Returns whether the name is one of the widget's own elements. "bitmap" is accepted without
    // changing anything, and for other unknown names the result is false.
    bool loadProperty(const QString &name, const QString &, const QString &, const QString &value) override
    {
        QFont font;
        // Starts from the current font, because "fontname" and "fontheight" arrive as separate
        // calls and each changes one part. A fresh QFont would lose what the earlier call had set.
        getPropertyValue(QStringLiteral("font"), font);
        if (name == QLatin1String("fontname"))
            font.setFamily(value);
        else if (name == QLatin1String("fontheight"))
            font.setPointSize(qAbs(72 * value.toInt() / 96));
        else
            return name == QLatin1String("bitmap");
        // For "fontheight" the height in pixels becomes points at 96 dots per inch: -16 gives 72 *
        // -16 / 96 = -12, and qAbs() makes it 12. The sign is dropped because font heights may be
        // stored as negative numbers.
        setPropertyValue(QStringLiteral("font"), font);
        return true;
    }
};

namespace {

using screencheck::Finding;
using screencheck::ScreenChecker;

// The factory handed to ScreenChecker. It matches class names exactly, and its null for other
// names is what leads to an UnknownClass finding.
QWidget *makeFixture(const QString &className)
{
    if (className == QLatin1String("window"))
        return new window;
    if (className == QLatin1String("button"))
        return new button;
    if (className == QLatin1String("gauge"))
        return new gauge;
    if (className == QLatin1String("dial"))
        return new dial;
    if (className == QLatin1String("vtext"))
        return new vtext;
    // A plain Qt widget that is no QHmiWidget, for the case of a class that exists but has no
    // properties of this kind.
    if (className == QLatin1String("QFrame"))
        return new QFrame;
    return nullptr;
}

// A screen of one widget (with these elements inside "properties") and the
// window.
QByteArray oneWidget(const QByteArray &className, const QByteArray &properties,
                     const QByteArray &rest = QByteArray())
{
    // The widget stands before the window, so reading makes it the window's child. The extra part
    // follows the properties because bindings read before them find no slot to attach to.
    return screentest::screenText("<widget name=\"w1\" class=\"" + className + "\"><properties>" + properties
                                  + "</properties>" + rest + "</widget>"
                                  + "<widget name=\"window\" class=\"window\"><properties/></widget>");
}

QString kindName(Finding::Kind kind)
{
    // Indexed by the enum's value, so the names must stand in the order of Finding::Kind. A new
    // kind needs its name at the same place here, or the index points at the wrong entry or past
    // the end.
    static const char *const names[] = { "ScreenUnreadable", "UnknownClass", "UnknownProperty", "TypeMissing",
                                         "TypeDiffers", "ValueUnreadable", "ValueOutOfRange", "LengthUnfit" };
    return QString::fromLatin1(names[kind]);
}

QString readingName(Finding::Reading reading)
{
    // Tied to Finding::Reading by position in the same way as the names in kindName().
    static const char *const names[] = { "NotRead", "AsDeclared", "AsChoice", "AsDefault", "AsStored", "LeftOut" };
    return QString::fromLatin1(names[reading]);
}

// "Kind property" for each finding.
QStringList summary(const QList<Finding> &findings)
{
    QStringList lines;
    // An UnknownClass finding names no property; trimming removes the space that would otherwise
    // be left at the end.
    for (const Finding &f : findings)
        lines.append((kindName(f.kind) + QLatin1Char(' ') + f.propertyName).trimmed());
    return lines;
}

// QVERIFY and QCOMPARE return only from this helper. A failure here marks the test as failed, yet
// the calling test goes on running.
void writeFile(const QString &path, const QByteArray &content)
{
    // Creates the folders on the way, which names such as screens/alarms.xml rely on.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray screenList(const QByteArray &windows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow>\n" + windows + "</hmiwindow>\n";
}

} // namespace

// Most tests make a ScreenChecker of their own over makeFixture, so nothing remembered about a
// class carries over from one test or row to the next.
class tst_ScreenCheck : public QObject
{
    Q_OBJECT
private slots:
    void findings_data();
    void findings();
    void screensTheWriterMadePass();
    void describesScreenWidgetAndProperty_data();
    void describesScreenWidgetAndProperty();
    void findingsFollowFileOrder();
    void classesAreMadeOncePerChecker();
    void project_data();
    void project();
    void screenNames();
    void pathCases_data();
    void pathCases();
    void fileListedAgainIsReadOnce();
    void hardLinksAreOneFile();
};

void tst_ScreenCheck::findings_data()
{
    QTest::addColumn<QByteArray>("className");
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QStringList>("expected");
    // After conform(): how the designer reads the one finding, and the
    // element's type word and value then.
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");

    // Rows that expect no finding leave out the last three values, as findings() returns before it
    // looks at them.
    const auto row = [](const char *name, const QByteArray &className, const QByteArray &properties,
                        const QStringList &expected, const char *reading = "", const char *type = "",
                        const char *value = "") {
        QTest::newRow(name) << className << properties << expected << QString::fromLatin1(reading)
                            << QString::fromLatin1(type) << QString::fromLatin1(value);
    };

    // What the writer writes passes.
    row("every type word as declared", "gauge",
        R"(<property name="left" type="short" value="-5"/>
           <property name="flags" type="bit" value="1"/>
           <property name="level" type="char" value="-128"/>
           <property name="speed" type="long" value="-2147483648"/>
           <property name="count" type="ushort" value="65535"/>
           <property name="ratio" type="float" value="0.25"/>
           <property name="scale" type="double" value="1e300"/>
           <property name="caption" type="string" length="32" value="abc"/>
           <property name="names" type="string" length="4" value="a;b"/>
           <property name="table" type="array" value=""/>
           <property name="font" type="font" value="Sans,12,-1,5,50,0,0,0,0,0"/>
           <property name="color" type="ulong" value="4294967295"/>
           <property name="mode" type="ulong" value="3"/>
           <property name="source" type="string" length="32" value="plant.level"/>)",
        {});

    // Type words that differ.
    row("wider number", "gauge", R"(<property name="count" type="ulong" value="3"/>)", { "TypeDiffers count" },
        "AsDeclared", "ushort", "3");
    // The value is judged by the type the class declares. "3" reads as a ushort, so it is kept and
    // only the unknown word "foo" gives way.
    row("unknown type word keeps a count of 3", "gauge", R"(<property name="count" type="foo" value="3"/>)",
        { "TypeDiffers count" }, "AsDeclared", "ushort", "3");
    // Type words are compared with their case, so "Short" counts as another word even though the
    // value is fine.
    row("type word in capitals", "button", R"(<property name="left" type="Short" value="12"/>)",
        { "TypeDiffers left" }, "AsDeclared", "short", "12");
    row("number where a text is declared", "gauge", R"(<property name="caption" type="ulong" value="12"/>)",
        { "TypeDiffers caption" }, "AsDeclared", "string", "12");
    // "many" is no number and no choice of this property, so the class default, 7, takes its
    // place.
    row("text where a number is declared", "gauge", R"(<property name="count" type="string" value="many"/>)",
        { "TypeDiffers count" }, "AsDefault", "ushort", "7");
    // 2.5 is neither rounded nor cut to 2: a text that is no whole number falls back to the
    // default 7.
    row("float where an integer is declared", "gauge", R"(<property name="count" type="float" value="2.5"/>)",
        { "TypeDiffers count" }, "AsDefault", "ushort", "7");
    // "Auto" is one of the texts offered for "mode" and goes with the number 3, so the choice is
    // recovered even under the wrong type word.
    row("choice text under a text type word", "gauge", R"(<property name="mode" type="string" value="Auto"/>)",
        { "TypeDiffers mode" }, "AsChoice", "ulong", "3");
    row("type word missing", "gauge", R"(<property name="count" value="3"/>)", { "TypeMissing count" },
        "AsDeclared", "ushort", "3");
    // An empty type word counts as missing, not as a word that differs.
    row("type word empty", "gauge", R"(<property name="color" type="" value="255"/>)",
        { "TypeMissing color" }, "AsDeclared", "ulong", "255");

    // Values that do not read as the declared type.
    row("choice text in a number", "gauge", R"(<property name="mode" type="ulong" value="On"/>)",
        { "ValueUnreadable mode" }, "AsChoice", "ulong", "2");
    // "mode" falls back to its default 1 here, while "On" in the row above is a known choice and
    // becomes 2.
    row("text that is no choice", "gauge", R"(<property name="mode" type="ulong" value="Maybe"/>)",
        { "ValueUnreadable mode" }, "AsDefault", "ulong", "1");
    // The whole text must be a number; the leading 12 is not salvaged.
    row("number with trailing text", "button", R"(<property name="left" type="short" value="12abc"/>)",
        { "ValueUnreadable left" }, "AsDefault", "short", "0");
    // Property values are read as decimal, so the 0x form is unreadable here although colours
    // inside a binding are written that way.
    row("hexadecimal number", "gauge", R"(<property name="color" type="ulong" value="0xff"/>)",
        { "ValueUnreadable color" }, "AsDefault", "ulong", "0");
    row("empty number", "gauge", R"(<property name="ratio" type="float" value=""/>)", { "ValueUnreadable ratio" },
        "AsDefault", "float", "0.25");
    // The expected value is left empty because findings() compares a default font by its family
    // and not by its text.
    row("no font description", "gauge", R"(<property name="font" type="font" value=""/>)",
        { "ValueUnreadable font" }, "AsDefault", "font", "");

    // Values that do not fit the width: left to the designer's reading.
    row("too large for char", "gauge", R"(<property name="level" type="char" value="200"/>)",
        { "ValueOutOfRange level" }, "AsStored", "char", "200");
    // "-1" reads as a number, so it is out of range and not unreadable. The text stays as it is,
    // and no default replaces it.
    row("negative unsigned", "gauge", R"(<property name="count" type="ushort" value="-1"/>)",
        { "ValueOutOfRange count" }, "AsStored", "ushort", "-1");
    // 4294967296 is 2 to the power of 32, one more than the largest ulong, 4294967295, which
    // passes in the first row.
    row("beyond 32 bits", "gauge", R"(<property name="color" type="ulong" value="4294967296"/>)",
        { "ValueOutOfRange color" }, "AsStored", "ulong", "4294967296");
    // 2 to the power of 64 minus 1 is more than a signed 64-bit number can hold. It must still be
    // reported as out of range, and not as unreadable because a conversion failed.
    row("beyond 64 bits", "gauge", R"(<property name="color" type="ulong" value="18446744073709551615"/>)",
        { "ValueOutOfRange color" }, "AsStored", "ulong", "18446744073709551615");
    // A bit takes only 0 and 1, so even 2 is too large.
    row("bit other than 0 and 1", "gauge", R"(<property name="flags" type="bit" value="2"/>)",
        { "ValueOutOfRange flags" }, "AsStored", "bit", "2");
    // A float ends near 3.4e38. 1e40 is a proper number that does not fit, which keeps it apart
    // from unreadable text.
    row("too large for float", "gauge", R"(<property name="ratio" type="float" value="1e40"/>)",
        { "ValueOutOfRange ratio" }, "AsStored", "float", "1e40");

    // Reserved lengths of texts that can carry a binding.
    row("length too short", "gauge", R"(<property name="caption" type="string" length="3" value="abc"/>)",
        { "LengthUnfit caption" }, "AsStored", "string", "abc");
    // A length that is no number is treated like one that is too short, and the text itself stays
    // untouched.
    row("length no number", "gauge", R"(<property name="source" type="string" length="x" value="a.b"/>)",
        { "LengthUnfit source" }, "AsStored", "string", "a.b");
    // "a.b" needs three bytes and a terminator, so 4 is just enough, and a missing length is no
    // finding. The lengths of "names", "picture" and "count" would be too small or senseless, but
    // are not checked.
    row("length missing, just enough, or on other elements", "gauge",
        R"(<property name="caption" type="string" value="abc"/>
           <property name="source" type="string" length="4" value="a.b"/>
           <property name="names" type="string" length="1" value="a;b"/>
           <property name="picture" type="string" length="0" value="p.bmp"/>
           <property name="count" type="ushort" length="9" value="3"/>)",
        {});

    // The elements a widget writes itself, and what else is no property
    // element of the class.
    row("own elements", "vtext",
        R"(<property name="index" type="uchar" value="1"/>
           <property name="fontname" type="string" length="5" value="Sans"/>
           <property name="bitmap" type="string" length="7" value="00512C"/>
           <property name="fontheight" type="long" value="-16"/>
           <property name="font" type="font" value="Sans,12,-1,5,50,0,0,0,0,0"/>)",
        {});
    // The type word "string" for "bitmap" appears nowhere in vtext but in saveProperty(), so the
    // check has to take it from what the widget writes. "fontheight" in the row above is never
    // written and passes because loadProperty() accepts it.
    row("own element with another type word", "vtext", R"(<property name="bitmap" type="ulong" value="5"/>)",
        { "TypeDiffers bitmap" }, "AsDeclared", "string", "5");
    // The text "16" reads as the declared ulong, so only the type word changes.
    row("own font size as text", "dial", R"(<property name="fontsize" type="string" value="16"/>)",
        { "TypeDiffers fontsize" }, "AsDeclared", "ulong", "16");
    row("own font size that reads", "dial", R"(<property name="fontsize" type="ulong" value="16"/>)", {});
    // These names give no finding, whatever they hold: "name" even differs from the widget's own
    // name.
    row("properties without a type word", "gauge",
        R"(<property name="name" type="string" value="other"/>
           <property name="width" type="short" value="40"/>
           <property name="click" type="string" value="x = 1;"/>)",
        {});
    // The element is passed over by the designer, so its type word and value stay as they were
    // found.
    row("property the class does not have", "gauge", R"(<property name="colour" type="ulong" value="1"/>)",
        { "UnknownProperty colour" }, "LeftOut", "ulong", "1");
    // The class can be made, so the finding is about the property and not about the class.
    row("property of a plain container", "QFrame", R"(<property name="left" type="short" value="1"/>)",
        { "UnknownProperty left" }, "LeftOut", "short", "1");
    // The widget gets one finding for its class. Its elements are not looked at, so the odd type
    // word "foo" adds no second one.
    row("class no plug-in provides", "sprocket", R"(<property name="teeth" type="foo" value="x"/>)",
        { "UnknownClass" }, "NotRead", "foo", "x");
    // An empty class name is handled like a class nobody provides.
    row("widget without a class", "", R"(<property name="left" type="short" value="1"/>)", { "UnknownClass" },
        "NotRead", "short", "1");
}

void tst_ScreenCheck::findings()
{
    QFETCH(QByteArray, className);
    QFETCH(QByteArray, properties);
    QFETCH(QStringList, expected);
    QFETCH(QString, reading);
    QFETCH(QString, type);
    QFETCH(QString, value);

    // Bindings and events are no property elements: they pass in every row.
    const QByteArray rest = "<dynamics><dynamic propname=\"left\" expression=\"a\"/></dynamics>"
                            "<events><event name=\"click\"><![CDATA[a = 1;]]></event></events>";
    QString error;
    const std::unique_ptr<DomUI> ui(screentest::readDocument(oneWidget(className, properties, rest), &error));
    QVERIFY2(ui, qPrintable(error));

    ScreenChecker checker(makeFixture);
    // Kept in a list that can be changed, because conform() below records its result in the
    // finding itself.
    QList<Finding> found = checker.checkDocument(*ui, QStringLiteral("main.xml"), QStringLiteral("main"));
    QCOMPARE(summary(found), expected);
    // Rows that pass are finished here; the code below needs a first finding.
    if (expected.isEmpty())
        return;

    Finding &finding = found.first();
    QCOMPARE(finding.widgetName, QStringLiteral("w1"));
    QCOMPARE(finding.className, QString::fromLatin1(className));
    // Every finding stops a package, an element the class does not know
    // included: a routine may read that name at a width of its own.
    QVERIFY(finding.refusesPackage());
    // The finding points into the document, so ui has to outlive the findings.
    QVERIFY(finding.node);
    // Without a known class there is no element to judge and nothing for conform() to do, so these
    // rows end here and their last three columns are not compared.
    if (finding.kind == Finding::UnknownClass) {
        QVERIFY(!finding.element);
        return;
    }
    QVERIFY(finding.element);
    // Changes the element inside the document to what the designer would read and notes how it got
    // there, which is why the checks below look at finding.element.
    checker.conform(finding);
    QCOMPARE(readingName(finding.reading), reading);
    QCOMPARE(finding.element->type(), type);
    // The text of a default font depends on the machine and the Qt version, so only the family is
    // compared once the text reads as a font.
    if (type == QLatin1String("font") && finding.reading == Finding::AsDefault) {
        QFont font;
        QVERIFY(font.fromString(finding.element->value()));
        QCOMPARE(font.family(), QStringLiteral("Sans"));
    } else {
        QCOMPARE(finding.element->value(), value);
    }
    // Read again, the conformed element passes, unless the designer left it
    // as it stands.
    const QList<Finding> again = checker.checkDocument(*ui, QStringLiteral("main.xml"));
    // Only these two readings leave the stored element alone, so the same finding must come back.
    // After any other reading the second check must be silent.
    const bool left = finding.reading == Finding::AsStored || finding.reading == Finding::LeftOut;
    QCOMPARE(again.size(), left ? 1 : 0);
}

void tst_ScreenCheck::screensTheWriterMadePass()
{
    // Every fixture class, with values of its own, written by the writer.
    screentest::ScreenBuilder builder;
    // The window lives on the stack and is the parent of the widgets made below, so it deletes
    // them when the test ends.
    window screen;
    screen.setObjectName(QStringLiteral("window"));
    auto *g = new gauge(&screen);
    g->setObjectName(QStringLiteral("g"));
    // The text takes 38 bytes and a terminator. If the writer stores a length below 39, the check
    // reports LengthUnfit.
    g->setPropertyValue(QStringLiteral("caption"), QStringLiteral("a much longer caption than its reserve"));
    g->setPropertyValue(QStringLiteral("mode"), 2);
    // 65535 here and -128 below are the outermost values their types hold, so a check that is off
    // by one at the limits shows up.
    g->setPropertyValue(QStringLiteral("count"), 65535);
    g->setPropertyValue(QStringLiteral("level"), -128);
    // The empty entry in the middle makes sure that a gap in a list is written in a form the check
    // accepts.
    g->setPropertyValue(QStringLiteral("names"), QStringList{ QStringLiteral("x"), QString(), QStringLiteral("z") });
    auto *d = new dial(&screen);
    d->setObjectName(QStringLiteral("d"));
    d->setPropertyValue(QStringLiteral("fontsize"), 2);
    auto *v = new vtext(&screen);
    v->setObjectName(QStringLiteral("v"));
    v->setPropertyValue(QStringLiteral("font"), QFont(QStringLiteral("Serif"), 20, QFont::Bold, true));
    auto *b = new button(&screen);
    b->setObjectName(QStringLiteral("b"));
    b->setPropertyValue(QStringLiteral("left"), -300);

    const QByteArray text = builder.saveText(&screen);
    // Makes sure the vtext really went through its own saveProperty(); otherwise the empty result
    // below would prove nothing about own elements.
    QVERIFY(text.contains("class=\"vtext\"") && text.contains("name=\"fontname\""));
    const std::unique_ptr<DomUI> ui(screentest::readDocument(text));
    QVERIFY(ui);
    ScreenChecker checker(makeFixture);
    QCOMPARE(summary(checker.checkDocument(*ui, QStringLiteral("main.xml"))), QStringList());
}

void tst_ScreenCheck::describesScreenWidgetAndProperty_data()
{
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QString>("screenName");
    QTest::addColumn<QString>("line");

    QTest::newRow("type differs") << QByteArray(R"(<property name="count" type="foo" value="3"/>)")
                                  << "main"
                                  << R"(main.xml (screen "main"): widget "w1" (class gauge), property "count": )"
                                     R"(stored as "foo", the class declares "ushort")";
    // Without a screen name the part in brackets disappears and the line goes straight from the
    // file to the widget.
    QTest::newRow("type missing, no screen name")
        << QByteArray(R"(<property name="count" value="3"/>)") << QString()
        << R"(main.xml: widget "w1" (class gauge), property "count": stored without a type word, the class )"
           R"(declares "ushort")";
    QTest::newRow("value") << QByteArray(R"(<property name="mode" type="ulong" value="On"/>)") << "main"
                           << R"(main.xml (screen "main"): widget "w1" (class gauge), property "mode": the value )"
                              R"("On" does not read as "ulong")";
    // The line gives the limits of the type, so it explains itself: 200 lies above 127.
    QTest::newRow("range") << QByteArray(R"(<property name="level" type="char" value="200"/>)") << "main"
                           << R"(main.xml (screen "main"): widget "w1" (class gauge), property "level": the value )"
                              R"(200 does not fit "char" (-128 to 127))";
    // "ab" takes two bytes and the terminator makes three, so a length of 2 is one short.
    QTest::newRow("length") << QByteArray(R"(<property name="caption" type="string" length="2" value="ab"/>)")
                            << "main"
                            << R"(main.xml (screen "main"): widget "w1" (class gauge), property "caption": the )"
                               R"(length "2" does not hold its text (3 bytes with the terminator))";
    QTest::newRow("unknown property") << QByteArray(R"(<property name="colour" type="ulong" value="1"/>)") << "main"
                                      << R"(main.xml (screen "main"): widget "w1" (class gauge), property )"
                                         R"("colour": the class has no such property)";
}

void tst_ScreenCheck::describesScreenWidgetAndProperty()
{
    QFETCH(QByteArray, properties);
    QFETCH(QString, screenName);
    QFETCH(QString, line);

    const std::unique_ptr<DomUI> ui(screentest::readDocument(oneWidget("gauge", properties)));
    QVERIFY(ui);
    ScreenChecker checker(makeFixture);
    const QList<Finding> found = checker.checkDocument(*ui, QStringLiteral("main.xml"), screenName);
    // Checked before found[0] is used, and it also shows that one fault gives one finding.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].describe(), line);
    // describe(false) leaves out the file at the front, so it has to be the tail of the full line.
    // Checking the tail spares a second table of texts.
    QVERIFY(line.endsWith(found[0].describe(false)));
    QVERIFY(!found[0].describe(false).contains(QLatin1String("main.xml")));
}

void tst_ScreenCheck::findingsFollowFileOrder()
{
    const QByteArray text = screentest::screenText(
        R"(<widget name="first" class="gauge"><properties><property name="count" type="foo" value="1"/>)"
        R"(<property name="level" type="foo" value="1"/></properties></widget>)"
        R"(<widget name="second" class="sprocket"><properties/></widget>)"
        R"(<widget name="third" class="button"><properties><property name="left" value="1"/></properties></widget>)"
        R"(<widget name="window" class="window"><properties><property name="bkcolor" type="long" value="1"/>)"
        R"(</properties></widget>)");
    const std::unique_ptr<DomUI> ui(screentest::readDocument(text));
    QVERIFY(ui);
    ScreenChecker checker(makeFixture);
    QStringList order;
    // The reader holds siblings in reverse order with the window as the root, so walking its tree
    // plainly would give another order than the file's. The window comes last here because it
    // stands last in the file.
    for (const Finding &f : checker.checkDocument(*ui, QStringLiteral("s.xml")))
        order.append(f.widgetName + QLatin1Char(' ') + f.propertyName);
    // "second " ends in a space because an UnknownClass finding has no property name and this list
    // is not trimmed.
    QCOMPARE(order, (QStringList{ "first count", "first level", "second ", "third left", "window bkcolor" }));
}

void tst_ScreenCheck::classesAreMadeOncePerChecker()
{
    QStringList made;
    // The factory keeps a reference to made, which is why made is declared before the checker and
    // outlives it.
    ScreenChecker checker([&](const QString &className) {
        made.append(className);
        return makeFixture(className);
    });
    const std::unique_ptr<DomUI> ui(screentest::readDocument(screentest::screenText(
        R"(<widget name="a" class="gauge"><properties/></widget><widget name="b" class="gauge"><properties/></widget>)"
        R"(<widget name="c" class="sprocket"><properties/></widget><widget name="d" class="sprocket"><properties/></widget>)"
        R"(<widget name="window" class="window"><properties/></widget>)")));
    QVERIFY(ui);
    // Both sprockets get a finding, although the class itself is tried only once.
    QCOMPARE(summary(checker.checkDocument(*ui, QStringLiteral("s.xml"))),
             (QStringList{ "UnknownClass", "UnknownClass" }));
    // A second run on the same checker must not make a class again, not even sprocket, for which
    // the factory returned null.
    checker.checkDocument(*ui, QStringLiteral("s.xml"));
    // The order in which classes are made is not part of what is checked.
    made.sort();
    QCOMPARE(made, (QStringList{ "gauge", "sprocket", "window" }));
}

void tst_ScreenCheck::project_data()
{
    QTest::addColumn<QByteArray>("list");     // hmiwindow.xml; empty for none
    QTest::addColumn<QStringList>("files");   // name=content of files to write
    QTest::addColumn<QStringList>("expected"); // describe() of each finding

    const QByteArray good = oneWidget("gauge", R"(<property name="count" type="ushort" value="3"/>)");
    const QByteArray bad = oneWidget("gauge", R"(<property name="count" type="foo" value="3"/>)");

    // A folder without a screen list gives no findings, the same as a list with no screens in it.
    QTest::newRow("no screen list") << QByteArray() << QStringList() << QStringList();
    QTest::newRow("empty screen list") << screenList("") << QStringList() << QStringList();
    // "alarms" and "spare" lack the attributes for display on startup, and their files are checked
    // all the same. The findings follow the order of the list.
    QTest::newRow("every listed screen, open or not")
        << screenList(R"(<window name="main" caption="Main" filename="main.xml" display_on_startup="1" enable="1"/>
                         <window name="alarms" caption="" filename="screens/alarms.xml"/>
                         <window name="spare" filename="spare.xml"/>)")
        << QStringList{ "main.xml=" + QString::fromUtf8(good), "screens/alarms.xml=" + QString::fromUtf8(bad),
                        "spare.xml=" + QString::fromUtf8(bad) }
        << QStringList{ R"(screens/alarms.xml (screen "alarms"): widget "w1" (class gauge), property "count": )"
                        R"(stored as "foo", the class declares "ushort")",
                        R"(spare.xml (screen "spare"): widget "w1" (class gauge), property "count": )"
                        R"(stored as "foo", the class declares "ushort")" };
    // An unlisted screen file is not the project's.
    QTest::newRow("unlisted file") << screenList(R"(<window name="main" filename="main.xml"/>)")
                                   << QStringList{ "main.xml=" + QString::fromUtf8(good),
                                                   "old.xml=" + QString::fromUtf8(bad) }
                                   << QStringList();
    QTest::newRow("listed file missing")
        << screenList(R"(<window name="main" filename="main.xml"/>)") << QStringList()
        << QStringList{ R"(main.xml (screen "main"): the screen file is missing)" };
    // The file exists at ../main.xml, so it is refused for where it lies and not because it is
    // missing. The second text starts with a space because its file name is empty. The star covers
    // the path of the temporary folder, which changes with each run.
    QTest::newRow("listed file outside the project")
        << screenList(R"(<window name="main" filename="../main.xml"/><window name="none" filename=""/>)")
        << QStringList{ "../main.xml=" + QString::fromUtf8(good) }
        << QStringList{ R"(../main.xml (screen "main"): a package would not carry the screen file: ../main.xml )"
                        R"(leads outside the project, to *)",
                        R"( (screen "none"): a package would not carry the screen file: no file is named)" };
    // Only the start of the line is fixed; the reader's own wording follows the line number.
    QTest::newRow("screen not well formed")
        << screenList(R"(<window name="main" filename="main.xml"/>)") << QStringList{ "main.xml=<hmiwidget><widget>" }
        << QStringList{ "main.xml (screen \"main\"): the file cannot be read at line 1, *" };
    QTest::newRow("no screen in the file")
        << screenList(R"(<window name="main" filename="main.xml"/>)") << QStringList{ "main.xml=<ui/>" }
        << QStringList{ R"(main.xml (screen "main"): the file cannot be read at line 1, *)" };
    // A fault in the list itself is reported once under hmiwindow.xml, with no screen named.
    QTest::newRow("list of another kind") << QByteArray("<screens/>") << QStringList()
                                          << QStringList{ "hmiwindow.xml: The screen list cannot be read at line 1, *" };
    // A FIFO would hold the check (and Create Package with it) for ever.
    QTest::newRow("listed screens that are no regular files")
        << screenList(R"(<window name="pipe" filename="pipe.xml"/><window name="dir" filename="dir.xml"/>)")
        << QStringList{ "pipe.xml=@fifo", "dir.xml=@folder" }
        << QStringList{ R"(pipe.xml (screen "pipe"): the file cannot be read: pipe.xml is a FIFO, not a regular )"
                        R"(file)",
                        R"(dir.xml (screen "dir"): the file cannot be read: dir.xml is a folder, not a file)" };
    QTest::newRow("screen list a FIFO") << QByteArray("@fifo") << QStringList()
                                        << QStringList{ "hmiwindow.xml: The screen list cannot be read: hmiwindow.xml "
                                                        "is a FIFO, not a regular file" };
    QTest::newRow("list not well formed") << QByteArray("<hmiwindow><window") << QStringList()
                                          << QStringList{ "hmiwindow.xml: The screen list cannot be read at line 1, *" };
}

void tst_ScreenCheck::project()
{
    QFETCH(QByteArray, list);
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);

    // The project is a folder below the temporary one, so ../main.xml still lands in a place that
    // is removed afterwards.
    QTemporaryDir root;
    const QString directory = root.filePath(QStringLiteral("project"));
    QVERIFY(QDir().mkpath(directory));
    // "@fifo" makes the file a FIFO, "@folder" a folder.
    const auto make = [](const QString &path, const QByteArray &content) {
        // mkfifo() returns 0 on success. As in writeFile(), a failed check leaves only this lambda
        // and not the test.
        if (content == "@fifo")
            QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (content == "@folder")
            QVERIFY(QDir().mkpath(path));
        else
            writeFile(path, content);
    };
    if (!list.isEmpty())
        make(directory + QStringLiteral("/hmiwindow.xml"), list);
    for (const QString &file : std::as_const(files)) {
        // Splits at the first "=" only, because the XML after it holds more of them.
        const qsizetype eq = file.indexOf(QLatin1Char('='));
        make(QDir(directory).filePath(file.left(eq)), file.mid(eq + 1).toUtf8());
    }

    ScreenChecker checker(makeFixture);
    QStringList lines;
    for (const Finding &f : checker.checkProject(directory)) {
        lines.append(f.describe());
        QVERIFY(f.refusesPackage());
        // Findings of a project check hold no pointers into a document, so they can be used here
        // without keeping any document alive.
        QVERIFY(!f.node && !f.element);
    }
    // A line ending in "*" gives how the finding begins (the reader's own
    // message follows).
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &want = expected.at(i);
        if (want.endsWith(QLatin1Char('*')))
            QVERIFY2(lines.at(i).startsWith(want.chopped(1)), qPrintable(lines.at(i)));
        else
            QCOMPARE(lines.at(i), want);
    }
}

void tst_ScreenCheck::screenNames()
{
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("hmiwindow.xml")),
              screenList(R"(<window name="main" filename="main.xml"/><window name="deep" filename="sub/../d.xml"/>)"));
    const QString directory = root.path();
    // Neither screen file is written in this test, so the name is found from the list and the
    // paths alone.
    QCOMPARE(screencheck::screenNameOf(directory, root.filePath(QStringLiteral("main.xml"))), QStringLiteral("main"));
    // "sub/../d.xml" and "d.xml" count as the same file, although there is no folder "sub".
    QCOMPARE(screencheck::screenNameOf(directory, root.filePath(QStringLiteral("d.xml"))), QStringLiteral("deep"));
    QCOMPARE(screencheck::screenNameOf(directory, root.filePath(QStringLiteral("other.xml"))), QString());
    // With no project folder there is no list to look in, and the name is empty.
    QCOMPARE(screencheck::screenNameOf(QString(), root.filePath(QStringLiteral("main.xml"))), QString());

    QList<screencheck::ProjectScreen> screens;
    QString error;
    QVERIFY(screencheck::readScreenList(directory, &screens, &error));
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens[1].name, QStringLiteral("deep"));
    // The list keeps the file name as it was written; only the comparison in screenNameOf()
    // resolves it.
    QCOMPARE(screens[1].fileName, QStringLiteral("sub/../d.xml"));
}

void tst_ScreenCheck::pathCases_data()
{
    QTest::addColumn<QByteArray>("tag");
    // Only the tag goes into the row; pathCases() looks the case up again by it, so the tags must
    // be unique.
    for (const pathcases::Case &c : pathcases::cases())
        QTest::newRow(c.tag) << QByteArray(c.tag);
}

// A screen listed by every name of the table of paths that the
// configuration generator and the packing are held to: the check reads
// what the rule takes, and names the rule's reason for what it refuses.
void tst_ScreenCheck::pathCases()
{
    QFETCH(QByteArray, tag);
    // A screen with a finding, so that a screen read shows.
    const pathcases::Built built(pathcases::find(tag),
                                 oneWidget("gauge", R"(<property name="count" type="foo" value="3"/>)"));
    QVERIFY(built.isValid());
    // The name goes into the attribute as it is, so a case name with a quote, "<" or "&" would
    // spoil the list and not test the path.
    writeFile(built.project() + QStringLiteral("/hmiwindow.xml"),
              screenList(R"(<window name="s" filename=")" + built.name().toUtf8() + R"("/>)"));
    // Records what lies outside the project before the check, for comparison at the end: checking
    // a path that leads outside must not change anything there.
    const QMap<QString, QByteArray> outside = built.outsideTree();

    ScreenChecker checker(makeFixture);
    const QList<Finding> findings = checker.checkProject(built.project());
    // One finding is due in either case: the planted type fault when the file is read, or the
    // refusal when it is not.
    QCOMPARE(findings.size(), 1);
    const Finding &finding = findings[0];
    // The finding carries the name as listed, not the path it resolves to.
    QCOMPARE(finding.fileName, built.name());
    if (built.inside()) {
        QCOMPARE(finding.kind, Finding::TypeDiffers);
    } else {
        QCOMPARE(finding.kind, Finding::ScreenUnreadable);
        // A missing file has a fixed text of its own, while other refusals end in the rule's
        // reason after a colon.
        if (built.verdict() == QLatin1String("missing"))
            QCOMPARE(finding.detail, QStringLiteral("the screen file is missing"));
        else
            QVERIFY2(finding.detail.endsWith(QStringLiteral(": ") + built.reason()), qPrintable(finding.detail));
    }
    QCOMPARE(built.outsideTree(), outside);
}

// However many screens list a file, and by whichever name, it is read and
// checked once; each screen gets its findings under its own names.
void tst_ScreenCheck::fileListedAgainIsReadOnce()
{
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("main.xml")),
              oneWidget("gauge", R"(<property name="count" type="foo" value="3"/>)"));
    // The link's target is relative and is resolved from the link's own folder, so it reaches
    // main.xml beside it.
    QVERIFY(QFile::link(QStringLiteral("main.xml"), root.filePath(QStringLiteral("again.xml"))));
    QByteArray windows;
    const int listings = 300;
    // The three names take turns: 0 gives main.xml, 1 gives ./main.xml, 2 gives again.xml. Since
    // 299 leaves a remainder of 2, the last screen uses the link, which the final check relies on.
    for (int i = 0; i < listings; ++i)
        windows += QByteArray(R"(<window name="w)") + QByteArray::number(i) + R"(" filename=")"
            + (i % 3 == 0 ? "main.xml" : i % 3 == 1 ? "./main.xml" : "again.xml") + R"("/>)";
    writeFile(root.filePath(QStringLiteral("hmiwindow.xml")), screenList(windows));

    // Reading and checking are called separately here, so the number of files read can be seen
    // before any finding is made.
    const screencheck::ProjectScreens screens = screencheck::readProjectScreens(root.path());
    QCOMPARE(screens.screens.size(), listings);
    // The expected value is a size_t because QCOMPARE wants both sides to have the same type.
    QCOMPARE(screens.files.size(), size_t(1));

    int made = 0;
    ScreenChecker checker([&](const QString &className) {
        ++made;
        return makeFixture(className);
    });
    const QList<Finding> findings = checker.checkScreens(screens);
    // One file was checked, yet there is one finding for each listing and not one for the file.
    QCOMPARE(findings.size(), listings);
    // Checking the file once for each listing would still make two classes, as the checker
    // remembers them; this count guards against a fresh start for each screen.
    QCOMPARE(made, 2); // the gauge and the window
    QCOMPARE(findings[0].describe(), QStringLiteral(R"(main.xml (screen "w0"): widget "w1" (class gauge), property )"
                                                    R"("count": stored as "foo", the class declares "ushort")"));
    // Screens 1 and 299 share the file with screen 0 but keep the name they were listed under.
    QCOMPARE(findings[1].fileName, QStringLiteral("./main.xml"));
    QCOMPARE(findings[299].screenName, QStringLiteral("w299"));
    QCOMPARE(findings[299].fileName, QStringLiteral("again.xml"));
}

// A file is one file however many hard links name it: 300 hard links to
// one screen, each listed by a screen of its own, are read once, the file
// known by what the rule opened (its identity), not by the name reached.
void tst_ScreenCheck::hardLinksAreOneFile()
{
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("main.xml")),
              oneWidget("gauge", R"(<property name="count" type="foo" value="3"/>)"));
    QByteArray windows;
    const int links = 300;
    for (int i = 0; i < links; ++i) {
        const QByteArray name = "h" + QByteArray::number(i) + ".xml";
        // link() makes a hard link and returns 0 on success. It needs both names on one file
        // system, which a single temporary folder gives. Unlike the symbolic link in the test
        // above, no path leads from one name to the other, so resolving names would find 300
        // files.
        QCOMPARE(::link(QFile::encodeName(root.filePath(QStringLiteral("main.xml"))).constData(),
                        QFile::encodeName(root.filePath(QString::fromLatin1(name))).constData()),
                 0);
        windows += R"(<window name="w)" + QByteArray::number(i) + R"(" filename=")" + name + R"("/>)";
    }
    writeFile(root.filePath(QStringLiteral("hmiwindow.xml")), screenList(windows));

    int read = 0;
    // The callback runs when a file is read, so read counts actual readings and not just the
    // entries kept afterwards.
    const screencheck::ProjectScreens screens =
        screencheck::readProjectScreens(root.path(), nullptr, {}, [&](qsizetype, screencheck::ListedFile &) { ++read; });
    QCOMPARE(read, 1);
    QCOMPARE(screens.screens.size(), links);
    QCOMPARE(screens.files.size(), size_t(1));
    // fileOf gives each screen the index of its file, so 300 screens all point to entry 0.
    QCOMPARE(screens.fileOf, QList<qsizetype>(links, 0));
    // The checker is a temporary that is gone after this line; the findings stay usable without
    // it.
    const QList<Finding> findings = ScreenChecker(makeFixture).checkScreens(screens);
    QCOMPARE(findings.size(), links);
    // The shared file does not blur the names: the last screen is reported under its own link.
    QCOMPARE(findings[299].fileName, QStringLiteral("h299.xml"));
}

// QTEST_MAIN sets up the application object that the fixture widgets need. vtext and the test
// class both use Q_OBJECT in a .cpp file, so the generated moc file has to be included after them.
QTEST_MAIN(tst_ScreenCheck)
#include "tst_screencheck.moc"
