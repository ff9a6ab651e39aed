// Measuring and painting of the owner-drawn menu items, in the classic and
// the flat look.
#include "imagemenu.h"

#include "syscolors.h"
#include "winlook.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using namespace winmenu;

namespace {

// Rectangles below include their right and bottom edges.
void fill(QPainter &p, int l, int t, int r, int b, const QColor &c)
{
    // Both edges are inclusive, so l == r is a column one pixel wide. Inverted rectangles are
    // skipped, which matters when an item is narrower than its image column and the text part has
    // no width left.
    if (r >= l && b >= t)
        p.fillRect(QRect(QPoint(l, t), QPoint(r, b)), c);
}

void frame(QPainter &p, int l, int t, int r, int b, const QColor &c)
{
    // The sides overlap at the corners, so those pixels are painted twice. With an opaque colour
    // this changes nothing.
    fill(p, l, t, r, t, c);
    fill(p, l, b, r, b, c);
    fill(p, l, t, l, b, c);
    fill(p, r, t, r, b, c);
}

// Top and left in one colour, bottom and right in the other.
void frame3d(QPainter &p, int l, int t, int r, int b, const QColor &topLeft, const QColor &bottomRight)
{
    fill(p, l, t, r, t, topLeft);
    fill(p, l, t, l, b, topLeft);
    // Painted after the top and left lines, so the top right and bottom left corners take the
    // bottomRight colour.
    fill(p, l, b, r, b, bottomRight);
    fill(p, r, t, r, b, bottomRight);
}

// The etched edge: a shadow line above a highlight line.
void etchedTop(QPainter &p, int l, int t, int r)
{
    fill(p, l, t, r, t, GetSysColor(COLOR_BTNSHADOW));
    fill(p, l, t + 1, r, t + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
}

const QImage *sharedImage(int index)
{
    // The result points into the shared list and holds only until that list changes, so use it at
    // once. An index of -1, meaning no image, gives null like any other index out of range.
    const ImageList &images = CImageMenu::SharedImages();
    return index >= 0 && index < int(images.size()) ? &images[size_t(index)] : nullptr;
}

void drawImage(QPainter &p, int x, int y, int index)
{
    // An index outside the list draws nothing, so callers can pass a record's index unchecked.
    if (const QImage *image = sharedImage(index))
        p.drawImage(x, y, *image);
}

} // namespace

void PaintTick(QPainter &p, int x, int y, const QColor &c)
{
    // Top offset of each column of the tick; each column is three pixels tall. Column 0 covers y+2
    // to y+4, column 2 reaches lowest with y+4 to y+6, and column 6 ends at y to y+2, so the mark
    // fits 7 by 7 pixels.
    static const int starts[7] = { 2, 3, 4, 3, 2, 1, 0 };
    for (int i = 0; i < 7; ++i)
        fill(p, x + i, y + starts[i], x + i, y + starts[i] + 2, c);
}

void PaintDot(QPainter &p, int x, int y, const QColor &c)
{
    p.save();
    // Without smoothing the dot keeps hard edges at this small size. The save and restore around
    // it give the caller back its pen, brush and hint.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c);
    p.setBrush(c);
    p.drawEllipse(QRect(x, y, 6, 6));
    p.restore();
}

void PaintClassicCheckBox(QPainter &p, const QRect &box, bool selected, bool hasOwnBitmap)
{
    QColor face = GetSysColor(winlook::ThemedLook() ? COLOR_BTNFACE : COLOR_MENU);
    // The lighter face marks a checked item at rest; under the selection the plain menu face is
    // used.
    if (!selected)
        face = BlendTowardWhite(face, 0.6);
    fill(p, box.left(), box.top(), box.right(), box.bottom(), face);
    // This sunken frame lies one pixel outside the box, so the caller must leave that margin.
    // drawClassic does so by starting its box at L + 1.
    if (winlook::NewShell())
        frame3d(p, box.left() - 1, box.top() - 1, box.right() + 1, box.bottom() + 1, GetSysColor(COLOR_BTNSHADOW),
                GetSysColor(COLOR_BTNHIGHLIGHT));
    if (hasOwnBitmap)
        PaintDot(p, box.left() + 5, box.top() + 4, GetSysColor(COLOR_MENUTEXT));
    else
        PaintTick(p, box.left() + 4, box.top() + 4, GetSysColor(COLOR_MENUTEXT));
}

void PaintFlatCheckBox(QPainter &p, const QRect &box, bool hasOwnBitmap)
{
    fill(p, box.left(), box.top(), box.right(), box.bottom(), BlendTowardWhite(GetSysColor(COLOR_HIGHLIGHT), 0.85));
    // Unlike the classic box, the frame lies inside the rectangle and must follow the fill, which
    // would cover it.
    frame(p, box.left(), box.top(), box.right(), box.bottom(), GetSysColor(COLOR_HIGHLIGHT));
    if (hasOwnBitmap)
        PaintDot(p, box.left() + 5, box.top() + 4, GetSysColor(COLOR_MENUTEXT));
    else
        PaintTick(p, box.left() + 5, box.top() + 4, GetSysColor(COLOR_MENUTEXT));
}

void PaintDisabledEmbossed(QPainter &p, int x, int y, int w, int h, const QImage &bitmap, const QColor &background)
{
    const QRgb face = GetSysColor(COLOR_BTNFACE).rgb(), light = GetSysColor(COLOR_BTNHIGHLIGHT).rgb();
    // One flag per pixel, row by row: pixel (i, j) is at j * w + i. A flag is set where the image
    // has something to show, that is, where the colour is neither the button face nor the
    // highlight.
    std::vector<char> black(size_t(w * h), 0);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Alpha is forced to opaque so that the comparison looks at colour alone. Positions
            // beyond the bitmap count as face and stay empty, so w and h may exceed its size.
            const QRgb c = i < bitmap.width() && j < bitmap.height() ? bitmap.pixel(i, j) | 0xff000000u : face;
            black[size_t(j * w + i)] = c != face && c != light;
        }
    QImage scratch(w, h, QImage::Format_RGB32);
    scratch.fill(background);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (black[size_t(j * w + i)])
                scratch.setPixel(i, j, light);
    // This first copy lies one pixel down and right. The opaque copy drawn later at (x, y) hides
    // all of it but the column x + w and the row y + h, where highlights of the outermost pixels
    // fall. The painted area is therefore w + 1 by h + 1 pixels.
    p.drawImage(x + 1, y + 1, scratch);
    // The later copy covers the first one, so the shifted highlight has to be repeated inside it.
    // The bounds test drops highlights that would leave the scratch image; the first copy already
    // shows those.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (black[size_t(j * w + i)] && i + 1 < w && j + 1 < h)
                scratch.setPixel(i + 1, j + 1, light);
    const QRgb shadow = GetSysColor(COLOR_BTNSHADOW).rgb();
    // Shadow goes last so that it wins over a neighbour's highlight and replaces the unshifted
    // highlight pixels left from the first copy. A lone flagged pixel at (2, 2) ends as shadow
    // there with highlight at (3, 3).
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (black[size_t(j * w + i)])
                scratch.setPixel(i, j, shadow);
    p.drawImage(x, y, scratch);
}

void PaintDisabledMask(QPainter &p, int x, int y, int w, int h, const QImage &bitmap, const QColor &background)
{
    fill(p, x, y, x + w - 1, y + h - 1, background);
    const QColor light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    // The whole highlight pass, shifted by one pixel, comes before the shadow pass. Mixing them
    // pixel by pixel would let a highlight cover the shadow of the pixel to its lower right. Pure
    // white counts as empty here, while the embossed variant tests against the face and highlight
    // colours.
    for (int pass = 0; pass < 2; ++pass) {
        const int d = pass == 0 ? 1 : 0;
        for (int j = 0; j < h && j < bitmap.height(); ++j)
            for (int i = 0; i < w && i < bitmap.width(); ++i)
                if ((bitmap.pixel(i, j) | 0xff000000u) != 0xffffffffu)
                    fill(p, x + i + d, y + j + d, x + i + d, y + j + d, pass == 0 ? light : shadow);
    }
}

void CImageMenu::MeasureItem(MeasureItemRequest &request)
{
    const int w = imageWidth, h = imageHeight;
    // Room added around the image. drawFlat uses the same 7 or 4 for its image column, so change
    // both together.
    const int g = winlook::FlatStyle() && winlook::ThreeVariantImages() ? 7 : 4;
    const MenuItemRecord *rec = request.data;
    if (rec && (rec->flags & MF_SEPARATOR)) {
        request.itemWidth = 0;
        // A separator takes about half the height of an item. For an image height of 15 the second
        // term is 11 with the wide gap and 9 with the narrow one; the larger of it and half the
        // menu bar height wins.
        request.itemHeight = std::max(winlook::MenuBarHeight() / 2, (h + g) / 2);
        return;
    }
    // The menu font is selected for measuring only on a new shell.
    const QFontMetrics fm(winlook::NewShell() ? winlook::MenuFont() : QApplication::font());
    const int textWidth = rec ? fm.horizontalAdvance(QString::fromStdU16String(rec->text)) : 0;
    // In the flat look w + g + 8 is exactly where drawFlat starts the text: 16 + 7 + 8 = 31 pixels
    // from the left. In the classic look the text starts at w + 9 = 25, and 2 * w + 1 = 33 leaves
    // 8 pixels after it.
    request.itemWidth = winlook::FlatStyle() ? textWidth + w + g + 8 : textWidth + 2 * w + 1;
    request.itemHeight = std::max(winlook::MenuBarHeight(), h + g);
}

void CImageMenu::drawText(QPainter &p, const QRect &r, const std::u16string &text, const QColor &c) const
{
    const QString all = QString::fromStdU16String(text);
    // The label ends at the first TAB and the accelerator starts after the last one, so text
    // between two TABs is not shown. "Save", TAB, "Ctrl+S" gives "Save" at the left and "Ctrl+S"
    // at the right of the same rectangle.
    const qsizetype first = all.indexOf(QLatin1Char('\t'));
    const qsizetype last = all.lastIndexOf(QLatin1Char('\t'));
    p.save();
    p.setFont(winlook::MenuFont());
    p.setPen(c);
    // TextShowMnemonic turns an ampersand in the text into an underline below the next character.
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter | Qt::TextShowMnemonic;
    p.drawText(r, flags | Qt::AlignLeft, first < 0 ? all : all.left(first));
    if (last >= 0)
        p.drawText(r, flags | Qt::AlignRight, all.mid(last + 1));
    p.restore();
}

void CImageMenu::DrawItem(const DrawItemRequest &request)
{
    if (!request.painter)
        return;
    QPainter &p = *request.painter;
    // The classic look also serves palette devices, even when the flat style is on. This test must
    // stay first, because drawFlat relies on the flat style being active.
    if (request.paletteDevice || !winlook::FlatStyle()) {
        drawClassic(request, p, request.item);
        return;
    }
    if (request.printing) {
        drawFlat(request, p, request.item);
        return;
    }
    // Painted off screen and copied at the item's place when done.
    const QRect r = request.item;
    QImage buffer(r.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it is cleared before painting.
    buffer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the buffer is copied. The item is painted at
        // the origin of the buffer, which works because drawFlat derives its positions from the
        // rectangle it is given.
        QPainter bp(&buffer);
        bp.setFont(winlook::MenuFont());
        drawFlat(request, bp, QRect(QPoint(0, 0), r.size()));
    }
    p.drawImage(r.topLeft(), buffer);
}

void CImageMenu::drawClassic(const DrawItemRequest &request, QPainter &p, const QRect &rect)
{
    const int w = imageWidth, h = imageHeight;
    const int L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    const QColor bg = GetSysColor(winlook::ThemedLook() ? COLOR_BTNFACE : COLOR_MENU);
    const MenuItemRecord *rec = request.data;
    if (rec && (rec->flags & MF_SEPARATOR)) {
        fill(p, L, T, R, B, bg);
        etchedTop(p, L, T + (B - T) / 2, R);
        return;
    }
    const bool selected = request.state & DrawItemRequest::Selected;
    const bool grayed = request.state & DrawItemRequest::Grayed;
    const bool checked = request.state & DrawItemRequest::Checked;
    const int image = rec ? rec->sharedImage : -1;
    const bool imaged = image >= 0;
    // A grayed item can still be selected here: its text gets the highlight, but its image is
    // drawn disabled.
    const bool selectedImaged = imaged && selected && !grayed;
    const bool disabledImaged = imaged && grayed;
    QColor textColour = GetSysColor(COLOR_MENUTEXT);
    if (!selected) {
        fill(p, L, T, R, B, bg);
        frame(p, L, T, R, B, bg);
    } else {
        // The image frame ends at L + w + 4, so the highlight starts one pixel after it and leaves
        // the image or check box on the menu face. Without either, the highlight spans the whole
        // item.
        if (imaged || checked)
            fill(p, L + w + 5, T, R, B, GetSysColor(COLOR_HIGHLIGHT));
        else
            fill(p, L, T, R, B, GetSysColor(COLOR_HIGHLIGHT));
        textColour = GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    // e is the free space above the image frame and f the top of the image, two pixels further
    // down for the frame and its inner edge. With T = 0, B = 24 and h = 15, e is 2 and f is 4, so
    // the image covers rows 4 to 18. An item too short for the frame gets e = 0.
    const int e = std::max(0, (B - T - h - 4) / 2);
    const int f = e + 2;
    if (imaged) {
        const int il = L + 1, it = T + e + 1, ir = L + w + 3, ib = T + e + h + 3;
        frame(p, il, it, ir, ib, bg);
        const int ol = L, ot = T + e, orr = L + w + 4, ob = T + e + h + 4;
        const QColor shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
        if (disabledImaged) {
            // The disabled painters test single pixels, so they need the image as a bitmap and
            // cannot use drawImage.
            const QImage bitmap = RenderImageToBitmap(SharedImages(), image);
            frame(p, ol, ot, orr, ob, bg);
            if (alternativeDisabled)
                PaintDisabledMask(p, L + 2, T + f, w, h, bitmap, bg);
            else
                PaintDisabledEmbossed(p, L + 2, T + f, w, h, bitmap, bg);
        } else if (selectedImaged) {
            fill(p, il, it, ir, ib, bg);
            if (winlook::NewShell()) {
                // Swapping the two colours makes the frame look pressed in for a checked item and
                // raised for an unchecked one.
                if (checked)
                    frame3d(p, ol, ot, orr, ob, shadow, light);
                else
                    frame3d(p, ol, ot, orr, ob, light, shadow);
            }
            drawImage(p, L + 2, T + f, image);
        } else {
            if (checked) {
                fill(p, il, it, ir, ib, BlendTowardWhite(bg, 0.6));
                if (winlook::NewShell())
                    frame3d(p, ol, ot, orr, ob, shadow, light);
            } else {
                fill(p, il, it, ir, ib, bg);
                frame(p, ol, ot, orr, ob, bg);
            }
            drawImage(p, L + 2, T + f, image);
        }
    }
    // An item with an image shows its check through the sunken frame above; only an item without
    // one gets a separate box.
    if (checked && !imaged)
        PaintClassicCheckBox(p, QRect(QPoint(L + 1, T + f), QPoint(L + w + 1, T + e + h + 2)), selected,
                             request.hasOwnCheckBitmap);
    const std::u16string text = rec ? rec->text : std::u16string();
    QRect tr(QPoint(L + w + 9, T - 1), QPoint(R, B - 1));
    // An accelerator is right aligned, so the edge moves in by one image width to keep it off the
    // item's border.
    if (text.find(u'\t') != std::u16string::npos)
        tr.setRight(tr.right() - w);
    if (!grayed) {
        drawText(p, tr, text, textColour);
    } else if (selected) {
        // Gray text on the highlight is drawn once in the menu colour. Off the highlight it is
        // etched: the light copy goes first, one pixel down and right, so that the gray copy lies
        // on top.
        drawText(p, tr, text, bg);
    } else {
        drawText(p, tr.translated(1, 1), text, GetSysColor(COLOR_BTNHIGHLIGHT));
        drawText(p, tr, text, GetSysColor(COLOR_GRAYTEXT));
    }
}

void CImageMenu::drawFlat(const DrawItemRequest &request, QPainter &p, const QRect &rect)
{
    const int w = imageWidth, h = imageHeight;
    const int L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
    const bool themed = winlook::ThemedLook();
    QColor a = GetSysColor(COLOR_BTNFACE);
    if (!themed)
        a = BlendTowardWhite(a, 0.25);
    const QColor m = GetSysColor(COLOR_WINDOW);
    const QColor highlight = GetSysColor(COLOR_HIGHLIGHT);
    const int g = winlook::ThreeVariantImages() ? 7 : 4;
    // Offset of the last pixel of the image column, not its width: with w = 16 and g = 7 the
    // column runs from L to L + 23.
    const int c = g + w;
    const MenuItemRecord *rec = request.data;
    if (rec && (rec->flags & MF_SEPARATOR)) {
        fill(p, L, T, R, B, m);
        etchedTop(p, L + c + g, T + (B - T) / 2, R);
        // The column is painted after the etched line and covers only its own part; the line
        // starts further right, at L + c + g.
        fill(p, L, T, L + c, B, a);
        frame(p, L, T, L + c, B, a);
        return;
    }
    const bool grayed = request.state & DrawItemRequest::Grayed;
    // A grayed item is never drawn highlighted.
    const bool selected = (request.state & DrawItemRequest::Selected) && !grayed;
    const bool checked = request.state & DrawItemRequest::Checked;
    const QColor s = BlendTowardWhite(highlight, themed ? 0.7 : 0.85);
    const int image = rec ? rec->sharedImage : -1;
    const bool imaged = image >= 0;
    // With variants, three neighbouring indexes belong to one image. At rest image + 1 is shown;
    // when selected, image is drawn up and left over image + 2, which is set down and right, so
    // the image seems to lift.
    const bool variants = imaged && HasThreeVariants(image);
    if (!selected) {
        fill(p, L, T, R, B, m);
        fill(p, L, T, L + c, B, a);
        frame(p, L, T, R, B, m);
        frame(p, L, T, L + c, B, a);
    } else {
        fill(p, L, T, R, B, s);
        frame(p, L, T, R, B, highlight);
    }
    // Adding 1 makes up for c and B - T being offsets of the last pixel. With c = 23 and w = 16, x
    // is L + 4, leaving four pixels on both sides. Items smaller than the image start at their own
    // edge.
    const int x = L + std::max(0, (c - w + 1) / 2);
    const int y = T + std::max(0, (B - T - h + 1) / 2);
    if (imaged) {
        const int bl = L + 1, bt = T + 1, br = L + c - 1, bb = B - 1;
        if (grayed) {
            const QImage bitmap = RenderImageToBitmap(SharedImages(), image);
            if (alternativeDisabled)
                PaintDisabledMask(p, x, y, w, h, bitmap, a);
            else
                PaintDisabledEmbossed(p, x, y, w, h, bitmap, a);
        } else if (selected) {
            fill(p, bl, bt, br, bb, s);
            if (checked) {
                frame(p, bl, bt, br, bb, highlight);
                drawImage(p, x - 1, y - 1, image);
            } else if (variants) {
                drawImage(p, x + 1, y + 1, image + 2);
                drawImage(p, x - 1, y - 1, image);
            } else {
                drawImage(p, x, y, image);
            }
        } else if (checked) {
            fill(p, bl, bt, br, bb, BlendTowardWhite(highlight, 0.85));
            frame(p, bl, bt, br, bb, highlight);
            drawImage(p, x - 1, y - 1, image);
        } else {
            fill(p, bl, bt, br, bb, a);
            frame(p, bl, bt, br, bb, a);
            drawImage(p, x, y, variants ? image + 1 : image);
        }
    }
    if (checked && !imaged) {
        // The check box is 16 by 16 whatever the image size. The 15 is its last pixel offset, so
        // with c = 23 it covers L + 4 to L + 19.
        const int bx = L + std::max(0, (c - 15) / 2), by = T + std::max(0, (B - T - 15) / 2);
        PaintFlatCheckBox(p, QRect(bx, by, 16, 16), request.hasOwnCheckBitmap);
    }
    const std::u16string text = rec ? rec->text : std::u16string();
    QRect tr(QPoint(L + c + 8, T - 1), QPoint(R, B - 1));
    if (text.find(u'\t') != std::u16string::npos)
        tr.setRight(tr.right() - w);
    QColor colour = GetSysColor(COLOR_MENUTEXT);
    if (grayed)
        colour = themed ? GetSysColor(COLOR_GRAYTEXT) : BlendTowardWhite(GetSysColor(COLOR_GRAYTEXT), 0.4);
    drawText(p, tr, text, colour);
}
