/* Runtime blocks of the line flow pipes. */
#include "lineflowpipe_runtime.h"

#include <string.h>

int32_t lineflowpipe_step(int32_t speed, int32_t pipewidth)
{
    const long long v = speed < 0 ? 0 : speed;
    const long long f = v < pipewidth ? v : (long long)pipewidth - 5;
    return psym_wrap32(((long long)pipewidth * f) / 20);
}

/* What differs between the horizontal and the vertical pipe. */
typedef struct flow_axis {
    int vertical;
    unsigned int body_kind;  /* gradient of the body */
    int reduce_above_two;    /* the phase is reduced above 2P (else above P) */
    int negate_direction;    /* the flow direction that runs against the axis */
} flow_axis_t;

static const flow_axis_t g_horizontal = {0, 33, 1, 0};
static const flow_axis_t g_vertical = {1, 32, 0, 1};

/* A block from a to b along the axis, across the band from c1 to c2. */
static void flow_block(void *gc, const flow_axis_t *axis, int a, int b, int c1, int c2, const _hmi_color_t *color)
{
    if (axis->vertical)
        wp_rectangle(gc, c1, a, c2, b, color, color);
    else
        wp_rectangle(gc, a, c1, b, c2, color, color);
}

static int flow_pipe(void *gc, uint32_t top_left, uint32_t bottom_right, const lineflowpipe_record_t *record,
                     const flow_axis_t *axis)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const _hmi_color_t start = hmi_color_from_word(record->startcolor);
    const _hmi_color_t end = hmi_color_from_word(record->endcolor);
    const _hmi_color_t object = hmi_color_from_word(record->objectcolor);

    /* a: along the flow, c: across it. */
    const int a1 = axis->vertical ? b.y1 : b.x1, a2 = axis->vertical ? b.y2 : b.x2;
    const int c1 = axis->vertical ? b.x1 : b.y1, c2 = axis->vertical ? b.x2 : b.y2;
    const int length = a2 - a1, thickness = c2 - c1;
    const int half = thickness / 2;
    const int q = (thickness - half) / 2;
    const int band1 = wp16(c1 + q), band2 = wp16(c2 - q);
    const long long P = record->pipewidth < 10 ? 10 : record->pipewidth;

    wp_gradrectangle(gc, b.x1, b.y1, wp16(b.x2 + 1), wp16(b.y2 + 1), &start, &end, axis->body_kind);

    /* The phase: the counter reduced to one period 2P of the pattern. A
       counter that has wrapped past the largest 32-bit number counts by
       its non-negative remainder as well. */
    long long d = record->offset;
    if (d > (axis->reduce_above_two ? 2 * P : P) || d < 0)
        d %= 2 * P;
    if (d < 0)
        d += 2 * P;
    if (record->flowdirection == (axis->negate_direction ? 1 : 0))
        d = -d;
    /* Any flow state but "flowing" keeps the blocks at home. */
    const long long s = record->flowstate == 1 ? d : 0;

    const long long n = length / P;
    if (n < 1)
        return 1; /* a pipe shorter than one block shows its body only */
    int o = a1;
    for (long long k = 0; k < n; k += 2) {
        const int u = wp16(a1 + s + k * P);
        o = wp16(u + P);
        if (o > a1 && u >= a1) {
            if (o > a2) {
                if (u < a2)
                    flow_block(gc, axis, u, a2, band1, band2, &object);
            } else if (u < a2) {
                flow_block(gc, axis, u, o, band1, band2, &object);
            }
        }
        /* The visible part of the block that enters at the start. */
        if ((long long)u - a1 > P && (long long)u - a1 <= 2 * P)
            flow_block(gc, axis, a1, wp16(u - P), band1, band2, &object);
    }
    /* The block after the last pass, whole or cut at the end. */
    if (a2 > o + P) {
        if (a2 >= o + 2 * P)
            flow_block(gc, axis, wp16(o + P), wp16(o + 2 * P), band1, band2, &object);
        if (a2 <= o + 2 * P)
            flow_block(gc, axis, wp16(o + P), a2, band1, band2, &object);
    }
    return 1;
}

int gui_lineflowpipe1(void *gc, uint32_t top_left, uint32_t bottom_right, lineflowpipe_record_t *record)
{
    return flow_pipe(gc, top_left, bottom_right, record, &g_horizontal);
}

int gui_lineflowpipe2(void *gc, uint32_t top_left, uint32_t bottom_right, lineflowpipe_record_t *record)
{
    return flow_pipe(gc, top_left, bottom_right, record, &g_vertical);
}

/* The record of an instance: its properties (a missing one leaves its
   word 0), the counter advanced by one step, the step in the speed
   field. */
static void flow_record(hmi_widget_t *widget, lineflowpipe_record_t *record)
{
    memset(record, 0, sizeof *record);
    record->startcolor = wp_prop_word(widget, "startcolor", WP_ULONG, 0);
    record->endcolor = wp_prop_word(widget, "endcolor", WP_ULONG, 0);
    record->objectcolor = wp_prop_word(widget, "objectcolor", WP_ULONG, 0);
    record->pipewidth = (int32_t)wp_prop_word(widget, "pipewidth", WP_ULONG, 0);
    record->flowdirection = (int32_t)wp_prop_word(widget, "flowdirection", WP_ULONG, 0);
    const int32_t speed = (int32_t)wp_prop_word(widget, "speed", WP_ULONG, 0);
    record->flowstate = (int32_t)wp_prop_word(widget, "flowstate", WP_ULONG, 0);
    const int32_t step = lineflowpipe_step(speed, record->pipewidth);
    const int32_t counter = psym_wrap32((long long)psym_counter(widget) + step);
    psym_set_counter(widget, counter);
    record->offset = counter;
    record->speed = step;
}

static int lineflowpipe1_draw(void *gc, hmi_widget_t *widget)
{
    lineflowpipe_record_t record;
    flow_record(widget, &record);
    return gui_lineflowpipe1(gc, widget->corner[0], widget->corner[1], &record);
}

static int lineflowpipe2_draw(void *gc, hmi_widget_t *widget)
{
    lineflowpipe_record_t record;
    flow_record(widget, &record);
    return gui_lineflowpipe2(gc, widget->corner[0], widget->corner[1], &record);
}

/* Redraw on every pass while the blocks flow; a pipe without a flow state
   stands still. */
static int lineflowpipe_changed(hmi_widget_t *widget)
{
    return wp_prop_word(widget, "flowstate", WP_ULONG, 0) != 0;
}

SYM_CLASS(lineflowpipe1_init, "lineflowpipe1", lineflowpipe1_draw, lineflowpipe_changed)
SYM_CLASS(lineflowpipe2_init, "lineflowpipe2", lineflowpipe2_draw, lineflowpipe_changed)
