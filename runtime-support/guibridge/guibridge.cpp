// Drawing primitives: forwarding to the runtime core, or painting with a
// QPainter in every other program.
#include "guibridge.h"
#include "guibridge_p.h"

#include <QBitmap>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// -1 until decided, then 1 (runtime host) or 0 (painter host).
std::atomic<int> g_host{-1};

// The current point of hmi_gui_moveto and hmi_gui_lineto, one for the
// whole process.
int g_currentX = 0;
int g_currentY = 0;

// A null gc gives a null painter. The callers then skip the drawing but still return their usual
// value, so a return value does not tell whether something was drawn.
QPainter *painterOf(void *gc)
{
    auto *desc = static_cast<_qt_gui_desc_t *>(gc);
    return desc ? desc->painter : nullptr;
}

// Solid, zero width: one device pixel wide whatever the transformation.
QPen outlinePen(const _hmi_color_t *color)
{
    QPen pen(gui_get_qcolor(color));
    pen.setWidth(0);
    return pen;
}

using guibridge::widthPen;

QBrush fillBrush(const _hmi_color_t *color)
{
    return QBrush(gui_get_qcolor(color), Qt::SolidPattern);
}

// Qt counts both corner points as inside, so corners 10 and 19 make a box 10 wide, not 9.
QRect cornerRect(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

// Keeps the low 16 bits and reads them as signed, so a value out of range wraps instead of
// stopping at the limit: 40000 becomes -25536.
int16_t cut16(int v)
{
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

// The gradient calls take their colours by value; a null pointer becomes black here instead of
// being dereferenced.
_hmi_color_t byValue(const _hmi_color_t *color)
{
    return color ? *color : _hmi_color_t{0, 0, 0};
}

// The low two bits of align pick the horizontal placing and bit 4 adds vertical centring on a
// single line; higher bits are ignored. For example 6 is 2 + 4: right-aligned and vertically
// centred.
int textFlags(int align)
{
    static const int horizontal[4] = {0, Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    int flags = horizontal[align & 3] | Qt::TextWordWrap;
    if (align & 4)
        flags |= Qt::AlignVCenter | Qt::TextSingleLine;
    return flags;
}

// Draws in the font the painter has at the moment, so a caller that wants another one sets it
// first, as qt_gui_text_ex does. The pen is replaced and stays replaced.
void drawText(QPainter *p, int x1, int y1, int x2, int y2, const char *text, const _hmi_color_t *color, int align)
{
    p->setPen(outlinePen(color));
    // The whole text is drawn, whatever the length argument says.
    p->drawText(cornerRect(x1, y1, x2, y2), textFlags(align), QString::fromUtf8(text));
}

void drawPicture(QPainter *p, QPixmap *picture, int x1, int y1, int x2, int y2, int transparent,
                 const _hmi_color_t *key)
{
    // Pixels equal to the key colour become transparent. The mask is set on the pixmap itself, so
    // a picture from hmi_gui_loadpic still carries it in later draws, even those with transparent
    // 0.
    if (transparent && key)
        picture->setMask(picture->createMaskFromColor(gui_get_qcolor(key), Qt::MaskInColor));
    // The picture is scaled to the box, both corners included: 0 to 31 is 32 pixels, hence the +
    // 1.
    p->drawPixmap(QRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1), *picture);
}

} // namespace

namespace guibridge {

QPen widthPen(const _hmi_color_t *color, int width)
{
    return QPen(QBrush(gui_get_qcolor(color)), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Finds the answer on the first call and keeps it in g_host. Relaxed order is enough, since no
// other data is published with the flag, and two threads that arrive together merely do the same
// lookup twice.
bool isRuntimeHost()
{
    int host = g_host.load(std::memory_order_relaxed);
    if (host != -1)
        return host == 1;
    char path[1025];
    // readlink writes no terminating NUL, so one byte is held back for it. On failure n is -1 and
    // the path becomes the empty string.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    path[n > 0 ? n : 0] = '\0';
    host = guibridge_is_runtime_program(path) ? 1 : 0;
    g_host.store(host, std::memory_order_relaxed);
    return host == 1;
}

void painterRectangle(QPainter *p, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                      const _hmi_color_t *fill)
{
    p->setPen(outlinePen(border));
    p->setBrush(fillBrush(fill));
    // Both corners are inside, as on the panel: the painter strokes a
    // rectangle of width w over w + 1 columns and fills the w inside them,
    // so the outline of (x1, y1) - (x2, y2) is that of a rectangle one
    // pixel smaller. A box one pixel wide or high is a line. Corners far
    // beyond any device are held there, so that the sizes fit.
    const auto held = [](int v) { return std::clamp(v, -(1 << 24), 1 << 24); };
    // Sorting lets the corners come in either order. Held to 16777216 either way, two of them
    // differ by at most 33554432, which fits an int. Corners 10 and 19 give a rectangle of width
    // 9, whose stroke covers the ten columns 10 to 19.
    const int left = held(std::min(x1, x2)), right = held(std::max(x1, x2));
    const int top = held(std::min(y1, y2)), bottom = held(std::max(y1, y2));
    if (left == right || top == bottom)
        p->drawLine(left, top, right, bottom);
    else
        p->drawRect(QRect(left, top, right - left, bottom - top));
}

// The points are a flat list x0, y0, x1, y1 and so on; count is the number of points, so the array
// must hold 2 * count values. The painter closes the outline from the last point to the first.
void painterPolygon(QPainter *p, const int *points, int count, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    p->setPen(outlinePen(border));
    p->setBrush(fillBrush(fill));
    // Pen and brush are already set here, so even an empty polygon leaves them changed on the
    // painter.
    if (!points || count <= 0)
        return;
    QPolygon polygon(count);
    for (int i = 0; i < count; ++i)
        polygon.setPoint(i, points[2 * i], points[2 * i + 1]);
    // With the odd-even rule, an area that a self-crossing outline encloses twice stays unfilled.
    p->drawPolygon(polygon, Qt::OddEvenFill);
}

// The corners go to the painter as they come, without the sorting and limits of painterRectangle,
// so callers pass the upper left corner first.
void painterEllipse(QPainter *p, int x1, int y1, int x2, int y2, const _hmi_color_t *border,
                    const _hmi_color_t *fill, int width)
{
    p->setPen(widthPen(border, width));
    p->setBrush(fillBrush(fill));
    p->drawEllipse(cornerRect(x1, y1, x2, y2));
}

} // namespace guibridge

using guibridge::isRuntimeHost;

// The alpha is 255 whatever the input, and a null colour is opaque black, so the pens and brushes
// built from it need no null check of their own.
QColor gui_get_qcolor(const _hmi_color_t *color)
{
    if (!color)
        return QColor(0, 0, 0, 255);
    return QColor(color->red, color->green, color->blue, 255);
}

int qt_gui_text_ex(_qt_gui_desc_t *desc, int x1, int y1, int x2, int y2, const char *text, int, const _hmi_color_t *color,
                   int align, const char *font_name, int bold, int italic, int size, const char *)
{
    QPainter *p = desc ? desc->painter : nullptr;
    if (!p || !text)
        return 0;
    QFont font;
    // The sizes 8, 12, 16 and 24 are keys to fixed fonts, for which font_name and bold have no
    // effect: 16 gives "system" at 15 points, bold. Any other size is used as the point size of
    // the named font, and -1 leaves the size to Qt's default. Italic applies to both sorts.
    switch (size) {
    case 8:
        font = QFont(QStringLiteral("MS Serif"), 12, QFont::Bold);
        break;
    case 12:
        font = QFont(QStringLiteral("system"), 12, QFont::Normal);
        break;
    case 16:
        font = QFont(QStringLiteral("system"), 15, QFont::Bold);
        break;
    case 24:
        font = QFont(QStringLiteral("system"), 22, QFont::Bold);
        break;
    default:
        font = QFont(QString::fromLatin1(font_name ? font_name : ""), size > 0 ? size : -1,
                     bold ? QFont::Bold : QFont::Normal);
        break;
    }
    font.setItalic(false);
    if (italic)
        font.setStyle(QFont::StyleItalic);
    // The font stays on the painter after the call, so a later hmi_gui_text draws with it and
    // hmi_gui_text_width measures with it.
    p->setFont(font);
    drawText(p, x1, y1, x2, y2, text, color, align);
    return 0;
}

// Returns a new pixmap even when the name is null or the load fails; it is then a null pixmap, not
// a null pointer. The caller owns it and gives it back through hmi_gui_unloadpic.
void *qt_gui_loadpic(const char *file_name)
{
    auto *picture = new QPixmap;
    if (file_name)
        picture->load(QString::fromUtf8(file_name));
    return picture;
}

namespace {

// The four points of one bevel of a shadow button; false for a side
// other than 0 (left), 1 (top), 2 (right), 3 (bottom).
bool qt_gui_get_shadow_points(int side, int a1, int b1, int a2, int b2, int w, int points[8])
{
    // Each row is a trapezoid: the long side lies on the box, the short side w pixels further in,
    // which gives mitred corners. With a1 = b1 = 11, a2 = b2 = 28 and w = 2, the left side is
    // (11,11), (13,13), (13,26), (11,28).
    const int table[4][8] = {
        {a1, b1, a1 + w, b1 + w, a1 + w, b2 - w, a1, b2},
        {a1, b1, a1 + w, b1 + w, a2 - w, b1 + w, a2, b1},
        {a2, b1, a2 - w, b1 + w, a2 - w, b2 - w, a2, b2},
        {a1, b2, a1 + w, b2 - w, a2 - w, b2 - w, a2, b2},
    };
    if (side < 0 || side > 3)
        return false;
    std::memcpy(points, table[side], sizeof table[side]);
    return true;
}

} // namespace

int qt_gui_draw_shadow_button(_qt_gui_desc_t *desc, const _hmi_rect_t *rect, unsigned int edge, unsigned int face,
                              unsigned int light, unsigned int dark, unsigned int shadow_width)
{
    QPainter *p = desc ? desc->painter : nullptr;
    if (!p || !rect)
        return 0;
    _hmi_color_t edgeColor = hmi_color_from_word(edge);
    _hmi_color_t faceColor = hmi_color_from_word(face);
    guibridge::painterRectangle(p, rect->x1, rect->y1, rect->x2, rect->y2, &edgeColor, &faceColor);

    // The bevels begin one pixel inside the rectangle so that its edge line stays visible: a box
    // from 10 to 29 has bevels from 11 to 28.
    const int16_t a1 = cut16(rect->x1 + 1), b1 = cut16(rect->y1 + 1);
    const int16_t a2 = cut16(rect->x2 - 1), b2 = cut16(rect->y2 - 1);
    // Capped while still unsigned, so that a huge width cannot turn negative as an int and the
    // sums with 16-bit corners cannot overflow.
    const int w = static_cast<int>(shadow_width > 32767u ? 32767u : shadow_width);
    // The order follows the side numbers of qt_gui_get_shadow_points: left and top light, right
    // and bottom dark.
    const _hmi_color_t bevel[4] = {hmi_color_from_word(light), hmi_color_from_word(light), hmi_color_from_word(dark),
                                   hmi_color_from_word(dark)};
    // Neighbouring bevels share their slanted corner edge and the later one covers it, so the dark
    // sides win at the top right and bottom left corners.
    for (int side = 0; side < 4; ++side) {
        int points[8];
        if (qt_gui_get_shadow_points(side, a1, b1, a2, b2, w, points))
            guibridge::painterPolygon(p, points, 4, &bevel[side], &bevel[side]);
    }
    return 0;
}

extern "C" {

// 0 or 1 fixes the host; any other value clears the decision, and the next isRuntimeHost looks it
// up again. Pictures loaded before a switch belong to the former host and must be unloaded under
// it.
void guibridge_force_host(int host)
{
    g_host.store(host == 0 || host == 1 ? host : -1, std::memory_order_relaxed);
}

int hmi_gui_moveto(void *gc, int x, int y)
{
    if (isRuntimeHost())
        return gui_moveto(gc, x, y);
    g_currentX = x;
    g_currentY = y;
    return 0;
}

// Draws with whatever pen the painter has, normally that of hmi_gui_set_line_style. Lines, pixels,
// shapes and text drawn in between replace that pen, so the style has to be set again after them.
int hmi_gui_lineto(void *gc, int x, int y)
{
    if (isRuntimeHost())
        return gui_lineto(gc, x, y);
    if (QPainter *p = painterOf(gc)) {
        QPainterPath path(QPointF(g_currentX, g_currentY));
        path.lineTo(x, y);
        p->drawPath(path);
    }
    // The point moves on even without a painter, so the next segment starts where this one should
    // end.
    g_currentX = x;
    g_currentY = y;
    return 0;
}

int hmi_gui_set_line_style(void *gc, int width, const _hmi_color_t *color, int style)
{
    if (isRuntimeHost())
        return gui_set_line_style(gc, width, color, style);
    if (QPainter *p = painterOf(gc))
        p->setPen(widthPen(color, width));
    return 1;
}

// On the painter, style 2 is dotted, 3 dashed and every other value solid; the gradients pass 1.
int hmi_gui_line(void *gc, int x1, int y1, int x2, int y2, int width, int style, const _hmi_color_t *color)
{
    if (isRuntimeHost())
        return gui_line(gc, x1, y1, x2, y2, width, style, color);
    if (QPainter *p = painterOf(gc)) {
        QPen pen = widthPen(color, width);
        pen.setStyle(style == 2 ? Qt::DotLine : style == 3 ? Qt::DashLine : Qt::SolidLine);
        p->setPen(pen);
        p->drawLine(x1, y1, x2, y2);
    }
    return 0;
}

int hmi_gui_pixel(void *gc, int x, int y, const _hmi_color_t *color)
{
    if (isRuntimeHost())
        return gui_pixel(gc, x, y, color);
    if (QPainter *p = painterOf(gc)) {
        p->setPen(outlinePen(color));
        p->drawPoint(x, y);
    }
    return 0;
}

int hmi_gui_rectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    if (isRuntimeHost())
        return gui_rectangle(gc, x1, y1, x2, y2, border, fill);
    if (QPainter *p = painterOf(gc))
        guibridge::painterRectangle(p, x1, y1, x2, y2, border, fill);
    return 0;
}

int hmi_gui_polygon(void *gc, const int *points, int count, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    if (isRuntimeHost())
        return gui_polygon(gc, points, count, border, fill);
    if (QPainter *p = painterOf(gc))
        guibridge::painterPolygon(p, points, count, border, fill);
    return 0;
}

int hmi_gui_ellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill)
{
    if (isRuntimeHost())
        return gui_ellipse(gc, x1, y1, x2, y2, border, fill);
    if (QPainter *p = painterOf(gc))
        guibridge::painterEllipse(p, x1, y1, x2, y2, border, fill, 1);
    return 0;
}

int hmi_gui_ellipse_ex(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *border, const _hmi_color_t *fill,
                       int width)
{
    if (isRuntimeHost()) {
        _hmi_rect_t rect;
        hmi_gui_set_rect(&rect, x1, y1, x2, y2);
        return gui_ellipse_ex(gc, &rect, border, fill, width);
    }
    if (QPainter *p = painterOf(gc))
        guibridge::painterEllipse(p, x1, y1, x2, y2, border, fill, width);
    return 0;
}

// On the painter, start and end are degrees running clockwise from 9 o'clock. From 0 to 90 the
// painter gets the start 180 * 16 = 2880 and the span -90 * 16 = -1440; a negative span runs
// clockwise, so the arc ends at 12 o'clock.
int hmi_gui_arc(void *gc, int cx, int cy, int radius, int start, int end, const _hmi_color_t *color, int width)
{
    if (isRuntimeHost())
        return gui_arc(gc, cx, cy, radius, start, end, color, width);
    if (QPainter *p = painterOf(gc)) {
        p->setPen(widthPen(color, width));
        // Painter angles: 0 at 3 o'clock, counter-clockwise, in 1/16 degree.
        p->drawArc(QRect(cx - radius, cy - radius, 2 * radius, 2 * radius), (180 - start) * 16, (start - end) * 16);
    }
    return 0;
}

int hmi_gui_text(void *gc, int x1, int y1, int x2, int y2, const char *text, int length, const _hmi_color_t *color,
                 int align)
{
    if (isRuntimeHost())
        return gui_text(gc, x1, y1, x2, y2, text, length, color, align);
    QPainter *p = painterOf(gc);
    if (p && text)
        drawText(p, x1, y1, x2, y2, text, color, align);
    return 0;
}

// The painter path measures in the painter's current font, so the font must be set before the
// call. The runtime path works from the text and length alone and does not use gc.
int hmi_gui_text_width(void *gc, const char *text, int length)
{
    if (isRuntimeHost())
        return guibridge_cell_text_width(text, length);
    QPainter *p = painterOf(gc);
    if (!p || !text)
        return 0;
    // The whole text is drawn in the painter path, whatever the length.
    return p->fontMetrics().horizontalAdvance(QString::fromUtf8(text));
}

int hmi_gui_text_ex(void *gc, int x1, int y1, int x2, int y2, const char *text, int length, const _hmi_color_t *color,
                    int align, const char *font_name, int bold, int italic, int size, const char *text2)
{
    if (isRuntimeHost())
        return gui_text_ex(gc, x1, y1, x2, y2, text, length, color, align, font_name, bold, italic, size, text2);
    return qt_gui_text_ex(static_cast<_qt_gui_desc_t *>(gc), x1, y1, x2, y2, text, length, color, align, font_name,
                          bold, italic, size, text2);
}

void *hmi_gui_loadpic(const char *file_name)
{
    if (isRuntimeHost())
        return gui_loadpic(file_name);
    return qt_gui_loadpic(file_name);
}

// The host must be the same as when the picture was loaded, because here the pointer is deleted as
// the QPixmap that qt_gui_loadpic made. Null is accepted on this path.
void hmi_gui_unloadpic(void *picture)
{
    if (isRuntimeHost()) {
        gui_unloadpic(picture);
        return;
    }
    delete static_cast<QPixmap *>(picture);
}

int hmi_gui_pic(void *gc, int x1, int y1, int x2, int y2, void *picture, int transparent, const _hmi_color_t *key)
{
    // The runtime gets the corners wrapped to 16 bits by cut16, while the painter path below uses
    // them in full.
    if (isRuntimeHost())
        return gui_pic(gc, cut16(x1), cut16(y1), cut16(x2), cut16(y2), picture, transparent, key);
    QPainter *p = painterOf(gc);
    if (p && picture)
        drawPicture(p, static_cast<QPixmap *>(picture), x1, y1, x2, y2, transparent, key);
    return 1;
}

int hmi_gui_pic_file(void *gc, int x1, int y1, int x2, int y2, const char *file_name, int transparent,
                     const _hmi_color_t *key)
{
    if (isRuntimeHost())
        return gui_pic_file(gc, cut16(x1), cut16(y1), cut16(x2), cut16(y2), file_name, transparent, key);
    QPainter *p = painterOf(gc);
    if (!p || !file_name)
        return 1;
    // The pixmap lives for this call only: the file is read again each time, and a mask set by
    // drawPicture goes away with it.
    QPixmap picture;
    if (picture.load(QString::fromUtf8(file_name)))
        drawPicture(p, &picture, x1, y1, x2, y2, transparent, key);
    return 1;
}

int hmi_gui_gradrectangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start, const _hmi_color_t *end,
                          unsigned int kind)
{
    _hmi_rect_t rect;
    hmi_gui_set_rect(&rect, x1, y1, x2, y2);
    if (isRuntimeHost())
        return gui_gradrectangle(gc, rect, byValue(start), byValue(end), kind);
    // The painter version draws through hmi_gui_line, which asks for the host again, so the host
    // must not be switched during a gradient.
    qt_gui_gradrectangle(static_cast<_qt_gui_desc_t *>(gc), rect, byValue(start), byValue(end), kind);
    return 0;
}

int hmi_gui_gradtriangle(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start, const _hmi_color_t *end,
                         unsigned int kind)
{
    _hmi_rect_t rect;
    hmi_gui_set_rect(&rect, x1, y1, x2, y2);
    if (isRuntimeHost())
        return gui_gradtriangle(gc, rect, byValue(start), byValue(end), kind);
    return qt_gui_gradtriangle(static_cast<_qt_gui_desc_t *>(gc), rect, byValue(start), byValue(end), kind);
}

int hmi_gui_gradellipse(void *gc, int x1, int y1, int x2, int y2, const _hmi_color_t *start, const _hmi_color_t *end,
                        unsigned int kind)
{
    _hmi_rect_t rect;
    hmi_gui_set_rect(&rect, x1, y1, x2, y2);
    if (isRuntimeHost())
        return gui_gradellipse(gc, rect, byValue(start), byValue(end), kind);
    // The result is 0 when half the width or height comes to 0, as for x from 10 to 11, where 1 /
    // 2 is 0; otherwise it is 1, even for a kind that draws nothing.
    return qt_gui_gradellipse(static_cast<_qt_gui_desc_t *>(gc), rect, byValue(start), byValue(end), kind);
}

} // extern "C"
