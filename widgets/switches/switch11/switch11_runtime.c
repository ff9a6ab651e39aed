/* Runtime block of Switch11: a bevelled panel with a black plus sign, raised in state 0 and
   sunken in state 1. */
#include "switches.h"

int gui_switch11(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    if (!switch_bevel_face(gc, &b, record))
        return 1;
    switch_sign_bar(gc, &b, record->shadowwidth, 0);
    switch_sign_bar(gc, &b, record->shadowwidth, 1);
    return 1;
}

static int switch11_draw(void *gc, hmi_widget_t *widget)
{
    return switch_bevel_draw(gc, widget, gui_switch11);
}

SWITCH_REGISTRAR(switch11_init, "Switch11", SWITCH_OPS(switch11_draw))
