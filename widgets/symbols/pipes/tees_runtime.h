/*
 * tees_runtime.h - runtime blocks of the pipe tees cross3, cross5 and
 * cross6: a straight main pipe across a square at the top-left corner of
 * the widget and a branch from its middle to one edge, both shaded from
 * the start colour on their centre lines to the end colour at their walls.
 */
#ifndef TEES_RUNTIME_H
#define TEES_RUNTIME_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The tees in the rectangle of the two corner words, (y << 16) | x each;
   colours are colour words (red in the low byte). cross3: horizontal main
   pipe, branch to the top edge; cross5: vertical main pipe, branch to the
   left edge; cross6: vertical main pipe, branch to the right edge. Each
   returns 1. */
SYM_EXPORT int gui_cross3(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end);
SYM_EXPORT int gui_cross5(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end);
SYM_EXPORT int gui_cross6(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end);

/* Register the runtime classes "cross3", "cross5" and "cross6" (draw
   callback only); each returns 1. */
SYM_EXPORT int cross3_init(void);
SYM_EXPORT int cross5_init(void);
SYM_EXPORT int cross6_init(void);

#ifdef __cplusplus
}
#endif

#endif
