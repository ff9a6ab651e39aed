/* Runtime block of Switch12: a bevelled panel with a black minus sign, raised in state 0 and
   sunken in state 1. */
#include "switches.h"

int gui_switch12(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    if (!switch_bevel_face(gc, &b, record))
        return 1;
    switch_sign_bar(gc, &b, record->shadowwidth, 0);
    return 1;
}

static int switch12_draw(void *gc, hmi_widget_t *widget)
{
    return switch_bevel_draw(gc, widget, gui_switch12);
}

SWITCH_REGISTRAR(switch12_init, "Switch12", SWITCH_OPS(switch12_draw))
