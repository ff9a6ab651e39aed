/* Runtime block of Switch5: a bevelled push button with an arrow pointing
   down, in the release or press colour. */
#include "switches.h"

void gui_get_triangle_point5(int *points, int x, int y, int cw, int ch)
{
    const long long xx = x, yy = y;
    sw_point(points, 0, xx + cw, yy + 3LL * ch / 2);
    sw_point(points, 1, xx + cw / 2, yy + ch);
    sw_point(points, 2, xx + cw + cw / 2, yy + ch);
}

/* The shaft, from the base of the head on the centre row up to the row
   three quarters of the height above the bottom edge, 2 * (w / 7) wide. */
static void switch5_shaft(const wp_box_t *b, int r[8])
{
    const int xm = b->x1 + b->w / 2, ym = b->y1 + b->h / 2;
    const int s = b->w / 7, yt = b->y2 - 3 * b->h / 4;
    const int rects[8] = {xm, yt, xm + s, ym, xm - s, yt, xm, ym};
    for (int i = 0; i < 8; ++i)
        r[i] = wp16(rects[i]);
}

int gui_switch5(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record)
{
    return switch_arrow_button(gc, top_left, bottom_right, record, gui_get_triangle_point5, switch5_shaft);
}

static int switch5_draw(void *gc, hmi_widget_t *widget)
{
    return switch_bevel_draw(gc, widget, gui_switch5);
}

SWITCH_REGISTRAR(switch5_init, "Switch5", SWITCH_OPS(switch5_draw))
