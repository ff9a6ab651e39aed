/*
 * Checks line edit texts against whole-text patterns and words the message for those that fail.
 * Each factory method pairs a pattern with a rule text; validate() grades the text, and refusal()
 * takes the rule from the validator installed on the field. firstRefusal() applies this to several
 * fields in turn.
 */
#include "fieldvalidator.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>

namespace {

// Each number matches 200-249, 250-255 or up to three digits starting with 0 or 1, so "256" fails
// while "010" passes.
const char ipv4Pattern[] = "^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$";

} // namespace

FieldValidator::FieldValidator(const QString &pattern, const char *rule, QObject *parent)
    : QValidator(parent)
    , m_pattern(pattern)
    , m_rule(rule)
{
}

// The star lets the empty text match too, so the field can be cleared: "[0-9.]" becomes
// "^([0-9.])*$".
FieldValidator::FieldValidator(const QString &pattern, const QString &allowed, const char *rule, QObject *parent)
    : QValidator(parent)
    , m_pattern(pattern)
    , m_allowed(QStringLiteral("^(%1)*$").arg(allowed))
    , m_rule(rule)
{
}

// For an address, "192.168" is Intermediate and "192.a" is Invalid, which a line edit does not let
// in.
QValidator::State FieldValidator::validate(QString &input, int &) const
{
    if (m_pattern.match(input).hasMatch())
        return Acceptable;
    // An empty expression matches every text.
    return m_allowed.match(input).hasMatch() ? Intermediate : Invalid;
}

FieldValidator *FieldValidator::ipv4Address(QObject *parent)
{
    return new FieldValidator(QLatin1String(ipv4Pattern), QStringLiteral("[0-9.]"),
                              QT_TRANSLATE_NOOP("FieldValidator", "four numbers from 0 to 255"), parent);
}

FieldValidator *FieldValidator::fourDigitPort(QObject *parent)
{
    return new FieldValidator(QStringLiteral("^[1-9]\\d{3}$"),
                              QT_TRANSLATE_NOOP("FieldValidator", "a number from 1000 to 9999"), parent);
}

FieldValidator *FieldValidator::tcpPort(QObject *parent)
{
    // The alternatives split the range by length and leading digits; 65536 fails because the last
    // one ends at 65535.
    return new FieldValidator(
            QStringLiteral("^([1-9]\\d{0,3}|[1-5]\\d{4}|6[0-4]\\d{3}|65[0-4]\\d{2}|655[0-2]\\d|6553[0-5])$"),
            QT_TRANSLATE_NOOP("FieldValidator", "a number from 1 to 65535"), parent);
}

FieldValidator *FieldValidator::twoDigits(QObject *parent)
{
    return new FieldValidator(QStringLiteral("^\\d{2}$"), QT_TRANSLATE_NOOP("FieldValidator", "two digits"), parent);
}

FieldValidator *FieldValidator::wholeNumber(QObject *parent)
{
    return new FieldValidator(QStringLiteral("^(0|[1-9]\\d*)$"),
                              QT_TRANSLATE_NOOP("FieldValidator", "a whole number from 0 up, without a leading 0"),
                              parent);
}

FieldValidator *FieldValidator::positiveNumber(QObject *parent)
{
    return new FieldValidator(QStringLiteral("^[1-9]\\d*$"),
                              QT_TRANSLATE_NOOP("FieldValidator", "a whole number from 1 up, without a leading 0"),
                              parent);
}

FieldValidator *FieldValidator::digits(QObject *parent)
{
    return new FieldValidator(QStringLiteral("^\\d+$"), QT_TRANSLATE_NOOP("FieldValidator", "digits only"), parent);
}

bool FieldValidator::isIpv4Address(const QString &text)
{
    static const QRegularExpression address{ QLatin1String(ipv4Pattern) };
    return address.match(text).hasMatch();
}

QString FieldValidator::refusal(const QLineEdit *field, const QString &subject)
{
    // The cast gives null for a missing validator or one of another class, and such a field is not
    // refused.
    const auto *validator = field ? dynamic_cast<const FieldValidator *>(field->validator()) : nullptr;
    if (!validator || field->hasAcceptableInput())
        return QString();
    // The rule is stored untranslated and looked up here. One arg() call fills the three places
    // together, so a "%1" typed by the user is not replaced.
    return QCoreApplication::translate("FieldValidator", "%1 %2 is invalid (%3), Please setting!")
            .arg(subject, field->text(), QCoreApplication::translate("FieldValidator", validator->m_rule));
}

QString FieldValidator::firstRefusal(std::initializer_list<Check> checks)
{
    // The order of the checks decides which field is reported when several are wrong.
    for (const Check &check : checks) {
        const QString message = refusal(check.field, check.subject);
        if (!message.isEmpty()) {
            check.field->setFocus();
            return message;
        }
    }
    return QString();
}
