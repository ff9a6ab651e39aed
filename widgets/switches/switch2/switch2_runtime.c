/* Runtime block of Switch2: a bevelled push button with two upright bars
   in the release or press colour. */
#include "switches.h"

int gui_switch2(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    if (!switch_bevel_face(gc, &b, record))
        return 1;
    const _hmi_color_t symbol = switch_symbol_color(record);
    const int xm = b.x1 + b.w / 2, ym = b.y1 + b.h / 2;
    const int bh = b.h / 5, bw = b.w / 10;
    /* The bars' inner columns lie 5 pixels to either side of the centre. */
    wp_rectangle(gc, wp16(xm - 5 - bw), wp16(ym - bh), wp16(xm - 5), wp16(ym + bh), &symbol, &symbol);
    wp_rectangle(gc, wp16(xm + 5), wp16(ym - bh), wp16(xm + 5 + bw), wp16(ym + bh), &symbol, &symbol);
    return 1;
}

static int switch2_draw(void *gc, hmi_widget_t *widget)
{
    return switch_bevel_draw(gc, widget, gui_switch2);
}

SWITCH_REGISTRAR(switch2_init, "Switch2", SWITCH_OPS(switch2_draw))
