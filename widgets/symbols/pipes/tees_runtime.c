/* Runtime blocks of the pipe tees. */
#include "tees_runtime.h"

enum tee { TEE_UP, TEE_LEFT, TEE_RIGHT };

static int gui_tee(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, enum tee tee)
{
    const wp_box_t b = wp_box(top_left, bottom_right);

    /* The square at the top-left corner; the rest of a wider or taller
       rectangle stays untouched. */
    int s, X2, Y2;
    if (b.h < b.w) {
        s = b.h;
        X2 = wp16(b.x1 + b.h);
        Y2 = b.y2;
    } else {
        s = b.w;
        X2 = b.x2;
        Y2 = wp16(b.y1 + b.w);
    }
    const int c = s / 2;
    const int q = c / 2;    /* half width of both pipes */
    const int xc = b.x1 + c, yc = b.y1 + c;

    const _hmi_color_t from = hmi_color_from_word(start);
    const _hmi_color_t to = hmi_color_from_word(end);
    if (tee == TEE_UP)
        wp_gradrectangle(gc, b.x1, b.y1 + q, X2, Y2 - q, &from, &to, 33);
    else
        wp_gradrectangle(gc, b.x1 + q, b.y1, X2 - q, Y2, &from, &to, 32);

    /* A rectangle inverted by four pixels or more has no branch. */
    if (q < 0)
        return 1;

    /* The branch: line pairs i away from its centre line, each stopping i
       short of the centre, so that its inner end is a wedge that overpaints
       the main pipe up to its near wall. */
    sym_shade_t shade;
    sym_shade_init(&shade, start, end, q);
    _hmi_color_t color = {0, 0, 0};
    for (int i = 0; i <= q; ++i) {
        sym_shade_color(&shade, i, &color);
        switch (tee) {
        case TEE_UP:
            wp_line(gc, xc - i, b.y1, xc - i, yc - i, 1, 1, &color);
            wp_line(gc, xc + i, b.y1, xc + i, yc - i, 1, 1, &color);
            break;
        case TEE_LEFT:
            wp_line(gc, b.x1, yc - i, xc - i, yc - i, 1, 1, &color);
            wp_line(gc, b.x1, yc + i, xc - i, yc + i, 1, 1, &color);
            break;
        case TEE_RIGHT:
            wp_line(gc, xc + i, yc - i, X2, yc - i, 1, 1, &color);
            wp_line(gc, xc + i, yc + i, X2, yc + i, 1, 1, &color);
            break;
        }
    }
    return 1;
}

int gui_cross3(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end)
{
    return gui_tee(gc, top_left, bottom_right, start, end, TEE_UP);
}

int gui_cross5(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end)
{
    return gui_tee(gc, top_left, bottom_right, start, end, TEE_LEFT);
}

int gui_cross6(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end)
{
    return gui_tee(gc, top_left, bottom_right, start, end, TEE_RIGHT);
}

/* A missing colour is black. */
#define TEE_DRAW(name)                                                                                    \
    static int name##_draw(void *gc, hmi_widget_t *widget)                                               \
    {                                                                                                     \
        const uint32_t start = wp_prop_word(widget, "startcolor", WP_ULONG, 0);                                    \
        const uint32_t end = wp_prop_word(widget, "endcolor", WP_ULONG, 0);                                        \
        return gui_##name(gc, widget->corner[0], widget->corner[1], start, end);                          \
    }                                                                                                     \
    SYM_CLASS(name##_init, #name, name##_draw, NULL)

TEE_DRAW(cross3)
TEE_DRAW(cross5)
TEE_DRAW(cross6)
