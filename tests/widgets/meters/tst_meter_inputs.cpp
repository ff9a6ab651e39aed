// The previews of the number and text input fields, painted into images:
// the face (drawn only when the field is opaque, sunken with its bevel
// colours) and the sample text over it, placed as "align" says and sized as
// "fontsize" says; and the text call the previews make, as the runtime
// core's trace records it.
#include "metertest.h"

#include <QTest>

using namespace metertest;

namespace {

const QRgb kBackground = qRgb(255, 0, 255);

// The box of the pixels inside `area` that differ from `ground`.
QRect inkBox(const QImage &image, QRgb ground, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != ground)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The pixels of a row or column of the image that have a colour, from
// `from` to `to` (inclusive).
bool rowIs(const QImage &image, int y, int from, int to, QRgb colour)
{
    for (int x = from; x <= to; ++x)
        if (image.pixel(x, y) != colour)
            return false;
    return true;
}

bool columnIs(const QImage &image, int x, int from, int to, QRgb colour)
{
    for (int y = from; y <= to; ++y)
        if (image.pixel(x, y) != colour)
            return false;
    return true;
}

QRgb rgbOf(uint32_t word)
{
    return qRgb(word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF);
}

void addLibraries()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QByteArray>("sample");
    QTest::newRow("number input") << "wp_number_input" << QByteArray("##");
    QTest::newRow("text input") << "wp_text_input" << QByteArray("abc");
}

} // namespace

class TestMeterInputs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void previewCallsTheTextPrimitive_data();
    void previewCallsTheTextPrimitive();
    void newFieldShowsOnlyTheSample_data();
    void newFieldShowsOnlyTheSample();
    void opaqueFaceIsSunken_data();
    void opaqueFaceIsSunken();
    void alignPlacesTheSample_data();
    void alignPlacesTheSample();
    void fontSizeScalesTheSample_data();
    void fontSizeScalesTheSample();
};

void TestMeterInputs::init()
{
    zq_reset();
    // The pixels are painted by the designer's painter.
    guibridge_force_host(0);
}

void TestMeterInputs::cleanup()
{
    guibridge_force_host(-1);
}

void TestMeterInputs::previewCallsTheTextPrimitive_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QByteArray>("expected");
    const struct {
        const char *library, *sample;
    } fields[] = {{"wp_number_input", "\"##\",3"}, {"wp_text_input", "\"abc\",4"}};
    for (const auto &f : fields) {
        const auto row = [&f](const char *tag, int align, int fontSize, uint colour, const char *expected) {
            QTest::addRow("%s, %s", f.library, tag)
                << f.library << QByteArray(f.sample) << align << fontSize << colour
                << "gui_text_ex(0,0,119,39," + QByteArray(f.sample) + "," + expected;
        };
        row("new", 0, 0, 0x000000u, "#000000,5,\"\",0,0,0,\"\")");
        row("right, 16 points, red", 1, 3, 0x0000ffu, "#ff0000,6,\"\",0,0,16,\"\")");
        row("centred, 48 points, blue", 2, 5, 0xff0000u, "#0000ff,7,\"\",0,0,48,\"\")");
    }
}

// The sample, its length with the terminating zero, the colour word, the
// alignment (the choice + 5: vertically centred on one line) and the size
// in points reach the text primitive.
void TestMeterInputs::previewCallsTheTextPrimitive()
{
    QFETCH(QString, library);
    QFETCH(int, align);
    QFETCH(int, fontSize);
    QFETCH(uint, colour);
    QFETCH(QByteArray, expected);
    auto widget = create(library, QSize(120, 40));
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("align"), align);
    widget->setPropertyValue(QStringLiteral("fontsize"), fontSize);
    widget->setPropertyValue(QStringLiteral("color"), QColor(rgbOf(colour)));
    QCOMPARE(only(previewed(widget.get()), "gui_text"), QByteArrayList{expected});
}

void TestMeterInputs::newFieldShowsOnlyTheSample_data()
{
    addLibraries();
}

// A new field is transparent: no face, no edge, no bevel; black text at
// the left, centred vertically.
void TestMeterInputs::newFieldShowsOnlyTheSample()
{
    QFETCH(QString, library);
    auto widget = create(library, QSize(120, 40));
    QVERIFY(widget);
    const QImage image = render(widget.get(), kBackground);
    const QRect all = image.rect();
    QVERIFY(rowIs(image, 0, 0, all.right(), kBackground));
    QVERIFY(rowIs(image, all.bottom(), 0, all.right(), kBackground));
    QVERIFY(columnIs(image, all.right(), 0, all.bottom(), kBackground));
    QCOMPARE(count(image, qRgb(192, 192, 192)), 0);
    QCOMPARE(count(image, qRgb(128, 128, 128)), 0);
    QVERIFY(count(image, qRgb(0, 0, 0)) > 0);

    const QRect ink = inkBox(image, kBackground, all);
    QVERIFY2(ink.left() <= 4, qPrintable(QString::number(ink.left())));
    QVERIFY(ink.right() < all.width() / 2);
    QVERIFY2(qAbs(ink.center().y() - all.center().y()) <= 3,
             qPrintable(QStringLiteral("%1 %2").arg(ink.center().y()).arg(all.center().y())));
}

void TestMeterInputs::opaqueFaceIsSunken_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<uint>("edge");
    QTest::addColumn<uint>("face");
    QTest::addColumn<uint>("up");
    QTest::addColumn<uint>("down");
    QTest::addColumn<int>("width");
    for (const char *library : {"wp_number_input", "wp_text_input"}) {
        // The defaults: light grey inside a black edge, grey above and left,
        // white below and right.
        QTest::addRow("%s, defaults", library) << library << 0x000000u << 0xc0c0c0u << 0x808080u << 0xffffffu << -1;
        QTest::addRow("%s, own colours, bevel 3", library)
            << library << 0x0000ffu << 0x00ff00u << 0xff0000u << 0x00ffffu << 3;
    }
}

void TestMeterInputs::opaqueFaceIsSunken()
{
    QFETCH(QString, library);
    QFETCH(uint, edge);
    QFETCH(uint, face);
    QFETCH(uint, up);
    QFETCH(uint, down);
    QFETCH(int, width);
    auto widget = create(library, QSize(120, 40));
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("transparent"), 0);
    // The sample in the middle, clear of the edge and the bevel.
    widget->setPropertyValue(QStringLiteral("align"), 2);
    if (width >= 0) {
        widget->setPropertyValue(QStringLiteral("edgecolor"), QColor(rgbOf(edge)));
        widget->setPropertyValue(QStringLiteral("backcolor"), QColor(rgbOf(face)));
        widget->setPropertyValue(QStringLiteral("up_shadow_color"), QColor(rgbOf(up)));
        widget->setPropertyValue(QStringLiteral("down_shadow_color"), QColor(rgbOf(down)));
        widget->setPropertyValue(QStringLiteral("shadow_width"), width);
    }
    const int bevel = width >= 0 ? width : 1;
    const QImage image = render(widget.get(), kBackground);
    const int right = image.width() - 1, bottom = image.height() - 1;
    const int midX = image.width() / 2, midY = image.height() / 2;

    // The edge all round, on the widget's last column and row too, as the
    // panel draws it.
    QVERIFY(rowIs(image, 0, 0, right, rgbOf(edge)));
    QVERIFY(columnIs(image, 0, 0, bottom, rgbOf(edge)));
    QVERIFY(rowIs(image, bottom, 0, right, rgbOf(edge)));
    QVERIFY(columnIs(image, right, 0, bottom, rgbOf(edge)));
    // The bevel inside it, at least `bevel` pixels deep, away from the
    // corners: grey above and left, white below and right.
    for (int d = 1; d <= bevel; ++d) {
        QCOMPARE(image.pixel(d, midY), rgbOf(up));
        QCOMPARE(image.pixel(right - 20, d), rgbOf(up));
        QCOMPARE(image.pixel(right - d, midY), rgbOf(down));
        QCOMPARE(image.pixel(20, bottom - d), rgbOf(down));
    }
    // The face beyond the bevel (whose polygons take in their inner
    // corners: one pixel more), where the sample does not reach.
    const int inner = bevel + 2;
    QCOMPARE(image.pixel(inner, midY), rgbOf(face));
    QCOMPARE(image.pixel(right - 20, inner), rgbOf(face));
    QCOMPARE(image.pixel(right - inner, midY), rgbOf(face));
    QCOMPARE(image.pixel(20, bottom - inner), rgbOf(face));

    // The sample stands over the face, black.
    const QRect inside(inner, inner, image.width() - 2 * inner, image.height() - 2 * inner);
    const QRect ink = inkBox(image, rgbOf(face), inside);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(qAbs(ink.center().x() - midX) <= 3, qPrintable(QString::number(ink.center().x())));
    bool black = false;
    for (int y = ink.top(); y <= ink.bottom() && !black; ++y)
        for (int x = ink.left(); x <= ink.right() && !black; ++x)
            black = image.pixel(x, y) == qRgb(0, 0, 0);
    QVERIFY(black);
}

void TestMeterInputs::alignPlacesTheSample_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("align");
    for (const char *library : {"wp_number_input", "wp_text_input"}) {
        QTest::addRow("%s, left", library) << library << 0;
        QTest::addRow("%s, right", library) << library << 1;
        QTest::addRow("%s, centre", library) << library << 2;
    }
}

void TestMeterInputs::alignPlacesTheSample()
{
    QFETCH(QString, library);
    QFETCH(int, align);
    auto widget = create(library, QSize(160, 40));
    QVERIFY(widget);
    widget->setPropertyValue(QStringLiteral("align"), align);
    const QImage image = render(widget.get(), kBackground);
    const QRect ink = inkBox(image, kBackground, image.rect());
    QVERIFY(!ink.isEmpty());
    const int width = image.width();
    const QString where = QStringLiteral("%1..%2").arg(ink.left()).arg(ink.right());
    switch (align) {
    case 0:
        QVERIFY2(ink.left() <= 4, qPrintable(where));
        break;
    case 1:
        QVERIFY2(ink.right() >= width - 6 && ink.left() > width / 2, qPrintable(where));
        break;
    default:
        QVERIFY2(qAbs(ink.center().x() - width / 2) <= 3, qPrintable(where));
        break;
    }
    QVERIFY(qAbs(ink.center().y() - image.height() / 2) <= 3);
}

void TestMeterInputs::fontSizeScalesTheSample_data()
{
    addLibraries();
}

// "8" and "48" points give samples of clearly different heights; "Default"
// leaves the font to the primitive.
void TestMeterInputs::fontSizeScalesTheSample()
{
    QFETCH(QString, library);
    auto widget = create(library, QSize(200, 80));
    QVERIFY(widget);
    const auto inkHeight = [&](int choice) {
        widget->setPropertyValue(QStringLiteral("fontsize"), choice);
        const QImage image = render(widget.get(), kBackground);
        return inkBox(image, kBackground, image.rect()).height();
    };
    const int small = inkHeight(1), large = inkHeight(5);
    QVERIFY2(small > 0 && large >= 3 * small, qPrintable(QStringLiteral("%1 %2").arg(small).arg(large)));
    QVERIFY(inkHeight(0) > 0);
}

QTEST_MAIN(TestMeterInputs)
#include "tst_meter_inputs.moc"
