/*
 * Checks typed decimal text against an inclusive 64-bit range, one validator for signed and one
 * for unsigned numbers. Text is screened for characters the conversion might let through, then
 * converted, then compared with the bounds. The bounds are read at each check, so a new range
 * applies from the next one.
 */
#include "qlonglongvalidator.h"

namespace qdesigner_internal {

// ---------------------------------------------------------------- QLongLongValidator

QLongLongValidator::QLongLongValidator(QObject *parent)
    : QValidator(parent)
{
}

QLongLongValidator::QLongLongValidator(qlonglong bottom, qlonglong top, QObject *parent)
    : QValidator(parent), m_bottom(bottom), m_top(top)
{
}

QValidator::State QLongLongValidator::validate(QString &input, int &) const
{
    // Tested before converting, because toLongLong() ignores surrounding blanks and would take "
    // 42" as 42.
    if (input.contains(QLatin1Char(' ')))
        return Invalid;
    if (input.isEmpty())
        return Intermediate;
    // A lone minus does not convert, so it must be let through here: with bottom -5 it is
    // Intermediate, with bottom 0 it ends as Invalid.
    if (m_bottom < 0 && input == QLatin1String("-"))
        return Intermediate;

    bool ok = false;
    // Overflow clears ok too, so 9223372036854775808 is Invalid whatever the range.
    const qlonglong number = input.toLongLong(&ok, 10);
    if (!ok)
        return Invalid;
    if (number < 0 && m_bottom >= 0)
        return Invalid;
    if (number >= m_bottom && number <= m_top)
        return Acceptable;
    // A number may still grow into the range by more digits: a positive one
    // only grows, a negative one only shrinks.
    if (number >= 0)
        return number > m_top ? Invalid : Intermediate;
    // With the range -20 to -10, "-3" is Intermediate since it can become -13, while "-25" is
    // already too low.
    return number < m_bottom ? Invalid : Intermediate;
}

void QLongLongValidator::setRange(qlonglong bottom, qlonglong top)
{
    m_bottom = bottom;
    m_top = top;
}

void QLongLongValidator::setBottom(qlonglong bottom)
{
    setRange(bottom, top());
}

void QLongLongValidator::setTop(qlonglong top)
{
    setRange(bottom(), top);
}

// ---------------------------------------------------------------- QULongLongValidator

QULongLongValidator::QULongLongValidator(QObject *parent)
    : QValidator(parent)
{
}

QULongLongValidator::QULongLongValidator(qulonglong bottom, qulonglong top, QObject *parent)
    : QValidator(parent), m_bottom(bottom), m_top(top)
{
}

QValidator::State QULongLongValidator::validate(QString &input, int &) const
{
    // Empty text would fail the conversion, so it is answered first to let the user clear the
    // field.
    if (input.isEmpty())
        return Intermediate;

    bool ok = false;
    const qulonglong number = input.toULongLong(&ok, 10);
    if (input.contains(QLatin1Char(' ')) || input.contains(QLatin1Char('-')) || !ok)
        return Invalid;
    return number >= m_bottom && number <= m_top ? Acceptable : Invalid;
}

void QULongLongValidator::setRange(qulonglong bottom, qulonglong top)
{
    m_bottom = bottom;
    m_top = top;
}

void QULongLongValidator::setBottom(qulonglong bottom)
{
    setRange(bottom, top());
}

void QULongLongValidator::setTop(qulonglong top)
{
    setRange(bottom(), top);
}

} // namespace qdesigner_internal
