// Helpers of the symbol widget tests, on top of those of the basic widget
// tests: runtime instances drawn into the runtime core's trace, previews
// drawn into the same trace, and the trace lines the primitives leave.
#ifndef SYMTEST_H
#define SYMTEST_H

#include "../support/plugintest.h"
#include "wptest.h"

#include <QLibrary>
#include <QList>
#include <QPair>
#include <QTest>

namespace symtest {

using namespace wptest;

struct Box {
    int x1, y1, x2, y2;
};

using Props = QList<QPair<QByteArray, uint32_t>>;

// The trace of one draw of a new instance of the class with the given
// corners and "ulong" properties; *result gets draw's result.
// Plug-in blocks draw through the drawing library, which forwards to the
// runtime core in its host.
inline QByteArrayList drawn(const char *className, Box box, const Props &props, int *result = nullptr)
{
    guibridge_force_host(1);
    zq_trace_clear();
    hmi_widget_t *w = zq_widget_new(className, "w", nullptr, box.x1, box.y1, box.x2, box.y2);
    if (!w)
        return {QByteArray("no class ") + className};
    for (const auto &p : props)
        zq_widget_set_ulong(w, p.first.constData(), p.second);
    zq_trace_clear();
    const int r = zq_widget_draw(w, nullptr);
    if (result)
        *result = r;
    const QByteArrayList out = trace();
    zq_widget_free(w);
    return out;
}

// What the preview of the widget paints, as the runtime core's trace (the
// drawing library forwards in the runtime host).
inline QByteArrayList previewed(QWidget *widget)
{
    guibridge_force_host(1);
    zq_trace_clear();
    render(widget);
    const QByteArrayList out = trace();
    return out;
}

// Trace lines of the primitives, as the stand-in writes them.
inline QByteArray color(uint32_t word)
{
    return "#" + QByteArray::number(word & 0xFF, 16).rightJustified(2, '0')
        + QByteArray::number((word >> 8) & 0xFF, 16).rightJustified(2, '0')
        + QByteArray::number((word >> 16) & 0xFF, 16).rightJustified(2, '0');
}

inline QByteArray grey(int level)
{
    return color(uint32_t(level) * 0x010101u);
}

inline QByteArray numbers(std::initializer_list<int> values)
{
    QByteArrayList parts;
    for (int v : values)
        parts << QByteArray::number(v);
    return parts.join(',');
}

inline QByteArray line(int x1, int y1, int x2, int y2, const QByteArray &c)
{
    return "gui_line(" + numbers({x1, y1, x2, y2, 1, 1}) + "," + c + ")";
}

inline QByteArray grad(const char *primitive, Box b, const QByteArray &start, const QByteArray &end, int kind)
{
    return QByteArray(primitive) + "([" + numbers({b.x1, b.y1, b.x2, b.y2}) + "]," + start + "," + end + ","
        + QByteArray::number(kind) + ")";
}

inline QByteArray gradRect(Box b, const QByteArray &start, const QByteArray &end, int kind)
{
    return grad("gui_gradrectangle", b, start, end, kind);
}

inline QByteArray gradTriangle(Box b, const QByteArray &start, const QByteArray &end, int kind)
{
    return grad("gui_gradtriangle", b, start, end, kind);
}

inline QByteArray gradEllipse(Box b, const QByteArray &start, const QByteArray &end, int kind)
{
    return grad("gui_gradellipse", b, start, end, kind);
}

inline QByteArray shape(const char *primitive, Box b, const QByteArray &border, const QByteArray &fill)
{
    return QByteArray(primitive) + "(" + numbers({b.x1, b.y1, b.x2, b.y2}) + "," + border + "," + fill + ")";
}

inline QByteArray rectangle(Box b, const QByteArray &border, const QByteArray &fill)
{
    return shape("gui_rectangle", b, border, fill);
}

inline QByteArray ellipse(Box b, const QByteArray &border, const QByteArray &fill)
{
    return shape("gui_ellipse", b, border, fill);
}

inline QByteArray polygon(std::initializer_list<int> xy, const QByteArray &border, const QByteArray &fill)
{
    QByteArrayList points;
    const int *p = xy.begin();
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        points << "(" + QByteArray::number(p[i]) + "," + QByteArray::number(p[i + 1]) + ")";
    return "gui_polygon([" + points.join(',') + "]," + QByteArray::number(int(xy.size() / 2)) + "," + border + ","
        + fill + ")";
}

// The lines of a trace whose text starts with prefix.
inline QByteArrayList only(const QByteArrayList &lines, const QByteArray &prefix)
{
    QByteArrayList out;
    for (const QByteArray &l : lines)
        if (l.startsWith(prefix))
            out << l;
    return out;
}

inline QString panelPath(const QString &module)
{
    return QString::fromLocal8Bit(qgetenv("PF_BIN_DIR")) + QStringLiteral("/panel/") + module
        + QStringLiteral(".so");
}

// The runtime classes registered so far, in order of first registration.
inline QStringList registeredClasses()
{
    return plugintest::classNames();
}

// Plug-in libraries loaded for the runtime core (module_init called) for
// as long as the object lives.
class Modules
{
public:
    Modules() = default;
    Modules(const Modules &) = delete;
    Modules &operator=(const Modules &) = delete;
    ~Modules()
    {
        for (void *handle : m_handles)
            zq_module_unload(handle);
    }

    // Empty when every library loaded, else why one did not.
    QByteArray load(std::initializer_list<const char *> libraries)
    {
        for (const char *library : libraries) {
            void *handle = zq_module_load(QFile::encodeName(modulePath(QString::fromLatin1(library))), nullptr);
            if (!handle)
                return QByteArray(library) + ": " + zq_module_error();
            m_handles << handle;
        }
        return QByteArray();
    }

private:
    QList<void *> m_handles;
};

// The trace of one draw by the module at path, loaded for the draw only.
inline QByteArrayList drawnBy(const QString &path, const char *className, Box box, const Props &props)
{
    void *module = zq_module_load(QFile::encodeName(path), nullptr);
    if (!module)
        return {zq_module_error()};
    const QByteArrayList lines = drawn(className, box, props);
    zq_module_unload(module);
    return lines;
}

// What a symbol plug-in library answers the widget box.
struct SymbolFacts {
    const char *library;
    const char *pluginClass;
    const char *name;    // the widget class and the runtime class
    const char *group;   // the widget-box group
    const char *include; // the widget-box text
};

// The checks every symbol plug-in passes beyond those of every plug-in:
// its object answers to its own class and to the interface id, it has no
// icon and starts uninitialised, its widget answers to its class, and the
// library has the first generation's exports. Returns the widget created
// under `parent` (null after a failed check).
inline QWidget *checkedSymbolPlugin(const SymbolFacts &p, QWidget *parent)
{
    const QString library = QString::fromLatin1(p.library);
    QDesignerCustomWidgetInterface *iface = plugintest::checkedPlugin(
        {library, QString::fromLatin1(p.pluginClass), QString::fromLatin1(p.name), QString::fromLatin1(p.group),
         QString::fromLatin1(p.include)});
    QWidget *widget = nullptr;
    if (!iface)
        return widget;
    [&] {
        QObject *root = pluginRoot(library);
        QCOMPARE(root->qt_metacast("com.orvane.Qt.StaVio.CustomWidget"), static_cast<void *>(iface));
        QCOMPARE(root->qt_metacast(p.pluginClass), static_cast<void *>(root));
        QVERIFY(iface->icon().isNull());
        QVERIFY(!iface->isInitialized());
        PLUGINTEST_CHECK(plugintest::checkInitialize(iface));
        PLUGINTEST_CHECK(widget = plugintest::checkedWidget(iface, parent));
        QVERIFY(widget->qt_metacast(p.name) == widget);
        plugintest::checkLibraryExports(library);
    }();
    return QTest::currentTestFailed() ? nullptr : widget;
}

// The widget's own properties after the basic ones, in the short form of
// word properties (plugintest::describeWord), each of `group` and a plain
// value or an enumeration.
inline QStringList ownWordProperties(const QHmiWidget *widget, const char *group, const QString &noDynamic)
{
    QStringList own;
    [&] {
        const QStringList names = plugintest::hmiNames(widget);
        QCOMPARE(names.mid(0, plugintest::basicNames().size()), plugintest::basicNames());
        for (const QString &name : names.mid(plugintest::basicNames().size())) {
            const QHmiProperty property = hmiProperty(widget, name);
            QCOMPARE(property.group, QString::fromLatin1(group));
            QVERIFY(property.kind == QHmiProperty::EnumKind || property.kind == QHmiProperty::PlainKind);
            own << plugintest::describeWord(property, noDynamic);
        }
    }();
    return own;
}

// The rule that binds a symbol's two faces: its preview, every colour its
// own so that two colours mixed up show (and `setup` applied), draws into
// the trace exactly what the runtime class draws for an instance of the
// same size and properties.
template <class Setup>
void checkPreviewMatchesRuntime(const char *library, const char *name, QSize size, Setup setup)
{
    const QString path = modulePath(QString::fromLatin1(library));
    void *module = zq_module_load(QFile::encodeName(path), nullptr);
    QVERIFY2(module, zq_module_error());
    auto widget = create(QString::fromLatin1(library), size);
    QVERIFY(widget);
    const QStringList own = plugintest::hmiNames(widget.get()).mid(plugintest::basicNames().size());
    for (int i = 0; i < own.size(); ++i) {
        const QHmiProperty property = hmiProperty(widget.get(), own.at(i));
        if (property.value.typeId() == QMetaType::QColor)
            widget->setPropertyValue(own.at(i), QColor(10 + 40 * i, 200 - 30 * i, 5 + 17 * i));
    }
    setup(widget.get(), own);
    const QByteArrayList preview = previewed(widget.get());
    QVERIFY(!preview.isEmpty());

    hmi_widget_t *w = zq_widget_new(name, "w", nullptr, 0, 0, size.width() - 1, size.height() - 1);
    QVERIFY(w);
    for (const QString &property : own) {
        unsigned int word = 0;
        widget->getPropertyValue(property, word);
        // As the screen file stores it: a choice as index plus first number.
        const QHmiProperty hmi = hmiProperty(widget.get(), property);
        if (hmi.kind == QHmiProperty::EnumKind)
            word += static_cast<unsigned int>(hmi.enumBase);
        zq_widget_set_ulong(w, property.toLatin1().constData(), word);
    }
    zq_trace_clear();
    QCOMPARE(zq_widget_draw(w, nullptr), 1);
    QCOMPARE(trace(), preview);
    zq_widget_free(w);
    zq_module_unload(module);
}

// Empty, tiny, inverted and extreme rectangles with extreme property
// values: the runtime class keeps within its arithmetic and answers 1.
inline void checkDegenerateDraws(const char *library, const char *name)
{
    void *module = zq_module_load(QFile::encodeName(modulePath(QString::fromLatin1(library))), nullptr);
    QVERIFY2(module, zq_module_error());
    auto widget = create(QString::fromLatin1(library));
    QVERIFY(widget);
    const QStringList own = plugintest::hmiNames(widget.get()).mid(plugintest::basicNames().size());
    zq_trace_enable(0);
    const Box boxes[] = {{0, 0, 0, 0},   {5, 5, 6, 6},    {0, 0, 2, 2},
                         {0, 0, 3, 3},   {0, 0, 7, 7},    {10, 10, 0, 0},
                         {0, 0, -1, 200}, {0, 0, 200, -1}, {-32768, -32768, 32767, 32767},
                         {32767, 32767, -32768, -32768}, {0, 0, 32767, 5}};
    for (const uint32_t value : {0u, 2u, 97u, 0x7FFFu, 0x80000000u, 0xFFFFFFFFu}) {
        Props props;
        for (const QString &property : own)
            props << qMakePair(property.toLatin1(), value);
        for (const Box &box : boxes) {
            int result = 0;
            drawn(name, box, props, &result);
            QCOMPARE(result, 1);
            drawn(name, box, {}, &result);
            QCOMPARE(result, 1);
        }
    }
    zq_trace_enable(1);
    zq_module_unload(module);
}

// Checks a panel module as the panel runtime loads it: module_init
// answers 1 and registers exactly `classes` in that order, each with a
// draw callback and, where `changed` names it, a changed callback; the
// module exports `exported` (besides module_init and module_exit) and none
// of `internal`.
inline void verifyPanelModule(const QString &module, const QStringList &classes, const QStringList &exported,
                              const QStringList &internal, const QStringList &changed = {})
{
    zq_class_clear();
    int result = 0;
    void *handle = zq_module_load(QFile::encodeName(panelPath(module)), &result);
    QVERIFY2(handle, zq_module_error());
    QCOMPARE(result, 1);
    QCOMPARE(registeredClasses(), classes);
    for (const QString &name : classes) {
        const widget_class_ops *ops = zq_class_find(name.toLatin1().constData());
        QVERIFY(ops && ops->draw && !ops->create && !ops->destroy && !ops->event);
        QCOMPARE(ops->changed != nullptr, changed.contains(name));
    }
    zq_module_unload(handle);
    QCOMPARE(zq_class_count(), 0);

    QLibrary library(panelPath(module));
    QVERIFY2(library.load(), qPrintable(library.errorString()));
    for (const QString &symbol : exported + QStringList{"module_init", "module_exit"})
        QVERIFY2(library.resolve(symbol.toLatin1().constData()), qPrintable(symbol));
    for (const QString &symbol : internal)
        QVERIFY2(!library.resolve(symbol.toLatin1().constData()), qPrintable(symbol));
    library.unload();
}

// The fixture of the symbol tests: the given plug-in libraries loaded for
// the runtime core; before each test function the core's records cleared
// and the drawing library set to forward to the core (a test of painted
// pixels chooses the painter itself), after it the choice undone.
class SymbolTestCase : public QObject
{
    Q_OBJECT
public:
    explicit SymbolTestCase(std::initializer_list<const char *> libraries = {})
        : m_libraries(libraries)
    {
    }

private slots:
    void initTestCase()
    {
        for (const char *library : m_libraries) {
            const QByteArray error = m_modules.load({library});
            QVERIFY2(error.isEmpty(), error.constData());
        }
    }
    void init()
    {
        zq_reset();
        guibridge_force_host(1);
    }
    void cleanup() { guibridge_force_host(-1); }

private:
    QList<const char *> m_libraries;
    Modules m_modules;
};

} // namespace symtest

Q_DECLARE_METATYPE(symtest::Box)
Q_DECLARE_METATYPE(symtest::Props)

#endif
