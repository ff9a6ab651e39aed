/*
 * Wraps a QPainter in a drawing context that remembers a selected pen, font, text colours and
 * current position. The Select calls hand back what they replace, so that a caller can put it back
 * when done. Lines, boxes and arcs use the selected pen; the text methods change the painter
 * between save and restore, so their clip, colour and scale do not leak out. Text that must be
 * seen whole is first measured with a text layout and, where it is too large, drawn through a
 * scaled painter.
 */
#include "plcdc.h"

#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

// The painter is used at once and kept without being owned, so it must not be null and must
// outlive this object. Its current font becomes the selected one until another is chosen.
PlcDC::PlcDC(QPainter *painter, bool printing) : m_painter(painter), m_printing(printing)
{
    // Without antialiasing, one-pixel lines at whole coordinates stay sharp instead of being
    // spread over two pixel rows.
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_font = m_painter->font();
    applyPen();
}

QFont PlcDC::DefaultGuiFont()
{
    // The stock GUI font of the panel tools: a small sans serif face, sized
    // in pixels so that drawings do not depend on the screen resolution.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    return f;
}

// Puts the selected pen onto the painter. The drawing methods call it again before their lines,
// since the painter's own pen can be changed through painter() in the meantime.
void PlcDC::applyPen()
{
    m_painter->setPen(QPen(m_pen.color, m_pen.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

// The old pen is returned by value, so a caller can keep it in a local and select it again at the
// end.
PlcPen PlcDC::SelectPen(const PlcPen &pen)
{
    PlcPen old = m_pen;
    m_pen = pen;
    applyPen();
    return old;
}

QFont PlcDC::SelectDefaultFont()
{
    QFont old = m_font;
    SelectFont(DefaultGuiFont());
    return old;
}

void PlcDC::SelectFont(const QFont &font)
{
    m_font = font;
    m_painter->setFont(font);
}

void PlcDC::MoveTo(int x, int y)
{
    m_x = x;
    m_y = y;
}

void PlcDC::LineTo(int x, int y)
{
    // A flat-capped line ends at the end point without covering it.
    applyPen();
    m_painter->drawLine(QPoint(m_x, m_y), QPoint(x, y));
    m_x = x;
    m_y = y;
}

void PlcDC::Rectangle(int l, int t, int r, int b)
{
    // The corners may come in any order; the fill and the four lines below rely on l <= r and t <=
    // b.
    if (r < l)
        std::swap(l, r);
    if (b < t)
        std::swap(t, b);
    // The fill comes before the lines, or it would wipe out the outline it shares its edge pixels
    // with.
    m_painter->fillRect(QRect(QPoint(l, t), QPoint(r, b)), Qt::white);
    applyPen();
    m_painter->setBrush(Qt::NoBrush);
    // The lines run to one pixel beyond each corner, so that the right and
    // bottom edges are drawn on r and b.
    m_painter->drawLine(QPoint(l, t), QPoint(r + 1, t));
    m_painter->drawLine(QPoint(r, t), QPoint(r, b + 1));
    m_painter->drawLine(QPoint(r + 1, b), QPoint(l, b));
    m_painter->drawLine(QPoint(l, b + 1), QPoint(l, t));
}

void PlcDC::Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye)
{
    const double cx = (l + r) / 2.0;
    const double cy = (t + b) / 2.0;
    const double pi = std::acos(-1.0);
    // Pixel y grows downwards while Qt counts angles counter-clockwise, hence the negated y. In
    // the box (0, 0, 10, 10), the start point (10, 5) gives 0 degrees and the end point (5, 0)
    // gives 90.
    const double start = std::atan2(-(ys - cy), xs - cx) * 180.0 / pi;
    const double end = std::atan2(-(ye - cy), xe - cx) * 180.0 / pi;
    double span = end - start;
    // Brings the span above 0 and up to 360. From 90 to 0 degrees, -90 becomes 270; equal
    // directions give 360, the full ellipse.
    while (span <= 0)
        span += 360.0;
    while (span > 360.0)
        span -= 360.0;
    applyPen();
    m_painter->setBrush(Qt::NoBrush);
    // Qt takes angles in sixteenths of a degree, so 90 degrees are passed as 1440.
    m_painter->drawArc(QRectF(l, t, r - l, b - t), int(std::lround(start * 16)), int(std::lround(span * 16)));
}

void PlcDC::DrawText(const QString &text, int l, int t, int r, int b, TextPlacement placement)
{
    if (text.isEmpty())
        return;
    int flags = 0;
    switch (placement) {
    case CenterTop:
        flags = Qt::AlignHCenter | Qt::AlignTop;
        break;
    case WordBreak:
        flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextWrapAnywhere;
        break;
    case CenterSingleLine:
        flags = Qt::AlignCenter | Qt::TextSingleLine;
        break;
    }
    // Here r and b lie just outside the box, unlike in Rectangle and FillRect. Swapped corners
    // give an empty box, not a negative size.
    const QRect box(l, t, std::max(0, r - l), std::max(0, b - t));
    m_painter->save();
    // Intersecting keeps a clip the caller has set; text beyond the box is cut off.
    m_painter->setClipRect(box, Qt::IntersectClip);
    m_painter->setFont(m_font);
    // The background covers the measured text, not the whole box. The font has to be on the
    // painter by now, since boundingRect measures with it.
    if (m_bkOpaque)
        m_painter->fillRect(m_painter->boundingRect(box, flags, text), m_bkColor);
    m_painter->setPen(m_textColor);
    m_painter->drawText(box, flags, text);
    m_painter->restore();
    applyPen();
}

namespace {

// Lays the text out at the font in lines of the width (one line when it
// does not wrap); answers the size it takes.
QSizeF layOut(QTextLayout &layout, const QString &text, const QFont &font, qreal width, bool wrap, Qt::Alignment align)
{
    layout.setText(text);
    layout.setFont(font);
    QTextOption option(align);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0, widest = 0;
    // Asks for lines until the text is used up, which an invalid line signals. The width must be
    // set on a line before its height and natural width mean anything.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        // The natural width is what the text takes up, not the width offered, so a line given a
        // huge width still measures correctly.
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return QSizeF(widest, height);
}

bool fits(const QSizeF &size, qreal width, qreal height)
{
    return size.width() <= width && size.height() <= height;
}

// The largest scale, at most 1, at which the text fits the room.
qreal fittingScale(const QString &text, const QFont &font, const QSizeF &room, bool wrap)
{
    // Drawings repeat: the scales found are kept, a few thousand at most.
    static QHash<QString, qreal> found;
    // The text is filled in last, so that a percent sign followed by a digit in it is not taken
    // for a placeholder of a later arg call.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(font.key())
                            .arg(room.width())
                            .arg(room.height())
                            .arg(wrap ? 1 : 0)
                            .arg(text);
    const auto known = found.constFind(key);
    if (known != found.constEnd())
        return *known;
    QTextLayout layout;
    // The huge width stands for no limit and gives the size of the text on a single line.
    const QSizeF line = layOut(layout, text, font, 1e9, false, Qt::AlignLeft);
    // On one line it fits at this scale; wrapped, perhaps at a larger one.
    qreal low = std::min({ 1.0, room.width() / std::max<qreal>(line.width(), 1),
                           room.height() / std::max<qreal>(line.height(), 1) });
    if (wrap) {
        // Halves the range between a scale that fits and one that does not. Trying scale s means
        // wrapping in a room enlarged by 1 / s, because the font itself stays the same size.
        qreal high = 1.0;
        if (fits(layOut(layout, text, font, room.width(), true, Qt::AlignLeft), room.width(), room.height())) {
            low = 1.0;
        } else {
            // From 0.5 to 1 the range falls below 0.005 after seven halvings. The answer is low,
            // the last scale known to fit, never the untested middle.
            for (int i = 0; i < 12 && high - low > 0.005; ++i) {
                const qreal s = (low + high) / 2;
                if (fits(layOut(layout, text, font, room.width() / s, true, Qt::AlignLeft), room.width() / s,
                         room.height() / s))
                    low = s;
                else
                    high = s;
            }
        }
    }
    // Dropping the whole table costs no more than measuring again.
    if (found.size() > 4096)
        found.clear();
    found.insert(key, low);
    return low;
}

} // namespace

void PlcDC::DrawTextWhole(const QString &text, int l, int t, int r, int b, const QRect &room, TextPlacement placement)
{
    if (text.isEmpty())
        return;
    const bool wrap = placement == WordBreak;
    const Qt::Alignment align = placement == WordBreak ? Qt::AlignLeft : Qt::AlignHCenter;
    const qreal width = std::max(0, r - l), height = std::max(0, b - t);
    QTextLayout layout;
    // A title keeps to the room's height, above what follows it.
    const bool title = placement == CenterTop;
    // A title is tested against the room, other placements against the rectangle. Passing the test
    // leads to plain DrawText at full size.
    if (fits(layOut(layout, text, m_font, title ? room.width() : width, wrap, align), title ? room.width() : width,
             title ? room.height() : height)) {
        DrawText(text, l, t, r, b, placement);
        return;
    }
    // An empty room would give scale 0, and the divisions by s below would fail.
    if (room.width() <= 0 || room.height() <= 0)
        return;
    const qreal s = fittingScale(text, m_font, room.size(), wrap);
    // Laid out in unscaled units: at scale 0.5 a room 100 wide offers 200, which the painter
    // shrinks back to 100.
    const QSizeF size = layOut(layout, text, m_font, room.width() / s, wrap, align);
    m_painter->save();
    // Moving comes before scaling, or the room's corner would be scaled as well.
    m_painter->translate(room.topLeft());
    m_painter->scale(s, s);
    // Centred in the room's height, where the text is not placed at the top.
    const qreal top = placement == CenterSingleLine ? (room.height() / s - size.height()) / 2 : 0;
    if (m_bkOpaque)
        m_painter->fillRect(QRectF(QPointF(0, top), QSizeF(room.width() / s, size.height())), m_bkColor);
    m_painter->setPen(m_textColor);
    layout.draw(m_painter, QPointF(0, top));
    m_painter->restore();
    applyPen();
}

// (x, y) is the top left corner of the text, not its baseline. The box is sized from the text
// itself, so nothing is wrapped or clipped to a cell.
void PlcDC::TextOut(int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    m_painter->save();
    m_painter->setFont(m_font);
    const QFontMetrics fm(m_font);
    const QRect box(x, y, fm.horizontalAdvance(text), fm.height());
    if (m_bkOpaque)
        m_painter->fillRect(box, m_bkColor);
    m_painter->setPen(m_textColor);
    m_painter->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    m_painter->restore();
    applyPen();
}

void PlcDC::FillRect(int l, int t, int r, int b, const QColor &c)
{
    m_painter->fillRect(QRect(QPoint(l, t), QPoint(r, b)), c);
}

void PlcDC::FrameRect(int l, int t, int r, int b, const QColor &c)
{
    m_painter->save();
    m_painter->setPen(QPen(c, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    m_painter->setBrush(Qt::NoBrush);
    // Qt draws a rectangle's outline one pixel beyond its right and bottom, so the corner is given
    // as r - 1 and b - 1 to land on r and b.
    m_painter->drawRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)));
    m_painter->restore();
}
