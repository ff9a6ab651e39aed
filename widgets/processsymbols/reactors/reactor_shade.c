/* The shaded heads of the reactor vessels. */
#include "vessels_runtime.h"

static int shade_cut(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t centre, uint32_t edge, int top)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int half = b.w / 2;
    /* Division truncates toward zero, so a width of -1 still gives half = 0 and draws the centre
       column; -2 or less stops here. */
    if (half < 0)
        return 1;
    /* A rectangle less than two pixels wide is its centre column, in the
       centre colour. */
    sym_shade_t shade;
    sym_shade_init(&shade, centre, edge, half);
    /* Columns up to k keep their full height. With w = 100, half is 50 and k is 40, so the cut
       begins at i = 41. */
    const int k = (2 * b.w) / 5;
    _hmi_color_t color = {0, 0, 0};
    for (int i = 0; i <= half; ++i) {
        sym_shade_color(&shade, i, &color);
        int ya = b.y1, yb = b.y2;
        if (i > k) {
            /* i > k and i <= half make the divisor at least 1. With h = 20 and the numbers above,
               i = 45 gives d = 20 * 5 / 10 = 10, and i = 50 gives 20, the whole height. */
            const int d = (int)(((long long)b.h * (i - k)) / (half - k));
            if (top)
                ya = wp16(b.y1 + d);
            else
                yb = wp16(b.y2 - d);
        }
        wp_line(gc, wp16(b.x1 + half - i), ya, wp16(b.x1 + half - i), yb, 1, 1, &color);
        wp_line(gc, wp16(b.x1 + half + i), ya, wp16(b.x1 + half + i), yb, 1, 1, &color);
    }
    return 1;
}

int gui_shade_cut_top(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t centre, uint32_t edge)
{
    return shade_cut(gc, top_left, bottom_right, centre, edge, 1);
}

int gui_shade_cut_bottom(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t centre, uint32_t edge)
{
    return shade_cut(gc, top_left, bottom_right, centre, edge, 0);
}
