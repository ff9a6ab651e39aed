/*
 * circlecurve.h - the circle curve of the panel: a 24-hour dial on which
 * the history of two values of one day is drawn as two polylines, the
 * distance from the centre growing with the value. Runtime widget class
 * "CircleCurve" of the panel module pm_circlecurve.
 */
#ifndef CIRCLECURVE_H
#define CIRCLECURVE_H

#include "zqrun.h"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#  define CIRCLECURVE_API __attribute__((visibility("default")))
#else
#  define CIRCLECURVE_API
#endif

/* What the draw callback reads from the widget; a property the widget
   lacks leaves its field 0 (a null text). Colours are colour words, red in
   the low byte. */
typedef struct circle_curve_params {
    uint32_t backcolor;  /* the chart's background */
    uint32_t curvecolor; /* circles, dashes and spokes of the dial */
    uint32_t textcolor;  /* hour labels */
    int32_t count;       /* scale divisions between inner and outer circle */
    float max1, min1;    /* scale of value 1 (curve 1, labels to the right) */
    float max2, min2;    /* scale of value 2 (curve 2, labels downward) */
    float max3, min3;    /* labels of value 1 to the left */
    float max4, min4;    /* labels of value 2 upward */
    uint32_t datacolor1, datacolor2;
    int32_t point_num;   /* history points asked for and drawn per curve */
    int32_t year, month, day;
    const char *dataname1, *dataname2;
    const char *logname;
} circle_curve_params;

CIRCLECURVE_API int module_init(void);
CIRCLECURVE_API void module_exit(void);

/* Registers the class "CircleCurve"; returns what the runtime answers. */
CIRCLECURVE_API int CircleCurve_init(void);

/* Draws the whole chart: the dial (from the widget's cached copy when it
   has one), then the day's two curves. Returns 1, or 0 when a buffer
   cannot be had or the history has nothing. */
CIRCLECURVE_API int gui_CircleCurve(void *gc, hmi_widget_t *widget, const circle_curve_params *params);

/* Draws the dial in the rectangle of the two corner words ((y << 16) | x
   each): background, circles, dashed rings, the 24 hour spokes with their
   labels and the value labels. Returns 1. */
CIRCLECURVE_API int gui_CircleCurve_draw_background(void *gc, uint32_t topLeft, uint32_t bottomRight,
                                                    const circle_curve_params *params);

#ifdef __cplusplus
}
#endif

#endif
