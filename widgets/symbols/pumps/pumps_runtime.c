/* Runtime blocks of the pump symbols. */
#include "pumps_runtime.h"

/* One piece: a gradient rectangle ('r'), ellipse ('e') or triangle ('t')
   of a kind, its corners as grid points (a, b). */
typedef struct pump_piece {
    char shape;
    unsigned char kind;
    short a1, b1, a2, b2;
} pump_piece;

#define PUMP_PIECES 10

/* The last piece, the inner mark, is shaded to the open colour, the others
   to the full colour; white is the start colour of all. */
static int draw_pump(void *gc, uint32_t top_left, uint32_t bottom_right, const pump_colors *colors, int grid_w,
                     int grid_h, const pump_piece *pieces)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const _hmi_color_t white = {255, 255, 255};
    const _hmi_color_t full = hmi_color_from_word(colors->full);
    const _hmi_color_t open = hmi_color_from_word(colors->open);
    for (int i = 0; i < PUMP_PIECES; ++i) {
        const pump_piece *p = &pieces[i];
        const int x1 = wp_fx(&b, p->a1, grid_w), y1 = wp_fy(&b, p->b1, grid_h);
        const int x2 = wp_fx(&b, p->a2, grid_w), y2 = wp_fy(&b, p->b2, grid_h);
        const _hmi_color_t *end = i == PUMP_PIECES - 1 ? &open : &full;
        switch (p->shape) {
        case 'e':
            wp_gradellipse(gc, x1, y1, x2, y2, &white, end, p->kind);
            break;
        case 't':
            wp_gradtriangle(gc, x1, y1, x2, y2, &white, end, p->kind);
            break;
        default:
            wp_gradrectangle(gc, x1, y1, x2, y2, &white, end, p->kind);
            break;
        }
    }
    return 1;
}

/* upright pipe, foot, body, inner body, base plate, body bar, side pipe,
   side flange, top flange, inner mark */
static const pump_piece kPump1[PUMP_PIECES] = {
    {'r', 32, 22, 21, 83, 160},  {'t', 1, 39, 235, 217, 324},  {'e', 0, 37, 91, 229, 268},
    {'e', 1, 40, 92, 228, 257},  {'r', 32, 25, 324, 234, 350}, {'r', 33, 64, 134, 174, 214},
    {'r', 33, 173, 149, 273, 202}, {'r', 33, 271, 133, 300, 215}, {'r', 32, 0, 0, 99, 22},
    {'r', 33, 77, 155, 160, 191},
};

static const pump_piece kPump2[PUMP_PIECES] = {
    {'r', 32, 222, 21, 283, 160}, {'t', 1, 76, 235, 254, 324},  {'e', 0, 74, 91, 266, 268},
    {'e', 1, 77, 92, 265, 257},   {'r', 32, 62, 324, 271, 350}, {'r', 33, 128, 134, 238, 214},
    {'r', 33, 28, 149, 128, 202}, {'r', 33, 0, 133, 29, 215},   {'r', 32, 201, 0, 300, 22},
    {'r', 33, 141, 155, 224, 191},
};

/* left flange, foot, right pipe, body, left pipe, inner body, base plate,
   right flange, body bar, inner mark */
static const pump_piece kPump3[PUMP_PIECES] = {
    {'r', 33, 0, 6, 25, 93},      {'t', 1, 102, 120, 252, 208}, {'r', 33, 242, 64, 296, 121},
    {'e', 0, 89, 0, 259, 171},    {'r', 33, 23, 24, 139, 76},   {'e', 1, 97, 10, 247, 160},
    {'r', 32, 78, 207, 278, 226}, {'r', 33, 295, 48, 318, 137}, {'r', 33, 134, 64, 212, 108},
    {'r', 33, 150, 74, 201, 100},
};

/* left flange, left pipe, foot, right pipe, body, inner body, right
   flange, base plate, body bar, inner mark */
static const pump_piece kPump4[PUMP_PIECES] = {
    {'r', 33, 0, 48, 23, 137},    {'r', 33, 23, 64, 77, 121},   {'t', 1, 66, 120, 216, 208},
    {'r', 33, 181, 24, 297, 76},  {'e', 0, 53, 0, 223, 170},    {'e', 1, 61, 10, 211, 160},
    {'r', 33, 293, 6, 318, 93},   {'r', 32, 42, 207, 242, 226}, {'r', 33, 97, 64, 175, 108},
    {'r', 33, 114, 74, 165, 100},
};

int gui_pump1(void *gc, uint32_t top_left, uint32_t bottom_right, const pump_colors *colors)
{
    return draw_pump(gc, top_left, bottom_right, colors, 300, 350, kPump1);
}

int gui_pump2(void *gc, uint32_t top_left, uint32_t bottom_right, const pump_colors *colors)
{
    return draw_pump(gc, top_left, bottom_right, colors, 300, 350, kPump2);
}

int gui_pump3(void *gc, uint32_t top_left, uint32_t bottom_right, const pump_colors *colors)
{
    return draw_pump(gc, top_left, bottom_right, colors, 318, 231, kPump3);
}

int gui_pump4(void *gc, uint32_t top_left, uint32_t bottom_right, const pump_colors *colors)
{
    return draw_pump(gc, top_left, bottom_right, colors, 318, 231, kPump4);
}

/* A missing colour keeps its default: blue inner mark, black otherwise. */
static pump_colors pump_colors_of(hmi_widget_t *widget)
{
    pump_colors colors;
    colors.full = wp_prop_word(widget, "fullcolor", WP_ULONG, 0x000000);
    colors.open = wp_prop_word(widget, "opencolor", WP_ULONG, 0xFF0000);
    return colors;
}

#define PUMP_DRAW(pump)                                                                                  \
    static int pump##_draw(void *gc, hmi_widget_t *widget)                                               \
    {                                                                                                     \
        const pump_colors colors = pump_colors_of(widget);                                                \
        return gui_##pump(gc, widget->corner[0], widget->corner[1], &colors);                             \
    }                                                                                                     \
    SYM_CLASS(pump##_init, #pump, pump##_draw, NULL)

PUMP_DRAW(pump1)
PUMP_DRAW(pump2)
PUMP_DRAW(pump3)
PUMP_DRAW(pump4)
