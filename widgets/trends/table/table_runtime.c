/* Runtime block of the table. */
#include "table_runtime.h"

#include "guibridge.h"
#include "wpruntime.h"

/* More rows (or columns) than this leave every cell 0 pixels high (or
   wide) in any 16-bit rectangle; beyond it they would only repeat lines
   already drawn. */
#define TABLE_MAX_CELLS 65536

/* Only the upper end needs a limit, since counts of 0 or less are turned away before this is
   called. */
static int32_t limited(int32_t cells)
{
    return cells > TABLE_MAX_CELLS ? TABLE_MAX_CELLS : cells;
}

int table_draw_grid(void *gc, uint32_t topLeft, uint32_t bottomRight, int32_t rows, int32_t columns,
                    int32_t pattern, uint32_t edgeColor, uint32_t lineColor, uint32_t rowHeadFill,
                    uint32_t columnHeadFill, int32_t edgeWidth, int32_t tableWidth, int32_t edgeStyle,
                    int32_t tableStyle)
{
    /* This also keeps the divisions below from dividing by zero. */
    if (rows <= 0 || columns <= 0)
        return 1;
    const int32_t R = limited(rows), C = limited(columns);
    const _hmi_rect_t r = hmi_rect_from_corners(topLeft, bottomRight);
    const int X1 = r.x1, Y1 = r.y1, X2 = r.x2, Y2 = r.y2;
    /* Cells have whole pixel sizes. With X1 0, X2 100 and 3 columns, W is 33 and XR is 99, so the
       last pixel stays outside the grid and the right edge is drawn at 99 rather than 100. */
    const int H = (Y2 - Y1) / R;
    const int W = (X2 - X1) / C;
    const int XR = X1 + C * W;
    const int YB = Y1 + R * H;

    const _hmi_color_t white = {255, 255, 255};
    const _hmi_color_t edge = hmi_color_from_word(edgeColor);
    const _hmi_color_t line = hmi_color_from_word(lineColor);
    const _hmi_color_t rowFill = hmi_color_from_word(rowHeadFill);
    const _hmi_color_t columnFill = hmi_color_from_word(columnHeadFill);

    /* The fills come before the lines, which would otherwise be covered by them. */
    if (pattern == 1 || pattern == 3) {
        /* With both heads the corner cell is left out here and in the column loop, because it gets
           its own two-coloured fill below. */
        for (int j = pattern == 3 ? 1 : 0; j < C; ++j)
            hmi_gui_rectangle(gc, X1 + j * W, Y1, X1 + (j + 1) * W, Y1 + H, &white, &rowFill);
    }
    if (pattern == 2 || pattern == 3) {
        for (int i = pattern == 3 ? 1 : 0; i < R; ++i)
            hmi_gui_rectangle(gc, X1, Y1 + i * H, X1 + W, Y1 + (i + 1) * H, &white, &columnFill);
    }
    if (pattern == 3) {
        /* Both triangles share the diagonal from the cell's top left to its bottom right. The
           upper one ends at the top right corner and takes the row head's colour, the lower one at
           the bottom left and takes the column head's. */
        const int upper[6] = {X1, Y1, X1 + W, Y1 + H, X1 + W, Y1};
        const int lower[6] = {X1, Y1, X1 + W, Y1 + H, X1, Y1 + H};
        hmi_gui_polygon(gc, upper, 3, &white, &rowFill);
        hmi_gui_polygon(gc, lower, 3, &white, &columnFill);
        hmi_gui_line(gc, X1, Y1, X1 + W, Y1 + H, tableWidth, tableStyle, &line);
    }

    if (pattern >= 0 && pattern <= 3) {
        /* Inner lines run from 1 to R - 1; the lines at 0 and R belong to the outer edge. Three
           rows therefore get two inner lines. */
        for (int i = 1; i < R; ++i)
            hmi_gui_line(gc, X1, Y1 + i * H, XR, Y1 + i * H, tableWidth, tableStyle, &line);
        for (int j = 1; j < C; ++j)
            hmi_gui_line(gc, X1 + j * W, Y1, X1 + j * W, YB, tableWidth, tableStyle, &line);
    }

    /* The edge is drawn last so that it lies over the ends of the inner lines and the borders of
       the filled cells. */
    hmi_gui_line(gc, X1, Y1, XR, Y1, edgeWidth, edgeStyle, &edge);
    hmi_gui_line(gc, X1, Y1, X1, YB, edgeWidth, edgeStyle, &edge);
    hmi_gui_line(gc, X1, YB, XR, YB, edgeWidth, edgeStyle, &edge);
    hmi_gui_line(gc, XR, Y1, XR, YB, edgeWidth, edgeStyle, &edge);
    return 1;
}

/* The "ulong" word of a property (every property of the table is one), 0
   when the widget lacks it. */
static int32_t word(hmi_widget_t *widget, const char *name)
{
    /* A stored word above 2147483647 comes out negative, for example 4294967295 as -1; as a row or
       column count it makes the grid draw nothing. */
    return (int32_t)wp_prop_ulong(widget, name);
}

/* A line style: the stored choice plus one (the 32-bit word plus one, as
   the word wraps), solid when missing. */
static int32_t style(hmi_widget_t *widget, const char *name)
{
    return wp_prop_has(widget, name) ? (int32_t)(wp_prop_ulong(widget, name) + 1u) : 1;
}

static int table_draw(void *gc, hmi_widget_t *widget)
{
    /* Colours pass through the signed type and back, which leaves their 32 bits unchanged. */
    return table_draw_grid(gc, widget->corner[0], widget->corner[1], word(widget, "row"), word(widget, "column"),
                           word(widget, "pattern"), (uint32_t)word(widget, "edgecolor"),
                           (uint32_t)word(widget, "linecolor"), (uint32_t)word(widget, "rowheadfillcolor"),
                           (uint32_t)word(widget, "columnheadfillcolor"), word(widget, "edgelinewidth"),
                           word(widget, "tablelinewidth"), style(widget, "edgestyle"), style(widget, "tablestyle"));
}

/* The slots stand for create, draw, destroy, changed and event. The table keeps no private data,
   so it needs only the second. */
static const widget_class_ops table_ops = {NULL, table_draw, NULL, NULL, NULL};

int table_init(void)
{
    return hmi_register_widget_class("table", &table_ops);
}
