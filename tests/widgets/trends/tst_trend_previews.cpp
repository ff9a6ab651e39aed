// The previews of the XY curve, the two trend charts and the file list:
// what they ask the drawing primitives to draw (read back from the runtime
// core's trace in the runtime host) and what they paint (in the painter
// host), and the record choice the curves and the history list keep by
// name in the screen file.
#include "trendtest.h"

#include <QRegularExpression>
#include <QTest>

using namespace trendtest;

namespace {

// The numbers of a trace line, e.g. gui_lineto(3,4) gives {3, 4}.
QList<int> numbers(const QByteArray &line)
{
    // Each part goes through toInt, which gives 0 for what is not a plain integer, so a colour or
    // a quoted text still takes a place in the list. gui_text(5,79,30,104,"0",0,#000000,1) gives
    // {5, 79, 30, 104, 0, 0, 0, 1}. Callers therefore rely on the leading coordinates alone.
    QList<int> out;
    const QByteArray inner = line.mid(line.indexOf('(') + 1, line.lastIndexOf(')') - line.indexOf('(') - 1);
    for (const QByteArray &part : inner.split(','))
        out << part.toInt();
    return out;
}

// Picks the gui_text lines and cuts out what stands between the first and the last quote, so
// commas inside a label do no harm. The order of drawing is kept, which lets a test compare the
// labels as one sequence.
QByteArrayList texts(const QByteArrayList &lines)
{
    QByteArrayList out;
    for (const QByteArray &line : lines) {
        if (line.startsWith("gui_text("))
            out << line.mid(line.indexOf('"') + 1, line.lastIndexOf('"') - line.indexOf('"') - 1);
    }
    return out;
}

// The prefix is matched as it stands, so callers add the opening bracket where one name begins
// another: "gui_line(" leaves out the gui_lineto lines.
QByteArrayList starting(const QByteArrayList &lines, const char *prefix)
{
    QByteArrayList out;
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix))
            out << line;
    }
    return out;
}

// Returns a reference into the project, so a test that assigns to it changes the manager's own
// list behind the widget's back. The project has to outlive the reference. A name other than
// "logs" selects the history records.
QStringList &listOf(Project &project, const QString &manager)
{
    return manager == QLatin1String("logs") ? project.logs.logs : project.history.records;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once per row, with init() and cleanup() around each row.
class TestTrendPreviews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void xyCurvePreviewDrawsTheRuntimeFrame();
    void xyCurvePreviewPaints();
    void chartFrame_data();
    void chartFrame();
    void chartSampleCurves_data();
    void chartSampleCurves();
    void chartPreviewPaints();
    void fileListPreview();

    void recordChoiceFollowsTheProject_data();
    void recordChoiceFollowsTheProject();
    void recordChoiceIsStoredByName_data();
    void recordChoiceIsStoredByName();
    void recordChoiceWithoutProject_data();
    void recordChoiceWithoutProject();
};

void TestTrendPreviews::init()
{
    // Tests read the trace from its first line, so what an earlier row drew has to be gone. The
    // runtime host is the starting point; the painting tests switch to the other host themselves.
    zq_reset();
    guibridge_force_host(1);
}

void TestTrendPreviews::cleanup()
{
    // Runs after a failed test as well, so a host forced in the middle of a test does not stay in
    // force after it.
    guibridge_force_host(-1);
}

void TestTrendPreviews::xyCurvePreviewDrawsTheRuntimeFrame()
{
    // The size fixes every number below. The plot spans x 30 to 169 and y 15 to 84, so it is 139
    // wide and 69 high.
    auto widget = create(QStringLiteral("wp_xy_curve"), QSize(200, 100));
    QVERIFY(widget);
    render(widget.get());
    const QByteArrayList drawn = trace();
    QCOMPARE(drawn.first(), QByteArray("gui_rectangle(0,0,199,99,#ffffc0,#ffffc0)"));
    QVERIFY(drawn.contains("gui_rectangle(30,15,169,84,#ff0000,#ff0000)"));
    // Five Y labels from the bottom up, then seven X labels.
    QCOMPARE(texts(drawn), QByteArrayList({"0", "25", "50", "75", "100", "0", "16.6667", "33.3333", "50", "66.6667",
                                           "83.3333", "100"}));
    // The grid cuts the plot in six columns and four rows with integer division. The second
    // vertical stands at 30 + 2 * 139 / 6 = 76, the second horizontal at 15 + 2 * 69 / 4 = 49. The
    // plot's own edges get no line.
    QCOMPARE(starting(drawn, "gui_line("),
             QByteArrayList({"gui_line(53,15,53,84,0,1,#000000)", "gui_line(76,15,76,84,0,1,#000000)",
                             "gui_line(99,15,99,84,0,1,#000000)", "gui_line(122,15,122,84,0,1,#000000)",
                             "gui_line(145,15,145,84,0,1,#000000)", "gui_line(30,32,169,32,0,1,#000000)",
                             "gui_line(30,49,169,49,0,1,#000000)", "gui_line(30,66,169,66,0,1,#000000)"}));
    // No curves and no indicator in the designer.
    QCOMPARE(starting(drawn, "gui_set_line_style"), QByteArrayList());
}

void TestTrendPreviews::xyCurvePreviewPaints()
{
    guibridge_force_host(0);
    auto widget = create(QStringLiteral("wp_xy_curve"), QSize(200, 100));
    const QImage image = render(widget.get());
    // init() emptied the trace, so a count of 0 shows that the painter host sent no drawing to the
    // runtime core.
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);
    const QRgb back = qRgb(255, 255, 192), red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    QCOMPARE(image.pixel(190, 50), back);
    QCOMPARE(image.pixel(100, 5), back);
    // The two red probes keep clear of the grid: (60, 20) lies between the verticals at 53 and 76
    // and above the first horizontal, (168, 83) just inside the lower right corner. The next
    // probe, at x 172, is already past the right edge at 169.
    QCOMPARE(image.pixel(60, 20), red);
    QCOMPARE(image.pixel(168, 83), red);
    QCOMPARE(image.pixel(172, 50), back);
    // Finds the grid by its black pixels. Row 25 runs above the first horizontal at 32 and column
    // 160 right of the last vertical at 145, so each scan meets only the lines that cross it. The
    // positions must equal those in the runtime trace.
    QList<int> columns, rows;
    for (int x = 31; x < 169; ++x)
        if (image.pixel(x, 25) == black)
            columns << x;
    for (int y = 16; y < 84; ++y)
        if (image.pixel(160, y) == black)
            rows << y;
    QCOMPARE(columns, QList<int>({53, 76, 99, 122, 145}));
    QCOMPARE(rows, QList<int>({32, 49, 66}));
}

void TestTrendPreviews::chartFrame_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArrayList>("labels");
    QTest::addColumn<QByteArrayList>("grid");
    QTest::addColumn<int>("timeLabels");

    // Label boxes are 25 high and are placed from the bottom up, with tops that fit 84 - k * 69 /
    // 4 - 5. For k = 3 that is 84 - 51 - 5 = 28. Cutting the fraction makes the last step, from 28
    // to 10, one pixel larger than the ones before it.
    const QByteArrayList defaultLabels{
        "gui_text(5,79,30,104,\"0\",0,#000000,1)",   "gui_text(5,62,30,87,\"25\",0,#000000,1)",
        "gui_text(5,45,30,70,\"50\",0,#000000,1)",   "gui_text(5,28,30,53,\"75\",0,#000000,1)",
        "gui_text(5,10,30,35,\"100\",0,#000000,1)"};
    const QByteArrayList verticals{"gui_line(53,15,53,84,0,1,#000000)", "gui_line(76,15,76,84,0,1,#000000)",
                                   "gui_line(99,15,99,84,0,1,#000000)", "gui_line(122,15,122,84,0,1,#000000)",
                                   "gui_line(145,15,145,84,0,1,#000000)"};
    const QByteArrayList horizontals{"gui_line(30,32,169,32,0,1,#000000)", "gui_line(30,49,169,49,0,1,#000000)",
                                     "gui_line(30,66,169,66,0,1,#000000)"};
    for (const char *library : {"wp_history_curve", "wp_realtime_curve"}) {
        QTest::addRow("%s, default", library) << library << QString() << defaultLabels << verticals + horizontals
                                              << 6;
        // hlines governs the lines spread along the horizontal axis, which are the vertical ones.
        // The time labels stand at those same positions and go with them.
        QTest::addRow("%s, no vertical lines", library)
            << library << "hlines=0" << defaultLabels << horizontals << 0;
        // Without horizontal lines the value labels between them go too. Only the two ends of the
        // range keep theirs, and the time labels stay.
        QTest::addRow("%s, no horizontal lines", library)
            << library << "vlines=0"
            << QByteArrayList{"gui_text(5,79,30,104,\"0\",0,#000000,1)", "gui_text(5,10,30,35,\"100\",0,#000000,1)"}
            << verticals << 6;
        // The bottom label shows minvalue and the top one maxvalue even when minvalue is the
        // larger, so the texts swap while the boxes stay where they were.
        QTest::addRow("%s, reversed range", library)
            << library << "minvalue=100,maxvalue=0"
            << QByteArrayList{"gui_text(5,79,30,104,\"100\",0,#000000,1)", "gui_text(5,62,30,87,\"75\",0,#000000,1)",
                              "gui_text(5,45,30,70,\"50\",0,#000000,1)", "gui_text(5,28,30,53,\"25\",0,#000000,1)",
                              "gui_text(5,10,30,35,\"0\",0,#000000,1)"}
            << verticals + horizontals << 6;
        // The time labels belong to curve 1, so with no curves they vanish, while the frame, the
        // grid and the value labels are still drawn.
        QTest::addRow("%s, no curves", library) << library << "curvenum=0" << defaultLabels
                                                << verticals + horizontals << 0;
    }
}

// The frame of the two trend charts on a 200 x 100 widget: the value
// labels, the plot area, the grid, and the time labels under curve 1.
void TestTrendPreviews::chartFrame()
{
    QFETCH(QString, library);
    QFETCH(QString, change);
    QFETCH(QByteArrayList, labels);
    QFETCH(QByteArrayList, grid);
    QFETCH(int, timeLabels);
    auto widget = create(library, QSize(200, 100));
    QVERIFY(widget);
    // An empty change yields no settings at all, because empty parts are skipped, and the widget
    // keeps its defaults.
    for (const QString &setting : change.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = setting.split(u'=');
        widget->setPropertyValue(parts.first(), parts.last().toDouble());
    }
    render(widget.get());
    const QByteArrayList drawn = trace();
    QCOMPARE(drawn.first(), QByteArray("gui_rectangle(0,0,199,99,#ffffc0,#ffffc0)"));
    // The order matters here: background first, then the value labels, then the plot area.
    // Checking by position catches a plot area drawn too early, which a plain search would miss.
    QCOMPARE(drawn.mid(1, labels.size()), labels);
    QCOMPARE(drawn.at(1 + labels.size()), QByteArray("gui_rectangle(30,15,169,84,#808080,#808080)"));
    QCOMPARE(starting(drawn, "gui_line("), grid);

    // The value labels are the first texts drawn, so dropping that many leaves the time labels.
    const QByteArrayList times = starting(drawn, "gui_text(").mid(labels.size());
    QCOMPARE(times.size(), timeLabels);
    // The times depend on when the test runs, so only their form is checked. One digit per part is
    // accepted, as in 9:5:0.
    static const QRegularExpression clock(QStringLiteral("^\\d{1,2}:\\d{1,2}:\\d{1,2}$"));
    for (int k = 0; k < times.size(); ++k) {
        const QList<int> box = numbers(times.at(k));
        // Label k starts at the grid line k, with k = 0 at the plot's left edge; k = 5 gives 30 +
        // 695 / 6 = 145. Its box hangs from the plot's bottom at 84.
        const int x = 30 + k * 139 / 6;
        QCOMPARE(box.mid(0, 4), QList<int>({x, 84, x + 100, 104}));
        QVERIFY2(clock.match(QString::fromLatin1(texts({times.at(k)}).first())).hasMatch(), times.at(k).constData());
    }
}

void TestTrendPreviews::chartSampleCurves_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArrayList>("pens");
    QTest::addColumn<int>("points");   // per curve
    // Screen y grows downwards, so lowest is the upper limit on the screen: 15 is the top of the
    // plot and 84 its bottom.
    QTest::addColumn<int>("lowest");   // the range the samples' y may take
    QTest::addColumn<int>("highest");
    const QByteArray red = "gui_set_line_style(0,#ff0000,0)";
    for (const char *library : {"wp_history_curve", "wp_realtime_curve"}) {
        QTest::addRow("%s, default", library) << library << QString() << QByteArrayList{red, red} << 50 << 15 << 84;
        // Without points the pen is still set for each curve, but nothing is drawn with it. The 0
        // to 0 range is then never compared with a sample.
        QTest::addRow("%s, no points", library) << library << "xpoints=0" << QByteArrayList{red, red} << 0 << 0 << 0;
        QTest::addRow("%s, one point", library) << library << "xpoints=1" << QByteArrayList{red, red} << 1 << 15 << 84;
        // A reversed or an empty range leaves no height to spread the samples over, and each one
        // is expected on the bottom line at 84.
        QTest::addRow("%s, reversed range", library) << library << "minvalue=100,maxvalue=0"
                                                     << QByteArrayList{red, red} << 50 << 84 << 84;
        QTest::addRow("%s, empty range", library) << library << "minvalue=40,maxvalue=40" << QByteArrayList{red, red}
                                                  << 50 << 84 << 84;
        // The first sixteen curves are red and the seventeenth is black, so the row has to go one
        // past sixteen to see the change. Two points per curve keep the trace short.
        QByteArrayList many(16, red);
        many << "gui_set_line_style(0,#000000,0)";
        QTest::addRow("%s, 17 curves", library) << library << "curvenum=17,xpoints=2" << many << 2 << 15 << 84;
    }
}

void TestTrendPreviews::chartSampleCurves()
{
    QFETCH(QString, library);
    QFETCH(QString, change);
    QFETCH(QByteArrayList, pens);
    QFETCH(int, points);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    auto widget = create(library, QSize(200, 100));
    for (const QString &setting : change.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = setting.split(u'=');
        widget->setPropertyValue(parts.first(), parts.last().toDouble());
    }
    render(widget.get());
    const QByteArrayList drawn = trace();
    QCOMPARE(starting(drawn, "gui_set_line_style"), pens);

    // Each curve: a move to its first sample, then a line to every sample,
    // spread evenly over the plot width.
    int curve = -1, k = 0;
    // Walks the trace in drawing order. k is the number of the next sample within the current
    // curve, and a new pen starts a new curve.
    for (const QByteArray &line : drawn) {
        if (line.startsWith("gui_set_line_style")) {
            ++curve;
            k = 0;
            continue;
        }
        if (line.startsWith("gui_moveto")) {
            // A move is allowed only before the first sample, so a curve that is broken off and
            // taken up again fails here.
            QCOMPARE(k, 0);
            continue;
        }
        if (!line.startsWith("gui_lineto"))
            continue;
        const QList<int> p = numbers(line);
        // With 50 points the second sample is at 30 + 139 / 49 = 32 and the last at 30 + 49 * 139
        // / 49 = 169, the right edge. A single point sits at the left edge, and its own case
        // avoids dividing by zero.
        const int x = points > 1 ? 30 + k * 139 / (points - 1) : 30;
        QCOMPARE(p.at(0), x);
        QVERIFY2(p.at(1) >= lowest && p.at(1) <= highest, line.constData());
        ++k;
        if (k == points)
            k = 0;
    }
    // The loop checks only the lines it meets, so the totals show that none is absent: the default
    // row needs 2 moves and 2 * 50 = 100 lines.
    QCOMPARE(starting(drawn, "gui_moveto").size(), points ? pens.size() : 0);
    QCOMPARE(starting(drawn, "gui_lineto").size(), points * pens.size());
}

void TestTrendPreviews::chartPreviewPaints()
{
    guibridge_force_host(0);
    for (const char *library : {"wp_history_curve", "wp_realtime_curve"}) {
        auto widget = create(QLatin1String(library), QSize(200, 100));
        const QImage image = render(widget.get());
        const QRgb back = qRgb(255, 255, 192), red = qRgb(255, 0, 0);
        QCOMPARE(image.pixel(190, 50), back);
        QCOMPARE(image.pixel(100, 5), back);
        // The shape of the sample curves is not fixed, so red pixels are counted instead of
        // probed. The plot is red-free apart from the curves, as its own fill is grey.
        int inside = 0, outside = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 200; ++x) {
                const bool red_ = image.pixel(x, y) == red;
                if (x >= 30 && x <= 169 && y >= 15 && y <= 84)
                    inside += red_;
                else
                    outside += red_;
            }
        }
        // A line from x 30 to 169 touches 140 columns, so one curve over the full width already
        // gives more than 139 red pixels. The outside count shows that no curve leaves the plot.
        QVERIFY(inside > 139);
        QCOMPARE(outside, 0);
    }
}

void TestTrendPreviews::fileListPreview()
{
    auto widget = create(QStringLiteral("wp_file_list"), QSize(200, 100));
    QVERIFY(widget);
    render(widget.get());
    QCOMPARE(trace(), QByteArrayList({"gui_rectangle(0,0,198,98,#000000,#ffffff)",
                                      "gui_rectangle(1,1,197,18,#ffffff,#f0f0dc)",
                                      "gui_text(3,3,182,15,\"File Names\",11,#000000,1)"}));

    // The same widget is now painted by the other host, and the probes repeat the trace: black
    // border, white body, header in #f0f0dc, which is (240, 240, 220).
    guibridge_force_host(0);
    const QImage image = render(widget.get());
    QCOMPARE(image.pixel(0, 50), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(50, 0), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(100, 50), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(150, 10), qRgb(240, 240, 220));
    // Looks only for some black in the area of the title, since the exact glyph pixels depend on
    // the font.
    QVERIFY(count(image.copy(3, 3, 80, 13), qRgb(0, 0, 0)) > 0);
    // The preview follows no property.
    widget->setPropertyValue(QStringLiteral("rows"), 3);
    widget->setPropertyValue(QStringLiteral("filepath"), 4);
    widget->setPropertyValue(QStringLiteral("filematch"), QStringLiteral("*.csv"));
    QCOMPARE(render(widget.get()), image);
}

// The manager column is the key for listOf(), and the property column names the widget's property
// that picks from that list.
void TestTrendPreviews::recordChoiceFollowsTheProject_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("manager");
    QTest::addColumn<QString>("group");
    QTest::newRow("xy curve") << "wp_xy_curve" << "logname" << "logs" << "Initial X_Y Trend Curve Properties";
    QTest::newRow("real-time curve") << "wp_realtime_curve" << "logname" << "logs" << "Realtime curve basic properties";
    QTest::newRow("history curve") << "wp_history_curve" << "historyname" << "history"
                                   << "History curve basic properties";
    QTest::newRow("history list") << "wp_history_list" << "historyname" << "history"
                                  << "History data listview window";
}

// The choice is held by position: the choices follow the manager's list at
// the next repaint, the index stays while it is in range.
void TestTrendPreviews::recordChoiceFollowsTheProject()
{
    QFETCH(QString, library);
    QFETCH(QString, property);
    QFETCH(QString, manager);
    QFETCH(QString, group);
    // Declared before the widget, so it is destroyed after it and the widget never outlives the
    // project it reads from.
    Project project;
    QStringList &names = listOf(project, manager);
    names = QStringList{"A", "B", "C"};
    auto widget = create(library);
    QVERIFY(widget);
    QCOMPARE(choices(widget.get(), property), names);
    QCOMPARE(intValue(widget.get(), property), 0);
    widget->setPropertyValue(property, 1);

    // The manager's list has changed, but the widget still offers the old choices until it is
    // rendered. Index 1 then stays, so the chosen record moves from "B" to "C".
    names = QStringList{"B", "C"};
    QCOMPARE(choices(widget.get(), property), QStringList({"A", "B", "C"}));
    render(widget.get());
    QCOMPARE(choices(widget.get(), property), names);
    QCOMPARE(intValue(widget.get(), property), 1);
    const QHmiProperty p = hmiProperty(widget.get(), property);
    QCOMPARE(p.group, group);
    QCOMPARE(p.type, QStringLiteral("string"));
    // The property is typed as a string, yet it is edited as a choice: its value is the index, and
    // the name appears only when it is saved or loaded.
    QCOMPARE(p.kind, int(QHmiProperty::EnumKind));
    QVERIFY(!p.supportsDynamic);

    names << "D";
    render(widget.get());
    QCOMPARE(choices(widget.get(), property), QStringList({"B", "C", "D"}));
    QCOMPARE(intValue(widget.get(), property), 1);

    // Index 1 is now past the end of the one-entry list, so the repaint sets the choice back to
    // the first record.
    names = QStringList{"B"};
    render(widget.get());
    QCOMPARE(intValue(widget.get(), property), 0);
}

void TestTrendPreviews::recordChoiceIsStoredByName_data()
{
    // Uses the same four widgets. The group column comes along but is not fetched by this test.
    recordChoiceFollowsTheProject_data();
}

void TestTrendPreviews::recordChoiceIsStoredByName()
{
    QFETCH(QString, library);
    QFETCH(QString, property);
    QFETCH(QString, manager);
    Project project;
    QStringList &names = listOf(project, manager);
    names = QStringList{"Boiler1", QStringLiteral("温度"), "C"};
    auto widget = create(library);

    bool handled = false;
    // The last argument is the stored size, which is the UTF-8 byte count of the name plus one:
    // "Boiler1" gives 7 + 1 = 8. The two Chinese characters below take three bytes each, so 6 + 1
    // = 7, and an empty name gives 1.
    QCOMPARE(saved(widget.get(), property, &handled), element(property, "string", "Boiler1", 8));
    QVERIFY(handled);
    widget->setPropertyValue(property, 1);
    QCOMPARE(saved(widget.get(), property), element(property, "string", QStringLiteral("温度"), 7));
    // Saving asks the manager anew: a record renamed since the last
    // repaint is saved under its new name.
    names[1] = QStringLiteral("Boiler2");
    QCOMPARE(saved(widget.get(), property), element(property, "string", "Boiler2", 8));
    // An index past the end is accepted when set and is saved as an empty name.
    widget->setPropertyValue(property, 7);
    QCOMPARE(saved(widget.get(), property), element(property, "string", QString(), 1));

    names = QStringList{"C", "Boiler2"};
    QVERIFY(widget->loadProperty(property, "string", "8", "Boiler2"));
    QCOMPARE(intValue(widget.get(), property), 1);
    // Names are matched with case, so "boiler2" finds no record. The load still reports success
    // and the choice falls to index 0.
    QVERIFY(widget->loadProperty(property, "string", "3", "boiler2"));
    QCOMPARE(intValue(widget.get(), property), 0);
    // Moves the choice off 0 first, so that the 0 after loading an empty name comes from the load
    // and is not left over.
    widget->setPropertyValue(property, 1);
    QVERIFY(widget->loadProperty(property, "string", "1", QString()));
    QCOMPARE(intValue(widget.get(), property), 0);
}

void TestTrendPreviews::recordChoiceWithoutProject_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("property");
    QTest::addColumn<bool>("core");
    for (bool core : {false, true}) {
        const char *tag = core ? "core without project" : "no core";
        QTest::addRow("xy curve, %s", tag) << "wp_xy_curve" << "logname" << core;
        QTest::addRow("real-time curve, %s", tag) << "wp_realtime_curve" << "logname" << core;
        QTest::addRow("history curve, %s", tag) << "wp_history_curve" << "historyname" << core;
        QTest::addRow("history list, %s", tag) << "wp_history_list" << "historyname" << core;
    }
}

void TestTrendPreviews::recordChoiceWithoutProject()
{
    QFETCH(QString, library);
    QFETCH(QString, property);
    QFETCH(bool, core);
    std::unique_ptr<Project> project;
    if (core) {
        // This project has records in both lists but is built with false, the "core without
        // project" case. The lists are filled so that the empty choices below cannot come from
        // empty managers.
        project = std::make_unique<Project>(false);
        project->logs.logs = QStringList{"L"};
        project->history.records = QStringList{"H"};
    }
    auto widget = create(library);
    render(widget.get());
    QCOMPARE(choices(widget.get(), property), QStringList());
    QCOMPARE(saved(widget.get(), property), element(property, "string", QString(), 1));
    // With no choices to search, the load still reports success and the index stays at 0.
    QVERIFY(widget->loadProperty(property, "string", "2", "L"));
    QCOMPARE(intValue(widget.get(), property), 0);
}

// Supplies main(). The class is defined in this source file, so its moc output has to be included
// below, after the class, under the name of this file.
QTEST_MAIN(TestTrendPreviews)
#include "tst_trend_previews.moc"
