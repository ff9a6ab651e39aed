/*
 * circlemeter_runtime.h - the circle meter: a round, half or quarter dial
 * with interval bands, numbered major marks, minor marks and a needle that
 * shows "value" between "minvalue" and "maxvalue". Under "FASTDRAW" the
 * runtime draws the dial once per instance and afterwards restores it from
 * a copy of the screen area, drawing only the needle.
 *
 * Angles are whole degrees counted clockwise from 9 o'clock.
 */
#ifndef CIRCLEMETER_RUNTIME_H
#define CIRCLEMETER_RUNTIME_H

#include "meterdraw.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { CIRCLE_FASTDRAW = 0, CIRCLE_SLOWDRAW = 1 };

/* The parameters, filled from the properties of the same names; the
   routines also use the record as scratch. */
typedef struct circle_meter_params {
    int32_t subscalenum, mainscalenum;
    uint32_t backcolor, scalecolor, textcolor, arccolor, pointcolor, innerbackcolor, normalcolor, abnormalcolor,
        alarmcolor;
    int32_t startAngle, endAngle;
    float normalStart, normalEnd, abnormalStart1, abnormalEnd1, abnormalStart2, abnormalEnd2, alarmStart1,
        alarmStart2, alarmEnd1, alarmEnd2;
    int32_t arcwidth, scaledec;
    float minvalue, maxvalue, value;
    /* Written by the layout. */
    int32_t cx, cy;
    int32_t Ri; /* inner edge of the bands, length of the needle */
    int32_t R;  /* the rim */
    int32_t Rm; /* centre line of the bands */
    uint32_t bandcolor;
    int32_t backcolorstyle, drawstyle;
} circle_meter_params;

/* Draws the widget: layout, dial (or the cached dial of the instance), the
   needle. widget is the runtime instance, null in the designer (no cache).
   Returns 1. */
SYM_EXPORT int gui_circleMeter(void *gc, const _hmi_rect_t *r, circle_meter_params *p, hmi_widget_t *widget);
/* Draws the dial: background, bands, marks and labels. */
SYM_EXPORT int gui_circleMeterdarw(void *gc, const _hmi_rect_t *r, circle_meter_params *p);
/* One band from angle a to angle b between Ri and R in the band colour. */
SYM_EXPORT int gui_fillarc(void *gc, const _hmi_rect_t *r, int a, int b, int arcwidth, circle_meter_params *p);

/* Registers the runtime class "circleMeter"; returns 1. */
SYM_EXPORT int circleMeter_init(void);

#ifdef __cplusplus
}
#endif

#endif
