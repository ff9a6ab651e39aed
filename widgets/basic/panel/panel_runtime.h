/*
 * panel_runtime.h - runtime block of the panel: a filled rectangle with a
 * one-pixel bevelled frame and, inset by a space, an optional second one.
 * The same routine draws the runtime widget and the designer's preview.
 */
#ifndef PANEL_RUNTIME_H
#define PANEL_RUNTIME_H

#include "zqrun.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Directions of the two panels. */
enum { PANEL_RAISED = 0, PANEL_EMBEDDED = 1, PANEL_TRANSPARENT = 2 };

/* What gui_panel draws; colours are colour words (red in the low byte). */
typedef struct gui_panel_param {
    uint32_t outer_light;
    uint32_t outer_shadow;
    uint32_t outer_fill;
    uint32_t outer_direction;   /* raised or embedded */
    uint32_t inner_light;
    uint32_t inner_shadow;
    uint32_t inner_fill;
    uint32_t inner_direction;   /* raised, embedded or transparent: no inner panel */
    uint32_t space;             /* inset of the inner panel in pixels */
} gui_panel_param_t;

/* Draws the panel in the rectangle of the two corner words. An embedded
   panel has its light and shadow colours swapped in the record, so that its
   top and left edges are shadowed. Returns 1. */
int gui_panel(void *gc, uint32_t corner1, uint32_t corner2, gui_panel_param_t *param);

/* Registers the runtime class "panel" (draw callback only); returns 1. */
int panel_init(void);

#ifdef __cplusplus
}
#endif

#endif
