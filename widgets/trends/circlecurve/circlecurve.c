/* The circle curve of the panel. */
#include "circlecurve.h"

#include "meter_cache.h"
#include "wpruntime.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static const double kPi = 3.141592653589793;

/* The most history points a chart asks for and draws per curve: one per
   second of the day, the finest time its angle tells apart. */
#define CIRCLE_CURVE_MAX_POINTS 86400

/* The scale divisions a dial draws: no more than the pixels between its
   inner and outer circle (span, at least one) tell apart; beyond them the
   rings and labels only fall on one another. */
static int dial_divisions(int count, int span)
{
    /* INT_MIN has no positive counterpart in an int, so it becomes INT_MAX instead of being
       negated, which would overflow. */
    const int pixels = span < 0 ? (span < -INT_MAX ? INT_MAX : -span) : span;
    const int most = pixels < 1 ? 1 : pixels;
    /* A zero or negative count passes through unchanged. The caller relies on its loops not
       running for it and divides only where they do or where half is at least 1. */
    return count > most ? most : count;
}

/* ------------------------------------------------------------------------
 * Dial
 * ---------------------------------------------------------------------- */

/* r * sin(deg) for a whole multiple of 15 degrees: the magnitude of the
   sine taken from the table (six decimals, a half as an integer halving),
   the product truncated toward zero, then given the sine's sign. */
static int dial_sin(int r, int deg)
{
    static const double magnitude[7] = {0.0, 0.258819, 0.5, 0.707106, 0.866025, 0.965925, 1.0};
    /* In C the remainder keeps the sign of deg, so 360 is added before the second remainder: -90
       becomes 270, never a negative table index. */
    int a = ((deg % 360) + 360) % 360;
    int sign = 1;
    if (a > 180) {
        a -= 180;
        sign = -1;
    }
    if (a > 90)
        a = 180 - a;
    const int i = a / 15;
    /* With r = 100 and deg = 225, a has been folded to 45 with sign -1, so i is 3, 70.7106 is cut
       to 70 and the result is -70. An angle between the 15-degree steps would be taken at a lower
       table entry. */
    const int v = i == 2 ? r / 2 : (int)(r * magnitude[i]);
    return sign * v;
}

static int dial_cos(int r, int deg)
{
    /* Uses cos(x) = sin(x + 90), so both coordinates of a point share one table and one rounding. */
    return dial_sin(r, deg + 90);
}

/* The point at radius r on the spoke of an hour: the hour's angle runs
   clockwise from 12 o'clock, hour 17 standing at the top. */
static void hour_point(int cx, int cy, int r, int hour, int *x, int *y)
{
    /* Hour 17 gives 360, the top; hour 23 gives 450, which is 90, the right; hour 5 gives 180, the
       bottom; hour 11 gives 270, the left. draw_day_curve has to use the same offset, or the
       curves would not match the spokes. */
    const int phi = 105 + 15 * hour;
    *x = cx + dial_sin(r, phi);
    *y = cy - dial_cos(r, phi);
}

static void hour_label(void *gc, int hour, int x, int y, const _hmi_color_t *color)
{
    char text[4];
    snprintf(text, sizeof text, "%d", hour);
    /* The point is the outer end of the spoke, and the text box is laid on the side away from the
       centre. Hours 11 to 17 go up and left, 18 to 22 up and right, 23 and 0 to 5 down and right,
       and the remaining 6 to 10 down and left. */
    if (hour == 11 || hour == 15 || hour == 17)
        gui_text(gc, x - 13, y - 12, x, y, text, 6, color, 0);
    else if (hour == 12 || hour == 13 || hour == 14 || hour == 16)
        gui_text(gc, x - 12, y - 12, x, y, text, 6, color, 0);
    else if (hour <= 5 || hour == 23)
        gui_text(gc, x, y, x + 13, y + 12, text, 6, color, 0);
    else if (hour >= 18)
        gui_text(gc, x, y - 12, x + 13, y, text, 6, color, 0);
    else
        gui_text(gc, x - 13, y, x, y + 12, text, 4, color, 0);
}

static void value_label(void *gc, float value, int x1, int y1, int x2, int y2, const _hmi_color_t *color)
{
    gui_text(gc, x1, y1, x2, y2, float2str(value), 10, color, 1);
}

int gui_CircleCurve_draw_background(void *gc, uint32_t topLeft, uint32_t bottomRight,
                                    const circle_curve_params *params)
{
    static const int hours[24] = {11, 15, 13, 12, 14, 16, 23, 3, 1, 0, 2, 4, 17, 19, 21, 22, 20, 18, 5, 7, 9, 10, 8, 6};
    const _hmi_rect_t rect = hmi_rect_from_corners(topLeft, bottomRight);
    const int X1 = rect.x1, Y1 = rect.y1, X2 = rect.x2, Y2 = rect.y2;
    const _hmi_color_t back = hmi_color_from_word(params->backcolor);
    const _hmi_color_t curve = hmi_color_from_word(params->curvecolor);
    const _hmi_color_t text = hmi_color_from_word(params->textcolor);
    const _hmi_color_t data1 = hmi_color_from_word(params->datacolor1);
    const _hmi_color_t data2 = hmi_color_from_word(params->datacolor2);

    /* Sized by the height alone, with a margin of 15 pixels. */
    const int R = (Y2 - Y1 - 30) / 2;
    const int cx = X1 + 15 + (X2 - X1 - 30) / 2;
    const int cy = Y1 + 15 + R;
    const int r6 = R / 6;
    const int S = 5 * R / 6;
    const int n = dial_divisions(params->count, S);
    const int half = n / 2;
    /* For a height of 330, R is 150, r6 is 25 and S is 125. With count = 10, n is 10, half is 5
       and step is 12, so the solid rings lie at 25, 49, 73, 97 and 121. The test on half also
       keeps n = 0 out of the division. */
    const int step = half >= 1 ? S / n : 0;

    gui_rectangle(gc, X1, Y1, X2, Y2, &back, &back);
    gui_arc(gc, cx, cy, R, 0, 360, &curve, 1);
    gui_arc(gc, cx, cy, r6, 0, 360, &curve, 1);
    for (int i = 0; i < half; ++i)
        gui_arc(gc, cx, cy, r6 + 2 * i * step, 0, 360, &curve, 1);
    /* The dashed rings lie midway between the solid ones, at 37, 61, 85, 109 and 133 in the same
       example, each made of twelve arcs that start 30 degrees apart. */
    for (int a = 0; a < 360; a += 30)
        for (int j = 0; j < half; ++j)
            gui_arc(gc, cx, cy, r6 + step + 2 * j * step, a, a + 15, &curve, 1);

    /* The table names each hour once. Its order decides only which spokes and labels are painted
       over others. */
    for (int i = 0; i < 24; ++i) {
        int xi, yi, xo, yo;
        hour_point(cx, cy, r6, hours[i], &xi, &yi);
        hour_point(cx, cy, R, hours[i], &xo, &yo);
        gui_line(gc, xi, yi, xo, yo, 1, 1, &curve);
        hour_label(gc, hours[i], xo, yo, &text);
    }

    /* Horizontal axes label every second division, vertical ones every division. Multiplying
       before dividing keeps rounding from adding up: in the example the labels lie at 50, 75, 100,
       125 and 150. With an odd n the last label here stops one division short of the maximum, for
       n = 5 at 4/5 of the scale. */
    for (int k = 1; k <= half; ++k) {
        const float value = params->min3 + (float)(2 * k) * (params->max3 - params->min3) / (float)n;
        const int x = cx - r6 - (2 * k * S) / n;
        value_label(gc, value, x, cy, x + 30, cy + 10, &data1);
    }
    /* With n = 1 half is 0, so the horizontal axes stay empty while this loop still writes the
       maximum once. */
    for (int k = 1; k <= n; ++k) {
        const float value = params->min4 + (float)k * (params->max4 - params->min4) / (float)n;
        const int y = cy - r6 - (k * S) / n;
        value_label(gc, value, cx, y, cx + 30, y + 10, &data2);
    }
    for (int k = 1; k <= half; ++k) {
        const float value = params->min1 + (float)(2 * k) * (params->max1 - params->min1) / (float)n;
        const int x = cx + r6 + (2 * k * S) / n;
        value_label(gc, value, x - 30, cy - 10, x, cy, &data1);
    }
    for (int k = 1; k <= n; ++k) {
        const float value = params->min2 + (float)k * (params->max2 - params->min2) / (float)n;
        const int y = cy + r6 + (k * S) / n;
        value_label(gc, value, cx - 30, y - 10, cx, y, &data2);
    }
    return 1;
}

/* ------------------------------------------------------------------------
 * Chart
 * ---------------------------------------------------------------------- */

/* v truncated toward zero; a value no int holds gives 0. */
static int truncated(double v)
{
    /* Converting a double outside the range of int is undefined in C, so the test comes first. The
       lower bound is one further out because -2147483648.5 still truncates to a valid int. */
    if (!isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0)
        return 0;
    return (int)v;
}

static void draw_day_curve(void *gc, int cx, int cy, int H, const float *values, const hmi_time_t *times, int count,
                           float range, uint32_t colorWord)
{
    /* A scale without extent gives no radius: its curve is left out. */
    if (range == 0.0f || !isfinite(range))
        return;
    const _hmi_color_t color = hmi_color_from_word(colorWord);
    gui_set_line_style(gc, 0, &color, 0);
    for (int i = 0; i < count; ++i) {
        const hmi_time_t *t = &times[i];
        /* The day maps to a full turn, 15 degrees an hour. At 17:00 a is 255 and theta is -360
           degrees, so the point lies straight above the centre, on the spoke of hour 17. */
        const double a = ((double)t->hour * 3600.0 + (double)t->minute * 60.0 + (double)t->second) * 360.0 / 86400.0;
        const float ratio = values[i] / range;
        const double rho = H / 6.0 + (double)ratio * 5.0 * H / 6.0;
        const double theta = (-105.0 - a) * kPi / 180.0;
        const int x = truncated(cx - rho * sin(theta));
        const int y = truncated(cy - rho * cos(theta));
        /* A record at exactly midnight lifts the pen first. Unfilled records, which have that
           time, therefore get no line from the last real point. */
        if (a == 0.0)
            gui_moveto(gc, x, y);
        gui_lineto(gc, x, y);
    }
}

int gui_CircleCurve(void *gc, hmi_widget_t *widget, const circle_curve_params *params)
{
    const _hmi_rect_t rect = hmi_rect_from_corners(widget->corner[0], widget->corner[1]);
    const int H = (rect.y2 - rect.y1) / 2;
    const int cx = rect.x1 + (rect.x2 - rect.x1) / 2;
    const int cy = rect.y1 + H;
    const float d1 = params->max1 - params->min1;
    const float d2 = params->max2 - params->min2;

    /* The dial is saved before any curve is drawn, so the copy holds the dial alone and restoring
       it also wipes the previous curves. While priv is set, the dial settings in params are not
       looked at. */
    if (!widget->priv) {
        gui_CircleCurve_draw_background(gc, widget->corner[0], widget->corner[1], params);
        meter_save_area(widget, gc);
    } else {
        meter_restore_area(widget, gc);
    }

    const int N = params->point_num > CIRCLE_CURVE_MAX_POINTS ? CIRCLE_CURVE_MAX_POINTS : params->point_num;
    /* The dial is already on screen here, so a chart without points still shows it although the
       result is 0. */
    if (N <= 0)
        return 0;
    /* The buffers must start zeroed, since the curve drawing treats a zero time as an unfilled
       record. Both curves share the one array of times. */
    float *values1 = (float *)calloc((size_t)N, sizeof(float));
    float *values2 = (float *)calloc((size_t)N, sizeof(float));
    hmi_time_t *times = (hmi_time_t *)calloc((size_t)N, sizeof(hmi_time_t));
    int result = 0;
    if (values1 && values2 && times) {
        hmi_history_query_t queries[2] = {{params->dataname1, values1}, {params->dataname2, values2}};
        const hmi_time_t start = {params->year, params->month, params->day, 0, 0, 0, 0};
        const hmi_time_t end = {params->year, params->month, params->day, 23, 59, 59, 999999};
        if (history_get_data_value_by_time(queries, 2, &start, &end, N, times, params->logname) != 0) {
            /* Records the history did not fill stay at midnight, value 0. */
            draw_day_curve(gc, cx, cy, H, values1, times, N, d1, params->datacolor1);
            draw_day_curve(gc, cx, cy, H, values2, times, N, d2, params->datacolor2);
            result = 1;
        }
    }
    /* Reached after a failed allocation too; free accepts the null pointers that may then be among
       the three. */
    free(values1);
    free(values2);
    free(times);
    return result;
}

/* ------------------------------------------------------------------------
 * Class
 * ---------------------------------------------------------------------- */

static void CircleCurve_clear_redraw(hmi_widget_t *widget)
{
    const char *name = wp_prop_string(widget, "redrawname");
    if (!name)
        return;
    hmidb_data_t *data = hmidb_get_data_by_name(name);
    /* One byte is written, so the variable is reset only if it is a bit; one of another type keeps
       its value. */
    if (data && data->type == HMIDB_BIT) {
        const unsigned char cleared = 0;
        hmidb_set_data_value(name, &cleared);
    }
}

static int CircleCurve_draw(void *gc, hmi_widget_t *widget)
{
    circle_curve_params params;
    params.backcolor = wp_prop_ulong(widget, "backcolor");
    params.curvecolor = wp_prop_ulong(widget, "curvecolor");
    params.textcolor = wp_prop_ulong(widget, "textcolor");
    params.count = (int32_t)wp_prop_ulong(widget, "count");
    params.max1 = wp_prop_float(widget, "max1value");
    params.min1 = wp_prop_float(widget, "min1value");
    params.max2 = wp_prop_float(widget, "max2value");
    params.min2 = wp_prop_float(widget, "min2value");
    params.max3 = wp_prop_float(widget, "max3value");
    params.min3 = wp_prop_float(widget, "min3value");
    params.max4 = wp_prop_float(widget, "max4value");
    params.min4 = wp_prop_float(widget, "min4value");
    params.datacolor1 = wp_prop_ulong(widget, "datacolor1");
    params.datacolor2 = wp_prop_ulong(widget, "datacolor2");
    params.point_num = (int32_t)wp_prop_ulong(widget, "point_num");
    params.year = (int32_t)wp_prop_ulong(widget, "sttimeyear");
    params.month = (int32_t)wp_prop_ulong(widget, "sttimemonth");
    params.day = (int32_t)wp_prop_ulong(widget, "sttimeday");
    params.dataname1 = wp_prop_string(widget, "dataname1");
    params.dataname2 = wp_prop_string(widget, "dataname2");
    params.logname = wp_prop_string(widget, "logname");
    const int result = gui_CircleCurve(gc, widget, &params);
    /* The reset follows the draw whatever its result, so the bit is also cleared when no history
       was found. */
    CircleCurve_clear_redraw(widget);
    return result;
}

/* Tells whether a redraw is requested: a non-zero first byte of the variable named by
   "redrawname". Without that name or a value the answer is 0. CircleCurve_draw takes a bit's
   request back once it has drawn. */
static int CircleCurve_changed(hmi_widget_t *widget)
{
    const char *name = wp_prop_string(widget, "redrawname");
    if (!name)
        return 0;
    const unsigned char *value = (const unsigned char *)hmidb_get_data_value(name);
    return value && value[0] != 0;
}

/* The dial's copy goes with the instance. */
static void CircleCurve_destroy(hmi_widget_t *widget)
{
    meter_release_area(widget);
}

/* Registration passes the address of this table, so it has static storage and does not go away
   when CircleCurve_init returns. */
static const widget_class_ops circlecurve_ops = {NULL, CircleCurve_draw, CircleCurve_destroy, CircleCurve_changed, NULL};

int CircleCurve_init(void)
{
    return hmi_register_widget_class("CircleCurve", &circlecurve_ops);
}

int module_init(void)
{
    CircleCurve_init();
    return 1;
}

void module_exit(void)
{
}
