/* Runtime blocks of the motor symbols. The plug-ins shade the motors' end
   caps and feet as bands with a tapered end; the panel draws those pieces
   as plain gradient rectangles cut by white triangles. */
#include "motors_runtime.h"

static const _hmi_color_t kWhite = {255, 255, 255};
static const _hmi_color_t kBlack = {0, 0, 0};

#ifdef HMI_PANEL_BUILD

static void white_triangle(void *gc, int ax, int ay, int bx, int by, int cx, int cy)
{
    const int points[6] = {ax, ay, bx, by, cx, cy};
    wp_polygon(gc, points, 3, &kWhite, &kWhite);
}

#else

/* Which end of a band tapers. */
enum taper { TAPER_LEFT, TAPER_RIGHT, TAPER_TOP };

/* A band shaded from the centre colour on its middle row (column for
   TAPER_TOP) to the edge colour on its outer ones. Within 2/5 of its
   height (width) on either side of the middle it spans the full width
   (height); in the outer tenths the lines get shorter and shorter toward
   the tapered end, down to nothing. A band of half-extent 0 is its middle
   line, drawn twice in the centre colour; a negative one draws nothing. */
static int grad_band(void *gc, uint32_t first, uint32_t second, uint32_t centre, uint32_t edge, enum taper taper)
{
    const wp_box_t b = wp_box(first, second);
    const int across = taper == TAPER_TOP ? b.w : b.h;   /* the shaded extent */
    const int along = taper == TAPER_TOP ? b.h : b.w;    /* the tapered one */
    const int n = across / 2;
    sym_shade_t shade;
    sym_shade_init(&shade, centre, edge, n);
    if (n < 0)
        return 1;
    const int k = (2 * across) / 5;
    const int mid = (taper == TAPER_TOP ? b.x1 : b.y1) + n;
    _hmi_color_t color = {0, 0, 0};
    for (int i = 0; i <= n; ++i) {
        sym_shade_color(&shade, i, &color);
        const int cut = i <= k ? 0 : (int)(((long long)(i - k) * along) / (n - k));
        for (int side = -1; side <= 1; side += 2) {
            const int at = mid + side * i;
            switch (taper) {
            case TAPER_LEFT:
                wp_line(gc, b.x1 + cut, at, b.x2, at, 1, 1, &color);
                break;
            case TAPER_RIGHT:
                wp_line(gc, b.x1, at, b.x2 - cut, at, 1, 1, &color);
                break;
            case TAPER_TOP:
                wp_line(gc, at, b.y1 + cut, at, b.y2, 1, 1, &color);
                break;
            }
        }
    }
    return 1;
}

static int grad_band_taper_left(void *gc, uint32_t first, uint32_t second, uint32_t centre, uint32_t edge)
{
    return grad_band(gc, first, second, centre, edge, TAPER_LEFT);
}

static int grad_band_taper_right(void *gc, uint32_t first, uint32_t second, uint32_t centre, uint32_t edge)
{
    return grad_band(gc, first, second, centre, edge, TAPER_RIGHT);
}

static int grad_column_taper_top(void *gc, uint32_t first, uint32_t second, uint32_t centre, uint32_t edge)
{
    return grad_band(gc, first, second, centre, edge, TAPER_TOP);
}

#endif

/* White to black over a box, as a gradient of the given kind. */
static void shaded(void *gc, int x1, int y1, int x2, int y2, unsigned int kind)
{
    wp_gradrectangle(gc, x1, y1, x2, y2, &kWhite, &kBlack, kind);
}

/* Motor facing right: tapered end cap at the left, shaft at the right
   edge, terminal box on top. */
int gui_motor1(void *gc, uint32_t top_left, uint32_t bottom_right, const motor_colors *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2, w = b.w, h = b.h;
    /* body, terminal box and base */
    const int bx1 = wp16(x1 + w / 10), by1 = wp16(y1 + h / 12), bx2 = wp16(x2 - w / 3), by2 = wp16(y2 - h / 5);
    const int tx1 = wp16(x1 + w / 4), ty1 = y1, tx2 = wp16(x2 - w / 2), ty2 = wp16(y2 - (2 * h) / 3);
    const int ex = (tx2 - tx1) / 5, ey = (ty2 - ty1) / 5;
    const int bw = bx2 - bx1, cx = bx1 + bw / 2;
    const int footTop = wp16(y2 - (3 * h) / 20), footBottom = wp16(y2 - h / 20);
    const _hmi_color_t indicator = hmi_color_from_word(colors->indicator);

    wp_rectangle(gc, bx1 - 1, by1, bx2 + 1, by2, &kBlack, &kWhite);
    shaded(gc, bx1, by1, bx2, by2, 33);
#ifdef HMI_PANEL_BUILD
    shaded(gc, x1, by1, bx1 - 1, by2, 33);
    white_triangle(gc, x1, by1, bx1 - 1, by1, x1, wp16(y1 + h / 6));
    white_triangle(gc, x1, wp16(by2 - h / 12), x1, by2, bx1 - 1, by2);
#else
    grad_band_taper_left(gc, hmi_corner(x1, by1), hmi_corner(bx1 - 1, by2), 0xFFFFFF, 0);
#endif
    shaded(gc, bx2 + 1, wp16(y1 + h / 14), wp16(x2 - w / 4), wp16(by2 + h / 12 - h / 14), 33);
    shaded(gc, wp16(x2 - w / 4), wp16(y1 + h / 3), x2, wp16(y1 + h / 2), 33);
    shaded(gc, wp16(x1 + w / 5), by2, wp16(x1 + (3 * w) / 5), footTop, 32);
#ifdef HMI_PANEL_BUILD
    shaded(gc, bx1, footTop, bx2, footBottom, 32);
    white_triangle(gc, bx1, footTop, wp16(x1 + w / 5), footTop, bx1, footBottom);
    white_triangle(gc, wp16(x1 + (3 * w) / 5), footTop, bx2, footTop, bx2, footBottom);
#else
    grad_column_taper_top(gc, hmi_corner(bx1, footTop), hmi_corner(bx2, footBottom), 0xFFFFFF, 0);
#endif
    shaded(gc, bx1, footBottom, bx2, y2, 32);
    /* The feet's bolts; the panel draws them before the terminal box. */
    const int boltTop = footTop + 2, boltBottom = footBottom - 2;
#ifdef HMI_PANEL_BUILD
    wp_ellipse(gc, cx - bw / 4, boltTop, cx - bw / 8, boltBottom, &kBlack, &kWhite);
    wp_ellipse(gc, cx + bw / 8, boltTop, cx + bw / 4, boltBottom, &kBlack, &kWhite);
#endif
    shaded(gc, tx1, ty1, tx2, ty2, 34);
    wp_rectangle(gc, tx1 + ex, ty1 + ey, tx2 - ex, ty2 - ey, &kBlack, &indicator);
    wp_line(gc, tx1 + ex, ty1 + ey, tx2 - ex, ty1 + ey, 1, 1, &kWhite);
    wp_line(gc, tx1 + ex, ty1 + ey, tx1 + ex, ty2 - ey, 1, 1, &kWhite);
#ifndef HMI_PANEL_BUILD
    wp_ellipse(gc, cx - bw / 4, boltTop, cx - bw / 8, boltBottom, &kBlack, &kWhite);
    wp_ellipse(gc, cx + bw / 8, boltTop, cx + bw / 4, boltBottom, &kBlack, &kWhite);
#endif
    return 1;
}

/* Motor facing left, on a grid of 250 units across and 150 down: shaft at
   the left edge, terminal box on top, tapered end cap at the right edge. */
int gui_motor2(void *gc, uint32_t top_left, uint32_t bottom_right, const motor_colors *colors)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
#define X(a) wp_fx(&b, (a), 250)
#define Y(c) wp_fy(&b, (c), 150)
    const _hmi_color_t indicator = hmi_color_from_word(colors->indicator);

    shaded(gc, X(0), Y(49), X(50), Y(75), 33);      /* shaft */
    shaded(gc, X(49), Y(5), X(76), Y(121), 33);     /* flange */
    shaded(gc, X(75), Y(15), X(224), Y(114), 33);   /* body */
    shaded(gc, X(116), Y(0), X(174), Y(41), 34);    /* terminal box */
    shaded(gc, X(91), Y(112), X(200), Y(125), 32);  /* pedestal */
#ifdef HMI_PANEL_BUILD
    shaded(gc, X(77), Y(125), X(214), Y(137), 32);  /* foot */
    shaded(gc, X(71), Y(136), X(221), Y(150), 32);  /* base plate */
    shaded(gc, X(224), Y(16), X(249), Y(113), 33);  /* end cap */
    white_triangle(gc, X(77), Y(123), X(77), Y(136), X(92), Y(123));
    white_triangle(gc, X(199), Y(124), X(214), Y(124), X(214), Y(137));
    white_triangle(gc, X(224), Y(16), X(250), Y(16), X(250), Y(37));
    white_triangle(gc, X(250), Y(92), X(250), Y(113), X(224), Y(113));
#else
    grad_column_taper_top(gc, hmi_corner(X(79), Y(124)), hmi_corner(X(212), Y(137)), 0xFFFFFF, 0);
    shaded(gc, X(71), Y(136), X(221), Y(150), 32);
    grad_band_taper_right(gc, hmi_corner(X(224), Y(16)), hmi_corner(X(249), Y(113)), 0xFFFFFF, 0);
#endif
    wp_line(gc, X(224), Y(15), X(224), Y(114), 1, 1, &kBlack);   /* seam */
    wp_ellipse(gc, X(102), Y(125), X(120), Y(135), &kBlack, &kWhite);
    wp_ellipse(gc, X(165), Y(126), X(183), Y(136), &kBlack, &kWhite);
    wp_rectangle(gc, X(129), Y(8), X(168), Y(34), &kBlack, &indicator);
#undef X
#undef Y
    return 1;
}

/* A missing "color" is the default green. */
static motor_colors motor_colors_of(hmi_widget_t *widget)
{
    motor_colors colors;
    colors.indicator = wp_prop_word(widget, "color", WP_ULONG, 0x00FF00);
    return colors;
}

static int motor1_draw(void *gc, hmi_widget_t *widget)
{
    const motor_colors colors = motor_colors_of(widget);
    return gui_motor1(gc, widget->corner[0], widget->corner[1], &colors);
}

static int motor2_draw(void *gc, hmi_widget_t *widget)
{
    const motor_colors colors = motor_colors_of(widget);
    return gui_motor2(gc, widget->corner[0], widget->corner[1], &colors);
}

SYM_CLASS(motor_init, "motor1", motor1_draw, NULL)
SYM_CLASS(motor2_init, "motor2", motor2_draw, NULL)
