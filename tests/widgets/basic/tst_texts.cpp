// The text, multi-line text and bitmap text widgets: previews, and what
// their save and read hooks put into and take from a screen file (font
// sizes in points, main colours, pixel records, the bitmap text's font
// elements).
#include "wptest.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace wptest;

namespace {

// A pixel record string taken apart: main-text pixels and coloured ones.
struct Records {
    // Stays true until parse meets a bad or cut-off record. The lists then hold just the records
    // read before it, so tests check this flag before they trust the lists.
    bool wellFormed = true;
    QList<QPoint> main;
    QList<QPair<QPoint, QString>> coloured;
    // Both maxima start at -1 and keep it when no record is read. An upper bound such as maxX < 60
    // therefore also passes on an empty string, which is why several tests check separately that
    // main is not empty.
    int maxX = -1;
    int maxY = -1;
};

// Walks the string record by record. A main-text record is six characters, three hexadecimal
// digits for x and three for y; a coloured one adds 2048 to x and carries six more characters of
// colour. "00A005" gives main pixel (10, 5); "80A00500FF00" reads x as 2058, so it gives (10, 5)
// with colour "00FF00". An empty string yields no records and stays well formed.
Records parse(const QString &text)
{
    Records r;
    int i = 0;
    while (i < text.size()) {
        bool ok = false;
        const int x = text.mid(i, 3).toInt(&ok, 16);
        const int y = text.mid(i + 3, 3).toInt(&ok, 16);
        // The length has to be tested as well as the conversion, because mid() returns a shorter
        // piece near the end. "00A00" would otherwise convert to x 10 and y 0 and pass as a whole
        // record.
        if (!ok || i + 6 > text.size()) {
            r.wellFormed = false;
            break;
        }
        if (x >= 2048) {
            // A coloured record needs its full twelve characters. One cut short is rejected before
            // anything of it is stored.
            if (i + 12 > text.size()) {
                r.wellFormed = false;
                break;
            }
            r.coloured.append({QPoint(x - 2048, y), text.mid(i + 6, 6)});
            r.maxX = qMax(r.maxX, x - 2048);
            i += 12;
        } else {
            r.main.append(QPoint(x, y));
            r.maxX = qMax(r.maxX, x);
            i += 6;
        }
        r.maxY = qMax(r.maxY, y);
    }
    return r;
}

// The property elements a save hook wrote, as name -> (type, length, value).
struct Element {
    // An attribute the element lacks arrives as an empty string, so a test can compare a missing
    // length with QString().
    QString type, length, value;
};

// A save hook writes sibling elements without a common root, so they are wrapped in <r> to make
// one document. The first start element is that root; continue steps inside it, and the loop ends
// at </r>. The map is sorted by name and keeps the last of two equal names, so order and
// duplicates have to be checked with elementNames.
QMap<QString, Element> elements(const QString &xml)
{
    QMap<QString, Element> out;
    QXmlStreamReader reader(QStringLiteral("<r>") + xml + QStringLiteral("</r>"));
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("r"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        out.insert(a.value(QLatin1String("name")).toString(),
                   {a.value(QLatin1String("type")).toString(), a.value(QLatin1String("length")).toString(),
                    a.value(QLatin1String("value")).toString()});
        // Moves past the element's end tag. Without it the next readNextStartElement would meet
        // that end tag, return false and stop the loop after the first property.
        reader.skipCurrentElement();
    }
    return out;
}

// Reads the same wrapped XML as elements, but keeps the names in written order with duplicates,
// which the sorted map loses.
QStringList elementNames(const QString &xml)
{
    QStringList names;
    QXmlStreamReader reader(QStringLiteral("<r>") + xml + QStringLiteral("</r>"));
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("r"))
            continue;
        names << reader.attributes().value(QLatin1String("name")).toString();
        reader.skipCurrentElement();
    }
    return names;
}

// Feeds one element to the read hook as a screen file would, with type "string" and an empty
// length whatever the property is. The result is loadProperty's own answer, so a test can also
// check that a name is refused.
bool read(QHmiWidget *widget, const QString &name, const QString &value)
{
    return widget->loadProperty(name, QStringLiteral("string"), QString(), value);
}

// If getPropertyValue leaves its argument alone, the caller gets a default QFont.
QFont fontOf(const QHmiWidget *widget, const QString &name)
{
    QFont font;
    widget->getPropertyValue(name, font);
    return font;
}

// Counts pixels whose grey value is under 128; each comparison adds 0 or 1. The bounds are
// inclusive because QRect::right() is left + width - 1, so QRect(0, 0, 50, 20) visits columns 0 to
// 49 and rows 0 to 19. The area must lie within the image, as pixel() has no valid result outside
// it.
int darkPixels(const QImage &image, const QRect &area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

// Qt Test runs the private slots in declared order and pairs a test with the slot of the same name
// ending in _data, running it once for each row. The tests build their own widgets, so a new one
// needs nothing left behind by an earlier one.
class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and each data row, also when a check has failed and returned
    // early. The value 1 forced by textPreviewArguments therefore cannot last into the next row or
    // test.
    void cleanup() { guibridge_force_host(-1); }

    void textPreviewArguments_data();
    void textPreviewArguments();
    void textPreviewPaints();

    void multilineSavesTextColourAndPixels();
    void multilineMainColour_data();
    void multilineMainColour();
    void multilineEmptyText();
    void multilineRendersAtTheWidgetsSize();
    void multilineWithoutAnAreaDrawsNothing_data();
    void multilineWithoutAnAreaDrawsNothing();
    void multilineReadsOnlyTheText();
    void multilinePreviewIsItsLabel();

    void bitmapTextStates();
    void bitmapTextFontElements();
    void bitmapTextReadsFontElements_data();
    void bitmapTextReadsFontElements();
    void bitmapTextFontRoundTrip();
    void bitmapTextAlignment();
    void bitmapTextPreviewShowsTheChosenState();
};

// The expected call shows how the properties are turned into arguments. The widget is 60 by 20, so
// its last pixel is 59,19. The align value is passed plus one (0 becomes 1, 2 becomes 3), and the
// fontsize index becomes a point size: 1 gives 8, 4 gives 24, and 0 stays 0.
void TestTexts::textPreviewArguments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("fontsize");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("new") << "text" << 0 << 0 << QByteArray("gui_text_ex(0,0,59,19,\"text\",4,#000000,1,\"\",0,0,0,\"\")");
    QTest::newRow("centred, 24") << "Tank" << 2 << 4
                                 << QByteArray("gui_text_ex(0,0,59,19,\"Tank\",4,#000000,3,\"\",0,0,24,\"\")");
    // The number after the text is its length in UTF-8 bytes, not characters: two accented letters
    // of two bytes each and one "t" make 5.
    QTest::newRow("right, 8") << "\xc3\xa9t\xc3\xa9" << 1 << 1
                              << QByteArray("gui_text_ex(0,0,59,19,\"\xc3\xa9t\xc3\xa9\",5,#000000,2,\"\",0,0,8,\"\")");
    QTest::newRow("empty") << "" << 0 << 0 << QByteArray("gui_text_ex(0,0,59,19,\"\",0,#000000,1,\"\",0,0,0,\"\")");
}

void TestTexts::textPreviewArguments()
{
    QFETCH(QString, text);
    QFETCH(int, align);
    QFETCH(int, fontsize);
    QFETCH(QByteArray, expected);
    auto widget = create(QStringLiteral("wp_text"), QSize(60, 20));
    widget->setPropertyValue(QStringLiteral("text"), text);
    widget->setPropertyValue(QStringLiteral("align"), align);
    widget->setPropertyValue(QStringLiteral("fontsize"), fontsize);
    // Comes after the setters and right before the paint, so that the trace compared below belongs
    // to the rendering.
    zq_reset();
    guibridge_force_host(1);
    render(widget.get());
    // Compares the whole list, so a second recorded call would fail the row just as a wrong
    // argument would.
    QCOMPARE(trace(), QByteArrayList{expected});
}

// Checks regions rather than exact pixels, because glyph shapes depend on the installed fonts.
// Dark pixels must appear in the corner where the alignment puts the text and be absent from the
// opposite half.
void TestTexts::textPreviewPaints()
{
    auto widget = create(QStringLiteral("wp_text"), QSize(200, 40));
    QImage image = render(widget.get(), qRgb(255, 255, 255));
    // "text" at the top left, in black.
    QVERIFY(darkPixels(image, QRect(0, 0, 50, 20)) > 0);
    QCOMPARE(darkPixels(image, QRect(100, 0, 100, 40)), 0);

    widget->setPropertyValue(QStringLiteral("align"), 1);
    image = render(widget.get(), qRgb(255, 255, 255));
    QCOMPARE(darkPixels(image, QRect(0, 0, 100, 40)), 0);
    QVERIFY(darkPixels(image, QRect(150, 0, 50, 20)) > 0);

    // With no text the paint must leave the background alone: all 8000 pixels keep the magenta
    // that render fills in when it is given no colour.
    widget->setPropertyValue(QStringLiteral("text"), QString());
    QCOMPARE(count(render(widget.get()), qRgb(255, 0, 255)), 200 * 40);
}

void TestTexts::multilineSavesTextColourAndPixels()
{
    auto widget = create(QStringLiteral("wp_multiline_text"), QSize(60, 20));
    bool handled = false;
    const QString xml = saved(widget.get(), QStringLiteral("multilinetext"), &handled);
    QVERIFY(handled);
    QCOMPARE(elementNames(xml), QStringList({"multilinetext", "color", "bitmap"}));
    const auto e = elements(xml);
    QCOMPARE(e["multilinetext"].type, QStringLiteral("string"));
    // The declared length is one more than the text: four characters of "text" plus one.
    QCOMPARE(e["multilinetext"].length, QStringLiteral("5"));
    QCOMPARE(e["multilinetext"].value, QStringLiteral("text"));
    QCOMPARE(e["color"].type, QStringLiteral("ulong"));
    QCOMPARE(e["color"].length, QString());
    QCOMPARE(e["color"].value, QStringLiteral("0"));
    const QString bitmap = e["bitmap"].value;
    QCOMPARE(e["bitmap"].length, QString::number(bitmap.size() + 1));
    // Records use upper-case digits. The + also makes an empty string fail here, before it is
    // taken apart.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]+$")).match(bitmap).hasMatch());
    const Records records = parse(bitmap);
    QVERIFY(records.wellFormed);
    QVERIFY(!records.main.isEmpty());
    QVERIFY(records.maxX < 60 && records.maxY < 20);
    // The word sits at the top left.
    for (const QPoint &p : records.main)
        QVERIFY(p.x() < 40);
}

// The colour is written as a decimal number with red in the lowest byte, so #ff0000 becomes 255
// and #0000FF becomes 255 * 65536 = 16711680. The first coloured span decides: in the second row
// the later green has no effect. In "#zz00ff" the unreadable pair counts as 0 and leaves just the
// blue. Text without a lower-case color style gives 0.
void TestTexts::multilineMainColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("color");
    QTest::newRow("plain") << "Level" << "0";
    QTest::newRow("first span red")
        << "<p><span style=\"color:#ff0000\">HIGH</span> <span style=\"color:#00ff00\">OK</span></p>" << "255";
    QTest::newRow("upper-case digits") << "<span style=\"color:#0000FF\">X</span>" << "16711680";
    QTest::newRow("pair that is not hexadecimal") << "<span style=\"color:#zz00ff\">X</span>" << "16711680";
    QTest::newRow("tag is case-sensitive") << "<span style=\"COLOR:#ff0000\">X</span>" << "0";
}

void TestTexts::multilineMainColour()
{
    QFETCH(QString, text);
    QFETCH(QString, color);
    auto widget = create(QStringLiteral("wp_multiline_text"), QSize(120, 30));
    widget->setPropertyValue(QStringLiteral("multilinetext"), text);
    const auto e = elements(saved(widget.get(), QStringLiteral("multilinetext")));
    QCOMPARE(e["color"].value, color);
    // The pixel checks below need a text with two colours, which just this row has.
    if (QTest::currentDataTag() != QByteArray("first span red"))
        return;
    // The main colour renders black (main-text records); the green span
    // keeps its colour.
    const Records records = parse(e["bitmap"].value);
    QVERIFY(records.wellFormed);
    QVERIFY(!records.main.isEmpty());
    bool green = false, red = false;
    for (const auto &c : records.coloured) {
        green = green || c.second == QLatin1String("00FF00");
        red = red || c.second == QLatin1String("FF0000");
    }
    QVERIFY(green);
    QVERIFY(!red);
}

// The comparison is on the whole string, so element order counts too. The two empty strings carry
// different lengths: the text counts one extra and gets 1, while the bitmap gets 0.
void TestTexts::multilineEmptyText()
{
    auto widget = create(QStringLiteral("wp_multiline_text"), QSize(60, 20));
    widget->setPropertyValue(QStringLiteral("multilinetext"), QString());
    QCOMPARE(saved(widget.get(), QStringLiteral("multilinetext")),
             element(QStringLiteral("multilinetext"), QStringLiteral("string"), QString(), 1)
                 + element(QStringLiteral("color"), QStringLiteral("ulong"), QStringLiteral("0"))
                 + element(QStringLiteral("bitmap"), QStringLiteral("string"), QString(), 0));
}

// The first render lays the text out at 60 by 20. Were the save to reuse that size, no record
// could reach column 60, so maxX >= 60 shows that the text was laid out again at 300 by 40.
void TestTexts::multilineRendersAtTheWidgetsSize()
{
    auto widget = create(QStringLiteral("wp_multiline_text"), QSize(60, 20));
    widget->setPropertyValue(QStringLiteral("multilinetext"), QStringLiteral("one two three four five six"));
    render(widget.get());
    // Resized after its last paint: the records cover the new size.
    widget->resize(300, 40);
    const Records records = parse(elements(saved(widget.get(), QStringLiteral("multilinetext")))["bitmap"].value);
    QVERIFY(records.wellFormed);
    QVERIFY(records.maxX >= 60);
    QVERIFY(records.maxX < 300);
    QVERIFY(records.maxY < 20);   // one line at the top
}

// A QRect built from two corners has width right - left + 1. The first row is therefore -40 - 10 +
// 1 = -49 wide, and the second is -30 - 10 + 1 = -39 high. The third has a width of exactly zero.
void TestTexts::multilineWithoutAnAreaDrawsNothing_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("negative width") << QRect(QPoint(10, 10), QPoint(-40, 30));
    QTest::newRow("negative height") << QRect(QPoint(10, 10), QPoint(60, -30));
    QTest::newRow("no width") << QRect(10, 10, 0, 20);
}

// A widget given edges that leave it no area (its right edge before its
// left one): its save draws into no image and writes no pixel records.
void TestTexts::multilineWithoutAnAreaDrawsNothing()
{
    QFETCH(QRect, geometry);
    // Made on a shown screen, as the designer makes it, a widget takes the
    // geometry as it is given, a negative size too.
    QWidget screen;
    screen.resize(200, 100);
    screen.show();
    QDesignerCustomWidgetInterface *iface = plugin(QStringLiteral("wp_multiline_text"));
    QVERIFY(iface);
    // The widget has both a parent and a unique_ptr. Declared after screen, the pointer is
    // destroyed first and takes the widget out of its parent's children, so it is not deleted
    // twice.
    std::unique_ptr<QHmiWidget> widget(qobject_cast<QHmiWidget *>(iface->createWidget(&screen)));
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("multilinetext"), QStringLiteral("one two three"));
    widget->show();
    widget->setGeometry(geometry);
    // Makes sure the size was taken as given. If it had been clamped to something drawable, the
    // checks below would no longer test the case.
    QCOMPARE(widget->size(), geometry.size());
    // From here on a warning with any text in it fails the test, such as one from painting on a
    // null image. It is set after the preparation so that it covers the save.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QMap<QString, Element> written = elements(saved(widget.get(), QStringLiteral("multilinetext")));
    QCOMPARE(written.value(QStringLiteral("multilinetext")).value, QStringLiteral("one two three"));
    // value() returns an empty Element for a name that is not in the map, so this passes for an
    // empty bitmap element as well as for none at all.
    QCOMPARE(written.value(QStringLiteral("bitmap")).value, QString());
}

// Markup has to come back unchanged, not as plain text. Of the two derived elements, the read hook
// accepts bitmap but answers false for color.
void TestTexts::multilineReadsOnlyTheText()
{
    auto widget = create(QStringLiteral("wp_multiline_text"));
    QVERIFY(read(widget.get(), QStringLiteral("multilinetext"), QStringLiteral("<b>Pump</b>")));
    QString value;
    widget->getPropertyValue(QStringLiteral("multilinetext"), value);
    QCOMPARE(value, QStringLiteral("<b>Pump</b>"));
    QVERIFY(read(widget.get(), QStringLiteral("bitmap"), QStringLiteral("000000")));
    QVERIFY(!read(widget.get(), QStringLiteral("color"), QStringLiteral("255")));
}

// The preview is a child QLabel that receives the markup as it stands. Its geometry is checked
// after a fresh render each time, not straight after the resize, so the test does not demand that
// a resize alone moves the label.
void TestTexts::multilinePreviewIsItsLabel()
{
    auto widget = create(QStringLiteral("wp_multiline_text"), QSize(80, 40));
    widget->setPropertyValue(QStringLiteral("multilinetext"), QStringLiteral("<i>line</i><br>two"));
    render(widget.get());
    auto *label = widget->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("<i>line</i><br>two"));
    QCOMPARE(label->geometry(), QRect(0, 0, 80, 40));
    // The mask drops the horizontal bits, which this test does not fix.
    QCOMPARE(label->alignment() & Qt::AlignVertical_Mask, Qt::AlignTop);
    widget->resize(90, 50);
    render(widget.get());
    QCOMPARE(label->geometry(), QRect(0, 0, 90, 50));
}

// State 0 has no number in its names and starts with the text "text"; states 1 to 7 carry their
// number as a suffix and start empty. An empty state still writes its bitmap element, with length
// 1.
void TestTexts::bitmapTextStates()
{
    auto widget = create(QStringLiteral("wp_bitmap_text"), QSize(60, 20));
    QString xml = saved(widget.get(), QStringLiteral("font"));
    auto e = elements(xml);
    const Records first = parse(e["bitmap"].value);
    QVERIFY(first.wellFormed);
    QVERIFY(!first.main.isEmpty());
    // Drawn one pixel short of the widget's last column and row.
    QVERIFY(first.maxX < 59 && first.maxY < 19);
    for (int n = 1; n < 8; ++n) {
        e = elements(saved(widget.get(), QStringLiteral("font") + QString::number(n)));
        const QString name = QStringLiteral("bitmap") + QString::number(n);
        QCOMPARE(e[name].value, QString());
        QCOMPARE(e[name].length, QStringLiteral("1"));
    }
}

// One font property is saved as seven elements in a fixed order, each with the state's number as
// suffix. They are compared as one string, so a changed order or type fails. State 2 has no text,
// hence the empty bitmap2.
void TestTexts::bitmapTextFontElements()
{
    auto widget = create(QStringLiteral("wp_bitmap_text"), QSize(60, 20));
    QFont font(QStringLiteral("DejaVu Sans"), 16);
    font.setBold(true);
    font.setItalic(true);
    widget->setPropertyValue(QStringLiteral("font2"), font);
    bool handled = false;
    // The family is taken from the widget rather than repeated from above, so the expected text
    // follows whatever the property holds. Its length is counted in UTF-8 bytes plus one.
    const QString family = fontOf(widget.get(), QStringLiteral("font2")).family();
    QCOMPARE(saved(widget.get(), QStringLiteral("font2"), &handled),
             element(QStringLiteral("fontname2"), QStringLiteral("string"), family, int(family.toUtf8().size()) + 1)
                 + element(QStringLiteral("pointsize2"), QStringLiteral("long"), QStringLiteral("16"))
                 + element(QStringLiteral("fontweight2"), QStringLiteral("long"), QStringLiteral("700"))
                 + element(QStringLiteral("fontitalic2"), QStringLiteral("uchar"), QStringLiteral("1"))
                 + element(QStringLiteral("fontunderline2"), QStringLiteral("uchar"), QStringLiteral("0"))
                 + element(QStringLiteral("fontstrikeout2"), QStringLiteral("uchar"), QStringLiteral("0"))
                 + element(QStringLiteral("bitmap2"), QStringLiteral("string"), QString(), 1));
    QVERIFY(handled);

    // Weights other than bold are written as normal.
    font.setWeight(QFont::DemiBold);
    // Italic is switched off first so that the 1 expected below comes from the oblique style,
    // which QFont also reports as italic.
    font.setItalic(false);
    font.setStyle(QFont::StyleOblique);
    font.setUnderline(true);
    widget->setPropertyValue(QStringLiteral("font2"), font);
    const auto e = elements(saved(widget.get(), QStringLiteral("font2")));
    QCOMPARE(e["fontweight2"].value, QStringLiteral("400"));
    QCOMPARE(e["fontitalic2"].value, QStringLiteral("1"));
    QCOMPARE(e["fontunderline2"].value, QStringLiteral("1"));
}

// Heights are turned into points by three quarters of their size without the sign: -16 gives 12
// and 20 gives 15. Zero, and a number too large for an int, set no size. On reading, a weight of
// 600 becomes normal, as it does on saving. The last character of the name picks the state, and
// one that is not a digit means state 0.
void TestTexts::bitmapTextReadsFontElements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("property");
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::newRow("height -16") << "fontheight1" << "-16" << "font1" << 12 << int(QFont::Normal) << false;
    QTest::newRow("height 20") << "fontheight1" << "20" << "font1" << 15 << int(QFont::Normal) << false;
    QTest::newRow("height 0 keeps the size") << "fontheight1" << "0" << "font1" << 9 << int(QFont::Normal) << false;
    QTest::newRow("height out of range") << "fontheight1" << "99999999999" << "font1" << 9 << int(QFont::Normal)
                                         << false;
    QTest::newRow("point size") << "pointsize7" << "30" << "font7" << 30 << int(QFont::Normal) << false;
    QTest::newRow("bold") << "fontweight" << "700" << "font" << 9 << int(QFont::Bold) << false;
    QTest::newRow("semi-bold reads normal") << "fontweight3" << "600" << "font3" << 9 << int(QFont::Normal) << false;
    QTest::newRow("italic") << "fontitalic4" << "1" << "font4" << 9 << int(QFont::Normal) << true;
    QTest::newRow("no digit: state 0") << "fontitalicX" << "1" << "font" << 9 << int(QFont::Normal) << true;
}

void TestTexts::bitmapTextReadsFontElements()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, property);
    QFETCH(int, pointSize);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    auto widget = create(QStringLiteral("wp_bitmap_text"));
    QVERIFY(read(widget.get(), QStringLiteral("pointsize5"), QStringLiteral("9")));   // a known start
    QVERIFY(read(widget.get(), name, value));
    // The element sets one attribute, but the result is looked up through the font property of its
    // state: "fontitalic4" is checked on "font4".
    const QFont font = fontOf(widget.get(), property);
    QCOMPARE(font.pointSize(), pointSize);
    QCOMPARE(int(font.weight()), weight);
    QCOMPARE(font.italic(), italic);
}

// Covers what saving and reading must agree on: each element the save hook writes for a font,
// bitmap5 included, has to be accepted by the read hook, and together they must rebuild the same
// font.
void TestTexts::bitmapTextFontRoundTrip()
{
    auto source = create(QStringLiteral("wp_bitmap_text"), QSize(80, 30));
    QFont font(QStringLiteral("DejaVu Serif"), 14);
    font.setBold(true);
    font.setUnderline(true);
    font.setStrikeOut(true);
    source->setPropertyValue(QStringLiteral("font5"), font);
    const QString xml = saved(source.get(), QStringLiteral("font5"));

    // Read back element by element into a new widget, as a screen file is.
    auto target = create(QStringLiteral("wp_bitmap_text"), QSize(80, 30));
    QXmlStreamReader reader(QStringLiteral("<r>") + xml + QStringLiteral("</r>"));
    // Enters the <r> root, so that the loop below sees just the property elements.
    reader.readNextStartElement();
    while (reader.readNextStartElement()) {
        const QXmlStreamAttributes a = reader.attributes();
        QVERIFY(target->loadProperty(a.value(QLatin1String("name")).toString(),
                                     a.value(QLatin1String("type")).toString(),
                                     a.value(QLatin1String("length")).toString(),
                                     a.value(QLatin1String("value")).toString()));
        reader.skipCurrentElement();
    }
    const QFont back = fontOf(target.get(), QStringLiteral("font5"));
    QCOMPARE(back.family(), fontOf(source.get(), QStringLiteral("font5")).family());
    QCOMPARE(back.pointSize(), 14);
    QCOMPARE(back.weight(), QFont::Bold);
    QCOMPARE(back.italic(), false);
    QVERIFY(back.underline());
    QVERIFY(back.strikeOut());
    // Other states are untouched.
    QCOMPARE(fontOf(target.get(), QStringLiteral("font4")), QFont());
}

// The widget is 100 wide, so column 50 divates left from right for a short word.
void TestTexts::bitmapTextAlignment()
{
    auto widget = create(QStringLiteral("wp_bitmap_text"), QSize(100, 20));
    // Sets the alignment and saves again, so each result comes from a new drawing of state 0. The
    // values 0 to 2 are the declared choices; 3 lies outside them.
    const auto bitmapFor = [&widget](int align) {
        widget->setPropertyValue(QStringLiteral("align"), align);
        return parse(elements(saved(widget.get(), QStringLiteral("font")))[QStringLiteral("bitmap")].value);
    };
    const Records left = bitmapFor(0);
    const Records right = bitmapFor(1);
    const Records unknown = bitmapFor(3);
    QVERIFY(left.maxX < 50);
    QVERIFY(right.maxX > 50);
    // Without a horizontal flag the text starts at the left.
    QCOMPARE(unknown.main, left.main);
}

// States 0 and 3 differ in colour, text, alignment and size, so the pixels tell which one was
// drawn. The index is not set before the first render, which must therefore show state 0.
void TestTexts::bitmapTextPreviewShowsTheChosenState()
{
    auto widget = create(QStringLiteral("wp_bitmap_text"), QSize(80, 30));
    widget->setPropertyValue(QStringLiteral("color"), QColor(0, 0, 255));
    widget->setPropertyValue(QStringLiteral("text3"), QStringLiteral("HHHH"));
    widget->setPropertyValue(QStringLiteral("color3"), QColor(255, 0, 0));
    widget->setPropertyValue(QStringLiteral("align3"), 1);
    QFont big;
    big.setPointSize(14);
    widget->setPropertyValue(QStringLiteral("font3"), big);

    QImage image = render(widget.get(), qRgb(255, 255, 255));
    QVERIFY(count(image, qRgb(0, 0, 255)) > 0);   // state 0: "text" in blue

    widget->setPropertyValue(QStringLiteral("index"), 3);
    image = render(widget.get(), qRgb(255, 255, 255));
    // No blue may remain: the chosen state replaces state 0 and is not drawn over it.
    QCOMPARE(count(image, qRgb(0, 0, 255)), 0);
    QVERIFY(count(image.copy(40, 0, 40, 30), qRgb(255, 0, 0)) > 0);   // right-aligned
    QCOMPARE(count(image.copy(0, 0, 20, 30), qRgb(255, 0, 0)), 0);

    // No such state: nothing is drawn.
    widget->setPropertyValue(QStringLiteral("index"), 8);
    QCOMPARE(count(render(widget.get()), qRgb(255, 0, 255)), 80 * 30);
}

// Supplies main() with an application object, which widgets need. The moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
