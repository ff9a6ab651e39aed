/* Runtime block of the hoist. */
#include "hoist_runtime.h"

#include <stdint.h>

/* The two outer points of each blade, per phase, as offsets in
   ten-thousandths of the blade radius (x to the right, y downwards). Blade
   j of phase p spans the angles -15 + 30 p - 90 j and 45 degrees more,
   counted clockwise from straight up. */
static const int kBlades[3][4][4] = {
    {{-2588, -9659, 5000, -8660}, {-9659, 2588, -8660, -5000}, {2588, 9659, -5000, 8660}, {9659, -2588, 8660, 5000}},
    {{2588, -9659, 8660, -5000}, {-9659, -2588, -5000, -8660}, {-2588, 9659, -8660, 5000}, {9659, 2588, 5000, 8660}},
    {{7071, -7071, 10000, 0}, {-7071, -7071, 0, -10000}, {-7071, 7071, -10000, 0}, {7071, 7071, 0, 10000}},
};

int gui_hoisting(void *gc, uint32_t top_left, uint32_t bottom_right, const hoisting_block_t *block)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int cx = b.x1 + b.w / 2, cy = b.y1 + b.h / 2;
    const int d = (9 * b.h) / 20;   /* blade radius, from the height alone */
    const _hmi_color_t fan = hmi_color_from_word(block->fan_color);
    const _hmi_color_t back = hmi_color_from_word(block->back_color);
    const _hmi_color_t frame = hmi_color_from_word(block->frame_color);

#ifdef HMI_PANEL_BUILD
    wp_ellipse(gc, b.x1, b.y1, b.x2, b.y2, &frame, &back);
#else
    wp_ellipse(gc, b.x1, b.y1, b.x2 - 1, b.y2 - 1, &frame, &back);
#endif
    /* The hub's right edge is measured from x1, its bottom from y2. */
    wp_ellipse(gc, b.x1 + (4 * b.w) / 10, b.y1 + (4 * b.h) / 10, b.x1 + (6 * b.w) / 10, b.y2 - (4 * b.h) / 10, &fan,
               &fan);

    const unsigned phase = block->phase & 0xFFFFu;
    if (phase > 2)
        return 1;
    for (int j = 0; j < 4; ++j) {
        const int *o = kBlades[phase][j];
        const int points[6] = {cx,
                               cy,
                               (int)(cx + ((long long)d * o[0]) / 10000),
                               (int)(cy + ((long long)d * o[1]) / 10000),
                               (int)(cx + ((long long)d * o[2]) / 10000),
                               (int)(cy + ((long long)d * o[3]) / 10000)};
        wp_polygon(gc, points, 3, &fan, &fan);
    }
    return 1;
}

/* The phase word kept in priv: 0, 1 or 2. */
static int phase_of(const hmi_widget_t *widget)
{
    const intptr_t phase = (intptr_t)widget->priv;
    return phase >= 0 && phase <= 2 ? (int)phase : 0;
}

static int hoisting_changed(hmi_widget_t *widget)
{
    return (int32_t)wp_prop_word(widget, "direction", WP_ULONG, 0) > 0 ? 1 : 0;
}

/* Each redraw shows the phase held before the step: a new instance turning
   clockwise shows 0, 1, 2, 0, ..., anticlockwise 0, 2, 1, 0, ...; a
   stopped one shows phase 0 and keeps its phase for the next turning. */
static int hoisting_draw(void *gc, hmi_widget_t *widget)
{
    hoisting_block_t block;
    block.fan_color = wp_prop_word(widget, "fancolor", WP_ULONG, 0);
    block.frame_color = wp_prop_word(widget, "e_color", WP_ULONG, 0);
    const uint32_t direction = wp_prop_word(widget, "direction", WP_ULONG, 0);
    block.back_color = wp_prop_word(widget, "backcolor", WP_ULONG, 0);

    const int phase = phase_of(widget);
    switch (direction) {
    case 0:
        block.phase = 0;
        break;
    case 1:
        block.phase = (uint32_t)phase;
        widget->priv = (void *)(intptr_t)(phase + 1 > 2 ? 0 : phase + 1);
        break;
    case 2:
        block.phase = (uint32_t)phase;
        widget->priv = (void *)(intptr_t)(phase - 1 < 0 ? 2 : phase - 1);
        break;
    default:
        /* Not a direction: the picture the designer shows for it. */
        block.phase = direction;
        break;
    }
    return gui_hoisting(gc, widget->corner[0], widget->corner[1], &block);
}

SYM_CLASS(hoisting_init, "hoisting", hoisting_draw, hoisting_changed)
