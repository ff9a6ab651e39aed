// Managers of single values: group, integer, real, boolean, text, character
// and key sequence.

#include "qtpropertymanager.h"
#include "qtpropertymanager_p.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include <climits>
#include <cmath>

using namespace QtManagerRules;

// ---------------------------------------------------- QtGroupPropertyManager

QtGroupPropertyManager::QtGroupPropertyManager(QObject *parent) : QtAbstractPropertyManager(parent) {}
// A manager of groups keeps no per-property data at all, so there is nothing of its own to release
// here, unlike the value managers below.
QtGroupPropertyManager::~QtGroupPropertyManager() = default;
// The answer is false for every property, which makes a group a row without value; the two hooks
// below stay empty because there is no record to create or drop.
bool QtGroupPropertyManager::hasValue(const QtProperty *) const { return false; }
void QtGroupPropertyManager::initializeProperty(QtProperty *) {}
void QtGroupPropertyManager::uninitializeProperty(QtProperty *) {}

// ------------------------------------------------------ QtIntPropertyManager

namespace {
// One record per integer property: value and bounds come from Ranged, the step is added here.
// initializeProperty creates the record and uninitializeProperty erases it.
struct IntData : Ranged<int>
{
    // Starts at 0 with a symmetric range, for a 32-bit int -2147483647 to 2147483647. INT_MIN
    // stays outside, so negating a number of this range cannot overflow.
    IntData() : Ranged<int>{0, -INT_MAX, INT_MAX} {}
    int singleStep = 1;
};

struct DoubleData : Ranged<double>
{
    // The default bounds are those of the integer record, not the limits of double: 1e12 lies
    // outside them until the range is widened.
    DoubleData() : Ranged<double>{0.0, -double(INT_MAX), double(INT_MAX)} {}
    double singleStep = 1.0;
    // Digits after the point that valueText prints: with 2, the number 3.14159 reads 3.14.
    int decimals = 2;
};
}

class QtIntPropertyManagerPrivate
{
public:
    // The presence of a key tells a managed property from an unknown one; a default value stored
    // under a key is not the same as no key.
    QMap<const QtProperty *, IntData> m_values;
};

QtIntPropertyManager::QtIntPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtIntPropertyManagerPrivate)
{
}

QtIntPropertyManager::~QtIntPropertyManager()
{
    // Has to run in this destructor: once the base destructor is reached, virtual calls no longer
    // arrive at this class's uninitializeProperty, and its entries in m_values could not be
    // dropped through it.
    clear();
}

int QtIntPropertyManager::value(const QtProperty *property) const
{
    // The four getters go through one helper and differ just in the member pointer that selects
    // the field of the record.
    return fieldOf(d_ptr->m_values, property, &IntData::val, 0);
}
int QtIntPropertyManager::minimum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &IntData::minVal, 0);
}
int QtIntPropertyManager::maximum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &IntData::maxVal, 0);
}
int QtIntPropertyManager::singleStep(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &IntData::singleStep, 0);
}

QString QtIntPropertyManager::valueText(const QtProperty *property) const
{
    // Looks the record up itself instead of calling value(), because a returned 0 could not tell
    // the two cases apart: an unknown property gives an empty string, a stored 0 gives "0".
    const auto it = d_ptr->m_values.constFind(property);
    return it == d_ptr->m_values.cend() ? QString() : QString::number(it->val);
}

void QtIntPropertyManager::setValue(QtProperty *property, int val)
{
    // The rule for values against the range sits in a helper shared with the double manager, so a
    // change there affects both number types.
    setRangedValue(this, d_ptr->m_values, property, val, &QtIntPropertyManager::valueChanged);
}

void QtIntPropertyManager::setMinimum(QtProperty *property, int minVal)
{
    // The flag true selects the lower bound; setMaximum passes false. Both signals are handed over
    // because a new bound can leave the current value outside the range, as a minimum of 5 does
    // with a value of 3.
    setBound(this, d_ptr->m_values, property, minVal, true, &QtIntPropertyManager::rangeChanged,
             &QtIntPropertyManager::valueChanged);
}

void QtIntPropertyManager::setMaximum(QtProperty *property, int maxVal)
{
    setBound(this, d_ptr->m_values, property, maxVal, false, &QtIntPropertyManager::rangeChanged,
             &QtIntPropertyManager::valueChanged);
}

void QtIntPropertyManager::setRange(QtProperty *property, int minVal, int maxVal)
{
    // The qualification is needed: inside this class the plain name setRange finds the member
    // function, which hides the helper of the namespace.
    QtManagerRules::setRange(this, d_ptr->m_values, property, minVal, maxVal, &QtIntPropertyManager::rangeChanged,
                             &QtIntPropertyManager::valueChanged);
}

void QtIntPropertyManager::setSingleStep(QtProperty *property, int step)
{
    // A negative step is stored as 0, so -5 becomes 0 while 3 stays 3.
    setAttribute(this, d_ptr->m_values, property, &IntData::singleStep, qMax(step, 0),
                 &QtIntPropertyManager::singleStepChanged);
}

// Assigns a fresh record even if the key is already there, so a second initialization resets
// value, bounds and step.
void QtIntPropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = IntData(); }
void QtIntPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }

// --------------------------------------------------- QtDoublePropertyManager

class QtDoublePropertyManagerPrivate
{
public:
    QMap<const QtProperty *, DoubleData> m_values;
};

QtDoublePropertyManager::QtDoublePropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtDoublePropertyManagerPrivate)
{
}

QtDoublePropertyManager::~QtDoublePropertyManager()
{
    // Done here for the same reason as in the integer manager: the override of
    // uninitializeProperty is reachable only until this destructor ends.
    clear();
}

double QtDoublePropertyManager::value(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &DoubleData::val, 0.0);
}
double QtDoublePropertyManager::minimum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &DoubleData::minVal, 0.0);
}
double QtDoublePropertyManager::maximum(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &DoubleData::maxVal, 0.0);
}
double QtDoublePropertyManager::singleStep(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &DoubleData::singleStep, 0.0);
}
int QtDoublePropertyManager::decimals(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &DoubleData::decimals, 0);
}

QString QtDoublePropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    // Fixed notation with the property's own number of decimals: 1000000 with 2 decimals reads
    // 1000000.00 and never turns into an exponent.
    return it == d_ptr->m_values.cend() ? QString() : QString::number(it->val, 'f', it->decimals);
}

// A NaN can be neither bounded nor compared, so it is never stored.
void QtDoublePropertyManager::setValue(QtProperty *property, double val)
{
    if (std::isnan(val))
        return;
    setRangedValue(this, d_ptr->m_values, property, val, &QtDoublePropertyManager::valueChanged);
}

void QtDoublePropertyManager::setMinimum(QtProperty *property, double minVal)
{
    if (std::isnan(minVal))
        return;
    setBound(this, d_ptr->m_values, property, minVal, true, &QtDoublePropertyManager::rangeChanged,
             &QtDoublePropertyManager::valueChanged);
}

void QtDoublePropertyManager::setMaximum(QtProperty *property, double maxVal)
{
    if (std::isnan(maxVal))
        return;
    setBound(this, d_ptr->m_values, property, maxVal, false, &QtDoublePropertyManager::rangeChanged,
             &QtDoublePropertyManager::valueChanged);
}

void QtDoublePropertyManager::setRange(QtProperty *property, double minVal, double maxVal)
{
    // One NaN end rejects the whole call, so the other end is not applied alone.
    if (std::isnan(minVal) || std::isnan(maxVal))
        return;
    QtManagerRules::setRange(this, d_ptr->m_values, property, minVal, maxVal,
                             &QtDoublePropertyManager::rangeChanged, &QtDoublePropertyManager::valueChanged);
}

void QtDoublePropertyManager::setSingleStep(QtProperty *property, double step)
{
    // The test must come before qMax: a comparison with NaN is false, so qMax(step, 0.0) would
    // hand the NaN through instead of replacing it by 0.
    if (!std::isnan(step))
        setAttribute(this, d_ptr->m_values, property, &DoubleData::singleStep, qMax(step, 0.0),
                     &QtDoublePropertyManager::singleStepChanged);
}

void QtDoublePropertyManager::setDecimals(QtProperty *property, int prec)
{
    // The requested precision passes through clampDecimals before it is stored, since valueText
    // hands the stored number straight to QString::number.
    setAttribute(this, d_ptr->m_values, property, &DoubleData::decimals, clampDecimals(prec),
                 &QtDoublePropertyManager::decimalsChanged);
}

void QtDoublePropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = DoubleData(); }
void QtDoublePropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }

// ----------------------------------------------------- QtBoolPropertyManager

namespace {

// The check-box pictures and the two value texts, built once for the run and
// shared by every boolean manager.
QIcon drawCheckBox(bool value)
{
    QStyleOptionButton opt;
    // The style reads the tick from these flags, and without State_Enabled it would draw the
    // greyed form of the box.
    opt.state |= value ? QStyle::State_On : QStyle::State_Off;
    opt.state |= QStyle::State_Enabled;
    // Needs a running QApplication, which is why the pictures are made on first use and not during
    // static initialization.
    const QStyle *style = QApplication::style();
    const int indicatorWidth = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt);
    const int indicatorHeight = style->pixelMetric(QStyle::PM_IndicatorHeight, &opt);
    // The picture is at least as high as the box is wide. With an indicator 13 wide and 9 high it
    // becomes 13 by 13, and the box is moved down by (13 - 9) / 2 = 2 to sit in the middle.
    const int listViewIconSize = qMax(indicatorHeight, indicatorWidth);
    opt.rect = QRect(0, 0, indicatorWidth, indicatorHeight);
    // A style may report a size of 0; the lower limit of 1 avoids a null pixmap, on which no
    // painter can be opened.
    QPixmap pixmap(qMax(indicatorWidth, 1), qMax(listViewIconSize, 1));
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the icon; a pixmap should not
        // be copied while it is still being painted on.
        QPainter painter(&pixmap);
        if (listViewIconSize > indicatorHeight)
            painter.translate(0, (listViewIconSize - indicatorHeight) / 2);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &painter);
    }
    return QIcon(pixmap);
}

struct BoolIcons
{
    // Both pictures are drawn together, and each later request returns the same icon with the same
    // cache key, which lets a view recognize an unchanged picture.
    BoolIcons() : checked(drawCheckBox(true)), unchecked(drawCheckBox(false)) {}
    const QIcon checked;
    const QIcon unchecked;
};

struct BoolTexts
{
    // The texts are translated at this moment and then kept, so a translator has to be installed
    // before the first boolean value is shown.
    BoolTexts()
        : trueText(QtBoolPropertyManager::tr("True")), falseText(QtBoolPropertyManager::tr("False"))
    {
    }
    const QString trueText;
    const QString falseText;
};

// Q_GLOBAL_STATIC constructs each object at its first access, after the application and its style
// exist.
Q_GLOBAL_STATIC(BoolIcons, boolIcons)
Q_GLOBAL_STATIC(BoolTexts, boolTexts)

} // namespace

class QtBoolPropertyManagerPrivate
{
public:
    QMap<const QtProperty *, bool> m_values;
};

QtBoolPropertyManager::QtBoolPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtBoolPropertyManagerPrivate)
{
}

QtBoolPropertyManager::~QtBoolPropertyManager()
{
    clear();
}

// An unknown property reads as false, the same as a stored false; valueText and valueIcon do tell
// the two apart.
bool QtBoolPropertyManager::value(const QtProperty *property) const { return d_ptr->m_values.value(property, false); }

QString QtBoolPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    if (it == d_ptr->m_values.cend())
        return QString();
    // The global objects are touched only for a known property, so asking about an unknown one
    // does not build them.
    return it.value() ? boolTexts()->trueText : boolTexts()->falseText;
}

QIcon QtBoolPropertyManager::valueIcon(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    if (it == d_ptr->m_values.cend())
        return QIcon();
    return it.value() ? boolIcons()->checked : boolIcons()->unchecked;
}

void QtBoolPropertyManager::setValue(QtProperty *property, bool val)
{
    setSimpleValue(this, d_ptr->m_values, property, val, &QtBoolPropertyManager::valueChanged);
}

void QtBoolPropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = false; }
void QtBoolPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }

// --------------------------------------------------- QtStringPropertyManager

namespace {
struct StringData
{
    QString val;
    // A new property starts with the pattern that accepts any text, line breaks included, so
    // setValue is unrestricted until setRegExp is called.
    QRegularExpression regExp = QtStringPropertyManager::defaultRegExp();
};

// Tests the text as a whole, where a plain match would be content with a part: the pattern "ab"
// accepts "ab" but not "xaby".
bool matchesWhole(const QRegularExpression &regExp, const QString &text)
{
    // anchoredPattern returns only a pattern string, so the options must be passed along;
    // otherwise the default ".*" would lose its dot option and refuse a text with a line break.
    const QRegularExpression anchored(QRegularExpression::anchoredPattern(regExp.pattern()),
                                      regExp.patternOptions());
    return anchored.match(text).hasMatch();
}
}

class QtStringPropertyManagerPrivate
{
public:
    QMap<const QtProperty *, StringData> m_values;
};

QtStringPropertyManager::QtStringPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtStringPropertyManagerPrivate)
{
}

QtStringPropertyManager::~QtStringPropertyManager()
{
    clear();
}

QRegularExpression QtStringPropertyManager::defaultRegExp()
{
    // By default a dot does not match a newline; with this option "a\nb" matches as a whole too.
    return QRegularExpression(QStringLiteral(".*"), QRegularExpression::DotMatchesEverythingOption);
}

QString QtStringPropertyManager::value(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &StringData::val, QString());
}

QRegularExpression QtStringPropertyManager::regExp(const QtProperty *property) const
{
    return fieldOf(d_ptr->m_values, property, &StringData::regExp, QRegularExpression());
}

QString QtStringPropertyManager::valueText(const QtProperty *property) const
{
    return value(property);
}

void QtStringPropertyManager::setValue(QtProperty *property, const QString &val)
{
    const auto it = d_ptr->m_values.find(property);
    // An unknown property and an unchanged text both end here without a signal.
    if (it == d_ptr->m_values.end() || it->val == val)
        return;
    // An invalid pattern does not filter: any text is then accepted. With a valid one, a text that
    // fails leaves the old value in place and is reported to nobody.
    if (it->regExp.isValid() && !matchesWhole(it->regExp, val))
        return;
    // Stored before the signals, so that a slot asking for the value gets the new one. After the
    // first signal the iterator is not used again, since a slot may change the map.
    it->val = val;
    emit propertyChanged(property);
    emit valueChanged(property, val);
}

void QtStringPropertyManager::setRegExp(QtProperty *property, const QRegularExpression &regExp)
{
    // The pattern comes into play at the next setValue, which tests the new text against it.
    setAttribute(this, d_ptr->m_values, property, &StringData::regExp, regExp, &QtStringPropertyManager::regExpChanged);
}

void QtStringPropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = StringData(); }
void QtStringPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }

// ----------------------------------------------------- QtCharPropertyManager

class QtCharPropertyManagerPrivate
{
public:
    QMap<const QtProperty *, QChar> m_values;
};

QtCharPropertyManager::QtCharPropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtCharPropertyManagerPrivate)
{
}

QtCharPropertyManager::~QtCharPropertyManager()
{
    clear();
}

QChar QtCharPropertyManager::value(const QtProperty *property) const { return d_ptr->m_values.value(property, QChar()); }

QString QtCharPropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    // A new property holds the null character. It is shown as an empty text, not as a string of
    // length 1 with a zero character in it.
    if (it == d_ptr->m_values.cend() || it->isNull())
        return QString();
    return QString(it.value());
}

void QtCharPropertyManager::setValue(QtProperty *property, const QChar &val)
{
    setSimpleValue(this, d_ptr->m_values, property, val, &QtCharPropertyManager::valueChanged);
}

void QtCharPropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = QChar(); }
void QtCharPropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }

// ---------------------------------------------- QtKeySequencePropertyManager

class QtKeySequencePropertyManagerPrivate
{
public:
    QMap<const QtProperty *, QKeySequence> m_values;
};

QtKeySequencePropertyManager::QtKeySequencePropertyManager(QObject *parent)
    : QtAbstractPropertyManager(parent), d_ptr(new QtKeySequencePropertyManagerPrivate)
{
}

QtKeySequencePropertyManager::~QtKeySequencePropertyManager()
{
    clear();
}

QKeySequence QtKeySequencePropertyManager::value(const QtProperty *property) const
{
    return d_ptr->m_values.value(property, QKeySequence());
}

QString QtKeySequencePropertyManager::valueText(const QtProperty *property) const
{
    const auto it = d_ptr->m_values.constFind(property);
    // NativeText gives the shortcut as the platform writes it, so this string is for display and
    // differs between systems.
    return it == d_ptr->m_values.cend() ? QString() : it->toString(QKeySequence::NativeText);
}

void QtKeySequencePropertyManager::setValue(QtProperty *property, const QKeySequence &val)
{
    setSimpleValue(this, d_ptr->m_values, property, val, &QtKeySequencePropertyManager::valueChanged);
}

// The empty sequence is the starting value; it has a key in the map, and so counts as known
// although its text is empty.
void QtKeySequencePropertyManager::initializeProperty(QtProperty *property) { d_ptr->m_values[property] = QKeySequence(); }
void QtKeySequencePropertyManager::uninitializeProperty(QtProperty *property) { d_ptr->m_values.remove(property); }
