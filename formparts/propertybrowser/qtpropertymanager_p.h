#ifndef QTPROPERTYMANAGER_P_H
#define QTPROPERTYMANAGER_P_H

// Rules shared by the typed property managers: bounded values, the bound and
// range routines, and the equality the composite kinds use.

#include "qtpropertymanager.h"

#include <QtCore/QMap>

#include <cmath>
#include <utility>

namespace QtManagerRules {

// Equality as the managers compare values: exact for integers and dates,
// within 1e-12 of the smaller magnitude for floating-point sizes and
// rectangles, within 1e-12 absolute for floating-point points.
inline bool same(int a, int b) { return a == b; }
inline bool same(double a, double b) { return a == b; }
inline bool same(const QDate &a, const QDate &b) { return a == b; }
inline bool same(const QSize &a, const QSize &b) { return a == b; }
inline bool same(const QPoint &a, const QPoint &b) { return a == b; }

inline bool fuzzySame(double a, double b)
{
    return std::fabs(a - b) <= 0.000000000001 * std::fmin(std::fabs(a), std::fabs(b));
}

inline bool same(const QSizeF &a, const QSizeF &b)
{
    return fuzzySame(a.width(), b.width()) && fuzzySame(a.height(), b.height());
}

inline bool same(const QPointF &a, const QPointF &b)
{
    return std::fabs(a.x() - b.x()) <= 0.000000000001 && std::fabs(a.y() - b.y()) <= 0.000000000001;
}

inline bool same(const QRectF &a, const QRectF &b)
{
    return fuzzySame(a.x(), b.x()) && fuzzySame(a.y(), b.y()) && fuzzySame(a.width(), b.width())
        && fuzzySame(a.height(), b.height());
}

// Puts a range in order; sizes are ordered per component.
template <class V>
void orderRange(V &from, V &to)
{
    if (to < from)
        std::swap(from, to);
}

inline void orderRange(QSize &from, QSize &to)
{
    if (to.width() < from.width()) {
        const int w = from.width();
        from.setWidth(to.width());
        to.setWidth(w);
    }
    if (to.height() < from.height()) {
        const int h = from.height();
        from.setHeight(to.height());
        to.setHeight(h);
    }
}

inline void orderRange(QSizeF &from, QSizeF &to)
{
    if (to.width() < from.width()) {
        const qreal w = from.width();
        from.setWidth(to.width());
        to.setWidth(w);
    }
    if (to.height() < from.height()) {
        const qreal h = from.height();
        from.setHeight(to.height());
        to.setHeight(h);
    }
}

// A value with a range; the value always lies within the range.
template <class V>
struct Ranged
{
    V val;
    V minVal;
    V maxVal;

    V bounded(const V &v) const { return qMax(qMin(v, maxVal), minVal); }

    void setMinimumValue(const V &m)
    {
        minVal = m;
        if (maxVal < minVal)
            maxVal = minVal;
        if (val < minVal)
            val = minVal;
    }

    void setMaximumValue(const V &m)
    {
        maxVal = m;
        if (maxVal < minVal)
            minVal = maxVal;
        if (maxVal < val)
            val = maxVal;
    }
};

// The same with the rules applied to width and height on their own.
template <class S>
struct RangedSize
{
    S val;
    S minVal;
    S maxVal;

    S bounded(const S &v) const
    {
        S r = v;
        if (r.width() < minVal.width())
            r.setWidth(minVal.width());
        else if (r.width() > maxVal.width())
            r.setWidth(maxVal.width());
        if (r.height() < minVal.height())
            r.setHeight(minVal.height());
        else if (r.height() > maxVal.height())
            r.setHeight(maxVal.height());
        return r;
    }

    void setMinimumValue(const S &m)
    {
        minVal = m;
        if (maxVal.width() < minVal.width())
            maxVal.setWidth(minVal.width());
        if (maxVal.height() < minVal.height())
            maxVal.setHeight(minVal.height());
        if (val.width() < minVal.width())
            val.setWidth(minVal.width());
        if (val.height() < minVal.height())
            val.setHeight(minVal.height());
    }

    void setMaximumValue(const S &m)
    {
        maxVal = m;
        if (minVal.width() > maxVal.width())
            minVal.setWidth(maxVal.width());
        if (minVal.height() > maxVal.height())
            minVal.setHeight(maxVal.height());
        if (val.width() > maxVal.width())
            val.setWidth(maxVal.width());
        if (val.height() > maxVal.height())
            val.setHeight(maxVal.height());
    }
};

struct NoPush
{
    template <class Data>
    void operator()(QtProperty *, const Data &) const {}
};

// Ranged value rule: bounds the new value into the range and announces it
// when the stored value changed. The push step may hand the new value on to
// sub-properties before the announcement.
template <class Manager, class Data, class V, class ValueSignal, class Push = NoPush>
void setRangedValue(Manager *q, QMap<const QtProperty *, Data> &values, QtProperty *property,
                    const V &val, ValueSignal valueChanged, Push push = Push())
{
    const auto it = values.find(property);
    if (it == values.end())
        return;
    Data &data = it.value();
    if (same(data.val, val))
        return;
    const V oldVal = data.val;
    data.val = data.bounded(val);
    if (same(data.val, oldVal))
        return;
    const Data copy = data;
    push(property, copy);
    emit q->propertyChanged(property);
    emit(q->*valueChanged)(property, copy.val);
}

template <class Manager, class Data, class RangeSignal, class ValueSignal, class Push, class V>
void announceRange(Manager *q, QtProperty *property, const Data &data, const V &oldVal,
                   RangeSignal rangeChanged, ValueSignal valueChanged, Push push)
{
    emit(q->*rangeChanged)(property, data.minVal, data.maxVal);
    push(property, data);
    if (!same(data.val, oldVal)) {
        emit q->propertyChanged(property);
        emit(q->*valueChanged)(property, data.val);
    }
}

// Bound routine of setMinimum and setMaximum.
template <class Manager, class Data, class V, class RangeSignal, class ValueSignal, class Push = NoPush>
void setBound(Manager *q, QMap<const QtProperty *, Data> &values, QtProperty *property, const V &bound,
              bool isMinimum, RangeSignal rangeChanged, ValueSignal valueChanged, Push push = Push())
{
    const auto it = values.find(property);
    if (it == values.end())
        return;
    Data &data = it.value();
    if (same(isMinimum ? data.minVal : data.maxVal, bound))
        return;
    const V oldVal = data.val;
    if (isMinimum)
        data.setMinimumValue(bound);
    else
        data.setMaximumValue(bound);
    const Data copy = data;
    announceRange(q, property, copy, oldVal, rangeChanged, valueChanged, push);
}

// Range routine of setRange.
template <class Manager, class Data, class V, class RangeSignal, class ValueSignal, class Push = NoPush>
void setRange(Manager *q, QMap<const QtProperty *, Data> &values, QtProperty *property, V from, V to,
              RangeSignal rangeChanged, ValueSignal valueChanged, Push push = Push())
{
    const auto it = values.find(property);
    if (it == values.end())
        return;
    orderRange(from, to);
    Data &data = it.value();
    if (same(data.minVal, from) && same(data.maxVal, to))
        return;
    const V oldVal = data.val;
    data.setMinimumValue(from);
    data.setMaximumValue(to);
    const Data copy = data;
    announceRange(q, property, copy, oldVal, rangeChanged, valueChanged, push);
}

// Simple value rule: store and announce when the value differs.
template <class Manager, class V, class ValueSignal>
void setSimpleValue(Manager *q, QMap<const QtProperty *, V> &values, QtProperty *property, const V &val,
                    ValueSignal valueChanged)
{
    const auto it = values.find(property);
    if (it == values.end() || it.value() == val)
        return;
    it.value() = val;
    emit q->propertyChanged(property);
    emit(q->*valueChanged)(property, val);
}

template <class T>
struct Same
{
    using type = T;
};

// A field of a property's record, or the fallback for a property the
// manager does not hold.
template <class Data, class Base, class T>
T fieldOf(const QMap<const QtProperty *, Data> &values, const QtProperty *property, T Base::*field,
          const typename Same<T>::type &fallback)
{
    const auto it = values.constFind(property);
    return it == values.cend() ? fallback : static_cast<const Base &>(it.value()).*field;
}

inline int clampDecimals(int prec)
{
    return qBound(0, prec, 13);
}

// Stores a new value into one field of a property's record and announces
// it with the given signal alone; nothing happens when the field already
// holds it.
template <class Manager, class Data, class T, class Signal>
void setAttribute(Manager *q, QMap<const QtProperty *, Data> &values, QtProperty *property, T Data::*field,
                  const typename Same<T>::type &val, Signal changed)
{
    const auto it = values.find(property);
    if (it == values.end() || it.value().*field == val)
        return;
    it.value().*field = val;
    emit(q->*changed)(property, val);
}

// The sub-properties of a composite manager's properties: for each of the N
// component kinds, in order, the property -> sub-property link and its
// reverse. A link holds null after its sub-property was destroyed from
// outside; pushes to a null sub-property are ignored by the sub-manager.
template <int N>
class SubPropertyLinks
{
public:
    QtProperty *sub(int kind, const QtProperty *property) const { return m_toSub[kind].value(property, nullptr); }

    // The owner of a sub-property and the kind it has; -1 when unknown.
    int kindOf(const QtProperty *sub, QtProperty **owner) const
    {
        for (int k = 0; k < N; ++k) {
            const auto it = m_toOwner[k].constFind(sub);
            if (it != m_toOwner[k].cend()) {
                *owner = it.value();
                return k;
            }
        }
        *owner = nullptr;
        return -1;
    }

    // Creates a component sub-property in the sub-manager, names and sets it
    // up, links it both ways and appends it to the property.
    template <class Setup>
    QtProperty *create(int kind, QtProperty *property, QtAbstractPropertyManager *subManager,
                       const QString &name, Setup setup)
    {
        QtProperty *sub = subManager->addProperty();
        sub->setPropertyName(name);
        setup(sub);
        m_toSub[kind][property] = sub;
        m_toOwner[kind][sub] = property;
        property->addSubProperty(sub);
        return sub;
    }

    // A sub-property is being destroyed by someone else: forget it, keep the
    // owner's link as null.
    void subDestroyed(const QtProperty *sub)
    {
        for (int k = 0; k < N; ++k) {
            const auto it = m_toOwner[k].find(sub);
            if (it != m_toOwner[k].end()) {
                m_toSub[k][it.value()] = nullptr;
                m_toOwner[k].erase(it);
                return;
            }
        }
    }

    // Deletes the sub-properties of a property that is going away.
    void deleteSubs(const QtProperty *property)
    {
        for (int k = 0; k < N; ++k) {
            if (QtProperty *sub = m_toSub[k].value(property, nullptr)) {
                m_toOwner[k].remove(sub);
                delete sub;
            }
            m_toSub[k].remove(property);
        }
    }

    const QMap<const QtProperty *, QtProperty *> &links(int kind) const { return m_toSub[kind]; }

private:
    QMap<const QtProperty *, QtProperty *> m_toSub[N];
    QMap<const QtProperty *, QtProperty *> m_toOwner[N];
};

} // namespace QtManagerRules

#endif
