/*
 * Paints a push button entirely by itself and decides what a click on it does. The mouse, focus
 * and change handlers keep the hover flag up to date and ask for a repaint. paintEvent hands over
 * to DrawItem, which first samples the pressed, focused and disabled state and then paints face,
 * edges, image, caption and focus rectangle from it, in that order. PlaceImage and CaptionRect
 * hold the layout, and sizeHint measures with CaptionRect too, so the hint fits what is painted. A
 * click goes to the first that applies: toggling the check state, running the drop-down menu, or
 * opening the link.
 */
#include "imagebutton.h"

#include "imagemenupopup.h"
#include "syscolors.h"
#include "winres.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// One-pixel line from (x0, y0) towards (x1, y1), the end point left out.
void line(QPainter &p, int x0, int y0, int x1, int y1, const QColor &c)
{
    p.setPen(QPen(c, 1, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPoint(x0, y0), QPoint(x1, y1));
}

void frameRect(QPainter &p, const QRect &r, const QColor &c)
{
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    // An outline drawn by drawRect covers one pixel more than the rectangle's width and height, so
    // one is taken off to stay inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

CImageButton::CImageButton(QWidget *parent) : QPushButton(parent)
{
    init();
}

CImageButton::CImageButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    init();
}

void CImageButton::init()
{
    ResetColours(false);
    SetLinkTarget(nullptr);
    // Without tracking, move events would arrive only while a mouse button is held, and
    // mouseMoveEvent could not follow the hover.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, &CImageButton::onClicked);
}

CImageButton::~CImageButton()
{
    ReleaseImages(true);
}

// Only the low five bits count. Bit 1 turns on check mode, so 2 and 3 both give a check button,
// while exactly 1 makes this the default button and is then stored as 0.
void CImageButton::TakeOver(uint32_t buttonType)
{
    m_buttonType = buttonType & 0x1f;
    m_checkMode = (m_buttonType & 0x2) != 0;
    if (m_buttonType == 1) {
        setDefault(true);
        m_buttonType = 0;
    }
    update();
}

void CImageButton::SetImageIcons(int iconIn, int iconOut)
{
    const QPixmap in = winres::LoadIcon(iconIn);
    // Zero means no out icon and kGreyIcon one derived from the in icon, so neither is looked up
    // as a resource.
    const QPixmap out = iconOut == 0 || iconOut == kGreyIcon ? QPixmap() : winres::LoadIcon(iconOut);
    SetImageIconHandles(in, out, iconOut == kGreyIcon);
}

// The old images go first, bitmaps included, so a failed call leaves the button without an image.
// A null in icon gives 0 only if no out icon was asked for either, which is the way to clear the
// images. A null out icon is no error: DrawItem then shows the in icon in both states.
int CImageButton::SetImageIconHandles(const QPixmap &iconIn, const QPixmap &iconOut, bool greyOut)
{
    ReleaseImages(true);
    if (iconIn.isNull()) {
        update();
        return iconOut.isNull() && !greyOut ? 0 : 1;
    }
    m_iconIn = iconIn;
    m_iconOut = greyOut ? MakeGreyIcon(iconIn) : iconOut;
    update();
    return 0;
}

int CImageButton::SetFlatLook(bool flat, bool repaint)
{
    m_flat = flat;
    if (repaint)
        update();
    return 0;
}

// Outside check mode the call changes nothing and still returns 0.
int CImageButton::SetCheckedState(bool checked, bool repaint)
{
    if (m_checkMode) {
        m_checked = checked;
        if (repaint)
            update();
    }
    return 0;
}

void CImageButton::SetCheck(int value)
{
    SetCheckedState(value == 1 || value == 2, true);
}

void CImageButton::ResetColours(bool repaint)
{
    m_faceIn = m_faceOut = m_faceFocus = GetSysColor(COLOR_BTNFACE);
    m_textIn = m_textOut = m_textFocus = GetSysColor(COLOR_BTNTEXT);
    if (repaint)
        update();
}

// The buffer is zeroed first and at most 259 bytes are copied, so the text always ends in a zero
// byte; a longer target is cut. A null target leaves it empty, and a click then opens nothing.
void CImageButton::SetLinkTarget(const char *target)
{
    std::memset(m_link, 0, sizeof m_link);
    if (target)
        std::strncpy(m_link, target, sizeof m_link - 1);
}

// The pixmaps are values, so assigning empty ones is all it takes; the flag makes no difference.
void CImageButton::ReleaseImages(bool)
{
    m_iconIn = QPixmap();
    m_iconOut = QPixmap();
    m_bitmapIn = QPixmap();
    m_bitmapOut = QPixmap();
}

QPixmap CImageButton::MakeGreyIcon(const QPixmap &icon)
{
    if (icon.isNull())
        return QPixmap();
    // The format is not premultiplied, so the channels read below are the real colours even where
    // a pixel is half transparent.
    QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *px = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = px[x];
            // Pixels without colour are left as they are, whatever their alpha; grey would be
            // black again.
            if ((c & 0x00ffffffu) == 0)
                continue;
            // Weighted brightness, cut to a whole number: pure red (255, 0, 0) becomes 76. The
            // alpha is kept.
            const int grey = int(0.299 * qRed(c) + 0.587 * qGreen(c) + 0.114 * qBlue(c));
            px[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    return QPixmap::fromImage(image);
}

// Beside a caption the image starts 3 pixels from the left, otherwise it is centred. A 16x16 image
// alone on a 75x23 button lands at (29, 3), and at (30, 4) while pressed. A check button does not
// shift, as its pressed look can last.
QRect CImageButton::PlaceImage(const QRect &item, const QSize &image, bool hasCaption, bool pressed) const
{
    int x = hasCaption ? item.left() + 3 : item.left() + (item.width() - image.width()) / 2;
    int y = item.top() + (item.height() - image.height()) / 2;
    if (pressed && !m_checkMode) {
        x += 1;
        y += 1;
    }
    return QRect(QPoint(x, y), image);
}

QRect CImageButton::CaptionRect(const QRect &item) const
{
    QRect caption = item;
    const QPixmap &image = !m_iconIn.isNull() ? m_iconIn : m_bitmapIn;
    // The image starts at 3, so a 16 pixel image ends where the caption's area begins, at 19.
    if (!image.isNull() && !text().isEmpty())
        caption.setLeft(caption.left() + image.width() + 3);
    return caption;
}

QSize CImageButton::sizeHint() const
{
    // The frame takes three pixels on each side (two of the raised edge,
    // one of the default frame); a caption keeps one more clear of it.
    constexpr int frame = 3, clear = 1;
    const QSize toolkit = QPushButton::sizeHint();
    const QPixmap &image = !m_iconIn.isNull() ? m_iconIn : m_bitmapIn;
    const QString caption = text();
    if (image.isNull() && caption.isEmpty())
        return toolkit;
    QSize need;
    if (caption.isEmpty()) {
        need = image.size() + QSize(2 * frame, 2 * frame);
    } else {
        const QSize words = fontMetrics().size(Qt::TextShowMnemonic, caption);
        // An empty rectangle at the origin makes its left edge the width taken by the image and
        // its gap. With a 16 pixel icon and a 40 pixel caption the width is 19 + 40 + 8 = 67,
        // which leaves the centred words 4 pixels on either side.
        const QRect room = CaptionRect(QRect(0, 0, 0, 0));
        need.setWidth(room.left() + words.width() + 2 * (frame + clear));
        need.setHeight(std::max(image.height(), words.height()) + 2 * frame);
    }
    return toolkit.expandedTo(need);
}

QSize CImageButton::minimumSizeHint() const
{
    // A layout may not squeeze the button below the room its caption needs.
    return sizeHint();
}

QPixmap CImageButton::DisabledPixmap(const QPixmap &pm) const
{
    // The style reads the colours of the disabled look from the option's
    // palette: the option describes this button.
    QStyleOption option;
    option.initFrom(this);
    return style()->generatedIconPixmap(QIcon::Disabled, pm, &option);
}

void CImageButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    DrawItem(p, rect());
}

// Hovering and pressing win over the focus colour.
void CImageButton::PaintFace(QPainter &p, const QRect &r)
{
    QColor face = m_faceOut;
    if (m_hovering || m_pressed)
        face = m_faceIn;
    else if (m_focused)
        face = m_faceFocus;
    p.fillRect(r, face);
}

void CImageButton::PaintHoverBorder(QPainter &p, const QRect &r)
{
    const QColor shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Swapping the two colours makes the same border look sunken instead of raised.
    const QColor topLeft = m_pressed ? shadow : light;
    const QColor bottomRight = m_pressed ? light : shadow;
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

void CImageButton::DrawItem(QPainter &p, const QRect &item)
{
    // These three are sampled before anything is painted because PaintFace and PaintHoverBorder
    // read m_pressed. An ordinary button also stays pressed while its menu is open; a check button
    // while it is checked.
    m_pressed = m_checkMode ? (isDown() || m_checked) : (isDown() || (m_menuShowing && m_menu.Handle()));
    m_focused = hasFocus();
    m_disabled = !isEnabled();
    QRect r = item;
    if (!m_flat && (m_focused || isDefault())) {
        frameRect(p, r, Qt::black);
        // What follows is painted inside the black frame. Image and caption are placed from item
        // instead, so they do not move when the frame comes and goes.
        r.adjust(1, 1, -1, -1);
    }
    if (!m_transparent)
        PaintFace(p, r);
    // Edges as the platform's rectangles give them: right and bottom just
    // outside.
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    if (m_pressed) {
        if (!m_flat)
            frameRect(p, r, GetSysColor(COLOR_BTNSHADOW));
        else if (m_drawBorder)
            PaintHoverBorder(p, r);
    } else if (!m_flat) {
        const QColor hl = GetSysColor(COLOR_BTNHIGHLIGHT), l3 = GetSysColor(COLOR_3DLIGHT),
                     dk = GetSysColor(COLOR_3DDKSHADOW), sh = GetSysColor(COLOR_BTNSHADOW);
        // The order matters at the corners: the dark lines come last and cover the ends of the
        // light ones at the right and bottom. Each line stops short of its end point, hence the
        // ends one pixel beyond, such as top - 1.
        line(p, left, bottom - 1, left, top, hl);
        line(p, left, top, right, top, hl);
        line(p, left + 1, bottom - 1, left + 1, top + 1, l3);
        line(p, left + 1, top + 1, right, top + 1, l3);
        line(p, left, bottom - 1, right - 1, bottom - 1, dk);
        line(p, right - 1, bottom - 1, right - 1, top - 1, dk);
        line(p, left + 1, bottom - 2, right - 2, bottom - 2, sh);
        line(p, right - 2, bottom - 2, right - 2, top, sh);
    } else if (m_hovering && m_drawBorder) {
        PaintHoverBorder(p, r);
    }
    const QString caption = text();
    QRect captionRect = CaptionRect(item);
    if (!m_iconIn.isNull()) {
        // A check button swaps its image by state alone; an ordinary one also on hovering.
        const bool inState = m_checkMode ? m_pressed : (m_pressed || m_hovering);
        const QPixmap &pm = !m_iconOut.isNull() && !inState ? m_iconOut : m_iconIn;
        const QRect place = PlaceImage(item, pm.size(), !caption.isEmpty(), m_pressed);
        p.drawPixmap(place.topLeft(), m_disabled ? DisabledPixmap(pm) : pm);
    } else if (!m_bitmapIn.isNull()) {
        const bool inState = m_checkMode ? m_pressed : (m_pressed || m_hovering);
        const QPixmap &pm = !m_bitmapOut.isNull() && !inState ? m_bitmapOut : m_bitmapIn;
        const QRect place = PlaceImage(item, pm.size(), !caption.isEmpty(), m_pressed);
        // Bitmaps are greyed only if m_greyBitmaps is set, while icons always are.
        p.drawPixmap(place.topLeft(), m_disabled && m_greyBitmaps ? DisabledPixmap(pm) : pm);
    }
    if (!caption.isEmpty()) {
        if (m_pressed && !m_checkMode)
            captionRect.translate(1, 1);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
        p.setFont(font());
        if (m_disabled) {
            // The light copy one pixel down and right goes first, and the shadow-coloured text
            // over it gives the embossed look.
            p.setPen(GetSysColor(COLOR_BTNHIGHLIGHT));
            p.drawText(captionRect.translated(1, 1), flags, caption);
            p.setPen(GetSysColor(COLOR_BTNSHADOW));
            p.drawText(captionRect, flags, caption);
        } else {
            p.setPen(m_hovering || m_pressed ? m_textIn : m_textOut);
            p.drawText(captionRect, flags, caption);
        }
    }
    if (m_focused && (!m_flat || m_focusRectInFlat)) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // The extra pixel at the right and bottom makes up for drawRect's outline, leaving 3
        // pixels free on every side.
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

void CImageButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    // A drag that began elsewhere must not light up the buttons it passes over.
    if (!m_flat || (QApplication::mouseButtons() & Qt::LeftButton && !m_hovering))
        return;
    if (m_trackAlways || QApplication::activeWindow()) {
        if (!m_hovering) {
            m_hovering = true;
            update();
        }
    }
}

void CImageButton::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
    // During a press the moves keep arriving from outside the button, so the hover can end below.
    // It then does not return until the left button is released.
    if (!m_flat || ((event->buttons() & Qt::LeftButton) && !m_hovering))
        return;
    if (rect().contains(event->position().toPoint())) {
        if (!m_hovering && (m_trackAlways || QApplication::activeWindow())) {
            m_hovering = true;
            update();
        }
    } else {
        EndHover();
    }
}

void CImageButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    EndHover();
}

void CImageButton::focusOutEvent(QFocusEvent *event)
{
    QPushButton::focusOutEvent(event);
    EndHover();
}

void CImageButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // The focus moves on to the next tab stop of the dialog.
        QWidget *next = nextInFocusChain();
        // The focus chain is a ring, so the walk ends back at this button when no other widget is
        // enabled and accepts Tab. The parent then takes the focus.
        while (next && next != this && !(next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        if (next && next != this)
            next->setFocus(Qt::TabFocusReason);
        else if (parentWidget())
            parentWidget()->setFocus();
        EndHover();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        EndHover();
    }
}

void CImageButton::nextCheckState()
{
    // Check mode is the button's own; the toolkit's check state is unused.
}

void CImageButton::EndHover()
{
    // Asks for a repaint only if a hover really ends.
    if (m_flat && m_hovering) {
        m_hovering = false;
        update();
    }
}

void CImageButton::onClicked()
{
    setFocus(Qt::MouseFocusReason);
    if (m_checkMode) {
        // A check button stops here, so it neither opens a menu nor follows a link.
        m_checked = !m_checked;
        update();
        return;
    }
    if (m_menu.Handle()) {
        const QPoint corner = mapToGlobal(rect().bottomLeft());
        m_menuShowing = true;
        // Painted at once, not queued, so that the pressed look is on screen before the menu takes
        // control; the same call afterwards releases it.
        repaint();
        // A menu bar contributes its first drop-down; a menu without one there is shown itself.
        winmenu::HMENU popup = winmenu::GetSubMenu(m_menu.Handle(), 0);
        if (!popup)
            popup = m_menu.Handle();
        const uint32_t command = m_tracker ? m_tracker(popup, corner) : TrackImageMenu(popup, corner, this);
        m_menuShowing = false;
        repaint();
        // Zero means nothing was chosen and is not reported. Otherwise the target gets the low 16
        // bits.
        if (command && m_commandTarget)
            m_commandTarget(command & 0xffff);
        return;
    }
    if (m_link[0])
        QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromLocal8Bit(m_link)));
}
