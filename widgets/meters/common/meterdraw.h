/*
 * meterdraw.h - the drawing primitives of the meter, clock and input
 * widgets' runtime blocks that symframe.h does not wrap, with the drawing
 * library's arguments in both builds: through guibridge in the plug-ins,
 * the runtime core's own primitives in the panel modules (HMI_PANEL_BUILD).
 * Their results are not used.
 */
#ifndef METERDRAW_H
#define METERDRAW_H

#include "symframe.h"

#ifdef __cplusplus
extern "C" {
#endif

static inline void mtr_ellipse_ex(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                                  const _hmi_color_t *fill, int width)
{
#ifdef HMI_PANEL_BUILD
    const _hmi_rect_t r = wp_rect(x1, y1, x2, y2);
    gui_ellipse_ex(gc, &r, border, fill, width);
#else
    hmi_gui_ellipse_ex(gc, x1, y1, x2, y2, border, fill, width);
#endif
}

/* Angles in whole degrees, 0 at 9 o'clock, growing clockwise. */
static inline void mtr_arc(void *gc, int cx, int cy, int radius, int start, int end, const _hmi_color_t *color,
                           int width)
{
#ifdef HMI_PANEL_BUILD
    gui_arc(gc, cx, cy, radius, start, end, color, width);
#else
    hmi_gui_arc(gc, cx, cy, radius, start, end, color, width);
#endif
}

static inline void mtr_pixel(void *gc, int x, int y, const _hmi_color_t *color)
{
#ifdef HMI_PANEL_BUILD
    gui_pixel(gc, x, y, color);
#else
    hmi_gui_pixel(gc, x, y, color);
#endif
}

/* align & 3: 1 left, 2 right, 3 centred; align & 4: one line centred
   vertically. */
static inline void mtr_text(void *gc, int x1, int y1, int x2, int y2, const char *text, int length,
                            const _hmi_color_t *color, int align)
{
#ifdef HMI_PANEL_BUILD
    gui_text(gc, x1, y1, x2, y2, text, length, color, align);
#else
    hmi_gui_text(gc, x1, y1, x2, y2, text, length, color, align);
#endif
}

static inline void mtr_text_ex(void *gc, int x1, int y1, int x2, int y2, const char *text, int length,
                               const _hmi_color_t *color, int align, const char *font_name, int bold, int italic,
                               int size, const char *font_name2)
{
#ifdef HMI_PANEL_BUILD
    gui_text_ex(gc, x1, y1, x2, y2, text, length, color, align, font_name, bold, italic, size, font_name2);
#else
    hmi_gui_text_ex(gc, x1, y1, x2, y2, text, length, color, align, font_name, bold, italic, size, font_name2);
#endif
}

static inline void mtr_set_line_style(void *gc, int width, const _hmi_color_t *color, int style)
{
#ifdef HMI_PANEL_BUILD
    gui_set_line_style(gc, width, color, style);
#else
    hmi_gui_set_line_style(gc, width, color, style);
#endif
}

static inline void mtr_moveto(void *gc, int x, int y)
{
#ifdef HMI_PANEL_BUILD
    gui_moveto(gc, x, y);
#else
    hmi_gui_moveto(gc, x, y);
#endif
}

static inline void mtr_lineto(void *gc, int x, int y)
{
#ifdef HMI_PANEL_BUILD
    gui_lineto(gc, x, y);
#else
    hmi_gui_lineto(gc, x, y);
#endif
}

/* The colour of a 32-bit colour word. */
static inline _hmi_color_t mtr_color(uint32_t word)
{
    return hmi_color_from_word(word);
}

#ifdef __cplusplus
}
#endif

#endif
