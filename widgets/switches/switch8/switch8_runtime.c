/* Runtime block of Switch8: a round button with a drop shadow and an arrow
   pointing left. A picture only: it binds nothing and ignores events. */
#include "switches.h"

void gui_get_triangle_point8(int *points, int x, int y, int cw, int ch)
{
    const long long xx = x, yy = y;
    sw_point(points, 0, xx + cw / 2, yy + ch);
    sw_point(points, 1, xx + cw, yy + ch / 2);
    sw_point(points, 2, xx + cw, yy + 3LL * ch / 2);
}

int gui_switch8(void *gc, uint32_t top_left, uint32_t bottom_right, switch8_record_t *record)
{
    return switch_round_arrow(gc, top_left, bottom_right, record, gui_get_triangle_point8, 0);
}

static int switch8_draw(void *gc, hmi_widget_t *widget)
{
    return switch_picture_draw(gc, widget, gui_switch8);
}

SWITCH_REGISTRAR(switch8_init, "Switch8", SWITCH_PICTURE_OPS(switch8_draw))
