/* Runtime block of the pipe elbow. */
#include "elbow_runtime.h"

/* The plug-ins evaluate the mitre in double precision from the
   single-precision slopes; the panel modules round every step to single
   precision. */
#ifdef HMI_PANEL_BUILD
typedef float elbow_real_t;
#else
typedef double elbow_real_t;
#endif

/* v truncated toward zero, as a 16-bit coordinate. */
static int elbow_trunc(elbow_real_t v)
{
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return v > 0 ? 0x7FFF : -0x8000;
    return wp16((long long)v);
}

/* One arm: the lines i = 0 to h on both sides of its axis, first the
   line axis + i, then axis - i, each from a fixed edge to the mitre.
   `along_x` arms are rows (horizontal lines), the others columns.
   m_plus/m_minus: the sign of i in the mitre distance m = h +/- i of the
   line axis + i and of the line axis - i; `from_low`: the line runs from
   the mitre at low + k * m to the edge `high`, else from the edge `low` to
   the mitre at high - k * m (+ 1 on the side `plus_side`, 1 for axis + i,
   -1 for axis - i, 0 for neither). */
typedef struct elbow_arm {
    int along_x;
    int axis;
    int h;
    float k;
    int low, high;
    int from_low;
    int m_plus;
    int plus_side;
} elbow_arm_t;

static void elbow_arm_draw(void *gc, const elbow_arm_t *arm, uint32_t start, uint32_t end)
{
    if (arm->h < 0)
        return;
    sym_shade_t shade;
    sym_shade_init(&shade, start, end, arm->h);
    _hmi_color_t color = {0, 0, 0};
    for (int i = 0; i <= arm->h; ++i) {
        sym_shade_color(&shade, i, &color);
        for (int side = 1; side >= -1; side -= 2) {
            const int line = wp16(arm->axis + side * i);
            const int m = arm->h + side * arm->m_plus * i;
            const elbow_real_t km = (elbow_real_t)arm->k * (elbow_real_t)m;
            int a, b;
            if (arm->from_low) {
                a = elbow_trunc((elbow_real_t)arm->low + km);
                b = arm->high;
            } else {
                a = arm->low;
                const elbow_real_t plus = arm->plus_side == side ? (elbow_real_t)1 : (elbow_real_t)0;
                b = elbow_trunc((elbow_real_t)arm->high - km + plus);
            }
            if (arm->along_x)
                wp_line(gc, a, line, b, line, 1, 1, &color);
            else
                wp_line(gc, line, a, line, b, 1, 1, &color);
        }
    }
}

int gui_cross(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int direction,
              int width)
{
    if (direction < CROSS_TOP_RIGHT || direction > CROSS_BOTTOM_LEFT)
        return 1;
    const wp_box_t box = wp_box(top_left, bottom_right);
    const int W = box.w + 1, H = box.h + 1;
    const int a = width < W ? width : W; /* the vertical arm's width */
    const int b = width < H ? width : H; /* the horizontal arm's thickness */
    /* Arms without a width have no mitre to cut. */
    if (a == 0 || b == 0)
        return 1;
    const int right = direction == CROSS_TOP_RIGHT || direction == CROSS_BOTTOM_RIGHT;
    const int top = direction == CROSS_TOP_RIGHT || direction == CROSS_TOP_LEFT;

    /* The horizontal arm runs from the edge opposite the bend to the
       mitre; its line axis + i lies further from the bend's edge at the
       top, nearer to it at the bottom. */
    elbow_arm_t h;
    h.along_x = 1;
    h.h = b / 2;
    h.k = (float)a / (float)b;
    h.axis = wp16(top ? box.y1 + h.h : box.y2 - h.h);
    h.low = box.x1;
    h.high = box.x2;
    h.from_low = !right;
    h.m_plus = top ? 1 : -1;
    h.plus_side = direction == CROSS_BOTTOM_RIGHT ? -1 : 0;
    elbow_arm_draw(gc, &h, start, end);

    elbow_arm_t v;
    v.along_x = 0;
    v.h = a / 2;
    v.k = (float)b / (float)a;
    v.axis = wp16(right ? box.x2 - v.h : box.x1 + v.h);
    v.low = box.y1;
    v.high = box.y2;
    v.from_low = top;
    v.m_plus = right ? -1 : 1;
    v.plus_side = direction == CROSS_BOTTOM_RIGHT ? 1 : 0;
    elbow_arm_draw(gc, &v, start, end);
    return 1;
}

/* A missing colour or direction counts as 0, a missing width as 20. */
static int cross_draw(void *gc, hmi_widget_t *widget)
{
    const uint32_t start = wp_prop_word(widget, "startcolor", WP_ULONG, 0);
    const uint32_t end = wp_prop_word(widget, "endcolor", WP_ULONG, 0);
    const int direction = (int32_t)wp_prop_word(widget, "direction", WP_ULONG, 0);
    const int width = (int32_t)wp_prop_word(widget, "pipewidth", WP_ULONG, CROSS_DEFAULT_WIDTH);
    return gui_cross(gc, widget->corner[0], widget->corner[1], start, end, direction, width);
}

SYM_CLASS(cross_init, "cross", cross_draw, NULL)
