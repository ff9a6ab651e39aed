/*
 * guibridge_panel.c - the drawing primitives of the widget routines in a
 * build of the runtime side alone (the panel): there is no painter, so
 * every hmi_gui_ primitive is the runtime core's gui_ primitive of the same
 * name, with the same conversions as inside the runtime program.
 */
#include "guibridge.h"

/* Hands drawing calls to the runtime core and returns its result, adapting arguments where the
   core's form differs. Lines, plain shapes and texts pass through unchanged. Picture coordinates
   go through cut16, while the extended ellipse and the gradients pack theirs into a rectangle
   record, where hmi_gui_set_rect makes the same 16-bit cut. Gradients also take their colours by
   value, through by_value. The text width is worked out by guibridge_cell_text_width without the
   core, and nothing is remembered between calls. */
static int16_t cut16(int v)
{
    /* Keeps the low 16 bits and reads them as signed, so coordinates wrap instead of being
       clamped: 70000 becomes 4464 and 40000 becomes -25536. */
    return (int16_t)(uint16_t)(v & 0xFFFF);
}

/* Turns an optional colour pointer into the record the gradient primitives take. A null pointer
   becomes black here, because a by-value parameter cannot express "no colour". */
static _hmi_color_t by_value(const _hmi_color_t *color)
{
    const _hmi_color_t black = {0, 0, 0};
    return color ? *color : black;
}

/* There is a single host in this build, so the choice is ignored and a request for the painter
   changes nothing. */
void guibridge_force_host(int host)
{
    (void)host;
}

int hmi_gui_moveto(void *gc, int x, int y)
{
    return gui_moveto(gc, x, y);
}

int hmi_gui_lineto(void *gc, int x, int y)
{
    return gui_lineto(gc, x, y);
}

int hmi_gui_set_line_style(void *gc, int width, const _hmi_color_t *color, int style)
{
    return gui_set_line_style(gc, width, color, style);
}

int hmi_gui_line(void *gc, int x1, int y1, int x2, int y2, int width, int style, const _hmi_color_t *color)
{
    return gui_line(gc, x1, y1, x2, y2, width, style, color);
}

int hmi_gui_pixel(void *gc, int x, int y, const _hmi_color_t *color)
{
    return gui_pixel(gc, x, y, color);
}

int hmi_gui_rectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    return gui_rectangle(gc, x1, y1, x2, y2, border, fill);
}

int hmi_gui_polygon(void *gc, const int *points, int count, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    return gui_polygon(gc, points, count, border, fill);
}

int hmi_gui_ellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    return gui_ellipse(gc, x1, y1, x2, y2, border, fill);
}

int hmi_gui_ellipse_ex(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill,
                       int width)
{
    /* The core takes this rectangle by address, so the record has to stay in scope until the call
       returns. */
    _hmi_rect_t rect;
    hmi_gui_set_rect(&rect, x1, y1, x2, y2);
    return gui_ellipse_ex(gc, &rect, border, fill, width);
}

int hmi_gui_arc(void *gc, int cx, int cy, int radius, int start, int end, const _hmi_color_t *color, int width)
{
    return gui_arc(gc, cx, cy, radius, start, end, color, width);
}

int hmi_gui_text(void *gc, int x1, int y1, int x2, int y2, const char *text, int length, const _hmi_color_t *color,
                 int align)
{
    return gui_text(gc, x1, y1, x2, y2, text, length, color, align);
}

int hmi_gui_text_width(void *gc, const char *text, int length)
{
    (void)gc;
    /* No font is measured, so gc plays no part: each byte counts 8 pixels, and a two-byte
       character counts 16. */
    return guibridge_cell_text_width(text, length);
}

int hmi_gui_text_ex(void *gc, int x1, int y1, int x2, int y2, const char *text, int length, const _hmi_color_t *color,
                    int align, const char *font_name, int bold, int italic, int size, const char *text2)
{
    return gui_text_ex(gc, x1, y1, x2, y2, text, length, color, align, font_name, bold, italic, size, text2);
}

void *hmi_gui_loadpic(const char *file_name)
{
    return gui_loadpic(file_name);
}

void hmi_gui_unloadpic(void *picture)
{
    gui_unloadpic(picture);
}

int hmi_gui_pic(void *gc, int x1, int y1, int x2, int y2, void *picture, int transparent, const _hmi_color_t *key)
{
    /* The four coordinates are cut before the call; the picture handle, the transparency flag and
       the key colour pass as given, a null key included. */
    return gui_pic(gc, cut16(x1), cut16(y1), cut16(x2), cut16(y2), picture, transparent, key);
}

int hmi_gui_pic_file(void *gc, int x1, int y1, int x2, int y2, const char *file_name, int transparent,
                     const _hmi_color_t *key)
{
    return gui_pic_file(gc, cut16(x1), cut16(y1), cut16(x2), cut16(y2), file_name, transparent, key);
}

int hmi_gui_gradrectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start, const _hmi_color_t *end,
                          unsigned int kind)
{
    _hmi_rect_t rect;
    hmi_gui_set_rect(&rect, x1, y1, x2, y2);
    /* Rectangle and colours are passed as copies, and kind goes through without a range check. */
    return gui_gradrectangle(gc, rect, by_value(start), by_value(end), kind);
}

int hmi_gui_gradtriangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start, const _hmi_color_t *end,
                         unsigned int kind)
{
    _hmi_rect_t rect;
    hmi_gui_set_rect(&rect, x1, y1, x2, y2);
    return gui_gradtriangle(gc, rect, by_value(start), by_value(end), kind);
}

int hmi_gui_gradellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start, const _hmi_color_t *end,
                        unsigned int kind)
{
    _hmi_rect_t rect;
    hmi_gui_set_rect(&rect, x1, y1, x2, y2);
    return gui_gradellipse(gc, rect, by_value(start), by_value(end), kind);
}
