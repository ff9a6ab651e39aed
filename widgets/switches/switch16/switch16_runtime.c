/* Runtime block of Switch16: a control box with the label "OFF" above an
   upper lamp, lit in state 0, and "ON" above a lower lamp, lit in state 1. */
#include "switches.h"

#include <string.h>

static const switch_word_t switch16_words[] = {
    SWITCH_PROP(switch16_record_t, backcolor, 0, WP_ULONG),
    SWITCH_PROP(switch16_record_t, lightbackcolor1, 0, WP_ULONG),
    SWITCH_PROP(switch16_record_t, lightforecolor1, 0, WP_ULONG),
    SWITCH_PROP(switch16_record_t, lightbackcolor2, 0, WP_ULONG),
    SWITCH_PROP(switch16_record_t, lightforecolor2, 0, WP_ULONG),
};

const switch_layout_t switch16_layout = {switch16_words, SWITCH_COUNT(switch16_words),
                                         offsetof(switch16_record_t, direction)};

/* A label plate between the grid rows m1 and m2, with a white edge one
   pixel outside it on its right and lower sides. */
static void switch16_plate(void *gc, const sw_grid_t *g, int m1, int m2, const char *text, const _hmi_color_t *back)
{
    const _hmi_color_t black = {0, 0, 0};
    const _hmi_color_t white = {255, 255, 255};
    const int x1 = sw_gx(g, 33), y1 = sw_gy(g, m1), x2 = sw_gx(g, 169), y2 = sw_gy(g, m2);
    wp_rectangle(gc, x1, y1, x2, y2, &black, back);
    wp_line(gc, wp16(x2 + 1), wp16(y1 + 1), wp16(x2 + 1), wp16(y2 + 1), 1, 1, &white);
    wp_line(gc, wp16(x1 + 1), wp16(y2 + 1), wp16(x2 + 1), wp16(y2 + 1), 1, 1, &white);
    wp_text(gc, x1, y1, x2, y2, text, (int)strlen(text), &black, 3);
}

int gui_switch16(void *gc, uint32_t top_left, uint32_t bottom_right, switch16_record_t *record)
{
    const sw_grid_t g = sw_grid(top_left, bottom_right, 200, 400);
    const _hmi_color_t black = {0, 0, 0};
    const _hmi_color_t white = {255, 255, 255};
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t back1 = sw_color(record->lightbackcolor1);
    const _hmi_color_t fore1 = sw_color(record->lightforecolor1);
    const _hmi_color_t back2 = sw_color(record->lightbackcolor2);
    const _hmi_color_t fore2 = sw_color(record->lightforecolor2);

    wp_rectangle(gc, g.box.x1, g.box.y1, g.box.x2, g.box.y2, &black, &back);
    sw_highlight(gc, &g.box, 2, &white);
    switch16_plate(gc, &g, 21, 60, "OFF", &back);
    switch16_plate(gc, &g, 214, 253, "ON", &back);
    /* Each lamp: a rim and, 7 units to the lower right, its face. */
    sw_grid_ellipse(gc, &g, 54, 82, 154, 182, &black, &back1);
    sw_grid_ellipse(gc, &g, 61, 89, 161, 189, &black, record->direction == 0 ? &fore1 : &back1);
    sw_grid_ellipse(gc, &g, 55, 265, 155, 365, &black, &back2);
    sw_grid_ellipse(gc, &g, 62, 272, 162, 372, &black, record->direction == 1 ? &fore2 : &back2);
    return 1;
}

SWITCH_DRAW(switch16_draw, switch16_record_t, switch16_layout, gui_switch16)

SWITCH_REGISTRAR(switch16_init, "Switch16", SWITCH_OPS(switch16_draw))
