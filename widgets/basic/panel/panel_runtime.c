/* Runtime block of the panel. */
#include "panel_runtime.h"

#include "guibridge.h"
#include "wpdraw.h"
#include "wpruntime.h"

static void swap_words(uint32_t *a, uint32_t *b)
{
    const uint32_t t = *a;
    *a = *b;
    *b = t;
}

/* A filled rectangle with light top and left edges and shadowed right and
   bottom edges. */
static void bevel(void *gc, int x1, int y1, int x2, int y2, uint32_t light, uint32_t shadow, uint32_t fill)
{
    const _hmi_color_t l = hmi_color_from_word(light);
    const _hmi_color_t s = hmi_color_from_word(shadow);
    const _hmi_color_t f = hmi_color_from_word(fill);
    /* The fill comes first or it would cover the edges. The shadow lines come last, so they are
       drawn over the light ones at the two corners they share. */
    hmi_gui_rectangle(gc, x1, y1, x2, y2, &f, &f);
    hmi_gui_line(gc, x1, y1, x2, y1, 1, 1, &l);
    hmi_gui_line(gc, x1, y1, x1, y2, 1, 1, &l);
    hmi_gui_line(gc, x2, y1, x2, y2, 1, 1, &s);
    hmi_gui_line(gc, x2, y2, x1, y2, 1, 1, &s);
}

int gui_panel(void *gc, uint32_t corner1, uint32_t corner2, gui_panel_param_t *p)
{
    if (!p)
        return 1;
    /* The swap changes the caller's record. Passing the same embedded record twice would swap the
       colours back, so each draw needs a freshly filled one. */
    if (p->outer_direction == PANEL_EMBEDDED)
        swap_words(&p->outer_light, &p->outer_shadow);
    if (p->inner_direction == PANEL_EMBEDDED)
        swap_words(&p->inner_light, &p->inner_shadow);

    const _hmi_rect_t r = hmi_rect_from_corners(corner1, corner2);
    bevel(gc, r.x1, r.y1, r.x2, r.y2, p->outer_light, p->outer_shadow, p->outer_fill);
    if (p->inner_direction == PANEL_TRANSPARENT)
        return 1;
    /* The space is a screen's 32-bit value: the inner box is computed
       wider and held within the coordinates. */
    const long long s = (int32_t)p->space;
    /* Corners (0, 0) and (199, 99) with a space of 10 give an inner box from (10, 10) to (189,
       89). A negative space makes the box larger than the outer one. */
    bevel(gc, wp_clamp16(r.x1 + s), wp_clamp16(r.y1 + s), wp_clamp16(r.x2 - s), wp_clamp16(r.y2 - s), p->inner_light,
          p->inner_shadow, p->inner_fill);
    return 1;
}

/* The record is built from the stored properties on every draw, so a swap made by gui_panel does
   not reach the widget. */
static int panel_draw(void *gc, hmi_widget_t *widget)
{
    gui_panel_param_t param;
    param.outer_light = wp_prop_ulong(widget, "outerlightcolor");
    param.outer_shadow = wp_prop_ulong(widget, "outershadowcolor");
    param.outer_fill = wp_prop_ulong(widget, "outerfillcolr");
    param.outer_direction = wp_prop_ulong(widget, "outerdirection");
    param.inner_light = wp_prop_ulong(widget, "innerlightcolor");
    param.inner_shadow = wp_prop_ulong(widget, "innershadowcolor");
    param.inner_fill = wp_prop_ulong(widget, "innerfillcolr");
    param.inner_direction = wp_prop_ulong(widget, "innerdirection");
    param.space = wp_prop_ulong(widget, "space");
    return gui_panel(gc, widget->corner[0], widget->corner[1], &param);
}

/* Static storage keeps the table alive after panel_init has handed out its address. */
static const widget_class_ops panel_ops = {NULL, panel_draw, NULL, NULL, NULL};

int panel_init(void)
{
    hmi_register_widget_class("panel", &panel_ops);
    return 1;
}
