/* Runtime block of Switch4: a bevelled panel, raised in state 0 and
   sunken in state 1. */
#include "switches.h"

int gui_switch4(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    switch_bevel_face(gc, &b, record);
    return 1;
}

static int switch4_draw(void *gc, hmi_widget_t *widget)
{
    return switch_bevel_draw(gc, widget, gui_switch4);
}

SWITCH_REGISTRAR(switch4_init, "Switch4", SWITCH_OPS(switch4_draw))
