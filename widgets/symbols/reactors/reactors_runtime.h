/*
 * reactors_runtime.h - runtime blocks of the reactor symbols reactor3 and
 * reactor5: vessels drawn from shaded pieces between two colours.
 */
#ifndef REACTORS_RUNTIME_H
#define REACTORS_RUNTIME_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The colours of a reactor: colour words (red in the low byte). reactor3
   uses the first two, reactor5 all three. */
typedef struct reactor_colors {
    uint32_t body_start;   /* "bodystartcolor": centre lines of the shaded pieces */
    uint32_t body_end;     /* "bodyendcolor": their edges */
    uint32_t polygon;      /* "polygoncolor": the flat side pieces of reactor5 */
} reactor_colors;

/* reactor3: a triangular top, a main block, a bottom block and, at the
   lower left, a stub with an end piece. */
SYM_EXPORT int gui_reactor3(void *gc, uint32_t top_left, uint32_t bottom_right, const reactor_colors *colors);
/* reactor5: a main block between two flat side pieces outlined in black,
   with a neck and a wider cap at the upper left. */
SYM_EXPORT int gui_reactor5(void *gc, uint32_t top_left, uint32_t bottom_right, const reactor_colors *colors);

/* Register the runtime classes "reactor3" and "reactor5" (draw callback
   only); each returns 1. */
SYM_EXPORT int reactor3_init(void);
SYM_EXPORT int reactor5_init(void);

#ifdef __cplusplus
}
#endif

#endif
