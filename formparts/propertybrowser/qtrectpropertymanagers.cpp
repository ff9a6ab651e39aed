// Composite managers of rectangles with a constraint. A null constraint
// (width and height 0) imposes no limit; any other keeps the value inside it
// and gives the X, Y, Width and Height sub-properties matching ranges.

#include "qtpropertymanager.h"
#include "qtpropertymanager_p.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <type_traits>

using namespace QtManagerRules;

namespace {
// Keeps a rectangle and its constraint for each property, in one integer and one floating-point
// manager that follow the same plan. A change from outside enters through setValue or
// setConstraint, is fitted to the constraint, stored, pushed to the four sub-properties by
// showValue, and then announced. An edit of a sub-property comes back through slotIntChanged or
// slotDoubleChanged, which rebuilds the whole rectangle and hands it to setValue. Pushes trigger
// those slots too, so a new record must be stored before it is pushed. setValue crops a rectangle
// that sticks out, while setConstraint shrinks and moves it.
enum { X = 0, Y = 1, W = 2, H = 3 };

// Integer rectangle arithmetic is done in 64 bits: left + width and the
// moves below must not overflow, and only rectangles whose every edge and
// extent fits an int are ever stored.
struct Rect64
{
    qint64 x = 0;
    qint64 y = 0;
    qint64 w = 0;
    qint64 h = 0;

    // Edges are inclusive, as in QRect: x 10 with w 30 ends at 39. An empty extent therefore has
    // its right edge one below x.
    qint64 right() const { return x + w - 1; }
    qint64 bottom() const { return y + h - 1; }
    bool isNull() const { return w == 0 && h == 0; }

    static Rect64 from(const QRect &r)
    {
        Rect64 out;
        out.x = r.left();
        out.y = r.top();
        // Widened before subtracting, because a QRect from INT_MIN to INT_MAX is 2^32 wide, which
        // QRect::width() cannot return as an int.
        out.w = qint64(r.right()) - r.left() + 1;
        out.h = qint64(r.bottom()) - r.top() + 1;
        return out;
    }

    static bool fitsInt(qint64 v) { return v >= INT_MIN && v <= INT_MAX; }

    // Must hold before toRect, whose casts would otherwise lose bits. An empty rectangle at 0
    // passes with its right edge at -1, but one at INT_MIN fails because its edge would be INT_MIN
    // - 1.
    bool representable() const
    {
        return w >= 0 && h >= 0 && w <= INT_MAX && h <= INT_MAX && fitsInt(x) && fitsInt(y)
            && fitsInt(right()) && fitsInt(bottom());
    }

    QRect toRect() const
    {
        // Built from two corners, so QRect has no left + width to work out in int.
        return QRect(QPoint(int(x), int(y)), QPoint(int(right()), int(bottom())));
    }

    // Containment as the toolkit tests it: a null rectangle contains nothing
    // and is contained by nothing.
    bool contains(const Rect64 &r) const
    {
        // Null means that both extents are 0; a rectangle 0 wide and 5 high still goes through the
        // edge test. Callers have to expect false for a null value even when its position lies
        // inside.
        if (isNull() || r.isNull())
            return false;
        return r.x >= x && r.right() <= right() && r.y >= y && r.bottom() <= bottom();
    }

    // Shrinks the extents so that the right and bottom edges fit an int.
    void clampExtents()
    {
        // With x at INT_MAX - 9 and w 20, the right edge would be INT_MAX + 10, so w becomes 10.
        // The position stays and the extent gives way.
        if (right() > INT_MAX)
            w = qint64(INT_MAX) - x + 1;
        if (bottom() > INT_MAX)
            h = qint64(INT_MAX) - y + 1;
    }
};

// Brings a rectangle inside a constraint: shrinks it where it is larger, then
// moves it in, horizontally and then vertically.
template <class R>
void fitInto(R &r, const R &c)
{
    // Shrinking has to come first: once r is no wider than c, aligning the right edges below
    // cannot push the left edge out on the other side.
    if (c.w < r.w)
        r.w = c.w;
    if (c.h < r.h)
        r.h = c.h;
    // The integral case adds 1 because its right edge is inclusive. For a constraint at 0 of width
    // 100 and r at 80 of width 40, integers give 99 - 40 + 1 = 60 and floating point gives 100 -
    // 40 = 60. The width is kept in both.
    if (r.x < c.x)
        r.x = c.x;
    else if (r.right() > c.right())
        r.x = c.right() - r.w + (std::is_integral<decltype(r.x)>::value ? 1 : 0);
    if (r.y < c.y)
        r.y = c.y;
    else if (r.bottom() > c.bottom())
        r.y = c.bottom() - r.h + (std::is_integral<decltype(r.y)>::value ? 1 : 0);
}

// The defaults are also what value() and constraint() return for a property that is not in the
// map: a zero rectangle and no limit.
struct RectData
{
    QRect val = QRect(0, 0, 0, 0);
    QRect constraint = QRect(0, 0, 0, 0);
};

// As RectData, plus the precision used by valueText and by the sub-properties, 2 places for a new
// property.
struct RectFData
{
    QRectF val = QRectF(0, 0, 0, 0);
    QRectF constraint = QRectF(0, 0, 0, 0);
    int decimals = 2;
};

// The floating-point rectangle in the terms of fitInto.
struct RectD
{
    // fitInto reaches these members by name, so they must match those of Rect64. The edges differ:
    // here right is x + w, without the - 1.
    double x, y, w, h;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    static RectD from(const QRectF &r) { return {r.x(), r.y(), r.width(), r.height()}; }
    QRectF toRect() const { return QRectF(x, y, w, h); }
};

// Both extents must be exactly 0. A constraint 0 wide and 5 high does limit the value.
bool isNullConstraint(const QRectF &c) { return c.width() == 0.0 && c.height() == 0.0; }

// Comparisons with NaN are false, so a NaN would slip through the clipping tests and would never
// count as equal to the stored value. Setters turn it away up front.
bool hasNaN(const QRectF &r)
{
    return std::isnan(r.x()) || std::isnan(r.y()) || std::isnan(r.width()) || std::isnan(r.height());
}

// Range bounds of the floating-point sub-properties pass through single
// precision.
double singlePrecision(double v)
{
    // Clamped before the cast, since converting a double outside the range of float is undefined.
    // Infinities end up at plus or minus FLT_MAX.
    return double(float(qBound(-double(FLT_MAX), v, double(FLT_MAX))));
}

} // namespace

// ------------------------------------------------------ QtRectPropertyManager

class QtRectPropertyManagerPrivate
{
public:
    void setupSubs(QtProperty *property, const Rect64 &c);
    void showValue(QtProperty *property)
    {
        // Works on a copy, because each push below can signal back into slotIntChanged and from
        // there into setValue and this method again. The nesting ends once the sub-properties hold
        // the stored numbers.
        const QRect r = m_values.value(property).val;
        m_intPropertyManager->setValue(m_subs.sub(X, property), r.x());
        m_intPropertyManager->setValue(m_subs.sub(Y, property), r.y());
        m_intPropertyManager->setValue(m_subs.sub(W, property), r.width());
        m_intPropertyManager->setValue(m_subs.sub(H, property), r.height());
    }

    QMap<const QtProperty *, RectData> m_values;
    QtIntPropertyManager *m_intPropertyManager = nullptr;
    SubPropertyLinks<4> m_subs;
};

void QtRectPropertyManagerPrivate::setupSubs(QtProperty *property, const Rect64 &c)
{
    QtIntPropertyManager *ints = m_intPropertyManager;
    // The sum c.x + c.w is one past the inclusive right edge and can reach INT_MAX + 1, so it is
    // cut to int range.
    const auto clampInt = [](qint64 v) { return int(qBound(qint64(INT_MIN), v, qint64(INT_MAX))); };
    if (c.isNull()) {
        ints->setRange(m_subs.sub(X, property), INT_MIN, INT_MAX);
        ints->setRange(m_subs.sub(Y, property), INT_MIN, INT_MAX);
        ints->setRange(m_subs.sub(W, property), 0, INT_MAX);
        ints->setRange(m_subs.sub(H, property), 0, INT_MAX);
    } else {
        // The upper end is one past the last column: with a constraint at 0 of width 100, X may be
        // 100. setValue then crops the width to 99 - 100 + 1 = 0, an empty rectangle at the edge.
        ints->setRange(m_subs.sub(X, property), clampInt(c.x), clampInt(c.x + c.w));
        ints->setRange(m_subs.sub(Y, property), clampInt(c.y), clampInt(c.y + c.h));
        ints->setRange(m_subs.sub(W, property), 0, clampInt(c.w));
        ints->setRange(m_subs.sub(H, property), 0, clampInt(c.h));
    }
    // Comes after the ranges, so that the values are not bounded by the previous ones.
    showValue(property);
}

QtRectPropertyManager::QtRectPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtRectPropertyManagerPrivate)
{
    // The sub-properties live in a manager of their own, owned by this object, so its signals
    // concern them and not the rectangle properties.
    d_ptr->m_intPropertyManager = new QtIntPropertyManager(this);
    connect(d_ptr->m_intPropertyManager, &QtIntPropertyManager::valueChanged, this, &QtRectPropertyManager::slotIntChanged);
    connect(d_ptr->m_intPropertyManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtRectPropertyManager::slotPropertyDestroyed);
}

QtRectPropertyManager::~QtRectPropertyManager()
{
    // Has to happen in this destructor: clear() ends in the virtual uninitializeProperty, which a
    // base class destructor could no longer reach, and which needs the private data.
    clear();
}

QtIntPropertyManager *QtRectPropertyManager::subIntPropertyManager() const { return d_ptr->m_intPropertyManager; }
QRect QtRectPropertyManager::value(const QtProperty *property) const { return d_ptr->m_values.value(property).val; }
QRect QtRectPropertyManager::constraint(const QtProperty *property) const { return d_ptr->m_values.value(property).constraint; }

QString QtRectPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    if (it == d_ptr->m_values.cend())
        return QString();
    const QRect &v = it->val;
    return tr("[(%1, %2), %3 x %4]")
        .arg(QString::number(v.x()), QString::number(v.y()), QString::number(v.width()), QString::number(v.height()));
}

void QtRectPropertyManager::setValue(QtProperty *property, const QRect &val)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end())
        return;
    // Normalizing swaps the corners of a rectangle with negative extents, so the tests below can
    // rely on left and top coming first.
    Rect64 n = Rect64::from(val.normalized());
    if (!n.representable())
        return;
    const Rect64 c = Rect64::from(it->constraint);
    // Crops to the overlap and does not move. With constraint (0, 0, 100 x 50), the value (80, 10,
    // 40 x 20) becomes (80, 10, 20 x 20). A null value also comes this way, and keeps its position
    // if that lies inside.
    if (!c.isNull() && !c.contains(n)) {
        const qint64 left = qMax(n.x, c.x);
        const qint64 right = qMin(n.right(), c.right());
        const qint64 top = qMax(n.y, c.y);
        const qint64 bottom = qMin(n.bottom(), c.bottom());
        n = {left, top, right - left + 1, bottom - top + 1};
        // An overlap of 0 is accepted, as for a rectangle starting right after the edge; a real
        // gap gives a negative extent and the call changes nothing.
        if (n.w < 0 || n.h < 0)
            return;
    }
    const QRect newRect = n.toRect();
    // Also ends the round trip of a push: the slot rebuilds the rectangle already stored and stops
    // here without a second announcement.
    if (newRect == it->val)
        return;
    // Stored before the push, because slotIntChanged combines one pushed number with the other
    // three from the record. With the old record it would build a mix of both rectangles.
    it->val = newRect;
    d_ptr->showValue(property);
    emit propertyChanged(property);
    emit valueChanged(property, newRect);
}

void QtRectPropertyManager::setConstraint(QtProperty *property, const QRect &constraint)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end())
        return;
    const Rect64 c = Rect64::from(constraint.normalized());
    if (!c.representable())
        return;
    const QRect newConstraint = c.toRect();
    if (newConstraint == it->constraint)
        return;
    const QRect oldVal = it->val;
    Rect64 r = Rect64::from(oldVal);
    // A null value is not contained, so it is moved too: (0, 0, 0 x 0) under constraint (10, 10,
    // 100 x 100) becomes (10, 10, 0 x 0).
    if (!c.isNull() && !c.contains(r))
        fitInto(r, c);
    const QRect newVal = r.toRect();
    // Value and constraint are both in the record before any signal goes out, since listeners and
    // slotIntChanged read them from there.
    it->val = newVal;
    it->constraint = newConstraint;

    emit constraintChanged(property, newConstraint);
    d_ptr->setupSubs(property, c);
    if (newVal != oldVal) {
        emit propertyChanged(property);
        emit valueChanged(property, newVal);
    }
}

void QtRectPropertyManager::slotIntChanged(QtProperty *sub, int value)
{
    QtProperty *property = nullptr;
    const int kind = d_ptr->m_subs.kindOf(sub, &property);
    // Also covers a sub-property under construction: create() runs its setup before linking it, so
    // those first signals have no owner yet and are ignored.
    if (kind < 0)
        return;
    const RectData data = d_ptr->m_values.value(property);
    Rect64 r = Rect64::from(data.val);
    const Rect64 c = Rect64::from(data.constraint);
    switch (kind) {
    case X:
        // Only the position changes here; if the right edge now sticks out, setValue crops it.
        // Under a constraint of width 100 at 0, moving a 40 wide value to 80 leaves it 20 wide.
        r.x = value;
        break;
    case Y:
        r.y = value;
        break;
    case W:
        r.w = value;
        // A new width is kept by moving the rectangle left. With a constraint at 0 of width 100
        // and the value at 60, entering 70 gives x = 99 - 70 + 1 = 30. The sub-property's maximum
        // keeps x from passing the left edge.
        if (!c.isNull() && r.right() > c.right())
            r.x = c.right() - r.w + 1;
        break;
    default:
        r.h = value;
        if (!c.isNull() && r.bottom() > c.bottom())
            r.y = c.bottom() - r.h + 1;
        break;
    }
    r.clampExtents();
    // An empty extent at INT_MIN fails this test, and the edit is dropped.
    if (r.representable())
        setValue(property, r.toRect());
    // An edit that was cut back may have left the stored value as it was:
    // the sub-properties show that value again.
    d_ptr->showValue(property);
}

// Runs for deletions by deleteSubs as well, where the owner link is already gone and nothing is
// left to do.
void QtRectPropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtRectPropertyManager::initializeProperty(QtProperty *property)
{
    d_ptr->m_values[property] = RectData();
    QtIntPropertyManager *ints = d_ptr->m_intPropertyManager;
    const auto position = [ints](QtProperty *sub) { ints->setValue(sub, 0); };
    const auto extent = [ints](QtProperty *sub) {
        ints->setValue(sub, 0);
        // Extents start at 0 and cannot be made negative through the sub-property, even without a
        // constraint.
        ints->setMinimum(sub, 0);
    };
    d_ptr->m_subs.create(X, property, ints, tr("X"), position);
    d_ptr->m_subs.create(Y, property, ints, tr("Y"), position);
    d_ptr->m_subs.create(W, property, ints, tr("Width"), extent);
    d_ptr->m_subs.create(H, property, ints, tr("Height"), extent);
}

void QtRectPropertyManager::uninitializeProperty(QtProperty *property)
{
    // deleteSubs unlinks each sub-property before deleting it, so the destroyed signal does not
    // write to a link that is going away.
    d_ptr->m_subs.deleteSubs(property);
    d_ptr->m_values.remove(property);
}

// ----------------------------------------------------- QtRectFPropertyManager

class QtRectFPropertyManagerPrivate
{
public:
    void setupSubs(QtProperty *property, const QRectF &c);
    void showValue(QtProperty *property)
    {
        const QRectF r = m_values.value(property).val;
        m_doublePropertyManager->setValue(m_subs.sub(X, property), r.x());
        m_doublePropertyManager->setValue(m_subs.sub(Y, property), r.y());
        m_doublePropertyManager->setValue(m_subs.sub(W, property), r.width());
        m_doublePropertyManager->setValue(m_subs.sub(H, property), r.height());
    }

    QMap<const QtProperty *, RectFData> m_values;
    QtDoublePropertyManager *m_doublePropertyManager = nullptr;
    SubPropertyLinks<4> m_subs;
};

void QtRectFPropertyManagerPrivate::setupSubs(QtProperty *property, const QRectF &c)
{
    QtDoublePropertyManager *doubles = m_doublePropertyManager;
    if (isNullConstraint(c)) {
        const double big = double(FLT_MAX);
        doubles->setRange(m_subs.sub(X, property), -big, big);
        doubles->setRange(m_subs.sub(Y, property), -big, big);
        doubles->setRange(m_subs.sub(W, property), 0, big);
        doubles->setRange(m_subs.sub(H, property), 0, big);
    } else {
        // The far edge itself is allowed for X; a value moved there is cropped by setValue to
        // width 0.
        doubles->setRange(m_subs.sub(X, property), singlePrecision(c.left()), singlePrecision(c.left() + c.width()));
        doubles->setRange(m_subs.sub(Y, property), singlePrecision(c.top()), singlePrecision(c.top() + c.height()));
        doubles->setRange(m_subs.sub(W, property), 0, singlePrecision(c.width()));
        doubles->setRange(m_subs.sub(H, property), 0, singlePrecision(c.height()));
    }
    showValue(property);
}

QtRectFPropertyManager::QtRectFPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtRectFPropertyManagerPrivate)
{
    d_ptr->m_doublePropertyManager = new QtDoublePropertyManager(this);
    connect(d_ptr->m_doublePropertyManager, &QtDoublePropertyManager::valueChanged, this,
            &QtRectFPropertyManager::slotDoubleChanged);
    connect(d_ptr->m_doublePropertyManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtRectFPropertyManager::slotPropertyDestroyed);
}

QtRectFPropertyManager::~QtRectFPropertyManager()
{
    clear();
}

QtDoublePropertyManager *QtRectFPropertyManager::subDoublePropertyManager() const { return d_ptr->m_doublePropertyManager; }
QRectF QtRectFPropertyManager::value(const QtProperty *property) const { return d_ptr->m_values.value(property).val; }
QRectF QtRectFPropertyManager::constraint(const QtProperty *property) const { return d_ptr->m_values.value(property).constraint; }

int QtRectFPropertyManager::decimals(const QtProperty *property) const
{
    // A property not in the map gives 0 here, not the 2 that a default record would hold.
    return fieldOf(d_ptr->m_values, property, &RectFData::decimals, 0);
}

QString QtRectFPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    if (it == d_ptr->m_values.cend())
        return QString();
    const QRectF &v = it->val;
    const int dec = it->decimals;
    return tr("[(%1, %2), %3 x %4]")
        .arg(QString::number(v.x(), 'f', dec), QString::number(v.y(), 'f', dec), QString::number(v.width(), 'f', dec),
             QString::number(v.height(), 'f', dec));
}

void QtRectFPropertyManager::setValue(QtProperty *property, const QRectF &val)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end() || hasNaN(val))
        return;
    QRectF n = val.normalized();
    const QRectF c = it->constraint;
    // QRectF::contains is false for a rectangle without width or height, so such values are
    // clipped too. Under constraint (0, 0, 1 x 1), the value (0.5, 0.25, 1 x 0.5) becomes (0.5,
    // 0.25, 0.5 x 0.5).
    if (!isNullConstraint(c) && !c.contains(n)) {
        const double left = qMax(n.left(), c.left());
        const double right = qMin(n.right(), c.right());
        const double top = qMax(n.top(), c.top());
        const double bottom = qMin(n.bottom(), c.bottom());
        // Edges are not inclusive here, so the extent is right - left without + 1. Touching the
        // constraint gives 0 and passes.
        if (right - left < 0 || bottom - top < 0)
            return;
        n = QRectF(left, top, right - left, bottom - top);
    }
    if (same(n, it->val))
        return;
    it->val = n;
    d_ptr->showValue(property);
    emit propertyChanged(property);
    emit valueChanged(property, n);
}

void QtRectFPropertyManager::setConstraint(QtProperty *property, const QRectF &constraint)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end() || hasNaN(constraint))
        return;
    const QRectF c = constraint.normalized();
    if (same(c, it->constraint))
        return;
    const QRectF oldVal = it->val;
    RectD r = RectD::from(oldVal);
    // Fits by shrinking and moving, not by cropping as setValue does: a value at 6 of width 4
    // under a constraint at 0 of width 8 moves to 4 and keeps its width.
    if (!isNullConstraint(c) && !c.contains(oldVal))
        fitInto(r, RectD::from(c));
    const QRectF newVal = r.toRect();
    it->val = newVal;
    it->constraint = c;

    emit constraintChanged(property, c);
    d_ptr->setupSubs(property, c);
    if (!same(newVal, oldVal)) {
        emit propertyChanged(property);
        emit valueChanged(property, newVal);
    }
}

void QtRectFPropertyManager::setDecimals(QtProperty *property, int prec)
{
    const auto it = d_ptr->m_values.find(property);
    if (it == d_ptr->m_values.end())
        return;
    // Limited to 0 to 13 before the comparison, so asking for 15 when 13 is stored changes
    // nothing.
    prec = clampDecimals(prec);
    if (it->decimals == prec)
        return;
    // Relies on the four kinds being consecutive numbers from X to H.
    for (int kind = X; kind <= H; ++kind)
        d_ptr->m_doublePropertyManager->setDecimals(d_ptr->m_subs.sub(kind, property), prec);
    d_ptr->m_values[property].decimals = prec;
    emit decimalsChanged(property, prec);
}

void QtRectFPropertyManager::slotDoubleChanged(QtProperty *sub, double value)
{
    QtProperty *property = nullptr;
    const int kind = d_ptr->m_subs.kindOf(sub, &property);
    if (kind < 0)
        return;
    const RectFData data = d_ptr->m_values.value(property);
    QRectF r = data.val;
    const QRectF c = data.constraint;
    switch (kind) {
    case X:
        // moveLeft keeps the width, whereas setLeft would keep the right edge and resize the
        // rectangle.
        r.moveLeft(value);
        break;
    case Y:
        r.moveTop(value);
        break;
    case W:
        r.setWidth(value);
        // As for integers, the width wins over the position: under a constraint at 0 of width 10,
        // a value at 6 widened to 7 moves to 3.
        if (!isNullConstraint(c) && r.right() > c.right())
            r.moveRight(c.right());
        break;
    default:
        r.setHeight(value);
        if (!isNullConstraint(c) && r.bottom() > c.bottom())
            r.moveBottom(c.bottom());
        break;
    }
    setValue(property, r);
    // setValue may have refused the edit or ended at the value already stored, in which case it
    // pushed nothing; this puts the stored numbers back on display.
    d_ptr->showValue(property);
}

void QtRectFPropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtRectFPropertyManager::initializeProperty(QtProperty *property)
{
    d_ptr->m_values[property] = RectFData();
    QtDoublePropertyManager *doubles = d_ptr->m_doublePropertyManager;
    // Taken from the new record, so the sub-properties start with the same precision that
    // valueText uses.
    const int dec = d_ptr->m_values[property].decimals;
    const auto position = [doubles, dec](QtProperty *sub) {
        doubles->setDecimals(sub, dec);
        doubles->setValue(sub, 0.0);
    };
    const auto extent = [doubles, dec](QtProperty *sub) {
        doubles->setDecimals(sub, dec);
        doubles->setValue(sub, 0.0);
        doubles->setMinimum(sub, 0.0);
    };
    d_ptr->m_subs.create(X, property, doubles, tr("X"), position);
    d_ptr->m_subs.create(Y, property, doubles, tr("Y"), position);
    d_ptr->m_subs.create(W, property, doubles, tr("Width"), extent);
    d_ptr->m_subs.create(H, property, doubles, tr("Height"), extent);
}

void QtRectFPropertyManager::uninitializeProperty(QtProperty *property)
{
    d_ptr->m_subs.deleteSubs(property);
    d_ptr->m_values.remove(property);
}
