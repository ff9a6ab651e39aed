/*
 * elbow_runtime.h - runtime block of the pipe elbow "cross": two shaded
 * pipe arms meeting at a right angle in one corner of the widget's
 * rectangle, joined along a diagonal mitre.
 */
#ifndef ELBOW_RUNTIME_H
#define ELBOW_RUNTIME_H

#include "../frame/procsym.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The corner that holds the bend: the values of "direction". */
enum { CROSS_TOP_RIGHT = 96, CROSS_BOTTOM_RIGHT = 97, CROSS_TOP_LEFT = 98, CROSS_BOTTOM_LEFT = 99 };

/* "pipewidth" of an instance that has none. */
#define CROSS_DEFAULT_WIDTH 20

/* Draws the elbow in the rectangle of the two corner words, (y << 16) | x
   each, arms `width` pixels thick, shaded from the start colour on each
   arm's axis to the end colour at its walls (colour words, red in the low
   byte). Another direction, or a width of 0, draws nothing.
   Returns 1. */
SYM_EXPORT int gui_cross(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end,
                         int direction, int width);

/* Registers "cross" (draw only); returns 1. Internal to the panel module
   too. */
int cross_init(void);

#ifdef __cplusplus
}
#endif

#endif
