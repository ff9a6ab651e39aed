/* Runtime block of the guides. */
#include "guides_runtime.h"

#include "meterdraw.h"

/* y1 + h * fraction, the product in double precision truncated toward
   zero, as a 16-bit coordinate. */
static int guides_rail_row(int y1, int h, double fraction)
{
    /* With y1 = 0 and h = 99, a fraction of 0.1 gives 9.9 and thus row 9. */
    return wp16(y1 + (long long)((double)h * fraction));
}

/* Paints from back to front, so the order of the calls decides what covers what: rail, rollers,
   posts, then the truss. */
int gui_guides(void *gc, uint32_t top_left, uint32_t bottom_right, guides_record_t *record)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
    const int w = wp16(b.w), h = wp16(b.h);
    const int n = wp16(record->count), lw = wp16(record->line_width);
    const _hmi_color_t beam = hmi_color_from_word(record->guidescolor);
    const _hmi_color_t up = hmi_color_from_word(record->upcolor);
    const _hmi_color_t centre = hmi_color_from_word(record->s_color);
    const _hmi_color_t edge = hmi_color_from_word(record->e_color);
    const _hmi_color_t black = {0, 0, 0};

    /* For y1 = 0, y2 = 100 and h = 100 the upper beam lies at row 40 and the black line at row 80,
       while the rail spans rows 10 to 30. */
    const int yU = wp16(y1 + (2 * h) / 5);
    const int yD = wp16(y2 - h / 5);

    wp_gradrectangle(gc, x1, guides_rail_row(y1, h, 0.1), x2, guides_rail_row(y1, h, 0.3), &centre, &edge, 33);
    wp_line(gc, x1, y2, x2, y2, lw, 0, &beam);
    /* Without posts only the straight lines are drawn; returning here also keeps the divisions by
       n below from dividing by zero. */
    if (n <= 0) {
        wp_line(gc, x1, yU, x2, yU, lw, 0, &beam);
        wp_line(gc, x1, yD, x2, yD, lw, 0, &black);
        return 1;
    }

#define LEFT(i) ((i) < n ? wp16(x1 + ((long long)(i) * w) / n) : x2)
/* With x1 = 0, w = 100 and n = 3 the centres are 16, 49 and 82, and LEFT gives 0, 33, 66 and
   finally x2. The long long product keeps i * w from overflowing. */
#define CENTRE(i) wp16(x1 + (w / n) / 2 + ((long long)(i) * w) / n)
    for (int i = 0; i < n; ++i)
        wp_ellipse(gc, wp16(CENTRE(i) - lw), y1, wp16(CENTRE(i) + lw), wp16(y1 + 2 * lw), &up, &up);
    /* Each post starts at its roller's centre row and so covers the lower half of the disc. */
    for (int i = 0; i < n; ++i)
        wp_rectangle(gc, wp16(CENTRE(i) - lw), wp16(y1 + lw), wp16(CENTRE(i) + lw), yU, &up, &up);
    for (int i = 0; i < n; ++i)
        wp_line(gc, wp16(CENTRE(i) - lw), wp16(y1 + lw), wp16(CENTRE(i) - lw), yU, 1, 0, &edge);
    for (int i = 0; i < n; ++i)
        wp_line(gc, wp16(CENTRE(i) + lw), wp16(y1 + lw), wp16(CENTRE(i) + lw), yU, 1, 0, &edge);
    /* The arc outlines just the upper half of the roller, the part the post leaves visible. */
    for (int i = 0; i < n; ++i)
        mtr_arc(gc, CENTRE(i), wp16(y1 + lw), lw, 0, 180, &edge, 1);
    wp_line(gc, x1, yU, x2, yU, lw, 0, &beam);
    for (int i = 0; i < n; ++i)
        wp_line(gc, LEFT(i), yU, CENTRE(i), y2, lw, 0, &beam);
    /* Drawn between the two diagonal passes, so it crosses over the falling diagonals and under
       the rising ones. */
    wp_line(gc, x1, yD, x2, yD, lw, 0, &black);
    /* Each rising diagonal ends where the next falling one begins, and the last ends at x2. */
    for (int i = 0; i < n; ++i)
        wp_line(gc, CENTRE(i), y2, LEFT(i + 1), yU, lw, 0, &beam);
#undef LEFT
#undef CENTRE
    return 1;
}

/* A missing property leaves its word 0. */
static int guides_draw(void *gc, hmi_widget_t *widget)
{
    guides_record_t record = {0, 0, 0, 0, 0, 0};
    record.guidescolor = wp_prop_word(widget, "guidescolor", WP_ULONG, 0);
    record.line_width = (int32_t)wp_prop_word(widget, "line_width", WP_ULONG, 0);
    record.e_color = wp_prop_word(widget, "e_color", WP_ULONG, 0);
    record.count = (int32_t)wp_prop_word(widget, "count", WP_ULONG, 0);
    record.s_color = wp_prop_word(widget, "s_color", WP_ULONG, 0);
    record.upcolor = wp_prop_word(widget, "upcolor", WP_ULONG, 0);
    return gui_guides(gc, widget->corner[0], widget->corner[1], &record);
}

/* No changed routine is given: the picture depends on the properties and corners alone, with no
   counter to advance. */
SYM_CLASS(guides_init, "guides", guides_draw, NULL)
