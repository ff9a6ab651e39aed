/*
 * Rounds positions to grid lines, draws the grid dots, and turns the grid into a key/value map and
 * back. Reading starts from the defaults and writing can leave out values equal to them, so a
 * short map still restores what was omitted. Spacings are limited when read from a map, but the
 * fields are public and can be set directly, so snapping and painting guard their divisors again
 * through usableDelta().
 */
#include "designergrid.h"

#include <QtCore/QVariant>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const char *const gridVisibleKey = "gridVisible";
const char *const gridSnapXKey = "gridSnapX";
const char *const gridSnapYKey = "gridSnapY";
const char *const gridDeltaXKey = "gridDeltaX";
const char *const gridDeltaYKey = "gridDeltaY";

int usableDelta(int delta)
{
    return delta < 1 ? 1 : delta;
}

bool readBool(const QVariantMap &vm, const char *key, bool current)
{
    const auto it = vm.constFind(QLatin1String(key));
    if (it == vm.constEnd())
        return current;
    return it->toBool();
}

// Spacings from settings or form data are brought into 1 .. MaxDelta, so
// that no stored value can stall painting or divide by zero.
int readDelta(const QVariantMap &vm, const char *key, int current)
{
    const auto it = vm.constFind(QLatin1String(key));
    if (it == vm.constEnd())
        return current;
    return std::clamp(it->toInt(), 1, qdesigner_internal::Grid::MaxDelta);
}

} // namespace

namespace qdesigner_internal {

Grid::Grid() = default;

// The result tells only whether gridDeltaY was present. The other keys are applied either way, and
// absent ones give the defaults, not this grid's earlier values.
bool Grid::fromVariantMap(const QVariantMap &vm)
{
    *this = Grid();
    visible = readBool(vm, gridVisibleKey, visible);
    snapX = readBool(vm, gridSnapXKey, snapX);
    snapY = readBool(vm, gridSnapYKey, snapY);
    deltaX = readDelta(vm, gridDeltaXKey, deltaX);
    deltaY = readDelta(vm, gridDeltaYKey, deltaY);
    return vm.contains(QLatin1String(gridDeltaYKey));
}

void Grid::addToVariantMap(QVariantMap &vm, bool forceKeys) const
{
    if (forceKeys || !visible)
        vm.insert(QLatin1String(gridVisibleKey), QVariant(visible));
    if (forceKeys || !snapX)
        vm.insert(QLatin1String(gridSnapXKey), QVariant(snapX));
    if (forceKeys || !snapY)
        vm.insert(QLatin1String(gridSnapYKey), QVariant(snapY));
    if (forceKeys || deltaX != DefaultDelta)
        vm.insert(QLatin1String(gridDeltaXKey), QVariant(deltaX));
    if (forceKeys || deltaY != DefaultDelta)
        vm.insert(QLatin1String(gridDeltaYKey), QVariant(deltaY));
}

QVariantMap Grid::toVariantMap(bool forceKeys) const
{
    QVariantMap vm;
    addToVariantMap(vm, forceKeys);
    return vm;
}

// The remainder takes the sign of value, so negative positions round symmetrically. With spacing
// 5, 8 leaves 3, and 2 * 3 > 5 gives (1 + 1) * 5 = 10; -8 gives (-1 - 1) * 5 = -10; 7 leaves 2 and
// goes to 5.
int Grid::snapValue(int value, int spacing) const
{
    spacing = usableDelta(spacing);
    const int rest = value % spacing;
    int offset = 2 * std::abs(rest) > spacing ? 1 : 0;
    if (rest < 0)
        offset = -offset;
    return (value / spacing + offset) * spacing;
}

QPoint Grid::snapPoint(const QPoint &p) const
{
    const int x = snapX ? snapValue(p.x(), deltaX) : p.x();
    const int y = snapY ? snapValue(p.y(), deltaY) : p.y();
    return QPoint(x, y);
}

// Lands one pixel past a grid line when snapping: with spacing 5, 13 becomes 2 * 5 + 1 = 11.
int Grid::widgetHandleAdjustX(int x) const
{
    const int d = usableDelta(deltaX);
    return snapX ? (x / d) * d + 1 : x;
}

int Grid::widgetHandleAdjustY(int y) const
{
    const int d = usableDelta(deltaY);
    return snapY ? (y / d) * d + 1 : y;
}

void Grid::paint(QWidget *widget, QPaintEvent *e) const
{
    QPainter p(widget);
    paint(p, widget, e);
}

void Grid::paint(QPainter &p, const QWidget *widget, QPaintEvent *e) const
{
    // Set before the visibility test, so the caller's painter keeps this pen even when no dots are
    // drawn.
    p.setPen(widget->palette().dark().color());
    if (!visible)
        return;

    const int dx = usableDelta(deltaX);
    const int dy = usableDelta(deltaY);
    const QRect r = e->rect();
    // Starting on a multiple of the spacing (left edge 13, spacing 5: 10) keeps dots of partial
    // repaints in line with those already drawn.
    const int xstart = (r.left() / dx) * dx;
    const int ystart = (r.top() / dy) * dy;
    const int xend = r.right();
    const int yend = r.bottom();

    // One buffer for every call: painting allocates only when a column
    // needs more points than any column before.
    static std::vector<QPointF> points;
    points.clear();
    if (yend < ystart)
        return;
    for (int x = xstart; x <= xend; x += dx) {
        // From 10 to 32 in steps of 5 this is 22 / 5 + 1 = 5 points.
        points.reserve(size_t((yend - ystart) / dy + 1));
        for (int y = ystart; y <= yend; y += dy)
            points.emplace_back(x, y);
        p.drawPoints(points.data(), int(points.size()));
        points.clear();
    }
}

// Compares spacings as stored: 0 and 1 differ here although both paint alike.
bool Grid::equals(const Grid &rhs) const
{
    return visible == rhs.visible && snapX == rhs.snapX && snapY == rhs.snapY
        && deltaX == rhs.deltaX && deltaY == rhs.deltaY;
}

} // namespace qdesigner_internal
