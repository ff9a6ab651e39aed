/* Runtime blocks of the reactor symbols. */
#include "reactors_runtime.h"

/* The first count colours of an instance; a colour it does not have keeps
   its default (white, black, grey 102). */
static reactor_colors reactor_colors_of(hmi_widget_t *widget, int count)
{
    /* The order matches words and the fields of reactor_colors, so count selects a leading part;
       it must not exceed 3. */
    static const wp_prop_decl_t props[] = {{"bodystartcolor", WP_ULONG}, {"bodyendcolor", WP_ULONG},
                                           {"polygoncolor", WP_ULONG}};
    /* Defaults go in before the lookup: with count 2, words[2] is still 0x666666 afterwards. */
    uint32_t words[3] = {0xFFFFFF, 0x000000, 0x666666};
    wp_prop_words(widget, props, count, words);
    reactor_colors colors = {words[0], words[1], words[2]};
    return colors;
}

/* On a grid of 200 units across and 400 down. */
int gui_reactor3(void *gc, uint32_t top_left, uint32_t bottom_right, const reactor_colors *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const _hmi_color_t start = hmi_color_from_word(colors->body_start);
    const _hmi_color_t end = hmi_color_from_word(colors->body_end);
    /* top triangle, main block, bottom block, left stub, left end piece */
    wp_gradtriangle(gc, wp_fx(&b, 39, 200), b.y1, b.x2, wp_fy(&b, 60, 400), &start, &end, 1);
    /* 1/4 is 50 of the 200 units, so in a box 200 wide the block runs from 50 to 189 from the
       left. Kind 32 is also what the tees use for an upright pipe, 33 for a horizontal one. */
    wp_gradrectangle(gc, wp_fx(&b, 1, 4), wp_fy(&b, 60, 400), wp_fx(&b, 189, 200), wp_fy(&b, 374, 400), &start, &end,
                     32);
    /* Starts at the same fraction, 374/400, as the main block ends, so both round alike at any
       size. */
    wp_gradrectangle(gc, wp_fx(&b, 38, 200), wp_fy(&b, 374, 400), b.x2, b.y2, &start, &end, 32);
    wp_gradrectangle(gc, wp_fx(&b, 13, 200), wp_fy(&b, 294, 400), wp_fx(&b, 1, 4), wp_fy(&b, 338, 400), &start, &end,
                     33);
    /* Taller than the stub, 285 to 348 against 294 to 338, and joined to it at 13/200. */
    wp_gradrectangle(gc, b.x1, wp_fy(&b, 285, 400), wp_fx(&b, 13, 200), wp_fy(&b, 348, 400), &start, &end, 33);
    return 1;
}

/* x in 400ths (or tenths), y in 200ths (or quarters). */
int gui_reactor5(void *gc, uint32_t top_left, uint32_t bottom_right, const reactor_colors *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const _hmi_color_t start = hmi_color_from_word(colors->body_start);
    const _hmi_color_t end = hmi_color_from_word(colors->body_end);
    const _hmi_color_t side = hmi_color_from_word(colors->polygon);
    const _hmi_color_t black = {0, 0, 0};
    /* 360/400 is nine tenths, which leaves a tenth of the width on either side for the flat
       pieces. */
    const int left = wp_fx(&b, 1, 10), right = wp_fx(&b, 360, 400);
    const int shoulder = wp_fy(&b, 1, 4);
    const int upper = wp_fy(&b, 75, 200), lower = wp_fy(&b, 175, 200);

    wp_gradrectangle(gc, left, shoulder, right, b.y2, &start, &end, 33);
    /* Four corners as x, y pairs. In a box 200 high at y 0 the outer edge runs from 75 to 175, the
       inner one from 50 to 200, so the piece tapers outward. */
    const int leftSide[8] = {b.x1, upper, b.x1, lower, left, b.y2, left, shoulder};
    wp_polygon(gc, leftSide, 4, &black, &side);
    const int rightSide[8] = {b.x2, upper, b.x2, lower, right, b.y2, right, shoulder};
    wp_polygon(gc, rightSide, 4, &black, &side);
    wp_gradrectangle(gc, wp_fx(&b, 89, 400), wp_fy(&b, 12, 200), wp_fx(&b, 163, 400), shoulder, &start, &end, 32);
    /* Drawn after the neck because the two overlap between 12/200 and 14/200, where the cap has to
       cover the neck's top. */
    wp_gradrectangle(gc, wp_fx(&b, 76, 400), b.y1, wp_fx(&b, 176, 400), wp_fy(&b, 14, 200), &start, &end, 32);
    return 1;
}

static int reactor3_draw(void *gc, hmi_widget_t *widget)
{
    /* Only the two body colours are looked up; gui_reactor3 leaves polygon unread. */
    const reactor_colors colors = reactor_colors_of(widget, 2);
    return gui_reactor3(gc, widget->corner[0], widget->corner[1], &colors);
}

static int reactor5_draw(void *gc, hmi_widget_t *widget)
{
    const reactor_colors colors = reactor_colors_of(widget, 3);
    return gui_reactor5(gc, widget->corner[0], widget->corner[1], &colors);
}

SYM_CLASS(reactor3_init, "reactor3", reactor3_draw, NULL)
SYM_CLASS(reactor5_init, "reactor5", reactor5_draw, NULL)
