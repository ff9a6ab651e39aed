/*
 * scale_runtime.h - the scale: a vertical or horizontal bar filled from its
 * minimum end in proportion to "value", with an optional ruler of numbered
 * major marks and minor marks beside it.
 */
#ifndef SCALE_RUNTIME_H
#define SCALE_RUNTIME_H

#include "meterdraw.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct scale_params {
    int32_t subscalenum, mainscalenum;
    uint32_t backcolor, scalecolor, textcolor, barbackcolor, barforecolor;
    int32_t barwidth;
    float minvalue, maxvalue, value;
    int32_t scalestyle, direction, scalepos, backcolorstyle;
} scale_params;

/* Draws the scale in the rectangle (corners inclusive). Returns 1. */
SYM_EXPORT int gui_scale(void *gc, const _hmi_rect_t *r, const scale_params *p);
/* Registers the runtime class "scale"; returns 1. */
SYM_EXPORT int scale_init(void);

#ifdef __cplusplus
}
#endif

#endif
