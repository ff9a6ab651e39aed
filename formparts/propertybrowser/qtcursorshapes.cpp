// Pictures of the cursor shapes offered for cursor properties, drawn here so
// that the library needs no image files.

#include "qtpropertybrowserutils.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmap>

namespace {

// Side of the square picture in pixels. The coordinates below are written for 32, with the centre
// at (16, 16), and do not scale with it.
const int ShapeSize = 32;

// Fills a path black with a white rim, the way cursors are usually drawn.
void drawOutlined(QPainter &p, const QPainterPath &path)
{
    // The pen is centred on the outline, so half of its width of 2 falls inside the shape. The
    // black fill drawn afterwards covers that half and leaves a rim 1 wide; in the opposite order
    // the rim would eat into the shape.
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(path);
}

// The tip of the arrow is the origin, so a translation of the painter says where the tip goes. The
// unscaled arrow reaches 12 to the right and 20 down.
QPainterPath arrowPath(qreal scale = 1.0)
{
    const QPointF pts[] = {{0, 0}, {0, 17}, {4, 13}, {7, 20}, {10, 19}, {7, 12}, {12, 12}};
    QPolygonF poly;
    for (const QPointF &pt : pts)
        poly << pt * scale;
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

// A horizontal double-headed arrow centred on the origin, half-length l.
QPainterPath doubleArrowPath(qreal l)
{
    // Length of each head and also half its width. The half-length has to exceed it for a shaft to
    // remain: with l = 12 the shaft runs from -7 to 7.
    const qreal head = 5.0;
    const qreal shaft = 1.5;
    QPolygonF poly;
    poly << QPointF(-l, 0) << QPointF(-l + head, -head) << QPointF(-l + head, -shaft)
         << QPointF(l - head, -shaft) << QPointF(l - head, -head) << QPointF(l, 0)
         << QPointF(l - head, head) << QPointF(l - head, shaft) << QPointF(-l + head, shaft)
         << QPointF(-l + head, head);
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

// The y axis points down, so positive angles turn clockwise on the screen: 45 degrees takes a
// horizontal arrow to one from top left to bottom right, -45 to the other diagonal.
QPainterPath rotated(const QPainterPath &path, qreal degrees)
{
    QTransform t;
    t.rotate(degrees);
    return t.map(path);
}

QPainterPath hourglassPath(qreal w, qreal h)
{
    QPolygonF poly;
    // The waist at height 0 is 2 wide, from -1 to 1, whatever the outer size is.
    poly << QPointF(-w / 2, -h / 2) << QPointF(w / 2, -h / 2) << QPointF(1, 0)
         << QPointF(w / 2, h / 2) << QPointF(-w / 2, h / 2) << QPointF(-1, 0);
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    return path;
}

QPainterPath handPath(bool pointing, bool open)
{
    QPainterPath path;
    // Palm and fingers overlap. Under the default odd-even rule the overlaps would come out as
    // holes.
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(QRectF(-8, -2, 16, 12), 4, 4);
    if (pointing) {
        // One long finger at the left edge, from -13 down to 1, which overlaps the palm starting
        // at -2. A pointing hand ignores the open flag.
        path.addRoundedRect(QRectF(-8, -13, 5, 14), 2.5, 2.5);
    } else if (open) {
        // Four fingers 4.2 apart. The two outer ones start 2 lower, at -9 instead of -11, for the
        // rounded outline of a hand.
        for (int i = 0; i < 4; ++i)
            path.addRoundedRect(QRectF(-8 + i * 4.2, -11 + (i == 0 || i == 3 ? 2 : 0), 3.6, 12), 1.8, 1.8);
        // The thumb, which sticks out at the right from 7 to 11 while the palm ends at 8.
        path.addRoundedRect(QRectF(7, -4, 4, 9), 2, 2);
    } else {
        // Folded fingers: they show only 3 above the palm, from -5 to -2.
        for (int i = 0; i < 4; ++i)
            path.addRoundedRect(QRectF(-8 + i * 4.2, -5, 3.6, 6), 1.8, 1.8);
    }
    // Merges the parts into one outline; otherwise the white rim would also be drawn along the
    // edges inside the hand.
    return path.simplified();
}

// Most branches move the painter's origin and leave it moved, so each call needs a painter with a
// fresh transform, as shapePixmap() gives it.
void drawShape(QPainter &p, Qt::CursorShape shape)
{
    const QPointF centre(ShapeSize / 2.0, ShapeSize / 2.0);
    switch (shape) {
    case Qt::ArrowCursor:
        // Puts the tip at (8, 4). At scale 1.2 the arrow then reaches x = 22.4 and y = 28, within
        // the picture.
        p.translate(8, 4);
        drawOutlined(p, arrowPath(1.2));
        break;
    case Qt::UpArrowCursor: {
        QPolygonF poly;
        poly << QPointF(0, -12) << QPointF(7, -3) << QPointF(2, -3) << QPointF(2, 12)
             << QPointF(-2, 12) << QPointF(-2, -3) << QPointF(-7, -3);
        QPainterPath path;
        path.addPolygon(poly);
        path.closeSubpath();
        p.translate(centre);
        drawOutlined(p, path);
        break;
    }
    case Qt::CrossCursor: {
        QPainterPath path;
        path.addRect(QRectF(-0.75, -11, 1.5, 22));
        path.addRect(QRectF(-11, -0.75, 22, 1.5));
        p.translate(centre);
        // The two bars cross in the middle. Without merging, the odd-even rule would leave the
        // crossing unfilled.
        drawOutlined(p, path.simplified());
        break;
    }
    case Qt::WaitCursor:
        p.translate(centre);
        drawOutlined(p, hourglassPath(16, 22));
        break;
    case Qt::IBeamCursor: {
        QPainterPath path;
        path.addRect(QRectF(-0.75, -10, 1.5, 20));
        path.addRect(QRectF(-4, -11, 8, 1.5));
        // The end bars lie at -11 to -9.5 and 9.5 to 11, so each overlaps the stem, which runs
        // from -10 to 10, by half a unit and merges with it.
        path.addRect(QRectF(-4, 9.5, 8, 1.5));
        p.translate(centre);
        drawOutlined(p, path.simplified());
        break;
    }
    case Qt::SizeVerCursor:
        p.translate(centre);
        drawOutlined(p, rotated(doubleArrowPath(12), 90));
        break;
    case Qt::SizeHorCursor:
        p.translate(centre);
        drawOutlined(p, doubleArrowPath(12));
        break;
    case Qt::SizeFDiagCursor:
        p.translate(centre);
        drawOutlined(p, rotated(doubleArrowPath(12), 45));
        break;
    case Qt::SizeBDiagCursor:
        p.translate(centre);
        drawOutlined(p, rotated(doubleArrowPath(12), -45));
        break;
    case Qt::SizeAllCursor: {
        QPainterPath path = doubleArrowPath(12);
        // Both arrows are traced in the same direction, so the winding rule counts their crossing
        // as filled and simplified() gives one outline.
        path.setFillRule(Qt::WindingFill);
        path.addPath(rotated(doubleArrowPath(12), 90));
        p.translate(centre);
        drawOutlined(p, path.simplified());
        break;
    }
    case Qt::SplitVCursor: {
        QPainterPath path = rotated(doubleArrowPath(12), 90);
        path.setFillRule(Qt::WindingFill);
        // Two bars with a gap of 3 between them, from -1.5 to 1.5; the arrow's shaft runs through
        // the gap and joins them.
        path.addRect(QRectF(-10, -3, 20, 1.5));
        path.addRect(QRectF(-10, 1.5, 20, 1.5));
        p.translate(centre);
        drawOutlined(p, path.simplified());
        break;
    }
    case Qt::SplitHCursor: {
        QPainterPath path = doubleArrowPath(12);
        path.setFillRule(Qt::WindingFill);
        path.addRect(QRectF(-3, -10, 1.5, 20));
        path.addRect(QRectF(1.5, -10, 1.5, 20));
        p.translate(centre);
        drawOutlined(p, path.simplified());
        break;
    }
    case Qt::PointingHandCursor:
        // The hand reaches from -13 to 10 around its origin; moved down by 4 it occupies the
        // heights 7 to 30.
        p.translate(centre + QPointF(0, 4));
        drawOutlined(p, handPath(true, false));
        break;
    case Qt::ForbiddenCursor: {
        QPainterPath ring;
        ring.addEllipse(QPointF(0, 0), 11, 11);
        // Relies on the default odd-even rule: the inner circle, lying within the outer one,
        // becomes a hole and leaves a ring 3 thick.
        ring.addEllipse(QPointF(0, 0), 8, 8);
        QPainterPath bar;
        // Reaches 9 from the centre, past the inner radius of 8, so that its ends run into the
        // ring before both are united.
        bar.addRect(QRectF(-9, -1.5, 18, 3));
        bar = rotated(bar, 45);
        QPainterPath path = ring.united(bar);
        p.translate(centre);
        drawOutlined(p, path);
        break;
    }
    case Qt::OpenHandCursor:
        p.translate(centre + QPointF(0, 3));
        drawOutlined(p, handPath(false, true));
        break;
    case Qt::ClosedHandCursor:
        p.translate(centre + QPointF(0, 2));
        drawOutlined(p, handPath(false, false));
        break;
    case Qt::WhatsThisCursor: {
        // The move applies to the arrow alone; the question mark below is placed in picture
        // coordinates.
        p.save();
        p.translate(4, 4);
        drawOutlined(p, arrowPath(1.0));
        p.restore();
        QFont f;
        f.setPixelSize(16);
        f.setBold(true);
        QPainterPath text;
        // The point is the left end of the text's baseline, not its top corner.
        text.addText(QPointF(16, 26), f, QStringLiteral("?"));
        drawOutlined(p, text);
        break;
    }
    case Qt::BusyCursor:
        p.save();
        p.translate(4, 4);
        drawOutlined(p, arrowPath(1.0));
        // Without this the two moves would add up to (27, 26), and the hourglass, reaching 7 down
        // from its centre, would run over the lower edge at 32.
        p.restore();
        p.translate(23, 22);
        drawOutlined(p, hourglassPath(10, 14));
        break;
    // Other shapes draw nothing, which leaves the picture fully transparent.
    default:
        break;
    }
}

} // namespace

QPixmap QtCursorDatabase::shapePixmap(Qt::CursorShape shape)
{
    // A blank cursor gives a null pixmap, which isNull() tells apart from the transparent 32 by 32
    // one of a shape that is not drawn.
    if (shape == Qt::BlankCursor)
        return QPixmap();
    QImage image(ShapeSize, ShapeSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the shapes cover only part of them.
    image.fill(0);
    {
        // The inner block ends the painter, and with it the drawing, before the image is
        // converted.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        drawShape(p, shape);
    }
    return QPixmap::fromImage(image);
}
