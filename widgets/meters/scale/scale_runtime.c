/* Runtime block of the scale. */
#include "scale_runtime.h"

#include <stdio.h>
#include <string.h>

/* Mark counts beyond these draw nothing more that can be seen. */
#define MAJOR_MAX 1000
#define MINOR_MAX 1000

#ifdef HMI_PANEL_BUILD
/* Positions are computed in single precision on the panel and in double elsewhere, so a truncated
   pixel may differ between the two. */
typedef float scale_real;
#else
typedef double scale_real;
#endif

static int min_int(int a, int b)
{
    return a < b ? a : b;
}

static int max_int(int a, int b)
{
    return a > b ? a : b;
}

/* The bar's far edge: its near edge and width (a screen's 32-bit value)
   summed wider, and held by the widget's edge on the one side and by the
   coordinates on the other. */
static int lower_edge(long long v, int edge)
{
    return v < edge ? wp_clamp16(v) : edge;
}

static int higher_edge(long long v, int edge)
{
    return v > edge ? wp_clamp16(v) : edge;
}

/* The fill edge: v truncated toward zero (fallback when it is not a
   number), lowered to high, then raised to low. */
static int edge(scale_real v, int fallback, int low, int high)
{
    int t = fallback;
    /* Only a NaN differs from itself, and it keeps the fallback. The limits are tested before the
       cast because converting a floating value outside int's range is undefined in C. */
    if (v == v)
        t = v <= -32768 ? -32768 : v >= 32768 ? 32768 : (int)v;
    /* The order matters when a tiny rectangle crosses the limits: with low 5 and high 1 the result
       is 5. */
    t = min_int(t, high);
    return max_int(t, low);
}

int gui_scale(void *gc, const _hmi_rect_t *r, const scale_params *p)
{
    const int x1 = r->x1, y1 = r->y1, x2 = r->x2, y2 = r->y2, bw = p->barwidth;
    /* Values other than 1 count as vertical, and as a ruler to the right of or below the bar. */
    const int vertical = p->direction != 1, after = p->scalepos != 1;
    int bx1, by1, bx2, by2, base;
    /* Example: x 0 to 100, y 0 to 200, barwidth 10 and scalepos 0 give a bar from x 5 to 15 and y
       5 to 195, with the ruler's base at x 20. Each 5 pixel inset stops at the opposite edge of a
       small rectangle. */
    if (vertical) {
        by1 = min_int(y1 + 5, y2);
        by2 = max_int(y2 - 5, y1);
        if (after) {
            bx1 = min_int(x1 + 5, x2);
            bx2 = lower_edge((long long)bx1 + bw, x2);
            base = min_int(bx2 + 5, x2);
        } else {
            bx2 = max_int(x2 - 5, x1);
            bx1 = higher_edge((long long)bx2 - bw, x1);
            base = max_int(bx1 - 5, x1);
        }
    } else {
        bx1 = min_int(x1 + 5, x2);
        bx2 = max_int(x2 - 5, x1);
        if (after) {
            by1 = min_int(y1 + 5, y2);
            by2 = lower_edge((long long)by1 + bw, y2);
            base = min_int(by2 + 5, y2);
        } else {
            by2 = max_int(y2 - 5, y1);
            by1 = higher_edge((long long)by2 - bw, y1);
            base = max_int(by1 - 5, y1);
        }
    }
    /* Any other style leaves what lies under the widget visible around the bar. */
    if (p->backcolorstyle == 1) {
        const _hmi_color_t back = mtr_color(p->backcolor);
        wp_rectangle(gc, x1, y1, x2, y2, &back, &back);
    }
    const _hmi_color_t barback = mtr_color(p->barbackcolor), fore = mtr_color(p->barforecolor);
    wp_rectangle(gc, bx1, by1, bx2, by2, &barback, &barback);

    const scale_real range = (scale_real)p->maxvalue - (scale_real)p->minvalue;
    /* An equal, reversed or NaN range leaves the bar unfilled, and the division below never meets
       a zero. */
    if (range >= (scale_real)1e-07) {
        const scale_real part = (scale_real)p->value - (scale_real)p->minvalue;
        if (vertical) {
            /* y grows downward, so the fill rises from by2: with by1 5, by2 195 and value 50 of 0
               to 100, fy is 195 + 50 * -190 / 100 = 100. A value below the minimum is held at by2,
               one above the maximum at by1. */
            const int fy = edge((scale_real)by2 + part * (scale_real)(by1 - by2) / range, by2, by1, by2);
            wp_rectangle(gc, bx1, fy, bx2, by2, &fore, &fore);
        } else {
            const int fx = edge((scale_real)bx1 + part * (scale_real)(bx2 - bx1) / range, bx1, bx1, bx2);
            wp_rectangle(gc, bx1, by1, fx, by2, &fore, &fore);
        }
    }

    /* No more marks than the pixels along the bar tell apart: the majors
       first, then as many minors between them as fit. */
    const int length = vertical ? by2 - by1 : bx2 - bx1;
    /* Both end pixels count, hence the 1 added. The floor of 2 keeps pixels - 1 positive. */
    const int pixels = max_int((length < 0 ? -length : length) + 1, 2);
    const int n = min_int(min_int(p->mainscalenum, MAJOR_MAX), pixels);
    int k = min_int(p->subscalenum, MINOR_MAX);
    /* A ruler needs two majors, since n - 1 divides below. The bar is already drawn by now, so
       returning here drops just the marks and labels. */
    if (n <= 1 || k < 0 || p->scalestyle != 0)
        return 1;
    /* With 191 pixels, 5 majors and 60 minors, 4 * 61 = 244 exceeds 190, so k becomes 190 / 4 - 1
       = 46 and the marks span 188 intervals. */
    if ((long long)(n - 1) * (k + 1) > pixels - 1)
        k = max_int((pixels - 1) / (n - 1) - 1, 0);
    const int T = n + (n - 1) * k;
    /* T marks enclose T - 1 intervals: 17 marks over 190 pixels are 11.875 apart. */
    const scale_real step = (scale_real)(vertical ? by2 - by1 : bx2 - bx1) / (scale_real)(T - 1);
    const _hmi_color_t line = mtr_color(p->scalecolor), text = mtr_color(p->textcolor);
    const int istep = (int)step;
    for (int j = 0; j < T; ++j) {
        /* Computed from j each time instead of adding up truncated steps, so rounding does not
           accumulate along the bar. */
        const int pos = vertical ? (int)((scale_real)by2 - step * (scale_real)j)
                                 : (int)((scale_real)bx1 + step * (scale_real)j);
        /* With k = 3, marks 0, 4, 8, 12 and 16 are majors. */
        const int major = j % (k + 1) == 0;
        const int sign = after ? 1 : -1;
        const int length = major ? 10 : 5;
        if (vertical)
            wp_line(gc, base, pos, base + sign * length, pos, 1, 1, &line);
        else
            wp_line(gc, pos, base, pos, base + sign * length, 1, 1, &line);
        if (!major)
            continue;
        char label[64];
        const int q = j / (k + 1);
        /* Interpolates by the major's index: q = 1 of 5 majors from 0 to 100 gives 25. No decimals
           are printed, so 0.25 on a 0 to 1 scale reads "0". */
        snprintf(label, sizeof label, "%.0f",
                 (double)(p->minvalue + (p->maxvalue - p->minvalue) * (float)q / (float)(n - 1)));
        /* Used for horizontal rulers only: the final label's box starts one whole step before its
           mark, as little room is left beyond it. */
        const int last = j == T - 1;
        if (vertical && after)
            mtr_text(gc, base + 13, pos - 5, x2, pos + 16, label, 0, &text, 1);
        else if (vertical)
            mtr_text(gc, x1, pos - 5, base - 13, pos + 16, label, 0, &text, 2);
        else if (after && !last)
            mtr_text(gc, pos, base + 15, x2, y2, label, 0, &text, 1);
        else if (after)
            mtr_text(gc, pos - istep, base + 15, x2, y2, label, 0, &text, 2);
        else if (!last)
            mtr_text(gc, pos, base - 26, pos + istep, base, label, 0, &text, 1);
        else
            mtr_text(gc, pos - istep, base - 26, x2, base, label, 0, &text, 2);
    }
    return 1;
}

static int scale_draw(void *gc, hmi_widget_t *widget)
{
    scale_params p;
    memset(&p, 0, sizeof p);
    /* Set before the properties are read, so an instance without "backcolorstyle" still gets its
       background. */
    p.backcolorstyle = 1;
    static const wp_prop_decl_t props[] = {
        {"mainscalenum", WP_ULONG}, {"subscalenum", WP_ULONG},   {"backcolor", WP_ULONG},
        {"scalecolor", WP_ULONG},   {"textcolor", WP_ULONG},     {"barbackcolor", WP_ULONG},
        {"barforecolor", WP_ULONG}, {"minvalue", WP_FLOAT},      {"maxvalue", WP_FLOAT},
        {"value", WP_FLOAT},        {"barwidth", WP_ULONG},      {"scalestyle", WP_ULONG},
        {"direction", WP_ULONG},    {"scalepos", WP_ULONG},      {"backcolorstyle", WP_ULONG}};
    /* Runs parallel to props: entry i receives property i, so both lists must change together. */
    uint32_t *const fields[] = {(uint32_t *)&p.mainscalenum, (uint32_t *)&p.subscalenum, &p.backcolor,
                                &p.scalecolor,               &p.textcolor,               &p.barbackcolor,
                                &p.barforecolor,             (uint32_t *)&p.minvalue,    (uint32_t *)&p.maxvalue,
                                (uint32_t *)&p.value,        (uint32_t *)&p.barwidth,    (uint32_t *)&p.scalestyle,
                                (uint32_t *)&p.direction,    (uint32_t *)&p.scalepos,    (uint32_t *)&p.backcolorstyle};
    /* A field whose property the instance lacks keeps its value; a float
       field takes the bits of the number. */
    for (size_t i = 0; i < sizeof props / sizeof props[0]; ++i) {
        uint32_t word;
        /* memcpy moves the bits without reading a float through an integer lvalue. */
        memcpy(&word, fields[i], sizeof word);
        word = wp_prop_word(widget, props[i].name, props[i].type, word);
        memcpy(fields[i], &word, sizeof word);
    }
    return gui_scale(gc, &widget->rect, &p);
}

/* The last argument is NULL, where the feeder car passes its redraw test. */
SYM_CLASS(scale_init, "scale", scale_draw, NULL)
