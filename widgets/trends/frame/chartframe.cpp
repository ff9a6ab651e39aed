/*
 * Declares the property rows shared by the chart widgets and paints their preview from those
 * properties. The ChartFrame passed to each call supplies the translation context, captions and
 * record source, so nothing here is tied to one widget. Painting reads the properties afresh,
 * derives the plot rectangle from the margins, and draws scale, grid, random curves and time
 * labels in that order. It ends by comparing the project's records with the caller's `declared`
 * list, which declareRecord() must have filled. The save and load hooks swap the record's index
 * for its name.
 */
#include "chartframe.h"

#include "recordchoice.h"

#include "guibridge.h"
#include "qhmiwidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRandomGenerator>
#include <QtGui/QColor>
#include <QtGui/QPainter>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace trends {

namespace {

QString translated(const ChartFrame &frame, const char *text)
{
    return QCoreApplication::translate(frame.context, text);
}

struct FrameRow {
    const char *name;
    const char *caption;
    const char *type;
    QVariant value;
};

// Finds a row by a linear search in a table built on the first call; an unknown name gives null.
// Note the crossed wording: "hlines" is captioned as vertical lines and "vlines" as horizontal
// lines, and paintChart() draws them as the captions say.
const FrameRow *frameRow(const char *name)
{
    static const FrameRow rows[] = {
        {"minvalue", QT_TRANSLATE_NOOP("chart", "minvalue"), "float", QVariant(0.0)},
        {"maxvalue", QT_TRANSLATE_NOOP("chart", "maxvalue"), "float", QVariant(100.0)},
        {"xpoints", QT_TRANSLATE_NOOP("chart", "horizontal points"), "ushort", QVariant(50)},
        {"hlines", QT_TRANSLATE_NOOP("chart", "vertical lines"), "ushort", QVariant(5)},
        {"vlines", QT_TRANSLATE_NOOP("chart", "horizontal lines"), "ushort", QVariant(3)},
        {"framehspace", QT_TRANSLATE_NOOP("chart", "horizontal space"), "ushort", QVariant(30)},
        {"framevspace", QT_TRANSLATE_NOOP("chart", "vertical space"), "ushort", QVariant(15)},
        {"bkcolor", QT_TRANSLATE_NOOP("chart", "back color"), "ulong", QVariant(QColor(255, 255, 192))},
        {"framecolor", QT_TRANSLATE_NOOP("chart", "frame back color"), "ulong", QVariant(QColor(128, 128, 128))},
        {"hlinecolor", QT_TRANSLATE_NOOP("chart", "vertical line color"), "ulong", QVariant(QColor(0, 0, 0))},
        {"vlinecolor", QT_TRANSLATE_NOOP("chart", "horizontal line color"), "ulong", QVariant(QColor(0, 0, 0))},
        {"textcolor", QT_TRANSLATE_NOOP("chart", "text color"), "ulong", QVariant(QColor(0, 0, 0))},
    };
    for (const FrameRow &row : rows) {
        if (!std::strcmp(row.name, name))
            return &row;
    }
    return nullptr;
}

// A coordinate taken as the signed 16-bit number the widget routines use.
int s16(long long v)
{
    // Keeps the low 16 bits and reads them as signed, so large values wrap instead of being
    // limited: 40000 becomes -25536.
    return int16_t(uint16_t(uint64_t(v) & 0xFFFFu));
}

// A count of a "ushort" property, kept within what that type holds.
int count16(int v)
{
    // Limits instead of wrapping, so -1 gives 0 and not 65535. This keeps the divisors `hlines +
    // 1` and `vlines + 1` in paintChart() at 1 or more.
    return v < 0 ? 0 : v > 65535 ? 65535 : v;
}

int intValue(const QHmiWidget *widget, const char *name)
{
    int out = 0;
    widget->getPropertyValue(QString::fromLatin1(name), out);
    return out;
}

_hmi_color_t colorValue(const QHmiWidget *widget, const QString &name)
{
    unsigned word = 0;
    widget->getPropertyValue(name, word);
    return hmi_color_from_word(word);
}

// v truncated toward zero; a value no int holds (NaN included) gives 0.
int truncated(double v)
{
    // The test must come before the cast, since converting a double outside int's range is
    // undefined. The lower bound is one below the smallest int because -2147483648.5 still
    // truncates to a valid value.
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0)
        return 0;
    return int(v);
}

// Must pass the same name, caption and group as declareRecord(), so that the new declaration
// replaces the choices of that same property.
void refreshRecord(QHmiWidget *widget, const ChartFrame &frame, QStringList &declared)
{
    refreshChoice(widget, QString::fromLatin1(frame.recordName), translated(frame, frame.recordCaption),
                  translated(frame, frame.basicGroup), frame.recordNames(), declared);
}

} // namespace

void declareFrameRows(QHmiWidget *widget, const ChartFrame &frame, std::initializer_list<const char *> names)
{
    const QString group = translated(frame, frame.basicGroup);
    for (const char *name : names) {
        // A name that is not in the table is skipped without a message, so a misspelt one shows up
        // only as a missing property.
        const FrameRow *row = frameRow(name);
        if (row) {
            widget->addProperty(QString::fromLatin1(row->name), translated(frame, row->caption), group,
                                QString::fromLatin1(row->type), row->value, true);
        }
    }
}

void declareCurveNumber(QHmiWidget *widget, const ChartFrame &frame)
{
    widget->addProperty(QStringLiteral("curvenum"), translated(frame, frame.curveNumCaption),
                        translated(frame, frame.basicGroup), QStringLiteral("ushort"), 2, false);
}

void declareRecord(QHmiWidget *widget, const ChartFrame &frame, QStringList &declared)
{
    // The names are fetched once and used for both the property and `declared`. Later repaints
    // compare against this copy to see whether the project's records have changed.
    declared = frame.recordNames();
    widget->addProperty(QString::fromLatin1(frame.recordName), translated(frame, frame.recordCaption),
                        translated(frame, frame.basicGroup), QStringLiteral("string"), declared, 0, 0, false);
}

void declareCurvesAndIndicator(QHmiWidget *widget, const ChartFrame &frame)
{
    const QString curves = translated(frame, frame.curveGroup);
    const QString indicator = translated(frame, frame.indicatorGroup);
    // Numbering starts at 1, and paintChart() builds the same "datacolor" names to find each
    // curve's colour, so the two must stay in step.
    for (int n = 1; n <= 16; ++n) {
        widget->addVarProperty(QStringLiteral("dataname%1").arg(n),
                               translated(frame, QT_TRANSLATE_NOOP("chart", "variable name%1")).arg(n), curves,
                               QString(), true);
        widget->addProperty(QStringLiteral("datacolor%1").arg(n),
                            translated(frame, QT_TRANSLATE_NOOP("chart", "variable color%1")).arg(n), curves,
                            QStringLiteral("ulong"), QColor(255, 0, 0), true);
    }
    widget->addProperty(QStringLiteral("enableind"), translated(frame, QT_TRANSLATE_NOOP("chart", "enable indicator")),
                        indicator, QStringLiteral("uchar"), false, true);
    widget->addProperty(QStringLiteral("indcolor"), translated(frame, QT_TRANSLATE_NOOP("chart", "indicator color")),
                        indicator, QStringLiteral("ulong"), QColor(0, 0, 255), true);
    widget->addVarProperty(QStringLiteral("timevarname"),
                           translated(frame, QT_TRANSLATE_NOOP("chart", "time variable name")), indicator, QString(),
                           true);
    for (int n = 1; n <= 16; ++n) {
        widget->addVarProperty(QStringLiteral("valuevarname%1").arg(n),
                               translated(frame, QT_TRANSLATE_NOOP("chart", "value variable name%1")).arg(n), indicator,
                               QString(), true);
    }
}

void paintChart(QHmiWidget *widget, const ChartFrame &frame, QStringList &declared)
{
    QPainter painter(widget);
    _qt_gui_desc_t desc = {widget, &painter};
    void *gc = &desc;

    // Counts are limited here because they drive loops and divisors; the margins are taken as they
    // are and pass through s16() below.
    const int curves = count16(intValue(widget, "curvenum"));
    const int hlines = count16(intValue(widget, "hlines"));
    const int vlines = count16(intValue(widget, "vlines"));
    const int vspace = intValue(widget, "framevspace");
    const int hspace = intValue(widget, "framehspace");
    const int points = count16(intValue(widget, "xpoints"));
    float minimum = 0.0f, maximum = 0.0f;
    widget->getPropertyValue(QStringLiteral("minvalue"), minimum);
    widget->getPropertyValue(QStringLiteral("maxvalue"), maximum);
    const _hmi_color_t back = colorValue(widget, QStringLiteral("bkcolor"));
    const _hmi_color_t plot = colorValue(widget, QStringLiteral("framecolor"));
    const _hmi_color_t hline = colorValue(widget, QStringLiteral("hlinecolor"));
    const _hmi_color_t vline = colorValue(widget, QStringLiteral("vlinecolor"));
    const _hmi_color_t text = colorValue(widget, QStringLiteral("textcolor"));

    // Coordinates run to size minus 1. A 400 by 200 widget with margins 30 and 15 gives w 399 and
    // h 199, a plot from x 30 to 369 and y 15 to 184, and so a plot width of 339 and height of
    // 169.
    const int w = s16(widget->width() - 1);
    const int h = s16(widget->height() - 1);
    const int bottom = s16(h - vspace), top = s16(vspace);
    const int left = s16(hspace), right = s16(w - hspace);
    const long long plotHeight = s16(bottom - top), plotWidth = s16(right - left);

    hmi_gui_rectangle(gc, 0, 0, w, h, &back, &back);

    // Labels both plot edges as well as each horizontal line, hence `vlines + 2` texts. With 3
    // lines, a range of 0 to 100 and the plot above, the values 0, 25, 50, 75, 100 stand at y 184,
    // 142, 100, 58, 15.
    for (int i = 0; i <= vlines + 1; ++i) {
        const int y = s16(bottom - (i * plotHeight) / (vlines + 1));
        const double value = double(minimum) + (double(maximum) - double(minimum)) * i / (vlines + 1);
        hmi_gui_text(gc, 5, y - 5, hspace, y + 20, float2str(float(value)), 0, &text, 1);
    }

    hmi_gui_rectangle(gc, left, top, right, bottom, &plot, &plot);
    // Only inner lines are drawn, none on the edges. Multiplying before dividing keeps the
    // rounding error from adding up: with 5 lines over 339 pixels from x 30, the first is at 86
    // and the last at 312.
    for (int k = 1; k <= hlines; ++k) {
        const int x = s16(left + (k * plotWidth) / (hlines + 1));
        hmi_gui_line(gc, x, top, x, bottom, 0, 1, &hline);
    }
    for (int k = 1; k <= vlines; ++k) {
        const int y = s16(top + (k * plotHeight) / (vlines + 1));
        hmi_gui_line(gc, left, y, right, y, 0, 1, &vline);
    }

    // An empty value range puts every sample on the plot bottom, as a
    // reversed one does.
    const double range = double(maximum) - double(minimum);
    for (int n = 1; n <= curves; ++n) {
        const _hmi_color_t color = colorValue(widget, QStringLiteral("datacolor%1").arg(n));
        hmi_gui_set_line_style(gc, 0, &color, 0);
        for (int k = 0; k < points; ++k) {
            // The factor is at least 0 and below 1 and is drawn anew for each sample, so the
            // curves change with every repaint.
            const double f = QRandomGenerator::global()->generateDouble();
            double v = double(minimum) + range * f;
            if (v > maximum)
                v = maximum;
            // The order of the two limits matters for a reversed range. With minimum 100 and
            // maximum 0, a sample of 75 is first cut to 0 and then raised to 100, which makes its
            // share 0.
            if (v < minimum)
                v = minimum;
            // The zero test avoids dividing by an empty range. Screen y grows downward, so the
            // scaled share is subtracted: 0.5 of 169 truncates to 84 and puts the sample at y 100.
            const double share = range != 0.0 ? (v - double(minimum)) / range : 0.0;
            const int y = s16(bottom - truncated(share * double(plotHeight)));
            // A single sample stands at the plot's left edge.
            const int x = points > 1 ? s16(left + (k * plotWidth) / (points - 1)) : left;
            // Each curve sets its own starting point; without this its first line would run on
            // from the end of the curve before.
            if (k == 0)
                hmi_gui_moveto(gc, x, y);
            hmi_gui_lineto(gc, x, y);
        }
        // Time labels are drawn once, along with the first curve, so they need at least one curve
        // and one vertical line.
        if (n == 1 && hlines > 0) {
            // Starts at 0 to label the left edge as well as each vertical line, but not the right
            // edge. Every label shows the current time; if it cannot be converted, that label is
            // left out.
            for (int k = 0; k <= hlines; ++k) {
                const std::time_t now = std::time(nullptr);
                std::tm local;
                if (!localtime_r(&now, &local))
                    continue;
                char label[48];
                // Numbers are not padded: five minutes and three seconds past nine reads "9:5:3".
                std::snprintf(label, sizeof label, "%d:%d:%d", local.tm_hour, local.tm_min, local.tm_sec);
                const int x = s16(left + (k * plotWidth) / (hlines + 1));
                hmi_gui_text(gc, x, bottom, x + 100, bottom + 20, label, 0, &text, 1);
            }
        }
    }

    // Comes last because it may declare the record property anew; the picture is finished by then
    // and does not depend on the record.
    refreshRecord(widget, frame, declared);
}

bool saveRecord(QHmiWidget *widget, const ChartFrame &frame, QXmlStreamWriter &writer, const QString &name)
{
    if (name != QLatin1String(frame.recordName))
        return false;
    // An index outside the current records yields an empty text, which is still written as the
    // property's value.
    writeNameProperty(widget, writer, name, chosenName(widget, name, frame.recordNames()));
    return true;
}

bool loadRecord(QHmiWidget *widget, const ChartFrame &frame, const QString &name, const QString &value)
{
    if (name != QLatin1String(frame.recordName))
        return false;
    // The name is looked up among the records present now; one that is not found selects position
    // 0.
    widget->setPropertyValue(name, indexOfName(frame.recordNames(), value));
    return true;
}

} // namespace trends
