/*
 * switchframe.h - what the runtime blocks of the switch widgets share.
 *
 * Plain C. Every switch's runtime source serves two builds:
 *  - its widget plug-in, which draws through the drawing library (the
 *    designer's painter, or the Windows runtime core);
 *  - the panel module pm_switches, compiled with HMI_PANEL_BUILD, which
 *    calls the panel runtime's primitives directly and exports the drawing
 *    routines, the point routines and the registrars (SW_EXPORT).
 *
 * A bound switch keeps the runtime core's item record of its variable in
 * the instance's priv; its state is the variable's first byte (the whole
 * number of a floating-point item), copied into the instance's "direction"
 * property (a "ulong") on every draw. A click toggles the variable between
 * 0 and 1.
 */
#ifndef SWITCHFRAME_H
#define SWITCHFRAME_H

#include "wpdraw.h"
#include "wpruntime.h"
#include "wptext.h"
#include "zqrun.h"

#include <stddef.h>
#include <string.h>
#include <stdint.h>

#if defined(HMI_PANEL_BUILD)
#define SW_EXPORT __attribute__((visibility("default")))
#else
#define SW_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------
 * Drawing records and the properties that fill them
 * ---------------------------------------------------------------------- */

/* Where one property goes in a drawing record: the property's name, the
   offset of its 32-bit word, whether it is a number (a state, width or
   count) rather than a colour, and the type the widget's design-time table
   declares for it, at whose width the runtime block reads it. The frame's
   table declares every property of a drawing record a "ulong" word, the
   type a table written without one gets. */
typedef struct switch_word {
    const char *name;
    size_t offset;
    int number;
    wp_type_t type
#ifdef __cplusplus
        = WP_ULONG
#endif
        ;
} switch_word_t;

/* The layout of a member's drawing record: the words its properties fill,
   in the order they are looked up, and the offset of the state word
   (SWITCH_NO_STATE for the pictures that have none). */
typedef struct switch_layout {
    const switch_word_t *words;
    int count;
    size_t state;
} switch_layout_t;

#define SWITCH_NO_STATE ((size_t)-1)
#define SWITCH_PROP(record, field, number, type) {#field, offsetof(record, field), number, type}
#define SWITCH_WORD(record, field, number) SWITCH_PROP(record, field, number, WP_ULONG)
#define SWITCH_COUNT(words) ((int)(sizeof(words) / sizeof((words)[0])))

/* The bevel drawing record of Switch1 to Switch7, Switch11 and Switch12;
   each member fills the words of the properties it declares. */
typedef struct switch_bevel_record {
    uint32_t backcolor;
    uint32_t btnbackcolor;
    uint32_t shadowcolor1;
    uint32_t shadowcolor2;
    uint32_t btnshadowcolor2;
    uint32_t btnshadowcolor1;
    uint32_t presscolor;
    uint32_t releasecolor;
    int32_t direction;
    int32_t shadowwidth;
    int32_t btnshadowwidth;
} switch_bevel_record_t;

/* The ten properties of the bevel record besides the state. */
extern const switch_layout_t switch_bevel_layout;

/* Copies the word of every property of the layout that the instance has,
   read at the width of its type, into the record; the words of missing
   properties keep their values. */
void switch_fill(hmi_widget_t *widget, const switch_layout_t *layout, void *record);

/* The state word of a record. */
static inline void switch_put_state(void *record, const switch_layout_t *layout, int32_t state)
{
    if (layout->state != SWITCH_NO_STATE)
        memcpy((char *)record + layout->state, &state, sizeof state);
}

/* ------------------------------------------------------------------------
 * Runtime callbacks of the binding switches
 * ---------------------------------------------------------------------- */

/* Binds the instance to the item its "varname" names (priv null when there
   is no such item); 0 when the instance has no variable name. */
int switch_create(hmi_widget_t *widget);
/* The state to draw: the bound variable's first byte, which is also stored
   as the instance's "direction", or else the "direction" property. */
int32_t switch_state(hmi_widget_t *widget);
/* 1 when the bound variable no longer equals the state last drawn (always
   1 for a bound instance without "direction", which keeps no such state);
   0 for an unbound one. */
int switch_changed(hmi_widget_t *widget);
/* On "click": sets a variable holding 0 to 1 and any other to 0; returns 1.
   Any other event returns 0. */
int switch_event(hmi_widget_t *widget, const char *event, unsigned int point);

/* Resolves the state into the record and fills the rest of it. */
static inline void switch_prepare(hmi_widget_t *widget, const switch_layout_t *layout, void *record)
{
    switch_put_state(record, layout, switch_state(widget));
    switch_fill(widget, layout, record);
}

/* Defines the draw callback `draw` of a member with a drawing record of its
   own: the record zeroed, its state and properties filled by the layout,
   then the member's routine over the instance's corners. */
#define SWITCH_DRAW(draw, record_type, layout, routine)                                               \
    static int draw(void *gc, hmi_widget_t *widget)                                                   \
    {                                                                                                 \
        record_type record;                                                                           \
        memset(&record, 0, sizeof record);                                                            \
        switch_prepare(widget, &(layout), &record);                                                   \
        return routine(gc, widget->corner[0], widget->corner[1], &record);                            \
    }

/* The callback table of a binding switch whose draw callback is draw. */
#define SWITCH_OPS(draw) {switch_create, (draw), NULL, switch_changed, switch_event}

/* The registrar of a runtime class: registers class_name with a callback
   table of its own, initialised with ops, and returns 1. */
#define SWITCH_REGISTRAR(registrar, class_name, ops)                                                  \
    static const widget_class_ops registrar##_ops = ops;                                              \
    int registrar(void)                                                                               \
    {                                                                                                 \
        hmi_register_widget_class(class_name, &registrar##_ops);                                      \
        return 1;                                                                                     \
    }

/* ------------------------------------------------------------------------
 * Bevel quads: the four points of a band of width w along one side of a
 * rectangle, pairs of 32-bit x, y; the bands meet in mitred corners.
 * ---------------------------------------------------------------------- */

/* Left band: (x, y1), (x + w, y1 + w), (x + w, y2 - w), (x, y2). */
SW_EXPORT void gui_get_polygon_point1(int *points, int x, int y1, int y2, int w);
/* Top band: (x1, y), (x1 + w, y + w), (x2 - w, y + w), (x2, y). */
SW_EXPORT void gui_get_polygon_point2(int *points, int x1, int y, int x2, int w);
/* Right band: (x - w, y1 + w), (x, y1), (x, y2), (x - w, y2 - w). */
SW_EXPORT void gui_get_polygon_point3(int *points, int x, int y1, int y2, int w);
/* Bottom band: (x2, y), (x2 - w, y - w), (x1 + w, y - w), (x1, y). */
SW_EXPORT void gui_get_polygon_point4(int *points, int x1, int x2, int y, int w);

/* ------------------------------------------------------------------------
 * Geometry: every coordinate is a corner plus a fraction of the width or
 * height (wp_fx, wp_fy), computed without overflow and reduced to a signed
 * 16-bit value (wp16). The primitives are those of wpdraw.h and wptext.h.
 * ---------------------------------------------------------------------- */

/* v wrapped to a signed 32-bit value, as 32-bit arithmetic leaves it. */
static inline int sw32(long long v)
{
    return (int32_t)(uint32_t)((unsigned long long)v & 0xFFFFFFFFu);
}

/* Point i of a list of pairs of 32-bit x, y. */
static inline void sw_point(int *points, int i, long long x, long long y)
{
    points[2 * i] = sw32(x);
    points[2 * i + 1] = sw32(y);
}

/* A grid of cols x rows units over the box: the grid point (k, m) is
   X(k) = x1 + (k * w) / cols, Y(m) = y1 + (m * h) / rows. */
typedef struct sw_grid {
    wp_box_t box;
    int cols, rows;
} sw_grid_t;

static inline sw_grid_t sw_grid(uint32_t top_left, uint32_t bottom_right, int cols, int rows)
{
    sw_grid_t grid;
    grid.box = wp_box(top_left, bottom_right);
    grid.cols = cols;
    grid.rows = rows;
    return grid;
}

static inline int sw_gx(const sw_grid_t *grid, int k)
{
    return wp_fx(&grid->box, k, grid->cols);
}

static inline int sw_gy(const sw_grid_t *grid, int m)
{
    return wp_fy(&grid->box, m, grid->rows);
}

/* The colour record of a colour word. */
static inline _hmi_color_t sw_color(uint32_t word)
{
    return hmi_color_from_word(word);
}

/* A rectangle between the grid points (k1, m1) and (k2, m2). */
static inline void sw_grid_rectangle(void *gc, const sw_grid_t *grid, int k1, int m1, int k2, int m2,
                                     const _hmi_color_t *border, const _hmi_color_t *fill)
{
    wp_rectangle(gc, sw_gx(grid, k1), sw_gy(grid, m1), sw_gx(grid, k2), sw_gy(grid, m2), border, fill);
}

static inline void sw_grid_ellipse(void *gc, const sw_grid_t *grid, int k1, int m1, int k2, int m2,
                                   const _hmi_color_t *border, const _hmi_color_t *fill)
{
    wp_ellipse(gc, sw_gx(grid, k1), sw_gy(grid, m1), sw_gx(grid, k2), sw_gy(grid, m2), border, fill);
}

/* Text in the box between the grid points (k1, m1) and (k2, m2). */
static inline void sw_grid_text(void *gc, const sw_grid_t *grid, int k1, int m1, int k2, int m2, const char *text,
                                int length, const _hmi_color_t *color, int align)
{
    wp_text(gc, sw_gx(grid, k1), sw_gy(grid, m1), sw_gx(grid, k2), sw_gy(grid, m2), text, length, color, align);
}

/* The highlight of the grid switches: lines from the top-left corner down
   the left edge and along the top edge. */
static inline void sw_highlight(void *gc, const wp_box_t *box, int width, const _hmi_color_t *color)
{
    wp_line(gc, box->x1, box->y1, box->x1, box->y2, width, 1, color);
    wp_line(gc, box->x1, box->y1, box->x2, box->y1, width, 1, color);
}

/* A polygon of four grid points, each given as k, m. */
void sw_grid_quad(void *gc, const sw_grid_t *grid, const int km[8], const _hmi_color_t *border,
                  const _hmi_color_t *fill);

/* ------------------------------------------------------------------------
 * The bevel face of the bevel switches
 * ---------------------------------------------------------------------- */

/* The bevel face of Switch2 to Switch7, Switch4, Switch11 and Switch12: two
   rectangles in "backcolor", then the left and top bands in the light
   colour and the right and bottom bands in the dark colour, "shadowcolor1"
   and "shadowcolor2" in state 0 and swapped in state 1. Returns 0 and draws
   nothing for any other state. */
int switch_bevel_face(void *gc, const wp_box_t *box, const switch_bevel_record_t *record);

/* A bar of the plus and minus signs of Switch11 and Switch12: a black line
   5 pixels wide across the middle third of the space inside the bevel,
   horizontal through the centre row or vertical through the centre
   column. */
void switch_sign_bar(void *gc, const wp_box_t *box, int shadow_width, int vertical);

/* The symbol colour of a press-and-release switch: "releasecolor" in state 0,
   "presscolor" in state 1. */
static inline _hmi_color_t switch_symbol_color(const switch_bevel_record_t *record)
{
    return sw_color(record->direction == 1 ? record->presscolor : record->releasecolor);
}

/* The arrow switches Switch3 and Switch5 to Switch7: the bevel face, then
   in the symbol colour the arrow head that head gives for the face's
   top-left corner and half size (w / 2, h / 2), then the two shaft
   rectangles that shaft gives, four corners each. */
typedef void (*switch_head_routine)(int *points, int x, int y, int cw, int ch);
typedef void (*switch_shaft_routine)(const wp_box_t *box, int rects[8]);
int switch_arrow_button(void *gc, uint32_t top_left, uint32_t bottom_right, const switch_bevel_record_t *record,
                        switch_head_routine head, switch_shaft_routine shaft);

/* The draw callback of a bevel switch: state and properties into the bevel
   record, then routine. */
typedef int (*switch_bevel_routine)(void *gc, uint32_t top_left, uint32_t bottom_right,
                                    switch_bevel_record_t *record);
int switch_bevel_draw(void *gc, hmi_widget_t *widget, switch_bevel_routine routine);

#ifdef __cplusplus
}
#endif

#endif /* SWITCHFRAME_H */
