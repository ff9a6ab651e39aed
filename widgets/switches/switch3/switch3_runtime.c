/* Runtime block of Switch3: a bevelled push button with an arrow pointing
   up, in the release or press colour. */
#include "switches.h"

void gui_get_triangle_point(int *points, int x, int y, int cw, int ch)
{
    const long long xx = x, yy = y;
    sw_point(points, 0, xx + cw, yy + ch / 2);
    sw_point(points, 1, xx + cw / 2, yy + ch);
    sw_point(points, 2, xx + cw + cw / 2, yy + ch);
}

/* The shaft, from the base of the head on the centre row down to a quarter
   of the height above the bottom edge, 2 * (w / 7) wide. */
static void switch3_shaft(const wp_box_t *b, int r[8])
{
    const int xm = b->x1 + b->w / 2, ym = b->y1 + b->h / 2;
    const int s = b->w / 7, yb = b->y2 - b->h / 4;
    const int rects[8] = {xm, ym, xm + s, yb, xm - s, ym, xm, yb};
    for (int i = 0; i < 8; ++i)
        r[i] = wp16(rects[i]);
}

int gui_switch3(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record)
{
    return switch_arrow_button(gc, top_left, bottom_right, record, gui_get_triangle_point, switch3_shaft);
}

static int switch3_draw(void *gc, hmi_widget_t *widget)
{
    return switch_bevel_draw(gc, widget, gui_switch3);
}

SWITCH_REGISTRAR(switch3_init, "Switch3", SWITCH_OPS(switch3_draw))
