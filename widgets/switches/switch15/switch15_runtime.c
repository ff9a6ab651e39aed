/* Runtime block of Switch15: a lever in a slot with a gradient handle. In
   state 1 the stick leans up and the handle lies across the top of the
   panel; in state 0 it leans down and the handle lies across the bottom. */
#include "switches.h"

#include <string.h>

static const switch_word_t switch15_words[] = {
    SWITCH_PROP(switch15_record_t, backcolor, 0, WP_ULONG),
    SWITCH_PROP(switch15_record_t, innerbackcolor, 0, WP_ULONG),
    SWITCH_PROP(switch15_record_t, handlestartcolor, 0, WP_ULONG),
    SWITCH_PROP(switch15_record_t, handleendcolor, 0, WP_ULONG),
};

const switch_layout_t switch15_layout = {switch15_words, SWITCH_COUNT(switch15_words),
                                         offsetof(switch15_record_t, direction)};

int gui_switch15(void *gc, uint32_t top_left, uint32_t bottom_right, switch15_record_t *record)
{
    static const int kDownGrey[8] = {76, 183, 113, 299, 135, 299, 110, 183};
    static const int kDownWhite[8] = {70, 219, 95, 299, 107, 299, 70, 178};
    static const int kUpWhite[8] = {106, 33, 81, 113, 81, 152, 116, 34};
    static const int kUpGrey[8] = {84, 138, 116, 34, 136, 51, 111, 138};

    record->outline = 0;
    const sw_grid_t g = sw_grid(top_left, bottom_right, 220, 330);
    const _hmi_color_t outline = sw_color(record->outline);
    const _hmi_color_t white = {255, 255, 255};
    const _hmi_color_t grey = {127, 127, 127};
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t slot = sw_color(record->innerbackcolor);
    const _hmi_color_t handle1 = sw_color(record->handlestartcolor);
    const _hmi_color_t handle2 = sw_color(record->handleendcolor);

    /* The panel leaves one eleventh of the widget free on the right and at
       the bottom. */
    sw_grid_rectangle(gc, &g, 0, 0, 200, 300, &outline, &back);
    wp_line(gc, sw_gx(&g, 0), sw_gy(&g, 0), sw_gx(&g, 0), sw_gy(&g, 300), 1, 1, &white);
    wp_line(gc, sw_gx(&g, 0), sw_gy(&g, 0), sw_gx(&g, 200), sw_gy(&g, 0), 1, 1, &white);
    sw_grid_rectangle(gc, &g, 76, 27, 121, 257, &outline, &slot);

    if (record->direction == 0) {
        sw_grid_quad(gc, &g, kDownGrey, &outline, &grey);
        sw_grid_quad(gc, &g, kDownWhite, &outline, &white);
        wp_gradrectangle(gc, sw_gx(&g, 19), sw_gy(&g, 290), sw_gx(&g, 220), sw_gy(&g, 330), &handle1, &handle2, 42);
    } else if (record->direction == 1) {
        sw_grid_quad(gc, &g, kUpWhite, &outline, &white);
        sw_grid_quad(gc, &g, kUpGrey, &outline, &grey);
        wp_gradrectangle(gc, sw_gx(&g, 0), sw_gy(&g, 24), sw_gx(&g, 200), sw_gy(&g, 63), &handle1, &handle2, 42);
    }
    return 1;
}

SWITCH_DRAW(switch15_draw, switch15_record_t, switch15_layout, gui_switch15)

SWITCH_REGISTRAR(switch15_init, "Switch15", SWITCH_OPS(switch15_draw))
