/*
 * digitled_runtime.h - the seven-segment digit and the digit LED: one
 * number on a row of seven-segment digits (sign, integral digits, decimal
 * point, decimal digits) inside a tube-shaded frame. The digit unit, its
 * segment point routines and the frame elbows serve the digital clock too.
 */
#ifndef DIGITLED_RUNTIME_H
#define DIGITLED_RUNTIME_H

#include "meterdraw.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Segment order of a block: F, A, B, C, D, E, G. */
enum { SEG_F, SEG_A, SEG_B, SEG_C, SEG_D, SEG_E, SEG_G, SEG_COUNT };

/* What the digit unit draws: the colour word of each segment, then the
   segment width. */
typedef struct digit_seg {
    uint32_t color[SEG_COUNT];
    int32_t width;
} digit_seg_t;

typedef struct digitled_info {
    uint32_t digitcolor;     /* lit segments and the decimal point */
    uint32_t digitbackcolor; /* unlit segments */
    uint32_t backcolor;
    digit_seg_t seg;         /* set per digit; its width is "digitledwidth" */
    float value;
    int32_t intdigitcount;
    int32_t decimaldigits;
    int32_t edgewidth;
    int32_t framewidth;
    uint32_t framestartcolor;
    uint32_t frameendcolor;
} digitled_info_t;

/* Digits of a segment block beside 0 to 9. */
enum { DIGIT_MINUS = -1, DIGIT_BLANK = -2 };

/* Sets the segment colours of a digit 0 to 9, of the minus sign or of a
   blank sign position. */
void digit_set_segments(digit_seg_t *seg, int digit, uint32_t lit, uint32_t unlit);

/* Draws one digit in the box (x1, y1)-(x2, y2) from the block. */
void digit_unit(void *gc, int x1, int y1, int x2, int y2, const digit_seg_t *seg);

/* The corner points of one segment of the digit box for segment width w:
   four x, y pairs (routines 1 to 6: F, A, B, C, D, E), six for G. */
SYM_EXPORT void gui_get_polygon_point1(int *points, int x1, int y1, int x2, int y2, int w);
SYM_EXPORT void gui_get_polygon_point2(int *points, int x1, int y1, int x2, int y2, int w);
SYM_EXPORT void gui_get_polygon_point3(int *points, int x1, int y1, int x2, int y2, int w);
SYM_EXPORT void gui_get_polygon_point4(int *points, int x1, int y1, int x2, int y2, int w);
SYM_EXPORT void gui_get_polygon_point5(int *points, int x1, int y1, int x2, int y2, int w);
SYM_EXPORT void gui_get_polygon_point6(int *points, int x1, int y1, int x2, int y2, int w);
SYM_EXPORT void gui_get_polygon_point7(int *points, int x1, int y1, int x2, int y2, int w);

/* The two kinds of frame elbow: the digit LED's own, and the pipe elbow
   (the band widths cut to the inclusive box, the row and column ends of
   the pipe). */
enum { ELBOW_LED, ELBOW_PIPE };
/* One L-shaped tube-shaded elbow piece 0x60 to 0x63 in the box; another
   piece, a width below 1 or an empty box draws nothing. Returns 1. */
int elbow_piece(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int piece,
                int width, int kind);
int digitled_elbow(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int piece,
                   int width);
/* Draws the frame of the four elbows of width f around the box. */
void elbow_frame(void *gc, int x1, int y1, int x2, int y2, uint32_t start, uint32_t end, int f, int kind);

/* Draws the digit LED; the record's value, digit counts and segment
   colours are used as scratch. Returns 1. */
int gui_digitled(void *gc, uint32_t top_left, uint32_t bottom_right, digitled_info_t *info);

/* The plug-in's digit unit, on a segment block. */
#ifndef HMI_PANEL_BUILD
void gui_digitledunit(void *gc, uint32_t top_left, uint32_t bottom_right, const digit_seg_t *seg);
#endif

/* Registers the runtime class "digitled"; returns 1. */
int digitled_init(void);

/* The segment width drawn: values beyond the bound do not change what is
   visible but would take unbounded time. A width below -1 draws no
   segment at all, whatever its size, so it is held at -2, where the
   segments' points stay within the coordinates. */
#define DIGIT_WIDTH_MAX 1024
static inline int digit_width(int32_t w)
{
    return w > DIGIT_WIDTH_MAX ? DIGIT_WIDTH_MAX : w < -2 ? -2 : w;
}

#ifdef __cplusplus
}
#endif

#endif
