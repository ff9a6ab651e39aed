/* Runtime block of the digital clock. */
#include "clock2_runtime.h"

#include "clocktime.h"

#include <string.h>

int gui_cross(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int direction,
              int width)
{
    return elbow_piece(gc, top_left, bottom_right, start, end, direction, width, ELBOW_PIPE);
}

#ifdef HMI_PANEL_BUILD
/* Shares its name with the routine in digitled_runtime.c, which is left out of this build; here
   the caller passes a whole clock record, of which only seg is used. */
void gui_digitledunit(void *gc, uint32_t top_left, uint32_t bottom_right, const clock2_info_t *info)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    digit_unit(gc, b.x1, b.y1, b.x2, b.y2, &info->seg);
}
#endif

static int clamp_low(int v, int low)
{
    return v < low ? low : v;
}

static int clamp_high(int v, int high)
{
    return v > high ? high : v;
}

/* Fills the background, then draws the digits and dots, and the frame last, over anything that
   reaches into the border. */
int gui_clock2(void *gc, const _hmi_rect_t *r, clock2_info_t *p)
{
    const int x1 = r->x1, y1 = r->y1, x2 = r->x2, y2 = r->y2, H = y2 - y1;
    const _hmi_color_t back = mtr_color(p->backcolor), lit = mtr_color(p->digitcolor);
    wp_rectangle(gc, x1, y1, x2, y2, &back, &back);
    if (p->seg.width < 2)
        p->seg.width = 2;
    /* The edge and frame widths are a screen's 32-bit values: the layout
       is computed wider and held within the coordinates. */
    const int w = digit_width(p->seg.width);
    const long long e = p->edgewidth, f = p->framewidth;

    /* Tens and units of each value: 7 gives 0 and 7. A negative value can leave negative
       remainders, which the 0 to 9 test below skips. */
    const int digits[6] = {(p->hour / 10) % 10,   p->hour % 10,   (p->minute / 10) % 10,
                           p->minute % 10,        (p->second / 10) % 10, p->second % 10};
    /* What remains is 0 for a value below 100, so a record drawn twice must have its time set
       again. */
    p->hour /= 100;
    p->minute /= 100;
    p->second /= 100;

    /* With x1 = 0, x2 = 200, e = f = 5 and w = 4, left is 16, right 198 and step 30. The first
       digit runs from 16 to 34 and the second starts at 46, a gap of 3 * w. */
    const int left = clamp_low(wp_clamp16(x1 + e + f + (3 * w) / 2), x1);
    const int right = clamp_high(wp_clamp16(x2 + w + 4 - e - f), x2);
    const int top = clamp_low(wp_clamp16(y1 + e + f), y1);
    const int bottom = clamp_high(wp_clamp16(y2 - e - f), y2);
    const int step = (right - left) / 6;
    for (int i = 0; i < 6; ++i) {
        const int bx1 = clamp_low(wp16(left + i * step), x1);
        const int bx2 = clamp_high(wp16(left + (i + 1) * step - 3 * w), x2);
        const int by1 = clamp_low(top, y1), by2 = clamp_high(bottom, y2);
        if (digits[i] >= 0 && digits[i] <= 9) {
            digit_set_segments(&p->seg, digits[i], p->digitcolor, p->digitbackcolor);
            digit_unit(gc, bx1, by1, bx2, by2, &p->seg);
        }
        /* The colon follows the second digit of the hour and of the minute. Its two squares of
           side w take the middle third of the gap, 38 to 42 in the example above. */
        if (i == 1 || i == 3) {
            const int yc = y1 + H / 2;
            wp_rectangle(gc, bx2 + w, yc - 2 * w, bx2 + 2 * w, yc - w, &lit, &lit);
            wp_rectangle(gc, bx2 + w, yc + w, bx2 + 2 * w, yc + 2 * w, &lit, &lit);
        }
    }
    /* Only the frame's own drawing is raised to at least 1; the layout has already used the width
       as given. */
    if (p->framewidth < 1)
        p->framewidth = 1;
    elbow_frame(gc, x1, y1, x2, y2, p->framestartcolor, p->frameendcolor, p->framewidth, ELBOW_PIPE);
    return 1;
}

static int clock2_draw(void *gc, hmi_widget_t *widget)
{
    clock2_info_t info;
    memset(&info, 0, sizeof info);
    info.backcolor = wp_prop_ulong(widget, "backcolor");
    info.digitcolor = wp_prop_ulong(widget, "digitcolor");
    info.digitbackcolor = wp_prop_ulong(widget, "digitbackcolor");
    info.seg.width = (int32_t)wp_prop_ulong(widget, "digitledwidth");
    info.edgewidth = (int32_t)wp_prop_ulong(widget, "edgewidth");
    info.framewidth = (int32_t)wp_prop_ulong(widget, "framewidth");
    info.framestartcolor = wp_prop_ulong(widget, "framestartcolor");
    info.frameendcolor = wp_prop_ulong(widget, "frameendcolor");
    clock_read_time(&info.hour, &info.minute, &info.second);
    return gui_clock2(gc, &widget->rect, &info);
}

static int clock_changed(hmi_widget_t *widget)
{
    (void)widget;
    return 1;
}

SYM_CLASS(clock2_init, "clock2", clock2_draw, clock_changed)
