// The nineteen switch libraries as the designer loads them (plug-in object,
// its answers, the design-time widget and the HMI properties it declares)
// and as the runtime core loads them (module_init and the class table it
// registers).
#include "plugintest.h"
#include "switchtest.h"

#include <QTest>

using namespace wptest;
using namespace switchtest;

namespace {

// name "caption" followed by the value: a colour, a number, the variable
// binding or the enumeration index with its choices; "dyn" for a property
// the compiled project reads.
QString describe(const QHmiProperty &p)
{
    // The text built here must match the strings from var(), col(), num(), upDown() and
    // closeOpen() character for character. A spacing change on one side fails every row that uses
    // that form.
    QString s = p.name + QStringLiteral(" \"") + p.caption + QStringLiteral("\" ") + p.type + QLatin1Char(' ');
    // The kind is tested before the value's type, because an enumeration or variable property is
    // told apart by its kind alone. An enumeration with index 1, base 0 and two choices reads
    // "enum 1+0 [BUTTON_UP|BUTTON_DOWN]". The joined names go in as the last argument, so a
    // percent sign inside a name cannot be taken for a place marker.
    if (p.kind == QHmiProperty::EnumKind)
        s += QStringLiteral("enum %1+%2 [%3]").arg(p.value.toInt()).arg(p.enumBase).arg(p.enumNames.join(u'|'));
    else if (p.kind == QHmiProperty::VariableKind)
        s += QStringLiteral("var \"%1\"").arg(p.value.toString());
    else if (p.value.typeId() == QMetaType::QColor)
        s += p.value.value<QColor>().name(QColor::HexArgb);
    else if (p.value.typeId() == QMetaType::UInt)
        s += QLatin1Char('u') + p.value.toString();
    else
        s += QString::fromLatin1(p.value.typeName()) + QLatin1Char(':') + p.value.toString();
    // The mark comes last, so a property that wrongly gains or loses dynamic support shows up as a
    // difference at the end of its line.
    if (p.supportsDynamic)
        s += QStringLiteral(" dyn");
    return s;
}

// The expected line for the variable binding carries no "dyn", so a plug-in that reported the
// variable name as dynamic would fail the comparison.
QString var()
{
    return QStringLiteral("varname \"Variable Name\" string var \"\"");
}

QString col(const char *name, const char *caption, unsigned rgb)
{
    // The extra bit above the 24 colour bits keeps leading zeros: 0x0098D9 becomes "10098d9", and
    // mid(1) drops the 1 to leave "0098d9". The fixed "ff" is the alpha that describe() prints
    // through HexArgb, so a default that is not fully opaque fails.
    return QStringLiteral("%1 \"%2\" ulong #ff%3 dyn")
        .arg(QLatin1String(name), QLatin1String(caption), QString::number(rgb | 0x1000000u, 16).mid(1));
}

QString num(const char *name, const char *caption, unsigned value)
{
    // The "u" is what describe() writes for an unsigned int value. A width of 6 held as a signed
    // int would read "int:6" and not match.
    return QStringLiteral("%1 \"%2\" ulong u%3 dyn").arg(QLatin1String(name), QLatin1String(caption)).arg(value);
}

// The index is the expected default choice, 0 for BUTTON_UP and 1 for BUTTON_DOWN; the "+0" pins
// the enumeration base.
QString upDown(int index)
{
    return QStringLiteral("direction \"Button Direction\" ulong enum %1+0 [BUTTON_UP|BUTTON_DOWN] dyn").arg(index);
}

// Same property name and caption as upDown() but with other choices, so each row has to pick the
// helper that fits its library.
QString closeOpen(int index)
{
    return QStringLiteral("direction \"Button Direction\" ulong enum %1+0 [ClOSE|OPEN] dyn").arg(index);
}

} // namespace

// Qt Test runs each _data function first and then calls the matching slot once per row, so a
// failure names the library it came from and the remaining rows still run.
class TestSwitchPlugins : public QObject
{
    Q_OBJECT

private slots:
    void pluginAnswers_data();
    void pluginAnswers();
    void ownPropertiesInOrder_data();
    void ownPropertiesInOrder();
    void moduleInitRegistersTheClass_data();
    void moduleInitRegistersTheClass();
};

void TestSwitchPlugins::pluginAnswers_data()
{
    QTest::addColumn<int>("member");
    // newRow() copies the tag, so the temporary string behind qPrintable() only has to last for
    // this statement.
    for (int n = 1; n <= 19; ++n)
        QTest::newRow(qPrintable(library(n))) << n;
}

void TestSwitchPlugins::pluginAnswers()
{
    QFETCH(int, member);
    const QString name = QString::fromLatin1(className(member));

    QDesignerCustomWidgetInterface *iface;
    // The assignment sits inside the macro's argument, so iface is set by the same call that
    // checks the plug-in's answers against the expected names and the "Switch" group.
    PLUGINTEST_CHECK(iface = plugintest::checkedPlugin(
                         {library(member), name + QStringLiteral("Plugin"), name, QStringLiteral("Switch"), name}));
    QObject *root = pluginRoot(library(member));
    // The loader keeps one plug-in object for the library.
    QCOMPARE(QPluginLoader(modulePath(library(member))).instance(), root);
    QCOMPARE(root->metaObject()->superClass(), &QObject::staticMetaObject);
    // The cast by interface identifier has to yield the interface part of the object. With several
    // base classes that address may differ from root, which is why the comparison is with iface.
    QCOMPARE(root->qt_metacast("com.orvane.Qt.StaVio.CustomWidget"), static_cast<void *>(iface));
    QVERIFY(iface->icon().isNull());
    PLUGINTEST_CHECK(plugintest::checkInitialize(iface));

    QWidget parent;
    QWidget *widget;
    PLUGINTEST_CHECK(widget = plugintest::checkedWidget(iface, &parent));
    // The widget's meta-object derives straight from the HMI widget base's.
    QCOMPARE(widget->metaObject()->superClass(), &QHmiWidget::staticMetaObject);
    // qt_metacast() gives null for a class name outside the object's inheritance chain, so this
    // ties the widget to the class name that the runtime module registers as well.
    QCOMPARE(widget->qt_metacast(className(member).constData()), static_cast<void *>(widget));
    auto *hmi = qobject_cast<QHmiWidget *>(widget);
    QVERIFY(hmi);
    // Every property goes to the screen file by the generic means.
    bool handled = true;
    // The flag starts out true, so a call that left it untouched would fail the next check; the
    // widget has to clear it.
    saved(hmi, QStringLiteral("backcolor"), &handled);
    QVERIFY(!handled);
    // Even a well-formed value of the right type has to be turned down, which leaves loading to
    // the generic path just like saving.
    QVERIFY(!hmi->loadProperty(QStringLiteral("backcolor"), QStringLiteral("ulong"), QString(),
                               QStringLiteral("255")));
}

void TestSwitchPlugins::ownPropertiesInOrder_data()
{
    QTest::addColumn<int>("member");
    QTest::addColumn<QStringList>("expected");

    const QString back = col("backcolor", "Background Color", 0xD2597D);
    const QString shadow1 = col("shadowcolor1", "Top Shadow Color", 0xF3D3DD);
    const QString shadow2 = col("shadowcolor2", "Bottom Shadow Color", 0x77203A);
    const QString shadowWidth = num("shadowwidth", "Shadow Width", 6);
    // The order inside these lists matters, since they are compared with the properties in the
    // order the widget declares them.
    const QStringList pressRelease{var(),   back,      col("presscolor", "Press Color", 0xFFFF00),
                                   col("releasecolor", "Release Color", 0x00FF00),
                                   shadow1, shadow2,   upDown(0),
                                   shadowWidth};
    // The same set as pressRelease without the press and release colours.
    const QStringList plain{var(), back, shadow1, shadow2, upDown(0), shadowWidth};
    // There is no variable name and no direction here, which fits the runtime test where Switch8
    // and Switch9 write nothing on a click.
    const QStringList arrows{col("backcolor", "Background Color", 0x666666),
                             col("forecolor", "Foreground Color", 0xC0C0C0),
                             col("arrowcolor", "Arrow Color", 0xFFFF00)};

    // The background has the same default as the shared one but another caption, so it is spelled
    // out instead of reusing back.
    QTest::newRow("Switch1") << 1
                             << QStringList{var(),
                                            col("backcolor", "General Background Color", 0xD2597D),
                                            col("btnbackcolor", "Button Background Color", 0x0098D9),
                                            col("btnshadowcolor1", "Top Button Shadow Color", 0x6FD3FF),
                                            col("btnshadowcolor2", "Bottom Button Shadow Color", 0x00405B),
                                            shadow1,
                                            shadow2,
                                            upDown(0),
                                            shadowWidth,
                                            num("btnshadowwidth", "Button Shadow Width", 3)};
    for (int n : {2, 3, 5, 6, 7})
        QTest::newRow(className(n).constData()) << n << pressRelease;
    for (int n : {4, 11, 12})
        QTest::newRow(className(n).constData()) << n << plain;
    QTest::newRow("Switch8") << 8 << arrows;
    // The variable name comes ahead of the shared arrow colours; apart from that entry the list
    // equals that of Switch8.
    QTest::newRow("Switch9") << 9 << QStringList{var()} + arrows;
    QTest::newRow("Switch10") << 10
                              << QStringList{var(),
                                             col("backcolor", "Background Color", 0x7F7F7F),
                                             col("forecolor", "Foreground Color", 0xC0C0C0),
                                             col("innercirclestartcolor", "Open Begin Color", 0x00FF00),
                                             col("innercircleendcolor", "Open End Color", 0x008800),
                                             col("innercirclestartcolor_up", "Close Begin Color", 0x00886F),
                                             col("innercircleendcolor_up", "Close End Color", 0x008808),
                                             col("outsidecirclestartcolor", "Outside Circle Begin Color", 0xFFFFFF),
                                             col("outsidecircleendcolor", "Outside Circle End Color", 0x000000),
                                             upDown(0)};
    // From here on the direction defaults to index 1, while the rows above that have a direction
    // start at 0.
    QTest::newRow("Switch13") << 13
                              << QStringList{var(),
                                             col("backcolor", "Background Color", 0xC0C0C0),
                                             col("innerstartbackcolor", "Inner Background Begin Color", 0xFFFFFF),
                                             col("innerendbackcolor", "Inner Background End Color", 0x000000),
                                             col("opencolor", "Switch Close Color", 0x00FF00),
                                             col("closecolor", "Switch Open Color", 0xFF0000),
                                             upDown(1)};
    QTest::newRow("Switch14") << 14
                              << QStringList{var(),
                                             col("backcolor", "Background Color", 0xE6E6FA),
                                             col("innerbackcolor", "Inner Background Color", 0xFFFFFF),
                                             col("innershadowcolor", "Shadow Color", 0x7F7F7F),
                                             col("openshadowcolor", "Open Shadow Color", 0xE6E6FA),
                                             col("closeshadowcolor", "Close Shadow Color", 0xC0C0C0),
                                             col("opencolor", "Switch Open Color", 0xFF0000),
                                             col("closecolor", "Switch Close Color", 0x00FF00),
                                             upDown(1)};
    QTest::newRow("Switch15") << 15
                              << QStringList{var(),
                                             col("backcolor", "Background Color", 0xE6E6FA),
                                             col("innerbackcolor", "Inner Background Color", 0x000000),
                                             col("handlestartcolor", "Handle Start Color", 0xC0FFFF),
                                             col("handleendcolor", "Handle End Color", 0x009300),
                                             closeOpen(1)};
    QTest::newRow("Switch16") << 16
                              << QStringList{var(),
                                             col("backcolor", "Background Color", 0xC0C0C0),
                                             col("lightbackcolor1", "Top Light Background Color", 0x009300),
                                             col("lightforecolor1", "Top Light Foreground Color", 0x00FF00),
                                             col("lightbackcolor2", "Bottom Light Background Color", 0xA52A00),
                                             col("lightforecolor2", "Bottom Light Foreground Color", 0xFF0000),
                                             closeOpen(1)};
    QTest::newRow("Switch17") << 17
                              << QStringList{var(),
                                             col("backcolor", "Background Color", 0xC0C0C0),
                                             col("lightbackcolor1", "Light Background Color", 0x009300),
                                             col("opencolor", "Light Open Color", 0x00FF00),
                                             col("closecolor", "Light Close Color", 0xFF0000),
                                             closeOpen(1)};
    QTest::newRow("Switch18") << 18
                              << QStringList{var(),
                                             col("backcolor", "Background Color", 0x7F7F7F),
                                             col("circlebottomcolor", "Knob Bottom Color", 0x32CD32),
                                             col("circletopcolor", "Knob Top Color", 0x00FF00),
                                             closeOpen(1)};
    QTest::newRow("Switch19") << 19
                              << QStringList{var(),
                                             col("backcolor", "Background Color", 0xE6E6FA),
                                             col("innerbackcolor", "Inner Background Color", 0x7F7F7F),
                                             col("openshadowcolor", "Open Shadow Color", 0xFF6F6F),
                                             col("closeshadowcolor", "Close Shadow Color", 0x3EFF3E),
                                             col("opencolor", "Open Color", 0x820000),
                                             col("closecolor", "Close Color", 0x007500),
                                             closeOpen(1)};
}

void TestSwitchPlugins::ownPropertiesInOrder()
{
    QFETCH(int, member);
    QFETCH(QStringList, expected);
    auto widget = create(library(member));
    QVERIFY(widget);

    QStringList names;
    QStringList own;
    for (const QByteArray &key : widget->dynamicPropertyNames()) {
        // Only dynamic properties with this prefix belong to the HMI set; others on the widget are
        // skipped and do not count towards the position.
        if (!key.startsWith("hmi_"))
            continue;
        const QString name = QString::fromLatin1(key.mid(4));
        names << name;
        // The name has already been appended, so "less than or equal" skips exactly the basic
        // properties. With five basic names, the sixth would be the first one described.
        if (names.size() <= plugintest::basicNames().size())
            continue;
        const QHmiProperty p = hmiProperty(widget.get(), name);
        QCOMPARE(p.group, QStringLiteral("Switch"));
        own << describe(p);
    }
    // mid() copes with a list shorter than asked for, so a missing basic property shows as a
    // failed comparison and not as a read out of range.
    QCOMPARE(names.mid(0, plugintest::basicNames().size()), plugintest::basicNames());
    QCOMPARE(own, expected);
    // Colours read back as words with red in the low byte.
    unsigned int word = 0;
    widget->getPropertyValue(QStringLiteral("backcolor"), word);
    const QColor back = hmiProperty(widget.get(), QStringLiteral("backcolor")).value.value<QColor>();
    // For the default 0xD2597D, red D2 stays in the low byte, green 59 moves up 8 bits and blue 7D
    // moves up 16, giving 0x7D59D2. The expected lists all contain "backcolor", so the check
    // applies to every row.
    QCOMPARE(word, unsigned(back.red() | back.green() << 8 | back.blue() << 16));
}

void TestSwitchPlugins::moduleInitRegistersTheClass_data()
{
    pluginAnswers_data();
}

void TestSwitchPlugins::moduleInitRegistersTheClass()
{
    QFETCH(int, member);
    // The call log is compared as a whole below, so entries from an earlier row must be gone
    // before this module is loaded.
    zq_reset();
    int result = 0;
    void *module = zq_module_load(QFile::encodeName(modulePath(library(member))), &result);
    QVERIFY2(module, zq_module_error());
    QCOMPARE(result, 1);
    // Comparing the full list proves that loading makes this one registration and no other logged
    // call.
    QCOMPARE(trace(ZQ_TRACE_CALL), QByteArrayList{"hmi_register_widget_class(" + className(member) + ")"});
    const widget_class_ops *ops = zq_class_find(className(member).constData());
    QVERIFY(ops);
    QVERIFY(ops->create && ops->draw && ops->changed && ops->event);
    // A destroy callback must be absent. In the runtime tests priv is either null or the very
    // pointer that the database lookup returns.
    QVERIFY(!ops->destroy);
    // The table behind ops belongs to the loaded module's registration, so nothing reads ops after
    // this; the class is looked up afresh to show that its name is gone.
    zq_module_unload(module);
    QVERIFY(!zq_class_find(className(member).constData()));
}

// The tests create widgets, so they need the application object that this macro sets up before
// running the slots.
QTEST_MAIN(TestSwitchPlugins)
#include "tst_switchplugins.moc"
