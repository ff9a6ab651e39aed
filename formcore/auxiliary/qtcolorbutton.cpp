/*
 * Paints a colour swatch on a tool button and lets the user change the colour by dialog or by drag
 * and drop. QtColorButtonPrivate holds the button's own colour and a drag colour that is painted
 * instead while a drag hovers. A press records its position, a long enough move starts a drag
 * carrying the colour, and a drop stores the previewed colour. The dialog and the drop both call
 * setColor() and then emit colorChanged() themselves, because setColor() stays silent.
 */
#include "qtcolorbutton.h"

#include <QtCore/QMimeData>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QColorDialog>

class QtColorButtonPrivate
{
public:
    // A hovering colour is only previewed: m_color is untouched, so leaving the button brings back
    // the old look.
    QColor shownColor() const { return m_dragging ? m_dragColor : m_color; }

    QtColorButton *q_ptr;
    QColor m_color;
    QColor m_dragColor;
    QPoint m_dragStart;
    bool m_dragging = false;
    bool m_backgroundCheckered = true;
};

QtColorButton::QtColorButton(QWidget *parent)
    : QToolButton(parent), d_ptr(new QtColorButtonPrivate)
{
    d_ptr->q_ptr = this;
    setAcceptDrops(true);
    connect(this, &QToolButton::clicked, this, &QtColorButton::slotEditColor);
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
}

QtColorButton::~QtColorButton()
{
    delete d_ptr;
}

void QtColorButton::setColor(const QColor &color)
{
    if (d_ptr->m_color == color)
        return;
    d_ptr->m_color = color;
    update();
}

QColor QtColorButton::color() const
{
    return d_ptr->m_color;
}

void QtColorButton::setBackgroundCheckered(bool checkered)
{
    if (d_ptr->m_backgroundCheckered == checkered)
        return;
    d_ptr->m_backgroundCheckered = checkered;
    update();
}

bool QtColorButton::isBackgroundCheckered() const
{
    return d_ptr->m_backgroundCheckered;
}

void QtColorButton::slotEditColor()
{
    const QColor newColor = QColorDialog::getColor(d_ptr->m_color, this, QString(),
                                                   QColorDialog::ShowAlphaChannel);
    if (!newColor.isValid() || newColor == d_ptr->m_color)
        return;
    setColor(newColor);
    emit colorChanged(d_ptr->m_color);
}

void QtColorButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    if (!isEnabled())
        return;

    const QColor shown = d_ptr->shownColor();
    QBrush brush(shown);
    if (d_ptr->m_backgroundCheckered) {
        const int pixSize = 10;
        // One tile of 2 x 2 squares. The four fills cover the whole pixmap, whose pixels start
        // undefined, and the colour painted on top lets the squares show through as far as it is
        // transparent.
        QPixmap pm(2 * pixSize, 2 * pixSize);
        QPainter pmp(&pm);
        pmp.fillRect(0, 0, pixSize, pixSize, Qt::white);
        pmp.fillRect(pixSize, pixSize, pixSize, pixSize, Qt::white);
        pmp.fillRect(0, pixSize, pixSize, pixSize, Qt::black);
        pmp.fillRect(pixSize, 0, pixSize, pixSize, Qt::black);
        pmp.fillRect(0, 0, 2 * pixSize, 2 * pixSize, shown);
        pmp.end();
        brush = QBrush(pm);
    }

    QPainter p(this);
    const int corr = 4;
    const QRect r = rect().adjusted(corr, corr, -corr, -corr);
    // Shifts the pattern so that both edges cut the squares equally. For a button 36 wide, r is 28
    // wide and the origin is (8 + 10) / 2 + 4 = 13, which leaves strips of 9, 10 and 9.
    p.setBrushOrigin(((r.width() % 10) + 10) / 2 + corr, ((r.height() % 10) + 10) / 2 + corr);
    p.fillRect(r, brush);

    p.setPen(QColor(0, 0, 0, 26));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.setPen(QColor(0, 0, 0, 51));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

QPixmap QtColorButton::dragPixmap() const
{
    const QColor shown = d_ptr->shownColor();
    QPixmap pix(24, 24);

    const int pixSize = 20;
    QPixmap pm(2 * pixSize, 2 * pixSize);
    {
        QPainter pmp(&pm);
        pmp.fillRect(0, 0, pixSize, pixSize, Qt::lightGray);
        pmp.fillRect(pixSize, pixSize, pixSize, pixSize, Qt::lightGray);
        pmp.fillRect(0, pixSize, pixSize, pixSize, Qt::darkGray);
        pmp.fillRect(pixSize, 0, pixSize, pixSize, Qt::darkGray);
        pmp.fillRect(0, 0, 2 * pixSize, 2 * pixSize, shown);
    }

    QPainter p(&pix);
    const int corr = 1;
    const QRect r = pix.rect().adjusted(corr, corr, -corr, -corr);
    // Here 22 % 20 is 2, so the origin is (2 + 20) / 2 + 1 = 12, the middle of the 24-pixel
    // picture, where the four squares meet.
    p.setBrushOrigin(((r.width() % pixSize) + pixSize) / 2 + corr, ((r.height() % pixSize) + pixSize) / 2 + corr);
    p.fillRect(r, QBrush(pm));
    // QColor(QRgb) drops the alpha, so the centre shows the opaque colour and the area around it
    // the transparency.
    p.fillRect(r.width() / 4 + corr, r.height() / 4 + corr, r.width() / 2, r.height() / 2,
               QColor(shown.rgb()));
    p.drawRect(pix.rect().adjusted(0, 0, -1, -1));
    return pix;
}

void QtColorButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        d_ptr->m_dragStart = event->position().toPoint();
    QToolButton::mousePressEvent(event);
}

void QtColorButton::mouseMoveEvent(QMouseEvent *event)
{
    // The threshold keeps a shaky click from becoming a drag: with a start distance of 10, a move
    // by 7 and 4 gives 11 and starts one.
    if ((event->buttons() & Qt::LeftButton)
        && (d_ptr->m_dragStart - event->position().toPoint()).manhattanLength()
            > QApplication::startDragDistance()) {
        auto *mime = new QMimeData;
        mime->setColorData(color());
        auto *drg = new QDrag(this);
        drg->setMimeData(mime);
        drg->setPixmap(dragPixmap());
        // The drag takes over the mouse release, so the button is raised here; otherwise it would
        // stay drawn as pressed.
        setDown(false);
        event->accept();
        drg->exec(Qt::CopyAction);
        return;
    }
    QToolButton::mouseMoveEvent(event);
}

void QtColorButton::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime->hasColor())
        return;
    event->accept();
    d_ptr->m_dragColor = qvariant_cast<QColor>(mime->colorData());
    d_ptr->m_dragging = true;
    update();
}

void QtColorButton::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    d_ptr->m_dragging = false;
    update();
}

void QtColorButton::dropEvent(QDropEvent *event)
{
    event->accept();
    d_ptr->m_dragging = false;
    // The preview already looks like the button's own colour in this case, so no repaint is
    // needed.
    if (d_ptr->m_dragColor == color())
        return;
    setColor(d_ptr->m_dragColor);
    emit colorChanged(color());
}
