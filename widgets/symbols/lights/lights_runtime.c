/* Runtime blocks of the indicator lamps. Every shape has one colour for
   its border and its fill. */
#include "lights_runtime.h"

static const _hmi_color_t kWhite = {255, 255, 255};

static void ellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *color)
{
    wp_ellipse(gc, x1, y1, x2, y2, color, color);
}

/* The white glint of the upright lamps, at a by the body's top row y. */
static void glint(void *gc, int a, int y, int third, int dx, int dy)
{
    const int points[8] = {a, y, a + dx / 5, y + dy / 2, third, y, a + (3 * dx) / 5, y - dy / 2};
    wp_polygon(gc, points, 4, &kWhite, &kWhite);
}

/* Upright lamp: cylinder with a dome top on an oval base. */
int gui_light1(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int dx = b.w / 5, dy = b.h / 5;
    const int L = b.x1 + (4 * dx) / 5, R = b.x2 - dx, a = b.x1 + (8 * dx) / 5;
    const _hmi_color_t c1 = hmi_color_from_word(colors[0]);
    const _hmi_color_t c2 = hmi_color_from_word(colors[1]);
    ellipse(gc, b.x1, b.y2 - (9 * dy) / 4, b.x2, b.y2, &c2);
    wp_rectangle(gc, L, b.y1 + dy, R, b.y2 - dy, &c1, &c1);
    ellipse(gc, L, b.y1, R, b.y1 + 2 * dy, &c1);
    ellipse(gc, L, b.y2 - dy - dy / 2, R, b.y2 - dy + dy / 2, &c1);
    glint(gc, a, b.y1 + dy, b.x1 + (11 * dx) / 5, dx, dy);
    return 1;
}

/* Upright lamp whose body narrows to the top; sixths where light1 has
   fifths. */
int gui_light2(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int dx = b.w / 6, dy = b.h / 6;
    const int L = b.x1 + (4 * dx) / 5, R = b.x2 - dx, s = (R - L) / 5, a = b.x1 + 2 * dx;
    const _hmi_color_t c1 = hmi_color_from_word(colors[0]);
    const _hmi_color_t c2 = hmi_color_from_word(colors[1]);
    ellipse(gc, b.x1, b.y2 - (9 * dy) / 4, b.x2, b.y2, &c2);
    ellipse(gc, L, b.y2 - dy - dy / 2, R, b.y2 - dy + dy / 2, &c1);
    const int body[8] = {L + s, b.y1 + dy, R - s, b.y1 + dy, R, b.y2 - dy, L, b.y2 - dy};
    wp_polygon(gc, body, 4, &c1, &c1);
    ellipse(gc, L + s, b.y1, R - s, b.y1 + 2 * dy, &c1);
    /* The third point lies dx/5 right of the first here. */
    glint(gc, a, b.y1 + dy, b.x1 + (11 * dx) / 5, dx, dy);
    return 1;
}

void gui_get_polygon_point(int *points, int left, int top, int bottom, int right, int cut_x, int cut_y)
{
    const int octagon[16] = {left + cut_x,  top,          right - cut_x, top,
                             right,         top + cut_y,  right,         bottom - cut_y,
                             right - cut_x, bottom,       left + cut_x,  bottom,
                             left,          bottom - cut_y, left,        top + cut_y};
    for (int i = 0; i < 16; ++i)
        points[i] = octagon[i];
}

/* Circular lamp in an octagonal bezel on a gradient disc. */
int gui_light3(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int dx = b.w / 5, dy = b.h / 5, hx = dx / 2, hy = dy / 2;
    const _hmi_color_t c1 = hmi_color_from_word(colors[0]);
    const _hmi_color_t c2 = hmi_color_from_word(colors[1]);
    const _hmi_color_t c3 = hmi_color_from_word(colors[2]);
    const _hmi_color_t c4 = hmi_color_from_word(colors[3]);
    wp_gradellipse(gc, b.x1, b.y1, b.x2, b.y2, &c2, &c4, 0);
    int bezel[16];
    gui_get_polygon_point(bezel, b.x1 + hx, b.y1 + hy, b.y2 - hy, b.x2 - hx, dx, dy);
    wp_polygon(gc, bezel, 8, &c3, &c3);
    ellipse(gc, b.x1 + 2 * hx, b.y1 + 2 * hy, b.x2 - 2 * hx, b.y2 - 2 * hy, &c1);
    return 1;
}

/* Circular lamp on two offset gradient discs, with a white highlight. */
int gui_light4(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int dx = b.w / 5, dy = b.h / 5;
    const _hmi_color_t c1 = hmi_color_from_word(colors[0]);
    const _hmi_color_t c2 = hmi_color_from_word(colors[1]);
    const _hmi_color_t c3 = hmi_color_from_word(colors[2]);
    wp_gradellipse(gc, b.x1, b.y1, b.x1 + 4 * dx, b.y1 + 4 * dy, &c2, &c3, 0);
    wp_gradellipse(gc, b.x1 + dx / 3, b.y1 + dy / 3, b.x2, b.y2, &c2, &c3, 0);
    ellipse(gc, b.x1 + dx / 3 + dx, b.y1 + dy / 3 + dy, b.x2 - dx, b.y2 - dy, &c1);
    ellipse(gc, wp_fx(&b, 120, 300), wp_fy(&b, 104, 300), wp_fx(&b, 146, 300), wp_fy(&b, 124, 300), &kWhite);
    return 1;
}

/* Square lamp: a gradient panel on a square plate. */
int gui_light6(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int dx = b.w / 5, dy = b.h / 5;
    const _hmi_color_t c1 = hmi_color_from_word(colors[0]);
    const _hmi_color_t c2 = hmi_color_from_word(colors[1]);
    const _hmi_color_t c3 = hmi_color_from_word(colors[2]);
    wp_rectangle(gc, b.x1, b.y1, b.x2, b.y2, &c2, &c2);
    wp_gradrectangle(gc, b.x1 + dx / 2, b.y1 + dy / 2, b.x2 - dx / 2, b.y2 - dy / 2, &c1, &c3, 35);
    return 1;
}

/* Circular lamp on a square plate, with a white highlight. */
int gui_light7(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const _hmi_color_t c1 = hmi_color_from_word(colors[0]);
    const _hmi_color_t c2 = hmi_color_from_word(colors[1]);
    wp_rectangle(gc, b.x1, b.y1, b.x2, b.y2, &c2, &c2);
    wp_gradellipse(gc, wp_fx(&b, 18, 300), wp_fy(&b, 18, 300), wp_fx(&b, 268, 300), wp_fy(&b, 268, 300), &c1, &c1,
                   2);
    /* The highlight's bottom is at 91, not 95, three-hundredths. */
    wp_gradellipse(gc, wp_fx(&b, 64, 300), wp_fy(&b, 64, 300), wp_fx(&b, 95, 300), wp_fy(&b, 91, 300), &kWhite,
                   &kWhite, 2);
    return 1;
}

/* The colour block of an instance, elements "fillcolor1" on; a colour the
   instance does not have keeps the lamp's default. */
static void light_colors(hmi_widget_t *widget, const uint32_t *defaults, int count, uint32_t *block)
{
    static const wp_prop_decl_t props[LIGHT_MAX_COLORS] = {
        {"fillcolor1", WP_ULONG}, {"fillcolor2", WP_ULONG}, {"fillcolor3", WP_ULONG}, {"fillcolor4", WP_ULONG}};
    for (int i = 0; i < count; ++i)
        block[i] = defaults[i];
    wp_prop_words(widget, props, count, block);
}

#define LIGHT_DRAW(lamp, ...)                                                                            \
    static int lamp##_draw(void *gc, hmi_widget_t *widget)                                               \
    {                                                                                                     \
        static const uint32_t defaults[] = {__VA_ARGS__};                                                 \
        uint32_t block[LIGHT_MAX_COLORS];                                                                 \
        light_colors(widget, defaults, (int)(sizeof defaults / sizeof defaults[0]), block);               \
        return gui_##lamp(gc, widget->corner[0], widget->corner[1], block);                               \
    }

/* Defaults as colour words: red 0x0000ff, sea green 0x71b33c and the
   others of each lamp's properties. */
LIGHT_DRAW(light1, 0x0000FF, 0x71B33C)
LIGHT_DRAW(light2, 0x0000FF, 0x71B33C)
LIGHT_DRAW(light3, 0x0000FF, 0x000000, 0x71B33C, 0xFFFFFF)
LIGHT_DRAW(light4, 0x0000FF, 0xFFFFC0, 0x71B33C)
LIGHT_DRAW(light6, 0xE0FFFF, 0x5BADFF, 0x0000FF)
LIGHT_DRAW(light7, 0x0000FF, 0x969696)

SYM_CLASS(light_init, "light1", light1_draw, NULL)
SYM_CLASS(light2_init, "light2", light2_draw, NULL)
SYM_CLASS(light3_init, "light3", light3_draw, NULL)
SYM_CLASS(light4_init, "light4", light4_draw, NULL)
SYM_CLASS(light6_init, "light6", light6_draw, NULL)
SYM_CLASS(light7_init, "light7", light7_draw, NULL)
