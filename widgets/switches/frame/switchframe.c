/* Runtime frame of the switch widgets: binding, state, click toggle, the
   bevel quads and the bevel face. */
#include "switchframe.h"

#include <string.h>

/* ------------------------------------------------------------------------
 * Properties
 * ---------------------------------------------------------------------- */

/* The name of the bound variable (the text of "varname"), or null when
   the instance has none. */
static const char *switch_var_name(hmi_widget_t *widget)
{
    return wp_prop_string(widget, "varname");
}

void switch_fill(hmi_widget_t *widget, const switch_layout_t *layout, void *record)
{
    for (int i = 0; i < layout->count; ++i) {
        const switch_word_t *w = &layout->words[i];
        const void *value = wp_prop_value(widget, w->name);
        if (!value || w->type == WP_STRING)
            continue;
        const uint32_t word = wp_value_word(value, w->type);
        memcpy((char *)record + w->offset, &word, sizeof word);
    }
}

/* ------------------------------------------------------------------------
 * The bound variable
 * ---------------------------------------------------------------------- */

/* The low byte of a whole number; 0 for a value no integer holds. */
static int32_t switch_low_byte(double v)
{
    if (!(v > -9.0e18 && v < 9.0e18))
        return 0;
    return (int32_t)((unsigned long long)(long long)v & 0xFFu);
}

/* The state an item's value shows, read with the item's own type and
   size: the first byte of the value, except that a floating-point item
   counts by its whole part (the first byte of 1.0f is 0, which would leave
   such a switch showing 0 for ever). An item without a value shows 0. */
static int32_t switch_value_state(const hmidb_data_t *item)
{
    if (!item->value || item->size < 1)
        return 0;
    if (item->type == HMIDB_FLOAT && item->size >= (int)sizeof(float)) {
        float f;
        memcpy(&f, item->value, sizeof f);
        return switch_low_byte(f);
    }
    if (item->type == HMIDB_DOUBLE && item->size >= (int)sizeof(double)) {
        double d;
        memcpy(&d, item->value, sizeof d);
        return switch_low_byte(d);
    }
    return *(const unsigned char *)item->value;
}

/* The item a bound instance's "varname" names now, or null (an unbound
   instance, no name, or no such item). A name that now names another item
   than the one bound (the property rewritten, the item defined anew) is
   followed: priv takes the new item, so that changed reads the variable
   the switch shows. */
static const hmidb_data_t *switch_item_now(hmi_widget_t *widget, const char **name)
{
    *name = switch_var_name(widget);
    if (!*name || !widget->priv)
        return NULL;
    hmidb_data_t *item = hmidb_get_data_by_name(*name);
    if (!item || !item->value)
        return NULL;
    widget->priv = item;
    return item;
}

/* Writes 0 or 1 into the item. The runtime core copies a value of the
   item's full size, so the value is given in a zero-filled buffer of that
   size, in the item's own type. */
static void switch_write(const char *name, const hmidb_data_t *item, int on)
{
    unsigned char local[16];
    const size_t size = item->size > 0 ? (size_t)item->size : 1;
    unsigned char *buffer = local;
    if (size > sizeof local) {
        buffer = (unsigned char *)sys_calloc(1, size);
        if (!buffer)
            return;
    } else {
        memset(local, 0, sizeof local);
    }
    if (item->type == HMIDB_FLOAT && size >= sizeof(float)) {
        const float f = on ? 1.0f : 0.0f;
        memcpy(buffer, &f, sizeof f);
    } else if (item->type == HMIDB_DOUBLE && size >= sizeof(double)) {
        const double d = on ? 1.0 : 0.0;
        memcpy(buffer, &d, sizeof d);
    } else {
        buffer[0] = (unsigned char)(on ? 1 : 0);
    }
    hmidb_set_data_value(name, buffer);
    if (buffer != local)
        sys_free(buffer);
}

/* ------------------------------------------------------------------------
 * Callbacks
 * ---------------------------------------------------------------------- */

int switch_create(hmi_widget_t *widget)
{
    const char *name = switch_var_name(widget);
    if (!name)
        return 0;
    widget->priv = hmidb_get_data_by_name(name);
    return 1;
}

int32_t switch_state(hmi_widget_t *widget)
{
    const char *name;
    const hmidb_data_t *item = switch_item_now(widget, &name);
    if (item) {
        const int32_t state = switch_value_state(item);
        wp_prop_store(hmi_widget_get_property(widget, "direction"), WP_ULONG, (uint32_t)state);
        return state;
    }
    /* Unbound, or the variable is gone: the state the screen gave. */
    return (int32_t)wp_prop_ulong(widget, "direction");
}

int switch_changed(hmi_widget_t *widget)
{
    const hmidb_data_t *item = (const hmidb_data_t *)widget->priv;
    if (!item || !item->value)
        return 0;
    /* Without "direction" nothing keeps the state last drawn: redraw. */
    if (!wp_prop_has(widget, "direction"))
        return 1;
    return switch_value_state(item) != (int32_t)wp_prop_ulong(widget, "direction");
}

int switch_event(hmi_widget_t *widget, const char *event, unsigned int point)
{
    (void)point;
    if (!event || strcmp(event, "click") != 0)
        return 0;
    const char *name;
    const hmidb_data_t *item = switch_item_now(widget, &name);
    if (item)
        switch_write(name, item, switch_value_state(item) == 0);
    return 1;
}

/* ------------------------------------------------------------------------
 * Bevel quads
 * ---------------------------------------------------------------------- */

static void sw_points(int *points, long long ax, long long ay, long long bx, long long by, long long cx,
                      long long cy, long long dx, long long dy)
{
    sw_point(points, 0, ax, ay);
    sw_point(points, 1, bx, by);
    sw_point(points, 2, cx, cy);
    sw_point(points, 3, dx, dy);
}

void gui_get_polygon_point1(int *points, int x, int y1, int y2, int w)
{
    const long long ww = w;
    sw_points(points, x, y1, x + ww, y1 + ww, x + ww, y2 - ww, x, y2);
}

void gui_get_polygon_point2(int *points, int x1, int y, int x2, int w)
{
    const long long ww = w;
    sw_points(points, x1, y, x1 + ww, y + ww, x2 - ww, y + ww, x2, y);
}

void gui_get_polygon_point3(int *points, int x, int y1, int y2, int w)
{
    const long long ww = w;
    sw_points(points, x - ww, y1 + ww, x, y1, x, y2, x - ww, y2 - ww);
}

void gui_get_polygon_point4(int *points, int x1, int x2, int y, int w)
{
    const long long ww = w;
    sw_points(points, x2, y, x2 - ww, y - ww, x1 + ww, y - ww, x1, y);
}

void sw_grid_quad(void *gc, const sw_grid_t *grid, const int km[8], const _hmi_color_t *border,
                  const _hmi_color_t *fill)
{
    int points[8];
    for (int i = 0; i < 4; ++i) {
        points[2 * i] = sw_gx(grid, km[2 * i]);
        points[2 * i + 1] = sw_gy(grid, km[2 * i + 1]);
    }
    wp_polygon(gc, points, 4, border, fill);
}

/* ------------------------------------------------------------------------
 * Bevel record and face
 * ---------------------------------------------------------------------- */

static const switch_word_t switch_bevel_words[] = {
    SWITCH_PROP(switch_bevel_record_t, backcolor, 0, WP_ULONG),
    SWITCH_PROP(switch_bevel_record_t, btnbackcolor, 0, WP_ULONG),
    SWITCH_PROP(switch_bevel_record_t, shadowcolor1, 0, WP_ULONG),
    SWITCH_PROP(switch_bevel_record_t, shadowcolor2, 0, WP_ULONG),
    SWITCH_PROP(switch_bevel_record_t, btnshadowcolor2, 0, WP_ULONG),
    SWITCH_PROP(switch_bevel_record_t, btnshadowcolor1, 0, WP_ULONG),
    SWITCH_PROP(switch_bevel_record_t, presscolor, 0, WP_ULONG),
    SWITCH_PROP(switch_bevel_record_t, releasecolor, 0, WP_ULONG),
    SWITCH_PROP(switch_bevel_record_t, shadowwidth, 1, WP_ULONG),
    SWITCH_PROP(switch_bevel_record_t, btnshadowwidth, 1, WP_ULONG),
};

const switch_layout_t switch_bevel_layout = {switch_bevel_words, SWITCH_COUNT(switch_bevel_words),
                                             offsetof(switch_bevel_record_t, direction)};

int switch_bevel_face(void *gc, const wp_box_t *box, const switch_bevel_record_t *record)
{
    if (record->direction != 0 && record->direction != 1)
        return 0;
    const int w = record->shadowwidth;
    int left[8], top[8], right[8], bottom[8];
    gui_get_polygon_point1(left, box->x1, box->y1, box->y2, w);
    gui_get_polygon_point2(top, box->x1, box->y1, box->x2, w);
    gui_get_polygon_point3(right, box->x2, box->y1, box->y2, w);
    gui_get_polygon_point4(bottom, box->x1, box->x2, box->y2, w);

    const _hmi_color_t back = sw_color(record->backcolor);
    const _hmi_color_t c1 = sw_color(record->shadowcolor1);
    const _hmi_color_t c2 = sw_color(record->shadowcolor2);
    const _hmi_color_t *light = record->direction == 0 ? &c1 : &c2;
    const _hmi_color_t *dark = record->direction == 0 ? &c2 : &c1;

    wp_rectangle(gc, box->x1, box->y1, box->x2, box->y2, &back, &back);
    wp_rectangle(gc, wp16((long long)box->x1 + w), wp16((long long)box->y1 + w), wp16((long long)box->x2 - w),
                 wp16((long long)box->y2 - w), &back, &back);
    wp_polygon(gc, left, 4, light, light);
    wp_polygon(gc, top, 4, light, light);
    wp_polygon(gc, right, 4, dark, dark);
    wp_polygon(gc, bottom, 4, dark, dark);
    return 1;
}

void switch_sign_bar(void *gc, const wp_box_t *box, int shadow_width, int vertical)
{
    const _hmi_color_t black = {0, 0, 0};
    const long long sw = shadow_width;
    if (vertical) {
        const long long n = box->h - 2 * sw;
        const int xm = box->x1 + box->w / 2;
        wp_line(gc, xm, wp16(box->y1 + sw + n / 3), xm, wp16(box->y2 - sw - n / 3), 5, 1, &black);
    } else {
        const long long m = box->w - 2 * sw;
        const int ym = box->y1 + box->h / 2;
        wp_line(gc, wp16(box->x1 + sw + m / 3), ym, wp16(box->x2 - sw - m / 3), ym, 5, 1, &black);
    }
}

int switch_arrow_button(void *gc, uint32_t top_left, uint32_t bottom_right, const switch_bevel_record_t *record,
                        switch_head_routine head, switch_shaft_routine shaft)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    int points[6];
    head(points, b.x1, b.y1, b.w / 2, b.h / 2);
    if (!switch_bevel_face(gc, &b, record))
        return 1;
    const _hmi_color_t symbol = switch_symbol_color(record);
    wp_polygon(gc, points, 3, &symbol, &symbol);
    int rects[8];
    shaft(&b, rects);
    wp_rectangle(gc, rects[0], rects[1], rects[2], rects[3], &symbol, &symbol);
    wp_rectangle(gc, rects[4], rects[5], rects[6], rects[7], &symbol, &symbol);
    return 1;
}

int switch_bevel_draw(void *gc, hmi_widget_t *widget, switch_bevel_routine routine)
{
    switch_bevel_record_t record;
    memset(&record, 0, sizeof record);
    switch_prepare(widget, &switch_bevel_layout, &record);
    return routine(gc, widget->corner[0], widget->corner[1], &record);
}
