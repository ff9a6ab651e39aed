/*
 * conveyor_runtime.h - runtime block of the belt conveyor "transport1":
 * two wheels at the ends of the widget joined by an upper and a lower belt
 * line.
 */
#ifndef CONVEYOR_RUNTIME_H
#define CONVEYOR_RUNTIME_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The colours of a conveyor: colour words (red in the low byte). */
typedef struct transport_colors {
    uint32_t line;    /* "transportcolor": the wheels' outline and the belt lines */
    uint32_t wheel;   /* "backcolor": the wheels' fill (white on the panel) */
} transport_colors;

/* The conveyor in the rectangle. Every size derives from its width; the
   height only limits the wheels and the lower belt. Returns 1. */
SYM_EXPORT int gui_transport1(void *gc, const _hmi_rect_t *rect, const transport_colors *colors);

/* Registers the runtime class "transport1" (draw callback only); returns
   1. The library's module_init calls it; it is not exported. */
int transport1_register(void);

#ifdef __cplusplus
}
#endif

#endif
