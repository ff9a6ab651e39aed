/* The round arrow buttons Switch8 and Switch9: pictures without state. */
#include "switches.h"

#include <string.h>

/* Each entry ties a property to the field of the same name, so renaming a field also changes the
   property looked up. */
static const switch_word_t switch8_words[] = {
    SWITCH_PROP(switch8_record_t, backcolor, 0, WP_ULONG),
    SWITCH_PROP(switch8_record_t, forecolor, 0, WP_ULONG),
    SWITCH_PROP(switch8_record_t, arrowcolor, 0, WP_ULONG),
};

const switch_layout_t switch8_layout = {switch8_words, SWITCH_COUNT(switch8_words), SWITCH_NO_STATE};

int switch_round_arrow(void *gc, uint32_t top_left, uint32_t bottom_right, const switch8_record_t *record,
                       switch_head_routine head, int points_right)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    /* For b.w = 150, dw is 10, w2 is 140 and cw is 70. Below 15 the division gives 0 and the
       shadow has no offset on that axis. */
    const int dw = b.w / 15, dh = b.h / 15;
    const int w2 = b.w - dw, h2 = b.h - dh;
    const int cw = w2 / 2, ch = h2 / 2;
    int points[6];
    /* The half sizes are those of the face, not of the whole box, so the head stays centred on the
       face. */
    head(points, b.x1, b.y1, cw, ch);

    const _hmi_color_t black = {0, 0, 0};
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t fore = sw_color(record->forecolor);
    const _hmi_color_t arrow = sw_color(record->arrowcolor);
    /* The face over its shadow, which shows as a crescent to the lower
       right. */
    wp_ellipse(gc, wp16(b.x1 + dw), wp16(b.y1 + dh), b.x2, b.y2, &black, &back);
    wp_ellipse(gc, b.x1, b.y1, wp16(b.x2 - dw), wp16(b.y2 - dh), &black, &fore);
    wp_polygon(gc, points, 3, &arrow, &arrow);

    /* The shaft, from the face's centre column away from the head. */
    const int t = h2 / 15, ym = b.y1 + ch;
    /* With w2 = 140 the shaft spans x1 + 35 to x1 + 70 when pointing right, x1 + 70 to x1 + 105
       otherwise. */
    const int xa = points_right ? b.x1 + w2 / 4 : b.x1 + cw;
    const int xb = points_right ? b.x1 + cw : b.x1 + 3 * w2 / 4;
    wp_rectangle(gc, wp16(xa), wp16(ym - t), wp16(xb), wp16(ym), &arrow, &arrow);
    wp_rectangle(gc, wp16(xa), wp16(ym), wp16(xb), wp16(ym + t), &arrow, &arrow);
    return 1;
}

int switch_picture_yes(hmi_widget_t *widget)
{
    (void)widget;
    return 1;
}

int switch_picture_event(hmi_widget_t *widget, const char *event, unsigned int point)
{
    (void)widget;
    (void)event;
    (void)point;
    return 1;
}

int switch_picture_draw(void *gc, hmi_widget_t *widget, int (*routine)(void *, uint32_t, uint32_t, switch8_record_t *))
{
    switch8_record_t record;
    /* switch_fill skips missing properties, so their colours stay 0, which is black. */
    memset(&record, 0, sizeof record);
    /* switch_prepare is not used because this layout has no state word to fill. */
    switch_fill(widget, &switch8_layout, &record);
    return routine(gc, widget->corner[0], widget->corner[1], &record);
}
