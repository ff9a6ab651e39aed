/*
 * clock1_runtime.h - runtime block of the analog clock: a round dial with a
 * coloured rim, the numerals 12, 3, 6 and 9, twelve hour marks and three
 * hands. The time comes from "system.Hour", "system.Minute" and
 * "system.Second".
 */
#ifndef CLOCK1_RUNTIME_H
#define CLOCK1_RUNTIME_H

#include "meterdraw.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clock1_info {
    int32_t hour, minute, second;
    uint32_t hourhandcolor;
    uint32_t minutehandcolor;
    uint32_t secondhandcolor;
    int32_t arcwidth;
    uint32_t circlebackcolor;
    uint32_t arccolor;
} clock1_info_t;

/* Draws the clock in the square at the top-left corner of the rectangle.
   Returns 1. */
SYM_EXPORT int gui_clock1(void *gc, const _hmi_rect_t *r, const clock1_info_t *info);
/* Registers the runtime class "clock1"; returns 1. */
int clock1_init(void);

#ifdef __cplusplus
}
#endif

#endif
