/*
 * table_runtime.h - runtime block of the table: a static grid of equal
 * cells with an outer edge, inner lines and optional filled heads. The same
 * grid routine draws the runtime widget and the designer's preview.
 */
#ifndef TABLE_RUNTIME_H
#define TABLE_RUNTIME_H

#include "zqrun.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Draws the grid of rows x columns cells in the rectangle of the two corner
   words ((y << 16) | x each); the grid covers whole cells only. pattern: 0
   no head, 1 row head (the top row filled with rowHeadFill), 2 column head
   (the left column filled with columnHeadFill), 3 both, the corner cell
   split along its diagonal; any other value draws the edge alone. Colours
   are colour words (red in the low byte), styles line styles of the drawing
   primitives (1 solid, 2 dotted, 3 dashed). No rows or no columns draw
   nothing. Returns 1. */
int table_draw_grid(void *gc, uint32_t topLeft, uint32_t bottomRight, int32_t rows, int32_t columns,
                    int32_t pattern, uint32_t edgeColor, uint32_t lineColor, uint32_t rowHeadFill,
                    uint32_t columnHeadFill, int32_t edgeWidth, int32_t tableWidth, int32_t edgeStyle,
                    int32_t tableStyle);

/* Registers the runtime class "table" (draw callback only); returns what
   the runtime core answers, which nothing looks at. */
int table_init(void);

#ifdef __cplusplus
}
#endif

#endif
