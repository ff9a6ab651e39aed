/* Runtime block of Switch13: a toggle lever on a mounting plate, standing
   in the upper part of the widget in state 1 and in the lower part in
   state 0. */
#include "switches.h"

#include <string.h>

/* Five of these seven words have a property in the designer; ellipsestartcolor and ellipseendcolor
   have none and keep the values from switch13_record_init in the preview. */
static const switch_word_t switch13_words[] = {
    SWITCH_PROP(switch13_record_t, backcolor, 0, WP_ULONG),
    SWITCH_PROP(switch13_record_t, ellipsestartcolor, 0, WP_ULONG),
    SWITCH_PROP(switch13_record_t, ellipseendcolor, 0, WP_ULONG),
    SWITCH_PROP(switch13_record_t, opencolor, 0, WP_ULONG),
    SWITCH_PROP(switch13_record_t, closecolor, 0, WP_ULONG),
    SWITCH_PROP(switch13_record_t, innerstartbackcolor, 0, WP_ULONG),
    SWITCH_PROP(switch13_record_t, innerendbackcolor, 0, WP_ULONG),
};

const switch_layout_t switch13_layout = {switch13_words, SWITCH_COUNT(switch13_words),
                                         offsetof(switch13_record_t, direction)};

/* Has to run before the record is filled, as both callers do; run afterwards it would wipe the
   colours and the state. */
void switch13_record_init(switch13_record_t *record)
{
    memset(record, 0, sizeof *record);
    /* The bezel gradient runs from white to black unless these words are overwritten. */
    record->ellipsestartcolor = 0xFFFFFF;
    record->ellipseendcolor = 0;
}

int gui_switch13(void *gc, uint32_t top_left, uint32_t bottom_right, switch13_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const _hmi_color_t black = {0, 0, 0};
    const _hmi_color_t white = {255, 255, 255};
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t plate1 = sw_color(record->innerstartbackcolor);
    const _hmi_color_t plate2 = sw_color(record->innerendbackcolor);
    const _hmi_color_t bezel1 = sw_color(record->ellipsestartcolor);
    const _hmi_color_t bezel2 = sw_color(record->ellipseendcolor);

    wp_rectangle(gc, b.x1, b.y1, b.x2, b.y2, &black, &back);
    /* Positions are given as fractions of the box, numerator then denominator, so the drawing
       scales with the widget. The plate reaches from 1/10 to 61/70 across and from 1/10 to 53/70
       down. */
    wp_gradrectangle(gc, wp_fx(&b, 1, 10), wp_fy(&b, 1, 10), wp_fx(&b, 61, 70), wp_fy(&b, 53, 70), &plate1, &plate2,
                     42);
    wp_gradellipse(gc, wp_fx(&b, 6, 35), wp_fy(&b, 6, 35), wp_fx(&b, 4, 5), wp_fy(&b, 5, 7), &bezel1, &bezel2, 1);
    /* Covers the middle of the bezel and leaves a rim of 2/35 on each side: across, the bezel runs
       from 6/35 to 28/35 and this hole from 8/35 to 26/35. */
    wp_ellipse(gc, wp_fx(&b, 8, 35), wp_fy(&b, 8, 35), wp_fx(&b, 26, 35), wp_fy(&b, 23, 35), &black, &black);
    /* The white left and top edges go over the background rectangle, so they must follow it. */
    wp_line(gc, b.x1, b.y1, b.x1, b.y2, 1, 1, &white);
    wp_line(gc, b.x1, b.y1, b.x2, b.y1, 1, 1, &white);

    /* In any other state the plate and the hole remain visible, without a lever. */
    if (record->direction != 0 && record->direction != 1)
        return 1;
    const int up = record->direction == 1;
    const _hmi_color_t lever = sw_color(up ? record->closecolor : record->opencolor);
    /* The stem, then the knob and its light spot, up or down. */
    wp_ellipse(gc, wp_fx(&b, 2, 7), wp_fy(&b, 9, 35), wp_fx(&b, 7, 10), wp_fy(&b, 22, 35), &black, &lever);
    /* The knob keeps its size and only shifts: in seventieths of the height it spans 1 to 41 when
       up and 24 to 64 when down. The stem stays put, and the knob is painted over it. */
    if (up) {
        wp_ellipse(gc, wp_fx(&b, 1, 5), wp_fy(&b, 1, 70), wp_fx(&b, 27, 35), wp_fy(&b, 41, 70), &black, &lever);
        wp_ellipse(gc, wp_fx(&b, 13, 35), wp_fy(&b, 2, 35), wp_fx(&b, 17, 35), wp_fy(&b, 4, 35), &white, &white);
    } else {
        wp_ellipse(gc, wp_fx(&b, 1, 5), wp_fy(&b, 12, 35), wp_fx(&b, 27, 35), wp_fy(&b, 32, 35), &black, &lever);
        /* The light spot comes after the knob in both branches, or the knob would hide it. */
        wp_ellipse(gc, wp_fx(&b, 13, 35), wp_fy(&b, 3, 7), wp_fx(&b, 17, 35), wp_fy(&b, 17, 35), &white, &white);
    }
    return 1;
}

/* Sets the defaults first, then lets switch_prepare work on the record, the same order as in the
   preview's paintEvent. */
static int switch13_draw(void *gc, hmi_widget_t *widget)
{
    switch13_record_t record;
    switch13_record_init(&record);
    switch_prepare(widget, &switch13_layout, &record);
    return gui_switch13(gc, widget->corner[0], widget->corner[1], &record);
}

SWITCH_REGISTRAR(switch13_init, "Switch13", SWITCH_OPS(switch13_draw))
