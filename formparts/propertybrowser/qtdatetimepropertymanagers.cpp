// Managers of calendar values: date (with a range), time and date-time. The
// display formats are the default locale's short formats at construction.

#include "qtpropertymanager.h"
#include "qtpropertymanager_p.h"

using namespace QtManagerRules;

namespace {
// A new date property starts at the current date, with 14 September 1752 and 31 December 7999 as
// its bounds. The date is read when the object is built, so properties created on different days
// start differently.
struct DateData : Ranged<QDate>
{
    DateData() : Ranged<QDate>{QDate::currentDate(), QDate(1752, 9, 14), QDate(7999, 12, 31)} {}
};
}

// ----------------------------------------------------- QtDatePropertyManager

class QtDatePropertyManagerPrivate
{
public:
    // One format for all properties of this manager. It is fixed at construction: a later change
    // of the default locale does not reach the texts of an existing manager.
    QString m_format;
    QMap<const QtProperty *, DateData> m_values;
};

QtDatePropertyManager::QtDatePropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtDatePropertyManagerPrivate)
{
    d_ptr->m_format = QLocale().dateFormat(QLocale::ShortFormat);
}

QtDatePropertyManager::~QtDatePropertyManager()
{
    clear();
}

QDate QtDatePropertyManager::value(const QtProperty *property) const
{
    // The fallback is a null date. Reading through m_values.value(property) instead would build a
    // default DateData for an unknown property and report today as its value.
    return fieldOf(d_ptr->m_values, property, &DateData::val, QDate());
}

QDate QtDatePropertyManager::minimum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &DateData::minVal, QDate());
}

QDate QtDatePropertyManager::maximum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &DateData::maxVal, QDate());
}

QString QtDatePropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    // An invalid date also gives an empty text, since toString() returns nothing for it.
    return it == d_ptr->m_values.cend() ? QString() : it->val.toString(d_ptr->m_format);
}

void QtDatePropertyManager::setValue(QtProperty *property, const QDate &val)
{
    // The rules for ranged values are shared templates; the signal is handed over as a member
    // pointer so that they can emit it on this manager.
    setRangedValue(this, d_ptr->m_values, property, val, &QtDatePropertyManager::valueChanged);
}

void QtDatePropertyManager::setMinimum(QtProperty *property, const QDate &minVal)
{
    // The flag true picks the lower bound. Both signals are passed along because moving a bound
    // can also affect the value.
    setBound(this, d_ptr->m_values, property, minVal, true, &QtDatePropertyManager::rangeChanged,
             &QtDatePropertyManager::valueChanged);
}

void QtDatePropertyManager::setMaximum(QtProperty *property, const QDate &maxVal)
{
    // Same path as setMinimum(), with false for the upper bound.
    setBound(this, d_ptr->m_values, property, maxVal, false, &QtDatePropertyManager::rangeChanged,
             &QtDatePropertyManager::valueChanged);
}

void QtDatePropertyManager::setRange(QtProperty *property, const QDate &minVal, const QDate &maxVal)
{
    // The qualification is needed: inside the class the plain name setRange finds this member
    // first and hides the template of the same name.
    QtManagerRules::setRange(this, d_ptr->m_values, property, minVal, maxVal, &QtDatePropertyManager::rangeChanged,
                             &QtDatePropertyManager::valueChanged);
}

// Assigning a fresh DateData also resets whatever was stored under the same pointer.
void QtDatePropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = DateData(); }
void QtDatePropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }

// ----------------------------------------------------- QtTimePropertyManager

class QtTimePropertyManagerPrivate
{
public:
    QString m_format;
    QMap<const QtProperty *, QTime> m_values;
};

QtTimePropertyManager::QtTimePropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtTimePropertyManagerPrivate)
{
    // QLocale() is a copy of the default locale, so QLocale::setDefault() has to be called before
    // the manager is built to have an effect.
    d_ptr->m_format = QLocale().timeFormat(QLocale::ShortFormat);
}

QtTimePropertyManager::~QtTimePropertyManager()
{
    clear();
}

// An unknown property gives a null time, which differs from midnight: QTime(0, 0) is valid.
QTime QtTimePropertyManager::value(const QtProperty *property) const { return d_ptr->m_values.value(property, QTime()); }

QString QtTimePropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    // The text can hide a difference: with a format of hours and minutes, two times that differ
    // only in seconds look the same though their values differ.
    return it == d_ptr->m_values.cend() ? QString() : it->toString(d_ptr->m_format);
}

void QtTimePropertyManager::setValue(QtProperty *property, const QTime &val)
{
    // Times have no bounds here, so the plain rule without a range is enough.
    setSimpleValue(this, d_ptr->m_values, property, val, &QtTimePropertyManager::valueChanged);
}

// Starts at the present time, including its milliseconds, and not at midnight.
void QtTimePropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = QTime::currentTime(); }
void QtTimePropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }

// ------------------------------------------------- QtDateTimePropertyManager

class QtDateTimePropertyManagerPrivate
{
public:
    QString m_format;
    QMap<const QtProperty *, QDateTime> m_values;
};

QtDateTimePropertyManager::QtDateTimePropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtDateTimePropertyManagerPrivate)
{
    const QLocale loc;
    // Both halves come from the same locale object. With "dd/MM/yyyy" and "HH:mm" the result is
    // "dd/MM/yyyy HH:mm".
    d_ptr->m_format = loc.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + loc.timeFormat(QLocale::ShortFormat);
}

QtDateTimePropertyManager::~QtDateTimePropertyManager()
{
    clear();
}

QDateTime QtDateTimePropertyManager::value(const QtProperty *property) const
{
    // The fallback for an unknown property is an invalid date-time, not the present one that a new
    // property starts with.
    return d_ptr->m_values.value(property, QDateTime());
}

QString QtDateTimePropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    return it == d_ptr->m_values.cend() ? QString() : it->toString(d_ptr->m_format);
}

void QtDateTimePropertyManager::setValue(QtProperty *property, const QDateTime &val)
{
    setSimpleValue(this, d_ptr->m_values, property, val, &QtDateTimePropertyManager::valueChanged);
}

void QtDateTimePropertyManager::initializeProperty(QtProperty *property)
{
    // Read once for each property, at its creation; the value does not follow the clock.
    d_ptr->m_values[property] = QDateTime::currentDateTime();
}

void QtDateTimePropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }
