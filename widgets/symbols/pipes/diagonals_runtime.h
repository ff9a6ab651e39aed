/*
 * diagonals_runtime.h - runtime blocks of the diagonal pipes cross7 and
 * cross8: a straight pipe running slantwise from the top edge to the
 * bottom edge of the widget, shaded from the start colour on its centre
 * line to the end colour at its walls.
 */
#ifndef DIAGONALS_RUNTIME_H
#define DIAGONALS_RUNTIME_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The pipe in the rectangle of the two corner words, (y << 16) | x each;
   colours are colour words (red in the low byte); width: the pipe's width
   along the x axis in pixels (negative counts as 0, more than the
   rectangle's width as that width). cross7 falls from the upper left to
   the lower right, cross8 rises from the lower left to the upper right.
   Each returns 1. */
SYM_EXPORT int gui_cross7(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end,
                          int width);
SYM_EXPORT int gui_cross8(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end,
                          int width);

/* Register the runtime classes "cross7" and "cross8" (draw callback only);
   each returns 1. */
SYM_EXPORT int cross7_init(void);
SYM_EXPORT int cross8_init(void);

#ifdef __cplusplus
}
#endif

#endif
