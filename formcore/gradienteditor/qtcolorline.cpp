/*
 * A line on which the user sets one component of a colour by dragging an indicator along a
 * gradient. The private class keeps the colour and the indicator's position side by side: the
 * setters derive the position from the colour, while the mouse handlers derive the colour from the
 * position through changeColorTo(), the one place that emits colorChanged. Painting uses a cached
 * gradient strip that is rebuilt only when something it depends on has changed. During a drag,
 * setters that would move the indicator or alter the colour are ignored.
 */
#include "qtcolorline.h"
#include "qtcheckertile.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QStyleOptionFrame>

class QtColorLinePrivate
{
public:
    explicit QtColorLinePrivate(QtColorLine *q) : q_ptr(q) {}

    // The indicator's full extent along the line, with its space on both sides.
    int lineLength() const { return m_indicatorSize + 2 * m_indicatorSpace; }
    void normalizeColor();
    void updatePositionFromColor();
    QColor colorFromPoint(const QPointF &point) const;
    void recalcFieldSize(const QSize &size);
    void rects(QRect *r0, QRect *r1, QRect *r2) const;
    bool pixmapValid() const;
    void rebuildPixmap();
    void changeColorTo(const QPointF &position);

    QtColorLine *q_ptr;
    QColor m_color = Qt::black;
    QtColorLine::ColorComponent m_component = QtColorLine::Value;
    bool m_flip = false;
    bool m_backgroundCheckered = true;
    Qt::Orientation m_orientation = Qt::Horizontal;
    int m_indicatorSize = 22;
    int m_indicatorSpace = 0;
    bool m_dragging = false;
    // The indicator's position as fractions from 0 to 1. Only the coordinate along the orientation
    // counts; a drag fills in the other one too, without effect.
    QPointF m_point;
    // The way from the cursor to the start of the indicator and its space, taken at the press, so
    // that the indicator does not jump to the cursor when a drag begins.
    QPoint m_clickOffset;
    QPixmap m_pixmap;
    // The size of the gradient field: one pixel along the line for each place the indicator can
    // take.
    QSize m_fieldSize = QSize(0, 0);
    // The values m_pixmap was last built from, compared by pixmapValid().
    QSize m_lastSize;
    QColor m_lastColor;
    QtColorLine::ColorComponent m_lastComponent = QtColorLine::Value;
    bool m_lastFlip = false;
    Qt::Orientation m_lastOrientation = Qt::Horizontal;
};

// Brings the colour into the model its component belongs to; alpha exists in both, so that case
// leaves the model alone. A grey converted to HSV has hue -1, which becomes 0 here so that later
// steps have a real hue to work with.
void QtColorLinePrivate::normalizeColor()
{
    switch (m_component) {
    case QtColorLine::Red:
    case QtColorLine::Green:
    case QtColorLine::Blue:
        if (m_color.spec() != QColor::Rgb)
            m_color = m_color.toRgb();
        break;
    case QtColorLine::Hue:
    case QtColorLine::Saturation:
    case QtColorLine::Value:
        if (m_color.spec() != QColor::Hsv)
            m_color = m_color.toHsv();
        break;
    case QtColorLine::Alpha:
        break;
    }
    if (m_color.spec() == QColor::Hsv && (m_color.hue() == 360 || m_color.hue() == -1))
        m_color.setHsvF(0.0, m_color.saturationF(), m_color.valueF(), m_color.alphaF());
}

void QtColorLinePrivate::updatePositionFromColor()
{
    qreal v = 0;
    switch (m_component) {
    case QtColorLine::Red: v = m_color.redF(); break;
    case QtColorLine::Green: v = m_color.greenF(); break;
    case QtColorLine::Blue: v = m_color.blueF(); break;
    case QtColorLine::Hue:
        // Undoes the scaling in colorFromPoint(), so the end of the line, hue 35999 / 36000, comes
        // back as exactly 1. A grey's negative hue is placed at 0.
        v = m_color.hueF() * 36000.0 / 35999.0;
        if (m_color.hue() == 360 || v < 0)
            v = 0;
        break;
    case QtColorLine::Saturation: v = m_color.saturationF(); break;
    case QtColorLine::Value: v = m_color.valueF(); break;
    case QtColorLine::Alpha: v = m_color.alphaF(); break;
    }
    if (m_flip)
        v = 1.0 - v;
    m_point = m_orientation == Qt::Horizontal ? QPointF(v, 0) : QPointF(0, v);
}

// The inverse of updatePositionFromColor(): replaces the edited component and keeps the others. On
// a flipped horizontal line the point 0.25 stands for the value 0.75.
QColor QtColorLinePrivate::colorFromPoint(const QPointF &point) const
{
    const qreal x = qBound(0.0, point.x(), 1.0);
    const qreal y = qBound(0.0, point.y(), 1.0);
    qreal p = m_orientation == Qt::Horizontal ? x : y;
    if (m_flip)
        p = 1.0 - p;
    const QColor &c = m_color;
    QColor result;
    switch (m_component) {
    case QtColorLine::Red: result.setRgbF(p, c.greenF(), c.blueF(), c.alphaF()); break;
    case QtColorLine::Green: result.setRgbF(c.redF(), p, c.blueF(), c.alphaF()); break;
    case QtColorLine::Blue: result.setRgbF(c.redF(), c.greenF(), p, c.alphaF()); break;
    case QtColorLine::Hue:
        // Hue 1 is the same red as hue 0. Stopping just short of the full circle keeps the two
        // ends of the line apart, so an indicator at the end does not leap back to the start.
        result.setHsvF(p * 35999.0 / 36000.0, c.hsvSaturationF(), c.valueF(), c.alphaF());
        break;
    case QtColorLine::Saturation:
        // A grey has hue -1, with which the result would stay grey at every saturation. Hue 0 lets
        // the line lead from grey to red.
        result.setHsvF(qMax<float>(0.0f, c.hsvHueF()), p, c.valueF(), c.alphaF());
        break;
    case QtColorLine::Value:
        result.setHsvF(qMax<float>(0.0f, c.hsvHueF()), c.hsvSaturationF(), p, c.alphaF());
        break;
    case QtColorLine::Alpha:
        result.setHsvF(qMax<float>(0.0f, c.hsvHueF()), c.hsvSaturationF(), c.valueF(), p);
        break;
    }
    return result;
}

void QtColorLinePrivate::recalcFieldSize(const QSize &size)
{
    const int d = lineLength();
    if (m_orientation == Qt::Horizontal)
        m_fieldSize = QSize(size.width() - (d - 1), size.height());
    else
        m_fieldSize = QSize(size.width(), size.height() - (d - 1));
}

// Splits the line into the track before the indicator, the indicator without its space, and the
// track after it. With width 100, length 22 and position 0.5, x1 is int(78 * 0.5 + 0.5) = 39, so
// the indicator covers 39 to 60 and r2 starts at 61. At position 0 the first track is empty, at 1
// the last.
void QtColorLinePrivate::rects(QRect *r0, QRect *r1, QRect *r2) const
{
    const int w = q_ptr->width();
    const int h = q_ptr->height();
    const int d = lineLength();
    const int p = m_indicatorSpace;
    const int s = m_indicatorSize;
    if (m_orientation == Qt::Horizontal) {
        const int x1 = int((w - d) * m_point.x() + 0.5);
        const int x2 = x1 + d;
        *r0 = QRect(0, 0, x1, h);
        *r1 = QRect(x1 + p, 0, s, h);
        *r2 = QRect(x2, 0, w - x2, h);
    } else {
        const int y1 = int((h - d) * m_point.y() + 0.5);
        const int y2 = y1 + d;
        *r0 = QRect(0, 0, w, y1);
        *r1 = QRect(0, y1 + p, w, s);
        *r2 = QRect(0, y2, w, h - y2);
    }
}

static bool rectValid(const QRect &r)
{
    return r.width() >= 1 && r.height() >= 1;
}

bool QtColorLinePrivate::pixmapValid() const
{
    // Having no pixmap is right only when the field has no room for one.
    if (m_pixmap.isNull())
        return m_fieldSize.width() < 1 || m_fieldSize.height() < 1;
    if (m_lastSize != m_fieldSize || m_lastComponent != m_component || m_lastFlip != m_flip
        || m_lastOrientation != m_orientation)
        return false;
    if (m_lastColor == m_color)
        return true;
    const QColor a = m_lastColor;
    const QColor b = m_color;
    // The strip runs through the whole range of the edited component, so only the other components
    // can change its look. That is why dragging the indicator does not rebuild it. A change of
    // alpha matters to none of the cases, as the strip is either opaque or covers all alphas
    // itself.
    switch (m_component) {
    case QtColorLine::Red: return a.green() == b.green() && a.blue() == b.blue();
    case QtColorLine::Green: return a.red() == b.red() && a.blue() == b.blue();
    case QtColorLine::Blue: return a.red() == b.red() && a.green() == b.green();
    case QtColorLine::Hue: return a.hsvSaturation() == b.hsvSaturation() && a.value() == b.value();
    case QtColorLine::Saturation: return a.hsvHue() == b.hsvHue() && a.value() == b.value();
    case QtColorLine::Value: return a.hsvHue() == b.hsvHue() && a.hsvSaturation() == b.hsvSaturation();
    case QtColorLine::Alpha:
        return a.hsvHue() == b.hsvHue() && a.hsvSaturation() == b.hsvSaturation() && a.value() == b.value();
    }
    return false;
}

void QtColorLinePrivate::rebuildPixmap()
{
    // Recorded before the early return, so the values also match an empty pixmap.
    m_lastSize = m_fieldSize;
    m_lastComponent = m_component;
    m_lastColor = m_color;
    m_lastFlip = m_flip;
    m_lastOrientation = m_orientation;
    if (m_fieldSize.width() < 1 || m_fieldSize.height() < 1) {
        m_pixmap = QPixmap();
        return;
    }
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int len = horizontal ? m_fieldSize.width() : m_fieldSize.height();
    const int r = m_color.red();
    const int g = m_color.green();
    const int b = m_color.blue();
    const int hue = qMax(0, m_color.hsvHue());
    const int s = m_color.hsvSaturation();
    const int v = m_color.value();

    QLinearGradient gradient(0, 0, horizontal ? len : 0, horizontal ? 0 : len);
    QColor begin;
    QColor end;
    switch (m_component) {
    case QtColorLine::Red: begin = QColor(0, g, b); end = QColor(255, g, b); break;
    case QtColorLine::Green: begin = QColor(r, 0, b); end = QColor(r, 255, b); break;
    case QtColorLine::Blue: begin = QColor(r, g, 0); end = QColor(r, g, 255); break;
    case QtColorLine::Saturation: begin = QColor::fromHsv(hue, 0, v); end = QColor::fromHsv(hue, 255, v); break;
    // Value 0 is black whatever the hue and saturation are.
    case QtColorLine::Value: begin = QColor(0, 0, 0); end = QColor::fromHsv(hue, s, 255); break;
    case QtColorLine::Alpha: begin = QColor(r, g, b, 0); end = QColor(r, g, b, 255); break;
    case QtColorLine::Hue: {
        gradient.setFinalStop(horizontal ? len + 1 : 0, horizontal ? 0 : len + 1);
        // Between hues 60 degrees apart the colour changes linearly in red, green and blue, so the
        // gradient's own blending gives the true hues. The last entry closes the circle at red; a
        // flipped line reads the list backwards.
        const int hues[7] = { 0, 60, 120, 180, 240, 300, 0 };
        for (int i = 0; i <= 6; ++i) {
            const QColor c = QColor::fromHsv(hues[m_flip ? 6 - i : i], s, v);
            gradient.setColorAt(i / 6.0, c);
        }
        break;
    }
    }
    if (m_component != QtColorLine::Hue) {
        if (m_flip)
            std::swap(begin, end);
        gradient.setColorAt(0, begin);
        gradient.setColorAt(1, end);
    }
    // One pixel thick is enough, because the brush repeats the strip across the line.
    QImage image(horizontal ? len : 1, horizontal ? 1 : len, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // The image starts with undefined contents. Source mode writes the gradient over them with its
    // alpha, where normal blending would mix them into the translucent part.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    m_pixmap = QPixmap::fromImage(image);
}

void QtColorLinePrivate::changeColorTo(const QPointF &position)
{
    // The position is kept as the mouse gave it, even when the colour comes out unchanged, and is
    // not recomputed from a rounded colour.
    m_point = position;
    const QColor c = colorFromPoint(m_point);
    if (c == m_color)
        return;
    // Stored before the signal, so a slot that reads color() gets the new value, and one that
    // passes it back to setColor() changes nothing.
    m_color = c;
    emit q_ptr->colorChanged(c);
    q_ptr->update();
}

QtColorLine::QtColorLine(QWidget *parent)
    : QWidget(parent), d_ptr(new QtColorLinePrivate(this))
{
    // The fixed direction holds the line's thickness at its size hint, the size of the indicator.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The line's own policy is no choice of its user: setOrientation may turn it.
    setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    d_ptr->updatePositionFromColor();
}

QtColorLine::~QtColorLine()
{
    delete d_ptr;
}

QSize QtColorLine::minimumSizeHint() const
{
    return QSize(d_ptr->m_indicatorSize, d_ptr->m_indicatorSize);
}

QSize QtColorLine::sizeHint() const
{
    return QSize(d_ptr->m_indicatorSize, d_ptr->m_indicatorSize);
}

QColor QtColorLine::color() const { return d_ptr->m_color; }

// Does not emit colorChanged, so two editors can keep each other up to date without a loop. The
// colour is normalized first because the position is read from its components.
void QtColorLine::setColor(const QColor &color)
{
    if (color == d_ptr->m_color || !color.isValid() || d_ptr->m_dragging)
        return;
    d_ptr->m_color = color;
    d_ptr->normalizeColor();
    d_ptr->updatePositionFromColor();
    update();
}

// Zero is allowed here, unlike for the indicator size. The size hints do not include the space, so
// the layout need not be told.
void QtColorLine::setIndicatorSpace(int space)
{
    if (space < 0 || d_ptr->m_dragging || space == d_ptr->m_indicatorSpace)
        return;
    d_ptr->m_indicatorSpace = space;
    d_ptr->recalcFieldSize(contentsRect().size());
    update();
}

int QtColorLine::indicatorSpace() const { return d_ptr->m_indicatorSpace; }

void QtColorLine::setIndicatorSize(int size)
{
    if (size <= 0 || d_ptr->m_dragging || size == d_ptr->m_indicatorSize)
        return;
    d_ptr->m_indicatorSize = size;
    d_ptr->recalcFieldSize(contentsRect().size());
    update();
    updateGeometry();
}

int QtColorLine::indicatorSize() const { return d_ptr->m_indicatorSize; }

// The colour stays and the indicator moves to the mirrored place, from 0.25 to 0.75 for example.
void QtColorLine::setFlip(bool flip)
{
    if (d_ptr->m_dragging || flip == d_ptr->m_flip)
        return;
    d_ptr->m_flip = flip;
    d_ptr->updatePositionFromColor();
    update();
}

bool QtColorLine::flip() const { return d_ptr->m_flip; }

bool QtColorLine::isBackgroundCheckered() const { return d_ptr->m_backgroundCheckered; }

// Changes neither colour nor position, so it is accepted during a drag as well.
void QtColorLine::setBackgroundCheckered(bool checkered)
{
    if (d_ptr->m_backgroundCheckered == checkered)
        return;
    d_ptr->m_backgroundCheckered = checkered;
    update();
}

void QtColorLine::setOrientation(Qt::Orientation orientation)
{
    if (d_ptr->m_dragging || orientation == d_ptr->m_orientation)
        return;
    d_ptr->m_orientation = orientation;
    // A size policy set by the user is left alone. setSizePolicy() marks the policy as the user's,
    // so the mark is cleared again; otherwise the next turn would not transpose it.
    if (!testAttribute(Qt::WA_WState_OwnSizePolicy)) {
        QSizePolicy sp = sizePolicy();
        sp.transpose();
        setSizePolicy(sp);
        setAttribute(Qt::WA_WState_OwnSizePolicy, false);
    }
    d_ptr->recalcFieldSize(contentsRect().size());
    d_ptr->updatePositionFromColor();
    update();
    updateGeometry();
}

Qt::Orientation QtColorLine::orientation() const { return d_ptr->m_orientation; }

void QtColorLine::setColorComponent(ColorComponent component)
{
    if (component == d_ptr->m_component || d_ptr->m_dragging)
        return;
    // Set before the two calls below, which both work by the current component. The colour keeps
    // its look and only the indicator moves.
    d_ptr->m_component = component;
    d_ptr->normalizeColor();
    d_ptr->updatePositionFromColor();
    update();
}

QtColorLine::ColorComponent QtColorLine::colorComponent() const { return d_ptr->m_component; }

void QtColorLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the size is noted here; the next paint finds the strip out of date and rebuilds it.
    d_ptr->recalcFieldSize(size());
}

void QtColorLine::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QRect r0, r1, r2;
    d_ptr->rects(&r0, &r1, &r2);
    const QPoint pos = event->position().toPoint();
    d_ptr->m_clickOffset = QPoint(r1.left() - d_ptr->m_indicatorSpace - pos.x(),
                                  r1.top() - d_ptr->m_indicatorSpace - pos.y());
    // Only a press on the indicator itself starts a drag, not one on its space or on the track.
    if (r1.contains(pos)) {
        d_ptr->m_dragging = true;
        update();
    }
}

void QtColorLine::mouseMoveEvent(QMouseEvent *event)
{
    if (!d_ptr->m_dragging)
        return;
    const int d = d_ptr->lineLength();
    const int lx = width() - d + 1;
    const int ly = height() - d + 1;
    const QPoint pos = event->position().toPoint() + d_ptr->m_clickOffset;
    // The cursor may leave the widget during a drag, so the place is held between 0 and the track
    // length. A line with no track yields 0, which also avoids dividing by zero.
    const qreal x = lx > 0 ? qBound(0, pos.x(), lx) / qreal(lx) : 0.0;
    const qreal y = ly > 0 ? qBound(0, pos.y(), ly) / qreal(ly) : 0.0;
    d_ptr->changeColorTo(QPointF(x, y));
}

void QtColorLine::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    d_ptr->m_dragging = false;
    // Redraws the frame, which is sunken only during a drag.
    update();
}

void QtColorLine::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QRect r0, r1, r2;
    d_ptr->rects(&r0, &r1, &r2);
    QPoint pos = event->position().toPoint();
    const bool inR0 = r0.contains(pos);
    const bool inR2 = r2.contains(pos);
    // A double click moves the indicator only from the track; on the indicator or its space it
    // does nothing.
    if (!inR0 && !inR2)
        return;
    const int d = d_ptr->lineLength();
    if (inR2)
        pos -= QPoint(d - 2, d - 2);
    const int lx = width() - d + 1;
    const int ly = height() - d + 1;
    // A line shorter than its indicator has no track to map onto.
    const qreal x = lx > 0 ? pos.x() / qreal(lx) : 0.0;
    const qreal y = ly > 0 ? pos.y() / qreal(ly) : 0.0;
    d_ptr->changeColorTo(QPointF(qBound(0.0, x, 1.0), qBound(0.0, y, 1.0)));
}

// Paints from back to front: checkers, the two tracks, the spaces beside the indicator, its
// outline, then its frame and filling. A disabled line shows just the frame.
void QtColorLine::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QtColorLinePrivate *d = d_ptr;
    QPainter p(this);
    QRect r0, r1, r2;
    d->rects(&r0, &r1, &r2);
    QColor c = d->colorFromPoint(d->m_point);
    // The indicator shows the colour opaque, except on an alpha line, where its transparency is
    // the very thing being set.
    if (d->m_component != Alpha)
        c.setAlpha(255);
    const int w = width();
    const int h = height();
    const int space = d->m_indicatorSpace;

    if (isEnabled()) {
        if (d->m_backgroundCheckered) {
            const QPixmap pm = qdesigner_internal::checkerTile(20);
            p.setBrushOrigin(qdesigner_internal::checkerOrigin(w, h, 20));
            // The clip region is the area around the indicator plus its inside, 4 pixels in from
            // each edge. The band between them is left without checkers, as the frame is drawn
            // there.
            QRegion region(r1.adjusted(4, 4, -4, -4));
            region += QRect(rect().topLeft(), QPoint(r1.left(), rect().bottom()));
            region += QRect(QPoint(r1.right(), rect().top()), rect().bottomRight());
            region += QRect(rect().topLeft(), QPoint(rect().right(), r1.top()));
            region += QRect(QPoint(rect().left(), r1.bottom()), rect().bottomRight());
            p.setClipRegion(region);
            p.fillRect(rect(), pm);
            // The origin and the clip would otherwise carry over to the gradient brush.
            p.setBrushOrigin(0, 0);
            p.setClipping(false);
        }
        if (!d->pixmapValid())
            d->rebuildPixmap();
        p.setPen(Qt::NoPen);
        QBrush brush(d->m_pixmap);
        p.setBrush(brush);
        if (rectValid(r0))
            p.drawRect(r0);
        if (rectValid(r2)) {
            // Shifts the strip so that the track continues behind the indicator. With x1 at 39 and
            // r2 starting at 61 the origin is 61 - 40 = 21: r0 shows columns 0 to 38, the
            // indicator hides column 39, and r2 shows 40 to 78, the last of 79.
            if (d->m_orientation == Qt::Horizontal)
                p.setBrushOrigin(r2.left() - (r1.left() - space + 1), r2.top());
            else
                p.setBrushOrigin(r2.left(), r2.top() - (r1.top() - space + 1));
            p.drawRect(r2);
            p.setBrushOrigin(0, 0);
        }
        if (space != 0) {
            p.setBrush(c);
            if (d->m_orientation == Qt::Horizontal) {
                p.drawRect(QRect(QPoint(r1.left() - space, r1.top()), QPoint(r1.left() - 1, r1.bottom())));
                p.drawRect(QRect(QPoint(r1.right() + 1, r1.top()), QPoint(r1.right() + space, r1.bottom())));
            } else {
                p.drawRect(QRect(QPoint(r1.left(), r1.top() - space), QPoint(r1.right(), r1.top() - 1)));
                p.drawRect(QRect(QPoint(r1.left(), r1.bottom() + 1), QPoint(r1.right(), r1.bottom() + space)));
            }
        }
        p.setPen(c);
        p.setBrush(Qt::NoBrush);
        // A rectangle drawn with a pen reaches one pixel further right and down than its size,
        // hence the adjustment.
        if (rectValid(r1))
            p.drawRect(r1.adjusted(0, 0, -1, -1));
        p.setPen(Qt::NoPen);
    }
    p.setBrush(Qt::NoBrush);
    // The filling leaves 4 pixels on each side for the frame, 14 of 22 at the default size. An
    // indicator under 9 pixels has no inside and shows only its outline.
    const QRect inner = r1.adjusted(4, 4, -4, -4);
    if (rectValid(inner)) {
        QStyleOptionFrame opt;
        opt.initFrom(this);
        opt.rect = r1;
        opt.lineWidth = 2;
        opt.midLineWidth = 1;
        // The option's own raised or sunken state is replaced, so the frame looks pressed exactly
        // while dragging.
        opt.state = (opt.state & ~(QStyle::State_Raised | QStyle::State_Sunken))
                | (d->m_dragging ? QStyle::State_Sunken : QStyle::State_Raised);
        style()->drawPrimitive(QStyle::PE_Frame, &opt, &p, this);
        if (isEnabled()) {
            p.fillRect(inner, c);
            // Black at 38 of 255, about 15 percent, gives the filling a faint edge whatever its
            // colour.
            p.setPen(QColor(0, 0, 0, 38));
            p.drawRect(inner.adjusted(0, 0, -1, -1));
        }
    }
}
