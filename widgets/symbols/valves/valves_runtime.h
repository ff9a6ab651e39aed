/*
 * valves_runtime.h - runtime blocks of the valve symbols valve2
 * (horizontal two-way valve), valve3 (the same with a stem, a top plate and
 * a side arm) and valve4 (vertical two-way valve), drawn from gradient
 * triangles and rectangles between two colours.
 */
#ifndef VALVES_RUNTIME_H
#define VALVES_RUNTIME_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The colours of a valve: colour words (red in the low byte). */
typedef struct valve_colors {
    uint32_t start;   /* "openstartcolor": start colour of every gradient */
    uint32_t end;     /* "openendcolor": end colour of every gradient */
} valve_colors;

/* The valves in the rectangle of the two corner words, (y << 16) | x
   each. Each returns 1. */
SYM_EXPORT int gui_valve2(void *gc, uint32_t top_left, uint32_t bottom_right, const valve_colors *colors);
SYM_EXPORT int gui_valve3(void *gc, uint32_t top_left, uint32_t bottom_right, const valve_colors *colors);
SYM_EXPORT int gui_valve4(void *gc, uint32_t top_left, uint32_t bottom_right, const valve_colors *colors);

/* Register the runtime classes "valve2", "valve3" and "valve4" (draw
   callback only); each returns 1. */
SYM_EXPORT int valve2_init(void);
SYM_EXPORT int valve3_init(void);
SYM_EXPORT int valve4_init(void);

#ifdef __cplusplus
}
#endif

#endif
