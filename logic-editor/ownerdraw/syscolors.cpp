/*
 * Looks each system colour up in the application palette on every call, so a changed palette shows
 * at once, and lightens a given colour by a fraction.
 */
#include "syscolors.h"

#include <QApplication>
#include <QPalette>

QColor GetSysColor(SysColor which)
{
    const QPalette p = QApplication::palette();
    switch (which) {
    case COLOR_MENU: return p.color(QPalette::Window);
    case COLOR_WINDOW: return p.color(QPalette::Base);
    case COLOR_MENUTEXT: return p.color(QPalette::WindowText);
    case COLOR_HIGHLIGHT: return p.color(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT: return p.color(QPalette::HighlightedText);
    case COLOR_BTNFACE: return p.color(QPalette::Button);
    case COLOR_BTNSHADOW: return p.color(QPalette::Dark);
    case COLOR_BTNTEXT: return p.color(QPalette::ButtonText);
    // Names the Disabled group itself; the other entries read the palette's current group.
    case COLOR_GRAYTEXT: return p.color(QPalette::Disabled, QPalette::Text);
    case COLOR_BTNHIGHLIGHT: return p.color(QPalette::Light);
    case COLOR_3DLIGHT: return p.color(QPalette::Midlight);
    case COLOR_3DDKSHADOW: return p.color(QPalette::Shadow);
    }
    return Qt::black;
}

QColor BlendTowardWhite(const QColor &colour, double factor)
{
    // Written as a negated range test so that a NaN factor also hands the colour back as it is.
    if (!(factor > 0 && factor <= 1))
        return colour;
    // With c 100 and factor 0.5 the sum is 177.5, cut to 177; 255 stays 255.
    auto blend = [factor](int c) { return int(c + factor * (255 - c)); };
    return QColor(blend(colour.red()), blend(colour.green()), blend(colour.blue()));
}
