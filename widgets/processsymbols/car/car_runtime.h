/*
 * car_runtime.h - runtime block of the feeder car "usrcar1": a triangular
 * frame on two wheels, an inclined belt over two pulleys, a cabinet and a
 * beacon lamp. The wheels' blades turn 30 degrees per runtime draw while
 * "direction" is 1 (clockwise) or 2 (counterclockwise).
 */
#ifndef CAR_RUNTIME_H
#define CAR_RUNTIME_H

#include "../frame/procsym.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct usrcar1_record {
    int32_t phase;            /* blade position 0, 1 or 2 (low 16 bits); any other: no blades */
    uint32_t fancolor;        /* wheel hubs and blades */
    uint32_t backcolor;       /* wheel discs */
    int32_t line_width;       /* 3; not drawn with */
    uint32_t lampbase;        /* fill of the lamp base, white */
    uint32_t e_color;         /* outlines of the wheel rims and discs */
    uint32_t lightcolor;      /* lamp dome */
    uint32_t beltscolor;      /* belts, pulley rims and hubs, wheel rims, the cross on the lamp base */
    uint32_t bearingcolor;    /* cabinet, pulley discs */
    uint32_t sendhoppercolor; /* frame, cabinet panels */
    uint32_t dark;            /* outline of the lamp base and the lamp's slit, black */
} usrcar1_record_t;

/* The fields that belong to no property of the car. */
#define USRCAR1_LINE_WIDTH 3
#define USRCAR1_LAMP_BASE 0x00FFFFFFu
#define USRCAR1_DARK 0x00000000u

/* Draws the car in the rectangle of the two corner words, (y << 16) | x
   each; returns 1. */
SYM_EXPORT int gui_usrcar1(void *gc, uint32_t top_left, uint32_t bottom_right, usrcar1_record_t *record);

/* Registers "usrcar1" (draw and changed); returns 1. */
SYM_EXPORT int hmicar_init(void);

#ifdef __cplusplus
}
#endif

#endif
