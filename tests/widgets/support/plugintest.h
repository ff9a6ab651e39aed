// The checks every widget plug-in library passes, whatever its family: the
// plug-in object the designer loads and its widget-box answers, the widget
// it creates, the exports of the first plug-in generation, the runtime
// classes module_init registers, the screen-file hooks, the font sizes
// stored in points, and readable descriptions of the HMI properties a
// widget declares. Each family's test holds the table of its plug-ins and
// what only its own widgets do.
#ifndef PLUGINTEST_H
#define PLUGINTEST_H

#include "../basic/wptest.h"

#include "pluginmanager.h"
#include "qdesignerformeditorinterface.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLibrary>
#include <QTest>

// Leaves the calling test function when a check in a helper has failed.
#define PLUGINTEST_CHECK(call)                                                                                  \
    do {                                                                                                        \
        call;                                                                                                   \
        if (QTest::currentTestFailed())                                                                         \
            return;                                                                                             \
    } while (false)

namespace plugintest {

using namespace wptest;

// The basic properties every widget declares first, then its two events.
inline const QStringList &basicNames()
{
    static const QStringList names{"name",  "left",     "top",   "right",      "bottom",  "width",
                                   "height", "visible", "enable", "noredraw", "flash",   "flashspeed",
                                   "xoffset", "yoffset", "click", "buttonup"};
    return names;
}

// The HMI property names of a widget in declaration order.
inline QStringList hmiNames(const QHmiWidget *widget)
{
    QStringList names;
    for (const QByteArray &name : widget->dynamicPropertyNames()) {
        if (name.startsWith("hmi_"))
            names << QString::fromLatin1(name.mid(4));
    }
    return names;
}

inline QString valueText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QColor:
        return v.value<QColor>().name();
    case QMetaType::QFont:
        return QStringLiteral("font");
    case QMetaType::QString:
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case QMetaType::QStringList:
        return QLatin1Char('[') + v.toStringList().join(u'|') + QLatin1Char(']');
    case QMetaType::UInt:
        return QLatin1Char('u') + v.toString();
    case QMetaType::Float:
        return QLatin1Char('f') + v.toString();
    case QMetaType::Double:
        return QLatin1Char('d') + v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
        return v.toString();
    default:
        return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
    }
}

// name "caption" type, then the value (an enumeration as index+base and its
// choices; a variable, file or display-field binding marked so), the
// reserved length of a text, and "dyn" when the property may carry a
// dynamic property.
inline QString describe(const QHmiProperty &p)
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
    case QHmiProperty::DisplayFieldKind:
        s += QStringLiteral(" fields %1:[%2] ").arg(p.fieldKind).arg(p.fieldList.join(u'|')) + valueText(p.value);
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

// The widget's own properties after the basic ones, described, each
// checked to be of `group`.
inline QStringList ownDescriptions(const QHmiWidget *widget, const QString &group)
{
    QStringList own;
    [&] {
        const QStringList names = hmiNames(widget);
        QCOMPARE(names.mid(0, basicNames().size()), basicNames());
        for (const QString &name : names.mid(basicNames().size())) {
            const QHmiProperty p = hmiProperty(widget, name);
            QCOMPARE(p.group, group);
            own << describe(p);
        }
    }();
    return own;
}

// The short form of widgets whose properties are all "ulong" words that
// accept a dynamic property: name "caption", then the value (a colour as
// #rrggbb, an enumeration as index+base [choices]); another type is
// marked, and so is a property without a dynamic one (with `noDynamic`).
inline QString describeWord(const QHmiProperty &p, const QString &noDynamic)
{
    QString s = p.name + QStringLiteral(" \"") + p.caption + QStringLiteral("\" ");
    if (p.kind == QHmiProperty::EnumKind)
        s += QStringLiteral("enum %1+%2 [%3]").arg(p.value.toInt()).arg(p.enumBase).arg(p.enumNames.join(u'|'));
    else if (p.value.typeId() == QMetaType::QColor)
        s += p.value.value<QColor>().name();
    else if (p.value.typeId() == QMetaType::UInt)
        s += p.value.toString();
    else
        s += QStringLiteral("%1:%2").arg(QString::fromLatin1(p.value.typeName()), p.value.toString());
    if (p.type != QLatin1String("ulong"))
        s += QStringLiteral(" type ") + p.type;
    if (!p.supportsDynamic)
        s += QLatin1Char(' ') + noDynamic;
    return s;
}

// The designer's plug-in manager, pointed at the modules folder, loads
// every one of `libraries` and registers the widgets `names`, each under
// its own XML class name.
inline void checkDesignerKeeps(const QStringList &libraries, const QStringList &names)
{
    QDesignerFormEditorInterface core;
    auto *manager = new QDesignerPluginManager(&core);
    manager->setPluginPaths({QFileInfo(modulePath(libraries.first())).absolutePath()});
    for (const QString &library : libraries)
        QVERIFY2(!manager->failedPlugins().contains(modulePath(library)),
                 qPrintable(manager->failureReason(modulePath(library))));
    QStringList registered;
    for (QDesignerCustomWidgetInterface *widget : manager->registeredCustomWidgets())
        registered << widget->name();
    for (const QString &name : names) {
        QVERIFY2(registered.contains(name), qPrintable(name));
        QCOMPARE(manager->customWidgetData(name).xmlClassName(), name);
    }
}

// The runtime classes registered so far, in order of first registration.
inline QStringList classNames()
{
    QStringList names;
    for (int i = 0; i < zq_class_count(); ++i) {
        char name[128];
        zq_class_name(i, name, sizeof name);
        names << QString::fromLatin1(name);
    }
    return names;
}

// The callbacks a runtime class has, as "create draw destroy changed
// event" with the missing ones left out.
inline QString callbackNames(const widget_class_ops *ops)
{
    QStringList set;
    if (ops->create)
        set << QStringLiteral("create");
    if (ops->draw)
        set << QStringLiteral("draw");
    if (ops->destroy)
        set << QStringLiteral("destroy");
    if (ops->changed)
        set << QStringLiteral("changed");
    if (ops->event)
        set << QStringLiteral("event");
    return set.join(u' ');
}

// The entry of `library` in a table of plug-ins (entries with a
// `library` field), or null.
template <class Entry>
const Entry *entryOf(const QList<Entry> &table, const QString &library)
{
    for (const Entry &entry : table)
        if (library == QLatin1String(entry.library))
            return &entry;
    return nullptr;
}

// One data row, tagged with the library, per entry of a table of plug-ins.
template <class Entry>
void addLibraryRows(const QList<Entry> &table)
{
    QTest::addColumn<QString>("library");
    for (const Entry &entry : table)
        QTest::newRow(entry.library) << QString::fromLatin1(entry.library);
}

// What a plug-in library answers the widget box.
struct PluginFacts {
    QString library;
    QString pluginClass;
    QString name;    // the widget class
    QString group;   // the widget-box group
    QString include; // the widget-box text
};

// Loads the library's plug-in object as the designer does and checks it
// and its widget-box answers: the interface id of the first generation, the
// plug-in class, the interface cast, name, group and text, no tool tip, no
// "what's this", no container, the XML of a widget named after its class in
// lower case. Returns the interface (null after a failed check).
inline QDesignerCustomWidgetInterface *checkedPlugin(const PluginFacts &facts)
{
    QDesignerCustomWidgetInterface *none = nullptr;
    QPluginLoader loader(modulePath(facts.library));
    [&] {
        QCOMPARE(loader.metaData().value(QStringLiteral("IID")).toString(),
                 QStringLiteral("com.orvane.Qt.StaVio.CustomWidget"));
    }();
    if (QTest::currentTestFailed())
        return none;
    QObject *root = loader.instance();
    auto *iface = qobject_cast<QDesignerCustomWidgetInterface *>(root);
    [&] {
        QVERIFY2(root, qPrintable(loader.errorString()));
        QCOMPARE(QString::fromLatin1(root->metaObject()->className()), facts.pluginClass);
        QVERIFY(iface);
        QCOMPARE(root->qt_metacast("QDesignerCustomWidgetInterface"), static_cast<void *>(iface));
        QCOMPARE(iface->name(), facts.name);
        QCOMPARE(iface->group(), facts.group);
        QCOMPARE(iface->includeFile(), facts.include);
        QCOMPARE(iface->toolTip(), QString());
        QCOMPARE(iface->whatsThis(), QString());
        QVERIFY(!iface->isContainer());
        QCOMPARE(iface->domXml(),
                 QStringLiteral("<widget class=\"%1\" name=\"%2\"/>").arg(facts.name, facts.name.toLower()));
    }();
    return QTest::currentTestFailed() ? none : iface;
}

// initialize() may be called again; the plug-in stays initialised.
inline void checkInitialize(QDesignerCustomWidgetInterface *iface)
{
    iface->initialize(nullptr);
    QVERIFY(iface->isInitialized());
    iface->initialize(nullptr);
    QVERIFY(iface->isInitialized());
}

// A widget the plug-in creates under `parent`: of the plug-in's class, an
// HMI widget. Null after a failed check.
inline QWidget *checkedWidget(QDesignerCustomWidgetInterface *iface, QWidget *parent)
{
    QWidget *widget = iface->createWidget(parent);
    [&] {
        QVERIFY(widget);
        QCOMPARE(widget->parentWidget(), parent);
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), iface->name());
        QVERIFY(qobject_cast<QHmiWidget *>(widget));
    }();
    return QTest::currentTestFailed() ? nullptr : widget;
}

// The exports of a first-generation plug-in library: one plug-in object
// however often it is asked for, the verification text of that generation
// and the runtime core's module_init and module_exit.
inline void checkLibraryExports(const QString &library)
{
    QLibrary lib(modulePath(library));
    using Instance = QObject *(*)();
    auto instance = reinterpret_cast<Instance>(lib.resolve("qt_plugin_instance"));
    QVERIFY2(instance, qPrintable(library));
    QCOMPARE(instance(), instance());
    using Text = const char *(*)();
    auto verification = reinterpret_cast<Text>(lib.resolve("qt_plugin_query_verification_data"));
    QVERIFY(verification);
    QCOMPARE(QByteArray(verification()), QByteArray("pattern=QT_PLUGIN_VERIFICATION_DATA\nversion=4.6.0\n"
                                                    "debug=false\nbuildkey=Windows mingw release full-config"));
    QVERIFY(lib.resolve("module_init") && lib.resolve("module_exit"));
}

// Loads the library for the runtime core: module_init answers 1 and adds
// exactly `classes`, in that order, each with the callbacks named in
// `callbacks` (as callbackNames() gives them); unloading takes them away.
inline void checkRuntimeClasses(const QString &library, const QStringList &classes, const QString &callbacks)
{
    const QStringList before = classNames();
    int result = 0;
    void *module = zq_module_load(QFile::encodeName(modulePath(library)), &result);
    QVERIFY2(module, zq_module_error());
    QCOMPARE(result, 1);
    QStringList added = classNames();
    for (const QString &name : before)
        added.removeOne(name);
    QCOMPARE(added, classes);
    for (const QString &name : classes) {
        const widget_class_ops *ops = zq_class_find(qPrintable(name));
        QVERIFY2(ops, qPrintable(name));
        QCOMPARE(callbackNames(ops), callbacks);
    }
    zq_module_unload(module);
    for (const QString &name : classes)
        QVERIFY(!zq_class_find(qPrintable(name)));
}

// The screen-file hooks: the save hook writes exactly the properties in
// `writesItself` in a form of its own (and nothing for an unknown name);
// the load hook takes exactly the elements in `readsItself`, asked with
// the widget's property names, those elements, `otherElements` and an
// unknown name, each as a `type` element holding `storedValue`. The rest is
// left to the ordinary writing and reading.
inline void checkFileHooks(QHmiWidget *widget, const QStringList &writesItself, const QStringList &readsItself,
                           const QString &type, const QString &storedValue, const QStringList &otherElements = {})
{
    const QStringList names = hmiNames(widget) << QStringLiteral("unknown");
    for (const QString &name : names) {
        bool handled = true;
        const QString xml = saved(widget, name, &handled);
        QVERIFY2(handled == writesItself.contains(name), qPrintable(name));
        QVERIFY2(handled == !xml.isEmpty(), qPrintable(name));
    }
    for (const QString &name : names + readsItself + otherElements) {
        const bool handled = widget->loadProperty(name, type, QString(), storedValue);
        QVERIFY2(handled == readsItself.contains(name), qPrintable(name));
    }
}

// A widget whose properties in `ownForm` (and only those) are written and
// read in a form of their own.
inline void checkFileHooks(QHmiWidget *widget, const QStringList &ownForm, const QString &storedValue)
{
    checkFileHooks(widget, ownForm, ownForm, QStringLiteral("ulong"), storedValue);
}

// Rows for checkFontSize(): a stored text, the choice it selects and the
// text written back.
struct FontSizeCase {
    const char *tag, *read;
    int index;
    const char *written;
};

inline void addFontSizeRows(const QList<QPair<const char *, const char *>> &fields, const QList<FontSizeCase> &cases)
{
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("written");
    for (const auto &field : fields)
        for (const FontSizeCase &c : cases)
            QTest::addRow("%s %s, %s", field.first, field.second, c.tag)
                << field.first << field.second << c.read << c.index << c.written;
}

// The file holds the size in points, the property the choice index.
inline void checkFontSize()
{
    QFETCH(QString, library);
    QFETCH(QString, name);
    QFETCH(QString, read);
    QFETCH(int, index);
    QFETCH(QString, written);
    auto widget = create(library);
    QVERIFY(widget);
    widget->setPropertyValue(name, 2);
    QVERIFY(widget->loadProperty(name, QStringLiteral("ulong"), QString(), read));
    QCOMPARE(intValue(widget.get(), name), index);
    QCOMPARE(saved(widget.get(), name), element(name, QStringLiteral("ulong"), written));
}

} // namespace plugintest

#endif
