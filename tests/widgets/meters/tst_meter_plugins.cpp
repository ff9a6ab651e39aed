// Every widget library of the meter, clock and input family, loaded as the
// designer loads it (the plug-in object, the widget and the HMI properties
// it declares, the screen-file hooks) and as the runtime core loads it
// (module_init and the classes it registers).
#include "metertest.h"

#include <QLibrary>
#include <QTest>

using namespace metertest;

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name, whose body then runs once for each row. Where a
// body calls currentDataTag(), the tag of the row is the name of the library to load, so renaming
// a tag there changes what is tested, not just the label in the log.
class TestMeterPlugins : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by its name before each test function and again before each of its data
    // rows, so every library starts from a freshly reset runtime core.
    void init();
    void pluginAnswers_data();
    void pluginAnswers();
    void pluginInstanceIsOneObject();
    void ownPropertiesInOrder_data();
    void ownPropertiesInOrder();
    void screenFileHooks_data();
    void screenFileHooks();
    void fontSizeIsStoredInPoints_data();
    void fontSizeIsStoredInPoints();
    void moduleInitRegistersRuntimeClasses_data();
    void moduleInitRegistersRuntimeClasses();
};

void TestMeterPlugins::init()
{
    zq_reset();
}

// One row per library, tagged with the library's name. The values of a row are streamed in the
// order of the addColumn calls, so a new column needs a value at the same place in every row. An
// empty icon means that the plug-in is expected to give a null icon, as for wp_scale_meter and
// wp_bar_graph.
void TestMeterPlugins::pluginAnswers_data()
{
    QTest::addColumn<QString>("pluginClass");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("icon");
    QTest::newRow("wp_circle_meter") << "CirclePlugin" << "circleMeter" << "Meter" << "CircleMeter"
                                     << ":/circle/circle.png";
    QTest::newRow("wp_scale_meter") << "ScalePlugin" << "scale" << "Meter" << "ScaleMete" << "";
    QTest::newRow("wp_digit_led") << "DigitledPlugin" << "digitled" << "Digitron" << "Digitron" << ":/digit/digitled";
    QTest::newRow("wp_clock1") << "Clock1Plugin" << "clock1" << "Clocks" << "Clock1" << ":/clock/xclock.png";
    QTest::newRow("wp_clock2") << "Clock2Plugin" << "clock2" << "Clocks" << "Clock2" << ":/clock2/clock2.png";
    QTest::newRow("wp_bar_graph") << "BargraphPlugin" << "BarGraph" << "Others" << "Bar chart" << "";
    QTest::newRow("wp_number_input") << "NuminputPlugin" << "numinput" << "Basic Widgets" << "Number input"
                                     << ":/numberinput/numbers";
    QTest::newRow("wp_text_input") << "TextinputPlugin" << "textinput" << "Basic Widgets" << "Text input"
                                   << ":/textinput/inputtext";
    QTest::newRow("wp_number_keyboard") << "NumkeyboardPlugin" << "numkeyboard" << "Keyboard" << "Numkeyboard"
                                        << ":/num/numberkey";
    QTest::newRow("wp_text_keyboard") << "TextkeyboardPlugin" << "textkeyboard" << "Keyboard" << "Textkeyboard"
                                      << ":/textkey/keyboard";
}

// Compares what the plug-in object says of itself with the row, then has it initialized and asked
// for a widget, and ends with the library's exports. The icon is checked here and not by
// checkedPlugin, which gets only the first five values.
void TestMeterPlugins::pluginAnswers()
{
    QFETCH(QString, pluginClass);
    QFETCH(QString, name);
    QFETCH(QString, group);
    QFETCH(QString, include);
    QFETCH(QString, icon);
    // The library is not a column: it is read back from the tag of the current row.
    const QString library = QString::fromLatin1(QTest::currentDataTag());

    QDesignerCustomWidgetInterface *iface;
    // The pointer gets its value inside the macro's argument, so nothing above this line may use
    // iface.
    PLUGINTEST_CHECK(iface = checkedPlugin({library, pluginClass, name, group, include}));
    if (icon.isEmpty()) {
        // QIcon counts as null only when it has neither a pixmap nor a file name, so a plug-in
        // that names a picture which does not exist would fail here too.
        QVERIFY(iface->icon().isNull());
    } else {
        // The icon comes from the library's own resources.
        QVERIFY2(QFile::exists(icon), qPrintable(icon));
        // An icon made from a missing file is still not null, so the picture itself has to be
        // asked for. QIcon::pixmap never enlarges a picture and keeps its proportions: one of 16
        // by 16 would come back as 16 by 16 and fail, and so would one that is not square.
        QCOMPARE(iface->icon().pixmap(32, 32).size(), QSize(32, 32));
    }
    PLUGINTEST_CHECK(checkInitialize(iface));

    // Stands on the stack and is declared before the widget is made: a QWidget deletes the
    // children it still has when it goes out of scope, so a widget created under it needs no
    // delete.
    QWidget parent;
    PLUGINTEST_CHECK(checkedWidget(iface, &parent));

    // The runtime core's exports, and the verification text of the first
    // plug-in generation.
    checkLibraryExports(library);
}

// Calls the entry point that Qt's plug-in loader uses twice in each library and compares the two
// pointers. A library that built a new object on each call would fail. The libraries are walked in
// a plain loop without data rows, so the first failure ends the test and leaves the later ones
// unchecked.
void TestMeterPlugins::pluginInstanceIsOneObject()
{
    for (const QString &library : meterLibraries()) {
        QLibrary lib(modulePath(library));
        // resolve() loads the library if need be and returns null both when the file cannot be
        // loaded and when the symbol is missing. The pointer must therefore be checked before it
        // is called; the check prints the library's name, which the comparison after it does not.
        auto instance = reinterpret_cast<QObject *(*)()>(lib.resolve("qt_plugin_instance"));
        QVERIFY2(instance, qPrintable(library));
        QCOMPARE(instance(), instance());
    }
}

// Each expected string describes one property: its name, the title in quotes, the type, the
// default and further marks such as dyn. The lists are compared as text and in order, so a changed
// title, default, spelling or position fails. In an enum the number before the plus is the choice
// a new widget starts with: "transparent" has 1+0 over [opaque|transparent], and a new field is
// transparent.
void TestMeterPlugins::ownPropertiesInOrder_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");

    // The choices shared by all the font size properties. Their positions count from 0, so 16
    // points is choice 3 and 24 points is choice 4, the numbers that fontSizeIsStoredInPoints_data
    // relies on.
    const QString sizes = QStringLiteral("[Default|8|12|16|24|48]");
    QTest::newRow("wp_circle_meter")
        << "Meter"
        << QStringList{
               "backcolorstyle \"BackGround Style\" ulong enum 0+0 [TRANSPARECE|UNTRANSPARECE] dyn",
               "drawstyle \"Draw Style\" ulong enum 0+0 [FASTDRAW|SLOWDRAW] dyn",
               "mainscalenum \"Number of Primary Scales\" ulong u11 dyn",
               "subscalenum \"Number of Secondary Scales\" ulong u1 dyn",
               "innerbackcolor \"Inner Background Color\" ulong #ffffff dyn",
               "backcolor \"Outer Background Color\" ulong #c0c0c0 dyn",
               "scalecolor \"Scale Color\" ulong #000000 dyn",
               "textcolor \"Text Color\" ulong #000000 dyn",
               "arccolor \"Arc Color\" ulong #ff0000 dyn",
               "pointcolor \"Hand Color\" ulong #ff0000 dyn",
               "normalcolor \"Color of Normal Interval\" ulong #00ff80 dyn",
               "abnormalcolor \"Color of Abnormal Interval\" ulong #ff0000 dyn",
               "alarmcolor \"Color of Warning Interval\" ulong #ffff00 dyn",
               "arcwidth \"Arc Width\" ulong u15 dyn",
               "startAngle \"Start Angle\" ulong u300 dyn",
               "endAngle \"End Angle\" ulong u240 dyn",
               "minvalue \"Minimum Value\" float f0 dyn",
               "maxvalue \"Maximum Value\" float f100 dyn",
               "scaledec \"Number of Scale Decimal\" ulong u0 dyn",
               "value \"Data Value\" float f0 dyn",
               "abnormalStart1 \"Abnormal Interval Range Start 1\" float f0 dyn",
               "abnormalEnd1 \"Abnormal Interval Range End 1\" float f20 dyn",
               "alarmStart1 \"Warning Interval Range Start 1\" float f20 dyn",
               "alarmEnd1 \"Warning Interval Range End 1\" float f40 dyn",
               "normalStart \"Normal Interval Range Start\" float f40 dyn",
               "normalEnd \"Normal Interval Range End\" float f60 dyn",
               "alarmStart2 \"Warning Interval Range Start 2\" float f60 dyn",
               "alarmEnd2 \"Warning Interval Range End 2\" float f80 dyn",
               "abnormalStart2 \"Abnormal Interval Range Start 2\" float f80 dyn",
               "abnormalEnd2 \"Abnormal Interval Range End 2\" float f100 dyn",
           };
    QTest::newRow("wp_scale_meter")
        << "Meter"
        << QStringList{
               "backcolorstyle \"BackGround Style\" ulong enum 1+0 [TRANSPARECE|UNTRANSPARECE] dyn",
               "scalestyle \"Scale Style\" ulong enum 0+0 [SCALE|NONSCALE] dyn",
               "direction \"Data Bar Direction\" ulong enum 0+0 [Vertical|Horizontally] dyn",
               "scalepos \"Scale Location\" ulong enum 0+0 [Left/Top|Right/Bottom] dyn",
               "mainscalenum \"Number of Primary Scales\" ulong u5 dyn",
               "subscalenum \"Number of Secondary Scales\" ulong u3 dyn",
               "backcolor \"Background Color\" ulong #c0c0c0 dyn",
               "scalecolor \"Scale Color\" ulong #000000 dyn",
               "textcolor \"Text Color\" ulong #000000 dyn",
               "barbackcolor \"Background Color of Data Bar\" ulong #000000 dyn",
               "barforecolor \"Filling Color of Data Bar\" ulong #ff0000 dyn",
               "barwidth \"Width of Data Bar\" ulong u10 dyn",
               "minvalue \"Minimum Value\" float f0 dyn",
               "maxvalue \"Maximum Value\" float f100 dyn",
               "value \"Data Value\" float f50 dyn",
           };
    // The group here is the one the widget's own properties stand under, not the plug-in's group
    // in pluginAnswers_data. The two can differ: "digitron" here and "Digitron" there, or
    // "BarGraph" here and "Others" there for wp_bar_graph.
    QTest::newRow("wp_digit_led") << "digitron"
                                  << QStringList{
                                         "value \"Value\" float d-100 dyn",
                                         "intdigitcount \"Integral Digits\" ulong u3 dyn",
                                         "digitledwidth \"LED Width\" ulong u8 dyn",
                                         "decimaldigits \"Decimal Digits\" ulong u1 dyn",
                                         "edgewidth \"Edge Width\" ulong u5 dyn",
                                         "framewidth \"Frame width\" ulong u10 dyn",
                                         "backcolor \"Background Color\" ulong #000000 dyn",
                                         "digitcolor \"Digital Display Color\" ulong #ffd700 dyn",
                                         "digitbackcolor \"Digital Background Color\" ulong #640000 dyn",
                                         "framestartcolor \"Frame Start Color\" ulong #ffffff dyn",
                                         "frameendcolor \"Frame End Color\" ulong #000000 dyn",
                                     };
    QTest::newRow("wp_clock1") << "clock"
                               << QStringList{
                                      "hourhandcolor \"Hour Hand Color\" ulong #0000ff dyn",
                                      "minutehandcolor \"Minute Hand Color\" ulong #00ff00 dyn",
                                      "secondhandcolor \"Second Hand Color\" ulong #ff0000 dyn",
                                      "circlebackcolor \"Disk Background Color\" ulong #c8c8c8 dyn",
                                      "arccolor \"Arc Color\" ulong #aaff00 dyn",
                                      "arcwidth \"Arc Width\" ulong u10 dyn",
                                  };
    QTest::newRow("wp_clock2") << "clock"
                               << QStringList{
                                      "digitledwidth \"LED Width\" ulong u4 dyn",
                                      "edgewidth \"Edge Width\" ulong u5 dyn",
                                      "framewidth \"Rim Width\" ulong u5 dyn",
                                      "backcolor \"Background Color\" ulong #000000 dyn",
                                      "digitcolor \"Digital Display Color\" ulong #ffd700 dyn",
                                      "digitbackcolor \"Digital Background Color\" ulong #640000 dyn",
                                      "framestartcolor \"Frame Start Color\" ulong #ffffff dyn",
                                      "frameendcolor \"Frame End Color\" ulong #000000 dyn",
                                  };
    // The default colours of the sixteen variables, where variable n takes entry n - 1. The size
    // of the array and the bound of the loop below must change together, or the loop reads past
    // the end or leaves colours untested.
    const char *barColors[16] = {"#008b8b", "#404000", "#8b0000", "#c09e7d", "#00d7ff", "#0000ff",
                                 "#000000", "#5badff", "#00ff00", "#cbc0ff", "#2068ff", "#8e8e38",
                                 "#8cb4d2", "#00ffff", "#eeeeaf", "#00008b"};
    QStringList bars;
    // Adds three properties per variable, kept together, so the list runs varname1, chart_color1,
    // text_value1, varname2 and so on. The first arg() fills every %1 of a string at once and the
    // second fills %2: for n = 1 the colour line becomes chart_color1 "variable color1" ulong
    // #008b8b. Unlike its two neighbours, the colour has no dyn.
    for (int n = 1; n <= 16; ++n) {
        bars << QStringLiteral("varname%1 \"variable name%1\" string var \"\" len32 dyn").arg(n)
             << QStringLiteral("chart_color%1 \"variable color%1\" ulong %2").arg(n).arg(barColors[n - 1])
             << QStringLiteral("text_value%1 \"variable description%1\" string \"\" len32 dyn").arg(n);
    }
    // These four follow all the variables, which makes 3 * 16 + 4 = 52 descriptions in the list.
    bars << "text_color \"text color\" ulong #000000"
         << "up_limit \"Y-axis max value\" float f100 dyn"
         << "down_limit \"Y-axis min value\" float f0 dyn"
         << "use_num \"variable number\" ulong u0 dyn";
    QTest::newRow("wp_bar_graph") << "BarGraph" << bars;

    // The two input fields have most of their properties in common, so their lists are put
    // together from three parts: binding, entry and face. A change to a part changes what is
    // expected of both fields.
    const QStringList binding{"varname \"variable name\" string var \"\" len0", "color \"color\" ulong #000000 dyn"};
    const QStringList entry{"prompt \"prompt\" string \"Please input\" len32 dyn",
                            "password \"input password\" uchar false dyn",
                            "align \"align\" ulong enum 0+1 [Align left|Align right|Align center] dyn",
                            "fontsize \"fontsize\" ulong enum 0+0 " + sizes + " dyn"};
    // The choices of security_mode are split over two adjacent string literals, which the compiler
    // joins into one. A comma between them would make two entries and shift everything after them.
    const QStringList face{
        "security_level \"security level\" ushort u0",
        "security_mode \"security handle mode\" uchar enum 0+0 [no prompt|prompt no permission|prompt password "
        "window]",
        "transparent \"back transparent mode\" uchar enum 1+0 [opaque|transparent] dyn",
        "edgecolor \"edge color\" ulong #000000 dyn",
        "backcolor \"back color\" ulong #c0c0c0 dyn",
        "up_shadow_color \"up shadow color\" ulong #808080 dyn",
        "down_shadow_color \"down shadow color\" ulong #ffffff dyn",
        "shadow_width \"shadow width\" ulong u1 dyn"};
    // A copy, so appending to it leaves binding as it was for the text input further down. The
    // number input puts its own properties between the shared parts: 2 + 4 + 4 + 1 + 8 = 19 in
    // all, where the text input has 2 + 4 + 8 = 14.
    QStringList numberInput = binding;
    numberInput << "intwidth \"intwidth\" ulong u0 dyn"
                << "precision \"precision\" ulong u2 dyn"
                << "minvalue \"minvalue\" float f0 dyn"
                << "maxvalue \"maxvalue\" float f100 dyn";
    numberInput << entry;
    numberInput << "inttype \"int type\" ulong enum 0+0 [Normal(no decimal place)|auto add decimal place] dyn";
    numberInput << face;
    QTest::newRow("wp_number_input") << "Number input" << numberInput;
    QStringList textInput = binding;
    textInput << entry << face;
    QTest::newRow("wp_text_input") << "Text input" << textInput;

    const QStringList keyboard{"backcolor \"Background Color\" ulong #c0c0c0 dyn",
                               "textcolor \"Text Color\" ulong #000000 dyn",
                               "keycolor \"Key Color\" ulong #c0c0c0 dyn",
                               "keyfontsize \"Key Font Size\" ulong enum 0+0 " + sizes + " dyn",
                               "editboxfontsize \"Editbox Font Size\" ulong enum 0+0 " + sizes + " dyn"};
    QTest::newRow("wp_number_keyboard") << "Numkeyboard" << keyboard;
    // The text keyboard has the five properties of the number keyboard and one more, which comes
    // last.
    QStringList textKeyboard = keyboard;
    textKeyboard << "inputmethod \"Input Mode\" uchar enum 0+0 [Input English|Input Chinese] dyn";
    QTest::newRow("wp_text_keyboard") << "Textkeyboard" << textKeyboard;
}

// Checks the property list of a new widget in three stretches: fourteen common properties, two
// events, then the widget's own. The first two are the same for every library, so only the last
// comes from the row.
void TestMeterPlugins::ownPropertiesInOrder()
{
    QFETCH(QString, group);
    QFETCH(QStringList, expected);
    auto widget = create(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    const QStringList names = hmiNames(widget.get());
    // mid() returns fewer names when the list is too short, so a missing property shows as a
    // failed comparison and not as a read past the end. The parentheses round the expected list
    // are needed, because the preprocessor would otherwise split the macro's arguments at the
    // commas inside the braces.
    QCOMPARE(names.mid(0, 14), (QStringList{"name", "left", "top", "right", "bottom", "width", "height", "visible",
                                            "enable", "noredraw", "flash", "flashspeed", "xoffset", "yoffset"}));
    // The events follow directly, at positions 14 and 15. A new common property would move them,
    // and both mid() calls would need new numbers.
    QCOMPARE(names.mid(14, 2), (QStringList{"click", "buttonup"}));
    QCOMPARE(ownDescriptions(widget.get(), group), expected);
}

// Lists for each library the properties that the screen file stores in their own form. The empty
// list is a real expectation too: no property of the six meters, clocks and charts may have such a
// form.
void TestMeterPlugins::screenFileHooks_data()
{
    QTest::addColumn<QStringList>("ownForm");
    for (const char *library : {"wp_circle_meter", "wp_scale_meter", "wp_digit_led", "wp_clock1", "wp_clock2",
                                "wp_bar_graph"})
        QTest::newRow(library) << QStringList();
    QTest::newRow("wp_number_input") << QStringList{"fontsize"};
    QTest::newRow("wp_text_input") << QStringList{"fontsize"};
    QTest::newRow("wp_number_keyboard") << QStringList{"keyfontsize", "editboxfontsize"};
    QTest::newRow("wp_text_keyboard") << QStringList{"keyfontsize", "editboxfontsize"};
}

// Only the font sizes have a form of their own; everything else is left to
// the ordinary writing and reading.
void TestMeterPlugins::screenFileHooks()
{
    QFETCH(QStringList, ownForm);
    auto widget = create(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    // The row's list goes in whole, so one call covers both the properties with their own form and
    // those that must be left alone.
    checkFileHooks(widget.get(), ownForm, QStringLiteral("0"));
}

// The helper combines each library and property with each of the four cases, giving 6 * 4 = 24
// rows, and it also has to add the columns, since none are added here. In the cases, 24 points
// goes with choice 4 and 16 with choice 3. The size 10 is not among the choices, so it ends as
// choice 0 and the text "0", just like the default.
void TestMeterPlugins::fontSizeIsStoredInPoints_data()
{
    addFontSizeRows({{"wp_number_input", "fontsize"},
                     {"wp_text_input", "fontsize"},
                     {"wp_number_keyboard", "keyfontsize"},
                     {"wp_number_keyboard", "editboxfontsize"},
                     {"wp_text_keyboard", "keyfontsize"},
                     {"wp_text_keyboard", "editboxfontsize"}},
                    {{"24", "24", 4, "24"}, {"16", "16", 3, "16"}, {"default", "0", 0, "0"},
                     {"not a choice", "10", 0, "0"}});
}

void TestMeterPlugins::fontSizeIsStoredInPoints()
{
    // Takes no arguments: the helper fetches the current row itself, which Qt Test allows in any
    // function called while a test runs.
    checkFontSize();
}

// The class names are the widget names of pluginAnswers_data, so the two tables have to agree. The
// callbacks are the ones the class is expected to have, separated by spaces. The input fields have
// both values empty, because their libraries are expected to register no class.
void TestMeterPlugins::moduleInitRegistersRuntimeClasses_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("callbacks");
    QTest::newRow("wp_circle_meter") << "circleMeter" << "draw destroy";
    QTest::newRow("wp_scale_meter") << "scale" << "draw";
    QTest::newRow("wp_digit_led") << "digitled" << "draw";
    QTest::newRow("wp_clock1") << "clock1" << "draw changed";
    QTest::newRow("wp_clock2") << "clock2" << "draw changed";
    QTest::newRow("wp_bar_graph") << "BarGraph" << "create draw destroy changed";
    QTest::newRow("wp_number_input") << "" << "";
    QTest::newRow("wp_text_input") << "" << "";
    QTest::newRow("wp_number_keyboard") << "numkeyboard" << "create draw destroy event";
    QTest::newRow("wp_text_keyboard") << "textkeyboard" << "create draw destroy changed event";
}

void TestMeterPlugins::moduleInitRegistersRuntimeClasses()
{
    QFETCH(QString, className);
    QFETCH(QString, callbacks);
    // Must come before the check: classes left in the list by a library loaded earlier would
    // otherwise be counted as this one's.
    zq_class_clear();
    // An empty name has to become an empty list. A list holding one empty string would ask for a
    // class without a name, and the two input fields would fail.
    checkRuntimeClasses(QString::fromLatin1(QTest::currentDataTag()),
                        className.isEmpty() ? QStringList() : QStringList{className}, callbacks);
}

// Supplies main() with the application object that must exist before any QWidget is created. The
// moc output is included after it because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(TestMeterPlugins)
#include "tst_meter_plugins.moc"
