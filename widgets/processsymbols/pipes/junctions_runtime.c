/* Runtime blocks of the pipe junctions. */
#include "junctions_runtime.h"

/* One branch of line pairs i = 0 to q about the column xc, from the
   square's edge y_edge to the row y_tip - i (upward, toward a tip above)
   or y_tip + i (downward): each pair stops i short of the centre, so the
   branch ends in a point that meets the through pipe along two
   diagonals. */
static void junction_branch(void *gc, const sym_shade_t *shade, int xc, int y_edge, int y_tip, int q, int down)
{
    _hmi_color_t color = {0, 0, 0};
    for (int i = 0; i <= q; ++i) {
        sym_shade_color(shade, i, &color);
        const int tip = wp16(down ? y_tip + i : y_tip - i);
        wp_line(gc, wp16(xc - i), y_edge, wp16(xc - i), tip, 1, 1, &color);
        wp_line(gc, wp16(xc + i), y_edge, wp16(xc + i), tip, 1, 1, &color);
    }
}

static int junction(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int up)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    /* The square at the top-left corner; the rest of a wider or taller
       rectangle stays untouched. */
    int x2 = b.x2, y2 = b.y2, s;
    if (b.h < b.w) {
        x2 = wp16(b.x1 + b.h);
        s = b.h;
    } else {
        y2 = wp16(b.y1 + b.w);
        s = b.w;
    }
    const int r = s / 2;
    const int q = r / 2;

    const _hmi_color_t from = hmi_color_from_word(start), to = hmi_color_from_word(end);
    wp_gradrectangle(gc, b.x1, wp16(b.y1 + q), x2, wp16(y2 - q), &from, &to, 33);
    if (q < 0)
        return 1; /* a square inverted by four pixels or more has no branches */
    sym_shade_t shade;
    sym_shade_init(&shade, start, end, q);
    const int xc = wp16(b.x1 + r), yc = wp16(b.y1 + r);
    if (up)
        junction_branch(gc, &shade, xc, b.y1, yc, q, 0);
    junction_branch(gc, &shade, xc, y2, yc, q, 1);
    return 1;
}

int gui_cross2(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end)
{
    return junction(gc, top_left, bottom_right, start, end, 1);
}

int gui_cross4(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end)
{
    return junction(gc, top_left, bottom_right, start, end, 0);
}

/* A missing colour is black. */
static int cross2_draw(void *gc, hmi_widget_t *widget)
{
    return gui_cross2(gc, widget->corner[0], widget->corner[1], wp_prop_word(widget, "startcolor", WP_ULONG, 0),
                      wp_prop_word(widget, "endcolor", WP_ULONG, 0));
}

static int cross4_draw(void *gc, hmi_widget_t *widget)
{
    return gui_cross4(gc, widget->corner[0], widget->corner[1], wp_prop_word(widget, "startcolor", WP_ULONG, 0),
                      wp_prop_word(widget, "endcolor", WP_ULONG, 0));
}

SYM_CLASS(cross2_init, "cross2", cross2_draw, NULL)
SYM_CLASS(cross4_init, "cross4", cross4_draw, NULL)
