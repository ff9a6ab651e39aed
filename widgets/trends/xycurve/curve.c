/* Runtime block of the XY trend chart. */
#include "curve.h"

#include "guibridge.h"
#include "wpruntime.h"

#include <assert.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

/* The most values a curve's buffers hold per read. */
#define XYCURVE_MAX_POINTS 65535

/* ------------------------------------------------------------------------
 * Helpers
 * ---------------------------------------------------------------------- */

/* The name of a numbered property, e.g. "dataxname3". */
static const char *numbered(char *buf, size_t size, const char *pattern, int n)
{
    /* The result is the caller's own buffer, so a name lasts until the next call with that buffer.
       A name too long for it is cut off. */
    snprintf(buf, size, pattern, n);
    return buf;
}

/* v taken as the signed 16-bit coordinate the drawing uses. */
static int s16(long long v)
{
    /* Only the low 16 bits count: 65535 becomes -1 and 40000 becomes -25536. */
    return (int16_t)(uint16_t)((unsigned long long)v & 0xFFFFu);
}

/* v truncated toward zero; a value no int holds (NaN included) gives 0. */
static int truncated(double v)
{
    /* Converting a double outside the range of int is undefined in C, hence the test first. The
       lower bound is one further out because -2147483648.5 still truncates to a valid int. */
    if (!isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0)
        return 0;
    return (int)v;
}

/* A grid count, kept within what a "ushort" property holds and within the
   lines the plot's extent (in pixels) can tell apart: more would fall on
   one another. */
static int grid_lines(int v, long long extent)
{
    /* A plot 100 pixels wide takes at most 99 lines; an extent of 0 or 1 takes none. */
    const long long pixels = extent < 0 ? -extent : extent;
    const long long most = pixels > 1 ? pixels - 1 : 0;
    const int n = v < 0 ? 0 : v > 65535 ? 65535 : v;
    return n > most ? (int)most : n;
}

/* The share of value within [min, max]; an empty range counts as 0. */
static double share(float value, float min, float max)
{
    /* The subtraction is done in double, where two large floats can't overflow. A value of 25 in 0
       to 100 gives 0.25; a value outside the range gives a share below 0 or above 1. */
    const double range = (double)max - (double)min;
    return range != 0.0 ? ((double)value - (double)min) / range : 0.0;
}

/* Empty text counts as blank, and so does a text of spaces only; a tab doesn't. */
static int is_blank(const char *text)
{
    for (; *text; ++text)
        if (*text != ' ')
            return 0;
    return 1;
}

static float value_at(const unsigned char *buffer, int index, int size, int type)
{
    float out = 0.0f;
    /* Slots are packed by the column's actual value size, not by the largest one. The result
       starts at 0, which is what the caller gets if the conversion writes nothing. */
    data_convert_to_float(type, buffer + (size_t)index * (size_t)size, &out);
    return out;
}

static void free_buffers(xycurve_priv_t *rec)
{
    /* Walks the slots of all possible curves, not just the ones in use, so it also fits a record
       that was only partly built. Clearing the pointers keeps a second call from freeing them
       again. */
    for (int i = 0; i < XYCURVE_MAX_LINES; ++i) {
        sys_free(rec->xvalues[i]);
        sys_free(rec->xshown[i]);
        sys_free(rec->yvalues[i]);
        sys_free(rec->yshown[i]);
        rec->xvalues[i] = rec->xshown[i] = rec->yvalues[i] = rec->yshown[i] = NULL;
    }
}

static int file_mode(const xycurve_priv_t *rec)
{
    return rec->datasource == 1;
}

/* ------------------------------------------------------------------------
 * Routines of the record
 * ---------------------------------------------------------------------- */

rtdb_log_data_t *xycurve_find_log_data(const xycurve_priv_t *rec, const char *name)
{
    /* In file mode the record has no log to search; the columns are then read from the file by
       name. */
    if (!name || !*name || is_blank(name) || file_mode(rec))
        return NULL;
    return rtdb_data_log_get_data_by_name(rec->log, name);
}

int xycurve_fill_filename(xycurve_priv_t *rec, hmi_widget_t *widget)
{
    const int location = wp_prop_char(widget, "filepath");
    const char *name = wp_prop_string(widget, "filename");
    /* Without a name the previous file name in the record stays as it was. */
    if (!name)
        return 0;
    return rtdb_log_fill_filename(rec->filename, (int)sizeof rec->filename, location, name);
}

int xycurve_draw_frame(void *gc, uint32_t corner1, uint32_t corner2, const xycurve_priv_t *rec)
{
    const _hmi_rect_t r = hmi_rect_from_corners(corner1, corner2);
    const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    const _hmi_color_t back = hmi_color_from_word(rec->backcolor);
    const _hmi_color_t fore = hmi_color_from_word(rec->forecolor);
    const _hmi_color_t hline = hmi_color_from_word(rec->hlinecolor);
    const _hmi_color_t vline = hmi_color_from_word(rec->vlinecolor);
    const _hmi_color_t text = hmi_color_from_word(rec->textcolor);
    /* The margins are taken off each side. xycurve_draw computes the same four limits and must
       keep to the same formula, or the curves would not fit the frame. */
    const int top = s16(y1 + rec->vspace), bottom = s16(y2 - rec->vspace);
    const int left = s16(x1 + rec->hspace), right = s16(x2 - rec->hspace);
    const long long height = bottom - top, width = right - left;
    /* hlines divides the width, so its lines run from top to bottom; vlines divides the height, so
       its lines run from left to right. Each count is therefore limited by the extent it divides. */
    const int hlines = grid_lines(rec->hlines, width), vlines = grid_lines(rec->vlines, height);

    hmi_gui_rectangle(gc, x1, y1, x2, y2, &back, &back);

    /* The labels include both ends, so there are vlines + 2 of them. With ymin 0, ymax 100 and 4
       lines they read 0, 20, 40, 60, 80 and 100, starting at the bottom because screen y grows
       downward. */
    for (int i = 0; i <= vlines + 1; ++i) {
        const float value = rec->ymin + (rec->ymax - rec->ymin) * (float)i / (float)(vlines + 1);
        const int y = s16(bottom - (i * height) / (vlines + 1));
        hmi_gui_text(gc, x1, y - 5, s16(x1 + rec->hspace), y + 20, float2str(value), 0, &text, 1);
    }

    for (int j = 0; j <= hlines + 1; ++j) {
        const float value = rec->xmin + (rec->xmax - rec->xmin) * (float)j / (float)(hlines + 1);
        /* Multiplying before dividing, in 64 bits, spreads the rounding evenly: a width of 100
           with 2 lines gives offsets 0, 33, 66 and 100. */
        const int x = s16(left + (j * width) / (hlines + 1));
        hmi_gui_text(gc, x - 5, bottom, x + 30, s16(bottom + rec->vspace), float2str(value), 0, &text, 1);
    }

    /* The plot area covers the background, and the grid lines follow it; in the opposite order
       this fill would hide them. */
    hmi_gui_rectangle(gc, left, top, right, bottom, &fore, &fore);
    for (int k = 1; k <= hlines; ++k) {
        const int x = s16(left + (k * width) / (hlines + 1));
        hmi_gui_line(gc, x, top, x, bottom, 0, 1, &hline);
    }
    for (int k = 1; k <= vlines; ++k) {
        const int y = s16(top + (k * height) / (vlines + 1));
        hmi_gui_line(gc, left, y, right, y, 0, 1, &vline);
    }
    return 1;
}

/* ------------------------------------------------------------------------
 * Callbacks
 * ---------------------------------------------------------------------- */

static void destroy_record(xycurve_priv_t *rec)
{
    /* The log and its columns are looked up, not allocated here, so only the buffers and the
       record itself are freed. */
    free_buffers(rec);
    sys_free(rec);
}

static int xycurve_create(hmi_widget_t *widget)
{
    /* Where assertions are compiled out, the test below still refuses a second record, which would
       otherwise replace the first and leak it. */
    assert(widget->priv == NULL);
    if (widget->priv)
        return 0;
    /* The zeroed memory matters: cleanup relies on unused buffer pointers being NULL, and the
       first comparison in xycurve_changed on counts of 0. */
    xycurve_priv_t *rec = (xycurve_priv_t *)sys_calloc(1, sizeof *rec);
    if (!rec)
        return 0;

    /* Each buffer holds maxpoints values of up to 8 bytes; the byte counts
       stay within an int. */
    const uint32_t maxpoints = wp_prop_ulong(widget, "maxpoints");
    /* Up to the curve loop no buffers exist, so a failure frees just the record; inside the loop
       it goes through the common exit. */
    if (!wp_prop_has(widget, "maxpoints") || maxpoints == 0 || maxpoints > INT32_MAX / XYCURVE_VALUE_SIZE) {
        sys_free(rec);
        return 0;
    }
    /* The buffers hold what the chart can display: "points" asks for at
       most 65535 values, and so many are kept also where it is absent. */
    rec->capacity = (int32_t)(maxpoints > XYCURVE_MAX_POINTS ? XYCURVE_MAX_POINTS : maxpoints);

    const uint32_t linenum = wp_prop_ulong(widget, "linenum");
    if (linenum > XYCURVE_MAX_LINES) {
        sys_free(rec);
        return 0;
    }
    rec->linenum = (int32_t)linenum;

    rec->datasource = wp_prop_uchar(widget, "datasource");
    if (rec->datasource == 1)
        xycurve_fill_filename(rec, widget);

    /* The log name property must exist in file mode too, although only memory mode uses it to find
       a log. */
    const char *logname = wp_prop_string(widget, "logname");
    if (!logname) {
        sys_free(rec);
        return 0;
    }

    char name[32];
    for (int i = 0; i < rec->linenum; ++i) {
        const char *xname = wp_prop_string(widget, numbered(name, sizeof name, "dataxname%d", i + 1));
        const char *yname = wp_prop_string(widget, numbered(name, sizeof name, "datayname%d", i + 1));
        /* A missing property fails the widget, while an empty or unknown name merely leaves the
           curve without that column; a later pass of xycurve_changed can still find it. */
        if (!xname || !yname)
            goto fail;
        if (!file_mode(rec)) {
            /* The log is looked up inside the loop, so a chart with no curves doesn't need an
               existing log. */
            rec->log = rtdb_get_data_log_by_name(logname);
            if (!rec->log)
                goto fail;
            rtdb_log_data_t *x = xycurve_find_log_data(rec, xname);
            if (x) {
                if (x->size > XYCURVE_VALUE_SIZE)
                    goto fail;
                rec->xdata[i] = x;
                rec->xsize[i] = x->size;
                rec->xtype[i] = x->type;
            }
            rtdb_log_data_t *y = xycurve_find_log_data(rec, yname);
            if (y) {
                if (y->size > XYCURVE_VALUE_SIZE)
                    goto fail;
                rec->ydata[i] = y;
                rec->ysize[i] = y->size;
                rec->ytype[i] = y->type;
            }
        }
        /* Despite its name this is a number of values; sys_calloc multiplies it by the slot size. */
        const size_t bytes = (size_t)rec->capacity;
        /* The values buffers take each read and are what the draw callback plots. The shown
           buffers keep the data of the last reported change, so that the next read can be compared
           with it. */
        rec->xvalues[i] = (unsigned char *)sys_calloc(bytes, XYCURVE_VALUE_SIZE);
        rec->xshown[i] = (unsigned char *)sys_calloc(bytes, XYCURVE_VALUE_SIZE);
        rec->yvalues[i] = (unsigned char *)sys_calloc(bytes, XYCURVE_VALUE_SIZE);
        rec->yshown[i] = (unsigned char *)sys_calloc(bytes, XYCURVE_VALUE_SIZE);
        if (!rec->xvalues[i] || !rec->xshown[i] || !rec->yvalues[i] || !rec->yshown[i])
            goto fail;
    }
    /* The record is attached only once it is complete, so the other callbacks never see a partly
       built one. */
    widget->priv = rec;
    return 1;

fail:
    destroy_record(rec);
    return 0;
}

static void xycurve_destroy(hmi_widget_t *widget)
{
    if (!widget->priv)
        return;
    destroy_record((xycurve_priv_t *)widget->priv);
    widget->priv = NULL;
}

/* Follows a curve's column to the name its property holds now: the same
   name keeps the column, an unknown name drops it, a column wider than a
   buffer slot is not taken. */
static void follow_column(const xycurve_priv_t *rec, const char *name, rtdb_log_data_t **column, int32_t *size,
                          uint8_t *type)
{
    /* All three parts are needed before the comparison, since strcmp can't take a null pointer. */
    if (*column && name && (*column)->name && !strcmp((*column)->name, name))
        return;
    /* Size and type change only together with the column. If the new column is too wide, the
       previous one stays in use with its own size and type. */
    rtdb_log_data_t *found = xycurve_find_log_data(rec, name);
    if (!found) {
        *column = NULL;
    } else if (found->size <= XYCURVE_VALUE_SIZE) {
        *column = found;
        *size = found->size;
        *type = found->type;
    }
}

/* A count a reader returned, as a copy length: within 0 and max, and 0
   when the reader set a value size the buffers do not hold. */
static int checked_count(int n, int max, int32_t *size)
{
    /* With the size within 1 and the slot size and the count within max, the product of both can't
       exceed the buffer. Resetting the size also keeps later offsets in range. */
    if (*size <= 0 || *size > XYCURVE_VALUE_SIZE) {
        *size = XYCURVE_VALUE_SIZE;
        return 0;
    }
    return n < 0 ? 0 : n > max ? max : n;
}

/* Reads every curve again and returns 1 when something differs from the data last reported, or
   when a click waits to be drawn. It updates the counts that the draw callback uses. */
static int xycurve_changed(hmi_widget_t *widget)
{
    xycurve_priv_t *rec = (xycurve_priv_t *)widget->priv;
    if (!rec)
        return 0;

    /* This member is filled by the draw callback, so before the first draw it is 0 and no data is
       read. */
    int m = rec->maxpoints;
    if (wp_prop_has(widget, "points")) {
        /* With maxpoints 1000, a "points" of 200 gives 200, while 0 or 5000 leaves 1000. Only the
           low 16 bits count, so 65536 acts like 0. */
        const int points = (int)(wp_prop_ulong(widget, "points") & 0xFFFF);
        if (points != 0 && points <= rec->maxpoints)
            m = points;
    }
    /* "maxpoints" may have grown since the buffers were made. */
    if (m > rec->capacity)
        m = rec->capacity;
    /* A "maxpoints" above 2147483647 is stored as a negative number; it then reads nothing. */
    if (m < 0)
        m = 0;

    int result = 0;
    char name[32];
    for (int i = 0; i < rec->linenum; ++i) {
        int nx = 0, ny = 0;
        const char *xname = wp_prop_string(widget, numbered(name, sizeof name, "dataxname%d", i + 1));
        if (!file_mode(rec)) {
            const char *yname = wp_prop_string(widget, numbered(name, sizeof name, "datayname%d", i + 1));
            /* The names are checked on each pass, so a curve follows its properties when they
               change at run time. */
            follow_column(rec, xname, &rec->xdata[i], &rec->xsize[i], &rec->xtype[i]);
            follow_column(rec, yname, &rec->ydata[i], &rec->ysize[i], &rec->ytype[i]);
            if (rec->xdata[i] && m > 0)
                nx = rtdb_get_log_data_and_time(rec->log, rec->xdata[i], rec->xvalues[i], m, 0, 0);
            if (rec->ydata[i] && m > 0)
                ny = rtdb_get_log_data_and_time(rec->log, rec->ydata[i], rec->yvalues[i], m, 0, 0);
        } else {
            const int start = (int)wp_prop_ulong(widget, "startpoint");
            /* The file name is put together again for each curve, so a changed "filepath" or
               "filename" takes effect with the next read. */
            xycurve_fill_filename(rec, widget);
            /* The size is set to the full slot before the read, because the reader may replace it;
               if nothing is read, a valid size remains. */
            rec->xsize[i] = XYCURVE_VALUE_SIZE;
            if (m > 0)
                nx = rtdb_get_log_data_and_time_from_file(rec->filename, xname, rec->xvalues[i], &rec->xsize[i],
                                                          &rec->xtype[i], m, start, 0, 0);
            const char *yname = wp_prop_string(widget, numbered(name, sizeof name, "datayname%d", i + 1));
            rec->ysize[i] = XYCURVE_VALUE_SIZE;
            if (m > 0)
                ny = rtdb_get_log_data_and_time_from_file(rec->filename, yname, rec->yvalues[i], &rec->ysize[i],
                                                          &rec->ytype[i], m, start, 0, 0);
        }
        /* From here on the counts and sizes are within the buffers, which the comparison and the
           copies below depend on. */
        nx = checked_count(nx, m, &rec->xsize[i]);
        ny = checked_count(ny, m, &rec->ysize[i]);

        const size_t xbytes = (size_t)nx * (size_t)rec->xsize[i];
        const size_t ybytes = (size_t)ny * (size_t)rec->ysize[i];
        /* The counts are compared first, so memcmp runs only when the new read is as long as the
           last one. It compares raw bytes, not converted numbers. */
        const int differs = nx != rec->xcount[i] || ny != rec->ycount[i] ||
                            (nx > 0 && memcmp(rec->xvalues[i], rec->xshown[i], xbytes) != 0) ||
                            (ny > 0 && memcmp(rec->yvalues[i], rec->yshown[i], ybytes) != 0);
        /* Once one curve has changed, the curves after it are copied as well; for equal data that
           changes nothing. */
        if (differs || result) {
            memcpy(rec->xshown[i], rec->xvalues[i], xbytes);
            rec->xcount[i] = nx;
            if (file_mode(rec) || rec->ydata[i]) {
                memcpy(rec->yshown[i], rec->yvalues[i], ybytes);
                rec->ycount[i] = ny;
            }
            result = 1;
        }
    }
    /* A click alters no data, so it has to report a change by itself for the indicator to be drawn
       at the new place. */
    if (rec->click_pending == 1)
        result = 1;
    return result;
}

/* Moves a marked point inside the plot area. */
static void keep_inside(int *x, int *y, int left, int top, int right, int bottom)
{
    /* The marker reaches 2 pixels to each side, hence the step inward: with left at 50, an x of 40
       becomes 52. A point on the border itself stays where it is. */
    if (*x < left)
        *x = left + 2;
    else if (*x > right)
        *x = right - 2;
    if (*y < top)
        *y = top + 2;
    else if (*y > bottom)
        *y = bottom - 2;
}

static void draw_marker(void *gc, int style, int *x, int *y, int left, int top, int right, int bottom,
                        const _hmi_color_t *color)
{
    /* Other styles draw no marker and leave the point as it is. The position is changed through
       the pointers, so the line that follows runs to the moved point. */
    if (style == 0 || style == 112) {
        keep_inside(x, y, left, top, right, bottom);
        gui_rectangle(gc, *x - 2, *y - 2, *x + 2, *y + 2, color, color);
    } else if (style == 1 || style == 113) {
        keep_inside(x, y, left, top, right, bottom);
        /* The triangle points upward: its tip is 2 pixels above the point and its base 2 pixels
           below. */
        const int points[6] = {*x, *y - 2, *x - 2, *y + 2, *x + 2, *y + 2};
        gui_polygon(gc, points, 3, color, color);
    }
}

/* Copies the properties into the record before each draw. An absent property keeps the earlier
   value, which is 0 at first. xycurve_changed therefore works with the "maxpoints" of the latest
   draw. */
static void refresh_chart(xycurve_priv_t *rec, hmi_widget_t *widget)
{
    char name[32];
    if (wp_prop_has(widget, "xmaxvalue"))
        rec->xmax = wp_prop_float(widget, "xmaxvalue");
    if (wp_prop_has(widget, "xminvalue"))
        rec->xmin = wp_prop_float(widget, "xminvalue");
    if (wp_prop_has(widget, "ymaxvalue"))
        rec->ymax = wp_prop_float(widget, "ymaxvalue");
    if (wp_prop_has(widget, "yminvalue"))
        rec->ymin = wp_prop_float(widget, "yminvalue");
    if (wp_prop_has(widget, "maxpoints"))
        rec->maxpoints = (int32_t)wp_prop_ulong(widget, "maxpoints");
    if (wp_prop_has(widget, "backcolor"))
        rec->backcolor = wp_prop_ulong(widget, "backcolor");
    if (wp_prop_has(widget, "forecolor"))
        rec->forecolor = wp_prop_ulong(widget, "forecolor");
    if (wp_prop_has(widget, "hlines"))
        rec->hlines = wp_prop_ushort(widget, "hlines");
    if (wp_prop_has(widget, "vlines"))
        rec->vlines = wp_prop_ushort(widget, "vlines");
    if (wp_prop_has(widget, "frame_h_space"))
        rec->hspace = wp_prop_ushort(widget, "frame_h_space");
    if (wp_prop_has(widget, "frame_v_space"))
        rec->vspace = wp_prop_ushort(widget, "frame_v_space");
    if (wp_prop_has(widget, "hlinecolor"))
        rec->hlinecolor = wp_prop_ulong(widget, "hlinecolor");
    if (wp_prop_has(widget, "vlinecolor"))
        rec->vlinecolor = wp_prop_ulong(widget, "vlinecolor");
    if (wp_prop_has(widget, "textcolor"))
        rec->textcolor = wp_prop_ulong(widget, "textcolor");
    for (int i = 0; i < XYCURVE_MAX_LINES; ++i) {
        /* The call fills name, and the line below reads the property under that same name. */
        if (wp_prop_has(widget, numbered(name, sizeof name, "linecolor%d", i + 1)))
            rec->linecolor[i] = wp_prop_ulong(widget, name);
        if (wp_prop_has(widget, numbered(name, sizeof name, "dotstyle%d", i + 1)))
            rec->dotstyle[i] = (int32_t)wp_prop_ulong(widget, name);
    }
}

/* The value of an optional offset property, 0 when absent. */
static float offset(hmi_widget_t *widget, const char *pattern, int n)
{
    char name[32];
    numbered(name, sizeof name, pattern, n);
    return wp_prop_has(widget, name) ? wp_prop_float(widget, name) : 0.0f;
}

/* Stores value into the variable named by the property, when both exist. */
static void store_value(hmi_widget_t *widget, const char *pattern, int n, float value)
{
    char name[32];
    const char *variable = wp_prop_string(widget, numbered(name, sizeof name, pattern, n));
    if (variable && hmidb_get_data_by_name(variable))
        hmidb_set_value_by_float(variable, value);
}

static int xycurve_draw(void *gc, hmi_widget_t *widget)
{
    xycurve_priv_t *rec = (xycurve_priv_t *)widget->priv;
    if (!rec)
        return 0;
    /* The margins, ranges and colours used below come from the record, so this has to run first. */
    refresh_chart(rec, widget);

    const _hmi_rect_t r = hmi_rect_from_corners(widget->corner[0], widget->corner[1]);
    const int left = s16(r.x1 + rec->hspace), top = s16(r.y1 + rec->vspace);
    const int right = s16(r.x2 - rec->hspace), bottom = s16(r.y2 - rec->vspace);
    /* The frame fills the whole widget and must come before the curves, or it would paint over
       them. */
    xycurve_draw_frame(gc, widget->corner[0], widget->corner[1], rec);

    const _hmi_color_t first = hmi_color_from_word(rec->linecolor[0]);
    for (int i = 0; i < rec->linenum; ++i) {
        /* In memory mode a curve needs both of its columns. File mode has no column pointers, and
           there the counts alone decide. */
        if (!file_mode(rec) && (!rec->xdata[i] || !rec->ydata[i]))
            continue;
        const _hmi_color_t color = hmi_color_from_word(rec->linecolor[i]);
        /* A pair needs both its values: the points run to the shorter of
           the two reads. */
        const int count = rec->xcount[i] < rec->ycount[i] ? rec->xcount[i] : rec->ycount[i];
        for (int j = 0; j < count; ++j) {
            float xv = value_at(rec->xvalues[i], j, rec->xsize[i], rec->xtype[i]);
            float yv = value_at(rec->yvalues[i], j, rec->ysize[i], rec->ytype[i]);
            gui_set_line_style(gc, 0, &color, 0);
            /* The offsets are added before the limits, so the sum is what gets limited: 95 plus 10
               with xmax 100 is drawn at 100. */
            xv += offset(widget, "adddatax%d", i + 1);
            yv += offset(widget, "adddatay%d", i + 1);
            if (xv > rec->xmax)
                xv = rec->xmax;
            if (xv < rec->xmin)
                xv = rec->xmin;
            if (yv > rec->ymax)
                yv = rec->ymax;
            if (yv < rec->ymin)
                yv = rec->ymin;
            /* With left 50, right 250 and a range of 0 to 100, the value 25 gives 50 + 0.25 * 200
               = 100. The y below is taken off the bottom, so larger values stand higher. */
            int x = left + truncated(share(xv, rec->xmin, rec->xmax) * (double)(right - left));
            int y = bottom - truncated(share(yv, rec->ymin, rec->ymax) * (double)(bottom - top));
            draw_marker(gc, rec->dotstyle[i], &x, &y, left, top, right, bottom, &color);
            /* The first point only places the pen; each later one draws a line from the point
               before it. */
            if (j == 0)
                gui_moveto(gc, x, y);
            else
                gui_lineto(gc, x, y);
        }
        /* The line style goes back to the first curve's colour after each curve. */
        hmi_gui_set_line_style(gc, 0, &first, 1);
    }

    const uint32_t indword = wp_prop_word(widget, "indcolor", WP_ULONG, 0xFF0000u);
    /* Without the indicator the draw ends here, so no values are stored into variables either. */
    if (!wp_prop_has(widget, "enableind") || wp_prop_uchar(widget, "enableind") == 0)
        return 1;
    const _hmi_color_t indicator = hmi_color_from_word(indword);
    /* The line is drawn only where the click lies within the plot area; the search for values
       below runs in either case. */
    if (left <= rec->click_x && rec->click_x <= right)
        hmi_gui_line(gc, rec->click_x, top, rec->click_x, bottom, 1, 1, &indicator);
    for (int i = 0; i < rec->linenum; ++i) {
        for (int j = 0; j < rec->xcount[i]; ++j) {
            /* The position is computed from the value as read, without offset or limits, and it is
               this value that goes into the variable. */
            const float xv = value_at(rec->xvalues[i], j, rec->xsize[i], rec->xtype[i]);
            const int x = left + truncated(share(xv, rec->xmin, rec->xmax) * (double)(right - left));
            /* The first point within 2 pixels wins, not the nearest: for a click at 100 and points
               at 97, 99 and 100, the one at 99 is taken. */
            if (x < rec->click_x - 2 || x > rec->click_x + 2)
                continue;
            store_value(widget, "valuexvarname%d", i + 1, xv);
            /* Past the Y read there is no Y value to give. */
            if (j < rec->ycount[i])
                store_value(widget, "valueyvarname%d", i + 1,
                            value_at(rec->yvalues[i], j, rec->ysize[i], rec->ytype[i]));
            break;
        }
    }
    /* The click has now been drawn, so xycurve_changed stops reporting it. */
    rec->click_pending = 0;
    return 1;
}

static int xycurve_event(hmi_widget_t *widget, const char *event, unsigned int point)
{
    xycurve_priv_t *rec = (xycurve_priv_t *)widget->priv;
    /* Only a click is handled, and only with the indicator switched on; otherwise the answer is 0
       and the record stays unchanged. */
    if (!rec || !event || strcmp(event, "click") != 0)
        return 0;
    if (!wp_prop_has(widget, "enableind") || wp_prop_uchar(widget, "enableind") == 0)
        return 0;
    /* The upper 16 bits are taken as a signed x, so 0x00640032 gives 100. The lower half isn't
       used. */
    rec->click_x = (int16_t)(uint16_t)(point >> 16);
    rec->click_pending = 1;
    return 1;
}

/* The order is create, draw, destroy, changed, event; it must match the members of
   widget_class_ops. */
static const widget_class_ops xycurve_ops = {xycurve_create, xycurve_draw, xycurve_destroy, xycurve_changed,
                                             xycurve_event};

int xycurve_init(void)
{
    /* The answer of the registration is not passed on; the function returns 1 regardless. */
    hmi_register_widget_class("xycurve", &xycurve_ops);
    return 1;
}
