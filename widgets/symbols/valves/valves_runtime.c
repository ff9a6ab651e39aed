/* Runtime blocks of the valve symbols. */
#include "valves_runtime.h"

/* One gradient piece: a triangle ('t') or rectangle ('r') of a kind, its
   corners as fractions of the box: x1 + (w * p) / q and y1 + (h * p) / q. */
typedef struct valve_piece {
    char shape;
    unsigned char kind;
    short left[2], top[2], right[2], bottom[2];
} valve_piece;

static int draw_pieces(void *gc, uint32_t top_left, uint32_t bottom_right, const valve_colors *colors,
                       const valve_piece *pieces, int count)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const _hmi_color_t start = hmi_color_from_word(colors->start);
    const _hmi_color_t end = hmi_color_from_word(colors->end);
    for (int i = 0; i < count; ++i) {
        const valve_piece *p = &pieces[i];
        const int x1 = wp_fx(&b, p->left[0], p->left[1]), y1 = wp_fy(&b, p->top[0], p->top[1]);
        const int x2 = wp_fx(&b, p->right[0], p->right[1]), y2 = wp_fy(&b, p->bottom[0], p->bottom[1]);
        if (p->shape == 't')
            wp_gradtriangle(gc, x1, y1, x2, y2, &start, &end, p->kind);
        else
            wp_gradrectangle(gc, x1, y1, x2, y2, &start, &end, p->kind);
    }
    return 1;
}

/* Two triangles meeting point to point in the middle, a narrow upright bar
   across the joint. */
static const valve_piece kValve2[] = {
    {'t', 3, {0, 1}, {0, 1}, {1, 2}, {1, 1}},
    {'t', 4, {1, 2}, {0, 1}, {1, 1}, {1, 1}},
    {'r', 33, {86, 200}, {15, 100}, {119, 200}, {83, 100}},
};

/* Top plate, stem, the two triangles in the lowest quarter, side arm and
   its end block at the right edge. */
static const valve_piece kValve3[] = {
    {'r', 32, {19, 100}, {1, 10}, {81, 100}, {39, 200}},
    {'r', 32, {45, 100}, {39, 200}, {55, 100}, {88, 100}},
    {'t', 3, {0, 1}, {3, 4}, {1, 2}, {1, 1}},
    {'t', 4, {1, 2}, {3, 4}, {1, 1}, {1, 1}},
    {'r', 33, {54, 100}, {69, 200}, {90, 100}, {79, 200}},
    {'r', 32, {90, 100}, {28, 100}, {1, 1}, {91, 200}},
};

/* Two triangles meeting point to point in the middle, a horizontal bar
   across the joint. */
static const valve_piece kValve4[] = {
    {'t', 2, {0, 1}, {0, 1}, {1, 1}, {1, 2}},
    {'t', 1, {0, 1}, {1, 2}, {1, 1}, {1, 1}},
    {'r', 32, {16, 100}, {42, 100}, {84, 100}, {117, 200}},
};

#define VALVE_COUNT(pieces) ((int)(sizeof pieces / sizeof pieces[0]))

int gui_valve2(void *gc, uint32_t top_left, uint32_t bottom_right, const valve_colors *colors)
{
    return draw_pieces(gc, top_left, bottom_right, colors, kValve2, VALVE_COUNT(kValve2));
}

int gui_valve3(void *gc, uint32_t top_left, uint32_t bottom_right, const valve_colors *colors)
{
    return draw_pieces(gc, top_left, bottom_right, colors, kValve3, VALVE_COUNT(kValve3));
}

int gui_valve4(void *gc, uint32_t top_left, uint32_t bottom_right, const valve_colors *colors)
{
    return draw_pieces(gc, top_left, bottom_right, colors, kValve4, VALVE_COUNT(kValve4));
}

/* A missing colour keeps its default: white to (77, 77, 255). */
static valve_colors valve_colors_of(hmi_widget_t *widget)
{
    valve_colors colors;
    colors.start = wp_prop_word(widget, "openstartcolor", WP_ULONG, 0xFFFFFF);
    colors.end = wp_prop_word(widget, "openendcolor", WP_ULONG, 0xFF4D4D);
    return colors;
}

#define VALVE_DRAW(valve)                                                                                \
    static int valve##_draw(void *gc, hmi_widget_t *widget)                                              \
    {                                                                                                     \
        const valve_colors colors = valve_colors_of(widget);                                              \
        return gui_##valve(gc, widget->corner[0], widget->corner[1], &colors);                            \
    }                                                                                                     \
    SYM_CLASS(valve##_init, #valve, valve##_draw, NULL)

VALVE_DRAW(valve2)
VALVE_DRAW(valve3)
VALVE_DRAW(valve4)
