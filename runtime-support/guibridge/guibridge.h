/*
 * guibridge.h - the drawing primitives of the widget routines.
 *
 * A widget routine draws through these primitives only. Inside the runtime
 * program each hmi_gui_ primitive is forwarded to the runtime core's gui_
 * primitive of the same name; anywhere else (the designer, tests, tools) it
 * paints with the QPainter of the _qt_gui_desc_t that the caller passes as
 * gc. Coordinates are ints, colours pointers to _hmi_color_t, texts UTF-8.
 */
#ifndef GUIBRIDGE_H
#define GUIBRIDGE_H

#include "zqrun.h"

#if defined(GUIBRIDGE_BUILD)
#  define GUIBRIDGE_API __attribute__((visibility("default")))
#else
#  define GUIBRIDGE_API
#endif

#ifdef __cplusplus
class QColor;
class QPainter;
class QPixmap;
class QWidget;
#endif

/* The drawing descriptor of a design-time paint: the widget being painted
   (not read here) and the painter to paint with. It lives for one paint. */
typedef struct _qt_gui_desc {
#ifdef __cplusplus
    QWidget *widget;
    QPainter *painter;
#else
    void *widget;
    void *painter;
#endif
} _qt_gui_desc_t;

/* The width of one byte of text in the runtime core's font of gui_text. */
#define GUIBRIDGE_TEXT_CELL_WIDTH 8

/* The program name of the runtime launcher: inside it every primitive is
   forwarded to the runtime core. */
#define GUIBRIDGE_RUNTIME_PROGRAM "ZQRun"

#ifdef __cplusplus
extern "C" {
#endif

GUIBRIDGE_API void hmi_gui_set_color(_hmi_color_t *color, int red, int green, int blue);
GUIBRIDGE_API _hmi_rect_t *hmi_gui_set_rect(_hmi_rect_t *rect, int x1, int y1, int x2, int y2);
GUIBRIDGE_API int hmi_gui_moveto(void *gc, int x, int y);
GUIBRIDGE_API int hmi_gui_lineto(void *gc, int x, int y);
GUIBRIDGE_API int hmi_gui_set_line_style(void *gc, int width, const _hmi_color_t *color, int style);
/* style: 1 solid, 2 dotted, 3 dashed, any other solid. */
GUIBRIDGE_API int hmi_gui_line(void *gc, int x1, int y1, int x2, int y2, int width, int style,
                               const _hmi_color_t *color);
GUIBRIDGE_API int hmi_gui_pixel(void *gc, int x, int y, const _hmi_color_t *color);
GUIBRIDGE_API int hmi_gui_rectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                                    const _hmi_color_t *fill);
/* points: count pairs x, y. */
GUIBRIDGE_API int hmi_gui_polygon(void *gc, const int *points, int count, const _hmi_color_t *border,
                                  const _hmi_color_t *fill);
GUIBRIDGE_API int hmi_gui_ellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                                  const _hmi_color_t *fill);
GUIBRIDGE_API int hmi_gui_ellipse_ex(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                                     const _hmi_color_t *fill, int width);
/* Angles in whole degrees, 0 at 9 o'clock, growing clockwise; the arc runs
   from start to end. */
GUIBRIDGE_API int hmi_gui_arc(void *gc, int cx, int cy, int radius, int start, int end, const _hmi_color_t *color,
                              int width);
/* align & 3: 0 or 1 left, 2 right, 3 centred; align & 4: vertically
   centred single line. */
GUIBRIDGE_API int hmi_gui_text(void *gc, int x1, int y1, int x2, int y2, const char *text, int length,
                               const _hmi_color_t *color, int align);
/* The width in pixels of the text on one line as hmi_gui_text draws it:
   measured with the painter's current font, or in the runtime core's font,
   which gives each byte a cell of GUIBRIDGE_TEXT_CELL_WIDTH pixels (up to
   the NUL, or `length` bytes when that is positive and shorter). */
GUIBRIDGE_API int hmi_gui_text_width(void *gc, const char *text, int length);
GUIBRIDGE_API int hmi_gui_text_ex(void *gc, int x1, int y1, int x2, int y2, const char *text, int length,
                                  const _hmi_color_t *color, int align, const char *font_name, int bold, int italic,
                                  int size, const char *text2);
GUIBRIDGE_API void *hmi_gui_loadpic(const char *file_name);
GUIBRIDGE_API void hmi_gui_unloadpic(void *picture);
GUIBRIDGE_API int hmi_gui_pic(void *gc, int x1, int y1, int x2, int y2, void *picture, int transparent,
                              const _hmi_color_t *key);
GUIBRIDGE_API int hmi_gui_pic_file(void *gc, int x1, int y1, int x2, int y2, const char *file_name, int transparent,
                                   const _hmi_color_t *key);
/* kind 32 to 47 */
GUIBRIDGE_API int hmi_gui_gradrectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start,
                                        const _hmi_color_t *end, unsigned int kind);
/* kind 1 to 4 */
GUIBRIDGE_API int hmi_gui_gradtriangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start,
                                       const _hmi_color_t *end, unsigned int kind);
/* kind 0 to 2 */
GUIBRIDGE_API int hmi_gui_gradellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start,
                                      const _hmi_color_t *end, unsigned int kind);

/* The width of the text in the runtime core's font (hmi_gui_text_width's
   answer inside the runtime). */
int guibridge_cell_text_width(const char *text, int length);

/* Choice of the host. host 1: runtime (forward), 0: painter, -1: decide
   again from the program name at the next primitive. */
GUIBRIDGE_API void guibridge_force_host(int host);
/* 1 when the program at path is the runtime launcher: its file name is
   exactly GUIBRIDGE_RUNTIME_PROGRAM. */
GUIBRIDGE_API int guibridge_is_runtime_program(const char *path);

#ifdef __cplusplus
}

/* Painter-only functions of the design-time previews. */
GUIBRIDGE_API QColor gui_get_qcolor(const _hmi_color_t *color);
GUIBRIDGE_API int qt_gui_text_ex(_qt_gui_desc_t *desc, int x1, int y1, int x2, int y2, const char *text, int length,
                                 const _hmi_color_t *color, int align, const char *font_name, int bold, int italic,
                                 int size, const char *text2);
GUIBRIDGE_API void *qt_gui_loadpic(const char *file_name);
/* A bevelled button face: colours are words, red in the low byte. */
GUIBRIDGE_API int qt_gui_draw_shadow_button(_qt_gui_desc_t *desc, const _hmi_rect_t *rect, unsigned int edge,
                                            unsigned int face, unsigned int light, unsigned int dark,
                                            unsigned int shadow_width);
GUIBRIDGE_API void qt_gui_gradrectangle(_qt_gui_desc_t *desc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end,
                                        unsigned int kind);
GUIBRIDGE_API int qt_gui_gradtriangle(_qt_gui_desc_t *desc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end,
                                      unsigned int kind);
GUIBRIDGE_API int qt_gui_gradellipse(_qt_gui_desc_t *desc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end,
                                     unsigned int kind);
#endif

#endif /* GUIBRIDGE_H */
