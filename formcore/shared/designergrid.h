#ifndef DESIGNERGRID_H
#define DESIGNERGRID_H

#include "panelforge4_global.h"

#include <QtCore/QPoint>
#include <QtCore/QVariantMap>

class QPainter;
class QPaintEvent;
class QWidget;

namespace qdesigner_internal {

// The editing grid of a screen: whether dots are drawn, whether positions
// snap in x and y, and the two spacings in pixels. Spacings below 1 are
// treated as 1 by snapping and painting.
class PANELFORGE4_EXPORT Grid
{
public:
    Grid();

    bool fromVariantMap(const QVariantMap &vm);
    void addToVariantMap(QVariantMap &vm, bool forceKeys = false) const;
    QVariantMap toVariantMap(bool forceKeys = false) const;

    // Nearest multiple of spacing; an exact half goes toward zero.
    int snapValue(int value, int spacing) const;
    QPoint snapPoint(const QPoint &p) const;

    int widgetHandleAdjustX(int x) const;
    int widgetHandleAdjustY(int y) const;

    void paint(QWidget *widget, QPaintEvent *e) const;
    void paint(QPainter &p, const QWidget *widget, QPaintEvent *e) const;

    bool equals(const Grid &rhs) const;

    bool visible = true;
    bool snapX = true;
    bool snapY = true;
    int deltaX = DefaultDelta;
    int deltaY = DefaultDelta;

    static constexpr int DefaultDelta = 5;
    // The largest spacing a stored grid may give; larger ones are reduced.
    static constexpr int MaxDelta = 100;
};

inline bool operator==(const Grid &g1, const Grid &g2) { return g1.equals(g2); }
inline bool operator!=(const Grid &g1, const Grid &g2) { return !g1.equals(g2); }

} // namespace qdesigner_internal

#endif
