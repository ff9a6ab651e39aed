// The eight trend and record widget libraries, loaded as the designer loads
// them (the plug-in object and its answers, the core some of them keep, the
// widget and the HMI properties it declares, the screen-file hooks) and as
// the runtime core loads them (module_init and the classes it registers).
#include "trendtest.h"

#include "domhmiproperty.h"
#include "pluginmanager.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <QTest>

using namespace trendtest;

namespace {

// Supplies the rows of moduleInitRegistersRuntimeClasses and the list given to the designer check,
// whose class names are written in this same order. A library added here needs its class name
// there too.
const QStringList kLibraries{
    QStringLiteral("wp_xy_curve"),       QStringLiteral("wp_alarm_history_window"), QStringLiteral("wp_history_curve"),
    QStringLiteral("wp_realtime_curve"), QStringLiteral("wp_history_list"),         QStringLiteral("wp_alarm_window"),
    QStringLiteral("wp_table"),          QStringLiteral("wp_file_list")};

QStringList dates()
{
    // Twelve rows, all of start before those of end. The short form of a part goes into the
    // property name and the long one into the label: for start and min the row is 1 startmin
    // "start minute" ushort u0 dyn.
    QStringList out;
    const char *parts[][2] = {{"year", "year"}, {"month", "month"}, {"day", "day"},
                              {"hour", "hour"}, {"min", "minute"},  {"sec", "second"}};
    for (const char *edge : {"start", "end"}) {
        for (const auto &part : parts)
            out << QStringLiteral("1 %1%2 \"%1 %3\" ushort u0 dyn").arg(QLatin1String(edge), QLatin1String(part[0]),
                                                                       QLatin1String(part[1]));
    }
    return out;
}

QStringList chartRows(const QStringList &names)
{
    // The map serves for looking rows up; the order of the result is that of names. A name without
    // a row yields an empty string, which then fails the comparison. The labels are compared
    // literally, so hlines has to stay with "vertical lines" and vlines with "horizontal lines".
    const QMap<QString, QString> rows{
        {"minvalue", "1 minvalue \"minvalue\" float d0 dyn"},
        {"maxvalue", "1 maxvalue \"maxvalue\" float d100 dyn"},
        {"xpoints", "1 xpoints \"horizontal points\" ushort u50 dyn"},
        {"hlines", "1 hlines \"vertical lines\" ushort u5 dyn"},
        {"vlines", "1 vlines \"horizontal lines\" ushort u3 dyn"},
        {"framehspace", "1 framehspace \"horizontal space\" ushort u30 dyn"},
        {"framevspace", "1 framevspace \"vertical space\" ushort u15 dyn"},
        {"bkcolor", "1 bkcolor \"back color\" ulong #ffffc0 dyn"},
        {"framecolor", "1 framecolor \"frame back color\" ulong #808080 dyn"},
        {"hlinecolor", "1 hlinecolor \"vertical line color\" ulong #000000 dyn"},
        {"vlinecolor", "1 vlinecolor \"horizontal line color\" ulong #000000 dyn"},
        {"textcolor", "1 textcolor \"text color\" ulong #000000 dyn"},
    };
    QStringList out;
    for (const QString &name : names)
        out << rows.value(name);
    return out;
}

QStringList chartCurvesAndIndicator()
{
    QStringList out;
    // All 16 curves are declared although curvenum starts at 2. Name and colour alternate curve by
    // curve, which makes 32 rows; 3 rows for the indicator and 16 for its value variables follow,
    // 51 in all.
    for (int n = 1; n <= 16; ++n) {
        out << QStringLiteral("2 dataname%1 \"variable name%1\" string var \"\" len32 dyn").arg(n)
            << QStringLiteral("2 datacolor%1 \"variable color%1\" ulong #ff0000 dyn").arg(n);
    }
    out << "3 enableind \"enable indicator\" uchar false dyn" << "3 indcolor \"indicator color\" ulong #0000ff dyn"
        << "3 timevarname \"time variable name\" string var \"\" len32 dyn";
    for (int n = 1; n <= 16; ++n)
        out << QStringLiteral("3 valuevarname%1 \"value variable name%1\" string var \"\" len32 dyn").arg(n);
    return out;
}

QStringList alarmColumns()
{
    QStringList out{"1 rows \"rows\" ushort u20", "1 confirmcolor \"confirm color\" ulong #0000ff dyn",
                    "1 restorecolor \"restore color\" ulong #000000 dyn"};
    for (const char *state : {"alarm", "high high", "high", "low low", "low", "open", "close"}) {
        // The property name drops the blank that the label keeps: "high high" gives highhighcolor
        // with the label "high high color".
        QString name = QString::fromLatin1(state).remove(u' ');
        out << QStringLiteral("1 %1color \"%2 color\" ulong #ff0000 dyn").arg(name, QLatin1String(state));
    }
    // arg() puts this list into both markers of the dispfields row, as the default shows all eight
    // columns. The default of fieldswidth has eight numbers to go with them, so a column added
    // here needs a width there.
    const QString fields =
        QStringLiteral("Time|Type|Variable name|Information|Alarm value|Restore value|Limit value|Alarm group");
    out << QStringLiteral("1 dispfields \"display fields\" string fields 0:[%1] [%1] len0").arg(fields)
        << "1 fieldswidth \"fields width\" string \"150,80,80,80,80,80,80,80\" len0"
        << "1 itemheight \"item height\" ulong u0";
    return out;
}

} // namespace

// Data rows are tagged with the library name, and the tests use that tag to find the library.
// Renaming a row therefore changes what is loaded, not only how a failure is reported.
class TestTrendPlugins : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void pluginAnswers_data();
    void pluginAnswers();
    void keptCoreReachesTheWidgets_data();
    void keptCoreReachesTheWidgets();
    void ownPropertiesInOrder_data();
    void ownPropertiesInOrder();
    void screenFileHooks_data();
    void screenFileHooks();
    void screenFileElements_data();
    void screenFileElements();
    void moduleInitRegistersRuntimeClasses_data();
    void moduleInitRegistersRuntimeClasses();
    void designerPluginManagerKeepsThem();
};

void TestTrendPlugins::cleanup()
{
    // The managers and the core are static members of QHmiProject and would outlive the test that
    // set them. QtTest runs cleanup() after each data row as well, also when a check has failed.
    QHmiProject::m_managers.clear();
    QHmiProject::m_core = nullptr;
}

void TestTrendPlugins::pluginAnswers_data()
{
    QTest::addColumn<QString>("pluginClass");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("iconSize");
    // An iconSize of 0 stands for a plug-in without an icon. The class name does not tell the
    // libraries apart: wp_xy_curve and wp_realtime_curve both use CurvePlugin and differ in the
    // widget name, xycurve against curve.
    QTest::newRow("wp_xy_curve") << "CurvePlugin" << "xycurve" << "Xycurve" << "Curve" << 32;
    QTest::newRow("wp_alarm_history_window") << "AlarmhiswndPlugin" << "alarmhiswnd" << "Alarm History Window"
                                             << "Alarm" << 32;
    QTest::newRow("wp_history_curve") << "HiscurvePlugin" << "hiscurve" << "History curve" << "Curve" << 16;
    QTest::newRow("wp_realtime_curve") << "CurvePlugin" << "curve" << "Curve" << "Curve" << 32;
    QTest::newRow("wp_history_list") << "HislistPlugin" << "hislist" << "History listview" << "Basic Widgets" << 0;
    QTest::newRow("wp_alarm_window") << "AlarmwndPlugin" << "alarmwnd" << "Alarm Window" << "Alarm" << 32;
    QTest::newRow("wp_table") << "tablePlugin" << "table" << "Table" << "Basic Widgets" << 0;
    QTest::newRow("wp_file_list") << "filelistPlugin" << "filelist" << "Filelist" << "Filelist" << 24;
}

void TestTrendPlugins::pluginAnswers()
{
    QFETCH(QString, pluginClass);
    QFETCH(QString, name);
    QFETCH(QString, display);
    QFETCH(QString, group);
    QFETCH(int, iconSize);
    const QString library = QString::fromLatin1(QTest::currentDataTag());

    QDesignerCustomWidgetInterface *iface;
    // The initialiser takes group before display, the reverse of the column order in the data
    // function. Swapping them would still compile, as both are strings.
    PLUGINTEST_CHECK(iface = checkedPlugin({library, pluginClass, name, group, display}));
    // qt_metacast gets the interface id as text and must return the address of the interface part,
    // which need not be the address of the root object.
    QCOMPARE(pluginRoot(library)->qt_metacast("com.orvane.Qt.StaVio.CustomWidget"), static_cast<void *>(iface));
    const QIcon icon = iface->icon();
    QCOMPARE(icon.isNull(), iconSize == 0);
    if (iconSize)
        QCOMPARE(icon.availableSizes(), QList<QSize>{QSize(iconSize, iconSize)});

    QWidget parent;
    QWidget *widget;
    PLUGINTEST_CHECK(widget = checkedWidget(iface, &parent));
    // The check reads the direct base class, so a class put between the widget and QHmiWidget
    // would fail it.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->superClass()->className()), QStringLiteral("QHmiWidget"));
    // Each call of createWidget has to make a new widget, not hand out a shared one.
    QVERIFY(widget != iface->createWidget(&parent));
}

void TestTrendPlugins::keptCoreReachesTheWidgets_data()
{
    QTest::addColumn<QString>("slot");
    // The slot is called by its name, as it is not part of the plug-in interface; the alarm
    // windows and the history list name theirs differently.
    QTest::newRow("wp_alarm_window") << "setAlarmColumnWidth";
    QTest::newRow("wp_alarm_history_window") << "setAlarmColumnWidth";
    QTest::newRow("wp_history_list") << "setHislistColumnWidth";
}

// A widget tells the property editor of its core about a width it records:
// none before the plug-in is initialised, the first core after it, even
// when a later initialize() offers another.
void TestTrendPlugins::keptCoreReachesTheWidgets()
{
    QFETCH(QString, slot);
    QPluginLoader loader(modulePath(QString::fromLatin1(QTest::currentDataTag())));
    // A fresh plug-in object of its own, not the loader's shared instance.
    using Instance = QObject *(*)();
    QLibrary library(loader.fileName());
    QVERIFY(library.load());
    auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
    QVERIFY(instance);
    // The function that Qt exports keeps its object in a guarded pointer. The first call may
    // return an object that an earlier test has initialised; deleting it makes the second call
    // build a new one.
    QObject *root = instance();
    delete root;
    root = instance();
    auto *iface = qobject_cast<QDesignerCustomWidgetInterface *>(root);
    QVERIFY(iface);
    QVERIFY(!iface->isInitialized());

    // The arguments are the column, the old width and the new width: column 0 goes from 150 to
    // 120. invokeMethod returns false when there is no slot of that name and signature, which the
    // callers check.
    const auto resize = [&slot](QWidget *widget) {
        return QMetaObject::invokeMethod(widget, slot.toLatin1().constData(), Q_ARG(int, 0), Q_ARG(int, 150),
                                         Q_ARG(int, 120));
    };

    // Held by pointer because the test has to end the life of this core halfway through, while the
    // plug-in object lives on.
    auto first = std::make_unique<Project>();
    // Made before initialize(), so the plug-in has no core to hand on. The editor of first must
    // hear nothing from this widget, although first has an open project and is the current core of
    // QHmiProject.
    std::unique_ptr<QWidget> early(iface->createWidget(nullptr));
    QVERIFY(resize(early.get()));
    QVERIFY(first->editor.shown.isEmpty());
    // Without a core the width is still recorded.
    QString widths;
    // section() picks the first entry, so the check fits both the alarm windows with their eight
    // widths and the history list with a single one.
    qobject_cast<QHmiWidget *>(early.get())->getPropertyValue(QStringLiteral("fieldswidth"), widths);
    QCOMPARE(widths.section(u',', 0, 0), QStringLiteral("120"));

    iface->initialize(&first->core);
    QDesignerFormEditorInterface second;
    RecordingPropertyEditor secondEditor;
    second.setPropertyEditor(&secondEditor);
    iface->initialize(&second);
    QVERIFY(iface->isInitialized());

    std::unique_ptr<QWidget> late(iface->createWidget(nullptr));
    QVERIFY(resize(late.get()));
    QCOMPARE(first->editor.shown.size(), 1);
    // The editor is told the name with the prefix hmi_, while getPropertyValue above takes it
    // without.
    QCOMPARE(first->editor.shown.first().first, QStringLiteral("hmi_fieldswidth"));
    QCOMPARE(first->editor.changedFlags, QList<bool>{true});
    QVERIFY(secondEditor.shown.isEmpty());

    // Once the kept core is gone the widgets get none, and the next core to
    // initialise the plug-in is kept.
    late.reset();
    early.reset();
    first.reset();
    // A widget made now must be given no core; its slot would otherwise reach for the editor of a
    // destroyed one.
    std::unique_ptr<QWidget> orphan(iface->createWidget(nullptr));
    QVERIFY(resize(orphan.get()));
    iface->initialize(&second);
    std::unique_ptr<QWidget> adopted(iface->createWidget(nullptr));
    QVERIFY(resize(adopted.get()));
    // Exactly one entry: the change in orphan came before this core was kept and is not passed on
    // later.
    QCOMPARE(secondEditor.shown.size(), 1);
    // secondEditor is declared after second and so destroyed before it; the core must not be left
    // with a pointer to it.
    second.setPropertyEditor(nullptr);
    // With this object deleted, the next call of the exported function starts from a new one.
    delete root;
}

void TestTrendPlugins::ownPropertiesInOrder_data()
{
    // groups holds the group titles, and each expected row starts with the position of its group
    // in that list, counted from 1. The rest of the row is the text that describe() returns for
    // the property, compared literally.
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("expected");

    QStringList xy{"1 xminvalue \"Minimum X-axis Value\" float d0 dyn",
                   "1 xmaxvalue \"Maximum X-axis Value\" float d100 dyn",
                   "1 yminvalue \"Minimum Y-axis Value\" float d0 dyn",
                   "1 ymaxvalue \"Maximum Y-axis Value\" float d100 dyn",
                   "1 maxpoints \"Maximum Number of Points\" ulong u50",
                   "1 points \"Number of Displayed Points\" ulong u50 dyn",
                   "1 hlines \"Number of Horizontal Lines\" ushort u5 dyn",
                   "1 vlines \"Number of Vertical Lines\" ushort u3 dyn",
                   "1 frame_h_space \"Horizontal Spacing\" ushort u30 dyn",
                   "1 frame_v_space \"Vertical Spacing\" ushort u15 dyn",
                   "1 backcolor \"Background Color\" ulong #ffffc0 dyn",
                   "1 forecolor \"Foreground Color\" ulong #ff0000 dyn",
                   "1 hlinecolor \"Color of Horizontal Lines\" ulong #000000 dyn",
                   "1 vlinecolor \"Color of Vertical Lines\" ulong #000000 dyn",
                   "1 textcolor \"Text Color\" ulong #000000 dyn",
                   "1 linenum \"Number of Curved Lines\" ulong u1",
                   "1 datasource \"Data Source\" uchar enum 0+0 [Real-Time Memory Record|File]",
                   "1 logname \"real data record name\" string enum 0+0 [] len0",
                   "1 filepath \"File Location\" char enum 0+0 [Internal flash|External Storage card] dyn",
                   "1 filename \"File Name\" string \"\" len32 dyn",
                   "1 startpoint \"Start Point\" ulong u0 dyn"};
    // The rows of a curve switch between group 2 and group 3, because the properties are declared
    // curve by curve and the expected order is that of declaration, not of groups. With 21 rows
    // before the loop and 2 after it, the widget has 21 + 16 * 6 + 2 = 119.
    for (int n = 1; n <= 16; ++n) {
        xy << QStringLiteral("2 linecolor%1 \"Curve Color%1\" ulong #000000 dyn").arg(n)
           << QStringLiteral("2 dataxname%1 \"Variable X%1\" string var \"\" len32 dyn").arg(n)
           << QStringLiteral("2 datayname%1 \"Variable Y%1\" string var \"\" len32 dyn").arg(n)
           << QStringLiteral("2 dotstyle%1 \"Dotstyle%1\" ulong enum 0+0 [squareness|triangle|single-point] dyn").arg(n)
           << QStringLiteral("3 valuexvarname%1 \"X Value Variable%1\" string var \"\" len32 dyn").arg(n)
           << QStringLiteral("3 valueyvarname%1 \"Y Value Variable%1\" string var \"\" len32 dyn").arg(n);
    }
    xy << "3 indcolor \"Color of Indicator Line\" ulong #0000ff dyn" << "3 enableind \"Allow Indicator Line\" uchar u0 dyn";
    QTest::newRow("wp_xy_curve") << QStringList{"Initial X_Y Trend Curve Properties",
                                                "X_Y Trend Curved Line Properties",
                                                "X_Y Trend Indicator Line Properties"}
                                 << xy;

    // The marker is the default choice: the alarm windows start with 1, Reverse order, and the
    // history list with 0, Order.
    const QString displayOrder = QStringLiteral("1 displayorder \"display order\" uchar enum %1+0 [Order|Reverse order]");
    QTest::newRow("wp_alarm_window")
        << QStringList{"Alarm window"}
        << alarmColumns()
               + QStringList{"1 disptype \"display type\" ulong enum 0+0 [Display All alarm history|Only alarm data]",
                             "1 groupname \"alarm group name\" string enum 0+0 [All Groups] len0",
                             displayOrder.arg(1)};
    QTest::newRow("wp_alarm_history_window")
        << QStringList{"History alarm window"}
        << alarmColumns() + QStringList{"1 groupname \"alarm group name\" string enum 0+0 [All Groups] len0"} + dates()
               + QStringList{"1 redrawvar \"redraw variable name\" string \"\" len32 dyn",
                             "1 auto_update \"auto update\" uchar true dyn", displayOrder.arg(1)};
    // The one default column goes with the one width 150. itemheight stands before the fields
    // here, whereas alarmColumns() has it after them, so that helper cannot be used for this row.
    QTest::newRow("wp_history_list")
        << QStringList{"History data listview window"}
        << QStringList{"1 rows \"rows\" ushort u20", "1 itemheight \"item height\" ulong u0",
                       "1 dispfields \"display fields\" string fields 1:[DateTime(Date Time)] [DateTime(Date Time)] "
                       "len0",
                       "1 fieldswidth \"fields width\" string \"150\" len0",
                       "1 redrawvar \"redraw variable name\" string \"\" len32 dyn",
                       "1 historyname \"history data record name\" string enum 0+0 [] len0"}
               + dates() + QStringList{"1 auto_update \"auto update\" uchar true dyn", displayOrder.arg(0)};
    QTest::newRow("wp_file_list")
        << QStringList{"File list"}
        << QStringList{"1 rows \"Number of Rows\" ulong u50 dyn",
                       "1 redrawvar \"Redrawing Variable\" string var \"\" len32 dyn",
                       "1 filepath \"File Location\" char enum 1+0 [Internal Flash User Data|Storage Card User "
                       "Data|Internal Flash Historical Data|Storage Card Historical Data|USB Flash Drive] dyn",
                       "1 filematch \"List File\" string \"*\" len32 dyn",
                       "1 filevar \"File Name Variable\" string var \"\" len32 dyn",
                       "1 itemheight \"List Item Height\" ulong u0 dyn"};
    QTest::newRow("wp_table") << QStringList{"Table"}
                              << QStringList{"1 row \"Row\" ulong u3 dyn",
                                             "1 column \"Column\" ulong u3 dyn",
                                             "1 pattern \"Table head\" ulong enum 0+0 [No head|Only row head|Only "
                                             "column head|Row and column head] dyn",
                                             "1 edgelinewidth \"Edge line width\" ulong u1 dyn",
                                             "1 tablelinewidth \"Table line width\" ulong u1 dyn",
                                             "1 edgecolor \"Edge line color\" ulong #000000 dyn",
                                             "1 linecolor \"Table line color\" ulong #000000 dyn",
                                             "1 edgestyle \"Edge line style\" ulong enum 0+0 [Solid|Dot|Dash] dyn",
                                             "1 tablestyle \"Table line style\" ulong enum 0+0 [Solid|Dot|Dash] dyn",
                                             "1 rowheadfillcolor \"Row head fillcolor\" ulong #0000ff dyn",
                                             "1 columnheadfillcolor \"Column head fillcolor\" ulong #00ff00 dyn"};

    // The first two names are the value range. The history curve uses the list whole; the realtime
    // curve takes mid(2), so that xmaxpoints can stand between maxvalue and xpoints.
    const QStringList frameRows{"minvalue", "maxvalue", "xpoints", "hlines", "vlines", "framehspace",
                                "framevspace", "bkcolor", "framecolor", "hlinecolor", "vlinecolor", "textcolor"};
    QTest::newRow("wp_history_curve")
        << QStringList{"History curve basic properties", "History curve properties",
                       "History curve indicator properties"}
        << chartRows(frameRows) + dates()
               + QStringList{"1 historyname \"history data record name\" string enum 0+0 [] len0",
                             "1 redrawvar \"redraw variable name\" string \"\" len32 dyn",
                             "1 curvenum \"hiscurve number\" ushort u2"}
               + chartCurvesAndIndicator();
    QTest::newRow("wp_realtime_curve")
        << QStringList{"Realtime curve basic properties", "Curve properties", "Curve indicator properties"}
        << chartRows({"minvalue", "maxvalue"})
               + QStringList{"1 xmaxpoints \"horizontal max points\" ushort u50"} + chartRows(frameRows.mid(2))
               + QStringList{"1 curvenum \"curve number\" ushort u2",
                             "1 datasource \"data source\" uchar enum 0+0 [In memory|File]",
                             "1 logname \"real data record name\" string enum 0+0 [] len0",
                             "1 filepath \"file save path\" char enum 0+0 [Internal flash|external storage card] dyn",
                             "1 filename \"file name\" string \"\" len32 dyn",
                             "1 startpoint \"start point\" ulong u0 dyn"}
               + chartCurvesAndIndicator();
}

// Without an open project: the record choices are empty ("All Groups" for
// the alarm windows).
void TestTrendPlugins::ownPropertiesInOrder()
{
    QFETCH(QStringList, groups);
    QFETCH(QStringList, expected);
    auto widget = create(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);

    // The basic properties must come first and in their fixed order. mid() then cuts them off, so
    // that own holds just what the library adds, in the order of declaration.
    const QStringList names = hmiNames(widget.get());
    QCOMPARE(names.mid(0, basicNames().size()), basicNames());
    QStringList own;
    for (const QString &name : names.mid(basicNames().size())) {
        // indexOf gives -1 for a title that is not in groups, so a property in an unexpected group
        // shows up as a row starting with 0.
        const QHmiProperty p = hmiProperty(widget.get(), name);
        own << QString::number(groups.indexOf(p.group) + 1) + QLatin1Char(' ') + describe(p);
    }
    QCOMPARE(own, expected);
}

void TestTrendPlugins::screenFileHooks_data()
{
    QTest::addColumn<QStringList>("writesItself");
    QTest::addColumn<QStringList>("readsItself");
    QTest::newRow("wp_xy_curve") << QStringList{"logname"} << QStringList{"logname"};
    QTest::newRow("wp_realtime_curve") << QStringList{"logname"} << QStringList{"logname"};
    QTest::newRow("wp_history_curve") << QStringList{"historyname"} << QStringList{"historyname"};
    // The history list reads dispfields itself but leaves the writing of it to the screen-file
    // writer, so this is the one row where the two lists differ.
    QTest::newRow("wp_history_list") << QStringList{"historyname"} << QStringList{"dispfields", "historyname"};
    QTest::newRow("wp_alarm_window") << QStringList{"dispfields", "groupname"} << QStringList{"dispfields", "groupname"};
    QTest::newRow("wp_alarm_history_window") << QStringList{"dispfields", "groupname"}
                                             << QStringList{"dispfields", "groupname"};
    QTest::newRow("wp_table") << QStringList() << QStringList();
    QTest::newRow("wp_file_list") << QStringList() << QStringList();
}

void TestTrendPlugins::screenFileHooks()
{
    QFETCH(QStringList, writesItself);
    QFETCH(QStringList, readsItself);
    auto widget = create(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    checkFileHooks(widget.get(), writesItself, readsItself, QStringLiteral("string"), QStringLiteral("1"));
}

void TestTrendPlugins::screenFileElements_data()
{
    QTest::addColumn<QStringList>("expected");   // name type value
    // In the file the third field is called Variable, while the label in the property is "Variable
    // name". This list therefore cannot be replaced by the one in alarmColumns().
    const QString keywords =
        QStringLiteral("Time,Type,Variable,Information,Alarm value,Restore value,Limit value,Alarm group");
    // Colours are stored with red in the low byte: #0000ff becomes 0xff0000 = 16711680, #ff0000
    // becomes 255, and #ffffc0, the background of the curves, becomes 0xc0ffff = 12648447.
    QTest::newRow("wp_alarm_window") << QStringList{"rows ushort 20", "confirmcolor ulong 16711680",
                                                    "restorecolor ulong 0", "alarmcolor ulong 255",
                                                    "closecolor ulong 255", "dispfields string " + keywords,
                                                    "fieldswidth string 150,80,80,80,80,80,80,80",
                                                    "disptype ulong 0", "groupname string All Groups",
                                                    "displayorder uchar 1"};
    QTest::newRow("wp_alarm_history_window")
        << QStringList{"dispfields string " + keywords, "groupname string All Groups", "startyear ushort 0",
                       "endsec ushort 0", "redrawvar string ", "auto_update uchar 1", "displayorder uchar 1"};
    // An entry for an empty value ends in a blank, as in "historyname string ", because the test
    // joins name, type and value with blanks. Trimming it would break the comparison.
    QTest::newRow("wp_history_list") << QStringList{"dispfields string DateTime(Date Time)", "fieldswidth string 150",
                                                    "historyname string ", "auto_update uchar 1",
                                                    "displayorder uchar 0"};
    QTest::newRow("wp_table") << QStringList{"row ulong 3", "pattern ulong 0", "edgecolor ulong 0",
                                             "rowheadfillcolor ulong 16711680", "columnheadfillcolor ulong 65280",
                                             "tablestyle ulong 0"};
    QTest::newRow("wp_file_list") << QStringList{"rows ulong 50", "filepath char 1", "filematch string *",
                                                 "filevar string ", "itemheight ulong 0"};
    QTest::newRow("wp_xy_curve") << QStringList{"xmaxvalue float 100", "backcolor ulong 12648447",
                                                "datasource uchar 0", "logname string ", "filepath char 0",
                                                "dotstyle16 ulong 0", "enableind uchar 0"};
    QTest::newRow("wp_history_curve") << QStringList{"bkcolor ulong 12648447", "historyname string ",
                                                     "curvenum ushort 2", "datacolor16 ulong 255",
                                                     "enableind uchar 0"};
    QTest::newRow("wp_realtime_curve") << QStringList{"xmaxpoints ushort 50", "datasource uchar 0",
                                                      "logname string ", "filepath char 0", "startpoint ulong 0"};
}

// A new widget as the screen-file writer writes it: the widget's own
// elements and the writer's, colours as numbers, choices as indices.
void TestTrendPlugins::screenFileElements()
{
    QFETCH(QStringList, expected);
    auto widget = create(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement(QStringLiteral("widget"));
    for (const QString &name : hmiNames(widget.get()))
        DomHmiProperty(hmiProperty(widget.get(), name)).write(writer, widget.get(), QStringLiteral("property"));
    writer.writeEndElement();

    QMap<QString, QString> written;
    QXmlStreamReader reader(xml);
    // readNextStartElement() descends into an element unless it is skipped. The root is passed
    // over with continue to reach its children, while each child is skipped once it is read, so
    // that nothing nested in it is taken for a property and the next call finds its sibling.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("widget"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        const QString name = a.value(QStringLiteral("name")).toString();
        // A property may be written once only, either by the widget's own hook or by the writer,
        // not by both.
        QVERIFY2(!written.contains(name), qPrintable(name));
        written.insert(name, a.value(QStringLiteral("type")).toString() + QLatin1Char(' ')
                                 + a.value(QStringLiteral("value")).toString());
        reader.skipCurrentElement();
    }
    // The loop also ends on a parse error, which would otherwise look like the end of the list.
    QVERIFY(!reader.hasError());
    // The expected lines are a selection, not the whole file; elements outside it are not
    // compared. For a missing element value() is empty, and the comparison shows the bare name
    // against the expected line.
    for (const QString &line : expected) {
        const QString name = line.section(u' ', 0, 0);
        QCOMPARE(name + QLatin1Char(' ') + written.value(name), line);
    }
}

void TestTrendPlugins::moduleInitRegistersRuntimeClasses_data()
{
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QString>("callbacks");
    for (const QString &library : kLibraries) {
        // Two libraries have a runtime class: xycurve comes with all five callbacks, table with
        // draw alone. The others get an empty list, which states that module_init is expected to
        // register no class.
        if (library == QLatin1String("wp_xy_curve"))
            QTest::newRow(qPrintable(library)) << QStringList{"xycurve"} << "create draw destroy changed event";
        else if (library == QLatin1String("wp_table"))
            QTest::newRow(qPrintable(library)) << QStringList{"table"} << "draw";
        else
            QTest::newRow(qPrintable(library)) << QStringList() << QString();
    }
}

void TestTrendPlugins::moduleInitRegistersRuntimeClasses()
{
    QFETCH(QStringList, classes);
    QFETCH(QString, callbacks);
    checkRuntimeClasses(QString::fromLatin1(QTest::currentDataTag()), classes, callbacks);
}

void TestTrendPlugins::designerPluginManagerKeepsThem()
{
    // The names follow the order of kLibraries: wp_realtime_curve, for instance, is the fourth
    // library and its widget is curve.
    checkDesignerKeeps(kLibraries, {"xycurve", "alarmhiswnd", "hiscurve", "curve", "hislist", "alarmwnd", "table",
                                    "filelist"});
}

QTEST_MAIN(TestTrendPlugins)
#include "tst_trend_plugins.moc"
