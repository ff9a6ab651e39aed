/*
 * guides_runtime.h - runtime block of the guide structure "guides": a
 * shaded rail crossed by a row of posts with rollers on their tops, over a
 * truss of two beam lines joined by zig-zag diagonals, one per post.
 */
#ifndef GUIDES_RUNTIME_H
#define GUIDES_RUNTIME_H

#include "../frame/procsym.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The drawing record, not in the order the properties are declared. */
typedef struct guides_record {
    int32_t count;        /* posts, rollers and zig-zags (low 16 bits, signed) */
    uint32_t guidescolor; /* beam lines and diagonals */
    uint32_t upcolor;     /* rollers and posts */
    int32_t line_width;   /* beam lines, roller radius, half a post (low 16 bits) */
    uint32_t s_color;     /* centre of the rail's shading */
    uint32_t e_color;     /* rail edges, post sides, roller tops */
} guides_record_t;

/* Draws the guides across the rectangle of the two corner words,
   (y << 16) | x each; returns 1. */
SYM_EXPORT int gui_guides(void *gc, uint32_t top_left, uint32_t bottom_right, guides_record_t *record);

/* Registers "guides" (draw only); returns 1. */
SYM_EXPORT int guides_init(void);

#ifdef __cplusplus
}
#endif

#endif
