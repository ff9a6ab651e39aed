#ifndef FIELDVALIDATOR_H
#define FIELDVALIDATOR_H

#include <QtCore/QRegularExpression>
#include <QtGui/QValidator>

#include <initializer_list>

class QLineEdit;

// The validator of a field whose text must match a pattern as a whole when
// its dialog takes it, such as a number, an IP address or a port. While
// typing, every key stays in a number: a text that does not match is
// intermediate, so that a value that is not valid stays as the user typed
// it (and the dialog refuses it with a message) instead of turning into
// another one ("-5" into 5, "6.5" into 65, "1a2" into 12). An address keeps
// the characters an address is made of as typed. hasAcceptableInput() of
// the field tells whether it matches.
class FieldValidator : public QValidator
{
public:
    // `pattern` the whole text must match; `rule` (translated in the context
    // "FieldValidator") what a valid value is, for the refusal.
    FieldValidator(const QString &pattern, const char *rule, QObject *parent = nullptr);

    State validate(QString &input, int &position) const override;

    // A dotted IPv4 address, each of its four numbers from 0 to 255.
    static FieldValidator *ipv4Address(QObject *parent);
    // A port of four digits, 1000 to 9999.
    static FieldValidator *fourDigitPort(QObject *parent);
    // A TCP port, 1 to 65535, without a leading 0.
    static FieldValidator *tcpPort(QObject *parent);
    // Exactly two decimal digits ("01" to "99", "00" too).
    static FieldValidator *twoDigits(QObject *parent);
    // A whole number from 0 up, without a leading 0.
    static FieldValidator *wholeNumber(QObject *parent);
    // A whole number from 1 up, without a leading 0.
    static FieldValidator *positiveNumber(QObject *parent);
    // One digit or more, leading zeros too.
    static FieldValidator *digits(QObject *parent);
    static bool isIpv4Address(const QString &text);

    // The message that refuses the text of a field whose FieldValidator does
    // not take it: "<subject> <text> is invalid (<rule>), Please setting!";
    // empty when the field holds a valid value or has no FieldValidator.
    static QString refusal(const QLineEdit *field, const QString &subject);

    // A field to check and its subject in the refusal; a null field is
    // passed over.
    struct Check {
        QLineEdit *field;
        QString subject;
    };
    // The refusal of the first of `checks` whose text is not valid, which
    // also gets the focus; empty when all are valid.
    static QString firstRefusal(std::initializer_list<Check> checks);

private:
    // `allowed` (an expression for one character) the characters that may
    // be typed.
    FieldValidator(const QString &pattern, const QString &allowed, const char *rule, QObject *parent);

    QRegularExpression m_pattern;
    QRegularExpression m_allowed; // empty: every character
    const char *m_rule;
};

#endif // FIELDVALIDATOR_H
