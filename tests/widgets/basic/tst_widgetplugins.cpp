// Every widget library of the basic family, loaded as the designer loads
// it (the plug-in object and its answers, the widget and the HMI
// properties it declares, the screen-file hooks) and as the runtime core
// loads it (module_init and the classes it registers).
#include "plugintest.h"

#include "pluginmanager.h"
#include "qdesignerformeditorinterface.h"

#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QTest>

using namespace plugintest;

namespace {

// Module names, in the same order as the widget names passed in designerPluginManagerKeepsThem. A
// library added here needs its widget name there, and rows of its own in the other tables, since
// just the runtime class table is built by looping over this list.
const QStringList kLibraries{
    QStringLiteral("wp_line"),       QStringLiteral("wp_arrow_line"),         QStringLiteral("wp_panel"),
    QStringLiteral("wp_button"),     QStringLiteral("wp_check_box"),          QStringLiteral("wp_rectangle"),
    QStringLiteral("wp_ellipse"),    QStringLiteral("wp_gradient_rectangle"), QStringLiteral("wp_gradient_triangle"),
    QStringLiteral("wp_gradient_ellipse"), QStringLiteral("wp_picture"),      QStringLiteral("wp_text"),
    QStringLiteral("wp_multiline_text"),   QStringLiteral("wp_bitmap_text")};

} // namespace

// The data row's tag does double duty: the tests for plug-in answers, properties, file hooks and
// runtime classes read it back with currentDataTag() as the name of the library to load. A tag
// must therefore be the exact module name and not a description.
class TestWidgetPlugins : public QObject
{
    Q_OBJECT

private slots:
    void pluginAnswers_data();
    void pluginAnswers();
    void ownPropertiesInOrder_data();
    void ownPropertiesInOrder();
    void screenFileHooks_data();
    void screenFileHooks();
    void fontSizeIsStoredInPoints_data();
    void fontSizeIsStoredInPoints();
    void moduleInitRegistersRuntimeClasses_data();
    void moduleInitRegistersRuntimeClasses();
    void designerPluginManagerKeepsThem();
    void pluginInstanceIsGuarded();
};

// The library, the class, the widget name and the displayed name are independent strings, and none
// can be derived from another: wp_bitmap_text holds BmptextPlugin, names its widget "bmptext" and
// shows it as "Vector Text". The panel is the one widget outside the basic group, and the last
// four rows are the ones that expect an icon.
void TestWidgetPlugins::pluginAnswers_data()
{
    QTest::addColumn<QString>("pluginClass");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("ownIcon");
    const QString basic = QStringLiteral("Basic Widgets");
    QTest::newRow("wp_line") << "LinePlugin" << "line" << "Line" << basic << false;
    QTest::newRow("wp_arrow_line") << "arrowlinePlugin" << "arrowline" << "Arrow" << basic << false;
    QTest::newRow("wp_panel") << "panelPlugin" << "panel" << "Panel" << QStringLiteral("Others") << false;
    QTest::newRow("wp_button") << "ButtonPlugin" << "button" << "Button" << basic << false;
    QTest::newRow("wp_check_box") << "CheckboxPlugin" << "checkbox" << "Checkbox" << basic << false;
    QTest::newRow("wp_rectangle") << "RectanglePlugin" << "rectangle" << "Rectangle" << basic << false;
    QTest::newRow("wp_ellipse") << "EllipsePlugin" << "ellipse" << "Ellipse" << basic << false;
    QTest::newRow("wp_gradient_rectangle") << "GradrectanglePlugin" << "gradrectangle" << "Gradient rectangle"
                                           << basic << false;
    QTest::newRow("wp_gradient_triangle") << "GradtrianglePlugin" << "gradtriangle" << "Gradient triangle" << basic
                                          << false;
    QTest::newRow("wp_gradient_ellipse") << "GradellipsePlugin" << "gradellipse" << "Gradient ellipse" << basic
                                         << false;
    QTest::newRow("wp_picture") << "PicturePlugin" << "picture" << "Picture" << basic << true;
    QTest::newRow("wp_text") << "TextPlugin" << "text" << "Text" << basic << true;
    QTest::newRow("wp_multiline_text") << "MultilineTextPlugin" << "MultilineText" << "Multiline Text" << basic
                                       << true;
    QTest::newRow("wp_bitmap_text") << "BmptextPlugin" << "bmptext" << "Vector Text" << basic << true;
}

void TestWidgetPlugins::pluginAnswers()
{
    QFETCH(QString, pluginClass);
    QFETCH(QString, name);
    QFETCH(QString, display);
    QFETCH(QString, group);
    QFETCH(bool, ownIcon);
    const QString library = QString::fromLatin1(QTest::currentDataTag());

    QDesignerCustomWidgetInterface *iface;
    // The braces list the group before the display name, the other way round from the columns
    // above. Both are strings, so the compiler would not notice a swap.
    PLUGINTEST_CHECK(iface = checkedPlugin({library, pluginClass, name, group, display}));
    // qt_metacast returns null for an interface the class does not declare. The plug-in must offer
    // its widget directly and not present itself as a collection.
    QCOMPARE(pluginRoot(library)->qt_metacast("com.orvane.Qt.StaVio.CustomWidgetCollection"), nullptr);
    const QIcon icon = iface->icon();
    // Works in both directions: a library without an icon of its own must return a null one, so
    // adding an icon means changing its row.
    QCOMPARE(!icon.isNull(), ownIcon);
    if (ownIcon)
        QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));

    // Has to be asked before checkInitialize, as it tests the state of a plug-in that has not been
    // initialised yet.
    QVERIFY(!iface->isInitialized());
    PLUGINTEST_CHECK(checkInitialize(iface));

    // The parent is on the stack, and on leaving the function it deletes the child widgets it
    // still has.
    QWidget parent;
    PLUGINTEST_CHECK(checkedWidget(iface, &parent));
}

// Each string describes one property: its name, its caption in quotes, its type and then its
// details, with enum choices in brackets. The text is compared exactly, so names and captions must
// be spelled as the widget declares them, "arrowlenth" and "outerfillcolr" included. Changing a
// default, a caption or the order of the declarations means changing the row.
void TestWidgetPlugins::ownPropertiesInOrder_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");

    // The position in this list is the value the property holds: 24 is at index 4 and 48 at index
    // 5, the same pairs that fontSizeIsStoredInPoints_data uses. Inserting a size in the middle
    // would shift the later ones.
    const QString fontSizes = QStringLiteral("[Default|8|12|16|24|48]");
    const QString alignments = QStringLiteral("[Align left|Align right|Align center]");
    QTest::newRow("wp_line") << "Line"
                             << QStringList{
                                    "color \"Color\" ulong #000000 dyn",
                                    "linewidth \"Line width\" ulong u1 dyn",
                                    "direction \"Direction\" ulong enum 0+1 [LeftTop to RightBottom|LeftBottom to "
                                    "RightTop] dyn",
                                    "style \"Style\" ulong enum 0+1 [Solid|Dot|Dash] dyn",
                                };
    QTest::newRow("wp_arrow_line")
        << "Arrow"
        << QStringList{
               "color \"Color\" ulong #000000 dyn",
               "arrowlinewidth \"Line width\" ulong u1 dyn",
               "style \"Line style\" ulong enum 0+0 [Solid|Dot|Dash] dyn",
               "direction \"Direction\" ulong enum 0+0 [LeftTop to RightBottom|LeftBottom to "
               "RightTop|Horizontal|Vertical] dyn",
               "arrow \"Arrow type\" ulong enum 0+0 [Start|End|Pair] dyn",
               "arrowlenth \"Arrow lenth\" ulong u22 dyn",
               "arrowangle \"Arrow angle\" float f45 dyn",
           };
    QTest::newRow("wp_panel") << "Panel"
                              << QStringList{
                                     "outerdirection \"External Panel Status\" ulong enum 0+0 [Raised|Embedded] dyn",
                                     "outerlightcolor \"External Panel Highlight Color\" ulong #ffffff dyn",
                                     "outershadowcolor \"External Panel Shadow Color\" ulong #000000 dyn",
                                     "outerfillcolr \"External Panel Filling Color\" ulong #c0c0c0 dyn",
                                     "innerdirection \"External Panel Status\" ulong enum 0+0 "
                                     "[Raised|Embedded|Transparent] dyn",
                                     "innerlightcolor \"Internal Panel Highlight Color\" ulong #ffffff dyn",
                                     "innershadowcolor \"Internal Panel Shadow Color\" ulong #000000 dyn",
                                     "innerfillcolr \"Internal Panel Filling Color\" ulong #c0c0c0 dyn",
                                     "space \"Panel Space\" ulong u10 dyn",
                                 };
    QTest::newRow("wp_button") << "Button"
                               << QStringList{
                                      "caption \"caption\" string \"\" len32 dyn",
                                      "font_color \"color\" ulong #000000 dyn",
                                      "font_size \"fontsize\" ulong enum 0+0 " + fontSizes + " dyn",
                                      "edge_color \"edge color\" ulong #000000 dyn",
                                      "back_color \"back color\" ulong #c0c0c0 dyn",
                                      "up_shadow_color \"up shadow color\" ulong #ffffff dyn",
                                      "down_shadow_color \"down shadow color\" ulong #808080 dyn",
                                      "shadow_width \"shadow width\" ulong u1 dyn",
                                      "type \"type\" ulong enum 0+0 [Normal|Set On|Set Off|Switch|Reset|Change "
                                      "window] dyn",
                                      "var_name \"variable name\" string var \"\" len0",
                                      "pic_name \"window name\" string enum 0+0 [] len0",
                                      "security_level \"security level\" ushort u0",
                                      "security_mode \"security handle mode\" uchar enum 0+0 [no prompt|prompt no "
                                      "permission|prompt password window]",
                                  };
    QTest::newRow("wp_check_box") << "Checkbox"
                                  << QStringList{
                                         "caption \"caption\" string \"\" len0",
                                         "variable \"variable name\" string var \"\" len32 dyn",
                                     };
    // The two shapes declare the same two properties, and their group is the bare shape name. The
    // library name, and so the row's tag, is that name with "wp_" in front.
    for (const char *shape : {"rectangle", "ellipse"}) {
        QTest::newRow(qPrintable(QStringLiteral("wp_") + QLatin1String(shape)))
            << QString::fromLatin1(shape)
            << QStringList{"edgecolor \"edge color\" ulong #000000 dyn", "fillcolor \"fill color\" ulong #ffffff dyn"};
    }
    // The gradient widgets share their two colours and differ in the direction property, so the
    // table holds just what varies: the library, its group, the base number and the list of
    // choices.
    const struct {
        const char *library, *group;
        int base;
        QString choices;
    } gradients[] = {
        {"wp_gradient_rectangle", "gradrectangle", 32,
         "Horizontal center to sides|Vertical center to sides|Left to right|Right to left|Horizontal sides to "
         "center|Vertical sides to center|Top to bottom|Bottom to top|Right bottom to left top|Left bottom to right "
         "top|Left top to right bottom|Right top to left bottom|Center to left top & right bottom|Left top & right "
         "bottom to center|Center to left bottom & right top|Left bottom & right top to center"},
        {"wp_gradient_triangle", "gradtriangle", 1,
         "Horizontal to top|Horizontal to bottom|Vertical to right|Vertical to left"},
        {"wp_gradient_ellipse", "gradellipse", 0, "Horizontal center to sides|Vertical center to sides|Center to edge"},
    };
    for (const auto &g : gradients) {
        QTest::newRow(g.library) << QString::fromLatin1(g.group)
                                 << QStringList{
                                        "startcolor \"start color\" ulong #ffffff dyn",
                                        "endcolor \"end color\" ulong #000000 dyn",
                                        QStringLiteral("direction \"direction\" ulong enum 0+%1 [%2] dyn")
                                            .arg(g.base)
                                            .arg(g.choices),
                                    };
    }
    QTest::newRow("wp_picture") << "picture"
                                << QStringList{
                                       "filename \"filename\" string file \"\" len32 dyn",
                                       "load \"load mode\" uchar enum 0+1 [starting|running]",
                                       "transparent \"transparent mode\" uchar enum 0+0 [opaque|transparent] dyn",
                                       "transparentcolor \"transparent color\" ulong #000000 dyn",
                                   };
    QTest::newRow("wp_text") << "text"
                             << QStringList{
                                    "color \"color\" ulong #000000 dyn",
                                    "text \"text\" string \"text\" len32 dyn",
                                    "align \"align\" ulong enum 0+1 " + alignments + " dyn",
                                    "fontsize \"fontsize\" ulong enum 0+0 " + fontSizes + " dyn",
                                };
    QTest::newRow("wp_multiline_text") << "Text display"
                                       << QStringList{"multilinetext \"text\" string \"text\" len0"};
    // The list comes to 33 entries: the index, then font, colour, text and alignment for each of
    // eight states.
    QStringList states{"index \"current index\" uchar u0 dyn"};
    for (int n = 0; n < 8; ++n) {
        // Names and captions count differently. State 0 has no suffix in its names, while captions
        // start at 1, so state 0 declares "font" with caption "font1" and state 3 declares "font3"
        // with caption "font4". Saved files and setters go by the name.
        const QString s = n ? QString::number(n) : QString();
        const QString k = QString::number(n + 1);
        states << QStringLiteral("font%1 \"font%2\" font font").arg(s, k)
               << QStringLiteral("color%1 \"color%2\" ulong #000000").arg(s, k)
               << QStringLiteral("text%1 \"text%2\" string %3 len0").arg(s, k, n ? "\"\"" : "\"text\"")
               << QStringLiteral("align%1 \"align%2\" ulong enum 0+1 %3").arg(s, k, alignments);
    }
    QTest::newRow("wp_bitmap_text") << "Text display" << states;
}

void TestWidgetPlugins::ownPropertiesInOrder()
{
    QFETCH(QString, group);
    QFETCH(QStringList, expected);
    auto widget = create(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);

    // These two are looked up by name on each widget, because the list compared below covers the
    // widget's own group.
    QCOMPARE(hmiProperty(widget.get(), QStringLiteral("click")).caption, QStringLiteral("Button down"));
    QCOMPARE(hmiProperty(widget.get(), QStringLiteral("buttonup")).caption, QStringLiteral("Button up"));
    // Compares whole lists, so a missing, an additional or a moved property fails the row, not
    // just a changed one.
    QCOMPARE(ownDescriptions(widget.get(), group), expected);
}

void TestWidgetPlugins::screenFileHooks_data()
{
    // Names of the widget's properties that its save hook writes itself,
    // and element names that its read hook takes itself.
    QTest::addColumn<QStringList>("writesItself");
    QTest::addColumn<QStringList>("readsItself");
    // For these ten libraries both lists are empty: the hooks are expected to take no property
    // over.
    for (const char *library : {"wp_line", "wp_arrow_line", "wp_panel", "wp_check_box", "wp_rectangle", "wp_ellipse",
                                "wp_gradient_rectangle", "wp_gradient_triangle", "wp_gradient_ellipse", "wp_picture"})
        QTest::newRow(library) << QStringList() << QStringList();
    QTest::newRow("wp_button") << QStringList{"font_size", "pic_name"} << QStringList{"font_size", "pic_name"};
    QTest::newRow("wp_text") << QStringList{"fontsize"} << QStringList{"fontsize"};
    // The two sides need not match. The read hook also takes the bitmap element that saving the
    // text produces, but color, which is written along with it, is not on the list.
    QTest::newRow("wp_multiline_text") << QStringList{"multilinetext"} << QStringList{"multilinetext", "bitmap"};
    // Builds 8 font properties and 64 element names, eight for each state. Saving works on the
    // whole font property, reading on its single elements. The element "fontheight" is accepted on
    // reading although the save hook writes "pointsize" instead.
    QStringList fonts, elements;
    for (int n = 0; n < 8; ++n) {
        const QString s = n ? QString::number(n) : QString();
        fonts << "font" + s;
        for (const char *element : {"fontname", "fontheight", "pointsize", "fontweight", "fontitalic",
                                    "fontunderline", "fontstrikeout", "bitmap"})
            elements << QLatin1String(element) + s;
    }
    QTest::newRow("wp_bitmap_text") << fonts << elements;
}

void TestWidgetPlugins::screenFileHooks()
{
    QFETCH(QStringList, writesItself);
    QFETCH(QStringList, readsItself);
    auto widget = create(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    checkFileHooks(widget.get(), writesItself, readsItself, QStringLiteral("ulong"), QStringLiteral("1"),
                   {QStringLiteral("bitmap")});
}

// The rows tie a size in points to its index among the choices: 24 goes with index 4 and 48 with
// index 5. A number that is not offered, such as 13, and text that is no number both end at index
// 0, the default, with "0" as the size.
void TestWidgetPlugins::fontSizeIsStoredInPoints_data()
{
    addFontSizeRows({{"wp_button", "font_size"}, {"wp_text", "fontsize"}},
                    {{"24", "24", 4, "24"},
                     {"48", "48", 5, "48"},
                     {"default", "0", 0, "0"},
                     {"not a choice", "13", 0, "0"},
                     {"not a number", "big", 0, "0"}});
}

void TestWidgetPlugins::fontSizeIsStoredInPoints()
{
    checkFontSize();
}

// Two libraries are expected to register a runtime class, named like their widget. The others get
// an empty list and are still run, so that a class registered by one of them is noticed.
void TestWidgetPlugins::moduleInitRegistersRuntimeClasses_data()
{
    QTest::addColumn<QStringList>("classes");
    for (const QString &library : kLibraries) {
        QStringList classes;
        if (library == QLatin1String("wp_arrow_line"))
            classes << QStringLiteral("arrowline");
        else if (library == QLatin1String("wp_panel"))
            classes << QStringLiteral("panel");
        QTest::newRow(qPrintable(library)) << classes;
    }
}

// Drawn only: no per-instance state, no variable, no events.
void TestWidgetPlugins::moduleInitRegistersRuntimeClasses()
{
    QFETCH(QStringList, classes);
    checkRuntimeClasses(QString::fromLatin1(QTest::currentDataTag()), classes, QStringLiteral("draw"));
}

void TestWidgetPlugins::designerPluginManagerKeepsThem()
{
    // The widget names follow the order of kLibraries, one for each library. They are the names
    // from the plug-in answers, so wp_check_box appears as "checkbox" and wp_multiline_text as
    // "MultilineText".
    checkDesignerKeeps(kLibraries, {"line", "arrowline", "panel", "button", "checkbox", "rectangle", "ellipse",
                                    "gradrectangle", "gradtriangle", "gradellipse", "picture", "text",
                                    "MultilineText", "bmptext"});
}

// Checks the rule Qt has for plug-in instances: repeated calls return one shared object, and once
// that object has been deleted the next call makes a new one instead of returning a dangling
// pointer. The library is loaded directly with QLibrary to reach the exported function itself.
void TestWidgetPlugins::pluginInstanceIsGuarded()
{
    QLibrary library(modulePath(QStringLiteral("wp_rectangle")));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    using Instance = QObject *(*)();
    // resolve() returns an untyped function pointer, so the cast has to match the exported
    // signature: no arguments and a QObject pointer as result. A missing symbol gives null, which
    // the next check catches before the call.
    auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
    QVERIFY(instance);
    // A QPointer becomes null when its object is destroyed. That is how the deletion is confirmed
    // below; a raw pointer would keep the old address.
    QPointer<QObject> first = instance();
    QVERIFY(first);
    QCOMPARE(instance(), first.data());
    delete first.data();
    QVERIFY(!first);
    QObject *second = instance();
    QVERIFY(second);
    // The new object is recognised by its class name and not by a different address, because the
    // allocator may reuse the memory just freed.
    QCOMPARE(QString::fromLatin1(second->metaObject()->className()), QStringLiteral("RectanglePlugin"));
    QCOMPARE(instance(), second);
}

// Provides main() and the application object that the widgets need. The moc output is included
// below because the class with Q_OBJECT is defined in this .cpp file.
QTEST_MAIN(TestWidgetPlugins)
#include "tst_widgetplugins.moc"
