/*
 * Draws the editor's icons in code with QPainter, so no image file is read here. Each drawing
 * function paints on a transparent pixmap from canvas(), mostly with the round-ended pen from
 * pen(), and returns the result. The public functions at the end wrap these drawings:
 * RegisterLadderResources() hands four of them to winres under fixed numbers, while the others
 * draw anew on each call and need no registration first. QPixmap needs a running QGuiApplication,
 * so none of this may run before the application object exists.
 */
#include "ladderresources.h"

#include "winres.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QPixmap canvas(int w, int h)
{
    QPixmap pm(w, h);
    // A new QPixmap has undefined content; without the fill, the pixels the drawing leaves
    // untouched would show garbage instead of the background behind the icon.
    pm.fill(Qt::transparent);
    return pm;
}

// Round caps and joins matter for more than looks: they turn a single drawPoint() with a wide pen
// into a round dot, and they reach half the pen width past each end point, so coordinates must
// keep that distance from the edge.
QPen pen(const QColor &c, double w = 1.0)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPixmap tick()
{
    QPixmap pm = canvas(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(QColor(0, 150, 0), 4));
    p.drawPolyline(QPolygonF({ QPointF(6, 17), QPointF(13, 25), QPointF(27, 7) }));
    return pm;
}

QPixmap cross()
{
    QPixmap pm = canvas(32, 32);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(QColor(200, 0, 0), 4));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
    return pm;
}

QPixmap magnifier()
{
    QPixmap pm = canvas(16, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(QColor(40, 40, 40), 1.5));
    p.setBrush(QColor(200, 230, 255));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(pen(QColor(90, 60, 20), 2.5));
    // The lens has its centre at (6, 6) and radius 4, so its rim crosses the diagonal near 8.8;
    // starting at 9.5 joins the handle to the rim without running into the glass.
    p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return pm;
}

QPixmap programIcon()
{
    QPixmap pm = canvas(32, 32);
    QPainter p(&pm);
    p.fillRect(QRect(1, 1, 30, 30), QColor(255, 255, 230));
    p.setPen(pen(Qt::black, 2));
    p.drawLine(3, 4, 3, 28);
    p.drawLine(29, 4, 29, 28);
    // Two equal rungs, each with a contact: for y = 10 the plates span 5 to 15, for y = 22 they
    // span 17 to 27, so they don't touch. The gap between x = 11 and 16 stays open.
    for (int y : { 10, 22 }) {
        p.drawLine(3, y, 11, y);
        p.drawLine(11, y - 5, 11, y + 5);
        p.drawLine(16, y - 5, 16, y + 5);
        p.drawLine(16, y, 29, y);
    }
    return pm;
}

// A contact, coil or line symbol in a small square; kind selects it.
QPixmap symbol(int kind, int size)
{
    QPixmap pm = canvas(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // All shapes below are laid out on a 16 by 16 grid and the painter scales them, pen width and
    // font included. A size of 24 gives 1.5; dividing by the integer 16 would cut that to 1.
    const double s = size / 16.0;
    p.scale(s, s);
    p.setPen(pen(Qt::black, 1.2));
    const double m = 8;
    auto contact = [&p, m] {
        p.drawLine(QPointF(0, m), QPointF(5, m));
        p.drawLine(QPointF(11, m), QPointF(16, m));
        p.drawLine(QPointF(5, 3), QPointF(5, 13));
        p.drawLine(QPointF(11, 3), QPointF(11, 13));
    };
    auto coil = [&p, m] {
        p.drawLine(QPointF(0, m), QPointF(4, m));
        p.drawLine(QPointF(12, m), QPointF(16, m));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This one runs from the top over the left side to the bottom, the next from the bottom
        // over the right side; their outer edges at x = 4 and 12 meet the leads.
        p.drawArc(QRectF(4, 3, 6, 10), 90 * 16, 180 * 16);
        p.drawArc(QRectF(6, 3, 6, 10), 270 * 16, 180 * 16);
    };
    auto box = [&p](const QString &text) {
        p.drawRect(QRectF(2, 2, 12, 12));
        QFont f;
        f.setPixelSize(6);
        p.setFont(f);
        p.drawText(QRectF(2, 2, 12, 12), Qt::AlignCenter, text);
    };
    switch (kind) {
    case 0: // pointer
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({ QPointF(4, 2), QPointF(4, 14), QPointF(7, 11), QPointF(10, 15), QPointF(12, 14),
                                  QPointF(9, 10), QPointF(13, 10) }));
        break;
    case 1: contact(); break;
    case 2: contact(); p.drawLine(QPointF(5, 13), QPointF(11, 3)); break;
    // The y axis points down, so the arrow head at y = 4 points up; the next case mirrors it with
    // its head at y = 12.
    case 3: contact(); p.drawLine(QPointF(8, 12), QPointF(8, 4)); p.drawLine(QPointF(6, 6), QPointF(8, 4)); p.drawLine(QPointF(10, 6), QPointF(8, 4)); break;
    case 4: contact(); p.drawLine(QPointF(8, 4), QPointF(8, 12)); p.drawLine(QPointF(6, 10), QPointF(8, 12)); p.drawLine(QPointF(10, 10), QPointF(8, 12)); break;
    case 5: p.drawLine(QPointF(0, m), QPointF(16, m)); break;
    case 6: p.drawLine(QPointF(8, 1), QPointF(8, 15)); break;
    case 7: coil(); break;
    case 8: coil(); p.drawLine(QPointF(5, 12), QPointF(11, 4)); break;
    case 9: coil(); p.drawText(QRectF(4, 3, 8, 10), Qt::AlignCenter, QStringLiteral("S")); break;
    case 10: coil(); p.drawText(QRectF(4, 3, 8, 10), Qt::AlignCenter, QStringLiteral("R")); break;
    case 11: box(QStringLiteral("T")); break;
    case 12: box(QStringLiteral("M")); break;
    case 13: box(QStringLiteral("C")); break;
    case 14: box(QStringLiteral("O")); break;
    case 15:
        p.drawLine(QPointF(0, 6), QPointF(16, 6));
        p.drawLine(QPointF(0, 10), QPointF(16, 10));
        break;
    // An unknown kind leaves the pixmap fully transparent.
    default: break;
    }
    return pm;
}

QPixmap treeImage(int index)
{
    QPixmap pm = canvas(16, 16);
    QPainter p(&pm);
    switch (index) {
    case 0: // program and sections: a folder
        p.setPen(QColor(120, 90, 0));
        p.setBrush(QColor(255, 220, 90));
        p.drawRect(1, 4, 13, 9);
        p.drawRect(1, 2, 5, 2);
        break;
    case 1: // a rung: two rails and a rung line
        p.setPen(Qt::black);
        p.drawLine(2, 2, 2, 13);
        p.drawLine(13, 2, 13, 13);
        p.drawLine(2, 7, 13, 7);
        break;
    // Takes any index other than 0 and 1, negative ones included.
    default: // databases and groups: a drum
        p.setPen(QColor(0, 60, 120));
        p.setBrush(QColor(150, 200, 255));
        p.drawRect(3, 4, 10, 9);
        // Drawn after the body so that its fill covers the body's top edge and reads as a lid.
        p.drawEllipse(3, 2, 10, 4);
        break;
    }
    return pm;
}

QPixmap toolbarImage(const QString &name)
{
    QPixmap pm = canvas(24, 24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pen(QColor(30, 30, 30), 1.5));
    // Names are compared exactly, including case; one that matches no branch yields a transparent
    // image.
    if (name == QLatin1String("new")) {
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({ QPointF(5, 3), QPointF(15, 3), QPointF(19, 7), QPointF(19, 21), QPointF(5, 21) }));
    } else if (name == QLatin1String("open")) {
        p.setBrush(QColor(255, 220, 90));
        p.drawPolygon(QPolygonF({ QPointF(3, 7), QPointF(9, 7), QPointF(11, 9), QPointF(20, 9), QPointF(20, 19), QPointF(3, 19) }));
    } else if (name == QLatin1String("save")) {
        p.setBrush(QColor(70, 100, 180));
        p.drawRect(QRectF(4, 4, 16, 16));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 4, 8, 6));
    } else if (name == QLatin1String("cut")) {
        p.drawEllipse(QRectF(5, 14, 5, 5));
        p.drawEllipse(QRectF(14, 14, 5, 5));
        p.drawLine(QPointF(9, 14), QPointF(16, 4));
        p.drawLine(QPointF(15, 14), QPointF(8, 4));
    } else if (name == QLatin1String("undo")) {
        // The negative span runs clockwise: from the top, 240 degrees round to the lower left. The
        // two lines that follow meet at the arc's start, (12, 6).
        p.drawArc(QRectF(6, 6, 12, 12), 90 * 16, -240 * 16);
        p.drawLine(QPointF(12, 6), QPointF(8, 3));
        p.drawLine(QPointF(12, 6), QPointF(8, 9));
    } else if (name == QLatin1String("copy")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 4, 10, 12));
        // The later sheet's white fill hides the corner of the first, which makes it lie on top.
        p.drawRect(QRectF(10, 8, 10, 12));
    } else if (name == QLatin1String("paste")) {
        p.setBrush(QColor(200, 160, 100));
        p.drawRect(QRectF(5, 5, 14, 16));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 6, 4));
    } else if (name == QLatin1String("print")) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(180, 180, 180));
        p.drawRect(QRectF(3, 10, 18, 8));
    } else if (name == QLatin1String("about")) {
        p.setBrush(QColor(60, 120, 220));
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.setPen(pen(Qt::white, 2.5));
        p.drawLine(QPointF(12, 11), QPointF(12, 17));
        p.drawPoint(QPointF(12, 7));
    }
    return pm;
}

} // namespace

void RegisterLadderResources()
{
    // Later calls return at once, so several callers may each ask for registration. The flag is a
    // plain bool without a lock, which suits calls from the GUI thread, where pixmaps belong.
    static bool done = false;
    if (done)
        return;
    done = true;
    winres::RegisterIcon(128, programIcon());
    winres::RegisterIcon(150, cross());
    winres::RegisterIcon(151, tick());
    winres::RegisterIcon(152, magnifier());
}

QPixmap ProgramIcon()
{
    return programIcon();
}

QIcon TreeImage(int index)
{
    return QIcon(treeImage(index));
}

QIcon ToolboxImage(int index)
{
    // At size 16 the scale is 1, so the grid units of symbol() are pixels; index is its kind, 0 to
    // 15.
    return QIcon(symbol(index, 16));
}

QIcon ToolbarImage(const QString &name)
{
    return QIcon(toolbarImage(name));
}
