/* Runtime block of Switch18: a rotary knob with a pointer bar, turned
   toward the "ON" plate on the left in state 1 and toward the "OFF" plate
   on the right in state 0. */
#include "switches.h"

#include <string.h>

static const switch_word_t switch18_words[] = {
    SWITCH_PROP(switch18_record_t, circlebottomcolor, 0, WP_ULONG),
    SWITCH_PROP(switch18_record_t, circletopcolor, 0, WP_ULONG),
    SWITCH_PROP(switch18_record_t, backcolor, 0, WP_ULONG),
};

const switch_layout_t switch18_layout = {switch18_words, SWITCH_COUNT(switch18_words),
                                         offsetof(switch18_record_t, direction)};

/* The plates' labels: the panel shows one GBK character each (open,
   close). */
#ifdef HMI_PANEL_BUILD
static const char kOn[] = "\xBF\xAA";
static const char kOff[] = "\xB9\xD8";
#else
static const char kOn[] = "ON";
static const char kOff[] = "OFF";
#endif

/* The pointer bar in one state: grid points of the body, the lit end and
   the shaded end, the line along the bar and the dot's box. */
typedef struct switch18_bar {
    int body[8];
    int lit[8];
    int shaded[8];
    int line[4];
    int dot[4];
} switch18_bar_t;

static const switch18_bar_t kBars[2] = {
    /* 0: from the lower left to the upper right */
    {{193, 126, 65, 244, 91, 267, 219, 149},
     {193, 126, 166, 160, 185, 172, 219, 148},
     {100, 224, 65, 244, 91, 267, 113, 239},
     {113, 239, 185, 172},
     {185, 140, 204, 156}},
    /* 1: from the lower right to the upper left */
    {{74, 134, 157, 279, 191, 264, 108, 119},
     {77, 135, 101, 167, 122, 157, 106, 121},
     {146, 242, 156, 276, 191, 265, 163, 232},
     {94, 161, 154, 259},
     {93, 137, 112, 153}},
};

int gui_switch18(void *gc, uint32_t top_left, uint32_t bottom_right, switch18_record_t *record)
{
    record->highlight = 0xFFFFFF;
    record->outline = 0;
    const sw_grid_t g = sw_grid(top_left, bottom_right, 300, 300);
    const _hmi_color_t highlight = sw_color(record->highlight);
    const _hmi_color_t outline = sw_color(record->outline);
    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t knob1 = sw_color(record->circlebottomcolor);
    const _hmi_color_t knob2 = sw_color(record->circletopcolor);
    const _hmi_color_t darkGrey = sw_color(0x282828);
    const _hmi_color_t red = sw_color(0x0000FF);
    const _hmi_color_t lightGrey = sw_color(0xC0C0C0);
    const _hmi_color_t lavender = sw_color(0xFAE6E6);
    const _hmi_color_t grey = sw_color(0xADADAD);

    wp_rectangle(gc, g.box.x1, g.box.y1, g.box.x2, g.box.y2, &outline, &back);
    sw_highlight(gc, &g.box, 2, &highlight);
    sw_grid_rectangle(gc, &g, 20, 27, 111, 94, &darkGrey, &red);
    sw_grid_text(gc, &g, 40, 44, 92, 77, kOn, (int)strlen(kOn), &darkGrey, 3);
    sw_grid_rectangle(gc, &g, 197, 27, 282, 94, &darkGrey, &red);
    sw_grid_text(gc, &g, 214, 44, 266, 77, kOff, (int)strlen(kOff), &darkGrey, 3);
    sw_grid_ellipse(gc, &g, 68, 126, 218, 276, &outline, &knob1);
    sw_grid_ellipse(gc, &g, 84, 142, 204, 262, &outline, &knob2);

    if (record->direction != 0 && record->direction != 1)
        return 1;
    const switch18_bar_t *bar = &kBars[record->direction];
    sw_grid_quad(gc, &g, bar->body, &outline, &lightGrey);
    sw_grid_quad(gc, &g, bar->lit, &lavender, &lavender);
    sw_grid_quad(gc, &g, bar->shaded, &grey, &grey);
    wp_line(gc, sw_gx(&g, bar->line[0]), sw_gy(&g, bar->line[1]), sw_gx(&g, bar->line[2]), sw_gy(&g, bar->line[3]),
            1, 1, &outline);
    sw_grid_ellipse(gc, &g, bar->dot[0], bar->dot[1], bar->dot[2], bar->dot[3], &outline, &red);
    return 1;
}

SWITCH_DRAW(switch18_draw, switch18_record_t, switch18_layout, gui_switch18)

SWITCH_REGISTRAR(switch18_init, "Switch18", SWITCH_OPS(switch18_draw))
