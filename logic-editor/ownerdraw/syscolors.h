// The platform's system colours, read from the application palette at the
// moment they are asked for.
#ifndef SYSCOLORS_H
#define SYSCOLORS_H

#include <QColor>

enum SysColor {
    COLOR_MENU,
    COLOR_WINDOW,
    COLOR_MENUTEXT,
    COLOR_HIGHLIGHT,
    COLOR_HIGHLIGHTTEXT,
    COLOR_BTNFACE,
    COLOR_BTNSHADOW,
    COLOR_BTNTEXT,
    COLOR_GRAYTEXT,
    COLOR_BTNHIGHLIGHT,
    COLOR_3DLIGHT,
    COLOR_3DDKSHADOW,
};

QColor GetSysColor(SysColor which);

// Each channel c becomes c + factor * (255 - c), truncated; a factor outside
// (0, 1] leaves the colour unchanged.
QColor BlendTowardWhite(const QColor &colour, double factor);

#endif
