/* The seven-segment digit, the frame elbows and the digit LED. */
#include "digitled_runtime.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

/* Lit segments of the digits 0 to 9, bit i for segment i (F, A, B, C, D, E,
   G). A 1 lights the two left segments. */
#define S(seg) (1u << (seg))
static const unsigned g_digit_segments[10] = {
    S(SEG_A) | S(SEG_B) | S(SEG_C) | S(SEG_D) | S(SEG_E) | S(SEG_F),
    S(SEG_E) | S(SEG_F),
    S(SEG_A) | S(SEG_B) | S(SEG_G) | S(SEG_E) | S(SEG_D),
    S(SEG_A) | S(SEG_B) | S(SEG_G) | S(SEG_C) | S(SEG_D),
    S(SEG_F) | S(SEG_G) | S(SEG_B) | S(SEG_C),
    S(SEG_A) | S(SEG_F) | S(SEG_G) | S(SEG_C) | S(SEG_D),
    S(SEG_A) | S(SEG_F) | S(SEG_G) | S(SEG_E) | S(SEG_D) | S(SEG_C),
    S(SEG_A) | S(SEG_B) | S(SEG_C),
    S(SEG_F) | S(SEG_A) | S(SEG_B) | S(SEG_C) | S(SEG_D) | S(SEG_E) | S(SEG_G),
    S(SEG_A) | S(SEG_B) | S(SEG_C) | S(SEG_D) | S(SEG_F) | S(SEG_G),
};

/* Sets all segment colours, so nothing of the previous digit remains. DIGIT_MINUS lights G alone;
   a code that is neither it nor 0 to 9, such as DIGIT_BLANK, leaves the mask 0 and the whole digit
   unlit. */
void digit_set_segments(digit_seg_t *seg, int digit, uint32_t lit, uint32_t unlit)
{
    unsigned mask = 0;
    if (digit >= 0 && digit <= 9)
        mask = g_digit_segments[digit];
    else if (digit == DIGIT_MINUS)
        mask = S(SEG_G);
    for (int i = 0; i < SEG_COUNT; ++i)
        seg->color[i] = (mask & S(i)) ? lit : unlit;
}

/* ---- segment points ---------------------------------------------------- */

static int middle(int y1, int y2)
{
    /* Counted from the bottom, so an odd height rounds the middle downwards on the screen: 0 and 5
       give 3. */
    return y2 - (y2 - y1) / 2;
}

static void put_points(int *p, const int *values, int n)
{
    memcpy(p, values, sizeof(int) * (size_t)n);
}

/* Upper left segment, as outer top, inner top, inner bottom, outer bottom. The inner edge is
   shorter by w at both ends, and the 2 and 1 leave gaps to the neighbours. A box from 0, 0 to 20,
   40 with w = 4 gives (0, 2), (4, 6), (4, 15) and (0, 19). */
void gui_get_polygon_point1(int *p, int x1, int y1, int x2, int y2, int w)
{
    (void)x2;
    const int mid = middle(y1, y2);
    const int v[8] = {x1, y1 + 2, x1 + w, y1 + 2 + w, x1 + w, mid - 1 - w, x1, mid - 1};
    put_points(p, v, 8);
}

void gui_get_polygon_point2(int *p, int x1, int y1, int x2, int y2, int w)
{
    (void)y2;
    const int v[8] = {x1 + 2, y1, x1 + 2 + w, y1 + w, x2 - 2 - w, y1 + w, x2 - 2, y1};
    put_points(p, v, 8);
}

/* Upper right segment. Here the outer bottom comes second, not last, so digit_unit reads the far
   end at index 2 and 3; the routines for points 4 and 6 share this order. */
void gui_get_polygon_point3(int *p, int x1, int y1, int x2, int y2, int w)
{
    (void)x1;
    const int mid = middle(y1, y2);
    const int v[8] = {x2, y1 + 2, x2, mid - 1, x2 - w, mid - 1 - w, x2 - w, y1 + 2 + w};
    put_points(p, v, 8);
}

void gui_get_polygon_point4(int *p, int x1, int y1, int x2, int y2, int w)
{
    (void)x1;
    const int mid = middle(y1, y2);
    const int v[8] = {x2, mid + 1, x2, y2 - 2, x2 - w, y2 - 2 - w, x2 - w, mid + 1 + w};
    put_points(p, v, 8);
}

void gui_get_polygon_point5(int *p, int x1, int y1, int x2, int y2, int w)
{
    (void)y1;
    const int v[8] = {x1 + 2, y2, x1 + 2 + w, y2 - w, x2 - 2 - w, y2 - w, x2 - 2, y2};
    put_points(p, v, 8);
}

void gui_get_polygon_point6(int *p, int x1, int y1, int x2, int y2, int w)
{
    (void)x2;
    const int mid = middle(y1, y2);
    const int v[8] = {x1, mid + 1, x1, y2 - 2, x1 + w, y2 - 2 - w, x1 + w, mid + 1 + w};
    put_points(p, v, 8);
}

/* Middle bar, a hexagon pointed at both ends: p must hold 12 ints, where the others need 8. The
   right tip sits at index 6 and 7. */
void gui_get_polygon_point7(int *p, int x1, int y1, int x2, int y2, int w)
{
    const int mid = middle(y1, y2), hw = w / 2;
    const int v[12] = {x1 + 2, mid, x1 + w, mid - hw, x2 - w, mid - hw, x2 - 2, mid, x2 - w, mid + hw, x1 + w, mid + hw};
    put_points(p, v, 12);
}

/* ---- digit unit --------------------------------------------------------- */

static void stroke(void *gc, int x1, int y1, int x2, int y2, uint32_t color)
{
    const _hmi_color_t c = mtr_color(color);
    wp_line(gc, x1, y1, x2, y2, 1, 1, &c);
}

void digit_unit(void *gc, int x1, int y1, int x2, int y2, const digit_seg_t *seg)
{
    const int w = digit_width(seg->width);
    int f[8], a[8], b[8], c[8], d[8], e[8], g[12];
    gui_get_polygon_point1(f, x1, y1, x2, y2, w);
    gui_get_polygon_point2(a, x1, y1, x2, y2, w);
    gui_get_polygon_point3(b, x1, y1, x2, y2, w);
    gui_get_polygon_point4(c, x1, y1, x2, y2, w);
    gui_get_polygon_point5(d, x1, y1, x2, y2, w);
    gui_get_polygon_point6(e, x1, y1, x2, y2, w);
    gui_get_polygon_point7(g, x1, y1, x2, y2, w);
    /* Fills each outer segment with w lines, starting on its outer edge; every step moves one
       pixel inwards and shortens the line by one at both ends. With w = 4 in a box from 0, 0 to
       20, 40, F starts at x = 0 from y = 2 to 19 and finishes at x = 3 from 5 to 16. */
    for (int i = 0; i < w; ++i) {
        stroke(gc, f[0] + i, f[1] + i, f[6] + i, f[7] - i, seg->color[SEG_F]);
        stroke(gc, a[0] + i, a[1] + i, a[6] - i, a[7] + i, seg->color[SEG_A]);
        stroke(gc, b[0] - i, b[1] + i, b[2] - i, b[3] - i, seg->color[SEG_B]);
        stroke(gc, c[0] - i, c[1] + i, c[2] - i, c[3] - i, seg->color[SEG_C]);
        stroke(gc, d[0] + i, d[1] - i, d[6] - i, d[7] - i, seg->color[SEG_D]);
        stroke(gc, e[0] + i, e[1] + i, e[2] + i, e[3] - i, seg->color[SEG_E]);
    }
    if (w < -1)
        return;
    /* The middle bar grows up and down from its centre line: w = 4 gives five rows, the outermost
       two pixels shorter at each end. */
    for (int j = 0; j <= w / 2; ++j) {
        stroke(gc, g[0] + j, g[1] - j, g[6] - j, g[7] - j, seg->color[SEG_G]);
        stroke(gc, g[0] + j, g[1] + j, g[6] - j, g[7] + j, seg->color[SEG_G]);
    }
}

#ifndef HMI_PANEL_BUILD
void gui_digitledunit(void *gc, uint32_t top_left, uint32_t bottom_right, const digit_seg_t *seg)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    digit_unit(gc, b.x1, b.y1, b.x2, b.y2, seg);
}
#endif

/* ---- frame elbows ------------------------------------------------------- */

static int trunc_int(double v)
{
    /* Converting a double outside int's range is undefined in C, so it is held at the limits. The
       negated test also catches NaN, which ends at the lower limit. */
    if (!(v > -2147483648.0 && v < 2147483648.0))
        return v > 0 ? 2147483647 : -2147483647 - 1;
    return (int)v;
}

static int elbow_line_end(double v)
{
    return wp16(trunc_int(v));
}

/* Draws one corner of a frame as two arms meeting in a slanted joint: 0x60 top right, 0x61 bottom
   right, 0x62 top left, 0x63 bottom left. Each arm is shaded from its middle line outwards. */
int elbow_piece(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int piece,
                int width, int kind)
{
    if (piece < 0x60 || piece > 0x63)
        return 1;
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int X1 = b.x1, Y1 = b.y1, X2 = b.x2, Y2 = b.y2;
    const int extra = kind == ELBOW_PIPE ? 1 : 0;
    /* The arm widths are held within the box. For X2 - X1 = 9 and a width of 20, the LED kind gets
       9 and the pipe kind 10. */
    const int Wx = width < X2 - X1 + extra ? width : X2 - X1 + extra;
    const int Wy = width < Y2 - Y1 + extra ? width : Y2 - Y1 + extra;
    /* Also keeps the divisions below away from zero. */
    if (Wx <= 0 || Wy <= 0)
        return 1;
    /* Slope of the joint: the pixels by which an arm's line shortens for each line further in. It
       is 1 while both widths are equal; Wx = 10 and Wy = 5 give r1 = 2. */
    const float r1 = (float)Wx / (float)Wy, r2 = (float)Wy / (float)Wx;
    const int hy = Wy / 2, hx = Wx / 2;
    const int top = piece == 0x60 || piece == 0x62;
    const int right = piece == 0x60 || piece == 0x61;

    sym_shade_t shade;
    _hmi_color_t color = {0, 0, 0};
    sym_shade_init(&shade, start, end, hy);
    for (int i = 0; i <= hy; ++i) {
        sym_shade_color(&shade, i, &color);
        for (int side = 0; side < 2; ++side) {
            /* First the line hy + i from the side, then hy - i. */
            const int inner = side == 0;
            const int d = inner ? hy + i : hy - i;
            const int y = top ? Y1 + d : Y2 - d;
            if (right) {
                int plus = 1;
                if (kind == ELBOW_PIPE)
                    plus = piece == 0x61 && inner ? 1 : 0;
                wp_line(gc, X1, y, elbow_line_end(X2 + plus - (double)r1 * d), y, 1, 1, &color);
            } else {
                wp_line(gc, elbow_line_end(X1 + (double)r1 * d), y, X2, y, 1, 1, &color);
            }
        }
    }
    sym_shade_init(&shade, start, end, hx);
    for (int i = 0; i <= hx; ++i) {
        sym_shade_color(&shade, i, &color);
        for (int side = 0; side < 2; ++side) {
            const int inner = side == 0;
            const int d = inner ? hx + i : hx - i;
            const int x = right ? X2 - d : X1 + d;
            if (top) {
                wp_line(gc, x, elbow_line_end(Y1 + (double)r2 * d), x, Y2, 1, 1, &color);
            } else {
                int plus = 0;
                if (kind == ELBOW_PIPE && piece == 0x61)
                    plus = inner ? 0 : 1;
                wp_line(gc, x, Y1, x, elbow_line_end(Y2 + plus - (double)r2 * d), 1, 1, &color);
            }
        }
    }
    return 1;
}

int digitled_elbow(void *gc, uint32_t top_left, uint32_t bottom_right, uint32_t start, uint32_t end, int piece,
                   int width)
{
    return elbow_piece(gc, top_left, bottom_right, start, end, piece, width, ELBOW_LED);
}

void elbow_frame(void *gc, int x1, int y1, int x2, int y2, uint32_t start, uint32_t end, int f, int kind)
{
    /* f is a screen's 32-bit width: the inner corners are held within the
       coordinates (a frame wider than the box leaves its pieces empty). */
    const int X1 = wp_clamp16((long long)x1 + f), Y1 = wp_clamp16((long long)y1 + f);
    const int X2 = wp_clamp16((long long)x2 - f), Y2 = wp_clamp16((long long)y2 - f);
    /* Each piece runs from its outer corner to the inner corner diagonally across. With a box of
       0, 0 to 100, 50 and f = 10, piece 0x60 covers 10, 0 to 100, 40, so neighbours overlap along
       the sides. */
    elbow_piece(gc, hmi_corner(X1, y1), hmi_corner(x2, Y2), start, end, 0x60, f, kind);
    elbow_piece(gc, hmi_corner(X1, Y1), hmi_corner(x2, y2), start, end, 0x61, f, kind);
    elbow_piece(gc, hmi_corner(x1, y1), hmi_corner(X2, Y2), start, end, 0x62, f, kind);
    elbow_piece(gc, hmi_corner(x1, Y1), hmi_corner(X2, y2), start, end, 0x63, f, kind);
}

/* ---- digit LED ----------------------------------------------------------- */

static int clamp(int v, int low, int high)
{
    return v < low ? low : v > high ? high : v;
}

int gui_digitled(void *gc, uint32_t top_left, uint32_t bottom_right, digitled_info_t *p)
{
    const wp_box_t b = wp_box(top_left, bottom_right);
    const int x1 = b.x1, y1 = b.y1, x2 = b.x2, y2 = b.y2;
    const _hmi_color_t back = mtr_color(p->backcolor), lit = mtr_color(p->digitcolor);
    wp_rectangle(gc, x1, y1, x2, y2, &back, &back);

    /* The limits add up to 24, the size of digit below; raising one means enlarging the array. */
    p->decimaldigits = clamp(p->decimaldigits, 0, 8);
    p->intdigitcount = clamp(p->intdigitcount, 0, 16);
    const int n = p->intdigitcount + p->decimaldigits;
    const int w = digit_width(p->seg.width), e = p->edgewidth, f = p->framewidth;

    /* The digits, most significant first; -1 where a position has none. */
    int digit[24];
    double s = (double)p->value;
    for (int i = 0; i < p->decimaldigits; ++i)
        s *= 10.0;
    /* Takes digits from the scaled value, last first, truncating: -100.0 with one decimal is -1000
       and yields 1, 0, 0, 0. Where s lies outside 32 bits the position stays empty, so 3000000000
       without decimals lacks its last digit only. NaN fails the range test and leaves every
       position empty. */
    for (int k = n - 1; k >= 0; --k) {
        if (s >= -2147483648.0 && s < 2147483648.0) {
            const long long t = (long long)(int32_t)s;
            digit[k] = (int)(llabs(t) % 10);
        } else {
            digit[k] = -1;
        }
        s /= 10.0;
    }

    /* The edge and frame widths are a screen's 32-bit values: the layout
       is computed wider and held within the coordinates. */
    const int left = wp_clamp16((long long)x1 + e + f), right = wp_clamp16((long long)x2 + w + 4 - e - f);
    const int top = wp_clamp16((long long)y1 + e + f), bottom = wp_clamp16((long long)y2 - e - f);
    /* One cell more than digits, the first being for the sign. With x1 = 0, x2 = 200, e = 5, f =
       10, w = 8 and n = 4, left is 15, right 197 and step 36, and the first digit runs from 51 to
       75. */
    const int step = (right - left) / (n + 1);
    for (int i = 0; i < n; ++i) {
        const int sx1 = wp16(left + (i + 1) * step), sx2 = wp16(left + (i + 2) * step - 4 - w);
        if (digit[i] >= 0) {
            digit_set_segments(&p->seg, digit[i], p->digitcolor, p->digitbackcolor);
            digit_unit(gc, sx1, top, sx2, bottom, &p->seg);
        }
        /* The decimal point sits in the gap of w + 4 after the last integral digit, with 2 pixels
           free on either side. */
        if (i == p->intdigitcount - 1) {
            wp_rectangle(gc, sx2 + 2, bottom - w, sx2 + 2 + w, bottom, &lit, &lit);
            if (w == 1)
                mtr_pixel(gc, sx2 + 2, bottom - 2, &lit);
        }
    }
    /* The sign cell is drawn for every number, unlit when it is not negative; NaN leaves it as
       background. */
    if (!isnan(p->value)) {
        digit_set_segments(&p->seg, p->value < 0 ? DIGIT_MINUS : DIGIT_BLANK, p->digitcolor, p->digitbackcolor);
        digit_unit(gc, left, top, wp16(left + step - 4 - w), bottom, &p->seg);
    }
    elbow_frame(gc, x1, y1, x2, y2, p->framestartcolor, p->frameendcolor, f, ELBOW_LED);
    return 1;
}

/* ---- runtime class ------------------------------------------------------ */

static int digitled_draw(void *gc, hmi_widget_t *widget)
{
    /* gui_digitled changes the record, so each draw fills a new one from the widget's properties. */
    digitled_info_t info;
    memset(&info, 0, sizeof info);
    info.digitcolor = wp_prop_ulong(widget, "digitcolor");
    info.digitbackcolor = wp_prop_ulong(widget, "digitbackcolor");
    info.backcolor = wp_prop_ulong(widget, "backcolor");
    info.seg.width = (int32_t)wp_prop_ulong(widget, "digitledwidth");
    info.value = wp_prop_float(widget, "value");
    info.intdigitcount = (int32_t)wp_prop_ulong(widget, "intdigitcount");
    info.decimaldigits = (int32_t)wp_prop_ulong(widget, "decimaldigits");
    info.edgewidth = (int32_t)wp_prop_ulong(widget, "edgewidth");
    info.framewidth = (int32_t)wp_prop_ulong(widget, "framewidth");
    info.framestartcolor = wp_prop_ulong(widget, "framestartcolor");
    info.frameendcolor = wp_prop_ulong(widget, "frameendcolor");
    return gui_digitled(gc, widget->corner[0], widget->corner[1], &info);
}

SYM_CLASS(digitled_init, "digitled", digitled_draw, NULL)
