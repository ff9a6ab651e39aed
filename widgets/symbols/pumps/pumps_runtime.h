/*
 * pumps_runtime.h - runtime blocks of the pump symbols pump1 to pump4:
 * ten gradient rectangles, ellipses and a triangle on a fixed design grid,
 * each shaded from white to one of the pump's two colours.
 */
#ifndef PUMPS_RUNTIME_H
#define PUMPS_RUNTIME_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The colours of a pump: colour words (red in the low byte). */
typedef struct pump_colors {
    uint32_t open;   /* "opencolor": end colour of the small inner mark */
    uint32_t full;   /* "fullcolor": end colour of every other piece */
} pump_colors;

/* The pumps in the rectangle of the two corner words, (y << 16) | x each:
   pump1 and pump2 on a grid of 300 x 350 (upright pipe at the upper left,
   or right), pump3 and pump4 on 318 x 231 (flatter, pipes to either
   side). Each returns 1. */
SYM_EXPORT int gui_pump1(void *gc, uint32_t top_left, uint32_t bottom_right, const pump_colors *colors);
SYM_EXPORT int gui_pump2(void *gc, uint32_t top_left, uint32_t bottom_right, const pump_colors *colors);
SYM_EXPORT int gui_pump3(void *gc, uint32_t top_left, uint32_t bottom_right, const pump_colors *colors);
SYM_EXPORT int gui_pump4(void *gc, uint32_t top_left, uint32_t bottom_right, const pump_colors *colors);

/* Register the runtime classes "pump1" to "pump4" (draw callback only);
   each returns 1. */
SYM_EXPORT int pump1_init(void);
SYM_EXPORT int pump2_init(void);
SYM_EXPORT int pump3_init(void);
SYM_EXPORT int pump4_init(void);

#ifdef __cplusplus
}
#endif

#endif
