/*
 * vessels_runtime.h - runtime blocks of the reactor vessels reactor1 (with
 * legs), reactor2 (with lid and side bars) and reactor4 (open top, conical
 * bottom), drawn at fixed fractions of the widget's rectangle.
 */
#ifndef VESSELS_RUNTIME_H
#define VESSELS_RUNTIME_H

#include "../frame/procsym.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The drawing record of reactor1 and reactor2: colour words, red in the
   low byte, in this order. */
typedef struct reactor1_record {
    uint32_t bodystartcolor;
    uint32_t legstartcolor;
    uint32_t feetstartcolor;
    uint32_t bodyendcolor;
    uint32_t legendcolor;
    uint32_t feetendcolor;
} reactor1_record_t;

typedef struct reactor4_record {
    uint32_t bodystartcolor;
    uint32_t bodyendcolor;
    uint32_t innercirclecolor;
    uint32_t outcirclecolor;
} reactor4_record_t;

/* Draw the vessel in the rectangle of the two corner words, (y << 16) | x
   each; return 1. */
SYM_EXPORT int gui_reactor1(void *gc, uint32_t top_left, uint32_t bottom_right, reactor1_record_t *record);
SYM_EXPORT int gui_reactor2(void *gc, uint32_t top_left, uint32_t bottom_right, reactor1_record_t *record);
SYM_EXPORT int gui_reactor4(void *gc, uint32_t top_left, uint32_t bottom_right, reactor4_record_t *record);

/* Register "reactor1", "reactor2" and "reactor4" (draw only); each
   returns 1. */
SYM_EXPORT int reactor1_init(void);
SYM_EXPORT int reactor2_init(void);
SYM_EXPORT int reactor4_init(void);

#ifndef HMI_PANEL_BUILD
/* The shaded heads of the plug-ins' vessels (the panel draws plain ones):
   one-pixel columns in pairs outward from the rectangle's vertical centre
   line, from the centre colour to the edge colour; the outer fifth of
   each half is cut diagonally, at the top (cut_top) or the bottom
   (cut_bottom). Colours are words; each returns 1. */
int gui_shade_cut_top(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t centre, uint32_t edge);
int gui_shade_cut_bottom(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t centre, uint32_t edge);
#endif

#ifdef __cplusplus
}
#endif

#endif
