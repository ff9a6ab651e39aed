// Every widget library of the basic family, loaded as the designer loads
// it (the plug-in object and its answers, the widget and the HMI
// properties it declares, the screen-file hooks) and as the runtime core
// loads it (module_init and the classes it registers).
#include "wptest.h"

#include "pluginmanager.h"
#include "qdesignerformeditorinterface.h"

#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QTest>

using namespace wptest;

namespace {

const QStringList kBasicProperties{
    QStringLiteral("name"),    QStringLiteral("left"),     QStringLiteral("top"),        QStringLiteral("right"),
    QStringLiteral("bottom"),  QStringLiteral("width"),    QStringLiteral("height"),     QStringLiteral("visible"),
    QStringLiteral("enable"),  QStringLiteral("noredraw"), QStringLiteral("flash"),      QStringLiteral("flashspeed"),
    QStringLiteral("xoffset"), QStringLiteral("yoffset"),  QStringLiteral("click"),      QStringLiteral("buttonup")};

const QStringList kLibraries{
    QStringLiteral("wp_line"),       QStringLiteral("wp_arrow_line"),         QStringLiteral("wp_panel"),
    QStringLiteral("wp_button"),     QStringLiteral("wp_check_box"),          QStringLiteral("wp_rectangle"),
    QStringLiteral("wp_ellipse"),    QStringLiteral("wp_gradient_rectangle"), QStringLiteral("wp_gradient_triangle"),
    QStringLiteral("wp_gradient_ellipse"), QStringLiteral("wp_picture"),      QStringLiteral("wp_text"),
    QStringLiteral("wp_multiline_text"),   QStringLiteral("wp_bitmap_text")};

QString valueText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QColor:
        return v.value<QColor>().name();
    case QMetaType::QFont:
        return QStringLiteral("font");
    case QMetaType::QString:
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case QMetaType::UInt:
        return QLatin1Char('u') + v.toString();
    case QMetaType::Float:
        return QLatin1Char('f') + v.toString();
    case QMetaType::Int:
        return v.toString();
    default:
        return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
    }
}

// name "caption" type, then the value (an enumeration as index+base and its
// choices; a variable or file binding marked so), the reserved length of a
// text, and "dyn" when the property may carry a dynamic property.
QString describe(const QHmiProperty &p)
{
    QString s = p.name + QStringLiteral(" \"") + p.caption + QStringLiteral("\" ") + p.type;
    switch (p.kind) {
    case QHmiProperty::EnumKind:
        s += QStringLiteral(" enum %1+%2 [%3]").arg(p.value.toInt()).arg(p.enumBase).arg(p.enumNames.join(u'|'));
        break;
    case QHmiProperty::VariableKind:
        s += QStringLiteral(" var ") + valueText(p.value);
        break;
    case QHmiProperty::FileKind:
        s += QStringLiteral(" file ") + valueText(p.value);
        break;
    default:
        s += QLatin1Char(' ') + valueText(p.value);
        break;
    }
    if (p.type == QLatin1String("string"))
        s += QStringLiteral(" len%1").arg(p.length);
    if (p.supportsDynamic)
        s += QStringLiteral(" dyn");
    return s;
}

// The HMI property names of a widget in declaration order.
QStringList hmiNames(const QHmiWidget *widget)
{
    QStringList names;
    for (const QByteArray &name : widget->dynamicPropertyNames()) {
        if (name.startsWith("hmi_"))
            names << QString::fromLatin1(name.mid(4));
    }
    return names;
}

QStringList classNames()
{
    QStringList names;
    for (int i = 0; i < zq_class_count(); ++i) {
        char name[128];
        zq_class_name(i, name, sizeof name);
        names << QString::fromLatin1(name);
    }
    return names;
}

} // namespace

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

    QPluginLoader loader(modulePath(library));
    QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(),
             QStringLiteral("com.orvane.Qt.StaVio.CustomWidget"));
    QObject *root = loader.instance();
    QVERIFY2(root, qPrintable(loader.errorString()));
    QCOMPARE(QString::fromLatin1(root->metaObject()->className()), pluginClass);
    auto *iface = qobject_cast<QDesignerCustomWidgetInterface *>(root);
    QVERIFY(iface);
    QCOMPARE(root->qt_metacast("QDesignerCustomWidgetInterface"), static_cast<void *>(iface));
    QCOMPARE(root->qt_metacast("com.orvane.Qt.StaVio.CustomWidgetCollection"), nullptr);

    QCOMPARE(iface->name(), name);
    QCOMPARE(iface->includeFile(), display);
    QCOMPARE(iface->group(), group);
    QCOMPARE(iface->toolTip(), QString());
    QCOMPARE(iface->whatsThis(), QString());
    QVERIFY(!iface->isContainer());
    QCOMPARE(iface->domXml(), QStringLiteral("<widget class=\"%1\" name=\"%2\"/>").arg(name, name.toLower()));
    const QIcon icon = iface->icon();
    QCOMPARE(!icon.isNull(), ownIcon);
    if (ownIcon)
        QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));

    QVERIFY(!iface->isInitialized());
    iface->initialize(nullptr);
    QVERIFY(iface->isInitialized());
    iface->initialize(nullptr);
    QVERIFY(iface->isInitialized());

    QWidget parent;
    QWidget *widget = iface->createWidget(&parent);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget(), &parent);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), name);
    QVERIFY(qobject_cast<QHmiWidget *>(widget));
}

void TestWidgetPlugins::ownPropertiesInOrder_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");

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
    for (const char *shape : {"rectangle", "ellipse"}) {
        QTest::newRow(qPrintable(QStringLiteral("wp_") + QLatin1String(shape)))
            << QString::fromLatin1(shape)
            << QStringList{"edgecolor \"edge color\" ulong #000000 dyn", "fillcolor \"fill color\" ulong #ffffff dyn"};
    }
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
    QStringList states{"index \"current index\" uchar u0 dyn"};
    for (int n = 0; n < 8; ++n) {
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

    const QStringList names = hmiNames(widget.get());
    QCOMPARE(names.mid(0, kBasicProperties.size()), kBasicProperties);
    QCOMPARE(hmiProperty(widget.get(), QStringLiteral("click")).caption, QStringLiteral("Button down"));
    QCOMPARE(hmiProperty(widget.get(), QStringLiteral("buttonup")).caption, QStringLiteral("Button up"));

    QStringList own;
    for (const QString &name : names.mid(kBasicProperties.size())) {
        const QHmiProperty p = hmiProperty(widget.get(), name);
        QCOMPARE(p.group, group);
        own << describe(p);
    }
    QCOMPARE(own, expected);
}

void TestWidgetPlugins::screenFileHooks_data()
{
    // Names of the widget's properties that its save hook writes itself,
    // and element names that its read hook takes itself.
    QTest::addColumn<QStringList>("writesItself");
    QTest::addColumn<QStringList>("readsItself");
    for (const char *library : {"wp_line", "wp_arrow_line", "wp_panel", "wp_check_box", "wp_rectangle", "wp_ellipse",
                                "wp_gradient_rectangle", "wp_gradient_triangle", "wp_gradient_ellipse", "wp_picture"})
        QTest::newRow(library) << QStringList() << QStringList();
    QTest::newRow("wp_button") << QStringList{"font_size", "pic_name"} << QStringList{"font_size", "pic_name"};
    QTest::newRow("wp_text") << QStringList{"fontsize"} << QStringList{"fontsize"};
    QTest::newRow("wp_multiline_text") << QStringList{"multilinetext"} << QStringList{"multilinetext", "bitmap"};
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

    const QStringList names = hmiNames(widget.get());
    for (const QString &name : names) {
        bool handled = true;
        const QString xml = saved(widget.get(), name, &handled);
        QVERIFY2(handled == writesItself.contains(name), qPrintable(name));
        QVERIFY2(handled == !xml.isEmpty(), qPrintable(name));
    }
    QStringList elementNames = names;
    elementNames << readsItself << QStringLiteral("bitmap") << QStringLiteral("unknown");
    for (const QString &name : elementNames) {
        const bool handled = widget->loadProperty(name, QStringLiteral("ulong"), QString(), QStringLiteral("1"));
        QVERIFY2(handled == readsItself.contains(name), qPrintable(name));
    }
}

void TestWidgetPlugins::fontSizeIsStoredInPoints_data()
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("written");
    const struct {
        const char *library, *name;
    } widgets[] = {{"wp_button", "font_size"}, {"wp_text", "fontsize"}};
    for (const auto &w : widgets) {
        const auto row = [&w](const char *tag) -> QTestData & {
            return QTest::addRow("%s, %s", w.library, tag) << w.library << w.name;
        };
        row("24") << "24" << 4 << "24";
        row("48") << "48" << 5 << "48";
        row("default") << "0" << 0 << "0";
        row("not a choice") << "13" << 0 << "0";
        row("not a number") << "big" << 0 << "0";
    }
}

// The file holds the size in points, the property the choice index.
void TestWidgetPlugins::fontSizeIsStoredInPoints()
{
    QFETCH(QString, library);
    QFETCH(QString, name);
    QFETCH(QString, read);
    QFETCH(int, index);
    QFETCH(QString, written);
    auto widget = create(library);
    widget->setPropertyValue(name, 2);
    QVERIFY(widget->loadProperty(name, QStringLiteral("ulong"), QString(), read));
    QCOMPARE(intValue(widget.get(), name), index);
    QCOMPARE(saved(widget.get(), name), element(name, QStringLiteral("ulong"), written));
}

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

void TestWidgetPlugins::moduleInitRegistersRuntimeClasses()
{
    QFETCH(QStringList, classes);
    const QStringList before = classNames();
    int result = 0;
    void *module = zq_module_load(QFile::encodeName(modulePath(QString::fromLatin1(QTest::currentDataTag()))),
                                  &result);
    QVERIFY2(module, zq_module_error());
    QCOMPARE(result, 1);
    QStringList added = classNames();
    for (const QString &name : before)
        added.removeOne(name);
    QCOMPARE(added, classes);
    for (const QString &name : classes) {
        // Drawn only: no per-instance state, no variable, no events.
        const widget_class_ops *ops = zq_class_find(qPrintable(name));
        QVERIFY(ops);
        QVERIFY(!ops->create && ops->draw && !ops->destroy && !ops->changed && !ops->event);
    }
    zq_module_unload(module);
    for (const QString &name : classes)
        QVERIFY(!zq_class_find(qPrintable(name)));
}

void TestWidgetPlugins::designerPluginManagerKeepsThem()
{
    QDesignerFormEditorInterface core;
    auto *manager = new QDesignerPluginManager(&core);
    manager->setPluginPaths({QFileInfo(modulePath(kLibraries.first())).absolutePath()});
    for (const QString &library : kLibraries)
        QVERIFY2(!manager->failedPlugins().contains(modulePath(library)),
                 qPrintable(manager->failureReason(modulePath(library))));
    QStringList names;
    for (QDesignerCustomWidgetInterface *widget : manager->registeredCustomWidgets())
        names << widget->name();
    for (const char *name : {"line", "arrowline", "panel", "button", "checkbox", "rectangle", "ellipse",
                             "gradrectangle", "gradtriangle", "gradellipse", "picture", "text", "MultilineText",
                             "bmptext"}) {
        QVERIFY2(names.contains(QLatin1String(name)), name);
        QCOMPARE(manager->customWidgetData(QLatin1String(name)).xmlClassName(), QLatin1String(name));
    }
}

void TestWidgetPlugins::pluginInstanceIsGuarded()
{
    QLibrary library(modulePath(QStringLiteral("wp_rectangle")));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    using Instance = QObject *(*)();
    auto instance = reinterpret_cast<Instance>(library.resolve("qt_plugin_instance"));
    QVERIFY(instance);
    QPointer<QObject> first = instance();
    QVERIFY(first);
    QCOMPARE(instance(), first.data());
    delete first.data();
    QVERIFY(!first);
    QObject *second = instance();
    QVERIFY(second);
    QCOMPARE(QString::fromLatin1(second->metaObject()->className()), QStringLiteral("RectanglePlugin"));
    QCOMPARE(instance(), second);
}

QTEST_MAIN(TestWidgetPlugins)
#include "tst_widgetplugins.moc"
