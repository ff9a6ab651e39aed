/*
 * valve1_runtime.h - runtime block of the two-way valve "valve1": a body
 * of two shaded triangles meeting tip to tip and a T-shaped actuator (bar
 * and stem) on the side that "direction" chooses.
 */
#ifndef VALVE1_RUNTIME_H
#define VALVE1_RUNTIME_H

#include "../frame/procsym.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The side of the actuator: the values of "direction". */
enum { VALVE1_TOP, VALVE1_BOTTOM, VALVE1_LEFT, VALVE1_RIGHT };

/* The drawing record: colour words, red in the low byte. */
typedef struct valve1_record {
    uint32_t startcolor; /* "openstartcolor", on the axis of each shape */
    uint32_t endcolor;   /* "openendcolor", at its edges */
    int32_t direction;
} valve1_record_t;

/* Draws the valve in the rectangle of the two corner words, (y << 16) | x
   each; any other direction draws nothing. Returns 1. */
SYM_EXPORT int gui_valve1(void *gc, uint32_t top_left, uint32_t bottom_right, valve1_record_t *record);

/* Registers "valve1" (draw only); returns 1. */
SYM_EXPORT int valve_init(void);

#ifdef __cplusplus
}
#endif

#endif
