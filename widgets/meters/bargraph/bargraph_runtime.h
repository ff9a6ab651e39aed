/*
 * bargraph_runtime.h - the bar graph: up to 16 variables of the real-time
 * database as vertical bars over one value axis with six labels, each bar
 * in its own colour over its description.
 */
#ifndef BARGRAPH_RUNTIME_H
#define BARGRAPH_RUNTIME_H

#include "meterdraw.h"

#ifdef __cplusplus
extern "C" {
#endif

#define BARGRAPH_BARS 16

typedef struct bargraph_data {
    float values[BARGRAPH_BARS];
    const char *texts[BARGRAPH_BARS]; /* null: no description */
    uint32_t colors[BARGRAPH_BARS];
    uint32_t count; /* bars drawn, at most BARGRAPH_BARS count */
    float up, down;
    uint32_t yaxis_color, xaxis_color;
    uint32_t text_color;
} bargraph_data_t;

/* Draws the graph between the two corner words. Returns 1. */
int gui_BarGraph(void *gc, uint32_t top_left, uint32_t bottom_right, const bargraph_data_t *data);
/* Registers the runtime class "BarGraph"; returns 1. */
int BarGraph_init(void);

#ifdef __cplusplus
}
#endif

#endif
