// Every process symbol library, loaded as the designer loads it (the
// plug-in object and its answers, the widget and the HMI properties it
// declares) and as the runtime core loads it (module_init, the class it
// registers), and the one rule that binds the two: a preview paints what
// the runtime class draws for an instance of the same size and properties.
#include "plugintest.h"
#include "symtest.h"

#include <QLibrary>
#include <QTest>

using namespace symtest;
using namespace plugintest;

namespace {

// Drives its tests from one table whose entries describe a symbol library: its file, plug-in
// class, widget-box texts and expected properties. The data slots turn the table into rows that
// carry the library name, and each test finds its entry again through pluginOf(), so one new entry
// brings a symbol into all of these tests. The same library is looked at from both sides: as a
// plug-in that creates a design-time widget, and as a module that registers a runtime class. The
// last tests set the two pictures side by side and then go down to boxes of a few pixels.
struct Plugin {
    const char *library;
    const char *pluginClass;
    const char *name;      // widget class and runtime class
    const char *group;     // widget-box group
    const char *include;   // widget-box text
    const char *propertyGroup;
    QStringList properties;   // as ownWordProperties() gives them
};

// The order of the strings is part of the expectation, so the direction has to be inserted between
// the colours and the width instead of being appended. Of the pipes in the table, cross8 alone is
// listed without it.
QStringList pipeProperties(bool withDirection)
{
    QStringList out{"startcolor \"Start Color\" #ffffff", "endcolor \"End Color\" #000000"};
    if (withDirection)
        out << "direction \"Direction\" enum 0+96 [Top Right|Bottom Right|Top Left|Bottom Left]";
    out << "pipewidth \"Pipe Width\" 20";
    return out;
}

// The polygon colour comes last, and in the table it is expected of reactor5 but not of reactor3.
QStringList reactorProperties(bool withPolygon)
{
    QStringList out{"bodystartcolor \"Reactor Body Start Color\" #ffffff",
                    "bodyendcolor \"Reactor Body End Color\" #000000"};
    if (withPolygon)
        out << "polygoncolor \"Polygon Color\" #666666";
    return out;
}

const char *const kLights = "Indicator lights";
const char *const kLight = "Indicator light";

const QList<Plugin> &plugins()
{
    const QStringList uprightLamp{"fillcolor1 \"Color of Indicator Light\" #ff0000",
                                  "fillcolor2 \"Base Color\" #3cb371"};
    const QStringList valveProperties{"openstartcolor \"Valve Start Color\" #ffffff",
                                      "openendcolor \"Valve End Color\" #4d4dff"};
    const QStringList pumpProperties{"opencolor \"Pump Start Color\" #0000ff",
                                     "fullcolor \"General Pump Color\" #000000"};
    // Built on the first call and kept until the program ends, so pointers into it stay valid. The
    // columns can't be derived from each other: wp_light5 holds Light6Plugin and class light6 but
    // has the include text Light5, and wp_light6 holds light7. Captions and default colours are
    // compared as text, so spelling, capitals and spaces must be exactly those the widget
    // declares.
    static const QList<Plugin> list{
        {"wp_pipe3", "Pipe3Plugin", "cross3", "Pipes", "Pipe3", "Pipe", pipeProperties(true)},
        {"wp_pipe5", "Pipe5Plugin", "cross5", "Pipes", "Pipe5", "Pipe", pipeProperties(true)},
        {"wp_pipe6", "Pipe6Plugin", "cross6", "Pipes", "Pipe6", "Pipe", pipeProperties(true)},
        {"wp_pipe7", "Pipe7Plugin", "cross7", "Pipes", "Pipe7", "Pipe", pipeProperties(true)},
        {"wp_pipe8", "Pipe8Plugin", "cross8", "Pipes", "Pipe8", "Pipe", pipeProperties(false)},
        {"wp_hoist", "HoistingPlugin", "hoisting", "Others", "Windlass", "Windlass",
         {"fancolor \"Fan Color\" #c0c0c0", "backcolor \"Background Color\" #ff0000", "e_color \"Frame Color\" #000000",
          "direction \"Direction\" 0"}},
        {"wp_reactor3", "reactor3Plugin", "reactor3", "Reactor", "Reactor3", "Reactor", reactorProperties(false)},
        {"wp_reactor5", "reactor5Plugin", "reactor5", "Reactor", "Reactor5", "Reactor", reactorProperties(true)},
        {"wp_motor1", "motor1Plugin", "motor1", "Motor", "Motor1", "Motor", {"color \"Motor Indicator Color\" #00ff00"}},
        {"wp_motor2", "motor2Plugin", "motor2", "Motor", "Motor2", "Motor", {"color \"Motor Indicator Color\" #00ff00"}},
        {"wp_conveyor1", "transports1Plugin", "transport1", "Others", "Transport", "Transport",
         {"backcolor \"Wheel Color\" #ffffff", "transportcolor \"Transmitter Colorr\" #000000"}},
        {"wp_light1", "Light1Plugin", "light1", kLights, "Light1", kLight, uprightLamp},
        {"wp_light2", "Light2Plugin", "light2", kLights, "Light2", kLight, uprightLamp},
        {"wp_light3", "Light3Plugin", "light3", kLights, "Light3", kLight,
         {"fillcolor1 \"Color of Indicator Light\" #ff0000", "fillcolor2 \"Base Start Color\" #000000",
          "fillcolor4 \"Base End Color\" #ffffff", "fillcolor3 \"Color of polygon\" #3cb371"}},
        {"wp_light4", "Light4Plugin", "light4", kLights, "Light4", kLight,
         {"fillcolor1 \"Color of Indicator Light\" #ff0000", "fillcolor2 \"Base Start Color\" #c0ffff",
          "fillcolor3 \"Base End Color\" #3cb371"}},
        {"wp_light5", "Light6Plugin", "light6", kLights, "Light5", kLight,
         {"fillcolor1 \"Start Color of Indicator Light\" #ffffe0", "fillcolor2 \"Base Color\" #ffad5b",
          "fillcolor3 \"End Color of Indicator Light\" #ff0000"}},
        {"wp_light6", "Light7Plugin", "light7", kLights, "Light6", kLight,
         {"fillcolor1 \"Color of Indicator Light\" #ff0000", "fillcolor2 \"Base Color\" #969696"}},
        {"wp_valve2", "Valve2Plugin", "valve2", "Valve", "Valve2", "Valve", valveProperties},
        {"wp_valve3", "Valve3Plugin", "valve3", "Valve", "Valve3", "Valve", valveProperties},
        {"wp_valve4", "Valve4Plugin", "valve4", "Valve", "Valve4", "Valve", valveProperties},
        {"wp_pump1", "Pump1Plugin", "pump1", "Pumps", "Pump1", "Pump", pumpProperties},
        {"wp_pump2", "Pump2Plugin", "pump2", "Pumps", "Pump2", "Pump", pumpProperties},
        {"wp_pump3", "Pump3Plugin", "pump3", "Pumps", "Pump3", "Pump", pumpProperties},
        {"wp_pump4", "Pump4Plugin", "pump4", "Pumps", "Pump4", "Pump", pumpProperties},
    };
    return list;
}

// The tests dereference the result without a check. That holds as long as the name comes from a
// row made out of this same table; a library name typed by hand would need a test for null first.
const Plugin *pluginOf(const QString &library)
{
    return entryOf(plugins(), library);
}

void addLibraryRows()
{
    // The qualification is needed: inside this namespace the plain name finds the function being
    // defined, which takes no argument, and the call would not compile.
    plugintest::addLibraryRows(plugins());
}

} // namespace

class TestSymbolPlugins : public SymbolTestCase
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
    void tinyPreviewsPaint_data() { addLibraryRows(); }
    void tinyPreviewsPaint();
};

void TestSymbolPlugins::pluginAnswers()
{
    QFETCH(QString, library);
    const Plugin &p = *pluginOf(library);
    QWidget parent;
    // Five of the entry's fields are checked here; the property group and the property list are
    // left to ownPropertiesInOrder().
    checkedSymbolPlugin({p.library, p.pluginClass, p.name, p.group, p.include}, &parent);
}

void TestSymbolPlugins::ownPropertiesInOrder()
{
    QFETCH(QString, library);
    const Plugin &p = *pluginOf(library);
    auto widget = create(library);
    QVERIFY(widget);
    // Whole lists are compared, so a property that is missing, added or moved fails the row, as
    // does a changed caption or default.
    QCOMPARE(ownWordProperties(widget.get(), p.propertyGroup, QStringLiteral("no-dyn")), p.properties);
}

void TestSymbolPlugins::propertiesKeepTheOrdinaryFileForm()
{
    QFETCH(QString, library);
    auto widget = create(library);
    QVERIFY(widget);
    checkFileHooks(widget.get(), {}, QStringLiteral("1"));
}

void TestSymbolPlugins::moduleInitRegistersTheRuntimeClass()
{
    QFETCH(QString, library);
    const Plugin &p = *pluginOf(library);
    // Starts from an empty class table, so a class left by an earlier row can't stand in for one
    // this library failed to register.
    zq_class_clear();
    // Drawn only; the hoist alone follows its variable.
    PLUGINTEST_CHECK(checkRuntimeClasses(library, {QString::fromLatin1(p.name)},
                                         QByteArray(p.name) == "hoisting" ? QStringLiteral("draw changed")
                                                                          : QStringLiteral("draw")));
    // Nothing may stay registered once the check is over, or the next library would start with a
    // foreign class.
    QCOMPARE(zq_class_count(), 0);
}

void TestSymbolPlugins::previewPaintsWhatTheRuntimeDraws_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QSize>("size");
    for (const Plugin &p : plugins()) {
        // Four sizes for each library: wide, tall, large, and one of a few pixels where many
        // fractions of the box fall together. Size and library both go into the row's name, such
        // as "wp_pipe3 123x87", which keeps the names distinct.
        for (const QSize size : {QSize(123, 87), QSize(64, 201), QSize(301, 351), QSize(8, 5)})
            QTest::addRow("%s %dx%d", p.library, size.width(), size.height())
                << QString::fromLatin1(p.library) << size;
    }
}

void TestSymbolPlugins::previewPaintsWhatTheRuntimeDraws()
{
    QFETCH(QString, library);
    QFETCH(QSize, size);
    const Plugin &p = *pluginOf(library);
    // The callback does nothing, so the test changes no property before the two pictures are
    // compared.
    checkPreviewMatchesRuntime(p.library, p.name, size, [](QHmiWidget *, const QStringList &) {});
}

void TestSymbolPlugins::degenerateBoxesAndValuesAreDrawn()
{
    QFETCH(QString, library);
    const Plugin &p = *pluginOf(library);
    checkDegenerateDraws(p.library, p.name);
}

void TestSymbolPlugins::tinyPreviewsPaint()
{
    QFETCH(QString, library);
    // Value 0 selects painting by the preview itself; the check of the draw trace at the end
    // relies on it.
    guibridge_force_host(0);
    // Includes a single pixel and a one-pixel column, where the right or bottom corner coincides
    // with the origin and the extent is zero.
    for (const QSize size : {QSize(1, 1), QSize(2, 3), QSize(4, 4), QSize(8, 8), QSize(1, 40)}) {
        auto widget = create(library, size);
        QVERIFY(widget);
        const QImage image = render(widget.get());
        QCOMPARE(image.size(), size);
    }
    // The previews must have painted by themselves: a single call forwarded to the runtime core
    // would leave a line in this trace.
    QCOMPARE(zq_trace_count(ZQ_TRACE_DRAW), 0);
}

QTEST_MAIN(TestSymbolPlugins)
#include "tst_symbol_plugins.moc"
