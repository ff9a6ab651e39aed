/* Runtime block of Switch17: one lamp on a bevelled panel; state 1 shows
   the open colour with "ON" above the lamp, state 0 the close colour with
   "OFF" below it. */
#include "switches.h"

#include <string.h>

/* Draws one lamp whose face colour and label follow the state. The table and layout describe the
   record, and SWITCH_DRAW joins them with the painter to form switch17_draw, which is registered
   under "Switch17". Panel, edges and rim are drawn whatever the state; the label and face come
   last. */
static const switch_word_t switch17_words[] = {
    SWITCH_PROP(switch17_record_t, backcolor, 0, WP_ULONG),
    SWITCH_PROP(switch17_record_t, lightbackcolor1, 0, WP_ULONG),
    SWITCH_PROP(switch17_record_t, opencolor, 0, WP_ULONG),
    SWITCH_PROP(switch17_record_t, closecolor, 0, WP_ULONG),
};

const switch_layout_t switch17_layout = {switch17_words, SWITCH_COUNT(switch17_words),
                                         offsetof(switch17_record_t, direction)};

int gui_switch17(void *gc, uint32_t top_left, uint32_t bottom_right, switch17_record_t *record)
{
    const sw_grid_t g = sw_grid(top_left, bottom_right, 200, 300);
    const wp_box_t *b = &g.box;
    const _hmi_color_t black = {0, 0, 0};
    const _hmi_color_t white = {255, 255, 255};
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t rim = sw_color(record->lightbackcolor1);

    wp_rectangle(gc, b->x1, b->y1, b->x2, b->y2, &black, &back);
    sw_highlight(gc, b, 2, &white);
#ifndef HMI_PANEL_BUILD
    /* The panel's bevel has only its light edges. */
    wp_line(gc, b->x2, b->y1, b->x2, b->y2, 2, 1, &black);
    wp_line(gc, b->x1, b->y2, b->x2, b->y2, 2, 1, &black);
#endif
    /* The rim is 160 units across and the face 130, both centred on (99, 149), which leaves a ring
       15 units wide. They are round only if the widget keeps the grid's proportion of 200 to 300. */
    sw_grid_ellipse(gc, &g, 19, 69, 179, 229, &black, &rim);

    /* A state other than 0 or 1 passes both branches and leaves the rim's disc without face or
       label. */
    if (record->direction == 0) {
        const _hmi_color_t face = sw_color(record->closecolor);
        /* The 3 right after the text is its length and must change with it. */
        sw_grid_text(gc, &g, 15, 236, 184, 287, "OFF", 3, &black, 3);
        sw_grid_ellipse(gc, &g, 34, 84, 164, 214, &black, &face);
    } else if (record->direction == 1) {
        const _hmi_color_t face = sw_color(record->opencolor);
        sw_grid_text(gc, &g, 15, 10, 184, 61, "ON", 2, &black, 3);
        sw_grid_ellipse(gc, &g, 34, 84, 164, 214, &black, &face);
    }
    return 1;
}

SWITCH_DRAW(switch17_draw, switch17_record_t, switch17_layout, gui_switch17)

SWITCH_REGISTRAR(switch17_init, "Switch17", SWITCH_OPS(switch17_draw))
