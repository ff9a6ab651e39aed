/*
 * arrowline_runtime.h - runtime block of the arrow line: a straight line
 * with an arrow head at its start, its end or both. The same routine draws
 * the runtime widget and the designer's preview.
 */
#ifndef ARROWLINE_RUNTIME_H
#define ARROWLINE_RUNTIME_H

#include "zqrun.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Draws the arrow line in the rectangle of the two corner words.
   color: colour word (red in the low byte); width: line width in pixels;
   length: barb length; angle: angle in degrees between each barb and the
   shaft; direction: 0 top-left to bottom-right, 1 bottom-left to top-right,
   2 horizontal through the middle, 3 vertical through the middle (any
   other: nothing is drawn); style: line-style code of the drawing
   primitives (1 solid, 2 dotted, 3 dashed); arrow: 0 head at the start, 1 at
   the end, 2 at both (any other: the shaft alone). Returns 1. */
int gui_arrowline(void *gc, uint32_t corner1, uint32_t corner2, uint32_t color, int width, int length, float angle,
                  int direction, int style, int arrow);

/* Registers the runtime class "arrowline" (draw callback only); returns 1. */
int arrowline_init(void);

#ifdef __cplusplus
}
#endif

#endif
