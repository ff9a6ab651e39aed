// Gradient fills of the painter host, drawn as one-pixel lines of solid
// colours through the library's own primitives.
#include "guibridge.h"
#include "guibridge_p.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A floating-point value truncated toward zero, held within int.
int T(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int>(v);
}

struct Channels {
    int r0, g0, b0, r1, g1, b1;
    int dr, dg, db;

    Channels(_hmi_color_t start, _hmi_color_t end)
        : r0(start.red), g0(start.green), b0(start.blue), r1(end.red), g1(end.green), b1(end.blue),
          dr(r1 - r0), dg(g1 - g0), db(b1 - b0)
    {
    }
};

// One band of a gradient: a line of one colour between two integer points.
struct Band {
    int ax, ay, bx, by;
    _hmi_color_t color;
};

// The pixels the raster painter lights for a line of the one-pixel pen with
// square caps and integer ends, without antialiasing: along the longer axis
// (x when both are equal) every pixel from end to end, across it the 16.16
// fixed-point walk the painter makes, which starts half a step back for the
// cap. An integer shift of the line shifts its pixels alike.
class BandCanvas
{
public:
    BandCanvas(int left, int top, int width, int height)
        : left(left), top(top), image(width, height, QImage::Format_ARGB32_Premultiplied)
    {
        if (image.isNull())
            return;
        image.fill(0u);
        bits = reinterpret_cast<uint32_t *>(image.bits());
        stride = image.bytesPerLine() / 4;
    }

    bool isNull() const { return image.isNull(); }
    const QImage &picture() const { return image; }

    void line(const Band &b)
    {
        const uint32_t pixel = 0xFF000000u | uint32_t(b.color.red) << 16 | uint32_t(b.color.green) << 8 | b.color.blue;
        const int x1 = b.ax - left, y1 = b.ay - top, x2 = b.bx - left, y2 = b.by - top;
        if (x1 == x2 && y1 == y2) {
            set(x1, y1, pixel);
            return;
        }
        const bool steep = std::abs(x2 - x1) < std::abs(y2 - y1);
        int a1 = steep ? y1 : x1, c1 = steep ? x1 : y1, a2 = steep ? y2 : x2, c2 = steep ? x2 : y2;
        if (a1 > a2) {
            std::swap(a1, a2);
            std::swap(c1, c2);
        }
        const int64_t inc = int64_t(c2 - c1) * 65536 / (a2 - a1);
        // Half a step back for the cap, then forward to the pixel centre
        // (a whole step when the walk rises).
        int64_t c = int64_t(c1) * 65536 - floorHalf(inc) + (inc > 0 ? inc : floorHalf(inc));
        for (int a = a1; a <= a2; ++a, c += inc) {
            const int across = int(c >> 16);
            steep ? set(across, a, pixel) : set(a, across, pixel);
        }
    }

private:
    static int64_t floorHalf(int64_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

    void set(int x, int y, uint32_t pixel)
    {
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            bits[std::ptrdiff_t(y) * stride + x] = pixel;
    }

    const int left, top;
    QImage image;
    uint32_t *bits = nullptr;
    std::ptrdiff_t stride = 0;
};

// Draws the bands into an image of their own and puts it on the painter in
// one piece, when that gives exactly the pixels the painter's own lines
// would: a raster painter on a 32-bit image, moved by whole pixels only,
// opaque, without antialiasing, and every band inside the device, where
// the painter does not cut a line before walking it. False: nothing drawn.
bool drawBandsAsImage(QPainter *p, const std::vector<Band> &bands)
{
    if (bands.empty() || !p || !p->isActive() || guibridge::isRuntimeHost())
        return false;
    QPaintEngine *engine = p->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const auto *device = static_cast<const QImage *>(engine->paintDevice());
    if (device->format() != QImage::Format_RGB32 && device->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform t = p->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()) ||
        p->testRenderHint(QPainter::Antialiasing) || p->compositionMode() != QPainter::CompositionMode_SourceOver ||
        p->opacity() != 1.0)
        return false;

    int64_t left = bands.front().ax, top = bands.front().ay, right = left, bottom = top;
    for (const Band &b : bands) {
        left = std::min<int64_t>(left, std::min(b.ax, b.bx));
        right = std::max<int64_t>(right, std::max(b.ax, b.bx));
        top = std::min<int64_t>(top, std::min(b.ay, b.by));
        bottom = std::max<int64_t>(bottom, std::max(b.ay, b.by));
    }
    QRect inside(0, 0, device->width(), device->height());
    const QRegion system = engine->systemClip();
    if (!system.isEmpty())
        inside &= system.boundingRect();
    const int64_t dx = int64_t(t.dx()), dy = int64_t(t.dy());
    if (left + dx < inside.left() || top + dy < inside.top() || right + dx > inside.right() ||
        bottom + dy > inside.bottom())
        return false;

    BandCanvas canvas(int(left), int(top), int(right - left + 1), int(bottom - top + 1));
    if (canvas.isNull())
        return false;
    for (const Band &b : bands)
        canvas.line(b);
    p->drawImage(QPoint(int(left), int(top)), canvas.picture());
    // The painter keeps the pen of the last line, as after drawing them.
    p->setPen(guibridge::widthPen(&bands.back().color, 1));
    return true;
}

class RectanglePainter
{
public:
    RectanglePainter(_qt_gui_desc_t *gc, const _hmi_rect_t &r, const Channels &c)
        : gc(gc), c(c), x1(r.x1), y1(r.y1), x2(r.x2), y2(r.y2), dx(x2 - x1), dy(y2 - y1), xc((x1 + x2) / 2),
          yc((y1 + y2) / 2)
    {
    }

    void paint(unsigned int kind)
    {
        if (kind >= 32 && kind <= 39) {
            straight(kind);
        } else if (kind >= 40 && kind <= 47 && x1 != x2 && y1 != y2) {
            // A diagonal band is a slanted line, which the painter walks
            // pixel by pixel: the bands are gathered and drawn at once.
            bands = std::make_unique<std::vector<Band>>();
            diagonal(kind);
            if (!drawBandsAsImage(gc ? gc->painter : nullptr, *bands))
                for (const Band &b : *bands)
                    hmi_gui_line(gc, b.ax, b.ay, b.bx, b.by, 1, 1, &b.color);
        }
    }

private:
    // The colour of step k of N: start + difference * k / N per channel.
    void stepColor(int k, int n)
    {
        gui_set_color(&line, (c.r0 + c.dr * k / n) & 0xFF, (c.g0 + c.dg * k / n) & 0xFF, (c.b0 + c.db * k / n) & 0xFF);
    }

    void L(int ax, int ay, int bx, int by)
    {
        if (bands)
            bands->push_back(Band{ax, ay, bx, by, line});
        else
            hmi_gui_line(gc, ax, ay, bx, by, 1, 1, &line);
    }

    void straight(unsigned int kind)
    {
        int n = 0;
        switch (kind) {
        case 32: n = dx / 2; break;
        case 33: n = dy / 2; break;
        case 34: case 35: n = dx; break;
        case 36: n = dy / 2; break;
        case 37: n = dx / 2; break;
        default: n = dy; break;   // 38, 39
        }
        for (int k = 0; n > 0 && k <= n; ++k) {
            stepColor(k, n);
            switch (kind) {
            case 32: L(xc + k, y1, xc + k, y2); L(xc - k, y1, xc - k, y2); break;
            case 33: L(x1, yc + k, x2, yc + k); L(x1, yc - k, x2, yc - k); break;
            case 34: L(x1 + k, y1, x1 + k, y2); break;
            case 35: L(x2 - k, y1, x2 - k, y2); break;
            case 36: L(x1, y1 + k, x2, y1 + k); L(x1, y2 - k, x2, y2 - k); break;
            case 37: L(x1 + k, y1, x1 + k, y2); L(x2 - k, y1, x2 - k, y2); break;
            case 38: L(x1, y1 + k, x2, y1 + k); break;
            default: L(x1, y2 - k, x2, y2 - k); break;
            }
        }
    }

    // s k and m / s, each truncated alone.
    int sk(int k) const { return T(s * static_cast<float>(k)); }
    int ks(int k) const { return T(static_cast<float>(k) / s); }
    // corner + k / s (or minus), computed whole, then truncated.
    int plusKs(int corner, int k) const { return T(static_cast<float>(corner) + static_cast<float>(k) / s); }
    int minusKs(int corner, int k) const { return T(static_cast<float>(corner) - static_cast<float>(k) / s); }

    void diagonal(unsigned int kind)
    {
        s = static_cast<float>(dy) / static_cast<float>(dx);
        const bool wide = dy < dx;
        if (kind <= 43) {
            const int n = wide ? 2 * dx : 2 * dy;
            const int mid = wide ? dx : dy;
            for (int k = 0; n > 0 && k <= n; ++k) {
                stepColor(k, n);
                if (k == mid)
                    middleLine(kind);
                else if (wide)
                    k < mid ? wideBefore(kind, k) : wideAfter(kind, k, n);
                else
                    k < mid ? tallBefore(kind, k) : tallAfter(kind, k, n);
            }
            return;
        }
        const int n = wide ? dx : dy;
        for (int sweep = 1; sweep <= 2; ++sweep) {
            for (int k = 0; n > 0 && k <= n; ++k) {
                stepColor(k, n);
                wide ? wideSweep(kind, sweep, k) : tallSweep(kind, sweep, k);
            }
        }
    }

    void middleLine(unsigned int kind)
    {
        switch (kind) {
        case 40: L(x1, y2, x2, y1); break;
        case 41: L(x1, y1, x2, y2); break;
        case 42: L(x2, y1, x1, y2); break;
        default: L(x1, y1, x2, y2); break;
        }
    }

    void wideBefore(unsigned int kind, int k)
    {
        switch (kind) {
        case 40: L(x2 - k, y2, x2, y2 - sk(k)); break;
        case 41: L(x1 + k, y2, x1, y2 - sk(k)); break;
        case 42: L(x1, y1 + sk(k), x1 + k, y1); break;
        default: L(x2 - k, y1, x2, y1 + sk(k)); break;
        }
    }

    void wideAfter(unsigned int kind, int k, int n)
    {
        switch (kind) {
        case 40: L(x2 - (k - dx), y1, x1, y1 + sk(n - k)); break;
        case 41: L(x1 + (k - dx), y1, x2, y1 + sk(n - k)); break;
        case 42: L(x1 + (k - dx), y2, x2, y2 - sk(n - k)); break;
        default: L(x1 + (n - k), y2, x1, y2 - sk(n - k)); break;
        }
    }

    void tallBefore(unsigned int kind, int k)
    {
        switch (kind) {
        case 40: L(x2, y2 - k, minusKs(x2, k), y2); break;
        case 41: L(x1, y2 - k, plusKs(x1, k), y2); break;
        case 42: L(x1, y1 + k, plusKs(x1, k), y1); break;
        default: L(x2, y1 + k, minusKs(x2, k), y1); break;
        }
    }

    void tallAfter(unsigned int kind, int k, int n)
    {
        switch (kind) {
        case 40: L(x1, y2 - (k - dy), x1 + ks(n - k), y1); break;
        case 41: L(x2, y1 + (n - k), x2 - ks(n - k), y1); break;
        case 42: L(x2, y1 + (k - dy), x2 - ks(n - k), y2); break;
        default: L(x1, y1 + (k - dy), x1 + ks(n - k), y2); break;
        }
    }

    void wideSweep(unsigned int kind, int sweep, int k)
    {
        switch (kind * 2 + static_cast<unsigned>(sweep)) {
        case 44 * 2 + 1: L(x2 - k, y1, x1, y1 + sk(dx - k)); break;
        case 44 * 2 + 2: L(x1 + k, y2, x2, y2 - sk(dx - k)); break;
        case 45 * 2 + 1: L(x1 + k, y1, x1, y1 + sk(k)); break;
        case 45 * 2 + 2: L(x2 - k, y2, x2, y2 - sk(k)); break;
        case 46 * 2 + 1: L(x2 - k, y2, x1, y2 - sk(dx - k)); break;
        case 46 * 2 + 2: L(x1 + k, y1, x2, y1 + sk(dx - k)); break;
        case 47 * 2 + 1: L(x1 + k, y2, x1, y2 - sk(k)); break;
        default: L(x2 - k, y1, x2, y1 + sk(k)); break;
        }
    }

    void tallSweep(unsigned int kind, int sweep, int k)
    {
        switch (kind * 2 + static_cast<unsigned>(sweep)) {
        case 44 * 2 + 1: L(x1, y2 - k, x1 + ks(dy - k), y1); break;
        case 44 * 2 + 2: L(x2, y1 + k, minusKs(x2, dy - k), y2); break;
        case 45 * 2 + 1: L(x1, y1 + k, plusKs(x1, k), y1); break;
        case 45 * 2 + 2: L(x2, y2 - k, minusKs(x2, k), y2); break;
        case 46 * 2 + 1: L(x1, y1 + k, plusKs(x1, dy - k), y2); break;
        case 46 * 2 + 2: L(x2, y2 - k, minusKs(x2, dy - k), y1); break;
        case 47 * 2 + 1: L(x1, y2 - k, plusKs(x1, k), y2); break;
        default: L(x2, y1 + k, minusKs(x2, k), y1); break;
        }
    }

    _qt_gui_desc_t *gc;
    const Channels &c;
    const int x1, y1, x2, y2, dx, dy, xc, yc;
    float s = 0.0f;
    _hmi_color_t line{0, 0, 0};
    std::unique_ptr<std::vector<Band>> bands;
};

// A channel c0 + step * i in single precision, truncated; low 8 bits.
int channel(int c0, float step, long long i)
{
    return static_cast<int16_t>(static_cast<uint16_t>(T(static_cast<float>(c0) + step * static_cast<float>(i)))) & 0xFF;
}

void setLineColor(_hmi_color_t *line, const Channels &c, const float step[3], long long i, bool fromEnd)
{
    if (fromEnd)
        hmi_gui_set_color(line, channel(c.r1, -step[0], i), channel(c.g1, -step[1], i), channel(c.b1, -step[2], i));
    else
        hmi_gui_set_color(line, channel(c.r0, step[0], i), channel(c.g0, step[1], i), channel(c.b0, step[2], i));
}

void steps(const Channels &c, long long divisor, float step[3])
{
    step[0] = static_cast<float>(c.dr) / static_cast<float>(divisor);
    step[1] = static_cast<float>(c.dg) / static_cast<float>(divisor);
    step[2] = static_cast<float>(c.db) / static_cast<float>(divisor);
}

} // namespace

void qt_gui_gradrectangle(_qt_gui_desc_t *desc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end,
                          unsigned int kind)
{
    Channels c(start, end);
    RectanglePainter(desc, rect, c).paint(kind);
}

int qt_gui_gradtriangle(_qt_gui_desc_t *desc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end,
                        unsigned int kind)
{
    const int x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;
    const int dx = x2 - x1, dy = y2 - y1, xc = (x1 + x2) / 2, yc = (y1 + y2) / 2;
    if (kind < 1 || kind > 4)
        return 1;
    const int h = kind <= 2 ? dx / 2 : dy / 2;
    if (h <= 0)
        return 1;
    Channels c(start, end);
    float step[3];
    steps(c, h, step);
    _hmi_color_t line{0, 0, 0};
    for (int i = 0; i <= h; ++i) {
        setLineColor(&line, c, step, i, false);
        switch (kind) {
        case 1:
            hmi_gui_line(desc, xc, y1, xc + i, y2, 1, 1, &line);
            hmi_gui_line(desc, xc, y1, xc - i, y2, 1, 1, &line);
            break;
        case 2:
            hmi_gui_line(desc, xc, y2, xc + i, y1, 1, 1, &line);
            hmi_gui_line(desc, xc, y2, xc - i, y1, 1, 1, &line);
            break;
        case 3:
            hmi_gui_line(desc, x2, yc, x1, yc + i, 1, 1, &line);
            hmi_gui_line(desc, x2, yc, x1, yc - i, 1, 1, &line);
            break;
        default:
            hmi_gui_line(desc, x1, yc, x2, yc + i, 1, 1, &line);
            hmi_gui_line(desc, x1, yc, x2, yc - i, 1, 1, &line);
            break;
        }
    }
    return 1;
}

namespace {

// The midpoint walk of the ellipse's outline, in 64 bits so that large
// widgets do not overflow.
class EllipsePainter
{
public:
    EllipsePainter(_qt_gui_desc_t *gc, const _hmi_rect_t &r, const Channels &c, long long a, long long b)
        : gc(gc), c(c), xc((r.x1 + r.x2) / 2), yc((r.y1 + r.y2) / 2), a(a), b(b), a2(a * a), b2(b * b)
    {
        hmi_gui_set_color(&outline, 0, 0, 0);
    }

    // Kind 0: vertical lines coloured by the horizontal distance.
    void vertical()
    {
        steps(c, a, step);
        setLineColor(&line, c, step, 0, false);
        L(xc, yc + b, xc, yc - b);
        long long x = 0, y = b;
        auto columns = [&](long long colorIndex, bool fromEnd) {
            plot4(x, y);
            setLineColor(&line, c, step, colorIndex, fromEnd);
            L(xc - x, yc - y, xc - x, yc + y);
            L(xc + x, yc - y, xc + x, yc + y);
        };
        // Top and bottom, x advancing.
        walk(x, y, 2 * b * a2, a2 / 4 - a2 * b, b2, a2, false, [&] { columns(x, false); });
        pixel(xc + a, yc);
        pixel(xc - a, yc);
        // Left and right ends, y advancing.
        x = a, y = 0;
        walk(y, x, 2 * b2 * a, b2 / 4 - b2 * a, a2, b2, true, [&] { columns(a - x, true); });
    }

    // Kind 1: horizontal lines coloured by the vertical distance.
    void horizontal()
    {
        steps(c, b, step);
        setLineColor(&line, c, step, 0, false);
        L(xc - a, yc, xc + a, yc);
        long long x = a, y = 0;
        auto rows = [&](long long colorIndex, bool fromEnd) {
            plot4Rows(x, y);
            setLineColor(&line, c, step, colorIndex, fromEnd);
            L(xc + x, yc - y, xc - x, yc - y);
            L(xc + x, yc + y, xc - x, yc + y);
        };
        // Left and right ends, y advancing.
        walk(y, x, 2 * a * b2, b2 / 4 - b2 * a, a2, b2, false, [&] { rows(y, false); });
        pixel(xc, yc + b);
        pixel(xc, yc - b);
        // Top and bottom, x advancing.
        x = 0, y = b;
        walk(x, y, 2 * a2 * b, a2 / 4 - a2 * b, b2, a2, true, [&] { rows(b - y, true); });
    }

private:
    // One region of the midpoint walk: `advancing` grows by one each round,
    // `retreating` falls by one whenever the decision d turns non-negative;
    // the region ends when P no longer exceeds Q (or falls below it, strict).
    template <class Visit>
    static void walk(long long &advancing, long long &retreating, long long p, long long d, long long kAdvance,
                     long long kRetreat, bool strict, Visit visit)
    {
        long long q = 0;
        for (;;) {
            d += q + kAdvance;
            if (d >= 0) {
                p -= 2 * kRetreat;
                d -= p;
                --retreating;
            }
            q += 2 * kAdvance;
            if (strict ? p < q : p <= q)
                break;
            ++advancing;
            visit();
        }
    }

    static int I(long long v) { return static_cast<int>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v); }
    void L(long long ax, long long ay, long long bx, long long by)
    {
        hmi_gui_line(gc, I(ax), I(ay), I(bx), I(by), 1, 1, &line);
    }
    void pixel(long long x, long long y) { hmi_gui_pixel(gc, I(x), I(y), &outline); }
    void plot4(long long x, long long y)
    {
        pixel(xc + x, yc - y);
        pixel(xc - x, yc - y);
        pixel(xc + x, yc + y);
        pixel(xc - x, yc + y);
    }
    void plot4Rows(long long x, long long y)
    {
        pixel(xc - x, yc + y);
        pixel(xc - x, yc - y);
        pixel(xc + x, yc + y);
        pixel(xc + x, yc - y);
    }

    _qt_gui_desc_t *gc;
    const Channels &c;
    const long long xc, yc, a, b, a2, b2;
    float step[3] = {0, 0, 0};
    _hmi_color_t outline{0, 0, 0};
    _hmi_color_t line{0, 0, 0};
};

} // namespace

int qt_gui_gradellipse(_qt_gui_desc_t *desc, _hmi_rect_t rect, _hmi_color_t start, _hmi_color_t end,
                       unsigned int kind)
{
    const int dx = rect.x2 - rect.x1, dy = rect.y2 - rect.y1;
    const int a = dx / 2, b = dy / 2;
    if (a == 0 || b == 0)
        return 0;
    Channels c(start, end);
    EllipsePainter painter(desc, rect, c, a, b);
    switch (kind) {
    case 0:
        painter.vertical();
        break;
    case 1:
        painter.horizontal();
        break;
    case 2: {
        float step[3];
        steps(c, a < b ? a : b, step);
        _hmi_color_t ring{0, 0, 0};
        for (int i = 0; dx - 2 * i > 0 && dy - 2 * i > 0; ++i) {
            setLineColor(&ring, c, step, i, true);
            hmi_gui_ellipse(desc, rect.x1 + i, rect.y1 + i, rect.x2 - i, rect.y2 - i, &ring, &ring);
        }
        break;
    }
    default:
        break;
    }
    return 1;
}
