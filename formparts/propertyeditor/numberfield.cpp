/*
 * Decides which numbers a field takes and applies this in a spin box. A NumberRule combines whole
 * or real with an inclusive range, built from a type word or a property and narrowed by further
 * limits. The spin box parses and prints through its rule but lets unacceptable text stand while
 * it is typed; takeTypedText() settles it on Enter, on a step and on loss of focus, restoring the
 * old value with a warning. A value set by the program may lie outside the rule, so the box's own
 * range is widened to hold it.
 */
#include "numberfield.h"

#include "propertyeditordialogs.h"
#include "qhmiproperty.h"
#include "qtvariantproperty.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace qdesigner_internal {

namespace {

// Serves the messages of NumberRule; inside NumberSpinBox the inherited tr() hides it.
QString tr(const char *text)
{
    return QCoreApplication::translate("qdesigner_internal::NumberRule", text);
}

const QLatin1String minimumAttribute("minimum");
const QLatin1String maximumAttribute("maximum");

// The most decimals the spin box keeps: a real value is never rounded by it.
constexpr int allDecimals = std::numeric_limits<double>::max_exponent10 + std::numeric_limits<double>::digits10;

} // namespace

// ---------------------------------------------------------------- NumberRule

NumberRule NumberRule::wholeNumbers(double minimum, double maximum)
{
    NumberRule rule;
    rule.m_valid = true;
    rule.m_integer = true;
    // The bounds are rounded inwards, so no whole number outside the limits gets in: 0.5 to 3.7
    // becomes 1 to 3.
    rule.m_minimum = std::ceil(minimum);
    rule.m_maximum = std::floor(maximum);
    return rule;
}

NumberRule NumberRule::realNumbers(double minimum, double maximum)
{
    NumberRule rule;
    rule.m_valid = true;
    rule.m_integer = false;
    rule.m_minimum = minimum;
    rule.m_maximum = maximum;
    return rule;
}

NumberRule NumberRule::ofType(const QString &typeWord)
{
    QHmiNumberRange range;
    if (!QHmiNumberRange::ofType(typeWord, &range))
        return NumberRule();
    return range.integer ? wholeNumbers(double(range.min), double(range.max))
                         : realNumbers(-range.realMax, range.realMax);
}

NumberRule NumberRule::ofProperty(const QtVariantPropertyManager *manager, const QtProperty *property)
{
    if (!manager || !property)
        return NumberRule();
    // A bound that is missing or not a number falls back to the limit of the type.
    const auto bound = [&](const QString &attribute, double fallback) {
        bool ok = false;
        const double value = manager->attributeValue(property, attribute).toDouble(&ok);
        return ok ? value : fallback;
    };
    switch (manager->propertyType(property)) {
    case QMetaType::Int:
        return wholeNumbers(bound(minimumAttribute, std::numeric_limits<int>::min()),
                            bound(maximumAttribute, std::numeric_limits<int>::max()));
    case QMetaType::UInt:
        // The attributes are not consulted for unsigned properties; the type's full range applies.
        return wholeNumbers(0, std::numeric_limits<uint>::max());
    case QMetaType::Double:
        return realNumbers(bound(minimumAttribute, -DBL_MAX), bound(maximumAttribute, DBL_MAX));
    default:
        return NumberRule();
    }
}

NumberRule NumberRule::within(double minimum, double maximum) const
{
    NumberRule rule = *this;
    // Intersects the ranges: 0 to 100 within 50 to 200 gives 50 to 100. If they do not meet, as
    // with 200 to 300, low exceeds high and the rule keeps its 0 to 100, so the range never
    // becomes empty.
    const double low = std::max(m_minimum, m_integer ? std::ceil(minimum) : minimum);
    const double high = std::min(m_maximum, m_integer ? std::floor(maximum) : maximum);
    if (low <= high) {
        rule.m_minimum = low;
        rule.m_maximum = high;
    }
    return rule;
}

NumberRule NumberRule::within(const NumberRule &other) const
{
    if (!other.isValid())
        return *this;
    if (!isValid())
        return other;
    NumberRule rule = *this;
    // Whole numbers win over real ones. A real rule of -1.5 to 10.2 combined with whole numbers
    // from 0 to 255 first becomes -1 to 10, then 0 to 10.
    if (other.m_integer && !m_integer)
        rule = wholeNumbers(m_minimum, m_maximum);
    return rule.within(other.m_minimum, other.m_maximum);
}

bool NumberRule::read(const QString &text, double *value) const
{
    if (!m_valid)
        return false;
    const QString trimmed = text.trimmed();
    bool ok = false;
    double number = 0;
    if (m_integer) {
        // Base 10 is fixed, so "010" is ten, while "0x10", "1.0" and "1e3" are refused.
        const qlonglong whole = trimmed.toLongLong(&ok, 10);
        number = double(whole);
    } else {
        // The C form whatever the user's locale: the value goes into files
        // and into generated code.
        number = trimmed.toDouble(&ok);
        ok = ok && std::isfinite(number);
    }
    if (!ok || number < m_minimum || number > m_maximum)
        return false;
    // A caller that only wants the check passes null; on refusal the value is left untouched.
    if (value)
        *value = number;
    return true;
}

QString NumberRule::text(double value) const
{
    // The limit lies below 2^63, about 9.22e18, so the conversion to a 64-bit integer cannot
    // overflow. Larger or infinite values take the general form below.
    if (m_integer && std::isfinite(value) && std::fabs(value) < 9.0e18)
        return QString::number(qlonglong(std::llround(value)));
    // The shortest text that reads back as the same double: 0.1 stays "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString NumberRule::refusal(const QString &subject, const QString &text) const
{
    if (m_integer) {
        // This form of arg() fills all places in one pass, so a "%1" in the typed text is not
        // replaced in turn.
        return tr("%1 takes a whole number from %2 to %3: \"%4\" is not one.")
            .arg(subject, this->text(m_minimum), this->text(m_maximum), text);
    }
    // Bounds as wide as the type itself would tell the user nothing and are left out.
    if (m_minimum <= -DBL_MAX && m_maximum >= DBL_MAX)
        return tr("%1 takes a number: \"%2\" is not one.").arg(subject, text);
    return tr("%1 takes a number from %2 to %3: \"%4\" is not one.")
        .arg(subject, QString::number(m_minimum, 'g', 7), QString::number(m_maximum, 'g', 7), text);
}

// ---------------------------------------------------------------- NumberSpinBox

NumberSpinBox::NumberSpinBox(QWidget *parent) : QDoubleSpinBox(parent)
{
    // The value changes when editing is finished, not at each key.
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    setSingleStep(1);
}

void NumberSpinBox::setRule(const NumberRule &rule)
{
    // Saved first, because setDecimals() and setRange() may round or clamp the current value.
    const double shown = value();
    m_rule = rule;
    setDecimals(rule.isInteger() ? 0 : allDecimals);
    updateRange(shown);
    setValue(shown);
}

void NumberSpinBox::setNumber(double value)
{
    // The range must be widened before setValue(), which would clamp otherwise. Under a rule of 0
    // to 100 a value of 150 makes the range 0 to 150 and is shown as it is, yet a typed 120 is
    // still refused by the rule.
    updateRange(value);
    setValue(value);
}

// The box holds the rule's range and the value shown, which may lie
// outside it.
void NumberSpinBox::updateRange(double value)
{
    if (!m_rule.isValid()) {
        // Without a valid rule the range shrinks to the value itself, so the box cannot be changed
        // by the user.
        setRange(value, value);
        return;
    }
    setRange(std::min(m_rule.minimum(), value), std::max(m_rule.maximum(), value));
}

bool NumberSpinBox::takeTypedText()
{
    // The warning takes the focus from the box, and focusOutEvent() leads back here; the flag
    // prevents a second warning.
    if (m_refusing)
        return false;
    const QString typed = lineEdit()->text();
    // The text of the current value passes even if the rule would refuse it, so leaving an
    // untouched box raises no warning.
    if (typed == textFromValue(value()) || m_rule.read(typed, nullptr))
        return true;
    m_refusing = true;
    lineEdit()->setText(textFromValue(value()));
    PropertyEditorDialogs::warning(this, tr("Property Editor"), m_rule.refusal(m_subject, typed));
    m_refusing = false;
    selectAll();
    return false;
}

QValidator::State NumberSpinBox::validate(QString &text, int &) const
{
    // Nothing typed is swallowed: what the rule does not take waits for
    // takeTypedText().
    return text == textFromValue(value()) || m_rule.read(text, nullptr) ? QValidator::Acceptable
                                                                          : QValidator::Intermediate;
}

// Does nothing, so that refused text reaches takeTypedText() exactly as typed.
void NumberSpinBox::fixup(QString &) const { }

double NumberSpinBox::valueFromText(const QString &text) const
{
    double number = 0;
    // Text the rule refuses stands for the current value and so changes nothing.
    return m_rule.read(text, &number) ? number : value();
}

QString NumberSpinBox::textFromValue(double value) const
{
    return m_rule.text(value);
}

void NumberSpinBox::stepBy(int steps)
{
    if (!takeTypedText())
        return;
    // Commits the typed number first: with 7 typed over a value of 3, one step up gives 8.
    interpretText();
    if (!m_rule.isValid())
        return;
    // Clamped to the rule, not to the widened range: from 150 under a rule of 0 to 100, a step up
    // lands on 100.
    const double next = std::clamp(value() + steps * singleStep(), m_rule.minimum(), m_rule.maximum());
    setValue(next);
    selectAll();
}

void NumberSpinBox::keyPressEvent(QKeyEvent *event)
{
    // Enter on refused text ends here, so it does not travel on to a parent such as a dialog with
    // a default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !takeTypedText()) {
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

void NumberSpinBox::focusOutEvent(QFocusEvent *event)
{
    // Must come before the base handler, which would itself put back the previous value and leave
    // no refused text to warn about.
    takeTypedText();
    QDoubleSpinBox::focusOutEvent(event);
}

} // namespace qdesigner_internal
