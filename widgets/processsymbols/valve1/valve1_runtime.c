/* Runtime block of valve1. */
#include "valve1_runtime.h"

/* Positions across the actuator's axis are 300ths of that side, along it
   400ths. */
static int valve_part(int side, int k, int parts)
{
    /* The product is formed in 64 bits so that it cannot overflow, then truncated: k = 23 of 300
       on a side of 200 is 4600 / 300 = 15. */
    return (int)(((long long)k * side) / parts);
}

int gui_valve1(void *gc, uint32_t top_left, uint32_t bottom_right, valve1_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2, W = b.w, H = b.h;
    const _hmi_color_t start = hmi_color_from_word(record->startcolor);
    const _hmi_color_t end = hmi_color_from_word(record->endcolor);
/* Shorthands for this function only, undefined again below: A and P scale by the width, B and Q by
   the height. */
#define A(k) valve_part(W, k, 300)
#define B(k) valve_part(H, k, 300)
#define P(k) valve_part(W, k, 400)
#define Q(k) valve_part(H, k, 400)
    switch (record->direction) {
    case VALVE1_TOP:
        /* With W = 150 and H = 200 the actuator covers x1 + 11 to x1 + 138 and y1 to y1 + 66. */
        wp_gradrectangle(gc, wp16(x1 + A(23)), y1, wp16(x1 + A(277)), wp16(y1 + Q(132)), &start, &end, 32);
        /* The stem starts one unit inside the actuator (131 against 132), so rounding cannot open
           a gap between them; in the example it runs from y1 + 65 to y1 + 150. */
        wp_gradrectangle(gc, wp16(x1 + A(107)), wp16(y1 + Q(131)), wp16(x1 + A(194)), wp16(y1 + Q(301)), &start,
                         &end, 32);
        /* The two body triangles meet at x1 + W / 2 and come last, painting over the stem where
           they overlap it: they start at unit 166, the stem ends at 301. */
        wp_gradtriangle(gc, x1, wp16(y1 + Q(166)), wp16(x1 + W / 2), y2, &start, &end, 3);
        wp_gradtriangle(gc, wp16(x1 + W / 2), wp16(y1 + Q(166)), x2, y2, &start, &end, 4);
        break;
    /* The top case mirrored: offsets are taken from y2, and the larger one comes first so that the
       first corner stays the upper one. */
    case VALVE1_BOTTOM:
        wp_gradrectangle(gc, wp16(x1 + A(23)), wp16(y2 - Q(132)), wp16(x1 + A(277)), y2, &start, &end, 32);
        wp_gradrectangle(gc, wp16(x1 + A(107)), wp16(y2 - Q(301)), wp16(x1 + A(194)), wp16(y2 - Q(131)), &start,
                         &end, 32);
        wp_gradtriangle(gc, x1, y1, wp16(x1 + W / 2), wp16(y2 - Q(166)), &start, &end, 3);
        wp_gradtriangle(gc, wp16(x1 + W / 2), y1, x2, wp16(y2 - Q(166)), &start, &end, 4);
        break;
    /* The axes change places: B now scales across the actuator and P along it, with gradient kind
       33 in place of 32 and triangle kinds 2 and 1 in place of 3 and 4. */
    case VALVE1_LEFT:
        wp_gradrectangle(gc, x1, wp16(y1 + B(23)), wp16(x1 + P(132)), wp16(y1 + B(277)), &start, &end, 33);
        wp_gradrectangle(gc, wp16(x1 + P(131)), wp16(y1 + B(107)), wp16(x1 + P(301)), wp16(y1 + B(194)), &start,
                         &end, 33);
        wp_gradtriangle(gc, wp16(x1 + P(166)), y1, x2, wp16(y1 + H / 2), &start, &end, 2);
        wp_gradtriangle(gc, wp16(x1 + P(166)), wp16(y1 + H / 2), x2, y2, &start, &end, 1);
        break;
    case VALVE1_RIGHT:
        wp_gradrectangle(gc, wp16(x2 - P(132)), wp16(y1 + B(23)), x2, wp16(y1 + B(277)), &start, &end, 33);
        wp_gradrectangle(gc, wp16(x2 - P(301)), wp16(y1 + B(107)), wp16(x2 - P(131)), wp16(y1 + B(194)), &start,
                         &end, 33);
        wp_gradtriangle(gc, x1, y1, wp16(x2 - P(166)), wp16(y1 + H / 2), &start, &end, 2);
        wp_gradtriangle(gc, x1, wp16(y1 + H / 2), wp16(x2 - P(166)), y2, &start, &end, 1);
        break;
    /* An unknown direction draws nothing, yet the function still returns 1. */
    default:
        break;
    }
#undef A
#undef B
#undef P
#undef Q
    return 1;
}

/* A missing property leaves its word 0: black, actuator on top. */
static int valve1_draw(void *gc, hmi_widget_t *widget)
{
    /* The order fixes the indexes into words and, through them, the record's initialiser below;
       the count of 3 passed on must match both arrays. */
    static const wp_prop_decl_t props[] = {{"openstartcolor", WP_ULONG}, {"openendcolor", WP_ULONG},
                                           {"direction", WP_ULONG}};
    uint32_t words[3] = {0, 0, 0};
    wp_prop_words(widget, props, 3, words);
    valve1_record_t record = {words[0], words[1], (int32_t)words[2]};
    return gui_valve1(gc, widget->corner[0], widget->corner[1], &record);
}

SYM_CLASS(valve_init, "valve1", valve1_draw, NULL)
