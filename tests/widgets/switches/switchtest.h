// Helpers of the switch widget tests: the members by number, runtime
// instances that carry a design-time widget's own properties, and the
// drawing-trace lines the runtime core records, written the way the
// switches' drawings are described (colours as 0xRRGGBB).
#ifndef SWITCHTEST_H
#define SWITCHTEST_H

#include "wptest.h"

#include <QFile>
#include <QObject>
#include <QTest>
#include <QRect>
#include <initializer_list>
#include <utility>

namespace switchtest {

inline QByteArray className(int n)
{
    return "Switch" + QByteArray::number(n);
}

inline QString library(int n)
{
    return QStringLiteral("wp_switch%1").arg(n);
}

// Every member but Switch8 and Switch9 binds a variable.
inline QList<int> bindingMembers()
{
    QList<int> members;
    for (int n = 1; n <= 19; ++n)
        if (n != 8 && n != 9)
            members << n;
    return members;
}

// The nineteen switch libraries loaded as the runtime core loads them
// (module_init called); a library that does not load is left out.
inline QList<void *> loadSwitchLibraries()
{
    QList<void *> modules;
    for (int n = 1; n <= 19; ++n) {
        if (void *module = zq_module_load(QFile::encodeName(wptest::modulePath(library(n))), nullptr))
            modules << module;
        else
            qWarning("%s", zq_module_error());
    }
    return modules;
}

inline void unloadLibraries(const QList<void *> &modules)
{
    for (void *module : modules)
        zq_module_unload(module);
}

// The fixture of the tests that draw and drive switches: the nineteen
// libraries loaded for the runtime core for the whole program; before each
// test function the core's records cleared and the drawing library set to
// forward to the core, after it the choice undone.
class SwitchTestCase : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_modules = loadSwitchLibraries();
        QCOMPARE(m_modules.size(), 19);
    }
    void cleanupTestCase() { unloadLibraries(m_modules); }
    void init()
    {
        zq_reset();
        guibridge_force_host(1);
    }
    void cleanup() { guibridge_force_host(-1); }

private:
    QList<void *> m_modules;
};

// A runtime instance of the class with the given corners (reversed corners
// allowed) and the widget's own "Switch" properties: colours and numbers as
// 32-bit words, the variable name as text.
inline hmi_widget_t *instanceLike(const QHmiWidget *widget, const char *cls, int x1, int y1, int x2, int y2)
{
    hmi_widget_t *instance = zq_widget_new(cls, "switch", nullptr, x1, y1, x2, y2);
    if (!instance)
        return nullptr;
    for (const QByteArray &key : widget->dynamicPropertyNames()) {
        if (!key.startsWith("hmi_"))
            continue;
        const QString name = QString::fromLatin1(key.mid(4));
        QHmiProperty p;
        widget->getHmiProperty(name, p);
        if (p.group != QLatin1String("Switch"))
            continue;
        const QByteArray latin = name.toLatin1();
        if (p.kind == QHmiProperty::VariableKind) {
            zq_widget_set_string(instance, latin.constData(), p.value.toString().toUtf8().constData());
        } else {
            unsigned int word = 0;
            widget->getPropertyValue(name, word);
            zq_widget_set_ulong(instance, latin.constData(), word);
        }
    }
    return instance;
}

inline QByteArray colour(unsigned rgb)
{
    return "#" + QByteArray::number(rgb | 0x1000000u, 16).mid(1);
}

inline QByteArray numbers(std::initializer_list<int> values)
{
    QByteArrayList parts;
    for (int v : values)
        parts << QByteArray::number(v);
    return parts.join(',');
}

inline QByteArray rect(int x1, int y1, int x2, int y2, unsigned border, unsigned fill)
{
    return "gui_rectangle(" + numbers({x1, y1, x2, y2}) + "," + colour(border) + "," + colour(fill) + ")";
}

// A rectangle with the same colour for border and fill.
inline QByteArray solid(int x1, int y1, int x2, int y2, unsigned rgb)
{
    return rect(x1, y1, x2, y2, rgb, rgb);
}

inline QByteArray ellipse(int x1, int y1, int x2, int y2, unsigned border, unsigned fill)
{
    return "gui_ellipse(" + numbers({x1, y1, x2, y2}) + "," + colour(border) + "," + colour(fill) + ")";
}

inline QByteArray polygon(std::initializer_list<std::pair<int, int>> points, unsigned border, unsigned fill)
{
    QByteArrayList parts;
    for (const auto &p : points)
        parts << "(" + numbers({p.first, p.second}) + ")";
    return "gui_polygon([" + parts.join(',') + "]," + QByteArray::number(int(points.size())) + "," +
           colour(border) + "," + colour(fill) + ")";
}

inline QByteArray line(int x1, int y1, int x2, int y2, int width, unsigned rgb)
{
    return "gui_line(" + numbers({x1, y1, x2, y2, width, 1}) + "," + colour(rgb) + ")";
}

inline QByteArray text(int x1, int y1, int x2, int y2, const QByteArray &label, unsigned rgb)
{
    return "gui_text(" + numbers({x1, y1, x2, y2}) + ",\"" + label + "\"," + QByteArray::number(label.size()) +
           "," + colour(rgb) + ",3)";
}

inline QByteArray gradient(const char *primitive, int x1, int y1, int x2, int y2, unsigned start, unsigned end,
                           int kind)
{
    return QByteArray(primitive) + "([" + numbers({x1, y1, x2, y2}) + "]," + colour(start) + "," + colour(end) +
           "," + QByteArray::number(kind) + ")";
}

inline QByteArray gradRect(int x1, int y1, int x2, int y2, unsigned start, unsigned end, int kind)
{
    return gradient("gui_gradrectangle", x1, y1, x2, y2, start, end, kind);
}

inline QByteArray gradEllipse(int x1, int y1, int x2, int y2, unsigned start, unsigned end, int kind)
{
    return gradient("gui_gradellipse", x1, y1, x2, y2, start, end, kind);
}

// The primitive names of trace lines.
inline QByteArrayList primitives(const QByteArrayList &lines)
{
    QByteArrayList names;
    for (const QByteArray &l : lines)
        names << l.left(l.indexOf('('));
    return names;
}

} // namespace switchtest

#endif
