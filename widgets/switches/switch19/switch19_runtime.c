/* Runtime block of Switch19: a rocker seen at a slant, on a panel shaded
   from white, with the labels "ON" and "OFF". State 1 lays the upper half
   flat, state 0 the lower half. */
#include "switches.h"

#include <string.h>

/* Draws the labelled rocker from six colours and a state. Table and layout describe the record,
   and SWITCH_DRAW ties them to the painter. The panel and a gradient bed come first, then the two
   halves as the state requires, then the labels, which the halves would hide if the order were
   reversed. */
static const switch_word_t switch19_words[] = {
    SWITCH_PROP(switch19_record_t, backcolor, 0, WP_ULONG),
    SWITCH_PROP(switch19_record_t, innerbackcolor, 0, WP_ULONG),
    SWITCH_PROP(switch19_record_t, opencolor, 0, WP_ULONG),
    SWITCH_PROP(switch19_record_t, closecolor, 0, WP_ULONG),
    SWITCH_PROP(switch19_record_t, openshadowcolor, 0, WP_ULONG),
    SWITCH_PROP(switch19_record_t, closeshadowcolor, 0, WP_ULONG),
};

const switch_layout_t switch19_layout = {switch19_words, SWITCH_COUNT(switch19_words),
                                         offsetof(switch19_record_t, direction)};

/* The labels: the panel shows one GBK character each (open, close). */
#ifdef HMI_PANEL_BUILD
static const char kOn[] = "\xBF\xAA";
static const char kOff[] = "\xB9\xD8";
#else
static const char kOn[] = "ON";
/* Three bytes here against two for the panel's label, which is why the painter measures the text
   with strlen. */
static const char kOff[] = "OFF";
#endif

int gui_switch19(void *gc, uint32_t top_left, uint32_t bottom_right, switch19_record_t *record)
{
    static const int kOpenTilt1[8] = {23, 163, 45, 262, 190, 262, 212, 163};
    static const int kOpenTilt2[8] = {17, 301, 45, 262, 190, 262, 221, 301};
    static const int kCloseTilt1[8] = {17, 16, 48, 52, 190, 52, 221, 16};
    /* The points 48,52 and 190,52 are shared with kCloseTilt1, so the end strip and the sloping
       face meet without a gap; the open pair shares 45,262 and 190,262 in the same way. Move a
       shared point in both arrays. */
    static const int kCloseTilt2[8] = {48, 52, 190, 52, 213, 152, 24, 152};

    record->outline = 0;
    /* Neither outline nor highlight is in the word table, so both are overwritten in the caller's
       record at each draw. */
    record->highlight = 0xFFFFFF;
    const sw_grid_t g = sw_grid(top_left, bottom_right, 240, 320);
    const _hmi_color_t outline = sw_color(record->outline);
    const _hmi_color_t highlight = sw_color(record->highlight);
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t inner = sw_color(record->innerbackcolor);

    wp_rectangle(gc, g.box.x1, g.box.y1, g.box.x2, g.box.y2, &outline, &back);
    sw_highlight(gc, &g.box, 1, &highlight);
    wp_gradrectangle(gc, sw_gx(&g, 17), sw_gy(&g, 16), sw_gx(&g, 221), sw_gy(&g, 301), &highlight, &inner, 34);

    if (record->direction == 1) {
        const _hmi_color_t flat = sw_color(record->opencolor);
        const _hmi_color_t shadow = sw_color(record->closeshadowcolor);
        sw_grid_rectangle(gc, &g, 22, 21, 216, 159, &outline, &flat);
        /* The tilted half belongs to the opposite state, hence the close shadow colour while
           direction is 1. */
        sw_grid_quad(gc, &g, kOpenTilt1, &highlight, &shadow);
        sw_grid_quad(gc, &g, kOpenTilt2, &highlight, &inner);
    } else if (record->direction == 0) {
        const _hmi_color_t flat = sw_color(record->closecolor);
        const _hmi_color_t shadow = sw_color(record->openshadowcolor);
        sw_grid_rectangle(gc, &g, 22, 157, 216, 295, &outline, &flat);
        sw_grid_quad(gc, &g, kCloseTilt1, &highlight, &inner);
        sw_grid_quad(gc, &g, kCloseTilt2, &highlight, &shadow);
    }

    /* The labels keep their places in both states, and appear even when direction is neither 0 nor
       1 and the halves are left out. */
    sw_grid_text(gc, &g, 59, 70, 179, 152, kOn, (int)strlen(kOn), &outline, 3);
    sw_grid_text(gc, &g, 59, 173, 179, 255, kOff, (int)strlen(kOff), &outline, 3);
    return 1;
}

SWITCH_DRAW(switch19_draw, switch19_record_t, switch19_layout, gui_switch19)

SWITCH_REGISTRAR(switch19_init, "Switch19", SWITCH_OPS(switch19_draw))
