/* Runtime block of Switch7: a bevelled push button with an arrow pointing
   right, in the release or press colour. */
#include "switches.h"

void gui_get_triangle_point7(int *points, int x, int y, int cw, int ch)
{
    const long long xx = x, yy = y;
    sw_point(points, 0, xx + 3LL * cw / 2, yy + ch);
    sw_point(points, 1, xx + cw, yy + ch / 2);
    sw_point(points, 2, xx + cw, yy + 3LL * ch / 2);
}

/* The shaft, from a quarter of the width right to the base of the head on
   the centre column, 2 * (h / 7) high. */
static void switch7_shaft(const wp_box_t *b, int r[8])
{
    const int xm = b->x1 + b->w / 2, ym = b->y1 + b->h / 2;
    const int t = b->h / 7, xl = b->x1 + b->w / 4;
    const int rects[8] = {xl, ym - t, xm, ym, xl, ym, xm, ym + t};
    for (int i = 0; i < 8; ++i)
        r[i] = wp16(rects[i]);
}

int gui_switch7(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record)
{
    return switch_arrow_button(gc, top_left, bottom_right, record, gui_get_triangle_point7, switch7_shaft);
}

static int switch7_draw(void *gc, hmi_widget_t *widget)
{
    return switch_bevel_draw(gc, widget, gui_switch7);
}

SWITCH_REGISTRAR(switch7_init, "Switch7", SWITCH_OPS(switch7_draw))
