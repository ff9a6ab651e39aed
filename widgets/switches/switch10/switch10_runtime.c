/* Runtime block of Switch10: a round button in a rectangular frame, a
   gradient ring and inside it a gradient disc whose colours follow the
   state. */
#include "switches.h"

#include <string.h>

/* The order differs from that of kProperties, which does no harm in the preview: readRecord
   matches by name and writes by offset. */
static const switch_word_t switch10_words[] = {
    SWITCH_PROP(switch10_record_t, backcolor, 0, WP_ULONG),
    SWITCH_PROP(switch10_record_t, forecolor, 0, WP_ULONG),
    SWITCH_PROP(switch10_record_t, innercirclestartcolor, 0, WP_ULONG),
    SWITCH_PROP(switch10_record_t, innercircleendcolor, 0, WP_ULONG),
    SWITCH_PROP(switch10_record_t, outsidecirclestartcolor, 0, WP_ULONG),
    SWITCH_PROP(switch10_record_t, outsidecircleendcolor, 0, WP_ULONG),
    SWITCH_PROP(switch10_record_t, innercirclestartcolor_up, 0, WP_ULONG),
    SWITCH_PROP(switch10_record_t, innercircleendcolor_up, 0, WP_ULONG),
};

/* The state is given by its offset and not as a word, since readRecord stores it separately
   through switch_put_state. */
const switch_layout_t switch10_layout = {switch10_words, SWITCH_COUNT(switch10_words),
                                         offsetof(switch10_record_t, direction)};

/* Paints from the outside inwards, each shape over the one before: outer rectangle, inner
   rectangle, ring, disc. The state affects the disc alone. */
int gui_switch10(void *gc, uint32_t top_left, uint32_t bottom_right, switch10_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int ex = b.w / 8, ey = b.h / 8;
    const _hmi_color_t black = {0, 0, 0};
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t fore = sw_color(record->forecolor);
    wp_rectangle(gc, b.x1, b.y1, b.x2, b.y2, &black, &back);
    wp_rectangle(gc, wp16(b.x1 + ex), wp16(b.y1 + ey), wp16(b.x2 - ex), wp16(b.y2 - ey), &black, &fore);

    /* The insets grow in steps of a sixteenth: with b.w = 160, ex is 20, rx is 30 and the disc's
       qx is 40, so the ring shows 10 wide around the disc. Multiplying before dividing keeps
       precision; 3 * (b.w / 16) would lose more to rounding. */
    const int rx = 3 * b.w / 16, ry = 3 * b.h / 16;
    const _hmi_color_t ring1 = sw_color(record->outsidecirclestartcolor);
    const _hmi_color_t ring2 = sw_color(record->outsidecircleendcolor);
    wp_gradellipse(gc, wp16(b.x1 + rx), wp16(b.y1 + ry), wp16(b.x2 - rx), wp16(b.y2 - ry), &ring1, &ring2, 1);

    /* Any other state leaves out the disc but keeps the frame, ring and corner lines, whereas
       gui_switch1 then draws nothing. */
    if (record->direction == 0 || record->direction == 1) {
        const int on = record->direction == 1;
        /* State 1 takes the plain pair of colours, state 0 the _up pair. */
        const _hmi_color_t disc1 = sw_color(on ? record->innercirclestartcolor : record->innercirclestartcolor_up);
        const _hmi_color_t disc2 = sw_color(on ? record->innercircleendcolor : record->innercircleendcolor_up);
        const int qx = b.w / 4, qy = b.h / 4;
        wp_gradellipse(gc, wp16(b.x1 + qx), wp16(b.y1 + qy), wp16(b.x2 - qx), wp16(b.y2 - qy), &disc1, &disc2, 1);
    }

    /* The corner lines join the corners of the two rectangles. */
    wp_line(gc, b.x1, b.y1, wp16(b.x1 + ex), wp16(b.y1 + ey), 1, 1, &black);
    wp_line(gc, wp16(b.x2 - ex), wp16(b.y1 + ey), b.x2, b.y1, 1, 1, &black);
    wp_line(gc, b.x1, b.y2, wp16(b.x1 + ex), wp16(b.y2 - ey), 1, 1, &black);
    wp_line(gc, wp16(b.x2 - ex), wp16(b.y2 - ey), b.x2, b.y2, 1, 1, &black);
    return 1;
}

/* Supplies switch10_draw, which the registrar below refers to, from the record type, layout and
   routine. */
SWITCH_DRAW(switch10_draw, switch10_record_t, switch10_layout, gui_switch10)

SWITCH_REGISTRAR(switch10_init, "Switch10", SWITCH_OPS(switch10_draw))
