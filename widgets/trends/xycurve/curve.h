/*
 * curve.h - runtime block of the XY trend chart: the widget class "xycurve"
 * of the runtime core, and the chart frame that the designer's preview
 * draws with the same routine.
 *
 * Up to 16 curves of (X, Y) pairs, taken from a real-time data log
 * ("datasource" 0) or from a data-log file ("datasource" 1), drawn over a
 * frame of axis labels and grid lines, with optional point markers and an
 * indicator line that writes the values under it into variables.
 */
#ifndef XYCURVE_CURVE_H
#define XYCURVE_CURVE_H

#include "zqrun.h"

#ifdef __cplusplus
extern "C" {
#endif

#define XYCURVE_MAX_LINES 16
#define XYCURVE_VALUE_SIZE 8 /* room for one value in the buffers */

/* The private record of one instance (index n - 1 for curve n). */
typedef struct xycurve_priv {
    int32_t linenum;    /* curves, 0 to 16, fixed at creation */
    int32_t datasource; /* 0 data log, 1 data-log file */
    rtdb_data_log_t *log;
    rtdb_log_data_t *xdata[XYCURVE_MAX_LINES]; /* the log's columns, or null */
    rtdb_log_data_t *ydata[XYCURVE_MAX_LINES];
    char filename[100];
    int32_t xsize[XYCURVE_MAX_LINES]; /* bytes of one value, at most 8 */
    uint8_t xtype[XYCURVE_MAX_LINES]; /* database type bytes */
    int32_t ysize[XYCURVE_MAX_LINES];
    uint8_t ytype[XYCURVE_MAX_LINES];
    /* Buffers of capacity * 8 bytes: the latest read, and the copy as of
       the last detected change. */
    unsigned char *xvalues[XYCURVE_MAX_LINES];
    unsigned char *yvalues[XYCURVE_MAX_LINES];
    unsigned char *xshown[XYCURVE_MAX_LINES];
    unsigned char *yshown[XYCURVE_MAX_LINES];
    int32_t xcount[XYCURVE_MAX_LINES]; /* values at the last detected change */
    int32_t ycount[XYCURVE_MAX_LINES];
    /* The chart part, refreshed from the properties at every draw. */
    float xmax, xmin, ymax, ymin;
    int32_t maxpoints; /* as of the last draw, 0 before the first */
    uint32_t backcolor, forecolor;
    uint32_t linecolor[XYCURVE_MAX_LINES];
    int32_t dotstyle[XYCURVE_MAX_LINES];
    int32_t hlines, vlines; /* interior grid lines across X and across Y */
    int32_t hspace, vspace; /* left and right, top and bottom margins */
    uint32_t hlinecolor, vlinecolor, textcolor;
    /* The indicator. */
    int32_t click_x;
    int32_t click_pending;
    /* Points each buffer holds: "maxpoints" at creation. No read ever asks
       for more. */
    int32_t capacity;
} xycurve_priv_t;

/* Draws the chart frame in the rectangle of the two corner words (each
   (y << 16) | x): the background, the Y labels in the left margin and the X
   labels in the bottom margin, the plot area and the grid lines. Reads the
   axis ranges, the colours other than the curves', the grid counts and the
   margins of rec. Returns 1. */
int xycurve_draw_frame(void *gc, uint32_t corner1, uint32_t corner2, const xycurve_priv_t *rec);

/* The data log's column of that name: null for a null, empty or blank
   name, and in file mode. */
rtdb_log_data_t *xycurve_find_log_data(const xycurve_priv_t *rec, const char *name);

/* Builds rec->filename from "filepath" and "filename"; 0 when the widget
   has no "filename", else what the runtime core answers. */
int xycurve_fill_filename(xycurve_priv_t *rec, hmi_widget_t *widget);

/* Registers the runtime class "xycurve"; returns 1. */
int xycurve_init(void);

#ifdef __cplusplus
}
#endif

#endif
