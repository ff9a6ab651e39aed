// The screen resource builder: screens with the real widget plug-ins saved
// and read back, what it takes from a file (names, enumerations, lengths,
// the window's style bits, stacking order), and the clipboard documents.

#include "formeditortest.h"
#include "testwidgets.h"

#include "domui.h"
#include "qdesigner_resource.h"
#include "qhmiproject.h"
#include "screenfile.h"
#include "widgetorder.h"

#include <QtCore/QBuffer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QColor>


using namespace fetest;
using namespace qdesigner_internal;

namespace {

// The class and name attributes of the file's widget elements, in order.
QStringList widgetElements(const QString &xml)
{
    // Gives one "class:name" entry for each widget element, nested or not, in document order. A
    // missing attribute reads as an empty string, so an element without a class shows up as
    // ":name".
    QStringList out;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("widget")) {
            out << reader.attributes().value(QLatin1String("class")).toString() + QLatin1Char(':')
                    + reader.attributes().value(QLatin1String("name")).toString();
        }
    }
    // For text that is not well formed the result is the parser's error alone, not the entries
    // found so far. A comparison with an expected list then fails and prints the reason.
    return reader.hasError() ? QStringList() << reader.errorString() : out;
}

// Builds the document tree from text without checking the root's name; the tests use it for
// documents they wrote themselves. Text without any element gives an empty DomUI, not a null
// pointer.
std::unique_ptr<DomUI> parse(const QString &xml)
{
    auto ui = std::make_unique<DomUI>();
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        // The tree is read from a reader that already stands on the root's start tag, so
        // declarations and comments before it are skipped here. One call takes the whole root
        // element, hence the break.
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            ui->read(reader);
            break;
        }
    }
    return ui;
}

// The element of the widget of this name, from its start tag to its end tag.
QString elementOf(const QString &xml, const QString &name)
{
    // This finds an element only if name is its first attribute, directly after the tag name. The
    // closing quote in the pattern belongs to the search: "bar1" does not match an element named
    // "bar1_2".
    const qsizetype start = xml.indexOf(QStringLiteral("<widget name=\"%1\"").arg(name));
    if (start < 0)
        return QString();
    const QLatin1String endTag("</widget>");
    // The first end tag after the start is taken, which is right as long as the widget holds no
    // other widget. The screens searched here keep their widgets side by side under the root. A
    // missing start or end gives an empty string.
    const qsizetype end = xml.indexOf(endTag, start);
    return end < 0 ? QString() : xml.mid(start, end + endTag.size() - start);
}

// A meter of a class no plug-in provides, with values of several types,
// a binding and an event script, between two known widgets; the file as
// the designer writes it.
QString unknownWidgetScreen(const QRect &read)
{
    // The position values come from the rectangle given to widgetXml, the other properties from
    // the text. The unit is "m<3>" once unescaped: 4 bytes and a terminator need 5, so its
    // reserved length of 8 is more than the text asks for and has to survive as stored. Bindings
    // and events are put in by replacing the end tag with both blocks and the end tag again.
    const QString bar = widgetXml({ QStringLiteral("LegacyMeter"), QStringLiteral("bar1"), read },
                                  QStringLiteral("   <property name=\"name\" type=\"string\" length=\"5\" value=\"bar1\"/>\n"
                                                 "   <property name=\"barcolor\" type=\"ulong\" value=\"255\"/>\n"
                                                 "   <property name=\"maximum\" type=\"float\" value=\"2.5\"/>\n"
                                                 "   <property name=\"unit\" type=\"string\" length=\"8\" value=\"m&lt;3&gt;\"/>\n"))
                            .replace(QStringLiteral(" </widget>\n"),
                                     QStringLiteral("  <dynamics>\n"
                                                    "   <dynamic propname=\"barcolor\" expression=\"(on)?0xff:0x0\" "
                                                    "type=\"color_digit\"><type_params expression=\"on\" "
                                                    "opencolor=\"0xff\" closecolor=\"0x0\"/></dynamic>\n"
                                                    "  </dynamics>\n"
                                                    "  <events>\n"
                                                    "   <event name=\"onclick\"><![CDATA[level = level + 1;]]></event>\n"
                                                    "  </events>\n </widget>\n"));
    // The unknown widget stands between two known ones, so a test can see that its place in the
    // order is kept. The window comes last, as in the screens the designer saves.
    const QString hand = QStringLiteral("<hmiwidget>\n")
        + widgetXml({ QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(200, 10, 50, 50) }) + bar
        + widgetXml({ QStringLiteral("text"), QStringLiteral("t1"), QRect(10, 150, 80, 20) })
        + widgetXml({ QStringLiteral("window"), QStringLiteral("window"), QRect(0, 0, 400, 300) })
        + QStringLiteral("</hmiwidget>\n");
    // The hand-written text goes once through the document tree and the designer's writer. Its
    // spacing and attribute order are then the writer's own, and the tests can compare elements as
    // plain strings.
    QByteArray written;
    {
        // The buffer lives in its own block and is closed before the bytes are used. A failed open
        // or write returns an empty string, which callers check before they go on.
        QBuffer buffer(&written);
        if (!buffer.open(QIODevice::WriteOnly) || !writeScreenDocument(&buffer, *parse(hand)))
            return QString();
    }
    return QString::fromUtf8(written);
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data is not a test
// itself: it fills the table for the function of the same name, which then runs once for each row.
// The tests make their own Editor, so no form or recorded message passes from one to another.
class ScreenResourceTest : public QObject
{
    Q_OBJECT
private slots:
    void screenWithPluginsRoundTrips();
    void propertyValuesTravelWithTheScreen();
    void namesComeFromTheElement();
    void enumerationBaseAndReservedLength_data();
    void enumerationBaseAndReservedLength();
    void windowStyleGoesToItsOwnProperties();
    void stackingOrderOfLoadedWidgets();
    void positionValuesPlaceTheWidget_data();
    void positionValuesPlaceTheWidget();
    void copyingUnmanagedWidgetsWritesNothing();
    void copyTextEndsWithTheFakeTopLevel();
    void pasteMovesByOneGridStep();
    void pasteTextIsChecked_data();
    void pasteTextIsChecked();
    void widgetWithoutPluginKeepsItsElement_data();
    void widgetWithoutPluginKeepsItsElement();
    void pastedPlaceholderKeepsItsElement();
    void mismatchedTypesAreNamedOnOpening_data();
    void mismatchedTypesAreNamedOnOpening();
    void openingNamesTheProjectScreen();
};

// Loads three plug-in widgets, saves them and loads the saved text again. The second save must
// equal the first, which shows that reading and writing lose nothing and settle on one form.
void ScreenResourceTest::screenWithPluginsRoundTrips()
{
    Editor e;
    const QString xml = screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(20, 30, 100, 50) },
                                    { QStringLiteral("text"), QStringLiteral("t1"), QRect(150, 40, 80, 20) },
                                    { QStringLiteral("button"), QStringLiteral("b1"), QRect(10, 200, 90, 30) } });
    FormWindow *fw = e.newForm(xml);
    QVERIFY(fw->mainContainer());
    QCOMPARE(fw->mainContainer()->metaObject()->className(), "QHmiWindow");
    // The window counts as a widget too: three children and the main container make 4.
    QCOMPARE(fw->widgetCount(), 4);
    QWidget *r1 = widgetNamed(fw, QStringLiteral("r1"));
    QVERIFY(r1);
    QCOMPARE(r1->metaObject()->className(), "rectangle");
    QCOMPARE(r1->parentWidget(), fw->mainContainer());
    QCOMPARE(r1->geometry(), QRect(20, 30, 100, 50));
    // The width value is the right edge minus the left one, not QRect's width. A rectangle at x 20
    // and 100 wide has its right edge at 119, and 119 - 20 = 99.
    QCOMPARE(hmiValue(r1, QStringLiteral("width")).toInt(), 99);

    const QString saved = fw->contents();
    // The saved order runs from the top-most widget down, with the window last. The button is on
    // top here, so it is written first.
    QCOMPARE(widgetElements(saved), QStringList() << QStringLiteral("button:b1") << QStringLiteral("text:t1")
                                                  << QStringLiteral("rectangle:r1")
                                                  << QStringLiteral("window:window"));
    QVERIFY(saved.startsWith(QStringLiteral("<?xml")));

    FormWindow *again = e.newForm(saved);
    QCOMPARE(again->widgetCount(), 4);
    QCOMPARE(widgetNamed(again, QStringLiteral("t1"))->geometry(), QRect(150, 40, 80, 20));
    // This comparison covers the whole text, so a value, an order or a name that changed on the
    // way would show here even if no single check looks for it.
    QCOMPARE(again->contents(), saved);

    // Text that is not a screen leaves an empty form but keeps the history.
    again->commandHistory()->push(new QUndoCommand(QStringLiteral("marker")));
    // The spy is made after the marker is pushed, so a signal from that push is not counted below.
    QSignalSpy changed(again, &QDesignerFormWindowInterface::changed);
    // The expected message has to be announced before the call that prints it. Qt Test also fails
    // the function if the message never comes, so this line checks that the refusal is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Designer: ")));
    QVERIFY(!again->setContents(QStringLiteral("<notascreen/>")));
    QVERIFY(!again->mainContainer());
    QCOMPARE(again->contents(), QString());
    // A refused text still tells listeners that the form changed, since its former content is
    // gone. The marker command stays in the history, so that count is still 1.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(again->commandHistory()->count(), 1);
}

// Sets values through the form's cursor, as an edit does, and follows them through a file on disk
// to a second form.
void ScreenResourceTest::propertyValuesTravelWithTheScreen()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(20, 30, 100, 50) },
                                           { QStringLiteral("text"), QStringLiteral("t1"), QRect(150, 40, 80, 20) } }));
    QWidget *r1 = widgetNamed(fw, QStringLiteral("r1"));
    QWidget *t1 = widgetNamed(fw, QStringLiteral("t1"));
    // The sheet lists the plug-in's own properties with the prefix "hmi_". hmiValue asks for the
    // same property without it, as fillcolor further down.
    fw->cursor()->setWidgetProperty(r1, QStringLiteral("hmi_fillcolor"), QColor(255, 0, 0));
    fw->cursor()->setWidgetProperty(t1, QStringLiteral("hmi_text"), QStringLiteral("Pump 1 running"));
    // Setting the Qt geometry must carry over to the widget's stored position values. Those are
    // what the file holds, so the next check reads them and not only the widget's rectangle.
    fw->cursor()->setWidgetProperty(t1, QStringLiteral("geometry"), QRect(60, 70, 120, 25));
    QCOMPARE(hmiRect(t1), QRect(60, 70, 120, 25));

    // Written to a file and read back from it.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/screen1.xml");
    {
        // The block closes the file before it is opened again for reading. Without that, text
        // still held in the write buffer might be absent from the second form.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fw->contents().toUtf8());
    }
    // The second form is made without content first, because this test loads through setContents
    // with a device and not with a string.
    FormWindow *again = e.newForm(QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(again->setContents(&file));
    QCOMPARE(hmiValue(widgetNamed(again, QStringLiteral("r1")), QStringLiteral("fillcolor")).value<QColor>(),
             QColor(255, 0, 0));
    QWidget *text = widgetNamed(again, QStringLiteral("t1"));
    QCOMPARE(hmiValue(text, QStringLiteral("text")).toString(), QStringLiteral("Pump 1 running"));
    QCOMPARE(text->geometry(), QRect(60, 70, 120, 25));
}

// The name attribute decides what a widget is called. A name property inside the element that says
// something else is overruled, and the widget's name value follows the attribute.
void ScreenResourceTest::namesComeFromTheElement()
{
    Editor e;
    const QString nameProperty = QStringLiteral("   <property name=\"name\" type=\"string\" value=\"other\"/>\n");
    // The first element carries two names that disagree, "r1" and "other". The second has no name
    // and gets one from its class: QFrame becomes "frame".
    QString xml = QStringLiteral("<hmiwidget>\n")
        + widgetXml({ QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(10, 10, 50, 50) }, nameProperty)
        + widgetXml({ QStringLiteral("QFrame"), QString(), QRect(0, 0, 10, 10) })
        + widgetXml({ QStringLiteral("window"), QStringLiteral("window"), QRect(0, 0, 400, 300) })
        + QStringLiteral("</hmiwidget>\n");
    FormWindow *fw = e.newForm(xml);
    QWidget *r1 = widgetNamed(fw, QStringLiteral("r1"));
    QVERIFY(r1);
    QCOMPARE(hmiValue(r1, QStringLiteral("name")).toString(), QStringLiteral("r1"));
    // Without a name a widget is named after its class.
    QVERIFY(widgetNamed(fw, QStringLiteral("frame")));

    // Pasting the same element where its name is taken numbers it.
    QDesignerResource resource(fw);
    // A clipboard document ends with the element __qt_fake_top_level, where a screen file has its
    // window. It marks the end of the copied widgets and does not become a widget when pasted.
    auto ui = parse(QStringLiteral("<hmiwidget>")
                    + widgetXml({ QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(10, 10, 50, 50) },
                                nameProperty)
                    + QStringLiteral("<widget name=\"__qt_fake_top_level\"/></hmiwidget>"));
    const FormBuilderClipboard pasted = resource.paste(ui.get(), fw->mainContainer());
    QCOMPARE(pasted.m_widgets.size(), 1);
    // The original r1 is still on the form, so the copy gets the first free number, counting from
    // 2. The object name and the stored name value must both take it, or the next save would hold
    // two different names.
    QCOMPARE(pasted.m_widgets.first()->objectName(), QStringLiteral("r1_2"));
    QCOMPARE(hmiValue(pasted.m_widgets.first(), QStringLiteral("name")).toString(), QStringLiteral("r1_2"));
}

// The rows start from a stored length of 40 and differ only in the text. The expected length is
// the larger of the stored length and the text's size in UTF-8 with one byte for the terminator.
void ScreenResourceTest::enumerationBaseAndReservedLength_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("length");
    // "abc" needs 3 + 1 = 4 bytes, well below 40, so the reserve in the file must not shrink.
    QTest::newRow("short text keeps the stored length") << QStringLiteral("abc") << 40;
    QTest::newRow("long text reserves its bytes and a terminator") << QString(45, QLatin1Char('x')) << 46;
    // This character takes 3 bytes in UTF-8, so 20 of them need 20 * 3 + 1 = 61. Counting
    // characters would give 21 and leave the length at 40, too short for the text.
    QTest::newRow("bytes, not characters") << QString(20, QChar(0x6C34)) << 61;
}

// Checks two conversions on one widget: an enumeration whose stored numbers do not start at 0, and
// a text whose reserved length may have to grow.
void ScreenResourceTest::enumerationBaseAndReservedLength()
{
    QFETCH(QString, caption);
    QFETCH(int, length);
    Editor e;
    const QString properties = propertyXml(QStringLiteral("mode"), QStringLiteral("uchar"), 3)
        + QStringLiteral("   <property name=\"caption\" type=\"string\" length=\"40\" value=\"%1\"/>\n").arg(caption);
    const QString xml = QStringLiteral("<hmiwidget>\n")
        + widgetXml({ QStringLiteral("TestGauge"), QStringLiteral("g1"), QRect(10, 10, 60, 60) }, properties)
        + widgetXml({ QStringLiteral("window"), QStringLiteral("window"), QRect(0, 0, 400, 300) })
        + QStringLiteral("</hmiwidget>\n");
    FormWindow *fw = e.newForm(xml);
    QWidget *g1 = widgetNamed(fw, QStringLiteral("g1"));
    QVERIFY(g1);
    // Stored as 3 with the first choice stored as 1: the third choice.
    QCOMPARE(hmiValue(g1, QStringLiteral("mode")).toInt(), 2);
    QHmiProperty property;
    // The length is not part of the value that hmiValue returns, so the whole property record is
    // fetched. The cast is unchecked and relies on TestGauge being a QHmiWidget.
    QVERIFY(static_cast<QHmiWidget *>(g1)->getHmiProperty(QStringLiteral("caption"), property));
    QCOMPARE(property.value.toString(), caption);
    QCOMPARE(property.length, length);

    // And back out as it came in.
    const QString saved = fw->contents();
    // Writing adds the base again: choice 2 with a first choice stored as 1 gives 3. If only one
    // direction applied the base, the value would drift by one with each save.
    QVERIFY2(saved.contains(QStringLiteral("name=\"mode\" type=\"uchar\" value=\"3\"")), qPrintable(saved));
}

// The window's style is one number in the file but separate properties in the editor. Loading
// splits it, saving puts it together again.
void ScreenResourceTest::windowStyleGoesToItsOwnProperties()
{
    Editor e;
    // 5 is 4 + 1, so two bits are set, and the two switches checked below both come out true.
    FormWindow *fw = e.newForm(screenXml({}, QSize(400, 300), propertyXml(QStringLiteral("style"), QStringLiteral("ulong"), 5)));
    QWidget *window = fw->mainContainer();
    QCOMPARE(hmiValue(window, QStringLiteral("hascaption")).toBool(), true);
    QCOMPARE(hmiValue(window, QStringLiteral("centerwnd")).toBool(), true);
    // An index of -1 means the sheet has no such property. The combined number is not offered next
    // to the switches it was split into, where the two could contradict each other.
    QCOMPARE(e.sheet(window)->indexOf(QStringLiteral("hmi_style")), -1);
    QVERIFY(fw->contents().contains(QStringLiteral("name=\"style\" type=\"ulong\" value=\"5\"")));
}

// The three rectangles share one place, so only the stacking order decides which of them is seen
// and hit.
void ScreenResourceTest::stackingOrderOfLoadedWidgets()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("a"), QRect(0, 0, 10, 10) },
                                           { QStringLiteral("rectangle"), QStringLiteral("b"), QRect(0, 0, 10, 10) },
                                           { QStringLiteral("rectangle"), QStringLiteral("c"), QRect(0, 0, 10, 10) } }));
    QWidget *a = widgetNamed(fw, QStringLiteral("a"));
    QWidget *b = widgetNamed(fw, QStringLiteral("b"));
    QWidget *c = widgetNamed(fw, QStringLiteral("c"));
    QWidget *window = fw->mainContainer();
    // The window keeps two lists as dynamic properties, and they run in opposite directions: the
    // widget order starts with the top-most widget, the z-order with the lowest. Code that changes
    // one has to keep the other in step.
    QCOMPARE(widgetListProperty(window, "_q_widgetOrder"), QWidgetList() << c << b << a);
    QCOMPARE(widgetListProperty(window, "_q_zOrder"), QWidgetList() << a << b << c);
    // The top-most widget is the one made last, and is written first.
    QCOMPARE(window->childAt(5, 5), c);
}

// Each row gives position values in a certain file order and the rectangle they must lead to. The
// values depend on each other: a corner moves the widget, an edge or a size stretches it, so the
// order in which they are applied matters.
void ScreenResourceTest::positionValuesPlaceTheWidget_data()
{
    // The type word defaults to "short". Some rows pass an empty one to get a property without a
    // usable type.
    const auto value = [](const char *name, int v, const char *type = "short") {
        return propertyXml(QString::fromLatin1(name), QString::fromLatin1(type), v);
    };
    QTest::addColumn<QString>("properties");
    // The expected rectangle is built from two corners, because QRect(QPoint, QPoint) takes both
    // as inside. right() and bottom() then equal the file's values without an offset of one.
    QTest::addColumn<QRect>("place"); // left, top, right and bottom values

    QTest::newRow("corner then edges") << value("left", 10) + value("top", 20) + value("right", 30) + value("bottom", 40)
                                       << QRect(QPoint(10, 20), QPoint(30, 40));
    // A corner read after the edges moves them along.
    QTest::newRow("edges then corner") << value("right", 30) + value("bottom", 40) + value("left", 10) + value("top", 20)
                                       << QRect(QPoint(10, 20), QPoint(40, 60));
    // A size counts from the corner to the edge: 10 + 5 = 15 for the right edge and 20 + 6 = 26
    // for the bottom.
    QTest::newRow("sizes after the corner")
        << value("left", 10) + value("top", 20) + value("width", 5) + value("height", 6)
        << QRect(QPoint(10, 20), QPoint(15, 26));
    // Without a type word the value does not apply: the sizes stay what the
    // edges made them.
    QTest::newRow("sizes without a type word")
        << value("left", 10) + value("top", 20) + value("right", 30) + value("bottom", 40) + value("width", 99, "")
            + value("height", 99, "")
        << QRect(QPoint(10, 20), QPoint(30, 40));
    // The untyped sizes now stand between the values that count. Skipping them must not disturb
    // what was read before or what comes after.
    QTest::newRow("untyped size between") << value("left", 10) + value("width", 99, "") + value("top", 20)
            + value("right", 30) + value("height", 99, "") + value("bottom", 40)
                                          << QRect(QPoint(10, 20), QPoint(30, 40));
    // Values that have nothing to do with the place, one of them with "offset" in its name, must
    // not break up the reading of the four edges.
    QTest::newRow("other values between")
        << value("left", 10) + value("flash", 1, "uchar") + value("top", 20) + value("right", 30)
            + value("xoffset", 3) + value("bottom", 40)
        << QRect(QPoint(10, 20), QPoint(30, 40));
    // Without edges or sizes both stay at zero distance, so the two corners coincide. As a QRect
    // that is 1 by 1, while the stored width and height are 0.
    QTest::newRow("corner only") << value("left", 50) + value("top", 60) << QRect(QPoint(50, 60), QPoint(50, 60));
    // The second left value is applied as a move of the finished rectangle: from 10 to 15, which
    // takes the right edge from 30 to 35.
    QTest::newRow("a value given twice")
        << value("left", 10) + value("top", 20) + value("right", 30) + value("bottom", 40) + value("left", 15)
        << QRect(QPoint(15, 20), QPoint(35, 40));
}

// However the position values come in the file, the widget, its values and
// the place its sheet keeps for the next edit agree, also once saved and
// read back.
void ScreenResourceTest::positionValuesPlaceTheWidget()
{
    QFETCH(QString, properties);
    QFETCH(QRect, place);

    Editor e;
    // The element is put together by hand. widgetXml would write position values of its own from a
    // rectangle, and the row's order would no longer be the only one in the file.
    const QString xml = QStringLiteral("<hmiwidget>\n <widget name=\"r1\" class=\"rectangle\">\n  <properties>\n")
        + properties + QStringLiteral("  </properties>\n </widget>\n")
        + widgetXml({ QStringLiteral("window"), QStringLiteral("window"), QRect(0, 0, 400, 300) })
        + QStringLiteral("</hmiwidget>\n");
    FormWindow *fw = e.newForm(xml);
    QWidget *r1 = widgetNamed(fw, QStringLiteral("r1"));
    QVERIFY(r1);
    // Compares the four places where the position is held: the stored edges, the Qt geometry, the
    // stored sizes and the sheet's geometry property. A difference between them would show up only
    // at a later edit, when one overwrites another.
    const auto check = [&](QWidget *w) {
        QCOMPARE(hmiRect(w), place);
        QCOMPARE(w->geometry(), place);
        QCOMPARE(hmiValue(w, QStringLiteral("width")).toInt(), place.right() - place.left());
        QCOMPARE(hmiValue(w, QStringLiteral("height")).toInt(), place.bottom() - place.top());
        QDesignerPropertySheetExtension *sheet = e.sheet(w);
        QCOMPARE(sheet->property(sheet->indexOf(QStringLiteral("geometry"))).toRect(), place);
    };
    check(r1);
    // A failed QCOMPARE inside the lambda returns from the lambda only. The test has to ask for
    // the failure itself, or it would go on with a wrong widget.
    if (QTest::currentTestFailed())
        return;

    // A saved screen holds the values in the writer's order, whatever order the row used, so the
    // second load must lead to the same place by that way.
    FormWindow *again = e.newForm(fw->contents());
    QWidget *read = widgetNamed(again, QStringLiteral("r1"));
    QVERIFY(read);
    check(read);
    if (QTest::currentTestFailed())
        return;

    // The next edit of a corner keeps the size.
    again->cursor()->setWidgetProperty(read, QStringLiteral("hmi_left"), place.left() + 7);
    QCOMPARE(hmiRect(read), place.translated(7, 0));
}

// A widget the form does not manage cannot be copied. The call returns false and leaves the device
// without a single byte, so no half document can be pasted later.
void ScreenResourceTest::copyingUnmanagedWidgetsWritesNothing()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    QWidget stray;
    QDesignerResource resource(fw);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    FormBuilderClipboard clipboard(&stray);
    QVERIFY(!resource.copy(&buffer, clipboard));
    QVERIFY(buffer.data().isEmpty());
    // The form of copy without a device refuses an empty selection as well.
    QVERIFY(!resource.copy(FormBuilderClipboard()));
}

// Copied widgets are written in the order of the selection, followed by the closing marker element
// that paste expects.
void ScreenResourceTest::copyTextEndsWithTheFakeTopLevel()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({ { QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(20, 30, 100, 50) },
                                           { QStringLiteral("ellipse"), QStringLiteral("e1"), QRect(200, 30, 50, 50) } }));
    QDesignerResource resource(fw);
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    FormBuilderClipboard clipboard;
    clipboard.m_widgets << widgetNamed(fw, QStringLiteral("r1")) << widgetNamed(fw, QStringLiteral("e1"));
    QVERIFY(resource.copy(&buffer, clipboard));
    const QString text = QString::fromUtf8(buffer.data());
    // The marker has a name but no class, so widgetElements lists it with nothing before the
    // colon.
    QCOMPARE(widgetElements(text), QStringList() << QStringLiteral("rectangle:r1") << QStringLiteral("ellipse:e1")
                                                 << QStringLiteral(":__qt_fake_top_level"));
}

// A pasted widget is set off by one grid step so that it does not cover the original exactly. The
// grid is set here to make the step known: (20, 30) becomes (30, 40) and the size stays 40 by 40.
void ScreenResourceTest::pasteMovesByOneGridStep()
{
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    Grid grid;
    grid.deltaX = grid.deltaY = 10;
    fw->setDesignerGrid(grid);
    auto ui = parse(QStringLiteral("<hmiwidget>")
                    + widgetXml({ QStringLiteral("rectangle"), QStringLiteral("p"), QRect(20, 30, 40, 40) })
                    + QStringLiteral("<widget name=\"__qt_fake_top_level\"/></hmiwidget>"));
    QDesignerResource resource(fw);
    const FormBuilderClipboard pasted = resource.paste(ui.get(), fw->mainContainer());
    QCOMPARE(pasted.m_widgets.size(), 1);
    QCOMPARE(pasted.m_widgets.first()->geometry(), QRect(30, 40, 40, 40));
    // The position values follow the widget.
    QCOMPARE(hmiRect(pasted.m_widgets.first()), QRect(30, 40, 40, 40));
}

// The rows give the clipboard text, the number of widgets that must arrive and the start of the
// warning. An empty warning means that none is expected.
void ScreenResourceTest::pasteTextIsChecked_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("widgets");
    QTest::addColumn<QString>("warning");
    const QString body = widgetXml({ QStringLiteral("rectangle"), QStringLiteral("p"), QRect(20, 30, 40, 40) })
        + QStringLiteral("<widget name=\"__qt_fake_top_level\"/>");
    // The root's name is compared without regard to case, and the declaration and the comment
    // before it do no harm.
    QTest::newRow("root in capitals") << QStringLiteral("<?xml version=\"1.0\"?><!-- copied -->\n<HMIWIDGET>%1</HMIWIDGET>").arg(body)
                                      << 1 << QString();
    QTest::newRow("another root") << QStringLiteral("<?xml version=\"1.0\"?>\n<ui>%1</ui>").arg(body) << 0
                                  << QStringLiteral("Designer: Error while pasting clipboard contents at line 2, "
                                                    "column 4: Unexpected element <ui>");
    // Only the start of the message is given. What follows the line number depends on the XML
    // reader's own wording.
    QTest::newRow("not well formed") << QStringLiteral("<hmiwidget><widget") << 0
                                     << QStringLiteral("Designer: Error while pasting clipboard contents at line 1,");
}

void ScreenResourceTest::pasteTextIsChecked()
{
    QFETCH(QString, text);
    QFETCH(int, widgets);
    QFETCH(QString, warning);
    Editor e;
    FormWindow *fw = e.newForm(screenXml({}));
    // The pattern is tied to the start but not to the end, so a row may give just the beginning of
    // a message. The text is escaped because it would otherwise be read as an expression.
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(warning)));
    QByteArray bytes = text.toUtf8();
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QDesignerResource resource(fw);
    // Text that is refused gives an empty selection, so the count is enough to tell both outcomes
    // apart.
    QCOMPARE(resource.paste(&buffer, fw->mainContainer()).m_widgets.size(), widgets);
}

// A widget whose class no plug-in provides is shown as a placeholder, and its element must be
// saved as it was read. The rows name the few places that may differ after an edit, as pairs of
// old and new text.
void ScreenResourceTest::widgetWithoutPluginKeepsItsElement_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QRect>("newGeometry");
    QTest::addColumn<QStringList>("replacements");
    // This rectangle must be the same as in the test function, which builds the file from its own
    // copy. Its edges in the file are 30 + 120 - 1 = 149 and 40 + 60 - 1 = 99.
    const QRect read(30, 40, 120, 60);
    QTest::newRow("as read") << QString() << read << QStringList();
    // The reserved length follows the new name: "bar1" needs 4 + 1 = 5 bytes, "levelBar" 8 + 1 =
    // 9.
    QTest::newRow("renamed: the name attribute and the name value")
        << QStringLiteral("levelBar") << read
        << QStringList{ QStringLiteral("name=\"bar1\" class"), QStringLiteral("name=\"levelBar\" class"),
                        QStringLiteral("length=\"5\" value=\"bar1\""),
                        QStringLiteral("length=\"9\" value=\"levelBar\"") };
    // A move by 20 and 5 changes all four edges, since the file holds right and bottom and not the
    // size: 149 becomes 169 and 99 becomes 104.
    QTest::newRow("moved: the position values") << QString() << QRect(50, 45, 120, 60)
        << QStringList{ QStringLiteral("\"left\" type=\"short\" value=\"30\""),
                        QStringLiteral("\"left\" type=\"short\" value=\"50\""),
                        QStringLiteral("\"top\" type=\"short\" value=\"40\""),
                        QStringLiteral("\"top\" type=\"short\" value=\"45\""),
                        QStringLiteral("\"right\" type=\"short\" value=\"149\""),
                        QStringLiteral("\"right\" type=\"short\" value=\"169\""),
                        QStringLiteral("\"bottom\" type=\"short\" value=\"99\""),
                        QStringLiteral("\"bottom\" type=\"short\" value=\"104\"") };
}

// Opens the screen with the unknown widget, applies the row's edit, saves, and compares the
// element as text with the one read.
void ScreenResourceTest::widgetWithoutPluginKeepsItsElement()
{
    QFETCH(QString, newName);
    QFETCH(QRect, newGeometry);
    QFETCH(QStringList, replacements);

    const QRect read(30, 40, 120, 60);
    const QString file = unknownWidgetScreen(read);
    QVERIFY(!file.isEmpty());
    const QString element = elementOf(file, QStringLiteral("bar1"));
    // These checks make sure that the binding, the event script and the fractional number are in
    // the element to begin with. If the fixture lost them, the comparison further down would pass
    // without proving anything.
    QVERIFY(element.contains(QLatin1String("color_digit")));
    QVERIFY(element.contains(QLatin1String("level = level + 1;")));
    QVERIFY(element.contains(QLatin1String("\"maximum\" type=\"float\" value=\"2.5\"")));

    Editor e;
    FormWindow *fw = e.newForm(file);
    QWidget *placeholder = widgetNamed(fw, QStringLiteral("bar1"));
    QVERIFY(placeholder);
    QCOMPARE(placeholder->geometry(), read);
    // The user hears of it once, with the class named.
    QCOMPARE(e.gui->messages.size(), 1);
    QCOMPARE(e.gui->messages.first().icon, QMessageBox::Warning);
    QVERIFY(e.gui->messages.first().text.contains(QLatin1String("LegacyMeter")));

    // The placeholder is renamed by its object name alone. Saving has to carry the new name into
    // the attribute and the name value.
    if (!newName.isEmpty())
        placeholder->setObjectName(newName);
    if (newGeometry != read) {
        FormWindow::setGeometryProperty(e.core, placeholder, newGeometry);
        QCOMPARE(placeholder->geometry(), newGeometry);
    }

    QString expected = element;
    // The list is walked in steps of two, old text and new text. Each old text names its property
    // or attribute, so a replacement cannot hit a number that another one has just put in.
    for (qsizetype i = 0; i + 1 < replacements.size(); i += 2) {
        // Replacing a text that is not there does nothing and gives no sign. Checking first shows
        // a row that no longer fits the file.
        QVERIFY2(expected.contains(replacements.at(i)), qPrintable(replacements.at(i)));
        expected.replace(replacements.at(i), replacements.at(i + 1));
    }
    const QString saved = fw->contents();
    // The element is looked up by its new name and must match character for character, including
    // parts the designer has no use for in a placeholder.
    QCOMPARE(elementOf(saved, newName.isEmpty() ? QStringLiteral("bar1") : newName), expected);
    // The known widgets are written as before, in the same order.
    QCOMPARE(widgetElements(saved), widgetElements(file).replaceInStrings(QStringLiteral(":bar1"),
                                                                      QLatin1Char(':') + (newName.isEmpty() ? QStringLiteral("bar1") : newName)));

    // Read again, the screen gives the same text.
    FormWindow *again = e.newForm(saved);
    QCOMPARE(again->contents(), saved);
    // The second form reports the missing class again, so the one message from the first opening
    // becomes two. Saving does not hide that the class is unknown.
    QCOMPARE(e.gui->messages.size(), 2);
}

// Takes a placeholder through copy and paste, where its kept element has to travel through the
// clipboard text as well as the save.
void ScreenResourceTest::pastedPlaceholderKeepsItsElement()
{
    const QRect read(30, 40, 120, 60);
    const QString file = unknownWidgetScreen(read);
    QVERIFY(!file.isEmpty());
    Editor e;
    FormWindow *fw = e.newForm(file);
    QWidget *placeholder = widgetNamed(fw, QStringLiteral("bar1"));
    QVERIFY(placeholder);

    // Copied and pasted into the same screen: a new name, one grid step
    // away, everything else as read.
    QDesignerResource resource(fw);
    QByteArray copied;
    {
        // The writing buffer is closed at the end of this block, before a second buffer reads the
        // same bytes from the start.
        QBuffer buffer(&copied);
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        FormBuilderClipboard selection;
        selection.m_widgets.append(placeholder);
        QVERIFY(resource.copy(&buffer, selection));
    }
    // The binding must already be in the copied text. If it were lost here, the paste could not
    // bring it back, and this check tells the two steps apart.
    QVERIFY(copied.contains("color_digit"));
    QBuffer buffer(&copied);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const FormBuilderClipboard pasted = resource.paste(&buffer, fw->mainContainer());
    QCOMPARE(pasted.m_widgets.size(), 1);
    QWidget *copy = pasted.m_widgets.first();
    QCOMPARE(copy->objectName(), QStringLiteral("bar1_2"));
    // The step is taken from the form's own grid, so this test does not depend on its default
    // size.
    const QRect moved = read.translated(fw->grid());
    QCOMPARE(copy->geometry(), moved);

    QString expected = elementOf(file, QStringLiteral("bar1"));
    // The copy may differ from the original only in its name and place. "bar1_2" has 6 bytes and a
    // terminator, hence length 7, and the edges are those of the moved rectangle.
    expected.replace(QStringLiteral("name=\"bar1\" class"), QStringLiteral("name=\"bar1_2\" class"))
        .replace(QStringLiteral("length=\"5\" value=\"bar1\""), QStringLiteral("length=\"7\" value=\"bar1_2\""))
        .replace(QStringLiteral("\"left\" type=\"short\" value=\"30\""),
                 QStringLiteral("\"left\" type=\"short\" value=\"%1\"").arg(moved.left()))
        .replace(QStringLiteral("\"top\" type=\"short\" value=\"40\""),
                 QStringLiteral("\"top\" type=\"short\" value=\"%1\"").arg(moved.top()))
        .replace(QStringLiteral("\"right\" type=\"short\" value=\"149\""),
                 QStringLiteral("\"right\" type=\"short\" value=\"%1\"").arg(moved.right()))
        .replace(QStringLiteral("\"bottom\" type=\"short\" value=\"99\""),
                 QStringLiteral("\"bottom\" type=\"short\" value=\"%1\"").arg(moved.bottom()));
    const QString saved = fw->contents();
    QCOMPARE(elementOf(saved, QStringLiteral("bar1_2")), expected);
    // The original must be written as it was read. A copy that shared its kept element with the
    // original would change both.
    QCOMPARE(elementOf(saved, QStringLiteral("bar1")), elementOf(file, QStringLiteral("bar1")));
}

// Each row gives the switch one property and says what the widget then holds, what the warning
// tells the user and what the next save writes. The three belong together: the warning announces
// the saved value, so a change to one of them usually needs a change to the others.
void ScreenResourceTest::mismatchedTypesAreNamedOnOpening_data()
{
    QTest::addColumn<QString>("elements"); // inside the switch's "properties"
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("read");   // the value the widget then holds
    QTest::addColumn<QString>("line");    // the warning's line for it; empty for none
    QTest::addColumn<QString>("saved");   // the element the next save writes

    // The warnings begin with the widget and its class; the rows add the part about the property.
    // Adjacent raw literals are joined by the compiler into one line of text without a break.
    const QString widget = QStringLiteral("widget \"s1\" (class Switch1), ");
    QTest::newRow("a count of 3 under an unknown type word")
        << R"(<property name="shadowwidth" type="foo" value="3"/>)" << "shadowwidth" << QVariant(3)
        << widget + R"(property "shadowwidth": stored as "foo", the class declares "ulong"; its value is read as )"
                    R"("ulong"; the next save writes "3" as "ulong".)"
        << R"(<property name="shadowwidth" type="ulong" value="3"/>)";
    QTest::newRow("a count without a type word")
        << R"(<property name="shadowwidth" value="9"/>)" << "shadowwidth" << QVariant(9)
        << widget + R"(property "shadowwidth": stored without a type word, the class declares "ulong"; its value )"
                    R"(is read as "ulong"; the next save writes "9" as "ulong".)"
        << R"(<property name="shadowwidth" type="ulong" value="9"/>)";
    // The text is the name of a choice and not a number. It is looked up among the property's
    // choices, gives 1, and is saved as that number, so the name does not appear in the file
    // again.
    QTest::newRow("the text of a choice in a number")
        << R"(<property name="direction" type="ulong" value="BUTTON_DOWN"/>)" << "direction" << QVariant(1)
        << widget + R"(property "direction": the value "BUTTON_DOWN" does not read as "ulong"; the text is read as )"
                    R"(the choice "BUTTON_DOWN"; the next save writes "1" as "ulong".)"
        << R"(<property name="direction" type="ulong" value="1"/>)";
    QTest::newRow("the text of a choice as a text")
        << R"(<property name="direction" type="string" value="BUTTON_DOWN"/>)" << "direction" << QVariant(1)
        << widget + R"(property "direction": stored as "string", the class declares "ulong"; the text is read as )"
                    R"(the choice "BUTTON_DOWN"; the next save writes "1" as "ulong".)"
        << R"(<property name="direction" type="ulong" value="1"/>)";
    // "wide" is neither a number nor the name of a choice, so nothing can be saved from it. The
    // default 6 is used, and the warning says so because the user's value is lost.
    QTest::newRow("a text that reads as nothing")
        << R"(<property name="shadowwidth" type="ulong" value="wide"/>)" << "shadowwidth" << QVariant(6)
        << widget + R"(property "shadowwidth": the value "wide" does not read as "ulong"; the class's default )"
                    R"(takes its place; the next save writes "6" as "ulong".)"
        << R"(<property name="shadowwidth" type="ulong" value="6"/>)";
    QTest::newRow("a text under a text type word where a number is declared")
        << R"(<property name="shadowwidth" type="string" value="wide"/>)" << "shadowwidth" << QVariant(6)
        << widget + R"(property "shadowwidth": stored as "string", the class declares "ulong"; the value "wide" )"
                    R"(does not read as "ulong", so the class's default takes its place; the next save writes "6" )"
                    R"(as "ulong".)"
        << R"(<property name="shadowwidth" type="ulong" value="6"/>)";
    // 300 lies outside 0 to 255, but the property is a switch and takes any number other than 0 as
    // on. It therefore holds true and is saved as 1, which fits.
    QTest::newRow("a value too wide for a switch of its type")
        << R"(<property name="visible" type="uchar" value="300"/>)" << "visible" << QVariant(true)
        << widget + R"(property "visible": the value 300 does not fit "uchar" (0 to 255); it is read as the )"
                    R"(property's value takes it; the next save writes "1" as "uchar".)"
        << R"(<property name="visible" type="uchar" value="1"/>)";
    // An unsigned property cannot hold -2. It ends at 0, not at the large number that the same
    // bits would give.
    QTest::newRow("a negative unsigned value")
        << R"(<property name="shadowwidth" type="ulong" value="-2"/>)" << "shadowwidth" << QVariant(0u)
        << widget + R"(property "shadowwidth": the value -2 does not fit "ulong" (0 to 4294967295); it is read as )"
                    R"(the property's value takes it; the next save writes "0" as "ulong".)"
        << R"(<property name="shadowwidth" type="ulong" value="0"/>)";
    // Saved as it was read, such a value is named again on the next opening.
    QTest::newRow("a value too wide for its type")
        << R"(<property name="xoffset" type="short" value="40000"/>)" << "xoffset" << QVariant(40000)
        << widget + R"(property "xoffset": the value 40000 does not fit "short" (-32768 to 32767); it is read as )"
                    R"(the property's value takes it; the next save writes "40000" as "short", and a package is )"
                    R"(refused until the value fits.)"
        << R"(<property name="xoffset" type="short" value="40000"/>)";
    // An invalid value stands for a property the widget does not have, and an empty saved element
    // means that its name must be gone from the saved screen.
    QTest::newRow("a property the class does not have")
        << R"(<property name="shadowdepth" type="ulong" value="4"/>)" << "shadowdepth" << QVariant()
        << widget + R"(property "shadowdepth": the class has no such property; it is left out when the screen )"
                    R"(is saved.)"
        << QString();
    // The counterpart to the other rows: with the declared type and a value that fits, no warning
    // may appear and the element is saved as it came.
    QTest::newRow("types as declared") << R"(<property name="shadowwidth" type="ulong" value="3"/>)"
                                       << "shadowwidth" << QVariant(3) << QString()
                                       << R"(<property name="shadowwidth" type="ulong" value="3"/>)";
}

void ScreenResourceTest::mismatchedTypesAreNamedOnOpening()
{
    QFETCH(QString, elements);
    QFETCH(QString, property);
    QFETCH(QVariant, read);
    QFETCH(QString, line);
    QFETCH(QString, saved);

    // The rectangle and the window carry nothing unusual, so a warning that names more than the
    // switch's property fails the comparison below.
    const QString xml = QStringLiteral("<hmiwidget>\n")
        + widgetXml({ QStringLiteral("rectangle"), QStringLiteral("r1"), QRect(200, 10, 50, 50) })
        + widgetXml({ QStringLiteral("Switch1"), QStringLiteral("s1"), QRect(10, 10, 80, 40) }, elements)
        + widgetXml({ QStringLiteral("window"), QStringLiteral("window"), QRect(0, 0, 400, 300) })
        + QStringLiteral("</hmiwidget>\n");
    Editor e;
    FormWindow *fw = e.newForm(xml);
    // The screen opens with all its widgets.
    QVERIFY(fw->mainContainer());
    // A wrong type must not cost the widget or its neighbours: rectangle, switch and window are
    // all there, and the switch keeps its place.
    QCOMPARE(fw->widgetCount(), 3);
    QWidget *s1 = widgetNamed(fw, QStringLiteral("s1"));
    QVERIFY(s1);
    QCOMPARE(s1->geometry(), QRect(10, 10, 80, 40));
    QCOMPARE(hmiValue(s1, property), read);

    if (line.isEmpty()) {
        QCOMPARE(e.gui->messages.size(), 0);
    } else {
        QCOMPARE(e.gui->messages.size(), 1);
        // This refers to an entry in the message list and is valid only until the list is cleared
        // further down, so it stays within this branch.
        const RecordingDialogGui::Record &shown = e.gui->messages.first();
        QCOMPARE(shown.icon, QMessageBox::Warning);
        QCOMPARE(shown.title, QStringLiteral("Property types"));
        QCOMPARE(shown.text, QStringLiteral("This screen holds properties whose types differ from those their "
                                            "widget classes declare, which a panel would misread. The designer has "
                                            "read them as follows; saving the screen stores them so."));
        QCOMPARE(shown.informativeText, line);
    }

    // Saved, the screen holds what the warning said; opened again, it
    // gives no warning.
    const QString contents = fw->contents();
    // The name is searched for with its quotes, so a longer name that contains it would not count
    // as a find.
    if (saved.isEmpty())
        QVERIFY(!contents.contains(QLatin1String("\"") + property + QLatin1Char('"')));
    else
        QVERIFY2(contents.contains(saved), qPrintable(elementOf(contents, QStringLiteral("s1"))));
    // The list is emptied so that the counts below belong to the second opening alone.
    e.gui->messages.clear();
    FormWindow *again = e.newForm(contents);
    QVERIFY(again->mainContainer());
    // Most repairs are done once the screen is saved. The value that was kept although it does not
    // fit is the exception and must bring the same line again.
    if (line.endsWith(QLatin1String("until the value fits."))) {
        QCOMPARE(e.gui->messages.size(), 1);
        QCOMPARE(e.gui->messages.first().informativeText, line);
    } else {
        QCOMPARE(e.gui->messages.size(), 0);
    }
}

// For a screen of a project the warning names the file and the screen's name in the project, and
// puts the findings of several widgets in one message.
void ScreenResourceTest::openingNamesTheProjectScreen()
{
    QTemporaryDir dir;
    {
        // The project's list of screens links the file name to the screen name "pumps". The block
        // closes the file, so the list is complete on disk before the project is given the folder.
        QFile list(dir.filePath(QStringLiteral("hmiwindow.xml")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hmiwindow>\n"
                   " <window name=\"pumps\" caption=\"\" filename=\"screens/pumps.xml\" display_on_startup=\"1\" "
                   "enable=\"1\"/>\n</hmiwindow>\n");
    }
    Editor e;
    // The core owns the project.
    auto *project = new QHmiProject(e.core);
    project->setProjectPath(dir.path());
    e.core->setHmiProject(project);

    // Three properties are wrong on purpose: two on the switch and one on the window. That shows
    // that the window itself is checked and that the lines follow the file's order.
    const QString xml = QStringLiteral("<hmiwidget>\n")
        + widgetXml({ QStringLiteral("Switch1"), QStringLiteral("s1"), QRect(10, 10, 80, 40) },
                    QStringLiteral("<property name=\"shadowwidth\" type=\"foo\" value=\"3\"/>"
                                   "<property name=\"direction\" type=\"ulong\" value=\"BUTTON_UP\"/>"))
        + widgetXml({ QStringLiteral("window"), QStringLiteral("window"), QRect(0, 0, 400, 300) },
                    QStringLiteral("<property name=\"bkcolor\" type=\"long\" value=\"255\"/>"))
        + QStringLiteral("</hmiwidget>\n");
    // The form is made by hand because its file name must be set before the content is loaded. The
    // warning appears during loading and takes the screen's name from it. Only the path matters;
    // no such file is written.
    auto *fw = static_cast<FormWindow *>(e.manager->createFormWindow(nullptr));
    fw->setFileName(dir.filePath(QStringLiteral("screens/pumps.xml")));
    QVERIFY(fw->setContents(xml));
    QCOMPARE(e.gui->messages.size(), 1);
    QVERIFY2(e.gui->messages[0].text.startsWith(QStringLiteral("The screen screens/pumps.xml (screen \"pumps\") "
                                                               "holds properties")),
             qPrintable(e.gui->messages[0].text));
    // One warning names every such property of the screen, in file order.
    const QStringList lines = e.gui->messages[0].informativeText.split(QLatin1Char('\n'));
    // One message holds one line per property, so three lines stand for the three mismatches and a
    // correct property would add none.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("widget \"s1\" (class Switch1), property \"shadowwidth\"")));
    QVERIFY(lines[1].startsWith(QStringLiteral("widget \"s1\" (class Switch1), property \"direction\"")));
    QVERIFY(lines[2].startsWith(QStringLiteral("widget \"window\" (class window), property \"bkcolor\": stored as "
                                               "\"long\", the class declares \"ulong\"")));
    // The wrong type word does not cost the colour. 255 is read as a number with red in its lowest
    // byte, which gives pure red.
    QCOMPARE(hmiValue(fw->mainContainer(), QStringLiteral("bkcolor")).value<QColor>(), QColor(255, 0, 0));
    // The form was made without a parent, and it goes before the editor whose core it uses.
    delete fw;
    // This pointer is static and outlives the local editor. It is cleared so that it does not go
    // on pointing to that editor's core after the test.
    QHmiProject::m_core = nullptr;
}

// The tests create real widgets, so they need the application object that this macro sets up. The
// include after it is required because a class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_MAIN(ScreenResourceTest)
#include "tst_formeditor_resource.moc"
