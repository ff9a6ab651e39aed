// The seven-segment widgets: the digit LED and the digital clock, painted
// into images and read back digit by digit from the segments, and their
// tube-shaded frames.
#include "metertest.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>

using namespace metertest;

namespace {

const QRgb kLit = qRgb(255, 215, 0), kUnlit = qRgb(100, 0, 0), kBack = qRgb(0, 0, 0);

// One digit box of the layout and the segment width.
struct Slot {
    int x1, y1, x2, y2;
};

// The character shown in a digit box: a digit, '-' (only the middle
// segment lit), ' ' (every segment unlit), '_' (no digit drawn) or '?'.
char readSlot(const QImage &image, const Slot &s)
{
    const int mid = s.y2 - (s.y2 - s.y1) / 2, cx = (s.x1 + s.x2) / 2;
    const int upper = (s.y1 + 1 + mid) / 2, lower = (mid + s.y2 - 1) / 2;
    // F, A, B, C, D, E, G
    const QPoint at[7] = {{s.x1 + 1, upper}, {cx, s.y1 + 1},  {s.x2 - 1, upper}, {s.x2 - 1, lower},
                          {cx, s.y2 - 1},    {s.x1 + 1, lower}, {cx, mid}};
    unsigned lit = 0;
    int unlit = 0, back = 0;
    for (int i = 0; i < 7; ++i) {
        const QRgb p = image.pixel(at[i]);
        if (p == kLit)
            lit |= 1u << i;
        else if (p == kUnlit)
            ++unlit;
        else if (p == kBack)
            ++back;
    }
    if (back == 7)
        return '_';
    if (lit == 0 && unlit == 7)
        return ' ';
    if (lit == 1u << 6 && unlit == 6)
        return '-';
    // F=1 A=2 B=4 C=8 D=16 E=32 G=64
    static const unsigned masks[10] = {1 | 2 | 4 | 8 | 16 | 32, 1 | 32, 2 | 4 | 64 | 32 | 16, 2 | 4 | 64 | 8 | 16,
                                       1 | 64 | 4 | 8,          2 | 1 | 64 | 8 | 16, 2 | 1 | 64 | 32 | 16 | 8,
                                       2 | 4 | 8,               127,       2 | 4 | 8 | 16 | 1 | 64};
    for (int d = 0; d < 10; ++d)
        if (lit == masks[d] && unlit == 7 - int(qPopulationCount(masks[d])))
            return char('0' + d);
    return '?';
}

// The digit LED painted by its preview, read back: the sign, the digits
// and the decimal point.
QString readDigitLed(QHmiWidget *widget)
{
    guibridge_force_host(0);
    const QImage image = render(widget, qRgb(1, 2, 3));
    int w = 0, e = 0, f = 0, ints = 0, decimals = 0;
    widget->getPropertyValue(QStringLiteral("digitledwidth"), w);
    widget->getPropertyValue(QStringLiteral("edgewidth"), e);
    widget->getPropertyValue(QStringLiteral("framewidth"), f);
    widget->getPropertyValue(QStringLiteral("intdigitcount"), ints);
    widget->getPropertyValue(QStringLiteral("decimaldigits"), decimals);
    ints = qBound(0, ints, 16);
    decimals = qBound(0, decimals, 8);
    const int n = ints + decimals;
    const int left = e + f, right = widget->width() - 1 + w + 4 - e - f;
    const int top = e + f, bottom = widget->height() - 1 - e - f;
    const int step = (right - left) / (n + 1);
    QString out;
    for (int k = 0; k <= n; ++k) {
        const Slot s{left + k * step, top, left + (k + 1) * step - 4 - w, bottom};
        out += QLatin1Char(readSlot(image, s));
        // The point's left column (the frame may cover its right part).
        if (k >= 1 && k == ints && image.pixel(s.x2 + 3, bottom - 1) == kLit)
            out += QLatin1Char('.');
    }
    return out;
}

} // namespace

class TestMeterDigits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void digitLedShowsTheValue_data();
    void digitLedShowsTheValue();
    void digitLedFrame();
    void digitLedNarrowSegments();
    void digitLedSurvivesOddSettings_data();
    void digitLedSurvivesOddSettings();
    void digitalClockShowsTheTime_data();
    void digitalClockShowsTheTime();
    void digitalClockFrameIsThePipeElbow();
    void digitalClockSurvivesOddSettings_data();
    void digitalClockSurvivesOddSettings();

private:
    QList<void *> m_modules;
};

void TestMeterDigits::initTestCase()
{
    for (const char *library : {"wp_digit_led", "wp_clock2"}) {
        void *m = zq_module_load(QFile::encodeName(modulePath(QString::fromLatin1(library))), nullptr);
        QVERIFY2(m, zq_module_error());
        m_modules << m;
    }
}

void TestMeterDigits::init()
{
    zq_reset();
}

void TestMeterDigits::cleanup()
{
    guibridge_force_host(-1);
}

void TestMeterDigits::digitLedShowsTheValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("ints");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    QTest::newRow("defaults") << -100.0 << 3 << 1 << "-100.0";
    QTest::newRow("leading digits that do not fit are dropped") << 1234.5 << 3 << 1 << " 234.5";
    QTest::newRow("leading zeros stay") << 7.0 << 3 << 0 << " 007.";
    QTest::newRow("truncated, not rounded") << 0.7 << 3 << 1 << " 000.6";
    QTest::newRow("minus zero has no sign") << -0.0 << 3 << 1 << " 000.0";
    QTest::newRow("a small negative value keeps its sign") << -0.04 << 3 << 1 << "-000.0";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 3 << 1 << "____._";
    QTest::newRow("low positions beyond 32 bits stay blank") << 3e9 << 5 << 0 << " 0000_.";
    QTest::newRow("no integral digits: no point") << 0.25 << 0 << 2 << " 25";
    QTest::newRow("no digits at all: one sign slot") << 5.0 << 0 << 0 << " ";
    QTest::newRow("negative counts are 0") << -3.0 << -1 << -5 << "-";
}

void TestMeterDigits::digitLedShowsTheValue()
{
    QFETCH(double, value);
    QFETCH(int, ints);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    auto widget = create(QStringLiteral("wp_digit_led"), QSize(200, 60));
    widget->setPropertyValue(QStringLiteral("value"), value);
    widget->setPropertyValue(QStringLiteral("intdigitcount"), ints);
    widget->setPropertyValue(QStringLiteral("decimaldigits"), decimals);
    QCOMPARE(readDigitLed(widget.get()), shown);

    // The runtime block shows the same from the instance's properties.
    guibridge_force_host(1);
    hmi_widget_t *w = instanceOf(widget.get(), "digitled", Box{0, 0, 199, 59});
    const QByteArrayList runtime = drawInstance(w);
    zq_widget_free(w);
    QCOMPARE(runtime, previewed(widget.get()));
}

// Each side is a tube: its centre line in the start colour, its outer
// lines in the end colour.
void TestMeterDigits::digitLedFrame()
{
    auto widget = create(QStringLiteral("wp_digit_led"), QSize(200, 60));
    guibridge_force_host(0);
    const QImage image = render(widget.get(), qRgb(1, 2, 3));
    QCOMPARE(image.pixel(100, 5), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(100, 0), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(100, 1), qRgb(51, 51, 51));
    QCOMPARE(image.pixel(100, 9), qRgb(51, 51, 51));
    QCOMPARE(image.pixel(100, 54), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(5, 30), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(194, 30), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(100, 12), kBack);

    // A frame of width 0 draws nothing; width 1 one line in the start
    // colour.
    guibridge_force_host(1);
    widget->setPropertyValue(QStringLiteral("framewidth"), 0);
    widget->setPropertyValue(QStringLiteral("value"), std::nan(""));
    widget->setPropertyValue(QStringLiteral("intdigitcount"), 0);
    widget->setPropertyValue(QStringLiteral("decimaldigits"), 0);
    QCOMPARE(previewed(widget.get()), QByteArrayList{rectangle({0, 0, 199, 59}, "#000000", "#000000")});
    widget->setPropertyValue(QStringLiteral("framewidth"), 1);
    const QByteArrayList lines = previewed(widget.get());
    QCOMPARE(lines.size(), 1 + 4 * 4);
    // The elbow's rows end one pixel beyond its box.
    QCOMPARE(lines.at(1), line(1, 0, 200, 0, "#ffffff"));
}

void TestMeterDigits::digitLedNarrowSegments()
{
    guibridge_force_host(1);
    auto widget = create(QStringLiteral("wp_digit_led"), QSize(200, 60));
    widget->setPropertyValue(QStringLiteral("framewidth"), 0);
    // Width 1 adds a pixel above the decimal point.
    widget->setPropertyValue(QStringLiteral("digitledwidth"), 1);
    QByteArrayList lines = previewed(widget.get());
    QCOMPARE(only(lines, "gui_pixel(").size(), 1);
    // Width 0 leaves the middle row alone, twice, in each of the five
    // digit boxes.
    widget->setPropertyValue(QStringLiteral("digitledwidth"), 0);
    lines = previewed(widget.get());
    QCOMPARE(only(lines, "gui_line(").size(), 5 * 2);
    QCOMPARE(only(lines, "gui_pixel(").size(), 0);
}

void TestMeterDigits::digitLedSurvivesOddSettings_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("huge segment width") << "digitledwidth" << QVariant(2000000000u);
    QTest::newRow("negative segment width") << "digitledwidth" << QVariant(4294967295u);
    QTest::newRow("too many digits") << "intdigitcount" << QVariant(20u);
    QTest::newRow("too many decimals") << "decimaldigits" << QVariant(9u);
    QTest::newRow("huge frame") << "framewidth" << QVariant(100000u);
    QTest::newRow("huge edge") << "edgewidth" << QVariant(2000000000u);
    // 32-bit widths at their limits: the layout is computed without
    // overflow and held within the coordinates.
    QTest::newRow("edge at the lowest long") << "edgewidth" << QVariant(2147483648u);
    QTest::newRow("edge at the highest long") << "edgewidth" << QVariant(2147483647u);
    QTest::newRow("frame at the lowest long") << "framewidth" << QVariant(2147483648u);
    QTest::newRow("frame at the highest long") << "framewidth" << QVariant(2147483647u);
    QTest::newRow("segment width at the lowest long") << "digitledwidth" << QVariant(2147483648u);
    QTest::newRow("infinite value") << "value" << QVariant(double(INFINITY));
    QTest::newRow("lowest value") << "value" << QVariant(-3.4e38);
}

void TestMeterDigits::digitLedSurvivesOddSettings()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    auto widget = create(QStringLiteral("wp_digit_led"), QSize(120, 40));
    widget->setPropertyValue(property, value);
    guibridge_force_host(1);
    hmi_widget_t *w = instanceOf(widget.get(), "digitled", Box{0, 0, 119, 39});
    int result = 0;
    const QByteArrayList lines = drawInstance(w, &result);
    zq_widget_free(w);
    QCOMPARE(result, 1);
    // At most a few lines for each 16-bit coordinate, all of them near the
    // 16-bit plane (a segment's width beyond its clamped corner at most).
    QVERIFY(lines.size() < 600000);
    QVERIFY2(largestNumber(lines) <= 65536, QByteArray::number(largestNumber(lines)).constData());
}

void TestMeterDigits::digitalClockSurvivesOddSettings_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("frameLines");
    // The frame of the defaults: four pipe elbows of width 5.
    QTest::newRow("defaults") << "framewidth" << QVariant(5u) << 48;
    QTest::newRow("edge at the lowest long") << "edgewidth" << QVariant(2147483648u) << 48;
    QTest::newRow("edge at the highest long") << "edgewidth" << QVariant(2147483647u) << 48;
    // A frame wider than the clock leaves its elbows empty.
    QTest::newRow("frame at the highest long") << "framewidth" << QVariant(2147483647u) << 0;
    QTest::newRow("frame at the lowest long") << "framewidth" << QVariant(2147483648u) << 4 * 4;
    QTest::newRow("segment width at the lowest long") << "digitledwidth" << QVariant(2147483648u) << 48;
}

// The digital clock with 32-bit widths at their limits: drawn without
// overflow, every coordinate near the 16-bit plane.
void TestMeterDigits::digitalClockSurvivesOddSettings()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(int, frameLines);
    auto widget = create(QStringLiteral("wp_clock2"), QSize(300, 60));
    widget->setPropertyValue(QStringLiteral("framestartcolor"), 0x00ff00u);
    widget->setPropertyValue(QStringLiteral("frameendcolor"), 0x00ff00u);
    widget->setPropertyValue(property, value);
    hmi_widget_t *w = instanceOf(widget.get(), "clock2", Box{0, 0, 299, 59});
    int result = 0;
    const QByteArrayList lines = drawInstance(w, &result);
    zq_widget_free(w);
    QCOMPARE(result, 1);
    QVERIFY2(largestNumber(lines) <= 65536, QByteArray::number(largestNumber(lines)).constData());
    int frame = 0;
    for (const QByteArray &l : only(lines, "gui_line("))
        frame += l.endsWith(",#00ff00)") ? 1 : 0;
    QCOMPARE(frame, frameLines);
}

void TestMeterDigits::digitalClockShowsTheTime_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("shown");
    QTest::newRow("09:05:07") << 9 << 5 << 7 << "09:05:07";
    QTest::newRow("23:59:58") << 23 << 59 << 58 << "23:59:58";
    QTest::newRow("hours of 100 or more lose their hundreds") << 123 << 0 << 1 << "23:00:01";
}

// Drawn by the runtime block, reading the time of the runtime core, into
// an image.
void TestMeterDigits::digitalClockShowsTheTime()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    QFETCH(QString, shown);
    for (const char *item : {"system.Hour", "system.Minute", "system.Second"})
        zq_db_define(item, HMIDB_UCHAR, 0);
    zq_db_set_long("system.Hour", hour);
    zq_db_set_long("system.Minute", minute);
    zq_db_set_long("system.Second", second);
    auto widget = create(QStringLiteral("wp_clock2"));
    hmi_widget_t *w = instanceOf(widget.get(), "clock2", Box{0, 0, 299, 59});
    QImage image(300, 60, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    {
        QPainter painter(&image);
        _qt_gui_desc_t desc{nullptr, &painter};
        guibridge_force_host(0);
        QCOMPARE(zq_widget_draw(w, &desc), 1);
    }
    QCOMPARE(zq_widget_changed(w), 1);
    zq_widget_free(w);

    // Digit width 4, edge 5, frame 5: boxes 34 wide every 46 pixels from
    // x 16, rows 10 to 49; colons after the second and fourth box.
    QString read;
    for (int i = 0; i < 6; ++i) {
        const Slot s{16 + 46 * i, 10, 50 + 46 * i, 49};
        read += QLatin1Char(readSlot(image, s));
        if (i == 1 || i == 3)
            read += image.pixel(s.x2 + 6, 23) == kLit && image.pixel(s.x2 + 6, 35) == kLit ? QLatin1Char(':')
                                                                                           : QLatin1Char('?');
    }
    QCOMPARE(read, shown);
}

// The clock's frame is the pipe elbow: its rows end one pixel short of
// the digit LED's.
void TestMeterDigits::digitalClockFrameIsThePipeElbow()
{
    guibridge_force_host(1);
    auto clock = create(QStringLiteral("wp_clock2"), QSize(40, 40));
    clock->setPropertyValue(QStringLiteral("framewidth"), 4);
    const QByteArrayList clockLines = previewed(clock.get());
    auto led = create(QStringLiteral("wp_digit_led"), QSize(40, 40));
    led->setPropertyValue(QStringLiteral("framewidth"), 4);
    led->setPropertyValue(QStringLiteral("value"), std::nan(""));
    led->setPropertyValue(QStringLiteral("intdigitcount"), 0);
    led->setPropertyValue(QStringLiteral("decimaldigits"), 0);
    const QByteArrayList ledLines = previewed(led.get());
    // Half-width 2: six rows and six columns per elbow, four elbows.
    QCOMPARE(ledLines.size(), 1 + 4 * 12);
    const QByteArrayList clockFrame = clockLines.mid(clockLines.size() - 48);
    const QByteArrayList ledFrame = ledLines.mid(1);
    QCOMPARE(ledFrame.first(), line(4, 2, 38, 2, "#ffffff"));
    QCOMPARE(clockFrame.first(), line(4, 2, 37, 2, "#ffffff"));
    // A frame of width 0 is drawn as width 1.
    clock->setPropertyValue(QStringLiteral("framewidth"), 0);
    const QByteArrayList thin = previewed(clock.get());
    QCOMPARE(thin.last(), line(0, 1, 0, 39, "#ffffff"));
}

QTEST_MAIN(TestMeterDigits)
#include "tst_meter_digits.moc"
