/* Runtime block of Switch9: a round button with a drop shadow and an arrow
   pointing right. A picture only: it binds nothing and ignores events. */
#include "switches.h"

void gui_get_triangle_point9(int *points, int x, int y, int cw, int ch)
{
    const long long xx = x, yy = y;
    sw_point(points, 0, xx + 3LL * cw / 2, yy + ch);
    sw_point(points, 1, xx + cw, yy + ch / 2);
    sw_point(points, 2, xx + cw, yy + 3LL * ch / 2);
}

int gui_switch9(void *gc, uint32_t top_left, uint32_t bottom_right, switch8_record_t *record)
{
    return switch_round_arrow(gc, top_left, bottom_right, record, gui_get_triangle_point9, 1);
}

static int switch9_draw(void *gc, hmi_widget_t *widget)
{
    return switch_picture_draw(gc, widget, gui_switch9);
}

SWITCH_REGISTRAR(switch9_init, "Switch9", SWITCH_PICTURE_OPS(switch9_draw))
