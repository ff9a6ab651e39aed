// Helpers of the meter, clock and input widget tests, on top of those of
// the symbol and basic widget tests.
#ifndef METERTEST_H
#define METERTEST_H

#include "../support/plugintest.h"
#include "symtest.h"

#include <QColor>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace metertest {

using namespace symtest;
using namespace plugintest;

// The widget libraries of the family.
inline QStringList meterLibraries()
{
    return {"wp_circle_meter", "wp_scale_meter", "wp_digit_led", "wp_clock1",          "wp_clock2",
            "wp_bar_graph",    "wp_number_input", "wp_text_input", "wp_number_keyboard", "wp_text_keyboard"};
}

// A draw of a new instance into the trace, with properties of any type
// set by the caller; the instance is freed afterwards.
template <class Setup>
QByteArrayList drawnWith(const char *className, Box box, Setup setup, int *result = nullptr)
{
    guibridge_force_host(1);
    hmi_widget_t *w = zq_widget_new(className, "w", zq_window("main"), box.x1, box.y1, box.x2, box.y2);
    if (!w)
        return {QByteArray("no class ") + className};
    setup(w);
    zq_widget_create(w);
    zq_trace_clear();
    const int r = zq_widget_draw(w, nullptr);
    if (result)
        *result = r;
    const QByteArrayList out = trace();
    zq_widget_free(w);
    return out;
}

inline QByteArray text(Box b, const QByteArray &s, const QByteArray &c, int align, int length = 0)
{
    return "gui_text(" + numbers({b.x1, b.y1, b.x2, b.y2}) + ",\"" + s + "\"," + QByteArray::number(length) + ","
        + c + "," + QByteArray::number(align) + ")";
}

inline QByteArray wideLine(int x1, int y1, int x2, int y2, int width, const QByteArray &c)
{
    return "gui_line(" + numbers({x1, y1, x2, y2, width, 1}) + "," + c + ")";
}

// A runtime instance of the class at box whose properties are those of
// the design-time widget, as the screen file carries them to the runtime
// core. The caller frees it.
inline hmi_widget_t *instanceOf(const QHmiWidget *widget, const char *className, Box box)
{
    hmi_widget_t *w = zq_widget_new(className, "w", zq_window("main"), box.x1, box.y1, box.x2, box.y2);
    if (!w)
        return nullptr;
    for (const QString &name : hmiNames(widget).mid(16)) {
        const QHmiProperty p = hmiProperty(widget, name);
        QString value;
        if (p.type == QLatin1String("float")) {
            float f = 0;
            widget->getPropertyValue(name, f);
            value = QString::number(double(f), 'g', 9);
        } else if (p.type == QLatin1String("string")) {
            widget->getPropertyValue(name, value);
        } else {
            unsigned int word = 0;
            widget->getPropertyValue(name, word);
            value = QString::number(word);
        }
        zq_widget_set_property(w, qPrintable(name), qPrintable(p.type), value.toUtf8().constData(), p.length);
    }
    return w;
}

// Draws an instance into the trace (the drawing library forwarding to the
// runtime core) and returns what it drew.
inline QByteArrayList drawInstance(hmi_widget_t *w, int *result = nullptr)
{
    guibridge_force_host(1);
    zq_trace_clear();
    const int r = zq_widget_draw(w, nullptr);
    if (result)
        *result = r;
    return trace();
}

// The largest magnitude of the numbers a trace passes to the primitives
// (coordinates, radii, widths; colours and texts left out).
inline long long largestNumber(const QByteArrayList &lines)
{
    long long largest = 0;
    for (const QByteArray &line : lines) {
        QByteArray number;
        bool quoted = false;
        const QByteArray body = line.mid(line.indexOf('(')) + ',';
        for (int i = 0; i < body.size(); ++i) {
            const char c = body.at(i);
            if (c == '"' && (i == 0 || body.at(i - 1) != '\\'))
                quoted = !quoted;
            if (quoted)
                continue;
            if (c == '#') {
                while (i + 1 < body.size() && std::isxdigit(static_cast<unsigned char>(body.at(i + 1))))
                    ++i;
            } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
                number += c;
            } else if (!number.isEmpty()) {
                largest = std::max(largest, std::llabs(number.toLongLong()));
                number.clear();
            }
        }
    }
    return largest;
}

} // namespace metertest

#endif
