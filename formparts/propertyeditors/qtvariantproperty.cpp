/*
 * Puts one QVariant-based interface over the typed property managers: a variant property has a
 * typed partner, which holds the value and the attributes. Calls go down through variantToInternal
 * to the partner's manager; the typed manager's signals come back through the slots, which find
 * the variant property in m_internalToProperty and emit the general signals. Sub-properties of
 * typed composites, such as the coordinates of a point, are mirrored by variant sub-properties.
 * The editor factory takes the same way down and makes its editors for the typed partner, once
 * connectPropertyManager() has attached the typed managers to the inner factories.
 */
#include "qtvariantproperty.h"

#include "qteditorfactory.h"

#include <type_traits>

namespace {

// Every variant property's typed property, shared by all variant managers; a
// variant sub-property that mirrors a typed sub-property maps to it as well,
// and one still being made maps to null.
using InternalMap = QMap<const QtProperty *, QtProperty *>;
// Built on first use and destroyed at program exit, so code that may run during shutdown has to
// ask exists() first. initializeProperty() and createSubProperty() write the entries,
// removeSubProperty() and uninitializeProperty() take them out.
Q_GLOBAL_STATIC(InternalMap, variantToInternal)

QtProperty *internalPropertyOf(const QtProperty *property)
{
    // Looking something up does not build the map: while it does not exist, the answer is null.
    // Null also comes back for a property that has no entry and for a mirror that is not linked
    // yet, so callers have to test for it.
    if (!variantToInternal.exists())
        return nullptr;
    return variantToInternal->value(property, nullptr);
}

// The attribute names serve as keys of the type table, as arguments of attributeValue() and
// setAttribute() and as the name sent with attributeChanged. They are compared as plain strings,
// case included, so a changed spelling here changes the public interface.
const QString constraintAttribute = QStringLiteral("constraint");
const QString singleStepAttribute = QStringLiteral("singleStep");
const QString decimalsAttribute = QStringLiteral("decimals");
const QString enumIconsAttribute = QStringLiteral("enumIcons");
const QString enumNamesAttribute = QStringLiteral("enumNames");
const QString flagNamesAttribute = QStringLiteral("flagNames");
const QString maximumAttribute = QStringLiteral("maximum");
const QString minimumAttribute = QStringLiteral("minimum");
const QString regExpAttribute = QStringLiteral("regExp");
const QString displayFieldAttribute = QStringLiteral("displayField");
const QString displayFieldKindAttribute = QStringLiteral("displayFieldKind");

// Calls visit with the typed manager as its own class, trying the classes in
// the order given; false when the manager is none of them.
template <class... Managers>
struct TypedManagers
{
    // The fold over || stops at the first class that matches, so visit runs at most once. It has
    // to be a generic callable, because it is compiled for each class in the list.
    template <class Visit>
    static bool visit(QtAbstractPropertyManager *manager, Visit &&visit)
    {
        return (... || visitAs<Managers>(manager, visit));
    }

private:
    // qobject_cast also accepts subclasses. If a manager class and one derived from it were both
    // in a list, the derived class would have to stand first or it would be handled as its base.
    template <class Manager, class Visit>
    static bool visitAs(QtAbstractPropertyManager *manager, Visit &visit)
    {
        // Null when the manager is of another class, and also when the manager passed in is null,
        // so a null manager ends in false.
        auto *typed = qobject_cast<Manager *>(manager);
        if (typed)
            visit(typed);
        return typed;
    }
};

// The managers whose properties hold a value, in the order they are asked.
using ValueManagers =
    TypedManagers<QtIntPropertyManager, QtDoublePropertyManager, QtBoolPropertyManager, QtStringPropertyManager,
                  QtDatePropertyManager, QtTimePropertyManager, QtDateTimePropertyManager,
                  QtKeySequencePropertyManager, QtCharPropertyManager, QtLocalePropertyManager,
                  QtPointPropertyManager, QtPointFPropertyManager, QtSizePropertyManager, QtSizeFPropertyManager,
                  QtRectPropertyManager, QtRectFPropertyManager, QtColorPropertyManager, QtEnumPropertyManager,
                  QtSizePolicyPropertyManager, QtFontPropertyManager, QtCursorPropertyManager,
                  QtFlagPropertyManager, QtDisplayFieldPropertyManager>;

// The "minimum" and "maximum" of the managers with a range.
template <class Manager>
QVariant rangeValue(Manager *manager, const QtProperty *property, const QString &attribute)
{
    // The bound keeps the manager's own type inside the QVariant: an int for integers, a QDate for
    // dates, a QSize for sizes. An attribute that is neither bound gives an invalid QVariant,
    // which means "no such attribute" to the callers.
    if (attribute == maximumAttribute)
        return QVariant::fromValue(manager->maximum(property));
    if (attribute == minimumAttribute)
        return QVariant::fromValue(manager->minimum(property));
    return QVariant();
}

// Reads the type of the bounds off minimum(), so one template serves integers, reals, dates and
// sizes. The QVariant is converted to that type, and one that cannot be converted becomes the
// type's default: for an integer manager the string "5" sets 5, while "x" sets 0. Other attribute
// names are ignored.
template <class Manager>
void setRangeAttribute(Manager *manager, QtProperty *property, const QString &attribute, const QVariant &value)
{
    using Value = std::decay_t<decltype(manager->minimum(property))>;
    if (attribute == maximumAttribute)
        manager->setMaximum(property, value.value<Value>());
    else if (attribute == minimumAttribute)
        manager->setMinimum(property, value.value<Value>());
}

// The "decimals" of the managers of real values.
template <class Manager>
QVariant decimalsValue(Manager *manager, const QtProperty *property, const QString &attribute)
{
    return attribute == decimalsAttribute ? QVariant(manager->decimals(property)) : QVariant();
}

// The result tells whether the attribute was "decimals", not whether the number was accepted. On
// false, setAttribute() goes on to try the range for the managers that have both.
template <class Manager>
bool setDecimalsAttribute(Manager *manager, QtProperty *property, const QString &attribute, const QVariant &value)
{
    if (attribute != decimalsAttribute)
        return false;
    manager->setDecimals(property, value.toInt());
    return true;
}

} // namespace

// ----------------------------------------------------------- QtVariantProperty

class QtVariantPropertyPrivate
{
public:
    // Not owned. The calls of the property are passed on to this manager, so the property must not
    // be used once the manager is gone.
    QtVariantPropertyManager *manager;
};

// createProperty() builds these objects and enters them in the manager's m_propertyToType together
// with their type. An object that is not entered there has type 0 and no value.
QtVariantProperty::QtVariantProperty(QtVariantPropertyManager *manager)
    : QtProperty(manager), d_ptr(new QtVariantPropertyPrivate{manager})
{
}

QtVariantProperty::~QtVariantProperty() = default;

// The property keeps no copy of its value, type or attributes. They are looked up in the manager
// at the time of the call, so there is nothing here that could fall behind the typed property.
QVariant QtVariantProperty::value() const { return d_ptr->manager->value(this); }

QVariant QtVariantProperty::attributeValue(const QString &attribute) const
{
    return d_ptr->manager->attributeValue(this, attribute);
}

int QtVariantProperty::valueType() const { return d_ptr->manager->valueType(this); }
int QtVariantProperty::propertyType() const { return d_ptr->manager->propertyType(this); }
// A value that is refused is dropped without a report, and the same holds for setAttribute(). A
// caller that needs to know has to read the value back.
void QtVariantProperty::setValue(const QVariant &value) { d_ptr->manager->setValue(this, value); }

void QtVariantProperty::setAttribute(const QString &attribute, const QVariant &value)
{
    d_ptr->manager->setAttribute(this, attribute, value);
}

// ---------------------------------------------------- QtVariantPropertyManager

class QtVariantPropertyManagerPrivate
{
public:
    explicit QtVariantPropertyManagerPrivate(QtVariantPropertyManager *q) : q_ptr(q) {}

    // Enters one row of the type table.
    void addType(int type, QtAbstractPropertyManager *manager, int valueType,
                 std::initializer_list<std::pair<QString, int>> attributes = {})
    {
        // Entering a type a second time replaces its manager and its value type, but attributes
        // from the first call stay unless they are named again.
        m_typeToPropertyManager[type] = manager;
        m_typeToValueType[type] = valueType;
        // A type without attributes gets no row in this table at all, so a lookup has to allow for
        // a missing row as well as for a missing attribute.
        for (const auto &attribute : attributes)
            m_typeToAttributeToAttributeType[type][attribute.first] = attribute.second;
    }

    int internalPropertyToType(QtProperty *property) const;
    QtVariantProperty *createSubProperty(QtVariantProperty *parent, QtVariantProperty *after, QtProperty *internal);
    void removeSubProperty(QtVariantProperty *property);

    // Null for a typed property without a partner in this manager. The signal handlers use that to
    // drop signals nobody can be told about, such as those sent while a typed property is still
    // being built.
    QtVariantProperty *variantOf(QtProperty *internal) const { return m_internalToProperty.value(internal, nullptr); }

    void valueChanged(QtProperty *property, const QVariant &val);
    void attributeChanged(QtProperty *property, const QString &attribute, const QVariant &val);
    void rangeChanged(QtProperty *property, const QVariant &min, const QVariant &max);

    QtVariantPropertyManager *q_ptr;
    // True while addProperty() runs, nested calls included. createProperty() makes nothing unless
    // it is set, and slotPropertyInserted() does nothing while it is.
    bool m_creatingProperty = false;
    // True while createSubProperty() makes a mirror. It tells initializeProperty() not to build a
    // typed property, since the typed sub-property exists already.
    bool m_creatingSubProperties = false;
    // True while removeSubProperty() deletes a mirror. It tells uninitializeProperty() to leave
    // the typed sub-property alone, which would otherwise be deleted twice.
    bool m_destroyingSubProperties = false;
    // Carries the type id from addProperty() to createProperty(), which takes no arguments. It has
    // a meaning only while m_creatingProperty is set.
    int m_propertyType = 0;

    // Type id to the sub-manager that builds the typed property. The map does not own the
    // managers; they are child objects of the public class.
    QMap<int, QtAbstractPropertyManager *> m_typeToPropertyManager;
    // Type id to attribute name to the type id of the attribute's value. A QSize property, for
    // instance, has "minimum" and "maximum", both of type QSize.
    QMap<int, QMap<QString, int>> m_typeToAttributeToAttributeType;
    // The variant properties made by this manager, mirrors included, with their type ids. The
    // first half of the pair is the key again as a QtVariantProperty, which spares
    // variantProperty() a cast. Being in this map is what makes a property one of this manager's
    // own.
    QMap<const QtProperty *, std::pair<QtVariantProperty *, int>> m_propertyToType;
    // Type id to the type that value() gives and setValue() converts to. The two can differ: an
    // enumeration has a type id of its own, but its value is an int.
    QMap<int, int> m_typeToValueType;
    // The way back from a typed property to its variant partner, for this manager alone. It has to
    // be kept in step with variantToInternal: a missing entry here cuts off the signals, a missing
    // one there cuts off reading and writing.
    QMap<const QtProperty *, QtVariantProperty *> m_internalToProperty;
};

// The type id under which a typed sub-property is mirrored; 0 for none.
int QtVariantPropertyManagerPrivate::internalPropertyToType(QtProperty *property) const
{
    // The class of the owning manager decides. A typed composite with sub-properties of any other
    // kind shows no mirror for them until a branch is added here; the type returned must also be
    // entered in the constructor, or addProperty() refuses it.
    QtAbstractPropertyManager *manager = property->propertyManager();
    if (qobject_cast<QtIntPropertyManager *>(manager))
        return QMetaType::Int;
    if (qobject_cast<QtEnumPropertyManager *>(manager))
        return QtVariantPropertyManager::enumTypeId();
    if (qobject_cast<QtBoolPropertyManager *>(manager))
        return QMetaType::Bool;
    if (qobject_cast<QtDoublePropertyManager *>(manager))
        return QMetaType::Double;
    if (qobject_cast<QtDisplayFieldPropertyManager *>(manager))
        return QtVariantPropertyManager::displayFieldTypeId();
    return 0;
}

// Mirrors one typed sub-property below parent, right behind after, or as the first child when
// after is null. Null comes back when the kind has no type id or the property cannot be made; the
// parent is then unchanged.
QtVariantProperty *QtVariantPropertyManagerPrivate::createSubProperty(QtVariantProperty *parent,
                                                                      QtVariantProperty *after,
                                                                      QtProperty *internal)
{
    const int type = internalPropertyToType(internal);
    if (!type)
        return nullptr;

    // The flag is put back to its former value and not simply cleared, so that a call made while
    // another mirror is being created does not end the outer one's state. It covers addProperty()
    // alone, since initializeProperty() reads it from in there.
    const bool wasCreatingSubProperties = m_creatingSubProperties;
    m_creatingSubProperties = true;
    QtVariantProperty *varChild = q_ptr->addProperty(type, internal->propertyName());
    m_creatingSubProperties = wasCreatingSubProperties;
    if (!varChild)
        return nullptr;

    // The texts are copied once, when the mirror is made. Nothing in this class carries over a
    // later change to the texts of the typed sub-property.
    varChild->setPropertyName(internal->propertyName());
    varChild->setToolTip(internal->toolTip());
    varChild->setStatusTip(internal->statusTip());
    varChild->setWhatsThis(internal->whatsThis());

    parent->insertSubProperty(varChild, after);

    // Links both directions and replaces the null that initializeProperty() entered for the
    // mirror. Up to this point value() gives an invalid QVariant for it and signals of the typed
    // sub-property do not reach it.
    m_internalToProperty[internal] = varChild;
    (*variantToInternal())[varChild] = internal;
    return varChild;
}

// The typed sub-property is already going away: only its mirror is deleted.
void QtVariantPropertyManagerPrivate::removeSubProperty(QtVariantProperty *property)
{
    // Has to be read before the delete, because uninitializeProperty() erases the entry while the
    // mirror is destroyed.
    QtProperty *internal = internalPropertyOf(property);
    // After the delete only the address is used. The map compares it as a key and does not follow
    // it.
    const QtProperty *key = property;
    const bool wasDestroyingSubProperties = m_destroyingSubProperties;
    m_destroyingSubProperties = true;
    delete property;
    m_destroyingSubProperties = wasDestroyingSubProperties;
    // uninitializeProperty() may have taken out both entries by now; removing a key that is not
    // there does nothing.
    m_internalToProperty.remove(internal);
    variantToInternal()->remove(key);
}

// Sends a typed change on as two signals: valueChanged with the new value, then propertyChanged,
// which carries no value and tells listeners such as a property browser to read the property
// again. Typed managers that work for a mirror end up here too, so a change to one coordinate is
// reported for its mirror.
void QtVariantPropertyManagerPrivate::valueChanged(QtProperty *property, const QVariant &val)
{
    QtVariantProperty *varProp = variantOf(property);
    if (!varProp)
        return;
    emit q_ptr->valueChanged(varProp, val);
    emit q_ptr->propertyChanged(varProp);
}

// Reports the attribute under its public name. No propertyChanged follows, unlike for a changed
// value.
void QtVariantPropertyManagerPrivate::attributeChanged(QtProperty *property, const QString &attribute,
                                                       const QVariant &val)
{
    if (QtVariantProperty *varProp = variantOf(property))
        emit q_ptr->attributeChanged(varProp, attribute, val);
}

// The typed signal carries both bounds at once, so both are reported, the minimum first, even if
// only one has moved. Raising the maximum of a range 0 to 10 to 20 reports "minimum" 0 and then
// "maximum" 20.
void QtVariantPropertyManagerPrivate::rangeChanged(QtProperty *property, const QVariant &min, const QVariant &max)
{
    if (QtVariantProperty *varProp = variantOf(property)) {
        emit q_ptr->attributeChanged(varProp, minimumAttribute, min);
        emit q_ptr->attributeChanged(varProp, maximumAttribute, max);
    }
}

// This and the next three functions give the ids of property types that have no value class of
// their own to name them. An id is given out at run time on the first call and stays the same
// until the program ends, so it can be compared but not used as a case label or stored for a later
// run.
int QtVariantPropertyManager::enumTypeId()
{
    static const int id = qRegisterMetaType<QtEnumPropertyType>("QtEnumPropertyType");
    return id;
}

int QtVariantPropertyManager::flagTypeId()
{
    static const int id = qRegisterMetaType<QtFlagPropertyType>("QtFlagPropertyType");
    return id;
}

int QtVariantPropertyManager::groupTypeId()
{
    static const int id = qRegisterMetaType<QtGroupPropertyType>("QtGroupPropertyType");
    return id;
}

int QtVariantPropertyManager::displayFieldTypeId()
{
    static const int id = qRegisterMetaType<QtDisplayFieldPropertyType>("QtDisplayFieldPropertyType");
    return id;
}

// Unlike the ids above, this one names the type of an attribute's value, the "enumIcons" of an
// enumeration. No property is created with it.
int QtVariantPropertyManager::iconMapTypeId()
{
    static const int id = qRegisterMetaType<QtIconMap>("QtIconMap");
    return id;
}

// Fills the type table and wires up the typed managers, one block for each type. A new type needs
// its row, its signals, and its manager in ValueManagers if it has a value; attributes also need
// branches in attributeValue() and setAttribute(). The managers are children of this object, which
// is how they are destroyed and how the editor factory finds them.
QtVariantPropertyManager::QtVariantPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtVariantPropertyManagerPrivate(this))
{
    using Self = QtVariantPropertyManager;
    QtVariantPropertyManagerPrivate *d = d_ptr.get();

    auto *intManager = new QtIntPropertyManager(this);
    // The row promises attributes that attributeValue() and setAttribute() then have to handle for
    // this manager class. An attribute left out of the row is refused before the manager is asked.
    d->addType(QMetaType::Int, intManager, QMetaType::Int,
               {{minimumAttribute, QMetaType::Int}, {maximumAttribute, QMetaType::Int},
                {singleStepAttribute, QMetaType::Int}});
    // The slots are overloaded on the type of the value, so qOverload has to pick the one whose
    // arguments fit the signal.
    connect(intManager, &QtIntPropertyManager::valueChanged, this, qOverload<QtProperty *, int>(&Self::slotValueChanged));
    connect(intManager, &QtIntPropertyManager::rangeChanged, this,
            qOverload<QtProperty *, int, int>(&Self::slotRangeChanged));
    connect(intManager, &QtIntPropertyManager::singleStepChanged, this,
            qOverload<QtProperty *, int>(&Self::slotSingleStepChanged));

    auto *doubleManager = new QtDoublePropertyManager(this);
    // The number of decimals is an int although the bounds and the step are doubles.
    d->addType(QMetaType::Double, doubleManager, QMetaType::Double,
               {{minimumAttribute, QMetaType::Double}, {maximumAttribute, QMetaType::Double},
                {singleStepAttribute, QMetaType::Double}, {decimalsAttribute, QMetaType::Int}});
    connect(doubleManager, &QtDoublePropertyManager::valueChanged, this,
            qOverload<QtProperty *, double>(&Self::slotValueChanged));
    connect(doubleManager, &QtDoublePropertyManager::rangeChanged, this,
            qOverload<QtProperty *, double, double>(&Self::slotRangeChanged));
    connect(doubleManager, &QtDoublePropertyManager::singleStepChanged, this,
            qOverload<QtProperty *, double>(&Self::slotSingleStepChanged));
    connect(doubleManager, &QtDoublePropertyManager::decimalsChanged, this, &Self::slotDecimalsChanged);

    auto *boolManager = new QtBoolPropertyManager(this);
    d->addType(QMetaType::Bool, boolManager, QMetaType::Bool);
    connect(boolManager, &QtBoolPropertyManager::valueChanged, this,
            qOverload<QtProperty *, bool>(&Self::slotValueChanged));

    auto *stringManager = new QtStringPropertyManager(this);
    d->addType(QMetaType::QString, stringManager, QMetaType::QString,
               {{regExpAttribute, QMetaType::QRegularExpression}});
    connect(stringManager, &QtStringPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QString &>(&Self::slotValueChanged));
    connect(stringManager, &QtStringPropertyManager::regExpChanged, this, &Self::slotRegExpChanged);

    auto *dateManager = new QtDatePropertyManager(this);
    d->addType(QMetaType::QDate, dateManager, QMetaType::QDate,
               {{minimumAttribute, QMetaType::QDate}, {maximumAttribute, QMetaType::QDate}});
    connect(dateManager, &QtDatePropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QDate &>(&Self::slotValueChanged));
    connect(dateManager, &QtDatePropertyManager::rangeChanged, this,
            qOverload<QtProperty *, const QDate &, const QDate &>(&Self::slotRangeChanged));

    // A type entered without attributes, as here, gives an invalid QVariant for any attribute
    // name, and setAttribute() stops at its first test.
    auto *timeManager = new QtTimePropertyManager(this);
    d->addType(QMetaType::QTime, timeManager, QMetaType::QTime);
    connect(timeManager, &QtTimePropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QTime &>(&Self::slotValueChanged));

    auto *dateTimeManager = new QtDateTimePropertyManager(this);
    d->addType(QMetaType::QDateTime, dateTimeManager, QMetaType::QDateTime);
    connect(dateTimeManager, &QtDateTimePropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QDateTime &>(&Self::slotValueChanged));

    auto *keySequenceManager = new QtKeySequencePropertyManager(this);
    d->addType(QMetaType::QKeySequence, keySequenceManager, QMetaType::QKeySequence);
    connect(keySequenceManager, &QtKeySequencePropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QKeySequence &>(&Self::slotValueChanged));

    auto *charManager = new QtCharPropertyManager(this);
    d->addType(QMetaType::QChar, charManager, QMetaType::QChar);
    connect(charManager, &QtCharPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QChar &>(&Self::slotValueChanged));

    auto *localeManager = new QtLocalePropertyManager(this);
    d->addType(QMetaType::QLocale, localeManager, QMetaType::QLocale);
    connect(localeManager, &QtLocalePropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QLocale &>(&Self::slotValueChanged));
    // The sub-properties of a composite belong to the sub-manager, not to the composite's manager.
    // Without this connection, a change made to one of them would not be reported for its mirror.
    connect(localeManager->subEnumPropertyManager(), &QtEnumPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    // These two keep the mirrors in step when the typed composite gains or loses sub-properties
    // after its creation. The same pair follows for the other composites.
    connect(localeManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(localeManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    auto *pointManager = new QtPointPropertyManager(this);
    // Points are entered without a range, so only the values of the coordinates are connected, not
    // their ranges as for sizes and rectangles.
    d->addType(QMetaType::QPoint, pointManager, QMetaType::QPoint);
    connect(pointManager, &QtPointPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QPoint &>(&Self::slotValueChanged));
    connect(pointManager->subIntPropertyManager(), &QtIntPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    connect(pointManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(pointManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    auto *pointFManager = new QtPointFPropertyManager(this);
    d->addType(QMetaType::QPointF, pointFManager, QMetaType::QPointF, {{decimalsAttribute, QMetaType::Int}});
    connect(pointFManager, &QtPointFPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QPointF &>(&Self::slotValueChanged));
    connect(pointFManager, &QtPointFPropertyManager::decimalsChanged, this, &Self::slotDecimalsChanged);
    connect(pointFManager->subDoublePropertyManager(), &QtDoublePropertyManager::valueChanged, this,
            qOverload<QtProperty *, double>(&Self::slotValueChanged));
    connect(pointFManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(pointFManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    auto *sizeManager = new QtSizePropertyManager(this);
    d->addType(QMetaType::QSize, sizeManager, QMetaType::QSize,
               {{minimumAttribute, QMetaType::QSize}, {maximumAttribute, QMetaType::QSize}});
    connect(sizeManager, &QtSizePropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QSize &>(&Self::slotValueChanged));
    connect(sizeManager, &QtSizePropertyManager::rangeChanged, this,
            qOverload<QtProperty *, const QSize &, const QSize &>(&Self::slotRangeChanged));
    connect(sizeManager->subIntPropertyManager(), &QtIntPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    // Width and height have bounds of their own. When they move, the mirrors report "minimum" and
    // "maximum" as integers, while the size itself reports them as QSize through the connection
    // above.
    connect(sizeManager->subIntPropertyManager(), &QtIntPropertyManager::rangeChanged, this,
            qOverload<QtProperty *, int, int>(&Self::slotRangeChanged));
    connect(sizeManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(sizeManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    auto *sizeFManager = new QtSizeFPropertyManager(this);
    d->addType(QMetaType::QSizeF, sizeFManager, QMetaType::QSizeF,
               {{minimumAttribute, QMetaType::QSizeF}, {maximumAttribute, QMetaType::QSizeF},
                {decimalsAttribute, QMetaType::Int}});
    connect(sizeFManager, &QtSizeFPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QSizeF &>(&Self::slotValueChanged));
    connect(sizeFManager, &QtSizeFPropertyManager::rangeChanged, this,
            qOverload<QtProperty *, const QSizeF &, const QSizeF &>(&Self::slotRangeChanged));
    connect(sizeFManager, &QtSizeFPropertyManager::decimalsChanged, this, &Self::slotDecimalsChanged);
    connect(sizeFManager->subDoublePropertyManager(), &QtDoublePropertyManager::valueChanged, this,
            qOverload<QtProperty *, double>(&Self::slotValueChanged));
    connect(sizeFManager->subDoublePropertyManager(), &QtDoublePropertyManager::rangeChanged, this,
            qOverload<QtProperty *, double, double>(&Self::slotRangeChanged));
    connect(sizeFManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(sizeFManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    auto *rectManager = new QtRectPropertyManager(this);
    // A rectangle is limited by one enclosing rectangle, held as a single "constraint", in place
    // of a minimum and a maximum.
    d->addType(QMetaType::QRect, rectManager, QMetaType::QRect, {{constraintAttribute, QMetaType::QRect}});
    connect(rectManager, &QtRectPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QRect &>(&Self::slotValueChanged));
    connect(rectManager, &QtRectPropertyManager::constraintChanged, this,
            qOverload<QtProperty *, const QRect &>(&Self::slotConstraintChanged));
    connect(rectManager->subIntPropertyManager(), &QtIntPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    // The integer sub-properties still have ranges, and their changes go to the mirrors as
    // "minimum" and "maximum".
    connect(rectManager->subIntPropertyManager(), &QtIntPropertyManager::rangeChanged, this,
            qOverload<QtProperty *, int, int>(&Self::slotRangeChanged));
    connect(rectManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(rectManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    auto *rectFManager = new QtRectFPropertyManager(this);
    d->addType(QMetaType::QRectF, rectFManager, QMetaType::QRectF,
               {{constraintAttribute, QMetaType::QRectF}, {decimalsAttribute, QMetaType::Int}});
    connect(rectFManager, &QtRectFPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QRectF &>(&Self::slotValueChanged));
    connect(rectFManager, &QtRectFPropertyManager::constraintChanged, this,
            qOverload<QtProperty *, const QRectF &>(&Self::slotConstraintChanged));
    connect(rectFManager, &QtRectFPropertyManager::decimalsChanged, this, &Self::slotDecimalsChanged);
    connect(rectFManager->subDoublePropertyManager(), &QtDoublePropertyManager::valueChanged, this,
            qOverload<QtProperty *, double>(&Self::slotValueChanged));
    connect(rectFManager->subDoublePropertyManager(), &QtDoublePropertyManager::rangeChanged, this,
            qOverload<QtProperty *, double, double>(&Self::slotRangeChanged));
    connect(rectFManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(rectFManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    auto *colorManager = new QtColorPropertyManager(this);
    d->addType(QMetaType::QColor, colorManager, QMetaType::QColor);
    connect(colorManager, &QtColorPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QColor &>(&Self::slotValueChanged));
    connect(colorManager->subIntPropertyManager(), &QtIntPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    connect(colorManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(colorManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    const int enumId = enumTypeId();
    auto *enumManager = new QtEnumPropertyManager(this);
    // The type id says "enumeration" while the value type is int, so value() gives the index and
    // setValue() takes whatever converts to an int.
    d->addType(enumId, enumManager, QMetaType::Int,
               {{enumNamesAttribute, QMetaType::QStringList}, {enumIconsAttribute, iconMapTypeId()}});
    connect(enumManager, &QtEnumPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    connect(enumManager, &QtEnumPropertyManager::enumNamesChanged, this, &Self::slotEnumNamesChanged);
    connect(enumManager, &QtEnumPropertyManager::enumIconsChanged, this, &Self::slotEnumIconsChanged);

    auto *sizePolicyManager = new QtSizePolicyPropertyManager(this);
    d->addType(QMetaType::QSizePolicy, sizePolicyManager, QMetaType::QSizePolicy);
    connect(sizePolicyManager, &QtSizePolicyPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QSizePolicy &>(&Self::slotValueChanged));
    connect(sizePolicyManager->subIntPropertyManager(), &QtIntPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    connect(sizePolicyManager->subIntPropertyManager(), &QtIntPropertyManager::rangeChanged, this,
            qOverload<QtProperty *, int, int>(&Self::slotRangeChanged));
    connect(sizePolicyManager->subEnumPropertyManager(), &QtEnumPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    // The choices offered by an enumeration sub-property are an attribute of its mirror, so a
    // change of the names is passed on as well.
    connect(sizePolicyManager->subEnumPropertyManager(), &QtEnumPropertyManager::enumNamesChanged, this,
            &Self::slotEnumNamesChanged);
    connect(sizePolicyManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(sizePolicyManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    // The font needs the most wiring of the composites: its sub-properties are spread over an
    // integer, an enumeration and a boolean sub-manager, and each has to be connected by itself.
    auto *fontManager = new QtFontPropertyManager(this);
    d->addType(QMetaType::QFont, fontManager, QMetaType::QFont);
    connect(fontManager, &QtFontPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QFont &>(&Self::slotValueChanged));
    connect(fontManager->subIntPropertyManager(), &QtIntPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    connect(fontManager->subIntPropertyManager(), &QtIntPropertyManager::rangeChanged, this,
            qOverload<QtProperty *, int, int>(&Self::slotRangeChanged));
    connect(fontManager->subEnumPropertyManager(), &QtEnumPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    connect(fontManager->subEnumPropertyManager(), &QtEnumPropertyManager::enumNamesChanged, this,
            &Self::slotEnumNamesChanged);
    connect(fontManager->subBoolPropertyManager(), &QtBoolPropertyManager::valueChanged, this,
            qOverload<QtProperty *, bool>(&Self::slotValueChanged));
    connect(fontManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(fontManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    auto *cursorManager = new QtCursorPropertyManager(this);
    d->addType(QMetaType::QCursor, cursorManager, QMetaType::QCursor);
    connect(cursorManager, &QtCursorPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QCursor &>(&Self::slotValueChanged));

    const int flagId = flagTypeId();
    auto *flagManager = new QtFlagPropertyManager(this);
    // The property holds the combined bits as one int, and the sub-properties are booleans.
    // Setting new flag names can replace those sub-properties, which is what the insert and remove
    // connections below follow.
    d->addType(flagId, flagManager, QMetaType::Int, {{flagNamesAttribute, QMetaType::QStringList}});
    connect(flagManager, &QtFlagPropertyManager::valueChanged, this,
            qOverload<QtProperty *, int>(&Self::slotValueChanged));
    connect(flagManager, &QtFlagPropertyManager::flagNamesChanged, this, &Self::slotFlagNamesChanged);
    connect(flagManager->subBoolPropertyManager(), &QtBoolPropertyManager::valueChanged, this,
            qOverload<QtProperty *, bool>(&Self::slotValueChanged));
    connect(flagManager, &QtAbstractPropertyManager::propertyInserted, this, &Self::slotPropertyInserted);
    connect(flagManager, &QtAbstractPropertyManager::propertyRemoved, this, &Self::slotPropertyRemoved);

    const int groupId = groupTypeId();
    // A group only holds other properties. Its value type UnknownType makes setValue() return
    // early, and there is no value signal to connect. The row is still needed, because
    // isPropertyTypeSupported() looks for it.
    d->addType(groupId, new QtGroupPropertyManager(this), QMetaType::UnknownType);

    const int displayFieldId = displayFieldTypeId();
    auto *displayFieldManager = new QtDisplayFieldPropertyManager(this);
    // The value and the "displayField" attribute are both string lists: the attribute holds the
    // fields on offer, the value those chosen from them.
    d->addType(displayFieldId, displayFieldManager, QMetaType::QStringList,
               {{displayFieldAttribute, QMetaType::QStringList}, {displayFieldKindAttribute, QMetaType::Int}});
    connect(displayFieldManager, &QtDisplayFieldPropertyManager::valueChanged, this,
            qOverload<QtProperty *, const QStringList &>(&Self::slotValueChanged));
    connect(displayFieldManager, &QtDisplayFieldPropertyManager::displayFieldChanged, this,
            &Self::slotDisplayFieldChanged);
}

// Every property goes first, while the typed managers still exist; they are
// child objects and go with the manager afterwards.
QtVariantPropertyManager::~QtVariantPropertyManager()
{
    clear();
}

QtVariantProperty *QtVariantPropertyManager::variantProperty(const QtProperty *property) const
{
    // Also the test for a property of this manager: one that belongs elsewhere, a typed property
    // included, gives null.
    const auto it = d_ptr->m_propertyToType.constFind(property);
    return it == d_ptr->m_propertyToType.cend() ? nullptr : it->first;
}

bool QtVariantPropertyManager::isPropertyTypeSupported(int propertyType) const
{
    // Asks whether there is a row, not what it says: a group is supported although its value type
    // is UnknownType, which is 0.
    return d_ptr->m_typeToValueType.contains(propertyType);
}

QtVariantProperty *QtVariantPropertyManager::addProperty(int propertyType, const QString &name)
{
    // Refused before any state is changed, so an unknown type leaves nothing to undo.
    if (!isPropertyTypeSupported(propertyType))
        return nullptr;

    // Both fields are saved because calls nest. Adding a QPoint property sets the type to QPoint;
    // while it is initialized, each integer coordinate calls addProperty() again with int.
    // Restoring afterwards leaves the outer call with QPoint and with the creating flag still set,
    // which keeps slotPropertyInserted() quiet until the outer property is done.
    const bool wasCreating = d_ptr->m_creatingProperty;
    const int pendingType = d_ptr->m_propertyType;
    d_ptr->m_creatingProperty = true;
    d_ptr->m_propertyType = propertyType;
    // The base class calls back into createProperty() and initializeProperty(), so the property
    // comes back with its typed partner and its mirrors in place.
    QtProperty *property = QtAbstractPropertyManager::addProperty(name);
    d_ptr->m_creatingProperty = wasCreating;
    d_ptr->m_propertyType = pendingType;
    return property ? variantProperty(property) : nullptr;
}

// Enumerations give the index, flags the bits, display fields the chosen list.
QVariant QtVariantPropertyManager::value(const QtProperty *property) const
{
    // The map is shared by the variant managers, so this works for a property of another variant
    // manager too. setValue() is stricter and goes by this manager's own type table.
    QtProperty *internal = internalPropertyOf(property);
    if (!internal)
        return QVariant();
    QVariant result;
    // The typed property's manager is asked, not the one entered for the type, because the partner
    // of a mirror lives in a composite's sub-manager. For a group no class matches and the result
    // stays invalid.
    ValueManagers::visit(internal->propertyManager(),
                         [&](auto *manager) { result = QVariant::fromValue(manager->value(internal)); });
    return result;
}

int QtVariantPropertyManager::valueType(const QtProperty *property) const
{
    return valueType(propertyType(property));
}

int QtVariantPropertyManager::valueType(int propertyType) const
{
    // The default 0 is QMetaType::UnknownType, so an unknown type looks like a type without a
    // value and setValue() leaves it alone.
    return d_ptr->m_typeToValueType.value(propertyType, 0);
}

int QtVariantPropertyManager::propertyType(const QtProperty *property) const
{
    const auto it = d_ptr->m_propertyToType.constFind(property);
    return it == d_ptr->m_propertyToType.cend() ? 0 : it->second;
}

QVariant QtVariantPropertyManager::attributeValue(const QtProperty *property, const QString &attribute) const
{
    // The table is asked before the typed manager, so a name that is not listed for the type gives
    // an invalid QVariant here. For mirrors the type is that of the mirror: the width of a size is
    // an int property and has "singleStep", which the size itself does not have.
    const auto typeIt = d_ptr->m_typeToAttributeToAttributeType.constFind(propertyType(property));
    if (typeIt == d_ptr->m_typeToAttributeToAttributeType.cend() || !typeIt->contains(attribute))
        return QVariant();
    QtProperty *internal = internalPropertyOf(property);
    if (!internal)
        return QVariant();

    QtAbstractPropertyManager *manager = internal->propertyManager();
    // One branch for each manager class that has attributes, matching the rows entered in the
    // constructor and the branches in setAttribute(). An attribute added in one of the three
    // places has to be added in the other two.
    if (auto *m = qobject_cast<QtIntPropertyManager *>(manager))
        return attribute == singleStepAttribute ? QVariant(m->singleStep(internal)) : rangeValue(m, internal, attribute);
    if (auto *m = qobject_cast<QtDoublePropertyManager *>(manager)) {
        if (attribute == singleStepAttribute)
            return m->singleStep(internal);
        return attribute == decimalsAttribute ? decimalsValue(m, internal, attribute)
                                              : rangeValue(m, internal, attribute);
    }
    if (auto *m = qobject_cast<QtStringPropertyManager *>(manager))
        return attribute == regExpAttribute ? QVariant(m->regExp(internal)) : QVariant();
    if (auto *m = qobject_cast<QtDatePropertyManager *>(manager))
        return rangeValue(m, internal, attribute);
    if (auto *m = qobject_cast<QtPointFPropertyManager *>(manager))
        return decimalsValue(m, internal, attribute);
    if (auto *m = qobject_cast<QtSizePropertyManager *>(manager))
        return rangeValue(m, internal, attribute);
    if (auto *m = qobject_cast<QtSizeFPropertyManager *>(manager)) {
        return attribute == decimalsAttribute ? decimalsValue(m, internal, attribute)
                                              : rangeValue(m, internal, attribute);
    }
    if (auto *m = qobject_cast<QtRectPropertyManager *>(manager))
        return attribute == constraintAttribute ? QVariant(m->constraint(internal)) : QVariant();
    if (auto *m = qobject_cast<QtRectFPropertyManager *>(manager)) {
        return attribute == constraintAttribute ? QVariant(m->constraint(internal))
                                                : decimalsValue(m, internal, attribute);
    }
    if (auto *m = qobject_cast<QtEnumPropertyManager *>(manager)) {
        if (attribute == enumNamesAttribute)
            return m->enumNames(internal);
        // The icon map is a registered type and not one QVariant has a constructor for, so it is
        // wrapped by fromValue().
        if (attribute == enumIconsAttribute)
            return QVariant::fromValue<QtIconMap>(m->enumIcons(internal));
        return QVariant();
    }
    if (auto *m = qobject_cast<QtFlagPropertyManager *>(manager))
        return attribute == flagNamesAttribute ? QVariant(m->flagNames(internal)) : QVariant();
    if (auto *m = qobject_cast<QtDisplayFieldPropertyManager *>(manager)) {
        if (attribute == displayFieldAttribute)
            return m->allDisplayField(internal);
        if (attribute == displayFieldKindAttribute)
            return m->displayFieldKind(internal);
        return QVariant();
    }
    return QVariant();
}

QStringList QtVariantPropertyManager::attributes(int propertyType) const
{
    // The names come in alphabetical order because they are the keys of a QMap: an int property
    // gives "maximum", "minimum", "singleStep". An unknown type or one without attributes gives an
    // empty list.
    return d_ptr->m_typeToAttributeToAttributeType.value(propertyType).keys();
}

int QtVariantPropertyManager::attributeType(int propertyType, const QString &attribute) const
{
    const auto typeIt = d_ptr->m_typeToAttributeToAttributeType.constFind(propertyType);
    // No row means that the type is unknown or has no attributes; 0 stands for both, as it does
    // for an attribute that is not listed.
    if (typeIt == d_ptr->m_typeToAttributeToAttributeType.cend())
        return 0;
    return typeIt->value(attribute, 0);
}

// A value of another type is taken when it converts to the property's value
// type; one that does not convert changes nothing (it is never stored as the
// type's default).
void QtVariantPropertyManager::setValue(QtProperty *property, const QVariant &val)
{
    // An invalid QVariant is not a request to reset the property; it is ignored.
    const int valType = val.userType();
    if (valType == QMetaType::UnknownType)
        return;
    // Also UnknownType for a property this manager did not make, so such a property is not
    // touched.
    const int propType = valueType(property);
    if (propType == QMetaType::UnknownType)
        return;
    // Converts a copy and relies on the result of convert(), since a failed conversion leaves the
    // copy without the old value. For an int property the string "12" becomes 12 and is set; "abc"
    // fails and the property keeps its value.
    QVariant converted = val;
    if (valType != propType && !converted.convert(QMetaType(propType)))
        return;
    QtProperty *internal = internalPropertyOf(property);
    if (!internal)
        return;

    // The value type is read off the manager's value(), so the right setter gets the right class.
    // Nothing is emitted here: if the typed manager reports a change, it comes back through
    // slotValueChanged(), which is why a change made in an editor and one made by this call look
    // the same to listeners.
    ValueManagers::visit(internal->propertyManager(), [&](auto *manager) {
        using Value = std::decay_t<decltype(manager->value(internal))>;
        manager->setValue(internal, converted.value<Value>());
    });
}

// A value of one of the toolkit's own types is converted to the attribute's
// type, giving that type's default when it does not convert; a value of a
// registered type is taken only when it is of the attribute's type itself.
void QtVariantPropertyManager::setAttribute(QtProperty *property, const QString &attribute, const QVariant &value)
{
    // Reading the attribute first tells whether the property has it at all. An invalid result
    // means a name not listed for the type or a property without a typed partner.
    const QVariant oldAttr = attributeValue(property, attribute);
    if (!oldAttr.isValid())
        return;
    const int valType = value.userType();
    if (valType == QMetaType::UnknownType)
        return;
    // Ids of registered types start at QMetaType::User. An int given for the double "minimum"
    // therefore passes and is converted below, while an icon map given for "enumNames" is dropped
    // here.
    const int attrType = attributeType(propertyType(property), attribute);
    if (valType != attrType && valType >= QMetaType::User)
        return;
    QtProperty *internal = internalPropertyOf(property);
    if (!internal)
        return;

    // The branches follow those of attributeValue(). As with setValue(), the report to listeners
    // comes from the typed manager's own signal and not from here.
    QtAbstractPropertyManager *manager = internal->propertyManager();
    if (auto *m = qobject_cast<QtIntPropertyManager *>(manager)) {
        if (attribute == singleStepAttribute)
            m->setSingleStep(internal, value.toInt());
        else
            setRangeAttribute(m, internal, attribute, value);
    } else if (auto *m = qobject_cast<QtDoublePropertyManager *>(manager)) {
        // The order does not matter for the result, since the names differ: the step is handled
        // directly, the decimals helper answers whether it took the attribute, and what is left
        // goes to the range.
        if (attribute == singleStepAttribute)
            m->setSingleStep(internal, value.toDouble());
        else if (!setDecimalsAttribute(m, internal, attribute, value))
            setRangeAttribute(m, internal, attribute, value);
    } else if (auto *m = qobject_cast<QtStringPropertyManager *>(manager)) {
        if (attribute == regExpAttribute)
            m->setRegExp(internal, value.toRegularExpression());
    } else if (auto *m = qobject_cast<QtDatePropertyManager *>(manager)) {
        setRangeAttribute(m, internal, attribute, value);
    } else if (auto *m = qobject_cast<QtPointFPropertyManager *>(manager)) {
        setDecimalsAttribute(m, internal, attribute, value);
    } else if (auto *m = qobject_cast<QtSizePropertyManager *>(manager)) {
        setRangeAttribute(m, internal, attribute, value);
    } else if (auto *m = qobject_cast<QtSizeFPropertyManager *>(manager)) {
        // The bounds are QSizeF and the decimals an int, so the decimals are tried first and the
        // range helper is called only when the name was another one.
        if (!setDecimalsAttribute(m, internal, attribute, value))
            setRangeAttribute(m, internal, attribute, value);
    } else if (auto *m = qobject_cast<QtRectPropertyManager *>(manager)) {
        if (attribute == constraintAttribute)
            m->setConstraint(internal, value.toRect());
    } else if (auto *m = qobject_cast<QtRectFPropertyManager *>(manager)) {
        if (attribute == constraintAttribute)
            m->setConstraint(internal, value.toRectF());
        else
            setDecimalsAttribute(m, internal, attribute, value);
    } else if (auto *m = qobject_cast<QtEnumPropertyManager *>(manager)) {
        // Icons have no conversion from the toolkit's own types. A string given for "enumIcons"
        // passes the type test above and, not being an icon map, clears the icons.
        if (attribute == enumNamesAttribute)
            m->setEnumNames(internal, value.toStringList());
        else if (attribute == enumIconsAttribute)
            m->setEnumIcons(internal, valType == iconMapTypeId() ? value.value<QtIconMap>() : QtIconMap());
    } else if (auto *m = qobject_cast<QtFlagPropertyManager *>(manager)) {
        if (attribute == flagNamesAttribute)
            m->setFlagNames(internal, value.toStringList());
    } else if (auto *m = qobject_cast<QtDisplayFieldPropertyManager *>(manager)) {
        if (attribute == displayFieldAttribute)
            m->setAllDisplayField(internal, value.toStringList());
        else if (attribute == displayFieldKindAttribute)
            m->setDisplayFieldKind(internal, value.toInt());
    }
}

bool QtVariantPropertyManager::hasValue(const QtProperty *property) const
{
    // The group is the one type treated as having no value. The comparison is with the type id, so
    // a property without a type here counts as having one.
    return propertyType(property) != groupTypeId();
}

QString QtVariantPropertyManager::valueText(const QtProperty *property) const
{
    // The typed property writes the text, so the mirror and its partner read alike, and the
    // formatting follows the typed manager's settings. Without a partner the text is empty.
    const QtProperty *internal = internalPropertyOf(property);
    return internal ? internal->valueText() : QString();
}

QIcon QtVariantPropertyManager::valueIcon(const QtProperty *property) const
{
    const QtProperty *internal = internalPropertyOf(property);
    return internal ? internal->valueIcon() : QIcon();
}

// The typed property is made in the sub-manager of the type; its typed
// sub-properties are mirrored in their order. A mirror being made gets no
// typed property of its own: it is linked to the typed sub-property.
void QtVariantPropertyManager::initializeProperty(QtProperty *property)
{
    // Relies on createProperty() having entered the property and its type already; a property that
    // is not entered is left without a typed partner.
    QtVariantProperty *varProp = variantProperty(property);
    if (!varProp)
        return;
    QtAbstractPropertyManager *manager = d_ptr->m_typeToPropertyManager.value(propertyType(property), nullptr);
    if (!manager)
        return;

    // Linked only after the typed property is complete, so signals the typed manager sends while
    // building it find no variant property and are dropped. For a mirror this whole step is
    // skipped and internal stays null.
    QtProperty *internal = nullptr;
    if (!d_ptr->m_creatingSubProperties) {
        internal = manager->addProperty(QString());
        d_ptr->m_internalToProperty[internal] = varProp;
    }
    (*variantToInternal())[varProp] = internal;
    // A mirror stops here. createSubProperty() overwrites the null entry as soon as addProperty()
    // has returned.
    if (!internal)
        return;

    // Each mirror goes behind the last one made. A child without a mirror does not move the mark:
    // of three children with an unsupported second one, the third is placed right behind the
    // first.
    QtVariantProperty *lastProperty = nullptr;
    const QList<QtProperty *> children = internal->subProperties();
    for (QtProperty *child : children) {
        if (QtVariantProperty *prop = d_ptr->createSubProperty(varProp, lastProperty, child))
            lastProperty = prop;
    }
}

void QtVariantPropertyManager::uninitializeProperty(QtProperty *property)
{
    // A property that is not entered, or was taken out before, has nothing to release.
    const auto typeIt = d_ptr->m_propertyToType.find(property);
    if (typeIt == d_ptr->m_propertyToType.end())
        return;

    // The map may already have been destroyed when a property dies at program exit. Without this
    // test, using it then would touch a destroyed object.
    if (variantToInternal.exists()) {
        const auto it = variantToInternal->find(property);
        if (it != variantToInternal->end()) {
            // Both links are cut before the typed property is deleted. Its destruction can send
            // signals that reach slotPropertyRemoved() and change the same maps, so the iterator
            // must not be needed any more, and a signal for the property itself should find no
            // partner.
            QtProperty *internal = it.value();
            variantToInternal->erase(it);
            if (internal) {
                d_ptr->m_internalToProperty.remove(internal);
                // A top-level property owns its typed partner and takes it along. When a mirror is
                // removed because its typed sub-property is going away, the flag is set and the
                // deletion is left to the typed side.
                if (!d_ptr->m_destroyingSubProperties)
                    delete internal;
            }
        }
    }
    // Done last, so the type of the property can still be looked up while its typed partner is
    // being deleted.
    d_ptr->m_propertyToType.remove(property);
}

QtProperty *QtVariantPropertyManager::createProperty()
{
    // The base class offers an addProperty() without a type. Called that way there is no type to
    // give the property, so none is made.
    if (!d_ptr->m_creatingProperty)
        return nullptr;
    auto *property = new QtVariantProperty(this);
    // Has to happen before initializeProperty() runs, which finds both the variant property and
    // its type in this map.
    d_ptr->m_propertyToType.insert(property, std::make_pair(property, d_ptr->m_propertyType));
    return property;
}

// The slots from here on only pack their arguments into a QVariant; the property they receive is
// the typed one. This one serves integers, enumerations and flags, whose values are all ints, and
// the sub-properties of the same kinds.
void QtVariantPropertyManager::slotValueChanged(QtProperty *property, int val) { d_ptr->valueChanged(property, val); }

// Also receives the ranges of integer sub-properties, such as the width of a size whose bounds
// have changed.
void QtVariantPropertyManager::slotRangeChanged(QtProperty *property, int min, int max)
{
    d_ptr->rangeChanged(property, min, max);
}

void QtVariantPropertyManager::slotSingleStepChanged(QtProperty *property, int step)
{
    d_ptr->attributeChanged(property, singleStepAttribute, step);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, double val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotRangeChanged(QtProperty *property, double min, double max)
{
    d_ptr->rangeChanged(property, min, max);
}

void QtVariantPropertyManager::slotSingleStepChanged(QtProperty *property, double step)
{
    d_ptr->attributeChanged(property, singleStepAttribute, step);
}

// Shared by the managers with decimals: real numbers and the real-valued points, sizes and
// rectangles.
void QtVariantPropertyManager::slotDecimalsChanged(QtProperty *property, int prec)
{
    d_ptr->attributeChanged(property, decimalsAttribute, prec);
}

// Besides plain booleans it gets the single flags of a flag property and the boolean parts of a
// font, each reported for its mirror.
void QtVariantPropertyManager::slotValueChanged(QtProperty *property, bool val) { d_ptr->valueChanged(property, val); }

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QString &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotRegExpChanged(QtProperty *property, const QRegularExpression &regExp)
{
    d_ptr->attributeChanged(property, regExpAttribute, regExp);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QDate &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotRangeChanged(QtProperty *property, const QDate &min, const QDate &max)
{
    d_ptr->rangeChanged(property, min, max);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QTime &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QDateTime &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QKeySequence &val)
{
    d_ptr->valueChanged(property, QVariant::fromValue(val));
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QChar &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QLocale &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QPoint &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QPointF &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QSize &val)
{
    d_ptr->valueChanged(property, val);
}

// The bounds of the size as a whole; those of its width and height come as integers through the
// int overload.
void QtVariantPropertyManager::slotRangeChanged(QtProperty *property, const QSize &min, const QSize &max)
{
    d_ptr->rangeChanged(property, min, max);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QSizeF &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotRangeChanged(QtProperty *property, const QSizeF &min, const QSizeF &max)
{
    d_ptr->rangeChanged(property, min, max);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QRect &val)
{
    d_ptr->valueChanged(property, val);
}

// A constraint is one attribute, so one signal is sent, not the pair that a range gives.
void QtVariantPropertyManager::slotConstraintChanged(QtProperty *property, const QRect &val)
{
    d_ptr->attributeChanged(property, constraintAttribute, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QRectF &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotConstraintChanged(QtProperty *property, const QRectF &val)
{
    d_ptr->attributeChanged(property, constraintAttribute, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QColor &val)
{
    d_ptr->valueChanged(property, val);
}

// Also reached from the enumeration sub-properties of fonts and size policies, in which case the
// mirror reports the new names.
void QtVariantPropertyManager::slotEnumNamesChanged(QtProperty *property, const QStringList &enumNames)
{
    d_ptr->attributeChanged(property, enumNamesAttribute, enumNames);
}

void QtVariantPropertyManager::slotEnumIconsChanged(QtProperty *property, const QMap<int, QIcon> &enumIcons)
{
    // Copies the map into the QVariant under the registered id, so the reference need not outlive
    // the call. This constructor reads the object through an untyped pointer: QtIconMap has to
    // remain the same type as the map in the slot's signature, and the compiler will not check it.
    d_ptr->attributeChanged(property, enumIconsAttribute, QVariant(QMetaType(iconMapTypeId()), &enumIcons));
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QSizePolicy &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QFont &val)
{
    d_ptr->valueChanged(property, val);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QCursor &val)
{
    d_ptr->valueChanged(property, val);
}

// Reports the names only. The boolean sub-properties that come and go with them are handled by
// slotPropertyInserted() and slotPropertyRemoved().
void QtVariantPropertyManager::slotFlagNamesChanged(QtProperty *property, const QStringList &flagNames)
{
    d_ptr->attributeChanged(property, flagNamesAttribute, flagNames);
}

// Reports the fields on offer. The chosen ones are the value and go through the QStringList
// overload of slotValueChanged().
void QtVariantPropertyManager::slotDisplayFieldChanged(QtProperty *property, const QStringList &fields)
{
    d_ptr->attributeChanged(property, displayFieldAttribute, fields);
}

void QtVariantPropertyManager::slotValueChanged(QtProperty *property, const QStringList &val)
{
    d_ptr->valueChanged(property, val);
}

// A typed composite grew a sub-property (flag names changed, for one): its
// mirror follows, in the same place. Sub-properties of a property being made
// are mirrored by initializeProperty().
void QtVariantPropertyManager::slotPropertyInserted(QtProperty *property, QtProperty *parent, QtProperty *after)
{
    // Without this, a sub-property sent during creation could be mirrored here and a second time
    // by the loop in initializeProperty().
    if (d_ptr->m_creatingProperty)
        return;
    // The typed parent may have no partner in this manager, and then there is nowhere to put a
    // mirror.
    QtVariantProperty *varParent = d_ptr->variantOf(parent);
    if (!varParent)
        return;
    QtVariantProperty *varAfter = nullptr;
    // A null after means the first place. If after is set but has no mirror, the place is unknown
    // and no mirror is made, so a null varAfter passed on below really means "first".
    if (after) {
        varAfter = d_ptr->variantOf(after);
        if (!varAfter)
            return;
    }
    d_ptr->createSubProperty(varParent, varAfter, property);
}

// Only a sub-property that really leaves its parent takes its mirror along;
// a removal asked for a property that is no child of the parent is ignored.
void QtVariantPropertyManager::slotPropertyRemoved(QtProperty *property, QtProperty *parent)
{
    // Relies on the signal arriving while the parent still lists the child. Once the child was out
    // of the list, the test below would fail and the mirror would stay behind.
    QtVariantProperty *varProperty = d_ptr->variantOf(property);
    if (!varProperty || !parent || !parent->subProperties().contains(property))
        return;
    d_ptr->removeSubProperty(varProperty);
}

// ------------------------------------------------------ QtVariantEditorFactory

class QtVariantEditorFactoryPrivate
{
public:
    // Attaches (or detaches) every typed manager below the variant manager to
    // the inner factory that edits it.
    void link(QtVariantPropertyManager *manager, bool attach) const;

    // The inner factories are children of the public factory, which frees them. They are kept
    // under their exact classes because attaching a manager needs the factory's own manager type,
    // which the base pointers in m_typeToFactory do not offer.
    QtSpinBoxFactory *m_spinBoxFactory = nullptr;
    QtDoubleSpinBoxFactory *m_doubleSpinBoxFactory = nullptr;
    QtCheckBoxFactory *m_checkBoxFactory = nullptr;
    QtLineEditFactory *m_lineEditFactory = nullptr;
    QtDateEditFactory *m_dateEditFactory = nullptr;
    QtTimeEditFactory *m_timeEditFactory = nullptr;
    QtDateTimeEditFactory *m_dateTimeEditFactory = nullptr;
    QtKeySequenceEditorFactory *m_keySequenceEditorFactory = nullptr;
    QtCharEditorFactory *m_charEditorFactory = nullptr;
    // Serves enumerations and also the enumeration parts of locales, size policies and fonts.
    QtEnumEditorFactory *m_comboBoxFactory = nullptr;
    QtCursorEditorFactory *m_cursorEditorFactory = nullptr;
    QtColorEditorFactory *m_colorEditorFactory = nullptr;
    QtFontEditorFactory *m_fontEditorFactory = nullptr;
    QtDisplayFieldEditorFactory *m_displayFieldEditorFactory = nullptr;

    // Type id to the factory that edits it, the same objects as above. A type without an entry has
    // no editor of its own.
    QMap<int, QtAbstractEditorFactoryBase *> m_typeToFactory;
};

// Attaching and detaching run through the same list, so what one binds the other releases. The
// typed managers are collected at the time of the call: a manager added below the variant manager
// later is not attached until the factory is connected anew.
void QtVariantEditorFactoryPrivate::link(QtVariantPropertyManager *manager, bool attach) const
{
    // Generic, since each factory class accepts its own manager class; pairing a factory with the
    // wrong manager does not compile.
    const auto bind = [attach](auto *factory, auto *typedManager) {
        if (attach)
            factory->attachManager(typedManager);
        else
            factory->detachManager(typedManager);
    };
    // The first argument is a null pointer that only carries the manager class and is not
    // followed. It stands in for an explicit template argument, which is awkward to pass to a
    // lambda.
    const auto each = [manager](auto *typeTag, auto apply) {
        using Manager = std::remove_pointer_t<decltype(typeTag)>;
        // findChildren() searches the whole object tree below the variant manager and also matches
        // subclasses, so managers nested deeper and those added as children by a subclass of the
        // variant manager are found as well.
        const QList<Manager *> found = manager->findChildren<Manager *>();
        for (Manager *m : found)
            apply(m);
    };

    // The first group binds managers whose properties are edited as a whole. Each manager goes to
    // the factory that m_typeToFactory names for the same type.
    each(static_cast<QtIntPropertyManager *>(nullptr), [&](auto *m) { bind(m_spinBoxFactory, m); });
    each(static_cast<QtDoublePropertyManager *>(nullptr), [&](auto *m) { bind(m_doubleSpinBoxFactory, m); });
    each(static_cast<QtBoolPropertyManager *>(nullptr), [&](auto *m) { bind(m_checkBoxFactory, m); });
    each(static_cast<QtStringPropertyManager *>(nullptr), [&](auto *m) { bind(m_lineEditFactory, m); });
    each(static_cast<QtDatePropertyManager *>(nullptr), [&](auto *m) { bind(m_dateEditFactory, m); });
    each(static_cast<QtTimePropertyManager *>(nullptr), [&](auto *m) { bind(m_timeEditFactory, m); });
    each(static_cast<QtDateTimePropertyManager *>(nullptr), [&](auto *m) { bind(m_dateTimeEditFactory, m); });
    each(static_cast<QtKeySequencePropertyManager *>(nullptr), [&](auto *m) { bind(m_keySequenceEditorFactory, m); });
    each(static_cast<QtCharPropertyManager *>(nullptr), [&](auto *m) { bind(m_charEditorFactory, m); });
    // From here on come the composites. A mirror's editor is made for the typed sub-property,
    // which belongs to the sub-manager, so that is what has to be attached. A locale has no editor
    // for the whole, only for its parts.
    each(static_cast<QtLocalePropertyManager *>(nullptr),
         [&](auto *m) { bind(m_comboBoxFactory, m->subEnumPropertyManager()); });
    each(static_cast<QtPointPropertyManager *>(nullptr),
         [&](auto *m) { bind(m_spinBoxFactory, m->subIntPropertyManager()); });
    each(static_cast<QtPointFPropertyManager *>(nullptr),
         [&](auto *m) { bind(m_doubleSpinBoxFactory, m->subDoublePropertyManager()); });
    each(static_cast<QtSizePropertyManager *>(nullptr),
         [&](auto *m) { bind(m_spinBoxFactory, m->subIntPropertyManager()); });
    each(static_cast<QtSizeFPropertyManager *>(nullptr),
         [&](auto *m) { bind(m_doubleSpinBoxFactory, m->subDoublePropertyManager()); });
    each(static_cast<QtRectPropertyManager *>(nullptr),
         [&](auto *m) { bind(m_spinBoxFactory, m->subIntPropertyManager()); });
    each(static_cast<QtRectFPropertyManager *>(nullptr),
         [&](auto *m) { bind(m_doubleSpinBoxFactory, m->subDoublePropertyManager()); });
    // A color can be edited both as a whole and by its integer parts, so the manager and its
    // sub-manager are bound to different factories.
    each(static_cast<QtColorPropertyManager *>(nullptr), [&](auto *m) {
        bind(m_colorEditorFactory, m);
        bind(m_spinBoxFactory, m->subIntPropertyManager());
    });
    each(static_cast<QtEnumPropertyManager *>(nullptr), [&](auto *m) { bind(m_comboBoxFactory, m); });
    each(static_cast<QtSizePolicyPropertyManager *>(nullptr), [&](auto *m) {
        bind(m_spinBoxFactory, m->subIntPropertyManager());
        bind(m_comboBoxFactory, m->subEnumPropertyManager());
    });
    // As with colors there is an editor for the whole font, and in addition the three sub-managers
    // each go to the factory for their kind.
    each(static_cast<QtFontPropertyManager *>(nullptr), [&](auto *m) {
        bind(m_fontEditorFactory, m);
        bind(m_spinBoxFactory, m->subIntPropertyManager());
        bind(m_comboBoxFactory, m->subEnumPropertyManager());
        bind(m_checkBoxFactory, m->subBoolPropertyManager());
    });
    each(static_cast<QtCursorPropertyManager *>(nullptr), [&](auto *m) { bind(m_cursorEditorFactory, m); });
    // Flags are edited one by one as check boxes; the property as a whole has no factory.
    each(static_cast<QtFlagPropertyManager *>(nullptr),
         [&](auto *m) { bind(m_checkBoxFactory, m->subBoolPropertyManager()); });
    each(static_cast<QtDisplayFieldPropertyManager *>(nullptr),
         [&](auto *m) { bind(m_displayFieldEditorFactory, m); });
}

QtVariantEditorFactory::QtVariantEditorFactory(QObject *parent)
    : QtAbstractEditorFactory(parent), d_ptr(new QtVariantEditorFactoryPrivate)
{
    // Creates each inner factory and enters it under its type id. This is done before any manager
    // can be connected, since link() uses the pointers without testing them. A new editable type
    // needs a field, an entry here and a line in link().
    QtVariantEditorFactoryPrivate *d = d_ptr.get();
    d->m_spinBoxFactory = new QtSpinBoxFactory(this);
    d->m_typeToFactory[QMetaType::Int] = d->m_spinBoxFactory;
    d->m_doubleSpinBoxFactory = new QtDoubleSpinBoxFactory(this);
    d->m_typeToFactory[QMetaType::Double] = d->m_doubleSpinBoxFactory;
    d->m_checkBoxFactory = new QtCheckBoxFactory(this);
    d->m_typeToFactory[QMetaType::Bool] = d->m_checkBoxFactory;
    d->m_lineEditFactory = new QtLineEditFactory(this);
    d->m_typeToFactory[QMetaType::QString] = d->m_lineEditFactory;
    d->m_dateEditFactory = new QtDateEditFactory(this);
    d->m_typeToFactory[QMetaType::QDate] = d->m_dateEditFactory;
    d->m_timeEditFactory = new QtTimeEditFactory(this);
    d->m_typeToFactory[QMetaType::QTime] = d->m_timeEditFactory;
    d->m_dateTimeEditFactory = new QtDateTimeEditFactory(this);
    d->m_typeToFactory[QMetaType::QDateTime] = d->m_dateTimeEditFactory;
    d->m_keySequenceEditorFactory = new QtKeySequenceEditorFactory(this);
    d->m_typeToFactory[QMetaType::QKeySequence] = d->m_keySequenceEditorFactory;
    d->m_charEditorFactory = new QtCharEditorFactory(this);
    d->m_typeToFactory[QMetaType::QChar] = d->m_charEditorFactory;
    d->m_cursorEditorFactory = new QtCursorEditorFactory(this);
    d->m_typeToFactory[QMetaType::QCursor] = d->m_cursorEditorFactory;
    d->m_colorEditorFactory = new QtColorEditorFactory(this);
    d->m_typeToFactory[QMetaType::QColor] = d->m_colorEditorFactory;
    d->m_fontEditorFactory = new QtFontEditorFactory(this);
    d->m_typeToFactory[QMetaType::QFont] = d->m_fontEditorFactory;
    d->m_comboBoxFactory = new QtEnumEditorFactory(this);
    // The ids of the special types are known only at run time and are fetched from the manager
    // class, so both sides use the same number.
    d->m_typeToFactory[QtVariantPropertyManager::enumTypeId()] = d->m_comboBoxFactory;
    d->m_displayFieldEditorFactory = new QtDisplayFieldEditorFactory(this);
    d->m_typeToFactory[QtVariantPropertyManager::displayFieldTypeId()] = d->m_displayFieldEditorFactory;
}

// Defined here and not in the header because destroying d_ptr needs the complete private class.
QtVariantEditorFactory::~QtVariantEditorFactory() = default;

// Has to come before createEditor() for a manager: the inner factories are handed typed properties
// and know their managers only through this step.
void QtVariantEditorFactory::connectPropertyManager(QtVariantPropertyManager *manager)
{
    d_ptr->link(manager, true);
}

// Walks the typed managers again to detach them, so they still have to exist below the variant
// manager when this is called.
void QtVariantEditorFactory::disconnectPropertyManager(QtVariantPropertyManager *manager)
{
    d_ptr->link(manager, false);
}

QWidget *QtVariantEditorFactory::createEditor(QtVariantPropertyManager *manager, QtProperty *property,
                                              QWidget *parent)
{
    // Null for types edited through their sub-properties, such as points, sizes, rectangles,
    // locales, size policies and flags, and for groups. For a mirror the type is its own, so the
    // width of a size gets the spin box.
    QtAbstractEditorFactoryBase *factory = d_ptr->m_typeToFactory.value(manager->propertyType(property), nullptr);
    if (!factory)
        return nullptr;
    // The editor is made for the typed partner and works on that directly. What the user enters
    // reaches the variant property through the typed manager's valueChanged signal. A property
    // without a partner gets no editor.
    QtProperty *internal = internalPropertyOf(property);
    return internal ? factory->createEditor(internal, parent) : nullptr;
}
