/* Runtime block of Switch1: a raised bevelled frame around a bevelled
   button in the middle third, raised in state 0 and pressed in state 1. */
#include "switches.h"

/* Shared by the designer preview, through paintRecord, and by switch1_draw, so a change here shows
   in both. */
int gui_switch1(void *gc, uint32_t top_left, uint32_t bottom_right, switch_bevel_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int sw = record->shadowwidth;
    const int bw = record->btnshadowwidth;

    /* Each array holds the four corners of one bevel side as x, y pairs, hence 8 ints here and a
       count of 4 in the wp_polygon calls. */
    int left[8], top[8], right[8], bottom[8];
    gui_get_polygon_point1(left, b.x1, b.y1, b.y2, sw);
    gui_get_polygon_point2(top, b.x1, b.y1, b.x2, sw);
    gui_get_polygon_point3(right, b.x2, b.y1, b.y2, sw);
    gui_get_polygon_point4(bottom, b.x1, b.x2, b.y2, sw);

    /* The button: the middle third in both directions. */
    const int bx1 = wp16(b.x1 + b.w / 3), by1 = wp16(b.y1 + b.h / 3);
    /* The division drops the remainder: with b.w = 100 the button is set in by 33 from either
       side. */
    const int bx2 = wp16(b.x2 - b.w / 3), by2 = wp16(b.y2 - b.h / 3);
    int bleft[8], btop[8], bright[8], bbottom[8];
    gui_get_polygon_point1(bleft, bx1, by1, by2, bw);
    gui_get_polygon_point2(btop, bx1, by1, bx2, bw);
    gui_get_polygon_point3(bright, bx2, by1, by2, bw);
    gui_get_polygon_point4(bbottom, bx1, bx2, by2, bw);

    /* Leaves before the first drawing call, so a state other than 0 or 1 paints nothing at all,
       not even the background. */
    if (record->direction != 0 && record->direction != 1)
        return 1;
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t face = sw_color(record->btnbackcolor);
    const _hmi_color_t shadow1 = sw_color(record->shadowcolor1);
    const _hmi_color_t shadow2 = sw_color(record->shadowcolor2);
    const _hmi_color_t button1 = sw_color(record->btnshadowcolor1);
    const _hmi_color_t button2 = sw_color(record->btnshadowcolor2);
    /* Swapping the two button colours is what makes the button look pressed: with the default
       colours its left and top sides are 0x6FD3FF in state 0 and 0x00405B in state 1. The frame's
       shadows are not swapped and stay raised. */
    const _hmi_color_t *light = record->direction == 0 ? &button1 : &button2;
    const _hmi_color_t *dark = record->direction == 0 ? &button2 : &button1;

    wp_rectangle(gc, b.x1, b.y1, b.x2, b.y2, &back, &back);
    /* The sum is formed in long long because shadowwidth is a free number: near the int limit,
       b.x1 + sw would overflow in plain int before wp16 could reduce it. */
    wp_rectangle(gc, wp16((long long)b.x1 + sw), wp16((long long)b.y1 + sw), wp16((long long)b.x2 - sw),
                 wp16((long long)b.y2 - sw), &back, &back);
    wp_rectangle(gc, bx1, by1, bx2, by2, &face, &face);
    wp_rectangle(gc, wp16((long long)bx1 + bw), wp16((long long)by1 + bw), wp16((long long)bx2 - bw),
                 wp16((long long)by2 - bw), &face, &face);
    /* The bevel sides come after the filled faces, which would otherwise cover them. */
    wp_polygon(gc, left, 4, &shadow1, &shadow1);
    wp_polygon(gc, top, 4, &shadow1, &shadow1);
    wp_polygon(gc, right, 4, &shadow2, &shadow2);
    wp_polygon(gc, bottom, 4, &shadow2, &shadow2);
    wp_polygon(gc, bleft, 4, light, light);
    wp_polygon(gc, btop, 4, light, light);
    wp_polygon(gc, bright, 4, dark, dark);
    wp_polygon(gc, bbottom, 4, dark, dark);
    return 1;
}

/* Hands the routine to the draw function shared by the switches that use switch_bevel_record_t. */
static int switch1_draw(void *gc, hmi_widget_t *widget)
{
    return switch_bevel_draw(gc, widget, gui_switch1);
}

SWITCH_REGISTRAR(switch1_init, "Switch1", SWITCH_OPS(switch1_draw))
