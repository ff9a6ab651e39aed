/*
 * lights_runtime.h - runtime blocks of the indicator lamps light1, light2,
 * light3, light4, light6 and light7. A lamp draws what its colour
 * properties hold; a project shows a state by binding one of them.
 */
#ifndef LIGHTS_RUNTIME_H
#define LIGHTS_RUNTIME_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The colour block of a lamp: element k is the colour word of the
   property "fillcolor" followed by k + 1. light1, light2 and light7 have
   2 elements, light4 and light6 3, light3 4. */
#define LIGHT_MAX_COLORS 4

/* The lamps in the rectangle of the two corner words, (y << 16) | x each.
   Each returns 1. */
SYM_EXPORT int gui_light1(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors);
SYM_EXPORT int gui_light2(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors);
SYM_EXPORT int gui_light3(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors);
SYM_EXPORT int gui_light4(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors);
SYM_EXPORT int gui_light6(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors);
SYM_EXPORT int gui_light7(void *gc, uint32_t top_left, uint32_t bottom_right, const uint32_t *colors);

/* Fills points (16 ints, x before y) with the octagon of the rectangle
   left..right by top..bottom whose corners are cut by cut_x horizontally
   and cut_y vertically, clockwise from the left end of the top edge. */
SYM_EXPORT void gui_get_polygon_point(int *points, int left, int top, int bottom, int right, int cut_x, int cut_y);

/* Register the runtime classes "light1" (light_init), "light2", "light3",
   "light4", "light6" and "light7" (draw callback only); each returns 1. */
SYM_EXPORT int light_init(void);
SYM_EXPORT int light2_init(void);
SYM_EXPORT int light3_init(void);
SYM_EXPORT int light4_init(void);
SYM_EXPORT int light6_init(void);
SYM_EXPORT int light7_init(void);

#ifdef __cplusplus
}
#endif

#endif
