// The process symbols on the switch frame, loaded as the designer loads
// them (the plug-in object and its answers, the widget and the HMI
// properties it declares) and as the runtime core loads them (module_init
// and the class it registers), and the rule that binds the two faces: a
// preview paints what the runtime class draws for an instance of the same
// size and properties.
#include "domhmiproperty.h"
#include "plugintest.h"
#include "symtest.h"

#include <QLibrary>
#include <QTest>

using namespace symtest;
using namespace plugintest;

namespace {

// One row for each plug-in library, holding what both faces of it must answer. The library name is
// the key: test rows carry only that string and pluginOf() finds the rest, so a new symbol gets
// most of its tests from a new row in plugins(). The name is a separate field because it need not
// resemble the library, as with wp_pipe1, whose class is cross.
struct Plugin {
    const char *library;
    const char *pluginClass;
    const char *name;     // widget class and runtime class
    const char *group;    // widget-box group
    const char *include;  // widget-box text
    const char *propertyGroup;
    // Decides the callbacks expected of the runtime class: "draw changed" when true, "draw" alone
    // when false.
    bool animated;        // has a changed callback
    QStringList properties;  // as ownWordProperties() gives them
};

QStringList pipeProperties()
{
    // Each entry reads as name, quoted label, then the default. In "enum 0+96" the 0 is the index
    // chosen by default and the 96 is added to an index when it is stored, so Bottom Right, index
    // 1, is stored as 97.
    return {"startcolor \"Start Color\" #ffffff", "endcolor \"End Color\" #000000",
            "direction \"Direction\" enum 0+96 [Top Right|Bottom Right|Top Left|Bottom Left]",
            "pipewidth \"Pipe Width\" 20"};
}

// The two flow pipes differ only in the names of their directions, so these are passed in. For
// wp_flow_pipe1 the entry ends in [FLOW_LEFT|FLOW_RIGHT]. The state defaults to index 1,
// LINE_FLOW, with nothing added.
QStringList flowProperties(const char *direction0, const char *direction1)
{
    return {"startcolor \"Start Color\" #ffffff",
            "endcolor \"End Color\" #000000",
            "objectcolor \"Color of Filling Object\" #ff0000",
            "pipewidth \"Length of Filling Object\" 20",
            "speed \"Moving speed\" 3",
            QStringLiteral("flowdirection \"Moving Direction\" enum 0+0 [%1|%2]").arg(QLatin1String(direction0),
                                                                                    QLatin1String(direction1)),
            "flowstate \"Moving Status\" enum 1+0 [LINE_FIX|LINE_FLOW]"};
}

QStringList legReactorProperties()
{
    return {"bodystartcolor \"Reactor Body Start Color\" #ffffff", "bodyendcolor \"Reactor Body End Color\" #000000",
            "legstartcolor \"Reactor Leg Start Color\" #ffffff",   "legendcolor \"Reactor Leg End Color\" #000000",
            "feetstartcolor \"Reactor Foot Start Color\" #ffffff", "feetendcolor \"Reactor Foot End Color\" #000000"};
}

const QList<Plugin> &plugins()
{
    // Built once, on the first call, and kept until the program ends, so the references the tests
    // take to its rows stay valid.
    static const QList<Plugin> list{
        {"wp_car", "CarPlugin", "usrcar1", "Others", "Car", "Car", true,
         {"fancolor \"Fan Color\" #c0c0c0", "backcolor \"Background Color\" #40e0d0", "lightcolor \"Light Color\" #00ff00",
          "beltscolor \"Belts Color\" #00008b", "bearingcolor \"Bearing Color\" #005151",
          "sendhoppercolor \"Send Hopper Color\" #afeeee", "e_color \"Frame color\" #000000", "direction \"Direction\" 0"}},
        {"wp_flow_pipe1", "lineflowpipe1Plugin", "lineflowpipe1", "Lineflowpipe", "Lineflowpipe1",
         "Line Pipe Moving Control", true, flowProperties("FLOW_LEFT", "FLOW_RIGHT")},
        {"wp_flow_pipe2", "lineflowpipe2Plugin", "lineflowpipe2", "Lineflowpipe", "Lineflowpipe2",
         "Line Pipe Moving Control", true, flowProperties("FLOW_TOP", "FLOW_BOTTOM")},
        {"wp_reactor1", "reactor1Plugin", "reactor1", "Reactor", "Reactor1", "Reactor", false, legReactorProperties()},
        {"wp_reactor2", "reactor2Plugin", "reactor2", "Reactor", "Reactor2", "Reactor", false, legReactorProperties()},
        {"wp_reactor4", "reactor4Plugin", "reactor4", "Reactor", "Reactor4", "Reactor", false,
         {"bodystartcolor \"Reactor Body Start Color\" #ffffff", "bodyendcolor \"Reactor Body End Color\" #000000",
          "innercirclecolor \"Reactor Inner Circle Color\" #282828",
          "outcirclecolor \"Reactor Outer Circle Color\" #666666"}},
        {"wp_pipe1", "Pipe1Plugin", "cross", "Pipes", "Pipe1", "Pipe", false, pipeProperties()},
        {"wp_pipe2", "Pipe2Plugin", "cross2", "Pipes", "Pipe2", "Pipe", false, pipeProperties()},
        {"wp_pipe4", "Pipe4Plugin", "cross4", "Pipes", "Pipe4", "Pipe", false, pipeProperties()},
        {"wp_valve1", "Valve1Plugin", "valve1", "Valve", "Valve1", "Valve", false,
         {"openstartcolor \"Valve Start Color\" #ffffff", "openendcolor \"Valve End Color\" #4d4dff",
          "direction \"Valve Direction\" enum 0+0 [VALVE_DIR_TOP|VALVE_DIR_BOTTOM|VALVE_DIR_LEFT|VALVE_DIR_RIGHT]"}},
        {"wp_guides", "GuidesPlugin", "guides", "Others", "Guides", "Guides", false,
         {"guidescolor \"Lower Beam Color\" #ffd700", "upcolor \"Upper Beam Color\" #ffd700",
          "s_color \"Start Color\" #ffffff", "e_color \"End Color\" #000000", "line_width \"Beam Width\" 3",
          "count \"Count\" 10"}},
    };
    return list;
}

// The tests dereference the result unchecked, so the library must be one in plugins(). Rows made
// by addLibraryRows() meet this by construction; a test that spells library names by hand has to
// match the table.
const Plugin *pluginOf(const QString &library)
{
    return entryOf(plugins(), library);
}

void addLibraryRows()
{
    // The qualification is needed: this function hides the one of the same name in plugintest, and
    // an unqualified call would find only the version without parameters.
    plugintest::addLibraryRows(plugins());
}

} // namespace

// Qt Test runs each _data slot before the slot it is named after, then calls that slot once for
// each row. The slots that share addLibraryRows() therefore run once for each plug-in and fetch
// only the library name.
class TestProcSymPlugins : public SymbolTestCase
{
    Q_OBJECT

private slots:
    void pluginAnswers_data() { addLibraryRows(); }
    void pluginAnswers();
    void ownPropertiesInOrder_data() { addLibraryRows(); }
    void ownPropertiesInOrder();
    void propertiesKeepTheOrdinaryFileForm_data() { addLibraryRows(); }
    void propertiesKeepTheOrdinaryFileForm();
    void moduleInitRegistersTheRuntimeClass_data() { addLibraryRows(); }
    void moduleInitRegistersTheRuntimeClass();
    void previewPaintsWhatTheRuntimeDraws_data();
    void previewPaintsWhatTheRuntimeDraws();
    void degenerateBoxesAndValuesAreDrawn_data() { addLibraryRows(); }
    void degenerateBoxesAndValuesAreDrawn();
    void previewsPaintPixels_data() { addLibraryRows(); }
    void previewsPaintPixels();
    void previewPixelsAtTheirPlaces_data();
    void previewPixelsAtTheirPlaces();
    void elbowDirectionsAreStoredAsThePanelDrawsThem_data();
    void elbowDirectionsAreStoredAsThePanelDrawsThem();
};

void TestProcSymPlugins::pluginAnswers()
{
    QFETCH(QString, library);
    const Plugin &p = *pluginOf(library);
    QWidget parent;
    QWidget *widget;
    PLUGINTEST_CHECK(widget = checkedSymbolPlugin({p.library, p.pluginClass, p.name, p.group, p.include}, &parent));
    // superClass() gives the nearest base with a meta-object, so the widget must derive from
    // QHmiWidget with no other Q_OBJECT class between them.
    QCOMPARE(widget->metaObject()->superClass(), &QHmiWidget::staticMetaObject);
    // The drawing routine and the registrar stay inside the library.
    QLibrary lib(modulePath(library));
    // For wp_car the name looked up is gui_usrcar1: it is built from the class name, not from the
    // library name.
    QVERIFY(!lib.resolve((QByteArray("gui_") + p.name).constData()));
}

void TestProcSymPlugins::ownPropertiesInOrder()
{
    QFETCH(QString, library);
    const Plugin &p = *pluginOf(library);
    auto widget = create(library);
    QVERIFY(widget);
    // The lists are compared whole, so a missing, extra or reordered property fails just as a
    // changed label or default does.
    QCOMPARE(ownWordProperties(widget.get(), p.propertyGroup, QStringLiteral("not-compiled")), p.properties);
}

void TestProcSymPlugins::elbowDirectionsAreStoredAsThePanelDrawsThem_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<int>("index");   // the entry chosen; -1: a fresh widget
    // Five rows for each elbow library, tagged for example "wp_pipe1 -1" to "wp_pipe1 3".
    for (const char *library : {"wp_pipe1", "wp_pipe2", "wp_pipe4"})
        for (int index = -1; index < 4; ++index)
            QTest::newRow((QByteArray(library) + ' ' + QByteArray::number(index)).constData())
                << QString::fromLatin1(library) << index;
}

void TestProcSymPlugins::elbowDirectionsAreStoredAsThePanelDrawsThem()
{
    // The property editor sets a choice's index; the screen file holds the
    // corner's number 96 to 99, the only numbers the panel draws an elbow
    // for, and the preview draws what the panel draws from that number.
    QFETCH(QString, library);
    QFETCH(int, index);
    const Plugin &p = *pluginOf(library);
    auto widget = create(library);
    QVERIFY(widget);
    // At -1 the property is left untouched, so that row checks the default the widget itself
    // declares.
    if (index >= 0)
        widget->setPropertyValue(QStringLiteral("direction"), index);
    const DomHmiProperty stored(hmiProperty(widget.get(), QStringLiteral("direction")));
    // Index 3 must be stored as 99. The rows for -1 and 0 both expect 96, as the first corner is
    // also the default.
    QCOMPARE(stored.value(), QString::number(96 + qMax(index, 0)));
    // The check is given the library and not the widget above, so the direction has to be set
    // again on the widget it hands to the callback.
    checkPreviewMatchesRuntime(p.library, p.name, QSize(100, 60), [index](QHmiWidget *w, const QStringList &) {
        if (index >= 0)
            w->setPropertyValue(QStringLiteral("direction"), index);
    });
}

void TestProcSymPlugins::propertiesKeepTheOrdinaryFileForm()
{
    QFETCH(QString, library);
    auto widget = create(library);
    QVERIFY(widget);
    checkFileHooks(widget.get(), {}, QStringLiteral("1"));
}

void TestProcSymPlugins::moduleInitRegistersTheRuntimeClass()
{
    QFETCH(QString, library);
    const Plugin &p = *pluginOf(library);
    // Starts from an empty class table, so that a class left by an earlier row cannot affect the
    // count of zero expected at the end.
    zq_class_clear();
    PLUGINTEST_CHECK(checkRuntimeClasses(library, {QString::fromLatin1(p.name)},
                                         p.animated ? QStringLiteral("draw changed") : QStringLiteral("draw")));
    // Loaded here for the draws below, which need the class registered: both drawn() calls and the
    // instance must come before the unload.
    void *module = zq_module_load(QFile::encodeName(modulePath(library)), nullptr);
    QVERIFY2(module, zq_module_error());

    // A click reaches no callback and changes nothing: the instance keeps
    // its private word and draws as before.
    const QByteArrayList before = drawn(p.name, {0, 0, 99, 59}, {});
    // Takes the same box as the drawn() calls. It is never created or drawn here, so the click is
    // the only thing that could set its private word.
    hmi_widget_t *w = zq_widget_new(p.name, "w", nullptr, 0, 0, 99, 59);
    QVERIFY(w);
    zq_widget_event(w, "click", 10, 10);
    QCOMPARE(w->priv, nullptr);
    // The instance goes before the module that registered its class is unloaded.
    zq_widget_free(w);
    QCOMPARE(drawn(p.name, {0, 0, 99, 59}, {}), before);
    zq_module_unload(module);
    // Unloading must also take the class out of the table, not only release the library.
    QCOMPARE(zq_class_count(), 0);
}

void TestProcSymPlugins::previewPaintsWhatTheRuntimeDraws_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QSize>("size");
    for (const Plugin &p : plugins()) {
        // Wide, tall, large and very small boxes, with odd and even sides, so that rounding in
        // either face shows as a difference. A row is tagged for example "wp_car 123x87".
        for (const QSize size : {QSize(123, 87), QSize(64, 201), QSize(301, 451), QSize(8, 5)})
            QTest::addRow("%s %dx%d", p.library, size.width(), size.height())
                << QString::fromLatin1(p.library) << size;
    }
}

void TestProcSymPlugins::previewPaintsWhatTheRuntimeDraws()
{
    QFETCH(QString, library);
    QFETCH(QSize, size);
    const Plugin &p = *pluginOf(library);
    // A flow pipe at speed 0 takes no step, so its first runtime draw shows
    // the preview's home position.
    checkPreviewMatchesRuntime(p.library, p.name, size, [](QHmiWidget *widget, const QStringList &own) {
        // contains() matches whole strings, so the list holds bare property names, unlike the
        // entries in plugins(). Symbols without a speed keep their defaults; a flow pipe would
        // otherwise run at its default of 3.
        if (own.contains(QLatin1String("speed")))
            widget->setPropertyValue(QStringLiteral("speed"), 0u);
    });
}

void TestProcSymPlugins::degenerateBoxesAndValuesAreDrawn()
{
    QFETCH(QString, library);
    const Plugin &p = *pluginOf(library);
    checkDegenerateDraws(p.library, p.name);
}

void TestProcSymPlugins::previewsPaintPixels()
{
    // In the designer the preview paints with the widget's painter, the
    // runtime core sees nothing; tiny widgets paint without fault.
    QFETCH(QString, library);
    guibridge_force_host(0);
    auto widget = create(library, QSize(120, 90));
    QVERIFY(widget);
    const QImage image = render(widget.get());
    // At least one pixel must differ from the background colour; which one is left to
    // previewPixelsAtTheirPlaces().
    QVERIFY(count(image, qRgb(255, 0, 255)) < image.width() * image.height());
    // Only the image size is checked for these, since a box this small need not show anything in
    // particular.
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(4, 4), QSize(1, 40)}) {
        auto tiny = create(library, size);
        QVERIFY(tiny);
        QCOMPARE(render(tiny.get()).size(), size);
    }
    // Read after the last render, so it covers the tiny widgets as well as the first one.
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);
}

using Pixels = QList<QPair<QPoint, QRgb>>;

void TestProcSymPlugins::previewPixelsAtTheirPlaces_data()
{
    // Points the layouts fix, painted with the designer's painter from the
    // default properties; the background colour marks a place nothing
    // paints.
    QTest::addColumn<QString>("library");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Pixels>("pixels");
    const QRgb none = qRgb(255, 0, 255), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    // The blue is the default end colour, #4d4dff. At height 10 it is found at x 7, while x 3 is
    // already outside the symbol.
    QTest::newRow("valve1, actuator on top") << QStringLiteral("wp_valve1") << QSize(101, 101)
        << Pixels{{{49, 10}, white}, {{7, 10}, qRgb(77, 77, 255)}, {{3, 10}, none}, {{49, 50}, white},
                  {{20, 38}, none}};
    // With the default pipe width of 20 the upper arm takes rows 0 to 20: white along its middle
    // at 10, black at both edges, nothing at 40. The other arm runs down the right side, white at
    // x 89 and black at x 99.
    QTest::newRow("elbow, bend top right") << QStringLiteral("wp_pipe1") << QSize(100, 60)
        << Pixels{{{5, 10}, white}, {{5, 0}, black}, {{5, 20}, black}, {{5, 40}, none}, {{89, 40}, white},
                  {{99, 40}, black}, {{60, 40}, none}};
    // The red points lie 40 apart, twice the default block length of 20, and the bare pipe shows
    // between them at x 30.
    QTest::newRow("flow pipe, blocks at home") << QStringLiteral("wp_flow_pipe1") << QSize(100, 20)
        << Pixels{{{10, 10}, qRgb(255, 0, 0)}, {{50, 7}, qRgb(255, 0, 0)}, {{30, 10}, white}, {{30, 0}, black},
                  {{90, 14}, qRgb(255, 0, 0)}};
    // The colours do not lie as their names suggest: innercirclecolor (#282828, 40) is expected at
    // y 11, farther from the centre than outcirclecolor (#666666, 102) at y 22.
    QTest::newRow("reactor4, rings") << QStringLiteral("wp_reactor4") << QSize(101, 101)
        << Pixels{{{50, 22}, qRgb(102, 102, 102)}, {{50, 11}, qRgb(40, 40, 40)}, {{50, 40}, white},
                  {{2, 98}, none}};
    // The arms cross at (20, 20). With a width of 20 an arm's edge falls at 20 + 10 = 30, hence
    // black at (30, 2), and the corners between the arms stay empty.
    QTest::newRow("cross2, crossing") << QStringLiteral("wp_pipe2") << QSize(41, 41)
        << Pixels{{{20, 2}, white}, {{2, 20}, white}, {{30, 2}, black}, {{5, 5}, none}, {{35, 35}, none}};
}

void TestProcSymPlugins::previewPixelsAtTheirPlaces()
{
    QFETCH(QString, library);
    QFETCH(QSize, size);
    // The alias is needed here: written out, the type has a comma that would split the macro's
    // arguments.
    QFETCH(Pixels, pixels);
    guibridge_force_host(0);
    auto widget = create(library, size);
    QVERIFY(widget);
    const QImage image = render(widget.get());
    // Colours must match exactly, with no tolerance. A failure names the place and the colour
    // found there, for example "(3, 10): #ffffff".
    for (const auto &p : pixels)
        QVERIFY2(image.pixel(p.first) == p.second,
                 qPrintable(QStringLiteral("(%1, %2): %3").arg(p.first.x()).arg(p.first.y())
                                .arg(QColor(image.pixel(p.first)).name())));
}

// Supplies the main() that sets up the application object, which must exist before a test
// constructs a widget. The moc file is included after it because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_MAIN(TestProcSymPlugins)
#include "tst_procsym_plugins.moc"
