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
