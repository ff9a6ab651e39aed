/*
 * hoist_runtime.h - runtime block of the hoist "hoisting": a drum with a
 * frame, a hub and four fan blades that turn by 30 degrees at every redraw
 * while its "direction" is 1 (clockwise) or 2 (anticlockwise).
 */
#ifndef HOIST_RUNTIME_H
#define HOIST_RUNTIME_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What gui_hoisting draws: the blade phase (0, 1 or 2; any other value
   draws no blades, only its low 16 bits count) and the colour words of the
   hub and blades, of the drum's fill and of its frame. */
typedef struct hoisting_block {
    uint32_t phase;
    uint32_t fan_color;
    uint32_t back_color;
    uint32_t frame_color;
} hoisting_block_t;

/* The hoist in the rectangle of the two corner words, (y << 16) | x each.
   Returns 1. */
SYM_EXPORT int gui_hoisting(void *gc, uint32_t top_left, uint32_t bottom_right, const hoisting_block_t *block);

/* Registers the runtime class "hoisting" (draw and changed callbacks; the
   phase lives in the instance's priv word); returns 1. */
SYM_EXPORT int hoisting_init(void);

#ifdef __cplusplus
}
#endif

#endif
