// The primitives drawn into the stand-in's MiniGUI screen, when one is
// open: MiniGUI's own drawing where it has it, the gradients and texts
// built on it here. Integer arithmetic only, so that the panel and this
// machine draw the same pixels.
#include "zq_internal.h"

#include "minigui.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// The primitives of one process run one at a time: MiniGUI's drawing state
// is shared.
std::recursive_mutex &screenMutex()
{
    static std::recursive_mutex m;
    return m;
}
std::atomic<bool> g_open{false};
HDC g_dc = 0;

// The pen of gui_set_line_style, used by gui_lineto.
struct LinePen {
    int width = 1;
    gal_pixel pixel = 0;
    int style = 1;
} g_linePen;

gal_pixel pixelOf(const _hmi_color_t &c)
{
    return RGB2Pixel(g_dc, c.red, c.green, c.blue);
}

void setPen(int width, gal_pixel pixel, int style)
{
    SetPenColor(g_dc, pixel);
    SetPenWidth(g_dc, width < 1 ? 1u : static_cast<unsigned>(width));
    SetPenType(g_dc, style == 2 ? PT_DOT : style == 3 ? PT_DASH : PT_SOLID);
}

void thinPen(gal_pixel pixel)
{
    setPen(1, pixel, 1);
}

// Step k of n from c0 to c1 in one channel, truncated toward zero. The
// steps of every gradient fit 32-bit arithmetic (k and n below 2^23, the
// channel difference within 255), which the 32-bit panel divides far faster
// than 64-bit numbers; the result is the same.
int step(int c0, int c1, int64_t k, int64_t n)
{
    constexpr int64_t kNarrow = int64_t(1) << 23;
    if (k > -kNarrow && k < kNarrow && n > -kNarrow && n < kNarrow)
        return (c0 + ((c1 - c0) * static_cast<int32_t>(k)) / static_cast<int32_t>(n)) & 0xFF;
    return static_cast<int>((c0 + (static_cast<int64_t>(c1 - c0) * k) / n) & 0xFF);
}

gal_pixel stepColor(const _hmi_color_t &a, const _hmi_color_t &b, int64_t k, int64_t n)
{
    return RGB2Pixel(g_dc, static_cast<Uint8>(step(a.red, b.red, k, n)),
                     static_cast<Uint8>(step(a.green, b.green, k, n)), static_cast<Uint8>(step(a.blue, b.blue, k, n)));
}

void hline(int x1, int x2, int y, gal_pixel pixel)
{
    thinPen(pixel);
    LineEx(g_dc, x1, y, x2, y);
}

void vline(int x, int y1, int y2, gal_pixel pixel)
{
    thinPen(pixel);
    LineEx(g_dc, x, y1, x, y2);
}

// Kinds 32 to 39: bands parallel to a side.
void straightBands(const _hmi_rect_t &r, const _hmi_color_t &a, const _hmi_color_t &b, unsigned kind)
{
    const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    const int dx = x2 - x1, dy = y2 - y1, xc = (x1 + x2) / 2, yc = (y1 + y2) / 2;
    const int n = (kind == 32 || kind == 37) ? dx / 2 : (kind == 33 || kind == 36) ? dy / 2 :
                  (kind == 34 || kind == 35) ? dx : dy;
    for (int k = 0; n > 0 && k <= n; ++k) {
        const gal_pixel p = stepColor(a, b, k, n);
        switch (kind) {
        case 32: vline(xc + k, y1, y2, p); vline(xc - k, y1, y2, p); break;
        case 33: hline(x1, x2, yc + k, p); hline(x1, x2, yc - k, p); break;
        case 34: vline(x1 + k, y1, y2, p); break;
        case 35: vline(x2 - k, y1, y2, p); break;
        case 36: hline(x1, x2, y1 + k, p); hline(x1, x2, y2 - k, p); break;
        case 37: vline(x1 + k, y1, y2, p); vline(x2 - k, y1, y2, p); break;
        case 38: hline(x1, x2, y1 + k, p); break;
        default: hline(x1, x2, y2 - k, p); break;
        }
    }
}

// Kinds 40 to 47: bands parallel to a diagonal, one colour per pixel by
// its place between the diagonal and the corners. With p = x - x1 and
// q = y - y1, A = p dy + q dx runs from 0 at the top-left corner to 2 dx dy
// at the bottom-right, B = p dy + (dy - q) dx from the bottom-left to the
// top-right; both are dx dy on the other diagonal.
void diagonalBands(const _hmi_rect_t &r, const _hmi_color_t &a, const _hmi_color_t &b, unsigned kind)
{
    const int64_t dx = r.x2 - r.x1, dy = r.y2 - r.y1;
    if (dx <= 0 || dy <= 0)
        return;
    const int64_t whole = dx * dy, n = kind <= 43 ? 2 * std::max(dx, dy) : std::max(dx, dy);
    for (int64_t q = 0; q <= dy; ++q) {
        for (int64_t p = 0; p <= dx; ++p) {
            const int64_t A = p * dy + q * dx, B = p * dy + (dy - q) * dx;
            int64_t num, den = kind <= 43 ? 2 * whole : whole;
            switch (kind) {
            case 40: num = 2 * whole - A; break;
            case 41: num = B; break;
            case 42: num = A; break;
            case 43: num = 2 * whole - B; break;
            case 44: num = std::llabs(A - whole); break;
            case 45: num = whole - std::llabs(A - whole); break;
            case 46: num = std::llabs(B - whole); break;
            default: num = whole - std::llabs(B - whole); break;
            }
            SetPixel(g_dc, static_cast<int>(r.x1 + p), static_cast<int>(r.y1 + q),
                     stepColor(a, b, num * n / den, n));
        }
    }
}

void gradTriangle(const _hmi_rect_t &r, const _hmi_color_t &a, const _hmi_color_t &b, unsigned kind)
{
    const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    const int xc = (x1 + x2) / 2, yc = (y1 + y2) / 2;
    if (kind < 1 || kind > 4)
        return;
    const int h = kind <= 2 ? (x2 - x1) / 2 : (y2 - y1) / 2;
    for (int i = 0; h > 0 && i <= h; ++i) {
        thinPen(stepColor(a, b, i, h));
        switch (kind) {
        case 1: LineEx(g_dc, xc, y1, xc + i, y2); LineEx(g_dc, xc, y1, xc - i, y2); break;
        case 2: LineEx(g_dc, xc, y2, xc + i, y1); LineEx(g_dc, xc, y2, xc - i, y1); break;
        case 3: LineEx(g_dc, x2, yc, x1, yc + i); LineEx(g_dc, x2, yc, x1, yc - i); break;
        default: LineEx(g_dc, x1, yc, x2, yc + i); LineEx(g_dc, x1, yc, x2, yc - i); break;
        }
    }
}

void gradEllipse(const _hmi_rect_t &r, const _hmi_color_t &a, const _hmi_color_t &b, unsigned kind)
{
    const int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
    const int dx = x2 - x1, dy = y2 - y1, ha = dx / 2, hb = dy / 2, xc = (x1 + x2) / 2, yc = (y1 + y2) / 2;
    if (ha == 0 || hb == 0 || kind > 2)
        return;
    if (kind == 2) {
        // Concentric ellipses from the end colour outside to the start
        // colour inside.
        const int n = std::min(std::abs(ha), std::abs(hb));
        for (int i = 0; dx - 2 * i > 0 && dy - 2 * i > 0; ++i) {
            SetBrushColor(g_dc, stepColor(b, a, i, n));
            FillEllipseBox(g_dc, x1 + i, y1 + i, x2 - i, y2 - i);
        }
        return;
    }
    // The colour follows the distance from the centre line: across for
    // kind 0, up and down for kind 1. Each distance's colour is worked out
    // once, not for every pixel at it.
    const int n = kind == 0 ? std::abs(ha) : std::abs(hb);
    std::vector<gal_pixel> colors(static_cast<size_t>(n) + 1);
    for (int k = 0; k <= n; ++k)
        colors[static_cast<size_t>(k)] = stepColor(a, b, k, n);
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y) {
        int left, right;
        if (!minigui_ellipse_span(x1, y1, x2, y2, y, &left, &right))
            continue;
        const gal_pixel across = colors[static_cast<size_t>(std::min(std::abs(y - yc), n))];
        for (int x = left; x <= right; ++x)
            SetPixel(g_dc, x, y, kind == 0 ? colors[static_cast<size_t>(std::min(std::abs(x - xc), n))] : across);
    }
}

// The text's byte count: the length argument where it is shorter than the
// text, else up to the NUL.
int textLength(const char *text, int length)
{
    const size_t whole = std::strlen(text);
    return (length >= 0 && static_cast<size_t>(length) < whole) ? length : static_cast<int>(std::min<size_t>(whole, 4096));
}

void text(int x1, int y1, int x2, int y2, const char *s, int length, const _hmi_color_t *color, int align, int cw,
          int ch, bool bold)
{
    if (!s || !color)
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    const int n = textLength(s, length);
    const int64_t width = static_cast<int64_t>(cw) * n;
    int64_t x = x1, y = y1;
    switch (align & 3) {
    case 2: x = x2 + 1 - width; break;
    case 3: x = x1 + (static_cast<int64_t>(x2) - x1 + 1 - width) / 2; break;
    default: break;
    }
    if (align & 4)
        y = y1 + (static_cast<int64_t>(y2) - y1 + 1 - ch) / 2;
    const RECT box = {x1, y1, x2 + 1, y2 + 1};
    SelectClipRect(g_dc, &box);
    SetTextColor(g_dc, pixelOf(*color));
    minigui_text_cells(g_dc, static_cast<int>(std::max<int64_t>(x, -65536)), static_cast<int>(y), s, n, cw, ch,
                       bold);
    SelectClipRect(g_dc, nullptr);
}

} // namespace

namespace zq {

bool Render::active()
{
    return g_open;
}

Render::Render() : m_lock(screenMutex()) {}

void Render::line(int x1, int y1, int x2, int y2, int width, int style, const _hmi_color_t *color)
{
    if (!color)
        return;
    setPen(width, pixelOf(*color), style);
    LineEx(g_dc, x1, y1, x2, y2);
}

void Render::moveTo(int x, int y)
{
    MoveTo(g_dc, x, y);
}

void Render::lineTo(int x, int y)
{
    setPen(g_linePen.width, g_linePen.pixel, g_linePen.style);
    LineTo(g_dc, x, y);
}

void Render::lineStyle(int width, const _hmi_color_t *color, int style)
{
    g_linePen.width = width;
    g_linePen.pixel = color ? pixelOf(*color) : 0;
    g_linePen.style = style;
}

void Render::pixel(int x, int y, const _hmi_color_t *color)
{
    if (color)
        SetPixel(g_dc, x, y, pixelOf(*color));
}

void Render::rectangle(int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    if (fill) {
        SetBrushColor(g_dc, pixelOf(*fill));
        const int64_t w = std::llabs(static_cast<int64_t>(x2) - x1) + 1, h = std::llabs(static_cast<int64_t>(y2) - y1) + 1;
        FillBox(g_dc, std::min(x1, x2), std::min(y1, y2), static_cast<int>(std::min<int64_t>(w, 1 << 20)),
                static_cast<int>(std::min<int64_t>(h, 1 << 20)));
    }
    if (border) {
        thinPen(pixelOf(*border));
        Rectangle(g_dc, x1, y1, x2, y2);
    }
}

void Render::polygon(const int *points, int count, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    if (!points || count <= 0)
        return;
    std::vector<POINT> p(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        p[static_cast<size_t>(i)] = POINT{points[2 * i], points[2 * i + 1]};
    if (fill) {
        SetBrushColor(g_dc, pixelOf(*fill));
        FillPolygon(g_dc, p.data(), count);
    }
    if (border) {
        thinPen(pixelOf(*border));
        for (int i = 0; i < count; ++i) {
            const POINT &a = p[static_cast<size_t>(i)], &b = p[static_cast<size_t>((i + 1) % count)];
            LineEx(g_dc, a.x, a.y, b.x, b.y);
        }
    }
}

void Render::ellipse(int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill, int width)
{
    if (fill) {
        SetBrushColor(g_dc, pixelOf(*fill));
        FillEllipseBox(g_dc, x1, y1, x2, y2);
    }
    if (border) {
        setPen(width, pixelOf(*border), 1);
        EllipseBox(g_dc, x1, y1, x2, y2);
    }
}

void Render::arc(int cx, int cy, int radius, int start, int end, const _hmi_color_t *color, int width)
{
    if (!color)
        return;
    setPen(width, pixelOf(*color), 1);
    // 0 at 9 o'clock growing clockwise is 180 degrees counter-clockwise
    // from 3 o'clock, turning the other way.
    ArcEx(g_dc, cx, cy, radius, 180 - start % 360, start - end);
}

void Render::text(int x1, int y1, int x2, int y2, const char *s, int length, const _hmi_color_t *color, int align)
{
    ::text(x1, y1, x2, y2, s, length, color, align, 8, 16, false);
}

void Render::textEx(int x1, int y1, int x2, int y2, const char *s, int length, const _hmi_color_t *color, int align,
                    int bold, int size)
{
    const int ch = size <= 0 ? 16 : std::min(std::max(size, 4), 64);
    ::text(x1, y1, x2, y2, s, length, color, align, ch / 2, ch, bold != 0);
}

void Render::picture(int x1, int y1, int x2, int y2, const char *file, int transparent, const _hmi_color_t *key)
{
    if (!file)
        return;
    BITMAP bmp;
    if (LoadBitmapFromFile(g_dc, &bmp, file) != ERR_BMP_OK)
        return;
    if (transparent && key) {
        bmp.bmType = BMP_TYPE_COLORKEY;
        bmp.bmColorKey = pixelOf(*key);
    }
    const int w = std::abs(x2 - x1) + 1, h = std::abs(y2 - y1) + 1;
    FillBoxWithBitmap(g_dc, std::min(x1, x2), std::min(y1, y2), w, h, &bmp);
    UnloadBitmap(&bmp);
}

void Render::gradient(int shape, const _hmi_rect_t &rect, const _hmi_color_t &start, const _hmi_color_t &end,
                      unsigned kind)
{
    if (shape == 0 && kind >= 32 && kind <= 39)
        straightBands(rect, start, end, kind);
    else if (shape == 0 && kind >= 40 && kind <= 47)
        diagonalBands(rect, start, end, kind);
    else if (shape == 1)
        gradTriangle(rect, start, end, kind);
    else if (shape == 2)
        gradEllipse(rect, start, end, kind);
}

void Render::floodFill(int x, int y, const _hmi_color_t *color)
{
    if (!color)
        return;
    SetBrushColor(g_dc, pixelOf(*color));
    FloodFill(g_dc, x, y);
}

} // namespace zq

extern "C" {

int zq_screen_open(int width, int height)
{
    std::lock_guard<std::recursive_mutex> lock(screenMutex());
    g_open = minigui_init(width, height) == 1;
    g_dc = g_open ? CreatePrivateDC(HWND_DESKTOP) : 0;
    g_linePen = LinePen();
    return g_open ? 1 : 0;
}

void zq_screen_close(void)
{
    std::lock_guard<std::recursive_mutex> lock(screenMutex());
    if (g_dc)
        DeletePrivateDC(g_dc);
    g_dc = 0;
    g_open = false;
    minigui_term();
}

void zq_screen_fill(uint32_t pixel)
{
    std::lock_guard<std::recursive_mutex> lock(screenMutex());
    minigui_fill(pixel);
}

const uint32_t *zq_screen_bits(int *width, int *height)
{
    std::lock_guard<std::recursive_mutex> lock(screenMutex());
    return minigui_screen(width, height);
}

int zq_screen_save(const char *path)
{
    std::lock_guard<std::recursive_mutex> lock(screenMutex());
    return minigui_save_screen(path);
}

} // extern "C"
