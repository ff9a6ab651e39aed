/*
 * clock2_runtime.h - runtime block of the digital clock: HH:MM:SS in six
 * seven-segment digits with colon dots, inside the tube-shaded frame of the
 * pipe elbows. The time comes from "system.Hour", "system.Minute" and
 * "system.Second".
 */
#ifndef CLOCK2_RUNTIME_H
#define CLOCK2_RUNTIME_H

#include "digitled_runtime.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clock2_info {
    int32_t hour, minute, second;
    uint32_t backcolor;
    uint32_t digitcolor;     /* lit segments and the colon dots */
    uint32_t digitbackcolor; /* unlit segments */
    digit_seg_t seg;         /* set per digit; its width is "digitledwidth" */
    int32_t edgewidth;
    int32_t framewidth;
    uint32_t framestartcolor;
    uint32_t frameendcolor;
} clock2_info_t;

/* Draws the clock; the record's time, segment width, frame width and
   segment colours are used as scratch. Returns 1. */
SYM_EXPORT int gui_clock2(void *gc, const _hmi_rect_t *r, clock2_info_t *info);
/* One tube-shaded pipe elbow, direction 0x60 to 0x63 (any other draws
   nothing). Returns 1. */
SYM_EXPORT int gui_cross(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end,
                         int direction, int width);
#ifdef HMI_PANEL_BUILD
/* The panel module's digit unit, on the block of a clock's record. */
SYM_EXPORT void gui_digitledunit(void *gc, uint32_t top_left, uint32_t bottom_right, const clock2_info_t *info);
#endif
/* Registers the runtime class "clock2"; returns 1. */
SYM_EXPORT int clock2_init(void);

#ifdef __cplusplus
}
#endif

#endif
