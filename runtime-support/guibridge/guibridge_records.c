/*
 * guibridge_records.c - the parts of the drawing primitives that touch no
 * painter and no runtime core: colour and rectangle records and the test of
 * the runtime program's name. Shared by guibridge and guibridge_panel.
 */
#include "guibridge.h"

#include <limits.h>
#include <string.h>

static int16_t cut16(int v)
{
    return (int16_t)(uint16_t)(v & 0xFFFF);
}

int guibridge_is_runtime_program(const char *path)
{
    if (!path)
        return 0;
    const char *name = strrchr(path, '/');
    name = name ? name + 1 : path;
    return strcmp(name, GUIBRIDGE_RUNTIME_PROGRAM) == 0 ? 1 : 0;
}

void hmi_gui_set_color(_hmi_color_t *color, int red, int green, int blue)
{
    if (!color)
        return;
    color->red = (uint8_t)(red & 0xFF);
    color->green = (uint8_t)(green & 0xFF);
    color->blue = (uint8_t)(blue & 0xFF);
}

_hmi_rect_t *hmi_gui_set_rect(_hmi_rect_t *rect, int x1, int y1, int x2, int y2)
{
    if (rect) {
        rect->x1 = cut16(x1);
        rect->y1 = cut16(y1);
        rect->x2 = cut16(x2);
        rect->y2 = cut16(y2);
    }
    return rect;
}

int guibridge_cell_text_width(const char *text, int length)
{
    if (!text)
        return 0;
    size_t n = strlen(text);
    if (length > 0 && (size_t)length < n)
        n = (size_t)length;
    const size_t most = INT_MAX / GUIBRIDGE_TEXT_CELL_WIDTH;
    return (int)(n < most ? n : most) * GUIBRIDGE_TEXT_CELL_WIDTH;
}
