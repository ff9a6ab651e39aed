/* Runtime block of Switch14: a rocker seen at a slant on a plain panel.
   State 1 lays the upper half flat, state 0 the lower half. */
#include "switches.h"

#include <string.h>

/* Draws the rocker from seven colours and a state. The word table lists the colour fields, the
   layout adds the offset of direction, and SWITCH_DRAW forms switch14_draw from the record type,
   that layout and the painter. The painter lays down the panel first and then one of two
   arrangements of the halves, relying on later shapes to cover earlier ones. */
static const switch_word_t switch14_words[] = {
    SWITCH_PROP(switch14_record_t, backcolor, 0, WP_ULONG),
    SWITCH_PROP(switch14_record_t, innerbackcolor, 0, WP_ULONG),
    SWITCH_PROP(switch14_record_t, innershadowcolor, 0, WP_ULONG),
    SWITCH_PROP(switch14_record_t, openshadowcolor, 0, WP_ULONG),
    SWITCH_PROP(switch14_record_t, closeshadowcolor, 0, WP_ULONG),
    SWITCH_PROP(switch14_record_t, opencolor, 0, WP_ULONG),
    SWITCH_PROP(switch14_record_t, closecolor, 0, WP_ULONG),
};

const switch_layout_t switch14_layout = {switch14_words, SWITCH_COUNT(switch14_words),
                                         offsetof(switch14_record_t, direction)};

int gui_switch14(void *gc, uint32_t top_left, uint32_t bottom_right, switch14_record_t *record)
{
    static const int kOpenTilt1[8] = {8, 207, 3, 377, 26, 377, 32, 207};
    static const int kOpenTilt2[8] = {12, 217, 6, 367, 24, 367, 30, 217};
    /* The state 0 quads are the state 1 quads mirrored from y to 402 - y: 207 becomes 195 and 377
       becomes 25. Change both pairs together to keep the tilted halves alike. */
    static const int kCloseTilt1[8] = {3, 25, 26, 25, 32, 195, 8, 195};
    static const int kCloseTilt2[8] = {6, 35, 24, 35, 30, 185, 12, 185};

    /* The word table has no entry for outline, so it is set here at each draw, which changes the
       caller's record. */
    record->outline = 0;
    const sw_grid_t g = sw_grid(top_left, bottom_right, 40, 400);
    const _hmi_color_t outline = sw_color(record->outline);
    const _hmi_color_t white = {255, 255, 255};
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t inner = sw_color(record->innerbackcolor);

    wp_rectangle(gc, g.box.x1, g.box.y1, g.box.x2, g.box.y2, &outline, &back);
    sw_highlight(gc, &g.box, 1, &white);
    sw_grid_rectangle(gc, &g, 4, 20, 36, 380, &outline, &inner);
    /* Any other state leaves just the panel and its inner field, and still returns 1. */
    if (record->direction != 0 && record->direction != 1)
        return 1;

    const _hmi_color_t flatEdge = sw_color(record->closeshadowcolor);
    const _hmi_color_t shadow = sw_color(record->innershadowcolor);
    const _hmi_color_t tilt = sw_color(record->openshadowcolor);
    const _hmi_color_t open = sw_color(record->opencolor);
    const _hmi_color_t close = sw_color(record->closecolor);
    if (record->direction == 1) {
        sw_grid_rectangle(gc, &g, 8, 30, 32, 200, &outline, &flatEdge);
        sw_grid_rectangle(gc, &g, 10, 40, 30, 190, &outline, &open);
        /* The shadow must go down before the tilted half, which covers it up to about x = 31 near
           the top and 26 near the bottom, leaving a strip visible as far as 34. */
        sw_grid_rectangle(gc, &g, 14, 237, 34, 367, &outline, &shadow);
        sw_grid_quad(gc, &g, kOpenTilt1, &outline, &tilt);
        sw_grid_quad(gc, &g, kOpenTilt2, &outline, &close);
    } else {
        sw_grid_rectangle(gc, &g, 8, 200, 32, 370, &outline, &flatEdge);
        sw_grid_rectangle(gc, &g, 10, 210, 30, 360, &outline, &close);
        sw_grid_rectangle(gc, &g, 14, 55, 34, 185, &outline, &shadow);
        sw_grid_quad(gc, &g, kCloseTilt1, &outline, &tilt);
        sw_grid_quad(gc, &g, kCloseTilt2, &outline, &open);
    }
    return 1;
}

SWITCH_DRAW(switch14_draw, switch14_record_t, switch14_layout, gui_switch14)

SWITCH_REGISTRAR(switch14_init, "Switch14", SWITCH_OPS(switch14_draw))
