/* Runtime blocks of the diagonal pipes. */
#include "diagonals_runtime.h"

/* The width of a pipe whose property is missing. */
#define DIAGONAL_DEFAULT_WIDTH 20

static int gui_diagonal(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int width,
                        int rising)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    int p = width < 0 ? 0 : width;
    if (p > b.w)
        p = b.w;
    const int k = p / 2;    /* half width */
    /* Only a rectangle inverted by two pixels or more gives k < 0. */
    if (k < 0)
        return 1;

    /* The centre line joins (x1 + k) on one edge to (x2 - k) on the other;
       line pair i lies i pixels to either side of it. */
    const int ya = rising ? b.y2 : b.y1;
    const int yb = rising ? b.y1 : b.y2;
    sym_shade_t shade;
    sym_shade_init(&shade, start, end, k);
    _hmi_color_t color = {0, 0, 0};
    for (int i = 0; i <= k; ++i) {
        sym_shade_color(&shade, i, &color);
        wp_line(gc, b.x1 + k + i, ya, b.x2 - k + i, yb, 1, 1, &color);
        wp_line(gc, b.x1 + k - i, ya, b.x2 - k - i, yb, 1, 1, &color);
    }
    return 1;
}

int gui_cross7(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int width)
{
    return gui_diagonal(gc, top_left, bottom_right, start, end, width, 0);
}

int gui_cross8(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int width)
{
    return gui_diagonal(gc, top_left, bottom_right, start, end, width, 1);
}

/* A missing colour is black, a missing width 20. */
#define DIAGONAL_DRAW(name)                                                                               \
    static int name##_draw(void *gc, hmi_widget_t *widget)                                               \
    {                                                                                                     \
        const uint32_t start = wp_prop_word(widget, "startcolor", WP_ULONG, 0);                                    \
        const uint32_t end = wp_prop_word(widget, "endcolor", WP_ULONG, 0);                                        \
        const int width = (int)(int32_t)wp_prop_word(widget, "pipewidth", WP_ULONG, DIAGONAL_DEFAULT_WIDTH);      \
        return gui_##name(gc, widget->corner[0], widget->corner[1], start, end, width);                   \
    }                                                                                                     \
    SYM_CLASS(name##_init, #name, name##_draw, NULL)

DIAGONAL_DRAW(cross7)
DIAGONAL_DRAW(cross8)
