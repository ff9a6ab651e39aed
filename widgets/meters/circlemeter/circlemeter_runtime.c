/* Runtime block of the circle meter: layout, dial, bands, marks, needle
   and the dial cache. */
#include "circlemeter_runtime.h"

#include "meter_cache.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Radians per degree. dial_point subtracts the cosine and sine terms from the centre, so 0 points
   left, 90 up, 180 right and 270 down. */
#define DEGREE 0.0174532925
/* Angles of values far outside the range are held within this. */
#define ANGLE_LIMIT 100000
/* A band never runs over more than two turns. */
#define BAND_MAX 720
/* Mark counts beyond these draw nothing more that can be seen. */
#define MAJOR_MAX 1000
#define MINOR_MAX 1000
#define MARKS_MAX 100000
#define DECIMALS_MAX 20
/* Band widths beyond these leave no dial inside any 16-bit box; the width
   is held within them, so that every length computed from it stays well
   inside an int. */
#define ARC_WIDTH_MAX 131072
#define RADIUS_MAX 131072

/* The value-to-angle conversion: single precision on the panel, extended
   precision in the plug-ins. */
#ifdef HMI_PANEL_BUILD
typedef float meter_real;
#else
typedef long double meter_real;
#endif

/* ---- geometry ---------------------------------------------------------- */

typedef struct dial {
    /* Start and end in degrees as normalise leaves them, and the clockwise sweep between them. */
    int s, e, span;
    float v; /* the value held within the limits */
} dial_t;

/* Brings the parameters into the ranges the geometry relies on and writes width and angles back to
   p. gui_circleMeter and gui_circleMeterdarw both run it on the same record; a start from 0 to 359
   and an end from 0 to 360 pass through unchanged. */
static void normalise(circle_meter_params *p, dial_t *d)
{
    if (p->arcwidth > ARC_WIDTH_MAX)
        p->arcwidth = ARC_WIDTH_MAX;
    if (p->arcwidth < -ARC_WIDTH_MAX)
        p->arcwidth = -ARC_WIDTH_MAX;
    float v = p->value;
    /* The lower limit is tested last, so swapped limits yield minvalue: with minvalue 100 and
       maxvalue 0, 50 becomes 0 and then 100, which value_angle puts at the start angle. */
    if (v > p->maxvalue)
        v = p->maxvalue;
    if (v < p->minvalue)
        v = p->minvalue;
    d->v = v;
    /* Widened so that negating the smallest 32-bit value cannot overflow. A start of -60 becomes
       360 - 60 = 300. */
    const long long s0 = p->startAngle, e0 = p->endAngle;
    const long long s = s0 >= 0 ? s0 % 360 : 360 - ((-s0) % 360);
    /* An end of exactly 360 is kept, not folded to 0, because layout compares end with start: 300
       to 360 counts as a quarter dial only while s < e holds. */
    long long e = e0;
    if (e < 0)
        e = 360 - ((-e) % 360);
    else if (e != 360)
        e %= 360;
    d->s = (int)s;
    d->e = (int)e;
    p->startAngle = d->s;
    p->endAngle = d->e;
    /* Equal angles mean a full turn, not an empty dial. 0 to 180 gives 180; 300 to 240 gives 240 -
       300 + 360 = 300. */
    d->span = d->e < d->s ? d->e - d->s + 360 : d->s < d->e ? d->e - d->s : 360;
}

/* The angle of the value x. */
static int value_angle(const circle_meter_params *p, const dial_t *d, float x)
{
    /* Maps the value range linearly onto the sweep and truncates to whole degrees, without folding
       into one turn: with start 300, sweep 300 and limits 0 and 100, 40 gives 420 and 60 gives
       480. A band across 9 o'clock thus still runs from a smaller to a larger angle. */
    const meter_real range = (meter_real)p->maxvalue - (meter_real)p->minvalue;
    if (range == 0)
        return d->s;
    const meter_real a = ((meter_real)x - (meter_real)p->minvalue) * (meter_real)d->span / range + (meter_real)d->s;
    /* True only for NaN, which both limit tests below would let through to an undefined conversion
       to int. */
    if (a != a)
        return d->s;
    if (a <= -ANGLE_LIMIT)
        return -ANGLE_LIMIT;
    if (a >= ANGLE_LIMIT)
        return ANGLE_LIMIT;
    return (int)a;
}

/* A radius of the layout, held within twice the coordinates' range: a
   longer one lies off any screen either way. */
static int radius_of(long long r)
{
    return r < -RADIUS_MAX ? -RADIUS_MAX : r > RADIUS_MAX ? RADIUS_MAX : (int)r;
}

/* The point at angle t and radius r. */
static void dial_point(const circle_meter_params *p, double t, int r, int *x, int *y)
{
    *x = wp_clamp16(p->cx - (long long)(r * cos(DEGREE * t)));
    *y = wp_clamp16(p->cy - (long long)(r * sin(DEGREE * t)));
}

static void fill_rect(void *gc, int x1, int y1, int x2, int y2, uint32_t color)
{
    const _hmi_color_t c = mtr_color(color);
    wp_rectangle(gc, x1, y1, x2, y2, &c, &c);
}

/* Places the dial in the rectangle and paints the background when it is
   opaque. The band width is a screen's 32-bit value: the box edges are
   computed wider and held within the coordinates, the radii within twice
   their range (see ARC_WIDTH_MAX). */
static void layout(void *gc, const _hmi_rect_t *r, circle_meter_params *p, const dial_t *d)
{
    const long long m = p->arcwidth;
    const int x1 = r->x1, y1 = r->y1, x2 = r->x2, y2 = r->y2;
    const int W = x2 - x1, H = y2 - y1, s = d->s, e = d->e;
    const int opaque = p->backcolorstyle == 1;
    int left, top, right, bottom;
    /* A dial that starts left of 12 o'clock and ends right of it within the upper half may use the
       full width as its diameter, with the centre near the lower edge. A 200 by 100 box at the
       origin with width 15 gives top 0, bottom 177, centre (100, 88), R 85 and Ri 70. */
    const int half = s >= 0 && s <= 89 && e >= 91 && e <= 180;
    if (half) {
        const int hw = W / 2;
        top = wp16(y2 - hw);
        bottom = wp_clamp16(top + W - m - 8);
        /* Too flat for half the width as radius: the height decides, R = H - m - 8, and left moves
           to keep the dial centred. 200 by 60 with width 15 gives left 63, right 137 and R 37. */
        if (H < hw) {
            left = wp_clamp16(x1 + hw - H + m + 8);
            right = wp_clamp16(left + 2 * (H - m) - 16);
            if (opaque)
                fill_rect(gc, x1, y1, x2, y2, p->backcolor);
        } else {
            left = wp_clamp16(x1 + m);
            right = wp_clamp16(x2 - m);
            if (opaque)
                fill_rect(gc, x1, wp_clamp16(top - m), x2, y2, p->backcolor);
        }
    } else {
        /* Other dials take the largest square that fits, placed at the top-left corner. */
        const int side = W > H ? H : W;
        left = x1;
        top = y1;
        right = wp16(x1 + side);
        bottom = wp16(y1 + side);
    }
    long long R = (right - left) / 2;
    long long cx = left + R, cy = top + (bottom - top) / 2;
    const long long hm = m / 2;
    long long Rm = ((right - hm) - (left + hm)) / 2;
    long long Ri = ((right - m) - (left + m)) / 2;
    if (!half) {
        /* A sweep within one quadrant shows only a quarter of the circle, so the centre moves
           towards the opposite corner and the radii double. For 0 to 90 in a 200 by 200 box at the
           origin with width 15, the centre goes from 100 to 185 on both axes and R from 100 to 2 *
           (100 - 15) = 170, which puts the rim 15 pixels from the left and top edges. */
        int quarter = 1;
        if (e <= 90 && s < e) {
            const long long dd = R - m;
            cx += dd;
            cy += dd;
        } else if (90 <= s && e <= 180 && s < e) {
            cx = cx - R + m;
            cy = cy + R - m;
        } else if (180 <= s && e <= 270 && s < e) {
            cx = cx - R + m;
            cy = cy - R + m;
        } else if ((270 <= s && e <= 360 && s < e) || (s == 270 && e == 0)) {
            /* An end of 0 stands for 360 here; s < e alone would miss 270 to 0. */
            cx = cx + R - m;
            cy = cy - R + m;
        } else {
            quarter = 0;
        }
        if (quarter) {
            R = 2 * (R - m);
            Ri = 2 * (Ri - m);
            Rm = 2 * (Rm - m);
        }
        if (opaque) {
            fill_rect(gc, left, top, right, bottom, p->backcolor);
            if (!quarter) {
                const _hmi_color_t face = mtr_color(p->innerbackcolor);
                wp_ellipse(gc, wp_clamp16(left + m), wp_clamp16(top + m), wp_clamp16(right - m),
                           wp_clamp16(bottom - m), &face, &face);
            }
        }
    }
    /* dial_point and the needle take the geometry from p, so layout has to run before them. */
    p->cx = wp_clamp16(cx);
    p->cy = wp_clamp16(cy);
    p->Ri = radius_of(Ri);
    p->R = radius_of(R);
    p->Rm = radius_of(Rm);
}

/* ---- bands ------------------------------------------------------------- */

int gui_fillarc(void *gc, const _hmi_rect_t *r, int a, int b, int arcwidth, circle_meter_params *p)
{
    (void)r;
    /* Removes whole turns, so the bound keeps its direction, until at most 720 degrees remain: a
       difference of 1000 loses (279 / 360 + 1) * 360 = 360 and leaves 640. */
    if (a < b && b - a > BAND_MAX)
        b -= 360 * ((b - a - BAND_MAX - 1) / 360 + 1);
    else if (a > b && a - b > BAND_MAX)
        a -= 360 * ((a - b - BAND_MAX - 1) / 360 + 1);
    const _hmi_color_t c = mtr_color(p->bandcolor);
    int oa[2], ob[2], ia[2], ib[2];
    dial_point(p, a, p->R, &oa[0], &oa[1]);
    dial_point(p, b, p->R, &ob[0], &ob[1]);
    dial_point(p, a, p->Ri, &ia[0], &ia[1]);
    dial_point(p, b, p->Ri, &ib[0], &ib[1]);
    /* Squares over the four corners close the joints between arcs and straight ends; the panel's
       flood fill would leak through a gap in the outline. */
    const int *squares[4] = {ob, oa, ib, ia};
    for (int i = 0; i < 4; ++i)
        wp_rectangle(gc, squares[i][0] - 1, squares[i][1] - 1, squares[i][0] + 1, squares[i][1] + 1, &c, &c);
    mtr_arc(gc, p->cx, p->cy, p->R, a, b, &c, 1);
    mtr_arc(gc, p->cx, p->cy, p->Ri, a, b, &c, 1);
    wp_line(gc, ob[0], ob[1], ib[0], ib[1], 1, 1, &c);
    wp_line(gc, oa[0], oa[1], ia[0], ia[1], 1, 1, &c);
    if (arcwidth <= 0)
        return 1;
#ifdef HMI_PANEL_BUILD
    const int mu = a < b ? a + (b - a) / 2 : a + ((b - a) + 360) / 2;
    int sx, sy;
    dial_point(p, mu, p->Rm, &sx, &sy);
    gui_flood_fill(gc, sx, sy, &c);
#else
    /* The polygon advances in steps of 3 degrees: 420 to 480 gives n = 20, so 21 outer and 21
       inner points. A band under 3 degrees keeps just its outline. The limit of 720 degrees holds
       n to 240, hence the 241 points per pass in the array's size. */
    const int n = a < b ? (b - a) / 3 : (a - b) / 3;
    if (n <= 0 || a == b)
        return 1;
    /* Outer points from the first bound to the second, inner points back. */
    int points[2 * (2 * (BAND_MAX / 3 + 1))];
    int count = 0;
    const int first = a < b ? a : a + 360, last = a < b ? b : b + 360, step = a < b ? 3 : -3;
    for (int pass = 0; pass < 2; ++pass) {
        const int radius = pass == 0 ? p->R : p->Ri;
        for (int i = 0; i <= n; ++i) {
            const int k = pass == 0 ? i : n - i;
            /* The division by 3 may leave a remainder, so the last point is set to the bound
               itself and meets the outline. */
            const int t = k == n ? last : first + step * k;
            dial_point(p, t, radius, &points[2 * count], &points[2 * count + 1]);
            ++count;
        }
    }
    wp_polygon(gc, points, count, &c, &c);
#endif
    return 1;
}

/* ---- dial ------------------------------------------------------------- */

static void label(void *gc, const circle_meter_params *p, int lambda, int x, int y, float value)
{
    /* Holds the longest text: a sign, the 39 digits of the largest float, the point and 20
       decimals make 61 characters, plus the terminator. */
    char text[64];
    /* A negative precision counts as omitted in printf formats, which gives six decimals. */
    int decimals = p->scaledec > DECIMALS_MAX ? DECIMALS_MAX : p->scaledec;
    snprintf(text, sizeof text, "%.*f", decimals, (double)value);
    const int w = 12 * (int)strlen(text);
    /* The box lies on the side of (x, y) that faces the dial's centre: right of the mark at 0,
       below it at 90, left of it at 180, above it at 270. In between, a corner of the box touches
       the point. */
    int bx1, by1, bx2, by2, align;
    if (lambda == 0)
        bx1 = x + 2, by1 = y - 8, bx2 = x + 2 + w, by2 = y + 8, align = 1;
    else if (lambda < 90)
        bx1 = x, by1 = y, bx2 = x + w, by2 = y + 15, align = 1;
    else if (lambda == 90)
        bx1 = x - w / 2, by1 = y, bx2 = x + w / 2, by2 = y + 15, align = 3;
    else if (lambda < 180)
        bx1 = x - w, by1 = y, bx2 = x, by2 = y + 15, align = 2;
    else if (lambda == 180)
        bx1 = x - 2 - w, by1 = y - 8, bx2 = x - 2, by2 = y + 8, align = 2;
    else if (lambda < 270)
        bx1 = x - w, by1 = y - 15, bx2 = x, by2 = y, align = 2;
    else if (lambda == 270)
        bx1 = x - w / 2, by1 = y - 15, bx2 = x + w / 2, by2 = y, align = 3;
    else
        bx1 = x, by1 = y - 15, bx2 = x + w, by2 = y, align = 1;
    const _hmi_color_t c = mtr_color(p->textcolor);
    mtr_text(gc, bx1, by1, bx2, by2, text, 0, &c, align);
}

/* Draws a line between two radii at angle t. x and y receive the end at radius to, where the label
   attaches; only x is tested, so pass both or neither. */
static void mark(void *gc, const circle_meter_params *p, double t, int from, int to, int width, int *x, int *y)
{
    const _hmi_color_t c = mtr_color(p->scalecolor);
    int ox, oy, ix, iy;
    dial_point(p, t, from, &ox, &oy);
    dial_point(p, t, to, &ix, &iy);
    wp_line(gc, ox, oy, ix, iy, width, 1, &c);
    if (x) {
        *x = ix;
        *y = iy;
    }
}

/* The pixels along an arc of span degrees at radius r (at least 2). */
static long long arc_pixels(int span, int r)
{
    const long long length = (long long)(3.14159265358979 * (double)span * fabs((double)r) / 180.0) + 1;
    return length < 2 ? 2 : length;
}

static void marks(void *gc, const circle_meter_params *p, const dial_t *d)
{
    /* No more marks than the pixels along the outer arc tell apart: the
       majors first, then as many minors between them as fit. */
    const long long pixels = arc_pixels(d->span, p->R);
    int n = p->mainscalenum > MAJOR_MAX ? MAJOR_MAX : p->mainscalenum;
    if (n > pixels)
        n = (int)pixels;
    int k = p->subscalenum > MINOR_MAX ? MINOR_MAX : p->subscalenum;
    if (n <= 0)
        return;
    if ((long long)n * k > MARKS_MAX)
        k = MARKS_MAX / n;
    /* n marks leave n - 1 intervals of k + 1 steps. A sweep of 300 at R 100 has 524 pixels; 11
       majors with 100 minors would need 1010 steps, so k drops to 524 / 10 - 1 = 51, which needs
       520. */
    if (k > 0 && n > 1 && (long long)(n - 1) * (k + 1) > pixels)
        k = (int)(pixels / (n - 1)) - 1;
    /* div is 0 for a single mark, which then sits at the start angle and shows minvalue. */
    const int div = n - 1, s = d->s, e = d->e, span = d->span, m = p->arcwidth;
    const int full = s == e;
    for (int i = 0; i < n; ++i) {
        const int lambda = (s + (div ? (i * span) / div : 0)) % 360;
        int x, y;
        if (!full) {
            const int at = i == div && div > 0 ? e : lambda;
            mark(gc, p, at, p->R, p->Ri, 2, &x, &y);
        } else {
            /* The closed dial keeps fractions of a degree: with 8 marks the second lies 51.43
               degrees from the start, while the truncated lambda only chooses the label's side. */
            const double at = s + (div ? (double)i * span / div : 0.0);
            mark(gc, p, at, p->R, p->R - m, 1, &x, &y);
        }
        const float value =
            div ? p->minvalue + (p->maxvalue - p->minvalue) * (float)i / (float)div : p->minvalue;
        label(gc, p, lambda, x, y, value);
        if (k <= 0 || div == 0)
            continue;
        for (int j = 1; j <= k; ++j) {
            if (i == div) {
                /* The passes after the last mark stay on it. */
                if (!full)
                    mark(gc, p, e, p->R, p->R - m, 1, NULL, NULL);
                else
                    mark(gc, p, s, p->R, p->R - m / 2, 1, NULL, NULL);
                continue;
            }
            /* Offset of minor j after major i. With i = 2, j = 1, k = 1, sweep 300 and 10
               intervals it is 5 * 300 / 20 = 75, midway between the majors at 60 and 90. */
            const long long o = ((long long)(i * (k + 1) + j) * span) / ((long long)(k + 1) * div);
            if (!full)
                mark(gc, p, (double)(s + o), p->R, p->Ri + (p->R - p->Ri) / 2, 1, NULL, NULL);
            else
                mark(gc, p, (double)(s + o), p->R, p->R - m / 2, 1, NULL, NULL);
        }
    }
}

/* Repeats normalise and layout so that it also works when called on its own. Marks follow the
   bands to stay on top, and where bands overlap, the later table row covers the earlier. */
int gui_circleMeterdarw(void *gc, const _hmi_rect_t *r, circle_meter_params *p)
{
    dial_t d;
    normalise(p, &d);
    layout(gc, r, p, &d);
    const struct {
        float start, end;
        uint32_t color;
    } bands[5] = {
        {p->normalStart, p->normalEnd, p->normalcolor},       {p->abnormalStart1, p->abnormalEnd1, p->abnormalcolor},
        {p->abnormalStart2, p->abnormalEnd2, p->abnormalcolor}, {p->alarmStart1, p->alarmEnd1, p->alarmcolor},
        {p->alarmStart2, p->alarmEnd2, p->alarmcolor},
    };
    for (int i = 0; i < 5; ++i) {
        /* A band with a bound above maxvalue is dropped whole, not cut: 80 to 120 vanishes at a
           maximum of 100. The negated form also skips NaN bounds. */
        if (!(bands[i].start <= p->maxvalue && bands[i].end <= p->maxvalue))
            continue;
        const int a = value_angle(p, &d, bands[i].start), b = value_angle(p, &d, bands[i].end);
        if (a == b)
            continue;
        /* gui_fillarc takes its colour from the record, so it has to be set before each call. */
        p->bandcolor = bands[i].color;
        gui_fillarc(gc, r, a, b, p->arcwidth, p);
    }
    marks(gc, p, &d);
    return 1;
}

/* ---- the meter ------------------------------------------------------------ */

int gui_circleMeter(void *gc, const _hmi_rect_t *r, circle_meter_params *p, hmi_widget_t *widget)
{
    dial_t d;
    /* Needed even when the dial comes from the cache, since the needle is placed from cx, cy and
       Ri. */
    normalise(p, &d);
    layout(gc, r, p, &d);
    if (p->drawstyle == CIRCLE_FASTDRAW && widget) {
        if (meter_cache_valid(widget)) {
            meter_restore_area(widget, gc);
        } else {
            /* The copy has to be taken between dial and needle, or each restored dial would show
               an old needle. If saving fails, priv stays empty and the next draw paints the dial
               again. */
            gui_circleMeterdarw(gc, r, p);
            meter_save_area(widget, gc);
        }
    } else if (p->drawstyle == CIRCLE_FASTDRAW || p->drawstyle == CIRCLE_SLOWDRAW) {
        gui_circleMeterdarw(gc, r, p);
    }
    /* The needle is a triangle with its tip at radius Ri and its base corners hw from the centre,
       90 degrees to either side. On the default dial 50 gives 300 + 150 = 450, straight up, with a
       base about 7 pixels to each side. */
    const int M = value_angle(p, &d, d.v), hw = p->arcwidth / 2;
    const _hmi_color_t needle = mtr_color(p->pointcolor), dot = mtr_color(p->scalecolor);
    int points[6];
    dial_point(p, M, p->Ri, &points[0], &points[1]);
    dial_point(p, M + 90, hw, &points[2], &points[3]);
    dial_point(p, M - 90, hw, &points[4], &points[5]);
    wp_polygon(gc, points, 3, &needle, &needle);
    /* Drawn after the needle to cover its base; the dot then goes on top of the hub. */
    wp_ellipse(gc, p->cx - hw, p->cy - hw, p->cx + hw, p->cy + hw, &needle, &needle);
    wp_ellipse(gc, p->cx - 3, p->cy - 3, p->cx + 3, p->cy + 3, &dot, &dot);
    return 1;
}

/* ---- runtime class ------------------------------------------------------ */

static int circleMeter_draw(void *gc, hmi_widget_t *widget)
{
    circle_meter_params p;
    memset(&p, 0, sizeof p);
    /* Matched with int_names by index alone, so an entry has to be added at the same place in
       both. */
    uint32_t *const ints[] = {
        (uint32_t *)&p.mainscalenum, (uint32_t *)&p.subscalenum, &p.backcolor, &p.scalecolor, &p.textcolor,
        &p.arccolor, &p.pointcolor, &p.innerbackcolor, &p.normalcolor, &p.abnormalcolor, &p.alarmcolor,
    };
    static const char *const int_names[] = {"mainscalenum", "subscalenum", "backcolor",   "scalecolor",
                                            "textcolor",    "arccolor",    "pointcolor",  "innerbackcolor",
                                            "normalcolor",  "abnormalcolor", "alarmcolor"};
    for (size_t i = 0; i < sizeof ints / sizeof ints[0]; ++i)
        *ints[i] = wp_prop_ulong(widget, int_names[i]);
    /* Also paired by index: here both alarm starts precede both alarm ends, unlike the abnormal
       bounds. */
    float *const floats[] = {&p.normalStart, &p.normalEnd, &p.abnormalStart1, &p.abnormalEnd1, &p.abnormalStart2,
                             &p.abnormalEnd2, &p.alarmStart1, &p.alarmStart2, &p.alarmEnd1, &p.alarmEnd2};
    static const char *const float_names[] = {"normalStart",    "normalEnd",    "abnormalStart1", "abnormalEnd1",
                                              "abnormalStart2", "abnormalEnd2", "alarmStart1",    "alarmStart2",
                                              "alarmEnd1",      "alarmEnd2"};
    for (size_t i = 0; i < sizeof floats / sizeof floats[0]; ++i)
        *floats[i] = wp_prop_float(widget, float_names[i]);
    p.arcwidth = (int32_t)wp_prop_ulong(widget, "arcwidth");
    p.minvalue = wp_prop_float(widget, "minvalue");
    p.maxvalue = wp_prop_float(widget, "maxvalue");
    p.value = wp_prop_float(widget, "value");
    p.scaledec = (int32_t)wp_prop_ulong(widget, "scaledec");
    /* The cast restores negative angles from the unsigned property: 4294967236 becomes -60, which
       normalise turns into 300. */
    p.startAngle = (int32_t)wp_prop_ulong(widget, "startAngle");
    p.endAngle = (int32_t)wp_prop_ulong(widget, "endAngle");
    p.drawstyle = (int32_t)wp_prop_ulong(widget, "drawstyle");
    p.backcolorstyle = (int32_t)wp_prop_ulong(widget, "backcolorstyle");
    return gui_circleMeter(gc, &widget->rect, &p, widget);
}

/* priv owns the dial copy, so it has to go with the instance; without a copy the call does
   nothing. */
static void circleMeter_destroy(hmi_widget_t *widget)
{
    meter_release_area(widget);
}

static const widget_class_ops circleMeter_ops = {NULL, circleMeter_draw, circleMeter_destroy, NULL, NULL};

int circleMeter_init(void)
{
    hmi_register_widget_class("circleMeter", &circleMeter_ops);
    return 1;
}
