/*
 * Paints a linear, radial or conical gradient over the whole widget and lets the user drag handles
 * to change its geometry. Points and the radius are kept relative to the widget size, with (1, 1)
 * at the bottom right corner, and are turned into pixels for painting and hit tests. A left press
 * chooses a handle and records where it was grabbed, moves then update the matching value and emit
 * its signal, and a release ends the drag. The public setters store a value and repaint without
 * emitting, so a listener may feed a value back without starting a loop. Hit tests and painting
 * use the same sizes and must be changed together.
 */
#include "qtgradientwidget.h"
#include "qtcheckertile.h"

#include <QtCore/QtMath>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <cmath>

class QtGradientWidgetPrivate
{
public:
    // The part being dragged. Each value belongs to one gradient type, and NoHandle makes
    // handleMove do nothing.
    enum Handle { NoHandle, StartLinear, EndLinear, CentralRadial, FocalRadial, RadiusRadial,
                  CentralConical, AngleConical };

    explicit QtGradientWidgetPrivate(QtGradientWidget *q) : q_ptr(q) {}

    // Each axis scales by its own side: in a 200 by 100 widget (0.5, 0.5) becomes (100, 50).
    QPointF toPixels(const QPointF &p) const;
    QPointF toRelative(const QPointF &q) const;
    static QRectF centredSquare(const QPointF &c, qreal size);
    void drawHandle(QPainter *painter, const QPointF &p, qreal size) const;
    static qreal normalizeAngle(qreal angle);
    qreal angleOfPoint(const QPointF &point) const;
    QList<QRectF> radiusBands() const;
    void setAngleFromDrag(qreal angle);
    void handlePress(QMouseEvent *event);
    void handleMove(const QPointF &point);
    static QPointF clampToUnit(const QPointF &p)
    {
        return QPointF(qBound(0.0, p.x(), 1.0), qBound(0.0, p.y(), 1.0));
    }
    static bool nearlySame(const QPointF &a, const QPointF &b)
    {
        return std::fabs(a.x() - b.x()) <= 1e-12 && std::fabs(a.y() - b.y()) <= 1e-12;
    }

    QtGradientWidget *q_ptr;
    // Diameter of a large handle in pixels. The focal handle, the radius bands and the conical
    // ring use two thirds of it.
    qreal m_handleSize = 20.0;
    bool m_backgroundCheckered = true;
    QGradientStops m_gradientStops;
    QGradient::Type m_gradientType = QGradient::LinearGradient;
    QGradient::Spread m_gradientSpread = QGradient::PadSpread;
    QPointF m_startLinear = QPointF(0, 0);
    QPointF m_endLinear = QPointF(1, 1);
    QPointF m_centralRadial = QPointF(0.5, 0.5);
    QPointF m_focalRadial = QPointF(0.5, 0.5);
    // A fraction of the width horizontally and of the height vertically, so the circle appears as
    // an ellipse in a widget that is not square.
    qreal m_radiusRadial = 0.5;
    QPointF m_centralConical = QPointF(0.5, 0.5);
    // Degrees, counter-clockwise from the right. A drag yields values from 0 up to but not
    // including 360, while the setter stores what it is given.
    qreal m_angleConical = 0.0;
    Handle m_dragHandle = NoHandle;
    // Pixels from the centre of the grabbed handle to the press point.
    QPointF m_dragOffset;
    // Ratio of the radius to the pointer's relative distance from the centre, fixed at the press.
    qreal m_radiusFactor = 1.0;
    // Radius at the press, restored when the pointer is dragged onto the centre handle.
    qreal m_dragRadius = 0.0;
    // Gradient angle minus pointer angle, fixed at the press.
    qreal m_angleOffset = 0.0;
    // Angle at the press, restored in the same way as m_dragRadius.
    qreal m_dragAngle = 0.0;
};

QPointF QtGradientWidgetPrivate::toPixels(const QPointF &p) const
{
    return QPointF(p.x() * q_ptr->width(), p.y() * q_ptr->height());
}

QPointF QtGradientWidgetPrivate::toRelative(const QPointF &q) const
{
    // A side of zero gives 0 for that axis instead of a division by zero.
    const int w = q_ptr->width();
    const int h = q_ptr->height();
    return QPointF(w > 0 ? q.x() / w : 0.0, h > 0 ? q.y() / h : 0.0);
}

QRectF QtGradientWidgetPrivate::centredSquare(const QPointF &c, qreal size)
{
    return QRectF(c.x() - size / 2, c.y() - size / 2, size, size);
}

void QtGradientWidgetPrivate::drawHandle(QPainter *painter, const QPointF &p, qreal size) const
{
    // The caller's pen and brush are used as they are; this is how a dragged handle gets its
    // thicker outline.
    painter->save();
    painter->drawEllipse(centredSquare(toPixels(p), size));
    painter->restore();
}

// Brings an angle into the range from 0 up to but not including 360: 750 becomes 30, and -30
// becomes 330. Infinite and NaN input gives 0.
qreal QtGradientWidgetPrivate::normalizeAngle(qreal angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    angle = std::fmod(angle, 360.0);
    while (angle >= 360.0)
        angle -= 360.0;
    while (angle < 0.0)
        angle += 360.0;
    if (angle >= 360.0) // a tiny negative value rounds up to 360
        angle = 0.0;
    return angle;
}

// Angle in degrees of a pixel position around the conical centre. Offsets are divided by half the
// width and half the height because the gradient is painted stretched to the widget. With a 200 by
// 100 widget and the centre at (100, 50), the point (150, 25) gives dx 0.5 and dy -0.5, hence 45
// degrees, although it looks flatter on screen. The centre itself gives 0.
qreal QtGradientWidgetPrivate::angleOfPoint(const QPointF &point) const
{
    const QPointF c = toPixels(m_centralConical);
    const int halfW = q_ptr->width() / 2;
    const int halfH = q_ptr->height() / 2;
    const qreal dx = halfW > 0 ? (point.x() - c.x()) / halfW : 0.0;
    const qreal dy = halfH > 0 ? (point.y() - c.y()) / halfH : 0.0;
    const qreal len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.0)
        return 0.0;
    qreal angle = qRadiansToDegrees(std::acos(qBound(-1.0, dx / len, 1.0)));
    // acos cannot tell above from below. Pixel y grows downwards, so a positive dy lies below the
    // centre and takes a negative angle.
    if (std::asin(qBound(-1.0, dy / len, 1.0)) > 0)
        angle = -angle;
    return angle;
}

// The cross through the radial centre where the radius can be grabbed, used for both the hit test
// and the painting. The vertical arm is split around the horizontal one so that the pieces do not
// overlap, since half-transparent grey painted twice would look darker. With a height of 120 and
// the centre at 60, the bar is about 13.3 thick and the arms above and below are about 53.3 long.
QList<QRectF> QtGradientWidgetPrivate::radiusBands() const
{
    const qreal w = q_ptr->width();
    const qreal h = q_ptr->height();
    const qreal s = 2 * m_handleSize / 3;
    const QPointF c = toPixels(m_centralRadial);
    return { QRectF(0, c.y() - s / 2, w, s),
             QRectF(c.x() - s / 2, 0, s, c.y() - s / 2),
             QRectF(c.x() - s / 2, c.y() + s / 2, s, h - c.y() - s / 2) };
}

void QtGradientWidgetPrivate::setAngleFromDrag(qreal angle)
{
    // Moves that leave the angle as it was emit nothing.
    if (angle == m_angleConical)
        return;
    m_angleConical = angle;
    emit q_ptr->angleConicalChanged(angle);
}

static qreal distance(const QPointF &a, const QPointF &b)
{
    const QPointF d = a - b;
    return std::sqrt(d.x() * d.x() + d.y() * d.y());
}

// Finds the handle under a left press and records what handleMove needs to continue from there
// without a jump. The order of the tests decides which handle wins when several overlap.
void QtGradientWidgetPrivate::handlePress(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF p = event->position();
    const qreal h = m_handleSize;
    QPointF grabbed;
    switch (m_gradientType) {
    case QGradient::LinearGradient:
        if (distance(p, toPixels(m_startLinear)) < h / 2) {
            m_dragHandle = StartLinear;
            grabbed = m_startLinear;
        } else if (distance(p, toPixels(m_endLinear)) < h / 2) {
            m_dragHandle = EndLinear;
            grabbed = m_endLinear;
        } else {
            return;
        }
        break;
    case QGradient::RadialGradient:
        // The focal point is tested first and with a smaller reach. By default it lies on the
        // centre, so a press within about 6.7 pixels takes the focal point and one between that
        // and 10 pixels takes the centre.
        if (distance(p, toPixels(m_focalRadial)) < h / 3) {
            m_dragHandle = FocalRadial;
            grabbed = m_focalRadial;
        } else if (distance(p, toPixels(m_centralRadial)) < h / 2) {
            m_dragHandle = CentralRadial;
            grabbed = m_centralRadial;
        } else {
            bool inBand = false;
            for (const QRectF &band : radiusBands())
                inBand = inBand || band.contains(p);
            if (!inBand)
                return;
            m_dragHandle = RadiusRadial;
            // The factor makes the current radius correspond to the press position. With radius
            // 0.5 and a press at relative distance 0.25 it is 2, so dragging out to 0.4 gives 0.8.
            const qreal e = distance(toRelative(p), m_centralRadial);
            m_radiusFactor = e > 0 ? m_radiusRadial / e : 0.0;
            // A radius of 0 would give factor 0 and hold the radius at 0 for the whole drag. With
            // 1 the radius follows the pointer directly.
            if (m_radiusFactor == 0.0 || !std::isfinite(m_radiusFactor))
                m_radiusFactor = 1.0;
            m_dragRadius = m_radiusRadial;
            // Applies the press position at once, so radiusRadialChanged is emitted on the press
            // too; handleMove also does the repaint.
            handleMove(p);
            return;
        }
        break;
    case QGradient::ConicalGradient: {
        const QPointF c = toPixels(m_centralConical);
        if (distance(p, c) < h / 2) {
            m_dragHandle = CentralConical;
            grabbed = m_centralConical;
            break;
        }
        // The ring lies just inside the shorter side: at 128 pixels its middle is at about 57.3,
        // its inner edge at 50.7 and its outer edge at 64. Squared distances are compared, which
        // avoids a square root.
        const qreal radius = qMin(q_ptr->width(), q_ptr->height()) / 2.0 - h / 3;
        const qreal d2 = (p.x() - c.x()) * (p.x() - c.x()) + (p.y() - c.y()) * (p.y() - c.y());
        const qreal inner = radius - h / 3;
        const qreal outer = radius + h / 3;
        if (inner * inner < d2 && d2 < outer * outer) {
            m_dragHandle = AngleConical;
            // Keeps the angle steady at the press. With angle 90 and a press at 45 the offset is
            // 45, so moving the pointer to 60 gives 105.
            m_angleOffset = m_angleConical - angleOfPoint(p);
            m_dragAngle = m_angleConical;
            q_ptr->update();
        }
        return;
    }
    default:
        return;
    }
    // Reached only when a point handle was grabbed; the radius and the ring have returned above.
    m_dragOffset = p - toPixels(grabbed);
    q_ptr->update();
}

// Applies a pointer position in pixels to the dragged value. The member is written before its
// signal is emitted, so a slot that reads the widget sees the new value.
void QtGradientWidgetPrivate::handleMove(const QPointF &point)
{
    const qreal h = m_handleSize;
    switch (m_dragHandle) {
    case NoHandle:
        return;
    case StartLinear:
    case EndLinear:
    case CentralRadial:
    case FocalRadial:
    case CentralConical: {
        // Taking off the grab offset keeps the handle at the same place under the pointer.
        // Clamping stops it at the widget's edge when the pointer goes beyond.
        const QPointF p = clampToUnit(toRelative(point - m_dragOffset));
        switch (m_dragHandle) {
        case StartLinear: m_startLinear = p; emit q_ptr->startLinearChanged(p); break;
        case EndLinear: m_endLinear = p; emit q_ptr->endLinearChanged(p); break;
        case CentralRadial: m_centralRadial = p; emit q_ptr->centralRadialChanged(p); break;
        case FocalRadial: m_focalRadial = p; emit q_ptr->focalRadialChanged(p); break;
        default: m_centralConical = p; emit q_ptr->centralConicalChanged(p); break;
        }
        break;
    }
    case RadiusRadial:
        // Dragging onto the centre handle brings back the radius from the press, which lets the
        // user undo the change without releasing the button.
        if (distance(point, toPixels(m_centralRadial)) < h / 2) {
            if (m_radiusRadial != m_dragRadius) {
                m_radiusRadial = m_dragRadius;
                emit q_ptr->radiusRadialChanged(m_radiusRadial);
            }
        } else {
            qreal radius = distance(toRelative(point), m_centralRadial) * m_radiusFactor;
            // Caps a dragged radius at twice the widget's width and height.
            if (radius > 2.0)
                radius = 2.0;
            m_radiusRadial = radius;
            emit q_ptr->radiusRadialChanged(radius);
        }
        break;
    case AngleConical:
        // Close to the centre a tiny move would swing the angle widely, so the angle from the
        // press is put back there.
        if (distance(point, toPixels(m_centralConical)) < h / 2)
            setAngleFromDrag(m_dragAngle);
        else
            setAngleFromDrag(normalizeAngle(angleOfPoint(point) + m_angleOffset));
        break;
    }
    q_ptr->update();
}

QtGradientWidget::QtGradientWidget(QWidget *parent)
    : QWidget(parent), d_ptr(new QtGradientWidgetPrivate(this))
{
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
}

QtGradientWidget::~QtGradientWidget()
{
    delete d_ptr;
}

QSize QtGradientWidget::sizeHint() const { return QSize(176, 176); }
QSize QtGradientWidget::minimumSizeHint() const { return QSize(128, 128); }
int QtGradientWidget::heightForWidth(int w) const { return w; }

void QtGradientWidget::setBackgroundCheckered(bool checkered)
{
    if (d_ptr->m_backgroundCheckered == checkered)
        return;
    d_ptr->m_backgroundCheckered = checkered;
    update();
}

bool QtGradientWidget::isBackgroundCheckered() const { return d_ptr->m_backgroundCheckered; }

void QtGradientWidget::setGradientStops(const QGradientStops &stops)
{
    d_ptr->m_gradientStops = stops;
    update();
}

QGradientStops QtGradientWidget::gradientStops() const { return d_ptr->m_gradientStops; }

void QtGradientWidget::setGradientType(QGradient::Type type)
{
    // NoGradient is ignored and the former type stays. The values of the other types are kept, so
    // switching back shows them again.
    if (type == QGradient::NoGradient || d_ptr->m_gradientType == type)
        return;
    d_ptr->m_gradientType = type;
    update();
}

QGradient::Type QtGradientWidget::gradientType() const { return d_ptr->m_gradientType; }

void QtGradientWidget::setGradientSpread(QGradient::Spread spread)
{
    if (d_ptr->m_gradientSpread == spread)
        return;
    d_ptr->m_gradientSpread = spread;
    update();
}

QGradient::Spread QtGradientWidget::gradientSpread() const { return d_ptr->m_gradientSpread; }

void QtGradientWidget::setStartLinear(const QPointF &point)
{
    // The tolerance of 1e-12 stops a point that was just emitted from causing another repaint when
    // a listener passes it back.
    if (QtGradientWidgetPrivate::nearlySame(d_ptr->m_startLinear, point))
        return;
    d_ptr->m_startLinear = QtGradientWidgetPrivate::clampToUnit(point);
    update();
}

QPointF QtGradientWidget::startLinear() const { return d_ptr->m_startLinear; }

void QtGradientWidget::setEndLinear(const QPointF &point)
{
    if (QtGradientWidgetPrivate::nearlySame(d_ptr->m_endLinear, point))
        return;
    d_ptr->m_endLinear = QtGradientWidgetPrivate::clampToUnit(point);
    update();
}

QPointF QtGradientWidget::endLinear() const { return d_ptr->m_endLinear; }

void QtGradientWidget::setCentralRadial(const QPointF &point)
{
    if (QtGradientWidgetPrivate::nearlySame(d_ptr->m_centralRadial, point))
        return;
    // Stored as given; of the points, only the linear ends are clamped to the unit square by their
    // setters.
    d_ptr->m_centralRadial = point;
    update();
}

QPointF QtGradientWidget::centralRadial() const { return d_ptr->m_centralRadial; }

void QtGradientWidget::setFocalRadial(const QPointF &point)
{
    if (QtGradientWidgetPrivate::nearlySame(d_ptr->m_focalRadial, point))
        return;
    d_ptr->m_focalRadial = point;
    update();
}

QPointF QtGradientWidget::focalRadial() const { return d_ptr->m_focalRadial; }

void QtGradientWidget::setRadiusRadial(qreal radius)
{
    if (d_ptr->m_radiusRadial == radius)
        return;
    d_ptr->m_radiusRadial = radius;
    update();
}

qreal QtGradientWidget::radiusRadial() const { return d_ptr->m_radiusRadial; }

void QtGradientWidget::setCentralConical(const QPointF &point)
{
    if (QtGradientWidgetPrivate::nearlySame(d_ptr->m_centralConical, point))
        return;
    d_ptr->m_centralConical = point;
    update();
}

QPointF QtGradientWidget::centralConical() const { return d_ptr->m_centralConical; }

void QtGradientWidget::setAngleConical(qreal angle)
{
    if (d_ptr->m_angleConical == angle)
        return;
    d_ptr->m_angleConical = angle;
    update();
}

qreal QtGradientWidget::angleConical() const { return d_ptr->m_angleConical; }

void QtGradientWidget::mousePressEvent(QMouseEvent *event)
{
    d_ptr->handlePress(event);
}

void QtGradientWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt delivers the second press of a double click as this event, so it must start a drag as
    // well.
    d_ptr->handlePress(event);
}

void QtGradientWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The button is not looked at: releasing any of them ends the drag.
    Q_UNUSED(event);
    d_ptr->m_dragHandle = QtGradientWidgetPrivate::NoHandle;
    update();
}

void QtGradientWidget::mouseMoveEvent(QMouseEvent *event)
{
    d_ptr->handleMove(event->position());
}

// Paints from back to front: the optional checker pattern, the gradient, then the handles of the
// current type. The checkers show through where stops are transparent.
void QtGradientWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QtGradientWidgetPrivate *d = d_ptr;
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    QPainter p(this);

    if (d->m_backgroundCheckered) {
        const QPixmap pm = qdesigner_internal::checkerTile(40);
        p.setBrushOrigin(qdesigner_internal::checkerOrigin(w, h, 40));
        p.fillRect(rect(), pm);
        // The brush origin stays in force on the painter, so it is reset before the gradient and
        // the handles are filled.
        p.setBrushOrigin(0, 0);
    }

    QGradient *gradient = nullptr;
    switch (d->m_gradientType) {
    case QGradient::LinearGradient:
        gradient = new QLinearGradient(d->m_startLinear, d->m_endLinear);
        break;
    case QGradient::RadialGradient:
        gradient = new QRadialGradient(d->m_centralRadial, d->m_radiusRadial, d->m_focalRadial);
        break;
    case QGradient::ConicalGradient:
        gradient = new QConicalGradient(d->m_centralConical, d->m_angleConical);
        break;
    default:
        break;
    }
    if (gradient) {
        gradient->setStops(d->m_gradientStops);
        gradient->setSpread(d->m_gradientSpread);
        p.save();
        // Stretches the unit square over the widget, so the relative values serve as gradient
        // coordinates unchanged. The save and restore keep this scale away from the handles, which
        // are drawn in pixels.
        p.scale(w, h);
        p.fillRect(QRectF(0, 0, 1, 1), *gradient);
        p.restore();
        delete gradient;
    }

    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey = QColor::fromRgbF(0.5, 0.5, 0.5, 0.5);
    const QBrush greyBrush(grey);
    QPen pen(Qt::white);
    pen.setWidthF(1);
    QPen dragPen = pen;
    dragPen.setWidthF(2);
    p.setPen(pen);
    p.setBrush(greyBrush);
    const qreal hs = d->m_handleSize;
    const qreal s = 2 * hs / 3;
    // The handle being dragged gets the pen of width 2, the others the pen of width 1.
    auto penFor = [&](QtGradientWidgetPrivate::Handle handle) {
        p.setPen(d->m_dragHandle == handle ? dragPen : pen);
    };

    if (d->m_gradientType == QGradient::LinearGradient) {
        penFor(QtGradientWidgetPrivate::StartLinear);
        d->drawHandle(&p, d->m_startLinear, hs);
        penFor(QtGradientWidgetPrivate::EndLinear);
        d->drawHandle(&p, d->m_endLinear, hs);
    } else if (d->m_gradientType == QGradient::RadialGradient) {
        const QPointF c = d->toPixels(d->m_centralRadial);
        const qreal r = d->m_radiusRadial;
        const QList<QRectF> bands = d->radiusBands();
        for (const QRectF &band : bands)
            p.fillRect(band, grey);
        // The bands have already tinted the middle; a filled centre handle would tint it a second
        // time.
        p.setBrush(Qt::NoBrush);
        penFor(QtGradientWidgetPrivate::CentralRadial);
        d->drawHandle(&p, d->m_centralRadial, hs);
        QPainterPath clip;
        for (const QRectF &band : bands)
            clip.addRect(band);
        p.save();
        // Shows the radius ellipse only where it crosses the bands, which are the places where it
        // can be grabbed.
        p.setClipPath(clip);
        p.setPen(pen);
        p.drawEllipse(QRectF(c.x() - r * w, c.y() - r * h, 2 * r * w, 2 * r * h));
        if (d->m_dragHandle == QtGradientWidgetPrivate::RadiusRadial) {
            // Undoes the factor to get the ellipse that passes through the pointer: radius 0.8
            // with factor 2 gives 0.4, the pointer's own relative distance.
            const qreal dr = d->m_radiusFactor != 0 ? r / d->m_radiusFactor : r;
            if (dr < 2.0) {
                p.setPen(dragPen);
                p.drawEllipse(QRectF(c.x() - dr * w, c.y() - dr * h, 2 * dr * w, 2 * dr * h));
            }
        }
        p.restore();
        p.setBrush(greyBrush);
        penFor(QtGradientWidgetPrivate::FocalRadial);
        // The diameter of two thirds of a handle matches the reach of h / 3 in handlePress.
        d->drawHandle(&p, d->m_focalRadial, s);
    } else if (d->m_gradientType == QGradient::ConicalGradient) {
        const QPointF c = d->toPixels(d->m_centralConical);
        const qreal radius = qMin(w, h) / 2.0 - hs / 3;
        const qreal inner = radius - hs / 3;
        const qreal outer = radius + hs / 3;
        p.save();
        p.setBrush(Qt::NoBrush);
        QPen ringPen(grey);
        // The pen is centred on the radius, so a width of s covers exactly the span from inner to
        // outer that handlePress accepts.
        ringPen.setWidthF(s);
        p.setPen(ringPen);
        p.drawEllipse(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius));
        // Draws a mark across the ring at a gradient angle, and on request the opposite one too.
        // The direction is stretched by the widget's sides, the reverse of angleOfPoint, and then
        // brought to length 1 so the mark spans the ring in pixels. In a 200 by 100 widget, 45
        // degrees points two pixels right for each pixel up.
        auto tick = [&](qreal angle, bool bothSides) {
            const qreal rad = qDegreesToRadians(angle);
            QPointF u(std::cos(rad) * w / 2, -std::sin(rad) * h / 2);
            const qreal len = std::sqrt(u.x() * u.x() + u.y() * u.y());
            if (len <= 0)
                return;
            u /= len;
            p.drawLine(c + inner * u, c + outer * u);
            if (bothSides)
                p.drawLine(c - inner * u, c - outer * u);
        };
        p.setPen(pen);
        // The two calls give four marks a quarter turn apart in gradient angle.
        tick(d->m_angleConical, true);
        tick(d->m_angleConical + 90, true);
        if (d->m_dragHandle == QtGradientWidgetPrivate::AngleConical) {
            p.setPen(dragPen);
            // Taking off the offset gives the pointer's own angle, so the thick mark follows the
            // pointer. Over the centre handle it goes back to where the ring was pressed.
            tick(d->m_angleConical - d->m_angleOffset, false);
        }
        // Also brings back the grey brush set before the ring, which fills the centre handle.
        p.restore();
        penFor(QtGradientWidgetPrivate::CentralConical);
        d->drawHandle(&p, d->m_centralConical, hs);
    }
}
