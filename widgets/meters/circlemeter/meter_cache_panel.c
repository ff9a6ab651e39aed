/* The dial cache on the panel: memory contexts of the panel GUI library. */
#include "meter_cache.h"

#include "minigui_gui.h"

#include <stdlib.h>

/* Exported by pm_meters; a module that carries its own copy of the cache
   (pm_circlecurve) defines METER_CACHE_API empty and keeps it hidden. */
#ifndef METER_CACHE_API
#define METER_CACHE_API __attribute__((visibility("default")))
#endif

typedef struct meter_cache {
    meter_area_t area;
    HDC dc;
} meter_cache_t;

static HDC screen(void *gc)
{
    return gc ? (HDC)((void **)gc)[1] : 0;
}

METER_CACHE_API int meter_save_area(hmi_widget_t *widget, void *gc)
{
    const meter_area_t a = meter_area_of(widget);
    const HDC memory = CreateCompatibleDCEx(screen(gc), a.w, a.h);
    if (!memory)
        return 0;
    meter_cache_t *cache = malloc(sizeof *cache);
    if (!cache) {
        DeleteMemDC(memory);
        return 0;
    }
    meter_release_area(widget);
    BitBlt(screen(gc), a.x1, a.y1, a.w, a.h, memory, 0, 0, 0);
    cache->area = a;
    cache->dc = memory;
    widget->priv = cache;
    return 1;
}

METER_CACHE_API int meter_restore_area(hmi_widget_t *widget, void *gc)
{
    const meter_cache_t *cache = widget->priv;
    if (!cache)
        return 0;
    const meter_area_t a = meter_area_of(widget);
    BitBlt(cache->dc, 0, 0, a.w, a.h, screen(gc), a.x1, a.y1, 0);
    return 1;
}

void meter_release_area(hmi_widget_t *widget)
{
    meter_cache_t *cache = widget ? widget->priv : NULL;
    if (!cache)
        return;
    DeleteMemDC(cache->dc);
    free(cache);
    widget->priv = NULL;
}
