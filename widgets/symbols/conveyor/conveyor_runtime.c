/* Runtime block of the belt conveyor. */
#include "conveyor_runtime.h"

/* Draws two wheels joined by two belt lines, and registers the draw callback that reads the
   colours from the widget's properties and passes them on with its rectangle. */
int gui_transport1(void *gc, const _hmi_rect_t *rect, const transport_colors *colors)
{
    const wp_box_t b = wp_box_of_rect(rect);
    /* With w = 200 the wheels are 40 wide; in a box only 30 high, y1 + 40 passes y2, so bottom
       stops at y2 and the wheels become flat ellipses. */
    const int d = b.w / 5;   /* wheel diameter */
    int bottom = wp16(b.y1 + d);
    if (bottom > b.y2)
        bottom = b.y2;
    const _hmi_color_t line = hmi_color_from_word(colors->line);
#ifdef HMI_PANEL_BUILD
    const _hmi_color_t wheel = {255, 255, 255};
#else
    const _hmi_color_t wheel = hmi_color_from_word(colors->wheel);
#endif
    wp_ellipse(gc, b.x1, b.y1, wp16(b.x1 + d), bottom, &line, &wheel);
    wp_ellipse(gc, wp_fx(&b, 160, 200), b.y1, b.x2, bottom, &line, &wheel);
    /* One tenth and nine tenths of the width are the middles of the two wheels, each a fifth wide. */
    const int left = wp_fx(&b, 1, 10), right = wp_fx(&b, 180, 200);
    wp_line(gc, left, b.y1, right, b.y1, 1, 1, &line);
    wp_line(gc, left, bottom, right, bottom, 1, 1, &line);
    return 1;
}

/* A missing colour keeps its default: black lines, white wheels. */
static int transport1_draw(void *gc, hmi_widget_t *widget)
{
    transport_colors colors;
    colors.line = wp_prop_word(widget, "transportcolor", WP_ULONG, 0x000000);
#ifdef HMI_PANEL_BUILD
    colors.wheel = 0xFFFFFF;
#else
    colors.wheel = wp_prop_word(widget, "backcolor", WP_ULONG, 0xFFFFFF);
#endif
    return gui_transport1(gc, &widget->rect, &colors);
}

SYM_CLASS(transport1_register, "transport1", transport1_draw, NULL)
