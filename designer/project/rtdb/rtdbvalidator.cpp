/*
 * Judges text typed for a variable's initial value or name. Both integer validators send the text
 * through precheck first, which settles blanks, signs and unfinished prefixes, and convert it when
 * that gives no answer; the number is then held against an inclusive range. Intermediate means
 * that further typing may still reach the range, Invalid that the text is refused. The name
 * functions rest on one character class, written once as an expression and once as comparisons.
 */
#include "rtdbvalidator.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>

namespace {

// The steps both integer validators take before converting: refuse blanks
// (and, where not allowed, minus signs); the empty text, a lone "0x" or a lone
// minus sign can still grow into a number. False when the text must be
// converted; *base is then its number base.
bool precheck(const QString &input, bool minusAllowed, bool loneMinus, QValidator::State *state, int *base)
{
    if (input.contains(QLatin1Char(' ')) || (!minusAllowed && input.contains(QLatin1Char('-')))) {
        *state = QValidator::Invalid;
        return true;
    }
    if (input.isEmpty() || (loneMinus && input == QLatin1String("-"))
            || input == QLatin1String("0x") || input == QLatin1String("0X")) {
        *state = QValidator::Intermediate;
        return true;
    }
    // A minus sign before the prefix leaves the base at 10, so "-0x10" fails to convert: negative
    // numbers have to be decimal.
    const bool hex = input.startsWith(QLatin1String("0x")) || input.startsWith(QLatin1String("0X"));
    *base = hex ? 16 : 10;
    return false;
}

} // namespace

RtdbIntValidator::RtdbIntValidator(QObject *parent)
    : QValidator(parent)
{
}

RtdbIntValidator::RtdbIntValidator(qint32 bottom, qint32 top, QObject *parent)
    : QValidator(parent), m_bottom(bottom), m_top(top)
{
}

void RtdbIntValidator::setRange(qint32 bottom, qint32 top)
{
    // setBottom and setTop come through here too; an unchanged range sends no signal.
    if (bottom == m_bottom && top == m_top)
        return;
    m_bottom = bottom;
    m_top = top;
    emit changed();
}

QValidator::State RtdbIntValidator::validate(QString &input, int &) const
{
    State state = Invalid;
    int base = 10;
    if (precheck(input, true, m_bottom < 0, &state, &base))
        return state;
    bool ok = false;
    // Fails as well on a number beyond 32 bits: "0xFFFFFFFF" is refused and not read as -1.
    const qint32 value = input.toInt(&ok, base);
    if (!ok)
        return Invalid;
    if (value < 0 && m_bottom >= 0)
        return Invalid;
    if (value >= m_bottom && value <= m_top)
        return Acceptable;
    // More digits move a number away from zero. With the range 10 to 200, "1" may still become
    // "15", while "201" cannot come back.
    if (value >= 0)
        return value <= m_top ? Intermediate : Invalid;
    // The mirror case: with the range -200 to -10, "-1" lies above the top but may become "-15";
    // "-201" is refused.
    return value >= m_bottom ? Intermediate : Invalid;
}

RtdbUIntValidator::RtdbUIntValidator(QObject *parent)
    : QValidator(parent)
{
}

RtdbUIntValidator::RtdbUIntValidator(quint32 bottom, quint32 top, QObject *parent)
    : QValidator(parent), m_bottom(bottom), m_top(top)
{
}

void RtdbUIntValidator::setRange(quint32 bottom, quint32 top)
{
    if (bottom == m_bottom && top == m_top)
        return;
    m_bottom = bottom;
    m_top = top;
    emit changed();
}

QValidator::State RtdbUIntValidator::validate(QString &input, int &) const
{
    State state = Invalid;
    int base = 10;
    if (precheck(input, false, false, &state, &base))
        return state;
    bool ok = false;
    const quint32 value = input.toUInt(&ok, base);
    if (!ok)
        return Invalid;
    if (value < m_bottom)
        return Intermediate;
    if (value > m_top)
        return Invalid;
    return Acceptable;
}

QRegularExpressionValidator *dataNameValidator()
{
    // Lives until the program ends, like the type factory.
    static QRegularExpressionValidator *validator = new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("^[\\x{4e00}-\\x{9fa5}_a-zA-Z0-9\\.]+$")));
    return validator;
}

bool isDataNameCharacter(QChar c)
{
    // The class of dataNameValidator()'s expression.
    const char16_t u = c.unicode();
    // Has to change together with the expression.
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
        || u == u'.' || (u >= 0x4e00 && u <= 0x9fa5);
}

bool isValidDataName(const QString &name)
{
    // validate takes a reference to non-const text, hence the copy. Empty text is Intermediate
    // there and so no valid name.
    QString text = name;
    int pos = 0;
    return dataNameValidator()->validate(text, pos) == QValidator::Acceptable;
}
