// Composite managers of points and sizes. Each property has one sub-property
// per component in an inner scalar manager; a new whole value is pushed into
// the sub-properties, and an edited sub-property comes back as a new whole
// value through setValue, where the equality test ends the echo.

#include "qtpropertymanager.h"
#include "qtpropertymanager_p.h"

#include <climits>
#include <cmath>

using namespace QtManagerRules;

namespace {
// These indices are the kind passed to the sub-property links and to setComponent. First means x
// or width and Second means y or height, and the two values fill the two slots of
// SubPropertyLinks<2>.
enum { First = 0, Second = 1 };

struct PointData
{
    QPoint val = QPoint(0, 0);
};

struct PointFData
{
    // Starts at the origin, which matches the 0.0 that initializeProperty gives both
    // sub-properties, so whole value and components agree from the beginning.
    QPointF val = QPointF(0, 0);
    int decimals = 2;
};

// A size with its limits. It starts as 0 x 0 in the range 0 x 0 to INT_MAX x INT_MAX, and the
// lower limit agrees with the minimum of 0 that initializeProperty sets on the width and height
// sub-properties.
struct SizeData : RangedSize<QSize>
{
    SizeData() : RangedSize<QSize>{QSize(0, 0), QSize(0, 0), QSize(INT_MAX, INT_MAX)} {}
};

// The upper limit is INT_MAX here too, although the components are doubles: a large finite bound
// that can be compared like any other.
struct SizeFData : RangedSize<QSizeF>
{
    SizeFData() : RangedSize<QSizeF>{QSizeF(0, 0), QSizeF(0, 0), QSizeF(INT_MAX, INT_MAX)} {}
    int decimals = 2;
};

// The two components of points and sizes.
int first(const QPoint &p) { return p.x(); }
int second(const QPoint &p) { return p.y(); }
double first(const QPointF &p) { return p.x(); }
double second(const QPointF &p) { return p.y(); }
int first(const QSize &s) { return s.width(); }
int second(const QSize &s) { return s.height(); }
double first(const QSizeF &s) { return s.width(); }
double second(const QSizeF &s) { return s.height(); }

// Any kind other than First writes the second component, so callers must rule out an unknown kind
// beforehand, as edited() does with its test for a negative one.
void setComponent(QPoint &p, int kind, int v) { kind == First ? p.setX(v) : p.setY(v); }
void setComponent(QPointF &p, int kind, double v) { kind == First ? p.setX(v) : p.setY(v); }
void setComponent(QSize &s, int kind, int v) { kind == First ? s.setWidth(v) : s.setHeight(v); }
void setComponent(QSizeF &s, int kind, double v) { kind == First ? s.setWidth(v) : s.setHeight(v); }

// NaN is unequal even to itself, so a plain equality test could not recognise such a value as
// unchanged. The setters of the floating-point managers use this check to turn it away before it
// reaches a record.
bool hasNaN(const QPointF &p) { return std::isnan(p.x()) || std::isnan(p.y()); }
bool hasNaN(const QSizeF &s) { return std::isnan(s.width()) || std::isnan(s.height()); }

} // namespace

// The state every point and size manager keeps: the records, the scalar
// sub-manager and the links to the two component sub-properties.
template <class Data, class SubManager>
class TwoComponentPrivate
{
public:
    using Value = decltype(Data::val);

    // The record must already hold the new value when this runs, because each call can come back
    // through the manager's change slot. Going from (1, 2) to (3, 4), the push of 3 is combined
    // with the stored y of 4 and gives (3, 4), which is no change. With the old record it would
    // give (3, 2), a value that was not asked for.
    void pushValue(QtProperty *property, const Data &data)
    {
        m_subManager->setValue(m_subs.sub(First, property), first(data.val));
        m_subManager->setValue(m_subs.sub(Second, property), second(data.val));
    }

    // For each component the range goes in before the value, so that the value is set under the
    // new limits and not measured against the old ones. As with pushValue, the record must be up
    // to date first.
    void pushRange(QtProperty *property, const Data &data)
    {
        QtProperty *a = m_subs.sub(First, property);
        QtProperty *b = m_subs.sub(Second, property);
        m_subManager->setRange(a, first(data.minVal), first(data.maxVal));
        m_subManager->setValue(a, first(data.val));
        m_subManager->setRange(b, second(data.minVal), second(data.maxVal));
        m_subManager->setValue(b, second(data.val));
    }

    // Hands the new decimals to both sub-properties and stores them; false
    // when nothing changes.
    bool setDecimals(QtProperty *property, int prec)
    {
        const auto it = m_values.find(property);
        // The comparison uses the clamped count, so a request outside the permitted range that
        // clamps to the current count is no change and causes no signal.
        if (it == m_values.end() || it->decimals == clampDecimals(prec))
            return false;
        prec = clampDecimals(prec);
        m_subManager->setDecimals(m_subs.sub(First, property), prec);
        m_subManager->setDecimals(m_subs.sub(Second, property), prec);
        // The record is written last: while the sub-properties are being changed, decimals() of
        // the owner still reports the old count.
        m_values[property].decimals = prec;
        return true;
    }

    // The owner of an edited sub-property and its value with that component
    // replaced; false when the sub-property is not one of ours.
    template <class V>
    bool edited(QtProperty *sub, V component, QtProperty **owner, Value *result) const
    {
        // kindOf gives the component index and fills in the owner. A negative kind means that the
        // sub-property is not linked here, and then neither the owner nor the result may be used.
        const int kind = m_subs.kindOf(sub, owner);
        if (kind < 0)
            return false;
        *result = m_values.value(*owner).val;
        // Only the edited component is replaced; the other one comes from the stored record. With
        // (3, 4) stored and the second sub-property edited to 9, the result is (3, 9). The record
        // itself is left for setValue to change.
        setComponent(*result, kind, component);
        return true;
    }

    // Both components get the same setup, which brings a new sub-property to the defaults of the
    // owner's record. Callers store that record first, so a change signal raised during setup
    // finds an entry to work on.
    template <class Setup>
    void createSubs(QtProperty *property, const QString &firstName, const QString &secondName, Setup setup)
    {
        m_subs.create(First, property, m_subManager, firstName, setup);
        m_subs.create(Second, property, m_subManager, secondName, setup);
    }

    // The sub-properties go first, while the owner's record still exists, so whatever their
    // deletion reports can still look it up.
    void remove(QtProperty *property)
    {
        m_subs.deleteSubs(property);
        m_values.remove(property);
    }

    // One record per managed property. A property without an entry is unknown here: setters leave
    // it alone and getters answer with a fallback.
    QMap<const QtProperty *, Data> m_values;
    // Set in the constructor of the owning manager, which is also its QObject parent and therefore
    // deletes it.
    SubManager *m_subManager = nullptr;
    // Links in both directions: from an owner and component index to the sub-property, and from a
    // sub-property back to its owner and index.
    SubPropertyLinks<2> m_subs;
};

// A plain class name for this instance of the template, so that d_ptr can point to it; the three
// classes below do the same for their managers.
class QtPointPropertyManagerPrivate : public TwoComponentPrivate<PointData, QtIntPropertyManager>
{
};

class QtPointFPropertyManagerPrivate : public TwoComponentPrivate<PointFData, QtDoublePropertyManager>
{
};

class QtSizePropertyManagerPrivate : public TwoComponentPrivate<SizeData, QtIntPropertyManager>
{
};

class QtSizeFPropertyManagerPrivate : public TwoComponentPrivate<SizeFData, QtDoublePropertyManager>
{
};

namespace {

// Shared by both point managers, which have no range. An unknown property or an equal value
// returns without a signal, and that is what stops the echo from the sub-properties.
template <class Manager, class Private, class V, class ValueSignal>
void setPointValue(Manager *q, Private *d, QtProperty *property, const V &val, ValueSignal valueChanged)
{
    const auto it = d->m_values.find(property);
    if (it == d->m_values.end() || same(it->val, val))
        return;
    // Stored before the push, so that the echo of each sub-property is compared with the new
    // value. The signals follow once record and sub-properties agree, so listeners see a
    // consistent state.
    it->val = val;
    d->pushValue(property, *it);
    emit q->propertyChanged(property);
    emit(q->*valueChanged)(property, val);
}

template <class Private>
QString pairText(const Private *d, const QtProperty *property, const QString &format)
{
    const auto it = d->m_values.constFind(property);
    if (it == d->m_values.cend())
        return QString();
    // Both places are filled in one call, so a translated format may put them in another order. A
    // size of 3 by 4 in the format "%1 x %2" becomes "3 x 4".
    return format.arg(QString::number(first(it->val)), QString::number(second(it->val)));
}

template <class Private>
QString pairTextF(const Private *d, const QtProperty *property, const QString &format)
{
    const auto it = d->m_values.constFind(property);
    if (it == d->m_values.cend())
        return QString();
    // Fixed notation with the property's own decimals: 1.5 and 2 with 2 decimals read "1.50" and
    // "2.00".
    const int dec = it->decimals;
    return format.arg(QString::number(first(it->val), 'f', dec), QString::number(second(it->val), 'f', dec));
}

} // namespace

// ---------------------------------------------------- QtPointPropertyManager

QtPointPropertyManager::QtPointPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtPointPropertyManagerPrivate)
{
    // As a child of this manager, the inner one is deleted by the QObject base destructor, so it
    // is still alive during the clear() in the destructor below.
    d_ptr->m_subManager = new QtIntPropertyManager(this);
    connect(d_ptr->m_subManager, &QtIntPropertyManager::valueChanged, this, &QtPointPropertyManager::slotIntChanged);
    // A sub-property can be deleted on its own; this connection lets the links forget it, so that
    // they do not keep a dangling pointer.
    connect(d_ptr->m_subManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtPointPropertyManager::slotPropertyDestroyed);
}

QtPointPropertyManager::~QtPointPropertyManager()
{
    // This has to happen here and not be left to the base destructor, which also clears: by then
    // the private data is gone and the virtual uninitializeProperty resolves to the empty base
    // version, so the sub-properties would not be cleaned up through remove(). The other three
    // managers clear for the same reason.
    clear();
}

// Gives access to the inner manager, for instance to bind an editor factory to the components.
QtIntPropertyManager *QtPointPropertyManager::subIntPropertyManager() const { return d_ptr->m_subManager; }

QPoint QtPointPropertyManager::value(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &PointData::val, QPoint());
}

QString QtPointPropertyManager::valueText(const QtProperty *property) const
{
    return pairText(d_ptr.get(), property, tr("(%1, %2)"));
}

void QtPointPropertyManager::setValue(QtProperty *property, const QPoint &val)
{
    setPointValue(this, d_ptr.get(), property, val, &QtPointPropertyManager::valueChanged);
}

// Runs for a user's edit and for the echo of pushValue alike. An edit yields a new point and goes
// through setValue as if set from outside; an echo yields the stored point and ends there.
// Properties of the inner manager that are not linked here are ignored.
void QtPointPropertyManager::slotIntChanged(QtProperty *sub, int value)
{
    QtProperty *property = nullptr;
    QPoint p;
    if (d_ptr->edited(sub, value, &property, &p))
        setValue(property, p);
}

void QtPointPropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtPointPropertyManager::initializeProperty(QtProperty *property)
{
    // The record comes before the sub-properties, since edited() reads it as soon as one of them
    // reports a change.
    d_ptr->m_values[property] = PointData();
    QtIntPropertyManager *ints = d_ptr->m_subManager;
    d_ptr->createSubs(property, tr("X"), tr("Y"), [ints](QtProperty *sub) { ints->setValue(sub, 0); });
}

void QtPointPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->remove(property); }

// --------------------------------------------------- QtPointFPropertyManager

QtPointFPropertyManager::QtPointFPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtPointFPropertyManagerPrivate)
{
    d_ptr->m_subManager = new QtDoublePropertyManager(this);
    connect(d_ptr->m_subManager, &QtDoublePropertyManager::valueChanged, this, &QtPointFPropertyManager::slotDoubleChanged);
    connect(d_ptr->m_subManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtPointFPropertyManager::slotPropertyDestroyed);
}

QtPointFPropertyManager::~QtPointFPropertyManager()
{
    clear();
}

QtDoublePropertyManager *QtPointFPropertyManager::subDoublePropertyManager() const { return d_ptr->m_subManager; }

QPointF QtPointFPropertyManager::value(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &PointFData::val, QPointF());
}

int QtPointFPropertyManager::decimals(const QtProperty *property) const
{
    // A property without a record reports 0 decimals, not the default of 2.
    return fieldOf(d_ptr->m_values, property, &PointFData::decimals, 0);
}

QString QtPointFPropertyManager::valueText(const QtProperty *property) const
{
    return pairTextF(d_ptr.get(), property, tr("(%1, %2)"));
}

void QtPointFPropertyManager::setValue(QtProperty *property, const QPointF &val)
{
    // A NaN in either component refuses the whole point: the old value stays and no signal is
    // sent.
    if (!hasNaN(val))
        setPointValue(this, d_ptr.get(), property, val, &QtPointFPropertyManager::valueChanged);
}

void QtPointFPropertyManager::setDecimals(QtProperty *property, int prec)
{
    // The helper clamped its own copy of prec, so it is clamped again here to make the signal
    // carry the stored count.
    if (d_ptr->setDecimals(property, prec))
        emit decimalsChanged(property, clampDecimals(prec));
}

void QtPointFPropertyManager::slotDoubleChanged(QtProperty *sub, double value)
{
    QtProperty *property = nullptr;
    QPointF p;
    if (d_ptr->edited(sub, value, &property, &p))
        setValue(property, p);
}

void QtPointFPropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtPointFPropertyManager::initializeProperty(QtProperty *property)
{
    d_ptr->m_values[property] = PointFData();
    QtDoublePropertyManager *doubles = d_ptr->m_subManager;
    // Read back from the new record, so that the default in PointFData is the one place that
    // decides the initial decimals.
    const int dec = d_ptr->m_values[property].decimals;
    d_ptr->createSubs(property, tr("X"), tr("Y"), [doubles, dec](QtProperty *sub) {
        doubles->setDecimals(sub, dec);
        doubles->setValue(sub, 0.0);
    });
}

void QtPointFPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->remove(property); }

// ----------------------------------------------------- QtSizePropertyManager

QtSizePropertyManager::QtSizePropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtSizePropertyManagerPrivate)
{
    d_ptr->m_subManager = new QtIntPropertyManager(this);
    connect(d_ptr->m_subManager, &QtIntPropertyManager::valueChanged, this, &QtSizePropertyManager::slotIntChanged);
    connect(d_ptr->m_subManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtSizePropertyManager::slotPropertyDestroyed);
}

QtSizePropertyManager::~QtSizePropertyManager()
{
    clear();
}

QtIntPropertyManager *QtSizePropertyManager::subIntPropertyManager() const { return d_ptr->m_subManager; }

// The fallback QSize() is the invalid size -1 x -1, which differs from the default 0 x 0 of a
// managed property.
QSize QtSizePropertyManager::value(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &SizeData::val, QSize());
}

QSize QtSizePropertyManager::minimum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &SizeData::minVal, QSize());
}

QSize QtSizePropertyManager::maximum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &SizeData::maxVal, QSize());
}

QString QtSizePropertyManager::valueText(const QtProperty *property) const
{
    return pairText(d_ptr.get(), property, tr("%1 x %2"));
}

void QtSizePropertyManager::setValue(QtProperty *property, const QSize &val)
{
    QtSizePropertyManagerPrivate *d = d_ptr.get();
    // Only the value is pushed, because the limits stay as they are. The callback receives the
    // record, so the sub-properties are given what was stored and not the raw argument.
    setRangedValue(this, d->m_values, property, val, &QtSizePropertyManager::valueChanged,
                   [d](QtProperty *p, const SizeData &data) { d->pushValue(p, data); });
}

void QtSizePropertyManager::setMinimum(QtProperty *property, const QSize &minVal)
{
    QtSizePropertyManagerPrivate *d = d_ptr.get();
    // The flag true selects the lower bound; setMaximum passes false for the upper one. Both
    // signals are handed over because moving a bound can also move the value, and pushRange covers
    // both in the sub-properties.
    setBound(this, d->m_values, property, minVal, true, &QtSizePropertyManager::rangeChanged,
             &QtSizePropertyManager::valueChanged, [d](QtProperty *p, const SizeData &data) { d->pushRange(p, data); });
}

void QtSizePropertyManager::setMaximum(QtProperty *property, const QSize &maxVal)
{
    QtSizePropertyManagerPrivate *d = d_ptr.get();
    setBound(this, d->m_values, property, maxVal, false, &QtSizePropertyManager::rangeChanged,
             &QtSizePropertyManager::valueChanged, [d](QtProperty *p, const SizeData &data) { d->pushRange(p, data); });
}

void QtSizePropertyManager::setRange(QtProperty *property, const QSize &minVal, const QSize &maxVal)
{
    QtSizePropertyManagerPrivate *d = d_ptr.get();
    // The qualified name is needed: inside this class a plain setRange would find the member
    // function, which hides the one in the namespace.
    QtManagerRules::setRange(this, d->m_values, property, minVal, maxVal, &QtSizePropertyManager::rangeChanged,
                             &QtSizePropertyManager::valueChanged,
                             [d](QtProperty *p, const SizeData &data) { d->pushRange(p, data); });
}

void QtSizePropertyManager::slotIntChanged(QtProperty *sub, int value)
{
    QtProperty *property = nullptr;
    QSize s;
    // With 3 x 4 stored and the width edited to 7, this builds 7 x 4 and passes it to setValue,
    // where the limits of the whole size apply.
    if (d_ptr->edited(sub, value, &property, &s))
        setValue(property, s);
}

void QtSizePropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtSizePropertyManager::initializeProperty(QtProperty *property)
{
    d_ptr->m_values[property] = SizeData();
    QtIntPropertyManager *ints = d_ptr->m_subManager;
    d_ptr->createSubs(property, tr("Width"), tr("Height"), [ints](QtProperty *sub) {
        ints->setValue(sub, 0);
        ints->setMinimum(sub, 0);
    });
}

void QtSizePropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->remove(property); }

// ---------------------------------------------------- QtSizeFPropertyManager

QtSizeFPropertyManager::QtSizeFPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtSizeFPropertyManagerPrivate)
{
    d_ptr->m_subManager = new QtDoublePropertyManager(this);
    connect(d_ptr->m_subManager, &QtDoublePropertyManager::valueChanged, this, &QtSizeFPropertyManager::slotDoubleChanged);
    connect(d_ptr->m_subManager, &QtAbstractPropertyManager::propertyDestroyed, this,
            &QtSizeFPropertyManager::slotPropertyDestroyed);
}

QtSizeFPropertyManager::~QtSizeFPropertyManager()
{
    clear();
}

QtDoublePropertyManager *QtSizeFPropertyManager::subDoublePropertyManager() const { return d_ptr->m_subManager; }

QSizeF QtSizeFPropertyManager::value(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &SizeFData::val, QSizeF());
}

QSizeF QtSizeFPropertyManager::minimum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &SizeFData::minVal, QSizeF());
}

QSizeF QtSizeFPropertyManager::maximum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &SizeFData::maxVal, QSizeF());
}

int QtSizeFPropertyManager::decimals(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &SizeFData::decimals, 0);
}

QString QtSizeFPropertyManager::valueText(const QtProperty *property) const
{
    return pairTextF(d_ptr.get(), property, tr("%1 x %2"));
}

// NaN components can be neither bounded nor compared, so they are refused.
void QtSizeFPropertyManager::setValue(QtProperty *property, const QSizeF &val)
{
    if (hasNaN(val))
        return;
    QtSizeFPropertyManagerPrivate *d = d_ptr.get();
    setRangedValue(this, d->m_values, property, val, &QtSizeFPropertyManager::valueChanged,
                   [d](QtProperty *p, const SizeFData &data) { d->pushValue(p, data); });
}

void QtSizeFPropertyManager::setMinimum(QtProperty *property, const QSizeF &minVal)
{
    // A NaN bound would make every ordered comparison with it false, so it could not limit
    // anything; the old range stays.
    if (hasNaN(minVal))
        return;
    QtSizeFPropertyManagerPrivate *d = d_ptr.get();
    setBound(this, d->m_values, property, minVal, true, &QtSizeFPropertyManager::rangeChanged,
             &QtSizeFPropertyManager::valueChanged, [d](QtProperty *p, const SizeFData &data) { d->pushRange(p, data); });
}

void QtSizeFPropertyManager::setMaximum(QtProperty *property, const QSizeF &maxVal)
{
    if (hasNaN(maxVal))
        return;
    QtSizeFPropertyManagerPrivate *d = d_ptr.get();
    setBound(this, d->m_values, property, maxVal, false, &QtSizeFPropertyManager::rangeChanged,
             &QtSizeFPropertyManager::valueChanged, [d](QtProperty *p, const SizeFData &data) { d->pushRange(p, data); });
}

void QtSizeFPropertyManager::setRange(QtProperty *property, const QSizeF &minVal, const QSizeF &maxVal)
{
    // Both bounds are checked before anything is touched, so one bad bound does not leave a
    // half-applied range.
    if (hasNaN(minVal) || hasNaN(maxVal))
        return;
    QtSizeFPropertyManagerPrivate *d = d_ptr.get();
    QtManagerRules::setRange(this, d->m_values, property, minVal, maxVal, &QtSizeFPropertyManager::rangeChanged,
                             &QtSizeFPropertyManager::valueChanged,
                             [d](QtProperty *p, const SizeFData &data) { d->pushRange(p, data); });
}

void QtSizeFPropertyManager::setDecimals(QtProperty *property, int prec)
{
    if (d_ptr->setDecimals(property, prec))
        emit decimalsChanged(property, clampDecimals(prec));
}

void QtSizeFPropertyManager::slotDoubleChanged(QtProperty *sub, double value)
{
    QtProperty *property = nullptr;
    QSizeF s;
    if (d_ptr->edited(sub, value, &property, &s))
        setValue(property, s);
}

void QtSizeFPropertyManager::slotPropertyDestroyed(QtProperty *sub) { d_ptr->m_subs.subDestroyed(sub); }

void QtSizeFPropertyManager::initializeProperty(QtProperty *property)
{
    d_ptr->m_values[property] = SizeFData();
    QtDoublePropertyManager *doubles = d_ptr->m_subManager;
    const int dec = d_ptr->m_values[property].decimals;
    d_ptr->createSubs(property, tr("Width"), tr("Height"), [doubles, dec](QtProperty *sub) {
        // Decimals come first, so the value and the minimum are set under the final precision. The
        // minimum of 0.0 mirrors the lower limit in SizeFData.
        doubles->setDecimals(sub, dec);
        doubles->setValue(sub, 0.0);
        doubles->setMinimum(sub, 0.0);
    });
}

void QtSizeFPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->remove(property); }
