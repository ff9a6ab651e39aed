/*
 * lineflowpipe_runtime.h - runtime blocks of the line flow pipes: a
 * straight shaded pipe with a row of blocks inside it that travel along
 * the pipe while the flow is on. lineflowpipe1 is horizontal, its blocks
 * move along x; lineflowpipe2 is vertical, its blocks move along y.
 */
#ifndef LINEFLOWPIPE_RUNTIME_H
#define LINEFLOWPIPE_RUNTIME_H

#include "../frame/procsym.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The drawing record of both pipes. */
typedef struct lineflowpipe_record {
    uint32_t startcolor;    /* the pipe's centre line */
    uint32_t endcolor;      /* the pipe's walls */
    uint32_t objectcolor;   /* the blocks */
    int32_t flowdirection;  /* 0 left (top), 1 right (bottom) */
    int32_t offset;         /* phase of the block pattern */
    int32_t pipewidth;      /* length of a block and of a gap */
    int32_t speed;          /* the step just added, at run time */
    int32_t flowstate;      /* 0 fixed, 1 flowing */
} lineflowpipe_record_t;

/* Draw the pipe in the rectangle of the two corner words, (y << 16) | x
   each; return 1. */
SYM_EXPORT int gui_lineflowpipe1(void *gc, uint32_t top_left, uint32_t bottom_right, lineflowpipe_record_t *record);
SYM_EXPORT int gui_lineflowpipe2(void *gc, uint32_t top_left, uint32_t bottom_right, lineflowpipe_record_t *record);

/* The step one runtime draw adds to the counter for a speed and a block
   length. */
int32_t lineflowpipe_step(int32_t speed, int32_t pipewidth);

/* Register "lineflowpipe1" and "lineflowpipe2" (draw and changed); each
   returns 1. Internal to the panel module too. */
int lineflowpipe1_init(void);
int lineflowpipe2_init(void);

#ifdef __cplusplus
}
#endif

#endif
