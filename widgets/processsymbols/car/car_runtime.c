/* Runtime block of the feeder car. */
#include "car_runtime.h"

/* sin(15 degrees * k) * 10000, rounded, for k = 0 to 23. */
static const int g_sine[24] = {0,     2588,  5000,  7071,  8660,  9659,  10000,  9659,  8660,  7071,  5000,  2588,
                               0,     -2588, -5000, -7071, -8660, -9659, -10000, -9659, -8660, -7071, -5000, -2588};

/* The sine and cosine times 10000 of an angle that is a multiple of 15
   degrees. */
static int car_sine(int degrees)
{
    int k = (degrees / 15) % 24;
    if (k < 0)
        k += 24;
    return g_sine[k];
}

static int car_cosine(int degrees)
{
    return car_sine(degrees + 90);
}

/* A circle of radius r about (cx, cy). */
static void car_circle(void *gc, int cx, int cy, int r, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    wp_ellipse(gc, wp16(cx - r), wp16(cy - r), wp16(cx + r), wp16(cy + r), border, fill);
}

/* A wheel about (cx, cy): rim, disc, hub. */
static void car_wheel(void *gc, int cx, int cy, int e, const _hmi_color_t *outline, const _hmi_color_t *belts,
                      const _hmi_color_t *back, const _hmi_color_t *fan)
{
    car_circle(gc, cx, cy, 7 * e / 5, outline, belts);
    car_circle(gc, cx, cy, 6 * e / 5, outline, back);
    car_circle(gc, cx, cy, e / 5, fan, fan);
}

/* The four blades of a wheel about (cx, cy) in a position 0 to 2: the
   point at angle phi (clockwise from straight up) lies e away from the
   centre. */
static void car_blades(void *gc, int cx, int cy, int e, int phase, const _hmi_color_t *fan)
{
    for (int j = 0; j < 4; ++j) {
        const int theta = -15 + 30 * phase - 90 * j;
        int points[6];
        points[0] = cx;
        points[1] = cy;
        points[2] = wp16(cx + e * car_sine(theta) / 10000);
        points[3] = wp16(cy - e * car_cosine(theta) / 10000);
        points[4] = wp16(cx + e * car_sine(theta + 45) / 10000);
        points[5] = wp16(cy - e * car_cosine(theta + 45) / 10000);
        wp_polygon(gc, points, 3, fan, fan);
    }
}

int gui_usrcar1(void *gc, uint32_t top_left, uint32_t bottom_right, usrcar1_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2, W = b.w, H = b.h;
    const int e = H / 12;
    const int f = wp16(x1 + 14 * W / 16 - e), g = wp16(y1 + 10 * H / 12);
    const int u = wp16(x1 + 5 * W / 16);
    const int J = wp16(y1 + H / 3);
    const int K = wp16(x1 + 10 * W / 16), L = wp16(x1 + W / 8), M = wp16(x1 + 6 * W / 16);
    const int Z = wp16(x1 + e / 2 - e + 12 * W / 16), N = wp16(y1 + e / 2 + 2 * H / 3);

    const _hmi_color_t fan = hmi_color_from_word(record->fancolor);
    const _hmi_color_t back = hmi_color_from_word(record->backcolor);
    const _hmi_color_t lampbase = hmi_color_from_word(record->lampbase);
    const _hmi_color_t outline = hmi_color_from_word(record->e_color);
    const _hmi_color_t light = hmi_color_from_word(record->lightcolor);
    const _hmi_color_t belts = hmi_color_from_word(record->beltscolor);
    const _hmi_color_t bearing = hmi_color_from_word(record->bearingcolor);
    const _hmi_color_t hopper = hmi_color_from_word(record->sendhoppercolor);
    const _hmi_color_t dark = hmi_color_from_word(record->dark);

    /* The frame. */
    wp_rectangle(gc, K, wp16(J - 3), f, J, &hopper, &hopper);
    wp_line(gc, L, wp16(g - 3), K, wp16(J - 3), 2, 1, &hopper);
    wp_line(gc, K, wp16(J - 3), K, g, 2, 1, &hopper);
    wp_line(gc, M, wp16(N - 5 * e / 3), M, g, 2, 1, &hopper);
    wp_rectangle(gc, L, wp16(g - 3), f, g, &hopper, &hopper);

    /* The cabinet and its two panels. */
    wp_rectangle(gc, wp16(f + e), wp16(J + e / 5), x2, wp16(y2 - e / 4), &bearing, &bearing);
    wp_rectangle(gc, wp16(f + e + 2), wp16(J + e / 5 + 2), wp16(x2 - 3), wp16(N - e - 2), &hopper, &hopper);
    wp_rectangle(gc, wp16(f + e + 2), wp16(N - e + 2), wp16(x2 - 3), wp16(y2 - e / 4 - 2), &hopper, &hopper);

    /* The belts over the two pulleys. */
    car_circle(gc, f, J, 7 * e / 5, &belts, &belts);
    wp_line(gc, x1, g, wp16(f - e), wp16(J - e), 2, 1, &belts);
    car_circle(gc, f, J, 6 * e / 5, &bearing, &bearing);
    car_circle(gc, f, J, e / 5, &belts, &belts);
    car_circle(gc, Z, N, e, &belts, &belts);
    wp_line(gc, wp16(f + 9 * e / 10), wp16(J + 9 * e / 10), wp16(Z - 7 * e / 10), wp16(N - 7 * e / 10), 2, 1, &belts);
    car_circle(gc, Z, N, 4 * e / 5, &bearing, &bearing);
    car_circle(gc, Z, N, e / 5, &belts, &belts);

    /* The wheels and their blades. */
    car_wheel(gc, f, g, e, &outline, &belts, &back, &fan);
    car_wheel(gc, u, g, e, &outline, &belts, &back, &fan);
    const int phase = (int16_t)(uint16_t)((uint32_t)record->phase & 0xFFFFu);
    if (phase >= 0 && phase <= 2) {
        car_blades(gc, f, g, e, phase, &fan);
        car_blades(gc, u, g, e, phase, &fan);
    }

    /* The beacon lamp: base with a cross, slit, dome. */
    const int bx1 = wp16(x2 - W / 4), by1 = wp16(y1 + H / 6), bx2 = wp16(x2 - W / 16), by2 = wp16(y1 + H / 4);
    wp_rectangle(gc, bx1, by1, bx2, by2, &dark, &lampbase);
    wp_line(gc, bx1, by1, bx2, by2, 1, 1, &belts);
    wp_line(gc, bx1, by2, bx2, by1, 1, 1, &belts);
    wp_ellipse(gc, wp16(x2 - 6 * W / 32), wp16(y1 + 9 * H / 48), wp16(x2 - W / 8), wp16(y1 + 11 * H / 48), &dark,
               &dark);
    const int dx1 = wp16(x1 + 13 * W / 16), dx2 = wp16(x2 - W / 8);
    wp_ellipse(gc, dx1, y1, dx2, by1, &light, &light);
    wp_rectangle(gc, dx1, wp16(y1 + e), dx2, by1, &light, &light);
    return 1;
}

/* The blade position of a draw: "direction" 1 turns the counter 0, 1, 2,
   0, ..., 2 turns it 0, 2, 1, 0, ...; 0 shows position 0 and keeps the
   counter; any other value is drawn as it is, as the preview draws it
   (no blades but for its low 16 bits reading 0 to 2). */
static int32_t car_phase(hmi_widget_t *widget, int32_t direction)
{
    int32_t counter = psym_counter(widget);
    switch (direction) {
    case 0:
        return 0;
    case 1: {
        const int32_t phase = counter;
        counter = counter + 1 > 2 ? 0 : counter + 1;
        psym_set_counter(widget, counter);
        return phase;
    }
    case 2: {
        const int32_t phase = counter;
        counter = counter - 1 < 0 ? 2 : counter - 1;
        psym_set_counter(widget, counter);
        return phase;
    }
    default:
        return direction;
    }
}

static int usrcar1_draw(void *gc, hmi_widget_t *widget)
{
    usrcar1_record_t record;
    record.fancolor = wp_prop_word(widget, "fancolor", WP_ULONG, 0);
    record.line_width = (int32_t)wp_prop_word(widget, "line_width", WP_ULONG, USRCAR1_LINE_WIDTH);
    record.e_color = wp_prop_word(widget, "e_color", WP_ULONG, 0);
    const int32_t direction = (int32_t)wp_prop_word(widget, "direction", WP_ULONG, 0);
    record.lampbase = wp_prop_word(widget, "s_color", WP_ULONG, USRCAR1_LAMP_BASE);
    record.backcolor = wp_prop_word(widget, "backcolor", WP_ULONG, 0);
    record.bearingcolor = wp_prop_word(widget, "bearingcolor", WP_ULONG, 0);
    record.sendhoppercolor = wp_prop_word(widget, "sendhoppercolor", WP_ULONG, 0);
    record.dark = wp_prop_word(widget, "black", WP_ULONG, USRCAR1_DARK);
    record.lightcolor = wp_prop_word(widget, "lightcolor", WP_ULONG, 0);
    record.beltscolor = wp_prop_word(widget, "beltscolor", WP_ULONG, 0);
    record.phase = car_phase(widget, direction);
    return gui_usrcar1(gc, widget->corner[0], widget->corner[1], &record);
}

/* Redraw on every pass while the blades turn. */
static int usrcar1_changed(hmi_widget_t *widget)
{
    return (int32_t)wp_prop_word(widget, "direction", WP_ULONG, 0) > 0;
}

SYM_CLASS(hmicar_init, "usrcar1", usrcar1_draw, usrcar1_changed)
