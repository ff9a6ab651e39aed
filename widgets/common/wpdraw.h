/*
 * wpdraw.h - geometry and drawing primitives of the widgets' runtime
 * blocks, for the two builds of one source.
 *
 * Plain C. A runtime block's source serves the widget plug-in, which draws
 * through the drawing library (guibridge: the designer's painter, or the
 * Windows runtime core), and the panel module, compiled with
 * HMI_PANEL_BUILD defined, which calls the runtime core's primitives
 * directly. The wp_ primitives take the drawing library's arguments in
 * both builds; in the panel build the gradient ones pass the box as one
 * rectangle record and the colours by value, as the core takes them.
 */
#ifndef WPDRAW_H
#define WPDRAW_H

#include "zqrun.h"

#ifndef HMI_PANEL_BUILD
#include "guibridge.h"
#endif

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Numbers and geometry
 * ---------------------------------------------------------------------- */

/* v taken as a signed 16-bit value (its low 16 bits). */
static inline int wp16(long long v)
{
    return (int16_t)(uint16_t)((unsigned long long)v & 0xFFFFu);
}

/* v held within the signed 16-bit coordinates, for a coordinate computed
   (in a wider type) from property values, which a screen may give any
   size: beyond the range a point lies off any screen either way. */
static inline int wp_clamp16(long long v)
{
    return v < -32768 ? -32768 : v > 32767 ? 32767 : (int)v;
}

/* The box of a widget routine: the inclusive corners and the differences
   w = x2 - x1, h = y2 - y1. */
typedef struct wp_box {
    int x1, y1, x2, y2;
    int w, h;
} wp_box_t;

/* The box of two corner words, (y << 16) | x each, signed 16-bit halves. */
static inline wp_box_t wp_box(uint32_t top_left, uint32_t bottom_right)
{
    const _hmi_rect_t r = hmi_rect_from_corners(top_left, bottom_right);
    wp_box_t b;
    b.x1 = r.x1;
    b.y1 = r.y1;
    b.x2 = r.x2;
    b.y2 = r.y2;
    b.w = b.x2 - b.x1;
    b.h = b.y2 - b.y1;
    return b;
}

/* The box of a rectangle record. */
static inline wp_box_t wp_box_of_rect(const _hmi_rect_t *r)
{
    wp_box_t b;
    b.x1 = r->x1;
    b.y1 = r->y1;
    b.x2 = r->x2;
    b.y2 = r->y2;
    b.w = b.x2 - b.x1;
    b.h = b.y2 - b.y1;
    return b;
}

/* Fractions of the box: x1 + (w * p) / q and y1 + (h * p) / q, the product
   formed first and the quotient truncated toward zero, as signed 16-bit
   values. q must not be 0. */
static inline int wp_fx(const wp_box_t *b, int p, int q)
{
    return wp16(b->x1 + ((long long)b->w * p) / q);
}

static inline int wp_fy(const wp_box_t *b, int p, int q)
{
    return wp16(b->y1 + ((long long)b->h * p) / q);
}

/* ------------------------------------------------------------------------
 * Drawing primitives, the drawing library's arguments in both builds. Their
 * results are not used.
 * ---------------------------------------------------------------------- */

static inline void wp_set_color(_hmi_color_t *color, int red, int green, int blue)
{
#ifdef HMI_PANEL_BUILD
    gui_set_color(color, red & 0xFF, green & 0xFF, blue & 0xFF);
#else
    hmi_gui_set_color(color, red, green, blue);
#endif
}

static inline void wp_line(void *gc, int x1, int y1, int x2, int y2, int width, int style,
                            const _hmi_color_t *color)
{
#ifdef HMI_PANEL_BUILD
    gui_line(gc, x1, y1, x2, y2, width, style, color);
#else
    hmi_gui_line(gc, x1, y1, x2, y2, width, style, color);
#endif
}

static inline void wp_rectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                                 const _hmi_color_t *fill)
{
#ifdef HMI_PANEL_BUILD
    gui_rectangle(gc, x1, y1, x2, y2, border, fill);
#else
    hmi_gui_rectangle(gc, x1, y1, x2, y2, border, fill);
#endif
}

/* points: count pairs of ints x, y. */
static inline void wp_polygon(void *gc, const int *points, int count, const _hmi_color_t *border,
                               const _hmi_color_t *fill)
{
#ifdef HMI_PANEL_BUILD
    gui_polygon(gc, points, count, border, fill);
#else
    hmi_gui_polygon(gc, points, count, border, fill);
#endif
}

static inline void wp_ellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                               const _hmi_color_t *fill)
{
#ifdef HMI_PANEL_BUILD
    gui_ellipse(gc, x1, y1, x2, y2, border, fill);
#else
    hmi_gui_ellipse(gc, x1, y1, x2, y2, border, fill);
#endif
}

#ifdef HMI_PANEL_BUILD
static inline _hmi_rect_t wp_rect(int x1, int y1, int x2, int y2)
{
    _hmi_rect_t r;
    r.x1 = (int16_t)wp16(x1);
    r.y1 = (int16_t)wp16(y1);
    r.x2 = (int16_t)wp16(x2);
    r.y2 = (int16_t)wp16(y2);
    return r;
}

static inline _hmi_color_t wp_color_value(const _hmi_color_t *color)
{
    if (color)
        return *color;
    _hmi_color_t black = {0, 0, 0};
    return black;
}
#endif

/* Gradient kinds: rectangles 32 to 47, triangles 1 to 4, ellipses 0 to 2. */
static inline void wp_gradrectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start,
                                     const _hmi_color_t *end, unsigned int kind)
{
#ifdef HMI_PANEL_BUILD
    gui_gradrectangle(gc, wp_rect(x1, y1, x2, y2), wp_color_value(start), wp_color_value(end), kind);
#else
    hmi_gui_gradrectangle(gc, x1, y1, x2, y2, start, end, kind);
#endif
}

static inline void wp_gradtriangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start,
                                    const _hmi_color_t *end, unsigned int kind)
{
#ifdef HMI_PANEL_BUILD
    gui_gradtriangle(gc, wp_rect(x1, y1, x2, y2), wp_color_value(start), wp_color_value(end), kind);
#else
    hmi_gui_gradtriangle(gc, x1, y1, x2, y2, start, end, kind);
#endif
}

static inline void wp_gradellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start,
                                   const _hmi_color_t *end, unsigned int kind)
{
#ifdef HMI_PANEL_BUILD
    gui_gradellipse(gc, wp_rect(x1, y1, x2, y2), wp_color_value(start), wp_color_value(end), kind);
#else
    hmi_gui_gradellipse(gc, x1, y1, x2, y2, start, end, kind);
#endif
}

#ifdef __cplusplus
}
#endif

#endif /* WPDRAW_H */
