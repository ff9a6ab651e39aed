#ifndef FIELDVALIDATOR_H
#define FIELDVALIDATOR_H

#include <QtCore/QRegularExpression>
#include <QtGui/QValidator>

// The validator of a field whose text must match a pattern as a whole when
// its dialog takes it, such as an IP address or a port. While typing, any
// text made of the allowed characters passes as intermediate: no keystroke
// is swallowed, so that a value that is not valid stays as the user typed
// it (and the dialog refuses it with a message) instead of turning into
// another one. hasAcceptableInput() of the field tells whether it matches.
class FieldValidator : public QValidator
{
public:
    // `pattern` the whole text must match; `allowed` (an expression for one
    // character) the characters that may be typed.
    FieldValidator(const QString &pattern, const QString &allowed, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

    // A dotted IPv4 address, each of its four numbers from 0 to 255.
    static FieldValidator *ipv4Address(QObject *parent);
    // A port of four digits, 1000 to 9999.
    static FieldValidator *fourDigitPort(QObject *parent);
    static bool isIpv4Address(const QString &text);

private:
    QRegularExpression m_pattern;
    QRegularExpression m_allowed;
};

#endif // FIELDVALIDATOR_H
