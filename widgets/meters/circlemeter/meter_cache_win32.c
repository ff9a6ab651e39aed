/* The dial cache of the plug-ins: Windows memory device contexts. */
#include "meter_cache.h"

#include "win32ui.h"

#include <stdlib.h>

typedef struct meter_cache {
    /* Has to stay first: meter_cache_valid reads priv as a meter_area_t. */
    meter_area_t area;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
} meter_cache_t;

static HDC screen(void *gc)
{
    return gc ? (HDC)((void **)gc)[1] : NULL;
}

int meter_save_area(hmi_widget_t *widget, void *gc)
{
    const meter_area_t a = meter_area_of(widget);
    const HDC memory = CreateCompatibleDC(screen(gc));
    /* Made from the screen context, because a fresh memory context holds a monochrome bitmap and
       would yield another. */
    const HBITMAP bitmap = CreateCompatibleBitmap(screen(gc), a.w, a.h);
    meter_cache_t *cache = memory && bitmap ? malloc(sizeof *cache) : NULL;
    if (!cache) {
        if (bitmap)
            DeleteObject(bitmap);
        if (memory)
            DeleteDC(memory);
        return 0;
    }
    /* The older copy goes only once the new one has its resources, so a failure above leaves priv
       unchanged. */
    meter_release_area(widget);
    cache->area = a;
    cache->dc = memory;
    cache->bitmap = bitmap;
    cache->old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, a.w, a.h, screen(gc), a.x1, a.y1, SRCCOPY);
    widget->priv = cache;
    return 1;
}

int meter_restore_area(hmi_widget_t *widget, void *gc)
{
    const meter_cache_t *cache = widget->priv;
    if (!cache)
        return 0;
    /* The present area matches the copy only after meter_cache_valid has returned 1. */
    const meter_area_t a = meter_area_of(widget);
    BitBlt(screen(gc), a.x1, a.y1, a.w, a.h, cache->dc, 0, 0, SRCCOPY);
    return 1;
}

void meter_release_area(hmi_widget_t *widget)
{
    meter_cache_t *cache = widget ? widget->priv : NULL;
    if (!cache)
        return;
    /* GDI does not delete a bitmap that is still selected into a context, so the original goes
       back first. */
    if (cache->old)
        SelectObject(cache->dc, cache->old);
    DeleteObject(cache->bitmap);
    DeleteDC(cache->dc);
    free(cache);
    widget->priv = NULL;
}
