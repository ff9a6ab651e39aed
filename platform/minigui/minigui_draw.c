/*
 * minigui_draw.c - the stand-in's drawing on the screen: pixels, lines with
 * a pen, boxes, ellipses, arcs, polygons, flood fill and a block font.
 *
 * Integer arithmetic only, so that every machine draws the same pixels.
 */
#include "minigui.h"

#include <stdlib.h>
#include <string.h>

/* Coordinates are cut to this range before a line is walked, so that a far
 * point costs no more than a line across a large screen. */
#define COORD_LIMIT 32768
/* SetPenWidth cuts wider pens to this, so one step of a line paints at most 64 rows of 64 pixels. */
#define PEN_WIDTH_MAX 64
/* Ellipses larger than this (width or height) are not drawn: their
 * products would leave 64 bits. */
#define ELLIPSE_MAX 16383

/* clip counts only while clipped is nonzero. It is kept just as the caller gave it, and clip_box
   cuts it to the screen each time something is drawn. */
typedef struct draw_state {
    gal_pixel pen, brush, text;
    unsigned int pen_width;
    int pen_type;
    int cur_x, cur_y;
    int clipped;
    RECT clip;
} draw_state_t;

/* One state: the stand-in's only context is the screen's. */
static const draw_state_t g_start = { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1, PT_SOLID, 0, 0, 0, { 0, 0, 0, 0 } };
static draw_state_t g_state = { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1, PT_SOLID, 0, 0, 0, { 0, 0, 0, 0 } };

void minigui_draw_reset(void)
{
    /* The start state has clipped at 0, so this also gives the whole screen back, whatever
       rectangle was selected before. */
    g_state = g_start;
}

/* One entry for each whole degree from 0 to 90; entry 30 is 32768, one half. minigui_sin16 derives
   the other three quadrants from these. */
static const int g_sin16[91] = {
    0,     1144,  2287,  3430,  4572,  5712,  6850,  7987,  9121,  10252, 11380, 12505, 13626, 14742,
    15855, 16962, 18064, 19161, 20252, 21336, 22415, 23486, 24550, 25607, 26656, 27697, 28729, 29753,
    30767, 31772, 32768, 33754, 34729, 35693, 36647, 37590, 38521, 39441, 40348, 41243, 42126, 42995,
    43852, 44695, 45525, 46341, 47143, 47930, 48703, 49461, 50203, 50931, 51643, 52339, 53020, 53684,
    54332, 54963, 55578, 56175, 56756, 57319, 57865, 58393, 58903, 59396, 59870, 60326, 60764, 61183,
    61584, 61966, 62328, 62672, 62997, 63303, 63589, 63856, 64104, 64332, 64540, 64729, 64898, 65048,
    65177, 65287, 65376, 65446, 65496, 65526, 65536
};

/* Brings any angle into 0 to 359 and mirrors it into the first quadrant. For 210 the result is
   -g_sin16[30], or -32768; -30 first becomes 330 and gives -g_sin16[30] too. */
int minigui_sin16(int degrees)
{
    int d = degrees % 360;
    /* In C the remainder takes the sign of the dividend, so a negative angle leaves d between -359
       and 0 and one more turn makes it a valid index. */
    if (d < 0)
        d += 360;
    if (d <= 90)
        return g_sin16[d];
    if (d <= 180)
        return g_sin16[180 - d];
    if (d <= 270)
        return -g_sin16[d - 180];
    return -g_sin16[360 - d];
}

/* a / b rounded down (b > 0). */
static int64_t floor_div(int64_t a, int64_t b)
{
    int64_t q = a / b;
    /* C division cuts towards zero, so a negative quotient with a remainder needs one less: -7 / 2
       gives q = -3 and the result is -4. */
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

/* a / b rounded to the nearest, halves away from zero (b > 0). */
static int64_t round_div(int64_t a, int64_t b)
{
    /* The negative case is rounded as a positive number and negated, which keeps shapes symmetric
       about zero: 3 / 2 gives 2 and -3 / 2 gives -2. */
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

/* The square root rounded down, found one binary digit at a time from the highest power of four
   not above v. For 10, bit starts at 4: v becomes 6 and r 4; at bit 1, v becomes 1 and r 3, the
   result. For 0 both loops end with r still 0. */
static uint64_t isqrt64(uint64_t v)
{
    uint64_t r = 0, bit = (uint64_t)1 << 62;
    while (bit > v)
        bit >>= 2;
    while (bit) {
        if (v >= r + bit) {
            v -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return r;
}

static int clamp_coord(int v)
{
    return v < -COORD_LIMIT ? -COORD_LIMIT : v > COORD_LIMIT ? COORD_LIMIT : v;
}

/* The clip box within the screen: [left, right) by [top, bottom). */
static int clip_box(RECT *out)
{
    int w, h;
    if (!minigui_screen(&w, &h))
        return 0;
    RECT r = { 0, 0, w, h };
    /* The selected rectangle can only shrink the box. A rectangle reaching outside the screen is
       cut to it, which is what lets put and span index the pixels without another test. */
    if (g_state.clipped) {
        if (g_state.clip.left > r.left)
            r.left = g_state.clip.left;
        if (g_state.clip.top > r.top)
            r.top = g_state.clip.top;
        if (g_state.clip.right < r.right)
            r.right = g_state.clip.right;
        if (g_state.clip.bottom < r.bottom)
            r.bottom = g_state.clip.bottom;
    }
    *out = r;
    /* An empty box returns 0, for example when the clip lies wholly beside the screen; the callers
       then draw nothing. */
    return r.left < r.right && r.top < r.bottom;
}

static void put(int x, int y, gal_pixel pixel)
{
    RECT c;
    int w;
    gal_pixel *bits = minigui_screen(&w, NULL);
    /* bits is tested first because w has a usable value only when there is a screen. */
    if (bits && clip_box(&c) && x >= c.left && x < c.right && y >= c.top && y < c.bottom)
        bits[(size_t)y * (size_t)w + (size_t)x] = pixel;
}

/* Row y from x0 to x1 (both inside), cut to the clip. */
static void span(int x0, int x1, int y, gal_pixel pixel)
{
    RECT c;
    int w;
    gal_pixel *bits = minigui_screen(&w, NULL);
    if (!bits || !clip_box(&c) || y < c.top || y >= c.bottom)
        return;
    /* Ends in the wrong order are swapped, not taken as an empty span. A caller that may compute
       an empty span must therefore test for it before calling. */
    if (x0 > x1) {
        int t = x0;
        x0 = x1;
        x1 = t;
    }
    if (x0 < c.left)
        x0 = c.left;
    /* For a span wholly beside the clip the two cuts leave x0 above x1, and the loop below does
       not run. */
    if (x1 >= c.right)
        x1 = c.right - 1;
    for (int x = x0; x <= x1; ++x)
        bits[(size_t)y * (size_t)w + (size_t)x] = pixel;
}

gal_pixel SetPenColor(HDC hdc, gal_pixel pixel)
{
    (void)hdc;
    gal_pixel old = g_state.pen;
    g_state.pen = pixel;
    return old;
}

gal_pixel SetBrushColor(HDC hdc, gal_pixel pixel)
{
    (void)hdc;
    gal_pixel old = g_state.brush;
    g_state.brush = pixel;
    return old;
}

gal_pixel SetTextColor(HDC hdc, gal_pixel pixel)
{
    (void)hdc;
    gal_pixel old = g_state.text;
    g_state.text = pixel;
    return old;
}

unsigned int SetPenWidth(HDC hdc, unsigned int width)
{
    (void)hdc;
    unsigned int old = g_state.pen_width;
    /* The limited value is what is stored, so a later call returns that: after a request for 100,
       the next SetPenWidth returns 64. A width of 0 becomes 1. */
    g_state.pen_width = width == 0 ? 1 : width > PEN_WIDTH_MAX ? PEN_WIDTH_MAX : width;
    return old;
}

int SetPenType(HDC hdc, int type)
{
    (void)hdc;
    int old = g_state.pen_type;
    /* An unknown type falls back to solid, so LineEx needs to tell just three types apart. */
    g_state.pen_type = (type == PT_DOT || type == PT_DASH) ? type : PT_SOLID;
    return old;
}

void SelectClipRect(HDC hdc, const RECT *rect)
{
    (void)hdc;
    /* The rectangle is copied, so the caller's may go out of scope afterwards. With null the old
       copy stays in the state but is no longer looked at. */
    g_state.clipped = rect != NULL;
    if (rect)
        g_state.clip = *rect;
}

void SetPixel(HDC hdc, int x, int y, gal_pixel pixel)
{
    /* A context of 0 draws nothing. GetPixel, by contrast, ignores both the context and the clip. */
    if (hdc)
        put(x, y, pixel);
}

gal_pixel GetPixel(HDC hdc, int x, int y)
{
    (void)hdc;
    return minigui_pixel(x, y);
}

/* One point of the pen: a square of its width around (x, y). */
static void pen_point(int x, int y)
{
    const int w = (int)g_state.pen_width;
    if (w <= 1) {
        put(x, y, g_state.pen);
        return;
    }
    /* An odd width is centred on the point; an even one has its extra pixel to the right and
       below. Width 3 covers offsets -1 to 1, width 4 covers -1 to 2. */
    const int from = -(w - 1) / 2;
    for (int dy = from; dy < from + w; ++dy)
        span(x + from, x + from + w - 1, y + dy, g_state.pen);
}

/* Walks the line pixel by pixel with one error term for both axes, so all slopes share the same
   loop. From (0, 0) to (3, 1) err starts at 3 - 1 = 2, and the pixels are (0, 0), (1, 0), (2, 1)
   and (3, 1). */
void LineEx(HDC hdc, int x0, int y0, int x1, int y1)
{
    if (!hdc)
        return;
    x0 = clamp_coord(x0);
    y0 = clamp_coord(y0);
    x1 = clamp_coord(x1);
    y1 = clamp_coord(y1);
    /* dy is kept negative, so that dx + dy is the starting error. After the cuts both distances
       are at most 65536, and doubling the error stays well within an int. */
    const int dx = abs(x1 - x0), dy = -abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (int step = 0;; ++step) {
        /* The pattern counts steps from the start of this call, not along a chain of lines, so
           each LineTo and each piece of an arc begins with a drawn point. A dash draws steps 0 to
           3 and leaves out 4 and 5. */
        const int on = g_state.pen_type == PT_DOT ? step % 2 == 0 : g_state.pen_type == PT_DASH ? step % 6 < 4 : 1;
        if (on)
            pen_point(x0, y0);
        /* The end is tested after drawing, so the last point is included and a line of no length
           still gives one point. */
        if (x0 == x1 && y0 == y1)
            break;
        /* Both tests must use the error from before the step. When both hold, x and y move
           together and the step is diagonal. */
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void MoveTo(HDC hdc, int x, int y)
{
    (void)hdc;
    g_state.cur_x = x;
    g_state.cur_y = y;
}

void LineTo(HDC hdc, int x, int y)
{
    /* The current point moves even when the context is 0 and nothing is drawn, and it is stored
       without the cut that LineEx applies to its own copies. */
    LineEx(hdc, g_state.cur_x, g_state.cur_y, x, y);
    MoveTo(hdc, x, y);
}

static int ellipse_box_ok(int *x0, int *y0, int *x1, int *y1);

static void order(int *a, int *b)
{
    if (*a > *b) {
        int t = *a;
        *a = *b;
        *b = t;
    }
}

void Rectangle(HDC hdc, int x0, int y0, int x1, int y1)
{
    if (!hdc)
        return;
    order(&x0, &x1);
    order(&y0, &y1);
    /* An edge beyond the range is moved to the limit of 32768, which still lies outside the
       screen, so it does not appear at the border. */
    x0 = clamp_coord(x0);
    x1 = clamp_coord(x1);
    y0 = clamp_coord(y0);
    y1 = clamp_coord(y1);
    span(x0, x1, y0, g_state.pen);
    span(x0, x1, y1, g_state.pen);
    /* The corner rows are already drawn by the two spans. A box one or two rows high has no rows
       left for this loop. */
    for (int y = y0 + 1; y < y1; ++y) {
        put(x0, y, g_state.pen);
        put(x1, y, g_state.pen);
    }
}

void FillBox(HDC hdc, int x, int y, int w, int h)
{
    RECT c;
    if (!hdc || w <= 0 || h <= 0 || !clip_box(&c))
        return;
    /* The sums are made in 64 bits because x + w or y + h may pass the range of int. bottom is the
       first row outside the box, while right is the last column inside. */
    const int64_t bottom = (int64_t)y + h, right = (int64_t)x + w - 1;
    for (int64_t row = y < c.top ? c.top : y; row < bottom && row < c.bottom; ++row)
        span(x < c.left ? c.left : x, right >= c.right ? c.right - 1 : (int)right, (int)row, g_state.brush);
}

/* The span of row y inside the ellipse inscribed in the box (corners in
 * order): the ellipse through the outer edges of the corner pixels, tested
 * at pixel centres, in doubled coordinates so that halves stay whole.
 * 0 when the row has no pixel inside. */
static int ellipse_row(int x0, int y0, int x1, int y1, int y, int *left, int *right)
{
    if (y < y0 || y > y1)
        return 0;
    /* In doubled units the full width and height serve as radii, and d below is twice the distance
       of the row's centre from the box's centre. In the box 0 to 4 both ways a and b are 5, and
       row 0 has d = -4 and rest = 25 - 16 = 9. */
    const int64_t a = (int64_t)x1 - x0 + 1, b = (int64_t)y1 - y0 + 1; /* doubled radii */
    const int64_t d = 2 * (int64_t)y - ((int64_t)y0 + y1);
    const int64_t rest = b * b - d * d;
    if (rest < 0)
        return 0;
    /* Half the row's length, doubled: a times the root of rest, divided by b. Taking the root of
       the whole product keeps the precision that a root of rest alone would lose. In the 5 by 5
       example, row 0 gives 15 / 5 = 3. */
    const int64_t limit = (int64_t)(isqrt64((uint64_t)(a * a) * (uint64_t)rest) / (uint64_t)b);
    const int64_t c2 = (int64_t)x0 + x1;
    /* The left end is rounded up (a negated floor of the negated value) and the right end down, so
       that only pixels whose centres are inside count. With c2 = 4 and limit 3, row 0 runs from 1
       to 3. */
    const int64_t l = -floor_div(-(c2 - limit), 2), r = floor_div(c2 + limit, 2);
    if (l > r)
        return 0;
    *left = (int)l;
    *right = (int)r;
    return 1;
}

int minigui_ellipse_span(int x0, int y0, int x1, int y1, int y, int *left, int *right)
{
    /* Neither the clip nor the screen plays a part here. *left and *right stay unwritten when the
       result is 0. */
    if (!left || !right || !ellipse_box_ok(&x0, &y0, &x1, &y1))
        return 0;
    return ellipse_row(x0, y0, x1, y1, y, left, right);
}

static int ellipse_box_ok(int *x0, int *y0, int *x1, int *y1)
{
    order(x0, x1);
    order(y0, y1);
    /* The corners are put in order in the caller's own variables, so callers can rely on x0 <= x1
       and y0 <= y1 afterwards. The differences are taken in 64 bits because corners far apart
       could overflow an int. */
    return (int64_t)*x1 - *x0 <= ELLIPSE_MAX && (int64_t)*y1 - *y0 <= ELLIPSE_MAX;
}

void FillEllipseBox(HDC hdc, int x0, int y0, int x1, int y1)
{
    RECT c;
    if (!hdc || !ellipse_box_ok(&x0, &y0, &x1, &y1) || !clip_box(&c))
        return;
    /* The walk starts at the clip, so rows above it cost no square root. */
    for (int y = y0 < c.top ? c.top : y0; y <= y1 && y < c.bottom; ++y) {
        int l, r;
        if (ellipse_row(x0, y0, x1, y1, y, &l, &r))
            span(l, r, y, g_state.brush);
    }
}

void EllipseBox(HDC hdc, int x0, int y0, int x1, int y1)
{
    RECT c;
    if (!hdc || !ellipse_box_ok(&x0, &y0, &x1, &y1) || !clip_box(&c))
        return;
    const int w = (int)g_state.pen_width;
    /* The outline is the outer ellipse less an inner one whose box is smaller by the pen width on
       each side: a box from 0 to 9 with a pen of 2 has its inner box from 2 to 7. */
    const int ix0 = x0 + w, iy0 = y0 + w, ix1 = x1 - w, iy1 = y1 - w;
    for (int y = y0 < c.top ? c.top : y0; y <= y1 && y < c.bottom; ++y) {
        int l, r, il, ir;
        if (!ellipse_row(x0, y0, x1, y1, y, &l, &r))
            continue;
        /* Without an inner span the whole row belongs to the outline. That happens in the top and
           bottom rows, and in every row when the pen is too wide to leave an inner box. */
        if (ix0 <= ix1 && iy0 <= iy1 && ellipse_row(ix0, iy0, ix1, iy1, y, &il, &ir) && il <= ir) {
            /* With il equal to l there is nothing to draw on the left; span would swap the ends l
               and l - 1 and paint a pixel outside the ellipse. The right side is tested for the
               same reason. */
            if (il > l)
                span(l, il - 1, y, g_state.pen);
            if (ir < r)
                span(ir + 1, r, y, g_state.pen);
        } else {
            span(l, r, y, g_state.pen);
        }
    }
}

void ArcEx(HDC hdc, int cx, int cy, int r, int ang1, int span_degrees)
{
    if (!hdc || r < 0 || r > COORD_LIMIT)
        return;
    if (span_degrees > 360)
        span_degrees = 360;
    if (span_degrees < -360)
        span_degrees = -360;
    const int dir = span_degrees < 0 ? -1 : 1;
    const int steps = span_degrees * dir;
    int px = 0, py = 0;
    for (int i = 0; i <= steps; ++i) {
        /* The start angle is reduced before the step is added, so a very large ang1 cannot
           overflow. */
        const int a = ang1 % 360 + dir * i;
        /* The cosine is the sine 90 degrees further on, and y is subtracted because screen rows
           grow downwards. With r = 100 at 30 degrees the point is 87 to the right of the centre
           and 50 above it. */
        const int x = cx + (int)round_div((int64_t)r * minigui_sin16(a + 90), 65536);
        const int y = cy - (int)round_div((int64_t)r * minigui_sin16(a), 65536);
        /* The first point has no predecessor to draw from. It also makes a span of 0 show one
           point of the pen; each later degree adds a straight piece. */
        if (i == 0)
            pen_point(x, y);
        else
            LineEx(hdc, px, py, x, y);
        px = x;
        py = y;
    }
}

static int compare_ints(const void *a, const void *b)
{
    const int x = *(const int *)a, y = *(const int *)b;
    return (x > y) - (x < y);
}

BOOL FillPolygon(HDC hdc, const POINT *points, int n)
{
    RECT c;
    if (!hdc || !points || n < 3 || n > 65536 || !clip_box(&c))
        return FALSE;
    int top = points[0].y, bottom = points[0].y;
    for (int i = 1; i < n; ++i) {
        if (points[i].y < top)
            top = points[i].y;
        if (points[i].y > bottom)
            bottom = points[i].y;
    }
    /* An edge crosses a row at most once, so n places are enough for any row. */
    int *xs = malloc((size_t)n * sizeof *xs);
    if (!xs)
        return FALSE;
    if (top < c.top)
        top = c.top;
    if (bottom >= c.bottom)
        bottom = c.bottom - 1;
    for (int y = top; y <= bottom; ++y) {
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const POINT *p = &points[i], *q = &points[(i + 1) % n];
            /* A level edge has no single crossing, and its height of 0 would be the divisor below. */
            if (p->y == q->y)
                continue;
            const POINT *lo = p->y < q->y ? p : q, *hi = p->y < q->y ? q : p;
            /* An edge owns its upper end but not its lower one, so a corner between an edge over
               rows 0 to 5 and one over rows 5 to 9 counts once in row 5. This keeps the number of
               crossings even. */
            if (y < lo->y || y >= hi->y)
                continue;
            /* Measuring from the upper end gives an edge the same x whichever way round its points
               come, so polygons sharing it agree. From (0, 0) to (10, 4), row 1 crosses at
               floor(10 / 4) = 2. */
            const int64_t x = (int64_t)lo->x +
                              floor_div(((int64_t)y - lo->y) * ((int64_t)hi->x - lo->x), (int64_t)hi->y - lo->y);
            /* The cut is made in 64 bits, before the conversion to int could lose the value. */
            xs[count++] = clamp_coord((int)(x < -COORD_LIMIT ? -COORD_LIMIT : x > COORD_LIMIT ? COORD_LIMIT : x));
        }
        /* Sorted crossings are taken in pairs, inside from the first to the second, outside until
           the third. That is the odd-even rule, and it leaves holes where the outline overlaps
           itself. */
        qsort(xs, (size_t)count, sizeof *xs, compare_ints);
        for (int i = 0; i + 1 < count; i += 2)
            span(xs[i], xs[i + 1], y, g_state.brush);
    }
    free(xs);
    return TRUE;
}

BOOL FloodFill(HDC hdc, int x, int y)
{
    RECT c;
    int w;
    gal_pixel *bits = minigui_screen(&w, NULL);
    if (!hdc || !bits || !clip_box(&c) || x < c.left || x >= c.right || y < c.top || y >= c.bottom)
        return FALSE;
    const gal_pixel old = bits[(size_t)y * (size_t)w + (size_t)x], fill = g_state.brush;
    /* This return is needed for the loop to end: were both colours equal, painted pixels would
       still look unpainted and be pushed again and again. */
    if (old == fill)
        return TRUE;
    /* Each pixel is painted when it is pushed, so the stack holds at most
     * the area once. */
    const size_t area = (size_t)(c.right - c.left) * (size_t)(c.bottom - c.top);
    POINT *stack = malloc(area * sizeof *stack);
    if (!stack)
        return FALSE;
    size_t top = 0;
    bits[(size_t)y * (size_t)w + (size_t)x] = fill;
    stack[top++] = (POINT){ x, y };
    while (top > 0) {
        const POINT p = stack[--top];
        static const int steps[4][2] = { { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } };
        for (int i = 0; i < 4; ++i) {
            const int nx = p.x + steps[i][0], ny = p.y + steps[i][1];
            /* The clip bounds the fill as well as the drawing: an area that continues outside it
               is not followed, even if it comes back in elsewhere. */
            if (nx < c.left || nx >= c.right || ny < c.top || ny >= c.bottom)
                continue;
            gal_pixel *q = &bits[(size_t)ny * (size_t)w + (size_t)nx];
            if (*q != old)
                continue;
            *q = fill;
            stack[top++] = (POINT){ nx, ny };
        }
    }
    free(stack);
    return TRUE;
}

int minigui_text_cells(HDC hdc, int x, int y, const char *text, int len, int cw, int ch, BOOL bold)
{
    if (!text)
        return 0;
    if (len < 0)
        len = (int)strlen(text);
    if (cw < 3)
        cw = 3;
    if (ch < 4)
        ch = 4;
    const int64_t width = (int64_t)cw * len;
    /* Without a context the call only measures, giving the same width that drawing would return. */
    if (!hdc)
        return (int)(width > COORD_LIMIT ? COORD_LIMIT : width);
    /* A cell: one column and one row of spacing, then a grid of three by
     * four blocks, each shown when its bit of the byte's pattern is set. */
    const int gw = cw - 1, gh = ch - 1;
    for (int i = 0; i < len && (int64_t)x + (int64_t)cw * i <= COORD_LIMIT; ++i) {
        const unsigned char b = (unsigned char)text[i];
        if (b == ' ')
            continue;
        /* The top 12 bits of the 32-bit product give one bit per block. Bit 4, the middle block of
           the second row, is forced on so that no byte but the space is blank; byte 0 shows that
           block alone. */
        const uint32_t pattern = ((uint32_t)b * 0x9E3779B1u) >> 20 | 0x010u;
        const int cx = x + cw * i;
        for (int k = 0; k < 12; ++k) {
            if (!(pattern >> k & 1u))
                continue;
            const int col = k % 3, row = k / 3;
            /* Each block ends where the next begins, so uneven sizes leave no gaps: a cell 8 wide
               has gw = 7 and columns starting at 0, 2 and 4, the last 3 wide. */
            const int bx0 = cx + col * gw / 3, bx1 = cx + (col + 1) * gw / 3 - 1 + (bold ? 1 : 0);
            /* In a cell 3 wide the first column has no width and bx1 falls before bx0. It is then
               drawn one pixel wide; passed on as it is, span would swap the ends and paint into
               the cell before. */
            for (int py = y + row * gh / 4; py < y + (row + 1) * gh / 4; ++py)
                span(bx0, bx1 < bx0 ? bx0 : bx1, py, g_state.text);
        }
    }
    return (int)(width > COORD_LIMIT ? COORD_LIMIT : width);
}
