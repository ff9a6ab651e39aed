/* Runtime block of the analog clock. */
#include "clock1_runtime.h"

#include "clocktime.h"

#include <math.h>
#include <string.h>

#define DEGREE 0.0174532925

/* The point at angle t (degrees from 9 o'clock, clockwise) and radius r. */
static void clock_point(int cx, int cy, int t, int r, int *x, int *y)
{
    *x = wp16(cx - (long long)(cos(DEGREE * t) * r));
    *y = wp16(cy - (long long)(sin(DEGREE * t) * r));
}

/* Draws one hand as a thin line plus a triangle, its tip at length and its base 2 * g wide across
   the centre, then a round hub of radius g. When g is 0 the base shrinks to the centre point and
   the line still shows the hand. */
static void hand(void *gc, int cx, int cy, int angle, int length, int g, uint32_t colour)
{
    const _hmi_color_t c = mtr_color(colour);
    int tip[2], p[6];
    clock_point(cx, cy, angle, length, &tip[0], &tip[1]);
    wp_line(gc, tip[0], tip[1], cx, cy, 1, 1, &c);
    p[0] = tip[0];
    p[1] = tip[1];
    clock_point(cx, cy, angle + 90, g, &p[2], &p[3]);
    clock_point(cx, cy, angle - 90, g, &p[4], &p[5]);
    wp_polygon(gc, p, 3, &c, &c);
    wp_ellipse(gc, cx - g, cy - g, cx + g, cy + g, &c, &c);
}

int gui_clock1(void *gc, const _hmi_rect_t *r, const clock1_info_t *p)
{
    int x1 = r->x1, y1 = r->y1, x2 = r->x2, y2 = r->y2;
    const int W = x2 - x1, H = y2 - y1;
    /* The longer side is cut back, so a 200 by 120 rectangle gives a dial 120 wide at its left
       end. */
    if (W > H)
        x2 = x1 + H;
    else
        y2 = y1 + W;
    /* Widths beyond the coordinate range change nothing visible. */
    const int a = p->arcwidth < -65536 ? -65536 : p->arcwidth > 65536 ? 65536 : p->arcwidth;
    const int S = W > H ? H : W;
    const int cx = x1 + S / 2, cy = y1 + S / 2;
    const _hmi_color_t rim = mtr_color(p->arccolor), disk = mtr_color(p->circlebackcolor);
    const _hmi_color_t black = {0, 0, 0};
    mtr_ellipse_ex(gc, x1 + a / 2, y1 + a / 2, x2 - a / 2, y2 - a / 2, &rim, &disk, a);

    mtr_text(gc, cx - 5, y1 + a, cx + 5, y1 + a + 10, "12", 0, &black, 3);
    mtr_text(gc, x2 - a - 10, cy - 5, x2 - a, cy + 5, "3", 0, &black, 2);
    mtr_text(gc, cx - 5, y2 - a - 10, cx + 5, y2 - a, "6", 0, &black, 3);
    mtr_text(gc, x1 + a, cy - 5, x1 + a + 10, cy + 5, "9", 0, &black, 1);

    /* The marks span the rim, from radius S / 2 inwards by a; t = 0 is the mark at 9 o'clock, t =
       90 the one at 12. */
    for (int t = 0; t < 360; t += 30) {
        int ox, oy, ix, iy;
#ifdef HMI_PANEL_BUILD
        clock_point(cx, cy, t, S / 2, &ox, &oy);
        clock_point(cx, cy, t, S / 2 - a, &ix, &iy);
#else
        if (t == 0) {
            /* The first mark takes cosine 1 and sine 0 as they are. */
            ox = wp16(cx - S / 2);
            oy = cy;
            ix = wp16(cx - (S / 2 - a));
            iy = cy;
        } else {
            clock_point(cx, cy, t, S / 2, &ox, &oy);
            clock_point(cx, cy, t, S / 2 - a, &ix, &iy);
        }
#endif
        wp_line(gc, ox, oy, ix, iy, 1, 1, &black);
    }

    const int g = a / 4;
    /* The 90 moves the zero from 9 to 12 o'clock. At 3:30 the sum is 15 + 90 + 90 = 195, halfway
       between 3 and 4; at 15:30 it is 555, a full turn more and so the same direction. */
    hand(gc, cx, cy, p->minute / 2 + p->hour * 30 + 90, S / 4, g, p->hourhandcolor);
    hand(gc, cx, cy, p->minute * 6 + 90, S / 3, g, p->minutehandcolor);
    const _hmi_color_t second = mtr_color(p->secondhandcolor);
    int sx, sy;
    /* The second hand comes last, over both other hands and their hubs, as a plain line of the
       dial's full radius. */
    clock_point(cx, cy, p->second * 6 + 90, S / 2, &sx, &sy);
    wp_line(gc, sx, sy, cx, cy, 1, 1, &second);
    return 1;
}

static int clock1_draw(void *gc, hmi_widget_t *widget)
{
    clock1_info_t info;
    memset(&info, 0, sizeof info);
    info.hourhandcolor = wp_prop_ulong(widget, "hourhandcolor");
    info.minutehandcolor = wp_prop_ulong(widget, "minutehandcolor");
    info.secondhandcolor = wp_prop_ulong(widget, "secondhandcolor");
    /* The cast lets a stored 0xFFFFFFFF arrive as -1; gui_clock1 limits the value before computing
       with it. */
    info.arcwidth = (int32_t)wp_prop_ulong(widget, "arcwidth");
    info.circlebackcolor = wp_prop_ulong(widget, "circlebackcolor");
    info.arccolor = wp_prop_ulong(widget, "arccolor");
    clock_read_time(&info.hour, &info.minute, &info.second);
    return gui_clock1(gc, &widget->rect, &info);
}

/* Answers 1 whatever the widget holds; SYM_CLASS takes it beside the draw routine. */
static int clock1_changed(hmi_widget_t *widget)
{
    (void)widget;
    return 1;
}

SYM_CLASS(clock1_init, "clock1", clock1_draw, clock1_changed)
