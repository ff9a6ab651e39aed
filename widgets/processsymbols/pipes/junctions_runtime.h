/*
 * junctions_runtime.h - runtime blocks of the pipe junctions cross2 (a
 * four-way crossing) and cross4 (a tee): in the largest square at the
 * top-left corner of the widget's rectangle, a horizontal through pipe and
 * branches from the square's centre, up and down (cross2) or down
 * (cross4), shaded from the start colour on their axes to the end colour
 * at their walls. The tee cross6 is one of the tees of the symbol family.
 */
#ifndef JUNCTIONS_RUNTIME_H
#define JUNCTIONS_RUNTIME_H

#include "../frame/procsym.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Colours are colour words, red in the low byte; each returns 1. */
SYM_EXPORT int gui_cross2(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end);
SYM_EXPORT int gui_cross4(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end);

/* Register "cross2" and "cross4" (draw only); each returns 1. */
SYM_EXPORT int cross2_init(void);
SYM_EXPORT int cross4_init(void);

#ifdef __cplusplus
}
#endif

#endif
