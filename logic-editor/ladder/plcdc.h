// Drawing surface of the ladder elements: pens, the default GUI font, lines
// that leave out their end point, rectangles, arcs and the three text
// placements, over a QPainter.
#ifndef PLCDC_H
#define PLCDC_H

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

struct PlcPen {
    int width = 1;
    QColor color = Qt::black;
};

class PlcDC
{
public:
    enum TextPlacement {
        CenterTop,          // centred horizontally at the top of the rectangle
        WordBreak,          // word-wrapped as in an edit control, clipped
        CenterSingleLine,   // centred in both directions on one line
    };

    explicit PlcDC(QPainter *painter, bool printing = false);

    QPainter *painter() const { return m_painter; }
    bool IsPrinting() const { return m_printing; }

    // Selects a pen (solid) and answers the one it replaces.
    PlcPen SelectPen(const PlcPen &pen);
    // Selects the default GUI font and answers the one it replaces.
    QFont SelectDefaultFont();
    void SelectFont(const QFont &font);
    static QFont DefaultGuiFont();

    void SetTextColor(const QColor &c) { m_textColor = c; }
    QColor TextColor() const { return m_textColor; }
    void SetBkColor(const QColor &c) { m_bkColor = c; }
    QColor BkColor() const { return m_bkColor; }
    void SetBkOpaque(bool opaque) { m_bkOpaque = opaque; }
    bool BkOpaque() const { return m_bkOpaque; }

    void MoveTo(int x, int y);
    // Draws from the current position to (x, y), the end point left out, and
    // makes (x, y) the current position.
    void LineTo(int x, int y);
    // Outline from (l, t) to (r, b), both corners included, inside filled
    // white.
    void Rectangle(int l, int t, int r, int b);
    // Arc of the ellipse in the box, counter-clockwise from the direction of
    // the start point to the direction of the end point.
    void Arc(int l, int t, int r, int b, int xs, int ys, int xe, int ye);
    void DrawText(const QString &text, int l, int t, int r, int b, TextPlacement placement);
    // Draws the text whole: as DrawText in the rectangle (l, t, r, b) when
    // it fits there at the selected font, else laid out in `room` (wrapped
    // by WordBreak, on one line otherwise) at the largest scale at which it
    // fits.
    void DrawTextWhole(const QString &text, int l, int t, int r, int b, const QRect &room, TextPlacement placement);
    void TextOut(int x, int y, const QString &text);
    // Fills the rectangle, both corners included.
    void FillRect(int l, int t, int r, int b, const QColor &c);
    // Outlines the rectangle with a one-pixel line, both corners included.
    void FrameRect(int l, int t, int r, int b, const QColor &c);

private:
    void applyPen();

    QPainter *m_painter;
    bool m_printing;
    PlcPen m_pen;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_bkColor = Qt::white;
    bool m_bkOpaque = false;
    int m_x = 0;
    int m_y = 0;
};

#endif
