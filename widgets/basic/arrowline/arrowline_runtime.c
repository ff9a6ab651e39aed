/* Runtime block of the arrow line. */
#include "arrowline_runtime.h"

#include "guibridge.h"
#include "wpruntime.h"

#include <math.h>

static const double kPi = 3.141592653589793;
static const double kHalfPi = 1.5707963267948966;

/* v truncated toward zero and taken as a signed 16-bit value. A value that
   no integer holds (NaN, or beyond 32 bits) is first brought to the
   nearest one. */
static int trunc16(double v)
{
    /* Converting NaN or an out-of-range double to an integer is undefined in C, so both are dealt
       with before the cast. */
    if (isnan(v))
        return 0;
    if (v > 2147483647.0)
        v = 2147483647.0;
    else if (v < -2147483648.0)
        v = -2147483648.0;
    const int32_t whole = (int32_t)v;
    /* Only the low 16 bits survive, so large values wrap: 70000 becomes 4464 and 40000 becomes
       -25536. */
    return (int16_t)(uint16_t)((uint32_t)whole & 0xFFFFu);
}

typedef struct point {
    int x, y;
} point_t;

/* Draws the shaft, then two barbs for each end that carries a head. The angle is in degrees and
   lies between the shaft and one barb, so a head opens by twice as much. The result is 1 in every
   case, also for an unknown direction, which draws nothing. */
int gui_arrowline(void *gc, uint32_t corner1, uint32_t corner2, uint32_t color, int width, int length, float angle,
                  int direction, int style, int arrow)
{
    const _hmi_rect_t r = hmi_rect_from_corners(corner1, corner2);
    const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    const int xm = (x1 + x2) / 2, ym = (y1 + y2) / 2;
    const _hmi_color_t c = hmi_color_from_word(color);
    const double a = kPi * angle / 180.0;
    const double len = length;

    point_t s, e;
    switch (direction) {
    case 0: s.x = x1; s.y = y1; e.x = x2; e.y = y2; break;
    case 1: s.x = x1; s.y = y2; e.x = x2; e.y = y1; break;
    case 2: s.x = x1; s.y = ym; e.x = x2; e.y = ym; break;
    case 3: s.x = xm; s.y = y1; e.x = xm; e.y = y2; break;
    default: return 1;
    }
    hmi_gui_line(gc, s.x, s.y, e.x, e.y, width, style, &c);

    /* 0 puts the head at the start, 1 at the end and 2 at both; any other value leaves the bare
       shaft. */
    const int atStart = arrow == 0 || arrow == 2;
    const int atEnd = arrow == 1 || arrow == 2;
    if (!atStart && !atEnd)
        return 1;

    /* The two barb ends at the start, then the two at the end. */
    point_t barb[4];
    if (direction == 0 || direction == 1) {
        /* A shaft without extent has no direction to open the head along. */
        if (x1 == x2 && y1 == y2)
            return 1;
        /* theta is the shaft's angle from the vertical. A level shaft would divide by zero, so it
           gets a quarter turn with the sign of its x extent. */
        const double theta = y2 != y1 ? atan((double)(x2 - x1) / (double)(y2 - y1)) : x2 > x1 ? kHalfPi : -kHalfPi;
        /* One barb is measured from the vertical and the other from the horizontal, each turned by
           a towards the shaft. For corners (0,0) and (100,100), length 22 and angle 22.5, both b1
           and b2 are 22.5 degrees, so s1 and s2 are 8 and c1 and c2 are 20. The start barbs then
           end at (8,20) and (20,8), the end barbs at (92,80) and (80,92). */
        const double b1 = theta - a;
        const double b2 = kHalfPi - theta - a;
        const int s1 = trunc16(len * sin(b1)), c1 = trunc16(len * cos(b1));
        const int c2 = trunc16(len * cos(b2)), s2 = trunc16(len * sin(b2));
        if (direction == 0) {
            barb[0].x = x1 + s1; barb[0].y = y1 + c1;
            barb[1].x = x1 + c2; barb[1].y = y1 + s2;
            barb[2].x = x2 - s1; barb[2].y = y2 - c1;
            barb[3].x = x2 - c2; barb[3].y = y2 - s2;
        } else {
            /* This shaft starts at y2 and runs to y1, so the y offsets change sign while the x
               offsets stay as above. */
            barb[0].x = x1 + s1; barb[0].y = y2 - c1;
            barb[1].x = x1 + c2; barb[1].y = y2 - s2;
            barb[2].x = x2 - s1; barb[2].y = y1 + c1;
            barb[3].x = x2 - c2; barb[3].y = y1 + s2;
        }
    } else {
        /* Along an axis, ca is the reach along the shaft and sa the offset to either side: length
           22 at 45 degrees gives 15 for both. */
        const int ca = trunc16(len * cos(a)), sa = trunc16(len * sin(a));
        if (direction == 2) {
            barb[0].x = x1 + ca; barb[0].y = ym - sa;
            barb[1].x = x1 + ca; barb[1].y = ym + sa;
            barb[2].x = x2 - ca; barb[2].y = ym - sa;
            barb[3].x = x2 - ca; barb[3].y = ym + sa;
        } else {
            barb[0].x = xm - sa; barb[0].y = y1 + ca;
            barb[1].x = xm + sa; barb[1].y = y1 + ca;
            barb[2].x = xm - sa; barb[2].y = y2 - ca;
            barb[3].x = xm + sa; barb[3].y = y2 - ca;
        }
    }
    /* Barbs 0 and 1 belong to the start point and 2 and 3 to the end point; they share the shaft's
       width, style and colour. */
    if (atStart) {
        hmi_gui_line(gc, s.x, s.y, barb[0].x, barb[0].y, width, style, &c);
        hmi_gui_line(gc, s.x, s.y, barb[1].x, barb[1].y, width, style, &c);
    }
    if (atEnd) {
        hmi_gui_line(gc, e.x, e.y, barb[2].x, barb[2].y, width, style, &c);
        hmi_gui_line(gc, e.x, e.y, barb[3].x, barb[3].y, width, style, &c);
    }
    return 1;
}

static int arrowline_draw(void *gc, hmi_widget_t *widget)
{
    /* Properties are looked up by text, so these names must match the keys registered in the
       arrowline constructor. */
    const uint32_t color = wp_prop_ulong(widget, "color");
    const int width = (int)wp_prop_ulong(widget, "arrowlinewidth");
    const int length = (int)wp_prop_ulong(widget, "arrowlenth");
    const float angle = wp_prop_float(widget, "arrowangle");
    const int direction = (int)wp_prop_ulong(widget, "direction");
    /* The file keeps the style as its choice index; the primitives count
       from 1 (the 32-bit word plus one, as the word wraps). */
    const int style = (int)(wp_prop_ulong(widget, "style") + 1u);
    const int arrow = (int)wp_prop_ulong(widget, "arrow");
    return gui_arrowline(gc, widget->corner[0], widget->corner[1], color, width, length, angle, direction, style,
                         arrow);
}

/* Static storage keeps the table valid after arrowline_init returns, since registration is handed
   its address. */
static const widget_class_ops arrowline_ops = {NULL, arrowline_draw, NULL, NULL, NULL};

int arrowline_init(void)
{
    hmi_register_widget_class("arrowline", &arrowline_ops);
    return 1;
}
