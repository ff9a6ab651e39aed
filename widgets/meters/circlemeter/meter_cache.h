/*
 * meter_cache.h - the dial cache of a circle meter instance: a copy of its
 * screen area, taken right after the dial was drawn and copied back in
 * place of drawing it again. It lives in the instance's priv. The panel
 * modules use the panel GUI library's memory contexts (meter_cache_panel.c),
 * the plug-ins Windows memory device contexts (meter_cache_win32.c).
 */
#ifndef METER_CACHE_H
#define METER_CACHE_H

#include "zqrun.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Where a copy was taken: the instance's top-left corner and size. Each
   build's copy record begins with it. */
typedef struct meter_area {
    int x1, y1, w, h;
} meter_area_t;

static inline meter_area_t meter_area_of(const hmi_widget_t *widget)
{
    meter_area_t a;
    a.x1 = widget->rect.x1;
    a.y1 = widget->rect.y1;
    a.w = widget->rect.x2 - widget->rect.x1 + 1;
    a.h = widget->rect.y2 - widget->rect.y1 + 1;
    return a;
}

/* Copies the instance's screen area (its corners, inclusive) from the
   device context in the second word of gc into a new memory context kept
   in priv; 1 done, 0 (priv unchanged) when no context can be had. */
int meter_save_area(hmi_widget_t *widget, void *gc);
/* Copies the kept area back onto the screen; 0 when priv holds none. */
int meter_restore_area(hmi_widget_t *widget, void *gc);
/* 1 when priv holds a copy of the instance's present area; a copy taken
   where the instance was before, or at another size, is released. */
/* Releases the copy and clears priv. */
void meter_release_area(hmi_widget_t *widget);
static inline int meter_cache_valid(hmi_widget_t *widget)
{
    const meter_area_t *taken = (const meter_area_t *)widget->priv;
    if (!taken)
        return 0;
    const meter_area_t now = meter_area_of(widget);
    if (taken->x1 == now.x1 && taken->y1 == now.y1 && taken->w == now.w && taken->h == now.h)
        return 1;
    meter_release_area(widget);
    return 0;
}

#ifdef __cplusplus
}
#endif

#endif
