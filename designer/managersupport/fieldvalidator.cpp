#include "fieldvalidator.h"

namespace {

const char ipv4Pattern[] = "^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$";

} // namespace

FieldValidator::FieldValidator(const QString &pattern, const QString &allowed, QObject *parent)
    : QValidator(parent)
    , m_pattern(pattern)
    , m_allowed(QStringLiteral("^(%1)*$").arg(allowed))
{
}

QValidator::State FieldValidator::validate(QString &input, int &) const
{
    if (m_pattern.match(input).hasMatch())
        return Acceptable;
    return m_allowed.match(input).hasMatch() ? Intermediate : Invalid;
}

FieldValidator *FieldValidator::ipv4Address(QObject *parent)
{
    return new FieldValidator(QLatin1String(ipv4Pattern), QStringLiteral("[0-9.]"), parent);
}

FieldValidator *FieldValidator::fourDigitPort(QObject *parent)
{
    return new FieldValidator(QStringLiteral("^[1-9]\\d{3}$"), QStringLiteral("[0-9]"), parent);
}

bool FieldValidator::isIpv4Address(const QString &text)
{
    static const QRegularExpression address{ QLatin1String(ipv4Pattern) };
    return address.match(text).hasMatch();
}
