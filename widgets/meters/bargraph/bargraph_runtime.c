/* Runtime block of the bar graph. */
#include "bargraph_runtime.h"

#include "guibridge.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int gui_BarGraph(void *gc, uint32_t top_left, uint32_t bottom_right, const bargraph_data_t *d)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2, W = b.w, H = b.h;
    const _hmi_color_t yaxis = mtr_color(d->yaxis_color), xaxis = mtr_color(d->xaxis_color);
    const _hmi_color_t text = mtr_color(d->text_color), black = {0, 0, 0};

    const double up = d->up, down = d->down;
    const float values[6] = {d->down,
                             (float)(down + (up - down) / 5),
                             (float)(down + 2 * (up - down) / 5),
                             (float)(down + 3 * (up - down) / 5),
                             (float)(down + 4 * (up - down) / 5),
                             d->up};
    char labels[6][32];
    int widest = 0;
    for (int i = 0; i < 6; ++i) {
        const char *label = float2str(values[i]);
        snprintf(labels[i], sizeof labels[i], "%s", label ? label : "");
        const int w = hmi_gui_text_width(gc, labels[i], 0);
        widest = w > widest ? w : widest;
    }
    /* The labels' column is W / 13 wide, or as wide as the widest label
       and two pixels on either side (clear of the value axis) when that is
       more, at most half the widget: a label always shows its whole value
       on one line. The plot keeps the rest. */
    const int part = W / 13, need = widest + 4;
    const int column = (W > 0 && need > part) ? (need < W / 2 ? need : W / 2) : part;
    const int xa = x1 + column, yb = y1 + 15 * H / 16, tick = 6 * W / 64 - part;
    wp_line(gc, xa, y1, xa, yb, 2, 1, &yaxis);
    wp_line(gc, xa, yb, x2, yb, 2, 1, &xaxis);

    const int tops[6] = {y1 + 75 * H / 80, y1 + 61 * H / 80, y1 + 47 * H / 80,
                         y1 + 33 * H / 80, y1 + 19 * H / 80, y1 + H / 16};
    const int bottoms[6] = {y2, y1 + 66 * H / 80, y1 + 52 * H / 80, y1 + 38 * H / 80, y1 + 24 * H / 80, y1 + H / 8};
    for (int i = 0; i < 6; ++i)
        mtr_text(gc, x1, tops[i], xa, bottoms[i], labels[i], 0, &text, 3);
    for (int i = 5; i >= 1; --i)
        wp_line(gc, xa, tops[i], xa + tick, tops[i], 1, 1, &black);

    const uint32_t count = d->count > BARGRAPH_BARS ? BARGRAPH_BARS : d->count;
    const int ytop = y1 + H / 16, ybase = y1 + 15 * H / 16;
    /* The bars take the pitch 3 W / 52 and the width 25 W / 208 - W / 13
       of the usual plot of 12 W / 13, or the same shares of a narrower one. */
    const uint32_t plot = (uint32_t)(W - column);
    const int widened = column != part;
    const int bar = widened ? (int)(3u * plot / 64u) : 25 * W / 208 - part;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t off = widened ? plot * i / 16u : 3u * (uint32_t)W * i / 52u;
        const int xl = wp16((long long)xa + off), xr = wp16((long long)xa + bar + off);
        const _hmi_color_t fill = mtr_color(d->colors[i]);
        const float v = d->values[i];
        if (!(v > d->down && v < d->up)) {
            /* At or beyond a limit (or not a number): the whole height. */
            wp_rectangle(gc, xl, wp16(ytop), xr, wp16(ybase), &black, &fill);
            if (d->texts[i])
                mtr_text(gc, xl, wp16(ybase), xr, y2, d->texts[i], 0, &text, 3);
        } else {
            const double top = (double)(y2 - H / 16) - ((v - down) / (up - down)) * (double)(14 * H / 16);
            wp_rectangle(gc, xl, wp16((long long)top), xr, wp16(ybase), &black, &fill);
            if (d->texts[i])
                mtr_text(gc, xl, wp16(ybase + 2), xr, y2, d->texts[i], 0, &text, 3);
        }
    }
    return 1;
}

/* ---- runtime class ------------------------------------------------------ */

static uint32_t bar_count(hmi_widget_t *widget)
{
    const uint32_t n = wp_prop_ulong(widget, "use_num");
    return n > BARGRAPH_BARS ? BARGRAPH_BARS : n;
}

/* The variable bar n is bound to: the name its "varname" property holds,
   or null. */
static const char *bar_variable(hmi_widget_t *widget, int n)
{
    char name[32];
    snprintf(name, sizeof name, "varname%d", n);
    return wp_prop_string(widget, name);
}

/* The value of a data item as a float; 0 when there is no such item. */
static int item_value(const char *name, float *out)
{
    const hmidb_data_t *item = hmidb_get_data_by_name(name);
    if (!item)
        return 0;
    *out = 0.0f;
    data_convert_to_float(item->type, item->value, out);
    return 1;
}

static int bargraph_create(hmi_widget_t *widget)
{
    const uint32_t count = bar_count(widget);
    float *last = calloc(BARGRAPH_BARS, sizeof *last);
    widget->priv = last;
    if (!last)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char *name = bar_variable(widget, (int)i + 1);
        if (!name || !item_value(name, &last[i])) {
            /* The instance cannot show its bars: nothing is kept. */
            free(last);
            widget->priv = NULL;
            return 0;
        }
    }
    return 1;
}

static int bargraph_draw(void *gc, hmi_widget_t *widget)
{
    bargraph_data_t d;
    memset(&d, 0, sizeof d);
    float *last = widget->priv;
    d.count = bar_count(widget);
    for (uint32_t i = 0; i < d.count; ++i) {
        const int n = (int)i + 1;
        const char *name = bar_variable(widget, n);
        if (name && !item_value(name, &d.values[i]))
            return 0;
        char prop[32];
        snprintf(prop, sizeof prop, "text_value%d", n);
        d.texts[i] = wp_prop_string(widget, prop);
        snprintf(prop, sizeof prop, "chart_color%d", n);
        d.colors[i] = wp_prop_ulong(widget, prop);
        if (last)
            last[i] = d.values[i];
    }
    d.text_color = wp_prop_ulong(widget, "text_color");
    d.down = wp_prop_float(widget, "down_limit");
    d.up = wp_prop_float(widget, "up_limit");
    return gui_BarGraph(gc, widget->corner[0], widget->corner[1], &d);
}

static void bargraph_destroy(hmi_widget_t *widget)
{
    free(widget->priv);
    widget->priv = NULL;
}

static int bargraph_changed(hmi_widget_t *widget)
{
    const float *last = widget->priv;
    const uint32_t count = bar_count(widget);
    if (!last || count == 0)
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        const char *name = bar_variable(widget, (int)i + 1);
        if (!name)
            continue;
        float f;
        if (!item_value(name, &f))
            return 0;
        if (!(f == last[i]))
            return 1;
    }
    return 0;
}

static const widget_class_ops BarGraph_ops = {bargraph_create, bargraph_draw, bargraph_destroy, bargraph_changed,
                                              NULL};

int BarGraph_init(void)
{
    hmi_register_widget_class("BarGraph", &BarGraph_ops);
    return 1;
}
